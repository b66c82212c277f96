// The grids' footer row: what each column's footer type shows over the rows the filter lets
// through, the strip the column chooser puts under a grid, and its cells following the scroll.
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/data/tree/view/kwgridtreeex.h"

#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using testing_support::Child;
using testing_support::WhenModal;

namespace {

// Four rows: a whole-number quantity, a price with one empty value and a name.
struct FooterGrid {
    // Members go in reverse order: the window first, taking the grid with it, then the model, then
    // the data set, so the view does not outlive what it reads.
    TKwDataSet ds;
    TKwDataSetModel model{&ds};
    QWidget window;
    QTableView* grid = new QTableView(&window);
    TDBGridEhFeatures* features = TDBGridEhFeatures::Of(grid);
    FooterGrid()
    {
        ds.AddFieldDef(QStringLiteral("vc_name"), kwfield::ftString, 20);
        ds.AddFieldDef(QStringLiteral("l_amount"), kwfield::ftInteger);
        ds.AddFieldDef(QStringLiteral("en_price"), kwfield::ftFloat);
        ds.CreateDataSet();
        // Amounts add up to 4,000 and prices to 10.4 + 3.5 + 1.0 = 14.90. The filter l_amount <
        // 1000 leaves c and d, with 500 and 4.50. A changed row changes the expected texts further
        // down.
        const std::tuple<const char16_t*, int, std::optional<double>> rows[] = {
            {u"a", 1000, 10.4}, {u"b", 2500, std::nullopt}, {u"c", 300, 3.5}, {u"d", 200, 1.0}};
        for (const auto& [name, amount, price] : rows) {
            ds.Append();
            ds.FieldByName(QStringLiteral("vc_name")).SetValue(QString::fromUtf16(name));
            ds.FieldByName(QStringLiteral("l_amount")).SetValue(amount);
            // Row b's price stays unset rather than 0, so an average has three values to divide
            // by, not four.
            if (price)
                ds.FieldByName(QStringLiteral("en_price")).SetValue(*price);
            ds.Post();
        }
        grid->setObjectName(QStringLiteral("grdMain"));
        grid->setModel(&model);
        auto* box = new QVBoxLayout(&window);
        // Blank neighbours above and below put the grid at layout index 1, so a strip right under
        // it can be told from one added at the end.
        box->addWidget(new QWidget(&window));
        box->addWidget(grid);
        box->addWidget(new QWidget(&window));
    }
};

struct FooterCase {
    const char* name;
    const char* field;
    TFooterValueType type;
    // Empty leaves the picture to the footer: a whole-number sum then has no decimals, while float
    // sums and averages have two.
    const char* format;
    const char* all;       // over the four rows
    const char* filtered;  // over the rows with l_amount < 1000
};

class GridFooterValues : public ::testing::TestWithParam<FooterCase> { };

TEST_P(GridFooterValues, ShowTheColumnsFigureOverTheFilteredRows)
{
    const FooterCase& c = GetParam();
    FooterGrid t;
    t.features->SetColumnFooter(QStringLiteral("vc_name"), {TFooterValueType::fvtStaticText, {}, QStringLiteral("合计")});
    t.features->SetColumnFooter(QString::fromUtf8(c.field), {c.type, QString::fromUtf8(c.format), {}});
    // The field's index serves as the column number because the model shows the fields in the
    // order they were defined: vc_name 0, l_amount 1, en_price 2.
    const int column = t.ds.FieldByName(QString::fromUtf8(c.field)).Index();
    EXPECT_EQ(t.features->FooterValue(column), QString::fromUtf8(c.all));
    EXPECT_EQ(t.features->FooterValue(0), QStringLiteral("合计"));

    // SetFilter gives the condition and SetFiltered switches it on. Nothing asks the footer to
    // count again, so the next FooterValue must reflect rows c and d by itself.
    t.ds.SetFilter(QStringLiteral("l_amount < 1000"));
    t.ds.SetFiltered(true);
    EXPECT_EQ(t.features->FooterValue(column), QString::fromUtf8(c.filtered)) << "the filter changes the figure";
    // Asks whichever of columns 1 and 2 is not under test: for l_amount (1) that is 2.
    EXPECT_EQ(t.features->FooterValue(column == 1 ? 2 : 1), QString()) << "a column without a footer stays blank";
}

// The price average is 14.9 / 3 = 4.97, and 4.5 / 2 = 2.25 when filtered; dividing by four rows
// would give about 3.7. The count goes the other way: under en_price it is 4, row b included
// although its price is empty.
const FooterCase kFooterCases[] = {
    {"SumOfWholeNumbers", "l_amount", TFooterValueType::fvtSum, "", "4,000", "500"},
    {"SumOfFiguresSkipsEmptyValues", "en_price", TFooterValueType::fvtSum, "", "14.90", "4.50"},
    {"SumInTheColumnsPicture", "en_price", TFooterValueType::fvtSum, "#,##0.000", "14.900", "4.500"},
    {"AverageOverValuesNotRows", "en_price", TFooterValueType::fvtAvg, "", "4.97", "2.25"},
    {"AverageOfWholeNumbersHasDecimals", "l_amount", TFooterValueType::fvtAvg, "", "1,000.00", "250.00"},
    {"CountOfRows", "en_price", TFooterValueType::fvtCount, "", "4", "2"},
};
INSTANTIATE_TEST_SUITE_P(Footer, GridFooterValues, ::testing::ValuesIn(kFooterCases), testing_support::ByName());

TEST(GridFooter, AnAverageOfNoValuesIsBlankAndAGridWithoutFootersCountsUnderItsFirstColumn)
{
    FooterGrid t;
    EXPECT_EQ(t.features->FooterValue(0), QStringLiteral("4"));
    EXPECT_EQ(t.features->FooterValue(1), QString());
    // Brings en_price to the front. Moving a section changes its visual place, while FooterValue
    // goes by logical index, so the default count passes from 0 to 2.
    t.grid->horizontalHeader()->moveSection(2, 0);
    EXPECT_EQ(t.features->FooterValue(2), QStringLiteral("4")) << "the first column as shown";
    EXPECT_EQ(t.features->FooterValue(0), QString());

    t.features->SetColumnFooter(QStringLiteral("en_price"), {TFooterValueType::fvtAvg, {}, {}});
    // Leaves row b alone, whose price is empty: an average over no values has to give an empty
    // text, not a zero.
    t.ds.SetFilter(QStringLiteral("vc_name = 'b'"));
    t.ds.SetFiltered(true);
    EXPECT_EQ(t.features->FooterValue(2), QString());
    EXPECT_EQ(t.features->FooterValue(0), QString()) << "footers given: no row count";
}

// "显示汇总信息行" in the chooser puts the strip right under the grid; its cells follow the
// grid's horizontal scroll; unchecked, the strip goes.
TEST(GridFooter, TheChoosersFooterSettingShowsAStripUnderTheGridThatScrollsWithIt)
{
    ProbeSkin skin;
    FooterGrid t;
    t.features->SetColumnFooter(QStringLiteral("l_amount"), {TFooterValueType::fvtSum, {}, {}});
    // Three columns of 300 make 900 pixels in a window 400 wide, which gives the horizontal scroll
    // bar a range; without it the scroll step below would move nothing.
    for (int c = 0; c < 3; ++c)
        t.grid->horizontalHeader()->resizeSection(c, 300);
    t.window.resize(400, 300);
    t.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.window));
    EXPECT_EQ(t.features->Footer(), nullptr);

    const auto choose = [&t](bool footer) {
        // The handler has to be in place before ShowColumnChooser, because that call returns once
        // the dialog is closed, and it is the handler that presses OK.
        WhenModal([footer](QWidget* w) {
            Child<QCheckBox>(w, "chkShowFooter")->setChecked(footer);
            Child<QPushButton>(w, "btnOk")->click();
        });
        ShowColumnChooser(t.grid, false, true);
    };
    choose(true);
    TGridFooter* footer = t.features->Footer();
    ASSERT_TRUE(footer);
    // The layout places a new strip in a later event pass, so its position is waited for before it
    // is used.
    ASSERT_TRUE(QTest::qWaitFor([&] { return footer->isVisible() && footer->geometry().top() > 0; }));
    auto* box = static_cast<QVBoxLayout*>(t.window.layout());
    EXPECT_EQ(box->indexOf(footer), box->indexOf(t.grid) + 1);
    EXPECT_EQ(footer->Color, t.features->FooterColor);
    EXPECT_EQ(footer->TextOf(1), QStringLiteral("4,000"));

    // Shifts are compared, not positions, so a fixed offset between strip and header does not
    // matter. How far one scroll step goes depends on the view's scroll mode, hence the distance
    // is read back from the header.
    const int before = footer->CellRect(1).left();
    const int at = t.grid->horizontalHeader()->sectionViewportPosition(1);
    t.grid->horizontalScrollBar()->setValue(1);
    const int moved = t.grid->horizontalHeader()->sectionViewportPosition(1) - at;
    ASSERT_LT(moved, 0) << "the grid scrolled";
    EXPECT_EQ(footer->CellRect(1).left(), before + moved) << "the cell follows its column";

    // A new row makes the sum again.
    t.ds.Append();
    t.ds.FieldByName(QStringLiteral("l_amount")).SetValue(5);
    t.ds.Post();
    EXPECT_EQ(footer->TextOf(1), QStringLiteral("4,005"));

    // Unchecking has to hide the strip without deleting it: the same pointer is read right after
    // and compared again once the box is checked.
    choose(false);
    EXPECT_EQ(t.features->FooterRowCount, 0);
    EXPECT_FALSE(footer->isVisible());
    choose(true);
    EXPECT_EQ(t.features->Footer(), footer) << "shown again, not made twice";
    EXPECT_TRUE(footer->isVisible());
}

