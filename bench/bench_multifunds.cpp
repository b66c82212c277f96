// The multi-account instruction form at desk scale, against an in-process back office on
// loopback: 2,000 units over 500 accounts holding 600000, as chenjie in account mode 3. A
// direction reload (list, one amount call, balance calls of 10, pending, tree), "计算" over all
// of them, one typed cell, and one paint of the grid beside a bare QTableView of the same
// texts.
//   ./bench_multifunds --benchmark_filter=Reload
#include "bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/forms/multifunds.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTableView>

#include <memory>

using instructions::TfrmMultiFunds;

namespace {

// The SQL in main derives its ids from these two numbers: accounts 1000 to 1499 and units 100000
// to 101999, since 500 * 4 gives 2,000 units. A change here carries through to the inserted rows
// by itself.
constexpr int kAccounts = 500, kUnitsPerAccount = 4;

testing_support::BackOfficeFixture* g_bo = nullptr;
// Shared by all the benchmarks and built once by Prepare. It is a widget, so main resets it by
// hand while the QApplication and the back office still exist; left to static destruction it would
// outlive both.
std::unique_ptr<TfrmMultiFunds> g_form;

// Brings the form to the state the benchmarks start from: code chosen and validated first, then
// the direction, whose validation loads the rows. Returns false as soon as one validation refuses,
// and main then exits with 1 before a benchmark runs.
bool Prepare()
{
    g_form = std::make_unique<TfrmMultiFunds>();
    g_form->resize(1400, 800);
    g_form->show();
    g_form->BcStockCode1->SetInterCode(QStringLiteral("600000SS"));
    if (!g_form->BcStockCode1Validate())
        return false;
    g_form->fmEntrustDirection->SetValue(QStringLiteral("1"));
    return g_form->fmEntrustDirectionValidate();
}

// Validates the direction again with the value Prepare left in place, so each iteration repeats
// the same reload. The rows counter takes everything in Alloc().Rows(), which can hold group rows
// besides the units.
void Reload(benchmark::State& state)
{
    for (auto _ : state) {
        if (!g_form->fmEntrustDirectionValidate()) {
            state.SkipWithError("direction refused");
            break;
        }
    }
    state.counters["rows"] = double(g_form->Alloc().Rows().size());
}
BENCHMARK(Reload)->Unit(benchmark::kMillisecond);

void Calculate(benchmark::State& state)
{
    // The inputs are set once before the loop, so only Calculate() is timed. Each iteration after
    // the first works over a grid that already carries the result of the one before.
    g_form->cboTargetType->SetValue(QStringLiteral("1"));
    g_form->cboTargetTypeChange();
    g_form->edtPrice->setText(QStringLiteral("7.85"));
    g_form->edtTargetValue->setText(QStringLiteral("1000000"));
    for (auto _ : state) {
        if (!g_form->Calculate()) {
            state.SkipWithError("nothing allocated");
            break;
        }
    }
}
BENCHMARK(Calculate)->Unit(benchmark::kMillisecond);

void CellEdit(benchmark::State& state)
{
    TTreeRowData* unit = nullptr;
    // There is no break, so the last row that is not a group wins. The pointer is taken once and
    // reused by every iteration; nothing in the loop reloads the rows behind it.
    for (TTreeRowData* r : g_form->Alloc().Rows())
        if (!r->IsGroup)
            unit = r;
    int n = 0;
    QString message;
    for (auto _ : state) {
        // The typed amount runs 200, 300, up to 5000, then 100 and round again. Two neighbouring
        // iterations therefore differ, and no edit repeats the value already in the cell.
        n = (n + 1) % 50;
        benchmark::DoNotOptimize(
            g_form->Alloc().EditCell(unit, QStringLiteral("INSTR_AMOUNT"), QString::number(100 * (n + 1)), message));
    }
}
BENCHMARK(CellEdit)->Unit(benchmark::kMicrosecond);

void GridScreen(benchmark::State& state)
{
    // grab() renders the widget into a pixmap synchronously, so a full paint is measured without
    // waiting for the event loop.
    QWidget* grid = g_form->dbgdFundInfo;
    for (auto _ : state)
        benchmark::DoNotOptimize(grid->grab());
}
BENCHMARK(GridScreen)->Unit(benchmark::kMillisecond);

// The floor: a bare table of the texts the grid shows, at the grid's size.
void BareTableScreen(benchmark::State& state)
{
    QAbstractItemModel* source = g_form->dbgdFundInfo->model();
    // Only the display texts are copied, before the timed loop, so the bare table owes nothing to
    // the form's model while it paints. setItem hands each item over to the model, which deletes
    // it.
    QStandardItemModel model(source->rowCount(), source->columnCount());
    for (int r = 0; r < source->rowCount(); ++r)
        for (int c = 0; c < source->columnCount(); ++c)
            model.setItem(r, c, new QStandardItem(source->index(r, c).data().toString()));
    QTableView view;
    view.setModel(&model);
    view.resize(g_form->dbgdFundInfo->size());
    view.show();
    for (auto _ : state)
        benchmark::DoNotOptimize(view.grab());
}
BENCHMARK(BareTableScreen)->Unit(benchmark::kMillisecond);

}  // namespace

