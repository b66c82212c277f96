#pragma once
// The rules of the open-fund entry page that need no window: the unit net value and the
// cash-to-units conversion, the confirm button's entry checks in their order, the full-
// redemption flag and the fund facts' captions.

#include "framework/ui/templates/templatepublic.h"

#include <QString>

namespace otc {

// The unit net value of a security's price row: its last price to 4 decimals, else its
// previous close with a question, else 1 with the question that both are 0 (Ok false).
struct TFundNetValue {
    bool Ok = true;
    double Value = 0;
    QString Question;
};
// No row reads as both prices 0: a missing price must not leave another fund's value in use.
TFundNetValue FundNetValueOf(bool HasRow, double LastPrice, double YesterdayClose);

// Units a subscription's cash buys: cut after two decimals; at the fallback value 1 (Ok
// false) the cash itself.
double CashToUnits(double Cash, const TFundNetValue& Net);

// What "确定" checks of the entry before anything is asked of the back office, in order.
enum class TEntryFocus { None, Cash, Amount };
struct TEntryValues {
    QString CashText, AmountText;
    bool CashEnabled = true, AmountEnabled = false;
    QString TradeDate, SystemDate;  // yyyymmdd
    QString Remark;
};
struct TEntryRefusal {
    QString Message;  // empty: the entry passes
    TEntryFocus Focus = TEntryFocus::None;
};
inline constexpr double kMaxEntryValue = 1000000000;
TEntryRefusal CheckEntryValues(const TEntryValues& Values);

// "1" when a redemption takes the units shown as available (tolerant compare), else "0".
QString FullRedemptionFlag(double Amount, double UsableAmount);

// Whether the suspended businesses of a fund (vc_suspend_status) hold Status ("1"
// subscription, "3" redemption).
bool SuspendedFor(const QString& SuspendStatus, const QString& Status);

// "前收费" for "1", "后收费" for "2" (the grid shows "后收费" for anything but "1").
QString FeeTypeCaption(const QString& FeeType, bool OtherIsBack);

}  // namespace otc

namespace otc {

// The date refusals of the execution window's condition dialog, in their order (yyyymmdd
// texts; an empty answer lets the dialog close).
QString CheckApplyQueryDates(const QString& Begin, const QString& End, const QString& Today);

// A page's condition text from its dialog's rows: Start, then per row Joiner, the field, the
// comparison and the value as a quoted literal (its quotes doubled) and a blank. A row on
// DateField (any case) sets History by whether its value differs from Today (yyyymmdd); the
// last such row decides, and without one History stays as it was.
QString ConditionTextOf(const QString& Start, const QString& Joiner, const TConditionRows& Rows, const QString& DateField,
                        const QString& Today, bool& History);

// Which buttons of the execution window a row allows: the row's operator is the one logged
// in and may use the row's combination.
struct TApplyRow {
    bool OwnAndPermitted = false;
    QString InstructionStatus, ExecuteStatus, Direction, CashSendStatus;
};
struct TApplyButtons {
    bool Ok = false, Revoke = false, Ticket = false, Reason = false, CashTransfer = false;
};
TApplyButtons ApplyButtonsFor(const TApplyRow& Row, bool SelectedRows);

// The buttons of the deal confirmation window for its current rows.
struct TConfirmButtons {
    bool Confirm = false, Back = false, CashLinked = false, CashTransfer = false, Check = false;
};
// The execution row: whether there is one and the operator may use its unit, its deal state,
// its batch and the merged view.
void ConfirmButtonsForExecution(TConfirmButtons& Buttons, bool RowPermitted, const QString& DealStatus, int Batch,
                                bool Merged);
// The confirmation row: its date against its fund's business date, its state and cash states.
void ConfirmButtonsForDeal(TConfirmButtons& Buttons, bool HasRow, int ConfirmDate, int BusinessDate, const QString& Status,
                           const QString& CashLinked, const QString& CashSend);
// The review row: its state and whether the operator may review what he entered himself.
void ConfirmButtonsForReview(TConfirmButtons& Buttons, bool HasRow, const QString& Status, bool SelfReview, bool OwnEntry);

}  // namespace otc
