// Saved split layouts on an in-process back office, as operator 2: a layout of 200 regions
// saved through the gate in one block (beside SQLite running the same statements,
// sqlite_ms and ratio, and beside that plus an empty block's round trip, call_ms and
// ratio_call), the default loaded and rebuilt, 100 saved layouts listed, and one
// refresh of the availability panel (two services and one read).
//   ./bench_splitlayouts --benchmark_filter=Save
#include "testing/bench/benchsupport.h"

#include "bank/frame/toolbar.h"
#include "bank/frame/ubasesplitform.h"
#include "bank/frame/uenableinfo.h"
#include "bank/frame/uopttemplateconfignew.h"
#include "bank/frame/utoolbarstyle.h"

#include "framework/data/common/memstoreinterface.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <memory>

namespace {

using namespace bank;

// Points into the fixture that lives in main. It is set after the login and before the benches
// run, and they use it without a null check.
BackOffice* office = nullptr;

// 20 rows downward, each 10 regions rightward: 220 regions, 200 of them leaves.
QString LayoutOf200()
{
    // Writes one level of a layout, with the same inner text in every region and the numbers
    // starting again at F1. Two regions rightward of size 120 around NULL; give
    // A:3;H:120,120;M:0;R:2;C:1;T:00;Q:00;L:00@F1=NULL;F2=NULL; as the result.
    auto area = [](QChar direction, int regions, int size, const QString& inner) {
        QStringList sizes;
        QString body;
        for (int i = 1; i <= regions; ++i) {
            sizes << QString::number(size);
            body += QLatin1Char('F') + QString::number(i) + QLatin1Char('=') + inner;
        }
        const QString zeros(regions, QLatin1Char('0'));
        return QStringLiteral("A:") + direction + QStringLiteral(";H:") + sizes.join(QLatin1Char(',')) +
               QStringLiteral(";M:0;R:") + QString::number(regions) + QStringLiteral(";C:1;T:") + zeros +
               QStringLiteral(";Q:") + zeros + QStringLiteral(";L:") + zeros + QLatin1Char('@') + body;
    };
    // The inner call builds the text of one row, and the outer call repeats it twenty times.
    return area(QLatin1Char('1'), 20, 40, area(QLatin1Char('3'), 10, 120, QStringLiteral("NULL;")));
}

// Gives each bench a shown form that already carries the 200 leaves. The caption matters: the
// listing bench writes the same text into vc_sheet_name for its rows.
std::unique_ptr<TfrmBaseSplitForm> NewForm()
{
    auto form = std::make_unique<TfrmBaseSplitForm>();
    form->SetCaption(QStringLiteral("债券指令"));
    form->resize(1600, 1200);
    form->show();
    form->DefaultLayoutText = QStringLiteral("NULL;");
    form->LoadLayoutText(LayoutOf200());
    return form;
}

void SaveThroughTheGate(benchmark::State& state)
{
    auto form = NewForm();
    // The layout is saved once before the clock starts. The statements are then built a single
    // time, so all passes send the same block.
    form->SaveLayoutAs(QStringLiteral("大布局"), false, false);
    const QStringList statements = form->SaveLayoutStatements(QStringLiteral("大布局"), false, true);
    // The added separator closes the last statement as well. The list is kept beside the joined
    // text because the SQLite floor runs the statements one by one.
    const QString block = LayoutBlock(statements.join(QStringLiteral("; ")) + QStringLiteral("; "));
    double gateMs = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        ExecLayoutSql(block);
        gateMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    }
    // The benchmark's own timing can't be read from inside the function, so the sum kept by hand
    // becomes the average for the ratios. The lower bound of 1 rules out a division by zero.
    gateMs /= double(std::max<benchmark::IterationCount>(1, state.iterations()));
    // The floor: SQLite running the same statements in one transaction.
    Database& db = office->database();
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) {
        // The lock is held from begin to commit, so no other holder can put a statement inside
        // this transaction, and it is released between the twenty runs.
        auto lock = db.lock();
        db.exec(QStringLiteral("begin"));
        for (const QString& s : statements)
            db.exec(s);
        db.exec(QStringLiteral("commit"));
    }
    const double sqliteMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count() /
                            20;
    // The other floor: the same call with an empty block, the round trip every save pays.
    const QString empty = LayoutBlock(QString());
    const auto callStarted = std::chrono::steady_clock::now();
    // One empty call is short, so 200 are timed together and averaged.
    for (int i = 0; i < 200; ++i)
        ExecLayoutSql(empty);
    const double callMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - callStarted).count() /
                          200;
    state.counters["sqlite_ms"] = sqliteMs;
    state.counters["call_ms"] = callMs;
    state.counters["ratio"] = sqliteMs > 0 ? gateMs / sqliteMs : 0;
    // With 6 ms through the gate, 2 ms in SQLite and 1 ms for the empty call, ratio is 3 and
    // ratio_call is 2. Both report 0 when their divisor is 0.
    state.counters["ratio_call"] = callMs + sqliteMs > 0 ? gateMs / (callMs + sqliteMs) : 0;
    state.counters["text_kb"] = double(form->LayoutToText(form->plRootArea).size()) / 1024;
}
BENCHMARK(SaveThroughTheGate)->Unit(benchmark::kMillisecond)->MinTime(bench_support::MinSeconds(1));

