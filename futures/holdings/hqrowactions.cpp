/*
 * Turns the holdings or working entrusts of one quote row into close orders or withdrawals and
 * hands them on for confirmation. Each action builds a condition from operator and contract,
 * reopens the caller's data set with it, stops with a message when nothing is listed, and passes
 * the rows to a builder. The builders fill two parallel vectors, one to send and one to show,
 * whose entries must stay at matching indexes. Closing reuses one Work order as scratch space for
 * all rows, so each row sets its contract, direction and prices again before they are read.
 */
#include "futures/holdings/hqrowactions.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "futures/holdings/holdingorders.h"
#include "futures/services/futurepublic.h"

#include <algorithm>
#include <cmath>

namespace futures {

namespace {

// Stands between the parts of a query condition; a condition is a list of parts, not one SQL
// expression joined with "and".
const QChar kPartEnd(0x01);

// Lets callers pass an empty Tell: the text then goes to a message box, so a refusal is reported
// either way.
void TellOrBox(const std::function<void(const QString&)>& Tell, const QString& Text)
{
    if (Tell)
        Tell(Text);
    else
        ShowMessageBox(Text, QStringLiteral("提示"));
}

// Gives 0 for a market order, which has no limit price. An unknown or empty kind falls through to
// the latest price, so a missing setting still yields a limit order.
double QuoteRowBasePrice(const QString& Kind, const orders::TFutureEntrust& W)
{
    if (Kind == u"市价")
        return 0;
    if (Kind == u"买一价")
        return W.BuyPrice1;
    if (Kind == u"卖一价")
        return W.SalePrice1;
    // "最新价", "任意价" and any other kind
    return W.LastPrice;
}

}  // namespace

// The operator number goes in unquoted and the contract code through QuotedSql. Operator 3 gives
// l_operator_no=3, the separator, then vc_inter_code= with the quoted code.
QString QuoteRowHoldingsCondition(const QString& OperatorNo, const QString& InterCode)
{
    return QStringLiteral("l_operator_no=") + OperatorNo + kPartEnd + QStringLiteral("vc_inter_code=") +
           QuotedSql(InterCode);
}

QString QuoteRowWithdrawCondition(const QString& OperatorNo, const QString& InterCode)
{
    // Extends the holdings condition by a third part, so both queries select operator and contract
    // alike. The statuses travel as one quoted string of single characters, not as an SQL list.
    return QuoteRowHoldingsCondition(OperatorNo, InterCode) + kPartEnd + QStringLiteral("c_entrust_status='") +
           QStringLiteral("1346aZWUSRQ") + QLatin1Char('\'');
}

// Walks every row and appends to Orders and Infos together, one pair for each order sent. A
// skipped row adds nothing, so true with empty vectors is possible and the caller has to check for
// it; false means a refusal was already told.
bool BuildQuoteRowCloses(orders::TFutureEntrust& Work, const TQuoteRowContract& Row, TKwDataSet& Holdings,
                         const TQuoteRowCloseSettings& S, std::vector<orders::TFUTURE_ENTRUST>& Orders,
                         std::vector<TPingCangInfo>& Infos)
{
    const auto tell = [&](const QString& t) { TellOrBox(S.Tell, t); };
    for (Holdings.First(); !Holdings.Eof(); Holdings.Next()) {
        const auto text = [&](const char* f) { return Holdings.FieldByName(QLatin1String(f)).AsString().trimmed(); };
        const auto number = [&](const char* f) { return Holdings.FieldByName(QLatin1String(f)).AsFloat(); };
        const int fundId = int(number("l_fund_id")), combiId = int(number("l_basecombi_id"));
        const int rowAsset = int(number("l_asset_id"));
        const QString investType = text("c_invest_type"), market = text("c_market_no");
        const QString holder = text("vc_stockholder_id"), seat = text("vc_bind_seat");
        const QString interCode = text("vc_inter_code");
        // Checked before anything else on the row, because this refusal ends the walk while the
        // later ones skip just their own row.
        const QString refusal = FutureInvestTypeRefusal(fundId, rowAsset, investType, S.AccountMode,
                                                        TInvestTypeNaming::Colon);
        if (!refusal.isEmpty()) {
            // a right the account lacks stops the whole action: nothing is sent
            tell(refusal);
            // Earlier rows may already have added orders. Emptying both vectors keeps them
            // parallel and leaves the caller nothing to send by mistake.
            Orders.clear();
            Infos.clear();
            return false;
        }
        Work.InterCode = interCode;
        Work.ReportCode = Row.ReportCode;
        Work.MarketNo = market;
        if (!LoadFuturesInfo(Work, true))
            continue;
        // Flag "1", a long holding, closes with W; any other flag closes with Y. The direction
        // then decides the trading unit and which way the price offset goes.
        const QString direction = text("c_position_flag") == u"1" ? QStringLiteral("W") : QStringLiteral("Y");
        Work.EntrustDirection = direction;
        QString reason;
        if (!CheckHolderSeatChannel(Work, fundId, market, reason, investType)) {
            tell(reason);
            continue;
        }
        // A buy-back uses the buying unit, a sale the selling unit. The lower bound of 1 keeps a
        // unit of 0 from dividing the amount by zero.
        const int unit = std::max(1, direction == u"Y" ? Work.BuyUnit : Work.SellUnit);
        // Rounds down to whole units: 25 lots at a unit of 10 give floor(2.5) * 10 = 20. The small
        // addend keeps a quotient such as 2.9999999999 from losing a unit, and fabs takes the size
        // whatever the sign.
        const double amount = std::floor(std::fabs(number("l_available_amount")) / unit + 1e-9) * unit;
        if (amount < 1e-9) {
            tell(QStringLiteral("可清仓数量为零，不能平仓。请选择数量不为零的记录进行平仓。"));
            continue;
        }
        // Set again for each row because Work is shared; a price loaded as a fallback for one row
        // must not pass for the next row's quote.
        Work.LastPrice = Row.LastPrice;
        Work.BuyPrice1 = Row.BuyPrice1;
        Work.SalePrice1 = Row.SalePrice1;
        // without any price on the row the day's table gives them; it tells when it has none
        if (!(Work.LastPrice > 0) && !(Work.BuyPrice1 > 0) && !(Work.SalePrice1 > 0) && !LoadFutureLastPrice(Work))
            continue;
        // Without a PriceKind callback the kind stays empty and the offset 0, which makes a limit
        // order at the latest price.
        QString kind;
        int offset = 0;
        if (S.PriceKind)
            S.PriceKind(direction, market, kind, offset);
        const bool marketKind = kind == u"市价";
        const QString priceType = marketKind ? QStringLiteral("1") : QStringLiteral("2");
        QString priceTypeName;
        // The name is only shown in the confirmation, so a failing cache must not stop the close.
        try {
            TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
            if (const REntrustPriceType* t = details->GetPriceType(market, direction, priceType))
                priceTypeName = GbkDecode(t->Name);
        } catch (const KwError&) {
            // No cache: the price type shows no name.
        }
        const double tick = GetFutureTick(interCode);
        const double base = QuoteRowBasePrice(kind, Work);
        // A positive offset moves towards a quicker fill: with base 3900, tick 0.2 and offset 2, W
        // asks 3899.6 and Y bids 3900.4. A negative offset reverses this.
        const double price = base + tick * offset * (direction == u"W" ? -1 : 1);
        // A limit order at or below 0 would go out as it stands (an ask of 0 less two ticks).
        if (!marketKind && !(price > 0)) {
            tell(QStringLiteral("限价委托委托价格不能为零。"));
            continue;
        }
        Work.PriceTick = tick;
        // Comes before the multiple check, since a price cannot be measured against a tick of 0.
        // The price shown is then the bare base, as the offset has been multiplied by 0.
        if (tick < 1e-9) {
            tell(
                QStringLiteral("当前合约的最小价差为0， 无法下达委托\r\n\r\n提示：可能是最小价差表未设置当前合约相关的记录，"
                               "委托价格为") +
                FormatFloatMask(price, u"#,##0.00") + QStringLiteral("！"));
            continue;
        }
        if (!CheckPriceTick(price, tick).isEmpty()) {
            tell(QStringLiteral("委托价格必须是最小价差(%1)的整数倍。").arg(FormatFloatMask(tick, u"#,##0.000")));
            continue;
        }
        QString launch;
        MapFutureTypeCode(investType, launch);
        // Starts with the quote row's code and an empty name; the security cache replaces both
        // when it knows the contract.
        QString reportCode = Row.ReportCode, stockName;
        // Holds the holdings row's unit until the portfolio cache supplies the unit of the row's
        // portfolio.
        int assetId = rowAsset;
        try {
            TMemStoreRef<IStockInfo> stocks("StockInfo");
            if (const RStockinfo* s = stocks->GetStock(interCode)) {
                reportCode = GbkDecode(s->ReportCode);
                stockName = GbkDecode(s->Name);
            }
            TMemStoreRef<ICombi> combis("Combi");
            if (const RCombi* c = combis->GetCombi(combiId))
                assetId = c->AssetId;
        } catch (const KwError&) {
            // A portfolio the cache does not know leaves the unit 0.
        }
        // A market order is valued at the latest price, because its own base price is 0 and would
        // make contract value and margin 0 too.
        const double valuePrice = marketKind ? Work.LastPrice : price;
        const double ratio = number("en_ratio");
        // A fractional maximum is cut to whole lots, so 2.5 becomes 2. A result of 0 or less means
        // no maximum below.
        const int max = int(std::trunc(Work.LimitSellMaxAmount));
        // Sends full maxima first and the rest last: 25 lots with a maximum of 10 go as 10, 10 and
        // 5. With no maximum a single order takes everything.
        for (int left = int(amount); left > 0;) {
            const int lots = max > 0 ? std::min(left, max) : left;
            left -= lots;
            // Computed from this part's lots, not the row's total. 5 lots at 3912.6 with a
            // multiplier of 300 are worth 5,868,900; a ratio of 0.1 makes the margin 586,890.
            const double value = lots * valuePrice * Work.Multiplier;
            orders::TFUTURE_ENTRUST o;
            o.l_fund_id = fundId;
            o.l_asset_id = assetId;
            o.l_basecombi_id = combiId;
            o.c_invest_type = investType;
            o.c_market_no = market;
            o.vc_stockholder_id = holder;
            o.vc_report_seat = seat;
            o.vc_report_code = reportCode;
            o.l_operator_no = S.OperatorNo.toInt();
            o.vc_inter_code = interCode;
            o.c_entrust_direction = direction;
            o.c_price_type = priceType;
            o.en_entrust_price = price;
            o.l_entrust_amount = lots;
            o.c_launch_flag = launch;
            o.vc_mac = S.Mac;
            o.l_hint_warning = 0;
            o.judgerisk = 1;
            o.c_close_type = market == u"3" ? QStringLiteral("1") : QStringLiteral("0");
            o.en_future_balance = value;
            o.en_future_deposit = value * ratio;
            Orders.push_back(o);
            // Repeats what the confirmation shows for the order just added and keeps price, tick,
            // ratio and multiplier beside it, so the pair shares one index.
            TPingCangInfo i;
            i.Direction = direction;
            i.ReportCode = reportCode;
            i.StockName = stockName;
            i.PriceTypeText = priceTypeName;
            i.Amount = lots;
            i.Price = price;
            i.ContractValue = value;
            i.Margin = value * ratio;
            i.FundId = fundId;
            i.AssetId = assetId;
            i.Market = market;
            i.Tick = tick;
            i.ValuePrice = valuePrice;
            i.DepositRatio = ratio;
            i.Multiplier = Work.Multiplier;
            i.CloseType = o.c_close_type;
            Infos.push_back(i);
        }
    }
    return true;
}

// Replaces whatever the data set held and leaves it open on the new query. Orders go on to the
// confirmation only when the walk ended normally and produced at least one.
void CloseQuoteRowHoldings(orders::TFutureEntrust& Work, const TQuoteRowContract& Row, TKwDataSet& Holdings,
                           const TQuoteRowCloseSettings& S)
{
    Holdings.Close();
    Holdings.SetQueryName(QStringLiteral("FutureHQEntrustUnitStockQuery"));
    Holdings.SetQueryCondition(QuoteRowHoldingsCondition(S.OperatorNo, Row.InterCode));
    Holdings.Open();
    if (Holdings.IsEmpty()) {
        TellOrBox(S.Tell, QStringLiteral("没有可以平仓的持仓。"));
        return;
    }
    std::vector<orders::TFUTURE_ENTRUST> orders;
    std::vector<TPingCangInfo> infos;
    // The refusal has been told inside the builder, so a second message here would be one too
    // many.
    if (!BuildQuoteRowCloses(Work, Row, Holdings, S, orders, infos))
        return;
    // Reached when rows existed but each was skipped, which differs from the empty query above
    // although the text is the same.
    if (orders.empty()) {
        TellOrBox(S.Tell, QStringLiteral("没有可以平仓的持仓。"));
        return;
    }
    ConfirmCloseEntrust(orders, S.Second, S.MoneyUnit, infos, S.Success);
}

// Appends one withdrawal and one confirmation line per row, without skipping any, so both vectors
// grow by the same count.
void BuildQuoteRowWithdrawals(const TQuoteRowContract& Row, TKwDataSet& Entrusts, const QString& OperatorNo,
                              const QString& Mac, const QString& Ip, std::vector<orders::TFutureWithdrawInput>& Inputs,
                              std::vector<orders::RWithdrawItem>& Items)
{
    // No cache: the lines show no security name.
    const QString stockName = StockName(Row.InterCode);
    for (Entrusts.First(); !Entrusts.Eof(); Entrusts.Next()) {
        const auto f = [&](const char* n) { return Entrusts.FieldByName(QLatin1String(n)); };
        orders::TFutureWithdrawInput in;
        in.l_entrust_serial_no = int(f("l_entrust_serial_no").AsInteger());
        in.l_report_serial_no = 0;
        in.c_market_no = f("c_market_no").AsString().trimmed();
        in.l_operator_no = OperatorNo.toInt();
        in.vc_report_code = Row.ReportCode;
        in.vc_report_direction = f("c_entrust_direction").AsString().trimmed();
        // Takes the full entrusted amount. The traded part goes into the confirmation line alone
        // and is not subtracted here.
        in.l_amount = int(f("l_entrust_amount").AsFloat());
        in.c_stock_type = 0;
        in.l_wdentrust_serial_no = in.l_entrust_serial_no;
        in.vc_cancel_algo_ordid = QStringLiteral("F");
        in.vc_mac = Mac;
        in.vc_ip_address = Ip;
        in.vc_inter_code = Row.InterCode;
        Inputs.push_back(in);
        orders::RWithdrawItem w;
        w.l_entrust_serial_no = in.l_entrust_serial_no;
        w.vc_report_code = Row.ReportCode;
        w.vc_stock_name = stockName;
        w.en_entrust_price = f("en_entrust_price").AsFloat();
        w.c_entrust_direction = in.vc_report_direction;
        w.l_entrust_amount = in.l_amount;
        w.l_busin_amount = int(f("l_busin_amount").AsFloat());
        w.c_market_no = in.c_market_no;
        w.l_fund_id = int(f("l_fund_id").AsInteger());
        // Holds the portfolio id first, as the key for the lookup below, which then overwrites it
        // with the portfolio's unit.
        w.l_asset_id = int(f("l_basecombi_id").AsInteger());
        try {
            TMemStoreRef<ICombi> combis("Combi");
            if (const RCombi* c = combis->GetCombi(w.l_asset_id))
                w.l_asset_id = c->AssetId;
        } catch (const KwError&) {
            // A portfolio the cache does not know keeps the id it has.
        }
        w.vc_inter_code = Row.InterCode;
        Items.push_back(w);
    }
}

void WithdrawQuoteRowEntrusts(const TQuoteRowContract& Row, TKwDataSet& Entrusts,
                              const std::function<void(const QString&)>& Tell)
{
    QString op, mac, ip;
    GetOperatorNo(op);
    // Trimmed before use because the number enters the condition unquoted and is later turned into
    // an integer.
    op = op.trimmed();
    GetMac(mac);
    GetIP(ip);
    Entrusts.Close();
    Entrusts.SetQueryName(QStringLiteral("FutureHQWithdrawUnitStockQuery"));
    Entrusts.SetQueryCondition(QuoteRowWithdrawCondition(op, Row.InterCode));
    Entrusts.Open();
    if (Entrusts.IsEmpty()) {
        TellOrBox(Tell, QStringLiteral("没有可以撤单的委托。"));
        return;
    }
    std::vector<orders::TFutureWithdrawInput> inputs;
    std::vector<orders::RWithdrawItem> items;
    BuildQuoteRowWithdrawals(Row, Entrusts, op, mac, ip, inputs, items);
    WithdrawFutureEntrusts(inputs, items, false);
}

}  // namespace futures
