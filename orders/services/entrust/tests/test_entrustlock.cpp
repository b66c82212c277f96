// Locking entry fields: the lock file round trip and the refusals.
#include "orders/services/entrust/entrustlock.h"

#include "framework/data/common/inifile.h"
#include "testing/modal.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "testing/hostexports.h"
#include "testing/testing.h"

#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using testing_support::Child;
using testing_support::WhenModal;

namespace {

using namespace orders;

// A labelled edit as the business controls make them: a value, a check and a caption.
class TBcEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER caption)
public:
    using QLineEdit::QLineEdit;
    // The lock routine does not know this class, so the value, the check and the caption have to
    // be reachable by name through Qt's meta-object; that is why they are invokable or a property.
    Q_INVOKABLE QString GetValue() const { return text().trimmed(); }
    // An exclamation mark in the text is the tests' way to make the check fail.
    Q_INVOKABLE bool Validate() const { return !text().contains(QLatin1Char('!')); }
    // The caption turns up in the message about an empty edit.
    QString caption = QStringLiteral("备注");
};

// Gives each test a program folder of its own, a folder for operator 2, and an edit with its lock
// button still showing the unlocked caption.
class EntrustLock : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::host::ResetHost();  // operator 2
        // Only the operator's folder is prepared; the layout folder below it is left for the lock
        // code to make.
        QDir().mkpath(dir_.file(QStringLiteral("UserData/2")));
        edit_.setObjectName(QStringLiteral("edtPrice"));
        button_.setObjectName(QStringLiteral("btnLockPrice"));
        button_.setText(QStringLiteral("锁定"));
    }
    // Opens the file anew on each call, so it reads what has reached the disk and not a state kept
    // in memory.
    QString Stored(const QString& key) const
    {
        return IniFile(dir_.file(QStringLiteral("UserData/2/layout/LockConfig.ini")))
            .readString(QStringLiteral("Entrust"), key);
    }
    ProbeSkin skin_;  // the message box is skinned
    // Refers into skin_, which must therefore stay declared before it.
    const testing_support::ScopedProgramDir& dir_ = skin_.dir();
    TBcEdit edit_;
    QPushButton button_;
};

// One call locks and the next unlocks. The flag is stored under the button's object name and the
// value under the edit's, so both controls need names. Unlocking sets the flag to 0 but keeps the
// value.
TEST_F(EntrustLock, LockAndUnlockRoundTrip)
{
    edit_.setText(QStringLiteral("7.85"));
    ASSERT_TRUE(ToggleEntrustLock(&edit_, &button_, QStringLiteral("Entrust"), true));
    EXPECT_FALSE(edit_.isEnabled());
    EXPECT_EQ(button_.text(), QStringLiteral("解锁"));
    EXPECT_EQ(Stored(QStringLiteral("btnLockPrice")), QStringLiteral("1"));
    EXPECT_EQ(Stored(QStringLiteral("edtPrice")), QStringLiteral("7.85"));

    ASSERT_TRUE(ToggleEntrustLock(&edit_, &button_, QStringLiteral("Entrust"), true));
    EXPECT_TRUE(edit_.isEnabled());
    EXPECT_EQ(button_.text(), QStringLiteral("锁定"));
    EXPECT_EQ(Stored(QStringLiteral("btnLockPrice")), QStringLiteral("0"));
    EXPECT_EQ(Stored(QStringLiteral("edtPrice")), QStringLiteral("7.85"));  // the value stays
}

TEST_F(EntrustLock, AnEmptyEditIsNotLockedAndSaysWhy)
{
    QString shown;
    // Set up before the call, because the message box blocks until it is closed. The handler
    // gathers the text of its labels and then closes it; without that the call would not return.
    WhenModal([&](QWidget* box) {
        for (QLabel* l : box->findChildren<QLabel*>())
            shown += l->text();
        box->close();
    });
    EXPECT_FALSE(ToggleEntrustLock(&edit_, &button_, QStringLiteral("Entrust"), true));
    EXPECT_TRUE(shown.contains(QStringLiteral("请输入备注后再锁定。"))) << shown.toStdString();
    EXPECT_TRUE(edit_.isEnabled());
    EXPECT_EQ(button_.text(), QStringLiteral("锁定"));
}

TEST_F(EntrustLock, RefusalsChangeNothing)
{
    // Filled in but failing its own check, so this refusal is not the one for an empty edit.
    edit_.setText(QStringLiteral("bad!"));
    EXPECT_FALSE(ToggleEntrustLock(&edit_, &button_, QStringLiteral("Entrust"), false));  // fails its check
    EXPECT_TRUE(edit_.isEnabled());
    edit_.setText(QStringLiteral("7.85"));
    // The edit is disabled while the button still offers to lock. The two disagree, so the call is
    // refused and the caption is left alone.
    edit_.setEnabled(false);  // disabled, button still "锁定"
    EXPECT_FALSE(ToggleEntrustLock(&edit_, &button_, QStringLiteral("Entrust"), false));
    EXPECT_EQ(button_.text(), QStringLiteral("锁定"));
    // No refusal may leave a file behind, not even an empty one.
    EXPECT_FALSE(QFile::exists(dir_.file(QStringLiteral("UserData/2/layout/LockConfig.ini"))));
}

