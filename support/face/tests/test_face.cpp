// The built library, loaded by file name as every module loads it, with the skin the build
// puts into the program folder.

#include "support/face/faceresource.h"
#include "support/face/skinkeys.h"

#include "framework/data/common/dynlib.h"
#include "framework/data/common/progdir.h"
#include "testing/testing.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace {

using LoadSkinPngFn = QImage* (*)(const char*);
using GetPngFileNameFn = void (*)(char16_t*, int, const char*);
using InitSkinResManagerFn = void* (*)();
using FreeSkinResManagerFn = void (*)(void*);

// Binds the library's exports by name, so the tests go through the same plain function pointers as
// a client of the library. The handle and pointers are static because the suite's set-up runs
// once, before an object of the fixture exists.
class FaceLibraryTest : public ::testing::Test {
protected:
    static void* lib;
    static LoadSkinPngFn LoadSkinPng;
    static GetPngFileNameFn GetPngFileName;
    static InitSkinResManagerFn InitSkinResManager;
    static FreeSkinResManagerFn FreeSkinResManager;

    static void SetUpTestSuite()
    {
        QString error;
        // The handle is checked before it is used to look up exports, and the loader's error text
        // goes into the failure message.
        lib = OpenSharedLibrary(QStringLiteral("face.dll"), &error);
        ASSERT_NE(lib, nullptr) << error.toStdString();
        LoadSkinPng = FindExportAs<LoadSkinPngFn>(lib, "LoadSkinPng");
        GetPngFileName = FindExportAs<GetPngFileNameFn>(lib, "GetPngFileName");
        InitSkinResManager = FindExportAs<InitSkinResManagerFn>(lib, "InitSkinResManager");
        FreeSkinResManager = FindExportAs<FreeSkinResManagerFn>(lib, "FreeSkinResManager");
        ASSERT_TRUE(LoadSkinPng && GetPngFileName && InitSkinResManager && FreeSkinResManager);
    }

    // Turns the C-style out buffer into a QString. The conversion reads up to the terminating
    // zero, so it relies on the export writing one even for an unknown key, where the result must
    // be empty.
    static QString fileNameOf(const char* key)
    {
        char16_t buffer[512];
        GetPngFileName(buffer, 512, key);
        return QString::fromUtf16(buffer);
    }
};

void* FaceLibraryTest::lib = nullptr;
LoadSkinPngFn FaceLibraryTest::LoadSkinPng = nullptr;
GetPngFileNameFn FaceLibraryTest::GetPngFileName = nullptr;
InitSkinResManagerFn FaceLibraryTest::InitSkinResManager = nullptr;
FreeSkinResManagerFn FaceLibraryTest::FreeSkinResManager = nullptr;

// Checks each required key through both exports. A failed ASSERT ends the whole test at the first
// key without a picture, while the EXPECT checks let the loop go on.
TEST_F(FaceLibraryTest, EveryKeyTheModulesAskForIsAValidPng)
{
    for (const QByteArray& key : RequiredSkinKeys()) {
        SCOPED_TRACE(key.toStdString());
        QImage* picture = LoadSkinPng(key.constData());
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(picture->isNull());
        EXPECT_EQ(LoadSkinPng(key.constData()), picture) << "the library keeps one object per key";
        const QString file = fileNameOf(key.constData());
        EXPECT_TRUE(file.startsWith(ProgramDir() + QStringLiteral("/skin/"))) << file.toStdString();
        QImageReader reader(file);
        EXPECT_EQ(reader.format(), QByteArray("png"));
        // The size read from the named file must equal that of the loaded picture, which ties the
        // file name export and the picture export to the same skin entry.
        EXPECT_EQ(reader.size(), picture->size());
    }
}

TEST_F(FaceLibraryTest, UnknownKeysGiveNothing)
{
    // The first key differs from a required one only by case, so a lookup that ignored case would
    // fail here.
    for (const char* key : {"png.common.border.TOPLEFT", "png.no.such.key", ""}) {
        EXPECT_EQ(LoadSkinPng(key), nullptr) << key;
        EXPECT_TRUE(fileNameOf(key).isEmpty()) << key;
    }
    EXPECT_EQ(LoadSkinPng(nullptr), nullptr);
    // The out text is cut to the caller's buffer and stays terminated.
    char16_t small[8];
    // Eight units leave room for seven characters and the terminator. The full path is longer than
    // that, so exactly seven characters must come back.
    GetPngFileName(small, 8, "png.common.bg");
    EXPECT_EQ(QString::fromUtf16(small).size(), 7);
}

