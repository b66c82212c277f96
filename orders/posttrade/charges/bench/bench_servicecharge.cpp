// The service-charge pages at desk scale, against an in-process back office: the account page
// over 31 days x 300 units x 40 securities of fee records grouped "日期+账户" with its tree,
// beside SQLite stepping the same statement (`load_to_sqlite`, goal 2.5 or less); the unit page
// over 5 days of 12,000 records grouped by date; the commission page over 250 days x 300 units.
//   ./bench_servicecharge --benchmark_filter=Account
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "orders/posttrade/charges/formfeequerybuilderyj.h"
#include "orders/posttrade/charges/formfeequeryyj.h"
#include "orders/posttrade/charges/formtchservcharaccount.h"
#include "orders/posttrade/charges/formtchservcharasset.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>

#include <memory>

using namespace orders;

namespace {

// These give 31 x 300 x 40 = 372,000 fee records; the five-day range covers 60,000 of them.
constexpr int kUnits = 300, kSecurities = 40, kFeeDays = 31, kUnitDays = 5, kCommissionDays = 250;

// Points at the fixture on main's stack, which outlives the benchmark run.
testing_support::BackOfficeFixture* g_bo = nullptr;
// Range ends as yyyymmdd integers. main fills them from bench_days before the benchmarks run.
int g_feeStart = 0, g_feeEnd = 0, g_unitStart = 0, g_yjStart = 0, g_yjEnd = 0;

void Db(const QString& sql)
{
    g_bo->office().database().exec(sql);
}

// A result that is not a number comes back as 0, so a missing trade day would show up as date 0.
int Scalar(const QString& sql)
{
    return g_bo->office().database().scalar(sql).toInt();
}

// A page that loads whenever asked: shown once, its clock far past every interval.
template <typename Page>
std::unique_ptr<Page> Ready()
{
    auto page = std::make_unique<Page>();
    // Shared, because the counter must outlive this function and stay the same one when the
    // std::function is copied.
    auto t = std::make_shared<qint64>(0);
    // Every reading is 10,000 ms after the one before, well over the default ReloadInterval of
    // 1000, so ReloadAllowed agrees each time.
    page->Clock = [t] { return *t += 10000; };
    // The page's constructor stamped this from the real steady clock, which could lie far ahead of
    // a counter starting at 0 and block every reload.
    page->LastReloadTime = 0;
    // Stands for the first show; with 0, CanStartLoad would refuse and the loop would time
    // nothing.
    page->ShowCount = 1;
    return page;
}

// The leading 1=1 lets the text stand as a complete condition when it is placed inside the
// brackets of a where clause.
QString Range(int from, int to)
{
    return QStringLiteral(" 1=1  and l_date >= %1 and l_date <= %2").arg(from).arg(to);
}

// Times the page's load against the bare statement on the same database and range. The operator
// number 2 in the statement has to match the login in main, or the two sides would cover different
// units.
void AccountDateFund31Days(benchmark::State& state)
{
    auto page = Ready<TfmFormTchServCharAccount>();
    page->cbbSumVeidoo->setCurrentIndex(1);
    page->Conditions = Range(g_feeStart, g_feeEnd);
    // The floor: the statement the named query runs, stepped by SQLite itself.
    const QString sql = QStringLiteral(
                            "select * from (select tbs.l_date, tbs.l_fund_id, tbs.l_asset_id, sum(tbs.l_deal_amount) "
                            "l_deal_amount, sum(tbs.en_deal_balance) en_deal_balance, sum(tbs.en_fee_qt) en_fee_qt, 1 "
                            "l_layer_num from ttechservicefee tbs where tbs.l_asset_id in (select p.l_asset_id from "
                            "topfundright p where p.l_operator_no = 2 and p.c_layer = '2' and instr(p.vc_rights, '1') > "
                            "0) group by tbs.l_date, tbs.l_fund_id, tbs.l_asset_id) where 1 = 1 and (%1) order by "
                            "l_date desc, l_fund_id, l_asset_id")
                            .arg(page->Conditions);
    double loadMs = 0, sqliteMs = 0;
    int n = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        page->RefreshData();
        loadMs += double(t.nsecsElapsed()) / 1e6;
        // The SQLite pass is kept out of the benchmark's own time and measured separately; the
        // page's load has its own timer for the ratio.
        state.PauseTiming();
        sqliteMs += bench_support::StepReadingValuesMs(g_bo->office().database(), sql);
        ++n;
        state.ResumeTiming();
    }
    state.counters["rows"] = page->kwqryMain->RecordCount();
    state.counters["top_rows"] = page->kwtrqryMain->RecordCount();
    state.counters["sqlite_ms"] = sqliteMs / n;
    // Both sums cover the same iterations, so their ratio is that of the averages: 500 ms against
    // 250 ms gives 2.0.
    state.counters["load_to_sqlite"] = loadMs / sqliteMs;
}
BENCHMARK(AccountDateFund31Days)->Unit(benchmark::kMillisecond);

