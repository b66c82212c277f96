// The login window against a real back office: the demo operators, their passwords, the
// station files and what the login leaves in the configuration manager.
#include "backoffice/core/servicekit.h"
#include "client/configmanager.h"
#include "client/frmconnconfig.h"
#include "client/frmlogin.h"
#include "client/frmupdateinfo.h"
#include "client/mykeypad.h"
#include "client/middlewarelink.h"
#include "backoffice/core/adminchannel.h"
#include "client/tests/clienttesting.h"
#include "framework/data/common/envtext.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "testing/modal.h"
#include "testing/backoffice_fixture.h"
#include "testing/screens.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <thread>

using testing_support::Child;
using testing_support::WhenModal;

namespace {

// Plays whole logins through TfrmLogin against a back office started by the fixture, and checks
// both ends. SetUp writes a station file that leads to that office and wraps svc_rc_login, so a
// request lands in sent before the real handler answers. Window builds a login window whose
// messages and questions go to lists instead of dialogs, and LogIn fills it in and presses the
// button. Tests prepare tables through Sql, then read cfg, sent, the lists and the files. Links
// belong to threads, so work on a second link runs on a thread of its own.
struct Sent {
    QString execType, sessionId, pass;
    // Starting at -1 keeps an unset number apart from a real count of 0 failed logins.
    qint64 tryLogin = -1, loginId = -1;
};

class LoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The session text lives in the process environment and a login fills it, so it is cleared
        // here and again in TearDown; otherwise a value from one test would reach the next.
        SetEnvText("vc_session_id", QString());
        folder.WriteStation(QStringLiteral("127.0.0.1"), bo.office().port());
        // Every login request is seen before the real service answers it.
        ServiceHandler real = bo.services().find(QStringLiteral("svc_rc_login"));
        bo.services().add(QStringLiteral("svc_rc_login"), [this, real](const ServiceRequest& r) {
            TBiz2Unpacker in;
            in.Open(r.data.constData(), r.data.size());
            sent.push_back({in.FindField("c_execute_type")->AsString(), in.FindField("vc_session_id")->AsString(),
                            in.FindField("vc_pass")->AsString(), in.FindField("l_try_login")->AsInt64(),
                            in.FindField("l_login_id")->AsInt64()});
            return real(r);
        });
        // Answers the highest value in range for each draw, which makes the verification code
        // repeatable.
        TfrmLogin::SetRandomSource([](int n) { return n - 1; });
    }
    void TearDown() override
    {
        TfrmLogin::SetRandomSource({});
        // TearDown runs before the fixture's members are destroyed, so the link is ended while the
        // back office is still there.
        EndMiddlewareConnection();
        SetEnvText("vc_session_id", QString());
    }

    // The tests pass mode 0 for a plain login, 1 for a switch of user and 2 for the locked desk.
    // The window must not outlive the fixture, because both hooks write to its lists.
    std::unique_ptr<TfrmLogin> Window(int mode = 0)
    {
        auto w = std::make_unique<TfrmLogin>(nullptr, mode);
        w->MessageHook = [this](const QString& text, bool) { messages << text; };
        // Reads answer at the moment of the question, so a test can change its reply between two
        // presses on the same window.
        w->QuestionHook = [this](const QString& text) {
            questions << text;
            return answer;
        };
        return w;
    }
    // Types the user, password and code and presses the login button; the modal result
    // (0 while the window stays open).
    int LogIn(TfrmLogin& w, const QString& user, const QString& pass)
    {
        w.show();
        // The locked window fixes its user and disables this box. There the user argument is
        // ignored, and the unlock test relies on that.
        if (w.cboUserID->isEnabled())
            w.cboUserID->setEditText(user);
        w.edtPass->setText(pass);
        // Typed in lower case on purpose: a login that succeeds this way shows that the code is
        // compared without regard to case.
        w.edtVertiCode->setText(w.VerificationCode().toLower());
        w.btnOKClick();
        return w.result();
    }
    // A withdraw from a thread that joins as the stores' threads do (or takes up a link such
    // a thread left); the reply row's text, "ok" when withdrawn. The link stays for later.
    static QString WithdrawOnLink(TPCONTEXT_T& link, int serial, int named)
    {
        auto call = [](TPCONTEXT_T joined, int serial, int named) {
            QString fail;
            // A null context means there is no link yet, so the thread joins from the environment;
            // otherwise it takes over the link it was given. On failure the null context goes
            // back, and the caller's next call starts with a fresh join.
            if (joined == TPNULLCONTEXT ? TuxedoInitFromEnv(fail) != 0 : !AdoptTuxedoContext(joined))
                return std::pair(TPNULLCONTEXT, QStringLiteral("no link: ") + fail);
            orders::TIN_WITHDRAW row;
            row.l_entrust_serial_no = serial;
            row.l_operator_no = named;
            TBiz2Packer p;
            p.BeginPack();
            // Field descriptions go into the packet before the values, both taken from the same
            // row object, so the two lists agree.
            PackObjectFields(&row, &p, 4);
            PackObjectValues(&row, &p);
            p.EndPack();
            char* out = nullptr;
            int len = 0;
            QString answer;
            // A result of 0 means the reply is a packet, yet the withdraw may still have been
            // refused: ErrCode decides that, and ErrMsg carries the reason.
            if (CallServiceBinary(QStringLiteral("svc_withdraw"), p.GetBuffer(), p.GetLength(), out, len, 5000) == 0) {
                TBiz2Unpacker reply;
                reply.Open(out, len);
                answer = reply.FindField("ErrCode")->AsInt64() == 0 ? QStringLiteral("ok")
                                                                    : reply.FindField("ErrMsg")->AsString();
            } else {
                // A failed call leaves plain GBK text in the buffer instead of a packet. The
                // search for its terminating zero stops at 4096 bytes.
                answer = GbkDecode(QByteArrayView(out, qsizetype(qstrnlen(out, 4096))));
            }
            // The buffer was allocated for the caller, so it is freed here on both paths; by now
            // answer holds its own text.
            std::free(out);
            return std::pair(CurrentTuxedoContext(), answer);
        };
        // The async policy forces a new thread, and get waits for it to finish. The test's own
        // thread therefore keeps its link untouched while the call runs on the other one.
        auto [joined, answer] = std::async(std::launch::async, call, link, serial, named).get();
        // Hands the context back to the caller. The thread ended without tpterm, so the next call
        // can adopt the same link.
        link = joined;
        return answer;
    }
    // Ends a link a thread left.
    static void EndLink(TPCONTEXT_T link)
    {
        // tpterm ends the link of the thread that calls it. A short-lived thread adopts the link
        // first, so the main link of the test's thread survives; if adopting fails, nothing is
        // ended.
        std::async(std::launch::async, [link] {
            if (AdoptTuxedoContext(link))
                testing_support::Atmi().tpterm();
        }).get();
    }
    // Writes straight to the office's database, past the services and their checks, to set up
    // states a client could not ask for.
    void Sql(const QString& sql) { bo.office().database().exec(sql); }

    testing_support::BackOfficeFixture bo;
    client_testing::ProgramFolder folder;
    TConfigManager cfg{QStringList{QStringLiteral("test_client")}};
    std::vector<Sent> sent;
    QStringList messages, questions;
    bool answer = true;
};

