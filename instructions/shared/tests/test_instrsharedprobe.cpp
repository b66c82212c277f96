// The shared instruction units inside a plug-in that does not link the shell's core.
#include "framework/data/common/dynlib.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

TEST(InstrSharedPlugin, LinksWithoutTheShell)
{
    QString error;
    void* lib = OpenSharedLibraryPath(QCoreApplication::applicationDirPath() + QStringLiteral("/libinstrshared_probe.so"),
                                      &error);
    ASSERT_TRUE(lib) << error.toStdString();
    const auto kind = FindExportAs<int (*)(const char16_t*)>(lib, "ProbeCashLinkageType");
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind(u"41210"), 1);
    EXPECT_EQ(kind(u"41000"), -1);
    EXPECT_TRUE(FindExport(lib, "ProbeSyncBarEntry"));
    // Nothing but the named exports leaves the plug-in.
    EXPECT_FALSE(FindExport(lib, "_ZN12instructions19CallSyncBarFunctionEiRK7QStringRS0_"));
    CloseSharedLibrary(lib);
}

}  // namespace
