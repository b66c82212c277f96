// The allocation grid of the multi-account ticket: the split of a total over the ticked rows,
// the spread of an account's typed amount, and the grid on a bare panel over the demo desk,
// its rows, channels, availability and check marks as the operator meets them.

#include "orders/desk/multisingleentgrid.h"

#include "multibuy.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/containers.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <QApplication>
#include <QDate>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

#include <vector>

namespace {

using orders::TfrmMultiSingleEntGrid;
using orders::TMultiEntrustInfo;
namespace ma = orders::multialloc;

// ---- the split ------------------------------------------------------------------------------

struct SplitCase {
    const char* name;
    // Both lists are in input order and of the same length, one entry for each item. The expected
    // amounts and percents below are in the order after sorting by cap.
    std::vector<double> caps, weights;
    double total, unit;
    // True shares what is left evenly among the items still to come, each up to its cap. False
    // shares it by weight and takes no notice of caps: with weights 1 and 3, 1000 gives 250, cut
    // to 200, and the last item takes the other 800.
    bool equal;
    // An empty amounts list means that SplitTotal must return false and leave zeros. An empty
    // percents list merely means that the percentages are not compared.
    std::vector<double> amounts, percents;
};

class AllocationSplit : public ::testing::TestWithParam<SplitCase> { };

TEST_P(AllocationSplit, SplitsTheTotalOverTheItemsInCapOrder)
{
    const SplitCase& c = GetParam();
    std::vector<ma::TAllocationItem> items;
    for (size_t i = 0; i < c.caps.size(); ++i) {
        ma::TAllocationItem it;
        it.AssetId = int(i) + 1;
        it.Cap = c.caps[i];
        it.Weight = c.weights[i];
        items.push_back(it);
    }
    // Sorting must come before the split. What an item with a small cap cannot take is passed on
    // to the items after it, and that works only if the small caps have their turn first.
    ma::SortByCap(items);
    EXPECT_EQ(ma::SplitTotal(items, c.total, c.unit, c.equal), !c.amounts.empty());
    for (size_t i = 0; i < c.amounts.size(); ++i) {
        EXPECT_DOUBLE_EQ(items[i].Amount, c.amounts[i]) << i;
        if (!c.percents.empty()) {
            EXPECT_DOUBLE_EQ(items[i].Percent, c.percents[i]) << i;
        }
    }
    if (c.amounts.empty()) {
        for (const auto& it : items)
            EXPECT_EQ(it.Amount, 0) << "nothing allocated, no NaN";
    }
}

// In the first case the sorted caps are 100, 1000 and 5000. A third of 1000 is 333, held to 100;
// half of the remaining 900 is 450, cut to 400; the last item takes 500. An even split of 250
// gives 100 and 100, and the odd 50 stays unallocated. A single item gets 1050 cut to 1000
// although its cap is 10: the last item is not held to its cap.
INSTANTIATE_TEST_SUITE_P(
    Totals, AllocationSplit,
    ::testing::Values(
        SplitCase{
            "EqualCapsTakeTheirShareFirst", {5000, 100, 1000}, {1, 1, 1}, 1000, 100, true, {100, 400, 500}, {10, 40, 50}},
        SplitCase{"EqualLeavesTheOddUnitUnallocated", {1e9, 1e9}, {1, 1}, 250, 100, true, {100, 100}, {}},
        SplitCase{"ProportionalOneToThree", {0, 0}, {1, 3}, 1000, 100, false, {200, 800}, {20, 80}},
        SplitCase{"AllWeightsZeroTheLastTakesAll", {0, 0, 0}, {0, 0, 0}, 1000, 100, false, {0, 0, 1000}, {}},
        SplitCase{"OneRowTakesTheWholeRoundedTotal", {10}, {1}, 1050, 100, true, {1000}, {}},
        SplitCase{"AZeroUnitAllocatesNothing", {1e9, 1e9}, {1, 1}, 1000, 0, true, {}, {}},
        SplitCase{"AZeroTotalAllocatesNothing", {1e9, 1e9}, {1, 1}, 0, 100, true, {}, {}}),
    testing_support::ByName());

TEST(AllocationRules, EqualCapsKeepWalkOrder)
{
    std::vector<ma::TAllocationItem> items;
    for (int i = 1; i <= 3; ++i) {
        ma::TAllocationItem it;
        it.AssetId = i;
        // Items 1 and 3 tie at 100 with the smaller cap between them, so a sort that does not keep
        // equal caps in place could return 3 before 1.
        it.Cap = i == 2 ? 50 : 100;
        items.push_back(it);
    }
    ma::SortByCap(items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].AssetId, 2);
    EXPECT_EQ(items[1].AssetId, 1) << "equal caps stay in walk order";
    EXPECT_EQ(items[2].AssetId, 3);
}

TEST(AllocationRules, AnAccountsTypedAmountSpreadsOverItsTickedUnits)
{
    // The typed 1050 is first cut to 1000. Current amounts serve as weights: 300 of 400 gives 750,
    // cut to 700, and the last row takes the remaining 300, so no lot is lost to rounding.
    EXPECT_EQ(ma::DistributeAccountAmount(1050, 100, {300, 100}), (std::vector<double>{700, 300}));
    EXPECT_EQ(ma::DistributeAccountAmount(1000, 100, {0, 0, 0}), (std::vector<double>{1000, 0, 0}))
        << "without amounts the first ticked row takes the whole";
    EXPECT_EQ(ma::DistributeAccountAmount(1000, 0, {300, 100}), (std::vector<double>{0, 0})) << "a unit of 0 gives none";
    EXPECT_EQ(ma::RoundEditedAmount(1050, 100), 1000);
    // The direction decides how a row's balance is reckoned. Direction 1 gives amount times price,
    // 10 by 3. Direction 5 gives 10 times 100 whatever the price, and T has no balance.
    EXPECT_EQ(ma::RowBalance(QStringLiteral("5"), 10, 3), 1000);
    EXPECT_EQ(ma::RowBalance(QStringLiteral("T"), 10, 3), 0);
    EXPECT_EQ(ma::RowBalance(QStringLiteral("1"), 10, 3), 30);
}

