// "确定" of "质押式回购" for a financing repo pledging 50 bonds of fund 1's fixed-income unit,
// against an in-process back office: from the click to the issued repo (`save_50`, one
// availability call per pledged bond included), and the same path in its steps: the entry's
// checks (`validate_ms`), the 50 availability calls and their check (`checks_ms`) and the issue
// (`issue_ms`); and the deal of such a repo, dispensed, loaded with its 50 pledges and confirmed
// through "svc_realdeal" with 50 "Bond" fields (`deal_50`).
//   ./bench_repoissue
#include "bank/frame/ubuttonbar.h"
#include "bank/instr/hgdealmgnt.h"
#include "bank/instr/mortagagerepomgnt.h"
#include "bank/instr/umortagagerepoinfo.h"
#include "bank/instr/umortagagerepotrade.h"
#include "testing/bench/benchsupport.h"
#include "bank/instr/bench/pledgebonds.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "backoffice/core/database.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include <chrono>
#include <memory>

namespace {

// The form entry, the seeding in main and the final bond count in ConfirmRepoDeal share this
// number. With 50, both Entered and pledge_bonds::Seed produce the codes P100000IB to P100049IB.
constexpr int kBonds = 50;

// Points at the fixture that lives on main's stack and is not owned here. It is set before the
// benchmarks run and must not be used after main returns.
testing_support::BackOfficeFixture* g_bo = nullptr;

// Returns fractional milliseconds, so a step of 1500 microseconds counts as 1.5 and short steps do
// not round down to zero.
double Ms(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// Enters text as key strokes. Selecting the old content first makes the new text replace it, and
// the explicit Validate means the check does not depend on the focus leaving the field.
void Type(TBcEdit* e, const QString& text)
{
    e->ValueEdit()->selectAll();
    QTest::keyClicks(e->ValueEdit(), text);
    e->ResetValidation();
    e->Validate();
}

// Fund 1's fixed-income unit, 7 days T+1 at 2.2, 10 万元 of each of the 50 bonds pledged: under
// the fund's break-even price of 2.30 for 7-day financing, so the deal asks nothing.
std::unique_ptr<bank::TfrmMortagageRepoTrade> Entered()
{
    auto w = std::make_unique<bank::TfrmMortagageRepoTrade>(nullptr, QString(), QString());
    bank::TMortagageRepoInfo* r = w->RepoInfo;
    r->bcFund->SetValue(QStringLiteral("1"));
    r->bcFund->Validate();
    r->bcAsset->SetValue(QStringLiteral("12"));
    r->bcAsset->Validate();
    r->bcOperator->SetValue(QStringLiteral("2"));
    r->bcTradeRival->SetValue(QStringLiteral("11"));
    r->bcTradeRival->Validate();
    r->rbBuy->click();
    r->rbT1->click();
    Type(r->edtHGDays, QStringLiteral("7"));
    Type(r->edtHgRatio, QStringLiteral("2.2"));
    r->bcFirstSettleType->SetValue(QStringLiteral("1"));
    r->bcSecondSettleType->SetValue(QStringLiteral("1"));
    // For i = 0 the row reads 1|121|1|P100000IB|100|10|10.0000|1. The code must be one that Seed
    // inserted, so both sides count from 100000. One refused row discards the whole form and
    // returns null.
    for (int i = 0; i < kBonds; ++i)
        if (!r->AddMortagageBond(QStringLiteral("1|121|1|P%1IB|100|10|10.0000|1").arg(100000 + i)))
            return nullptr;
    return w;
}

// Counts the repo instructions of fund 1 issued so far in the run. The figure grows with each
// iteration, so it only means something as a difference before and after a save.
int Issued()
{
    return g_bo->office()
        .database()
        .scalar(QStringLiteral("select count(*) from tinstruction where c_busin_class = '2' and l_fund_id = 1"))
        .toInt();
}

// Each iteration enters a fresh form and inspects the outcome with the timer paused. The issued
// repos stay in the database, so the seeded holdings have to cover the pledges of the whole run.
void SaveRepo(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<bank::TfrmMortagageRepoTrade> w;
        QStringList boxes = testing_support::RefuseBoxesDuring([&] { w = Entered(); });
        // Taken before the timer resumes, so that the count query stays out of the measured time.
        const int before = Issued();
        state.ResumeTiming();
        boxes << testing_support::RefuseBoxesDuring([&] { w->ButtonBar->btnSave->click(); });
        state.PauseTiming();
        // A save counts only if no box was raised and exactly one instruction was added: 7 before
        // must give 8 after.
        if (!w || !boxes.isEmpty() || Issued() != before + 1) {
            state.SkipWithError(("the repo was not issued: " + boxes.join(QLatin1Char('|'))).toStdString().c_str());
            return;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(SaveRepo)->Unit(benchmark::kMillisecond)->Name("save_50");

// Calls the form's steps directly instead of clicking the button, and adds up each step's time in
// its own total. Once a step refuses, ok turns false, the short-circuit skips the later steps and
// the run ends with an error instead of counters.
void SaveRepoSteps(benchmark::State& state)
{
    double validateMs = 0, checksMs = 0, issueMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<bank::TfrmMortagageRepoTrade> w;
        QStringList boxes = testing_support::RefuseBoxesDuring([&] { w = Entered(); });
        instructions::TBatchInstrDirect batch;
        bool ok = w != nullptr;
        state.ResumeTiming();
        boxes << testing_support::RefuseBoxesDuring([&] {
            if (!ok)
                return;
            auto start = std::chrono::steady_clock::now();
            w->GetBatchInstr(batch);
            instructions::TInstrDirect& e = batch.front();
            // The result record is allocated here and stays owned by this benchmark, which deletes
            // it after the steps and before the batch itself is freed.
            e.Result = new instructions::OUT_INSTRUCTION;
            w->ArmAvailabilityFlags();
            ok = w->ValidateRepoEntry(*e.Head, e.Stocks, e.Bonds);
            validateMs += Ms(start);
            start = std::chrono::steady_clock::now();
            ok = ok && w->CheckRepoAvailable(*e.Head, e.Stocks, e.Bonds, w->Mgnt->Repo->MortgageBonds, false);
            checksMs += Ms(start);
            // Sits between the end of one measurement and the start of the next, so its time goes
            // into none of the three counters, though it still counts in the benchmark's overall
            // time.
            w->ApplyAvailabilityFlags(*e.Head);
            start = std::chrono::steady_clock::now();
            ok = ok && w->IssueInstructions(batch) == 0;
            issueMs += Ms(start);
        });
        state.PauseTiming();
        for (instructions::TInstrDirect& e : batch)
            delete e.Result;
        bank::FreeInstrDirects(batch);
        if (!ok || !boxes.isEmpty()) {
            state.SkipWithError(("a step refused: " + boxes.join(QLatin1Char('|'))).toStdString().c_str());
            return;
        }
        state.ResumeTiming();
    }
    // The totals become averages per iteration: 250 ms over 10 iterations is reported as 25.
    const double n = double(state.iterations());
    state.counters["validate_ms"] = validateMs / n;
    state.counters["checks_ms"] = checksMs / n;
    state.counters["issue_ms"] = issueMs / n;
}
BENCHMARK(SaveRepoSteps)->Unit(benchmark::kMillisecond)->Name("steps_50");

// The newest repo of fund 1, dispensed to zhangwei; its daily number.
int DispensedRepo()
{
    Database& db = g_bo->office().database();
    // Daily numbers grow with each issue, so the highest one for fund 1 belongs to the repo that
    // was just saved.
    const int no = db.scalar(
                         QStringLiteral("select max(l_daily_instruction_no) from tinstruction where c_busin_class = '2' and "
                                        "l_fund_id = 1"))
                       .toInt();
    db.exec(QStringLiteral("update tinstruction set c_dispense_status = '2', l_operator_no = 2 where "
                           "l_daily_instruction_no = %1")
                .arg(no));
    return no;
}

// Saving and dispensing the repo happen with the timer paused; loading the deal with its pledges
// and confirming it is the part being timed.
void ConfirmRepoDeal(benchmark::State& state)
{
    // Static because the benchmark library may call this function several times while it settles
    // the iteration count. The deal numbers BENCH-1, BENCH-2 and so on then never repeat within a
    // run.
    static int deal = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<bank::TfrmMortagageRepoTrade> w;
        QStringList boxes = testing_support::RefuseBoxesDuring([&] {
            w = Entered();
            if (w)
                w->ButtonBar->btnSave->click();
        });
        const int no = DispensedRepo();
        // The deal is looked up by the back office's own business date, which need not be the
        // calendar date.
        const int today = g_bo->office().database().scalar(QStringLiteral("select l_init_date from tsysteminfo")).toInt();
        bank::HGDealMgnt m;
        state.ResumeTiming();
        int result = 0;
        boxes << testing_support::RefuseBoxesDuring([&] {
            m.LoadDeal(today, QStringLiteral("BENCH-%1").arg(++deal), QString(), QString::number(no), QStringLiteral("1"),
                       QStringLiteral("121"), QStringLiteral("1"), false, QStringLiteral("1"));
            // Reuses the number already incremented in the LoadDeal call, so the loaded and the
            // confirmed deal number agree.
            m.Deal.DealNo = QStringLiteral("BENCH-%1").arg(deal);
            m.Deal.TradeRivalNo = QStringLiteral("11");
            result = m.ConfirmDeal();
        });
        state.PauseTiming();
        // A result of 1 means confirmed. The bond count is tested too, because a deal loaded with
        // fewer pledges would make the timing look better than it is.
        if (!w || result != 1 || m.Bonds.size() != kBonds || !boxes.isEmpty()) {
            state.SkipWithError(
                (QStringLiteral("the deal was not confirmed (%1, %2 bonds): ").arg(result).arg(m.Bonds.size()) + m.Message +
                 boxes.join(QLatin1Char('|')))
                    .toStdString()
                    .c_str());
            return;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(ConfirmRepoDeal)->Unit(benchmark::kMillisecond)->Name("deal_50");

}  // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before any widget is built, so it comes ahead of the fixture
    // and the forms.
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    // 50 interbank bonds at one custodian, each held by the fixed-income unit of fund 1, with
    // enough face for every repo of a run.
    pledge_bonds::Seed(bo, kBonds, 100000000);
    if (!bench_support::LogInAsOperator(bo, 5))
        return 1;
    // Runs after the seeding so that the in-memory copies of tables such as tstockinfo,
    // tbondproperty and tunitstock include the new bonds.
    RefreshMemStore(QStringLiteral("ttraderival,tmarketinfo,tstockinfo,tstocktype,tbondproperty,tsysparameter,tdictionary,"
                                   "tfundinfo,tasset,tcombi,toperator,toperconfigure,topmenurights,topfundright,"
                                   "tentrustdirection,thgratio,tentruststockholder,tunitstock,totcdeskconfig"));
    // The fixture is a local of main, so the benchmarks have to finish inside this call.
    return bench_support::RunJoined(argc, argv);
}
