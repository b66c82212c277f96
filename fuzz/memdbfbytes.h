#pragma once
// Store-file bytes for the fuzz targets. A record count beyond the file costs a second of
// read retries per input (the table waits for a writer half-way through its append), so
// the targets bring such counts down to what the file holds and the time goes into
// descriptors and records instead.

#include <QByteArray>

#include <cstdint>

// The whole records past the header, by the header length and the descriptors' widths
// (a character field's high length byte in its decimals when that makes the header's record
// length, as the table reads them); -1 for bytes too short for a header or of the other
// kind (0x5A).
inline int MemDbfWholeRecords(const QByteArray& bytes)
{
    if (bytes.size() < 32 || uint8_t(bytes[12]) == 0x5A)
        return -1;
    const int headerLength = uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8;
    const int fields = (headerLength - 32) / 54;
    const auto recordLength = [&](bool highInDecimals) {
        int length = 1;
        for (int i = 0; i < fields && 32 + 54 * i + 40 < bytes.size(); ++i) {
            const char* d = bytes.constData() + 32 + 54 * i;
            length += uint8_t(d[38]) | uint8_t(d[40]) << 8;
            if (highInDecimals && d[33] == 'C' && d[40] == 0)
                length += uint8_t(d[39]) << 8;
        }
        return length;
    };
    const int wide = recordLength(true);
    const int length = wide == (uint8_t(bytes[10]) | uint8_t(bytes[11]) << 8) ? wide : recordLength(false);
    return bytes.size() > headerLength ? int((bytes.size() - headerLength) / length) : 0;
}

inline uint32_t MemDbfRecordCount(const QByteArray& bytes)
{
    return uint8_t(bytes[4]) | uint8_t(bytes[5]) << 8 | uint8_t(bytes[6]) << 16 | uint32_t(uint8_t(bytes[7])) << 24;
}

inline void SetMemDbfRecordCount(QByteArray& bytes, int count)
{
    for (int k = 0; k < 4; ++k)
        bytes[4 + k] = char((count >> (8 * k)) & 0xFF);
}