TEST_F(LoginTest, DemoOperatorLogsInAndTheSessionValuesAreFilled)
{
    auto w = Window();
    ASSERT_EQ(LogIn(*w, QStringLiteral("00010002"), QStringLiteral("zhangwei-demo")), int(mrOk))
        << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cfg.UserID, QStringLiteral("2"));
    EXPECT_EQ(cfg.UserName, QStringLiteral("张伟"));
    EXPECT_EQ(cfg.CompanyNo, QStringLiteral("1"));
    EXPECT_NE(cfg.LoginID, QStringLiteral("0"));
    EXPECT_EQ(cfg.SessionID.size(), 14);
    EXPECT_EQ(cfg.PassWdState, QStringLiteral("0"));
    EXPECT_EQ(cfg.LoginUser, QStringLiteral("00010002"));
    EXPECT_EQ(cfg.LoginPass.size(), 32);
    EXPECT_EQ(cfg.TmpLoginPass, cfg.LoginPass);
    // The environment holds this short text and not the session itself, which is in cfg.SessionID
    // with its 14 characters.
    EXPECT_EQ(GetEnvText("vc_session_id"), QStringLiteral("aa"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].execType, QStringLiteral("i"));
    EXPECT_EQ(sent[0].pass.size(), 32) << "the password travels enciphered";
    EXPECT_EQ(bo.office()
                  .database()
                  .scalar(QStringLiteral("select vc_session_id from tuserstate where l_login_id = ?"), {cfg.LoginID})
                  .toString(),
              servicekit::SessionDigest(cfg.SessionID))
        << "the table keeps the session's digest only";
    // The user is remembered for the next start.
    const QByteArray xml = folder.read(QStringLiteral("config/test_client.xml"));
    EXPECT_TRUE(xml.contains("lastuser=\"00010002\"")) << xml.constData();
    EXPECT_TRUE(xml.contains("<user>00010002</user>"));
    auto next = Window();
    next->show();
    EXPECT_EQ(next->cboUserID->currentText(), QStringLiteral("00010002"));
    EXPECT_EQ(next->cboUserID->itemText(next->cboUserID->count() - 1), QStringLiteral("清除历史记录..."));
    // Stands for the user picking the last entry, which is a command and not a name: it drops the
    // remembered users from the list and from the file, leaving one entry in the box.
    emit next->cboUserID->activated(next->cboUserID->count() - 1);
    EXPECT_EQ(next->cboUserID->count(), 1);
    EXPECT_FALSE(folder.read(QStringLiteral("config/test_client.xml")).contains("<user>"));
}

