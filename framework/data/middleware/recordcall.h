#pragma once
// The packed-record call business code makes: the request sent over CallServiceBinary, the
// reply opened and its ErrCode/ErrMsg checked in one place.

#include "framework/data/middleware/bizpacket2impl.h"

#include <QString>

// Every record service answers within the hour.
inline constexpr int kRecordCallTimeOut = 3600000;

// Whose the reply's ErrCode is: the whole call's (on its first row), or each row's own (a
// batch answers every order in its row, and the caller reports them one by one).
enum class TReplyErrCode { OfTheCall, OfEachRow };

// 0 with the reply opened on its first row (an empty reply opens with no dataset). A failed
// call gives the middleware's code with its text ("(code)message") in Fail and leaves the
// reply closed; with OfTheCall, a reply whose first row carries a non-zero ErrCode gives that
// code with its ErrMsg ("(code)" when it has none) and stays open on that row, so a caller can
// read the rest of a refusal (RecordCallRefused tells the two failures apart).
int CallRecordService(const QString& Service, const TBiz2Packer& Request, TBiz2Unpacker& Reply, QString& Fail,
                      int TimeOut = kRecordCallTimeOut, TReplyErrCode ErrCode = TReplyErrCode::OfTheCall);
// The rows' results left to the caller: only a call that fails on its way fails.
inline int CallRowsService(const QString& Service, const TBiz2Packer& Request, TBiz2Unpacker& Reply, QString& Fail,
                           int TimeOut = kRecordCallTimeOut)
{
    return CallRecordService(Service, Request, Reply, Fail, TimeOut, TReplyErrCode::OfEachRow);
}

// After a non-zero CallRecordService: the service answered and refused, rather than the call
// failing on its way.
inline bool RecordCallRefused(const TBiz2Unpacker& Reply)
{
    return Reply.GetDatasetCount() > 0;
}
