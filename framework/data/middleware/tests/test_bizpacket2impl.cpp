/*
 * Checks the packed-record writer and reader against each other and against bytes built by hand.
 * Packets come from pack(), which runs a real TBiz2Packer, or from block() and packet(), which can
 * state wrong lengths and counts. TBiz2Unpacker then opens the bytes, and the tests read datasets,
 * rows and fields back through its cursor. The last two tests compare the number-to-text helpers
 * with to_chars and QString::number.
 */
#include "framework/data/middleware/bizpacket2impl.h"

#include "framework/data/common/kwerror.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <initializer_list>

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The format's four-byte numbers go most significant byte first: be(2) is 00 00 00 02 and be(-1)
// is FF FF FF FF. The shifts work on an unsigned copy, so a negative number spreads no sign bits.
QByteArray be(qint32 v)
{
    const quint32 x = quint32(v);
    const char b[] = {char(x >> 24), char(x >> 16), char(x >> 8), char(x)};
    return QByteArray(b, 4);
}

// Hand-built dataset block, so the reader can be given what our writer never writes.
struct Def {
    QByteArray name;
    char type;
    qint32 width;
    quint8 scale;
};

// A block is the name with its zero byte, four numbers (field count, row count, body length,
// return code), the field definitions and the cells. The row count goes out as given, even if the
// cells don't match it, and lengthDelta falsifies the body length: with -1, a body of 12 bytes is
// announced as 11.
QByteArray block(const QByteArray& name, const std::vector<Def>& defs, int rows, const QByteArray& cells,
                 qint32 returnCode = 0, qint32 lengthDelta = 0)
{
    QByteArray body;
    for (const Def& d : defs) {
        body += d.name;
        body += '\0';
        body += d.type;
        body += be(d.width);
        body += char(d.scale);
    }
    body += cells;
    QByteArray out = name;
    out += '\0';
    out += be(qint32(defs.size()));
    out += be(rows);
    out += be(qint32(body.size()) + lengthDelta);
    out += be(returnCode);
    return out + body;
}

// The three leading bytes are the version (0x21, read back as 33), the number of blocks and the
// length of this prefix, where the first block starts.
QByteArray packet(std::initializer_list<QByteArray> blocks)
{
    QByteArray out;
    out += '\x21';
    out += char(blocks.size());
    out += '\x03';
    for (const QByteArray& b : blocks)
        out += b;
    return out;
}

QByteArray pack(const std::function<void(TBiz2Packer&)>& fill)
{
    TBiz2Packer p;
    p.BeginPack();
    fill(p);
    p.EndPack();
    return QByteArray(p.GetBuffer(), p.GetLength());
}

// The bytes of the only cell of a one-field, one-row packet.
QByteArray onlyCell(const QByteArray& pkt)
{
    // Twenty bytes precede the field definition: the 3-byte prefix, the zero byte of an empty
    // dataset name and four 4-byte numbers. A named dataset would shift this.
    const QByteArray def = pkt.mid(20);
    // After the field name come its zero byte, the type letter, four bytes of width and one of
    // scale, hence 7. For field "f" holding "42" the zero is at 1 and the cell at 8; the last of
    // the 11 bytes is the cell's own zero, which leaves 2.
    const qsizetype cell = def.indexOf('\0') + 7;
    return def.mid(cell, def.size() - cell - 1);
}

TEST(BizPacker, ErrCodeErrMsgReplyBytes)
{
    const QByteArray got = pack([](TBiz2Packer& p) {
        p.AddIntField("ErrCode");
        p.AddStrField("ErrMsg", 255);
        p.FindField("ErrCode")->SetValue(0);
        p.FindField("ErrMsg")->SetValue("ok");
    });
    QByteArray want("\x21\x01\x03\x00", 4);
    // Two fields, one row, a body of 32 bytes (14 and 13 for the definitions, 5 for the cells) and
    // return code 0.
    want += be(2) + be(1) + be(32) + be(0);
    want += QByteArray("ErrCode\0I\0\0\0\x14\0", 14);
    want += QByteArray("ErrMsg\0S\0\0\0\xFF\0", 13);
    want += QByteArray("0\0ok\0", 5);
    EXPECT_EQ(got.toHex(' '), want.toHex(' '));

    TBiz2Unpacker r;
    r.Open(got);
    ASSERT_EQ(r.GetDatasetCount(), 1);
    EXPECT_EQ(r.GetRowCount(), 1);
    EXPECT_EQ(r.FindField("ErrCode")->AsInteger(), 0);
    EXPECT_EQ(r.FindField("ErrCode")->GetValue(), QVariant(qint64(0)));
    EXPECT_EQ(r.FindField("ErrMsg")->AsString(), "ok");
    EXPECT_EQ(r.FindField("ErrMsg")->GetWidth(), 255);
}

TEST(BizPacker, EmptyPacketIsTwentyBytes)
{
    const QByteArray got = pack([](TBiz2Packer&) {});
    // The 17 zero bytes are the terminator of the empty name and the four header numbers.
    // BeginPack has thus already opened an unnamed dataset, which the reader counts although it
    // has no fields or rows.
    EXPECT_EQ(got, QByteArray("\x21\x01\x03", 3) + QByteArray(17, '\0'));
    TBiz2Unpacker r;
    r.Open(got);
    EXPECT_EQ(r.GetDatasetCount(), 1);
    EXPECT_EQ(r.GetRowCount(), 0);
    EXPECT_TRUE(r.IsEOF());
}

