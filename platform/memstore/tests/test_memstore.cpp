// The cache library against a real back office: records and lists from its tables, a reload
// that picks up a change, and the binding's messages.

#include "framework/data/common/exportdef.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/memstorefunds.h"
#include "framework/data/query/kwdataset.h"
#include "testing/backoffice_fixture.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <tuple>
#include <vector>

using testing_support::Atmi;
using testing_support::AtmiJoin;
using testing_support::BackOfficeFixture;

// Reports operator 2 as the login, the same number SetUp passes to BindAs. The two have to agree:
// later tests expect SystemInfo's OperatorNo to be "2", operator 2's own settings, and the rights
// seeded for operator 2.
TARN_EXPORT void GetOperatorNo(char16_t* value, int size)
{
    ToExportText(QStringLiteral("2"), value, size);
}
// The login's company as the main program gives it; a test may make it unreadable.
QString g_companyNo = QStringLiteral("1");
// Reads g_companyNo at the moment of the call, so a test that assigns the global changes the next
// answer without reloading a table. AnUnreadableCompanyOffersNoOperatorOrTrader depends on that.
TARN_EXPORT void GetCompanyNo(char16_t* value, int size)
{
    ToExportText(g_companyNo, value, size);
}

namespace {

// Fixture for the tests below. It joins the back office, binds as operator 2 and reloads the
// tables that many tests share. The tests then follow one pattern: change a row through bo_, call
// RefreshMemStore with the table's name, and compare what an interface answers with fixed values
// or with Seeded.
class MemStore : public testing_support::JoinedBackOfficeTest {
protected:
    // The base class has to set up first, because binding and reloading both need its connection
    // to the back office.
    void SetUp() override
    {
        JoinedBackOfficeTest::SetUp();
        BindAs(2);
        // A failed ASSERT inside a called function leaves that function but not its caller.
        // Without this check SetUp would go on to reload tables over a connection that was not
        // made.
        if (HasFatalFailure())
            return;
        // The cache keeps answering from its copy until a table is named here, so rows read for an
        // earlier test could outlast it. A test that relies on fresh rows of a table missing from
        // this list, such as ttraderival or tasset, refreshes it itself.
        RefreshMemStore(QStringLiteral("tdictionary,toperator,tsysparameter,tmarketinfo,tfundinfo,topmenurights,"
                                       "tstockinfo,tbondproperty,tpriceinterval,toperconfigure,thgratio"));
    }
    void TearDown() override
    {
        // The company number is a global and outlives the fixture object. Putting it back here
        // covers a test that stops before its own reset, so the next test still logs in for
        // company 1.
        g_companyNo = QStringLiteral("1");
        JoinedBackOfficeTest::TearDown();
    }
    // A treasury bond, an index fund and the exchanges' one-day repos beside the seeded shares.
    void AddSecurities()
    {
        // These codes are tied to expectations further down: 204001SS drives the repo cases of the
        // direction fills, 019547SS the bond terms and pledge ratios, and 510300 and 131810 the
        // search by type. Changing a code or its c_stock_type changes those results.
        bo_.exec(QStringLiteral(
            "insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin) values "
            "('019547SS', '019547', '16国债19', '1', '2', 'GZ19'), ('510300SS', '510300', '沪深300ETF', '1', '1', 'HS300ETF'), "
            "('204001SS', '204001', 'GC001', '1', '3', 'GC001'), ('131810SZ', '131810', 'R-001', '2', '3', 'R001')"));
        bo_.exec(
            QStringLiteral("insert into tbondproperty (vc_inter_code, en_face_rate, l_begin_date, l_end_date, "
                           "c_pay_interest_type, l_pay_times) values ('019547SS', 0.0317, 20160825, 20460825, '1', 2)"));
        // Both inserts go straight to the back office's tables, where the cache does not notice
        // them. The refresh comes after the second insert so that one call picks up the securities
        // and the bond's terms together.
        RefreshMemStore(QStringLiteral("tstockinfo,tbondproperty"));
    }
    // Queries the back office itself and returns "first|second" for each row, the shape the
    // cache's fills produce. Columns after the second are dropped, so a query that needs more
    // joins them in SQL, as vc_seat_name || '|' || c_market_no does. A query for a single figure
    // adds an empty second column.
    QStringList Seeded(const QString& sql)
    {
        TKwDataSet q;
        // The loop reads the rows straight after Open, so the request must have finished by the
        // time Open returns.
        q.SetSyncReq(true);
        q.SetSQLText(sql);
        q.Open();
        QStringList out;
        for (q.First(); !q.Eof(); q.Next())
            out << q.Fields(0).AsString() + QLatin1Char('|') + q.Fields(1).AsString();
        return out;
    }
};

TEST_F(MemStore, FillReplacesTheListWithTheSeededRows)
{
    TMemStoreRef<IOperator> ops("Operator");
    // The list starts with an item that no table holds. A fill that appended instead of replacing
    // would leave "stale" at the front and fail the comparison.
    QStringList items{QStringLiteral("stale")};
    // Comparing two QStringLists checks order as well as content, so the fill has to give the
    // operators by ascending l_operator_no, as the query does.
    ops->FillOperators(items, QString(), QStringLiteral("1"));
    // The login's company's operators: the second company's zhaolei is not offered.
    EXPECT_EQ(items, Seeded(QStringLiteral("select l_operator_no, vc_operator_name from toperator where l_company_no = 1 "
                                           "order by l_operator_no")));
    ASSERT_NE(ops->GetOperator(2), nullptr);
    // Record text is held as GBK bytes, so Chinese names go through GbkDecode before they are
    // compared with a QString. Plain ASCII fields can be compared directly with EXPECT_STREQ.
    EXPECT_EQ(GbkDecode(ops->GetOperator(2)->Name), QStringLiteral("张伟"));
    EXPECT_EQ(ops->GetOperator(-5), nullptr);

    TMemStoreRef<IMarketinfo> markets("Marketinfo");
    // The list still holds the operators from above, so this fill also has to clear real rows from
    // another table.
    markets->FillMarkets(items, QString());
    EXPECT_EQ(items, Seeded(QStringLiteral("select c_market_no, vc_market_name from tmarketinfo order by c_market_no")));
    // Two empty lists would compare equal. This makes sure the match above was made on actual
    // rows.
    EXPECT_FALSE(items.isEmpty());
}

// A company number that cannot be read offers nobody: never every company's people.
TEST_F(MemStore, AnUnreadableCompanyOffersNoOperatorOrTrader)
{
    TMemStoreRef<IOperator> ops("Operator");
    // Three ways to be unreadable: nothing at all, a digit behind a letter, and a Chinese numeral.
    // "x1" is the telling one, since a reader that skipped to the first digit would take it for
    // company 1 and offer its people.
    for (const char* company : {"", "x1", "一"}) {
        g_companyNo = QString::fromUtf8(company);
        QStringList operators{QStringLiteral("stale")}, traders{QStringLiteral("stale")};
        ops->FillOperators(operators, QString(), QStringLiteral("1"));
        ops->FillTraders(traders, QString(), QStringLiteral("1"));
        EXPECT_EQ(operators, QStringList()) << company;
        EXPECT_EQ(traders, QStringList()) << company;
    }
    // The same reference answers again once the number is readable, with no refresh in between.
    // The company is therefore applied when a list is filled, and a bad number leaves nothing
    // behind in the cache.
    g_companyNo = QStringLiteral("1");
    QStringList traders;
    ops->FillTraders(traders, QString(), QStringLiteral("1"));
    // Traders are the company's operators whose c_operator_type is '1', so this list is a subset
    // of what FillOperators offers.
    EXPECT_EQ(traders, Seeded(QStringLiteral("select l_operator_no, vc_operator_name from toperator where l_company_no = 1 "
                                             "and c_operator_type = '1' order by l_operator_no")));
}

TEST_F(MemStore, RefreshPicksUpAChangeMadeInTheBackOffice)
{
    TMemStoreRef<ISysParameter> params("SysParameter");
    QString value;
    // The second argument is the answer for a parameter that does not exist. Parameter 70026 does
    // exist, so "x" must not come back; serial -777 below has no row and gives its "dflt".
    params->GetValue(70026, QStringLiteral("x"), value);
    EXPECT_EQ(value, QStringLiteral("0"));
    params->GetValue(-777, QStringLiteral("dflt"), value);
    EXPECT_EQ(value, QStringLiteral("dflt"));
    // Taken before the update on purpose: the same pointer is read again at the end, when fresh
    // lookups already give "1".
    const RSysParameter* before = params->GetParamRecord(70026);

    bo_.exec(QStringLiteral("update tsysparameter set vc_value = '1' where l_serial_no = 70026"));
    params->GetValue(70026, QString(), value);
    EXPECT_EQ(value, QStringLiteral("0"));  // the cache until told
    // The table is named in capitals here and in small letters in SetUp, and both must reach the
    // same cached table. An unmatched name would leave the old "0" in place and fail the next
    // check.
    RefreshMemStore(QStringLiteral("TSYSPARAMETER"));
    params->GetValue(70026, QString(), value);
    EXPECT_EQ(value, QStringLiteral("1"));
    EXPECT_EQ(params->GetIntValue(70026, -1), 1);
    EXPECT_STREQ(before->Value, "0");  // a record read before the reload stays readable
}

// A unit's portfolio by the unit, as a pushed deal asks for it: the first of the unit's
// portfolios, none for a unit without one, and a refreshed table answers anew.
TEST_F(MemStore, AUnitsPortfolioFollowsTheRefreshOfThePortfolios)
{
    TMemStoreRef<ICombi> combis("Combi");
    const int first = combis->GetCombiOfAsset(11);
    // Zero is the answer for a unit without a portfolio, so a found id has to lie above it. The id
    // is then looked up in turn and must lead back to unit 11, which avoids tying the test to one
    // seeded portfolio number.
    EXPECT_GT(first, 0);
    EXPECT_EQ(combis->GetCombi(first)->AssetId, 11);
    EXPECT_EQ(combis->GetCombiOfAsset(-5), 0);
    bo_.exec(QStringLiteral("insert into tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) "
                            "values (99501, 1, 99500, 'ZH99501', '刷新组合', '1')"));
    // This lookup also plants a miss for unit 99500 before the reload. If the miss were remembered
    // past the refresh, the next lookup would still give 0 instead of 99501.
    EXPECT_EQ(combis->GetCombiOfAsset(99500), 0) << "the cache until told";
    RefreshMemStore(QStringLiteral("TCOMBI"));
    EXPECT_EQ(combis->GetCombiOfAsset(99500), 99501);
    // Adding a row for another unit must not change which of unit 11's portfolios counts as the
    // first.
    EXPECT_EQ(combis->GetCombiOfAsset(11), first);
}

// The stock pool desk reads a pool's row by serial; a pool added in the back office is known
// once "TTRADETYPES" is refreshed, and a serial that names nothing gives none.
TEST_F(MemStore, PoolRowsBySerialFollowTheirRefresh)
{
    TMemStoreRef<ITradetypes> pools("Tradetypes");
    // Pool 11 hangs directly under pool 10, so its parent and its root are both 10. A FundId of -1
    // marks a pool that is not tied to one fund, unlike pool 990 below, which carries fund 1.
    const RTradetypesNode* company = pools->GetNode(11);
    ASSERT_NE(company, nullptr);
    EXPECT_EQ(company->ParentId, 10);
    EXPECT_EQ(company->RootId, 10);
    EXPECT_EQ(company->FundId, -1);
    EXPECT_EQ(GbkDecode(company->Name), QStringLiteral("核心池"));
    EXPECT_EQ(pools->GetNode(990), nullptr);

    bo_.exec(QStringLiteral("insert into ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, c_trade_type, "
                            "l_fund_id, l_company_id, l_dimlayer_id) values (990, -1, 990, '新产品池', '5', 1, 10, 0)"));
    EXPECT_EQ(pools->GetNode(990), nullptr);  // the cache until told
    RefreshMemStore(QStringLiteral("TTRADETYPES"));
    // The row is fetched anew after the refresh. Both earlier lookups of 990 gave null, and
    // neither may stick once the table has been reloaded.
    const RTradetypesNode* fund = pools->GetNode(990);
    ASSERT_NE(fund, nullptr);
    EXPECT_EQ(fund->FundId, 1);
    EXPECT_EQ(fund->CompanyId, 10);
    EXPECT_EQ(fund->DimLayerId, 0);
    EXPECT_EQ(GbkDecode(fund->Name), QStringLiteral("新产品池"));
}

TEST_F(MemStore, RecordsCarryTheFieldsCallersRead)
{
    TMemStoreRef<ISystemInfo> sys("SystemInfo");
    EXPECT_STREQ(sys->GetSystemInfo()->OperatorNo, "2");
    // Dates are whole numbers in the form yyyymmdd, so a later date is a larger number. An unset
    // date of 0 would fail this comparison.
    EXPECT_GT(sys->GetSystemInfo()->BusinessDate, 20000101);

    TMemStoreRef<IFundInfo> funds("FundInfo");
    QStringList items;
    funds->FillFunds(items, QString(), QStringLiteral("1"), QString(), QStringLiteral(","), QStringLiteral("2"), QString());
    ASSERT_FALSE(items.isEmpty());
    // Fill items are "key|name" texts, so section 0 is the fund number and section 1 its name.
    // Taking the fund from the list and looking it up by number checks that the fill and the
    // record lookup agree.
    const int fundId = items.first().section(QLatin1Char('|'), 0, 0).toInt();
    const RFundinfo* fund = funds->GetFund(fundId);
    ASSERT_NE(fund, nullptr);
    EXPECT_EQ(GbkDecode(fund->FundName), items.first().section(QLatin1Char('|'), 1, 1));
    EXPECT_GT(fund->BusinessDate, 20000101);
    // The full name and currency the interbank desk reads; a fund without a full name has none.
    ASSERT_NE(funds->GetFund(1), nullptr);
    EXPECT_EQ(GbkDecode(funds->GetFund(1)->FullName), QStringLiteral("恒远稳健增长混合型证券投资基金"));
    EXPECT_STREQ(funds->GetFund(1)->Currency, "CNY");
    // The rows of fund 1 are changed and GetFund is called again after each refresh. A record
    // pointer kept from before would still show the old text, so the results of earlier calls are
    // not reused here.
    bo_.exec(QStringLiteral("update tfundinfo set vc_fund_caption = '', vc_currency_no = 'HKD' where l_fund_id = 1"));
    RefreshMemStore(QStringLiteral("tfundinfo"));
    // An empty caption must come back as an empty string, not as a null pointer: EXPECT_STREQ
    // treats the two as different, and callers hand these fields on as text.
    EXPECT_STREQ(funds->GetFund(1)->FullName, "");
    EXPECT_STREQ(funds->GetFund(1)->Currency, "HKD");
    // The grouped valuation the settlement desk settles non-investment batches by.
    EXPECT_STREQ(funds->GetFund(1)->GroupFa, "0");
    bo_.exec(QStringLiteral("update tfundinfo set c_groupfa = '1' where l_fund_id = 1"));
    RefreshMemStore(QStringLiteral("tfundinfo"));
    EXPECT_STREQ(funds->GetFund(1)->GroupFa, "1");
    // The account's DMA mode beside its record, after a refresh; nothing for a fund not cached.
    EXPECT_EQ(MemStoreFundDmaMode(fundId), QString());
    bo_.exec(QStringLiteral("update tfundinfo set vc_dma_mode = '1' where l_fund_id = %1").arg(fundId));
    RefreshMemStore(QStringLiteral("tfundinfo"));
    EXPECT_EQ(MemStoreFundDmaMode(fundId), QStringLiteral("1"));
    EXPECT_EQ(MemStoreFundDmaMode(-1), QString());

    // The markets the login company trades, which the quote windows limit their pickers to.
    RefreshMemStore(QStringLiteral("tcompanyinfo"));
    TMemStoreRef<ICompanyinfo> companies("Companyinfo");
    ASSERT_NE(companies->GetCompany(1), nullptr);
    // The markets come as one comma-joined text in the order the row stores them, not sorted, so a
    // caller has to split it before looking for a market.
    EXPECT_STREQ(companies->GetCompany(1)->Markets, "1,2,H,7,5");

    TMemStoreRef<IDictionary> dict("Dictionary");
    // Dictionary entries are found by two keys, the dictionary's number and the item's key. The
    // first key listed for 10034 is looked up again, and its caption must match the name shown in
    // the list.
    dict->FillItems(items, 10034);
    ASSERT_FALSE(items.isEmpty());
    const QString key = items.first().section(QLatin1Char('|'), 0, 0);
    ASSERT_NE(dict->GetItem(10034, key), nullptr);
    EXPECT_EQ(GbkDecode(dict->GetItem(10034, key)->Caption), items.first().section(QLatin1Char('|'), 1, 1));

    // The instruction forms' units and prompts.
    TMemStoreRef<IStockType> types("StockType");
    ASSERT_NE(types->GetStockType(QStringLiteral("1"), QStringLiteral("2")), nullptr);
    EXPECT_EQ(GbkDecode(types->GetStockType(QStringLiteral("1"), QStringLiteral("2"))->AmountUnit), QStringLiteral("张"));
    EXPECT_STREQ(types->GetStockType(QStringLiteral("1"), QStringLiteral("0"))->Class, "h");
    QString unit;
    // The unnamed reference lives until the end of this statement. That is long enough, because
    // the call writes the text into unit, which belongs to the test.
    TMemStoreRef<ICurrencyinfo>("Currencyinfo")->GetCurrencyUnit(QStringLiteral("CNY"), unit);
    EXPECT_EQ(unit, QStringLiteral("元"));
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    ASSERT_NE(stocks->GetStock(QStringLiteral("600000SS")), nullptr);
    EXPECT_STREQ(stocks->GetStock(QStringLiteral("600000SS"))->PriceMode, "0");
}

// A type kept per market answers each market with its own row (futures count lots, shares
// shares); one kept for every market answers any market; asked without a market, a type is
// named and listed once.
TEST_F(MemStore, StockTypesAnswerByMarketThenForEveryMarket)
{
    RefreshMemStore(QStringLiteral("tstocktype"));
    TMemStoreRef<IStockType> types("StockType");
    const struct {
        const char* market;
        // Three rules can be traced here. Market 7 has its own row for type 0 and answers futures
        // in lots; its type 2 comes from the row kept for every market, as market 5's does. Market
        // 5 with type 0 gets nothing, although other markets have that type, because a row kept
        // for one market must not answer for another.
        const char* type;
        const char* shown;  // name/unit, empty: no row
    } cases[] = {{"1", "0", "股票/股"}, {"H", "0", "股票/股"}, {"7", "0", "期货/手"}, {"5", "2", "债券/张"},
                 {"7", "2", "债券/张"}, {"", "0", "股票/股"},  {"5", "0", ""},        {"1", "ZZ", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.market) + "|" + c.type);
        const RStocktype* t = types->GetStockType(QString::fromLatin1(c.market), QString::fromLatin1(c.type));
        // A missing record becomes a null QString, which compares equal to the empty text in the
        // table. The cases with an empty third value therefore check that no row is returned at
        // all.
        EXPECT_EQ(t ? GbkDecode(t->Name) + QLatin1Char('/') + GbkDecode(t->AmountUnit) : QString(),
                  QString::fromUtf8(c.shown));
    }
    QString names;
    // The type numbers go in as a comma-joined list, and the names come back comma-joined in the
    // same order.
    types->GetStockTypeNames(1, QStringLiteral("0,2"), names);
    EXPECT_EQ(names, QStringLiteral("股票,债券"));
    QStringList all, futures;
    types->FillStockTypes(all, QString());
    // The bar is escaped because a bare one means "or" in a regular expression: "^0|" would also
    // accept the empty match and so keep the whole list. Type 0 has a share row and a futures row,
    // yet without a market it must appear once, under the share name.
    EXPECT_EQ(all.filter(QRegularExpression(QStringLiteral("^0\\|"))), QStringList{QStringLiteral("0|股票")});
    types->FillStockTypes(futures, QStringLiteral("7"));
    EXPECT_EQ(futures.filter(QRegularExpression(QStringLiteral("^0\\|"))), QStringList{QStringLiteral("0|期货")});
    // A list for one market also includes the types kept for every market, so bonds appear beside
    // the futures row.
    EXPECT_TRUE(futures.contains(QStringLiteral("2|债券")));
}

