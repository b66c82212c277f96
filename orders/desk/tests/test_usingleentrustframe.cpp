// The single entrust ticket: its rules on their own, and the ticket docked in the trade window
// over the demo desk, typed into as an operator types, sending to the back office.

#include "orders/desk/usingleentrustframe.h"

#include "deskfixture.h"

#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/services/entrust/entrustlock.h"
#include "testing/modal.h"
#include "testing/screens.h"

#include "backoffice/core/journal.h"
#include "framework/data/query/kwdataset.h"

#include <QCheckBox>
#include <QPushButton>
#include <QLayout>
#include <QTest>

namespace {

using orders::TSingleEntrust;
namespace st = orders::singleticket;

// ---- the rules ------------------------------------------------------------------------------

struct TickCase {
    const char* name;
    double price, tick;
    bool hongKong;
    const char* message;
};

// The tick rule is a free function over plain numbers, so its cases need no desk, cache or back
// office. An empty message means the price is accepted.
class TicketTick : public ::testing::TestWithParam<TickCase> { };

TEST_P(TicketTick, RefusesPricesOffTheTick)
{
    const TickCase& c = GetParam();
    EXPECT_EQ(st::TickMessage(c.price, c.tick, c.hongKong), QString::fromUtf8(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Prices, TicketTick,
    ::testing::Values(TickCase{"HalfATickOff", 10.005, 0.01, false, "委托价格必须是0.010的整数倍."},
                      TickCase{"OnTheTick", 10.01, 0.01, false, ""}, TickCase{"FloatNoiseOnTheTick", 0.3, 0.1, false, ""},
                      TickCase{"HongKongNamesTheSpread", 10.02, 0.05, true, "委托价格必须是最小价差[0.050]的整数倍."},
                      TickCase{"NoTickNoCheck", 10.005, 0, false, ""}),
    testing_support::ByName());

struct AmountCase {
    const char* name;
    qint64 typed;
    int unit;
    bool autoAdjust;
    // What the amount must be after the call. AmountMessage takes it by reference and may lower
    // it, so a case pins both the text and the number left behind.
    qint64 after;
    const char* message;
};

class TicketAmount : public ::testing::TestWithParam<AmountCase> { };

TEST_P(TicketAmount, BoundsAndTradeUnits)
{
    const AmountCase& c = GetParam();
    // A copy, because the parameter is const and AmountMessage writes to its argument.
    qint64 amount = c.typed;
    EXPECT_EQ(st::AmountMessage(amount, c.unit, c.autoAdjust), QString::fromUtf8(c.message));
    EXPECT_EQ(amount, c.after);
}

// With a unit of 100 and adjusting on, 1050 loses its remainder of 50 and passes as 1000. 50 is
// lowered to 0 and then refused with the same text as a typed zero, so the zero test has to come
// after the lowering. With adjusting off the amount stays as typed and the message names the unit.
INSTANTIATE_TEST_SUITE_P(Amounts, TicketAmount,
                         ::testing::Values(AmountCase{"TheBoundPasses", 1000000000, 100, false, 1000000000, ""},
                                           AmountCase{"AboveTheBound", 1000000001, 100, false, 1000000001,
                                                      "委托数量不能大于等于001,000,000,000。"},
                                           AmountCase{"LoweredToTheUnit", 1050, 100, true, 1000, ""},
                                           AmountCase{"LoweredToNothing", 50, 100, true, 0, "委托数量必须大于零。"},
                                           AmountCase{"NotAMultiple", 1050, 100, false, 1050,
                                                      "委托数量必须为[100]的整数倍。"},
                                           AmountCase{"Zero", 0, 100, false, 0, "委托数量必须大于零。"}),
                         testing_support::ByName());

TEST(TicketRules, MaxBuyAmountTakesWholeBuyUnits)
{
    // 100000 / 10.3 is about 9708.7, and whole hundreds of that give 9700. A zero price, third
    // argument or buy unit gives 0 instead of a division by zero.
    EXPECT_EQ(st::MaxBuyAmount(100000, 10.3, 100, 100), 9700);
    EXPECT_EQ(st::MaxBuyAmount(100000, 0, 100, 100), 0);
    EXPECT_EQ(st::MaxBuyAmount(100000, 10.3, 0, 100), 0);
    EXPECT_EQ(st::MaxBuyAmount(100000, 10.3, 100, 0), 0) << "a buy unit of 0 divides nothing";
}

TEST(TicketRules, SmallTexts)
{
    // The result follows the filter's own order and not that of the input: H,3,2 comes back as 2,H
    // with the 3 dropped. A text holding neither of the kept markets gives an empty one.
    EXPECT_EQ(st::FilterTicketMarkets(QStringLiteral("H,3,2")), QStringLiteral("2,H"));
    EXPECT_EQ(st::FilterTicketMarkets(QStringLiteral("34")), QString());
    EXPECT_EQ(st::ValidTypeOf(QStringLiteral("2")), QStringLiteral("OPG"));
    EXPECT_EQ(st::ValidTypeOf(QStringLiteral("4")), QStringLiteral("DAY"));
    EXPECT_EQ(st::ValidTypeOf(QStringLiteral("5")), QStringLiteral("IOC"));
    // The flag asks for the sell item when true and for the buy item when false. The search goes
    // by the name after the bar, and blanks around it do not matter. The fallback is index 1,
    // which a list of one item does not have, so that list answers 0.
    const QStringList noSell{QStringLiteral("1|买入"), QStringLiteral("9|配股")};
    EXPECT_EQ(st::DefaultDirectionIndex(noSell, true), 1) << "no sell item: item 1";
    EXPECT_EQ(st::DefaultDirectionIndex({QStringLiteral("2|卖出"), QStringLiteral("1|买入")}, false), 1);
    EXPECT_EQ(st::DefaultDirectionIndex({QStringLiteral("1|买入"), QStringLiteral("2| 卖出 ")}, true), 1);
    EXPECT_EQ(st::DefaultDirectionIndex({QStringLiteral("1|买入")}, true), 0) << "one item is taken as it is";
}

TEST(TicketRules, ListTests)
{
    const QString comma = QStringLiteral(",");
    EXPECT_TRUE(st::IsListItemOf(QStringLiteral("3"), QString(), comma)) << "an empty list holds everything";
    EXPECT_TRUE(st::IsListItemOf(QStringLiteral("3"), QStringLiteral("2,3"), comma));
    // Separators around the item are ignored. Items are compared whole, so 1 is not found in 2,13,
    // but with no separator given the test falls back to plain text search and the 1 inside 13 is
    // enough.
    EXPECT_TRUE(st::IsListItemOf(QStringLiteral(",3,"), QStringLiteral("2,3"), comma));
    EXPECT_FALSE(st::IsListItemOf(QStringLiteral("1"), QStringLiteral("2,13"), comma)) << "whole items only";
    EXPECT_TRUE(st::IsListItemOf(QStringLiteral("1"), QStringLiteral("2,13"), QString()));
    EXPECT_TRUE(st::ListContainsItem(QStringLiteral("2,3"), QStringLiteral("3"), comma));
    EXPECT_TRUE(st::HasCommonChar(QStringLiteral("H2"), QStringLiteral("12")));
    EXPECT_FALSE(st::HasCommonChar(QStringLiteral("H"), QStringLiteral("12")));
}

TEST(TicketRules, AMissingPriceFactorRefusesInsteadOfSendingPriceZero)
{
    // Starts at -1 so that the 0 checked after the refusal must have been written by the call
    // itself. A caller that overlooked the false result would otherwise go on with a stale price.
    double out = -1;
    QString message;
    EXPECT_FALSE(st::PriceInTradeCurrency(10.5, 0, QStringLiteral("HKD"), out, message));
    EXPECT_EQ(out, 0);
    EXPECT_TRUE(message.contains(QStringLiteral("HKD"))) << message.toStdString();
    // The price is divided by the factor: 10.5 / 100 = 0.105. This is why a factor of 0 has to be
    // refused before the calculation.
    EXPECT_TRUE(st::PriceInTradeCurrency(10.5, 100, QStringLiteral("JPY"), out, message));
    EXPECT_DOUBLE_EQ(out, 0.105);
}

TEST(TicketRules, BalanceQueriesAtMostEvery500Ms)
{
    // The test's own clock, captured by reference, so moving this variable moves the throttle's
    // time without any sleeping.
    std::int64_t now = 1000;
    st::TQueryThrottle t;
    t.Clock = [&now] { return now; };
    EXPECT_TRUE(t.CanQueryNow(false));
    // 499 ms after the granted query is still too early, and the next millisecond completes the
    // 500. The call with true is refused at that point, yet the same instant then grants a normal
    // query: a refusal must not restart the interval.
    now += 499;
    EXPECT_FALSE(t.CanQueryNow(false));
    now += 1;
    EXPECT_FALSE(t.CanQueryNow(true)) << "never while a position fills the ticket";
    EXPECT_TRUE(t.CanQueryNow(false));
}

// ---- the ticket in the trade window ---------------------------------------------------------

class TicketDesk : public deskfixture::DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        // Ticket() casts to TSingleEntrust, so the factory of the real ticket has to be in place
        // before a test opens a desk.
        orders::InstallSingleEntrustFactory();
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,tstockinfo,tentrustdirection,tentrustpricetype,"
                                       "tentruststockholder,ttradeseat,tbrokerchannel,toperconfigure"));
    }
    // Hides DeskTest::Show, hence the qualified call. Menu 1801 in mode 2 is the opener that
    // brings up the single ticket. The caller owns the desk, and the ticket lives no longer than
    // it.
    std::unique_ptr<orders::TfrmTradeMain> Show() { return DeskTest::Show(2, 1801); }
    // Gives null when the desk made no ticket or one of another class, so the tests assert on the
    // result before using it.
    static TSingleEntrust* Ticket(orders::TfrmTradeMain& desk) { return dynamic_cast<TSingleEntrust*>(desk.SingleTicket()); }
    static void TypeCode(TSingleEntrust* t, const QString& code) { deskfixture::TypeTicketCode(t, code); }
    static void TypeInto(TBcEdit* e, const QString& text)
    {
        // Focus and selection come first so that the typed text replaces what the edit holds.
        // Return then commits the value as it would for an operator, and the events it queued are
        // run before the caller looks at the ticket.
        e->ValueEdit()->setFocus();
        e->ValueEdit()->selectAll();
        QTest::keyClicks(e->ValueEdit(), text);
        QTest::keyClick(e->ValueEdit(), Qt::Key_Return);
        QApplication::processEvents();
    }
    // Counts in the back office's own database, so a result shows what really arrived there and
    // not what the ticket or the cache believes. The condition is spliced into the SQL as it
    // stands.
    int Entrusts(const QString& where)
    {
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select count(*) from tentrusts where l_operator_no = 2 and ") + where)
            .toInt();
    }
};

