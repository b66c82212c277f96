/*
 * Turns raw quote data into what a minute chart, a K-line chart and an index strip show, without
 * touching a control. BuildMinuteList makes the list and its scale from history points;
 * MergePushPoint and WidenScale then carry both forward push by push, relying on TotalVolume being
 * cumulative. The K-line functions read bars, track their extremes and average their closes. The
 * free functions keep nothing between calls; only TTrendHistory has state, a list of encoded
 * entries and an index into it.
 */
#include "quotes/trendform/trenddata.h"

#include "framework/data/common/syspublic.h"

#include <QLocale>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

QString TwoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

const QString kBlank = QStringLiteral("\\!\\");

}  // namespace

// Works in seconds from midnight, then drops whole days. For '1', index 119 gives 11:29 and 120
// gives 13:00; for 'H', 149 gives 11:59 and 150 gives 13:00. Both digits pairs are zero-filled,
// which MergePushPoint needs to compare times as text.
QString MinuteIndexToTime(QChar market, int index)
{
    int start = 9 * 3600 + 30 * 60;
    int i = index;
    if (market == QLatin1Char('1') && i >= 120) {
        start = 13 * 3600;
        i -= 120;
    } else if (market == QLatin1Char('H') && i >= 150) {
        start = 13 * 3600;
        i -= 150;
    } else if (market != QLatin1Char('1') && market != QLatin1Char('H')) {
        start = 0;
    }
    const int seconds = start + i * 60;
    return TwoDigits(seconds / 3600 % 24) + QLatin1Char(':') + TwoDigits(seconds / 60 % 60);
}

QString CursorMinuteTime(bool hongKong, double x)
{
    // The break minute still counts as morning here: outside Hong Kong 120 reads 11:30 and 121
    // reads 13:01, as 121 + 90 minutes after 9:30. The fraction of x is cut off first.
    const int m = static_cast<int>(x);
    const int minutes = hongKong ? (m <= 150 ? m : m + 60) : (m <= 120 ? m : m + 90);
    const int total = 9 * 60 + 30 + minutes;
    return TwoDigits(total / 60) + QLatin1Char(':') + TwoDigits(total % 60);
}

int TradePointMinute(const QString& time)
{
    QTime t = QTime::fromString(time.trimmed(), QStringLiteral("H:m"));
    if (!t.isValid())
        t = QTime::fromString(time.trimmed(), QStringLiteral("H:m:s"));
    if (!t.isValid())
        return -1;
    // Seconds are dropped. Both ends of the break land on one minute: 11:30 gives 690 - 570 = 120,
    // and 13:00 gives 780 - 90 - 570 = 120; 15:00 gives 240.
    const int m = t.hour() * 60 + t.minute();
    if (m >= 9 * 60 + 30 && m <= 11 * 60 + 30)
        return m - (9 * 60 + 30);
    if (m >= 13 * 60 && m <= 15 * 60)
        return m - 90 - (9 * 60 + 30);
    return -1;
}

QString FormatQuoteNumber(int kind, double x)
{
    if (kind == 1) {
        // The length of the truncated whole number picks the unit, while the scaled text comes
        // from x itself: 12345 has five digits and becomes 1.23万, 123456789 has nine and becomes
        // 1.23亿.
        const QString t = QString::number(static_cast<long long>(std::trunc(x)));
        if (t.size() <= 4)
            return t;
        if (t.size() <= 8)
            return QString::number(x / 10000, 'f', 2) + QStringLiteral("万");
        return QString::number(x / 1e8, 'f', 2) + QStringLiteral("亿");
    }
    if (kind == 2)
        return FormatThousands(x, 2);
    return {};
}

int MaskDecimals(const QString& mask)
{
    const int dot = mask.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : static_cast<int>(mask.size() - dot - 1);
}

QString FormatWithMask(double value, const QString& mask)
{
    return QString::number(value, 'f', MaskDecimals(mask));
}

QString FormatThousands(double value, int decimals)
{
    QLocale c(QLocale::C);
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(value, 'f', decimals);
}

