// The security chooser as callers outside the desk libraries meet it: D_DoSelectStock looked
// up in each library, the chooser driven as a user drives it against the demo desk's classes.

#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "risk/dimensions/tests/riskdeskfixture.h"
#include "testing/plugin.h"
#include "testing/modal.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <optional>

using testing_support::Child;
using testing_support::CloseBox;
using testing_support::WhenModalNamed;

namespace {

using SelectStock = bool (*)(int, int, QStringList*);

// Finds the first row whose first column equals the code exactly, or returns -1, which callers
// must test before using it as a row number.
int RowOf(QTableView* Grid, const QString& Code)
{
    for (int r = 0; r < Grid->model()->rowCount(); ++r)
        if (Grid->model()->index(r, 0).data().toString() == Code)
            return r;
    return -1;
}

}  // namespace

// The parameter is the file name of a library, so each test runs once for each library and both
// must offer the same chooser under the same exported name.
class SelectStockDesk : public RiskDeskTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        // The desk is joined with its tables and the skin is set up before the library is loaded,
        // so the chooser finds both when it opens.
        JoinAs(QStringLiteral("4"), QStringLiteral("tstockinfo,tstocktype,tmarketinfo,ttradetypes,tsysparameter"));
        skin_.emplace();
        lib_ = testing_support::LoadPlugin(QLatin1String(GetParam()));
        ASSERT_NE(lib_, nullptr) << dlerror();
        // The symbol is looked up by its plain name and cast to the SelectStock signature. Nothing
        // checks that the two agree, so a change to the exported function has to be repeated in
        // that alias.
        select_ = reinterpret_cast<SelectStock>(dlsym(lib_, "D_DoSelectStock"));
        ASSERT_NE(select_, nullptr);
        // The expected items are built from the demo data as code|name|inter code, the form in
        // which the chooser takes and returns securities. The order by puts 600000 at index 0 and
        // 600036 at index 1, as the tests assume.
        TKWQuery q;
        q.SetSQLText(QStringLiteral("select vc_report_code || '|' || vc_stock_name || '|' || vc_inter_code from "
                                    "tstockinfo where vc_report_code in ('600000', '600036') order by vc_report_code"));
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            stocks_ << q.Fields(0).AsString();
        ASSERT_EQ(stocks_.size(), 2);
    }
    void TearDown() override
    {
        // The skin goes before the base class takes the desk down, the reverse of the order in
        // SetUp.
        skin_.reset();
        RiskDeskTest::TearDown();
    }
    // Shows the tab of a class holding both securities and lists its whole class.
    static void ShowClassOf(QWidget* chooser)
    {
        // Steps through the tabs and reads the grid straight after each switch, stopping with the
        // matching tab still selected. If none matches, the failure is recorded and the last tab
        // stays shown.
        auto* tabs = Child<QTabBar>(chooser, "TabTrade");
        auto* grid = Child<QTableView>(chooser, "GridStocks");
        for (int t = 0; t < tabs->count(); ++t) {
            tabs->setCurrentIndex(t);
            if (RowOf(grid, QStringLiteral("600000")) >= 0 && RowOf(grid, QStringLiteral("600036")) >= 0)
                return;
        }
        ADD_FAILURE() << "no class lists 600000 and 600036";
    }
    void* lib_ = nullptr;
    SelectStock select_ = nullptr;
    QStringList stocks_;  // 600000, 600036 as chosen items
    std::optional<ProbeSkin> skin_;
};

