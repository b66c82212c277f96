// The product single-stock desk: the split of one total over the products' units, the tree of
// products over units and a product row's spread, the checks and the send of its grid over the
// demo desk, and which pages the entrust hosts open.

#include "orders/quick/formentrustpagehost.h"
#include "orders/quick/formgroupsingleentgrid.h"
#include "orders/quick/formgroupsingleentrust.h"

#include "framework/data/common/exportdef.h"
#include "framework/data/common/inifile.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/desk/tests/multibuy.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

// The main program's quote settings, which the shared test host leaves out: a chart per window.
TARN_EXPORT int GetHqMode()
{
    return 0;
}
// Like GetHqMode, this has to stay outside the unnamed namespace below: in there it would get
// internal linkage, and no other module could resolve it.
TARN_EXPORT int GetHQLevel()
{
    return 1;
}

namespace {

using orders::TfrmEntrustPageHost;
using orders::TfrmGroupSingleEntGrid;
using orders::TMultiEntrustInfo;
namespace ma = orders::multialloc;

// ---- the split ------------------------------------------------------------------------------

struct SplitCase {
    const char* name;
    // Parallel lists: index i of both describes one unit, and the test reads weights[i] for every
    // index of caps without a bounds check, so a case needs as many weights as caps.
    std::vector<double> caps, weights;
    double total;
    bool equal;
    // Expected amounts in the order after sorting by capacity, not in the order of caps. The cases
    // list their caps in rising order, so here the two agree.
    std::vector<double> amounts;
};

class GroupSplit : public ::testing::TestWithParam<SplitCase> { };

TEST_P(GroupSplit, SharesTheTotalInWholeLotsLargestCapacityLast)
{
    const SplitCase& c = GetParam();
    std::vector<ma::TAllocationItem> items;
    for (size_t i = 0; i < c.caps.size(); ++i) {
        ma::TAllocationItem it;
        // Ids start at 1, so that no item carries 0.
        it.AssetId = int(i) + 1;
        it.Cap = c.caps[i];
        it.Weight = c.weights[i];
        items.push_back(it);
    }
    // The split works through the items in the order it finds them, so sorting comes first: small
    // capacities are used up early and what they cannot take is still there for the larger ones.
    ma::SortByCap(items);
    // 100 is the lot size. A failed split ends the case here, since the amounts would then mean
    // nothing.
    ASSERT_TRUE(ma::SplitTotal(items, c.total, 100, c.equal));
    std::vector<double> got;
    for (const auto& it : items)
        got.push_back(it.Amount);
    // Comparing doubles exactly works because the amounts are whole lots. Comparing whole vectors
    // also checks the number of items.
    EXPECT_EQ(got, c.amounts);
}

// First case: 2000 over four is 500 each, but the first can take 100; 1900 over three is about
// 633, but the second can take 300; the last two share 1600 as 800 each. Second case: 1000 over
// three is about 333, cut to 300; the next gets 300 too, and the last takes the remaining 400.
// Third case: the half of 500 is cut to the capacity of 150, then to one lot of 100, and 900 goes
// to the other.
INSTANTIATE_TEST_SUITE_P(
    Lots, GroupSplit,
    ::testing::Values(
        SplitCase{"TheFirstIsCappedTheRestShare", {100, 300, 1000, 1000}, {1, 1, 1, 1}, 2000, true, {100, 300, 800, 800}},
        SplitCase{"AssetValueWeightsTheLastTakesTheRest", {1e9, 1e9, 1e9}, {1, 1, 1}, 1000, false, {300, 300, 400}},
        // A capacity of 150 gives its whole lots only: 150 would fail the lot check at "确定".
        SplitCase{"ACapOfAnOddLotGivesItsWholeLots", {150, 10000}, {1, 1}, 1000, true, {100, 900}}),
    testing_support::ByName());

// ---- the grid over the demo desk ------------------------------------------------------------

class GroupGridDesk : public ViewDesk {
protected:
    // The base desk must stand before the caches are refreshed and the account mode is set, and
    // the grid is created after both, so that it starts from the demo data in mode 2.
    void SetUp() override
    {
        ViewDesk::SetUp();
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,taccountgroup,tstocktype,tentruststockholder,tassetday"));
        SetAccountMode(2);
        panel_ = std::make_unique<TPanel>();
        panel_->resize(800, 300);
        grid_ = orders::CreateGroupSingleGrid(panel_.get(), nullptr);
        panel_->show();
    }
    // The panel goes before the base desk, so that no widget outlives the data under it. The grid
    // was made on the panel and is not deleted here; grid_ must not be used after this.
    void TearDown() override
    {
        panel_.reset();
        ViewDesk::TearDown();
    }
    // Finds a product or unit row by its exact caption. The first match wins, and an unknown
    // caption gives null, so a test should check the result before using it.
    TTreeRowData* Row(const QString& caption)
    {
        for (TTreeRowData* r : grid_->AllRows())
            if (grid_->Caption(r) == caption)
                return r;
        return nullptr;
    }
    // The grid loaded for the buy, with channels and cash, as the ticket's direction leaves it.
    TMultiEntrustInfo Loaded()
    {
        // The same info goes through all the loading steps below, and the caller gets its own copy
        // to change; a changed copy has to be passed to the grid again to count.
        TMultiEntrustInfo info = deskfixture::Buy600000();
        grid_->LoadAccounts(info);
        // Set up before the calls that may raise the error box: a modal box runs its own event
        // loop, and the test would hang in it with nobody to close it.
        testing_support::WhenModalNamed(QStringLiteral("frmErrorDlg"), [](QWidget* d) { d->close(); });
        grid_->FillChannelsAndHolders(info);
        grid_->StoreInfoAndQueryAvailability(info);
        grid_->RefreshBuyCapacity(info);
        grid_->SetInfo(info);
        return info;
    }
    std::unique_ptr<TPanel> panel_;
    TfrmGroupSingleEntGrid* grid_ = nullptr;
};

TEST_F(GroupGridDesk, ListsTheUnitsUnderTheirProductsAndSpreadsAProductsAmount)
{
    const TMultiEntrustInfo info = Loaded();
    QStringList products;
    for (TTreeRowData* p : grid_->ProductRows())
        products << grid_->Caption(p);
    // Compares the order of the products as well as their captions.
    EXPECT_EQ(products, (QStringList{QStringLiteral("权益类产品"), QStringLiteral("固收类产品")}));
    TTreeRowData* equity = Row(QStringLiteral("权益类产品"));
    ASSERT_TRUE(equity);
    EXPECT_EQ(grid_->Text(equity, "L_FUND_ID"), QStringLiteral("1")) << "the product row names its product";
    // The count comes from the demo data, so a unit added there changes it.
    EXPECT_EQ(grid_->DataRows().size(), 7u);
    EXPECT_EQ(grid_->AllocationUnit(info), 100);
    TMultiEntrustInfo sell = info;
    sell.IsBuy = false;
    sell.SaleUnit = 1;
    EXPECT_EQ(grid_->AllocationUnit(sell), 1) << "sells split in sale units";

    // Two ticked units of the equity product with amounts; the product's 1,050 goes to them
    // in proportion, in whole lots; the fixed-income product is not touched.
    for (TTreeRowData* r : grid_->DataRows())
        grid_->ClickCheck(r, false);
    // The loop above cleared the ticks, so the three units ticked below are the whole selection.
    // The third sits under the other product and serves as the control.
    TTreeRowData* a = Row(QStringLiteral("成长先锋-一号单元"));
    TTreeRowData* b = Row(QStringLiteral("成长先锋-二号单元"));
    TTreeRowData* bond = Row(QStringLiteral("稳健增长-固收单元"));
    ASSERT_TRUE(a && b && bond);
    grid_->ClickCheck(a, true);
    grid_->ClickCheck(b, true);
    grid_->ClickCheck(bond, true);
    // These amounts are the basis of the product's spread, so they must be typed before the
    // product's own: 300 and 100 give the shares three to one.
    ASSERT_TRUE(grid_->TypeAmount(a, QStringLiteral("300")));
    ASSERT_TRUE(grid_->TypeAmount(b, QStringLiteral("100")));
    ASSERT_TRUE(grid_->TypeAmount(bond, QStringLiteral("500")));
    ASSERT_TRUE(grid_->TypeAmount(equity, QStringLiteral("1050")));
    // Three quarters of 1,050 is 787.5, cut to 700. The other unit takes the remaining 350, cut to
    // 300. The last 50 make no whole lot and are given to nobody.
    EXPECT_EQ(grid_->Value(a, "EN_AMOUNT"), 700);
    EXPECT_EQ(grid_->Value(b, "EN_AMOUNT"), 300);
    EXPECT_EQ(grid_->Value(bond, "EN_AMOUNT"), 500);
    // The balance follows the new amount, not the typed one: 700 at 7.60 is 5,320.
    EXPECT_DOUBLE_EQ(grid_->Value(a, "EN_BALANCE"), 5320);
}

TEST_F(GroupGridDesk, RefusesAnEmptyHoldingsBasisARowOverItsCashAndAnUnknownCurrency)
{
    TMultiEntrustInfo info = Loaded();
    QStringList texts;
    // Prepares the answer to a coming box and adds its text to texts. It has to be called before
    // each step that should raise a box, because that step does not return until the box is
    // closed.
    const auto answer = [&] {
        testing_support::WhenModal([&](QWidget* box) {
            texts << testing_support::BoxText(box);
            testing_support::CloseBox(box);
        });
    };
    // Nobody holds 600519 today: no split by holdings.
    TMultiEntrustInfo held = info;
    held.InterCode = QStringLiteral("600519SS");
    held.CalcType = QStringLiteral("3");
    held.Amount = 1000;
    answer();
    grid_->Recalculate(held);
    EXPECT_TRUE(texts.join(u'|').contains(QStringLiteral("持仓数量之和为0,不可按持仓数量进行分配!")))
        << texts.join(u'|').toStdString();
    // A refused basis leaves no amounts behind in the rows.
    EXPECT_EQ(grid_->SumAmount(), 0);

    // A unit's amount above its cash.
    info.Amount = 2000;
    info.CalcType = QStringLiteral("1");
    grid_->Recalculate(info);
    // Confirms a good split first, so the refusal below comes from the one amount typed
    // afterwards.
    EXPECT_EQ(grid_->SumAmount(), 2000);
    TTreeRowData* a = Row(QStringLiteral("成长先锋-一号单元"));
    // Two million shares at 7.60 cost 15.2 million, more than the unit's cash.
    ASSERT_TRUE(grid_->TypeAmount(a, QStringLiteral("2000000")));
    // Emptied before each new step, or the text of an earlier box could satisfy the next check.
    texts.clear();
    answer();
    EXPECT_EQ(grid_->ValidateRows(info), -1);
    EXPECT_TRUE(texts.join(u'|').contains(QStringLiteral("单元[成长先锋-一号单元]委托金额超过可用金额[")))
        << texts.join(u'|').toStdString();

    // A currency the cache does not know would send price 0.
    TMultiEntrustInfo foreign = info;
    foreign.CurrencyNo = QStringLiteral("XXX");
    texts.clear();
    answer();
    grid_->RowsReselected = false;
    EXPECT_EQ(grid_->SendGroupEntrusts(foreign, false, false), -1);
    // The refusal comes before any entrust is made, so there is no partly sent grid.
    EXPECT_TRUE(grid_->LastSent.empty());
    EXPECT_TRUE(texts.join(u'|').contains(QStringLiteral("XXX"))) << texts.join(u'|').toStdString();
}

TEST_F(GroupGridDesk, SendsOneEntrustPerTickedUnitWithLaunchFlag3)
{
    TMultiEntrustInfo info = Loaded();
    info.Amount = 2000;
    info.CalcType = QStringLiteral("1");
    info.JudgeCashAvailable = info.JudgeSecAvailable = QStringLiteral("1");
    grid_->Recalculate(info);
    // Counts the rows that should be sent: ticked and with an amount of at least 1. The bool adds
    // 0 or 1, so a ticked unit that got nothing in the split is not expected to send.
    int units = 0;
    for (TTreeRowData* r : grid_->DataRows())
        units += grid_->IsChecked(r) && grid_->Value(r, "EN_AMOUNT") >= 1;
    // With a single unit, one entrust per unit could not be told from one entrust for the whole
    // total.
    ASSERT_GT(units, 1);
    // Counts every entrust, whatever its flag, so that the check after the send also notices extra
    // rows stored under another flag or stock.
    const qint64 before = bo_.office().database().scalar(QStringLiteral("select count(*) from tentrusts")).toLongLong();
    EXPECT_EQ(grid_->SendGroupEntrusts(info, false, false), 0);
    ASSERT_EQ(int(grid_->LastSent.size()), units);
    // The split's whole lots have to survive into the entrusts, hence the remainder check on each
    // amount.
    for (const auto& e : grid_->LastSent) {
        EXPECT_EQ(e->c_launch_flag, QStringLiteral("3"));
        EXPECT_EQ(e->l_valid_date, 0);
        EXPECT_EQ(e->c_nextday_trade, QStringLiteral("0"));
        EXPECT_EQ(e->l_entrust_amount % 100, 0);
    }
    // Every sent entrust gets its own subscription entry as well.
    EXPECT_EQ(int(grid_->dssubscribedata.size()), units);
    // This count is absolute, not a difference: it needs demo data that holds no entrust of flag 3
    // in 600000 before the send.
    EXPECT_EQ(bo_.office()
                  .database()
                  .scalar(QStringLiteral("select count(*) from tentrusts where c_launch_flag = '3' and "
                                         "vc_report_code = '600000'"))
                  .toLongLong(),
              units);
    EXPECT_EQ(bo_.office().database().scalar(QStringLiteral("select count(*) from tentrusts")).toLongLong(), before + units);

    // Nothing ticked: nothing to send.
    for (TTreeRowData* r : grid_->DataRows())
        grid_->ClickCheck(r, false);
    grid_->RowsReselected = false;
    QStringList texts;
    // Nothing sent is reported to the user in a box and to the caller as -1, the same result as a
    // refused check.
    testing_support::WhenModal([&](QWidget* box) {
        texts << testing_support::BoxText(box);
        testing_support::CloseBox(box);
    });
    EXPECT_EQ(grid_->SendGroupEntrusts(info, false, false), -1);
    EXPECT_TRUE(texts.join(u'|').contains(QStringLiteral("委托总量为0，无法下达委托！")));
}

// ---- the hosts' pages -----------------------------------------------------------------------

struct PagesCase {
    const char* name;
    // 1 is the instruction window, 2 the free trading window.
    int kind;
    const char* letters;
    int mode;
    // The expected Single, Funds and FundInstr of the result, in this order.
    bool single, funds, group;
};

class HostPages : public ::testing::TestWithParam<PagesCase> { };

TEST_P(HostPages, LettersAndTheAccountModeOpenThePages)
{
    const PagesCase& c = GetParam();
    // PagesOf is static and works from its arguments alone, so these cases need neither a window
    // nor the demo desk.
    const TfrmEntrustPageHost::TPages p = TfrmEntrustPageHost::PagesOf(c.kind, QString::fromLatin1(c.letters), c.mode);
    EXPECT_EQ(p.Single, c.single);
    EXPECT_EQ(p.Funds, c.funds);
    EXPECT_EQ(p.FundInstr, c.group);
}

// The same letter can act differently in the two windows. Letter 4 opens the single-stock page in
// free trading and nothing for instructions. Letter 3 stays shut in free trading in mode 2 and
// opens in mode 3, while for instructions it opens even in mode 1.
INSTANTIATE_TEST_SUITE_P(
    Rights, HostPages,
    ::testing::Values(PagesCase{"FreeTwoThreeInModeTwoIsTheMultiAccountPageOnly", 2, "23", 2, false, true, false},
                      PagesCase{"FreeThreeInModeThreeIsTheProductsPage", 2, "3", 3, false, false, true},
                      PagesCase{"FreeFourIsTheSingleStockPage", 2, "4", 1, true, false, false},
                      PagesCase{"FreeNoLetterNoPage", 2, "", 3, false, false, false},
                      PagesCase{"InstructionThreeIsTheCombinationPageInAnyMode", 1, "3", 1, false, false, true},
                      PagesCase{"InstructionFourIsNoPage", 1, "45", 3, false, false, false},
                      PagesCase{"InstructionAllThree", 1, "12345", 1, true, true, true}),
    testing_support::ByName());

// ---- the hosts over the demo desk -----------------------------------------------------------

struct HostCase {
    const char* name;
    int kind;
    const char* letters;
    int mode;
    // Tab captions in UTF-8, from left to right; the order is checked too.
    std::vector<const char*> pages;
    const char* activeDesk;  // object name of the desk made at once; null: none
    bool tabStrip;
};

class HostDesk : public ViewDesk, public ::testing::WithParamInterface<HostCase> { };

TEST_P(HostDesk, OpensThePagesOfTheLettersAndMakesTheFirstDeskAtOnce)
{
    const HostCase& c = GetParam();
    // The rights are written to the menu entry of the window under test, 5508 for instructions and
    // 5509 for free trading. This and the account mode must be set before the host is made, so
    // that it opens with them.
    Exec(QStringLiteral("update topmenurights set vc_menu_rights = '%1' where l_operator_no = 2 and vc_menu_no = '%2'")
             .arg(QString::fromLatin1(c.letters), c.kind == 1 ? QStringLiteral("5508") : QStringLiteral("5509")),
         QStringLiteral("topmenurights"));
    SetAccountMode(c.mode);
    std::unique_ptr<TfrmEntrustPageHost> host;
    if (c.kind == 1)
        host = std::make_unique<orders::TfrmInstrEntrust>();
    else
        host = std::make_unique<orders::TfrmFreeEntrusts>();
    host->show();
    QStringList shown, want;
    // A tab counts if it is visible and the page control itself is not hidden inside the host.
    // Without the second condition, a host that hides the whole control could still report tabs.
    for (int i = 0; i < host->pgcMgnt->count(); ++i)
        if (host->pgcMgnt->isTabVisible(i) && host->pgcMgnt->isVisibleTo(host.get()))
            shown << host->pgcMgnt->tabText(i).trimmed();
    for (const char* p : c.pages)
        want << QString::fromUtf8(p);
    EXPECT_EQ(shown, want);
    // Read straight after show, without a click on a tab: the first page's desk has to exist
    // already.
    QWidget* desk = host->ActiveDesk();
    if (c.activeDesk) {
        ASSERT_TRUE(desk);
        EXPECT_EQ(desk->objectName(), QString::fromLatin1(c.activeDesk));
        EXPECT_TRUE(desk->isVisible());
    } else {
        EXPECT_FALSE(desk);
    }
    EXPECT_EQ(host->TabStripShown(), c.tabStrip);
}

// A single page does not by itself hide the tab strip: letter 1 alone has none, while the lone
// products page and the lone combination page keep theirs. With several pages open, the desk made
// at once is that of the leftmost.
INSTANTIATE_TEST_SUITE_P(
    Letters, HostDesk,
    ::testing::Values(
        HostCase{"FreeTwoThreeInModeTwo", 2, "23", 2, {"多账户委托"}, "frmMultiSingleMain", true},
        HostCase{"FreeOneAloneHasNoTabStrip", 2, "1", 1, {"个股委托"}, "frmTradeMain", false},
        HostCase{"FreeThreeInModeThreeIsTheProductsDesk", 2, "3", 3, {"产品个股委托"}, "frmGroupSingleMain", true},
        HostCase{"FreeAllInModeThree", 2, "1234", 3, {"个股委托", "多账户委托", "产品个股委托"}, "frmTradeMain", true},
        HostCase{"FreeNoLetterIsAnEmptyWindow", 2, "56", 1, {}, nullptr, false},
        HostCase{"InstructionThreeIsTheCombinationPage", 1, "3", 1, {"组合委托"}, "frmTradeExtrange", true}),
    testing_support::ByName());

// ---- the tickets on their desks --------------------------------------------------------------

struct TicketRowsCase {
    const char* name;
    const char* letters;
    int mode;
    const char* desk;
};

class TicketRows : public ViewDesk, public ::testing::WithParamInterface<TicketRowsCase> { };

// The desk's page lays its embedded ticket out at least as large as the ticket's rows need: every
// input at its least size, none over another, each unit between its edit and the arrows.
TEST_P(TicketRows, EveryInputHasItsLeastSizeAndEachUnitReadsBetweenItsEditAndArrows)
{
    const TicketRowsCase& c = GetParam();
    Exec(QStringLiteral("update topmenurights set vc_menu_rights = '%1' where l_operator_no = 2 and vc_menu_no = '5509'")
             .arg(QString::fromLatin1(c.letters)),
         QStringLiteral("topmenurights"));
    SetAccountMode(c.mode);
    auto host = std::make_unique<orders::TfrmFreeEntrusts>();
    host->show();
    // The size the desk opens at on the desk journeys' screen.
    host->resize(672, 691);
    QWidget* desk = host->ActiveDesk();
    ASSERT_TRUE(desk);
    ASSERT_EQ(desk->objectName(), QString::fromLatin1(c.desk));
    // findChild matches derived classes too, so this one search finds the ticket on both desks,
    // provided the products ticket stays a kind of TfrmMultiSingleEntrust.
    auto* ticket = desk->findChild<orders::TfrmMultiSingleEntrust*>();
    ASSERT_TRUE(ticket);
    // Layout work after a resize is posted, not done at once. Without running it here, the
    // geometry read below would still be the old one.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    ASSERT_TRUE(ticket->pnlTop->isVisible());
    QList<QWidget*> inputs = {ticket->bcStockCode,  ticket->bcEntrustDirection, ticket->bcPriceType, ticket->edtPrice,
                              ticket->bcTargetType, ticket->edtAmount,          ticket->bcCalcType,  ticket->udPrice,
                              ticket->udAmount};
    for (QWidget* w : inputs) {
        const QSize least = w->minimumSizeHint();
        EXPECT_GE(w->width(), least.width()) << w->objectName().toStdString();
        EXPECT_GE(w->height(), least.height()) << w->objectName().toStdString();
    }
    const std::pair<TBcEdit*, QWidget*> rows[] = {{ticket->edtPrice, ticket->udPrice},
                                                  {ticket->edtAmount, ticket->udAmount}};
    for (const auto& [edit, arrows] : rows) {
        QWidget* unit = edit->UnitLabel();
        ASSERT_TRUE(unit && unit->isVisible()) << edit->objectName().toStdString();
        // geometry() is given in the parent's coordinates, so the positions below can be compared
        // only if the unit label lies on the same panel.
        EXPECT_EQ(unit->parentWidget(), ticket->pnlTop);
        // QRect::right() is the last column inside the widget: an edit at 10 with a width of 50
        // ends at 59, and a label starting at 60 passes. Touching is allowed, sharing a column is
        // not.
        EXPECT_GT(unit->geometry().left(), edit->geometry().right()) << edit->objectName().toStdString();
        EXPECT_LT(unit->geometry().right(), arrows->geometry().left()) << edit->objectName().toStdString();
        // Added to the nine inputs so that the overlap check covers the two unit labels as well,
        // eleven widgets in all.
        inputs << unit;
    }
    // Starting j after i compares each pair once and no widget with itself: 55 pairs for eleven
    // widgets.
    for (int i = 0; i < inputs.size(); ++i)
        for (int j = i + 1; j < inputs.size(); ++j)
            EXPECT_FALSE(inputs[i]->geometry().intersects(inputs[j]->geometry()))
                << inputs[i]->objectName().toStdString() << " over " << inputs[j]->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Desks, TicketRows,
                         ::testing::Values(TicketRowsCase{"TheMultiAccountDesk", "23", 2, "frmMultiSingleMain"},
                                           TicketRowsCase{"TheProductsDesk", "3", 3, "frmGroupSingleMain"}),
                         testing_support::ByName());

// The host's keys go to the desk of the active page: Ctrl+Del asks and, on yes, takes back the
// operator's open entrusts of launch flag "3".
TEST_F(GroupGridDesk, CtrlDelOnTheProductsPageWithdrawsTheDesksOpenEntrusts)
{
    TMultiEntrustInfo info = Loaded();
    info.Amount = 300;
    info.CalcType = QStringLiteral("1");
    grid_->Recalculate(info);
    ASSERT_EQ(grid_->SendGroupEntrusts(info, false, false), 0);
    // Asks the database anew on every call, so the same lambda gives the count before, after the
    // refusal and after the withdrawal.
    const auto open = [this] {
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select count(*) from tentrusts where c_launch_flag = '3' and l_operator_no = 2 and "
                                   "c_entrust_status in ('1', '2', '3', '4', '6', 'a')"))
            .toInt();
    };
    const int before = open();
    // With nothing open, the final count of 0 would prove nothing.
    ASSERT_GT(before, 0);
    // The same count for flag 1, taken as the control: the withdrawal must leave it unchanged.
    const int freeBefore = bo_.office()
                               .database()
                               .scalar(QStringLiteral(
                                   "select count(*) from tentrusts where c_launch_flag = '1' and "
                                   "l_operator_no = 2 and c_entrust_status in ('1', '2', '3', '4', '6', 'a')"))
                               .toInt();
    // Switches from the mode 2 of the fixture to rights and a mode that open just the products
    // page, so the key can reach no other desk.
    Exec(QStringLiteral("update topmenurights set vc_menu_rights = '3' where l_operator_no = 2 and vc_menu_no = '5509'"),
         QStringLiteral("topmenurights"));
    SetAccountMode(3);
    // The entrusts were sent by the fixture's own grid, not by this host, so the withdrawal cannot
    // depend on what the host's desk has sent itself.
    orders::TfrmFreeEntrusts host;
    host.show();
    ASSERT_TRUE(host.GroupDesk());
    QStringList asked;
    // Plain closing counts as a no to the question.
    testing_support::WhenModal([&asked](QWidget* box) {
        asked << testing_support::BoxText(box);
        box->close();
    });
    QTest::keyClick(&host, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(asked.join(u'|').contains(QStringLiteral("确定撤销所有委托？"))) << asked.join(u'|').toStdString();
    EXPECT_EQ(open(), before) << "declined: nothing withdrawn";
    // Emptied so that the failure text below shows the second round's boxes alone.
    asked.clear();
    // Yes, then the results list.
    testing_support::AnswerBoxes(&asked, 2);
    QTest::keyClick(&host, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(open(), 0) << asked.join(u'|').toStdString();
    EXPECT_EQ(bo_.office()
                  .database()
                  .scalar(QStringLiteral("select count(*) from tentrusts where c_launch_flag = '1' and "
                                         "l_operator_no = 2 and c_entrust_status in ('1', '2', '3', '4', '6', 'a')"))
                  .toInt(),
              freeBefore)
        << "the free trading entrusts stay";
}

// ---- the ticket on its own window -----------------------------------------------------------

struct PriceCase {
    const char* name;
    const char* direction;
    const char* market;
    const char* limitParameter;  // 20211
    double price;
    // May be true although a box appears: a question that is answered with going on still accepts
    // the price.
    bool accepted;
    const char* message;  // what the box says; empty: no box
};

class GroupTicket : public ViewDesk, public ::testing::WithParamInterface<PriceCase> {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,tsysparameter,toperconfigure,tstocktype,tassetday"));
        // The ticket stands alone, with no desk or grid behind its five pointers, so the price
        // checks must work from Info and the parameters.
        ticket_ = std::make_unique<orders::TfrmGroupSingleEntrust>(nullptr, nullptr, nullptr, nullptr, nullptr);
        ticket_->SetTradeMode(2);
        ticket_->ForceChecks = true;
        ticket_->show();
        ticket_->bcEntrustDirectionChange();  // a direction's four decimals
        // Info is filled by hand instead of through a typed stock code. The limit of 8.36 is 7.60
        // raised by the rate of 0.1, and the price step is one hundredth.
        ticket_->Info = deskfixture::Buy600000();
        ticket_->Info.PriceStep = 0.01;
        ticket_->Info.UpLimitPrice = 8.36;
        ticket_->Info.UpLimitRate = 0.1;
    }
    void TearDown() override
    {
        ticket_.reset();
        ViewDesk::TearDown();
    }
    std::unique_ptr<orders::TfrmGroupSingleEntrust> ticket_;
};

