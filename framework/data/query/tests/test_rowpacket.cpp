/*
 * Checks the row packet format from both sides: what the writer emits, and how the reader
 * functions split bytes back into field definitions, rows and values. Reading goes in three
 * stages: ReadFields returns the offset of the first row, ForEachRow reports the offset and length
 * of the rows from there, and IndexValues finds where the values of one row end. Some tests write
 * a packet and read it back, others feed hand-built bytes to reach damaged or shortened input.
 * Malformed input is expected to raise KwError, while a missing end mark is tolerated.
 */
#include "framework/data/query/rowpacket.h"

#include "framework/data/common/kwerror.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <vector>

using testing_support::gbk;

namespace {

struct Walked {
    std::vector<std::pair<qsizetype, int32_t>> rows;
};

// Runs the first two reading stages and keeps the offset and length of each row. Offsets count
// from the start of the packet, so a caller adds them to p.constData(). A KwError from either
// stage passes through, which ReaderErrors relies on.
Walked Walk(const QByteArray& p)
{
    QList<rowpacket::Field> fields;
    const qsizetype first = rowpacket::ReadFields(p.constData(), p.size(), fields);
    Walked w;
    rowpacket::ForEachRow(p.constData(), p.size(), first,
                          [&](qsizetype off, int32_t len) { w.rows.emplace_back(off, len); });
    return w;
}

}  // namespace

TEST(RowPacket, WriterWithoutFieldsIsTheEmptyPacket)
{
    RowPacketWriter w;
    // The literal is cut after \x01 because a hex escape takes in all hex digits that follow:
    // "\x010" would be the single byte 0x10.
    EXPECT_EQ(w.Finish(), QByteArray("\x01"
                                     "0\x01"
                                     "0\x01"
                                     "0\x01\x08"));
}

TEST(RowPacket, WriterDefinitionsReadBack)
{
    RowPacketWriter w;
    w.AddField(QStringLiteral("证券代码"), kwfield::ftString, 6, 0, true);
    w.AddField(u"qty", kwfield::ftInteger);
    w.AddField(u"price", kwfield::ftFloat, 0, 3);
    w.AddField(u"at", kwfield::ftDateTime);
    const QByteArray p = w.Finish();
    ASSERT_TRUE(rowpacket::IsRowPacket(p));

    QList<rowpacket::Field> f;
    // With no rows written, the offset of the first row is the end of the packet.
    EXPECT_EQ(rowpacket::ReadFields(p.constData(), p.size(), f), p.size());
    ASSERT_EQ(f.size(), 4);
    EXPECT_EQ(f[0].name, gbk("证券代码"));
    EXPECT_EQ(f[0].fieldType, kwfield::ftString);
    EXPECT_EQ(f[0].size, 6);
    EXPECT_TRUE(f[0].required);
    EXPECT_EQ(f[1].fieldType, kwfield::ftInteger);
    EXPECT_EQ(f[1].typeText, "i4");
    EXPECT_EQ(f[1].nominalWidth, 15);
    EXPECT_FALSE(f[1].required);
    EXPECT_EQ(f[2].fieldType, kwfield::ftFloat);
    EXPECT_EQ(f[2].nominalWidth, 20);
    EXPECT_EQ(f[3].fieldType, kwfield::ftDateTime);
    EXPECT_EQ(f[3].nominalWidth, 18);
}

TEST(RowPacket, RowsAndNullsRoundTrip)
{
    RowPacketWriter w;
    w.AddField(u"a", kwfield::ftString, 10);
    w.AddField(u"b", kwfield::ftString, 10);
    w.AddField(u"c", kwfield::ftString, 10);
    w.AddRow({QStringLiteral("中文"), std::nullopt, QStringLiteral("x")});
    // Two kinds of null are covered. A null between values, as in the first row, reads back as
    // present but empty; values left off the end of a row, as here, read back as absent.
    w.BeginRow();
    w.Value(u"only");  // null tail
    w.EndRow();
    w.AddRow({});
    const QByteArray p = w.Finish();
    const Walked walked = Walk(p);
    ASSERT_EQ(walked.rows.size(), 3u);

    struct Expect {
        int row;
        int field;
        QByteArray value;
        bool present;
    };
    const Expect cases[] = {
        {0, 0, gbk("中文"), true}, {0, 1, "", true},  {0, 2, "x", true}, {1, 0, "only", true},
        {1, 1, "", false},         {1, 2, "", false}, {2, 0, "", false},
    };
    for (const auto& c : cases) {
        const auto [off, len] = walked.rows[c.row];
        int32_t ends[4];
        rowpacket::IndexValues(p.constData() + off, len, 3, ends);
        // ends[f + 1] is the offset just past the separator of value f, and 0 means the value is
        // absent. The first row holds four GBK bytes, an empty value and "x", so ends is 0, 5, 6,
        // 8 and the last value has length 8 - 1 - 6 = 1.
        const bool present = ends[c.field + 1] != 0;
        EXPECT_EQ(present, c.present) << c.row << "/" << c.field;
        if (present) {
            const QByteArray v(p.constData() + off + ends[c.field], ends[c.field + 1] - 1 - ends[c.field]);
            EXPECT_EQ(v, c.value) << c.row << "/" << c.field;
        }
    }
}

