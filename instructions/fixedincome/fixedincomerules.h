#pragma once
// The fixed-income form's figures that stand on their own: which amount input a style shows
// and what it carries over, the settlement speed a security's mixed type allows, the ratio
// rows, the option line of the bond pane and the day's deal points.

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace instructions {

// The four amount inputs in the order the style table names them: sheets (张), 万元 of face,
// 元 of face, hands (手).
enum TAmountInput { aiSheets = 0, aiTenThousands = 1, aiYuan = 2, aiHands = 3 };

struct TAmountStyle {
    bool Known = false;
    TAmountInput Shown = aiSheets;
    QString Unit, Caption;
};
// The input an operator style ("0" to "3", trimmed) shows; Known false for any other style.
TAmountStyle AmountStyleOf(const QString& Style);

// The texts of all four inputs after a switch to Style: the shown one carries the first other
// input holding a number above 0 (in the table's order); without one every other input is
// cleared. TenThousandsDecimals is the 万元 edit's decimals. Known false: nothing changes.
std::array<QString, 4> CarryAmount(const QString& Style, const std::array<QString, 4>& Texts, int TenThousandsDecimals);

// An upper figure written from its lower twin's text in the operator's style: "0" sheets as
// shown + " 张", "1" yuan of face, "2" 万元, "3" hands. Styles "1" and "3" leave the entrusted
// amount (Entrusted) empty, as does a blank lower text or an unknown style.
QString MirrorAmountText(const QString& Style, const QString& Lower, bool Entrusted);

// Settlement speed by tstockinfo.vc_mixed_type: "i" fixes T+0, no "p" fixes T+1, else T+1
// and the operator may change it.
struct TClearSpeedRule {
    int Speed = 1;
    bool Choosable = false;
};
TClearSpeedRule ClearSpeedRuleOf(const QString& MixedType);

// The ratio row "指令" of an amount not yet dealt (N) in the direction's factor F (+1 buy,
// -1 sell, 0 other): combination, unit and account percentages; 0 where a quotient is no number.
struct TRatioRow {
    double Combi = 0, Unit = 0, Fund = 0;
};
struct TRatioBase {
    double Price = 0, CombiAsset = 0, UnitAsset = 0, FundAsset = 0, UnfinishedValue = 0;
};
TRatioRow InstructionRatioRow(qint64 N, int F, const TRatioBase& Base);
// The combination's sum of holding, unfinished and this instruction (T amounts in all).
double CombiRatioTotal(qint64 Hold, qint64 Unfinished, qint64 Instr, const TRatioBase& Base);

// The bond pane's option line: FOptionFlag, the option yield's text and the two captions.
struct TOptionLine {
    QString Flag, YieldText, EditCaption, LabelCaption;
    bool YieldToOption = false;  // the yield runs to the option date
};
TOptionLine OptionLineOf(const QString& OptionsType, int BusinessDate, int OperationDate, const QString& YieldType);

// One deal point: "h:m", price, the row's leading integer and 0 buy / 1 other.
struct TDealPoint {
    QString Time;
    double Price = 0;
    int Volume = 0;
    int Kind = 0;
};
// From the cached "|"-separated deal rows (integer field 0, price 1, direction 2, hhmm 3; 1500
// when not a number). A row without price or direction is left out; IsBuy tells a direction's
// stock side.
std::vector<TDealPoint> DealPointsOf(const QStringList& Rows, const std::function<bool(const QString&)>& IsBuy);

// Which tabs the rights on a menu row show: "1" the entry tab, "2" the desk.
struct THostTabs {
    bool Entry = false, Desk = false;
};
THostTabs HostTabsOf(const QString& Rights);

// The bulk-trade form is made with its window unless (60392 or 60592) and 60391 are on.
bool BulkTradeFormAtOnce(bool P60392, bool P60592, bool P60391);

// The target types (dictionary 40313 "key|caption" items) a new or a loaded instruction offers.
QStringList OfferedTargetTypes(const QStringList& Items, bool Loaded);

// Pledge directions "T" and "U" need a platform security that is not an exchange one.
bool IsPledgeDirection(const QString& Direction);
bool MayPledge(const QString& BusinClasses);

// What an instruction loaded for modification shows as its target, and what it is worked out from
// (the bulk-trade and the fixed-income forms each have their rule).
struct TLoadedTarget {
    QString Type;
    double Value = 0;
};
struct TLoadedInstruction {
    int InstructionNo = 0;
    QString EntrustRestrict, TargetType;
    double TargetValue = 0, Amount = 0, Balance = 0, NetPrice = 0, FullPrice = 0, AccruedInterest = 0;
    bool Bond = false, FullPriceTarget = false, NetPriceTrade = false;
};
// The fixed-income form's: one that came from a parent instruction (InstructionNo not 0) is held
// by amount (its types "1" and "3") or by balance: a bond's by its full-price balance when the
// operator enters full-price targets. A restricted one ("4") and one without a type are held by
// amount.
TLoadedTarget FixedLoadedTarget(const TLoadedInstruction& In);

}  // namespace instructions