// A window that made its own strip keeps it and its texts; the chooser shows and hides it.
TEST(GridFooter, AWindowsOwnStripIsTheGridsFooter)
{
    FooterGrid t;
    // Constructing the strip on the grid is enough to make it the grid's footer and to set
    // FooterRowCount to 1.
    auto* own = new TGridFooter(t.grid, &t.window);
    own->CellText = [](int logical) { return logical == 0 ? QStringLiteral("共4条") : QString(); };
    EXPECT_EQ(t.features->Footer(), own);
    EXPECT_EQ(t.features->FooterRowCount, 1) << "the chooser opens with the footer checked";
    t.features->FooterRowCount = 0;
    t.features->ApplyFooter();
    // The window is not shown in this test, so isVisible would be false either way; isHidden tells
    // whether the strip itself was hidden.
    EXPECT_TRUE(own->isHidden());
    t.features->FooterRowCount = 1;
    t.features->ApplyFooter();
    EXPECT_EQ(t.features->Footer(), own);
    EXPECT_EQ(own->TextOf(0), QStringLiteral("共4条"));
}

// A tree grid alone in a shown window, a total under its second column.
struct TreeFooterGrid {
    QWidget window;
    QStandardItemModel model;
    TKwTreeGrid* grid = new TKwTreeGrid(&window);
    QVBoxLayout* box = new QVBoxLayout(&window);
    TreeFooterGrid(int Rows, int Columns) : model(Rows, Columns)
    {
        grid->setModel(&model);
        grid->FooterText = [](int column, Qt::Alignment&) { return column == 1 ? QStringLiteral("1,500") : QString(); };
        box->addWidget(grid);
        window.resize(400, 300);
        window.show();
    }
};

