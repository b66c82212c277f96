/*
 * Loads a small table into an in-memory store and checks which rows a filter expression leaves
 * visible, from the text through the parser to evaluation on each row. Most tests share one
 * fixture: they set a filter, then compare the codes of the visible rows, in view order, with an
 * expected list. Others stop earlier and look only at the error kind the parser throws, or
 * evaluate a parsed tree against values that do not come from the store. The wildcard matcher is
 * also called directly on raw bytes.
 */
#include "framework/data/query/kwexprparser.h"

#include "framework/data/query/kwdbpub.h"

#include <gtest/gtest.h>

#include <QMap>

#include <utility>

namespace {

class FilterTest : public ::testing::Test {
protected:
    // Runs before each test, so every test starts with the same five unfiltered rows. Expected
    // lists throughout depend on these values and on their load order; changing a row means
    // rechecking them all.
    void SetUp() override
    {
        RowPacketWriter w;
        w.AddField(u"code", kwfield::ftString, 6, 0, true);
        w.AddField(u"name", kwfield::ftString, 20);
        w.AddField(u"qty", kwfield::ftInteger);
        w.AddField(u"price", kwfield::ftFloat);
        w.AddField(u"at", kwfield::ftDateTime);
        w.AddField(u"memo", kwfield::ftString, 20);
        using S = QString;
        w.AddRow({S("600000"), QStringLiteral("浦发银行"), S("100"), S("10.5"), S("20260304 00:00:00"), std::nullopt});
        w.AddRow({S("600036"), QStringLiteral("招商银行"), S("200"), S("35.25"), S("20260304 09:30:00"), S("x")});
        w.AddRow({S("000001"), QStringLiteral("平安银行"), S("-50"), S("12"), S("20260305 10:00:00"), std::nullopt});
        // The star is part of the stored code, so the row can tell a prefix match from a literal
        // one. Its date has no time part, and its memo holds a quote for the quoting cases.
        w.AddRow({S("600*"), QStringLiteral("中国平安"), S("3"), S("50.25"), S("20260303"), S("O'Brien")});
        // The memo here is the four-letter text NULL, unlike the nullopt of the first and third
        // rows. It must match memo = 'NULL' but not memo IS NULL.
        w.AddRow({S("abc"), QStringLiteral("Abc"), S("2"), S("1"), std::nullopt, S("NULL")});
        store.LoadPacket(w.Finish());
    }

    // Reads column 0 of the visible rows from top to bottom, so a comparison with its result
    // checks order as well as selection.
    QStringList Codes() const
    {
        QStringList out;
        for (int i = 0; i < store.RowCount(); ++i)
            out << store.ValueString(store.GetRowData(i), 0);
        return out;
    }

    TKwDBList store;
};

}  // namespace