TEST_F(MemStore, MissingExportsNameThemselves)
{
    for (const char* name : {"NoSuchGetter"}) {
        try {
            GetMemStoreInterface<IMemStoreBase>(name);
            // Reached when the lookup returns instead of throwing. Without this line a silent
            // return would let the test pass.
            ADD_FAILURE() << name;
        } catch (const KwError& e) {
            // The message must contain the name that was asked for, so that a user's report shows
            // which export was missing.
            EXPECT_EQ(e.message(),
                      QStringLiteral("[本地缓存]加载") + QString::fromLatin1(name) + QStringLiteral("函数失败!"));
        }
    }
}

TEST_F(MemStore, RightsConditionLimitsToTheLoginsCompany)
{
    QString cond = QStringLiteral("stale");
    // The third argument goes with the kind of column: these tests pass "1" with a fund column,
    // "2" with a unit column and "3" with a combination column. The fourth gives the rights asked
    // for.
    GetRightLimitSQL(cond, QStringLiteral("a.l_fund_id"), QStringLiteral("1"), QStringLiteral("1"), QString());
    EXPECT_EQ(cond, QStringLiteral("a.l_fund_id in (select l_fund_id from tfundinfo where l_company_no = 1)"));
    TKwDataSet q;
    q.SetSyncReq(true);
    // Running the condition in a real query shows that the text is valid SQL behind another "and",
    // and that it does not shut out the company's own funds.
    q.SetSQLText(QStringLiteral("select count(*) from tfundinfo a where 1=1 and ") + cond);
    q.Open();
    EXPECT_GT(q.Fields(0).AsInteger(), 0);
    // Text that is not a plain column name yields "1=0", a condition no row meets. Copied into the
    // SQL as it stands, its bracket would close the condition early and "or" would let unrelated
    // rows in.
    GetRightLimitSQL(cond, QStringLiteral("a.l_fund_id) or (1=1"), QStringLiteral("1"), QStringLiteral("1"), QString());
    EXPECT_EQ(cond, QStringLiteral("1=0"));
}