// Values of every length around the scan's 16-byte steps, the row cut by 0x08, 0x00 or its
// length at every place.
TEST(RowPacket, IndexValuesAcrossScanBlocks)
{
    constexpr int kFields = 6;
    for (int width = 0; width <= 19; ++width) {
        QByteArray row;
        std::vector<int32_t> expected(kFields + 1, 0);
        for (int f = 0; f < kFields; ++f) {
            // The lengths rotate with the field: width 18 gives 18, 19, 0, 1, 2 and 3. Over the
            // whole loop each field takes all lengths from 0 to 19.
            row += QByteArray((width + f) % 20, 'a' + f);
            row += rowpacket::kSep;
            expected[f + 1] = static_cast<int32_t>(row.size());
        }
        for (qsizetype cut = 0; cut <= row.size(); ++cut) {
            // 'x' is no byte to write; it selects the case where the row is ended by its length. A
            // cut equal to the row size changes nothing, so all values must then be found.
            for (char stop : {rowpacket::kEnd, '\0', 'x'}) {
                QByteArray r = row;
                int32_t len = static_cast<int32_t>(r.size());
                if (stop == 'x')
                    len = static_cast<int32_t>(cut);  // the row's length ends it
                else if (cut < r.size())
                    r[cut] = stop;
                r += QByteArray(32, 'y');  // bytes past the row are not read as values
                int32_t ends[kFields + 1];
                rowpacket::IndexValues(r.constData(), len, kFields, ends);
                for (int f = 0; f <= kFields; ++f) {
                    // A value counts when its separator lies before the cut. With width 0 the
                    // separators are at 0, 2, 5 and so on: cut 2 keeps the first value (ends[1] is
                    // 1) and drops the second (ends[2] is 0).
                    const int32_t want = f == 0 ? 0 : (expected[f] - 1 < (stop == 'x' ? len : cut) ? expected[f] : 0);
                    EXPECT_EQ(ends[f], want)
                        << "width " << width << " cut " << cut << " stop " << int(stop) << " field " << f;
                }
            }
        }
    }
}

TEST(RowPacket, WriterRefusesWhatTheFormatCannotCarry)
{
    RowPacketWriter w;
    w.AddField(u"a", kwfield::ftString, 10);
    // 0x01 ends a value, so one inside the text would split it in two on reading.
    EXPECT_THROW(w.AddRow({QStringLiteral("a\x01"
                                          "b")}),
                 KwError);
    RowPacketWriter w2;
    w2.AddField(u"a", kwfield::ftString, 10);
    EXPECT_THROW(w2.AddRow({QStringLiteral("x"), QStringLiteral("y")}), KwError);
    RowPacketWriter w3;
    // 0x02 separates the parts of a field definition, so a name may not contain it.
    EXPECT_THROW(w3.AddFieldRaw("a\x02", "string", 1, 0, false), KwError);
}

TEST(RowPacket, ReaderErrors)
{
    const QByteArray head("\x01"
                          "0\x01"
                          "0\x01"
                          "0\x01\x08\x01"
                          "a\x02"
                          "s\x02"
                          "30\x02\x01\x08");
    struct Case {
        QByteArray rows;
        QString message;
    };
    // The first case announces 20 bytes but only 10 follow. The other two have a length that is
    // not a plain non-negative number, and the message must quote it as it was sent.
    const Case cases[] = {
        {QByteArray("20\x01") + QByteArray(10, 'x'), QStringLiteral("传回的数据存在丢失现象！")},
        {QByteArray("2x\x01"
                    "a\x01\x08"),
         QStringLiteral("'2x'不是有效的整数")},
        {QByteArray("-1\x01"
                    "a\x01\x08"),
         QStringLiteral("'-1'不是有效的整数")},
    };
    for (const auto& c : cases) {
        try {
            Walk(head + c.rows);
            ADD_FAILURE() << c.rows.toHex().constData();
        } catch (const KwError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // Here the definition itself is damaged: the width part is a word, so ReadFields has to throw
    // before any row is looked at.
    const QByteArray badWidth("\x01"
                              "0\x01\x08\x01"
                              "a\x02"
                              "s\x02"
                              "wide\x02\x01\x08");
    QList<rowpacket::Field> f;
    EXPECT_THROW(rowpacket::ReadFields(badWidth.constData(), badWidth.size(), f), KwError);
}

TEST(RowPacket, RowsEndAtEndMarkOrZero)
{
    const QByteArray head("\x01"
                          "0\x01\x08\x01"
                          "a\x02\x01\x08");
    struct Case {
        QByteArray tail;
        size_t rows;
    };
    // The length 2 counts "a" and its 0x01 but not the closing 0x08. A further 0x08 or a zero byte
    // where the next length would start ends the packet, so the row "b" behind it is not counted.
    // The case with the zero byte passes its size, 11, because the array would otherwise stop at
    // that zero.
    const Case cases[] = {
        {QByteArray("2\x01"
                    "a\x01\x08"),
         1},
        {QByteArray("2\x01"
                    "a\x01\x08\x08"
                    "2\x01"
                    "b\x01\x08"),
         1},
        {QByteArray("2\x01"
                    "a\x01\x08"
                    "\x00"
                    "2\x01"
                    "b\x01\x08",
                    11),
         1},
        {QByteArray("2\x01"
                    "a\x01"),
         1},  // the last terminator may be missing
        {QByteArray("2\x01"
                    "a\x01\x08"
                    "7"),
         1},  // a trailing length without 0x01
        {QByteArray(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Walk(head + c.tail).rows.size(), c.rows) << c.tail.toHex().constData();
}

TEST(RowPacket, ValueTexts)
{
    EXPECT_EQ(rowpacket::FormatFloat(-12.5), "-12.5");
    EXPECT_EQ(rowpacket::FormatFloat(0.1), "0.1");
    // Written out in full digits, unlike kwsql::Literal, which gives 1e+20 for the same number.
    EXPECT_EQ(rowpacket::FormatFloat(1e20), "100000000000000000000");
    EXPECT_EQ(rowpacket::FormatInteger(-42), "-42");
    EXPECT_EQ(rowpacket::FormatDateTime(QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7))), "20260304 09:05:07");
}
