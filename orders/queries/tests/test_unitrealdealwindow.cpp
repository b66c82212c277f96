// The real-deal window on the demo desk as zhangwei: today's deals and a past range through the
// dialog, a dimension with its summary rows, the view kept across a refresh and not across a
// page change, and the export of merged and split rows.

#include "orders/queries/formparamsettingentrustdeal.h"
#include "orders/queries/frmcurrents.h"
#include "orders/queries/frmstockpool.h"
#include "orders/queries/searchformcurrent.h"
#include "orders/queries/unitrealdealform.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/dbtreeview.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/modal.h"
#include "testing/testing.h"
#include "testing/drawn.h"

#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QStandardItem>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives each test one open window on a fresh desk. Tests act through the window's own controls and
// compare what it shows with counts read straight from the desk's database.
class RealDealWindow : public ViewDesk {
protected:
    void SetUp() override
    {
        // The desk comes first: the memory tables are refreshed and the window is built on top of
        // it.
        ViewDesk::SetUp();
        RefreshMemStore(QStringLiteral("tstocktype,tfuturesinfo,tcurrencyinfo"));
        form_ = std::make_unique<orders::TfrmRealDeal>();
        // No refresh clock between the test's steps.
        form_->Clock = [this] { return now_ += 1000; };
        // With the load time at 0 and a clock that jumps 1000 ms at each reading, successive
        // clicks lie further apart than the 600 ms within which a refresh is ignored.
        form_->LastLoadTime = 0;
        form_->resize(1200, 700);
        form_->show();
    }
    void TearDown() override
    {
        // The window goes before the desk it was opened on, the reverse of SetUp.
        form_.reset();
        ViewDesk::TearDown();
    }
    // Counts operator 2's rows in a table. The condition is pasted after "and", so it must be a
    // complete, non-empty SQL expression.
    int Deals(const char* table, const QString& where)
    {
        return bo_.office()
            .database()
            .scalar(u"select count(*) from "_qs + QString::fromLatin1(table) + u" where l_operator_no = 2 and "_qs + where)
            .toInt();
    }
    // Sets the picker's key first and then runs the change handler, so the handler finds the new
    // dimension.
    void Dimension(int key)
    {
        form_->bcShowModel->SetValue(QString::number(key));
        form_->bcShowModelChange();
    }
    qint64 now_ = 0;
    std::unique_ptr<orders::TfrmRealDeal> form_;
};

TEST_F(RealDealWindow, TodaysDealsThenAPastRangeFromTheHistoryTables)
{
    EXPECT_FALSE(form_->kwqrybase->Active()) << "the window opens empty";
    form_->btnReflush->click();
    // Deal dates are stored as yyyymmdd integers, so the local date is formatted that way and cast
    // before the comparison.
    const int today = Deals("trealdeal", u"l_deal_date = CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)"_qs);
    // Without a deal today the equalities below would also hold for a window that loaded nothing.
    ASSERT_GT(today, 0);
    EXPECT_EQ(form_->kwqrybase->QueryName(), u"UnitRealDeal_GetDataByPageCur"_qs);
    EXPECT_EQ(form_->Pager->GetRecordCount(), today);
    EXPECT_EQ(form_->RowsFetched, today);
    EXPECT_EQ(form_->txtPageInfoCount->text(), QString::number(today) + u" (笔)"_qs);

    // Dimension 4: one summary row above each security and direction of several deals.
    Dimension(4);
    EXPECT_EQ(form_->kwtrqrybasetheLayerField->DisplayLabel, u"证券代码+委托方向"_qs);
    // Only groups of two or more deals get a summary row. With groups of 3, 2 and 1 deals the
    // window would hold 6 deals and 2 summary rows, 8 records in all.
    const int groups =
        bo_.office()
            .database()
            .scalar(u"select count(*) from (select vc_inter_code, c_entrust_direction from trealdeal where "
                    "l_operator_no = 2 and l_deal_date = CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER) group by "
                    "1, 2 having count(*) > 1)"_qs)
            .toInt();
    EXPECT_EQ(form_->kwqrybase->RecordCount(), today + groups);

    // The two seeded past days through the dialog.
    testing_support::WhenModal([this](QWidget* dialog) {
        auto* search = qobject_cast<orders::TfrmSearchFormUnitRealDeal*>(dialog);
        ASSERT_TRUE(search);
        // The range ends yesterday, so none of today's deals can count towards the 8 expected
        // below.
        search->dtpDateBegin->setDate(search->Today().addDays(-10));
        search->dtpDateEnd->setDate(search->Today().addDays(-1));
        search->btnOk->click();
    });
    form_->btnQuery->click();
    EXPECT_TRUE(form_->kwqrybase->QueryHis());
    EXPECT_EQ(form_->kwqrybase->QueryName(), u"UnitRealDeal_GetDataByPageHis"_qs);
    // Dimension 4 is still chosen, yet the expected total is the 2 x 4 deals alone: the pager
    // counts deals, not the summary rows.
    EXPECT_EQ(form_->Pager->GetRecordCount(), 8) << "four deals on each of two business days";
}

