#include "otc/settle/transferslip.h"

#include "orders/posttrade/dottemplate.h"

namespace otc {

const QStringList& SlipFieldNames()
{
    static const QStringList names{
        "iNum",      "sFundShortName", "sBankName",     "sPayName",         "sPayID",        "sPayOpenCount",
        "sUpCurCash", "sLowerCurCash", "sRevName",      "sRevID",           "sRevOpenCount", "sPurpose",
        "iYY1",      "iMM1",           "iDD1",          "sPayTime",         "iYY2",          "iMM2",
        "iDD2",      "iYY3",           "iMM3",          "iDD3",             "iYY4",          "iMM4",
        "iDD4",      "sFundName",      "sComment",      "sPayTerm",         "sCompanyName",  "sBackUp1",
        "sBackUp2",  "sSettleType",    "sInvestType",   "sStockSettler",    "sTradeRivalNo", "sAdditionPurpose",
        "sCloseDate", "sPayIntrabankAccount", "sRevIntrabankAccount", "sInOutTransfer", "sBankDealNo",
        "iYYTitle",  "iMMTitle",       "iDDTitle",      "sFundCode",        "sPayPayNo",     "sReceivePayNo"};
    return names;
}

QString SlipPurposeSuffix(const QString& Purpose)
{
    return Purpose.isEmpty() ? QString() : QLatin1Char(' ') + orders::StripFileNameChars(Purpose);
}

QString BuildSlipFilePath(const TPrintPathRepArg& Args, const QString& Pattern, const QString& MarketName,
                          const QString& FlagName, const QString& ProgramDir, const QString& AccountCaption)
{
    if (Pattern.isEmpty())
        return ProgramDir + QStringLiteral("/doc/") + Args.FundShortName + AccountCaption + QStringLiteral(" 投 ") +
               Args.Year + QStringLiteral("年 第") + Args.PaperNo + QStringLiteral("号") + Args.PurposeSuffix +
               QStringLiteral(".docx");
    QString path = Pattern;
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
