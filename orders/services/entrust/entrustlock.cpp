#include "orders/services/entrust/entrustlock.h"

#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/kwutils.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbcstockcode.h"

#include <QAbstractButton>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextEdit>

#include <algorithm>

namespace orders {

namespace {

const QString kLock = QStringLiteral("锁定");
const QString kUnlock = QStringLiteral("解锁");

enum class Kind { Picker, StockCode, Edit, Date, Memo, Radio, Other };

Kind KindOf(const QWidget* w)
{
    if (w->inherits("TBcStockCode"))
        return Kind::StockCode;
    if (w->inherits("TBaseControl"))
        return Kind::Picker;
    if (w->inherits("TBcEdit") || w->inherits("TBcCustomEdit"))
        return Kind::Edit;
    if (w->inherits("TKwDateTimePicker") || qobject_cast<const QDateTimeEdit*>(w))
        return Kind::Date;
    if (qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w))
        return Kind::Memo;
    if (qobject_cast<const QRadioButton*>(w))
        return Kind::Radio;
    return Kind::Other;
}

QString CaptionOf(const QWidget* w)
{
    if (const auto* picker = qobject_cast<const TBaseControl*>(w))
        return picker->Caption();
    const QVariant caption = w->property("Caption");
    return caption.isValid() ? caption.toString() : w->accessibleName();
}

QString Invoke(QWidget* w, const char* method, bool& found)
{
    QString value;
    found = QMetaObject::invokeMethod(w, method, Qt::DirectConnection, Q_RETURN_ARG(QString, value));
    return value;
}

// The control's own check; a control without one has nothing to check.
bool Validates(QWidget* w)
{
    bool ok = true;
    // The entry controls check themselves; their Validate is not reachable by name.
    if (auto* control = dynamic_cast<TKwValidating*>(w))
        return control->Validate();
    if (!QMetaObject::invokeMethod(w, "Validate", Qt::DirectConnection, Q_RETURN_ARG(bool, ok)))
        return true;
    return ok;
}

QString MemoText(QWidget* w)
{
    QString joined;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        for (QTextBlock b = plain->document()->begin(); b.isValid(); b = b.next())
            joined += b.text();
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        for (QTextBlock b = rich->document()->begin(); b.isValid(); b = b.next())
            joined += b.text();
    }
    return joined;
}

QString DateText(QWidget* w)
{
    bool found = false;
    const QString own = Invoke(w, "GetValue", found);
    if (found)
        return own;
    auto* edit = qobject_cast<QDateTimeEdit*>(w);
    if (!edit)
        return QString();
    const bool editsTime = edit->displayedSections() & QDateTimeEdit::TimeSections_Mask;
    return editsTime ? edit->dateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                     : edit->date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString EditText(QWidget* w)
{
    // A picker's value is not reachable by name: it is asked directly.
    if (const auto* picker = qobject_cast<const TBaseControl*>(w))
        return picker->GetValue();
    if (const auto* edit = qobject_cast<const TBcCustomEdit*>(w))
        return edit->GetValue();
    bool found = false;
    const QString own = Invoke(w, "GetValue", found);
    if (found)
        return own;
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->text();
    return w->property("text").toString();
}

struct ValueAndPrompt {
    QString value;
    QString prompt;
};

ValueAndPrompt Read(QWidget* w)
{
    bool found = false;
    switch (KindOf(w)) {
    case Kind::Picker:
        return {EditText(w), QStringLiteral("选择") + CaptionOf(w)};
    case Kind::StockCode: {
        // The security is kept by its inter code: a report code may name one in each market.
        if (auto* picker = qobject_cast<TBcStockCode*>(w))
            return {picker->GetInterCode(), QStringLiteral("输入正确的证券代码")};
        const QString code = Invoke(w, "GetStockCode", found);
        return {found ? code : EditText(w), QStringLiteral("输入正确的证券代码")};
    }
    case Kind::Edit:
        return {EditText(w), QStringLiteral("输入") + CaptionOf(w)};
    case Kind::Date:
        return {DateText(w), QString()};
    case Kind::Memo:
        return {MemoText(w), QStringLiteral("输入备注")};
    case Kind::Radio:
        return {qobject_cast<QRadioButton*>(w)->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                QStringLiteral("输入备注")};
    case Kind::Other:
        break;
    }
    return {EditText(w), QStringLiteral("选择") + CaptionOf(w)};
}

bool NeedsValue(Kind k)
{
    return k != Kind::Memo && k != Kind::Radio;
}
bool NeedsValidation(Kind k)
{
    return k == Kind::Picker || k == Kind::StockCode || k == Kind::Edit || k == Kind::Date;
}

bool IsLabelledEdit(const QWidget* w)
{
    const Kind k = KindOf(w);
    return k == Kind::Edit || k == Kind::Other;
}

// The operator's layout folder, one level made when missing.
bool MakeUserFolder()
{
    const QString folder = QFileInfo(LockConfigFileName()).absolutePath();
    if (QDir(folder).exists())
        return true;
    const QFileInfo info(folder);
    return info.dir().exists() && info.dir().mkdir(info.fileName());
}

// The state a refused or failed lock puts back.
struct Saved {
    QWidget* control;
    QAbstractButton* button;
    QWidget* companion;
    bool enabled;
    QString caption;
    void Restore() const
    {
        button->setText(caption);
        control->setEnabled(enabled);
        if (companion)
            companion->setEnabled(enabled);
    }
};

}  // namespace

