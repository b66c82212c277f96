// The mini order ticket: its price and close-kind rules on their own, then the window over
// lina's demo desk of a real back office: the field checks' texts, the shortfall policy of
// parameter 70008 at the send, a market order's record and the locks.

#include "futures/quick/frmminientrust.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/journal.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/desk/tests/futurepaneldesk.h"
#include "futures/quick/minientrustrules.h"
#include "orders/entruststore/entruststoremanager.h"
#include "orders/realdeal/realdealstoremanager.h"
#include "orders/services/send/panehooks.h"
#include "testing/modal.h"

#include <QSpinBox>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using futures::miniticket::TMiniQuote;

// Keeps the text before the first line feed of each box message. A message without one is kept
// whole and an empty one stays as an empty entry, so the list still has one entry per box and its
// size can be compared.
QStringList FirstLines(const QStringList& boxes)
{
    QStringList out;
    for (const QString& b : boxes)
        out << b.section(QLatin1Char('\n'), 0, 0);
    return out;
}

// ---- prices --------------------------------------------------------------------------------

TEST(MiniTicketPrices, DefaultsFollowTheBaseTheLetterAndTheQuote)
{
    // As the rows use them, the four numbers are the last price, the best bid, the best ask and a
    // fallback. When the last price is 0 the fallback is returned as it is, without ticks: noLast
    // gives 3400 for "V", not 3400.4.
    const TMiniQuote quote{3500, 3499.8, 3500.2, 3400};
    const TMiniQuote noLast{0, 0, 0, 3400};
    const struct {
        const char* base;
        const char* letter;
        TMiniQuote quote;
        bool allowMarket;
        // The market and the allowance matter to the "市价" rows. On "7" the type becomes "1" with
        // price 0; on "3" the type becomes "2" and a substitute is asked for; where market orders
        // are not allowed, price 0 comes back and the type is not written.
        const char* market;
        double price;
        const char* type;  // "-" left as it was
        bool substitute;
    } cases[] = {
        {"最新价", "V", quote, true, "7", 3500.4, "2", false}, {"最新价", "Y", quote, true, "7", 3500, "2", false},
        {"最新价", "X", quote, true, "7", 3499.6, "2", false}, {"最新价", "W", quote, true, "7", 3499.6, "2", false},
        {"最新价", "V", noLast, true, "7", 3400, "2", false},  {"买一价", "V", quote, true, "7", 3500.2, "2", false},
        {"卖一价", "X", quote, true, "7", 3499.8, "2", false}, {"", "X", quote, true, "7", 3500, "2", false},
        {"", "V", noLast, true, "7", 3400, "2", false},        {"", "W", quote, true, "7", 0, "-", false},
        {" ", "W", quote, true, "7", 3500, "2", false},        {"市价", "V", quote, true, "7", 0, "1", false},
        {"市价", "V", quote, true, "3", 0, "2", true},         {"市价", "V", quote, false, "7", 0, "-", false},
        {"最新价", "", quote, true, "7", 0, "-", false},
    };
    for (const auto& c : cases) {
        // Seeded with a mark that is no price type, so a call that leaves the type alone can be
        // told from one that writes "2". Both outputs are declared inside the loop so that no row
        // inherits the result of the row before.
        QString type = QStringLiteral("-");
        bool substitute = false;
        // Two ticks of 0.2 shift the base by 0.4 against the sender: "V" on the last price gives
        // 3500 + 0.4 = 3500.4, "X" and "W" give 3499.6, and "V" on the bid gives 3499.8 + 0.4 =
        // 3500.2. "Y" on the last price stays at 3500. An empty base adds no ticks.
        const double p = futures::miniticket::EntryDefaultPrice(QString::fromUtf8(c.base), 2, QLatin1String(c.letter), 0.2,
                                                                c.quote, c.allowMarket, QLatin1String(c.market), type,
                                                                substitute);
        const std::string at = std::string(c.base) + "/" + c.letter + "/" + c.market;
        // The tick of 0.2 has no exact binary form, so the sums are compared with a tolerance
        // instead of for equality.
        EXPECT_NEAR(p, c.price, 1e-9) << at;
        EXPECT_EQ(type, QString::fromLatin1(c.type)) << at;
        EXPECT_EQ(substitute, c.substitute) << at;
    }
}

