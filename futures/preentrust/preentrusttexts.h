#pragma once
// The words of the pre-entrust monitor: its query condition, the collapse of a batch into one
// row and the texts of the row's fields. Pure functions over plain values, so that the
// monitor, its tests and the bench use the same ones.

#include "futures/preentrust/frmpreentrust.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace futures {

// The five status boxes of the monitor.
struct TPreEntrustStatusBoxes {
    bool Untriggered = false, Paused = false, Triggered = false, Deleted = false, Completed = false;
};

// The advanced-condition dialog's values; a multi-value picker's values joined by ",".
struct TPreEntrustSearchItems {
    QString Contract, Accounts, Assets, Directions, Statuses, Markets, Types;
};

// " c_status in ('1','2','3','4','5')" without a box, else "  c_status  in ('#' ,'1',...) ".
QString PreEntrustStatusItem(const TPreEntrustStatusBoxes& Boxes);
// The items of the named query "FuturePreEntrust", joined by SOH; mode 2 when Dialog is given
// (the dialog exists), then with a leading SOH and the dialog's items. A quote inside a value
// is doubled, so a value never ends its text early.
QString PreEntrustCondition(const TPreEntrustStatusBoxes& Boxes, const QString& OperatorNo,
                            const TPreEntrustSearchItems* Dialog);

// The counters a batch's rows are folded into.
struct TBatchStatusCounts {
    int Orders = 0, Untriggered = 0, Triggered = 0, Completed = 0, Paused = 0, Deleted = 0;
    void Add(const QString& Status);
};
// The rules in order, a later one overriding: all untriggered "1", all triggered "2", all
// completed "3"; triggered and completed "6"; triggered and untriggered "1"; any paused "4";
// any deleted "5". Current when none applies.
QString MergedBatchStatus(const TBatchStatusCounts& Counts, const QString& Current);
// "起始价/增幅：..." of a batch summary.
QString BatchSummaryText(double BeginPrice, double StepPrice, int BeginAmount, int StepAmount, int Count);

// The fields a text of a row reads.
struct TPreEntrustTextRow {
    QString EntrustType, TriggerType, TriggerMode, PriceMode, Direction, CloseType, BatchInfo, Status;
    int TriggerNum = 0, BeginTime = 0, EndTime = 0, Num = 0;
    double TriggerValue = 0, OffsetPrice = 0, FloatValue = 0, EntrustPrice = 0;
    qint64 SerialNo = 0;
};

// Captions of a dictionary code (60119 status, 60120 trigger type, 60121 price mode, 60122
// type, 40351 investment type); the monitor reads the reference-data cache.
using TCaptionLookup = std::function<QString(int Dictionary, const QString& Code)>;
QString CacheCaption(int Dictionary, const QString& Code);

// "hh:nn:ss" of hhmmss.
QString PreEntrustTimeText(int Time);
// The condition in words (vc_trigger_condition).
QString TriggerConditionText(const TPreEntrustTextRow& Row, double Tick, const TCaptionLookup& Caption);
// The shown text of a field (lower-case name); Handled false when the field has no rule here.
// Lite: the Lite monitor's direction words and price without separators.
QString PreEntrustFieldText(const QString& Field, const TPreEntrustTextRow& Row, double Tick, const TCaptionLookup& Caption,
                            bool Lite, bool& Handled);

// Whether Serial is one of the comma-joined items of List (whole items: 12 is not in "123").
bool SerialInList(qint64 Serial, const QString& List);
// Every ",0" taken out of a joined serial text.
QString WithoutZeroSerials(const QString& Serials);

}  // namespace futures
