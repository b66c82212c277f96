// The inquiry result form's writes at their largest, against an in-process back office on
// loopback: a pledged-repo result of 50 bonds saved by zhangwei as a check record and passed by
// lina, one block each (goal: under 100 ms each, `save_ms`, `pass_ms`), and the pledged list's
// sum over 200 lines (goal: under 2 ms, `sum_ms`).
//   ./bench_inquiryentry
#include "bank/inquiry/inquireresultedit.h"
#include "bank/inquiry/inquireresultsave.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>

namespace {

// Times the database blocks behind saving and passing a result, and the form's own sum over its
// mortgage lines. main sets up the application and the fixture, leaves the fixture's address here
// and logs in before the benchmarks run. SaveAndPass changes operator through ActAs between its
// two blocks and in the end counts the stored bonds; MortgageSum fills a form once and repeats the
// sum. The counters come from a QElapsedTimer around the measured calls, so they leave out the
// preparation.
testing_support::BackOfficeFixture* g_bo = nullptr;

// The operator changes on both sides together: the host state carries the number, and logIn ties
// the same number to the host's current session id at the office.
void ActAs(qint64 Operator)
{
    testing_support::host::State().operatorNo = QString::number(Operator);
    g_bo->logIn(Operator, testing_support::host::State().sessionId);
}

void SaveAndPass(benchmark::State& state)
{
    const int today = testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")).toInt();
    QList<bank::TMortgageBond> bonds;
    for (int i = 0; i < 50; ++i)
        bonds.append({1, 121, QStringLiteral("1"), QStringLiteral("BOND%1IB").arg(i), 95, 100});
    bank::TInquireResultValues v;
    v.TradeDate = v.FirstSettleDate = today;
    // Seven calendar days on, to agree with HgDays below. The days are added to the QDate, since
    // adding 7 to a yyyyMMdd number fails at a month's end (0128 + 7 gives 0135).
    v.SecondSettleDate = testing_support::TestBusinessDate().addDays(7).toString(QStringLiteral("yyyyMMdd")).toInt();
    v.FundId = 1;
    v.CombiId = 121;
    v.InterCode = QStringLiteral("R007IB");
    v.Direction = QStringLiteral("5");
    v.Price = 1.85;
    // The totals agree with the bonds: 50 x 100 x 95% = 4,750, which is Amount divided by 100 and
    // Balance divided by 10,000.
    v.Amount = 475000;
    v.Balance = 47500000;
    v.HgDays = 7;
    double saveMs = 0, passMs = 0;
    std::int64_t id = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ActAs(2);
        id = bench_support::FreshNumber(8800000);
        const int modify = bank::NextModifyId(958003);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        bank::AddResultBlock(v, 958003, id, true, modify, bonds, 2).Run();
        saveMs += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        ActAs(3);
        bank::TCheckRecordKey k;
        // The key repeats the inquiry, result id, modify number and day of the save above, so that
        // the pass addresses the record just written.
        k.InquireId = 958003;
        k.ResultId = id;
        k.ModifyId = modify;
        k.Date = today;
        k.OperateType = QStringLiteral("1");
        state.ResumeTiming();
        t.restart();
        bank::PassBlock(k, QStringLiteral("1"), true, 3, today, 0).Run();
        passMs += double(t.nsecsElapsed()) / 1e6;
    }
    const double it = double(state.iterations());
    state.counters["save_ms"] = saveMs / it;
    state.counters["pass_ms"] = passMs / it;
    // id still holds the number of the last iteration, so the count covers that result alone.
    if (g_bo->office()
            .database()
            .scalar(QStringLiteral("select count(*) from tbankinquireresulthgmortagage where "
                                   "l_inquire_result_id = %1")
                        .arg(id))
            .toInt() != 50)
        state.SkipWithError("the passed result does not hold its 50 bonds");
}
BENCHMARK(SaveAndPass)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

void MortgageSum(benchmark::State& state)
{
    bank::TfrmBankInquireResultEdit form(nullptr);
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("账户|组合|普通|BOND%1|债券%1|95.00|100|95.0000|1|121|BOND%1IB|1|中债登").arg(i);
    form.SetMortgageLines(lines);
    double sumMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        form.UpdateMortgageSum();
        sumMs += double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["sum_ms"] = sumMs / double(state.iterations());
}
BENCHMARK(MortgageSum)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(100));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    RefreshMemStore(QStringLiteral("tdictionary,tfundinfo,tsysparameter,toperator,tasset,tcombi,tstockinfo"));
    return bench_support::RunJoined(argc, argv);
}
