// "传真发送" and the print view: the numbers remembered per operator, the refusals in their
// order, the bridge bound by name, a fax sent into the bridge's journal; printing, zoom and
// preview, saving and saving under another name.

#include "framework/ui/forms/faxsend.h"
#include "framework/ui/forms/printview.h"

#include "framework/data/common/inifile.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "framework/ui/forms/worddocument.h"
#include "orders/posttrade/tests/docxfixture.h"
#include "testing/hostexports.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QPageLayout>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextTable>

#include <gtest/gtest.h>

using namespace orders;

namespace {

// Three blocks: a paragraph, a table of one row and two cells, and a closing paragraph. The save
// test counts on this order when it reads block 1 as the table and the last block as "经办人".
const char* const kBody = "<w:p><w:r><w:t>成交编号：IBJ001</w:t></w:r></w:p>"
                          "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>代码</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r>"
                          "<w:t>240001.IB</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p><w:r><w:t>经办人</w:t></w:r></w:p>";

// Each test starts with a new program folder holding one ticket. The paths of the dialogs and of
// the print view lead into that folder, so config files written through Write() are the ones they
// read, and what they store can be checked there.
class PrintViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(home.file(QStringLiteral("tickets")));
        ASSERT_TRUE(docx_fixture::WriteTemplate(Document(), QString::fromUtf8(kBody)));
    }
    QString Document() const { return home.file(QStringLiteral("tickets/银行间交易传真IBJ001.docx")); }
    void Write(const QString& Relative, const QByteArray& Text) const { home.writeFile(Relative, Text); }

    // The skin has to be declared before home, because members are initialised in the order of
    // their declaration and home is a reference to the folder the skin owns.
    ProbeSkin skin;
    const testing_support::ScopedProgramDir& home = skin.dir();
};

// The dialog as the print view opens it, answered by Answer, then OK.
void RunFaxDialog(const QString& OperatorNo, const std::function<void(TfrmFaxSend&)>& Answer, QStringList* Seen = nullptr)
{
    // Answer runs after show(), so it sees the boxes as the dialog filled them from its files, and
    // before OK, so what it types is what gets stored. The fax file is set in advance because OK
    // refuses an empty one.
    TfrmFaxSend dialog;
    dialog.SetOperatorNo(OperatorNo);
    dialog.SetFaxFile(QStringLiteral("/tmp/a.pdf"));
    dialog.show();
    Answer(dialog);
    // Armed before the click: a message box opened while OK is handled keeps click() from
    // returning, so its answer has to be waiting already.
    if (Seen)
        testing_support::AnswerBoxes(Seen, 1);
    dialog.btnOk->click();
}

