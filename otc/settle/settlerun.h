#pragma once
// Settling and tracing back a pending settlement's cash ("1") or securities ("2") side: which
// of the desk's actions the current record offers, the values a settlement sends (as a value
// correction changed them) and the operation record the settlement services read.

#include "framework/data/middleware/layouts/settleinterface.h"
#include "framework/data/query/sqlvalue.h"
#include "otc/settle/outsettlerules.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace otc {

// One settlement current of the record, as the currents page lists it.
struct TSettleCurrentRow {
    int Date = 0;
    QString Operator, Status;
    int Flag = 0;
    double Amount = 0, Balance = 0;
};

// What the record-change handler decides from.
struct TActionInputs {
    TSettleRecord Row;  // empty: the list is empty
    QString Rights;     // letters on menu 2029
    TSettleSettings Settings;
    bool History = false;
    int BusinessDate = 0;
    int DueDate = 0;  // the trade date moved on by the clearing speed in trade days
    QString Operator;
    std::vector<TSettleCurrentRow> Currents;
    // The cash-linkage check of a request ("1", "-1", "2"); unset passes nothing.
    std::function<bool(const QString& Request)> LinkageAllowed;
};

struct TSettleActions {
    bool AstSettle = false, StkSettle = false, CashTraceBack = false, StockTraceBack = false;
    bool FailTraceBack = false, SettleFail = false, HideFail = false, Delay = false, Confirm = false;
    bool Print = false, ModifyPaperNo = false, EditPaperNo = false, LockTransfer = false, NotifyTransfer = false;
    bool TradeLink = false, SettleLink = false, CancelTradeLink = false;
};

TSettleActions DecideSettleActions(const TActionInputs& In);

// The values an operation sends: the record's, or what the correction dialog made of them.
struct TSendValues {
    int TradeDate = 0;
    double Price = 0, Balance = 0, Amount = 0;
    int BusinFlag = 0;
    int OtherFlag = 0;  // a penalty-interest current going with it (0: none)
    double OtherBalance = 0;
};
TSendValues ListedValues(const TSettleRecord& Row);

// The station and the moment of an operation.
struct TOperationStamp {
    int Operator = 0, Date = 0, Time = 0;
    QString Computer, Mac, Volume;
};

// A settle or trace-back of one record (Member: one of its group, whose quantity is not sent).
IN_SETTLEMG SettleRequest(const TSettleRecord& Row, const QString& Content, const TSendValues& Values,
                          const TOperationStamp& Stamp, bool Member = false);
// A review submission of one record; SettleFlag as the configuration (or the bonus type) gives it.
IN_SETTLEMG ReviewRequest(const TSettleRecord& Row, const QString& Content, const TSendValues& Values,
                          const TOperationStamp& Stamp, const QString& SettleFlag, bool Member = false);

// The session's operator, the business date, the server's time and the station.
TOperationStamp OperationStamp();
// The same without the server's time, for a read that brings it along.
TOperationStamp StationStamp();
// One settlement service call with the packed record: 0, else the failure with its text.
int CallSettleService(const QString& Service, const IN_SETTLEMG& Record, QString& Error);

// Mode 1 settle, -1 trace back, 0 submit for review.
QString SettleServiceOf(int Mode);
QString SettleWordOf(int Mode);

// Which correction a record needs before its settlement: -1 none, else the dialog's kind (0-4).
int CorrectionKind(const TSettleRecord& Row, const QString& Content, const QString& BusinType);

// The records settled, traced back or submitted together with a record.
enum class TSettleGroup { None, Ta, Transfer, Batch };
TSettleGroup SettleGroupOf(const TSettleRecord& Row, const QString& Content, const QString& BusinType);
// A condition and the values it binds.
struct TGroupCondition {
    QString Sql;
    TSqlBinds Binds;
    // The same text and values give the same key (one read of a group a batch reads ahead).
    QString Key() const;
};
// The member query's condition (after "from tpendsettle s"): TaType is the fund's TA
// settlement type, Mode -1 asks for settled members, else for unsettled ones; OwnLegOnly is
// TSettleSettings::ownLegOnly (60488).
TGroupCondition GroupMemberCondition(TSettleGroup Group, const TSettleRecord& Row, const QString& TaType, int Mode,
                                     const QString& OwnLegOnly);
// The members of groups, read in one statement, each group's in its own order, with the
// server's time of the read (0: no member).
struct TGroupMembers {
    std::vector<TSettleRecord> Rows;
    int Time = 0;
};
std::vector<TGroupMembers> ReadGroupMembers(const std::vector<TGroupCondition>& Conditions);

// The settle flag a member's review submission is filed under.
int ReviewSettleFlagOf(int MemberFlag);

// Why a ticked record is passed over in a batch, in the order the filters run.
enum TBatchSkip {
    bsDepository,
    bsFundRight,
    bsUnitRight,
    bsCombiRight,
    bsState,
    bsNotDue,
    bsInterbankAsset,
    bsLegalDate,
    bsOrder,
    bsTransferState,
    bsAvailability,
    bsOfflineIpo,
    bsLinkage,
    bsNotOwn,
    bsCount
};
struct TBatchTally {
    int Selected = 0, Failed = 0, Processed = 0;
    int Skipped[bsCount] = {};
    bool Ta = false, Batch = false, Transfer = false;  // groups processed with the records
};
// The filter that passes a ticked record over in a settlement run (bsCount: none); -1 when the
// custody flag could not be read (told, and skipped). DueDate: the legal settlement date.
int SettleBatchSkip(const QString& Content, const TSettleRecord& Row, const TSettleContext& Ctx, int DueDate,
                    const std::function<bool(const QString& Request)>& LinkageAllowed);
// The same for a trace-back run. Current: the record's settlement current; FreshState: the
// side's state as the table holds it now. -2 when a group trace-back of the same run has undone
// the row already (passed over, not counted).
int TraceBackBatchSkip(const QString& Content, const TSettleRecord& Row, const TSettleContext& Ctx,
                       const TSettleCurrent& Current, const QString& FreshState,
                       const std::function<bool(const QString& Request)>& LinkageAllowed);

// The records whose cash-transfer status changes with the record's (alias "s"), the first
// case that applies: the merged offline IPO, interbank or DVP slip (by the personal options
// Apply, Bank, Dvp), the TA netting group, the valuation group, else the record alone.
// GroupByFund (40711, TSettleSettings::groupByFund) "1" owns a group by the fund, else by the combinations of the record's
// unit.
// Its values are added to Binds.
QString BuildCashStatusWhere(const TSettleRecord& Row, const QString& Apply, const QString& Bank, const QString& Dvp,
                             const QString& GroupByFund, const QString& TaType, const QString& BusinType, TSqlBinds& Binds);
// The statement that sets the status (bound as ":status") of the record and its set (one PL/SQL
// block). Binds holds Where's values and takes the statement's; a repo's or transfer pair's legs
// go by ":original_no" alone, the record's originating number, in place of Where.
QString CashStatusUpdate(const TSettleRecord& Row, const QString& Status, bool History, const QString& Where,
                         TSqlBinds& Binds);

// The run's summary lines, each ended by "\r\n".
QString BatchSummary(const TBatchTally& Tally, bool TraceBack, const QString& AccountCaption);

}  // namespace otc
