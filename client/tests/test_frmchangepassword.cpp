// The password change: the strength meter, the rule text, the dialog's checks, and the
// change and its undo through "svc_rc_editpwd" of a real back office.
#include "backoffice/core/servicekit.h"
#include "backoffice/core/passwordhash.h"
#include "client/configmanager.h"
#include "client/dbconn.h"
#include "client/frmchangepassword.h"
#include "client/kwencrypt/kwencrypt.h"
#include "client/tests/clienttesting.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/ui/controls/kwctrls.h"
#include "testing/backoffice_fixture.h"
#include "testing/screens.h"
#include "testing/testclock.h"

#include <QDate>
#include <QFrame>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

TEST(PasswordStrength, ScoresLabelsAndBar)
{
    // The rows show what moves the score. A capital lifts "abcdefg1!" from 58 to 70; from there a
    // second digit gives 80 and a second symbol 85. An empty password still scores 5.
    const struct {
        const char* password;
        int score;
        const char* label;
    } cases[] = {
        {"abc", 15, "非常弱"},        {"Abcdef12", 67, "强"},     {"Ab12#$cd", 95, "非常安全"}, {"", 5, "非常弱"},
        {"abcde", 20, "非常弱"},      {"abcdefgh1", 47, "弱"},    {"abcdefg1!", 58, "一般"},    {"Abcdefg1!", 70, "强"},
        {"Abcdefg12!", 80, "非常强"}, {"Abcdefg1!@", 85, "安全"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        EXPECT_EQ(PasswordStrength(QString::fromLatin1(c.password)), c.score);
        EXPECT_EQ(StrengthLook(c.score).Text, QString::fromUtf8(c.label));
    }
    // 50 and 51 lie on either side of the change from red to yellow.
    EXPECT_EQ(StrengthLook(50).Colour, QColor(255, 0, 0));
    EXPECT_EQ(StrengthLook(51).Colour, QColor(255, 255, 0));
    EXPECT_EQ(StrengthLook(91).Colour, QColor(0, 128, 0));

    TfrmChangePassword dlg(QStringLiteral("2"));
    // Nothing has been typed yet, so the meter already shows the look of an empty password.
    EXPECT_EQ(dlg.lblStrength->text(), QStringLiteral("非常弱"));
    // Setting the text is enough; the dialog refreshes its meter on the change itself.
    dlg.edtNewPass1->setText(QStringLiteral("Ab12#$cd"));
    EXPECT_EQ(dlg.lblStrength->text(), QStringLiteral("非常安全"));
    // 159 * 0.95 = 151.05, which rounds to 151.
    EXPECT_EQ(dlg.shpStrength->width(), 151) << "95 % of 159, rounded";
}

// Each digit of the rule requires one class of character, 1 being digits and 3 lower-case letters.
// On failure the message names the whole rule and not just what is missing: "abc" lacks only a
// digit, yet both classes of "13" are listed. Their order is fixed, whatever the order in the
// rule. An empty rule accepts "x" here, whereas the dialog treats an empty rule differently.
TEST(PasswordRule, NamesEveryRequiredClass)
{
    const struct {
        const char* password;
        const char* rule;
        bool ok;
        const char* message;
    } cases[] = {
        {"abc", "13", false, "新密码必须包含以下类型字符：数字、小写字母!"},
        {"abc1", "13", true, ""},
        {"ABC1", "4321", false, "新密码必须包含以下类型字符：数字、大写字母、小写字母、其他字符!"},
        {"x", "", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // The ">" shows that the function appends to the caller's text, and that it adds nothing
        // when the password passes.
        QString message = QStringLiteral(">");
        EXPECT_EQ(CheckPasswordRule(QString::fromLatin1(c.password), QString::fromLatin1(c.rule), message), c.ok);
        EXPECT_EQ(message, QStringLiteral(">") + QString::fromUtf8(c.message));
    }
}

// Operator 3 is logged in at a real back office, with the password service wrapped so that
// requests can be recorded and a rollback made to fail.
class ChangePassword : public testing_support::JoinedBackOfficeTest {
protected:
    void SetUp() override
    {
        JoinedBackOfficeTest::SetUp();
        folder.write(QStringLiteral("config/test_client.xml"), "<?xml version=\"1.0\"?>\n<Config/>\n");
        cfg.UserID = QStringLiteral("3");
        cfg.SessionID = QStringLiteral("S0000000000003");
        // The back office stores only a digest of the session number while the client holds the
        // number itself. Without this row the service answers that the session does not exist.
        bo_.office().database().exec(
            QStringLiteral(
                "insert into tuserstate (l_operator_no, l_login_id, c_state, vc_session_id) values (3, '901', '1', '%1')")
                .arg(servicekit::SessionDigest(QStringLiteral("S0000000000003"))));
        // The request as it reaches the back office, before the real handler answers it.
        ServiceHandler real = bo_.services().find(QStringLiteral("svc_rc_editpwd"));
        // Registers under the same name in place of the real handler, which was looked up first
        // and is held by value so that requests can still be passed on.
        bo_.services().add(QStringLiteral("svc_rc_editpwd"), [this, real](const ServiceRequest& r) {
            TBiz2Unpacker in;
            in.Open(r.data.constData(), r.data.size());
            QStringList names;
            for (int i = 0; i < in.GetFieldCount(); ++i)
                names << in.FindField(i)->GetName();
            // Records the field names in packet order and then the execute type, for example
            // "a,b=1". Type 1 is the change and type 2 its undo.
            sent.push_back(names.join(u',') + u'=' + in.FindField("c_execute_type")->AsString());
            // Fails the undo alone; the change before it still reaches the real handler and is
            // stored.
            if (failRollback && in.FindField("c_execute_type")->AsString() == u"2")
                return ServiceReply::failure(-1, QStringLiteral("回滚失败"));
            return real(r);
        });
    }
    // Messages go to told instead of a message box, which would block the test.
    std::unique_ptr<TfrmChangePassword> Dialog(const char* oldPass, const char* new1, const char* new2)
    {
        auto d = std::make_unique<TfrmChangePassword>(cfg.UserID);
        d->Inform = [this](const QString& t) { told << t; };
        d->edtOldPass->setText(QString::fromUtf8(oldPass));
        d->edtNewPass1->setText(QString::fromUtf8(new1));
        d->edtNewPass2->setText(QString::fromUtf8(new2));
        return d;
    }
    QByteArray Hash() const
    {
        return const_cast<testing_support::BackOfficeFixture&>(bo_)
            .office()
            .database()
            .scalar(QStringLiteral("select password_hash from bo_operator_password where l_operator_no = 3"))
            .toString()
            .toLatin1();
    }
    int ChangeDate()
    {
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select l_change_date from bo_operator_password where l_operator_no = 3"))
            .toInt();
    }

    client_testing::ProgramFolder folder;
    TConfigManager cfg{QStringList{QStringLiteral("test_client")}};
    TDBConn conn;
    // told collects what the dialog says to the user, sent the requests that reached the back
    // office.
    QStringList told, sent;
    bool failRollback = false;
};

TEST_F(ChangePassword, EntryMistakesStopBeforeTheBackOffice)
{
    // Each row passes the checks of the rows above it and fails its own, so the table also fixes
    // the order of the checks. focus names the field the cursor must return to.
    const struct {
        const char *oldPass, *new1, *new2, *message, *focus;
    } cases[] = {
        {"", "a1", "a1", "原密码不能为空!", "edtOldPass"},
        {"lina-demo", "", "", "新密码不能为空!", "edtNewPass1"},
        {"lina-demo", "abc1", "abc2", "新密码与确认密码不一致!", "edtNewPass1"},
        {"lina-demo1", "lina-demo1", "lina-demo1", "新密码不能与原密码相同!", "edtNewPass1"},
        {"lina-demo", "abcdef", "abcdef", "新密码必须包含以下类型字符：数字!", "edtNewPass1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        told.clear();
        auto d = Dialog(c.oldPass, c.new1, c.new2);
        // Shown because the focus is checked below.
        d->show();
        d->btnOkClick();
        EXPECT_EQ(told, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(d->result(), 0) << "the dialog stays open";
        EXPECT_EQ(d->focusWidget() ? d->focusWidget()->objectName() : QString(), QString::fromLatin1(c.focus));
    }
    EXPECT_TRUE(sent.isEmpty());
    // An empty rule is the default rule, not "anything goes".
    auto d = Dialog("lina-demo", "abcdef", "abcdef");
    // "abcdef" has no digit, and the message names digits alone, so that is the whole default
    // rule.
    d->Rule = QString();
    d->btnOkClick();
    EXPECT_EQ(told.last(), QStringLiteral("新密码必须包含以下类型字符：数字!"));
}

TEST_F(ChangePassword, ChangesTheStoredPasswordAndClearsTheState)
{
    const int before = ChangeDate();
    auto wrong = Dialog("not-it", "lina-2027", "lina-2027");
    wrong->btnOkClick();
    EXPECT_EQ(wrong->result(), 0);
    EXPECT_EQ(told.value(0), QStringLiteral("(-1)原密码错误!"));
    // The back office refused the old password, so the stored change date must not have moved.
    EXPECT_EQ(ChangeDate(), before);

    auto d = Dialog("lina-demo", "lina-2027", "lina-2027");
    d->btnOkClick();
    EXPECT_EQ(d->result(), int(mrOk)) << told.join(u'|').toStdString();
    // The refused attempt was sent as well, which makes sent[1] the successful one.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1], QStringLiteral("c_execute_type,i_pass_length,vc_new_pass,vc_old_pass,vc_session_id=1"));
    EXPECT_TRUE(VerifyPassword("lina-2027", Hash()));
    EXPECT_EQ(ChangeDate(), testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")).toInt());
    // What the reconnect sends from now on.
    QString stored;
    // LoginPass is kept enciphered, so it is deciphered before comparing. A reconnect with the
    // former password would be refused.
    kwDecryptEx(3, cfg.UserID, cfg.LoginPass, stored, 2);
    EXPECT_EQ(stored, QStringLiteral("lina-2027"));
    EXPECT_EQ(cfg.PassWdState, QStringLiteral("0"));

    // The session must be live.
    cfg.SessionID = QStringLiteral("NOSUCHSESSION0");
    // The old password given next is the right one by now, so only the unknown session can cause
    // the refusal.
    told.clear();
    auto gone = Dialog("lina-2027", "lina-2028", "lina-2028");
    gone->btnOkClick();
    EXPECT_EQ(told.value(0), QStringLiteral("(-1)登录会话不存在,请重新登录!"));
}

TEST_F(ChangePassword, RefusedKeyPinUndoesTheChangeAndSaysSo)
{
    // At this level the dialog also changes the key's PIN, after the back office has accepted the
    // new password.
    cfg.SecurityLevel = QStringLiteral("ukey");
    const QByteArray oldHash = Hash();
    const int oldDate = ChangeDate();
    QStringList pins;
    auto d = Dialog("lina-demo", "lina-2027", "lina-2027");
    // The key gets the old and the new password as its PINs. Any result but 0 is a failure, and
    // KeyErrMsg supplies the text for it.
    d->SetUserPin = [&](const QString& o, const QString& n) {
        pins << o + u'>' + n;
        return 7;
    };
    d->KeyErrMsg = [] { return QStringLiteral("PIN码修改失败"); };
    d->btnOkClick();
    EXPECT_EQ(pins, QStringList{QStringLiteral("lina-demo>lina-2027")});
    EXPECT_EQ(d->result(), 0);
    // One message only: an undo that works is not mentioned separately.
    EXPECT_EQ(told, QStringList{QStringLiteral("PIN码修改失败")});
    ASSERT_EQ(sent.size(), 2);
    // The undo carries the same five fields as the change, in reverse order and with type 2.
    EXPECT_EQ(sent[1], QStringLiteral("vc_session_id,vc_old_pass,vc_new_pass,i_pass_length,c_execute_type=2"));
    EXPECT_TRUE(VerifyPassword("lina-demo", Hash())) << "the back office has the old password again";
    // The hash differs although the password is the old one again, so comparing hashes would not
    // prove the undo; VerifyPassword does.
    EXPECT_NE(Hash(), oldHash) << "stored anew";
    EXPECT_EQ(ChangeDate(), oldDate) << "and the password state it had";

    // A rollback the back office refuses is reported, not ignored.
    failRollback = true;
    told.clear();
    // The dialog still holds its entries, and "lina-demo" is valid again after the undo, so a
    // second click repeats the whole sequence.
    d->btnOkClick();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("PIN码修改失败\n恢复原密码失败"))) << told[0].toStdString();
    EXPECT_TRUE(told[0].endsWith(QStringLiteral("回滚失败")));

    // The key taking the PIN closes the dialog.
    failRollback = false;
    // The failed undo left "lina-2027" stored, which is why it is the old password here.
    auto ok = Dialog("lina-2027", "lina-2028", "lina-2028");
    ok->SetUserPin = [](const QString&, const QString&) { return 0; };
    ok->btnOkClick();
    EXPECT_EQ(ok->result(), int(mrOk));
    EXPECT_TRUE(VerifyPassword("lina-2028", Hash()));
}

using ScreensChangePassword = ChangePassword;

TEST_F(ScreensChangePassword, Dialog)
{
    TARN_SCREENS_ONLY();
    auto d = Dialog("lina-demo", "Abcdef12", "Abcdef12");
    d->show();
    testing_support::SaveScreen(d.get(), "changepwd.png");
}

}  // namespace
