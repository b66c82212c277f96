/*
 * Drives a row store from packet to packet: bytes go in through LoadPacket, values are read by row
 * and field, and BuildPacket writes rows that a second store can load. In between, the tests sort,
 * filter, insert, edit, delete and run calculation passes, watching the visible order and the
 * state of the rows. Sorting takes two calls, as AddSortKey only marks the store and Resort moves
 * the rows. The comparison rules and the pointer list beneath are also tested directly. The debug
 * dump switch is static, so the test that turns it on also turns it off.
 */
#include "framework/data/query/kwdbpub.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <random>

using testing_support::gbk;

using testing_support::ErrorOf;

namespace {

// One column of values, in the visible order.
QStringList Column(const TKwDBList& s, int field)
{
    QStringList out;
    for (int i = 0; i < s.RowCount(); ++i)
        out << s.ValueString(s.GetRowData(i), field);
    return out;
}

// Puts the values under test in field v and numbers the rows from 1 in field seq, in load order.
// An empty string in the list is written as null, so "" in an expected column stands for a null
// value.
QByteArray OneColumn(uint8_t type, const QStringList& values)
{
    RowPacketWriter w;
    w.AddField(u"v", type, 20);
    w.AddField(u"seq", kwfield::ftInteger);
    int n = 0;
    for (const QString& v : values) {
        w.BeginRow();
        if (v.isEmpty())
            w.Null();
        else
            w.Value(v);
        w.ValueGbk(QByteArray::number(++n));
        w.EndRow();
    }
    return w.Finish();
}

}  // namespace

TEST(RowStore, EmptyPacketHasNoFieldsAndNoRows)
{
    TKwDBList s;
    // The literals are split because a hex escape takes all the hex digits that follow it: "\x010"
    // would be the single byte 0x10 and not the byte 1 followed by the character 0.
    EXPECT_EQ(s.LoadPacket(QByteArray("\x01"
                                      "0\x01"
                                      "0\x01"
                                      "0\x01\x08")),
              0);
    EXPECT_EQ(s.FieldCount(), 0);
    EXPECT_EQ(s.RowCount(), 0);
    EXPECT_EQ(ErrorOf([&] { s.GetRowData(0); }), QStringLiteral("GetRowData出错！无对应行0"));
}

// Names are compared without case, and the suffix counts up until the name is free: CODE cannot
// become CODE_1, because the second code already took code_1, so it becomes CODE_2. A name that
// merely starts alike, such as code_1x, is left as it is.
TEST(RowStore, DuplicateNamesTakeTheFirstFreeSuffix)
{
    RowPacketWriter w;
    for (const char16_t* n : {u"code", u"code", u"CODE", u"code_1x", u"名称", u"名称"})
        w.AddField(n, kwfield::ftString, 4);
    TKwDBList s;
    s.LoadPacket(w.Finish());
    QStringList names;
    for (int i = 0; i < s.FieldCount(); ++i)
        names << s.Fields().Field(i)->Name;
    EXPECT_EQ(names, (QStringList{"code", "code_1", "CODE_2", "code_1x", QStringLiteral("名称"), QStringLiteral("名称_1")}));
    EXPECT_EQ(s.Fields().IndexOfName("Code_1"), 1);
    EXPECT_EQ(s.Fields().IndexOfName("nope"), -1);
}

// One good row comes before the broken one, and it must not survive: a failed load leaves neither
// fields nor rows.
TEST(RowStore, TruncatedRowFailsAndLeavesTheStoreEmpty)
{
    // A row is its length in digits, byte 1, the values each ended by byte 1, and then byte 8. For
    // "x" the length is 2, the value and its end byte; the next row announces 20 bytes and only 10
    // follow.
    const QByteArray p = QByteArray("\x01"
                                    "0\x01\x08\x01"
                                    "a\x02"
                                    "s\x02"
                                    "30\x02\x01\x08") +
                         "2\x01"
                         "x\x01\x08" +
                         "20\x01" + QByteArray(10, 'y');
    TKwDBList s;
    // The row in the message counts from zero, so the second row is reported as 1.
    EXPECT_EQ(ErrorOf([&] { s.LoadPacket(p); }),
              QStringLiteral("数据解析时有异常：[当前行1]异常信息:传回的数据存在丢失现象！"));
    EXPECT_EQ(s.FieldCount(), 0);
    EXPECT_EQ(s.RowCount(), 0);
}

