#include "otc/settle/transferslip.h"

#include "orders/posttrade/dottemplate.h"

namespace otc {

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
