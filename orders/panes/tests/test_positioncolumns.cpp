// The position pane's row figures over small fixture rows: cost, value, profit and ratio
// figures, the bond values at full and net price, the ex-right amounts and the coupon walk,
// and rows that fail without leaving the others undone.
#include "orders/panes/positioncolumns.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/kwdataset.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace orders;
using namespace kwfield;

// The reference data of the rows: a stock, a bond quoted at its net price, a bond quoted at
// its full price, a futures contract of multiplier 300 and an unlisted code.
class Refs final : public TPositionReferences {
public:
    // A code outside the five listed comes back with Found false and no class, and the test of
    // unknown classes relies on FillSecurityColumns dropping such a row. The report code is the
    // first six characters: 600000SS gives 600000, IF2601 stays whole.
    TPositionSecurity Security(const QString& InterCode) override
    {
        TPositionSecurity s;
        s.Found = true;
        s.ReportCode = InterCode.left(6);
        s.StockName = u"名称"_qs + InterCode;
        s.CurrencyName = u"人民币"_qs;
        if (InterCode == u"600000SS")
            s.AssetClass = u"1"_qs, s.StockType = u"0"_qs;
        else if (InterCode == u"019703SS" || InterCode == u"101788SZ")
            s.AssetClass = u"3"_qs, s.StockType = u"2"_qs;
        else if (InterCode == u"IF2601")
            s.AssetClass = u"9"_qs, s.StockType = u"v"_qs;
        else if (InterCode == u"500951SS")
            s.AssetClass = u"6"_qs, s.StockType = u"x"_qs;
        else
            s.Found = false;
        return s;
    }
    QString MarketName(const QString& MarketNo) override { return MarketNo == u"1" ? u"上交所"_qs : u"深交所"_qs; }
    // Interest per unit held. On 1000 of 101788SZ it is 2.5 * 1000 = 2500, so that case expects
    // 100500 + 2500 = 103000 in en_value_NetPrice. On 1000 of 019703SS it is 1234.5, the same sum
    // the case gives in en_interest_invest, so keep the two equal.
    double BondInterest(const QString& InterCode) override
    {
        return InterCode == u"019703SS" ? 1.2345 : InterCode == u"101788SZ" ? 2.5 : 0;
    }
    // Decides which figure is price times amount. For the net price bond that is en_value, 100500,
    // with interest added in en_value_NetPrice; for the full price bond it is en_value_NetPrice,
    // and en_value is 100500 - 1234.5 = 99265.5.
    bool BondNetPrice(const QString& InterCode) override { return InterCode == u"101788SZ"; }
    // Turns price points into money: one contract at 4100 is worth 4100 * 300 = 1230000, and a
    // cost of 1200000 means a cost price of 1200000 / 300 = 4000. Held short, the rise is a loss,
    // hence the expected -30000.
    int FuturesMultiplier(const QString& InterCode) override { return InterCode == u"IF2601" ? 300 : 0; }
};

const char* const kFields[] = {"vc_inter_code",    "c_market_no",    "c_stock_type",     "c_asset_class", "c_position_flag",
                               "VC_BUSINESS_TYPE", "l_date",         "l_begincal_date",  "L_END_DATE",    "en_cost_yield",
                               "vc_stock_name",    "vc_report_code", "vc_currency_name", "vc_market_name"};
// The cases write some of these names in another letter case, such as EN_VALUE for en_value, so
// the tests count on FieldByName ignoring case.
const char* const kNumbers[] = {"l_current_amount",
                                "l_sale_amount",
                                "l_buy_amount",
                                "en_last_price",
                                "en_face_price",
                                "EN_UNTRANSFERED_INVEST",
                                "EN_BUY_BALANCE",
                                "EN_BUY_FEE",
                                "en_interest_invest",
                                "en_current_cost",
                                "en_accumulate_Profit",
                                "en_sale_balance",
                                "en_sale_fee",
                                "en_today_profit",
                                "en_interest_gain",
                                "en_asset_value",
                                "EN_DIVIDEND_PRICE",
                                "en_stock_rate",
                                "EN_PAY_INTEVAL",
                                "EN_YEAR_RATE",
                                "en_value_NetPrice",
                                "en_value",
                                "EN_COST_PRICE",
                                "EN_EX_BALANCE",
                                "en_real_profit",
                                "EN_INVEST",
                                "EN_FLOAT_PROFIT",
                                "EN_FLOAT_PROFIT_RATIO",
                                "en_value_per_assetvalue",
                                "en_value_NetPrice_per_assetvalue",
                                "en_full_cost",
                                "en_full_price",
                                "en_full_Profit",
                                "en_profit_ratio"};

