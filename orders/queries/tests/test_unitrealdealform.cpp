// The real-deal query's condition texts, its date rules and history switch, and the values
// and summary rows it derives from deal rows.

#include "orders/queries/frmstockpool.h"
#include "orders/queries/searchformcurrent.h"
#include "orders/queries/searchformunitrealdeal.h"
#include "orders/queries/unitrealdealform.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/query/kwdataset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using orders::TRealDealChoices;

// Fixed so that the default condition can be spelled out as 20261218 and the date tables below can
// count their days from it.
const QDate kToday(2026, 12, 18);

// Shows the separator 0x01 as a bar, so that expected conditions can be written as literals.
QString Visible(QString s)
{
    return s.replace(QChar(0x01), u"|"_qs);
}

// The builder returns two texts: c collects items that each end in a separator, l collects "and
// instr" terms on the trd columns, which follow each other without any separator.
struct TConditionCase {
    const char* what;
    TRealDealChoices choices;
    const char* c;
    const char* l;
};

// Begin and End are filled in even when dates is false. The cases without dates thereby show that
// the tick, not the presence of a date, decides whether a range is sent.
TRealDealChoices Dialog(const char* funds, const char* assets, const char* code, const char* dirs, const char* traders,
                        bool dates)
{
    TRealDealChoices c;
    c.Dialog = true;
    c.Funds = QString::fromUtf8(funds);
    c.Assets = QString::fromUtf8(assets);
    c.InterCode = QString::fromUtf8(code);
    c.Directions = QString::fromUtf8(dirs);
    c.Traders = QString::fromUtf8(traders);
    c.DatesTicked = dates;
    c.Begin = QDate(2026, 12, 1);
    c.End = QDate(2026, 12, 17);
    return c;
}

TEST(RealDealConditions, Goldens)
{
    // Accounts, units and traders go to l, while the security, directions and dates go to c.
    // Without the dialog the condition falls back to today, but a dialog with nothing chosen
    // restricts nothing, not even the date. Blanks are part of the expected texts: the single day
    // starts with one, the range does not.
    const TConditionCase cases[] = {
        {"no dialog: today", TRealDealChoices(), " l_date = 20261218|", ""},
        {"nothing chosen", Dialog("", "", "", "", "", false), "", ""},
        {"accounts, units and traders follow each other", Dialog("1,2", "11", "", "", "2,3", false), "",
         "and instr(',1,2,',',' || trd.l_fund_id ||',') > '0'and instr(',11,',',' || trd.l_asset_id ||',') > '0'"
         "and instr(',2,3,',',' || trd.l_operator_no ||',') > '0'"},
        {"security, directions and dates", Dialog("", "", "600000SS", "1,2", "", true),
         " vc_inter_code = '600000SS'| c_entrust_direction in ('1','2') |l_date between 20261201 and 20261217|", ""},
        {"a quote in a code is doubled", Dialog("", "", "60'0", "", "", false), " vc_inter_code = '60''0'|", ""},
    };
    for (const TConditionCase& t : cases) {
        QString c, l;
        orders::BuildRealDealConditions(t.choices, kToday, c, l);
        EXPECT_EQ(Visible(c), QString::fromUtf8(t.c)) << t.what;
        // l is compared as it is; it holds no separators that would have to be made visible.
        EXPECT_EQ(l, QString::fromUtf8(t.l)) << t.what;
    }
}

TEST(RealDealConditions, RefusesListsThatAreNotNumbersOrLetters)
{
    // Every choice spoils one list only, so each of the four checks must throw by itself and
    // cannot be covered by another.
    for (TRealDealChoices c : {Dialog("1) or (1=1", "", "", "", "", false), Dialog("", "1;2", "", "", "", false),
                               Dialog("", "", "", "1','2", "", false), Dialog("", "", "", "", "2 or 1", false)}) {
        QString cond, list;
        EXPECT_THROW(orders::BuildRealDealConditions(c, kToday, cond, list), KwError);
    }
}

