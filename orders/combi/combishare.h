#pragma once
// "组合指令": a group's new target, amount or tick shared over the securities below it. What is
// already under way counts towards a target, sales go in buy lots, prices follow the operator's
// price settings, and the chosen template's group is weighted by the template.

#include "orders/combi/combiinstrsupport.h"

#include <QString>

#include <functional>

namespace orders {

// A child row of the group being shared, with what the share writes.
struct TCombiShareRow {
    int Layer = 4;
    bool CashNode = false, Frozen = false, SaleFlag = false;
    QString CurrentRatioText;  // as the tree shows it: "0" for a group holding nothing
    QString ParentText;        // the parent's node text
    QString InterCode, AssetClass, Market, StockType, Direction;
    int CombiId = 0, FundId = 0, InputPrice = 1;
    double TotalValue = 0, AvgPrice = 0, CurrencyRate = 1;
    double CurrentAmount = 0, EnableAmount = 0, BuyUnit = 0, SaleUnit = 0;
    double CurrentRatio = 0, PendingRatio = 0, TargetRatio = 0, CopyRatio = 0, CurrentValueCurrency = 0;
    double AmountShare = 0, BalanceShare = 0, FrozenAmount = 0, FrozenBalance = 0, FroamtShare = 0, FrobleShare = 0;
    double Price = 0, LastPrice = 0, YesterdayClose = 0;
    double InstrAmount = 0, InstrValue = 0, TargetAmount = 0, TargetValue = 0, TargetValueCurrency = 0;
};

// What the group's edit prepared before the tree shares it.
struct RCurAssetInfo {
    double ShareGiven = 0, ShareFrozen = 0, ShareWeightDone = 0, ShareWeightTotal = 0, ShareTarget = 0;
    double ShareNewRatio = 0, ShareCurrentRatio = 0, SharePendingRatio = 0;
};

// The template securities of one account: current and under-way ratios, the weights of those
// not frozen and of those also held.
struct TTemplateSums {
    double Current = 0, Pending = 0, WeightAll = 0, WeightHeld = 0;
};

// Kept across the children of one distribution; Reset starts the next one. The last frozen
// tick and the zero-ratio toggle outlive it.
struct TCombiShareState {
    bool Level3Seen = false, Level4Seen = false, ZeroRatioToggle = false, LastGroupFrozen = false;
    double TemplateRest = 0, TemplateTotal = 0, PendingValue = 0;
    bool TemplateFirst = true, SellAllArmed = true, TemplateRebased = false;
    QString PriceTypeCode;  // "5" or "1": the last automatic price's type
    void Reset()
    {
        TemplateRest = 0;
        Level3Seen = Level4Seen = false;
        SellAllArmed = true;
        TemplateRebased = false;
        TemplateFirst = true;
    }
};

struct TCombiShareContext {
    QString DimensionTwo;
    QString TemplateGroup;  // "模板-" and the chosen template's name
    bool TreeEmpty = false;
    TMultiACSettings Settings;
    // The buy ("1") or sale ("2") direction of a security.
    std::function<QString(const QString& Side, const QString& Market, const QString& StockType, int CombiId)> Direction;
    // An order's value: amount at the price (the last price without one), bonds with interest.
    std::function<double(const QString& AssetClass, const QString& InterCode, double LastPrice, double Price, double Amount)>
        Value;
    // The template sums of the account, over every row it has in the tree.
    std::function<TTemplateSums(int FundId)> TemplateSums;
};

enum class TCombiShareEdit { Ratio, Amount, Frozen, Sale, Select };

inline constexpr double kCombiShareStop = -1e17;  // a child value left here stops the share
inline constexpr double kZeroRatioStepA = 1.3443564e-7, kZeroRatioStepB = 1.6493242e-7;

// One child's part of a group's edit. NewValue starts at kCombiShareStop and returns the value
// the tree writes into the child's edited field; the other fields are written into Child.
void ShareCombiChild(TCombiShareEdit Edit, double GroupNew, double Remainder, double ChildOld, TCombiShareRow& Child,
                     RCurAssetInfo& Acc, TCombiShareState& State, const TCombiShareContext& Context, double& NewValue);

// A sale of A (already whole buy lots) against the sellable E: with odd lots allowed, a rest
// of less than a lot goes too.
double SaleAmountInBuyLots(double A, double Enable, double BuyUnit, bool OddLots);
// The price of an automatic buy (Sign 1) or sale (-1) by the operator's settings, to 2
// decimals; the row's own price for another mode. PriceTypeCode becomes "5" or "1".
double SettingsPrice(int Sign, double OwnPrice, double LastPrice, double YesterdayClose, const TMultiACSettings& Settings,
                     QString& PriceTypeCode);

}  // namespace orders
