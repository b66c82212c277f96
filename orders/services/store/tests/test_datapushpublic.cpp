// Pushed rows read into items: numbers with thousands separators, truncated amounts, fields
// a row lacks, the end of the packet, the retry count, and the deal item's destroy trace.
#include "orders/services/store/datapushpublic.h"

#include "framework/data/middleware/bizpacket2impl.h"
#include "orders/services/send/panehooks.h"
#include "testing/hostexports.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

using namespace orders;

namespace {

// One row of text cells, as a back office may send them.
QByteArray Row(std::initializer_list<std::pair<const char*, const char*>> cells)
{
    // Two passes run over the same cells: the first declares the columns and the second fills the
    // single row. A cell wider than 32 characters does not fit the declared width. Values go in as
    // text, so the item under test has to do all the number parsing itself.
    TBiz2Packer p;
    p.BeginPack();
    for (const auto& [name, value] : cells)
        p.AddStrField(name, 32);
    for (const auto& [name, value] : cells)
        p.FindField(name)->SetValue(QString::fromUtf8(value));
    p.EndPack();
    return p.GetBytes();
}

TEST(DataPushItems, RowsToItems)
{
    testing_support::host::ResetHost();
    TBiz2Unpacker u;
    u.Open(Row({{"l_entrust_serial_no", "1,234"}, {"c_entrust_state", "7"}, {"l_operator_no", "abc"}}));
    TDataPushItemEntStatus status;
    ASSERT_TRUE(status.ReadFromPacket(&u));
    EXPECT_EQ(status.l_entrust_serial_no, 1234) << "thousands separators are removed";
    EXPECT_EQ(status.l_operator_no, 0) << "a text that is no number reads 0";
    EXPECT_EQ(status.c_entrust_state, QStringLiteral("7"));
    EXPECT_EQ(status.l_autotrade_no, 0) << "an absent field reads 0";

    u.Open(Row({{"l_deal_amount", "100.9"},
                {"l_realdeal_serial_no", "12"},
                {"l_entrust_amount", "1,000.5"},
                {"en_deal_price", "9.5"},
                {"l_operator_no", "77"}}));
    // Here "100.9" reads 100, and "1,000.5" first loses its comma and then its fraction, giving
    // 1000. The price keeps its fraction because it is read as a floating value.
    TDataPushItemRealDeal deal;
    ASSERT_TRUE(deal.ReadFromPacket(&u));
    EXPECT_EQ(deal.l_deal_amount, 100) << "truncated, not rounded";
    EXPECT_EQ(deal.l_entrust_amount, 1000);
    EXPECT_DOUBLE_EQ(deal.en_deal_price, 9.5);
    EXPECT_EQ(deal.l_unit_id, 0) << "no l_unit_id in the row";
    // The row says 77 and the item says 2, so the field is filled from the host's login and the
    // packet's value is ignored.
    EXPECT_EQ(deal.l_operator_no, 2) << "the logged-in operator, not the packet's";

    u.Open(Row({{"l_unit_id", "88"}, {"l_realdeal_serial_no", "13"}}));
    // A new item is used so that 88 can only have come from this row.
    TDataPushItemRealDeal withUnit;
    ASSERT_TRUE(withUnit.ReadFromPacket(&u));
    EXPECT_EQ(withUnit.l_unit_id, 88);

    u.Open(Row({{"vc_inter_code", "600000SS"}, {"l_amount", "2,000"}}));
    TDataPushItemEntAdd add;
    ASSERT_TRUE(add.ReadFromPacket(&u));
    EXPECT_TRUE(add.StockName.isEmpty());
    EXPECT_EQ(add.ReportCode, QStringLiteral("600000SS")) << "the report code carries the internal code";
    EXPECT_EQ(add.InterCode, QStringLiteral("600000SS"));
    EXPECT_DOUBLE_EQ(add.Amount, 2000);

    // at the end of the packet, or without one: false, the item unchanged
    u.Next();
    // The unpacker still holds the one-row packet read into add, so a single Next goes past its
    // last row.
    ASSERT_TRUE(u.IsEOF());
    // The casts give both list elements one type, which the range loop needs. Both items were
    // filled earlier, so a read that cleared fields before noticing the end would lose 1234 or the
    // code.
    for (TBizUnpacker* packet : {static_cast<TBizUnpacker*>(&u), static_cast<TBizUnpacker*>(nullptr)}) {
        EXPECT_FALSE(status.ReadFromPacket(packet));
        EXPECT_FALSE(add.ReadFromPacket(packet));
        EXPECT_EQ(status.l_entrust_serial_no, 1234);
        EXPECT_EQ(add.InterCode, QStringLiteral("600000SS"));
    }
}

TEST(DataPushItems, RetryCountGivesUpAfterThousand)
{
    TDataPushItemFutureHQORCC item;
    // ASSERT stops at the first early refusal and prints the attempt it happened on.
    for (int i = 1; i <= 1000; ++i)
        ASSERT_TRUE(item.CountRetry()) << i;
    EXPECT_FALSE(item.CountRetry()) << "the 1001st";
}

TEST(DataPushItems, DealDestroyTracesToTheEntrustStore)
{
    QStringList lines;
    // The trace holds a reference to lines, so it has to be taken away again before lines goes out
    // of scope.
    SetEntrustStoreLogTrace([&lines](const QString& t) { lines << t; });
    {
        // The inner block ends the item's life while the trace is still set; the line is written
        // by the destructor, from the two serial numbers the item holds at that moment.
        TDataPushItemRealDeal d;
        d.l_entrust_serial_no = 5;
        d.l_realdeal_serial_no = 9;
    }
    SetEntrustStoreLogTrace({});
    {
        TDataPushItemRealDeal quiet;
    }  // no store: nothing, and no crash
    EXPECT_EQ(lines, QStringList{QStringLiteral("####DataPushItemRealDeal.Destroy: entrust: 5, realdeal: 9")});
}

}  // namespace
