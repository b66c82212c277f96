// The deal pane: grouping of small pages per display model, the merge of pushed deals from
// fixture states, the condition bytes, the push throttle on a pinned clock, the factories, and
// the pane in the trade window over the demo desk with a fill by the simulated market.
#include "orders/panes/formmainrealdeal.h"

#include "orders/panes/tests/dealpage.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/services/orders/orderbook.h"
#include "client/subscribe/subscribe.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/query/rowpacket.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/desk/utrademain.h"
#include "orders/services/send/sendentrusts.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/screens.h"
#include "testing/testing.h"

#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// PageCondition and CountCondition join their parts with this control character. The expected
// strings are assembled with it too, so both the order of the parts and the separators between
// them are compared exactly.
const QChar kSep(0x01);

// Polls done every 10 ms. QTest::qWait runs the event loop in between, so timers, queries and
// pushes can proceed while a test waits. done is called repeatedly and must not change what it
// checks.
bool WaitFor(const std::function<bool()>& done, int ms = 20000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(10);
    // Asks once more rather than returning false on timeout: a condition that came true during the
    // last wait still counts as met.
    return done();
}

using Deal = TDealPageRow;

// A deal as the back office pushes it, of fund asset / 10.
std::unique_ptr<orders::TDataPushItemRealDeal> Pushed(int serial, int entrust, const char* code, const char* direction,
                                                      int asset, int amount, double price, int entrustAmount = 1000)
{
    // Builds the object that ApplyPushedDeal takes, with no packing, flag check or throttle in
    // between. Tests that need those steps go through Row and Receive instead.
    auto d = std::make_unique<orders::TDataPushItemRealDeal>();
    d->l_realdeal_serial_no = serial;
    d->l_entrust_serial_no = entrust;
    d->vc_inter_code = QString::fromLatin1(code);
    d->c_entrust_direction = QString::fromLatin1(direction);
    d->l_asset_id = asset;
    // Integer division ties the fund to the asset: assets 11 and 12 both give fund 1, 21 gives 2
    // and 31 gives 3. The model 5 cases rely on this to put a deal into a standing fund or a new
    // one.
    d->l_fund_id = asset / 10;
    d->l_deal_amount = amount;
    d->en_deal_price = price;
    d->l_entrust_amount = entrustAmount;
    d->l_date = 20261219;
    d->l_business_time = 140000;
    d->en_fee_yj = 1;
    d->en_fee_total = 1;
    d->c_launch_flag = QStringLiteral("1");
    return d;
}

// Holds one pane and drives it by hand. Load imitates a finished page load without a query, after
// which Tree, Cell and Shown read back the result. The pane's members are reached directly, so a
// test can call a handler or set a state at an exact moment.
class DealPane : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        RefreshMemStore(QStringLiteral("tstocktype,tfuturesinfo,tcurrencyinfo"));
        orders::InstallRealDealPaneFactories();
    }
    void TearDown() override
    {
        // The desk and the pane go while the base fixture is still up; ViewDesk::TearDown comes
        // last. Emptying the factories keeps those installed in SetUp from reaching a later test.
        desk_.reset();
        pane_.reset();
        orders::TradeDeskFactories() = {};
        ViewDesk::TearDown();
    }
    // A pane of the given model over a page of deals, grouped and built as a load does.
    orders::TfrmMainRealDeal* Load(int model, const std::vector<Deal>& deals)
    {
        // Each Load makes a new pane, so handlers, clocks and flags set on the previous one are
        // gone. Set them after Load, not before. Kind 2 also decides the launch flags, "1,4",
        // which the push tests depend on.
        pane_.reset(orders::CreateRealDealPaneSingle(&host_, 2));
        // Replaces the model chosen by the factory. It must be set before the rows are prepared
        // and grouped, since the model decides which deals share a parent.
        pane_->FModel = quint8(model);
        pane_->kwqrybase->SetData(DealPagePacket(deals));
        pane_->PrepareLoadedRows();
        // Taken before BuildParentRows, because the count stands for deals only. With three deals
        // under one parent it must stay 3, although the tree then shows four rows.
        pane_->FRowsShown = pane_->kwqrybase->RecordCount();
        pane_->BuildParentRows();
        // Closing and reopening makes the tree query take up the rows as they stand after
        // grouping; names and expansion follow on the rebuilt nodes.
        pane_->kwtrqrybase->Close();
        pane_->kwtrqrybase->Open();
        pane_->FillTreeNames();
        pane_->kwtrqrybase->FullExpand(true);
        // No query ran, so the marks of a completed load are set by hand. A pane without them
        // keeps a pushed deal in its queue instead of merging it, as
        // ADealBeforeTheFirstLoadWaitsAndIsNotLost shows.
        pane_->QueryCount = 1;
        pane_->FLoadedModel = pane_->FModel;
        return pane_.get();
    }
    // The tree's rows, expanded: caption and level, indented by depth.
    std::vector<std::string> Tree()
    {
        std::vector<std::string> lines;
        TKWTreeQry* t = pane_->kwtrqrybase;
        // Expanding everything makes row r of the query and visible node r the same row, which the
        // caption from the node and the level from Cell both need. It also leaves the tree
        // expanded for the Cell checks that follow a call to Tree.
        t->FullExpand(true);
        for (int r = 0; r < t->RecordCount(); ++r) {
            TjwTreeNode* node = t->GetRootNode()->GetVisibleNode(r);
            int depth = 0;
            // The invisible root is not counted: the loop stops at the ancestor that has no
            // parent. A top row therefore has depth 0 and its child depth 1, while l_layer_num
            // starts at 1, giving "600000@1" and "  1@2".
            for (TjwTreeNode* p = node->Parent(); p && p->Parent(); p = p->Parent())
                ++depth;
            lines.push_back(std::string(size_t(depth) * 2, ' ') + node->Caption.toStdString() + "@" +
                            Cell(r, "l_layer_num").toStdString());
        }
        return lines;
    }
    // The text as the tree query holds it, before the grid formats it. The row is a visible row,
    // so it depends on what is expanded.
    QString Cell(int row, const char* field)
    {
        TKWTreeQry* t = pane_->kwtrqrybase;
        return t->TextAt(row, t->FieldByName(QString::fromLatin1(field)).Index);
    }
    // The same cell as the grid displays it, through its model. Use this for formats: a price that
    // Cell gives as "10" reads "10.000" here. The field's index in the query serves as the grid's
    // column number.
    QString Shown(int row, const char* field)
    {
        return pane_->DBGridEh1->model()
            ->index(row, pane_->kwtrqrybase->FieldByName(QString::fromLatin1(field)).Index)
            .data()
            .toString();
    }
    // Must stay declared before pane_. Members are destroyed in reverse order, so the pane goes
    // first and detaches from this parent. The other way round the widget would delete its child
    // and pane_ would delete it again.
    QWidget host_;
    std::unique_ptr<orders::TfrmMainRealDeal> pane_;
    std::unique_ptr<orders::TfrmTradeMain> desk_;
};