TEST(MiniTicketPrices, TheSubstituteTakesItsBaseElseTheOtherSidesBest)
{
    // The same quote as in the test above but with one tick: "V" on the last price gives 3500.2,
    // "Y" on the bid 3499.8 + 0.2 = 3500, "X" on the ask 3500.2 - 0.2 = 3500. An empty or unknown
    // base takes the opposite best price without a tick: the ask 3500.2 for "V", the bid 3499.8
    // for "X".
    const TMiniQuote quote{3500, 3499.8, 3500.2, 3400};
    const struct {
        const char* base;
        const char* letter;
        double price;
        bool known;
    } cases[] = {
        {"最新价", "V", 3500.2, true}, {"最新价", "W", 3499.8, true}, {"买一价", "Y", 3500, true},
        {"卖一价", "X", 3500, true},   {"", "V", 3500.2, true},       {"其他", "X", 3499.8, true},
        {"最新价", "", 0, false},
    };
    for (const auto& c : cases) {
        // Tells a price that could be worked out from the 0 returned when there is no direction
        // letter; the price alone would not show the difference.
        bool known = false;
        const double p = futures::miniticket::SubstitutePrice(QString::fromUtf8(c.base), 1, QLatin1String(c.letter), 0.2,
                                                              quote, known);
        EXPECT_NEAR(p, c.price, 1e-9) << c.base << "/" << c.letter;
        EXPECT_EQ(known, c.known) << c.base << "/" << c.letter;
    }
}

// ---- close kinds ---------------------------------------------------------------------------

TEST(MiniTicketCloseKinds, ShanghaiClosesByDayAndOpensCarryNone)
{
    // Each side holds 5, of which 3 are from yesterday, so 2 are from today. These three numbers
    // are the limits that the amounts below are set against.
    orders::TFutureEntrust order;
    order.LongAmount = 5;
    order.YesLongAmount = 3;
    order.ShortAmount = 5;
    order.YesShortAmount = 3;
    const struct {
        const char* market;
        // Without pcSet2, "J" is measured against today's 2 and becomes kind "3", while "P" is
        // measured against yesterday's 3 and becomes "4". With pcSet2 the whole side of 5 counts
        // and the kinds are "1" and "2"; preToday then turns the "P" kind from "2" into "1".
        bool pcSet2, preToday;
        const char* type;
        // Side "1" closes the short position and "2" the long one, which is why the refusals for
        // "1" speak of 空头 and those for "2" of 多头.
        const char* side;
        // The amounts sit on both sides of a limit: 3 against today's 2 is refused and 2 passes; 4
        // against yesterday's 3 is refused and 3 passes; 6 against the whole 5 is refused and 5
        // passes. On market "4" even 9 goes through, as no day split is made there.
        double amount;
        const char* current;
        const char* kind;
        const char* refusal;
    } cases[] = {
        {"4", false, false, "P", "2", 9, "4", "0", ""},
        {"3", false, false, "K", "1", 9, "4", "0", ""},  // the previous close's kind does not stay
        {"3", false, false, "J", "1", 3, "0", "3", "今空头可平数量不足。"},
        {"3", false, false, "J", "1", 2, "0", "3", ""},
        {"3", false, false, "J", "2", 3, "0", "3", "今多头可平数量不足。"},
        {"3", false, false, "P", "1", 4, "0", "4", "昨空头可平数量不足。"},
        {"3", false, false, "P", "2", 3, "0", "4", ""},
        {"3", true, false, "J", "2", 6, "0", "1", "多头可平数量不足。"},
        {"3", true, false, "P", "1", 5, "0", "2", ""},
        {"3", true, true, "P", "1", 6, "0", "1", "空头可平数量不足。"},
        {"3", false, true, "P", "2", 1, "2", "2", ""},
    };
    for (const auto& c : cases) {
        const futures::miniticket::TCloseKind k = futures::miniticket::CloseKindOf(
            QLatin1String(c.market), c.pcSet2, c.preToday, QLatin1String(c.type), QLatin1String(c.side), c.amount, order,
            QLatin1String(c.current));
        const std::string at = std::string(c.market) + c.type + c.side + " " + std::to_string(c.amount) +
                               (c.pcSet2 ? " set2" : "") + (c.preToday ? " today" : "");
        EXPECT_EQ(k.Kind, QLatin1String(c.kind)) << at;
        EXPECT_EQ(k.Refusal, QString::fromUtf8(c.refusal)) << at;
        if (!k.Refusal.isEmpty()) {
            // The question is the refusal with its final full stop cut and put back in front of
            // the prompt, so "今空头可平数量不足。" becomes "今空头可平数量不足。是否继续下达？". A change to one text must
            // keep the other in step.
            EXPECT_EQ(k.Question, k.Refusal.chopped(1) + QStringLiteral("。是否继续下达？")) << at;
        }
    }
}

// ---- the window on lina's desk -------------------------------------------------------------