// The three texts carry the same parts in different places. Show all puts the operator after the
// dates, the page puts it after CondList, and the count starts with it and sends no order clause.
TEST(RealDealConditions, ShowAllPagedAndCountDifferInOrderAndSeparators)
{
    const QString x = orders::RealDealExtraCondition(5), o = orders::RealDealOrderClause(5);
    // c already ends in its separator, as BuildRealDealConditions returns it, while l has none;
    // the condition functions must supply the one after CondList.
    const QString c = u"l_date between 20261201 and 20261217\x01"_qs,
                  l = u"and instr(',1,',',' || trd.l_fund_id ||',') > '0'"_qs;
    EXPECT_EQ(Visible(orders::RealDealAllCondition(x, c, l, u"2"_qs, o)),
              u"l_daily_instruction_no > 0 |l_date between 20261201 and 20261217| l_operator_no = 2|CondList="_qs + l +
                  u"|ordList="_qs + o);
    // Page 3 with 100 rows a page covers rows 201 to 300: rownum<=300 is 3 * 100 and rn>=201 is 2
    // * 100 + 1.
    EXPECT_EQ(Visible(orders::RealDealPageCondition(x, c, l, u"2"_qs, o, 3, 100)),
              u"l_daily_instruction_no > 0 |l_date between 20261201 and 20261217|CondList="_qs + l +
                  u"|l_operator_no = 2| ordList="_qs + o + u"|rownum<=300|rn>=201"_qs);
    EXPECT_EQ(Visible(orders::RealDealCountCondition(x, c, l, u"2"_qs)),
              u" l_operator_no = 2|l_daily_instruction_no > 0 |l_date between 20261201 and 20261217|CondList="_qs + l);
    // Without CondList no keyed part is sent.
    EXPECT_FALSE(orders::RealDealPageCondition(QString(), c, QString(), u"2"_qs, o, 1, 100).contains(u"CondList"_qs));
    // With an empty l the whole CondList= part is left out instead of being sent with an empty
    // value.
    EXPECT_FALSE(orders::RealDealCountCondition(QString(), c, QString(), u"2"_qs).contains(u"CondList"_qs));
}

// The range check and the history switch are separate functions, so a refused range still has a
// switch result. That is why each row gives both a message and a table choice.
TEST(RealDealDates, RangeChecksAndHistorySwitch)
{
    struct TCase {
        QDate begin, end;
        const char* message;
        int history;  // 0 today's tables, 1 history, -1 the previous setting
    };
    // 1 to 31 March is 30 days apart and passes; 1 April makes it 31 and is refused, yet the
    // switch still says history because both days are past. A range that reaches from yesterday to
    // today, or lies ahead of today, settles nothing and keeps the previous setting. The last row
    // passes the range check although both its days are in the future.
    const TCase cases[] = {
        {kToday, kToday, "", 0},
        {kToday.addDays(-10), kToday.addDays(-1), "", 1},
        {kToday.addDays(-1), kToday, "当天记录不能与历史记录一起查询.", -1},
        {QDate(2024, 3, 1), QDate(2024, 3, 31), "", 1},
        {QDate(2024, 3, 1), QDate(2024, 4, 1), "[发生日期]间隔不能超过30天.", 1},
        {kToday.addDays(1), kToday, "起始日期不能晚于结束日期.", -1},
        {kToday.addDays(2), kToday.addDays(3), "", -1},
    };
    for (const TCase& t : cases) {
        EXPECT_EQ(orders::CheckRealDealRange(t.begin, t.end, kToday), QString::fromUtf8(t.message))
            << t.begin.toString().toStdString() << " " << t.end.toString().toStdString();
        TRealDealChoices c;
        c.Dialog = true;
        c.DatesTicked = true;
        c.Begin = t.begin;
        c.End = t.end;
        // Both previous values are tried. A row with -1 must return false for false and true for
        // true, while rows with 0 or 1 must ignore the argument.
        for (bool previous : {false, true}) {
            const bool expected = t.history < 0 ? previous : t.history == 1;
            EXPECT_EQ(orders::RealDealHistorySwitch(c, kToday, previous), expected) << t.begin.toString().toStdString();
        }
    }
    // Without the dialog the query is for today, so a previous history setting is dropped.
    EXPECT_FALSE(orders::RealDealHistorySwitch(TRealDealChoices(), kToday, true));
}

