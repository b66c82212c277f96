// Locking the desks' own entry controls: each is checked by its own check before it locks.
#include "orders/services/entrust/entrustlock.h"

#include "framework/data/common/inifile.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/baseedit.h"
#include "testing/hostexports.h"
#include "testing/testing.h"

#include <QDir>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace orders;

class EntrustLockControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::host::ResetHost();  // operator 2
        QDir().mkpath(dir_.file(QStringLiteral("UserData/2")));
        button_.setObjectName(QStringLiteral("btnLock"));
        button_.setText(QStringLiteral("锁定"));
    }
    // Reads the lock file of operator 2, the operator the host starts with after ResetHost.
    QString Stored(const QString& key) const
    {
        return IniFile(dir_.file(QStringLiteral("UserData/2/layout/LockConfig.ini")))
            .readString(QStringLiteral("Entrust"), key);
    }
    ProbeSkin skin_;
    const testing_support::ScopedProgramDir& dir_ = skin_.dir();
    QPushButton button_;
};

// The desks' own controls: a picker and a labelled edit are checked by their own check before
// they lock, and their values are stored.
TEST_F(EntrustLockControls, ThePickersAndEditsOfTheDesksAreCheckedBeforeTheyLock)
{
    TBaseControl picker;
    picker.setObjectName(QStringLiteral("bcPriceType"));
    // Each item is a code and a caption split by a bar. The value is the code, so 2 is what the
    // lock file must hold, not the caption.
    picker.SetItems({QStringLiteral("1|限价"), QStringLiteral("2|市价")});
    picker.SetValue(QStringLiteral("2"));
    TBcCustomEdit edit;
    edit.setObjectName(QStringLiteral("edtAmount"));
    edit.SetValue(QStringLiteral("300"));
    // The casts give the list one element type, as the two controls are of different classes.
    for (QWidget* control : {static_cast<QWidget*>(&picker), static_cast<QWidget*>(&edit)}) {
        SCOPED_TRACE(control->objectName().toStdString());
        bool accept = false;
        // Captures accept by reference, so changing the variable later turns the same check from
        // refusing to accepting.
        const auto check = [&accept](QObject*, bool& ok) { ok = accept; };
        // OnValidate is not a member of QWidget, so it has to be set through the concrete control.
        if (control == &picker)
            picker.OnValidate = check;
        else
            edit.OnValidate = check;
        // A refused check must leave the control enabled and the caption unchanged, which also
        // lets the second attempt start from the unlocked state.
        EXPECT_FALSE(ToggleEntrustLock(control, &button_, QStringLiteral("Entrust"), false)) << "its check refuses";
        EXPECT_TRUE(control->isEnabled());
        EXPECT_EQ(button_.text(), QStringLiteral("锁定"));
        accept = true;
        ASSERT_TRUE(ToggleEntrustLock(control, &button_, QStringLiteral("Entrust"), false));
        EXPECT_FALSE(control->isEnabled());
        EXPECT_EQ(Stored(control->objectName()), control == &picker ? QStringLiteral("2") : QStringLiteral("300"));
        // Unlocks at the end of the pass, because the button is shared: with the caption still at
        // unlock, the next control's first call would not be an attempt to lock.
        ASSERT_TRUE(ToggleEntrustLock(control, &button_, QStringLiteral("Entrust"), false));
    }
}

}  // namespace
