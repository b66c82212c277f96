// The widening of a grid's shown columns to its width.

#include "framework/ui/forms/syspublic.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Shown columns grow in proportion to their widths until they fill the grid less 40 pixels. For
// 400 with 100, 100 and 50 the target is 360 and the sum 250, so 100 becomes 100 * 360 / 250 = 144
// and 50 becomes 72. At 240 with a sum of 200 exactly 40 are free, so nothing changes.
TEST(GridColour, ColumnsWidenOnlyWhenMoreThanFortyPixelsAreFree)
{
    const struct {
        int gridWidth;
        std::vector<int> widths, expected;  // 0: hidden
    } cases[] = {
        {400, {100, 0, 100}, {180, 0, 180}},
        {400, {100, 100, 50}, {144, 144, 72}},
        {260, {100, 100, 50}, {100, 100, 50}},
        {240, {100, 100}, {100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gridWidth);
        QStandardItemModel model(1, int(c.widths.size()));
        QTableView grid;
        grid.setModel(&model);
        grid.resize(c.gridWidth, 100);
        for (int i = 0; i < int(c.widths.size()); ++i) {
            grid.setColumnHidden(i, c.widths[size_t(i)] == 0);
            if (c.widths[size_t(i)] > 0)
                grid.setColumnWidth(i, c.widths[size_t(i)]);
        }
        StretchGridColumns(&grid);
        for (int i = 0; i < int(c.widths.size()); ++i) {
            // Hidden columns, expected as 0, are not compared.
            if (c.expected[size_t(i)] > 0) {
                EXPECT_EQ(grid.columnWidth(i), c.expected[size_t(i)]) << i;
            }
        }
    }
}

}  // namespace
