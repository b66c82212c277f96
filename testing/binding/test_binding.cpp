/*
 * Loads the probe library by several spellings of its name and checks lookups both ways: the
 * library finds an export of this executable, and the executable finds the library's exports but
 * not its other functions.
 */
#include "framework/data/common/dynlib.h"
#include "framework/data/common/exportdef.h"

#include <gtest/gtest.h>

// BindProbeAnswer adds one to this, so 42 in the test proves the call went into the library and
// back; a failed lookup would give -1.
TARN_EXPORT int HostProbeValue()
{
    return 41;
}

namespace {

struct Library {
    explicit Library(const QString& name) : handle(OpenSharedLibrary(name, &error)) { }
    // Runs for a failed load too, handing over the null handle.
    ~Library() { CloseSharedLibrary(handle); }
    // Must stay declared before handle: members are initialised in this order, and opening the
    // library writes into error.
    QString error;
    void* handle;
};

TEST(Binding, LibraryFindsTheExecutablesExport)
{
    Library lib(QStringLiteral("bindprobe.dll"));
    ASSERT_NE(lib.handle, nullptr) << lib.error.toStdString();
    auto answer = FindExportAs<int (*)()>(lib.handle, "BindProbeAnswer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
}

TEST(Binding, OnlyNamedExportsAreVisible)
{
    Library lib(QStringLiteral("bindprobe"));
    ASSERT_NE(lib.handle, nullptr) << lib.error.toStdString();
    EXPECT_EQ(FindExport(lib.handle, "BindProbeHidden"), nullptr);
    // The same function under its mangled C++ name, so neither spelling may reach it.
    EXPECT_EQ(FindExport(lib.handle, "_Z15BindProbeHiddenv"), nullptr);
    // The framework copy linked into the library stays private to it.
    EXPECT_EQ(FindExport(lib.handle, "_Z13GbkByteLength11QStringView"), nullptr);
}

TEST(Binding, ErrorTextIsCutToTheCallersBuffer)
{
    Library lib(QStringLiteral("libbindprobe.so"));
    auto echo = FindExportAs<int (*)(const char16_t*, char16_t*, int)>(lib.handle, "BindProbeEcho");
    ASSERT_NE(echo, nullptr);
    // Room for five characters and the terminator: the three of the prefix, then "ab"; "cdef" is
    // dropped.
    char16_t buf[6];
    echo(u"abcdef", buf, 6);
    EXPECT_EQ(QString::fromUtf16(buf), QStringLiteral("回显:ab"));
}

TEST(Binding, MissingLibraryNamesTheFile)
{
    Library lib(QStringLiteral("nosuchthing.dll"));
    EXPECT_EQ(lib.handle, nullptr);
    EXPECT_TRUE(lib.error.contains(QStringLiteral("libnosuchthing.so"))) << lib.error.toStdString();
}

TEST(Binding, LibraryFileNames)
{
    // The .dll ending goes in either case, a backslash directory is dropped, and a name already in
    // the libX.so form is left alone.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Debug.dll", "libDebug.so"},
        {"face.DLL", "libface.so"},
        {"wtuxwstarn", "libwtuxwstarn.so"},
        {"libface.so", "libface.so"},
        {"plugins\\querydesk.dll", "libquerydesk.so"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SharedLibraryFileName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

}  // namespace
