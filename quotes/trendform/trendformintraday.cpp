/*
 * Draws the intraday price and volume charts and handles mouse and keyboard input for these and
 * the K-line charts. Minute samples and their scale are shared under minuteLock_, so drawing code
 * copies both and then works without the lock. The scale labels, the chart axes and the painted
 * grid use the same divisions and must be changed together. Chart events arrive through
 * eventFilter, which passes them to the mouse handlers; those keep a price chart and its volume
 * chart on the same cross position.
 */
#include "quotes/trendform/trendformshared.h"

#include "framework/data/common/syspublic.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace trendform {

// Returns a copy made under the lock, so the caller can walk it while new samples arrive.
std::vector<TPTrendData> TFrmTrendForm::MinuteList() const
{
    std::lock_guard g(minuteLock_);
    return minutes_;
}

std::vector<TKLineBar> TFrmTrendForm::BarList() const
{
    std::lock_guard g(barLock_);
    return bars_.Bars;
}

void TFrmTrendForm::ShowScaleLabels(bool hk)
{
    const int side = hk ? 1 : 0;
    TMinuteScale s;
    {
        std::lock_guard g(minuteLock_);
        s = scale_;
    }
    // The nine labels run from top to bottom around the previous close, with R as half the range.
    // With a close of 10 and R = 0.4 the prices are 10.4, 10.3, 10.2, 10.1, 10, 9.9 and so on, and
    // the percentages 4, 3, 2, 1, 0, 1 and so on, without a sign.
    const double parts[] = {1, 0.75, 0.5, 0.25, 0, -0.25, -0.5, -0.75, -1};
    for (int k = 0; k < 9; ++k) {
        priceScale_[side][static_cast<size_t>(k)]->setText(FormatWithMask(prevClose_ + parts[k] * s.R, priceMask_));
        percentScale_[side][static_cast<size_t>(k)]->setText(
            k == 4 ? QStringLiteral("0.00%")
                   : QString::number(SafeDivide(std::abs(parts[k]) * s.R * 100, prevClose_, 0), 'f', 2) + QLatin1Char('%'));
    }
    // These stand at the two inner grid lines of the volume chart: V = 9000 gives 6000 and 3000.
    volScale_[side][0]->setText(QString::number(std::lround(s.V * 2 / 3)));
    volScale_[side][1]->setText(QString::number(std::lround(s.V / 3)));
    // The axes take the room their texts need ("103.171" in a narrow chart).
    for (int k = 0; k < 9; ++k)
        for (const QLabel* l : {priceScale_[side][static_cast<size_t>(k)], percentScale_[side][static_cast<size_t>(k)]})
            if (!l->isHidden() && ScaleTextWidth(l) > l->width())
                return LayoutControls();
}

void TFrmTrendForm::TBtn_FSClick()
{
    chartKind_ = 1;
    QImage over, plain;
    LoadButtonFaces(over, QStringLiteral("HQBTNFSOVER"), plain, QStringLiteral("HQBTNKX"));
    // A face that could not be loaded leaves the current icon in place.
    if (!over.isNull())
        TBtn_FS->setIcon(QPixmap::fromImage(over));
    if (!plain.isNull())
        TBtn_KX->setIcon(QPixmap::fromImage(plain));
    const bool hk = market_ == QLatin1String("H");
    pnlKLine->hide();
    pnlTrendHK->setVisible(hk);
    pnlTrendSZ->setVisible(!hk);
    // The panels are switched even without an instrument; only the drawing is left out.
    if (code_.isEmpty())
        return;
    DrawIntraday(hk);
}

