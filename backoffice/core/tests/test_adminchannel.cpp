// The admin channel end to end: the channel in a back office, the client in this process and
// as the backoffice-admin program.

#include "backoffice/core/adminchannel.h"
#include "backoffice/core/backoffice.h"

#include "framework/data/common/kwerror.h"
#include "testing/backoffice_fixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <memory>

namespace {

QString WriteToken(const QTemporaryDir& dir, const QByteArray& token, mode_t mode)
{
    const QString path = dir.filePath(QStringLiteral("admin.token"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(token + '\n');
    f.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
    return path;
}

std::unique_ptr<BackOffice> OfficeWithAdmin(const QString& tokenFile)
{
    BackOfficeOptions o;
    o.listenPort = 0;
    o.echoJournal = false;
    o.adminListen = QStringLiteral("127.0.0.1:0");
    o.adminTokenFile = tokenFile;
    auto office = std::make_unique<BackOffice>(o);
    office->start();
    return office;
}

TEST(AdminChannel, CommandsDriveTheBackOffice)
{
    QTemporaryDir dir;
    const QString tokenFile = WriteToken(dir, "t0k3n", 0600);
    auto office = OfficeWithAdmin(tokenFile);
    ASSERT_NE(office->adminPort(), 0);
    const QString at = QStringLiteral("127.0.0.1:%1").arg(office->adminPort());
    auto call = [&](QJsonObject r, bool withToken = true) {
        if (withToken)
            r[u"token"_qs] = u"t0k3n"_qs;
        return AdminCall(at, r);
    };
    EXPECT_FALSE(call({{u"command"_qs, u"status"_qs}}, false).value(u"ok"_qs).toBool());
    EXPECT_TRUE(call({{u"command"_qs, u"status"_qs}}).value(u"ok"_qs).toBool());

    EXPECT_TRUE(
        call({{u"command"_qs, u"fail"_qs}, {u"service"_qs, u"svc_x"_qs}, {u"code"_qs, 12}, {u"text"_qs, u"余额不足"_qs}})
            .value(u"ok"_qs)
            .toBool());
    EXPECT_TRUE(
        call({{u"command"_qs, u"delay"_qs}, {u"service"_qs, u"svc_y"_qs}, {u"ms"_qs, 100}}).value(u"ok"_qs).toBool());
    const QJsonObject published = call(
        {{u"command"_qs, u"publish"_qs}, {u"type"_qs, u"K_T"_qs}, {u"filter"_qs, u""_qs}, {u"body"_qs, u"x"_qs}});
    EXPECT_TRUE(published.value(u"ok"_qs).toBool());
    EXPECT_EQ(published.value(u"delivered"_qs).toInt(), 0);
    EXPECT_EQ(call({{u"command"_qs, u"drop"_qs}}).value(u"dropped"_qs).toInt(), 0);
    EXPECT_TRUE(call({{u"command"_qs, u"clear"_qs}}).value(u"ok"_qs).toBool());
    const QJsonObject unknown = call({{u"command"_qs, u"reboot"_qs}});
    EXPECT_FALSE(unknown.value(u"ok"_qs).toBool());
    EXPECT_TRUE(unknown.value(u"error"_qs).toString().contains(u"publish"));

    // The program speaks the same channel.
    auto run = [&](const QStringList& args) {
        QProcess p;
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/backoffice-admin"),
                QStringList{QStringLiteral("--address"), at, QStringLiteral("--token-file"), tokenFile} + args);
        EXPECT_TRUE(p.waitForFinished(10000));
        return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()));
    };
    auto [rc, out] = run({QStringLiteral("status")});
    EXPECT_EQ(rc, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(u"connections")) << out.toStdString();
    std::tie(rc, out) = run({QStringLiteral("fail"), QStringLiteral("svc_z"), QStringLiteral("7"), QStringLiteral("no")});
    EXPECT_EQ(rc, 0) << out.toStdString();
    std::tie(rc, out) = run({QStringLiteral("delay"), QStringLiteral("svc_z"), QStringLiteral("x")});
    EXPECT_EQ(rc, 2);
    std::tie(rc, out) = run({QStringLiteral("journal"), QStringLiteral("5")});
    EXPECT_EQ(rc, 0) << out.toStdString();
    // the simulated market and the position stores' notices
    std::tie(rc, out) = run({QStringLiteral("match"), QStringLiteral("partial")});
    EXPECT_EQ(rc, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(u"deal(s)")) << out.toStdString();
    std::tie(rc, out) = run({QStringLiteral("match"), QStringLiteral("sometimes")});
    EXPECT_EQ(rc, 1) << out.toStdString();
    for (const QStringList& notice :
         {QStringList{QStringLiteral("position-notice"), QStringLiteral("11"), QStringLiteral("600000SS")},
          QStringList{QStringLiteral("transfer-notice")}}) {
        std::tie(rc, out) = run(notice);
        EXPECT_EQ(rc, 0) << out.toStdString();
        EXPECT_TRUE(out.contains(u"delivered")) << out.toStdString();
    }
    std::tie(rc, out) = run({QStringLiteral("position-notice"), QStringLiteral("x"), QStringLiteral("600000SS")});
    EXPECT_EQ(rc, 2);
}

