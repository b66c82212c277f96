// The list frame's SELECT splitter, its four-eyes statement and the condition texts: the
// statements are cut at whole keywords only, and a condition names only the frame's columns.
#include "bank/frame/parser.h"
#include "bank/frame/templatepublicex.h"

#include "framework/data/common/kwerror.h"

#include <gtest/gtest.h>

namespace {

// One statement with the parts the parser should give back. Entries in fields read item|alias and
// entries in tables read name|alias; a part the statement lacks is expected as empty text, not as
// a missing value.
struct SplitCase {
    const char* sql;
    int result;
    QStringList fields, tables;
    const char *from, *where, *groupBy, *orderBy;
    bool distinct;
};

class SelectSplit : public ::testing::TestWithParam<SplitCase> { };

TEST_P(SelectSplit, GivesItemsAndParts)
{
    const SplitCase& c = GetParam();
    // Every output starts with a value no case expects in full, so a parser that returned early
    // without clearing its outputs would fail. The update case depends on this: it wants result 0,
    // empty lists, empty parts and distinct false.
    QStringList tables{QStringLiteral("stale")}, fields{QStringLiteral("stale")};
    QString orderBy = QStringLiteral("x"), groupBy = QStringLiteral("x"), where = QStringLiteral("x"),
            from = QStringLiteral("x");
    bool distinct = true;
    EXPECT_EQ(bank::ParseSelectSql(QString::fromUtf8(c.sql), &tables, &fields, true, orderBy, groupBy, where, from, distinct,
                                   false),
              c.result);
    // The lists are compared whole, so the order of the select items and of the tables counts as
    // well as their text.
    EXPECT_EQ(fields, c.fields);
    EXPECT_EQ(tables, c.tables);
    EXPECT_EQ(from, QString::fromUtf8(c.from));
    EXPECT_EQ(where, QString::fromUtf8(c.where));
    EXPECT_EQ(groupBy, QString::fromUtf8(c.groupBy));
    EXPECT_EQ(orderBy, QString::fromUtf8(c.orderBy));
    EXPECT_EQ(distinct, c.distinct);
}

// Text outside literals comes back in upper case, while 'a, from b' and 'Order by%' keep theirs.
// An item without an alias repeats itself, as in A.X|A.X, and a table without one repeats its
// name, as in T|T. COUNT(*) ends in a parenthesis with nothing after it, so its alias stays empty.
// The double blank in GROUP  BY survives.
INSTANTIATE_TEST_SUITE_P(
    Statements, SelectSplit,
    ::testing::Values(SplitCase{"select a.x, b.y yy from t1 a, t2 b where a.k = b.k order by a.x",
                                1,
                                {"A.X|A.X", "B.Y|YY"},
                                {"T1|A", "T2|B"},
                                "FROM T1 A, T2 B",
                                "WHERE A.K = B.K",
                                "",
                                "ORDER BY A.X",
                                false},
                      SplitCase{"select count(*) from t", 1, {"COUNT(*)|"}, {"T|T"}, "FROM T", "", "", "", false},
                      SplitCase{"update t set a = 1", 0, {}, {}, "", "", "", "", false},
                      // Keywords inside longer names and inside literals or sub-selects do not cut.
                      SplitCase{"select l_from_date, vc_wherever w, c_order_by from tnotice n where l_from_date > 1",
                                1,
                                {"L_FROM_DATE|L_FROM_DATE", "VC_WHEREVER|W", "C_ORDER_BY|C_ORDER_BY"},
                                {"TNOTICE|N"},
                                "FROM TNOTICE N",
                                "WHERE L_FROM_DATE > 1",
                                "",
                                "",
                                false},
                      SplitCase{"select distinct (select max(x) from u where u.k = t.k) mx, 'a, from b' txt from t "
                                "where vc_name like 'Order by%' group  by mx order by 1",
                                1,
                                {"(SELECT MAX(X) FROM U WHERE U.K = T.K)|MX", "'a, from b'|TXT"},
                                {"T|T"},
                                "FROM T",
                                "WHERE VC_NAME LIKE 'Order by%'",
                                "GROUP  BY MX",
                                "ORDER BY 1",
                                true}));

// The last argument picks what is appended: 1 the alias, 2 the expression, 3 both joined by a bar.
// For nvl(a, 0) total the cut falls at the last blank, not at the one inside the parentheses.
TEST(SelectItem, SplitsAtTheLastBlankOrParenthesisOutsideLiterals)
{
    QStringList list;
    // Blank text and a null list both give 0, and the blank item must leave the list untouched,
    // since the list compared at the end holds just the four later items.
    EXPECT_EQ(bank::AddSelectItem(QStringLiteral("  "), &list, 3), 0);
    EXPECT_EQ(bank::AddSelectItem(QStringLiteral("a"), nullptr, 3), 0);
    bank::AddSelectItem(QStringLiteral("nvl(a, 0) total"), &list, 1);
    bank::AddSelectItem(QStringLiteral("nvl(a, 0) total"), &list, 2);
    bank::AddSelectItem(QStringLiteral("'x y'"), &list, 3);
    bank::AddSelectItem(QStringLiteral("plain"), &list, 1);
    // The replacement turns the expected TOTAL into total before the comparison, so the check is
    // that AddSelectItem keeps the case it was given; upper case comes from the callers that parse
    // whole statements.
    EXPECT_EQ(list, (QStringList{"TOTAL", "nvl(a, 0)", "'x y'|'x y'", "plain"}).replaceInStrings("TOTAL", "total"));
}

// Each of the four parts from FROM to ORDER BY is followed by one blank even when it is empty.
// That is why FROM T ends in four blanks in the second case, and why two blanks stand before ORDER
// BY in the first, where the GROUP BY part is empty.
TEST(NormalSql, AddsTheTwoStateColumnsAndKeepsLiterals)
{
    EXPECT_EQ(bank::BuildNormalSql(QStringLiteral("select a.x, b.y yy from t1 a where a.k = 'Ab' order by a.x")),
              QStringLiteral(" select  A.X,B.Y YY, '正常' vc_input_flag, '正常' vc_check_flag FROM T1 A WHERE A.K = "
                             "'Ab'  ORDER BY A.X "));
    EXPECT_EQ(bank::BuildNormalSql(QStringLiteral("select distinct x from t")),
              QStringLiteral(" select  distinct  X, '正常' vc_input_flag, '正常' vc_check_flag FROM T    "));
}

// Item and column numbers count from zero, so index 2 of A|B|C is C and index 3 gives an empty
// string instead of an error.
TEST(TextItems, ItemsAndColumnSearch)
{
    EXPECT_EQ(bank::GetTextItem(QStringLiteral("A|B|C"), 2, QLatin1Char('|')), QStringLiteral("C"));
    EXPECT_EQ(bank::GetTextItem(QStringLiteral("A|B|C"), 3, QLatin1Char('|')), QString());
    const QStringList list{QStringLiteral("|无"), QStringLiteral("1|甲"), QStringLiteral("2|乙")};
    // The first entry has an empty column 0, and searching for 0 finds it: an empty column counts
    // as 0 here.
    EXPECT_EQ(bank::FindItemIndexByColumn(QStringLiteral("0"), &list, 0, QLatin1Char('|')), 0);
    EXPECT_EQ(bank::FindItemIndexByColumn(QStringLiteral("乙"), &list, 1, QLatin1Char('|')), 2);
    // Both a value that is not in the list and a null list give -1, so callers have one result to
    // test.
    EXPECT_EQ(bank::FindItemIndexByColumn(QStringLiteral("3"), &list, 0, QLatin1Char('|')), -1);
    EXPECT_EQ(bank::FindItemIndexByColumn(QStringLiteral("1"), nullptr, 0, QLatin1Char('|')), -1);
}

// The columns a condition may name. vc_password is left out on purpose of the refusal test below,
// which needs a plausible column that is not in this list.
const QStringList kColumns{QStringLiteral("c_check_flag"), QStringLiteral("vc_name"), QStringLiteral("l_fund_id"),
                           QStringLiteral("l_from_date"), QStringLiteral("vc_codes")};

// A condition text is field|operator|value, with ^ between conditions. Each one becomes an
// and-term with a blank on both sides, and the joined text gets one more blank at each end, so two
// blanks stand between terms; empty text stays empty. FULLLIKE puts commas round both column and
// value, so '7' matches the item 7 in 5,7,9 but not in 17,9. Operators are taken in either case,
// and a function round a listed column is accepted.
TEST(Condition, EachOperatorWithItsSpacing)
{
    const struct {
        const char *text, *sql;
    } cases[] = {
        {"", ""},
        {"c_check_flag|in|'1'", "  and c_check_flag in ('1')  "},
        {"vc_name|LIKE|'ab'^l_fund_id|=|3", "  and vc_name like '%'||'ab'||'%'  and l_fund_id = 3  "},
        {"vc_codes|FULLLIKE|'7'", "  and ','||vc_codes||',' like '%,'||'7'||',%'  "},
        {"vc_name|leftlike|'z'", "  and vc_name like '%'||'z'  "},
        {"lower(vc_name)|RIGHTLIKE|'a''b'", "  and lower(vc_name) like 'a''b'||'%'  "},
        {"l_from_date|>=|20260101^c_check_flag|in|'1','2'",
         "  and l_from_date >= 20260101  and c_check_flag in ('1','2')  "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bank::BuildSqlCondition(QString::fromUtf8(c.text), kColumns), QString::fromUtf8(c.sql)) << c.text;
}

// The last text starts and ends with a quote but is not one literal, so looking at the outer
// quotes alone would let it through.
TEST(Condition, RefusesForeignFieldsOperatorsAndValues)
{
    const char* forged[] = {
        "l_fund_id = 1 or 1|=|1",                                 // a field that is no column
        "vc_password|=|'x'",                                      // a column of another table
        "l_fund_id|= 1 or 1 =|1",                                 // an operator with SQL in it
        "l_fund_id|=|1 union select vc_password from toperator",  // a value that is no literal
        "vc_name|like|'a' or 'b' = 'b'",
    };
    // A bad condition must throw. Dropping it silently would run the query with fewer filters and
    // show more rows than were asked for.
    for (const char* text : forged)
        EXPECT_THROW(bank::BuildSqlCondition(QString::fromUtf8(text), kColumns), KwError) << text;
}

// Quoting stops at the first empty item, so a,,b yields just 'a' and a trailing comma adds
// nothing; a quote inside an item is doubled. EnsureStatement trims, adds the semicolon if it is
// lacking and leaves one blank at each end, but returns blank text unchanged.
TEST(Statements, ListsAndStatementEnds)
{
    EXPECT_EQ(bank::QuoteListItems(QStringLiteral("a,b"), QLatin1Char(',')), QStringLiteral("'a','b'"));
    EXPECT_EQ(bank::QuoteListItems(QStringLiteral("a,,b"), QLatin1Char(',')), QStringLiteral("'a'"));
    EXPECT_EQ(bank::QuoteListItems(QStringLiteral("o'k,"), QLatin1Char(',')), QStringLiteral("'o''k'"));
    EXPECT_EQ(bank::EnsureStatement(QStringLiteral("update t set a=1")), QStringLiteral(" update t set a=1; "));
    EXPECT_EQ(bank::EnsureStatement(QStringLiteral("  delete t;  ")), QStringLiteral(" delete t; "));
    EXPECT_EQ(bank::EnsureStatement(QStringLiteral("   ")), QStringLiteral("   "));
}

// The text holds family, size, four style digits and the colour as a number. Bold and strikeout
// without italic and underline give 1001. Blue sits in the third byte, so QColor(0, 0, 255) is 255
// * 65536 = 16711680.
TEST(FontText, RoundTrip)
{
    QFont font(QStringLiteral("宋体"), 12);
    font.setBold(true);
    font.setStrikeOut(true);
    const QString text = bank::FontToText(font, QColor(0, 0, 255), QLatin1Char(','));
    EXPECT_EQ(text, QStringLiteral("宋体,12,1001,16711680"));
    QFont back;
    QColor colour;
    bank::TextToFont(back, colour, text, QLatin1Char(','));
    EXPECT_EQ(back.family(), QStringLiteral("宋体"));
    EXPECT_EQ(back.pointSize(), 12);
    EXPECT_TRUE(back.bold());
    EXPECT_FALSE(back.italic());
    EXPECT_FALSE(back.underline());
    EXPECT_TRUE(back.strikeOut());
    EXPECT_EQ(colour, QColor(0, 0, 255));
    // Empty text must leave the font as it was, so a setting that was not stored does not reset
    // it.
    QFont untouched = back;
    bank::TextToFont(untouched, colour, QString(), QLatin1Char(','));
    EXPECT_EQ(untouched, back);
}

}  // namespace
