/*
 * Works out the figures behind a two-leg futures order: the directions, default prices, price and
 * amount refusals, margin and the copies that can be afforded or closed. Nothing here touches a
 * widget or keeps state, apart from the settings that Load fills from the operator's
 * configuration. The direction letters come first, since the default price, the amount limits and
 * the usable copies branch on them. The two checks answer with an empty text for a pass, so a
 * caller tests the text and not a flag.
 */
#include "orders/spread/pairtrade.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/services/futurepublic.h"
#include "orders/combi/combibasketsupport.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrsupport.h"
#include "framework/data/common/refnames.h"
#include "orders/services/send/panehooks.h"
#include "orders/spread/fqcombisend.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orders {

namespace {

QString Setting(const QString& Key)
{
    QString v;
    ReadOperatorConfigValue(QStringLiteral("FutureSpreading_Param"), Key, QString(), v);
    return v.trimmed();
}

}  // namespace

void TPairPriceSettings::Load()
{
    // Blank texts leave the member's default standing, but the tick counts and the fixed-type
    // switch are overwritten every time. With both buy keys blank, BuyBase stays "卖一价" while
    // BuyTicks becomes 0, as does a tick text that is not a number.
    if (const QString v = Setting(QStringLiteral("sBuyKCPCEntr")); !v.isEmpty())
        BuyBase = v;
    BuyTicks = Setting(QStringLiteral("iBuyKCPCEntr")).toInt();
    if (const QString v = Setting(QStringLiteral("sSaleKCPCEntr")); !v.isEmpty())
        SaleBase = v;
    SaleTicks = Setting(QStringLiteral("iSaleKCPCEntr")).toInt();
    if (const QString v = Setting(QStringLiteral("sSQSMarketPrice")); !v.isEmpty())
        SecondMarketPrice = v;
    const QString fixed = Setting(QStringLiteral("chkInvestType")).toLower();
    FixedInvestType = fixed == QLatin1String("true") || fixed == QLatin1String("1");
    if (const QString v = Setting(QStringLiteral("dirInvestType")); !v.isEmpty())
        InvestType = v;
}

void GetPairDirections(bool FirstBuys, const QString& CloseType, QString& First, QString& Second)
{
    // Letters other than "P" and "J", an empty one too, count as opening. First leg buying gives V
    // and X on "K", Y and W on "P".
    const bool closing = CloseType == QLatin1String("P") || CloseType == QLatin1String("J");
    const QString buy = closing ? QStringLiteral("Y") : QStringLiteral("V");
    const QString sell = closing ? QStringLiteral("W") : QStringLiteral("X");
    First = FirstBuys ? buy : sell;
    Second = FirstBuys ? sell : buy;
}

bool IsPairBuyDirection(const QString& Direction)
{
    return Direction == QLatin1String("V") || Direction == QLatin1String("Y");
}

double PairDefaultPrice(const QString& Direction, const QString& Base, int Ticks, double Tick, const TPairQuote& Quote,
                        bool& Market)
{
    // Buys add the ticks and sells take them off: V on "卖一价" with ask 3500, 2 ticks and tick 5
    // gives 3510. An unknown base falls back to the last price without ticks.
    Market = false;
    double base = 0;
    if (Base == QStringLiteral("最新价"))
        base = Quote.Last;
    else if (Base == QStringLiteral("买一价"))
        base = Quote.Bid1;
    else if (Base == QStringLiteral("卖一价"))
        base = Quote.Ask1;
    else if (Base == QStringLiteral("市价")) {
        Market = true;
        return Quote.Last;
    } else
        return Quote.Last;
    const double step = Ticks * Tick;
    if (Direction == QLatin1String("V"))
        return base + step;
    if (Direction == QLatin1String("Y"))
        return Base == QStringLiteral("最新价") ? base : base + step;
    // An opening sale below its own offset keeps the base, so base 3 with step 10 stays 3 and does
    // not turn negative.
    if (Direction == QLatin1String("X"))
        return base < step ? base : base - step;
    return base - step;
}