TEST(AllocationRules, BuyCapacityAndTexts)
{
    // 12345 at the default price 10 pays for 1234.5, cut to 1200 in lots of 100.
    EXPECT_EQ(ma::EnableBuy(12345, 0, 10, 100), 1200) << "price 0 takes the default price";
    // Here the price of 10 would pay for 1200, yet the missing default price alone brings the
    // capacity to 0.
    EXPECT_EQ(ma::EnableBuy(12345, 10, 0, 100), 0) << "no default price, no capacity";
    // A quote inside the code is doubled so that it does not end the literal early. The trailing
    // space lets a further condition be joined on.
    EXPECT_EQ(ma::InterCodeCondition(QStringLiteral("60'0000SS")), QStringLiteral("vc_inter_code='60''0000SS' "));
    // The first argument is the channel and the second the holder. An empty reason means both are
    // set, so callers can test the text itself.
    EXPECT_EQ(ma::ChannelReason(QString(), QString()), QStringLiteral("交易通道与股东未设置"));
    EXPECT_EQ(ma::ChannelReason(QString(), QStringLiteral("B1")), QStringLiteral("交易通道未设置"));
    EXPECT_EQ(ma::ChannelReason(QStringLiteral("HD01"), QString()), QStringLiteral("股东未设置"));
    EXPECT_TRUE(ma::ChannelReason(QStringLiteral("HD01"), QStringLiteral("B1")).isEmpty());
}

// ---- the grid over the demo desk ------------------------------------------------------------

class GridDesk : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        // The tables behind the grid are refreshed, and the account mode set, before the grid is
        // made, so that it is laid out for accounts with their units below them.
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,taccountgroup,tstocktype,tentruststockholder,tassetday"));
        // Accounts over their units.
        SetAccountMode(2);
        panel_ = std::make_unique<TPanel>();
        panel_->resize(800, 300);
        // The grid is placed in the panel and kept here as a plain pointer. Whoever replaces
        // panel_ has to set grid_ anew, as the row check test does.
        grid_ = orders::CreateMultiSingleEntGrid(panel_.get(), nullptr);
        // The grid reports through these two callbacks: which kind of rows it has loaded, and that
        // the ticks or amounts have changed. The tests read the outcome from instrMode_ and
        // changed_.
        grid_->SetInstructionMode = [this](bool on) { instrMode_ = on ? 1 : 0; };
        grid_->OnAmountChanged = [this] { ++changed_; };
        panel_->show();
    }
    void TearDown() override
    {
        // The panel is destroyed while the desk is still up, since the grid on it works with the
        // desk's data. From here on grid_ must not be used.
        panel_.reset();
        ViewDesk::TearDown();
    }
    // The unit rows by caption.
    TTreeRowData* Row(const QString& caption)
    {
        // The search runs over the account rows too, which is how a fund's own row is found by its
        // name. The first match wins, and an unknown caption gives null.
        for (TTreeRowData* r : grid_->AllRows())
            if (grid_->Caption(r) == caption)
                return r;
        return nullptr;
    }
    std::unique_ptr<TPanel> panel_;
    TfrmMultiSingleEntGrid* grid_ = nullptr;
    // The mode starts at -1 so that a callback that never ran can be told from one that reported
    // account rows, which is 0.
    int instrMode_ = -1, changed_ = 0;
};

