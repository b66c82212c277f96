#pragma once
// The workstation client calls as our programs bind them by name from libwtuxwstarn.so.
// Callers declare nothing of their own: the function-pointer types, the connection block,
// the flags, the error numbers and the push callback interface are here once.

#include <cstdint>

extern "C" {

// Connection block handed to tpinit (typed buffer "TPINIT").
struct TPINIT {
    char usrname[32];
    char cltname[32];
    char passwd[32];
    char grpname[32];
    int32_t flags;
    int32_t datalen;
    char data[1];  // datalen bytes of authentication data follow
};
constexpr int kTpinitFixedSize = 136;  // bytes before the authentication data
// Authentication data of a join made for a desk that has logged in: this tag, then the
// login's session. The back office lets the connection speak for that login while it lives.
constexpr const char kJoinSessionTag[] = "vc_session_id=";

using TPCONTEXT_T = int;
constexpr TPCONTEXT_T TPNULLCONTEXT = 0;
constexpr TPCONTEXT_T TPINVALIDCONTEXT = -1;

// tpinit flags
constexpr long TPMULTICONTEXTS = 0x20;

// call flags
constexpr long TPNOBLOCK = 0x1;
constexpr long TPSIGRSTRT = 0x2;
constexpr long TPNOREPLY = 0x4;
constexpr long TPNOTRAN = 0x8;
constexpr long TPNOTIME = 0x20;
constexpr long TPGETANY = 0x80;
constexpr long TPNOCHANGE = 0x100;

// tpsblktime flags: the time in milliseconds or seconds (the default), for the calling
// thread's next blocking call or for every later one of its context
constexpr long TPBLK_MILLISECOND = 0x1;
constexpr long TPBLK_SECOND = 0x2;
constexpr long TPBLK_NEXT = 0x4;
constexpr long TPBLK_ALL = 0x8;

// tpchkauth answers
constexpr int TPNOAUTH = 0;
constexpr int TPSYSAUTH = 1;
constexpr int TPAPPAUTH = 2;

// error numbers (gettperrno)
enum {
    TPEABORT = 1,
    TPEBADDESC = 2,
    TPEBLOCK = 3,
    TPEINVAL = 4,
    TPELIMIT = 5,
    TPENOENT = 6,
    TPEOS = 7,
    TPEPERM = 8,
    TPEPROTO = 9,
    TPESVCERR = 10,
    TPESVCFAIL = 11,
    TPESYSTEM = 12,
    TPETIME = 13,
    TPETRAN = 14,
    TPGOTSIG = 15,
    TPERMERR = 16,
    TPEITYPE = 17,
    TPEOTYPE = 18,
    TPERELEASE = 19,
    TPEHAZARD = 20,
    TPEHEURISTIC = 21,
    TPEEVENT = 22,
    TPEMATCH = 23,
    TPEDIAGNOSTIC = 24,
    TPEMIB = 25,
    TPMAXVAL = 26
};

}  // extern "C"

// The push client's callback object: a reference-counted interface whose methods follow the
// three reference-counting ones in this order. The library keeps a reference while the
// client is registered and calls Receive and Closed on a thread of its own.
struct IPushClientCallback {
    virtual long QueryInterface(const void* iid, void** object) = 0;
    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;
    virtual const char* GetClientName() = 0;
    virtual void Receive(const char* msgType, const char* keyWord, const char* msgId, const void* data, int len) = 0;
    virtual void Closed() = 0;
    virtual void Reserved() = 0;
};

extern "C" {
using PFN_tpinit = int (*)(TPINIT* tpinfo);
using PFN_tpinitex = int (*)(TPINIT* tpinfo, long flags);
using PFN_tpsetcontxt = int (*)(TPCONTEXT_T context, long flags);
using PFN_tpgetctxt = int (*)(TPCONTEXT_T* context, long flags);
using PFN_tpterm = int (*)();
using PFN_tpfree = void (*)(char* ptr);
using PFN_tpalloc = char* (*)(const char* type, const char* subtype, long size);
using PFN_tprealloc = char* (*)(char* ptr, long size);
using PFN_tpcall = int (*)(const char* svc, char* idata, long ilen, char** odata, long* olen, long flags);
// Synchronous call with a time-out in milliseconds: 0 when the service answered, otherwise a
// failure code with a zero-terminated text in *odata.
using PFN_tpcallex = int (*)(const char* svc, char* idata, long ilen, char** odata, long* olen, long flags, long timeoutMs,
                             long reserved);
using PFN_tpacall = int (*)(const char* svc, char* idata, long ilen, long flags);
// How long a blocking call waits before it fails with TPETIME; 0 goes back to the join's
// block time. A reply that a tpgetrply gave up on stays to be asked for again.
using PFN_tpsblktime = int (*)(int blktime, long flags);
using PFN_tpgetrply = int (*)(int* cd, char** odata, long* olen, long flags);
using PFN_Fget = int (*)(void* fbfr, unsigned int fieldid, int oc, char* value, unsigned int* maxlen);
using PFN_Fchg = int (*)(void* fbfr, unsigned int fieldid, int oc, const char* value, unsigned int len);
using PFN_Fadd = int (*)(void* fbfr, unsigned int fieldid, const char* value, unsigned int len);
using PFN_gettperrno = int (*)();
using PFN_gettpurcode = long (*)();
using PFN_tpchkauth = int (*)();
using PFN_tpstrerror = const char* (*)(int err);
using PFN_tuxgetenv = char* (*)(const char* name);
using PFN_tuxputenv = int (*)(const char* assignment);
// The level as the configuration names it ("ssl", "ukey", ...).
using PFN_setsafecfg = int (*)(const char* securityLevel, const char* certificateOrUser, const char* password);
using PFN_setproxy = int (*)(const char* kind, const char* ip, const char* port, const char* user, const char* password);
using PFN_regpushclient = long (*)(IPushClientCallback* callback);
using PFN_unregpushclient = int (*)(long handle);
using PFN_subscribe = int (*)(long handle, const char* msgType, const char* filter, char* errBuf);
using PFN_unsubscribe = int (*)(long handle, const char* all, const char* msgType, const char* filter, char* errBuf);
using PFN_pushmsg = int (*)(long handle, unsigned char kind, const char* msgType, const char* filter, const void* body,
                            int len, char* errBuf);
using PFN_getconnectstate = bool (*)();
using PFN_tpCallSvrAsynCallBack = int (*)(const char* svc, char* idata, long ilen, void* callback, long flags);
}

// Size of the push calls' error buffer; texts written into it are cut to fit.
constexpr int kPushErrorBufferSize = 1024;
