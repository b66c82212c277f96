#pragma once
// Our fax client library (libfaxclient.so), linked by the fax bridge. Texts are
// zero-terminated GBK bytes. Two back-ends, chosen in "config/faxclient.ini" [FaxClient]
// Backend: "spool" (a job folder, for tests and the demo) and "hylafax" (the station's
// HylaFAX server through the hylafax-client programs).
//
// Status codes and their texts: 0 未发送, 1 待重发, 2 已分发, 3 发送中, 4 已撤消,
// 5 发送成功, 6 发送失败.

#include <cstdint>

// Status query record handed to GetFaxStatus: 288 bytes.
struct TFaxStatusQuery {
    int32_t operatorNo;
    char faxNumber[25];
    char fileName[256];
    char reserved[3];
};
static_assert(sizeof(TFaxStatusQuery) == 288);

// One record of the status array: only the status code text at offset 285 is relied on.
struct TFaxStatusRecord {
    int32_t taskNo;
    char faxNumber[25];
    char fileName[256];
    char statusCode[16];
    char reserved[39];
};
static_assert(sizeof(TFaxStatusRecord) == 340);

extern "C" {

int32_t SetFaxParams(int32_t mode, const char* params, const char* application);
bool SendFax(const char* faxNumber, const char* path, const char* operatorNo);
bool RevokeFax(const char* faxNumber, const char* path, const char* operatorNo);
// *result: elements "<x>count</x><x>record</x>..." with records of 11 "|" fields; free it
// with FreeVarMem. An empty fax number lists every fax.
bool QueryFaxStr(const char* faxNumber, const char* fileName, const char* operatorNo, char** result);
// *records: a block whose 32-bit count stands just before the first record; free it with
// free(reinterpret_cast<char*>(*records) - 4).
bool GetFaxStatus(const TFaxStatusQuery* query, int32_t reserved, TFaxStatusRecord** records);
bool DecodeFaxStatus(int32_t code, char** text);
bool DeleteTask(int32_t taskNo);
bool IncPrior(int32_t taskNo);
void FreeVarMem(char* text);

// Spool back-end only, for tests and the `faxspool` command.
// Sets a job's status code (0..6); false for an unknown task.
bool FaxSpoolSetStatus(int32_t taskNo, int32_t status);
// Answers every later QueryFaxStr with this text (null: back to the real listing).
void FaxSpoolScriptQuery(const char* text);
// Scripted outcome of DeleteTask/IncPrior ("delete" or "prior"): 1 true, 0 false, 2 raise,
// -1 back to the real answer.
void FaxSpoolScriptOutcome(const char* operation, int32_t outcome);
// How many QueryFaxStr calls reached the back-end since the library was loaded.
int32_t FaxSpoolQueryCount();

}  // extern "C"