TEST(AdminChannel, FailedServiceAndJournalAsAWorkstationSeesThem)
{
    testing_support::BackOfficeFixture bo;
    AdminChannel admin(bo.office());
    admin.start(QStringLiteral("127.0.0.1:0"), {});
    const QString at = QStringLiteral("127.0.0.1:%1").arg(admin.port());
    bo.services().add(QStringLiteral("ECHO"), [](const ServiceRequest& r) { return ServiceReply::carray(r.data); });
    ASSERT_TRUE(
        AdminCall(at, {{u"command"_qs, u"fail"_qs}, {u"service"_qs, u"ECHO"_qs}, {u"code"_qs, 12}, {u"text"_qs, u"no"_qs}})
            .value(u"ok"_qs)
            .toBool());
    using testing_support::Atmi;
    ASSERT_EQ(
        testing_support::AtmiJoin(testing_support::BackOfficeFixture::kUser, testing_support::BackOfficeFixture::kPassword),
        0);
    char* in = Atmi().tpalloc("CARRAY", nullptr, 4);
    char* out = Atmi().tpalloc("CARRAY", nullptr, 4);
    long olen = 0;
    EXPECT_EQ(Atmi().tpcall("ECHO", in, 4, &out, &olen, 0), -1);
    EXPECT_EQ(Atmi().gettperrno(), TPESVCFAIL);
    EXPECT_EQ(Atmi().gettpurcode(), 12);
    Atmi().tpfree(in);
    Atmi().tpfree(out);
    const QJsonArray lines =
        AdminCall(at, {{u"command"_qs, u"journal"_qs}, {u"service"_qs, u"ECHO"_qs}}).value(u"lines"_qs).toArray();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].toString().contains(u"fail(12)")) << lines[0].toString().toStdString();
    EXPECT_EQ(AdminCall(at, {{u"command"_qs, u"drop"_qs},
                             {u"user"_qs, QString::fromLatin1(testing_support::BackOfficeFixture::kUser)}})
                  .value(u"dropped"_qs)
                  .toInt(),
              1);
    Atmi().tpterm();
}

TEST(AdminChannel, RefusesOpenTokensAndOtherAddresses)
{
    QTemporaryDir dir;
    BackOffice office;
    AdminChannel a(office);
    EXPECT_THROW(a.start(QStringLiteral("127.0.0.1:0"), WriteToken(dir, "x", 0644)), KwError);
    EXPECT_THROW(a.start(QStringLiteral("0.0.0.0:0"), {}), KwError);
    EXPECT_THROW(a.start(QStringLiteral("no-port"), {}), KwError);
    EXPECT_FALSE(AdminCall(QStringLiteral("127.0.0.1:1"), {{u"command"_qs, u"status"_qs}}).value(u"ok"_qs).toBool());
}

}  // namespace
