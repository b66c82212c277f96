// The dealing desk "银行间交易" as zhangwei, against an in-process back office on loopback: a
// financing repo's "确认" with 20 pledged bonds to the refreshed list (and the back office's own
// time on svc_realdeal); the lock dialog's availability of 50 bonds in one call; 全部锁定 over
// 200 bond-sell lines.
//   ./bench_bankdealop
#include "bank/dealing/banktradeform.h"
#include "bank/frame/dealgrid.h"
#include "framework/ui/controls/datagrid.h"
#include "bank/dealing/dealmgnt.h"
#include "bank/dealing/repodealop.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;
// These counts drive both the seeding and the checks. kRepoBonds must not exceed kLockBonds,
// because the repo pledges the first 20 of the 50 codes that SeedBonds creates. kSellLines also
// fixes the last line number, 969200, which the query in LockAllSellLines spells out as a literal,
// so the two change together.
constexpr int kRepoBonds = 20, kLockBonds = 50, kSellLines = 200;
// Points at the fixture on main's stack. It is not owned here and must be set before a benchmark
// body runs.
testing_support::BackOfficeFixture* g_bo = nullptr;
// Counts across all calls of ConfirmRepo, since the library may enter a benchmark function several
// times. A counter local to the function would start again at BR1 and meet deals already booked.
int g_deal = 0;

// The fixture's business date as a number, 31 December 2026 giving 20261231, and not the date of
// the machine.
int Today()
{
    return testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")).toInt();
}

// Reads the office's database directly, past the gate, so the checks put no extra calls in the
// journal. The lock is held until the value has been converted.
QString Scalar(const QString& Sql)
{
    Database& db = g_bo->office().database();
    const auto lock = db.lock();
    return db.scalar(Sql).toString();
}

// Bonds "PB101IB".. like 240001IB, held by 利率债组合 in plenty; the repo 956003 pledges the
// first 20 of them, with a balance left for every pass.
void SeedBonds(Database& db)
{
    // Yields the numbers 1 to 50. Its %1 is filled here, before the texts are joined, so the %1 in
    // the position insert below is a separate one and takes the date.
    const QString n =
        QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) ").arg(kLockBonds);
    // Joins the one row of 240001IB with n, so i = 1 gives PB101IB and i = 50 gives PB150IB. If
    // the source bond were not there, the select would be empty and no bond would be added.
    db.exec(n + QStringLiteral(
                    "insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, "
                    "vc_pinyin, l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status, c_asset_class, "
                    "l_sell_unit, vc_currency_no, en_pre_close_price, l_repo_days, l_date) select 'PB' || (100 + i) || "
                    "'IB', 'PB' || (100 + i), '质押债' || i, c_market_no, c_stock_type, vc_pinyin, l_amount_per_hand, "
                    "en_last_price, en_par_value, l_list_date, c_status, c_asset_class, l_sell_unit, vc_currency_no, "
                    "en_pre_close_price, l_repo_days, l_date from tstockinfo, n where vc_inter_code = '240001IB'"));
    // The rate, dates and interest settings come from the same source bond, under the same codes
    // as above.
    db.exec(n + QStringLiteral(
                    "insert into tbondproperty (vc_inter_code, en_face_rate, l_begin_date, l_end_date, "
                    "c_pay_interest_type, l_pay_times, c_status, c_interest_flag, en_interest, c_net_price, c_trustee) "
                    "select 'PB' || (100 + i) || 'IB', en_face_rate, l_begin_date, l_end_date, c_pay_interest_type, "
                    "l_pay_times, c_status, c_interest_flag, en_interest, c_net_price, c_trustee from tbondproperty, n "
                    "where vc_inter_code = '240001IB'"));
    // One position per bond, with unit numbers 97001 to 97050, all in fund 1 and combination 121,
    // which the repo's pledge rows also use.
    db.exec(n + QStringLiteral(
                    "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, "
                    "c_market_no, vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, "
                    "l_begin_amount, l_current_amount, l_usable_amount, en_current_cost, en_untransfered_invest) select "
                    "97000 + i, %1, 1, 12, 121, 'PB' || (100 + i) || 'IB', '5', 'PB' || (100 + i), 'HOLDER5', 'SEAT5', "
                    "'1', '1', 100000000, 100000000, 100000000, 1e10, 1e10 from n")
                    .arg(Today()));
    // Drops the pledges the repo came with, so that it ends up with exactly kRepoBonds rows.
    db.exec(QStringLiteral("delete from tinstructionhgmortagage where l_daily_instruction_no = 956003"));
    // Pledges PB101IB to PB120IB with nothing dealt on them yet.
    db.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                           "insert into tinstructionhgmortagage (l_daily_instruction_no, l_index_daily_modify, l_date, "
                           "l_fund_id, l_basecombi_id, vc_inter_code, en_ratio, l_mortagage_amount, c_invest_type, "
                           "c_mortagage_side, l_deal_mortagage_amount) select 956003, 1, %2, 1, 121, 'PB' || (100 + i) || "
                           "'IB', 1, 10000000, '1', '1', 0 from n")
                .arg(kRepoBonds)
                .arg(Today()));
    db.exec(QStringLiteral("update tinstructionstock set l_amount = 1000000000, en_balance = 100000000000 where "
                           "l_daily_instruction_no = 956003"));
}

