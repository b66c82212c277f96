// The flow chart's step button: the picture it keeps when disabled, its caption colour, and
// where its overlay goes, drawn as the window draws it.

#include "liquidate/pngspecbtn.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using liquidate::TIconType;
using liquidate::TPNGSpecBtn;

QImage Filled(QColor c, QSize s = QSize(170, 40))
{
    QImage i(s, QImage::Format_ARGB32);
    i.fill(c);
    return i;
}

QImage Render(TPNGSpecBtn& b)
{
    QImage out(b.size(), QImage::Format_ARGB32);
    out.fill(Qt::black);
    b.render(&out);
    return out;
}

struct ColourCase {
    bool enabled;
    TIconType type;
    QColor caption;
};

TEST(PngSpecBtn, CaptionColourFollowsEnabledAndOverlayKind)
{
    const ColourCase cases[] = {
        {true, TIconType::itText, QColor(213, 232, 243)},
        {false, TIconType::itText, QColor(164, 164, 164)},
        {false, TIconType::itIcon, QColor(213, 232, 243)},
        {true, TIconType::itIcon, QColor(213, 232, 243)},
    };
    for (const ColourCase& c : cases) {
        TPNGSpecBtn b;
        b.ApplyFlowDesign();
        b.SetIconType(c.type);
        b.setEnabled(c.enabled);
        EXPECT_EQ(b.CaptionColor(), c.caption) << c.enabled << int(c.type);
    }
}

TEST(PngSpecBtn, DisabledKeepsTheNormalPictureAndShowsItsOverlayText)
{
    TPNGSpecBtn b;
    b.ApplyFlowDesign();
    b.SetImageNormal(Filled(QColor(30, 120, 200)));
    ASSERT_FALSE(b.isEnabled());
    EXPECT_EQ(b.ShownImage(), b.ImageNormal());
    const QImage shot = Render(b);
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(30, 120, 200));  // not greyed
    // The "0%" overlay is drawn right of (143, 13) in the grey of a disabled text.
    bool grey = false;
    for (int x = 143; x < 170 && !grey; ++x)
        for (int y = 13; y < 30 && !grey; ++y)
            grey = shot.pixelColor(x, y) == QColor(164, 164, 164);
    EXPECT_TRUE(grey);
}

TEST(PngSpecBtn, AnIconOverlayWithoutPictureDrawsNothingAndAPressMovesTheOverlay)
{
    TPNGSpecBtn b;
    b.ApplyFlowDesign();
    b.setText(QString());
    b.SetImageNormal(Filled(Qt::darkGreen));
    b.SetIconType(TIconType::itIcon);
    b.setEnabled(true);
    EXPECT_EQ(Render(b), Filled(Qt::darkGreen));

    b.SetIconPng(Filled(Qt::red, QSize(8, 8)));
    EXPECT_EQ(b.OverlayPos(), QPoint(143, 13));
    EXPECT_EQ(Render(b).pixelColor(143, 13), QColor(Qt::red));
    b.show();
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(b.OverlayPos(), QPoint(145, 15));
    const QImage down = Render(b);
    EXPECT_EQ(down.pixelColor(143, 13), QColor(Qt::darkGreen));
    EXPECT_EQ(down.pixelColor(145, 15), QColor(Qt::red));
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(b.OverlayPos(), QPoint(143, 13));
}

}  // namespace
