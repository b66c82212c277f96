/*
 * Matches typed letters against GBK text through the pinyin initials of double-byte characters. A
 * lead and trail byte select a 3-byte entry in one of five tables, and both the initials function
 * and the position search rest on that lookup. The search tries equality, then a plain byte match,
 * and only then the initials, where one pattern letter stands for two text bytes.
 */
#include "framework/ui/pickers/pyindexunit.h"

#include "framework/data/common/gbktext.h"
#include "framework/ui/pickers/pyindextable.h"

namespace {

// Index of a trail byte in the lower trail range 40-A0 that skips 7F; -1 outside it.
int LowTrailIndex(unsigned t)
{
    if (t < 0x40 || t > 0xA0 || t == 0x7F)
        return -1;
    // Closes the gap left by 7F: 7E gives 62, 80 gives 63 and A0 gives 95, which makes the 96
    // slots per lead used below.
    return int(t - 0x40) - (t > 0x7F ? 1 : 0);
}

// The 3-byte entry of a pair, nullptr outside every region.
const char* PinyinEntry(unsigned lead, unsigned trail)
{
    // High trails A1 to FE make 94 entries per lead: B1 A2 is entry 95 of the first table, at byte
    // 285. Leads A1 to AF belong to no region.
    const bool highTrail = trail >= 0xA1 && trail <= 0xFE;
    if (lead >= 0xB0 && lead <= 0xD7 && highTrail)
        return kPyTableA + 3 * ((lead - 0xB0) * 94 + (trail - 0xA1));
    if (lead >= 0xD8 && lead <= 0xF7 && highTrail)
        return kPyTableB + 3 * ((lead - 0xD8) * 94 + (trail - 0xA1));
    if (lead >= 0x81 && lead <= 0xA0 && highTrail)
        return kPyTableC + 3 * ((lead - 0x81) * 94 + (trail - 0xA1));
    const int low = LowTrailIndex(trail);
    if (lead >= 0x81 && lead <= 0xA0 && low >= 0)
        return kPyTableD + 3 * ((lead - 0x81) * 96 + low);
    if (lead >= 0xB0 && lead <= 0xFD && low >= 0)
        return kPyTableE + 3 * ((lead - 0xB0) * 96 + low);
    return nullptr;
}

// Whether letter is one of the initials of the pair. Only the table answers: the bytes of
// an unknown pair are never taken for initials.
bool HasInitial(unsigned lead, unsigned trail, char letter)
{
    const char* entry = PinyinEntry(lead, trail);
    if (!entry)
        return false;
    for (int i = 0; i < 3 && entry[i] != ' '; ++i) {
        if (entry[i] == letter)
            return true;
    }
    return false;
}

// Reads 0 outside the text, so a lead byte cut off at the end gets a trail that no table covers.
unsigned char ByteAt(QByteArrayView text, qsizetype i)
{
    return i >= 0 && i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}

}  // namespace

QByteArray GetPinyinInitials(QByteArrayView Text, bool FirstOnly)
{
    if (Text.size() < 2)
        return Text.toByteArray();
    const char* entry = PinyinEntry(ByteAt(Text, 0), ByteAt(Text, 1));
    if (!entry || entry[0] == ' ')
        return Text.toByteArray();
    QByteArray out(1, entry[0]);
    for (int i = 1; !FirstOnly && i < 3 && entry[i] != ' '; ++i)
        out += entry[i];
    return out;
}

void LowerAsciiLetters(QByteArray& Text)
{
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const auto c = static_cast<unsigned char>(Text[i]);
        // A trail byte can have the value of an ASCII capital, as in 81 41, so it is stepped over
        // together with its lead.
        if (GbkIsLeadByte(c))
            ++i;
        else if (c >= 'A' && c <= 'Z')
            Text[i] = char(c - 'A' + 'a');
    }
}

int PinyinPosEx(QByteArrayView Pattern, QByteArrayView Text, bool& Whole)
{
    // Two empty texts count as equal too, so this test has to precede the one for an empty
    // pattern.
    if (Pattern == Text) {
        Whole = true;
        return 1;
    }
    Whole = false;
    if (Pattern.isEmpty())
        return 0;
    // A plain match wins even over a pinyin match that starts earlier; Whole stays false because
    // the texts differ.
    if (const qsizetype at = Text.indexOf(Pattern); at >= 0)
        return int(at + 1);

    QByteArray lowered = Pattern.toByteArray();
    LowerAsciiLetters(lowered);
    const qsizetype m = Pattern.size();
    for (qsizetype s = 0; s < Text.size(); ++s) {
        // Counts the characters matched by an initial, each taking one byte more than its pattern
        // letter. For "zg" on the 4 bytes of 中国, the letters are tested at offsets 0 and 2, extra
        // ends at 2, and 2 + 2 equals the text size, so Whole is true.
        qsizetype extra = 0;
        bool matched = true;
        for (qsizetype i = 0; i < m; ++i) {
            const qsizetype at = s + extra + i;
            if (at >= Text.size()) {
                matched = false;
                break;
            }
            const unsigned char c = ByteAt(Text, at);
            if (c == static_cast<unsigned char>(Pattern[i]))
                continue;
            const char q = lowered[i];
            if (GbkIsLeadByte(c) && q >= 'a' && q <= 'z' && HasInitial(c, ByteAt(Text, at + 1), q)) {
                ++extra;
                continue;
            }
            if (GbkIsLeadByte(c))
                ++s;
            matched = false;
            break;
        }
        if (matched) {
            Whole = s == 0 && extra + m == Text.size();
            return int(s + 1);
        }
    }
    return 0;
}

int PinyinPos(QByteArrayView Pattern, QByteArrayView Text)
{
    bool whole = false;
    return PinyinPosEx(Pattern, Text, whole);
}