// Owns the trade form for one benchmark run. Deals() shows the form, turns to the deal page and
// hands out the form's own FDealMgnt, so the pointer must not be used after the Desk is gone.
struct Desk {
    bank::TBankTradeForm form;
    bank::TfrmDealMgnt* Deals()
    {
        form.resize(1300, 760);
        form.show();
        form.activateWindow();
        form.pgMain->SetActivePage(form.tsDeal);
        return form.FDealMgnt;
    }
};

// Makes the line with this instruction number the grid's current row, as a user's click would. The
// record number serves directly as the row of dsInstrInfo, so both must be in the same order.
// Returns false, with the selection untouched, when the number is not listed.
bool Pick(bank::TfrmDealMgnt* m, const QString& Number)
{
    const int no = m->kwqryInstrInfo->FieldByName(QStringLiteral("l_daily_instruction_no")).Index();
    for (int r = 0; r < m->kwqryInstrInfo->RecordCount(); ++r)
        if (m->kwqryInstrInfo->TextAt(r, no) == Number) {
            m->dbgdInstrInfo->selectionModel()->setCurrentIndex(
                m->dsInstrInfo->index(r, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return true;
        }
    return false;
}

// 200 万元 a pass on 20 bonds of 10 万元 each, from the click on "确认" to the desk's list again.
void ConfirmRepo(benchmark::State& state)
{
    // The form is built once, outside the measured interval, and reused for every pass.
    Desk desk;
    bank::TfrmDealMgnt* m = desk.Deals();
    for (auto _ : state) {
        if (!Pick(m, QStringLiteral("956003"))) {
            state.SkipWithError("the repo line is not listed");
            break;
        }
        // A new number each pass keeps the booking check below from counting the bonds of an
        // earlier deal.
        const QString dealNo = QStringLiteral("BR%1").arg(++g_deal);
        // Set inside the dialog's handler, because the measured interval starts at the click and
        // not when the dialog opens. If the dialog never came up, this would stay at the clock's
        // epoch, and the booking check would end the run with an error.
        Clock::time_point clicked;
        QStringList seen;
        // Has to be set up before the double click below, since that call opens the dialog and
        // comes back only when it is closed.
        testing_support::WhenModalNamed(QStringLiteral("frmHGDealOp"), [&](QWidget* w) {
            auto* d = static_cast<bank::TfrmHGDealOp*>(w);
            d->edtHgDealNo->setText(dealNo);
            // This is a copy of the dialog's list, so the changed faces count only once SetBonds
            // has put them back.
            QList<bank::TPledgedBond> bonds = d->Bonds();
            for (bank::TPledgedBond& b : bonds)
                b.Face = b.Dealable = 10;
            d->SetBonds(bonds);
            // Matches the bonds: 20 of them at 10 each make 200.
            d->edtHgTradeBalance->setText(QStringLiteral("200.0000"));
            // Done before the clock is read, so the recalculation stays out of the measured time.
            d->CalcBackBalance();
            clicked = Clock::now();
            seen = testing_support::RefuseBoxesDuring([&] { d->btnDeal->click(); });
            // A dialog still open after the click did not complete the deal. It is cancelled so
            // that the double click can return and the check can report the collected box texts.
            if (d->isVisible())
                d->btnDealCancel->click();
        });
        m->dbgdInstrInfoDblClick();
        const auto listed = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(listed - clicked).count());
        // Expects one pledge row per bond, 20 in all, joined to the booked deal by serial number.
        // A refused deal gives 0 and a partly booked one something in between, and both stop the
        // run.
        if (Scalar(QStringLiteral("select count(*) from tdealhgmortagage a, tbankrealdeal b where a.l_serial_no = "
                                  "b.l_serial_no and b.vc_deal_no = '%1'")
                       .arg(dealNo)) != QString::number(kRepoBonds)) {
            state.SkipWithError(qPrintable(QStringLiteral("the deal was not booked: ") + seen.join(u'/')));
            break;
        }
    }
    state.counters["service_ms"] = bench_support::MeanServiceMs(g_bo->office(), "svc_realdeal");
}
// Without UseManualTime the library would use its own clock, which also covers opening and filling
// the dialog and the check query.
BENCHMARK(ConfirmRepo)->UseManualTime()->Unit(benchmark::kMillisecond);

// "锁定" of the repo's lock dialog over 50 bonds: one availability call, the statements built.
void LockFiftyBonds(benchmark::State& state)
{
    for (auto _ : state) {
        // Loading the dialog and making up its bond list stay untimed.
        state.PauseTiming();
        bank::TfrmHGDealOp d(nullptr, QStringLiteral("3"));
        // Number 956003, modification 1 and combination 121 are the keys under which SeedBonds
        // wrote the pledges.
        d.LoadInstruction(Today(), QString(), QString(), 956003, 1, 121, false);
        QList<bank::TPledgedBond> bonds;
        // Serves as the pattern for the other bonds. With an empty list, value(0) returns a
        // default bond instead of failing.
        const bank::TPledgedBond first = d.Bonds().value(0);
        for (int i = 1; i <= kLockBonds; ++i) {
            bank::TPledgedBond b = first;
            // Runs from PB101IB to PB150IB, the codes for which SeedBonds wrote positions.
            b.InterCode = QStringLiteral("PB%1IB").arg(100 + i);
            b.Face = b.Dealable = 10;
            bonds << b;
        }
        d.SetBonds(bonds);
        state.ResumeTiming();
        bool built = false;
        // The result is kept apart from the box texts, which are used just to explain a failure.
        const QStringList seen = testing_support::RefuseBoxesDuring([&] { built = d.BuildLockStatements(); });
        if (!built) {
            state.SkipWithError(qPrintable(QStringLiteral("no lock: ") + seen.join(u'/')));
            break;
        }
    }
}
BENCHMARK(LockFiftyBonds)->Unit(benchmark::kMillisecond);

// 200 copies of zhangwei's bond sell 956002, 100 pieces each and undealt, his only lines.
void SeedSellLines(Database& db)
{
    const auto lock = db.lock();
    // The two temporary tables hold the pattern rows, reset to unlocked and undealt. The balance
    // of 10080 for 100 pieces works out at 100.80 a piece.
    db.exec(QStringLiteral("create temp table bench_instr as select * from tinstruction where l_daily_instruction_no = "
                           "956002; create temp table bench_line as select * from tinstructionstock where "
                           "l_daily_instruction_no = 956002; update bench_instr set c_deal_execute_status = '1', "
                           "c_lock_flag = '0'; update bench_line set l_amount = 100, en_balance = 10080, "
                           "l_today_deal_amount = 0, en_today_deal_balance = 0, l_total_deal_amount = 0, "
                           "en_total_deal_balance = 0, c_deal_execute_status = '1'"));
    // Renumbers the pattern rows and copies them into the real tables, from 969001 with 19001 up
    // to 969200 with 19200. Both tables get the same daily number, which ties a line to its
    // instruction.
    for (int i = 1; i <= kSellLines; ++i)
        db.exec(QStringLiteral("update bench_instr set l_daily_instruction_no = %1, l_instruction_no = %2; "
                               "update bench_line set l_daily_instruction_no = %1; "
                               "insert into tinstruction select * from bench_instr; "
                               "insert into tinstructionstock select * from bench_line")
                    .arg(969000 + i)
                    .arg(19000 + i));
    // This also removes the repo 956003 that the two benchmarks above work on, so the seeding may
    // run only after them.
    db.exec(QStringLiteral("delete from tinstruction where l_daily_instruction_no between 950000 and 958999"));
}

// 全部锁定 over the 200 lines, each with its availability check; unlocked again between passes.
void LockAllSellLines(benchmark::State& state)
{
    // The static makes the seeding happen once, however often the library calls this function; a
    // second run would fail on the existing temporary tables. It sits here and not in main because
    // it deletes the instructions the earlier benchmarks need.
    static const bool seeded = (SeedSellLines(g_bo->office().database()), true);
    Q_UNUSED(seeded);
    Desk desk;
    bank::TfrmDealMgnt* m = desk.Deals();
    m->RefreshInstructions();
    const QString locked = QStringLiteral(
        "select count(*) from tinstruction where l_daily_instruction_no between 969001 and 969200 and c_lock_flag = '1'");
    size_t calls = 0, amountCalls = 0;
    for (auto _ : state) {
        // Entries from this position on belong to the current pass.
        const qsizetype before = g_bo->office().journal().entries().size();
        QStringList seen = testing_support::RefuseBoxesDuring([&] { m->LockAllInstrClick(); });
        state.PauseTiming();
        const auto entries = g_bo->office().journal().entries();
        calls += size_t(entries.size() - before);
        // An entry counts once, whether its service name, its request or both match.
        for (qsizetype i = before; i < entries.size(); ++i)
            if (entries[i].service.contains(QLatin1String("amount"), Qt::CaseInsensitive) ||
                entries[i].request.contains(QLatin1String("c_amount_type")))
                ++amountCalls;
        // The list must show exactly the 200 lines and the database must hold all 200 as locked,
        // so a partial lock cannot pass for a fast one.
        if (m->kwqryInstrInfo->RecordCount() != kSellLines || Scalar(locked) != QString::number(kSellLines)) {
            state.SkipWithError(
                qPrintable(QStringLiteral("not all locked: ") + Scalar(locked) + QLatin1Char(' ') + seen.join(u'/')));
            break;
        }
        // Runs while the timer is paused, and gives the next pass unlocked lines again.
        testing_support::RefuseBoxesDuring([&] { m->UnlockAllInstrClick(); });
        state.ResumeTiming();
    }
    // With 3 passes, 600 journal entries would give 1 call per line.
    state.counters["calls_per_line"] = double(calls) / double(state.iterations()) / kSellLines;
    state.counters["amount_calls_per_line"] = double(amountCalls) / double(state.iterations()) / kSellLines;
}
BENCHMARK(LockAllSellLines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    // Must come before RefreshMemStore, which reads the stock, bond property and position tables
    // into memory.
    SeedBonds(bo.office().database());
    bo.exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (60037, '')"));
    // The program runs the blocks and single values through the gate.
    auto& host = testing_support::host::State();
    host.sqlRunner = [](const QString& Sql) {
        TKWQuery q;
        q.SetSyncReq(true);
        q.SetSQL({Sql});
        q.ExecSQL();
        return 0;
    };
    // Hands back the first field of the first row. With no row it returns false and leaves Value
    // as it was.
    host.fetchRunner = [](const QString& Sql, QString& Value) {
        TKWQuery q;
        q.SetSyncReq(true);
        q.SetSQL({Sql});
        q.Open();
        if (q.IsEmpty())
            return false;
        Value = q.Fields(0).AsString();
        return true;
    };
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,toperator,tdictionary,tsysparameter,tmarketinfo,tstockinfo,"
                                   "tbondproperty,topmenurights,toperconfigure,ttraderival,tentrustdirection,tunitstock,"
                                   "topfundright"));
    const int rc = bench_support::RunJoined(argc, argv);
    // Both runners are taken out before the fixture and the application are destroyed on return,
    // so no late call can start a query then.
    host.sqlRunner = nullptr;
    host.fetchRunner = nullptr;
    return rc;
}
