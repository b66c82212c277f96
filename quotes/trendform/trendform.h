#pragma once
// The quote window every equity entry form docks beside itself: intraday and K-line charts,
// quote rows and order books, the index strip, the browsing history, the custom list and
// three display modes. It works only through the quote library: callbacks and pushes are
// queued on the library's threads, and the 200 ms refresh shows the newest one.

#include "framework/ui/forms/basedockform.h"
#include "framework/ui/forms/windowmessages.h"
#include "platform/quoteapi/quoteapi.h"
#include "quotes/hqpacket.h"
#include "quotes/trendform/trendchart.h"
#include "quotes/trendform/trenddata.h"

#include <QColor>
#include <QDateTime>
#include <QEvent>
#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QFrame;
class QPainter;
class QLabel;
class QMenu;
class QPushButton;
class QTabBar;
class QTimer;

namespace trendform {

// What the window needs of the security master row.
struct TTrendMaster {
    QString ClassCode;  // "w": an index
    double UpLimit = 0, DownLimit = 0;
    double UpLimitCheck = 0, DownLimitCheck = 0;
    double ReferencePrice = 0;
    double CirculatingShares = 0;
    QString StockType;
};
// The master lookup: false when the security has no row; raises when the cache fails.
using TTrendMasterSource = std::function<bool(const QString& market, const QString& code, TTrendMaster& row)>;
// The cache by default; tests put their own rows in. Empty function: back to the cache.
void SetTrendMasterSource(TTrendMasterSource source);
// The tick lookup with a direction (1 up, 2 down) at a price; 0 when none.
using TTrendTickSource = std::function<double(const QString& stockType, int direction, double price)>;
void SetTrendTickSource(TTrendTickSource source);

struct TBookLevel {
    double Price = 0;
    int Volume = 0;
};

class TFrmTrendForm;

// Receives the shown security's pushes (or the strip indexes') on the library's thread.
class THqCallBack : public IHqCallBack {
public:
    THqCallBack(TFrmTrendForm* form, bool index) : form_(form), index_(index) { }
    std::int32_t QueryInterface(const void*, void** object) override;
    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override { return --refs_; }
    void OnHqData(std::int32_t channel, std::int32_t kind, void* reply, std::int32_t length) override;
    void OnHqNotify(std::int32_t) override { }
    void OnHqConnect() override { }
    void OnHqDisconnect() override { }

private:
    TFrmTrendForm* form_;
    bool index_;
    std::atomic<std::uint32_t> refs_{1};
};

class TFrmTrendForm : public TfrmBaseDock {
    Q_OBJECT
public:
    explicit TFrmTrendForm(QWidget* owner = nullptr);
    ~TFrmTrendForm() override;

    // ---- host operations ---------------------------------------------------------------
    // Switches to the security; raises KwError with the user's text on failure.
    bool ResSetTrend(const QString& market, const QString& code, const QString& name, const QDateTime& date,
                     const QString& priceStep);
    void FreeTrendForm();
    void ClearQuote();
    void SetQuoteField(int row, const QString& caption, const QString& value, int formatKind, const QColor& colour,
                       int fontKind);
    int GetBookLevel(int level, TBookLevel& out) const;
    bool GetLastQuote(const QString& market, const QString& code, std::uint8_t* hongKong88, std::uint8_t* realTime112);
    void ShowExtraQuoteRows();
    void HideExtraQuoteRows();
    void DrawTradePoints(const std::vector<TPPointValue>& list);
    std::vector<TPPointValue>& TradePoints() { return tradePoints_; }
    void SetShowMode(int mode);
    // 1 all shown, 2 the right part hidden, 3 the left part hidden (what the desks store).
    int ShowMode() const { return !rightShown_ ? 2 : !leftShown_ ? 3 : 1; }
    void FormKeyDown(int key);

    std::function<void(QLabel*)> OnPriceClick;
    std::function<void(QLabel*)> OnVolumeClick;
    std::function<void(TTrendChart*)> OnChartDblClick;
    std::function<void()> OnExpandHost, OnShrinkHost;

