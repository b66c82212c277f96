#pragma once
// The window routines of the shared data services: the debug message box, the average
// character size of a font, the modal text-input dialog, and the release of a record lock.

#include <QSize>
#include <QString>

class QFont;

// Written to the debug log and shown topmost under "调试信息"; an empty text does nothing.
void ShowDebugMessage(const QString& Text);
// Average width of the letters A-Z and a-z (truncated) and the text height of Font.
void GetAverageCharSize(const QFont& Font, QSize& Size);
// Modal input dialog in dialog units of "宋体" 9 pt: True on OK, with the edit's text in Value.
bool InputTextQuery(const QString& Caption, const QString& Prompt, QString& Value);
// Value := Default, then asks under the application's title.
bool InputTextBox(QString& Value, const QString& Default, const QString& Prompt);
// ReleaseRecordLock for a window: a refusal or failure is shown in the "提示" box.
bool ReleaseRecordLockOrTell(const QString& Table, const QString& Key, int OperatorNo, int CompanyNo);
