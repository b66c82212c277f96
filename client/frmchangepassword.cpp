/*
 * Changes an operator's login password: local checks first, then the service call with both
 * passwords enciphered, then the token's PIN when SecurityLevel is "ukey". The functions for
 * strength, look and rule keep no state; the dialog feeds them the text of its edits. A refusal at
 * any stage shows a message, moves the focus to an edit and leaves the dialog open. The back
 * office changes before the key, so a key failure sends the passwords back swapped. Only when all
 * stages went through does the configuration take the new password.
 */
#include "client/frmchangepassword.h"

#include "client/configmanager.h"
#include "client/frmlogin.h"
#include "client/kwencrypt/kwencrypt.h"
#include "client/tokenapibinding.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/shellinterface.h"
#include "framework/data/middleware/recordcall.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

namespace {

using shell::TIN_EDITPWD;

// The four counts add up to the size of the text, as CountClasses puts each character unit into
// exactly one of them.
struct Counts {
    int upper = 0, lower = 0, digits = 0, others = 0;
};

// Only ASCII letters and digits have classes of their own; spaces, Chinese characters and
// full-width digits count as others. It counts UTF-16 units, so a character stored as a surrogate
// pair adds 2 to others.
Counts CountClasses(const QString& p)
{
    Counts c;
    for (const QChar ch : p) {
        const char16_t u = ch.unicode();
        if (u >= u'A' && u <= u'Z')
            ++c.upper;
        else if (u >= u'a' && u <= u'z')
            ++c.lower;
        else if (u >= u'0' && u <= u'9')
            ++c.digits;
        else
            ++c.others;
    }
    return c;
}

}  // namespace

// Adds points for length, letters, digits and other characters, then at most one bonus. "abc12345"
// gets 25 for its 8 characters, 10 for letters of one case, 20 for at least two digits, 0 for
// others and 2 for letters with digits: 57. An empty text still scores 5, and the top is 25 + 20 +
// 20 + 25 + 5 = 95.
int PasswordStrength(const QString& Password)
{
    const Counts c = CountClasses(Password);
    const int n = int(Password.size());
    int score = n <= 4 ? 5 : n <= 7 ? 10 : 25;
    const bool letters = c.upper + c.lower > 0;
    const bool bothCases = c.upper > 0 && c.lower > 0;
    score += bothCases ? 20 : letters ? 10 : 0;
    score += c.digits >= 2 ? 20 : c.digits == 1 ? 10 : 0;
    score += c.others >= 2 ? 25 : c.others == 1 ? 10 : 0;
    // Strictest combination first: a password that meets it also meets the two below, so another
    // order would give it the smaller bonus.
    if (bothCases && c.digits > 0 && c.others > 0)
        score += 5;
    else if (letters && c.digits > 0 && c.others > 0)
        score += 3;
    else if (letters && c.digits > 0)
        score += 2;
    return score;
}

// Each bound belongs to the lower band, so 25 is still 非常弱 and 26 is 弱. The tests must run upward,
// as each relies on the ones before it having failed.
TStrengthLook StrengthLook(int Score)
{
    const QColor red(255, 0, 0), yellow(255, 255, 0), green(0, 128, 0);
    if (Score <= 25)
        return {QStringLiteral("非常弱"), red};
    if (Score <= 50)
        return {QStringLiteral("弱"), red};
    if (Score <= 60)
        return {QStringLiteral("一般"), yellow};
    if (Score <= 70)
        return {QStringLiteral("强"), yellow};
    if (Score <= 80)
        return {QStringLiteral("非常强"), yellow};
    if (Score <= 90)
        return {QStringLiteral("安全"), green};
    return {QStringLiteral("非常安全"), green};
}

// Looks in Rule for the digits 1 to 4 and ignores its other characters; a rule naming no class
// accepts any password. Rule "12" with password "abc1" fails for want of an upper-case letter, and
// the message lists both required classes: 数字、大写字母.
bool CheckPasswordRule(const QString& Password, const QString& Rule, QString& Message)
{
    const Counts c = CountClasses(Password);
    const struct {
        QChar digit;
        int count;
        const char16_t* name;
    } classes[] = {{u'1', c.digits, u"数字"},
                   {u'2', c.upper, u"大写字母"},
                   {u'3', c.lower, u"小写字母"},
                   {u'4', c.others, u"其他字符"}};
    bool ok = true;
    QStringList names;
    for (const auto& k : classes) {
        if (!Rule.contains(k.digit))
            continue;
        names << QString::fromUtf16(k.name);
        ok = ok && k.count > 0;
    }
    // The text is appended, not assigned, so the caller should pass an empty Message; on success
    // it is left as it was.
    if (!ok)
        Message += QStringLiteral("新密码必须包含以下类型字符：") + names.join(QStringLiteral("、")) + QLatin1Char('!');
    return ok;
}

