/*
 * Checks that records declared with KW_RECORD keep their values in Biz2 packets, tag text,
 * delimited text, TkwPackage items and direct copies between records. The packet tests follow one
 * path: BeginPack, field definitions, values with PostRow between rows, EndPack, then a
 * TBiz2Unpacker opened on the packer's buffer while the packer is still in scope. Definitions must
 * come before values, because a value goes into a field looked up by name. The small TIN_ records
 * each bring out one rule, such as name order, width or an unsupported kind, and the helpers turn
 * packets and exceptions into values that can be compared.
 */
#include "framework/data/middleware/interfacepublic.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/kwpackage.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// Holds one member of each common kind, declared out of name order so that sorting shows in the
// packet. vc_code carries the type name String64, which makes its field 64 wide where the plain
// QString vc_name gets 50.
class TIN_ORDER_TEST : public TInterfaceRecord {
public:
    int l_b = 0;
    QChar c_a;
    double en_c = 0;
    QString vc_name;
    qint64 l_big = 0;
    QString vc_code;
    KW_RECORD(TIN_ORDER_TEST, KW_PROP(l_b), KW_PROP(c_a), KW_PROP(en_c), KW_PROP(vc_name), KW_PROP(l_big),
              KW_PROP_TYPE(vc_code, "String64"))
};

// The defaults are not zero or blank, so a member that was left alone can be told from one that
// was read as empty. Declaration order also differs from name order, which separates delimited
// text from tag text.
class TIN_DECLARED : public TInterfaceRecord {
public:
    int l_first = 1;
    QString vc_second = "A";
    double en_third = 2.5;
    KW_RECORD(TIN_DECLARED, KW_PROP(l_first), KW_PROP(vc_second), KW_PROP(en_third))
};

// Covers how a type name sets a text width: no type name gives 50, String64 gives 64, string1 in
// small letters gives 1, and StringX, having no number, falls back to 50.
class TIN_WIDTHS : public TInterfaceRecord {
public:
    QString a, b, c, d;
    KW_RECORD(TIN_WIDTHS, KW_PROP(a), KW_PROP_TYPE(b, "String64"), KW_PROP_TYPE(c, "string1"), KW_PROP_TYPE(d, "StringX"))
};

// A bool member cannot be packed, and b_flag sorts before l_id, so the failure names b_flag.
class TIN_FLAG : public TInterfaceRecord {
public:
    int l_id = 0;
    bool b_flag = false;
    KW_RECORD(TIN_FLAG, KW_PROP(l_id), KW_PROP(b_flag))
};

class TIN_ORDERING : public TInterfaceRecord {
public:
    int b = 0, A_ = 0, a1 = 0, aB = 0, a_ = 0;
    KW_RECORD(TIN_ORDERING, KW_PROP(b), KW_PROP(A_), KW_PROP(a1), KW_PROP(aB), KW_PROP(a_))
};

class TIN_EMPTY : public TInterfaceRecord {
public:
    KW_RECORD(TIN_EMPTY)
};

// The defaulted comparison lets whole vectors of definitions be compared at once, so field order
// counts as well as content.
struct FieldDef {
    QString name;
    char type;
    int width;
    int scale;
    bool operator==(const FieldDef&) const = default;
};

// Reads the definitions back through an unpacker, so what is compared is what the packet's bytes
// say. The packer must already have had EndPack.
std::vector<FieldDef> definitions(const TBiz2Packer& p)
{
    TBiz2Unpacker r;
    r.Open(p.GetBuffer(), p.GetLength());
    std::vector<FieldDef> out;
    for (int i = 0; i < r.GetFieldCount(); ++i) {
        TBizField* f = r.FindField(i);
        out.push_back({f->GetName(), f->GetType(), f->GetWidth(), f->GetScale()});
    }
    return out;
}

// Returns the message of the KwError that fn throws. When nothing is thrown the fixed text makes
// the comparison fail readably; an exception of another type passes through to the test framework.
QString failure(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const KwError& e) {
        return e.message();
    }
    return "no failure";
}