// The order matters: application, back office, log-in, test rows, memory tables, form, run. The
// form is released before the return, because the locals it depends on are destroyed right after.
int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::JoinAsOperator(QStringLiteral("5")))
        return 1;
    bo.logIn(5, testing_support::host::State().sessionId);
    Database& db = bo.office().database();
    // This is an SQL expression, not a date: it is pasted unquoted into the statements below, and
    // SQLite turns it into an integer of the form yyyymmdd in local time.
    const QString today = QStringLiteral("CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)");
    db.exec(QStringLiteral("update tcompanyinfo set c_account_mode = '3'"));
    // The recursion starts at 0 and stops after adding 499, which gives 500 accounts with codes B0
    // to B499.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, "
                           "vc_market_list, c_fund_status, en_fund_share) select 1000 + i, 'B' || i, '账户' || i, 1, %2, "
                           "'12', '1', 1000000 from n")
                .arg(kAccounts - 1)
                .arg(today));
    // The integer division spreads the units four to an account: i = 0 to 3 go to account 1000, i
    // = 4 to 1001, and i = 1999 to 1499.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) select 100000 + i, "
                           "1000 + i / %2, '单元' || i, '1' from n")
                .arg(kAccounts * kUnitsPerAccount - 1)
                .arg(kUnitsPerAccount));
    // Each unit gets one combi with the unit's own id. The holdings below rely on it when they
    // write l_asset_id as l_basecombi_id.
    db.exec(QStringLiteral("insert into tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) "
                           "select l_asset_id, l_fund_id, l_asset_id, 'C' || l_asset_id, '组合' || l_asset_id, '1' "
                           "from tasset where l_asset_id >= 100000"));
    // Cash differs between units so that they are not all alike: unit 100000 leaves 90 on division
    // by 97 and gets 1,900,000, unit 100007 leaves 0 and gets 1,000,000. The stock asset of 78500
    // is the 10,000 shares inserted below at 7.85, the price typed in Calculate.
    db.exec(QStringLiteral("insert into tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, "
                           "en_begin_cash, en_stock_asset) select %1, l_fund_id, l_asset_id, 'CNY', "
                           "1000000 + l_asset_id % 97 * 10000, 1000000, 78500 from tasset where l_asset_id >= 100000")
                .arg(today));
    db.exec(QStringLiteral("insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                           "vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, c_invest_type, "
                           "c_position_direction, l_current_amount, l_usable_amount, en_current_cost) select "
                           "800000 + l_asset_id, %1, l_fund_id, l_asset_id, l_asset_id, '600000SS', '1', '600000', "
                           "'B8801', '1', '1', 10000, 10000, 76000 from tasset where l_asset_id >= 100000")
                .arg(today));
    // Operator 5's existing rights go first, so that the rights held afterwards cover just the
    // 2,000 inserted units.
    db.exec(QStringLiteral("delete from topfundright where l_operator_no = 5"));
    db.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) "
                           "select 5, '2', l_fund_id, l_asset_id, 0, '12' from tasset where l_asset_id >= 100000"));
    // The rows above were written by plain SQL, so the named tables are refreshed before Prepare
    // builds a form over them.
    RefreshMemStore(QStringLiteral("tasset,tcombi,tfundinfo,tcompanyinfo,tstockinfo,tsysparameter,tentrustdirection,"
                                   "topfundright,tdictionary,tpriceinterval"));
    if (!Prepare())
        return 1;
    const int rc = bench_support::RunJoined(argc, argv);
    g_form.reset();
    return rc;
}
