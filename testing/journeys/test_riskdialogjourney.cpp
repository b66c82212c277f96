// Two dialogs of the risk desk met outside the rule window: the layer dialog of "股票池管理",
// with which the risk officer adds a dimension layer over a product group and renames it, and
// the security chooser the desk libraries export for outside callers (D_DoSelectStock),
// browsed by its class tabs and tree.
#include "backoffice/core/database.h"
#include "framework/data/common/progdir.h"
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <dlfcn.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

// Finds a node at any depth whose caption equals the given one and clicks it. Nothing is clicked
// while the caption is missing, so the function also serves as a condition to poll while the tree
// is being filled.
bool ClickNodeCaptioned(QTreeView* tree, const QString& caption)
{
    const QModelIndexList found = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, caption, 1,
                                                       Qt::MatchRecursive | Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    // Scrolling comes before the click: it also expands collapsed parents, and without it
    // visualRect could be empty or lie outside the viewport.
    tree->scrollTo(found.front());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(found.front()).center());
    return true;
}

// The layer dialog the button opens, filled by Steps, then confirmed with "确定"; true once it
// has gone and nothing modal is left.
bool WithLayerDialog(Desk& desk, QPushButton* button, const std::function<void(QWidget*)>& Steps)
{
    // Set as the handler's last act, so the wait below can tell a dialog that was handled from one
    // that has not opened yet.
    bool done = false;
    testing_support::WhenModalNamed(
        QStringLiteral("DimLayerDlg"),
        [&](QWidget* dialog) {
            Steps(dialog);
            // A refusal is read and closed; the dialog it leaves open is cancelled.
            const QStringList refused = testing_support::RefuseBoxesDuring(
                [dialog] { QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton); });
            EXPECT_TRUE(refused.isEmpty()) << refused.join(QLatin1Char('/')).toStdString();
            // A dialog left open would stay the active modal widget and the wait below would run
            // to its limit.
            if (dialog->isVisible())
                testing_support::ClickQueued(Child<QPushButton>(dialog, "btnCancel"));
            done = true;
        },
        kStepMs);
    // The handler is armed first and the click only queued, so that this function reaches its wait
    // even when the opened dialog runs an event loop of its own.
    testing_support::ClickQueued(button);
    // Both halves are needed: done is set while the dialog may still be closing, and no modal
    // widget is active before it opens either.
    return desk.WaitFor([&] { return done && !QApplication::activeModalWidget(); }, kStepMs, "the layer dialog");
}

// Row whose first column shows exactly this code, the first one on duplicates, or -1; callers
// check for -1 before they click.
int RowOfCode(const QTableView* grid, const QString& code)
{
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, 0).data().toString() == code)
            return r;
    return -1;
}

// The row must exist: for -1 the model index is invalid and there is no cell to aim at.
void ClickGridRow(QTableView* grid, int row)
{
    const QModelIndex cell = grid->model()->index(row, 0);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

}  // namespace

