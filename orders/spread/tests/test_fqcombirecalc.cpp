// The basket recomputed for copies, direction and unit, the copies the account allows, and
// the two-leg send over the demo back office.
#include "orders/spread/fqcombirecalc.h"
#include "orders/spread/fqcombisend.h"
#include "orders/spread/tests/hostedbasket.h"

#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/send/panehooks.h"
#include "backoffice/core/database.h"
#include "framework/ui/forms/windowmessages.h"
#include "testing/hostexports.h"

#include <QTableView>

namespace {

using namespace orders;
using spread_testing::HostedBasket;

// The target amount and the weight are worked out from the same base, copies and cap, so one table
// checks both.
TEST(BasketArithmetic, AmountsAndWeightsByDirectionAndCopies)
{
    struct Case {
        const char* name;
        const char* direction;
        double base;
        int copies;
        // The sellable or closable amount. It limits sells and closes but not buys and opens:
        // buying 3 x 100 with a cap of 0 still gives 300, selling the same gives 0.
        double cap;
        // Decides what 0 copies mean for stock: nothing when false, one copy when true. A futures
        // line counts one copy in either case.
        bool stockOneCopy;
        double amount;
        // A percentage taken before the amount is capped, so it can pass 100: 100 x 3 / 250 gives
        // 120. A cap of 0 gives 0 instead of a division by zero.
        double weight;  // of base x copies over the cap
    };
    const Case cases[] = {
        {"open 3 copies of 2 lots", "X", 2, 3, 0, false, 6, 0},
        {"buy 3 copies of 100", "1", 100, 3, 0, false, 300, 0},
        {"sell 3 copies of 100 with 250 sellable", "2", 100, 3, 250, false, 250, 120},
        {"no copies: no stock", "1", 100, 0, 0, false, 0, 0},
        {"no copies on a direction change: one copy", "1", 100, 0, 0, true, 100, 0},
        {"no copies: one copy of the futures", "X", 2, 0, 0, false, 2, 0},
        {"close 3 copies of 2 lots with 5 closable", "Y", 2, 3, 5, false, 5, 120},
        {"nothing sellable", "2", 100, 3, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        const QString d = QString::fromLatin1(c.direction);
        EXPECT_DOUBLE_EQ(TargetAmount(d, c.base, int(c.base), c.copies, c.cap, c.stockOneCopy), c.amount) << c.name;
        EXPECT_DOUBLE_EQ(CalcWeightRatio(c.base, c.copies, c.cap), c.weight) << c.name;
    }
}

TEST(BasketArithmetic, TradableCopiesOpenAndClose)
{
    // One copy: 1,000,000 of stock and 150,000 of margin (1 lot at 5,000 x 300 x 0.1).
    const TCopiesRow stock{false, 100000, 10, 0, 0, 0, 0, 2500000, 0};
    // The values are positional, as in the row above: futures flag, base amount, order price, last
    // price, previous close, multiplier, margin ratio, enabled balance, enabled amount. A field
    // added in the middle of TCopiesRow would shift these numbers without an error wherever the
    // types still convert.
    const TCopiesRow future{true, 1, 0, 5000, 4000, 300, 0.1, 400000, 0};
    double value = 0, margin = 0;
    // Stock allows 2,500,000 / 1,000,000 = 2.5 copies and futures 400,000 / 150,000 = 2.67. Both
    // are rounded down to 2.
    EXPECT_EQ(CalcOpenCopies({future, stock}, value, margin), 2);
    EXPECT_DOUBLE_EQ(value, 1000000);
    EXPECT_DOUBLE_EQ(margin, 150000) << "priced at the last price when the order has none";
    EXPECT_EQ(CalcOpenCopies({stock}, value, margin), 2);
    TCopiesRow rich = future;
    rich.EnableBalance = 4000000;
    // 4,000,000 / 150,000 = 26.67, so the futures alone allow 26. With the stock row added its 2
    // copies decide.
    EXPECT_EQ(CalcOpenCopies({rich}, value, margin), 26);
    EXPECT_EQ(CalcOpenCopies({rich, stock}, value, margin), 2) << "the smaller of the two";
    TCopiesRow closed = future;
    closed.LastPrice = 0;
    // The returned copies are not looked at here; the call is made for the margin it writes back:
    // 4,000 x 300 x 0.1 = 120,000.
    CalcOpenCopies({closed}, value, margin);
    EXPECT_DOUBLE_EQ(margin, 120000) << "then at the previous close";
    EXPECT_EQ(CalcOpenCopies({}, value, margin), 0);
    TCopiesRow broke = stock;
    broke.EnableBalance = -5;
    EXPECT_EQ(CalcOpenCopies({broke}, value, margin), 0) << "never below 0";

    const TCopiesRow a{false, 100, 0, 0, 0, 0, 0, 0, 500}, b{false, 100, 0, 0, 0, 0, 0, 0, 300},
        f{true, 1, 0, 0, 0, 0, 0, 0, 5};
    // Closing divides the enabled amount by the base amount of each row and takes the smallest: 5
    // / 1, 500 / 100 and 300 / 100 give 3. Prices and balances play no part, so they are left at
    // 0.
    EXPECT_EQ(CalcCloseCopies({f, a, b}), 3);
    EXPECT_EQ(CalcCloseCopies({}), 0);
    TCopiesRow empty = a;
    empty.BaseAmount = 0;
    EXPECT_EQ(CalcCloseCopies({empty}), 0) << "a division that fails";
}

TEST(BasketSendTexts, ConfirmationAndServiceTexts)
{
    // One record is changed step by step through the test, so each check below depends on the
    // assignments before it.
    TConfirmRecord r;
    r.Market = u"1"_qs;
    r.Direction = u"1"_qs;
    r.DirectionName = u"买入"_qs;
    r.ReportCode = u"600028"_qs;
    r.StockName = u"中国石化"_qs;
    r.Price = 6.12;
    r.Tick = 0.01;
    r.Amount = 12000;
    r.FundName = u"债券基金"_qs;
    r.AssetName = u"债券单元"_qs;
    EXPECT_EQ(BuildConfirmText(r, 1),
              u"委托方向：买入\r证券代码：600028   中国石化\r委托价格：6.12\r委托数量：12,000\r账    户：债券基金"_qs);
    // The second argument decides whether the unit is named: with 1 the text ends at the fund,
    // with 2 a line for the unit follows.
    EXPECT_TRUE(BuildConfirmText(r, 2).endsWith(u"\r单    元：债券单元"_qs));
    // The tick sets the number of decimals: 0.01 printed 6.12, and 0.001 prints 3.5 as 3.500.
    r.Tick = 0.001;
    r.Price = 3.5;
    EXPECT_TRUE(BuildConfirmText(r, 1).contains(u"委托价格：3.500\r"_qs));
    // With a price of 0 the name of the price type is shown in place of a number.
    r.Price = 0;
    r.PriceTypeName = u"市价"_qs;
    EXPECT_TRUE(BuildConfirmText(r, 1).contains(u"委托价格：市价\r"_qs));
    // The text inside the Msg tags is cut out and the code after it dropped; a text without tags
    // comes back as it is.
    EXPECT_EQ(CutServiceText(u"<Msg>服务不可用</Msg><Code>1</Code>"_qs), u"服务不可用"_qs);
    EXPECT_EQ(CutServiceText(u"连接中断"_qs), u"连接中断"_qs);
}

// ---- the basket over the back office -----------------------------------------------------

class BasketTrade : public HostedBasket {
protected:
    // The base goes first because window_ has to exist before its events can be set. Each hook
    // records into a member of the fixture, and the tests read those members after the window has
    // worked.
    void SetUp() override
    {
        HostedBasket::SetUp();
        window_->UpdateCanOperCopyEvent = [this](int n) { copies_.push_back(n); };
        window_->ResetInputInfo = [this] { ++resets_; };
        // This hook is set through a free function and not on the window, and it captures the
        // fixture. TearDown has to take it out again, or a later push would call into a destroyed
        // object.
        orders::SetPushEntrustDataToQueryPanes([this](std::vector<RSubscribeData>& Records, int, const QString& Kind) {
            EXPECT_EQ(Kind, u"1"_qs);
            for (const RSubscribeData& d : Records)
                pushed_ << d.vc_report_code;
            return 1;
        });
    }
    void TearDown() override
    {
        orders::SetPushEntrustDataToQueryPanes({});
        HostedBasket::TearDown();
    }
    // The copies the window reports once more than Before reports came.
    int Tradable(size_t Before)
    {
        // The caller reads copies_.size() before it starts the calculation; read afterwards, a
        // quick report would already be counted and the wait would run out. Events are processed
        // once more so that the last report queued is the one returned, and -1 means none came.
        EXPECT_TRUE(QTest::qWaitFor([&] { return copies_.size() > Before; }, 10000));
        QCoreApplication::processEvents();
        return copies_.empty() ? -1 : copies_.back();
    }
    void AddFuture(const char* Code, const char* Direction)
    {
        // The template carries no stocks, so just the futures line is added to the basket already
        // loaded. The ASSERT leaves this helper alone: a calling test goes on after a failure
        // here.
        auto t = Template(1, Direction, {});
        t.FutureCode = QString::fromLatin1(Code);
        bool added = false;
        testing_support::RefuseBoxesDuring([&] { window_->AddFutureToGrid(t, added); });
        ASSERT_TRUE(added);
    }
    // Sends and waits for the end of the send; the boxes seen, each answered.
    QStringList Send(const FQCombiInfo& t, int Boxes)
    {
        QStringList seen;
        // The highest serial number before the send is kept in since_, so that Entrusts counts the
        // new orders and not those already in the table. The coalesce turns an empty table into 0.
        Statement last = bo_.office().database().prepare(
            QStringLiteral("select coalesce(max(l_entrust_serial_no), 0) from tentrusts"));
        since_ = last.step() ? last.integer(0) : 0;
        // The answers are set up before the send, because a modal box would otherwise stay open
        // with nobody to close it. Boxes has to match the number that really appears: with one too
        // many, a hook stays pending and the wait fails after 30 seconds.
        testing_support::AnswerBoxes(&seen, Boxes);
        window_->DoCombiEntrust(t);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !window_->Sending() && testing_support::PendingModalHooks() == 0; }, 30000));
        QCoreApplication::processEvents();
        return seen;
    }
    // The basket's entrusts of the last send.
    int Entrusts(const char* Where)
    {
        // Where is added as raw SQL after the number has been filled in. A query without a row
        // gives -1, which cannot be taken for a count of 0.
        Statement s = bo_.office().database().prepare(
            QStringLiteral("select count(*) from tentrusts where c_launch_flag = 'D' and l_entrust_serial_no > %1 and ")
                .arg(since_) +
            QString::fromLatin1(Where));
        return s.step() ? int(s.integer(0)) : -1;
    }
    std::vector<int> copies_;
    // Set by Send; before the first send it is 0 and Entrusts would count the orders already
    // there.
    qint64 since_ = 0;
    int resets_ = 0;
    QStringList pushed_;
};