QString PriceMaskFor(const QString& market, const QString& step)
{
    const int dot = step.indexOf(QLatin1Char('.'));
    // A step of "0.01" has two characters after the point and gives "0.00"; a step of "1" has no
    // point, so its own length, 1, is used and gives "0.0".
    int n = dot < 0 ? static_cast<int>(step.size()) : static_cast<int>(step.size() - dot - 1);
    if (market == QLatin1String("H"))
        n = 3;
    return QStringLiteral("0.") + QString(n, QLatin1Char('0'));
}

QString HKVolumeText(std::uint32_t volume)
{
    // The test for at least 1 keeps zero, which is also divisible by 1000, from reading "0K". 1500
    // is no full multiple and stays "1500".
    if (volume >= 1 && volume % 1000 == 0)
        return QString::number(volume / 1000) + QLatin1Char('K');
    return QString::number(volume);
}

double MinuteVolumeDivisor(int kind)
{
    return kind == hskStock ? 100 : kind == hskIndex ? 1 : 0;
}

// A divisor of 0 means that volumes stay in their raw unit, so it must not reach the division.
static double Per(double v, double divisor)
{
    return divisor > 0 ? v / divisor : v;
}

TMinuteScale BuildMinuteList(const std::vector<THisTrendPoint>& points, int kind, double prevClose, double step,
                             QChar mapping, std::vector<TPTrendData>& list)
{
    TMinuteScale s;
    // d is the largest distance from prevClose so far, p the cumulative volume of the minute
    // before. A minute's own volume is the difference of two cumulative figures.
    double d = 0, p = 0;
    const double divisor = MinuteVolumeDivisor(kind);
    list.clear();
    list.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const THisTrendPoint& in = points[i];
        TPTrendData pt;
        pt.Time = MinuteIndexToTime(mapping, static_cast<int>(i));
        if (in.Price != 0) {
            pt.Price = in.Price / 1000.0;
            pt.AvgPrice = SafeDivide(in.Amount, in.Volume, 0);
            pt.MinuteVolume = Per(in.Volume - p, divisor);
            pt.TotalVolume = in.Volume;
        } else if (i > 0) {
            // A minute without a price repeats the one before and keeps the cumulative volume at
            // p, so the next traded minute is measured from the last known total. A gap at the
            // very start falls back to prevClose.
            const TPTrendData& prev = list.back();
            pt.Price = prev.Price;
            pt.AvgPrice = kind == hskIndex ? 0 : prev.AvgPrice;
            pt.MinuteVolume = prev.MinuteVolume;
            pt.TotalVolume = p;
        } else {
            pt.Price = pt.AvgPrice = prevClose;
        }
        if (std::abs(pt.Price - prevClose) > d) {
            d = std::abs(pt.Price - prevClose);
            s.R = d + step;
        }
        // Keeps the half range at four steps or more, so a flat day still has a scale. With
        // prevClose 10 and step 0.01, a high of 10.20 gives R = 0.21, while no movement gives
        // 0.04.
        if (4 * step > s.R)
            s.R = 4 * step;
        // Must run before p moves on to this minute's total, or each difference would be zero.
        s.V = std::max(s.V, Per(pt.TotalVolume - p, divisor));
        p = pt.TotalVolume;
        list.push_back(std::move(pt));
    }
    return s;
}

TPushMerge MergePushPoint(std::vector<TPTrendData>& list, TPTrendData point, double divisor, bool hongKong)
{
    if (list.empty()) {
        if (hongKong)
            return TPushMerge::Ignored;
        point.MinuteVolume = Per(point.TotalVolume, divisor);
        list.push_back(std::move(point));
        return TPushMerge::Appended;
    }
    const TPTrendData& last = list.back();
    if (point.Time == last.Time) {
        // A second push for the same minute replaces the first, so its volume counts from the
        // entry before. With totals 300 and 500 listed, a push of 600 at divisor 100 gives (600 -
        // 300) / 100 = 3.
        const double before = list.size() > 1 ? list[list.size() - 2].TotalVolume : 0;
        point.MinuteVolume = Per(point.TotalVolume - before, divisor);
        list.back() = std::move(point);
        return TPushMerge::Replaced;
    }
    // Text comparison orders the times correctly because they are zero-filled "HH:MM". An older
    // time falls through and is ignored.
    if (point.Time > last.Time) {
        // last refers into the list, so it has to be read before push_back, which may move the
        // elements.
        point.MinuteVolume = Per(point.TotalVolume - last.TotalVolume, divisor);
        list.push_back(std::move(point));
        return TPushMerge::Appended;
    }
    return TPushMerge::Ignored;
}

