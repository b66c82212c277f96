// The position view: store or history mode by the condition dialog's dates, the page size
// setting, and the history query against the back office.
#include "orders/services/views/formunitstockviewleaf.h"
#include "orders/services/views/formunitstockviewroot.h"
#include "orders/services/views/tests/viewdesk.h"

#include "framework/data/query/ovsdb_reg.h"
#include "orders/services/store/unitstockdatastore.h"
#include "backoffice/services/orders/orderbook.h"
#include "orders/panes/formsearchformunitstock.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/upagerbuilder.h"

#include "testing/screens.h"
#include "testing/modelcheck.h"
#include "testing/testclock.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QThread>

#include <functional>

namespace {

using namespace orders;

// The leaf is reached through a root view that is never shown in SetUp, so a test decides itself
// when a query runs.
class PositionView : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        InstallPositionConditionDialog();
        root_ = std::make_unique<TfrmUnitStockViewRoot>();
        leaf_ = root_->UnitStockLeaf();
        // The leaf takes its "today" from the fixture, so the date cases don't depend on the
        // machine's clock. The lambda reads today_ at each call.
        leaf_->Today = [this] { return today_; };
    }
    void TearDown() override
    {
        // The views go first, while the dialog hook and the back office they work with are still
        // there; then the hook is emptied so that no later test finds this dialog.
        root_.reset();
        SetPositionConditionFactory({});
        ViewDesk::TearDown();
    }
    // The query panes' dialog, which the leaf reaches through the hook.
    TfrmSearchFormUnitStock* Dialog() { return static_cast<TfrmSearchFormUnitStock*>(leaf_->ConditionDialog()); }
    // The trade days before today that the demo keeps history for, newest first.
    QList<QDate> HistoryDays()
    {
        TKwDataSet q;
        // The dates are stored as yyyyMMdd, so sorting by the number sorts by day. Callers rely on
        // the order: first() is the newest day and last() the oldest.
        q.SetSQLText(QStringLiteral("select distinct l_date from thisunitstock order by l_date desc"));
        q.Open();
        QList<QDate> days;
        for (q.First(); !q.Eof(); q.Next())
            days << QDate::fromString(q.Fields(0).AsString(), QStringLiteral("yyyyMMdd"));
        return days;
    }
    // Codes are kept with their duplicates, which the history test counts. The walk leaves the
    // cursor at the end, so a caller must Locate or go to First before it reads fields.
    QStringList Codes(TKwDataSet* ds)
    {
        QStringList codes;
        for (ds->First(); !ds->Eof(); ds->Next())
            codes << ds->FieldByName(QStringLiteral("vc_inter_code")).AsString();
        return codes;
    }
    QDate today_ = testing_support::TestBusinessDate();
    std::unique_ptr<TfrmUnitStockViewRoot> root_;
    // Taken from root_ and valid no longer than it.
    TfrmUnitStockViewLeaf* leaf_ = nullptr;
};

TEST_F(PositionView, TheDialogsDatesChooseStoreOrHistory)
{
    // This must be checked before Dialog() is first called, because that call brings the condition
    // dialog into being.
    EXPECT_FALSE(leaf_->HistoryMode()) << "no dialog: the store";
    TfrmSearchFormUnitStock* dlg = Dialog();
    // Offsets are days from today. Only a range that begins and ends today uses the store: -3 to 0
    // includes today but still needs history, and 0 to 1 reaches past today and counts as history
    // too.
    const struct {
        int beginOffset, endOffset;
        bool history;
    } cases[] = {{0, 0, false}, {-1, -1, true}, {-3, 0, true}, {0, 1, true}};
    for (const auto& c : cases) {
        dlg->dtpDateBegin->setDate(today_.addDays(c.beginOffset));
        dlg->dtpDateEnd->setDate(today_.addDays(c.endOffset));
        EXPECT_EQ(leaf_->HistoryMode(), c.history) << c.beginOffset << "," << c.endOffset;
        EXPECT_EQ(leaf_->HistorySql().contains(QStringLiteral("thisunitstock")), c.history || c.endOffset != 0);
    }
}