// A large reply is copied in pieces while its rows are found: rows and length texts that
// straddle a piece end read as in one piece, and a bad row far in reports the same error.
TEST(RowStore, LargeReplyReadsAcrossCopyPieces)
{
    const QByteArray head("\x01"
                          "0\x01\x08\x01"
                          "a\x02"
                          "s\x02"
                          "300\x02\x01\x08");
    // Before each 64 KiB mark a row is sized so that the next one's length text spans it.
    QByteArray rows;
    // Keeps each value as it was written, to compare with what the store reads back and to know
    // the row number that the error texts must contain.
    QList<QByteArray> values;
    int spanning = 0;
    // The length covers the value and its end byte, hence size + 1; the closing byte 8 is not
    // counted.
    auto add = [&](const QByteArray& v) {
        rows += QByteArray::number(v.size() + 1) + "\x01" + v + "\x01\x08";
        values << v;
    };
    // Three MiB hold 48 marks of 64 KiB, enough to bring many length texts across one.
    while (rows.size() < (qsizetype(3) << 20)) {
        const int n = static_cast<int>(values.size());
        // The filler runs from 0 to 256 letters and the row number follows, so no two ordinary
        // values are equal and a row read from the wrong place is noticed.
        const QByteArray v = QByteArray(n % 257, char('a' + n % 26)) + QByteArray::number(n);
        const qsizetype pos = head.size() + rows.size();
        const qsizetype mark = (pos / 65536 + 1) * 65536;
        const qsizetype room = mark - 2 - pos;  // bytes up to two before the mark
        // Applies when an ordinary row would come too near the mark and a filler still fits.
        // Straight after an exact filler the room is 0, so an ordinary row follows, and it is this
        // row's length text that starts two bytes before the mark.
        if (pos + v.size() + 12 > mark - 2 && room >= 12) {
            // A row takes digits + vlen + 3 bytes, and the digits depend on vlen, so the first
            // guess is corrected in both directions. For a room of 100 it starts at 94, which
            // makes 99 bytes, and moves to 95, which makes exactly 100.
            qsizetype vlen = room - 3 - QByteArray::number(room).size();
            while (QByteArray::number(vlen + 1).size() + vlen + 3 < room)
                ++vlen;
            while (QByteArray::number(vlen + 1).size() + vlen + 3 > room)
                --vlen;
            add(QByteArray(vlen, 'f'));
            // Not every room can be met: 98 letters make a row of 103 bytes and 99 make 105, as
            // the length grows to three digits, so 104 is out of reach. Only exact fits are
            // counted.
            spanning += head.size() + rows.size() == mark - 2;
            continue;
        }
        add(v);
    }
    const int count = static_cast<int>(values.size());
    // Guards the test itself: with few exact fits the load below could pass without reading a
    // length text across a mark.
    ASSERT_GT(spanning, 30);
    TKwDBList s;
    ASSERT_EQ(s.LoadPacket(head + rows), count);
    for (int r = 0; r < count; ++r) {
        QByteArray v;
        s.ValueText(s.GetRowData(r), 0, v);
        ASSERT_EQ(v, values[r]) << r;
    }
    EXPECT_EQ(s.BuildPacket(), head + rows);

    struct Case {
        const char* name;
        QByteArray tail;
        QString error;
    };
    // Each tail follows the good rows, so the failing row has the number count. The 600000 digits
    // are longer than several 64 KiB stretches, and closed by byte 8 instead of byte 1 they are no
    // row length but the end of the rows.
    const Case cases[] = {
        {"cut short", "20\x01" + QByteArray(10, 'y'),
         QStringLiteral("数据解析时有异常：[当前行%1]异常信息:传回的数据存在丢失现象！").arg(count)},
        {"long length text",
         QByteArray(600000, '7') + "\x01"
                                   "x\x01\x08",
         QStringLiteral("数据解析时有异常：[当前行%1]异常信息:'%2'不是有效的整数").arg(count).arg(QString(600000, '7'))},
        {"no more rows", QByteArray(600000, '7') + "\x08", QString()},
    };
    for (const auto& c : cases) {
        TKwDBList t;
        if (c.error.isEmpty()) {
            EXPECT_EQ(t.LoadPacket(head + rows + c.tail), count) << c.name;
            continue;
        }
        EXPECT_EQ(ErrorOf([&] { t.LoadPacket(head + rows + c.tail); }), c.error) << c.name;
        EXPECT_EQ(t.RowCount(), 0) << c.name;
    }
}

// A width that is no number fails in the field list, before any row, so the message has no row
// number in front.
TEST(RowStore, BadWidthFailsAndLeavesTheStoreEmpty)
{
    const QByteArray p = QByteArray("\x01"
                                    "0\x01\x08\x01"
                                    "a\x02"
                                    "s\x02"
                                    "wide\x02\x01\x08") +
                         "2\x01"
                         "x\x01\x08";
    TKwDBList s;
    // The store is loaded first, so the empty store below shows that a failed load also drops what
    // was there before.
    s.LoadPacket(OneColumn(kwfield::ftString, {"a"}));
    EXPECT_EQ(ErrorOf([&] { s.LoadPacket(p); }), QStringLiteral("'wide'不是有效的整数"));
    EXPECT_EQ(s.FieldCount(), 0);
    EXPECT_EQ(s.RowCount(), 0);
}

