// The settlement review desk "交收复核" at desk scale, against an in-process back office, as
// chenjie: 5,000 of admin's waiting cash reviews from the gate to the shown text of every visible
// cell (`open_ms`, of it the query `query_ms`, beside SQLite stepping the rewritten named query: `sqlite_ms`,
// `open_to_sqlite`, goal at most 1.6); the pass of a 200-record TA group, one "svc_SettleChk" per
// record on loopback (`pass_ms`, goal under 1 s); the deal confirmation of the demo's pledged
// repo with 20 bonds filled and written (`write_ms`, goal under 100 ms).
//   ./bench_settlereview
#include "backoffice/gate/namedqueries.h"
#include "backoffice/gate/sqldialect.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/skinresmanager.h"
#include "otc/settle/dealconfirm.h"
#include "otc/settle/outsettlechk.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>

namespace {

constexpr int kReviews = 5000, kGroup = 200, kFirst = 3000000;

testing_support::BackOfficeFixture* g_bo = nullptr;

// The list's named query as the gate runs it for chenjie, the desk's first search written in.
QString ListStatement()
{
    static const gate::NamedQueryRegistry queries = [] {
        gate::NamedQueryRegistry r;
        r.LoadBuiltIn();
        return r;
    }();
    otc::TReviewSearch first;
    first.Status = QStringLiteral("1");
    gate::ExpandedQuery q = queries.Expand(QStringLiteral("OutSettleChkList"), otc::BuildReviewCondition(first),
                                           [](const QString&) { return true; });
    q.sql.replace(QStringLiteral(":caller_operator_no"), QStringLiteral("5"));
    for (const gate::SqlParam& p : q.params)
        q.sql.replace(QLatin1Char(':') + p.name, QLatin1Char('\'') + p.value.toString() + QLatin1Char('\''));
    return gate::RewriteDialectSql(q.sql);
}

int WalkTexts(QTableView* Grid)
{
    const QAbstractItemModel* m = Grid->model();
    int n = 0;
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (!Grid->isColumnHidden(c))
                n += m->index(r, c).data().toString().size();
    return n;
}

void OpenFiveThousand(benchmark::State& state)
{
    double openMs = 0, queryMs = 0, sqliteMs = 0;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        otc::TfmOutSettleChk desk(nullptr);
        desk.ApplyReviewRights(QStringLiteral("123456"));
        desk.RefreshReviewList(false);
        queryMs += double(t.nsecsElapsed()) / 1e6;
        benchmark::DoNotOptimize(WalkTexts(desk.dbehOutSettleChk));
        openMs += double(t.nsecsElapsed()) / 1e6;
        rows = desk.qryOutSettleChk->RecordCount();
        state.PauseTiming();
        sqliteMs += bench_support::StepInSqliteMs(g_bo->office().database(), ListStatement());
        state.ResumeTiming();
    }
    bench_support::CountOpenAgainstSqlite(state, rows, openMs, sqliteMs, {{"query_ms", queryMs}});
    if (rows < kReviews)
        state.SkipWithError("the list does not hold the 5,000 reviews");
}
BENCHMARK(OpenFiveThousand)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// The TA group due today (fund 1's TA type "1": every TA record of the fund and day), passed
// from its first record as a batch row passes it; the reviews and sides reset between rounds.
void PassTaGroup(benchmark::State& state)
{
    bench_support::SameRowsEveryRun keep(g_bo->office().database());
    otc::TfmOutSettleChk desk(nullptr);
    desk.ApplyReviewRights(QStringLiteral("123456"));
    desk.RefreshReviewList(false);
    const int serial = desk.qryOutSettleChk->FieldByName(QStringLiteral("l_serial_no")).Index();
    int at = -1;
    for (int r = 0; r < desk.qryOutSettleChk->RecordCount() && at < 0; ++r)
        if (desk.qryOutSettleChk->TextAt(r, serial).toInt() == kFirst)
            at = r;
    if (at < 0) {
        state.SkipWithError("the group's first record is not listed");
        return;
    }
    Database& db = g_bo->office().database();
    double ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        db.exec(QStringLiteral("update tchecksettle set c_check_status = '1', l_check_operator = 0 where l_serial_no "
                               ">= %1")
                    .arg(kFirst));
        db.exec(QStringLiteral("update tpendsettle set c_cashsettle_flag = '3' where l_serial_no >= %1").arg(kFirst));
        db.exec(QStringLiteral("delete from tcurrents where l_busin_no >= %1").arg(kFirst));
        desk.qryOutSettleChk->SetRecNo(at + 1);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const int result = desk.ReviewRecord(QStringLiteral("2"), true);
        ms += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        const int passed =
            db.scalar(QStringLiteral("select count(*) from tchecksettle where c_check_status = '2' and l_serial_no >= %1")
                          .arg(kFirst))
                .toInt();
        if (result != 0 || passed != kGroup) {
            state.SkipWithError(("passed " + std::to_string(passed) + " of the group").c_str());
            return;
        }
        state.ResumeTiming();
    }
    state.counters["pass_ms"] = ms / double(state.iterations());
}
BENCHMARK(PassTaGroup)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// The repo TARN192452's confirmation with its 20 pledged bonds, from the deal order to the saved
// document.
void RepoConfirmationOf20Bonds(benchmark::State& state)
{
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("repo.docx"));
    double ms = 0;
    for (auto _ : state) {
        QString error;
        QElapsedTimer t;
        t.start();
        const int rc = otc::BuildDealConfirmation(QString(), QStringLiteral("TARN192452"), QStringLiteral("5"), 41201,
                                                  QStringLiteral("1"), file, QStringLiteral("管理员"), QStringLiteral("2"),
                                                  error);
        ms += double(t.nsecsElapsed()) / 1e6;
        if (rc != 0) {
            state.SkipWithError(("the confirmation failed: " + error.toStdString()).c_str());
            return;
        }
    }
    state.counters["write_ms"] = ms / double(state.iterations());
    state.counters["bonds"] = g_bo->office()
                                  .database()
                                  .scalar(QStringLiteral("select count(*) from tmarginbonds where vc_deal_no = "
                                                         "'TARN192452'"))
                                  .toInt();
}
BENCHMARK(RepoConfirmationOf20Bonds)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 5))
        return 1;
    Database& db = bo.office().database();
    const QString today = QStringLiteral("CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER)");
    // Fund 1's TA subscriptions filed by admin for their cash review: the first 200 due today,
    // the others the next day.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tpendsettle (l_serial_no, l_date, vc_original_no, l_busin_flag, l_fund_id, "
                           "l_basecombi_id, en_settle_balance, c_cash_direction, c_entrust_direction, c_market_no, "
                           "l_trade_date, l_settle_date, c_status, c_busin_class, l_relate_no, c_cash_status, "
                           "c_cashsettle_flag, c_stocksettle_flag, c_settle_type, vc_inter_code, en_price) "
                           "select %2 + i, %3, cast(%2 + i as text), 71902, 1, 111, 1000 + i, '2', 'p', '6', %3, "
                           "case when i < %4 then %3 else %3 + 1 end, '1', 'A', 0, '0', '3', '0', '1', '270001OF', 1 "
                           "from n")
                .arg(kReviews - 1)
                .arg(kFirst)
                .arg(today)
                .arg(kGroup));
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tchecksettle (l_serial_no, l_date, l_time, l_settle_flag, c_deal_type, "
                           "en_occur_balance, l_operator_no, c_check_status) select %2 + i, %3, 90000 + i % 3600, "
                           "71902, '1', 1000 + i, 1, '1' from n")
                .arg(kReviews - 1)
                .arg(kFirst)
                .arg(today));
    // The repo's two pledged bonds and 18 more; the templates the build puts beside the program.
    db.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 18) "
                           "insert into tmarginbonds (vc_deal_no, l_date, vc_report_code, vc_name, EN_Rate, EN_Qty) "
                           "select b.vc_deal_no, b.l_date, '2599' || substr('0' || i, -2), '25附息国债' || i, 0.95, "
                           "100000 from n, (select vc_deal_no, l_date from tmarginbonds where vc_deal_no = "
                           "'TARN192452' limit 1) b"));
    db.exec(QStringLiteral("update tinterfacepath set vc_path = replace(vc_path, 'templates/outsettle', '%1') where "
                           "c_interface_type = '8'")
                .arg(QCoreApplication::applicationDirPath() + QStringLiteral("/templates/outsettle")));
    RefreshMemStore(QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,toperator,tasset,tcombi,"
                                   "tmarketinfo,tentrustdirection,tsysteminfo,tstockinfo,ttraderival,toperconfigure,"
                                   "topmenurights,topfundright,tbusinflag"));
    // The client's main window reads the skin before any desk opens: so here, not in the first pass.
    try {
        GetSkinGraphic("png.common.button.close.normal");
    } catch (const KwError&) {
        // A desk without the skin's pictures opens all the same.
    }
    return bench_support::RunJoined(argc, argv);
}
