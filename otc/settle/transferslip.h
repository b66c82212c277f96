#pragma once
// A transfer slip: its fields in the order the print fills them, and where the printed slip
// is written.

#include <QString>
#include <QStringList>

#include <vector>

namespace otc {

// One field of a slip: its name in the template, its value, and whether the template holds it.
struct TFormField {
    QString Name, Value;
    bool Present = false;
};

// What "打印划款单" checks before a slip is prepared.
struct TSlipPrintState {
    bool SlipRight = false;
    int NeedPrint = 0;
    QString CashSettleFlag;
    bool InstructionCancelled = false;
    QString BusinType, GroupFa;      // the flag's business type, the fund's grouped-valuation mark
    QStringList ValuationOriginals;  // the valuation group's originating numbers, latest first
};
// A message that ends the print, or a question whose "no" ends it.
struct TSlipPrompt {
    QString Text;
    bool Question = false;
};
// The prompts in the order they are shown; a message, when there is one, comes last.
std::vector<TSlipPrompt> SlipPrintPrompts(const TSlipPrintState& State);

// A bank text "name(支付系统号:number)" split into the bank name and the payment-system number.
// Without "(" the name is empty; without ")" the number is; without ":" the number is the text
// in the brackets less its last character.
void SplitPayNo(const QString& BankText, QString& BankName, QString& PayNo);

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
