// The open-fund fax forms at desk scale, against an in-process back office, as zhangwei:
// `MakeFaxDocuments` over 50 subscriptions of 10 fund companies in print mode (50 forms filled
// from their DOCX template, 10 joined per company and the batch's "汇总.docx"; goal: under 5 s,
// `ms_per_form` at most 60), and 全部锁定 over 2,000 listed lines in blocks of about 4,000
// characters (goal: under 2 s; `blocks` run).
//   ./bench_openfundfax
#include "bank/frame/dealgrid.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/ovsdb_reg.h"
#include "otc/openfund/faxdocuments.h"
#include "otc/openfund/openfundtradeapply.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

constexpr int kForms = 50, kCompanies = 10, kFirst = 628001, kLocks = 2000, kFirstLock = 630001;

// Points at a local of main, set before the benchmarks run and good until main returns.
testing_support::BackOfficeFixture* g_bo = nullptr;
QTemporaryDir* g_dir = nullptr;

// Writes straight to the fixture's database, past the datasets and the memory store; main
// therefore refreshes the store after its last insert.
void Db(const QString& sql)
{
    g_bo->office().database().exec(sql);
}

// The instructions as the caller of MakeFaxDocuments would hand them over. They must agree with
// the rows main seeds in number, modify index, combination, security and date, or the batch query
// finds no line for them.
otc::TPrintBatchInstr Batch()
{
    otc::TPrintBatchInstr batch;
    // The day comes from the database by the same expression SeedLines uses, so both sides carry
    // one date.
    const QString today = QString::number(
        g_bo->office().database().scalar(QStringLiteral("select strftime('%Y%m%d', " TARN_BENCH_DAY ")")).toInt());
    for (int i = 0; i < kForms; ++i) {
        otc::TInstr in;
        in.InstrNo = QString::number(kFirst + i);
        in.ModifyIndex = QStringLiteral("1");
        in.FundId = QStringLiteral("1");
        in.CombiId = QStringLiteral("111");
        // Line i belongs to company i % 10: i = 13 is number 628014 on F280103OF, which main seeds
        // with k = 1 and c = 3.
        in.InterCode = QStringLiteral("F%1OF").arg(280100 + i % kCompanies);
        in.InstrDate = today;
        in.CanOperate = true;
        // This amount feeds the purchase limit check and the check line. The printed amount comes
        // from en_balance, which is 1000 on these rows because they are seeded one at a time.
        in.Balance = 1000 + i;
        in.Direction = QStringLiteral("p");
        in.ExecStatus = QStringLiteral("1");
        batch << in;
    }
    return batch;
}

