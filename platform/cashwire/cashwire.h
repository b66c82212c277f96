#pragma once
// The fund-transfer command as libcashwire.so takes it: 79 texts, one int32 at offset 8 and
// 18 doubles in the order of the reference layout. Texts are NUL-terminated GBK, a null
// pointer the empty text. The reference layout's offsets (4-byte references there) stay the
// names of the fields: the slot helpers map an offset to its field here.

#include <cstdint>

extern "C" {

struct TCmdInfo {
    const char* T0;        // offset 0
    const char* T4;        // offset 4
    int32_t I8;            // offset 8
    const char* T12[33];   // offsets 12 .. 140
    double D144[17];       // offsets 144 .. 272
    const char* T280[24];  // offsets 280 .. 372
    double D376;           // offset 376
    const char* T384[20];  // offsets 384 .. 460
};

// -1: refused, ErrMsg holds the reason (GBK, cut to ErrSize); anything else: sent.
int SendTransferCmd(const TCmdInfo* Cmd, char* ErrMsg, int ErrSize);
}

namespace cashwire {

constexpr int kTextCount = 79;
constexpr int kNumberCount = 18;

// The text field at a reference offset, nullptr when that offset is no text.
inline const char** TextSlot(TCmdInfo& Cmd, int Offset)
{
    if (Offset == 0)
        return &Cmd.T0;
    if (Offset == 4)
        return &Cmd.T4;
    if (Offset % 4 != 0)
        return nullptr;
    if (Offset >= 12 && Offset <= 140)
        return &Cmd.T12[(Offset - 12) / 4];
    if (Offset >= 280 && Offset <= 372)
        return &Cmd.T280[(Offset - 280) / 4];
    if (Offset >= 384 && Offset <= 460)
        return &Cmd.T384[(Offset - 384) / 4];
    return nullptr;
}

inline const char* const* TextSlot(const TCmdInfo& Cmd, int Offset)
{
    return TextSlot(const_cast<TCmdInfo&>(Cmd), Offset);
}

// The double at a reference offset, nullptr when that offset is no double.
inline double* NumberSlot(TCmdInfo& Cmd, int Offset)
{
    if (Offset == 376)
        return &Cmd.D376;
    if (Offset >= 144 && Offset <= 272 && (Offset - 144) % 8 == 0)
        return &Cmd.D144[(Offset - 144) / 8];
    return nullptr;
}

inline const double* NumberSlot(const TCmdInfo& Cmd, int Offset)
{
    return NumberSlot(const_cast<TCmdInfo&>(Cmd), Offset);
}

// Every text offset in layout order, then every double's.
inline const int* TextOffsets()
{
    static const int offsets[kTextCount] = {0,   4,   12,  16,  20,  24,  28,  32,  36,  40,  44,  48,  52,  56,  60,  64,
                                            68,  72,  76,  80,  84,  88,  92,  96,  100, 104, 108, 112, 116, 120, 124, 128,
                                            132, 136, 140, 280, 284, 288, 292, 296, 300, 304, 308, 312, 316, 320, 324, 328,
                                            332, 336, 340, 344, 348, 352, 356, 360, 364, 368, 372, 384, 388, 392, 396, 400,
                                            404, 408, 412, 416, 420, 424, 428, 432, 436, 440, 444, 448, 452, 456, 460};
    return offsets;
}

inline const int* NumberOffsets()
{
    static const int offsets[kNumberCount] = {144, 152, 160, 168, 176, 184, 192, 200, 208,
                                              216, 224, 232, 240, 248, 256, 264, 272, 376};
    return offsets;
}

}  // namespace cashwire
