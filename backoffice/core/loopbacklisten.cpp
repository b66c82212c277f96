/*
 * Resolves a host name and walks the results until one loopback address can be bound and listened
 * on, passing over all others. The caller owns the returned descriptor and reads the port from
 * boundPort, which is written only on success.
 */
#include "backoffice/core/loopbacklisten.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

bool IsLoopback(const sockaddr* a)
{
    // IPv4 counts as loopback by its top byte, so the whole 127 block passes; the shift needs host
    // byte order, hence ntohl. IPv6 has a single loopback address.
    if (a->sa_family == AF_INET)
        return (ntohl(reinterpret_cast<const sockaddr_in*>(a)->sin_addr.s_addr) >> 24) == 127;
    if (a->sa_family == AF_INET6)
        return IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr);
    return false;
}

}  // namespace

int ListenOnLoopback(const QString& host, quint16 port, int backlog, quint16& boundPort, QString& why)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(host.toUtf8().constData(), service.c_str(), &hints, &list) != 0 || !list) {
        why = QStringLiteral("cannot resolve");
        return -1;
    }
    int fd = -1;
    // Stands if the loop finds no loopback address; a failed bind or listen replaces it.
    why = QStringLiteral("no loopback address");
    for (addrinfo* a = list; a && fd < 0; a = a->ai_next) {
        if (!IsLoopback(a->ai_addr))
            continue;
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, backlog) != 0) {
            // errno is read before close, which may change it.
            why = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(list);
    if (fd < 0)
        return -1;
    // Asked back from the socket because with port 0 the system picks the number at bind.
    // sockaddr_storage has room for either family.
    sockaddr_storage bound{};
    socklen_t len = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
    boundPort = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                                  : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    why.clear();
    return fd;
}
