/*
 * Exercises the base query window and the dock: refresh timing, return to the remembered row,
 * suspended display, exports, printing and the query run on showing. Most cases use a window whose
 * requests the fake gate answers from a list of codes, so a test changes that list and then shows
 * the window or clicks. One case runs against the back-office fixture within a session of its own.
 * A modal dialog blocks the call that opens it, so WhenModal is set up before the click. Exported
 * files land in the private program folder of the skin fixture.
 */
#include "framework/ui/forms/baseform.h"

#include "framework/data/memdbf/kwdbf.h"
#include "framework/data/query/rowpacket.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "framework/ui/forms/tests/zipreader.h"
#include "testing/backoffice_fixture.h"
#include "testing/fakequerygate.h"
#include "testing/modal.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cctype>

using testing_support::WhenModal;

namespace {

// A query window whose query reloads the rows the "server" holds now.
class QueryWindow : public TfrmBaseForm {
public:
    // The handler captures this window, so the window must live as long as requests reach the
    // gate. A second window on the same gate replaces the handler and answers from its own list.
    explicit QueryWindow(testing_support::FakeQueryGate& gate)
    {
        kwqrybase->SetSyncReq(true);
        gate.setHandler([this](const testing_support::FakeQueryGate::Call&) {
            // The amount follows from the code, which lets tests work it out: 601318 gives 318 *
            // 100 = 31800, 000001 gives 100 and 600000 gives 0.
            RowPacketWriter w;
            w.AddField(u"vc_report_code", kwfield::ftString, 16);
            w.AddField(u"vc_stock_name", kwfield::ftString, 40);
            w.AddField(u"l_amount", kwfield::ftInteger);
            for (const QString& code : server)
                w.AddRow({code, QStringLiteral("名称") + code, QString::number(code.toInt() % 1000 * 100)});
            return w.Finish();
        });
    }
    void btnQueryClick() override
    {
        // Counts the runs, which lets a test tell a repeated query from a grid merely shown again.
        ++queries;
        kwqrybase->Close();
        kwqrybase->Open();
    }
    QString CurrentCode() const { return dbgrdhbase->currentIndex().siblingAtColumn(0).data().toString(); }
    // Selects in column 1, not 0, so a refresh that fell back to the first column would be
    // noticed.
    void SelectRow(int row) { dbgrdhbase->setCurrentIndex(dsbase->index(row, 1)); }
    using TfrmBaseForm::BeginQueryUpdate;

