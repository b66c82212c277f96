// The compact futures desk over the demo desk of a real back office: the opener's layout
// setting, the enhanced right, the wiring of the panes to the ticket in front, the page keys,
// the top region's stored height, the tickets' settings and the parameter window, and the
// fund-cash views.

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "futures/holdings/futureholdingslite.h"
#include "futures/lite/desk/frmformfundcashquery.h"
#include "futures/lite/desk/frmfutureparammainlite.h"
#include "futures/lite/desk/frmfuturesdealfivemain.h"
#include "futures/lite/desk/frmfuturesdealhorizontal.h"
#include "futures/lite/desk/frmsingfundcash.h"
#include "futures/lite/tickets/futureliteticket.h"
#include "futures/services/futurepublic.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/entruststore/entruststoremanager.h"
#include "orders/realdeal/realdealstoremanager.h"
#include "orders/services/views/tests/viewdesk.h"

#include <QApplication>
#include <QPointer>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QLabel>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace futures;

// Works as operator 3 on the demo office, with her rights on account 7 removed so that a single
// futures unit, 31, is left to her. Tests needing several units or none switch with Operator and
// change the rights themselves. Desks are made inside the tests, after this setup, because they
// take rights, settings and the own quote list from what is stored by then.
class LiteDesk : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        Operator(QStringLiteral("3"));  // lina
        // her margin-loan units of account 7 are no futures units
        Exec(QStringLiteral("delete from topfundright where l_operator_no = 3 and l_fund_id = 7"),
             QStringLiteral("topfundright"));
        // QFile creates a missing file but not a missing folder, so the folder has to exist before
        // the open.
        QDir().mkpath(skin_->dir().file(QStringLiteral("config/layout")));
        QFile f(skin_->dir().file(QStringLiteral("config/layout/selectstock.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first section mixes a code the back office does not know with three it does, and the
        // second belongs to another operator, so a list that ignores either point shows the wrong
        // rows. The closing 4 and 6 of the first entry are read back later as its buy and sell
        // amounts.
        f.write("[TfrmSelectStock_selfstock_3]\n1=CU2703SQ|0|0|0|0||4|6\n2=IF2701ZJ|0|0|0|0||0\n"
                "3=NOSUCH|0|0|0|0||0\n4=SR705ZS|0|0|0|0||0\n"
                "[TfrmSelectStock_selfstock_2]\n1=RB2705SQ|0|0|0|0||0\n");
    }
    void TearDown() override
    {
        // Both stores are freed while the base fixture still stands, and after each test, so that
        // the next test does not inherit their contents.
        orders::FreeRealDealStoreInstance();
        orders::FreeEntrustStoreInstance();
        ViewDesk::TearDown();
    }
    // Changes the acting operator, makes that operator's settings folder and reloads the cached
    // tables. A test that changes rights with plain SQL afterwards has to call RefreshMemStore
    // again, or the desk goes on seeing the old rows.
    void Operator(const QString& No)
    {
        ActAs(No);
        QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/") + No));
        RefreshMemStore(
            QStringLiteral("toperconfigure,topmenurights,topfundright,tfundinfo,tasset,tstockinfo,tfuturesinfo"));
    }
    void Param(const QString& Section, const QString& Key, const QString& Value) { SetOperatorParam(Section, Key, Value); }
    // Shows the desk, makes it the active window and lets the pending events run, so that the
    // panes made on first show exist when it returns. The activation matters for Key, which asks
    // the application for its focus widget. The caller gets the ownership back and ends the desk
    // by dropping the pointer.
    template <class Desk>
    std::unique_ptr<Desk> Show(std::unique_ptr<Desk> desk)
    {
        desk->show();
        QApplication::setActiveWindow(desk.get());
        QApplication::processEvents();
        return desk;
    }
    // Clicks the middle of the tab with the mouse instead of setting the current page, so the
    // desk's own handling of a tab click takes part. The page's tab has to be showing, since a
    // hidden tab has no rectangle to aim at.
    static void ClickTab(QTabWidget* pages, QWidget* page)
    {
        QTabBar* bar = pages->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(pages->indexOf(page)).center());
    }
    // Sends the key to the focused widget when that lies inside the desk, as typing would, and
    // otherwise to the desk itself. A focus left in another window is passed over, which matters
    // in tests that hold two desks.
    static void Key(QWidget* desk, Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && desk->isAncestorOf(focus) ? focus : desk, key, mods);
    }
};

// One stored text of the layout setting and the desk it must lead to. An empty text stands for a
// setting that was not written at all.
struct LayoutCase {
    const char* stored;
    bool horizontal;
};

class OpenerLayout : public LiteDesk, public ::testing::WithParamInterface<LayoutCase> { };