// "维度层" of the pool tree: "增加" opens the dialog for a new layer (name typed, the product
// group ticked by keys), the layer shows under the node; chosen, "修改" opens it with its
// values and takes a new name.
TEST(RiskDialogJourney, TheRiskOfficerAddsALayerAndRenamesIt)
{
    // The journey takes two functions: the script driven in the windows, and a check of the back
    // office's tables, which shows what was stored apart from what the tree displays.
    journeys::RunJourney(
        DemoOperator("wangfang"),
        [](Desk& desk) {
            desk.OpenFromSideBar(QStringLiteral("风险管理"), QStringLiteral("股票池管理"));
            QWidget* w = desk.WaitForWindow(QStringLiteral("股票池管理"), 0);
            ASSERT_TRUE(w);
            auto* tree = Child<QTreeView>(w, "tvtreeType");
            auto* add = Child<QPushButton>(w, "btnLayerAdd");
            auto* modify = Child<QPushButton>(w, "btnLayerModify");
            ASSERT_TRUE(tree && add && modify);
            ASSERT_TRUE(
                desk.WaitFor([&] { return ClickNodeCaptioned(tree, QStringLiteral("维度层")); }, kStepMs, "the layer node"));
            ASSERT_TRUE(desk.WaitFor([&] { return add->isEnabled(); }, kStepMs, "the layer add button"));
            // Declared outside because the dialog is gone by the time it is checked; the modify
            // step below writes to it again.
            QString caption;
            EXPECT_TRUE(WithLayerDialog(desk, add, [&](QWidget* dialog) {
                caption = dialog->windowTitle();
                auto* name = Child<QLineEdit>(dialog, "edtDimLayerName");
                EXPECT_TRUE(name->text().isEmpty());
                name->setFocus();
                QTest::keyClicks(name, QStringLiteral("journey layer"));
                auto* groups = Child<QLineEdit>(dialog, "chkAccountId");
                groups->setFocus();
                // Key 1 typed into the check combo ticks the group with that key and Return closes
                // the list; the edit then shows the keys ticked, here "1".
                QTest::keyClicks(groups, QStringLiteral("1"));
                QTest::keyClick(groups, Qt::Key_Return);
                EXPECT_EQ(groups->text(), QStringLiteral("1"));
            }));
            EXPECT_TRUE(caption.endsWith(QStringLiteral(" - 新增"))) << caption.toStdString();
            ASSERT_TRUE(desk.WaitFor([&] { return ClickNodeCaptioned(tree, QStringLiteral("journey layer")); }, kStepMs,
                                     "the new layer in the tree"));
            ASSERT_TRUE(desk.WaitFor([&] { return modify->isEnabled(); }, kStepMs, "the layer modify button"));
            QString groupsShown;
            EXPECT_TRUE(WithLayerDialog(desk, modify, [&](QWidget* dialog) {
                caption = dialog->windowTitle();
                groupsShown = Child<QLineEdit>(dialog, "chkAccountId")->text();
                auto* name = Child<QLineEdit>(dialog, "edtDimLayerName");
                EXPECT_EQ(name->text(), QStringLiteral("journey layer"));
                name->setFocus();
                // End moves the cursor behind the text and drops any selection, so the keys
                // append: "journey layer" becomes "journey layer 2" instead of being overtyped.
                QTest::keyClick(name, Qt::Key_End);
                QTest::keyClicks(name, QStringLiteral(" 2"));
            }));
            EXPECT_TRUE(caption.endsWith(QStringLiteral(" - 修改"))) << caption.toStdString();
            EXPECT_EQ(groupsShown, QStringLiteral("1"));
            EXPECT_TRUE(desk.WaitFor([&] { return ClickNodeCaptioned(tree, QStringLiteral("journey layer 2")); }, kStepMs,
                                     "the renamed layer in the tree"));
            desk.CloseWithTab(QStringLiteral("股票池管理"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // One string per layer: account type and company number give "41", then each linked
            // account follows as select type and id, "3:1" for the one group ticked. A second
            // group would add a comma and another pair.
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select l.c_account_type || l.l_company_no || '/' || group_concat("
                                                 "a.c_account_select_type || ':' || a.vc_account_id) from "
                                                 "tdimensionlayer l join tdimlayeraccount a on a.l_dimlayer_id = "
                                                 "l.l_dimlayer_id where l.vc_dimlayer_name = 'journey layer 2'"))
                          .toString(),
                      QStringLiteral("41/3:1"));
            // No row under the old name shows that the rename changed the existing layer instead
            // of adding a second one.
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select count(*) from tdimensionlayer where vc_dimlayer_name = "
                                                 "'journey layer'"))
                          .toInt(),
                      0);
        });
}

