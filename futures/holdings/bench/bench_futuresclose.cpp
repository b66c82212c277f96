// The holdings panes' closes and locks over an in-process back office as lina, with 500 futures
// units that each hold 3 long IF2701: "全部平仓" of the compact pane over its 500 rows (one
// "svc_if_amount" each) up to the confirmation, against the 500 bare calls (`CloseAllLite500`
// against `BareAmounts500`, goal 1.5 ×); a netted lock of 1,000 rows over 200 units with its
// margin check (`NettedLock1000`, goal 1 s); the full pane's build of 2,000 orders of 25 lots
// split at 10 (`BuildCloses2000`, goal 100 ms).
//   ./bench_futuresclose --benchmark_filter=CloseAllLite500
#include "backoffice/feed/quotedetailservices.h"
#include "backoffice/feed/quotefeed.h"
#include "testing/bench/benchsupport.h"
#include "testing/bench/futuresunitsdesk.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "futures/holdings/futureholdingslite.h"
#include "futures/holdings/holdingorders.h"
#include "futures/holdings/holdingsubscribe.h"
#include "orders/services/enable/enablepublic.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

// The confirmation check in CloseAllLite500 spells the count out in its text, so a change here
// needs that text changed with it. LockOrder's units, 0 to 199, must stay below this count to be
// seeded ones.
constexpr int kUnits = 500;

// The compact pane's close-all of every row, its confirmation declined.
class LitePane : public futures::TfrmStockHoldingLite {
public:
    LitePane() : TfrmStockHoldingLite(nullptr, 1) { }
    // Lets QuickEntrustAuto start whatever state the pane is in, since the benchmark calls it
    // directly and not through the user's controls.
    bool CanStartAction() override { return true; }
};

void CloseAllLite500(benchmark::State& state)
{
    LitePane pane;
    pane.resize(900, 400);
    pane.show();
    QApplication::processEvents();
    int rows = 0;
    QStringList boxes;
    for (auto _ : state) {
        // The helper hands back the texts of the boxes it refused. A pass therefore runs from the
        // call to the declined confirmation.
        boxes = testing_support::RefuseBoxesDuring([&] { pane.QuickEntrustAuto(2); });
        // A single box with another text ends the run at once. No box, or several, passes here and
        // is caught after the loop, from the boxes of the last pass.
        if (boxes.size() == 1 && !boxes.front().contains(QStringLiteral("共500笔委托"))) {
            state.SkipWithError(("not the confirmation: " + boxes.front().left(200)).toStdString().c_str());
            return;
        }
        rows = pane.Rows().RecordCount();
    }
    state.counters["rows"] = rows;
    // The row count is tested first: with fewer rows the confirmation would name another number,
    // and the missing rows are the real cause.
    if (rows < kUnits)
        state.SkipWithError("the pane does not list the 500 rows");
    else if (boxes.size() != 1)
        state.SkipWithError(("not one confirmation: " + boxes.join(QLatin1Char('|'))).toStdString().c_str());
}
BENCHMARK(CloseAllLite500)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// The yardstick for CloseAllLite500: one request per call and 500 calls a pass, with no pane,
// order or box around them.
void BareAmounts500(benchmark::State& state)
{
    for (auto _ : state)
        for (int i = 0; i < kUnits; ++i) {
            orders::FUTIN_AMOUNT in;
            in.c_invest_type = QStringLiteral("a");
            // Follows the seed's rule of unit number times ten: i = 7 is unit 60007 and
            // combination 600070. Another formula would ask for combinations that hold nothing.
            in.l_basecombi_id = (60000 + i) * 10;
            in.vc_inter_code = QStringLiteral("IF2701ZJ");
            orders::TFutAmountOutArray out;
            benchmark::DoNotOptimize(orders::QueryFuturesEnableAmounts({&in}, out));
        }
}
BENCHMARK(BareAmounts500)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// Builds one lock order as a value. Unit picks the account and Row only the direction and the
// lots, so the rows of one unit differ in nothing else and can be netted.
orders::TFUTURE_ENTRUST LockOrder(int Unit, int Row)
{
    orders::TFUTURE_ENTRUST o;
    o.l_asset_id = 60000 + Unit;
    o.l_basecombi_id = o.l_asset_id * 10;
    // Five units share a fund: units 0 to 4 give 6001, unit 5 gives 6002. The holder below is "F9"
    // and the fund, as in SeedDesk's insert.
    o.l_fund_id = 6001 + Unit / 5;
    o.vc_inter_code = QStringLiteral("IF2701ZJ");
    o.vc_report_code = QStringLiteral("IF2701");
    o.c_market_no = QStringLiteral("7");
    o.c_invest_type = QStringLiteral("a");
    o.vc_stockholder_id = QStringLiteral("F9%1").arg(o.l_fund_id);
    o.vc_report_seat = QStringLiteral("0018");
    // Rows 0 to 4 of a unit come out as X 1, V 2, X 3, V 4 and X 5: 9 lots against 6, so the two
    // sides never cancel to nothing.
    o.c_entrust_direction = Row % 2 ? QStringLiteral("V") : QStringLiteral("X");
    o.l_entrust_amount = 1 + Row % 5;
    o.en_entrust_price = 3912.6;
    return o;
}