struct Row {
    const char* what;
    // inputs: "field=value;..."
    const char* input;
    // expected: "field=value;..." ("N/A" style texts compared as text, numbers to 1e-6)
    const char* expected;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of Row;
// without it a failing case would be printed as raw bytes.
void PrintTo(const Row& r, std::ostream* os)
{
    *os << r.what;
}

// An empty dataset of the fields the figures read and write.
std::unique_ptr<TKwDataSet> EmptyRows()
{
    auto ds = std::make_unique<TKwDataSet>();
    for (const char* f : kFields)
        ds->AddField(QString::fromLatin1(f), ftString, 32);
    for (const char* f : kNumbers)
        ds->AddField(QString::fromLatin1(f), ftFloat);
    ds->CreateDataSet();
    return ds;
}

// Builds the single row of a case. The defaults are set first, so a field named in the input
// replaces its default, as c_position_flag=2 does in the short futures case.
std::unique_ptr<TKwDataSet> Rows(const char* input)
{
    auto ds = EmptyRows();
    ds->Append();
    ds->FieldByName(u"c_market_no"_qs).SetValue(u"1"_qs);
    ds->FieldByName(u"c_position_flag"_qs).SetValue(u"1"_qs);
    ds->FieldByName(u"l_date"_qs).SetValue(u"20260110"_qs);
    // The bond payments rest on this face price: a yearly coupon of 0.0327 on 1000 held is 1000 *
    // 100 * 0.0327 = 3270, and redemption is 1000 * 100 = 100000.
    ds->FieldByName(u"en_face_price"_qs).SetValue(100.0);
    for (const QString& part : QString::fromUtf8(input).split(u';', Qt::SkipEmptyParts)) {
        // Only the first equals sign separates, as the second section takes the whole rest. Commas
        // are left alone, so 432,431 arrives as one value.
        const QString name = part.section(u'=', 0, 0).trimmed(), value = part.section(u'=', 1).trimmed();
        TKwField& f = ds->FieldByName(name);
        if (f.DataType() == ftFloat)
            f.SetValue(value.toDouble());
        else
            f.SetValue(value);
    }
    ds->Post();
    return ds;
}

void ExpectFields(TKwDataSet& ds, const char* expected)
{
    for (const QString& part : QString::fromUtf8(expected).split(u';', Qt::SkipEmptyParts)) {
        const QString name = part.section(u'=', 0, 0).trimmed(), value = part.section(u'=', 1).trimmed();
        TKwField& f = ds.FieldByName(name);
        bool number = false;
        const double v = value.toDouble(&number);
        // Both conditions are needed. A code such as 436 parses as a number but sits in a text
        // column, so it is compared as text; an empty expectation, as in VC_BUSINESS_TYPE=, does
        // not parse and demands an empty text.
        if (number && f.DataType() == ftFloat)
            EXPECT_NEAR(f.AsFloat(), v, 1e-6) << name.toStdString();
        else
            EXPECT_EQ(f.AsString(), value) << name.toStdString();
    }
}

// A fixed day, equal to the l_date the cases get, keeps the coupon cases independent of the clock.
// In yearly steps from 20230615 the next coupon day is 20260615: with an end of 20330615 that
// gives 436, with an end on that very day 437.
const QDate kToday(2026, 1, 10);

class PositionFigures : public ::testing::TestWithParam<Row> { };

TEST_P(PositionFigures, FollowTheRulesInTheirOrder)
{
    Refs refs;
    auto ds = Rows(GetParam().input);
    // Has to run before the figures are computed: the cases leave c_asset_class unset, and the
    // figures depend on the class.
    FillSecurityColumns(*ds, refs);
    ASSERT_EQ(ds->RecordCount(), 1);
    // A row fixes its market value where the case names it (futures and class 6 rows).
    const TPositionTotals totals = ComputePositionColumns(
        *ds, refs, [](const QString&, const QString&, const QString&) { return u"4.0000"_qs; }, kToday);
    EXPECT_EQ(totals.FailedRows, 0) << totals.FirstFailure.toStdString();
    ds->First();
    ExpectFields(*ds, GetParam().expected);
}

// For the stock held, cost is 10000 + 5 = 10005 and profit 11000 - 10005 = 995;
// EN_FLOAT_PROFIT_RATIO is 995 / 11000 in percent, en_profit_ratio 995 / 10000. Sold out, profit
// is 12000 - 10000 - 6 + 100 = 2094. Dividend and bonus shares give 1000 * 0.41 + 1000 * 0.3 =
// 710. An interval of 0.05 years is 0.6 of a month, too short for a schedule. Where the market
// value is 0, the ratio that divides by it is expected as 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, PositionFigures,
    ::testing::Values(
        Row{"a stock bought and held",
            "vc_inter_code=600000SS;l_current_amount=1000;l_buy_amount=1000;EN_BUY_BALANCE=10000;EN_BUY_FEE=5;"
            "en_last_price=11",
            "EN_COST_PRICE=10.005;EN_INVEST=10005;EN_VALUE=11000;EN_FLOAT_PROFIT=995;"
            "EN_FLOAT_PROFIT_RATIO=9.045454545;en_profit_ratio=9.95;en_accumulate_profit=995;en_full_cost=10005;"
            "en_full_price=10.005;vc_market_name=上交所;c_asset_class=1"},
        Row{"a stock sold out",
            "vc_inter_code=600000SS;l_sale_amount=1000;l_buy_amount=1000;EN_BUY_BALANCE=10000;en_last_price=11;"
            "en_sale_balance=12000;en_sale_fee=6;en_accumulate_Profit=100",
            "EN_COST_PRICE=10;EN_INVEST=0;EN_VALUE=0;EN_FLOAT_PROFIT=0;en_profit_ratio=0;en_real_profit=2094;"
            "EN_FLOAT_PROFIT_RATIO=0;en_full_price=0;en_full_Profit=2094;en_accumulate_profit=2094"},
        Row{"nothing held nor sold", "vc_inter_code=600000SS;EN_BUY_BALANCE=500;en_last_price=11",
            "EN_COST_PRICE=0;EN_INVEST=0;EN_FLOAT_PROFIT=0;en_full_Profit=0"},
        Row{"a short futures position above its cost",
            "vc_inter_code=IF2601;c_stock_type=v;c_position_flag=2;l_current_amount=1;en_current_cost=1200000;en_last_price=4100",
            "EN_VALUE=1230000;EN_COST_PRICE=4000;EN_INVEST=1200000;EN_FLOAT_PROFIT=-30000;en_real_profit=0"},
        Row{"a class-6 position carries no value",
            "vc_inter_code=500951SS;c_stock_type=x;l_current_amount=5000;l_buy_amount=5000;EN_UNTRANSFERED_INVEST=5000;en_last_price=1",
            "EN_COST_PRICE=0;EN_INVEST=0;EN_VALUE=0;en_value_NetPrice=0;EN_FLOAT_PROFIT=0;en_real_profit=0"},
        Row{"a bond quoted at its net price",
            "vc_inter_code=101788SZ;l_current_amount=1000;l_buy_amount=1000;EN_BUY_BALANCE=100000;en_last_price=100.5",
            "en_value_NetPrice=103000;en_value=100500;EN_FLOAT_PROFIT=500"},
        Row{"a bond quoted at its full price",
            "vc_inter_code=019703SS;l_current_amount=1000;l_buy_amount=1000;EN_BUY_BALANCE=100000;en_last_price=100.5;"
            "en_interest_invest=1234.5",
            "en_value_NetPrice=100500;en_value=99265.5;en_full_cost=101234.5;en_full_price=101.2345"},
        Row{"dividend and bonus shares",
            "vc_inter_code=600000SS;l_current_amount=1000;VC_BUSINESS_TYPE=432,431;"
            "EN_DIVIDEND_PRICE=0.41;en_stock_rate=0.3",
            "EN_EX_BALANCE=710;VC_BUSINESS_TYPE=432,431"},
        Row{"a coupon before the bond's end",
            "vc_inter_code=019703SS;l_current_amount=1000;l_begincal_date=20230615;L_END_DATE=20330615;"
            "EN_PAY_INTEVAL=1;EN_YEAR_RATE=0.0327",
            "VC_BUSINESS_TYPE=436;EN_EX_BALANCE=3270"},
        Row{"the next coupon on the end day redeems",
            "vc_inter_code=019703SS;l_current_amount=1000;l_begincal_date=20230615;L_END_DATE=20260615;"
            "EN_PAY_INTEVAL=1;EN_YEAR_RATE=0.0327",
            "VC_BUSINESS_TYPE=437;EN_EX_BALANCE=100000"},
        Row{"coupons under a month apart give no schedule",
            "vc_inter_code=019703SS;l_current_amount=1000;l_begincal_date=20230615;L_END_DATE=20330615;"
            "EN_PAY_INTEVAL=0.05",
            "VC_BUSINESS_TYPE="},
        Row{"a first interest day that is no date gives no schedule",
            "vc_inter_code=019703SS;l_current_amount=1000;l_begincal_date=20231345;L_END_DATE=20330615;"
            "EN_PAY_INTEVAL=1",
            "VC_BUSINESS_TYPE="},
        Row{"a market value of 0", "vc_inter_code=600000SS;l_current_amount=1000;l_buy_amount=1000;EN_BUY_BALANCE=10",
            "EN_VALUE=0;EN_FLOAT_PROFIT_RATIO=0;EN_FLOAT_PROFIT=-10;en_profit_ratio=-100"},
        Row{"ratios of the unit's net value",
            "vc_inter_code=600000SS;l_current_amount=1000;en_last_price=11;"
            "en_asset_value=3000000",
            "en_value_per_assetvalue=0.3667;en_value_NetPrice_per_assetvalue=0.3667"}),
    testing_support::ByField(&Row::what));

