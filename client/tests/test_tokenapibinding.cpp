// The shell's USB-key binding: where the key's notices go, the binding's texts, and the
// login window in key mode over a real PKCS#11 token (softhsm2 behind the test module that
// pulls and plugs keys).
#include "client/configmanager.h"
#include "client/frmlogin.h"
#include "client/middlewarelink.h"
#include "client/tests/clienttesting.h"
#include "client/tokenapibinding.h"
#include "framework/data/common/gbktext.h"
#include "testing/backoffice_fixture.h"
#include "testing/screens.h"
#include "tokenapi/tokenapi.h"
#include "framework/ui/forms/windowmessages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Keeps the window messages that arrive, in order, so that a case can compare both their numbers
// and their count.
class Receiver : public QObject {
public:
    std::vector<int> seen;
    bool event(QEvent* e) override
    {
        // Event types above QEvent::User are taken as window messages and turned back into their
        // numbers; the rest goes to QObject.
        if (e->type() > QEvent::User) {
            seen.push_back(WindowMessageOf(e->type()));
            return true;
        }
        return QObject::event(e);
    }
};

// A login window takes the notice alone, even when a main window is set. With just the main window
// a removal (2) becomes the lock-screen message and an insertion (1) is dropped. Event 3 reaches
// nobody, and without either window a removal is dropped too.
TEST(TokenNotices, GoToTheLoginWindowElseTheMainWindow)
{
    const struct {
        bool login;
        bool main;
        int event;
        std::vector<int> toLogin;
        std::vector<int> toMain;
    } cases[] = {
        {true, false, 1, {WM_UKEY_INSERTED}, {}},
        {true, true, 2, {WM_UKEY_REMOVED}, {}},
        {false, true, 2, {}, {WM_UKEY_LOCKSCREEN}},
        {false, true, 1, {}, {}},
        {true, true, 3, {}, {}},
        {false, false, 2, {}, {}},
    };
    for (const auto& c : cases) {
        Receiver login, main;
        SetTokenLoginWindow(c.login ? &login : nullptr);
        SetTokenMainWindow(c.main ? &main : nullptr);
        TokenNoticeHandler(c.event);
        // Delivers what the handler may have posted; compared earlier, the lists could still be
        // empty.
        QCoreApplication::processEvents();
        EXPECT_EQ(login.seen, c.toLogin) << "event " << c.event << " login " << c.login << " main " << c.main;
        EXPECT_EQ(main.seen, c.toMain) << "event " << c.event << " login " << c.login << " main " << c.main;
    }
    // The receivers were local to the loop and are gone, so the stored pointers must not stay
    // behind for a later notice.
    SetTokenLoginWindow(nullptr);
    SetTokenMainWindow(nullptr);
}

TEST(TokenBinding, AMissingExportNamesItself)
{
    testing_support::ScopedProgramDir home;
    // A library of that name without the key functions.
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/libbindprobe.so"),
                            home.file(QStringLiteral("libtokenapi.so"))));
    QByteArray data;
    // The copied library loads under the expected name, and the call fails at looking up the
    // function. The text says tokenapi.dll although the file is a .so.
    EXPECT_EQ(testing_support::ErrorOf([&] { TokenGetUkeyInfo(QStringLiteral("OpetatorInfo"), data); }),
              QStringLiteral("tokenapi.dll文件中未找到函数GetUkeyInfo"));
}

