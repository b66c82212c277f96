// The static risk desk at scale, against an in-process back office as the risk officer:
// "svc_staticrisk" over 100 accounts of 1,000 positions each with 40 switched-on rules;
// 100,000 stored result rows opened in the monitor's grid, painted and re-sorted, beside
// SQLite stepping the same statement; one "in" condition of 100,000 values.
//   ./bench_staticrisk --benchmark_filter=Calculate
#include "backoffice/gate/sqldialect.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "risk/dimensions/riskhelpers.h"
#include "risk/watch/frmstaticrisk.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

#include <cstdlib>
#include <cstring>

namespace {

// kAccounts times kSecurities gives the 100,000 positions; kStoredRows and kValues have the same
// size by their own setting and can change alone. The benchmark names spell these sizes out, so a
// change here calls for new names too.
constexpr int kAccounts = 100, kSecurities = 1000, kRules = 40, kStoredRows = 100000, kValues = 100000;
// Accounts take the ids 5000 to 5099. The seeded units, combinations and result layers reuse the
// same numbers, so a row's account, unit and combination agree without a lookup.
constexpr int kFirstFund = 5000;

// Points at the fixture on main's stack. main sets it before the first seeding statement and the
// benchmarks, which reach the database through it.
testing_support::BackOfficeFixture* g_bo = nullptr;

// Runs a statement straight on the back office's database, past the client's query layer. Cached
// tables do not learn of such rows by themselves, which is why main refreshes them after seeding.
void Db(const QString& sql)
{
    g_bo->office().database().exec(sql);
}

// The request the monitor sends, for every bench account and the amount rules.
QByteArray CalculationRequest(int checkNo)
{
    QStringList funds;
    for (int i = 0; i < kAccounts; ++i)
        funds << QString::number(kFirstFund + i);
    const QString fundIds = funds.join(QLatin1Char(','));
    QString session;
    GetSessionID(session);
    TBiz2Packer pack;
    pack.BeginPack();
    pack.AddStrField("vc_session_id", 20);
    pack.AddIntField("l_company_no");
    pack.AddIntField("l_check_no");
    pack.AddIntField("l_liquiddate_fund_id");
    // The field is declared as wide as the text it will carry: 100 ids of four digits and 99
    // commas make 499 characters.
    pack.AddStrField("vc_fund_ids", int(fundIds.size()));
    pack.AddStrField("vc_asset_ids", 0);
    pack.AddStrField("vc_risk_type", 16);
    pack.FindField("vc_session_id")->SetValue(session);
    pack.FindField("l_company_no")->SetValue(qint64(1));
    pack.FindField("l_check_no")->SetValue(qint64(checkNo));
    pack.FindField("l_liquiddate_fund_id")->SetValue(qint64(-2));
    pack.FindField("vc_fund_ids")->SetValue(fundIds);
    pack.FindField("vc_asset_ids")->SetValue(QString());
    pack.FindField("vc_risk_type")->SetValue(QStringLiteral("A"));
    pack.EndPack();
    // The byte array takes its own copy, because the packer and its buffer end with this function.
    return QByteArray(pack.GetBuffer(), pack.GetLength());
}

void Calculate100x1000x40(benchmark::State& state)
{
    // Raised before each request, so the first pass sends 900001 and no two passes share a check
    // number. The rows main stores for the grid benchmark carry check number 0.
    int checkNo = 900000, rows = 0;
    for (auto _ : state) {
        // Packing the request is inside the timed loop, as is unpacking the reply, so the figure
        // is that of a whole client call.
        const QByteArray request = CalculationRequest(++checkNo);
        char* reply = nullptr;
        int replyLen = 0;
        const int rc = CallServiceAsync(QStringLiteral("svc_staticrisk"), request.constData(), int(request.size()), reply,
                                        replyLen, {});
        // On a negative return code the reply is read as GBK text up to its terminating zero, not
        // as a packet. The buffer is the caller's to free on this path as well, and the return is
        // needed because SkipWithError does not leave the loop by itself.
        if (rc < 0) {
            state.SkipWithError(GbkDecode(QByteArrayView(reply, qsizetype(std::strlen(reply)))).toUtf8().constData());
            std::free(reply);
            return;
        }
        TBiz2Unpacker in;
        in.Open(reply, replyLen);
        std::free(reply);
        in.First();
        // The call can succeed and still carry a refusal by the service inside the packet. Without
        // this test a failed calculation would be timed as a fast one.
        if (in.FindField("ErrCode")->AsString().toInt() != 0) {
            state.SkipWithError(in.FindField("ErrMsg")->AsString().toUtf8().constData());
            return;
        }
        rows = in.FindField("l_count")->AsString().toInt();
    }
    state.counters["result_rows"] = rows;
}
BENCHMARK(Calculate100x1000x40)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// The stored rows of the bench day as the monitor's day-end query reads them: opened through
// its dialog, painted, then re-sorted by two markers and painted again.
void Grid100000(benchmark::State& state)
{
    risk::TfrmStaticRisk w;
    w.resize(1200, 800);
    w.show();
    // The click on the query button opens a modal dialog, which would wait for a user. This timer
    // fires inside the dialog's own event loop, fills it in and presses OK; at other times the
    // test for the active modal widget makes it do nothing. Declared after the window, it is
    // destroyed first, so its lambda cannot meet a dead window.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&w] {
        if (QApplication::activeModalWidget() == w.QrySet) {
            w.QrySet->rbDayEnd->setChecked(true);
            // The day main stores the result rows under; another date would open an empty grid.
            w.QrySet->dtBegin->setDate(QDate(2020, 6, 30));
            w.QrySet->dtEnd->setDate(QDate(2020, 6, 30));
            w.QrySet->btnOK->click();
        }
    });
    answer.start(0);
    double openMs = 0, sortMs = 0, sqliteMs = 0;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w.btnRiskQuery->click();
        // grab() renders the viewport at once, so painting falls inside the measured span instead
        // of waiting for a later paint event.
        w.dbRisk->viewport()->grab();
        openMs += double(t.nsecsElapsed()) / 1e6;
        t.restart();
        risk::SetGridSortMarks(w.dbRisk, {{QStringLiteral("c_risk_type"), true}, {QStringLiteral("en_value"), false}});
        risk::ResortGridDataSet(w.dbRisk);
        w.dbRisk->viewport()->grab();
        sortMs += double(t.nsecsElapsed()) / 1e6;
        rows = w.QryCalRisk->RecordCount();
        // Clears the two marks, so that the next pass does not open its rows with this pass's
        // sorting.
        risk::SetGridSortMarks(w.dbRisk, {});

        // The comparison run stays out of the benchmark's own time and is measured by the elapsed
        // timer alone.
        state.PauseTiming();
        Database& db = g_bo->office().database();
        t.restart();
        {
            // The inner block ends the statement first and then the lock, both before the time is
            // taken.
            auto lock = db.lock();
            // Takes the statement the monitor has just run and rewrites its dialect for SQLite, so
            // both sides read the same rows.
            Statement st = db.prepare(gate::RewriteDialectSql(w.QryCalRisk->SQL().join(QLatin1Char('\n'))));
            int n = 0;
            while (st.step()) {
                // Fetching each column as text makes SQLite produce the values; stepping alone
                // would leave much of that work undone.
                for (int c = 0; c < st.columnCount(); ++c)
                    benchmark::DoNotOptimize(st.text(c));
                ++n;
            }
            benchmark::DoNotOptimize(n);
        }
        sqliteMs += double(t.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    const double it = double(state.iterations());
    state.counters["rows"] = rows;
    state.counters["open_paint_ms"] = openMs / it;
    state.counters["resort_paint_ms"] = sortMs / it;
    state.counters["sqlite_ms"] = sqliteMs / it;
    // Both are sums over the same passes, so the ratio needs no division by the iteration count.
    state.counters["open_to_sqlite"] = openMs / sqliteMs;
}
BENCHMARK(Grid100000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

void InCondition100000(benchmark::State& state)
{
    // Built outside the loop, so the timing covers joining the values into a condition and not
    // making them.
    QStringList values;
    for (int i = 0; i < kValues; ++i)
        values << QString::number(600000 + i);
    for (auto _ : state)
        benchmark::DoNotOptimize(risk::BuildInListCondition(QStringLiteral("a.vc_inter_code"), 2, values));
}
BENCHMARK(InCondition100000)->Unit(benchmark::kMillisecond);

}  // namespace

