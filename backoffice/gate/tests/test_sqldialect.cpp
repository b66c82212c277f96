// The statements the client sends in its dialect, run on SQLite: text in, rows out.

#include "backoffice/gate/dialectfunctions.h"
#include "backoffice/gate/sqldialect.h"
#include "backoffice/gate/sqlsession.h"
#include "backoffice/gate/tests/gatetestdb.h"
#include "framework/data/common/kwerror.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

using gatetest::TestDb;

namespace {

// Rows of a query in the dialect as "v|v;v|v"; dates as D:yyyy-MM-dd HH:mm:ss, null as <null>.
QString run(TestDb& db, const QString& dialect)
{
    gate::SqlSession session(db.db());
    Statement stmt = session.Prepare(dialect, {});
    QStringList rows;
    while (session.Step(stmt)) {
        QStringList row;
        for (int i = 0; i < stmt.columnCount(); ++i) {
            sqlite3_value* v = sqlite3_column_value(stmt.handle(), i);
            if (sqlite3_value_type(v) == SQLITE_NULL)
                row << QStringLiteral("<null>");
            else if (sqlite3_value_subtype(v) == unsigned(gate::kDateSubtype))
                row << u"D:"_qs + gate::FromDayNumber(sqlite3_value_double(v)).toString(u"yyyy-MM-dd HH:mm:ss"_qs);
            else
                row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)));
        }
        rows << row.join(u'|');
    }
    return rows.join(u';');
}

QString errorOf(TestDb& db, const QString& dialect)
{
    try {
        gate::SqlParams none;
        gate::SqlSession(db.db()).Execute(dialect, none);
    } catch (const KwError& e) {
        return e.message();
    }
    return {};
}

struct Case {
    const char* what;
    const char* dialect;
    const char* rows;
};

class RewriterRows : public ::testing::TestWithParam<Case> { };

TEST_P(RewriterRows, RunsOnSqlite)
{
    TestDb db;
    db.exec(u"insert into tuserstate (l_operator_no, l_login_id, l_refresh_date, l_refresh_time, c_state) values"
            " (2, 'A', 20260305, 90707, '1'), (3, 'B', 20260305, 90705, '1');"
            "insert into tarnlocktable values (20260305, 90000, 'tstockinfo', '600000SS', 2, '3', 1, 'A'),"
            " (20260305, 90000, 'tstockinfo', '600000SS', 3, '2', 1, 'B');"_qs);
    const Case& c = GetParam();
    try {
        EXPECT_EQ(run(db, QString::fromUtf8(c.dialect)), QString::fromUtf8(c.rows)) << c.what;
    } catch (const KwError& e) {
        ADD_FAILURE() << c.what << ": " << e.message().toStdString() << "\n"
                      << gate::RewriteDialectSql(QString::fromUtf8(c.dialect)).toStdString();
    }
}

