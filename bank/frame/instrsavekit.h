#pragma once
// What the bond and repo windows' "确定" share: the hourglass of the checks, a refusal or a
// question shown over it, the operator's settings, the result table of a pair issued and the
// counterparty's contacts.

#include "instructions/engine/instrissue.h"

#include <QString>

class TBaseControl;

class QWidget;

namespace bank {

// The hourglass of the checks, reset on every way out.
struct WaitCursor {
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The message (caption "提示") without the hourglass; the focus then goes to Focus. False.
bool RefuseOverCursor(const QString& Text, QWidget* Focus);
// A yes/no question of the given kind without the hourglass; true for yes.
bool AskOverCursor(const QString& Text, int Kind = 1);
QString OperatorSetting(const char* Section, const char* Key, const char* Default);
QString CurrentOperatorText();
// The outcome of a batch of several entries: the count, or the list of failures and warnings.
void ShowInstrBatchResult(const instructions::TBatchInstrDirect& Batch, int Result);
// The issue of the checked entries under the operator's hint and risk-button settings: one entry
// alone, several as a batch with its result table; a failure of the first is shown. The result
// of the issue routines (0 or 1 issued).
int IssueCheckedEntries(instructions::TBatchInstrDirect& Batch, QWidget* Owner);
// A counterparty's trader and bank account for the entry frames' pickers: each only when the
// counterparty has exactly one, else "0" (and an empty name). The trader button's caption.
QString LookUpRivalContacts(const QString& Rival, QString& TraderId, QString& TraderName, QString& AccountNo);
// The counterparty type of an entry frame's hidden picker: it lists "1" only, so a loaded
// counterparty of another type is listed before it is set.
void SetTradeRivalType(TBaseControl* Picker, const QString& Type);
// The counterparty's trader editor (view only when ReadOnly); on OK the trader chosen and true,
// Caption then the trader button's text.
bool EditRivalTrader(const QString& Rival, bool ReadOnly, QString& TraderId, QString& TraderName, QString& Caption);
// The counterparty's bank accounts (view only when ReadOnly); on OK the account chosen and true.
bool ChooseRivalAccount(const QString& Rival, bool ReadOnly, QString& AccountNo);

}  // namespace bank
