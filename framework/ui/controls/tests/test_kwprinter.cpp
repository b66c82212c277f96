// The raw-text printer and the list box's report: page breaking, the GBK bytes of a text
// file, a printer port whose reader stalls, and a printed document.
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/controls/kwprinter.h"
#include "framework/ui/forms/tests/skinfixture.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "testing/modal.h"

#include <QDir>
#include <QFile>
#include <QDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A file that cannot be opened gives the same empty result as an empty one, so a missing output
// shows up as a failed comparison.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets its own skin and its own temporary folder, which is removed with its files
// afterwards, so file names may be the same in different tests.
class KwPrinterTest : public ::testing::Test {
protected:
    ProbeSkin skin;
    QTemporaryDir tmp;
};

TEST_F(KwPrinterTest, FirstPageTakes59LinesAndEveryLaterOne60)
{
    TKwPrinter p;
    // Mode 2 writes to a text file. With AskFileName off the name is taken from PortName, and the
    // printer adds ".txt" to it.
    p.SetMode(2);
    p.AskFileName = false;
    p.PortName = tmp.filePath(QStringLiteral("pages"));
    int headers = 0, footers = 0;
    p.OnPageHeader = [&](TKwPrinter*) { ++headers; };
    p.OnPageFooter = [&](TKwPrinter*) { ++footers; };
    p.BeginDoc();
    for (int i = 0; i < 120; ++i)
        p.WriteLn(QStringLiteral("行%1").arg(i));
    p.EndDoc();
    // Form feeds stand only between pages: 120 lines are 59 + 60 + 1, which needs two breaks and
    // gives three parts. A form feed after the last page would give a fourth, empty part.
    const QList<QByteArray> pages = ReadAll(tmp.filePath(QStringLiteral("pages.txt"))).split('\f');
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[0].count("\r\n"), 59);
    EXPECT_EQ(pages[1].count("\r\n"), 60);
    EXPECT_EQ(pages[2].count("\r\n"), 1);
    // The lines are numbered from 0, so the first page ends with 行58 and the second starts with
    // 行59.
    EXPECT_TRUE(pages[1].startsWith(GbkEncode(u"行59\r\n")));
    EXPECT_EQ(headers, 3);
    EXPECT_EQ(footers, 3) << "two breaks and the end of a page with lines";
    EXPECT_EQ(p.State(), 0);

    TKwPrinter bios;
    // The mode can be set without an error; it is refused only when a document is begun.
    bios.SetMode(0);
    EXPECT_EQ(testing_support::ErrorOf([&] { bios.BeginDoc(); }),
              QStringLiteral("本系统不支持BIOS打印方式，请改用端口、文本文件或打印机方式。"));
}

