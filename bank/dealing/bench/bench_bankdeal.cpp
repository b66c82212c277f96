// "银行间交易" at desk scale, against an in-process back office, as chenjie (right "2" on 5910:
// every dealer's lines): 10,000 lines of 3,000 repo instructions with 20,000 deals.
// - `RefreshInstructions` to the shown texts of every visible cell (`open_ms`) beside SQLite
//   stepping the rewritten statement (`sqlite_ms`, `open_to_sqlite`, goal at most 2);
// - a row change to a line with deals and pledges (`row_ms`) and, on 复核信息, with its review
//   rows and their pledges (`check_row_ms`), goal 30 ms each;
// - `QuerySummary` over the 20,000 deals to the shown texts (`summary_ms`, `summary_to_sqlite`,
//   goal at most 2).
//   ./bench_bankdeal
#include "backoffice/gate/sqldialect.h"
#include "bank/dealing/bankinstrdealinfo.h"
#include "bank/dealing/dealmgnt.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QItemSelectionModel>
#include <QTableView>

namespace {

constexpr int kInstructions = 3000, kLines = 10000, kDeals = 20000, kFirst = 3000000, kFirstDeal = 4000000;

testing_support::BackOfficeFixture* g_bo = nullptr;

// Every visible cell's shown text, as painting the whole list asks for it.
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

// Copies the rows of Table that Where picks Count times (n.i = 0 .. Count - 1), the columns in
// Set taking their expression over n.i, the others their value.
void CopyRows(Database& Db, const QString& Table, const QString& Where, int Count, const QHash<QString, QString>& Set)
{
    QStringList columns, values;
    {
        Statement st = Db.prepare(QStringLiteral("pragma table_info(%1)").arg(Table));
        while (st.step()) {
            const QString c = st.text(1);
            columns << c;
            values << Set.value(c.toLower(), QStringLiteral("t.") + c);
        }
    }
    Db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into %2 (%3) select %4 from %2 t, n where %5")
                .arg(Count - 1)
                .arg(Table, columns.join(u','), values.join(u','), Where));
}

// The repo code of a line by its serial number less one: the lines of an instruction are of
// different securities.
QString RepoCode(const QString& Index)
{
    return QStringLiteral("case %1 when 0 then 'R014IB' when 1 then 'R007IB' when 2 then 'R001IB' else 'R028IB' end")
        .arg(Index);
}

int RowOf(TKWQuery* Q, int Instruction, int Serial)
{
    const int no = Q->FieldByName(QStringLiteral("l_daily_instruction_no")).Index();
    const int sn = Q->FieldByName(QStringLiteral("l_stock_serial_no")).Index();
    for (int r = 0; r < Q->RecordCount(); ++r)
        if (Q->TextAt(r, no).toInt() == Instruction && Q->TextAt(r, sn).toInt() == Serial)
            return r;
    return -1;
}

