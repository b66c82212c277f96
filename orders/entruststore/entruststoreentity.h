#pragma once
// The entrust store's records: one entrust of the operator's day, the summary groups by
// contract and direction (kind 0) or by batch (kind 1), and the launch-flag classes holding
// both. Totals of a group count only live records (status neither "5" nor "9").

#include "framework/data/middleware/layouts/entrustdaqinterface.h"
#include "orders/services/entrust/uentrustpublic.h"
#include "orders/services/store/datapushpublic.h"
#include "orders/services/store/datastorepublic.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace orders {

class TEntrustClassLaunchFlag;
class TEntrustGroupEntity;

class TEntrustStoreEntity : public TDataStoreEntityBase {
public:
    // The 36 fields of the day file, in its order.
    double l_entrust_serial_no = 0, l_batch_serial_no = 0;
    int l_asset_id = 0, l_date = 0, l_entrust_time = 0;
    QString vc_inter_code, c_entrust_direction;
    double l_entrust_amount = 0, en_entrust_price = 0, en_deal_avg_price = 0, l_busin_amount = 0, l_cancel_amount = 0;
    QString c_entrust_status, c_modify_status, c_price_type, vc_revoke_cause;
    double l_data_change_flag = 0, l_index_daily_modify = 0, l_daily_instruction_no = 0;
    QString c_launch_flag, c_invest_type;
    double l_report_serial_no = 0;
    int l_fund_id = 0;
    QString vc_report_code, c_market_no, vc_stock_name, vc_fund_name, vc_asset_name, vc_entrust_direction_name,
        vc_market_name, vc_trade_currency_name;
    double en_totaldeal_ratio = 0, en_entrust_balance = 0;
    QString vc_entrust_status_name, vc_invest_type_name;
    double en_price_interval = 0;

    // Not in the file.
    TEntrustGroupEntity* GroupInterCode = nullptr;  // not owned
    TEntrustGroupEntity* GroupCombi = nullptr;      // not owned
    TEntrustClassLaunchFlag* Class = nullptr;       // not owned
    double NewSerialNo = 0;
    double OldAmount = 0, OldPrice = 0, OldBalance = 0;
    double LastDealPrice = 0;
    int LastDealAmount = 0;
    double LastDealSerialNo = 0, LastTotalDealBalance = 0;
    int CancelMark = 0;
    double en_zybzj = 0, EN_BUSIN_BALANCE = 0;
    int L_BUSIN_TIMES = 0;
    int AutoTradeNo = 0;

    void SetKey(qint64 Key) override { l_data_change_flag = double(Key); }
    double GetKeyValue() const override { return l_entrust_serial_no; }
    void LoadFromDataSet(TKwDataSet& DataSet) override;
    void LoadFromMemDbf(TKwMemDBF& File) override;
    void SaveToDataSet(TKwDataSet& DataSet, TRefreshDataInfoBase* Request) override;
    void SaveToMemDbf(TKwMemDBF& File) override;

    void LoadFromInsertRow(const TENTRUST_INSERT_ROW& Row);
    void LoadFromUpdateRow(const TENTRUST_UPDATE_ROW& Row);
    void LoadFromSubscribeData(const RSubscribeData& Record);
    void LoadFromModifyPush(const TDataPushItemEntrustModifyRedirect& Item);
    // Mode 1 the changeable values, 2 every value; then the derived fields.
    void CopyValues(const TEntrustStoreEntity& Source, int Mode);
    void Assign(const TEntrustStoreEntity& Source);

    // Names and codes from the cache, the tick, then the derived fields. Server rows of a
    // non-futures contract look the tick up in "CNY".
    void Complete(bool FromServer = false);
    void CalcDerivedFields();
    // The server's average price of a futures contract is per multiplier unit.
    void DivideAveragePriceByMultiplier();
    double LookUpPriceInterval(bool FromServer) const;

    bool IsLive() const { return IsLiveStatus(c_entrust_status); }
    static bool IsLiveStatus(const QString& Status);
    static bool IsFuturesMarket(const QString& Market);
    // The leaf filters the record passes, as kEntrust... bits.
    quint8 StatusFilterBits() const;
    enum : quint8 { kEntrustUnfinished = 1, kEntrustDealt = 2, kEntrustWithdrawn = 4, kEntrustWaste = 8 };
    // The groups holding the record (at most two).
    std::vector<TEntrustGroupEntity*> Groups() const;
};

using TEntrustEntities = std::vector<TEntrustStoreEntity*>;

// Members per status code "1".."9", "a"; others are not counted.
class TEntrustStatusCounter {
public:
    void Inc(const QString& Code);
    void Dec(const QString& Code);
    void Move(const QString& Old, const QString& New);
    int Count(const QString& Code) const;

private:
    static int SlotOf(const QString& Code);
    std::array<int, 10> counts_{};
};

