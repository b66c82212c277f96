// The batch ticket's ladders: amounts from total, start and step over the trade unit, prices
// from start, step and end, and the confirm's refusals of counts and entry amounts.

#include "orders/desk/formbatchentrust.h"

#include "deskfixture.h"

#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "testing/modal.h"
#include "testing/screens.h"

#include "backoffice/core/journal.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace {

namespace bt = orders::batchticket;
using Amounts = std::vector<std::int64_t>;

struct AmountCase {
    const char* name;
    std::int64_t total, start, step;
    Amounts expected;
};

class AmountLadder : public ::testing::TestWithParam<AmountCase> { };

TEST_P(AmountLadder, StepsAddUpToTheTotalWithOnlyTheLastARemainder)
{
    const AmountCase& c = GetParam();
    bt::TAmountLadder ladder;
    ASSERT_TRUE(bt::BuildAmountLadder(c.total, c.start, c.step, 100, ladder));
    EXPECT_EQ(ladder.Amounts, c.expected);
    EXPECT_EQ(ladder.Count, std::int64_t(c.expected.size()));
}

Amounts Falling()
{
    Amounts a{500, 200};
    a.insert(a.end(), 13, 100);
    return a;
}

INSTANTIATE_TEST_SUITE_P(Unit100, AmountLadder,
                         ::testing::Values(AmountCase{"Rising", 1000, 100, 100, {100, 200, 300, 400}},
                                           AmountCase{"EvenRemainderLast", 1000, 300, 0, {300, 300, 300, 100}},
                                           AmountCase{"FallingRemainder", 2000, 1000, -300, {1000, 700, 300}},
                                           AmountCase{"FallingFloorsAtOneUnit", 2000, 500, -300, Falling()},
                                           AmountCase{"RisingRemainder", 1000, 400, 200, {400, 600}},
                                           AmountCase{"StartIsTotal", 500, 500, 100, {500}},
                                           AmountCase{"StartAboveTotal", 500, 600, 100, {}},
                                           AmountCase{"StartZero", 500, 0, 100, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AmountLadderInput, OffTheUnitKeepsTheLadderItHad)
{
    bt::TAmountLadder ladder;
    ASSERT_TRUE(bt::BuildAmountLadder(1000, 100, 100, 100, ladder));
    const Amounts before = ladder.Amounts;
    for (const auto& [t, s, i] : {std::tuple{1050, 100, 100}, std::tuple{1000, 150, 100}, std::tuple{1000, 100, -150}}) {
        EXPECT_FALSE(bt::BuildAmountLadder(t, s, i, 100, ladder)) << t << "/" << s << "/" << i;
        EXPECT_EQ(ladder.Amounts, before);
        EXPECT_EQ(ladder.Count, 4);
    }
}

// A total of a billion in steps of one unit: counted, not walked, and kept short.
TEST(AmountLadderInput, AHugeCountIsCountedAndTheKeptEntriesStayFew)
{
    const auto t0 = std::chrono::steady_clock::now();
    bt::TAmountLadder falling, even, rising;
    ASSERT_TRUE(bt::BuildAmountLadder(1000000000, 100, -100, 100, falling));
    ASSERT_TRUE(bt::BuildAmountLadder(1000000000, 1, 0, 1, even));
    ASSERT_TRUE(bt::BuildAmountLadder(1000000000, 1, 1, 1, rising));
    const auto spent = std::chrono::steady_clock::now() - t0;
    EXPECT_EQ(falling.Count, 10000000);
    EXPECT_EQ(even.Count, 1000000000);
    // 1 + 2 + ... + 44720 = 999,961,560 falls short; the 44,721st step passes the total.
    EXPECT_EQ(rising.Count, 44721);
    for (const auto* l : {&falling, &even, &rising})
        EXPECT_EQ(std::ssize(l->Amounts), bt::kKeptEntries);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(spent).count(), 200);
    EXPECT_EQ(bt::LadderRefusal(falling), QStringLiteral("批量委托总笔数不能超过[100]。"));
}

struct PriceCase {
    const char* name;
    double start, step, end;
    std::vector<double> expected;
};

class PriceLadder : public ::testing::TestWithParam<PriceCase> { };

TEST_P(PriceLadder, StepsClampToTheEndAndStayOnTheFieldsDecimals)
{
    const PriceCase& c = GetParam();
    const std::vector<double> prices = bt::BuildPriceLadder(c.start, c.step, c.end, std::int64_t(c.expected.size()), 2);
    ASSERT_EQ(prices.size(), c.expected.size());
    for (size_t i = 0; i < prices.size(); ++i)
        EXPECT_DOUBLE_EQ(prices[i], c.expected[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(FourEntrusts, PriceLadder,
                         ::testing::Values(PriceCase{"RisingClamped", 10.00, 0.05, 10.10, {10.00, 10.05, 10.10, 10.10}},
                                           PriceCase{"FallingClamped", 10.00, -0.05, 9.95, {10.00, 9.95, 9.95, 9.95}},
                                           PriceCase{"NoEndNoClamp", 10.00, 0.05, 0, {10.00, 10.05, 10.10, 10.15}},
                                           PriceCase{"NoStepAllStart", 10.00, 0, 11.00, {10.00, 10.00, 10.00, 10.00}},
                                           // 0.01 steps from 10.13 add up to 10.149999… unrounded.
                                           PriceCase{"RoundedToTheTick", 10.13, 0.01, 0, {10.13, 10.14, 10.15, 10.16}},
                                           // The start below the end it passes is never clamped.
                                           PriceCase{"StartNeverClamped", 10.20, 0.05, 10.10, {10.20, 10.10, 10.10, 10.10}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PriceLadderInput, NoEntrustsNoPrices)
{
    EXPECT_TRUE(bt::BuildPriceLadder(10, 0.05, 0, 0, 2).empty());
}

// The confirm's count and per-entrust checks: 100 entrusts pass, 101 not; a million passes in
// the first, the last and the second-last entry, one more does not; an empty ladder refuses.
TEST(LadderRefusal, CountsAndEntryAmounts)
{
    const QString tooMany = QStringLiteral("批量委托总笔数不能超过[100]。");
    const QString tooLarge = QStringLiteral("批量委托中分笔委托数量不能超过[1,000,000]。");
    const auto ladder = [](Amounts a) {
        bt::TAmountLadder l;
        l.Count = std::ssize(a);
        l.Amounts = std::move(a);
        return l;
    };
    const struct {
        const char* name;
        bt::TAmountLadder ladder;
        QString refusal;
    } cases[] = {
        {"hundred", ladder(Amounts(100, 100)), QString()},
        {"hundred and one", ladder(Amounts(101, 100)), tooMany},
        {"first at the cap", ladder({1000000, 100, 100}), QString()},
        {"first over", ladder({1000001, 100, 100}), tooLarge},
        {"last over", ladder({100, 100, 1000001}), tooLarge},
        {"second-last over", ladder({100, 1000001, 100}), tooLarge},
        {"middle of four not looked at", ladder({100, 1000001, 100, 100}), QString()},
        {"two entries, second over", ladder({100, 1000001}), tooLarge},
        {"empty", ladder({}), QStringLiteral("委托数量必须大于零!")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bt::LadderRefusal(c.ladder), c.refusal) << c.name;
}

TEST(LadderCash, PricePlusInterestTimesAmount)
{
    EXPECT_DOUBLE_EQ(bt::LadderCash({10.0, 10.05}, {100, 200}, 0.5), 10.5 * 100 + 10.55 * 200);
    EXPECT_EQ(bt::CountText(4), QStringLiteral("共 4 笔"));
}

// ---- the ticket in the trade window ---------------------------------------------------------

using orders::TfrmBatchEntrust;

class BatchDesk : public deskfixture::DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        orders::InstallBatchEntrustFactory();
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,tstockinfo,tentrustdirection,tentrustpricetype,"
                                       "tentruststockholder,ttradeseat,tbrokerchannel,toperconfigure"));
        SetDesk("1456", "45", 1, "0");
    }
    std::unique_ptr<orders::TfrmTradeMain> Show() { return DeskTest::Show(2, 1802); }
    static TfrmBatchEntrust* Ticket(orders::TfrmTradeMain& desk)
    {
        return dynamic_cast<TfrmBatchEntrust*>(desk.BatchTicket());
    }
    static void TypeCode(TfrmBatchEntrust* t, const QString& code) { deskfixture::TypeTicketCode(t, code); }
    static void TypeInto(TBcEdit* e, const QString& text)
    {
        // The offscreen platform leaves no window active once a box has gone.
        e->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(e->window()));
        e->ValueEdit()->setFocus();
        e->ValueEdit()->selectAll();
        QTest::keyClicks(e->ValueEdit(), text);
        QTest::keyClick(e->ValueEdit(), Qt::Key_Return);
        QApplication::processEvents();
    }
    // The serials of the entrusts there are, comma separated.
    QString Serials()
    {
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select coalesce(group_concat(l_entrust_serial_no), '0') from tentrusts"))
            .toString();
    }
    // A column of the batch entrusts not among the serials, in their order.
    QString Sent(const QString& column, const QString& before)
    {
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select group_concat(v, '/') from (select ") + column +
                    QStringLiteral(" v from tentrusts where l_operator_no = 2 and c_launch_flag = '4' and "
                                   "l_entrust_serial_no not in (%1) order by l_entrust_serial_no)")
                        .arg(before))
            .toString();
    }
};

TEST_F(BatchDesk, TheLadderGoesOutAsFourEntrustsOfOneSend)
{
    auto desk = Show();
    TfrmBatchEntrust* t = Ticket(*desk);
    ASSERT_NE(t, nullptr) << "the trade window made no batch ticket";
    TypeCode(t, QStringLiteral("600000"));
    ASSERT_TRUE(t->IsSecurityValid());
    t->bcdtPriceStar->ValueEdit()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(t->IsDirectionValid());
    const double start = t->bcdtPriceStar->GetAsFloat();
    ASSERT_GT(start, 0) << "the default price of the quote or the cache";
    TypeInto(t->bcdtPriceStar, QString::number(start, 'f', 2));
    EXPECT_DOUBLE_EQ(t->bcdtPriceEnd->GetAsFloat(), start) << "the first start price is copied to the end";
    TypeInto(t->bcdtPriceInc, QStringLiteral("0.05"));
    TypeInto(t->bcdtPriceEnd, QString::number(start + 0.10, 'f', 2));
    TypeInto(t->bcdtAmoutSum, QStringLiteral("1000"));
    TypeInto(t->bcdtAmoutStar, QStringLiteral("100"));
    TypeInto(t->bcdtAmoutInc, QStringLiteral("100"));
    EXPECT_EQ(t->txtEntNum->text(), QStringLiteral("共 4 笔"));
    const QString before = Serials();
    t->btnYes->click();
    QApplication::processEvents();
    EXPECT_EQ(Sent(QStringLiteral("cast(l_entrust_amount as integer)"), before), QStringLiteral("100/200/300/400"));
    const auto price = [](double p) { return QString::number(p, 'f', 2); };
    EXPECT_EQ(Sent(QStringLiteral("printf('%.2f', en_entrust_price)"), before),
              QStringList({price(start), price(start + 0.05), price(start + 0.10), price(start + 0.10)}).join('/'));
    EXPECT_EQ(t->SendStatus, 0);
    EXPECT_EQ(t->txtEntNum->text(), QStringLiteral("共 0 笔")) << "a sent ticket is reset";
}

// A ticket with 600000 chosen and bought, its price fields at the default price.
class BatchFields : public BatchDesk {
protected:
    void SetUp() override
    {
        BatchDesk::SetUp();
        desk_ = Show();
        t_ = Ticket(*desk_);
        ASSERT_NE(t_, nullptr);
        TypeCode(t_, QStringLiteral("600000"));
        t_->bcdtPriceStar->ValueEdit()->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(t_->IsDirectionValid());
        start_ = t_->bcdtPriceStar->GetAsFloat();
        ASSERT_GT(start_, 0);
    }
    // The first line of the box the typed value raises.
    QString Refusal(TBcEdit* field, const QString& text)
    {
        QStringList seen;
        testing_support::AnswerBoxes(&seen, 1);
        TypeInto(field, text);
        EXPECT_EQ(seen.size(), 1) << "no box for " << text.toStdString();
        return seen.value(0);
    }
    QString Price(double p) const { return QString::number(p, 'f', 2); }
    std::unique_ptr<orders::TfrmTradeMain> desk_;
    TfrmBatchEntrust* t_ = nullptr;
    double start_ = 0;
};

TEST_F(BatchFields, EachFieldRefusesWithItsOwnText)
{
    // A refused field keeps the focus: each row types a refused value, then the one after it
    // (which the next rows build on).
    struct Case {
        const char* name;
        TBcEdit* TfrmBatchEntrust::*field;
        QString refused;
        QString refusal;
        QString then;
    };
    const QString up = Price(start_ + 0.05), down = Price(start_ - 0.05), same = Price(start_);
    const Case cases[] = {
        {"start price zero", &TfrmBatchEntrust::bcdtPriceStar, QStringLiteral("0"), QStringLiteral("委托价格必须大于零！"),
         same},
        {"rising step, end below start", &TfrmBatchEntrust::bcdtPriceEnd, down,
         QStringLiteral("价格增幅为正时，终止价格不得小于起始价格！"), same},
        // The field's own limit answers before the ticket's check.
        {"total over a billion", &TfrmBatchEntrust::bcdtAmoutSum, QStringLiteral("1000000001"),
         QStringLiteral("委托总量需小于等于1,000,000,000。"), QStringLiteral("1000000000")},
        {"total off the unit", &TfrmBatchEntrust::bcdtAmoutSum, QStringLiteral("1050"),
         QStringLiteral("委托数量必须为[100]的整数倍!"), QStringLiteral("1000")},
        {"start amount off the unit", &TfrmBatchEntrust::bcdtAmoutStar, QStringLiteral("150"),
         QStringLiteral("起始数量必须为[100]的整数倍!"), QStringLiteral("100")},
        {"start amount over the total", &TfrmBatchEntrust::bcdtAmoutStar, QStringLiteral("1100"),
         QStringLiteral("起始数量不能超过委托总量！"), QStringLiteral("100")},
        {"amount step off the unit", &TfrmBatchEntrust::bcdtAmoutInc, QStringLiteral("150"),
         QStringLiteral("数量增幅必须为[100]的整数倍!"), QStringLiteral("100")},
        {"total zero", &TfrmBatchEntrust::bcdtAmoutSum, QStringLiteral("0"), QStringLiteral("委托数量必须大于零!"),
         QStringLiteral("1000")},
    };
    TypeInto(t_->bcdtPriceStar, same);
    TypeInto(t_->bcdtPriceInc, QStringLiteral("0.05"));
    for (const Case& c : cases) {
        TBcEdit* field = t_->*c.field;
        EXPECT_EQ(Refusal(field, c.refused), c.refusal) << c.name;
        TypeInto(field, c.then);
    }
    // With a falling step the end may not lie above the start.
    TypeInto(t_->bcdtPriceInc, QStringLiteral("-0.05"));
    EXPECT_EQ(Refusal(t_->bcdtPriceEnd, up), QStringLiteral("价格增幅为负时，终止价格不得大于起始价格！"));
    TypeInto(t_->bcdtPriceEnd, down);
    EXPECT_EQ(t_->txtEntNum->text(), QStringLiteral("共 4 笔"));
}

// Prices take digits, "." and (the price step only) "-"; amounts digits only.
TEST_F(BatchFields, AmountsDropTheMinusThePriceStepKeepsIt)
{
    const struct {
        TBcEdit* TfrmBatchEntrust::*field;
        const char* shown;
        const char* then;
    } cases[] = {
        // In tab order: a field passed over is checked on the way.
        {&TfrmBatchEntrust::bcdtPriceInc, "-5", "0.05"},
        {&TfrmBatchEntrust::bcdtAmoutSum, "5", "1000"},
        {&TfrmBatchEntrust::bcdtAmoutStar, "5", "100"},
        {&TfrmBatchEntrust::bcdtAmoutInc, "5", "100"},
    };
    for (const auto& c : cases) {
        QLineEdit* e = (t_->*c.field)->ValueEdit();
        e->setFocus();
        e->clear();
        QTest::keyClicks(e, QStringLiteral("-5"));
        EXPECT_EQ(e->text(), QLatin1String(c.shown)) << (t_->*c.field)->objectName().toStdString();
        // Valid before the focus moves on.
        e->setText(QLatin1String(c.then));
    }
}

// The confirm's refusals, each with nothing sent.
TEST_F(BatchFields, TheConfirmRefusesTooManyEntrustsAndTooLargeOnes)
{
    const struct {
        const char* total;
        const char* start;
        const char* step;
        QString refusal;
    } cases[] = {
        {"10100", "100", "0", QStringLiteral("批量委托总笔数不能超过[100]。")},
        {"2000100", "1000000", "100", QStringLiteral("批量委托中分笔委托数量不能超过[1,000,000]。")},
    };
    TypeInto(t_->bcdtPriceStar, Price(start_));
    TypeInto(t_->bcdtPriceInc, QStringLiteral("0"));
    for (const auto& c : cases) {
        TypeInto(t_->bcdtAmoutSum, QString::fromLatin1(c.total));
        TypeInto(t_->bcdtAmoutStar, QString::fromLatin1(c.start));
        TypeInto(t_->bcdtAmoutInc, QString::fromLatin1(c.step));
        const QString before = Serials();
        QStringList seen;
        testing_support::AnswerBoxes(&seen, 1);
        t_->btnYes->click();
        QApplication::processEvents();
        ASSERT_EQ(seen.size(), 1) << c.total;
        EXPECT_EQ(seen.front(), c.refusal) << c.total;
        EXPECT_EQ(Sent(QStringLiteral("l_entrust_serial_no"), before), QString()) << c.total;
    }
}

// 29 entrusts go to "svc_single_entr", 30 to "svc_entrustcombi", each ladder in one call.
TEST_F(BatchFields, ThirtyEntrustsTakeTheCombinedService)
{
    TypeInto(t_->bcdtPriceStar, Price(start_));
    TypeInto(t_->bcdtPriceInc, QStringLiteral("0"));
    for (const auto& [total, service] : {std::pair{"2900", "svc_single_entr"}, std::pair{"3000", "svc_entrustcombi"}}) {
        TypeInto(t_->bcdtAmoutSum, QString::fromLatin1(total));
        TypeInto(t_->bcdtAmoutStar, QStringLiteral("100"));
        TypeInto(t_->bcdtAmoutInc, QStringLiteral("0"));
        bo_.office().journal().clear();
        const QString before = Serials();
        t_->btnYes->click();
        QApplication::processEvents();
        QStringList calls;
        for (const JournalEntry& e : bo_.office().journal().entries())
            if (e.service.startsWith(u"svc_single_entr") || e.service.startsWith(u"svc_entrustcombi"))
                calls << e.service;
        EXPECT_EQ(calls, QStringList{QString::fromLatin1(service)}) << total;
        EXPECT_EQ(Sent(QStringLiteral("count(*)"), before).toInt(), QString::fromLatin1(total).toInt() / 100) << total;
        TypeCode(t_, QStringLiteral("600000"));
        t_->bcdtPriceStar->ValueEdit()->setFocus();
        QApplication::processEvents();
        TypeInto(t_->bcdtPriceStar, Price(start_));
        TypeInto(t_->bcdtPriceInc, QStringLiteral("0"));
        TypeInto(t_->bcdtPriceEnd, Price(start_));
    }
}

// Agreeing once to pass the limit-up price with the start price also passes the end price.
TEST_F(BatchFields, TheLimitAnswerOfTheStartPriceCarriesToTheEnd)
{
    const double limit = t_->Input.UpLimitPrice;
    ASSERT_GT(limit, start_);
    const QString above = Price(limit + 0.05), further = Price(limit + 0.10);
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);  // answered Yes
    TypeInto(t_->bcdtPriceStar, above);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.front(), QStringLiteral("委托起始价格已经超过涨停价格[") + Price(limit) + QStringLiteral("],是否继续？"));
    TypeInto(t_->bcdtPriceInc, QStringLiteral("0.05"));
    TypeInto(t_->bcdtPriceEnd, further);
    EXPECT_EQ(seen.size(), 1) << "no second question for the end price";
    EXPECT_DOUBLE_EQ(t_->bcdtPriceEnd->GetAsFloat(), further.toDouble());
    // Without that answer the end price asks on its own.
    t_->UpAsked = false;
    testing_support::AnswerBoxes(&seen, 1);
    TypeInto(t_->bcdtPriceEnd, above);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen.back(), QStringLiteral("委托终止价格已经超过涨停价格[") + Price(limit) + QStringLiteral("],是否继续？"));
}

