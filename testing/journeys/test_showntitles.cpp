// The column titles the tests read off a view as its header shows them: left to right where the
// sections stand, hidden ones left out, a title found at its model column.
#include "testing/drawn.h"
#include "testing/testing.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One header layout and what must be read from it: arrange changes the header, shown lists the
// titles left to right, sought is a title in UTF-8, and what also names the case.
struct TitlesCase {
    const char* what;
    bool tree;
    std::function<void(QHeaderView*)> arrange;
    QStringList shown;
    const char* sought;
    int column;  // the model's; -1 when not shown
};

class HeaderTitles : public ::testing::TestWithParam<TitlesCase> { };

TEST_P(HeaderTitles, ReadAsTheHeaderShowsThem)
{
    const TitlesCase& c = GetParam();
    QStandardItemModel model(1, 4);
    model.setHorizontalHeaderLabels(
        {QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("数量"), QStringLiteral("金额")});
    // Declared after the model, so destroyed before it. The header is kept apart because a tree
    // and a table reach theirs by different calls, which their common base lacks.
    std::unique_ptr<QAbstractItemView> view;
    QHeaderView* header = nullptr;
    if (c.tree) {
        auto* tree = new QTreeView;
        view.reset(tree);
        tree->setModel(&model);
        header = tree->header();
    } else {
        auto* table = new QTableView;
        view.reset(table);
        table->setModel(&model);
        header = table->horizontalHeader();
    }
    // Comes after setModel, since the header has no sections to hide or move until then.
    c.arrange(header);
    EXPECT_EQ(testing_support::ShownTitles(view.get()), c.shown);
    EXPECT_EQ(testing_support::ShownTitles(header), c.shown);
    EXPECT_EQ(testing_support::ColumnTitled(view.get(), QString::fromUtf8(c.sought)), c.column);
}

// The column expected is the model's, not the place on screen: 金额 moved to the front stands at 0
// but is still 3, and a hidden 名称 gives -1. In the tree 数量 moves before 名称, which then stands at 2
// and is still column 1.
INSTANTIATE_TEST_SUITE_P(
    Views, HeaderTitles,
    ::testing::Values(
        TitlesCase{"as laid out",
                   false,
                   [](QHeaderView*) {},
                   {QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("数量"), QStringLiteral("金额")},
                   "数量",
                   2},
        TitlesCase{"a hidden column",
                   false,
                   [](QHeaderView* h) { h->setSectionHidden(1, true); },
                   {QStringLiteral("代码"), QStringLiteral("数量"), QStringLiteral("金额")},
                   "名称",
                   -1},
        TitlesCase{"a column moved to the front",
                   false,
                   [](QHeaderView* h) { h->moveSection(3, 0); },
                   {QStringLiteral("金额"), QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("数量")},
                   "金额",
                   3},
        TitlesCase{"a tree's hidden and moved columns",
                   true,
                   [](QHeaderView* h) {
                       h->setSectionHidden(0, true);
                       // setSectionHidden goes by model column, moveSection by place on screen;
                       // nothing has moved yet, so both numberings still agree.
                       h->moveSection(2, 1);
                   },
                   {QStringLiteral("数量"), QStringLiteral("名称"), QStringLiteral("金额")},
                   "名称",
                   1}),
    testing_support::ByField(&TitlesCase::what));

}  // namespace