// ---- grouping -------------------------------------------------------------------------------

struct GroupCase {
    const char* name;
    // The grouping, as the cases show it: 0 gives each deal its own row, 1 groups by entrust, 2 by
    // security, 3 by security and direction, 4 by instruction, and 5 by security with a level for
    // funds below.
    int model;
    std::vector<Deal> deals;  // in the model's page order
    std::vector<std::string> tree;
    // field=text checks on the first tree row
    std::vector<std::pair<const char*, const char*>> first;
};

// Feeds each case through Load, so it covers the grouping of a whole page; Merging covers the same
// tree when one deal is added later.
class Grouping : public DealPane, public ::testing::WithParamInterface<GroupCase> { };

TEST_P(Grouping, ParentRowsCarryTheSumsAndKeepOnlyWhatTheirChildrenShare)
{
    const GroupCase& c = GetParam();
    Load(c.model, c.deals);
    EXPECT_EQ(Tree(), c.tree);
    // Tree has just expanded everything, and row 0 is the first top node: a parent where the first
    // group has several deals, otherwise the deal itself. A case with no pairs checks only the
    // shape of the tree.
    for (const auto& [field, text] : c.first)
        EXPECT_EQ(Cell(0, field), QString::fromUtf8(text)) << field;
    EXPECT_EQ(pane_->FRowsShown, int(c.deals.size())) << "the deals, not the parent rows";
}

// A parent's price is its balance over its amount: 100 at 10 and 100 at 11 make 2100 / 200 = 10.5.
// Each loaded deal carries a fee of 5, hence 15 for three deals and a clear balance of 1000 + 5 =
// 1005 for a single buy. A field on which the children differ becomes -1, its name becomes empty,
// and a mix of buy and sell leaves clear balance and cost price at 0. b_insert is 1 on a parent
// row and 0 on a deal standing alone.
INSTANTIATE_TEST_SUITE_P(
    Models, Grouping,
    ::testing::Values(
        // The shared entrust counts once: 500 of entrust 7 and 300 of entrust 8.
        GroupCase{"StockSumsAndTheSharedEntrustOnce",
                  2,
                  {{1, 7, 0, "600000SS", "1", 11, 100, 10, 500},
                   {2, 7, 0, "600000SS", "1", 11, 200, 10, 500},
                   {3, 8, 0, "600000SS", "1", 11, 300, 10, 300}},
                  {"600000@1", "  1@2", "  2@2", "  3@2"},
                  {{"l_deal_amount", "600"},
                   {"en_deal_balance", "6000"},
                   {"en_deal_price", "10"},
                   {"l_entrust_amount", "800"},
                   {"l_realdeal_serial_no", "-1"},
                   {"l_entrust_serial_no", "-1"},
                   {"b_insert", "1"},
                   {"en_fee_total", "15"},
                   {"vc_stock_name", "浦发银行"}}},
        GroupCase{"ABuyAndASellMixTheDirection",
                  2,
                  {{1, 7, 0, "600000SS", "1", 11, 100, 10, 100}, {2, 8, 0, "600000SS", "2", 11, 100, 11, 100}},
                  {"600000@1", "  1@2", "  2@2"},
                  {{"c_entrust_direction", "-1"},
                   {"vc_entrust_dir_name", ""},
                   {"en_deal_price", "10.5"},
                   {"en_clear_balance", "0"},
                   {"en_cost_price", "0"}}},
        GroupCase{"ARunOfOneStandsAloneWithItsCaption",
                  3,
                  {{1, 7, 0, "600000SS", "1", 11, 100, 10, 100}, {2, 8, 0, "600028SS", "2", 11, 100, 6, 100}},
                  {"600000[买入]@1", "600028[卖出]@1"},
                  {{"vc_display_caption", "600000[买入]"}, {"b_insert", "0"}, {"en_clear_balance", "1005"}}},
        GroupCase{"AnEntrustsFillsCarryItsAmountOnce",
                  1,
                  {{2, 9, 0, "600000SS", "1", 11, 100, 10, 1000},
                   {1, 9, 0, "600000SS", "1", 11, 200, 10, 1000},
                   {3, 8, 0, "600028SS", "2", 11, 100, 6, 100}},
                  {"9@1", "  2@2", "  1@2", "8@1"},
                  {{"l_entrust_amount", "1000"}, {"l_entrust_serial_no", "9"}, {"l_deal_amount", "300"}}},
        GroupCase{"InstructionsOnly",
                  4,
                  {{1, 9, 900, "600000SS", "1", 11, 100, 10, 100}, {2, 8, 900, "600028SS", "1", 11, 100, 6, 100}},
                  {"900@1", "  1@2", "  2@2"},
                  {{"l_daily_instruction_no", "900"},
                   {"vc_inter_code", "-1"},
                   {"vc_report_code", ""},
                   {"l_entrust_serial_no", "-1"}}},
        // Two deals of fund 1 under a fund parent, the fund-2 deal alone at level 2.
        GroupCase{"TwoFundsBelowTheSecurity",
                  5,
                  {{1, 7, 0, "600000SS", "1", 11, 100, 10, 100},
                   {2, 8, 0, "600000SS", "1", 11, 200, 10, 200},
                   {3, 9, 0, "600000SS", "1", 21, 300, 10, 300}},
                  {"600000[买入]@1", "  1[恒远稳健增长混合]@2", "    1@3", "    2@3", "  2[恒远价值精选股票]@2"},
                  {{"l_deal_amount", "600"}, {"l_fund_id", "-1"}, {"l_entrust_amount", "600"}}},
        GroupCase{"EveryDealItsOwnRow",
                  0,
                  {{1, 7, 0, "600000SS", "1", 11, 100, 10, 100}, {2, 7, 0, "600000SS", "1", 11, 100, 10, 100}},
                  {"1@1", "2@1"},
                  {}}),
    testing_support::ByName());