// The chooser as an outside caller opens it, through the export of the rule window's library
// once the desk has loaded it: the handed-in 600000 listed, 600036 added from the industry
// class's "银行" node, 600000 taken out with "<", the choice handed back.
TEST(RiskDialogJourney, TheExportedSecurityChooserPicksFromTheIndustryTree)
{
    journeys::RunJourney(DemoOperator("wangfang"), [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("风险管理"), QStringLiteral("风险设置"));
        // The company's rules listed, as the guide shows them.
        ASSERT_TRUE(desk.WaitForWindow(QStringLiteral("风险设置"), 10));
        desk.Picture("risk-settings");
        const QByteArray path = QFile::encodeName(QDir(ProgramDir()).filePath(QStringLiteral("libquerydesk.so")));
        // RTLD_NOLOAD hands out a handle only if the library is in the process already, so the
        // test works with the desk's own copy and a null means the window did not load it.
        void* lib = dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD);
        ASSERT_TRUE(lib) << "the rule window's library is loaded";
        using SelectStock = bool (*)(int, int, QStringList*);
        // dlsym returns an untyped pointer, so the compiler cannot check this signature; it has to
        // be kept equal to the export's.
        auto select = reinterpret_cast<SelectStock>(dlsym(lib, "D_DoSelectStock"));
        ASSERT_TRUE(select);
        // The list goes in and out through the same pointer, each entry being code, name and code
        // with suffix, parted by '|'.
        QStringList codes{QStringLiteral("600000|浦发银行|600000SS")};
        QStringList counts, listed;
        // The handler must be armed before select is called, since that call returns with the
        // finished choice and the chooser is operated while it runs.
        testing_support::WhenModalNamed(
            QStringLiteral("frmSelectStock"),
            [&](QWidget* chooser) {
                auto* tabs = Child<QTabBar>(chooser, "TabTrade");
                auto* tree = Child<QTreeWidget>(chooser, "tvTrade");
                auto* stocks = Child<QTableView>(chooser, "GridStocks");
                auto* chosen = Child<QTableView>(chooser, "GridAddStocks");
                auto* count = Child<QLabel>(chooser, "lblCount");
                ASSERT_TRUE(tabs && tree && stocks && chosen && count);
                counts << count->text();
                // The tab is found by its caption, so the order of the tabs does not matter; -1
                // stays when there is none.
                int industry = -1;
                for (int t = 0; t < tabs->count(); ++t)
                    if (tabs->tabText(t) == QStringLiteral("申万行业"))
                        industry = t;
                ASSERT_GE(industry, 0);
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(industry).center());
                // the industry tree and then its securities come in from the back office
                QList<QTreeWidgetItem*> banks;
                // Each poll fills banks anew and the wait succeeds with it non-empty, so front()
                // below is valid.
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] { return !(banks = tree->findItems(QStringLiteral("银行"), Qt::MatchRecursive)).isEmpty(); },
                    kStepMs));
                tree->scrollToItem(banks.front());
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(banks.front()).center());
                ASSERT_TRUE(QTest::qWaitFor([&] { return RowOfCode(stocks, QStringLiteral("600036")) >= 0; }, kStepMs));
                // Read before anything is added: 600000 is among the chosen already and is still
                // expected in this list.
                for (int r = 0; r < stocks->model()->rowCount(); ++r)
                    listed << stocks->model()->index(r, 0).data().toString();
                ASSERT_GE(RowOfCode(stocks, QStringLiteral("600036")), 0);
                ClickGridRow(stocks, RowOfCode(stocks, QStringLiteral("600036")));
                QTest::mouseClick(Child<QPushButton>(chooser, "btnAdd"), Qt::LeftButton);
                counts << count->text();
                // "<" takes the chosen security out again.
                ASSERT_GE(RowOfCode(chosen, QStringLiteral("600000")), 0);
                ClickGridRow(chosen, RowOfCode(chosen, QStringLiteral("600000")));
                QTest::mouseClick(Child<QPushButton>(chooser, "btnDelete"), Qt::LeftButton);
                counts << count->text();
                QTest::mouseClick(Child<QPushButton>(chooser, "btnOK"), Qt::LeftButton);
            },
            kStepMs);
        EXPECT_TRUE(select(0, 0, &codes));
        EXPECT_EQ(counts, (QStringList{QStringLiteral("一共1只股票"), QStringLiteral("一共2只股票"),
                                       QStringLiteral("一共1只股票")}));
        listed.sort();
        EXPECT_EQ(listed, (QStringList{QStringLiteral("600000"), QStringLiteral("600036")}));
        EXPECT_EQ(codes, QStringList{QStringLiteral("600036|招商银行|600036SS")});
        desk.CloseWithTab(QStringLiteral("风险设置"));
    });
}
