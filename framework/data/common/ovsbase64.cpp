/*
 * Turns bytes into Base64 text and back through one 64-letter alphabet. The decode table is built
 * from that alphabet at compile time, so the two directions cannot drift apart. Both functions
 * size their result up front, write through a raw pointer and keep no state between calls.
 */
#include "framework/data/common/ovsbase64.h"

#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<signed char, 256> MakeDecodeTable()
{
    // The fill with -1 keeps a byte outside the alphabet distinct from A, whose value is 0.
    std::array<signed char, 256> t{};
    for (auto& v : t)
        v = -1;
    for (int i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    return t;
}

constexpr auto kDecode = MakeDecodeTable();

}  // namespace

QByteArray Base64Encode(QByteArrayView bytes)
{
    QByteArray out;
    // Groups are rounded up: 4 bytes give (4 + 2) / 3 * 4 = 8 letters, no bytes give none.
    out.resize((bytes.size() + 2) / 3 * 4);
    char* o = out.data();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        *o++ = kAlphabet[v >> 18];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = kAlphabet[(v >> 6) & 63];
        *o++ = kAlphabet[v & 63];
    }
    const qsizetype left = bytes.size() - i;
    if (left > 0) {
        const unsigned v = (p[i] << 16) | (left == 2 ? p[i + 1] << 8 : 0);
        *o++ = kAlphabet[v >> 18];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = left == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        *o++ = '=';
    }
    return out;
}

QByteArray Base64Decode(QByteArrayView text)
{
    QByteArray out;
    // An upper bound that leaves room for an unfinished group: 7 letters reserve 6 bytes and yield
    // 5, and truncate drops the rest.
    out.resize(text.size() / 4 * 3 + 3);
    char* o = out.data();
    unsigned acc = 0;
    int have = 0;
    for (char ch : text) {
        const int v = kDecode[static_cast<unsigned char>(ch)];
        if (v < 0)
            continue;
        acc = (acc << 6) | unsigned(v);
        if (++have == 4) {
            *o++ = char(acc >> 16);
            *o++ = char(acc >> 8);
            *o++ = char(acc);
            acc = 0;
            have = 0;
        }
    }
    // Three letters carry 18 bits, of which the lowest 2 are filler; two letters carry 12 bits
    // with 4 of filler.
    if (have == 3) {
        *o++ = char(acc >> 10);
        *o++ = char(acc >> 2);
    } else if (have == 2) {
        *o++ = char(acc >> 4);
    }
    out.truncate(o - out.data());
    return out;
}