class TEntrustGroupEntity : public TDataStoreGroupBase {
public:
    QString vc_inter_code, c_entrust_direction;
    double l_batch_serial_no = 0;
    QString vc_entrust_direction_name, vc_report_code, c_market_no, vc_stock_name;
    double en_entrust_amount = 0, en_entrust_balance = 0, en_entrust_price = 0, DealBalance = 0, en_deal_avg_price = 0,
           en_busin_amount = 0, en_totaldeal_ratio = 0;
    int l_entrust_count = 0;
    TEntrustStatusCounter StatusCounter;

    virtual int Kind() const = 0;
    // Texts from the first member.
    void TakeTexts(const TEntrustStoreEntity& Record);
    int AddEntity(TDataStoreEntityBase* Entity) override;
    void WriteToDataSet(TKwDataSet& DataSet, int Kind) override;
    TEntrustStoreEntity* Member(int Index) const { return static_cast<TEntrustStoreEntity*>(entities_[size_t(Index)]); }
    const std::vector<TDataStoreEntityBase*>& Members() const { return entities_; }

    void AdjustForChange(const TEntrustStoreEntity& Old, const TEntrustStoreEntity& New);
    void AdjustForModify(const TEntrustStoreEntity& Record, double OldAmount, double OldBalance);
    void AddValues(const TEntrustStoreEntity& Record, int Sign);
    void Recompute();
};

class TEntrustGroupInterCodeEntDir : public TEntrustGroupEntity {
public:
    int Kind() const override { return 0; }
    void GetGroupKey(QString& Key) const override;
    static QString KeyOf(const TEntrustStoreEntity& Record);
};

class TEntrustGroupCombi : public TEntrustGroupEntity {
public:
    int Kind() const override { return 1; }
    void GetGroupKey(QString& Key) const override;
    static QString KeyOf(const TEntrustStoreEntity& Record);
};

// The serial number as its shortest decimal text ("12345").
QString SerialText(double Serial);

// Groups in ascending key order (ordinal).
class TEntrustGroupList : public TDataStoreGroupList {
public:
    // Before the first group whose key sorts after the new one; -1 for none.
    int AddGroup(std::unique_ptr<TDataStoreGroupBase> Group) override;
    // From the last group to the first, without case; -1 when absent.
    int IndexOfKey(const QString& Key) const override;
    TEntrustGroupEntity* GetGroup(int Index) const override;
    int Count() const { return int(groups_.size()); }
    // The group of the record's key, created from the record when absent.
    TEntrustGroupEntity* GroupFor(const TEntrustStoreEntity& Record);

protected:
    virtual std::unique_ptr<TEntrustGroupEntity> NewGroup() const = 0;
    virtual QString KeyOf(const TEntrustStoreEntity& Record) const = 0;
    std::vector<QString> keys_;  // beside groups_
};

class TEntrustGroupListInterCodeEntDir : public TEntrustGroupList {
protected:
    std::unique_ptr<TEntrustGroupEntity> NewGroup() const override;
    QString KeyOf(const TEntrustStoreEntity& Record) const override;
};

class TEntrustGroupListCombi : public TEntrustGroupList {
protected:
    std::unique_ptr<TEntrustGroupEntity> NewGroup() const override;
    QString KeyOf(const TEntrustStoreEntity& Record) const override;
};

class TEntrustClassLaunchFlag {
public:
    QString LaunchFlag;
    int Count = 0;
    TEntrustEntities Records;  // sorted by serial number, not owned
    // Beside Records: the keys and filter bits, so a page fill over the class reads only its page.
    std::vector<qint64> Keys;
    std::vector<quint8> StatusBits;
    TEntrustGroupListInterCodeEntDir InterCodeGroups;
    TEntrustGroupListCombi CombiGroups;
    quint8 Flag1 = 0, Flag2 = 0;

    // -1 when the serial number is held already.
    int AddEntity(TEntrustStoreEntity* Record);
    // After the record's status, market or modify status changed.
    void NoteStatus(const TEntrustStoreEntity& Record);
    void Clear();
    TEntrustGroupList& GroupsOfKind(int Kind);
};

class TEntrustClassListLaunchFlag {
public:
    // Before the first class whose flag sorts after the new one; the class's index.
    int Add(std::unique_ptr<TEntrustClassLaunchFlag> Class);
    // Binary and ordinal from 9 classes on, a scan without case below; -1 when absent.
    int IndexOf(const QString& Flag) const;
    TEntrustClassLaunchFlag* GetItem(int Index) const;
    int Count() const { return int(classes_.size()); }
    void ClearAll();

private:
    std::vector<std::unique_ptr<TEntrustClassLaunchFlag>> classes_;
};

}  // namespace orders