TEST_F(TicketDesk, TheDeskDocksTheTicketAndItBuysAtTheDefaultPrice)
{
    SetDesk("1456", "45", 1, "0");
    auto desk = Show();
    TSingleEntrust* t = Ticket(*desk);
    ASSERT_NE(t, nullptr) << "the trade window made no single ticket";
    EXPECT_EQ(t->windowTitle().isEmpty() ? t->objectName() : t->objectName(), QStringLiteral("SingleEntrust"));
    EXPECT_EQ(t->ShowCount, 1);
    TypeCode(t, QStringLiteral("600000"));
    EXPECT_TRUE(t->IsSecurityValid());
    EXPECT_EQ(t->Input.InterCode, QStringLiteral("600000SS"));
    EXPECT_FALSE(t->bcEntrustDirection->GetValue().isEmpty());
    const QString sent = QStringLiteral("vc_report_code = '600000' and l_entrust_amount = 1000 and c_launch_flag = '1'");
    // Taken before the send, and the check is for one more: entrusts already in the seed that
    // match the condition do not disturb the test.
    const int before = Entrusts(sent);
    TypeInto(t->edtAmount, QStringLiteral("1000"));
    EXPECT_GT(t->edtPrice->GetAsFloat(), 0) << "the default price of the quote or the cache";
    t->btnYes->click();
    QApplication::processEvents();
    EXPECT_EQ(Entrusts(sent), before + 1);
    EXPECT_EQ(t->edtAmount->GetAsInteger(), 0) << "a sent ticket is reset";
}

