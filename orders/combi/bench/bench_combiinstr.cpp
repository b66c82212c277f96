// The combination instruction window's group edits over chenjie's 5,000-position desk (100
// units of 50 securities), by account and template: a target typed on the template group of
// 500 securities (5 of the template in each unit) shared over them
// (`TemplateGroupTargetOver500`), and the tree's expansion and current row restored after a step
// over 5,000 rows (`RestoreStateOf5000Rows`); 500 per-security instructions sent through
// CallDailyDirect on loopback, from the confirmation's answer to the result list
// (`Send500PerSecurity`), against the same 500 "svc_dailydirect" calls and their notices made
// bare in the same process (`bare_ms`).
//   ./bench_combiinstr --benchmark_filter=Template
#include "testing/bench/benchsupport.h"
#include "orders/combi/bench/combitreedesk.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/tree/jwtreedataset.h"
#include "orders/combi/frmmultiassetscombi.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/instr/instrissue.h"
#include "testing/backoffice_fixture.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>

#include <functional>
#include <utility>
#include <vector>

namespace {

orders::TfrmMultiAssetsCombi* g_window = nullptr;

TjwTreeNode* FindNode(TjwTreeNode* From, const QString& Caption)
{
    for (TjwTreeNode* c : From->Children()) {
        if (c->Caption == Caption)
            return c;
        if (TjwTreeNode* d = FindNode(c, Caption))
            return d;
    }
    return nullptr;
}

double Num(TTreeRowData* Row, const char* Field)
{
    return g_window->KWTreeQry1->GetNodeText(g_window->KWTreeQry1->FindField(QString::fromLatin1(Field)), Row).toDouble();
}

// The desk by account and the template "压测模板" of five of its securities (made afresh on
// every run).
bool ShowByTemplate()
{
    combitree_desk::g_office->exec(QStringLiteral(
        "delete from tcombidetailparam where l_param_id = 9100; delete from TCOMBIBASEPARAM where l_param_id = 9100;"
        "insert into TCOMBIBASEPARAM (l_param_id, vc_model_name, vc_model_code, l_operator_no, l_company_no) values "
        "(9100, '压测模板', 'M9100', -1, 1);"
        "insert into tcombidetailparam (l_param_id, vc_inter_code, en_stock_power, en_ratio) select 9100, "
        "vc_inter_code, 0.2, 0.2 from tstockinfo where vc_inter_code between '620000SS' and '620004SS';"));
    const auto choose = [](TBaseControl* Picker, const QString& Key) {
        const QStringList items = Picker->Items();
        for (int i = 0; i < items.size(); ++i)
            if (items[i].section(QLatin1Char('|'), 0, 0) == Key) {
                Picker->SetItemIndex(i);
                return true;
            }
        return false;
    };
    bool chosen = true;
    const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
        chosen = choose(g_window->bsTradeType1, QStringLiteral("3")) &&
                 choose(g_window->bcTradeType2, QStringLiteral("5")) && choose(g_window->bcModelType, QStringLiteral("4")) &&
                 choose(g_window->bcModel, QStringLiteral("9100"));
    });
    return chosen && boxes.isEmpty() && bench_support::RunEventsUntil([] { return !g_window->Busy(); }, 600000);
}

void TemplateGroupTargetOver500(benchmark::State& state)
{
    if (!ShowByTemplate()) {
        state.SkipWithError("the template tree did not load");
        return;
    }
    TjwTreeNode* group = FindNode(g_window->KWTreeQry1->GetRootNode(), QStringLiteral("模板-压测模板"));
    if (!group || !group->RowData) {
        state.SkipWithError("no template group");
        return;
    }
    TjwTreeField* target = g_window->KWTreeQry1->FindField(QStringLiteral("en_target_total_ratio"));
    const double current = Num(group->RowData, "en_current_total_ratio");
    int i = 0;
    double bought = 0;
    for (auto _ : state) {
        // As the grid posts it: the group's edit shared over its rows, then the cash rows.
        g_window->KWTreeQry1->SetNodeFieldValue(target, QString::number(current + (i++ % 2 ? 2 : 4), 'f', 4),
                                                group->RowData);
        g_window->WMCombiValue();
        state.PauseTiming();
        bought = 0;
        for (TjwTreeNode* c : group->Children())
            bought += Num(c->RowData, "l_instr_amount");
        state.ResumeTiming();
    }
    state.counters["securities"] = double(group->Children().size());
    state.counters["rows"] = g_window->KWTreeQry1->AllChildCount();
    state.counters["bought"] = bought;
    if (group->Children().size() != 500 || bought <= 0)
        state.SkipWithError("not 500 securities bought");
}
BENCHMARK(TemplateGroupTargetOver500)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(20));

void RestoreStateOf5000Rows(benchmark::State& state)
{
    g_window->KWTreeQry1->FullExpand(true);
    g_window->KWTreeQry1->SetRecNo(g_window->KWTreeQry1->RecordCount() / 2);
    for (auto _ : state) {
        state.PauseTiming();
        g_window->SetBusyMode(1);
        g_window->EnterBusy(QStringLiteral("正在试算..."));
        state.ResumeTiming();
        g_window->LeaveBusy();
    }
    state.counters["rows"] = g_window->KWTreeQry1->AllChildCount();
    state.counters["visible"] = g_window->KWTreeQry1->RecordCount();
}
BENCHMARK(RestoreStateOf5000Rows)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(20));

