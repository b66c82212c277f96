// "svc_urgent_del" called as a connection of an operator would, bypassing the window: what it
// refuses, what it cancels, and the pushes it leaves.

#include "backoffice/core/backoffice.h"

#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "orders/quick/tests/urgententrustrows.h"
#include "testing/backoffice_fixture.h"

#include <gtest/gtest.h>

namespace {

// The tests send lists of entrust serials to the service and compare the reply rows, the stored
// statuses and the pushes heard. Request packs the serials under a named operator, while the
// caller is passed separately, so the two can disagree. Call turns each reply row into one string,
// which lets a whole reply be compared with a list, order included. Every test starts from the
// entrust rows SetUp inserts, and the refusal test adds its own rows before calling.
QByteArray Request(int namedOperator, const std::vector<int>& serials)
{
    orders::TUrgentWithdrawInDefault head;
    head.l_operator_no = namedOperator;
    TBiz2Packer p;
    orders::PackUrgentWithdraw(head, serials, p);
    return QByteArray(p.GetBuffer(), p.GetLength());
}

class UrgentWithdrawService : public ::testing::Test {
protected:
    // The fixture is a member and so is built before SetUp runs; the rows go into its database
    // anew for each test.
    void SetUp() override { bo_.exec(QString::fromUtf8(kUrgentEntrustRows)); }
    // Each reply row as "serial:ErrCode:ErrMsg".
    QStringList Call(qint64 caller, int named, const std::vector<int>& serials)
    {
        const ServiceReply reply = bo_.services().find(QStringLiteral("svc_urgent_del"))(
            testing_support::RequestAs(caller, QStringLiteral("svc_urgent_del"), Request(named, serials)));
        EXPECT_EQ(reply.outcome, ServiceReply::Outcome::Success);
        QStringList rows;
        TBiz2Unpacker in;
        in.Open(reply.data.constData(), reply.data.size());
        for (in.First(); !in.IsEOF(); in.Next()) {
            orders::TOUT_WITHDRAW row;
            ReadRowToObject(&in, &row);
            // A successful cancel has code 0 and no message, so it ends in a colon, as in
            // "6464:0:". The message is filled in last, so a percent sign inside it is not taken
            // for a placeholder.
            rows << QStringLiteral("%1:%2:%3").arg(row.l_entrust_serial_no).arg(row.ErrCode).arg(row.ErrMsg);
        }
        return rows;
    }
    QString Status(int serial)
    {
        // coalesce keeps an entrust without a revoke cause readable as "2|"; a null would
        // otherwise swallow the status as well.
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select c_entrust_status || '|' || coalesce(vc_revoke_cause, '') from tentrusts where "
                                   "l_entrust_serial_no = ?"),
                    {serial})
            .toString();
    }
    testing_support::BackOfficeFixture bo_;
};

TEST_F(UrgentWithdrawService, RefusesWhatTheWindowWouldNotSend)
{
    // An operator of another company and an entrust of his, and a dealt entrust of zhangwei's.
    bo_.exec(QStringLiteral("insert into tcompanyinfo (l_company_no, vc_company_name) values (2, '他司')"));
    // Operator 9 belongs to company 2 and owns entrust 7001, which is open. Its refusal therefore
    // rests on the company and not on the status.
    bo_.exec(QStringLiteral("insert into toperator (l_operator_no, vc_operator_code, vc_operator_name, l_company_no) "
                            "values (9, 'other', '他司交易员', 2)"));
    bo_.exec(QStringLiteral("insert into tentrusts (l_entrust_serial_no, l_date, l_operator_no, l_fund_id, l_asset_id, "
                            "l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, c_entrust_direction, "
                            "l_entrust_amount, c_entrust_status) values (7001, 20260101, 9, 3, 31, 311, '600028SS', '1', "
                            "'600028', '1', 100, '2')"));
    bo_.exec(QStringLiteral("update tentrusts set c_entrust_status = '7' where l_entrust_serial_no = 6463"));
    // One call and the exact rows it must answer. The first three cases are refused as a whole,
    // with the same code and message on each serial; in the last each serial is judged by itself
    // and gets its own code.
    struct Case {
        const char* what;
        qint64 caller;
        int named;
        std::vector<int> serials;
        QStringList rows;
    } cases[] = {
        {"lina holds no 1006", 3, 3, {6461}, {"6461:2:操作员[3]没有异常撤单的权限"}},
        {"nobody logged in",
         0,
         2,
         {6461, 6462},
         {"6461:2:本连接没有登录的操作员,请重新登录", "6462:2:本连接没有登录的操作员,请重新登录"}},
        {"zhangwei naming the administrator", 2, 1, {6461}, {"6461:2:操作员[1]与登录操作员不符"}},
        {"another company's entrust, a dealt one, one that is not there",
         2,
         2,
         {7001, 6463, 999999},
         {"7001:2:不能撤销其他公司的委托", "6463:3:委托状态[7]不允许撤单", "999999:1:委托[999999]不存在"}},
    };
    for (const Case& c : cases) {
        // Names the case in the failure output, since all of them share the one EXPECT below.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Call(c.caller, c.named, c.serials), c.rows);
    }
    // Status and cause are as they were before the calls, so a refused row leaves no trace on the
    // entrust.
    EXPECT_EQ(Status(6461), QStringLiteral("2|"));
    EXPECT_EQ(Status(7001), QStringLiteral("2|"));
}

TEST_F(UrgentWithdrawService, CancelsTheCompanysOpenEntrustsAtOnceUnderTheirOwners)
{
    int linaHeard = 0;
    // Subscribes with a filter on operator 3, although the withdraw is called by operator 2.
    const int id = bo_.office().listen(QStringLiteral("1008"), QStringLiteral("l_operator_no=3"),
                                       [&linaHeard](const QByteArray&, qint64) { ++linaHeard; });
    // zhangwei's waiting one and lina's unreported one, in the order sent.
    EXPECT_EQ(Call(2, 2, {6464, 6461}), (QStringList{"6464:0:", "6461:0:"}));
    EXPECT_EQ(Status(6461), QStringLiteral("9|异常撤单"));
    EXPECT_EQ(Status(6464), QStringLiteral("9|异常撤单"));
    // The cancelled quantity is booked on the row together with the status and the cause.
    EXPECT_EQ(bo_.office()
                  .database()
                  .scalar(QStringLiteral("select l_cancel_amount from tentrusts where "
                                         "l_entrust_serial_no = 6461"))
                  .toInt(),
              3000);
    // Two entrusts were cancelled but only one passes the filter. The count is read without
    // waiting, so the push has to arrive during the call.
    EXPECT_EQ(linaHeard, 1) << "lina's cancel goes under her own filter";
    // The listener holds a reference to the local linaHeard and so must be removed before the test
    // returns.
    bo_.office().unlisten(id);
}

}  // namespace