TEST(BizPacker, CellTextByFieldType)
{
    // In a number field, text that holds no number is written as zero with the decimals of the
    // scale, and so is an unset value. 9007199254740993 is 2^53 + 1, which a double can't hold, so
    // the literal is already 9007199254740992 before the packer sees it.
    const struct {
        char type;
        quint8 scale;
        QVariant value;
        const char* text;
    } cases[] = {
        {'F', 0, 1.0, "1"},
        {'F', 4, 1, "1.0000"},
        {'F', 2, -12.5, "-12.50"},
        {'F', 2, "3.75", "3.75"},
        {'F', 2, "abc", "0.00"},
        {'F', 3, QVariant(), "0.000"},
        {'F', 4, std::nan(""), "nan"},  // as "%.*f" writes it, for the peer to refuse
        {'F', 2, -HUGE_VAL, "-inf"},
        {'F', 4, 1e15, "1000000000000000.0000"},
        {'F', 4, -1e15, "-1000000000000000.0000"},
        {'F', 4, -0.0, "-0.0000"},
        {'F', 0, -3.0, "-3"},
        {'F', 4, 9007199254740993.0, "9007199254740992.0000"},
        {'I', 0, 42, "42"},
        {'I', 0, "-17", "-17"},
        {'I', 0, "abc", "0"},
        {'I', 0, qint64(3000000000LL), "0"},  // out of the 32-bit range
        {'I', 0, 2.5, "2"},
        {'I', 0, QVariant(), "0"},
        {'S', 0, "ok", "ok"},
        {'S', 0, QVariant(), ""},
        {'S', 0, 12, "12"},
        {'S', 0, 0.1, "0.1"},
        {'S', 0, QString::fromUtf16(u"a\0b", 3), "a"},  // a zero character would shift the row
    };
    for (const auto& c : cases) {
        const QByteArray got = pack([&](TBiz2Packer& p) {
            p.AddField("f", c.type, 8, c.scale);
            p.FindField(0)->SetValue(c.value);
        });
        EXPECT_EQ(onlyCell(got), QByteArray(c.text)) << c.type << " " << c.value.toString().toStdString();
    }
}

TEST(BizPacker, TextIsGbkOnTheWire)
{
    const QByteArray got = pack([](TBiz2Packer& p) {
        p.AddStrField(u("名称"), 20);
        p.FindField(u("名称"))->SetValue(u("中文"));
    });
    EXPECT_EQ(onlyCell(got), testing_support::gbk("中文"));
    TBiz2Unpacker r;
    r.Open(got);
    EXPECT_EQ(r.FindField(u("名称"))->AsString(), u("中文"));
    EXPECT_EQ(static_cast<TBiz2FieldImpl*>(r.FindField(0))->RawText(), testing_support::gbk("中文"));
}

TEST(BizPacker, RowsArePostedBetweenAndAfterTheLast)
{
    // PostRow ends the row being filled and starts a blank one, and EndPack posts the row still
    // open. PostRow therefore belongs between rows.
    auto twoRows = [](bool postAfterLast) {
        return pack([&](TBiz2Packer& p) {
            p.AddIntField("n");
            p.AddStrField("s", 10);
            p.FindField("n")->SetValue(1);
            p.FindField("s")->SetValue("one");
            p.PostRow();
            p.FindField("n")->SetValue(2);
            p.FindField("s")->SetValue("two");
            if (postAfterLast)
                p.PostRow();
        });
    };
    TBiz2Unpacker r;
    r.Open(twoRows(false));
    ASSERT_EQ(r.GetRowCount(), 2);
    r.Last();
    EXPECT_EQ(r.FindField("s")->AsString(), "two");

    // The extra PostRow opens a third row that is not filled; it goes out with 0 for the integer
    // and empty text for the string.
    r.Open(twoRows(true));
    ASSERT_EQ(r.GetRowCount(), 3);
    r.Last();
    EXPECT_EQ(r.FindField("n")->AsInteger(), 0);
    EXPECT_EQ(r.FindField("s")->AsString(), "");
}

