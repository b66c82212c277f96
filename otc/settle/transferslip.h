#pragma once
// A transfer slip: its fields in the order the print fills them, and where the printed slip
// is written.

#include <QString>
#include <QStringList>

namespace otc {

// The 47 field names of a slip, "iNum" first.
const QStringList& SlipFieldNames();

// The texts a slip file's name is made of.
struct TPrintPathRepArg {
    QString FundCode, FundShortName, Year, Month, Day, MarketNo, BusinFlag, PaperNo;
    QString PurposeSuffix;  // " " and the purpose without the characters file names refuse, or empty
};

QString SlipPurposeSuffix(const QString& Purpose);

// The slip file's full path: the pattern with its macros replaced ("#YYYYMMDD" before "#YYYY"),
// else "doc" in ProgramDir with the fund, the account caption, the year and the number.
QString BuildSlipFilePath(const TPrintPathRepArg& Args, const QString& Pattern, const QString& MarketName,
                          const QString& FlagName, const QString& ProgramDir, const QString& AccountCaption);

}  // namespace otc
