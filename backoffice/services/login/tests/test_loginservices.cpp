// The login services' answers to what the client's window does not send.
#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/tuxedo.h"
#include "testing/backoffice_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
        EXPECT_EQ(Call(QStringLiteral("svc_rc_getopno"), Text("vc_operator_no", QString::fromLatin1(c.login))), c.rc)
            << c.login;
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