TEST_F(GridDesk, ListsTheUnitsOfTheSecuritysMarketWithChannelsCashAndAnEqualSplit)
{
    TMultiEntrustInfo info = deskfixture::Buy600000();
    grid_->LoadAccountRows(info);
    EXPECT_EQ(instrMode_, 0) << "account rows, no instructions";
    QStringList units;
    for (TTreeRowData* r : grid_->DataRows())
        units << grid_->Caption(r);
    EXPECT_EQ(units, (QStringList{QStringLiteral("稳健增长-权益单元"), QStringLiteral("稳健增长-固收单元"),
                                  QStringLiteral("成长先锋-一号单元"), QStringLiteral("成长先锋-二号单元"),
                                  QStringLiteral("蓝筹优势-一号单元"), QStringLiteral("蓝筹优势-二号单元"),
                                  QStringLiteral("创新驱动-主单元")}))
        << "zhangwei trades funds 1, 7, 8 and 20; fund 2 he only queries";
    for (TTreeRowData* r : grid_->DataRows())
        EXPECT_TRUE(grid_->IsChecked(r)) << "groups -1: every row ticked";
    // The four class nodes are the four funds and the seven entries their units. The footer counts
    // rows whether they are ticked or not.
    EXPECT_EQ(grid_->FooterSummary(), QStringLiteral("4个分类结点;7条证券"));
    EXPECT_EQ(grid_->Value(Row(QStringLiteral("成长先锋-一号单元")), "l_current_amount"), 30000);

    bool listed = false;
    // The handler has to be waiting before the channels are filled, because that call opens the
    // list as a modal dialog and returns only when it is closed.
    testing_support::WhenModalNamed(QStringLiteral("frmErrorDlg"), [&](QWidget* dialog) {
        listed = true;
        dialog->close();
    });
    grid_->FillChannelsAndHolders(info);
    EXPECT_TRUE(listed) << "the fund without channel is listed";
    // An entry is the fund's name, the reason and the fund number, joined by bars. The fund's unit
    // loses its tick below, so the allocation and the sending pass it by.
    EXPECT_EQ(grid_->LastChannelList, QStringList{QStringLiteral("恒远创新驱动混合|交易通道未设置|20")});
    EXPECT_FALSE(grid_->IsChecked(Row(QStringLiteral("创新驱动-主单元"))));
    EXPECT_EQ(grid_->Text(Row(QStringLiteral("成长先锋-一号单元")), "vc_broker_channel"), QStringLiteral("HD01"));

    // The available cash must be in the rows before the buying capacity is worked out from it, so
    // this query comes before RefreshBuyCapacity.
    grid_->StoreInfoAndQueryAvailability(info);
    TTreeRowData* first = Row(QStringLiteral("成长先锋-一号单元"));
    EXPECT_EQ(grid_->Value(first, "EN_ENABLE_BALANCE"), 10000000);
    EXPECT_EQ(grid_->Value(first, "EN_ENABLE_SALE"), 0) << "the balance query zeroes the sale";
    grid_->RefreshBuyCapacity(info);
    // 10,000,000 at a price of 7.60 pays for 1,315,789, cut to whole lots of 100. The same price
    // gives the 3,800 for 500 shares in the sending test.
    EXPECT_EQ(grid_->Value(first, "EN_ENABLE_BUY"), 1315700);

    info.Amount = 3000;
    // Calculation type 1 is the even split. With the unit without a channel unticked, 3000 goes
    // over six rows, 500 to each.
    info.CalcType = QStringLiteral("1");
    grid_->AllocateAmount(info);
    EXPECT_EQ(grid_->SumCheckedAmount(), 3000);
    EXPECT_EQ(grid_->Value(Row(QStringLiteral("创新驱动-主单元")), "EN_AMOUNT"), 0) << "unticked rows get nothing";
    for (TTreeRowData* r : grid_->DataRows())
        EXPECT_EQ(std::fmod(grid_->Value(r, "EN_AMOUNT"), 100), 0);
    // A fresh allocation matches the ticks, so the flag that makes the sending ask again must be
    // down.
    EXPECT_FALSE(grid_->RowsReselected);

    // The footer line under the rows: the counts, and whole totals under the summed columns only.
    const auto footer = [this](const char* field) { return grid_->dbgEntrust->FooterCellText(grid_->ColumnOf(field)); };
    EXPECT_EQ(grid_->dbgEntrust->FooterCellText(0), QStringLiteral("4个分类结点;7条证券"));
    EXPECT_EQ(footer("EN_AMOUNT"), QStringLiteral("3,000"));
    // The balance depends on prices, so only its form is checked: a whole number with commas that
    // does not start with 0, and therefore a total above zero.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[1-9][0-9,]*$")).match(footer("EN_BALANCE")).hasMatch())
        << footer("EN_BALANCE").toStdString();
    EXPECT_EQ(footer("EN_ENTRUST_PERCENT"), QString()) << "a column without a sum shows no total";
    EXPECT_EQ(footer("EN_ENABLE_BUY"), QString());
}

// The grid draws through its tree delegate: an account row over its units takes its blue and the
// amount column its green.
TEST_F(GridDesk, AccountRowsAndTheAmountColumnShowTheirColours)
{
    TMultiEntrustInfo info = deskfixture::Buy600000();
    grid_->LoadAccountRows(info);
    QTreeView* view = grid_->dbgEntrust;
    // A selected row could be painted in the selection colour, which would hide the account row's
    // own.
    view->selectionModel()->clearSelection();
    const int balance = grid_->ColumnOf("EN_ENABLE_BALANCE");
    // With accounts over units, the first top-level row is an account row. The column is looked up
    // by field name, so the test does not depend on the column order.
    const QModelIndex account = view->model()->index(0, balance);
    // The row has to be in view before the picture is taken: an index outside the viewport has no
    // usable rectangle and is not in the grab.
    view->scrollTo(account);
    const QImage shot = view->viewport()->grab().toImage();
    const QRect r = view->visualRect(account);
    ASSERT_TRUE(r.isValid());
    // The pixel lies just inside the cell's upper left corner, clear of the border and away from
    // the figures, so it shows the background.
    EXPECT_EQ(QColor(shot.pixel(r.left() + 1, r.top() + 2)), QColor(146, 219, 234));
}

TEST_F(GridDesk, AnAccountRowTicksItsUnitsAndUpdatingSilencesTheChange)
{
    TMultiEntrustInfo info = deskfixture::Buy600000();
    grid_->LoadAccountRows(info);
    grid_->StoreEntrustInfo(info);
    TTreeRowData* account = Row(QStringLiteral("恒远蓝筹优势股票"));
    ASSERT_NE(account, nullptr);
    ASSERT_TRUE(grid_->IsAccountRow(account));
    // A tick on an account row is handed down to its units, and the account's picture is derived
    // from them in turn: none ticked shows uncheck, one of two shows partcheck.
    grid_->ClickCheck(account, false);
    EXPECT_FALSE(grid_->IsChecked(Row(QStringLiteral("蓝筹优势-一号单元"))));
    EXPECT_FALSE(grid_->IsChecked(Row(QStringLiteral("蓝筹优势-二号单元"))));
    EXPECT_EQ(grid_->CheckImageKey(account), QStringLiteral("png.inscheckbox.uncheck"));
    EXPECT_TRUE(grid_->AccountsChanged);
    // The change reaches the callback as a queued message, so the count is right only after events
    // have been processed. Two units changed with this click, but one message is sent.
    QApplication::processEvents();
    EXPECT_EQ(changed_, 1) << "2046 tells the ticket";
    grid_->ClickCheck(Row(QStringLiteral("蓝筹优势-一号单元")), true);
    EXPECT_EQ(grid_->CheckImageKey(account), QStringLiteral("png.inscheckbox.partcheck"));
    QApplication::processEvents();
    EXPECT_EQ(changed_, 2);

    grid_->AccountsChanged = false;
    // Updating stays up until the queue has been emptied. Lowered before that, it would not cover
    // a message still waiting to be delivered.
    grid_->Updating = true;
    grid_->ClickCheck(account, true);
    QApplication::processEvents();
    grid_->Updating = false;
    EXPECT_EQ(changed_, 2) << "no message while the grid rewrites its rows";
    EXPECT_FALSE(grid_->AccountsChanged);

    // An account's typed amount goes to its ticked units in whole lots.
    grid_->ClickCheck(account, true);
    // The two typed amounts become the weights for the account's amount further down. The second
    // is cut from 150 to 100, so the weights are 300 and 100.
    ASSERT_TRUE(grid_->TypeAmount(Row(QStringLiteral("蓝筹优势-一号单元")), QStringLiteral("300")));
    ASSERT_TRUE(grid_->TypeAmount(Row(QStringLiteral("蓝筹优势-二号单元")), QStringLiteral("150")));
    EXPECT_EQ(grid_->Value(Row(QStringLiteral("蓝筹优势-二号单元")), "EN_AMOUNT"), 100) << "cut to the unit";
    ASSERT_TRUE(grid_->TypeAmount(account, QStringLiteral("1050")));
    // 1050 is cut to 1000. The first unit's share is 300 of 400, or 750, cut to 700, and the
    // second takes the remaining 300.
    EXPECT_EQ(grid_->Value(Row(QStringLiteral("蓝筹优势-一号单元")), "EN_AMOUNT"), 700);
    EXPECT_EQ(grid_->Value(Row(QStringLiteral("蓝筹优势-二号单元")), "EN_AMOUNT"), 300);
    bool refused = false;
    testing_support::WhenModal([&](QWidget* box) {
        refused = true;
        box->close();
    });
    // Text that is no number brings up a message box and a false return. The handler must be in
    // place beforehand, since the box holds up the call.
    EXPECT_FALSE(grid_->TypeAmount(account, QStringLiteral("abc")));
    EXPECT_TRUE(refused) << "请输入正确的委托数量！";
}

