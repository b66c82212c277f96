#pragma once
// Small utilities of the data layer's connection classes, middleware dataset and
// application server: delimited lists, the scrambled form in which a connection's
// parameter text is stored in form files, and the debug dump.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

// List := the items between separators, blanks (space, CR, LF, TAB) and separators
// removed from both ends; empty items are not added.
void SplitText(const QString& text, QChar separator, QStringList& list);
// Every item followed by the separator, the last one included.
QString JoinText(const QStringList& list, QChar separator);
QByteArray RandomText(int length);

// Scrambled form of a parameter text: a random key travels with it, so this hides the
// text from a casual look at a form file and nothing more. Differs from call to call.
QString ScrambleText(const QString& text);
// Raises KwError on a damaged text.
QString UnscrambleText(const QString& text);

// Whether the debug dump is written: the main program's IsDebug export decides when it
// has one, otherwise TARN_DEBUG=1 in the environment switches it on (tools and tests).
bool DebugDumpEnabled();
// <temporary folder>/dzq_debug.txt.
QString DebugDumpFilePath();
// The dump starts over once it would grow past this.
constexpr qint64 kDebugDumpMaxBytes = 4 * 1024 * 1024;
// Values of Password attributes (any name ending in "password", in any case, quoted or
// not, and <Password> elements) replaced by asterisks.
QString MaskPasswords(const QString& text);
// Appends a stamped entry to the dump when debugging is on; the file is private to the
// user (0600). Raises KwError when the file cannot be opened or written.
void DebugDump(const QString& text);
