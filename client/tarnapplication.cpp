/*
 * Turns the ways this program can fail into lines of Error.Log. Exceptions caught in notify go to
 * HandleUnhandledException, which may also show a text or end the process through the callbacks
 * held by StopHandling. InstallErrorLogHooks arms the other routes: fatal Qt messages,
 * std::terminate and fatal signals. The signal route depends on a path and a UTC offset stored
 * beforehand by InstallFatalSignalLog, because the handler cannot ask Qt for them while the
 * process is failing.
 */
#include "client/tarnapplication.h"

#include "client/frmmain.h"
#include "client/kwstopexception.h"
#include "framework/data/common/debuginterface.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include "framework/data/common/progdir.h"

#include <QDateTime>
#include <QDir>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

TTarnApplication::TTarnApplication(int& argc, char** argv) : QApplication(argc, argv) { }

bool TTarnApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // If the handler returns, the exception has been dealt with and the event counts as not
        // handled, so the event loop carries on with the next one.
        HandleUnhandledException(std::current_exception(), StopHandling());
        return false;
    }
}

TStopHandling& StopHandling()
{
    // Built on the first call and returned by reference, so a caller that replaces Show or End
    // changes what later exceptions in notify do.
    static TStopHandling how{[](const QString& text) { ShowMessageBox(text, QStringLiteral("提示")); },
                             [](int code) {
                                 // _Exit runs no destructors or atexit handlers and need not flush
                                 // stdio, so both flushes must come before it.
                                 FlushDebugInfo();
                                 std::fflush(nullptr);
                                 std::_Exit(code);
                             }};
    return how;
}

void HandleUnhandledException(std::exception_ptr error, const TStopHandling& how)
{
    try {
        // Rethrowing lets the catch clauses sort the exception by type, and the first match wins.
        // The pointer must not be null, since rethrowing a null one is undefined.
        std::rethrow_exception(error);
    } catch (const KwStopExitException& e) {
        // The log line comes first: a message box can stay open for long, and the default End does
        // not return.
        WriteErrorLog(e.Place + QStringLiteral(": ") + e.Text);
        if (e.Show && how.Show)
            how.Show(e.Text);
        if (how.End)
            how.End(0);
    } catch (const KwStopException& e) {
        // Detail is added only when it says more than Text: Text "a" with Detail "b" logs "place:
        // a (b)", while Detail "a" logs just "place: a".
        WriteErrorLog(
            e.Place + QStringLiteral(": ") + e.Text +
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
    // Qt ends the process after a fatal message has been handled, so the line has to be written
    // before this function returns.
    if (type == QtFatalMsg)
        WriteErrorLog(message);
    if (previousHandler)
        previousHandler(type, context, message);
}

[[noreturn]] void LogTerminate()
{
    QString text = QStringLiteral("程序异常终止");
    // The pointer is null when terminate was reached without an active exception; the plain text
    // is then logged alone.
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            text += QStringLiteral(": ") + QString::fromUtf8(e.what());
        } catch (...) {
            // An exception of no known kind adds no text to the log line.
        }
    }
    WriteErrorLog(text);
    FlushDebugInfo();
    // With LogFatalSignal still installed, abort would enter it and add a second line for the same
    // failure.
    std::signal(SIGABRT, SIG_DFL);  // the line above says it all
    std::abort();
}

}  // namespace

// ---- fatal signals: only async-signal-safe calls below the handler's entry ------------------

namespace {

// Static storage filled in advance, because building a QString path could allocate memory inside
// the signal handler.
char g_errorLogPath[4096];
long g_utcOffsetSeconds = 0;

struct TLineBuffer {
    char text[2048];
    size_t used = 0;
    void Add(const char* s)
    {
        // Text that does not fit is cut at 2047 bytes. The buffer gets no terminating zero; used
        // gives its length.
        while (*s && used + 1 < sizeof text)
            text[used++] = *s++;
    }
    // Digits come out lowest first, are padded with zeros and then copied in reverse: 7 in base 10
    // with width 2 is stored as "7", "0" and added as "07". The do loop gives zero its one digit.
    void AddNumber(unsigned long v, unsigned base, int width = 0)
    {
        char digits[32];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[v % base];
            v /= base;
        } while (v && n < 32);
        while (n < width && n < 32)
            digits[n++] = '0';
        while (n > 0 && used + 1 < sizeof text)
            text[used++] = digits[--n];
    }
};

