#include "client/tokenapibinding.h"

#include "framework/data/common/dynlib.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "tokenapi/tokenapi.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>

#include <cstring>

namespace {

QMutex g_targetsLock;
QPointer<QObject> g_loginWindow;
QPointer<QObject> g_mainWindow;

template <typename Fn>
Fn Bound(const char* name)
{
    return reinterpret_cast<Fn>(BindTokenApi(name));
}

}  // namespace

void* BindTokenApi(const char* functionName)
{
    QString error;
    // Already loaded: the same handle comes back, and the library is never closed.
    void* handle = OpenSharedLibrary(QStringLiteral("tokenapi.dll"), &error);
    if (!handle)
        throw KwError(QStringLiteral("[tokenapi.dll]") + error);
    void* fn = FindExport(handle, functionName);
    if (!fn)
        throw KwError(QStringLiteral("tokenapi.dll文件中未找到函数") + QString::fromLatin1(functionName));
    return fn;
}

int TokenLoadPKCSContext(void (*handler)(int32_t))
{
    return Bound<LoadPKCSContextFunc>("LoadPKCSContext")(handler);
}

int TokenGetUkeyInfo(const QString& item, QByteArray& data)
{
    auto get = Bound<GetUkeyInfoFunc>("GetUkeyInfo");
    auto release = Bound<FreeUkeyDataFunc>("FreeUkeyData");
    char* bytes = nullptr;
    int32_t length = 0;
    const QByteArray name = GbkEncode(item);
    const int rc = get(name.constData(), &bytes, &length);
    // Copied and given back at once: the library wipes what it handed out.
    data = rc == 0 && bytes ? QByteArray(bytes, length) : QByteArray();
    release(bytes);
    return rc;
}

int TokenSetUserPin(const QString& oldPin, const QString& newPin)
{
    QByteArray oldBytes = GbkEncode(oldPin);
    QByteArray newBytes = GbkEncode(newPin);
    const int rc = Bound<SetUserPinFunc>("SetUserPin")(oldBytes.constData(), int32_t(oldBytes.size()), newBytes.constData(),
                                                       int32_t(newBytes.size()));
    oldBytes.fill('\0');
    newBytes.fill('\0');
    return rc;
}

QString TokenGetErrMsg()
{
    const char* text = Bound<GetErrMsgFunc>("GetErrMsg")();
    return text ? GbkDecode(QByteArrayView(text)).trimmed() : QString();
}

void SetTokenLoginWindow(QObject* window)
{
    QMutexLocker lock(&g_targetsLock);
    g_loginWindow = window;
}

void SetTokenMainWindow(QObject* window)
{
    QMutexLocker lock(&g_targetsLock);
    g_mainWindow = window;
}

void TokenNoticeHandler(int32_t event)
{
    QMutexLocker lock(&g_targetsLock);
    QObject* login = g_loginWindow.data();
    QObject* main = g_mainWindow.data();
    if (event == 1) {
        if (login)
            QCoreApplication::postEvent(login, new QEvent(kUKeyInsertedEvent));
    } else if (event == 2) {
        if (login)
            QCoreApplication::postEvent(login, new QEvent(kUKeyRemovedEvent));
        else if (main)
            QCoreApplication::postEvent(main, new QEvent(kUKeyLockScreenEvent));
    }
}
