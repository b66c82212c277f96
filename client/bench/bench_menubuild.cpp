// The menu build over 1,000 rows (100 groups of 9 items), with the side menu bar's buttons;
// with the back-office fixture (TARN_TESTS=ON), also one desk journey timed: the program's
// start to its login window, the login to the main window with its menu built, and a side
// menu bar click to the securities list painted with 10,000 rows.
#include "testing/bench/benchsupport.h"
#include "client/menumanager.h"
#include "client/tnmenu.h"

#include <QApplication>
#include <QMdiArea>
#include <QTabBar>

#include <benchmark/benchmark.h>

#ifdef TARN_DESK_JOURNEY
#include "client/frmmain.h"
#include "client/startup.h"
#include "client/tarnapplication.h"
#include "testing/backoffice_fixture.h"
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#endif

namespace {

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
            r.vc_hotkey = i == 1 ? QStringLiteral("Ctrl+F%1").arg(1 + g % 12) : QString();
            rows.push_back(r);
        }
    return rows;
}

void BM_BuildMenu(benchmark::State& state)
{
    const std::vector<TMenuRow> rows = Rows(100, 9);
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

#ifdef TARN_DESK_JOURNEY
// One run: the program's objects live for the process, as they do in the program.
void DeskJourney()
{
    testing_support::BackOfficeFixture bo;
    bo.office().database().exec(QStringLiteral(
        "insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin) "
        "with recursive n(i) as (select 0 union all select i + 1 from n where i < 9999) "
        "select 'B' || i, substr('000000' || (300000 + i), -6), '中国测试' || i, case i % 2 when 1 then '1' else '2' end, "
        "'0', 'ZGCS' || i from n"));
    journeys::DeskFolder folder(bo.office().port());
    QDir::setCurrent(folder.dir().path());
    const journeys::Operator& admin = journeys::DemoOperator("admin");
    journeys::Desk desk(admin);
    QElapsedTimer clock;
    qint64 loginShown = -1, loginClicked = -1, menuBuilt = -1, clicked = -1, placed = -1, painted = -1;
    testing_support::WhenModalNamed(
        QStringLiteral("frmLogin"),
        [&](QWidget* w) {
            loginShown = clock.elapsed();
            loginClicked = clock.elapsed();
            desk.LogIn(w, admin);
        },
        120000);
    auto* ready = new QTimer(qApp);
    ready->setInterval(1);
    QObject::connect(ready, &QTimer::timeout, ready, [&] {
        TfrmMain* main = desk.Main();
        if (!main || !main->isVisible() || main->tnMenu->ItemsCount() == 0 || QApplication::activeModalWidget())
            return;
        ready->stop();
        menuBuilt = clock.elapsed();
        desk.OpenFromSideBar(QStringLiteral("系统管理"), QStringLiteral("证券信息"), [&] { clicked = clock.elapsed(); });
        placed = clock.elapsed();
        if (QWidget* list = desk.WaitForWindow(QStringLiteral("证券信息"), 10000)) {
            list->repaint();
            painted = clock.elapsed();
        }
        QCoreApplication::exit(0);
    });
    ready->start();
    clock.start();
    TarnClientMain();
    std::printf("desk journey (ms): start_to_login %lld, login_to_menu %lld, click_to_list_placed %lld "
                "(the list's own open), click_to_10000_rows_painted %lld\n",
                loginShown, menuBuilt - loginClicked, placed - clicked, painted - clicked);
}
#endif

}  // namespace

int main(int argc, char** argv)
{
#ifdef TARN_DESK_JOURNEY
    bench_support::OffscreenApp<TTarnApplication> app(argc, argv);
#else
    bench_support::OffscreenApp<QApplication> app(argc, argv);
#endif
    const int rc = bench_support::RunBenchmarks(argc, argv);
#ifdef TARN_DESK_JOURNEY
    DeskJourney();
    std::fflush(nullptr);
    std::_Exit(rc);  // the desk's threads and windows end with the process, as in the program
#endif
    return rc;
}
