// Grid layouts are kept per operator: the login's operator number comes from the services
// this test executable exports (operator 2).
#include "framework/ui/forms/syspublic.h"

#include "testing/testing.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

struct Grid {
    QStandardItemModel model{2, 4};
    QTableView view;
    Grid() { view.setModel(&model); }
    QHeaderView* H() { return view.horizontalHeader(); }
};

TEST(GridLayout, SavedPerOperatorAndRestoredWithTheSharedDefault)
{
    testing_support::ScopedProgramDir home;
    Grid none;
    RestoreGridLayout(&none.view, QStringLiteral("positions"), QStringLiteral("main"));  // neither file: untouched
    EXPECT_EQ(none.H()->visualIndex(0), 0);

    Grid saved;
    saved.H()->moveSection(3, 0);  // column 3 first
    saved.H()->resizeSection(1, 137);
    saved.H()->setSectionHidden(2, true);
    saved.H()->setSortIndicatorShown(true);
    saved.H()->setSortIndicator(1, Qt::DescendingOrder);
    SaveGridLayout(&saved.view, QStringLiteral("positions"), QStringLiteral("main"));  // no operator folder yet
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("UserData/2/layout/positions.ini"))));
    home.writeFile(QStringLiteral("UserData/2/.keep"), "");
    SaveGridLayout(&saved.view, QStringLiteral("positions"), QStringLiteral("main"));
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("UserData/2/layout/positions.ini"))));

    Grid restored;
    RestoreGridLayout(&restored.view, QStringLiteral("positions"), QStringLiteral("main"));
    EXPECT_EQ(restored.H()->logicalIndex(0), 3);
    EXPECT_EQ(restored.H()->sectionSize(1), 137);
    EXPECT_TRUE(restored.H()->isSectionHidden(2));
    EXPECT_FALSE(restored.H()->isSectionHidden(1));
    EXPECT_EQ(restored.H()->sortIndicatorSection(), 1);
    EXPECT_EQ(restored.H()->sortIndicatorOrder(), Qt::DescendingOrder);

    Grid other;
    RestoreGridLayout(&other.view, QStringLiteral("positions"), QStringLiteral("nosuchsection"));
    EXPECT_EQ(other.H()->logicalIndex(0), 0);

    // the shared default serves a grid the operator has not laid out
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("config/layout")));
    QFile def(QDir(home.path()).filePath(QStringLiteral("config/layout/orders.ini")));
    ASSERT_TRUE(def.open(QIODevice::WriteOnly));
    def.write("[main]\nColumnCount=4\nColumn0=1,50,0\nColumn1=0,60,0\nColumn2=2,70,1\nColumn3=3,80,0\nSortColumn=-1\n");
    def.close();
    Grid fromDefault;
    RestoreGridLayout(&fromDefault.view, QStringLiteral("orders"), QStringLiteral("main"));
    EXPECT_EQ(fromDefault.H()->logicalIndex(0), 1);
    EXPECT_EQ(fromDefault.H()->sectionSize(3), 80);
    EXPECT_TRUE(fromDefault.H()->isSectionHidden(2));
    EXPECT_FALSE(fromDefault.H()->isSortIndicatorShown());
}

}  // namespace