TEST_F(KwPrinterTest, ListBoxPrintsItsFrameInGbkBytes)
{
    TKwListBox list;
    list.Caption = QStringLiteral("持仓");
    // The third value is the column's width in bytes of GBK text. A line-drawing character takes
    // two bytes, so widths of 10 and 6 become five and three strokes in the frame.
    list.SetSections({{QStringLiteral("代码"), 80, 10, Qt::AlignRight}, {QStringLiteral("名称"), 60, 6, Qt::AlignLeft}});
    // The clock is replaced by a fixed time, since the report prints date and time and is compared
    // byte for byte.
    list.Now = [] { return QDateTime(QDate(2026, 12, 19), QTime(10, 30, 0)); };
    EXPECT_EQ(list.TopLine(), QStringLiteral("┌─────┬───┐"));
    // Each cell is filled up to its width: nine blanks before the right-aligned A make 10 bytes,
    // five after the left-aligned B make 6.
    EXPECT_EQ(list.FormatRow(QStringLiteral("A|B")), QStringLiteral("│         A│B     │"));
    EXPECT_EQ(list.FormatRow(QStringLiteral("浦发银行|x")), QStringLiteral("│  浦发银行│x     │"))
        << "four characters fill 8 of 10 bytes";
    EXPECT_TRUE(list.Print(true)) << "an empty list prints nothing and succeeds";

    list.addItems({QStringLiteral("A|B"), QStringLiteral("浦发银行|x")});
    // The list prints through this printer, so the file name is set here and not on the list.
    TKwPrinter* p = GetKwPrinter();
    p->AskFileName = false;
    p->DefaultFileName = tmp.filePath(QStringLiteral("list"));
    ASSERT_TRUE(list.Print(true));
    EXPECT_EQ(list.PrintItemCount(), 2);
    const QByteArray expected = QByteArray("\x1b@\x1b\x0e") +
                                GbkEncode(u"  持仓\r\n\r\n"
                                          u"  打印日期：2026年12月19日打印时间：   10:30:00\r\n"
                                          u"┌─────┬───┐\r\n"
                                          u"│      代码│名称  │\r\n"
                                          u"├─────┼───┤\r\n"
                                          u"│         A│B     │\r\n"
                                          u"│  浦发银行│x     │\r\n"
                                          u"└─────┴───┘\r\n"
                                          u"  复核：  第     1页\r\n");
    EXPECT_EQ(ReadAll(tmp.filePath(QStringLiteral("list.txt"))), expected);
    EXPECT_EQ(GbkEncode(u"─"), QByteArray("\xa9\xa4"));

    // With the centre line every row has its own line above it, none after the titles.
    list.PrintCenterLine = true;
    ASSERT_TRUE(list.Print(true));
    const QString text = GbkDecode(ReadAll(tmp.filePath(QStringLiteral("list.txt"))));
    EXPECT_TRUE(text.contains(QStringLiteral("│      代码│名称  │\r\n├─────┼───┤\r\n│         A│")));
    // One line stands below the titles and one between the two rows. The count also shows that the
    // second print replaced the file: with the first report still in it there would be three.
    EXPECT_EQ(text.count(QStringLiteral("├")), 2);
}

TEST_F(KwPrinterTest, PortWaitsAgainOnYesAndStopsOnNo)
{
    // A named pipe plays the printer: once its buffer is full and nobody reads, writing stalls as
    // it does on a printer that has stopped.
    const QString fifo = tmp.filePath(QStringLiteral("lp0"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    skin.dir().writeFile(QStringLiteral("config/printer.ini"), ("[Ports]\nLPT1=" + fifo.toUtf8() + "\n"));
    // The reading end is opened first and without blocking, so the open does not wait for a writer
    // and the port already has a reader when the printer opens it.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ::fcntl(reader, F_SETPIPE_SZ, 4096);
    // With its line end each line is 1002 bytes, so 20 lines are 20040 bytes, far more than the
    // 4096 asked for as the pipe's size. The timeout is therefore certain to come up.
    const QString line = QString(1000, QLatin1Char('x'));
    const auto drain = [&] {
        QByteArray got;
        char buf[65536];
        ssize_t n;
        // read() gives 0 when no writer is left and -1 when the pipe is empty for now; either ends
        // the loop, so it never waits.
        while ((n = ::read(reader, buf, sizeof buf)) > 0)
            got.append(buf, n);
        return got;
    };

    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer ? "yes" : "no");
        TKwPrinter p;
        p.SetMode(1);
        EXPECT_EQ(p.PortName, QStringLiteral("LPT1"));
        EXPECT_EQ(p.PortDevice(p.PortName), fifo);
        p.WriteTimeOut = 100;
        QByteArray received;
        int questions = 0;
        // This answers in place of a question box. True lets the printer wait and write again,
        // false makes the write fail with the timeout error.
        p.AskRetry = [&](const QString& q) {
            ++questions;
            EXPECT_EQ(q, QStringLiteral("打印机长久未响应, 已超时\r\n重试吗?"));
            if (answer)
                received += drain();  // the printer takes paper again
            return answer;
        };
        p.BeginDoc();
        // While the first document is open, a second printer on the same port must be refused at
        // once and not mix its text into the first.
        TKwPrinter second;
        second.SetMode(1);
        EXPECT_EQ(testing_support::ErrorOf([&] { second.BeginDoc(); }), QStringLiteral("打开端口错误！"))
            << "the port is held";
        const QString error = testing_support::ErrorOf([&] {
            for (int i = 0; i < 20; ++i)
                p.WriteLn(line);
        });
        EXPECT_GE(questions, 1);
        if (answer) {
            EXPECT_EQ(error, QStringLiteral("<no error>"));
            p.EndDoc();
            received += drain();
            // Exactly 20040 bytes: after a timeout the printer goes on where it stopped, so no
            // byte is missing and none is sent twice.
            EXPECT_EQ(received.size(), 20 * 1002) << "nothing of the rest is lost";
        } else {
            EXPECT_EQ(error, QStringLiteral("打印机超时错, 请检查打印机是否连接正确。"));
            p.Abort();
            // What the given-up document left in the pipe is removed, or it would be counted in
            // the next round.
            drain();
        }
    }
    ::close(reader);
}

