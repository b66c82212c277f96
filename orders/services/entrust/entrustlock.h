#pragma once
// Locking an entry field of an order form: the value is checked, the control disabled and
// value and lock flag kept per operator in UserData/<operator>/layout/LockConfig.ini, one
// section per form. The lock flag is written "1" (locked) or "0"; the forms read it back.
//
// Controls are told apart by kind: business pickers (TBaseControl), security codes
// (TBcStockCode) and labelled edits (TBcEdit) through their GetValue/GetStockCode and
// Validate operations and their Caption; date pickers, memos and radio buttons by their Qt
// class; anything else reads as a labelled edit.

#include <QString>

class QAbstractButton;
class QWidget;

namespace orders {

QString LockConfigFileName();
// The operator's layout folder of that file, made (one level) when missing; false when it
// cannot be.
bool MakeLockConfigFolder();

// Locks when the control is enabled and the button reads "锁定", unlocks when it is disabled
// and the button reads "解锁"; otherwise false and nothing changes.
bool ToggleEntrustLock(QWidget* Control, QAbstractButton* Button, const QString& Section, bool ShowHint,
                       QWidget* Companion = nullptr);
bool LockEntrustInputs(QWidget* Control, QAbstractButton* Button, const QString& Section, QWidget* Companion, bool ShowHint);
bool UnlockEntrustInputs(QWidget* Control, QAbstractButton* Button, const QString& Section, QWidget* Companion);
// False only when the operator's layout folder cannot be made; write errors are swallowed.
bool WriteLockConfig(const QString& Section, const QString& Key, const QString& Value);
// The value kept for an input the operator left locked (its button's flag not "1"), else
// empty: also without a file, a value or with a file that cannot be read.
QString ReadLockedValue(const QString& Section, const QString& ButtonKey, const QString& InputKey);

}  // namespace orders