void LoadTheDefault(benchmark::State& state)
{
    auto form = NewForm();
    // Removes the layouts of all operators and sheets, including those an earlier bench saved in
    // the same database.
    office->database().exec(QStringLiteral("delete from tformstate"));
    // The layout saved here has the 200 leaves, while the form's DefaultLayoutText is just NULL;
    // and rebuilding from that would measure very little.
    form->SaveLayoutAs(QStringLiteral("默认"), true, false);
    for (auto _ : state) {
        form->LoadDefaultLayout();
        QApplication::processEvents();
    }
}
BENCHMARK(LoadTheDefault)->Unit(benchmark::kMillisecond)->MinTime(bench_support::MinSeconds(1));

void ListHundredLayouts(benchmark::State& state)
{
    auto form = NewForm();
    // The table is emptied first so that the hundred rows below are all there is to list. Their
    // sheet name is the form's caption and their operator is the one main logs in. Each holds only
    // NULL; as its text, so the time is that of listing and not of long layouts.
    office->database().exec(QStringLiteral("delete from tformstate"));
    office->database().exec(
        QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 100) "
                       "insert into tformstate (vc_sheet_name, l_operator_no, vc_formname, vc_localpos, c_default) "
                       "select '债券指令', 2, '布局' || i, 'NULL;', '0' from n"));
    for (auto _ : state)
        form->RefreshSavedLayouts();
    state.counters["layouts"] = double(form->SavedLayouts().size());
}
BENCHMARK(ListHundredLayouts)->Unit(benchmark::kMillisecond)->MinTime(bench_support::MinSeconds(1));

// The instrument and the combination are set once before the loop, so every pass refreshes for the
// same pair.
void PanelRefresh(benchmark::State& state)
{
    TEnableInfo panel;
    panel.SetFormState(QStringLiteral("1"));
    panel.InterCode = QStringLiteral("600000SS");
    panel.Combination = QStringLiteral("111");
    for (auto _ : state)
        panel.Refresh(1);
}
BENCHMARK(PanelRefresh)->Unit(benchmark::kMillisecond)->MinTime(bench_support::MinSeconds(1));

}  // namespace

// The order counts: the application comes before any widget, the login before the memory tables
// are loaded, and office is set before a bench can use it. A failed login ends the run with exit
// code 1.
int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    office = &bo.office();
    RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,tsysteminfo,tsysparameter,toperconfigure,tstockinfo"));
    return bench_support::RunJoined(argc, argv);
}