// Uses model 0 so that rows 0 and 1 are the two deals themselves, with no parent row in front. The
// sell of 100 at 10 clears 1000 less its fee of 5, which is 995; a buy adds the fee instead.
TEST_F(DealPane, RepoBalancesCountFaceValueAndSellsClearLessTheirFees)
{
    Load(0, {{1, 7, 0, "204007SS", "5", 11, 10, 2.1, 10}, {2, 8, 0, "600000SS", "2", 11, 100, 10, 100}});
    EXPECT_EQ(Cell(0, "en_deal_balance"), QStringLiteral("1000")) << "10 units at face value 100, whatever the price";
    EXPECT_EQ(Cell(1, "en_clear_balance"), QStringLiteral("995"));
    EXPECT_EQ(Shown(1, "l_date"), QStringLiteral("2026-12-19"));
    EXPECT_EQ(Shown(1, "en_deal_price"), QStringLiteral("10.000"));
}

// ---- merging pushed deals -------------------------------------------------------------------

struct MergeCase {
    const char* name;
    int model;
    std::vector<Deal> page;
    // A function rather than a ready item: gtest copies its parameters, and a unique_ptr cannot be
    // copied. Each run of the test builds its own item.
    std::function<std::unique_ptr<orders::TDataPushItemRealDeal>()> push;
    std::vector<std::string> tree;
    std::vector<std::pair<const char*, const char*>> first;
};

// Loads a page, applies one pushed deal and compares the whole tree, so a node put in the wrong
// place fails as surely as a wrong sum.
class Merging : public DealPane, public ::testing::WithParamInterface<MergeCase> { };

TEST_P(Merging, APushedDealJoinsItsGroupInPlace)
{
    const MergeCase& c = GetParam();
    Load(c.model, c.page);
    // Compared again after the merge. A reload could produce the same tree, so only an unchanged
    // count shows that the deal was merged into the rows already there.
    const int loads = pane_->QueryCount;
    auto item = c.push();
    EXPECT_TRUE(pane_->ApplyPushedDeal(*item));
    EXPECT_EQ(Tree(), c.tree);
    for (const auto& [field, text] : c.first)
        EXPECT_EQ(Cell(0, field), QString::fromUtf8(text)) << field;
    EXPECT_EQ(pane_->FRowsShown, int(c.page.size()) + 1);
    EXPECT_EQ(pane_->QueryCount, loads) << "no reload";
    // The same item again: its l_realdeal_serial_no is already among the rows, so the call returns
    // false and the count stays. This keeps a deal that is delivered twice from being summed
    // twice.
    EXPECT_FALSE(pane_->ApplyPushedDeal(*item)) << "a deal shown already is ignored";
    EXPECT_EQ(pane_->FRowsShown, int(c.page.size()) + 1);
}

using DealPtr = std::unique_ptr<orders::TDataPushItemRealDeal>;

// The newest deal leads at each level it touches, and its node moves no other out of order. Sums
// are extended, not averaged: 1000 + 1000 + 1300 = 3300 over 300 gives a price of 11, and the repo
// parent counts 30 units at 100 as 3000. The entrust amount grows only for an entrust not yet in
// the group: in the last case deal 50 shares entrust 9 with deal 3, so four deals of 100 give
// l_deal_amount 400 but l_entrust_amount 300.
INSTANTIATE_TEST_SUITE_P(
    Cases, Merging,
    ::testing::Values(
        MergeCase{"NewSecurityComesFirst",
                  2,
                  {{1, 7, 0, "600000SS", "1", 11, 100, 10, 100}},
                  [] { return Pushed(50, 9, "600028SS", "1", 11, 100, 6); },
                  {"600028@1", "600000@1"},
                  {{"vc_subscribe", "1"}, {"l_realdeal_serial_no", "50"}}},
        MergeCase{"IntoAParentFirstChild",
                  2,
                  {{1, 7, 0, "600000SS", "1", 11, 100, 10, 100}, {2, 8, 0, "600000SS", "1", 11, 100, 10, 100}},
                  [] { return Pushed(50, 9, "600000SS", "2", 11, 100, 13, 400); },
                  {"600000@1", "  50@2", "  1@2", "  2@2"},
                  {{"l_deal_amount", "300"},
                   {"en_deal_balance", "3300"},
                   {"en_deal_price", "11"},
                   {"l_entrust_amount", "600"},
                   {"c_entrust_direction", "-1"},
                   {"vc_subscribe", "1"}}},
        // The standing deal's entrust was counted at the load: its later fill adds nothing.
        MergeCase{"AStandingDealBecomesAParent",
                  1,
                  {{1, 9, 0, "600000SS", "1", 11, 100, 10, 1000}, {2, 8, 0, "600028SS", "1", 11, 100, 6, 100}},
                  [] { return Pushed(50, 9, "600000SS", "1", 11, 200, 13, 1000); },
                  {"9@1", "  50@2", "  1@2", "8@1"},
                  {{"l_entrust_amount", "1000"},
                   {"l_deal_amount", "300"},
                   {"en_deal_balance", "3600"},
                   {"l_realdeal_serial_no", "-1"},
                   {"l_entrust_serial_no", "9"},
                   {"b_insert", "1"}}},
        MergeCase{"ARepoParentByFaceValue",
                  2,
                  {{1, 7, 0, "204007SS", "5", 11, 10, 2.1, 10}, {2, 8, 0, "204007SS", "5", 11, 10, 2.2, 10}},
                  [] { return Pushed(50, 9, "204007SS", "5", 11, 10, 2.3, 10); },
                  {"204007@1", "  50@2", "  1@2", "  2@2"},
                  {{"en_deal_balance", "3000"}, {"l_deal_amount", "30"}}},
        MergeCase{"AOneFundGroupSplitsByFund",
                  5,
                  {{1, 7, 0, "600000SS", "1", 11, 100, 10, 100}, {2, 8, 0, "600000SS", "1", 11, 100, 10, 100}},
                  [] { return Pushed(50, 9, "600000SS", "1", 21, 100, 10); },
                  {"600000[买入]@1", "  2[恒远价值精选股票]@2", "  1[恒远稳健增长混合]@2", "    1@3", "    2@3"},
                  {{"l_fund_id", "-1"}, {"l_deal_amount", "300"}}},
        MergeCase{"IntoAnExistingFundParent",
                  5,
                  {{1, 7, 0, "600000SS", "1", 11, 100, 10, 100},
                   {2, 8, 0, "600000SS", "1", 11, 100, 10, 100},
                   {3, 9, 0, "600000SS", "1", 21, 100, 10, 100}},
                  [] { return Pushed(50, 10, "600000SS", "1", 12, 100, 10, 100); },
                  {"600000[买入]@1", "  1[恒远稳健增长混合]@2", "    50@3", "    1@3", "    2@3", "  2[恒远价值精选股票]@2"},
                  {{"l_deal_amount", "400"}, {"l_entrust_amount", "400"}}},
        MergeCase{"ANewFundJoinsAGroupOfSeveralFunds",
                  5,
                  {{1, 7, 0, "600000SS", "1", 11, 100, 10, 100}, {2, 8, 0, "600000SS", "1", 21, 100, 10, 100}},
                  [] { return Pushed(50, 9, "600000SS", "1", 31, 100, 10, 100); },
                  {"600000[买入]@1", "  3[恒远安心债券]@2", "  1[恒远稳健增长混合]@2", "  2[恒远价值精选股票]@2"},
                  {{"l_deal_amount", "300"}, {"l_fund_id", "-1"}}},
        MergeCase{"AOneDealFundBecomesAFundParent",
                  5,
                  {{1, 7, 0, "600000SS", "1", 11, 100, 10, 100},
                   {2, 8, 0, "600000SS", "1", 11, 100, 10, 100},
                   {3, 9, 0, "600000SS", "1", 21, 100, 10, 100}},
                  [] { return Pushed(50, 9, "600000SS", "1", 21, 100, 10, 100); },
                  {"600000[买入]@1", "  1[恒远稳健增长混合]@2", "    1@3", "    2@3", "  2[恒远价值精选股票]@2", "    50@3",
                   "    3@3"},
                  {{"l_deal_amount", "400"}, {"l_entrust_amount", "300"}}}),
    testing_support::ByName());

