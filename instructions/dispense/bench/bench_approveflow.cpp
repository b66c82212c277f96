// Approval flows at desk scale, against an in-process back office: 1,000 class-3 instructions
// issued with 500 active flow rows beside the same issues with none (goal: at most 1.3 times),
// and the flow window's tree and list over 3,000 step rows in 500 flows (goal: 300 ms).
//   ./bench_approveflow
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "instructions/dispense/approveflow.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QTreeWidget>

#include <chrono>
#include <memory>

namespace {

// The seeding in main runs i from 0 to kFlowRows - 3, which adds 498 rows, so two more active rows
// must already be in the table to make 500. The window benchmark has its own set of 500 * 6 =
// 3,000 step rows.
constexpr int kIssues = 1000, kFlowRows = 500, kWindowFlows = 500, kWindowSteps = 6;

// Set by main to a fixture on its stack, so it is valid only while main runs; the benchmarks do
// run inside that time.
testing_support::BackOfficeFixture* g_bo = nullptr;

// A buy of 100 600036 for fund 1, combination 111, to trader 2, business class 3.
QByteArray Instruction()
{
    // The dates travel as integers in yyyyMMdd form, so 5 March 2024 would be 20240305. Begin and
    // end are both this day.
    const int today = testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")).toInt();
    TBiz2Packer p;
    p.BeginPack();
    p.AddDataset("stock");
    p.AddStrField("vc_inter_code", 8);
    p.AddStrField("c_entrust_direction", 1);
    p.AddFloatField("l_amount", 4);
    p.AddFloatField("en_price1", 12);
    p.AddIntField("l_basecombi_id");
    p.AddIntField("l_fund_id");
    p.FindField("vc_inter_code")->SetValue(QStringLiteral("600036SS"));
    p.FindField("c_entrust_direction")->SetValue(QStringLiteral("1"));
    p.FindField("l_amount")->SetValue(100);
    p.FindField("en_price1")->SetValue(33.6);
    p.FindField("l_basecombi_id")->SetValue(111);
    p.FindField("l_fund_id")->SetValue(1);
    // l_fund_id and l_basecombi_id exist in both datasets, so the values of "stock" are set before
    // this dataset is started, and its own follow after its fields are declared.
    p.AddDataset("instr");
    // l_daily_instruction_no and l_index_daily_modify are declared but given no value here; the
    // request carries no number of its own.
    for (const char* f : {"l_daily_instruction_no", "l_index_daily_modify", "l_fund_id", "l_basecombi_id", "l_begin_date",
                          "l_end_date", "l_operator_no", "l_direct_operator"})
        p.AddIntField(f);
    p.AddStrField("c_busin_class", 1);
    p.FindField("l_fund_id")->SetValue(1);
    p.FindField("l_basecombi_id")->SetValue(111);
    p.FindField("l_begin_date")->SetValue(today);
    p.FindField("l_end_date")->SetValue(today);
    p.FindField("l_operator_no")->SetValue(2);
    p.FindField("l_direct_operator")->SetValue(5);
    p.FindField("c_busin_class")->SetValue(QStringLiteral("3"));
    p.EndPack();
    return p.GetBytes();
}

// Returns the milliseconds for kIssues calls of the same request. The handler is called directly
// in this process, and both the request and the handler lookup are finished before the clock
// starts, so the figure holds only the handler's work.
double IssueAll(const QByteArray& request)
{
    const ServiceRequest r = testing_support::RequestAs(5, QStringLiteral("svc_dailydirect"), request);
    const auto handler = g_bo->services().find(r.service);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kIssues; ++i)
        benchmark::DoNotOptimize(handler(r));
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The same 1,000 issues with the demo flow beside 500 active rows of other accounts' flows,
// then with every flow inactive.
void Issue1000(benchmark::State& state)
{
    // Packed once and used for both halves, so the two sums differ by the state of the flow table
    // and not by what is sent.
    Database& db = g_bo->office().database();
    const QByteArray request = Instruction();
    double withMs = 0, withoutMs = 0;
    for (auto _ : state) {
        // The update has no where clause, so it switches the demo flow along with the seeded ones.
        // Setting the status before each half also makes every pass start the same way, whatever
        // the pass before left behind.
        db.exec(QStringLiteral("update tinstructionapproveflow set c_status = '1'"));
        withMs += IssueAll(request);
        db.exec(QStringLiteral("update tinstructionapproveflow set c_status = '2'"));
        withoutMs += IssueAll(request);
    }
    state.counters["with_flows_ms"] = withMs / double(state.iterations());
    state.counters["without_ms"] = withoutMs / double(state.iterations());
    // The time the benchmark library reports covers both halves and the updates between them; the
    // separate sums are what make the ratio meaningful. The guard avoids a division by zero.
    state.counters["ratio"] = withoutMs > 0 ? withMs / withoutMs : 0;
}
BENCHMARK(Issue1000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(2));

// The window built (its tree), then the whole list opened from the root with its steps.
void FlowWindow3000(benchmark::State& state)
{
    Database& db = g_bo->office().database();
    // Switches off the rows that are already there, so that the list holds only the flows inserted
    // next; the count check in the loop relies on this.
    db.exec(QStringLiteral("update tinstructionapproveflow set c_status = '2'"));
    // Every six consecutive rows share i / 6 as their workgroup id and form one flow. Row i = 8
    // belongs to group 1 as step 3, with limits 200000 to 300000; i = 11 is the last step of that
    // group and gets the open upper limit 9999999991000. Replacing instead of plainly inserting
    // matters because the library may enter this function several times while it settles the
    // number of iterations, and the ids from 100000 up come back each time.
    db.exec(
        QStringLiteral(
            "with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
            "insert or replace into tinstructionapproveflow (l_approve_flow_id, c_busin_class, l_fund_id, "
            "vc_approve_flow_name, l_order, l_approve_workgroup, l_workgroup_id, vc_entrust_directions, c_status, c_flow_approve_type, "
            "c_control_type, c_control_direction, en_approve_lower, en_approve_upper, l_company_no) select 100000 + i, "
            "'3', -1, '步骤' || i, i % %2 + 1, 1, i / %2, '1', '1', '2', '1', '1', (i % %2) * 100000, case when i % %2 "
            "= %2 - 1 then 9999999991000 else (i % %2 + 1) * 100000 end, 1 from n")
            .arg(kWindowFlows * kWindowSteps - 1)
            .arg(kWindowSteps));
    for (auto _ : state) {
        // Built anew in each pass, so construction and destruction are both part of the measured
        // time.
        instructions::TfrmApproveFlow window;
        QTreeWidget* tree = window.fmApproveFlow->tvFundBusiness;
        // Making the root current is what opens the list; the record count is read straight after
        // it, with no event loop in between.
        tree->setCurrentItem(tree->topLevelItem(0));
        benchmark::DoNotOptimize(window.fmApproveFlow->queryInfo->RecordCount());
        // One record stands for one flow, so 500 are expected although the table holds 3,000 step
        // rows.
        if (window.fmApproveFlow->queryInfo->RecordCount() != kWindowFlows)
            state.SkipWithError("the list does not hold the 500 flows");
    }
}
BENCHMARK(FlowWindow3000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The application object comes first because Qt widgets cannot be created without one, and it
    // is destroyed last.
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsOperator(bo, 1))
        return 1;
    // 250 two-step flows of other accounts beside the demo flow: 500 active rows in all.
    bo.office().database().exec(
        QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                       "insert into tinstructionapproveflow (l_approve_flow_id, c_busin_class, l_fund_id, "
                       "vc_approve_flow_name, l_order, l_approve_workgroup, l_workgroup_id, vc_entrust_directions, "
                       "c_status, c_flow_approve_type, c_control_type, c_control_direction, en_approve_lower, "
                       "en_approve_upper, l_company_no) select 1000 + i, '3', 5000 + i / 2, '审批', i % 2 + 1, 1, -1, "
                       "'12', '1', '2', '1', '1', (i % 2) * 1000000, case when i % 2 = 0 then 1000000 else "
                       "9999999991000 end, 1 from n")
            .arg(kFlowRows - 3));
    // Runs after the login and the seeding, so the benchmarks start from freshly loaded stores.
    // The flow table is not in this list, and the benchmarks change it without a refresh.
    RefreshMemStore(QStringLiteral("tfundinfo,tsysparameter,tdictionary,topfundright,toperator,tentrustdirection"));
    return bench_support::RunJoined(argc, argv);
}
