#pragma once
// The one chart widget of the trend window: point, fast-line and bar series with a colour
// and a label per point, manual axes, a plot rectangle from margins in percent of the
// widget, a hook that draws before the series (the grid overlays) and cross lines drawn
// over a cached frame, so a mouse move never rebuilds the series picture.

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QPainter;

struct TChartPoint {
    double X = 0;
    double Y = 0;
    QColor Color;
    QString Label;
};

enum class TChartSeriesKind { Point, FastLine, Bar };
enum class TChartPointStyle { Triangle, DownTriangle };

struct TChartSeries {
    TChartSeriesKind Kind = TChartSeriesKind::FastLine;
    QColor Color = Qt::white;
    int PenWidth = 1;
    // Bars: a fixed width in pixels when above 0, else BarPercent of the slot width.
    int BarWidth = 0;
    int BarPercent = 70;
    bool BarOutline = false;
    TChartPointStyle PointStyle = TChartPointStyle::Triangle;
    std::vector<TChartPoint> Points;

    void Clear() { Points.clear(); }
    // The point takes the series colour when none is given.
    void Add(double x, double y, const QString& label = {}, QColor color = {});
};

class TTrendChart : public QWidget {
    Q_OBJECT
public:
    explicit TTrendChart(QWidget* parent = nullptr);

    // Series in drawing order; changing them needs Invalidate().
    std::vector<TChartSeries>& Series() { return series_; }
    const std::vector<TChartSeries>& Series() const { return series_; }
    TChartSeries& AddSeries(TChartSeriesKind kind, QColor color);

    void SetBottomAxis(double minimum, double maximum);
    void SetLeftAxis(double minimum, double maximum);
    double BottomMin() const { return bottomMin_; }
    double BottomMax() const { return bottomMax_; }
    double LeftMin() const { return leftMin_; }
    double LeftMax() const { return leftMax_; }

    // Margins in fractions of the widget: left, right, top; the plot's height fraction.
    void SetMargins(double left, double right, double top, double height);
    QRect PlotRect() const;

    // Axis value <-> pixel over the plot.
    double XToPixel(double x) const;
    double YToPixel(double y) const;
    double PixelToX(double px) const;
    double PixelToY(double py) const;

    std::function<void(QPainter&, const TTrendChart&)> OnBeforeDrawSeries;

    // Cross lines over the cached frame: a vertical line at x (and a horizontal one at y
    // when horizontal), white, width 1; ClearCross removes them.
    void SetCross(int x, int y, bool horizontal);
    void ClearCross();
    bool HasCross() const { return crossX_ >= 0; }

    // Marks the cached frame stale; the next paint redraws the series.
    void Invalidate();
    // Draws the whole chart (frame and cross lines) on any painter, at the widget's size.
    void Render(QPainter& painter);
    int FrameBuilds() const { return frameBuilds_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void DrawFrame(QPainter& p);
    void DrawSeries(QPainter& p, const TChartSeries& s);

    std::vector<TChartSeries> series_;
    double bottomMin_ = 0, bottomMax_ = 240, leftMin_ = 0, leftMax_ = 1;
    double marginLeft_ = 0.08, marginRight_ = 0.08, marginTop_ = 0.02, plotHeight_ = 0.98;
    QPixmap frame_;
    bool stale_ = true;
    int crossX_ = -1, crossY_ = -1;
    bool crossH_ = false;
    int frameBuilds_ = 0;
};
