// The column chooser over a real grid: rows of the listed columns, frozen rows, applying by
// field name, and a Cancel that changes nothing.
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/selectfields.h"
#include "framework/ui/controls/tests/boxcatcher.h"
#include "framework/ui/forms/syspublic.h"
#include "testing/modal.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "testing/treefixture.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <QTest>

#include <gtest/gtest.h>

using testing_support::Child;
using testing_support::WhenModal;

namespace {

// A plain table of twelve columns, f0 to f11, of which f5 and f9 are kept off the chooser's list,
// so a form over it has ten rows. The model is declared before the grid and so outlives it when
// the fixture is destroyed.
class SelectFieldsTest : public ::testing::Test {
protected:
    ProbeSkin skin;
    QStandardItemModel model{3, 12};
    QTableView grid;
    TDBGridEhFeatures* features = nullptr;
    void SetUp() override
    {
        // The header texts serve as field names: the features and the chooser's cells in these
        // tests refer to columns by them.
        for (int c = 0; c < 12; ++c)
            model.setHeaderData(c, Qt::Horizontal, QStringLiteral("f%1").arg(c));
        grid.setModel(&model);
        features = TDBGridEhFeatures::Of(&grid);
        features->SetSelectVisible(QStringLiteral("f5"), false);
        // The capital letter is deliberate input: the column is named f9, and the count of ten
        // rows below holds only if the lookup ignores case.
        features->SetSelectVisible(QStringLiteral("F9"), false);
    }
    QHeaderView* H() { return grid.horizontalHeader(); }
};

TEST_F(SelectFieldsTest, RowsOfListedColumnsAndFrozenRowsStayPut)
{
    // The count is set before the form is built, because the form takes its starting value from
    // it.
    features->FrozenCols = 2;
    TSelectFieldsForm form(false, true, &grid);
    ASSERT_EQ(form.RowCount(), 10) << "two columns are not listed";
    // Cell takes the column first and then the row. Rows 0 to 4 are f0 to f4, and with f5 not
    // listed row 5 is f6.
    EXPECT_EQ(form.Cell(1, 5), QStringLiteral("f6"));
    EXPECT_EQ(form.UpDownFrozen->value(), 2);
    // The limit is one less than the ten listed columns, so at least one stays unfrozen.
    EXPECT_EQ(form.UpDownFrozen->maximum(), 9);

    form.ToggleCell(2, 0);
    EXPECT_EQ(form.Cell(2, 0), QStringLiteral("1")) << "a frozen row cannot be toggled";
    // The second argument true means up. Rows 0 and 1 are frozen, so row 2 may not move up into
    // them, and row 1 may not move down out of them. Row 3 moving up only swaps with row 2, which
    // gives f0, f1, f3, f2, f4, f6, f7 and so on.
    EXPECT_FALSE(form.MoveRow(2, true)) << "nor be passed upwards";
    EXPECT_FALSE(form.MoveRow(1, false));
    EXPECT_TRUE(form.MoveRow(3, true));
    EXPECT_EQ(form.Cell(1, 2), QStringLiteral("f3"));

    // Dragging a number cell moves its row; dropped on a frozen row it stays.
    QWidget* cells = form.grdColInfo->viewport();
    const auto centre = [&](int row) {
        return form.grdColInfo->visualRect(form.grdColInfo->model()->index(row, 0)).center();
    };
    // Row 6 holds f7 after the move above. Dropped on row 4 it is inserted there and pushes the
    // rest down, giving f0, f1, f3, f2, f7, f4, f6. The events go to the viewport, which is where
    // an item view receives its mouse input.
    QTest::mousePress(cells, Qt::LeftButton, {}, centre(6));
    QTest::mouseRelease(cells, Qt::LeftButton, {}, centre(4));
    EXPECT_EQ(form.Cell(1, 4), QStringLiteral("f7"));
    EXPECT_EQ(form.Cell(1, 5), QStringLiteral("f4"));
    QTest::mousePress(cells, Qt::LeftButton, {}, centre(4));
    QTest::mouseRelease(cells, Qt::LeftButton, {}, centre(0));
    EXPECT_EQ(form.Cell(1, 0), QStringLiteral("f0"));
    EXPECT_EQ(form.Cell(1, 4), QStringLiteral("f7"));

    form.ChkSame->setChecked(true);
    // Column 2 is the show flag and column 3 the print flag. With the box checked, changing the
    // first writes the second too.
    form.ToggleCell(2, 4);
    EXPECT_EQ(form.Cell(2, 4), QStringLiteral("0"));
    EXPECT_EQ(form.Cell(3, 4), QStringLiteral("0")) << "printing follows showing";

    // The catcher has to exist before SetAll, which raises its question inside the call. It
    // records the text and caption, and the cells checked afterwards show that the change went
    // through.
    BoxCatcher yes;
    form.SetAll(3, false);
    EXPECT_EQ(yes.texts, QStringList{QStringLiteral("设置全部字段为不打印吗？")});
    EXPECT_EQ(yes.captions, QStringList{QStringLiteral("全不选")});
    EXPECT_EQ(form.Cell(2, 7), QStringLiteral("0")) << "with the same-as box both columns";
}

TEST_F(SelectFieldsTest, ApplyWorksByFieldNameAndLeavesUnlistedColumnsAlone)
{
    H()->setSectionHidden(5, true);  // unlisted, stays hidden
    grid.resize(500, 200);
    grid.show();
    TSelectFieldsForm form(false, true, &grid);
    // No column is frozen yet, so row 2 may move up. Only rows 1 and 2 change places, so rows 3
    // and 4 are still f3 and f4 for the toggles that follow.
    ASSERT_TRUE(form.MoveRow(2, true));  // f2 before f1
    form.ToggleCell(2, 3);               // f3 hidden
    form.ToggleCell(3, 4);               // f4 not printed
    form.EdtFrozenColNum->setText(QStringLiteral("3"));
    form.chkHighLight->setChecked(true);
    form.chkShowFooter->setChecked(true);
    form.Apply();
    // The header's logicalIndex turns a position on screen into a model column: position 1 now
    // shows f2 and position 2 shows f1.
    EXPECT_EQ(H()->logicalIndex(1), 2);
    EXPECT_EQ(H()->logicalIndex(2), 1);
    EXPECT_TRUE(H()->isSectionHidden(3));
    EXPECT_TRUE(H()->isSectionHidden(5));
    // Neither unlisted column is touched: f5 was hidden beforehand and stays so, while f9 was
    // visible and stays visible.
    EXPECT_FALSE(H()->isSectionHidden(9));
    EXPECT_FALSE(features->PrintVisible(QStringLiteral("f4")));
    EXPECT_TRUE(features->PrintVisible(QStringLiteral("f5")));
    EXPECT_FALSE(GridColumnPrinted(&grid, 4));
    EXPECT_EQ(features->FrozenCols, 3);
    // The three frozen columns stand over the grid's left edge and follow its rows.
    QTableView* frozen = features->FrozenView();
    ASSERT_TRUE(frozen);
    int shown = 0;
    // The frozen view has the same twelve columns and hides those that are not frozen, so counting
    // the sections left visible gives the frozen count.
    for (int c = 0; c < 12; ++c)
        shown += frozen->horizontalHeader()->isSectionHidden(c) ? 0 : 1;
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(frozen->horizontalHeader()->logicalIndex(1), 2) << "in the grid's order";
    EXPECT_FALSE(frozen->horizontalHeader()->isSectionHidden(2));
    EXPECT_TRUE(frozen->horizontalHeader()->isSectionHidden(3));
    // The frozen columns are f0, f2 and f1, so the widths of logical sections 0, 1 and 2 add up to
    // the view's width whatever their order.
    EXPECT_EQ(frozen->width(), H()->sectionSize(0) + H()->sectionSize(1) + H()->sectionSize(2));
    // One selection model for both views means that a cell selected in either is selected in the
    // other.
    EXPECT_EQ(frozen->selectionModel(), grid.selectionModel());
    EXPECT_EQ(features->FooterRowCount, 1);
    EXPECT_TRUE(grid.alternatingRowColors());

    TSelectFieldsForm again(false, true, &grid);
    // Of twelve columns f3 and f5 are hidden, which leaves ten visible. A count of 10 is not below
    // that, so it is applied as 0 and the frozen view goes away.
    again.EdtFrozenColNum->setText(QStringLiteral("10"));
    again.Apply();
    EXPECT_EQ(features->FrozenCols, 0) << "not below the ten visible columns";
    EXPECT_EQ(features->FrozenView(), nullptr);
}

TEST_F(SelectFieldsTest, CancelChangesNothingAndLayoutsShowFrozenColumnsAgain)
{
    // The flags are made to disagree with what is visible: f1 is shown but not printed, f2 is
    // hidden but printed. If opening the chooser brought them into line and Cancel kept that, one
    // of the checks below would fail.
    features->PrintSameAsVisible = true;
    features->SetPrintVisible(QStringLiteral("f1"), false);
    H()->setSectionHidden(2, true);
    int result = -1;
    // Set before the call, since ShowColumnChooser returns only once the dialog is closed.
    WhenModal([](QWidget* w) { Child<QPushButton>(w, "btnCancel")->click(); });
    result = ShowColumnChooser(&grid, false, true);
    EXPECT_EQ(result, mrCancel);
    EXPECT_FALSE(features->PrintVisible(QStringLiteral("f1"))) << "Cancel leaves the print flags as they were";
    EXPECT_TRUE(features->PrintVisible(QStringLiteral("f2")));
    EXPECT_TRUE(H()->isSectionHidden(2));

    // A restored layout that hid a frozen column shows it again.
    features->FrozenCols = 2;
    H()->setSectionHidden(0, true);
    H()->setSectionHidden(1, true);
    H()->setSectionHidden(5, true);
    // With two frozen columns only positions 0 and 1 are shown again; column 2, hidden earlier in
    // the test, stays hidden.
    ReshowFrozenColumns(&grid);
    EXPECT_FALSE(H()->isSectionHidden(0));
    EXPECT_FALSE(H()->isSectionHidden(1));
    EXPECT_TRUE(H()->isSectionHidden(2)) << "past the frozen count";
}

// The query panes show a tree dataset in a tree view: the same chooser, frozen columns and
// footer strip work on it by the tree's field names.
TEST(SelectFieldsTree, ChooserFrozenColumnsAndFooterWorkOnATreeGrid)
{
    ProbeSkin skin;
    TKwDataSet source;
    TjwTreeDataSet tree;
    testing_support::LoadPositions(source, {{"F", "K", "600000", 60}, {"F", "K", "600001", 40}});
    testing_support::SetUpPositionTree(tree, source);
    QWidget host;
    auto* box = new QVBoxLayout(&host);
    auto* grid = new TKwTreeGrid(&host);
    box->addWidget(grid);
    TKwGridTreeEx link(&tree);
    // The tree view is linked before the dataset is opened, so its columns and rows come through
    // the link.
    link.SetDbgridEh(grid);
    tree.Open();
    host.resize(500, 300);
    host.show();

    QHeaderView* header = GridHeader(grid);
    // A tree view has header() where a table has horizontalHeader(); GridHeader lets the same code
    // serve both.
    ASSERT_EQ(header, grid->header());
    EXPECT_EQ(GridFieldName(grid, 2), QStringLiteral("qty"));
    TDBGridEhFeatures* features = TDBGridEhFeatures::Of(grid);
    // The text is fixed, not summed by the footer, though it equals the loaded quantities: 60 + 40
    // = 100.
    features->SetColumnFooter(QStringLiteral("qty"), {TFooterValueType::fvtStaticText, {}, QStringLiteral("100")});

    TSelectFieldsForm form(false, true, grid);
    ASSERT_EQ(form.RowCount(), 3);
    EXPECT_EQ(form.Cell(1, 1), QStringLiteral("code"));
    form.ToggleCell(2, 1);
    form.EdtFrozenColNum->setText(QStringLiteral("1"));
    form.chkShowFooter->setChecked(true);
    form.Apply();
    EXPECT_TRUE(header->isSectionHidden(1));
    EXPECT_TRUE(GridColumnPrinted(grid, 2));
    ASSERT_TRUE(features->FrozenView());
    EXPECT_EQ(features->FrozenView()->width(), header->sectionSize(0)) << "the tree column stays at the left";
    ASSERT_TRUE(features->Footer());
    EXPECT_TRUE(features->Footer()->isVisible());
    EXPECT_EQ(features->Footer()->TextOf(2), QStringLiteral("100"));
    // The grid is item 0 of the host's layout, so index 1 is directly below it. The footer is
    // placed in that layout, which is why the grid is put in one here.
    EXPECT_EQ(box->indexOf(features->Footer()), 1) << "the strip stands under the grid";
}

// A click on a frozen column is the grid's own, wherever the grid is scrolled: its clicked
// signal tells the cell, and a tree grid's node toggles under the frozen tree column.
TEST_F(SelectFieldsTest, AClickOnAFrozenColumnIsTheGridsClickWhileScrolled)
{
    grid.resize(300, 200);
    grid.show();
    features->FrozenCols = 2;
    // Setting FrozenCols only stores the count; this call brings the frozen view into line with
    // it, and the view is fetched after that.
    features->ApplyFrozenCols();
    // At the right end of the range the grid's own first columns are scrolled away, so the click
    // has to go through the frozen view. The assertion below makes sure there was a range to
    // scroll.
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    ASSERT_GT(grid.horizontalScrollBar()->value(), 0);
    QTableView* frozen = features->FrozenView();
    ASSERT_TRUE(frozen && frozen->isVisible());
    QModelIndex clicked;
    QObject::connect(&grid, &QAbstractItemView::clicked, [&](const QModelIndex& i) { clicked = i; });
    // The frozen view shares the grid's model, so the same index serves both, but the click point
    // must come from the frozen view's own visualRect.
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, frozen->visualRect(model.index(2, 1)).center());
    EXPECT_EQ(clicked, model.index(2, 1));
    EXPECT_TRUE(grid.selectionModel()->isSelected(model.index(2, 1)));
    // Making a cell current can scroll a view to it, which here would jump back to the left; the
    // position has to survive the click.
    EXPECT_EQ(grid.horizontalScrollBar()->value(), grid.horizontalScrollBar()->maximum()) << "the grid stays scrolled";
}

