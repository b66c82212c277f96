// The interbank trade tickets at desk scale, against an in-process back office, as zhangwei:
// 500 tickets (100 pledged repos of 20 mortgage rows merged by bond, the rest bond, lending,
// outright and treaty repo tickets) laid out into a PDF printer (goal 3 s, `print_ms`, with
// `page_ms` per page, goal 20 ms); the mortgage merge over 10,000 print rows (goal 100 ms,
// `merge_ms`). A ticket of 16 fields and 10 detail rows filled from its template through its
// companion file (goal 60 ms, `fill_ms`) beside the document layer setting the same bookmarks
// itself (`fill_to_layer`, goal 1.3), and beside the layer plus the two working copies the fill
// makes and deletes (`copies_ms`, `fill_to_floor`); the print view shown with the document rendered (goal
// 300 ms, `show_ms`).
//   ./bench_tradeticket
#include "bank/inquiry/banktradelistprinter.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/worddocument.h"
#include "framework/ui/forms/dottemplate.h"
#include "framework/ui/forms/printview.h"
#include "orders/posttrade/tests/docxfixture.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTextEdit>
#include <QElapsedTimer>
#include <QPrinter>
#include <QTemporaryDir>

#include <memory>

namespace {

// Times ticket printing from a table of made-up print rows, and ticket filling from a Word
// template written on the spot. FillRows builds the table and RowsSql the ordered query that feeds
// TBankTradeListPrinter in the print and merge benchmarks. TTicketFiles supplies the template, its
// companion and a one-row dataset to the fill and print view benchmarks. main sets the shared
// fixture pointer and logs in before the run, since FillRows reaches the database through that
// pointer.
testing_support::BackOfficeFixture* g_bo = nullptr;
constexpr int kGroups = 100, kMortgages = 20, kOthers = 400, kMergeRows = 10000;

// The print rows as the desk's query gives them, in a table of their own.
void FillRows(const QString& Table, int Groups, int Others)
{
    Database& db = g_bo->office().database();
    // Lets a repeated run of the benchmark in the same process build its table again.
    db.exec(QStringLiteral("drop table if exists %1").arg(Table));
    // The inserts below name no columns, so their values go in by position: a column added, moved
    // or removed here needs the same change in both select lists.
    db.exec(
        QStringLiteral("create table %1 (k integer, c_busin_class text, c_entrust_direction text, l_daily_instruction_no "
                       "integer, l_index_daily_modify integer, l_date integer, l_basecombi_id integer, c_invest_type text, "
                       "l_begin_date integer, c_yield_ratio_type text, vc_summary text, vc_inter_code text, l_fund_id "
                       "integer, l_trade_rival_no integer, l_direct_operator integer, l_settle_speed integer, l_hg_days "
                       "integer, l_first_settle_date integer, l_second_settle_date integer, c_first_settle_type text, "
                       "c_second_settle_type text, c_clear_type text, en_first_net_price real, en_full_price real, "
                       "en_first_settle_interest real, en_profit_ratio real, en_rate real, en_balance real, "
                       "en_second_balance real, en_bond_face_balance real, en_bond_net_balance real, en_bond_full_balance "
                       "real, l_repofund_id integer, l_repocombi_id integer, vc_repo_bond_code text, c_repo_invest_type "
                       "text, en_face_balance real, en_repo_ratio real, en_repo_trade_balance real, fundid integer, combiid "
                       "integer)")
            .arg(Table));
    // A subquery pasted into the inserts, so the rows carry fund 1's business date as the database
    // holds it and not the machine's day. In the pledged rows j decides the rest: j = 0, 4, 8, 12
    // and 16 are all bond 240001IB of fund 1 and combination 121, with ratios 90, 89, 88, 90 and
    // 89, while odd j belong to fund 3 and combination 311.
    const QString today = QStringLiteral("(select l_business_date from tfundinfo where l_fund_id = 1)");
    // Pledged groups: four bonds over two funds, each bond five times.
    db.exec(QStringLiteral("with recursive g(i) as (select 0 union all select i + 1 from g where i < %1), m(j) as "
                           "(select 0 union all select j + 1 from m where j < %2) insert into %3 select i * 100 + j, "
                           "'2', '5', 970000 + i, 1, %4, 121, '1', %4, '1', '质押融资', 'R007IB', 1, 1, 1, 0, 7, %4, "
                           "%4, '3', '3', '1', 1.85, 0, 0, 0, 1.85, 1000, 1000350, 0, 0, 0, 1 + j % 2 * 2, 121 + j "
                           "% 2 * 190, case j % 4 when 0 then '240001IB' when 1 then '240205IB' when 2 then "
                           "'250003IB' else '232301IB' end, '1', 100, 90 - j % 3, 90, 1, 1 from g, m")
                .arg(Groups - 1)
                .arg(kMortgages - 1)
                .arg(Table, today));
    // The rest: bonds and lending lines, and outright and treaty repos of the demo seed.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) insert into "
                           "%2 select 1000000 + i, case i % 8 when 6 then 'O' when 7 then 'f' when 5 then 'Z' else "
                           "'2' end, case i % 8 when 5 then '5' else '3' end, case i % 8 when 6 then 958003 when 7 "
                           "then 958004 else 980000 + i end, 1, %3, 121, '1', %3, '1', '国债买入', case i % 8 when 5 "
                           "then 'IBO007' else '240001IB' end, 1, 1, 1, 0, 7, %3, %3, '3', '3', '1', 101.25, 103.37, "
                           "2.12, 2.35, 1.85, 500, 0, 500, 5062500, 5168500, -1, -1, '-1', '1', 0, 0, 0, 1, 1 from n")
                .arg(Others - 1)
                .arg(Table, today));
}

