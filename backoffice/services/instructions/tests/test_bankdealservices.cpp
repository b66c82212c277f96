// The interbank deal confirmation called as a station would call it: the figures of a bond deal
// a station may not book, and the one it may, on zhangwei's undealt bond buy 956001 of the demo.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/bankdealinterface.h"
#include "testing/backoffice_fixture.h"

#include <gtest/gtest.h>

namespace {

using testing_support::BackOfficeFixture;

// zhangwei's deal of `face` yuan of face value at the clean and full prices, clearing `clear`.
bank::TIN_REALDEAL BondDeal(const char* dealNo, double face, double net, double full, double clear)
{
    bank::TIN_REALDEAL d;
    d.l_operator_no = 2;
    d.l_daily_instruction_no = 956001;
    d.l_index_daily_modify = 1;
    d.l_stock_serial_no = 1;
    d.c_entrust_direction = QStringLiteral("3");
    d.c_busin_class = QStringLiteral("2");
    d.vc_deal_no = QString::fromLatin1(dealNo);
    d.en_balance = face;
    d.en_first_net_price = net;
    d.en_first_full_price = full;
    d.en_first_clear_balance = clear;
    d.l_trade_rival_no = 1;
    return d;
}

// The same deal with its face value crafted into an integer cell holding more than 32 bits, which
// no desk packer writes (it writes 0 there instead).
QByteArray WithIntegerFace(const bank::TIN_REALDEAL& d, const char* face)
{
    TBiz2Packer p;
    p.BeginPack();
    for (const char* f :
         {"l_operator_no", "l_daily_instruction_no", "l_index_daily_modify", "l_stock_serial_no", "l_trade_rival_no"})
        p.AddIntField(f);
    for (const char* f : {"c_entrust_direction", "c_busin_class", "vc_deal_no", "en_balance"})
        p.AddStrField(f, 32);
    for (const char* f : {"en_first_net_price", "en_first_full_price", "en_first_clear_balance"})
        p.AddFloatField(f, 4);
    p.FindField("l_operator_no")->SetValue(d.l_operator_no);
    p.FindField("l_daily_instruction_no")->SetValue(d.l_daily_instruction_no);
    p.FindField("l_index_daily_modify")->SetValue(d.l_index_daily_modify);
    p.FindField("l_stock_serial_no")->SetValue(d.l_stock_serial_no);
    p.FindField("l_trade_rival_no")->SetValue(d.l_trade_rival_no);
    p.FindField("c_entrust_direction")->SetValue(d.c_entrust_direction);
    p.FindField("c_busin_class")->SetValue(d.c_busin_class);
    p.FindField("vc_deal_no")->SetValue(d.vc_deal_no);
    p.FindField("en_balance")->SetValue(QString::fromLatin1(face));
    p.FindField("en_first_net_price")->SetValue(d.en_first_net_price);
    p.FindField("en_first_full_price")->SetValue(d.en_first_full_price);
    p.FindField("en_first_clear_balance")->SetValue(d.en_first_clear_balance);
    p.EndPack();
    QByteArray bytes(p.GetBuffer(), p.GetLength());
    const QByteArray definition = QByteArrayLiteral("en_balance") + '\0' + 'S';
    const qsizetype at = bytes.indexOf(definition);
    EXPECT_GE(at, 0);
    bytes[at + definition.size() - 1] = 'I';
    return bytes;
}

// A bond deal's prices lie above 0 and within what a bond trades at, its clearing balance is what
// the full price makes of its face value, and its face value is the one the station sent.
TEST(BankDealServices, BondDealFiguresAreTheOnesThePricesMake)
{
    BackOfficeFixture bo;
    Database& db = bo.office().database();
    const auto run = [&bo](const QByteArray& request) {
        const ServiceRequest r = testing_support::RequestAs(2, QStringLiteral("svc_realdeal"), request);
        return bo.services().find(r.service)(r);
    };
    const auto line = [&db] {
        return db
            .scalar(QStringLiteral("select l_today_deal_amount || '/' || en_today_deal_balance from tinstructionstock "
                                   "where l_daily_instruction_no = 956001"))
            .toString();
    };
    const QString before = line();
    const struct {
        const char* what;
        QByteArray request;
        const char* refusal;
    } cases[] = {
        {"a negative clean price", testing_support::PackedRecord(BondDeal("N1", 100000, -5, 101.37, 101370)),
         "成交净价[-5]无效"},
        {"a clean price of nothing", testing_support::PackedRecord(BondDeal("N2", 100000, 0, 101.37, 101370)),
         "成交净价[0]无效"},
        {"an absurd clean price", testing_support::PackedRecord(BondDeal("N3", 100000, 1e7, 1e7, 1e10)),
         "成交净价[1e+07]无效"},
        {"an absurd full price", testing_support::PackedRecord(BondDeal("N4", 100000, 101.25, 1e7, 1e10)),
         "成交全价[1e+07]无效"},
        {"a clearing balance of 1e300", testing_support::PackedRecord(BondDeal("N5", 100000, 101.25, 101.37, 1e300)),
         "全价金额"},
        {"a clearing balance of a tenth", testing_support::PackedRecord(BondDeal("N6", 100000, 101.25, 101.37, 10137)),
         "全价金额[10137.00]与全价×券面金额[101370.00]不符"},
        {"a face value past 32 bits", WithIntegerFace(BondDeal("N7", 0, 101.25, 101.75, 203.5), "4294967496"),
         "请求包的数值字段无效(en_balance, 1, 4294967496)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ServiceReply reply = run(c.request);
        EXPECT_EQ(reply.outcome, ServiceReply::Outcome::Failure);
        EXPECT_TRUE(GbkDecode(reply.data).contains(QString::fromUtf8(c.refusal))) << GbkDecode(reply.data).toStdString();
    }
    EXPECT_EQ(line(), before);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tbankrealdeal where vc_deal_no like 'N%'")).toInt(), 0);

    // 1,000 pieces at 101.37 with the interest, rounded to the fen as the desk rounds it.
    const ServiceReply booked = run(testing_support::PackedRecord(BondDeal("OK1", 100000, 101.25, 101.37, 101370.004)));
    ASSERT_EQ(booked.outcome, ServiceReply::Outcome::Success) << GbkDecode(booked.data).toStdString();
    EXPECT_EQ(line(), QStringLiteral("1000/101370.004"));
}

}  // namespace
