#pragma once
// Finding names by the pinyin initials of their Chinese characters: "zg" finds 中国.
// Texts are GBK bytes (GbkEncode) and positions are 1-based byte positions, as the
// pickers and lists that highlight a match count them.

#include <QByteArray>
#include <QByteArrayView>

// Initials of the character in the first two bytes: its main initial, and when FirstOnly
// is false the initials of its other readings after it. A pair that is no Chinese
// character with a known reading comes back unchanged.
QByteArray GetPinyinInitials(QByteArrayView Text, bool FirstOnly);
// A-Z to a-z, leaving both bytes of every double-byte character alone.
void LowerAsciiLetters(QByteArray& Text);
// Position of Pattern in Text where each pattern letter matches the same byte or a whole
// Chinese character through one of its initials; 0 when there is none. Whole: the match
// covers the whole text.
int PinyinPosEx(QByteArrayView Pattern, QByteArrayView Text, bool& Whole);
int PinyinPos(QByteArrayView Pattern, QByteArrayView Text);
