// The combination trading grid as zhangwei over an in-process back office on loopback:
// "生成委托" from 1,000 ticked instructions of the real instruction pane, half of them sells
// with their availability call, every row checked (`Generate1000`, goal 1 s); "确定" of those
// 1,000 rows in one "svc_entrustcombi" to the panes' hand-over (`Send1000`, goal 2 s and at
// most 1.3 × `bare_ms`, the same records packed and sent alone); a price typed into one of 200
// rows of one security and direction, cascaded over them (`Cascade200`, goal 20 ms).
//   ./bench_combitrade --benchmark_filter=Send1000
#include "backoffice/core/journal.h"
#include "orders/combi/bench/combibasketdesk.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "orders/combi/frmcombientrust.h"
#include "orders/queries/formmaininstrquery.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/send/panehooks.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace {

// The seeding, the ticks and the final checks all take their sizes from these two counts. Half of
// kInstructions is the number of shares, so 1,000 instructions give 500 buys and 500 sells over
// the same 500 shares.
constexpr int kInstructions = 1000, kCascadeRows = 200;
// Instructions from kFirst: 1,000 over 500 shares, buys then sells, and 200 buys of the
// cascade's share.
constexpr int kFirst = 942000, kCascadeFirst = kFirst + kInstructions;

// Benchmark functions receive only their state, so they reach the back office and the desk through
// globals. main owns both objects and sets the pointers before any benchmark runs.
testing_support::BackOfficeFixture* gOffice = nullptr;

// zhangwei's instructions and the holdings the sells take their availability from.
void SeedInstructions()
{
    // The day as a yyyymmdd integer, computed by SQLite. TARN_BENCH_DAY is pasted in as a string
    // literal at compile time. The %Y, %m and %d pass through the later arg() calls untouched,
    // because arg() replaces only a % followed by digits.
    const QString today = QStringLiteral("CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER)");
    // The recursive n(i) counts from 0 to total - 1, so 1,200 instructions are numbered 942000 to
    // 943199 without a gap. Tick relies on that to pick either group by a range of numbers.
    const int total = kInstructions + kCascadeRows;
    gOffice->exec(QStringLiteral("insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                                 "l_basecombi_id, c_instruction_type, c_instruction_status, c_busin_class, "
                                 "l_direct_operator, l_begin_date, l_end_date, vc_summary, l_date, l_time, l_operator_no, "
                                 "l_batch_serial_no, c_dispense_status, c_approve_status) with recursive n(i) as (select 0 "
                                 "union all select i + 1 from n where i < %1) select %2 + i, 1, 1, 111, '1', '1', '1', 5, "
                                 "%3, 20991231, '组合交易' || i, %3, 91000, 2, %2 + i, '2', '2' from n")
                      .arg(total - 1)
                      .arg(kFirst)
                      .arg(today));
    // Amounts far above one send's: every pass takes a hundredth of the rest.
    gOffice->exec(QStringLiteral("insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                                 "l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, "
                                 "c_price_type, l_amount, en_price1, en_balance, l_today_entrust_amount, "
                                 "en_today_entrust_balance, l_today_deal_amount, en_today_deal_balance, "
                                 "l_total_entrust_amount, l_total_deal_amount, c_entrust_execute_status, "
                                 "c_deal_execute_status, en_interest) with recursive n(i) as (select 0 union all select "
                                 "i + 1 from n where i < %1) select %2 + i, 1, 1, 111, 11, case when i < %3 then (610000 "
                                 "+ i % %4) || 'SS' else (610000 + %4) || 'SS' end, '1', case when i < %4 or i >= %3 then "
                                 "'1' else '2' end, '1', 100000, 7.85, 785000, 0, 0, 0, 0, 0, 0, '1', '1', 0 from n")
                      .arg(total - 1)
                      .arg(kFirst)
                      .arg(kInstructions)
                      .arg(kInstructions / 2));
    // One holding for each of the 500 shares that are both bought and sold, 2,000,000 units at a
    // cost of 7.60 each, hence 15,200,000. The cascade's share gets none here, as its instructions
    // are all buys. A row that would break a uniqueness rule of the table is passed over, and the
    // one already there stays.
    gOffice->exec(QStringLiteral("insert or ignore into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, "
                                 "l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, "
                                 "vc_bind_seat, c_invest_type, c_position_direction, l_begin_amount, l_current_amount, "
                                 "l_usable_amount, en_current_cost, en_untransfered_invest) with recursive n(i) as "
                                 "(select 0 union all select i + 1 from n where i < %1) select 30000 + i, %2, 1, 11, 111, "
                                 "(610000 + i) || 'SS', '1', (610000 + i) || '', 'B880100001', '23560', '1', '1', "
                                 "2000000, 2000000, 2000000, 15200000, 15200000 from n")
                      .arg(kInstructions / 2 - 1)
                      .arg(today));
}

