#pragma once
// The real-deal store's records: one deal of the operator's day with the values the views
// show, the groups of deals (by security and direction, by entrust) inside one launch-flag
// class, the classes, the merged rows of several classes, and the views' requests.

#include "orders/services/store/datastorepublic.h"

#include <QString>

#include <memory>
#include <vector>

class TKwDataSet;

namespace orders {

class TDataPushItemRealDeal;
class TREALDEAL_ROW;

// Group types of the requests and groupings.
inline constexpr int kRealDealGroupInterCode = 0;  // security and direction
inline constexpr int kRealDealGroupEntrust = 1;    // entrust

// A view's request: the launch flags (one character each) and the group type.
class TRefreshRealDealInfo : public TRefreshDataInfoBase {
public:
    QString LaunchFlags = QStringLiteral("1");
    int GroupType = kRealDealGroupInterCode;
};

// The leaf's request: the show-all flag (Flag0) and the key of the trunk's selected group.
class TRefreshRealDataLeafInfo : public TRefreshRealDealInfo {
public:
    bool ShowAll() const { return Flag0 != 0; }
    void SetShowAll(bool On) { Flag0 = On ? 1 : 0; }
    QString vc_inter_code, c_entrust_direction;
    double l_entrust_serial_no = 0;
    QString GroupKey() const;
};

// The shortest decimal text of a serial number ("17" for 17.0).
QString RealDealSerialText(double Serial);
// 0 when the quotient is not a number.
double RealDealDivide(double Numerator, double Denominator);
// The contract multiplier of the futures-information row; 1 when the security has none.
double RealDealMultiplier(const QString& InterCode);

class TRealDealStoreEntity : public TDataStoreEntityBase {
public:
    double l_realdeal_serial_no = 0, l_entrust_serial_no = 0;
    int l_date = 0, l_business_time = 0;
    QString vc_inter_code;
    int l_asset_id = 0;
    QString c_entrust_direction;
    double l_deal_amount = 0, en_deal_price = 0;
    double en_fee_qt = 0, en_fee_yj = 0, en_fee_yh = 0, en_fee_gh = 0, en_fee_jy = 0, en_fee_js = 0, en_fee_zg = 0,
           en_fee_js2 = 0, en_fee_jg = 0, en_fee_total = 0;
    double l_entrust_amount = 0, l_daily_instruction_no = 0;
    QString c_launch_flag;
    int l_fund_id = 0;
    QString vc_report_code, c_market_no, vc_stock_name, vc_fund_name, vc_asset_name, vc_entrust_direction_name,
        vc_market_name, vc_trade_currency_name;
    double en_cost_price = 0, en_deal_balance = 0, en_clear_balance = 0, en_price_interval = 0;

    void SetKey(qint64 Key) override { l_realdeal_serial_no = double(Key); }
    double GetKeyValue() const override { return l_realdeal_serial_no; }
    // A grid row of deals; derived again without the price interval.
    void LoadFromDataSet(TKwDataSet& DataSet) override;
    // One record of the day file by field position, kept as stored.
    void LoadFromMemDbf(TKwMemDBF& File) override;
    void SaveToDataSet(TKwDataSet& DataSet, TRefreshDataInfoBase* Request) override;
    void SaveToMemDbf(TKwMemDBF& File) override;
    void LoadFromUnpacker(const TREALDEAL_ROW& Row);
    // A pushed deal keeps its message's fund; en_fee_qt is 0.
    void LoadFromPushItem(const TDataPushItemRealDeal& Item);
    void CopyFrom(const TRealDealStoreEntity& Other);

    // Kind of source: the server reply, a dataset row or a push.
    enum class TSource { Server, DataSet, Push };
    // The cache's names, the balance, the price interval (not for a dataset row), the
    // clear balance and the cost price.
    void Derive(TSource Source);
    // Clear balance and cost price from the balance and fees.
    void CalcDerivedValues(const QString& StockType);

    // The keys of the two groupings.
    QString InterCodeKey() const { return vc_inter_code + c_entrust_direction; }
    QString EntrustKey() const { return RealDealSerialText(l_entrust_serial_no); }
};

using TRealDealEntities = std::vector<TRealDealStoreEntity*>;

// The deals of one key inside one class; the members are not owned.
class TRealDealGroupEntity : public TDataStoreGroupBase {
public:
    QString vc_inter_code, c_entrust_direction;
    double l_entrust_serial_no = 0;
    QString vc_entrust_direction_name, vc_report_code, c_market_no, vc_stock_name;
    double en_deal_amount = 0, en_deal_balance = 0, en_deal_price = 0;

