// The back office's units of the IPO grid as the grid asks for them, and its market filter taken
// in the one fixed form only.

#include "framework/data/query/ovsdb_reg.h"
#include "orders/services/views/tests/viewdesk.h"

#include <gtest/gtest.h>

namespace {

// Joins name=value fields with the 0x01 character. The filter goes in exactly as given, so the
// tests can pass both accepted and refused texts through the same path.
QString Condition(const QString& Inter, const QString& Filter)
{
    const QChar sep(0x01);
    return QStringLiteral("vc_inter_code='") + Inter + QStringLiteral("'") + sep + QStringLiteral("l_operator_no=2") + sep +
           QStringLiteral("sPermitMarketFilter=") + Filter;
}

class IpoFundInfo : public ViewDesk {
protected:
    QStringList Rows(const QString& Inter, const QString& Filter)
    {
        TKWQuery q;
        q.SetQueryName(QStringLiteral("Qry_IpoGetFundInfo"));
        q.SetQueryCondition(Condition(Inter, Filter));
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next())
            rows << q.FieldByName(QStringLiteral("l_fund_id")).AsString() + QLatin1Char('/') +
                        q.FieldByName(QStringLiteral("l_asset_id")).AsString() + QLatin1Char(' ') +
                        q.FieldByName(QStringLiteral("l_daily_instruction_no")).AsString() + QLatin1Char(' ') +
                        q.FieldByName(QStringLiteral("en_instr_amount")).AsString() + QLatin1Char('@') +
                        q.FieldByName(QStringLiteral("en_price1")).AsString();
        return rows;
    }
};

TEST_F(IpoFundInfo, UnitsOfTheMarketWithTheirDispensedInstruction)
{
    const QStringList rows = Rows(QStringLiteral("732981SS"), QStringLiteral("and instr(a.vc_permit_market,'1')>0"));
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows.contains(QStringLiteral("1/11 981095 3000@12.36"))) << rows.join(u',').toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("1/12 981095 2000@12.36"))) << rows.join(u',').toStdString();
    QStringList sorted = rows;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        // Account numbers are compared as integers, because as text 10 would come before 2.
        return a.section(u'/', 0, 0).toInt() < b.section(u'/', 0, 0).toInt();
    });
    EXPECT_EQ(rows, sorted) << "accounts together and in order";
    for (const QString& r : rows) {
        // The prefix covers units 1/11 and 1/12, which hold the instruction; other units must
        // still be listed, but with zero for instruction, amount and price.
        if (!r.startsWith(u"1/1")) {
            EXPECT_TRUE(r.contains(u" 0 0@0")) << r.toStdString();
        }
    }

    // Only the account's own market list changes, not the filter or a unit's permission. All units
    // of account 1 must then disappear, which shows that the query checks the account's markets as
    // well.
    bo_.exec(QStringLiteral("update tfundinfo set vc_market_list = '2' where l_fund_id = 1"));
    for (const QString& r : Rows(QStringLiteral("732981SS"), QStringLiteral("and instr(a.vc_permit_market,'1')>0"))) {
        EXPECT_FALSE(r.startsWith(u"1/")) << "an account that does not trade the market: " << r.toStdString();
    }
}

TEST_F(IpoFundInfo, MarketFilterInAnyOtherFormIsRefused)
{
    // The texts vary the accepted form with a two-digit market, a bare condition, "or" for "and",
    // trailing text, a second statement and another table alias. Opening must throw for each.
    for (const char* filter :
         {"and instr(a.vc_permit_market,'12')>0", "and 1=1", "or instr(a.vc_permit_market,'1')>0",
          "and instr(a.vc_permit_market,'1')>0 or 1=1", "and instr(a.vc_permit_market,'1')>0; delete from tentrusts",
          "and instr(b.vc_permit_market,'1')>0"}) {
        TKWQuery q;
        q.SetQueryName(QStringLiteral("Qry_IpoGetFundInfo"));
        q.SetQueryCondition(Condition(QStringLiteral("732981SS"), QString::fromLatin1(filter)));
        EXPECT_ANY_THROW(q.Open()) << filter;
    }
    // The counterpart to the refusals: upper case and extra blanks leave the structure unchanged,
    // so this filter must be accepted and return rows.
    EXPECT_FALSE(Rows(QStringLiteral("732981SS"), QStringLiteral("AND INSTR( a.vc_permit_market , '1' ) > 0")).isEmpty())
        << "blanks and case do not matter";
}

}  // namespace