TEST_F(LoginTest, OfferedUpdatesAndFailedFileChecksLetTheLoginGoOn)
{
    // Value 2 offers an update: the updater starts and the login still succeeds. Value 4 makes the
    // file check fail, and the question decides: yes gives mrOk, no leaves the window open with
    // result 0.
    const struct {
        const char* checkVersion;
        bool answer;  // to the question after a failed file check
        int result;
        const char* updater;  // recorded command line, or null for none
    } cases[] = {
        {"2", true, mrOk, "START_CMD=TIPUPDATE START_APP=test_client"},
        {"4", true, mrOk, nullptr},
        {"4", false, 0, nullptr},
    };
    for (const auto& c : cases) {
        // Removes the command line recorded by the previous round, so it cannot pass for one from
        // this round.
        QFile::remove(folder.file(QStringLiteral("updater.args")));
        Sql(QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 70300")
                .arg(QLatin1String(c.checkVersion)));
        questions.clear();
        answer = c.answer;
        auto w = Window();
        EXPECT_EQ(LogIn(*w, QStringLiteral("00010002"), QStringLiteral("zhangwei-demo")), c.result) << c.checkVersion;
        if (c.updater) {
            EXPECT_EQ(folder.UpdaterArgs(), QString::fromLatin1(c.updater));
        } else {
            EXPECT_EQ(questions, QStringList{QStringLiteral("获取自动更新地址失败,是否继续登录？")});
        }
    }
}

TEST_F(LoginTest, EntryMistakesStopBeforeTheBackOffice)
{
    // Each row has one mistake and expects exactly one message. The last row passes the empty
    // checks and the code check, and fails because 12 is not a well-formed operator number.
    const struct {
        const char* user;
        const char* pass;
        bool rightCode;
        const char* message;
    } cases[] = {
        {"", "x", true, "账户不能为空!"},
        {"00010002", "", true, "密码不能为空!"},
        {"00010002", "x", false, "请输入正确的验证码!"},
        {"12", "x", true, "请输入正确的操作员编号"},
    };
    for (const auto& c : cases) {
        messages.clear();
        auto w = Window();
        w->show();
        w->cboUserID->setEditText(QString::fromLatin1(c.user));
        w->edtPass->setText(QString::fromLatin1(c.pass));
        const QString code = w->VerificationCode();
        // A question mark is not in the code's alphabet, so this text can never match by chance.
        w->edtVertiCode->setText(c.rightCode ? code : QStringLiteral("????"));
        w->btnOKClick();
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.message)}) << c.user << "/" << c.pass;
        EXPECT_EQ(w->result(), 0);
        // A wrong code is also wiped from its box, so the user has to type it anew.
        if (!c.rightCode) {
            EXPECT_TRUE(w->edtVertiCode->text().isEmpty());
        }
    }
    // No request was recorded for any row, so the window itself caught all four mistakes.
    EXPECT_TRUE(sent.empty());
}

TEST_F(LoginTest, WrongPasswordsCountUpAndTheFifthLocksTheOperator)
{
    auto w = Window();
    EXPECT_EQ(LogIn(*w, QStringLiteral("00010003"), QStringLiteral("wrong")), 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("(-1)密码错误"))) << messages[0].toStdString();
    EXPECT_EQ(w->FailedLogins(), 1);
    EXPECT_EQ(LogIn(*w, QStringLiteral("00010003"), QStringLiteral("wrong")), 0);
    ASSERT_EQ(sent.size(), 2u);
    // The request carries the failures before it, not counting itself: 0 on the first attempt, 1
    // on the second.
    EXPECT_EQ(sent[0].tryLogin, 0);
    EXPECT_EQ(sent[1].tryLogin, 1);
    // Attempts three and four leave the window open; the call after them is the fifth, which locks
    // the operator and closes the window with mrCancel.
    for (int i = 0; i < 2; ++i)
        LogIn(*w, QStringLiteral("00010003"), QStringLiteral("wrong"));
    EXPECT_EQ(w->result(), 0);
    EXPECT_EQ(LogIn(*w, QStringLiteral("00010003"), QStringLiteral("wrong")), int(mrCancel)) << "the fifth failure closes";
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("(-10)"))) << messages.last().toStdString();
    // Locked now, the right password does not help.
    messages.clear();
    // A new window starts without any failures of its own, so the refusal of the right password
    // shows that the lock is kept by the back office.
    auto again = Window();
    EXPECT_EQ(LogIn(*again, QStringLiteral("00010003"), QStringLiteral("lina-demo")), int(mrCancel));
    EXPECT_TRUE(messages.value(0).startsWith(QStringLiteral("(-10)")));
    // The administrator lifts the lock (backoffice-admin unlock); the right password logs in.
    AdminChannel admin(bo.office());
    // Port 0 lets the system choose a free port; admin.port() then tells which one to call.
    admin.start(QStringLiteral("127.0.0.1:0"), {});
    const QJsonObject unlocked = AdminCall(QStringLiteral("127.0.0.1:%1").arg(admin.port()),
                                           {{u"command"_qs, u"unlock"_qs}, {u"login"_qs, u"00010003"_qs}});
    EXPECT_TRUE(unlocked.value(u"ok"_qs).toBool()) << unlocked.value(u"error"_qs).toString().toStdString();
    messages.clear();
    auto unlockedWindow = Window();
    EXPECT_EQ(LogIn(*unlockedWindow, QStringLiteral("00010003"), QStringLiteral("lina-demo")), int(mrOk))
        << messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(LoginTest, FrozenOperatorClosesTheWindowAndPasswordStatesFollowTheChangeDate)
{
    Sql(QStringLiteral("update toperator set c_operator_status = '2' where l_operator_no = 4"));
    auto frozen = Window();
    EXPECT_EQ(LogIn(*frozen, QStringLiteral("00010004"), QStringLiteral("wangfang-demo")), int(mrCancel));
    // A frozen operator gets the same (-10) as a locked one, and that code closes the window at
    // the first attempt, without counting up to five.
    EXPECT_TRUE(messages.value(0).startsWith(QStringLiteral("(-10)")));

    // The expected days follow from a term of 90: changed 100 days ago gives 90 - 100 = -10 and
    // state 3, changed today gives 90 and state 0. The first row keeps its seeded date, with 5
    // days left and state 2.
    const struct {
        const char* user;
        const char* pass;
        const char* changeDaysAgo;  // null: as seeded
        const char* state;
        int expireDay;
    } cases[] = {
        {"00010003", "lina-demo", nullptr, "2", 5},
        {"00010005", "chenjie-demo", "100", "3", -10},
        {"00010001", "admin-demo", "0", "0", 90},
    };
    for (const auto& c : cases) {
        // QString::arg replaces a percent sign followed by a digit, so the date format's %Y%m%d
        // passes through unharmed. The operator number is the last digit of the login name:
        // 00010005 becomes 5.
        if (c.changeDaysAgo)
            Sql(QStringLiteral(
                    "update bo_operator_password set l_change_date = cast(strftime('%Y%m%d', 'now', 'localtime', '-%1 days') as integer) "
                    "where l_operator_no = %2")
                    .arg(QLatin1String(c.changeDaysAgo))
                    .arg(QString::fromLatin1(c.user).right(1)));
        auto w = Window();
        ASSERT_EQ(LogIn(*w, QString::fromLatin1(c.user), QString::fromLatin1(c.pass)), int(mrOk)) << c.user;
        EXPECT_EQ(cfg.PassWdState, QString::fromLatin1(c.state)) << c.user;
        EXPECT_EQ(cfg.ExpireDay, c.expireDay) << c.user;
    }
}