// First use makes config/faxno.ini with the one number and the server in faxclient.ini; the
// next time the number is offered after an empty item, and typed again it stays once; another
// operator has his own list.
TEST_F(PrintViewTest, TheFaxDialogRemembersEachOperatorsNumbers)
{
    EXPECT_FALSE(QFile::exists(TfrmFaxSend::FaxNoIni()));
    struct Step {
        const char* op;
        const char* number;
        QStringList offered;  // the box's items when shown
        const char* stored;
    };
    // The steps build on each other through the file, so their order counts. " 021-5 " is stored
    // without its blanks; typed again it is not added a second time, and the third step is still
    // offered just one number. "010-6" is then joined with a comma. Operator 3 starts with only
    // the empty item although operator 2 has stored numbers by then.
    const Step steps[] = {
        {"2", " 021-5 ", {QString()}, "021-5"},
        {"2", "021-5", {QString(), QStringLiteral("021-5")}, "021-5"},
        {"2", "010-6", {QString(), QStringLiteral("021-5")}, "021-5,010-6"},
        {"3", "020-7", {QString()}, "020-7"},
    };
    for (const Step& s : steps) {
        QStringList items;
        RunFaxDialog(QLatin1String(s.op), [&](TfrmFaxSend& d) {
            // The items are read before anything is typed, so they show what the dialog offered
            // and not what this step adds.
            for (int i = 0; i < d.cbbFaxNo->count(); ++i)
                items << d.cbbFaxNo->itemText(i);
            d.cbbFaxNo->setEditText(QLatin1String(s.number));
            d.bcdtFaxServerIP->SetValueText(QStringLiteral(" 10.0.0.9 "));
            d.bcdtFaxServerPort->SetValueText(QStringLiteral("9031"));
        });
        EXPECT_EQ(items, s.offered) << s.op << " " << s.number;
        // Opened anew after each dialog, so the value is the one in the file and not one held in
        // memory.
        const IniFile faxNo(TfrmFaxSend::FaxNoIni());
        EXPECT_EQ(faxNo.readString(QLatin1String(s.op), QStringLiteral("FaxNo")), QLatin1String(s.stored)) << s.number;
    }
    // Read again after operator 3 has stored his number: the list of operator 2 is unchanged.
    EXPECT_EQ(IniFile(TfrmFaxSend::FaxNoIni()).readString(QStringLiteral("2"), QStringLiteral("FaxNo")),
              QStringLiteral("021-5,010-6"));
    const IniFile client(TfrmFaxSend::FaxClientIni());
    // The address was typed with blanks around it and is stored without them.
    EXPECT_EQ(client.readString(QStringLiteral("config"), QStringLiteral("hostip")), QStringLiteral("10.0.0.9"));
    EXPECT_EQ(client.readString(QStringLiteral("config"), QStringLiteral("hostport")), QStringLiteral("9031"));

    // The server shown from the file, its defaults for keys it lacks; none without the file.
    Write(QStringLiteral("config/faxclient.ini"), "[FaxClient]\nBackend=spool\n[config]\nhostport=9040\n");
    TfrmFaxSend shown;
    shown.show();
    EXPECT_EQ(shown.bcdtFaxServerIP->GetValueText(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(shown.bcdtFaxServerPort->GetValueText(), QStringLiteral("9040"));
    QFile::remove(TfrmFaxSend::FaxClientIni());
    TfrmFaxSend bare;
    bare.show();
    EXPECT_TRUE(bare.bcdtFaxServerIP->GetValueText().isEmpty());
}

// The operator, the number and the file are asked for in that order, the dialog staying open
// with the focus on the box; nothing is remembered.
TEST_F(PrintViewTest, TheFaxDialogRefusesEmptyFieldsInOrder)
{
    struct Case {
        const char *op, *number, *file, *message, *focus;
    };
    // Blanks count as empty. The second case leaves all three fields empty and expects only the
    // message about the operator, which shows that the checks stop at the first field that fails;
    // the others fill the earlier fields to reach the number and then the file.
    const Case cases[] = {
        {" ", "021-5", "a.pdf", "操作员号不能为空!", "bcdtOperatorNo"},
        {"", "", "", "操作员号不能为空!", "bcdtOperatorNo"},
        {"2", " ", "a.pdf", "传真机号不能为空!", "cbbFaxNo"},
        {"2", "021-5", "  ", "传真文件不能为空!", "bcdtFaxFile"},
    };
    for (const Case& c : cases) {
        TfrmFaxSend dialog;
        dialog.SetOperatorNo(QLatin1String(c.op));
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        dialog.cbbFaxNo->setEditText(QLatin1String(c.number));
        dialog.SetFaxFile(QLatin1String(c.file));
        QStringList seen;
        // One answer is armed for each click, and the exact comparison of the list below fails if
        // another message is shown or none.
        testing_support::AnswerBoxes(&seen, 1);
        dialog.btnOk->click();
        EXPECT_EQ(seen, QStringList{QString::fromUtf8(c.message)}) << c.message;
        // A refusal must not close the dialog, so the operator can correct the field the focus was
        // put on.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString(), QLatin1String(c.focus))
            << c.message;
    }
    // None of the refused attempts got as far as storing a number, not even those with a valid one
    // typed.
    EXPECT_FALSE(QFile::exists(TfrmFaxSend::FaxNoIni()));
}

// The bridge bound by name from the program folder: a missing file, a library that is no
// bridge, and the real bridge's exports.
TEST_F(PrintViewTest, TheBridgeIsBoundByNameWithItsReasons)
{
    const QString path = home.file(QStringLiteral("libfaxlink.so"));
    // Turns the outcome into a text that can be compared: the exception's message, or "<bound>"
    // when the export was found. A binding that unexpectedly works then fails the comparison with
    // a readable value.
    const auto error = [](const char* Name) {
        try {
            GetFaxLinkExport(Name);
        } catch (const EFaxException& e) {
            return e.message();
        }
        return QStringLiteral("<bound>");
    };
    EXPECT_EQ(error("SendFax"), path + QStringLiteral("文件不存在！"));
    // Another library of ours under the bridge's name.
    const QString bin = QCoreApplication::applicationDirPath();
    // The linked file is a proper library, so loading succeeds and the lookup of SendFax is what
    // fails. That gives a different message from the one for a missing file.
    ASSERT_TRUE(QFile::link(bin + QStringLiteral("/libcashwire.so"), path));
    const QString missing = error("SendFax");
    EXPECT_TRUE(missing.startsWith(QStringLiteral("从") + path + QStringLiteral("中加载SendFax失败！")))
        << missing.toStdString();
    EXPECT_TRUE(missing.contains(QStringLiteral(":"))) << "number and text";
    // A file that is no library.
    testing_support::ScopedProgramDir other;
    // The second program folder is now the one in use, as the expected path shows, so the library
    // linked into the first is not looked at. This file exists but cannot be loaded, which gives
    // the third message, the one without the name of the export.
    other.writeFile(QStringLiteral("libfaxlink.so"), "not a library");
    const QString broken = error("SendFax");
    EXPECT_TRUE(
        broken.startsWith(QStringLiteral("加载") + other.file(QStringLiteral("libfaxlink.so")) + QStringLiteral("失败!")))
        << broken.toStdString();
}

// "发送传真": the dialog with the host's operator and the document, the document's PDF handed
// to the bridge, whose spool takes it and whose journal holds it; the number is offered next
// time.
TEST_F(PrintViewTest, AFaxGoesThroughTheSpoolIntoTheJournal)
{
    // The host's state is shared by the tests of the program, so it is reset before this test sets
    // its own operator. The dialog and the journal's folder both take the "2" from here.
    testing_support::host::ResetHost();
    testing_support::host::State().operatorNo = QStringLiteral("2");
    const QString bin = QCoreApplication::applicationDirPath();
    // The bridge is looked for in the program folder, which is empty for each test, so the built
    // libraries are linked into it; the ASSERT names the one that could not be linked.
    for (const char* lib : {"libfaxlink.so", "libfaxclient.so"})
        ASSERT_TRUE(QFile::link(bin + QLatin1Char('/') + QLatin1String(lib), home.file(QLatin1String(lib)))) << lib;
    Write(QStringLiteral("config/faxclient.ini"), "[FaxClient]\nBackend=spool\n[Spool]\nFolder=FaxSpool\nSimulate=0\n");
    TfrmPrintView view(nullptr, QStringLiteral("打印预览"), Document());
    view.show();
    // Two rounds with the same view: the first has no number to offer, the second must offer the
    // one sent to before.
    for (int round = 0; round < 2; ++round) {
        QStringList offered, seen;
        QString op, file;
        // Armed before the button is clicked, because the dialog is modal and the click returns
        // only when it is closed. The values are copied out here and compared afterwards, when the
        // dialog is no longer running.
        testing_support::WhenModalNamed(QStringLiteral("frmFaxSend"), [&](QWidget* w) {
            auto* d = static_cast<TfrmFaxSend*>(w);
            for (int i = 0; i < d->cbbFaxNo->count(); ++i)
                offered << d->cbbFaxNo->itemText(i);
            op = d->POperatorNo();
            file = d->PFaxFile();
            d->cbbFaxNo->setEditText(QStringLiteral("021-5"));
            // The message about the sent fax appears while OK is handled, so its answer is armed
            // inside the dialog's callback and before the click.
            testing_support::AnswerBoxes(&seen, 1);
            QTest::mouseClick(d->btnOk, Qt::LeftButton);
        });
        view.btnSendFax->click();
        EXPECT_EQ(op, QStringLiteral("2"));
        // The dialog is given the document itself; the PDF is made from it and checked below
        // through its own name.
        EXPECT_EQ(file, Document());
        EXPECT_EQ(seen, QStringList{QStringLiteral("传真发送成功")}) << round;
        EXPECT_EQ(offered, round == 0 ? QStringList{QString()} : (QStringList{QString(), QStringLiteral("021-5")}));
    }
    QFile pdf(view.PdfFileName());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file starts with "%PDF", so a document copied under the new name without conversion
    // would be caught.
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    // One job for each of the two rounds: sending the same document again adds a job and does not
    // replace the first.
    EXPECT_EQ(QDir(home.file(QStringLiteral("FaxSpool/jobs"))).entryList(QDir::Files).size(), 2);
    // The journal lies in a folder named after the operator, here "2", so each operator's faxes
    // are kept apart.
    QFile journal(home.file(QStringLiteral("UserData/2/Fax/faxlink.xml")));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QByteArray rows = journal.readAll();
    EXPECT_TRUE(rows.contains("021-5")) << rows.left(400).toStdString();
    EXPECT_TRUE(rows.contains("IBJ001.pdf"));
}

// At show: zoom 100, editing, "预览" on the button; 25% and then the preview applies 25 again;
// without a printer "打印" answers "请选择打印机." and nothing is printed.
TEST_F(PrintViewTest, ZoomPreviewAndNoPrinter)
{
    TfrmPrintView view(nullptr, QStringLiteral("打印预览"), Document());
    view.show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("打印预览"));
    EXPECT_EQ(view.ZoomPercentage(), 100);
    EXPECT_EQ(view.cbbSize->currentText(), QStringLiteral("100%"));
    EXPECT_EQ(view.btnViewEdit->text(), QStringLiteral("预览"));
    EXPECT_TRUE(view.memoView->toPlainText().contains(QStringLiteral("成交编号：IBJ001")));
    EXPECT_FALSE(view.memoView->isReadOnly());
    // QComboBox sends its activated signal only for a choice made by the user. The test sets the
    // text from code and therefore calls the handler itself.
    view.cbbSize->setCurrentText(QStringLiteral("25%"));
    view.cbbSizeChange();
    EXPECT_EQ(view.ZoomPercentage(), 25);
    view.btnViewEdit->click();
    EXPECT_TRUE(view.Preview);
    EXPECT_EQ(view.btnViewEdit->text(), QStringLiteral("编辑"));
    EXPECT_EQ(view.oleCtMain->currentWidget(), view.pvPages);
    // The preview has a zoom of its own, a factor and not a percentage: 25 becomes 0.25. The value
    // chosen while editing has to be carried over when the preview opens.
    EXPECT_DOUBLE_EQ(view.pvPages->zoomFactor(), 0.25);
    EXPECT_EQ(view.pvPages->pageCount(), 1);
    // The same button leads back, and its text names the mode it will switch to, not the current
    // one.
    view.btnViewEdit->click();
    EXPECT_FALSE(view.Preview);
    EXPECT_EQ(view.btnViewEdit->text(), QStringLiteral("预览"));

    // Depends on the station: where a printer is installed the box is not empty, and this part is
    // skipped because a click would really print.
    if (view.cbbPrinters->count() == 0) {
        QStringList seen;
        testing_support::AnswerBoxes(&seen, 1);
        view.btnPrint->click();
        EXPECT_EQ(seen, QStringList{QStringLiteral("请选择打印机.")});
        EXPECT_FALSE(view.Printed);
    }
    // A document that does not exist gives false. No answer for a dialog is armed here, so the
    // call has to return without opening one that waits.
    EXPECT_FALSE(ShowPrintView(home.file(QStringLiteral("无.docx")), QStringLiteral("打印预览"), true, true));
}

// The station's PDF printer is chosen and printed to: the view returns true; closing
// without printing returns false; "发送传真" shows only with the fax.
TEST_F(PrintViewTest, PrintingToThePdfPrinterReturnsTrue)
{
    const QString pdf = home.file(QStringLiteral("out/ticket.pdf"));
    QDir().mkpath(home.file(QStringLiteral("out")));
    // Printing goes to a file named in this ini, so the test needs no device. It is written before
    // the views are opened, which take their list of printers from the station's settings.
    Write(QStringLiteral("config/printer.ini"), "[Pdf]\nFile=" + pdf.toUtf8() + "\n");
    struct Case {
        bool print, fax;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        // Removed at the start of each round, so the file's existence below tells whether this
        // round printed.
        QFile::remove(pdf);
        // Starts as the opposite of what is expected. If the view never opened and the callback
        // did not run, the check after the call would fail instead of passing by chance.
        bool faxShown = !c.fax;
        testing_support::WhenModalNamed(QStringLiteral("frmPrintView"), [&](QWidget* w) {
            auto* v = static_cast<TfrmPrintView*>(w);
            faxShown = v->btnSendFax->isVisible();
            EXPECT_TRUE(v->isMaximized());
            EXPECT_EQ(v->pnlLeft->width(), 10);
            // The PDF printer reads by its file's name; the tools sit under the caption bar.
            const int at = v->cbbPrinters->findData(pdf);
            // The entry is found by its data, the full path, while its text is just the file's
            // name.
            ASSERT_GE(at, 0);
            EXPECT_EQ(v->cbbPrinters->itemText(at), QStringLiteral("ticket.pdf"));
            // mapTo gives the panel's place in the coordinates of the view, the same ones
            // CaptionRect() uses, so the two can be compared.
            EXPECT_GE(v->pnlTool->mapTo(v, QPoint(0, 0)).y(), v->CaptionRect().bottom());
            if (c.print) {
                v->cbbPrinters->setCurrentIndex(at);
                v->cbbPrintersChange();
                v->btnPrint->click();
                v->btnPrint->click();
            }
            // The view is closed by reject() in both rounds, yet ShowPrintView returns true after
            // printing. Its result follows from whether something was printed, not from how the
            // view was closed.
            v->reject();
        });
        EXPECT_EQ(ShowPrintView(Document(), QStringLiteral("打印预览"), true, c.fax), c.print);
        EXPECT_EQ(faxShown, c.fax);
        EXPECT_EQ(QFile::exists(pdf), c.print);
    }
    Write(QStringLiteral("config/printer.ini"), "[Pdf]\nFile=" + pdf.toUtf8() + "\n");
}

// "另存为": the file's extension as default and filter; an existing target is replaced only
// after "复盖" is confirmed. "保存" (Ctrl+S) writes the edited text over the document.
TEST_F(PrintViewTest, SaveAsAndSave)
{
    TfrmPrintView view(nullptr, QStringLiteral("打印预览"), Document());
    view.show();
    EXPECT_EQ(view.SaveAsExtension(), QStringLiteral("docx"));
    EXPECT_EQ(view.SaveAsFilter(), QStringLiteral("docx|*.docx"));
    // The name is changed only to show that the filter follows its extension; no such file has to
    // exist. It is set back below, because saving works on the document named here.
    view.FileName = QStringLiteral("/x/票据.doc");
    EXPECT_EQ(view.SaveAsFilter(), QStringLiteral("doc|*.doc"));
    view.FileName = Document();

    const QString target = home.file(QStringLiteral("copy.docx"));
    QFile::copy(Document(), target);
    // The target is cut to 10 bytes, so its size tells the outcome: still 10 when the question is
    // refused, more when the document was copied over it. The refusal has to come first, since
    // after a confirmed save the size would be large in both rounds.
    QFile::resize(target, 10);
    for (const bool confirm : {false, true}) {
        QString suffix;
        QStringList filters, seen;
        testing_support::WhenModalNamed(QStringLiteral("dlgSaveAs"), [&](QWidget* w) {
            auto* d = static_cast<QFileDialog*>(w);
            suffix = d->defaultSuffix();
            filters = d->nameFilters();
            testing_support::ChooseFile(d, target);
            // The question opens from within accept(), so its answer is armed after the file is
            // chosen and before the dialog is accepted.
            testing_support::WhenModal([&](QWidget* box) {
                seen << QStringLiteral("question");
                // Return presses the button that confirms the replacement, and Escape leaves the
                // question with a refusal.
                QTest::keyClick(box, confirm ? Qt::Key_Return : Qt::Key_Escape);
            });
            // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call
            // is virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(d)->accept();
        });
        view.btnSaveAs->click();
        EXPECT_EQ(suffix, QStringLiteral("docx"));
        // "docx|*.docx" from SaveAsFilter() arrives in the dialog in Qt's form, "docx (*.docx)".
        EXPECT_EQ(filters, QStringList{QStringLiteral("docx (*.docx)")});
        EXPECT_EQ(seen.size(), 1);
        EXPECT_EQ(QFileInfo(target).size() > 10, confirm);
    }
    TWordDocument copy;
    copy.Open(target);
    EXPECT_EQ(copy.Blocks().constFirst().Text, QStringLiteral("成交编号：IBJ001"));

    // The end of the text is the last paragraph, "经办人", so the insertion must show up in the last
    // block and leave the title and the table as they were.
    QTextCursor c(view.memoView->document());
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("  已核对"));
    // Key events of a shortcut are matched against the active window and its focus, so both are
    // set before Ctrl+S is sent to the view.
    QApplication::setActiveWindow(&view);
    view.memoView->setFocus();
    QTest::keyClick(&view, Qt::Key_S, Qt::ControlModifier);
    TWordDocument saved;
    saved.Open(Document());
    const QList<TWordBlock> blocks = saved.Blocks();
    ASSERT_FALSE(blocks.isEmpty());
    EXPECT_EQ(blocks.constLast().Text, QStringLiteral("经办人  已核对"));
    // Checked with ASSERT because the next lines index block 1. They show that saving the text
    // brings the table back as a table with both cells, not as lines of text.
    ASSERT_GE(blocks.size(), 2);
    EXPECT_TRUE(blocks[1].IsTable);
    EXPECT_EQ(blocks[1].Rows, (QList<QStringList>{{QStringLiteral("代码"), QStringLiteral("240001.IB")}}));
}

