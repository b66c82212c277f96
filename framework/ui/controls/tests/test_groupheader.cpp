// Two-row column titles: which shown columns a group's band spans as columns are hidden and
// moved, the header's height, what Install carries over, and the band drawn once across its
// columns.
#include "framework/ui/controls/groupheader.h"

#include <QApplication>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include <utility>

namespace {

// Six columns "c0".."c5" of 80 pixels; 2, 3 and 4 share a group title.
struct GroupGrid {
    QStandardItemModel model{3, 6};
    QTableView grid;
    TGroupHeader* header = nullptr;
    GroupGrid()
    {
        for (int c = 0; c < 6; ++c)
            model.setHeaderData(c, Qt::Horizontal, QStringLiteral("c%1").arg(c));
        grid.setModel(&model);
        for (int c = 0; c < 6; ++c)
            grid.setColumnWidth(c, 80);
        header = TGroupHeader::Install(&grid);
        for (int c : {2, 3, 4})
            header->SetGroupTitle(c, QStringLiteral("BALANCE"));
        grid.resize(600, 200);
        grid.show();
    }
    std::pair<int, int> Span(int logical) const
    {
        int first = -1, last = -1;
        if (!header->GroupSpan(logical, first, last))
            return {-1, -1};
        return {first, last};
    }
};

TEST(GroupHeader, ABandSpansItsShownNeighboursOfTheSameTitle)
{
    GroupGrid g;
    EXPECT_EQ(g.Span(3), std::make_pair(2, 4));
    EXPECT_EQ(g.Span(1), std::make_pair(-1, -1)) << "a column without a group stands alone";
    // A hidden member is stepped over; a hidden column has no band.
    g.grid.setColumnHidden(3, true);
    EXPECT_EQ(g.Span(2), std::make_pair(2, 4));
    EXPECT_EQ(g.Span(3), std::make_pair(-1, -1));
    g.grid.setColumnHidden(3, false);
    // A stranger moved in between splits the band.
    g.header->moveSection(g.header->visualIndex(5), 3);
    EXPECT_EQ(g.Span(2), std::make_pair(2, 2));
    EXPECT_EQ(g.Span(4), std::make_pair(4, 5));
}

TEST(GroupHeader, InstallKeepsTheColumnsAndTheHeaderStandsTwoRowsHighWithGroups)
{
    QStandardItemModel model(1, 3);
    QTableView grid;
    grid.setModel(&model);
    grid.setColumnWidth(1, 123);
    grid.setColumnHidden(2, true);
    const int plain = grid.horizontalHeader()->sizeHint().height();
    TGroupHeader* header = TGroupHeader::Install(&grid);
    EXPECT_EQ(grid.horizontalHeader(), header);
    EXPECT_EQ(header->sectionSize(1), 123);
    EXPECT_TRUE(header->isSectionHidden(2));
    EXPECT_EQ(header->sizeHint().height(), plain);
    header->SetGroupTitle(0, QStringLiteral("G"));
    EXPECT_EQ(header->sizeHint().height(), 2 * plain);
}

// Dark pixels in the band row between two x positions.
int InkIn(const QImage& image, int from, int to, int height)
{
    int ink = 0;
    for (int y = 0; y < height; ++y)
        for (int x = from; x < to; ++x)
            ink += qGray(image.pixel(x, y)) < 110 ? 1 : 0;
    return ink;
}

TEST(GroupHeader, TheBandIsDrawnOnceAcrossItsColumns)
{
    GroupGrid g;
    // Two members: the band's title stands centred over their common edge.
    g.header->SetGroupTitle(4, QString());
    QApplication::processEvents();
    const QImage image = g.header->grab().toImage();
    const int edge = g.header->sectionViewportPosition(3);
    const int band = g.header->height() / 2;
    EXPECT_GT(InkIn(image, edge - 12, edge + 12, band), 0) << "the title straddles the columns' edge";
    // Each member's own title keeps the lower row.
    const int mid2 = g.header->sectionViewportPosition(2) + 40;
    EXPECT_EQ(InkIn(image, mid2 - 6, mid2 + 6, band / 3), 0);
    EXPECT_GT(InkIn(image.copy(0, band, image.width(), band), mid2 - 10, mid2 + 10, band), 0);
}

}  // namespace