TEST(InterfacePublic, FieldsInNameOrderWithTheirWidths)
{
    TIN_ORDER_TEST rec;
    TBiz2Packer p;
    p.BeginPack();
    // The 4 becomes the scale of the floating field alone; int and qint64 members both become 'I'
    // fields of width 20 with scale 0.
    PackObjectFields(&rec, &p, 4);
    p.EndPack();
    const std::vector<FieldDef> want = {
        {"c_a", 'S', 1, 0},    {"en_c", 'F', 24, 4},    {"l_b", 'I', 20, 0},
        {"l_big", 'I', 20, 0}, {"vc_code", 'S', 64, 0}, {"vc_name", 'S', 50, 0},
    };
    EXPECT_EQ(definitions(p), want);

    TIN_WIDTHS widths;
    // A second BeginPack on the same packer starts afresh: the expected list below has four
    // fields, with none of the six packed before.
    p.BeginPack();
    PackObjectFields(&widths, &p, 12);
    p.EndPack();
    const std::vector<FieldDef> wantWidths = {{"a", 'S', 50, 0}, {"b", 'S', 64, 0}, {"c", 'S', 1, 0}, {"d", 'S', 50, 0}};
    EXPECT_EQ(definitions(p), wantWidths);
}

TEST(InterfacePublic, NameOrderTakesLettersAsCapitals)
{
    TIN_ORDERING rec;
    QString text;
    ObjectToTagText(&rec, text);
    // Compared as capitals, '1' (0x31) comes before 'B' (0x42), and 'B' before '_' (0x5F), so the
    // order is a1, aB, A_. Compared as small letters, 'b' (0x62) would come after '_' and aB would
    // move behind a_. A_ and a_ are equal under this rule and come out in declaration order.
    EXPECT_EQ(text, "<a1>0</a1><aB>0</aB><A_>0</A_><a_>0</a_><b>0</b>");
}

TEST(InterfacePublic, RecordsRoundTripThroughAPacket)
{
    TIN_ORDER_TEST in;
    in.l_b = -7;
    in.c_a = u'B';
    in.en_c = 1234.5678901234567;
    in.vc_name = u("华夏成长");
    in.l_big = 123456;
    in.vc_code = "600000";
    TBiz2Packer p;
    // PackObject does the whole cycle on a fresh packer, definitions, values and closing, so the
    // buffer can be opened straight after it.
    PackObject(&in, &p);

    TBiz2Unpacker r;
    r.Open(p.GetBuffer(), p.GetLength());
    // Four digits before the point leave eleven after it, so 1234.5678901234567 is rounded to
    // 1234.56789012346. The twelfth decimal is a zero and does not show in the cell's text.
    EXPECT_EQ(r.FindField("en_c")->AsString(), "1234.56789012346") << "15 significant digits, then 12 decimals";
    TIN_ORDER_TEST out;
    TInterfaceRecord* one[] = {&out};
    UnpackToObjects(&r, one);
    EXPECT_EQ(out.l_b, -7);
    EXPECT_EQ(out.c_a, u'B');
    EXPECT_DOUBLE_EQ(out.en_c, 1234.56789012346);
    EXPECT_EQ(out.vc_name, u("华夏成长"));
    EXPECT_EQ(out.l_big, 123456);
    EXPECT_EQ(out.vc_code, "600000");
}

class TIN_NESTED : public TInterfaceRecord {
public:
    int l_count = 0;
    // Lines is filled with a packet while Empty stays empty. An empty raw member still gets a
    // field, of width 0 + 1 = 1.
    QByteArray Lines, Empty;
    KW_RECORD(TIN_NESTED, KW_PROP(l_count), KW_PROP(Lines), KW_PROP(Empty))
};

