// A station reads through the gate and the named queries only its operator's company's rows and
// the shared ones, and no business row before it logs in. Sent as a desk sends them: joined
// over the wire, through the client's own dataset.

#include "framework/data/common/kwerror.h"
#include "framework/data/query/kwdataset.h"
#include "testing/backoffice_fixture.h"

#include <gtest/gtest.h>

namespace {

// Checks which rows three callers get from the same statement: an administrator of company 1, an
// operator of company 6 and a station without a login. Each test binds the station with BindAs,
// reads through a client dataset, and compares the answer with a fixed text or with direct(),
// which asks the back office's database without passing the gate. A binding has to come before the
// read it is meant for. The cases cover plain tables, different ways of naming a table, named
// queries, history, and rows whose fund and unit belong to different companies.
constexpr qint64 kNoLogin = 0, kAdmin = 1, kZhaolei = 16;

class CompanyReadTest : public testing_support::JoinedBackOfficeTest {
protected:
    // The base class sets up the joined back office first, as the inserts copy operator 1's menu
    // rights from its data. With those rights in place, a 0 for operator 16 cannot be put down to
    // a missing menu right.
    void SetUp() override
    {
        JoinedBackOfficeTest::SetUp();
        // Rights do not open another company's rows: 赵磊 of company 6 holds the administrator's.
        bo_.exec(u"insert or replace into topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) select 16, "
                 "vc_menu_no, vc_menu_rights from topmenurights where l_operator_no = 1"_qs);
        // Layer 960 is a row that company 6 sees and the administrator does not, so the boundary
        // is tested in both directions.
        bo_.exec(u"insert into tdimensionlayer (l_dimlayer_id, vc_dimlayer_name, l_company_no) values (960, "
                 "'明远层次', 6)"_qs);
    }

