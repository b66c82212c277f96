/*
 * Checks what is left behind when an error reaches the top of the program. Exceptions are handed
 * to HandleUnhandledException together with two callbacks, one that shows a text and one that ends
 * the program, and each case compares the calls made with the line written to Log/Error.Log. A
 * fatal signal takes another path: the hooks are installed in a child process, which dies while
 * the parent reads the log.
 */
#include "client/kwstopexception.h"
#include "client/tarnapplication.h"
#include "client/tests/clienttesting.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

namespace {

struct Case {
    const char* name;
    std::exception_ptr error;
    const char* shown;  // nullptr: nothing shown
    bool ended;
    const char* logged;  // what the Error.Log line says after the time
};

TEST(UnhandledExceptionTest, StopsEndOrGoOnOthersAreOnlyLogged)
{
    // The flag given to a stop exception decides whether its text is shown, its type whether the
    // program ends. The log line is "place: message", with the detail in brackets only if there is
    // one.
    const Case cases[] = {
        {"exit shown",
         std::make_exception_ptr(
             KwStopExitException::CreateFromError(QStringLiteral("MainFormCreate"), QStringLiteral("没有菜单"), true)),
         "没有菜单", true, "MainFormCreate: 没有菜单"},
        {"exit silent",
         std::make_exception_ptr(KwStopExitException(QStringLiteral("FormClose"), QStringLiteral("再见"), QString(), false)),
         nullptr, true, "FormClose: 再见"},
        {"stop goes on",
         std::make_exception_ptr(
             KwStopException(QStringLiteral("FormClose"), QStringLiteral("保存失败"), QStringLiteral("磁盘已满"), true)),
         "保存失败", false, "FormClose: 保存失败 (磁盘已满)"},
        {"plain error", std::make_exception_ptr(KwError(QStringLiteral("ORA-01013"))), nullptr, false, "ORA-01013"},
        {"std error", std::make_exception_ptr(std::runtime_error("bad_alloc here")), nullptr, false, "bad_alloc here"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so the log holds that case's line alone.
        client_testing::ProgramFolder folder;
        QStringList shown;
        int ended = -1;
        HandleUnhandledException(c.error, {[&](const QString& t) { shown << t; }, [&](int code) { ended = code; }});
        EXPECT_EQ(shown, c.shown ? QStringList{QString::fromUtf8(c.shown)} : QStringList()) << c.name;
        // -1 means the end callback was never called; an exit calls it with code 0.
        EXPECT_EQ(ended, c.ended ? 0 : -1) << c.name;
        const QString log = QString::fromUtf8(folder.read(QStringLiteral("Log/Error.Log")));
        // The pattern is anchored at both ends and the dot matches no line break, so a second line
        // in the log would fail the match.
        static const QRegularExpression line(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}  (.*)\\n$"));
        const QRegularExpressionMatch m = line.match(log);
        ASSERT_TRUE(m.hasMatch()) << c.name << ": " << log.toStdString();
        EXPECT_EQ(m.captured(1), QString::fromUtf8(c.logged)) << c.name;
    }
}

// A real crash in a forked child: the handler writes one line with the signal and the return
// addresses, then the signal ends the child as it would have without the handler.
TEST(FatalSignalTest, ASegvLeavesOneLineAndStillKills)
{
    // Made before the fork, so that parent and child share the folder and the parent can read what
    // the child wrote.
    client_testing::ProgramFolder folder;
    EXPECT_EXIT(
        {
            InstallErrorLogHooks();
            std::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    const QString log = QString::fromUtf8(folder.read(QStringLiteral("Log/Error.Log")));
    static const QRegularExpression line(QStringLiteral(
        "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}  程序异常终止: 信号 11 \\(SIGSEGV\\) 调用栈:( 0x[0-9a-f]+)+\\n$"));
    EXPECT_TRUE(line.match(log).hasMatch()) << log.toStdString();
}

}  // namespace
