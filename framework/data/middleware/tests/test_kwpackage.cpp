/*
 * Fixes how TkwPackage turns tag text into named items and back, including what it makes of
 * nested, repeated and unclosed tags. Items keep the order in which their names first appeared,
 * whether they came from SetValue or from parsing, and GetText writes them in that order. A value
 * can itself be the text of another package, which a second parse takes apart. The last test
 * limits how reading time may grow with the number of items.
 */
#include "framework/data/middleware/kwpackage.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <algorithm>

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// Flattens a package in item order, so one string comparison checks count, order and content. An
// item with neither name nor value appears as a bare "=;".
QString items(const TkwPackage& p)
{
    QString out;
    for (int i = 0; i < p.Count(); ++i)
        out += p.Item(i).Name + u'=' + p.Item(i).Value + u';';
    return out;
}

TEST(KwPackage, ParseRules)
{
    // In "<a>x<b>y</b>" the '>' is at index 2, so reading resumes at index 4, exactly on the '<'
    // of b. In "<a>xy" it resumes on the y, where no tag follows, and that leaves a nameless item.
    const struct {
        const char* text;
        const char* items;
    } cases[] = {
        {"<ErrCode>0</ErrCode><ErrMsg>ok</ErrMsg>", "ErrCode=0;ErrMsg=ok;"},
        {"<a><b>1</b><c>2</c></a>", "a=<b>1</b><c>2</c>;"},  // nested tags stay inside the value
        {"<a>1</a><a>2</a>", "a=2;"},                        // a repeated name replaces the value
        {"<a>x<b>y</b>", "a=;b=y;"},                         // unclosed: goes on two past the '>'
        {"<a>xy", "a=;=;"},
        {"no tags", "=;"},
        {"<a>1</a>junk", "a=1;=;"},
        {"<名称>中文</名称>", "名称=中文;"},
        {"<a></a>", "a=;"},
        {"<a>&lt;</a>", "a=&lt;;"},  // nothing is unescaped
        {"<a>1</A></a>", "a=1</A>;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(items(TkwPackage::CreateFromText(u(c.text))), u(c.items)) << c.text;
}

TEST(KwPackage, ParsingKeepsItemsAndOrder)
{
    TkwPackage p;
    p.SetValue("first", "1");
    p.SetValue("second", "2");
    // Parsing adds to what the package holds: second gets its new value in its old place, and
    // third goes to the end.
    p.ParseText(u"<second>two</second><third>3</third>");
    EXPECT_EQ(items(p), "first=1;second=two;third=3;");
    EXPECT_EQ(p.GetText(), "<first>1</first><second>two</second><third>3</third>");
    p.Clear();
    EXPECT_EQ(p.Count(), 0);
    EXPECT_EQ(p.GetText(), "");
}

TEST(KwPackage, NestedValueParsesInASecondPackage)
{
    TkwPackage inner;
    inner.SetValue("x", "1");
    inner.SetIntValue("y", -42);
    TkwPackage outer;
    outer.SetValue("head", "h");
    // The inner tags need no escaping, because the outer value runs on to the closing body tag.
    outer.SetValue("body", inner.GetText());
    const TkwPackage back = TkwPackage::CreateFromText(outer.GetText());
    QString body;
    ASSERT_TRUE(back.GetValue(u"body", body));
    int y = 0;
    ASSERT_TRUE(TkwPackage::CreateFromText(body).GetIntValue(u"y", y));
    EXPECT_EQ(y, -42);
}

TEST(KwPackage, LookUps)
{
    // 3000000000 is above the largest int, 2147483647, so asking for it as an int fails although
    // the item exists.
    const TkwPackage p = TkwPackage::CreateFromText(u"<ErrCode>0</ErrCode><n>abc</n><big>3000000000</big><e></e>");
    const struct {
        const char* name;
        bool found;
        int value;
    } ints[] = {{"ErrCode", true, 0}, {"n", false, 0},       {"big", false, 0},
                {"e", false, 0},      {"errcode", false, 0}, {"none", false, 0}};
    for (const auto& c : ints) {
        int v = 0;
        EXPECT_EQ(p.GetIntValue(u(c.name), v), c.found) << c.name;
        EXPECT_EQ(v, c.value) << c.name;
    }
    QString s = "kept";
    // Names are matched with their case, so N does not find n, and a failed look-up leaves the
    // caller's string alone.
    EXPECT_FALSE(p.GetValue(u"N", s));
    EXPECT_EQ(s, "kept");
    EXPECT_TRUE(p.GetValue(u"e", s));
    EXPECT_EQ(s, "");
}

TEST(KwPackage, FloatValues)
{
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {{0.5, 2, "0.50"}, {-1.25, 4, "-1.2500"}, {1234567.0, 2, "1234567.00"}, {3.7, 0, "4"}};
    // The last case shows rounding rather than cutting off: 3.7 without decimals is 4.
    for (const auto& c : cases) {
        TkwPackage p;
        p.SetFloatValue("f", c.value, c.decimals);
        EXPECT_EQ(p.Item(0).Value, c.text);
    }
}

// A package of many items (a withdrawal of 150,000 instructions) reads in time linear in its
// items: eight times the items take about eight times as long, not sixty-four.
TEST(KwPackage, ManyItemsReadInLinearTime)
{
    const auto text = [](int n) {
        QString t;
        for (int i = 0; i < n; ++i)
            t += QStringLiteral("<instr%1>%1|1</instr%1>").arg(i);
        return t;
    };
    const auto readUs = [](const QString& t, int n) {
        QElapsedTimer clock;
        clock.start();
        // The clock covers the parse alone; the look-up of the last item afterwards shows that the
        // text was read to its end.
        const TkwPackage p = TkwPackage::CreateFromText(t);
        const qint64 us = clock.nsecsElapsed() / 1000;
        EXPECT_EQ(p.Count(), n);
        QString last;
        EXPECT_TRUE(p.GetValue(QStringLiteral("instr%1").arg(n - 1), last));
        EXPECT_EQ(last, QStringLiteral("%1|1").arg(n - 1));
        // At least 1, so a very quick first run cannot turn the limit below into zero.
        return std::max<qint64>(us, 1);
    };
    const QString small = text(20000), large = text(160000);
    const qint64 a = readUs(small, 20000), b = readUs(large, 160000);
    // Linear growth would give a factor of 8 and quadratic growth 64; 24 leaves room for timing
    // noise and still catches the latter.
    EXPECT_LT(b, a * 24) << a << " us for 20,000 items, " << b << " us for 160,000";
}

}  // namespace