// A combination column with rights "12" keeps the combinations the operator holds both on.
TEST_F(MemStore, CombinationRightsOfSeveralLettersNeedThemAll)
{
    // Puts the generated condition to work in a query on tcombi and returns how many rows it
    // keeps. The alias c2 in the column has to match the alias in the query.
    const auto count = [](const QString& Rights) {
        QString cond;
        GetRightLimitSQL(cond, QStringLiteral("c2.l_combi_id"), QStringLiteral("3"), Rights, QString());
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("select count(*) from tcombi c2 where ") + cond);
        q.Open();
        return q.Fields(0).AsInteger();
    };
    const int one = count(QStringLiteral("1")), both = count(QStringLiteral("12"));
    // Being above zero gives the next check its force: a condition that kept nothing would also
    // satisfy "no more than one right keeps". Holding both rights implies holding the first, so
    // the second count cannot be the larger one.
    EXPECT_GT(both, 0);
    EXPECT_LE(both, one);
    EXPECT_EQ(count(QStringLiteral("1' or '1")), 0) << "what is no right letter sees nothing";
}

// A unit column keeps the units of the company the operator holds the right on, by his fund
// rights or his unit rights.
TEST_F(MemStore, UnitRightsFollowTheFundAndTheUnitRights)
{
    // Returns the units a condition keeps as one text. The inner query sorts the units before
    // group_concat joins them and looks at 11, 12, 21 and 31 alone, so other units the operator
    // may see do not disturb the expected text. When no unit is kept, the joined value reads as an
    // empty string.
    const auto units = [](const QString& Rights) {
        QString cond;
        GetRightLimitSQL(cond, QStringLiteral("d.l_asset_id"), QStringLiteral("2"), Rights, QString());
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("select group_concat(d.l_asset_id) from (select l_asset_id from tasset d where ") +
                     cond + QStringLiteral(" and d.l_asset_id in (11, 12, 21, 31) order by d.l_asset_id) d"));
        q.Open();
        return q.Fields(0).AsString();
    };
    // Operator 2: fund 1 with "12", fund 2 with "1" only.
    EXPECT_EQ(units(QStringLiteral("1")), QStringLiteral("11,12,21"));
    // Right "2" drops unit 21: it belongs to fund 2, where the operator holds "1" alone. Units 11
    // and 12 stay through fund 1, and unit 31 appears in neither result.
    EXPECT_EQ(units(QStringLiteral("2")), QStringLiteral("11,12"));
    EXPECT_EQ(units(QStringLiteral("2' or '1")), QString()) << "what is no right letter sees nothing";
}

TEST_F(MemStore, DirectionFillsFollowMarketTypeAndCombination)
{
    // The securities are added first because the repo cases below look up 204001SS in the cache
    // and would otherwise meet an unknown security.
    AddSecurities();
    // Combination 112 limited to buy and sell.
    bo_.exec(QStringLiteral("update tcombi set vc_entrust_directions = '1,2' where l_combi_id = 112"));
    // The limit on combination 112 was written to the back office's table, so the cache has to
    // reload tcombi before the direction fills can apply it.
    RefreshMemStore(QStringLiteral("tcombi"));
    TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
    // key|name|side flag
    const QStringList buySell{QStringLiteral("1|买入|1"), QStringLiteral("2|卖出|2")};
    // The subscription direction of the exchanges' IPO codes and the vote direction of their vote
    // codes come right after the buy.
    const QStringList market{QStringLiteral("1|买入|1"), QStringLiteral("C|新股申购|1"), QStringLiteral("O|投票|1"),
                             QStringLiteral("2|卖出|2")};
    const QStringList bonds{QStringLiteral("3|债券买入|1"), QStringLiteral("4|债券卖出|2")};
    // The sides of the repos run the other way round from the shares and bonds: direction 5 counts
    // as side 2 and direction 6 as side 1, while 3 is side 1 and 4 is side 2. Code that derives
    // the side from the order of the numbers would get the repos wrong.
    const QStringList repos{QStringLiteral("5|融资回购|2"), QStringLiteral("6|融券回购|1")};
    // The exchange-listed open-end funds' subscription and redemption.
    const QStringList listedFunds{QStringLiteral("p|申购|1"), QStringLiteral("q|赎回|2")};
    const QStringList primary{QStringLiteral("J|承销买入|1"), QStringLiteral("K|分销买入|1"),
                              QStringLiteral("L|分销卖出|2")};
    // Holding the call as a function lets fills with different arguments share one loop. The
    // lambdas refer to dirs, which outlives the table of cases.
    struct Case {
        const char* what;
        std::function<void(QStringList&)> fill;
        QStringList expected;
    };
    // A fill keeps the directions that pass every filter it is given. For 204001SS the security
    // allows 5 and 6; combination 111 sets no limit, so both remain, while 112 allows 1 and 2,
    // which leaves nothing. Market 2 offers direction 5 but not 6, whether it is asked by market
    // or by security type.
    const std::vector<Case> cases = {
        {"market 1", [&](QStringList& l) { dirs->FillForMarket(l, QStringLiteral("1")); },
         market + bonds + repos + listedFunds},
        {"market 2 lends no repo", [&](QStringList& l) { dirs->FillForMarket(l, QStringLiteral("2")); },
         market + bonds + QStringList{repos.first()} + listedFunds},
        {"share, free combination", [&](QStringList& l) { dirs->FillForStock(l, QStringLiteral("600000SS"), 111); },
         buySell},
        {"repo, free combination", [&](QStringList& l) { dirs->FillForStock(l, QStringLiteral("204001SS"), 111); }, repos},
        {"repo, combination limited to buy and sell",
         [&](QStringList& l) { dirs->FillForStock(l, QStringLiteral("204001SS"), 112); },
         {}},
        {"unknown security", [&](QStringList& l) { dirs->FillForStock(l, QStringLiteral("NOSUCH"), 111); }, {}},
        {"business class 2",
         [&](QStringList& l) { dirs->FillForBusinClass(l, QString(), QString(), QString(), QStringLiteral("2")); }, repos},
        {"business class 3, listed beside 1 on the bond rows",
         [&](QStringList& l) { dirs->FillForBusinClass(l, QString(), QString(), QString(), QStringLiteral("3")); }, buySell},
        {"repo type in market 2",
         [&](QStringList& l) { dirs->FillForStockType(l, QStringLiteral("3"), QStringLiteral("2")); },
         {repos.first()}},
        // and the interbank market's underwriting and distribution
        {"bond type, any market", [&](QStringList& l) { dirs->FillForStockType(l, QStringLiteral("2"), QString()); },
         buySell + bonds + primary},
    };
    for (const Case& c : cases) {
        // The old item matters most for the cases that expect an empty list: an unknown security
        // must still clear what the caller had before.
        QStringList items{QStringLiteral("stale")};
        c.fill(items);
        EXPECT_EQ(items, c.expected) << c.what;
    }
    QStringList all;
    dirs->FillAll(all);
    // and the interbank distribution and forwards, the platform's pledge and return and the
    // futures desk's four, among the open funds' directions
    const QStringList interbank{
        QStringLiteral("B|债券分销|1"),    QStringLiteral("C|新股申购|1"), QStringLiteral("D|认购|1"),
        QStringLiteral("E|基金转换|2"),    QStringLiteral("J|承销买入|1"), QStringLiteral("K|分销买入|1"),
        QStringLiteral("L|分销卖出|2"),    QStringLiteral("O|投票|1"),     QStringLiteral("T|提交质押|2"),
        QStringLiteral("U|转回质押|1"),    QStringLiteral("V|买入开仓|1"), QStringLiteral("W|卖出平仓|2"),
        QStringLiteral("X|卖出开仓|2"),    QStringLiteral("Y|买入平仓|1"), QStringLiteral("c|远期买入|1"),
        QStringLiteral("d|远期卖出|2"),    QStringLiteral("p|申购|1"),     QStringLiteral("q|赎回|2"),
        QStringLiteral("z|分红方式设置|0")};
    EXPECT_EQ(all, buySell + bonds + repos + interbank);

    TMemStoreRef<IEntrustDirectionDetail> detail("EntrustDirectionDetail");
    QStringList prices;
    detail->FillPriceTypes(prices, QStringLiteral("2"), QStringLiteral("1"));
    // The extra brackets are needed because the preprocessor does not treat braces as grouping.
    // Without them the comma between the two items would split the macro's arguments.
    EXPECT_EQ(prices, (QStringList{QStringLiteral("0|限价"), QStringLiteral("c|对手方最优")}));
    EXPECT_TRUE(detail->HasPriceType(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("a")));
    EXPECT_FALSE(detail->HasPriceType(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("a")));
}

