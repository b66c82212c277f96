/*
 * Checks that ProgramFile turns relative paths with backslashes, also those led by a dot or a
 * single backslash, into slashed paths below the program folder, while an absolute path with
 * forward slashes comes back unchanged.
 */
#include "framework/data/common/progdir.h"

#include "testing/testing.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramDir, WindowsRelativePathsLandBelowTheProgramFolder)
{
    testing_support::ScopedProgramDir home;
    const struct {
        const char* in;
        const char* rel;
    } cases[] = {{"config\\x.xml", "config/x.xml"},
                 {".\\trade.ini", "trade.ini"},
                 {"\\skin\\skin.xml", "skin/skin.xml"},
                 {"debugcfg\\log.properties", "debugcfg/log.properties"}};
    for (const auto& c : cases)
        EXPECT_EQ(ProgramFile(QString::fromUtf8(c.in)), home.path() + QLatin1Char('/') + QString::fromUtf8(c.rel)) << c.in;
    EXPECT_EQ(ProgramFile(QStringLiteral("/etc/hosts")), QStringLiteral("/etc/hosts"));
}

}  // namespace
