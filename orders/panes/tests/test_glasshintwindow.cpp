// The glass hint: the lines it keeps, where it stands on the screen, its shadow and that it
// leaves the focus where it was; and the two text routines beside it.
#include "orders/panes/glasshintwindow.h"

#include "testing/screens.h"
#include "testing/testing.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using orders::TGlassHintWindow;

struct SplitCase {
    const char* name;
    // Serves as the text to count in and as the starting value of rest, which the split both reads
    // and overwrites.
    const char* text;
    const char* separator;
    int count;
    const char* head;
    const char* rest;
};

class TextParts : public ::testing::TestWithParam<SplitCase> { };

TEST_P(TextParts, CountAndSplitAtTheFirstSeparator)
{
    const SplitCase& c = GetParam();
    const QString sep = QString::fromUtf8(c.separator);
    EXPECT_EQ(orders::CountSubstring(QString::fromUtf8(c.text), sep), c.count);
    // The head starts with a leftover value to show that the split overwrites it in each case,
    // also when the separator is missing or the text is empty.
    QString head = QStringLiteral("old"), rest = QString::fromUtf8(c.text);
    orders::SplitFirstPart(head, rest, sep);
    EXPECT_EQ(head, QString::fromUtf8(c.head));
    EXPECT_EQ(rest, QString::fromUtf8(c.rest));
}

// Without a separator the whole text becomes the head and the rest is emptied. A longer separator
// is skipped in full: "a::b::c" gives "a" and "b::c", and later separators stay in the rest.
const SplitCase kSplitCases[] = {
    {"TwoSeparators", "不符合|100|x", "|", 2, "不符合", "100|x"},
    {"NoSeparator", "双击显示全部说明", "|", 0, "双击显示全部说明", ""},
    {"SeparatorFirst", "|100", "|", 1, "", "100"},
    {"LongSeparator", "a::b::c", "::", 2, "a", "b::c"},
    {"EmptyText", "", "|", 0, "", ""},
};
INSTANTIATE_TEST_SUITE_P(Text, TextParts, ::testing::ValuesIn(kSplitCases), testing_support::ByName());

TEST(GlassHint, KeepsTheNonEmptyLinesAndSizesThePanelByThem)
{
    TGlassHintWindow hint;
    hint.ActivateHint(QRect(10, 10, 1, 1), QString());
    EXPECT_FALSE(hint.isVisible()) << "an empty hint does nothing";
    // Covers three things at once: both kinds of line end, blanks around a line, which are
    // trimmed, and a line of blanks alone, which is dropped and takes no height.
    hint.ActivateHint(QRect(10, 10, 1, 1), QStringLiteral("  撤单原因：资金不足\r\n \r\n双击显示全部说明  "));
    ASSERT_EQ(hint.Lines(), (QStringList{QStringLiteral("撤单原因：资金不足"), QStringLiteral("双击显示全部说明")}));
    const QFontMetrics fm(hint.font());
    const int h = fm.boundingRect(QStringLiteral("text")).height();
    const int widest = qMax(fm.horizontalAdvance(hint.Lines()[0]), fm.horizontalAdvance(hint.Lines()[1]));
    // Worked out from the hint's own font, so the check holds on any machine. With a text height
    // of 14, two lines give 2 * (14 + 2) + 6 = 38, and the window adds 6 each way for the shadow,
    // making 44.
    EXPECT_EQ(hint.PanelSize(), QSize(widest + 10, 2 * (h + 2) + 6));
    EXPECT_EQ(hint.size(), hint.PanelSize() + QSize(6, 6));
    EXPECT_TRUE(hint.isVisible());
}

TEST(GlassHint, StaysInsideTheScreenAndLeavesTheFocusAlone)
{
    QLineEdit grid;
    grid.show();
    grid.activateWindow();
    grid.setFocus();
    // Activation comes from the window system with a delay. Without the wait the edit might not
    // have the focus yet, and the check at the end would say nothing about the hint.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    TGlassHintWindow hint;
    // Anchored five pixels from the corner, the hint cannot fit and must be moved both left and
    // up.
    hint.ActivateHint(QRect(avail.right() - 5, avail.bottom() - 5, 1, 1), QStringLiteral("一行很长的说明文字"));
    EXPECT_EQ(hint.geometry().right(), avail.right()) << "moved left to the screen's right edge";
    EXPECT_EQ(hint.geometry().bottom(), avail.bottom());
    hint.ActivateHint(QRect(avail.left() - 50, avail.top() - 50, 1, 1), QStringLiteral("左上"));
    EXPECT_EQ(hint.pos(), avail.topLeft());
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), &grid);
    EXPECT_TRUE(hint.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(hint.windowFlags() & Qt::WindowDoesNotAcceptFocus);
}

TEST(GlassHint, TheShadowDarkensByStepsAndTheRestIsClear)
{
    TGlassHintWindow hint;
    hint.ActivateHint(QRect(0, 0, 1, 1), QStringLiteral("废单"));
    QImage image(hint.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Draws the children without the window background, so the alpha values read below come from
    // the hint's own painting over a transparent image.
    hint.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const int w = image.width(), h = image.height();
    // Alpha from the inside outwards over the last three rows and columns: 40, 30 and 20 percent
    // of 255, with 76.5 cut to 76. The corner at 10 percent gives 25.
    const int expected[] = {102, 76, 51};
    for (int step = 0; step < 3; ++step) {
        EXPECT_EQ(qAlpha(image.pixel(w / 2, h - 3 + step)), expected[step]) << "row " << step;
        EXPECT_EQ(qAlpha(image.pixel(w - 3 + step, h / 2)), expected[step]) << "column " << step;
    }
    EXPECT_EQ(qAlpha(image.pixel(w - 1, h - 1)), (100 - 90) * 255 / 100) << "the corner lightens to 90 %";
    EXPECT_EQ(qAlpha(image.pixel(0, h - 1)), 0) << "the shadow starts at column 2";
    EXPECT_EQ(qAlpha(image.pixel(w / 2, h / 2)), 255) << "the panel is opaque";
}

TEST(ScreensGlassHint, AWasteEntrustsHint)
{
    TARN_SCREENS_ONLY();
    TGlassHintWindow hint;
    hint.ActivateHint(QRect(100, 100, 1, 1),
                      QStringLiteral("废单原因：可用资金不足，委托金额超过单元可用资金\n双击显示全部说明"));
    // Checks just that the picture could be saved; how it looks is not compared.
    EXPECT_TRUE(testing_support::SaveScreen(&hint, QStringLiteral("glasshint.png")));
}

}  // namespace
