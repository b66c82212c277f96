/*
 * Puts kept locks back onto an entry frame and keeps linked locks in step when the operator clicks
 * one. Restoring sets each kept value, lets the input validate it and then, as a rule, clicks the
 * lock button, so locking takes the window's normal path. The click helpers lock nothing
 * themselves: they call the window's Toggle and read the outcome from the control's enabled state
 * or the button's caption. The focus helpers walk a chain of inputs to one that can take the
 * keyboard.
 */
#include "bank/instr/entrylocks.h"

#include "framework/data/common/inifile.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/services/entrust/entrustlock.h"

#include <QDate>
#include <QFileInfo>
#include <QAbstractButton>
#include <QRadioButton>

#include <algorithm>

namespace bank {

namespace {

// The caption is the lock state itself: IsEntryLocked and relock compare against this text, so it
// must equal what the window writes on a locked button.
const QString kLocked = QStringLiteral("解锁");

// Puts one kept value back; false when it does not validate any more.
bool RestoreOne(const TEntryLock& L, const QString& Value)
{
    // A click toggles, so a button already showing the locked caption is left alone; clicking it
    // would unlock the input.
    const auto relock = [&L] {
        if (L.Button->text() != kLocked)
            L.Button->click();
    };
    if (auto* picker = qobject_cast<TBaseControl*>(L.Control)) {
        picker->SetValue(Value);
        picker->ResetValidation();
        // Reading the value back catches a picker that ended up with something else; Validate
        // alone judges whatever it now holds.
        if (picker->GetValue() != Value || !picker->Validate())
            return false;
    } else if (auto* code = qobject_cast<TBcStockCode*>(L.Control)) {
        code->SetInterCode(Value);
        code->ResetValidation();
        if (code->GetInterCode() != Value || !code->Validate())
            return false;
    } else if (auto* edit = qobject_cast<TBcCustomEdit*>(L.Control)) {
        edit->SetValue(Value);
        edit->ResetValidation();
        if (!edit->Validate())
            return false;
    } else if (auto* date = qobject_cast<TKwDateTimePicker*>(L.Control)) {
        const QDate d = QDate::fromString(Value, QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            return false;
        date->setDate(d);
        date->ResetValidation();
        if (!date->Validate())
            return false;
    } else if (auto* first = qobject_cast<QRadioButton*>(L.Control)) {
        if (Value == QLatin1String("1")) {
            first->setChecked(true);
            first->click();
        } else {
            // The other one of the pair, locked on screen only: the file keeps its "0".
            L.Other->setChecked(true);
            L.Other->click();
            first->setEnabled(false);
            L.Other->setEnabled(false);
            L.Button->setText(kLocked);
            return true;
        }
    } else if (auto* memo = qobject_cast<TKwMemo*>(L.Control)) {
        memo->setPlainText(Value);
    }
    relock();
    return true;
}

}  // namespace

void RestoreEntryLocks(const QString& Section, const std::vector<TEntryLock>& Locks, bool& Restoring)
{
    Restoring = true;
    // Resets the flag on every way out, early returns and exceptions included, so the window is
    // not left in the restoring state.
    const struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{Restoring};
    const QString file = orders::LockConfigFileName();
    if (!QFileInfo::exists(file))
        return;
    // Every flag and value first.
    std::vector<std::pair<bool, QString>> kept;
    try {
        const IniFile ini(file);
        // Both keys come from objectName, so renaming a widget loses its kept lock. A missing flag
        // reads as false and leaves that input untouched.
        for (const TEntryLock& l : Locks)
            kept.emplace_back(ini.readBool(Section, l.Button->objectName(), false),
                              ini.readString(Section, l.Control->objectName(), QString()));
    } catch (const std::exception&) {
        return;
    }
    for (size_t i = 0; i < Locks.size(); ++i)
        if (kept[i].first && !RestoreOne(Locks[i], kept[i].second))
            return;
}

bool IsEntryLocked(const QAbstractButton* Button)
{
    return Button->text() == kLocked;
}

void LockEntryInput(const TLockHands& Hands, QWidget* Control, QAbstractButton* Button, QWidget* Next)
{
    Hands.Toggle(Control, Button);
    // Toggle works both ways, so the enabled state read afterwards tells which happened: disabled
    // means just locked, while an unlock leaves the focus alone.
    if (Next && !Control->isEnabled())
        Hands.FocusNext(Next);
}

void LockEntryPair(const TLockHands& Hands, QRadioButton* First, QRadioButton* Second, QAbstractButton* Button,
                   QWidget* Next)
{
    Hands.Toggle(First, Button);
    Second->setEnabled(First->isEnabled());
    if (!First->isEnabled())
        Hands.FocusNext(Next);
}

void LockAccountFund(const TLockHands& Hands, const TAccountLocks& A)
{
    Hands.Toggle(A.Fund, A.FundButton);
    // As long as a locked asset or rival implies a locked fund, these conditions are met just on
    // unlocking: with all three locked, one click on the fund opens all three.
    if (IsEntryLocked(A.AssetButton))
        Hands.Toggle(A.Asset, A.AssetButton);
    if (IsEntryLocked(A.RivalButton))
        Hands.Toggle(A.Rival, A.RivalButton);
    if (!A.Fund->isEnabled())
        Hands.FocusNext(A.Asset);
}

void LockAccountAsset(const TLockHands& Hands, const TAccountLocks& A)
{
    Hands.Toggle(A.Asset, A.AssetButton);
    if (!A.Asset->isEnabled() && !IsEntryLocked(A.FundButton))
        Hands.Toggle(A.Fund, A.FundButton);
    if (!A.Asset->isEnabled())
        Hands.FocusNext(A.Rival);
}

void LockAccountRival(const TLockHands& Hands, const TAccountLocks& A)
{
    // An empty counterparty is turned away before Toggle, but one already locked passes even when
    // empty, so that it can be unlocked.
    if (!IsEntryLocked(A.RivalButton) && A.Rival->GetValue().isEmpty())
        return;
    Hands.Toggle(A.Rival, A.RivalButton);
    if (!A.Rival->isEnabled() && !IsEntryLocked(A.FundButton))
        Hands.Toggle(A.Fund, A.FundButton);
    if (!A.Rival->isEnabled())
        Hands.FocusNext(A.AfterRival);
}

bool FocusIfEnabled(QWidget* Control)
{
    if (!Control || !Control->isVisible() || !Control->isEnabled())
        return false;
    if (auto* picker = qobject_cast<TBaseControl*>(Control))
        picker->SetFocus();
    else if (auto* edit = qobject_cast<TBcCustomEdit*>(Control))
        edit->SetFocus();
    else if (auto* code = qobject_cast<TBcStockCode*>(Control))
        SafeFocus(code->CodeEdit());
    else
        SafeFocus(Control);
    return true;
}

void FocusAlongChains(const std::vector<std::vector<QWidget*>>& Chains,
                      const std::vector<std::pair<QRadioButton*, QRadioButton*>>& Pairs, QWidget* Control)
{
    for (const std::vector<QWidget*>& chain : Chains) {
        const auto from = std::find(chain.begin(), chain.end(), Control);
        // The walk starts at Control itself. In a chain A, B, C with A and B disabled, asking for
        // A lands on C.
        for (auto at = from; at != chain.end(); ++at) {
            QWidget* c = *at;
            for (const auto& [first, second] : Pairs)
                if (c == first) {
                    c = first->isChecked() ? first : second->isChecked() ? second : nullptr;
                    if (!c)
                        return;
                }
            if (FocusIfEnabled(c))
                return;
        }
        // The first chain that holds Control decides: when nothing further along it can take the
        // focus, later chains are not tried.
        if (from != chain.end())
            return;
    }
}

}  // namespace bank