const Case kCases[] = {
    {"server time through dual",
     "select to_date(to_char(sf_init_date)||to_char(sf_get_inttime,'fm000000'),'yyyymmddhh24miss') dt from dual",
     "D:2026-03-05 09:08:07"},
    {"database time", "select sysdate from dual", "D:2026-03-05 09:08:07"},
    {"a position's price behind an index hint: the last price, null for an unknown security",
     "select /*+ index(b IDX_TUNITSTOCK_ASSET) */ sf_avg_price(1, '600000SS', '1', 0, 2, 2), "
     "nvl(SF_AVG_PRICE(1, 'NOSUCHSS', '1', 0, 2, 2), -1) from dual",
     "7.85|-1"},
    {"pager window, page 2 of 2 rows",
     "select * from (select tp.*, rownum rn from (select vc_inter_code from tstockinfo order by vc_inter_code) tp "
     "where rownum <= 4) where rn >= 3",
     "000063SZ|3;000300SS|4"},
    {"pager window, first page",
     "select * from (select tp.*, rownum rn from (select c_market_no from tmarketinfo order by c_market_no desc) tp "
     "where rownum <= 100) where rn >= 1",
     "H|1;9|2;7|3;6|4;5|5;4|6;3|7;2|8;1|9"},
    {"row limit of a named query's condition, in its parentheses",
     "select c_market_no from tmarketinfo where 1=1 and ((rownum<=1)) order by c_market_no", "1"},
    {"a parenthesised condition that only starts and ends with a parenthesis stays a condition",
     "select c_market_no from tmarketinfo where (c_market_no) = ('2')", "2"},
    {"live record locks: 60 seconds old blocks, 62 does not",
     "select a.vc_operate_table, a.l_operator_no, a.c_flag from tarnlocktable a, (SELECT distinct l_operator_no, "
     "l_login_id FROM tuserstate WHERE (sysdate - to_date(l_refresh_date || to_char(l_refresh_time, '000000'),  "
     "'YYYY-MM-DD hh24:mi:ss')) * 24 * 60 * 60 <= 61 and c_state = '1') b where  a.vc_operate_table = 'tstockinfo' "
     "and a.vc_operate_key= '600000SS' and a.l_company_no = 1 and a.l_operator_no = b.l_operator_no  and "
     "a.l_login_id = b.l_login_id  order by a.l_login_id ",
     "tstockinfo|2|3"},
    {"row identifier under kw_sys_rowid",
     "select t.vc_inter_code,rowidtochar(t.rowid) kw_sys_rowid from tstockinfo t where t.vc_inter_code='600000SS'",
     "600000SS|1"},
    {"star qualified by the write-back rewrite",
     "select \ntmarketinfo.\n--kw_Inter_Sql\n*,rowidtochar(tmarketinfo.rowid) kw_sys_rowid from tmarketinfo "
     "where c_market_no = '2'",
     "2|深圳|00|93000|113000|130000|150000|0|0|8|1|CN|1|16|2"},
    {"number masks",
     "select to_char(5,'000000'), to_char(5,'fm000000'), to_char(30101,'fm000000'), "
     "to_char(-42,'000000'), to_char(1234.5,'fm9,999.00'), to_char(0.5) from dual",
     " 000005|000005|030101|-000042|1,234.50|.5"},
    {"date masks",
     "select to_char(sysdate,'yyyy-mm-dd hh24:mi:ss'), to_char(sysdate,'yyyymmdd'), "
     "to_char(trunc(sysdate),'hh24miss'), to_char(sysdate - 1, 'yyyymmdd') from dual",
     "2026-03-05 09:08:07|20260305|000000|20260304"},
    {"ranks within partitions, as the approval lines number their steps",
     "select n, row_number() over (partition by g, h order by n desc) r, dense_rank() over (order by g, h) d from "
     "(select 1 n, 'a' g, 'x' h from dual union all select 2, 'a', 'x' from dual union all select 3, 'b', 'x' from "
     "dual) order by n",
     "1|2|1;2|1|1;3|1|2"},
    {"bond analytics, one number each: years left, convexity, modified maturity, 0 without a date",
     "select round(sf_get_bond_maturity(1, '1', '019703SS', 100, 20260305, '1', '1', 100, 1, 10, 0.03, 20230615, "
     "20270305, '0', 1), 4), round(sf_get_bond_convexity('019703SS', 100, 20260305, 0, '1', '1', 100, 1, 10, 0.03, "
     "20230615, 20270305, '0', 1), 4), round(sf_get_bond_maturityadjust('1', 1, 0.05, 1, 10, 20270305, 20260305), 4), "
     "sf_get_bond_maturity(1, '1', '019703SS', 100, 0, '1', '1', 100, 1, 10, 0.03, 0, 20270305, '0', 1) from dual",
     "1.0|2.0|0.9524|0.0"},
    {"date literal of the edit write-back",
     "select to_char(TO_DATE('20240305 09:08:07','yyyymmdd hh24:mi:ss'), 'yyyy-mm-dd hh24:mi:ss'), "
     "to_char(add_months(to_date('20240131','yyyymmdd'), 1), 'yyyymmdd') from dual",
     "2024-03-05 09:08:07|20240229"},
    {"nvl, decode, sign",
     "select nvl(null,'x'), nvl('a','x'), decode(2,1,'one',2,'two','other'), "
     "decode(9,1,'one','other'), decode(null,null,'n','v'), sign(-3), sign(0) from dual",
     "x|a|two|other|n|-1|0"},
    {"the empty text is null", "select nvl('', 'empty'), count(*) from dual where '' is null", "empty|1"},
    {"concatenation reads null as empty", "select 'a' || null || 'b', l_date || '' from TTradeDate where l_date = 20260102",
     "ab|20260102"},
    {"(+) outer join keeps funds without a matching unit",
     "select f.l_fund_id, a.l_asset_id from tfundinfo f, tasset a where f.l_fund_id = a.l_fund_id(+) "
     "and a.vc_asset_name(+) like '%主单元' order by f.l_fund_id",
     "1|<null>;2|21;3|31;4|<null>;5|<null>;6|<null>;7|<null>;8|<null>;20|91;38|<null>"},
    {"(+) on the left side", "select count(*) from tasset a, tfundinfo f where a.l_fund_id(+) = f.l_fund_id", "36"},
    {"sequence", "select seqsystemlogno.nextval, seqsystemlogno.currval from dual", "1|1"},
    {"instr compares as a number with a text",
     "select count(*) from tfundinfo where instr(',1,3,', ','||l_fund_id||',') > '0' "
     "and instr(instr('ab','b'), '2') > '0'",
     "2"},
    {"real division", "select 7/2, trunc(7/2), trunc(-7.5), trunc(2.9999995 + 0.000001) from dual", "3.5|3|-7|3"},
    {"minus", "select c_market_no from tmarketinfo minus select '2' from dual", "1;3;4;5;6;7;9;H"},
    {"previous trade days (count-th trade day)",
     " select l_DATE iReturnDate from (    SELECT l_DATE FROM  TMarketTradeDay     where l_date < 20260305 and "
     "c_trade_flag = '1' and vc_tradeday_type='00'    order by l_date desc) where rownum <= 3",
     "20260304;20260303;20260302"},
    {"nearest trade day after a calendar shift",
     " select Min(l_DATE) iReturnDate  from TMarketTradeDay where  l_date >= "
     "to_number(to_char(to_date(20260306,'yyyymmdd')+1,'yyyymmdd'))  and c_trade_flag = '1' and vc_tradeday_type='00'",
     "20260309"},
    {"calendar days back", " select to_number(to_char(to_date(20260305,'yyyymmdd')+-3,'yyyymmdd'))  iReturnDate from dual",
     "20260302"},
    {"not a trade day", "select l_date from TTradeDate where c_trade_date = '1' and l_date=20260307", ""},
    {"menu right defined", "select count(*) count from TMENURIGHTS a  where a.vc_menu_no='9001'   and a.c_rights_id='1'",
     "1"},
    {"aliases in any case", "SELECT t.c_account_mode FROM tcompanyinfo T WHERE T.l_Company_No = 1", "1"},
    {"business date of funds", "select distinct l_business_date from tfundinfo a where l_fund_id in (1,2) and 1=1 ",
     "20260305"},
    {"between keeps its and",
     "select count(*) from TTradeDate where l_date between 20260302 and 20260306 and c_trade_date = '1'", "5"},
    {"rownum = 1", "select c_market_no from tmarketinfo where rownum = 1 order by c_market_no", "1"},
    {"substr from 0, lpad, instr", "select substr('600000SS', 0, 6), lpad('7', 3, '0'), instr('a,b,c', ',', 1, 2) from dual",
     "600000|007|4"},
    // The empty text is null: a replacement by it removes, a search for it leaves the text.
    {"replace by the empty text", "select replace('12', '2', ''), replace('12', '', 'x'), replace('123', '2') from dual",
     "1|12|13"},
    {"units of account groups",
     "select l_asset_id from TGroupFundCombi where instr(',' || '1,9' || ',', ',' || L_GROUP_ID || ',') > 0 "
     "order by l_asset_id",
     "11;21;71;72;81;82;91"},
    {"a bare order-by name is the select list's column",
     "select a.c_market_no, b.vc_market_name from tmarketinfo a, tmarketinfo b where a.c_market_no = b.c_market_no "
     "and a.c_market_no in ('1', '2') order by c_market_no desc",
     "2|深圳;1|上海"},
    {"for update goes", "select c_market_no from tmarketinfo where c_market_no = '1' for update nowait", "1"},
    {"calendar date moved by days",
     "select to_number(to_char(to_date(20260228,'yyyymmdd')+1,'yyyymmdd'))  iReturnDate from dual", "20260301"},
    {"the next trade days: rownum over an ordered sub-query",
     " select l_DATE iReturnDate from (      SELECT l_DATE FROM TMarketTradeDay     where l_date > 20260305 and "
     "c_trade_flag = '1' and vc_tradeday_type='00'    order by l_date)where rownum <= 2",
     "20260306;20260309"},
    {"traders of every listed fund",
     "select a.l_operator_no\r\n  from topfundright a, toperator b\r\n where a.c_layer = '1'\r\n"
     "   and instr(',' || '1,2' || ',', ',' ||  a.l_fund_id  || ',') > 0\r\n   and b.l_company_no = 1\r\n"
     "   and b.c_trader_flag = '1'\r\n   and instr(a.vc_rights,'1')>0 \r\n   and a.l_operator_no = b.l_operator_no\r\n"
     "   group by a.l_operator_no having count( a.l_operator_no)>=2",
     "2"},
    {"a stock-pool tree walked from the top, level the depth, the filter after the walk",
     "select vc_trade_name, level from ttradetypes where c_trade_type = '5' and l_fund_id = -1 and c_stockpool_type = '1' "
     "connect by prior l_serial_id = l_parent_id "
     "start with l_parent_id = -1 order by level",
     "公司股票池|1;核心池|2;重点池|3"},
    {"a tree under an alias, prior on the right, from one node",
     "select t.l_serial_id, level lv from ttradetypes t start with t.l_serial_id = 1 "
     "connect by t.l_parent_id = prior t.l_serial_id order by lv desc, t.l_serial_id",
     "2|2;3|2;1|1"},
    {"a walk without an order of its own comes depth-first, each node right after its parent",
     "select l_serial_id, level from ttradetypes where c_trade_type = '1' start with l_parent_id = -1 "
     "connect by prior l_serial_id = l_parent_id",
     "100|1;101|2;102|2;110|1;111|2;120|1"},
    {"the deepest pool holding a node",
     "select vc_trade_name from (select vc_trade_name, level lv from ttradetypes where l_serial_id in (10, 11) "
     "start with l_parent_id = -1 connect by prior l_serial_id = l_parent_id order by level desc) where rownum = 1",
     "核心池"},
};