// The order brings the rows of one instruction together and, within it, the rows of one bond. k is
// unique (i * 100 + j with j below 20, the other rows from 1000000 up), so it settles ties and the
// order is the same on each run.
QString RowsSql(const QString& Table)
{
    return QStringLiteral("select * from %1 order by c_busin_class, c_entrust_direction, l_basecombi_id, c_invest_type, "
                          "l_daily_instruction_no, vc_repo_bond_code, k")
        .arg(Table);
}

void PrintFiveHundred(benchmark::State& state)
{
    FillRows(QStringLiteral("bench_ticketrows"), kGroups, kOthers);
    QTemporaryDir dir;
    double ms = 0, pages = 0;
    for (auto _ : state) {
        bank::TBankTradeListPrinter p(RowsSql(QStringLiteral("bench_ticketrows")));
        // Set before the printing starts, and to the same value in the merge benchmark, so that
        // both measure the same way of merging.
        p.MorSumMode = QStringLiteral("2");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("tickets.pdf")));
        QElapsedTimer t;
        t.start();
        // The printer's page feed is passed in as a callback. The lambda holds a reference to the
        // local printer, which outlives the call.
        p.PrintOn(&printer, [&printer] { return printer.newPage(); });
        ms += double(t.nsecsElapsed()) / 1e6;
        // Pages are summed over the iterations like the time, so page_ms below is total time over
        // total pages: 1,500 ms over 100 pages gives 15 ms.
        pages += p.PageNumber;
    }
    const double it = double(state.iterations());
    state.counters["print_ms"] = ms / it;
    state.counters["pages"] = pages / it;
    state.counters["page_ms"] = pages > 0 ? ms / pages : 0;
}
BENCHMARK(PrintFiveHundred)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

void MergeTenThousand(benchmark::State& state)
{
    // 10,000 / 20 gives 500 pledged groups, so the merge meets many small groups and not one large
    // one.
    FillRows(QStringLiteral("bench_mergerows"), kMergeRows / kMortgages, 0);
    double ms = 0;
    int left = 0;
    for (auto _ : state) {
        // A new printer per iteration, because the merge changes the rows it works on and a second
        // merge of the same rows would find the work done.
        bank::TBankTradeListPrinter p(RowsSql(QStringLiteral("bench_mergerows")));
        p.MorSumMode = QStringLiteral("2");
        // Fetched before the timer starts, so that merge_ms leaves out the query. The pointer is
        // not freed here and is read again after the merge, while p is still alive.
        TKwDataSet* ds = p.PrintRows();
        QElapsedTimer t;
        t.start();
        p.MergePledgedGroups();
        ms += double(t.nsecsElapsed()) / 1e6;
        left = ds->RecordCount();
    }
    state.counters["merge_ms"] = ms / double(state.iterations());
    state.counters["rows_left"] = left;
}
BENCHMARK(MergeTenThousand)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

