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

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace orders;

namespace {

const char* const kBody = "<w:p><w:r><w:t>成交编号：IBJ001</w:t></w:r></w:p>"
                          "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>代码</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r>"
                          "<w:t>240001.IB</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p><w:r><w:t>经办人</w:t></w:r></w:p>";

class PrintViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(home.file(QStringLiteral("tickets")));
        ASSERT_TRUE(docx_fixture::WriteTemplate(Document(), QString::fromUtf8(kBody)));
    }
    QString Document() const { return home.file(QStringLiteral("tickets/银行间交易传真IBJ001.docx")); }
    void Write(const QString& Relative, const QByteArray& Text) const { home.writeFile(Relative, Text); }

    ProbeSkin skin;
    const testing_support::ScopedProgramDir& home = skin.dir();
};

// The dialog as the print view opens it, answered by Answer, then OK.
void RunFaxDialog(const QString& OperatorNo, const std::function<void(TfrmFaxSend&)>& Answer, QStringList* Seen = nullptr)
{
    TfrmFaxSend dialog;
    dialog.SetOperatorNo(OperatorNo);
    dialog.SetFaxFile(QStringLiteral("/tmp/a.pdf"));
    dialog.show();
    Answer(dialog);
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
    const Step steps[] = {
        {"2", " 021-5 ", {QString()}, "021-5"},
        {"2", "021-5", {QString(), QStringLiteral("021-5")}, "021-5"},
        {"2", "010-6", {QString(), QStringLiteral("021-5")}, "021-5,010-6"},
        {"3", "020-7", {QString()}, "020-7"},
    };
    for (const Step& s : steps) {
        QStringList items;
        RunFaxDialog(QLatin1String(s.op), [&](TfrmFaxSend& d) {
            for (int i = 0; i < d.cbbFaxNo->count(); ++i)
                items << d.cbbFaxNo->itemText(i);
            d.cbbFaxNo->setEditText(QLatin1String(s.number));
            d.bcdtFaxServerIP->SetValueText(QStringLiteral(" 10.0.0.9 "));
            d.bcdtFaxServerPort->SetValueText(QStringLiteral("9031"));
        });
        EXPECT_EQ(items, s.offered) << s.op << " " << s.number;
        const IniFile faxNo(TfrmFaxSend::FaxNoIni());
        EXPECT_EQ(faxNo.readString(QLatin1String(s.op), QStringLiteral("FaxNo")), QLatin1String(s.stored)) << s.number;
    }
    EXPECT_EQ(IniFile(TfrmFaxSend::FaxNoIni()).readString(QStringLiteral("2"), QStringLiteral("FaxNo")),
              QStringLiteral("021-5,010-6"));
    const IniFile client(TfrmFaxSend::FaxClientIni());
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
        testing_support::AnswerBoxes(&seen, 1);
        dialog.btnOk->click();
        EXPECT_EQ(seen, QStringList{QString::fromUtf8(c.message)}) << c.message;
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString(), QLatin1String(c.focus))
            << c.message;
    }
    EXPECT_FALSE(QFile::exists(TfrmFaxSend::FaxNoIni()));
}

// The bridge bound by name from the program folder: a missing file, a library that is no
// bridge, and the real bridge's exports.
TEST_F(PrintViewTest, TheBridgeIsBoundByNameWithItsReasons)
{
    const QString path = home.file(QStringLiteral("libfaxlink.so"));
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
    ASSERT_TRUE(QFile::link(bin + QStringLiteral("/libcashwire.so"), path));
    const QString missing = error("SendFax");
    EXPECT_TRUE(missing.startsWith(QStringLiteral("从") + path + QStringLiteral("中加载SendFax失败！")))
        << missing.toStdString();
    EXPECT_TRUE(missing.contains(QStringLiteral(":"))) << "number and text";
    // A file that is no library.
    testing_support::ScopedProgramDir other;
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
    testing_support::host::ResetHost();
    testing_support::host::State().operatorNo = QStringLiteral("2");
    const QString bin = QCoreApplication::applicationDirPath();
    for (const char* lib : {"libfaxlink.so", "libfaxclient.so"})
        ASSERT_TRUE(QFile::link(bin + QLatin1Char('/') + QLatin1String(lib), home.file(QLatin1String(lib)))) << lib;
    Write(QStringLiteral("config/faxclient.ini"), "[FaxClient]\nBackend=spool\n[Spool]\nFolder=FaxSpool\nSimulate=0\n");
    TfrmPrintView view(nullptr, QStringLiteral("打印预览"), Document());
    view.show();
    for (int round = 0; round < 2; ++round) {
        QStringList offered, seen;
        QString op, file;
        testing_support::WhenModalNamed(QStringLiteral("frmFaxSend"), [&](QWidget* w) {
            auto* d = static_cast<TfrmFaxSend*>(w);
            for (int i = 0; i < d->cbbFaxNo->count(); ++i)
                offered << d->cbbFaxNo->itemText(i);
            op = d->POperatorNo();
            file = d->PFaxFile();
            d->cbbFaxNo->setEditText(QStringLiteral("021-5"));
            testing_support::AnswerBoxes(&seen, 1);
            QTest::mouseClick(d->btnOk, Qt::LeftButton);
        });
        view.btnSendFax->click();
        EXPECT_EQ(op, QStringLiteral("2"));
        EXPECT_EQ(file, Document());
        EXPECT_EQ(seen, QStringList{QStringLiteral("传真发送成功")}) << round;
        EXPECT_EQ(offered, round == 0 ? QStringList{QString()} : (QStringList{QString(), QStringLiteral("021-5")}));
    }
    QFile pdf(view.PdfFileName());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    EXPECT_EQ(QDir(home.file(QStringLiteral("FaxSpool/jobs"))).entryList(QDir::Files).size(), 2);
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
    view.cbbSize->setCurrentText(QStringLiteral("25%"));
    view.cbbSizeChange();
    EXPECT_EQ(view.ZoomPercentage(), 25);
    view.btnViewEdit->click();
    EXPECT_TRUE(view.Preview);
    EXPECT_EQ(view.btnViewEdit->text(), QStringLiteral("编辑"));
    EXPECT_EQ(view.oleCtMain->currentWidget(), view.pvPages);
    EXPECT_DOUBLE_EQ(view.pvPages->zoomFactor(), 0.25);
    EXPECT_EQ(view.pvPages->pageCount(), 1);
    view.btnViewEdit->click();
    EXPECT_FALSE(view.Preview);
    EXPECT_EQ(view.btnViewEdit->text(), QStringLiteral("预览"));

    if (view.cbbPrinters->count() == 0) {
        QStringList seen;
        testing_support::AnswerBoxes(&seen, 1);
        view.btnPrint->click();
        EXPECT_EQ(seen, QStringList{QStringLiteral("请选择打印机.")});
        EXPECT_FALSE(view.Printed);
    }
    EXPECT_FALSE(ShowPrintView(home.file(QStringLiteral("无.docx")), QStringLiteral("打印预览"), true, true));
}

