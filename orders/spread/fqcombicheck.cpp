/*
 * Judges basket orders against price limits, ticks, lot sizes and available money. CheckLine looks
 * at a whole line and gathers every problem it finds into one memo, while CheckTypedPrice looks at
 * a single typed price and gives back one message. Both ask GetDirectionDetailFlag whether the
 * price type is a limit or a market one, and share LimitExempt, LineTick and OffTick, so a price
 * is measured the same way on both paths.
 */
#include "orders/spread/fqcombicheck.h"

#include "framework/data/common/gbktext.h"
#include "orders/combi/combibasketsupport.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "futures/services/futurepublic.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/spread/fqcombiprices.h"

#include <cmath>

namespace orders {

using combi::Text;

namespace {

QString Shortest(double V)
{
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 is shown as 0.3.
    return QString::number(V, 'g', 15);
}

// Market "2" securities without daily limits: these types, or a type of class "3".
bool LimitExempt(const QString& Market, const QString& StockType)
{
    if (Market != QLatin1String("2"))
        return false;
    // The size test comes first, as an empty type has no first character to read.
    if (StockType.size() == 1 && QStringView(u"345S89T").contains(StockType.at(0)))
        return true;
    TMemStoreRef<IStockType> types("StockType");
    // A type missing from the cache, or no cache at all, counts as not exempt, so the limits are
    // still checked.
    const RStocktype* t = types.get() ? types->GetStockType(Market, StockType) : nullptr;
    return t && Text(t->Class) == QLatin1String("3");
}

bool OffTick(double Price, double Tick)
{
    // The price is counted in ticks and compared with the nearest whole count. With a tick of
    // 0.05, 10.05 gives 201 and passes, while 10.03 gives 200.6 and is off. A tick of 0 means
    // unknown and passes.
    return Tick > 0 && !FloatEqual(Price / Tick, double(RoundHalfAway(Price / Tick)));
}

}  // namespace

double LineTick(const QString& InterCode, const QString& Market, const QString& StockType, double Price)
{
    if (IsBasketFutureMarket(Market))
        return futures::GetFutureTick(InterCode);
    TMemStoreRef<IPriceInterval> steps("Priceinterval");
    return steps.get() ? steps->GetPriceStep(Market, StockType, Price, 0) : 0;
}

void CheckLine(TCombiStockInfo& L)
{
    const QString& market = L.c_market_no;
    const QString& direction = L.c_entrust_direction;
    const bool future = IsBasketFutureMarket(market);
    // Tells which side spends money. It picks the buying or selling unit below and decides whether
    // the available balance is checked at all.
    const bool usesMoney = future ? direction == QLatin1String("X") : direction == QLatin1String("1");
    QString flag;
    GetDirectionDetailFlag(market, direction, L.c_price_type, flag);
    const bool limitType = flag == QLatin1String("0");
    const double price = L.en_price;
    QString memo;

    // A missing price adds the second text for every price type. The first is for limit types
    // only, with market H and type 1 left out.
    if (!FloatGreater(price, 0)) {
        if (limitType && !(market == QLatin1String("H") && L.c_price_type == QLatin1String("1")))
            memo += QStringLiteral("[委托价格]等于零|");
        memo += QStringLiteral("无法获取行情价格信息,需手工输入|");
    }
    // Direction A has a fixed price by market, so the daily limits and the tick are not looked at
    // for it.
    if (direction == QLatin1String("A")) {
        if (market == QLatin1String("1") && !(price > 99.999 && price < 100.001))
            memo += QStringLiteral("上交所债转股价格必须为100|");
        if (market == QLatin1String("2") && !(price < 0.001))
            memo += QStringLiteral("深交所债转股价格必须为0|");
    } else {
        // The daily limits count here only while parameter 20211 reads 2. Its default of 1 leaves
        // them out.
        if (!LimitExempt(market, L.StockType) && limitType &&
            GetSysParameterText(20211, QStringLiteral("1")) == QLatin1String("2")) {
            // A limit applies only when it is above 0 and its ratio is not 0, so a line without
            // limit data is not held back.
            if (L.UpPrice > 0 && FloatGreater(price, L.UpPrice) && L.UpLimitedRatio != 0)
                memo += QStringLiteral("[委托价格]超过涨停价格[") + Shortest(L.UpPrice) + QStringLiteral("]|");
            if (L.DownPrice > 0 && FloatLess(price, L.DownPrice) && L.DownLimitedRatio != 0)
                memo += QStringLiteral("[委托价格]低于跌停价格[") + Shortest(L.DownPrice) + QStringLiteral("]|");
        }
        const double tick = LineTick(L.vc_inter_code, market, L.StockType, price);
        if (limitType && OffTick(price, tick))
            memo += QStringLiteral("[委托价格]不是最小价差[%1]的整数倍|").arg(FormatFloatMask(tick, u"#,##0.000"));
    }
    // A unit of 0 (a cache row without units) passes.
    const int unit = usesMoney ? L.BuyUnit : L.SaleUnit;
    // The fraction of the amount is cut off before the division: 250 with a unit of 100 leaves 50
    // and is reported. An amount of 0 divides evenly and is caught by the next check.
    if (unit >= 1 && std::int64_t(std::trunc(L.EntrustAmount)) % unit != 0)
        memo += QStringLiteral("[委托数量]不是最小数量[%1]的整数倍").arg(unit);
    if (!FloatGreater(L.EntrustAmount, 0))
        memo += QStringLiteral("[委托数量]为零|");
    if (usesMoney) {
        if (future) {
            // Futures need the margin, not the full value: 2 lots at 4000 with a multiple of 300
            // and a ratio of 0.12 need 288,000.
            if (FloatGreater(L.EntrustAmount * price * L.Multiple * L.DepositRatio, L.EnableBalance))
                memo += QStringLiteral("可用保证金不足|");
        } else if (FloatGreater(L.EntrustAmount * price, L.EnableBalance)) {
            memo += QStringLiteral("可用金额不足|");
        }
    }
    if (future) {
        if (L.ReportSeat.isEmpty())
            memo += QStringLiteral("账户的【席位】设置不正确|");
        if (L.StockholderId.isEmpty())
            memo += QStringLiteral("账户的【股东】设置不正确|");
    }
    if (memo.endsWith(QLatin1Char('|')))
        memo.chop(1);
    L.Memo = memo;
    L.DetailFlag = flag;
    // With a key still empty the flag says nothing, so IsMarketPrice keeps its former value.
    if (!market.isEmpty() && !direction.isEmpty() && !L.c_price_type.isEmpty())
        L.IsMarketPrice = flag == QLatin1String("1");
}

QString CheckTypedPrice(const TTypedPriceRow& R, const QString& Text, double& Price)
{
    bool ok = false;
    // Price is written even when the text is refused, and is 0 for text that is no number. Callers
    // should go by the returned message.
    Price = Text.trimmed().toDouble(&ok);
    if (!ok)
        return QStringLiteral("请输入正确的委托价格！");
    if (R.Direction == QLatin1String("U") || R.Direction == QLatin1String("T"))
        return QStringLiteral("债券质押类业务不能修改委托价格");
    const QString code = R.PriceType.left(1);
    QString flag;
    GetDirectionDetailFlag(R.Market, R.Direction, code, flag);
    if (flag == QLatin1String("1"))
        return QStringLiteral("市价委托不能修改委托价格");
    // From here a later failure replaces an earlier one.
    QString message;
    if (!FloatGreater(Price, 0) && !(R.Market == QLatin1String("H") && code == QLatin1String("1")))
        message = QStringLiteral("委托价格必须大于零");
    if (R.Direction == QLatin1String("A")) {
        if (R.Market == QLatin1String("1") && !(Price > 99.999 && Price < 100.001))
            message = QStringLiteral("上交所债转股价格必须为100");
        if (R.Market == QLatin1String("2") && !(Price < 0.001))
            message = QStringLiteral("深交所债转股价格必须为0");
        return message;
    }
    // Unlike CheckLine, a typed price is held to the daily limits whatever parameter 20211 says.
    if (!LimitExempt(R.Market, R.StockType)) {
        if (R.UpPrice > 0 && FloatGreater(Price, R.UpPrice) && R.UpLimitedRatio != 0)
            message = QStringLiteral("委托价格不得超过涨停价格[") + Shortest(R.UpPrice) + QStringLiteral("]");
        if (R.DownPrice > 0 && FloatLess(Price, R.DownPrice) && R.DownLimitedRatio != 0)
            message = QStringLiteral("委托价格不得低于跌停价格[") + Shortest(R.DownPrice) + QStringLiteral("]");
    }
    const double tick = LineTick(R.InterCode, R.Market, R.StockType, Price);
    // The tick has the last word: 10.03 over a limit of 9.90 with a tick of 0.05 reports the tick,
    // not the limit.
    if (OffTick(Price, tick))
        message = QStringLiteral("委托价格必须是%1的整数倍").arg(FormatFloatMask(tick, u"#,##0.000"));
    return message;
}

}  // namespace orders