TEST_F(LoginTest, StationGroupsAndTheRefreshedStationFile)
{
    folder.write(
        QStringLiteral("config/server.ini"),
        "[A1]\nHOSTIP=127.0.0.1\nHOSTPORT=" + QByteArray::number(bo.office().port()) +
            "\nDEFAULTGP=A\n[A2]\nHOSTIP=127.0.0.1\nHOSTPORT=1\nDEFAULTGP=A\n[B1]\nHOSTIP=10.8.8.8\nHOSTPORT=2\nDEFAULTGP=B\n"
            "[GROUPB]\nCOMPANYID=0007,0009\nCOMPANYMIN=20\nCOMPANYMAX=30\n");
    auto w = Window();
    // The first four digits of the user are the company. 0007 is on group B's list and 0025 lies
    // in its range of 20 to 30; 0001 and 0031 are in neither and fall to group A.
    const struct {
        const char* user;
        const char* group;
    } groups[] = {{"00070001", "B"}, {"00250001", "B"}, {"00010002", "A"}, {"00310001", "A"}};
    for (const auto& g : groups)
        EXPECT_EQ(w->GroupOfUser(QString::fromLatin1(g.user)), QString::fromLatin1(g.group)) << g.user;
    // Group B's one station; a group-A address that is not listed falls to the last one.
    w->ChooseStation(QStringLiteral("B"));
    EXPECT_EQ(cfg.Station, QStringLiteral("B1"));
    cfg.SetTuxedoIP(QStringLiteral("192.0.2.1"));
    w->ChooseStation(QStringLiteral("A"));
    EXPECT_EQ(cfg.Station, QStringLiteral("A2"));
    EXPECT_EQ(cfg.TuxedoPort(), QStringLiteral("1"));

    // Nothing listens at A2, so the refresh fails and the login reports the join failure...
    EXPECT_EQ(LogIn(*w, QStringLiteral("00010002"), QStringLiteral("zhangwei-demo")), 0);
    EXPECT_FALSE(messages.isEmpty());
    // ...while from A1 the station list comes from the back office, GROUPB kept.
    messages.clear();
    // Both address and port are set back to those of A1, because the choice above had left cfg at
    // A2, where no login can succeed.
    cfg.SetTuxedoIP(QStringLiteral("127.0.0.1"));
    cfg.SetTuxedoPort(QString::number(bo.office().port()));
    auto ok = Window();
    ASSERT_EQ(LogIn(*ok, QStringLiteral("00010002"), QStringLiteral("zhangwei-demo")), int(mrOk))
        << messages.join(QLatin1Char('|')).toStdString();
    const IniFile ini(folder.file(QStringLiteral("config/server.ini")));
    // The three stations written above are gone, replaced by the office's single one, while the
    // group section survives with its company list.
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("本地站点"), QStringLiteral("GROUPB")}));
    EXPECT_EQ(ini.readString(QStringLiteral("本地站点"), QStringLiteral("HOSTPORT")), QString::number(bo.office().port()));
    EXPECT_EQ(ini.readString(QStringLiteral("GROUPB"), QStringLiteral("COMPANYID")), QStringLiteral("0007,0009"));
}