TEST(RowStore, BadRepliesAreDumpedOnlyWhileDebugging)
{
    // Gives the test a program directory of its own, under which the dump is looked for.
    testing_support::ScopedProgramDir dir;
    const QByteArray bad = QByteArray("\x01"
                                      "0\x01\x08\x01"
                                      "a\x02\x01\x08") +
                           "9\x01"
                           "x";
    TKwDBList s;
    const QString dump = dir.file("log/theErrorData.txt");
    // The same packet fails the same way with dumping off and on; the file may appear only in the
    // second case.
    EXPECT_THROW(s.LoadPacket(bad), KwError);
    EXPECT_FALSE(QFile::exists(dump));
    TKwDBList::SetDebugDump(true);
    EXPECT_THROW(s.LoadPacket(bad), KwError);
    TKwDBList::SetDebugDump(false);
    QFile f(dump);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bad);
    // The dump holds a whole reply, so group and others may neither read nor write the file.
    EXPECT_EQ(QFileInfo(dump).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
}

// A row may stop before its last field. The fields it does not reach read as null, just like an
// empty value between two others.
TEST(RowStore, ShortRowsReadNullTails)
{
    const QByteArray p = QByteArray("\x01"
                                    "0\x01\x08\x01"
                                    "a\x02\x01"
                                    "b\x02\x01"
                                    "c\x02\x01\x08") +
                         "3\x01"
                         "ab\x01\x08" +
                         "6\x01"
                         "1\x01\x01"
                         "3\x01\x08";
    TKwDBList s;
    ASSERT_EQ(s.LoadPacket(p), 2);
    struct Case {
        int row, field;
        QByteArray value;
        bool text;
    };
    // The result tells null from text, and the output is empty for null. The last two cases ask
    // for fields 7 and -1, which read as null and raise no error.
    const Case cases[] = {
        {0, 0, "ab", true}, {0, 1, "", false}, {0, 2, "", false}, {1, 0, "1", true},
        {1, 1, "", false},  {1, 2, "3", true}, {1, 7, "", false}, {1, -1, "", false},
    };
    for (const auto& c : cases) {
        QByteArray v;
        EXPECT_EQ(s.ValueText(s.GetRowData(c.row), c.field, v), c.text) << c.row << "/" << c.field;
        EXPECT_EQ(v, c.value) << c.row << "/" << c.field;
    }
}

// Loading something that is not a row packet is no error in itself. Only asking for a row is, with
// a message different from the one for an index out of range.
TEST(RowStore, NonRowPacketRefusesRowAccess)
{
    TKwDBList s;
    s.LoadPacket(QByteArray("<?xml version=\"1.0\"?><a/>"));
    EXPECT_EQ(ErrorOf([&] { s.GetRowData(0); }), QStringLiteral("当前查询模式不支持GetRowData"));
}

TEST(RowStore, SortTables)
{
    struct Case {
        const char* name;
        uint8_t type;
        QStringList in;
        bool ascending;
        QStringList out;
    };
    // Null sorts below any value, so it comes first ascending and last descending. Of two equal
    // letters the small one leads, and marks stand before digits, digits before letters. The float
    // "x" counts as 0 and lands between -2.5 and 1.25, and a date without a time counts as
    // midnight.
    const Case cases[] = {
        {"negatives", kwfield::ftInteger, {"-12", "-5", "3", "-15"}, true, {"-15", "-12", "-5", "3"}},
        {"empty first", kwfield::ftInteger, {"7", "", "-1"}, true, {"", "-1", "7"}},
        {"empty last", kwfield::ftInteger, {"7", "", "-1"}, false, {"7", "-1", ""}},
        {"case", kwfield::ftString, {"b", "A", "a", "B"}, true, {"a", "A", "b", "B"}},
        {"digits and marks", kwfield::ftString, {"a", "1", " x", "-", "!"}, true, {" x", "!", "-", "1", "a"}},
        {"prefix", kwfield::ftString, {"abc", "ab", "abd"}, true, {"ab", "abc", "abd"}},
        {"float", kwfield::ftFloat, {"10", "-2.5", "1.25", "x"}, true, {"-2.5", "x", "1.25", "10"}},
        {"date-time",
         kwfield::ftDateTime,
         {"20260305", "20260304 10:00:00", "20260304 09:30:00"},
         true,
         {"20260304 09:30:00", "20260304 10:00:00", "20260305"}},
        // GBK pairs by their byte values: 啊 (B0A1) < 阿 (B0A2) < 中 (D6D0); after ASCII.
        {"gbk",
         kwfield::ftString,
         {QStringLiteral("中"), QStringLiteral("阿"), "z", QStringLiteral("啊")},
         true,
         {"z", QStringLiteral("啊"), QStringLiteral("阿"), QStringLiteral("中")}},
    };
    for (const auto& c : cases) {
        TKwDBList s;
        s.LoadPacket(OneColumn(c.type, c.in));
        // The field is called v, so this also shows that a sort key finds its field without regard
        // to case.
        s.AddSortKey("V", c.ascending);
        EXPECT_TRUE(s.NeedsResort());
        s.Resort();
        EXPECT_FALSE(s.NeedsResort());
        EXPECT_EQ(Column(s, 0), c.out) << c.name;
    }
}