constexpr int kTicketFields = 16, kDetailRows = 10;

// The ticket: a title, 16 bookmarks in a key/value table and a detail table of five columns.
QString TicketBody()
{
    // The fields' table comes first and the detail table second, which is why the detail rows are
    // added to table 2. The detail table starts with its heading row alone.
    QString body = QStringLiteral("<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>上交所固定收益平台交易单</w:t></w:r></w:p><w:tbl>");
    for (int i = 0; i < kTicketFields; ++i)
        body += QStringLiteral("<w:tr><w:tc><w:p><w:r><w:t>要素%1</w:t></w:r></w:p></w:tc><w:tc><w:p><w:bookmarkStart "
                               "w:id=\"%1\" w:name=\"bm%1\"/><w:r><w:t>[bm%1]</w:t></w:r><w:bookmarkEnd w:id=\"%1\"/>"
                               "</w:p></w:tc></w:tr>")
                    .arg(i);
    body += QStringLiteral("</w:tbl><w:tbl><w:tr>");
    // The headings are plain char literals, so they go through fromUtf8 to keep the Chinese text
    // intact. Their five columns match the five parts of a detail value.
    for (const char* t : {"证券代码", "证券名称", "成交数量", "成交价格", "成交金额"})
        body += QStringLiteral("<w:tc><w:p><w:r><w:t>%1</w:t></w:r></w:p></w:tc>").arg(QString::fromUtf8(t));
    return body + QStringLiteral("</w:tr></w:tbl><w:p><w:r><w:t>经办人</w:t></w:r></w:p>");
}

// The input of a fill, alive as long as the object: a template, a companion whose sections are
// named after the dataset's fields, and the dataset with its single row. Section F3, for example,
// leads field F3 to bookmark bm3. dir is declared first and so destroyed last, and its destructor
// removes the files. A user must therefore keep the object until its output in the same directory
// is no longer needed.
struct TTicketFiles {
    QTemporaryDir dir;
    QString Template, Companion;
    std::unique_ptr<TKwDataSet> Row;
    TTicketFiles()
    {
        Template = dir.filePath(QStringLiteral("ticket.dotx"));
        Companion = dir.filePath(QStringLiteral("ticket.dotcfg"));
        docx_fixture::WriteTemplate(Template, TicketBody());
        QByteArray cfg;
        Row = std::make_unique<TKwDataSet>();
        for (int i = 0; i < kTicketFields; ++i) {
            // A text section names its bookmark and counts index from 1: F0 has bm0 and index 1,
            // F15 has bm15 and index 16.
            cfg += QStringLiteral("[F%1]\r\nname=bm%1\r\nindex=%2\r\ndit=ditText\r\n").arg(i).arg(i + 1).toUtf8();
            Row->AddField(QStringLiteral("F%1").arg(i), kwfield::ftString, 60);
        }
        for (int r = 0; r < kDetailRows; ++r) {
            // The D sections all carry the number 2, the same table number that FillTicket gives
            // to AddTableRow.
            cfg += QStringLiteral("[D%1]\r\nname=2\r\nindex=2\r\ndit=ditTableRow\r\n").arg(r).toUtf8();
            Row->AddField(QStringLiteral("D%1").arg(r), kwfield::ftString, 100);
        }
        QFile f(Companion);
        f.open(QIODevice::WriteOnly);
        f.write(cfg);
        // Closing flushes the text to disk, so that a fill opening the companion by its path finds
        // it whole.
        f.close();
        // The fields have to be added before this call, and the values are set between Append and
        // Post.
        Row->CreateDataSet();
        Row->Append();
        for (int i = 0; i < kTicketFields; ++i)
            Row->FieldByName(QStringLiteral("F%1").arg(i)).SetValue(QStringLiteral("值%1 240001.IB 1,000,000.00").arg(i));
        // "~" separates the cells. For r = 1 the value is 240001.IB, 24附息国债01, 200, 101.2500 and
        // 20250, the last being 200 x 101.25. The pattern leaves r one digit, so more than ten
        // rows would lengthen the code.
        for (int r = 0; r < kDetailRows; ++r)
            Row->FieldByName(QStringLiteral("D%1").arg(r))
                .SetValue(QStringLiteral("24000%1.IB~24附息国债0%1~%2~101.2500~%3")
                              .arg(r)
                              .arg(100 * (r + 1))
                              .arg(10125 * (r + 1)));
        Row->Post();
    }
};