TEST_F(PositionView, PageSizeComesFromTheOperatorsSetting)
{
    // A missing row, a text that isn't a number, an empty text and a negative number all give the
    // default of 50.
    const struct {
        const char* value;
        int size;
    } cases[] = {{nullptr, 50}, {"abc", 50}, {"20", 20}, {"", 50}, {"-5", 50}};
    // The row is deleted at the start of each pass, so the null case really has no setting and the
    // inserts don't pile up. The same leaf answers each time, which shows that the setting isn't
    // fixed when the view is made.
    for (const auto& c : cases) {
        Exec(QStringLiteral("delete from toperconfigure where l_operator_no = 2 and vc_key = 'cbbUnitStockPageSize'"),
             QStringLiteral("toperconfigure"));
        if (c.value)
            Exec(QStringLiteral("insert into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                                "(2, 'InstrEntrust_Entrust', 'cbbUnitStockPageSize', '%1')")
                     .arg(QString::fromLatin1(c.value)),
                 QStringLiteral("toperconfigure"));
        EXPECT_EQ(leaf_->PageSize(), c.size) << (c.value ? c.value : "none");
    }
}

TEST_F(PositionView, HistoryListsTheDaysPositionsWithFigures)
{
    const QList<QDate> days = HistoryDays();
    // The count of four rows expected below rests on there being exactly two days.
    ASSERT_EQ(days.size(), 2);
    TfrmSearchFormUnitStock* dlg = Dialog();
    // The days come newest first, so the range begins at last() and ends at first(). Both lie
    // before today, which puts the leaf in history mode and makes qryBase the grid's dataset.
    dlg->dtpDateBegin->setDate(days.last());
    dlg->dtpDateEnd->setDate(days.first());
    leaf_->RunQuery();
    TKwDataSet* q = leaf_->qryBase;
    ASSERT_TRUE(q->Active());
    EXPECT_EQ(leaf_->GridDataSet(), q);
    const QStringList codes = Codes(q);
    EXPECT_FALSE(codes.contains(QStringLiteral("500951SS"))) << "asset class 6 is not listed";
    EXPECT_TRUE(codes.contains(QStringLiteral("101788SZ")));
    EXPECT_TRUE(codes.contains(QStringLiteral("600030SS"))) << "fund 2 zhangwei may look at";
    EXPECT_FALSE(codes.contains(QStringLiteral("600028SS"))) << "fund 3 is not his";
    // Both days, fund 1's units, ordered by day.
    EXPECT_EQ(codes.count(QStringLiteral("600000SS")), 4) << "units 11 and 12, two days";
    // Unit 1 has a row for each day, so the key needs both fields. The field names are separated
    // by semicolons and the values follow in the same order.
    ASSERT_TRUE(
        q->Locate(QStringLiteral("l_unit_id;l_date"), QVariantList{1, days.first().toString(QStringLiteral("yyyyMMdd"))}));
    EXPECT_EQ(q->FieldByName(QStringLiteral("vc_stock_name")).AsString(), QStringLiteral("浦发银行"));
    EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("en_cost_price")).AsFloat(), 7.6);  // 15,200,000 / 2,000,000
    const double value = q->FieldByName(QStringLiteral("en_value")).AsFloat();
    EXPECT_GT(value, 0);
    // The floating profit is the position's value less its cost of 15,200,000, the same cost that
    // gives the price of 7.6 above.
    EXPECT_NEAR(q->FieldByName(QStringLiteral("en_float_profit")).AsFloat(), value - 15200000, 1e-4);
    EXPECT_GT(q->FieldByName(QStringLiteral("en_value_per_assetvalue")).AsFloat(), 0);
    EXPECT_EQ(q->FieldByName(QStringLiteral("vc_layout_identify")).AsString(), QStringLiteral("1"));
    EXPECT_FALSE(leaf_->FooterText(QStringLiteral("en_value")).isEmpty());
    // Prices as the grid shows them: by each security's decimals, not one mask for all.
    const struct {
        const char* code;
        const char* field;
        const char* shown;
    } prices[] = {{"600000SS", "en_cost_price", "7.60"}, {"101788SZ", "en_cost_price", "98.00"}};
    // Locate by the code alone stops at the first match. That is enough here, since the price text
    // expected is the same for whichever row it finds.
    for (const auto& c : prices) {
        ASSERT_TRUE(q->Locate(QStringLiteral("vc_inter_code"), QString::fromLatin1(c.code))) << c.code;
        const int column = q->FieldByName(QString::fromLatin1(c.field)).Index();
        EXPECT_EQ(leaf_->grdMain->model()->index(q->RecNo() - 1, column).data().toString(), QString::fromUtf8(c.shown))
            << c.code << " " << c.field;
    }
}

