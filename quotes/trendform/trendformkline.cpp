/*
 * Loads K-line bars, fills the candle, volume and moving-average series, and shows the values
 * under the cursor. LoadKLine runs two blocking queries: the first supplies the visible bars, the
 * second a longer list for the averages. Both store into bars_ under barLock_, so the visible bars
 * and their scale have to be taken before the second query replaces them. barsShown_ remembers the
 * size of the first list and ties the averages to the visible slots.
 */
#include "quotes/trendform/trendformshared.h"

#include "framework/data/common/syspublic.h"
#include "quotes/hqinterface.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace trendform {

void TFrmTrendForm::TBtn_KXClick()
{
    chartKind_ = 2;
    QImage plain, over;
    LoadButtonFaces(plain, QStringLiteral("HQBTNFS"), over, QStringLiteral("HQBTNKXOVER"));
    if (!plain.isNull())
        TBtn_FS->setIcon(QPixmap::fromImage(plain));
    if (!over.isNull())
        TBtn_KX->setIcon(QPixmap::fromImage(over));
    pnlKLine->show();
    pnlTrendSZ->hide();
    pnlTrendHK->hide();
    if (code_.isEmpty())
        return;
    // Entering the view or choosing another period resets the zoom to 80 bars.
    requestedBars_ = 80;
    if (period_ == 0) {
        period_ = 16;
        periodCaption_ = QStringLiteral("日线");
    }
    Label15->setText(periodCaption_);
    LoadKLine();
}

void TFrmTrendForm::SetKLinePeriod(int code, const QString& caption)
{
    period_ = code;
    periodCaption_ = caption;
    // Period and caption must be set first, because the click handler loads with them and fills in
    // the daily default just when the period is 0.
    TBtn_KXClick();
}

bool TFrmTrendForm::QueryKLine(const QString& market, const QString& code, int count, int period)
{
    // Blocking on purpose (the zoom rule needs the answer); the library's time-out bounds it.
    void* reply = HqQueryTechDataEx(market, code, count, period);
    if (!reply)
        return false;
    TTechDataExHQ holder;
    holder.AssignReply(reply);
    TKLineLoad load = ReadKLineBars(holder);
    // The reply is fetched and decoded before the lock is taken, so readers do not wait for the
    // network. A failed query leaves the former bars untouched.
    std::lock_guard g(barLock_);
    bars_ = std::move(load);
    return true;
}

void TFrmTrendForm::ShowKLineScale()
{
    double hi = 0, lo = 0, v = 0;
    {
        std::lock_guard g(barLock_);
        hi = bars_.High, lo = bars_.Low, v = bars_.Volume;
    }
    // One price step of padding is added above and below, the same as on the chart's axis in
    // LoadKLine. A high of 10.99, a low of 9.01 and a step of 0.01 give labels 11, 10.5, 10, 9.5
    // and 9.
    const double t = hi + priceStep_, b = lo - priceStep_, s = hi - lo + 2 * priceStep_;
    kScale_[0]->setText(FormatWithMask(t, priceMask_));
    kScale_[1]->setText(FormatWithMask(t - s / 4, priceMask_));
    kScale_[2]->setText(FormatWithMask(t - s / 2, priceMask_));
    kScale_[3]->setText(FormatWithMask(b + s / 4, priceMask_));
    kScale_[4]->setText(FormatWithMask(b, priceMask_));
    kVolScale_[0]->setText(QString::number(static_cast<long long>(std::nearbyint(v * 2 / 3 / 1000))));
    kVolScale_[1]->setText(QString::number(static_cast<long long>(std::nearbyint(v / 3 / 1000))));
}

void TFrmTrendForm::LoadKLine()
{
    if (!QueryKLine(market_, code_, requestedBars_, period_))
        return;
    // Set after a successful query, so it describes what the chart really holds; the zoom-out rule
    // compares against it.
    loadedBars_ = requestedBars_;
    TKLineLoad first;
    {
        std::lock_guard g(barLock_);
        first = bars_;
        barsShown_ = static_cast<int>(bars_.Bars.size());
    }
    // Has to run before LoadMovingAverages, since it reads bars_ and would otherwise show the
    // range of the longer list.
    ShowKLineScale();
    chartK->SetLeftAxis(first.Low - priceStep_, first.High + priceStep_);
    LoadMovingAverages();
    FillKLineSeries(*chartK, *chartKVol, first, loadedBars_, averages_);
}

