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
//   void* LoadDLL(const char16_t* fileName)            module handle (program folder only)
//   bool ChangeUserPassword(const char16_t* operatorNo)
//   int  GetFlowInfoLastItems(int count, TFlowInfoItem* out, int capacity), GetFlowInfoCount(),
//        AddFlowInfo(const TFlowInfoItem*)
//   void FreeFlowInfoMgnt(), InitFlowInfoMgnt(void* window); void* ShowFlowInfoQueryForm()
//   void* ShowAbout(const char16_t* moduleId, const char16_t* parameter, char16_t* errorText,
//                   int errorSize)                    the opener signature
//   bool KillThread(int threadId), GetSubRealDeal()
//   int  FetchSQL(const char16_t* sql, int reserved, char16_t* value, int size)
//        the kind of the value written as text: 0 none, 1 int, 2 float, 3 text, 4 date-time
//        ("yyyy-MM-dd HH:mm:ss.zzz")
//   int  WriteOperateLog(const char16_t* opClass, const char16_t* opContent, const char16_t* remarks)
//   bool HaveMenuRight(const char16_t* menuNo, const char16_t* right)
//   void GetExtraMenuRightA(char16_t* rights, int size, void* window)
//   void GetExtraMenuRight(char16_t* rights, int size, const char16_t* menuNo)
//   void* GetDBConnection(const char16_t* name), GetSingleConnection(const char16_t* name)
//        an opaque handle, given back with ReleaseDBConnection(void*)
//   void* ApplicationMain()                            the QApplication
// An export that fails throws std::runtime_error; the wrappers raise it as KwError.

#include "framework/data/common/flowinfoitem.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

class TBizPacker;

// What FetchSQL reports about its value.
enum class TFetchKind { None = 0, Int = 1, Float = 2, Text = 3, DateTime = 4 };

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
// The host's date-time (the back office's clock, as the shell keeps it); the wall clock when
// the host does not answer.
QDateTime ServerNow();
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
int PushMsg(quint8 Kind, const QString& MsgNo, const QString& Filter, const TBizPacker& Packer, QString& ErrMsg);
int GetHQLevel();

void* LoadDLL(const QString& FileName);
bool ChangeUserPassword(const QString& OperatorNo);
bool KillThread(int ThreadId);
bool GetSubRealDeal();
// The first column of the first row, typed by the kind the program reports.
QVariant FetchSQL(const QString& SQL, int Reserved);
int WriteOperateLog(const QString& OpClass, const QString& OpContent, const QString& Remarks);
bool HaveMenuRight(const QString& MenuNo, const QString& Right);
void GetExtraMenuRightA(QString& Rights, void* Window);
void GetExtraMenuRight(QString& Rights, const QString& MenuNo);

// The flow information of an order module, handed to the main program's AddFlowInfo (found
// at each call; a missing export raises "[]加载AddFlowInfo函数失败!"): the item's position in
// the store, -1 for none.
int AddFlowInfo(const TFlowInfoItem& Item);
// Info type 1, business type 1; and info type 2, business type 4; dated now.
int AddEntrustFlowInfo(int SerialNo, const QString& Message);
int AddDealFlowInfo(int SerialNo, const QString& Message);