// Page Up and Page Down move the amount by the buy unit as it stands; the stepper also brings it
// down to whole units, and asks for a security first.
TEST_F(TicketDesk, AmountKeysStepByTheUnitAndTheStepperKeepsWholeUnits)
{
    SetDesk("1456", "45", 1, "0");
    auto desk = Show();
    TSingleEntrust* t = Ticket(*desk);
    ASSERT_NE(t, nullptr);
    TypeCode(t, QStringLiteral("600000"));
    // The numbers in the table below are worked out for a buy unit of 100, so the test stops here
    // if the security has another one.
    ASSERT_EQ(t->Input.BuyUnit, 100);
    // From 150, a key press up gives 250 and keeps the odd 50, while the stepper cuts that 250 to
    // 200. From 250 the stepper goes down to 150 and cuts it to 100. From 50 both ways down end at
    // 0 and not at -50.
    const struct {
        const char* name;
        bool stepper, up;
        qint64 from, to;
    } cases[] = {
        {"KeyUpKeepsTheOddLot", false, true, 150, 250},     {"KeyDownKeepsTheOddLot", false, false, 150, 50},
        {"KeyDownStopsAtNothing", false, false, 50, 0},     {"StepperUpToWholeUnits", true, true, 150, 200},
        {"StepperDownToWholeUnits", true, false, 250, 100}, {"StepperDownStopsAtNothing", true, false, 50, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t->edtAmount->SetAsInt64(c.from);
        // The stepper rests at 100 and serves as a pair of buttons: 101 means one step up, 99 one
        // step down. Its handler has to put it back to 100, or the next step in the same direction
        // would not be seen as a change.
        if (c.stepper)
            t->udAmount->setValue(c.up ? 101 : 99);
        else
            QTest::keyClick(t->edtAmount->ValueEdit(), c.up ? Qt::Key_PageUp : Qt::Key_PageDown);
        EXPECT_EQ(t->edtAmount->GetAsInt64(), c.to);
        EXPECT_EQ(t->udAmount->value(), 100) << "the stepper never moves";
    }
    // Cancelling empties the ticket, which sets up the last part: a step with no security chosen
    // has to ask for one.
    t->btnNo->click();
    ASSERT_TRUE(t->Input.InterCode.isEmpty());
    QString shown;
    // Armed before the step is made, because the message box blocks inside setValue until
    // something closes it.
    testing_support::WhenModal([&](QWidget* box) {
        shown = testing_support::BoxText(box);
        testing_support::CloseBox(box);
    });
    t->udAmount->setValue(101);
    EXPECT_TRUE(shown.contains(QStringLiteral("请输入证券代码。"))) << shown.toStdString();
}

}  // namespace