TEST_F(FilterTest, ExpressionsSelectRows)
{
    struct Case {
        const char* text;
        int options;
        QStringList codes;
    };
    // Pairs of near-identical texts pin down one rule each. A trailing star compares as a prefix
    // unless foNoPartialCompare is given, while LIKE without a percent sign must match the whole
    // value. The products of qty and price are 1050, 7050, -600, 150.75 and 2, so > 1050 and >=
    // 1050 differ by exactly the first row. 3 / 2 gives 1.5, not a truncated 1. A date without a
    // time equals midnight only, so the 09:30 row fails at = '20260304' but passes the range.
    // Blank text keeps every row.
    const Case cases[] = {
        {"code = '600*'", 0, {"600000", "600036", "600*"}},
        {"code = '600*'", foNoPartialCompare, {"600*"}},
        {"'600*' = code", 0, {"600000", "600036", "600*"}},
        {"code <> '600000'", 0, {"600036", "000001", "600*", "abc"}},
        {"name LIKE '%平安%'", 0, {"000001", "600*"}},
        {"name LIKE '平安'", 0, {}},
        {"name like '平安银行'", 0, {"000001"}},
        {"name LIKE 'abc'", foCaseInsensitive, {"abc"}},
        {"name LIKE 'abc'", 0, {}},
        {"name = 'ABC'", foCaseInsensitive, {"abc"}},
        {"qty IN (1, 2, 3)", 0, {"600*", "abc"}},
        {"qty in (100, -50)", 0, {"600000", "000001"}},
        {"memo IS NULL", 0, {"600000", "000001"}},
        {"memo IS NOT NULL", 0, {"600036", "600*", "abc"}},
        {"memo = NULL", 0, {"600000", "000001"}},
        {"memo = 'NULL'", 0, {"abc"}},
        {"qty * price > 1050", 0, {"600036"}},
        {"qty * price >= 1050", 0, {"600000", "600036"}},
        {"qty * price < 0", 0, {"000001"}},
        {"qty + 1 = 4", 0, {"600*"}},
        {"qty / 2 = 1.5", 0, {"600*"}},
        {"qty > 2", 0, {"600000", "600036", "600*"}},
        {"qty > -60 and qty < 3", 0, {"000001", "abc"}},
        {"price >= 12 AND price <= 35.25", 0, {"600036", "000001"}},
        {"at = '20260304'", 0, {"600000"}},
        {"at > '20260304' and at < '20260305'", 0, {"600036"}},
        {"(qty > 100 or code = 'abc') and not memo is null", 0, {"600036", "abc"}},
        {"not qty = 100", 0, {"600036", "000001", "600*", "abc"}},
        {"[memo] = 'O'Brien'", 0, {"600*"}},
        {"memo = 'O''Brien'", 0, {"600*"}},
        {"/* note */ qty = 2", 0, {"abc"}},
        {"code = '600000' or code = '000001' or qty = 2", 0, {"600000", "000001", "abc"}},
        {"True", 0, {"600000", "600036", "000001", "600*", "abc"}},
        {"  ", 0, {"600000", "600036", "000001", "600*", "abc"}},
    };
    for (const auto& c : cases) {
        store.SetFilter(nullptr, QString::fromUtf8(c.text), c.options, false);
        EXPECT_EQ(Codes(), c.codes) << c.text;
        store.ClearFilter();
    }
}

TEST_F(FilterTest, ArithmeticIsComputedForEveryRow)
{
    // A fold to the first row's value would select row one only (100 * 10.5 = 1050).
    store.SetFilter(nullptr, "qty * price = 1050", 0, false);
    EXPECT_EQ(Codes(), QStringList{"600000"});
    store.SetFilter(nullptr, "qty * price = 7050", 0, false);
    EXPECT_EQ(Codes(), QStringList{"600036"});
    store.ClearFilter();
    // The result is a position counted from 1: qty 3 is in the fourth row. That leaves 0 free to
    // mean that nothing was found.
    EXPECT_EQ(store.FindFirst(nullptr, "qty - 1 = 2", 0), 4);
    EXPECT_EQ(store.FindFirst(nullptr, "qty = 12345", 0), 0);
}

// Integers beyond 64 bits go on as floats; a date no calendar holds is refused for the input.
TEST_F(FilterTest, ResultsBeyondTheirRange)
{
    // 100 * 10^17 is 10^19, above the signed 64-bit limit of about 9.22 * 10^18. Wrapped around it
    // would turn negative and drop 600000 from the first case; the negative factor would likewise
    // wrap to a positive number and wrongly add that row to the second. In the third case the
    // constant is the limit itself, so every positive qty passes it.
    const std::pair<const char*, QStringList> cases[] = {
        {"qty * 100000000000000000 > 0", {"600000", "600036", "600*", "abc"}},
        {"qty * -100000000000000000 > 0", {"000001"}},
        {"qty + 9223372036854775807 > 0", {"600000", "600036", "000001", "600*", "abc"}},
    };
    for (const auto& [text, codes] : cases) {
        store.SetFilter(nullptr, QString::fromUtf8(text), 0, false);
        EXPECT_EQ(Codes(), codes) << text;
        store.ClearFilter();
    }
    try {
        store.SetFilter(nullptr, "at - 1e22 = at", 0, false);
        // Reached only if the call above did not throw, so a silently accepted date fails the
        // test.
        ADD_FAILURE();
    } catch (const KwError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("数据过滤时，日期运算结果超出范围: ")))
            << e.message().toStdString();
    }
    store.ClearFilter();
}