void NettedLock1000(benchmark::State& state)
{
    std::vector<orders::TFUTURE_ENTRUST> built;
    std::vector<futures::TSuoCangInfo> builtInfo;
    for (int r = 0; r < 1000; ++r) {
        // Row r is unit r % 200 and its order r / 200, so the five orders of a unit lie 200 rows
        // apart: r = 401 is order 2 of unit 1. The infos are pushed in the same turn, so both
        // lists share their indexes.
        built.push_back(LockOrder(r % 200, r / 200));
        futures::TSuoCangInfo i;
        i.Direction = built.back().c_entrust_direction;
        i.Amount = built.back().l_entrust_amount;
        i.AssetId = built.back().l_asset_id;
        i.ValuePrice = 3912.6;
        i.Multiplier = 300;
        i.DepositRatio = 0.12;
        // One lot is 3912.6 × 300 = 1,173,780 in value and 140,853.6 in margin at 12 %.
        i.ContractValue = i.Amount * 3912.6 * 300;
        i.Margin = i.ContractValue * 0.12;
        builtInfo.push_back(i);
    }
    size_t sent = 0;
    for (auto _ : state) {
        // Each pass starts from fresh copies, because the netting works on the lists it is given
        // and a second pass must not meet netted ones. The copying is inside the measured time.
        auto orders = built;
        auto infos = builtInfo;
        std::vector<futures::TRefusedRow> refused;
        futures::NetLockOrders(orders, infos, refused, 1);
        // The margin check is expected to stay silent. A box would mean that a unit lacks margin,
        // and the pass would then measure a refusal.
        const QStringList boxes = testing_support::RefuseBoxesDuring(
            [&] { benchmark::DoNotOptimize(futures::CheckLockMargin(infos, 1)); });
        if (!boxes.isEmpty()) {
            state.SkipWithError(("the margin check listed: " + boxes.join(QLatin1Char('|'))).toStdString().c_str());
            return;
        }
        sent = orders.size();
    }
    state.counters["orders"] = double(sent);
}
BENCHMARK(NettedLock1000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

void BuildCloses2000(benchmark::State& state)
{
    TKwDataSet rows;
    rows.SetQueryName(QStringLiteral("LITEFUTUREUNITSTOCKQUERY_TRADE"));
    rows.SetQueryCondition(futures::HoldingQueryCondition(QStringLiteral("3"), false, false, false, false, false));
    rows.Open();
    // Four times the 500 rows, 25 lots each.
    TKwDataSet many;
    // Taking the whole data first gives this set the same fields in the same order, which the copy
    // by field position below relies on.
    many.SetData(rows.GetData());
    for (int copy = 0; copy < 3; ++copy)
        for (rows.First(); !rows.Eof(); rows.Next()) {
            many.Append();
            for (int f = 0; f < rows.FieldCount(); ++f)
                many.Fields(f).SetValue(rows.Fields(f).AsString());
            many.Post();
        }
    // The appends left the cursor at the end, so the walk starts again from the first row. The 25
    // lots exceed the limit of 10, which takes three orders (10, 10 and 5), or 6,000 for 2,000
    // rows.
    for (many.First(); !many.Eof(); many.Next()) {
        many.Edit();
        many.FieldByName(QStringLiteral("l_available_amount")).SetValue(25);
        many.Post();
    }
    futures::THoldingBuildSettings s;
    // Fixed answers stand in for the operator's price settings and the quote service, so the
    // measured time holds no request for either.
    s.PriceKind = [](const QString&, const QString&, QString& Kind, int& Offset) {
        Kind = QStringLiteral("最新价");
        Offset = 0;
    };
    // A price of whole ticks for each contract.
    s.LoadQuote = [](orders::TFutureEntrust& Order) {
        Order.LastPrice = Order.BuyPrice1 = Order.SalePrice1 = Order.InterCode.startsWith(QLatin1String("IF")) ? 3912.6
                                                                                                               : 70000;
        return true;
    };
    s.OperatorNo = QStringLiteral("3");
    size_t made = 0;
    int refused = 0;
    QString why;
    for (auto _ : state) {
        std::vector<orders::TFUTURE_ENTRUST> orders;
        std::vector<futures::TPingCangInfo> infos;
        // One work order serves the whole walk. Its Multiplier is read by the split below, so the
        // build of the same row has to come first.
        orders::TFutureEntrust work;
        refused = 0;
        for (many.First(); !many.Eof(); many.Next()) {
            orders::TFUTURE_ENTRUST o;
            futures::TPingCangInfo i;
            QString reason;
            // A refused row adds no order but does not stop the pass. The count starts anew with
            // each pass, and the last reason is kept for the error after the loop.
            if (!futures::BuildHoldingEntrust(work, o, i, futures::kHoldingClose, reason, many, s)) {
                ++refused;
                why = many.FieldByName(QStringLiteral("vc_report_code")).AsString() + QLatin1Char(' ') + reason;
                continue;
            }
            futures::SplitHoldingOrder(o, i, 10, i.DepositRatio, work.Multiplier, orders, infos);
        }
        made = orders.size();
    }
    state.counters["rows"] = many.RecordCount();
    state.counters["orders"] = double(made);
    if (refused > 0)
        state.SkipWithError(("rows refused: " + why).toStdString().c_str());
}
BENCHMARK(BuildCloses2000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

void SeedDesk(testing_support::BackOfficeFixture& bo)
{
    bench_support::SeedFuturesUnits(bo, kUnits, 50000000, false);
    // Gives the bench's day as a whole number, year first, the form in which l_date is filled.
    const QString today = QStringLiteral("cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer)");
    // Selects from tasset, so the units must have been seeded before. Each gets one row of 3 lots,
    // all of them usable: unit 60000 becomes l_unit_id 660000 and combination 600000.
    bo.exec(QStringLiteral("insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                           "vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, "
                           "c_position_direction, c_position_flag, l_current_amount, l_usable_amount) select 600000 + "
                           "l_asset_id, %1, l_fund_id, l_asset_id, l_asset_id * 10, 'IF2701ZJ', '7', 'IF2701', 'F9' || "
                           "l_fund_id, '0018', 'a', '1', '1', 3, 3 from tasset where l_asset_id >= 60000")
                .arg(today));
    // Only the bench's positions on her holdings; her desk asks for the close confirmation.
    bo.exec(QStringLiteral("delete from tunitstock where l_fund_id = 3"));
    bo.exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                           "(3, 'FutureEntrsut_Param', 'chkKPCSecond', '1')"));
}

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::ScopedProgramDir dir;
    bench_support::LinkProgramFiles(dir);
    testing_support::BackOfficeFixture bo;
    // Comes before the login and the memory tables, so that both work on the seeded desk.
    SeedDesk(bo);
    // The compact pane's closes ask the back office's feed for each row's quote.
    QuoteFeedOptions o;
    o.port = 0;
    o.clock = FeedClockMode::Fixed;
    o.minute = 100;
    o.ticksPerSecond = 0;
    // Prices are in thousandths: 3912600 is 3912.6, the price LockOrder uses, and 70000000 is the
    // 70000 of BuildCloses2000.
    o.securities = {{"7", "IF2701", QStringLiteral("沪深300指数期货2701"), 3912600, 1},
                    {"7", "IF2703", QStringLiteral("沪深300指数期货2703"), 3920000, 1},
                    {"3", "CU2703", QStringLiteral("沪铜2703"), 70000000, 1}};
    QuoteFeed feed(o);
    feed.start();
    // Needs the running feed and must be in place before a pane asks for a quote.
    InstallQuoteDetailServices(bo.office(), feed);
    if (!bench_support::LogInAsOperator(bo, 3))
        return 1;
    RefreshMemStore(bench_support::kFuturesDeskTables);
    const int rc = bench_support::RunJoined(argc, argv);
    // Done while the application and the back office still exist; as locals of main they go only
    // after the return.
    futures::FreeHoldingSubscribeManager();
    return rc;
}