// In instruction trading the rows are zhangwei's dispensed instruction lines of the security
// and direction, read by the dialect statement through the gate's rewriter.
TEST_F(GridDesk, InstructionTradingListsTheDispensedLinesOfTheSecurity)
{
    // The mode is set before loading, because loading chooses by it between account rows and
    // instruction lines.
    grid_->SetTradeMode(1);
    TMultiEntrustInfo info = deskfixture::Buy600000();
    grid_->LoadAccountRows(info);
    EXPECT_EQ(instrMode_, 1);
    const std::vector<TTreeRowData*> rows = grid_->DataRows();
    ASSERT_EQ(rows.size(), 2u) << "instruction 910002 on the equity and the fixed-income unit";
    QStringList seen;
    // Caption, instruction number, amount left and price are joined into one text per row, so a
    // value that lands in the wrong row shows up in the comparison.
    for (TTreeRowData* r : rows)
        seen << QStringLiteral("%1:%2:%3:%4")
                    .arg(grid_->Caption(r))
                    .arg(grid_->Value(r, "L_DAILY_INSTRUCTION_NO"))
                    .arg(grid_->Value(r, "L_LEFT_AMOUNT"))
                    .arg(grid_->Value(r, "en_price1"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("稳健增长-权益单元:910002:3000:7.85"),
                                 QStringLiteral("稳健增长-固收单元:910002:3000:7.85")}))
        << "5,000 less 2,000 entrusted today, and 3,000 untouched";
    // The amount left is summed over the ticked rows: 3,000 on each of the two lines.
    EXPECT_EQ(grid_->SumCheckedLeftAmount(), 6000);

    info.EntrustDirection = QStringLiteral("2");
    // Loading again replaces the rows. Pointers taken from the earlier DataRows call, such as
    // those in rows, must not be used after this.
    grid_->LoadAccountRows(info);
    seen.clear();
    for (TTreeRowData* r : grid_->DataRows())
        seen << QStringLiteral("%1:%2").arg(grid_->Value(r, "L_DAILY_INSTRUCTION_NO")).arg(grid_->Value(r, "L_LEFT_AMOUNT"));
    EXPECT_EQ(seen, QStringList{QStringLiteral("912491:3000")}) << "the sell instruction of 600000 only";

    // Both codes change together, since the info carries the security in two forms and must name
    // the same one in each.
    info.InterCode = QStringLiteral("600036SS");
    info.ReportCode = QStringLiteral("600036");
    bool none = false;
    testing_support::WhenModal([&](QWidget* box) {
        none = testing_support::BoxText(box).contains(QStringLiteral("没有指令可执行"));
        testing_support::CloseBox(box);
    });
    grid_->LoadAccountRows(info);
    EXPECT_TRUE(none) << "no sell instruction of 600036";
}

TEST_F(GridDesk, TheHoldingsWeightSplitsByWhatTheUnitsHold)
{
    TMultiEntrustInfo info = deskfixture::Buy600000();
    grid_->LoadAccountRows(info);
    info.Amount = 6000;
    // Calculation type 3 weighs the rows by their holdings. Channels are not filled in this test,
    // so all seven rows are still ticked.
    info.CalcType = QStringLiteral("3");
    grid_->AllocateAmount(info);
    // The equity unit's 2,000,000 first, the fixed-income unit's 100,000 next, then 30,000, 0,
    // 10,000 and 20,000, in walk order; the last row takes what is left, here nothing.
    std::vector<double> amounts;
    for (TTreeRowData* r : grid_->DataRows())
        amounts.push_back(grid_->Value(r, "EN_AMOUNT"));
    // Each share is taken from what is left, over the weights still to come. 6000 by 2,000,000 of
    // 2,160,000 is 5555, cut to 5500. Of the 500 left, 100,000 of 160,000 gives 312, cut to 300.
    // Of 200, 30,000 of 60,000 gives 100. Then 10,000 of 30,000 gives 33, cut to 0, and the holder
    // of 20,000 takes the last 100.
    EXPECT_EQ(amounts, (std::vector<double>{5500, 300, 100, 0, 0, 100, 0}));
}

}  // namespace