// Only KwAbort is caught, so any other exception still fails the test. The text for no abort
// differs from an empty one, which tells a return without an abort from an abort that carries no
// message.
QString AbortTextOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const KwAbort& e) {
        return e.message();
    }
    return QStringLiteral("<no abort>");
}

// The silent aborts end the document without a box, but the caller still learns why.
TEST_F(KwPrinterTest, SilentAbortsCarryTheirText)
{
    // The printer setup cancelled.
    {
        TKwPrinter p;
        // Output to a PDF file keeps the test independent of an installed printer.
        p.Printer()->setOutputFormat(QPrinter::PdfFormat);
        p.Printer()->setOutputFileName(tmp.filePath(QStringLiteral("setup.pdf")));
        p.ShowSetup = true;
        // The answer has to be arranged beforehand, because BeginDoc() does not return while the
        // setup dialog is open.
        testing_support::WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
        EXPECT_EQ(AbortTextOf([&] { p.BeginDoc(); }), QStringLiteral("打印已被取消。"));
        EXPECT_EQ(p.State(), 0);
        EXPECT_FALSE(p.ShowSetup) << "the next document starts without the setup";
    }
    // A text file whose output cannot be written out any more is given up when aborted.
    {
        const QString base = tmp.filePath(QStringLiteral("full"));
        // /dev/full can be opened, but writing to it fails as on a full disk. So BeginDoc()
        // succeeds and the error comes only when the line is written.
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), base + QStringLiteral(".txt")));
        TKwPrinter p;
        p.SetMode(2);
        p.AskFileName = false;
        p.PortName = base;
        p.BeginDoc();
        EXPECT_TRUE(
            testing_support::ErrorOf([&] { p.WriteLn(QStringLiteral("持仓")); }).startsWith(QStringLiteral("写文件出错：")));
        // The same call on a file that was written whole, further down, returns normally; only
        // lost output turns it into an abort with a text.
        EXPECT_EQ(AbortTextOf([&] { p.Abort(); }), QStringLiteral("用户取消输出！"));
        EXPECT_EQ(p.State(), 0);
    }
    // A file written whole aborts without a text.
    {
        TKwPrinter p;
        p.SetMode(2);
        p.AskFileName = false;
        p.PortName = tmp.filePath(QStringLiteral("whole"));
        p.BeginDoc();
        p.WriteLn(QStringLiteral("持仓"));
        EXPECT_EQ(AbortTextOf([&] { p.Abort(); }), QStringLiteral("<no abort>"));
    }
}

TEST_F(KwPrinterTest, SixtyOneLinesMakeTwoPrintedPages)
{
    TKwPrinter p;
    const QString pdf = tmp.filePath(QStringLiteral("out.pdf"));
    p.Printer()->setOutputFormat(QPrinter::PdfFormat);
    p.Printer()->setOutputFileName(pdf);
    p.Title = QStringLiteral("持仓");
    p.BeginDoc();
    // The heading is the first of the 61 lines; the loop from 1 to 60 adds the others.
    p.WriteLn(p.WideCodes + QStringLiteral("持仓报表"));
    for (int i = 1; i < 61; ++i)
        p.WriteLn(QStringLiteral("%1 浦发银行 600000").arg(i));
    p.EndDoc();
    const QByteArray bytes = ReadAll(pdf);
    // The pattern counts the page objects in the PDF. The last class keeps out /Type /Pages, the
    // node that only holds the page list.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    EXPECT_EQ(QString::fromLatin1(bytes).count(page), 2);
}

}  // namespace
