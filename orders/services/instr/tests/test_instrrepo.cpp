// Repo rates, break-even prices, bond checks and special prices over the demo desk's repo
// codes, fee rows, base prices, convertible bond and warrant.
#include "orders/services/instr/instrrepo.h"

#include "framework/data/common/kwerror.h"
#include "orders/services/entrust/tests/orderdesk.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "testing/modal.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <optional>

using testing_support::Child;
using testing_support::WhenModal;

namespace {

using namespace orders;

class InstrRepo : public OrderDesk {
protected:
    void SetUp() override
    {
        OrderDesk::SetUp();
        RefreshMemStore(QStringLiteral(
            "tcombi,tasset,tfundinfo,tstockinfo,tbondproperty,tentruststockholder,ttradeseat,tmarketinfo,tsysteminfo"));
        skin_.emplace();
    }
    void TearDown() override
    {
        skin_.reset();
        OrderDesk::TearDown();
    }
    std::optional<ProbeSkin> skin_;
};

TEST_F(InstrRepo, ActualRepoRates)
{
    struct Case {
        int fund, combi;
        const char *code, *direction;
        int term, used;
        double rate, expected;
    } cases[] = {
        {1, 111, "204007SS", "5", 7, 7, 2.0, 2.00000006},  // Shanghai, 360 days, no fee
        {1, 111, "131805SZ", "5", 7, 7, 2.0, 2.521},       // Shenzhen, the holder's own fee row
        {1, 111, "131805SZ", "6", 7, 7, 2.0, 1.479},
        {1, 111, "204007SS", "5", 0, 7, 2.0, 2.0},  // no term: the rate as it is
        {1, 111, "204007SS", "1", 7, 7, 2.0, 0.0},  // not a repo
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CalcRepoActualPrice(c.fund, c.combi, QString::fromLatin1(c.code), QString::fromLatin1(c.direction),
                                        c.term, c.used, c.rate),
                    c.expected, 1e-9)
            << c.code << " " << c.direction;
    // fund 3 holds no Shanghai account
    Exec(QStringLiteral("delete from tentruststockholder where l_fund_id = 3 and c_market_no = '1'"),
         QStringLiteral("tentruststockholder"));
    try {
        CalcRepoActualPrice(3, 311, QStringLiteral("204007SS"), QStringLiteral("5"), 7, 7, 2.0);
        FAIL() << "no error";
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("取不到股东"));
    }
}

TEST_F(InstrRepo, InterbankRepoTakesTheVirtualSeatAndHolder)
{
    Exec(QStringLiteral(
             "insert or replace into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type) "
             "values ('R007IB', 'R007', '银行间R007', '5', '3')"),
         QStringLiteral("tstockinfo"));
    // Without the market's virtual seat (the demo keeps one) the rate cannot be worked out.
    Exec(QStringLiteral("delete from tentruststockholder where l_fund_id = 0 and c_market_no = '5'"),
         QStringLiteral("tentruststockholder"));
    try {
        CalcRepoActualPrice(1, 111, QStringLiteral("R007IB"), QStringLiteral("5"), 1, 7, 2.0);
        FAIL() << "no error";
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("取不到虚拟席位"));
    }
    Exec(QStringLiteral("insert into tentruststockholder (l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id) values "
                        "(0, '5', 'V000000001', 'IB001')"),
         QStringLiteral("tentruststockholder"));
    QString holder;
    EXPECT_EQ(GetVirtualStockholder(QStringLiteral("5"), holder), QStringLiteral("V000000001"));
    EXPECT_EQ(GetVirtualStockholder(QStringLiteral("1"), holder), QString());
    // the occupied days stand for the term; 365 days a year, four decimals
    EXPECT_NEAR(CalcRepoActualPrice(1, 111, QStringLiteral("R007IB"), QStringLiteral("5"), 1, 7, 2.0), 2.0, 1e-9);
}