class MiniEntrust : public FuturePanelDesk {
protected:
    void SetUp() override
    {
        // The base goes first, because the skin directory and the back office used below are taken
        // from it. The layout directory is made for operator 3, where the lock file is later read
        // from.
        FuturePanelDesk::SetUp();
        QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/3/layout")));
        // A second unit of her account, so that the unit row shows and locks.
        bo_.exec(QStringLiteral("insert into tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) values "
                                "(39, 3, '安心债券-期货单元', '1')"));
        bo_.exec(QStringLiteral("insert into tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, "
                                "c_status) values (391, 3, 39, 'ZH391', '期货组合', '1')"));
        // The new unit needs a right at both levels: one row for unit 39 with combination 0, and
        // one for its combination 391.
        bo_.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, "
                                "vc_rights) values (3, '2', 3, 39, 0, '1'), (3, '3', 3, 39, 391, '12')"));
        // The rows above were written straight to the database, so the tables held in memory are
        // loaded again before a ticket reads them.
        RefreshMemStore(QStringLiteral("topmenurights,tcombi,tasset,tfundinfo,tsysparameter,toperconfigure,tassetday,"
                                       "tstockholder,tentruststockholder,topfundright"));
    }
    void TearDown() override
    {
        // The ticket is destroyed while the stores and the desk still exist, then the stores, then
        // the desk itself. Another order would pull them from under a living window.
        ticket_.reset();
        orders::FreeRealDealStoreInstance();
        orders::FreeEntrustStoreInstance();
        FuturePanelDesk::TearDown();
    }
    void Open()
    {
        // When a test opens again, the new ticket is constructed before the assignment destroys
        // the old one, so for a moment two exist.
        ticket_ = std::make_unique<futures::TfrmMiniEntrust>();
        // Messages that come up while the window is shown are answered and dropped here; a test
        // that cares about them has to collect them itself.
        RefuseBoxesDuring([&] { ticket_->show(); });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ticket_.get()));
        ASSERT_TRUE(ticket_->Shown());
    }
    QStringList RefuseBoxesDuring(const std::function<void()>& fn)
    {
        // The qualified name is needed: inside the class the plain one would find this method and
        // call itself without end.
        return FirstLines(testing_support::RefuseBoxesDuring(fn));
    }
    // Lina's unit 31 with IF2701 and a direction and close type that passed their checks.
    void Enter(const char* side, const char* closeType)
    {
        // The fields are filled in the order they depend on each other: account, unit, contract,
        // then direction and close type. Setting a value here goes together with an explicit call
        // of the change handler or check that belongs to it. Price and amount are left to the
        // test.
        const QStringList boxes = RefuseBoxesDuring([&] {
            ticket_->bcFund->SetValue(QStringLiteral("3"));
            // Called by hand after the account is set and before the unit is, so that the unit is
            // chosen with the account's change already handled.
            ticket_->bcFundChange();
            ticket_->bcAsset->SetValue(QStringLiteral("31"));
            ASSERT_TRUE(ticket_->bcFundValidate());
            ASSERT_TRUE(ticket_->bcAssetValidate());
            ticket_->bcStockCode->SetInterCode(QStringLiteral("IF2701ZJ"));
            ASSERT_TRUE(ticket_->bcStockCodeValidate());
            ticket_->bcEntrustDirection->SetValue(QLatin1String(side));
            ticket_->bcCloseType->SetValue(QLatin1String(closeType));
            ASSERT_TRUE(ticket_->bcCloseTypeValidate());
        });
        // A box here means that the starting state was refused, which is reported at once instead
        // of showing up later as a puzzling failure of the test.
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    }
    QString Newest(const char* columns)
    {
        // The argument is pasted in as SQL text, so it may be a whole expression and not just a
        // column name. The highest serial number picks the latest order of operator 3 in this
        // contract.
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select %1 from tentrusts where l_operator_no = 3 and vc_inter_code = 'IF2701ZJ' "
                                   "order by l_entrust_serial_no desc limit 1")
                        .arg(QLatin1String(columns)))
            .toString();
    }
    // The futures entrust service's calls so far.
    int Calls()
    {
        // The count covers the whole journal since the desk was set up, so a test takes it before
        // an action and compares afterwards.
        int n = 0;
        for (const JournalEntry& e : bo_.office().journal().entries())
            n += e.service == QLatin1String("svc_future_entr") ? 1 : 0;
        return n;
    }
    // Empty until Open is called, so Enter and the checks need Open first.
    std::unique_ptr<futures::TfrmMiniEntrust> ticket_;
};