void FillIntradaySeries(TTrendChart& price, TTrendChart& vol, const std::vector<TPTrendData>& pts, double prevClose,
                        const TMinuteScale& s, int tradingMinutes)
{
    price.SetBottomAxis(0, tradingMinutes);
    vol.SetBottomAxis(0, tradingMinutes);
    price.SetLeftAxis(prevClose - s.R, prevClose + s.R);
    // A floor of 1 keeps the axis from collapsing to zero height when nothing has traded.
    vol.SetLeftAxis(0, s.V > 0 ? s.V : 1);
    auto& series = price.Series();
    // Series 0 and 1 are left alone because DrawTradePoints keeps its marks there.
    TChartSeries& close = series[2];
    TChartSeries& line = series[3];
    TChartSeries& avg = series[4];
    close.Clear();
    line.Clear();
    avg.Clear();
    close.Points.reserve(static_cast<size_t>(2 * (tradingMinutes + 1)));
    line.Points.reserve(2 * pts.size());
    avg.Points.reserve(2 * pts.size());
    // Each step between two samples is stored as its own pair of points, so inner samples appear
    // twice: three samples give x = 0, 1, 1, 2. A single sample gives no line, though it still
    // gets a volume bar below.
    for (size_t k = 1; k < pts.size(); ++k) {
        line.Add(static_cast<double>(k - 1), pts[k - 1].Price, pts[k - 1].Time);
        line.Add(static_cast<double>(k), pts[k].Price, pts[k].Time);
        avg.Add(static_cast<double>(k - 1), pts[k - 1].AvgPrice, pts[k - 1].Time);
        avg.Add(static_cast<double>(k), pts[k].AvgPrice, pts[k].Time);
    }
    // The previous-close line spans the whole session from the start, however few samples there
    // are.
    for (int k = 0; k <= tradingMinutes; ++k) {
        close.Add(k, prevClose);
        close.Add(k + 1, prevClose);
    }
    TChartSeries& bars = vol.Series()[0];
    bars.Clear();
    bars.Points.reserve(pts.size());
    for (size_t k = 0; k < pts.size(); ++k)
        bars.Add(static_cast<double>(k), pts[k].MinuteVolume, pts[k].Time);
    price.Invalidate();
    vol.Invalidate();
}

void TFrmTrendForm::DrawIntraday(bool hk)
{
    std::vector<TPTrendData> pts;
    TMinuteScale s;
    {
        // Samples and scale are copied under one lock so that they belong to the same state.
        std::lock_guard g(minuteLock_);
        pts = minutes_;
        s = scale_;
    }
    FillIntradaySeries(hk ? *chartPriceHK : *chartPriceSZ, hk ? *chartVolHK : *chartVolSZ, pts, prevClose_, s,
                       tradingMinutes_);
}

void TFrmTrendForm::DrawGrid(QPainter& p, const TTrendChart& chart, bool price, bool hk)
{
    DrawIntradayGrid(p, chart, price, hk);
}