// At four decimals 0.03125 is 312.5 ten-thousandths: Round4dp takes the even 312, RoundToDigits
// 313. This plain TEST can share the suite name because the parameterised one is registered as
// Rows/PositionFigures.
TEST(PositionFigures, FourDecimalsRoundHalvesToEvenUnlikeRoundToDigits)
{
    // 1/32 is exact in binary: its fifth decimal is a true half.
    EXPECT_DOUBLE_EQ(Round4dp(0.03125), 0.0312);
    EXPECT_DOUBLE_EQ(RoundToDigits(0.03125, 4), 0.0313);
    EXPECT_DOUBLE_EQ(Round4dp(0.09375), 0.0938);
    EXPECT_DOUBLE_EQ(Round4dp(-0.03125), -0.0312);
}

TEST(PositionFigures, UnknownClassesAreDroppedAndAFailingRowStillEnds)
{
    Refs refs;
    auto rows = EmptyRows();
    TKwDataSet& ds = *rows;
    for (const char* code : {"600000SS", "NOSUCH", "019703SS", "600000SS"}) {
        ds.Append();
        ds.FieldByName(u"vc_inter_code"_qs).SetValue(QString::fromLatin1(code));
        ds.FieldByName(u"l_current_amount"_qs).SetValue(100.0);
        ds.FieldByName(u"en_last_price"_qs).SetValue(10.0);
        ds.Post();
    }
    FillSecurityColumns(ds, refs);
    EXPECT_EQ(ds.RecordCount(), 3) << "the code the cache does not know has no class";
    int calls = 0;
    const TPositionTotals totals = ComputePositionColumns(
        ds, refs,
        [&calls](const QString&, const QString& code, const QString&) {
            ++calls;
            if (code == u"019703SS")
                throw KwError(u"ORA-00904: 无此函数"_qs);
            return u"N/A"_qs;
        },
        kToday);
    // No cache wraps the callback here, so the two rows of 600000SS ask once each, and the third
    // call shows that the throw in the second did not end the loop.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(totals.FailedRows, 1);
    EXPECT_EQ(totals.FirstFailure, u"ORA-00904: 无此函数"_qs);
    EXPECT_DOUBLE_EQ(totals.MarketValue, 3000.0) << "the failing row's figures count as the others do";
    // Records count from 1 and NOSUCH is gone, so this is the bond whose yield call threw: its
    // yield reads N/A and its value is still 100 * 10 = 1000.
    ds.SetRecNo(2);
    EXPECT_EQ(ds.FieldByName(u"en_cost_yield"_qs).AsString(), u"N/A"_qs);
    EXPECT_DOUBLE_EQ(ds.FieldByName(u"EN_VALUE"_qs).AsFloat(), 1000.0);
}

