// The login services' answers to what the client's window does not send.
#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/shellinterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "platform/encrypt/cipherkey.h"
#include "platform/encrypt/textcipher.h"
#include "testing/backoffice_fixture.h"
#include "testing/pushcallback.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// Fixture for the login tests. Call sends one packed request and leaves its outcome in reply or
// text. After a failure reply still holds the last successful answer, so a test must check the
// returned code before it reads a field.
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
            // A failure puts GBK text in the buffer instead of a record. The search for its end
            // stops at 4096 bytes, and a null buffer counts as length 0, giving an empty text.
            text = GbkDecode(QByteArrayView(out, qsizetype(qstrnlen(out, 4096))));
        }
        std::free(out);
        return rc;
    }
    // Packs a record of one row and one text field. Requests that lack the other fields of a
    // service are made this way too.
    static QByteArray Text(const char* field, const QString& value)
    {
        TBiz2Packer p;
        p.BeginPack();
        p.AddStrField(field, 32);
        p.FindField(field)->SetValue(value);
        p.EndPack();
        return QByteArray(p.GetBuffer(), p.GetLength());
    }
    // A login request as the login window packs it, the password enciphered for operatorNo.
    static QByteArray LoginRequest(const QString& user, qint64 operatorNo, const QByteArray& password)
    {
        // The operator number goes into the key, so the cipher text fits that one operator. EXPECT
        // is used because ASSERT cannot stand in a function that returns a value.
        QByteArray key;
        EXPECT_EQ(BuildCipherKeyBytes(3, QByteArray::number(operatorNo), LoadCipherSettings().Material, key), kKeyOk);
        std::string cipher;
        EXPECT_EQ(TextCipherEncrypt(key.toStdString(), password.toStdString(), cipher), kCipherOk);
        shell::TIN_LOGIN in;
        in.vc_user = user;
        in.vc_pass = QString::fromStdString(cipher);
        return testing_support::PackedRecord(in);
    }
    // Reads the counter from the table itself, so a test sees what the login stored and not what a
    // service reports.
    int FailCount(qint64 operatorNo)
    {
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select l_fail_count from bo_operator_password where l_operator_no = ?"), {operatorNo})
            .toInt();
    }
    TBiz2Unpacker reply;
    QString text;
};

TEST_F(LoginServices, BadRequestsAreAnsweredWithTheServicesOwnFailure)
{
    for (const char* service : {"svc_rc_getopno", "svc_rc_login", "svc_rc_logout", "svc_rc_refresh", "svc_rc_getservices"}) {
        // The length is given by hand: two control bytes and the seven letters of "garbage" make
        // 9.
        EXPECT_EQ(Call(QString::fromLatin1(service), QByteArray("\x7f\x01garbage", 9)), -1) << service;
        EXPECT_TRUE(text.endsWith(QStringLiteral("请求包格式错误"))) << service << ": " << text.toStdString();
    }
    const struct {
        const char* login;
        int rc;
        // Read in two ways: the expected l_operator_no when rc is 0, otherwise the whole failure
        // text.
        const char* answer;
    } cases[] = {{"00010002", 0, "2"}, {"99999999", -1, "(-1)操作员[99999999]不存在"}, {"", -1, "(-1)操作员编号不能为空"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Call(QStringLiteral("svc_rc_getopno"), Text("vc_operator_no", QString::fromLatin1(c.login))), c.rc)
            << c.login;
        EXPECT_EQ(c.rc == 0 ? reply.FindField("l_operator_no")->AsString() : text, QString::fromUtf8(c.answer)) << c.login;
    }
    // This record has a user but no vc_pass field. It must get the same answer as a wrong
    // password, not a format error.
    EXPECT_EQ(Call(QStringLiteral("svc_rc_login"), Text("vc_user", QStringLiteral("00019999"))), -1);
    EXPECT_EQ(text, QStringLiteral("(-1)密码错误或操作员不存在!"));
}