    // ---- state the hosts and tests read ------------------------------------------------
    QString Market() const { return market_; }
    QString Code() const { return code_; }
    QString PriceMask() const { return priceMask_; }
    int TradingMinutes() const { return tradingMinutes_; }
    int ChartKind() const { return chartKind_; }
    bool Level2Shown() const { return level2Shown_; }
    bool DataShown() const { return dataShown_; }
    double PrevClose() const { return prevClose_; }
    TMinuteScale Scale() const { return scale_; }
    std::vector<TPTrendData> MinuteList() const;
    std::vector<TKLineBar> BarList() const;
    int BarsShown() const { return barsShown_; }
    int RequestedBars() const { return requestedBars_; }
    int LoadedBars() const { return loadedBars_; }
    const std::array<std::vector<TMaPoint>, 4>& Averages() const { return averages_; }
    TTrendHistory& History() { return history_; }
    const QStringList& CustomList() const { return customList_; }
    int SecurityQueueSize() const;
    // The subscription call the shown security was subscribed with ("" when none).
    QString SubscribedWith() const { return subscribedWith_; }

    TTrendChart* PriceChart(bool hongKong) const { return hongKong ? chartPriceHK : chartPriceSZ; }
    TTrendChart* VolumeChart(bool hongKong) const { return hongKong ? chartVolHK : chartVolSZ; }
    TTrendChart* KChart() const { return chartK; }
    TTrendChart* KVolumeChart() const { return chartKVol; }

    // Handlers (public so hosts and tests drive them as the controls do).
    void TBtn_FSClick();
    void TBtn_KXClick();
    void LoadKLine();
    bool QueryKLine(const QString& market, const QString& code, int count, int period);
    void SetKLinePeriod(int code, const QString& caption);
    void HistoryBack();
    void HistoryForward();
    void OpenCustomEntry(int tab);
    void LoadCustomList();
    // "自选行情": the quote box, modal; its list comes back as the tabs when it closes with OK.
    void btnSetClick();
    void timerRefreshHqTimer();
    void timerIndexTimer();
    void timerScrollTimer();
    void ChartMouseMove(TTrendChart* chart, const QPoint& at);
    void ChartMouseUp(TTrendChart* chart);
    // One subscription round of the strip indexes (the background task's work).
    void SubscribeIndexes();

    // Library routines (receiver: the window's link).
    static void OnHisTrendReply(void* receiver, void* reply);
    static void OnRealTimeExReply(void* receiver, void* reply);
    static void OnRealTimeReply(void* receiver, void* reply);
    static void OnLevel2Reply(void* receiver, void* reply);
    static void OnLevelTicks(void* receiver, void* reply);

    void QueueSecurityPush(void* reply, int length);
    void QueueIndexPush(void* reply, int length);

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct TPushItem;
    struct TStripIndex {
        QString Market, Code, Caption;
        std::atomic<bool> Subscribed{false};
        std::atomic<double> Yesterday{0};
        QLabel* Label = nullptr;
    };

    void setupUi();
    void BuildChartPair(bool hongKong);
    void BuildKLine();
    void BuildRightColumn();
    void BuildStrip();
    void LayoutControls();
    void SizeStripLabels();
    void SpaceMarquee();
    void LayoutRight();

    void ClearPreData();
    void UnsubscribeShown();
    void ResetChartsAndLabels();
    void ResetLevelBook();
    void ClearValueRows();
    void LoadSecurityInfo();
    void DecideLevel2();
    void SetPriceFormat(const QString& step);
    void ArrangePanels();
    void ApplyMarketLook();
    void AddToHistory(const QString& market, const QString& code, const QString& name, const QString& step);
    void OpenHistoryEntry();
    void LoadHistory();
    void SaveHistory();

    void WMHisTrendReady(int wparam);
    void ShowHisTrend();
    void ShowExPush(TAutoPushHQEx& rec);
    void ShowHKPush(TAutoPushHQ& rec);
    void ShowLevel2Quote(TAnsKwAutoPushLevelHQ& rec);
    void ShowIndexPush(TPayloadHQ& rec, bool extended);
    void ShowIndexHisTrend(void* reply, int n);
    void UpdateFromPush(int minute, std::uint32_t last, std::uint32_t cumulative, double avg, double divisor, bool hongKong);
    void ShowScaleLabels(bool hongKong);
    void ShowQuoteRows(bool hongKong);
    void ShowStockBook(const std::uint8_t* record, int lot);
    void ShowHKBook(const std::uint8_t* record);
    void ShowIndexPanel();
    void ShowLimitRows();
    void MirrorQuoteRows();
    void ShowColouredValue(QLabel* label, const QString& text);
    void SetBookLabel(QLabel* label, const QString& text, const QColor& colour);