// A nested packet (bytes with zeros in them) rides in its raw field as it is, through each way
// a packet is read, and through the text forms.
TEST(InterfacePublic, RawMembersCarryNestedPackets)
{
    TIN_ORDER_TEST line;
    line.vc_name = u("华夏成长");
    TBiz2Packer inner;
    PackObject(&line, &inner);
    TIN_NESTED in;
    in.l_count = 1;
    in.Lines = QByteArray(inner.GetBuffer(), inner.GetLength());
    // Makes sure the nested packet really has a zero byte; without one, code that stopped at a
    // terminator would pass as well.
    ASSERT_TRUE(in.Lines.contains('\0'));
    TBiz2Packer p;
    PackObject(&in, &p);
    const std::vector<FieldDef> want = {
        {"Empty", 'R', 1, 0}, {"Lines", 'R', int(in.Lines.size()) + 1, 0}, {"l_count", 'I', 20, 0}};
    EXPECT_EQ(definitions(p), want) << "a raw field is as wide as the laid-out value and one";

    TBiz2Unpacker r;
    r.Open(p.GetBuffer(), p.GetLength());
    TIN_NESTED read;
    // Reading an empty raw field must overwrite what the member held, not skip it.
    read.Empty = "stale";
    ASSERT_TRUE(ReadRowToObject(&r, &read));
    EXPECT_EQ(read.l_count, 1);
    EXPECT_EQ(read.Lines, in.Lines);
    EXPECT_TRUE(read.Empty.isEmpty());
    TIN_NESTED unpacked;
    TInterfaceRecord* one[] = {&unpacked};
    // The same reader serves again after ReadRowToObject, because UnpackToObjects goes back to the
    // first row by itself.
    UnpackToObjects(&r, one);
    EXPECT_EQ(unpacked.Lines, in.Lines);
    TBiz2Unpacker back;
    back.Open(read.Lines.constData(), read.Lines.size());
    TIN_ORDER_TEST lineBack;
    ASSERT_TRUE(ReadRowToObject(&back, &lineBack));
    EXPECT_EQ(lineBack.vc_name, u("华夏成长"));

    // An odd mode writes the record out as text and the next even mode reads that text back, so 1
    // is paired with 2 and 3 with 4.
    for (int mode : {1, 3}) {
        QString text;
        DealPackageClass(&in, text, mode, u'|');
        TIN_NESTED fromText;
        DealPackageClass(&fromText, text, mode + 1, u'|');
        EXPECT_EQ(fromText.Lines, in.Lines) << "text mode " << mode;
    }
    TIN_NESTED copy;
    CopyRecordFields(in, copy);
    EXPECT_EQ(copy.Lines, in.Lines);
}

// One member for each numeric kind, so the same cell value can be read as int, qint64 and double
// side by side.
class TIN_NUMBERS : public TInterfaceRecord {
public:
    int l_int = 0;
    qint64 l_big = 0;
    double en_real = 0;
    KW_RECORD(TIN_NUMBERS, KW_PROP(l_int), KW_PROP(l_big), KW_PROP(en_real))
};

// Numbers in integer and float cells read into a record exactly as their texts do.
TEST(InterfacePublic, NumberCellsReadAsTheirTexts)
{
    // The values sit at borders: 4294967297 is 2^32 + 1 and does not fit an int, 9007199254740993
    // is 2^53 + 1 and is already rounded to 9007199254740992 as a double, and 1e15 is the first
    // whole number with sixteen digits.
    const double values[] = {
        0,        -0.0,  7,     -7,           123456789012.0, 9007199254740993.0, 999999999999999.0, 1e15,
        3.5,      -2.25, 1e300, 4294967297.0, -9.2e18,        1234.5678901234567, 2.0 / 3,           1234567890.123456,
        0.1 + 0.2};
    const char* const names[] = {"l_int", "l_big", "en_real"};
    // One row of the three fields of one type, each holding the value; read into a record.
    const auto read = [&](char type, const QVariant& value, QStringList* texts) {
        TBiz2Packer p;
        p.BeginPack();
        for (const char* n : names)
            p.AddField(n, type, type == 'S' ? 40 : 20, type == 'F' ? 6 : 0);
        for (int k = 0; k < 3; ++k)
            p.FindField(names[k])->SetValue(type == 'S' ? QVariant(texts->at(k)) : value);
        p.EndPack();
        TBiz2Unpacker r;
        r.Open(p.GetBuffer(), p.GetLength());
        // A numeric pass stores each cell's text in texts, and an 'S' pass fills its cells from
        // that same list. The numeric pass therefore has to run first, and both must use the same
        // order of names.
        if (type != 'S') {
            texts->clear();
            for (const char* n : names)
                *texts << r.FindField(n)->AsString();
        }
        TIN_NUMBERS out;
        EXPECT_TRUE(ReadRowToObject(&r, &out));
        return out;
    };
    for (const double v : values) {
        // Converting a double outside the range of qint64 is undefined, so the bound stays just
        // under 2^63, about 9.223e18. The comparison is strict: -9.2e18 does not count as whole
        // and goes into the integer cell as 0, as 3.5 does.
        const bool whole = std::abs(v) < 9.2e18 && v == std::trunc(v);
        for (const auto& [type, value] :
             {std::pair{'I', QVariant(whole ? qint64(v) : qint64(0))}, std::pair{'F', QVariant(v)}}) {
            QStringList texts;
            const TIN_NUMBERS cells = read(type, value, &texts);
            const TIN_NUMBERS fromTexts = read('S', {}, &texts);
            const std::string at = std::string(1, type) + " " + texts.join(u',').toStdString();
            EXPECT_EQ(cells.l_int, fromTexts.l_int) << at;
            EXPECT_EQ(cells.l_big, fromTexts.l_big) << at;
            // Comparing the bits tells -0.0 from 0, which == would treat as equal.
            EXPECT_EQ(std::bit_cast<quint64>(cells.en_real), std::bit_cast<quint64>(fromTexts.en_real)) << at;
        }
    }
}

