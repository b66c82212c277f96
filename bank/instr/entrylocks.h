#pragma once
// The locks an operator left on an entry frame's inputs, put back when the frame opens for a new
// instruction: the bond and the repo detail share the order and the rules.

#include <QString>

#include <vector>

class QAbstractButton;
class QRadioButton;
class QWidget;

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
// lock file that is missing or cannot be read restores nothing.
void RestoreEntryLocks(const QString& Section, const std::vector<TEntryLock>& Locks);

// Focuses an input that is visible and enabled; false otherwise.
bool FocusIfEnabled(QWidget* Control);
// The focus after a lock: from Control along the chain that holds it to the first input that can
// take it. A radio pair stands in a chain by its first button and means the checked one; neither
// checked ends the walk. A control in no chain takes nothing.
void FocusAlongChains(const std::vector<std::vector<QWidget*>>& Chains,
                      const std::vector<std::pair<QRadioButton*, QRadioButton*>>& Pairs, QWidget* Control);

}  // namespace bank