TEST_F(InstrRepo, TradeSpanOfARepoRunsBetweenItsSettlementDays)
{
    // Thursday the 2nd; the Friday trades, the Monday is a holiday of calendar "T1"
    Exec(
        QStringLiteral("insert or replace into tmarketinfo (c_market_no, vc_market_name, vc_tradeday_type, c_status) values "
                       "('9', 'T1市场', 'T1', '1')"),
        QString());
    Exec(QStringLiteral("insert into TMarketTradeDay (vc_tradeday_type, l_date, c_trade_flag) values "
                        "('T1', 20250102, '1'), ('T1', 20250103, '1'), ('T1', 20250106, '0'), ('T1', 20250107, '1'), "
                        "('T1', 20250108, '1')"),
         QString());
    Exec(QStringLiteral("update tsysteminfo set l_init_date = 20250102"), QStringLiteral("tmarketinfo,tsysteminfo"));
    EXPECT_EQ(CalcTradeSpanDays(1, QStringLiteral("9")), 4);  // from Friday the 3rd to Tuesday the 7th
    EXPECT_EQ(CalcTradeSpanDays(4, QStringLiteral("9")), 5);  // the 3rd to the 8th
}

TEST(InstrRepoRounding, HalvesGoToEven)
{
    EXPECT_DOUBLE_EQ(RoundHalfEven(2.5, 0), 2.0);
    EXPECT_DOUBLE_EQ(RoundHalfEven(3.5, 0), 4.0);
    EXPECT_DOUBLE_EQ(RoundHalfEven(1.0125, 3), 1.012);
    EXPECT_DOUBLE_EQ(RoundHalfEven(1.0135, 3), 1.014);
    EXPECT_DOUBLE_EQ(RoundHalfEven(1.01251, 3), 1.013);
}