// The units read between their edits and the arrows: neither runs into its stepper.
TEST_F(MiniEntrust, TheUnitsStandClearOfTheArrows)
{
    Open();
    Enter("1", "K");
    const std::pair<TBcEdit*, QSpinBox*> rows[] = {{ticket_->edtEntrustPrice, ticket_->udPrice},
                                                   {ticket_->edtEntrustAmount, ticket_->udAmount}};
    for (const auto& [edit, arrows] : rows) {
        QWidget* unit = edit->UnitLabel();
        ASSERT_TRUE(unit->isVisible()) << edit->objectName().toStdString();
        // Both geometries are relative to the parent widget, so the overlap test below means
        // something only when the parent is the same.
        EXPECT_EQ(unit->parentWidget(), arrows->parentWidget());
        EXPECT_FALSE(unit->geometry().intersects(arrows->geometry())) << edit->objectName().toStdString();
        EXPECT_LT(edit->geometry().right(), unit->geometry().left());
    }
}

TEST_F(MiniEntrust, PriceAndAmountChecksSayExactlyWhatIsWrong)
{
    Open();
    Enter("1", "K");
    // The price rows rest on this tick: 3900.1 / 0.2 = 19500.5 is refused, 3900.2 / 0.2 = 19501
    // passes.
    ASSERT_NEAR(ticket_->Entrust().PriceTick, 0.2, 1e-9);
    // The quote's limits stand beyond the size test: a price of the size limit gets that far.
    const struct {
        // The order of the checks shows here. 1000000000.5 is also off the tick, yet only the size
        // message appears, so the first failure ends the check.
        double price;
        const char* box;
    } prices[] = {
        {1000000000, "委托价格必须在涨跌停范围之内。"},
        {1000000000.5, "委托价格需要小于等于1,000,000,000。"},
        {3900.1, "委托价格必须是最小价差(0.200)的整数倍。"},
        {3900.2, ""},
        {0, "限价委托，委托价格必须大于零"},
    };
    for (const auto& c : prices) {
        ticket_->edtEntrustPrice->SetAsFloat(c.price);
        bool passed = false;
        const QStringList boxes = RefuseBoxesDuring([&] { passed = ticket_->edtEntrustPriceValidate(); });
        EXPECT_EQ(boxes.join(u'|'), QString::fromUtf8(c.box)) << c.price;
        // An empty expected text means that the price must pass; any text means that it must be
        // refused, so the result and the message cannot drift apart.
        EXPECT_EQ(passed, *c.box == '\0') << c.price;
    }
    const struct {
        // 999999999 is just under the size limit and so reaches the next rule, the contract's
        // maximum of 20 for a limit buy; 1000000000 is stopped before that.
        qint64 amount;
        int unit;
        const char* box;
    } amounts[] = {
        {1000000000, 1, "委托数量不能大于等于001,000,000,000。"},
        {999999999, 1, "限价买入委托数量不能超过20"},
        {0, 1, "委托数量必须大于零。"},
    };
    for (const auto& c : amounts) {
        ticket_->edtEntrustAmount->SetAsInt64(c.amount);
        const QStringList boxes = RefuseBoxesDuring([&] { ticket_->edtEntrustAmountValidate(); });
        EXPECT_EQ(boxes.join(u'|'), QString::fromUtf8(c.box)) << c.amount;
    }
    // A contract traded in twos refuses three.
    Exec(QStringLiteral("update tfuturesinfo set l_buy_unit = 2, l_sell_unit = 2 where vc_inter_code = 'IF2701ZJ'"),
         QStringLiteral("tfuturesinfo"));
    // The contract's check has to run again after the table has changed, so that the ticket works
    // with the unit of 2. The 3 below is then no multiple of it.
    Enter("1", "K");
    ticket_->edtEntrustAmount->SetAsInt64(3);
    EXPECT_EQ(RefuseBoxesDuring([&] { EXPECT_FALSE(ticket_->edtEntrustAmountValidate()); }),
              QStringList{QStringLiteral("委托数量必须为最小买卖单位(2)的整数倍。")});
}