    // The group's key and name fields from its first deal.
    virtual void InitFrom(const TRealDealStoreEntity& Deal);
    int AddEntity(TDataStoreEntityBase* Entity) override;
    // -1 empty, -2 not the last member (nothing changes), 0 removed.
    int RemoveEntity(TRealDealStoreEntity* Deal);
    TDataStoreEntityBase* GetEntity(int Index) const override;
    TRealDealStoreEntity* Deal(int Index) const { return static_cast<TRealDealStoreEntity*>(entities_[size_t(Index)]); }
    void WriteToDataSet(TKwDataSet& DataSet, int GroupType) override;
    QString GetLayoutKey(int GroupType) const;
    QString Key() const
    {
        QString k;
        GetGroupKey(k);
        return k;
    }

private:
    void Average();
    double multiplier_ = 1;
};

class TRealDealGroupInterCodeEntDir : public TRealDealGroupEntity {
public:
    void GetGroupKey(QString& Key) const override { Key = vc_inter_code + c_entrust_direction; }
};

class TRealDealGroupEntrust : public TRealDealGroupEntity {
public:
    void InitFrom(const TRealDealStoreEntity& Deal) override;
    void GetGroupKey(QString& Key) const override { Key = RealDealSerialText(l_entrust_serial_no); }
};

// Groups in ascending ordinal order of key; owned.
class TRealDealGroupList : public TDataStoreGroupList {
public:
    int AddGroup(std::unique_ptr<TDataStoreGroupBase> Group) override;
    // Exact, from the last group backwards; -1 when absent.
    int IndexOfKey(const QString& Key) const override;
    TDataStoreGroupBase* GetGroup(int Index) const override;
    TRealDealGroupEntity* Group(int Index) const { return static_cast<TRealDealGroupEntity*>(groups_[size_t(Index)].get()); }
    int Count() const { return int(groups_.size()); }

private:
    std::vector<QString> keys_;  // beside the groups
};
class TRealDealGroupListInterCodeEntDir : public TRealDealGroupList { };
class TRealDealGroupListEntrust : public TRealDealGroupList { };

// The deals of one launch flag, in store order, and its two group lists.
class TRealDealClassLaunchFlag {
public:
    explicit TRealDealClassLaunchFlag(const QString& Flag) : LaunchFlag(Flag) { }
    QString LaunchFlag;
    TRealDealEntities Members;
    TRealDealGroupListInterCodeEntDir ByInterCode;
    TRealDealGroupListEntrust ByEntrust;
    TRealDealGroupList& GroupsOf(int GroupType)
    {
        return GroupType == kRealDealGroupEntrust ? static_cast<TRealDealGroupList&>(ByEntrust) : ByInterCode;
    }
};

// Classes in ascending ordinal order of flag; owned.
class TRealDealClassListLaunchFlag {
public:
    // Below 9 classes a linear search ignoring case, from 9 a binary search respecting it.
    TRealDealClassLaunchFlag* Find(const QString& Flag) const;
    // The class of the flag, made and put in flag order when missing.
    TRealDealClassLaunchFlag* Obtain(const QString& Flag);
    // None for an index outside the list.
    TRealDealClassLaunchFlag* At(int Index) const;
    int Count() const { return int(classes_.size()); }
    void Clear() { classes_.clear(); }

private:
    std::vector<std::unique_ptr<TRealDealClassLaunchFlag>> classes_;
};

// A trunk row made from one group and merged with the same key's groups of other classes.
class TRealDealGroupMergeEntity {
public:
    explicit TRealDealGroupMergeEntity(const TRealDealGroupEntity& Group);
    void MergeGroup(const TRealDealGroupEntity& Group);
    void WriteToDataSet(TKwDataSet& DataSet, int GroupType) const;
    QString vc_inter_code, c_entrust_direction;
    double l_entrust_serial_no = 0;
    QString vc_entrust_direction_name, vc_report_code, c_market_no, vc_stock_name;
    double en_deal_amount = 0, en_deal_balance = 0, en_deal_price = 0;
    int l_realdeal_count = 0;
};

}  // namespace orders
