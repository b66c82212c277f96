// "一键平仓" and "一键撤单" of "新监控平仓" as wangfang over an in-process back office on loopback:
// 200 loan units at their stop line with ten positions each. The close-out's 2,000 entrusts
// prepared from the click to "委托确认" (`prepare_ms`: 40 enable calls, one quote call of the ten
// securities; goal 2 s), then sent by five workers of 100 records to "委托成功" (`send_ms`, goal
// 3 s; `workers_ms` to the last worker's end) beside the same records sent bare to
// "svc_entrustcombi" by five jobs of 100 on the same pool (`bare_ms`, `send_to_bare` ≤ 1.2,
// `workers_to_bare`). 1,000 open entrusts of the units withdrawn in one
// "svc_withdcombi" from "委托撤单确认" to the result (`withdraw_ms`, goal 1 s).
//   ./bench_loancloseout --benchmark_filter=CloseOut
#include "backoffice/feed/quotedetailservices.h"
#include "backoffice/feed/quotefeed.h"
#include "testing/bench/benchsupport.h"
#include "client/executemanager.h"
#include "framework/data/common/exportdef.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/windowmessages.h"
#include "orders/margin/frmloanmanagenewmore.h"
#include "orders/panes/formmainentrustquery.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/entrustsupport.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

TARN_EXPORT int GetHqMode()
{
    return 0;
}
TARN_EXPORT int GetHQLevel()
{
    return 1;
}

namespace {

testing_support::BackOfficeFixture* g_bo = nullptr;
TExecuteManager* g_pool = nullptr;
using orders::TIN_SINGLE_ENTRUST;
constexpr int kUnits = 200, kFirstUnit = 300000;
const char* const kCodes[] = {"600000", "600036", "601398", "601318", "601601",
                              "601628", "601668", "601857", "601888", "601939"};

double Ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The units' entrusts gone: their positions are all available again.
void ClearUnitEntrusts()
{
    g_bo->exec(QStringLiteral("delete from tentrusts where l_asset_id >= %1").arg(kFirstUnit));
}

int UnitEntrusts(const char* Launch)
{
    TKWQuery q;
    q.SetSQLText(QStringLiteral("select count(*) from tentrusts where l_asset_id >= %1 and c_launch_flag = '%2'")
                     .arg(kFirstUnit)
                     .arg(QLatin1String(Launch)));
    q.Open();
    return q.Eof() ? 0 : int(q.Fields(0).AsInteger());
}

// The close-out's entrusts as the window sent them, built again for the bare calls.
std::vector<std::unique_ptr<TIN_SINGLE_ENTRUST>> SentRecords()
{
    std::vector<std::unique_ptr<TIN_SINGLE_ENTRUST>> out;
    // The availability checks as the window asks for them.
    const int judge = orders::GetCompanyFlag() == QLatin1String("1") ? 1 : 0;
    TKWQuery q;
    q.SetSQLText(QStringLiteral("select l_fund_id, l_asset_id, l_basecombi_id, c_market_no, vc_report_code, "
                                "c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount, vc_report_seat, "
                                "vc_stockholder_id from tentrusts where l_asset_id >= %1 and c_launch_flag = 'O'")
                     .arg(kFirstUnit));
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        auto e = std::make_unique<TIN_SINGLE_ENTRUST>();
        e->l_operator_no = 4;
        e->l_fund_id = int(q.Fields(0).AsInteger());
        e->l_asset_id = int(q.Fields(1).AsInteger());
        e->l_basecombi_id = int(q.Fields(2).AsInteger());
        e->c_market_no = q.Fields(3).AsString().trimmed();
        e->vc_report_code = q.Fields(4).AsString().trimmed();
        e->c_entrust_direction = q.Fields(5).AsString().trimmed();
        e->c_price_type = q.Fields(6).AsString().trimmed();
        e->en_entrust_price = q.Fields(7).AsFloat();
        e->l_entrust_amount = int(q.Fields(8).AsInteger());
        e->en_balance = e->en_entrust_price * e->l_entrust_amount;
        e->vc_report_seat = q.Fields(9).AsString().trimmed();
        e->vc_stockholder_id = q.Fields(10).AsString().trimmed();
        e->c_launch_flag = QStringLiteral("O");
        e->c_invest_type = e->c_busin_class = e->c_last_record = QStringLiteral("1");
        e->c_fair_flag = e->c_append_entrust = e->vc_confirm_no = e->c_nextday_trade = QStringLiteral("0");
        e->vc_broker_no = QStringLiteral("S0101");
        e->vc_channel_no = QStringLiteral("HD01");
        e->vc_remark = QStringLiteral("现货平仓");
        e->vc_valid_type = QStringLiteral("DAY");
        e->judgerisk = e->judgeinstrustion = e->judgestockholder = e->judgeamountprice = 1;
        e->iOverInstProcess = 1;
        e->judgecashavailable = e->judgesecravailable = judge;
        e->vc_mac = QStringLiteral("00-1A-2B-3C-4D-5E");
        e->vc_ip_address = QStringLiteral("127.0.0.1");
        out.push_back(std::move(e));
    }
    return out;
}