TEST(BizPacker, DatasetsNamesAndReturnCodes)
{
    // Return codes belong to a dataset: SetReturnCode marks the one being filled, here the unnamed
    // first, and AddDataset takes the code of the new one. AddDataset also posts the row left open
    // before it, so "detail" ends with two rows after one PostRow.
    const QByteArray got = pack([](TBiz2Packer& p) {
        p.AddIntField("a");
        p.FindField("a")->SetValue(1);
        p.SetReturnCode(7);
        p.AddDataset("detail", -3);
        p.AddStrField("b", 4);
        p.FindField("b")->SetValue("x");
        p.PostRow();
        p.FindField("b")->SetValue("y");
        p.AddDataset(QString(40, u'n'));  // names are cut to 32 bytes
    });
    TBiz2Unpacker r;
    r.Open(got);
    ASSERT_EQ(r.GetDatasetCount(), 3);
    EXPECT_EQ(r.GetReturnCode(), 7);
    EXPECT_EQ(r.FindDataset("")->GetIndex(), 0);
    EXPECT_EQ(r.FindDataset("detail")->GetRowCount(), 2);
    EXPECT_EQ(r.FindDataset("Detail"), nullptr);
    EXPECT_EQ(r.FindDataset(2)->GetName(), QString(32, u'n'));
    EXPECT_EQ(r.FindDataset(3), nullptr);

    r.Next();
    EXPECT_TRUE(r.IsEOF());
    EXPECT_FALSE(r.SelectDataset("none"));
    EXPECT_TRUE(r.IsEOF()) << "an unknown name changes nothing";
    ASSERT_TRUE(r.SelectDataset("detail"));
    EXPECT_EQ(r.GetDatasetName(), "detail");
    EXPECT_EQ(r.GetReturnCode(), -3);
    EXPECT_EQ(r.FindField("b")->AsString(), "x");
    EXPECT_FALSE(r.HasField("a"));
    ASSERT_TRUE(r.SelectDataset(0));
    EXPECT_EQ(r.FindField("a")->AsInteger(), 1);
}

TEST(BizPacker, ThirtyThirdDatasetIsIgnored)
{
    // The loop asks for 39 datasets on top of the unnamed first one, and those beyond 32 are
    // dropped without an error. Fields added afterwards land in the last one kept, index 31, which
    // is named "31".
    const QByteArray got = pack([](TBiz2Packer& p) {
        for (int i = 1; i < 40; ++i)
            p.AddDataset(QString::number(i));
        p.AddIntField("late");
        p.FindField("late")->SetValue(5);
    });
    EXPECT_EQ(got[1], char(32));
    TBiz2Unpacker r;
    r.Open(got);
    ASSERT_EQ(r.GetDatasetCount(), 32);
    EXPECT_EQ(r.FindDataset(31)->GetName(), "31");
    EXPECT_TRUE(r.FindDataset(31)->HasField("late"));
}

TEST(BizPacker, FieldNamesStopAtZeroAndAreCut)
{
    TBiz2Packer p;
    p.BeginPack();
    EXPECT_EQ(p.AddField(QString(70, u'x'), 'S', 1, 0)->GetName(), QString(64, u'x'));
    // The length 5 is passed so that the zero character gets into the QString; the packer ends the
    // name there.
    EXPECT_EQ(p.AddStrField(QString::fromUtf16(u"ab\0cd", 5), 1)->GetName(), "ab");
    // Cut on a character boundary: 63 'a' and a two-byte character make 65 bytes.
    EXPECT_EQ(p.AddStrField(QString(63, u'a') + u("中"), 1)->GetName(), QString(63, u'a'));
    EXPECT_EQ(p.FindField("ab")->GetIndex(), 1);
    // Names are case-sensitive. For an absent name or an index outside 0 to 2 the packer returns
    // null, unlike an unpacker with a dataset, which hands out its null field.
    EXPECT_EQ(p.FindField("AB"), nullptr);
    EXPECT_EQ(p.FindField(3), nullptr);
    EXPECT_EQ(p.FindField(-1), nullptr);
}

TEST(BizPacker, FieldDefinitionsOfTheTypedForms)
{
    TBiz2Packer p;
    p.BeginPack();
    // The table keeps the pointers from four successive Add calls, so adding a field must not move
    // the earlier ones. Integer and float fields have a fixed width, 20 and 24.
    const struct {
        TBizField* field;
        char type;
        qint32 width;
        quint8 scale;
    } cases[] = {
        {p.AddIntField("i"), 'I', 20, 0},
        {p.AddFloatField("f", 6), 'F', 24, 6},
        {p.AddStrField("s", 64), 'S', 64, 0},
        {p.AddRawField("r", 100), 'R', 100, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.field->GetType(), c.type);
        EXPECT_EQ(c.field->GetWidth(), c.width);
        EXPECT_EQ(c.field->GetScale(), c.scale);
    }
}

TEST(BizPacker, MisuseIsRefused)
{
    TBiz2Packer p;
    p.BeginPack();
    // FAIL returns from the test, so the lines below run when AddField threw, and they show that
    // the refused field left the packer usable.
    try {
        p.AddField("x", 'C', 1, 0);
        FAIL() << "C is read only";
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), "Not support field type \"C\".");
    }
    p.AddIntField("n");
    p.EndPack();
    const QByteArray once(p.GetBuffer(), p.GetLength());
    p.EndPack();
    EXPECT_EQ(QByteArray(p.GetBuffer(), p.GetLength()), once) << "a second EndPack must not swap the header back";
    EXPECT_THROW(p.PostRow(), KwError);
    TBiz2Packer fresh;
    EXPECT_THROW(fresh.AddIntField("n"), KwError);
    EXPECT_EQ(fresh.GetLength(), 0);
}