// A ticket as a word processor writes it: a styled title centred, a picture (the seal) in a
// right-aligned paragraph, a table of two set columns, on a landscape A5 page with its margins.
class PrintViewLookTest : public PrintViewTest {
protected:
    void SetUp() override
    {
        // The base class makes the tickets folder, so it has to run before the ticket is written
        // there.
        PrintViewTest::SetUp();
        // The picture has 40 by 20 pixels on purpose: the document asks for 762000 by 381000 EMU,
        // which is 60 by 30 points or 80 by 40 pixels at 96 dpi. A view that used the picture's
        // own size would differ by a factor of two.
        QImage seal(40, 20, QImage::Format_RGB32);
        seal.fill(Qt::red);
        QBuffer png(&sealBytes);
        png.open(QIODevice::WriteOnly);
        seal.save(&png, "PNG");
        // Page sizes, margins and column widths are in twips, 20 to a point; w:sz is in half
        // points. So 11906 by 8391 is 595.3 by 419.55 points, w:sz 20 is 10 points, and the
        // margins are 36, 54, 72 and 18 points. The four margins all differ, so two of them
        // swapped would be noticed.
        const QString body = QStringLiteral(
            "<w:p><w:pPr><w:pStyle w:val=\"Title\"/></w:pPr><w:r><w:t>银行间债券交易单</w:t></w:r></w:p>"
            "<w:p><w:pPr><w:jc w:val=\"right\"/></w:pPr><w:r><w:t>经办人</w:t></w:r><w:r><w:drawing>"
            "<wp:inline><wp:extent cx=\"762000\" cy=\"381000\"/><a:graphic><a:graphicData><pic:pic>"
            "<pic:blipFill><a:blip r:embed=\"rIdSeal\"/></pic:blipFill></pic:pic></a:graphicData>"
            "</a:graphic></wp:inline></w:drawing></w:r></w:p>"
            "<w:tbl><w:tblPr><w:tblBorders><w:top w:val=\"single\"/></w:tblBorders></w:tblPr><w:tblGrid>"
            "<w:gridCol w:w=\"1440\"/><w:gridCol w:w=\"2880\"/></w:tblGrid><w:tr><w:tc><w:p><w:r>"
            "<w:t>代码</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:rPr><w:i/><w:sz w:val=\"20\"/></w:rPr>"
            "<w:t>240001.IB</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p><w:r><w:t>备注</w:t></w:r></w:p>"
            "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"8391\" w:orient=\"landscape\"/>"
            "<w:pgMar w:top=\"720\" w:right=\"1080\" w:bottom=\"1440\" w:left=\"360\"/></w:sectPr>");
        const QByteArray document =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
            "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
            "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
            "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><w:body>" +
            body.toUtf8() + "</w:body></w:document>";
        // Title has no font settings of its own and takes bold and 36 half points, 18 points, from
        // Heading, to which it adds the centring. Text without a style falls back on the defaults,
        // 24 half points or 12 points. A reader that ignored w:basedOn would show the title in 12.
        const QByteArray styles =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:docDefaults>"
            "<w:rPrDefault><w:rPr><w:sz w:val=\"24\"/></w:rPr></w:rPrDefault></w:docDefaults>"
            "<w:style w:type=\"paragraph\" w:styleId=\"Heading\"><w:rPr><w:b/><w:sz w:val=\"36\"/></w:rPr></w:style>"
            "<w:style w:type=\"paragraph\" w:styleId=\"Title\"><w:basedOn w:val=\"Heading\"/><w:pPr>"
            "<w:jc w:val=\"center\"/></w:pPr></w:style></w:styles>";
        // The picture is reached by way of the relationships: the drawing names rIdSeal, which
        // points to media/seal.png relative to word/. The package is written by hand because the
        // ticket needs its own styles, picture and section.
        ASSERT_TRUE(docx_fixture::WriteZip(
            Ticket(),
            {{QStringLiteral("[Content_Types].xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Default Extension=\"png\" "
              "ContentType=\"image/png\"/><Override PartName=\"/word/document.xml\" ContentType=\"application/"
              "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"},
             {QStringLiteral("_rels/.rels"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
              "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
              "Target=\"word/document.xml\"/></Relationships>"},
             {QStringLiteral("word/document.xml"), document},
             {QStringLiteral("word/styles.xml"), styles},
             {QStringLiteral("word/_rels/document.xml.rels"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
              "Id=\"rIdSeal\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
              "Target=\"media/seal.png\"/></Relationships>"},
             {QStringLiteral("word/media/seal.png"), sealBytes}}));
    }
    QString Ticket() const { return home.file(QStringLiteral("tickets/银行间债券交易单.docx")); }
    // The PNG as it was put into the package, kept for the comparison after saving.
    QByteArray sealBytes;
};

// The view shows what the document shows: the title's style (centred, bold, 18 pt, on the
// document's 12 pt defaults), the seal as the document's own picture at its size, the table's
// columns and borders, a run's italics; the zoom scales all of it and gives it back whole.
TEST_F(PrintViewLookTest, TheViewShowsTheDocumentsStylesPicturesAndTables)
{
    TfrmPrintView view(nullptr, QStringLiteral("打印预览"), Ticket());
    view.show();
    QTextDocument* doc = view.memoView->document();
    const QTextBlock title = doc->begin();
    ASSERT_EQ(title.text(), QStringLiteral("银行间债券交易单"));
    // The mask leaves out the vertical flags, which the same value may carry.
    EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat titleLook = title.begin().fragment().charFormat();
    EXPECT_EQ(titleLook.fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(titleLook.fontPointSize(), 18);

    const QTextBlock signer = title.next();
    EXPECT_EQ(signer.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_DOUBLE_EQ(signer.begin().fragment().charFormat().fontPointSize(), 12) << "the document's default";
    // Looks the picture up anew on each call. The block refers to the live document, so after a
    // zoom the same lambda returns the changed size; an image format that is not valid means that
    // no picture was found.
    const auto picture = [&] {
        for (auto it = signer.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                return it.fragment().charFormat().toImageFormat();
        return QTextImageFormat();
    };
    ASSERT_TRUE(picture().isValid()) << "the seal in its paragraph";
    EXPECT_DOUBLE_EQ(picture().width(), 80) << "its extent, not its pixels";
    EXPECT_DOUBLE_EQ(picture().height(), 40);
    // The image format holds just a name; the picture itself is a resource of the document under
    // that name. The colour shows that it is the ticket's seal and not a placeholder.
    const QImage shown = doc->resource(QTextDocument::ImageResource, QUrl(picture().name())).value<QImage>();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::red));

    QTextTable* table = nullptr;
    // Takes the first child frame that is a table and keeps it, passing over frames of other
    // kinds.
    for (QTextFrame* f : doc->rootFrame()->childFrames())
        table = table ? table : qobject_cast<QTextTable*>(f);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->columns(), 2);
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    // 1440 twips are 72 points, which is 96 pixels at 96 dpi; the second column, with 2880, is
    // twice as wide.
    EXPECT_DOUBLE_EQ(widths[0].rawValue(), 96) << "1440 twips: an inch";
    EXPECT_DOUBLE_EQ(widths[1].rawValue(), 192);
    EXPECT_GT(table->format().border(), 0);
    const QTextCharFormat code = table->cellAt(0, 1).firstCursorPosition().block().begin().fragment().charFormat();
    EXPECT_TRUE(code.fontItalic());
    EXPECT_DOUBLE_EQ(code.fontPointSize(), 10);
    // The lines break at the page's text width: 595 - 18 - 54 points.
    EXPECT_EQ(view.memoView->lineWrapColumnOrWidth(), int((595.3 - 18 - 54) * 96 / 72));

    view.cbbSize->setCurrentText(QStringLiteral("50%"));
    view.cbbSizeChange();
    // Half of 18 points and half of 80 pixels: text and pictures are scaled by the same
    // percentage.
    EXPECT_DOUBLE_EQ(doc->begin().begin().fragment().charFormat().fontPointSize(), 9);
    EXPECT_DOUBLE_EQ(picture().width(), 40);
    EXPECT_FALSE(doc->isModified()) << "a zoom is no edit";
    view.cbbSize->setCurrentText(QStringLiteral("100%"));
    view.cbbSizeChange();
    // Compared with the full sizes again after going down to 50%, so a zoom must not lose the
    // original values or add up with the one before.
    EXPECT_DOUBLE_EQ(doc->begin().begin().fragment().charFormat().fontPointSize(), 18);
    EXPECT_DOUBLE_EQ(picture().width(), 80);
}

// The preview's pages and the printed file take the section's paper and margins and the
// document's picture, whatever the zoom; the page the station's printer had does not hold.
TEST_F(PrintViewLookTest, PreviewAndPrintTakeTheSectionsPageAndThePicture)
{
    TfrmPrintView view(nullptr, QStringLiteral("打印预览"), Ticket());
    view.show();
    view.cbbSize->setCurrentText(QStringLiteral("25%"));
    view.cbbSizeChange();
    QPageLayout previewed;
    // The layout is taken from the printer the preview paints on. The connection has to be made
    // before the button is clicked, because the preview asks for its pages when it opens.
    QObject::connect(view.pvPages, &QPrintPreviewWidget::paintRequested, &view,
                     [&](QPrinter* p) { previewed = p->pageLayout(); });
    view.btnViewEdit->click();
    // A default QPageLayout is not valid, so this also shows that the preview did ask to be
    // painted.
    ASSERT_TRUE(previewed.isValid());
    EXPECT_EQ(previewed.orientation(), QPageLayout::Landscape);
    const QSizeF paper = previewed.fullRect(QPageLayout::Point).size();
    EXPECT_NEAR(paper.width(), 595.3, 0.5);
    EXPECT_NEAR(paper.height(), 419.55, 0.5);
    const QMarginsF margins = previewed.margins(QPageLayout::Point);
    // The margins in points are the section's twips divided by 20: 720, 1080, 1440 and 360. The
    // zoom of 25% must not shrink them.
    EXPECT_NEAR(margins.top(), 36, 0.1);
    EXPECT_NEAR(margins.right(), 54, 0.1);
    EXPECT_NEAR(margins.bottom(), 72, 0.1);
    EXPECT_NEAR(margins.left(), 18, 0.1);
    EXPECT_EQ(view.pvPages->pageCount(), 1);

    // The station's PDF printer: printed on the section's paper, the seal in it.
    const QString pdf = home.file(QStringLiteral("out/ticket.pdf"));
    QDir().mkpath(home.file(QStringLiteral("out")));
    Write(QStringLiteral("config/printer.ini"), "[Pdf]\nFile=" + pdf.toUtf8() + "\n");
    // A second view is opened because the first one was made before printer.ini was written, so
    // the PDF printer is looked for in the new one's list.
    TfrmPrintView printing(nullptr, QStringLiteral("打印预览"), Ticket());
    printing.show();
    const int at = printing.cbbPrinters->findData(pdf);
    ASSERT_GE(at, 0);
    printing.cbbPrinters->setCurrentIndex(at);
    printing.cbbPrintersChange();
    // A zoom is set again before printing, now 50%, and the paper below must still have its full
    // size.
    printing.cbbSize->setCurrentText(QStringLiteral("50%"));
    printing.cbbSizeChange();
    printing.btnPrint->click();
    ASSERT_TRUE(printing.Printed);
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray bytes = out.readAll();
    EXPECT_TRUE(bytes.contains("/Subtype /Image")) << "the seal printed";
    // Reads the paper's size in points from the file itself. Latin-1 turns each byte into one
    // character, so the binary parts of the PDF do not disturb the search. The tolerance of one
    // point leaves room for rounding in the file.
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")).match(QString::fromLatin1(bytes));
    ASSERT_TRUE(box.hasMatch());
    EXPECT_NEAR(box.captured(1).toDouble(), 595.3, 1);
    EXPECT_NEAR(box.captured(2).toDouble(), 419.55, 1);
}

// Saving an edit writes the text back around the picture: the seal stays in its paragraph, no
// stand-in character of it joins the text.
TEST_F(PrintViewLookTest, AnEditSavedKeepsThePicture)
{
    TfrmPrintView view(nullptr, QStringLiteral("打印预览"), Ticket());
    view.show();
    // The second block is the signer's paragraph, which holds both the text and the picture. The
    // cursor starts at the block's beginning, so the new text goes in front of both.
    QTextCursor c(view.memoView->document()->begin().next());
    c.movePosition(QTextCursor::StartOfBlock);
    c.insertText(QStringLiteral("复核 "));
    view.btnSave->click();
    // Read from the file into a new object, so the checks concern what was saved and not the state
    // of the view.
    TWordDocument saved;
    saved.Open(Ticket());
    const QList<TWordBlock> blocks = saved.Blocks();
    ASSERT_GE(blocks.size(), 2);
    // In a QTextDocument a picture takes the place of one character, U+FFFC. The exact comparison
    // fails if that character is written into the paragraph's text.
    EXPECT_EQ(blocks[1].Text, QStringLiteral("复核 经办人"));
    EXPECT_TRUE(saved.MainXml().contains(QStringLiteral("r:embed=\"rIdSeal\""))) << saved.MainXml().toStdString();
    // The same bytes as before: the picture's part is kept as it was, not encoded again from the
    // image on the screen.
    EXPECT_EQ(saved.RelatedPart(QStringLiteral("rIdSeal")), sealBytes);
    EXPECT_EQ(blocks.size(), 4) << "title, signer, table, remark: nothing in between";
}

}  // namespace