// The security rows of the tree, whichever groups are open.
std::vector<TTreeRowData*> Securities()
{
    std::vector<TTreeRowData*> out;
    TjwTreeField* code = g_window->KWTreeQry1->FindField(QStringLiteral("vc_inter_code"));
    std::function<void(TjwTreeNode*)> walk = [&](TjwTreeNode* node) {
        for (TjwTreeNode* c : node->Children()) {
            if (c->RowData && c->RowData->IsData && c->Children().empty() &&
                !g_window->KWTreeQry1->GetNodeText(code, c->RowData).isEmpty())
                out.push_back(c->RowData);
            walk(c);
        }
    };
    walk(g_window->KWTreeQry1->GetRootNode());
    return out;
}

using TSent = std::vector<std::pair<orders::IN_DAILYDIRECT, std::vector<orders::IN_DAILYSTOCK>>>;

// The same instructions as new ones, each through "svc_dailydirect" and its notice as the
// window's send makes them, without the window: milliseconds, the issued ones in Issued.
double BareCallsMs(TSent Sent, int& Issued)
{
    Issued = 0;
    QElapsedTimer t;
    t.start();
    for (auto& [direct, stocks] : Sent) {
        direct.l_daily_instruction_no = 0;
        direct.c_judge_risk = QStringLiteral("0");
        TBiz2Packer packer;
        orders::PackDailyDirect(direct, stocks, packer, {});
        TBiz2Unpacker reply;
        QString fail;
        if (CallRowsService(QStringLiteral("svc_dailydirect"), packer, reply, fail) != 0)
            continue;
        orders::OUT_DAILYDIRECT result;
        orders::ReadDailyDirectReply(reply, result, nullptr);
        if (result.ErrCode != 0)
            continue;
        orders::NotifyIssued(result.l_daily_instruction_no);
        ++Issued;
    }
    return double(t.nsecsElapsed()) / 1e6;
}

void Send500PerSecurity(benchmark::State& state)
{
    g_window->chkIsNextDay->setChecked(true);
    // Only the 500 rows changed here go out.
    const std::vector<TTreeRowData*> all = Securities();
    if (all.size() < 500) {
        state.SkipWithError("the desk did not load");
        return;
    }
    for (TTreeRowData* r : all)
        g_window->RecalcSecurityRow(3, 0, r);
    QElapsedTimer clock;
    qint64 answeredNs = -1, listedNs = -1;
    TSent sent;
    double windowMs = 0, bareMs = 0;
    int bareIssued = 0, issued = 0, boxes = 0, round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<TTreeRowData*> rows = Securities();
        for (size_t i = 0; i < 500; ++i)
            g_window->RecalcSecurityRow(3, 100, rows[i]);
        g_window->RecalcCashRows();
        // Every other round the bare calls go first, so neither side always meets the larger tables.
        const bool bareFirst = round++ % 2 == 1 && !sent.empty();
        if (bareFirst)
            bareMs += BareCallsMs(sent, bareIssued);
        answeredNs = listedNs = -1;
        testing_support::WhenModal(
            [&](QWidget* confirm) {
                ++boxes;
                testing_support::WhenModal(
                    [&](QWidget* results) {
                        listedNs = clock.nsecsElapsed();
                        ++boxes;
                        sent.clear();
                        for (const orders::TInstrDirect& i : g_window->Instructions())
                            if (i.Direct && i.Result.ErrCode == 0)
                                sent.emplace_back(*i.Direct, i.Stocks);
                        testing_support::CloseBox(results);
                    },
                    nullptr, 120000);
                clock.start();
                answeredNs = 0;
                testing_support::CloseBox(confirm);
            },
            nullptr, 120000);
        state.ResumeTiming();
        g_window->btnOk->click();
        const bool ended = bench_support::RunEventsUntil(
            [] { return testing_support::PendingModalHooks() == 0 && !g_window->Busy(); }, 600000);
        state.PauseTiming();
        if (!ended || answeredNs < 0 || listedNs < 0) {
            state.SkipWithError("the issue did not end");
            return;
        }
        state.SetIterationTime(double(listedNs) / 1e9);
        windowMs += double(listedNs) / 1e6;
        issued = g_window->SuccessCount();
        if (!bareFirst)
            bareMs += BareCallsMs(sent, bareIssued);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["issued"] = issued;
    state.counters["bare_issued"] = bareIssued;
    state.counters["window_ms"] = windowMs / n;
    state.counters["bare_ms"] = bareMs / n;
    state.counters["to_bare"] = bareMs > 0 ? windowMs / bareMs : 0;
    if (issued != 500 || bareIssued != 500 || boxes != 2 * int(n))
        state.SkipWithError("not 500 issued by both");
}
BENCHMARK(Send500PerSecurity)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(bench_support::Passes(3));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    return combitree_desk::RunOverTheWindow(argc, argv, g_window);
}