// The local civil time of a second count, without the C library's locale and time-zone state.
void AddTimestamp(TLineBuffer& line)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long local = static_cast<long long>(now.tv_sec) + g_utcOffsetSeconds;
    long long days = local / 86400;
    long secs = static_cast<long>(local % 86400);
    // Division truncates towards zero, so a time before 1970 leaves a negative remainder: -1
    // becomes day -1, second 86399.
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    // Days since 1970-01-01 to year, month, day (H. Hinnant's civil_from_days).
    const long long z = days + 719468;
    // An era is 400 years of 146097 days. Years start in March here, which puts the leap day at
    // the end of the year.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the next civil year: day 0 gives yoe 369, era 4 and m 1, so
    // 369 + 1600 + 1 = 1970.
    const long long y = static_cast<long long>(yoe) + era * 400 + (m <= 2);
    line.AddNumber(static_cast<unsigned long>(y), 10, 4);
    line.Add("-");
    line.AddNumber(m, 10, 2);
    line.Add("-");
    line.AddNumber(d, 10, 2);
    line.Add(" ");
    line.AddNumber(static_cast<unsigned long>(secs / 3600), 10, 2);
    line.Add(":");
    line.AddNumber(static_cast<unsigned long>(secs / 60 % 60), 10, 2);
    line.Add(":");
    line.AddNumber(static_cast<unsigned long>(secs % 60), 10, 2);
    line.Add(".");
    line.AddNumber(static_cast<unsigned long>(now.tv_nsec / 1000000), 10, 3);
}

const char* SignalName(int sig)
{
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

extern "C" void LogFatalSignal(int sig)
{
    const int saved = errno;
    TLineBuffer line;
    AddTimestamp(line);
    line.Add("  程序异常终止: 信号 ");
    line.AddNumber(static_cast<unsigned long>(sig), 10);
    line.Add(" (");
    line.Add(SignalName(sig));
    line.Add(") 调用栈:");
    void* frames[48];
    // With 64-bit addresses a frame takes at most 19 characters, so 48 frames need 912 and fit in
    // the line.
    const int depth = backtrace(frames, 48);
    for (int i = 0; i < depth; ++i) {
        line.Add(" 0x");
        line.AddNumber(reinterpret_cast<unsigned long>(frames[i]), 16);
    }
    line.Add("\n");
    // If the file cannot be opened the line is lost, but the signal is still raised again below.
    const int fd = ::open(g_errorLogPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ssize_t rc = ::write(fd, line.text, line.used);
        (void)rc;
        ::close(fd);
    }
    errno = saved;
    // SA_RESETHAND put the default action back: the signal ends the process as it would have.
    ::raise(sig);
}

}  // namespace

void InstallFatalSignalLog()
{
    const QString dir = QDir(ProgramDir()).filePath(QStringLiteral("Log"));
    QDir().mkpath(dir);
    const QByteArray path = QFile::encodeName(QDir(dir).filePath(QStringLiteral("Error.Log")));
    std::memset(g_errorLogPath, 0, sizeof g_errorLogPath);
    // The copy stops one byte short of the array, so the zeros set above still terminate a path
    // that was cut.
    std::memcpy(g_errorLogPath, path.constData(), std::min<size_t>(size_t(path.size()), sizeof g_errorLogPath - 1));
    g_utcOffsetSeconds = QDateTime::currentDateTime().offsetFromUtc();
    // backtrace loads its unwinder on the first call; done here, not in the handler.
    void* warm[2];
    (void)backtrace(warm, 2);
    struct sigaction sa { };
    sa.sa_handler = LogFatalSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESETHAND makes a second fault of the same kind inside the handler end the process
    // instead of looping. SA_NODEFER leaves the signal unblocked, so the handler's raise acts at
    // once. SA_ONSTACK uses an alternate stack where the thread has one.
    sa.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        sigaction(sig, &sa, nullptr);
}

void InstallErrorLogHooks()
{
    // Call this once: a second call would store LogFatalMessage as its own previous handler, and a
    // message would then recurse without end.
    previousHandler = qInstallMessageHandler(LogFatalMessage);
    std::set_terminate(LogTerminate);
    InstallFatalSignalLog();
}