// The sort decides most pairs on a packed prefix of each value; these pin the pairs the
// prefix cannot settle alone: long common prefixes, a GBK pair across the prefix's end,
// integers alike in their first digits, and the 0xA8 byte.
TEST(RowStore, SortPastTheStoredPrefix)
{
    struct Case {
        const char* name;
        uint8_t type;
        QStringList in;
        bool ascending;
        QStringList out;
    };
    // The prefix is eight bytes long, so ABCDEFGH fills it exactly and longer texts are settled by
    // what follows. Integers compare by their number of digits before the digits themselves: 007,
    // with three, sorts above 10, and -007 below -10.
    const Case cases[] = {
        {"long common prefix",
         kwfield::ftString,
         {"ABCDEFGHIJ2", "ABCDEFGHIJ10", "ABCDEFGH", "ABCDEFGHIJ1", "ABCDEFGHi"},
         true,
         {"ABCDEFGH", "ABCDEFGHi", "ABCDEFGHIJ1", "ABCDEFGHIJ10", "ABCDEFGHIJ2"}},
        {"prefix by length",
         kwfield::ftString,
         {"ABCDEFG", "ABCDEFGH", "ABCDEF", "ABCDEFGHI"},
         false,
         {"ABCDEFGHI", "ABCDEFGH", "ABCDEFG", "ABCDEF"}},
        {"case past the prefix",
         kwfield::ftString,
         {"ABCDEFGHb", "ABCDEFGHB", "ABCDEFGHa"},
         true,
         {"ABCDEFGHa", "ABCDEFGHb", "ABCDEFGHB"}},
        // 7 ASCII bytes then a pair: its lead byte is the prefix's last, its trail byte past it.
        {"gbk pair across the prefix end",
         kwfield::ftString,
         {QStringLiteral("1234567中"), QStringLiteral("1234567阿"), QStringLiteral("1234567啊"), "1234567z"},
         true,
         {"1234567z", QStringLiteral("1234567啊"), QStringLiteral("1234567阿"), QStringLiteral("1234567中")}},
        {"gbk names alike for four pairs",
         kwfield::ftString,
         {QStringLiteral("中国平安银行"), QStringLiteral("中国平安保险"), QStringLiteral("中国平安")},
         true,
         {QStringLiteral("中国平安"), QStringLiteral("中国平安保险"), QStringLiteral("中国平安银行")}},
        // 0xA8 orders against 0xA1-0xA7 by value, against other bytes by weight.
        {"a8 against a1",
         kwfield::ftString,
         {QStringLiteral("12345678ā"), QStringLiteral("12345678、")},
         true,
         {QStringLiteral("12345678、"), QStringLiteral("12345678ā")}},
        {"a8 against ascii",
         kwfield::ftString,
         {QStringLiteral("1234ā"), "12340", "1234!"},
         true,
         {"1234!", QStringLiteral("1234ā"), "12340"}},
        {"integers alike",
         kwfield::ftInteger,
         {"1234567", "1234568", "123456", "-1234567", "-1234568", "-123456", "99"},
         true,
         {"-1234568", "-1234567", "-123456", "99", "123456", "1234567", "1234568"}},
        {"integers written long", kwfield::ftInteger, {"007", "10", "-007", "-10"}, true, {"-007", "-10", "10", "007"}},
    };
    for (const auto& c : cases) {
        TKwDBList s;
        s.LoadPacket(OneColumn(c.type, c.in));
        s.AddSortKey("V", c.ascending);
        s.Resort();
        EXPECT_EQ(Column(s, 0), c.out) << c.name;
    }

    // Rows tied on a long first key go on to the second.
    RowPacketWriter w;
    w.AddField(u"g", kwfield::ftString, 20);
    w.AddField(u"n", kwfield::ftInteger);
    // Twenty bytes in GBK, so all four rows share the eight-byte prefix. The added A decides only
    // at byte 21 and puts its row last, although its n of 1 would otherwise place it between 2 and
    // -4.
    const QString same = QStringLiteral("招商银行股份有限公司");
    for (auto [g, n] : {std::pair{same, "2"}, {same + "A", "1"}, {same, "3"}, {same, "-4"}})
        w.AddRow({g, QString(n)});
    TKwDBList s;
    s.LoadPacket(w.Finish());
    s.AddSortKey("g", true);
    s.AddSortKey("n", false);
    s.Resort();
    EXPECT_EQ(Column(s, 1), (QStringList{"3", "2", "-4", "1"}));
}

