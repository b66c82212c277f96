#pragma once
// The rules of the single-account instruction entry: the price a direction brings, the price
// checks against limits and the tick, the amount, balance and ratio by target type, the
// quick amounts, the form's own availability check and the records an issue and a risk trial
// send. Kept apart from the widgets so the single instruction dialog runs the same rules.
// Nothing here shows a box: a rule answers what the form has to show or ask.

#include "framework/data/middleware/layouts/frominstrinterface.h"
#include "framework/data/middleware/layouts/riskinterface.h"

#include <QString>
#include <QStringList>

namespace instructions {

using orders::IN_DAILYDIRECT;
using orders::IN_DAILYSTOCK;
using orders::IN_RISK;

// What a rule answers: accept, refuse with the text, or ask the yes/no question in Message.
struct TEntryVerdict {
    enum TKind { Accept, Refuse, Ask };
    TKind Kind = Accept;
    QString Message;
    bool accepted() const { return Kind == Accept; }
};

// The price a validated direction puts into the price field.
struct TDefaultPrice {
    enum TKind { Unchanged, Set, AskBond };
    TKind Kind = Unchanged;
    QString Text;
};

// What the amount rules read of the form.
struct TAmountInputs {
    QString Direction;
    QString DirectionSide;  // "1" buying, "2" selling, as the direction cache flags it
    QString TargetType;
    QString ReportCode;
    int BuyUnit = 0;
    int SellUnit = 0;
    int TradeUnit = 0;     // for the whole-unit cut, by direction
    double FactPrice = 0;  // P: the special fact price of the direction
    double Interest = 0;   // bond interest per unit used in amounts
    double HeldAmount = 0;
    double AvailableAmount = 0;
    double NetAsset = 0;  // fund's for "4" and "b", the unit's for "6"
    QString BuyableText;
    QString SellableText;
    bool AutoUnit = false;      // the user's automatic adjustment to the trade unit
    bool TrimDefaults = false;  // system parameter 60082
    // What the operator typed; the field of the target type counts.
    double Amount = 0;
    double Balance = 0;
    double Ratio = 0;  // percent
};

struct TAmountResult {
    TEntryVerdict Verdict;
    QString Notice;  // shown before the result, the rule going on
    double Amount = 0;
    double Balance = 0;
    double Ratio = 0;  // percent, as shown
    bool Defaulted = false;
    // A balance or ratio type: the computed amount and balance are emptied on a refusal.
    bool EmptyComputed = false;
    QString AmountText() const;
    QString BalanceText() const;
    QString RatioText() const;
};

// The form's own availability check before an issue, with the figures already queried.
struct TAvailabilityInputs {
    QString Direction;
    bool Buying = false;
    double Quantity = 0;
    QString BalanceFlag;  // Fb: "1" the T+N balance
    QString AmountFlag;   // Fa: "1" the T+N amount
    double T0Amount = 0;
    double TnAmount = 0;
    double T0Balance = 0;
    double TnBalance = 0;
    double Price = 0;  // the entered price, else the quote's, else the reference price
    int BuyUnit = 0;
    QString StockTypeKind;  // the stock type's kind flag; "2" for repo codes
    double RepoUnitPrice = 0;
};

struct TAvailabilityResult {
    QStringList Notices;  // shown, the check going on
    QString Refusal;      // empty when the amount is available
};

// The hidden mirrors of an amount and a balance; a null balance text leaves its mirror alone.
struct TParMirror {
    QString AmountText;
    QString BalanceText;
};

// A typed mirror amount: the refusal, or the amount it stands for.
struct TParAmountVerdict {
    TEntryVerdict Verdict;
    double Amount = 0;
};

// Everything an issue takes from the entry.
struct TSingleInstrValues {
    int TempNo = 0;
    int FundId = 0;
    int AssetId = 0;
    int CombiId = 0;
    QString TargetType;
    double Amount = 0;
    double Balance = 0;
    double Ratio = 0;  // percent
    int BeginTime = 0;
    int EndTime = 0;
    int BeginDate = 0;
    int EndDate = 0;  // the picker's when its row shows, else the default end date
    int DirectOperator = 0;
    QString Summary;
    bool TraderShown = true;
    int TraderNo = 0;
    bool EndDateShown = true;
    bool NextDay = false;
    QString JudgeBalance = QStringLiteral("1");
    QString JudgeAmount = QStringLiteral("1");
    QString InterCode;
    QString Market;
    QString Direction;
    QString PriceText;
    double Price = 0;
    double Interest = 0;   // bond interest kept for the instruction
    bool IsBond = false;   // stock category 2
    double BondYield = 0;  // percent
    int CompanyNo = 0;
    int ServerDate = 0;
};

class TSingleInstrEntry {
public:
    // "指令" in instruction mode 1, "方案" in mode 2.
    static QString WordForMode(int InstructionMode);

