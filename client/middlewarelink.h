#pragma once
// The shell's hold on the middleware connection: the workstation address, the security and
// proxy settings, joining with the environment's user and password, and ending the link.

#include <QString>

// tpterm when the library is bound; never raises.
void EndMiddlewareConnection();
// Whether the calling thread has joined and a link to the back office is up. Another thread's
// own link (a store's) does not count: calls from here never ride on it.
bool MiddlewareLinked();
// "name=value" into the workstation library's environment (and the process's).
void PutTuxEnv(const QString& assignment);
// setsafecfg(level, certificate path or user, password); 0 when applied.
int SetSafeConfig(const QString& level, const QString& certificateOrUser, const QString& password);
// setproxy with the proxy kind code ("1" http, "2" socks4, "3" socks5, else none).
int SetProxyConfig(const QString& kindCode, const QString& ip, const QString& port, const QString& user,
                   const QString& password);
// tpinit with TUXEDO_NAME / TUXEDO_PASS; 0, or -1 with the failure text.
int JoinMiddleware(QString& error);
