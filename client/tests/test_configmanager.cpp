// The configuration manager over its file and the command line.
#include "client/configmanager.h"
#include "client/tests/clienttesting.h"
#include "framework/data/common/envtext.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

QStringList Args(std::initializer_list<const char*> items)
{
    // The first element stands for the program name, which the command-line lookup skips.
    QStringList a{QStringLiteral("test_client")};
    for (const char* i : items)
        a << QString::fromUtf8(i);
    return a;
}

// Googletest builds a new fixture for each test, so a configuration file written by one test is
// not met by the next.
class ConfigManagerTest : public ::testing::Test {
protected:
    client_testing::ProgramFolder folder;
};

TEST_F(ConfigManagerTest, CommandLineOverridesAreWholeNamesWithValuesAsTyped)
{
    // ServerIP appears twice in different case and the later one must win. XServerPass only
    // contains a known name and must not count as the password.
    TConfigManager cfg(Args({"connType=CTADO", "ServerIP=host1", "serverip=Host2", "Serverport=7002", "START_APP=tarnClient",
                             "DataSource=/data/Desk.db", "XServerPass=no"}));
    // The connection type is folded to lower case, whereas the host below keeps its capital
    // letter.
    EXPECT_EQ(cfg.DBConnType(), QStringLiteral("ctado"));
    EXPECT_EQ(cfg.TuxedoIP(), QStringLiteral("Host2"));
    EXPECT_EQ(cfg.TuxedoPort(), QStringLiteral("7002"));
    EXPECT_EQ(cfg.WSNADDR(), QStringLiteral("WSNADDR=//Host2:7002"));
    EXPECT_EQ(cfg.ReadCommandLineValue(QStringLiteral("START_APP")), QStringLiteral("tarnClient"));
    EXPECT_EQ(cfg.ADOServer(), QStringLiteral("/data/Desk.db"));
    EXPECT_EQ(cfg.TuxedoPass(), QString());
    TConfigManager plain(Args({}));
    EXPECT_EQ(plain.DBConnType(), QStringLiteral("cttuxedo"));
}

TEST_F(ConfigManagerTest, WithoutSslTheDefaultsHoldAndTheCertificatePasswordIsStoredEnciphered)
{
    // The file has no ssl element and holds both passwords in plain text, so loading must supply
    // the defaults and rewrite the file.
    folder.write(QStringLiteral("config/test_client.xml"),
                 "<?xml version=\"1.0\"?>\n<Config><connection type=\"cttuxedo\"><tuxedo ip=\"10.0.0.5\" port=\"7001\" "
                 "pass=\"ws-secret\" proxypasswd=\"px-secret\" proxytype=\"1\"/></connection></Config>\n");
    TConfigManager cfg(Args({}));
    cfg.LoadConfig();
    EXPECT_EQ(cfg.SecurityLevel, QStringLiteral("ssl"));
    EXPECT_EQ(cfg.CertFile, QStringLiteral("client.pfx"));
    EXPECT_EQ(cfg.TuxedoPass(), QStringLiteral("ws-secret"));
    EXPECT_EQ(cfg.proxypasswd, QStringLiteral("px-secret"));
    // Nothing here calls SaveConfig: LoadConfig alone has replaced the plain passwords on disk,
    // while the object still returns them readable.
    const QByteArray stored = folder.read(QStringLiteral("config/test_client.xml"));
    EXPECT_FALSE(stored.contains("ws-secret")) << stored.constData();
    EXPECT_FALSE(stored.contains("px-secret"));
    TConfigDocument doc = cfg.LoadDocument();
    const TConfigNode* conn = doc.Root().Child(QStringLiteral("connection"));
    // The assertion stops the test before the lines below could follow a null node. The ssl node
    // itself was added by the load.
    ASSERT_TRUE(conn && conn->Child(QStringLiteral("ssl")));
    EXPECT_EQ(conn->Child(QStringLiteral("ssl"))->Attribute(QStringLiteral("ssl_certpass")).size(), 32);
    // The nine characters of "ws-secret" are stored as 32, so the length shows that the attribute
    // was transformed and not just removed.
    EXPECT_EQ(conn->Child(QStringLiteral("tuxedo"))->Attribute(QStringLiteral("pass")).size(), 32);
    // A second load reads the enciphered values back.
    TConfigManager again(Args({}));
    again.LoadConfig();
    EXPECT_EQ(again.TuxedoPass(), QStringLiteral("ws-secret"));
    EXPECT_EQ(again.proxypasswd, QStringLiteral("px-secret"));
    EXPECT_EQ(again.CertPass, cfg.CertPass);
}

