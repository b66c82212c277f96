// The futures desk's sends as lina over an in-process back office on loopback: "确定" on the
// normal ticket for one lot of IF2701 to open, without confirmation, to the entrust store's
// hand-over (`SendOne`, goal 40 ms; `service_ms` the back office's own time on
// "svc_future_entr" from its journal); a close of 200 orders matched to the 200 rows of a
// scripted answer (`CloseMatch200`) beside the bare call of the same request
// (`BareCall200`), goal 20 ms apart; 200 entrusts withdrawn in one call through the entrust
// views' withdraw service with its report (`Withdraw200`, goal 100 ms; `service_ms` the back
// office's own time on "svc_ftr_wd", `client_ms` the rest).
//   ./bench_futuressend --benchmark_filter=SendOne
#include "backoffice/core/backoffice.h"
#include "backoffice/core/journal.h"
#include "testing/bench/benchsupport.h"
#include "testing/bench/futuresunitsdesk.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/desk/frmfuturesingleentrust.h"
#include "futures/services/futuresend.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/send/panehooks.h"
#include "backoffice/core/database.h"
#include "orders/services/send/sendentrusts.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRadioButton>

#include <memory>

namespace {

// Set once by main before the benchmarks run. The benchmarks and their helpers reach the back
// office through it, and it points at a local of main, so nothing may use it after main returns.
testing_support::BackOfficeFixture* g_bo = nullptr;

// IF2701 to open at 3912.6, one lot, each field left as the operator leaves it.
bool Prepare(futures::TfrmFutureSingleEntrust& t)
{
    // No box may come up while the fields are filled, and the ticket must then hold a buy, "V".
    // The left side of the && runs the whole lambda first, so the direction is read from the
    // finished ticket.
    return testing_support::RefuseBoxesDuring([&] {
               t.bcStockCode->SetInterCode(QStringLiteral("IF2701ZJ"));
               t.bcStockCode->ResetValidation();
               t.bcStockCode->Validate();
               t.rbBuy->setChecked(true);
               t.bcCloseType->SetValue(QStringLiteral("K"));
               t.bcCloseType->ResetValidation();
               t.bcCloseType->Validate();
               t.edtEntrustPrice->SetAsFloat(3912.6);
               t.edtEntrustPrice->ResetValidation();
               t.edtEntrustPrice->Validate();
               t.edtEntrustAmount->SetAsInteger(1);
               t.edtEntrustAmount->ResetValidation();
               t.edtEntrustAmount->Validate();
           }).isEmpty() &&
           t.Order.EntrustDirection == QLatin1String("V");
}

// Works on the table itself. SendOne uses it so that entrusts don't pile up from pass to pass;
// Withdraw200 later selects by the same two conditions, so it finds exactly its own 200 serials
// only after this delete.
void ClearHerEntrusts()
{
    g_bo->exec(QStringLiteral("delete from tentrusts where l_operator_no = 3 and vc_inter_code = 'IF2701ZJ'"));
}

void SendOne(benchmark::State& state)
{
    // Set before the ticket is built, so the ticket finds "0" whether it reads them on opening or
    // on the click. A confirmation box would count as a failure below.
    for (const char* key : {"chkKCSecond", "chkKCSuccess", "chkRisk"})
        SetOperatorParam(QStringLiteral("FutureEntrsut_Param"), QLatin1String(key), QStringLiteral("0"));
    futures::TfrmFutureSingleEntrust ticket(nullptr, nullptr, nullptr, 1);
    ticket.resize(600, 260);
    ticket.show();
    bench_support::Settle();
    // Cleared after the ticket has settled, so that service_ms rests on the sends of the loop and
    // not on what opening the ticket called.
    g_bo->office().journal().clear();
    int handed = 0;
    // Last is the highest index of the batch, not its length: a Last of 0 adds one record. The
    // lambda refers to the local handed, so the hook has to be taken out before this function
    // returns.
    orders::TEntrustStoreHooks::SetSubscribeData([&handed](std::vector<orders::RSubscribeData>&, int Last, const QString&) {
        handed += Last + 1;
        return 1;
    });
    for (auto _ : state) {
        state.PauseTiming();
        ClearHerEntrusts();
        if (!Prepare(ticket)) {
            state.SkipWithError("IF2701 refused");
            break;
        }
        state.ResumeTiming();
        // Only the click is timed. Its boxes are looked at with the clock stopped, and a single
        // one ends the benchmark.
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] { ticket.btnYesClick(); });
        state.PauseTiming();
        if (!boxes.isEmpty()) {
            state.SkipWithError(boxes.join(QLatin1Char('|')).toStdString().c_str());
            break;
        }
        // The library stops the clock itself after the last pass and expects it running, so a
        // normal pass has to end resumed. Leaving by break after SkipWithError needs no resume.
        state.ResumeTiming();
    }
    orders::TEntrustStoreHooks::SetSubscribeData(nullptr);
    // 30 hand-overs of one record each over 30 iterations give 1.
    state.counters["records"] = double(handed) / double(state.iterations());
    state.counters["service_ms"] = bench_support::MeanServiceMs(g_bo->office(), "svc_future_entr");
}
BENCHMARK(SendOne)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(30));