// A floating member goes into its cell as its 15-digit text would, whichever way the packer
// takes it; a value said to keep its text reads back from that text as itself.
TEST(InterfacePublic, FloatMembersPackAsTheirTexts)
{
    // The list mixes values that fifteen digits hold, such as 12.5, with ones they cannot: 1e15 +
    // 1 needs sixteen digits, and 0.1 + 0.2 needs seventeen. The ends of the range, NaN and the
    // infinities go through the same comparison.
    const double values[] = {0,
                             -0.0,
                             7,
                             12.5,
                             0.1 + 0.2,
                             1.0 / 3,
                             2.0 / 3,
                             1e-7,
                             -1.25e-9,
                             123456.7,
                             1e15,
                             999999999999999.0,
                             1e15 + 1,
                             1e16,
                             1e300,
                             5e-324,
                             1234567890.123456,
                             0.000123456789012345,
                             std::nan(""),
                             HUGE_VAL,
                             -HUGE_VAL};
    for (const double v : values) {
        // Packs one row and returns the text of en_c. The callback must both define the field and
        // set its value, so the two ways of packing differ in nothing else.
        const auto cell = [](const std::function<void(TBiz2Packer&)>& put) {
            TBiz2Packer p;
            p.BeginPack();
            put(p);
            p.EndPack();
            TBiz2Unpacker r;
            r.Open(p.GetBuffer(), p.GetLength());
            return r.FindField("en_c")->AsString();
        };
        TIN_ORDER_TEST in;
        in.en_c = v;
        // Constructing TObjectRowPacker defines the record's fields in the packer, which is why it
        // happens after BeginPack and no PackObjectFields call is needed; Put then writes the
        // values. The 12 decimals match the AddFloatField call below.
        const QString packed = cell([&](TBiz2Packer& p) { TObjectRowPacker(&p, in, 12).Put(in); });
        const QString viaText = cell([&](TBiz2Packer& p) {
            p.AddFloatField("en_c", 12);
            p.FindField("en_c")->SetValue(BizFloatToString(v));
        });
        EXPECT_EQ(packed, viaText) << v;
        // The round trip is demanded just of values the function vouches for, and bit for bit, so
        // a negative zero would have to keep its sign.
        if (BizFloatKeepsItsText(v)) {
            const double back = BizFloatToString(v).toDouble();
            EXPECT_EQ(std::bit_cast<quint64>(back), std::bit_cast<quint64>(v)) << v;
        }
    }
    EXPECT_TRUE(BizFloatKeepsItsText(12.5));
    EXPECT_FALSE(BizFloatKeepsItsText(0.1 + 0.2)) << "its text is 0.3";
}

// Figures as the back office packs its rows (a record's members through the row packer) and
// as a client reads them back from the same bytes: each cell is the C "%.*f" text of the
// value at its field's decimals, and reads back as that text's number; what is no number
// (NaN, the infinities) goes as zero at the field's decimals.
class TIN_FIGURES : public TInterfaceRecord {
public:
    // The number in each type name sets that field's decimals: Double4 gives 4, Double2 gives 2,
    // Double12 gives 12 and Double0 gives none. The same value is put in all four, so each row
    // shows it at four scales.
    double en_amount = 0, en_price = 0, en_rate = 0, en_whole = 0;
    qint64 l_count = 0;
    KW_RECORD(TIN_FIGURES, KW_PROP_TYPE(en_amount, "Double4"), KW_PROP_TYPE(en_price, "Double2"),
              KW_PROP_TYPE(en_rate, "Double12"), KW_PROP_TYPE(en_whole, "Double0"), KW_PROP(l_count))
};

