#pragma once
// Small routines that the controls and forms of the framework share: delimited texts,
// left-filling, number masks, amounts in Chinese capital numerals, the SQL guard,
// integer dates and times, and colour arithmetic in hue/saturation/lightness.

#include <QChar>
#include <QColor>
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
