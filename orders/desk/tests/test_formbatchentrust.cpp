// The batch ticket's ladders: amounts from total, start and step over the trade unit, prices
// from start, step and end, and the confirm's refusals of counts and entry amounts.

#include "orders/desk/formbatchentrust.h"

#include "deskfixture.h"

#include "orders/desk/formmaininstrmultisingle.h"

#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwtranwincontrol.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "orders/services/enable/ordercall.h"
#include "testing/hostexports.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "quotes/trendform/trendform.h"
#include "testing/modal.h"
#include "testing/screens.h"

#include "backoffice/core/journal.h"
#include "backoffice/feed/quotefeed.h"
#include "quotes/hqinterface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QStyleOptionComboBox>
#include <QPushButton>
#include <QStandardItemModel>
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

class BatchDesk : public deskfixture::ChartDesk {
protected:
    void SetUp() override
    {
        ChartDesk::SetUp();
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
    EXPECT_EQ(t->FSendStatus, 0);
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

// The confirm path, risk trial on: each row stops the send before anything goes out.
class BatchConfirm : public BatchFields {
protected:
    void SetUp() override
    {
        deskfixture::DeskTest::SetUp();
        Exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                            "(2, 'SingleEntrust_Entrust', 'chkJudgeRisk', '1')"),
             QStringLiteral("toperconfigure"));
        BatchFields::SetUp();
    }
};

TEST_F(BatchConfirm, EachRefusalStopsTheSend)
{
    const QString tooMany = QStringLiteral("批量委托总笔数不能超过[100]。");
    const QString tooLarge = QStringLiteral("批量委托中分笔委托数量不能超过[1,000,000]。");
    // Nine million at 0.01 steps from the start price, against the unit's 50,000,000.
    double need = 0;
    for (int i = 0; i < 9; ++i)
        need += (start_ + 0.01 * i) * 1000000;
    const QString shortCash = QStringLiteral("当前可用金额：50,000,000.00   所需金额：") +
                              FormatFloatMask(need, u"#,##0.00");
    const struct {
        const char* name;
        const char* sql;  // on toperator or tcompanyinfo, undone after the row
        const char* code;
        const char* priceStep;
        const char* total;
        const char* start;
        const char* step;
        QString refusal;  // empty: the judge list stops it
    } cases[] = {
        {"not a trader", "update toperator set c_trader_flag = '0' where l_operator_no = 2", "600000", "0", "1000", "100",
         "100", QStringLiteral("进行此操作，需要交易员权限.")},
        {"no free-entrust right", "update toperator set c_freetrade_flag = '0' where l_operator_no = 2", "600000", "0",
         "1000", "100", "100", QStringLiteral("进行自由委托，需要自由委托权限.")},
        {"101 entrusts", "", "600000", "0", "10100", "100", "0", tooMany},
        // The start field holds at most a million: the first entry never passes it.
        {"a million and one in the last", "", "600000", "0", "2000100", "1000000", "100", tooLarge},
        {"a million and one in the second-last", "", "600000", "0", "2000200", "100", "1000000", tooLarge},
        {"short cash over the ladder", "update tcompanyinfo set c_company_flag = '1' where l_company_no = 1", "600000",
         "0.01", "9000000", "1000000", "0", shortCash},
        // The seeded rule prohibits 000002: the trial's judge list, closed, stops the send.
        {"a prohibited security", "", "000002", "0", "1000", "100", "100", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.sql)
            Exec(QString::fromLatin1(c.sql), QStringLiteral("toperator,tcompanyinfo"));
        if (t_->Input.ReportCode != QLatin1String(c.code)) {
            TypeCode(t_, QString::fromLatin1(c.code));
            t_->bcdtPriceStar->ValueEdit()->setFocus();
            QApplication::processEvents();
        }
        const double start = t_->bcdtPriceStar->GetAsFloat();
        TypeInto(t_->bcdtPriceStar, Price(start));
        TypeInto(t_->bcdtPriceInc, QString::fromLatin1(c.priceStep));
        TypeInto(t_->bcdtPriceEnd, Price(start + 0.50));
        TypeInto(t_->bcdtAmoutSum, QString::fromLatin1(c.total));
        TypeInto(t_->bcdtAmoutStar, QString::fromLatin1(c.start));
        TypeInto(t_->bcdtAmoutInc, QString::fromLatin1(c.step));
        const QString before = Serials();
        QString shown;
        bool judged = false;
        testing_support::WhenModal([&](QWidget* box) {
            judged = box->objectName() == QStringLiteral("frmJudgeRisk");
            shown = testing_support::BoxText(box);
            if (judged)
                box->close();
            else
                testing_support::CloseBox(box);
        });
        t_->btnYes->click();
        QApplication::processEvents();
        if (c.refusal.isEmpty())
            EXPECT_TRUE(judged) << shown.toStdString();
        else
            EXPECT_TRUE(shown.contains(c.refusal)) << shown.toStdString();
        EXPECT_EQ(Sent(QStringLiteral("l_entrust_serial_no"), before), QString());
        if (*c.sql)
            Exec(QStringLiteral("update toperator set c_trader_flag = '1', c_freetrade_flag = '1' where l_operator_no = 2; "
                                "update tcompanyinfo set c_company_flag = '0' where l_company_no = 1"),
                 QStringLiteral("toperator,tcompanyinfo"));
    }
}

