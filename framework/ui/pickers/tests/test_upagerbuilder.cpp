// The pager: its row-number windows (run through the query gate), the bar it lays out at
// the documented pages, navigation and the go-to box.

#include "framework/data/query/kwdataset.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "framework/ui/pickers/tests/pickerfixture.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The captions of the shown items, current page in brackets, greyed items in parentheses.
QString Bar(const TPager& pager)
{
    // Items() is in left-to-right order because Rebuild fills the pool from index 0. Reading it in
    // sequence therefore gives the bar as a user sees it.
    QStringList out;
    for (TPagerItem* item : pager.Items()) {
        // isHidden looks at the item's own state and does not depend on the bar being on screen.
        // Items left over from a longer bar are parked hidden and drop out here.
        if (item->isHidden())
            continue;
        QString c = item->Info.Caption;
        if (item->Current)
            c = QLatin1Char('[') + c + QLatin1Char(']');
        if (!item->Button()->isEnabled())
            c = QLatin1Char('(') + c + QLatin1Char(')');
        out << c;
    }
    if (!pager.Guider()->isHidden())
        out << QStringLiteral("go");
    return out.join(QLatin1Char(' '));
}

// Plays the owner of a pager and records the queries it asks for. The member order matters: bar
// and sql must exist before pager is built from their addresses. The bar frees the pager as its
// child.
struct Built {
    QWidget bar;
    TPagerSqlInfo sql{QStringLiteral("select 1 from dual"), {}};
    TPager* pager = new TPager(&bar, &sql);
    QStringList sqls;
    Built(int records, int size)
    {
        // Set before the first Rebuild, so a query raised by the rebuild itself would be recorded
        // too.
        pager->OnPageSql = [this](TPager*, const QString& s) { sqls << s; };
        pager->SetPageSize(size);
        pager->SetRecordCount(records);
        pager->Rebuild();
    }
    void Go(int page)
    {
        // The round trip of a real owner: change the page, report the count again, redraw. The
        // count is unchanged, so a Go to a valid new page adds exactly one query.
        pager->GotoPage(page);
        pager->SetRecordCount(pager->GetRecordCount());
        pager->Rebuild();
    }
};

TEST(Pager, BarsAtTheDocumentedPages)
{
    struct Case {
        int pages, page;
        const char* bar;
    };
    // Page 10 of 20 shows three neighbours on either side. Page 20 starts its window at 20 - 7 =
    // 13, which gives eight numbers including the current one.
    for (const Case& c : std::vector<Case>{
             {1, 1, ""},
             {7, 1, "(<<) [1] 2 3 4 5 6 7 >>"},
             {7, 4, "<< 1 2 3 [4] 5 6 7 >>"},
             {7, 7, "<< 1 2 3 4 5 6 [7] (>>) go"},  // the left ellipsis became page 2: still counted
             {20, 1, "(<<) [1] 2 3 4 5 6 7 8 ... 20 >> go"},
             {20, 6, "<< 1 2 3 4 5 [6] 7 8 9 ... 20 >> go"},
             {20, 10, "<< 1 ... 7 8 9 [10] 11 12 13 ... 20 >> go"},
             {20, 20, "<< 1 ... 13 14 15 16 17 18 19 [20] (>>) go"},
         }) {
        // Ten records a page makes the page count exact: 70 records give (70 - 1) / 10 + 1 = 7.
        Built b(c.pages * 10, 10);
        if (c.page != 1)
            b.Go(c.page);
        EXPECT_EQ(Bar(*b.pager), QString::fromLatin1(c.bar)) << c.pages << " pages, page " << c.page;
        // A single page lays out nothing, and the width is then just the left margin of 10.
        if (c.pages == 1)
            EXPECT_EQ(b.pager->BarWidth(), 10);
        else
            EXPECT_GT(b.pager->BarWidth(), 10);
    }
}

TEST(Pager, WindowsAndCounts)
{
    QWidget bar;
    TPagerSqlInfo sql{QStringLiteral("select * from t"), {}};
    // Declared after bar, so it is destroyed first and leaves the bar's child list. The other
    // order would have the bar delete an object on the stack.
    TPager pager(&bar, &sql);
    // A page size below 2 is ignored, so the default of 100 stays and the counts below are
    // measured against it.
    pager.SetPageSize(1);
    EXPECT_EQ(pager.Info().PageSize, 100);
    pager.SetRecordCount(0);
    EXPECT_EQ(pager.Info().PageCount, 1);
    pager.SetRecordCount(100);
    EXPECT_EQ(pager.Info().PageCount, 1);
    // One record past a full page opens the second: (101 - 1) / 100 + 1 = 2.
    pager.SetRecordCount(101);
    EXPECT_EQ(pager.Info().PageCount, 2);
    EXPECT_EQ(pager.GetPageSql(),
              QStringLiteral(
                  "select * from (select tp.*, rownum rn from (select * from t) tp where rownum <= 100) where rn >= 1"));
    // Info() hands out a reference, so the page can be set without a built bar. The window becomes
    // 100 * 1 + 1 = 101 up to 100 * 2 = 200.
    pager.Info().CurrentPage = 2;
    EXPECT_EQ(pager.BuildPageSql(),
              QStringLiteral(
                  "select * from (select tp.*, rownum rn from (select * from t) tp where rownum <= 200) where rn >= 101"));
}

