#pragma once
// The middleware's workstation library, bound by name at run time, and the two calls through
// which business code reaches the back office's named services.

#include "platform/atmi/atmi.h"

#include <QString>

#include <functional>

// Entry points in binding order; a slot stays empty when the library lacks the name.
enum TuxedoSlot {
    slot_tpinit,
    slot_tpinitex,
    slot_tpsetcontxt,
    slot_tpterm,
    slot_tpfree,
    slot_tpalloc,
    slot_tpcall,
    slot_tpcallex,
    slot_tpacall,
    slot_tpgetrply,
    slot_Fget,
    slot_Fchg,
    slot_Fadd,
    slot_gettperrno,
    slot_gettpurcode,
    slot_tpchkauth,
    slot_tpstrerror,
    slot_tuxgetenv,
    slot_tuxputenv,
    slot_setsafecfg,
    slot_setproxy,
    slot_regpushclient,
    slot_unregpushclient,
    slot_subscribe,
    slot_unsubscribe,
    slot_pushmsg,
    slot_getconnectstate,
    slot_tpCallSvrAsynCallBack,
    slot_tpgetctxt,
    slot_tpsblktime,
    TuxedoSlotCount
};

extern const char* const TuxedoEntryNames[TuxedoSlotCount];

struct TTuxedoClient {
    void* Handle = nullptr;
    void* Entries[TuxedoSlotCount] = {};

    template <typename Fn>
    Fn Entry(TuxedoSlot slot) const
    {
        return reinterpret_cast<Fn>(Entries[slot]);
    }
};

// Loads the library (the one already mapped, else by file name) and fills the table.
// Raises KwError "找不到文件<file>, 请确认是否已经安装Tuxedo客户端!" when it cannot be found,
// <file> being the Linux file looked for. Binds once per deliverable; later calls return.
void BindTuxedoClient();
// The table of this deliverable (binds first when needed).
const TTuxedoClient& TuxedoClient();
// The binding itself, for a given library name ("wtuxwstarn.dll"); false with the text.
bool LoadTuxedoLibrary(const QString& dllName, TTuxedoClient& client, QString& errorText);

// Joins the middleware with TUXEDO_NAME and TUXEDO_PASS; 0, or -1 with ErrText.
int TuxedoInitFromEnv(QString& ErrText);
// Leaves the calling thread's context: a thread that joined for itself leaves before it ends,
// or its link to the back office and the link's reader stay until the process ends.
void TuxedoTermThread();
// The join block's data after the desk's login: its session, tagged, so that every link of
// the process speaks for that login (never the password). Empty before the login.
QByteArray LoginSessionJoinData();

// The calling thread's middleware context (TPNULLCONTEXT when it has joined none), and its
// adoption by another thread: joined with TPMULTICONTEXTS, a new thread has no context, so a
// worker that calls services on its creator's session takes the creator's context first.
TPCONTEXT_T CurrentTuxedoContext();
bool AdoptTuxedoContext(TPCONTEXT_T Context);

// Tag-text call over "STRING" buffers, the session element appended to the request.
// 0 with the reply text, the reply's non-zero ErrCode with "(code)ErrMsg", or -1 with the
// failure text.
int CallService(const QString& Service, const QString& Request, QString& Reply);
int CallService(const QString& Service, const QString& Request, QString& Reply, int ReplySize, bool Reserved);

// Packed-record call over "CARRAY" buffers with a time-out in milliseconds. OutBuf is
// always allocated (std::malloc; the caller frees it with std::free): on success it holds
// the OutLen reply bytes, otherwise a zero-terminated failure text.
int CallServiceBinary(const QString& Service, const char* Data, int DataLen, char*& OutBuf, int& OutLen, int TimeOut);

// The same packed-record call in two steps, so that the caller works while the service runs:
// Send asks (tpacall) and returns at once; Receive waits up to TimeOut ms for the answer and
// gives what CallServiceBinary gives for it (the same blocks; a failure as "(code)" + text,
// a service's own failure with its code). Both on the thread whose context sent the call; a
// call sent and never received is collected and dropped when the object goes.
class TBinaryCallInFlight {
public:
    TBinaryCallInFlight() = default;
    ~TBinaryCallInFlight();
    TBinaryCallInFlight(const TBinaryCallInFlight&) = delete;
    TBinaryCallInFlight& operator=(const TBinaryCallInFlight&) = delete;

    // 0 when the call is on its way; otherwise the failure, which Receive then gives.
    int Send(const QString& Service, const char* Data, int DataLen);
    // Asked and not yet received.
    bool Pending() const { return descriptor_ > 0; }
    int Receive(char*& OutBuf, int& OutLen, int TimeOut);

private:
    int descriptor_ = 0;
    int failure_ = 0;  // of Send
    QByteArray failureText_;
};

// The same call sent with tpacall and waited for on the calling thread: the reply is asked
// for without blocking, 10 ms apart for the first 200 polls and 500 ms apart after that, and
// Progress (when given) hears the time since sending, in days, after each poll without a
// reply. tpgetrply's result with the reply bytes, or -1 with a failure text; OutBuf as above.
using TAsyncProgress = std::function<void(double ElapsedDays)>;
int CallServiceAsync(const QString& Service, const char* Data, int DataLen, char*& OutBuf, int& OutLen,
                     const TAsyncProgress& Progress);
// The waits between polls; tests pin them (empty: really sleep).
void SetAsyncPollSleep(std::function<void(int ms)> Sleep);
