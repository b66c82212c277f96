// The bond window's deal dialog at desk scale, against an in-process back office on loopback:
// ShowFixedTrade("3") to the shown dialog (the deal's load, the frames, the bond's property),
// "成交确认" to the answer of svc_realdeal, and the contact editor opening over 500 contacts.
//   ./bench_bonddeal
#include "bank/instr/frmfixedtrade.h"
#include "bank/instr/tests/interbankdeals.h"
#include "bank/instr/ubonddetail.h"
#include "bank/frame/urivaltraderedit.h"
#include "bank/frame/dealgrid.h"
#include "framework/ui/controls/datagrid.h"
#include "bank/frame/ubuttonbar.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>

#include <chrono>

namespace {

// Three benchmarks run against the back office that main() seeds and logs in to. Two of them open
// modal dialogs, whose calls block: a callback armed beforehand notes the moment the dialog is up
// and closes it, and the span from the call to that moment is reported as manual time, without the
// closing. The third builds and fills a deal window with the clock paused, then times the
// confirming click alone up to its answer.
constexpr int kContacts = 500;

testing_support::BackOfficeFixture* g_bo = nullptr;
// Global because the library may call ConfirmDeal several times while it settles the number of
// iterations; a local counter would start over and use BENCH-1 twice against the same database.
int g_deal = 0;

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point From, Clock::time_point To)
{
    return std::chrono::duration<double, std::milli>(To - From).count();
}

QString Today()
{
    return testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd"));
}

// Seven fields, the third and fourth empty: on 5 January 2024 it reads 20240105|1|||950201|1|0.
// The dialog and the confirmed window both open on this key, so the line has to exist for the
// current business date.
QString LineKey()
{
    return Today() + QStringLiteral("|1|||950201|1|0");
}

void ShowDealDialog(benchmark::State& state)
{
    const QString end = testing_support::TestBusinessDate().addDays(3).toString(QStringLiteral("yyyyMMdd"));
    for (auto _ : state) {
        Clock::time_point shown;
        // Has to be armed before ShowFixedTrade(), which returns only once the dialog is closed.
        // done() ends it with mrCancel, so no deal is made here.
        testing_support::WhenModalNamed(QStringLiteral("frmFixedTrade"), [&](QWidget* dialog) {
            shown = Clock::now();
            static_cast<QDialog*>(dialog)->done(mrCancel);
        });
        const auto start = Clock::now();
        bank::ShowFixedTrade(QStringLiteral("3"), LineKey(), end);
        // The library expects seconds here: 120 ms is handed over as 0.12.
        state.SetIterationTime(Ms(start, shown) / 1000);
    }
}
BENCHMARK(ShowDealDialog)->UseManualTime()->Unit(benchmark::kMillisecond);

// One piece of face value a pass, each under a number of its own.
void ConfirmDeal(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        bank::TfrmFixedTrade w(nullptr, QStringLiteral("3"), LineKey());
        bank::TbsfrmBondDetail* d = w.BondDetail;
        testing_support::RefuseBoxesDuring([&] {
            // Rival 11 is the one for which main() adds a template row under fund 1.
            d->bcTradeRival->SetValue(QStringLiteral("11"));
            d->bcTradeRival->Validate();
            d->edtDealNo->SetValue(QStringLiteral("BENCH-%1").arg(++g_deal));
            d->edtBalance->SetValue(QStringLiteral("0.01"));
            d->edtBalance->ResetValidation();
            d->edtBalance->Validate();
        });
        state.ResumeTiming();
        testing_support::RefuseBoxesDuring([&] { w.ButtonBar->btnDeal->click(); });
        state.PauseTiming();
        // Boxes are refused during the click, so a complaint from the window does not stop the
        // run; it shows up here as a result other than mrYes.
        if (w.DealResult != mrYes) {
            state.SkipWithError("the deal was not confirmed");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(ConfirmDeal)->Unit(benchmark::kMillisecond);

void OpenContactEditor(benchmark::State& state)
{
    for (auto _ : state) {
        bank::TRivalTraderEdit d(nullptr);
        d.RivalId = QStringLiteral("12");
        d.TraderId = QStringLiteral("T1202");
        Clock::time_point shown;
        int rows = 0;
        testing_support::WhenModalNamed(QStringLiteral("RivalTraderEdit"), [&](QWidget*) {
            shown = Clock::now();
            // Read while the editor is still open; a dataset that was not made counts as 0 rows
            // and so fails the check below.
            rows = d.dsRivalTrader ? d.dsRivalTrader->rowCount() : 0;
            d.done(mrCancel);
        });
        const auto start = Clock::now();
        d.exec();
        state.SetIterationTime(Ms(start, shown) / 1000);
        if (rows < kContacts) {
            state.SkipWithError("the contacts are not listed");
            break;
        }
    }
}
BENCHMARK(OpenContactEditor)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    AddInterbankDeals(bo);
    // An existing template row is kept, whereas the two parameters below overwrite what is there.
    bo.exec(QStringLiteral("insert or ignore into ttraderivaltemplate (l_fund_id, l_rival_id, vc_entrust_directions, "
                           "c_deliver_settle_type, c_receive_settle_type) values (1, 11, '3,4,5,6', '3', '3')"));
    bo.exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (60514, '2')"));
    bo.exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (60037, '')"));
    // Gives rival 12, the one the editor opens on, the contacts B10000 to B10499. Starting at
    // 10000 keeps the identifiers equally long.
    g_bo->office().database().exec(
        QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                       "insert into trivaltrader (vc_trader_id, l_rival_id, vc_trader_name, vc_phone) select "
                       "'B' || (10000 + i), 12, '联系人' || i, '0755-8' || (1000000 + i) from n")
            .arg(kContacts - 1));
    // zhangwei deals on the line dispensed to him.
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    RefreshMemStore(QStringLiteral("ttraderival,ttraderivaltemplate,tmarketinfo,tstockinfo,tstocktype,tbondproperty,"
                                   "tsysparameter,tdictionary,tfundinfo,tasset,tcombi,toperator,toperconfigure,"
                                   "topmenurights,topfundright,tentrustdirection"));
    return bench_support::RunJoined(argc, argv);
}
