#include "client/middlewarelink.h"

#include "framework/data/common/envtext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/middleware/tuxedo.h"

namespace {

const TTuxedoClient* Client()
{
    try {
        return &TuxedoClient();
    } catch (const KwError&) {
        return nullptr;
    }
}

}  // namespace

void EndMiddlewareConnection()
{
    if (const TTuxedoClient* c = Client())
        if (auto tpterm = c->Entry<PFN_tpterm>(slot_tpterm))
            tpterm();
}

bool MiddlewareLinked()
{
    const TTuxedoClient* c = Client();
    auto state = c ? c->Entry<PFN_getconnectstate>(slot_getconnectstate) : nullptr;
    return state && CurrentTuxedoContext() != TPNULLCONTEXT && state();
}

void PutTuxEnv(const QString& assignment)
{
    const QByteArray text = assignment.toLocal8Bit();
    if (const TTuxedoClient* c = Client())
        if (auto put = c->Entry<PFN_tuxputenv>(slot_tuxputenv))
            put(text.constData());
    const qsizetype eq = assignment.indexOf(QLatin1Char('='));
    if (eq > 0)
        SetEnvText(assignment.left(eq).toLatin1().constData(), assignment.mid(eq + 1));
}

int SetSafeConfig(const QString& level, const QString& certificateOrUser, const QString& password)
{
    const TTuxedoClient* c = Client();
    auto fn = c ? c->Entry<PFN_setsafecfg>(slot_setsafecfg) : nullptr;
    if (!fn)
        return -1;
    return fn(level.toUtf8().constData(), certificateOrUser.toUtf8().constData(), password.toUtf8().constData());
}

int SetProxyConfig(const QString& kindCode, const QString& ip, const QString& port, const QString& user,
                   const QString& password)
{
    const TTuxedoClient* c = Client();
    auto fn = c ? c->Entry<PFN_setproxy>(slot_setproxy) : nullptr;
    if (!fn)
        return -1;
    const char* kind = kindCode == QLatin1String("1")   ? "http"
                       : kindCode == QLatin1String("2") ? "socks4"
                       : kindCode == QLatin1String("3") ? "socks5"
                                                        : "";
    return fn(kind, ip.toUtf8().constData(), port.toUtf8().constData(), user.toUtf8().constData(),
              password.toUtf8().constData());
}

int JoinMiddleware(QString& error)
{
    try {
        BindTuxedoClient();
    } catch (const KwError& e) {
        error = e.message();
        return -1;
    }
    return TuxedoInitFromEnv(error);
}