TEST_F(LoginTest, FirstStartWithoutStationAsksForTheNetworkSettings)
{
    // Overwrites the file SetUp prepared with one that has no connection, which is what makes the
    // login count as a first start.
    folder.write(QStringLiteral("config/test_client.xml"), "<?xml version=\"1.0\"?><Config/>");
    answer = false;
    auto w = Window();
    EXPECT_EQ(LogIn(*w, QStringLiteral("00010002"), QStringLiteral("zhangwei-demo")), 0);
    EXPECT_EQ(questions, QStringList{QStringLiteral("首次登录，需手工选择接入站点，是否马上选择？")});
    // Saying no ends the attempt before any login request goes out.
    EXPECT_TRUE(sent.empty());

    // Yes: the dialog lists the station; confirming it saves and the login goes on.
    answer = true;
    // Has to be arranged before LogIn: the dialog opens inside the button press, and LogIn does
    // not return until the dialog is closed.
    WhenModal([](QWidget* dlg) {
        auto* list = Child<QTreeWidget>(dlg, "lvConn");
        ASSERT_EQ(list->topLevelItemCount(), 1);
        list->topLevelItem(0)->setCheckState(0, Qt::Checked);
        Child<QPushButton>(dlg, "btnOK")->click();
    });
    EXPECT_EQ(LogIn(*w, QStringLiteral("00010002"), QStringLiteral("zhangwei-demo")), int(mrOk))
        << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(folder.read(QStringLiteral("config/test_client.xml")).contains("station=\"本地站点\""));
}

TEST_F(LoginTest, UnlockSendsTheLiveLoginWithTheUserFixed)
{
    auto first = Window();
    ASSERT_EQ(LogIn(*first, QStringLiteral("00010002"), QStringLiteral("zhangwei-demo")), int(mrOk));
    // Copied before the unlock, because the unlock replaces cfg.SessionID and the checks below
    // compare old with new.
    const QString loginId = cfg.LoginID, session = cfg.SessionID;
    // Kept for the comparison after the unlock, which must go out on this same link and not join
    // again.
    const TPCONTEXT_T link = CurrentTuxedoContext();
    auto locked = Window(2);
    locked->show();
    EXPECT_FALSE(locked->cboUserID->isEnabled());
    EXPECT_EQ(locked->cboUserID->currentText(), QStringLiteral("00010002"));
    EXPECT_EQ(locked->Caption(), QStringLiteral("已锁定"));
    // The other user name given here is ignored, as the box is disabled. Success with the first
    // user's password shows that the fixed user was sent.
    ASSERT_EQ(LogIn(*locked, QStringLiteral("00019999"), QStringLiteral("zhangwei-demo")), int(mrOk));
    ASSERT_EQ(sent.size(), 2u);
    // An unlock is sent as type k, where a plain login is sent as i. It names the live login by
    // the session text from the environment and by the login id.
    EXPECT_EQ(sent[1].execType, QStringLiteral("k"));
    EXPECT_EQ(sent[1].sessionId, QStringLiteral("aa"));
    EXPECT_EQ(QString::number(sent[1].loginId), loginId);
    EXPECT_EQ(cfg.LoginID, loginId) << "the live login goes on";
    // The table keeps only the session's digest: the login goes on under a new session, which
    // the desk's next links join with.
    EXPECT_NE(cfg.SessionID, session);
    EXPECT_EQ(cfg.SessionID.size(), 14);
    EXPECT_EQ(CurrentTuxedoContext(), link) << "the main window's subscriptions ride on the link the unlock used";
    EXPECT_TRUE(MiddlewareLinked());
    // Leaving the locked window asks first; No keeps it open.
    auto again = Window(2);
    again->show();
    // Set after the window is shown but before the press; the question reads it when it is asked.
    answer = false;
    again->btnCancel->click();
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(questions.last(), QStringLiteral("系统处于锁定状态,确认要退出吗?"));
}

// "切换用户" ends the main window's link; a store's thread may still hold a link of its own. The
// next login joins for the window's thread: riding on the other thread's link, its calls went
// out on no link at all and the login showed "(9)TPEPROTO".
TEST_F(LoginTest, ASwitchJoinsAgainWhileAnotherThreadHoldsItsOwnLink)
{
    auto first = Window();
    ASSERT_EQ(LogIn(*first, QStringLiteral("00010002"), QStringLiteral("zhangwei-demo")), int(mrOk));
    // Two promises keep the threads in step: joined tells the test that the store's link is up,
    // and leave lets the store end that link when the test is over.
    std::promise<void> leave;
    std::promise<bool> joined;
    std::thread store([&] {
        QString fail;
        joined.set_value(TuxedoInitFromEnv(fail) == 0);
        leave.get_future().wait();
        TuxedoTermThread();
    });
    // Runs however the test leaves, also when an ASSERT returns early. Without it the store would
    // wait forever, and destroying a thread that is still joinable ends the program. Being
    // declared after store, it runs before store is destroyed.
    const auto release = qScopeGuard([&] {
        leave.set_value();
        store.join();
    });
    // Waits for the store's join, so its link is surely open when this thread ends its own.
    ASSERT_TRUE(joined.get_future().get());
    EndMiddlewareConnection();  // the close sequence's end of the link
    EXPECT_FALSE(MiddlewareLinked()) << "this thread has no link";
    auto next = Window(1);
    EXPECT_EQ(LogIn(*next, QStringLiteral("00010003"), QStringLiteral("lina-demo")), int(mrOk))
        << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_NE(CurrentTuxedoContext(), TPNULLCONTEXT);
    EXPECT_TRUE(MiddlewareLinked());
}