// Entrusts 12, 9 and 100 tell the two orders apart: descending as numbers they run 100, 12, 9,
// whereas descending as text they would run 9, 12, 100.
TEST_F(DealPane, NodesSortAsWholeNumbersInTheEntrustModel)
{
    Load(1, {{1, 12, 0, "600000SS", "1", 11, 100, 10, 100},
             {2, 9, 0, "600000SS", "1", 11, 100, 10, 100},
             {3, 100, 0, "600000SS", "1", 11, 100, 10, 100}});
    // Column 0 is the tree column, and true asks for descending order, as the expected captions
    // show.
    pane_->DBGridEh1->SetSortMarks({{0, true}});
    TDBTreeNode* root = pane_->kwtrqrybase->GetRootNode();
    // A copy of the child list, so sorting here leaves the tree's own nodes where they are.
    std::vector<TjwTreeNode*> nodes(root->Children().begin(), root->Children().end());
    std::stable_sort(nodes.begin(), nodes.end(), [&](TjwTreeNode* a, TjwTreeNode* b) {
        bool useDefault = true;
        int compare = 0;
        // The handler answers through its two references: useDefault turns false when it has
        // compared the nodes itself, and compare is negative when a belongs before b.
        pane_->kwtrqrybaseNodeSort(a, b, useDefault, compare);
        EXPECT_FALSE(useDefault);
        return compare < 0;
    });
    std::vector<QString> captions;
    for (TjwTreeNode* n : nodes)
        captions.push_back(n->Caption);
    EXPECT_EQ(captions, (std::vector<QString>{u"100"_qs, u"12"_qs, u"9"_qs}));
    bool useDefault = true;
    int compare = 0;
    // Only the model changes; the nodes stay those of the entrust page. useDefault, set to true
    // just before, must come back untouched.
    pane_->FModel = 2;
    pane_->kwtrqrybaseNodeSort(nodes[0], nodes[1], useDefault, compare);
    EXPECT_TRUE(useDefault) << "models 2 and 3 keep the tree's own sort";
}

// ---- conditions -----------------------------------------------------------------------------

TEST_F(DealPane, ConditionsNameTheOperatorTheFlagsThePageAndTheInstructions)
{
    std::unique_ptr<orders::TfrmMainRealDeal> free(orders::CreateRealDealPaneSingle(&host_, 2));
    std::unique_ptr<orders::TfrmMainRealDeal> instr(orders::CreateRealDealPaneSingle(&host_, 1));
    free->FPager->SetRecordCount(1000);
    // Page 3 of 200 rows a page: rownum<=600 is 3 * 200, and rn>=401 is 2 * 200 + 1. The record
    // count of 1000 is set first, so that a third page exists.
    free->FPager->Info().CurrentPage = 3;
    const QString flags = QStringLiteral("c_launch_flag in ('1','4')");
    EXPECT_EQ(free->PageCondition(), QStringLiteral("l_operator_no='2'") + kSep + flags + kSep +
                                         QStringLiteral("rownum<=600") + kSep + QStringLiteral("rn>=401") + kSep +
                                         QStringLiteral("ordList= order by rd.l_entrust_serial_no desc, "
                                                        "rd.l_realdeal_serial_no desc"));
    EXPECT_EQ(free->CountCondition(), QStringLiteral("l_operator_no='2'") + kSep + flags) << "kind 2 counts every deal";
    EXPECT_TRUE(instr->PageCondition().contains(kSep + QStringLiteral(" l_daily_instruction_no > 0 ") + kSep))
        << "model 4 pages only instructions";
    EXPECT_EQ(instr->CountCondition(), QStringLiteral("l_operator_no='2'") + kSep +
                                           QStringLiteral("c_launch_flag in ('H')") + kSep +
                                           QStringLiteral("l_daily_instruction_no > 0 "));
    // A launch flag must be a single character between commas. A quote, two characters in one
    // place or an open comma at the end must throw before any text is built, as the flags are set
    // between quotes in the condition.
    for (const char* bad : {"1') or ('1'='1", "12", "1,", ""}) {
        free->FLaunchFlags = QString::fromLatin1(bad);
        EXPECT_THROW(free->CountCondition(), KwError) << bad;
    }
    // A valid flag again. Without it the next throw could come from the flag list and would prove
    // nothing about the operator number.
    free->FLaunchFlags = QStringLiteral("1");
    testing_support::host::State().operatorNo = QStringLiteral("2 or 1=1");
    EXPECT_THROW(free->CountCondition(), KwError) << "the operator enters only as a number";
}