    QStringList server;
    int queries = 0;
};

class BaseFormTest : public ::testing::Test {
protected:
    // Declared ahead of the gate and built before any window of the test, so the skin library is
    // in place when the first picture is asked for.
    ProbeSkin skin;
    testing_support::FakeQueryGate gate;
};

TEST_F(BaseFormTest, RefreshesAreAtLeastTheIntervalApart)
{
    QueryWindow form(gate);
    // The window reads this variable as its clock, so the test sets the time instead of waiting.
    qint64 now = 1000000;
    form.Clock = [&now] { return now; };
    // More than 800 ms must lie between two allowed refreshes: exactly 800 is refused, 801 is
    // allowed. Refused attempts do not restart the interval, as 1000801 is measured from 1000000
    // and not from 1000800. The last two steps measure from 1000801 in the same way.
    const struct {
        qint64 at;
        bool allowed;
    } steps[] = {{1000000, true}, {1000500, false}, {1000800, false}, {1000801, true}, {1001601, false}, {1001602, true}};
    for (const auto& s : steps) {
        now = s.at;
        EXPECT_EQ(form.CanRefresh(), s.allowed) << s.at;
    }
}

TEST_F(BaseFormTest, RefreshReturnsToTheSameCodeWhenItIsStillThere)
{
    QueryWindow form(gate);
    form.server = {QStringLiteral("000001"), QStringLiteral("600000"), QStringLiteral("600036")};
    form.show();
    EXPECT_EQ(form.queries, 1) << "showing runs the query once";
    ASSERT_EQ(gate.calls().size(), 1);
    EXPECT_TRUE(gate.calls()[0].document.contains(QStringLiteral("UnitStock001"))) << "the form's named query";
    // Puts the user on 600000, the key the refreshes below have to come back to.
    form.SelectRow(1);
    EXPECT_EQ(form.kwqrybase->FieldByName(QStringLiteral("vc_report_code")).AsString(), QStringLiteral("600000"))
        << "the grid's row is the dataset's record";
    // An exact match: a longer code that starts alike comes first and is passed over.
    form.server = {QStringLiteral("300750"), QStringLiteral("6000001"), QStringLiteral("601318"), QStringLiteral("600000")};
    form.btnReflush->click();
    EXPECT_EQ(form.CurrentCode(), QStringLiteral("600000"));
    // Records count from 1, so the exact match in the fourth row is record 4; the lookalike
    // 6000001 is record 2.
    EXPECT_EQ(form.kwqrybase->RecNo(), 4);
    EXPECT_EQ(form.dbgrdhbase->currentIndex().column(), 1) << "the column stays";

    // Now the code is gone from the result. The window still remembers it, though the selection
    // has to lie elsewhere.
    form.server = {QStringLiteral("300750"), QStringLiteral("601318")};
    form.btnRefresh->click();
    EXPECT_EQ(form.RememberedKey(), std::optional<QString>(QStringLiteral("600000")));
    EXPECT_NE(form.CurrentCode(), QStringLiteral("600000"));

    // An empty result comes between, so the key stays unset even though 600000 is back in the last
    // one.
    form.server = {};
    form.btnReflush->click();
    form.server = {QStringLiteral("600000")};
    form.btnReflush->click();
    EXPECT_FALSE(form.RememberedKey().has_value()) << "an empty result forgets the key";
    // One run from showing and four from the clicks, which follow one another without a pause.
    EXPECT_EQ(form.queries, 5);
}

TEST_F(BaseFormTest, ReopenOnShowRunsTheQueryAndResumesTheGrid)
{
    QueryWindow form(gate);
    form.server = {QStringLiteral("600000"), QStringLiteral("600036")};
    // With this flag the showing still runs one query, not two, and must leave the display
    // switched on afterwards.
    form.ReopenOnShow = true;
    form.show();
    EXPECT_EQ(form.queries, 1);
    EXPECT_TRUE(form.dbgrdhbase->updatesEnabled());
    EXPECT_FALSE(form.kwqrybase->IsUpdating());
    EXPECT_EQ(form.dsbase->rowCount(), 2);

    // A worker suspends the display, reloads, and message 1126 shows the new rows.
    form.BeginQueryUpdate();
    // The dataset takes the third row at once, while the grid's row header stays at two until the
    // resume event arrives.
    form.server << QStringLiteral("601318");
    form.btnQueryClick();
    EXPECT_FALSE(form.dbgrdhbase->updatesEnabled());
    EXPECT_EQ(form.dbgrdhbase->model()->rowCount(), 3);
    EXPECT_EQ(form.dbgrdhbase->verticalHeader()->count(), 2) << "the grid is not told while suspended";
    // Posted, not sent: it waits in the queue, which owns it, until processEvents delivers it.
    // That is the route a worker thread can use to reach the window.
    QCoreApplication::postEvent(&form, new QEvent(kResumeQueryEvent));
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.dbgrdhbase->updatesEnabled());
    EXPECT_FALSE(form.kwqrybase->IsUpdating());
    EXPECT_EQ(form.dbgrdhbase->verticalHeader()->count(), 3);
}