TEST_F(LoginTest, SessionRefreshAndLogoutNameTheLoginOfTheReply)
{
    auto w = Window();
    ASSERT_EQ(LogIn(*w, QStringLiteral("00010002"), QStringLiteral("zhangwei-demo")), int(mrOk));
    // Sends the session, and the login id on request, then returns the bare result code. The
    // reply's content is not needed, but its buffer still has to be freed.
    auto call = [&](const char* service, bool withLogin) {
        TBiz2Packer p;
        p.BeginPack();
        p.AddStrField("vc_session_id", 20);
        if (withLogin)
            p.AddIntField("l_login_id");
        p.FindField("vc_session_id")->SetValue(cfg.SessionID);
        if (withLogin)
            p.FindField("l_login_id")->SetValue(cfg.LoginID.toLongLong());
        p.EndPack();
        char* out = nullptr;
        int len = 0;
        const int rc = CallServiceBinary(QString::fromLatin1(service), p.GetBuffer(), p.GetLength(), out, len, 5000);
        std::free(out);
        return rc;
    };
    EXPECT_EQ(call("svc_rc_refresh", true), 0);
    // Puts the login out behind the client's back; the same refresh that just gave 0 now gives -2.
    // Setting the state back to 1 below lets the logout succeed.
    Sql(QStringLiteral("update tuserstate set c_state = '2'"));
    EXPECT_EQ(call("svc_rc_refresh", true), -2) << "put out by the administrator";
    Sql(QStringLiteral("update tuserstate set c_state = '1'"));
    EXPECT_EQ(call("svc_rc_logout", false), 0);
    EXPECT_NE(call("svc_rc_refresh", true), 0) << "an ended login is refused";
    // A second logout fails too, as the first one already ended the login.
    EXPECT_NE(call("svc_rc_logout", false), 0);
}

// The desk's background links (stores, loads) join on threads of their own after the login:
// each carries the login's session, so the back office lets it act for that operator, never
// for one a request names, and only while the login lives.
TEST_F(LoginTest, BackgroundLinksActForTheLoginOnlyWhileItLives)
{
    auto w = Window();
    ASSERT_EQ(LogIn(*w, QStringLiteral("00010002"), QStringLiteral("zhangwei-demo")), int(mrOk));
    const QString foreign = QStringLiteral("操作员[3]与登录操作员不符");
    const QString nobody = QStringLiteral("本连接没有登录的操作员,请重新登录");
    // Null for the first row, which joins; WithdrawOnLink then stores the link here and the other
    // three rows ride on it.
    TPCONTEXT_T loggedIn = TPNULLCONTEXT;
    // The rows pair an entrust with the operator the request names. Naming someone else is refused
    // before ownership matters; naming oneself or nobody then depends on whose entrust it is, so
    // just the last row succeeds.
    const struct {
        int serial, named;
        QString answer;
    } asLoggedIn[] = {
        {3, 3, foreign},                                     // lina's entrust, asked for as lina
        {3, 2, QStringLiteral("不能撤销其他操作员的委托")},  // lina's, as zhangwei
        {3, 0, QStringLiteral("不能撤销其他操作员的委托")},  // naming nobody acts for the login
        {1, 2, QStringLiteral("ok")},                        // zhangwei's own
    };
    for (const auto& c : asLoggedIn)
        EXPECT_EQ(WithdrawOnLink(loggedIn, c.serial, c.named), c.answer) << c.serial << "/" << c.named;

    // A link whose session is no login speaks for nobody.
    const QString session = cfg.SessionID;
    // A link takes the session from the configuration manager when it joins, so changing it around
    // this one call makes a link without a login. It is put back afterwards because the logout
    // below has to name the real session.
    cfg.SessionID = QStringLiteral("NOSUCHSESSION");
    TPCONTEXT_T stranger = TPNULLCONTEXT;
    EXPECT_EQ(WithdrawOnLink(stranger, 2, 2), nobody);
    cfg.SessionID = session;

    // The login ends: the link that joined with it is refused from then on, and so is a new one.
    TBiz2Packer logout;
    logout.BeginPack();
    logout.AddStrField("vc_session_id", 20);
    logout.FindField("vc_session_id")->SetValue(cfg.SessionID);
    logout.EndPack();
    char* out = nullptr;
    int len = 0;
    // Goes out on the main link of this thread, not on the background link whose rights it ends.
    EXPECT_EQ(CallServiceBinary(QStringLiteral("svc_rc_logout"), logout.GetBuffer(), logout.GetLength(), out, len, 5000), 0);
    std::free(out);
    // This link worked before the logout and is still open, so the refusal comes from the ended
    // login and not from a lost connection.
    EXPECT_EQ(WithdrawOnLink(loggedIn, 2, 2), nobody);
    TPCONTEXT_T late = TPNULLCONTEXT;
    EXPECT_EQ(WithdrawOnLink(late, 2, 2), nobody);
    // Lists the states of entrusts 1, 2 and 3 in that order; the inner select sorts them before
    // they are joined. Of the withdrawals tried above, the one on entrust 1 alone was answered
    // with ok.
    EXPECT_EQ(bo.office()
                  .database()
                  .scalar(QStringLiteral("select group_concat(c_entrust_status) from "
                                         "(select c_entrust_status from tentrusts where l_entrust_serial_no <= 3 "
                                         "order by l_entrust_serial_no)"))
                  .toString(),
              QStringLiteral("9,6,4"));
}