// "试算风险" shows the loading picture while the trial works and hides it before its answer, a
// pass or the judge list, is shown; it is the program's 40 x 40 picture.
TEST_F(BatchFields, TheRiskButtonShowsTheLoadingPictureUntilTheTrialAnswers)
{
    // The desk's program folder is the test's own: the skin's picture is put there.
    const QString gif = ProgramFile(QStringLiteral("skin\\ins\\loading40.gif"));
    QDir().mkpath(QFileInfo(gif).path());
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/skin/ins/loading40.gif"), gif);
    EXPECT_TRUE(t_->LoadLoadingImage());
    EXPECT_EQ(t_->imgLoading->size(), QSize(40, 40));
    EXPECT_FALSE(t_->kwtrwcLoading->isVisible());
    struct Shows : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            count += e->type() == QEvent::Show;
            return false;
        }
    } shows;
    t_->kwtrwcLoading->installEventFilter(&shows);
    for (const char* code : {"600000", "000002"}) {
        SCOPED_TRACE(code);
        if (t_->Input.ReportCode != QLatin1String(code)) {
            TypeCode(t_, QString::fromLatin1(code));
            t_->bcdtPriceStar->ValueEdit()->setFocus();
            QApplication::processEvents();
        }
        TypeInto(t_->bcdtPriceStar, Price(t_->bcdtPriceStar->GetAsFloat()));
        TypeInto(t_->bcdtAmoutSum, QStringLiteral("300"));
        TypeInto(t_->bcdtAmoutStar, QStringLiteral("100"));
        TypeInto(t_->bcdtAmoutInc, QStringLiteral("0"));
        const int before = shows.count;
        QString answer;
        bool coverUp = true;
        testing_support::WhenModal([&](QWidget* box) {
            coverUp = t_->kwtrwcLoading->isVisible();
            answer = box->objectName() == QStringLiteral("frmJudgeRisk")
                         ? QStringLiteral("judged")
                         : testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0).trimmed();
            if (answer == QStringLiteral("judged"))
                box->close();
            else
                testing_support::CloseBox(box);
        });
        t_->btnRisk->click();
        QApplication::processEvents();
        EXPECT_EQ(shows.count, before + 1);
        EXPECT_FALSE(coverUp) << "the picture still up behind the answer";
        EXPECT_FALSE(t_->kwtrwcLoading->isVisible());
        // The seeded rule prohibits 000002: its trial answers with the judge list.
        EXPECT_EQ(answer,
                  code == std::string("000002") ? QStringLiteral("judged") : QStringLiteral("试算风险通过,可以进行委托"))
            << answer.toStdString();
    }
}

