/*
 * Supplies the parts of a transfer slip that can be worked out from their arguments alone: the
 * slip's field names, the prompts before printing, the split of a bank text and the path of the
 * finished document. No state is kept but the constant list of names. A purpose passes through
 * SlipPurposeSuffix first, and its result goes into the path arguments, from which
 * BuildSlipFilePath takes it as it stands. The functions show nothing and write no file; that is
 * left to the caller.
 */
#include "otc/settle/transferslip.h"

#include "framework/ui/forms/dottemplate.h"

namespace otc {

// The names are the bookmarks of the slip template, so a name added or changed here needs the same
// change there. The list is built on the first call and lives as long as the program, so the
// reference stays valid.
const QStringList& SlipFieldNames()
{
    static const QStringList names{"iNum",
                                   "sFundShortName",
                                   "sBankName",
                                   "sPayName",
                                   "sPayID",
                                   "sPayOpenCount",
                                   "sUpCurCash",
                                   "sLowerCurCash",
                                   "sRevName",
                                   "sRevID",
                                   "sRevOpenCount",
                                   "sPurpose",
                                   "iYY1",
                                   "iMM1",
                                   "iDD1",
                                   "sPayTime",
                                   "iYY2",
                                   "iMM2",
                                   "iDD2",
                                   "iYY3",
                                   "iMM3",
                                   "iDD3",
                                   "iYY4",
                                   "iMM4",
                                   "iDD4",
                                   "sFundName",
                                   "sComment",
                                   "sPayTerm",
                                   "sCompanyName",
                                   "sBackUp1",
                                   "sBackUp2",
                                   "sSettleType",
                                   "sInvestType",
                                   "sStockSettler",
                                   "sTradeRivalNo",
                                   "sAdditionPurpose",
                                   "sCloseDate",
                                   "sPayIntrabankAccount",
                                   "sRevIntrabankAccount",
                                   "sInOutTransfer",
                                   "sBankDealNo",
                                   "iYYTitle",
                                   "iMMTitle",
                                   "iDDTitle",
                                   "sFundCode",
                                   "sPayPayNo",
                                   "sReceivePayNo"};
    return names;
}

// The prompts come in the order they are to be shown, and an empty list means nothing stands in
// the way. A refusal has Question false and is returned alone; the others are questions and may
// add up, as for a slip both settled and cancelled.
std::vector<TSlipPrompt> SlipPrintPrompts(const TSlipPrintState& State)
{
    if (!State.SlipRight)
        return {{QStringLiteral("权限不足，不能打印划款单."), false}};
    if (State.NeedPrint == 0)
        return {{QStringLiteral("该记录不需要打印划款单"), false}};
    std::vector<TSlipPrompt> out;
    const QString cash = State.CashSettleFlag.trimmed();
    // Only 1 and 3 pass without a question; any other value, an empty one included, counts as
    // settled.
    if (cash != QLatin1String("1") && cash != QLatin1String("3"))
        out.push_back({QStringLiteral("资金已交收，继续打印吗？"), true});
    if (State.InstructionCancelled)
        out.push_back({QStringLiteral("指令已撤销，是否继续打印划款单？"), true});
    // Requires the flag 1, so this question never appears together with the settled one, though it
    // can follow the one about a cancelled instruction.
    if (State.BusinType.trimmed() == QLatin1String("d") && State.GroupFa.trimmed() == QLatin1String("1") &&
        cash == QLatin1String("1"))
        out.push_back({QStringLiteral("非投资类分组估值，将汇总原业务序号为[") + State.ValuationOriginals.join(u',') +
                           QStringLiteral("]的记录进行打印，是否继续？"),
                       true});
    return out;
}

// Both outputs are always written, with an empty string where a part is not found, so nothing of
// the caller's earlier text remains.
void SplitPayNo(const QString& BankText, QString& BankName, QString& PayNo)
{
    const QString text = BankText.trimmed();
    // A bracket that is not there gives -1, and the comparisons below rest on that.
    const qsizetype open = text.indexOf(u'('), close = text.indexOf(u')');
    BankName = open >= 0 ? text.left(open) : QString();
    QString inner;
    // Without an opening bracket the text up to the closing one is used: "支付系统号:1042)" gives the
    // number 1042 and no name. With neither bracket, or with the closing one missing or first,
    // inner stays empty and so does the number.
    if (close >= 0 && open < 0)
        inner = text.left(close);
    else if (close > open)
        inner = text.mid(open + 1, close - open - 1);
    const qsizetype colon = inner.indexOf(u':');
    // With a colon the number is what follows it: "支付系统号:1042" gives 1042. The test for an empty
    // text is needed because chopped must not be asked to remove more characters than there are.
    PayNo = colon >= 0 ? inner.mid(colon + 1) : inner.chopped(inner.isEmpty() ? 0 : 1);
}

// The leading blank is part of the result, so the default name can append it without a test, and
// an empty purpose leaves no blank before the extension.
QString SlipPurposeSuffix(const QString& Purpose)
{
    return Purpose.isEmpty() ? QString() : QLatin1Char(' ') + orders::StripFileNameChars(Purpose);
}

QString BuildSlipFilePath(const TPrintPathRepArg& Args, const QString& Pattern, const QString& MarketName,
                          const QString& FlagName, const QString& ProgramDir, const QString& AccountCaption)
{
    // The purpose goes only into this default name; no macro stands for it. Month and day are not
    // used here.
    if (Pattern.isEmpty())
        return ProgramDir + QStringLiteral("/doc/") + Args.FundShortName + AccountCaption + QStringLiteral(" 投 ") +
               Args.Year + QStringLiteral("年 第") + Args.PaperNo + QStringLiteral("号") + Args.PurposeSuffix +
               QStringLiteral(".docx");
    QString path = Pattern;
    // The order matters where one macro begins another: #YYYYMMDD has to be replaced before #YYYY,
    // or 3 March 2024 would come out as 2024MMDD instead of 20240303. The match is by case, and
    // text that is no macro, such as #yyyy, stays in the path.
    path.replace(QStringLiteral("#FUNDCODE"), Args.FundCode)
        .replace(QStringLiteral("#FUNDNAME"), Args.FundShortName)
        .replace(QStringLiteral("#MARKET"), MarketName)
        .replace(QStringLiteral("#BUSINFLAG"), FlagName)
        .replace(QStringLiteral("#NO"), Args.PaperNo)
        .replace(QStringLiteral("#YYYYMMDD"), Args.Year + Args.Month + Args.Day)
        .replace(QStringLiteral("#YYYY"), Args.Year);
    return path;
}

}  // namespace otc