TEST_F(FilterTest, MalformedExpressionsFailWithTheirKind)
{
    using K = TKwExprErrorKind;
    struct Case {
        const char* text;
        K kind;
    };
    // The kind shows how far parsing got. An unknown function name is reported as a missing field,
    // whereas a known field followed by a parenthesis is surplus text after a finished operand. A
    // bare qty or qty + 1 parses as a value but is no condition, hence IncorrectExpression. A
    // second not in a row is not taken as an operator and ends as FieldNotFound.
    const Case cases[] = {
        {"upper(code) = 'A'", K::FieldNotFound},
        {"code(1) = 'A'", K::Termination},
        {"code = '600000' qty", K::Termination},
        {"code = '600000", K::StringError},
        {"qty IN ()", K::EmptyInList},
        {"qty IN 1", K::MissingLParen},
        {"qty IN (1 2)", K::MissingRParenOrComma},
        {"(qty = 1", K::MissingRParen},
        {"qty = ", K::ExpressionExpected},
        {"qty = 1 and", K::ExpressionExpected},
        {"[code = 'a'", K::NameError},
        {"qty = 1 ? 2", K::InvalidChar},
        {"qty = 1 /* open", K::InvalidChar},
        {"code IS EMPTY", K::InvalidKeywordUse},
        {"code IS NOT 1", K::InvalidKeywordUse},
        {"qty", K::IncorrectExpression},
        {"qty + 1", K::IncorrectExpression},
        {"code * 2 = 1", K::TypeMismatch},
        {"not not qty = 1", K::FieldNotFound},
        {"nosuch = 1", K::FieldNotFound},
    };
    for (const auto& c : cases) {
        try {
            // Parsing happens in the constructor, so no row is evaluated here and the failure must
            // come from the text and the field list alone.
            TKwExprParser p(&store.Fields(), QString::fromUtf8(c.text), 0);
            ADD_FAILURE() << c.text;
        } catch (const TKwExprError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.text << ": " << e.what();
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
    // With 0 as the fourth argument a plain comparison still parses, but arithmetic is refused.
    // The first object is built outside any try, so an exception from it would fail the test.
    TKwExprParser plain(&store.Fields(), "qty = 1", 0, 0);
    EXPECT_THROW(TKwExprParser(&store.Fields(), "qty + 1 = 2", 0, 0), TKwExprError);
}

TEST_F(FilterTest, ParseErrorKeepsTheViewEvaluationErrorShowsNothing)
{
    store.SetFilter(nullptr, "qty = 2", 0, false);
    ASSERT_EQ(store.RowCount(), 1);
    // The text is rejected before the current filter is replaced, which is why the single row of
    // qty = 2 is still showing afterwards.
    EXPECT_THROW(store.SetFilter(nullptr, "qty = ", 0, false), TKwExprError);
    EXPECT_EQ(Codes(), QStringList{"abc"});

    // The dataset knows a field the store lacks.
    struct Extra : TKwFieldLookup {
        bool FindField(const QString& name, uint8_t& type, int32_t& size) const override
        {
            type = kwfield::ftString;
            size = 10;
            return name == "ghost" || name == "code";
        }
    } ds;
    try {
        store.SetFilter(&ds, "ghost = 'a'", 0, false);
        ADD_FAILURE();
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("数据过滤时，字段ghost未找到!"));
    }
    // Unlike after a parse error, the new filter stays switched on and hides everything, so no row
    // appears that was never tested.
    EXPECT_TRUE(store.Filtered());
    EXPECT_EQ(store.RowCount(), 0);

    // Describes code as boolean, so that the bare name is a candidate for a whole condition. It
    // still fails, with the message about a missing comparison.
    struct Flag : TKwFieldLookup {
        bool FindField(const QString& name, uint8_t& type, int32_t& size) const override
        {
            type = kwfield::ftBoolean;
            size = 0;
            return name == "code";
        }
    } flag;
    try {
        store.SetFilter(&flag, "code", 0, false);
        ADD_FAILURE();
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("数据过滤失败，无比较表达式!"));
    }
    EXPECT_EQ(store.RowCount(), 0);
}

TEST_F(FilterTest, ResortNotedWhenTheVisibleCountChanges)
{
    store.SetFilter(nullptr, "qty > 0", 0, true);
    EXPECT_FALSE(store.NeedsResort());  // no sort keys
    store.AddSortKey("qty", true);
    store.Resort();
    // Four rows have a positive qty both before and after, so the sort stays valid although the
    // filter was set again.
    store.SetFilter(nullptr, "qty > 0", 0, true);
    EXPECT_FALSE(store.NeedsResort());  // same count
    store.SetFilter(nullptr, "qty > 100", 0, true);
    EXPECT_TRUE(store.NeedsResort());
    // Clears the pending mark first; otherwise the next check could not show that a last argument
    // of false leaves it unset, even though the count grows from one row to three.
    store.Resort();
    store.SetFilter(nullptr, "qty > 2", 0, false);
    EXPECT_FALSE(store.NeedsResort());
}