TEST_F(RealDealWindow, RefreshesWithin600MsAreIgnoredButNeverTheFirstLoad)
{
    qint64 t = 5000;
    form_->Clock = [&t] { return t; };
    // No time at all has passed since the supposed last load, so only the exemption of the first
    // load lets this click through.
    form_->LastLoadTime = t;
    form_->btnReflush->click();
    EXPECT_EQ(form_->LoadCounter, 1) << "the first load is never throttled";
    // The clock reads 5300, 300 ms after the load at 5000, so the click is dropped and the counter
    // stays at 1.
    t += 300;
    form_->btnReflush->click();
    EXPECT_EQ(form_->LoadCounter, 1);
    // At 5700 the load at 5000 is 700 ms old. The dropped click at 5300 must not have restarted
    // the interval, or only 400 ms would have passed and this click would be dropped too.
    t += 400;
    form_->btnReflush->click();
    EXPECT_EQ(form_->LoadCounter, 2);
}

TEST_F(RealDealWindow, ARefreshKeepsTheViewAPageChangeDoesNot)
{
    // Three pages of 100 deals of today, by entrust: summary rows over pairs.
    bo_.office().database().exec(
        u"insert into trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, en_deal_amount, "
        "en_deal_price, l_deal_date, l_deal_time, l_entrust_serial_no, l_asset_id, l_operator_no) "
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 250) "
        "select 20000 + i, 3, 311, '600028SS', '1', 100, 6.1, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 100000 + i, "
        "30000 + i / 2, 31, 2 from n"_qs);
    // The integer division i / 2 gives deals 2 and 3 entrust 30001, deals 4 and 5 entrust 30002,
    // and so on; deals 1 and 250 stay alone in theirs. The dimension is set before the load so
    // that the pairs arrive grouped.
    Dimension(2);
    form_->btnReflush->click();
    // The 250 added deals alone fill three pages of 100, 100 and 50, so page 2 exists for the step
    // further down.
    ASSERT_GE(form_->Pager->Info().PageCount, 3);
    TKWTreeQry* tree = form_->kwtrqrybase;
    // Expand the second group and stand on its first deal.
    tree->SetRecNo(2);
    // Record numbers start at 1 and text rows at 0, so record 2 is row 1.
    const QString group = tree->TextAt(1, 0);
    tree->ExpandLevel(false);
    // Once the group is expanded its first deal follows it directly, as record 3 and row 2.
    tree->SetRecNo(3);
    const QString current = tree->TextAt(2, 0);
    form_->btnReflush->click();
    // The group must still be open and the current record must show the same text as before, so
    // both the expansion and the position outlive the reload.
    EXPECT_TRUE(tree->GetRootNode()->GetVisibleNode(1)->GetExpanded()) << group.toStdString();
    EXPECT_EQ(tree->TextAt(tree->RecNo() - 1, 0), current);

    form_->Pager->GotoPage(2);
    EXPECT_EQ(form_->Pager->Info().CurrentPage, 2);
    // Rows without descendants are passed over, as they have nothing to expand; a row with
    // descendants must be closed on the new page.
    for (int r = 0; r < tree->RecordCount(); ++r) {
        TjwTreeNode* node = tree->GetRootNode()->GetVisibleNode(r);
        ASSERT_FALSE(node->DescendantCount > 0 && node->GetExpanded()) << "row " << r;
    }
}

