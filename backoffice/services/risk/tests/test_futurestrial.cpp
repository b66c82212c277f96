// The trading-time trial of futures orders: "V" and "Y" buy and are tried, an opening adds to
// the position measured and a close adds nothing; sells are not tried. lina's unit 31 holds
// CU2703 long 3 lots and warns above 10 lots of one contract (rule 1200).

#include "framework/data/middleware/bizpacket2impl.h"
#include "testing/backoffice_fixture.h"

#include <gtest/gtest.h>

namespace {

using testing_support::BackOfficeFixture;
using testing_support::RequestAs;

QByteArray FuturesTrial(const char* Letter, double Amount)
{
    TBiz2Packer p;
    p.BeginPack();
    p.AddIntField("l_basecombi_id");
    p.AddStrField("vc_inter_code", 16);
    p.AddStrField("c_entrust_direction", 4);
    p.AddFloatField("l_amount", 4);
    p.AddIntField("l_operator_no");
    p.FindField("l_basecombi_id")->SetValue(qint64(311));
    p.FindField("vc_inter_code")->SetValue(QStringLiteral("CU2703SQ"));
    p.FindField("c_entrust_direction")->SetValue(QString::fromLatin1(Letter));
    p.FindField("l_amount")->SetValue(Amount);
    p.FindField("l_operator_no")->SetValue(qint64(3));
    p.EndPack();
    return QByteArray(p.GetBuffer(), p.GetLength());
}

TEST(FuturesTrial, OpeningsAddToThePositionAndClosesAddNothing)
{
    BackOfficeFixture bo;
    const struct {
        const char* letter;
        double amount;
        bool warned;
    } cases[] = {{"V", 7, false}, {"V", 8, true}, {"X", 20, false}, {"W", 20, false}, {"Y", 20, false}};
    for (const auto& c : cases) {
        const ServiceRequest r = RequestAs(3, QStringLiteral("svc_risk"), FuturesTrial(c.letter, c.amount));
        const ServiceReply reply = bo.services().find(r.service)(r);
        ASSERT_EQ(reply.outcome, ServiceReply::Outcome::Success) << c.letter << c.amount;
        TBiz2Unpacker in;
        in.Open(reply.data.constData(), reply.data.size());
        bool warned = false;
        if (in.SelectDataset(QStringLiteral("risk")))
            for (; !in.IsEOF(); in.Next())
                warned = warned || in.FindField("l_serial_no")->AsInteger() == 1200;
        EXPECT_EQ(warned, c.warned) << c.letter << " " << c.amount;
    }
}

}  // namespace