// The order matters: application, fixture, login, seeding, cache refresh, benchmarks. The seeded
// rights are for operator 4, the one logged in here.
int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 4))
        return 1;
    // Counts from 0 up to and including %1, since the last step starts from %1 - 1. Callers
    // therefore pass the count less one: 99 gives the 100 rows 0 to 99.
    const QString series = QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) ");
    Db(series.arg(kSecurities - 1) +
       QStringLiteral("insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, "
                      "vc_pinyin, en_last_price, en_pre_close_price) select 'R' || i, 689000 + i, '风险证券' || i, '1', "
                      "'0', 'FX' || i, 10, 10 from n"));
    // The trailing arg() binds to the second literal alone, so the first account id cannot land in
    // the series' own marker.
    Db(series.arg(kAccounts - 1) +
       QStringLiteral("insert into tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date) "
                      "select %1 + i, 'F' || i, '风险账户' || i, 1, 20200630 from n")
           .arg(kFirstFund));
    Db(series.arg(kAccounts - 1) + QStringLiteral("insert into tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) "
                                                  "select %1 + i, %1 + i, '单元' || i, '1' from n")
                                       .arg(kFirstFund));
    Db(series.arg(kAccounts - 1) + QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, vc_rights) "
                                                  "select 4, '1', %1 + i, '123' from n")
                                       .arg(kFirstFund));
    // Amounts 100 .. 100,000: each rule's threshold catches the top 1% of every account.
    Db(series.arg(kAccounts * kSecurities - 1) +
       QStringLiteral(
           "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, "
           "c_market_no, vc_report_code, vc_stockholder_id, l_current_amount, l_usable_amount, "
           "c_position_direction) select 900000 + i, 20200630, %1 + i / %2, %1 + i / %2, %1 + i / %2, 'R' || (i % %2), "
           "'1', 689000 + i % %2, 'H1', 100 * (1 + i % %2), 100 * (1 + i % %2), '1' from n")
           .arg(kFirstFund)
           .arg(kSecurities));
    // The rules differ in number and summary alone. Of an account's amounts, the ten from 99,100
    // to 100,000 lie above the threshold of 99,000.
    Db(series.arg(kRules - 1) +
       QStringLiteral("insert into triskcontrol (l_serial_no, c_risk_type, c_subtype, vc_fund_ids, c_layer, c_valve_type, "
                      "c_control_type, vc_effect_range, c_compare_direction, en_valve1, c_valve1_operation, c_switch, "
                      "vc_summary, l_company_no) select 800000 + i, 'A', '1', '-1', '1', '1', '0', '1234', '1', 99000, "
                      "'1', '1', '持仓数量静态控制' || i, 1 from n"));
    // Spreads the rows by remainders: i = 12,345 gives rule 800025, type C, security R345, value
    // 38,200 and layer 5045. Values repeat after 997 rows, so the sort meets many equal keys.
    Db(series.arg(kStoredRows - 1) +
       QStringLiteral("insert into tstaticriskresult (l_date, c_check_type, l_check_no, l_risk_serial_no, vc_risk_summary, "
                      "c_risk_type, c_risk_subtype, c_control_type, c_fund_collect, c_stock_collect, vc_inter_code, "
                      "c_warn_level, c_warn_operation, en_value, en_setvalue, VC_RESULT_MESSAGE, l_asset_id, l_layer_id, "
                      "l_fact_layer_id, c_invest_type) select 20200630, '1', 0, 800000 + i % %1, '持仓数量静态控制', "
                      "case when i % 2 = 0 then 'A' else 'C' end, '1', '0', '0', '0', 'R' || (i % %2), '1', '1', "
                      "100 * (1 + i % 997), 99000, '实际值触及设置值', %3 + i % %4, %3 + i % %4, %3 + i % %4, '0' from n")
           .arg(kRules)
           .arg(kSecurities)
           .arg(kFirstFund)
           .arg(kAccounts));
    // The rows went in behind the cached tables, so these are reloaded before a benchmark reads
    // them.
    RefreshMemStore(QStringLiteral("tstockinfo,tfundinfo,tasset,topmenurights,topfundright,ttradetypes"));
    return bench_support::RunJoined(argc, argv);
}