// The login's row lives while any of its links does: the main link may go and come back while
// a background link goes on; with the last link gone the row goes.
TEST_F(LoginTest, ALoginsRowGoesWithItsLastLink)
{
    auto w = Window();
    ASSERT_EQ(LogIn(*w, QStringLiteral("00010002"), QStringLiteral("zhangwei-demo")), int(mrOk));
    // The first withdraw joins this link, which then stays open beside the main one, so the login
    // has two.
    TPCONTEXT_T background = TPNULLCONTEXT;
    ASSERT_EQ(WithdrawOnLink(background, 1, 2), QStringLiteral("ok"));
    // Counts afresh on each call, so it can serve both as a single check and as the condition of a
    // wait.
    auto rows = [&] {
        return bo.office()
            .database()
            .scalar(QStringLiteral("select count(*) from tuserstate where l_login_id = ?"), {cfg.LoginID})
            .toInt();
    };
    testing_support::Atmi().tpterm();  // the main link
    // The office notices a closed link in its own time, so the test waits up to 5 seconds for the
    // count to drop from 2 to 1. Counting the rows before that would prove nothing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bo.office().connectionCount() == 1; }, 5000));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(WithdrawOnLink(background, 2, 2), QStringLiteral("ok")) << "the background link still speaks for it";
    EndLink(background);
    // With the second link ended too, the row is expected to go, again with up to 5 seconds for
    // the office to notice.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows() == 0; }, 5000));
}

TEST_F(LoginTest, RequiredUpdateStartsTheUpdaterAndCancelsTheLogin)
{
    // Value 3 makes the update compulsory: the password is right, yet the login ends in mrCancel,
    // and the updater gets FORCEUPDATE where an offered update gets TIPUPDATE.
    Sql(QStringLiteral("update tsysparameter set vc_value = '3' where l_serial_no = 70300"));
    // Supplies the change text for one version, which the client is expected to write to
    // UpdateInfo.log under a heading with that version number.
    Sql(QStringLiteral(
        "insert or replace into tversionupdinfo (vc_version_no, vc_client_contents) values ('5.2.0.1', '修正若干问题')"));
    auto w = Window();
    EXPECT_EQ(LogIn(*w, QStringLiteral("00010002"), QStringLiteral("zhangwei-demo")), int(mrCancel));
    EXPECT_EQ(w->CheckVersion(), QStringLiteral("3"));
    EXPECT_EQ(folder.UpdaterArgs(), QStringLiteral("START_CMD=FORCEUPDATE START_APP=test_client"));
    EXPECT_TRUE(QString::fromUtf8(folder.read(QStringLiteral("config/UpdateInfo.log")))
                    .startsWith(QStringLiteral("变更内容(V5.2.0.1)")));
    EXPECT_EQ(cfg.UserID, QString()) << "no session values from a cancelled login";
}

TEST_F(LoginTest, ClearPasswordsAreRefusedByTheBackOffice)
{
    // The switch is set both in the environment and in the configuration file, and the password
    // then travels as typed.
    SetEnvText("DisableEncript", QStringLiteral("true"));
    folder.write(
        QStringLiteral("config/test_client.xml"),
        "<?xml version=\"1.0\"?>\n<Config><disableencript disabled=\"true\"/><connection><tuxedo ip=\"127.0.0.1\" port=\"" +
            QByteArray::number(bo.office().port()) + "\" proxytype=\"0\"/></connection></Config>\n");
    auto w = Window();
    EXPECT_EQ(LogIn(*w, QStringLiteral("00010002"), QStringLiteral("zhangwei-demo")), 0);
    // The request did reach the office, so the refusal is the service's answer and not a check in
    // the window.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].pass, QStringLiteral("zhangwei-demo"));
    EXPECT_TRUE(messages.value(0).startsWith(QStringLiteral("(-1)密码未按约定加密"))) << messages.value(0).toStdString();
    cfg.SetDisableEncript(false);
}

TEST_F(LoginTest, VerificationCodeDrawsFromItsAlphabet)
{
    QImage picture;
    int step = 0;
    // The product is taken modulo n, so the source stays within 0 to n - 1 as a draw requires. For
    // a large enough n it gives 0, 7, 14 and so on.
    const QString code = DrawVerificationCode(picture, [&step](int n) { return (step++ * 7) % n; });
    EXPECT_EQ(code.size(), 4);
    EXPECT_EQ(picture.size(), QSize(71, 26));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(0xFE, 0xF0, 0xF0));
    // The step runs on from one round to the next, so the forty codes start from different places
    // in the alphabet. That alphabet leaves out 0, 1, I, O and Z.
    for (int seed = 0; seed < 40; ++seed) {
        const QString c = DrawVerificationCode(picture, [seed, &step](int n) { return (seed + step++) % n; });
        for (QChar ch : c)
            EXPECT_TRUE(QStringLiteral("23456789ABCDEFGHJKLMNPQRSTUVWXY").contains(ch)) << c.toStdString();
    }
}