// An unknown operator and a wrong password: one text, and the same hashing behind both.
TEST_F(LoginServices, UnknownOperatorAndWrongPasswordAnswerAlikeAfterTheSameWork)
{
    // The unknown user has no operator number to build a key from, so its request is enciphered
    // for 0.
    const struct {
        const char* user;
        qint64 operatorNo;
    } cases[] = {{"00010002", 2}, {"00019999", 0}};
    // The shortest of three rounds is kept for each case, which leaves out delays caused by a busy
    // machine.
    qint64 fastest[2] = {};
    for (int i = 0; i < 2; ++i) {
        const QByteArray request = LoginRequest(QString::fromLatin1(cases[i].user), cases[i].operatorNo, "wrong");
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer t;
            t.start();
            EXPECT_EQ(Call(QStringLiteral("svc_rc_login"), request), -1) << cases[i].user;
            const qint64 ms = t.elapsed();
            fastest[i] = round == 0 ? ms : std::min(fastest[i], ms);
            EXPECT_EQ(text, QStringLiteral("(-1)密码错误或操作员不存在!")) << cases[i].user;
        }
    }
    // With 90 ms for the wrong password, the unknown operator must take more than 30 ms. The bound
    // is one-sided: a slower answer for the unknown operator passes.
    EXPECT_GT(fastest[1] * 3, fastest[0]) << "wrong password " << fastest[0] << " ms, unknown " << fastest[1] << " ms";
    // the right password still logs in and clears the count
    EXPECT_EQ(FailCount(2), 3);
    EXPECT_EQ(Call(QStringLiteral("svc_rc_login"), LoginRequest(QStringLiteral("00010002"), 2, "zhangwei-demo")), 0)
        << text.toStdString();
    EXPECT_EQ(FailCount(2), 0);
}

// Attempts made at once cannot try more passwords than the lock allows: each counts as a
// failure while its hash is checked outside the database lock.
TEST_F(LoginServices, ConcurrentWrongPasswordsStopAtTheLock)
{
    // The handler is called directly because Call keeps its answer in the fixture's reply and
    // text, which sixteen threads cannot share.
    const ServiceHandler login = bo_.services().find(QStringLiteral("svc_rc_login"));
    ServiceRequest req;
    req.service = QStringLiteral("svc_rc_login");
    req.data = LoginRequest(QStringLiteral("00010003"), 3, "wrong");
    constexpr int kAttempts = 16;
    // Sized before the threads start, so each thread writes its own element and the vector never
    // moves. The codes are read after the joins.
    std::vector<int> codes(kAttempts);
    std::vector<std::thread> threads;
    for (int i = 0; i < kAttempts; ++i)
        threads.emplace_back([&, i] { codes[size_t(i)] = login(req).code; });
    for (auto& t : threads)
        t.join();
    // The two counts must add up to all sixteen attempts, for example 4 of -1 and 12 of -10.
    // Another code from a single thread would break the sum.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), -1) + std::count(codes.begin(), codes.end(), -10), kAttempts);
    EXPECT_LE(std::count(codes.begin(), codes.end(), -1), 4) << "at most four answers before the lock";
    // The count stands at five although sixteen attempts were made, so those refused by the lock
    // add nothing.
    EXPECT_EQ(FailCount(3), 5);
    // Locked: the right password does not help until the lock is lifted.
    EXPECT_EQ(Call(QStringLiteral("svc_rc_login"), LoginRequest(QStringLiteral("00010003"), 3, "lina-demo")), -10);
}