TEST_P(OpenerLayout, ChkStyleHorizontalPicksTheDesk)
{
    // The first character of "" is the terminating zero, so that case writes nothing and tests the
    // opener's default.
    if (*GetParam().stored)
        Param(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("chkStyleHorizontal"), QLatin1String(GetParam().stored));
    std::unique_ptr<TfrmFuturesDealLiteDesk> desk(OpenFuturesDealLite());
    ASSERT_TRUE(desk);
    EXPECT_EQ(desk->FiveMain(), !GetParam().horizontal);
    // The flag and the real class are checked separately, because a desk of the wrong class could
    // still report the expected flag.
    EXPECT_EQ(qobject_cast<TfrmFuturesDealHorizontal*>(desk.get()) != nullptr, GetParam().horizontal);
    EXPECT_EQ(desk->windowTitle(), QStringLiteral("期货交易"));
    EXPECT_EQ(GetParam().horizontal ? CurrentHorizontalDesk() : CurrentFiveMainDesk(), desk.get());
    // Destroying the desk must also take it out of the current-desk reference, or the opener's
    // callers would be left with a dangling pointer.
    desk.reset();
    EXPECT_EQ(CurrentFiveMainDesk(), nullptr);
    EXPECT_EQ(CurrentHorizontalDesk(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, OpenerLayout,
                         ::testing::Values(LayoutCase{"", false}, LayoutCase{"1", true}, LayoutCase{"true", true},
                                           LayoutCase{"0", false}, LayoutCase{"是", false}));

// No layout setting is stored at first, so both desks are five-panel ones and compete for the same
// reference. The second takes it over, and the end of the first must leave it alone because it no
// longer names that desk.
TEST_F(LiteDesk, ADeskClearsOnlyTheReferenceThatNamesIt)
{
    std::unique_ptr<TfrmFuturesDealLiteDesk> first(OpenFuturesDealLite());
    std::unique_ptr<TfrmFuturesDealLiteDesk> second(OpenFuturesDealLite());
    EXPECT_EQ(CurrentFiveMainDesk(), second.get()) << "the desk opened last";
    first.reset();
    EXPECT_EQ(CurrentFiveMainDesk(), second.get());
    // The opener reads the setting at each call, so the next desk is horizontal while the
    // five-panel one stays open. Its end must clear the horizontal reference and not touch the
    // other.
    Param(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("chkStyleHorizontal"), QStringLiteral("1"));
    std::unique_ptr<TfrmFuturesDealLiteDesk> horizontal(OpenFuturesDealLite());
    horizontal.reset();
    EXPECT_EQ(CurrentFiveMainDesk(), second.get());
}

TEST_F(LiteDesk, WithoutTheEnhancedRightF3SkipsTheMonitorAndF9DoesNothing)
{
    // The rights text is cut down to "2", which leaves out the right "1" that the enhanced page
    // and the monitor page depend on. This has to happen before the desk is made.
    bo_.exec(
        QStringLiteral("update topmenurights set vc_menu_rights = '2' where l_operator_no = 3 and vc_menu_no = '5805'"));
    RefreshMemStore(QStringLiteral("topmenurights"));
    auto desk = Show(std::make_unique<TfrmFuturesDealFiveMain>());
    EXPECT_FALSE(desk->pgEntrust->isTabVisible(desk->pgEntrust->indexOf(desk->tsPlus)));
    EXPECT_FALSE(desk->pgDataQuery->isTabVisible(desk->pgDataQuery->indexOf(desk->tsPreEntrust)));
    ASSERT_EQ(desk->pgDataQuery->currentWidget(), desk->tsEntrust);
    // The walk starts from the entrust page, so the fourth press wraps back to it. The fifth shows
    // that the cycle goes on in the same order and still passes over the hidden monitor.
    const QWidget* walk[] = {desk->tsRealdeal, desk->tsCashQuery, desk->tsHolding, desk->tsEntrust, desk->tsRealdeal};
    for (const QWidget* page : walk) {
        Key(desk.get(), Qt::Key_F3);
        EXPECT_EQ(desk->pgDataQuery->currentWidget(), page);
    }
    // The page stays where the last F3 left it, and no monitor is made behind the hidden tab
    // either.
    Key(desk.get(), Qt::Key_F9);
    EXPECT_EQ(desk->pgDataQuery->currentWidget(), desk->tsRealdeal);
    EXPECT_EQ(desk->PreEntrustMonitor(), nullptr);
    // The enhanced tab is hidden, so this click cannot select its page, and the ticket that would
    // be made on first use stays absent.
    ClickTab(desk->pgEntrust, desk->tsPlus);
    EXPECT_EQ(desk->ForAllTicket(), nullptr) << "no enhanced ticket without its page";
}

// "隐藏行情" hides the quote pane and becomes "显示行情", which shows it again.
TEST_F(LiteDesk, TheQuoteButtonHidesAndShowsTheQuotePane)
{
    auto desk = Show(std::make_unique<TfrmFuturesDealFiveMain>());
    ASSERT_TRUE(desk->pnlHQ->isVisible());
    ASSERT_EQ(desk->btnCloseHQ->text(), QStringLiteral("隐藏行情"));
    desk->btnCloseHQ->click();
    EXPECT_FALSE(desk->pnlHQ->isVisible());
    EXPECT_EQ(desk->btnCloseHQ->text(), QStringLiteral("显示行情"));
    desk->btnCloseHQ->click();
    EXPECT_TRUE(desk->pnlHQ->isVisible());
    EXPECT_EQ(desk->btnCloseHQ->text(), QStringLiteral("隐藏行情"));
}

// Follows a desk from its first show: which panes exist at once and which wait for their page,
// what the own quote list holds, and how the asset bar appears, fits its row and is hidden by a
// setting. The steps build on one another, since the later checks compare with the bar made at the
// start.
TEST_F(LiteDesk, TheShowMakesTheFixedPanesAndTheAssetBarForOneUnit)
{
    auto desk = Show(std::make_unique<TfrmFuturesDealFiveMain>());
    ASSERT_TRUE(desk->OwnQuotes() && desk->EntrustView() && desk->TrendForm() && desk->SingleTicket());
    EXPECT_TRUE(desk->TrendForm()->LiteMode());
    EXPECT_TRUE(desk->SingleTicket()->DeskHosted);
    // Holdings and deals belong to pages nobody has chosen yet, so they must still be null right
    // after the show.
    EXPECT_EQ(desk->Holdings(), nullptr);
    EXPECT_EQ(desk->DealView(), nullptr);
    EXPECT_EQ(desk->pnlHQ->width(), 140);
    EXPECT_EQ(desk->pnlEntrust->width(), 300);
    // Her own list: the contracts of her file in its order; a code the back office lacks drops out.
    TKwDataSet& own = desk->OwnQuotes()->Rows();
    ASSERT_EQ(own.RecordCount(), 3);
    QStringList codes;
    for (own.First(); !own.Eof(); own.Next())
        codes << own.FieldByName(QStringLiteral("vc_report_code")).AsString();
    EXPECT_EQ(codes.join(QLatin1Char(',')), QStringLiteral("CU2703,IF2701,SR705"));
    EXPECT_TRUE(desk->OwnQuotes()->QuotePushStarted());
    RHqEntrData row;
    ASSERT_TRUE(desk->OwnQuotes()->RowData(0, row));
    EXPECT_EQ(row.vc_inter_code, QStringLiteral("CU2703SQ"));
    // a click outside the bid and ask columns takes the buy amount only
    EXPECT_EQ(std::pair(row.l_default_amount, row.l_sell_amount), std::pair(4, 0)) << "her list's amounts";
    // The loop above left the cursor behind the last row, so it goes back to the first before a
    // field is read.
    own.First();
    EXPECT_EQ(own.FieldByName(QStringLiteral("l_sale_amount")).AsFloat(), 6) << "her sell amount on the row";
    // One futures unit: the bar shows, made once.
    ASSERT_NE(desk->AssetBar(), nullptr);
    EXPECT_TRUE(desk->pnlCC->isVisible());
    TfrmSingFundCash* bar = desk->AssetBar();
    // Another round of events lets the bar's layout settle before its heights are measured.
    QCoreApplication::processEvents();
    // its one row of figures, and the grid ends under it: nothing of a further row peeks out
    EXPECT_EQ(bar->dbgMain->viewport()->height(), bar->dbgMain->rowHeight(0));
    EXPECT_LE(bar->dbgMain->geometry().bottom(), desk->pnlCC->height());
    // A repeated update has to reuse the bar. A new one each time would change the pointer and
    // stack widgets in the same panel.
    desk->UpdateAssetPanel();
    EXPECT_EQ(desk->AssetBar(), bar);
    // chkMainShowCC off: hidden, the bar kept.
    Param(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("chkMainShowCC"), QStringLiteral("0"));
    // Loading takes the setting into the desk and updating applies it to the panel, so a changed
    // setting needs both calls, in this order.
    desk->LoadShowAssetPanel();
    desk->UpdateAssetPanel();
    EXPECT_FALSE(desk->pnlCC->isVisible());
    EXPECT_EQ(desk->AssetBar(), bar);
}

// The bar has room for one unit's figures, so it is made for an operator with exactly one futures
// unit. Operator 2 has units 71 and 72 besides the loan units of account 7, so the panel stays
// hidden and no bar is made.
TEST_F(LiteDesk, AnOperatorWithTwoUnitsGetsNoAssetBar)
{
    Operator(QStringLiteral("2"));  // zhangwei
    Param(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("chkStyleHorizontal"), QStringLiteral("0"));
    auto desk = Show(std::make_unique<TfrmFuturesDealFiveMain>());
    EXPECT_EQ(desk->AssetBar(), nullptr);
    EXPECT_FALSE(desk->pnlCC->isVisible());
}

// Which ticket and which of its operations each pane's event reaches.
struct TSlots {
    // Each text is the operation the watched ticket named last. An empty text for an exchange or
    // the holdings means that this pane had not been made when the events were raised.
    QString own, sq, zj, holding, price, amount;
};

// Raises the row and label events of the panes that exist and returns what the watched ticket
// named after each. All tickets are marked with an operation that none of these events leads to,
// so an event that went to another ticket shows as the mark instead of a leftover from the step
// before.
TSlots Fire(TfrmFuturesDealFiveMain& desk, TfrmFutureLiteTicket* watched)
{
    const auto fired = [&](const std::function<void()>& raise) {
        for (TfrmFutureLiteTicket* t : desk.findChildren<TfrmFutureLiteTicket*>())
            t->FillPriceFromDepthLabel(nullptr);  // a mark no pane sets
        // Which operation is reached is the point here, not what it fills: a ticket that
        // cannot take the focus names the operation and leaves its inputs.
        const QList<TfrmFutureLiteTicket*> tickets = desk.findChildren<TfrmFutureLiteTicket*>();
        // Disabling a ticket takes the focus away from an input inside it, which would change
        // where the next Key goes. The focus is therefore remembered and given back, through a
        // QPointer in case the widget is destroyed meanwhile.
        const QPointer<QWidget> focus = QApplication::focusWidget();
        for (TfrmFutureLiteTicket* t : tickets)
            t->setEnabled(false);
        // The tickets are disabled around this one call and enabled again before the result is
        // read, so the next step finds them usable.
        raise();
        for (TfrmFutureLiteTicket* t : tickets)
            t->setEnabled(true);
        if (focus)
            focus->setFocus();
        return watched->LastPrefill();
    };
    TSlots s;
    RHqEntrData own;
    own.vc_inter_code = QStringLiteral("CU2703SQ");
    own.c_market_no = QStringLiteral("3");
    s.own = fired([&] { desk.OwnQuotes()->OnRowChosen(own); });
    // An exchange pane exists once its page was chosen. Until then the slot stays empty and
    // nothing is raised.
    if (TfrmFutureMarketHQQuery* p = desk.ExchangeQuotes(QStringLiteral("3")))
        s.sq = fired([&] { p->OnRowChosen(own); });
    // This pane gets a row of its own market, because an exchange pane drops rows of another one
    // and the mark would remain.
    if (TfrmFutureMarketHQQuery* p = desk.ExchangeQuotes(QStringLiteral("7"))) {
        RHqEntrData row;
        row.vc_inter_code = QStringLiteral("IF2701ZJ");
        row.c_market_no = QStringLiteral("7");
        s.zj = fired([&] { p->OnRowChosen(row); });
    }
    if (TfrmStockHoldingLite* h = desk.Holdings()) {
        RStockHoldData row;
        row.vc_inter_code = QStringLiteral("CU2703SQ");
        row.c_market_no = QStringLiteral("3");
        s.holding = fired([&] { h->OnRowChosen(row); });
    }
    QLabel label(QStringLiteral("12"));
    // Called without asking whether a handler is set, which suits the five-panel desk that wires
    // it. The horizontal test asks first.
    s.amount = fired([&] { desk.TrendForm()->OnAmountLabelClick(&label); });
    return s;
}

// Moves the front from the ordinary ticket to the enhanced one and back, firing the panes at each
// stop. Existing panes must be wired again at every change of ticket, and a pane made later must
// join the ticket in front at that moment. The order of the steps matters: the exchange lists, the
// holdings and the monitor are made while the enhanced ticket is in front.
TEST_F(LiteDesk, EveryPaneFeedsTheTicketInFrontAndLatePanesJoinIt)
{
    auto desk = Show(std::make_unique<TfrmFuturesDealFiveMain>());
    TfrmFutureLiteTicket* single = desk->SingleTicket();
    TSlots s = Fire(*desk, single);
    // Quote rows and depth labels reach the ordinary ticket straight after the show, without a
    // click on its tab.
    EXPECT_EQ(s.own, QStringLiteral("FillFromQuoteRow"));
    EXPECT_EQ(s.amount, QStringLiteral("FillAmountFromDepthLabel"));

    // "增强交易": the all-kinds ticket (chkPlusTradeStyle off), made once, takes every pane.
    ClickTab(desk->pgEntrust, desk->tsPlus);
    TfrmFutureLiteTicket* plus = desk->ForAllTicket();
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(desk->PlusStyleTwo(), nullptr);
    EXPECT_EQ(plus->PreEntrust(), nullptr) << "no monitor yet";
    s = Fire(*desk, plus);
    EXPECT_EQ(s.own, QStringLiteral("FillFromQuoteRow"));
    EXPECT_EQ(s.amount, QStringLiteral("FillAmountFromDepthLabel"));
    // Panes made while it is in front are its own: "上期所", "中金所", the holdings, the monitor.
    ClickTab(desk->pgHQ, desk->tsSQ);
    ClickTab(desk->pgHQ, desk->tsZJ);
    ASSERT_TRUE(desk->ExchangeQuotes(QStringLiteral("3")) && desk->ExchangeQuotes(QStringLiteral("7")));
    // a board switches only once it is set up, just after it first shows
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk->ExchangeQuotes(QStringLiteral("7"))->Ready(); }, 10000));
    EXPECT_FALSE(desk->ExchangeQuotes(QStringLiteral("3"))->Active()) << "only the list in front refreshes";
    EXPECT_TRUE(desk->ExchangeQuotes(QStringLiteral("7"))->Active());
    EXPECT_EQ(desk->ExchangeQuotes(QStringLiteral("4")), nullptr);
    // F8 makes the holdings on first use. The pane also has to receive the desk's trend form,
    // which was there before it.
    Key(desk.get(), Qt::Key_F8);
    ASSERT_NE(desk->Holdings(), nullptr);
    EXPECT_EQ(desk->Holdings()->Mode(), 1);
    EXPECT_EQ(desk->Holdings()->TrendForm(), desk->TrendForm());
    // The enhanced ticket was made before the monitor and had none, so making the monitor must
    // hand it over to the existing ticket.
    Key(desk.get(), Qt::Key_F9);
    ASSERT_NE(desk->PreEntrustMonitor(), nullptr);
    EXPECT_EQ(plus->PreEntrust(), desk->PreEntrustMonitor());
    s = Fire(*desk, plus);
    EXPECT_EQ(s.sq, QStringLiteral("FillFromExchangeQuoteRow:3"));
    EXPECT_EQ(s.zj, QStringLiteral("FillFromExchangeQuoteRow:7"));
    EXPECT_EQ(s.holding, QStringLiteral("FillFromHoldingRow"));

    // Back on "普通委托": every existing pane feeds the ordinary ticket again.
    ClickTab(desk->pgEntrust, desk->tsSingle);
    s = Fire(*desk, single);
    EXPECT_EQ(s.own, QStringLiteral("FillFromQuoteRow"));
    EXPECT_EQ(s.sq, QStringLiteral("FillFromExchangeQuoteRow:3"));
    EXPECT_EQ(s.zj, QStringLiteral("FillFromExchangeQuoteRow:7"));
    EXPECT_EQ(s.holding, QStringLiteral("FillFromHoldingRow"));
    EXPECT_EQ(s.amount, QStringLiteral("FillAmountFromDepthLabel"));
    // Fire marked both tickets before its last event, so finding the mark here proves that the
    // event passed the enhanced ticket by.
    EXPECT_EQ(plus->LastPrefill(), QStringLiteral("FillPriceFromDepthLabel")) << "the enhanced ticket hears nothing";
    ClickTab(desk->pgEntrust, desk->tsPlus);
    EXPECT_EQ(desk->ForAllTicket(), plus) << "made once";
    // A row of another market does not reach an exchange member.
    RHqEntrData other;
    other.c_market_no = QStringLiteral("9");
    // The mark is set again, so that an unchanged text below shows that the row of market "9" was
    // dropped by the list of market "3".
    plus->FillPriceFromDepthLabel(nullptr);
    desk->ExchangeQuotes(QStringLiteral("3"))->OnRowChosen(other);
    EXPECT_EQ(plus->LastPrefill(), QStringLiteral("FillPriceFromDepthLabel"));
}