// Five jobs on the program's pool, each sending batches of 100 until none is left.
struct TBareRun {
    std::vector<std::unique_ptr<TIN_SINGLE_ENTRUST>> Records;
    std::atomic<int> Next{0}, Left{0}, Failed{0};
};

void BareJob(void* Data, const char16_t*)
{
    auto* run = static_cast<TBareRun*>(Data);
    for (;;) {
        const int from = run->Next.fetch_add(100);
        if (from >= int(run->Records.size()))
            break;
        std::vector<const TInterfaceRecord*> batch;
        for (int i = from; i < std::min<int>(from + 100, int(run->Records.size())); ++i)
            batch.push_back(run->Records[size_t(i)].get());
        TBiz2Packer packer;
        orders::PackRecords(batch, packer);
        TBiz2Unpacker reply;
        QString failText;
        if (CallRowsService(QStringLiteral("svc_entrustcombi"), packer, reply, failText) != 0)
            run->Failed.fetch_add(1);
    }
    run->Left.fetch_sub(1);
}

// Every unit listed and selected.
void SelectAll(orders::TfrmLoanManageNewMore& W)
{
    W.btnRefreshClick();
    W.actCtrlAExecute();
}

int Calls(const char* Service)
{
    int n = 0;
    for (const JournalEntry& e : g_bo->office().journal().entries())
        n += e.service == QLatin1String(Service) ? 1 : 0;
    return n;
}

// Calls Seen when the window hears its workers' fifth end (message 1166, word 2).
struct TWorkerEnds : QObject {
    std::function<void()> Seen;
    int Count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == WindowMessageType(loanmsg::Done) &&
            static_cast<orders::TPaneMessage*>(e)->WParam == loanmsg::CloseOutEnded && ++Count == 5 && Seen)
            Seen();
        return false;
    }
};

void CloseOutTwoThousandPositions(benchmark::State& state)
{
    orders::TfrmLoanManageNewMore w;
    w.show();
    TWorkerEnds ends;
    w.installEventFilter(&ends);
    std::vector<double> prepare, send, bare, ratio, workers, workersRatio;
    int records = 0, calls = 0, enableCalls = 0, quoteCalls = 0, bareFailed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClearUnitEntrusts();
        SelectAll(w);
        g_bo->office().journal().clear();
        QElapsedTimer t;
        double prepared = 0, sendFrom = 0, sent = 0, ended = 0;
        ends.Count = 0;
        ends.Seen = [&] { ended = Ms(t) - sendFrom; };
        testing_support::WhenModalNamed(
            QStringLiteral("frmErrorDlg"),
            [&](QWidget* box) {
                prepared = Ms(t);
                testing_support::WhenModalNamed(
                    QStringLiteral("frmErrorDlg"),
                    [&](QWidget* done) {
                        sent = Ms(t) - sendFrom;
                        testing_support::Child<QPushButton>(done, "btnEnter")->click();
                    },
                    60000, box);
                sendFrom = Ms(t);
                testing_support::Child<QPushButton>(box, "btnEnter")->click();
            },
            60000);
        state.ResumeTiming();
        t.start();
        w.btnProduceEntrustClick();
        bench_support::RunEventsUntil([&] { return sent > 0 && !w.RunActive(); }, 60000);
        state.PauseTiming();
        prepare.push_back(prepared);
        send.push_back(sent);
        workers.push_back(ended);
        records = UnitEntrusts("O");
        calls = w.CloseOutCalls();
        enableCalls = Calls("svc_qry_amount");
        quoteCalls = Calls("svc_gethq_detail");
        // The same records again, bare, on the same pool.
        TBareRun run;
        run.Records = SentRecords();
        ClearUnitEntrusts();
        run.Left = 5;
        QElapsedTimer b;
        b.start();
        for (int i = 0; i < 5; ++i)
            g_pool->Execute(QStringLiteral("BareCloseOut"), &BareJob, &run);
        bench_support::RunEventsUntil([&] { return run.Left.load() == 0; }, 60000);
        bare.push_back(Ms(b));
        bareFailed = run.Failed.load();
        ratio.push_back(send.back() / bare.back());
        workersRatio.push_back(workers.back() / bare.back());
        state.ResumeTiming();
    }
    const auto median = [](std::vector<double>& v) { return bench_support::Percentile(v, 0.5); };
    state.counters["records"] = records;
    state.counters["calls"] = calls;
    state.counters["enable_calls"] = enableCalls;
    state.counters["quote_calls"] = quoteCalls;
    state.counters["bare_failed"] = bareFailed;
    state.counters["prepare_ms"] = median(prepare);
    state.counters["send_ms"] = median(send);
    state.counters["bare_ms"] = median(bare);
    state.counters["send_to_bare"] = median(ratio);
    state.counters["workers_ms"] = median(workers);
    state.counters["workers_to_bare"] = median(workersRatio);
    w.removeEventFilter(&ends);
}
BENCHMARK(CloseOutTwoThousandPositions)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

