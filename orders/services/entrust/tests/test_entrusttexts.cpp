// Confirmation and result texts over the demo desk: exact strings, one table per family.
#include "orders/services/entrust/entrusttexts.h"
#include "orders/services/entrust/tests/orderdesk.h"

namespace {

using namespace orders;

// Supplies the order and the expected text for the tests below. Fund 1 and unit 11 are the desk's
// own, so the texts can show their names.
class EntrustTexts : public OrderDesk {
protected:
    static TIN_SINGLE_ENTRUST Entrust(const char* code, const char* direction, double price, int amount,
                                      const char* priceType = "0")
    {
        TIN_SINGLE_ENTRUST e;
        e.c_market_no = QStringLiteral("1");
        e.vc_report_code = QString::fromLatin1(code);
        e.c_entrust_direction = QString::fromLatin1(direction);
        e.en_entrust_price = price;
        e.l_entrust_amount = amount;
        // The balance follows from price and amount. An order at price 0 therefore shows an amount
        // of money of 0.00, whatever its quantity.
        e.en_balance = price * amount;
        e.c_price_type = QString::fromLatin1(priceType);
        e.l_fund_id = 1;
        e.l_asset_id = 11;
        e.l_entrust_serial_no = 5001;
        return e;
    }
    // Joins the lines with a carriage return, character 13, and puts none after the last. The
    // source strings are UTF-8 and must be decoded as such for the Chinese text to match.
    static QString Lines(std::initializer_list<const char*> lines)
    {
        QStringList out;
        for (const char* l : lines)
            out << QString::fromUtf8(l);
        return out.join(QChar(13));
    }
};

// Price and tick are passed in, so this test needs no desk.
TEST(EntrustPrice, FormattedByTheTick)
{
    struct Case {
        double price, tick;
        const char* text;
    };
    // The tick sets the number of decimals: 0.01 gives two, 0.001 and 0.005 give three. There are
    // never fewer than two for a positive tick here, as 100.52 at 0.1 shows. With a tick of 0 the
    // price is printed as it is.
    const Case cases[] = {
        {7.85, 0.01, "7.85"},         {1234.5, 0.01, "1,234.50"}, {1.234, 0.001, "1.234"},
        {1234.5, 0.005, "1,234.500"}, {100.52, 0.1, "100.52"},    {7.8, 0, "7.8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatEntrustPrice(c.price, c.tick), QString::fromUtf8(c.text)) << c.price << " " << c.tick;
}

TEST_F(EntrustTexts, SingleEntrustConfirmation)
{
    // account and unit ask for the two closing lines, while mode is the account mode in force.
    // Both have a say: the first case asks for the unit in mode 1 and does not get it.
    struct Case {
        const char* what;
        TIN_SINGLE_ENTRUST entrust;
        int mode;
        bool account, unit;
        QString text;
    };
    // A quantity of 0 leaves its field blank, but the money beside it still prints as 0.00. The
    // price type replaces the price only when the price is 0.
    const Case cases[] = {
        {"plain buy", Entrust("600000", "1", 7.85, 1000), 1, true, true,
         Lines({"委托方向：买入", "证券代码：600000   浦发银行", "委托价格：7.85", "委托数量：1,000", "委托金额：7,850.00",
                "账    户：恒远稳健增长混合"})},
        {"zero amount prints nothing", Entrust("600000", "2", 7.85, 0), 1, false, false,
         Lines({"委托方向：卖出", "证券代码：600000   浦发银行", "委托价格：7.85", "委托数量：", "委托金额：0.00"})},
        {"price 0 shows the price type", Entrust("600000", "1", 0, 100, "a"), 1, false, false,
         Lines({"委托方向：买入", "证券代码：600000   浦发银行", "委托价格：五档即成剩撤", "委托数量：100",
                "委托金额：0.00"})},
        {"units in mode 2", Entrust("600000", "1", 7.85, 100), 2, true, true,
         Lines({"委托方向：买入", "证券代码：600000   浦发银行", "委托价格：7.85", "委托数量：100", "委托金额：785.00",
                "账    户：恒远稳健增长混合", "单    元：稳健增长-权益单元"})},
        {"no unit line unless asked", Entrust("600000", "1", 7.85, 100), 3, true, false,
         Lines({"委托方向：买入", "证券代码：600000   浦发银行", "委托价格：7.85", "委托数量：100", "委托金额：785.00",
                "账    户：恒远稳健增长混合"})},
    };
    for (const Case& c : cases) {
        // The mode is kept outside the call and outlasts it, so each case has to set its own
        // before building the text.
        SetAccountMode(c.mode);
        EXPECT_EQ(BuildEntrustConfirmText(c.entrust, c.account, c.unit), c.text) << c.what;
    }
}

TEST_F(EntrustTexts, SingleEntrustResults)
{
    // One order serves all cases, so the differences in the texts come from mode and kind alone.
    const TIN_SINGLE_ENTRUST e = Entrust("600000", "1", 7.85, 1000);
    struct Case {
        int mode, kind;
        QString text;
    };
    // Kind 1 reports success and ignores the error number and message, which are passed in every
    // case. Kind 2 opens with them and puts the security ahead of the direction. Another kind,
    // such as 3, gives an empty text. Quantities have no thousands separator here, unlike in the
    // confirmation.
    const Case cases[] = {
        {1, 1,
         Lines({"委托方向：买入", "证券代码：600000   浦发银行", "委托数量：1000", "委托序号：5001",
                "账    户：恒远稳健增长混合"})},
        {2, 2,
         Lines({"失败提示：可用资金不足 [108]", "证券代码：600000   浦发银行", "委托方向：买入", "委托序号：5001",
                "委托数量：1000", "账    户：恒远稳健增长混合", "单    元：稳健增长-权益单元"})},
        {1, 3, QString()},
    };
    for (const Case& c : cases) {
        SetAccountMode(c.mode);
        EXPECT_EQ(BuildEntrustResultText(e, c.kind, 108, QStringLiteral("可用资金不足"), true, true), c.text) << c.kind;
    }
}

TEST_F(EntrustTexts, EntrustRowsCountBuysAndSells)
{
    const TIN_SINGLE_ENTRUST buy = Entrust("600000", "1", 7.85, 1000);
    const TIN_SINGLE_ENTRUST sell = Entrust("600000", "2", 0, 500, "a");
    // Direction 6 counts as a buy, which is why the total below is 2 buys and 1 sell.
    const TIN_SINGLE_ENTRUST repo = Entrust("600000", "6", 1.5, 10);
    struct Case {
        int mode;
        QStringList rows;
    };
    // Columns are separated by "|", and mode 3 adds the unit as a last one. Code that splits a row
    // must not rely on a fixed number of columns.
    const Case cases[] = {
        {1,
         {QStringLiteral("600000|浦发银行|买入|7.85|1,000|7,850.00|恒远稳健增长混合"),
          QStringLiteral("600000|浦发银行|卖出|五档即成剩撤|500|0.00|恒远稳健增长混合"),
          QStringLiteral("600000|浦发银行|融券回购|1.50|10|15.00|恒远稳健增长混合")}},
        {3,
         {QStringLiteral("600000|浦发银行|买入|7.85|1,000|7,850.00|恒远稳健增长混合|稳健增长-权益单元"),
          QStringLiteral("600000|浦发银行|卖出|五档即成剩撤|500|0.00|恒远稳健增长混合|稳健增长-权益单元"),
          QStringLiteral("600000|浦发银行|融券回购|1.50|10|15.00|恒远稳健增长混合|稳健增长-权益单元")}},
    };
    for (const Case& c : cases) {
        SetAccountMode(c.mode);
        const TConfirmRows rows = BuildEntrustConfirmRows({&buy, &sell, &repo});
        EXPECT_EQ(rows.Rows, c.rows) << c.mode;
        // The counts don't depend on the mode, so they are the same for both cases.
        EXPECT_EQ(rows.Buys, 2);
        EXPECT_EQ(rows.Sells, 1);
    }
}

TEST_F(EntrustTexts, FuturesOrdersShowTheirContractValueAndMarginAndCountTheirSides)
{
    // Builds a futures order whose contract value and margin are already filled in. The texts are
    // expected to show these figures.
    const auto order = [](const char* direction, int amount) {
        TFUTURE_ENTRUST e;
        e.c_market_no = QStringLiteral("7");
        e.vc_report_code = QStringLiteral("IF2701");
        e.c_entrust_direction = QString::fromLatin1(direction);
        e.c_price_type = QStringLiteral("2");
        e.en_entrust_price = 3900;
        e.l_entrust_amount = amount;
        // For 3 contracts this is 3900 times 300 times 3, so 3,510,000, and 12 percent of it is
        // the margin of 421,200.
        e.en_future_balance = 3900.0 * 300 * amount;
        e.en_future_deposit = 0.12 * e.en_future_balance;
        e.l_fund_id = 1;
        e.l_asset_id = 11;
        return e;
    };
    // Two orders with "V" and one with "X" make the sides uneven, so swapped counts would show.
    const TFUTURE_ENTRUST open = order("V", 3), open2 = order("V", 4), shortOpen = order("X", 2);
    SetAccountMode(1);
    const TConfirmRows rows = BuildEntrustConfirmRows({&open, &open2, &shortOpen});
    // Stops the test if rows are missing, since the first one is accessed by index below.
    ASSERT_EQ(rows.Rows.size(), 3);
    EXPECT_EQ(rows.Buys, 2);
    EXPECT_EQ(rows.Sells, 1);
    const QStringList first = rows.Rows[0].split(QLatin1Char('|'));
    // One column more than a stock order has in mode 1: the margin stands between the contract
    // value and the account.
    ASSERT_EQ(first.size(), 8) << rows.Rows[0].toStdString();
    EXPECT_EQ(first[0], QStringLiteral("IF2701"));
    EXPECT_EQ(first[4], QStringLiteral("3"));
    EXPECT_EQ(first[5], QStringLiteral("3,510,000.00")) << "the contract value";
    EXPECT_EQ(first[6], QStringLiteral("421,200.00")) << "the margin";
    const QString text = BuildEntrustConfirmText(open, true, true);
    EXPECT_TRUE(text.contains(QStringLiteral("合约金额：3,510,000.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("合约保证金：421,200.00"))) << text.toStdString();
    EXPECT_TRUE(BuildEntrustResultText(open, 2, 11, QStringLiteral("可用保证金不足"), true, true)
                    .startsWith(QStringLiteral("失败提示：可用保证金不足 [11]")));
    // As with stock orders, kind 3 has no text.
    EXPECT_TRUE(BuildEntrustResultText(open, 3, 0, QString(), true, true).isEmpty());
}

TEST_F(EntrustTexts, IpoTextsMergeLineByLine)
{
    TIN_SINGLE_ENTRUST a = Entrust("600000", "1", 7.85, 1000);
    TIN_SINGLE_ENTRUST b = Entrust("600000", "1", 7.85, 2000);
    TIN_SINGLE_ENTRUST other = Entrust("600016", "1", 3.86, 500);
    TIN_SINGLE_ENTRUST zero = Entrust("600000", "1", 0, 100, "a");
    // The names are passed in beside the orders, so the texts show these and not the names the
    // desk has for fund 1.
    TFUND_ASSET_NAME n1, n2;
    n1.vc_fund_name = QStringLiteral("一号基金");
    n1.vc_asset_name = QStringLiteral("一号单元");
    n2.vc_fund_name = QStringLiteral("二号基金");
    n2.vc_asset_name = QStringLiteral("二号单元");
    // names runs parallel to entrusts: entry i names the account of order i, so both lists must
    // have the same length.
    struct Case {
        const char* what;
        std::vector<const TIN_SINGLE_ENTRUST*> entrusts;
        std::vector<const TFUND_ASSET_NAME*> names;
        int mode;
        QString text;
    };
    // Orders that agree in code and price are merged: 1000 and 2000 make 3,000, and at 7.85 that
    // is 23,550.00. A price of 0 is replaced by the name of the price type, as in the ordinary
    // confirmation.
    const Case cases[] = {
        {"same code and price",
         {&a, &b},
         {&n1, &n1},
         1,
         Lines({"委托方向：买入", "申购代码：600000   浦发银行", "申购价格：7.85", "申购数量：3,000", "申购金额：23,550.00",
                "账    户：一号基金"})},
        {"codes, prices and accounts mixed",
         {&a, &other},
         {&n1, &n2},
         2,
         Lines({"委托方向：买入", "申购代码：混合   浦发银行", "申购价格：混合", "申购数量：混合", "申购金额：11,775.00",
                "账    户：混合", "单    元：一号单元"})},
        {"price 0 shows the price type",
         {&zero},
         {&n1},
         1,
         Lines({"委托方向：买入", "申购代码：600000   浦发银行", "申购价格：五档即成剩撤", "申购数量：100", "申购金额：0.00",
                "账    户：一号基金"})},
    };
    for (const Case& c : cases) {
        SetAccountMode(c.mode);
        EXPECT_EQ(BuildIpoConfirmText(c.entrusts, c.names), c.text) << c.what;
    }

    SetAccountMode(2);
    // Serial number and quantity come from the arguments: the text shows 7001 and 3000, although
    // the order itself holds 5001 and 1000.
    EXPECT_EQ(BuildIpoResultText(a, n1, 7001, 3000, 1, 0, QString()),
              Lines({"委托方向：买入", "证券代码：600000   浦发银行", "委托数量：3000", "委托序号：7001",
                     "账    户：一号基金", "单    元：一号单元"}));
    EXPECT_EQ(BuildIpoResultText(a, n1, 7001, 3000, 2, 31, QStringLiteral("超过申购上限")),
              Lines({"失败提示：超过申购上限 [31]", "证券代码：600000   浦发银行", "委托方向：买入", "委托序号：7001",
                     "委托数量：3000", "账    户：一号基金"}));
    // Names are matched by position, so the second order gets the second fund. Quantities have two
    // decimals in these rows, 1,000.00 where ordinary order rows have 1,000.
    const TConfirmRows rows = BuildIpoConfirmRows({&a, &zero}, {&n1, &n2});
    EXPECT_EQ(rows.Rows, (QStringList{QStringLiteral("600000|浦发银行|买入|7.85|1,000.00|7,850.00|一号基金|一号单元"),
                                      QStringLiteral("600000|浦发银行|买入|五档即成剩撤|100.00|0.00|二号基金|二号单元")}));
    EXPECT_EQ(rows.Buys, 2);
}

TEST_F(EntrustTexts, WithdrawTexts)
{
    // 300 of the 1000 are already filled, so what can still be withdrawn is 700. The texts show
    // both figures.
    RWithdrawItem w;
    w.l_entrust_serial_no = 8001;
    w.vc_report_code = QStringLiteral("600000");
    w.c_market_no = QStringLiteral("1");
    w.c_entrust_direction = QStringLiteral("2");
    w.en_entrust_price = 1234.5;
    w.l_entrust_amount = 1000;
    w.l_busin_amount = 300;
    w.l_fund_id = 1;
    w.l_asset_id = 11;
    // Differs from the first in its serial number alone, enough to tell the two rows apart.
    RWithdrawItem w2 = w;
    w2.l_entrust_serial_no = 8002;

    SetAccountMode(1);
    EXPECT_EQ(BuildWithdrawConfirmText({w}),
              Lines({"证券代码：600000   浦发银行", "委托序号：8001", "委托方向：卖出", "委托价格：1,234.50",
                     "撤单数量：700", "已成交量：300", "账    户：恒远稳健增长混合"}));
    // Text and rows complement each other: one order gives a text and no rows, two orders give
    // rows and an empty text. A caller can choose its dialog by which of them has content.
    EXPECT_EQ(BuildWithdrawConfirmText({w, w2}), QString());
    // nullopt says that rows don't apply, which is not the same as an empty list.
    EXPECT_EQ(BuildWithdrawConfirmRows({w}), std::nullopt);
    EXPECT_EQ(BuildWithdrawConfirmRows({w, w2}),
              (QStringList{QStringLiteral("浦发银行|600000|卖出|8001|1,234.50|700|300|恒远稳健增长混合"),
                           QStringLiteral("浦发银行|600000|卖出|8002|1,234.50|700|300|恒远稳健增长混合")}));
    // Error number 0 drops the failure line altogether, even though a message is passed.
    EXPECT_EQ(BuildWithdrawFailText(w, 0, QStringLiteral("ignored")),
              Lines({"证券代码：600000   浦发银行", "委托方向：卖出", "委托序号：8001", "账    户：恒远稳健增长混合"}));
    SetAccountMode(3);
    // With an error number the failure line comes first. Here the bracket follows the message
    // without a blank, unlike in the order results, so the two formats can't share one expected
    // string.
    EXPECT_EQ(BuildWithdrawFailText(w, 16, QStringLiteral("委托已成交")),
              Lines({"失败提示：委托已成交[16]", "证券代码：600000   浦发银行", "委托方向：卖出", "委托序号：8001",
                     "账    户：恒远稳健增长混合", "单    元：稳健增长-权益单元"}));
}

TEST_F(EntrustTexts, AccountTextHasHalfWidthColons)
{
    // Both names are passed each time, and the mode alone decides whether the unit is appended.
    // The text starts with a blank, so it can follow other text directly.
    SetAccountMode(1);
    EXPECT_EQ(FormatAccountText(QStringLiteral("一号"), QStringLiteral("甲")), QStringLiteral(" 账户:一号"));
    SetAccountMode(2);
    EXPECT_EQ(FormatAccountText(QStringLiteral("一号"), QStringLiteral("甲")), QStringLiteral(" 账户:一号 单元:甲"));
}

}  // namespace

namespace {

// Builds one instruction line. It takes the internal code such as 600000SS, while the texts show
// the short code 600000. As for orders, the balance is price times amount, so a line without a
// price has a balance of 0.
IN_DAILYSTOCK Line(const char* inter, const char* direction, double price, double amount, int fund, int combi,
                   const char* priceType = "0")
{
    IN_DAILYSTOCK s;
    s.vc_inter_code = QString::fromLatin1(inter);
    s.c_market_no = QStringLiteral("1");
    s.c_entrust_direction = QString::fromLatin1(direction);
    s.en_price1 = price;
    s.l_amount = amount;
    s.en_balance = price * amount;
    s.l_fund_id = fund;
    s.l_basecombi_id = combi;
    s.c_price_type = QString::fromLatin1(priceType);
    return s;
}

class InstructionTexts : public EntrustTexts {
protected:
    void SetUp() override
    {
        EntrustTexts::SetUp();
        // The lines name their unit through l_basecombi_id, so the tcombi store is refreshed once
        // the desk is set up and before a text is built.
        RefreshMemStore(QStringLiteral("tcombi"));
    }
};

}  // namespace

TEST_F(InstructionTexts, ConfirmTextMergesLineByLine)
{
    // The first two lines share code and direction and differ in price and amount. The third
    // differs in all of them and in its unit, but stays in the same fund.
    const IN_DAILYSTOCK a = Line("600000SS", "1", 7.85, 1000, 1, 111);
    const IN_DAILYSTOCK dearer = Line("600000SS", "1", 7.90, 2000, 1, 111);
    const IN_DAILYSTOCK other = Line("600016SS", "2", 3.86, 500, 1, 121);
    const IN_DAILYSTOCK market = Line("600000SS", "1", 0, 300, 1, 111);
    struct Case {
        const char* what;
        std::vector<const IN_DAILYSTOCK*> lines;
        int mode;
        QString text;
    };
    // A field is shown if the lines agree and as 混合 if they don't, while money is added up: 7,850
    // and 15,800 make 23,650.00, and 7,850 and 1,930 make 9,780.00. Quantities are added for one
    // security, but not across different ones. The fund is the same throughout, so the account
    // stays readable in the mixed case.
    const Case cases[] = {
        {"one line",
         {&a},
         1,
         Lines({"委托方向：买入", "证券代码：600000   浦发银行", "指令价格：7.85", "指令数量：1,000", "指令金额：7,850.00",
                "账    户：恒远稳健增长混合"})},
        {"same code, other price: the price is mixed, the amount summed",
         {&a, &dearer},
         2,
         Lines({"委托方向：买入", "证券代码：600000   浦发银行", "指令价格：混合", "指令数量：3,000", "指令金额：23,650.00",
                "账    户：恒远稳健增长混合", "单    元：稳健增长-权益单元"})},
        {"codes, directions and units mixed",
         {&a, &other},
         3,
         Lines({"委托方向：混合", "证券代码：混合   浦发银行", "指令价格：混合", "指令数量：混合", "指令金额：9,780.00",
                "账    户：恒远稳健增长混合", "单    元：混合"})},
        {"no price is the market price",
         {&market},
         1,
         Lines({"委托方向：买入", "证券代码：600000   浦发银行", "指令价格：市价", "指令数量：300", "指令金额：0.00",
                "账    户：恒远稳健增长混合"})},
    };
    for (const Case& c : cases) {
        SetAccountMode(c.mode);
        EXPECT_EQ(BuildInstructionConfirmText(c.lines), c.text) << c.what;
    }
    // No lines give an empty text, so the function can be called with an empty selection.
    EXPECT_EQ(BuildInstructionConfirmText({}), QString());
}

TEST_F(InstructionTexts, ResultTextAndRows)
{
    const IN_DAILYSTOCK buy = Line("600000SS", "1", 7.85, 1000, 1, 111);
    const IN_DAILYSTOCK sell = Line("600016SS", "2", 0, 500, 1, 121);
    // Has a price and a price type at once, to show which of the two the row displays.
    const IN_DAILYSTOCK typed = Line("600000SS", "1", 7.85, 200, 1, 111, "a");
    struct Case {
        int mode, kind;
        QString text;
    };
    const Case cases[] = {
        {1, 1,
         Lines({"委托方向：买入", "证券代码：600000   浦发银行", "指令数量：1000", "指令序号：88",
                "账    户：恒远稳健增长混合"})},
        {2, 2,
         Lines({"失败提示：超过可用 [9]", "委托方向：买入", "证券代码：600000   浦发银行", "卖出数量：1000", "指令序号：88",
                "账    户：恒远稳健增长混合", "单    元：稳健增长-权益单元"})},
        {2, 0, QString()},
    };
    // The serial number 88 is an argument, since the instruction line built above carries none. A
    // kind of 0 gives no text.
    for (const Case& c : cases) {
        SetAccountMode(c.mode);
        EXPECT_EQ(BuildInstructionResultText(buy, 88, c.kind, 9, QStringLiteral("超过可用")), c.text) << c.kind;
    }

    SetAccountMode(2);
    const TConfirmRows rows = BuildInstructionConfirmRows({&buy, &sell, &typed});
    // The price type wins even over a price of 7.85, while the money is still worked out from that
    // price: 200 times 7.85 is 1,570.00. 市价 appears when there is neither a price nor a special
    // type. The units differ because the lines carry 111 and 121.
    EXPECT_EQ(rows.Rows,
              (QStringList{QStringLiteral("600000|浦发银行|买入|7.85|1,000.00|7,850.00|恒远稳健增长混合|稳健增长-权益单元"),
                           QStringLiteral("600016|民生银行|卖出|市价|500.00|0.00|恒远稳健增长混合|稳健增长-固收单元"),
                           QStringLiteral("600000|浦发银行|买入|五档即成剩撤|200.00|1,570.00|恒远稳健增长混合|"
                                          "稳健增长-权益单元")}));
    EXPECT_EQ(rows.Buys, 2);
    EXPECT_EQ(rows.Sells, 1);
}
