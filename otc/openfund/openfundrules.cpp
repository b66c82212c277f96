/*
 * Holds the decisions behind the open-fund windows as free functions that touch no control and run
 * no query. FundNetValueOf feeds CashToUnits: the first picks a price and may clear Ok, the second
 * reads Ok to choose how it divides. The check functions return the first refusal they meet and an
 * empty text for a pass. The button functions turn row states into flags, and the three for the
 * confirmation window write into one shared TConfirmButtons, so their order matters.
 */
#include "otc/openfund/openfundrules.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"

#include <cmath>

namespace otc {

TFundNetValue FundNetValueOf(bool HasRow, double LastPrice, double YesterdayClose)
{
    TFundNetValue n;
    // A last price of 1.23456 counts as 1.2346, while 0.00001 rounds to 0 and falls through to the
    // previous close.
    const double last = HasRow ? RoundToPowerOfTen(LastPrice, -4) : 0;
    if (!FloatEqual(last, 0)) {
        n.Value = last;
        return n;
    }
    n.Value = HasRow ? RoundToPowerOfTen(YesterdayClose, -4) : 0;
    n.Question = QStringLiteral("基金单位净值维护不正确,是否继续？");
    if (FloatEqual(n.Value, 0)) {
        n.Question = QStringLiteral("基金单位净值和昨收盘价都为0，是否继续？");
        n.Value = 1;
        n.Ok = false;
    }
    return n;
}

double CashToUnits(double Cash, const TFundNetValue& Net)
{
    if (FloatEqual(Net.Value, 0))
        return 0;
    if (!Net.Ok)
        return Cash / Net.Value;
    // The small addend keeps a quotient lying a hair under a whole hundredth from losing it. Cash
    // 1000 at 1.5 gives about 66666.67 after the times 100, is cut to 66666 and returns 666.66.
    return std::trunc(Cash / Net.Value * 100 + 0.000001) / 100;
}

TEntryRefusal CheckEntryValues(const TEntryValues& v)
{
    // Text that is not a number converts to 0, so it is refused as zero too.
    const auto zero = [](const QString& text) { return text.trimmed().isEmpty() || text.toDouble() == 0; };
    const auto number = [](const QString& text) { return QString(text).remove(QLatin1Char(',')).toDouble(); };
    if (v.CashEnabled && zero(QString(v.CashText).remove(QLatin1Char(','))))
        return {QStringLiteral("指令金额不能为零。"), TEntryFocus::Cash};
    if (v.AmountEnabled && zero(QString(v.AmountText).remove(QLatin1Char(','))))
        return {QStringLiteral("指令数量不能为零。"), TEntryFocus::Amount};
    // Unlike the zero checks, the upper limits apply to disabled fields as well.
    if (FloatGreater(number(v.CashText), kMaxEntryValue))
        return {QStringLiteral("指令金额超过最大允许输入值。"), TEntryFocus::Cash};
    if (FloatGreater(number(v.AmountText), kMaxEntryValue))
        return {QStringLiteral("指令数量超过最大允许输入值。"), TEntryFocus::Amount};
    // Both dates are yyyymmdd texts, so comparing the texts compares the days.
    if (v.TradeDate < v.SystemDate)
        return {QStringLiteral("交易日小于当前日期！"), TEntryFocus::None};
    if (v.Remark.trimmed().length() > 128)
        return {QStringLiteral("指令备注不能大于128个字符。"), TEntryFocus::None};
    return {};
}

QString FullRedemptionFlag(double Amount, double UsableAmount)
{
    return FloatEqual(Amount, UsableAmount) ? QStringLiteral("1") : QStringLiteral("0");
}

bool SuspendedFor(const QString& SuspendStatus, const QString& Status)
{
    // contains() answers true for an empty argument, hence the separate test of Status.
    return !SuspendStatus.isEmpty() && !Status.isEmpty() && SuspendStatus.contains(Status);
}

QString FeeTypeCaption(const QString& FeeType, bool OtherIsBack)
{
    const QString t = FeeType.trimmed();
    if (t == QLatin1String("1"))
        return QStringLiteral("前收费");
    if (t == QLatin1String("2") || OtherIsBack)
        return QStringLiteral("后收费");
    return QString();
}

}  // namespace otc