// Covers the points where the horizontal desk differs from the five-panel one: its ticket is a
// strip across the desk, the trend form exists but is docked nowhere, and neither F9 nor the
// monitor page is there. It ends with the ticket's send event, which brings the entrust page
// forward.
TEST_F(LiteDesk, TheHorizontalDeskWiresItsStripAndKeepsItsKeysQuiet)
{
    Operator(QStringLiteral("2"));
    Param(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("chkStyleHorizontal"), QStringLiteral("1"));
    auto desk = Show(std::make_unique<TfrmFuturesDealHorizontal>());
    TfrmFutureLiteTicket* ticket = desk->HorizontalTicket();
    ASSERT_NE(ticket, nullptr);
    // The strip at its 60 pixels while it fits the desk; on a narrower desk it scrolls sideways
    // and grows by the scroll bar, which would otherwise cover its lower row of figures.
    auto* strip = ticket->findChild<QScrollArea*>(QStringLiteral("sbxMain"));
    ASSERT_NE(strip, nullptr);
    // One width leaves room for the whole strip and the other forces the scroll bar, so both
    // heights of the strip are passed through.
    for (const int width : {2600, 1000}) {
        desk->resize(width, 720);
        QApplication::processEvents();
        const bool sideways = strip->horizontalScrollBar()->isVisible();
        EXPECT_EQ(sideways, width == 1000) << width;
        if (!sideways) {
            EXPECT_EQ(desk->pnlSingle->height(), 60);
        }
        // The lower edge of the deposit box is mapped into the viewport's coordinates. A value
        // greater than the viewport's height would mean that the scroll bar or the desk cuts the
        // row off.
        const QPoint foot = ticket->edtdeposit->mapTo(strip->viewport(), QPoint(0, ticket->edtdeposit->height()));
        EXPECT_LE(foot.y(), strip->viewport()->height()) << width << ": the lower row shows whole";
    }
    EXPECT_FALSE(desk->TrendForm()->isVisible()) << "docked nowhere";
    EXPECT_EQ(desk->actF9, nullptr);
    EXPECT_FALSE(desk->pgDataQuery->isTabVisible(desk->pgDataQuery->indexOf(desk->tsPreEntrust)));
    // Choosing the page makes the pane here too, but the desk does not switch it on, in contrast
    // to the five-panel desk, whose list in front is active.
    ClickTab(desk->pgHQ, desk->tsSQ);
    ASSERT_NE(desk->ExchangeQuotes(QStringLiteral("3")), nullptr);
    EXPECT_FALSE(desk->ExchangeQuotes(QStringLiteral("3"))->Active()) << "never SetActive here";
    RHqEntrData row;
    row.c_market_no = QStringLiteral("3");
    // A ticket that cannot take the focus names the operation and fills nothing.
    ticket->setEnabled(false);
    desk->ExchangeQuotes(QStringLiteral("3"))->OnRowChosen(row);
    ticket->setEnabled(true);
    EXPECT_EQ(ticket->LastPrefill(), QStringLiteral("FillFromExchangeQuoteRow:3"));
    // Sets the mark before the label click, since the row above left the name of another operation
    // behind.
    ticket->FillPriceFromDepthLabel(nullptr);
    QLabel label(QStringLiteral("3"));
    // The handler may be empty in this desk, and calling it then would end the test by an
    // exception. Either way the mark has to survive.
    if (desk->TrendForm()->OnAmountLabelClick)
        desk->TrendForm()->OnAmountLabelClick(&label);
    EXPECT_EQ(ticket->LastPrefill(), QStringLiteral("FillPriceFromDepthLabel")) << "the trend labels are not wired";
    // F3 walks the four pages and wraps; the hidden monitor is never reached.
    const QWidget* walk[] = {desk->tsRealdeal, desk->tsCashQuery, desk->tsHolding, desk->tsEntrust};
    for (const QWidget* page : walk) {
        Key(desk.get(), Qt::Key_F3);
        EXPECT_EQ(desk->pgDataQuery->currentWidget(), page);
    }
    // The box is disabled beforehand so that an effect of the key would show, as the box turning
    // enabled.
    ticket->ContractBox->setEnabled(false);
    Key(desk.get(), Qt::Key_U, Qt::ControlModifier);
    EXPECT_FALSE(ticket->ContractBox->isEnabled()) << "Ctrl+U does nothing here";
    // The ticket's accepted send brings the entrust page forward.
    Key(desk.get(), Qt::Key_F6);
    ASSERT_EQ(desk->pgDataQuery->currentWidget(), desk->tsRealdeal);
    // The send event is raised directly, so no order has to be accepted. The cast reaches the
    // handler through the horizontal ticket's own class.
    static_cast<TfrmFutureSingleHorizontal*>(ticket)->OnEntrustSent();
    EXPECT_EQ(desk->pgDataQuery->currentWidget(), desk->tsEntrust);
}

