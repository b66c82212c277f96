#pragma once
// One workstation link as the server keeps it: the bytes read and not yet framed, the
// frames not yet written, and who joined on it.

#include "backoffice/core/serviceregistry.h"
#include "backoffice/core/workers.h"

#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

namespace server {

// Frames before the join block's answer are small: a join block is a few names.
inline constexpr uint32_t kPreLoginFrameBytes = 8 * 1024;
// Frames up to this size may use the whole of the bytes in flight, larger ones only part.
inline constexpr uint32_t kSmallFrameBytes = 256 * 1024;
// A connection's replies and pushes not yet taken by the workstation, beyond which it is
// dropped (pushes have their own, smaller bound).
inline constexpr size_t kMaxBacklogBytes = 256u * 1024u * 1024u;

struct Connection {
    quint64 id = 0;
    // Bytes this connection holds of the frame being read and of its calls not yet answered;
    // counted also in the back office's total, which this points to.
    std::atomic<int64_t> inFlight{0};
    std::atomic<int64_t>* totalInFlight = nullptr;
    // Admits n more bytes unless this connection or the total would pass its bound.
    bool hold(int64_t n, int64_t perConnection, int64_t total);
    void release(int64_t n);
    // Reader only: what the frame being read holds, and the bytes of a refused frame still
    // to be thrown away as they come.
    int64_t frameHeld = 0;
    uint64_t discard = 0;

    int fd = -1;
    CallerIdentity caller;
    QString address;  // peer host, for login throttling
    Clock::time_point loginDeadline;
    bool refuseJoin = false;  // accepted beyond the connection limit

    // Read by the I/O thread before the join, then by the one worker that owns its reading.
    std::string in;
    size_t inBegin = 0;
    // The join block, started only once the I/O thread is done with `in`: from then on the
    // login thread and a worker may touch the buffer.
    std::string joinBlock;
    std::atomic<int> readEvents{0};  // events not yet taken by the owner; nonzero: owned
    // An event told of the peer's end or an error: the owner reads until the socket says so.
    std::atomic<bool> hangup{false};
    // Reader only: the service named last, as its bytes came and as text.
    std::string lastServiceBytes;
    QString lastService;
    std::atomic<bool> joined{false};
    std::atomic<bool> joining{false};

    std::atomic<bool> open{true};
    std::atomic<int> outstanding{0};

    std::mutex outMutex;
    std::deque<std::string> out;  // frames not yet written, the first one partly
    size_t outOffset = 0;
    size_t outBytes = 0;
    size_t pushBytes = 0;     // queued push bytes
    std::deque<bool> pushed;  // per queued frame: a push
    bool watchingWrite = false;
    QString joinedUser;  // under outMutex: read by other threads

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();
};

}  // namespace server