TEST_F(BaseFormTest, ExportAsksForAFileInTheExportFolder)
{
    QueryWindow form(gate);
    form.server = {QStringLiteral("600000")};
    form.show();
    QString folder;
    // Runs from a timer inside the dialog's own event loop; set up after the click, it would come
    // too late.
    WhenModal([&folder](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        folder = dialog->directory().absolutePath();
        // The chosen filter decides the format. The name typed next has no extension, and the file
        // is expected as .csv.
        dialog->selectNameFilter(QStringLiteral("Comma separated values (*.csv)"));
        testing_support::ChooseFile(dialog, dialog->directory().filePath(QStringLiteral("持仓")));
        // Called through QDialog because accept is protected in QFileDialog.
        static_cast<QDialog*>(dialog)->accept();
    });
    form.btnExport->click();
    EXPECT_EQ(folder, QDir(skin.dir().file(QStringLiteral("导出文件"))).absolutePath());
    EXPECT_TRUE(QFile::exists(skin.dir().file(QStringLiteral("导出文件/持仓.csv"))));

    // Cancelling exports nothing; a writer's failure shows in a warning captioned "错误".
    WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    // The second export button opens the same kind of dialog, which is rejected here.
    form.tbtnExport->click();
    QString caption;
    // Answers the warning box; left open, it would block ExportTo and the test with it.
    WhenModal([&caption](QWidget* w) {
        caption = w->windowTitle();
        static_cast<QMessageBox*>(w)->accept();
    });
    // The folder no/such does not exist, so the writer cannot create its file.
    EXPECT_FALSE(form.ExportTo(skin.dir().file(QStringLiteral("no/such/x")), TGridExportKind::Csv));
    EXPECT_EQ(caption, QStringLiteral("错误"));
    // The extension is recognised in capitals too, so no second one is added.
    EXPECT_TRUE(form.ExportTo(skin.dir().file(QStringLiteral("x.XLSX")), TGridExportKind::Xlsx));
    EXPECT_TRUE(QFile::exists(skin.dir().file(QStringLiteral("x.XLSX")))) << "a name with the extension keeps it";
}

TEST_F(BaseFormTest, ExportWritesTheDatasetRowsInGridOrder)
{
    QueryWindow form(gate);
    form.server = {QStringLiteral("600000"), QStringLiteral("000001"), QStringLiteral("601318")};
    form.show();
    // Only this column gets a title of its own; the name column shows the default caption checked
    // below.
    form.dsbase->setHeaderData(0, Qt::Horizontal, QStringLiteral("证券代码"));
    // Descending by code gives 601318, 600000, 000001, which differs from the order the server
    // sent.
    form.dbgrdhbase->sortByColumn(0, Qt::DescendingOrder);  // sorted inside the dataset
    ASSERT_TRUE(form.ExportTo(skin.dir().file(QStringLiteral("持仓")), TGridExportKind::Xlsx));
    // An .xlsx file is a zip archive; the texts and the cells are separate members of it.
    const auto members = ReadZip(skin.dir().file(QStringLiteral("持仓.xlsx")));
    ASSERT_TRUE(members.count(QStringLiteral("xl/sharedStrings.xml")));
    const QString strings = QString::fromUtf8(members.at(QStringLiteral("xl/sharedStrings.xml")));
    // the titles the grid shows: the one set, and the desks' caption of an untitled field
    for (const QString& s : {QStringLiteral("证券代码"), QStringLiteral("证券名称"), QStringLiteral("名称000001")})
        EXPECT_TRUE(strings.contains(s)) << s.toStdString();
    // Stands for the row order: the text of the first row is expected ahead of that of the last.
    EXPECT_LT(strings.indexOf(QStringLiteral("601318")), strings.indexOf(QStringLiteral("000001")));
    const QString sheet = QString::fromUtf8(members.at(QStringLiteral("xl/worksheets/sheet1.xml")));
    // Row 1 holds the titles, so C2 is the amount of the first record, 601318: 318 * 100 = 31800.
    // C4 is that of the third, 000001: 100. The style attribute may be there or not.
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"C2\"( s=\"\\d+\")?><v>31800</v></c>"))))
        << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"C4\"( s=\"\\d+\")?><v>100</v></c>"))))
        << "an integer field is a number";
}