TEST_F(LiteDesk, F5RefreshesTheFundCashPaneInTheHorizontalDeskOnly)
{
    // Opens the fund-cash page with F7, waits for its first query and returns how many more F5
    // caused. It returns -1 if the pane is missing or no query came within ten seconds, so that
    // such a failure cannot pass for the expected 0.
    const auto refreshes = [&](TfrmFuturesDealLiteDesk& desk) {
        Key(&desk, Qt::Key_F7);
        TfrmFormFundCashQuery* cash = desk.FundCash();
        if (!cash || !QTest::qWaitFor([&] { return cash->GetQueryCount() > 0; }, 10000))
            return -1;
        const int before = cash->GetQueryCount();
        Key(&desk, Qt::Key_F5);
        return cash->GetQueryCount() - before;
    };
    {
        // The inner block ends this desk before the horizontal one is made, so the keys of the
        // second half cannot meet the first desk.
        auto five = Show(std::make_unique<TfrmFuturesDealFiveMain>());
        EXPECT_EQ(refreshes(*five), 0) << "its own timer refreshes it";
        EXPECT_TRUE(five->OwnQuotes()->QuotePushStarted());
    }
    auto horizontal = Show(std::make_unique<TfrmFuturesDealHorizontal>());
    EXPECT_EQ(refreshes(*horizontal), 1);
}

// Follows the stored height through a whole desk life: read when the desk shows, kept when the
// region is hidden, replaced by a usable new height, and written once more when the desk is
// destroyed.
TEST_F(LiteDesk, TheTopRegionKeepsItsHeightAndHidesBelowFifty)
{
    // Written before the desk is made, because that is when a remembered height from an earlier
    // session would be waiting in the layout file.
    WriteMainLayoutValue(QStringLiteral("TfrmFuturesDealFiveMain"), QStringLiteral("FTopPanelWidth"), QStringLiteral("260"));
    {
        auto desk = Show(std::make_unique<TfrmFuturesDealFiveMain>());
        desk->resize(1100, 720);
        EXPECT_EQ(desk->TopPanelHeight(), QStringLiteral("260"));
        // The height is applied through the layout and can settle a little after the show, so the
        // test waits for it instead of reading it once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return desk->pnlTop->height() == 260; }, 5000)) << desk->pnlTop->height();
        // the splitter in the desks' green, painted
        EXPECT_EQ(desk->spl1->handle(1)->grab().toImage().pixelColor(1, 1), QColor(192, 220, 192));
        // 40 lies under the limit of 50, so the region is hidden and the button that brings it
        // back appears. The stored 260 must survive, since it is the height the button restores.
        desk->spl1Moved(40);
        EXPECT_FALSE(desk->pnlTop->isVisible());
        EXPECT_TRUE(desk->btnDbgridShow->isVisible());
        QString stored;
        ReadMainLayoutValue(QStringLiteral("TfrmFuturesDealFiveMain"), QStringLiteral("FTopPanelWidth"), QString(), stored);
        EXPECT_EQ(stored, QStringLiteral("260")) << "a too-low height is never stored";
        QTest::mouseClick(desk->btnDbgridShow, Qt::LeftButton);
        EXPECT_TRUE(desk->pnlTop->isVisible());
        EXPECT_EQ(desk->pnlTop->height(), 260);
        // 300 is above the limit and is stored at once, replacing 260.
        desk->spl1Moved(300);
        ReadMainLayoutValue(QStringLiteral("TfrmFuturesDealFiveMain"), QStringLiteral("FTopPanelWidth"), QString(), stored);
        EXPECT_EQ(stored, QStringLiteral("300"));
    }
    QString stored;
    ReadMainLayoutValue(QStringLiteral("TfrmFuturesDealFiveMain"), QStringLiteral("FTopPanelWidth"), QString(), stored);
    // The call with 300 stored a figure but left the region itself at 260. When the block ended,
    // the destructor wrote the real height, so 300 gave way to 260. It is compared as a number
    // because the stored form may carry separators.
    EXPECT_EQ(TfrmFuturesDealLiteDesk::HeightOf(stored), 260) << "the destroyed desk writes its region's height";
    EXPECT_EQ(TfrmFuturesDealLiteDesk::HeightOf(QStringLiteral("1,200")), 1200);
    EXPECT_EQ(TfrmFuturesDealLiteDesk::HeightOf(QStringLiteral("abc")), 0);
    EXPECT_EQ(TfrmFuturesDealLiteDesk::HeightOf(QStringLiteral("abc"), 233), 233);
}

// ---- settings ----------------------------------------------------------------------------