// Each stepper and each field's keys step by the table: ticks for prices, the buy unit for
// amounts, the price step and the amount step through zero into the negative.
TEST_F(BatchFields, TheSteppersAndKeysStepEachField)
{
    TypeInto(t_->bcdtPriceStar, Price(start_));
    TypeInto(t_->bcdtPriceInc, QStringLiteral("0"));
    TypeInto(t_->bcdtPriceEnd, Price(start_));
    TypeInto(t_->bcdtAmoutSum, QStringLiteral("1000"));
    TypeInto(t_->bcdtAmoutStar, QStringLiteral("100"));
    TypeInto(t_->bcdtAmoutInc, QStringLiteral("0"));
    ASSERT_DOUBLE_EQ(t_->Input.PriceTick, 0.01);
    ASSERT_EQ(t_->Input.BuyUnit, 100);
    enum By { Stepper, Key };
    const struct {
        By by;
        QSpinBox* TfrmBatchEntrust::*stepper;
        TBcEdit* TfrmBatchEntrust::*field;
        bool up;
        QString after;
    } cases[] = {
        {Stepper, &TfrmBatchEntrust::udPriceStar, &TfrmBatchEntrust::bcdtPriceStar, false, Price(start_ - 0.01)},
        {Key, nullptr, &TfrmBatchEntrust::bcdtPriceStar, true, Price(start_)},
        {Stepper, &TfrmBatchEntrust::udPriceInc, &TfrmBatchEntrust::bcdtPriceInc, true, QStringLiteral("0.01")},
        {Key, nullptr, &TfrmBatchEntrust::bcdtPriceInc, false, QStringLiteral("0.00")},
        {Stepper, &TfrmBatchEntrust::udPriceInc, &TfrmBatchEntrust::bcdtPriceInc, false, QStringLiteral("-0.01")},
        {Stepper, &TfrmBatchEntrust::udPriceEnd, &TfrmBatchEntrust::bcdtPriceEnd, true, Price(start_ + 0.01)},
        {Key, nullptr, &TfrmBatchEntrust::bcdtPriceEnd, false, Price(start_)},
        {Stepper, &TfrmBatchEntrust::udAmountSum, &TfrmBatchEntrust::bcdtAmoutSum, true, QStringLiteral("1,100")},
        {Key, nullptr, &TfrmBatchEntrust::bcdtAmoutSum, false, QStringLiteral("1,000")},
        {Stepper, &TfrmBatchEntrust::udAmountStar, &TfrmBatchEntrust::bcdtAmoutStar, true, QStringLiteral("200")},
        {Key, nullptr, &TfrmBatchEntrust::bcdtAmoutStar, false, QStringLiteral("100")},
        {Key, nullptr, &TfrmBatchEntrust::bcdtAmoutStar, false, QStringLiteral("0")},
        {Key, nullptr, &TfrmBatchEntrust::bcdtAmoutStar, false, QStringLiteral("0")},
        // A falling step: the stepper rounds its size, not the signed value, to the unit.
        {Stepper, &TfrmBatchEntrust::udAmoutInc, &TfrmBatchEntrust::bcdtAmoutInc, false, QStringLiteral("-100")},
        {Key, nullptr, &TfrmBatchEntrust::bcdtAmoutInc, false, QStringLiteral("-200")},
        {Stepper, &TfrmBatchEntrust::udAmoutInc, &TfrmBatchEntrust::bcdtAmoutInc, true, QStringLiteral("-100")},
    };
    for (const auto& c : cases) {
        TBcEdit* field = t_->*c.field;
        const std::string what = field->objectName().toStdString() + (c.up ? " up" : " down");
        if (c.by == Stepper) {
            QSpinBox* s = t_->*c.stepper;
            c.up ? s->stepUp() : s->stepDown();
            EXPECT_EQ(s->value(), 100) << what << ": the stepper never moves";
        } else {
            // Straight to the field: moving the focus would check the field it leaves.
            QTest::keyClick(field->ValueEdit(), c.up ? Qt::Key_PageUp : Qt::Key_PageDown);
        }
        EXPECT_EQ(field->ValueEdit()->text(), c.after) << what;
    }
    // The numeric pad's plus and minus are the same keys.
    QTest::keyClick(t_->bcdtAmoutInc->ValueEdit(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(t_->bcdtAmoutInc->ValueEdit()->text(), QStringLiteral("0"));
}

// The account's and the direction's names show whole in their pickers.
TEST_F(BatchFields, ThePickersShowTheirWholeText)
{
    for (TBaseControl* p : std::initializer_list<TBaseControl*>{t_->bcAccount, t_->bcEntrustDirection}) {
        SCOPED_TRACE(p->objectName().toStdString());
        EXPECT_GE(p->width(), 205);
        TKwComboBox* combo = p->Combo();
        ASSERT_NE(combo, nullptr);
        // The closed box draws the value column, then the item's name.
        const QString name = combo->currentText().section(QLatin1Char('|'), 1, 1);
        ASSERT_FALSE(name.isEmpty());
        QStyleOptionComboBox option;
        option.initFrom(combo);
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                                           combo);
        EXPECT_LE(combo->ValueColumnWidth() + combo->fontMetrics().horizontalAdvance(name), field.width() - 4)
            << name.toStdString();
    }
}

// On a desk as wide as a 1600-px screen leaves it, each of the six fields keeps room to type into.
TEST_F(BatchFields, EveryFieldKeepsRoomForItsValue)
{
    desk_->resize(1146, 680);
    QApplication::processEvents();
    EXPECT_GE(t_->PanelTop->width(), t_->PanelTop->minimumSizeHint().width()) << "the desk squeezes the rows";
    EXPECT_LT(t_->bcAccount->geometry().right(), t_->btnLockAccount->geometry().left());
    for (TBcEdit* e :
         {t_->bcdtPriceStar, t_->bcdtPriceInc, t_->bcdtPriceEnd, t_->bcdtAmoutSum, t_->bcdtAmoutStar, t_->bcdtAmoutInc}) {
        SCOPED_TRACE(e->objectName().toStdString());
        EXPECT_GE(e->ValueEdit()->width(), 40);
        EXPECT_GE(e->ValueEdit()->visibleRegion().boundingRect().width(), 40) << "not under a neighbour";
    }
}

// A click on the quote panel's labels: a price becomes the start price and the total takes
// the focus; a volume in hands becomes the total and the start price takes the focus.
TEST_F(BatchFields, TheQuoteLabelsFillTheStartPriceAndTheTotal)
{
    trendform::TFrmTrendForm* trend = desk_->findChild<trendform::TFrmTrendForm*>();
    ASSERT_NE(trend, nullptr);
    ASSERT_TRUE(trend->OnPriceClick && trend->OnVolumeClick) << "the ticket's security is on the panel";
    QLabel price(QStringLiteral("7.90")), volume(QStringLiteral("12"));
    trend->OnPriceClick(&price);
    QApplication::processEvents();
    EXPECT_EQ(t_->bcdtPriceStar->ValueEdit()->text(), QStringLiteral("7.90"));
    EXPECT_TRUE(t_->bcdtAmoutSum->ValueEdit()->hasFocus());
    trend->OnVolumeClick(&volume);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(t_->bcdtAmoutSum->GetAsFloat(), 1200);
    EXPECT_TRUE(t_->bcdtPriceStar->ValueEdit()->hasFocus());
}

// A row of another security clicked on a pane shows it on the chart with its limits; the
// ticket keeps its own security, entries and figures.
TEST_F(BatchFields, APaneRowOfAnotherSecurityChangesOnlyTheChart)
{
    trendform::TFrmTrendForm* trend = desk_->findChild<trendform::TFrmTrendForm*>();
    ASSERT_NE(trend, nullptr);
    TypeInto(t_->bcdtPriceStar, Price(start_));
    const QString ownRow1 = t_->QuoteRow(1);
    t_->EntrustRowSelected(nullptr, QStringLiteral("600009SS"));
    QApplication::processEvents();
    EXPECT_EQ(trend->Code(), QStringLiteral("600009"));
    EXPECT_EQ(t_->Input.InterCode, QStringLiteral("600000SS"));
    EXPECT_EQ(t_->bcStockCode->GetStockCode(), QStringLiteral("600000"));
    EXPECT_EQ(t_->bcdtPriceStar->ValueEdit()->text(), Price(start_));
    EXPECT_NE(t_->QuoteRow(1), ownRow1) << "the clicked security's limit-up price";
    EXPECT_TRUE(t_->QuoteRow(1).startsWith(QStringLiteral("涨停|")));
    EXPECT_EQ(t_->QuoteRow(4), QStringLiteral("|——")) << "the ticket's cash is not the clicked security's";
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

// The ticket confirms and reports in its own words: the heading counts the buys alone, the
// columns and width are the account mode's, the success list follows; a reply that reaches
// the ticket late (one row refused) gives the partial list.
class BatchSend : public BatchFields {
protected:
    void SetUp() override
    {
        BatchFields::SetUp();
        auto& host = testing_support::host::State();
        host.secConfirm = host.resConfirm = true;
        t_->LoadParams();
    }
    struct Shown {
        QString caption, subTitle, columns;
        int width = 0;
        QStringList rows;
    };
    // The records sent to the back office past the ticket, as the ticket packs them: its reply,
    // empty when the call fails.
    static QByteArray SentPastTheTicket(const std::vector<const TInterfaceRecord*>& Rows)
    {
        TBiz2Packer packer;
        orders::PackRecords(Rows, packer);
        char* out = nullptr;
        int length = 0;
        const int rc = CallServiceBinary(QStringLiteral("svc_single_entr"), packer.GetBuffer(), packer.GetLength(), out,
                                         length, kRecordCallTimeOut);
        EXPECT_EQ(rc, 0);
        const QByteArray reply = rc == 0 ? QByteArray(out, length) : QByteArray();
        std::free(out);
        return reply;
    }
    // The next Count list dialogs, each read and accepted.
    static void AcceptLists(std::vector<Shown>& seen, int count)
    {
        if (count == 0)
            return;
        testing_support::WhenModalNamed(QStringLiteral("frmErrorDlg"), [&seen, count](QWidget* w) {
            auto* dlg = qobject_cast<TfrmErrorDlg*>(w);
            ASSERT_TRUE(dlg);
            QStringList titles;
            for (int c = 0; c < dlg->cdsListMsg->columnCount(); ++c)
                titles << dlg->cdsListMsg->headerData(c, Qt::Horizontal).toString();
            Shown s{
                dlg->windowTitle(), dlg->lblSecTitle->text(), titles.join(QLatin1Char(',')), dlg->dbghListMsg->width(), {}};
            for (int r = 0; r < dlg->cdsListMsg->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < dlg->cdsListMsg->columnCount(); ++c)
                    cells << dlg->cdsListMsg->index(r, c).data().toString();
                s.rows << cells.join(QLatin1Char('|'));
            }
            seen.push_back(s);
            AcceptLists(seen, count - 1);
            dlg->btnEnter->click();
        });
    }
    void TypeLadder()
    {
        TypeInto(t_->bcdtPriceStar, Price(start_));
        TypeInto(t_->bcdtPriceInc, QStringLiteral("0.05"));
        TypeInto(t_->bcdtPriceEnd, Price(start_ + 0.05));
        TypeInto(t_->bcdtAmoutSum, QStringLiteral("300"));
        TypeInto(t_->bcdtAmoutStar, QStringLiteral("100"));
        TypeInto(t_->bcdtAmoutInc, QStringLiteral("100"));
        ASSERT_EQ(t_->txtEntNum->text(), QStringLiteral("共 2 笔"));
    }
};

TEST_F(BatchSend, ConfirmsTheBuysAndListsWhatWentThrough)
{
    TypeLadder();
    const QString before = Serials();
    std::vector<Shown> seen;
    AcceptLists(seen, 2);
    t_->btnYes->click();
    QApplication::processEvents();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].caption, QStringLiteral("委托确认"));
    EXPECT_EQ(seen[0].subTitle, QStringLiteral("委托买入2笔。"));
    const bool units = GetCompanyAccountMode() != 1;
    const QString confirmColumns = QStringLiteral("证券代码,证券名称,委托方向,委托价格,委托数量,委托金额,账户");
    EXPECT_EQ(seen[0].columns, units ? confirmColumns + QStringLiteral(",单元") : confirmColumns);
    EXPECT_EQ(seen[0].width, units ? 590 : 525);
    EXPECT_EQ(seen[0].rows.size(), 2);
    const QStringList serials = Sent(QStringLiteral("l_entrust_serial_no"), before).split(QLatin1Char('/'));
    ASSERT_EQ(serials.size(), 2) << "both entries sent";
    EXPECT_EQ(seen[1].caption, QStringLiteral("信息提示"));
    EXPECT_EQ(seen[1].subTitle, QStringLiteral("下达成功，共2笔下达成功。"));
    EXPECT_EQ(seen[1].width, units ? 500 : 460);
    EXPECT_EQ(seen[1].columns, QStringLiteral("证券代码,证券名称,委托方向,委托序号,委托批号,账户") +
                                   (units ? QStringLiteral(",单元") : QString()));
    ASSERT_EQ(seen[1].rows.size(), 2);
    EXPECT_TRUE(seen[1].rows[0].startsWith(QStringLiteral("600000|浦发银行|买入|") + serials[0] + QLatin1Char('|')))
        << seen[1].rows[0].toStdString();
    EXPECT_EQ(t_->FSendStatus, 0);
    EXPECT_TRUE(t_->FSendOk);
    ASSERT_EQ(t_->FRecords.size(), 2u);
    EXPECT_EQ(QString::number(t_->FRecords[1]->l_entrust_serial_no), serials[1]) << "the reply's serials in ladder order";
    EXPECT_EQ(t_->txtEntNum->text(), QStringLiteral("共 0 笔")) << "a sent ticket is reset";
}