void FillTicket(benchmark::State& state)
{
    TTicketFiles files;
    const QString out = files.dir.filePath(QStringLiteral("out.docx")),
                  plain = files.dir.filePath(QStringLiteral("plain.docx"));
    double fill = 0, layer = 0, copies = 0;
    for (auto _ : state) {
        // Taken in turns so that the machine's load falls on both alike.
        QElapsedTimer t;
        t.start();
        QString message;
        if (!orders::FillDotTemplateFromDataSet(files.Template, files.Companion, out, message, true, *files.Row))
            state.SkipWithError(message.toStdString().c_str());
        fill += double(t.nsecsElapsed()) / 1e6;
        t.restart();
        // The same work by hand: 16 bookmarks and 10 rows from the same dataset, saved under
        // another name than the fill's output. Opening and saving count too, since the fill also
        // has to produce a file.
        TWordDocument doc;
        doc.Open(files.Template);
        for (int i = 0; i < kTicketFields; ++i)
            doc.SetText(QStringLiteral("bm%1").arg(i), files.Row->FieldByName(QStringLiteral("F%1").arg(i)).AsString());
        for (int r = 0; r < kDetailRows; ++r)
            doc.AddTableRow(2, files.Row->FieldByName(QStringLiteral("D%1").arg(r)).AsString().split(QLatin1Char('~')));
        doc.SaveAs(plain);
        layer += double(t.nsecsElapsed()) / 1e6;
        // The two working copies the fill must make in TMP/ and delete (the companion's and the
        // template's): with the layer, the fill's floor.
        t.restart();
        // Each copy is deleted as soon as it is made, so the time covers both the copying and the
        // removal.
        for (const QString& f : {files.Companion, files.Template})
            QFile::remove(orders::CopyToDotTemp(f));
        copies += double(t.nsecsElapsed()) / 1e6;
    }
    const double it = double(state.iterations());
    state.counters["fill_ms"] = fill / it;
    state.counters["layer_ms"] = layer / it;
    state.counters["fill_to_layer"] = layer > 0 ? fill / layer : 0;
    state.counters["copies_ms"] = copies / it;
    // With fill 12 ms, layer 9 ms and copies 1 ms, fill_to_layer is 1.33 and fill_to_floor 1.2:
    // the difference is the share of the working copies.
    state.counters["fill_to_floor"] = layer + copies > 0 ? fill / (layer + copies) : 0;
}
BENCHMARK(FillTicket)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(30));

void ShowPrintViewRendered(benchmark::State& state)
{
    TTicketFiles files;
    const QString out = files.dir.filePath(QStringLiteral("ticket.docx"));
    QString message;
    // Filled once before the loop, so that show_ms holds the opening and drawing of the document
    // but not the making of it.
    orders::FillDotTemplateFromDataSet(files.Template, files.Companion, out, message, true, *files.Row);
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        orders::TfrmPrintView view(nullptr, QStringLiteral("打印预览"), out);
        view.FitToScreen();
        view.show();
        QApplication::processEvents();
        // grab draws the widget into a pixmap before it returns, so the time includes the
        // document's rendering even without a screen.
        view.memoView->grab();
        ms += double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["show_ms"] = ms / double(state.iterations());
}
BENCHMARK(ShowPrintViewRendered)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

}  // namespace

int main(int argc, char** argv)
{
    // The application object comes first, as Qt needs it before the widgets that the print view
    // benchmark creates.
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 2))
        return 1;
    return bench_support::RunBenchmarks(argc, argv);
}