QString LockConfigFileName()
{
    QString op;
    try {
        GetOperatorNo(op);
    } catch (const KwError&) {
        op = QStringLiteral("0");
    }
    // The number names a folder: anything but digits could lead the path elsewhere.
    op = op.trimmed();
    if (op.isEmpty() || std::any_of(op.cbegin(), op.cend(), [](QChar c) { return !c.isDigit(); }))
        op = QStringLiteral("0");
    return ProgramFile(QStringLiteral("UserData\\") + op + QStringLiteral("\\layout\\LockConfig.ini"));
}

namespace {
// The locked values are the operator's own: the file is readable by him only.
bool SaveLockFile(IniFile& Ini)
{
    const bool ok = Ini.save();
    QFile::setPermissions(LockConfigFileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return ok;
}
}  // namespace

bool MakeLockConfigFolder()
{
    return MakeUserFolder();
}

bool WriteLockConfig(const QString& Section, const QString& Key, const QString& Value)
{
    if (!MakeUserFolder())
        return false;
    IniFile ini(LockConfigFileName());
    ini.writeString(Section, Key, Value);
    SaveLockFile(ini);
    return true;
}

QString ReadLockedValue(const QString& Section, const QString& ButtonKey, const QString& InputKey)
{
    const QString file = LockConfigFileName();
    if (!QFile::exists(file))
        return QString();
    try {
        const IniFile ini(file);
        const QString enabled = ini.readString(Section, ButtonKey, QString()).trimmed().toLower();
        if (enabled == u"1" || enabled == u"true" || enabled == u"-1")
            return QString();
        return ini.readString(Section, InputKey, QString()).trimmed();
    } catch (const std::exception&) {
        return QString();
    }
}

bool LockEntrustInputs(QWidget* Control, QAbstractButton* Button, const QString& Section, QWidget* Companion, bool ShowHint)
{
    if (!Control || !Button)
        return false;
    const Saved saved{Control, Button, Companion, Control->isEnabled(), Button->text()};
    const ValueAndPrompt read = Read(Control);
    const Kind kind = KindOf(Control);
    if (Control->isEnabled()) {
        if (NeedsValue(kind) && read.value.trimmed().isEmpty()) {
            if (ShowHint)
                ShowMessageBox(QStringLiteral("请") + read.prompt + QStringLiteral("后再锁定。"), QStringLiteral("提示"));
            return false;
        }
        if (NeedsValidation(kind) && !Validates(Control))
            return false;
        Button->setText(kUnlock);
        Control->setEnabled(false);
        if (Companion)
            Companion->setEnabled(false);
    }
    const bool labelledCompanion = Companion && IsLabelledEdit(Companion);
    QString companionValue;
    if (labelledCompanion) {
        companionValue = EditText(Companion);
        if (Companion->isEnabled()) {
            if (companionValue.trimmed().isEmpty()) {
                if (ShowHint)
                    ShowMessageBox(QStringLiteral("请输入") + CaptionOf(Companion) + QStringLiteral("后再锁定。"),
                                   QStringLiteral("提示"));
                return false;
            }
            if (!Validates(Companion))
                return false;
        }
    }
    // A lock that cannot be stored must not look locked.
    if (!MakeUserFolder()) {
        saved.Restore();
        return false;
    }
    IniFile ini(LockConfigFileName());
    ini.writeString(Section, Button->objectName(), Control->isEnabled() ? QStringLiteral("0") : QStringLiteral("1"));
    ini.writeString(Section, Control->objectName(), read.value);
    if (labelledCompanion)
        ini.writeString(Section, Companion->objectName(), companionValue);
    if (!SaveLockFile(ini)) {
        saved.Restore();
        return false;
    }
    return true;
}

bool UnlockEntrustInputs(QWidget* Control, QAbstractButton* Button, const QString& Section, QWidget* Companion)
{
    if (!Control || !Button)
        return false;
    const Saved saved{Control, Button, Companion, Control->isEnabled(), Button->text()};
    if (!Control->isEnabled()) {
        Button->setText(kLock);
        Control->setEnabled(true);
        if (Companion)
            Companion->setEnabled(true);
    }
    if (!MakeUserFolder()) {
        saved.Restore();
        return false;
    }
    IniFile ini(LockConfigFileName());
    ini.writeString(Section, Button->objectName(), QStringLiteral("0"));
    if (!SaveLockFile(ini)) {
        saved.Restore();
        return false;
    }
    return true;
}

bool ToggleEntrustLock(QWidget* Control, QAbstractButton* Button, const QString& Section, bool ShowHint, QWidget* Companion)
{
    if (!Control || !Button)
        return false;
    if (Control->isEnabled() && Button->text() == kLock)
        return LockEntrustInputs(Control, Button, Section, Companion, ShowHint);
    if (!Control->isEnabled() && Button->text() == kUnlock)
        return UnlockEntrustInputs(Control, Button, Section, Companion);
    return false;
}

}  // namespace orders