// Many rows by several keys against the comparisons the store's order stands on: keys of
// short values sort on packed integers with ties left in load order; a long text among them
// takes the full comparison, whose order must agree pair by pair.
TEST(RowStore, SortsManyRowsAsItsComparisonsOrderThem)
{
    // A fixed seed gives the same rows on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    // The empty entry becomes a null market, which puts nulls on about a quarter of the rows.
    const QString markets[] = {QStringLiteral("上海"), QStringLiteral("深圳"), "HK", ""};
    RowPacketWriter w;
    w.AddField(u"market", kwfield::ftString, 8);
    w.AddField(u"price", kwfield::ftFloat);
    w.AddField(u"qty", kwfield::ftInteger);
    w.AddField(u"name", kwfield::ftString, 30);
    w.AddField(u"seq", kwfield::ftInteger);
    constexpr int kRows = 3000;
    for (int r = 0; r < kRows; ++r) {
        w.BeginRow();
        const QString& m = markets[rng() % 4];
        if (m.isEmpty())
            w.Null();
        else
            w.Value(m);
        // About one price in ten is null. The others are eighths between -125 and 374.875, which
        // three decimals write exactly, so no rounding can create or hide a tie.
        if (rng() % 10 == 0)
            w.Null();
        else
            w.ValueGbk(QByteArray::number(double(int(rng() % 4000) - 1000) / 8, 'f', 3));
        w.ValueGbk(QByteArray::number(int(rng() % 200) - 100));
        // One row in the middle has a name too long for a packed key, and the rest share fifty
        // short ones. That single value takes the sort by name to the full comparison.
        w.Value(r == kRows / 2 ? QStringLiteral("招商银行股份有限公司") : QStringLiteral("n%1").arg(rng() % 50));
        // Records the load order, by which ties are checked after sorting.
        w.ValueGbk(QByteArray::number(r));
        w.EndRow();
    }
    const QByteArray packet = w.Finish();

    struct Key {
        const char* field;
        bool ascending;
    };
    struct Case {
        const char* name;
        std::vector<Key> keys;
        bool packed;  // every value packs: ties keep the load order
    };
    const Case cases[] = {
        {"market, price down", {{"market", true}, {"price", false}}, true},
        {"qty", {{"qty", true}}, true},
        {"price, qty down, market", {{"price", true}, {"qty", false}, {"market", true}}, true},
        {"name with one long", {{"name", true}, {"qty", true}}, false},
    };
    const TKwCompare cmp;
    for (const Case& c : cases) {
        TKwDBList s;
        s.LoadPacket(packet);
        std::vector<std::pair<int, bool>> fields;
        for (const Key& k : c.keys) {
            s.AddSortKey(QString::fromLatin1(k.field), k.ascending);
            fields.emplace_back(s.Fields().IndexOfName(QString::fromLatin1(k.field)), k.ascending);
        }
        s.Resort();
        ASSERT_EQ(s.RowCount(), kRows);
        // Restates the order by the public comparisons, key by key: null lowest, floats as
        // numbers, integers and texts through TKwCompare. A descending key flips the sign, which
        // also moves its nulls to the end, and 0 means the rows tie on all keys.
        const auto order = [&](TRowDataInfo* a, TRowDataInfo* b) {
            for (const auto& [f, ascending] : fields) {
                int la = 0, lb = 0;
                const char* x = s.ValueOf(a, f, la);
                const char* y = s.ValueOf(b, f, lb);
                int r = 0;
                if (la == 0 || lb == 0) {
                    r = la == lb ? 0 : (la == 0 ? -1 : 1);
                } else {
                    const uint8_t type = s.Fields().Field(f)->FieldType;
                    if (type == kwfield::ftInteger) {
                        r = cmp.CompareInteger(x, la, y, lb);
                    } else if (type == kwfield::ftFloat) {
                        const double dx = TKwCompare::ToFloat(x, la), dy = TKwCompare::ToFloat(y, lb);
                        r = dx < dy ? -1 : (dx > dy ? 1 : 0);
                    } else {
                        r = cmp.CompareText(x, la, y, lb);
                    }
                }
                if (r != 0)
                    return ascending ? r : -r;
            }
            return 0;
        };
        const int seq = s.Fields().IndexOfName(QStringLiteral("seq"));
        // Checking neighbours is enough, since a list in which no row is greater than the next one
        // is in order throughout.
        for (int i = 1; i < kRows; ++i) {
            TRowDataInfo* a = s.GetRowData(i - 1);
            TRowDataInfo* b = s.GetRowData(i);
            const int r = order(a, b);
            ASSERT_LE(r, 0) << c.name << " at " << i;
            // With packed keys, tied rows must still be in load order. For the case with the long
            // name no order among ties is required.
            if (c.packed && r == 0) {
                ASSERT_LT(s.ValueString(a, seq).toInt(), s.ValueString(b, seq).toInt()) << c.name << " at " << i;
            }
        }
    }
}

// The second key counts only within equal values of the first: the two a rows come as 10, 9 and
// the two b rows as 2, -1. Without keys, Resort brings back the order of loading.
TEST(RowStore, SortByTwoKeysAndBySequenceWithoutKeys)
{
    RowPacketWriter w;
    w.AddField(u"g", kwfield::ftString, 4);
    w.AddField(u"n", kwfield::ftInteger);
    for (auto [g, n] : {std::pair{"b", "2"}, {"a", "9"}, {"b", "-1"}, {"a", "10"}})
        w.AddRow({QString(g), QString(n)});
    TKwDBList s;
    s.LoadPacket(w.Finish());
    s.AddSortKey("g", true);
    s.AddSortKey("n", false);
    s.Resort();
    EXPECT_EQ(Column(s, 1), (QStringList{"10", "9", "2", "-1"}));
    s.ClearSortKeys();
    s.Resort();
    EXPECT_EQ(Column(s, 1), (QStringList{"2", "9", "-1", "10"}));
    EXPECT_EQ(ErrorOf([&] { s.AddSortKey(QStringLiteral("金额"), true); }), QStringLiteral("排序时，字段金额不存在！"));
}