void DrawIntradayGrid(QPainter& p, const TTrendChart& chart, bool price, bool hk)
{
    const int w = chart.width(), h = chart.height();
    const int left = Near(w * 0.08);
    const int right = w - Near(w * 0.08);
    // The side margins take 8% each and the remaining 84% is split into 11 columns for Hong Kong
    // or 8 otherwise. At a width of 1000 with 8 columns, left is 80, a column is 105 wide and the
    // middle one falls at 80 + 420 = 500.
    const double f = w * 0.84 / (hk ? 11 : 8);
    QPen dotted(kDarkRed, 1, Qt::DotLine);
    QPen solid(kDarkRed, 1, Qt::SolidLine);
    QPen mid(kMidRed, 1, Qt::SolidLine);
    int top = 1, bottom = 0;
    if (price) {
        const int y0 = Near(h * 0.02) + 1;
        const double g = h * 0.98 / 8;
        top = y0;
        bottom = Near(h * 0.02 + h * 0.98) + 1;
        p.setPen(dotted);
        for (int k : {1, 2, 3, 5, 6, 7})
            p.drawLine(left, y0 + Near(k * g), right, y0 + Near(k * g));
        p.setPen(mid);
        p.drawLine(left, y0 + Near(4 * g) - 2, right, y0 + Near(4 * g) - 2);
    } else {
        const int hp = Near(h * 0.78);
        // Thirds of the plot height, in line with the two volume labels: a height of 300 gives hp
        // = 234, e = 78 and lines at 79 and 157.
        const int e = Near(hp / 3.0);
        bottom = hp + 1;
        p.setPen(dotted);
        p.drawLine(left, e + 1, right, e + 1);
        p.drawLine(left, 2 * e + 1, right, 2 * e + 1);
    }
    auto column = [&](int k, const QPen& pen, int extra = 0) {
        p.setPen(pen);
        const int x = left + Near(k * f) + extra;
        p.drawLine(x, top, x, bottom);
    };
    if (hk) {
        for (int k : {1, 7, 9})
            column(k, dotted);
        column(3, dotted, 1);
        for (int k : {2, 4, 6, 8, 10})
            column(k, solid);
        column(5, mid);
    } else {
        for (int k : {1, 5, 7})
            column(k, dotted);
        column(3, dotted, 1);
        for (int k : {2, 6})
            column(k, solid);
        column(4, mid);
    }
    // The frame comes last so that it covers the ends of the grid lines.
    p.setPen(solid);
    p.drawRect(QRect(QPoint(left, top), QPoint(right, bottom)));
}

void TFrmTrendForm::DrawTradePoints(const std::vector<TPPointValue>& list)
{
    auto& series = chartPriceSZ->Series();
    series[0].Clear();
    series[1].Clear();
    for (const TPPointValue& pt : list) {
        const int x = TradePointMinute(pt.Time);
        // Times that map to no trading minute have no place on the axis.
        if (x < 0)
            continue;
        (pt.Direction == 1 ? series[1] : series[0]).Add(x, pt.Price, pt.Time, kAqua);
    }
    chartPriceSZ->Invalidate();
}

void TFrmTrendForm::ShowTradePointHint(double price, double x)
{
    QString time;
    {
        std::lock_guard g(minuteLock_);
        const long i = std::lround(x);
        // Outside the loaded samples the method leaves early, and the tooltip keeps its last text.
        if (i < 0 || i >= static_cast<long>(minutes_.size()))
            return;
        time = minutes_[static_cast<size_t>(i)].Time;
    }
    const QString cursor = FormatWithMask(price, priceMask_);
    QString hint;
    for (const TPPointValue& pt : tradePoints_) {
        const int m = TradePointMinute(pt.Time);
        // Prices are compared as displayed text, because a cursor position hardly ever equals a
        // trade price exactly. With a two-decimal mask, 10.231 and 10.234 both read 10.23 and
        // match.
        if (m < 0 || MinuteIndexToTime(QLatin1Char('1'), m) != time || FormatWithMask(pt.Price, priceMask_) != cursor)
            continue;
        // Each match overwrites the one before, so the last matching trade is shown; with no match
        // the empty hint clears the tooltip.
        hint = QStringLiteral("    价格： ") + FormatWithMask(pt.Price, priceMask_) + QLatin1Char('\r') +
               QStringLiteral("  成交量： ") + FormatQuoteNumber(1, pt.Volume) + QLatin1Char('\r') +
               QStringLiteral("委托方向： ") + (pt.Direction == 1 ? QStringLiteral("卖出") : QStringLiteral("买入")) +
               QLatin1Char('\r') + QStringLiteral("    时间： ") + pt.Time;
    }
    chartPriceSZ->setToolTip(hint);
    chartPriceHK->setToolTip(hint);
}

