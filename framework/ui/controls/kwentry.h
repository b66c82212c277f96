#pragma once
// The entry protocol every control of the set follows: entering a field validates the
// fields before it in tab order (the refusing one takes the focus back), Enter moves on, Esc
// restores in emNormal, the arrow keys move between fields. Qt vetoes neither entering nor
// leaving, so the walk runs in focusInEvent and a refused emNormal exit takes the focus back.

#include "framework/ui/forms/kwutils.h"

#include <QString>
#include <Qt>

#include <functional>

class QFocusEvent;
class QPainter;
class QWidget;

enum class TKwEditKind : unsigned char { keCurrency, keExpandCurrency, keInteger, keNumeric, keString, keDate, keTime };
enum class TKwEditMode : unsigned char { emKW, emNormal, emValidFrame };
enum class TBigNumberAlign : unsigned char { bnaBottom, bnaRight };
enum class TSortType : unsigned char { stNone, stValueText, stName, stCustom };

// "金额", "扩展金额", ... in the order of TKwEditKind.
QString KwEditKindName(TKwEditKind kind);
bool IsNumericKind(TKwEditKind kind);

using TCheckInputEvent = std::function<void(QWidget* Sender, bool& Valid)>;
using TPreKeyDownEvent = std::function<void(int& Key, Qt::KeyboardModifiers Shift)>;
using TMeasureColorEvent = std::function<void(QWidget* Control, int Index, QPainter* Canvas, bool Selected)>;

namespace kwentry {
// Entering by a focus change within the window (not by its activation or a closing popup).
bool IsEntering(const QFocusEvent* event);
// Validates the controls before Self in tab order (tab stop not required; with FrameRule,
// inside Self's TFrame only); false at the first refusal, whose control has the focus again.
bool RunPredecessorWalk(QWidget* Self, bool FrameRule);
// Takes the focus back after a refusal, ignoring a control that cannot take it.
void TakeFocusBack(QWidget* Self);
// Enter, Up/Down, Left/Right as the set moves on: the next or previous field.
void MoveOn(QWidget* Self, bool Forward, bool TabStopOnly = true);
// Validates Self as it is left in emNormal; a walk already running has the say, so true then.
bool ValidateLeaving(QWidget* Self);
// The last valid value of a control that has none yet: no entry can equal it.
inline const QString kSentinel = QStringLiteral("\r\n");
}  // namespace kwentry

// The shortest decimal text of a value rounded to Decimals places, "0" for a negative zero.
QString ShortDecimalText(double Value, int Decimals);
