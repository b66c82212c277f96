#include "client/facestyle.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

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
    QMouseEvent move(QEvent::MouseMove, QPointF(bar.tabRect(2).center()), QPointF(bar.mapToGlobal(bar.tabRect(2).center())),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &move);
    EXPECT_EQ(style->HoveredTab(), 2);
    const QImage shot = bar.grab().toImage();
    const auto at = [&](int tab) { return shot.pixelColor(bar.tabRect(tab).left() + 2, bar.tabRect(tab).bottom() - 1); };
    EXPECT_EQ(at(0), QColor(Qt::blue));
    EXPECT_EQ(at(1), QColor(Qt::red)) << "the active tab";
    EXPECT_EQ(at(2), QColor(Qt::green)) << "the tab under the mouse";
    EXPECT_EQ(shot.pixelColor(399, 24), QColor(Qt::yellow)) << "the page background fills the rest";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&bar, &leave);
    EXPECT_EQ(style->HoveredTab(), -1);
}

}  // namespace
