// The futures records through the real record converter and packet codec, and the reader
// of a change's answer.
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "futures/services/futureentrustreplace.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

using namespace orders;

// One row as the futures callers pack it: floats with 12 decimals.
void Packed(const TInterfaceRecord& record, TBiz2Unpacker& reply, QByteArray& bytes)
{
    TBiz2Packer p;
    p.BeginPack();
    PackObjectFields(&record, &p, 12);
    PackObjectValues(&record, &p);
    p.EndPack();
    // The packet is copied into the caller's array before the local packer goes, so reply is
    // opened on memory that outlives this function.
    bytes = QByteArray(p.GetBuffer(), p.GetLength());
    reply.Open(bytes.constData(), bytes.size());
}

TEST(FutureRecords, FieldCountsAndTheServicesTypes)
{
    struct Case {
        const char* field;
        char type;
    };
    // A fatal assertion inside the lambda leaves only that call, so the later records are still
    // checked. The count covers the whole record, while types just samples it.
    auto check = [](const auto& record, int count, std::initializer_list<Case> types) {
        QByteArray bytes;
        TBiz2Unpacker reply;
        Packed(record, reply, bytes);
        ASSERT_EQ(reply.GetRowCount(), 1);
        EXPECT_EQ(reply.GetFieldCount(), count);
        for (const Case& c : types) {
            TBizField* f = reply.FindField(QLatin1String(c.field));
            ASSERT_NE(f, nullptr) << c.field;
            EXPECT_EQ(f->GetType(), c.type) << c.field;
            if (c.type == 'S') {
                EXPECT_EQ(f->GetWidth(), 50) << c.field;
            }
            // The scale comes from the 12 that Packed hands to PackObjectFields.
            if (c.type == 'F') {
                EXPECT_EQ(f->GetScale(), 12) << c.field;
            }
        }
    };
    check(TFUTURE_ENTRUST(), 34, {{"vc_remark", 'S'}, {"en_future_deposit", 'F'}});
    // l_entrust_amount travels as an integer here and as a float in TFUTURE_MULTI_ENTRUST, so a
    // field's name does not settle its type.
    check(TFUTURE_CON_ENTRUST(), 57, {{"l_deal_amount", 'F'}, {"l_entrust_amount", 'I'}, {"l_total_times", 'I'}});
    check(TFUTURE_MULTI_ENTRUST(), 61, {{"l_entrust_amount", 'F'}, {"l_deal_amount", 'F'}, {"en_now_amount", 'F'}});
    check(TFUTURE_PREDEEP_ENTRUST(), 25, {{"c_trigger_type2", 'S'}, {"en_offset_price_order", 'F'}});
    check(TFutureEntrustReplaceIn(), 9, {{"en_entrust_price", 'F'}, {"l_entrust_amount", 'I'}});
}

// Checked at build time: a line cannot be passed where a record is expected, as in Packed, and
// cannot be copied, so two lines do not end up sharing one SingleEntrObj.
static_assert(!std::is_convertible_v<TMULTIFutureENTRUST*, const TInterfaceRecord*>);
static_assert(!std::is_copy_constructible_v<TMULTIFutureENTRUST>);

TEST(FutureRecords, MultiLineOwnsItsEntrust)
{
    TMULTIFutureENTRUST line;
    ASSERT_NE(line.SingleEntrObj, nullptr);
    line.SingleEntrObj.reset();  // a line without its order frees nothing else
}

// The answer's numbers as texts, as a back office writing thousands separators sends them.
class TAnswer : public TInterfaceRecord {
public:
    QString ErrCode, ErrMsg, l_entrust_serial_no, l_entrust_modify_no, l_report_serial_no;
    KW_RECORD(TAnswer, KW_PROP(ErrCode), KW_PROP(ErrMsg), KW_PROP(l_entrust_serial_no), KW_PROP(l_entrust_modify_no),
              KW_PROP(l_report_serial_no))
};

TEST(FutureRecords, ReplaceAnswerReadsNumbersWithoutCommas)
{
    TAnswer answer;
    answer.ErrCode = QStringLiteral("0");
    answer.ErrMsg = QStringLiteral("改单成功");
    answer.l_entrust_serial_no = QStringLiteral("1,234,567");
    answer.l_entrust_modify_no = QStringLiteral("abc");
    answer.l_report_serial_no = QStringLiteral("12");
    QByteArray bytes;
    TBiz2Unpacker reply;
    Packed(answer, reply, bytes);
    TFutureEntrustReplaceOut out;
    // Preset to a non-zero value, so that the zero expected at the end proves the reader writes
    // this field even when the answer lacks it.
    out.l_batch_serial_no = 9;
    futures::ReadEntrustReplaceOut(out, reply);
    EXPECT_EQ(out.ErrCode, 0);
    EXPECT_EQ(out.ErrMsg, QStringLiteral("改单成功"));
    // The separators are dropped before the conversion; a text that is no number, such as abc,
    // gives 0 rather than an error.
    EXPECT_EQ(out.l_entrust_serial_no, 1234567);
    EXPECT_EQ(out.l_entrust_modify_no, 0);
    EXPECT_EQ(out.l_report_serial_no, 12);
    EXPECT_EQ(out.l_batch_serial_no, 0);  // missing in the answer
}

}  // namespace