TEST(CurrentsDates, RangeAndSingleDateChecks)
{
    struct TCase {
        QDate begin, end;
        bool single;
        const char* message;
    };
    // The order of the checks decides the message. Thirty days up to today is not too long, so it
    // is refused for mixing today with the past. With single set the end date is ignored: nine
    // days ahead passes, and a begin date of tomorrow is reported as lying in the future rather
    // than as later than its end. These messages end in a full-width stop, unlike those of the
    // real-deal check, and are compared literally.
    const TCase cases[] = {
        {kToday, kToday, false, ""},
        {kToday.addDays(-10), kToday.addDays(-1), false, ""},
        {kToday.addDays(-32), kToday.addDays(-1), false, "[发生日期]间隔不能超过30天。"},
        {kToday.addDays(-30), kToday, false, "当天记录不能与历史记录一起查询。"},
        {kToday.addDays(-1), kToday, false, "当天记录不能与历史记录一起查询。"},
        {kToday, kToday.addDays(1), false, "不能查询当天之后的数据。"},
        {kToday.addDays(-1), kToday.addDays(-2), false, "起始日期不能晚于结束日期。"},
        {kToday.addDays(1), kToday.addDays(-5), true, "不能查询当天之后的数据。"},
        {kToday.addDays(-3), kToday.addDays(9), true, ""},
    };
    for (const TCase& t : cases)
        EXPECT_EQ(orders::CheckCurrentsRange(t.begin, t.end, kToday, t.single), QString::fromUtf8(t.message))
            << t.begin.toString().toStdString() << " " << t.end.toString().toStdString();
    // Exactly 30 days pass.
    EXPECT_EQ(orders::CheckCurrentsRange(kToday.addDays(-31), kToday.addDays(-1), kToday, false), QString());
}

TEST(CurrentsConditions, Goldens)
{
    struct TCase {
        const char* funds;
        const char* assets;
        const char* expected;
    };
    // The operator item appears twice in each text, after the table name and again at the end,
    // with the date and the chosen accounts between them. Units are added to the funds here and do
    // not replace them, and no separator closes the text.
    const TCase cases[] = {
        {"", "", "FsTableName = tcurrents|l_operator_no = 2|l_date = 20261218|l_operator_no = 2"},
        {"1,2", "", "FsTableName = tcurrents|l_operator_no = 2|l_date = 20261218|l_fund_id in(1,2)|l_operator_no = 2"},
        {"1", "11",
         "FsTableName = tcurrents|l_operator_no = 2|l_date = 20261218|l_fund_id in(1)|l_asset_id in(11)|"
         "l_operator_no = 2"},
    };
    for (const TCase& t : cases)
        EXPECT_EQ(Visible(orders::CurrentsCondition(u"tcurrents"_qs, u"2"_qs, u"l_date = 20261218"_qs,
                                                    QString::fromUtf8(t.funds), QString::fromUtf8(t.assets))),
                  QString::fromUtf8(t.expected));
    // The date condition is handed over as finished text, here empty. The bad fund list alone must
    // raise the error.
    EXPECT_THROW(orders::CurrentsCondition(u"tcurrents"_qs, u"2"_qs, QString(), u"1) or (1=1"_qs, QString()), KwError);
}

TEST(StockPoolQuery, SubPoolsDepthFirstAndWholeTypeItems)
{
    // 36 holds 37 and 38, 38 holds 39; 40 stands apart.
    const std::vector<orders::TPoolRow> pools{
        {36, -999, u"36"_qs}, {37, 36, u"37"_qs}, {38, 36, u"38"_qs}, {39, 38, u"39"_qs}, {40, -999, u"40"_qs}};
    // The list starts with the pool itself and goes on with its sub-pools, down to 39, which hangs
    // under 38. A pool without children, such as 40, yields just its own code. The parent -999
    // marks a top-level pool in these rows.
    EXPECT_EQ(orders::CollectChildCodes(pools, 36), u"36,37,38,39"_qs);
    EXPECT_EQ(orders::CollectChildCodes(pools, 38), u"38,39"_qs);
    EXPECT_EQ(orders::CollectChildCodes(pools, 40), u"40"_qs);
    EXPECT_TRUE(orders::PoolTypeChosen(u"A,B"_qs, u"A"_qs));
    // Types are matched as whole items between commas, so AB is not found in "A,B".
    EXPECT_FALSE(orders::PoolTypeChosen(u"A,B"_qs, u"AB"_qs));
}

