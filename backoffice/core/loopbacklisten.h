#pragma once
// A listening TCP socket on a loopback address only: the back office's side channels (admin,
// settlement cash server) are driven by whoever reaches them.

#include <QString>

// The socket (close-on-exec) on the first loopback address host resolves to, port 0 a free
// one; -1 with why ("cannot resolve" when host names nothing, "no loopback address", or the
// system's text) otherwise. boundPort is the port taken.
int ListenOnLoopback(const QString& host, quint16 port, int backlog, quint16& boundPort, QString& why);
