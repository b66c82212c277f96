// "计算" and "确定" of the futures desk's "多账户交易" as lina over 2,000 futures units of 400
// accounts on loopback: "计算" in price mode "2" with three price kinds (6,000 sub-lines;
// `Calc2000`, goal 500 ms, at most 1.5 × writing the same rows into a bare tree dataset,
// `bare_ms`, one after each calculation); the check and the send of 2,000 orders in one call
// (`Send2000`, goal 2 s, `service_ms` the call); a typed quantity over that tree (`TypedCell`,
// goal 5 ms).
//   ./bench_futuresmultisend --benchmark_filter=Calc2000
#include "testing/bench/benchsupport.h"
#include "testing/bench/futuresunitsdesk.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "futures/quick/frmmultifutureentgrid.h"
#include "futures/services/futurepublic.h"
#include "orders/services/entrust/futureentrust.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <cstdlib>
#include <memory>

namespace {

testing_support::BackOfficeFixture* gOffice = nullptr;
constexpr int kUnits = 2000;

futures::TMultiEntrustInfo Buy(const char* PriceMode)
{
    futures::TMultiEntrustInfo i;
    i.MarketNo = QStringLiteral("7");
    i.InterCode = QStringLiteral("IF2701ZJ");
    i.ReportCode = QStringLiteral("IF2701");
    i.EntrustDirection = QStringLiteral("V");
    i.IsBuy = true;
    i.BuyUnit = i.SaleUnit = i.DirectionUnit = 1;
    i.EntrustPrice = i.InputPrice = 3900;
    i.PriceStep = 0.2;
    i.HasQuote = true;
    i.RefPrice = i.LastPrice = 3900;
    for (int k = 0; k < 5; ++k) {
        i.BidLevels[size_t(k)] = {3899.8 - 0.2 * k, 10};
        i.AskLevels[size_t(k)] = {3900.2 + 0.2 * k, 10};
    }
    i.TradeStrategy.vc_amount_mode = QStringLiteral("1");
    i.TradeStrategy.vc_amount_distru = QStringLiteral("1");
    i.TradeStrategy.vc_price_mode = QString::fromLatin1(PriceMode);
    i.TradeStrategy.vc_price_hangqin = QStringLiteral("1|40,6|30,13|30");
    i.InputValue = 10 * kUnits;  // 4, 3 and 3 lots at the three prices
    return i;
}

// One grid loaded once: the account rows, channels, holders and margins of the 2,000 units.
std::unique_ptr<futures::TfrmMultiFutureEntGrid> gGrid;

futures::TfrmMultiFutureEntGrid& Grid()
{
    if (!gGrid)
        gGrid = [] {
            auto g = std::make_unique<futures::TfrmMultiFutureEntGrid>(nullptr);
            g->resize(1000, 600);
            g->show();
            orders::TFutureEntrust order;
            order.InterCode = QStringLiteral("IF2701ZJ");
            order.MarketNo = QStringLiteral("7");
            order.InvestType = QStringLiteral("a");
            futures::LoadFuturesInfo(order, false);
            const futures::TMultiEntrustInfo info = Buy("1");
            testing_support::RefuseBoxesDuring([&] {
                g->LoadAccounts(info);
                g->CheckAccountChannels(info);
                g->SetEntrustInfo(info, order);
                g->SetAllChecked(true);
            });
            return g;
        }();
    return *gGrid;
}

// The same rows and sub-lines written into a tree dataset of the same fields, without rules:
// every field a sub-line of the calculation gets, once, and the six sums of its account row.
// The grid's other fields are there too, unwritten: every row of a tree carries all fields.
double BareTreeMs(int Accounts, int Lines)
{
    const char* const texts[] = {"C_CHECK",    "C_PRICE_TYPE", "C_PRICE_TYPE_KEY", "VC_HOLDER_ID",
                                 "VC_SEAT_ID", "vc_broker_no", "vc_broker_channel"};
    const char* const figures[] = {"L_FUND_ID",      "L_ASSET_ID",        "L_COMBI_ID",       "en_future_ratio",
                                   "EN_AMOUNT",      "en_old_amount",     "en_entrust_price", "EN_BALANCE",
                                   "en_old_balance", "en_future_balance", "en_future_deposit"};
    const char* const unwritten[] = {"EN_ENABLE_BUY",     "EN_ENABLE_SALE",     "EN_ENABLE_BALANCE", "l_current_amount",
                                     "l_cur_long_amount", "l_cur_short_amount", "en_asset_value",    "en_self_ratio"};
    TKwDataSet q;
    for (const char* f : figures)
        q.AddFieldDef(QString::fromLatin1(f), kwfield::ftFloat, 0);
    for (const char* f : texts)
        q.AddFieldDef(QString::fromLatin1(f), kwfield::ftString, 40);
    for (const char* f : unwritten)
        q.AddFieldDef(QString::fromLatin1(f), kwfield::ftFloat, 0);
    q.CreateDataSet();
    q.AppendRows(Accounts, [](int r, TKwRowTexts& t) { t.Set(1, QString::number(r)); });
    TjwTreeDataSet tree;
    tree.AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
    for (const char* f : figures)
        tree.AddField(QString::fromLatin1(f), kwfield::ftFloat, 0);
    for (const char* f : texts)
        tree.AddField(QString::fromLatin1(f), kwfield::ftString, 40);
    for (const char* f : unwritten)
        tree.AddField(QString::fromLatin1(f), kwfield::ftFloat, 0);
    tree.SetQueryData(&q);
    tree.SetBeginBuildTree([&q](TDBTreeNode* Root) {
        for (q.First(); !q.Eof(); q.Next())
            Root->AddStockNode(nullptr, QString::number(q.RecNo()), -1, q.RecNo());
    });
    tree.Open();
    std::vector<TjwTreeField*> number, text;
    for (const char* f : figures)
        number.push_back(&tree.FieldByName(QString::fromLatin1(f)));
    for (const char* f : texts)
        text.push_back(&tree.FieldByName(QString::fromLatin1(f)));
    QElapsedTimer t;
    t.start();
    tree.BeginUpdate();
    const int per = Accounts > 0 ? Lines / Accounts : 0;
    const int first = q.RecordCount() + 1;
    q.AppendRows(Lines, [](int, TKwRowTexts&) {});
    std::vector<TjwTreeNode*> accounts;
    for (TjwTreeNode* c : tree.GetRootNode()->Children())
        accounts.push_back(c);
    const QString textValues[] = {QStringLiteral("True"),  QStringLiteral("限价"), QStringLiteral("0|限价"),
                                  QStringLiteral("H0001"), QStringLiteral("S01"),  QStringLiteral("B01"),
                                  QStringLiteral("C01")};
    int n = 0;
    for (TjwTreeNode* a : accounts) {
        for (int k = 0; k < per; ++k) {
            TjwTreeNode* node = tree.GetRootNode()->AddStockNode(a, QStringLiteral("价格%1").arg(k + 1), -1, first + n++);
            for (size_t f = 0; f < number.size(); ++f)
                tree.SetFieldFloat(number[f], node->RowData, 3900.2 + double(f));
            for (size_t f = 0; f < text.size(); ++f)
                tree.SetFieldText(text[f], node->RowData, textValues[f]);
        }
        for (size_t f = 4; f < number.size(); ++f)
            if (f != 6)
                tree.SetFieldFloat(number[f], a->RowData, 11700.6);
    }
    tree.FullExpand(true);
    tree.EndUpdate();
    return double(t.nsecsElapsed()) / 1e6;
}

// What was freed before a timed part is gathered by the allocator at the first request of a
// large block; one is made here, off the clock, so that a calculation does not pay for the
// freeing of the bare tree before it, nor the bare tree for the calculation's.
void GatherFreedBlocks()
{
    void* volatile block = std::malloc(64 * 1024);
    std::free(block);
}

void Calc2000(benchmark::State& state)
{
    futures::TfrmMultiFutureEntGrid& grid = Grid();
    const futures::TMultiEntrustInfo info = Buy("2");
    size_t lines = 0;
    double calcMs = 0, bareMs = 0;
    // Each calculation is followed by its bare tree, so both take the same moment's load.
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QString error;
        grid.CalcEntrustLines(info, error);
        calcMs += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        lines = grid.LeafRows().size();
        GatherFreedBlocks();
        bareMs += BareTreeMs(int(grid.Rows().size()), int(lines));
        GatherFreedBlocks();
        state.ResumeTiming();
    }
    state.counters["units"] = double(grid.Rows().size());
    state.counters["sublines"] = double(lines);
    state.counters["bare_ms"] = bareMs / double(state.iterations());
    state.counters["calc_to_bare"] = bareMs > 0 ? calcMs / bareMs : 0;
    if (grid.Rows().size() != size_t(kUnits))
        state.SkipWithError("the grid does not list the 2,000 units");
}
BENCHMARK(Calc2000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

void TypedCell(benchmark::State& state)
{
    futures::TfrmMultiFutureEntGrid& grid = Grid();
    const std::vector<TTreeRowData*> leaves = grid.LeafRows();
    TTreeRowData* line = leaves.empty() ? nullptr : leaves[leaves.size() / 2];
    if (!line) {
        state.SkipWithError("no line");
        return;
    }
    int k = 0;
    for (auto _ : state)
        grid.EditAmount(line, QString::number(1 + (k++ % 2)));
}
BENCHMARK(TypedCell)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(50));

