// A dialogue offer at desk scale, against an in-process back office on loopback as zhangwei:
// 200 bond buy lines of one bond merged (MergeOfferLines over the lines the deal window reads),
// the bond offer dialog filled with them, 分配, CheckBeforeSend with its over-instruction read a
// line (check_ms), the record built and sent through "svc_entr_bk" (send_ms, with the service's
// own time from the journal, service_ms); and a repo offer of 200 pledged bonds spread.
//   ./bench_dialogueoffer
#include "bank/dealing/dialogueoffer.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>

#include <chrono>

namespace {

constexpr int kLines = 200;
// The copies take the numbers 980001 to 980200. main writes this range and ReadLines selects it,
// so both depend on these two constants.
constexpr int kFirstLine = 980001;

testing_support::BackOfficeFixture* g_bo = nullptr;

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point From, Clock::time_point To)
{
    return std::chrono::duration<double, std::milli>(To - From).count();
}

// The lines as the deal window's rows give them to the merge.
QList<bank::TOfferLine> ReadLines()
{
    TKwDataSet q;
    // The fields are read by position below, so the order of this select list must match the
    // indexes there. Column 14 is the part of the line not yet entrusted: the amount less today's
    // and the earlier entrusted quantity.
    q.SetSQLText(
        QStringLiteral(
            "select b.l_daily_instruction_no, b.l_index_daily_modify, b.l_stock_serial_no, b.l_fund_id, b.l_basecombi_id, "
            "b.vc_inter_code, a.c_busin_class, b.c_entrust_direction, a.c_instruction_status, b.c_deal_execute_status, "
            "f.vc_interbank_id, b.l_trade_rival_no, b.c_first_settle_type, b.en_price1, b.l_amount - "
            "b.l_today_entrust_amount - b.l_total_entrust_amount, b.l_amount, b.l_begin_date, b.l_end_date, "
            "b.l_settle_speed, b.l_first_settle_date, b.en_interest from tinstruction a, tinstructionstock b, tfundinterbank f "
            "where a.l_daily_instruction_no = b.l_daily_instruction_no and a.l_index_daily_modify = "
            "b.l_index_daily_modify and f.l_fund_id = b.l_fund_id and b.l_daily_instruction_no between %1 and %2")
            .arg(kFirstLine)
            .arg(kFirstLine + kLines - 1));
    q.Open();
    QList<bank::TOfferLine> lines;
    for (q.First(); !q.Eof(); q.Next()) {
        // The index counts from 0 in the select list, so t(10) is vc_interbank_id and t(20) is
        // en_interest. A column inserted in the middle shifts all those after it.
        const auto t = [&q](int i) { return q.Fields(i).AsString().trimmed(); };
        bank::TOfferLine l;
        l.DailyNo = t(0);
        l.ModifyIndex = t(1);
        l.StockSerial = t(2);
        l.FundId = t(3);
        l.CombiId = t(4);
        l.InterCode = t(5);
        l.BusinClass = t(6);
        l.Direction = t(7);
        l.InstrStatus = t(8);
        l.DealStatus = t(9);
        l.InterbankId = t(10);
        l.Rival = t(11);
        l.FirstSettleType = t(12);
        l.Price = t(13).toDouble();
        l.UnEntrustAmount = t(14).toDouble();
        l.InstrAmount = t(15).toDouble();
        l.BeginDate = t(16).toInt();
        l.EndDate = t(17).toInt();
        l.SettleSpeed = t(18).toInt();
        l.FirstSettleDate = t(19).toInt();
        l.BondInterest = t(20).toDouble();
        lines << l;
    }
    return lines;
}