// A settings file a Windows editor saved as "Unicode" (UTF-16 behind its byte-order mark, either
// byte order) reads like the UTF-8 one.
TEST_F(ConfigManagerTest, Utf16FileReads)
{
    // The password is not ASCII, so it compares equal only if the bytes were decoded in the right
    // order.
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Config><connection "
                                       "type=\"cttuxedo\"><tuxedo ip=\"10.0.0.5\" port=\"7001\" pass=\"密码\"/>"
                                       "</connection></Config>\n");
    for (const auto form : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        // The encoder keeps state and writes the byte-order mark only at the start of its output,
        // so each file needs a new one.
        QStringEncoder utf16(form, QStringConverter::Flag::WriteBom);
        folder.write(QStringLiteral("config/test_client.xml"), utf16.encode(xml));
        TConfigManager cfg(Args({}));
        cfg.LoadConfig();
        EXPECT_EQ(cfg.TuxedoPass(), QStringLiteral("密码")) << int(form);
    }
}

TEST_F(ConfigManagerTest, SavedValuesComeBackAndUserParametersStayOneEntryPerOperator)
{
    TConfigManager cfg(Args({}));
    cfg.LoadConfig();  // no file: nothing read, nothing written
    EXPECT_FALSE(QFile::exists(cfg.ConfigFileName));
    cfg.LogLevel = 4;
    cfg.LogDir = QStringLiteral("logs");
    // Saved as MaxNoticeID, the value comes back as LeastNoticeID after the next load.
    cfg.MaxNoticeID = QStringLiteral("77");
    cfg.SetDisableEncript(true);
    cfg.SaveConfig();
    // The entry is stored under UserID, so the operator must be set before the parameters are
    // saved.
    cfg.UserID = QStringLiteral("2");
    cfg.MenuAlign = QStringLiteral("alRight");
    cfg.SecConfirm = false;
    // Saving twice must update the operator's entry and not append another; the count of
    // userid="2" below checks this.
    cfg.SaveUserParameters();
    cfg.SaveUserParameters();

    TConfigManager back(Args({}));
    back.LoadConfig();
    EXPECT_EQ(back.LogLevel, 4);
    EXPECT_EQ(back.LogDir, QStringLiteral("logs"));
    EXPECT_EQ(back.LeastNoticeID, QStringLiteral("77"));
    EXPECT_TRUE(back.DisableEncript());
    EXPECT_EQ(GetEnvText("DisableEncript"), QStringLiteral("true"));
    back.UserID = QStringLiteral("2");
    back.LoadUserParameters();
    EXPECT_EQ(back.MenuAlign, QStringLiteral("alRight"));
    EXPECT_FALSE(back.SecConfirm);
    // ResConfirm was not changed before saving, so it still has its default, unlike SecConfirm.
    EXPECT_TRUE(back.ResConfirm);
    EXPECT_EQ(QString::fromUtf8(folder.read(QStringLiteral("config/test_client.xml"))).count(QStringLiteral("userid=\"2\"")),
              1);
    // The same object is reused on purpose: operator 2's alRight must give way to the default and
    // not linger for operator 3.
    back.UserID = QStringLiteral("3");
    back.LoadUserParameters();
    EXPECT_EQ(back.MenuAlign, QStringLiteral("alLeft")) << "an operator without an entry gets the defaults";
    EXPECT_TRUE(back.SecConfirm);
    // The setting also shows in the process environment, which outlives this test's objects, so it
    // is switched off again.
    back.SetDisableEncript(false);
}