QString PasswordRuleSetting()
{
    try {
        // Trimmed before the test, so a parameter of blanks counts as empty and gives way to the
        // default.
        const QString rule = GetSysParameterText(70302, QString()).trimmed();
        if (!rule.isEmpty())
            return rule;
    } catch (const KwError&) {
        // No rule parameter: the standard rule below applies.
    }
    return QString::fromLatin1(kDefaultPasswordRule);
}

TfrmChangePassword::TfrmChangePassword(const QString& ident, QWidget* parent) : TKwForm(parent), UserIdent(ident)
{
    // These three are called only once the user clicks OK, so a caller can replace them after
    // construction.
    Inform = [](const QString& text) { ShowMessageBox(text, QStringLiteral("提示")); };
    SetUserPin = [](const QString& o, const QString& n) { return TokenSetUserPin(o, n); };
    KeyErrMsg = [] { return TokenGetErrMsg(); };
    setupUi();
    connectSignals();
}

void TfrmChangePassword::setupUi()
{
    setObjectName(QStringLiteral("frmChangePassword"));
    SetCaption(QStringLiteral("修改密码"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetBorderIcons(biSystemMenu);
    auto* outer = new QVBoxLayout(Client());
    auto* group = new QGroupBox(Client());
    group->setObjectName(QStringLiteral("gbPassword"));
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    // Builds one labelled password edit in the given grid row. 42 is the character code of '*',
    // which masks the input; the limit is 16 characters for all three edits.
    const auto edit = [&](const char* name, const QString& label, int row) {
        auto* l = new QLabel(label, group);
        auto* e = new TKwEdit(group);
        e->setObjectName(QString::fromLatin1(name));
        e->SetMaxLength(16);
        e->setMaxLength(16);
        e->setEchoMode(QLineEdit::Password);
        e->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
        e->setFixedWidth(kBarWidth);
        grid->addWidget(l, row, 0);
        grid->addWidget(e, row, 1);
        return e;
    };
    edtOldPass = edit("edtOldPass", QStringLiteral("原 密 码"), 0);
    edtNewPass1 = edit("edtNewPass1", QStringLiteral("新 密 码"), 1);
    edtNewPass2 = edit("edtNewPass2", QStringLiteral("确认密码"), 2);
    grid->addWidget(new QLabel(QStringLiteral("密码强度"), group), 3, 0);
    auto* meter = new QHBoxLayout;
    shpBack = new QFrame(group);
    shpBack->setObjectName(QStringLiteral("shpBack"));
    shpBack->setFixedSize(kBarWidth, 10);
    shpBack->setStyleSheet(QStringLiteral("background: #d8d8d8; border: 1px solid #a0a0a0;"));
    // A child of shpBack that is in no layout, so the width UpdateStrength gives it stays; a
    // layout would set the geometry itself.
    shpStrength = new QFrame(shpBack);
    shpStrength->setObjectName(QStringLiteral("shpStrength"));
    shpStrength->setGeometry(0, 0, 0, 10);
    lblStrength = new QLabel(QStringLiteral("非常弱"), group);
    lblStrength->setObjectName(QStringLiteral("lblStrength"));
    meter->addWidget(shpBack);
    meter->addWidget(lblStrength);
    meter->addStretch();
    grid->addLayout(meter, 3, 1);
    outer->addWidget(group);
    auto* buttons = new QHBoxLayout;
    btnOk = new QPushButton(QStringLiteral("确定"), Client());
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);
    SetModalResult(btnCancel, mrCancel);
    SetClientSize(300, 190);
    // Needs the label and both frames in place. The edit is still empty, which scores 5, so the
    // meter opens with 非常弱 and a red bar 8 pixels wide.
    UpdateStrength();
}

void TfrmChangePassword::connectSignals()
{
    // Only the first new-password edit drives the meter; the confirmation is compared when OK is
    // clicked.
    connect(edtNewPass1, &QLineEdit::textChanged, this, &TfrmChangePassword::UpdateStrength);
    connect(btnOk, &QPushButton::clicked, this, &TfrmChangePassword::btnOkClick);
}

// The bar takes the score's share of kBarWidth: 57 gives 57 / 100 * 159 = 90.63, rounded to 91
// pixels. The top score of 95 gives 151, so the bar never fills the frame.
void TfrmChangePassword::UpdateStrength()
{
    const int score = PasswordStrength(edtNewPass1->text());
    const TStrengthLook look = StrengthLook(score);
    lblStrength->setText(look.Text);
    shpStrength->setGeometry(0, 0, int(std::lround(score / 100.0 * kBarWidth)), shpBack->height());
    shpStrength->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(look.Colour.name()));
}

void TfrmChangePassword::Refuse(const QString& text, TKwEdit* focus)
{
    Inform(text);
    focus->setFocus();
}