TEST_F(FaceLibraryTest, OtherThreadsAreRefused)
{
    std::string message;
    bool returned = false;
    // The exception is caught inside the worker because one that leaves a thread's function ends
    // the process. What happened is carried out in the two captured variables.
    std::thread worker([&] {
        try {
            LoadSkinPng("png.common.bg");
            returned = true;
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
    });
    // The join comes before the variables are read, so the worker has finished writing them.
    worker.join();
    EXPECT_FALSE(returned);
    EXPECT_EQ(QString::fromStdString(message), QStringLiteral("不允许线程访问皮肤资源!"));
}

// Points the program folder at a temporary one and creates separate managers there. The first
// attempt has no description and must raise an error that names the expected path; the second
// finds one and succeeds.
TEST_F(FaceLibraryTest, OwnManagersFollowTheProgramFolder)
{
    testing_support::ScopedProgramDir dir;
    try {
        InitSkinResManager();
        ADD_FAILURE() << "no error for a missing description";
    } catch (const std::runtime_error& e) {
        const QString text = QString::fromUtf8(e.what());
        EXPECT_TRUE(text.startsWith(QStringLiteral("配置文件") + dir.file(QStringLiteral("skin/skin.xml")))) << e.what();
    }
    // A root without children is the smallest description that loads, so no picture files are
    // needed.
    dir.writeFile(QStringLiteral("skin/skin.xml"), "<skin/>");
    void* manager = InitSkinResManager();
    EXPECT_NE(manager, nullptr);
    // A manager obtained from InitSkinResManager is handed back by its caller; the shared one
    // behind LoadSkinPng must not be affected by that.
    FreeSkinResManager(manager);
    // The shared manager stays the one made from the real program folder.
    EXPECT_NE(LoadSkinPng("png.common.bg"), nullptr);
}

TEST_F(FaceLibraryTest, ResourcesComeWithTheLibrary)
{
    // The names are written in mixed case on purpose: "login" and "Splash1" must find the same
    // resources as LOGIN and SPLASH1 in the list.
    struct Jpg {
        const char* name;
        QSize size;
    } jpgs[] = {{"login", {520, 350}}, {"Splash1", {520, 351}}, {"SPLASH2", {520, 351}}, {"splash3", {520, 351}}};
    for (const Jpg& j : jpgs) {
        QImageReader reader(FaceResourcePath(u"JPG", QString::fromLatin1(j.name)));
        EXPECT_EQ(reader.format(), QByteArray("jpeg")) << j.name;
        EXPECT_EQ(reader.size(), j.size) << j.name;
    }
    for (const QByteArray& name : FaceJpgResources())
        EXPECT_FALSE(QImage(FaceResourcePath(u"JPG", QString::fromLatin1(name))).isNull()) << name.constData();
    for (const QByteArray& name : FacePngResources()) {
        // Lower case again, so the PNG resources too must be found whatever the case of the name.
        QImageReader reader(FaceResourcePath(u"PNG", QString::fromLatin1(name.toLower())));
        EXPECT_EQ(reader.format(), QByteArray("png")) << name.constData();
        EXPECT_FALSE(reader.read().isNull()) << name.constData();
    }
    for (const QByteArray& name : FaceIconResources()) {
        QImageReader reader(FaceResourcePath(u"ICON", QString::fromLatin1(name)));
        EXPECT_GE(reader.imageCount(), 2) << name.constData();
        bool has16 = false;
        // The reader already stands on the first image, so its size is looked at before the first
        // jump. The loop ends when there is no next image, and one 16 by 16 image anywhere in the
        // icon is enough.
        do {
            has16 = has16 || reader.size() == QSize(16, 16);
        } while (reader.jumpToNextImage());
        EXPECT_TRUE(has16) << name.constData();
    }
    struct Text {
        int id;
        QString text;
    } texts[] = {{1, QStringLiteral("TARN投资管理平台")},
                 {2, QStringLiteral("V0.9")},
                 {3, QStringLiteral("用户编号")},
                 {4, QStringLiteral("记住编号")},
                 {5, QStringLiteral("TARN")}};
    for (const Text& t : texts) {
        // A text resource is read like a file named by its number and holds the bare UTF-8 text,
        // so an extra line end or byte order mark would break the comparison.
        QFile f(FaceResourcePath(u"STRING", QString::number(t.id)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << t.id;
        EXPECT_EQ(QString::fromUtf8(f.readAll()), t.text);
    }
    // One past the last number, to show that the table ends at 5.
    EXPECT_FALSE(QFile::exists(FaceResourcePath(u"STRING", u"6")));
}

}  // namespace
