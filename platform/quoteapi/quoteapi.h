#pragma once
// The quote library as its callers bind it (libquoteapi.so, every export looked up by
// name at each call). Texts are zero-terminated ASCII (market number, code, host, user);
// the password is the clear text the link needs and is never logged.
//
// Replies are buffers owned by the library: every one handed out (query results and
// OnHqData) must go back through FreeBuffer. GetBufferSize tells a reply's length so that
// readers never trust the counts inside it alone.

#include <cstdint>

// Push callback. Slot order is part of the contract: the three reference-counting slots,
// then the four operations. All of them are called on the library's own thread; a
// receiver queues what it gets and shows it from its main thread. A callback must not
// subscribe or query (those wait for that very thread); unsubscribing is fine, and once
// an unsubscribe returns no callback of that receiver runs any more.
class IHqCallBack {
public:
    virtual std::int32_t QueryInterface(const void* iid, void** object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;
    // A pushed reply of length bytes; the receiver owns it and frees it with FreeBuffer.
    // The two words are the channel and the subscription kind; receivers ignore them.
    virtual void OnHqData(std::int32_t channel, std::int32_t kind, void* reply, std::int32_t length) = 0;
    virtual void OnHqNotify(std::int32_t code) = 0;
    virtual void OnHqConnect() = 0;
    virtual void OnHqDisconnect() = 0;

protected:
    ~IHqCallBack() = default;
};

// Completion routine of the callback queries: called once on the library's thread with
// the receiver given to the query and the reply (owned by the receiver from then on).
using HqReplyRoutine = void (*)(void* receiver, void* reply);

// Channels of ConnectHq / DisConnectHq.
enum : std::uint8_t { kHqChannelStock = 0, kHqChannelHongKong = 1, kHqChannelFutures = 2 };

extern "C" {
using FreeBufferFn = void (*)(void* reply);
using GetBufferSizeFn = std::int32_t (*)(const void* reply);  // -1 for no reply of ours
using QueryTrendFn = void* (*)(const char* market, const char* code, std::int32_t flag);
using QueryHisTrendFn = void* (*)(const char* market, const char* code, std::int32_t flag);
using QueryRealTimeFn = void* (*)(const char* market, const char* code, std::int32_t waitMs);
using QueryTechDataExFn = void* (*)(const char* market, const char* code, std::int32_t count, std::int32_t period);
// The last count trades of a futures contract, oldest first, with their open interest.
using QueryLimitTickFn = void* (*)(const char* market, const char* code, std::int32_t count, std::int32_t waitMs);
using QueryYesterdayPriceFn = double (*)(const char* market, const char* code);
using SubAutoPushFn = std::int32_t (*)(const char* market, const char* code, IHqCallBack* callback);
using SubAutoPushMultiFn = std::int32_t (*)(std::uint8_t group, const char* entries, std::int32_t count,
                                            IHqCallBack* callback);
using QueryAsynRealTimeFn = std::int32_t (*)(const char* market, const char* code);
using GetHqReplyFn = void* (*)(std::int32_t request, std::int32_t waitMs);
using QueryAsynHisTrendCallBackFn = std::int32_t (*)(const char* market, const char* code, std::int32_t flag,
                                                     HqReplyRoutine routine, void* receiver);
using QueryAsynRealTimeCallBackFn = std::int32_t (*)(const char* market, const char* code, HqReplyRoutine routine,
                                                     void* receiver);
using QueryTransactionLevelCallBackFn = std::int32_t (*)(const char* market, const char* code, std::int32_t count,
                                                         HqReplyRoutine routine, void* receiver);
// Result below 0: the link failed. The window handle is accepted and not used.
using ConnectHqFn = std::int32_t (*)(std::uint8_t channel, const char* host, std::int32_t port, const char* user,
                                     const char* password, void* window, bool flag, std::int32_t level);
using DisConnectHqFn = void (*)(std::uint8_t channel);
using CheckConnectFn = bool (*)(const char* market);
using IsAllHqConnectedFn = std::int32_t (*)();
// Writes "{[name][detail][state]}" per channel, UTF-8, cut to size and zero-terminated.
using GetAllHqStatusFn = void (*)(char* text, std::int32_t size);
}

// Periods of QueryTechDataEx.
enum : std::int32_t {
    kHqPeriodDay = 16,
    kHqPeriodMin5 = 48,
    kHqPeriodMin15 = 64,
    kHqPeriodMin30 = 80,
    kHqPeriodMin60 = 96,
    kHqPeriodWeek = 128,
    kHqPeriodMonth = 144,
};
