// The compact desk's tickets over lina's demo desk: the chain of account, unit and contract
// with what each refuses and when it is silent, the letters and close types, the price and
// amount checks with their texts, the default price, and the rules that need no form.

#include "framework/data/common/kwpublic.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwradiobutton.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/lite/tickets/futureliteticket.h"
#include "futures/lite/desk/tests/liteticketdesk.h"

#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace futures;
using testing_support::RefuseBoxesDuring;

// ---- rules without a form --------------------------------------------------------------------

TEST(LiteTicketRules, TickBuyableAndQuickAmounts)
{
    // 3500.2 is 17501 steps of 0.2, while 3500.3 is 17501.5. Neither 3500.2 nor 0.2 is exact in
    // binary, so OnTick has to allow for rounding error; a strict remainder test could turn down
    // the first row. A price of 0 counts as on the tick.
    const struct {
        double price, tick;
        bool on;
    } ticks[] = {{3500.2, 0.2, true}, {3500.3, 0.2, false}, {0, 1, true}, {72300, 10, true}, {72305, 10, false}};
    for (const auto& t : ticks)
        EXPECT_EQ(liteticket::OnTick(t.price, t.tick), t.on) << t.price << " / " << t.tick;
    // A price or a margin ratio of 0 would make the divisor 0. The answer must be no lots rather
    // than a division by zero.
    EXPECT_EQ(liteticket::BuyableAmount(100000, 0, 0.1, 5), 0);
    EXPECT_EQ(liteticket::BuyableAmount(100000, 3000, 0, 5), 0);
    // One lot takes 3000 * 0.1 * 10 = 3000 of margin, and 100000 / 3000 is 33.33, hence 33 lots.
    EXPECT_EQ(liteticket::BuyableAmount(100000, 3000, 0.1, 10), 33) << "truncated, never rounded";
    // The base is cut to a whole number first, then the division rounds with halves going up: 7 /
    // 2 = 3.5 gives 4, 5 / 2 = 2.5 gives 3, 7 / 3 = 2.33 gives 2, 1 / 3 gives 0. The last row
    // tells cutting from rounding: 7.9 gives 7, not 8.
    const struct {
        double base;
        int fraction;
        qint64 amount;
    } quick[] = {{7, 2, 4}, {7, 3, 2}, {5, 2, 3}, {1, 3, 0}, {1, 2, 1}, {7.9, 1, 7}};
    for (const auto& q : quick)
        EXPECT_EQ(liteticket::QuickAmount(q.base, q.fraction), q.amount) << q.base << " / " << q.fraction;
    // 12345 loses its last digit. With an amount of 0 the flag alone decides between the keys 10
    // and 15.
    EXPECT_EQ(liteticket::CommonAmountKey(12345, false), QStringLiteral("1234"));
    EXPECT_EQ(liteticket::CommonAmountKey(0, false), QStringLiteral("10"));
    EXPECT_EQ(liteticket::CommonAmountKey(0, true), QStringLiteral("15"));
}

