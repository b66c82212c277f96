#pragma once
// The binding of the quote library (quoteapi.dll, here libquoteapi.so in the program
// folder). Every call checks the library's file in the program folder at that moment, so
// a library that appears or is replaced later is used at once; an export is looked up
// once per library bound, and a failure is never kept: it raises EHqException with the
// user's text on every call until the cause is gone. HqFreeBuffer and HqGetBufferSize,
// called for every push, go to the library bound from the program folder without
// checking its file again: a reply belongs to the library that made it. Any thread may
// call.
//
// Replies handed out are the library's; attach them to a record of hqpacket.h (which
// gives them back) or give them back with HqFreeBuffer.

#include "platform/quoteapi/quoteapi.h"
#include "quotes/hqstruct.h"

#include <QString>

#include <cstdint>

// The library's full path in the program folder.
QString HqLibraryPath();

void HqFreeBuffer(void* reply);
// The reply's length as the library tells it; -1 when it cannot (no reply of its own, or
// a library without that export).
int HqGetBufferSize(const void* reply);

void* HqQueryTrend(const QString& market, const QString& code, int flag = 0);
void* HqQueryHisTrend(const QString& market, const QString& code, int flag = 0);
void* HqQueryRealTime(const QString& market, const QString& code, int waitMs);
void* HqQueryTechDataEx(const QString& market, const QString& code, int count, int period);
double HqQueryYesterdayPrice(const QString& market, const QString& code);
// The contract's last Count trades (a TTickHQ reply), or nothing within WaitMs.
void* HqQueryLimitTick(const QString& Market, const QString& Code, int Count, int WaitMs);

// -1: the subscription failed.
int HqSubAutoPush(const QString& market, const QString& code, IHqCallBack* callback);
int HqUnSubAutoPush(const QString& market, const QString& code, IHqCallBack* callback);
int HqSubAutoPushLevel(const QString& market, const QString& code, IHqCallBack* callback);
int HqUnSubAutoPushLevel(const QString& market, const QString& code, IHqCallBack* callback);
int HqSubAutoPushEx(const QString& market, const QString& code, IHqCallBack* callback);
int HqUnSubAutoPushEx(const QString& market, const QString& code, IHqCallBack* callback);
// entries: count subscription entries of 7 bytes (market character + 6-character code).
int HqSubAutoPushMulti(std::uint8_t group, const char* entries, int count, IHqCallBack* callback);
int HqUnSubAutoPushMulti(std::uint8_t group, const char* entries, int count, IHqCallBack* callback);
int HqSubAutoPushMultiEx(std::uint8_t group, const char* entries, int count, IHqCallBack* callback);
int HqUnSubAutoPushMultiEx(std::uint8_t group, const char* entries, int count, IHqCallBack* callback);

// Request numbers (0 or below: not sent); HqGetReply gives the answer or nothing.
int HqQueryAsynRealTime(const QString& market, const QString& code);
int HqQueryAsynRealTimeEx(const QString& market, const QString& code);
void* HqGetReply(int request, int waitMs);

// The routine is called later on the library's thread with the receiver and the reply.
int HqQueryAsynHisTrendCallBack(const QString& market, const QString& code, int flag, HqReplyRoutine routine,
                                void* receiver);
int HqQueryAsynRealTimeCallBack(const QString& market, const QString& code, HqReplyRoutine routine, void* receiver);
int HqQueryAsynRealTimeExCallBack(const QString& market, const QString& code, HqReplyRoutine routine, void* receiver);
int HqQueryTransactionLevelCallBack(const QString& market, const QString& code, int count, HqReplyRoutine routine,
                                    void* receiver);

// channel: 0 mainland stocks, 1 Hong Kong, 2 futures; level 1 normal, 2 level-2.
// Below 0: the link failed. The password is passed on and never kept or logged here.
int HqConnect(std::uint8_t channel, const QString& host, int port, const QString& user, const QString& password,
              void* window, bool flag, int level);
void HqDisconnect(std::uint8_t channel);
// market: "1", "H" or "7".
bool HqCheckConnect(const QString& market);
int HqIsAllConnected();
QString HqGetAllStatus(int size = 1024);

// List subscriptions: split by market group, three group calls (0, 1, 2) even for a
// group without entries. Entries whose market is blank are skipped; a market outside the
// groups raises.
void SubscribeQuoteList(const char* entries, int count, IHqCallBack* callback);
void SubscribeQuoteListEx(const char* entries, int count, IHqCallBack* callback);
void UnsubscribeQuoteList(const char* entries, int count, IHqCallBack* callback);
void UnsubscribeQuoteListEx(const char* entries, int count, IHqCallBack* callback);

// Last price of a real-time (history-trend) reply; 0 without a reply. Futures raise
// "暂时不支持的类型！".
double GetRealTimePrice(const QString& market, const QString& code, int waitMs);
double GetHisTrendPrice(const QString& market, const QString& code, int flag = 0);

// The value of Key in the first section of <program>/config/hqserver.ini that holds it;
// "none" when the file or the key is missing.
QString ReadQuoteServerSetting(const QString& Key);
