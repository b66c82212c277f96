// The trade window's instruction pane over zhangwei's dispensed instructions: a basket's burst
// of 2,000 pushed deals over 500 lines worked through the throttle and the push timer's passes
// (the UI thread's share of the 10 s the burst takes), and a load of 2,000 lines with their
// summary rows and tree.
//   ./bench_instrpane
#include "testing/bench/benchsupport.h"
#include "backoffice/core/database.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/forms/syspublic.h"
#include "orders/queries/formmaininstrquery.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <span>

namespace {

testing_support::BackOfficeFixture* gOffice = nullptr;

// Copies of instruction 910002 (three lines) numbered from 960000 until Lines lines are open.
void SeedLines(int Lines)
{
    Database& db = gOffice->office().database();
    db.exec(QStringLiteral("delete from tinstructionstock where l_daily_instruction_no >= 960000"));
    db.exec(QStringLiteral("delete from tinstruction where l_daily_instruction_no >= 960000"));
    db.exec(QStringLiteral("create temp table if not exists bench_head as select * from tinstruction where 0"));
    db.exec(QStringLiteral("create temp table if not exists bench_lines as select * from tinstructionstock where 0"));
    for (int n = 0; n * 3 < Lines; ++n) {
        const QString no = QString::number(960000 + n);
        db.exec(QStringLiteral("delete from bench_head"));
        db.exec(QStringLiteral("delete from bench_lines"));
        db.exec(QStringLiteral("insert into bench_head select * from tinstruction where l_daily_instruction_no = 910002"));
        db.exec(
            QStringLiteral("insert into bench_lines select * from tinstructionstock where l_daily_instruction_no = 910002"));
        db.exec(QStringLiteral("update bench_head set l_daily_instruction_no = ") + no);
        db.exec(QStringLiteral("update bench_lines set l_daily_instruction_no = ") + no);
        db.exec(QStringLiteral("insert into tinstruction select * from bench_head"));
        db.exec(QStringLiteral("insert into tinstructionstock select * from bench_lines"));
    }
}

struct TLoadedPane {
    QWidget sheet;
    orders::TfrmMainInstrQuery* pane;
    qint64 now = 1000000;
    explicit TLoadedPane(int Lines)
    {
        SeedLines(Lines);
        sheet.resize(1200, 600);
        pane = orders::CreateInstrQueryPaneCombi(&sheet, nullptr, 2);
        pane->Clock = [this] { return now; };
        pane->Timer1->stop();
        sheet.show();
        QCoreApplication::processEvents();
    }
    void Reload()
    {
        now += 5000;
        pane->QueryData();
    }
};

QByteArray DealBody(int Instruction, const QString& Code, int Asset)
{
    pushes::TPUSH_REALDEAL r;
    r.l_daily_instruction_no = Instruction;
    r.l_index_daily_modify = 1;
    r.vc_inter_code = Code;
    r.l_asset_id = Asset;
    r.l_deal_amount = 1;
    r.l_operator_no = 2;
    TBiz2Packer p;
    p.BeginPack();
    PackObjectRows(&p, std::span<const pushes::TPUSH_REALDEAL>(&r, 1), 4);
    p.EndPack();
    return QByteArray(p.GetBuffer(), p.GetLength());
}

// 2,000 deals over 10 s (one every 5 ms): the throttle applies the first ones, the timer the rest.
void BasketBurst(benchmark::State& state)
{
    TLoadedPane p(500);
    // The copies' lines as the pane holds them, four deals each.
    struct TLine {
        int instruction, asset;
        QString code;
    };
    std::vector<TLine> lines;
    TKwDataSet* q = p.pane->kwqrybase;
    for (q->First(); !q->Eof(); q->Next())
        if (!q->FieldByName(QStringLiteral("b_insert")).AsBoolean() &&
            q->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).AsInteger() >= 960000)
            lines.push_back({int(q->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).AsInteger()),
                             int(q->FieldByName(QStringLiteral("L_ASSET_ID")).AsInteger()),
                             q->FieldByName(QStringLiteral("VC_INTER_CODE")).AsString()});
    std::vector<QByteArray> bodies;
    for (int i = 0; i < 2000; ++i) {
        const TLine& l = lines[size_t(i) % lines.size()];
        bodies.push_back(DealBody(l.instruction, l.code, l.asset));
    }
    double busyMs = 0, receiveMs = 0, passesMs = 0;
    int passes = 0;
    for (auto _ : state) {
        p.now += 10000;
        QElapsedTimer busy;
        busy.start();
        for (const QByteArray& b : bodies) {
            TBiz2Unpacker u;
            u.Open(b.constData(), int(b.size()));
            p.now += 5;
            p.pane->ReceiveInstrPush(QStringLiteral("1003"), &u);
        }
        receiveMs = double(busy.nsecsElapsed()) / 1e6;
        passes = 0;
        while (p.pane->CountCachedPush() > 0) {
            p.pane->tmrSvrDataPsuhTimer();
            ++passes;
        }
        passesMs = double(busy.nsecsElapsed()) / 1e6 - receiveMs;
        p.pane->DBGridEh1->viewport()->repaint();
        busyMs = double(busy.nsecsElapsed()) / 1e6;
        state.SetIterationTime(busyMs / 1000);
    }
    state.counters["lines"] = double(lines.size());
    state.counters["receive_ms"] = receiveMs;
    state.counters["passes"] = passes;
    state.counters["passes_ms"] = passesMs;
    state.counters["busy_pct_of_10s"] = busyMs / 10000 * 100;
}
BENCHMARK(BasketBurst)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5))->UseManualTime();

// A load of 2,000 lines: the statement, the derived fields, the summary rows and the tree.
void LoadWithSummaryRows(benchmark::State& state)
{
    TLoadedPane p(2000);
    for (auto _ : state)
        p.Reload();
    state.counters["rows"] = double(p.pane->kwqrybase->RecordCount());
    state.counters["tree_rows"] = double(p.pane->kwtrqrybase->RecordCount());
}
BENCHMARK(LoadWithSummaryRows)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    gOffice = &bo;
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    RefreshMemStore(QStringLiteral("tstockinfo,tfundinfo,tasset,tcombi,tmarketinfo,tcurrencyinfo,tcompanyinfo,toperator,"
                                   "topmenurights,tentrustdirection,tentrustpricetype,tbondproperty"));
    return bench_support::RunJoined(argc, argv);
}