// A tree grid has a footer line of its own: with a window's strip under it the grid shows one
// footer, the strip, which shows the tree's footer texts unless the window feeds it; without
// the strip the grid's own line comes back.
TEST(GridFooter, ATreeGridUnderAStripShowsOneFooter)
{
    TreeFooterGrid t(3, 3);
    QWidget& window = t.window;
    TKwTreeGrid* grid = t.grid;
    QVBoxLayout* box = t.box;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Lists what the user would see as footers: the tree's own line, asked for directly, and the
    // visible strips found below the window.
    const auto shownFooters = [&] {
        QStringList shown;
        if (grid->Footer()->isVisible())
            shown << QStringLiteral("grid's own line");
        for (TGridFooter* f : window.findChildren<TGridFooter*>())
            if (f->isVisible())
                shown << f->objectName();
        return shown;
    };
    EXPECT_EQ(shownFooters().size(), 1) << shownFooters().join(u", ").toStdString();

    auto* strip = new TGridFooter(grid, &window);
    box->addWidget(strip);
    strip->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(shownFooters(), QStringList{strip->objectName()});
    // The viewport should reach down to the frame, or to the scroll bar if there is one. Room
    // still kept for the grid's own line would make its bottom smaller.
    EXPECT_EQ(grid->viewport()->geometry().bottom(),
              grid->rect().bottom() - grid->frameWidth() -
                  (grid->horizontalScrollBar()->isVisible() ? grid->horizontalScrollBar()->height() : 0))
        << "no room kept for a second footer";
    EXPECT_EQ(strip->TextOf(1), QStringLiteral("1,500")) << "the tree's footer texts";
    strip->CellText = [](int logical) { return logical == 0 ? QStringLiteral("共3条") : QString(); };
    EXPECT_EQ(strip->TextOf(0), QStringLiteral("共3条")) << "the window's own texts win";

    delete strip;
    QCoreApplication::processEvents();
    EXPECT_EQ(shownFooters(), QStringList{QStringLiteral("grid's own line")});
}

