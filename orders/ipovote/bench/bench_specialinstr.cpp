// The subscription and vote instruction window as chenjie works it over an in-process back
// office on loopback with 500 more units of one account: the IPO page's code chosen, its units
// read and their availability asked (`IpoPageOver500Units`, goal 1 s); 100 vote rows issued
// one by one with their checks (`IssueHundredVotes`, goal 3 s); the management list read over
// 5,000 instruction versions (`ManagementListOf5000`, goal 1 s).
//   ./bench_specialinstr --benchmark_filter=IpoPage
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/ipovote/specialinstr.h"
#include "orders/services/instr/instrsupport.h"
#include "testing/testing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QDir>

namespace {

using namespace orders;

// Set in main to a fixture that outlives the benchmark run. Seeding and benchmarks alike go
// through it.
testing_support::BackOfficeFixture* g_bo = nullptr;

// Fund 30 with 500 units of one combination each, held by chenjie, each holding 600000.
void SeedUnits()
{
    testing_support::BackOfficeFixture& db = *g_bo;
    // Copied from fund 1, so the new fund shares its business date and market list.
    db.exec(QStringLiteral("insert into tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, c_fund_status, l_company_no, "
                           "l_business_date, vc_market_list) select 30, 'SG030', '申购基准账户', '1', 1, l_business_date, "
                           "vc_market_list from tfundinfo where l_fund_id = 1"));
    // Counts i from 1 to 500, giving units 30001 to 30500. The statements below select from these
    // rows, so this one must run before them.
    db.exec(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 500) "
        "insert into tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) select 30000 + i, 30, '单元' || i, '1' from n"));
    // The combination's number is the unit's times ten plus one, 300011 for unit 30001. The
    // holdings below repeat the same formula and must change together with it.
    db.exec(QStringLiteral("insert into tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) "
                           "select l_asset_id * 10 + 1, 30, l_asset_id, 'B' || l_asset_id, '组合' || l_asset_id, '1' "
                           "from tasset where l_fund_id = 30"));
    // Dated on the newest day already in tassetday. The current cash differs from unit to unit,
    // 1,030,001 for unit 30001, so a balance matched to the wrong unit would show.
    db.exec(QStringLiteral("insert into tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, "
                           "en_begin_cash) select (select max(l_date) from tassetday), 30, l_asset_id, 'CNY', "
                           "1000000 + l_asset_id, 1000000 from tasset where l_fund_id = 30"));
    db.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) "
                           "select 5, '2', 30, l_asset_id, 0, '12' from tasset where l_fund_id = 30"));
    // The fund's own right may exist already, hence the insert that ignores a duplicate.
    db.exec(QStringLiteral("insert or ignore into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, "
                           "vc_rights) values (5, '1', 30, 0, 0, '12')"));
    // Just the units 30001 to 30100 get a holding, 10,000 each. That is where the 100 votes of
    // IssueHundredVotes come from; a wider range here would change its expected count.
    db.exec(QStringLiteral(
        "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "
        "vc_report_code, l_current_amount, l_usable_amount) select 900000 + l_asset_id, "
        "cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer), 30, l_asset_id, l_asset_id * 10 + 1, '600000SS', "
        "'1', '600000', 10000, 10000 from tasset where l_fund_id = 30 and l_asset_id <= 30100"));
}