TEST_F(MiniEntrust, ASuspendedContractIsRefusedAndLetGo)
{
    Open();
    Enter("1", "K");
    // The lock is set first so that the test can show that a refused contract also loses its lock.
    // Otherwise the field would stay disabled with a contract that cannot be traded.
    RefuseBoxesDuring([&] { ticket_->btnLockStockCode->click(); });
    ASSERT_FALSE(ticket_->bcStockCode->isEnabled());
    Exec(QStringLiteral("update tstockinfo set c_stop_flag = '1' where vc_inter_code = 'IF2701ZJ'"),
         QStringLiteral("tstockinfo"));
    // Starts as true so that the false expected below can only come from the check.
    bool passed = true;
    const QStringList boxes = RefuseBoxesDuring([&] { passed = ticket_->bcStockCodeValidate(); });
    EXPECT_FALSE(passed);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("该合约已停牌，无法继续。")});
    EXPECT_TRUE(ticket_->bcStockCode->isEnabled()) << "the lock gives way";
    EXPECT_EQ(ticket_->btnLockStockCode->text(), QStringLiteral("锁定"));
}

TEST_F(MiniEntrust, ASaleToCloseAboveTheLongSideFollowsParameter70008)
{
    const struct {
        // Without a row the shortfall is a plain refusal. With "1" it is a question, which the box
        // helper declines, so nothing is sent. With "5" the ticket raises no shortfall message and
        // makes the call.
        const char* parameter;  // none: no row
        const char* box;
        bool sent;
    } cases[] = {
        {nullptr, "多头可平数量不足。", false},
        {"1", "多头可平数量不足。是否继续下达？", false},
        {"5", "", true},  // the ticket lets it go; the back office has its say
    };
    for (const auto& c : cases) {
        // The row of the round before is removed first, so the null case really runs without a
        // parameter and the insert never meets an old row.
        Exec(QStringLiteral("delete from tsysparameter where l_serial_no = 70008"), QStringLiteral("tsysparameter"));
        if (c.parameter)
            Exec(QStringLiteral("insert into tsysparameter (l_serial_no, vc_value) values (70008, '%1')")
                     .arg(QLatin1String(c.parameter)),
                 QStringLiteral("tsysparameter"));
        Open();
        Enter("2", "P");
        ASSERT_EQ(ticket_->Entrust().EntrustDirection, QStringLiteral("W"));
        const double longs = ticket_->Entrust().LongAmount;
        // One more than the long position, the smallest amount that exceeds what can be closed.
        ticket_->edtEntrustAmount->SetAsInt64(qint64(longs) + 1);
        const int calls = Calls();
        bool sent = true;
        const QStringList boxes = RefuseBoxesDuring([&] { sent = ticket_->SendOrder(); });
        const char* at = c.parameter ? c.parameter : "none";
        if (*c.box)
            EXPECT_EQ(boxes.join(u'|'), QString::fromUtf8(c.box)) << at;
        else
            EXPECT_FALSE(boxes.join(u'|').contains(QStringLiteral("可平数量不足"))) << at;
        // Checked in one direction only: an order that must not go out may not report success, but
        // with "5" the back office may still reject it and SendOrder may return false. The count
        // of calls below decides whether it was handed over.
        EXPECT_FALSE(sent && !c.sent) << at;
        EXPECT_EQ(Calls() > calls, c.sent) << at << ": the order reached the back office";
    }
}

TEST_F(MiniEntrust, AMarketOrderGoesOutWithoutAPriceAndIsValuedAtTheLast)
{
    Open();
    Enter("1", "K");
    // The contract has to accept market orders, or the button below could not switch the type.
    ASSERT_NE(ticket_->Entrust().MarketOrderFlag, QStringLiteral("0"));
    ticket_->btnMarketPrice->click();
    EXPECT_EQ(ticket_->Entrust().PriceType, QStringLiteral("1"));
    // The caption names the mode that the next press would switch to, so it reads 限价 while a
    // market order is set.
    EXPECT_EQ(ticket_->btnMarketPrice->text(), QStringLiteral("限价"));
    EXPECT_FALSE(ticket_->edtEntrustPrice->isEnabled());
    ticket_->edtEntrustAmount->SetAsInt64(1);
    bool sent = false;
    const QStringList boxes = RefuseBoxesDuring([&] { sent = ticket_->SendOrder(); });
    EXPECT_TRUE(sent) << boxes.join(u'|').toStdString();
    // The middle part is a comparison that yields 1 when the stored price is 0, so "1/1/V" reads
    // as market type, no price, direction "V".
    EXPECT_EQ(Newest("c_price_type || '/' || (en_entrust_price = 0) || '/' || c_entrust_direction"),
              QStringLiteral("1/1/V"));
    // With no price of its own the order of one lot is valued at last price times multiplier. The
    // check that the last price is above 0 keeps this from passing as 0 = 0.
    EXPECT_NEAR(ticket_->Entrust().ContractValue, ticket_->Entrust().LastPrice * ticket_->Entrust().Multiplier, 1e-6);
    EXPECT_GT(ticket_->Entrust().LastPrice, 0);
}

