// The trade ticket of an interbank repo and the review tab at desk scale, against an in-process
// back office, as zhangwei: the ticket of a repo pledging 10 bonds filled into a template of 30
// bookmarks through its companion file (goal 50 ms, `fill_ms`) beside unzipping the same
// template and writing its parts back bare (`fill_to_bare`, goal 3); the filled ticket in the
// print preview, rendered (goal 150 ms, `preview_ms`); the review tab of a line with 500 records
// waiting, each with its pledges (goal 200 ms, `review_ms`). `layer_ms`: the document layer
// setting the same bookmarks itself. `fill_cpu_ms`, `bare_cpu_ms`, `cpu_fill_to_bare`: the
// same two on the thread's processor time, which a busy disk's write-back stalls leave out.
// `copies_ms`: the two working copies the fill makes in TMP/ and deletes; `fill_to_layer_copies`
// the fill beside the layer and those copies.
//   ./bench_bankticket
#include "bank/dealing/dealmgnt.h"
#include "bank/dealing/tradeticket.h"
#include "testing/bench/benchsupport.h"
#include "testing/bench/docxbare.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/worddocument.h"
#include "framework/ui/forms/dottemplate.h"
#include "framework/ui/forms/printview.h"
#include "orders/posttrade/tests/docxfixture.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>

#include <memory>

namespace {

testing_support::BackOfficeFixture* g_bo = nullptr;
constexpr int kBonds = 10, kRecords = 500;

// A repo of 10 pledged bonds as the deal window gathers it.
bank::TTicketDeal RepoDeal()
{
    bank::TTicketDeal d;
    d.Direction = QStringLiteral("5");
    d.DealNo = QStringLiteral("TARN-B001");
    d.ReportCode = QStringLiteral("R007");
    d.StockName = QStringLiteral("R007");
    d.FirstSettleType = QStringLiteral("3");
    d.SecondSettleType = QStringLiteral("3");
    d.Date = 20261231;
    d.SecondSettleDate = 20270107;
    d.TradeDate = 20261231;
    d.RepoDays = 7;
    d.Balance = 5000;
    d.FirstClearBalance = 50000000;
    d.Rate = 1.85;
    d.Summary = QStringLiteral("七天质押融资");
    d.Rival = QStringLiteral("东江银行股份有限公司");
    d.OperatorText = QStringLiteral("张伟");
    d.TraderName = QStringLiteral("陈立");
    d.Phone = QStringLiteral("010-66668888");
    for (int i = 0; i < kBonds; ++i)
        d.Pledges << bank::TTicketPledge{QStringLiteral("2400%1").arg(i, 2, 10, QLatin1Char('0')),
                                         QStringLiteral("24附息国债%1").arg(i, 2, 10, QLatin1Char('0')), 50000.0 + i, 90};
    return d;
}

// The template: every ticket field a bookmark in a key/value table, the first date twice.
struct TTicketTemplate {
    QTemporaryDir dir;
    QString Template, Companion;
    TTicketTemplate()
    {
        Template = dir.filePath(QStringLiteral("ticket.dotx"));
        Companion = dir.filePath(QStringLiteral("ticket.dotcfg"));
        QString body = QStringLiteral("<w:p><w:r><w:t>银行间回购交易单</w:t></w:r></w:p><w:tbl>");
        QByteArray cfg;
        int id = 0;
        const auto mark = [&](const QString& Field, const QString& Name) {
            body += QStringLiteral("<w:tr><w:tc><w:p><w:r><w:t>%1</w:t></w:r></w:p></w:tc><w:tc><w:p><w:bookmarkStart "
                                   "w:id=\"%2\" w:name=\"%3\"/><w:r><w:t>[%3]</w:t></w:r><w:bookmarkEnd w:id=\"%2\"/>"
                                   "</w:p></w:tc></w:tr>")
                        .arg(Field)
                        .arg(id)
                        .arg(Name);
            cfg += QStringLiteral("[%1]\r\nname=%2\r\nindex=%3\r\ndit=ditText\r\n").arg(Field, Name).arg(++id).toUtf8();
        };
        for (const auto& [field, width] : bank::TradeTicketFields())
            mark(QString::fromLatin1(field), QStringLiteral("bm_") + QString::fromLatin1(field));
        mark(QStringLiteral("l_date"), QStringLiteral("bm_l_date_again"));
        body += QStringLiteral("</w:tbl><w:p><w:r><w:t>经办人</w:t></w:r></w:p>");
        docx_fixture::WriteTemplate(Template, body);
        QFile f(Companion);
        f.open(QIODevice::WriteOnly);
        f.write(cfg);
    }
};

void FillRepoTicket(benchmark::State& state)
{
    TTicketTemplate files;
    const bank::TTicketDeal deal = RepoDeal();
    const QString out = files.dir.filePath(QStringLiteral("out.docx")),
                  bare = files.dir.filePath(QStringLiteral("bare.docx"));
    const QString direct = files.dir.filePath(QStringLiteral("direct.docx"));
    QList<std::pair<QString, QString>> values;
    for (const auto& [field, value] : bank::TradeTicketValues(deal))
        values << std::pair{QStringLiteral("bm_") + field, value};
    double fill = 0, plain = 0, layer = 0, fillCpu = 0, plainCpu = 0, copies = 0;
    for (auto _ : state) {
        // Taken in turns so that the machine's load falls on both alike.
        QElapsedTimer t;
        t.start();
        double cpu = bench_support::ThreadCpuMs();
        const std::unique_ptr<TKwDataSet> row = bank::TradeTicketDataSet(deal);
        QString message;
        if (!orders::FillDotTemplateFromDataSet(files.Template, files.Companion, out, message, true, *row))
            state.SkipWithError(message.toStdString().c_str());
        fill += double(t.nsecsElapsed()) / 1e6;
        fillCpu += bench_support::ThreadCpuMs() - cpu;
        t.restart();
        cpu = bench_support::ThreadCpuMs();
        if (!bench_support::RewriteBare(files.Template, bare))
            state.SkipWithError("bare rewrite failed");
        plain += double(t.nsecsElapsed()) / 1e6;
        plainCpu += bench_support::ThreadCpuMs() - cpu;
        // The document layer alone: the same 30 bookmarks set and saved, no companion file,
        // no working copies.
        t.restart();
        TWordDocument doc;
        doc.Open(files.Template);
        for (const auto& [name, value] : values)
            doc.SetText(name, value);
        doc.SaveAs(direct);
        layer += double(t.nsecsElapsed()) / 1e6;
        // The two working copies the fill must make in TMP/ and delete (the companion's and the
        // template's).
        t.restart();
        for (const QString& f : {files.Companion, files.Template})
            QFile::remove(orders::CopyToDotTemp(f));
        copies += double(t.nsecsElapsed()) / 1e6;
    }
    const double it = double(state.iterations());
    state.counters["layer_ms"] = layer / it;
    state.counters["fill_ms"] = fill / it;
    state.counters["bare_ms"] = plain / it;
    state.counters["fill_to_bare"] = plain > 0 ? fill / plain : 0;
    state.counters["fill_cpu_ms"] = fillCpu / it;
    state.counters["bare_cpu_ms"] = plainCpu / it;
    state.counters["cpu_fill_to_bare"] = plainCpu > 0 ? fillCpu / plainCpu : 0;
    state.counters["copies_ms"] = copies / it;
    state.counters["fill_to_layer_copies"] = layer + copies > 0 ? fill / (layer + copies) : 0;
}
BENCHMARK(FillRepoTicket)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(30));

