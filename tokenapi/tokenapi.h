#pragma once
// The USB-key library (libtokenapi.so): the operator's data and certificate on a PKCS#11
// token, and notices when the key is inserted or removed. Plain C interface, bound by name.
//
// Texts are zero-terminated single-byte strings (GBK where they are not ASCII); results are
// 0 for success or a negative code (a PKCS#11 code for a refused PIN change), with the text
// of the call's first error from GetErrMsg. Buffers handed out by GetUkeyInfo/GetPfxFile
// belong to the caller, who gives them back with FreeUkeyData (it wipes them).

#include <cstdint>

extern "C" {

// Called on the library's watch thread: 1 = the watched key was inserted, 2 = it was removed.
typedef void (*TokenNoticeProc)(int32_t event);

typedef int32_t (*DestroyPKCSContextFunc)();
typedef const char* (*GetErrMsgFunc)();
typedef int32_t (*GetPfxFileFunc)(const char* pin, const char* label, char** certData, int32_t* certLength,
                                  char** passwordData, int32_t* passwordLength);
typedef int32_t (*GetUkeyInfoFunc)(const char* label, char** data, int32_t* length);
typedef int32_t (*LoadPKCSContextFunc)(TokenNoticeProc callback);
typedef int32_t (*SetUserPinFunc)(const char* oldPin, int32_t oldLength, const char* newPin, int32_t newLength);
typedef int32_t (*WritePfxFileFunc)(const char* pin, const char* label, const char* fileName, const char* certPassword);
typedef int32_t (*WriteUkeyInfoFunc)(const char* label, const char* data);
typedef void (*FreeUkeyDataFunc)(void* data);

}  // extern "C"

// Result codes.
enum : int32_t {
    TOKEN_OK = 0,
    TOKEN_INIT_FAILED = -1,
    TOKEN_NO_KEY = -2,
    TOKEN_SESSION_FAILED = -3,
    TOKEN_FILE_FAILED = -4,
    TOKEN_OPEN_SESSION_FAILED = -32,
    TOKEN_LOGIN_FAILED = -33,
    TOKEN_READ_FAILED = -34,
    TOKEN_NO_OBJECT = -35,
    TOKEN_WRITE_FAILED = -36,
};

// Label suffix of a certificate's password object.
inline constexpr const char* kPfxPasswordSuffix = "|PfxPwd";