void WidenScale(TMinuteScale& scale, double last, double prevClose, double step)
{
    // R only grows here. With R 0.21, step 0.01 and prevClose 10, a last price of 10.25 exceeds
    // 0.20 and sets R to 0.26.
    if (scale.R - step < std::abs(last - prevClose))
        scale.R = std::abs(last - prevClose) + step;
}

void AddKLineBar(TKLineLoad& load, const TKLineBar& bar)
{
    // High starts at a marker larger than many prices, so the first bar has to replace it
    // explicitly. A Low of zero or less is no price and leaves the minimum alone.
    if (bar.High > load.High || load.High == 10000)
        load.High = bar.High;
    if (bar.Low > 0 && (bar.Low < load.Low || load.Low == 9999))
        load.Low = bar.Low;
    load.Volume = std::max(load.Volume, bar.Volume);
    load.Bars.push_back(bar);
}

TKLineLoad ReadKLineBars(const TTechDataExHQ& reply)
{
    TKLineLoad load;
    load.Bars.reserve(static_cast<size_t>(reply.GetCount()));
    for (int i = 0; i < reply.GetCount(); ++i) {
        const TTechItem it = ReadTechItem(reply.GetTechItem(i));
        AddKLineBar(load, {static_cast<int>(it.Date), it.Open / 1000.0, it.High / 1000.0, it.Low / 1000.0, it.Close / 1000.0,
                           static_cast<double>(it.Amount), static_cast<double>(it.Volume)});
    }
    return load;
}

std::vector<TMaPoint> ComputeMovingAverage(const std::vector<TKLineBar>& bars, int n)
{
    std::vector<TMaPoint> out;
    if (n <= 0 || static_cast<int>(bars.size()) < n)
        return out;
    // A sliding sum: it is primed with n - 1 closes, then each step adds one close, stores the
    // average under that bar's date and takes the oldest off. Closes 1, 2, 3, 4 with n = 3 give 2
    // and 3. Fewer than n bars give an empty result.
    double sum = 0;
    for (int k = 0; k < n - 1; ++k)
        sum += bars[static_cast<size_t>(k)].Close;
    for (size_t k = static_cast<size_t>(n - 1); k < bars.size(); ++k) {
        sum += bars[k].Close;
        out.push_back({sum / n, bars[k].Date});
        sum -= bars[k + 1 - static_cast<size_t>(n)].Close;
    }
    if (out.size() > 80)
        out.erase(out.begin(), out.end() - 80);
    return out;
}

int ZoomInCount(int count)
{
    // Shrinks by a fifth, rounded: 80 gives 64 and 11 gives 9. Counts of 10 or less stay as they
    // are.
    return count > 10 ? static_cast<int>(std::lround(count * 0.8)) : count;
}

int ZoomOutCount(int count, int loaded, bool& load)
{
    const int a = static_cast<int>(std::lround(count * 1.2));
    const int wanted = static_cast<int>(std::lround(loaded * 1.2));
    // With 80 shown of 80 loaded both products are 96 and load becomes true. With 50 shown of 80
    // they are 60 and 96, so load is false and 96 is returned.
    load = a == wanted;
    return load ? a : wanted;
}

int KLineSlot(int x, int plotLeft, int plotWidth)
{
    // A plot without width counts as its right end, slot 80, which avoids dividing by zero. The
    // slot is not clamped: an x left of the plot gives a negative one.
    const double fraction = plotWidth == 0 ? 1.0 : static_cast<double>(x - plotLeft) / plotWidth;
    return static_cast<int>(RoundHalfAway(80.0L * fraction));
}

