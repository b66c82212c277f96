/*
 * Turns holdings rows into closing or locking futures orders and reports those that cannot be
 * traded. BuildHoldingEntrust runs one row through a chain of checks, each of which stops the
 * build with a reason, and fills an order and its display info together. SplitHoldingOrder cuts a
 * large order into parts, NetLockOrders offsets locking orders on the same position, and
 * CheckLockMargin compares the margin they need with each unit's usable balance. Orders and infos
 * travel in parallel vectors, so an index must mean the same order in both.
 */
#include "futures/holdings/holdingorders.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/errordlg.h"
#include "futures/services/futurepublic.h"
#include "orders/services/enable/enablepublic.h"
#include "orders/services/entrust/entrustsupport.h"
#include "framework/data/common/refnames.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace futures {

namespace {

// Up to 15 significant digits without trailing zeros, which hides binary rounding: 0.1 + 0.2 shows
// as 0.3.
QString Shortest(double v)
{
    return QString::number(v, 'g', 15);
}

QString DictionaryText(int No, const QString& Key)
{
    // No name (no cache): the code shows as it is.
    const QString name = DictionaryName(No, Key);
    return name.isEmpty() ? Key : name;
}

// Within 1e-5 above 10, else 1e-9: the tolerance of the money and tick compares.
double Tolerance(double v)
{
    // Larger values carry larger rounding errors, hence the wider limit; exactly 10 still gets the
    // narrow one.
    return std::fabs(v) > 10 ? 1e-5 : 1e-9;
}

// Closing a long (W) and opening a short (X) both sell; V and Y buy.
bool IsSellDirection(const QString& d)
{
    return d == u"W" || d == u"X";
}

}  // namespace

bool IsMarketPriceKind(const QString& Kind)
{
    return Kind == u"市价" || Kind == u"任意价";
}

// The order's own kind applies first, with no offset for a market kind or an empty one. On market
// 3 a base kind, if given, then replaces both kind and offset, so this step has to come last.
void ResolvePriceKind(const QString& EntrKind, int EntrOffset, const QString& BaseKind, int BaseOffset,
                      const QString& Market, QString& Kind, int& Offset)
{
    Kind = EntrKind;
    Offset = EntrKind.isEmpty() ? 0 : EntrOffset;
    if (IsMarketPriceKind(Kind))
        Offset = 0;
    if (Market == u"3" && !BaseKind.isEmpty()) {
        Kind = BaseKind;
        Offset = BaseOffset;
    }
}

// A market kind has no base price and gives 0. A kind that is neither of the two quote sides, the
// empty one included, falls back to the last price.
double HoldingBasePrice(const QString& Kind, const orders::TFutureEntrust& Order)
{
    if (IsMarketPriceKind(Kind))
        return 0;
    if (Kind == u"买一价")
        return Order.BuyPrice1;
    if (Kind == u"卖一价")
        return Order.SalePrice1;
    return Order.LastPrice;
}

// The offset counts ticks towards a quicker fill: up for a buy, down for a sell. With base 3500,
// tick 0.2 and offset 2, a buy gets 3500.4 and a sell 3499.6.
double HoldingOrderPrice(const QString& Kind, int Offset, const QString& Direction, const orders::TFutureEntrust& Order,
                         double Tick)
{
    const double base = HoldingBasePrice(Kind, Order);
    // A base of 0 is either a market order, which keeps 0, or a missing quote, which takes
    // PrePrice without the offset.
    if (base == 0)
        return IsMarketPriceKind(Kind) ? 0 : Order.PrePrice;
    const double price = base + Tick * Offset * (IsSellDirection(Direction) ? -1 : 1);
    // Ticks may not push the price below 0: a sell at base 0.4, tick 0.2 and offset 3 would give
    // -0.2 and goes back to 0.4.
    return price < 0 ? base : price;
}

// Returns an empty text when the price lies on the tick, else the refusal. Tick must not be 0, as
// it is the divisor; PriceHoldingOrder refuses such a contract before it calls this.
QString CheckPriceTick(double Price, double Tick)
{
    const double q = Price / Tick;
    // Halves away from zero, as the nearest lot of ticks.
    const double nearest = std::round(q);
    // The gap is measured in ticks, not in money. With tick 0.2, 3500.4 gives 17502 and passes,
    // while 3500.3 gives 17501.5, half a tick off, and is refused.
    if (std::fabs(q - nearest) <= Tolerance(q))
        return {};
    return QStringLiteral("委托价格[%1]必须是最小价差(%2)的整数倍。")
        .arg(Shortest(Price), FormatFloatMask(Tick, u"#,##0.000"));
}