TEST_F(InstrRepo, BasePricesFallBackToTheCompanys)
{
    QString control = QStringLiteral("x");
    EXPECT_DOUBLE_EQ(GetRepoBasePrice(1, QStringLiteral("5"), 7, control), 2.30);  // the lower of fund 1's two
    EXPECT_EQ(control, QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(GetRepoBasePrice(1, QStringLiteral("5"), 14, control), 2.80);  // fund -1's
    EXPECT_EQ(control, QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(GetRepoBasePrice(2, QStringLiteral("6"), 7, control), 1.50);
    EXPECT_EQ(control, QStringLiteral("1"));
    control = QStringLiteral("x");
    EXPECT_DOUBLE_EQ(GetRepoBasePrice(2, QStringLiteral("6"), 400, control), 0.0);
    EXPECT_EQ(control, QStringLiteral("1"));
}

TEST_F(InstrRepo, BreakEvenTextAndQuestion)
{
    double actual = 0;
    QString message;
    // fund 1 sets 2.30 for 7-day financing; 2.5 costs more than that
    EXPECT_TRUE(
        CheckRepoBreakEvenPrice(1, 111, QStringLiteral("5"), QStringLiteral("204007SS"), 7, 2.5, actual, message, false));
    EXPECT_NEAR(actual, 2.49999994, 1e-9);
    EXPECT_EQ(message, QStringLiteral("账户:1---恒远稳健增长混合,融资回购实际价格2.5000大于设定保本价格2.3000"));
    // below the setting: nothing to say
    EXPECT_TRUE(
        CheckRepoBreakEvenPrice(1, 111, QStringLiteral("5"), QStringLiteral("204007SS"), 7, 2.0, actual, message, false));
    EXPECT_TRUE(message.isEmpty());
    // fund 2 falls under the company's hard setting of 2.80
    EXPECT_FALSE(
        CheckRepoBreakEvenPrice(2, 211, QStringLiteral("5"), QStringLiteral("204007SS"), 7, 3.0, actual, message, false));
    EXPECT_TRUE(message.contains(QStringLiteral("大于设定保本价格2.8000"))) << message.toStdString();

    QString asked;
    WhenModal([&](QWidget* box) {
        asked = Child<QLabel>(box, "lblcaption")->text();
        Child<QPushButton>(box, "btnNo")->click();
    });
    EXPECT_FALSE(
        CheckRepoBreakEvenPrice(1, 111, QStringLiteral("5"), QStringLiteral("204007SS"), 7, 2.5, actual, message, true));
    EXPECT_TRUE(asked.endsWith(QStringLiteral("，是否继续？"))) << asked.toStdString();
    EXPECT_TRUE(asked.startsWith(QStringLiteral("账户:1---"))) << asked.toStdString();
}

TEST_F(InstrRepo, SpecialFactPricesPerDirection)
{
    struct Case {
        const char *code, *direction;
        double price, expected;
    } cases[] = {
        {"191050SS", "A", 0, 6.84},  // the conversion price of the bond its frozen code names
        {"582001SS", "R", 0, 4.50},  // the warrant's exercise price
        {"582001SS", "S", 0, 4.50},    {"600000SS", "T", 9.9, 0.0},  // no query
        {"600000SS", "1", 0, 7.85},                                  // the last price when none is given
        {"600000SS", "1", 8.1, 8.1},   {"600000SS", "B", 0, 7.85},   // no frozen code: priced as the others
        {"191050SS", "B", 0, 118.5},                                 // the price of the bond its frozen code names
        {"204007SS", "5", 2.1, 100.0},                               // a type priced at face value
        {"60'0SS", "1", 0, 0.0},                                     // a quote is part of the code: none such
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GetSpecialFactPrice(QString::fromLatin1(c.code), QString::fromLatin1(c.direction), c.price), c.expected,
                    1e-9)
            << c.code << " " << c.direction;
    Exec(QStringLiteral("update tstockinfo set en_last_price = 0, en_yesterday_close_price = 7.5 where vc_inter_code = "
                        "'600000SS'"),
         QString());
    EXPECT_NEAR(GetSpecialFactPrice(QStringLiteral("600000SS"), QStringLiteral("1"), 0), 7.5, 1e-9);
}

TEST_F(InstrRepo, BondYieldsOutsideZeroToHundredAreZero)
{
    EXPECT_GT(CalcBondYield(QStringLiteral("113050SS"), 20250101, 100), 0.0);
    EXPECT_EQ(CalcBondYield(QStringLiteral("113050SS"), 20250101, 0.5), 0.0);  // far above 100 %
    EXPECT_EQ(CalcBondYield(QStringLiteral("113050SS"), 20250101, 900), 0.0);  // below 0
    EXPECT_EQ(CalcBondYield(QStringLiteral("600000SS"), 0, 100), 0.0);         // not a bond
}

TEST_F(InstrRepo, BondEndDatesAndCategories)
{
    EXPECT_EQ(GetStockCategory(QStringLiteral("113050SS")), 2);
    EXPECT_EQ(GetStockCategory(QStringLiteral("600000SS")), 0);
    QString message;
    EXPECT_TRUE(CheckBondEndDate(QStringLiteral("600000SS"), 20991231, 1, message));  // a share passes
    EXPECT_TRUE(CheckBondEndDate(QStringLiteral("113050SS"), 20260105, 1, message));
    EXPECT_FALSE(CheckBondEndDate(QStringLiteral("113050SS"), 20270608, 2, message));  // past the deadline of the 7th
    EXPECT_EQ(message, QStringLiteral("委托结束日期大于债券113050 南银转债的交易截止日,继续下达委托?"));
    EXPECT_TRUE(CheckBondEndDate(QStringLiteral("113050SS"), 20270604, 1, message));
    Exec(QStringLiteral("update tbondproperty set l_trade_deadline = 0 where vc_inter_code = '113050SS'"),
         QStringLiteral("tbondproperty"));
    EXPECT_FALSE(CheckBondEndDate(QStringLiteral("113050SS"), 20270611, 1, message));  // next trade day the 14th
    EXPECT_EQ(message, QStringLiteral("指令结束日期的下一交易日必须小于债券113050 南银转债的结束日期,继续下达指令?"));
    WhenModal([](QWidget* box) { Child<QPushButton>(box, "btnNo")->click(); });
    EXPECT_TRUE(ConfirmBondEndDate(QStringLiteral("113050SS"), 20270611, 1));  // stopped
    EXPECT_DOUBLE_EQ(GetBondInterest(QStringLiteral("113050SS")), 0.82);
    EXPECT_DOUBLE_EQ(GetBondInterest(QStringLiteral("600000SS")), 0.0);
    EXPECT_DOUBLE_EQ(ClearForRepoDirection(5, QStringLiteral("6")), 0.0);
    EXPECT_DOUBLE_EQ(ClearForRepoDirection(5, QStringLiteral("1")), 5.0);
}

}  // namespace