// ---- pushes and the throttle ----------------------------------------------------------------

// One pushed message of 1003 rows, as the back office packs it.
QByteArray DealMessage(const std::vector<pushes::TPUSH_REALDEAL>& rows)
{
    TBiz2Packer out;
    out.BeginPack();
    PackObjectRows(&out, std::span<const pushes::TPUSH_REALDEAL>(rows), 4);
    out.EndPack();
    // This constructor copies the bytes, so the result stays valid after the packer and its buffer
    // are gone.
    return QByteArray(out.GetBuffer(), out.GetLength());
}

// A row for the message path. The entrust number follows from the serial (11 gives 111), so each
// serial has an entrust of its own, and amounts and prices are alike throughout. Serials must
// differ within a test, since a deal already shown is ignored.
pushes::TPUSH_REALDEAL Row(int serial, const char* flag)
{
    pushes::TPUSH_REALDEAL r;
    r.l_realdeal_serial_no = serial;
    r.l_entrust_serial_no = 100 + serial;
    r.vc_inter_code = QStringLiteral("600000SS");
    r.c_entrust_direction = QStringLiteral("1");
    r.l_asset_id = 11;
    r.l_fund_id = 1;
    r.l_deal_amount = 100;
    r.en_deal_price = 7.85;
    r.l_entrust_amount = 100;
    r.c_launch_flag = QString::fromLatin1(flag);
    return r;
}

// Hands a packed message straight to the pane's push handler, without a subscription. The deals
// pass the unpacking, the flag check and the throttle. body is a named local so that its bytes
// last until the handler has returned.
void Receive(orders::TfrmMainRealDeal* pane, const std::vector<pushes::TPUSH_REALDEAL>& rows)
{
    const QByteArray body = DealMessage(rows);
    TBiz2Unpacker data;
    data.Open(body);
    pane->ReceiveDealPush(u"1003"_qs, u"l_operator_no=2"_qs, &data);
}

TEST_F(DealPane, FiveMessagesOfABurstApplyAtOnceTheRestWaitForTheTimer)
{
    Load(0, {{1, 7, 0, "600000SS", "1", 11, 100, 10, 100}});
    qint64 now = 1000000;
    // The pane reads its time from now, which moves only where the test moves it. The test never
    // runs the event loop, so the timer cannot fire by itself between two checks and slow machines
    // change nothing.
    pane_->Clock = [&now] { return now; };
    // The last push lies a minute back, so the first message opens a new burst.
    pane_->FLastPushTime = now - 60000;
    // Six messages 100 ms apart, serials 11 to 16. Five join the one loaded deal, making 6 rows,
    // and the sixth is queued and starts the timer.
    for (int i = 1; i <= 6; ++i) {
        Receive(pane_.get(), {Row(10 + i, "1")});
        now += 100;
    }
    EXPECT_EQ(pane_->FRowsShown, 6) << "the first five at once";
    EXPECT_EQ(pane_->QueuedDeals(), 1);
    EXPECT_TRUE(pane_->tmrSvrDataPsuh->isActive());
    EXPECT_EQ(pane_->tmrSvrDataPsuh->interval(), 1000);
    // One message of 60 deals inside the same burst. All of them queue behind the one waiting, 61
    // in total, and the throttle neither shortens its interval nor drops any.
    std::vector<pushes::TPUSH_REALDEAL> many;
    for (int i = 0; i < 60; ++i)
        many.push_back(Row(100 + i, "1"));
    Receive(pane_.get(), many);
    EXPECT_EQ(pane_->QueuedDeals(), 61);
    EXPECT_EQ(pane_->tmrSvrDataPsuh->interval(), 1000) << "a tick a second, however many wait";
    // Calls the timer's handler directly in place of a tick. The whole queue goes in at once, 6 +
    // 61 = 67, and with nothing left the timer stops.
    pane_->tmrSvrDataPsuhTimer();
    EXPECT_EQ(pane_->QueuedDeals(), 0) << "a tick applies what waits";
    EXPECT_EQ(pane_->FRowsShown, 67);
    // The pager's count ("67 (笔)" or "67/total (笔)") follows the batch.
    const auto shownCount = [&] {
        // Cuts at the first blank, then at the first slash, so both forms of the label yield the
        // bare number of shown deals.
        return pane_->txtPagerInfo->text().section(QLatin1Char(' '), 0, 0).section(QLatin1Char('/'), 0, 0);
    };
    EXPECT_EQ(shownCount(), u"67"_qs);
    EXPECT_FALSE(pane_->tmrSvrDataPsuh->isActive());
    // After a pause of more than 3 s the next message applies at once again.
    now += 5000;
    Receive(pane_.get(), {Row(500, "1")});
    EXPECT_EQ(pane_->FRowsShown, 68);
    EXPECT_EQ(shownCount(), u"68"_qs);
    EXPECT_EQ(pane_->QueuedDeals(), 0);
}

