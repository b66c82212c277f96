#pragma once
// The text cipher of stored and sent passwords: AES-128 over one block holding the text
// zero-padded to 16 bytes, under the key zero-padded to 16 bytes, written as 32 upper-case
// hex digits. Texts and keys are GBK bytes; a key of 1 to 16 bytes, a text of at most 16.
// Same text and key always give the same cipher text (peers compare and store it).

#include <string>
#include <string_view>

enum TextCipherResult : int {
    kCipherOk = 0,
    kCipherLength = -1,   // key or text length out of range
    kCipherFormat = -2,   // a cipher text that is not 32 hex digits
    kCipherFailure = -3,  // the cipher library failed
};

constexpr int kCipherTextLength = 32;
constexpr int kCipherMaxPlainBytes = 16;
constexpr int kCipherMaxKeyBytes = 16;

int TextCipherEncrypt(std::string_view key, std::string_view text, std::string& out);
int TextCipherDecrypt(std::string_view key, std::string_view cipherText, std::string& out);
