// The rule review pass as the review window calls it: the maker read from the change's own
// review row, whatever the request or the change's copy claims, and a pass that brings the
// copy into force together with its decision.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "testing/backoffice_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using testing_support::BackOfficeFixture;
using testing_support::RequestAs;

// A decision on input 1 of the demo desk (admin raised the first threshold of rule 11 to
// 1,800,000); a maker named in the request is sent as a stranger's field would be.
QByteArray Decision(const char* flag, qint64 namedMaker = 0)
{
    TBiz2Packer p;
    p.BeginPack();
    p.AddStrField("c_check_flag", 1);
    p.AddIntField("l_input_no");
    if (namedMaker != 0)
        p.AddIntField("l_input_operator");
    p.FindField("c_check_flag")->SetValue(QString::fromLatin1(flag));
    p.FindField("l_input_no")->SetValue(qint64(1));
    if (namedMaker != 0)
        p.FindField("l_input_operator")->SetValue(namedMaker);
    p.EndPack();
    return QByteArray(p.GetBuffer(), p.GetLength());
}

class RiskControlCheck : public ::testing::Test {
protected:
    QString Decide(qint64 op, const QByteArray& data)
    {
        const ServiceRequest r = RequestAs(op, u"svc_riskcontrolcheck"_s, data);
        const ServiceReply reply = bo_.services().find(r.service)(r);
        TBiz2Unpacker in;
        in.Open(reply.data.constData(), reply.data.size());
        return in.FindField("ErrCode")->AsInteger() == 0 ? QString() : in.FindField("ErrMsg")->AsString();
    }
    QString Text(const QString& sql) { return bo_.office().database().scalar(sql).toString(); }
    // The live threshold and relation of rule 11 and the review row's state.
    QString State()
    {
        return Text(u"select (select cast(en_valve1 as integer) from triskcontrol where l_serial_no = 11) || '/' || "
                    "(select count(*) from triskrelation where l_risk_no1 = 11 and l_risk_no2 = 13) || '/' || "
                    "(select c_check_flag || l_check_operator from tcheck where l_input_no = 1)"_s);
    }
    BackOfficeFixture bo_;
};

TEST_F(RiskControlCheck, NobodyDecidesHisOwnChange)
{
    const QString waiting = State();
    struct Case {
        const char* what;
        qint64 caller;
        const char* flag;
        qint64 namedMaker;
        const char* setup;  // run before the decision
        const char* refusal;
    } cases[] = {
        {"maker decides", 1, "2", 0, "", "本人提交"},
        {"maker refuses his own", 1, "3", 0, "", "本人提交"},
        {"maker renames himself, then decides", 1, "2", 0,
         "update tcheckriskcontrol set l_modify_operator = 4 where l_input_no = 1", "本人提交"},
        {"pass naming another maker", 1, "2", 4, "", "本人提交"},
        {"a station that speaks for nobody", 0, "2", 0, "", "没有登录的操作员"},
        {"a trader without the review right", 2, "2", 0, "", "没有风控复核权限"},
        {"an unknown decision", 4, "9", 0, "", "复核标志有误"},
    };
    for (const Case& c : cases) {
        if (*c.setup)
            bo_.office().database().exec(QString::fromLatin1(c.setup));
        EXPECT_TRUE(Decide(c.caller, Decision(c.flag, c.namedMaker)).contains(QString::fromUtf8(c.refusal))) << c.what;
        EXPECT_EQ(State(), waiting) << c.what;
    }
}

TEST_F(RiskControlCheck, APassBringsTheChangeIntoForceOnce)
{
    EXPECT_EQ(Decide(4, Decision("2")), QString());
    EXPECT_EQ(State(), u"1800000/1/24"_s);
    // Decided once: a second reviewer finds it done and changes nothing.
    EXPECT_TRUE(Decide(1, Decision("3")).contains(u"已经被他人复核"_s));
    EXPECT_EQ(State(), u"1800000/1/24"_s);
}

TEST_F(RiskControlCheck, TheCompanyMayLetMakersPassTheirOwn)
{
    bo_.office().database().exec(u"update tsysparameter set vc_value = '1' where l_serial_no = 30301"_s);
    EXPECT_EQ(Decide(1, Decision("2")), QString());
    EXPECT_EQ(State(), u"1800000/1/21"_s);
}

}  // namespace
