// The login services' answers to what the client's window does not send.
#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/tuxedo.h"
#include "testing/backoffice_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

class LoginServices : public testing_support::JoinedBackOfficeTest {
protected:
    // The call's code; Reply holds the reply, or the failure text.
    int Call(const QString& service, const QByteArray& request)
    {
        char* out = nullptr;
        int len = 0;
        const int rc = CallServiceBinary(service, request.constData(), int(request.size()), out, len, 5000);
        if (rc == 0) {
            reply.Open(out, len);
            text.clear();
        } else {
            text = GbkDecode(QByteArrayView(out, qsizetype(qstrnlen(out, 4096))));
        }
        std::free(out);
        return rc;
    }
    static QByteArray Text(const char* field, const QString& value)
    {
        TBiz2Packer p;
        p.BeginPack();
        p.AddStrField(field, 32);
        p.FindField(field)->SetValue(value);
        p.EndPack();
        return QByteArray(p.GetBuffer(), p.GetLength());
    }
    TBiz2Unpacker reply;
    QString text;
};

TEST_F(LoginServices, BadRequestsAreAnsweredWithTheServicesOwnFailure)
{
    for (const char* service : {"svc_rc_getopno", "svc_rc_login", "svc_rc_logout", "svc_rc_refresh", "svc_rc_getservices"}) {
        EXPECT_EQ(Call(QString::fromLatin1(service), QByteArray("\x7f\x01garbage", 9)), -1) << service;
        EXPECT_TRUE(text.endsWith(QStringLiteral("请求包格式错误"))) << service << ": " << text.toStdString();
    }
    const struct {
        const char* login;
        int rc;
        const char* answer;
    } cases[] = {{"00010002", 0, "2"}, {"99999999", -1, "(-1)操作员[99999999]不存在"}, {"", -1, "(-1)操作员编号不能为空"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Call(QStringLiteral("svc_rc_getopno"), Text("vc_operator_no", QString::fromLatin1(c.login))), c.rc) << c.login;
        EXPECT_EQ(c.rc == 0 ? reply.FindField("l_operator_no")->AsString() : text, QString::fromUtf8(c.answer)) << c.login;
    }
    EXPECT_EQ(Call(QStringLiteral("svc_rc_login"), Text("vc_user", QStringLiteral("00019999"))), -1);
    EXPECT_EQ(text, QStringLiteral("(-1)操作员[00019999]不存在"));
}

TEST_F(LoginServices, StationsWithoutAddressAreThisBackOffice)
{
    bo_.office().database().exec(QStringLiteral(
        "insert into tservices (vc_servicename, vc_serviceip, vc_serviceport, c_defaultgp, l_order) values ('远程站点', '10.1.2.3', '9001', 'B', 2)"));
    TBiz2Packer p;
    p.BeginPack();
    p.AddIntField("l_company_no");
    p.FindField("l_company_no")->SetValue(1);
    p.EndPack();
    ASSERT_EQ(Call(QStringLiteral("svc_rc_getservices"), QByteArray(p.GetBuffer(), p.GetLength())), 0) << text.toStdString();
    ASSERT_EQ(reply.GetRowCount(), 2);
    EXPECT_EQ(reply.FindField("vc_servicename")->AsString(), QStringLiteral("本地站点"));
    EXPECT_EQ(reply.FindField("vc_serviceip")->AsString(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(reply.FindField("vc_serviceport")->AsString(), QString::number(bo_.office().port()));
    reply.Next();
    EXPECT_EQ(reply.FindField("vc_serviceip")->AsString(), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(reply.FindField("c_defaultgp")->AsString(), QStringLiteral("B"));
}

}  // namespace

namespace {

TEST(LoginRows, AClosedConnectionLeavesNoLoginRowBehind)
{
    testing_support::BackOfficeFixture bo;
    BackOffice& office = bo.office();
    Database& db = office.database();
    // What a login writes for its connection, written here by a service of the test.
    office.services().add(QStringLiteral("TEST_LOGINROW"), [&db](const ServiceRequest& r) {
        auto lock = db.lock();
        db.prepare(QStringLiteral("insert into tuserstate (l_operator_no, l_login_id, c_state, vc_session_id, l_connection_id) "
                                  "values (1, ?1, '1', ?1, ?2)"))
            .bindAll({QStringLiteral("t%1").arg(r.caller.connectionId), qint64(r.caller.connectionId)})
            .execute();
        return ServiceReply::carray("ok");
    });
    const auto rows = [&] { return db.scalar(QStringLiteral("select count(*) from tuserstate where vc_session_id like 't%'")).toInt(); };
    ASSERT_EQ(testing_support::AtmiJoin(testing_support::BackOfficeFixture::kUser, testing_support::BackOfficeFixture::kPassword), 0);
    const auto& a = testing_support::Atmi();
    char* in = a.tpalloc("CARRAY", nullptr, 8);
    char* out = a.tpalloc("CARRAY", nullptr, 8);
    long olen = 0;
    ASSERT_EQ(a.tpcall("TEST_LOGINROW", in, 1, &out, &olen, 0), 0);
    a.tpfree(in);
    a.tpfree(out);
    EXPECT_EQ(rows(), 1);
    a.tpterm();
    for (int i = 0; i < 300 && rows() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(rows(), 0);
}

}  // namespace