TEST(BizPacker, RawValues)
{
    // Zero bytes inside the value must survive, which they can because a raw cell states its
    // length first instead of ending at a zero.
    const QByteArray blob("\x00\x01\xFF\x00z", 5);
    const QByteArray got = pack([&](TBiz2Packer& p) {
        p.AddRawField("r", 10);
        p.FindField("r")->SetValue(blob);
        p.PostRow();
        p.FindField("r")->SetValue("not bytes");
    });
    TBiz2Unpacker r;
    r.Open(got);
    ASSERT_EQ(r.GetRowCount(), 2);
    EXPECT_EQ(r.FindField("r")->GetValue().toByteArray(), blob);
    r.Next();
    EXPECT_TRUE(r.FindField("r")->GetValue().isNull());
}

TEST(BizPacker, LargePacketsGrowTheBuffer)
{
    TBiz2Packer p;
    p.BeginPack();
    p.AddIntField("n");
    p.AddStrField("s", 4000);
    // Text lengths cycle from 0 to 288 characters (i % 97 * 3 is 288 at i = 96 and 0 at 97), so
    // rows don't fall at regular places in the growing buffer. Posting before rows 1 and up avoids
    // a blank row at the end.
    for (int i = 0; i < 3000; ++i) {
        if (i)
            p.PostRow();
        p.FindField(0)->SetValue(i);
        p.FindField(1)->SetValue(QString(i % 97 * 3, u'q'));
    }
    p.EndPack();
    TBiz2Unpacker r;
    r.Open(p.GetBuffer(), p.GetLength());
    ASSERT_EQ(r.GetRowCount(), 3000);
    int i = 0;
    for (r.First(); !r.IsEOF(); r.Next(), ++i) {
        ASSERT_EQ(r.FindField("n")->AsInteger(), i);
        ASSERT_EQ(r.FindField("s")->AsString().size(), i % 97 * 3);
    }
    EXPECT_EQ(i, 3000);
}

TEST(BizUnpacker, IntegerTextsFoldIntoThirtyTwoBits)
{
    // Positive texts above 2147483647 that fit in 32 bits wrap to negative: 3000000000 -
    // 4294967296 = -1294967296. Negative ones stay whole, which is why -3000000000 needs 64 bits.
    // A leading space or plus sign is accepted, but a stray character after the digits makes the
    // cell 0, as does a number too long to hold.
    const struct {
        const char* text;
        qint64 value;
    } cases[] = {
        {"3000000000", -1294967296},
        {"4294967295", -1},
        {"2147483648", -2147483648LL},
        {"2147483647", 2147483647},
        {"-3000000000", -3000000000LL},
        {" 12", 12},
        {"abc", 0},
        {"", 0},
        {"12 ", 0},
        {"1.5", 0},
        {"99999999999999999999", 0},
        {"12345678", 12345678},
        {"-12345678", -12345678},
        {"123456789", 123456789},
        {"00000042", 42},
        {"-0", 0},
        {"7", 7},
        {"-", 0},
        {"1234a678", 0},
        {"+5", 5},
        {"1/2", 0},
        {"12:", 0},
    };
    // The cell last in the packet, and followed by more bytes (read eight at a time).
    for (const bool followed : {false, true}) {
        for (const auto& c : cases) {
            TBiz2Unpacker r;
            // When followed, thirty nines sit right behind the cell's zero byte, so counting bytes
            // past the terminator as digits would give a wrong number. Otherwise the packet ends
            // at that zero.
            r.Open(followed ? packet({block("", {{"n", 'I', 20, 0}, {"s", 'S', 40, 0}}, 1,
                                            QByteArray(c.text) + '\0' + QByteArray(30, '9') + '\0')})
                            : packet({block("", {{"n", 'I', 20, 0}}, 1, QByteArray(c.text) + '\0')}));
            ASSERT_EQ(r.GetDatasetCount(), 1) << c.text;
            EXPECT_EQ(r.FindField("n")->GetValue(), QVariant(c.value)) << c.text << followed;
            EXPECT_EQ(r.FindField("n")->AsInt64(), c.value) << c.text << followed;
        }
    }
}

TEST(BizUnpacker, FloatingTexts)
{
    // The values are compared exactly, so the reader must round as the compiler does for the same
    // literal, whether the text has 15 digits ("1234567.12345678") or 18 ("1234567.12345678901").
    // Spaces on both sides are accepted, though an integer cell refuses a trailing one; "1.5a"
    // gives 0, not 1.5.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.5000", 1.5},
        {"-0.125", -0.125},
        {"0.1", 0.1},
        {"5.", 5.0},
        {".5", 0.5},
        {"123456789012345", 123456789012345.0},
        {"1234567.12345678901", 1234567.12345678901},
        {"1e3", 1000.0},
        {" 2.5 ", 2.5},
        {"+7", 7.0},
        {".", 0.0},
        {"-", 0.0},
        {"1.2.3", 0.0},
        {"", 0.0},
        {"nan", 0.0},
        {"0.30000000000000004", 0.30000000000000004},
        {"102.5000", 102.5},
        {"-0.0001", -0.0001},
        {"12345678.1234567", 12345678.1234567},
        {"1234567.12345678", 1234567.12345678},
        {"12345678.12345678", 12345678.12345678},
        {"123456789.5", 123456789.5},
        {"12345678", 12345678.0},
        {"-.5", -0.5},
        {"-5.", -5.0},
        {"1.5a", 0.0},
        {"1,5", 0.0},
        {"00.50", 0.5},
        {"9.99999999", 9.99999999},
    };
    // The cell last in the packet, and followed by more bytes (read eight at a time).
    for (const bool followed : {false, true}) {
        for (const auto& c : cases) {
            TBiz2Unpacker r;
            r.Open(followed ? packet({block("", {{"f", 'F', 24, 4}, {"s", 'S', 40, 0}}, 1,
                                            QByteArray(c.text) + '\0' + QByteArray(30, '9') + '\0')})
                            : packet({block("", {{"f", 'F', 24, 4}}, 1, QByteArray(c.text) + '\0')}));
            ASSERT_EQ(r.GetDatasetCount(), 1) << c.text;
            EXPECT_EQ(r.FindField("f")->AsFloat(), c.value) << c.text << followed;
            EXPECT_EQ(r.FindField("f")->GetValue(), QVariant(c.value)) << c.text << followed;
        }
    }
}