// 200 closes of 200 contracts, and the back office's scripted answer of one row each.
std::vector<orders::TFUTURE_ENTRUST> CloseOrders(std::vector<futures::TPingCangInfo>& Infos)
{
    // Infos is appended to, so callers hand in an empty vector; entry i of Infos and entry i of
    // the returned orders then describe the same contract.
    std::vector<orders::TFUTURE_ENTRUST> os;
    QStringList rows;
    for (int i = 0; i < 200; ++i) {
        orders::TFUTURE_ENTRUST e = testing_support::LinaFuturesOrder("W", 1, 3900);
        // The codes run from IF5000 to IF5199, one per order, so the report code alone tells which
        // order a row answers, whatever its place in the reply.
        e.vc_report_code = QStringLiteral("IF%1").arg(5000 + i);
        futures::TPingCangInfo l;
        l.Direction = e.c_entrust_direction;
        l.ReportCode = e.vc_report_code;
        l.Amount = 1;
        l.FundId = 3;
        l.AssetId = 31;
        l.Market = e.c_market_no;
        Infos.push_back(l);
        os.push_back(e);
        // the rows come back in the reverse order
        rows.prepend(QStringLiteral(R"([0, "", %1, 9, 311, "%2", "7", "W", 1])").arg(70000 + i).arg(e.vc_report_code));
    }
    // From here svc_future_entr answers with these rows until the override is cleared. The nine
    // values of a row follow the order of the fields; order 0 gets serial 70000 with IF5000 in the
    // last row, order 199 gets 70199 with IF5199 in the first.
    g_bo->office().loadScript(QStringLiteral(R"({"services": {"svc_future_entr": {"reply": {"datasets": [{
        "fields": [{"name": "ErrCode", "type": "I"}, {"name": "ErrMsg", "type": "S", "width": 255},
                   {"name": "l_entrust_serial_no", "type": "I"}, {"name": "l_batch_serial_no", "type": "I"},
                   {"name": "l_basecombi_id", "type": "I"}, {"name": "vc_report_code", "type": "S"},
                   {"name": "c_market_no", "type": "S"}, {"name": "c_entrust_direction", "type": "S"},
                   {"name": "l_entrust_amount", "type": "I"}],
        "rows": [%1]}]}}}})")
                                  .arg(rows.join(QLatin1Char(',')))
                                  .toUtf8());
    return os;
}

void CloseMatch200(benchmark::State& state)
{
    std::vector<futures::TPingCangInfo> infos;
    const std::vector<orders::TFUTURE_ENTRUST> prototype = CloseOrders(infos);
    int matched = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The close writes the returned serials into the orders, so each pass works on fresh
        // copies, made while the clock is stopped.
        std::vector<orders::TFUTURE_ENTRUST> os = prototype;
        std::vector<futures::TPingCangInfo> lines = infos;
        state.ResumeTiming();
        // Success is 1 here, whereas ConfirmNormalEntrust in Withdraw200 is tested against 0.
        if (futures::ConfirmCloseEntrust(os, false, false, lines, false) != 1) {
            state.SkipWithError("the close was refused");
            break;
        }
        state.PauseTiming();
        // Counted anew in each pass, so the counter tells of the last one: 200 when each order
        // holds a positive serial.
        matched = 0;
        for (const orders::TFUTURE_ENTRUST& o : os)
            matched += o.l_entrust_serial_no > 0;
        state.ResumeTiming();
    }
    state.counters["matched"] = matched;
    // Also reached after the break. Without it the scripted rows would answer the sends of
    // benchmarks that run later.
    g_bo->office().clearServiceOverrides(QStringLiteral("svc_future_entr"));
}
BENCHMARK(CloseMatch200)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(30));

