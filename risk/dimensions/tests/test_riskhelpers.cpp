// The shared helper routines: chunked conditions and text helpers by table, and the pool,
// rule, log and grid routines against the demo desk's back office (operator 4, wangfang).
#include "risk/dimensions/riskhelpers.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/syspublic.h"
#include "risk/dimensions/tests/riskdeskfixture.h"

#include <QTableView>

#include <gtest/gtest.h>

namespace {

using namespace risk;

// Counts from 1, so the last value equals n; the checks below use the case's size as the expected
// last number for that reason.
QStringList Numbers(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QString::number(i);
    return out;
}

TEST(RiskHelpers, InListConditions)
{
    // No values give no condition at all instead of an empty pair of brackets, so a caller that
    // puts the result behind a where needs at least one value. Kind 1 writes the values bare; kind
    // 2 quotes them and doubles a quote inside.
    EXPECT_EQ(BuildInListCondition(QStringLiteral("a.l_fund_id"), 1, {}), QString());
    EXPECT_EQ(BuildInListCondition(QStringLiteral("c"), 2, {QStringLiteral("o'k"), QStringLiteral("b")}),
              QStringLiteral(" ( (c in ('o''k','b') ) ) "));
    struct Case {
        int values;
        int lists;
    };
    // One list holds up to 1000 values: 1000 fit in one, 1001 need a second, and 2500 split into
    // 1000, 1000 and 500. The lists are joined with or, hence one or fewer than there are lists.
    for (const Case c : {Case{1000, 1}, Case{1001, 2}, Case{2500, 3}}) {
        const QString cond = BuildInListCondition(QStringLiteral("a.l_fund_id"), 1, Numbers(c.values));
        EXPECT_EQ(cond.count(QStringLiteral("a.l_fund_id in (")), c.lists) << c.values;
        EXPECT_EQ(cond.count(QStringLiteral(" or (")), c.lists - 1) << c.values;
        EXPECT_TRUE(cond.startsWith(QStringLiteral(" ( (a.l_fund_id in (1,"))) << c.values;
        EXPECT_TRUE(cond.endsWith(QStringLiteral("%1) ) ) ").arg(c.values))) << c.values;
    }
    // Pins the seam itself: value 1000 closes the first list and 1001 stands alone in the second,
    // both inside the outer brackets.
    const QString split = BuildInListCondition(QStringLiteral("x"), 1, Numbers(1001));
    EXPECT_TRUE(split.contains(QStringLiteral(",1000) )  or (x in (1001) ) "))) << split.toStdString();

    // An empty text means no values, but an empty item between two separators is kept as a value
    // of its own.
    EXPECT_EQ(BuildInListConditionFromText(QStringLiteral("c"), 2, QString(), QLatin1Char(',')), QString());
    EXPECT_EQ(BuildInListConditionFromText(QStringLiteral("c"), 2, QStringLiteral("a,,b"), QLatin1Char(',')),
              QStringLiteral(" ( (c in ('a','','b') ) ) "));

    // Unlike the condition builder, this one drops empty items. If nothing is left, kind 1 gives
    // an empty text and kind 2 a single quoted empty value, which still fits between the brackets
    // of an in list. An unknown kind or a null list gives an empty text.
    const QStringList empties{QString(), QString()};
    EXPECT_EQ(JoinListItems(&empties, 1, QLatin1Char(',')), QString());
    EXPECT_EQ(JoinListItems(&empties, 2, QLatin1Char(',')), QStringLiteral("''"));
    const QStringList items{QStringLiteral("1"), QString(), QStringLiteral("x'y")};
    EXPECT_EQ(JoinListItems(&items, 2, QLatin1Char(';')), QStringLiteral("'1';'x''y'"));
    EXPECT_EQ(JoinListItems(&items, 3, QLatin1Char(',')), QString());
    EXPECT_EQ(JoinListItems(nullptr, 1, QLatin1Char(',')), QString());
}

TEST(RiskHelpers, TextHelpers)
{
    // Strips the character at both ends and leaves the one in the middle.
    EXPECT_EQ(TrimChar(QStringLiteral(",,a,b,"), QLatin1Char(',')), QStringLiteral("a,b"));
    EXPECT_EQ(TrimChar(QStringLiteral(",,,"), QLatin1Char(',')), QString());
    // The run is matched without regard to case: a, A and a shrink to one a, while the doubled
    // comma stays, since it is not the character asked for.
    EXPECT_EQ(CollapseRepeatedChar(QStringLiteral("aAab,,c"), QLatin1Char('a')), QStringLiteral("ab,,c"));
    // Items cut at a separator text of more than one character; empty past the end.
    EXPECT_EQ(GetDelimitedField(QStringLiteral("a||b||"), 1, QStringLiteral("||")), QStringLiteral("b"));
    // Fields count from 0, so field 2 is the empty text behind the last separator; an index past
    // the end looks the same to the caller.
    EXPECT_EQ(GetDelimitedField(QStringLiteral("a||b||"), 2, QStringLiteral("||")), QString());
    EXPECT_EQ(GetDelimitedField(QStringLiteral("a|b"), 5, QStringLiteral("|")), QString());
    // Positions count from 1 and 0 means not found. From 1 the semicolon at 3 is hit first; from 4
    // the comma at 5. A start behind the end also gives 0.
    EXPECT_EQ(FindCharFrom(QStringLiteral(",;"), QStringLiteral("ab;c,d"), 1), 3);
    EXPECT_EQ(FindCharFrom(QStringLiteral(",;"), QStringLiteral("ab;c,d"), 4), 5);
    EXPECT_EQ(FindCharFrom(QStringLiteral(",;"), QStringLiteral("ab"), 3), 0);
    // Each character of the second argument separates on its own, and empty pieces are dropped.
    EXPECT_EQ(SplitToStringList(QStringLiteral(";a,,b;"), QStringLiteral(",;")), (QStringList{"a", "b"}));
    // 25 numbers get two line breaks, as rows of ten do. With the last argument true, 150 numbers
    // stop after the 100th and end in an ellipsis.
    const QString list = Numbers(25).join(QLatin1Char(','));
    EXPECT_EQ(WrapListText(list, QLatin1Char(','), false).count(QStringLiteral("\r\n")), 2);
    const QString many = Numbers(150).join(QLatin1Char(','));
    const QString cut = WrapListText(many, QLatin1Char(','), true);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("100\r\n……"))) << cut.right(20).toStdString();

    struct Case {
        QString name;
        bool ok;
        const char* reason;
    };
    // The limit counts characters, not bytes: 31 wide ones pass and 32 fail. The full-width
    // question mark and bracket are refused like their ASCII forms, and a name that passes leaves
    // the reason empty.
    const Case cases[] = {
        {QString(), false, "为空"},
        {QString(31, QChar(0x6c60)), true, ""},
        {QString(32, QChar(0x6c60)), false, "超出31个字符"},
        {QStringLiteral("核心?池"), false, "存在特殊字符(/ \\ * [ 或 ])"},
        {QStringLiteral("核心？池"), false, "存在特殊字符(/ \\ * [ 或 ])"},
        {QStringLiteral("a［b"), false, "存在特殊字符(/ \\ * [ 或 ])"},
        {QStringLiteral("a/b"), false, "存在特殊字符(/ \\ * [ 或 ])"},
    };
    for (const Case& c : cases) {
        QString reason;
        EXPECT_EQ(CheckPoolName(c.name, reason), c.ok) << c.name.toStdString();
        EXPECT_EQ(reason, QString::fromUtf8(c.reason)) << c.name.toStdString();
    }
}

