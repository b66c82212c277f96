/*
 * Packs messages into length-prefixed frames, unpacks them, and carries them over TCP. A frame is
 * a four-byte big-endian body length followed by the body, whose first byte is the kind. Writer
 * builds a frame in one buffer; ReadFrame and FrameSource return a body without its prefix, which
 * Reader then decodes field by field. FrameSource reads ahead and keeps the surplus, so a socket
 * read through it must not be read by other means as well.
 */
#include "platform/atmi/wire.h"

#include <arpa/inet.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace wire {

Writer::Writer(Kind kind, size_t room)
{
    buf_.reserve(std::max<size_t>(room, 16));
    // Holds the place of the length, which is known only when frame() fills it in.
    buf_.append(4, '\0');
    buf_.push_back(static_cast<char>(kind));
}

Writer& Writer::u8(uint8_t v)
{
    buf_.push_back(static_cast<char>(v));
    return *this;
}

Writer& Writer::u32(uint32_t v)
{
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    buf_.append(b, 4);
    return *this;
}

Writer& Writer::bytes(std::string_view v)
{
    u32(static_cast<uint32_t>(v.size()));
    buf_.append(v.data(), v.size());
    return *this;
}

const std::string& Writer::frame()
{
    // The length leaves out the prefix itself: a kind and one u32 make 9 bytes in the buffer and a
    // length of 5. It is worked out anew on each call, so fields may still be added afterwards.
    const uint32_t n = static_cast<uint32_t>(buf_.size() - 4);
    buf_[0] = char(n >> 24);
    buf_[1] = char(n >> 16);
    buf_[2] = char(n >> 8);
    buf_[3] = char(n);
    return buf_;
}

std::string Writer::take()
{
    frame();
    // The buffer is given away together with its length prefix, so the Writer must not be used
    // after this.
    return std::move(buf_);
}

Reader::Reader(std::string_view body) : body_(body)
{
    if (body_.empty())
        ok_ = false;
    else
        kind_ = static_cast<Kind>(static_cast<uint8_t>(body_[0]));
}

bool Reader::need(size_t n)
{
    // Subtracting avoids the overflow that pos_ + n could have. A failure sticks: later reads give
    // 0 or an empty view, so a caller can read all fields and check once at the end.
    if (!ok_ || body_.size() - pos_ < n) {
        ok_ = false;
        return false;
    }
    return true;
}

uint8_t Reader::u8()
{
    if (!need(1))
        return 0;
    return static_cast<uint8_t>(body_[pos_++]);
}

