// The single-account instruction form over 10,000 cached securities, against an in-process back
// office on loopback, as chenjie in account mode 3: one security validated with its strip filled
// (the two availability calls included), the same two calls alone, and one issue of a buy.
// `without_office_ms` is the validation less the two calls: what the form and the cache cost.
//   ./bench_singleinstr --benchmark_filter=Validate
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/layouts/frominstrinterface.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/forms/singleinstr.h"
#include "orders/services/enable/enablepublic.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <memory>
#include <vector>

using instructions::TfrmSingleInstr;

namespace {

constexpr int kSecurities = 10000;

std::unique_ptr<TfrmSingleInstr> g_form;
double g_validateP50 = 0;

QString Security(int i)
{
    return QStringLiteral("S%1").arg(i);
}

void ValidateSecurity(benchmark::State& state)
{
    std::vector<double> ms;
    int i = 0;
    for (auto _ : state) {
        g_form->BcStockCode->SetInterCode(Security(i++ % kSecurities));
        QElapsedTimer t;
        t.start();
        const bool ok = g_form->BcStockCodeValidate();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!ok) {
            state.SkipWithError("security refused");
            break;
        }
    }
    g_validateP50 = bench_support::Percentile(ms, 0.5);
    state.counters["p50_ms"] = g_validateP50;
    state.counters["p99_ms"] = bench_support::Percentile(ms, 0.99);
}
BENCHMARK(ValidateSecurity)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(300));

// The two availability requests a validation sends, as the form sends them.
void AvailabilityCalls(benchmark::State& state)
{
    const int fund = g_form->fmFund->GetAsInteger();
    const int asset = g_form->bcasset->GetAsInteger();
    orders::QIN_AMOUNT amount;
    amount.c_entrust_direction = QStringLiteral("1");
    amount.l_basecombi_id = g_form->BcCombi1->GetAsInteger();
    amount.vc_inter_code = Security(0);
    amount.vc_query_type = QStringLiteral("INSTRENABLE");
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        double t0 = 0, tn = 0;
        QString error;
        orders::GetInstrEnableBalances(QStringLiteral("1"), fund, asset, QStringLiteral("CNY"), 0, t0, tn, error);
        orders::TAmountOutArray amounts;
        benchmark::DoNotOptimize(orders::QueryEnableAmounts({&amount}, amounts));
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const double p50 = bench_support::Percentile(ms, 0.5);
    state.counters["p50_ms"] = p50;
    if (g_validateP50 > 0)
        state.counters["without_office_ms"] = g_validateP50 - p50;
}
BENCHMARK(AvailabilityCalls)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(300));

// "确定" on a buy of 100 shares of the locked security: the own availability check, the
// temporary number, the issue service and the desk's hand-over.
void Issue(benchmark::State& state)
{
    g_form->BcStockCode->SetInterCode(QStringLiteral("600000SS"));
    if (!g_form->BcStockCodeValidate() || (g_form->btnLockStockCode->click(), false)) {
        state.SkipWithError("600000 refused");
        return;
    }
    int issued = 0;
    g_form->OnInstructionIssued = [&](const orders::IN_DAILYDIRECT&, const std::vector<orders::IN_DAILYSTOCK>&,
                                      const QString&, int) { ++issued; };
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        g_form->fmEntrustDirection->SetValue(QStringLiteral("1"));
        g_form->fmEntrustDirectionValidate();
        g_form->cboTargetType->SetValue(QStringLiteral("1"));
        g_form->cboTargetTypeChange();
        g_form->edtPrice->setText(QStringLiteral("7.85"));
        g_form->edtPriceValidate();
        g_form->edtAmount->setText(QStringLiteral("100"));
        g_form->edtAmountValidate();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        g_form->BtnYesClick();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    state.counters["p50_ms"] = bench_support::Percentile(ms, 0.5);
    state.counters["issued"] = issued;
    if (issued != int(ms.size()))
        state.SkipWithError("an issue failed");
}
BENCHMARK(Issue)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(100));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    if (!bench_support::LogInAsOperator(bo, 5))
        return 1;
    Database& db = bo.office().database();
    db.exec(QStringLiteral("update tcompanyinfo set c_account_mode = '3'"));
    // No risk rules judge the bench's buys: the issue is measured, not the rules.
    db.exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 60192"));
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, "
                           "c_stock_type, vc_pinyin, l_amount_per_hand, en_last_price, en_pre_close_price, "
                           "en_ref_price) select 'S' || i, 700000 + i, '测试证券' || i, '1', '0', 'CS' || i, 100, 10, "
                           "10, 10 from n")
                .arg(kSecurities - 1));
    RefreshMemStore(QStringLiteral("tstockinfo,tcompanyinfo,tsysparameter"));
    g_form = std::make_unique<TfrmSingleInstr>();
    g_form->resize(1200, 760);
    g_form->show();
    QCoreApplication::processEvents();
    if (g_form->fmFund->GetValue().isEmpty() || !g_form->fmFundValidate())
        return 1;
    const int rc = bench_support::RunJoined(argc, argv);
    g_form.reset();
    return rc;
}