TEST(LiteTicketRules, LettersBySideKeyAndStopKind)
{
    // Side 1 is buy and 2 is sell; K opens, P and J close. That gives V for buy to open, Y for buy
    // to close, X for sell to open and W for sell to close. With the stop flag set the key no
    // longer counts: 1 with P gives V instead of Y, and 2 with J gives X instead of W. A missing
    // side or key yields an empty letter, not a guess.
    const struct {
        const char *code, *key;
        bool stop;
        const char* letter;
    } cases[] = {{"1", "K", false, "V"}, {"1", "P", false, "Y"}, {"1", "J", false, "Y"}, {"2", "K", false, "X"},
                 {"2", "P", false, "W"}, {"2", "J", false, "W"}, {"1", "P", true, "V"},  {"2", "J", true, "X"},
                 {"", "K", false, ""},   {"1", "", false, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(liteticket::DirectionLetter(QLatin1String(c.code), QLatin1String(c.key), c.stop), QLatin1String(c.letter))
            << c.code << c.key << c.stop;
    // The code is passed by reference and overwritten in place. The second call starts from the 3
    // the first one left, so P must give 4 whatever the variable held before.
    QString close = QStringLiteral("1");
    MapCloseTypeCode(false, false, QStringLiteral("J"), close);
    EXPECT_EQ(close, QStringLiteral("3"));
    MapCloseTypeCode(false, false, QStringLiteral("P"), close);
    EXPECT_EQ(close, QStringLiteral("4"));
}

TEST(LiteTicketRules, MaximaHoldOpeningSellsAgainstTheBuyLimit)
{
    // Only the market buy and limit sell maxima are set; the other two keep their constructed
    // values, and the rows with 500 lots show that those do not refuse.
    orders::TFutureEntrust o;
    o.MarketBuyMaxAmount = 20;
    o.LimitSellMaxAmount = 5;
    // Type 1 is a market order and 2 a limit order. A maximum is inclusive: 20 passes and 21 is
    // refused. X is a sell that opens, yet it is held against the buy maximum and refused with the
    // buy text; W, the closing sell, goes by the sell maximum. An empty letter is treated as a
    // sell, so 6 exceeds 5 in the last row.
    const struct {
        const char *type, *letter;
        int amount;
        const char* text;
    } cases[] = {{"1", "V", 20, ""},
                 {"1", "V", 21, "市价买入委托数量不能超过20"},
                 {"1", "X", 21, "市价买入委托数量不能超过20"},
                 {"1", "W", 500, ""},
                 {"2", "V", 500, ""},
                 {"2", "W", 6, "限价卖出委托数量不能超过5"},
                 {"2", "", 6, "限价卖出委托数量不能超过5"}};
    for (const auto& c : cases)
        EXPECT_EQ(liteticket::MaximaRefusal(QLatin1String(c.type), QLatin1String(c.letter), c.amount, o),
                  QString::fromUtf8(c.text))
            << c.type << c.letter << c.amount;
}

TEST_F(LiteTicket, LinasShanghaiContractSetsUpTheOrder)
{
    // Open and Enter hand back the texts of the boxes raised on the way, so an empty list means
    // that nothing was refused.
    EXPECT_TRUE(Open().isEmpty());
    // One account with one unit: neither picker shows.
    EXPECT_TRUE(ticket->AccountPicker->isHidden());
    EXPECT_TRUE(ticket->UnitPicker->isHidden());
    // Opening alone settles account and unit when there is one of each. The contract check below
    // relies on that, since nothing is chosen by hand here.
    EXPECT_TRUE(ticket->Valid.AccountValid && ticket->Valid.AssetValid);
    EXPECT_EQ(ticket->LockSection(), QStringLiteral("TfrmFutureSingleEntrustLite"));
    EXPECT_EQ(ticket->CloseTypeCode(), QStringLiteral("0"));
    EXPECT_TRUE(ticket->FundMarkets().contains(QLatin1Char('3')));

    const QStringList boxes = Enter(QStringLiteral("CU2703SQ"));
    EXPECT_TRUE(boxes.isEmpty()) << Joined(boxes).toStdString();
    // An assertion, because the order fields read below are filled only by a contract that was
    // accepted.
    ASSERT_TRUE(ticket->Valid.StockCodeValid);
    // A reference and not a copy: the open/close check further down writes direction and unit into
    // this same order, and they are read through it.
    const orders::TFutureEntrust& o = ticket->Order;
    EXPECT_EQ(o.StockholderId, QStringLiteral("S880100003"));
    EXPECT_EQ(o.ReportSeat, QStringLiteral("0018"));
    EXPECT_FALSE(o.ChannelNo.isEmpty());
    EXPECT_DOUBLE_EQ(o.PriceTick, 10);
    EXPECT_EQ(o.Multiplier, 5);
    EXPECT_DOUBLE_EQ(o.LongAmount, 3);
    EXPECT_DOUBLE_EQ(ticket->bcdtLongAmount->GetAsFloat(), 3);
    EXPECT_EQ(ticket->PriceUnit(), QStringLiteral("人民币"));
    // Shanghai closes today's positions apart.
    EXPECT_TRUE(ticket->OpenClosePicker->Items().join(QLatin1Char(',')).contains(QLatin1Char('J')));
    EXPECT_EQ(ticket->OpenClosePicker->GetValue(), QStringLiteral("K"));
    // Buy and open: the default price is the ask, on the tick.
    EXPECT_TRUE(RefuseBoxesDuring([&] { ticket->OpenClosePicker->Validate(); }).isEmpty());
    // V follows from the buy side and the key K, as in the letter rules above. The letter reaches
    // the order through the picker's check, so it must be read after Validate.
    EXPECT_EQ(o.EntrustDirection, QStringLiteral("V"));
    EXPECT_EQ(o.AmountUnit, 1);
    EXPECT_GT(ticket->edtEntrustPrice->GetAsFloat(), 0);
}

// What the contract check refuses, with the state a statement sets up before the ticket opens.
struct GateCase {
    const char* what;
    // Empty leaves the seeded desk as it is.
    const char* sql;
    // Comma-separated names of tables, handed to Exec together with the statement.
    const char* tables;
    // Empty leaves the contract entry blank, which is itself refused.
    const char* contract;
    const char* text;        // "" none
    bool afterOpen = false;  // the statement runs once the account is chosen
};

// The fixture already derives from the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class ContractGates : public LiteTicket, public ::testing::WithParamInterface<GateCase> { };

TEST_P(ContractGates, RefuseWithTheirText)
{
    const GateCase& c = GetParam();
    // A statement runs either here, so that the ticket opens on the changed desk, or after
    // opening, when the account has been taken from the unchanged one. In both cases the opening
    // itself has to stay silent.
    if (*c.sql && !c.afterOpen)
        Exec(QString::fromUtf8(c.sql), QString::fromLatin1(c.tables));
    ASSERT_TRUE(Open().isEmpty());
    // This branch does not look for an empty statement, so a row that sets afterOpen must carry
    // one.
    if (c.afterOpen)
        Exec(QString::fromUtf8(c.sql), QString::fromLatin1(c.tables));
    const QStringList boxes = Enter(QString::fromLatin1(c.contract));
    if (*c.text) {
        // Stops the test before boxes[0] would be read from an empty list.
        ASSERT_EQ(boxes.size(), 1) << Joined(boxes).toStdString();
        EXPECT_EQ(First(boxes[0]), QString::fromUtf8(c.text));
    } else {
        EXPECT_TRUE(boxes.isEmpty()) << Joined(boxes).toStdString();
    }
    // Checked for silent rows too: a refusal without a box must still leave the contract invalid,
    // or an order could go on with it.
    EXPECT_FALSE(ticket->Valid.StockCodeValid);
}

// M2705DS trades on market 9. The list 1273 leaves that market out, and this is the one row
// refused without a text. The holder rows differ in what is missing: the first has no holder row
// for the market, the second has one whose seat is empty, and its text names the holder. The
// channel rows are split the same way, into no channel on the account and a channel without a
// broker.
INSTANTIATE_TEST_SUITE_P(
    LiteTicket, ContractGates,
    ::testing::Values(GateCase{"none", "", "", "", "请输入合约代码。"},
                      GateCase{"unknown", "", "", "NOSUCHSQ", "合约代码不存在。"},
                      GateCase{"suspended", "", "", "SR705ZS", "该合约已停牌，无法继续。"},
                      GateCase{"outside the account", "update tfundinfo set vc_market_list = '1273' where l_fund_id = 3",
                               "tfundinfo", "M2705DS", "", true},
                      GateCase{"no holder", "delete from tentruststockholder where l_fund_id = 3 and c_market_no = '9'",
                               "tentruststockholder", "M2705DS", "当前账户未设置缺省股东"},
                      GateCase{"holder without seat",
                               "update tentruststockholder set vc_seat_id = '' where l_fund_id = 3 and c_market_no = '9'",
                               "tentruststockholder", "M2705DS", "当前持仓股东[D880100003]需要维护指定席位"},
                      GateCase{"no channel", "update tfundinfo set l_broker_channel = 0 where l_fund_id = 3", "tfundinfo",
                               "M2705DS", "当前账户未设置券商通道", true},
                      GateCase{"channel without broker",
                               "update tchannelroute set vc_broker_no = '' where l_channel_serial = 2",
                               "tchannelroute,tbrokerchannel", "M2705DS", "当前券商通道[HN01]未设置券商", true}),
    [](const auto& info) {
        // GoogleTest takes no spaces in a test name, and the descriptions have them. The name is
        // built from the presence of a statement, and the index keeps it unique.
        std::string n = info.param.sql[0] ? "state" : "plain";
        return n + std::to_string(info.index);
    });

// Accounts and units lina may operate, by the company's account mode and the ticket: which
// pickers show and what leaving the unit says.
struct ChainCase {
    // Becomes the test's name, so it may hold only letters, digits and underscores and must differ
    // from row to row.
    const char* what;
    TLiteTicketKind kind;
    // Handed to SetAccountMode before the ticket opens.
    int mode;
    // May hold several statements divided by semicolons. The text is split at each semicolon, so
    // none may stand inside a quoted value.
    const char* sql;
    // What shows right after opening, before the fund or unit below is chosen.
    bool fundShown, unitShown;
    const char* fund;   // chosen before the unit is left; "" keeps the first
    const char* unit;   // "" keeps the first
    const char* texts;  // the unit's boxes, "|" between; "" none
};

class Chain : public LiteTicket, public ::testing::WithParamInterface<ChainCase> { };

TEST_P(Chain, PickersAndTextsByModeAndTicket)
{
    const ChainCase& c = GetParam();
    SetAccountMode(c.mode);
    // Skipping empty parts makes an empty text run nothing. The whole table list goes with each
    // statement, whichever table it touches.
    for (const QString& sql : QString::fromUtf8(c.sql).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        Exec(sql, kTables);
    // The last branch takes every kind not named before it. A new ticket kind needs its own branch
    // here, or its rows would silently test the plus-style form.
    const QStringList opening = c.kind == TLiteTicketKind::Single       ? Open()
                                : c.kind == TLiteTicketKind::Horizontal ? Open<TfrmFutureSingleHorizontal>()
                                : c.kind == TLiteTicketKind::ForAll     ? Open<TfrmFuturesDealForAllLite>()
                                                                        : Open<TfrmFuturePlusTradeStyleTwo>();
    EXPECT_TRUE(opening.isEmpty()) << "no box before the first show: " << Joined(opening).toStdString();
    // isHidden tells whether the picker itself was hidden, whereas isVisible would also be false
    // while its window is not on screen.
    EXPECT_EQ(!ticket->AccountPicker->isHidden(), c.fundShown);
    EXPECT_EQ(!ticket->UnitPicker->isHidden(), c.unitShown);
    const QStringList boxes = RefuseBoxesDuring([&] {
        if (*c.fund) {
            ticket->AccountPicker->SetValue(QString::fromLatin1(c.fund));
            // The account's change handling is called directly, so that it has run for the new
            // account before a unit is set or checked.
            ticket->bcFundChange();
        }
        if (*c.unit)
            ticket->UnitPicker->SetValue(QString::fromLatin1(c.unit));
        // Opening may have checked the unit already, as it does with a single one. The earlier
        // result is cleared so that this check runs afresh and its texts are caught.
        ticket->UnitPicker->ResetValidation();
        ticket->UnitPicker->Validate();
    });
    EXPECT_EQ(Joined(boxes), QString::fromUtf8(c.texts));
    // An ordinary ticket must mark the unit valid exactly when no text is expected. On an enhanced
    // ticket silence is enough. Where a text is expected both halves must be false, so a unit that
    // was refused and still marked valid fails on either kind.
    EXPECT_EQ(ticket->Valid.AssetValid || (!ticket->Ordinary() && boxes.isEmpty()), !*c.texts);
}

// A second futures account of lina without units, and a second unit of her bond fund without
// a combination.
#define EMPTY_FUND                                                                                                          \
    "insert into tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, "                         \
    "l_day_switch_time, c_day_mode, vc_market_list, en_total_asset, c_fund_status) values (9, 'HY009', "                    \
    "'恒远期货一号', 1, cast(strftime('%Y%m%d', 'now', 'localtime') as integer), 0, '1', '7', 0, '1'); "              \
    "insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) values "               \
    "(3, '1', 9, 0, 0, '12')"
// Adds the unit row and nothing else. With no combination belonging to unit 32, choosing it is
// what raises the text ending in [组合]; unit 31 of the same account passes.
#define BARE_UNIT                                                                                                           \
    "insert into tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) values (32, 3, '安心债券-期货单元', '1')"

constexpr auto kSingle = TLiteTicketKind::Single;
constexpr auto kHorizontal = TLiteTicketKind::Horizontal;
constexpr auto kPlus = TLiteTicketKind::PlusStyleTwo;
constexpr auto kForAll = TLiteTicketKind::ForAll;
// lina without any account
#define NO_ACCOUNT "delete from topfundright where l_operator_no = 3"

// With one account of two units only the unit picker shows, in all three modes. With two accounts,
// or none, mode 1 shows the account picker alone while modes 2 and 3 show both. Mode 1 also words
// its refusals around the account where the others speak of the unit: the same bare unit 32 gives
// 账户信息维护出错 in mode 1 and 当前单元信息维护出错 in modes 2 and 3.
INSTANTIATE_TEST_SUITE_P(
    LiteTicket, Chain,
    ::testing::Values(ChainCase{"one_one", kSingle, 2, "", false, false, "", "", ""},
                      ChainCase{"one_one_horizontal", kHorizontal, 2, "", false, false, "", "", ""},
                      ChainCase{"one_one_enhanced", kPlus, 2, "", false, false, "", "", ""},
                      ChainCase{"two_units", kSingle, 2, BARE_UNIT, false, true, "", "31", ""},
                      ChainCase{"no_combination", kSingle, 2, BARE_UNIT, false, true, "", "32",
                                "当前单元信息维护出错，请与管理员联系。[组合]"},
                      ChainCase{"no_combination_mode_1", kSingle, 1, BARE_UNIT, false, true, "", "32",
                                "账户信息维护出错，请与管理员联系。[组合]"},
                      ChainCase{"no_combination_enhanced_mode_3", kPlus, 3, BARE_UNIT, false, true, "", "32",
                                "当前单元信息维护出错，请与管理员联系。[组合]"},
                      ChainCase{"two_accounts_mode_1", kSingle, 1, EMPTY_FUND, true, false, "3", "", ""},
                      // An empty list speaks twice on the ordinary tickets, once on the enhanced ones.
                      ChainCase{"no_units_mode_2", kSingle, 2, EMPTY_FUND, true, true, "9", "",
                                "您还没有可操作的单元，请与管理员联系分配权限。|请选择单元。"},
                      ChainCase{"no_units_mode_1", kHorizontal, 1, EMPTY_FUND, true, false, "9", "",
                                "账户信息维护出错，请与管理员联系。|账户信息维护出错，请与管理员联系。"},
                      ChainCase{"no_units_enhanced", kPlus, 2, EMPTY_FUND, true, true, "9", "",
                                "您还没有可操作的资产单元，请与管理员联系分配权限。"},
                      ChainCase{"one_one_all_kinds", kForAll, 3, "", false, false, "", "", ""},
                      ChainCase{"two_accounts_all_kinds_mode_1", kForAll, 1, EMPTY_FUND, true, false, "3", "", ""},
                      ChainCase{"no_accounts_mode_2", kSingle, 2, NO_ACCOUNT, true, true, "", "",
                                "您还没有可操作的单元，请与管理员联系分配权限。|请选择单元。"},
                      ChainCase{"no_accounts_mode_1", kHorizontal, 1, NO_ACCOUNT, true, false, "", "",
                                "账户信息维护出错，请与管理员联系。|账户信息维护出错，请与管理员联系。"},
                      ChainCase{"no_accounts_enhanced_mode_3", kPlus, 3, NO_ACCOUNT, true, true, "", "",
                                "您还没有可操作的资产单元，请与管理员联系分配权限。"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(LiteTicket, NothingSpeaksBeforeTheFirstShow)
{
    // Built directly instead of through Open, so the form exists but has not been shown.
    ticket = std::make_unique<TfrmFutureSingleEntrustLite>(nullptr, true);
    EXPECT_FALSE(ticket->Shown());
    // Both inputs are refused with a text on a shown ticket: the contract is suspended and an
    // amount must be above zero. Before the first show the same checks have to keep quiet.
    const QStringList boxes = RefuseBoxesDuring([&] {
        ticket->ContractBox->SetInterCode(QStringLiteral("SR705ZS"));
        ticket->ContractBox->Validate();
        ticket->edtEntrustAmount->SetValue(QStringLiteral("0"));
        ticket->edtEntrustAmount->Validate();
    });
    EXPECT_TRUE(boxes.isEmpty()) << Joined(boxes).toStdString();
    // The zero limit price speaks all the same.
    ticket->Order.PriceType = QStringLiteral("2");
    EXPECT_EQ(Joined(Leave(ticket->edtEntrustPrice, QStringLiteral("0.0"))), QStringLiteral("限价委托，委托价格必须大于零"));
}

struct PriceCase {
    const char* contract;
    const char* price;
    // Value of system parameter 20211, which decides what a price outside the day's limits does: 1
    // asks whether to go on, while 2 or no row refuses outright.
    const char* param20211;  // "" absent
    const char* text;        // "" passes
};

class PriceChecks : public LiteTicket, public ::testing::WithParamInterface<PriceCase> { };

TEST_P(PriceChecks, OrdinaryTicket)
{
    const PriceCase& c = GetParam();
    // The parameter is in place before the ticket opens. SQLite's insert or replace overwrites a
    // row with the same key instead of failing on it.
    if (*c.param20211)
        Exec(QStringLiteral(
                 "insert or replace into tsysparameter (l_serial_no, vc_value, vc_describe) values (20211, '%1', '')")
                 .arg(QLatin1String(c.param20211)),
             QStringLiteral("tsysparameter"));
    ASSERT_TRUE(Open().isEmpty());
    ASSERT_TRUE(Enter(QLatin1String(c.contract)).isEmpty());
    // The price checks take tick and market from the accepted contract, so the rest would mean
    // nothing without it.
    ASSERT_TRUE(ticket->Valid.StockCodeValid);
    ticket->Order.PriceType = QStringLiteral("2");
    // The day's limits of the seed.
    ticket->Order.UpLimitPrice = ticket->Order.MarketNo == QLatin1String("9") ? 3064 : 77200;
    // On market 9 the range is 2716 to 3064, which takes 2890 and leaves out 3100. The other
    // contract gets 67100 to 77200, so its 80000 lies outside and passes only because the range is
    // not applied to Shanghai.
    ticket->Order.DownLimitPrice = ticket->Order.MarketNo == QLatin1String("9") ? 2716 : 67100;
    const QStringList boxes = Leave(ticket->edtEntrustPrice, QLatin1String(c.price));
    if (*c.text) {
        ASSERT_EQ(boxes.size(), 1) << Joined(boxes).toStdString();
        EXPECT_EQ(First(boxes[0]), QString::fromUtf8(c.text));
    } else {
        EXPECT_TRUE(boxes.isEmpty()) << Joined(boxes).toStdString();
        // A price that passes also yields the lots it allows, so the field must no longer be at
        // zero.
        EXPECT_GT(ticket->bcdtCanUseAmount->GetAsFloat(), 0);
    }
}

// Each refused price breaks one rule. 72305 is 7230.5 steps of 10 and fails on the tick.
// 1000000010 is a whole number of steps, so it is the upper bound and not the tick that stops it.
INSTANTIATE_TEST_SUITE_P(LiteTicket, PriceChecks,
                         ::testing::Values(PriceCase{"CU2703SQ", "0", "", "限价委托，委托价格必须大于零"},
                                           PriceCase{"CU2703SQ", "72305", "", "委托价格必须是最小价差(10.000)的整数倍。"},
                                           PriceCase{"CU2703SQ", "1000000010", "", "委托价格需要小于等于1,000,000,000。"},
                                           // Shanghai skips the limit range.
                                           PriceCase{"CU2703SQ", "80000", "", ""}, PriceCase{"M2705DS", "2890", "", ""},
                                           PriceCase{"M2705DS", "3100", "", "委托价格必须在涨跌停范围之内。"},
                                           PriceCase{"M2705DS", "3100", "2", "委托价格必须在涨跌停范围之内。"},
                                           // "1" asks; the refused question keeps the price.
                                           PriceCase{"M2705DS", "3100", "1", "委托价格在涨跌停范围之外，是否继续？"}));

TEST_F(LiteTicket, AmountsByUnitBoundAndMaximum)
{
    ASSERT_TRUE(Open().isEmpty());
    ASSERT_TRUE(Enter(QStringLiteral("M2705DS")).isEmpty());
    // Before the open/close check the unit is unknown: no division by it.
    ticket->Order.AmountUnit = 0;
    ticket->edtEntrustPrice->SetValue(QStringLiteral("2890"));
    // 3 is odd and is refused below once the unit is 2. With a unit of 0 it has to pass without a
    // box.
    EXPECT_TRUE(Leave(ticket->edtEntrustAmount, QStringLiteral("3")).isEmpty());
    // This check sets the order's unit from the side of the trade, here the buying unit of 2.
    ASSERT_TRUE(RefuseBoxesDuring([&] { ticket->OpenClosePicker->Validate(); }).isEmpty());
    EXPECT_EQ(ticket->Order.AmountUnit, 2) << "M2705 buys in pairs";
    // The open/close check also proposes a price of its own, so the price is put back to 2890 and
    // its earlier validation cleared before the amounts are tried.
    ticket->edtEntrustPrice->SetValue(QStringLiteral("2890"));
    ticket->edtEntrustPrice->ResetValidation();
    // 3 leaves a remainder of 1 on the unit of 2. The two amounts after it, 0 and 1000000000, are
    // both multiples of 2, so they get past this rule and meet their own. The upper bound is
    // exclusive: the billion itself is refused.
    EXPECT_EQ(Joined(Leave(ticket->edtEntrustAmount, QStringLiteral("3"))),
              QStringLiteral("委托数量必须为最小买卖单位(2)的整数倍。"));
    EXPECT_EQ(Joined(Leave(ticket->edtEntrustAmount, QStringLiteral("0"))), QStringLiteral("委托数量必须大于零。"));
    EXPECT_EQ(Joined(Leave(ticket->edtEntrustAmount, QStringLiteral("1000000000"))),
              QStringLiteral("委托数量不能大于等于001,000,000,000。"));
    // 22 is a multiple of 2 and passes here. The same 22 is refused below once the price type is
    // 1, a market order, whose buying maximum is 20.
    EXPECT_TRUE(Leave(ticket->edtEntrustAmount, QStringLiteral("22")).isEmpty());
    ticket->Order.PriceType = QStringLiteral("1");
    EXPECT_EQ(Joined(Leave(ticket->edtEntrustAmount, QStringLiteral("22"))), QStringLiteral("市价买入委托数量不能超过20"));
}

TEST_F(LiteTicket, HorizontalTicketShowsTheLimitsAndItsOwnClosables)
{
    ASSERT_TRUE(Open<TfrmFutureSingleHorizontal>().isEmpty());
    EXPECT_EQ(ticket->LockSection(), QStringLiteral("TfrmMiniEntrust"));
    ASSERT_TRUE(Enter(QStringLiteral("CU2703SQ")).isEmpty());
    ASSERT_TRUE(ticket->Valid.StockCodeValid);
    // One field holds both limits with a slash between them, so the slash shows that it was
    // filled.
    EXPECT_TRUE(ticket->bcdtUpPrice->GetValue().contains(QLatin1Char('/'))) << ticket->bcdtUpPrice->GetValue().toStdString();
    // Sell and close today: the totals less the earlier days'.
    ticket->DirectionPicker->SetValue(QStringLiteral("2"));
    ticket->OpenClosePicker->SetValue(QStringLiteral("J"));
    // Setting the pickers is not enough; this check turns side 2 and key J into the letter W and
    // works out the closable lots. On this ticket they leave out the earlier days' holding: 3 - 2
    // = 1.
    ASSERT_TRUE(RefuseBoxesDuring([&] { ticket->OpenClosePicker->Validate(); }).isEmpty());
    EXPECT_EQ(ticket->Order.EntrustDirection, QStringLiteral("W"));
    EXPECT_DOUBLE_EQ(ticket->bcdtLongAmount->GetAsFloat(), 1) << "3 held, 2 of them from earlier days";
    // Its market button does nothing.
    const QString caption = ticket->MarketButton->text();
    ticket->MarketButton->click();
    EXPECT_EQ(ticket->MarketButton->text(), caption);
}

TEST_F(LiteTicket, EnhancedTicketSpeaksItsHolderRefusalEvenUnshown)
{
    Exec(QStringLiteral("delete from tentruststockholder where l_fund_id = 3 and c_market_no = '9'"),
         QStringLiteral("tentruststockholder"));
    // Constructed without Open, so the ticket stays unshown during the whole test. The holder row
    // is deleted before that.
    ticket = std::make_unique<TfrmFuturePlusTradeStyleTwo>(nullptr);
    EXPECT_EQ(ticket->CloseTypeCode(), QStringLiteral("1"));
    EXPECT_EQ(ticket->TicketInvestType(), QStringLiteral("a"));
    // The price cache has these values from construction, before any contract is entered or quote
    // received.
    EXPECT_DOUBLE_EQ(ticket->PriceCache[0], 2300);
    EXPECT_DOUBLE_EQ(ticket->PriceCache[6], 1);
    EXPECT_TRUE(ticket->pnlread->isHidden());
    EXPECT_EQ(ticket->pnlread->width(), 252);
    // Without Open the account has to be brought in by hand: fill the list, choose from it, then
    // run the change handling. The contract check needs an account before it can miss its holder.
    ticket->AccountPicker->RefreshItems();
    ticket->AccountPicker->SetValue(QStringLiteral("3"));
    ticket->bcFundChange();
    // The ordinary ticket keeps quiet about a suspended contract before its first show; this one
    // must name the missing holder even then.
    const QStringList boxes = Enter(QStringLiteral("M2705DS"));
    EXPECT_EQ(Joined(boxes), QStringLiteral("当前账户未设置缺省股东"));
}

TEST_F(LiteTicket, QuickAmountsRotateAndTheRemarkCountsBytes)
{
    ASSERT_TRUE(Open().isEmpty());
    ASSERT_TRUE(Enter(QStringLiteral("CU2703SQ")).isEmpty());
    // W is a closing sell, which makes the long holding of 3 the base for the quick amounts.
    // Letter, key, radio button and direction picker are all set to agree on it.
    ticket->Order.EntrustDirection = QStringLiteral("W");
    ticket->OpenClosePicker->SetValue(QStringLiteral("P"));
    ticket->SaleRadio->setChecked(true);
    ticket->DirectionPicker->SetValue(QStringLiteral("2"));
    ticket->btnAmount_2->click();
    EXPECT_EQ(ticket->edtEntrustAmount->GetAsInteger(), 2) << "half of 3 long, rounded up";
    // The clicked button moves to the first place, the third-part button takes the second and the
    // button for all goes last, each one button width further on.
    EXPECT_EQ(ticket->btnAmount_2->x(), 0);
    EXPECT_EQ(ticket->btnAmount_3->x(), ticket->btnAmount_All->width());
    EXPECT_EQ(ticket->btnAmount_All->x(), 2 * ticket->btnAmount_All->width());
    // The limit counts bytes, and each of these characters counts as two: 64 make 128 and just
    // fit, 65 make 130. UTF-8 would take three bytes each and refuse the first text already.
    const QString sixtyFour(64, QChar(0x4E2D));
    EXPECT_TRUE(Leave(ticket->bcdtRemark, sixtyFour).isEmpty());
    EXPECT_EQ(Joined(Leave(ticket->bcdtRemark, sixtyFour + QChar(0x4E2D))),
              QStringLiteral("备注信息过长，允许[128]，实际[130]"));
}

TEST_F(LiteTicket, KeysStepThePriceAndFloorTheAmount)
{
    ASSERT_TRUE(Open().isEmpty());
    ASSERT_TRUE(Enter(QStringLiteral("CU2703SQ")).isEmpty());
    // 10 is exactly one tick of this contract, so the first minus lands on 0 and the second has
    // nowhere to go. Page up then adds one tick.
    ticket->edtEntrustPrice->SetValue(QStringLiteral("10"));
    QTest::keyClick(ticket->edtEntrustPrice->ValueEdit(), Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(ticket->edtEntrustPrice->GetAsFloat(), 0);
    QTest::keyClick(ticket->edtEntrustPrice->ValueEdit(), Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(ticket->edtEntrustPrice->GetAsFloat(), 0) << "never below 0";
    QTest::keyClick(ticket->edtEntrustPrice->ValueEdit(), Qt::Key_PageUp);
    EXPECT_DOUBLE_EQ(ticket->edtEntrustPrice->GetAsFloat(), 10);
    ticket->edtEntrustAmount->SetValue(QStringLiteral("1"));
    QTest::keyClick(ticket->edtEntrustAmount->ValueEdit(), Qt::Key_Minus);
    // The two entries stop at different floors: the price may go down to 0, the amount stays at
    // one step.
    EXPECT_EQ(ticket->edtEntrustAmount->GetAsInteger(), 1) << "one step stays";
    ticket->udAmount->stepUp();
    EXPECT_EQ(ticket->edtEntrustAmount->GetAsInteger(), 2);
    // The spin box lends only its arrows. The step goes into the amount entry, and the box's own
    // value is back at 0 afterwards.
    EXPECT_EQ(ticket->udAmount->value(), 0);
    // Letters are no amount.
    ticket->edtEntrustAmount->SetValue(QStringLiteral("2"));
    // Puts the cursor at the end with nothing selected, so the keys add to the 2 instead of
    // replacing it. The a is dropped and the 5 kept, which makes 25.
    ticket->edtEntrustAmount->ValueEdit()->end(false);
    QTest::keyClicks(ticket->edtEntrustAmount->ValueEdit(), QStringLiteral("a5"));
    EXPECT_EQ(ticket->edtEntrustAmount->GetValue(), QStringLiteral("25"));
}

}  // namespace

namespace {

TEST_F(LiteTicket, TypedInputsAreCheckedWhenTheNextOneIsEntered)
{
    ASSERT_TRUE(Open().isEmpty());
    // Qt gives keyboard focus only inside the active window, and the checks here depend on focus
    // moving from one entry to the next.
    QApplication::setActiveWindow(ticket.get());
    ASSERT_TRUE(Enter(QStringLiteral("CU2703SQ")).isEmpty());
    // Done before the typing, because this check proposes a price and sets the unit and would
    // overwrite what had been typed.
    ASSERT_TRUE(RefuseBoxesDuring([&] { ticket->OpenClosePicker->Validate(); }).isEmpty());
    // Typed as the operator types, left by entering the next input or "确定".
    const auto type = [&](TBcEdit* edit, const QString& text, QWidget* next) {
        return RefuseBoxesDuring([&] {
            QApplication::setActiveWindow(ticket.get());  // a box refused before took it
            QLineEdit* line = edit->ValueEdit();
            // The focus has to be in the entry first; otherwise there would be nothing to leave
            // when the next input is entered.
            line->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            // The committed text replaces a selection, so selecting everything clears the value
            // already there.
            line->selectAll();
            // An input method commit puts the whole text in at once, without single key events.
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QCoreApplication::sendEvent(line, &commit);
            // Moving the focus on is what sets off the check. Pending events are then processed
            // while the boxes are still being caught.
            next->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
        });
    };
    EXPECT_EQ(Joined(type(ticket->edtEntrustPrice, QStringLiteral("72305"), ticket->edtEntrustAmount->ValueEdit())),
              QStringLiteral("委托价格必须是最小价差(10.000)的整数倍。"));
    EXPECT_EQ(Joined(type(ticket->edtEntrustPrice, QStringLiteral("72300"), ticket->edtEntrustAmount->ValueEdit())),
              QString());
    // The button only takes the focus and is not clicked, so the amount check runs without the
    // order being confirmed.
    EXPECT_EQ(Joined(type(ticket->edtEntrustAmount, QStringLiteral("1000000000"), ticket->btnYes)),
              QStringLiteral("委托数量不能大于等于001,000,000,000。"));
}

}  // namespace

namespace {

TEST_F(LiteTicket, ZhangweisHorizontalTicketTakesAShanghaiContract)
{
    // Operator, data folder, units and the refreshed store all have to be ready before Open, since
    // the ticket picks its account and unit while opening.
    ActAs(QStringLiteral("2"));
    QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/2")));
    Exec(QStringLiteral("delete from tasset where l_asset_id between 703 and 709"), QStringLiteral("tasset"));
    RefreshMemStore(kTables);
    ASSERT_TRUE(Open<TfrmFutureSingleHorizontal>().isEmpty());
    const QStringList boxes = Enter(QStringLiteral("RB2705SQ"));
    EXPECT_TRUE(boxes.isEmpty()) << Joined(boxes).toStdString();
    // Account, unit, markets and shown state are printed on failure, because the contract check
    // can refuse without a box and would leave no other trace.
    EXPECT_TRUE(ticket->Valid.StockCodeValid)
        << ticket->AccountPicker->GetValue().toStdString() << " unit " << ticket->UnitPicker->GetValue().toStdString()
        << " markets " << ticket->FundMarkets().toStdString() << " shown " << ticket->Shown();
    EXPECT_TRUE(ticket->bcdtUpPrice->GetValue().contains(QLatin1Char('/')));
}

}  // namespace

namespace {

// The default price an open/close check proposes on M2705 (tick 1, market orders taken), by the
// configured price kind and ticks of the side.
struct DefaultPriceCase {
    const char* side;  // "1" buy, "2" sell
    const char* kind;
    // Ticks added to the quote for a buy and taken off it for a sell.
    int ticks;
    // Quotes to be placed in the price cache: last at index 5, bid at 4, ask at 3 and the
    // reference at 8.
    double last, bid, ask, reference;
    // 0 for a market order, which carries no price.
    double price;
    const char* priceType;
};

class DefaultPrices : public LiteTicket, public ::testing::WithParamInterface<DefaultPriceCase> { };

TEST_P(DefaultPrices, FollowTheKindAndTheReferenceForAZeroQuote)
{
    const DefaultPriceCase& c = GetParam();
    const bool buy = *c.side == '1';
    // The section is looked up by this exact spelling.
    const QString section = QStringLiteral("FutureEntrsut_Param");
    // Each side has its own pair of settings, one for the price kind and one for the ticks. They
    // are stored before the ticket opens.
    SetOperatorParam(section, buy ? QStringLiteral("sBuyKPCEntr") : QStringLiteral("sSaleKPCEntr"),
                     QString::fromUtf8(c.kind));
    SetOperatorParam(section, buy ? QStringLiteral("iBuyKPCEntr") : QStringLiteral("iSaleKPCEntr"),
                     QString::number(c.ticks));
    ASSERT_TRUE(Open().isEmpty());
    ASSERT_TRUE(Enter(QStringLiteral("M2705DS")).isEmpty());
    // The quotes go in after the contract, so that entering it cannot overwrite them before the
    // price is proposed.
    ticket->PriceCache[5] = c.last;
    ticket->PriceCache[4] = c.bid;
    ticket->PriceCache[3] = c.ask;
    ticket->PriceCache[8] = c.reference;
    // The side is held by the picker and by the two radio buttons, and all three are set to agree.
    ticket->DirectionPicker->SetValue(QLatin1String(c.side));
    ticket->BuyRadio->setChecked(buy);
    ticket->SaleRadio->setChecked(!buy);
    ticket->OpenClosePicker->SetValue(QStringLiteral("K"));
    // The check is called directly rather than through the picker, so that its result can be
    // tested along with its silence.
    ASSERT_TRUE(RefuseBoxesDuring([&] { EXPECT_TRUE(ticket->OpenCloseValidate()); }).isEmpty());
    EXPECT_DOUBLE_EQ(ticket->edtEntrustPrice->GetAsFloat(), c.price);
    EXPECT_EQ(ticket->Order.PriceType, QLatin1String(c.priceType));
}

// A buy at the last price gives 2890 + 2 = 2892 and a sell 2890 - 2 = 2888. In the third row the
// bid is 0, so the reference 2880 is taken as it is and the 3 ticks are not added. The fourth
// sells at the ask less one tick, 2895 - 1 = 2894. With no kind stored the buy is 2891 + 5 = 2896.
// The market kind leaves the price at 0 and turns the price type to 1.
INSTANTIATE_TEST_SUITE_P(LiteTicket, DefaultPrices,
                         ::testing::Values(DefaultPriceCase{"1", "最新价", 2, 2890, 2889, 2891, 2880, 2892, "2"},
                                           DefaultPriceCase{"2", "最新价", 2, 2890, 2889, 2891, 2880, 2888, "2"},
                                           DefaultPriceCase{"1", "买一价", 3, 2890, 0, 2891, 2880, 2880, "2"},
                                           DefaultPriceCase{"2", "卖一价", 1, 2890, 2889, 2895, 2880, 2894, "2"},
                                           // nothing stored: the ordinary tickets buy at the ask
                                           DefaultPriceCase{"1", "", 5, 2890, 2889, 2891, 2880, 2896, "2"},
                                           DefaultPriceCase{"1", "市价", 0, 2890, 2889, 2891, 2880, 0, "1"}));

}  // namespace

namespace {

// Leaving the account: none chosen, or one whose markets are stock markets only.
struct AccountCase {
    // Used as the test's name: letters, digits and underscores only, and unique in the table.
    const char* what;
    TLiteTicketKind kind;
    // Empty means that no account is chosen.
    const char* fund;
    const char* sql;  // run once the ticket is open; "" none
    const char* text;
};

class AccountGates : public LiteTicket, public ::testing::WithParamInterface<AccountCase> { };

TEST_P(AccountGates, RefuseWithTheTicketsText)
{
    const AccountCase& c = GetParam();
    ASSERT_TRUE((c.kind == TLiteTicketKind::Single ? Open() : Open<TfrmFuturePlusTradeStyleTwo>()).isEmpty());
    // Run after opening, so the ticket starts on a valid account and the refusal comes from
    // leaving the account below.
    if (*c.sql)
        Exec(QString::fromUtf8(c.sql), QStringLiteral("tfundinfo"));
    const QStringList boxes = RefuseBoxesDuring([&] {
        ticket->AccountPicker->SetValue(QLatin1String(c.fund));
        // Runs the account's change handling for the value just set, whose market list may have
        // been altered since the ticket opened.
        ticket->bcFundChange();
        ticket->AccountPicker->ResetValidation();
        ticket->AccountPicker->Validate();
    });
    EXPECT_EQ(Joined(boxes), QString::fromUtf8(c.text));
    EXPECT_FALSE(ticket->Valid.AccountValid);
    // Only the stock-only rows carry a statement. With no futures market left, the contract entry
    // must lose its market limit as well and not keep the one from opening.
    if (*c.sql) {
        EXPECT_TRUE(ticket->ContractBox->MarketLimit().isEmpty()) << ticket->ContractBox->MarketLimit().toStdString();
    }
}

#define STOCK_ONLY "update tfundinfo set vc_market_list = '12' where l_fund_id = 3"

// The two tickets word the missing account differently: the ordinary text ends in a full stop and
// the enhanced one does not. The market refusal is the same on both.
INSTANTIATE_TEST_SUITE_P(LiteTicket, AccountGates,
                         ::testing::Values(AccountCase{"none", TLiteTicketKind::Single, "", "", "请选择账户。"},
                                           AccountCase{"none_enhanced", TLiteTicketKind::PlusStyleTwo, "", "", "请选择账户"},
                                           AccountCase{"stock_only", TLiteTicketKind::Single, "3", STOCK_ONLY,
                                                       "当前账户没有分配相应的市场权限，请联系管理员。"},
                                           AccountCase{"stock_only_enhanced", TLiteTicketKind::PlusStyleTwo, "3", STOCK_ONLY,
                                                       "当前账户没有分配相应的市场权限，请联系管理员。"}),
                         [](const auto& info) { return std::string(info.param.what); });

// The open/close check's refusals on both kinds of ticket: no key, a side unit of 0, and the
// investment type the contract's kind does not take.
TEST_F(LiteTicket, OpenCloseRefusesNoKeyAZeroUnitAndAnInvestmentTypeNotTaken)
{
    for (const bool enhanced : {false, true}) {
        SCOPED_TRACE(enhanced ? "enhanced" : "ordinary");
        // The previous ticket is destroyed before the next one is opened, so the two never exist
        // side by side.
        ticket.reset();
        ASSERT_TRUE((enhanced ? Open<TfrmFuturePlusTradeStyleTwo>() : Open()).isEmpty());
        ASSERT_TRUE(Enter(QStringLiteral("M2705DS")).isEmpty());
        if (enhanced)
            ticket->EntrustType->SetValue(QStringLiteral("2"));  // no stop kind: the picker counts
        const auto check = [&] { return Joined(RefuseBoxesDuring([&] { ticket->OpenCloseValidate(); })); };
        // An index of -1 takes the selection away, which leaves the check without a key.
        ticket->OpenClosePicker->SetItemIndex(-1);
        EXPECT_EQ(check(), QStringLiteral("请选择开仓平仓。"));
        ticket->OpenClosePicker->SetValue(QStringLiteral("K"));
        // The unit is kept and put back. The silent check after that shows that the zero alone
        // caused the refusal.
        const int unit = ticket->Order.BuyUnit;
        ticket->Order.BuyUnit = 0;
        EXPECT_EQ(check(), QStringLiteral("该合约的买卖单位[0]设置错误，设置值必须大于0"));
        ticket->Order.BuyUnit = unit;
        EXPECT_EQ(check(), QString());
        Exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value, vc_describe) values (40301, "
                            "'1', '')"),
             QStringLiteral("tsysparameter"));
        // The list now holds only b while the ticket trades with type a, so the check must refuse
        // and name the type that is lacking.
        Exec(QStringLiteral("update tstocktype set vc_invest_types = 'b'"), QStringLiteral("tstocktype"));
        const QString refusal = check();
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("证券类别(")) && refusal.contains(QStringLiteral("投资类型权限: a")))
            << refusal.toStdString();
        // The list is comma-separated, and a only has to be one of its entries.
        Exec(QStringLiteral("update tstocktype set vc_invest_types = 'a,b'"), QStringLiteral("tstocktype"));
        EXPECT_EQ(check(), QString());
        // The second round has to start without this parameter. The type lists stay at a,b, which
        // takes the ticket's type, so they do not disturb it.
        Exec(QStringLiteral("delete from tsysparameter where l_serial_no = 40301"), QStringLiteral("tsysparameter"));
    }
}

TEST_F(LiteTicket, AnEmptyInvestmentTypeIsRefused)
{
    ASSERT_TRUE(Open().isEmpty());
    EXPECT_EQ(Joined(RefuseBoxesDuring([&] {
                  // Clears the selection. The check must then return false as well as raise its
                  // box.
                  ticket->InvestType->SetItemIndex(-1);
                  EXPECT_FALSE(ticket->bcInvestTypeValidate());
              })),
              QStringLiteral("请选择[投资类型]。"));
}

// Amount before price: a price at which the typed amount is more than the margin opens is
// refused, for a close as for an open.
TEST_F(LiteTicket, AmountFirstRefusesAPriceTheAmountDoesNotFit)
{
    // A value of 1 puts the amount before the price. It is stored before opening, and the
    // assertion after Open makes sure that the ticket took it up.
    SetOperatorParam(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("bscInputOrder"), QStringLiteral("1"));
    ASSERT_TRUE(Open().isEmpty());
    ASSERT_EQ(ticket->General().bscInputOrder, 1);
    ASSERT_TRUE(Enter(QStringLiteral("M2705DS")).isEmpty());
    ticket->Order.PriceType = QStringLiteral("2");
    // V opens a long position and W closes one; both must be refused by the same rule.
    for (const char* letter : {"V", "W"}) {
        ticket->Order.EntrustDirection = QLatin1String(letter);
        // Set directly and not left like a typed entry, so the amount's own check does not get in
        // first. A million lots is more than the margin opens at 2890.
        ticket->edtEntrustAmount->SetAsInt64(1000000);
        EXPECT_EQ(Joined(Leave(ticket->edtEntrustPrice, QStringLiteral("2890"))),
                  QStringLiteral("当前委托价格下，委托数量大于可用数量。"))
            << letter;
        // An amount of 0 has nothing to compare with, so the same price passes.
        ticket->edtEntrustAmount->SetAsInt64(0);
        EXPECT_EQ(Joined(Leave(ticket->edtEntrustPrice, QStringLiteral("2890"))), QString()) << letter;
    }
}

// The enhanced tickets' price check: the same texts in their order, the tick of an index
// contract, and the plus-style ticket's trigger of a quote condition.
struct EnhancedPriceCase {
    bool plus;  // else the all-kinds ticket
    const char* contract;
    // 2 is an entrust without a stop condition, 3 a quote condition.
    const char* type;
    const char* price;
    const char* text;  // "" passes
};

class EnhancedPrices : public LiteTicket, public ::testing::WithParamInterface<EnhancedPriceCase> { };

TEST_P(EnhancedPrices, ByTicketAndType)
{
    const EnhancedPriceCase& c = GetParam();
    ASSERT_TRUE((c.plus ? Open<TfrmFuturePlusTradeStyleTwo>() : Open<TfrmFuturesDealForAllLite>()).isEmpty());
    ASSERT_TRUE(Enter(QLatin1String(c.contract)).isEmpty());
    ASSERT_TRUE(ticket->Valid.StockCodeValid);
    ticket->EntrustType->SetValue(QLatin1String(c.type));
    ticket->Order.PriceType = QStringLiteral("2");
    ticket->Order.EntrustDirection = QStringLiteral("V");
    // Only market 9 gets a real range. The index contract has both limits at 0, and its row at
    // 3500.2 passes all the same.
    ticket->Order.UpLimitPrice = ticket->Order.MarketNo == QLatin1String("9") ? 3064 : 0;
    ticket->Order.DownLimitPrice = ticket->Order.MarketNo == QLatin1String("9") ? 2716 : 0;
    const QStringList boxes = Leave(ticket->edtEntrustPrice, QLatin1String(c.price));
    EXPECT_EQ(Joined(boxes), QString::fromUtf8(c.text));
}

// The same type and price give different texts by ticket. With type 3 and a price of 0 the
// plus-style ticket asks for a trigger price, while the all-kinds ticket says that a limit price
// must be above zero. On the tick of 0.2, 3500.3 is 17501.5 steps and refused, 3500.2 is 17501 and
// passes.
INSTANTIATE_TEST_SUITE_P(
    LiteTicket, EnhancedPrices,
    ::testing::Values(EnhancedPriceCase{true, "M2705DS", "2", "0", "限价委托，委托价格必须大于零"},
                      EnhancedPriceCase{true, "M2705DS", "2", "1000000001", "委托价格需要小于等于1,000,000,000。"},
                      EnhancedPriceCase{true, "M2705DS", "2", "3100", "委托价格必须在涨跌停范围之内。"},
                      EnhancedPriceCase{true, "M2705DS", "2", "2890", ""},
                      EnhancedPriceCase{true, "IF2701ZJ", "2", "3500.3", "委托价格必须是最小价差(0.200)的整数倍。"},
                      EnhancedPriceCase{true, "IF2701ZJ", "2", "3500.2", ""},
                      // the entry holds a quote condition's trigger
                      EnhancedPriceCase{true, "M2705DS", "3", "0", "请输入触发价格。"},
                      EnhancedPriceCase{true, "M2705DS", "3", "1000000001", "触发价格需要小于等于1,000,000,000。"},
                      EnhancedPriceCase{true, "M2705DS", "3", "2900", ""},
                      // the all-kinds ticket prices a quote condition in its price entry
                      EnhancedPriceCase{false, "M2705DS", "3", "0", "限价委托，委托价格必须大于零"},
                      EnhancedPriceCase{false, "IF2701ZJ", "2", "3500.3", "委托价格必须是最小价差(0.200)的整数倍。"},
                      EnhancedPriceCase{false, "M2705DS", "3", "2890", ""}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(LiteTicket, AQuoteConditionKeepsItsTriggerAndPricesAndCountsLotsAtItsOrderPrice)
{
    ASSERT_TRUE(Open<TfrmFuturePlusTradeStyleTwo>().isEmpty());
    ASSERT_TRUE(Enter(QStringLiteral("M2705DS")).isEmpty());
    // For a quote condition on this ticket the two price entries swap parts: edtEntrustPrice holds
    // the trigger and bcdtTriggerPrice the order price. Do not go by their names when changing
    // this.
    ticket->EntrustType->SetValue(QStringLiteral("3"));
    ticket->Order.EntrustDirection = QStringLiteral("V");
    ticket->edtEntrustPrice->SetAsFloat(2900);
    ticket->PriceCache[5] = 2890;
    // The proposal must go to the order price entry; writing it to the usual one would wipe out
    // the trigger the operator set.
    ticket->ApplyDefaultPrice();
    EXPECT_DOUBLE_EQ(ticket->edtEntrustPrice->GetAsFloat(), 2900) << "the trigger stays";
    EXPECT_GT(ticket->bcdtTriggerPrice->GetAsFloat(), 0) << "the order price is proposed";
    // The lots of the trigger's check are those its order price opens.
    ticket->bcdtTriggerPrice->SetAsFloat(2000);
    ASSERT_TRUE(Leave(ticket->edtEntrustPrice, QStringLiteral("2900")).isEmpty());
    const orders::TFutureEntrust& o = ticket->Order;
    // 2000 is far enough from the trigger of 2900 to tell which price was used. With a deposit of
    // 100000, a ratio of 0.1 and a multiplier of 10, for example, 2000 opens 50 lots and 2900 only
    // 34.
    EXPECT_DOUBLE_EQ(o.EnableAmount, liteticket::BuyableAmount(o.UsableDeposit, 2000, o.DepositRatio, o.Multiplier));
    // Keeps the comparison above from being met by zero on both sides.
    EXPECT_GT(o.EnableAmount, 0);
}

TEST_F(LiteTicket, AContractLeavesTheLockedTimesOfTheEnhancedTicket)
{
    ASSERT_TRUE(Open<TfrmFuturePlusTradeStyleTwo>().isEmpty());
    const QTime locked(10, 30, 0);
    // Both times start at 10:30, but only the start time is disabled, and that is what marks it as
    // locked. Any difference after the contract is entered therefore comes from the lock.
    ticket->dtmpStartTime->setTime(locked);
    ticket->dtmpStartTime->setEnabled(false);
    ticket->dtmpEndTime->setTime(locked);
    ASSERT_TRUE(Enter(QStringLiteral("M2705DS")).isEmpty());
    EXPECT_EQ(ticket->dtmpStartTime->time(), locked);
    EXPECT_NE(ticket->dtmpEndTime->time(), locked) << "a free time takes the market's close";
    // The market's close is kept as an integer and has to be converted before it can be compared
    // with the entry's time.
    EXPECT_EQ(ticket->dtmpEndTime->time(), TimeFromInt(ticket->MarketCloseTime()));
}

}  // namespace