QString TTrendHistory::Encode(const QString& name, const QString& code, const QString& market, const QString& step)
{
    QStringList f{name, code, market, step};
    for (QString& s : f)
        s.replace(QLatin1Char(' '), kBlank);
    return f.join(QLatin1Char('|'));
}

QStringList TTrendHistory::Decode(const QString& entry)
{
    QStringList f = entry.split(QLatin1Char('|'));
    for (QString& s : f)
        s.replace(kBlank, QStringLiteral(" "));
    // Pads short entries so that callers can read indexes 0 to 3 without a check.
    while (f.size() < 4)
        f << QString();
    return f;
}

bool TTrendHistory::Add(const QString& name, const QString& code, const QString& market, const QString& step)
{
    // The skip flag lasts for one call, so a security opened from the history need not be recorded
    // again.
    if (skip_) {
        skip_ = false;
        return false;
    }
    const QString e = Encode(name, code, market, step);
    // An entry already present moves to the end instead of appearing twice. The oldest go first
    // beyond the limit, and the index ends on the newest.
    entries_.removeAll(e);
    entries_.append(e);
    while (entries_.size() > kLimit)
        entries_.removeFirst();
    index_ = static_cast<int>(entries_.size()) - 1;
    return true;
}

bool TTrendHistory::Back()
{
    const int to = std::max(0, index_ - 1);
    const bool moved = to != index_ && index_ >= 0;
    index_ = std::max(to, index_ < 0 ? -1 : 0);
    return moved;
}

bool TTrendHistory::Forward()
{
    const int last = static_cast<int>(entries_.size()) - 1;
    const int to = std::min(last, index_ + 1);
    const bool moved = to != index_;
    index_ = to;
    return moved;
}

// Gives an empty string when the index is outside the list, as it is before the first Add.
QString TTrendHistory::Current() const
{
    return index_ >= 0 && index_ < entries_.size() ? entries_.at(index_) : QString();
}

void TTrendHistory::Load(const QString& text)
{
    entries_ = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    while (entries_.size() > kLimit)
        entries_.removeFirst();
    index_ = static_cast<int>(entries_.size()) - 1;
}

namespace {
constexpr int kStripGap = 4;  // between two index labels
}

TStripLayout StripLayoutFor(int width, int labelWidth)
{
    TStripLayout l;
    if (width < 626) {
        l.Marquee = true;
        int far = 0, middle = 0;
        MarqueeTargets(width, labelWidth, far, middle);
        // No label may be wider than the smaller gap between neighbours. At width 600 with
        // 190-wide labels, middle is 300 and far 600, so the limit is min(299, 300) - 4 = 295.
        const int widest = std::min(middle - 1, far - middle) - kStripGap;
        std::fill(std::begin(l.Widest), std::end(l.Widest), widest);
        return l;
    }
    // The wide layout splits the strip in thirds. Width 900 puts the bevels at 295 and 590 and the
    // later labels at 299 and 594, leaving 287, 287 and 302 pixels for the texts.
    l.Bevel1 = width / 3 - 5;
    l.Bevel2 = 2 * width / 3 - 10;
    l.SZZS = 4;
    l.SZCZ = width / 3 - 1;
    l.HSI = 2 * width / 3 - 6;
    l.Widest[0] = l.Bevel1 - l.SZZS - kStripGap;
    l.Widest[1] = l.Bevel2 - l.SZCZ - kStripGap;
    l.Widest[2] = width - l.HSI - kStripGap;
    return l;
}

void MarqueeTargets(int stripWidth, int labelWidth, int& far, int& middle)
{
    if (stripWidth >= 250) {
        far = stripWidth;
        middle = stripWidth / 2;
    } else {
        far = 500;
        middle = 260;
    }
    // the first label leaves x = 1 as the others come in at middle and far
    middle = std::max(middle, labelWidth + kStripGap + 1);
    // far depends on the middle just widened, so the order matters. A strip of 300 with 190-wide
    // labels moves middle from 150 to 195 and far from 300 to 389.
    far = std::max(far, middle + labelWidth + kStripGap);
}