INSTANTIATE_TEST_SUITE_P(Statements, RewriterRows, ::testing::ValuesIn(kCases), testing_support::ByField(&Case::what));

// A block's statements reach the rewriter as tokens that point into the block's text: they
// must read and rewrite exactly as the statement's own text does.
TEST(Rewriter, TokensRewriteAsTheirText)
{
    QStringList statements;
    for (const Case& c : kCases)
        statements << QString::fromUtf8(c.dialect);
    statements << u"select \"Mixed\" , 'It''s' || x , 1.5e-3 , :P1 , a(+) , b ^= c , d != e , f := g , h => i from t"_qs
               << u"update T a set a.x = 'Q' where y >= 2 -- note\r\n and z <= 3 /* more */ and w <> 4"_qs;
    for (const QString& sql : statements) {
        const std::vector<gate::SqlToken> owned = gate::TokenizeDialectSql(sql);
        QString copy = sql;  // the view's text, detached from the one the owned tokens came from
        copy.detach();
        const std::vector<gate::SqlToken> view = gate::TokenizeDialectSqlView(copy);
        ASSERT_EQ(view.size(), owned.size()) << sql.toStdString();
        for (size_t i = 0; i < owned.size(); ++i) {
            EXPECT_EQ(view[i].kind, owned[i].kind) << sql.toStdString() << " @" << i;
            EXPECT_EQ(view[i].text, owned[i].text) << sql.toStdString() << " @" << i;
            EXPECT_EQ(view[i].lower, owned[i].lower) << sql.toStdString() << " @" << i;
        }
        QString fromText, fromTokens;
        try {
            fromText = gate::RewriteDialectSql(sql);
        } catch (const KwError& e) {
            fromText = e.message();
        }
        try {
            fromTokens = gate::RewriteDialectTokens(view);
        } catch (const KwError& e) {
            fromTokens = e.message();
        }
        EXPECT_EQ(fromTokens, fromText) << sql.toStdString();
    }
    // a statement's own nesting is bounded as its text's is
    const auto failure = [](const auto& rewrite) {
        try {
            rewrite();
        } catch (const KwError& e) {
            return e.message();
        }
        return QString();
    };
    const QString deep = u"select "_qs + QString(300, u'(') + u"1"_qs + QString(300, u')') + u" from dual"_qs;
    std::vector<gate::SqlToken> tokens{gate::SqlToken{gate::SqlToken::Ident, u"select"_qs, u"select"_qs}};
    for (int i = 0; i < 300; ++i)
        tokens.push_back(gate::SqlToken{gate::SqlToken::LParen, u"("_qs, u"("_qs});
    tokens.push_back(gate::SqlToken{gate::SqlToken::Number, u"1"_qs, u"1"_qs});
    for (int i = 0; i < 300; ++i)
        tokens.push_back(gate::SqlToken{gate::SqlToken::RParen, u")"_qs, u")"_qs});
    EXPECT_TRUE(failure([&] { gate::RewriteDialectSql(deep); }).startsWith(u"ORA-00900"_qs));
    EXPECT_TRUE(failure([&] { gate::RewriteDialectTokens(tokens); }).startsWith(u"ORA-00900"_qs));
}