// Kind "0" makes applications and mode "0" prints, so the single forms are deleted once joined.
// The outputs are set anew by each call, and the counters describe the last pass.
void Forms50(benchmark::State& state)
{
    const otc::TPrintBatchInstr batch = Batch();
    QString keys, files, groups;
    QElapsedTimer clock;
    qint64 ms = 0;
    for (auto _ : state) {
        clock.start();
        otc::MakeFaxDocuments(batch, QStringLiteral("0"), keys, files, QStringLiteral("0"), QStringLiteral("0"), groups);
        ms += clock.elapsed();
    }
    state.counters["forms"] = double(keys.count(QLatin1Char('^')));
    // The companies' documents beside the batch's.
    state.counters["joined"] = double(files.section(QLatin1Char('^'), 0, 0).count(QLatin1Char('|')));
    // Averaged over passes and forms: 9,000 ms in 3 passes is 3,000 ms a pass and 60 ms a form.
    state.counters["ms_per_form"] = double(ms) / double(state.iterations()) / kForms;
}
BENCHMARK(Forms50)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// The form is built and shown before the loop, so its creation is not timed.
void LockAll2000(benchmark::State& state)
{
    otc::TOpenFundTradeApplyForm form;
    form.resize(1300, 700);
    form.show();
    int blocks = 0;
    // Stands in for the host's SQL runner: it counts the statement, runs it synchronously and
    // reports 0. It holds a reference to the local blocks, so it must be taken out again before
    // this function returns.
    testing_support::host::State().sqlRunner = [&blocks](const QString& Sql) {
        ++blocks;
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(Sql);
        q.ExecSQL();
        return 0;
    };
    for (auto _ : state) {
        // Unlocking the lines is set-up and stays off the clock. Without it a second pass would
        // find the lines locked already. Clearing blocks here makes the counter that of the last
        // pass.
        state.PauseTiming();
        Db(QStringLiteral("update tinstruction set c_lock_flag = '0' where l_daily_instruction_no >= %1").arg(kFirstLock));
        blocks = 0;
        state.ResumeTiming();
        form.LockAllInstrClick();
    }
    testing_support::host::State().sqlRunner = nullptr;
    state.counters["rows"] = double(form.kwqryInstr->RecordCount());
    state.counters["blocks"] = blocks;
    // Counted in the database rather than on the form, so it shows what the blocks really wrote;
    // 2,000 means each seeded line was locked.
    state.counters["locked"] = g_bo->office()
                                   .database()
                                   .scalar(QStringLiteral("select count(*) from tinstruction where c_lock_flag = '1' "
                                                          "and l_daily_instruction_no >= %1")
                                               .arg(kFirstLock))
                                   .toDouble();
}
BENCHMARK(LockAll2000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// n lines of zhangwei's, numbered from First: subscriptions of 1,000 yuan and more on 蓝筹组合.
void SeedLines(int First, int Count, const QString& Security)
{
    // An SQL expression, not a value: it is pasted into the statements and evaluated by the
    // database.
    const QString today = QStringLiteral("CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER)");
    // The recursion yields 0 to Count - 1, so a Count of 1 gives the single row i = 0. Dispense
    // status '2' is what the batch query of the fax forms asks for.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                      "l_basecombi_id, c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, "
                      "l_begin_date, l_end_date, l_date, l_operator_no, c_dispense_status, c_approve_status, "
                      "c_entrust_execute_status, c_branch_deal_status) select %2 + i, 1, 1, 111, '1', '1', 'A', 5, %3, "
                      "%3, %3, 2, '2', '2', '1', '0' from n")
           .arg(Count - 1)
           .arg(First)
           .arg(today));
    // Number, modify index and date must equal those of the first insert, because the batch query
    // joins the two tables on them. Security goes in as SQL text, so callers pass it with its
    // quotes.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                      "l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, "
                      "l_amount, en_price1, en_balance, c_entrust_execute_status, c_deal_execute_status, "
                      "c_instruction_status, l_date, l_begin_date, l_end_date, c_invest_type, c_amount_balance_flag, "
                      "l_trade_date, c_fund_bonus_type) select %2 + i, 1, 1, 111, 11, %4, '6', 'p', '1', 0, 0, 1000 + "
                      "i, '1', '1', '1', %3, %3, %3, '1', '0', %3, '1' from n")
           .arg(Count - 1)
           .arg(First)
           .arg(today, Security));
}

}  // namespace