    // The first column of the first row as the dataset reads it, "rows: N" for a count of
    // rows, or "refused" when the gate answers an error.
    QString read(const QString& sql, const QString& query = {}, const QString& condition = {}, bool rows = false,
                 bool history = false)
    {
        // A new dataset for each read keeps settings and rows of the previous caller out of the
        // next answer.
        TKwDataSet q;
        q.SetSyncReq(true);
        if (history)
            q.SetQueryHis(true);
        // A query name takes precedence, and the sql argument is then ignored.
        if (!query.isEmpty()) {
            q.SetQueryName(query);
            q.SetQueryCondition(condition);
        } else {
            q.SetSQLText(sql);
        }
        try {
            q.Open();
        } catch (const KwError&) {
            // The error becomes an ordinary result, so a refused read shows up as a mismatch in
            // the caller's comparison instead of ending the test.
            return u"refused"_qs;
        }
        // An empty result gives "rows: 0" here, while the first-column form below answers "no
        // row".
        if (rows)
            return u"rows: "_qs + QString::number(q.RecordCount());
        return q.IsEmpty() ? u"no row"_qs : q.Fields(0).AsString();
    }
    // Gives the unfenced value, whoever is bound at the moment.
    QString direct(const QString& sql) { return bo_.office().database().scalar(sql).toString(); }
};

TEST_F(CompanyReadTest, AStationReadsItsOwnCompanysRowsOnly)
{
    const QString all = u"all"_qs;  // what the back office itself counts
    struct Case {
        const char* what;
        QString sql;
        QString count;  // the back office's own count of the rows, for "all"
        QString admin, zhaolei, noLogin;
    };
    // The later cases hide the table behind an alias, a sub-query, a qualifier, a schema name or
    // quotes, and the same boundary must hold for each spelling. The securities are the contrast:
    // they are shared, so even a station without a login counts them all.
    const Case cases[] = {
        {"instructions", u"select count(*) from tinstruction"_qs, u"select count(*) from tinstruction"_qs, all, u"0"_qs,
         u"0"_qs},
        {"instruction lines", u"select count(*) from tinstructionstock"_qs, u"select count(*) from tinstructionstock"_qs,
         all, u"0"_qs, u"0"_qs},
        {"entrusts", u"select count(*) from tentrusts"_qs, u"select count(*) from tentrusts"_qs, all, u"0"_qs, u"0"_qs},
        {"positions", u"select count(*) from tunitstock"_qs, u"select count(*) from tunitstock"_qs, all, u"0"_qs, u"0"_qs},
        {"units", u"select count(*) from tasset"_qs, u"select count(*) from tasset"_qs, all, u"0"_qs, u"0"_qs},
        {"fund rights", u"select count(*) from topfundright"_qs, u"select count(*) from topfundright"_qs, all, u"0"_qs,
         u"0"_qs},
        {"another's menu rights", u"select count(*) from topmenurights where l_operator_no = 2"_qs,
         u"select count(*) from topmenurights where l_operator_no = 2"_qs, all, u"0"_qs, u"0"_qs},
        {"a join under aliases", u"select count(*) from tentrusts e, tfundinfo f where f.l_fund_id = e.l_fund_id"_qs,
         u"select count(*) from tentrusts e, tfundinfo f where f.l_fund_id = e.l_fund_id"_qs, all, u"0"_qs, u"0"_qs},
        {"a sub-query", u"select count(*) from tasset where l_fund_id in (select l_fund_id from tfundinfo)"_qs,
         u"select count(*) from tasset"_qs, all, u"0"_qs, u"0"_qs},
        {"a table named with its qualifier", u"select count(*) from tinstruction where tinstruction.l_fund_id > 0"_qs,
         u"select count(*) from tinstruction where l_fund_id > 0"_qs, all, u"0"_qs, u"0"_qs},
        {"company 6's own layer",
         u"select count(*) from tdimensionlayer where l_dimlayer_id = 960"_qs,
         {},
         u"0"_qs,
         u"1"_qs,
         u"0"_qs},
        {"the shared securities", u"select count(*) from tstockinfo"_qs, u"select count(*) from tstockinfo"_qs, all, all,
         all},
        {"through the schema's name", u"select count(*) from main.tinstruction"_qs, u"select count(*) from tinstruction"_qs,
         all, u"0"_qs, u"0"_qs},
        {"through a quoted name", u"select count(*) from \"tinstruction\" i"_qs, u"select count(*) from tinstruction"_qs,
         all, u"0"_qs, u"0"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString everything = c.count.isEmpty() ? QString() : direct(c.count);
        // If the table were empty, "all" would equal the 0 expected of the others and the case
        // would prove nothing. Company 6's layer has no count statement and uses fixed numbers
        // instead.
        if (!c.count.isEmpty()) {
            ASSERT_NE(everything, u"0"_qs) << "the demo holds such rows";
        }
        // Replaces the marker "all" with the back office's count and leaves other texts alone, so
        // "0" stays "0".
        const auto expected = [&](const QString& e) { return e == all ? everything : e; };
        BindAs(kAdmin);
        EXPECT_EQ(read(c.sql), expected(c.admin)) << "admin";
        BindAs(kZhaolei);
        EXPECT_EQ(read(c.sql), expected(c.zhaolei)) << "zhaolei";
        BindAs(kNoLogin);
        EXPECT_EQ(read(c.sql), expected(c.noLogin)) << "no login";
    }
}

TEST_F(CompanyReadTest, NamedQueriesAndHistoryKeepTheBoundary)
{
    struct Case {
        const char* what;
        QString sql, query, condition;
        bool history;
        QString admin, zhaolei, noLogin;
    };
    // These cases ask for whole rows, so the outcome is a row count. An empty result counts as
    // "rows: 0" and is not an error.
    const Case cases[] = {
        {"the units list", {}, u"FundAsset"_qs, u"l_asset_id=11"_qs, false, u"rows: 1"_qs, u"rows: 0"_qs, u"rows: 0"_qs},
        {"yesterday's deals", u"select * from trealdeal"_qs, {}, {}, true, u"rows: %1"_qs, u"rows: 0"_qs, u"rows: 0"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString admin = c.admin;
        // The statement names trealdeal, but with the history flag set the administrator's
        // expected count is taken from thisrealdeal.
        if (admin.contains(u"%1"))
            admin = admin.arg(direct(u"select count(*) from thisrealdeal"_qs));
        BindAs(kAdmin);
        EXPECT_EQ(read(c.sql, c.query, c.condition, true, c.history), admin) << "admin";
        BindAs(kZhaolei);
        EXPECT_EQ(read(c.sql, c.query, c.condition, true, c.history), c.zhaolei) << "zhaolei";
        BindAs(kNoLogin);
        EXPECT_EQ(read(c.sql, c.query, c.condition, true, c.history), c.noLogin) << "no login";
    }
}

TEST_F(CompanyReadTest, ARowsFundAndUnitDecideWhoReadsIt)
{
    // Funds and units of both companies, one the system's, and ids nobody knows.
    bo_.exec(u"insert into tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date) values "
             "(960, 'MY960', '明远一号', 6, 20270106), (961, 'XT961', '系统账户', 0, 20270106);"
             "insert into tasset (l_asset_id, l_fund_id, vc_asset_name) values (96000, 960, '明远单元'), "
             "(96010, 961, '系统单元'), (96020, 999999, '无账户单元')"_qs);
    // Fund and unit are kept as text because they go into the insert unquoted, which lets "null"
    // become a real null.
    struct Case {
        const char* what;
        const char* fund;
        const char* unit;
        const char* admin;
        const char* zhaolei;
    };
    // Fund and unit must both admit the reader. Fund 1 with unit 96000, which hangs on company 6's
    // fund 960, is read by neither operator. A null, the system's company 0, or an id that leads
    // to no known fund does not restrict, so unit 96020 on the absent fund 999999 is open to both.
    const Case cases[] = {
        {"company 1's fund and unit", "1", "11", "1", "0"},
        {"company 6's fund, no unit", "960", "null", "0", "1"},
        {"company 6's fund and unit", "960", "96000", "0", "1"},
        {"company 1's fund with company 6's unit", "1", "96000", "0", "0"},
        {"company 6's fund with company 1's unit", "960", "11", "0", "0"},
        {"the system's fund and unit", "961", "96010", "1", "1"},
        {"neither fund nor unit", "null", "null", "1", "1"},
        {"a fund nobody knows", "999999", "null", "1", "1"},
        {"a unit of a fund nobody knows", "null", "96020", "1", "1"},
        {"a unit nobody knows", "null", "999998", "1", "1"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows of earlier cases stay in the table, so each case gets its own id, FENCE1, FENCE2
        // and so on, and its count can be just 0 or 1.
        const QString id = u"FENCE"_qs + QString::number(++n);
        bo_.exec(u"insert into tstockholder (vc_stockholder_id, vc_stockholder_name, c_market_no, l_fund_id, l_asset_id) "
                 "values ('%1', '股东', '1', %2, %3)"_qs.arg(id, QLatin1String(c.fund), QLatin1String(c.unit)));
        const QString sql = u"select count(*) from tstockholder where vc_stockholder_id = '%1'"_qs.arg(id);
        // Proves that the row exists, so a later 0 comes from the gate and not from a failed
        // insert.
        ASSERT_EQ(direct(sql), u"1"_qs);
        BindAs(kAdmin);
        EXPECT_EQ(read(sql), QLatin1String(c.admin)) << "admin";
        BindAs(kZhaolei);
        EXPECT_EQ(read(sql), QLatin1String(c.zhaolei)) << "zhaolei";
        BindAs(kNoLogin);
        // Without a login even the rows open to both operators stay hidden.
        EXPECT_EQ(read(sql), u"0"_qs) << "no login";
    }
}

TEST_F(CompanyReadTest, RowsReadThroughTheFenceKeepTheirColumnsAndEdits)
{
    // A star gives the table's own columns, and an edit finds its row by the identifier read.
    BindAs(kAdmin);
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(u"select * from tasset where l_asset_id = 11"_qs);
    q.Open();
    ASSERT_FALSE(q.IsEmpty());
    EXPECT_EQ(q.FieldCount(), direct(u"select count(*) from pragma_table_info('tasset')"_qs).toInt());
    // The row identifier must not appear among the fields a caller can list.
    EXPECT_EQ(q.FindField(u"rowid"_qs), nullptr);
}

}  // namespace