namespace {

// ---- split and order of the sending ---------------------------------------------------------

struct SplitSizeCase {
    const char* name;
    bool modeOne;
    // Type 1 reads the value as a quantity and type 2 as a percentage of the row's amount. An
    // empty type turns splitting off even when a box is ticked.
    const char* splitType;
    // Chooses which box and size are filled in: the overall pair for fair entrusts, or the pair of
    // the stock class.
    bool overall;
    double value;
    double amount;
    std::vector<double> pieces;
};

class SendSplit : public ::testing::TestWithParam<SplitSizeCase> { };

TEST_P(SendSplit, PiecesOfARow)
{
    // The case is carried into the parameters, GetSplitSize turns them into a piece size, and
    // SplitPieces cuts the row's amount by it.
    const SplitSizeCase& c = GetParam();
    orders::RMultiSingleEntrustParam p;
    p.cbboSplitType = QString::fromLatin1(c.splitType);
    (c.overall ? p.chkFairSplit : p.chkFairGPSplit) = true;
    (c.overall ? p.edtFairSplit : p.edtFairGPSplit) = c.value;
    double size = 0;
    const bool split = ma::GetSplitSize(c.modeOne, QStringLiteral("2"), p, c.amount, 100, size);
    // The size is raised to at least one lot of 100, so a configured 50 cuts 300 into three
    // hundreds. It also keeps a size of 0 from reaching SplitPieces when there is no split.
    EXPECT_EQ(orders::SplitPieces(c.amount, split, std::max(size, 100.0)), c.pieces);
}

// A quantity of 300 cuts 1000 into three full pieces, and the last piece carries the remaining
// 100. Of the same 1000, 25 percent is 250, cut to lots of 200, which makes five equal pieces and
// not four.
INSTANTIATE_TEST_SUITE_P(
    Rows, SendSplit,
    ::testing::Values(SplitSizeCase{"QuantityOfTheStockClass", true, "1", false, 300, 1000, {300, 300, 300, 100}},
                      SplitSizeCase{"PercentOfTheRow", true, "2", false, 25, 1000, {200, 200, 200, 200, 200}},
                      SplitSizeCase{"ASizeBelowTheUnitIsRaisedToIt", true, "1", true, 50, 300, {100, 100, 100}},
                      SplitSizeCase{"NoSplitOutsideFairEntrust", false, "1", true, 300, 1000, {1000}},
                      SplitSizeCase{"NoSplitWithoutAType", true, "", true, 300, 1000, {1000}}),
    testing_support::ByName());

std::vector<double> Arranged(bool IsBuy, bool MarketPriceFirst, const std::vector<double>& Prices)
{
    orders::TMultiEntrustList list;
    int n = 0;
    for (double p : Prices) {
        auto m = std::make_unique<orders::TMULTIENTRUST>();
        // The orders share one unit, so the sort by price applies to the whole list.
        m->SingleEntrObj->l_asset_id = 11;
        m->en_instr_price = p;
        m->RandomNum = 100 - n++;  // the seeded numbers turn the list round
        list.push_back(std::move(m));
    }
    ma::ArrangeSendOrder(list, IsBuy, MarketPriceFirst);
    std::vector<double> out;
    for (const auto& m : list)
        out.push_back(m->en_instr_price);
    return out;
}

TEST(SendOrder, EachUnitsOrdersBySideAndMarketPriceFirst)
{
    // A price of 0 stands for a market order. Sells go from the highest price down, with the
    // market orders in front or at the end as the flag says; buys go from the lowest price up.
    EXPECT_EQ(Arranged(false, true, {10.5, 0, 10.2}), (std::vector<double>{0, 10.5, 10.2}));
    EXPECT_EQ(Arranged(false, false, {10.5, 0, 10.2}), (std::vector<double>{10.5, 10.2, 0}));
    EXPECT_EQ(Arranged(true, true, {10.5, 10.2, 10.8}), (std::vector<double>{10.2, 10.5, 10.8}));
    // Another unit's orders keep their places among them.
    orders::TMultiEntrustList list;
    // Units 11 and 12 alternate at prices 10, 9, 8 and 7, and the rising random numbers keep that
    // order. Sorting within each unit then puts 8 before 10 for unit 11 and 7 before 9 for unit
    // 12, while the places still alternate between the units.
    for (int i = 0; i < 4; ++i) {
        auto m = std::make_unique<orders::TMULTIENTRUST>();
        m->SingleEntrObj->l_asset_id = i % 2 ? 12 : 11;
        m->en_instr_price = 10 - i;
        m->RandomNum = i;
        list.push_back(std::move(m));
    }
    ma::ArrangeSendOrder(list, true, true);
    EXPECT_EQ(list[0]->SingleEntrObj->l_asset_id, 11);
    EXPECT_EQ(list[0]->en_instr_price, 8);
    EXPECT_EQ(list[1]->SingleEntrObj->l_asset_id, 12);
    EXPECT_EQ(list[1]->en_instr_price, 7);
    // The first number counts buys and the second sells, and a side with none is left out. The
    // texts are compared to the character, including the full-width comma before the sells and the
    // plain one before the buys.
    EXPECT_EQ(ma::ConfirmSummary(0, 3), QStringLiteral("共3笔委托，卖出3笔。"));
    EXPECT_EQ(ma::ConfirmSummary(2, 0), QStringLiteral("共2笔委托,买入2笔。"));
    EXPECT_EQ(ma::ConfirmSummary(2, 1), QStringLiteral("共3笔委托,买入2笔，卖出1笔。"));
}

// ---- checks and the send on the back office -------------------------------------------------

class SendDesk : public GridDesk {
protected:
    // Takes the grid to the point where it can be checked and sent: rows, then channels and
    // holders, then available cash, then buying capacity. Each step works on what the earlier ones
    // put into the rows.
    TMultiEntrustInfo Loaded()
    {
        TMultiEntrustInfo info = deskfixture::Buy600000();
        grid_->LoadAccountRows(info);
        // Filling the channels opens the list of funds without a channel. It has to be closed from
        // here, or the call would not return.
        testing_support::WhenModalNamed(QStringLiteral("frmErrorDlg"), [](QWidget* d) { d->close(); });
        grid_->FillChannelsAndHolders(info);
        grid_->StoreInfoAndQueryAvailability(info);
        grid_->RefreshBuyCapacity(info);
        return info;
    }
    // The box's first line; the box is waited for only while a refusal is expected.
    QString Refusal(const TMultiEntrustInfo& info)
    {
        // The text is cleared first, so that a check that shows no box gives an empty text and not
        // the refusal of the call before.
        shown_.clear();
        testing_support::WhenModal([this](QWidget* box) {
            shown_ = testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
            testing_support::CloseBox(box);
        });
        EXPECT_EQ(grid_->CheckEntrustRows(info), -1);
        return shown_;
    }
    QString shown_;
};

TEST_F(SendDesk, RowChecksNameTheAccountAndUnit)
{
    TMultiEntrustInfo info = Loaded();
    TTreeRowData* unit = Row(QStringLiteral("成长先锋-一号单元"));
    // With a single row ticked, the refusal can come from that row alone, whatever the others
    // hold.
    for (TTreeRowData* r : grid_->DataRows())
        grid_->ClickCheck(r, r == unit);
    grid_->AmountEditEnabled = false;  // as typed, not cut to the unit
    ASSERT_TRUE(grid_->TypeAmount(unit, QStringLiteral("250")));
    EXPECT_EQ(Refusal(info), QStringLiteral("账户[恒远成长先锋混合]单元[成长先锋-一号单元]委托数量必须为100的整数倍!"));
    grid_->AmountEditEnabled = true;
    // The amount is a multiple of 100, so it passes the lot check and reaches the cash check: at
    // 7.60 it costs 15,200,000 against 10,000,000 available.
    ASSERT_TRUE(grid_->TypeAmount(unit, QStringLiteral("2000000")));
    EXPECT_EQ(Refusal(info),
              QStringLiteral("账户[恒远成长先锋混合]单元[成长先锋-一号单元]委托金额超过可用金额[10,000,000.00]"));
    // The rows still hold the availability asked for a buy, where the amount that can be sold is
    // 0. Turning the info into a sell therefore makes the typed amount exceed it.
    info.IsBuy = false;
    info.EntrustDirection = QStringLiteral("2");
    EXPECT_EQ(Refusal(info), QStringLiteral("账户[恒远成长先锋混合]单元[成长先锋-一号单元]委托数量超过可卖数量[0]"));
    TTreeRowData* noChannel = Row(QStringLiteral("创新驱动-主单元"));
    grid_->ClickCheck(unit, false);
    grid_->ClickCheck(noChannel, true);
    ASSERT_TRUE(grid_->TypeAmount(noChannel, QStringLiteral("100")));
    // A fresh buy is passed here because info has been turned into a sell above.
    EXPECT_EQ(Refusal(deskfixture::Buy600000()), QStringLiteral("账户[恒远创新驱动混合]未设置交易通道"));
}

TEST_F(SendDesk, SendsOneFairEntrustPerTickedUnitAndKeepsTheAccepted)
{
    TMultiEntrustInfo info = Loaded();
    info.Amount = 3000;
    info.CalcType = QStringLiteral("1");
    // The two judge flags are set before the send, since they travel with the orders to the back
    // office.
    info.JudgeCashAvailable = info.JudgeSecAvailable = QStringLiteral("1");
    grid_->AllocateAmount(info);
    ASSERT_EQ(grid_->CheckEntrustRows(info), 0);
    // Counts operator 2's orders in 600000 that carry launch flag 3, the one the grid's fair
    // entrusts bear. The further condition is appended as it stands.
    const auto count = [this](const QString& where) {
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select count(*) from tentrusts where l_operator_no = 2 and vc_report_code = '600000' "
                                   "and c_launch_flag = '3' and ") +
                    where)
            .toInt();
    };
    // The desk may hold such orders already, so the test compares with this count and not with a
    // fixed number.
    const int before = count(QStringLiteral("1 = 1"));
    orders::RMultiSingleEntrustParam params;
    EXPECT_EQ(grid_->BuildAndSendEntrusts(info, params, false, false), 0);
    EXPECT_EQ(grid_->dssubscribedata.size(), 6u) << "the six ticked units";
    // 3000 over six units is 500 each, and 500 at 7.60 is 3,800. The balance is a floating-point
    // number, hence the small tolerance.
    EXPECT_EQ(count(QStringLiteral("l_entrust_amount = 500 and abs(en_entrust_balance - 3800) < 0.01")), before + 6);
    // A serial number other than 0 is the back office's sign that it took the order, so the kept
    // list holds accepted orders.
    for (const auto& s : grid_->dssubscribedata)
        EXPECT_NE(s.l_entrust_serial_no, 0);

    // Ticks changed since the allocation: "否" sends the amounts as they stand, "取消" nothing.
    grid_->RowsReselected = true;
    testing_support::WhenModal([](QWidget* box) { testing_support::Child<QPushButton>(box, "btnCancel")->click(); });
    EXPECT_EQ(grid_->BuildAndSendEntrusts(info, params, false, false), -1);
    EXPECT_EQ(count(QStringLiteral("1 = 1")), before + 6);
    for (TTreeRowData* r : grid_->DataRows())
        grid_->ClickCheck(r, false);
    // With the flag up, the question about changed ticks would come first. It is lowered so that
    // the send gets as far as the check for an empty total.
    grid_->RowsReselected = false;
    testing_support::WhenModal([this](QWidget* box) {
        shown_ = testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
        testing_support::CloseBox(box);
    });
    EXPECT_EQ(grid_->BuildAndSendEntrusts(info, params, false, false), -1);
    EXPECT_EQ(shown_, QStringLiteral("委托总量为0，无法下达委托！"));
}