// A softhsm2 key holding the demo operator's information.
class KeyModeLogin : public ::testing::Test {
protected:
    // The order matters: the token store and the environment must be ready before the key library
    // loads its module, and the key must carry its operator text before a login window opens. A
    // failed ASSERT leaves the rest undone, and TearDown still runs.
    void SetUp() override
    {
        const QString bin = QCoreApplication::applicationDirPath();
        QFile::link(bin + QStringLiteral("/libtokenshim.so"), folder.file(QStringLiteral("libtokenshim.so")));
        folder.write(QStringLiteral("tokens/softhsm2.conf"),
                     "directories.tokendir = " + folder.file(QStringLiteral("tokens/store")).toUtf8() +
                         "\nobjectstore.backend = file\nlog.level = ERROR\n");
        QDir().mkpath(folder.file(QStringLiteral("tokens/store")));
        // Also inherited by the command started below, so the tool and the module work on the same
        // token store.
        qputenv("SOFTHSM2_CONF", folder.file(QStringLiteral("tokens/softhsm2.conf")).toUtf8());
        qputenv("TARN_PKCS11_MODULE", folder.file(QStringLiteral("libtokenshim.so")).toUtf8());
        qputenv("TARN_TOKEN_POLL_MS", "40");
        const QByteArray init =
            "softhsm2-util --init-token --free --label tarn-00010002 --pin 123456 --so-pin 12345678 >/dev/null 2>&1";
        // The tool's output is discarded, so the exit status is the sole sign of trouble; it is
        // non-zero too when the tool is not installed.
        ASSERT_EQ(std::system(init.constData()), 0);
        folder.WriteStation(QStringLiteral("127.0.0.1"), bo.office().port());
        // The ssl_level "ukey" is what puts the login window into key mode; the port is the one
        // the test's back office listens on.
        folder.write(QStringLiteral("config/test_client.xml"),
                     "<?xml version=\"1.0\"?>\n<Config><connection type=\"cttuxedo\"><tuxedo ip=\"127.0.0.1\" port=\"" +
                         QByteArray::number(bo.office().port()) +
                         "\" station=\"本地站点\" proxytype=\"0\"/><ssl ssl_level=\"ukey\"/></connection></Config>\n");

        api_ = ::dlopen(folder.file(QStringLiteral("libtokenapi.so")).toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(api_, nullptr);
        // A context an earlier window left loaded would keep its module: start afresh.
        reinterpret_cast<DestroyPKCSContextFunc>(::dlsym(api_, "DestroyPKCSContext"))();
        auto load = reinterpret_cast<LoadPKCSContextFunc>(::dlsym(api_, "LoadPKCSContext"));
        auto write = reinterpret_cast<WriteUkeyInfoFunc>(::dlsym(api_, "WriteUkeyInfo"));
        // The two functions report success differently: loading returns 1, writing returns 0.
        ASSERT_EQ(load(nullptr), 1);
        // Stored in GBK as number-name. The login window is expected to show the part after the
        // dash as the name and the part before it as the user.
        ASSERT_EQ(write("OpetatorInfo", GbkEncode(QStringLiteral("00010002-张伟")).constData()), 0);
        // Opening the same path again yields the module already loaded, so hiding a slot here
        // changes what the key library sees. The handle is not closed, which keeps the function
        // pointer valid.
        shimHide_ = reinterpret_cast<void (*)(unsigned long, bool)>(::dlsym(
            ::dlopen(folder.file(QStringLiteral("libtokenshim.so")).toLocal8Bit().constData(), RTLD_NOW), "ShimSetHidden"));
        auto slotList = reinterpret_cast<int (*)(unsigned long*, int)>(::dlsym(
            ::dlopen(folder.file(QStringLiteral("libtokenshim.so")).toLocal8Bit().constData(), RTLD_NOW), "ShimSlots"));
        ASSERT_TRUE(shimHide_ && slotList);
        // Exactly one slot is expected; its number is kept for shimHide_ to pull and plug the key.
        ASSERT_EQ(slotList(&slot_, 1), 1);
    }
    void TearDown() override
    {
        // Null when SetUp stopped before the library was opened.
        if (api_)
            reinterpret_cast<DestroyPKCSContextFunc>(::dlsym(api_, "DestroyPKCSContext"))();
        // Runs while the back office still exists, since the fixture's members are destroyed after
        // TearDown.
        EndMiddlewareConnection();
        // The variables belong to the whole process and would otherwise reach later tests.
        for (const char* v : {"SOFTHSM2_CONF", "TARN_PKCS11_MODULE", "TARN_TOKEN_POLL_MS"})
            qunsetenv(v);
    }
    // Polls for up to 300 rounds of 10 ms, about three seconds. qWait runs the event loop, without
    // which notices would not reach the window, and the last call counts a condition met during
    // the final wait.
    static bool WaitFor(const std::function<bool()>& done)
    {
        for (int i = 0; i < 300 && !done(); ++i)
            QTest::qWait(10);
        return done();
    }

    // Members are destroyed in reverse order, so the configuration goes before its folder and the
    // folder before the back office.
    testing_support::BackOfficeFixture bo;
    client_testing::ProgramFolder folder;
    TConfigManager cfg{QStringList{QStringLiteral("test_client")}};
    void* api_ = nullptr;
    void (*shimHide_)(unsigned long, bool) = nullptr;
    unsigned long slot_ = 0;
};

// The key in the slot names 张伟, and the login is open to him.
void ExpectTheKeysOperator(TfrmLogin& w)
{
    EXPECT_EQ(w.lblUkInfo->text(), QStringLiteral("张伟"));
    EXPECT_EQ(w.cboUserID->currentText(), QStringLiteral("00010002"));
    EXPECT_TRUE(w.btnLoginPicture->isEnabled());
    EXPECT_TRUE(w.edtPass->isEnabled());
}

TEST_F(KeyModeLogin, TheKeyNamesTheOperatorAndPullingItLocksTheLogin)
{
    TfrmLogin w(nullptr, 0);
    w.MessageHook = [](const QString&, bool) {};
    w.show();
    // Checked straight after show with no waiting: a key that is already in is read as the window
    // opens.
    ExpectTheKeysOperator(w);

    // Hiding the slot is the test's way of pulling the key; passing false later puts it back.
    shimHide_(slot_, true);
    ASSERT_TRUE(WaitFor([&] { return w.lblUkInfo->text() == QStringLiteral("请插入Ukey"); }));
    EXPECT_FALSE(w.btnLoginPicture->isEnabled());
    EXPECT_FALSE(w.edtPass->isEnabled());

    shimHide_(slot_, false);
    ASSERT_TRUE(WaitFor([&] { return w.lblUkInfo->text() == QStringLiteral("张伟"); }));
    EXPECT_TRUE(w.btnLoginPicture->isEnabled());

    // The operator the key names logs in with the password.
    QStringList messages;
    // From here the messages are collected, so a login that fails prints its reason.
    w.MessageHook = [&](const QString& text, bool) { messages << text; };
    w.edtPass->setText(QStringLiteral("zhangwei-demo"));
    // Entered in lower case, since the comparison must not depend on case.
    w.edtVertiCode->setText(w.VerificationCode().toLower());
    w.btnOKClick();
    EXPECT_EQ(w.result(), int(mrOk)) << messages.join(QLatin1Char('|')).toStdString();
    // The user was never typed; the number came from the key.
    EXPECT_EQ(cfg.LoginUser, QStringLiteral("00010002"));
}

// After the first login the key stays in: the unlock and the switch-user windows read it at
// once, without the key being pulled and put back.
TEST_F(KeyModeLogin, UnlockAndSwitchUserReadTheKeyInAtOnce)
{
    {
        // This window is destroyed at the end of the block, so the later ones cannot lean on it
        // and must read the key themselves.
        TfrmLogin first(nullptr, 0);
        first.MessageHook = [](const QString&, bool) {};
        first.show();
        ASSERT_EQ(first.lblUkInfo->text(), QStringLiteral("张伟"));
    }
    cfg.LoginUser = QStringLiteral("00010002");  // the locked desk's operator
    // Mode 1 is the unlock window and mode 2 the switch-user window; both must show the operator
    // with no waiting after show.
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        TfrmLogin w(nullptr, mode);
        w.MessageHook = [](const QString&, bool) {};
        w.show();
        ExpectTheKeysOperator(w);
    }
}

// Adds nothing to the set-up; it gives the screenshots a suite name of their own.
class ScreensKeyMode : public KeyModeLogin { };

TEST_F(ScreensKeyMode, LoginWithAndWithoutKey)
{
    TARN_SCREENS_ONLY();
    // For n above 3 this gives 3, for example (10 * 7 + 3) % 10, so the verification code comes
    // out the same on each run.
    TfrmLogin::SetRandomSource([](int n) { return (n * 7 + 3) % n; });
    TfrmLogin w(nullptr, 0);
    w.MessageHook = [](const QString&, bool) {};
    w.show();
    w.edtPass->setText(QStringLiteral("zhangwei"));
    testing_support::SaveScreen(&w, QStringLiteral("login-ukey.png"));
    shimHide_(slot_, true);
    WaitFor([&] { return w.lblUkInfo->text() == QStringLiteral("请插入Ukey"); });
    w.edtPass->clear();
    testing_support::SaveScreen(&w, QStringLiteral("login-ukey-none.png"));
    // The source is static and outlives the window, so it is reset for later tests.
    TfrmLogin::SetRandomSource({});
}

}  // namespace