// Rows start out reading from the received block, and an edited row gets text of its own. Its
// neighbour must stay as it was, in content and in ownership.
TEST(RowStore, EditGrowsOnlyThatRowAndBuildsThePacketBack)
{
    RowPacketWriter w;
    w.AddField(u"id", kwfield::ftInteger);
    w.AddField(u"memo", kwfield::ftString, 2000);
    w.AddField(u"tail", kwfield::ftString, 4);
    // The three values with their end bytes make 2 + 995 + 3 = 1000 bytes, the row length checked
    // below.
    w.AddRow({QString("1"), QString(994, 'm'), QString("t1")});
    w.AddRow({QString("2"), QString("short"), QString("t2")});
    const QByteArray packet = w.Finish();
    TKwDBList s;
    s.LoadPacket(packet);
    TRowDataInfo* r0 = s.GetRowData(0);
    TRowDataInfo* r1 = s.GetRowData(1);
    EXPECT_GE(r0->RowLen, 1000);
    EXPECT_EQ(s.BuildPacket(), packet);  // unchanged: the packet as received

    const QByteArray longer = gbk("变长了") + QByteArray(1500, 'x');
    // The third argument says whether the edit counts as a change. With true the row becomes
    // rsModified; with false, as for r1 below, the value is stored and the state stays
    // rsUnchanged.
    s.ModifyField(r0, 1, true, longer);
    EXPECT_TRUE(r0->OwnText);
    EXPECT_FALSE(r1->OwnText);
    EXPECT_EQ(r0->State, rsModified);
    EXPECT_EQ(r1->State, rsUnchanged);
    // Field 2 lies behind the value that has just grown, so its position has to be found anew in
    // the row's own text.
    s.ModifyField(r0, 2, false, QByteArray("T"));  // shorter, after the grown value
    s.ModifyField(r1, 0, false, QByteArray("22"));
    EXPECT_EQ(r1->State, rsUnchanged);
    // A field index of -1 is passed over in silence, whereas a null row is an error.
    s.ModifyField(r1, -1, true, QByteArray("ignored"));
    EXPECT_EQ(ErrorOf([&] { s.ModifyField(nullptr, 0, true, QByteArray("x")); }),
              QStringLiteral("ModifyField 传入的pRowInfo为Nil"));

    const QByteArray built = s.BuildPacket();
    TKwDBList back;
    // Loading the result into a second store proves the edits by content, including the 22 that
    // was written without marking its row.
    ASSERT_EQ(back.LoadPacket(built), 2);
    QByteArray v;
    back.ValueText(back.GetRowData(0), 1, v);
    EXPECT_EQ(v, longer);
    EXPECT_EQ(back.ValueString(back.GetRowData(0), 2), "T");
    EXPECT_EQ(back.ValueString(back.GetRowData(1), 0), "22");
    EXPECT_EQ(back.ValueString(back.GetRowData(1), 1), "short");
    EXPECT_EQ(s.BuildPacket(), built);  // nothing changed since: the same block
}

// Values are found by their position in the row, so writing field 2 of a row that ends after field
// 0 must first put an empty field 1 between them.
TEST(RowStore, EditingANullTailFillsTheMissingValues)
{
    const QByteArray p = QByteArray("\x01"
                                    "0\x01\x08\x01"
                                    "a\x02\x01"
                                    "b\x02\x01"
                                    "c\x02\x01\x08") +
                         "2\x01"
                         "a\x01\x08";
    TKwDBList s;
    s.LoadPacket(p);
    TRowDataInfo* r = s.GetRowData(0);
    s.ModifyField(r, 2, true, QByteArray("zz"));
    EXPECT_EQ(Column(s, 0), QStringList{"a"});
    EXPECT_EQ(Column(s, 1), QStringList{""});
    EXPECT_EQ(Column(s, 2), QStringList{"zz"});
}

