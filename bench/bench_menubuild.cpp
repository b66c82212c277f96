// The menu build over 1,000 rows (100 groups of 9 items), with the side menu bar's buttons.
#include "bench/benchsupport.h"
#include "client/menumanager.h"
#include "client/tnmenu.h"

#include <QApplication>
#include <QMdiArea>
#include <QTabBar>

#include <benchmark/benchmark.h>

namespace {

// Gives groups * (items + 1) rows. Item numbers are the group's number plus i: group 3 is 10300
// and its item 2 is 10302. Numbers stay unique only while items is below 100.
std::vector<TMenuRow> Rows(int groups, int items)
{
    std::vector<TMenuRow> rows;
    for (int g = 0; g < groups; ++g) {
        TMenuRow r;
        r.vc_menu_no = QString::number(10000 + g * 100);
        r.vc_menu_name = QStringLiteral("组") + QString::number(g);
        r.vc_parentmenu_no = QStringLiteral("-");
        r.c_menu_type = QStringLiteral("1");
        rows.push_back(r);
    }
    // Items after every group, as the menu query orders them.
    for (int g = 0; g < groups; ++g)
        for (int i = 1; i <= items; ++i) {
            TMenuRow r;
            r.vc_menu_no = QString::number(10000 + g * 100 + i);
            r.vc_menu_name = QStringLiteral("项") + r.vc_menu_no;
            r.vc_parentmenu_no = QString::number(10000 + g * 100);
            r.c_menu_type = QStringLiteral("1");
            // Only a group's first item has a hotkey, and the keys cycle through F1 to F12, so
            // groups 0 and 12 both ask for Ctrl+F1.
            r.vc_hotkey = i == 1 ? QStringLiteral("Ctrl+F%1").arg(1 + g % 12) : QString();
            rows.push_back(r);
        }
    return rows;
}

void BM_BuildMenu(benchmark::State& state)
{
    const std::vector<TMenuRow> rows = Rows(100, 9);
    // Everything is built anew in each pass, and construction and teardown are timed with the
    // build. The manager is declared after owner and so is destroyed first, while the tab bar, MDI
    // area and menu bar it was given still exist; owner then deletes those.
    for (auto _ : state) {
        QWidget owner;
        auto* tabs = new QTabBar(&owner);
        auto* mdi = new QMdiArea(&owner);
        auto* bar = new TTnMenu(&owner);
        TMenuManager menu(&owner, tabs, mdi, bar);
        menu.BuildMenu(rows);
        benchmark::DoNotOptimize(menu.Menus().size());
    }
    state.counters["rows"] = double(rows.size());
}
BENCHMARK(BM_BuildMenu)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    return bench_support::RunBenchmarks(argc, argv);
}