TEST_F(PositionView, AccountModeOneHidesTheAssetUnitName)
{
    // The account mode is set before the root is made, and each pass builds its own views, so
    // nothing carries over from the other mode.
    for (int mode : {1, 2}) {
        SetAccountMode(mode);
        TfrmUnitStockViewRoot root;
        TfrmUnitStockViewLeaf* leaf = root.UnitStockLeaf();
        leaf->ShowDataSet(leaf->qryBase);
        // The query is opened directly here and not through RunQuery, so the operator parameter is
        // filled in by hand.
        leaf->qryBase->SetSQLText(leaf->HistorySql().replace(QStringLiteral(":OPER"), QStringLiteral("2")));
        leaf->qryBase->Open();
        leaf->ApplyColumns();
        leaf->AdjustColumns();
        const int column = leaf->ColumnOf(QStringLiteral("vc_asset_name"));
        ASSERT_GE(column, 0);
        EXPECT_EQ(leaf->grdMain->horizontalHeader()->isSectionHidden(column), mode == 1) << mode;
        EXPECT_EQ(GridColumnSelectVisible(leaf->grdMain, column), mode != 1) << mode;
        // Closing and opening the query loads the grid anew. The hidden column must stay hidden,
        // and the stock name must still be drawn first, wherever its field stands in the dataset.
        leaf->qryBase->Close();
        leaf->qryBase->Open();
        EXPECT_EQ(leaf->grdMain->horizontalHeader()->isSectionHidden(column), mode == 1) << "kept across a reload";
        EXPECT_EQ(leaf->grdMain->horizontalHeader()->visualIndex(leaf->ColumnOf(QStringLiteral("vc_stock_name"))), 0);
    }
}

TEST_F(PositionView, HistoryConditionTakesThePickersKeys)
{
    TfrmSearchFormUnitStock* dlg = Dialog();
    dlg->bcFund->SetValue(QStringLiteral("1"));
    dlg->bcMarket->SetValue(QStringLiteral("1"));
    dlg->dtpDateBegin->setDate(QDate(2026, 12, 1));
    dlg->dtpDateEnd->setDate(QDate(2026, 12, 18));
    const QString cond = leaf_->HistoryCondition();
    // The fund's key goes into the condition as a bare number and the market's as a quoted text.
    // The dates become yyyyMMdd numbers, and between includes both end days.
    EXPECT_TRUE(cond.contains(QStringLiteral("l_fund_id in (1)"))) << cond.toStdString();
    EXPECT_TRUE(cond.contains(QStringLiteral("c_market_no in ('1')"))) << cond.toStdString();
    EXPECT_TRUE(cond.contains(QStringLiteral("between 20261201 and 20261218"))) << cond.toStdString();
}

TEST_F(PositionView, AFailedHistoryQueryIsShown)
{
    TfrmSearchFormUnitStock* dlg = Dialog();
    // A begin date before today puts the leaf in history mode, so RunQuery runs the history query.
    dlg->dtpDateBegin->setDate(today_.addDays(-5));
    // With one of its tables renamed, the query fails in the database itself.
    bo_.office().database().exec(QStringLiteral("alter table thisassetday rename to thisassetday_gone"));
    QString shown;
    // This has to be set up before RunQuery, which doesn't return while the message box is open.
    // The handler copies the caption and then closes the box, or the test would hang.
    testing_support::WhenModal([&shown](QWidget* box) {
        if (auto* l = testing_support::Child<QLabel>(box, "lblcaption"))
            shown = l->text();
        box->close();
    });
    leaf_->RunQuery();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("加载持仓数据出错:"))) << shown.toStdString();
    // A failed load must end the loading state as well, not only a good one.
    EXPECT_FALSE(leaf_->Loading());
    bo_.office().database().exec(QStringLiteral("alter table thisassetday_gone rename to thisassetday"));
}

TEST_F(PositionView, DoubleClickCallsTheSingleHookThenTheBatchHook)
{
    const QList<QDate> days = HistoryDays();
    ASSERT_FALSE(days.isEmpty());
    Dialog()->dtpDateBegin->setDate(days.first());
    Dialog()->dtpDateEnd->setDate(days.first());
    leaf_->RunQuery();
    // The double click acts on the current row, so the bond is made current first. Its asset
    // number 12 and its code are what both hooks must receive.
    ASSERT_TRUE(leaf_->qryBase->Locate(QStringLiteral("vc_inter_code"), QStringLiteral("101788SZ")));
    QStringList calls;
    QObject single, batch;
    root_->SetSingleEntrustHook(
        [&calls](QObject*, int asset, const QString& code) { calls << QStringLiteral("single %1 %2").arg(asset).arg(code); },
        &single);
    root_->SetBatchEntrustHook(
        [&calls](QObject*, int asset, const QString& code) { calls << QStringLiteral("batch %1 %2").arg(asset).arg(code); },
        &batch);
    // Both hooks are called for one double click, the single one first; the list keeps the order
    // of the calls.
    leaf_->grdMainDblClick();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("single 12 101788SZ"), QStringLiteral("batch 12 101788SZ")}));
}