// The operator's UserID goes into the call along with the text, or an empty one without a
// configuration. btnOkClick calls this inside a try and shows a KwError as a refusal.
QString TfrmChangePassword::Cipher(const QString& text) const
{
    const TConfigManager* cfg = ConfigManager();
    QString out;
    kwEncryptEx(3, cfg ? cfg->UserID : QString(), text, out, 2);
    return out;
}

// The first check that fails is the only one reported, and nothing is sent before all of them have
// passed.
void TfrmChangePassword::btnOkClick()
{
    const QString oldPass = edtOldPass->text(), newPass = edtNewPass1->text();
    if (oldPass.isEmpty())
        return Refuse(QStringLiteral("原密码不能为空!"), edtOldPass);
    if (newPass.isEmpty())
        return Refuse(QStringLiteral("新密码不能为空!"), edtNewPass1);
    if (newPass != edtNewPass2->text())
        return Refuse(QStringLiteral("新密码与确认密码不一致!"), edtNewPass1);
    if (newPass == oldPass)
        return Refuse(QStringLiteral("新密码不能与原密码相同!"), edtNewPass1);
    QString message;
    // A filled Rule goes in untrimmed, which does no harm, as the check only looks for the digits
    // it knows.
    if (!CheckPasswordRule(newPass, Rule.trimmed().isEmpty() ? QString::fromLatin1(kDefaultPasswordRule) : Rule, message))
        return Refuse(message, edtNewPass1);

    const TConfigManager* cfg = ConfigManager();
    TIN_EDITPWD req;
    try {
        req.vc_session_id = cfg ? cfg->SessionID : QString();
        req.vc_old_pass = Cipher(oldPass);
        req.vc_new_pass = Cipher(newPass);
    } catch (const KwError& e) {
        return Refuse(e.message(), edtNewPass1);
    }
    // The length of the clear text, not of its cipher.
    req.i_pass_length = int(newPass.size());
    req.c_execute_type = QLatin1Char('1');
    TBiz2Unpacker reply;
    QString error;
    // Past this call the back office has taken the new password, so a later failure has to undo it
    // and cannot simply return.
    if (CallRecord(QStringLiteral("svc_rc_editpwd"), req, 3600000, reply, error) != 0)
        return Refuse(error, edtOldPass);

    if (cfg && cfg->SecurityLevel == QLatin1String("ukey")) {
        // Starts as a failure: when SetUserPin raises, the value stays -1 and the code below still
        // goes into the rollback.
        int pinRc = -1;
        QString keyError;
        try {
            pinRc = SetUserPin(oldPass, newPass);
            if (pinRc != 0)
                keyError = KeyErrMsg();
        } catch (const KwError& e) {
            keyError = e.message();
        }
        if (pinRc != 0) {
            // The key keeps the old PIN, so the back office gets the old password back; the
            // fields go in their own order, not the record's.
            TBiz2Packer p;
            p.BeginPack();
            p.AddStrField("vc_session_id", 20);
            p.AddStrField("vc_old_pass", 32);
            p.AddStrField("vc_new_pass", 32);
            p.AddIntField("i_pass_length");
            p.AddStrField("c_execute_type", 1);
            p.FindField("vc_session_id")->SetValue(req.vc_session_id);
            // The two change places: the new password is the one now in force, so its cipher goes
            // in as the old one, and the former password becomes the new one.
            p.FindField("vc_old_pass")->SetValue(req.vc_new_pass);
            p.FindField("vc_new_pass")->SetValue(req.vc_old_pass);
            // Follows the password being restored, hence the size of oldPass.
            p.FindField("i_pass_length")->SetValue(int(oldPass.size()));
            p.FindField("c_execute_type")->SetValue(QStringLiteral("2"));
            p.EndPack();
            QString rollback;
            // An error or exception of the undo is kept as text and added to the key's own error,
            // so the user sees both and learns which password the back office now holds.
            try {
                TBiz2Unpacker reply;
                if (QString failure; CallRowsService(QStringLiteral("svc_rc_editpwd"), p, reply, failure) != 0)
                    rollback = failure;
            } catch (const std::exception& e) {
                rollback = QString::fromUtf8(e.what());
            }
            if (!rollback.isEmpty())
                keyError += QStringLiteral("\n恢复原密码失败，系统密码已是新密码：") + rollback;
            return Refuse(keyError, edtNewPass1);
        }
    }
    // The reconnect logs in again with the stored password: it must be the new one.
    if (TConfigManager* c = ConfigManager()) {
        // Both fields get the cipher that was sent, not the clear text.
        c->LoginPass = req.vc_new_pass;
        c->TmpLoginPass = req.vc_new_pass;
        c->PassWdState = QStringLiteral("0");
    }
    done(mrOk);
}

bool ShowChangePasswordDialog(const QString& UserIdent)
{
    TfrmChangePassword dlg(UserIdent);
    // Set before exec, because btnOkClick reads it while the modal loop runs; left empty, the
    // default rule would apply.
    dlg.Rule = PasswordRuleSetting();
    return dlg.exec() == mrOk;
}
