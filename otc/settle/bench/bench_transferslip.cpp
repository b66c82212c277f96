// The transfer slip at desk scale, against an in-process back office, as admin: the merged slip of
// 200 of fund 1's interbank bond buys paid together (one counterparty, one settle day, settled
// outside DVP), prepared from "打印划款单" to "划款单信息" — numbers, the group's sum, payer,
// purposes and the payee query run as the dialog runs it (`prepare_ms`, goal under 200 ms); its
// 47 fields written into the shipped template and saved (`fill_ms`, goal under 50 ms) beside
// unzipping the template and writing its parts back bare (`bare_ms`, `fill_to_bare`, goal 3).
//   ./bench_transferslip
#include "testing/bench/benchsupport.h"
#include "testing/bench/docxbare.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/worddocument.h"
#include "otc/settle/outsettlemg.h"
#include "otc/settle/printslip.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

constexpr int kRecords = 200, kFirst = 3100000;

// The slip's fields as the dialog gets them, from one preparation.
std::vector<otc::TFormField> g_fields;

void PrepareMergedSlip(benchmark::State& state)
{
    otc::TfmOutSettleMg desk(nullptr, 0, QString());
    if (!desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), kFirst)) {
        state.SkipWithError("the first record is not listed");
        return;
    }
    otc::TSlipDesk d;
    d.Row = desk.CurrentRecord();
    d.Rights = desk.Rights;
    d.Settings.interbankLink = desk.Settings.interbankLink;
    d.Settings.groupByFund = desk.Settings.groupByFund;
    d.Settings.repoSlip = desk.Settings.repoSlip;
    d.Settings.slipMarksTransfer = desk.Settings.slipMarksTransfer;
    d.OptionBank = QStringLiteral("1");
    int payees = 0;
    d.SelectPayee = [&](std::vector<otc::TFormField>& Fields, int, const otc::TPayeeQuery& Query) {
        TKWQuery q;
        Query.Prepare(q, QString(), QString());
        q.Open();
        payees = q.RecordCount();
        g_fields = Fields;
        return false;
    };
    // A box the print shows instead of the dialog ends the bench, not holds it.
    QString unanswered;
    testing_support::WatchUnansweredBoxes(2000, [&](const QString& Box) { unanswered = Box; });
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        otc::PrintTransferSlip(d);
        if (!unanswered.isEmpty()) {
            state.SkipWithError(("the print asked: " + unanswered.toStdString()).c_str());
            return;
        }
        ms += double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["prepare_ms"] = ms / double(state.iterations());
    state.counters["payee_rows"] = payees;
    // The group's sum: 200 buys of 100,000 + i.
    const double expected = kRecords * 100000.0 + kRecords * (kRecords - 1) / 2.0;
    const QString sum = otc::GetSlipFieldValue(g_fields, QStringLiteral("sLowerCurCash")).remove(QLatin1Char(','));
    state.counters["amount"] = sum.toDouble();
    if (std::abs(sum.toDouble() - expected) > 0.005)
        state.SkipWithError(("not the merged slip: amount " + sum.toStdString()).c_str());
}
BENCHMARK(PrepareMergedSlip)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

void WriteFortySevenFields(benchmark::State& state)
{
    if (g_fields.empty()) {
        state.SkipWithError("no prepared slip");
        return;
    }
    QTemporaryDir out;
    const QString templ = otc::SlipTemplatePath(1), file = out.filePath(QStringLiteral("slip.docx")),
                  bare = out.filePath(QStringLiteral("bare.docx"));
    double fill = 0, plain = 0;
    int written = 0;
    for (auto _ : state) {
        // Taken in turns so that the machine's load falls on both alike.
        QElapsedTimer t;
        t.start();
        TWordDocument doc;
        doc.Open(templ);
        written = 0;
        for (const otc::TFormField& f : g_fields)
            if (doc.HasBookmark(f.Name)) {
                doc.SetText(f.Name, f.Value);
                ++written;
            }
        doc.SaveAs(file);
        fill += double(t.nsecsElapsed()) / 1e6;
        t.restart();
        if (!bench_support::RewriteBare(templ, bare))
            state.SkipWithError("bare rewrite failed");
        plain += double(t.nsecsElapsed()) / 1e6;
    }
    const double it = double(state.iterations());
    state.counters["fields"] = written;
    state.counters["fill_ms"] = fill / it;
    state.counters["bare_ms"] = plain / it;
    state.counters["fill_to_bare"] = plain > 0 ? fill / plain : 0;
}
BENCHMARK(WriteFortySevenFields)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(30));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    if (!bench_support::LogInAsBoundOperator(bo, 1))
        return 1;
    testing_support::host::State().operatorNo = QStringLiteral("1");
    Database& db = bo.office().database();
    const QString today = QStringLiteral("CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER)");
    // Fund 1's bond buys from counterparty 1 settling today outside DVP, each behind a deal with
    // its deal order.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tbankrealdeal (l_serial_no, l_date, vc_deal_no, l_daily_instruction_no, "
                           "l_index_daily_modify, l_fund_id, l_basecombi_id, vc_inter_code, c_entrust_direction, "
                           "l_deal_amount, en_deal_price, en_deal_balance, l_trade_rival_no, l_operator_no, c_market_no, "
                           "c_busin_class, l_first_settle_date, c_first_settle_type) select %2 + i, %3, 'S' || (%2 + i), "
                           "0, 1, 1, 111, '240001IB', '3', 1000, 100, 100000 + i, 1, 1, '5', '2', %3, '1' from n")
                .arg(kRecords - 1)
                .arg(kFirst)
                .arg(today));
    db.exec(QStringLiteral("insert into tbankselforder (vc_deal_no, l_date, vc_original_deal_no, l_fund_id, C_Side, "
                           "VC_Report_Code, VC_Name, VC_Self_Acc_Name, VC_Counterpty_Acc_Name, EN_Total_Face_Value, "
                           "en_settle_balance) select vc_deal_no, l_date, 'CF' || l_serial_no, 1, 'B', '240001', "
                           "'24附息国债01', '恒远稳健收益债券基金', '东江银行股份有限公司', 100000, en_deal_balance "
                           "from tbankrealdeal where l_serial_no >= %1")
                .arg(kFirst));
    db.exec(QStringLiteral("insert into tpendsettle (l_serial_no, l_date, vc_original_no, l_busin_flag, l_fund_id, "
                           "l_basecombi_id, en_settle_balance, c_cash_direction, c_entrust_direction, c_market_no, "
                           "l_trade_date, l_settle_date, c_status, c_busin_class, l_relate_no, c_cash_status, "
                           "c_cashsettle_flag, c_stocksettle_flag, c_settle_type, vc_inter_code, l_settle_amount, en_price, "
                           "l_trade_rival_no, c_clear_speed, c_asset_settle_flag, c_cash_enable_change_flag, vc_remark, "
                           "l_paper_no) select l_serial_no, l_date, cast(l_serial_no as text), 40901, 1, 111, "
                           "en_deal_balance, '2', '3', '5', l_date, l_date, '1', '2', 0, '0', '1', '1', '1', '240001IB', "
                           "1000, 100, 1, '0', '0', '0', '现券买入', 0 from tbankrealdeal where l_serial_no >= %1")
                .arg(kFirst));
    RefreshMemStore(QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,toperator,tasset,tcombi,tmarketinfo,"
                                   "tentrustdirection,tsysteminfo,tstockinfo,topmenurights,topfundright,tbusinflag,"
                                   "ttraderival,tcurrencyinfo"));
    return bench_support::RunJoined(argc, argv);
}
