#pragma once
// TfrmChangePassword: the operator's new login password, with a strength meter while it is
// typed; the change goes to the back office, and in USB-key mode to the key's PIN as well,
// the back-office change undone when the key refuses.

#include "framework/ui/forms/kwforms.h"

#include <QColor>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class TKwEdit;

// The strength score of a password (0 to 95).
int PasswordStrength(const QString& Password);
// The label and bar colour of a score.
struct TStrengthLook {
    QString Text;
    QColor Colour;
};
TStrengthLook StrengthLook(int Score);

// True when every character class the rule names ("1" digits, "2" upper-case, "3" lower-case,
// "4" others) occurs; otherwise Message gets the names of all required classes.
bool CheckPasswordRule(const QString& Password, const QString& Rule, QString& Message);
// What a new password must hold when the setting names nothing: a digit.
inline constexpr char kDefaultPasswordRule[] = "1";
// The rule of system parameter 70302, the default when it is empty or cannot be read.
QString PasswordRuleSetting();

class TfrmChangePassword : public TKwForm {
    Q_OBJECT
public:
    static constexpr int kBarWidth = 159;

    explicit TfrmChangePassword(const QString& UserIdent, QWidget* parent = nullptr);

    TKwEdit* edtOldPass;
    TKwEdit* edtNewPass1;
    TKwEdit* edtNewPass2;
    QFrame* shpBack;
    QFrame* shpStrength;
    QLabel* lblStrength;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    QString UserIdent;
    QString Rule;  // empty: the default rule
    // Seams: the box captioned "提示", the key's PIN change and its error text.
    std::function<void(const QString&)> Inform;
    std::function<int(const QString& oldPin, const QString& newPin)> SetUserPin;
    std::function<QString()> KeyErrMsg;

    void UpdateStrength();
    // The checks, the change and, in key mode, the PIN; closes with OK when all went through.
    void btnOkClick();

private:
    void setupUi();
    void connectSignals();
    void Refuse(const QString& text, TKwEdit* focus);
    QString Cipher(const QString& text) const;
};

// Shows the dialog modally; true when it closed with OK.
bool ShowChangePasswordDialog(const QString& UserIdent);
