/*
 * Checks a picture-driven tab style by handing it flat one-colour pictures and reading single
 * pixels back from a grab of the bar. Each test attaches a TPageControlStyle to its own QTabBar
 * and supplies the normal, hover, down and page pictures; only with all four does the style take
 * over sizing and painting. The first test covers which picture goes where, the second how tabs
 * widen for long captions.
 */
#include "client/facestyle.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

// One flat colour per picture lets a single pixel tell which picture was drawn there.
QImage Solid(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

TEST(PageControlStyleTest, PicturesSizeAndPaintTheTabsOrTheBarPaintsItsOwn)
{
    QTabBar bar;
    bar.addTab(QStringLiteral("证券信息"));
    bar.addTab(QStringLiteral("委托"));
    bar.addTab(QStringLiteral("成交"));
    auto* style = new TPageControlStyle(&bar);
    style->SetTabBackPngNormal(Solid(96, 21, Qt::blue));
    EXPECT_FALSE(style->PaintsTabs()) << "without all four pictures the bar paints itself";
    style->FTabBackPngHover = Solid(96, 21, Qt::green);
    style->FTabBackPngDown = Solid(96, 21, Qt::red);
    style->SetPageBackPng(Solid(8, 21, Qt::yellow));
    ASSERT_TRUE(style->PaintsTabs());
    EXPECT_EQ(bar.height(), 25);
    bar.resize(400, 25);
    bar.show();
    EXPECT_EQ(bar.tabRect(0).width(), 96);
    EXPECT_EQ(bar.tabRect(0).height(), 21);

    bar.setCurrentIndex(1);
    // The move is sent straight to the bar, so the hover does not depend on where the real cursor
    // is.
    QMouseEvent move(QEvent::MouseMove, QPointF(bar.tabRect(2).center()), QPointF(bar.mapToGlobal(bar.tabRect(2).center())),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &move);
    EXPECT_EQ(style->HoveredTab(), 2);
    const QImage shot = bar.grab().toImage();
    // Samples near the lower left corner, clear of the caption's glyphs.
    const auto at = [&](int tab) { return shot.pixelColor(bar.tabRect(tab).left() + 2, bar.tabRect(tab).bottom() - 1); };
    EXPECT_EQ(at(0), QColor(Qt::blue));
    EXPECT_EQ(at(1), QColor(Qt::red)) << "the active tab";
    EXPECT_EQ(at(2), QColor(Qt::green)) << "the tab under the mouse";
    // Three tabs of 96 pixels end around x = 288, so the last pixel of the 400 x 25 bar lies
    // beyond them.
    EXPECT_EQ(shot.pixelColor(399, 24), QColor(Qt::yellow)) << "the page background fills the rest";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&bar, &leave);
    EXPECT_EQ(style->HoveredTab(), -1);
}

// A window's caption longer than the tab picture widens its tab and shows whole on a bar with
// room; short captions keep the picture's width.
TEST(PageControlStyleTest, TabsShowTheirWholeCaptionWhileTheBarHasRoom)
{
    QTabBar bar;
    const QStringList captions = {QStringLiteral("场内开基申赎"), QStringLiteral("期货精简交易"),
                                  QStringLiteral("债券一级市场分销"), QStringLiteral("委托")};
    for (const QString& c : captions)
        bar.addTab(c);
    auto* style = new TPageControlStyle(&bar);
    style->SetTabBackPngNormal(Solid(60, 21, Qt::blue));
    style->FTabBackPngHover = Solid(60, 21, Qt::green);
    style->FTabBackPngDown = Solid(60, 21, Qt::red);
    style->SetPageBackPng(Solid(8, 21, Qt::yellow));
    bar.resize(1000, 25);
    bar.show();
    for (int i = 0; i < bar.count(); ++i) {
        const int needed = bar.fontMetrics().horizontalAdvance(captions[i]) + 12;
        EXPECT_GE(bar.tabRect(i).width(), needed) << captions[i].toStdString();
        EXPECT_GE(bar.tabRect(i).width(), 60) << captions[i].toStdString();
    }
    EXPECT_EQ(bar.tabRect(3).width(), 60) << "a short caption keeps the picture's width";
    // the picture covers the whole of a widened tab
    const QImage shot = bar.grab().toImage();
    // Tab 2 has the longest caption and is neither current nor hovered, so it wears the normal
    // picture; the pixel is taken at its right end, past the picture's own 60 pixels.
    const QRect wide = bar.tabRect(2);
    EXPECT_EQ(shot.pixelColor(wide.right() - 1, wide.bottom() - 1), QColor(Qt::blue));
}

}  // namespace