TEST_F(DealPane, OnlyTheHostsLaunchFlagsPass)
{
    Load(0, {{1, 7, 0, "600000SS", "1", 11, 100, 10, 100}});
    // The filter must compare whole flags with the entries of the list. A plain search for the
    // text would find "," and "1,4" inside "1,4" and let those rows in.
    pane_->FLaunchFlags = QStringLiteral("1,4");
    for (const char* flag : {"6", "", ",", "1,4"})
        Receive(pane_.get(), {Row(20, flag)});
    EXPECT_EQ(pane_->FRowsShown, 1) << "neither another flag, nor an empty one, nor the list itself";
    // A flag from the list does pass, which shows that the earlier rows were held back by their
    // flags and not by something else. In model 0 the new deal becomes row 0.
    Receive(pane_.get(), {Row(21, "4")});
    EXPECT_EQ(pane_->FRowsShown, 2);
    EXPECT_EQ(Cell(0, "vc_subscribe"), QStringLiteral("1"));
}

TEST_F(DealPane, ADealBeforeTheFirstLoadWaitsAndIsNotLost)
{
    // Made by the factory alone, without Load, so no page was ever loaded.
    pane_.reset(orders::CreateRealDealPaneSingle(&host_, 2));
    Receive(pane_.get(), {Row(30, "1")});
    EXPECT_EQ(pane_->QueuedDeals(), 1);
    EXPECT_TRUE(pane_->tmrSvrDataPsuh->isActive());
    // A tick before the first load must leave the deal queued. Clearing the queue here would lose
    // it, as nothing would merge it later.
    pane_->tmrSvrDataPsuhTimer();
    EXPECT_EQ(pane_->QueuedDeals(), 1) << "still no page to merge into";
}

// ---- factories and the grid -----------------------------------------------------------------

struct FactoryCase {
    const char* name;
    std::function<orders::TfrmMainRealDeal*(QWidget*)> make;
    const char* flags;
    int model;
    const char* layout;
    // What FPaneKind must hold. The single and fund factories pass on the number they are given;
    // for the others it is 0, even though Combi and Multi also take a number, which sets their
    // model.
    int kind;
    const char* treeCaption;
    const char* hidden;  // panels hidden, comma list
};

class DealFactories : public DealPane, public ::testing::WithParamInterface<FactoryCase> { };

TEST_P(DealFactories, SetTheKindOfThePane)
{
    const FactoryCase& c = GetParam();
    // Named before the pane is made, because the pane builds FLockKey from its host's name while
    // it is created: "MutexFmrdOper" followed by "host".
    host_.setObjectName(QStringLiteral("host"));
    std::unique_ptr<orders::TfrmMainRealDeal> pane(c.make(&host_));
    EXPECT_EQ(pane->parent(), &host_);
    EXPECT_EQ(pane->FLaunchFlags, QString::fromLatin1(c.flags));
    EXPECT_EQ(pane->FModel, c.model);
    EXPECT_EQ(pane->FLayoutName, QString::fromLatin1(c.layout));
    EXPECT_EQ(pane->FPaneKind, c.kind);
    EXPECT_EQ(pane->ModelCaption(), QString::fromUtf8(c.treeCaption));
    EXPECT_TRUE(pane->FLockKey.startsWith(QStringLiteral("MutexFmrdOperhost")));
    EXPECT_FALSE(pane->LogEnabled);
    for (const char* name : {"pnl1", "btnShowLog", "btnTest"})
        EXPECT_TRUE(pane->findChild<QWidget*>(QString::fromLatin1(name))->isHidden()) << name;
    // Panels are looked up by object name, so renaming one in the pane means changing the lists of
    // the cases too.
    for (const QString& name : QString::fromLatin1(c.hidden).split(QLatin1Char(','), Qt::SkipEmptyParts))
        EXPECT_TRUE(pane->findChild<QWidget*>(name)->isHidden()) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DealFactories,
    ::testing::Values(FactoryCase{"SingleInstr", [](QWidget* h) { return orders::CreateRealDealPaneSingle(h, 1); }, "H", 4,
                                  "TfrmMainRealDeal_SingEnt_Instr", 1, "指令序号/成交序号", "ToolBar1,pnltop"},
                      FactoryCase{"SingleFree", [](QWidget* h) { return orders::CreateRealDealPaneSingle(h, 2); }, "1,4", 1,
                                  "TfrmMainRealDeal_SingEnt_Free", 2, "委托序号/成交序号", "ToolBar1,pnltop"},
                      FactoryCase{"SingleOther", [](QWidget* h) { return orders::CreateRealDealPaneSingle(h, 3); }, "1", 2,
                                  "", 3, "证券代码/序号", "ToolBar1,pnltop"},
                      FactoryCase{"Fund", [](QWidget* h) { return orders::CreateRealDealPaneSingleFund(h, 2); }, "I", 1,
                                  "TfrmMainRealDeal_SingEnt_Fund", 2, "委托序号/成交序号", "ToolBar1,pnltop"},
                      FactoryCase{"Combi", [](QWidget* h) { return orders::CreateRealDealPaneCombi(h, 5); }, "A", 5,
                                  "TfrmMainRealDeal_Combi", 0, "证券代码/序号", ""},
                      FactoryCase{"Multi", [](QWidget* h) { return orders::CreateRealDealPaneMulti(h, 3); }, "3", 3,
                                  "TfrmMainRealDeal_Multi", 0, "证券代码/委托方向", "pnltop"},
                      FactoryCase{"Rapid", [](QWidget* h) { return orders::CreateRealDealPaneRapid(h); }, "6", 3,
                                  "TfrmMainRealDeal_Rapid", 0, "证券代码/委托方向", "pnltop"},
                      FactoryCase{"Spread", [](QWidget* h) { return orders::CreateRealDealPaneSpreadTrade(h); }, "D", 3,
                                  "TfrmMainRealDeal_SpreadTrade", 0, "证券代码/委托方向", "ToolBar1,pnltop"}),
    testing_support::ByName());

// The column rules at show: the service fee type, the spread desk's flags, the account mode.
struct ColumnCase {
    const char* name;
    const char* feeType;
    int accountMode;
    bool spread;
    // Shown means visible in the grid; offered means that the grid's column selection lists it.
    // They are checked separately because a hidden column could otherwise still be switched on by
    // the user.
    bool feeShown, feeOffered, assetOffered;
};