// ---- derived values and summary rows ------------------------------------------------------

struct TDeal {
    // entrust, instruction and fund are the numbers that deals can be grouped by. price stands for
    // a single deal and fills its average, lowest and highest price alike.
    int serial, entrust, instruction, fund;
    const char* code;
    const char* direction;
    double amount, balance, price, fee;
};

// Builds an in-memory dataset in place of a query result. The caller owns it, and the tests lend
// it to the derive and group steps as a plain pointer.
std::unique_ptr<TKwDataSet> Deals(const std::vector<TDeal>& rows)
{
    auto ds = std::make_unique<TKwDataSet>();
    // The fields are declared before CreateDataSet, after which rows can be added. l_date is a
    // text field here. The separate fees, b_insert, l_layer_num and the clearing fields are
    // declared but not set for the rows, so that the code under test can read or write them.
    for (const char* f : {"l_date", "vc_report_code", "vc_stock_name", "vc_entrustdir_name", "c_market_no",
                          "c_entrust_direction", "vc_operator_name", "vc_inter_code", "vc_layer_caption", "c_net_price"})
        ds->AddField(QString::fromLatin1(f), kwfield::ftString, 50);
    for (const char* f : {"l_fund_id", "l_asset_id", "l_operator_no", "l_realdeal_serial_no", "l_entrust_serial_no",
                          "l_daily_instruction_no", "b_insert", "l_layer_num"})
        ds->AddField(QString::fromLatin1(f), kwfield::ftInteger);
    for (const char* f : {"l_deal_amount",
                          "en_deal_balance",
                          "en_avg_dealprice",
                          "min_deal_price",
                          "max_deal_price",
                          "en_fee_qt",
                          "en_fee_yj",
                          "en_fee_yh",
                          "en_fee_gh",
                          "en_fee_jy",
                          "en_fee_js",
                          "en_fee_zg",
                          "en_fee_js2",
                          "en_fee_jg",
                          "en_fee_total",
                          "en_clear_balance",
                          "en_clear_balance_net",
                          "en_clear_balance_full",
                          "en_realdeal_bond_interest",
                          "en_bond_interest"})
        ds->AddField(QString::fromLatin1(f), kwfield::ftFloat);
    ds->CreateDataSet();
    for (const TDeal& d : rows) {
        ds->Append();
        // Sets one field of the row being appended; nothing is complete until Post. The report
        // code is the first six characters of the code, so 600000SS becomes 600000, and the stock
        // name repeats the full code.
        const auto set = [&](const char* f, const QVariant& v) { ds->FieldByName(QString::fromLatin1(f)).SetValue(v); };
        set("l_realdeal_serial_no", d.serial);
        set("l_entrust_serial_no", d.entrust);
        set("l_daily_instruction_no", d.instruction);
        set("l_fund_id", d.fund);
        set("vc_inter_code", QString::fromLatin1(d.code));
        set("vc_report_code", QString::fromLatin1(d.code).left(6));
        set("vc_stock_name", QString::fromLatin1(d.code));
        set("c_market_no", u"1"_qs);
        set("c_entrust_direction", QString::fromLatin1(d.direction));
        set("vc_entrustdir_name", QString::fromLatin1(d.direction));
        set("l_deal_amount", d.amount);
        set("en_deal_balance", d.balance);
        set("en_avg_dealprice", d.price);
        set("min_deal_price", d.price);
        set("max_deal_price", d.price);
        set("en_fee_total", d.fee);
        set("l_date", u"20261218"_qs);
        ds->Post();
    }
    return ds;
}

// Replaces the lookups with fixed answers, so that each expected value can be worked out by hand.
// One code has the multiplier 300 and the others 1, the face value is 100, and only direction 1
// counts as buying.
orders::TRealDealCaches Caches()
{
    orders::TRealDealCaches c;
    c.Multiplier = [](const QString& code) { return code == u"IF2701ZJ" ? 300.0 : 1.0; };
    c.FaceValue = [](const QString&, const QString&) { return 100.0; };
    c.Bond = [](const QString& code, double& interest, QString& net) {
        // For a code that is not the bond the function returns false and leaves interest and net
        // untouched, so the caller must go by the result and not by the outputs.
        if (code != u"019703SS")
            return false;
        interest = 1.5;
        net = u"1"_qs;
        return true;
    };
    c.FundName = [](const QString& fund) { return u"账户"_qs + fund; };
    c.IsBuying = [](const QString&, const QString& d) { return d == u"1"; };
    return c;
}

