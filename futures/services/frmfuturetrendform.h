#pragma once
// The black quote panel of the futures entry windows: for the contract being entered its
// order book, day figures, limits and last three trades, and an information area the entry
// forms write account figures into. One snapshot when a contract is chosen (fetched on a
// worker of the host's background execution), then the pushed quotes of that contract,
// applied every 100 ms on the user-interface thread.

#include "framework/ui/forms/basedockform.h"
#include "futures/services/limitarraystack.h"

#include <QMap>
#include <QPointer>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QLabel;
class QScrollArea;
class QTimer;
class TAutoPushHQ;

namespace futures {

// 0 open, 1 high, 2 low, 3 last, 4 total volume, 5 open interest, 6 bid 1, 7 bid volume 1,
// 8 ask 1, 9 ask volume 1, 10 previous settlement, 11 settlement, 12..14 further prices,
// 15 limit up, 16 limit down, 17 lot size, 18 previous open interest, 19..21 further
// integers, 22 average, 23 previous close.
using TFutureQuote = std::array<double, 24>;

// A futures real-time reply as a quote record (prices in yuan); false when it does not decode.
bool ReadFutureQuote(const TAutoPushHQ& Reply, TFutureQuote& Quote);

// The futures quote source of the quote stations ("stQH": "H5" sends recent trades, "K52" none).
QString FutureQuoteSource();

// 1: "12.35万"/"1.20亿" by the length of the integer part; 2: "0,005.00"; others: unchanged.
void SetUnits(int UnitKind, QString& Text, double Value);

class TfrmFutureTrendForm : public TfrmBaseDock {
    Q_OBJECT
public:
    explicit TfrmFutureTrendForm(QWidget* parent = nullptr);
    ~TfrmFutureTrendForm() override;

    QWidget *Panel8, *Panel13, *Panel12, *Panel2, *pnlLite;
    // Panel13 within it, so the panel's rows keep their height.
    QScrollArea* scrPanel13() const { return scrPanel13_; }
    // The trade table: its titles and three rows.
    QWidget* pnlTrade;
    QLabel *Lbl_ReportCode, *Lbl_ReportName;
    QLabel *lblSell1, *lblBuy1, *Lab_SellP1, *Lab_SellC1, *Lab_BuyP1, *Lab_BuyC1;
    QTimer* Timer1;

    // Shows a new contract: reset, snapshot, then its pushes. Time and tick text are unused.
    void ResSetTrend(const QString& Market, const QString& Code, const QString& Name, const QString& Time = QString(),
                     const QString& TickText = QStringLiteral("0.01"));
    void ClearTrend();
    void SetLiteMode(bool On);
    bool LiteMode() const { return lite_; }
    // The quote of the shown contract: the pushed figures once a push came, else the
    // snapshot, else the library's real-time quote asked at once (up to 5 s); false for
    // another contract, an ended one or without a reply.
    bool GetContractQuote(const QString& Market, const QString& Code, TFutureQuote& Quote);
    void SetInfoLabelItem(int N, const QString& Caption, int FontKind, const QColor& Colour, int UnitKind,
                          const QString& Value);

    const QString& Market() const { return market_; }
    const QString& Code() const { return code_; }
    // The text of a value label by its caption ("最新", "涨跌", ...).
    QLabel* ValueLabel(const QString& Caption) const { return values_.value(Caption); }
    QLabel* TradeLabel(int Row, int Column) const;
    const TLimitArrayStack& Trades() const { return trades_; }
    int FetchesRunning() const { return running_.load(); }

    std::function<void(QLabel*)> OnPriceLabelClick;
    std::function<void(QLabel*)> OnAmountLabelClick;

    // The 100 ms timer's step: the newest queued quote of the shown contract is drawn and
    // the rest dropped.
    void ApplyQueued();
    int QueuedCount() const;

    // The fetch's result, handed to the user-interface thread.
    struct TFetch;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildUi();
    void BuildLite(const std::function<QLabel*(QWidget*, const QString&, const QString&, const QColor&)>& Label);
    // The compact rows one step apart by the panel's height; the compact twins drawn.
    void LayoutLite();
    void DrawLite();
    void Reset();
    void ApplyFetch(std::unique_ptr<TFetch> Fetch);
    void Draw(const TFutureQuote& Quote);
    QString Price(double Value) const;
    QString GetAccuracy(const QString& Market, const QString& Code);
    static void DoThreadTask(void* Data, const char16_t* Name);
    // The last five trades into the fetch's own window; false without a reply.
    static bool GetLimitTick(TFetch& Fetch);

    QString market_, code_, name_;
    QString status_;  // the contract's status in the futures information ("3" ended)
    int decimals_ = 2;
    TFutureQuote cache_{};
    bool cached_ = false;  // the cache holds a snapshot or a push of the shown contract
    bool pushed_ = false;
    TLimitArrayStack trades_{4};
    double curVolume_ = 0, lastTotal_ = 0;
    QScrollArea* scrPanel13_ = nullptr;
    bool lite_ = false;
    std::atomic<int> fetchId_{0};
    std::atomic<int> running_{0};
    QMap<QString, QLabel*> values_;
    std::array<std::array<QLabel*, 4>, 3> tradeRows_{};
    std::vector<QLabel*> quoteLabels_;
    // The compact layout: each value with the full layout's label it repeats.
    QLabel *lbl_Lite_ReportTitle = nullptr, *lbl_Lite_ReportName = nullptr, *lbl_Lite_ReportCode = nullptr;
    QLabel *liteSellP_ = nullptr, *liteSellC_ = nullptr, *liteBuyP_ = nullptr, *liteBuyC_ = nullptr;
    std::vector<std::pair<QLabel*, QLabel*>> liteTwins_;
    std::vector<QLabel*> liteHead_, liteInfo_;
    std::vector<std::pair<QLabel*, std::vector<QLabel*>>> liteRows_;
    int liteFirstInfo_ = 0;
    std::array<QWidget*, 2> liteLines_{};

    struct TQueue;
    std::shared_ptr<TQueue> queue_;  // shared with the callback, which may outlive the form
    class TCallBack;
    std::unique_ptr<TCallBack> callback_;
    bool subscribed_ = false;
};

}  // namespace futures