TEST(PositionFigures, ALoadAsksOneYieldPerDistinctDateCodeAndCostPrice)
{
    Refs refs;
    auto rows = EmptyRows();
    TKwDataSet& ds = *rows;
    // 2,000 bond rows over 100 cost prices.
    for (int i = 0; i < 2000; ++i) {
        ds.Append();
        ds.FieldByName(u"vc_inter_code"_qs).SetValue(u"019703SS"_qs);
        // Set by hand, as this test does not call FillSecurityColumns.
        ds.FieldByName(u"c_asset_class"_qs).SetValue(u"3"_qs);
        ds.FieldByName(u"l_date"_qs).SetValue(u"20260110"_qs);
        ds.FieldByName(u"l_current_amount"_qs).SetValue(100.0);
        // With 100 held, the cost price is (10000 + i % 100) / 100, so it runs from 100.00 to
        // 100.99 and each price occurs in 20 rows.
        ds.FieldByName(u"EN_BUY_BALANCE"_qs).SetValue(10000.0 + i % 100);
        ds.Post();
    }
    int statements = 0;
    // The callback answers with the cost price it was asked for, so a row given another key's
    // answer would show.
    const TPositionTotals totals = ComputePositionColumns(
        ds, refs, CachedCostYield([&statements](const QString&, const QString&, const QString& cost) {
            ++statements;
            return cost;
        }),
        kToday);
    EXPECT_EQ(totals.FailedRows, 0);
    EXPECT_EQ(statements, 100);
    // Record 101 is i = 100, the first row to repeat a cost price, so its answer came from the
    // cache and not from a statement of its own.
    ds.SetRecNo(101);
    EXPECT_EQ(ds.FieldByName(u"en_cost_yield"_qs).AsString(), u"100"_qs) << "each row gets its own key's answer";
}

}  // namespace