// The operator's folder is made one level deep only; a lock that cannot be stored is undone.
TEST_F(EntrustLock, AMissingOperatorFolderRestoresTheControl)
{
    // Operator 9 has no folder under UserData, so the lock file cannot be created.
    testing_support::host::State().operatorNo = QStringLiteral("9");
    edit_.setText(QStringLiteral("7.85"));
    EXPECT_FALSE(ToggleEntrustLock(&edit_, &button_, QStringLiteral("Entrust"), false));
    EXPECT_TRUE(edit_.isEnabled());
    EXPECT_EQ(button_.text(), QStringLiteral("锁定"));
    // Writing directly fails as well, so the failure is reported by the write itself and the
    // toggle above acts on it.
    EXPECT_FALSE(WriteLockConfig(QStringLiteral("Entrust"), QStringLiteral("k"), QStringLiteral("v")));
}

// Covers the controls that follow other rules than an edit: a memo may be locked while empty, a
// radio button stores its checked state, and a companion is locked and released together with it.
TEST_F(EntrustLock, MemosRadiosAndCompanions)
{
    QPlainTextEdit memo;
    memo.setObjectName(QStringLiteral("mmoRemark"));
    QPushButton memoButton(QStringLiteral("锁定"));
    memoButton.setObjectName(QStringLiteral("btnLockRemark"));
    EXPECT_TRUE(ToggleEntrustLock(&memo, &memoButton, QStringLiteral("Entrust"), true));  // empty counts as filled
    EXPECT_EQ(Stored(QStringLiteral("btnLockRemark")), QStringLiteral("1"));
    // Reading the value would give empty text whether or not the key exists, so the key itself is
    // looked for.
    EXPECT_TRUE(IniFile(dir_.file(QStringLiteral("UserData/2/layout/LockConfig.ini")))
                    .hasKey(QStringLiteral("Entrust"), QStringLiteral("mmoRemark")));
    // Unlocks again, so that the call after the new text locks and stores it.
    ToggleEntrustLock(&memo, &memoButton, QStringLiteral("Entrust"), true);
    memo.setPlainText(QStringLiteral("第一行\n第二行"));
    ToggleEntrustLock(&memo, &memoButton, QStringLiteral("Entrust"), true);
    // The line break is dropped, as a value in the INI file has to fit on one line.
    EXPECT_EQ(Stored(QStringLiteral("mmoRemark")), QStringLiteral("第一行第二行"));

    QRadioButton radio;
    radio.setObjectName(QStringLiteral("rbLimit"));
    radio.setChecked(true);
    QPushButton radioButton(QStringLiteral("锁定"));
    radioButton.setObjectName(QStringLiteral("btnLockLimit"));
    TBcEdit companion;
    companion.setObjectName(QStringLiteral("edtAmount"));
    companion.setText(QStringLiteral("100"));
    // Both values are stored by the one call, each under its own control's name, and the companion
    // is disabled although the button belongs to the radio.
    EXPECT_TRUE(ToggleEntrustLock(&radio, &radioButton, QStringLiteral("Entrust"), false, &companion));
    EXPECT_EQ(Stored(QStringLiteral("rbLimit")), QStringLiteral("1"));
    EXPECT_EQ(Stored(QStringLiteral("edtAmount")), QStringLiteral("100"));
    EXPECT_FALSE(companion.isEnabled());
    EXPECT_TRUE(ToggleEntrustLock(&radio, &radioButton, QStringLiteral("Entrust"), false, &companion));
    EXPECT_TRUE(companion.isEnabled());
}

// What is stored depends on the display format: with a time part the date and time are written,
// seconds included, and with a format of date only the time is left out.
TEST_F(EntrustLock, DatePickersStoreTheirDateOrDateAndTime)
{
    QDateTimeEdit date(QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15)));
    date.setObjectName(QStringLiteral("dtpValid"));
    QPushButton button(QStringLiteral("锁定"));
    button.setObjectName(QStringLiteral("btnLockValid"));
    ASSERT_TRUE(ToggleEntrustLock(&date, &button, QStringLiteral("Entrust"), false));
    EXPECT_EQ(Stored(QStringLiteral("dtpValid")), QStringLiteral("2026-03-05 14:30:15"));
    // Unlocks, so that the next call stores the value under the new format.
    ToggleEntrustLock(&date, &button, QStringLiteral("Entrust"), false);
    date.setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    ASSERT_TRUE(ToggleEntrustLock(&date, &button, QStringLiteral("Entrust"), false));
    EXPECT_EQ(Stored(QStringLiteral("dtpValid")), QStringLiteral("2026-03-05"));
}

}  // namespace

#include "test_entrustlock.moc"