TEST_F(BatchSend, ARefusedConfirmationSendsNothingAndKeepsTheLadder)
{
    TypeLadder();
    const QString before = Serials();
    testing_support::WhenModalNamed(QStringLiteral("frmErrorDlg"),
                                    [](QWidget* w) { testing_support::Child<QPushButton>(w, "btnCancel")->click(); });
    t_->btnYes->click();
    QApplication::processEvents();
    EXPECT_EQ(Sent(QStringLiteral("l_entrust_serial_no"), before), QString());
    EXPECT_EQ(t_->txtEntNum->text(), QStringLiteral("共 2 笔"));
    EXPECT_FALSE(t_->Sending);
}

TEST_F(BatchSend, ALateReplyGoesThroughTheSameLists)
{
    TypeLadder();
    // The ladder's records sent past the ticket, the second in another fund's combination, which
    // the back office refuses; its reply reaches the ticket afterwards.
    testing_support::WhenModalNamed(QStringLiteral("frmErrorDlg"),
                                    [](QWidget* w) { testing_support::Child<QPushButton>(w, "btnCancel")->click(); });
    t_->btnYes->click();
    QApplication::processEvents();
    ASSERT_EQ(t_->FRecords.size(), 2u);
    t_->FRecords[1]->l_basecombi_id = 211;
    const QByteArray reply = SentPastTheTicket({t_->FRecords[0].get(), t_->FRecords[1].get()});
    ASSERT_FALSE(reply.isEmpty());
    std::vector<Shown> seen;
    AcceptLists(seen, 1);
    QCoreApplication::postEvent(t_, new orders::TBatchReplyEvent(0, reply));
    QApplication::processEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].subTitle, QStringLiteral("下达部分失败，共1笔下达成功, 1笔下达失败。"));
    ASSERT_EQ(seen[0].rows.size(), 2);
    EXPECT_TRUE(seen[0].rows[0].startsWith(QStringLiteral("600000|浦发银行|买入|0|"))) << "the refusal first";
    EXPECT_TRUE(seen[0].rows[1].endsWith(QStringLiteral("|下达成功")));
    EXPECT_EQ(t_->FSendStatus, -2);
    EXPECT_GT(t_->FRecords[0]->l_entrust_serial_no, 0);
    EXPECT_EQ(t_->FRecords[1]->l_entrust_serial_no, 0) << "a refused entry keeps no serial";

    // A late failure names the middleware's text.
    QStringList boxes;
    testing_support::AnswerBoxes(&boxes, 1);
    QCoreApplication::postEvent(t_, new orders::TBatchReplyEvent(-1, QByteArray("TPETIME")));
    QApplication::processEvents();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], QStringLiteral("委托出错:TPETIME"));
    EXPECT_FALSE(t_->FSendOk);
}

