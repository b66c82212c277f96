#pragma once
// The message library msghub.dll (instant messages to the operator), bound by name at each
// call. Its new-message and frozen-account notices reach the window given to
// InitMessageMgnt as messages 1244 and 1245.

class QObject;

// Raise KwError "[msghub.dll]..." when the library or the export is missing.
void InitMessageMgnt(QObject* window);
// Never raise: the library may be absent at exit.
void FreeMessageMgnt();
void ShowInstantMsg();
void SetAllMsgReaded();
