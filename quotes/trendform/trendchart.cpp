/*
 * Draws series of points held in axis values, converting them to pixels through the plot rectangle
 * only while drawing. Axis, margin and size changes mark a cached pixmap stale, and the next paint
 * rebuilds it through DrawFrame, which runs the hook and then the series. Cross lines are painted
 * over that pixmap, so moving them leaves it untouched. Render takes the same drawing path but
 * bypasses the cache.
 */
#include "quotes/trendform/trendchart.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

void TChartSeries::Add(double x, double y, const QString& label, QColor color)
{
    // The colour is fixed here and drawing reads only the point's own, so changing the series
    // colour later doesn't recolour points already added.
    Points.push_back({x, y, color.isValid() ? color : Color, label});
}

TTrendChart::TTrendChart(QWidget* parent) : QWidget(parent)
{
    // Qt won't erase the background before a paint; this relies on DrawFrame filling the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

TChartSeries& TTrendChart::AddSeries(TChartSeriesKind kind, QColor color)
{
    TChartSeries s;
    s.Kind = kind;
    s.Color = color;
    series_.push_back(std::move(s));
    // The reference points into the vector, so another AddSeries may leave it dangling.
    return series_.back();
}

void TTrendChart::SetBottomAxis(double minimum, double maximum)
{
    bottomMin_ = minimum;
    bottomMax_ = maximum;
    Invalidate();
}

void TTrendChart::SetLeftAxis(double minimum, double maximum)
{
    leftMin_ = minimum;
    leftMax_ = maximum;
    Invalidate();
}

void TTrendChart::SetMargins(double left, double right, double top, double height)
{
    marginLeft_ = left;
    marginRight_ = right;
    marginTop_ = top;
    plotHeight_ = height;
    Invalidate();
}

// Corners are inclusive, hence the -1 on right and bottom. With the default margins, 1000 by 500
// gives columns 80 to 919 and rows 11 to 498. The max calls keep at least one pixel each way.
QRect TTrendChart::PlotRect() const
{
    const int w = width(), h = height();
    const int left = static_cast<int>(std::lround(w * marginLeft_));
    const int right = w - static_cast<int>(std::lround(w * marginRight_));
    const int top = static_cast<int>(std::lround(h * marginTop_)) + 1;
    const int bottom = std::min(h - 1, static_cast<int>(std::lround(h * (marginTop_ + plotHeight_))) + 1);
    return QRect(QPoint(left, top), QPoint(std::max(left, right - 1), std::max(top, bottom - 1)));
}

double TTrendChart::XToPixel(double x) const
{
    const QRect r = PlotRect();
    const double span = bottomMax_ - bottomMin_;
    return r.left() + (span > 0 ? (x - bottomMin_) / span : 0) * r.width();
}

// The axis minimum lands one pixel below the last plot row (499 in a plot of rows 11 to 498). An
// empty or reversed span puts every value there.
double TTrendChart::YToPixel(double y) const
{
    const QRect r = PlotRect();
    const double span = leftMax_ - leftMin_;
    return r.top() + r.height() - (span > 0 ? (y - leftMin_) / span : 0) * r.height();
}

double TTrendChart::PixelToX(double px) const
{
    const QRect r = PlotRect();
    return r.width() > 0 ? bottomMin_ + (px - r.left()) / r.width() * (bottomMax_ - bottomMin_) : bottomMin_;
}

double TTrendChart::PixelToY(double py) const
{
    const QRect r = PlotRect();
    return r.height() > 0 ? leftMin_ + (r.top() + r.height() - py) / r.height() * (leftMax_ - leftMin_) : leftMin_;
}

void TTrendChart::SetCross(int x, int y, bool horizontal)
{
    crossX_ = x;
    crossY_ = y;
    crossH_ = horizontal;
    update();
}

void TTrendChart::ClearCross()
{
    // A negative crossX_ means no cross, so there is nothing to repaint.
    if (crossX_ < 0)
        return;
    crossX_ = crossY_ = -1;
    update();
}

void TTrendChart::Invalidate()
{
    // The flag holds until the next paint, so several setters in a row cost one rebuild.
    stale_ = true;
    update();
}

void TTrendChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Invalidate();
}