TEST_F(MemStore, AccountAndSeatFillsKeepToTheCombinationsAndMarkets)
{
    AddSecurities();
    TMemStoreRef<IEntrustStockHolder> holders("Entruststockholder");
    QStringList items{QStringLiteral("stale")};
    // Items here are "account|name|market|fund". Limiting by market "1" and combination 211 leaves
    // one account, the one fund 2 holds in that market.
    holders->FillStockholders(items, QStringLiteral("1"), QStringLiteral(","), QStringLiteral("211"));
    EXPECT_EQ(items, QStringList{QStringLiteral("B880100002|恒远价值精选股票|1|2")});
    // Without a market, combinations 111 and 311 bring in the accounts of funds 1 and 3. They come
    // fund by fund and by market within a fund: markets 1 and 2 for fund 1, then 1, 2, 3, 4, 7 and
    // 9 for fund 3.
    holders->FillStockholders(items, QString(), QStringLiteral(","), QStringLiteral("111,311"));
    EXPECT_EQ(
        items,
        (QStringList{QStringLiteral("B880100001|恒远稳健增长混合|1|1"), QStringLiteral("0899100001|恒远稳健增长混合|2|1"),
                     QStringLiteral("B880100003|恒远安心债券|1|3"), QStringLiteral("0899100003|恒远安心债券|2|3"),
                     QStringLiteral("S880100003|恒远安心债券|3|3"), QStringLiteral("Z880100003|恒远安心债券|4|3"),
                     QStringLiteral("F880100003|恒远安心债券|7|3"), QStringLiteral("D880100003|恒远安心债券|9|3")}));
    holders->FillStockholders(items, QString(), QStringLiteral(","), QString());
    EXPECT_EQ(items.size(), 17) << "with the three accounts of the multi-account ticket, the futures holders of the "
                                   "bond and growth funds, the futures loan account's and the interbank market's "
                                   "virtual holder, and the hedge fund's Shanghai holder of its bulk-trade purchase";
    ASSERT_NE(holders->GetStockHolder(3, QStringLiteral("2")), nullptr);
    EXPECT_STREQ(holders->GetStockHolder(3, QStringLiteral("2"))->StockholderId, "0899100003");
    // Fund 3 has no account in market H, as the list above shows, so the lookup gives null and not
    // an account from another market.
    EXPECT_EQ(holders->GetStockHolder(3, QStringLiteral("H")), nullptr);

    TMemStoreRef<ITradeseat> seats("Tradeseat");
    // Seats can be narrowed by account, by combination or by market. Account B880100002 leads to
    // seat 23560 alone, although market 1 has two seats, as the last of these fills shows.
    seats->FillSeats(items, QStringLiteral("B880100002"), QStringLiteral(","), QString(), QString());
    EXPECT_EQ(items, QStringList{QStringLiteral("23560|上海交易单元23560|1")});
    seats->FillSeats(items, QString(), QStringLiteral(","), QStringLiteral("111"), QStringLiteral("2"));
    EXPECT_EQ(items, QStringList{QStringLiteral("236700|深圳交易单元236700|2")});
    seats->FillSeats(items, QString(), QStringLiteral(","), QString(), QStringLiteral("1"));
    EXPECT_EQ(items,
              (QStringList{QStringLiteral("23560|上海交易单元23560|1"), QStringLiteral("23561|上海交易单元23561|1")}));

    TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
    currencies->FillCurrencies(items);
    EXPECT_EQ(items,
              Seeded(QStringLiteral("select vc_currency_no, vc_currency_name from tcurrencyinfo order by vc_currency_no")));
    TMemStoreRef<IBrokerchannel> channels("Brokerchannel");
    channels->FillChannels(items);
    EXPECT_EQ(items, Seeded(QStringLiteral("select l_serial_no, vc_channel_name from tbrokerchannel order by l_serial_no")));
    ASSERT_NE(channels->GetChannel(1), nullptr);
    EXPECT_STREQ(channels->GetChannel(1)->Entrusts, "1,2,p,q,D,E,z,J,K,L,C,O,3,4,T,U");
    TMemStoreRef<ITradetypes> tradeTypes("Tradetypes");
    // This interface serves two tables with similar names: the trade types listed here come from
    // ttradetype, while the pool rows read through GetNode follow ttradetypes. A change to one
    // does not call for refreshing the other.
    tradeTypes->FillTradeTypes(items);
    EXPECT_EQ(items,
              Seeded(QStringLiteral("select c_trade_type, vc_trade_type_name from ttradetype order by c_trade_type")));
    TMemStoreRef<IBondproperty> bonds("Bondproperty");
    ASSERT_NE(bonds->GetBondProperty(QStringLiteral("019547SS")), nullptr);
    EXPECT_EQ(bonds->GetBondProperty(QStringLiteral("019547SS"))->EndDate, 20460825);

    // Two rows for one bond make the ratio depend on the date: the row with the latest begin date
    // not after the day asked for applies. The day before the first row gives 0, 20240101 itself
    // already gives 0.98, and 20260101 gives 0.96.
    bo_.exec(QStringLiteral("insert into thgratio (vc_inter_code, l_begin_date, en_ratio) values "
                            "('019547SS', 20240101, 0.98), ('019547SS', 20250101, 0.96)"));
    RefreshMemStore(QStringLiteral("thgratio"));
    TMemStoreRef<IHgRatio> ratios("HgRatio");
    for (const auto& [date, ratio] : std::vector<std::pair<int, double>>{{20231231, 0}, {20240101, 0.98}, {20260101, 0.96}})
        EXPECT_DOUBLE_EQ(ratios->GetRatio(QStringLiteral("019547SS"), date), ratio) << date;
    // "Nothing found" differs between the two calls: GetRatio answers 0 for a security without
    // ratio rows, while GetParameter below answers -1. A caller must test for the right one.
    EXPECT_DOUBLE_EQ(ratios->GetRatio(QStringLiteral("600000SS"), 20260101), 0);
    // The parameter rows: a repo code's days (type "1") and a bond's pledge ratio (type "4").
    for (const auto& [code, type, figure] : std::vector<std::tuple<const char*, const char*, int>>{
             {"R028IB", "1", 28}, {"R028IB", "4", -1}, {"240001IB", "4", 95}, {"019547SS", "1", -1}})
        EXPECT_EQ(ratios->GetParameter(QString::fromLatin1(code), QString::fromLatin1(type)), figure) << code << type;

    // The interbank bond's custodian and ratings.
    bo_.exec(QStringLiteral("update tbondproperty set c_outer_appraise = 'AA+' where vc_inter_code = '240001IB'"));
    // Reloads the whole bond table, so the lookup is made after it. The outer rating checked below
    // was written a moment ago, while the custodian and the inside rating come from the seeded
    // row.
    RefreshMemStore(QStringLiteral("tbondproperty"));
    const RBondproperty* bond = bonds->GetBondProperty(QStringLiteral("240001IB"));
    ASSERT_NE(bond, nullptr);
    EXPECT_STREQ(bond->Trustee, "1");
    EXPECT_STREQ(bond->InsideAppraise, "AAA");
    EXPECT_STREQ(bond->OuterAppraise, "AA+");
}

