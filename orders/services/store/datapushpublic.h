#pragma once
// Pushed-data items: the decoded form of one row of a pushed message, one class per message
// type, each over its message's record in the push catalogue. ReadFromPacket reads the
// packet's current row through that record (ReadRowToObject: thousands separators removed,
// amounts cut to their integer part, absent fields empty). It answers false for no packet or
// a packet at its end.

#include "framework/data/middleware/layouts/pushinterface.h"
#include "orders/services/entrust/uentrustpublic.h"

#include <QString>

class TBizUnpacker;

namespace orders {

class TDataPushItemBase {
public:
    virtual ~TDataPushItemBase() = default;
    virtual bool ReadFromPacket(TBizUnpacker* Packet);
    // One more failed try to apply the item; false from the 1001st on (drop it then).
    bool CountRetry() { return ++retryCount_ <= 1000; }
    int RetryCount() const { return retryCount_; }

private:
    int retryCount_ = 0;
};

// An item that is its message's record.
template <typename Record>
class TDataPushRecordItem : public TDataPushItemBase, public Record {
public:
    bool ReadFromPacket(TBizUnpacker* Packet) override
    {
        return ReadFromRow(TObjectRowReader(Packet, this->GetRecordInfo()));
    }
    // The same through a reader over the packet's rows (many rows, the fields found once).
    virtual bool ReadFromRow(const TObjectRowReader& Row) { return Row.Read(this); }
};

// 1008: a rejected (waste) or cancelled entrust.
class TDataPushItemWasteCancel : public TDataPushRecordItem<pushes::TPUSH_WASTECANCEL> { };

// 1002 and 1020: an entrust's status changed.
class TDataPushItemEntStatus : public TDataPushRecordItem<pushes::TPUSH_ENTSTATUS> { };

// A new entrust (entrust pane, from 1009 rows or from a local submission record).
class TDataPushItemEntAdd : public TDataPushItemBase {
public:
    bool ReadFromPacket(TBizUnpacker* Packet) override;
    bool AssignSubscribeData(const RSubscribeData& Record);
    int EntrustSerialNo = 0, ReportSerialNo = 0, IndexDailyModify = 0, BatchSerialNo = 0;
    QString ReportCode, StockName, InterCode, EntrustDirection;
    double Amount = 0, Price = 0;
    QString MarketNo;
    double Balance = 0;
    QString PriceType;
    int DirectDate = 0, EntrustTime = 0, FundId = 0, AssetId = 0, DailyInstructionNo = 0, IndexDailyModify2 = 0;
    QString LaunchFlag;
};

// 1003 and 1021: a deal (fill); l_operator_no is the logged-in operator, not the packet's.
class TDataPushItemRealDeal : public TDataPushRecordItem<pushes::TPUSH_REALDEAL> {
public:
    // The destroy trace goes to the entrust store's trace.
    ~TDataPushItemRealDeal() override;
    bool ReadFromRow(const TObjectRowReader& Row) override;
    // The same with the logged-in operator's number given: a packet's rows ask for it once.
    bool ReadFromRowOf(const TObjectRowReader& Row, int OperatorNo);
    // "1" on a deal that came by push; a pane that re-reads one of its own rows keeps theirs.
    QString vc_subscribe = QStringLiteral("1");
};

// 1004: a new instruction.
class TDataPushItemInstrAdd : public TDataPushRecordItem<pushes::TPUSH_INSTRADD> { };

// 1009: an entrust modified or redirected (entrust store).
class TDataPushItemEntrustModifyRedirect : public TDataPushRecordItem<pushes::TPUSH_ENTMODIFY> { };

// 1022: a rejected futures entrust.
class TDataPushItemFutureWaste : public TDataPushRecordItem<pushes::TPUSH_FUTUREWASTE> { };

// 1023: a futures withdraw succeeded.
class TDataPushItemFutureWithdrawSuc : public TDataPushRecordItem<pushes::TPUSH_FUTUREWITHDRAW> { };

// 1026: a new futures entrust.
class TDataPushItemFutureEntAdd : public TDataPushRecordItem<pushes::TPUSH_FUTUREENTADD> { };

// 1027: a change notice for one security of an asset unit (1029 for all of them).
class TDataPushItemFutureHQORCC : public TDataPushRecordItem<pushes::TPUSH_POSITIONNOTICE> { };

}  // namespace orders