TEST_F(LoginServices, StationsWithoutAddressAreThisBackOffice)
{
    // This row has an address of its own and must come back unchanged, as the second by l_order.
    // The first row is part of the data the fixture starts with.
    bo_.office().database().exec(QStringLiteral(
        "insert into tservices (vc_servicename, vc_serviceip, vc_serviceport, c_defaultgp, l_order) values ('远程站点', '10.1.2.3', '9001', 'B', 2)"));
    TBiz2Packer p;
    p.BeginPack();
    p.AddIntField("l_company_no");
    p.FindField("l_company_no")->SetValue(1);
    p.EndPack();
    // ASSERT ends the test here, since the field checks below need an opened reply with two rows.
    ASSERT_EQ(Call(QStringLiteral("svc_rc_getservices"), QByteArray(p.GetBuffer(), p.GetLength())), 0) << text.toStdString();
    ASSERT_EQ(reply.GetRowCount(), 2);
    EXPECT_EQ(reply.FindField("vc_servicename")->AsString(), QStringLiteral("本地站点"));
    EXPECT_EQ(reply.FindField("vc_serviceip")->AsString(), QStringLiteral("127.0.0.1"));
    // The port is compared with the one the office listens on now, not with a fixed number.
    EXPECT_EQ(reply.FindField("vc_serviceport")->AsString(), QString::number(bo_.office().port()));
    // FindField reads the current row, so the checks below this step apply to the inserted
    // station.
    reply.Next();
    EXPECT_EQ(reply.FindField("vc_serviceip")->AsString(), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(reply.FindField("c_defaultgp")->AsString(), QStringLiteral("B"));
}

// What a station may publish follows the login the back office bound to its connection:
// its own login while it lasts, nothing of it after the log-out.
TEST_F(LoginServices, AStationPublishesForTheLoginOnItsConnectionUntilItLogsOut)
{
    ASSERT_EQ(Call(QStringLiteral("svc_rc_login"), LoginRequest(QStringLiteral("00010002"), 2, "zhangwei-demo")), 0)
        << text.toStdString();
    // Both values are copied out now because the log-out's Call opens another record in reply.
    const QString login = reply.FindField("l_login_id")->AsString();
    const QString session = reply.FindField("vc_session_id")->AsString();
    const auto& a = testing_support::Atmi();
    auto* publisher = new testing_support::CountedPushCallback;
    const long h = a.regpushclient(publisher);
    // The test gives up its own reference once the callback is registered. From here on it works
    // with the handle alone.
    publisher->Release();
    ASSERT_NE(h, 0);
    // Returns 0 or the error number, which is read right after the failing call, before another
    // call can replace it. The bytes in f must outlive pushmsg, hence the named variable.
    auto publish = [&](const char* type, const QString& filter) {
        char err[kPushErrorBufferSize] = {};
        const QByteArray f = filter.toLatin1();
        return a.pushmsg(h, 50, type, f.constData(), "x", 1, err) == 0 ? 0 : a.gettperrno();
    };
    // The next login number stands for a login this connection does not have. A message about
    // operator 3 passes although operator 2 is logged in, while the company filter passes for
    // company 1 and not for 2.
    const struct {
        const char* type;
        QString filter;
        int rc;
    } whileLoggedIn[] = {
        {"1028", u"l_login_id="_qs + login, 0},
        {"1028", u"l_login_id="_qs + QString::number(login.toLongLong() + 1), TPEPERM},
        {"1019", u"l_operator_no=3"_qs, 0},
        {"1031", u"l_company_no=1"_qs, 0},
        {"1031", u"l_company_no=2"_qs, TPEPERM},
    };
    for (const auto& c : whileLoggedIn)
        EXPECT_EQ(publish(c.type, c.filter), c.rc) << c.type << " " << c.filter.toStdString();

    shell::TIN_LOGOUT out;
    out.vc_session_id = session;
    ASSERT_EQ(Call(QStringLiteral("svc_rc_logout"), testing_support::PackedRecord(out)), 0) << text.toStdString();
    // The link is still open and h still registered, so these refusals come from the log-out. The
    // same two filters were accepted above.
    EXPECT_EQ(publish("1028", u"l_login_id="_qs + login), TPEPERM);
    EXPECT_EQ(publish("1019", u"l_operator_no=3"_qs), TPEPERM);
    EXPECT_EQ(a.unregpushclient(h), 0);
}

// A login's row lives while a link carries it: after a normal exit (the log-out, then the
// link closes) and after a dropped link alike, tuserstate keeps nothing of it.
TEST_F(LoginServices, ALoginsRowGoesWithItsLastLinkWithOrWithoutALogout)
{
    const struct {
        const char* name;
        bool logout;
    } cases[] = {{"a normal exit", true}, {"a dropped link", false}};
    const auto rows = [this](const QString& login) {
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select count(*) from tuserstate where l_login_id = ?"), {login})
            .toInt();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Call(QStringLiteral("svc_rc_login"), LoginRequest(QStringLiteral("00010002"), 2, "zhangwei-demo")), 0)
            << text.toStdString();
        const QString login = reply.FindField("l_login_id")->AsString();
        // Shows that the row was there, so the zero at the end means it was removed.
        ASSERT_EQ(rows(login), 1);
        if (c.logout) {
            shell::TIN_LOGOUT out;
            out.vc_session_id = reply.FindField("vc_session_id")->AsString();
            ASSERT_EQ(Call(QStringLiteral("svc_rc_logout"), testing_support::PackedRecord(out)), 0) << text.toStdString();
            testing_support::Atmi().tpterm();
        } else {
            // Here the office cuts the link, and the count of 1 proves that it found this
            // client's. The tpterm after it ends the client's side, so that AtmiJoin can start
            // afresh.
            EXPECT_EQ(bo_.office().dropConnections(QString::fromLatin1(testing_support::BackOfficeFixture::kUser)), 1);
            testing_support::Atmi().tpterm();
        }
        // The row may go a little after the link closes, so the test polls every 5 ms and gives up
        // after ten seconds.
        QElapsedTimer waited;
        waited.start();
        while (rows(login) > 0 && waited.elapsed() < 10000)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(rows(login), 0) << "login " << login.toStdString() << " outlived its link";
        // The next case needs a link for its login, and the last one leaves the client joined as
        // it was at the start.
        ASSERT_EQ(testing_support::AtmiJoin(testing_support::BackOfficeFixture::kUser,
                                            testing_support::BackOfficeFixture::kPassword),
                  0);
    }
}

}  // namespace