TEST(InterfacePublic, FiguresTravelAsFixedTextAndReadBack)
{
    // Several values lie on rounding borders. 2.675 is stored slightly below itself, so at two
    // decimals it becomes 2.67 and not 2.68; the cells must follow the C library here and not
    // decimal arithmetic.
    const double values[] = {0,
                             -0.0,
                             1000,
                             -1000,
                             12.5,
                             12.4,
                             -1234.5678,
                             0.0001,
                             0.00005,
                             2.675,
                             1.005,
                             0.1 + 0.2,
                             1e15,
                             -1e15,
                             999999999999999.0,
                             9007199254740993.0,
                             1e16,
                             123456789.98765432,
                             std::nan(""),
                             HUGE_VAL,
                             -HUGE_VAL};
    std::vector<TIN_FIGURES> rows;
    for (const double v : values) {
        TIN_FIGURES r;
        r.en_amount = r.en_price = r.en_rate = r.en_whole = v;
        // isfinite and the bound come before the cast, because casting NaN or an infinity to
        // qint64 is undefined. -1234.5678 gives -1234, while 1e15 is over the bound and gives the
        // marker -7.
        r.l_count = std::isfinite(v) && std::abs(v) < 2e9 ? qint64(v) : -7;
        rows.push_back(r);
    }
    TBiz2Packer p;
    p.BeginPack();
    // Defines the fields from the record type and writes a row for each element, so PostRow is not
    // called here. The 4 does not override the decimals that the members' own type names set.
    PackObjectRows(&p, std::span<const TIN_FIGURES>(rows), 4);
    p.EndPack();
    TBiz2Unpacker r;
    r.Open(p.GetBuffer(), p.GetLength());
    ASSERT_EQ(r.GetRowCount(), int(std::size(values)));
    const std::pair<const char*, int> fields[] = {{"en_amount", 4}, {"en_price", 2}, {"en_rate", 12}, {"en_whole", 0}};
    // The rows are walked in step with the values, one Next for each; the row count asserted above
    // is what makes that pairing hold.
    r.First();
    for (const double v : values) {
        SCOPED_TRACE(v);
        // a value that its 15 digits do not keep is first written as those digits
        const double sent = !std::isfinite(v) ? 0.0 : BizFloatKeepsItsText(v) ? v : BizFloatToString(v).toDouble();
        for (const auto& [name, scale] : fields) {
            SCOPED_TRACE(name);
            // Large enough for the digits of even the largest double. As an example,
            // 9007199254740993.0 does not survive fifteen digits, so it is sent as
            // 9007199254740990 and en_price must read 9007199254740990.00.
            char want[400];
            std::snprintf(want, sizeof want, "%.*f", scale, sent);
            // RawText, which gives the cell's bytes without converting them, is reached through
            // the implementation class, hence the cast.
            TBiz2FieldImpl* f = static_cast<TBiz2FieldImpl*>(r.FindField(name));
            EXPECT_EQ(f->RawText().toByteArray(), QByteArray(want));
            EXPECT_EQ(f->AsFloat(), std::strtod(want, nullptr));
        }
        TIN_FIGURES back;
        ASSERT_TRUE(ReadRowToObject(&r, &back));
        // en_amount has four decimals, so the record gets the number of the four-decimal text and
        // not the original: 0.1 + 0.2 comes back as 0.3.
        char amount[400];
        std::snprintf(amount, sizeof amount, "%.4f", sent);
        EXPECT_EQ(back.en_amount, std::strtod(amount, nullptr));
        EXPECT_EQ(back.l_count, std::isfinite(v) && std::abs(v) < 2e9 ? qint64(v) : -7);
        r.Next();
    }
}

TEST(InterfacePublic, SeveralRecordsInOneDataset)
{
    std::vector<TIN_DECLARED> in(3);
    for (int i = 0; i < 3; ++i)
        in[std::size_t(i)].l_first = 10 + i;
    TBiz2Packer p;
    p.BeginPack();
    // The definitions are written once, from the first record, and hold for every row.
    PackObjectFields(&in[0], &p, 12);
    // PostRow closes the row before it, so it is skipped for the first record and EndPack closes
    // the last: three records need two calls.
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (i)
            p.PostRow();
        PackObjectValues(&in[i], &p);
    }
    p.EndPack();
    TBiz2Unpacker r;
    r.Open(p.GetBuffer(), p.GetLength());
    ASSERT_EQ(r.GetRowCount(), 3);
    // Puts the reader on the last row on purpose, so the unpacking below passes only if it rewinds
    // first.
    r.Last();
    std::vector<TIN_DECLARED> out(4);
    out[3].l_first = 99;
    UnpackToObjects(&r, std::span<TIN_DECLARED>(out));
    EXPECT_EQ(out[0].l_first, 10) << "unpacking starts from the first row";
    EXPECT_EQ(out[2].l_first, 12);
    EXPECT_EQ(out[3].l_first, 99) << "a record beyond the rows is left alone";

    // With fewer records than rows, the first rows are taken and the others are not read.
    std::vector<TIN_DECLARED> fewer(1);
    UnpackToObjects(&r, std::span<TIN_DECLARED>(fewer));
    EXPECT_EQ(fewer[0].l_first, 10);
}