// The grid's own line stands whole between its rows and its scroll bar, however the view lays
// out its header and bars (the tree view's own layout keeps room for its header only).
TEST(GridFooter, ATreeGridsOwnLineStandsAboveItsScrollBar)
{
    TreeFooterGrid t(30, 12);
    QWidget& window = t.window;
    TKwTreeGrid* grid = t.grid;
    // Twelve columns of 120 are 1440 pixels, wider than the window at the sizes tried below, so
    // the horizontal bar is needed throughout.
    for (int c = 0; c < t.model.columnCount(); ++c)
        grid->setColumnWidth(c, 120);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const QSize size : {QSize(400, 300), QSize(520, 260), QSize(380, 340)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        window.resize(size);
        grid->header()->resizeSection(2, 130);
        QCoreApplication::processEvents();
        ASSERT_TRUE(grid->horizontalScrollBar()->isVisible());
        const QRect line = grid->Footer()->geometry();
        EXPECT_TRUE(grid->Footer()->isVisible());
        EXPECT_EQ(line.height(), TKwTreeGrid::kFooterHeight);
        EXPECT_GT(line.top(), grid->viewport()->geometry().bottom()) << "below the rows";
        // The scroll bar sits in a container of its own inside the scroll area, so its y must be
        // mapped to the grid before it can be compared with the line's geometry.
        EXPECT_LT(line.bottom(), grid->horizontalScrollBar()->mapTo(grid, QPoint(0, 0)).y()) << "above the scroll bar";
    }
}

// A count label in a narrow first column reads from its start over the empty cells after it,
// and a figure keeps to the right edge of its cell.
TEST(GridFooter, ALabelReadsFromItsStartAndFiguresEndAtTheRight)
{
    FooterGrid t;
    auto* strip = new TGridFooter(t.grid, &t.window);
    static_cast<QVBoxLayout*>(t.window.layout())->insertWidget(2, strip);
    t.window.resize(500, 300);
    t.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.window));
    t.grid->horizontalHeader()->resizeSection(0, 12);
    t.grid->horizontalHeader()->resizeSection(1, 90);
    // Gives the first two cells their texts, grabs the strip and counts dark pixels inside the
    // given columns. The top and bottom pixel rows are left out so that border lines do not count
    // as ink.
    const auto inkIn = [&](const QString& first, const QString& second, const QRect& where) {
        strip->CellText = [first, second](int logical) { return logical == 0 ? first : logical == 1 ? second : QString(); };
        const QImage shot = strip->grab().toImage();
        int ink = 0;
        for (int x = where.left(); x <= where.right(); ++x)
            for (int y = 3; y < shot.height() - 2; ++y)
                if (qGray(shot.pixel(x, y)) < 100)
                    ++ink;
        return ink;
    };
    // Two pixels are cut from both sides to keep cell dividers out of the count. A cell 90 wide
    // then leaves 86, split into halves of 43.
    const QRect second = strip->CellRect(1).adjusted(2, 0, -2, 0);
    const QRect secondLeft(second.left(), 0, second.width() / 2, strip->height());
    const QRect secondRight(second.left() + second.width() / 2, 0, second.width() / 2, strip->height());
    EXPECT_GT(inkIn(QStringLiteral("共1条"), QString(), secondLeft), 0) << "the label runs on from the first cell";
    // The blank strip is the control: with no ink here, the ink found just before must come from
    // the label.
    EXPECT_EQ(inkIn(QString(), QString(), secondLeft), 0);
    EXPECT_GT(inkIn(QString(), QStringLiteral("7"), secondRight), 0) << "a figure ends at the right";
    EXPECT_EQ(inkIn(QString(), QStringLiteral("7"), secondLeft), 0);
}

}  // namespace