TEST_F(LiteDesk, AnEmptyStoreBuysAtTheAskAndSellsAtTheBidInOrdinaryTicketsOnly)
{
    // Without any stored row, each loader has to fall back to its own defaults.
    bo_.exec(QStringLiteral("delete from toperconfigure where l_operator_no = 3"));
    RefreshMemStore(QStringLiteral("toperconfigure"));
    // The tickets are built after the reload because they read their settings while being
    // constructed. The two ordinary kinds share the price defaults, while the enhanced kind leaves
    // these texts empty.
    TfrmFutureSingleEntrustLite single(nullptr, true);
    TfrmFutureSingleHorizontal horizontal(nullptr);
    TfrmFuturesDealForAllLite plus(nullptr);
    for (TfrmFutureLiteTicket* t :
         {static_cast<TfrmFutureLiteTicket*>(&single), static_cast<TfrmFutureLiteTicket*>(&horizontal)}) {
        EXPECT_EQ(t->OpenClose().sBuyKPCEntr, QStringLiteral("卖一价"));
        EXPECT_EQ(t->OpenClose().sSaleKPCEntr, QStringLiteral("买一价"));
        EXPECT_EQ(t->General().sBuyKPCBase, QStringLiteral("卖一价"));
        EXPECT_EQ(t->General().sSaleKPCBase, QStringLiteral("买一价"));
        EXPECT_EQ(t->OpenClose().iBuyKPCEntr, 0);
        EXPECT_TRUE(t->General().chkPriceAmountNoReset);
    }
    EXPECT_TRUE(single.General().chkClearHQ);
    EXPECT_TRUE(plus.OpenClose().sBuyKPCEntr.isEmpty()) << "enhanced tickets keep empty texts";
    EXPECT_TRUE(plus.General().sSaleKPCBase.isEmpty());
    // The pages offer the same choices.
    TfrmFutureParamMainLite window(nullptr);
    window.SetMode(1);
    window.show();
    EXPECT_EQ(window.KPPage->sBuyKPCEntr->currentText(), QStringLiteral("卖一价"));
    EXPECT_EQ(window.KPPage->sSaleKPCEntr->currentText(), QStringLiteral("买一价"));
    EXPECT_EQ(window.SQPage->sBuyKPCBase->currentText(), QStringLiteral("卖一价"));
    EXPECT_EQ(window.SQPage->sSaleKPCBase->currentText(), QStringLiteral("买一价"));
    EXPECT_EQ(window.KPPage->bscPCAmountMode->GetValue(), QStringLiteral("1"));
}

// One stored text and what a ticket makes of it. The reader turns its field into text, so that
// switches, numbers and choices fit in one table.
struct LoadCase {
    const char* key;
    const char* stored;
    // what the ordinary desk ticket reads, by field
    std::function<QString(const TfrmFutureLiteTicket&)> read;
    const char* expected;
};

TEST_F(LiteDesk, TheLoadersConvertStoredTexts)
{
    const QString section = QStringLiteral("FutureEntrsut_Param");
    // Text that cannot be converted falls back to the field's default, which is not the same for
    // all switches: "maybe" gives 0 for chkRisk, but "x" gives 1 for chkClearHQ. Numbers lose
    // their commas, so "1,500" reads as 1500, and "seven" becomes 0. A blank price choice counts
    // as not set.
    const LoadCase cases[] = {
        {"chkRisk", "1", [](const TfrmFutureLiteTicket& t) { return QString::number(t.General().chkRisk); }, "1"},
        {"chkRisk", "maybe", [](const TfrmFutureLiteTicket& t) { return QString::number(t.General().chkRisk); }, "0"},
        {"chkClearHQ", "x", [](const TfrmFutureLiteTicket& t) { return QString::number(t.General().chkClearHQ); }, "1"},
        {"chkClearHQ", "0", [](const TfrmFutureLiteTicket& t) { return QString::number(t.General().chkClearHQ); }, "0"},
        {"edtAmount1", "7", [](const TfrmFutureLiteTicket& t) { return QString::number(t.General().edtAmount1); }, "7"},
        {"edtAmount1", "seven", [](const TfrmFutureLiteTicket& t) { return QString::number(t.General().edtAmount1); }, "0"},
        {"edtdefaultopenamount", "1,500",
         [](const TfrmFutureLiteTicket& t) { return QString::number(t.General().edtdefaultopenamount); }, "1500"},
        {"sBuyKPCEntr", "  ", [](const TfrmFutureLiteTicket& t) { return t.OpenClose().sBuyKPCEntr; }, "卖一价"},
        {"sBuyKPCEntr", "市价", [](const TfrmFutureLiteTicket& t) { return t.OpenClose().sBuyKPCEntr; }, "市价"},
        {"bscInputOrder", "1", [](const TfrmFutureLiteTicket& t) { return QString::number(t.General().bscInputOrder); },
         "1"},
    };
    // Each round overwrites the key and builds a new ticket, since the settings are loaded at
    // construction. Cases sharing a key therefore do not disturb one another, as the later text
    // replaces the earlier.
    for (const LoadCase& c : cases) {
        Param(section, QLatin1String(c.key), QString::fromUtf8(c.stored));
        TfrmFutureSingleEntrustLite t(nullptr, true);
        EXPECT_EQ(c.read(t), QString::fromUtf8(c.expected)) << c.key << "=" << c.stored;
    }
    // The enhanced presets: times and ticks with commas removed, 0 when not a number.
    Param(section, QStringLiteral("iZSSaleTimes"), QStringLiteral("1,200"));
    Param(section, QStringLiteral("iBuyKC"), QStringLiteral("x"));
    Param(section, QStringLiteral("sSalePC"), QStringLiteral("小于等于"));
    TfrmFuturePlusTradeStyleTwo plus(nullptr);
    // The presets are found by position: iBuyKC belongs to block 0, sSalePC to block 3 and
    // iZSSaleTimes to block 7. Changing the order of the blocks would silently attach stored
    // values to another operation.
    EXPECT_EQ(plus.PlusPresets().Blocks[7].Times, 1200);
    EXPECT_EQ(plus.PlusPresets().Blocks[0].Ticks, 0);
    EXPECT_EQ(plus.PlusPresets().Blocks[3].Compare, QStringLiteral("小于等于"));
}

// The flag given at construction decides which section a ticket reads, and the parameter window
// must follow the same division through its mode. The two sections hold different texts for the
// same key, so a ticket reading the wrong one is noticed.
TEST_F(LiteDesk, ATicketOutsideTheDeskKeepsItsOwnSection)
{
    Param(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("sSaleKPCEntr"), QStringLiteral("最新价"));
    Param(QStringLiteral("FutureStockHolding_Param"), QStringLiteral("sSaleKPCEntr"), QStringLiteral("市价"));
    TfrmFutureSingleEntrustLite hosted(nullptr, true);
    TfrmFutureSingleEntrustLite outside(nullptr, false);
    EXPECT_EQ(hosted.OpenClose().sSaleKPCEntr, QStringLiteral("最新价"));
    EXPECT_EQ(outside.OpenClose().sSaleKPCEntr, QStringLiteral("市价"));
    EXPECT_EQ(outside.ParamMode(), 3);
    EXPECT_EQ(hosted.ParamMode(), 1);

    // Mode 3: its rows gone and the rest moved up, the section of the outside ticket.
    TfrmFutureParamMainLite window(nullptr);
    window.SetMode(3);
    // A hidden row keeps its position, so after SetMode it still marks the place that the next row
    // has to move up to.
    const int defaultRow = window.BasePage->pnlDefaultAmount->y();
    window.show();
    EXPECT_FALSE(window.pgMain->isTabVisible(window.pgMain->indexOf(window.tsPlusParam)));
    EXPECT_FALSE(window.BasePage->pnlDefaultAmount->isVisible());
    EXPECT_FALSE(window.BasePage->chkRisk->isVisible());
    EXPECT_FALSE(window.BasePage->grpStyle->isVisible());
    EXPECT_EQ(window.BasePage->chkKeyboard->y(), defaultRow) << "the mouse-only switch takes the default-amount row";
    EXPECT_LT(window.BasePage->chkDClickWithdraw->y(), window.BasePage->chkPriceAmountNoReset->y());
    EXPECT_FALSE(window.KPPage->rbSCMethod->isVisible());
    EXPECT_EQ(window.Client()->height(), 350);
    EXPECT_EQ(window.KPPage->sSaleKPCEntr->currentText(), QStringLiteral("市价"));
    // The choice is looked up by its text and not by a fixed index, so the test does not depend on
    // the order of the list.
    window.KPPage->sSaleKPCEntr->setCurrentIndex(window.KPPage->sSaleKPCEntr->findText(QStringLiteral("最新价")));
    QTest::mouseClick(window.btnOK, Qt::LeftButton);
    QString v;
    GetOperatorParam(QStringLiteral("FutureStockHolding_Param"), QStringLiteral("sSaleKPCEntr"), QString(), v);
    EXPECT_EQ(v, QStringLiteral("最新价"));
    GetOperatorParam(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("sSaleKPCEntr"), QString(), v);
    EXPECT_EQ(v, QStringLiteral("最新价")) << "the desk's section untouched";
    // The fallback is a text no page would write. Getting it back shows that confirming in mode 3
    // put no such row into the desk's section.
    GetOperatorParam(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("chkPCSet2"), QStringLiteral("untouched"), v);
    EXPECT_EQ(v, QStringLiteral("untouched"));
}

