#include "client/facestyle.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionTab>
#include <QTabBar>

namespace {

// Tabs at least of the normal picture's size, wider for a caption that needs it: a window's
// caption shows whole, and only a bar out of room elides its tabs.
class TTabSizeStyle : public QProxyStyle {
public:
    explicit TTabSizeStyle(QSize size) : size_(size) { }
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override
    {
        if (type != CT_TabBarTab)
            return QProxyStyle::sizeFromContents(type, option, contents, widget);
        const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
        if (!tab || !widget)
            return size_;
        // the caption as Paint draws it: 6 pixels each side, 16 more beside a close button
        const int button = tab->rightButtonSize.isValid() && tab->rightButtonSize.width() > 0 ? 16 : 0;
        const int caption = widget->fontMetrics().horizontalAdvance(tab->text) + 12 + button + 2;
        return {qMax(size_.width(), caption), size_.height()};
    }

private:
    QSize size_;
};

// The tab picture over a tab wider than itself: its ends as they are, its middle stretched.
void DrawTabPicture(QPainter& p, const QRect& tab, const QImage& pic)
{
    const QPoint at(tab.left(), tab.bottom() + 1 - pic.height());
    if (tab.width() <= pic.width()) {
        p.drawImage(at, pic);
        return;
    }
    const int end = qMin(8, pic.width() / 3);
    const int h = pic.height();
    p.drawImage(QRect(at.x(), at.y(), end, h), pic, QRect(0, 0, end, h));
    p.drawImage(QRect(at.x() + end, at.y(), tab.width() - 2 * end, h), pic, QRect(end, 0, pic.width() - 2 * end, h));
    p.drawImage(QRect(tab.right() + 1 - end, at.y(), end, h), pic, QRect(pic.width() - end, 0, end, h));
}

}  // namespace

void TilePicture(QPainter& painter, const QRect& rect, const QImage& picture)
{
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return;
    painter.save();
    painter.setClipRect(rect);
    for (int x = rect.left(); x <= rect.right(); x += picture.width())
        for (int y = rect.top(); y <= rect.bottom(); y += picture.height())
            painter.drawImage(QPoint(x, y), picture);
    painter.restore();
}

TPageControlStyle::TPageControlStyle(QTabBar* pageControl) : QObject(pageControl), bar_(pageControl)
{
    setObjectName(QStringLiteral("TaskBarStyle"));
    bar_->setProperty("tag", -1);
    bar_->setMouseTracking(true);
    bar_->setElideMode(Qt::ElideRight);
    bar_->setExpanding(false);
    bar_->installEventFilter(this);
}

void TPageControlStyle::SetTabBackPngNormal(const QImage& png)
{
    FTabBackPngNormal = png;
    if (png.isNull())
        return;
    // The bar's own style sheet would size its tabs by their captions.
    bar_->setStyleSheet(QString());
    auto* sizing = new TTabSizeStyle(png.size());
    sizing->setParent(bar_);
    bar_->setStyle(sizing);
}

void TPageControlStyle::SetPageBackPng(const QImage& png)
{
    FPageBackPng = png;
    if (!png.isNull())
        bar_->setFixedHeight(png.height() + 4);
}

int TPageControlStyle::HoveredTab() const
{
    return bar_->property("tag").toInt();
}

bool TPageControlStyle::PaintsTabs() const
{
    return !FTabBackPngNormal.isNull() && !FTabBackPngHover.isNull() && !FTabBackPngDown.isNull() && !FPageBackPng.isNull();
}

void TPageControlStyle::SetHovered(int index)
{
    if (HoveredTab() == index)
        return;
    bar_->setProperty("tag", index);
    bar_->update();
}

bool TPageControlStyle::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != bar_)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        SetHovered(bar_->tabAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
        break;
    case QEvent::Leave:
        SetHovered(-1);
        break;
    case QEvent::Paint:
        if (PaintsTabs()) {
            Paint();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

void TPageControlStyle::Paint()
{
    QPainter p(bar_);
    TilePicture(p, bar_->rect(), FPageBackPng);
    const int current = bar_->currentIndex(), hovered = HoveredTab();
    for (int i = 0; i < bar_->count(); ++i) {
        const QRect r = bar_->tabRect(i);
        const QImage& pic = i == current ? FTabBackPngDown : i == hovered ? FTabBackPngHover : FTabBackPngNormal;
        DrawTabPicture(p, r, pic);
        // The skin's tab pictures are light: captions are dark on them, black on the active one.
        p.setPen(i == current ? QColor(Qt::black) : QColor(51, 51, 51));
        QRect text = r.adjusted(6, r.height() - pic.height(), -6, 0);
        if (bar_->tabButton(i, QTabBar::RightSide))
            text.setRight(text.right() - 16);
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(bar_->tabText(i), Qt::ElideRight, text.width()));
    }
}