// A single refused entry is shown even with the success notice off: the ticket is cleared
// after the send, and nothing else would say the entry did not go.
TEST_F(BatchSend, AOneEntryRefusalIsShownWithoutTheResultNotice)
{
    testing_support::host::State().resConfirm = false;
    t_->LoadParams();
    TypeLadder();
    testing_support::WhenModalNamed(QStringLiteral("frmErrorDlg"),
                                    [](QWidget* w) { testing_support::Child<QPushButton>(w, "btnCancel")->click(); });
    t_->btnYes->click();
    QApplication::processEvents();
    ASSERT_EQ(t_->FRecords.size(), 2u);
    t_->FRecords[1]->l_basecombi_id = 211;  // another fund's combination: refused
    const QByteArray reply = SentPastTheTicket({t_->FRecords[1].get()});
    ASSERT_FALSE(reply.isEmpty());
    QStringList boxes;
    testing_support::AnswerBoxes(&boxes, 1, nullptr, true);
    QCoreApplication::postEvent(t_, new orders::TBatchReplyEvent(0, reply));
    QApplication::processEvents();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("信息提示|"))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("下达失败"))) << boxes[0].toStdString();
    EXPECT_EQ(t_->FSendStatus, -1);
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
    t_->FUpAsked = false;
    testing_support::AnswerBoxes(&seen, 1);
    TypeInto(t_->bcdtPriceEnd, above);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen.back(), QStringLiteral("委托终止价格已经超过涨停价格[") + Price(limit) + QStringLiteral("],是否继续？"));
}

