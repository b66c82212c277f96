#pragma once
// The main program's service API, found by name in the running executable each time a
// service is used: a deliverable loads where a service is missing and fails only on use.
//
// Export signatures (see exportdef.h for the text convention):
//   int  ExecuteSQL(const char16_t* sql, int reserved)
//   void GetActiveMenuNo/GetSessionID/GetLoginID/GetOperatorNo/GetCompanyNo/
//        GetComputerName/GetMac/GetIP/GetVolInfo(char16_t* value, int size)
//   void WriteLog(int level, const char16_t* text)
//   int  GetHqMode(), GetHQLevel()
//   long long GetSystemDateTime()          local date-time, ms since the epoch
//   bool IsDebug(), GetMountAutoSet(), GetSecConfirm(), GetNextdayEntrConfirm(),
//        GetResConfirm(), GetRefFundAsset()
//   int  ExecuteInThread(void (*proc)(void* data, const char16_t* name), void* data,
//                        const char16_t* name)
//   int  PushMsg(unsigned char kind, const char16_t* msgNo, const char16_t* filter,
//                const char* packed, int packedLen, char16_t* errMsg, int errSize)
// An export that fails throws std::runtime_error; the wrappers raise it as KwError.

#include <QDateTime>
#include <QString>

class TBizPacker;

namespace tarn_host {
using TThreadProc = void (*)(void* data, const char16_t* name);
}

// The export's entry point; raises KwError "<program>文件中未找到函数<name>" when missing.
void* FindHostFunction(const char* name);

int ExecuteSQL(const QString& SQL, int Reserved);
void GetActiveMenuNo(QString& MenuNo);
void WriteLog(int Level, const QString& Text);
void GetSessionID(QString& SessionID);
void GetLoginID(QString& LoginID);
void GetOperatorNo(QString& OperatorNo);
void GetCompanyNo(QString& CompanyNo);
int GetHqMode();
QDateTime GetSystemDateTime();
bool IsDebug();
void GetComputerName(QString& Value);
void GetMac(QString& Value);
void GetIP(QString& Value);
void GetVolInfo(QString& Value);
bool GetMountAutoSet();
bool GetSecConfirm();
bool GetNextdayEntrConfirm();
bool GetResConfirm();
bool GetRefFundAsset();
int ExecuteInThread(tarn_host::TThreadProc Proc, void* Data, const QString& Name);
int PushMsg(quint8 Kind, const QString& MsgNo, const QString& Filter, const TBizPacker& Packer,
            QString& ErrMsg);
int GetHQLevel();