double D(TKwDataSet& q, int row, const char* f)
{
    return q.ValueAt(row, q.FieldByName(QString::fromLatin1(f)).Index()).toDouble();
}
// Reads number fields as text too, which is why layers, flags and the -1 of a mixed value are
// compared with strings.
QString S(TKwDataSet& q, int row, const char* f)
{
    return q.ValueAt(row, q.FieldByName(QString::fromLatin1(f)).Index()).toString();
}

TEST(RealDealGrouping, EntrustOfThreeDealsGetsASummaryAndALoneDealStaysTopLevel)
{
    // Entrust 5 has three deals that differ in account, direction and price; entrust 7 has one
    // deal. Together they show what a summary adds up, what it cannot state and when there is
    // none.
    auto q = Deals({{1, 5, 0, 1, "600000SS", "1", 100, 1000, 10.0, 5},
                    {2, 5, 0, 2, "600000SS", "2", 300, 3060, 10.2, 5},
                    {3, 5, 0, 1, "600000SS", "1", 100, 1010, 10.1, 5},
                    {4, 7, 0, 1, "600036SS", "1", 200, 6000, 30.0, 5}});
    // Deriving comes before grouping, with the same key in both calls, so the rows already hold
    // their derived values when the summaries are formed.
    orders::DeriveRealDealRows(q.get(), 2, Caches());
    orders::GroupRealDeals(q.get(), 2, Caches());
    // Four deals and one summary. Entrust 7 adds no fifth deal or second summary, as a group of
    // one gets no row of its own.
    ASSERT_EQ(q->RecordCount(), 5);
    EXPECT_EQ(S(*q, 0, "b_insert"), u"1");
    EXPECT_EQ(S(*q, 0, "l_layer_num"), u"1");
    EXPECT_EQ(S(*q, 0, "l_entrust_serial_no"), u"5");
    // 100 + 300 + 100 makes 500, and 1000 + 3060 + 1010 makes 5070.
    EXPECT_DOUBLE_EQ(D(*q, 0, "l_deal_amount"), 500);
    EXPECT_DOUBLE_EQ(D(*q, 0, "en_deal_balance"), 5070);
    EXPECT_DOUBLE_EQ(D(*q, 0, "min_deal_price"), 10.0);
    EXPECT_DOUBLE_EQ(D(*q, 0, "max_deal_price"), 10.2);
    // The members belong to accounts 1, 2 and 1 and have the directions 1, 2 and 1. Where they
    // disagree the summary holds -1 instead of one member's value.
    EXPECT_EQ(S(*q, 0, "l_fund_id"), u"-1");
    EXPECT_EQ(S(*q, 0, "c_entrust_direction"), u"-1");
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(S(*q, r, "l_layer_num"), u"2");
    // The lone deal keeps b_insert 0 and stands on layer 1, level with the summary and not with
    // the summary's members.
    EXPECT_EQ(S(*q, 4, "b_insert"), u"0");
    EXPECT_EQ(S(*q, 4, "l_layer_num"), u"1");
}

TEST(RealDealGrouping, AveragesExtremesAndMixedAccount)
{
    auto q = Deals({{1, 5, 0, 1, "600000SS", "1", 100, 1000, 10.0, 0}, {2, 5, 0, 1, "600000SS", "1", 300, 3060, 10.2, 0}});
    orders::DeriveRealDealRows(q.get(), 2, Caches());
    orders::GroupRealDeals(q.get(), 2, Caches());
    // The average is weighted: 4060 / 400 = 10.15. The plain mean of the two prices would be 10.1.
    EXPECT_NEAR(D(*q, 0, "en_avg_dealprice"), 10.15, 1e-9);
    EXPECT_DOUBLE_EQ(D(*q, 0, "min_deal_price"), 10.0);
    EXPECT_DOUBLE_EQ(D(*q, 0, "max_deal_price"), 10.2);

    // With key 3 the deals meet by security although their entrusts differ. The accounts 1 and 2
    // give -1, and the caption shows the report code in brackets.
    auto s = Deals({{1, 5, 0, 1, "600000SS", "1", 100, 1000, 10, 0}, {2, 6, 0, 2, "600000SS", "1", 100, 1000, 10, 0}});
    orders::DeriveRealDealRows(s.get(), 3, Caches());
    orders::GroupRealDeals(s.get(), 3, Caches());
    ASSERT_EQ(s->RecordCount(), 3);
    EXPECT_EQ(S(*s, 0, "l_fund_id"), u"-1");
    EXPECT_EQ(S(*s, 0, "vc_layer_caption"), u"600000SS[600000]");
}