// Each pass walks the stages of an offer and adds the time of each to its own sum. The sums are
// divided by the number of passes at the end.
void BondOffer200Lines(benchmark::State& state)
{
    double mergeMs = 0, fillMs = 0, checkMs = 0, sendMs = 0, serviceMs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        // The read lies inside the merge time, so merge_ms covers the query as well as
        // MergeOfferLines.
        const QList<bank::TOfferLine> lines = ReadLines();
        bank::TMergedOffer merged;
        if (!bank::MergeOfferLines(1, lines, {}, merged) || lines.size() != kLines) {
            state.SkipWithError("the lines do not merge");
            break;
        }
        mergeMs += Ms(start, Clock::now());
        // The bond's codes, name, direction and yield kind are written out here; quantities,
        // price, settlement and counterparty come from the merge.
        bank::TBondOfferOpen open;
        open.InterCode = QStringLiteral("240001IB");
        open.ReportCode = QStringLiteral("240001");
        open.StockName = QStringLiteral("24附息国债01");
        open.Direction = QStringLiteral("3");
        open.YieldKind = QStringLiteral("0");
        open.InstrList = merged.InstrList;
        open.SettleType = merged.FirstSettleType;
        open.Rival = merged.Rival;
        open.BusinClass = merged.BusinClass;
        open.UnEntrustAmount = merged.UnEntrustAmount;
        open.InstrAmount = merged.InstrAmount;
        open.Interest = merged.BondInterest;
        open.Price = merged.Price;
        open.SettleSpeed = merged.SettleSpeed;
        open.SettleDate = merged.FirstSettleDate;
        start = Clock::now();
        // The dialog is built and driven directly instead of through ShowBondDialogueOffer, whose
        // exec() would wait for a user.
        bank::TfrmBondDialogueOfferOp d(nullptr);
        d.Fill(open);
        // One piece of 100 a line a pass, so the lines' rests last.
        d.edtBondAmount->setText(QString::number(kLines * 100));
        // Has to follow the new quantity: 200 lines of 100 make 20,000 pieces, and CheckBeforeSend
        // refuses when the lines do not add up to the offer.
        d.DistributeOfferQuantity();
        // Fill leaves the counterparty empty, and CheckBeforeSend refuses an offer without one.
        d.fmBondTradeRival->SetValue(QStringLiteral("4"));
        fillMs += Ms(start, Clock::now());
        start = Clock::now();
        bool checked = false;
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] { checked = d.CheckBeforeSend(); });
        checkMs += Ms(start, Clock::now());
        if (!checked) {
            state.SkipWithError(boxes.join(u'|').toStdString().c_str());
            break;
        }
        // Emptied after the check, so the entries read below come from this pass's send alone.
        g_bo->office().journal().clear();
        start = Clock::now();
        // Building the record is part of the send time, together with the call.
        const QString text = d.OfferText();
        QString reply;
        const int rc = CallService(QStringLiteral("svc_entr_bk"), text, reply);
        sendMs += Ms(start, Clock::now());
        if (rc < 0) {
            state.SkipWithError(reply.toStdString().c_str());
            break;
        }
        for (const JournalEntry& e : g_bo->office().journal().entries())
            if (e.service == QLatin1String("svc_entr_bk"))
                serviceMs += e.micros / 1000.0;
    }
    const double n = double(state.iterations());
    state.counters["merge_ms"] = mergeMs / n;
    state.counters["fill_ms"] = fillMs / n;
    state.counters["check_ms"] = checkMs / n;
    state.counters["send_ms"] = sendMs / n;
    state.counters["service_ms"] = serviceMs / n;
}
// The number of passes is set here instead of being left to the library, because each sent pass
// uses up part of the lines' free quantity.
BENCHMARK(BondOffer200Lines)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

void RepoOffer200BondsSpread(benchmark::State& state)
{
    QList<bank::TOfferBond> bonds;
    // Every thirteenth bond from 0 on, 16 of the 200, has an amount of 5 and neither face nor
    // ratio. The others have a face of 10 to 16 and a ratio of 90 to 99: bond 20 gets 10 + 6 = 16
    // and 90 + 0 = 90.
    for (int i = 0; i < kLines; ++i) {
        bank::TOfferBond b;
        b.Face = 10 + i % 7;
        b.Ratio = 90 + i % 10;
        b.Amount = i % 13 == 0 ? 5 : 0;
        if (i % 13 == 0)
            b.Face = b.Ratio = 0;
        bonds << b;
    }
    for (auto _ : state) {
        // The spread writes into the list it is given, so each pass starts from a fresh copy.
        // QList shares its data until the first write, so the real copying falls inside the timed
        // call.
        QList<bank::TOfferBond> copy = bonds;
        bank::DistributeTradeBalance(12345.5, copy);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(RepoOffer200BondsSpread)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    // 200 copies of zhangwei's bond buy 956001, each with 100,000 pieces free.
    for (const char* table : {"tinstruction", "tinstructionstock"}) {
        // The temporary table takes all columns of the model rows, so the copies differ from them
        // in the instruction number alone.
        bo.exec(QStringLiteral("create temp table bench_%1 as select * from %1 where l_daily_instruction_no = 956001 "
                               "and l_index_daily_modify = 1")
                    .arg(QLatin1String(table)));
        for (int i = 0; i < kLines; ++i) {
            // There is no where clause: the temporary rows are renumbered in place and then
            // inserted again, once for each copy. Both tables get the same numbers, which keeps an
            // instruction joined to its line.
            bo.exec(QStringLiteral("update bench_%1 set l_daily_instruction_no = %2")
                        .arg(QLatin1String(table))
                        .arg(kFirstLine + i));
            bo.exec(QStringLiteral("insert into %1 select * from bench_%1").arg(QLatin1String(table)));
        }
    }
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    // Refreshed after the login and the inserts, so the dialog's lookups by bond, direction and
    // counterparty find loaded tables.
    RefreshMemStore(QStringLiteral("ttraderival,tmarketinfo,tstockinfo,tstocktype,tbondproperty,tsysparameter,"
                                   "tdictionary,tfundinfo,tasset,tcombi,toperator,toperconfigure,topmenurights,"
                                   "topfundright,tentrustdirection"));
    return bench_support::RunJoined(argc, argv);
}