// Five open entrusts of each unit, 1,000 in all, withdrawn after "委托撤单确认".
void WithdrawAThousandEntrusts(benchmark::State& state)
{
    orders::TfrmLoanManageNewMore w;
    w.show();
    std::vector<double> withdraw;
    int withdrawn = 0, combiCalls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClearUnitEntrusts();
        g_bo->exec(
            QStringLiteral(
                "INSERT INTO tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no, "
                "l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, "
                "vc_stockholder_id, vc_report_seat, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount, "
                "en_entrust_balance, l_deal_amount, en_deal_balance, c_entrust_status, c_launch_flag) "
                "SELECT 900000 + (u.l_asset_id - %1) * 5 + k.n, CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER), "
                "100000, 900000 + (u.l_asset_id - %1) * 5 + k.n, 0, 3, 7, u.l_asset_id, u.l_asset_id, '600000SS', '1', "
                "'600000', 'B880100007', '23560', '2', '0', 7.80, 100, 780, 0, 0, '4', '1' FROM tasset u, (SELECT 0 n "
                "UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) k WHERE u.l_asset_id >= %1")
                .arg(kFirstUnit));
        SelectAll(w);
        g_bo->office().journal().clear();
        QElapsedTimer t;
        double took = 0;
        testing_support::WhenModalNamed(
            QStringLiteral("frmErrorDlg"),
            [&](QWidget* box) {
                testing_support::WhenModal(
                    [&](QWidget* done) {
                        took = Ms(t);
                        testing_support::CloseBox(done);
                    },
                    box, 60000);
                t.start();
                testing_support::Child<QPushButton>(box, "btnEnter")->click();
            },
            60000);
        state.ResumeTiming();
        w.btnProduceDrawEntrust->click();
        bench_support::RunEventsUntil([&] { return took > 0 && !w.RunActive(); }, 60000);
        state.PauseTiming();
        withdraw.push_back(took);
        TKWQuery q;
        q.SetSQLText(QStringLiteral("select count(*) from tentrusts where l_asset_id >= %1 and c_entrust_status "
                                    "not in ('1', '3', '4', '6', 'a')")
                         .arg(kFirstUnit));
        q.Open();
        withdrawn = int(q.Fields(0).AsInteger());
        combiCalls = Calls("svc_withdcombi");
        state.ResumeTiming();
    }
    state.counters["withdrawn"] = withdrawn;
    state.counters["withdcombi_calls"] = combiCalls;
    state.counters["withdraw_ms"] = bench_support::Percentile(withdraw, 0.5);
}
BENCHMARK(WithdrawAThousandEntrusts)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    // 200 loan units of account 7 traded by lina, each its own borrower's, all at their stop
    // line, each holding 1,000 of ten Shanghai shares.
    bo.exec(QStringLiteral("insert into tasset (l_asset_id, l_fund_id, vc_asset_no, vc_asset_name, c_status) "
                           "with recursive n(i) as (select 0 union all select i + 1 from n where i < %2) "
                           "select %1 + i, 7, 'C' || i, 'C' || i, '1' from n")
                .arg(kFirstUnit)
                .arg(kUnits - 1));
    bo.exec(QStringLiteral("insert into tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) "
                           "select l_asset_id, 7, l_asset_id, 'Z' || l_asset_id, 'Z' || l_asset_id, '1' from tasset "
                           "where l_asset_id >= %1")
                .arg(kFirstUnit));
    bo.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) "
                           "select 3, '2', 7, l_asset_id, 0, '12' from tasset where l_asset_id >= %1")
                .arg(kFirstUnit));
    bo.exec(QStringLiteral("insert into tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash) "
                           "select CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER), 7, l_asset_id, 'CNY', 1000 "
                           "from tasset where l_asset_id >= %1")
                .arg(kFirstUnit));
    bo.exec(QStringLiteral("insert into tloanborrower (l_borrower_id, l_company_no, vc_borrower_name) "
                           "select l_asset_id, 1, 'B' || l_asset_id from tasset where l_asset_id >= %1")
                .arg(kFirstUnit));
    bo.exec(QStringLiteral("insert into tloansubaccount (l_asset_id, l_borrower_id, l_trade_operatorno, c_loan_status, "
                           "en_cur_loan, en_begin_asset, c_warn_type, en_warning_value, en_stop_value, c_group_flag) "
                           "select l_asset_id, l_asset_id, 3, '1', 500000, 1000000, '4', 100000000, 90000000, '0' "
                           "from tasset where l_asset_id >= %1")
                .arg(kFirstUnit));
    // Only these units hold positions: the demo's loan units stay out of the list.
    bo.exec(QStringLiteral("delete from tunitstock where l_asset_id in (select l_asset_id from tloansubaccount)"));
    QStringList codes;
    for (const char* c : kCodes)
        codes << QStringLiteral("'%1'").arg(QLatin1String(c));
    bo.exec(QStringLiteral(
                "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, "
                "c_market_no, vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, "
                "c_position_direction, l_begin_amount, l_current_amount, l_usable_amount, en_current_cost, "
                "en_untransfered_invest) select 3000000 + row_number() over (order by a.l_asset_id, s.vc_report_code), "
                "CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER), 7, a.l_asset_id, a.l_asset_id, "
                "s.vc_inter_code, '1', s.vc_report_code, 'B880100007', '23560', '1', '1', 1000, 1000, 1000, "
                "10000, 10000 from tasset a, tstockinfo s where a.l_asset_id >= %1 and s.c_market_no = '1' "
                "and s.vc_report_code in (%2)")
                .arg(kFirstUnit)
                .arg(codes.join(QLatin1Char(','))));
    // The quotes the close-out prices by.
    QuoteFeedOptions o;
    o.port = 0;
    o.clock = FeedClockMode::Fixed;
    o.minute = 60;
    o.ticksPerSecond = 0;
    for (const char* c : kCodes)
        o.securities.push_back({"1", QLatin1String(c), QLatin1String(c), 10000, 100});
    QuoteFeed feed(o);
    feed.start();
    InstallQuoteDetailServices(bo.office(), feed);
    if (!bench_support::LogInAsOperator(bo, 4))
        return 1;
    RefreshMemStore(QStringLiteral(
        "tstockinfo,tentrustdirection,tstocktype,tentrustpricetype,tpricetypeinfo,tbondproperty,tfundinfo,tasset,tcombi,"
        "tbrokerchannel,tchannelroute,toperator,tcompanyinfo,tmarketinfo,tentruststockholder,ttradeseat,tpriceinterval,"
        "tbusinessdealconfig,tsysparameter,topmenurights,tdictionary,toperconfigure"));
    // The workers and the withdrawal run on the program's pool.
    TExecuteManager executor(nullptr);
    SetExecuteManager(&executor);
    g_pool = &executor;
    const int rc = bench_support::RunJoined(argc, argv);
    bench_support::RunEventsUntil([&executor] { return executor.RunningCount() == 0; }, 60000);
    SetExecuteManager(nullptr);
    feed.stop();
    return rc;
}