namespace {

// With one account and one unit the ticket shows no pickers: the security and the direction start on
// the top rows, the price type takes the direction's former place, the right column moves up.
TEST_F(TicketDesk, RowsCloseUpOverHiddenAccountAndUnit)
{
    SetDesk("1456", "45", 1, "0");
    // Leaves operator 2 with fund 1 alone. This has to happen before the window opens, since the
    // rows are judged as the new ticket lays them out.
    Exec(QStringLiteral("delete from topfundright where l_operator_no = 2 and l_fund_id <> 1"),
         QStringLiteral("topfundright"));
    auto desk = Show();
    TSingleEntrust* t = Ticket(*desk);
    ASSERT_NE(t, nullptr);
    ASSERT_FALSE(t->bcAccount->isVisible());
    ASSERT_FALSE(t->bcAsset->isVisible());
    // Heights are compared in the ticket's own coordinates, because y() alone is relative to a
    // widget's direct parent.
    const auto top = [t](QWidget* w) { return w->mapTo(t, QPoint(0, 0)).y(); };
    EXPECT_LT(top(t->bcStockCode), top(t->edtAvailable)) << "the security on the top rows";
    EXPECT_EQ(top(t->bcEntrustDirection), top(t->edtAmount));
    EXPECT_EQ(top(t->bcPriceType), top(t->edtBalance)) << "the price type in the direction's former place";
    // The limit of 40 lies between one row step of 26 and two of 52, so a single empty row left
    // between the two pickers fails the test.
    EXPECT_LT(top(t->bcPriceType) - top(t->bcEntrustDirection), 40) << "rows stay 26 px apart";
}

// A desk's splitter may give the ticket more height than its rows take: the rows stay together and
// each edit keeps its label, value and unit on one line.
TEST_F(TicketDesk, ATallTicketKeepsItsRowsTogether)
{
    SetDesk("1456", "45", 1, "0");
    auto desk = Show();
    TSingleEntrust* t = Ticket(*desk);
    ASSERT_NE(t, nullptr);
    // Hands the layout a height of 600 directly, so the result does not depend on what size the
    // window system grants the desk.
    t->PanelTop->layout()->setGeometry(QRect(0, 0, t->PanelTop->width(), 600));
    const auto top = [t](QWidget* w) { return w->mapTo(t->PanelTop, QPoint(0, 0)).y(); };
    for (TBcEdit* e : {t->edtPrice, t->edtAvailable, t->edtAmount, t->edtBalance})
        EXPECT_LE(e->height(), 26) << e->objectName().toStdString();
    // Four rows are three steps from first to last, about 78 px at 26 each. Spread evenly over 600
    // px they would be some 450 apart, well beyond the limit of 160.
    EXPECT_LT(top(t->edtBalance) - top(t->edtPrice), 4 * 40) << "four rows, not spread over the height";
    EXPECT_LT(top(t->bcPriceType), 300);
}

// The send's confirmation is modal: a second "确定" meanwhile must not send a second entrust.
TEST_F(TicketDesk, ASecondClickDuringTheConfirmationSendsNothingMore)
{
    SetDesk("1456", "45", 1, "0");
    // Makes the send stop at its confirmation dialog. It is set before the desk opens, and the
    // click on the button below then does not return until that dialog is closed.
    testing_support::host::State().secConfirm = true;
    auto desk = Show();
    TSingleEntrust* t = Ticket(*desk);
    ASSERT_NE(t, nullptr);
    TypeCode(t, QStringLiteral("600000"));
    TypeInto(t->edtAmount, QStringLiteral("2000"));
    const QString sent = QStringLiteral("vc_report_code = '600000' and l_entrust_amount = 2000");
    const int before = Entrusts(sent);
    bool confirmed = false;
    testing_support::WhenModalNamed(QStringLiteral("FrmEntrustConfirm"), [&](QWidget* dialog) {
        EXPECT_TRUE(t->Sending);
        EXPECT_FALSE(t->btnYes->isEnabled());
        // The handler is called directly because click() on a disabled button does nothing. That
        // way the Sending flag is tested too, and not just the disabled button.
        t->btnYesClick();  // what a second press would run
        confirmed = true;
        testing_support::Child<QPushButton>(dialog, "btnEnter")->click();
    });
    t->btnYes->click();
    // Shows that the dialog really came up. Had it not, the checks inside the handler would have
    // been skipped without a failure.
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(Entrusts(sent), before + 1);
    // Both guards must be lifted once the send is over, or the ticket could not send again.
    EXPECT_FALSE(t->Sending);
    EXPECT_TRUE(t->btnYes->isEnabled());
}

// A locked security comes back with the next window; one the cache no longer knows does not.
TEST_F(TicketDesk, LockedSecuritySurvivesAReopenButAVanishedOneRestoresNothing)
{
    SetDesk("1456", "45", 1, "0");
    {
        // The block ends this desk before the next one opens, so the lock can come back only from
        // what was stored and not from a living ticket.
        auto desk = Show();
        TSingleEntrust* t = Ticket(*desk);
        ASSERT_NE(t, nullptr);
        TypeCode(t, QStringLiteral("600000"));
        t->btnLockStockCode->click();
        EXPECT_EQ(t->btnLockStockCode->text(), QStringLiteral("解锁"));
        EXPECT_FALSE(t->bcStockCode->isEnabled());
    }
    {
        auto desk = Show();
        TSingleEntrust* t = Ticket(*desk);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->bcStockCode->GetInterCode(), QStringLiteral("600000SS"));
        EXPECT_FALSE(t->bcStockCode->isEnabled());
        EXPECT_TRUE(t->Locker.LockStockCode);
        EXPECT_TRUE(t->IsSecurityValid());
        // The stored code is replaced while this window is still open. The test therefore also
        // relies on the closing window not writing its own locked code back over it.
        orders::WriteLockConfig(t->SettingsSection(), QStringLiteral("bcStockCode"), QStringLiteral("999999SS"));
    }
    auto desk = Show();
    TSingleEntrust* t = Ticket(*desk);
    ASSERT_NE(t, nullptr);
    // An unknown code must not leave a half-restored lock. If the picker stayed disabled with
    // nothing in it, the operator would first have to unlock an empty field.
    EXPECT_TRUE(t->bcStockCode->GetInterCode().isEmpty());
    EXPECT_TRUE(t->bcStockCode->isEnabled());
    EXPECT_FALSE(t->Locker.LockStockCode);
}