TEST_F(LoginTest, SettingsThatNameNoListedStationAreReplacedByTheFirstStation)
{
    // The address is right but port 1 is not in the station file SetUp wrote. A login can
    // therefore succeed only if the listed station takes the place of these settings, and the file
    // must then hold its port.
    folder.write(
        QStringLiteral("config/test_client.xml"),
        "<?xml version=\"1.0\"?>\n<Config><connection><tuxedo ip=\"127.0.0.1\" port=\"1\" proxytype=\"0\"/></connection></Config>\n");
    auto w = Window();
    ASSERT_EQ(LogIn(*w, QStringLiteral("00010002"), QStringLiteral("zhangwei-demo")), int(mrOk))
        << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(folder.read(QStringLiteral("config/test_client.xml"))
                    .contains("port=\"" + QByteArray::number(bo.office().port()) + "\""));
}

// With the level set to ukey and no key present, the window shows its request for a key, hides the
// user box, and disables the password box and the login button.
TEST_F(LoginTest, WithoutAUsbKeyTheLoginIsDisabled)
{
    folder.write(QStringLiteral("config/test_client.xml"),
                 "<?xml version=\"1.0\"?>\n<Config><connection><ssl ssl_level=\"ukey\"/></connection></Config>\n");
    auto w = Window();
    w->show();
    EXPECT_EQ(w->lblUkInfo->text(), QStringLiteral("请插入Ukey"));
    EXPECT_TRUE(w->lblUkInfo->isVisible());
    EXPECT_FALSE(w->cboUserID->isVisible());
    EXPECT_FALSE(w->btnLoginPicture->isEnabled());
    EXPECT_FALSE(w->edtPass->isEnabled());
}

// Adds nothing to LoginTest; it gives the picture test a suite name of its own to be selected by.
class Screens : public LoginTest { };

TEST_F(Screens, LoginNetworkSettingsAndUpdateNotice)
{
    TARN_SCREENS_ONLY();
    // A fixed seed gives the same code in the picture on each run, with more varied draws than the
    // highest-value source of SetUp. The hook refers to this local generator, and TearDown removes
    // the hook before another test can draw.
    QRandomGenerator seeded(20261219);
    TfrmLogin::SetRandomSource([&seeded](int n) { return int(seeded.bounded(n)); });
    auto w = Window();
    w->show();
    w->cboUserID->setEditText(QStringLiteral("00010002"));
    w->edtPass->setText(QStringLiteral("zhangwei"));
    testing_support::SaveScreen(w.get(), QStringLiteral("login.png"));
    // Both files are written before the settings window is built, so that it has two quote servers
    // and two stations to show.
    folder.write(
        QStringLiteral("config/hqserver.ini"),
        "[沪深主站]\nsort=hs\nip=10.1.1.1\nport=7709\nlevel=1\ndefault=true\n[沪深备站]\nsort=hs\nip=10.1.1.2\nport=7709\nlevel=1\n");
    folder.write(QStringLiteral("config/server.ini"),
                 "[本地站点]\nHOSTIP=127.0.0.1\nHOSTPORT=7001\nDEFAULTHQ=沪深主站\nDEFAULTGP=A\n"
                 "[上海备用站点]\nHOSTIP=10.10.1.20\nHOSTPORT=7001\nDEFAULTGP=A\n");
    TfrmConnConfig net;
    net.show();
    testing_support::SaveScreen(&net, QStringLiteral("netconfig.png"));
    TFrmUpdateInfo info;
    // The text holds two versions. Each starts with its number and an @, then come its changes,
    // each ended by an asterisk, and a bar closes the version.
    info.SetVersions(QStringLiteral("5.2.0.1"), QStringLiteral("5.3.0.0"),
                     QStringLiteral("5.2.1.0@修正委托查询分页*持仓视图可按资产单元筛选*|5.3.0.0@新增网络设置代理选项*|"));
    info.show();
    testing_support::SaveScreen(&info, QStringLiteral("updateinfo.png"));
}

}  // namespace

namespace {

TEST_F(LoginTest, KeypadTypesIntoThePasswordBoxAndGoesWithEnter)
{
    auto w = Window();
    w->show();
    w->btnKeyPadPicture->clicked();
    TfrmKeyPad* pad = w->KeyPad();
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(pad->isVisible());
    // The pad opens 2 pixels left of the password box and 5 below its lower edge. Both are
    // computed in the window's coordinates and then mapped to the screen, as the pad is placed in
    // screen coordinates.
    EXPECT_EQ(pad->pos(), w->mapToGlobal(QPoint(w->edtPass->x() - 2, w->edtPass->y() + w->edtPass->height() + 5)));
    // Feeds a letter, a digit and a sign through the pad's own handler, as if its keys had been
    // pressed one after the other.
    for (QChar c : QStringLiteral("x1!")) {
        QChar ch = c;
        pad->MyKeypad1->OnKeyPadClick(ch);
    }
    // Lets pending events run before the box is read, so characters that travel through the event
    // queue have arrived.
    QCoreApplication::processEvents();
    EXPECT_EQ(w->edtPass->text(), QStringLiteral("x1!"));
    w->btnKeyPadPicture->clicked();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->KeyPad(), nullptr) << "a second press frees it";
    // Opens the pad a third time, because the second press closed it and the Enter key needs an
    // open one to close.
    w->btnKeyPadPicture->clicked();
    ASSERT_NE(w->KeyPad(), nullptr);
    QTest::keyClick(w->edtPass, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->KeyPad(), nullptr) << "Enter in the password box closes it";
}

}  // namespace
