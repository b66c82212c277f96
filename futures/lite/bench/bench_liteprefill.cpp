// The compact desk's vertical ticket over an in-process back office as lina: a quote row of
// her own list onto a contract the ticket does not hold yet (the chain, the contract check
// with its loads, the price and amount checks; goal p50 50 ms), and the lock file of her
// locked fields brought back with their checks (goal p50 60 ms).
//   ./bench_liteprefill --benchmark_filter=QuoteRow
#include "testing/bench/benchsupport.h"
#include "futures/lite/bench/linalitedesk.h"
#include "futures/lite/bench/futureslitedesk.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/lite/tickets/futureliteticket.h"
#include "orders/services/entrust/entrustlock.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace {

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Her ask-1 row of a contract as her own list hands it over.
futures::RHqEntrData Row(const QString& Inter, const QString& Market, const QString& Code, double Bid, double Ask)
{
    futures::RHqEntrData r;
    r.vc_inter_code = Inter;
    r.c_market_no = Market;
    r.vc_report_code = Code;
    r.ColumnMode = 3;
    r.en_buy_price1 = Bid;
    r.en_sale_price1 = Ask;
    r.en_last_price = Ask;
    r.en_pre_settlement_price = Bid;
    r.l_offset_price = 2;
    r.l_default_amount = 2;
    return r;
}

void QuoteRow(benchmark::State& state)
{
    futures::TfrmFutureSingleEntrustLite ticket(nullptr, true);
    ticket.show();
    ticket.activateWindow();
    bench_support::Settle();
    const futures::RHqEntrData rows[] = {
        Row(QStringLiteral("CU2703SQ"), QStringLiteral("3"), QStringLiteral("CU2703"), 72290, 72310),
        Row(QStringLiteral("M2705DS"), QStringLiteral("9"), QStringLiteral("M2705"), 2889, 2891)};
    std::vector<double> fills;
    int n = 0;
    QStringList boxes;
    for (auto _ : state) {
        const futures::RHqEntrData& row = rows[n++ % 2];
        QElapsedTimer t;
        boxes += testing_support::RefuseBoxesDuring([&] {
            t.start();
            ticket.FillFromQuoteRow(nullptr, row);
            fills.push_back(t.nsecsElapsed() / 1e6);
        });
        if (ticket.ContractBox->GetInterCode() != row.vc_inter_code || !ticket.Valid.StockCodeValid) {
            state.SkipWithError("the row's contract was refused");
            return;
        }
    }
    state.counters["fill_p50_ms"] = Median(fills);
    state.counters["boxes"] = boxes.size();
    state.counters["amount"] = double(ticket.edtEntrustAmount->GetAsInt64());
}
BENCHMARK(QuoteRow)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(30));

void RestoreLocks(benchmark::State& state)
{
    // The operator's layout folder, as the shell's login leaves it.
    QDir().mkpath(QFileInfo(orders::LockConfigFileName()).absolutePath());
    QFile::remove(orders::LockConfigFileName());
    futures::TfrmFutureSingleEntrustLite ticket(nullptr, true);
    ticket.show();
    bench_support::Settle();
    // Her fields locked once through their buttons: the file the next run reads.
    ticket.SetPushedQuote(QStringLiteral("M2705DS"), bench_support::MealQuote());
    testing_support::RefuseBoxesDuring([&] {
        ticket.ContractBox->SetInterCode(QStringLiteral("M2705DS"));
        ticket.ContractBox->ResetValidation();
        ticket.ContractBox->Validate();
        for (QPushButton* b : {ticket.LockInvestType, ticket.LockAccount, ticket.LockUnit, ticket.LockContract,
                               ticket.LockDirection, ticket.LockOpenClose})
            if (b && b->isVisibleTo(&ticket))
                b->click();
    });
    QFile file(orders::LockConfigFileName());
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no lock file");
        return;
    }
    const QByteArray saved = file.readAll();
    file.close();
    std::vector<double> restores;
    int locked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ticket.UnlockAllFields();
        QFile out(orders::LockConfigFileName());
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(saved) != saved.size()) {
            state.SkipWithError("lock file not written");
            return;
        }
        out.close();
        state.ResumeTiming();
        QElapsedTimer t;
        testing_support::RefuseBoxesDuring([&] {
            t.start();
            ticket.RestoreLocks();
            restores.push_back(t.nsecsElapsed() / 1e6);
        });
        locked = 0;
        for (QPushButton* b : {ticket.LockInvestType, ticket.LockAccount, ticket.LockUnit, ticket.LockContract,
                               ticket.LockDirection, ticket.LockOpenClose})
            locked += b && b->text() == QStringLiteral("解锁");
    }
    state.counters["restore_p50_ms"] = Median(restores);
    state.counters["fields_locked"] = locked;
}
BENCHMARK(RestoreLocks)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(30));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::ScopedProgramDir dir;
    bench_support::LinkProgramFiles(dir);
    testing_support::BackOfficeFixture bo;
    if (!lina_lite_desk::Prepare(bo))
        return 1;
    return bench_support::RunJoined(argc, argv);
}