// Each list-type cache against its table: the fill gives "key|name" of every row it should.
TEST_F(MemStore, ListCachesAnswerTheirSeededRows)
{
    // Each entry pairs a cache's fill with the query that states what it should give. The where
    // clause spells out the filter the fill must apply itself, such as c_status = '1' for open
    // rows, and the order by gives its sort order. A change to a fill's fields or order needs the
    // same change here.
    const std::vector<std::tuple<const char*, std::function<void(QStringList&)>, QString>> cases = {
        {"FuturesInfo",
         [](QStringList& items) { TMemStoreRef<IFuturesInfo>("FuturesInfo")->FillFutures(items, QStringLiteral("IF")); },
         QStringLiteral("select vc_inter_code, vc_kind_code || '|' || c_market_no || '|' || l_last_trade_date "
                        "from tfuturesinfo where vc_kind_code = 'IF' order by vc_inter_code")},
        {"Seat", [](QStringList& items) { TMemStoreRef<ISeat>("Seat")->FillSeats(items, QStringLiteral("1")); },
         QStringLiteral("select vc_seat_id, vc_seat_name || '|' || c_market_no from ttradeseat "
                        "where c_market_no = '1' and c_status = '1' order by c_market_no, vc_seat_id")},
        {"BusinFlag", [](QStringList& items) { TMemStoreRef<IBusinFlag>("BusinFlag")->FillBusinFlags(items); },
         QStringLiteral("select l_busin_flag, vc_busin_name from tbusinflag where c_status = '1' order by l_busin_flag")},
        {"TradeRival",
         [](QStringList& items) { TMemStoreRef<ITradeRival>("TradeRival")->FillRivals(items, QStringLiteral("1")); },
         QStringLiteral("select l_rival_id, vc_rival_name || '|' || vc_rival_code from ttraderival "
                        "where c_rival_type = '1' and c_status = '1' order by l_rival_id")},
        {"FutureKind",
         [](QStringList& items) { TMemStoreRef<IFutureKind>("FutureKind")->FillKinds(items, QStringLiteral("7")); },
         QStringLiteral("select vc_kind_code, vc_kind_name || '|' || c_market_no from tfuturekind "
                        "where c_market_no = '7' and c_status = '1' order by c_market_no, vc_kind_code")},
        {"InvestFundInfo",
         [](QStringList& items) {
             TMemStoreRef<IInvestFundInfo>("InvestFundInfo")->FillInvestFunds(items, QStringLiteral("1"));
         },
         QStringLiteral("select vc_inter_code, vc_fund_name || '|' || vc_fund_company from tinvestfundinfo "
                        "where c_fund_type = '1' order by vc_inter_code")},
        {"OtcdeskConfig", [](QStringList& items) { TMemStoreRef<IOtcdeskConfig>("OtcdeskConfig")->FillConfigs(items); },
         QStringLiteral("select vc_config_key, vc_config_value from totcdeskconfig order by vc_config_key")},
        {"Realdeal",
         [](QStringList& items) {
             // Limits the deals to combination 111. The second argument is a list of combinations
             // split by the third, so several could be given at once.
             TMemStoreRef<IRealdeal>("Realdeal")->FillDeals(items, QStringLiteral("111"), QStringLiteral(","));
         },
         QStringLiteral("select l_deal_no, vc_inter_code || '|' || c_entrust_direction || '|' || en_deal_amount || '|' || "
                        "en_deal_price || '|' || l_deal_time from trealdeal where l_combi_id = 111 order by l_deal_no")},
    };
    for (const auto& [name, fill, sql] : cases) {
        QStringList items{QStringLiteral("stale")};
        fill(items);
        const QStringList seeded = Seeded(sql);
        // Guards against a fill and a query that both come back empty, which would compare equal
        // and prove nothing about that cache.
        EXPECT_FALSE(seeded.isEmpty()) << name;
        EXPECT_EQ(items, seeded) << name;
    }
}

TEST_F(MemStore, FuturesRecordsCarryTheContractTerms)
{
    TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
    // The dates of a contract are yyyymmdd numbers and follow each other: it begins on 20260615,
    // last trades on 20270312 and delivers on 20270317.
    const RFuturesinfo* f = futures->GetFutures(QStringLiteral("T2703ZJ"));
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->KindCode, "T");
    EXPECT_DOUBLE_EQ(f->Multiple, 10000);
    EXPECT_DOUBLE_EQ(f->MarginRatio, 0.02);
    EXPECT_EQ(f->LastTradeDate, 20270312);
    EXPECT_STREQ(f->TargetCode, "") << "a bond future without an underlying named";
    EXPECT_EQ(f->KindNo, 3);
    EXPECT_EQ(f->BeginDate, 20260615);
    EXPECT_EQ(f->DeliverDate, 20270317);
    const RFuturesinfo* index = futures->GetFutures(QStringLiteral("IF2703ZJ"));
    ASSERT_NE(index, nullptr);
    EXPECT_STREQ(index->TargetCode, "000300SS");
    // 600000SS is a known security but not a futures contract, so this cache must answer null.
    EXPECT_EQ(futures->GetFutures(QStringLiteral("600000SS")), nullptr);
    QStringList all;
    futures->FillFutures(all, QString());
    // An empty kind means no filter, so the list has to be as long as the cached table.
    EXPECT_EQ(all.size(), futures->Count());
}

// The opening time is the first session's start, the closing time the end of the last session
// held, whatever sessions are left empty.
TEST_F(MemStore, MarketsOpenAndCloseByTheirSessions)
{
    // Times are hhmmss numbers, so 93000 is 09:30. P fills three sessions and closes with the
    // third at 150000; Q fills one, so its zeros must be skipped and it closes at 113000; R has
    // none and gives 0 for both. Taking the third end time without looking would close Q at 0.
    bo_.exec(QStringLiteral(
        "insert or replace into tmarketinfo (c_market_no, vc_market_name, l_first_begin_time, l_first_end_time, "
        "l_second_begin_time, l_second_end_time, l_third_begin_time, l_third_end_time, c_status) values "
        "('P', 'three', 90000, 101500, 103000, 113000, 133000, 150000, '1'), "
        "('Q', 'morning', 93000, 113000, 0, 0, 0, 0, '1'), "
        "('R', 'none', 0, 0, 0, 0, 0, 0, '1')"));
    RefreshMemStore(QStringLiteral("tmarketinfo"));
    TMemStoreRef<IMarketinfo> markets("Marketinfo");
    const struct {
        const char* market;
        int open, close;
    } cases[] = {{"7", 93000, 150000}, {"P", 90000, 150000}, {"Q", 93000, 113000}, {"R", 0, 0}};
    for (const auto& c : cases) {
        const RMarketinfo* m = markets->GetMarket(QString::fromLatin1(c.market));
        ASSERT_NE(m, nullptr) << c.market;
        EXPECT_EQ(std::pair(m->OpenTime(), m->CloseTime()), std::pair(c.open, c.close)) << c.market;
    }
}

TEST_F(MemStore, DealSettingsAreFoundByAllThreeKeys)
{
    TMemStoreRef<IBusinessDealConfig> configs("BusinessDealConfig");
    // The query's empty second column makes Seeded return a text like "12|", from which section 0
    // takes the number. Should no row come back, value(0) gives an empty text and the count reads
    // as 0.
    EXPECT_EQ(configs->Count(), Seeded(QStringLiteral("select count(*), '' from tbusinessdealconfig"))
                                    .value(0)
                                    .section(QLatin1Char('|'), 0, 0)
                                    .toInt());
    struct Case {
        const char* business;
        const char* market;
        const char* kind;
        const char* flag1;  // nullptr: no setting
        const char* flag2;
    };
    // Changing one key at a time shows that each of them counts: business 2 and market 2 each
    // bring other flags. The pair 2 and 2 has no setting, although both values occur elsewhere.
    // The last case would read "111" if the keys were simply strung together, just like 1, 1, 1,
    // so it shows that they are kept apart.
    for (const Case& c : std::vector<Case>{{"1", "1", "1", "1", "0"},
                                           {"2", "1", "1", "1", "1"},
                                           {"1", "2", "1", "0", "1"},
                                           {"2", "2", "1", nullptr, nullptr},
                                           {"1", "1", "2", nullptr, nullptr},
                                           {"11", "1", "", nullptr, nullptr}}) {
        const RBusinessDealConfig* r = configs->GetConfig(QString::fromLatin1(c.business), QString::fromLatin1(c.market),
                                                          QString::fromLatin1(c.kind));
        // A null flag marks a combination without a setting. The continue keeps the record, which
        // is null here, from being read further down.
        if (!c.flag1) {
            EXPECT_EQ(r, nullptr) << c.business << c.market << c.kind;
            continue;
        }
        ASSERT_NE(r, nullptr) << c.business << c.market << c.kind;
        EXPECT_STREQ(r->Business, c.business);
        EXPECT_STREQ(r->Market, c.market);
        EXPECT_STREQ(r->DealKind, c.kind);
        EXPECT_STREQ(r->Flag1, c.flag1);
        EXPECT_STREQ(r->Flag2, c.flag2);
    }
}