    void DrawIntraday(bool hongKong);
    void DrawGrid(QPainter& p, const TTrendChart& chart, bool price, bool hongKong);
    void DrawKGrid(QPainter& p, const TTrendChart& chart, bool price);
    void LoadMovingAverages();
    void ShowKLineScale();
    void ShowKReadOut(const QPoint& at);
    void ShowTradePointHint(double price, double x);
    void ModeHideLeft();
    void ModeHideRight();
    void ModeShowAll();
    void BookLabelClicked(QLabel* label);

    // ---- state ------------------------------------------------------------------------
    QString market_, code_, name_;
    double priceStep_ = 0.01;
    QString priceMask_ = QStringLiteral("0.00");
    TTrendMaster master_;
    int kind_ = hskStock;
    double prevClose_ = 0;
    bool level2Shown_ = false, level2Allowed_ = false;
    int chartKind_ = 1;
    int tradingMinutes_ = 240;
    bool dataShown_ = false;
    std::array<std::uint8_t, 88> snapHK_{};
    std::array<std::uint8_t, 112> snapRT_{};
    std::array<std::uint8_t, 220> snapL2_{};
    mutable std::mutex snapLock_;

    struct TQuoteDisplay {
        double Last = 0, Bid1 = 0, Ask1 = 0, Open = 0, PrevClose = 0, Amount = 0, High = 0, Low = 0;
        std::int32_t CurrentVolume = 0, TotalVolume = 0, Extra = 0, Valid = 0, Lot = 0;
    };
    struct TIndexDisplay {
        double Open = 0, PrevClose = 0, High = 0, Low = 0, Last = 0;
        std::uint32_t TotalVolume = 0;
        double Amount = 0;
        std::uint16_t FallCount = 0;
        std::uint32_t BuyVolume = 0, SellVolume = 0;
        std::uint16_t RiseCount = 0;
        std::int32_t VolumeDivisor = 1;
    };
    TQuoteDisplay stock_, hk_;
    TIndexDisplay index_;

    mutable std::mutex queueLock_, idxQueueLock_, hkIdxQueueLock_;
    std::vector<std::unique_ptr<TPushItem>> queue_, idxQueue_, hkIdxQueue_;
    mutable std::mutex minuteLock_;
    std::vector<TPTrendData> minutes_;
    TMinuteScale scale_;
    mutable std::mutex barLock_;
    TKLineLoad bars_;
    std::array<std::vector<TMaPoint>, 4> averages_;
    std::vector<TPPointValue> tradePoints_;
    TTrendHistory history_;
    QStringList customList_;
    THisTrendHQ hisHolder_;
    std::unique_ptr<TAnsKwAutoPushLevelHQ> level2Holder_;
    TLevelTick tickHolder_;

    int period_ = 0;
    QString periodCaption_;
    int requestedBars_ = 80, loadedBars_ = 0, barsShown_ = 0;

    THqCallBack callback_{this, false};
    THqCallBack idxCallback_{this, true};
    QString subscribedWith_;
    std::array<TStripIndex, 3> strip_;
    std::atomic<bool> stripTaskRunning_{false};
    qint64 lastStripTry_ = 0;

    int leftWidth_ = 396, rightWidth_ = 220;
    int rememberedLeft_ = 396, rememberedRight_ = 220;
    bool leftShown_ = true, rightShown_ = true;
    int lastMouseX_ = -1;
    std::array<int, 8> cursor_{};