// The view over a store of its own (no deal worker: the tests hand the changes over).
class StoreView : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        // The demo operator pages by 200: these views take the default of 50.
        Exec(QStringLiteral("delete from toperconfigure where vc_key = 'cbbUnitStockPageSize'"), QString());
        // The refresh comes after the delete, so that the views don't go on paging by the removed
        // setting.
        RefreshMemStore(QStringLiteral("topfundright,tstockinfo,tmarketinfo,toperconfigure"));
        TUnitStockStoreManager::Options o;
        // gtest calls SetUp once the whole fixture is built, so this virtual call reaches the
        // override in LiveStoreView. From a constructor it would not.
        o.StartDealWorker = DealWorker();
        store_ = std::make_unique<TUnitStockStoreManager>(o);
        // The views find their store through this setting, so it has to be in place before Loaded
        // makes and shows them.
        SetUnitStockViewStore(store_.get());
    }
    void TearDown() override
    {
        // The order matters: the checker holds the view's model, and the view uses the store. So
        // the checker goes first, then the views, then the setting that points at the store, and
        // the store itself last.
        checked_.reset();
        root_.reset();
        SetUnitStockViewStore(nullptr);
        store_.reset();
        ViewDesk::TearDown();
    }
    virtual bool DealWorker() const { return false; }
    void Db(const QString& sql) { bo_.office().database().exec(sql); }
    // count positions of unit 11 numbered from 1, every `hidden`-th one neither held nor traded
    void Positions(int count, int hidden)
    {
        // This replaces all positions and must be called before Loaded, whose first load reads the
        // table.
        Db(QStringLiteral("delete from tunitstock"));
        // Row i is unit i with its own holder number and an amount of 1000 + i, so unit 7 holds
        // 1007. Every row whose number divides by `hidden` holds 0 instead: Positions(150, 5)
        // makes 150 rows, 30 of them empty. With 0 none is empty, and the test for more than 0
        // guards the division. arg() fills in each %2, while the lone % stays as the SQL
        // remainder.
        Db(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                          "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, "
                          "c_market_no, vc_report_code, vc_stockholder_id, l_current_amount, l_usable_amount, "
                          "en_untransfered_invest) select i, 20260101, 1, 11, 111, '600000SS', '1', '600000', 'H' || i, "
                          "case when %2 > 0 and i % %2 = 0 then 0 else 1000 + i end, 1000, 7850 from n")
               .arg(count)
               .arg(hidden));
    }
    // The view shown and its first load through the store done; Prepare sets the leaf up before.
    void Loaded(const std::function<void(TfrmUnitStockViewLeaf*)>& Prepare = {})
    {
        // An assert that fails in here leaves only this function and not the test that called it,
        // so the test runs on with a view that may not be loaded.
        root_ = std::make_unique<TfrmUnitStockViewRoot>();
        leaf_ = root_->UnitStockLeaf();
        // The leaf is prepared before the root is shown, because showing starts the first load and
        // that load must already see the settings.
        if (Prepare)
            Prepare(leaf_);
        root_->resize(1000, 500);
        root_->show();  // refreshes the leaf: store mode attaches it
        QCoreApplication::processEvents();
        ASSERT_TRUE(store_->WaitLoaded(30000));
        // The end of the load reaches this thread as a posted event of the store. Without
        // delivering it here, the leaf wouldn't be registered yet when the next line looks.
        QCoreApplication::sendPostedEvents(store_.get());
        ASSERT_TRUE(leaf_->Registered());
        // The checker is attached after the first load, so it follows the changes that the tests
        // then make to the model.
        checked_ = std::make_unique<TModelChecked>(leaf_->grdMain->model());
    }
    // Builds a changed row as the store would hand it over. The three amounts decide whether the
    // position still counts as held or traded; price and value are filled in to match, so 777
    // units at 8 are worth 6216. The Apply calls are given plain pointers, so the caller must keep
    // the record alive during them.
    std::unique_ptr<TUnitStockStoreEntity> Record(qint64 unit, double current, double buy = 0, double sale = 0)
    {
        auto r = std::make_unique<TUnitStockStoreEntity>();
        r->l_unit_id = double(unit);
        r->l_asset_id = 11;
        r->vc_inter_code = QStringLiteral("600000SS");
        r->vc_report_code = QStringLiteral("600000");
        r->c_market_no = QStringLiteral("1");
        r->l_current_amount = current;
        r->l_buy_amount = buy;
        r->l_sale_amount = sale;
        r->en_last_price = 8;
        r->en_yesterday_close_price = 7.5;
        r->en_value = current * 8;
        return r;
    }
    // Looks the unit up by row number without moving the dataset's cursor, so tests of the current
    // row can use it freely. It sees only the rows that are loaded and pass the filter. A unit
    // without a row gives -1, which differs from 0, a row with nothing held.
    double Amount(qint64 unit)
    {
        TKwDataSet* ds = leaf_->cdsMain;
        for (int r = 0; r < ds->RecordCount(); ++r)
            if (ds->ValueAt(r, ds->FieldByName(QStringLiteral("l_unit_id")).Index()).toLongLong() == unit)
                return ds->ValueAt(r, ds->FieldByName(QStringLiteral("l_current_amount")).Index()).toDouble();
        return -1;
    }
    // Declared before root_ and checked_, so it is destroyed after them even if TearDown didn't
    // get to reset them.
    std::unique_ptr<TUnitStockStoreManager> store_;
    std::unique_ptr<TfrmUnitStockViewRoot> root_;
    TfrmUnitStockViewLeaf* leaf_ = nullptr;
    std::unique_ptr<TModelChecked> checked_;
};