// The form against the back office: its named query lists the desk's securities, and a
// refresh comes back to the security the user was on after the table changed.
TEST(BaseFormBackOfficeTest, NamedQueryRunsOnTheBackOffice)
{
    ProbeSkin skin;
    // The private program folder needs the workstation library too: linked, not copied, so the
    // process keeps one copy of it (and one set of middleware contexts) for later tests.
    ASSERT_TRUE(QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/libwtuxwstarn.so"),
                            skin.dir().file(QStringLiteral("libwtuxwstarn.so"))));
    testing_support::BackOfficeFixture office;
    // Kept so it can be put back. The variable is cleared before joining, so a session left in the
    // environment is not picked up.
    const QByteArray session = qgetenv("vc_session_id");
    qunsetenv("vc_session_id");
    ASSERT_EQ(
        testing_support::AtmiJoin(testing_support::BackOfficeFixture::kUser, testing_support::BackOfficeFixture::kPassword),
        0);
    // Runs on a failed ASSERT as well, which leaves the test early. It is declared before the
    // form, so the form is destroyed first and the connection ends after it.
    const auto leave = qScopeGuard([&session] {
        testing_support::Atmi().tpterm();
        // A null value means the variable was not set at all; it is then not created as an empty
        // one.
        if (!session.isNull())
            qputenv("vc_session_id", session);
    });
    class StockWindow : public TfrmBaseForm {
    public:
        void btnQueryClick() override
        {
            kwqrybase->Close();
            kwqrybase->Open();
        }
    } form;
    form.show();
    // The checks below need an open dataset, so the test stops here when the query did not run.
    ASSERT_TRUE(form.QueryActive());
    ASSERT_GT(form.dsbase->rowCount(), 2);
    ASSERT_TRUE(form.kwqrybase->Locate(QStringLiteral("vc_report_code"), QStringLiteral("600016")));
    // Records count from 1 and grid rows from 0, hence before - 1 for the same security.
    const int before = form.kwqrybase->RecNo();
    EXPECT_EQ(form.dbgrdhbase->currentIndex().row(), before - 1);
    // Code 000000 sorts ahead of 600016, so the refresh moves that security down by one: the
    // record becomes before + 1 and the grid row becomes before.
    office.office().database().exec(
        QStringLiteral("insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type)"
                       " values ('000000SZ', '000000', '测试证券', '2', '0')"));
    form.btnRefresh->click();
    EXPECT_EQ(form.kwqrybase->RecNo(), before + 1) << "one row more above it";
    EXPECT_EQ(form.kwqrybase->FieldByName(QStringLiteral("vc_report_code")).AsString(), QStringLiteral("600016"));
    EXPECT_EQ(form.dbgrdhbase->currentIndex().row(), before);
}

TEST_F(BaseFormTest, PrintFooterNamesTheOperatorOnce)
{
    QueryWindow form(gate);
    // The cases in turn: a line is added, the same operator's line is not doubled, another
    // operator's line is replaced while the fund line stays, and an empty name takes the line out.
    const struct {
        QStringList before;
        QString name;
        QStringList after;
    } cases[] = {
        {{}, QStringLiteral("张三"), {QStringLiteral("打印人:张三")}},
        {{QStringLiteral("打印人:张三")}, QStringLiteral("张三"), {QStringLiteral("打印人:张三")}},
        {{QStringLiteral("基金:一号"), QStringLiteral("打印人:李四")},
         QStringLiteral("张三"),
         {QStringLiteral("基金:一号"), QStringLiteral("打印人:张三")}},
        {{QStringLiteral("打印人:张三")}, QString(), {}},
    };
    for (const auto& c : cases) {
        form.PrintDBGridEh1->PageFooterLeftText = c.before;
        // Holds the case by reference, so it may be called only within this turn of the loop.
        form.OperatorName = [&c] { return c.name; };
        form.UpdatePrintFooter();
        EXPECT_EQ(form.PrintDBGridEh1->PageFooterLeftText, c.after);
    }
    // Printing opens the printer dialog, not a preview.
    form.OperatorName = [] { return QStringLiteral("李四"); };
    QString dialogClass;
    WhenModal([&dialogClass](QWidget* w) {
        dialogClass = QString::fromLatin1(w->metaObject()->className());
        // Rejected, so nothing goes to a printer.
        static_cast<QDialog*>(w)->reject();
    });
    form.btnPrint->click();
    EXPECT_EQ(dialogClass, QStringLiteral("QPrintDialog"));
    // The footer is set before the dialog opens, so the name is there although printing was
    // cancelled.
    EXPECT_EQ(form.PrintDBGridEh1->PageFooterLeftText.last(), QStringLiteral("打印人:李四"));
}

