#pragma once
// The locks an operator left on an entry frame's inputs, put back when the frame opens for a new
// instruction: the bond and the repo detail share the order and the rules.

#include <QString>

#include <functional>
#include <vector>

class QAbstractButton;
class QRadioButton;
class QWidget;
class TBaseControl;

namespace bank {

// One lock: its input (a picker, a security code, a labelled edit, a date picker, the first of a
// radio pair or a memo) and its button; Other is the second button of a radio pair.
struct TEntryLock {
    QWidget* Control = nullptr;
    QAbstractButton* Button = nullptr;
    QRadioButton* Other = nullptr;
};

// In the order given, each locked input takes its kept value, is validated afresh and locked
// again by its button; the first value that no longer validates ends the restoring there. A
// lock file that is missing or cannot be read restores nothing. Restoring is true meanwhile: the
// window places the focus itself afterwards.
void RestoreEntryLocks(const QString& Section, const std::vector<TEntryLock>& Locks, bool& Restoring);

// A button's caption says what it does next: a locked input shows "解锁".
bool IsEntryLocked(const QAbstractButton* Button);

// What a window's lock buttons act through: its toggling of one lock (section, hint) and its
// focus after a lock.
struct TLockHands {
    std::function<bool(QWidget*, QAbstractButton*)> Toggle;
    std::function<void(QWidget*)> FocusNext;
};

// One lock toggled; once locked, the focus moves on from Next (none: it stays).
void LockEntryInput(const TLockHands& Hands, QWidget* Control, QAbstractButton* Button, QWidget* Next);
// A radio pair locks by its first button; the second follows it.
void LockEntryPair(const TLockHands& Hands, QRadioButton* First, QRadioButton* Second, QAbstractButton* Button,
                   QWidget* Next);

// The fund, its unit and the counterparty lock together: unlocking the fund unlocks the other two,
// locking either of them locks the fund as well. Only a chosen counterparty is locked.
struct TAccountLocks {
    QWidget* Fund = nullptr;
    QAbstractButton* FundButton = nullptr;
    QWidget* Asset = nullptr;
    QAbstractButton* AssetButton = nullptr;
    TBaseControl* Rival = nullptr;
    QAbstractButton* RivalButton = nullptr;
    // Where the focus goes on from a locked counterparty.
    QWidget* AfterRival = nullptr;
};
void LockAccountFund(const TLockHands& Hands, const TAccountLocks& A);
void LockAccountAsset(const TLockHands& Hands, const TAccountLocks& A);
void LockAccountRival(const TLockHands& Hands, const TAccountLocks& A);

// Focuses an input that is visible and enabled; false otherwise.
bool FocusIfEnabled(QWidget* Control);
// The focus after a lock: from Control along the chain that holds it to the first input that can
// take it. A radio pair stands in a chain by its first button and means the checked one; neither
// checked ends the walk. A control in no chain takes nothing.
void FocusAlongChains(const std::vector<std::vector<QWidget*>>& Chains,
                      const std::vector<std::pair<QRadioButton*, QRadioButton*>>& Pairs, QWidget* Control);

}  // namespace bank