// Adds raw SQL access to the demo desk, so that a test can plant rows and read back what a helper
// wrote.
class RiskHelpersDesk : public RiskDeskTest {
protected:
    void SetUp() override { JoinAs(QStringLiteral("4"), QStringLiteral("tstockinfo,topmenurights,ttradetypes,tfundinfo")); }
    void Exec(const QString& sql)
    {
        TKWQuery q;
        q.SetSQLText(sql);
        q.ExecSQL();
    }
    // Gives the first field of the first row, so it suits single-value queries such as the counts
    // below.
    QVariant Scalar(const QString& sql)
    {
        TKWQuery q;
        q.SetSQLText(sql);
        q.Open();
        return q.Fields(0).Value();
    }
};

TEST_F(RiskHelpersDesk, PoolTree)
{
    // 10 company pool > 11 > 12, and a fourth level below for the depth limit.
    Exec(QStringLiteral(
        "insert into ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, c_trade_type, l_fund_id) "
        "values (13, 12, 10, 'deep', '5', 1)"));
    // The row went straight into the table; the refresh brings the in-memory copy up to date
    // before the pool helpers are asked.
    RefreshMemStore(QStringLiteral("ttradetypes"));
    EXPECT_TRUE(IsAncestorPool(QStringLiteral("11"), QStringLiteral("12")));
    EXPECT_TRUE(IsAncestorPool(QStringLiteral("10"), QStringLiteral("12")));
    // The look-up reaches the parent and the grandparent: for 12 these are 11 and 10, while for 13
    // they are 12 and 11, so 10 is out of reach.
    EXPECT_FALSE(IsAncestorPool(QStringLiteral("10"), QStringLiteral("13"))) << "never a great-grandparent";
    EXPECT_FALSE(IsAncestorPool(QStringLiteral("-1"), QStringLiteral("12")));
    EXPECT_EQ(ComparePoolLevels(QStringLiteral("12"), QStringLiteral("12")), 0);
    // The result is 1 when the first pool stands higher in the tree, -1 when it stands lower and 0
    // on the same level.
    EXPECT_EQ(ComparePoolLevels(QStringLiteral("10"), QStringLiteral("11")), 1);
    EXPECT_EQ(ComparePoolLevels(QStringLiteral("11"), QStringLiteral("10")), -1);
    // Zero and a non-number raise an error instead of answering false. ADD_FAILURE records a
    // missing exception and lets the loop go on to the next value.
    for (const char* bad : {"0", "x"}) {
        try {
            IsAncestorPool(QString::fromLatin1(bad), QStringLiteral("12"));
            ADD_FAILURE() << bad;
        } catch (const KwError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("股票池序号错误："))) << e.message().toStdString();
        }
    }
    // No sub-pools come back as a null pointer, not as an empty list, so a caller has to test
    // before reading. Asking for the pool itself as well gives at least one entry.
    EXPECT_EQ(GetSubPools(QStringLiteral("13"), false, QStringLiteral("5")), nullptr);
    auto self = GetSubPools(QStringLiteral("13"), true, QStringLiteral("5"));
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(*self, QStringList{QStringLiteral("13")});
    auto below = GetSubPools(QStringLiteral("10"), false, QStringLiteral("5"));
    ASSERT_NE(below, nullptr);
    // Two levels down and no further: 13 is left out, in line with the limit of IsAncestorPool.
    EXPECT_EQ(*below, (QStringList{QStringLiteral("11"), QStringLiteral("12")}));
    // A pool tied to company pool 10; the ties count only for a company pool.
    Exec(QStringLiteral(
        "insert into ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, c_trade_type, l_fund_id, "
        "l_company_id) values (20, -1, 20, 'tied', '5', 2, 10)"));
    RefreshMemStore(QStringLiteral("ttradetypes"));
    // The tied pool comes first and the pool itself last. With these arguments 11 and 12 do not
    // appear, although they lie below 10.
    auto company = GetCascadePools(QStringLiteral("10"), false, 1, true);
    ASSERT_NE(company, nullptr);
    EXPECT_EQ(*company, (QStringList{QStringLiteral("20"), QStringLiteral("10")}));
    auto plain = GetCascadePools(QStringLiteral("13"), false, 1, true);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(*plain, QStringList{QStringLiteral("13")});

    TKWQuery pools;
    pools.SetSQLText(QStringLiteral("select l_serial_id, l_parent_id from ttradetypes order by l_serial_id"));
    pools.Open();
    // This one walks the open query it is handed and has no two-level limit: 13 is found below 12.
    // Pool 20 has parent -1 and stays out, and the starting pool closes the list.
    auto children = GetChildPools(&pools, QStringLiteral("10"), true);
    ASSERT_NE(children, nullptr);
    EXPECT_EQ(*children, (QStringList{"11", "12", "13", "10"}));
}