// The station's PDF printer is chosen and printed to: the view returns true; closing
// without printing returns false; "发送传真" shows only with the fax.
TEST_F(PrintViewTest, PrintingToThePdfPrinterReturnsTrue)
{
    const QString pdf = home.file(QStringLiteral("out/ticket.pdf"));
    QDir().mkpath(home.file(QStringLiteral("out")));
    Write(QStringLiteral("config/printer.ini"), "[Pdf]\nFile=" + pdf.toUtf8() + "\n");
    struct Case {
        bool print, fax;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        QFile::remove(pdf);
        bool faxShown = !c.fax;
        testing_support::WhenModalNamed(QStringLiteral("frmPrintView"), [&](QWidget* w) {
            auto* v = static_cast<TfrmPrintView*>(w);
            faxShown = v->btnSendFax->isVisible();
            EXPECT_TRUE(v->isMaximized());
            EXPECT_EQ(v->pnlLeft->width(), 10);
            // The PDF printer reads by its file's name; the tools sit under the caption bar.
            const int at = v->cbbPrinters->findData(pdf);
            ASSERT_GE(at, 0);
            EXPECT_EQ(v->cbbPrinters->itemText(at), QStringLiteral("ticket.pdf"));
            EXPECT_GE(v->pnlTool->mapTo(v, QPoint(0, 0)).y(), v->CaptionRect().bottom());
            if (c.print) {
                v->cbbPrinters->setCurrentIndex(at);
                v->cbbPrintersChange();
                v->btnPrint->click();
                v->btnPrint->click();
            }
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
    view.FileName = QStringLiteral("/x/票据.doc");
    EXPECT_EQ(view.SaveAsFilter(), QStringLiteral("doc|*.doc"));
    view.FileName = Document();

    const QString target = home.file(QStringLiteral("copy.docx"));
    QFile::copy(Document(), target);
    QFile::resize(target, 10);
    for (const bool confirm : {false, true}) {
        QString suffix;
        QStringList filters, seen;
        testing_support::WhenModalNamed(QStringLiteral("dlgSaveAs"), [&](QWidget* w) {
            auto* d = static_cast<QFileDialog*>(w);
            suffix = d->defaultSuffix();
            filters = d->nameFilters();
            testing_support::ChooseFile(d, target);
            testing_support::WhenModal([&](QWidget* box) {
                seen << QStringLiteral("question");
                QTest::keyClick(box, confirm ? Qt::Key_Return : Qt::Key_Escape);
            });
            static_cast<QDialog*>(d)->accept();
        });
        view.btnSaveAs->click();
        EXPECT_EQ(suffix, QStringLiteral("docx"));
        EXPECT_EQ(filters, QStringList{QStringLiteral("docx (*.docx)")});
        EXPECT_EQ(seen.size(), 1);
        EXPECT_EQ(QFileInfo(target).size() > 10, confirm);
    }
    TWordDocument copy;
    copy.Open(target);
    EXPECT_EQ(copy.Blocks().constFirst().Text, QStringLiteral("成交编号：IBJ001"));

    QTextCursor c(view.memoView->document());
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("  已核对"));
    QApplication::setActiveWindow(&view);
    view.memoView->setFocus();
    QTest::keyClick(&view, Qt::Key_S, Qt::ControlModifier);
    TWordDocument saved;
    saved.Open(Document());
    const QList<TWordBlock> blocks = saved.Blocks();
    ASSERT_FALSE(blocks.isEmpty());
    EXPECT_EQ(blocks.constLast().Text, QStringLiteral("经办人  已核对"));
    ASSERT_GE(blocks.size(), 2);
    EXPECT_TRUE(blocks[1].IsTable);
    EXPECT_EQ(blocks[1].Rows, (QList<QStringList>{{QStringLiteral("代码"), QStringLiteral("240001.IB")}}));
}

}  // namespace
