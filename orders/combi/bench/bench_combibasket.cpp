// The combination basket hosted over an in-process back office and its quote feed, as
// zhangwei: a 500-line workbook imported through "导入" (the sheet read, one quote detail call
// per list, the enable queries on the program's pool, the rows written and validated); the
// ratio put over the 500 rows; and 500 positions of a pane taken as rows to close.
//   ./bench_combibasket --benchmark_filter=Import
#include "backoffice/feed/quotedetailservices.h"
#include "backoffice/feed/quotefeed.h"
#include "orders/combi/bench/combibasketdesk.h"
#include "framework/ui/controls/kwtranwincontrol.h"
#include "framework/ui/forms/workbook.h"
#include "orders/combi/frmclasspoolimpentrust.h"
#include "testing/hostexports.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace kwfield;

constexpr int kLines = 500;

bench_support::BasketWindow* g_basket = nullptr;
QString g_sheet;

// kLines buys of 1,000 of the basket's shares at 7.60, one a line.
QString WriteSheet(const QString& Path)
{
    TWorkbookWriter w(Path);
    const int s = w.AddSheet();
    const QStringList titles = {QStringLiteral("证券代码"), QStringLiteral("证券名称"), QStringLiteral("交易市场"),
                                QStringLiteral("委托方向"), QStringLiteral("价格类型"), QStringLiteral("委托价格"),
                                QStringLiteral("委托数量"), QStringLiteral("委托金额")};
    for (int c = 0; c < titles.size(); ++c)
        w.WriteText(s, 0, c, titles[c]);
    for (int r = 1; r <= kLines; ++r) {
        w.WriteText(s, r, 0, bench_support::BasketShare(r - 1));
        w.WriteText(s, r, 2, QStringLiteral("1"));
        w.WriteText(s, r, 3, QStringLiteral("买入"));
        w.WriteText(s, r, 4, QStringLiteral("限价"));
        w.WriteNumber(s, r, 5, 7.6);
        w.WriteNumber(s, r, 6, 1000);
        w.WriteNumber(s, r, 7, 7600);
    }
    w.Save();
    return Path;
}

// "导入" with the sheet in quantity mode, its boxes closed, until the rows are written.
void ImportSheet()
{
    testing_support::WhenModalNamed(QStringLiteral("frmClassPoolimpEntrust"), [](QWidget* w) {
        auto* d = static_cast<orders::TfrmClassPoolimpEntrust*>(w);
        d->rbAppend->setChecked(true);
        d->edtFilePath->setText(g_sheet);
        testing_support::RefuseBoxesDuring([d] { d->btnOKClick(); });
        if (d->isVisible())
            d->reject();
    });
    g_basket->window->kwbitbtnInstEntClick();
    bench_support::BasketWindow::WaitUntil([] { return !g_basket->window->KwTranWinControl1->isVisible(); });
}

int Ticked()
{
    TKwDataSet& rows = g_basket->Rows();
    const int tick = rows.FieldByName(QStringLiteral("B_FROZEN_FLAG")).Index();
    int n = 0;
    for (int r = 0; r < rows.RecordCount(); ++r)
        n += rows.ValueAt(r, tick).toBool() ? 1 : 0;
    return n;
}

void Import500Lines(benchmark::State& state)
{
    for (auto _ : state)
        ImportSheet();
    state.counters["rows"] = g_basket->Rows().RecordCount();
    state.counters["ticked"] = Ticked();
    if (g_basket->Rows().RecordCount() != kLines || !g_basket->window->QuoteError.isEmpty())
        state.SkipWithError(("not every line became a row: " + g_basket->window->QuoteError.toStdString()).c_str());
}
BENCHMARK(Import500Lines)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

void RatioOver500Rows(benchmark::State& state)
{
    if (g_basket->Rows().RecordCount() != kLines || g_basket->window->PositionMode())
        ImportSheet();
    g_basket->window->rbInstrAmountClick();
    int step = 0;
    for (auto _ : state) {
        // A new ratio each pass, so every row's amount changes.
        g_basket->window->BcLabelEdit1->setText(QString::number(50 + (++step % 2) * 50));
        g_basket->window->ApplyRatioToAllRows();
    }
    state.counters["rows"] = g_basket->Rows().RecordCount();
    state.counters["ticked"] = Ticked();
}
BENCHMARK(RatioOver500Rows)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(20));

// The pane's 500 positions of unit 11 in the basket's shares, as its dataset holds them.
std::unique_ptr<TKwDataSet> Positions()
{
    auto q = std::make_unique<TKwDataSet>();
    q->AddField(QStringLiteral("l_fund_id"), ftFloat);
    q->AddField(QStringLiteral("l_asset_id"), ftFloat);
    q->AddField(QStringLiteral("vc_inter_code"), ftString, 16);
    q->AddField(QStringLiteral("c_market_no"), ftString, 1);
    q->AddField(QStringLiteral("c_position_flag"), ftString, 1);
    q->AddField(QStringLiteral("l_usable_amount"), ftFloat);
    q->AddField(QStringLiteral("en_last_price"), ftFloat);
    q->CreateDataSet();
    for (int i = 0; i < kLines; ++i) {
        q->Append();
        q->FieldByName(QStringLiteral("l_fund_id")).SetValue(1.0);
        q->FieldByName(QStringLiteral("l_asset_id")).SetValue(11.0);
        q->FieldByName(QStringLiteral("vc_inter_code")).SetValue(bench_support::BasketShare(i) + QStringLiteral("SS"));
        q->FieldByName(QStringLiteral("c_market_no")).SetValue(QStringLiteral("1"));
        q->FieldByName(QStringLiteral("c_position_flag")).SetValue(QStringLiteral("1"));
        q->FieldByName(QStringLiteral("l_usable_amount")).SetValue(1000.0);
        q->FieldByName(QStringLiteral("en_last_price")).SetValue(7.6);
        q->Post();
    }
    q->First();
    return q;
}

void LoadFrom500Positions(benchmark::State& state)
{
    const std::unique_ptr<TKwDataSet> positions = Positions();
    for (auto _ : state)
        g_basket->window->LoadFromPositions(*positions);
    state.counters["rows"] = g_basket->Rows().RecordCount();
    state.counters["ticked"] = Ticked();
    if (g_basket->Rows().RecordCount() != kLines)
        state.SkipWithError("not every position became a row");
}
BENCHMARK(LoadFrom500Positions)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    bench_support::SeedBasketDesk(bo, kLines, 0);
    // The feed quotes every share of the sheet.
    QuoteFeedOptions o;
    o.port = 0;
    o.clock = FeedClockMode::Fixed;
    o.minute = 60;
    o.ticksPerSecond = 0;
    for (int i = 0; i < kLines; ++i)
        o.securities.push_back({QStringLiteral("1"), bench_support::BasketShare(i), QStringLiteral("样本"), 7600, 100});
    QuoteFeed feed(o);
    feed.start();
    InstallQuoteDetailServices(bo.office(), feed);
    QTemporaryDir dir;
    g_sheet = WriteSheet(dir.filePath(QStringLiteral("basket.xlsx")));
    int rc = 0;
    {
        bench_support::BasketWindow basket;
        g_basket = &basket;
        rc = bench_support::RunJoined(argc, argv);
        g_basket = nullptr;
    }
    feed.stop();
    return rc;
}