TEST_F(StoreView, PagesOfTheShownPositions)
{
    Positions(150, 5);  // 120 shown
    Loaded();
    EXPECT_EQ(leaf_->GridDataSet(), leaf_->cdsMain);
    EXPECT_EQ(leaf_->cdsMain->RecordCount(), 50);
    // The text gives the rows on this page and the total. 30 of the 150 are empty, and the other
    // 120 make pages of 50, 50 and 20, so page 3 reads 20/120.
    EXPECT_EQ(leaf_->txtPageInfo->text(), QStringLiteral("50/120"));
    EXPECT_FALSE(leaf_->pnlFooter->isHidden()) << "three pages";
    EXPECT_EQ(leaf_->Pager()->Info().PageCount, 3);
    leaf_->PagerChange(3);
    EXPECT_EQ(leaf_->txtPageInfo->text(), QStringLiteral("20/120"));
    // The text must begin at least 6 pixels to the right of the pager's bar and not run under its
    // buttons.
    EXPECT_GE(leaf_->txtPageInfo->x(), leaf_->pnlPager->x() + leaf_->Pager()->BarWidth() + 6);
}

TEST_F(StoreView, OnePageHidesTheFooter)
{
    Positions(30, 0);
    Loaded();
    // The page text is kept up to date even though the footer that holds it is hidden.
    EXPECT_EQ(leaf_->txtPageInfo->text(), QStringLiteral("30/30"));
    EXPECT_TRUE(leaf_->pnlFooter->isHidden());
}