void TFrmTrendForm::ChartMouseMove(TTrendChart* chart, const QPoint& at)
{
    if (chart == chartK || chart == chartKVol) {
        if (!chart->PlotRect().contains(at)) {
            const char* idle[] = {"MA5:00.00", "MA10:00.00", "MA20:00.00", "MA60:00.00"};
            for (int k = 0; k < 4; ++k)
                maLabels_[static_cast<size_t>(k)]->setText(QString::fromLatin1(idle[k]));
            chartK->ClearCross();
            chartKVol->ClearCross();
            pnlKInfo->hide();
            return;
        }
        TTrendChart* other = chart == chartK ? chartKVol : chartK;
        chart->SetCross(at.x(), at.y(), true);
        // The partner chart follows just the x position, since its vertical scale is a different
        // one.
        other->SetCross(at.x(), 0, false);
        if (chart == chartK)
            ShowKReadOut(at);
        return;
    }
    if (!dataShown_)
        return;
    const bool hk = chart == chartPriceHK || chart == chartVolHK;
    TTrendChart* price = hk ? chartPriceHK : chartPriceSZ;
    TTrendChart* vol = hk ? chartVolHK : chartVolSZ;
    const bool onPrice = chart == price;
    (onPrice ? lblVolRead : lblPriceRead)->hide();
    if (!chart->PlotRect().contains(at)) {
        price->ClearCross();
        vol->ClearCross();
        lblPriceRead->hide();
        lblTimeRead->hide();
        lblVolRead->hide();
        price->setToolTip(QString());
        return;
    }
    chart->SetCross(at.x(), at.y(), true);
    (onPrice ? vol : price)->SetCross(at.x(), 0, false);
    // cursor_ holds x and y for the price chart in slots 0 and 1, and for the volume chart in
    // slots 2 and 3.
    const int base = onPrice ? 0 : 2;
    cursor_[static_cast<size_t>(base)] = at.x();
    cursor_[static_cast<size_t>(base + 1)] = at.y();
    // The arrow keys continue from this position in FormKeyDown.
    lastMouseX_ = at.x();
    const double x = chart->PixelToX(at.x());
    const double y = chart->PixelToY(at.y());
    QLabel* read = onPrice ? lblPriceRead : lblVolRead;
    read->setText(onPrice ? FormatWithMask(y, priceMask_) : QString::number(static_cast<long long>(y)));
    read->adjustSize();
    const QPoint origin = chart->mapTo(this, QPoint(0, 0));
    const int panelW = Near(chart->width() * 0.08) + 1;
    // The read-out is right-aligned in the left margin: with a chart width of 1000 the margin is
    // 81, so a label 50 wide starts at 31. The inner max keeps the upper bound from falling below
    // 0, which std::clamp does not allow.
    read->move(origin.x() + std::max(0, panelW - read->width()),
               origin.y() + std::clamp(at.y() - 7, 0, std::max(0, chart->height() - read->height())));
    read->show();
    read->raise();
    lblTimeRead->setText(CursorMinuteTime(hk, x));
    lblTimeRead->adjustSize();
    // The time goes below the volume chart, whichever of the two charts the mouse is on.
    const QPoint vo = vol->mapTo(this, QPoint(0, vol->height()));
    lblTimeRead->move(std::max(0, origin.x() + at.x() - 10), vo.y());
    lblTimeRead->show();
    lblTimeRead->raise();
    if (onPrice)
        ShowTradePointHint(y, x);
}

void TFrmTrendForm::ChartMouseUp(TTrendChart* chart)
{
    for (TTrendChart* c : {chartPriceSZ, chartVolSZ, chartPriceHK, chartVolHK, chartK, chartKVol})
        c->ClearCross();
    // The press handler has already toggled the info panel, so a click that opened it keeps the
    // stored cursor, while one that closed it resets the cursor.
    if (chart == chartK && pnlKInfo->isVisible())
        return;
    cursor_.fill(-1);
}

