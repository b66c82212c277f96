// The interbank instruction model against an in-process back office on loopback: a pledged repo
// of 20 bonds loaded by its key text and built into its batch; bond deals checked and confirmed
// through svc_realdeal; the fee function's block of CalFeeDetail.
//   ./bench_bankinstrbatch
#include "bank/instr/bonddealmgnt.h"
#include "bank/instr/fixedtradedef.h"
#include "bank/instr/mortagagerepomgnt.h"
#include "bank/instr/tests/interbankdeals.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "instructions/engine/instrissue.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>

namespace {

// Counts the repo's own two bonds and the 18 added by PledgeMoreBonds, which is why the inserts
// run to kPledged - 2. LoadAndBuildRepo checks the built batch against the full 20.
constexpr int kPledged = 20;
// Set by main to its local fixture before the benchmarks run; not owned here.
testing_support::BackOfficeFixture* g_bo = nullptr;
// Rises across all passes, so a deal number such as BENCH-1 is used once per run of the program.
int g_deal = 0;

// Text, because it is appended to the repo's key; CheckAndConfirmDeal converts it to a number.
QString Today()
{
    return testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd"));
}

// The repo 950102 of 信用债组合 with its two bonds and 18 more.
void PledgeMoreBonds(Database& db)
{
    // Copies 240001IB into PB101IB to PB118IB, so the added bonds differ from it only in codes and
    // name.
    db.exec(
        QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
            "insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin, "
            "l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status, c_asset_class, l_sell_unit, "
            "vc_currency_no, en_pre_close_price, l_repo_days, l_date) select 'PB' || (100 + i) || 'IB', 'PB' || (100 + i), "
            "'质押债' || i, c_market_no, c_stock_type, vc_pinyin, l_amount_per_hand, en_last_price, en_par_value, "
            "l_list_date, c_status, c_asset_class, l_sell_unit, vc_currency_no, en_pre_close_price, l_repo_days, l_date "
            "from tstockinfo, n where vc_inter_code = '240001IB'")
            .arg(kPledged - 2));
    // Adds the 18 new codes to the repo under fund 3 and combination 311, next to the two pledges
    // it already has.
    db.exec(
        QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
            "insert into tinstructionhgmortagage (l_daily_instruction_no, l_index_daily_modify, l_date, l_fund_id, "
            "l_basecombi_id, vc_inter_code, en_ratio, l_mortagage_amount, c_invest_type, c_mortagage_side) select 950102, "
            "1, %2, 3, 311, 'PB' || (100 + i) || 'IB', 1, 1000, '1', '1' from n")
            .arg(kPledged - 2)
            .arg(Today()));
}

void LoadAndBuildRepo(benchmark::State& state)
{
    // The instruction number is the second part of the key and the business date the last one.
    const QString key = QStringLiteral("2|950102|1||0|1|0|") + Today();
    // Taken once before the loop, so the difference at the end covers the calls of all passes.
    const size_t before = g_bo->office().journal().entries().size();
    for (auto _ : state) {
        // A new model each pass, so nothing loaded earlier can shorten the work.
        bank::TMortagageRepoMgnt m;
        m.InitFromKeyText(key);
        instructions::TBatchInstrDirect batch;
        m.BuildBatch(batch);
        // Has to be worked out before the batch is freed. The size is tested first, so batch[0] is
        // not touched when the batch is empty.
        const bool whole = batch.size() == 1 && batch[0].Bonds.size() == size_t(kPledged);
        // Frees the built instructions ahead of the check, so the failing path releases them too.
        bank::FreeInstrDirects(batch);
        if (!whole) {
            state.SkipWithError("the repo was not built with its bonds");
            break;
        }
    }
    const auto entries = g_bo->office().journal().entries();
    state.counters["calls"] = double(entries.size() - before) / double(state.iterations());
}
BENCHMARK(LoadAndBuildRepo)->Iterations(bench_support::Passes(1000))->Unit(benchmark::kMillisecond);

// zhangwei's line 950201, ten pieces a deal, each under a number of its own.
void CheckAndConfirmDeal(benchmark::State& state)
{
    for (auto _ : state) {
        // Loading the line and filling in the deal are not timed, just ConfirmDeal with its
        // checks.
        state.PauseTiming();
        bank::BondDealMgnt m;
        // The result is tested only after the confirm, together with its return code, so a failed
        // load also ends the run with an error.
        const bool loaded = m.LoadDeal(Today().toInt(), 1, QString(), QString(), QStringLiteral("950201"),
                                       QStringLiteral("1"), false, QStringLiteral("1"));
        m.Deal.DealNo = QStringLiteral("BENCH-%1").arg(++g_deal);
        m.Deal.Amount = 10;
        // Deals at the instruction's own prices, so the deal does not deviate from what was
        // ordered.
        m.Deal.DealNetPrice = m.Deal.NetPrice;
        m.Deal.DealFullPrice = m.Deal.FullPrice;
        // Balances must agree with amount and price: 10 pieces at 101.25 would make 1012.50.
        m.Deal.NetBalance = 10 * m.Deal.NetPrice;
        m.Deal.FullBalance = 10 * m.Deal.FullPrice;
        state.ResumeTiming();
        int rc = 0;
        testing_support::RefuseBoxesDuring([&] { rc = m.ConfirmDeal(); });
        // Only a return of 1 counts as confirmed; m.Message then supplies the reason for the error
        // text.
        if (!loaded || rc != 1) {
            state.SkipWithError(qPrintable(QStringLiteral("the deal was not confirmed: ") + m.Message));
            break;
        }
    }
    state.counters["service_ms"] = bench_support::MeanServiceMs(g_bo->office(), "svc_realdeal");
}
// Every pass deals ten more pieces on the same line, so 200 passes take 2000 from it. A fixed
// count keeps the library from choosing a larger number of its own.
BENCHMARK(CheckAndConfirmDeal)->Iterations(bench_support::Passes(200))->Unit(benchmark::kMillisecond);

void FeeDetail(benchmark::State& state)
{
    for (auto _ : state) {
        // Cleared on each pass, so a fee left from the one before cannot satisfy the check.
        double settle = 0, trade = 0, transfer = 0;
        const bool charged = bank::CalFeeDetail(3, 31, QStringLiteral("240001IB"), 10000, 101.25, QStringLiteral("2"),
                                                QStringLiteral("1"), QStringLiteral("3"), settle, trade, transfer, 2.12);
        // The settlement fee for these arguments must be exactly 150. It depends on the fee data
        // in the fixture, so a change there needs a new figure here.
        if (!charged || settle != 150) {
            state.SkipWithError("no fees");
            break;
        }
    }
}
BENCHMARK(FeeDetail)->Unit(benchmark::kMillisecond);

}  // namespace

// The order matters: the deals and the extra pledges go into the database first, then the operator
// logs in, and RefreshMemStore loads the tables last, so that the models find the added bonds in
// memory. A failed login ends the program with 1 before anything is measured.
int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    AddInterbankDeals(bo);
    PledgeMoreBonds(bo.office().database());
    bo.exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (60037, '')"));
    // zhangwei deals on the line dispensed to him; the repo is loaded in the same session.
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    RefreshMemStore(QStringLiteral("ttraderival,ttraderivaltemplate,tmarketinfo,tstockinfo,tstocktype,tbondproperty,"
                                   "tsysparameter,tdictionary,tfundinfo,tasset,tcombi,toperator,toperconfigure,"
                                   "topmenurights,topfundright,tentrustdirection,tunitstock"));
    return bench_support::RunJoined(argc, argv);
}