TEST_P(GroupTicket, ThePriceChecksOfTheDirectionMarketAndParameter)
{
    const PriceCase& c = GetParam();
    // Written when SetUp has already built the ticket, so the check has to follow the new value on
    // a ticket that is open. The replace covers demo data that already holds this parameter.
    Exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value, vc_describe) values (20211, '%1', "
                        "'涨跌停控制')")
             .arg(QLatin1String(c.limitParameter)),
         QStringLiteral("tsysparameter"));
    ticket_->Info.EntrustDirection = QString::fromLatin1(c.direction);
    ticket_->Info.MarketNo = QString::fromLatin1(c.market);
    ticket_->edtPrice->SetAsFloat(c.price);
    QString shown;
    // A handler is set up just for the cases that name a message. If the expected box does not
    // come, shown stays empty and the text check fails.
    const bool box = *c.message != 0;
    if (box)
        testing_support::WhenModal([&](QWidget* b) {
            shown = testing_support::BoxText(b);
            testing_support::CloseBox(b);
        });
    EXPECT_EQ(ticket_->edtPriceValidate(), c.accepted);
    if (box) {
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.message))) << shown.toStdString();
    }
}

// The conversion price may miss 100 by 0.0005 but not by 0.002, and the limit of 8.36 does not
// stop it. For 8.5, parameter 2 refuses and 1 asks. 8.355 is 835.5 steps of 0.01 and lies below
// the limit, so the tick check is what refuses it; 7.6 is exactly 760 steps.
INSTANTIATE_TEST_SUITE_P(
    Prices, GroupTicket,
    ::testing::Values(
        PriceCase{"ConversionShanghaiJustOff100Passes", "A", "1", "1", 100.0005, true, ""},
        PriceCase{"ConversionShanghaiFurtherOffIsRefused", "A", "1", "1", 100.002, false, "上交所债转股价格必须为100"},
        PriceCase{"AboveTheLimitUpRefusedWith2", "1", "1", "2", 8.5, false, "委托价格不得超过涨停价格[8.36]"},
        PriceCase{"AboveTheLimitUpAskedWith1", "1", "1", "1", 8.5, true, "委托价格已经超过涨停价格[8.36],是否继续？"},
        PriceCase{"OffTheTickIsRefused", "1", "1", "1", 8.355, false, "委托价格必须是最小价差[0.010]的整数倍"},
        PriceCase{"OnTheTickPasses", "1", "1", "1", 7.6, true, ""}),
    testing_support::ByName());