    explicit TSingleInstrEntry(QString Word = QStringLiteral("指令")) : word_(std::move(Word)) { }
    const QString& Word() const { return word_; }

    // ----- prices -----
    static TDefaultPrice DefaultPriceFor(const QString& Direction, const QString& Market, bool HasBond, double BondPrice);
    // Limit tests run only for a changed price above 0 outside "A;B;G;R;S;T;U" and class "6".
    // Param10124 "2" refuses; otherwise the form asks and a Yes skips the lower test.
    TEntryVerdict CheckPriceLimits(double Price, bool PriceChanged, const QString& Direction, const QString& AssetClass,
                                   double LimitUp, double LimitDown, double Tick, const QString& Param10124) const;
    static TEntryVerdict CheckPriceTick(double Price, double Tick);
    // 2 decimals when the tick is above 0.009, else 3.
    static int PriceDecimals(double Tick);

    // ----- amounts -----
    static double TrimDefaultAmount(int Unit, double Amount, bool TrimDefaults);
    TAmountResult ComputeAmount(const TAmountInputs& In) const;
    // K = 1, 2, 3 for "全部", "1/2", "1/3".
    static double QuickAmount(const QString& Direction, const QString& BuyableText, const QString& SellableText,
                              int TradeUnit, int K);
    static double MaxAmountForBalance(double Balance, double Price, int BuyUnit);
    // The strip's buyable text: the entered price, else the quote price, plus the interest.
    static QString BuyableAmountText(double AvailableBalance, double EnteredPrice, double QuotePrice, double Interest,
                                     int BuyUnit, int StockCategory);
    static TAvailabilityResult CheckAvailability(const TAvailabilityInputs& In);

    // ----- mirrors in larger units -----
    // Stock type "1" counts in ten thousands, the others in hundreds.
    static TParMirror ParMirror(const QString& StockType, double Amount, double Balance, int ParDecimals);
    TParAmountVerdict CheckParAmount(double Mirror, const QString& StockType, const QString& DirectionSide) const;
    // The mirror's decimals a direction asks for; 0 leaves them as they are.
    static int ParAmountDecimals(const QString& Direction, const QString& StockType);

    // The codes of dictionary 40313 that stay in the target-type list for the direction.
    static QStringList PruneTargetTypes(const QStringList& Codes, const QString& Direction, int AccountMode);
    // The ratio row's label and the ratio edit's caption for a target type; empty for "1" (by
    // amount, no ratio row) and for a code the form does not know.
    struct TRatioCaption {
        QString Label, Caption;
    };
    static TRatioCaption RatioCaption(const QString& TargetType);
    // Directions whose price the operator may not change.
    static bool IsPriceFixed(const QString& Direction, const QString& Market);

    // ----- records -----
    static void FillInstruction(const TSingleInstrValues& V, IN_DAILYDIRECT& Head, IN_DAILYSTOCK& Row);
    static void FillRiskTrial(const TSingleInstrValues& V, IN_RISK& Risk);

private:
    QString word_;
};

}  // namespace instructions