TEST(BizFieldLookUp, RepeatedNamesGiveTheFirstWhateverTheOrderOfLookUps)
{
    TBiz2Packer p;
    p.BeginPack();
    p.AddStrField("a", 1);
    p.AddStrField("b", 1);
    p.AddStrField("a", 1);
    // After "b" at index 1, a search going on from there would meet the second "a" at index 2; the
    // answer must still be index 0.
    for (const char* name : {"a", "b", "a", "b", "a"})
        EXPECT_EQ(p.FindField(name)->GetIndex(), name[0] == 'a' ? 0 : 1) << name;
    p.FindField(0)->SetValue("first");
    p.FindField(2)->SetValue("second");
    p.EndPack();

    TBiz2Unpacker r;
    r.Open(p.GetBuffer(), p.GetLength());
    for (const char* name : {"b", "a", "b", "a", "a", "c", "a"}) {
        TBizField* f = r.FindField(name);
        EXPECT_EQ(f->GetIndex(), name[0] == 'a' ? 0 : name[0] == 'b' ? 1 : -1) << name;
    }
    EXPECT_EQ(r.FindField("a")->AsString(), "first");
}

TEST(BizUnpacker, ValuesByTypeLetter)
{
    // Cells sit back to back in field order. Numbers and text end at a zero byte, 'C' takes one
    // character and one more byte that need not be zero (the z here), and 'R' has a four-byte
    // length, the bytes and a closing zero. 'Q' has no layout of its own and is read as text. A
    // raw cell of length 0 gives a null value, not an empty array.
    const QByteArray cells = QByteArray("2.5\0x\0", 6) + QByteArray("Qz", 2) + QByteArray("txt\0", 4) + be(3) +
                             QByteArray("abc\0", 4) + be(0) + QByteArray(1, '\0');
    TBiz2Unpacker r;
    r.Open(packet({block(
        "",
        {{"f", 'F', 24, 2}, {"bad", 'F', 24, 2}, {"c", 'C', 1, 0}, {"q", 'Q', 9, 0}, {"r", 'R', 5, 0}, {"r0", 'R', 5, 0}}, 1,
        cells)}));
    ASSERT_EQ(r.GetDatasetCount(), 1);
    EXPECT_EQ(r.FindField("f")->GetValue(), QVariant(2.5));
    EXPECT_EQ(r.FindField("bad")->GetValue(), QVariant(0.0));
    EXPECT_EQ(r.FindField("c")->GetValue(), QVariant(QString("Q")));
    EXPECT_EQ(r.FindField("q")->GetValue(), QVariant(QString("txt")));
    EXPECT_EQ(r.FindField("r")->GetValue(), QVariant(QByteArray("abc")));
    EXPECT_TRUE(r.FindField("r0")->GetValue().isNull());
    EXPECT_EQ(r.FindField("f")->AsString(), "2.5");
    EXPECT_EQ(r.FindField("f")->AsInteger(), 2);
}

TEST(BizUnpacker, UnknownFieldIsTheEmptyNullField)
{
    TBiz2Unpacker r;
    r.Open(pack([](TBiz2Packer& p) { p.AddIntField("ErrCode"); }));
    TBizField* f = r.FindField("errcode");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetIndex(), -1);
    EXPECT_EQ(f->GetType(), 'S');
    EXPECT_EQ(f->GetWidth(), 1);
    EXPECT_EQ(f->GetValue(), QVariant(QString("")));
    EXPECT_EQ(f->AsString(), "");
    EXPECT_EQ(f->AsInteger(), 0);
    EXPECT_EQ(r.FindField(5), f);
    EXPECT_FALSE(r.HasField("errcode"));
    EXPECT_TRUE(r.HasField("ErrCode"));
    // Writing to the shared field must not last until the next look-up, or "leak" would appear
    // under unrelated names.
    f->SetValue("leak");
    EXPECT_EQ(r.FindField("other")->AsString(), "") << "the null field serves every absent name";
}