TEST(InterfacePublic, MissingReplyFields)
{
    TBiz2Packer p;
    p.BeginPack();
    p.AddStrField("l_first", 10);
    p.FindField("l_first")->SetValue("5");
    p.EndPack();
    TBiz2Unpacker r;
    r.Open(p.GetBuffer(), p.GetLength());

    TIN_DECLARED rec;
    TInterfaceRecord* one[] = {&rec};
    // A field the packet lacks is read as empty text, and empty text does not convert to a double.
    // The integer and text members cause no failure here, so the message names en_third.
    EXPECT_EQ(failure([&] { UnpackToObjects(&r, one); }),
              u("解包到对象失败：\r\n接口名：TIN_DECLARED\r\n字段名：en_third\r\n'' is not a valid floating point value"));

    // A text member of an absent field becomes empty; the integer converts from the text "5".
    class TIN_TEXT : public TInterfaceRecord {
    public:
        int l_first = 0;
        QString vc_absent = "was";
        KW_RECORD(TIN_TEXT, KW_PROP(l_first), KW_PROP(vc_absent))
    } text;
    TInterfaceRecord* two[] = {&text};
    UnpackToObjects(&r, two);
    EXPECT_EQ(text.l_first, 5);
    EXPECT_EQ(text.vc_absent, "");
}

// A pushed row's reader over a packet that carries two of a record's fields: every other
// member, of whatever kind, reads as empty on every row, the two as their cells.
TEST(InterfacePublic, ARowReaderEmptiesTheMembersThePacketLacks)
{
    // The members that the packet lacks start with non-empty values, so a reader that skipped them
    // would be noticed. A bool can be read as empty here although packing one fails.
    class TIN_PUSHED : public TInterfaceRecord {
    public:
        int l_int = 9;
        qint64 l_big = 9;
        double en_number = 9;
        QString vc_text = "was";
        bool b_flag = true;
        QChar c_char = u'x';
        double en_here = 0;
        QString vc_here;
        KW_RECORD(TIN_PUSHED, KW_PROP(l_int), KW_PROP(l_big), KW_PROP(en_number), KW_PROP(vc_text), KW_PROP(b_flag),
                  KW_PROP(c_char), KW_PROP(en_here), KW_PROP(vc_here))
    };
    TBiz2Packer p;
    p.BeginPack();
    p.AddFloatField("en_here", 4);
    p.AddStrField("vc_here", 16);
    for (int row = 0; row < 2; ++row) {
        if (row)
            p.PostRow();
        p.FindField("en_here")->SetValue(1.25 + row);
        p.FindField("vc_here")->SetValue(QStringLiteral("行%1").arg(row));
    }
    p.EndPack();
    TBiz2Unpacker r;
    r.Open(p.GetBuffer(), p.GetLength());
    // The reader is built once from the type's static record information, before a record exists,
    // and then serves every row. It reads whichever row r stands on, so moving on is left to the
    // loop.
    TObjectRowReader reader(&r, TIN_PUSHED::StaticRecordInfo());
    int row = 0;
    for (r.First(); !r.IsEOF(); r.Next(), ++row) {
        // A fresh record for each row brings the non-empty defaults back, so the second row proves
        // the clearing again.
        TIN_PUSHED rec;
        ASSERT_TRUE(reader.Read(&rec));
        EXPECT_EQ(rec.l_int, 0);
        EXPECT_EQ(rec.l_big, 0);
        EXPECT_EQ(rec.en_number, 0);
        EXPECT_EQ(rec.vc_text, "");
        // A null QString is empty too, so null has to be ruled out separately.
        EXPECT_FALSE(rec.vc_text.isNull());
        EXPECT_FALSE(rec.b_flag);
        EXPECT_EQ(rec.c_char, QChar());
        EXPECT_DOUBLE_EQ(rec.en_here, 1.25 + row);
        EXPECT_EQ(rec.vc_here, QStringLiteral("行%1").arg(row));
    }
    EXPECT_EQ(row, 2);
}