void PreviewRendered(benchmark::State& state)
{
    TTicketTemplate files;
    const QString out = files.dir.filePath(QStringLiteral("ticket.docx"));
    QString message;
    orders::FillDotTemplateFromDataSet(files.Template, files.Companion, out, message, true,
                                       *bank::TradeTicketDataSet(RepoDeal()));
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        orders::TfrmPrintView view(nullptr, QStringLiteral("打印预览"), out);
        view.FitToScreen();
        view.show();
        QApplication::processEvents();
        view.memoView->grab();
        ms += double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["preview_ms"] = ms / double(state.iterations());
}
BENCHMARK(PreviewRendered)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

// zhangwei's repo 956003 with 500 records waiting for review, two pledged bonds each, made
// afresh on every run.
void ReviewTab500(benchmark::State& state)
{
    Database& db = g_bo->office().database();
    const QString today = QStringLiteral("(select l_date from tinstruction where l_daily_instruction_no = 956003)");
    db.exec(QStringLiteral("delete from tcheckdealhgmortagage where vc_deal_no like 'RV%'; "
                           "delete from tcheckbankrealdeal where vc_deal_no like 'RV%'"));
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) insert into "
                           "tcheckbankrealdeal (l_serial_no, l_date, vc_deal_no, l_daily_instruction_no, l_fund_id, "
                           "l_basecombi_id, c_invest_type, c_entrust_direction, vc_inter_code, en_balance, en_rate, "
                           "l_stock_serial_no, en_first_clear_balance, en_second_clear_balance, l_hg_days, "
                           "l_trade_rival_no, c_first_settle_type, c_second_settle_type, c_busin_class, "
                           "l_index_daily_modify, l_input_operator, c_check_status) select 880000 + i, %2, 'RV' || i, "
                           "956003, 1, 121, '1', '5', 'R014IB', 100000, 1.85, 1, 100000, 100035, 7, 1, '3', '3', '2', "
                           "1, 3, '1' from n")
                .arg(kRecords - 1)
                .arg(today));
    db.exec(QStringLiteral("insert into tcheckdealhgmortagage (l_date, vc_deal_no, l_fund_id, l_basecombi_id, "
                           "c_invest_type, vc_inter_code, l_mortagage_amount, en_ratio, l_serial_no, c_split_status, "
                           "c_mortagage_side, c_bail_type) select l_date, vc_deal_no, 1, 121, '1', b.code, "
                           "1000, 0.9, l_serial_no, '1', '1', '1' from tcheckbankrealdeal, (select '240001IB' code "
                           "union all select '240205IB') b where vc_deal_no like 'RV%'"));
    const QString date = db.scalar(QStringLiteral("select ") + today).toString();
    bank::TfrmDealMgnt window(nullptr, QStringLiteral("2"), QStringLiteral("1"));
    double ms = 0;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        window.QueryCheckDeals(956003, 1, 2, date, 1);
        ms += double(t.nsecsElapsed()) / 1e6;
        rows = window.kwqryCheckDealInfo->RecordCount();
    }
    state.counters["review_ms"] = ms / double(state.iterations());
    state.counters["records"] = rows;
    if (rows < kRecords)
        state.SkipWithError("the records did not come back");
}
BENCHMARK(ReviewTab500)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 2))
        return 1;
    RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,toperator,tdictionary,tsysparameter,topmenurights,"
                                   "toperconfigure,ttraderival,tentrustdirection,tstockinfo"));
    return bench_support::RunBenchmarks(argc, argv);
}