// Groups come from their table, membership from the members table; a retired group is no longer
// listed, and another company's group never reaches the login's cache.
TEST_F(MemStore, AccountGroupsAndTheirMembers)
{
    // Group 3 has status '0' and group 4 belongs to company 2. Neither may show up, so the count
    // below stays at 2.
    bo_.exec(QStringLiteral("insert into taccountgroup (l_group_id, vc_group_name, l_company_no, c_status) values "
                            "(3, '停用组', 1, '0'), (4, '他司组', 2, '1')"));
    bo_.exec(QStringLiteral(
        "insert into tgroupfundcombi (l_group_id, l_fund_id, l_asset_id, l_combi_id) values (1, 1, 11, 111)"));
    // Groups and members live in two tables, and both were changed, so both are named.
    RefreshMemStore(QStringLiteral("taccountgroup,tgroupfundcombi"));
    TMemStoreRef<IAccountgroup> groups("Accountgroup");
    EXPECT_EQ(groups->Count(), 2);
    QStringList items{QStringLiteral("stale")};
    groups->FillGroups(items);
    EXPECT_EQ(items, (QStringList{QStringLiteral("1|权益类产品"), QStringLiteral("2|固收类产品")}));
    groups->FillCompanyGroups(items, 1);
    EXPECT_EQ(items, (QStringList{QStringLiteral("1|权益类产品"), QStringLiteral("2|固收类产品")}));
    // Company 2 does have group 4 in the table. The list is empty because the login's cache does
    // not hold that group, and not for lack of a row.
    groups->FillCompanyGroups(items, 2);
    EXPECT_EQ(items, QStringList{});
    // Members are "fund|unit|combination", with 0 where the membership is not narrowed to one
    // combination. The row inserted above therefore appears as 1|11|111 beside the seeded 1|11|0.
    groups->FillMembers(items, 1);
    EXPECT_EQ(items, (QStringList{QStringLiteral("1|11|0"), QStringLiteral("1|11|111"), QStringLiteral("2|21|0"),
                                  QStringLiteral("7|71|0"), QStringLiteral("7|72|0"), QStringLiteral("8|81|0"),
                                  QStringLiteral("8|82|0"), QStringLiteral("20|91|0")}));
    groups->FillMembers(items, 9);
    EXPECT_TRUE(items.isEmpty());

    // The same text is passed to several calls in a row, so an unknown group or fund has to empty
    // it. Otherwise the previous answer would stand, for example group 2's name after asking for
    // group 3.
    QString text = QStringLiteral("stale");
    for (const auto& [id, name] :
         std::vector<std::pair<int, QString>>{{2, QStringLiteral("固收类产品")}, {3, QString()}, {9, QString()}}) {
        groups->GetGroupName(id, text);
        EXPECT_EQ(text, name) << id;
    }
    for (const auto& [group, fund, member] :
         std::vector<std::tuple<int, int, bool>>{{1, 1, true}, {1, 2, true}, {1, 3, false}, {2, 3, true}, {9, 1, false}})
        EXPECT_EQ(groups->IsMember(group, fund), member) << group << fund;
    for (const auto& [fund, ids] :
         std::vector<std::pair<int, QString>>{{1, QStringLiteral("1,2")}, {3, QStringLiteral("2")}, {9, QString()}}) {
        groups->GroupsOf(fund, text);
        EXPECT_EQ(text, ids) << fund;
    }
    for (const auto& [group, ids] : std::vector<std::pair<int, QString>>{
             {1, QStringLiteral("1,2,7,8,20")}, {2, QStringLiteral("1,3")}, {9, QString()}}) {
        // Funds are listed once however many member rows they have. In group 1, fund 1 has two
        // rows and so do funds 7 and 8, yet the text is "1,2,7,8,20".
        groups->GetGroupFunds(group, text);
        EXPECT_EQ(text, ids) << group;
    }
}

TEST_F(MemStore, SeatsAreFoundByMarketAndSeat)
{
    TMemStoreRef<ISeat> seats("Seat");
    // Both keys are needed: the same seat number asked for in market 1 gives nothing below.
    const RSeat* s = seats->GetSeat(QStringLiteral("2"), QStringLiteral("236700"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(GbkDecode(s->Name), QStringLiteral("深圳交易单元236700"));
    EXPECT_EQ(seats->GetSeat(QStringLiteral("1"), QStringLiteral("236700")), nullptr);  // seat ids are per market
}

TEST_F(MemStore, BusinessFlagNamesAreLookedUp)
{
    TMemStoreRef<IBusinFlag> flags("BusinFlag");
    for (const auto& [flag, name] : std::vector<std::pair<int, QString>>{
             {23002, QStringLiteral("证券卖出")}, {29999, QStringLiteral("旧业务")}, {12345, QString()}}) {
        // Starting from "stale" shows that the call writes its result even for flag 12345, which
        // has no row. A caller can thus rely on an empty text meaning "unknown".
        QString got = QStringLiteral("stale");
        flags->GetBusinFlagName(flag, got);
        EXPECT_EQ(got, name) << flag;
    }
    // The business type the settlement desk reads: "d" non-investment, empty for an unknown flag.
    for (const auto& [flag, type] : std::vector<std::pair<int, QString>>{
             {40101, QStringLiteral("d")}, {71909, QStringLiteral("2")}, {40227, QStringLiteral("3")}, {12345, QString()}}) {
        QString got = QStringLiteral("stale");
        flags->GetBusinType(flag, got);
        EXPECT_EQ(got, type) << flag;
    }
    bo_.exec(QStringLiteral("update tbusinflag set c_busin_type = 'd' where l_busin_flag = 71909"));
    // The type is read from the cached row, so the changed value appears after this refresh and
    // not before.
    RefreshMemStore(QStringLiteral("tbusinflag"));
    QString changed;
    flags->GetBusinType(71909, changed);
    EXPECT_EQ(changed, QStringLiteral("d")) << "after a refresh";
}

TEST_F(MemStore, RivalRecordsAndTypeLimits)
{
    TMemStoreRef<ITradeRival> rivals("TradeRival");
    const RTradeRival* r = rivals->GetRival(3);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->Code, "S0201");
    EXPECT_STREQ(r->Type, "9");
    EXPECT_EQ(rivals->GetRival(99), nullptr);
    QStringList items;
    // Items read "id|name|code". Rival 3, looked up above, has type "9" and is the one left after
    // the filter on type and status.
    rivals->FillRivals(items, QStringLiteral("9"));  // the closed broker is left out
    EXPECT_EQ(items, QStringList{QStringLiteral("3|远帆证券有限责任公司|S0201")});
}

// An own-fund counterparty names its combination, and the combination finds it back; a
// fund's template is found by fund and counterparty only.
TEST_F(MemStore, OwnFundRivalsAndTemplates)
{
    // Neither table is among those SetUp reloads, so the test fetches both before it relies on
    // their rows.
    RefreshMemStore(QStringLiteral("ttraderival,ttraderivaltemplate"));
    TMemStoreRef<ITradeRival> rivals("TradeRival");
    const RTradeRival* own = rivals->GetRival(6);
    ASSERT_NE(own, nullptr);
    EXPECT_STREQ(own->Type, "2");
    EXPECT_EQ(own->CombiId, 311);
    // The link is checked in both directions: rival 6 names combination 311, and 311 leads back to
    // 6. Combination 111 belongs to no rival and gives 0, so 0 cannot serve as a rival's number.
    EXPECT_EQ(rivals->GetRivalOfCombi(311), 6);
    EXPECT_EQ(rivals->GetRivalOfCombi(121), 7);
    EXPECT_EQ(rivals->GetRivalOfCombi(111), 0);
    const RTradeRivalTemplate* t = rivals->GetRivalTemplate(1, 1);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->Directions, "3,4,5,6");
    EXPECT_STREQ(t->DeliverSettleType, "3");
    EXPECT_STREQ(t->ReceiveSettleType, "1");
    // Each of these two lookups changes one key of the template found above. Both must miss, since
    // a template for one fund or counterparty must not be applied to another.
    EXPECT_EQ(rivals->GetRivalTemplate(2, 1), nullptr);
    EXPECT_EQ(rivals->GetRivalTemplate(1, 2), nullptr);
}

// A fund's counterparties for some kinds: those of such a type, and those its template deals
// with in such a direction (东江银行 repos for fund 1 only); never the fund's own combination.
TEST_F(MemStore, AFundsCounterpartiesComeByTypeOrByItsTemplate)
{
    RefreshMemStore(QStringLiteral("ttraderival,ttraderivaltemplate"));
    TMemStoreRef<ITradeRival> rivals("TradeRival");
    // Reduces the list to the counterparties' numbers. The tests can then ask whether a number is
    // present without depending on names or on what else the list offers.
    const auto ids = [&](int Fund, const char* Kinds) {
        QStringList items, out;
        rivals->FillFundRivals(items, Fund, QString::fromLatin1(Kinds));
        for (const QString& i : items)
            out << i.section(QLatin1Char('|'), 0, 0);
        return out;
    };
    // Rival 1 comes in through fund 1's template, whose directions are "3,4,5,6" and so include 5
    // and 6. Fund 2 has no such template, and the same question leaves rival 1 out.
    const QStringList repo = ids(1, "5,6");
    EXPECT_TRUE(repo.contains(QStringLiteral("1"))) << repo.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(repo.contains(QStringLiteral("2"))) << "no template of fund 1";
    EXPECT_FALSE(ids(2, "5,6").contains(QStringLiteral("1"))) << "fund 1's template only";
    // Asked for kind "2", the own-fund type, fund 1 is offered rival 6, which stands for
    // combination 311. Rival 7 stands for combination 121, one of fund 1's own, and a fund must
    // not be offered itself as a counterparty.
    EXPECT_TRUE(ids(1, "2").contains(QStringLiteral("6")));
    EXPECT_FALSE(ids(1, "2").contains(QStringLiteral("7"))) << "fund 1's own combination 121";
}

TEST_F(MemStore, FutureKindsAreFoundByMarketAndKind)
{
    TMemStoreRef<IFutureKind> kinds("FutureKind");
    const RFutureKind* k = kinds->GetKind(QStringLiteral("7"), QStringLiteral("IC"));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(GbkDecode(k->Name), QStringLiteral("中证500股指期货"));
    EXPECT_DOUBLE_EQ(k->Multiple, 200);
    // The same kind code in another market is a different key, so asking in market 1 must not fall
    // back to market 7's row.
    EXPECT_EQ(kinds->GetKind(QStringLiteral("1"), QStringLiteral("IC")), nullptr);
}

TEST_F(MemStore, InvestedFundsCarryTheirNetValue)
{
    TMemStoreRef<IInvestFundInfo> funds("InvestFundInfo");
    const RInvestFundinfo* f = funds->GetInvestFund(QStringLiteral("511990SS"));
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->FundType, "3");
    EXPECT_DOUBLE_EQ(f->Nav, 100.0012);
    // The net value comes with the day it was struck, as a yyyymmdd number, so a caller can tell
    // how old the value is.
    EXPECT_EQ(f->NavDate, 20261218);
    EXPECT_EQ(funds->GetInvestFund(QStringLiteral("600000SS")), nullptr);
}

TEST_F(MemStore, DeskSettingsFallBackToTheDefaultOnlyWhenUnset)
{
    TMemStoreRef<IOtcdeskConfig> desk("OtcdeskConfig");
    for (const auto& [key, value] : std::vector<std::pair<QString, QString>>{
             {QStringLiteral("quote_valid_minutes"), QStringLiteral("30")},
             {QStringLiteral("remark_template"), QString()},  // stored empty: not the default
             {QStringLiteral("no_such_key"), QStringLiteral("dflt")}}) {
        // Declared inside the loop so that one key's answer cannot pass for the next one's.
        QString got;
        desk->GetValue(key, QStringLiteral("dflt"), got);
        EXPECT_EQ(got, value) << key.toStdString();
    }
}