TEST(Pager, NavigationAndTheGoToBox)
{
    Built b(200, 10);
    TPager& p = *b.pager;
    // clicking an ellipsis does nothing; "<<" on page 2 goes to page 1
    for (TPagerItem* item : p.Items())
        if (item->Info.Kind == TPagerItemKind::Ellipsis && !item->isHidden())
            item->Button()->click();
    EXPECT_TRUE(b.sqls.isEmpty());
    b.Go(2);
    // One query for the page change and none from the Rebuild, which raises one only when it has
    // to clamp the page.
    ASSERT_EQ(b.sqls.size(), 1);
    // The front item is "<<", and the Rebuild inside Go gave it page 2 - 1 = 1.
    p.Items().front()->Button()->click();
    EXPECT_EQ(p.Info().CurrentPage, 1);
    EXPECT_TRUE(b.sqls.last().endsWith(QStringLiteral(") where rn >= 1")));
    // A click does not redraw the bar, so it is brought up to date here as an owner would do.
    p.SetRecordCount(200);
    p.Rebuild();

    // The edit is created by the first Rebuild whose bar has an ellipsis. Twenty pages have one; a
    // short bar would leave this null.
    QLineEdit* edit = p.Guider()->Edit();
    ASSERT_NE(edit, nullptr);
    const qsizetype before = b.sqls.size();
    // These stop at different points: 0 is not a positive page, the letters are swallowed and
    // leave the box empty, and 21 is refused by GotoPage because there are 20 pages.
    for (const char* typed : {"0", "abc", "21"}) {
        edit->clear();
        QTest::keyClicks(edit, QString::fromLatin1(typed));
        QTest::keyClick(edit, Qt::Key_Return);
    }
    EXPECT_EQ(b.sqls.size(), before) << "0, letters and a page past the end do nothing";
    EXPECT_EQ(edit->text(), QStringLiteral("21"));
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("1x5"));
    // The x is swallowed and the cursor put at the end, so the 5 follows the 1.
    EXPECT_EQ(edit->text(), QStringLiteral("15"));
    p.Guider()->GoButton()->click();
    EXPECT_EQ(p.Info().CurrentPage, 15);
    EXPECT_EQ(b.sqls.size(), before + 1);
}

TEST(Pager, ShrunkCountClampsAndAsksForTheLastPage)
{
    Built b(200, 10);
    b.Go(18);
    b.sqls.clear();
    // 95 records by ten are (95 - 1) / 10 + 1 = 10 pages, below the shown page 18. The Rebuild
    // must fall back to page 10 and ask for its rows.
    b.pager->SetRecordCount(95);
    b.pager->Rebuild();
    EXPECT_EQ(b.pager->Info().CurrentPage, 10);
    EXPECT_EQ(Bar(*b.pager), QStringLiteral("<< 1 2 3 4 5 6 7 8 9 [10] (>>) go"));
    ASSERT_EQ(b.sqls.size(), 1);
    // The window is computed from the page size, so it ends at 100 although only 95 records exist.
    EXPECT_TRUE(b.sqls.first().endsWith(QStringLiteral("<= 100) where rn >= 91")));
}

class PagerOnTheGate : public picker_testing::CacheTest { };

TEST_F(PagerOnTheGate, PageThreeOfTheSecuritiesByTwenty)
{
    TKwDataSet count;
    count.SetSyncReq(true);
    // Uses the same condition as the paged query below, so the total and the pages describe the
    // same rows.
    count.SetSQLText(QStringLiteral("select count(*) from tstockinfo where c_market_no in ('1', '2')"));
    count.Open();
    const int total = count.Fields(0).AsInteger();
    // Fifty rows make three pages of twenty. With two pages GotoPage(3) would be refused and page3
    // would stay empty.
    ASSERT_GE(total, 50);
    QWidget bar;
    TPagerSqlInfo sql{
        QStringLiteral("select vc_inter_code from tstockinfo where c_market_no in ('1', '2') order by vc_inter_code"), {}};
    TPager pager(&bar, &sql);
    pager.SetPageSize(20);
    pager.SetRecordCount(total);
    pager.Rebuild();
    QString page3;
    pager.OnPageSql = [&](TPager*, const QString& s) { page3 = s; };
    pager.GotoPage(3);
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(page3);
    q.Open();
    QList<int> rn;
    for (q.First(); !q.Eof(); q.Next())
        rn << q.FieldByName(QStringLiteral("rn")).AsInteger();
    ASSERT_FALSE(rn.isEmpty());
    // Page 3 by twenty covers 41 to 60. With a total of 50 it would end at 50 and hold 50 - 40 =
    // 10 rows.
    EXPECT_EQ(rn.first(), 41);
    EXPECT_EQ(rn.last(), std::min(60, total));
    EXPECT_EQ(rn.size(), std::min(60, total) - 40);
}

}  // namespace