// On a screen 1024 px wide the dimension and code pickers are 20 and 40 px narrower and the
// code picker stands 30 px further left; the lock button stays by its picker, and a hidden code
// picker leaves the buttons after it where they would be.
TEST_F(RealDealWindow, ANarrowScreenNarrowsTheBarsPickersAndMovesTheCodePickerLeft)
{
    // Measurements of one window in pixels. The two gaps are the distances from the dimension
    // picker to the lock button and from the lock button to the refresh button.
    struct Placed {
        int dimension, code, codeX, lockGap, buttonGap;
    };
    // Builds a window that believes the screen has the given width and measures it twice: with
    // dimension 6, which shows the code picker, and with dimension 1, which hides it.
    const auto place = [](int screen) {
        orders::TfrmRealDeal form;
        form.ScreenWidth = [screen] { return screen; };
        form.resize(1200, 700);
        form.show();
        const auto dimension = [&form](const char* key) {
            form.bcShowModel->SetValue(QString::fromLatin1(key));
            form.bcShowModelChange();
            // Qt otherwise lays out again only when the event loop runs, and the positions read
            // next would be the old ones.
            form.pnl1->layout()->activate();
        };
        Placed p{};
        dimension("6");
        EXPECT_TRUE(form.bcstckcdQuery->isVisible());
        p.dimension = form.bcShowModel->width();
        p.code = form.bcstckcdQuery->width();
        p.codeX = form.bcstckcdQuery->x();
        // QRect::right() is x + width - 1, so the gap comes out one larger than the free pixels.
        // The gaps are only compared with one another, so this cancels out.
        p.lockGap = form.btnShowModelLock->x() - form.bcShowModel->geometry().right();
        dimension("1");
        EXPECT_FALSE(form.bcstckcdQuery->isVisible());
        p.buttonGap = form.btnReflush->x() - form.btnShowModelLock->geometry().right();
        return p;
    };
    const Placed wide = place(1280);
    struct Case {
        int screen, dimension, code, left;
    };
    // The 1280 px window is the reference for positions. At 1920 px the same sizes are expected,
    // so the pickers do not grow with a wider screen.
    for (const Case& c : {Case{1024, 210, 220, 30}, Case{1280, 230, 260, 0}, Case{1920, 230, 260, 0}}) {
        const Placed p = place(c.screen);
        EXPECT_EQ(p.dimension, c.dimension) << c.screen;
        EXPECT_EQ(p.code, c.code) << c.screen;
        EXPECT_EQ(wide.codeX - p.codeX, c.left) << c.screen;
        EXPECT_EQ(p.lockGap, wide.lockGap) << c.screen;
        EXPECT_EQ(p.buttonGap, wide.buttonGap) << c.screen;
    }
}

TEST_F(RealDealWindow, TheServiceChargeCopyShowsItsFeeAndKeepsItsOwnLayout)
{
    QWidget owner;
    std::unique_ptr<orders::TfrmRealDeal> fees(orders::CreateServiceChargeDealQuery(&owner));
    // Detached from the owner, which is never shown, the window becomes top-level and can appear
    // on its own, and the unique_ptr is its sole owner.
    fees->setParent(nullptr);
    EXPECT_EQ(fees->LayoutName, u"UnitRealDeal_Tscm"_qs);
    EXPECT_EQ(fees->windowTitle(), u"技术服务费查询"_qs);
    fees->show();
    // The field's index serves as the grid's column number, and the same number is checked in both
    // windows.
    const int column = fees->kwtrqrybase->FieldByName(u"en_fee_qt"_qs).Index;
    EXPECT_FALSE(fees->DBGridEh1->isColumnHidden(column));
    EXPECT_TRUE(form_->DBGridEh1->isColumnHidden(column)) << "the menu window hides it";
}

TEST_F(RealDealWindow, ExportsMergedOrSplitRowsByTheSetting)
{
    Dimension(3);
    form_->btnReflush->click();
    ASSERT_TRUE(form_->kwtrqrybase->Active());
    const int all = form_->kwqrybase->RecordCount();
    int top = 0;
    // Each comparison adds 0 or 1, so top becomes the number of rows on layer 1.
    for (int r = 0; r < all; ++r)
        top += form_->kwqrybase->ValueAt(r, form_->kwqrybase->FieldByName(u"l_layer_num"_qs).Index()).toInt() == 1;
    // At least one row must lie below layer 1, or both settings would export the same number of
    // lines and the test could not tell them apart.
    ASSERT_LT(top, all);
    QTemporaryDir dir;
    for (int setting : {0, 1}) {
        form_->ExportSetting = setting;
        const QString file = dir.filePath(QStringLiteral("deals%1.csv").arg(setting));
        ASSERT_TRUE(form_->ExportTo(file));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Trimming drops the final line break, which would otherwise count as an extra line. One
        // line is the header: with 3 top rows out of 8, setting 0 gives 4 lines and setting 1
        // gives 9.
        const int lines = int(f.readAll().trimmed().split('\n').size());
        EXPECT_EQ(lines - 1, setting == 0 ? top : all) << "setting " << setting;
    }
}