// Writes channel, broker, holder and seat to the order only when the four are present; otherwise
// Order stays untouched and Reason names the first one missing, in the order holder, seat,
// channel, broker.
bool CheckHolderSeatChannel(orders::TFutureEntrust& Order, int FundId, const QString& Market, QString& Reason,
                            const QString& InvestType)
{
    orders::TFundChannelAndHolder r;
    orders::GetFundChannelAndHolder(FundId, Market, InvestType, r);
    // Without the account's broker-channel entry nothing counts as resolved.
    if (r.ChannelNo.isEmpty() && r.BrokerNo.isEmpty())
        r = {};
    if (r.StockholderId.isEmpty())
        Reason = QStringLiteral("当前账户未设置缺省股东");
    else if (r.Seat.isEmpty())
        Reason = QStringLiteral("当前持仓股东[") + r.StockholderId + QStringLiteral("]需要维护指定席位");
    else if (r.ChannelNo.isEmpty())
        Reason = QStringLiteral("当前账户未设置券商通道");
    else if (r.BrokerNo.isEmpty())
        Reason = QStringLiteral("当前券商通道[") + r.ChannelNo + QStringLiteral("]未设置券商");
    else {
        Order.ChannelNo = r.ChannelNo;
        Order.BrokerNo = r.BrokerNo;
        Order.StockholderId = r.StockholderId;
        Order.ReportSeat = r.Seat;
        return true;
    }
    return false;
}

