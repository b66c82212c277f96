#pragma once
// TPageControlStyle: the skinned look of the main window's task bar. With all four pictures
// set it paints the tabs itself: the page background tiled under them, then the pressed
// picture for the active tab, the hover picture for the tab under the mouse and the normal
// one for the others; without them the bar paints its own tabs.

#include <QImage>
#include <QObject>

class QTabBar;

class TPageControlStyle : public QObject {
    Q_OBJECT
public:
    explicit TPageControlStyle(QTabBar* pageControl);

    // Tabs take the picture's size when it is not empty.
    void SetTabBackPngNormal(const QImage& png);
    // The bar's height becomes the picture's + 4 when it is not empty.
    void SetPageBackPng(const QImage& png);
    QImage FTabBackPngHover, FTabBackPngDown;
    const QImage& TabBackPngNormal() const { return FTabBackPngNormal; }
    const QImage& PageBackPng() const { return FPageBackPng; }
    // The tab under the mouse (kept in the bar's "tag" property), -1 for none.
    int HoveredTab() const;
    bool PaintsTabs() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Paint();
    void SetHovered(int index);
    QTabBar* bar_;
    QImage FTabBackPngNormal, FPageBackPng;
};

// Draws the picture in columns and rows from the rectangle's top left until it is covered.
class QPainter;
void TilePicture(QPainter& painter, const QRect& rect, const QImage& picture);