// The instruction pane and the grid below it, as the trading window wires them, without the
// quote board.
struct TTradeDesk {
    // Has to outlive the panes and their workers. The destructor's body runs before any member is
    // destroyed, so the executor is still alive while it waits for the workers and deletes the
    // host.
    std::unique_ptr<TExecuteManager> executor = std::make_unique<TExecuteManager>(nullptr);
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    orders::TfrmMainInstrQuery* pane = nullptr;
    orders::TfrmCombiEntrust* grid = nullptr;
    int handOvers = 0;
    // Nanoseconds on clock at the first hand-over of a pass, or -1 while none has come. Send1000
    // sets it back to -1 before each click; otherwise the hook would keep the earlier pass's time.
    qint64 handOverNs = -1;
    QElapsedTimer clock;
    // Copies of the records, not pointers, so BareCallMs can still use them once the grid has
    // moved on from its own.
    std::vector<orders::TIN_SINGLE_ENTRUST> sent;

    TTradeDesk()
    {
        // Installed before the panes are created, so that they find an executor from the start.
        SetExecuteManager(executor.get());
        host->resize(1200, 800);
        auto* layout = new QVBoxLayout(host.get());
        auto* sheet = new QWidget(host.get());
        auto* panel = new QWidget(host.get());
        layout->addWidget(sheet);
        layout->addWidget(panel);
        pane = orders::CreateInstrQueryPaneCombi(sheet, nullptr, 0);
        grid = orders::CreateCombiEntrustPane(panel, pane, nullptr, 0, nullptr);
        grid->Timer1->stop();
        // With both confirmations off, a click on btnYes should run through without a dialog.
        // Generate1000 and Send1000 treat a box that opens as a failed run.
        grid->SecondConfirm = false;
        grid->ResultConfirm = false;
        // A hundredth of each instruction's rest: the back office keeps a rest for every pass.
        grid->rbNoComplete->setChecked(true);
        // The share of the rest in percent: 1 makes the first send of an instruction with 100,000
        // outstanding take 1,000.
        grid->BcLabelEdit2->setText(QStringLiteral("1"));
        // The hand-over notes its time and keeps the records the grid sent, for the bare call.
        orders::SetPushEntrustDataToQueryPanes([this](std::vector<orders::RSubscribeData>&, int, const QString&) {
            // Only the first call of a pass sets the time, while each call counts in handOvers and
            // replaces sent with the grid's current records.
            if (handOverNs < 0)
                handOverNs = clock.nsecsElapsed();
            ++handOvers;
            sent.clear();
            for (const auto& r : grid->Records)
                sent.push_back(*r);
            return 1;
        });
        orders::SetPushInstrDataToQueryPanes(
            [](std::vector<orders::RSubscribeInstrData>&, int, const QString&) { return 1; });
        host->show();
        // Tick looks up fields and walks the rows of this dataset, so the constructor waits for it
        // to be open before a benchmark can start.
        bench_support::BasketWindow::WaitUntil([this] { return pane->kwtrqrybase->Active(); });
    }
    ~TTradeDesk()
    {
        // The entrust hook captures this desk, so it is taken out before anything it touches goes
        // away.
        orders::SetPushEntrustDataToQueryPanes({});
        orders::SetPushInstrDataToQueryPanes({});
        // The workers ride on the desk's middleware context: they end first.
        bench_support::BasketWindow::WaitUntil([this] { return executor->RunningCount() == 0; });
        // The widgets go while the executor is still installed, and the global pointer to it is
        // cleared before the unique_ptr deletes it.
        host.reset();
        SetExecuteManager(nullptr);
    }
    // Ticks the pane's instructions from First on, Count of them, and clears every other tick.
    int Tick(int First, int Count)
    {
        TKWTreeQry* t = pane->kwtrqrybase;
        const int key = t->FieldByName(QStringLiteral("vc_identify_field")).Index;
        const int column = t->FieldByName(QStringLiteral("CHECK_FLAG")).Index;
        int ticked = 0;
        for (int r = 0; r < t->RecordCount(); ++r) {
            // The instruction number is the part of the key before the first '|'. Text that is not
            // a number becomes 0, which lies outside both ranges, so such a row is unticked.
            const int no = t->TextAt(r, key).section(QLatin1Char('|'), 0, 0).toInt();
            const bool on = no >= First && no < First + Count;
            ticked += on ? 1 : 0;
            pane->dsbase->setData(pane->dsbase->index(r, column), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        }
        // Delivers what the ticks queued for the pane now, so that a click right after Tick does
        // not run ahead of it.
        QCoreApplication::sendPostedEvents(pane);
        return ticked;
    }
    // The grid is emptied first, so that its rows come from the present ticks alone. Generate1000
    // does these two steps itself, to keep the emptying out of its measured time.
    void Generate()
    {
        grid->kwqrybase->EmptyDataSet();
        grid->kwbitbtnInstEnt->click();
    }
    // Counts the rows whose B_FROZEN_FLAG is set, which is how Generate1000 tells that a row
    // passed its check.
    int Selected() const
    {
        TKwDataSet* q = grid->kwqrybase;
        const int flag = q->FieldByName(QStringLiteral("B_FROZEN_FLAG")).Index();
        int n = 0;
        for (int r = 0; r < q->RecordCount(); ++r)
            n += q->ValueAt(r, flag).toBool() ? 1 : 0;
        return n;
    }
};

// Set only while main's inner block runs the benchmarks.
TTradeDesk* gDesk = nullptr;

// The calls of the services other than the middleware's own joins, and of Service alone.
int Calls(const char* Service = nullptr)
{
    // The count covers everything since the journal was last cleared, so callers clear it at the
    // start of a pass and add up the results.
    int n = 0;
    for (const JournalEntry& e : gOffice->office().journal().entries())
        if (Service ? e.service == QLatin1String(Service) : e.service.startsWith(QLatin1String("svc_")))
            ++n;
    return n;
}

void Generate1000(benchmark::State& state)
{
    // The ticks are set once and stay for all passes; only the grid and the journal are reset
    // between them.
    const int ticked = gDesk->Tick(kFirst, kInstructions);
    QStringList boxes;
    int calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        gDesk->grid->kwqrybase->EmptyDataSet();
        gOffice->office().journal().clear();
        state.ResumeTiming();
        boxes << testing_support::RefuseBoxesDuring([] { gDesk->grid->kwbitbtnInstEnt->click(); });
        state.PauseTiming();
        calls += Calls();
        state.ResumeTiming();
    }
    state.counters["ticked"] = ticked;
    state.counters["rows"] = gDesk->grid->kwqrybase->RecordCount();
    // Rows and flags are read after the loop and so describe the last pass, whereas calls is
    // summed over all of them and averaged.
    state.counters["checked"] = gDesk->Selected();
    state.counters["service_calls"] = double(calls) / double(state.iterations());
    if (!boxes.isEmpty())
        state.SkipWithError(("a box opened: " + boxes.join(QLatin1Char('|')).toStdString()).c_str());
    else if (gDesk->grid->kwqrybase->RecordCount() != kInstructions || gDesk->Selected() != kInstructions)
        state.SkipWithError("not every ticked instruction became a row that passed its check");
}
BENCHMARK(Generate1000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// The records the grid sent, packed and sent again in one call without the grid; milliseconds.
double BareCallMs(int& Accepted)
{
    // These pointers lead into gDesk->sent, which must not change until PackRecords has read them.
    std::vector<const TInterfaceRecord*> list;
    for (orders::TIN_SINGLE_ENTRUST& r : gDesk->sent) {
        // The copies date from the hand-over, after the grid's own send, so any serial number they
        // carry is cleared before they go out again.
        r.l_entrust_serial_no = 0;
        list.push_back(&r);
    }
    QElapsedTimer t;
    t.start();
    TBiz2Packer packer;
    orders::PackRecords(list, packer);
    TBiz2Unpacker reply;
    QString fail;
    if (CallRowsService(QStringLiteral("svc_entrustcombi"), packer, reply, fail) != 0)
        return -1;
    // The time covers packing and the call itself; reading the reply below is left out.
    const double ms = double(t.nsecsElapsed()) / 1e6;
    Accepted = 0;
    reply.First();
    for (reply.Next(); !reply.IsEOF(); reply.Next()) {
        orders::TOUT_SINGLE_ENTRUST row;
        ReadRowToObject(&reply, &row);
        // A row counts as accepted only if its report code differs from 000000 and its ErrCode is
        // zero or negative.
        Accepted += row.vc_report_code != QLatin1String("000000") && row.ErrCode <= 0 ? 1 : 0;
    }
    return ms;
}

void Send1000(benchmark::State& state)
{
    gDesk->Tick(kFirst, kInstructions);
    double bareMs = 0, totalMs = 0, handOverMs = 0;
    int removed = 0, combi = 0, bareAccepted = 0;
    QStringList boxes;
    for (auto _ : state) {
        state.PauseTiming();
        gDesk->Generate();
        gOffice->office().journal().clear();
        gDesk->handOverNs = -1;
        state.ResumeTiming();
        // The hook reads this same clock, so it has to start right before the click. The hand-over
        // time is what the benchmark reports, and the time until the click has returned goes into
        // total_ms.
        gDesk->clock.start();
        boxes << testing_support::RefuseBoxesDuring([] { gDesk->grid->btnYes->click(); });
        totalMs += double(gDesk->clock.nsecsElapsed()) / 1e6;
        handOverMs += double(gDesk->handOverNs) / 1e6;
        state.SetIterationTime(double(gDesk->handOverNs) / 1e9);
        state.PauseTiming();
        removed += kInstructions - gDesk->grid->kwqrybase->RecordCount();
        // Counted before BareCallMs, whose own svc_entrustcombi would otherwise appear as a second
        // call of the grid's. The journal is cleared again before the next send.
        combi += Calls("svc_entrustcombi");
        bareMs += BareCallMs(bareAccepted);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["removed"] = removed / n;
    state.counters["accepted"] = gDesk->grid->SuccessCount;
    state.counters["combi_calls"] = combi / n;
    state.counters["total_ms"] = totalMs / n;
    state.counters["bare_ms"] = bareMs / n;
    state.counters["bare_accepted"] = bareAccepted;
    // Both are sums over the same passes, so their quotient equals that of the means: 3,600 ms of
    // hand-overs against 3,000 ms of bare calls gives 1.2, within the goal of 1.3.
    state.counters["to_bare"] = bareMs > 0 ? handOverMs / bareMs : 0;
    if (!boxes.isEmpty())
        state.SkipWithError(("a box opened: " + boxes.join(QLatin1Char('|')).toStdString()).c_str());
    else if (removed != kInstructions * int(n) || combi != int(n) || gDesk->handOvers < int(n))
        state.SkipWithError(("not every row was sent in its one call: " + gDesk->grid->LastErrMsg.toStdString() +
                             gDesk->grid->ReplyText.toStdString())
                                .c_str());
}
// Manual time makes the reported figure the one given to SetIterationTime, not the whole loop
// body.
BENCHMARK(Send1000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(bench_support::Passes(3));

void Cascade200(benchmark::State& state)
{
    gDesk->Tick(kCascadeFirst, kCascadeRows);
    gDesk->Generate();
    orders::TfrmCombiEntrust* grid = gDesk->grid;
    grid->CascadeOn = true;
    TKwDataSet* q = grid->kwqrybase;
    const int price = q->FieldByName(QStringLiteral("EN_ENTRUST_PRICE")).Index();
    int k = 0;
    double last = 0;
    for (auto _ : state) {
        // Two prices in turn, 7.82 first and then 7.81, so each pass really changes the rows. A
        // repeated price could leave the cascade with nothing to do.
        last = (k++ % 2) ? 7.81 : 7.82;
        // The edit goes to the middle row, row 100 of 200, so the price has to spread both up and
        // down from it.
        grid->SetPriceText(q->RecordCount() / 2, QString::number(last));
    }
    int took = 0;
    // Only the last price is checked, the edited row included. The comparison is tolerant because
    // the price was typed as text and converted back to a number.
    for (int r = 0; r < q->RecordCount(); ++r)
        took += qFuzzyCompare(q->ValueAt(r, price).toDouble(), last) ? 1 : 0;
    state.counters["rows"] = q->RecordCount();
    state.counters["took_price"] = took;
    if (q->RecordCount() != kCascadeRows || took != kCascadeRows)
        state.SkipWithError("the price did not reach every row of the security");
}
BENCHMARK(Cascade200)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(50));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::ScopedProgramDir dir;
    bench_support::LinkProgramFiles(dir);
    testing_support::BackOfficeFixture bo;
    gOffice = &bo;
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    // The 500 shares of the main instructions and one more for the cascade; no futures contracts
    // are needed.
    bench_support::SeedBasketDesk(bo, kInstructions / 2 + 1, 0);
    // Comes after gOffice is set, which it uses, and before the desk is built, since Tick can find
    // only instructions that the pane has loaded.
    SeedInstructions();
    RefreshMemStore(QStringLiteral("tsysparameter"));
    int rc = 0;
    {
        // The desk lives in its own block so that its destructor, which waits for the workers,
        // runs while the back office and the application still exist.
        TTradeDesk desk;
        gDesk = &desk;
        rc = bench_support::RunJoined(argc, argv);
        gDesk = nullptr;
    }
    return rc;
}