namespace {

// The holding row's fields an order is built from.
struct THoldingRow {
    int FundId = 0, CombiId = 0, AssetId = 0;
    QString Holder, Seat, InterCode, ReportCode, InvestType, Market, Side, StockName;
    bool Long = false;
    // Amount is the available lots for a close and the whole position for a lock, until
    // QueryLiteAmount replaces it on the light desk.
    double Multiple = 0, Ratio = 0, Amount = 0;
};

// Reads the row under the cursor, which the caller must have placed. Texts are trimmed because
// they are later compared with exact codes such as "1" and "3".
THoldingRow ReadHoldingRow(TKwDataSet& Rows, bool Close)
{
    const auto text = [&](const char* f) { return Rows.FieldByName(QLatin1String(f)).AsString().trimmed(); };
    const auto number = [&](const char* f) { return Rows.FieldByName(QLatin1String(f)).AsFloat(); };
    THoldingRow r;
    r.FundId = int(number("l_fund_id"));
    r.CombiId = int(number("l_combi_id"));
    r.AssetId = int(number("l_asset_id"));
    r.Holder = text("vc_stockholder_id");
    r.Seat = text("vc_bind_seat");
    r.InterCode = text("vc_inter_code");
    r.ReportCode = text("vc_report_code");
    r.InvestType = text("c_invest_type");
    r.Market = text("c_market_no");
    r.Side = text("c_position_flag");
    r.StockName = text("vc_stock_name");
    // A side other than "1" counts as short when the direction is chosen.
    r.Long = r.Side == u"1";
    r.Multiple = number("l_multiple");
    r.Ratio = number("en_ratio");
    r.Amount = Close ? number("l_available_amount") : number("l_current_amount");
    return r;
}

// The light desk asks the back office for the side's amount instead of the row's.
bool QueryLiteAmount(orders::TFutureEntrust& Work, THoldingRow& Row, bool Close, const THoldingBuildSettings& S,
                     QString& Reason)
{
    // The key of the position goes into Work first, since Work is what QueryAmounts is handed to
    // ask with.
    Work.InterCode = Row.InterCode;
    Work.CombiId = Row.CombiId;
    Work.StockholderId = Row.Holder;
    Work.ReportSeat = Row.Seat;
    Work.InvestType = Row.InvestType;
    if (!S.QueryAmounts || !S.QueryAmounts(Work, Reason))
        return false;
    // A close takes the side's closable amount, a lock its whole holding. An unknown side gives 0,
    // which HoldingOrderAmount later refuses.
    const double a = Row.Side == u"1"   ? (Close ? Work.LongAmount : Work.LongHolding)
                     : Row.Side == u"2" ? (Close ? Work.ShortAmount : Work.ShortHolding)
                                        : 0;
    Row.Amount = std::trunc(a);
    return true;
}

// The refusal text doubles as the result: empty means the account may trade this invest type.
bool CheckInvestTypeRights(const THoldingRow& Row, int AccountMode, QString& Reason)
{
    Reason = FutureInvestTypeRefusal(Row.FundId, Row.AssetId, Row.InvestType, AccountMode, TInvestTypeNaming::UnitUnnamed);
    return Reason.isEmpty();
}

// Replaces the contract codes in Work, which still holds the previous row's. On failure
// ContractStatus decides between a terminated contract and a general load error.
bool LoadHoldingContract(orders::TFutureEntrust& Work, const THoldingRow& Row, QString& Reason)
{
    Work.InterCode = Row.InterCode;
    Work.ReportCode = Row.ReportCode;
    Work.MarketNo = Row.Market;
    // A status left from the previous row must not name this one's failure.
    Work.ContractStatus.clear();
    if (LoadFuturesInfo(Work, false))
        return true;
    Reason = Work.ContractStatus == u"3" ? QStringLiteral("合约已经终止，不能进行交易")
                                         : QStringLiteral("获取期货合约相关信息失败。");
    return false;
}

// The amount in whole lots of the side the order trades, within the contract's limits.
bool HoldingOrderAmount(const orders::TFutureEntrust& Work, const QString& Direction, bool Close,
                        const THoldingBuildSettings& S, double& Amount, QString& Reason)
{
    // Amount comes in as the row's figure and goes out as the lots to order; a negative position
    // counts by its size.
    Amount = std::fabs(Amount);
    if (S.Lite && Close && S.Ratio) {
        const double part = Amount * S.Percent / 100.0;
        // The 1e-9 keeps rounding noise from moving the result by a whole lot. For 7 lots at 50
        // percent the part is 3.5: mode 2 rounds up to 4, the other modes cut to 3.
        Amount = S.AmountMode == u"2" ? std::ceil(part - 1e-9) : std::trunc(part + 1e-9);
    }
    const bool buys = Direction == u"V" || Direction == u"Y";
    // At least 1, so a contract without a unit does not divide by 0 below.
    const int unit = std::max(1, buys ? Work.BuyUnit : Work.SellUnit);
    // Rounds down to whole units: 7 lots with a unit of 5 become 5, and 3 lots become 0 and are
    // refused next.
    Amount = std::floor(Amount / unit + 1e-9) * unit;
    if (Amount < 1e-9) {
        Reason = Close ? QStringLiteral("可清仓数量为零，不能平仓。请选择数量不为零的记录进行平仓。")
                       : QStringLiteral("当前持仓为零，不用开仓。");
        return false;
    }
    // The light desk refuses a maximum of 0 as bad base data and does not compare the amount with
    // it. Elsewhere a sell maximum of 0 means no limit, and action kind 1 is exempt from the
    // comparison.
    if (S.Lite) {
        if (Close && Work.LimitSellMaxAmount == 0) {
            Reason = QStringLiteral("基础数据错误，最大卖数量为[0]。");
            return false;
        }
        if (!Close && Work.LimitBuyMaxAmount == 0) {
            Reason = QStringLiteral("基础数据错误，最大买数量为[0]。");
            return false;
        }
    } else if (Work.LimitSellMaxAmount > 0 && Amount > Work.LimitSellMaxAmount && S.ActionKind != u"1") {
        Reason = QStringLiteral("限价卖出委托数量不能超过") + Shortest(Work.LimitSellMaxAmount);
        return false;
    }
    return true;
}

// Price is 0 for a market kind; Type is "1" for market and "2" for limit orders.
struct THoldingPrice {
    QString Kind, Type, TypeName;
    bool MarketKind = false;
    double Tick = 0, Price = 0;
};

// The order's price from the quote and the desk's price kind, on the contract's tick.
bool PriceHoldingOrder(orders::TFutureEntrust& Work, const QString& Direction, const THoldingRow& Row,
                       const THoldingBuildSettings& S, THoldingPrice& P, QString& Reason)
{
    // The quote must be in Work before a price is worked out, because HoldingOrderPrice reads
    // last, bid, ask and previous price from there.
    if (!S.LoadQuote || !S.LoadQuote(Work)) {
        Reason = QStringLiteral("从行情服务器获取价格失败。");
        return false;
    }
    int offset = 0;
    // Without this callback the kind stays empty and the offset 0, which prices the order at the
    // last price as a limit order.
    if (S.PriceKind)
        S.PriceKind(Direction, Row.Market, P.Kind, offset);
    P.MarketKind = IsMarketPriceKind(P.Kind);
    P.Type = P.MarketKind ? QStringLiteral("1") : QStringLiteral("2");
    try {
        TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
        if (const REntrustPriceType* t = details->GetPriceType(Row.Market, Direction, P.Type))
            P.TypeName = GbkDecode(t->Name);
    } catch (const KwError&) {
        // No cache: the price type shows no name.
    }
    // The contract's tick: its price-interval row holds at every price.
    P.Tick = GetFutureTick(Row.InterCode);
    P.Price = HoldingOrderPrice(P.Kind, offset, Direction, Work, P.Tick);
    // A limit price of 0 means that neither the quote nor PrePrice had a value, or that the offset
    // came out at exactly 0.
    if (P.Price == 0 && !P.MarketKind) {
        Reason = QStringLiteral("限价委托委托价格不能为零。");
        return false;
    }
    Work.PriceTick = P.Tick;
    // Has to stand before CheckPriceTick, which divides by the tick.
    if (P.Tick < 1e-9) {
        Reason = QStringLiteral(
                     "当前合约的最小价差为0， 无法下达委托\r\n\r\n提示：可能是最小价差表未设置当前合约相关的记录，"
                     "委托价格为") +
                 FormatFloatMask(P.Price, u"#,##0.00") + QStringLiteral("。");
        return false;
    }
    // A market order at price 0 has no price to place on the tick.
    if (!P.MarketKind || P.Price != 0) {
        const QString t = CheckPriceTick(P.Price, P.Tick);
        if (!t.isEmpty()) {
            Reason = t;
            return false;
        }
    }
    return true;
}

// The security's report code and name, and the portfolio's unit, as the cache knows them.
void ResolveSecurityAndUnit(THoldingRow& Row)
{
    // What the cache does not supply stays as ReadHoldingRow read it. The stock is looked up
    // first, so its names are kept even if the lookup of the portfolio throws.
    try {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        if (const RStockinfo* s = stocks->GetStock(Row.InterCode)) {
            Row.ReportCode = GbkDecode(s->ReportCode);
            Row.StockName = GbkDecode(s->Name);
        }
        TMemStoreRef<ICombi> combis("Combi");
        if (const RCombi* c = combis->GetCombi(Row.CombiId))
            Row.AssetId = c->AssetId;
    } catch (const KwError&) {
        // A portfolio the cache does not know leaves the unit 0.
    }
}

// What the order's value and margin come to.
struct THoldingValue {
    double ValuePrice = 0, Value = 0, Ratio = 0, Margin = 0;
};

// Starts from an empty order, so nothing of an earlier row stays behind. Amount is a whole number
// of lots by now, and the cast to int loses nothing.
void FillHoldingOrder(orders::TFUTURE_ENTRUST& Order, const THoldingRow& Row, const QString& Direction, bool Close,
                      const THoldingPrice& P, double Amount, const THoldingValue& V, const THoldingBuildSettings& S)
{
    Order = orders::TFUTURE_ENTRUST{};
    Order.l_fund_id = Row.FundId;
    Order.l_asset_id = Row.AssetId;
    Order.l_basecombi_id = Row.CombiId;
    Order.c_invest_type = Row.InvestType;
    Order.c_market_no = Row.Market;
    Order.vc_stockholder_id = Row.Holder;
    Order.vc_report_seat = Row.Seat;
    Order.vc_report_code = Row.ReportCode;
    Order.l_operator_no = S.OperatorNo.toInt();
    Order.vc_inter_code = Row.InterCode;
    Order.c_entrust_direction = Direction;
    Order.c_price_type = P.Type;
    Order.en_entrust_price = P.Price;
    Order.l_entrust_amount = int(Amount);
    Order.l_daily_instruction_no = 0;
    Order.l_index_daily_modify = 0;
    // A launch flag from the settings wins; without one it is derived from the invest type.
    if (S.LaunchFlag.isEmpty())
        MapFutureTypeCode(Row.InvestType, Order.c_launch_flag);
    else
        Order.c_launch_flag = S.LaunchFlag;
    Order.vc_mac = S.Mac;
    Order.l_hint_warning = 0;
    Order.judgerisk = 1;
    // Only a close on market 3 gets close type 1; a lock gets 0 on every market, as it opens a
    // position.
    Order.c_close_type = Close && Row.Market == u"3" ? QStringLiteral("1") : QStringLiteral("0");
    Order.en_future_balance = V.Value;
    Order.en_future_deposit = V.Margin;
}

void FillHoldingInfo(TManEntrustInfo& Info, const THoldingRow& Row, const QString& Direction, bool Close,
                     const THoldingPrice& P, double Amount, const THoldingValue& V, const QString& CloseType)
{
    Info = TManEntrustInfo{};
    Info.Direction = Direction;
    Info.ReportCode = Row.ReportCode;
    Info.StockName = Row.StockName;
    // Falls back to the price kind for a market order whose type has no name in the cache; a limit
    // order then shows none.
    Info.PriceTypeText = P.TypeName.isEmpty() ? (P.MarketKind ? P.Kind : QString()) : P.TypeName;
    Info.Amount = int(Amount);
    Info.Price = P.Price;
    Info.ContractValue = V.Value;
    Info.Margin = V.Margin;
    Info.FundId = Row.FundId;
    Info.AssetId = Row.AssetId;
    Info.Market = Row.Market;
    Info.Tick = P.Tick;
    Info.ValuePrice = V.ValuePrice;
    Info.DepositRatio = V.Ratio;
    Info.Multiplier = int(Row.Multiple);
    Info.CloseType = CloseType;
    // A lock also carries the side's name and the position's key for the later netting and its
    // messages; for a close these fields keep their defaults.
    if (!Close) {
        Info.LongShortName = DictionaryText(40350, Row.Side);
        Info.InterCode = Row.InterCode;
        Info.Holder = Row.Holder;
        Info.Seat = Row.Seat;
        Info.CombiId = Row.CombiId;
        Info.InvestType = Row.InvestType;
    }
}

}  // namespace

