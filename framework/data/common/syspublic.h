#pragma once
// Number, text and date helpers that business code uses for amounts, prices, quantities
// and the back office's integer dates (yyyymmdd) and times (hhmmss). Their tolerances and
// rounding decide how amounts compare and show, so keep them exactly as they are.

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTime>
#include <QVariant>

#include <cstdint>

// Comparison with the tolerance of A: 1e-5 when A is above 10, else 1e-9.
bool FloatEqual(long double A, long double B);
bool FloatGreater(long double A, long double B);
// FloatGreater(B, A): the tolerance is that of B.
bool FloatLess(long double A, long double B);
bool FloatGreaterEqual(long double A, long double B);
bool FloatLessEqual(long double A, long double B);

// Halves, and values within the tolerance of a half, go away from zero.
std::int64_t RoundHalfAway(long double X);
double RoundToDigits(long double X, int Digits);
// Mode 0 half away from zero, 1 truncate, 2 ceiling; any other mode gives 0.
double RoundDecimalsByMode(long double X, int Digits, int Mode);
double TruncToUnits(long double X, int Units);
double SafeDivide(long double A, long double B, double Default);

bool IsFloatText(const QString& Text);
bool IsIntText(const QString& Text);
// The number after removing every ","; 0 when it is none.
std::int64_t StrToIntNoComma(const QString& Text);
double StrToFloatNoComma(const QString& Text);
// As QString::toDouble (0 and Ok false for no number); plain decimals, as the gate sends
// figures and the trees keep them, are read without Qt's parser.
double TextToDouble(const QString& Text, bool* Ok = nullptr);
QString RemoveCommas(const QString& Text);
// "#,##0.000" when ThreeDecimals, else "#,##0.00".
QString FormatThousands(double X, bool ThreeDecimals);
// A number by a picture of '#', '0', ',' and '.': '0' digits always show, '#' digits only
// when not zero, a ',' anywhere in the integer part groups by thousands.
QString FormatFloatMask(double X, QStringView Mask);
// The amount in Chinese capital money words (壹佰万零壹拾元整), to the nearest fen; "零" below
// 0.01, and "#,##0.00" of the absolute value above 9.9999e12, past the words' fifteen places.
QString AmountInCapitalWords(double Value);
QString BoolToFlag(bool B);
bool FlagToBool(const QString& Text, bool Default);
QVariant IfThenVariant(bool Flag, const QVariant& A, const QVariant& B);
// Value, or Default when Value is unset, null or an empty text.
QVariant DefaultIfEmpty(const QVariant& Value, const QVariant& Default);

// yyyymmdd to a date; a number that is no date raises KwError.
QDate DateFromInt(int N);
// hhmmss to a time; a number that is no time raises KwError.
QTime TimeFromInt(int N);
int DateTimeToIntDate(const QDateTime& T);
int DateTimeToIntDate(QDate T);
int DateTimeToIntTime(const QDateTime& T);
int DateTimeToIntTime(QTime T);
// "yyyy-mm-dd" / "hh:nn:ss" of a non-negative integer text; any other text unchanged.
QString FormatIntDateText(const QString& Text);
// FormatIntDateText of a stored day; blank for no day: a blank text, 0 and the open ends 20991231
// and 99991231.
QString FormatIntDayText(const QString& Text);
// The yyyymmdd date in Format ("YYYY-MM-DD" and its kin); raises KwError for no date.
QString FormatIntDateAs(const QString& Format, int Date);
QString FormatIntTimeText(const QString& Text);
// Joined by Sep (no separator when Sep is null); raise KwError when no date / time.
void kwIntToDate(int N, QChar Sep, QString& Text);
void kwIntToTime(int N, QChar Sep, QString& Text);
// yyyy"年"mm"月"dd"日" of a yyyymmdd date; raises KwError when no date.
QString kwIntToCDate(int N);

// Item Index (from 0) of Text split at Sep; empty past the last item or for Index < 0.
QString GetSeparatedItem(QStringView Text, int Index, QChar Sep);
// Head := text before the first Sep, Text := the rest after it; without Sep, Head takes all.
void CutFirstToken(QString& Head, QString& Text, QStringView Sep);
// A non-empty Text replaces List by its separators + 1 pieces; an empty one leaves List.
void SplitToList(const QString& Text, QStringView Sep, QStringList& List);
// Overlapping occurrences count: "aaa" holds "aa" twice.
int CountSubText(QStringView Text, QStringView Sub);
QString GetTextBefore(const QString& Text, QStringView Sub);
QString GetTextAfter(const QString& Text, QStringView Sub);
QString ReplaceAllText(const QString& Text, const QString& Old, const QString& New);
// The folder of FileName with exactly one trailing "/" ("" for a bare file name).
QString GetPathWithSlash(const QString& FileName);
// The last system error as "code:message".
QString GetWinErrorText();

// The value of NAME=VALUE among the arguments: the last argument that begins with Name and
// "=" counts, its value as typed; whole names only ("APP=" is not found in "START_APP=x"),
// case-sensitive; empty when none. The first overload reads the program's own arguments.
QString GetCommandLineValue(const QString& Name);
QString GetCommandLineValue(const QStringList& Args, const QString& Name);
// The text after the first StartMark and before the first EndMark after it; empty when
// either is missing.
QString TextBetween(const QString& Text, const QString& StartMark, const QString& EndMark);
// Waits Ms milliseconds in 1 ms steps, handling pending events, so the window keeps painting.
void DelayWithMessages(int Ms);
