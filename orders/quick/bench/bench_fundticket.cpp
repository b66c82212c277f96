// The listed-fund desk as zhangwei against an in-process back office on loopback: the ticket
// shown with five remembered locks replayed to its first focus; a redemption sent without
// confirmation boxes up to the panes' hand-over; the holdings pane over 10,000 rows.
//   ./bench_fundticket --benchmark_filter=Holdings
#include "orders/desk/bench/tradedeskbench.h"
#include "framework/ui/pickers/baseedit.h"
#include "orders/quick/ufundsingleentrustframe.h"
#include "orders/quick/uformfundstockinfo.h"
#include "orders/quick/uformfundtrademain.h"
#include "orders/services/entrust/entrustlock.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

std::unique_ptr<orders::TfrmFundTradeMain> g_desk;
orders::TFundSingleEntrust* g_ticket = nullptr;
testing_support::BackOfficeFixture* g_bo = nullptr;
// The ticket's last refusal: a bench has no one to answer a box.
std::string g_refusal;

// Account 1, unit 11, 501018, redemption and the limit price type, all locked.
void WriteFiveLocks()
{
    const QString s = orders::fundticket::kLockSection;
    const std::pair<const char*, const char*> values[] = {{"bcAccount", "1"},
                                                          {"bcAsset", "11"},
                                                          {"bcStockCode", "501018SS"},
                                                          {"bcEntrustDirection", "q"},
                                                          {"bcPriceType", "0"}};
    for (const auto& [key, value] : values)
        orders::WriteLockConfig(s, QString::fromLatin1(key), QString::fromLatin1(value));
    for (const char* button :
         {"btnLockAccount", "btnLockAsset", "btnLockStockCode", "btnLockEntrustDir", "btnLockPriceType"})
        orders::WriteLockConfig(s, QString::fromLatin1(button), QStringLiteral("1"));
}

int LockedCount()
{
    const orders::TEntrustLocker& l = g_ticket->Locker;
    return int(l.LockAccount) + int(l.LockAsset) + int(l.LockStockCode) + int(l.LockDirection) + int(l.LockPriceType);
}

void ShowWithLocksReplayed(benchmark::State& state)
{
    int locked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g_ticket->hide();
        g_ticket->UnlockAllInputs();
        WriteFiveLocks();
        state.ResumeTiming();
        g_ticket->show();
        state.PauseTiming();
        locked = LockedCount();
        state.ResumeTiming();
    }
    // The price type's lock has no button on this desk: four come back locked.
    state.counters["locked"] = locked;
    if (locked < 4)
        state.SkipWithError("the locks were not replayed");
}
BENCHMARK(ShowWithLocksReplayed)->Unit(benchmark::kMillisecond);

// Every run redeems from the same holding beside the same entrusts: its own are taken back.
void SendRedemptionToThePanes(benchmark::State& state)
{
    bench_support::SameRowsEveryRun keep(g_bo->office().database());
    g_ticket->hide();
    g_ticket->UnlockAllInputs();
    WriteFiveLocks();
    g_ticket->show();
    if (LockedCount() < 4) {
        state.SkipWithError("the locks were not replayed");
        return;
    }
    int sent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g_ticket->edtAmount->SetValue(QStringLiteral("1"));
        const qint64 before =
            g_bo->office().database().scalar(QStringLiteral("select count(*) from tentrusts")).toLongLong();
        state.ResumeTiming();
        g_ticket->btnYesClick();
        state.PauseTiming();
        if (g_bo->office().database().scalar(QStringLiteral("select count(*) from tentrusts")).toLongLong() != before + 1) {
            state.SkipWithError(("the redemption was not placed: " + g_refusal).c_str());
            return;
        }
        ++sent;
        // The reset keeps the locked pickers.
        state.ResumeTiming();
    }
    state.counters["entrusts"] = sent;
}
BENCHMARK(SendRedemptionToThePanes)->Unit(benchmark::kMillisecond);

void HoldingsOverTenThousandRows(benchmark::State& state)
{
    for (auto _ : state)
        g_desk->HoldingsPane()->RefreshHoldings();
    state.counters["rows"] = double(g_desk->HoldingsPane()->kwqrybase->RecordCount());
}
BENCHMARK(HoldingsOverTenThousandRows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    // 10,000 more listed funds held by unit 11.
    bo.exec(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 10000) "
        "insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, c_status, "
        "en_last_price) select 'B' || i || 'SS', printf('7%05d', i), '基金' || i, '1', 'F', '1', 1 from n"));
    bo.exec(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 10000) "
        "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "
        "vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_stock_type, "
        "l_current_amount, l_usable_amount) select 500000 + i, (select max(l_date) from tunitstock), 1, 11, 111, "
        "'B' || i || 'SS', '1', printf('7%05d', i), 'B880100001', '23560', '1', '1', 'F', 1000, 1000 from n"));
    if (!bench_support::LogInToTradeDesk(bo))
        return 1;
    RefreshMemStore(QStringLiteral("tinvestfundinfo,tmarketdirection"));
    // The operator's folder, where the lock file goes.
    QDir().mkpath(QFileInfo(orders::LockConfigFileName()).absolutePath());
    orders::InstallEntrustPaneFactories();
    orders::InstallRealDealPaneFactories();
    g_desk = std::make_unique<orders::TfrmFundTradeMain>();
    g_desk->resize(1400, 800);
    g_desk->show();
    QCoreApplication::processEvents();
    g_ticket = g_desk->Ticket();
    g_ticket->OnMessage = [](const QString& text) { g_refusal = text.toStdString(); };
    const int rc = bench_support::RunJoined(argc, argv);
    g_desk.reset();
    return rc;
}
