#pragma once
// What the trend window computes, apart from its controls: the minute list and its push
// rules, the time mapping, the K-line bars and averages with the zoom rule, the number
// texts, the browsing history and the index strip's positions. All of it is plain data,
// so the window and its tests share one copy.

#include "quotes/hqpacket.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct TPTrendData {
    double Price = 0;
    double AvgPrice = 0;
    double MinuteVolume = 0;
    double TotalVolume = 0;
    QString Time;
};

struct TPPointValue {
    QString Time;
    double Price = 0;
    int Volume = 0;
    int Direction = 0;  // 0 buy, 1 sell
};

struct TKLineBar {
    int Date = 0;
    double Open = 0, High = 0, Low = 0, Close = 0, Amount = 0, Volume = 0;
};

struct TMaPoint {
    double Value = 0;
    int Date = 0;
};

// "HH:MM" of minute index i: "1" breaks at 120, "H" at 150 (both resume at 13:00); any
// other character counts from 00:00.
QString MinuteIndexToTime(QChar market, int index);
// The cursor's time caption for minute x of a chart of that market ('H' or other).
QString CursorMinuteTime(bool hongKong, double x);
// Minutes from 9:30 of a trade point's time, the afternoon moved back 90 minutes; -1 when
// the time is outside the sessions or not a time.
int TradePointMinute(const QString& time);

// Kind 1: plain up to 4 digits, "万" up to 8, "亿" beyond; kind 2 "0,000.00"; else "".
QString FormatQuoteNumber(int kind, double x);
// The decimals of a "0.00" mask.
int MaskDecimals(const QString& mask);
// A value with the decimals of a "0.00" mask.
QString FormatWithMask(double value, const QString& mask);
// "#,##0.00" style: thousands separators and the given decimals.
QString FormatThousands(double value, int decimals);
// The mask for a price step text: its decimals ("0.0" without a point), 3 for market "H".
QString PriceMaskFor(const QString& market, const QString& step);
// A Hong Kong book volume: "2K" for a positive multiple of 1000, else the number.
QString HKVolumeText(std::uint32_t volume);

// The volume divisor of a security kind: 100 stocks, 1 indexes, 0 (none) Hong Kong.
double MinuteVolumeDivisor(int kind);

struct TMinuteScale {
    double R = 0;  // half range of the price scale
    double V = 0;  // largest minute volume
};

// The minute list of a history reply's points; mapping is 'H' or '1'.
TMinuteScale BuildMinuteList(const std::vector<THisTrendPoint>& points, int kind, double prevClose, double step,
                             QChar mapping, std::vector<TPTrendData>& list);

enum class TPushMerge { Replaced, Appended, Ignored };
// A pushed point into the list (its MinuteVolume is worked out here); divisor 0: none.
// hongKong: an empty list is left alone.
TPushMerge MergePushPoint(std::vector<TPTrendData>& list, TPTrendData point, double divisor, bool hongKong);
// Widens R when the last price lies outside it.
void WidenScale(TMinuteScale& scale, double last, double prevClose, double step);

// Bars of a technical-data reply with H (10000: none), L (9999: none) and V.
struct TKLineLoad {
    std::vector<TKLineBar> Bars;
    double High = 10000, Low = 9999, Volume = 0;
};
TKLineLoad ReadKLineBars(const TTechDataExHQ& reply);
void AddKLineBar(TKLineLoad& load, const TKLineBar& bar);
// The last 80 averages of n closes.
std::vector<TMaPoint> ComputeMovingAverage(const std::vector<TKLineBar>& bars, int n);
// Up arrow: the new count (the same when it may not shrink further).
int ZoomInCount(int count);
// Down arrow: the new count; load says whether to draw.
int ZoomOutCount(int count, int loaded, bool& load);
// The read-out slot of mouse x over a plot (80 slots).
int KLineSlot(int x, int plotLeft, int plotWidth);

// The browsing history: at most 10 entries name|code|market|step, blanks as "\!\".
class TTrendHistory {
public:
    static constexpr int kLimit = 10;
    static QString Encode(const QString& name, const QString& code, const QString& market, const QString& step);
    // name, code, market, step with the blanks given back.
    static QStringList Decode(const QString& entry);

    // False when the skip flag swallowed the call (and cleared it).
    bool Add(const QString& name, const QString& code, const QString& market, const QString& step);
    // True when the index moved.
    bool Back();
    bool Forward();
    QString Current() const;
    int Index() const { return index_; }
    const QStringList& Entries() const { return entries_; }
    void SetSkip() { skip_ = true; }
    void Load(const QString& text);
    QString Save() const { return entries_.join(QLatin1Char(',')); }

private:
    QStringList entries_;
    int index_ = -1;
    bool skip_ = false;
};

// The strip's positions at a window width, and how wide each index's label may be (its text is
// cut there): up to the next one's bevel or the strip's end; in the marquee, the least gap
// between two labels as they scroll, spaced for the widest label's text.
struct TStripLayout {
    bool Marquee = false;
    int Bevel1 = 0, Bevel2 = 0;
    int SZZS = 4, SZCZ = 0, HSI = 0;
    int Widest[3] = {};
};
// The labels' width the marquee spaces them for (a label's least width unless one's text needs more).
constexpr int kStripLabelWidth = 190;
TStripLayout StripLayoutFor(int width, int labelWidth = kStripLabelWidth);
// The marquee's wrap-around positions for a strip width; labels wider than half the strip keep
// their own width apart, so that none runs over the next.
void MarqueeTargets(int stripWidth, int labelWidth, int& far, int& middle);