// The trade window with a filled ticket, and the confirmation its send asks, for review.
class ScreensTicketDesk : public TicketDesk { };

TEST_F(ScreensTicketDesk, AFilledTicketAndItsConfirmation)
{
    TARN_SCREENS_ONLY();
    SetDesk("1456", "45", 1, "0");
    testing_support::host::State().secConfirm = true;
    auto desk = Show();
    TSingleEntrust* t = Ticket(*desk);
    ASSERT_NE(t, nullptr);
    TypeCode(t, QStringLiteral("600000"));
    TypeInto(t->edtAmount, QStringLiteral("1000"));
    EXPECT_TRUE(testing_support::SaveScreen(desk.get(), QStringLiteral("tradedesk-single.png")));
    testing_support::WhenModalNamed(QStringLiteral("FrmEntrustConfirm"), [](QWidget* dialog) {
        EXPECT_TRUE(testing_support::SaveScreen(dialog, QStringLiteral("single-confirm.png")));
        // Leaving through cancel lets the blocked click below return without confirming the
        // entrust.
        testing_support::Child<QPushButton>(dialog, "btnCancel")->click();
    });
    t->btnYes->click();
}

}  // namespace

namespace {

// The account list from "Fundinfo_MemIni" when the cache gave none: active funds the operator
// trades, by market limit and futures investment type.
TEST_F(TicketDesk, AnEmptyAccountListIsFilledFromTheBackOffice)
{
    SetDesk("1456", "45", 1, "0");
    // The multi-account desk's accounts are left out: the table is about funds 1 to 3.
    bo_.exec(QStringLiteral("delete from topfundright where l_operator_no = 2 and l_fund_id in (7, 8, 20)"));
    // Gives fund 1 the investment types 2 and 3. In the table below a limit of type 3 therefore
    // finds it and type 1 does not, while the market limit H drops it whatever its types.
    bo_.exec(QStringLiteral("update tfundinfo set vc_futures_invest_type = '2,3' where l_fund_id = 1"));
    auto desk = Show();
    TSingleEntrust* t = Ticket(*desk);
    ASSERT_NE(t, nullptr);
    const QStringList fund1{QStringLiteral("1|恒远稳健增长混合|1")};
    struct Case {
        const char *limit, *types;
        QStringList items;
    };
    // Fund 2 is query-only for zhangwei and fund 3 not his at all.
    for (const Case& c :
         {Case{"", "", fund1}, Case{"1,2", "", fund1}, Case{"H", "", {}}, Case{"", "3", fund1}, Case{"", "1", {}}}) {
        SCOPED_TRACE(std::string(c.limit) + "/" + c.types);
        // Emptied for each case, so the items compared below come from this query and not from the
        // case before.
        t->bcAccount->SetItems({});
        t->bcAccount->MarketLimit = QString::fromLatin1(c.limit);
        t->bcAccount->FutureInvestTypes = QString::fromLatin1(c.types);
        t->DoManQueryFund();
        EXPECT_EQ(t->bcAccount->Items(), c.items);
        if (!c.items.isEmpty()) {
            EXPECT_EQ(t->bcAccount->GetAsInteger(), 1);
        }
    }
    // With both limits gone, the fund's status is the one thing left that can keep it off the
    // list.
    t->bcAccount->MarketLimit.clear();
    t->bcAccount->FutureInvestTypes.clear();
    bo_.exec(QStringLiteral("update tfundinfo set c_fund_status = '3' where l_fund_id = 1"));
    t->bcAccount->SetItems({});
    t->DoManQueryFund();
    EXPECT_TRUE(t->bcAccount->Items().isEmpty()) << "an account out of operation is not listed";
    // The query answers only for the connection's own operator.
    TKwDataSet q;
    // A synchronous request finishes inside Open(), so a refusal by the back office surfaces there
    // as an exception. The condition names operator 3 while the connection belongs to operator 2.
    q.SetSyncReq(true);
    q.SetQueryName(QStringLiteral("Fundinfo_MemIni"));
    q.SetQueryCondition(QStringLiteral("l_operator_no=3"));
    EXPECT_ANY_THROW(q.Open());
}

// After the show a locked security gets its default price; an unlocked one is left alone.
TEST_F(TicketDesk, AfterTheShowALockedSecurityTakesItsDefaultPrice)
{
    SetDesk("1456", "45", 1, "0");
    {
        auto desk = Show();
        TSingleEntrust* t = Ticket(*desk);
        ASSERT_NE(t, nullptr);
        TypeCode(t, QStringLiteral("600000"));
        // Set to zero first, so that a price seen after the call could only have come from it.
        t->edtPrice->SetAsFloat(0);
        t->WMAfterShow();
        EXPECT_EQ(t->edtPrice->GetAsFloat(), 0) << "not locked";
        t->btnLockStockCode->click();
    }
    auto desk = Show();
    TSingleEntrust* t = Ticket(*desk);
    ASSERT_NE(t, nullptr);
    // The new window fills the price some time after its show, so the test keeps the event loop
    // running until it appears, for at most five seconds. The direct call further down needs no
    // such wait.
    EXPECT_TRUE(QTest::qWaitFor([t] { return t->edtPrice->GetAsFloat() > 0; }, 5000));
    t->edtPrice->SetAsFloat(0);
    t->WMAfterShow();
    EXPECT_GT(t->edtPrice->GetAsFloat(), 0);
}

// The unit's total assets (cash and positions at the last price) on rows 9/10, asked for only
// with the setting on; the back office answers only for units the caller holds rights on.
TEST_F(TicketDesk, UnitTotalAssetsFollowTheSettingOntoTheQuoteRows)
{
    SetDesk("1456", "45", 1, "0");
    // Fixes the figure to expect: 1,000,000 in cash, the other assets at zero, and a single
    // position of 10,000 at 10.5, which is 105,000. Together that is 1,105,000. The unit's other
    // positions are deleted because they would add to the sum.
    bo_.exec(QStringLiteral(
        "update tassetday set en_current_cash = 1000000, en_fund_asset = 0, en_hg_asset = 0, en_futures_asset = 0 "
        "where l_asset_id = 11;"
        "delete from tunitstock where l_asset_id = 11;"
        "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "
        "vc_report_code, c_asset_class, l_current_amount) values (99901, 20260101, 1, 11, 111, '600000SS', '1', "
        "'600000', '1', 10000);"
        "update tstockinfo set en_last_price = 10.5 where vc_inter_code = '600000SS'"));
    // Reads the outcomes of the asset service from the back office's journal, in the order of the
    // calls. An empty list proves that nothing was asked, which the quote rows alone could not
    // show.
    const auto calls = [this] {
        QStringList out;
        for (const JournalEntry& e : bo_.office().journal().entries())
            if (e.service == u"svc_ref_assetday_out")
                out << e.outcome;
        return out;
    };
    {
        auto desk = Show();
        TSingleEntrust* t = Ticket(*desk);
        ASSERT_NE(t, nullptr);
        TypeCode(t, QStringLiteral("600000"));
        EXPECT_TRUE(calls().isEmpty()) << "no unit assets without the setting";
    }
    // Written between two windows, so the next desk starts with the setting already on.
    Exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                        "(2, 'SingleEntrust_Entrust', 'chkShowAssetValue', '1')"),
         QStringLiteral("toperconfigure"));
    auto desk = Show();
    TSingleEntrust* t = Ticket(*desk);
    ASSERT_NE(t, nullptr);
    TypeCode(t, QStringLiteral("600000"));
    // The figures above were set for unit 11, so the amount checked below means something only if
    // the ticket has chosen that unit.
    ASSERT_EQ(t->Input.AssetId, 11);
    // A row reads as label, bar, value. The label stands on one row and the amount on the next,
    // and both arrive after the code was typed, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([t] { return t->QuoteRow(9) == QStringLiteral("单元总资产|"); }, 5000));
    EXPECT_EQ(t->QuoteRow(10), QStringLiteral("|1,105,000.00"));
    // An interest-bearing bond keeps rows 9/10 for its interest: the extra rows take the value.
    TypeCode(t, QStringLiteral("019703"));
    EXPECT_TRUE(QTest::qWaitFor([t] { return t->QuoteRow(11) == QStringLiteral("单元总资产|"); }, 5000));
    EXPECT_EQ(t->QuoteRow(12), QStringLiteral("|1,105,000.00"));
    EXPECT_EQ(t->QuoteRow(9), QStringLiteral("百元债券利息|"));
    // Drops the entries of the two securities typed above, so the list at the end holds just the
    // direct queries that follow.
    bo_.office().journal().clear();
    EXPECT_EQ(t->QueryAssetDayValue(QStringLiteral("999")), -1) << "an unknown unit";
    EXPECT_EQ(t->QueryAssetDayValue(QStringLiteral("31")), -1) << "a unit zhangwei holds no rights on";
    EXPECT_EQ(t->QueryAssetDayValue(QStringLiteral("x")), -1);
    // Three questions leave two entries. The unknown unit is answered without an error but yields
    // no value, the unit without rights is refused, and x is no number and never reaches the back
    // office. The caller gets -1 in all three cases.
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("ok"), QStringLiteral("fail(-1)")}));
}