TEST_F(MiniEntrust, ASendChecksTheTypedFieldAndNeedsAPassedContract)
{
    Open();
    // No contract yet: nothing goes out.
    const int before = Calls();
    QStringList boxes = RefuseBoxesDuring([&] { ticket_->btnYes->click(); });
    EXPECT_EQ(boxes, QStringList{QStringLiteral("请输入合约代码。")});
    EXPECT_EQ(Calls(), before);

    // A price typed off the tick and "确定" at once: the price's check speaks, nothing goes out.
    Enter("1", "K");
    ticket_->edtEntrustAmount->SetAsInt64(1);
    // An edit can report the focus only in an active window, and this case is about a value still
    // being typed, so the window is activated and the focus awaited before the price is set.
    ticket_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ticket_.get()));
    ticket_->edtEntrustPrice->ValueEdit()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticket_->edtEntrustPrice->ValueEdit()->hasFocus(); }, 5000));
    ticket_->edtEntrustPrice->SetAsFloat(3500.1);
    // The handler is called directly and the focus stays in the price edit, so the refusal comes
    // from the send itself and not from leaving the field. 3500.1 / 0.2 = 17500.5, which is off
    // the tick.
    boxes = RefuseBoxesDuring([&] { ticket_->btnYesClick(); });
    EXPECT_EQ(boxes, QStringList{QStringLiteral("委托价格必须是最小价差(0.200)的整数倍。")});
    EXPECT_EQ(Calls(), before);
}

// The order goes out as a smart order: parts the back office answers for enter the store each
// with its own number and amount, and the confirmation shows the order's margin.
TEST_F(MiniEntrust, AnOrderTheBackOfficeSplitsEntersTheStoreAsItsParts)
{
    SetOperatorParam(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("chkKPCSecond"), QStringLiteral("1"));
    Open();
    Enter("1", "K");
    ticket_->edtEntrustAmount->SetAsInt64(2);
    // From here the service answers with this fixed reply: the order of 2 comes back as two rows
    // of 1, numbered 801 and 802 in the same batch 9.
    bo_.office().loadScript(QStringLiteral(R"({"services": {"svc_future_entr": {"reply": {"datasets": [{
        "fields": [{"name": "ErrCode", "type": "I"}, {"name": "ErrMsg", "type": "S", "width": 255},
                   {"name": "l_entrust_serial_no", "type": "I"}, {"name": "l_batch_serial_no", "type": "I"},
                   {"name": "l_basecombi_id", "type": "I"}, {"name": "vc_report_code", "type": "S"},
                   {"name": "c_market_no", "type": "S"}, {"name": "c_entrust_direction", "type": "S"},
                   {"name": "l_entrust_amount", "type": "I"}, {"name": "en_price", "type": "F", "scale": 4},
                   {"name": "en_balance", "type": "F", "scale": 4}],
        "rows": [[0, "", 801, 9, 311, "IF2701", "7", "V", 1, 3500, 0],
                 [0, "", 802, 9, 311, "IF2701", "7", "V", 1, 3500, 0]]}]}}}})")
                                .toUtf8());
    QStringList handed;
    // The hook is shared by the whole process and the lambda refers to a local list, so it has to
    // be taken out again before this test returns.
    orders::TEntrustStoreHooks::SetSubscribeData(
        [&handed](std::vector<orders::RSubscribeData>& Records, int Last, const QString& Kind) {
            // Last is the index of the final record, not a count, hence the <= in the loop; -1
            // would mean no records.
            for (int i = 0; i <= Last; ++i)
                handed << QStringLiteral("%1:%2:%3")
                              .arg(Kind)
                              .arg(Records[size_t(i)].l_entrust_serial_no)
                              .arg(Records[size_t(i)].en_entrust_amount);
            return 1;
        });
    QString confirmation;
    // Registered before the send, because a modal box holds up SendOrder until it is closed. The
    // text is read first, as the box is gone after CloseBox.
    testing_support::WhenModal([&](QWidget* box) {
        confirmation = testing_support::BoxText(box);
        testing_support::CloseBox(box);
    });
    bool sent = false;
    const QStringList boxes = RefuseBoxesDuring([&] { sent = ticket_->SendOrder(); });
    orders::TEntrustStoreHooks::SetSubscribeData(nullptr);
    EXPECT_TRUE(sent) << boxes.join(u'|').toStdString();
    // A margin of 0 would make the text comparison below prove little, so a real amount is
    // required first.
    ASSERT_GT(ticket_->Entrust().Deposit, 0);
    EXPECT_TRUE(
        confirmation.contains(QStringLiteral("保 证 金：") + FormatFloatMask(ticket_->Entrust().Deposit, u"#,##0.00")))
        << confirmation.toStdString();
    // Each entry is kind, serial number and amount. Two entries of 1 show that the parts were
    // handed over, not the single order of 2.
    EXPECT_EQ(handed, (QStringList{QStringLiteral("1:801:1"), QStringLiteral("1:802:1")}));
}