TEST(Rewriter, TextOfThePagerWindow)
{
    EXPECT_EQ(
        gate::RewriteDialectSql(u"select * from (select tp.*, rownum rn from (select a from t) tp where rownum <= 200) "
                                "where rn >= 101"_qs),
        u"select * from (select tp.*, row_number() over() rn from (select a from t) tp limit 200) where rn >= 101"_qs);
    EXPECT_EQ(gate::RewriteDialectSql(u"delete tarnlocktable t where t.l_operator_no = 1"_qs),
              u"delete from tarnlocktable as t where t.l_operator_no = 1"_qs);
    EXPECT_EQ(gate::RewriteDialectSql(u"select a.x from a, b where a.k = b.k(+) and b.z(+) = 1"_qs),
              u"select a.x from a left join b on (a.k = b.k) and (b.z = 1)"_qs);
    EXPECT_EQ(gate::RewriteDialectSql(u"select s.nextval, sysdate from dual;"_qs),
              u"select nextval('s'), sysdate() from dual"_qs);
}

TEST(Rewriter, TreeWalkIsARecursiveQuery)
{
    EXPECT_EQ(gate::RewriteDialectSql(u"select a.k, level from t a where a.x = 1 start with a.p = -1 "
                                      "connect by prior a.k = a.p order by level"_qs),
              u"with recursive kw_tree as (select a.rowid kw_rowid, a.k kw_key, 1 kw_level, ifnull(',', '') || "
              "ifnull(a.k, '') || ifnull(',', '') kw_path from t a where (a.p = - 1) union all select a.rowid, a.k, "
              "kw_p.kw_level + 1, ifnull(kw_p.kw_path, '') || ifnull(a.k, '') || ifnull(',', '') from t a, kw_tree kw_p "
              "where a.p = kw_p.kw_key and cast(instr(kw_p.kw_path, ifnull(',', '') || ifnull(a.k, '') || "
              "ifnull(',', '')) as integer) = 0) select a.k, kw_level from kw_tree kw_t join t a on a.rowid = "
              "kw_t.kw_rowid where a.x = 1 order by kw_level"_qs);
    // a cycle ends its branch instead of walking for ever
    TestDb db;
    db.exec(u"update ttradetypes set l_parent_id = 12 where l_serial_id = 10"_qs);
    EXPECT_EQ(run(db, u"select l_serial_id from ttradetypes start with l_serial_id = 10 "
                      "connect by prior l_serial_id = l_parent_id order by level"_qs),
              u"10;11;12"_qs);
    // the walked rows are the table's own, column for column
    EXPECT_EQ(run(db, u"select * from ttradetypes where l_serial_id = 101 start with l_parent_id = -1 "
                      "connect by prior l_serial_id = l_parent_id"_qs),
              run(db, u"select * from ttradetypes where l_serial_id = 101"_qs));
}