TEST_F(BasketTrade, CopiesDirectionAndUnitRecomputeTheRows)
{
    ASSERT_TRUE(Load(Template(1, "X", {{u"600028SS"_qs, 1000}, {u"600016SS"_qs, 100}})).isEmpty());
    // The futures line is added after the stocks but takes the first place, so below row 1 is the
    // futures and rows 2 and 3 are the stocks.
    AddFuture("IF2703ZJ", "X");
    EXPECT_EQ(Codes(), (QStringList{u"IF2703ZJ"_qs, u"600028SS"_qs, u"600016SS"_qs}));
    window_->UpdateCopy(3);
    EXPECT_DOUBLE_EQ(Num(1, "L_ENTRUST_AMOUNT"), 6);
    EXPECT_DOUBLE_EQ(Num(2, "L_ENTRUST_AMOUNT"), 3000);
    EXPECT_DOUBLE_EQ(Num(3, "L_ENTRUST_AMOUNT"), 300);
    EXPECT_DOUBLE_EQ(Num(3, "EN_BALANCE"), 300 * 3.86);
    EXPECT_DOUBLE_EQ(Num(3, "l_copy_entrust_amount"), 300);
    // Zero copies treat the legs differently: the futures line falls back to one copy of 2 lots,
    // while the stock rows go to 0 and say so in the memo.
    window_->UpdateCopy(0);
    EXPECT_DOUBLE_EQ(Num(1, "L_ENTRUST_AMOUNT"), 2) << "one copy of the futures";
    EXPECT_DOUBLE_EQ(Num(2, "L_ENTRUST_AMOUNT"), 0);
    EXPECT_EQ(Text(2, "VC_MEMO"), u"[委托数量]为零"_qs);
    // Back to one copy, so that the amounts of the closing part below are those of a single copy.
    window_->UpdateCopy(1);

    // Tradable copies when opening: the unit's cash over 6,120 + 386 a copy, its margin over
    // 2 x 3,919.8 x 300 x 0.12; the smaller.
    // (a calculation still running drops a new request)
    ASSERT_TRUE(QTest::qWaitFor([this] { return executor_->RunningCount() == 0; }, 10000));
    QCoreApplication::processEvents();
    const size_t reported = copies_.size();
    // The event is created with new because the Qt event queue takes ownership of a posted event
    // and deletes it.
    QCoreApplication::postEvent(window_, new TWindowMessageEvent(spreadmsg::CalcCopies, 0, 0));
    const int open = Tradable(reported);
    const double cash = Num(2, "EN_ENABLE_BALANCE"), margin = Num(1, "EN_ENABLE_BALANCE");
    // A copy costs 1,000 x 6.12 + 100 x 3.86 = 6,506 in cash and 2 x 3,919.8 x 300 x 0.12 =
    // 282,225.6 in margin. Balances are read from the grid, so the check does not depend on fixed
    // account figures.
    EXPECT_EQ(open, int(std::min(std::floor(cash / (6120 + 386)), std::floor(margin / (2 * 3919.8 * 300 * 0.12)))));

    // Closing: sells capped by what the unit holds, the futures line buys to close.
    auto close = Template(1, "Y", {});
    // Read before the direction changes, since that change leads to the next report without a
    // message being posted here.
    const size_t beforeClose = copies_.size();
    window_->ChangeKPDirection(close);
    EXPECT_EQ(Text(1, "C_ENTRUST_DIRECTION"), u"Y"_qs);
    EXPECT_EQ(Text(2, "C_ENTRUST_DIRECTION"), u"2"_qs);
    EXPECT_GE(Num(2, "L_ENABLE_AMOUNT"), 1000) << "the sellable amounts are fetched once";
    EXPECT_DOUBLE_EQ(Num(2, "L_ENTRUST_AMOUNT"), 1000);
    const double closable = Num(1, "L_ENABLE_AMOUNT");
    EXPECT_DOUBLE_EQ(Num(1, "L_ENTRUST_AMOUNT"), std::min(2.0, closable));
    EXPECT_TRUE(QTest::qWaitFor([this] { return window_->ClosingColumnsShown(); }, 5000));
    const int closing = Tradable(beforeClose);
    // Each row's enabled amount is divided by its amount for one copy, 2 lots, 1,000 and 100
    // shares, and the smallest whole number counts.
    EXPECT_EQ(closing, int(std::min({std::floor(closable / 2), std::floor(Num(2, "L_ENABLE_AMOUNT") / 1000),
                                     std::floor(Num(3, "L_ENABLE_AMOUNT") / 100)})));
    // The same direction again changes nothing.
    const double before = Num(2, "L_ENTRUST_AMOUNT");
    window_->ChangeKPDirection(close);
    EXPECT_DOUBLE_EQ(Num(2, "L_ENTRUST_AMOUNT"), before);

    // The same unit does nothing; another one takes its own cash for the stock rows.
    Rows().SetRecNo(2);
    Rows().Edit();
    // A balance of 1.0 serves as a mark: it survives if the window skips the request and is
    // overwritten if the balance is fetched again.
    Rows().FieldByName(u"EN_ENABLE_BALANCE"_qs).SetValue(1.0);
    Rows().Post();
    window_->ChangeAssetToBalance(3, 31, 311, u"a"_qs);
    EXPECT_DOUBLE_EQ(Num(2, "EN_ENABLE_BALANCE"), 1.0);
    // Changes the unit the window remembers to 0, so that the same request for unit 31, ignored a
    // moment ago, now counts as a change.
    window_->UpdateAsset(3, 0, 311, u"a"_qs);
    window_->ChangeAssetToBalance(3, 31, 311, u"a"_qs);
    EXPECT_GT(Num(2, "EN_ENABLE_BALANCE"), 1.0);
}