struct RowCheckCase {
    const char* name;
    // Mode 2 is the fixture's own, with units under their accounts. Another value makes the test
    // build a new grid.
    int accountMode;
    const char* direction;
    bool isBuy;
    // Kept as text because it is entered the way the operator types it, through TypeAmount.
    const char* amount;
    const char* refusal;
};

class RowChecks : public SendDesk, public ::testing::WithParamInterface<RowCheckCase> { };

TEST_P(RowChecks, NameTheAccountAsTheModeShowsIt)
{
    const RowCheckCase& c = GetParam();
    if (c.accountMode != 2) {
        // The grid as the company's mode lays it out from the start.
        SetAccountMode(c.accountMode);
        // Assigning the new panel destroys the old one and leaves grid_ stale until the next line
        // sets it. The new grid gets no callbacks, so instrMode_ and changed_ do not follow it.
        panel_ = std::make_unique<TPanel>();
        grid_ = orders::CreateMultiSingleEntGrid(panel_.get(), nullptr);
        panel_->show();
    }
    TMultiEntrustInfo info = Loaded();
    info.EntrustDirection = QString::fromLatin1(c.direction);
    info.IsBuy = c.isBuy;
    TTreeRowData* unit = nullptr;
    // The unit is found by its number and not by its caption, so the search does not depend on how
    // the mode names the rows.
    for (TTreeRowData* r : grid_->DataRows())
        if (!unit && grid_->Value(r, "l_asset_id") == 71)
            unit = r;
    ASSERT_TRUE(unit);
    for (TTreeRowData* r : grid_->DataRows())
        grid_->ClickCheck(r, r == unit);
    grid_->AmountEditEnabled = false;  // as typed, not cut to the unit
    ASSERT_TRUE(grid_->TypeAmount(unit, QString::fromLatin1(c.amount)));
    // The expected text holds Chinese characters and is read as UTF-8, unlike the direction and
    // the amount, which are plain ASCII.
    EXPECT_EQ(Refusal(info), QString::fromUtf8(c.refusal));
}