void IpoPageOver500Units(benchmark::State& state)
{
    // Built once outside the loop, so the passes measure entering the code again on a page that
    // already exists.
    TfrmIpoInstr page;
    int rows = 0;
    for (auto _ : state) {
        page.BcStockCode1->SetInterCode(QStringLiteral("732988SS"));
        if (!page.BcStockCode1Validate()) {
            state.SkipWithError("the code was refused");
            break;
        }
        rows = int(page.Units.size());
    }
    // A lower bound and not an exact count, because units from outside the seed may be listed as
    // well.
    if (rows < 500)
        state.SkipWithError("not every unit loaded");
    state.counters["units"] = rows;
}
BENCHMARK(IpoPageOver500Units)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// Every run issues beside the same instructions: its own are taken back.
void IssueHundredVotes(benchmark::State& state)
{
    // The first local, so it is destroyed last, after the form of the final pass has gone.
    bench_support::SameRowsEveryRun keep(g_bo->office().database());
    int issued = 0;
    for (auto _ : state) {
        // Building the form, choosing the code and ticking the rows are left out of the time; what
        // is measured is btnOkClick alone.
        state.PauseTiming();
        TVotingInstrForm form;
        form.fmVotingCode->SetInterCode(QStringLiteral("738000SS"));
        form.fmVotingCodeValidate();
        form.dtDate->setDate(QDate::fromString(QString::number(GetServerDateNum()), QStringLiteral("yyyyMMdd")));
        // A motion no earlier pass voted on: a repeated one is refused.
        form.edtAgree->SetValueText(QString::number(bench_support::FreshNumber(100)));
        form.MotionEditValidate(form.edtAgree);
        // Drops the ticks first, so that the loop below decides alone which rows are issued.
        form.SelectAll(false);
        // Of the 500 units in fund 30, the holding test leaves the 100 that were given stock,
        // which is the number checked at the end.
        for (TTreeRowData* r : form.HoldingRows())
            if (form.Value(r, "L_FUND_ID") == 30 && form.Value(r, "L_CURRENT_AMOUNT") > 0)
                form.SetTick(r, true);
        state.ResumeTiming();
        form.btnOkClick();
        issued = form.LastSuccesses;
    }
    // An exact test: fewer means that votes were refused, more that rows outside the seeded
    // holdings were ticked.
    if (issued != 100)
        state.SkipWithError("not every vote issued");
    state.counters["issued"] = issued;
}
BENCHMARK(IssueHundredVotes)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(2));

void ManagementListOf5000(benchmark::State& state)
{
    {
        testing_support::BackOfficeFixture& db = *g_bo;
        // Made afresh on every run.
        db.exec(QStringLiteral("delete from tinstructionstock where l_daily_instruction_no between 700001 and 705000; "
                               "delete from tinstruction where l_daily_instruction_no between 700001 and 705000"));
        // Numbers 700001 to 705000, the very range deleted above. If one of the two ranges moves
        // without the other, a second run meets its own old rows.
        db.exec(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 5000) "
            "insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, "
            "c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, "
            "l_date, l_time, l_operator_no, c_dispense_status, l_direct_date, l_direct_time, c_entrust_execute_status, "
            "c_deal_execute_status) select 700000 + i, 1, 1, 111, '3', '1', '1', 5, "
            "cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer), 20991231, "
            "cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer), 93000, 0, '1', "
            "cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer), 93000, '1', '1' from n"));
        // Selects from the instructions just inserted, so it must follow them and gives one stock
        // row for each. The balance agrees with the amount and price: 1,000 at 15.2 is 15,200.
        db.exec(QStringLiteral(
            "insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, "
            "vc_inter_code, c_market_no, c_entrust_direction, l_amount, en_price1, l_asset_id, en_balance, c_price_type, "
            "c_entrust_execute_status, c_deal_execute_status, l_date, l_end_date) select l_daily_instruction_no, 1, 1, "
            "111, '732988SS', '1', 'C', 1000, 15.2, 11, 15200, '1', '1', '1', l_date, 20991231 from tinstruction "
            "where l_daily_instruction_no between 700001 and 705000"));
    }
    // Created after the rows are in place, so seeding does not overlap with the window's life.
    TFrmSpecialInstrMgnt desk;
    int rows = 0;
    for (auto _ : state) {
        // The record count is read right after this handler, so the measured pass covers the query
        // up to the point where its rows can be counted.
        desk.btnQueryClick();
        rows = desk.kwqryInstrInfo->RecordCount();
    }
    // A lower bound again, since instructions made elsewhere may be listed beside the 5,000.
    if (rows < 5000)
        state.SkipWithError("not every version listed");
    state.counters["rows"] = rows;
}
BENCHMARK(ManagementListOf5000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

}  // namespace

// Logs in before seeding, unlike a set-up that needs its rows for the login; the refresh of the
// memory store still comes last before the run.
int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::ScopedProgramDir dir;
    bench_support::LinkProgramFiles(dir);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsOperator(bo, 5))
        return 1;
    QDir().mkpath(dir.file(QStringLiteral("UserData/5")));
    SeedUnits();
    // Names the seeded tables tcombi, tasset, tfundinfo and topfundright, so SeedUnits must have
    // run by now.
    RefreshMemStore(QStringLiteral("tstockinfo,tcombi,tasset,tfundinfo,tcompanyinfo,toperator,topfundright,"
                                   "tentruststockholder,tmarketinfo,tentrustdirection,tpriceinterval"));
    return bench_support::RunJoined(argc, argv);
}