TEST_F(RiskHelpersDesk, HeldStocksRuleTextTypesAndLog)
{
    TKWQuery q;
    // Of the two codes only the one still held in pool 10 comes back. Without pools nothing can be
    // held, so the result is empty.
    EXPECT_EQ(GetStillHeldStocks({QStringLiteral("10")}, {QStringLiteral("600000SS"), QStringLiteral("600519SS")}, &q),
              QStringLiteral("600000SS"));
    EXPECT_EQ(GetStillHeldStocks({}, {QStringLiteral("600000SS")}, &q), QString());

    // The snapshot is plain text in three parts: settings, parameters and relations. Each
    // parameter row ends in a line break and the next starts with a comma. An unknown rule number
    // gives an empty text, not empty parts.
    const QString rule = BuildRuleSnapshot(QStringLiteral("11"));
    EXPECT_TRUE(rule.startsWith(QStringLiteral("风控设置:(编号=11,风控类型=A,"))) << rule.toStdString();
    EXPECT_TRUE(rule.contains(QStringLiteral("风控参数:(风控序号=11,参数类型=B,参数值=600000SS\r\n"
                                             ",风控序号=11,参数类型=Q,参数值=-1\r\n)")))
        << rule.toStdString();
    EXPECT_TRUE(rule.contains(QStringLiteral("风控关系:(风控序号1=11,风控序号2=13,关系类型=2\r\n)")));
    EXPECT_EQ(BuildRuleSnapshot(QStringLiteral("999")), QString());

    QStringList types;
    FillStaticRiskTypes(types);
    EXPECT_EQ(types.size(), 14);
    EXPECT_EQ(types.first(), QStringLiteral("A|证券持仓数量控制"));
    // Switching the operator in the host state is enough to change the answer: 14 types for
    // operator 4, none for this one. The log check below still runs as operator 2.
    testing_support::host::State().operatorNo = QStringLiteral("2");  // zhangwei holds no 6010 letters
    QStringList none;
    FillStaticRiskTypes(none);
    EXPECT_TRUE(none.isEmpty());

    // 452 lines run as two blocks; a bad line in the second keeps the first committed.
    QStringList lines;
    for (int i = 0; i < 452; ++i)
        lines << QStringLiteral("调入|5|1|11|600000SS");
    WriteTradeStockAdjustLog(lines);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ttradestockadjust")).toInt(), 452);
    lines.last() = QStringLiteral("调入|5|x|11|600000SS");
    EXPECT_THROW(WriteTradeStockAdjustLog(lines), KwError);
    // The first block takes 451 lines and the second the one left over. The failing call therefore
    // adds 451 rows to the 452 already there, 903 in all, although it throws; repeating the whole
    // list after such an error would write the first block again.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ttradestockadjust")).toInt(), 452 + 451);
}

