// The ThreadSanitizer pass sees a race whose one side runs in a queued slot: its suppressions
// (cmake/tsan.supp) hide races inside Qt's own functions, not every race with Qt's event
// dispatch below it on the stack, which is where the desk's slots run.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

constexpr const char* kChild = "TARN_TSAN_RACE_IN_SLOT";

// Written by a worker thread and by a slot the event loop runs, nothing between them; read at
// the end, so that neither write is left out.
int g_shared = 0;

[[noreturn]] void RaceInASlot()
{
    int& shared = g_shared;
    std::thread worker([&shared] { shared = 1; });
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&loop] {
        shared = 2;
        loop.quit();
    });
    loop.exec();
    worker.join();
    std::printf("%d\n", shared);
    std::exit(0);
}

TEST(TsanSuppressions, ARaceInAQueuedSlotIsReported)
{
    if (qEnvironmentVariableIsSet(kChild))
        RaceInASlot();
#ifndef __SANITIZE_THREAD__
    GTEST_SKIP() << "a ThreadSanitizer build's case";
#endif
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChild), QStringLiteral("1"));
    env.insert(QStringLiteral("TSAN_OPTIONS"),
               QStringLiteral("halt_on_error=0:exitcode=66:suppressions=") + QStringLiteral(TARN_TSAN_SUPPRESSIONS));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=TsanSuppressions.ARaceInAQueuedSlotIsReported")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString said = QString::fromLocal8Bit(child.readAllStandardError());
    EXPECT_EQ(child.exitCode(), 66) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("ThreadSanitizer: data race")) &&
                said.contains(QStringLiteral("test_tsanslots.cpp")))
        << said.toStdString();
}

}  // namespace