// By default the name comes from the main program's operator number and the reference
// cache: without the main program the user is told so, and nothing is printed.
TEST_F(BaseFormTest, PrintAsksTheMainProgramForTheOperator)
{
    QueryWindow form(gate);
    // A line from an earlier print, there to show that a failed attempt leaves the footer alone.
    form.PrintDBGridEh1->PageFooterLeftText = {QStringLiteral("打印人:张三")};
    QString text;
    // Collects the text of the labels in the box, then closes it so the click can return.
    WhenModal([&text](QWidget* w) {
        for (QLabel* label : w->findChildren<QLabel*>())
            text += label->text();
        w->close();
    });
    form.btnPrint->click();
    EXPECT_TRUE(text.contains(QStringLiteral("GetOperatorNo"))) << text.toStdString();
    EXPECT_EQ(form.PrintDBGridEh1->PageFooterLeftText, QStringList{QStringLiteral("打印人:张三")});
}

TEST_F(BaseFormTest, EveryShowRunsTheQueryAgain)
{
    QueryWindow form(gate);
    form.server = {QStringLiteral("600000")};
    form.show();
    form.hide();
    // The extra row shows that the second showing really fetched again.
    form.server << QStringLiteral("600036");
    form.show();
    EXPECT_EQ(form.queries, 2);
    EXPECT_EQ(form.dsbase->rowCount(), 2);

    // In a desk window, making an icon of it and bringing it back is no new show.
    QMdiArea desk;
    desk.resize(800, 600);
    // Its constructor takes over the gate's handler, so from here its own empty list answers; only
    // the number of runs matters.
    auto* hosted = new QueryWindow(gate);
    QMdiSubWindow* sub = TKwForm::ShowInMdiArea(&desk, hosted);
    desk.show();
    EXPECT_EQ(hosted->queries, 1);
    // Events are processed after each change of state, so a query triggered by it would have been
    // counted.
    sub->showMinimized();
    QCoreApplication::processEvents();
    sub->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(hosted->queries, 1);
    // Hiding and showing the sub-window, unlike minimising it, is a new show for the form inside
    // and runs the query again.
    sub->hide();
    sub->show();
    EXPECT_EQ(hosted->queries, 2);
}