// Two desk windows with position views, as the main window holds them: a load the store ends
// for both leaves the user in the window he is in. Focus taken by the window behind brought it
// forward and showed it anew, which loaded again, without end.
TEST_F(StoreView, ALoadEndingBehindTheActiveWindowLeavesTheUserWhereHeIs)
{
    Positions(30, 0);
    QMdiArea area;
    area.resize(1000, 600);
    // The views are made with new because the sub-windows of the area become their owners and
    // delete them with it.
    auto* front = new TfrmUnitStockViewRoot;
    auto* behind = new TfrmUnitStockViewRoot;
    // Every show and query may load again, as when the loads take longer than the interval.
    front->UnitStockLeaf()->RefreshInterval = 0;
    behind->UnitStockLeaf()->RefreshInterval = 0;
    QMdiSubWindow* frontWindow = area.addSubWindow(front);
    QMdiSubWindow* behindWindow = area.addSubWindow(behind);
    area.show();
    frontWindow->showMaximized();
    behindWindow->showMaximized();
    area.activateWindow();
    // Keyboard focus is given only inside an active window, so the focus checks below mean nothing
    // until the area is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    // The first round of events lets a pending show or query start its load. Then the load is
    // waited for and its end delivered to the views. The last round runs whatever the views
    // started in answer, so that a focus change or a further load shows up in the checks.
    const auto loadEnded = [&] {
        QCoreApplication::processEvents();
        ASSERT_TRUE(store_->WaitLoaded(30000));
        QCoreApplication::sendPostedEvents(store_.get());
        QCoreApplication::processEvents();
    };
    // The loads caused by the first showing are finished before the count is taken, or they would
    // be counted with the query below.
    loadEnded();
    area.setActiveSubWindow(frontWindow);
    front->UnitStockLeaf()->grdMain->setFocus();
    // Taken after the front window was activated, since showing a view may load as well. From here
    // on exactly one more load is expected: none would mean that the query didn't run, and a
    // second that the end of the first one set it off.
    const int loads = store_->LoadsDone();
    behind->UnitStockLeaf()->RunQuery();
    loadEnded();
    EXPECT_GT(store_->LoadsDone(), loads);
    EXPECT_EQ(area.activeSubWindow(), frontWindow);
    EXPECT_TRUE(frontWindow->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(store_->LoadsDone(), loads + 1) << "no load started by the ending one";
    // In the window the user is in, the grid takes the focus back when its load ends.
    area.setActiveSubWindow(behindWindow);
    behind->UnitStockLeaf()->RunQuery();
    loadEnded();
    EXPECT_EQ(area.activeSubWindow(), behindWindow);
    EXPECT_EQ(QApplication::focusWidget(), behind->UnitStockLeaf()->grdMain);
}

// What a host sets: the page size over the operator's setting, the zero switch, a footer caption.
TEST_F(StoreView, AHostSetsPageSizeZeroSwitchAndFooterCaption)
{
    // Of 30 positions every fifth is empty, which leaves 24 to show, or all 30 with the switch on.
    // The switch also decides what a deal that closes a position does: the row goes, or it stays
    // with an amount of 0.
    const struct {
        bool showZero;
        const char* firstPage;
        double closedAmount;  // -1: its row is gone
    } cases[] = {{false, "10/24", -1}, {true, "10/30", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.showZero);
        Positions(30, 5);  // every fifth neither held nor traded
        // The host's settings are made before the first showing, so the first page already has 10
        // rows.
        Loaded([&c](TfrmUnitStockViewLeaf* leaf) {
            leaf->SetPageSize(10);
            leaf->SetShowZeroAmount(c.showZero);
            leaf->SetFooterCaption(QStringLiteral("VC_REPORT_CODE"), QStringLiteral("持仓汇总:"));
        });
        EXPECT_EQ(leaf_->PageSize(), 10);
        EXPECT_EQ(leaf_->txtPageInfo->text(), QLatin1String(c.firstPage));
        // The caption was set under the field's name in capitals and is found under the small
        // letters, so the case of the name doesn't matter.
        EXPECT_EQ(leaf_->FooterText(QStringLiteral("vc_report_code")), QStringLiteral("持仓汇总:"));
        EXPECT_FALSE(leaf_->FooterText(QStringLiteral("en_value")).isEmpty()) << "the sums stay";
        auto closed = Record(1, 0);
        leaf_->ApplyDealChanges({closed.get()});
        EXPECT_DOUBLE_EQ(Amount(1), c.closedAmount);
        // A size of 0 gives up the host's size. SetUp removed the operator's setting, so the
        // default is what remains.
        leaf_->SetPageSize(0);
        EXPECT_EQ(leaf_->PageSize(), TfrmUnitStockViewLeaf::kDefaultPageSize) << "the setting again";
        // Loaded makes a new root on the next pass. The checker is dropped first because it still
        // holds the model of the old one.
        checked_.reset();
        root_.reset();
    }
}

TEST_F(StoreView, DealsEditDeleteAndAppendRows)
{
    Positions(150, 5);
    Loaded();
    auto changed = Record(1, 777);
    auto closed = Record(2, 0);        // nothing held, nothing traded today
    auto sold = Record(3, 0, 0, 500);  // sold out today: still shown
    auto unknown = Record(140, 900);   // held, on page 3
    // The four records cover an edit, a row that leaves, a row that is kept at 0 because it was
    // sold today, and one that isn't on the page yet. One row out and one in leaves the page at 50
    // rows.
    leaf_->ApplyDealChanges({changed.get(), closed.get(), sold.get(), unknown.get()});
    EXPECT_DOUBLE_EQ(Amount(1), 777);
    EXPECT_DOUBLE_EQ(Amount(2), -1) << "the closed position's row is gone";
    EXPECT_DOUBLE_EQ(Amount(3), 0);
    EXPECT_DOUBLE_EQ(Amount(140), 900) << "appended";
    EXPECT_EQ(leaf_->cdsMain->RecordCount(), 50);
    EXPECT_EQ(leaf_->txtPageInfo->text(), QStringLiteral("50/121"));
}

TEST_F(StoreView, AFilteredRowTakesDealsButNotQuotes)
{
    Positions(40, 0);
    Loaded();
    // 40 units less the first ten leave 30 rows. Unit 5 is then loaded but filtered out, and unit
    // 20 is still shown.
    leaf_->SetGridFilter(QStringLiteral("l_unit_id > 10"));
    ASSERT_EQ(leaf_->cdsMain->RecordCount(), 30);
    auto hidden = Record(5, 4321);
    // A deal has to reach the hidden row, or the row would show an old amount once the filter is
    // taken off. The filter itself must be the same afterwards.
    leaf_->ApplyDealChanges({hidden.get()});
    EXPECT_TRUE(leaf_->cdsMain->Filtered());
    EXPECT_EQ(leaf_->cdsMain->Filter(), QStringLiteral("l_unit_id > 10"));
    EXPECT_EQ(leaf_->cdsMain->RecordCount(), 30) << "the filter is back";

    auto quoteHidden = Record(6, 1006);
    quoteHidden->en_last_price = 99;
    auto quoteShown = Record(20, 1020);
    quoteShown->en_last_price = 99;
    quoteShown->en_value = 1020 * 99;
    // Of the two quotes only the one for the shown row may be applied; the one for the hidden unit
    // 6 is passed over.
    leaf_->ApplyQuoteChanges({quoteHidden.get(), quoteShown.get()});
    // Works like Amount, for the last price: it gives -1 for a unit that the filter hides.
    const auto price = [this](qint64 unit) {
        TKwDataSet* ds = leaf_->cdsMain;
        for (int r = 0; r < ds->RecordCount(); ++r)
            if (ds->ValueAt(r, ds->FieldByName(QStringLiteral("l_unit_id")).Index()).toLongLong() == unit)
                return ds->ValueAt(r, ds->FieldByName(QStringLiteral("en_last_price")).Index()).toDouble();
        return -1.0;
    };
    EXPECT_DOUBLE_EQ(price(20), 99);
    // The first row under the filter is unit 11, which no quote was sent for. A quote written to
    // the wrong row would show here.
    EXPECT_NEAR(
        leaf_->cdsMain->ValueAt(0, leaf_->cdsMain->FieldByName(QStringLiteral("en_updown_ratio")).Index()).toDouble(), 0,
        1e-9)
        << "row 11 took no quote";
    // Hidden rows can be looked up only with the filter off, so these two checks come last.
    leaf_->cdsMain->SetFiltered(false);
    EXPECT_DOUBLE_EQ(Amount(5), 4321) << "the deal reached the hidden row";
    EXPECT_NE(price(6), 99) << "the quote did not";
}

TEST_F(StoreView, ASortedViewTakesABatchOfQuotesAndKeepsItsCurrentRow)
{
    Positions(40, 0);
    Loaded();
    TKwDataSet* ds = leaf_->cdsMain;
    // The rows are now ordered by value, the very field that the quotes change, so a quote can
    // move its row.
    ds->SetIndexFieldNames(QStringLiteral("en_value"));
    const int unitField = ds->FieldByName(QStringLiteral("l_unit_id")).Index();
    const int valueField = ds->FieldByName(QStringLiteral("en_value")).Index();
    const auto units = [&] {
        std::vector<qint64> out;
        for (int r = 0; r < ds->RecordCount(); ++r)
            out.push_back(ds->ValueAt(r, unitField).toLongLong());
        return out;
    };
    const std::vector<qint64> before = units();
    ASSERT_TRUE(ds->Locate(QStringLiteral("l_unit_id"), 7));
    // The dataset's cursor and the grid's current row are both put on unit 7, because each of them
    // has to follow its record through the moves.
    leaf_->grdMain->setCurrentIndex(leaf_->grdMain->model()->index(ds->RecNo() - 1, 0));

    // Unit 3 becomes the dearest, unit 30 the cheapest; unit 15's value stays.
    auto dear = Record(3, 1003);
    dear->en_value = 1e9;
    auto cheap = Record(30, 1030);
    cheap->en_value = 0.5;
    auto same = Record(15, 1015);
    // The value is read back from the unit's own row, so this quote leaves the sort key as it was
    // and the row must not move.
    same->en_value = ds->ValueAt(std::find(before.begin(), before.end(), 15) - before.begin(), valueField).toDouble();
    leaf_->ApplyQuoteChanges({dear.get(), cheap.get(), same.get()});

    // The order expected is built from the old one: units 3 and 30 are taken out, then 30 goes to
    // the front with 0.5 and 3 to the end with 1e9. Comparing the whole list also catches a row
    // that moved without reason.
    std::vector<qint64> expected = before;
    std::erase(expected, 3);
    std::erase(expected, 30);
    expected.insert(expected.begin(), 30);
    expected.push_back(3);
    EXPECT_EQ(units(), expected) << "the two moved, every other row kept its place";
    EXPECT_EQ(ds->FieldByName(QStringLiteral("l_unit_id")).AsInteger(), 7) << "the cursor stays on its record";
    const QModelIndex current = leaf_->grdMain->currentIndex();
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(ds->ValueAt(current.row(), unitField).toLongLong(), 7) << "so does the grid's current row";
    EXPECT_TRUE(leaf_->grdMain->selectionModel()->isRowSelected(current.row(), QModelIndex()));

    // The next batch finds its units where the sort put them: unit 3 becomes the cheapest.
    dear->en_value = 0.1;
    leaf_->ApplyQuoteChanges({dear.get()});
    std::erase(expected, 3);
    expected.insert(expected.begin(), 3);
    EXPECT_EQ(units(), expected);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("l_unit_id")).AsInteger(), 7);
}