// Rows sorted away from their load order, one inserted and one deleted: a filter shows the
// rows it keeps in the sorted order, whether loaded or inserted.
TEST_F(FilterTest, AFilterOverSortedRowsKeepsTheirOrder)
{
    // Passing false sorts descending: 200, 100, 3, 2, -50.
    store.AddSortKey("qty", false);
    store.Resort();
    int seq = 0;
    // Index 2 counts from 0, so the new row lands between 100 and 3. Its qty of 150 would sort
    // above 100, but no resort follows, so it stays where it was inserted. The lists below
    // therefore tell kept order from re-sorted order.
    TRowDataInfo* added = store.InsertRow(2, seq);
    store.ModifyField(added, 0, true, QByteArray("300001"));
    store.ModifyField(added, 2, true, QByteArray("150"));
    ASSERT_TRUE(store.DeleteRow(store.GetRowData(0), 0));  // 600036, qty 200
    ASSERT_EQ(Codes(), (QStringList{"600000", "300001", "600*", "abc", "000001"}));
    const std::pair<const char*, QStringList> cases[] = {
        {"qty > 2", {"600000", "300001", "600*"}},
        {"qty <> 3", {"600000", "300001", "abc", "000001"}},
        {"qty > 1000", {}},
    };
    for (const auto& [text, codes] : cases) {
        store.SetFilter(nullptr, text, 0, false);
        EXPECT_EQ(Codes(), codes) << text;
    }
    store.ClearFilter();
    EXPECT_EQ(Codes(), (QStringList{"600000", "300001", "600*", "abc", "000001"}));
}

TEST(LikeMatch, Patterns)
{
    struct Case {
        QByteArray value, pattern;
        bool ci, match;
    };
    // The pattern must cover the whole value, so ab does not match abc. A percent sign also stands
    // for no characters at all, and an underscore is an ordinary character, not a wildcard.
    const Case cases[] = {
        {"abc", "abc", false, true},
        {"abc", "a%", false, true},
        {"abc", "%c", false, true},
        {"abc", "%b%", false, true},
        {"abc", "%", false, true},
        {"", "%", false, true},
        {"", "", false, true},
        {"abc", "ab", false, false},
        {"abc", "a_c", false, false},
        {"ABC", "a%c", true, true},
        {"ABC", "a%c", false, false},
        {"aXbXc", "a%b%c", false, true},
        // A pattern character never matches half of a double-byte character: B2E2 D2D2
        // holds E2D2 across the boundary.
        {"\xb2\xe2\xd2\xd2", "%\xe2\xd2%", false, false},
        {"\xb2\xe2\xd2\xd2", "%\xd2\xd2", false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KwLikeMatch(c.value.constData(), int(c.value.size()), c.pattern.constData(), int(c.pattern.size()), c.ci),
                  c.match)
            << c.value.constData() << " LIKE " << c.pattern.constData();
}

TEST_F(FilterTest, EvaluatesAgainstAnyValueReader)
{
    // Serves field values from a map keyed by field name. A name not in the map, such as memo,
    // yields an empty array, which the null test treats as null as long as NullTestsMatch returns
    // true.
    struct Reader : TKwValueReader {
        QMap<QByteArray, QByteArray> values;
        bool nullTests = true;
        QByteArray FieldText(const TKwExprNode* field) override { return values.value(field->Value); }
        bool NullTestsMatch() const override { return nullTests; }
    } reader;
    // No loaded row has qty 20, so a match on it can come only from this reader. 20 * 2 = 40
    // passes the > 30 case.
    reader.values = {{"code", "600036"}, {"qty", "20"}};
    struct Case {
        const char* text;
        bool nullTests;
        bool match;
    };
    const Case cases[] = {
        {"code = '600*' and qty * 2 > 30", true, true},
        {"qty in (1, 20)", true, true},
        {"memo is null", true, true},
        {"memo is null", false, false},
        {"code like '%37'", true, false},
    };
    for (const auto& c : cases) {
        reader.nullTests = c.nullTests;
        // The store supplies only the field types and the comparer here; its rows play no part in
        // the result.
        TKwExprParser p(&store.Fields(), QString::fromUtf8(c.text), 0);
        EXPECT_EQ(KwEvaluateExpression(p.Root(), reader, store.Fields().Comparer, 0), c.match) << c.text;
    }
}