// "普通委托" and "批量委托" side by side: what was entered on one page is there on the other.
class BatchPageSwitch : public BatchDesk, public ::testing::WithParamInterface<const char*> { };

TEST_P(BatchPageSwitch, TheSingleTicketsEntriesComeAlong)
{
    Exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                        "(2, 'SingleEntrust_Entrust', 'rgEntInputSequ', '%1')")
             .arg(QLatin1String(GetParam())),
         QStringLiteral("toperconfigure"));
    orders::InstallSingleEntrustFactory();
    auto desk = DeskTest::Show(2, 5509);
    auto* single = dynamic_cast<orders::TSingleEntrust*>(desk->SingleTicket());
    TfrmBatchEntrust* batch = Ticket(*desk);
    ASSERT_TRUE(single && batch);
    desk->pgEntrust->setCurrentWidget(desk->tsSingle);
    QApplication::processEvents();
    deskfixture::TypeTicketCode(single, QStringLiteral("600000"));
    single->edtPrice->ValueEdit()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(single->IsSecurityValid() && single->IsDirectionValid());
    const QString direction = single->bcEntrustDirection->GetValue();
    EXPECT_TRUE(single->IsAccountValid());
    desk->pgEntrust->setCurrentWidget(desk->tsBatch);
    QApplication::processEvents();
    EXPECT_TRUE(batch->IsSecurityValid());
    EXPECT_EQ(batch->Input.InterCode, QStringLiteral("600000SS"));
    EXPECT_EQ(batch->bcEntrustDirection->GetValue(), direction);
    EXPECT_EQ(batch->bcAccount->GetAsInteger(), single->bcAccount->GetAsInteger());
}

INSTANTIATE_TEST_SUITE_P(InputOrders, BatchPageSwitch, ::testing::Values("0", "1"), [](const auto& info) {
    return QLatin1String(info.param) == u"0" ? "AccountFirst" : "SecurityFirst";
});

// The trade window with a filled batch ticket, for review.
class ScreensBatchDesk : public BatchDesk { };

TEST_F(ScreensBatchDesk, AFilledLadder)
{
    TARN_SCREENS_ONLY();
    auto desk = Show();
    TfrmBatchEntrust* t = Ticket(*desk);
    ASSERT_NE(t, nullptr);
    TypeCode(t, QStringLiteral("600000"));
    t->bcdtPriceStar->ValueEdit()->setFocus();
    QApplication::processEvents();
    TypeInto(t->bcdtPriceInc, QStringLiteral("0.05"));
    TypeInto(t->bcdtAmoutSum, QStringLiteral("1000"));
    TypeInto(t->bcdtAmoutStar, QStringLiteral("100"));
    TypeInto(t->bcdtAmoutInc, QStringLiteral("100"));
    EXPECT_TRUE(testing_support::SaveScreen(desk.get(), QStringLiteral("tradedesk-batch.png")));
}

}  // namespace
