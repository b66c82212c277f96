// The pool and layer services check their caller whatever the desk decided: a station that
// speaks for nobody, a request naming another company and a caller without the right are
// refused and change nothing.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"

#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "testing/backoffice_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using testing_support::BackOfficeFixture;
using testing_support::RequestAs;

// A new top pool of the recommended type of company 1, or another's.
QByteArray NewPool(int company = 1, int maxAmount = 0)
{
    risk::RIN_STOCKPOOL r;
    r.l_parent_id = -1;
    r.l_fund_id = -1;
    r.vc_trade_name = u"新池"_s;
    r.c_stockpool_type = u"1"_s;
    r.l_company_id = -1;
    r.c_company_ralation = u"1"_s;
    r.l_company_no = company;
    r.l_max_amount = maxAmount;
    r.l_action = 1;
    return testing_support::PackedRecord(r);
}

// A new fund layer of company 1 (or another's) over the given fund ids.
QByteArray NewLayer(const char* accounts, int company = 1)
{
    risk::RIN_DIMLAYER l;
    l.vc_dimlayer_name = u"新层"_s;
    l.c_account_select_type = u"1"_s;
    l.c_account_type = u"1"_s;
    l.l_company_no = company;
    l.vc_account_ids = QString::fromLatin1(accounts);
    l.l_action = 1;
    return testing_support::PackedRecord(l);
}

class PoolServices : public ::testing::Test {
protected:
    QString Call(qint64 op, const char* service, const QByteArray& data)
    {
        const ServiceRequest r = RequestAs(op, QString::fromLatin1(service), data);
        const ServiceReply reply = bo_.services().find(r.service)(r);
        TBiz2Unpacker in;
        in.Open(reply.data.constData(), reply.data.size());
        return in.FindField("ErrCode")->AsInteger() == 0 ? QString() : in.FindField("ErrMsg")->AsString();
    }
    QString Count(const char* table)
    {
        return bo_.office().database().scalar(u"select count(*) from "_s + QString::fromLatin1(table)).toString();
    }
    BackOfficeFixture bo_;
};

TEST_F(PoolServices, EachServiceChecksItsCaller)
{
    const QString pools = Count("ttradetypes"), layers = Count("tdimensionlayer"), accounts = Count("tdimlayeraccount");
    struct Case {
        const char* what;
        const char* service;
        qint64 caller;
        QByteArray data;
        const char* refusal;
        const char* rights = "";  // the caller's letters on menu 6001 for this case, when given
    } cases[] = {
        {"pool from a station of nobody", "svc_stockpooloperator", 0, NewPool(), "操作员未登录"},
        {"pool of another company", "svc_stockpooloperator", 4, NewPool(2), "不能操作其他公司的数据"},
        {"pool by one without the maintain right", "svc_stockpooloperator", 5, NewPool(), "没有股票池管理权限"},
        {"pool of a negative most", "svc_stockpooloperator", 4, NewPool(1, -5), "不能为负数"},
        {"layer from a station of nobody", "svc_dimlayeroperator", 0, NewLayer("1"), "操作员未登录"},
        {"layer of another company", "svc_dimlayeroperator", 4, NewLayer("1", 2), "不能操作其他公司的数据"},
        {"layer by one without the layer right", "svc_dimlayeroperator", 5, NewLayer("1"), "没有维度层维护权限"},
        {"layer naming an account of no company's", "svc_dimlayeroperator", 4, NewLayer("1,999999"),
         "账户不属于本公司:999999"},
        // The layer letter beside the review letter alone: a reviewer maintains nothing.
        {"layer by a reviewer holding the layer letter", "svc_dimlayeroperator", 5, NewLayer("1"), "没有股票池管理权限",
         "9A"},
    };
    for (const Case& c : cases) {
        if (*c.rights)
            bo_.exec(QStringLiteral("update topmenurights set vc_menu_rights = '%1' where l_operator_no = %2 and "
                                    "vc_menu_no = '6001'")
                         .arg(QString::fromLatin1(c.rights))
                         .arg(c.caller));
        EXPECT_TRUE(Call(c.caller, c.service, c.data).contains(QString::fromUtf8(c.refusal))) << c.what;
    }
    EXPECT_EQ(Count("ttradetypes"), pools);
    EXPECT_EQ(Count("tdimensionlayer"), layers);
    EXPECT_EQ(Count("tdimlayeraccount"), accounts);
    // The company's own accounts are kept once each, however often the list names them.
    EXPECT_EQ(Call(4, "svc_dimlayeroperator", NewLayer("1,1,-1,1")), QString());
    EXPECT_EQ(Count("tdimlayeraccount").toInt(), accounts.toInt() + 2);
}

}  // namespace
