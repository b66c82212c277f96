#pragma once
// Digests of whole files as lower-case hexadecimal text, the form the update lists carry.
// A file that cannot be opened or mapped (an empty one too) gives the digest of empty input,
// so it never matches a listed file.

#include <QString>

// 32 hexadecimal digits (RFC 1321).
QString ComputeFileMd5(const QString& FileName);
// 64 hexadecimal digits (FIPS 180-4).
QString ComputeFileSha256(const QString& FileName);
