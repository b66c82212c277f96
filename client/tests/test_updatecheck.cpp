// Version files, the waiting installation and the updater's command lines.
#include "client/configmanager.h"
#include "client/frmupdateinfo.h"
#include "client/startup.h"
#include "client/tests/clienttesting.h"
#include "client/updatecheck.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextEdit>

#include "framework/data/common/filedigest.h"
#include "testing/httpsfixture.h"
#include "updater/updatetrust.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Gives each test its own program folder, so the files one test writes do not decide another's
// result.
class UpdateCheck : public ::testing::Test {
protected:
    client_testing::ProgramFolder folder;
    TConfigManager cfg{QStringList{QStringLiteral("test_client")}};
};

TEST_F(UpdateCheck, VersionsCompareAtTheirFirstDifferingPart)
{
    const struct {
        const char* a;
        const char* b;
        bool newer;
    } cases[] = {
        {"2.6.0.0", "2.5.5.5", true},       {"2.5.9.9", "2.6.0.0", false},
        {"2.6.0.0", "2.6.0.0", false},      {"2.6", "2.5.9.9", true},  // missing parts count 0
        {"1,000.0.0.0", "999.9.9.9", true},                            // thousands commas removed
        {"x.1.0.0", "0.0.9.9", true},                                  // a non-numeric part counts 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsVersionNewer(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.newer) << c.a << " vs " << c.b;
}

TEST_F(UpdateCheck, ForcedVersionsAndTheChangeList)
{
    const struct {
        const char* installed;
        const char* forced;
        bool isForced;
    } cases[] = {{"2.5.5.5", "2.6.0.0", true}, {"2.6.0.0", "2.5.9.9", false}};
    for (const auto& c : cases) {
        folder.write(QStringLiteral("version.ini"), QByteArray("[version]\nversion=") + c.installed + "\n");
        folder.write(QStringLiteral("Mustupdate.ini"), QByteArray("[强制升级版本号]\n1=") + c.forced + "\n");
        TUpdateState state;
        EXPECT_EQ(IsForcedUpdate(state), c.isForced) << c.installed << " / " << c.forced;
        EXPECT_EQ(state.InstalledVersion, QString::fromLatin1(c.installed));
    }
    folder.write(QStringLiteral("version.ini"), "[version]\nversion=2.1.0.0\n");
    folder.write(QStringLiteral("update.ini"), "[version]\nold=2.1.0.0\nversion=2.2.0.0\n");
    // An entry is version@changes, with a * after each change. This section lists versions that
    // are not forced, so it feeds the change list and leaves IsForcedUpdate false.
    folder.write(QStringLiteral("Mustupdate.ini"), "[非强制升级版本号]\n1=2.0.5.0@a*b*\n2=2.0.0.0@old*\n");
    TUpdateState state;
    EXPECT_FALSE(IsForcedUpdate(state));
    EXPECT_EQ(state.LatestVersion, QStringLiteral("2.2.0.0"));
    EXPECT_EQ(state.ChangeList, QStringLiteral("2.0.5.0@a*b*|")) << "its third part is greater";
    // Counts entries, not changes: the single entry holds both a and b.
    EXPECT_EQ(state.ChangeCount, 1);
    TFrmUpdateInfo info;
    // The list already ends in "|", so a further entry can be appended directly. The window drops
    // the version before @ and shows each change on its own line.
    info.SetVersions(state.InstalledVersion, state.LatestVersion, state.ChangeList + QStringLiteral("2.3.0.0@c*"));
    EXPECT_EQ(info.reContents->toPlainText(), QStringLiteral(" *a\n *b\n *c"));
}

TEST_F(UpdateCheck, WaitingInstallationGoesToTheUpdaterWithoutAWindow)
{
    EXPECT_FALSE(IsUpdatePending());
    folder.write(QStringLiteral("TarnUpdater.ini"), "[Updater]\nDownLoadDir=Files\\New\n");
    folder.write(QStringLiteral("Files/New/Install.ini"), "[Install]\nNeedInstall=0\n");
    EXPECT_FALSE(IsUpdatePending());
    folder.write(QStringLiteral("Files/New/Install.ini"), "[Install]\nNeedInstall=1\n");
    EXPECT_TRUE(IsUpdatePending());
    // The result 2 stands for handing over to the updater instead of showing the login.
    EXPECT_EQ(ShowLoginOrInstall(), 2);
    // START_APP carries the program name the fixture gave to its configuration.
    EXPECT_EQ(folder.UpdaterArgs(), QStringLiteral("START_CMD=INSTALL START_APP=test_client"));
}

TEST_F(UpdateCheck, FileCheckNeedsAnAddressAndATrustedList)
{
    QString message;
    // The result 2 means the check could not be completed and the message says why. The release
    // test below gets 1 when the files match the list and 0 when they differ.
    EXPECT_EQ(CheckClientUpdate(message), 2);
    EXPECT_EQ(message, QStringLiteral("获取自动更新地址失败"));
    // The program's own update settings are found without START_APP.
    folder.write(QStringLiteral("config/TarnUpdater.ini"), "[main]\nHTTPLINK=http://127.0.0.1:9/upd\n");
    const TUpdateSettings s = ReadUpdateSettings();
    EXPECT_EQ(s.ApplicationName, QStringLiteral("test_client"));
    // The address was configured without a final slash; one is added so that file names can be
    // appended.
    EXPECT_EQ(s.BaseUrl, QStringLiteral("http://127.0.0.1:9/upd/"));
    EXPECT_TRUE(s.DownloadDir.endsWith(QStringLiteral("/DownLoad/")));

    folder.write(QStringLiteral("present.txt"), "abc");
    // The digest is the MD5 of the three bytes "abc" written above, so the file matches.
    folder.write(QStringLiteral("update.ini"), "[文件MD5值]\npresent.txt=900150983cd24fb0d6963f7d28e17f72\n");
    EXPECT_FALSE(FilesDifferFromUpdate());
    // The first file still matches; one listed file that is missing is enough to report a
    // difference.
    folder.write(QStringLiteral("update.ini"),
                 "[文件MD5值]\npresent.txt=900150983cd24fb0d6963f7d28e17f72\nsub\\missing.dll=00\n");
    EXPECT_TRUE(FilesDifferFromUpdate());
    // A missing file gets the MD5 of no bytes at all instead of an error, so its digest still
    // compares as unequal to a listed one.
    EXPECT_EQ(ComputeFileMd5(folder.file(QStringLiteral("none"))), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
}

TEST_F(UpdateCheck, TheDownloadedListDecidesOnlyWhenItsSignatureHolds)
{
    // The release: a list with both digest sections, signed with a key made here, served
    // over TLS with a certificate the program folder trusts through CAFile.
    const updater::TSigningKeys keys = updater::GenerateSigningKeys();
    folder.write(QStringLiteral("present.txt"), "abc");
    // Both sections are computed from the file as it is now, so the folder matches the list until
    // present.txt is rewritten.
    const QByteArray list =
        "[文件MD5值]\npresent.txt=" + ComputeFileMd5(folder.file(QStringLiteral("present.txt"))).toLatin1() +
        "\n[文件SHA256值]\npresent.txt=" + ComputeFileSha256(folder.file(QStringLiteral("present.txt"))).toLatin1() + "\n";
    QTemporaryDir release;
    // The ASSERT leaves just this lambda, not the test. The file is closed when the lambda
    // returns, so the server then finds the complete bytes.
    const auto publish = [&release](const QString& name, const QByteArray& bytes) {
        QFile f(release.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    QDir().mkpath(release.filePath(QStringLiteral("upd")));
    publish(QStringLiteral("upd/update.ini"), list);
    // Not const, because one of the refusals below alters it.
    QByteArray signature = updater::SignBytes(keys.PrivatePem, list);
    publish(QStringLiteral("upd/update.ini.sig"), signature);
    const testing_support::TestCertificate cert = testing_support::MakeTestCertificate();
    testing_support::HttpsFolderServer server(release.path(), cert);
    folder.write(QStringLiteral("config/ca.pem"), cert.CertPem);
    // CAFile is given relative to the program folder; it is what lets the client accept the test
    // server's certificate.
    const QByteArray https = "[main]\nHTTPLINK=" + server.baseUrl().toUtf8() + "upd\nCAFile=config/ca.pem\n";
    folder.write(QStringLiteral("config/TarnUpdater.ini"), https);
    QString message;

    // Without the program's public key no list is trusted, and none is left behind.
    EXPECT_EQ(CheckClientUpdate(message), 2);
    EXPECT_EQ(message, updater::ListRefusedText());
    // One request for each file shows that the refusal came after both had been fetched, not from
    // an earlier failure.
    EXPECT_EQ(server.count(QStringLiteral("GET"), QStringLiteral("upd/update.ini")), 1);
    EXPECT_EQ(server.count(QStringLiteral("GET"), QStringLiteral("upd/update.ini.sig")), 1);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("update.ini"))));

    folder.write(QStringLiteral("config/update-pubkey.pem"), keys.PublicPem);
    EXPECT_EQ(CheckClientUpdate(message), 1) << message.toStdString();
    EXPECT_EQ(folder.read(QStringLiteral("update.ini")), list) << "a trusted list stays for the version checks";
    // The published list is unchanged, so the result moves from 1 to 0 purely because the local
    // file no longer matches.
    folder.write(QStringLiteral("present.txt"), "changed");
    EXPECT_EQ(CheckClientUpdate(message), 0);

    // Refusals: each fails the check with the updater's own text and keeps no unchecked list.
    const struct {
        const char* what;
        std::function<void()> arrange;
        QString message;
        bool fetched;  // a list came and was refused; otherwise the trusted one stays
    } refusals[] = {
        {"a list changed on the way",
         [&] {
             // Flipping one bit of the first byte is enough to break the match between signature
             // and list; the list itself stays as published.
             signature[0] = char(signature[0] ^ 1);
             publish(QStringLiteral("upd/update.ini.sig"), signature);
         },
         updater::ListRefusedText(), true},
        {"a plain http address",
         [&] {
             // The same server and port under http: the address alone must cause the refusal,
             // before any request is sent.
             folder.write(QStringLiteral("config/TarnUpdater.ini"),
                          "[main]\nHTTPLINK=http://127.0.0.1:" + QByteArray::number(server.port()) + "/upd\n");
         },
         QStringLiteral("只允许https更新地址:http://127.0.0.1:%1/upd/").arg(server.port()), false},
        {"a server certificate nobody trusts",
         [&] {
             // The address is the working one, but without CAFile the certificate has nothing to
             // be checked against.
             folder.write(QStringLiteral("config/TarnUpdater.ini"),
                          "[main]\nHTTPLINK=" + server.baseUrl().toUtf8() + "upd\n");
         },
         QStringLiteral("下载更新配置文件update.ini失败:证书校验失败"), false},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        // Each round starts from a valid signature and working settings and must first succeed
        // with 0, so the failure that follows is due to arrange alone. That success also leaves an
        // accepted update.ini in the folder for the comparison below.
        publish(QStringLiteral("upd/update.ini.sig"), updater::SignBytes(keys.PrivatePem, list));
        folder.write(QStringLiteral("config/TarnUpdater.ini"), https);
        ASSERT_EQ(CheckClientUpdate(message), 0) << message.toStdString();
        r.arrange();
        // Taken after the successful check, so the later comparison sees only requests made by the
        // refused one.
        const int requests = server.total();
        EXPECT_EQ(CheckClientUpdate(message), 2);
        EXPECT_TRUE(message.startsWith(r.message)) << message.toStdString();
        // A list that was fetched and refused is removed, along with the earlier copy it replaced;
        // when nothing was fetched, the earlier copy stays byte for byte.
        if (r.fetched) {
            EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("update.ini"))));
        } else {
            EXPECT_EQ(folder.read(QStringLiteral("update.ini")), list);
        }
        // The case is picked by a phrase in its description, so rewording that text would silently
        // drop this check.
        if (QString::fromLatin1(r.what).contains(QStringLiteral("http address"))) {
            EXPECT_EQ(server.total(), requests) << "nothing is fetched in the clear";
        }
    }

    // A verifier set by the program replaces the signature check.
    folder.write(QStringLiteral("config/TarnUpdater.ini"), https);
    // Looks at the path alone, so success shows that the verifier is given the downloaded list and
    // its answer is used. It is set for the whole process, hence the empty one afterwards.
    SetUpdateListVerifier([](const QString& path, QString&) { return path.endsWith(QStringLiteral("/update.ini")); });
    EXPECT_EQ(CheckClientUpdate(message), 0);
    SetUpdateListVerifier({});
}

TEST_F(UpdateCheck, ReminderSuppressionFollowsTheLatestVersion)
{
    // An empty Config element holds no earlier choice, so the first answer is false.
    folder.write(QStringLiteral("config/test_client.xml"), "<?xml version=\"1.0\"?><Config/>");
    EXPECT_FALSE(IsVersionReminderSuppressed(QStringLiteral("2.2.0.0")));
    SuppressVersionReminder(QStringLiteral("2.2.0.0"));
    EXPECT_TRUE(IsVersionReminderSuppressed(QStringLiteral("2.2.0.0")));
    EXPECT_FALSE(IsVersionReminderSuppressed(QStringLiteral("2.3.0.0")));
    EXPECT_TRUE(BackgroundUpdatesAllowed());
    // Without this file background updates are allowed. The answer changes within the same run, so
    // the setting is read again on the next call.
    folder.write(QStringLiteral("debugcfg/updater.ini"), "[debug]\nupdater=0\n");
    EXPECT_FALSE(BackgroundUpdatesAllowed());
}

}  // namespace
