/*
 * Exercises the tree-in-a-grid view from outside: small position sets are loaded into a dataset, a
 * tree is built over it, a link hooks the tree to a grid, and the results are read back as record
 * counts, model texts, header state or pixels. The fixture opens the tree after the link has its
 * grid, because opening is what hooks the grid. Tests that need other data build the same chain
 * locally: source, tree, grid, link, then open. Drawn cells are checked beside the model's own
 * answers, so painting and model cannot drift apart unnoticed.
 */
#include "framework/data/tree/view/kwgridtreeex.h"

#include "framework/data/query/rowpacket.h"
#include "testing/drawn.h"
#include "testing/modelcheck.h"
#include "testing/treefixture.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// Declaration order matters here: members die in reverse, so the checker goes first, then the
// link, the grid, the tree and at last the source the tree was built from. A member added later
// has to keep each object behind the ones it points at.
class TreeGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Four positions give nine visible rows: 0 F, 1 K, 2 600000, 3 600001, 4 L, 5 000001, 6 G,
        // 7 K, 8 600000. The row numbers, counts and totals in the tests below rest on this
        // layout, so a changed position here means working them out again.
        testing_support::LoadPositions(
            source, {{"F", "K", "600000", 60}, {"F", "K", "600001", 40}, {"F", "L", "000001", 5}, {"G", "K", "600000", 1}});
        testing_support::SetUpPositionTree(tree, source);
        link.SetDbgridEh(&grid);
        grid.resize(640, 400);
        // The tree column is made 200 wide so that a click at 190 still falls in it while lying
        // well past a short caption.
        grid.header()->resizeSection(0, 200);
        grid.show();
        tree.Open();
        // A fatal failure here makes the test framework skip the test's body, so no test runs on a
        // tree of another shape. TearDown still runs then, with checked_ null, which reset()
        // accepts.
        ASSERT_EQ(tree.RecordCount(), 9);
        checked_ = std::make_unique<TModelChecked>(link.Model());
    }
    // Drops the checker while the link it took the model from is still alive.
    void TearDown() override { checked_.reset(); }
    // A viewport point dx pixels in from the left edge of the row's first cell, at half the row's
    // height. It asks the grid for the cell's place on each call, so it stays right after rows
    // fold or columns change.
    QPoint At(int row, int dx)
    {
        const QRect r = grid.visualRect(link.Model()->index(row, 0));
        return QPoint(r.left() + dx, r.center().y());
    }
    void Click(int row, int dx) { QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, At(row, dx)); }
    // Draws one cell off screen, 120 pixels wide. Pixel 119 is therefore the last column, which
    // the check-box and alignment tests rely on.
    QImage Render(int row, int column) { return testing_support::DrawnTreeCell(link, row, column, 120, Qt::gray); }

    TKwDataSet source;
    TjwTreeDataSet tree;
    TKwTreeGrid grid;
    TKwGridTreeEx link{&tree};
    std::unique_ptr<TModelChecked> checked_;
};

}  // namespace

