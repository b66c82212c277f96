#include "backoffice/core/connection.h"

#include <unistd.h>

namespace server {

Connection::~Connection()
{
    if (fd >= 0)
        ::close(fd);
}

}  // namespace server