// In instruction mode the instruction pane's batch hook hands a chosen line to the ticket:
// without a price it is not taken; with one the pickers follow it, start and end are its
// price and the total what is still open. Before that the confirm refuses.
TEST_F(BatchDesk, AnInstructionLineWithAPriceFillsTheTicket)
{
    QWidget host;
    host.resize(1200, 300);
    auto* pane = orders::CreateInstrQueryPaneOnSheet(nullptr);
    TfrmBatchEntrust* t = orders::NewBatchEntrustForm(&host, nullptr, nullptr, 1, pane, nullptr);
    EmbedFormInTab(t, &host);
    ASSERT_TRUE(pane->OnInstrSelected3) << "the ticket set no hook on the instruction pane";
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    QApplication::processEvents();

    orders::RMainInstrData line;
    line.L_FUND_ID = 1;
    line.L_ASSET_ID = 11;
    line.VC_INTER_CODE = QStringLiteral("600000SS");
    line.C_ENTRUST_DIRECTION = QStringLiteral("1");
    line.L_AMOUNT = 3000;
    line.L_ENTRUST_AMOUNT = 1000;
    line.L_DAILY_INSTRUCTION_NO = 7;
    line.L_INDEX_DAILY_MODIFY = 1;
    pane->OnInstrSelected3(pane, line);
    QApplication::processEvents();
    EXPECT_TRUE(t->Input.InterCode.isEmpty()) << "a line without a price is not taken";

    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    t->btnYes->click();
    QApplication::processEvents();
    EXPECT_EQ(seen, QStringList{QStringLiteral("委托内容与指令不符，请再核对！")});

    line.EN_PRICE1 = 7.90;
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    pane->OnInstrSelected3(pane, line);
    QApplication::processEvents();
    EXPECT_TRUE(t->ExecutingInstr);
    EXPECT_TRUE(t->IsSecurityValid() && t->IsDirectionValid());
    EXPECT_EQ(t->Input.InterCode, QStringLiteral("600000SS"));
    EXPECT_EQ(t->Input.AssetId, 11);
    EXPECT_EQ(t->bcdtPriceStar->ValueEdit()->text(), QStringLiteral("7.90"));
    EXPECT_EQ(t->bcdtPriceEnd->ValueEdit()->text(), QStringLiteral("7.90"));
    EXPECT_DOUBLE_EQ(t->bcdtAmoutSum->GetAsFloat(), 2000);
    EXPECT_EQ(QApplication::focusWidget(), t->bcdtPriceInc->ValueEdit())
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    delete pane;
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

    // Each page gives the focus back to the input last worked in on it, the tabs clicked.
    batch->bcdtPriceInc->ValueEdit()->setFocus();
    QApplication::processEvents();
    QTabBar* tabs = desk->pgEntrust->tabBar();
    const auto clickTab = [&](QWidget* page) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(desk->pgEntrust->indexOf(page)).center());
        QApplication::processEvents();
        ASSERT_EQ(desk->pgEntrust->currentWidget(), page);
    };
    const auto focused = [] {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName().toStdString() + " in " +
                       (f->parentWidget() ? f->parentWidget()->objectName().toStdString() : "")
                 : std::string("nothing");
    };
    clickTab(desk->tsSingle);
    EXPECT_TRUE(single->edtPrice->isAncestorOf(QApplication::focusWidget())) << focused();
    clickTab(desk->tsBatch);
    EXPECT_TRUE(batch->bcdtPriceInc->isAncestorOf(QApplication::focusWidget())) << focused();
    clickTab(desk->tsSingle);
    EXPECT_TRUE(single->edtPrice->isAncestorOf(QApplication::focusWidget())) << focused();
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
