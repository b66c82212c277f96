/*
 * Checks the wrappers that look up functions exported by the running program and call them. Values
 * and failures are planted in the shared host state, then read back through the wrappers, so a
 * test that changes the state has to restore it. A failed look-up must arrive as a KwError naming
 * the program and the function, and text results must already hold their preset by then.
 */
#include "framework/data/common/tarninterface.h"

#include "framework/data/common/debuginterface.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/progdir.h"
#include "testing/hostexports.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QString MissingText(const char* name)
{
    // Rebuilds the expected message from the real executable name, so the tests do not depend on
    // what the test program is called.
    return QFileInfo(ExecutableFilePath()).fileName() + QStringLiteral("文件中未找到函数") + QString::fromLatin1(name);
}

TEST(HostServices, FilledTextComesFromTheExecutable)
{
    auto& host = testing_support::host::State();
    host.operatorNo = QStringLiteral("1234");
    host.systemDateTime = QDateTime::fromMSecsSinceEpoch(1700000000000LL);
    QString no = QStringLiteral("x");
    GetOperatorNo(no);
    EXPECT_EQ(no, QStringLiteral("1234"));
    EXPECT_EQ(GetSystemDateTime().toMSecsSinceEpoch(), 1700000000000LL);
    QString mac, ip, session;
    GetMac(mac);
    GetIP(ip);
    GetSessionID(session);
    EXPECT_EQ(mac, host.mac);
    EXPECT_EQ(ip, host.ip);
    EXPECT_EQ(session, host.sessionId);
    // Puts the host state back; the operator number and fixed time would otherwise reach later
    // tests.
    testing_support::host::ResetHost();
}

TEST(HostServices, MissingExportNamesProgramAndFunction)
{
    try {
        FindHostFunction("GetHqMode");
        FAIL() << "no error";
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), MissingText("GetHqMode"));
    }
}

// A caller that catches a failed look-up keeps the preset.
TEST(HostServices, TextResultsKeepTheirPresetWhenTheExportIsMissing)
{
    struct Case {
        void (*fill)(QString&);
        const char* name;
        const char* preset;
    };
    const Case cases[] = {
        {GetActiveMenuNo, "GetActiveMenuNo", ""},
        {GetComputerName, "GetComputerName", ""},
        {GetVolInfo, "GetVolInfo", ""},
    };
    for (const Case& c : cases) {
        // The old text must be gone although the call throws, which means the preset is written
        // before the look-up.
        QString value = QStringLiteral("stale");
        try {
            c.fill(value);
            // ADD_FAILURE records the problem and lets the loop go on, where FAIL would return and
            // skip the remaining cases.
            ADD_FAILURE() << c.name << " found";
        } catch (const KwError& e) {
            EXPECT_EQ(e.message(), MissingText(c.name));
        }
        EXPECT_EQ(value, QString::fromLatin1(c.preset)) << c.name;
    }
}

TEST(HostServices, ExportFailureArrivesAsTheFrameworksError)
{
    testing_support::host::State().sqlFailure = QStringLiteral("ORA-00942: 表或视图不存在");
    EXPECT_THROW(
        {
            try {
                ExecuteSQL(QStringLiteral("select 1 from nowhere"), 20);
            } catch (const KwError& e) {
                EXPECT_EQ(e.message(), testing_support::host::State().sqlFailure);
                // Thrown on so that EXPECT_THROW can check the type after the message was compared
                // here.
                throw;
            }
        },
        KwError);
    // Cleared first, or the next call would fail as well. The call then returns 20, the number
    // passed in.
    testing_support::host::State().sqlFailure.clear();
    EXPECT_EQ(ExecuteSQL(QStringLiteral("select 1 from dual"), 20), 20);
}

TEST(HostServices, DebugLineWithoutTheLibraryIsDropped)
{
    EXPECT_NO_THROW(DebugInfo(QStringLiteral("kwWriteLog"), QStringLiteral("line"), 3));
}

}  // namespace
