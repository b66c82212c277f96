// The bridge as business modules meet it: loaded by file name, exports bound by name.
#include "fax/faxlink.h"
#include "fax/tests/faxfixture.h"

#include "framework/data/common/gbktext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QWidget>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// Binds the exports at run time, as a business module would. Nothing here closes the library, so a
// later Bridge in the same process meets the one already loaded, with its state; a test should
// therefore destroy the client it made.
struct Bridge {
    void* lib = nullptr;
    CreateFaxClientFunc Create = nullptr;
    DestroyFaxClientFunc Destroy = nullptr;
    SendFaxFunc Send = nullptr;
    RevokeFaxFunc Revoke = nullptr;
    GetFaxStatusFunc Status = nullptr;
    GetFaxStatusStrFunc StatusStr = nullptr;
    IncPriorFunc Prior = nullptr;
    DelFaxTaskFunc Delete = nullptr;
    GetFaxInfoListFunc List = nullptr;
    SearchFaxInfoFunc Search = nullptr;
    CreateFaxClientFormFunc CreateForm = nullptr;
    DestroyFaxClientFormFunc DestroyForm = nullptr;

    Bridge()
    {
        const QByteArray path = (QCoreApplication::applicationDirPath() + QStringLiteral("/libfaxlink.so")).toLocal8Bit();
        // RTLD_NOW makes an unresolved function fail here and not at its first call; RTLD_LOCAL
        // keeps the library's symbols from serving libraries loaded later.
        lib = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(lib, nullptr) << ::dlerror();
        bind(Create, "CreateFaxClient");
        bind(Destroy, "DestroyFaxClient");
        bind(Send, "SendFax");
        bind(Revoke, "RevokeFax");
        bind(Status, "GetFaxStatus");
        bind(StatusStr, "GetFaxStatusStr");
        bind(Prior, "IncPrior");
        bind(Delete, "DelFaxTask");
        bind(List, "GetFaxInfoList");
        bind(Search, "SearchFaxInfo");
        bind(CreateForm, "CreateFaxClientForm");
        bind(DestroyForm, "DestroyFaxClientForm");
    }
    template <typename F>
    void bind(F& f, const char* name)
    {
        // dlsym knows names but not types, so nothing checks the cast: the function types in
        // faxlink.h must match the exports exactly.
        f = lib ? reinterpret_cast<F>(::dlsym(lib, name)) : nullptr;
        EXPECT_NE(f, nullptr) << name;
    }
};