TEST(Rewriter, FailuresAreDialectErrors)
{
    TestDb db;
    // The failures below change no row: "delete from tstockinfo" must not have run.
    const QString securities = db.rows(u"select count(*) from tstockinfo"_qs).front().front();
    ASSERT_GT(securities.toInt(), 0);
    const struct {
        const char* sql;
        const char* code;
    } cases[] = {
        {"select * from tnosuchtable", "ORA-00942"},
        {"select nosuchcolumn from dual", "ORA-00904"},
        {"select 1 2 3 from dual", "ORA-00900"},
        {"select 'open from dual", "ORA-01756"},
        {"select 1 from dual; delete from tstockinfo", "ORA-00911"},
        {"insert into tdictionary values (10034, '1', 'dup', 0)", "ORA-00001"},
        {"select to_date('20261399', 'yyyymmdd') from dual", "ORA-01843"},
        {"select to_number('abc') from dual", "ORA-01722"},
        {"select nosuchseq.nextval from dual", "ORA-02289"},
        {"select a.x from tasset a, tfundinfo f where a.l_fund_id(+) = f.l_fund_id or 1 = 1", "ORA-01719"},
        {"select 1 from tasset a, tfundinfo f start with a.l_asset_id = 1 connect by prior a.l_asset_id = a.l_fund_id",
         "ORA-00900"},
        {"select 1 from tasset connect by prior l_asset_id = l_fund_id", "ORA-00900"},
    };
    const QString deep = u"select "_qs + QString(100000, u'(') + u"1"_qs + QString(100000, u')') + u" from dual"_qs;
    EXPECT_TRUE(errorOf(db, deep).startsWith(u"ORA-00900"_qs));
    QString deepBlock;
    for (int i = 0; i < 5000; ++i)
        deepBlock += u"begin "_qs;
    EXPECT_TRUE(errorOf(db, deepBlock).startsWith(u"ORA-06550"_qs));
    for (const auto& c : cases)
        EXPECT_TRUE(errorOf(db, QString::fromUtf8(c.sql)).startsWith(QLatin1String(c.code)))
            << c.sql << " -> " << errorOf(db, QString::fromUtf8(c.sql)).toStdString();
    EXPECT_EQ(db.rows(u"select count(*) from tstockinfo"_qs).front().front(), securities);
}