// The baseline for CloseMatch200: the same orders and the same scripted answer, but the rows are
// never matched back to the orders.
void BareCall200(benchmark::State& state)
{
    std::vector<futures::TPingCangInfo> infos;
    std::vector<orders::TFUTURE_ENTRUST> os = CloseOrders(infos);
    // Holds the addresses of the elements of os, so os must not grow or shrink while the records
    // are in use.
    std::vector<const TInterfaceRecord*> records;
    for (const orders::TFUTURE_ENTRUST& e : os)
        records.push_back(&e);
    for (auto _ : state) {
        TBiz2Packer packer;
        orders::PackRecords(records, packer);
        TBiz2Unpacker reply;
        QString failText;
        if (CallRowsService(QStringLiteral("svc_future_entr"), packer, reply, failText) != 0) {
            state.SkipWithError(failText.toStdString().c_str());
            break;
        }
    }
    g_bo->office().clearServiceOverrides(QStringLiteral("svc_future_entr"));
}
BENCHMARK(BareCall200)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(30));

void Withdraw200(benchmark::State& state)
{
    futures::TFutureWithdrawService service;
    int withdrawn = 0;
    // Sums the Withdraw calls alone by a separate clock, because client_ms is worked out in this
    // function, before the library reports its own time.
    qint64 wallNs = 0;
    g_bo->office().journal().clear();
    for (auto _ : state) {
        state.PauseTiming();
        // 200 fresh entrusts of hers, placed in one call.
        ClearHerEntrusts();
        std::vector<orders::TFUTURE_ENTRUST> os(200, testing_support::LinaFuturesOrder("V", 1, 3500));
        std::vector<orders::TFUTURE_ENTRUST*> ptrs;
        // The send takes pointers into os, which stay good because os keeps its size from here on.
        for (orders::TFUTURE_ENTRUST& e : os) {
            e.judgerisk = 0;
            ptrs.push_back(&e);
        }
        orders::TFutureEntrust working;
        working.ReportCode = QStringLiteral("IF2701");
        working.MarketNo = QStringLiteral("7");
        working.PriceTick = 0.2;
        if (futures::ConfirmNormalEntrust(working, ptrs, false, false, false, QString()) != 0) {
            state.SkipWithError("placing her 200 entrusts failed");
            break;
        }
        std::vector<orders::RWithdrawItem> items;
        // group_concat yields one comma-separated text. With no rows that text is empty and
        // SkipEmptyParts gives an empty list, so no item with serial 0 is made and the check for
        // 200 ends the benchmark.
        const QStringList serials = g_bo->office()
                                        .database()
                                        .scalar(QStringLiteral("select group_concat(l_entrust_serial_no) from tentrusts "
                                                               "where l_operator_no = 3 and vc_inter_code = 'IF2701ZJ'"))
                                        .toString()
                                        .split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& s : serials) {
            orders::RWithdrawItem w;
            w.l_entrust_serial_no = s.toInt();
            w.vc_report_code = QStringLiteral("IF2701");
            w.c_market_no = QStringLiteral("7");
            w.c_entrust_direction = QStringLiteral("V");
            w.l_entrust_amount = 1;
            w.l_fund_id = 3;
            w.l_asset_id = 31;
            items.push_back(w);
        }
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        QStringList boxes = testing_support::RefuseBoxesDuring([&] { service.Withdraw(&items, nullptr, nullptr); });
        wallNs += clock.nsecsElapsed();
        state.PauseTiming();
        // Here one box is the expected outcome, the report. For 200 items it must contain
        // 共200笔下达成功; a second box or another number gives 0.
        withdrawn = boxes.size() == 1 && boxes[0].contains(QStringLiteral("共%1笔下达成功").arg(items.size()))
                        ? int(items.size())
                        : 0;
        if (withdrawn != 200) {
            state.SkipWithError(("withdrawn: " + boxes.join(QLatin1Char('|'))).toStdString().c_str());
            break;
        }
        state.ResumeTiming();
    }
    state.counters["withdrawn"] = withdrawn;
    const double serviceMs = bench_support::MeanServiceMs(g_bo->office(), "svc_ftr_wd");
    // With 900 ms of wall time over 10 iterations and a service time of 60 ms, client_ms is 90 -
    // 60 = 30.
    state.counters["service_ms"] = serviceMs;
    // the desk's own part: packing, reading the answer, the report
    state.counters["client_ms"] = double(wallNs) / 1e6 / double(state.iterations()) - serviceMs;
}
BENCHMARK(Withdraw200)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    // Locals are destroyed in reverse order, so the back office goes before the program directory,
    // and both before the application.
    testing_support::ScopedProgramDir dir;
    bench_support::LinkProgramFiles(dir);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsOperator(bo, 3))
        return 1;
    QDir().mkpath(dir.file(QStringLiteral("UserData/3/layout")));
    RefreshMemStore(bench_support::kFuturesDeskTables);
    return bench_support::RunJoined(argc, argv);
}