TEST(InterfacePublic, Failures)
{
    TBiz2Packer p;
    p.BeginPack();
    TIN_FLAG flag;
    EXPECT_EQ(failure([&] { PackObjectFields(&flag, &p, 12); }),
              u("转换接口失败：\r\n接口名：TIN_FLAG\r\n字段名：b_flag\r\n暂不支持的类型boolean"));
    TIN_EMPTY empty;
    EXPECT_EQ(failure([&] { PackObjectFields(&empty, &p, 12); }),
              u("转换接口失败：\r\n接口名：TIN_EMPTY\r\n字段名：\r\n转换接口失败"));
    // No earlier call managed to define b_flag, so its value has no field to go into. The end of
    // the message is left open by comparing just the beginning.
    EXPECT_TRUE(failure([&] {
                    PackObjectValues(&flag, &p);
                }).startsWith(u("转换接口失败：\r\n接口名：TIN_FLAG\r\n字段名：b_flag\r\n")))
        << "a member without its field";

    // After the failures above the packer still takes a field and closes normally, which gives the
    // reader below a packet to open.
    p.AddIntField("x");
    p.EndPack();
    TBiz2Unpacker r;
    r.Open(p.GetBuffer(), p.GetLength());
    // The record's lack of members is reported as an error of its own, even though the packet has
    // a field.
    TInterfaceRecord* none[] = {&empty};
    EXPECT_EQ(failure([&] { UnpackToObjects(&r, none); }),
              u("解包到对象失败：\r\n接口名：TIN_EMPTY\r\n字段名：\r\n转换接口失败，对象无任何属性!"));

    TIN_DECLARED rec;
    EXPECT_EQ(
        failure([&] { TagTextToObject(u("<l_first>x</l_first>"), &rec); }),
        u("接口转换函数DealPackageClass发生异常错误：\r\n接口名：TIN_DECLARED\r\n字段名：l_first，'x' is not a valid integer value"));

    // Missing pieces of the converters do nothing.
    PackObject(nullptr, &p);
    PackObjectFields(&rec, nullptr, 12);
    UnpackToObjects(nullptr, none);
    QString t = "same";
    // Modes 1 to 4 convert; 5 is none of them, so the text must come back unchanged.
    DealPackageClass(&rec, t, 5, u'|');
    EXPECT_EQ(t, "same");
}

TEST(InterfacePublic, TextModes)
{
    TIN_DECLARED rec;
    QString text;
    // Delimited text follows the order of declaration, since its pieces have no names, while tag
    // text goes by name order. Both write a double with twelve decimals.
    ObjectToDelimitedText(&rec, u'|', text);
    EXPECT_EQ(text, "1|A|2.500000000000");
    ObjectToTagText(&rec, text);
    EXPECT_EQ(text, "<en_third>2.500000000000</en_third><l_first>1</l_first><vc_second>A</vc_second>");

    TIN_DECLARED back;
    back.vc_second = "kept";
    TagTextToObject(u("<l_first>42</l_first>"), &back);
    EXPECT_EQ(back.l_first, 42);
    EXPECT_EQ(back.vc_second, "kept") << "members without an item keep their values";

    DelimitedTextToObject(u("7,中文,-0.125"), &back, u',');
    EXPECT_EQ(back.l_first, 7);
    EXPECT_EQ(back.vc_second, u("中文"));
    EXPECT_DOUBLE_EQ(back.en_third, -0.125);

    // A character travels as its code and comes back.
    TIN_ORDER_TEST chars;
    // A digit is the telling case: '7' is written as its code 55, so a reader that took the text
    // for the character itself would not return '7'.
    chars.c_a = u'7';
    ObjectToTagText(&chars, text);
    EXPECT_TRUE(text.startsWith("<c_a>55</c_a>")) << text.toStdString();
    TIN_ORDER_TEST charsBack;
    TagTextToObject(text, &charsBack);
    EXPECT_EQ(charsBack.c_a, u'7');

    TkwPackage package;
    ObjectToPackage(&rec, &package);
    QString v;
    ASSERT_TRUE(package.GetValue(u"en_third", v));
    EXPECT_EQ(v, "2.500000000000");
}