// "分笔记录" saved through "参数定制" holds in the next window from its open.
TEST_F(RealDealWindow, ANewWindowExportsByTheSavedSetting)
{
    testing_support::WhenModalNamed(QStringLiteral("frmParamSettingEntrustDeal"), [](QWidget* dialog) {
        testing_support::Child<TRadioGroup>(dialog, "rgExportSet")->SetItemIndex(1);
        static_cast<orders::TfrmParamSettingEntrustDeal*>(dialog)->BtnYes->click();
    });
    form_->sbSetParamClick();
    ASSERT_EQ(form_->ExportSetting, 1);
    // Nothing sets ExportSetting on this second window, so the 1 it holds can only come from what
    // the dialog saved.
    orders::TfrmRealDeal next;
    EXPECT_EQ(next.ExportSetting, 1) << "a new window reads the saved setting";
    next.Clock = [this] { return now_ += 1000; };
    next.LastLoadTime = 0;
    next.show();
    next.bcShowModel->SetValue(QStringLiteral("3"));
    next.bcShowModelChange();
    next.btnReflush->click();
    ASSERT_TRUE(next.kwtrqrybase->Active());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("deals.csv"));
    ASSERT_TRUE(next.ExportTo(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(int(f.readAll().trimmed().split('\n').size()) - 1, next.kwqrybase->RecordCount()) << "every deal a line";
}

}  // namespace