// The demo desk's positions followed through the simulated market's deals.
class LiveStoreView : public StoreView {
protected:
    bool DealWorker() const override { return true; }
};

TEST_F(LiveStoreView, TheDemoOperatorsPositionsFollowMatcherDeals)
{
    // Positions isn't called here, so the demo's own positions are loaded.
    Loaded();
    const double before = Amount(1);
    ASSERT_GT(before, 0) << "unit 11's 600000SS";
    // Waits up to 200 times 20 ms, about four seconds, for the subscription. The matcher may run
    // only after that, or its deal could pass before anyone listens.
    for (int i = 0; i < 200 && !store_->Subscribed(); ++i)
        QThread::msleep(20);
    ASSERT_TRUE(store_->Subscribed());
    orderbook::SetMatchMode(bo_.office(), QStringLiteral("immediate"));
    // With the other entrusts gone, the one inserted next is the only one to match, so the matcher
    // must report exactly one.
    Db(QStringLiteral("delete from tentrusts"));
    Db(QStringLiteral("insert into tentrusts (l_entrust_serial_no, l_date, l_operator_no, l_fund_id, l_asset_id, "
                      "l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, c_entrust_direction, "
                      "en_entrust_price, l_entrust_amount, c_entrust_status) values (77001, 20260101, 2, 1, 11, 111, "
                      "'600000SS', '1', '600000', 'B880100001', '1', 7.85, 300, '4')"));
    ASSERT_EQ(orderbook::RunMatcher(bo_.office()), 1);
    // the deal comes on the push thread, the worker applies it, the store's timer hands it over
    for (int i = 0; i < 300 && Amount(1) == before; ++i) {
        // The store's timer can hand the deal over only while this thread runs its events, so
        // sleeping alone would never see it. The loop ends at the first change, or after about six
        // seconds, and then the check below fails.
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    EXPECT_DOUBLE_EQ(Amount(1), before + 300);
}

class ScreensPositionView : public PositionView { };

TEST_F(ScreensPositionView, HistoryAndConditions)
{
    TARN_SCREENS_ONLY();
    const QList<QDate> days = HistoryDays();
    ASSERT_EQ(days.size(), 2);
    TfrmSearchFormUnitStock* dlg = Dialog();
    dlg->dtpDateBegin->setDate(days.last());
    dlg->dtpDateEnd->setDate(days.first());
    // The dialog is shown without blocking, so the test can save its picture and hide it again
    // before it turns to the view.
    dlg->show();
    testing_support::SaveScreen(dlg, QStringLiteral("searchformunitstock.png"));
    dlg->hide();
    root_->resize(1100, 420);
    root_->show();
    QCoreApplication::processEvents();
    // The dialog's dates were set above and still hold while it is hidden, so this query lists
    // both history days.
    leaf_->RunQuery();
    testing_support::SaveScreen(root_.get(), QStringLiteral("unitstockview_history.png"));
}

class ScreensStoreView : public StoreView { };

TEST_F(ScreensStoreView, TodaysPositions)
{
    TARN_SCREENS_ONLY();
    Loaded();
    root_->resize(1100, 360);
    // The resize is worked through before the picture is taken, so the grid is saved at its new
    // size.
    QCoreApplication::processEvents();
    testing_support::SaveScreen(root_.get(), QStringLiteral("unitstockview_store.png"));
}

}  // namespace