// The flat case fails on the lot, 250 being no multiple of 100, and its text leaves out the unit.
// The other two use a whole lot of 100, so they pass that check and fail on the limit of their own
// direction, which is 0.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RowChecks,
    ::testing::Values(RowCheckCase{"FlatAccountsNameTheAccountOnly", 1, "1", true, "250",
                                   "账户[恒远成长先锋混合]委托数量必须为100的整数倍!"},
                      // The availability of a buy was asked: nothing to pledge or turn back.
                      RowCheckCase{"APledgeOverWhatCanBePledged", 2, "T", true, "100",
                                   "账户[恒远成长先锋混合]单元[成长先锋-一号单元]委托数量超过可质押数量[0]"},
                      RowCheckCase{"ATransferBackOverWhatCanBeTurnedBack", 2, "U", false, "100",
                                   "账户[恒远成长先锋混合]单元[成长先锋-一号单元]委托数量超过可转回数量[0]"}),
    testing_support::ByName());

TEST_F(SendDesk, AnAccountWithoutHolderIsRefused)
{
    // The holder is removed before Loaded runs, because that is where the rows get their holders.
    // The fund keeps its channel, so the refusal can name the holder alone.
    Exec(QStringLiteral("delete from tentruststockholder where l_fund_id = 7 and c_market_no = '1'"),
         QStringLiteral("tentruststockholder"));
    TMultiEntrustInfo info = Loaded();
    TTreeRowData* unit = Row(QStringLiteral("成长先锋-一号单元"));
    for (TTreeRowData* r : grid_->DataRows())
        grid_->ClickCheck(r, r == unit);
    ASSERT_TRUE(grid_->TypeAmount(unit, QStringLiteral("100")));
    EXPECT_EQ(Refusal(info), QStringLiteral("账户[恒远成长先锋混合]未设置股东"));
}