uint32_t Reader::u32()
{
    if (!need(4))
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(body_.data() + pos_);
    pos_ += 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

std::string_view Reader::bytes()
{
    const uint32_t n = u32();
    if (!need(n))
        return {};
    // The view points into the body and lives no longer than that does.
    std::string_view v = body_.substr(pos_, n);
    pos_ += n;
    return v;
}

bool ReadExact(int fd, void* buf, size_t n)
{
    auto* p = static_cast<char*>(buf);
    while (n > 0) {
        const ssize_t r = ::recv(fd, p, n, 0);
        if (r > 0) {
            p += r;
            n -= static_cast<size_t>(r);
        } else if (r == 0) {
            return false;
        } else if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

bool WriteAll(int fd, const void* buf, size_t n)
{
    const auto* p = static_cast<const char*>(buf);
    while (n > 0) {
        // MSG_NOSIGNAL turns writing to a closed connection into an error return instead of a
        // SIGPIPE that would end the process.
        const ssize_t r = ::send(fd, p, n, MSG_NOSIGNAL);
        if (r > 0) {
            p += r;
            n -= static_cast<size_t>(r);
        } else if (r < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

ReadResult ReadFrame(int fd, std::string& body)
{
    unsigned char h[4];
    if (!ReadExact(fd, h, 4))
        return ReadResult::Closed;
    const uint32_t n = (uint32_t(h[0]) << 24) | (uint32_t(h[1]) << 16) | (uint32_t(h[2]) << 8) | uint32_t(h[3]);
    // Checked before the resize, so a length from the peer cannot ask for more memory than the
    // limit.
    if (n > kMaxFrameBytes)
        return ReadResult::TooLarge;
    if (n == 0)
        return ReadResult::Empty;
    body.resize(n);
    if (!ReadExact(fd, body.data(), n))
        return ReadResult::Closed;
    return ReadResult::Frame;
}

// Makes at least need bytes available from begin_. Returns 1 when they are there, 0 when the
// connection ended or failed, and -1 when the time ran out; bytes already received are kept in
// that case.
int FrameSource::fill(size_t need, std::chrono::steady_clock::time_point deadline, bool bounded)
{
    if (end_ - begin_ >= need)
        return 1;
    // The buffer keeps its size (growing it zero-fills): the bytes left are moved to its start.
    if (begin_ > 0) {
        std::memmove(buf_.data(), buf_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == 0 && need <= 64 * 1024 && buf_.size() > 1024 * 1024) {
        buf_.resize(64 * 1024);  // a large frame has gone: give its room back
        buf_.shrink_to_fit();
    }
    if (buf_.size() < std::max<size_t>(need, 64 * 1024))
        buf_.resize(std::max<size_t>(need, 64 * 1024));
    while (end_ < need) {
        // One system call per read: the wait is the socket's own time-out.
        int flags = 0;
        if (bounded) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            // Less than a millisecond rounds down to 0, and a socket time-out of 0 would mean
            // waiting for ever, so that case must not reach limitWait.
            if (left > 0)
                limitWait(int(left));
            else
                flags = MSG_DONTWAIT;  // the time is up: only what is there already
        } else {
            limitWait(0);
        }
        // Asks for all the free room and not just need, so several small frames can arrive in one
        // call.
        const ssize_t r = ::recv(fd_, buf_.data() + end_, buf_.size() - end_, flags);
        if (r > 0) {
            end_ += static_cast<size_t>(r);
            continue;
        }
        if (r == 0)
            return 0;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return 0;
        // The socket's wait ran out; the time-out may still be ahead (the wait ends on a tick).
        if (!bounded)
            continue;
        if (flags == MSG_DONTWAIT || std::chrono::steady_clock::now() >= deadline)
            return -1;
    }
    return 1;
}

void FrameSource::limitWait(int ms)
{
    // Saves a system call when the present time-out is between half the wanted one and all of it:
    // 600 is kept for 1000, 400 is not. Waking early is harmless, as fill checks the deadline and
    // waits again.
    if (ms == waitMs_ || (ms > 0 && waitMs_ > 0 && waitMs_ <= ms && waitMs_ * 2 >= ms))
        return;
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    if (::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) == 0)
        waitMs_ = ms;
}

ReadResult FrameSource::next(std::string_view& body, int timeoutMs)
{
    // A negative time waits without limit; 0 takes only what has already arrived.
    const bool bounded = timeoutMs >= 0;
    const auto deadline = bounded ? std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs)
                                  : std::chrono::steady_clock::time_point{};
    return read(body, deadline, bounded);
}

ReadResult FrameSource::next(std::string_view& body, std::chrono::steady_clock::time_point deadline)
{
    return read(body, deadline, true);
}

ReadResult FrameSource::read(std::string_view& body, std::chrono::steady_clock::time_point deadline, bool bounded)
{
    const int head = fill(4, deadline, bounded);
    if (head <= 0)
        return head < 0 ? ReadResult::TimedOut : ReadResult::Closed;
    const auto* h = reinterpret_cast<const unsigned char*>(buf_.data() + begin_);
    const uint32_t n = (uint32_t(h[0]) << 24) | (uint32_t(h[1]) << 16) | (uint32_t(h[2]) << 8) | uint32_t(h[3]);
    if (n > kMaxFrameBytes)
        return ReadResult::TooLarge;
    if (n == 0)
        return ReadResult::Empty;
    // begin_ has not moved yet, so after a time-out the next call starts again at the same prefix.
    // This call may move the buffer, so h must not be used after it.
    const int rest = fill(4 + size_t(n), deadline, bounded);
    if (rest <= 0)
        return rest < 0 ? ReadResult::TimedOut : ReadResult::Closed;
    // Valid only until the next read, which may move or overwrite the buffer.
    body = std::string_view(buf_.data() + begin_ + 4, n);
    begin_ += 4 + size_t(n);
    return ReadResult::Frame;
}

bool ParseAddress(std::string_view text, std::string& host, uint16_t& port)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    if (text.substr(0, 2) == "//")
        text.remove_prefix(2);
    // The last colon separates the port, so "//[::1]:7000" gives host "::1" and port 7000.
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 >= text.size())
        return false;
    std::string_view h = text.substr(0, colon);
    if (h.size() >= 2 && h.front() == '[' && h.back() == ']')
        h = h.substr(1, h.size() - 2);
    unsigned long p = 0;
    for (char c : text.substr(colon + 1)) {
        if (c < '0' || c > '9')
            return false;
        p = p * 10 + unsigned(c - '0');
        // Tested after each digit, so a long row of digits cannot overflow p.
        if (p > 65535)
            return false;
    }
    if (p == 0)
        return false;
    host.assign(h);
    port = static_cast<uint16_t>(p);
    return true;
}

void TuneSocket(int fd)
{
    // Small frames go out at once instead of being held back to be joined with later data.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

int ConnectTcp(const std::string& host, uint16_t port, std::string& errorText)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    if (rc != 0) {
        errorText = "cannot resolve " + host + ": " + gai_strerror(rc);
        return -1;
    }
    int fd = -1;
    int lastErrno = 0;
    // Tries the resolved addresses in order and keeps the first that connects; the caller then
    // owns the descriptor.
    for (addrinfo* a = list; a; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            lastErrno = errno;
            continue;
        }
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0)
            break;
        // Saved before close, which may change errno.
        lastErrno = errno;
        ::close(fd);
        fd = -1;
    }
    ::freeaddrinfo(list);
    if (fd < 0) {
        errorText = "cannot connect to " + host + ":" + service + ": " + std::strerror(lastErrno);
        return -1;
    }
    TuneSocket(fd);
    return fd;
}

}  // namespace wire