TEST(SelectFieldsTree, AFrozenTreeColumnTogglesItsNodesAndKeepsTheGridsRowHeight)
{
    ProbeSkin skin;
    TKwDataSet source;
    TjwTreeDataSet tree;
    testing_support::LoadPositions(source, {{"F", "K", "600000", 60}, {"F", "K", "600001", 40}});
    testing_support::SetUpPositionTree(tree, source);
    TKwTreeGrid grid;
    TKwGridTreeEx link(&tree);
    link.SetDbgridEh(&grid);
    grid.resize(200, 300);
    grid.show();
    TDBGridEhFeatures* features = TDBGridEhFeatures::Of(&grid);
    features->FrozenCols = 1;
    // The frozen view is created while the tree is still closed, so it has to pick up the rows and
    // their heights when they arrive later.
    features->ApplyFrozenCols();  // before the rows come
    tree.Open();
    tree.FullExpand(true);
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    QTableView* frozen = features->FrozenView();
    ASSERT_TRUE(frozen);
    ASSERT_GT(grid.model()->rowCount(), 1);
    // Row 1 is compared because a difference in row height shows from the second row on, while row
    // 0 could start level in both views.
    const QRect mine = frozen->visualRect(grid.model()->index(1, 0)), its = grid.visualRect(grid.model()->index(1, 0));
    EXPECT_EQ(std::make_pair(mine.top(), mine.bottom()), std::make_pair(its.top(), its.bottom())) << "the rows line up";
    const int rows = grid.model()->rowCount();
    // The first node's glyph, at its level's indent.
    TjwTreeNode* first = tree.GetRootNode()->GetVisibleNode(0);
    ASSERT_TRUE(first);
    const QRect cell = frozen->visualRect(grid.model()->index(0, 0));
    // The point is half an indent step before the end of the node's indent: half a step in at
    // level 1, one and a half at level 2. That hits the glyph and not the text beside it.
    QTest::mouseClick(
        frozen->viewport(), Qt::LeftButton, {},
        QPoint(cell.left() + TKwGridTreeEx::kIndent * first->Level - TKwGridTreeEx::kIndent / 2, cell.center().y()));
    // Both positions have the same F and K, so they hang under a single top node, and collapsing
    // it leaves one row. The earlier count was taken before the click for the message.
    EXPECT_EQ(grid.model()->rowCount(), 1) << "collapsed from " << rows << " rows";
}

}  // namespace
