// The pool and layer services check their caller whatever the desk decided: a station that
// speaks for nobody, a request naming another company and a caller without the right are
// refused and change nothing. A review pass names the request it carries out, and the maker
// is the request's, whatever the pass or the request's copy claims.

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

// A pass's member row for the waiting request inputNo (of the demo seed), naming namedMaker as
// its maker the way the review page fills it in.
QByteArray PassRow(int inputNo, int serial, const char* code, const char* tradeType, int namedMaker)
{
    risk::RIN_STOCKPOOLSTOCK r;
    r.l_finally_table = 1;
    r.l_op_mode = 1;
    r.l_serial_id = serial;
    r.vc_inter_code = QString::fromLatin1(code);
    r.l_fund_id = -1;
    r.c_trade_type = QString::fromLatin1(tradeType);
    r.l_operator_no = namedMaker;
    r.l_input_no = inputNo;
    return testing_support::PackedRecord(r);
}

QByteArray DecisionRow(const char* inputNos, const char* tradeType)
{
    risk::RIN_STOCKPOOLSTOCK r;
    r.c_check_flag = u"2"_s;
    r.vc_input_nos = QString::fromLatin1(inputNos);
    r.c_trade_type = QString::fromLatin1(tradeType);
    return testing_support::PackedRecord(r);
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

namespace {

// wangfang's waiting request 91 puts 600028SS into 公司限制池 (30); the administrator's 101 puts
// 601398SS under 银行 of the dimension 金融 (node 1001). Each maker holds the review right too.
TEST_F(PoolServices, NobodyPassesHisOwnPoolOrDimensionRequest)
{
    struct Case {
        const char* what;
        qint64 caller;
        QByteArray data;
        const char* setup;  // run before the call
        const char* refusal;
    } cases[] = {
        {"pool: maker decides", 4, PassRow(91, 30, "600028SS", "5", 4), "", "不能复核自己提交的记录"},
        {"pool: maker decides by the decision row", 4, DecisionRow("91", "5"), "", "不能复核自己提交的记录:91"},
        {"pool: maker renames himself, then decides", 4, PassRow(91, 30, "600028SS", "5", 5),
         "update tchecktradestock set l_operator_no = 5 where l_input_no = 91", "不能复核自己提交的记录"},
        {"pool: pass naming another maker", 4, PassRow(91, 30, "600028SS", "5", 1), "", "不能复核自己提交的记录"},
        {"pool: pass of a security the request does not name", 5, PassRow(91, 30, "600050SS", "5", 4), "",
         "复核模式下只能提交待复核记录"},
        {"pool: pass naming the dimension's request", 5, PassRow(101, 30, "601398SS", "5", 1), "",
         "复核模式下只能提交待复核记录"},
        {"pool: decision on the dimension's request", 5, DecisionRow("101", "5"), "", "复核记录不存在或已处理:101"},
        {"pool: a change under review naming no request", 4, PassRow(0, 30, "600028SS", "5", 4), "",
         "复核模式下只能提交待复核记录"},
        {"dimension: maker decides", 1, PassRow(101, 1001, "601398SS", "A", 1), "", "不能复核自己提交的记录"},
        {"dimension: maker decides by the decision row", 1, DecisionRow("101", "A"), "", "不能复核自己提交的记录:101"},
        {"dimension: maker renames himself, then decides", 1, PassRow(101, 1001, "601398SS", "A", 5),
         "update tchecktradestock set l_operator_no = 5 where l_input_no = 101", "不能复核自己提交的记录"},
        {"dimension: pass naming another maker", 1, PassRow(101, 1001, "601398SS", "A", 4), "", "不能复核自己提交的记录"},
        {"dimension: pass naming the pool's request", 5, PassRow(91, 1001, "600028SS", "A", 4), "",
         "复核模式下只能提交待复核记录"},
        {"dimension: decision on the pool's request", 5, DecisionRow("91", "A"), "", "复核记录不存在或已处理:91"},
    };
    const auto members = [this] {
        return bo_.office()
            .database()
            .scalar(u"select count(*) from ttradestock where (l_serial_id = 30 and vc_inter_code in ('600028SS', "
                    "'600050SS', '601398SS')) or (l_serial_id = 1001 and vc_inter_code in ('601398SS', '600028SS'))"_s)
            .toString();
    };
    const auto waiting = [this] {
        return bo_.office()
            .database()
            .scalar(u"select group_concat(c_check_flag, '') from tcheck where l_input_no in (91, 101)"_s)
            .toString();
    };
    const QString before = members();
    ASSERT_EQ(waiting(), u"11"_s);
    for (const Case& c : cases) {
        if (*c.setup)
            bo_.exec(QString::fromLatin1(c.setup));
        EXPECT_TRUE(Call(c.caller, "svc_poolstockoperator", c.data).contains(QString::fromUtf8(c.refusal))) << c.what;
        EXPECT_EQ(members(), before) << c.what;
        EXPECT_EQ(waiting(), u"11"_s) << c.what;
    }
    // chenjie passes both, each row naming a stranger: the members keep the requests' makers.
    EXPECT_EQ(Call(5, "svc_poolstockoperator", PassRow(91, 30, "600028SS", "5", 1)), QString());
    EXPECT_EQ(Call(5, "svc_poolstockoperator", DecisionRow("91", "5")), QString());
    EXPECT_EQ(Call(5, "svc_poolstockoperator", PassRow(101, 1001, "601398SS", "A", 4)), QString());
    EXPECT_EQ(Call(5, "svc_poolstockoperator", DecisionRow("101", "A")), QString());
    EXPECT_EQ(bo_.office()
                  .database()
                  .scalar(u"select group_concat(l_serial_id || ':' || l_operator_no || '/' || l_checkoperator_no, ' ') "
                          "from (select * from ttradestock where (l_serial_id = 30 and vc_inter_code = '600028SS') or "
                          "(l_serial_id = 1001 and vc_inter_code = '601398SS') order by l_serial_id)"_s)
                  .toString(),
              u"30:4/5 1001:1/5"_s);
    EXPECT_EQ(waiting(), u"22"_s);
}

// 赵磊 of company 6, given every right of the pool and dimension windows, decides none of
// company 1's requests, by a decision row or by a pass, whatever number he names.
TEST_F(PoolServices, RequestsAreDecidedOnlyWithinTheirMakersCompany)
{
    bo_.exec(u"insert or replace into topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) values (16, '6001', "
             "'1923456789XY'), (16, '9081', '17')"_s);
    bo_.exec(u"insert or replace into toptradetype (l_operator_no, l_serial_id, vc_right) select 16, l_serial_id, "
             "vc_right from toptradetype where l_operator_no = 5"_s);
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"pool: decision row", DecisionRow("91", "5")},
        {"pool: pass", PassRow(91, 30, "600028SS", "5", 4)},
        {"dimension: decision row", DecisionRow("101", "A")},
        {"dimension: pass", PassRow(101, 1001, "601398SS", "A", 1)},
    };
    const auto state = [this] {
        return bo_.office()
            .database()
            .scalar(u"select (select group_concat(c_check_flag || ':' || coalesce(l_check_operator, 0), ' ') from tcheck "
                    "where l_input_no in (91, 101)) || '/' || (select count(*) from ttradestock)"_s)
            .toString();
    };
    const QString before = state();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString refusal = Call(16, "svc_poolstockoperator", c.data);
        EXPECT_TRUE(refusal.contains(u"不能操作其他公司的数据"_s)) << refusal.toStdString();
        EXPECT_EQ(state(), before);
    }
}

}  // namespace