// The same members under other kinds, and one of its own.
class TIN_SHARES : public TInterfaceRecord {
public:
    double l_first = 0;
    QString vc_second;
    int en_third = 0;
    QString vc_own = "own";
    // Against TIN_DECLARED, l_first turns from int to double and en_third from double to int,
    // vc_second keeps its kind, and vc_own has no counterpart.
    KW_RECORD(TIN_SHARES, KW_PROP(l_first), KW_PROP(vc_second), KW_PROP(en_third), KW_PROP(vc_own))
};

TEST(InterfacePublic, CopyRecordFieldsCarriesWhatTheTagTextCarries)
{
    TIN_DECLARED from;
    from.l_first = 7;
    from.vc_second = u("中文");
    // A whole number, because it lands in an int member of TIN_SHARES.
    from.en_third = 3;
    TIN_SHARES viaText, copied;
    QString text;
    ObjectToTagText(&from, text);
    TagTextToObject(text, &viaText);
    CopyRecordFields(from, copied);
    QString a, b;
    ObjectToTagText(&viaText, a);
    ObjectToTagText(&copied, b);
    // Comparing the tag texts covers every member at once, including vc_own, which neither way may
    // touch.
    EXPECT_EQ(a, b);
    EXPECT_DOUBLE_EQ(copied.l_first, 7);
    EXPECT_EQ(copied.en_third, 3);
    EXPECT_EQ(copied.vc_own, "own") << "a member of its own is left alone";

    TIN_DECLARED same;
    from.en_third = 0.1 + 0.2;  // kept exactly between members of one kind
    CopyRecordFields(from, same);
    // An exact comparison on purpose: by way of the twelve-decimal text the value would arrive as
    // 0.3.
    EXPECT_EQ(same.en_third, from.en_third);
    EXPECT_EQ(same.vc_second, from.vc_second);
}

// A row that answers two records sharing fields carries each field once, and both records
// read their values back from it.
TEST(InterfacePublic, TwoRecordsOnOneRowShareTheirFields)
{
    TIN_DECLARED older;
    older.l_first = 7;
    TIN_SHARES newer;
    newer.vc_own = "mine";
    TBiz2Packer p;
    p.BeginPack();
    PackObjectFields(&older, &p, 4);
    // Adds just the fields whose names are not on the row yet, here vc_own, and puts them after
    // the existing ones. The first definition stands, so en_third stays a float field although it
    // is an int in TIN_SHARES.
    PackObjectFieldsOnce(&newer, &p, 4);
    PackObjectValues(&older, &p);
    // Writes into the shared fields again, so the order of these two calls decides the result:
    // l_first was 7 from older and ends as 0 from newer.
    PackObjectValues(&newer, &p);
    p.EndPack();
    const std::vector<FieldDef> want = {
        {"en_third", 'F', 24, 4}, {"l_first", 'I', 20, 0}, {"vc_second", 'S', 50, 0}, {"vc_own", 'S', 50, 0}};
    EXPECT_EQ(definitions(p), want);
    TBiz2Unpacker r;
    r.Open(p.GetBuffer(), p.GetLength());
    TIN_SHARES both;
    ASSERT_TRUE(ReadRowToObject(&r, &both));
    EXPECT_EQ(both.vc_own, "mine");
    EXPECT_EQ(both.l_first, 0) << "the values written last stand";
}

TEST(InterfacePublic, DelimitedItems)
{
    // Indexes count from 0, and an index below 0 or past the last piece gives an empty piece, not
    // an error. Two separators in a row enclose an empty piece, and a separator may be longer than
    // one character.
    const struct {
        const char* text;
        int index;
        const char* separator;
        const char* piece;
    } cases[] = {
        {"a|b|c", 0, "|", "a"},    {"a|b|c", 1, "|", "b"},    {"a|b|c", 2, "|", "c"}, {"a|b|c", 3, "|", ""},
        {"a|b|c", -1, "|", ""},    {"a||c", 1, "|", ""},      {"a|b|", 2, "|", ""},   {"abc", 0, "|", "abc"},
        {"x<>y<>z", 2, "<>", "z"}, {"甲，乙", 1, "，", "乙"}, {"abc", 0, "", "abc"},  {"abc", 1, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDelimitedItemStr(u(c.text), c.index, u(c.separator)), u(c.piece)) << c.text << " " << c.index;
}

}  // namespace