// Builds from the row under the cursor. On false Order and Info are as they were, because they are
// filled last, but Work may already hold this row's data. The steps depend on each other: the
// contract must be loaded before amount and price are worked out, and the direction picks the lot
// unit and the sign of the price offset.
bool BuildHoldingEntrust(orders::TFutureEntrust& Work, orders::TFUTURE_ENTRUST& Order, TManEntrustInfo& Info, int Kind,
                         QString& Reason, TKwDataSet& Rows, const THoldingBuildSettings& S)
{
    Reason.clear();
    const bool close = Kind == kHoldingClose;
    THoldingRow row = ReadHoldingRow(Rows, close);
    if (S.Lite && !QueryLiteAmount(Work, row, close, S, Reason))
        return false;
    if (!CheckInvestTypeRights(row, S.AccountMode, Reason) || !LoadHoldingContract(Work, row, Reason))
        return false;
    // A close trades against the row, W for a long and Y for a short. A lock opens the opposite
    // side, X (short) against a long and V (long) against a short.
    const QString direction = close ? (row.Long ? QStringLiteral("W") : QStringLiteral("Y"))
                                    : (row.Long ? QStringLiteral("X") : QStringLiteral("V"));
    Work.EntrustDirection = direction;
    if (!CheckHolderSeatChannel(Work, row.FundId, row.Market, Reason, row.InvestType))
        return false;
    double amount = row.Amount;
    if (!HoldingOrderAmount(Work, direction, close, S, amount, Reason))
        return false;
    THoldingPrice price;
    if (!PriceHoldingOrder(Work, direction, row, S, price, Reason))
        return false;
    THoldingValue value;
    // A market order has price 0, so it is valued at the last price; otherwise its value and
    // margin would be 0.
    value.ValuePrice = price.MarketKind ? Work.LastPrice : price.Price;
    value.Value = amount * value.ValuePrice * row.Multiple;
    // A row without a ratio is taken at 20 percent: 2 lots at 3500 with a multiple of 300 are
    // worth 2,100,000 and need a margin of 420,000.
    value.Ratio = row.Ratio == 0 ? 0.2 : row.Ratio;
    value.Margin = value.Value * value.Ratio;
    // Comes after the checks, so the rights check used the row's own unit, while the order gets
    // the one from the cache.
    ResolveSecurityAndUnit(row);
    FillHoldingOrder(Order, row, direction, close, price, amount, value, S);
    FillHoldingInfo(Info, row, direction, close, price, amount, value, Order.c_close_type);
    return true;
}