// The tests' dx values follow from the 16-pixel indent per level: a level 1 row has its glyph at
// 0..16 and its caption from 16, a level 2 row each of them 16 further right. The steps build on
// each other, since every toggle leaves the tree as the next click finds it.
TEST_F(TreeGrid, GlyphAndCaptionClicksToggle)
{
    // Row 1 is class K of fund F (level 2): glyph at 16..32, caption from 32.
    Click(1, 20);
    // K hides its two securities: 9 - 2 = 7.
    EXPECT_EQ(tree.RecordCount(), 7) << "glyph click collapses K";
    Click(1, 36);
    EXPECT_EQ(tree.RecordCount(), 9) << "caption click expands it again";
    Click(1, 190);
    EXPECT_EQ(tree.RecordCount(), 9) << "far right of the caption only selects";
    // The click moved the current record without folding anything. Record numbers start at 1 and
    // rows at 0, so row 1 is record 2.
    EXPECT_EQ(tree.RecNo(), 2);
    Click(1, 8);
    EXPECT_EQ(tree.RecordCount(), 9) << "left of the glyph does not toggle";

    link.OnlyClickIconToExpan = true;
    // On row 0, a level 1 row, 20 lies just past the glyph and so in the caption, the spot that
    // toggled before the option was set.
    Click(0, 20);
    EXPECT_EQ(tree.RecordCount(), 9) << "caption no longer toggles";
    Click(0, 6);
    // Five rows go from under F (K, its two codes, L and its one code), and 9 - 5 = 4 leaves F, G,
    // G's class and its code.
    EXPECT_EQ(tree.RecordCount(), 4) << "the glyph does: F folds its six rows";

    // The space key acts on the current record, so F is made current first; it is still folded
    // from the click above, and the key opens it.
    tree.SetRecNo(1);
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(tree.RecordCount(), 9) << "space toggles the current node";

    // Clicks on other columns leave the tree alone.
    const QRect other = grid.visualRect(link.Model()->index(1, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, other.center());
    EXPECT_EQ(tree.RecordCount(), 9);
}

// Covers the footer's three states: drawn, switched off on the tree, and left to the grid after
// closing.
TEST_F(TreeGrid, FooterCountsAndTotals)
{
    EXPECT_EQ(grid.FooterCellText(0), QStringLiteral("5个分类结点;4条证券"));
    // The total counts each security once, 60 + 40 + 5 + 1 = 106; adding the group rows' sums as
    // well would give a multiple of it.
    EXPECT_EQ(grid.FooterCellText(2), QStringLiteral("106.00"));
    EXPECT_EQ(grid.FooterCellText(1), QString()) << "codes differ: no common code";
    // What the grid keeps under its rows, above its scroll bar.
    const auto roomUnderRows = [this] {
        // The horizontal scroll bar also sits under the viewport, so its height is taken off while
        // it shows; what is left is the room reserved for the footer line alone.
        const QScrollBar* bar = grid.horizontalScrollBar();
        return grid.contentsRect().bottom() - grid.viewport()->geometry().bottom() - (bar->isVisible() ? bar->height() : 0);
    };
    EXPECT_TRUE(grid.Footer()->isVisible());
    tree.CloseFooterDraw = true;
    // The text goes empty as soon as the flag is set, while hiding the line and giving back its
    // room wait for the refresh and the layout that follows.
    EXPECT_EQ(grid.FooterCellText(0), QString());
    // A tree with its footer off keeps no empty line under its rows once laid out again.
    tree.Refresh();
    // The grid lays itself out again from the event loop, so pending events must run before
    // visibility and geometry are read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(grid.Footer()->isVisible());
    EXPECT_EQ(roomUnderRows(), 0);
    tree.CloseFooterDraw = false;
    tree.Refresh();
    QCoreApplication::processEvents();
    EXPECT_TRUE(grid.Footer()->isVisible());
    EXPECT_EQ(roomUnderRows(), TKwTreeGrid::kFooterHeight);
    tree.Close();
    EXPECT_EQ(grid.FooterCellText(0), QString()) << "a closed tree leaves the footer to the grid";

    TjwTreeDataSet empty;
    TKwDataSet none;
    testing_support::LoadPositions(none, {});
    testing_support::SetUpPositionTree(empty, none);
    TKwTreeGrid g2;
    TKwGridTreeEx l2(&empty);
    l2.SetDbgridEh(&g2);
    empty.Open();
    // An open tree with no rows still reports its counts as zeros; only a closed or switched-off
    // footer is blank.
    EXPECT_EQ(g2.FooterCellText(0), QStringLiteral("0个分类结点;0条证券"));
}

TEST_F(TreeGrid, AWindowsOwnFooterOutlivesTheTreeReopening)
{
    // The handler calls OwnFooterCell because FooterCell would ask this same handler again. It
    // answers for all columns, so the empty string it returns for the others replaces the tree's
    // own text there.
    link.OnFooterCell = [this](int column, Qt::Alignment& align) {
        return column == 2 ? link.OwnFooterCell(column, align).remove(QStringLiteral(".00")) : QString();
    };
    EXPECT_EQ(grid.FooterCellText(2), QStringLiteral("106"));
    tree.Close();
    tree.Open();
    EXPECT_EQ(grid.FooterCellText(2), QStringLiteral("106")) << "the reopened tree hooks the grid again";
    // Column 0 stays blank although the tree has counts to show: an empty answer from the handler
    // counts as an answer.
    EXPECT_EQ(grid.FooterCellText(0), QString());
}

// Column 0 is 40 wide, too narrow for the count, and column 1 next to it has an empty footer text.
// Dark pixels inside column 1 can then only come from the count running on.
TEST_F(TreeGrid, FooterCountReadsWholeOverTheEmptyCellsAfterIt)
{
    // The tree column narrower than its count: the code column beside it has no total.
    grid.header()->resizeSection(0, 40);
    grid.header()->resizeSection(1, 240);
    ASSERT_EQ(grid.FooterCellText(1), QString());
    QCoreApplication::processEvents();
    const QImage line = grid.Footer()->grab().toImage();
    // Tells whether a footer cell holds dark pixels. Three pixels are left out along each side so
    // that frame and separator lines are not taken for text.
    const auto inked = [&](int column) {
        const int left = grid.header()->sectionViewportPosition(column);
        const int right = left + grid.header()->sectionSize(column);
        for (int x = left + 3; x < right - 3; ++x)
            for (int y = 3; y < line.height() - 3; ++y)
                if (qGray(line.pixel(x, y)) < 96)
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(0));
    EXPECT_TRUE(inked(1)) << "the count goes on in the cell after the tree column, not cut at its edge";
    EXPECT_TRUE(inked(2)) << "a total keeps its own cell";
}

// Each title click makes an index under a new, numbered name and drops the one before it, so the
// list holds one index however often titles are clicked.
TEST_F(TreeGrid, TitleClicksSortThroughFreshIndexes)
{
    int ownClicks = 0;
    grid.OnTitleClick = [&](int) { ++ownClicks; };
    const int qtyColumn = 2;
    // The point is taken from the header's current section position, a few pixels inside the
    // quantity title.
    const QPoint title(grid.header()->sectionViewportPosition(qtyColumn) + 5, grid.header()->height() / 2);
    QTest::mouseClick(grid.header()->viewport(), Qt::LeftButton, {}, title);
    EXPECT_EQ(tree.IndexName(), QStringLiteral("MyIndexName1"));
    // Ascending by the summed quantity, G with 1 comes before F with 60 + 40 + 5 = 105. The number
    // in brackets is the count of securities, not the quantity.
    EXPECT_EQ(link.Model()->CellText(0, 0), QStringLiteral("G[1]")) << "1 before 105";
    QTest::mouseClick(grid.header()->viewport(), Qt::LeftButton, {}, title);
    EXPECT_EQ(tree.IndexName(), QStringLiteral("MyIndexName2"));
    // The second click turned the order round, so the field is now listed as descending and F[3]
    // leads again.
    ASSERT_EQ(tree.IndexDefs().size(), 1u);
    EXPECT_EQ(tree.IndexDefs()[0].Name, QStringLiteral("MyIndexName2"));
    EXPECT_EQ(tree.IndexDefs()[0].DescFields, QStringLiteral("qty"));
    EXPECT_EQ(link.Model()->CellText(0, 0), QStringLiteral("F[3]"));
    // The window's own handler ran for both clicks, although the tree handles title clicks while
    // it is hooked.
    EXPECT_EQ(ownClicks, 2);

    // One substitution: the tree column sorts by code once.
    tree.SetTreeColumn(QStringLiteral("theLayerField"), QStringLiteral("code"));
    // The signal is raised directly, which takes the same path as a mouse click without depending
    // on where the section lies. The substitute field is used up by this click, so the next one
    // sorts by the tree column itself.
    grid.header()->sectionClicked(0);
    EXPECT_EQ(tree.IndexDefs()[0].Fields, QStringLiteral("code"));
    grid.header()->sectionClicked(0);
    EXPECT_EQ(tree.IndexDefs()[0].Fields, QStringLiteral("theLayerField"));
}

// Closing gives back the delegate but keeps the header's state, so a reopened tree looks as the
// user left it.
TEST_F(TreeGrid, ClosingHandsTheGridBack)
{
    // Taken while the tree is open, so this is the link's delegate and not the one the grid had
    // before.
    QAbstractItemDelegate* mine = grid.itemDelegate();
    EXPECT_TRUE(link.Hooked());
    // The columns the tree was given, their widths and what is hidden outlast a close.
    grid.header()->resizeSection(0, 150);
    grid.header()->setSectionHidden(2, true);
    tree.Close();
    EXPECT_FALSE(link.Hooked());
    EXPECT_NE(grid.itemDelegate(), mine);
    // The columns stay in place after the close. Were they dropped, the header would lose the
    // width and the hidden state checked below.
    EXPECT_EQ(grid.header()->count(), tree.FieldCount());
    tree.Open();
    EXPECT_EQ(grid.itemDelegate(), mine);
    EXPECT_EQ(grid.header()->sectionSize(0), 150);
    EXPECT_TRUE(grid.header()->isSectionHidden(2));
    Click(0, 6);
    EXPECT_EQ(tree.RecordCount(), 4);
}

// The glyph index depends on whether the row is the first record, whether a sibling follows it,
// and whether a group is open. Folding alone changes it: K goes from 7 to 1, G from 5 to 3, F from
// 6 to 4.
TEST_F(TreeGrid, GlyphsByPosition)
{
    TDBTreeNode* root = tree.GetRootNode();
    TjwTreeNode* f = root->GetItem(0);
    TjwTreeNode* g = root->GetItem(1);
    TjwTreeNode* k = f->GetItem(0);
    struct Case {
        const TjwTreeNode* node;
        bool first;
        int glyph;
    };
    // Of the two securities under K, the first has a sibling after it and gets 2, the last gets 0.
    // As the first record they differ again: 9 with a sibling below, and -1, no glyph, for a lone
    // one with nothing to connect to.
    const Case cases[] = {
        {f, true, 6},
        {k, false, 7},
        {k->GetItem(0), false, 2},
        {k->GetItem(1), false, 0},
        {g, false, 5},
        {k->GetItem(0), true, 9},
        {g->GetItem(0)->GetItem(0), true, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TKwGridTreeEx::GlyphIndex(c.node, c.first), c.glyph) << c.node->Caption.toStdString();
    // Nodes are folded without a refresh; GlyphIndex is static and reads the node itself, so
    // neither link nor grid has to catch up.
    k->Collapse(false);
    g->Collapse(false);
    EXPECT_EQ(TKwGridTreeEx::GlyphIndex(k, false), 1);
    EXPECT_EQ(TKwGridTreeEx::GlyphIndex(g, false), 3);
    f->Collapse(false);
    EXPECT_EQ(TKwGridTreeEx::GlyphIndex(f, true), 4);
    EXPECT_EQ(link.GlyphCount(), 13);
}

// Pixel (1, 1) lies in a corner the text does not reach, so it tells the fill, while the text's
// colour is found by searching the whole cell.
TEST_F(TreeGrid, RowColours)
{
    auto render = [this](int row, int column) { return Render(row, column); };
    tree.GetRootNode()->GetItem(0)->RowColor = std::make_unique<uint32_t>(0);
    tree.DrawColorToBackGround = true;
    QImage black = render(0, 2);
    // A colour of 0 is a real colour, black, and fills the group row. Whether a row has a colour
    // is told by its pointer being set, not by the value being nonzero.
    EXPECT_EQ(QColor(black.pixel(1, 1)), QColor(Qt::black));
    bool white = false;
    for (int x = 0; x < black.width() && !white; ++x)
        for (int y = 0; y < black.height() && !white; ++y)
            white = QColor(black.pixel(x, y)) == QColor(Qt::white);
    EXPECT_TRUE(white) << "the total is written in the inverse colour";
    // Row 3 is the fourth record, an even one, and gets the pale band; row 2, the third, does not.
    EXPECT_EQ(QColor(render(3, 2).pixel(1, 1)), QColor(247, 255, 247)) << "even data record";
    EXPECT_NE(QColor(render(2, 2).pixel(1, 1)), QColor(247, 255, 247));
    // A data record's own colour writes its text; the band stays.
    tree.GetRootNode()->GetVisibleNode(3)->RowColor = std::make_unique<uint32_t>(0x0000FF);
    // The value 0x0000FF set above comes out as Qt::red, so the lowest byte holds red; read as an
    // RGB hex number it would be blue.
    const QImage red = render(3, 2);
    EXPECT_EQ(QColor(red.pixel(1, 1)), QColor(247, 255, 247));
    bool redText = false;
    for (int x = 0; x < red.width() && !redText; ++x)
        for (int y = 0; y < red.height() && !redText; ++y)
            redText = QColor(red.pixel(x, y)) == QColor(Qt::red);
    EXPECT_TRUE(redText);
}

// Works on the model alone, without grid or link, and the row count of 4 shows that it follows the
// tree's opening by itself.
TEST(TreeGridModel, BooleanColumnsShowCheckBoxes)
{
    TKwDataSet source;
    testing_support::LoadPositions(source, {{"F", "K", "600000", 60}, {"F", "K", "600001", 5}});
    TjwTreeDataSet tree;
    testing_support::SetUpPositionTree(tree, source);
    tree.AddField(QStringLiteral("large"), kwfield::ftBoolean, 0, false, TKwFieldDef::fkInternalCalc);
    tree.OnCalcFields = [](TjwTreeDataSet* ds) {
        // Group rows are passed over, so their field has no value. That makes a third state beside
        // checked and unchecked: row 1 shows no box, row 2 is checked as 60 > 10, row 3 unchecked
        // as 5 is not.
        if (ds->GetCurrentNode() && !ds->GetCurrentNode()->RowData->IsGroup)
            ds->FieldByName(QStringLiteral("large")).SetValue(ds->FieldByName(QStringLiteral("qty")).AsFloat() > 10);
    };
    TjwTreeModel model(&tree);
    TModelChecked checked(&model);
    tree.Open();
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.data(model.index(2, 3), Qt::CheckStateRole), QVariant(Qt::Checked));
    EXPECT_EQ(model.data(model.index(3, 3), Qt::CheckStateRole), QVariant(Qt::Unchecked));
    EXPECT_FALSE(model.data(model.index(1, 3), Qt::CheckStateRole).isValid()) << "no value on the class row";
    // A check-box column gives no display text, or the Boolean's text would be drawn next to its
    // box.
    EXPECT_FALSE(model.data(model.index(2, 3), Qt::DisplayRole).isValid());
    EXPECT_EQ(model.data(model.index(2, 2), Qt::DisplayRole), QVariant(QStringLiteral("60")));
    // The one pass a painted cell asks answers every role as data() does.
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c) {
            // The roles are asked in one call on purpose: multiData shares the cell's text between
            // them, and one role's answer must not leak into another's.
            std::array<QModelRoleData, 5> roles{QModelRoleData(Qt::DisplayRole), QModelRoleData(Qt::CheckStateRole),
                                                QModelRoleData(Qt::EditRole), QModelRoleData(Qt::TextAlignmentRole),
                                                QModelRoleData(Qt::BackgroundRole)};
            model.multiData(model.index(r, c), roles);
            for (const QModelRoleData& role : roles)
                EXPECT_EQ(role.data(), model.data(model.index(r, c), role.role()))
                    << "row " << r << " column " << c << " role " << role.role();
        }
}