// "参数定制" applies its answers at once: turning the unit's total assets on asks the back office
// for them again, turning them off clears the rows.
TEST_F(TicketDesk, TheSettingsDialogAppliesTheUnitAssetsAtOnce)
{
    SetDesk("1456", "45", 1, "0");
    auto desk = Show();
    TSingleEntrust* t = Ticket(*desk);
    ASSERT_NE(t, nullptr);
    TypeCode(t, QStringLiteral("600000"));
    ASSERT_EQ(t->Input.AssetId, 11);
    EXPECT_NE(t->QuoteRow(9), QStringLiteral("单元总资产|"));
    // Opens the settings dialog, sets the box and confirms. The handler is armed first because
    // click() returns only after the dialog has closed, and the flag tells a dialog that never
    // appeared from one that was answered.
    const auto answer = [t](bool on) {
        bool seen = false;
        testing_support::WhenModal([&seen, on](QWidget* dialog) {
            auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("chkShowAssetValue"));
            ASSERT_NE(box, nullptr);
            box->setChecked(on);
            seen = true;
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BtnYes")), Qt::LeftButton);
        });
        t->sbSetParam->click();
        EXPECT_TRUE(seen) << "no settings dialog";
    };
    answer(true);
    EXPECT_TRUE(QTest::qWaitFor([t] { return t->QuoteRow(9) == QStringLiteral("单元总资产|"); }, 5000));
    // Only the presence of a value is checked, as this test leaves the unit's cash and positions
    // as seeded. A row ending in the bar would have an empty value cell.
    EXPECT_FALSE(t->QuoteRow(10).endsWith(u'|')) << "the figure of the unit";
    // Turning the setting off is checked without waiting: the rows have to be cleared by the time
    // the dialog's click returns, while turning it on depends on an answer from the back office.
    answer(false);
    EXPECT_EQ(t->QuoteRow(9), QStringLiteral("|"));
    EXPECT_EQ(t->QuoteRow(10), QStringLiteral("|"));
}

}  // namespace
