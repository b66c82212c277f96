#pragma once
// Small routines that the controls and forms of the framework share: delimited texts,
// left-filling, number masks, amounts in Chinese capital numerals, the SQL guard,
// integer dates and times, and colour arithmetic in hue/saturation/lightness.

#include <QChar>
#include <QColor>
#include <QList>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QStringView>

// Item Index (from 0) of Text split at Separator; empty when Index < 0 or past the last.
QString GetSplitItem(QStringView Text, int Index, QChar Separator);
// Text cut to Width characters, then Pad (a blank when empty) put in front up to Width.
QString LeftPad(const QString& Text, const QString& Pad, int Width);
QString StripCommas(const QString& Text);
// Mask "#,#" (when Grouped) + IntDigits x "0" + decimals: "." and Decimals x "#" for 4 and
// more (optional digits), "." and Decimals x "0" for 1 to 3, none for 0 and less.
QString FormatGroupedNumber(int Decimals, bool Grouped, int IntDigits, double Value);
QString FormatMoney(bool ThreeDecimals, double Value);
// 1005 -> 壹仟零伍, -3.20 -> 负叁点贰零; past 9.9999e12 the grouped amount instead.
QString FormatAmountInWords(const QString& Text);
// Msg is emptied, or names the guarded word Text holds (callers refuse a non-empty Msg).
void CheckSqlKeywords(const QString& Text, QString& Msg);

// 20240105 -> 2024年01月05日.
QString FormatIntDateCn(int Date);
int TodayAsInt();
int NowTimeAsInt();

// Widest of item Index of each line plus one blank, in pixels of Font (0 for no lines).
int MaxItemTextWidth(const QFont& Font, const QStringList& Lines, int Index, QChar Separator);

void ColorToHSL(const QColor& Color, double& H, double& S, double& L);
QColor HSLToColor(double L, double S, double H);
// One RGB component (0..255) of hue t between the lightness bounds m1 and m2.
int HueToRGBComponent(double m1, double m2, double t);

// The control-count overlay is on when KW_SHOW_VALID_COUNT holds exactly "1".
bool ShowValidCountEnabled();

// ---- Tab order, validation walk and the control-count overlay ----
class QPainter;
class QWidget;

// What ValidateControl asks of a control of the entry protocol: the edits, combos, check
// boxes, check lists, date pickers, check-combos and business controls all answer it.
class TKwValidating {
public:
    virtual bool Validate() = 0;
    virtual void ResetValidation() = 0;

protected:
    ~TKwValidating() = default;
};

// The control itself or its nearest parent whose class is exactly TFrame; nullptr when none
// (QFrame does not count: every label is one).
QWidget* FindParentFrame(QWidget* Control);
// True when Control is Container or lies inside it.
bool IsControlWithin(const QWidget* Container, const QWidget* Control);
// A composite's inner focus proxy maps to the composite, the one stop of the tab order.
QWidget* FocusOwner(QWidget* Control);
// Visible, enabled and with a focus policy other than NoFocus.
bool CanTakeFocus(const QWidget* Control);
// The form Control belongs to as its user sees it: its MDI child window, else its top level.
QWidget* FormOf(const QWidget* Control);
// The stops of Control's form in focus-chain order (each composite once).
QList<QWidget*> TabOrderList(const QWidget* Control);
// From Current (not in the list: the last entry going forward, the first going backward),
// one round with wrap-around to the first control that can take the focus and, with
// CheckTabStop, takes it by Tab; nullptr after a full round without one.
QWidget* FindNextTabControl(QWidget* Control, QWidget* Current, bool GoForward, bool CheckTabStop);
void FocusNextControl(QWidget* Control, QWidget* Current, bool GoForward, bool CheckTabStop);
// Runs the control's own check when it is a member of the entry protocol; true otherwise.
bool ValidateControl(QWidget* Control);

// A hue per nesting level below the control's window, repeating every six levels.
QColor LevelColor(const QWidget* Control);
// The count box of the overlay at the control's right edge (only with KW_SHOW_VALID_COUNT);
// called from the control's paintEvent after its own painting.
void DrawControlTag(QWidget* Control, const QString& Text, QPainter* Painter = nullptr);
