#pragma once
// Stored passwords: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>", never the password.

#include <QByteArray>

constexpr int kDefaultPasswordIterations = 100000;

QByteArray HashPassword(const QByteArray& password, int iterations = kDefaultPasswordIterations);
// Constant-time comparison; a malformed record never matches.
bool VerifyPassword(const QByteArray& password, const QByteArray& stored);