// "确定" again while the first order's result box is open (a key reaches the ticket under the
// box) places nothing more: one box, one call.
TEST_F(MiniEntrust, ASecondPressWhileTheResultBoxIsOpenIsNoSecondOrder)
{
    SetOperatorParam(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("chkKPCSuccess"), QStringLiteral("1"));
    Open();
    Enter("1", "K");
    ticket_->edtEntrustAmount->SetAsInt64(1);
    const int before = Calls();
    int boxes = 0;
    QStringList during;
    // This runs while the outer btnYesClick is still waiting on its box, so the inner call is a
    // true second press in the middle of the first. Closing the box afterwards lets the outer call
    // return.
    testing_support::WhenModal([&](QWidget* box) {
        ++boxes;
        during = RefuseBoxesDuring([&] { ticket_->btnYesClick(); });
        testing_support::CloseBox(box);
    });
    ticket_->btnYesClick();
    EXPECT_EQ(boxes, 1);
    // Exactly one call more: none would mean that the first order was lost, two that the second
    // press got through. The inner press's messages are printed on failure.
    EXPECT_EQ(Calls(), before + 1) << during.join(u'|').toStdString();
}

// The compact desk's ticket as far as the hand-over goes.
class DeskTicket : public QWidget, public futures::TMiniEntrustForm {
public:
    // The desk's values leave through this method when the ticket asks for them;
    // LoadMiniEntrustInfo takes the ticket's values back and keeps them for the checks.
    void WriteMiniEntrustInfo(futures::TMiniEntrustInfo& Info) override { Info.Assign(given); }
    void LoadMiniEntrustInfo(const futures::TMiniEntrustInfo& Info) override { loaded = Info; }
    futures::TMiniEntrustInfo given, loaded;
};

TEST_F(MiniEntrust, OpensWithTheDesksValuesAndLocksAndHandsThemBackAtTheClose)
{
    DeskTicket desk;
    futures::SetMiniEntrustTarget(&desk);
    desk.given.FundId = 3;
    desk.given.AssetId = 39;
    // Unit, contract and close type are given as locked, while direction and account are not, so
    // the checks below can tell that each lock is carried on its own.
    desk.given.AssetLocked = true;
    desk.given.ReportCode = QStringLiteral("IF2701ZJ");
    desk.given.CodeLocked = true;
    desk.given.Direction = QStringLiteral("2");
    desk.given.CloseType = QStringLiteral("P");
    desk.given.CloseTypeLocked = true;
    desk.given.Price = 3500.2;
    desk.given.Amount = 2;
    // The values have to be fetched before the ticket opens, since it takes them over while it is
    // being shown.
    futures::PullMiniEntrustInfoFromForm();
    Open();
    EXPECT_EQ(ticket_->bcAsset->GetValue(), QStringLiteral("39"));
    EXPECT_FALSE(ticket_->bcAsset->isEnabled());
    EXPECT_EQ(ticket_->bcStockCode->GetInterCode(), QStringLiteral("IF2701ZJ"));
    EXPECT_FALSE(ticket_->bcStockCode->isEnabled());
    EXPECT_EQ(ticket_->bcEntrustDirection->GetValue(), QStringLiteral("2"));
    EXPECT_TRUE(ticket_->bcEntrustDirection->isEnabled());
    EXPECT_EQ(ticket_->bcCloseType->GetValue(), QStringLiteral("P"));
    EXPECT_FALSE(ticket_->bcCloseType->isEnabled());
    EXPECT_DOUBLE_EQ(ticket_->edtEntrustPrice->GetAsFloat(), 3500.2);
    EXPECT_EQ(ticket_->edtEntrustAmount->GetAsInt64(), 2);
    // Locked through the lock buttons: the lock file knows the contract.
    EXPECT_EQ(IniFile(skin_->dir().file(QStringLiteral("UserData/3/layout/LockConfig.ini")))
                  .readString(QStringLiteral("TfrmMiniEntrust"), QStringLiteral("bcStockCode"), QString()),
              QStringLiteral("IF2701ZJ"));

    // Closed: hidden, the values back on the desk's ticket; a host without "ShowMainFrame" says so.
    RefuseBoxesDuring([&] { ticket_->btnLockBuySale->click(); });
    // Changed from the 2 that was given, so the 3 expected after the close can only come from the
    // ticket. The direction's lock set just before serves the same purpose.
    ticket_->edtEntrustAmount->SetAsInt64(3);
    const QStringList boxes = RefuseBoxesDuring([&] { ticket_->close(); });
    // The single box has to be there before first() is used on the list.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().endsWith(QStringLiteral("文件中未找到函数ShowMainFrame"))) << boxes.first().toStdString();
    EXPECT_FALSE(ticket_->isVisible());
    EXPECT_EQ(desk.loaded.AssetId, 39);
    EXPECT_TRUE(desk.loaded.AssetLocked);
    EXPECT_EQ(desk.loaded.ReportCode, QStringLiteral("IF2701ZJ"));
    EXPECT_TRUE(desk.loaded.CodeLocked && desk.loaded.DirectionLocked && desk.loaded.CloseTypeLocked);
    EXPECT_FALSE(desk.loaded.FundLocked);
    EXPECT_EQ(desk.loaded.Direction, QStringLiteral("2"));
    EXPECT_EQ(desk.loaded.CloseType, QStringLiteral("P"));
    EXPECT_EQ(desk.loaded.Amount, 3);
    // The handed-over values outlive the ticket, so they are reset to defaults; otherwise the next
    // ticket opened in this process could start with them.
    futures::SetMiniEntrustInfo(futures::TMiniEntrustInfo());
}