TEST(BizUnpacker, WithoutDatasetsEveryQuestionHasItsDefault)
{
    TBiz2Unpacker r;
    // A bare prefix announcing no datasets. FindField returns null here, in contrast to the null
    // field of an open dataset, so a caller has to check GetDatasetCount first, as
    // CallRecordService does before it looks for ErrCode.
    r.Open(QByteArray("\x21\x00\x03", 3));
    EXPECT_EQ(r.GetDatasetCount(), 0);
    EXPECT_EQ(r.GetVersion(), 33);
    EXPECT_EQ(r.GetDatasetName(), "");
    EXPECT_EQ(r.GetFieldCount(), 0);
    EXPECT_EQ(r.GetRowCount(), 0);
    EXPECT_EQ(r.GetReturnCode(), -1);
    EXPECT_EQ(r.FindField("x"), nullptr);
    EXPECT_TRUE(r.IsBOF());
    EXPECT_TRUE(r.IsEOF());
    EXPECT_EQ(r.GetRecNo(), 0);
    EXPECT_FALSE(r.HasField("x"));
    EXPECT_EQ(r.FindDataset(""), nullptr);
    r.Next();
    r.MoveBy(3);
}

TEST(BizUnpacker, BadBlocksStopReadingAndKeepTheEarlierDatasets)
{
    const QByteArray good = block("", {{"a", 'S', 5, 0}}, 1, QByteArray("x\0", 2));
    // The zero is written as three octal digits so that the 2 after it stays a character of its
    // own; the bytes are the cells "1" and "2".
    const QByteArray second = block("two", {{"b", 'I', 20, 0}}, 2, QByteArray("1\0002\0", 4));
    // A block is kept whole or not at all, and a bad one leaves the datasets before it in place.
    // The body length must match what the definitions and cells use up, so one byte more or less
    // rejects the block. In "fields overrun" a body of 8 bytes is announced as 5, which cuts the
    // definition inside its width.
    const struct {
        const char* what;
        QByteArray bytes;
        int datasets;
    } cases[] = {
        {"well formed", packet({good, second}), 2},
        {"too short", QByteArray("\x21\x01", 2), 0},
        {"first byte below 0x21", QByteArray("\x20") + packet({good}).mid(1), 0},
        {"first byte above 0x2F", QByteArray("\x30") + packet({good}).mid(1), 0},
        {"first byte 0x2F is accepted", QByteArray("\x2F") + packet({good}).mid(1), 1},
        {"no datasets announced", QByteArray("\x21\x00\x03") + good, 0},
        {"fewer announced than present", packet({good, second}).replace(1, 1, "\x01"), 1},
        {"more announced than present", packet({good, second}).replace(1, 1, "\x05"), 2},
        {"second data length overruns",
         packet({good, block("two", {{"b", 'I', 20, 0}}, 2, QByteArray("1\0002\0", 4), 0, 1)}), 1},
        {"second data length too short",
         packet({good, block("two", {{"b", 'I', 20, 0}}, 2, QByteArray("1\0002\0", 4), 0, -1)}), 1},
        {"row count overruns", packet({good, block("two", {{"b", 'I', 20, 0}}, 3, QByteArray("1\0002\0", 4))}), 1},
        {"huge row count", packet({good, block("two", {{"b", 'I', 20, 0}}, 0x7FFFFFFF, QByteArray("1\0", 2))}), 1},
        {"negative row count", packet({good, block("two", {{"b", 'I', 20, 0}}, -1, QByteArray())}), 1},
        {"fields overrun", packet({good, block("two", {{"b", 'I', 20, 0}}, 0, QByteArray(), 0, -3)}), 1},
        {"field without zero byte", packet({good, QByteArray("two\0", 4) + be(1) + be(0) + be(3) + be(0) + "abc"}), 1},
        {"cell without zero byte", packet({good, block("two", {{"b", 'S', 20, 0}}, 1, QByteArray("abc"))}), 1},
        {"raw longer than its width", packet({good, block("r", {{"r", 'R', 2, 0}}, 1, be(3) + "abc" + '\0')}), 1},
        {"raw length negative", packet({good, block("r", {{"r", 'R', 2, 0}}, 1, be(-1) + '\0')}), 1},
        {"raw length overruns", packet({good, block("r", {{"r", 'R', 99, 0}}, 1, be(50) + "abc" + '\0')}), 1},
        {"char cell cut", packet({good, block("c", {{"c", 'C', 1, 0}}, 1, QByteArray("Q"))}), 1},
        {"name without end", QByteArray("\x21\x01\x03") + "abc", 0},
        {"header cut", packet({good}).left(3 + 1 + 10), 0},
        {"header length beyond the packet", QByteArray("\x21\x01\xF0") + good, 0},
        {"no fields but bytes", packet({block("", {}, 5, QByteArray("zz"))}), 0},
        {"no fields and rows", packet({block("", {}, 5, QByteArray())}), 1},
        {"no fields and a billion rows", packet({block("", {}, 0x3C000000, QByteArray())}), 1},
    };
    for (const auto& c : cases) {
        TBiz2Unpacker r;
        r.Open(c.bytes);
        EXPECT_EQ(r.GetDatasetCount(), c.datasets) << c.what;
        // Rows of no fields take up no bytes, so the body length can't limit their number, here up
        // to 0x3C000000 = 1006632960. The reader reports 0 instead.
        if (c.datasets > 0 && r.GetFieldCount() == 0) {
            // Nothing to walk: no packer writes rows of no fields.
            EXPECT_EQ(r.GetRowCount(), 0) << c.what;
            r.First();
            EXPECT_TRUE(r.IsEOF()) << c.what;
        }
        if (c.datasets > 0) {
            EXPECT_EQ(r.FindField("a")->AsString(), r.HasField("a") ? "x" : "") << c.what;
            EXPECT_EQ(r.GetRecNo(), 0) << c.what;
        }
    }
}

