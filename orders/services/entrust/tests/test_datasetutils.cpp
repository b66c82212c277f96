// Layered rows on a small in-memory dataset, row copies, and the list checks.
#include "orders/services/entrust/datasetutils.h"

#include "framework/data/query/kwdataset.h"
#include "framework/data/query/rowpacket.h"

#include <gtest/gtest.h>

namespace {

using namespace orders;

// rows of "a|b|layer|qty"
QStringList Dump(TKwDataSet& ds)
{
    QStringList rows;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        QStringList cells;
        // An unset cell becomes empty text, so it shows in a row as two bars with nothing between
        // them.
        for (int f = 0; f < ds.FieldCount(); ++f)
            cells << ds.ValueAt(r, f).toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Creates the fields, then appends the rows with qty 1, 2, 3 and so on, so a dump shows which
// source row a result came from. The layer is left unset here; filling it is the work of
// BuildLayeredRows.
void Fill(TKwDataSet& ds, std::initializer_list<std::pair<const char*, const char*>> rows, bool withLayer = true)
{
    ds.AddField(QStringLiteral("a"), kwfield::ftString, 10);
    ds.AddField(QStringLiteral("b"), kwfield::ftString, 10);
    if (withLayer)
        ds.AddField(QStringLiteral("l_layer_num"), kwfield::ftInteger);
    ds.AddField(QStringLiteral("qty"), kwfield::ftInteger);
    ds.CreateDataSet();
    int qty = 1;
    for (const auto& [a, b] : rows) {
        ds.Append();
        ds.FieldByName(QStringLiteral("a")).SetValue(QString::fromLatin1(a));
        ds.FieldByName(QStringLiteral("b")).SetValue(QString::fromLatin1(b));
        ds.FieldByName(QStringLiteral("qty")).SetValue(qty++);
        ds.Post();
    }
}

// Group b has a single row and still gets a header at layer 1. The key is passed as B while the
// field is b, so this also pins that case does not matter in key names.
TEST(BuildLayeredRows, TwoKeysHeadEveryOuterGroupEvenOfOneRow)
{
    TKwDataSet ds;
    Fill(ds, {{"a", "x"}, {"a", "y"}, {"b", "z"}});
    BuildLayeredRows(ds, {QStringLiteral("a"), QStringLiteral("B")}, {QStringLiteral("qty")});
    // A header's qty is that of its group's last row, not a sum: 2 for a, whose rows hold 1 and 2,
    // and 3 for b.
    EXPECT_EQ(Dump(ds), (QStringList{"a||1|2", "a|x|2|1", "a|y|2|2", "b||1|3", "b|z|2|3"}));
}

// With three keys the middle level differs from the outer one: an (a, b) pair gets a layer-2
// header only when it has more than one row, while a value of a gets its layer-1 header even for
// one row. The headers leave the deeper keys empty.
TEST(BuildLayeredRows, ThreeKeysGroupTheHeadersOfTheLevelBelow)
{
    TKwDataSet ds;
    ds.AddField(QStringLiteral("a"), kwfield::ftString, 10);
    ds.AddField(QStringLiteral("b"), kwfield::ftString, 10);
    ds.AddField(QStringLiteral("c"), kwfield::ftString, 10);
    ds.AddField(QStringLiteral("l_layer_num"), kwfield::ftInteger);
    ds.CreateDataSet();
    for (const char* row : {"p q 1", "p q 2", "p r 3", "s t 4"}) {
        const QStringList cells = QString::fromLatin1(row).split(QLatin1Char(' '));
        ds.Append();
        ds.FieldByName(QStringLiteral("a")).SetValue(cells[0]);
        ds.FieldByName(QStringLiteral("b")).SetValue(cells[1]);
        ds.FieldByName(QStringLiteral("c")).SetValue(cells[2]);
        ds.Post();
    }
    BuildLayeredRows(ds, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, {});
    // (p, q) gets a header; the lone (p, r) and (s, t) rows move up a level instead; p and s
    // get their level-1 headers.
    EXPECT_EQ(Dump(ds), (QStringList{"p|||1", "p|q||2", "p|q|1|3", "p|q|2|3", "p|r|3|2", "s|||1", "s|t|4|2"}));
}

TEST(BuildLayeredRows, NothingHappensWithoutTheLayerFieldOrAKey)
{
    TKwDataSet noLayer;
    Fill(noLayer, {{"a", "x"}, {"a", "y"}}, false);
    const QStringList before = Dump(noLayer);
    BuildLayeredRows(noLayer, {QStringLiteral("a"), QStringLiteral("b")}, {});
    EXPECT_EQ(Dump(noLayer), before);

    // The first key exists and only the second is missing. The layer cell must stay empty, which
    // shows that the keys are checked before a row is touched or added.
    TKwDataSet missingKey;
    Fill(missingKey, {{"a", "x"}});
    BuildLayeredRows(missingKey, {QStringLiteral("a"), QStringLiteral("nosuch")}, {});
    EXPECT_EQ(Dump(missingKey), QStringList{"a|x||1"});
}

// Key texts that mean the same must come out equal: strings lose outer blanks, numbers lose
// thousands commas and trailing zeros, and a text that is no number counts as 0. A date is passed
// through unchanged, blanks included.
TEST(NormalizeKeyText, ByFieldType)
{
    EXPECT_EQ(NormalizeKeyText(QStringLiteral(" ab "), kwfield::ftString), QStringLiteral("ab"));
    EXPECT_EQ(NormalizeKeyText(QStringLiteral("1,200"), kwfield::ftInteger), QStringLiteral("1200"));
    EXPECT_EQ(NormalizeKeyText(QStringLiteral("1,200.50"), kwfield::ftFloat), QStringLiteral("1200.5"));
    EXPECT_EQ(NormalizeKeyText(QStringLiteral("x"), kwfield::ftFloat), QStringLiteral("0"));
    EXPECT_EQ(NormalizeKeyText(QStringLiteral(" 2026 "), kwfield::ftDate), QStringLiteral(" 2026 "));
}

TEST(CopyDataSetRows, ReplacesTheTargetsRows)
{
    TKwDataSet source, target, narrow;
    Fill(source, {{"a", "x"}, {"b", "y"}});
    Fill(target, {{"old", "row"}});
    EXPECT_TRUE(CopyDataSetRows(target, source));
    EXPECT_EQ(Dump(target), Dump(source));
    // A target with only field a cannot take rows that also have b, the layer and qty, so the copy
    // is refused.
    narrow.AddField(QStringLiteral("a"), kwfield::ftString, 10);
    narrow.CreateDataSet();
    EXPECT_FALSE(CopyDataSetRows(narrow, source));
    // CreateDataSet was not called on this one, and a target that is not open is refused too.
    TKwDataSet closed;
    EXPECT_FALSE(CopyDataSetRows(closed, source));
}

TEST(NumberLists, ChecksAndDuplicates)
{
    // With "," as separator a number written with thousands commas falls apart, so the
    // limit is tested with ";".
    struct Case {
        const char* text;
        const char* sep;
        bool valid;
    };
    // 99999999 passes and 100000000 does not, so eight digits is the longest number accepted. An
    // empty list is valid.
    const Case checks[] = {
        {"1;2;99999999", ";", true}, {"1;100000000", ";", false}, {"1;x", ";", false}, {"1,2,3", ",", true}, {"", ",", true},
        {"1,a", "", true},
    };
    for (const Case& c : checks)
        EXPECT_EQ(CheckNumberList(QString::fromLatin1(c.text), QString::fromLatin1(c.sep)), c.valid) << c.text;

    // Here the last member says whether a duplicate is expected. Numbers are compared by value, so
    // 1.0 equals 1 and 3.00000 equals 3; empty items are skipped, and the two x do not count
    // because they are no numbers.
    const Case dups[] = {
        {"1.0,1", ",", true}, {"1,,1", ",", true}, {"1,2,x,x", ",", false}, {"1", ",", false}, {"3|4|3.00000", "|", true},
    };
    for (const Case& c : dups)
        EXPECT_EQ(HasDuplicateNumber(QString::fromLatin1(c.text), QString::fromLatin1(c.sep)), c.valid) << c.text;

    // The duplicate may span lists: the 2 of the first meets the 2.0 of the third, past an empty
    // list.
    EXPECT_TRUE(HasDuplicateInLists({QStringLiteral("1,2"), QString(), QStringLiteral("3,2.0")}, QStringLiteral(",")));
    EXPECT_FALSE(HasDuplicateInLists({QStringLiteral("1,2"), QStringLiteral("3,x,x")}, QStringLiteral(",")));
}

TEST(ListTexts, SmallRoutines)
{
    EXPECT_EQ(GetCommonListValue({}), QString());
    // Empty entries ahead of the first value are passed over, but one after it, as in the next
    // line, means there is no common value.
    EXPECT_EQ(GetCommonListValue({QString(), QStringLiteral("a"), QStringLiteral("a")}), QStringLiteral("a"));
    EXPECT_EQ(GetCommonListValue({QStringLiteral("a"), QString(), QStringLiteral("a")}), QString());
    EXPECT_EQ(JoinCharsWithComma(QStringLiteral("abc")), QStringLiteral("a,b,c"));
    EXPECT_EQ(JoinCharsWithComma(QString()), QString());
    // An empty second text does not restrict the first: both codes survive, though in the order 1,
    // H. In the next line the blanks are ignored and the result follows the second text, 4 before
    // 2.
    EXPECT_EQ(IntersectMarketCodes(QStringLiteral("H1"), QString()), QStringLiteral("1,H"));
    EXPECT_EQ(IntersectMarketCodes(QStringLiteral("1234"), QStringLiteral(" 42 ")), QStringLiteral("4,2"));
    // The first number sets the decimals and the second is the one formatted: 0.125 has three, so
    // 1234.5 gets 1,234.500. 10 has none, so 1234.6 is rounded to 1,235.
    EXPECT_EQ(FormatWithSameDecimals(0.125, 1234.5), QStringLiteral("1,234.500"));
    EXPECT_EQ(FormatWithSameDecimals(10, 1234.6), QStringLiteral("1,235"));
}

}  // namespace