TEST_F(GroupGridDesk, TheTicketReadsItsOwnParameterSection)
{
    // The two sections hold different values, so reading the wrong one would give 1 instead of 2.
    // The rows must be stored before the ticket is made and loads its parameters.
    Exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                        "(2, 'MultiGroupEntr_Entr', 'rgEntBuyPrice', '2'), (2, 'MultiSingleEntr_Entr', 'rgEntBuyPrice', "
                        "'1')"),
         QStringLiteral("toperconfigure"));
    orders::TfrmGroupSingleEntrust ticket(nullptr, nullptr, nullptr, nullptr, nullptr);
    ticket.SetTradeMode(2);
    EXPECT_EQ(ticket.Params.rgEntBuyPrice, 2) << "MultiGroupEntr_Entr, not the multi-account section";
    // isHidden rather than isVisible: the ticket is not shown here, so isVisible would be false
    // for every button on it.
    EXPECT_TRUE(ticket.btnRiskCheck->isHidden());
    EXPECT_FALSE(ticket.chkNextDay->isChecked());
}

// The four locks write their state and value to "MulitSingleEntrust" of the lock file and are
// never read back: what the multi-account ticket left locked there locks nothing here.
TEST_F(GroupGridDesk, TheLocksWriteTheirOwnSectionAndAreNeverRead)
{
    // In the lock file "0" means locked and "1" unlocked. These two entries describe a locked
    // target type with the value 1, stored before the ticket opens.
    ASSERT_TRUE(orders::WriteLockConfig(QStringLiteral("TfrmMultiSingleEntrust"), QStringLiteral("btnTargeType"),
                                        QStringLiteral("0")));
    ASSERT_TRUE(orders::WriteLockConfig(QStringLiteral("TfrmMultiSingleEntrust"), QStringLiteral("bcTargetType"),
                                        QStringLiteral("1")));
    orders::TfrmGroupSingleEntrust ticket(nullptr, nullptr, nullptr, nullptr, nullptr);
    ticket.SetTradeMode(2);
    ticket.ForceChecks = true;
    ticket.show();
    // Called outright, since a ticket that restores nothing on opening could still do so here.
    ticket.ApplySavedLocks();
    EXPECT_TRUE(ticket.bcTargetType->isEnabled()) << "the multi-account ticket's lock";
    EXPECT_TRUE(ticket.btnCalcType->isHidden());
    // Opens the file afresh on each call, so it sees what was last written. The default "-" tells
    // a missing key from a stored "0" or "1". The section name must match the ticket's spelling
    // letter for letter.
    const auto saved = [](const char* key) {
        return IniFile(orders::LockConfigFileName())
            .readString(QStringLiteral("MulitSingleEntrust"), QString::fromLatin1(key), QStringLiteral("-"));
    };
    // Clicks a lock button and returns the text of the box it raises, or an empty string if there
    // is none. The handler has to be ready before the click, which returns only after the box is
    // closed.
    const auto boxOf = [](QPushButton* button) {
        QString shown;
        testing_support::WhenModal([&](QWidget* b) {
            shown = testing_support::BoxText(b);
            testing_support::CloseBox(b);
        });
        button->click();
        return shown;
    };
    // Nothing to lock: the box says what is missing, the state is written all the same.
    EXPECT_TRUE(boxOf(ticket.btnLockStockCode).contains(QStringLiteral("请输入正确的证券代码后再锁定!")));
    EXPECT_TRUE(boxOf(ticket.btnLockEntrustDir).contains(QStringLiteral("请选择委托方向后再锁定!")));
    EXPECT_EQ(saved("btnLockStockCode"), QStringLiteral("1"));
    EXPECT_EQ(saved("btnLockEntrustDir"), QStringLiteral("1"));
    // A target type locks, is written locked with its value, and Ctrl+period's unlock frees it.
    ticket.bcTargetType->SetValue(QStringLiteral("1"));
    // Locking without a value raises a box, as above, so the value must have been taken before the
    // click.
    ASSERT_EQ(ticket.bcTargetType->GetValue(), QStringLiteral("1"));
    ticket.btnTargeType->click();
    EXPECT_FALSE(ticket.bcTargetType->isEnabled());
    // The caption names what the next click does, not the present state: unlock while locked, lock
    // while free.
    EXPECT_EQ(ticket.btnTargeType->text(), QStringLiteral("解锁"));
    EXPECT_EQ(saved("btnTargeType"), QStringLiteral("0"));
    EXPECT_EQ(saved("bcTargetType"), QStringLiteral("1"));
    // Unlocking writes the state back to the file as well, so the stored "0" becomes "1".
    ticket.UnlockAllInputs();
    EXPECT_TRUE(ticket.bcTargetType->isEnabled());
    EXPECT_EQ(ticket.btnTargeType->text(), QStringLiteral("锁定"));
    EXPECT_EQ(saved("btnTargeType"), QStringLiteral("1"));
}

}  // namespace