TEST(RowStore, InsertAndDeleteStates)
{
    TKwDBList s;
    s.LoadPacket(OneColumn(kwfield::ftString, {"a", "b", "c"}));
    int seq = 0;
    // The new row takes visible index 1, and seq returns its number, which continues after the
    // three loaded rows. The number identifies the row wherever it moves.
    TRowDataInfo* ins = s.InsertRow(1, seq);
    EXPECT_EQ(seq, 4);
    EXPECT_EQ(ins->State, rsInserted);
    EXPECT_EQ(s.RowCount(), 4);
    EXPECT_EQ(Column(s, 0), (QStringList{"a", "", "b", "c"}));
    // Editing does not turn a new row into a modified one: it remains rsInserted.
    s.ModifyField(ins, 0, true, QByteArray("new"));
    EXPECT_EQ(ins->State, rsInserted);
    // The first argument is only a hint at the index. Both calls give a wrong one and still find
    // the row by its number; an unknown number gives -1.
    EXPECT_EQ(s.IndexOfRow(2, seq), 1);
    EXPECT_EQ(s.IndexOfRow(0, seq), 1);
    EXPECT_EQ(s.IndexOfRow(0, 99), -1);

    // The pointer ins is dead after this call, while a loaded row moves to the deleted list and
    // its pointer stays usable, as the checks on b show.
    EXPECT_TRUE(s.DeleteRow(ins, 1));  // an inserted row is freed
    EXPECT_EQ(s.DeletedCount(), 0);
    TRowDataInfo* b = s.GetRowData(1);
    EXPECT_TRUE(s.DeleteRow(b, 0));  // wrong index hint: found by search
    EXPECT_EQ(b->State, rsDeleted);
    ASSERT_EQ(s.DeletedCount(), 1);
    EXPECT_EQ(s.DeletedRow(0), b);
    // The row has already left the visible list, so deleting it a second time reports false.
    EXPECT_FALSE(s.DeleteRow(b, 1));
    EXPECT_EQ(Column(s, 0), (QStringList{"a", "c"}));

    // Deleted rows are kept for reference only, and the built packet leaves them out.
    TKwDBList back;
    back.LoadPacket(s.BuildPacket());
    EXPECT_EQ(Column(back, 0), (QStringList{"a", "c"}));
    s.EmptyRows();
    EXPECT_EQ(s.RowCount(), 0);
    EXPECT_EQ(s.DeletedCount(), 0);
}

// The new row shows at its place in the view although its null value does not match the filter.
// With the filter cleared it stands last, in the order of sequence numbers, and not at the index
// used for the insert.
TEST(RowStore, InsertIntoTheFilteredView)
{
    TKwDBList s;
    s.LoadPacket(OneColumn(kwfield::ftString, {"a", "b", "a"}));
    s.SetFilter(nullptr, "v = 'a'", 0, false);
    ASSERT_EQ(s.RowCount(), 2);
    int seq = 0;
    s.InsertRow(0, seq);
    EXPECT_EQ(Column(s, 0), (QStringList{"", "a", "a"}));
    s.ClearFilter();
    EXPECT_EQ(Column(s, 0), (QStringList{"a", "b", "a", ""}));
}

TEST(RowStore, DatasetFieldsJoinTheStore)
{
    RowPacketWriter w;
    w.AddField(u"code", kwfield::ftString, 6);
    w.AddRow({QString("600000")});
    const QByteArray p = w.Finish();
    // Of the three fields the reply supplies only code. extra is a data field it lacks, and calc
    // is an internal calculation, which no reply has to supply.
    const QList<TKwFieldDef> ds = {
        {"code", kwfield::ftString, 6, false, TKwFieldDef::fkData},
        {"extra", kwfield::ftInteger, 0, true, TKwFieldDef::fkData},
        {"calc", kwfield::ftString, 10, false, TKwFieldDef::fkInternalCalc},
    };
    struct Case {
        bool check;
        QStringList names;
        int dataFields;
    };
    // With the check, extra is left out; without it, extra joins as a second data field. calc
    // joins either way, and DataFieldCount does not include it.
    const Case cases[] = {
        {true, {"code", "calc"}, 1},
        {false, {"code", "extra", "calc"}, 2},
    };
    for (const auto& c : cases) {
        TKwDBList s;
        s.LoadPacket(p, c.check, &ds);
        QStringList names;
        for (int i = 0; i < s.FieldCount(); ++i)
            names << s.Fields().Field(i)->Name;
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(s.Fields().DataFieldCount, c.dataFields);
        EXPECT_TRUE(s.HasInternalCalcFields());
        const int calc = s.Fields().IndexOfName("calc");
        int calls = 0;
        // The pass visits each row and names it in CalcRow while the callback runs. Within the
        // pass even an edit flagged as a change leaves the row unchanged, as the state check below
        // shows; afterwards CalcRow is null again.
        s.RunCalcPass([&](TRowDataInfo* row) {
            ++calls;
            EXPECT_EQ(s.CalcRow(), row);
            s.ModifyField(row, calc, true, QByteArray("computed"));
        });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(s.CalcRow(), nullptr);
        EXPECT_EQ(s.GetRowData(0)->State, rsUnchanged);
        EXPECT_EQ(s.ValueString(s.GetRowData(0), calc), "computed");
        // The calculated value was added behind the received ones, so the code has to read as
        // before.
        EXPECT_EQ(s.ValueString(s.GetRowData(0), 0), "600000");
    }
}

