// The order services link into a plug-in of their own, with no symbol left open.
#include "framework/data/common/progdir.h"

#include <QCoreApplication>
#include <QLibrary>

#include <gtest/gtest.h>

namespace {

TEST(OrderServicesPlugin, LoadsAndAnswersThroughItsOwnCopy)
{
    QLibrary lib(QCoreApplication::applicationDirPath() + QStringLiteral("/liborderservices_probe.so"));
    ASSERT_TRUE(lib.load()) << lib.errorString().toStdString();
    using Fn = void (*)(const char16_t*, char16_t*, int);
    auto fn = reinterpret_cast<Fn>(lib.resolve("OrderProbeStatusName"));
    ASSERT_NE(fn, nullptr);
    char16_t name[16] = {};
    fn(u"9", name, 16);
    EXPECT_EQ(QString::fromUtf16(name), QStringLiteral("已撤"));
    // Nothing of the library's own is visible beside the export.
    EXPECT_EQ(lib.resolve("_ZN6orders20GetEntrustStatusNameERK7QString"), nullptr);
}

}  // namespace