void UnitByDate5Days(benchmark::State& state)
{
    auto page = Ready<TfmFormTchServCharAsset>();
    page->cbbSumVeidoo->setCurrentIndex(1);
    // From the fifth most recent trade day to the latest one, a part of the same fee records the
    // account benchmark uses.
    page->Conditions = Range(g_unitStart, g_feeEnd);
    for (auto _ : state)
        page->RefreshData();
    state.counters["rows"] = page->kwqryMain->RecordCount();
}
BENCHMARK(UnitByDate5Days)->Unit(benchmark::kMillisecond);

void Commission250Days(benchmark::State& state)
{
    auto page = Ready<TfmFormFeeQueryYJ>();
    // The page is the dialog's parent and so deletes it. The dates are set and accepted in code,
    // because exec() would wait for a user.
    page->ConditionDialog = new TfmFormFeeQueryBuilderYJ(page.get());
    page->ConditionDialog->DateStart->setDate(DateFromInt(g_yjStart));
    page->ConditionDialog->DateEnd->setDate(DateFromInt(g_yjEnd));
    page->ConditionDialog->AcceptConditions();
    for (auto _ : state)
        page->RefreshData();
    state.counters["rows"] = page->kwqryMain->RecordCount();
}
BENCHMARK(Commission250Days)->Unit(benchmark::kMillisecond);

}  // namespace

// The order matters: log in, insert units and combinations, extend the rights, pick the days,
// write the records, refresh the cache, then run. Each step uses rows from those before it.
int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    // 300 units of fund 1, each with its combination.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) select 200000 + i, 1 + i % 2, "
                      "'单元' || i, '1' from n")
           .arg(kUnits - 1));
    // Combination and unit share one id, so the fee insert below can start from tcombi alone. For
    // i = 3 this is combination 200003 of unit 200003, in fund 1 + 3 % 2 = 2, with code S3.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) "
                      "select 200000 + i, 1 + i % 2, 200000 + i, 'S' || i, '组合' || i, '1' from n")
           .arg(kUnits - 1));
    // Follows the unit inserts, since the account statement admits only units listed in
    // topfundright for the operator.
    bench_support::UnitRightsFollowFundRights(bo.office().database());
    // The trade days of the three ranges, ending the trade day before today.
    Db(QStringLiteral("create table bench_days as select l_date, row_number() over (order by l_date desc) k from ttradedate "
                      "where c_trade_date = '1' and l_date < cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer) "
                      "order by l_date desc limit %1")
           .arg(kCommissionDays + 1));
    // k counts backwards from the latest day, so a larger k is an earlier date, and k = 1 to k =
    // 31 makes 31 trade days.
    g_feeEnd = Scalar(QStringLiteral("select l_date from bench_days where k = 1"));
    g_feeStart = Scalar(QStringLiteral("select l_date from bench_days where k = %1").arg(kFeeDays));
    g_unitStart = Scalar(QStringLiteral("select l_date from bench_days where k = %1").arg(kUnitDays));
    // Ends one trade day short of the latest, because the page also reads the trade day after the
    // end. From k = 251 to k = 2 are 250 days, which is why bench_days holds 251.
    g_yjEnd = Scalar(QStringLiteral("select l_date from bench_days where k = 2"));
    g_yjStart = Scalar(QStringLiteral("select l_date from bench_days where k = %1").arg(kCommissionDays + 1));
    // Records already in the fixture would otherwise be counted in the sums and row counts.
    Db(QStringLiteral("delete from ttechservicefee"));
    // Crosses days, units and 40 securities. For j = 3 the row has market 2, code 600003SZ, amount
    // 400, balance 4002 and fee 0.08.
    Db(QStringLiteral("with recursive s(j) as (select 0 union all select j + 1 from s where j < %1) "
                      "insert into ttechservicefee (l_date, l_fund_id, l_basecombi_id, c_market_no, vc_inter_code, "
                      "l_deal_amount, en_deal_balance, en_fee_qt, vc_currency_no, l_asset_id) "
                      "select d.l_date, c.l_fund_id, c.l_combi_id, case when s.j % 2 = 0 then '1' else '2' end, "
                      "printf('%06d', 600000 + s.j) || case when s.j % 2 = 0 then 'SS' else 'SZ' end, 100 * (1 + s.j), "
                      "1000.5 * (1 + s.j), 0.02 * (1 + s.j), 'CNY', c.l_asset_id "
                      "from bench_days d, tcombi c, s where d.k <= %2 and c.l_combi_id >= 200000")
           .arg(kSecurities - 1)
           .arg(kFeeDays));
    // Running totals that grow by 55.5 and 50 each trade day: k = 251 holds 55.5 and k = 1 holds
    // 251 x 55.5 = 13930.5.
    Db(QStringLiteral("insert or ignore into thisassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_total_yj, "
                      "en_total_real_yj) select d.l_date, a.l_fund_id, a.l_asset_id, 'CNY', (%1 - d.k) * 55.5, "
                      "(%1 - d.k) * 50 from bench_days d, tasset a where a.l_asset_id >= 200000")
           .arg(kCommissionDays + 2));
    // The inserts went straight to the database, so the cached tables are reloaded before a page
    // looks up names in them.
    RefreshMemStore(QStringLiteral("tasset,tcombi,tfundinfo,topfundright,tstockinfo,tmarketinfo,tcurrencyinfo,"
                                   "tcompanyinfo,toperator"));
    return bench_support::RunJoined(argc, argv);
}