TEST(Rewriter, StatementsChangeRows)
{
    TestDb db;
    gate::SqlSession session(db.db());
    gate::SqlParams none;
    EXPECT_EQ(session.Execute(u"insert into tarnlocktable(l_operate_date,l_operate_time,vc_operate_table,vc_operate_key,"
                              "l_operator_no,c_flag,l_company_no, l_login_id)  values(20260305, 90807, 'tfundinfo', '1', 2, "
                              "'3', 1, 'A')"_qs,
                              none),
              1);
    EXPECT_EQ(session.Execute(u"insert into tsystemlog (l_serial_no, l_date, l_operator_no, vc_sysname, l_cancel_flag, "
                              "c_client_type) values (seqsystemlogno.nextval, sf_init_date, 1, 'K52', 0, '2')"_qs,
                              none),
              1);
    EXPECT_EQ(db.rows(u"select l_serial_no, l_date from tsystemlog"_qs).front().join(u'|'), u"1|20260305"_qs);
    EXPECT_EQ(session.Execute(u"delete tarnlocktable t where t.vc_operate_table = 'tfundinfo' and t.l_operator_no = 2 "
                              "and t.l_company_no = 1"_qs,
                              none),
              1);
    EXPECT_EQ(session.Execute(u"update tcompanyinfo t set t.c_status = '2' where t.l_company_no = 1"_qs, none), 1);
    EXPECT_EQ(session.Execute(u"update tarnlocktable set l_operator_no = 9 where rowid = '99'"_qs, none), 0);
}

}  // namespace
