/*
 * Maps the result of the availability check and the engine's answer to what the form shows and
 * does next; no dialog is opened here.
 */
#include "instructions/fixedincome/bulktradeconfirm.h"

#include "framework/data/common/syspublic.h"

namespace instructions {

TBulkEnableVerdict BulkEnableVerdict(const TBulkEnableCheck& Check)
{
    // A check that could not run is refused before Status is read, since its default 0 would
    // otherwise pass.
    if (!Check.Ran)
        return {TBulkEnableKind::Refuse, QStringLiteral("检查可用失败！")};
    if (Check.Status == 0)
        return {};
    // Only a side that was judged gets a line, as the other side's figures may be mere defaults.
    QString detail;
    if (Check.CashJudged)
        detail += QStringLiteral("\r\n指令金额：") + FormatFloatMask(Check.Balance, u"#,##0.00") +
                  QStringLiteral("，可用金额：") + FormatFloatMask(Check.EnableBalance, u"#,##0.00");
    if (Check.AmountJudged)
        detail += QStringLiteral("\r\n指令数量：") + FormatFloatMask(Check.Amount, u"#,##0.00") +
                  QStringLiteral("，可用数量：") + FormatFloatMask(Check.EnableAmount, u"#,##0.00");
    if (Check.Status == 2)
        return {TBulkEnableKind::Ask, QStringLiteral("可用不足，是否继续当前操作？\r\n") + detail};
    return {TBulkEnableKind::Refuse, QStringLiteral("可用不足，不允许当前操作！") + detail};
}

TBulkIssueOutcome BulkIssueOutcome(int Result, int ErrCode, const QString& ErrMsg, bool RepoNote)
{
    TBulkIssueOutcome o;
    o.Issued = Result == 0;
    o.Notice = Result == 0;
    // An issue with a warning (1) still gets its repo note although the inputs stay.
    o.AfterDirect = RepoNote && (Result == 0 || Result == 1);
    if (Result != 0 && Result != 1 && ErrCode != 0 && ErrCode != -101)
        o.Message = QStringLiteral("指令下达失败\r\n") + ErrMsg;
    return o;
}

TBulkIssueOutcome BulkModifyOutcome(int Result, int ErrCode, const QString& ErrMsg, bool RepoNote)
{
    TBulkIssueOutcome o;
    o.Issued = Result == 0 || Result == 1;
    o.AfterDirect = RepoNote && o.Issued;
    // An ErrCode of 0 leaves the message empty even on failure.
    if (!o.Issued && ErrCode != 0)
        o.Message = QStringLiteral("指令修改失败\r\n") + ErrMsg;
    return o;
}

}  // namespace instructions