void Send2000(benchmark::State& state)
{
    futures::TfrmMultiFutureEntGrid& grid = Grid();
    const futures::TMultiEntrustInfo info = Buy("1");
    futures::TMultiEntrustInfo one = info;
    one.InputValue = kUnits;
    orders::TFutureEntrust order;
    order.InvestType = QStringLiteral("a");
    double serviceMs = 0;
    size_t sent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QString error;
        grid.CalcEntrustLines(one, error);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
            if (grid.CheckLines(one) == 0)
                grid.SendLines(one, order, futures::RMultiSingleEntrustParam(), false, false);
        });
        serviceMs += double(t.nsecsElapsed()) / 1e6;
        sent = size_t(grid.SuccessCount);
        if (!boxes.isEmpty()) {
            state.SkipWithError(("the send asked: " + boxes.join(QLatin1Char('|'))).toStdString().c_str());
            return;
        }
    }
    state.counters["orders"] = double(sent);
    state.counters["service_ms"] = serviceMs / double(state.iterations());
    if (sent != size_t(kUnits))
        state.SkipWithError("not every order was accepted");
}
BENCHMARK(Send2000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(2));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::ScopedProgramDir dir;
    bench_support::LinkProgramFiles(dir);
    testing_support::BackOfficeFixture bo;
    gOffice = &bo;
    bench_support::SeedFuturesUnits(bo, kUnits, 50000000, true);
    if (!bench_support::LogInAsOperator(bo, 3))
        return 1;
    RefreshMemStore(bench_support::kFuturesDeskTables);
    const int result = bench_support::RunJoined(argc, argv);
    gGrid.reset();  // before the application goes
    return result;
}