TEST_F(BasketTrade, BothLegsGoOutAndFeedThePanes)
{
    // With both switches on two boxes come up, the question before the send and the result after
    // it, hence the 2 passed to Send.
    testing_support::host::State().secConfirm = true;
    testing_support::host::State().resConfirm = true;
    ASSERT_TRUE(Load(Template(1, "X", {{u"600028SS"_qs, 1000}, {u"600016SS"_qs, 100}})).isEmpty());
    AddFuture("IF2703ZJ", "X");
    window_->UpdateCopy(1);
    const QStringList seen = Send(Template(1, "X", {}), 2);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], u"共3笔委托，买入2笔，卖出1笔。"_qs) << "the futures open sells";
    EXPECT_TRUE(seen[1].startsWith(u"成功下达委托3笔，触发风控0条。"_qs)) << seen[1].toStdString();
    // The order matters: the stock leg goes out before the futures leg, each through its own
    // service.
    EXPECT_EQ(window_->LastSend.Services, (QStringList{u"svc_single_entr"_qs, u"svc_future_entr"_qs}));
    EXPECT_EQ(window_->LastSend.AcceptedLines.size(), 3);
    EXPECT_EQ(Entrusts("vc_report_code in ('600028', '600016', 'IF2703')"), 3);
    EXPECT_EQ(Entrusts("vc_report_code = 'IF2703' and c_entrust_direction = 'X' and l_entrust_amount = 2"), 1);
    EXPECT_EQ(pushed_.size(), 3) << "the panes have all three at once";
    EXPECT_EQ(resets_, 1);
}

