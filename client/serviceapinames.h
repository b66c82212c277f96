#pragma once
// The one list of the main program's exports. The link list of the executable is made from
// this file (client/CMakeLists.txt reads the quoted names), the service API answers its
// names from it and the shell probe calls them by it.

#include <QString>
#include <QStringList>

// The service API plug-ins call, in its documented order (ordinals 1 to 41).
inline constexpr const char* kServiceApiNames[] = {"LoadDLL",
                                                   "ChangeUserPassword",
                                                   "GetFlowInfoLastItems",
                                                   "GetFlowInfoCount",
                                                   "AddFlowInfo",
                                                   "FreeFlowInfoMgnt",
                                                   "InitFlowInfoMgnt",
                                                   "ShowFlowInfoQueryForm",
                                                   "ShowAbout",
                                                   "GetHQLevel",
                                                   "PushMsg",
                                                   "KillThread",
                                                   "ExecuteInThread",
                                                   "GetSubRealDeal",
                                                   "GetResConfirm",
                                                   "GetRefFundAsset",
                                                   "GetNextdayEntrConfirm",
                                                   "GetSecConfirm",
                                                   "GetMountAutoSet",
                                                   "GetVolInfo",
                                                   "GetIP",
                                                   "GetMac",
                                                   "GetComputerName",
                                                   "IsDebug",
                                                   "GetHqMode",
                                                   "GetCompanyNo",
                                                   "GetOperatorNo",
                                                   "GetSystemDateTime",
                                                   "GetLoginID",
                                                   "GetSessionID",
                                                   "FetchSQL",
                                                   "WriteLog",
                                                   "GetActiveMenuNo",
                                                   "WriteOperateLog",
                                                   "ExecuteSQL",
                                                   "HaveMenuRight",
                                                   "GetExtraMenuRightA",
                                                   "GetExtraMenuRight",
                                                   "GetDBConnection",
                                                   "GetSingleConnection",
                                                   "ApplicationMain"};

// Exported beside it: a connection handle of GetDBConnection goes back to the pool with it.
inline constexpr const char* kServiceApiCompanionNames[] = {"ReleaseDBConnection"};

// For the plug-in windows the program hosts: ShowMainFrame(0) brings the main window back.
inline constexpr const char* kHostFrameNames[] = {"ShowMainFrame"};

inline QStringList ServiceApiNameList()
{
    QStringList out;
    for (const char* name : kServiceApiNames)
        out << QString::fromLatin1(name);
    return out;
}