TEST_F(MemStore, SearchAndCodeLengthFollowTheSecurities)
{
    AddSecurities();
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    struct Case {
        const char* typed;
        const char* include;
        const char* exclude;
        const char* markets;
        QStringList codes;
    };
    // Typed text is compared with the code, with the pinyin initials regardless of case, and with
    // any part of the name. "60003" finds both codes that begin with it, and "gc" finds GC001's
    // 204001. With nothing typed, the types and markets alone decide the list.
    const std::vector<Case> cases = {
        {"60003", "", "", "", {"600030", "600036"}},
        {"gc", "", "", "", {"204001", "204007"}},  // pinyin initials
        {"安银", "", "", "2", {"000001"}},         // a part of the name
        // types given one letter each
        {"",
         "3",
         "",
         "",
         {"204001", "131810", "204007", "131805", "R001", "R007", "R014", "R028", "IBO001", "IBO007", "IBO014"}},
        {"",
         "1,2",
         "",
         "1",
         {"019547", "019703", "510300", "113050", "191050", "122801", "122802", "505888"}},  // or comma-joined
        {"r0", "", "3", "", {}},                                                             // the repo excluded
    };
    for (const Case& c : cases) {
        QStringList items;
        stocks->SearchStocks(items, QString::fromUtf8(c.typed), QString::fromUtf8(c.include), QString::fromUtf8(c.exclude),
                             QString::fromUtf8(c.markets), 0, false, QString(), 0);
        QStringList codes;
        // The first part of an item is the code as the exchange shows it, 204001, and not the
        // internal 204001SS, so the expected lists hold the short form.
        for (const QString& item : items)
            codes << item.section(QLatin1Char('|'), 0, 0);
        // Both sides are sorted because this test is about which securities are found, not about
        // the order of the results.
        codes.sort();
        QStringList expected = c.codes;
        expected.sort();
        EXPECT_EQ(codes, expected) << c.typed;
    }

    // Two price bands, with an end price of 0 meaning no upper end. A price of 9.99 steps by
    // 0.001; 10 already lies in the second band and steps by 0.01, and so does 1e6. A type without
    // bands, such as type 3 in market 9, gives a step of 0.
    bo_.exec(
        QStringLiteral("insert into tpriceinterval (c_market_no, c_stock_type, en_begin_price, en_end_price, en_price_step) "
                       "values ('9', '0', 0, 10, 0.001), ('9', '0', 10, 0, 0.01)"));
    RefreshMemStore(QStringLiteral("tpriceinterval"));
    // Direction 2 matters at an edge: from 10 downwards the step is 0.001, while 10.01 still steps
    // by 0.01. The price 9.999 + 0.001 is included because a computed price need not be exactly 10
    // in floating point, and it must still get the lower band's step.
    TMemStoreRef<IPriceInterval> steps("Priceinterval");
    // Direction 2 steps down from a band's lower edge in the band below; 0 and 1 take the band
    // the price lies in. Below the first band there is nothing lower to step into.
    for (const auto& [market, type, price, direction, step] :
         std::vector<std::tuple<const char*, const char*, double, int, double>>{{"9", "0", 9.99, 0, 0.001},
                                                                                {"9", "0", 10, 0, 0.01},
                                                                                {"9", "0", 1e6, 0, 0.01},
                                                                                {"1", "3", 1.8, 0, 0.005},
                                                                                {"9", "3", 1, 0, 0},
                                                                                {"9", "0", 10, 1, 0.01},
                                                                                {"9", "0", 10, 2, 0.001},
                                                                                {"9", "0", 9.999 + 0.001, 2, 0.001},
                                                                                {"9", "0", 10.01, 2, 0.01},
                                                                                {"9", "0", 9.99, 1, 0.001},
                                                                                {"9", "0", 0, 2, 0.001}})
        EXPECT_DOUBLE_EQ(steps->GetPriceStep(QString::fromLatin1(market), QString::fromLatin1(type), price, direction), step)
            << market << type << price << " direction " << direction;

    TMemStoreRef<IMarketinfo> markets("Marketinfo");
    // Starting at -1 shows that the call sets its outputs even when it fails. Market 8 has no
    // securities yet, so it returns false and the longest length is 0.
    int longest = -1, shortest = -1;
    EXPECT_FALSE(markets->GetCodeLength(QStringLiteral("8"), longest, shortest));
    EXPECT_EQ(longest, 0);
    // The lengths are counted on the report code, not on the internal one: 00700 and 1234 give 5
    // and 4, while 1234HK would have given 6.
    bo_.exec(
        QStringLiteral("insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type) "
                       "values ('00700HK', '00700', 'TX', '8', '0'), ('1234HK', '1234', 'AB', '8', '0')"));
    RefreshMemStore(QStringLiteral("tstockinfo"));
    EXPECT_TRUE(markets->GetCodeLength(QStringLiteral("8"), longest, shortest));
    EXPECT_EQ(std::pair(longest, shortest), std::pair(5, 4));
    // With two markets the lengths are taken over both together: 6 comes from market 1's codes and
    // 4 from market 8's.
    EXPECT_TRUE(markets->GetCodeLength(QStringLiteral("1,8"), longest, shortest));
    EXPECT_EQ(std::pair(longest, shortest), std::pair(6, 4));
}

TEST_F(MemStore, OperatorSettingsAreTheLoginsAndWriteThrough)
{
    RefreshMemStore(QStringLiteral("toperconfigure"));
    TMemStoreRef<IOperconfigure> conf("Operconfigure");
    QString value;
    conf->ReadValue(QStringLiteral("交易"), QStringLiteral("默认价格类型"), QStringLiteral("x"), value);
    EXPECT_EQ(value, QStringLiteral("0"));  // operator 2's, not operator 3's
    conf->ReadValue(QStringLiteral("交易"), QStringLiteral("无此项"), QStringLiteral("x"), value);
    EXPECT_EQ(value, QStringLiteral("x"));
    // A missing setting gives a record with an empty value here, where most lookups in these tests
    // give null. Callers read Value without a check, so this must stay so.
    const ROperconfigure* missing = conf->GetParam(QStringLiteral("交易"), QStringLiteral("无此项"));
    ASSERT_NE(missing, nullptr);
    EXPECT_STREQ(missing->Value, "");

    // Quotes and a double dash have a meaning in SQL. The text must reach the table and come back
    // exactly as it was typed.
    const QString quoted = QStringLiteral("it's '1' -- kept");
    conf->WriteValue(QStringLiteral("交易"), QStringLiteral("默认价格类型"), quoted, nullptr);
    // No refresh stands between the write and this read, so WriteValue has to update the cached
    // setting as well as the table. The empty default would show up here if the cached entry had
    // been lost.
    conf->ReadValue(QStringLiteral("交易"), QStringLiteral("默认价格类型"), QString(), value);
    EXPECT_EQ(value, quoted);
    EXPECT_EQ(GbkDecode(conf->GetParam(QStringLiteral("交易"), QStringLiteral("默认价格类型"))->Value), quoted);
    // Reads the table itself to show that the write got through, and that operator 3's row with
    // the same key kept its "a".
    EXPECT_EQ(Seeded(QStringLiteral("select l_operator_no, vc_value from toperconfigure where vc_key = '默认价格类型' "
                                    "order by l_operator_no")),
              (QStringList{QStringLiteral("2|") + quoted, QStringLiteral("3|a")}));
}

}  // namespace