namespace {

// The grid's own drawing before the tree took it: a magenta cell.
class MarkingDelegate : public QStyledItemDelegate {
public:
    // Leaves out the base class's painting, so a magenta corner pixel proves that this delegate
    // drew the cell.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        p->fillRect(option.rect, Qt::magenta);
    }
};

struct ExemptCase {
    const char* name;
    int column;
    int tag;
    bool images;
    bool checkboxes;
    // The expected result; the members above are the column settings that lead to it.
    bool grids;  // the grid's own drawing paints the cell
};

// Inherits the fixture, so each case gets a newly opened tree and grid and its settings cannot
// reach the next one.
class TreeGridExempt : public TreeGrid, public ::testing::WithParamInterface<ExemptCase> { };

}  // namespace

// Marked (Tag 888), picture and check-box columns are drawn by the grid as before; the first
// column's own check box is drawn by the tree.
TEST_P(TreeGridExempt, ColumnsLeftToTheGridsDrawing)
{
    // The tree is closed before the delegate is set and opened after it: hooking remembers the
    // delegate the grid has at that moment, and one set on a hooked grid would replace the tree's
    // instead.
    MarkingDelegate marking;
    tree.Close();
    grid.setItemDelegate(&marking);
    tree.Open();
    const ExemptCase& c = GetParam();
    TKwTreeGrid::TColumnSettings& s = grid.Column(c.column);
    s.Tag = c.tag;
    if (c.images)
        s.ImageList << QPixmap(16, 16);
    // Set in every case, false included. On the first column this replaces the check box the tree
    // turned on when it opened, so the Tag case there tests the tag alone.
    s.Checkboxes = c.checkboxes;
    EXPECT_EQ(QColor(Render(3, c.column).pixel(1, 1)) == QColor(Qt::magenta), c.grids);
    tree.Close();
    // The marking delegate dies with this function while the fixture's grid lives on. Closing
    // first hands it back to the grid, and only then can the grid be told to let go of it.
    grid.setItemDelegate(nullptr);
}