// Every prefix and every single-byte change of a real reply: never a crash, never a read
// outside the packet (the suite runs under AddressSanitizer), never more than it holds.
TEST(BizUnpacker, MangledPacketsNeverReadOutOfBounds)
{
    const QByteArray good = pack([](TBiz2Packer& p) {
        p.AddIntField("ErrCode");
        p.AddStrField("ErrMsg", 255);
        p.AddRawField("blob", 8);
        p.AddFloatField("px", 3);
        p.FindField("ErrMsg")->SetValue(u("成功"));
        p.FindField("blob")->SetValue(QByteArray("\x01\x02", 2));
        p.FindField("px")->SetValue(9.5);
        p.AddDataset("rows");
        p.AddStrField("code", 6);
        p.FindField("code")->SetValue("600000");
        p.PostRow();
        p.FindField("code")->SetValue("000001");
    });
    auto walk = [](const QByteArray& bytes) {
        // The reader must not look at the caller's bytes after Open: hand it a block that dies.
        auto* copy = new char[std::size_t(bytes.size()) + 1];
        std::memcpy(copy, bytes.constData(), std::size_t(bytes.size()));
        TBiz2Unpacker r;
        r.Open(copy, bytes.size());
        // Freed before the walk, so that a pointer kept into the caller's block shows up as a use
        // after free.
        delete[] copy;
        for (int d = 0; d < r.GetDatasetCount(); ++d) {
            r.SelectDataset(d);
            for (r.First(); !r.IsEOF(); r.Next())
                for (int f = 0; f < r.GetFieldCount(); ++f) {
                    r.FindField(f)->GetValue();
                    r.FindField(f)->AsString();
                    r.FindField(f)->AsFloat();
                }
        }
        return r.GetDatasetCount();
    };
    ASSERT_EQ(walk(good), 2);
    // A shortened packet has lost at least the last byte of the second dataset, so at most the
    // first can still be whole.
    for (qsizetype n = 0; n < good.size(); ++n)
        EXPECT_LE(walk(good.left(n)), 1) << n;
    // Zero is a terminator, 7F in the top byte of a number makes it huge, 80 or FF there makes it
    // negative, and S, R and C change how a cell is read. The result must stay at two or below
    // even when the byte hit is the number of datasets.
    for (qsizetype i = 0; i < good.size(); ++i)
        for (char b : {'\0', '\x01', '\x7F', '\x80', '\xFF', 'S', 'R', 'C'}) {
            QByteArray m = good;
            m[i] = b;
            EXPECT_LE(walk(m), 2) << i;
        }
}

TEST(BizUnpacker, CursorMoves)
{
    TBiz2Unpacker r;
    r.Open(pack([](TBiz2Packer& p) {
        p.AddIntField("n");
        for (int i = 0; i < 3; ++i) {
            if (i)
                p.PostRow();
            p.FindField("n")->SetValue(i * 10);
        }
    }));
    using Move = std::function<void(TBiz2Unpacker&)>;
    // A move past either end stops on the nearest row and sets that end's flag, so the fields stay
    // readable: from row 2, MoveBy(-5) gives row 0 with IsBOF. A move that lands on a row clears
    // both flags, and MoveBy(0) leaves them as they were.
    const struct {
        const char* what;
        Move move;
        int recNo;
        bool bof, eof;
    } cases[] = {
        {"open lands on the first row", [](TBiz2Unpacker&) {}, 0, false, false},
        {"next", [](TBiz2Unpacker& x) { x.Next(); }, 1, false, false},
        {"next past the end",
         [](TBiz2Unpacker& x) {
             x.Last();
             x.Next();
         },
         2, false, true},
        {"prior before the start", [](TBiz2Unpacker& x) { x.Prior(); }, 0, true, false},
        {"move by zero keeps the flags",
         [](TBiz2Unpacker& x) {
             x.Prior();
             x.MoveBy(0);
         },
         0, true, false},
        {"move by two", [](TBiz2Unpacker& x) { x.MoveBy(2); }, 2, false, false},
        {"move by beyond", [](TBiz2Unpacker& x) { x.MoveBy(3); }, 2, false, true},
        {"move by before",
         [](TBiz2Unpacker& x) {
             x.Last();
             x.MoveBy(-5);
         },
         0, true, false},
        {"move to",
         [](TBiz2Unpacker& x) {
             x.Last();
             x.MoveTo(1);
         },
         1, false, false},
        {"move to a huge row", [](TBiz2Unpacker& x) { x.MoveTo(0x7FFFFFFF); }, 2, false, true},
        {"move to a very negative row",
         [](TBiz2Unpacker& x) {
             // From row 2 the distance to -2147483647 is -2147483649, one below the least 32-bit
             // number, so a step computed in 32 bits would overflow.
             x.Last();
             x.MoveTo(-0x7FFFFFFF);
         },
         0, true, false},
        {"a landing clears both flags",
         [](TBiz2Unpacker& x) {
             x.Prior();
             x.Next();
         },
         1, false, false},
    };
    for (const auto& c : cases) {
        // The cases share one reader, so First clears the position and flags left by the case
        // before.
        r.First();
        c.move(r);
        EXPECT_EQ(r.GetRecNo(), c.recNo) << c.what;
        EXPECT_EQ(r.IsBOF(), c.bof) << c.what;
        EXPECT_EQ(r.IsEOF(), c.eof) << c.what;
        EXPECT_EQ(r.FindField("n")->AsInteger(), c.recNo * 10) << c.what;
    }
}