void FillKLineSeries(TTrendChart& chart, TTrendChart& vol, const TKLineLoad& load, int loaded,
                     const std::array<std::vector<TMaPoint>, 4>& averages)
{
    const std::vector<TKLineBar>& bars = load.Bars;
    const int shown = static_cast<int>(bars.size());
    // The axis follows the requested count, so a stock with few bars leaves the right side empty.
    // The extra 0.4 gives the last bar room for its width.
    chart.SetBottomAxis(0, loaded + 0.4);
    vol.SetBottomAxis(0, loaded + 0.4);
    auto& s = chart.Series();
    for (int k = 0; k < 4; ++k)
        s[static_cast<size_t>(k)].Clear();
    // the custom widths shrink to the slot when the zoom packs the bars
    const double slot = chart.PlotRect().width() / std::max(1.0, loaded + 0.4);
    // A plot 804 wide with 80 bars has slots of 10 pixels: bodies are capped at 6 and volume bars
    // at 4. With 200 bars the slot is about 4, giving 3 and 2.
    const int body = std::max(1, std::min(6, static_cast<int>(slot * 0.8)));
    s[0].BarWidth = s[1].BarWidth = shown < 60 ? std::max(body, static_cast<int>(slot * 0.65)) : body;
    // Bodies and shadows are lowered by this amount at the bottom so that a bar with equal prices
    // still has some height. A range of 2 gives 0.02; a range of 0.1 would give 0.001 and is
    // raised to 0.003.
    const double f = std::max((load.High - load.Low) * 0.01, 0.003);
    auto& v = vol.Series()[0];
    v.Clear();
    v.BarWidth = std::max(1, std::min(4, static_cast<int>(slot * 0.5)));
    vol.SetLeftAxis(0, load.Volume > 0 ? load.Volume : 1);
    for (auto* series : {&s[0], &s[1], &s[2], &s[3], &v})
        series->Points.reserve(bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        const TKLineBar& b = bars[i];
        const double x = static_cast<double>(i + 1);
        // A bar that closes where it opened counts as red.
        const QColor c = b.Open > b.Close ? kAqua : kRed;
        s[0].Add(x, std::max(b.Open, b.Close), {}, c);
        s[1].Add(x, std::min(b.Open, b.Close) - f);
        s[2].Add(x, b.High, {}, c);
        s[3].Add(x, b.Low - f);
        v.Add(x, b.Volume, {}, c);
    }
    for (int k = 0; k < 4; ++k) {
        TChartSeries& line = s[static_cast<size_t>(4 + k)];
        line.Clear();
        if (shown == 0)
            continue;
        const auto& a = averages[static_cast<size_t>(k)];
        const int m = static_cast<int>(a.size());
        line.Points.reserve(a.size());
        for (int i = 0; i < m; ++i)
            line.Add(m >= 80 ? i + 1 : shown - m + 1 + i, a[static_cast<size_t>(i)].Value);
    }
    chart.Invalidate();
    vol.Invalidate();
}

void TFrmTrendForm::LoadMovingAverages()
{
    // Cleared before the query, so a failure leaves no averages of the former instrument behind.
    for (auto& a : averages_)
        a.clear();
    // The 60 extra bars let the longest average start at the left edge: 80 visible bars need a
    // query for 140. bars_ holds this longer list afterwards.
    if (!QueryKLine(market_, code_, requestedBars_ + 60, period_) || barsShown_ == 0)
        return;
    const std::vector<TKLineBar> bars = BarList();
    const int ns[] = {5, 10, 20, 60};
    for (int k = 0; k < 4; ++k)
        averages_[static_cast<size_t>(k)] = ComputeMovingAverage(bars, ns[k]);
}

