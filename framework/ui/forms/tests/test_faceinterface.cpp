/*
 * Checks how icons and pictures are looked up by name in the skin library, and which failures
 * raise and which stay silent. A missing icon gives a null icon, a missing picture raises KwError,
 * and a missing library raises even for an icon.
 */
#include "framework/ui/forms/faceinterface.h"

#include "framework/data/common/kwerror.h"
#include "testing/testing.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// These run against the skin library built into the program folder.
TEST(FaceResources, IconsAndPicturesByNameWithoutCase)
{
    EXPECT_FALSE(LoadFaceIcon(QStringLiteral("tarnclient"), QString()).isNull());
    EXPECT_FALSE(LoadFaceIcon(QStringLiteral("TarnClient"), QString()).isNull());
    EXPECT_TRUE(LoadFaceIcon(QStringLiteral("tarnclient"), QStringLiteral("nosuchface")).isNull())
        << "a missing icon is no error";
    QImage picture;
    LoadFacePng(picture, QStringLiteral("loginnormal"));
    EXPECT_FALSE(picture.isNull());
}

// The test program carries resources of its own under another prefix, as a plug-in does.
TEST(FaceResources, AResourceOutsideTheSkinLibrarysTreeIsNotServed)
{
    // Proves that the picture exists in the program, so the failure below comes from where it is
    // looked up and not from its absence.
    ASSERT_TRUE(QFile::exists(QStringLiteral(":/plugin/PNG/FOREIGNONLY")));
    QImage picture;
    try {
        LoadFacePng(picture, QStringLiteral("FOREIGNONLY"));
        FAIL() << "a foreign picture was served";
    } catch (const KwError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("加载资源文件FOREIGNONLY失败"))) << e.message().toStdString();
    }
    // The failed load must leave the caller's image untouched, still null.
    EXPECT_TRUE(picture.isNull());
    EXPECT_TRUE(LoadFaceIcon(QStringLiteral("FOREIGN"), QStringLiteral("ICON")).isNull());
}

TEST(FaceResources, MissingPictureAndMissingLibraryRaiseInTheirWords)
{
    QImage picture;
    try {
        LoadFacePng(picture, QStringLiteral("NOPE"));
        FAIL();
    } catch (const KwError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("加载资源文件NOPE失败,请检查face.dll文件是否正确!")))
            << e.message().toStdString();
    }
    // From here to the end of the test the library is not found, so the icon name that loads in
    // the first test now raises.
    testing_support::ScopedProgramDir empty;
    try {
        LoadFaceIcon(QStringLiteral("tarnclient"), QString());
        FAIL();
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("[face.dll]文件不存在!"));
    }
}

}  // namespace
