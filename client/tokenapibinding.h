#pragma once

#include "framework/ui/forms/windowmessages.h"
// The shell's binding of the USB-key library (tokenapi.dll -> libtokenapi.so): bound by name
// at each call, the program folder first; the library stays loaded. The key's notices come
// on the library's thread and only post window messages.

#include <QByteArray>
#include <cstdint>
#include <QEvent>
#include <QString>

class QObject;

// Events of the key notices.
constexpr QEvent::Type kUKeyInsertedEvent = WindowMessageType(WM_UKEY_INSERTED);
constexpr QEvent::Type kUKeyRemovedEvent = WindowMessageType(WM_UKEY_REMOVED);
constexpr QEvent::Type kUKeyLockScreenEvent = WindowMessageType(WM_UKEY_LOCKSCREEN);

// The export's entry point; raises KwError "[tokenapi.dll]" + the loader's error when the
// library cannot be loaded, "tokenapi.dll文件中未找到函数" + name when the export is missing.
void* BindTokenApi(const char* functionName);

// The four functions the shell relies on, through the binding (binding errors raise).
int TokenLoadPKCSContext(void (*handler)(int32_t));
// 0 and the item's bytes, or the library's code.
int TokenGetUkeyInfo(const QString& item, QByteArray& data);
int TokenSetUserPin(const QString& oldPin, const QString& newPin);
// The text of the library's last failure.
QString TokenGetErrMsg();

// Where the notices go: the login window while one exists, else the main window.
void SetTokenLoginWindow(QObject* window);
void SetTokenMainWindow(QObject* window);

// 1 inserted: 2370 to the login window; 2 removed: 2371 to the login window, or 1132 to the
// main window when no login window exists; anything else nothing.
void TokenNoticeHandler(int32_t event);