void CopyFutureEntrust(orders::TFUTURE_ENTRUST& Target, const orders::TFUTURE_ENTRUST& Source)
{
    Target = Source;
}

void CopyLockInfo(TSuoCangInfo& Target, const TSuoCangInfo& Source)
{
    Target = Source;
}

// Appends to Orders and Infos in step and does not clear them, so the parts of several orders can
// be gathered in one pair of vectors. An order that needs no split is passed on with its value and
// margin unchanged.
void SplitHoldingOrder(const orders::TFUTURE_ENTRUST& Order, const TManEntrustInfo& Info, double Max, double Ratio,
                       int Multiplier, std::vector<orders::TFUTURE_ENTRUST>& Orders, std::vector<TManEntrustInfo>& Infos)
{
    const double a = Order.l_entrust_amount;
    // No maximum above 0 means no split (a division by zero otherwise).
    if (!(Max > 0) || a <= Max) {
        Orders.push_back(Order);
        Infos.push_back(Info);
        return;
    }
    const int whole = int(std::floor(Max));
    // For 250 lots and a maximum of 100: n is 2 and rest is 50, giving orders of 100, 100 and 50.
    // An exact multiple leaves rest 0 and no extra order.
    const int n = int(std::floor(a / Max));
    const int rest = int(a) - n * whole;
    const auto part = [&](int lots) {
        orders::TFUTURE_ENTRUST o;
        CopyFutureEntrust(o, Order);
        TManEntrustInfo i;
        CopyLockInfo(i, Info);
        o.l_entrust_amount = lots;
        i.Amount = lots;
        // Value and margin are worked out again for the part's lots and written to both info and
        // order, so the parts add up to the whole.
        i.ContractValue = lots * Info.ValuePrice * Multiplier;
        i.Margin = i.ContractValue * Ratio;
        o.en_future_balance = i.ContractValue;
        o.en_future_deposit = i.Margin;
        Orders.push_back(o);
        Infos.push_back(i);
    };
    for (int k = 0; k < n; ++k)
        part(whole);
    if (rest > 0)
        part(rest);
}