// The order matters: application, fixture and login first, then templates and rows, then the
// memory store, and the benchmarks last.
int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    QTemporaryDir dir;
    g_dir = &dir;
    if (!bench_support::LogInAsBoundOperator(bo, 2))
        return 1;
    // The host must name the operator who was logged in above, who is also the l_operator_no of
    // the seeded lines.
    testing_support::host::State().operatorNo = QStringLiteral("2");
    // The shipped templates, where the forms may be written.
    const QDir shipped(QCoreApplication::applicationDirPath() + QStringLiteral("/templates/openfundfax"));
    // MakeFaxDocuments creates its output folder beside the template, so working on copies puts
    // the documents into the temporary folder, which goes away with dir.
    for (const QString& f : shipped.entryList(QDir::Files))
        QFile::copy(shipped.filePath(f), dir.filePath(f));
    Db(QStringLiteral("update tinterfacepath set vc_path = replace(vc_path, 'templates/openfundfax', '%1')")
           .arg(dir.path()));
    // Both tables are turned to the copies because a system parameter decides which of them
    // supplies the agent's pictures.
    for (const char* table : {"tissuer", "tfundaccount"})
        Db(QStringLiteral("update %1 set vc_pre_stamp = replace(vc_pre_stamp, 'templates/openfundfax', '%2'), "
                          "vc_transactor_stamp = replace(vc_transactor_stamp, 'templates/openfundfax', '%2')")
               .arg(QLatin1String(table), dir.path()));
    Db(QStringLiteral("update tseal set vc_seal_path = replace(vc_seal_path, 'templates/openfundfax', '%1')")
           .arg(dir.path()));
    // 10 fund companies with their agent, one open fund each, 恒远稳健增长混合's account at each.
    const QString today = QStringLiteral("CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER)");
    // Issuers 9200 to 9209, with the stamp paths of issuer 9102, already rewritten above. Contact
    // and agent fields are filled throughout, since one gap would keep the company's lines out of
    // the batch.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tissuer (l_issuer_id, vc_issuer_name, vc_linkman, vc_phone, vc_fax, vc_transactor_name, "
                      "vc_transactor_id_type, vc_transactor_id, vc_transactor_phone, vc_transactor_fax, vc_pre_stamp, "
                      "vc_transactor_stamp, l_transactor_validity) select 9200 + i, '基金公司' || i, '联系人', '021-1', "
                      "'021-2', '林晓', '0', '310101', '021-3', '021-4', vc_pre_stamp, vc_transactor_stamp, 20301231 "
                      "from n, (select vc_pre_stamp, vc_transactor_stamp from tissuer where l_issuer_id = 9102)")
           .arg(kCompanies - 1));
    // l_company_id ties security i to issuer 9200 + i. Market '6', type 'U' and today's date are
    // needed for the batch query to return the line.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, "
                      "l_amount_per_hand, en_last_price, l_buy_unit, l_sale_unit, c_status, l_company_id, l_date, "
                      "vc_fund_shr_class) select 'F' || (280100 + i) || 'OF', 'F' || (280100 + i), '基金' || i, '6', "
                      "'U', 1, 1.0, 1, 1, '1', 9200 + i, %2, 'A' from n")
           .arg(kCompanies - 1)
           .arg(today));
    // c_ta_type must match that of the fund account below, or the account lookup finds nothing.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tinvestfundinfo (vc_inter_code, vc_fund_name, c_ta_type) select 'F' || (280100 + i) "
                      "|| 'OF', '基金' || i, '1' from n")
           .arg(kCompanies - 1));
    // One account at each issuer: a second would make the check report that no account was chosen,
    // and the line would not be printed.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tfundaccount (l_fund_id, l_issuer_id, c_ta_type, vc_fund_account, vc_account_name, "
                      "vc_trade_account, c_status, vc_id_type, vc_id_no) select 1, 9200 + i, '1', 'FA' || i, "
                      "'恒远稳健增长混合', 'TA' || i, '1', '营业执照', '9131' from n")
           .arg(kCompanies - 1));
    // The 50 subscriptions, 5 a company, and the 2,000 lines 全部锁定 walks.
    for (int c = 0; c < kCompanies; ++c)
        for (int k = 0; k < kForms / kCompanies; ++k)
            SeedLines(kFirst + k * kCompanies + c, 1, QStringLiteral("'F%1OF'").arg(280100 + c));
    SeedLines(kFirstLock, kLocks, QStringLiteral("'270001OF'"));
    // Comes after the last insert, so the stored tables hold the seeded securities when the
    // benchmarks read them.
    RefreshMemStore(QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,toperator,tasset,tcombi,tmarketinfo,"
                                   "tentrustdirection,tsysteminfo,tstockinfo,tstocktype,topmenurights,toperconfigure,"
                                   "tunitstock,tentruststockholder,tcurrencyinfo,totcdeskconfig"));
    return bench_support::RunJoined(argc, argv);
}