TEST_F(BaseFormTest, DbfAndRtfExportsReadBack)
{
    QueryWindow form(gate);
    form.server = {QStringLiteral("600000"), QStringLiteral("000001")};
    form.show();
    form.dsbase->setHeaderData(0, Qt::Horizontal, QStringLiteral("证券代码"));
    ASSERT_TRUE(form.ExportTo(skin.dir().file(QStringLiteral("持仓")), TGridExportKind::Dbf));
    // A standard table: 32-byte descriptors, so other readers take it; a second export
    // replaces the first.
    ASSERT_TRUE(form.ExportTo(skin.dir().file(QStringLiteral("持仓")), TGridExportKind::Dbf));
    QFile raw(skin.dir().file(QStringLiteral("持仓.dbf")));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray head = raw.read(12);
    EXPECT_EQ(head[0], 3);
    // The header length is stored low byte first: 32 bytes of header, 32 for each of 3 fields and
    // 1 end mark, 129 in all.
    EXPECT_EQ(uint8_t(head[8]) | uint8_t(head[9]) << 8, 32 * 3 + 33);
    TKwDBF dbf;
    dbf.SetFileName(skin.dir().file(QStringLiteral("持仓.dbf")));
    dbf.Open();
    ASSERT_EQ(dbf.FieldCount(), 3);
    // The title set on the column serves as the field name.
    EXPECT_EQ(dbf.GetField(0)->FieldName(), QStringLiteral("证券代码"));
    EXPECT_EQ(dbf.GetField(0)->FieldType(), 'C');
    EXPECT_EQ(dbf.GetField(2)->FieldType(), 'N') << "an integer column is numeric";
    ASSERT_EQ(dbf.RecordCount(), 2);
    EXPECT_EQ(dbf.GetField(0)->GetAsString(), QStringLiteral("600000"));
    EXPECT_EQ(dbf.GetField(1)->GetAsString(), QStringLiteral("名称600000"));
    // Numbers are padded to the field's width, hence the trimming. Code 600000 gives the amount 0.
    EXPECT_EQ(dbf.GetField(2)->GetAsString().trimmed(), QStringLiteral("0"));
    dbf.Next();
    EXPECT_EQ(dbf.GetField(0)->GetAsString(), QStringLiteral("000001"));
    EXPECT_EQ(dbf.GetField(2)->GetAsString().trimmed(), QStringLiteral("100"));
    dbf.Next();
    // Two records, so the second Next moves past the last one.
    EXPECT_TRUE(dbf.Eof());
    dbf.Close();

    ASSERT_TRUE(form.ExportTo(skin.dir().file(QStringLiteral("持仓")), TGridExportKind::Rtf));
    QFile rtf(skin.dir().file(QStringLiteral("持仓.rtf")));
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    const QByteArray bytes = rtf.readAll();
    EXPECT_TRUE(bytes.startsWith("{\\rtf1"));
    // The cells' texts, read back from the \uN? escapes, in row order.
    QString text;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.mid(i, 2) == "\\u" && i + 2 < bytes.size() && (std::isdigit(uchar(bytes[i + 2])) || bytes[i + 2] == '-')) {
            qsizetype end = i + 2;
            while (end < bytes.size() && bytes[end] != '?')
                ++end;
            text += QChar(char16_t(bytes.mid(i + 2, end - i - 2).toShort()));
            i = end;
        } else if (bytes[i] == ' ' || std::isalnum(uchar(bytes[i]))) {
            // Letters of control words are gathered too, so the checks below only look for whole
            // texts and their order.
            text += QChar::fromLatin1(bytes[i]);
        }
    }
    // The title comes first, then the two rows in the order the server sent them.
    const qsizetype title = text.indexOf(QStringLiteral("证券代码"));
    const qsizetype first = text.indexOf(QStringLiteral("名称600000"));
    const qsizetype second = text.indexOf(QStringLiteral("名称000001"));
    EXPECT_GE(title, 0) << text.toStdString();
    EXPECT_GT(first, title);
    EXPECT_GT(second, first);
}

TEST_F(BaseFormTest, DockTellsItsHostBeforeShowingOrHiding)
{
    TfrmBaseDock dock;
    QStringList seen;
    dock.OnVisibleChanging = [&seen, &dock](QObject* sender) {
        // Called while isVisible still gives the old state, so a visible dock is about to hide and
        // an invisible one about to show.
        EXPECT_EQ(sender, &dock);
        seen << (dock.isVisible() ? QStringLiteral("hide") : QStringLiteral("show"));
    };
    dock.show();
    // Showing a dock already shown changes nothing and must not be reported.
    dock.show();
    dock.hide();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("show"), QStringLiteral("hide")}));
}

}  // namespace