namespace otc {

QString CheckApplyQueryDates(const QString& Begin, const QString& End, const QString& Today)
{
    if (End > Today || Begin > Today)
        return QStringLiteral("不能大于系统时间");
    if (End < Begin)
        return QStringLiteral("开始时间不能大于结束时间");
    // A range ending today must also begin today, because one query reads either the current
    // tables or the historical ones.
    if (End == Today && Begin < Today)
        return QStringLiteral("历史数据和当前数据不能同时查询");
    return QString();
}

QString ConditionTextOf(const QString& Start, const QString& Joiner, const TConditionRows& Rows, const QString& DateField,
                        const QString& Today, bool& History)
{
    QString text = Start;
    for (const TConditionRow& r : Rows) {
        text += Joiner + r.fieldname + r.fieldtype + QLatin1Char('\'') +
                QString(r.fieldvalue).replace(QLatin1Char('\''), QStringLiteral("''")) + QStringLiteral("' ");
        if (!DateField.isEmpty() && r.fieldname.trimmed().compare(DateField, Qt::CaseInsensitive) == 0)
            History = r.fieldvalue.trimmed() != Today;
    }
    return text;
}

TApplyButtons ApplyButtonsFor(const TApplyRow& Row, bool SelectedRows)
{
    TApplyButtons b;
    if (Row.OwnAndPermitted) {
        b.Reason = true;
        const bool done = Row.ExecuteStatus == QLatin1String("3");
        // A dividend-mode setting is never revoked nor printed.
        const bool revocable = done && Row.Direction != QLatin1String("z");
        const bool cash = Row.CashSendStatus == QLatin1String("1") || Row.CashSendStatus == QLatin1String("-1");
        if (revocable) {
            b.Revoke = b.Ticket = true;
            b.CashTransfer = cash;
        }
        if (Row.InstructionStatus == QLatin1String("1") && Row.ExecuteStatus == QLatin1String("1"))
            b.Ok = true;
    }
    // A selection turns Ok and CashTransfer on whatever this row's state, because the click
    // handlers judge the selected rows one by one.
    if (SelectedRows) {
        b.Ok = b.CashTransfer = true;
        b.Reason = false;
    }
    return b;
}

void ConfirmButtonsForExecution(TConfirmButtons& b, bool RowPermitted, const QString& DealStatus, int Batch, bool Merged)
{
    if (!RowPermitted) {
        b.Confirm = b.Back = false;
        return;
    }
    b.Confirm = DealStatus != QLatin1String("3") && Merged;
    // ConfirmButtonsForDeal assigns both cash flags outright, so clearing them here lasts only
    // when this function runs after it.
    if (Batch != 0 && Merged)
        b.CashLinked = b.CashTransfer = false;
}

void ConfirmButtonsForDeal(TConfirmButtons& b, bool HasRow, int ConfirmDate, int BusinessDate, const QString& Status,
                           const QString& CashLinked, const QString& CashSend)
{
    b.Back = HasRow && ConfirmDate == BusinessDate && Status == QLatin1String("1");
    b.CashLinked = HasRow && (CashLinked == QLatin1String("-1") || CashLinked == QLatin1String("1"));
    b.CashTransfer = HasRow && (CashSend == QLatin1String("1") || CashSend == QLatin1String("-1")) &&
                     Status == QLatin1String("1");
}

void ConfirmButtonsForReview(TConfirmButtons& b, bool HasRow, const QString& Status, bool SelfReview, bool OwnEntry)
{
    b.Check = HasRow && Status == QLatin1String("1") && (SelfReview || !OwnEntry);
}

}  // namespace otc