// Unlike the grouping tests these panes run their real load in a shown host, because the column
// rules take effect only when the pane is shown.
class ColumnRules : public DealPane, public ::testing::WithParamInterface<ColumnCase> { };

TEST_P(ColumnRules, FollowTheCompanyAndTheHost)
{
    const ColumnCase& c = GetParam();
    Exec(QStringLiteral("update tsvrtechfeetype set c_serfee_type = '%1'").arg(QString::fromLatin1(c.feeType)),
         QStringLiteral("tsvrtechfeetype"));
    // Set before the pane is created: FAccountMode is compared right after construction, ahead of
    // any show or load.
    SetAccountMode(c.accountMode);
    QWidget host;
    host.resize(900, 300);
    // A plain pointer, since the host is the pane's parent and deletes it at the end of the test.
    // Wrapping it in a unique_ptr as well would delete it twice.
    orders::TfrmMainRealDeal* pane = c.spread ? orders::CreateRealDealPaneSpreadTrade(&host)
                                              : orders::CreateRealDealPaneSingle(&host, 2);
    EXPECT_EQ(pane->FAccountMode, c.accountMode);
    EmbedFormInTab(pane, &host);
    host.show();
    // Showing starts the load. QueryCount alone is not enough; Loading must be false too before
    // the columns are read.
    ASSERT_TRUE(WaitFor([&] { return pane->QueryCount >= 1 && !pane->Loading; }));
    const auto column = [&](const char* name) { return pane->kwtrqrybase->FieldByName(QString::fromLatin1(name)).Index; };
    TDBGridEhFeatures* features = TDBGridEhFeatures::Of(pane->DBGridEh1);
    EXPECT_EQ(!pane->DBGridEh1->header()->isSectionHidden(column("en_fee_qt")), c.feeShown);
    EXPECT_EQ(features->SelectVisible(u"en_fee_qt"_qs), c.feeOffered);
    EXPECT_EQ(features->SelectVisible(u"vc_asset_name"_qs), c.assetOffered);
    // A column that is not offered must not be visible either, or the user would see it without a
    // way to remove it. Where it is offered, its visibility is left open.
    if (!c.assetOffered) {
        EXPECT_TRUE(pane->DBGridEh1->header()->isSectionHidden(column("vc_asset_name")));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ColumnRules,
                         ::testing::Values(ColumnCase{"FeeType2", "2", 2, false, true, true, true},
                                           ColumnCase{"FeeType0", "0", 2, false, false, false, true},
                                           ColumnCase{"SpreadHidesTheFee", "2", 2, true, false, false, true},
                                           ColumnCase{"AccountMode1", "2", 1, false, true, true, false}),
                         testing_support::ByName());

TEST_F(DealPane, ModelButtonsAndDoubleClicks)
{
    Load(2, {{1, 7, 0, "600000SS", "1", 11, 100, 10, 100}, {2, 8, 0, "600028SS", "1", 11, 100, 6, 100}});
    // A real click checks the button before the handler runs, so each step first sets the check
    // and then calls rbModelClick.
    pane_->rbModelInstrSer->setChecked(true);
    pane_->rbModelClick(pane_->rbModelInstrSer);
    EXPECT_EQ(pane_->FModel, 2) << "指令序号 sets no model";
    // During a load the handler must put the check back. It returns to the button checked before,
    // rbModelInstrSer, although the model in force is still 2: the last accepted click counts, not
    // the model.
    pane_->Loading = true;
    pane_->rbModelStockDir->setChecked(true);
    pane_->rbModelClick(pane_->rbModelStockDir);
    EXPECT_TRUE(pane_->rbModelInstrSer->isChecked()) << "a click during a load is undone";
    EXPECT_EQ(pane_->FModel, 2);
    pane_->Loading = false;

    QStringList codes;
    // A parent of two securities passes "-1".
    Load(4, {{1, 7, 900, "600000SS", "1", 11, 100, 10, 100}, {2, 8, 900, "600028SS", "1", 11, 100, 6, 100}});
    // Attached after Load, which has just replaced the pane. The handler gets the vc_inter_code of
    // the current row; the parent covers two securities, so the code is "-1" and not that of
    // either child.
    pane_->OnDealDblClick = [&codes](QObject*, const QString& code) { codes << code; };
    pane_->kwtrqrybase->First();
    pane_->DBGridEh1DblClick();
    EXPECT_EQ(codes, QStringList{u"-1"_qs});
    pane_->kwqrybase->EmptyDataSet();
    pane_->DBGridEh1DblClick();
    EXPECT_EQ(codes.size(), 1) << "an empty page calls nothing";
}

// ---- the trade window over the demo desk ----------------------------------------------------

class DeskDealPane : public DealPane {
protected:
    orders::TfrmMainRealDeal* OpenDesk(int mode)
    {
        desk_ = std::make_unique<orders::TfrmTradeMain>();
        // Mode and menu number are set before BuildPanes. Mode 2 yields the pane of flags "1,4"
        // grouped by entrust, mode 1 the pane of flag "H" grouped by instruction.
        desk_->Mode = mode;
        desk_->MenuNo = mode == 1 ? 1802 : 1801;
        desk_->BuildPanes();
        desk_->resize(1200, 800);
        desk_->show();
        desk_->pgMain->SetActivePage(desk_->tsRealDeal);
        auto* pane = dynamic_cast<orders::TfrmMainRealDeal*>(desk_->DealPane());
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns a pointer. Callers therefore assert the pointer themselves before
        // using it.
        EXPECT_TRUE(pane);
        return pane;
    }
    // True once at least count loads were made and none is running. Passing a higher count waits
    // for a later reload.
    static bool Loaded(orders::TfrmMainRealDeal* pane, int count) { return pane->QueryCount >= count && !pane->Loading; }
};

TEST_F(DeskDealPane, ZhangweisDealsByEntrustAndAFillPushedIn)
{
    orders::TfrmMainRealDeal* pane = OpenDesk(2);
    ASSERT_TRUE(pane);
    ASSERT_TRUE(WaitFor([&] { return Loaded(pane, 1); }));
    EXPECT_EQ(pane->kwqrybase->QueryName(), QStringLiteral("QryRealDeal_GetDataByPage"));
    EXPECT_EQ(pane->FPager->GetRecordCount(), 27) << "the trade window's deals (flags 1 and 4), not the instructions'";
    EXPECT_EQ(pane->FRowsShown, 27);
    EXPECT_EQ(pane->txtPagerInfo->text(), QStringLiteral("27 (笔)"));
    EXPECT_EQ(pane->DBGridEh1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("委托序号/成交序号"));
    // The subscription must stand before anything is published. A deal pushed earlier would not
    // reach the pane, and the wait for row 28 would time out.
    ASSERT_TRUE(WaitFor([&] { return !pane->sbscrbRealDeal->Subscriptions().empty(); }));
    pane->kwtrqrybase->FullExpand(true);
    EXPECT_EQ(pane->kwtrqrybase->TextAt(0, 0), QStringLiteral("5030")) << "the newest entrust first: the repo";
    EXPECT_EQ(pane->kwtrqrybase->FieldByName(u"en_deal_balance"_qs).AsString(), QStringLiteral("100000"));

    // A buy sent from the desk and filled by the simulated market: pushed in, no reload.
    const int loads = pane->QueryCount;
    // Ours is the only open entrust the market fills.
    bo_.office().database().exec(QStringLiteral("update tentrusts set c_entrust_status = '9'"));
    // With this mode the simulated market fills the entrust without a further step from the test.
    // It is put back to "never" at the end, so later orders stay open.
    orderbook::SetMatchMode(bo_.office(), QStringLiteral("immediate"));
    auto e = std::make_unique<orders::TIN_SINGLE_ENTRUST>();
    e->l_operator_no = 2;
    e->l_basecombi_id = 111;
    e->l_fund_id = 1;
    e->l_asset_id = 11;
    e->c_market_no = QStringLiteral("1");
    e->vc_report_code = QStringLiteral("600000");
    e->c_entrust_direction = QStringLiteral("1");
    e->c_price_type = QStringLiteral("0");
    e->c_launch_flag = QStringLiteral("1");
    e->l_entrust_amount = 100;
    e->en_entrust_price = 7.85;
    e->en_balance = 785;
    // A deal of the quick desk (flag "6") goes to the same operator first: it stays out.
    pushes::TPUSH_REALDEAL quick = Row(4999, "6");
    // Published ahead of the order, so it has had its turn by the time the fill shows up. Only
    // then does its absence from the query mean that it was rejected and not merely late.
    bo_.office().publish(QString(pushes::kRealDeal), pushes::OperatorFilter(2), DealMessage({quick}));
    ASSERT_EQ(orders::SendEntrusts({e.get()}, false, false, {}, {}, false, false, false), 0);
    // SendEntrusts writes the assigned number back into the entrust it was given; the tree's first
    // node is compared with it below.
    const int entrust = e->l_entrust_serial_no;
    ASSERT_GT(entrust, 0);
    ASSERT_TRUE(WaitFor([&] { return pane->FRowsShown == 28; })) << "the fill arrives by push";
    EXPECT_EQ(pane->QueryCount, loads);
    EXPECT_EQ(pane->kwtrqrybase->TextAt(0, 0), QString::number(entrust)) << "a new entrust is the first node";
    EXPECT_EQ(pane->kwtrqrybase->TextAt(0, pane->kwtrqrybase->FieldByName(u"vc_subscribe"_qs).Index), QStringLiteral("1"));
    EXPECT_FALSE(pane->kwqrybase->Locate(u"l_realdeal_serial_no"_qs, 4999)) << "flag 6 is not this pane's";
    // The pushed deal is expected as the last record of the page query, although the tree shows
    // its node first. Record order and display order are separate things here.
    pane->kwqrybase->Last();
    EXPECT_EQ(pane->kwqrybase->FieldByName(u"en_fee_yj"_qs).AsFloat(), 5) << "the schedule's commission";
    orderbook::SetMatchMode(bo_.office(), QStringLiteral("never"));
}

TEST_F(DeskDealPane, InstructionDealsByInstruction)
{
    orders::TfrmMainRealDeal* pane = OpenDesk(1);
    ASSERT_TRUE(pane);
    ASSERT_TRUE(WaitFor([&] { return Loaded(pane, 1); }));
    EXPECT_EQ(pane->FLaunchFlags, QStringLiteral("H"));
    EXPECT_EQ(pane->FPager->GetRecordCount(), 6);
    pane->kwtrqrybase->FullExpand(true);
    // The bulk-trade instruction 930003's three deals, 900002's one, 900001's two.
    ASSERT_EQ(pane->kwtrqrybase->RecordCount(), 8) << "instruction 930003 over three deals, 900002 one, 900001 two";
    EXPECT_EQ(pane->kwtrqrybase->TextAt(0, 0), QStringLiteral("930003"));
    EXPECT_EQ(pane->kwtrqrybase->TextAt(4, 0), QStringLiteral("900002"));
    EXPECT_EQ(pane->kwtrqrybase->TextAt(5, 0), QStringLiteral("900001"));
    EXPECT_EQ(pane->kwtrqrybase->TextAt(4, pane->kwtrqrybase->FieldByName(u"l_deal_amount"_qs).Index),
              QStringLiteral("300"));
}

// The pane by entrust and by instruction over the demo desk, for review.
class ScreensDealPane : public DeskDealPane { };

TEST_F(ScreensDealPane, ByEntrustAndByInstruction)
{
    TARN_SCREENS_ONLY();
    for (const int mode : {2, 1}) {
        orders::TfrmMainRealDeal* pane = OpenDesk(mode);
        ASSERT_TRUE(WaitFor([&] { return Loaded(pane, 1); }));
        pane->kwtrqrybase->FullExpand(true);
        EXPECT_TRUE(testing_support::SaveScreen(desk_.get(), mode == 2 ? QStringLiteral("dealpane.png")
                                                                       : QStringLiteral("dealpane-instr.png")));
        // Closes this window before the next round. OpenDesk builds the new one before it lets go
        // of the old, so without this both would exist for a time. The pane belongs to the window
        // and must not be used from here on.
        desk_.reset();
    }
}

}  // namespace
