#include "framework/ui/forms/baseform.h"

#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/tests/modalhelper.h"
#include "framework/ui/forms/tests/skinfixture.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A query window whose query reloads the rows the "server" holds now.
class QueryWindow : public TfrmBaseForm {
public:
    QueryWindow()
    {
        model.setColumnCount(2);
        model.setHeaderData(0, Qt::Horizontal, QStringLiteral("证券代码"));
        model.setHeaderData(0, Qt::Horizontal, QStringLiteral("vc_report_code"), KwFieldNameRole);
        model.setHeaderData(1, Qt::Horizontal, QStringLiteral("证券名称"));
        model.setHeaderData(1, Qt::Horizontal, QStringLiteral("vc_stock_name"), KwFieldNameRole);
        SetQuery(&model);
    }
    void btnQueryClick() override
    {
        ++queries;
        model.removeRows(0, model.rowCount());
        for (const QString& code : server)
            model.appendRow({new QStandardItem(code), new QStandardItem(QStringLiteral("名称") + code)});
    }
    QString CurrentCode() const { return dbgrdhbase->currentIndex().siblingAtColumn(0).data().toString(); }
    void SelectRow(int row) { dbgrdhbase->setCurrentIndex(model.index(row, 1)); }

    QStandardItemModel model;
    QStringList server;
    int queries = 0;
};

class BaseFormTest : public ::testing::Test {
protected:
    ProbeSkin skin;
};

TEST_F(BaseFormTest, RefreshesAreAtLeastTheIntervalApart)
{
    QueryWindow form;
    qint64 now = 1000000;
    form.Clock = [&now] { return now; };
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
    QueryWindow form;
    form.server = {QStringLiteral("000001"), QStringLiteral("600000"), QStringLiteral("600036")};
    form.show();
    EXPECT_EQ(form.queries, 1) << "showing runs the query once";
    form.SelectRow(1);
    form.server = {QStringLiteral("300750"), QStringLiteral("000001"), QStringLiteral("601318"), QStringLiteral("600000")};
    form.btnReflush->click();
    EXPECT_EQ(form.CurrentCode(), QStringLiteral("600000"));
    EXPECT_EQ(form.dbgrdhbase->currentIndex().column(), 1) << "the column stays";

    form.server = {QStringLiteral("300750"), QStringLiteral("601318")};
    form.btnRefresh->click();
    EXPECT_EQ(form.RememberedKey(), std::optional<QString>(QStringLiteral("600000")));
    EXPECT_NE(form.CurrentCode(), QStringLiteral("600000"));

    form.server = {};
    form.btnReflush->click();
    form.server = {QStringLiteral("600000")};
    form.btnReflush->click();
    EXPECT_FALSE(form.RememberedKey().has_value()) << "an empty result forgets the key";
    EXPECT_EQ(form.queries, 5);
}

TEST_F(BaseFormTest, ReopenOnShowRunsTheQueryAndResumesTheGrid)
{
    QueryWindow form;
    form.ReopenOnShow = true;
    form.show();
    EXPECT_EQ(form.queries, 1);
    EXPECT_TRUE(form.dbgrdhbase->updatesEnabled());
    form.dbgrdhbase->setUpdatesEnabled(false);
    QCoreApplication::postEvent(&form, new QEvent(kResumeQueryEvent));
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.dbgrdhbase->updatesEnabled());
}

TEST_F(BaseFormTest, ExportAsksForAFileInTheExportFolder)
{
    QueryWindow form;
    form.server = {QStringLiteral("600000")};
    form.show();
    QString folder;
    WhenModal([&folder](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        folder = dialog->directory().absolutePath();
        dialog->selectNameFilter(QStringLiteral("Comma separated values (*.csv)"));
        dialog->selectFile(dialog->directory().filePath(QStringLiteral("持仓")));
        static_cast<QDialog*>(dialog)->accept();
    });
    form.btnExport->click();
    EXPECT_EQ(folder, QDir(skin.dir().file(QStringLiteral("导出文件"))).absolutePath());
    EXPECT_TRUE(QFile::exists(skin.dir().file(QStringLiteral("导出文件/持仓.csv"))));

    // Cancelling exports nothing; a writer's failure shows in a warning captioned "错误".
    WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    form.tbtnExport->click();
    QString caption;
    WhenModal([&caption](QWidget* w) {
        caption = w->windowTitle();
        static_cast<QMessageBox*>(w)->accept();
    });
    EXPECT_FALSE(form.ExportTo(skin.dir().file(QStringLiteral("no/such/x")), TGridExportKind::Csv));
    EXPECT_EQ(caption, QStringLiteral("错误"));
    EXPECT_TRUE(form.ExportTo(skin.dir().file(QStringLiteral("x.XLSX")), TGridExportKind::Xlsx));
    EXPECT_TRUE(QFile::exists(skin.dir().file(QStringLiteral("x.XLSX")))) << "a name with the extension keeps it";
}

TEST_F(BaseFormTest, PrintFooterNamesTheOperatorOnce)
{
    QueryWindow form;
    const struct {
        QStringList before;
        QString name;
        QStringList after;
    } cases[] = {
        {{}, QStringLiteral("张三"), {QStringLiteral("打印人:张三")}},
        {{QStringLiteral("打印人:张三")}, QStringLiteral("张三"), {QStringLiteral("打印人:张三")}},
        {{QStringLiteral("基金:一号"), QStringLiteral("打印人:李四")}, QStringLiteral("张三"),
         {QStringLiteral("基金:一号"), QStringLiteral("打印人:张三")}},
        {{QStringLiteral("打印人:张三")}, QString(), {}},
    };
    for (const auto& c : cases) {
        form.PrintDBGridEh1->PageFooterLeftText = c.before;
        form.OperatorName = [&c] { return c.name; };
        form.UpdatePrintFooter();
        EXPECT_EQ(form.PrintDBGridEh1->PageFooterLeftText, c.after);
    }
    form.OperatorName = nullptr;
    WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    form.btnPrint->click();
    EXPECT_TRUE(form.PrintDBGridEh1->PageFooterLeftText.isEmpty());
}

TEST_F(BaseFormTest, DockTellsItsHostBeforeShowingOrHiding)
{
    TfrmBaseDock dock;
    QStringList seen;
    dock.OnVisibleChanging = [&seen, &dock](QObject* sender) {
        EXPECT_EQ(sender, &dock);
        seen << (dock.isVisible() ? QStringLiteral("hide") : QStringLiteral("show"));
    };
    dock.show();
    dock.show();
    dock.hide();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("show"), QStringLiteral("hide")}));
}

}  // namespace