TEST(BizUnpacker, ValueSetOnARowLastsUntilTheNextLanding)
{
    TBiz2Unpacker r;
    r.Open(pack([](TBiz2Packer& p) {
        p.AddStrField("s", 5);
        p.FindField("s")->SetValue("a");
        p.PostRow();
        p.FindField("s")->SetValue("b");
    }));
    // SetValue on the reader's field replaces what is read for the current row; after Next the
    // value comes from the packet again, so "mine" does not carry over.
    r.FindField("s")->SetValue("mine");
    EXPECT_EQ(r.FindField("s")->AsString(), "mine");
    r.Next();
    EXPECT_EQ(r.FindField("s")->AsString(), "b");
}

TEST(BizUnpacker, OpenReplacesThePreviousPacket)
{
    TBiz2Unpacker r;
    r.Open(pack([](TBiz2Packer& p) {
        p.AddStrField("long", 5);
        p.AddDataset("x");
    }));
    ASSERT_EQ(r.GetDatasetCount(), 2);
    r.Open(pack([](TBiz2Packer& p) {
        p.AddIntField("n");
        p.FindField("n")->SetValue(9);
    }));
    EXPECT_EQ(r.GetDatasetCount(), 1);
    EXPECT_EQ(r.FindDataset("x"), nullptr);
    EXPECT_FALSE(r.HasField("long"));
    EXPECT_EQ(r.FindField("n")->AsInteger(), 9);
    // A null pointer closes the reader whatever the length says. CallRecordService relies on this,
    // with length 0, to drop an earlier reply after a failed call.
    r.Open(nullptr, 10);
    EXPECT_EQ(r.GetDatasetCount(), 0);
}

}  // namespace

namespace {

// The quick fixed-point writer must give the very text of "%.*f" for every value and scale.
TEST(BizFormatFixed, SameTextAsTheCFormat)
{
    // Exact ties go to the even digit: 0.5 and 2.5 give 0 and 2 at scale 0. Decimals such as 1.005
    // are not ties, as the nearest double lies just below, so scale 2 gives 1.00.
    // 1.8446744073709552e19 is 2^64, one past the unsigned 64-bit range, and 5e-324 is the
    // smallest positive double.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  1.5,
                                  2.5,
                                  -2.5,
                                  0.125,
                                  1.005,
                                  2.675,
                                  0.045,
                                  1e-10,
                                  5e-324,
                                  123456789.987654321,
                                  9007199254740993.0,
                                  1.8446744073709552e19,
                                  1e22,
                                  -1e300,
                                  0.1,
                                  0.7,
                                  1234.56789012346,
                                  999999.9999999,
                                  4.35,
                                  4.45};
    std::mt19937_64 rng(20261219);
    for (int i = 0; i < 4000; ++i) {
        // The exponent runs from -8 to 15, and with a factor of up to about 1003 (1000000 / 997)
        // the values reach about 1e18.
        const double mag = std::pow(10.0, double(int(rng() % 24)) - 8);
        values.push_back((double(rng() % 2000001) - 1000000.0) / 997.0 * mag);
        values.push_back(std::bit_cast<double>(rng()));
    }
    for (double v : values) {
        if (std::isnan(v))
            continue;
        for (int scale : {0, 1, 2, 3, 4, 6, 9, 12}) {
            // The largest double has 309 digits before the point; with a sign, the point and 12
            // decimals that is 323 characters, well within 640.
            char quick[640], slow[640];
            char* q = BizFormatFixed(quick, quick + sizeof quick, v, scale);
            // Given a precision, to_chars writes the text of "%.*f" in the C locale but no
            // terminator, so the strings are cut at the returned end pointers.
            const auto r = std::to_chars(slow, slow + sizeof slow, v, std::chars_format::fixed, scale);
            ASSERT_EQ(std::string(quick, q), std::string(slow, r.ptr)) << v << " at " << scale;
        }
    }
}

TEST(BizFloatToString, WholeNumbersReadAsTheFifteenDigitText)
{
    // From 1e15 on, the 'g' format with 15 digits turns to an exponent: 999999999999999 is written
    // out, 1e15 gives "1e+15". 4503599627370497 has sixteen digits and is rounded to
    // 4.5035996273705e+15, so being whole is not enough to print a value in full.
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             1000.0,
                             -250000.0,
                             999999999999999.0,
                             -999999999999999.0,
                             1e15,
                             -1e15,
                             1e16,
                             1e22,
                             0.5,
                             -0.5,
                             12.5,
                             4503599627370497.0,
                             1e-5,
                             2.0e14,
                             7.0e3};
    for (double v : values)
        EXPECT_EQ(BizFloatToString(v), QString::number(v, 'g', 15)) << v;
}

}  // namespace
