/*
 * Checks how GetSkinGraphic loads pictures from a library in the program folder, and where the
 * drawing helpers put them. The binding tests set up that folder through a scoped object, which
 * has to outlive the lookups, and compare error texts or pointers. The drawing tests paint a red
 * picture on a white canvas and read back the columns it covered.
 */
#include "framework/ui/forms/skinresmanager.h"

#include "framework/data/common/kwerror.h"
#include "framework/ui/forms/tests/skinfixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <thread>

namespace {

// An empty result means that nothing was thrown, which includes a lookup that gave no picture.
// Catching here also keeps the exception inside the worker thread, where letting it escape would
// end the program.
QString ErrorOf(const char* key)
{
    try {
        GetSkinGraphic(key);
    } catch (const KwError& e) {
        return e.message();
    }
    return QString();
}

// Columns of canvas row y that the picture covered (it is red, the canvas white).
std::pair<int, int> RedSpan(const QImage& canvas, int y)
{
    // Stays at -1 for both ends when the row has no red. Gaps between the two ends are not
    // noticed.
    int first = -1, last = -1;
    for (int x = 0; x < canvas.width(); ++x)
        if (canvas.pixelColor(x, y) == Qt::red) {
            if (first < 0)
                first = x;
            last = x;
        }
    return {first, last};
}

TEST(SkinBinding, MissingLibraryNamesTheFile)
{
    testing_support::ScopedProgramDir empty;
    EXPECT_EQ(ErrorOf("png.common.bg"), QStringLiteral("[face.dll]文件不存在!"));
}

TEST(SkinBinding, BrokenLibraryGivesTheSystemReason)
{
    testing_support::ScopedProgramDir dir;
    dir.writeFile(QStringLiteral("libface.so"), "not a library");
    const QString error = ErrorOf("png.common.bg");
    EXPECT_TRUE(error.startsWith(QStringLiteral("[face.dll]"))) << error.toStdString();
    // The prefix "[face.dll]" takes 10 characters, so a reason of at least three must follow it.
    EXPECT_GT(error.size(), 12);
}

TEST(SkinBinding, LibraryWithoutTheExportGivesNoPicture)
{
    testing_support::ScopedProgramDir dir;
    // A library that loads but lacks the function is not an error: the result is null and nothing
    // is thrown.
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/libbindprobe.so"),
                            dir.file(QStringLiteral("libface.so"))));
    EXPECT_EQ(GetSkinGraphic("png.common.bg"), nullptr);
}

TEST(SkinBinding, PicturesErrorsAndUnknownKeys)
{
    ProbeSkin skin;
    QImage* a = GetSkinGraphic("png.button.normal.left");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, GetSkinGraphic("png.button.normal.left")) << "one picture object per key, never copied";
    EXPECT_EQ(GetSkinGraphic("png.missing.key"), nullptr);
    EXPECT_EQ(ErrorOf("png.raise.x"),
              QStringLiteral("加载资源[png.raise.x]失败，请检查face.dll文件是否正确!皮肤文件不存在"));
}

TEST(SkinBinding, OtherThreadsAreRefusedWithTheLibrarysText)
{
    ProbeSkin skin;
    QString error;
    std::thread worker([&] { error = ErrorOf("png.common.bg"); });
    // The text may be read only after the join, as the worker writes to it.
    worker.join();
    EXPECT_EQ(error, QStringLiteral("加载资源[png.common.bg]失败，请检查face.dll文件是否正确!不允许线程访问皮肤资源!"));
}

TEST(SkinDrawing, CenteredKeepsTheOddPixelRightAndOverhangsBothSides)
{
    const struct {
        int pictureWidth;
        int first;
        // The target covers columns 10 to 20. A width of 4 leaves 7 spare, 3 on the left and 4 on
        // the right, giving 13 to 16; a width of 18 sticks out by 3 and 4, giving 7 to 24.
        int last;
    } cases[] = {{4, 13, 16}, {18, 7, 24}, {11, 10, 20}};
    for (const auto& c : cases) {
        QImage picture(c.pictureWidth, 2, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        QImage canvas(40, 10, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        QPainter p(&canvas);
        DrawGraphicCentered(&picture, &p, QRect(10, 0, 11, 10));
        p.end();
        EXPECT_EQ(RedSpan(canvas, 4), std::make_pair(c.first, c.last)) << c.pictureWidth;
    }
}

TEST(SkinDrawing, TiledAndHorizontallyTiled)
{
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const auto draw = [&](auto fn, QRect r) {
        QImage canvas(30, 20, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        QPainter p(&canvas);
        fn(&picture, &p, r);
        return canvas;
    };
    // A rectangle without width or height draws nothing.
    EXPECT_EQ(RedSpan(draw(DrawGraphicTiled, QRect(5, 5, 0, 6)), 6).first, -1);
    EXPECT_EQ(RedSpan(draw(DrawGraphicTiled, QRect(5, 5, 6, 0)), 5).first, -1);
    // The last column and row are drawn whole and run past the rectangle.
    const QImage tiled = draw(DrawGraphicTiled, QRect(5, 5, 6, 4));
    // Copies 4 wide and 3 high start at columns 5 and 9 and at rows 5 and 8, so red reaches column
    // 12 and row 10.
    EXPECT_EQ(RedSpan(tiled, 5), std::make_pair(5, 12));
    EXPECT_EQ(tiled.pixelColor(5, 10), Qt::red);
    EXPECT_EQ(tiled.pixelColor(5, 11), Qt::white);
    // Copies keep their width and take the rectangle's height.
    const QImage horz = draw(DrawGraphicHorzTiled, QRect(2, 2, 6, 10));
    EXPECT_EQ(RedSpan(horz, 11), std::make_pair(2, 9));
    EXPECT_EQ(horz.pixelColor(2, 12), Qt::white);
    // A missing picture returns before the painter is used, so even a null painter does no harm.
    DrawGraphicTiled(nullptr, nullptr, QRect(0, 0, 5, 5));
}

}  // namespace