// Pairs each ticket kind with the mode it reports, then opens a window in that mode to see which
// parts appear. Modes 0 and 1 offer the enhanced tab and the locking group, modes 2 and 3 neither.
// The vertical ticket occurs twice because its mode depends on whether it sits in a desk.
TEST_F(LiteDesk, EachTicketOpensTheParameterWindowInItsMode)
{
    struct ModeCase {
        const char* ticket;
        // A maker instead of a ready ticket, so that each one is built when its turn comes and
        // destroyed before the window opens.
        std::function<std::unique_ptr<TfrmFutureLiteTicket>()> make;
        int mode;
        bool plusTab, lockGroup;
    };
    const ModeCase cases[] = {
        {"style two", [] { return std::make_unique<TfrmFuturePlusTradeStyleTwo>(nullptr); }, 0, true, true},
        {"all kinds", [] { return std::make_unique<TfrmFuturesDealForAllLite>(nullptr); }, 1, true, true},
        {"vertical in the desk", [] { return std::make_unique<TfrmFutureSingleEntrustLite>(nullptr, true); }, 1, true, true},
        {"horizontal", [] { return std::make_unique<TfrmFutureSingleHorizontal>(nullptr); }, 2, false, false},
        {"vertical outside", [] { return std::make_unique<TfrmFutureSingleEntrustLite>(nullptr, false); }, 3, false, false},
    };
    for (const ModeCase& c : cases) {
        EXPECT_EQ(c.make()->ParamMode(), c.mode) << c.ticket;
        TfrmFutureParamMainLite window(nullptr);
        window.SetMode(c.mode);
        window.show();
        EXPECT_EQ(window.pgMain->isTabVisible(window.pgMain->indexOf(window.tsPlusParam)), c.plusTab) << c.ticket;
        // isHidden reports the group's own state even when its page is not in front, where
        // isVisible would be false in either case.
        EXPECT_EQ(!window.KPPage->rbSCMethod->isHidden(), c.lockGroup) << c.ticket << ": 锁仓参数设置";
    }
}

// Makes the same kind of edits twice, cancelling the first time and confirming the second, with
// starting values stored so that a change can be seen. It also checks that one control clears and
// locks another, and that these cleared values are stored as well.
TEST_F(LiteDesk, ThePagesStoreOnConfirmOnly)
{
    Param(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("chkPCSet2"), QStringLiteral("1"));
    Param(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("chkPreToday"), QStringLiteral("1"));
    Param(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("iBuyKPCEntr"), QStringLiteral("3"));
    {
        TfrmFutureParamMainLite window(nullptr);
        window.SetMode(1);
        window.show();
        EXPECT_TRUE(window.pgMain->isTabVisible(window.pgMain->indexOf(window.tsPlusParam))) << "lina holds right 1";
        EXPECT_TRUE(window.BasePage->chkMainShowCC->isVisible()) << "one futures unit";
        TKwComboBox* buy = window.KPPage->sBuyKPCEntr;
        // A market price takes no tick offset, so choosing it has to empty the tick box and lock
        // it. The stored 3 is gone from the page but not yet from the table.
        buy->setCurrentIndex(buy->findText(QStringLiteral("市价")));
        EXPECT_TRUE(window.KPPage->iBuyKPCEntr->text().isEmpty());
        EXPECT_FALSE(window.KPPage->iBuyKPCEntr->isEnabled());
        // chkPreToday depends on chkPCSet2, so switching that off must uncheck and disable it in
        // the same step.
        window.SQPage->chkPCSet2->setChecked(false);
        EXPECT_FALSE(window.SQPage->chkPreToday->isChecked());
        EXPECT_FALSE(window.SQPage->chkPreToday->isEnabled());
        window.BasePage->chkStyleHorizontal->setChecked(true);
        QTest::mouseClick(window.btnNo, Qt::LeftButton);  // "取消"
    }
    QString v;
    GetOperatorParam(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("iBuyKPCEntr"), QString(), v);
    EXPECT_EQ(v, QStringLiteral("3")) << "取消 stores nothing";
    // The fallback "0" is returned when no row exists, so this holds only if the horizontal style
    // ticked before cancelling was not stored.
    GetOperatorParam(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("chkStyleHorizontal"), QStringLiteral("0"), v);
    EXPECT_EQ(v, QStringLiteral("0"));
    {
        // A new window starts from the stored settings, free of the cancelled edits.
        TfrmFutureParamMainLite window(nullptr);
        window.SetMode(1);
        window.show();
        TKwComboBox* buy = window.KPPage->sBuyKPCEntr;
        buy->setCurrentIndex(buy->findText(QStringLiteral("市价")));
        window.SQPage->chkPCSet2->setChecked(false);
        QTest::mouseClick(window.btnOK, Qt::LeftButton);
    }
    // Two controls were changed but four rows are expected: the emptied tick box and the unchecked
    // chkPreToday follow from the other two.
    const struct {
        const char* key;
        const char* value;
    } stored[] = {{"sBuyKPCEntr", "市价"}, {"iBuyKPCEntr", ""}, {"chkPCSet2", "0"}, {"chkPreToday", "0"}};
    for (const auto& s : stored) {
        // The rows are read from the table itself. An empty value can then be told from a missing
        // row, and the count of 1 shows that the starting rows were replaced and not doubled.
        TKwDataSet q;
        q.SetSQLText(QStringLiteral("select vc_value from toperconfigure where l_operator_no = 3 and "
                                    "vc_section = 'FutureEntrsut_Param' and vc_key = '%1'")
                         .arg(QLatin1String(s.key)));
        q.Open();
        ASSERT_EQ(q.RecordCount(), 1) << s.key;
        EXPECT_EQ(q.FieldByName(QStringLiteral("vc_value")).AsString(), QString::fromUtf8(s.value)) << s.key;
    }
}

// With two desks open, the settings button has to act on the desk its ticket sits in. The bar must
// disappear from the first desk while the second, which is named as the current one, keeps its
// own.
TEST_F(LiteDesk, TheTicketButtonReloadsAndUpdatesItsOwnDesk)
{
    auto first = Show(std::make_unique<TfrmFuturesDealFiveMain>());
    auto second = Show(std::make_unique<TfrmFuturesDealFiveMain>());
    SetCurrentDesk(second.get());  // the desk opened last
    ASSERT_TRUE(first->pnlCC->isVisible() && second->pnlCC->isVisible());
    TfrmFutureLiteTicket* ticket = first->SingleTicket();
    bool closed = false;
    // Armed before the click, because the window is modal and has to be operated while it is open.
    testing_support::WhenModalNamed(
        QStringLiteral("frmFutureParamMainLite"),
        [&](QWidget* dialog) {
            auto* window = static_cast<TfrmFutureParamMainLite*>(dialog);
            EXPECT_EQ(window->Mode(), 1);
            window->BasePage->chkMainShowCC->setChecked(false);
            window->BasePage->chkRisk->setChecked(true);
            QTest::mouseClick(window->btnOK, Qt::LeftButton);
            closed = true;
        },
        10000);
    QTest::mouseClick(ticket->sbSetParam, Qt::LeftButton);
    // Waits for the dialog to be gone as well as operated, since the ticket reads its settings
    // again after the window closes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed && !QApplication::activeModalWidget(); }, 10000));
    EXPECT_TRUE(ticket->General().chkRisk) << "settings read again";
    EXPECT_EQ(ticket->ParamWindow(), nullptr);
    EXPECT_FALSE(first->pnlCC->isVisible()) << "the ticket's own desk";
    EXPECT_TRUE(second->pnlCC->isVisible()) << "not the desk opened last";
}

