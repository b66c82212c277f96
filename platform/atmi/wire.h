#pragma once
// The framing both ends of the workstation link speak: a 4-byte big-endian length, then a
// body whose first byte is the frame kind. Fields are fixed-width big-endian integers and
// length-prefixed byte strings. Everything is bounds-checked: a frame that lies about its
// sizes is refused, never read past.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wire {

// One step of a short spin on either end of the link: tells the processor that this thread
// only waits, on every architecture that has such a hint.
inline void SpinPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    asm volatile("yield" ::: "memory");
#endif
}

// A length prefix above this is refused before anything is allocated.
constexpr uint32_t kMaxFrameBytes = 64u * 1024u * 1024u;
// A call's reply may be larger than a frame: the back office sends it in pieces of at most
// kReplyPieceBytes (CallReplyPart frames, then the CallReply with the last piece), and the
// workstation joins them. Only joined sessions make calls, so only they get such replies.
constexpr uint32_t kReplyPieceBytes = 4u * 1024u * 1024u;
// The whole of one reply; it must stay below what a connection may have queued.
constexpr uint32_t kMaxReplyBytes = 192u * 1024u * 1024u;

enum class Kind : uint8_t {
    // workstation -> back office
    Init = 0x01,
    Call = 0x02,
    Subscribe = 0x03,
    Unsubscribe = 0x04,
    Publish = 0x05,
    Unregister = 0x06,
    Term = 0x07,
    // back office -> workstation
    InitReply = 0x81,
    CallReply = 0x82,
    Ack = 0x83,
    Push = 0x84,
    CallReplyPart = 0x85,  // call id, the whole reply's size, one piece of its data
};

class Writer {
public:
    // room: the bytes the frame is expected to take, so that it is allocated once.
    explicit Writer(Kind kind, size_t room = 64);
    Writer& u8(uint8_t v);
    Writer& u32(uint32_t v);
    Writer& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    Writer& bytes(std::string_view v);
    // The finished frame, length prefix included.
    const std::string& frame();
    // The same, taken out of the writer.
    std::string take();

private:
    std::string buf_;
};

class Reader {
public:
    // body: the frame without its length prefix.
    explicit Reader(std::string_view body);
    Kind kind() const { return kind_; }
    bool ok() const { return ok_; }
    // After the last field: true when every byte was consumed and nothing overran.
    bool done() const { return ok_ && pos_ == body_.size(); }
    uint8_t u8();
    uint32_t u32();
    int32_t i32() { return static_cast<int32_t>(u32()); }
    std::string_view bytes();

private:
    bool need(size_t n);
    std::string_view body_;
    size_t pos_ = 1;
    Kind kind_{};
    bool ok_ = true;
};

// Blocking socket helpers; false on a closed or broken socket.
bool ReadExact(int fd, void* buf, size_t n);
bool WriteAll(int fd, const void* buf, size_t n);

enum class ReadResult { Frame, Closed, TooLarge, Empty, TimedOut };
// Reads one frame body into body.
ReadResult ReadFrame(int fd, std::string& body);

// Frames of one socket, read in large chunks: whole frames per recv where they fit, never a
// byte at a time.
class FrameSource {
public:
    explicit FrameSource(int fd) : fd_(fd) { }
    // body stays valid until the next call. timeoutMs < 0 waits as long as it takes;
    // otherwise TimedOut when no whole frame came in time (what did come is kept).
    ReadResult next(std::string_view& body, int timeoutMs = -1);
    // The same, by a deadline of the caller's (what came before it is still taken).
    ReadResult next(std::string_view& body, std::chrono::steady_clock::time_point deadline);

private:
    // 1 enough bytes, 0 closed, -1 timed out (only when bounded).
    int fill(size_t need, std::chrono::steady_clock::time_point deadline, bool bounded);
    ReadResult read(std::string_view& body, std::chrono::steady_clock::time_point deadline, bool bounded);
    // The socket's own receive time-out (0: none) waits instead of a poll before each read;
    // set only when the one it has would wait too long, or far too short.
    void limitWait(int ms);
    int fd_;
    int waitMs_ = 0;  // the socket's receive time-out now
    std::string buf_;
    size_t begin_ = 0, end_ = 0;
};

// "//host:port", "host:port" -> host and port; false when malformed.
bool ParseAddress(std::string_view text, std::string& host, uint16_t& port);
// Connected TCP socket (TCP_NODELAY) or -1 with errorText set.
int ConnectTcp(const std::string& host, uint16_t port, std::string& errorText);
void TuneSocket(int fd);

}  // namespace wire