TEST_F(RiskHelpersDesk, ResortFollowsTheSortMarkers)
{
    TKWQuery q;
    // the risk desk's own demo rules (the compact futures desk's warning is 1200)
    q.SetSQLText(
        QStringLiteral("select l_serial_no, c_risk_type from triskcontrol where l_serial_no < 1000 order by l_serial_no"));
    q.Open();
    TKwDataSetModel model(&q);
    QTableView grid;
    grid.setModel(&model);
    // Reads the serial numbers through the model, not the table, so it sees the order the grid
    // would show.
    auto order = [&] {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.index(r, 0).data().toString();
        return out.join(QLatin1Char(','));
    };
    const QString natural = order();
    // The marks count in list order: the risk type sorts first and the serial number settles equal
    // types. ResortGridDataSet turns them into a named index on the query, and with no marks it
    // takes the index away, which brings the query's own order back.
    SetGridSortMarks(&grid, {{QStringLiteral("c_risk_type"), true}, {QStringLiteral("l_serial_no"), false}});
    ResortGridDataSet(&grid);
    EXPECT_EQ(q.IndexName(), QStringLiteral("MyIndexName"));
    EXPECT_EQ(order(), QStringLiteral("76,75,74,86,89,2,12,80,88,87,83,95,81,93,82,94,3,13,84,92,85,1,11,91"));
    SetGridSortMarks(&grid, {});
    ResortGridDataSet(&grid);
    EXPECT_EQ(q.IndexName(), QString());
    EXPECT_EQ(order(), natural);

    // A bare TKwDataSet that was never opened cannot be resorted, and the helper says so with an
    // exception instead of leaving the grid as it was.
    TKwDataSet plain;
    TKwDataSetModel other(&plain);
    grid.setModel(&other);
    EXPECT_THROW(ResortGridDataSet(&grid), KwError);
}

TEST_F(RiskHelpersDesk, StockListShowsAHundredCodes)
{
    // The heading counts all 105 codes, but the text lists 100 and ends in an ellipsis. The market
    // suffix is cut, so 600000SS appears as 600000.
    QStringList codes;
    for (int i = 0; i < 105; ++i)
        codes << QStringLiteral("600000SS");
    const QString text = FormatStockList(codes.join(QLatin1Char('|')));
    EXPECT_TRUE(text.startsWith(QStringLiteral("共105只证券: \r\n600000,600000"))) << text.left(40).toStdString();
    EXPECT_EQ(text.count(QStringLiteral("600000")), 100);
    EXPECT_TRUE(text.endsWith(QStringLiteral("……")));
}

}  // namespace

namespace {

// The reviewers offered for a menu: the company's operators holding a row of its rights.
TEST_F(RiskHelpersDesk, MenuRightOperators)
{
    // The old entry has to vanish, which shows that the routine replaces the list and does not
    // append to it.
    QStringList list{QStringLiteral("stale")};
    FillMenuRightOperators(QStringLiteral("9081"), list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("1|系统管理员"), QStringLiteral("5|陈杰")}));
    // Written directly into the office database: an operator of company 2 who holds a right on the
    // same menu, so that only the company can keep him off the list.
    bo_.office().database().exec(QStringLiteral(
        "insert into toperator (l_operator_no, vc_operator_code, vc_operator_name, l_company_no, c_operator_type, "
        "c_operator_status) values (90, 'other', '他司', 2, '1', '1')"));
    bo_.office().database().exec(
        QStringLiteral("insert into topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) values (90, '9081', '7')"));
    FillMenuRightOperators(QStringLiteral("9081"), list);
    EXPECT_EQ(list.size(), 2) << "another company's operator is not offered";
    // The quote has to stay part of the menu number. Read as SQL, the or would match every row; as
    // plain text it names no menu, and the list comes back empty.
    FillMenuRightOperators(QStringLiteral("9081' or '1' = '1"), list);
    EXPECT_TRUE(list.isEmpty());
}

}  // namespace