// The tag 887 case shows that 888 is matched exactly and that another nonzero tag exempts nothing.
// The last two cases show the same check-box setting deciding differently by the column's place.
INSTANTIATE_TEST_SUITE_P(Columns, TreeGridExempt,
                         ::testing::Values(ExemptCase{"Tag888", 2, 888, false, false, true},
                                           ExemptCase{"Tag888OnTheTreeColumn", 0, 888, false, false, true},
                                           ExemptCase{"OtherTag", 2, 887, false, false, false},
                                           ExemptCase{"ImageList", 2, 0, true, false, true},
                                           ExemptCase{"CheckBoxesAfterTheFirst", 2, 0, false, true, true},
                                           ExemptCase{"CheckBoxesOfTheFirst", 0, 0, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A calculated or lookup column sorts by the fields it is worked out from; one without them
// leaves the tree unsorted.
TEST(TreeGridTitles, CalculatedAndLookupColumnsSortByTheirKeyFields)
{
    struct Case {
        TKwFieldDef::Kind kind;
        const char* keys;
        const char* fields;  // of the index made, nullptr for none
        const char* firstRow;
    };
    // The lookup keys carry blanks around a name, which must be trimmed away in the index: " code
    // ;qty" becomes "code;qty". Unsorted the tree starts with F[3]; by quantity it starts with
    // G[1], as 1 is less than 105.
    const Case cases[] = {
        {TKwFieldDef::fkCalculated, "qty", "qty", "G[1]"},
        {TKwFieldDef::fkLookup, " code ;qty", "code;qty", "F[3]"},
        {TKwFieldDef::fkCalculated, "", nullptr, "F[3]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        TKwDataSet source;
        testing_support::LoadPositions(
            source, {{"F", "K", "600000", 60}, {"F", "K", "600001", 40}, {"F", "L", "000001", 5}, {"G", "K", "600000", 1}});
        TjwTreeDataSet tree;
        testing_support::SetUpPositionTree(tree, source);
        tree.AddField(QStringLiteral("worth"), kwfield::ftFloat, 0, false, c.kind);
        tree.FieldByName(QStringLiteral("worth")).KeyFields = QString::fromUtf8(c.keys);
        TKwTreeGrid grid;
        TKwGridTreeEx link(&tree);
        link.SetDbgridEh(&grid);
        tree.Open();
        // Column 3 is the added field, after the tree column, code and quantity. No value is ever
        // worked out for it, so a changed order can only come from its key fields.
        grid.header()->sectionClicked(3);
        if (c.fields) {
            ASSERT_EQ(tree.IndexDefs().size(), 1u);
            EXPECT_EQ(tree.IndexDefs()[0].Fields, QString::fromUtf8(c.fields));
            EXPECT_EQ(tree.IndexName(), QStringLiteral("MyIndexName1"));
        } else {
            // Without key fields the click makes no index, rather than one with an empty field
            // list.
            EXPECT_TRUE(tree.IndexName().isEmpty());
        }
        EXPECT_EQ(link.Model()->CellText(0, 0), QString::fromUtf8(c.firstRow));
    }
}

// The first column of an editable grid shows check boxes and is read-only; a column moved
// into the first place takes that over and the one it replaced gets its own settings back,
// as does the grid when the tree hands it back.
TEST_F(TreeGrid, TheFirstColumnsCheckBoxFollowsItsPlace)
{
    // Columns are named by their logical numbers throughout, which stay with a column when it
    // moves; moveSection takes visual places. Column 1 starts out writable so that getting its
    // setting back can be told from keeping it.
    grid.Column(1).ReadOnly = false;
    EXPECT_TRUE(link.ShowsCheckboxes(0));
    EXPECT_TRUE(grid.ColumnAt(0).ReadOnly);
    EXPECT_NE(QColor(Render(3, 0).pixel(119, 10)), QColor(Qt::black)) << "the tree column hides its box";

    grid.header()->moveSection(2, 1);
    EXPECT_TRUE(link.ShowsCheckboxes(0)) << "a move behind the first place changes nothing";
    // After the move above the columns stand as 0, 2, 1, so column 1 is at visual place 2; moving
    // it to the front gives 1, 0, 2.
    grid.header()->moveSection(grid.header()->visualIndex(1), 0);
    EXPECT_FALSE(link.ShowsCheckboxes(0));
    EXPECT_FALSE(grid.ColumnAt(0).ReadOnly);
    EXPECT_TRUE(link.ShowsCheckboxes(1));
    EXPECT_TRUE(grid.ColumnAt(1).ReadOnly);
    EXPECT_EQ(QColor(Render(3, 1).pixel(119, 10)), QColor(Qt::black)) << "the box's line along the right edge";

    // Taking the grid away gives the first column its settings back as closing does. Checkboxes
    // returns to unset, not to false, so a Boolean field there would show its boxes again.
    link.SetDbgridEh(nullptr);
    EXPECT_FALSE(grid.ColumnAt(1).Checkboxes.has_value());
    EXPECT_FALSE(grid.ColumnAt(1).ReadOnly);

    TKwTreeGrid readOnly;
    readOnly.setEditTriggers(QAbstractItemView::NoEditTriggers);
    link.SetDbgridEh(&readOnly);
    EXPECT_FALSE(readOnly.ColumnAt(0).Checkboxes.has_value()) << "a grid that allows no edits keeps its column";
}

// A grid destroyed while the tree is shown in it is forgotten; the tree goes on without it.
TEST_F(TreeGrid, AGridDestroyedUnderTheLinkIsForgotten)
{
    {
        // The grid dies at the end of this block with the link still hooked to it, so the link has
        // to let go during the grid's destruction.
        TKwTreeGrid other;
        link.SetDbgridEh(&other);
        other.show();
        EXPECT_TRUE(link.Hooked());
    }
    EXPECT_EQ(link.DbgridEh(), nullptr);
    EXPECT_FALSE(link.Hooked());
    tree.SetRecNo(1);
    // Folding after the grid is gone makes the tree notify a link that has no grid. The usual 4
    // rows show that the tree's own state does not depend on one.
    tree.SetExpanded(false);
    EXPECT_EQ(tree.RecordCount(), 4);
    // The link is still usable: given a grid while the tree is open, it hooks at once without a
    // reopening.
    link.SetDbgridEh(&grid);
    EXPECT_TRUE(link.Hooked());
}

// The grid keeps the sizes its cells and titles measured: they must stay the stock sizes when
// texts, fonts and titles change under them.
TEST(TreeGridSizes, CellsAndTitlesMeasureAsTheStockGridDoes)
{
    // The texts cover what a size kept per text could get wrong: an empty one, one of two lines,
    // Chinese and Latin ones, and a single letter. Column 1 doubles each text, for other widths.
    QStandardItemModel model(0, 3);
    const QStringList texts = {QStringLiteral("600000"),     QStringLiteral("浦发银行"),     QString(),
                               QStringLiteral("两行\n文字"), QStringLiteral("1,234,567.89"), QStringLiteral("W")};
    for (const QString& t : texts)
        model.appendRow({new QStandardItem(t), new QStandardItem(t + t), new QStandardItem(QStringLiteral("x"))});
    // Each cell of column 2 holds "x", so the icon gives one text two sizes. The size kept without
    // an icon must not be given for the cell that has one.
    model.item(5, 2)->setIcon(QIcon(QPixmap(16, 16)));
    model.setHorizontalHeaderLabels({QStringLiteral("证券代码"), QStringLiteral("名称"), QStringLiteral("Q")});

    TKwTreeGrid grid;
    QTreeView stock;
    // titles as the grid sets them up: clickable, with room for the sort mark
    stock.header()->setSectionsClickable(true);
    stock.header()->setSortIndicatorShown(true);
    grid.setModel(&model);
    stock.setModel(&model);
    QStyledItemDelegate reference;
    const auto compare = [&](const char* when) {
        QStyleOptionViewItem option;
        option.initFrom(&grid);
        option.widget = &grid;
        // Set by hand because initFrom fills in the widget's metrics but not the item option's
        // font, and the font is part of what a kept size is tied to.
        option.font = grid.font();
        QStyleOptionViewItem same = option;
        // Each delegate gets the view it belongs to, as the style is taken from the option's
        // widget; everything else in the two options is equal.
        same.widget = &stock;
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c) {
                const QModelIndex i = model.index(r, c);
                // twice: the second answer comes from what the first one kept
                for (int pass = 0; pass < 2; ++pass)
                    EXPECT_EQ(grid.itemDelegate()->sizeHint(option, i), reference.sizeHint(same, i))
                        << when << " row " << r << " column " << c;
            }
        for (int pass = 0; pass < 2; ++pass)
            EXPECT_EQ(grid.header()->sizeHint(), stock.header()->sizeHint()) << when;
    };
    compare("at first");
    model.setHeaderData(1, Qt::Horizontal, QStringLiteral("证券名称（全称）"));
    model.item(0, 0)->setText(QStringLiteral("一个长得多的名称"));
    compare("with a title and a text changed");
    QFont big = grid.font();
    big.setPointSize(big.pointSize() + 6);
    // Same texts in a new font: sizes kept under the old one must be dropped, not reused.
    grid.setFont(big);
    stock.setFont(big);
    compare("in a larger font");
    // The title texts that stay the same now need less room, so a title size kept by its text
    // alone would be wrong.
    grid.header()->setSortIndicatorShown(false);
    stock.header()->setSortIndicatorShown(false);
    model.setHeaderData(2, Qt::Horizontal, QStringLiteral("数量"));
    compare("without room for the sort marks");
}

// A tree grid's titles: the label set, else the desks' caption of the field, else its name;
// the tree column unlabelled stays untitled rather than showing its program name.
TEST(TreeGridTitles, LabelsCaptionsAndAnUntitledTreeColumn)
{
    // The builder set below adds no rows, as titles depend on the fields only.
    TKwDataSet source;
    testing_support::LoadPositions(source, {{"F", "K", "600000", 60}});
    TjwTreeDataSet tree;
    tree.AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
    tree.AddField(QStringLiteral("vc_report_code"), kwfield::ftString, 10);
    tree.AddField(QStringLiteral("qty"), kwfield::ftFloat);
    tree.AddField(QStringLiteral("vc_private"), kwfield::ftString, 10);
    tree.FieldByName(QStringLiteral("qty")).DisplayLabel = QStringLiteral("持仓数量");
    tree.SetQueryData(&source);
    tree.SetBeginBuildTree([](TDBTreeNode*) {});
    TKwTreeGrid grid;
    TKwGridTreeEx link(&tree);
    link.SetDbgridEh(&grid);
    tree.Open();
    // In order: the unlabelled tree column is blank, the code field takes the known caption, the
    // quantity keeps its own label, and the last field, with no caption known, shows its name.
    const char* titles[] = {"", "证券代码", "持仓数量", "vc_private"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(link.Model()->headerData(i, Qt::Horizontal).toString(), QString::fromUtf8(titles[i])) << i;
    // a column labelled with that caption keeps it to itself
    tree.FieldByName(QStringLiteral("vc_private")).DisplayLabel = QStringLiteral("证券代码");
    // The label given to another column now equals this column's caption, so this one falls back
    // to its field name and no two titles read alike.
    EXPECT_EQ(link.Model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("vc_report_code"));
}

// A number column that shows a "label:value" text reads from its start, in the cell as drawn
// and as the model says; figures keep to the right.
TEST_F(TreeGrid, LabelledValuesInNumberColumnsReadFromTheirStart)
{
    // Only the first row gets a label, so one column holds both kinds of text and alignment has to
    // be decided per cell, not per column.
    tree.FieldByName(QStringLiteral("qty")).OnGetText = [](int row, const QString& text) {
        return row == 0 ? QStringLiteral("净资产:274,413,846.55") : text;
    };
    const auto align = [&](int row) {
        return Qt::Alignment(link.Model()->index(row, 2).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(align(0), Qt::AlignLeft);
    EXPECT_EQ(align(1), Qt::AlignRight);
    // Counts dark pixels in the columns from "from" up to but not including "to". The cells are
    // 120 wide, so 0..20 is the left edge and 100..120 the right.
    const auto inkFrom = [](const QImage& img, int from, int to) {
        int ink = 0;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < img.height(); ++y)
                if (qGray(img.pixel(x, y)) < 60)
                    ++ink;
        return ink;
    };
    const QImage labelled = Render(0, 2), figure = Render(1, 2);
    EXPECT_GT(inkFrom(labelled, 0, 20), 0) << "the label's start is drawn";
    EXPECT_EQ(inkFrom(figure, 0, 20), 0) << "a figure stays at the right";
    EXPECT_GT(inkFrom(figure, 100, 120), 0);
}

namespace {

// A cell of a tree grid and what the user reads there: the tree column's caption, a plain text,
// a figure in its column's display format, a group row's sum; in the grid's own colours or in
// those a window picks for its cells.
struct DrawnCase {
    const char* name;
    int row;
    int column;
    const char* format;  // the qty column's display format
    bool ownLook;        // the window's cell look (font, fill, ink)
    const char* shown;
    // Found by the test framework through the argument's type, so a failure prints the case's name
    // instead of the struct's raw bytes.
    friend void PrintTo(const DrawnCase& c, std::ostream* os) { *os << c.name; }
};

class TreeGridDrawn : public ::testing::TestWithParam<DrawnCase> { };

}  // namespace

TEST_P(TreeGridDrawn, CellsReadAsTheyAreDrawn)
{
    const DrawnCase& c = GetParam();
    TKwDataSet source;
    // Two amounts under one class give four rows: F, K and the two codes. The class row's sum is
    // 1009000 + 7.85 = 1009007.85.
    testing_support::LoadPositions(source, {{"F", "K", "600000", 1009000}, {"F", "K", "600001", 7.85}});
    TjwTreeDataSet tree;
    testing_support::SetUpPositionTree(tree, source);
    tree.FieldByName(QStringLiteral("qty")).DisplayFormat = QString::fromUtf8(c.format);
    TKwTreeGrid grid;
    TKwGridTreeEx link(&tree);
    link.SetDbgridEh(&grid);
    if (c.ownLook)
        link.OnGetCellParams = [](int, int, bool, QFont& font, QColor& back, QColor& fore) {
            // Changes font, fill and ink but never the text, so the same figure is expected with
            // this look as without it.
            font.setBold(true);
            back = QColor(0, 32, 64);
            fore = Qt::yellow;
        };
    grid.resize(640, 200);
    grid.header()->resizeSection(0, 200);
    grid.show();
    tree.Open();
    ASSERT_EQ(tree.RecordCount(), 4);
    const QModelIndex cell = link.Model()->index(c.row, c.column);
    // The text is read from the drawing and then from the model, two separate paths: a format
    // applied in only one of them fails here.
    EXPECT_EQ(testing_support::DrawnIn(&grid, cell).text, QString::fromUtf8(c.shown));
    EXPECT_EQ(link.Model()->CellText(c.row, c.column), QString::fromUtf8(c.shown)) << "as the model says";
}

INSTANTIATE_TEST_SUITE_P(Cells, TreeGridDrawn,
                         ::testing::Values(DrawnCase{"TreeCaption", 2, 0, "", false, "600000"},
                                           DrawnCase{"GroupCaptionWithItsCount", 0, 0, "", true, "F[2]"},
                                           DrawnCase{"PlainText", 3, 1, "", false, "600001"},
                                           DrawnCase{"UnformattedFigure", 2, 2, "", false, "1009000"},
                                           DrawnCase{"Money", 2, 2, "#,##0.00", false, "1,009,000.00"},
                                           DrawnCase{"MoneyInTheWindowsLook", 2, 2, "#,##0.00", true, "1,009,000.00"},
                                           DrawnCase{"Price", 3, 2, "0.000", false, "7.850"},
                                           DrawnCase{"PriceInTheWindowsLook", 3, 2, "0.000", true, "7.850"},
                                           DrawnCase{"GroupSum", 1, 2, "#,##0.00", false, "1,009,007.85"}),
                         [](const ::testing::TestParamInfo<DrawnCase>& info) { return std::string(info.param.name); });

namespace {

// A figure column given no display format, by its field's kind once the window asks for it:
// money, amounts, prices (two decimals where no security tells its tick); ratios, counts and
// serials keep their digits; a display format of the window's own wins; a group row's sum
// shows as its figures do.
struct KindCase {
    const char* name;
    const char* field;
    double stored;
    bool byKind;
    const char* format;
    int row;  // 2: a security's row, 1: its class's sum
    const char* shown;
    friend void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }
};

class TreeGridByKind : public ::testing::TestWithParam<KindCase> { };

}  // namespace

TEST_P(TreeGridByKind, FiguresShowAsTheirKindSays)
{
    const KindCase& c = GetParam();
    const QString field = QString::fromLatin1(c.field);
    TKwDataSet source;
    RowPacketWriter w;
    w.AddField(u"fund", kwfield::ftString, 20);
    w.AddField(u"class", kwfield::ftString, 20);
    w.AddField(u"code", kwfield::ftString, 10);
    w.AddField(field, kwfield::ftFloat);
    // Fifteen digits are asked for because the default of six would write 1009000 as "1.009e+06"
    // and lose digits of longer figures.
    w.AddRow({QStringLiteral("F"), QStringLiteral("K"), QStringLiteral("600000"), QString::number(c.stored, 'g', 15)});
    source.SetData(w.Finish());
    TjwTreeDataSet tree;
    tree.AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
    tree.AddField(QStringLiteral("code"), kwfield::ftString, 10);
    tree.AddField(field, kwfield::ftFloat);
    tree.FieldByName(field).DisplayFormat = QString::fromLatin1(c.format);
    tree.SetQueryData(&source);
    // The figure is summed on group rows and the other fields show a common value. With one
    // position the class's sum equals the stored figure, so the same expected numbers serve rows 1
    // and 2.
    tree.SetOnGetFieldGroupType(
        [&field](const QString& name, TColFieldGroupType& t) { t = name == field ? gtSum : gtCommon; });
    tree.SetBeginBuildTree([&source](TDBTreeNode* root) { testing_support::BuildByFundAndClass(root, source); });
    TKwTreeGrid grid;
    TKwGridTreeEx link(&tree);
    link.SetDbgridEh(&grid);
    grid.resize(640, 200);
    grid.header()->resizeSection(0, 200);
    grid.show();
    tree.Open();
    ASSERT_EQ(tree.RecordCount(), 3);
    const QModelIndex cell = link.Model()->index(c.row, 2);
    // asked for after the cells were drawn once: their kept texts go
    testing_support::DrawnIn(&grid, cell);
    // The switch comes after a first drawing, so texts made in the stored form must be thrown away
    // when it is turned on.
    if (c.byKind)
        link.Model()->SetShowByKind(true);
    EXPECT_EQ(testing_support::DrawnIn(&grid, cell).text, QString::fromUtf8(c.shown)) << "as drawn";
    EXPECT_EQ(link.Model()->CellText(c.row, 2), QString::fromUtf8(c.shown)) << "as the model says";
    // Formatting touches the shown text only; a window that edits or reads back a cell gets the
    // number itself, 1009000 and not "1,009,000.00".
    EXPECT_EQ(cell.data(Qt::EditRole).toDouble(), c.stored) << "the edit role keeps the stored value";
}

// Amounts show decimals only when they have a fraction, 50,000 against 1,234.50, while money has
// two in any case. The format "0.0" wins completely: it brings no thousands separators from the
// field's kind either.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TreeGridByKind,
    ::testing::Values(KindCase{"Money", "en_deal_balance", 1009000, true, "", 2, "1,009,000.00"},
                      KindCase{"MoneyBelowAThousand", "en_fare", -12.5, true, "", 2, "-12.50"},
                      KindCase{"MoneySummedOnTheGroupRow", "en_deal_balance", 1009000, true, "", 1, "1,009,000.00"},
                      KindCase{"WholeAmount", "l_deal_amount", 50000, true, "", 2, "50,000"},
                      KindCase{"FractionalAmount", "en_deal_amount", 1234.5, true, "", 2, "1,234.50"},
                      KindCase{"PriceOfAnUnknownSecurity", "en_deal_price", 1234.5, true, "", 2, "1,234.50"},
                      // nobody's price: empty, never "0.00" beside the prices
                      KindCase{"PriceOfNought", "en_deal_price", 0, true, "", 2, ""},
                      KindCase{"Ratio", "en_deal_ratio", 1234.5, true, "", 2, "1234.5"},
                      KindCase{"Count", "l_entrust_count", 1009000, true, "", 2, "1009000"},
                      KindCase{"Serial", "l_entrust_serial_no", 1009000, true, "", 2, "1009000"},
                      KindCase{"TheWindowsFormatWins", "en_deal_balance", 1009000, true, "0.0", 2, "1009000.0"},
                      KindCase{"NotAskedFor", "en_deal_balance", 1009000, false, "", 2, "1009000"}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// Connectors show where a row sits in groups; a list without groups draws none of them, and
// its first column's text starts where the other columns' texts do.
TEST(TreeGridConnectors, DrawnOnlyWhereTheTreeHasGroups)
{
    // A connector's vertical line runs through the cell's top or bottom edge, where no text is.
    const auto grey = [](const QImage& img) {
        for (int x = 0; x < 40; ++x)
            for (int y : {0, 1, img.height() - 2, img.height() - 1})
                if (QColor(img.pixel(x, y)) == QColor(128, 128, 128))
                    return true;
        return false;
    };
    struct Case {
        const char* name;
        bool grouped;
    };
    for (const Case c : {Case{"grouped", true}, Case{"flat", false}}) {
        TKwDataSet source;
        testing_support::LoadPositions(source,
                                       {{"F", "K", "600000", 60}, {"F", "K", "600001", 40}, {"G", "K", "000001", 5}});
        TjwTreeDataSet tree;
        testing_support::SetUpPositionTree(tree, source);
        if (!c.grouped)
            tree.SetBeginBuildTree([&source](TDBTreeNode* root) {
                // Each position hangs directly on the root with no group above it, which makes the
                // tree a flat list. Everything else is set up as in the grouped case, so the
                // missing groups are the one difference.
                const int code = source.FieldByName(QStringLiteral("code")).Index();
                for (int i = 0; i < source.RecordCount(); ++i)
                    root->AddStockNode(nullptr, source.ValueAt(i, code).toString(), -1, i + 1);
            });
        TKwTreeGrid grid;
        TKwGridTreeEx link{&tree};
        link.SetDbgridEh(&grid);
        tree.Open();
        bool drawn = false;
        // One row with a connector is enough for the grouped tree, while the flat one passes only
        // if none of its rows has any.
        for (int row = 0; row < tree.RecordCount(); ++row) {
            drawn = drawn || grey(testing_support::DrawnTreeCell(link, row, 0));
        }
        EXPECT_EQ(drawn, c.grouped) << c.name;
    }
}