// Takes its data from the row under the cursor, so it must be called before the cursor moves on
// from the refused row.
void AddRefusedRow(std::vector<TRefusedRow>& List, const QString& Reason, TKwDataSet& Rows, int AccountMode)
{
    const auto text = [&](const char* f) { return Rows.FieldByName(QLatin1String(f)).AsString().trimmed(); };
    TRefusedRow r;
    r.ReportCode = text("vc_report_code");
    r.StockName = text("vc_stock_name");
    r.FundId = int(Rows.FieldByName(QStringLiteral("l_fund_id")).AsFloat());
    r.AssetId = int(Rows.FieldByName(QStringLiteral("l_asset_id")).AsFloat());
    r.Market = text("c_market_no");
    r.FundName = FundName(r.FundId);
    // The unit's name is looked up in modes 2 and 3 only; RefusedRowsLines shows an empty cell in
    // another mode that has the unit column.
    if (AccountMode == 2 || AccountMode == 3)
        r.AssetName = AssetName(r.AssetId);
    r.MarketName = MarketName(r.Market, TNameFallback::Code);
    r.LongShortName = DictionaryText(40350, text("c_position_flag"));
    r.Reason = Reason;
    List.push_back(r);
}

namespace {

// A kind other than the lock reads as a close.
QString OperationWord(int Kind)
{
    return Kind == kHoldingLock ? QStringLiteral("锁仓") : QStringLiteral("平仓");
}

}  // namespace

// Count is the number of rows selected, Refused how many of them failed; when the two are equal a
// sentence is added that nothing is left to trade.
QString RefusedRowsSubtitle(int Count, int Refused, int Kind)
{
    const QString op = OperationWord(Kind);
    QString head = QStringLiteral("合约共选中[%1]条。不能进行%2操作合约共[%3]条。").arg(Count).arg(op).arg(Refused);
    if (Count == Refused)
        head += QStringLiteral("没有可以") + op + QStringLiteral("的持仓。");
    return head;
}

// Columns are separated by ^ and must match the cells of RefusedRowsLines in number and order: six
// for account mode 1, seven with the unit column otherwise.
QString RefusedRowsColumns(int AccountMode, int Kind)
{
    const QString op = OperationWord(Kind);
    return AccountMode == 1
               ? QStringLiteral("合约代码|65|1^合约名称|65|1^账户|80|1^市场|60|2^多空标志|60|1^不能") + op +
                     QStringLiteral("原因|120|2")
               : QStringLiteral("合约代码|65|1^合约名称|65|1^账户|80|1^单元|65|1^市场|60|2^多空标志|60|1^不能") + op +
                     QStringLiteral("原因|120|2");
}

