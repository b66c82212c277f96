#pragma once
// The synchronisation bar to the settlement cash server ("AR"): freezes and unfreezes
// cash, cancels a freeze, adds and subtracts cash and changes a capital account's passwords,
// one request and one reply per operation through the server's client object
// (ISettlementCashLink of libzurivor.so). Operations are chosen by function number and take
// a tag-text package; the capital account is the package's asset unit's.

#include <QString>

#include <functional>

namespace instructions {

// 1001/1002 freeze, 1003/1004 cash, 1005/1006 cancel a freeze, 1009 password; 1007 and 1008
// answer true untouched, any other number false. False with the reason in Message.
bool CallSyncBarFunction(int FunctionNo, const QString& Package, QString& Message);

// Reads the settings of ".\trade.ini" [Custom] and the server's parameters 20310 to 20312,
// once until FreeSyncBar. Raises KwError "[GetFCParameter]..." when they cannot be read.
void InitSyncBar();
// Writes KwSyncBar_SendId back and forgets the settings; runs when the library unloads.
void FreeSyncBar();

// The waits between attempts (ms); empty: a plain sleep.
void SetSyncBarPause(std::function<void(int ms)> Pause);

// The AR log "<program dir>[yyyy-mm-dd]AR_Debug.log" (AR_Other.log when Other).
void WriteARLog(const QString& Text, bool Other = false);

}  // namespace instructions