TEST_F(MiniEntrust, LocksKeepTheirFieldsAndCtrlUFreesEveryOne)
{
    Open();
    // Her one account needs no choice; her two units do.
    EXPECT_FALSE(ticket_->bcFund->isVisible());
    ASSERT_TRUE(ticket_->bcAsset->isVisible());
    ticket_->bcAsset->SetValue(QStringLiteral("39"));
    QStringList boxes = RefuseBoxesDuring([&] { ticket_->btnLockAsset->click(); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    EXPECT_FALSE(ticket_->bcAsset->isEnabled());
    EXPECT_EQ(ticket_->btnLockAsset->text(), QStringLiteral("解锁"));
    EXPECT_TRUE(ticket_->bcFund->isEnabled()) << "a hidden account is no account to lock";
    // The account again: it still offers the locked unit, which keeps its lock.
    RefuseBoxesDuring([&] { ticket_->bcFundChange(); });
    EXPECT_FALSE(ticket_->bcAsset->isEnabled());
    EXPECT_EQ(ticket_->bcAsset->GetValue(), QStringLiteral("39"));
    RefuseBoxesDuring([&] { ticket_->btnLockAsset->click(); });
    // Possible only after the second press of the lock button has freed the unit; it also puts the
    // unit back to the one that Enter uses.
    ticket_->bcAsset->SetValue(QStringLiteral("31"));

    Enter("1", "K");
    for (QPushButton* b :
         {ticket_->btnLockAsset, ticket_->btnLockStockCode, ticket_->btnLockBuySale, ticket_->btnLockCloseType})
        RefuseBoxesDuring([&] { b->click(); });
    // The list type is spelled out so that pointers to different controls convert to QWidget*;
    // plain braces would need them to share one type.
    for (QWidget* f : std::initializer_list<QWidget*>{ticket_->bcAsset, ticket_->bcStockCode, ticket_->bcEntrustDirection,
                                                      ticket_->bcCloseType})
        EXPECT_FALSE(f->isEnabled()) << f->objectName().toStdString();
    // A send keeps the locked fields.
    ticket_->ResetTicket();
    EXPECT_EQ(ticket_->bcStockCode->GetInterCode(), QStringLiteral("IF2701ZJ"));
    // The action is triggered directly, so the test does not depend on the window having the
    // keyboard focus.
    boxes = RefuseBoxesDuring([&] { ticket_->actCtrlAltU->trigger(); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    for (QWidget* f : std::initializer_list<QWidget*>{ticket_->bcAsset, ticket_->bcStockCode, ticket_->bcEntrustDirection,
                                                      ticket_->bcCloseType})
        EXPECT_TRUE(f->isEnabled()) << f->objectName().toStdString();
    // The captions are checked besides the enabled state, because an unlocked field with a button
    // still reading 解锁 would mislead the user.
    for (QPushButton* b :
         {ticket_->btnLockAsset, ticket_->btnLockStockCode, ticket_->btnLockBuySale, ticket_->btnLockCloseType})
        EXPECT_EQ(b->text(), QStringLiteral("锁定")) << b->objectName().toStdString();
}

}  // namespace
