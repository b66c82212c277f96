#pragma once
// The key builder's material and the settings file both sides read it from: four base
// texts of 15 bytes (one per key mode 1 to 4) and two masks of which the first 15 bytes are
// used. Every installation must use the same material to read what another enciphered,
// so it lives in "config/cipher.ini" of the program folder, with the defaults below when
// the file or a key is missing. The same file names the key of the client's stored
// connection passwords and the build's default certificate password.
//
//   [KeyBuilder]              [Config]
//   Base1=<15 characters>     PasswordKey=<initial key, at most 15 characters>
//   ...                       DefaultCertPass=<text>
//   Mask1=<32 hex digits>
//   Mask2=<32 hex digits>

#include <QByteArray>
#include <QString>

struct TCipherKeyMaterial {
    QByteArray Base[4];
    QByteArray Mask1, Mask2;
};

struct TCipherSettings {
    TCipherKeyMaterial Material;
    QString PasswordKey;      // initial key (mode 3) of tuxedo@pass and proxypasswd
    QString DefaultCertPass;  // ssl_certpass when the file has none
};

// "<program dir>/config/cipher.ini".
QString CipherSettingsFile();
TCipherSettings DefaultCipherSettings();
// The settings of that file; a missing file or key keeps its default, a malformed value
// raises KwError "密钥设置错误:" + key.
TCipherSettings LoadCipherSettings(const QString& path = CipherSettingsFile());

enum TBuildKeyResult : int { kKeyOk = 0, kKeyBadMode = 1, kKeyTooLong = 2, kKeyHoldsZero = 3 };

// Key of mode 1 to 4 from the initial key's GBK bytes (at most 15): the base text with the
// initial key's bytes laid over it under the first mask, then every byte under the second.
// A key holding a zero byte cannot cross the cipher's text interface and is refused.
int BuildCipherKeyBytes(int keyMode, const QByteArray& initialKey, const TCipherKeyMaterial& material, QByteArray& key);