// The same question as for the settings button, asked of the enhanced ticket's send button: the
// monitor has to open in the ticket's own desk and not in the current one. The second desk must
// neither change its page nor make a monitor.
TEST_F(LiteDesk, AnEnhancedTicketBringsTheMonitorOfItsOwnDesk)
{
    auto first = Show(std::make_unique<TfrmFuturesDealFiveMain>());
    auto second = Show(std::make_unique<TfrmFuturesDealFiveMain>());
    SetCurrentDesk(second.get());  // the desk opened last
    ClickTab(first->pgEntrust, first->tsPlus);
    TfrmFutureLiteTicket* plus = first->ForAllTicket();
    ASSERT_NE(plus, nullptr);
    // Choosing the enhanced ticket leaves the data page alone, so the change seen below comes from
    // the button.
    ASSERT_EQ(first->pgDataQuery->currentWidget(), first->tsEntrust);
    plus->EntrustType->SetItemIndex(-1);  // no order kind: nothing is sent, the monitor comes
    plus->btnYesClick();
    EXPECT_EQ(first->pgDataQuery->currentWidget(), first->tsPreEntrust) << "the ticket's own desk";
    EXPECT_NE(first->PreEntrustMonitor(), nullptr);
    EXPECT_EQ(second->pgDataQuery->currentWidget(), second->tsEntrust) << "not the desk opened last";
    EXPECT_EQ(second->PreEntrustMonitor(), nullptr);
}

// ---- fund cash -----------------------------------------------------------------------------

TEST_F(LiteDesk, FundCashRowsForLinasOneUnit)
{
    TfrmFormFundCashQuery view(nullptr, nullptr);
    view.resize(900, 400);
    view.show();
    // The view queries after it is shown, so the rows may be read only once the query count has
    // risen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.GetQueryCount() > 0; }, 10000));
    TKwDataSet& rows = *view.qryBase;
    ASSERT_EQ(rows.RecordCount(), 1);
    rows.First();
    const auto f = [&](const char* name) { return rows.FieldByName(QLatin1String(name)).AsFloat(); };
    EXPECT_EQ(rows.FieldByName(QStringLiteral("l_asset_id")).AsInteger(), 31);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("vc_asset_name")).AsString(), QStringLiteral("安心债券-主单元"));
    // CU2703 long 3 at 72,300 against 72,150 and a cost of 1,081,500; her IF lots are flat.
    EXPECT_NEAR(f("en_zykds"), 2250.0, 1e-6);
    EXPECT_NEAR(f("en_zykfd"), 3000.0, 1e-6);
    // Equity is the current cash plus the day's profit, not the floating one, and the risk further
    // down is the occupied margin as a percentage of this equity.
    EXPECT_NEAR(f("en_zhqy"), f("en_current_cash") + 2250.0, 1e-6);
    EXPECT_NEAR(f("en_asset_value"), f("en_zhqy"), 1e-6);
    const double occupy = f("en_deposit_occupy");
    EXPECT_GT(occupy, 0) << "the balance service's holding margin";
    EXPECT_NEAR(f("en_risk_ratio"), occupy * 100 / f("en_zhqy"), 1e-6);
    EXPECT_FALSE(view.pnlGrid->isVisible()) << "one row: the detail panel alone";
    EXPECT_FALSE(view.edtFundName->isVisible()) << "one fund and one unit";
    EXPECT_FALSE(view.edtAssetName->isVisible());
    // One box carries both profits, the day's first and the floating one after the slash.
    EXPECT_EQ(view.edtHoldingProfit->ValueEdit()->text(), QStringLiteral("2,250.00/3,000.00"));
    EXPECT_EQ(view.edtBeginCash->ValueEdit()->text(), QStringLiteral("80,000,000.00"));
}

// Adds one deal at a time and compares the totals after each, so a deal counted by mistake is
// named by its own case. Only a valid futures deal of today may move the fees and the closing
// profit.
TEST_F(LiteDesk, FundCashTakesTheFeesAndClosingProfitOfTodaysValidFuturesDealsOnly)
{
    // Runs the whole query again at each call and returns the fees and the closing profit, since
    // the rows of an earlier call would not contain the new deal.
    const auto figures = [] {
        TKwDataSet q;
        OpenFundCashQuery(q);
        q.First();
        return std::pair(q.FieldByName(QStringLiteral("en_zfy")).AsFloat(),
                         q.FieldByName(QStringLiteral("en_drzpcyk")).AsFloat());
    };
    struct DealCase {
        const char* what;
        const char* code;
        int daysAgo;
        const char* valid;
        bool counts;
    };
    const DealCase cases[] = {
        {"today's futures close", "CU2703SQ", 0, "1", true},           {"an earlier day's close", "CU2703SQ", 1, "1", false},
        {"a close the exchange cancelled", "CU2703SQ", 0, "0", false}, {"today's stock deal", "600000SS", 0, "1", false},
        {"another futures close today", "CU2703SQ", 0, "1", true},
    };
    // The totals start from what the demo data already gives, so the test does not depend on the
    // deals it contains.
    auto [fees, profit] = figures();
    int no = 990001;
    for (const DealCase& c : cases) {
        // The deal number gives every deal its own amounts: 990001 has a fee of 11 and a profit of
        // 100, 990005 a fee of 15 and a profit of 500. These two count, so the totals end 26 and
        // 600 higher.
        const double fee = 10 + no % 100, closed = 100.0 * (no % 100);
        // The date is worked out by the database in local time, with 0 days back for today and 1
        // for yesterday, so the case does not age.
        bo_.exec(QStringLiteral("insert into trealdeal (l_deal_no, l_fund_id, l_combi_id, l_asset_id, vc_inter_code, "
                                "c_entrust_direction, en_deal_amount, en_deal_price, l_deal_date, l_deal_time, "
                                "en_fee_total, en_close_profit, c_valid) values (%1, 3, 311, 31, '%2', '2', 1, 72300, "
                                "cast(strftime('%Y%m%d', 'now', 'localtime', '-%3 days') as integer), 100000, %4, %5, "
                                "'%6')")
                     .arg(no++)
                     .arg(QLatin1String(c.code))
                     .arg(c.daysAgo)
                     .arg(fee)
                     .arg(closed)
                     .arg(QLatin1String(c.valid)));
        if (c.counts) {
            fees += fee;
            profit += closed;
        }
        const auto [f, p] = figures();
        EXPECT_NEAR(f, fees, 1e-6) << c.what;
        EXPECT_NEAR(p, profit, 1e-6) << c.what;
    }
}

