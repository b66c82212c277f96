// The bulk-trade deal confirmation page at desk scale, against an in-process back office on
// loopback, as zhangwei: the entrust list over 2,000 of his class-"E" entrusts with its two
// sub-selects (`refresh_ms`, goal 400 ms), beside SQLite stepping the rewritten statement
// (`sqlite_ms`, `refresh_to_sqlite`, goal at most 2.5); a row change's deal list with the
// cash-status view over 10,000 settlements (`RowChangeDealList`, goal 30 ms); the deal dialog's
// OK to the "委托成交成功!" box (`DialogOkToSuccess`, goal 250 ms; the box is seen by a hook
// polling every 5 ms).
//   ./bench_bulkdeal
#include "backoffice/gate/sqldialect.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwedit.h"
#include "orders/posttrade/deals/bulkentrustdeal.h"
#include "orders/posttrade/deals/bulkentrustdealitem.h"
#include "orders/services/views/formqueryclientdatabase.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include <chrono>

namespace {

// Entrust serials run from 760001 to 762000 and deal serials from 7600001 to 7605000. The
// settlement count must stay twice the deal count, since the seeding gives each deal two rows.
constexpr int kEntrusts = 2000, kDeals = 5000, kSettlements = 10000, kFirst = 760001, kFirstDeal = 7600001;

// Points at the fixture on main's stack. It is set before the benchmarks run, and they finish
// before main returns.
testing_support::BackOfficeFixture* g_bo = nullptr;

using Clock = std::chrono::steady_clock;

// Writes straight to the back office's database, past the client's own query path; main uses it
// for seeding.
void Db(const QString& sql)
{
    g_bo->office().database().exec(sql);
}

// The page as the trader keeps it: done and withdrawn entrusts shown too.
void ShowAll(orders::TfmBulkEntrustDeal& page)
{
    page.resize(1300, 700);
    page.ckbDealed->setChecked(true);
    page.ckbCancel->setChecked(true);
    page.show();
}

// Scans the listed rows for an entrust serial and returns -1 when the page's filters leave it out,
// so callers must test the result before using it as an index.
int RowOf(const orders::TfmBulkEntrustDeal& page, int serial)
{
    for (int r = 0; r < page.kwqyApplyExeInfo->RecordCount(); ++r)
        if (page.Text(r, "L_ENTRUST_SERIAL_NO") == QString::number(serial))
            return r;
    return -1;
}

void EntrustList2000(benchmark::State& state)
{
    orders::TfmBulkEntrustDeal page;
    ShowAll(page);
    // Building and showing the page stay outside the timed refresh. The last function hands over
    // the query that the refresh filled, for the comparison with SQLite.
    bench_support::TimeQueryAgainstSqlite(
        state, g_bo->office().database(), "refresh", [&] { page.RefreshList(); }, [&] { return page.kwqyApplyExeInfo; });
}
BENCHMARK(EntrustList2000)->Unit(benchmark::kMillisecond);

// Two dealt entrusts of about eight deals each, the cursor moved from one to the other.
void RowChangeDealList(benchmark::State& state)
{
    orders::TfmBulkEntrustDeal page;
    ShowAll(page);
    // Seeded entrust i has status character i % 6 + 1 of "124679", so offset 3 is a "6" with 5,000
    // dealt and offset 4 a "7" with 10,000 dealt. Both get eight deals: for offset 3 these are k =
    // 0, 666, 1332 and so on up to 4662.
    const int rows[] = {RowOf(page, kFirst + 3), RowOf(page, kFirst + 4)};
    if (rows[0] < 0 || rows[1] < 0) {
        state.SkipWithError("the dealt entrusts are not listed");
        return;
    }
    // The cursor starts on the second row, so the first timed pass, which goes to the first row,
    // is a real row change.
    page.dbgdExecuteInfo->setCurrentIndex(page.dsApplyExeInfo->index(rows[1], 0));
    double sqliteMs = 0;
    int deals = 0, next = 0;
    for (auto _ : state) {
        page.dbgdExecuteInfo->setCurrentIndex(page.dsApplyExeInfo->index(rows[next], 0));
        // The SQLite run below is a reference figure and must not count towards the row change.
        state.PauseTiming();
        // Flips between 0 and 1, so no pass selects the row that is already current.
        next = 1 - next;
        deals = page.kwqryDealinfo->RecordCount();
        // Steps the page's own statement after the dialect rewrite, so both times belong to the
        // same query.
        sqliteMs = bench_support::StepInSqliteMs(g_bo->office().database(),
                                                 gate::RewriteDialectSql(page.kwqryDealinfo->SQLText()));
        state.ResumeTiming();
    }
    state.counters["deals"] = deals;
    state.counters["deal_sqlite_ms"] = sqliteMs;
}
BENCHMARK(RowChangeDealList)->Unit(benchmark::kMillisecond);

// Each pass deals the next reported entrust whole, under a number of its own.
void DialogOkToSuccess(benchmark::State& state)
{
    // Every run deals the same entrusts: its deals are taken back.
    bench_support::SameRowsEveryRun keep(g_bo->office().database());
    // Declared after the row keeper, so the page is destroyed first and the keeper goes out of
    // scope last.
    orders::TfmBulkEntrustDeal page;
    ShowAll(page);
    for (auto _ : state) {
        int row = -1;
        // Takes the first entrust in status "4" and stops there. The serial test keeps out
        // entrusts that were not seeded by main.
        for (int r = 0; r < page.kwqyApplyExeInfo->RecordCount() && row < 0; ++r)
            if (page.Text(r, "C_ENTRUST_STATUS") == QLatin1String("4") &&
                page.Text(r, "L_ENTRUST_SERIAL_NO").toInt() >= kFirst)
                row = r;
        if (row < 0) {
            state.SkipWithError("no reported entrust is left");
            break;
        }
        page.dbgdExecuteInfo->setCurrentIndex(page.dsApplyExeInfo->index(row, 0));
        Clock::time_point pressed, shown;
        QString seen;
        // Seeded deals use numbers 500000000 to 500004999, so a number from 600000000 up cannot
        // clash with them.
        const QString dealNo = QString::number(bench_support::FreshNumber(600000000));
        // Armed before BtnDealClick, because that call blocks in the modal dialog and nothing
        // after it runs until the dialog closes.
        testing_support::WhenModalNamed(QStringLiteral("frmBulkEntrustDealItem"), [&](QWidget* w) {
            auto* dialog = static_cast<orders::TfrmBulkEntrustDealItem*>(w);
            // The price stays under the seeded limit of 10.85, and 10.8 times the full 10,000
            // gives the balance of 108,000.
            dialog->edtPrice->SetAsFloat(10.8);
            dialog->edtBalance->SetAsFloat(108000);
            dialog->edtDealId->setText(dealNo);
            // This second hook is also set before the click, since the message box blocks inside
            // it.
            testing_support::WhenModal(
                [&](QWidget* box) {
                    // The time is taken before the box is read and closed, so that work is left
                    // out of the result.
                    shown = Clock::now();
                    seen = testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
                    testing_support::CloseBox(box);
                },
                dialog);
            pressed = Clock::now();
            dialog->btnOk->click();
            // If the deal was refused the dialog is still open; rejecting it lets BtnDealClick
            // return, and the text check below then reports the failure.
            if (dialog->isVisible())
                dialog->reject();
        });
        page.BtnDealClick();
        // The text stays empty when no box appeared, so that case fails here too and the unset
        // times are never used.
        if (seen != QStringLiteral("委托成交成功!")) {
            state.SkipWithError(("the deal was not confirmed: " + seen).toStdString().c_str());
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(shown - pressed).count());
    }
}
// The iteration count is fixed because each pass uses up one reported entrust, and the seeding
// makes 333 of them (i % 6 = 2 below 2,000).
BENCHMARK(DialogOkToSuccess)->UseManualTime()->Iterations(bench_support::Passes(40))->Unit(benchmark::kMillisecond);

}  // namespace

