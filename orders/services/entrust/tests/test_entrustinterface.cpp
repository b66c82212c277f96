// The entrust family's records through the real record converter and packet codec.
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "orders/services/entrust/uentrustpublic.h"
#include "orders/services/entrust/uwithdrawpublic.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

using namespace orders;

// Lists the field names in the order of the record's table, which the tests compare with the order
// in the packet.
QStringList Names(const TKwRecordInfo& info)
{
    QStringList names;
    for (int i = 0; i < info.PropCount(); ++i)
        names << QString::fromLatin1(info.Prop(i).Name);
    return names;
}

// Sends a freshly made record through the packer and reads the bytes back, so both the defaults of
// the record and the field descriptions in the packet are checked.
TEST(EntrustInterface, AnUnsetEntrustPacksEveryFieldSortedWithZerosAndEmptyTexts)
{
    TIN_SINGLE_ENTRUST entrust;
    TBiz2Packer packer;
    PackObject(&entrust, &packer);
    TBiz2Unpacker reply;
    reply.Open(packer.GetBuffer(), packer.GetLength());
    ASSERT_EQ(reply.GetRowCount(), 1);
    ASSERT_EQ(reply.GetFieldCount(), 52);

    QStringList sorted = Names(TIN_SINGLE_ENTRUST::StaticRecordInfo());
    // Comparing in upper case is not the same as in lower case: the underscore sorts after the
    // capitals but before the small letters. So ab comes before a_b here, and the packet must
    // agree.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.toUpper() < b.toUpper(); });
    for (int i = 0; i < reply.GetFieldCount(); ++i) {
        TBizField* f = reply.FindField(i);
        const QString name = f->GetName();
        EXPECT_EQ(name, sorted[i]) << i;
        if (f->GetType() == 'S') {
            EXPECT_EQ(f->GetWidth(), 50) << name.toStdString();
            EXPECT_EQ(f->AsString(), QString()) << name.toStdString();
        } else if (f->GetType() == 'F') {
            EXPECT_EQ(f->GetScale(), 12) << name.toStdString();
            EXPECT_EQ(f->AsFloat(), 0.0) << name.toStdString();
        } else {
            // Whatever is neither S nor F must be I, so another type letter fails the test.
            EXPECT_EQ(f->GetType(), 'I') << name.toStdString();
            EXPECT_EQ(f->AsInt64(), 0) << name.toStdString();
        }
    }
}

// Fields whose prefixes say one type and whose services take another.
TEST(EntrustInterface, OddlyPrefixedFieldsKeepTheServicesTypes)
{
    // The values set here differ from zero and empty text, so a field that was dropped or
    // converted to the wrong type cannot pass by matching its default.
    TIN_SINGLE_ENTRUST entrust;
    entrust.vc_algo_ordid = 77;
    TFutureWithdrawInput withdraw;
    withdraw.c_stock_type = 3;
    TCLASSPOOLIMP pool;
    pool.en_adjust_ratio = 5;
    pool.c_price = 12.345;
    pool.l_Amount = 300;
    pool.c_PriceType = QStringLiteral("0");
    TIN_SINGLE_ENTRUST checks;
    checks.judgeinstrustion = 1;
    struct Case {
        const TInterfaceRecord* record;
        const char* field;
        char type;
        QVariant value;
    };
    // The table points at the records above, which therefore have to outlive the loop.
    const Case cases[] = {
        {&entrust, "vc_algo_ordid", 'I', 77},  {&withdraw, "c_stock_type", 'I', 3},
        {&pool, "en_adjust_ratio", 'I', 5},    {&pool, "c_price", 'F', 12.345},
        {&pool, "l_Amount", 'I', 300},         {&pool, "c_PriceType", 'S', QStringLiteral("0")},
        {&checks, "judgeinstrustion", 'I', 1},
    };
    for (const Case& c : cases) {
        TBiz2Packer packer;
        PackObject(c.record, &packer);
        TBiz2Unpacker reply;
        reply.Open(packer.GetBuffer(), packer.GetLength());
        TBizField* f = reply.FindField(c.field);
        // Stops the test here, since the next lines use the pointer.
        ASSERT_NE(f, nullptr) << c.field;
        EXPECT_EQ(f->GetType(), c.type) << c.field;
        // A fraction such as 12.345 is compared with a small tolerance; integers and texts are
        // compared as text, so 77 must read back as "77".
        if (c.type == 'F')
            EXPECT_DOUBLE_EQ(f->AsFloat(), c.value.toDouble()) << c.field;
        else
            EXPECT_EQ(f->AsString(), c.value.toString()) << c.field;
    }
}

// The tables keep the order of declaration although the packet is sorted by name. The first and
// last names and the counts catch a field that was added, removed or moved at either end.
TEST(EntrustInterface, DeclarationOrderIsKeptInTheTables)
{
    EXPECT_EQ(Names(TIN_SINGLE_ENTRUST::StaticRecordInfo()).first(), QStringLiteral("l_operator_no"));
    EXPECT_EQ(Names(TIN_SINGLE_ENTRUST::StaticRecordInfo()).last(), QStringLiteral("l_advent_modify"));
    EXPECT_EQ(Names(TFUTURE_ENTRUST::StaticRecordInfo()).size(), 34);
    EXPECT_EQ(Names(TCOMBIINSTRPARAMSETS::StaticRecordInfo()).size(), 26);
    EXPECT_EQ(Names(TIN_ENTRREPLACE::StaticRecordInfo()).size(), 27);
    EXPECT_EQ(Names(TOUT_MULTIENTR_CANCEL::StaticRecordInfo()),
              (QStringList{"ErrCode", "ErrMsg", "l_entrust_serial_no", "vc_inter_code", "c_entrust_dir", "l_asset_id",
                           "l_daily_instruction_no", "l_index_daily_modify", "l_cancel_amount"}));
}

// The batch line owns its entrust and is no record the converter could be handed.
static_assert(!std::is_convertible_v<TMULTIENTRUST*, const TInterfaceRecord*>);
// A copy would leave two lines owning the same entrust.
static_assert(!std::is_copy_constructible_v<TMULTIENTRUST>);

// The constructor creates the owned entrust, so callers can fill it without allocating one, and
// its amount starts at 0.
TEST(EntrustInterface, BatchLineMakesItsEntrust)
{
    TMULTIENTRUST line;
    ASSERT_NE(line.SingleEntrObj, nullptr);
    EXPECT_EQ(line.SingleEntrObj->l_entrust_amount, 0);
}

TEST(EntrustInterface, WithdrawResultsAreOnePerLibrary)
{
    // The size of 1 expected below relies on the shared list being empty before this line.
    WithDrawOutSet().push_back(std::make_unique<TOUT_MULTIENTR_CANCEL>());
    EXPECT_EQ(&WithDrawOutSet(), &WithDrawOutSet());
    EXPECT_EQ(WithDrawOutSet().size(), 1u);
    // The list outlives the test, so what was added is taken out again.
    WithDrawOutSet().clear();
}

}  // namespace