namespace {

// Has no window of its own at the start: each test creates the one it needs, which lets a test
// change the database before the window is built.
class QueryWindows : public ViewDesk {
protected:
    void TearDown() override
    {
        // Resetting a pointer the test never filled does nothing, so both can be released here
        // whichever window was used.
        currents_.reset();
        pools_.reset();
        ViewDesk::TearDown();
    }
    std::unique_ptr<orders::TfrmCurrents> currents_;
    std::unique_ptr<orders::TfrmStockPool> pools_;
};

TEST_F(QueryWindows, CashFlowsOfTodayThenOfAPastRange)
{
    currents_ = std::make_unique<orders::TfrmCurrents>();
    currents_->show();
    const int today = bo_.office()
                          .database()
                          .scalar(u"select count(*) from tcurrents where l_operator_no = 2 and "
                                  "l_date = CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)"_qs)
                          .toInt();
    ASSERT_GT(today, 0);
    EXPECT_EQ(currents_->TableName, u"tcurrents"_qs) << "shown without a dialog: today's flows";
    EXPECT_EQ(currents_->kwqrybase->RecordCount(), today);
    testing_support::WhenModal([](QWidget* dialog) {
        auto* search = qobject_cast<orders::TfrmSearchFormCurrent*>(dialog);
        ASSERT_TRUE(search);
        search->dtpDateBegin->setDate(search->Today().addDays(-10));
        search->dtpDateEnd->setDate(search->Today().addDays(-1));
        search->btnOk->click();
    });
    currents_->btnQuery->click();
    EXPECT_EQ(currents_->TableName, u"thiscurrents"_qs);
    EXPECT_TRUE(currents_->kwqrybase->QueryHis());
    EXPECT_EQ(currents_->kwqrybase->RecordCount(), 8);

    // The flows' query reads its two tables and no other.
    TKWQuery other;
    other.SetQueryName(u"Cash_QueryTcurrents"_qs);
    // The character \x01 separates the conditions; the hex escape ends there because the "l" after
    // it is no hex digit. The table named does exist on the desk, so the throw is not due to a
    // missing table.
    other.SetQueryCondition(u"FsTableName = trealdeal\x01l_operator_no = 2"_qs);
    EXPECT_ANY_THROW(other.Open());
}

TEST_F(QueryWindows, APoolWithNestedSubPoolsListsTheirMembersWhenItContainsThem)
{
    // Changed before the window is created, so that it finds the new containing mode when it
    // opens.
    bo_.office().database().exec(u"update tdimensionclass set c_contain = '1' where c_dimension_code = '5'"_qs);
    pools_ = std::make_unique<orders::TfrmStockPool>();
    pools_->show();
    EXPECT_EQ(pools_->ContainMode, u"1"_qs);
    QStandardItem* pool = pools_->tvStockList->NodeOf(36);
    ASSERT_TRUE(pool);
    pools_->tvStockList->SelectNode(pool);
    pools_->tvStockListClick();
    // The list holds the chosen pool itself and then its three sub-pools.
    EXPECT_EQ(pools_->CodeList, u"36,37,38,39"_qs);
    EXPECT_EQ(pools_->kwqrybase->RecordCount(), 4);
    // A code filter keeps its member only, and starts again from every member.
    pools_->bcstckcdQuery->SetInterCode(u"002594SZ"_qs);
    pools_->btnQueryClick();
    EXPECT_EQ(pools_->kwqrybase->RecordCount(), 1);
    // If the filter worked on the rows left by the previous one, the count would stay at 1 instead
    // of returning to 4.
    pools_->bcstckcdQuery->Clear();
    pools_->btnQueryClick();
    EXPECT_EQ(pools_->kwqrybase->RecordCount(), 4);
}

// The member grid shows its captions only, after the first list and after a filter: the
// pool type, security type and code fields are for the filters.
TEST_F(QueryWindows, TheMemberGridShowsItsCaptionsOnly)
{
    pools_ = std::make_unique<orders::TfrmStockPool>();
    pools_->show();
    const auto shownTitles = [this] {
        QStringList titles;
        for (const QString& title : testing_support::ShownTitles(pools_->DBGridEh1))
            titles << title.trimmed();
        // Titles that are blank once trimmed are dropped, so the comparison covers the visible
        // captions and their order.
        titles.removeAll(QString());
        return titles;
    };
    const QStringList captions{u"日期"_qs,     u"证券代码"_qs, u"证券名称"_qs, u"交易市场"_qs,
                               u"所属基金"_qs, u"证券类别"_qs, u"备注"_qs};
    pools_->tvStockList->SelectNode(pools_->tvStockList->NodeOf(38));
    pools_->tvStockListClick();
    ASSERT_GE(pools_->kwqrybase->RecordCount(), 1);
    EXPECT_EQ(shownTitles(), captions) << "after the pool's list";
    pools_->btnQueryClick();
    EXPECT_EQ(shownTitles(), captions) << "after a filter";
}

TEST_F(QueryWindows, MembersAreDrawnInTheColourOfTheirPoolsType)
{
    pools_ = std::make_unique<orders::TfrmStockPool>();
    pools_->show();
    // Texts the colour of a row's cells take, sampled off a paint of its name cell.
    const auto inkOf = [this](int row) {
        const int column = pools_->kwtrqrybase->FieldByName(u"vc_stock_name"_qs).Index;
        const QModelIndex index = pools_->DBGridEh1->model()->index(row, column);
        QStyleOptionViewItem option;
        option.initFrom(pools_->DBGridEh1);
        option.rect = QRect(0, 0, 120, 20);
        // Enabled is the only state set, so the cell is painted unselected and no highlight colour
        // takes the place of the text's.
        option.state = QStyle::State_Enabled;
        QImage image(120, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        pools_->DBGridEh1->itemDelegate()->paint(&painter, option, index);
        painter.end();
        // Returns the hue of the first strongly coloured pixel. Smoothed glyph edges blend with
        // the white: pure red has saturation 255, but half-blended (255, 128, 128) only about 127,
        // so it is skipped. Black or grey text has no saturation and ends in -1.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QColor c = image.pixelColor(x, y); c != Qt::white && c.saturation() > 200)
                    return c.hue();
        return -1;
    };
    for (const auto& [pool, hue] : {std::pair{38, 0}, std::pair{37, 60}}) {
        pools_->tvStockList->SelectNode(pools_->tvStockList->NodeOf(pool));
        pools_->tvStockListClick();
        ASSERT_GE(pools_->kwqrybase->RecordCount(), 1) << pool;
        EXPECT_EQ(inkOf(0), hue) << "pool " << pool << ": red for Y, olive for X";
    }
    // Black has no hue to sample from a painted cell, so this type is checked on the colour
    // function directly.
    EXPECT_EQ(orders::PoolTypeColour(u"1"_qs), QColor(Qt::black));
}

}  // namespace