// Takes the view through two awkward states: a unit whose equity is exactly zero, where the risk
// would be a division by zero, and a balance service that fails. The first must give a risk of 0,
// the second an empty one, so the two remain distinguishable.
TEST_F(LiteDesk, FundCashOfTwoUnitsWithZeroEquityAndAFailedBalance)
{
    Operator(QStringLiteral("2"));
    // his two units of account 7 without its margin-loan units
    Exec(QStringLiteral("delete from tasset where l_asset_id between 703 and 709"), QStringLiteral("tasset"));
    // Unit 71 short 2 RB2705 with 100 of cash: equity 0 (the marked loss is 100).
    bo_.exec(QStringLiteral(
        "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "
        "vc_report_code, c_position_flag, l_begin_amount, l_current_amount, l_usable_amount, en_current_cost) values "
        "(99001, 20260101, 7, 71, 0, 'RB2705SQ', '3', 'RB2705', '2', 2, 2, 2, 64200)"));
    bo_.exec(QStringLiteral("update tassetday set en_current_cash = 100 where l_asset_id = 71"));
    TfrmFormFundCashQuery view(nullptr, nullptr);
    view.resize(900, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.GetQueryCount() > 0; }, 10000));
    TKwDataSet& rows = *view.qryBase;
    ASSERT_EQ(rows.RecordCount(), 2);
    rows.First();
    EXPECT_EQ(rows.FieldByName(QStringLiteral("l_asset_id")).AsInteger(), 71);
    EXPECT_NEAR(rows.FieldByName(QStringLiteral("en_zhqy")).AsFloat(), 0.0, 1e-9);
    EXPECT_GT(rows.FieldByName(QStringLiteral("en_deposit_occupy")).AsFloat(), 0);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("en_risk_ratio")).AsFloat(), 0.0) << "zero equity: risk 0";
    // With more than one row the grid comes into view, where a single row shows the detail panel
    // alone.
    EXPECT_TRUE(view.pnlGrid->isVisible());
    // Footer texts are addressed by column, so the field's position is searched for first. A field
    // that is not among the rows gives an empty text.
    const auto footer = [&](const char* field) {
        for (int i = 0; i < rows.FieldCount(); ++i)
            if (rows.Fields(i).FieldName() == QLatin1String(field))
                return view.grdFooter->TextOf(i);
        return QString();
    };
    EXPECT_EQ(footer("vc_asset_name"), QStringLiteral("合计："));
    EXPECT_EQ(footer("en_begin_cash"), QStringLiteral("16,000,000.00"));
    EXPECT_TRUE(footer("en_zhqy").isEmpty());

    // A failed balance call leaves that row's margins and risk empty.
    bo_.office().failService(QStringLiteral("svc_if_balance"), 5, QStringLiteral("保证金服务暂停"));
    QTest::mouseClick(view.btnRefresh, Qt::LeftButton);
    // The refresh loaded the rows anew, so the cursor is placed again before the fields are read.
    rows.First();
    EXPECT_TRUE(rows.FieldByName(QStringLiteral("en_deposit_occupy")).IsNull());
    EXPECT_TRUE(rows.FieldByName(QStringLiteral("en_risk_ratio")).IsNull());
    EXPECT_TRUE(view.edtRiskRatio->ValueEdit()->text().isEmpty());
    // The opening cash does not come from the balance service, so a failure there must not empty
    // it.
    EXPECT_FALSE(view.edtBeginCash->ValueEdit()->text().isEmpty());
}

// The operator named in a query's condition is no proof of who is asking, so the query has to
// compare it with the session. The refusal must arrive as an error, because an empty result could
// not be told from an operator without units.
TEST_F(LiteDesk, TheFundCashQueryAnswersForTheSessionsOperatorOnly)
{
    // The condition names zhangwei while lina's session asks: refused, nothing of his shows.
    TKwDataSet q;
    q.SetQueryName(kFundCashQueryName);
    q.SetQueryCondition(QStringLiteral("l_operator_no='2'"));
    // Written as try and catch so that the message can be examined too: an unrelated error must
    // not count as the refusal.
    try {
        q.Open();
        ADD_FAILURE() << "another operator's fund cash was answered: " << q.RecordCount() << " rows";
    } catch (const KwError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("与登录操作员不符"))) << e.message().toStdString();
    }
    // The same data set is used again after the refusal, which shows that the failed open does not
    // spoil it for the session's own query.
    OpenFundCashQuery(q);
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("l_asset_id")).AsInteger(), 31);
}

// The fund cash lists the futures units the desk counts for its asset bar, for every operator:
// a right on one loan unit of account 7 makes that account no futures account of lina's (the
// demo gives her such rights), zhangwei's account 7 comes with its loan units, admin's three;
// a unit with no cash day yet, or one no longer in use, is still one the desk counts.
TEST_F(LiteDesk, TheFundCashListsTheUnitsTheDeskCounts)
{
    // The cases share one database and build on each other. Unit 32 is added in the third, taken
    // out of use in the fourth and still expected in the list of operator 1 at the end, so their
    // order cannot be changed freely.
    const struct {
        const char* op;
        const char* sql;  // run first; "" none
        const char* table;
        const char* units;
    } cases[] = {
        {"3", "", "", "31"},
        {"3",
         "insert or replace into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, "
         "vc_rights) values (3, '2', 7, 703, 0, '12')",
         "topfundright", "31"},
        {"3", "insert into tasset (l_asset_id, l_fund_id, vc_asset_name) values (32, 3, '期货新单元')", "tasset", "31,32"},
        {"3", "update tasset set c_status = '0' where l_asset_id = 32", "tasset", "31,32"},
        {"2", "", "", "71,72,703,704,705,706,707,708,709"},
        {"1", "", "", "31,32,71,72,703,704,705,706,707,708,709,3832,3833,3834,3835"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.sql);
        // The statement runs before Operator, whose reload then brings the change into the cached
        // tables for the query and the count.
        if (*c.sql)
            Exec(QString::fromUtf8(c.sql), QString::fromUtf8(c.table));
        Operator(QString::fromLatin1(c.op));
        TKwDataSet q;
        OpenFundCashQuery(q);
        QStringList units;
        for (q.First(); !q.Eof(); q.Next())
            units << q.FieldByName(QStringLiteral("l_asset_id")).AsString();
        EXPECT_EQ(units.join(QLatin1Char(',')), QString::fromLatin1(c.units));
        // The number of rows listed must equal the count of units for the same operator. If the
        // two rules parted, the desk could show a bar for one unit while the view lists several.
        EXPECT_EQ(futures::CountAssetsOfFunds(QStringLiteral("3,4,7,9"), QString(), 2), int(units.size()));
    }
}

// Calls the timer's step directly instead of waiting for the timer, with the question about the
// main window answered by a variable. An inactive window must cost no query at all, and an active
// one exactly one.
TEST_F(LiteDesk, TheTimerRefreshesOnlyWhileTheMainWindowIsActive)
{
    TfrmFormFundCashQuery view(nullptr, nullptr);
    bool active = false;
    view.MainWindowActive = [&] { return active; };
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.GetQueryCount() > 0; }, 10000));
    // The first query belongs to the show, so it is taken as the starting count.
    const int queried = view.GetQueryCount();
    view.TimerRefresh();
    EXPECT_EQ(view.GetQueryCount(), queried);
    active = true;
    view.TimerRefresh();
    EXPECT_EQ(view.GetQueryCount(), queried + 1);
}

// An operator without any futures unit still gets one row, filled with zeros, so that the bar does
// not stand empty. The column widths are not fitted to that row.
TEST_F(LiteDesk, TheBarOfAnOperatorWithoutUnitsShowsZeros)
{
    Operator(QStringLiteral("4"));
    bo_.exec(QStringLiteral("delete from topfundright where l_operator_no = 4 and l_fund_id in (3, 7, 38)"));
    // The rights were deleted with plain SQL, so the cached table must be reloaded before the bar
    // is made.
    RefreshMemStore(QStringLiteral("topfundright"));
    QWidget place;
    // The bar belongs to the local widget, which deletes it at the end of the test.
    auto* bar = new TfrmSingFundCash(&place);
    ASSERT_EQ(bar->Rows().RecordCount(), 1);
    EXPECT_FALSE(bar->AutoSizePending()) << "no autosize for the zero row";
    bar->Rows().First();
    EXPECT_EQ(bar->Rows().FieldByName(QStringLiteral("en_zhqy")).AsFloat(), 0.0);
    // If the field is missing, the column stays -1, the model index is invalid and its text empty,
    // so the comparison below fails instead of reading another column.
    int column = -1;
    for (int i = 0; i < bar->Rows().FieldCount(); ++i)
        if (bar->Rows().Fields(i).FieldName() == QLatin1String("en_begin_cash"))
            column = i;
    EXPECT_EQ(bar->dbgMain->model()->index(0, column).data().toString(), QStringLiteral("0.00"));
}

}  // namespace