TEST_P(SelectStockDesk, HandedInCodesAreListedAndCancelLeavesThem)
{
    QStringList codes{stocks_[0]};
    // The checks inside the callback count only if it runs, so this flag proves that the chooser
    // did open.
    bool seen = false;
    WhenModalNamed(QStringLiteral("frmSelectStock"), [&seen](QWidget* chooser) {
        EXPECT_EQ(chooser->windowTitle(), QStringLiteral("股票选择窗口"));
        EXPECT_EQ(Child<QTableView>(chooser, "GridAddStocks")->model()->rowCount(), 1);
        EXPECT_EQ(Child<QLabel>(chooser, "lblCount")->text(), QStringLiteral("一共1只股票"));
        auto* tabs = Child<QTabBar>(chooser, "TabTrade");
        for (int t = 0; t < tabs->count(); ++t)
            EXPECT_NE(tabs->tabText(t), QStringLiteral("自定义")) << "class 5 is never offered";
        // The list is emptied before cancelling, so the unchanged codes at the end show that the
        // work in the window is not passed back on cancel.
        Child<QPushButton>(chooser, "btnDeleteAll")->click();
        EXPECT_EQ(Child<QLabel>(chooser, "lblCount")->text(), QStringLiteral("一共0只股票"));
        seen = true;
        Child<QPushButton>(chooser, "btnCancel")->click();
    });
    EXPECT_FALSE(select_(0, 0, &codes));
    EXPECT_TRUE(seen);
    EXPECT_EQ(codes, QStringList{stocks_[0]});
}

TEST_P(SelectStockDesk, ADuplicateIsReportedOnceAndTheRestIsChosen)
{
    QStringList codes{stocks_[0]};
    QString report;
    WhenModalNamed(QStringLiteral("frmSelectStock"), [&](QWidget* chooser) {
        ShowClassOf(chooser);
        auto* grid = Child<QTableView>(chooser, "GridStocks");
        // Starts from no selection, since showing a tab may leave a row selected. The two calls
        // below add their rows to each other because they use Select without Clear.
        grid->clearSelection();
        grid->selectionModel()->select(grid->model()->index(RowOf(grid, QStringLiteral("600000")), 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        grid->selectionModel()->select(grid->model()->index(RowOf(grid, QStringLiteral("600036")), 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The report opens while btnAdd is being clicked, inside the chooser's own callback, so
        // its closer has to be installed before that click.
        WhenModalNamed(QStringLiteral("frmImpReport"), [&report](QWidget* box) {
            report = box->findChild<QPlainTextEdit*>(QStringLiteral("moFail"))->toPlainText();
            CloseBox(box);
        });
        Child<QPushButton>(chooser, "btnAdd")->click();
        EXPECT_EQ(Child<QLabel>(chooser, "lblCount")->text(), QStringLiteral("一共2只股票"));
        Child<QPushButton>(chooser, "btnOK")->click();
    });
    EXPECT_TRUE(select_(0, 0, &codes));
    // 600000 was handed in and is selected again, so it is reported, while 600036 is still added
    // and the count becomes 2.
    EXPECT_EQ(report.count(QStringLiteral("股票代码重复！")), 1) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("600000")));
    EXPECT_EQ(codes, stocks_) << "every class is allowed when the caller names none";
}

TEST_P(SelectStockDesk, RemovalTakesTheCurrentRowWhenNoneIsSelected)
{
    QStringList codes = stocks_;
    QString removed;
    WhenModalNamed(QStringLiteral("frmSelectStock"), [&removed](QWidget* chooser) {
        auto* chosen = Child<QTableView>(chooser, "GridAddStocks");
        // Setting the current cell also selects it. Clearing the selection afterwards leaves row 1
        // current with nothing selected, which is the state under test.
        chosen->setCurrentIndex(chosen->model()->index(1, 0));
        chosen->clearSelection();
        // The code is read before the deletion, because row 1 no longer exists afterwards.
        removed = chosen->model()->index(1, 0).data().toString();
        Child<QPushButton>(chooser, "btnDelete")->click();
        EXPECT_EQ(chosen->model()->rowCount(), 1);
        Child<QPushButton>(chooser, "btnOK")->click();
    });
    EXPECT_TRUE(select_(0, 0, &codes));
    ASSERT_EQ(codes.size(), 1);
    // The bar is part of the comparison so that a longer code beginning with the same digits would
    // not count as a match.
    EXPECT_FALSE(codes[0].startsWith(removed + QLatin1Char('|'))) << removed.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Libraries, SelectStockDesk, ::testing::Values("libquerydesk.so", "libriskdesk.so"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names may hold only letters, digits and underscores here, so
                             // "lib" and the ending are cut off: in "libquerydesk.so" the dot is
                             // at 12, and 12 - 3 = 9 characters from position 3 give "querydesk".
                             return std::string(info.param).substr(3, std::string(info.param).find('.') - 3);
                         });