void TFrmTrendForm::ShowKReadOut(const QPoint& at)
{
    if (barsShown_ == 0)
        return;
    const QRect plot = chartK->PlotRect();
    const double w = plot.width() / 81.0;
    const int p = KLineSlot(at.x(), plot.left(), plot.width());
    const int x = Near(p * w + plot.left());
    if (p > 0 && p < barsShown_) {
        TKLineBar bar;
        {
            std::lock_guard g(barLock_);
            const int n = static_cast<int>(bars_.Bars.size());
            const int i = std::max(0, n - 80) + p;
            if (i >= n)
                return;
            bar = bars_.Bars[static_cast<size_t>(i)];
        }
        const int pw = pnlKInfo->width();
        // The panel flips to the left of the cursor when it would not fit on the right: with x =
        // 700, a panel of 150 and a chart of 800 it goes to 542.
        pnlKInfo->move(x + pw + 30 < chartK->width() ? x + 8 : x - pw - 8, at.y() + 8);
        kInfoValues_[0]->setText(QString::number(bar.Date));
        kInfoValues_[1]->setText(QString::number(bar.Open));
        kInfoValues_[2]->setText(QString::number(bar.High));
        kInfoValues_[3]->setText(QString::number(bar.Low));
        kInfoValues_[4]->setText(QString::number(bar.Close));
        kInfoValues_[5]->setText(FormatQuoteNumber(1, bar.Volume));
        kInfoValues_[6]->setText(FormatQuoteNumber(1, bar.Amount * 1000));
        kInfoValues_[7]->setText(FormatThousands(SafeDivide(bar.Volume * 10000, master_.CirculatingShares, 0), 2) +
                                 QLatin1Char('%'));
    }
    const char* prefix[] = {"MA5:", "MA10:", "MA20:", "MA60:"};
    const char* idle[] = {"MA5:00.00", "MA10:00.00", "MA20:00.00", "MA60:00.00"};
    for (int k = 0; k < 4; ++k) {
        const auto& pts = chartK->Series()[static_cast<size_t>(4 + k)].Points;
        const int m = static_cast<int>(averages_[static_cast<size_t>(k)].size());
        // Reverses the right alignment from FillKLineSeries. With 80 bars and 50 average values,
        // slot 31 gives index 0; slots up to 30 have no average and show the idle text.
        const int i = p + m - barsShown_ - 1;
        if (p < barsShown_ && barsShown_ - m < p && i >= 0 && i < static_cast<int>(pts.size()))
            maLabels_[static_cast<size_t>(k)]->setText(QLatin1String(prefix[k]) +
                                                       FormatThousands(pts[static_cast<size_t>(i)].Y, 2));
        else
            maLabels_[static_cast<size_t>(k)]->setText(QString::fromLatin1(idle[k]));
    }
}

void TFrmTrendForm::DrawKGrid(QPainter& p, const TTrendChart& chart, bool price)
{
    const int w = chart.width(), h = chart.height();
    const int left = Near(w * 0.08), right = w - Near(w * 0.02);
    p.setPen(QPen(kDarkRed, 1, Qt::DotLine));
    if (price) {
        // The frame is divided into quarters to match the five price labels. At a height of 400
        // the top is 13 + 26 = 39, the lines fall at 129, 219 and 309, and the bottom at 399, the
        // last pixel row.
        const int c = Near(h * 0.03) + 1, e = Near(h * 0.065);
        const double d = h * 0.9 / 4;
        for (int k = 1; k <= 3; ++k)
            p.drawLine(left, c + e + Near(k * d), right, c + e + Near(k * d));
        p.setPen(QPen(kDarkRed, 1));
        p.drawRect(QRect(QPoint(left, c + e), QPoint(right, std::min(h - 1, c + e + Near(4 * d)))));
    } else {
        const int e = Near(h * 0.78 / 3);
        p.drawLine(left, e + 1, right, e + 1);
        p.drawLine(left, 2 * e + 1, right, 2 * e + 1);
        p.setPen(QPen(kDarkRed, 1));
        p.drawRect(QRect(QPoint(left, 1), QPoint(right, Near(h * 0.78) + 1)));
    }
}

}  // namespace trendform