// A table on its way from a slow back office holds up only the readers that wait for it:
// tables already cached answer at once, and so does the old copy of the table being reloaded.
TEST_F(MemStore, ASlowLoadStallsNoOtherReader)
{
    QStringList before, during;
    TMemStoreRef<ICurrencyinfo>("Currencyinfo")->FillCurrencies(before);
    // Reading both tables now puts them in the cache before the back office is slowed down. A
    // first read after that point would have to wait for the load, and the timing below would
    // measure that instead.
    TMemStoreRef<IDictionary>("Dictionary")->FillItems(during, 1);
    // The wait further down takes the first journal entry as the sign that the reload has begun.
    // Entries left from earlier queries would end that wait too soon, so they are cleared before
    // the thread starts.
    bo_.office().journal().clear();
    bo_.office().delayService(QStringLiteral("EXECSQL"), 3000);

    // Written by the loader thread and read by the test thread without a lock, hence atomic.
    std::atomic<bool> reloaded{false};
    std::thread loader([&] {
        // The loader thread makes its own join to the back office and ends it with tpterm after
        // the reload, apart from the join the fixture made for the test thread.
        if (AtmiJoin(BackOfficeFixture::kUser, BackOfficeFixture::kPassword) == 0) {
            RefreshMemStore(QStringLiteral("tcurrencyinfo"));
            Atmi().tpterm();
        }
        reloaded = true;
    });
    // the reload is under way once the back office has journaled its query
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls every 5 milliseconds, for at most 10 seconds, so a reload that never starts fails the
    // test instead of hanging it.
    while (bo_.office().journal().entries().isEmpty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(bo_.office().journal().entries().isEmpty());

    const auto start = std::chrono::steady_clock::now();
    QStringList dictionary, currencies;
    TMemStoreRef<IDictionary>("Dictionary")->FillItems(dictionary, 1);
    TMemStoreRef<ICurrencyinfo>("Currencyinfo")->FillCurrencies(currencies);
    const auto waited = std::chrono::steady_clock::now() - start;
    // The reload must still be running when the reads have finished, or they would prove nothing
    // about waiting. The answer from the back office is held for 3000 milliseconds and the reads
    // are allowed 1000, which leaves a wide margin on a slow machine.
    EXPECT_FALSE(reloaded.load());
    EXPECT_LT(waited, std::chrono::milliseconds(1000));
    EXPECT_EQ(dictionary, during);
    // The table being reloaded answers from its old copy: complete, and neither empty nor half
    // filled.
    EXPECT_EQ(currencies, before);
    // The thread refers to local variables of this test and still uses the back office, so it has
    // to end before the delay is lifted and the function returns.
    loader.join();
    bo_.office().clearServiceOverrides();
}

TEST_F(MemStore, MasterRowCarriesTheTrendWindowFields)
{
    bo_.exec(
        QStringLiteral("insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, "
                       "c_hq_class, en_uplimited_price, en_downlimited_price, en_uplimited_check, en_downlimited_check, "
                       "en_ref_price, l_circulation_amount) values ('1A9999', '999999', 'T', '1', '0', 'w', 8.64, 7.07, "
                       "1, 0, 7.85, 2900000000)"));
    RefreshMemStore(QStringLiteral("tstockinfo"));
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    // The row is found by market and report code, 999999, while its internal code is 1A9999. The
    // two share no simple pattern, so the internal code cannot be built from the other.
    const RStockinfo* s = stocks->GetStockByReport(QStringLiteral("1"), QStringLiteral("999999"));
    ASSERT_TRUE(s);
    EXPECT_STREQ(s->HqClass, "w");
    EXPECT_DOUBLE_EQ(s->UpLimitPrice, 8.64);
    EXPECT_DOUBLE_EQ(s->DownLimitPrice, 7.07);
    EXPECT_DOUBLE_EQ(s->UpLimitCheck, 1);
    EXPECT_DOUBLE_EQ(s->DownLimitCheck, 0);
    EXPECT_DOUBLE_EQ(s->RefPrice, 7.85);
    // The amount, 2900000000, is above 2147483647, the largest value of a 32-bit signed integer,
    // so it has to be carried in a wider type.
    EXPECT_DOUBLE_EQ(s->CirculationAmount, 2.9e9);
}

TEST_F(MemStore, AReportCodeIsFoundInItsMarketAndAfterAReload)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    // Turns a missing record into the text "none", so hits and misses can be compared in the same
    // way and a null pointer is not read.
    const auto interOf = [&stocks](const char* Market, const char* Code) {
        const RStockinfo* s = stocks->GetStockByReport(QString::fromLatin1(Market), QString::fromLatin1(Code));
        return s ? QString::fromLatin1(s->InterCode) : QStringLiteral("none");
    };
    // Asking before the rows exist puts a miss on record. The lookups after the reload show that
    // it does not persist.
    EXPECT_EQ(interOf("1", "888801"), QStringLiteral("none"));
    // The same report code is given to a security in market 1 and to another in market 2. The
    // market must decide between them, and market 3 must find neither.
    bo_.exec(
        QStringLiteral("insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type) "
                       "values ('888801SS', '888801', '沪同码', '1', '0'), ('888801SZ', '888801', '深同码', '2', '0')"));
    RefreshMemStore(QStringLiteral("tstockinfo"));
    EXPECT_EQ(interOf("1", "888801"), QStringLiteral("888801SS"));
    EXPECT_EQ(interOf("2", "888801"), QStringLiteral("888801SZ"));
    EXPECT_EQ(interOf("3", "888801"), QStringLiteral("none"));
}

namespace {

TEST_F(MemStore, PushedChangesReachTheCache)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    QStringList found;
    stocks->FindByCode(found, QStringLiteral("600000"));
    ASSERT_FALSE(found.isEmpty());
    // The fourth part of a found item is its market. Taking it from the list keeps the pushed
    // changes aimed at the row that is really cached.
    const QString market = found.first().section(QLatin1Char('|'), 3, 3);
    EXPECT_TRUE(MemStoreSetStopFlag(QStringLiteral("600000"), market, QStringLiteral("1")));
    EXPECT_TRUE(MemStoreSetPriceLimits(QStringLiteral("600000"), market, 11.0, 9.0));
    // The return value tells whether a cached row was changed, so an unknown code gives false and
    // adds no row.
    EXPECT_FALSE(MemStoreSetStopFlag(QStringLiteral("no-such"), market, QStringLiteral("1")));
    stocks->FindByCode(found, QStringLiteral("600000"));
    EXPECT_FALSE(found.isEmpty());  // the changed copy keeps its rows

    TMemStoreRef<IRealdeal> deals("Realdeal");
    const int before = deals->Count();
    // The deal is given pointers to these bytes, so they are held in named variables that live as
    // long as the deal does.
    const QByteArray dir("1"), code("1000001");
    // The time is pushed as hour and minute, 1015. The deal list shows it as 101500, in the form
    // of the loaded deals' hhmmss times, while the per-security list shows 1015.
    RRealdeal d{987654, dir.constData(), 1015, 300, 10.5, code.constData()};
    MemStoreAddRealdeal(d);
    d.DealAmount = 400;
    MemStoreAddRealdeal(d);  // the same serial replaces its row
    // Two pushes with serial 987654 add one row: the second replaces the first, and the item below
    // carries its amount of 400 instead of 300.
    EXPECT_EQ(deals->Count(), before + 1);
    QStringList items;
    deals->FillDeals(items, QString(), QStringLiteral(","));
    EXPECT_TRUE(items.contains(QStringLiteral("987654|1000001|1|400|10.5|101500"))) << items.join(u'\n').toStdString();
    // One security's deals by the minute, pushed and loaded alike (the seed's 09:35:12 buy).
    deals->FillStockDeals(items, QStringLiteral("1000001"));
    EXPECT_EQ(items, QStringList{QStringLiteral("400|10.5|1|1015")});
    deals->FillStockDeals(items, QStringLiteral("600000SS"));
    // A deal loaded from the table has seconds, 93512, and is cut to its minute, 935. Pushed and
    // loaded deals therefore line up in the same per-minute list.
    EXPECT_TRUE(items.contains(QStringLiteral("10000|10.25|1|935"))) << items.join(u'\n').toStdString();
}

TEST_F(MemStore, LoadsEverythingOnItsThreadAndCountsTheTables)
{
    // The program joins in one context every thread shares, as the loader's thread needs.
    testing_support::Atmi().tpterm();
    // The fixture's own join was ended just before, since the loader's thread has to work in the
    // context joined here.
    ASSERT_EQ(testing_support::AtmiJoin(BackOfficeFixture::kUser, BackOfficeFixture::kPassword, 0), 0);
    // Empties the cache first, so that the thread has the tables to load and the position reached
    // below reflects a real run.
    MemStoreFreeAllMemoryData();
    MemStoreInitAllMemoryDataByThread();
    const int count = MemStoreGetMemInitCnt();
    EXPECT_GT(count, 30);
    QElapsedTimer t;
    t.start();
    // The position climbs to the number of tables when loading is complete. A negative position
    // ends the wait early, and 20 seconds is the limit, so a failed load shows up in the check
    // below instead of blocking the run.
    while (MemStoreGetMemInitPosition() >= 0 && MemStoreGetMemInitPosition() < count && t.elapsed() < 20000)
        QThread::msleep(10);
    EXPECT_EQ(MemStoreGetMemInitPosition(), count);
    MemStoreRefreshAllMemStore();
    // A full refresh must leave the position at the end when it returns, so a caller that watches
    // it does not take the cache for half loaded.
    EXPECT_EQ(MemStoreGetMemInitPosition(), count);
    // One table by its class name; a class the cache keeps nothing of reloads nothing.
    EXPECT_NO_THROW(MemStoreRefreshAllMemStore(QStringLiteral("TStockInfo")));
    EXPECT_NO_THROW(MemStoreRefreshAllMemStore(QStringLiteral("TBroker")));
    EXPECT_EQ(MemStoreGetMemInitPosition(), count);
}

}  // namespace

// The login operator's asset units (zhangwei: query on funds 1 and 2, operate on fund 1 and
// the multi-account funds 7, 8 and 20, with the margin-loan units 703 to 709 of fund 7), one a
// line or in one text.
TEST_F(MemStore, OperatorAssetListsFollowTheRights)
{
    RefreshMemStore(QStringLiteral("tasset,topfundright"));
    // The first argument picks the form: "2" puts one unit on a line and "1" joins them with
    // commas. The second is the right asked for. Units are sorted as numbers, which puts 91 before
    // 703; sorted as text they would come the other way round.
    EXPECT_EQ(MemStoreOperatorAssets(QStringLiteral("2"), QStringLiteral("1")),
              QStringLiteral("11\n12\n21\n71\n72\n81\n82\n91\n703\n704\n705\n706\n707\n708\n709"));
    EXPECT_EQ(MemStoreOperatorAssets(QStringLiteral("1"), QStringLiteral("1")),
              QStringLiteral("11,12,21,71,72,81,82,91,703,704,705,706,707,708,709"));
    // Asking for right "2" drops unit 21, since fund 2 grants the operator a query right but not
    // the right to operate. The other units stay.
    EXPECT_EQ(MemStoreOperatorAssets(QStringLiteral("2"), QStringLiteral("2")),
              QStringLiteral("11\n12\n71\n72\n81\n82\n91\n703\n704\n705\n706\n707\n708\n709"));
    // a unit-layer right without its fund's
    bo_.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, vc_rights) "
                            "values (2, '2', 3, 31, '1')"));
    // Unit 31 now appears through its own right, although fund 3 itself grants the operator
    // nothing. It takes its place by number, between 21 and 71, and not at the end.
    RefreshMemStore(QStringLiteral("topfundright"));
    EXPECT_EQ(MemStoreOperatorAssets(QStringLiteral("1"), QStringLiteral("1")),
              QStringLiteral("11,12,21,31,71,72,81,82,91,703,704,705,706,707,708,709"));
}