    // ---- controls ---------------------------------------------------------------------
    QFrame* pnlTop = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblCode = nullptr;
    QPushButton* TBtn_FS = nullptr;
    QPushButton* TBtn_KX = nullptr;
    QPushButton* btnGoBack = nullptr;
    QPushButton* btnGoForward = nullptr;
    QPushButton* btnSet = nullptr;
    QPushButton* btn_mode1 = nullptr;
    QPushButton* btn_mode2 = nullptr;
    QPushButton* btn_mode3 = nullptr;
    QFrame* pnlLeft = nullptr;
    QFrame* pnlTrendSZ = nullptr;
    QFrame* pnlTrendHK = nullptr;
    QFrame* pnlKLine = nullptr;
    TTrendChart* chartPriceSZ = nullptr;
    TTrendChart* chartVolSZ = nullptr;
    TTrendChart* chartPriceHK = nullptr;
    TTrendChart* chartVolHK = nullptr;
    TTrendChart* chartK = nullptr;
    TTrendChart* chartKVol = nullptr;
    // scale labels: price 9, percent 9, volume 2 per pair
    std::array<QLabel*, 9> priceScale_[2]{};
    std::array<QLabel*, 9> percentScale_[2]{};
    std::array<QLabel*, 2> volScale_[2]{};
    std::vector<QLabel*> timeCaptions_[2];
    QLabel* lblPriceRead = nullptr;
    QLabel* lblTimeRead = nullptr;
    QLabel* lblVolRead = nullptr;
    std::array<QLabel*, 5> kScale_{};
    std::array<QLabel*, 2> kVolScale_{};
    std::array<QLabel*, 4> maLabels_{};
    QLabel* Label15 = nullptr;
    QFrame* pnlKInfo = nullptr;
    std::array<QLabel*, 8> kInfoValues_{};
    QMenu* kMenu_ = nullptr;

    QFrame* pnlRight = nullptr;
    QFrame* pnl_Left_Top = nullptr;
    QFrame* pnlRealTime = nullptr;
    QFrame* pnlDang = nullptr;
    QFrame* pnlLevel2 = nullptr;
    QFrame* pnlTen = nullptr;
    QFrame* pnlTenStatic = nullptr;
    QFrame* pnlIndex = nullptr;
    QFrame* pnlCanUse = nullptr;
    std::array<QLabel*, 10> rowCaption_{}, rowValue_{}, rowCaptionL2_{}, rowValueL2_{};
    std::array<QLabel*, 13> capLabel_{}, valueLabel_{};  // host rows 1..12 (0 unused)
    std::array<QLabel*, 13> capLabelL2_{}, valueLabelL2_{};
    std::array<QLabel*, 5> buyP_{}, buyC_{}, sellP_{}, sellC_{}, buyCap_{}, sellCap_{};
    std::array<QLabel*, 10> buyP10_{}, buyC10_{}, sellP10_{}, sellC10_{}, buyCap10_{}, sellCap10_{};
    std::array<QLabel*, 8> tenStatic_{};
    std::array<QLabel*, 14> indexValues_{};
    QFrame* frmHostRows = nullptr;

    QFrame* pnlScroll = nullptr;
    QFrame* Bevel1 = nullptr;
    QFrame* Bevel2 = nullptr;
    QTabBar* ts = nullptr;
    QTimer* timerRefreshHq = nullptr;
    QTimer* timerIndex = nullptr;
    QTimer* timerScroll = nullptr;
    int marqueeWidth_ = 0;                 // the strip's width the scrolling labels were spaced for
    int marqueeLabel_ = kStripLabelWidth;  // the widest label's text they were spaced for
    int stripLabel_ = kStripLabelWidth;    // the widest label's text now

    friend class THqCallBack;
};

// The intraday pair's series from a minute list (what every shown push rebuilds), and
// the grid it draws before them.
void FillIntradaySeries(TTrendChart& price, TTrendChart& vol, const std::vector<TPTrendData>& minutes, double prevClose,
                        const TMinuteScale& scale, int tradingMinutes);
void DrawIntradayGrid(QPainter& p, const TTrendChart& chart, bool price, bool hongKong);
// Candles (four masked bar series), the volume bars and the four averages of a K-line.
void FillKLineSeries(TTrendChart& k, TTrendChart& vol, const TKLineLoad& bars, int loaded,
                     const std::array<std::vector<TMaPoint>, 4>& averages);

// 0: a window per host; 1: one shared window with a use count.
TFrmTrendForm* GetTrendForm(QWidget* host);
// The host's part of FreeTrendForm: a shared window other hosts still use leaves the host's
// panel instead of going with it.
void ReleaseTrendForm(TFrmTrendForm* trend, const QWidget* panel);
TFrmTrendForm* GetTrendFormForMode(int mode, QWidget* owner);
TFrmTrendForm* CreateTrendForm(QWidget* owner);
// The shared window and its users (tests and the shell read them).
TFrmTrendForm* SharedTrendForm();
int SharedTrendFormUsers();

}  // namespace trendform