QString CheckPairPrice(const TPairPriceCheck& In, bool& Ask, bool* Quiet)
{
    // Quiet is written only on a refusal, so the caller gives it a start value.
    Ask = false;
    const auto refuse = [Quiet](const QString& Text, bool IsQuiet) {
        if (Quiet)
            *Quiet = IsQuiet;
        return Text;
    };
    if (In.MarketMode)
        return QString();
    if (In.Price <= 0)
        return refuse(QStringLiteral("限价委托，委托价格必须大于零"), false);
    if (In.Tick <= 0)
        return refuse(QStringLiteral("当前合约的最小价差为0， 无法下达委托\r\n\r\n提示：可能是最小价差表未设置当前合约相关的"
                                     "记录，委托价格为") +
                          FormatFloatMask(In.Price, u"#,##0.00") + QStringLiteral("。"),
                      true);
    // The price must be a whole number of ticks: 3505 at tick 5 is 701 steps and passes, 3507 is
    // 701.4 and is refused. The tick was tested above, so nothing divides by zero.
    const double steps = In.Price / In.Tick;
    if (!FloatEqual(std::round(steps), steps))
        return refuse(QStringLiteral("委托价格必须是最小价差(%1)的整数倍。").arg(FormatFloatMask(In.Tick, u"#,##0.######")),
                      false);
    // A limit of 0 or less switches that side off, and the 1e-9 lets a price exactly on the limit
    // through despite rounding in the doubles.
    if (In.Market != QLatin1String("3") &&
        ((In.UpLimit > 0 && In.Price > In.UpLimit + 1e-9) || (In.DownLimit > 0 && In.Price < In.DownLimit - 1e-9))) {
        if (In.LimitRule != QLatin1String("1"))
            return refuse(QStringLiteral("委托价格必须在涨跌停范围之内。"), true);
        // The ceiling below can still refuse after this, so the returned text has to be looked at
        // before Ask.
        Ask = true;
    }
    if (In.Price > 1000000000.0)
        return refuse(QStringLiteral("委托价格需要小于等于") + FormatFloatMask(1000000000.0, u"0,000,000,000") +
                          QStringLiteral("。"),
                      true);
    return QString();
}

QString CheckPairAmount(bool Second, int Amount, int MinUnit, const QString& Direction, bool MarketMode,
                        const TFutureEntrust& Leg, bool* Quiet)
{
    const QString leg = Second ? QStringLiteral("第二腿") : QStringLiteral("第一腿");
    if (Quiet)
        *Quiet = true;
    if (Amount <= 0)
        return leg + QStringLiteral("委托数量必须大于零。");
    if (Amount >= 1000000000)
        return leg + QStringLiteral("委托数量不能大于等于") + FormatFloatMask(1000000000.0, u"000,000,000,000") +
               QStringLiteral("。");
    // A unit of 0 skips the test, which also keeps the remainder from dividing by zero.
    if (MinUnit > 0 && Amount % MinUnit != 0)
        return leg + QStringLiteral("委托数量必须为最小买卖单位(") + QString::number(MinUnit) +
               QStringLiteral(")的整数倍。");
    const bool opening = QStringLiteral("V;X;1").split(QLatin1Char(';')).contains(Direction);
    const double most = MarketMode ? (opening ? Leg.MarketBuyMaxAmount : Leg.MarketSellMaxAmount)
                                   : (opening ? Leg.LimitBuyMaxAmount : Leg.LimitSellMaxAmount);
    if (Quiet)
        *Quiet = false;
    if (most > 0 && Amount > most)
        return QString(MarketMode ? QStringLiteral("市价") : QStringLiteral("限价")) +
               (opening ? QStringLiteral("买入") : QStringLiteral("卖出")) + leg + QStringLiteral("委托数量不能超过") +
               QString::number(most, 'g', 15);
    return QString();
}

double PairEmulatedMarketPrice(const QString& Direction, const QString& Base, const TPairQuote& Quote)
{
    if (Base == QStringLiteral("最新价"))
        return Quote.Last;
    return IsPairBuyDirection(Direction) ? Quote.Ask1 : Quote.Bid1;
}

double PairMargin(const TPairLegFigures& First, const TPairLegFigures& Second)
{
    // Amounts of 2, ratio 0.1, multiplier 300 and prices 3500 and 3480 give 210000 + 208800 =
    // 418800.
    double sum = 0;
    for (const TPairLegFigures* l : {&First, &Second})
        sum += l->Amount * l->DepositRatio * l->Multiplier * l->PriceUsed();
    return sum;
}

int PairUsableCopies(const QString& FirstDirection, double UsableMargin, const TPairLegFigures& First,
                     const TPairLegFigures& Second)
{
    if (FirstDirection == QLatin1String("V") || FirstDirection == QLatin1String("X")) {
        // Uses units per copy, not the typed amounts. At 1 unit each, ratio 0.1, multiplier 300
        // and prices 3500 and 3480, a copy costs 209400, so 500000 usable gives 2 copies. A cost
        // of 0 gives 0 copies instead of a division by zero.
        double perCopy = 0;
        for (const TPairLegFigures* l : {&First, &Second})
            perCopy += l->PriceUsed() * l->Multiplier * l->DepositRatio * l->Ratio;
        return perCopy > 0 ? int(std::floor(UsableMargin / perCopy)) : 0;
    }
    // Buying back the first leg closes its short side and sells the second's long side.
    const bool firstBuys = FirstDirection == QLatin1String("Y");
    const double a = firstBuys ? First.ShortClosable : First.LongClosable;
    const double b = firstBuys ? Second.LongClosable : Second.ShortClosable;
    if (First.Ratio <= 0 || Second.Ratio <= 0)
        return 0;
    // The scarcer leg decides: 5 closable at ratio 2 allows 2 copies, 9 at ratio 3 allows 3, so
    // the pair gets 2.
    return std::min(int(std::floor(a / First.Ratio)), int(std::floor(b / Second.Ratio)));
}

}  // namespace orders