TEST(RealDealDerived, ClearingRepoAndBondInterest)
{
    // One deal for each rule: a sale, a purchase, a repo, a bond and direction T. Only the derive
    // step runs, so row numbers match the order given here.
    auto q = Deals({{1, 1, 0, 1, "600000SS", "2", 1000, 10000, 10, 5},
                    {2, 2, 0, 1, "600000SS", "1", 1000, 10000, 10, 5},
                    {3, 3, 0, 1, "204001SS", "5", 1000, 2100, 2.1, 0},
                    {4, 4, 0, 1, "019703SS", "1", 10, 1000, 100, 0},
                    {5, 5, 0, 1, "600000SS", "T", 10, 1000, 100, 5}});
    orders::DeriveRealDealRows(q.get(), 1, Caches());
    // A fee of 5 lowers what a sale brings in, 10000 - 5, and raises what a purchase costs, 10000
    // + 5.
    EXPECT_DOUBLE_EQ(D(*q, 0, "en_clear_balance"), 9995);
    EXPECT_DOUBLE_EQ(D(*q, 1, "en_clear_balance"), 10005);
    // The balance given as 2100 is replaced by the amount times the face value: 1000 * 100.
    EXPECT_DOUBLE_EQ(D(*q, 2, "en_deal_balance"), 100000);
    // Interest is 1.5 a piece for 10 pieces, which makes 15. The net clearing value is the balance
    // of 1000 and the full one adds the interest to reach 1015.
    EXPECT_DOUBLE_EQ(D(*q, 3, "en_realdeal_bond_interest"), 15);
    EXPECT_DOUBLE_EQ(D(*q, 3, "en_clear_balance_net"), 1000);
    EXPECT_DOUBLE_EQ(D(*q, 3, "en_clear_balance_full"), 1015);
    // Direction T clears nothing, although the deal has a balance of 1000 and a fee of 5.
    EXPECT_DOUBLE_EQ(D(*q, 4, "en_clear_balance"), 0);
}

TEST(RealDealGrouping, MultiplierInSecurityDirectionAndTwoLevelsByAccount)
{
    auto q = Deals({{1, 1, 0, 1, "IF2701ZJ", "V", 1, 1173000, 3910, 0}, {2, 2, 0, 1, "IF2701ZJ", "V", 1, 1173000, 3910, 0}});
    orders::DeriveRealDealRows(q.get(), 4, Caches());
    orders::GroupRealDeals(q.get(), 4, Caches());
    ASSERT_EQ(q->RecordCount(), 3);
    // The average price divides by the multiplier too: 2346000 / 600 gives back 3910, the price of
    // both deals. Without it the result would be 1173000.
    EXPECT_NEAR(D(*q, 0, "en_avg_dealprice"), 2346000.0 / (2 * 300), 1e-9);

    // Account 1 with two deals, account 2 with one: a level-1 row, a level-2 row over account 1.
    auto s = Deals({{1, 1, 0, 1, "600000SS", "1", 100, 1000, 10, 0},
                    {2, 2, 0, 1, "600000SS", "1", 100, 1000, 10, 0},
                    {3, 3, 0, 2, "600000SS", "1", 100, 1000, 10, 0}});
    orders::DeriveRealDealRows(s.get(), 6, Caches());
    orders::GroupRealDeals(s.get(), 6, Caches());
    ASSERT_EQ(s->RecordCount(), 5);
    // Key 6 adds a level by account. The rows are the summary over all three deals, the summary
    // over account 1, its two deals, and the single deal of account 2, which stands on layer 2
    // because it needs no summary of its own.
    const char* layers[] = {"1", "2", "3", "3", "2"};
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(S(*s, r, "l_layer_num"), QString::fromLatin1(layers[r])) << r;
    EXPECT_EQ(S(*s, 0, "l_fund_id"), u"-1");
    EXPECT_DOUBLE_EQ(D(*s, 0, "l_deal_amount"), 300);
    EXPECT_EQ(S(*s, 1, "vc_layer_caption"), u"1[账户1]");
    EXPECT_DOUBLE_EQ(D(*s, 1, "l_deal_amount"), 200);
    // A lone deal is captioned by its account, just as a summary in its place would be.
    EXPECT_EQ(S(*s, 4, "vc_layer_caption"), u"2[账户2]");
}

