#include "backoffice/core/connection.h"

#include <unistd.h>

namespace server {

bool Connection::hold(int64_t n, int64_t perConnection, int64_t total)
{
    if (inFlight.fetch_add(n) + n > perConnection) {
        inFlight -= n;
        return false;
    }
    if (totalInFlight->fetch_add(n) + n > total) {
        *totalInFlight -= n;
        inFlight -= n;
        return false;
    }
    return true;
}

void Connection::release(int64_t n)
{
    inFlight -= n;
    *totalInFlight -= n;
}

Connection::~Connection()
{
    if (totalInFlight)
        *totalInFlight -= inFlight.load();
    if (fd >= 0)
        ::close(fd);
}

}  // namespace server
