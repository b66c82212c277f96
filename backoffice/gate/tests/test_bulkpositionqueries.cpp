// The bulk-trade position list's two named queries on the demo seed: the count and the page
// agree, the page window numbers rows from 1, the list's filters narrow both, and the caller
// is the connection's operator.

#include "backoffice/gate/namedqueries.h"
#include "backoffice/gate/querygate.h"
#include "backoffice/gate/tests/gatetestdb.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/rowpacket.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// Runs the bulk-trade count and page queries through a real gate over the demo database and
// compares what comes back. Ask sends one request, Rows turns the reply into a dataset, and Count
// and Page build on Rows with the same filter text, so both queries see the same conditions. The
// operator number travels twice, in the condition text and as the connection's operator, and the
// tests cover both the matching and the differing case. Filter text must begin and end with the
// \x01 separator, as it is spliced between two other conditions.
class BulkPositionQueries : public ::testing::Test {
protected:
    BulkPositionQueries() : gate_(db_.db(), &registry_) { registry_.LoadBuiltIn(); }

    QByteArray Ask(const QString& name, const QString& condition, int operatorNo = 2)
    {
        return gate_.Serve(u"EXECSQL"_qs, gatetest::ClientRequest({}, 1, name, condition), operatorNo);
    }
    std::unique_ptr<TKwDataSet> Rows(const QString& name, const QString& condition)
    {
        // A refusal comes back as GBK text instead of a row packet, so the text is decoded into
        // the failure message. The check does not stop the test, since a function that returns a
        // value cannot use ASSERT.
        const QByteArray reply = Ask(name, condition);
        EXPECT_TRUE(rowpacket::IsRowPacket(reply)) << GbkDecode(reply).toStdString();
        auto ds = std::make_unique<TKwDataSet>();
        ds->SetData(reply);
        return ds;
    }
    int Count(const QString& filters)
    {
        auto ds = Rows(u"UnitStockForInstrCount_BulkTrade"_qs, u"l_operator_no=2"_qs + filters + u"ZeroAmount=0"_qs);
        ds->Last();
        return ds->FieldByName(u"l_total_count"_qs).AsInteger();
    }
    std::unique_ptr<TKwDataSet> Page(const QString& filters, int first, int last)
    {
        // The literal is split after \x01 because a hex escape takes every hex digit that follows,
        // and the E of EndRownum would be swallowed. The arg calls bind to the last literal alone,
        // so a percent sign in the filters is left as it is.
        return Rows(u"UnitStockForInstr_BulkTrade"_qs, u"l_operator_no=2"_qs + filters +
                                                           u"BeginRownum=%1\x01"
                                                           "EndRownum=%2\x01"
                                                           "ZeroAmount=0"_qs.arg(first)
                                                               .arg(last));
    }

    // The gate is built from the database and a pointer to the registry, so both must be declared
    // before it and outlive it.
    gatetest::TestDb db_;
    gate::NamedQueryRegistry registry_;
    gate::QueryGate gate_;
};

TEST_F(BulkPositionQueries, CountAndPagesCoverTheSameHoldingsOfTheCallersUnits)
{
    const int total = Count(u"\x01"_qs);
    // Five rows or more guarantee that the windows 1-2 and 3-4 further down are both full.
    ASSERT_GE(total, 5);
    // The window reaches ten rows past the total, so surplus rows in the page query would show up
    // in the count.
    auto all = Page(u"\x01"_qs, 1, total + 10);
    EXPECT_EQ(all->RecordCount(), total);
    std::set<int> units;
    for (all->First(); !all->Eof(); all->Next()) {
        units.insert(all->FieldByName(u"l_asset_id"_qs).AsInteger());
        const QString market = all->FieldByName(u"c_market_no"_qs).AsString();
        EXPECT_TRUE(market == u"1" || market == u"2" || market == u"H") << market.toStdString();
        EXPECT_NE(all->FieldByName(u"l_current_amount"_qs).AsFloat(), 0) << "zero holdings stay out";
    }
    // zhangwei's unit rights in the demo.
    const std::set<int> rights{11, 12, 21, 71, 72, 81, 82, 91};
    for (int unit : units)
        EXPECT_TRUE(rights.count(unit)) << "unit " << unit;
    // The loop above would also pass on an empty set, so two units are required by number.
    EXPECT_TRUE(units.count(11) && units.count(21));

    // The other manager sees his own units, not zhangwei's 12 or 21.
    auto other = std::make_unique<TKwDataSet>();
    other->SetData(Ask(u"UnitStockForInstr_BulkTrade"_qs, u"l_operator_no=3\x01ZeroAmount=0"_qs, 3));
    std::set<int> otherUnits;
    for (other->First(); !other->Eof(); other->Next())
        otherUnits.insert(other->FieldByName(u"l_asset_id"_qs).AsInteger());
    EXPECT_FALSE(otherUnits.empty());
    EXPECT_FALSE(otherUnits.count(12) || otherUnits.count(21));

    auto first = Page(u"\x01"_qs, 1, 2);
    auto second = Page(u"\x01"_qs, 3, 4);
    ASSERT_EQ(first->RecordCount(), 2);
    ASSERT_EQ(second->RecordCount(), 2);
    // Two steps on from row 1 is row 3, which must open the window 3-4. This holds if numbering
    // starts at 1, both bounds are inclusive and the order is the same in each request.
    all->First();
    all->Next();
    all->Next();
    second->First();
    EXPECT_EQ(second->FieldByName(u"vc_inter_code"_qs).AsString(), all->FieldByName(u"vc_inter_code"_qs).AsString());
}

TEST_F(BulkPositionQueries, FiltersNarrowCountAndPage)
{
    // The blank behind \x01 matters before c_invest_type, whose c would otherwise be read as part
    // of the hex escape.
    const struct {
        const char* filters;
        int unit;
    } cases[] = {
        {"\x01 l_asset_id = '21'\x01", 21},
        {"\x01 l_fund_id = '1'\x01 l_asset_id = '11'\x01 c_invest_type = '1'\x01", 11},
    };
    for (const auto& c : cases) {
        const QString filters = QString::fromUtf8(c.filters);
        const int total = Count(filters);
        EXPECT_GE(total, 2) << c.unit;
        auto page = Page(filters, 1, 50);
        EXPECT_EQ(page->RecordCount(), total) << c.unit;
        for (page->First(); !page->Eof(); page->Next())
            EXPECT_EQ(page->FieldByName(u"l_asset_id"_qs).AsInteger(), c.unit);
    }
    // With the doubled quotes undone the value is x' or '1'='1, which matches no row. Were it to
    // end at the first inner quote, the rest would be a true condition and the count would not be
    // 0.
    EXPECT_EQ(Count(u"\x01 c_invest_type = 'x'' or ''1''=''1'\x01"_qs), 0) << "a quoted value stays one text";
}

TEST_F(BulkPositionQueries, AnotherOperatorsNumberIsRefused)
{
    // The condition claims operator 3 while Ask passes 2 for the connection. Ask is used directly
    // because Rows expects a packet.
    for (const char* name : {"UnitStockForInstrCount_BulkTrade", "UnitStockForInstr_BulkTrade"}) {
        const QString reply = GbkDecode(Ask(QString::fromUtf8(name), u"l_operator_no=3\x01ZeroAmount=0"_qs));
        EXPECT_TRUE(reply.startsWith(u"ORA-20010: 操作员[3]与登录操作员不符"_qs)) << reply.toStdString();
    }
}

}  // namespace
