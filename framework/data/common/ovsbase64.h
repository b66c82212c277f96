#pragma once
// Base64 of RFC 2045 in one run without line breaks; binary parameter values of the
// middleware dataset travel in it.

#include <QByteArray>
#include <QByteArrayView>

QByteArray Base64Encode(QByteArrayView bytes);
// Every byte outside the alphabet ("=", line breaks, blanks) is skipped; a trailing group
// of 3 letters gives 2 bytes, of 2 letters 1 byte, a lone letter nothing.
QByteArray Base64Decode(QByteArrayView text);