// Logs in, seeds the tables, refreshes the client caches and only then runs the benchmarks. A
// failed login ends the program with 1 before any data is written.
int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 2))
        return 1;
    testing_support::host::State().operatorNo = QStringLiteral("2");
    // zhangwei's 2,000 bulk-trade entrusts of today on 利率债组合, each on a line of its own
    // limited at 10.85, in all the statuses the list shows; 5,000 deals on the partly dealt and
    // done ones (every tenth rolled back), two settlements each in all cash states.
    const QString today = QStringLiteral("(select cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer) d)");
    // The recursion starts at 0 and adds a row while i is below the bound, so passing kEntrusts -
    // 1 gives exactly 2,000 rows.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                      "l_basecombi_id, c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, "
                      "l_begin_date, l_end_date, l_date, l_operator_no, c_dispense_status, c_approve_status, "
                      "c_entrust_execute_status, c_deal_execute_status, l_trade_rival_no) select %2 + i, 1, 1, 121, "
                      "'1', '1', 'E', 5, d, d, d, 2, '2', '2', '2', '1', 11 from n, %3")
           .arg(kEntrusts - 1)
           .arg(kFirst)
           .arg(today));
    // One line per instruction, under the same serial %2 + i and modify index 1 as the row above,
    // so that the two tables join.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                      "l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, "
                      "l_amount, en_price1, en_balance, c_entrust_execute_status, c_deal_execute_status, "
                      "c_instruction_status, l_date, l_begin_date, l_end_date, c_invest_type, l_settle_speed) select "
                      "%2 + i, 1, 1, 121, 12, '000001SZ', '2', '1', '1', 10000, 10.85, 108500, '2', '1', '1', d, d, d, "
                      "'1', 1 from n, %3")
           .arg(kEntrusts - 1)
           .arg(kFirst)
           .arg(today));
    // The entrust takes the instruction's serial as its own and as its report number. The inner
    // select works out the dealt amount once for the three columns that use it: i % 6 = 3 gives
    // 5,000 and a balance of 54,000, 4 gives 10,000 and 108,000, the rest 0.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, "
                      "l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, l_daily_instruction_no, "
                      "l_index_daily_modify, vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, "
                      "vc_report_seat, c_entrust_direction, c_price_type, c_invest_type, en_entrust_price, "
                      "l_entrust_amount, en_entrust_balance, l_deal_amount, en_deal_balance, EN_BUSIN_BALANCE, "
                      "c_entrust_status, c_launch_flag, c_busin_class, vc_seat_id, vc_rival_seat, vc_engaged_no) "
                      "select %2 + i, d, 100000, %2 + i, 2, 1, 12, 121, %2 + i, 1, '000001SZ', '2', '000001', "
                      "'0880100001', '23560', '1', '1', '1', 10.8, 10000, 108000, dealt, dealt * 10.8, dealt * 10.8, "
                      "substr('124679', i % 6 + 1, 1), 'H', 'E', '23560', '236701', 'YD' || i from (select i, case "
                      "i % 6 when 3 then 5000 when 4 then 10000 else 0 end dealt from n), %3")
           .arg(kEntrusts - 1)
           .arg(kFirst)
           .arg(today));
    // Deal k goes to entrust 6 * ((k / 2) % 333) + 3 + k % 2: a "6" or a "7" one.
    Db(QStringLiteral("with recursive n(k) as (select 0 union all select k + 1 from n where k < %1) "
                      "insert into trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, "
                      "en_deal_amount, en_deal_price, l_deal_date, l_deal_time, l_entrust_serial_no, l_asset_id, "
                      "c_launch_flag, l_operator_no, l_daily_instruction_no, l_index_daily_modify, l_entrust_amount, "
                      "c_valid, vc_stockholder_id, c_busin_class, vc_deal_no, l_report_serial_no, vc_report_seat, "
                      "c_market_no, vc_report_code) select %2 + k, 1, 121, '000001SZ', '1', 100, 10.8, d, 110000, "
                      "%3 + e, 12, 'H', 2, %3 + e, 1, 10000, case when k % 10 = 9 then '2' else '1' end, "
                      "'0880100001', 'E', 500000000 + k, %3 + e, '23560', '2', '000001' from (select k, 6 * ((k / 2) "
                      "% 333) + 3 + k % 2 e from n), %4")
           .arg(kDeals - 1)
           .arg(kFirstDeal)
           .arg(kFirst)
           .arg(today));
    // Integer division pairs the rows: s = 0 and 1 belong to deal 7600001 with cash states "1" and
    // "2", s = 2 and 3 to the next deal with "3" and "4". The blank in "s % 4" is needed, because
    // "%4" without it would be replaced by the date select.
    Db(QStringLiteral("with recursive n(s) as (select 0 union all select s + 1 from n where s < %1) "
                      "insert into tpendsettle (l_serial_no, l_date, vc_original_no, l_busin_flag, l_fund_id, "
                      "l_basecombi_id, en_settle_balance, c_cash_direction, c_entrust_direction, c_market_no, "
                      "l_trade_date, c_status, c_busin_class, c_cash_status, l_trade_rival_no, vc_inter_code, "
                      "vc_stockholder_id) select %2 + s, d, cast(%3 + s / 2 as text), 0, 1, 121, 1080, '2', '1', '2', "
                      "d, '1', 'E', substr('1234', s % 4 + 1, 1), 11, '000001SZ', '0880100001' from n, %4")
           .arg(kSettlements - 1)
           .arg(kFirstDeal)
           .arg(kFirstDeal)
           .arg(today));
    // The deal's OK answers without a cash transfer of its own.
    Db(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 60254"));
    // Has to follow the parameter update above, since tsysparameter is among the cached tables and
    // pages would otherwise read the old value.
    RefreshMemStore(QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,toperator,tasset,tcombi,tmarketinfo,"
                                   "tentrustdirection,tsysteminfo,tstockinfo,tstocktype,topmenurights,toperconfigure,"
                                   "tentruststockholder,tstockholder,ttradeseat,ttraderival,tcurrencyinfo,topfundright,"
                                   "tbondproperty"));
    return bench_support::RunJoined(argc, argv);
}
