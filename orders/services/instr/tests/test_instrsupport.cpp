// The instruction support unit against the demo desk's back office: trade-day offsets over a
// small calendar, sequences, scalar defaults, asset totals and the locked statement; and the
// batch-line ordering and look-ups of the instruction windows.
#include "orders/services/instr/instrsupport.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "orders/services/entrust/tests/orderdesk.h"
#include "framework/data/middleware/layouts/frominstrinterface.h"

#include <QApplication>

namespace {

using namespace orders;

// Adds two small calendars to the desk's data and reads the back office's journal, so that the
// cases can check which requests a function sends as well as what it returns.
class InstrSupport : public OrderDesk {
protected:
    void SetUp() override
    {
        OrderDesk::SetUp();
        // Market "9" keeps calendar "T1": a holiday on Monday the 6th and nothing after the 8th.
        // Market "8" has no calendar of its own and reads "00" around a weekday holiday.
        Exec(QStringLiteral(
                 "insert or replace into tmarketinfo (c_market_no, vc_market_name, vc_tradeday_type, c_status) values "
                 "('9', 'T1市场', 'T1', '1'), ('8', '通用市场', '', '1')"),
             QString());
        // The weekend of the 4th and 5th has no rows at all, while Monday the 6th has one with
        // flag '0'. An offset has to step over both kinds of gap.
        Exec(QStringLiteral("insert into TMarketTradeDay (vc_tradeday_type, l_date, c_trade_flag) values "
                            "('T1', 20250102, '1'), ('T1', 20250103, '1'), ('T1', 20250106, '0'), ('T1', 20250107, '1'), "
                            "('T1', 20250108, '1')"),
             QString());
        // The days are removed first so that the insert below does not leave two rows for one date
        // of the shared calendar "00".
        Exec(QStringLiteral("delete from TMarketTradeDay where vc_tradeday_type = '00' and l_date between 20270430 and "
                            "20270504"),
             QString());
        // 30 April 2027 is a Friday, so the next trade day after it is Tuesday the 4th, behind a
        // weekend and a Monday holiday.
        Exec(QStringLiteral("insert into TMarketTradeDay (vc_tradeday_type, l_date, c_trade_flag) values "
                            "('00', 20270430, '1'), ('00', 20270501, '0'), ('00', 20270502, '0'), ('00', 20270503, '0'), "
                            "('00', 20270504, '1')"),
             QStringLiteral("tmarketinfo"));
        // Cleared last, so that the statements of this set-up are not counted among the calls of a
        // case.
        bo_.office().journal().clear();
    }
    // The bool from startsWith adds 0 or 1, so n is the number of EXECSQL entries since the
    // journal was last cleared.
    int GateCalls()
    {
        int n = 0;
        for (const JournalEntry& e : bo_.office().journal().entries())
            n += e.service.startsWith(QLatin1String("EXECSQL"));
        return n;
    }
    // Walks the journal from its start and lets later matches overwrite earlier ones. The result
    // is empty when no EXECSQL entry exists.
    QString LastGateRequest()
    {
        QString last;
        for (const JournalEntry& e : bo_.office().journal().entries())
            if (e.service.startsWith(QLatin1String("EXECSQL")))
                last = e.request;
        return last;
    }
};

TEST_F(InstrSupport, OffsetTradeDateOverASmallCalendar)
{
    // Mode 1 adds calendar days and then moves on, in the direction of the shift, to a trade day:
    // the 2nd plus 4 is the 6th, a holiday, so the 7th. Mode 2 counts trade days: the 2nd plus 2
    // passes the 3rd and lands on the 7th. Mode 7 adds calendar days and stops there, even on
    // Sunday the 5th.
    struct Case {
        int date, days;
        const char* market;
        int mode, expected;
    } cases[] = {
        {20250102, 0, "9", 1, 20250102},                                    // no shift, no query
        {20250102, 0, "9", 2, 20250102},  {20250102, 1, "9", 1, 20250103},  // the next calendar day trades
        {20250102, 4, "9", 1, 20250107},                                    // the 6th is a holiday
        {20250107, -1, "9", 1, 20250103},                                   // back over the holiday and the weekend
        {20250102, 30, "9", 1, 20250201},                                   // beyond the calendar: the calendar date
        {20250102, 2, "9", 2, 20250107},                                    // the second trade day after
        {20250107, 4, "9", 2, 20250111},                                    // one trade day left, three calendar days more
        {20250108, -2, "9", 2, 20250103},                                   // the second trade day before
        {20250102, 3, "9", 7, 20250105},                                    // calendar days
        {20270430, 1, "8", 1, 20270504},                                    // no calendar of its own: "00" with its holiday
        {20270430, 1, "8", 2, 20270504},
    };
    for (const Case& c : cases) {
        // Read anew for each row, as the earlier rows have already added entries.
        const int before = GateCalls();
        EXPECT_EQ(OffsetTradeDate(c.date, c.days, QString::fromLatin1(c.market), c.mode), c.expected)
            << c.date << " " << c.days << " mode " << c.mode;
        // With no shift the date must come back without asking the back office.
        if (c.days == 0) {
            EXPECT_EQ(GateCalls(), before);
        }
    }
}

TEST_F(InstrSupport, SequencesAndDateExpressions)
{
    // The starting value is whatever the sequence stands at, so only the step of one between two
    // calls is checked.
    const int first = GetNextSequenceValue(QStringLiteral("SEQGENERAL"));
    EXPECT_TRUE(LastGateRequest().contains(QStringLiteral("select SEQGENERAL.nextval val from dual")));
    EXPECT_EQ(GetNextSequenceValue(QStringLiteral("SEQGENERAL")), first + 1);
    // The name goes into the statement as plain text, so only a simple identifier may pass. The
    // four names here carry trailing SQL, nothing at all, a leading digit and a semicolon.
    for (const char* bad : {"SEQGENERAL.nextval val from tfundinfo --", "", "1seq", "seq;drop"})
        EXPECT_THROW(GetNextSequenceValue(QString::fromLatin1(bad)), KwError) << bad;

    QString sql;
    // The result is an expression, not a statement, and ends in a blank that belongs to the
    // expected text. Dates are kept as numbers, so the sum has to go through a real date: 20250228
    // + 1 as a number would be 20250229, a day that 2025 does not have.
    BuildDateAddSql(20250228, 1, sql);
    EXPECT_EQ(sql, QStringLiteral("to_number(to_char(to_date(20250228,'yyyymmdd')+1,'yyyymmdd')) "));
    QVariant v;
    // Running the expression shows that the back office can evaluate it, which the comparison of
    // the text alone would not.
    QueryScalarValue(QStringLiteral("select ") + sql + QStringLiteral(" d from dual"), v);
    EXPECT_EQ(v.toInt(), 20250301);
}

TEST_F(InstrSupport, ScalarDefaultsFollowTheFirstColumn)
{
    // Gives the fourth row below a text column that is null in an existing row, as opposed to a
    // query that finds no row.
    Exec(QStringLiteral("insert into thgbaseprice (l_serial_no, l_fund_id, c_entrust_direction, l_begin_day, l_end_day, "
                        "en_base_price, c_control_type) values (99, 9, '5', 1, 2, 1, null)"),
         QString());
    struct Case {
        const char* sql;
        // Both the kind and the value matter: a numeric column without a row gives 0, a text
        // column gives an empty text, and a null text counts as empty too.
        QVariant expected;
    } cases[] = {
        {"select l_fund_id from tfundinfo where 1 = 0", QVariant(0)},
        {"select vc_fund_name from tfundinfo where 1 = 0", QVariant(QString())},
        {"select en_base_price from thgbaseprice where 1 = 0", QVariant(0)},
        {"select c_control_type from thgbaseprice where l_serial_no = 99", QVariant(QString())},
        {"select l_fund_id from tfundinfo where l_fund_id = 2", QVariant(2)},
    };
    for (const Case& c : cases) {
        // Starts with a text that no row expects, so a call that leaves the variable alone is
        // noticed.
        QVariant v = QStringLiteral("unchanged");
        QueryScalarValue(QString::fromLatin1(c.sql), v);
        // Only text against non-text is compared, so a number may arrive as an integer or a
        // double. The values are then compared as text, where both print 0 as "0".
        EXPECT_EQ(v.typeId() == QMetaType::QString, c.expected.typeId() == QMetaType::QString) << c.sql;
        EXPECT_EQ(v.toString(), c.expected.toString()) << c.sql;
    }
    QVariant ignored;
    EXPECT_THROW(QueryScalarValue(QStringLiteral("select nosuch from tfundinfo"), ignored), KwError);
}

TEST_F(InstrSupport, AssetTotals)
{
    // asset unit 11 holds 50,000,000 CNY and 2,000,000 HKD of cash; fund 1 also unit 12
    Exec(QStringLiteral("update tassetday set en_stock_asset = 1000, en_other_profit = 30, en_other_expense = 10 "
                        "where l_asset_id = 11 and vc_currency_no = 'CNY'"),
         QString());
    // Combination 998 points to unit 99, for which no asset row is written here. Its total must be
    // 0, not an error.
    Exec(QStringLiteral("insert into tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_name) values (998, 9, 99, 'x')"),
         QString());
    // 50,000,000 + 2,000,000 + 1,000 of stock = 52,001,000. The HKD cash is added as it stands,
    // without conversion. Counting the profit of 30 and the expense of 10 would give 52,001,020.
    EXPECT_DOUBLE_EQ(GetCombiAssetValue(QStringLiteral("111")), 52001000.0);  // no profit or expense in the total
    EXPECT_DOUBLE_EQ(GetCombiAssetValue(QStringLiteral("998")), 0.0);
    // Exactly one number is accepted: extra SQL is refused, and so is a list such as "111,112".
    EXPECT_THROW(GetCombiAssetValue(QStringLiteral("111 or 1=1")), KwError);
    EXPECT_THROW(GetCombiAssetValue(QStringLiteral("111,112")), KwError);

    // Emptied so that a refresh found below can only come from the call that follows.
    bo_.office().journal().clear();
    const double fund = GetFundAssetValue(1);
    bool refreshed = false;
    // The fund total depends on a service that refreshes the asset rows, so the case checks that
    // it was really called.
    for (const JournalEntry& e : bo_.office().journal().entries())
        refreshed |= e.service == QLatin1String("svc_ref_fundasset");
    EXPECT_TRUE(refreshed);
    QVariant v;
    // Read after the call, so that both figures rest on the refreshed rows. Unlike the
    // combination's total, the fund's includes profit less expense.
    QueryScalarValue(
        QStringLiteral("select sum(en_current_cash+en_other_profit-en_other_expense+en_stock_asset+en_bond_asset"
                       "+en_fund_asset+en_other_asset+en_hg_asset+en_warrant_asset+en_futures_asset) "
                       "from tassetday where l_fund_id = 1"),
        v);
    EXPECT_DOUBLE_EQ(fund, v.toDouble());
}

TEST_F(InstrSupport, ExecuteSqlNamesTheStatementItFailedOn)
{
    // Sets the column to itself, so a valid statement runs through without changing any data.
    ExecuteSql(QStringLiteral("update toperconfigure set vc_value = vc_value where l_operator_no = 2"));
    const QString sql = QStringLiteral("update nosuch set x = 1");
    try {
        ExecuteSql(sql);
        FAIL() << "no error";
    } catch (const KwError& e) {
        // Only the beginning and the end of the message are fixed. What stands between them is
        // left open, and the failed statement must close the text unchanged.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("函数ExecuteSQL出错!"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("\r\n出错SQL: ") + sql)) << e.message().toStdString();
    }
}

TEST(InstrAssetSql, ExpressionsOfTheInstructionEngine)
{
    // The outer brackets let the expression stand in a product or quotient as it is.
    EXPECT_EQ(BuildNetAssetSql(QStringLiteral("a")),
              QStringLiteral("(a.en_current_cash+a.en_other_profit-a.en_other_expense+a.en_stock_asset+a.en_bond_asset+"
                             "a.en_fund_asset+a.en_other_asset+a.en_hg_asset+a.en_warrant_asset+a.en_futures_asset)"));
    // No brackets here, and no profit or expense. Whoever divides this sum has to bracket it, or
    // the division applies to the last term alone.
    EXPECT_EQ(BuildAssetSumSql(QStringLiteral("b")),
              QStringLiteral("b.en_current_cash+b.en_stock_asset+b.en_bond_asset+b.en_fund_asset+b.en_hg_asset+"
                             "b.en_warrant_asset+b.en_other_asset+b.en_futures_asset"));
}

// ----- batch lines and look-ups -----

std::unique_ptr<TMULTIENTRUST> Line(int asset, const char* priceType, double price, int random, int tag)
{
    auto l = std::make_unique<TMULTIENTRUST>();
    l->SingleEntrObj->l_asset_id = asset;
    l->SingleEntrObj->c_price_type = QString::fromLatin1(priceType);
    l->SingleEntrObj->en_entrust_price = price;
    l->SingleEntrObj->l_entrust_amount = tag;
    // The random number sits on the line itself, while the other values go into its inner record.
    l->RandomNum = random;
    return l;
}

// Writes the list as "unit:price" pairs in list order, such as "1:10 2:5", so that one text
// comparison covers both which unit holds a position and which price landed there.
QString Layout(const TMultiEntrustList& list)
{
    QStringList out;
    for (const auto& l : list)
        out << QString::number(l->SingleEntrObj->l_asset_id) + QLatin1Char(':') +
                   QString::number(l->SingleEntrObj->en_entrust_price);
    return out.join(QLatin1Char(' '));
}

TEST(InstrBatchLines, GroupingMovesContentsWithinEachUnitsPositions)
{
    // Grouping rearranges the list in place, so each case needs a fresh one. The random numbers
    // rise from 1 to 6, which lets the first sort leave this order as it is.
    const auto build = [] {
        TMultiEntrustList list;
        list.push_back(Line(1, "0", 10, 1, 1));
        list.push_back(Line(2, "0", 5, 2, 2));
        list.push_back(Line(1, "0", 30, 3, 3));
        list.push_back(Line(2, "0", 7, 4, 4));
        list.push_back(Line(1, "0", 20, 5, 5));
        list.push_back(Line(2, "0", 6, 6, 6));
        return list;
    };
    // Unit 1 holds positions 1, 3 and 5 with prices 10, 30 and 20; ascending, these become 10, 20
    // and 30 in the same three positions. Unit 2 does likewise in positions 2, 4 and 6. With one
    // price type throughout, typesFirst makes no difference.
    struct Case {
        bool ascending, typesFirst;
        const char* expected;
    } cases[] = {
        {true, false, "1:10 2:5 1:20 2:6 1:30 2:7"},
        {false, false, "1:30 2:7 1:20 2:6 1:10 2:5"},
        {true, true, "1:10 2:5 1:20 2:6 1:30 2:7"},
    };
    for (const Case& c : cases) {
        TMultiEntrustList list = build();
        EXPECT_TRUE(GroupMultiEntrustsByAsset(list, c.ascending, c.typesFirst));
        EXPECT_EQ(Layout(list), QString::fromLatin1(c.expected)) << c.ascending << c.typesFirst;
    }
    // the sort by the random number comes first; an empty list stays empty
    TMultiEntrustList shuffled;
    // The random numbers 9, 1 and 5 put the lines in the order 2:5, 1:10, 1:30. Unit 1 then holds
    // positions 2 and 3, where its prices already rise.
    shuffled.push_back(Line(1, "0", 30, 9, 1));
    shuffled.push_back(Line(2, "0", 5, 1, 2));
    shuffled.push_back(Line(1, "0", 10, 5, 3));
    GroupMultiEntrustsByAsset(shuffled, true, false);
    EXPECT_EQ(Layout(shuffled), QStringLiteral("2:5 1:10 1:30"));
    TMultiEntrustList empty;
    EXPECT_TRUE(GroupMultiEntrustsByAsset(empty, true, true));
}

TEST(InstrBatchLines, CopyKeepsTheDestinationsCounterpartyFields)
{
    TIN_SINGLE_ENTRUST d, s;
    s.vc_report_code = QStringLiteral("600000");
    s.vc_rival_seat = QStringLiteral("S");
    // Set in the source only, to show that this number does not travel: the destination still has
    // 0 after the copy.
    s.l_advent_no = 7;
    s.vc_ip_address = QStringLiteral("10.0.0.1");
    d.vc_rival_seat = QStringLiteral("D");
    // The source leaves this field empty, so a plain copy of the whole record would wipe out the
    // "E".
    d.vc_engaged_no = QStringLiteral("E");
    d.l_advent_modify = 3;
    EXPECT_TRUE(CopySingleEntrust(d, s));
    EXPECT_EQ(d.vc_report_code, QStringLiteral("600000"));
    EXPECT_EQ(d.vc_ip_address, QStringLiteral("10.0.0.1"));
    EXPECT_EQ(d.vc_rival_seat, QStringLiteral("D"));
    EXPECT_EQ(d.vc_engaged_no, QStringLiteral("E"));
    EXPECT_EQ(d.l_advent_no, 0);
    EXPECT_EQ(d.l_advent_modify, 3);
}

TEST(InstrLookups, RoundByMode)
{
    // An empty mode works like "1": a half goes up, so 2.5 gives 3. Mode "2" drops the fraction
    // and "3" rounds up, but with a tolerance: 2.01 gives 3 while 2.0000000001 stays 2. An unknown
    // mode gives 0, even for 5.0. Below zero, "1" turns -2.7 into -2, not the nearer -3, so it is
    // no mirror image of the positive side.
    struct Case {
        const char* mode;
        double amount;
        std::int64_t expected;
    } cases[] = {
        {"", 2.5, 3},  {"1", 2.49, 2},         {"1", 2.5, 3}, {"2", 2.99, 2},  {"3", 2.01, 3},
        {"3", 2.0, 2}, {"3", 2.0000000001, 2}, {"9", 5.0, 0}, {"1", -2.7, -2}, {"3", -2.7, -2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundByMode(QString::fromLatin1(c.mode), c.amount), c.expected) << c.mode << " " << c.amount;
}

TEST(InstrLookups, TimeInForceAndStatusNames)
{
    // Only market "H" has texts other than "DAY"; on "1" and "2" the same price types give "DAY".
    // "2x" counts as "2", and an empty price type must be accepted as well.
    struct Tif {
        const char *priceType, *market, *expected;
    } tifs[] = {
        {"1", "H", "OPG"}, {"2x", "H", "OPG"}, {"5", "H", "IOC"}, {"3", "H", "DAY"},
        {"", "H", "DAY"},  {"1", "1", "DAY"},  {"5", "2", "DAY"},
    };
    for (const Tif& t : tifs) {
        QString text = QStringLiteral("x");
        GetTimeInForce(QString::fromLatin1(t.priceType), QString::fromLatin1(t.market), text);
        EXPECT_EQ(text, QString::fromLatin1(t.expected)) << t.priceType << t.market;
    }
    // A known kind with an unknown code empties the text, but an unknown kind such as 9 leaves the
    // caller's text standing. Callers therefore need to set it beforehand. The range of codes
    // depends on the kind: 7 has a name in kind 1, while 4 has none in kind 2.
    struct Status {
        int kind, code;
        const char* expected;
    } statuses[] = {
        {1, 1, "有效"},     {1, 7, "指令录入"}, {1, 0, ""}, {1, 8, ""},
        {3, 2, "部分执行"}, {2, 3, "完成"},     {2, 4, ""}, {9, 1, "kept"},
    };
    for (const Status& s : statuses) {
        QString text = QStringLiteral("kept");
        GetInstructionStatusName(s.kind, s.code, text);
        EXPECT_EQ(text, QString::fromUtf8(s.expected)) << s.kind << " " << s.code;
    }
    QString code;
    MapAssetClassCodeCopy(QStringLiteral("3"), code);
    EXPECT_EQ(code, QStringLiteral("4"));
    EXPECT_TRUE(IsFlagOne(QStringLiteral("1")));
    // The whole text has to be "1"; beginning with it is not enough.
    EXPECT_FALSE(IsFlagOne(QStringLiteral("11")));
}

TEST_F(InstrSupport, CacheLookups)
{
    // 600000SS: buy unit 100, sell unit 1; direction "5" has neither side
    Exec(QStringLiteral("update tstockinfo set l_sell_unit = 100 where vc_inter_code = '600009SS'"),
         QStringLiteral("tstockinfo"));
    EXPECT_EQ(GetTradeUnitForDirection(QStringLiteral("600000SS"), QStringLiteral("1")), 100);
    EXPECT_EQ(GetTradeUnitForDirection(QStringLiteral("600000SS"), QStringLiteral("2")), 1);
    EXPECT_EQ(GetTradeUnitForDirection(QStringLiteral("600000SS"), QStringLiteral("5")), 1);
    // Both securities are asked with direction "5". The answer is 1 where the sell unit is 1, and
    // 100 here, where it was raised to 100.
    EXPECT_EQ(GetTradeUnitForDirection(QStringLiteral("600009SS"), QStringLiteral("5")), 100);
    // An unknown code gives 0 and no error, so a caller must check for it before dividing by the
    // unit.
    EXPECT_EQ(GetTradeUnitForDirection(QStringLiteral("NOSUCH"), QStringLiteral("1")), 0);

    QString code = QStringLiteral("x");
    FindEntrustDirection(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0"), 111, code);
    EXPECT_EQ(code, QStringLiteral("2"));
    FindEntrustDirection(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2"), 111, code);
    EXPECT_EQ(code, QStringLiteral("1"));
    // repos buy by direction "6", which is not a plain buy or sell
    FindEntrustDirection(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("3"), 111, code);
    // The variable still held "1" from the call before, so the empty text proves that a miss
    // clears it.
    EXPECT_EQ(code, QString());
    FindEntrustDirection(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Z"), 111, code);
    EXPECT_EQ(code, QString());

    QString flag;
    GetDirectionDetailFlag(QStringLiteral("1"), QStringLiteral("9"), QStringLiteral("9"), flag);
    EXPECT_EQ(flag, QStringLiteral("0"));
    QString value;
    GetInstructionTargetAmountType(QStringLiteral("Instruction_Direct"), QStringLiteral("DeleteNotEnough"),
                                   QStringLiteral("1"), value);
    EXPECT_EQ(value, QStringLiteral("1"));
}

TEST(InstrInterface, FreshRecordsHoldZerosAndEmptyTexts)
{
    // Declared without an initialiser on purpose: the record's own defaults must supply the zero
    // and the empty texts.
    IN_DAILYSTOCK stock;
    EXPECT_TRUE(stock.c_amount_balance_flag.isEmpty());
    EXPECT_TRUE(stock.c_risk_influence_flag.isEmpty());
    EXPECT_EQ(stock.l_amount, 0.0);
    OUT_DAILYDIRECT out;
    EXPECT_EQ(out.l_operator_no, 0);
    const TKwRecordInfo& info = IN_DAILYDIRECT::StaticRecordInfo();
    // An assertion that ends the test, because Prop(47) below is valid only with at least 48
    // properties.
    ASSERT_EQ(info.PropCount(), 48);
    // Indices start at 0, so 0 and 47 are the two ends of the layout. Their names catch a shifted
    // order that the count alone would miss.
    EXPECT_STREQ(info.Prop(0).Name, "l_temp_no");
    EXPECT_STREQ(info.Prop(47).Name, "c_dispense_status");
    // The counts pin the record layouts: adding or removing a registered field breaks the matching
    // line, and the number has to change together with the layout.
    EXPECT_EQ(IN_DAILYMODIFY::StaticRecordInfo().PropCount(), 49);
    EXPECT_EQ(IN_DAILYSTOCK::StaticRecordInfo().PropCount(), 30);
    EXPECT_EQ(IN_DAILYBOND::StaticRecordInfo().PropCount(), 8);
    EXPECT_EQ(OUT_DAILYMODIFY::StaticRecordInfo().PropCount(), 6);
    EXPECT_EQ(IN_DAILYCANCEL::StaticRecordInfo().PropCount(), 6);
    EXPECT_EQ(OUT_DAILYCANCEL::StaticRecordInfo().PropCount(), 4);
}

}  // namespace