// A file the shell cannot take is reported and left as it was; the deepest the format has loads.
TEST_F(ConfigManagerTest, MalformedFileIsReportedAndKeptAndMissingParametersFileRaises)
{
    // Four nested levels, from Config down to user, are accepted. The last case below puts an x
    // element inside user, a fifth level, and is refused.
    const QByteArray deepest = "<Config><history><userid lastuser=\"a\"><user>a</user></userid></history></Config>";
    folder.write(QStringLiteral("config/test_client.xml"), deepest);
    TConfigManager fits(Args({}));
    EXPECT_EQ(testing_support::ErrorOf([&] { fits.LoadConfig(); }), QStringLiteral("<no error>"));

    const QByteArray cases[] = {
        "<Config><log level=\"1\"></Config>",
        // 100,000 levels used to hang the start in the indented write-back
        "<Config>" + QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000) + "</Config>",
        "<Config><history><userid><user><x/></user></userid></history></Config>",
    };
    for (const QByteArray& found : cases) {
        // The trace shows just the first 60 bytes, because the second case is about 700,000 bytes
        // long.
        SCOPED_TRACE(found.left(60).constData());
        folder.write(QStringLiteral("config/test_client.xml"), found);
        TConfigManager cfg(Args({}));
        EXPECT_TRUE(testing_support::ErrorOf([&] { cfg.LoadConfig(); }).startsWith(QStringLiteral("XML文件格式错误")));
        // Loading normally writes the file back, so an unchanged file shows that the refusal came
        // before the write.
        EXPECT_EQ(folder.read(QStringLiteral("config/test_client.xml")), found);
    }
    TConfigManager cfg(Args({}));
    // LoadConfig accepts a missing file, as an earlier test shows, but LoadUserParameters must
    // raise an error.
    QFile::remove(cfg.ConfigFileName);
    EXPECT_NE(testing_support::ErrorOf([&] { cfg.LoadUserParameters(); }), QStringLiteral("<no error>"));
}

TEST_F(ConfigManagerTest, StationIdentityLooksLikeWhatTheBackOfficeStores)
{
    TConfigManager cfg(Args({}));
    EXPECT_NE(cfg.IP, QStringLiteral("127.0.1.1"));
    EXPECT_FALSE(cfg.IP.startsWith(QStringLiteral("127.")));
    // Twelve characters are the six bytes of a MAC address in hexadecimal without separators.
    EXPECT_EQ(cfg.MAC.size(), 12);
    EXPECT_FALSE(cfg.BiosInfo.isEmpty());
    EXPECT_TRUE(cfg.VolInfo.isEmpty() || cfg.VolInfo.size() == 8);
    // The number comes from the version.ini that ProgramFolder writes; the V is put in front of
    // it.
    EXPECT_EQ(cfg.VersionNo, QStringLiteral("V5.2.0.1"));
    const QDateTime server = QDateTime::currentDateTime().addSecs(3600);
    // The object's clock must follow the given time, an hour ahead of the machine's. Two seconds
    // are allowed for the time the calls take.
    cfg.SetDateTime(server);
    EXPECT_NEAR(double(cfg.DateTime().secsTo(server)), 0.0, 2.0);
}

}  // namespace

TEST(ConfigManagerCommandLine, WholeNamesWithoutCaseValuesAsTyped)
{
    // The last matching argument wins even when its value is empty, so RESTART=1 followed by
    // RESTART= gives nothing. The value starts after the first equals sign, so PassWord=a=b gives
    // a=b. A name without an equals sign gives an empty value, and the first element is not
    // searched.
    const struct {
        QStringList args;
        const char* name;
        const char* value;
    } cases[] = {
        {{"tarnclient", "ConnType=CTADO"}, "connType", "CTADO"},
        {{"tarnclient", "serverip=host1", "ServerIP=host2"}, "ServerIP", "host2"},
        {{"tarnclient", "START_APP=tarnClient"}, "START_APP", "tarnClient"},
        // a longer name holding the key is another parameter
        {{"tarnclient", "XSTART_APP=other"}, "START_APP", ""},
        {{"tarnclient", "PassWord=a=b"}, "PassWord", "a=b"},
        {{"tarnclient", "UserID"}, "UserID", ""},
        {{"ServerIP=program-itself"}, "ServerIP", ""},
        {{"tarnclient", "RESTART=1", "RESTART="}, "RESTART", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TConfigManager::CommandLineValue(c.args, QString::fromLatin1(c.name)), QString::fromLatin1(c.value))
            << c.args.join(QLatin1Char(' ')).toStdString();
}