void TTrendChart::DrawSeries(QPainter& p, const TChartSeries& s)
{
    if (s.Points.empty())
        return;
    const QRect plot = PlotRect();
    switch (s.Kind) {
    case TChartSeriesKind::FastLine: {
        // One polyline per run of equal colours: a series of one colour is one call.
        QPolygonF run;
        run.reserve(static_cast<int>(s.Points.size()));
        QColor colour = s.Points.front().Color;
        auto flush = [&] {
            if (run.size() > 1) {
                p.setPen(QPen(colour, s.PenWidth));
                p.drawPolyline(run);
            }
        };
        for (const TChartPoint& pt : s.Points) {
            const QPointF at(XToPixel(pt.X), YToPixel(pt.Y));
            // The new run starts at the previous point, so the line stays joined and each segment
            // takes the colour of its end point: white A, white B, red C gives white A-B and red
            // B-C.
            if (pt.Color != colour) {
                flush();
                const QPointF last = run.isEmpty() ? at : run.back();
                run.clear();
                run << last;
                colour = pt.Color;
            }
            run << at;
        }
        flush();
        break;
    }
    case TChartSeriesKind::Bar: {
        // Pixels per axis unit: 840 pixels over 240 units is 3.5, so 70 percent makes bars 2.45
        // wide.
        const double slot = (bottomMax_ - bottomMin_) > 0 ? plot.width() / (bottomMax_ - bottomMin_) : plot.width();
        const double w = s.BarWidth > 0 ? s.BarWidth : std::max(1.0, slot * s.BarPercent / 100.0);
        const double base = plot.bottom() + 1;
        p.setPen(Qt::NoPen);
        for (const TChartPoint& pt : s.Points) {
            const double x = XToPixel(pt.X);
            // Values above the axis stop at the plot top; those below its minimum get zero height.
            const double top = std::clamp(YToPixel(pt.Y), static_cast<double>(plot.top()), base);
            const QRectF bar(x - w / 2, top, w, base - top);
            p.fillRect(bar, pt.Color);
            if (s.BarOutline) {
                p.setPen(QPen(pt.Color.darker(), 1));
                p.drawRect(bar);
                p.setPen(Qt::NoPen);
            }
        }
        break;
    }
    case TChartSeriesKind::Point: {
        p.setPen(Qt::NoPen);
        for (const TChartPoint& pt : s.Points) {
            const QPointF c(XToPixel(pt.X), YToPixel(pt.Y));
            QPolygonF tri;
            if (s.PointStyle == TChartPointStyle::Triangle)
                tri << c + QPointF(0, -4) << c + QPointF(-4, 3) << c + QPointF(4, 3);
            else
                tri << c + QPointF(0, 4) << c + QPointF(-4, -3) << c + QPointF(4, -3);
            p.setBrush(pt.Color);
            p.drawPolygon(tri);
        }
        p.setBrush(Qt::NoBrush);
        break;
    }
    }
}

void TTrendChart::DrawFrame(QPainter& p)
{
    p.fillRect(rect(), Qt::black);
    if (OnBeforeDrawSeries) {
        p.save();
        OnBeforeDrawSeries(p, *this);
        p.restore();
    }
    p.save();
    // The extra pixel keeps the axis minimum visible. The clip comes after the hook, which can
    // therefore draw outside the plot.
    p.setClipRect(PlotRect().adjusted(0, 0, 1, 1));
    for (const TChartSeries& s : series_)
        DrawSeries(p, s);
    p.restore();
}

void TTrendChart::Render(QPainter& painter)
{
    DrawFrame(painter);
    if (crossX_ >= 0) {
        const QRect plot = PlotRect();
        painter.setPen(QPen(Qt::white, 1));
        painter.drawLine(crossX_, plot.top(), crossX_, plot.bottom());
        if (crossH_)
            painter.drawLine(plot.left(), crossY_, plot.right(), crossY_);
    }
}

void TTrendChart::paintEvent(QPaintEvent*)
{
    const qreal dpr = devicePixelRatioF();
    // The pixmap is sized in device pixels, so a changed screen ratio also forces a rebuild.
    if (stale_ || frame_.size() != size() * dpr) {
        frame_ = QPixmap(size() * dpr);
        frame_.setDevicePixelRatio(dpr);
        QPainter fp(&frame_);
        DrawFrame(fp);
        stale_ = false;
        ++frameBuilds_;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, frame_);
    if (crossX_ >= 0) {
        const QRect plot = PlotRect();
        p.setPen(QPen(Qt::white, 1));
        p.drawLine(crossX_, plot.top(), crossX_, plot.bottom());
        if (crossH_)
            p.drawLine(plot.left(), crossY_, plot.right(), crossY_);
    }
}
