// Data packets: what the writer gives reads back the same, and broken packets say why.
#include "framework/data/common/kwerror.h"
#include "framework/data/layer/datapacket.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

using namespace cds;

TEST(DataPacket, RoundTripKeepsTypesValuesAndFlags)
{
    TDataPacket p;
    // One field for each type under test. ID and RO set different flags, so a flag lost or swapped
    // on the way shows up.
    p.Fields = {{QStringLiteral("ID"), ftInteger, 0, true, false, true},
                {QStringLiteral("名称"), ftString, 20},
                {QStringLiteral("NAV"), ftFloat},
                {QStringLiteral("BIG"), ftLargeint},
                {QStringLiteral("OK"), ftBoolean},
                {QStringLiteral("D"), ftDate},
                {QStringLiteral("T"), ftDateTime},
                {QStringLiteral("B"), ftBlob},
                {QStringLiteral("M"), ftMemo},
                {QStringLiteral("RO"), ftString, 4, false, true}};
    // The values are picked to break a careless writer: all the markup characters and both quotes,
    // 0.1 with no exact binary form, 1 << 40 beyond 32 bits, a time with milliseconds, a blob with
    // a zero byte, and a memo whose line break must survive as CR LF.
    p.Rows.push_back({{1, QStringLiteral("A&<\"'>中"), 0.1, qlonglong(1) << 40, true,
                       QDateTime(QDate(2024, 3, 5), QTime(0, 0)), QDateTime(QDate(2024, 3, 5), QTime(9, 8, 7, 6)),
                       QByteArray("\x00\x01\xff", 3), QStringLiteral("备注\r\nline"), QStringLiteral("r")},
                      rsUnmodified,
                      false});
    // A row of null values, which must come back as null and not as zero, false or empty text.
    p.Rows.push_back({std::vector<QVariant>(p.Fields.size()), rsInserted, false});

    const QByteArray xml = WriteDataPacket(p);
    const TDataPacket back = ReadDataPacket(xml);
    ASSERT_EQ(back.Fields.size(), p.Fields.size());
    for (size_t i = 0; i < p.Fields.size(); ++i) {
        EXPECT_EQ(back.Fields[i].Name, p.Fields[i].Name);
        EXPECT_EQ(back.Fields[i].DataType, p.Fields[i].DataType) << i;
        EXPECT_EQ(back.Fields[i].Required, p.Fields[i].Required);
        EXPECT_EQ(back.Fields[i].ReadOnly, p.Fields[i].ReadOnly);
        EXPECT_EQ(back.Fields[i].AutoGenerate, p.Fields[i].AutoGenerate);
    }
    EXPECT_EQ(back.Fields[1].Size, 20);
    ASSERT_EQ(back.Rows.size(), 2u);
    for (size_t i = 0; i < p.Fields.size(); ++i)
        EXPECT_EQ(back.Rows[0].Values[i], p.Rows[0].Values[i]) << i;
    EXPECT_EQ(back.Rows[1].State, rsInserted);
    for (const QVariant& v : back.Rows[1].Values)
        EXPECT_TRUE(v.isNull());
}

// The exact ROW text shows that the blob leaves no attribute behind, not even an empty one. The
// reader then marks the row with BlobsOmitted, so the gap is not taken for a value.
TEST(DataPacket, BlobsOnDemandAreLeftOut)
{
    TDataPacket p;
    p.Fields = {{QStringLiteral("K"), ftInteger}, {QStringLiteral("B"), ftBlob}};
    p.BlobsOnDemand = true;
    p.Rows.push_back({{1, QByteArray("zz")}, rsUnmodified, false});
    const QByteArray xml = WriteDataPacket(p);
    EXPECT_TRUE(xml.contains("<ROW K=\"1\"/>"));
    const TDataPacket back = ReadDataPacket(xml);
    EXPECT_TRUE(back.BlobsOnDemand);
    EXPECT_TRUE(back.Rows[0].BlobsOmitted);
}

// Each case gets further than the one before: broken markup, wrong root, no field list, a field
// without a name, an unknown type, and lastly values that do not fit their type. The date has
// month 13 and day 40.
TEST(DataPacket, BrokenPacketsSayWhy)
{
    struct Case {
        const char* xml;
        const char* message;
    } cases[] = {
        {"not xml <", "数据包格式错误: End of file encountered in tag"},
        {"<ROOT/>", "数据包格式错误: DATAPACKET"},
        {"<DATAPACKET><METADATA/></DATAPACKET>", "数据包格式错误: METADATA/FIELDS"},
        {"<DATAPACKET><METADATA><FIELDS><FIELD fieldtype=\"i4\"/></FIELDS></METADATA></DATAPACKET>",
         "数据包格式错误: FIELD attrname"},
        {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"cube\"/></FIELDS></METADATA></DATAPACKET>",
         "数据包格式错误: fieldtype cube"},
        {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/></FIELDS></METADATA>"
         "<ROWDATA><ROW A=\"x\"/></ROWDATA></DATAPACKET>",
         "数据包格式错误: A = x"},
        {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"D\" fieldtype=\"dateTime\"/></FIELDS></METADATA>"
         "<ROWDATA><ROW D=\"20241340T00:00:00000\"/></ROWDATA></DATAPACKET>",
         "数据包格式错误: D = 20241340T00:00:00000"},
    };
    for (const Case& c : cases) {
        try {
            ReadDataPacket(c.xml);
            // Reached only if nothing was thrown; FAIL() then leaves the whole test, so later
            // cases do not run.
            FAIL() << c.xml;
        } catch (const KwError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
}

TEST(DataPacket, UnescapesWhatTheWriterEscaped)
{
    // The two numeric forms give A and B. An unknown name and a lone ampersand stay as they are
    // instead of being dropped or raising an error.
    EXPECT_EQ(XmlUnescape("a&amp;b&lt;&gt;&quot;&apos;&#65;&#x42;&bad;&"), QByteArray("a&b<>\"'AB&bad;&"));
}

}  // namespace