void RefreshTenThousandLines(benchmark::State& state)
{
    double openMs = 0, queryMs = 0, sqliteMs = 0;
    int rows = 0;
    for (auto _ : state) {
        bank::TfrmDealMgnt m(nullptr, QStringLiteral("1"), QStringLiteral("1"));
        m.resize(1300, 760);
        m.show();
        QElapsedTimer t;
        t.start();
        m.RefreshInstructions(false);
        queryMs += double(t.nsecsElapsed()) / 1e6;
        benchmark::DoNotOptimize(WalkTexts(m.dbgdInstrInfo));
        openMs += double(t.nsecsElapsed()) / 1e6;
        rows = m.kwqryInstrInfo->RecordCount();
        state.PauseTiming();
        sqliteMs += bench_support::StepInSqliteMs(g_bo->office().database(),
                                                  gate::RewriteDialectSql(m.kwqryInstrInfo->SQLText(), nullptr));
        state.ResumeTiming();
    }
    bench_support::CountOpenAgainstSqlite(state, rows, openMs, sqliteMs, {{"query_ms", queryMs}});
    if (rows < kLines)
        state.SkipWithError("the list does not hold the 10,000 lines");
}
BENCHMARK(RefreshTenThousandLines)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// From another line to the first line, whose first deal pledges two bonds and which has three
// deals under review; each round from another line.
void RowChange(benchmark::State& state)
{
    bank::TfrmDealMgnt m(nullptr, QStringLiteral("1"), QStringLiteral("1"));
    m.resize(1300, 760);
    m.show();
    m.RefreshInstructions(false);
    const int target = RowOf(m.kwqryInstrInfo, kFirst, 1);
    if (target < 0) {
        state.SkipWithError("the first line is not listed");
        return;
    }
    auto* sel = m.dbgdInstrInfo->selectionModel();
    const auto go = [&](int Row) {
        sel->setCurrentIndex(m.dsInstrInfo->index(Row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    double dealMs = 0, checkMs = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        m.pgTradeInfo->SetActivePage(m.tabDealInfo);
        go(target == 0 ? 1 + round % 100 : round % target);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        go(target);
        dealMs += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        m.pgTradeInfo->SetActivePage(m.tsCheck);
        go(target == 0 ? 1 + round % 100 : round % target);
        state.ResumeTiming();
        t.restart();
        go(target);
        checkMs += double(t.nsecsElapsed()) / 1e6;
        ++round;
    }
    const double it = double(state.iterations());
    state.counters["row_ms"] = dealMs / it;
    state.counters["check_row_ms"] = checkMs / it;
    state.counters["deals"] = m.kwqryOutInstrDeal->RecordCount();
    state.counters["pledges"] = m.kwqryDealMortagage->RecordCount();
    state.counters["reviews"] = m.kwqryCheckDealInfo->RecordCount();
    if (m.kwqryOutInstrDeal->RecordCount() != 2 || m.kwqryDealMortagage->RecordCount() != 2 ||
        m.kwqryCheckDealInfo->RecordCount() != 3)
        state.SkipWithError("the first line does not show its 2 deals, 2 pledges and 3 reviews");
}
BENCHMARK(RowChange)->Unit(benchmark::kMillisecond);

void SummaryOfTwentyThousand(benchmark::State& state)
{
    double ms = 0, queryMs = 0, sqliteMs = 0;
    int rows = 0;
    for (auto _ : state) {
        bank::TfrmBankInstrDealInfo s;
        s.resize(1300, 760);
        s.show();
        QElapsedTimer t;
        t.start();
        s.QuerySummary();
        queryMs += double(t.nsecsElapsed()) / 1e6;
        benchmark::DoNotOptimize(WalkTexts(s.dbgridInstrDealInfo));
        ms += double(t.nsecsElapsed()) / 1e6;
        rows = s.kwqryInstrDealInfo->RecordCount();
        state.PauseTiming();
        sqliteMs += bench_support::StepInSqliteMs(g_bo->office().database(),
                                                  gate::RewriteDialectSql(s.kwqryInstrDealInfo->SQLText(), nullptr));
        state.ResumeTiming();
    }
    const double it = double(state.iterations());
    state.counters["rows"] = rows;
    state.counters["summary_ms"] = ms / it;
    state.counters["query_ms"] = queryMs / it;
    state.counters["sqlite_ms"] = sqliteMs / it;
    state.counters["summary_to_sqlite"] = sqliteMs > 0 ? ms / sqliteMs : 0;
    if (rows < kDeals)
        state.SkipWithError("the summary does not hold the 20,000 deals");
}
BENCHMARK(SummaryOfTwentyThousand)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 5))
        return 1;
    Database& db = bo.office().database();
    // Copies of zhangwei's financing repo 956003 (95 % dealt), its deal TARN1102 with its two
    // pledged bonds, and of a deal under review: instruction kFirst + k has lines 1-3 (R014, R007,
    // R001), the first thousand a fourth (R028); line L (instruction kFirst + L % 3000, serial
    // L / 3000 + 1) has deals 2L and 2L + 1.
    const QString instr = QStringLiteral("%1 + n.i").arg(kFirst);
    CopyRows(db, QStringLiteral("tinstruction"), QStringLiteral("t.l_daily_instruction_no = 956003"), kInstructions,
             {{QStringLiteral("l_daily_instruction_no"), instr}, {QStringLiteral("l_instruction_no"), instr}});
    const QString lineInstr = QStringLiteral("%1 + n.i % %2").arg(kFirst).arg(kInstructions);
    CopyRows(db, QStringLiteral("tinstructionstock"), QStringLiteral("t.l_daily_instruction_no = 956003"), kLines,
             {{QStringLiteral("l_daily_instruction_no"), lineInstr},
              {QStringLiteral("l_stock_serial_no"), QStringLiteral("n.i / %1 + 1").arg(kInstructions)},
              {QStringLiteral("vc_inter_code"), RepoCode(QStringLiteral("n.i / %1").arg(kInstructions))}});
    CopyRows(db, QStringLiteral("tbankrealdeal"), QStringLiteral("t.vc_deal_no = 'TARN1102'"), kDeals,
             {{QStringLiteral("l_serial_no"), QStringLiteral("%1 + n.i").arg(kFirstDeal)},
              {QStringLiteral("vc_deal_no"), QStringLiteral("'BD' || n.i")},
              {QStringLiteral("l_daily_instruction_no"), QStringLiteral("%1 + n.i / 2 % %2").arg(kFirst).arg(kInstructions)},
              {QStringLiteral("l_stock_serial_no"), QStringLiteral("n.i / 2 / %1 + 1").arg(kInstructions)},
              {QStringLiteral("vc_inter_code"), RepoCode(QStringLiteral("n.i / 2 / %1").arg(kInstructions))}});
    CopyRows(db, QStringLiteral("tdealhgmortagage"), QStringLiteral("t.vc_deal_no = 'TARN1102'"), 1,
             {{QStringLiteral("l_serial_no"), QString::number(kFirstDeal)},
              {QStringLiteral("vc_deal_no"), QStringLiteral("'BD0'")}});
    // lina's review waiting for a decision.
    CopyRows(db, QStringLiteral("tcheckbankrealdeal"), QStringLiteral("t.l_serial_no = 95702"), 3,
             {{QStringLiteral("l_serial_no"), QStringLiteral("%1 + n.i").arg(kFirstDeal + kDeals)},
              {QStringLiteral("vc_deal_no"), QStringLiteral("'BC' || n.i")},
              {QStringLiteral("l_daily_instruction_no"), QString::number(kFirst)},
              {QStringLiteral("l_stock_serial_no"), QStringLiteral("1")},
              {QStringLiteral("l_fund_id"), QStringLiteral("1")},
              {QStringLiteral("l_basecombi_id"), QStringLiteral("121")}});
    // Pledged repos of class 2 need a second dealer here, so that their review rows are read.
    db.exec(QStringLiteral("update tsysparameter set vc_value = 'A2' where l_serial_no = 60037"));
    RefreshMemStore(QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,toperator,tasset,tcombi,"
                                   "tmarketinfo,tentrustdirection,tsysteminfo,tstockinfo,ttraderival,toperconfigure,"
                                   "topmenurights"));
    return bench_support::RunJoined(argc, argv);
}