// One line per refused row with cells joined by |, in the order of RefusedRowsColumns.
QStringList RefusedRowsLines(const std::vector<TRefusedRow>& List, int AccountMode)
{
    QStringList rows;
    for (const TRefusedRow& r : List) {
        QStringList cells{r.ReportCode, r.StockName, r.FundName};
        if (AccountMode != 1)
            cells << r.AssetName;
        cells << r.MarketName << r.LongShortName << r.Reason;
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

bool ShowRefusedRows(const std::vector<TRefusedRow>& List, int Count, int Kind, int AccountMode)
{
    const QString caption = QStringLiteral("不能") + OperationWord(Kind) + QStringLiteral("合约提示");
    return ShowErrorDlg(RefusedRowsSubtitle(Count, int(List.size()), Kind), RefusedRowsColumns(AccountMode, Kind),
                        RefusedRowsLines(List, AccountMode), 1, caption, 515, caption, false, true, QString(), 0);
}

// Direction and price are left out on purpose of matching: a buy and a sell on the same unit,
// contract, holder, seat, portfolio and invest type get the same key and can offset each other.
QString LockNettingKey(const orders::TFUTURE_ENTRUST& Order)
{
    return QStringList{
        QString::number(Order.l_asset_id),     Order.vc_inter_code, Order.vc_stockholder_id, Order.vc_report_seat,
        QString::number(Order.l_basecombi_id), Order.c_invest_type}
        .join(QLatin1Char('|'));
}

// Returns the index of the first order with the key, or -1.
int FindLockInfo(const QString& Key, const std::vector<orders::TFUTURE_ENTRUST>& Kept)
{
    for (size_t i = 0; i < Kept.size(); ++i)
        if (LockNettingKey(Kept[i]) == Key)
            return int(i);
    return -1;
}

// Offsets locking orders with the same key, so that only the difference between the long and the
// short position is locked. Directions are not compared: two orders with one key are taken to be
// opposite, so the caller must not pass two of the same side. Orders and Infos must be equally
// long; both are replaced by the netted result, while Refused is added to.
void NetLockOrders(std::vector<orders::TFUTURE_ENTRUST>& Orders, std::vector<TSuoCangInfo>& Infos,
                   std::vector<TRefusedRow>& Refused, int AccountMode)
{
    std::vector<orders::TFUTURE_ENTRUST> kept;
    std::vector<TSuoCangInfo> keptInfo;
    const auto refuse = [&](const TSuoCangInfo& i, const char* side) {
        TRefusedRow r;
        r.ReportCode = i.ReportCode;
        r.StockName = i.StockName;
        r.FundId = i.FundId;
        r.AssetId = i.AssetId;
        r.Market = i.Market;
        try {
            r.FundName = FundName(i.FundId);
            if (AccountMode == 2 || AccountMode == 3)
                r.AssetName = AssetName(i.AssetId);
        } catch (const KwError&) {
            // No cache: the row shows no names.
        }
        r.MarketName = MarketName(i.Market, TNameFallback::Code);
        r.LongShortName = QString::fromUtf8(side);
        r.Reason = QStringLiteral("不必锁仓，有合约多空头持仓数量一样。");
        Refused.push_back(r);
    };
    for (size_t n = 0; n < Orders.size(); ++n) {
        const orders::TFUTURE_ENTRUST& o = Orders[n];
        const int at = FindLockInfo(LockNettingKey(o), kept);
        if (at < 0) {
            kept.push_back(o);
            keptInfo.push_back(Infos[n]);
            continue;
        }
        orders::TFUTURE_ENTRUST& e = kept[size_t(at)];
        TSuoCangInfo& info = keptInfo[size_t(at)];
        // Equal lots cancel out: both sides are listed as needing no lock and the kept entry goes.
        // info refers into keptInfo, so it has to be read before the erase.
        if (e.l_entrust_amount == o.l_entrust_amount) {
            refuse(info, "多头");
            refuse(Infos[n], "空头");
            kept.erase(kept.begin() + at);
            keptInfo.erase(keptInfo.begin() + at);
            continue;
        }
        const TSuoCangInfo& ni = Infos[n];
        if (e.l_entrust_amount < o.l_entrust_amount) {
            // The larger order wins with the difference: kept X 5 against new V 8 becomes V 3,
            // while X 8 against V 5 stays X with 3. The amount is taken first, because the copy
            // overwrites the kept order's lots.
            const int amount = o.l_entrust_amount - e.l_entrust_amount;
            CopyFutureEntrust(e, o);
            e.l_entrust_amount = amount;
            info.Direction = ni.Direction;
            info.PriceTypeText = ni.PriceTypeText;
            info.ValuePrice = ni.ValuePrice;
            info.Multiplier = ni.Multiplier;
            info.DepositRatio = ni.DepositRatio;
            info.LongShortName = ni.LongShortName;
            info.Tick = ni.Tick;
        } else {
            e.l_entrust_amount -= o.l_entrust_amount;
        }
        // Lots have changed in both branches, so value and margin are worked out again and the
        // info is brought in line with the order that remains.
        info.Amount = e.l_entrust_amount;
        info.ContractValue = info.Amount * info.ValuePrice * info.Multiplier;
        info.Margin = info.ContractValue * info.DepositRatio;
        e.en_future_balance = info.ContractValue;
        e.en_future_deposit = info.Margin;
        info.Direction = e.c_entrust_direction;
        info.ReportCode = e.vc_report_code;
        info.Price = e.en_entrust_price;
        info.Market = e.c_market_no;
        info.FundId = e.l_fund_id;
        info.AssetId = e.l_asset_id;
        info.Seat = e.vc_report_seat;
        info.Holder = e.vc_stockholder_id;
        info.InvestType = e.c_invest_type;
        info.CombiId = e.l_basecombi_id;
    }
    // By key, compared byte by byte.
    std::vector<size_t> order(kept.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        // The key is text, so unit 10 comes before unit 9.
        return LockNettingKey(kept[a]).toUtf8() < LockNettingKey(kept[b]).toUtf8();
    });
    Orders.clear();
    Infos.clear();
    for (size_t i : order) {
        Orders.push_back(kept[i]);
        Infos.push_back(keptInfo[i]);
    }
}

// Adds up the margin per unit before asking for a balance, because orders of one unit draw on the
// same money; each unit is queried once. Groups come in the order their units first appear.
std::vector<TMarginGroup> GroupLockMargins(const std::vector<TSuoCangInfo>& Infos, const TBalanceQuery& Query)
{
    std::vector<TMarginGroup> groups;
    for (const TSuoCangInfo& i : Infos) {
        auto g = std::find_if(groups.begin(), groups.end(), [&](const TMarginGroup& x) { return x.AssetId == i.AssetId; });
        if (g == groups.end()) {
            groups.push_back(TMarginGroup{i.AssetId, 0, {}, {}});
            // push_back may move the vector's storage, so the iterator is taken anew.
            g = groups.end() - 1;
        }
        g->Needed += i.Margin;
    }
    for (TMarginGroup& g : groups) {
        double usable = 0;
        QString error;
        // A failed query counts as a shortage, with result 2 like a real one, so a unit whose
        // balance is unknown does not pass.
        if (!Query(g.AssetId, usable, error)) {
            g.Result = QStringLiteral("2");
            g.Reason = QStringLiteral("可用服务查询保证金失败：") + error;
        } else if (g.Needed - usable > Tolerance(g.Needed)) {
            g.Result = QStringLiteral("2");
            g.Reason = QStringLiteral("可用保证金不足。共需要[%1],可用[%2]").arg(Shortest(g.Needed), Shortest(usable));
        } else {
            g.Result = QStringLiteral("1");
        }
    }
    return groups;
}

// The shortage belongs to the unit, so each of its orders gets a line with the same reason; units
// with result 1 are left out. Cells must match the columns in ShowMarginShortage: eight for
// account mode 1, nine otherwise.
QStringList MarginShortageLines(const std::vector<TMarginGroup>& Groups, const std::vector<TSuoCangInfo>& Infos,
                                int AccountMode)
{
    QStringList rows;
    for (const TSuoCangInfo& i : Infos) {
        const auto g = std::find_if(Groups.begin(), Groups.end(),
                                    [&](const TMarginGroup& x) { return x.AssetId == i.AssetId; });
        if (g == Groups.end() || g->Result != u"2")
            continue;
        QStringList cells{i.ReportCode, i.StockName, FundName(i.FundId)};
        if (AccountMode != 1)
            cells << AssetName(i.AssetId);
        // A market order carries price 0, so a word is shown in its place.
        const bool marketPrice = i.PriceTypeText == u"市价" || i.PriceTypeText == u"任意价" || i.PriceTypeText == u"1";
        cells << DirectionName(i.Market, i.Direction) << (marketPrice ? QStringLiteral("市价") : Shortest(i.Price))
              << QString::number(i.Amount) << FormatFloatMask(i.Margin, u"#,##0.00") << g->Reason;
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// True means the lock may go on: either no unit is short, or the system parameter permits it and
// the dialog's answer is yes. Without that permission the dialog only informs and the result is
// false.
bool ShowMarginShortage(const std::vector<TMarginGroup>& Groups, const std::vector<TSuoCangInfo>& Infos, int AccountMode)
{
    const QStringList rows = MarginShortageLines(Groups, Infos, AccountMode);
    if (rows.isEmpty())
        return true;
    const QString columns =
        AccountMode == 1
            ? QStringLiteral(
                  "合约代码|65|1^合约名称|65|1^账户|65|1^委托方向|60|1^委托价格|60|1^委托数量|60|1^保证金|60|1^原因|120|1")
            : QStringLiteral("合约代码|65|1^合约名称|65|1^账户|65|1^单元|65|1^委托方向|60|1^委托价格|60|1^委托数量|60|1^"
                             "保证金|60|1^原因|120|1");
    const QString caption = QStringLiteral("锁仓保证金不足合约提示");
    const bool mayGoOn = GetSysParameter(70008, 0).toString().trimmed().toInt() == 1;
    const QString head = QStringLiteral("保证金不足或调可用服务失败共[%1]条").arg(rows.size());
    if (mayGoOn)
        return ShowErrorDlg(head + QStringLiteral(",是否继续？"), columns, rows, 1, caption, 560, caption, false, true,
                            QString(), 0);
    ShowErrorDlg(head, columns, rows, 1, caption, 560, caption, false, false, QString(), 0);
    return false;
}

// Uses the caller's balance query if one is given, else the futures balance service, whose second
// figure is not needed here. Expects the infos as NetLockOrders leaves them, since margin is
// summed from each entry.
bool CheckLockMargin(const std::vector<TSuoCangInfo>& Infos, int AccountMode, const TBalanceQuery& Query)
{
    const TBalanceQuery ask = Query ? Query : [](int AssetId, double& Usable, QString& Error) {
        double holding = 0;
        return orders::QueryFuturesEnableBalance(AssetId, Usable, holding, Error);
    };
    return ShowMarginShortage(GroupLockMargins(Infos, ask), Infos, AccountMode);
}

}  // namespace futures
