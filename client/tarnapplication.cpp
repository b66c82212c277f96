#include "client/tarnapplication.h"

#include "client/frmmain.h"
#include "client/kwstopexception.h"
#include "framework/data/common/debuginterface.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <cstdio>
#include <cstdlib>

TTarnApplication::TTarnApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TTarnApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleUnhandledException(std::current_exception(), StopHandling());
        return false;
    }
}

TStopHandling& StopHandling()
{
    static TStopHandling how{[](const QString& text) { ShowMessageBox(text, QStringLiteral("提示")); },
                             [](int code) {
                                 FlushDebugInfo();
                                 std::fflush(nullptr);
                                 std::_Exit(code);
                             }};
    return how;
}

void HandleUnhandledException(std::exception_ptr error, const TStopHandling& how)
{
    try {
        std::rethrow_exception(error);
    } catch (const KwStopExitException& e) {
        WriteErrorLog(e.Place + QStringLiteral(": ") + e.Text);
        if (e.Show && how.Show)
            how.Show(e.Text);
        if (how.End)
            how.End(0);
    } catch (const KwStopException& e) {
        WriteErrorLog(e.Place + QStringLiteral(": ") + e.Text +
                      (e.Detail.isEmpty() || e.Detail == e.Text ? QString() : QStringLiteral(" (") + e.Detail + QLatin1Char(')')));
        if (e.Show && how.Show)
            how.Show(e.Text);
    } catch (const KwAbort&) {
        // the user cancelled: nothing to tell
    } catch (const std::exception& e) {
        WriteErrorLog(QString::fromUtf8(e.what()));
    } catch (...) {
        WriteErrorLog(QStringLiteral("未知异常"));
    }
}

namespace {

QtMessageHandler previousHandler = nullptr;

void LogFatalMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg)
        WriteErrorLog(message);
    if (previousHandler)
        previousHandler(type, context, message);
}

[[noreturn]] void LogTerminate()
{
    QString text = QStringLiteral("程序异常终止");
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            text += QStringLiteral(": ") + QString::fromUtf8(e.what());
        } catch (...) {
        }
    }
    WriteErrorLog(text);
    FlushDebugInfo();
    std::abort();
}

}  // namespace

void InstallErrorLogHooks()
{
    previousHandler = qInstallMessageHandler(LogFatalMessage);
    std::set_terminate(LogTerminate);
}