TEST_F(BasketTrade, AFailedStockLegStillSendsTheFuturesAndLeavesTheForm)
{
    // No question is asked here. The two boxes are the failure of the stock leg and the result of
    // the futures leg.
    testing_support::host::State().secConfirm = false;
    testing_support::host::State().resConfirm = true;
    ASSERT_TRUE(Load(Template(1, "X", {{u"600028SS"_qs, 1000}})).isEmpty());
    AddFuture("IF2703ZJ", "X");
    window_->UpdateCopy(1);
    // Without its service the stock call fails, while the futures service is still there to take
    // its order.
    bo_.services().remove(u"svc_single_entr"_qs);
    const QStringList seen = Send(Template(1, "X", {}), 2);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_FALSE(seen[0].isEmpty()) << "the stock leg's failure";
    EXPECT_TRUE(seen[1].startsWith(u"成功下达委托1笔"_qs));
    EXPECT_EQ(window_->LastSend.FailedLines.size(), 1);
    EXPECT_TRUE(window_->LastSend.FailedLines[0].startsWith(u"600028|"_qs));
    EXPECT_EQ(Entrusts("vc_report_code = 'IF2703'"), 1);
    EXPECT_EQ(pushed_, QStringList{u"IF2703"_qs});
    EXPECT_EQ(resets_, 0) << "half a basket is not done";
}