// Summary rows of several groups, lone deals between them and two levels by account stand
// before their members in the order of the rows, with their members' sums: a summary is "S",
// its layer and amount; a deal its layer and serial.
TEST(RealDealGrouping, SummaryRowsStandBeforeTheirMembersAcrossGroups)
{
    struct Case {
        const char* name;
        int key;
        std::vector<TDeal> deals;
        QStringList expected;
    };
    // Deals of one group are given next to each other. In the last case deal 4 is alone in its
    // security and direction and rises to layer 1, while deals 3 and 5 are alone only in their
    // account and stay on layer 2. The level-1 amount covers the whole group: 300 is 200 from
    // account 1 and 100 from account 2.
    const Case cases[] = {
        {"entrusts of three, one and two deals",
         2,
         {{1, 5, 0, 1, "600000SS", "1", 100, 1000, 10, 0},
          {2, 5, 0, 1, "600000SS", "1", 100, 1000, 10, 0},
          {3, 5, 0, 1, "600000SS", "1", 100, 1000, 10, 0},
          {4, 7, 0, 1, "600000SS", "1", 100, 1000, 10, 0},
          {5, 9, 0, 1, "600000SS", "1", 50, 500, 10, 0},
          {6, 9, 0, 1, "600000SS", "1", 150, 1500, 10, 0}},
         {"S1:300", "2:1", "2:2", "2:3", "1:4", "S1:200", "2:5", "2:6"}},
        {"two securities of two deals each",
         3,
         {{1, 1, 0, 1, "600000SS", "1", 100, 1000, 10, 0},
          {2, 2, 0, 1, "600000SS", "1", 100, 1000, 10, 0},
          {3, 3, 0, 1, "600036SS", "1", 200, 6000, 30, 0},
          {4, 4, 0, 1, "600036SS", "1", 300, 9000, 30, 0}},
         {"S1:200", "2:1", "2:2", "S1:500", "2:3", "2:4"}},
        {"security, direction and account",
         6,
         {{1, 1, 0, 1, "600000SS", "1", 100, 1000, 10, 0},
          {2, 2, 0, 1, "600000SS", "1", 100, 1000, 10, 0},
          {3, 3, 0, 2, "600000SS", "1", 100, 1000, 10, 0},
          {4, 4, 0, 1, "600000SS", "2", 100, 1000, 10, 0},
          {5, 5, 0, 1, "600036SS", "1", 100, 3000, 30, 0},
          {6, 6, 0, 2, "600036SS", "1", 100, 3000, 30, 0},
          {7, 7, 0, 2, "600036SS", "1", 100, 3000, 30, 0}},
         {"S1:300", "S2:200", "3:1", "3:2", "2:3", "1:4", "S1:300", "2:5", "S2:200", "3:6", "3:7"}},
    };
    for (const Case& c : cases) {
        auto q = Deals(c.deals);
        orders::DeriveRealDealRows(q.get(), c.key, Caches());
        orders::GroupRealDeals(q.get(), c.key, Caches());
        QStringList shown;
        // Writes each row as one short text, so a single list comparison checks order, layers and
        // sums together. "S2:200" is a level-2 summary of 200, "3:6" the deal with serial 6 on
        // layer 3.
        for (int r = 0; r < q->RecordCount(); ++r)
            shown << (S(*q, r, "b_insert") == u"1"
                          ? u"S"_qs + S(*q, r, "l_layer_num") + u":"_qs + QString::number(D(*q, r, "l_deal_amount"))
                          : S(*q, r, "l_layer_num") + u":"_qs + S(*q, r, "l_realdeal_serial_no"));
        EXPECT_EQ(shown, c.expected) << c.name;
    }
}

}  // namespace
