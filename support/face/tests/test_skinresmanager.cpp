/*
 * Tests the skin manager directly against small skins written to a temporary program folder.
 * Pictures are made in memory, saved beside a description, and then loaded through the same entry
 * points the program uses. The cases cover which entry wins for a repeated key, how keys and paths
 * are matched, the text of the errors, and a description that is not in UTF-8.
 */
#include "support/face/skinresmanager.h"

#include "framework/data/common/kwerror.h"
#include "testing/testing.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Encodes a plain one-colour picture to PNG bytes without touching the disk. Colour and size can
// be chosen so that a test can tell which file a key led to.
QByteArray pngOf(QColor colour, int w = 4, int h = 3)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// A new fixture object is made for each test, so each one starts with its own program folder and
// no skin from the test before.
class SkinResManagerTest : public ::testing::Test {
protected:
    testing_support::ScopedProgramDir dir;

    QString writeSkin(const QByteArray& xml)
    {
        dir.writeFile(QStringLiteral("skin/skin.xml"), xml);
        return dir.file(QStringLiteral("skin/skin.xml"));
    }
};

TEST_F(SkinResManagerTest, FirstEntryOfAKeyWinsAndKeysAreExact)
{
    // Red is 4 by 3 and blue is 7 by 5, so size alone shows which picture was loaded.
    dir.writeFile(QStringLiteral("skin/a/red.png"), pngOf(Qt::red));
    dir.writeFile(QStringLiteral("skin/a/blue.png"), pngOf(Qt::blue, 7, 5));
    const QString path = writeSkin("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skin>\n"
                                   "  <png id=\"png.common.bg\" path=\"a/red.png\"/>\n"
                                   "  <png id=\"png.common.bg\" path=\"a/blue.png\"/>\n"
                                   "  <jpg id=\"png.jpg.ignored\" path=\"a/blue.png\"/>\n"
                                   "  <png id=\"png.win\" path=\"a\\blue.png\"/>\n"
                                   "</skin>\n");
    TSkinResManager m;
    m.LoadSkinFile(path);
    // Four elements leave two entries: the second "png.common.bg" is a duplicate and the "jpg"
    // element is skipped whatever its id.
    EXPECT_EQ(m.count(), 2);

    QImage* bg = m.GetPicture("png.common.bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->size(), QSize(4, 3));
    EXPECT_EQ(QColor(bg->pixel(0, 0)), QColor(Qt::red));
    EXPECT_EQ(m.GetPicture("png.common.bg"), bg) << "one picture object per key";

    // A Windows separator in the path attribute still finds the file.
    ASSERT_NE(m.GetPicture("png.win"), nullptr);
    EXPECT_EQ(m.GetPicture("png.win")->size(), QSize(7, 5));

    struct Miss {
        // Near misses: another case at the end or the start, a trailing space, the id of the
        // skipped "jpg" element and an empty key.
        const char* key;
    } misses[] = {{"png.common.BG"}, {"PNG.common.bg"}, {"png.common.bg "}, {"png.jpg.ignored"}, {""}};
    for (const Miss& c : misses)
        EXPECT_EQ(m.GetPicture(c.key), nullptr) << c.key;

    // Given a value beforehand, so that a failed lookup that wrote to the path would be noticed.
    QString file = QStringLiteral("unchanged");
    EXPECT_FALSE(m.GetFileName("png.common.BG", file));
    EXPECT_EQ(file, QStringLiteral("unchanged"));
    ASSERT_TRUE(m.GetFileName("png.common.bg", file));
    EXPECT_EQ(file, dir.file(QStringLiteral("skin/a/red.png")));
}

// The start of a message tells which kind of file is at fault, the description or a picture, and
// the part to be found names the file or the reason. In the malformed case the "png" element is
// never closed; ok.png still loads, and the syntax error is raised once the loop has ended.
TEST_F(SkinResManagerTest, BrokenSkinsRaiseTheirMessages)
{
    dir.writeFile(QStringLiteral("skin/ok.png"), pngOf(Qt::green));
    dir.writeFile(QStringLiteral("skin/fake.png"), "not a picture");
    struct Case {
        const char* name;
        QByteArray xml;  // empty: no description at all
        QString expectedStart;
        QString expectedPart;
    } cases[] = {
        {"missing description", {}, QStringLiteral("配置文件"), QStringLiteral("skin/skin.xml不存在")},
        {"missing picture", "<skin><png id=\"a\" path=\"ok.png\"/><png id=\"b\" path=\"gone.png\"/></skin>",
         QStringLiteral("皮肤文件"), QStringLiteral("skin/gone.png不存在")},
        // The file check comes before the duplicate check, as for any entry.
        {"missing picture of a duplicate key",
         "<skin><png id=\"a\" path=\"ok.png\"/><png id=\"a\" path=\"gone.png\"/></skin>", QStringLiteral("皮肤文件"),
         QStringLiteral("gone.png")},
        {"not a PNG", "<skin><png id=\"a\" path=\"fake.png\"/></skin>", QStringLiteral("皮肤文件"),
         QStringLiteral("fake.png不是有效的PNG图片")},
        {"malformed XML", "<skin><png id=\"a\" path=\"ok.png\"></skin>", QStringLiteral("配置文件"),
         QStringLiteral("格式错误")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the description of the case before, so that an empty xml really means that there
        // is none.
        QFile::remove(dir.file(QStringLiteral("skin/skin.xml")));
        if (!c.xml.isEmpty())
            writeSkin(c.xml);
        // A new manager for each case, since the cases reuse the key "a" and an entry kept from an
        // earlier one would win.
        TSkinResManager m;
        try {
            m.LoadSkinFile(TSkinResManager::DefaultSkinFile());
            ADD_FAILURE() << "no error raised";
        } catch (const KwError& e) {
            EXPECT_TRUE(e.message().startsWith(c.expectedStart)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.expectedPart)) << e.message().toStdString();
            // Where a file is missing, the message must also ask the user to download the client.
            // This is tied to the expected text, so cases that do not mention a missing file there
            // skip it.
            if (c.expectedPart.contains(QStringLiteral("不存在"))) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("下载最新的客户端"))) << e.message().toStdString();
            }
        }
    }
}

TEST_F(SkinResManagerTest, DescriptionInGbkIsRead)
{
    // The folder name is not ASCII, so reading the description in the wrong encoding would give
    // another path and end in a missing picture error.
    dir.writeFile(QStringLiteral("skin/图片/ok.png"), pngOf(Qt::green));
    // The whole description is converted to GBK, so its bytes agree with the encoding it declares.
    writeSkin(testing_support::gbk(
        "<?xml version=\"1.0\" encoding=\"GBK\"?><skin><png id=\"png.ok\" path=\"图片/ok.png\"/></skin>"));
    TSkinResManager m;
    m.LoadSkinFile(TSkinResManager::DefaultSkinFile());
    EXPECT_NE(m.GetPicture("png.ok"), nullptr);
}

}  // namespace