TEST_F(BasketTrade, WithoutConfirmationFailingRowsAreLeftOutAndThirtyGoTogether)
{
    testing_support::host::State().secConfirm = false;
    testing_support::host::State().resConfirm = false;
    ASSERT_TRUE(Load(Template(1, "X", {{u"600028SS"_qs, 1000}})).isEmpty());
    AddFuture("IF2703ZJ", "X");
    // The futures row without margin fails and goes unsaid; the stock goes.
    Rows().SetRecNo(1);
    Rows().Edit();
    Rows().FieldByName(u"EN_ENABLE_BALANCE"_qs).SetValue(0.0);
    Rows().Post();
    // Zero boxes are expected: the row that fails its check is dropped without a message and no
    // result is shown.
    EXPECT_TRUE(Send(Template(1, "X", {}), 0).isEmpty());
    EXPECT_EQ(window_->LastSend.Services, QStringList{u"svc_single_entr"_qs});
    EXPECT_EQ(Entrusts("vc_report_code = '600028'"), 1);
    EXPECT_EQ(Entrusts("vc_report_code = 'IF2703'"), 0);
    EXPECT_EQ(resets_, 0) << "no result dialog, no reset";

    // 29 stock orders go through the single service, 30 through the basket service.
    for (int n : {29, 30}) {
        TFundChannelAndHolder c;
        // The stockholder account and the seat are looked up for fund 3 on market 1 and copied
        // into each order below.
        GetFundChannelAndHolder(3, u"1"_qs, QString(), c);
        std::vector<std::unique_ptr<TIN_SINGLE_ENTRUST>> stock;
        for (int i = 0; i < n; ++i) {
            auto e = std::make_unique<TIN_SINGLE_ENTRUST>();
            e->l_operator_no = 3;
            e->l_fund_id = 3;
            e->l_asset_id = 31;
            e->l_basecombi_id = 311;
            e->c_market_no = u"1"_qs;
            e->vc_stockholder_id = c.StockholderId;
            e->vc_report_seat = c.Seat;
            e->vc_report_code = u"600028"_qs;
            e->c_entrust_direction = u"1"_qs;
            e->l_entrust_amount = 100;
            e->en_entrust_price = 6.12;
            e->c_price_type = u"0"_qs;
            e->c_invest_type = u"1"_qs;
            e->c_launch_flag = u"D"_qs;
            e->judgerisk = 1;
            stock.push_back(std::move(e));
        }
        std::vector<std::unique_ptr<TFUTURE_ENTRUST>> none;
        // The result is created anew for each count, so the lines and entries of the 29 orders are
        // not added to those of the 30.
        TBasketSendResult r;
        SendOrdersTask(stock, none, {}, u"20261231"_qs, r);
        EXPECT_EQ(r.Services, QStringList{n < 30 ? u"svc_single_entr"_qs : u"svc_entrustcombi"_qs});
        EXPECT_EQ(r.AcceptedLines.size(), n) << r.FailedLines.join(u'\n').toStdString();
        EXPECT_EQ(int(r.Entries.size()), n);
    }
}

TEST_F(BasketTrade, NothingSelectedSaysSo)
{
    testing_support::host::State().secConfirm = true;
    ASSERT_TRUE(Load(Template(1, "X", {{u"600028SS"_qs, 1000}})).isEmpty());
    // Rows count from 0 here, while Num, Text and SetRecNo count from 1. The basket's one row is
    // unticked, leaving nothing to send.
    window_->SetTicked(0, false);
    const QStringList seen = Send(Template(1, "X", {}), 1);
    EXPECT_EQ(seen, QStringList{u"没有可以下达的委托!"_qs});
    EXPECT_FALSE(window_->Sending());
}

}  // namespace