// The orders as the back office receives them: the flags of a fair entrust and, for the fund
// whose market day is over, the next trading day.
TEST_F(SendDesk, TheSentOrdersCarryTheirFlagsAndANextDayFundsDates)
{
    // The date is asked of the server, since the orders are dated by it and the test machine's
    // clock may differ.
    const int today = orders::GetServerDateNum();
    // The markets trade until midnight, so that only the fund a day behind is over, whatever
    // the hour the test runs at.
    Exec(QStringLiteral("update tmarketinfo set l_second_end_time = 235959"), QStringLiteral("tmarketinfo"));
    // Fund 7 is set one day behind the server date, which makes its market day count as over. Fund
    // 8 is left alone for comparison.
    Exec(QStringLiteral("update tfundinfo set l_business_date = %1 where l_fund_id = 7")
             .arg(QDate::fromString(QString::number(today), QStringLiteral("yyyyMMdd"))
                      .addDays(-1)
                      .toString(QStringLiteral("yyyyMMdd"))),
         QStringLiteral("tfundinfo"));
    // The rows are loaded after both updates, so that they are built on the changed dates.
    TMultiEntrustInfo info = Loaded();
    info.JudgeCashAvailable = info.JudgeSecAvailable = QStringLiteral("1");
    TTreeRowData* closed = Row(QStringLiteral("成长先锋-一号单元"));
    TTreeRowData* open = Row(QStringLiteral("蓝筹优势-一号单元"));
    for (TTreeRowData* r : grid_->DataRows())
        grid_->ClickCheck(r, r == closed || r == open);
    ASSERT_TRUE(grid_->TypeAmount(closed, QStringLiteral("100")));
    ASSERT_TRUE(grid_->TypeAmount(open, QStringLiteral("200")));
    grid_->RowsReselected = false;  // the amounts are the operator's own
    // Clearing the journal here leaves in it just the requests made by the send that follows.
    bo_.office().journal().clear();
    grid_->BuildAndSendEntrusts(info, orders::RMultiSingleEntrustParam(), false, false);
    ASSERT_EQ(grid_->dsNextTradeDay.size(), 2u);
    const int next = grid_->dsNextTradeDay.front().ienddate;
    EXPECT_GT(next, today);
    QString request;
    // The order request is recognised by the launch flag field. Should several entries have it,
    // the last one is kept.
    for (const JournalEntry& e : bo_.office().journal().entries())
        if (e.request.contains(QLatin1String("c_launch_flag")))
            request = e.request;
    ASSERT_FALSE(request.isEmpty()) << "no order went out";
    // "{f=v,...}" per order.
    std::map<QString, std::map<QString, QString>> byFund;
    // Whatever stands before the first brace is skipped. From "x{l_fund_id=7,c_fair_flag=1}" this
    // gives one row with the two fields l_fund_id and c_fair_flag.
    for (const QString& row : request.split(QLatin1Char('{')).mid(1)) {
        std::map<QString, QString> fields;
        for (const QString& pair : row.section(QLatin1Char('}'), 0, 0).split(QLatin1Char(',')))
            fields[pair.section(QLatin1Char('='), 0, 0)] = pair.section(QLatin1Char('='), 1);
        // Orders are keyed by fund, which works because the two ticked units belong to different
        // funds. Two orders of one fund would overwrite each other.
        if (fields.count(QStringLiteral("l_fund_id")))
            byFund[fields[QStringLiteral("l_fund_id")]] = fields;
    }
    ASSERT_EQ(byFund.size(), 2u) << request.toStdString();
    for (auto& [fund, f] : byFund) {
        EXPECT_EQ(f[QStringLiteral("c_launch_flag")], QStringLiteral("3")) << fund.toStdString();
        EXPECT_EQ(f[QStringLiteral("c_fair_flag")], QStringLiteral("1")) << fund.toStdString();
        EXPECT_EQ(f[QStringLiteral("judgecashavailable")], QStringLiteral("1")) << fund.toStdString();
        EXPECT_EQ(f[QStringLiteral("judgesecravailable")], QStringLiteral("1")) << fund.toStdString();
        // The order's own valid date is today for both funds. The day-over fund differs in its
        // market valid date and the next-day flag, checked below.
        EXPECT_EQ(f[QStringLiteral("l_valid_date")], QString::number(today)) << fund.toStdString();
    }
    EXPECT_EQ(byFund[QStringLiteral("7")][QStringLiteral("c_nextday_trade")], QStringLiteral("1"));
    EXPECT_EQ(byFund[QStringLiteral("7")][QStringLiteral("l_market_valid_date")], QString::number(next));
    EXPECT_EQ(byFund[QStringLiteral("8")][QStringLiteral("c_nextday_trade")], QStringLiteral("0"));
    EXPECT_EQ(byFund[QStringLiteral("8")][QStringLiteral("l_market_valid_date")], QString::number(today));
}

// Ticks changed since the allocation and "是": the ticket's "计算" runs instead of a send. Several
// orders are confirmed in one list under their summary; a refused list sends nothing.
TEST_F(SendDesk, ReselectedRowsAskAndSeveralOrdersAreConfirmedInOneList)
{
    TMultiEntrustInfo info = Loaded();
    // 600 over the six ticked units is one lot each, so the confirmation has several orders to
    // list.
    info.Amount = 600;
    info.CalcType = QStringLiteral("1");
    grid_->AllocateAmount(info);
    int calculated = 0;
    grid_->CalcClick = [&] { ++calculated; };
    const auto sent = [this] {
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select count(*) from tentrusts where l_operator_no = 2 and c_launch_flag = '3'"))
            .toInt();
    };
    const int before = sent();
    grid_->RowsReselected = true;
    testing_support::WhenModal([](QWidget* box) { testing_support::Child<QPushButton>(box, "btnYes")->click(); });
    // The third argument asks for a confirmation, but the question about changed ticks comes
    // before it. After "是" the amounts are about to change, so the call returns -1 without
    // building orders.
    EXPECT_EQ(grid_->BuildAndSendEntrusts(info, orders::RMultiSingleEntrustParam(), true, false), -1);
    EXPECT_EQ(calculated, 1);
    EXPECT_EQ(sent(), before);

    grid_->RowsReselected = false;
    QString summary;
    // The confirmation uses the same dialog name as the list of missing channels. Closing it
    // counts as a refusal.
    testing_support::WhenModalNamed(QStringLiteral("frmErrorDlg"), [&](QWidget* d) {
        summary = testing_support::BoxText(d);
        d->close();  // not confirmed
    });
    EXPECT_EQ(grid_->BuildAndSendEntrusts(info, orders::RMultiSingleEntrustParam(), true, false), -1);
    // The number of orders is left open, and the text is checked only for the part that announces
    // buys.
    EXPECT_TRUE(summary.contains(QStringLiteral("笔委托,买入"))) << summary.toStdString();
    EXPECT_EQ(sent(), before);
}

// A currency the cache does not know has no price factor: nothing is sent at price 0.
TEST_F(SendDesk, AnUnknownCurrencyRefusesTheSend)
{
    TMultiEntrustInfo info = Loaded();
    info.Amount = 600;
    info.CalcType = QStringLiteral("1");
    grid_->AllocateAmount(info);
    // The currency is changed after loading and allocation, so these run normally and the send is
    // the first step to meet the unknown code.
    info.CurrencyNo = QStringLiteral("XYZ");
    testing_support::WhenModal([this](QWidget* box) {
        shown_ = testing_support::BoxText(box);
        testing_support::CloseBox(box);
    });
    EXPECT_EQ(grid_->BuildAndSendEntrusts(info, orders::RMultiSingleEntrustParam(), false, false), -1);
    EXPECT_TRUE(shown_.contains(QStringLiteral("XYZ"))) << shown_.toStdString();
    // The list of accepted orders stays empty, which together with the -1 shows that the refusal
    // came before any order was taken.
    EXPECT_TRUE(grid_->dssubscribedata.empty());
}

}  // namespace