void TFrmTrendForm::FormKeyDown(int key)
{
    if (pnlKLine->isVisible()) {
        if (key == Qt::Key_Up) {
            const int next = ZoomInCount(requestedBars_);
            // An unchanged count means zooming in has reached its limit, and the blocking query is
            // spared.
            if (next != requestedBars_) {
                requestedBars_ = next;
                LoadKLine();
            }
        } else if (key == Qt::Key_Down) {
            bool load = false;
            // The requested count may change without a query; load tells whether new bars are
            // needed.
            requestedBars_ = ZoomOutCount(requestedBars_, loadedBars_, load);
            if (load)
                LoadKLine();
        } else if (key == Qt::Key_Left || key == Qt::Key_Right) {
            chartK->ClearCross();
            chartKVol->ClearCross();
            // The position also moves on outside the plot, where no cross is drawn, so it takes as
            // many key presses to come back.
            lastMouseX_ += key == Qt::Key_Left ? -1 : 1;
            if (chartK->PlotRect().contains(lastMouseX_, chartK->PlotRect().top() + 200) ||
                (lastMouseX_ >= chartK->PlotRect().left() && lastMouseX_ <= chartK->PlotRect().right())) {
                chartK->SetCross(lastMouseX_, 0, false);
                chartKVol->SetCross(lastMouseX_, 0, false);
            }
        }
        return;
    }
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && pnlTrendSZ->isVisible()) {
        chartPriceSZ->ClearCross();
        chartVolSZ->ClearCross();
        lastMouseX_ += key == Qt::Key_Left ? -1 : 1;
        const QRect plot = chartPriceSZ->PlotRect();
        if (lastMouseX_ >= plot.left() && lastMouseX_ <= plot.right()) {
            chartPriceSZ->SetCross(lastMouseX_, 0, false);
            chartVolSZ->SetCross(lastMouseX_, 0, false);
        }
    }
}

void TFrmTrendForm::keyPressEvent(QKeyEvent* e)
{
    FormKeyDown(e->key());
    TfrmBaseDock::keyPressEvent(e);
}

bool TFrmTrendForm::eventFilter(QObject* watched, QEvent* e)
{
    if (auto* chart = qobject_cast<TTrendChart*>(watched)) {
        switch (e->type()) {
        case QEvent::MouseMove:
            ChartMouseMove(chart, static_cast<QMouseEvent*>(e)->position().toPoint());
            break;
        case QEvent::MouseButtonRelease:
            ChartMouseUp(chart);
            break;
        case QEvent::MouseButtonPress:
            if (chart == chartK && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
                static_cast<QMouseEvent*>(e)->modifiers() == Qt::NoModifier)
                pnlKInfo->setVisible(!pnlKInfo->isVisible());
            if (chart == chartPriceSZ || chart == chartPriceHK) {
                chartPriceSZ->setToolTip(QString());
                chartPriceHK->setToolTip(QString());
            }
            break;
        case QEvent::MouseButtonDblClick:
            if ((chart == chartPriceSZ || chart == chartPriceHK) && dataShown_ && OnChartDblClick)
                OnChartDblClick(chart);
            break;
        case QEvent::Wheel:
            // Returning true swallows the wheel over the price charts. Other chart events are only
            // observed here and still reach the chart.
            if (chart == chartPriceSZ || chart == chartPriceHK)
                return true;
            break;
        case QEvent::Leave:
            break;
        default:
            break;
        }
        return false;
    }
    if (auto* label = qobject_cast<QLabel*>(watched)) {
        // A release on a label outside the strip counts as a click in the book and is consumed.
        // Strip labels are handled below, where hovering pauses the marquee.
        if (e->type() == QEvent::MouseButtonRelease && label->parent() != pnlScroll) {
            BookLabelClicked(label);
            return true;
        }
        if (label->parent() == pnlScroll && StripLayoutFor(width()).Marquee) {
            if (e->type() == QEvent::Enter)
                timerScroll->stop();
            else if (e->type() == QEvent::Leave)
                timerScroll->start();
        }
    }
    return TfrmBaseDock::eventFilter(watched, e);
}

}  // namespace trendform
