#pragma once
// The shell's text cipher: libencrypt.so bound by name, the switch of the environment
// variable "DisableEncript", and the key builder of the four key modes, whose material
// comes from config/cipher.ini (see platform/encrypt/cipherkey.h).

#include <QByteArray>
#include <QString>

// False only when "DisableEncript" is exactly "true".
bool IsEncryptEnabled();
// Whether libencrypt.so and its two exports are there; the text says what is missing.
bool EncryptLibraryAvailable(QString* error = nullptr);

// Raises KwError "密钥类型错误" (mode outside 1 to 4) or "初始密钥长度不能大于15" (in GBK bytes).
void BuildCipherKey(int KeyMode, const QString& InitialKey, QByteArray& Key);

// Cipher mode 1 always, 2 only when ciphering is enabled, anything else returns Text as it
// is. Key mode 0 takes Key itself, 1 to 4 build the key from it. Raises KwError with the
// library's failure.
void kwEncryptEx(int KeyMode, const QString& Key, const QString& Text, QString& Result, int CipherMode);
void kwDecryptEx(int KeyMode, const QString& Key, const QString& Text, QString& Result, int CipherMode);