// Walks one client through its whole life, so the order of the steps matters: calls without a
// client, creation, a send, queries on that fax, its deletion and then the teardown.
TEST(FaxBridge, ExportsOverOneClient)
{
    FaxFixture fx;
    Bridge b;
    // A failed expectation in the constructor cannot stop the test, so this does, before a null
    // pointer could be called when the library did not load.
    ASSERT_TRUE(b.Create && b.DestroyForm);
    const QByteArray doc = GbkEncode(fx.document(QStringLiteral("对账单.pdf")));

    // Without a client the exports that need one refuse quietly.
    EXPECT_FALSE(b.Send("021-5", doc.constData(), "2"));
    QStringList list;
    EXPECT_EQ(b.List(&list), -1);
    EXPECT_EQ(b.CreateForm(), nullptr);
    EXPECT_EQ(b.Destroy(), 1);

    // The operator folder name becomes a path: only a plain number makes a client.
    EXPECT_EQ(b.Create("../2"), -1);
    EXPECT_FALSE(QDir(fx.file(QStringLiteral("UserData/../2"))).exists());
    // Create answers 0 for a client made, 1 when there already is one and -1 for an operator it
    // refuses. Asking for operator 3 does not replace the client of operator 2, which serves the
    // calls below.
    ASSERT_EQ(b.Create("2"), 0);
    EXPECT_EQ(b.Create("3"), 1);

    ASSERT_TRUE(b.Send("021-5", doc.constData(), "2"));
    EXPECT_EQ(b.Status("021-5", doc.constData(), "2"), 0);
    EXPECT_EQ(b.Status("021-5", doc.constData(), "abc"), -1);
    char* text = b.StatusStr("021-5", doc.constData(), "2");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(GbkDecode(QByteArrayView(text)), QStringLiteral("未发送"));
    // The text is handed over to the caller, who must release it with free, not delete. When the
    // query fails the export returns null and there is nothing to release.
    std::free(text);
    EXPECT_EQ(b.StatusStr("021-9", doc.constData(), "2"), nullptr);

    EXPECT_EQ(b.List(&list), 1);
    ASSERT_EQ(list.size(), 1);
    // A row starts with operator, fax number and file name, the name back in Unicode and without
    // its folder.
    EXPECT_TRUE(list[0].startsWith(QStringLiteral("2|021-5|对账单.pdf|")));
    TFaxSearch filter;
    filter.FileName = QStringLiteral("账单");
    EXPECT_TRUE(b.Search(&list, &filter));
    EXPECT_EQ(list.size(), 1);

    EXPECT_TRUE(b.Prior("021-5", doc.constData(), "2"));
    EXPECT_TRUE(b.Delete("021-5", doc.constData(), "2"));
    // The first delete removed the task, so the same call now finds none and fails.
    EXPECT_FALSE(b.Delete("021-5", doc.constData(), "2"));

    // Open monitors go before the client.
    QPointer<QWidget> form = b.CreateForm();
    ASSERT_FALSE(form.isNull());
    QPointer<QWidget> second = b.CreateForm();
    EXPECT_EQ(b.DestroyForm(second), 0);
    EXPECT_TRUE(second.isNull());
    // One form was closed by hand and one is still open; Destroy has to take the open one down
    // first, because it works through the client.
    EXPECT_EQ(b.Destroy(), 0);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(b.Destroy(), 1);
    // Destroying the client leaves its journal on disk for the next start.
    EXPECT_TRUE(QFile::exists(fx.file(QStringLiteral("UserData/2/Fax/faxlink.xml"))));
}

// Each export that needs a client answers its refusal and leaves one line in the bridge's log.
TEST(FaxBridge, ExportsWithoutAClientLogOneLine)
{
    FaxFixture fx;
    fx.write(QStringLiteral("debugcfg/DefaultDebug.ini"), "[debug]\nlevel=3\n");
    Bridge b;
    ASSERT_TRUE(b.Create && b.DestroyForm);
    const QByteArray doc = GbkEncode(fx.document(QStringLiteral("对账单.pdf")));
    QStringList list;
    TFaxSearch filter;
    // The exports refuse in different ways, with false, -1 or null, and each lambda turns its own
    // into true. They capture by reference, so the table must not outlive the locals above it.
    const struct {
        const char* name;
        std::function<bool()> refused;
    } calls[] = {
        {"SendFax", [&] { return !b.Send("021-5", doc.constData(), "2"); }},
        {"RevokeFax", [&] { return !b.Revoke("021-5", doc.constData(), "2"); }},
        {"IncPrior", [&] { return !b.Prior("021-5", doc.constData(), "2"); }},
        {"DelFaxTask", [&] { return !b.Delete("021-5", doc.constData(), "2"); }},
        {"GetFaxInfoList", [&] { return b.List(&list) == -1; }},
        {"SearchFaxInfo", [&] { return !b.Search(&list, &filter); }},
        {"CreateFaxClientForm", [&] { return b.CreateForm() == nullptr; }},
    };
    const QString log = fx.file(QStringLiteral("log/faxlink.log"));
    for (const auto& c : calls) {
        SCOPED_TRACE(c.name);
        // Removed before each call, so the file read next holds what this one export wrote.
        QFile::remove(log);
        EXPECT_TRUE(c.refused());
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        // Splitting "line\n" gives two parts, the line and an empty rest; a second log line would
        // make three.
        ASSERT_EQ(lines.size(), 2) << "one line and its end";
        EXPECT_TRUE(
            GbkDecode(lines[0]).contains(QStringLiteral("[FaxClientApi][%1]传真客户端未创建").arg(QLatin1String(c.name))))
            << lines[0].toStdString();
    }
}

}  // namespace