TEST(RowStore, CreatedEmptyStoreBuildsAPacketWithItsFields)
{
    const QList<TKwFieldDef> ds = {
        {QStringLiteral("名称"), kwfield::ftString, 8, true, TKwFieldDef::fkData},
        {"qty", kwfield::ftInteger, 0, false, TKwFieldDef::fkData},
    };
    TKwDBList s;
    // An empty packet together with the dataset's fields makes a store with structure and no rows.
    s.LoadPacket(rowpacket::EmptyPacket(), false, &ds);
    ASSERT_EQ(s.FieldCount(), 2);
    int seq = 0;
    // The index -1 names no visible row, and the insert accepts it in a store that is still empty.
    TRowDataInfo* r = s.InsertRow(-1, seq);
    s.ModifyField(r, 0, true, gbk("甲"));
    s.ModifyField(r, 1, true, QByteArray("5"));
    TKwDBList back;
    // The second store is given no field list, so the names, the types and the required flag it
    // reports must have travelled in the packet.
    ASSERT_EQ(back.LoadPacket(s.BuildPacket()), 1);
    ASSERT_EQ(back.FieldCount(), 2);
    EXPECT_EQ(back.Fields().Field(0)->Name, QStringLiteral("名称"));
    EXPECT_TRUE(back.Fields().Field(0)->Required);
    EXPECT_EQ(back.Fields().Field(1)->FieldType, kwfield::ftInteger);
    EXPECT_EQ(back.ValueString(back.GetRowData(0), 0), QStringLiteral("甲"));
}

// An answer is cached per slot and asking object, and the name is not compared again: in slot 3
// objA gets 1 for "v" because it asked for "seq" before. A caller must therefore keep each slot to
// a single name.
TEST(RowStore, BindListCachesPerSlot)
{
    TKwDBList s;
    s.LoadPacket(OneColumn(kwfield::ftString, {"a"}));
    TKwBindList& b = s.Fields().BindList;
    int objA = 0, objB = 0;
    EXPECT_EQ(b.GetBindData(3, &objA, "seq", s.Fields()), 1);
    EXPECT_EQ(b.GetBindData(3, &objA, "v", s.Fields()), 1);  // cached for that object
    EXPECT_EQ(b.GetBindData(3, &objB, "v", s.Fields()), 0);  // another object: recomputed
    EXPECT_EQ(ErrorOf([&] { b.GetBindData(-1, &objA, "v", s.Fields()); }), QStringLiteral("GetBindData Error idx < 0"));
}

TEST(RowStore, CompareRules)
{
    TKwCompare c;
    struct Case {
        uint8_t type;
        const char* a;
        const char* b;
        int r;
    };
    // Null ranks below any value and equals another null. Text that is no number counts as 0, and
    // an unreadable date equals 18991230. For booleans, True equals 1 and ranks before False.
    const Case cases[] = {
        {kwfield::ftInteger, "-5", "-12", 1},
        {kwfield::ftInteger, "12", "9", 1},
        {kwfield::ftInteger, "-1", "0", -1},
        {kwfield::ftInteger, "", "", 0},
        {kwfield::ftInteger, "", "-3", -1},
        {kwfield::ftInteger, "4", "", 1},
        {kwfield::ftFloat, "1.50", "1.5", 0},
        {kwfield::ftFloat, "abc", "0", 0},
        {kwfield::ftFloat, "2e1", "19.9", 1},
        {kwfield::ftDateTime, "20260304", "20260304 00:00:00", 0},
        {kwfield::ftDateTime, "20260304 09:00:01", "20260304 09:00:00", 1},
        {kwfield::ftDateTime, "bad", "18991230", 0},
        {kwfield::ftBoolean, "True", "1", 0},
        {kwfield::ftBoolean, "True", "False", -1},
        {kwfield::ftString, "a", "A", -1},
        {kwfield::ftString, "Z", "\x81\x40", -1},
        {kwfield::ftString, "\xa8", "0", -1},
    };
    for (const auto& k : cases)
        EXPECT_EQ(c.Compare(k.type, k.a, int(strlen(k.a)), k.b, int(strlen(k.b))), k.r) << k.a << " vs " << k.b;
    // The last argument switches case off, which makes "a" and "A" equal here, where the table has
    // them differ.
    EXPECT_EQ(c.CompareText("a", 1, "A", 1, true), 0);
    // Less and Greater are the numbers a comparison returns, so swapping them reverses the order
    // with no change at the call: "a" against "b" now gives 1.
    c.Less = 1;
    c.Greater = -1;
    EXPECT_EQ(c.CompareText("a", 1, "b", 1), 1);
}

TEST(RowStore, ListGrowthAndErrors)
{
    TKwList l;
    int x = 0;
    // Growth is by 4 up to a capacity of 12, then by 16, and by a quarter beyond 64: 76 + 76 / 4 =
    // 95.
    const int expected[] = {4, 8, 12, 28, 44, 60, 76, 95};
    int step = 0;
    for (int i = 0; i < 95; ++i) {
        l.Add(&x);
        // The capacity is looked at only when the list is full, which happens eight times on the
        // way to 95, once for each expected value.
        if (l.Count() == l.Capacity()) {
            EXPECT_EQ(l.Capacity(), expected[step++]);
        }
    }
    EXPECT_EQ(ErrorOf([&] { l.Get(95); }), "List index out of bounds (95)");
    EXPECT_EQ(ErrorOf([&] { l.Insert(-1, &x); }), "List index out of bounds (-1)");
    // The list holds 95 items, so a capacity of 3 would cut some off and is refused.
    EXPECT_EQ(ErrorOf([&] { l.SetCapacity(3); }), "List capacity out of bounds (3)");
}
