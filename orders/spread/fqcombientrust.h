#pragma once
// "期现套利组合": the basket pane of the futures-spot trade page. One grid holds the stock lines
// of a template's copies and at most one index-futures line (always the first row); the lines
// are priced from the market by the operator's rules, kept current by quote pushes and checked
// one by one. The host drives it through the handlers below and hears back through four events.

#include "framework/data/middleware/orderlist.h"
#include "framework/ui/forms/kwforms.h"
#include "orders/services/entrust/uentrustpublic.h"
#include "orders/spread/fqcombiprices.h"
#include "orders/spread/fqcombisend.h"
#include "platform/quoteapi/quoteapi.h"

#include <QEvent>
#include <QHash>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;
class TKwDataSet;
class TDataGridModel;
class TKwTranWinControl;

namespace orders {

class TfrmAddStock;
class TfrmMainEntrustQuery;
class TfrmFQCombiEntrust;

// The basket's totals of one copy and the cash the account has.
struct TCombiDetail {
    double StockValue = 0;
    double FutureMargin = 0;
    bool HasFuture = false;
    QString FutureDirection;
    int Copies = 0;  // 0: one copy, nothing multiplied
    double Balance1 = 0, Balance2 = 0, BalanceH = 0;
    double BalanceOf(const QString& Market) const
    {
        return Market == QLatin1String("1") ? Balance1 : Market == QLatin1String("2") ? Balance2 : BalanceH;
    }
};

// One pushed quote waiting for the refresh timer; the reply is the quote library's.
struct TQueuedQuote {
    int ReplyType = 0;
    void* Reply = nullptr;
    int Length = 0;
    void (*Release)(void*) = nullptr;  // nullptr: the quote library's
};

// The quote library's callback of one window: it only queues, from the library's thread.
class TFutureStockHqCallBack final : public IHqCallBack {
public:
    TFutureStockHqCallBack() = default;
    ~TFutureStockHqCallBack();
    std::int32_t QueryInterface(const void*, void** object) override;
    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override { return --refs_; }  // owned by the window
    void OnHqData(std::int32_t, std::int32_t, void* reply, std::int32_t length) override;
    void OnHqNotify(std::int32_t) override { }
    void OnHqConnect() override { }
    void OnHqDisconnect() override { }

    // Real-time (2561) and extended (2575) replies join the queue; others are given back.
    // Release gives a reply back that is not the quote library's.
    void QueuePushedQuote(void* Reply, int Length, void (*Release)(void*) = nullptr);
    std::vector<TQueuedQuote> TakeAll();
    int Pending();
    static void Free(TQueuedQuote& Quote);

private:
    std::mutex lock_;
    std::vector<TQueuedQuote> queue_;
    std::atomic<std::uint32_t> refs_{1};
};

class TfrmFQCombiEntrust : public TKwForm {
    Q_OBJECT
public:
    TfrmFQCombiEntrust(QWidget* host, TfrmMainEntrustQuery* entrustPane);
    ~TfrmFQCombiEntrust() override;

    QGroupBox* grpCombi;
    QTableView* dbgrdhEntrust;
    QTableView* dbgrdhFrozen;  // the three first columns, standing while the grid scrolls
    TKwDataSet* Qrybase;
    QWidget* pnlBottom;
    QPushButton* btnYes;  // "增加证券"
    TKwTranWinControl* KwTranWinControl1;
    QLabel* Image1;
    QTimer* tmrRefreshHQ;

    // ----- bound by the host to the template form's events -----
    void LoadCombination(const FQCombiInfo& Info);
    void AddFutureToGrid(const FQCombiInfo& Info, bool& Success);
    void DeleteFuture();
    void UpdateAsset(int FundId, int AssetId, int BaseCombiId, const QString& InvestType);
    void ClearCombiData(int FundId, int AssetId, int BaseCombiId, const QString& InvestType);
    // The add-security dialog's line; the window owns it from here.
    void AddStock(std::unique_ptr<TCombiStockInfo> Line);
    void btnYesClick();
    // A change of direction, copies or unit recomputes every row.
    void ChangeKPDirection(const FQCombiInfo& Info);
    void UpdateCopy(int Copy);
    void ChangeAssetToBalance(int FundId, int AssetId, int BaseCombiId, const QString& InvestType);
    // "确定": checks, confirmations and the send of the selected rows.
    void DoCombiEntrust(const FQCombiInfo& Info);
    bool Sending() const { return sending_; }

    // ----- raised to the host -----
    std::function<void(int)> UpdateCanOperCopyEvent;
    std::function<void(int)> SetCombiBoxEnable;
    std::function<void()> ResetInputInfo;
    std::function<void(QString&)> GetEntrustDirection;

    // ----- grid -----
    void RecountRows();
    void RefreshCheckColumn();
    void SortByColumn(const QString& Field);
    void TitleClick(const QString& Field);
    void PriceDoubleClick(int Row);
    // The typed price of a row; false (with one box "提示") when it was refused.
    bool SetPriceText(int Row, const QString& Text);
    // The check box of a row, as a click changes it.
    void SetTicked(int Row, bool On);
    QString CaptionText() const;
    bool Loading() const { return loading_; }
    bool QuoteRefreshing() const { return quoteRefresh_; }
    bool ClosingColumnsShown() const { return closeColumns_; }
    // A field's grid column.
    int ColumnOf(const QString& Field) const;

    // ----- prices and quotes -----
    const TSpreadPriceSettings& PriceSettings() const { return *prices_; }
    // Replaces the settings read at creation (the host's parameter dialog, tests).
    void SetPriceSettings(const TSpreadPriceSettings& Settings);
    void SubscribeAllQuotes();
    void UnsubscribeAllQuotes();
    // The refresh timer's pass: every queued push applied to its row.
    void tmrRefreshHQTimer();
    TFutureStockHqCallBack& QuoteCallback() { return callback_; }
    bool Subscribed() const { return subscribed_; }
    QStringList ManualPrices() const { return manualPrices_; }

    // ----- state -----
    TCombiDetail Totals;
    TStrOrderList LineList;   // TCombiStockInfo by inter code, owned
    QString FutureCode;       // the futures line in the grid; empty when none
    QString FutureDirection;  // in force: "X" open, "Y" close
    QString StockDirection;   // "1" with "X", "2" with "Y"
    QString LastError, LastServiceError;
    int TotalRows = 0, SelectedRows = 0, AbnormalRows = 0, WeightAbnormalRows = 0, SuspendedRows = 0;
    int FundId = 0, AssetId = 0, BaseCombiId = 0;
    QString InvestType;
    bool JudgeCash = false, JudgeSecurities = false;
    int AccountMode = 1;
    int TradableCopies = 0;
    TBasketSendResult LastSend;

    struct TLoadJob;
    struct TCopiesJob;
    struct TSendJob;
    static void StopCopiesJob(TCopiesJob& Job);
    static void StopSendJob(TSendJob& Job);
    // A running load posts nothing to the window from here on.
    static void StopLoadJob(TLoadJob& Job);

protected:
    void customEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void setupUi();
    void CreateFields();
    void CreateFrozenColumns();
    void PlaceFrozenColumns();
    void ShowBusy();
    void HideBusy();
    void Post(int Message, qint64 LParam = 0);
    static void GatherLoad(TLoadJob& Job);
    void ApplyLoad(TLoadJob& Job);
    void FinishLoad(TLoadJob& Job);
    void PutFutureRow(const FQCombiInfo& Info);
    void AddStockRow(std::unique_ptr<TCombiStockInfo> Line);
    void WriteStockRow(const TCombiStockInfo& Line, double Last, double PreClose);
    void WriteFutureFields(const TCombiStockInfo& Line);
    void SetRowTick(const QVariant& On);
    void AddManualPrice(const QString& InterCode);
    void SubscribeOne(const QString& InterCode, bool On);
    QByteArray QuoteEntries() const;
    TCombiStockInfo* Line(const QString& InterCode);
    TCombiStockInfo* RegisterLine(std::unique_ptr<TCombiStockInfo> Line);
    QString Str(const char* Field) const;
    double Num(const char* Field) const;
    void Set(const char* Field, const QVariant& Value);
    void PostRow();
    int FindRow(const QString& InterCode) const;
    double RowBalance(int Kind) const;
    bool IsFutureRow() const;
    void AddToTotals();
    void ApplyDirection();
    void ApplyCopies();
    void RefreshForAsset();
    void StartCopiesCalc();
    void CopiesCalculated();
    void PrepareOrders();
    // The steps of PrepareOrders.
    struct TOrderRow;
    bool CollectOrders(TSendJob& Job, std::vector<TConfirmRecord>& Confirms, QStringList& Exceptions);
    TOrderRow ReadOrderRow() const;
    QString OrderRefusal(TOrderRow& Row, double& BuyTotal) const;
    std::unique_ptr<TIN_SINGLE_ENTRUST> StockOrder(const TOrderRow& Row, int Operator, const QString& Mac,
                                                   const QString& Ip) const;
    std::unique_ptr<TFUTURE_ENTRUST> FutureOrder(const TOrderRow& Row, int Operator, const QString& Mac,
                                                 const QString& Ip) const;
    TConfirmRecord ConfirmRecordOf(const TOrderRow& Row) const;
    bool ConfirmOrders(const std::vector<TConfirmRecord>& Confirms, const QStringList& Exceptions);
    void StartSendJob(const std::shared_ptr<TSendJob>& Job);
    void SendFinished();

    TfrmMainEntrustQuery* entrustPane_;
    TDataGridModel* model_ = nullptr;
    std::shared_ptr<const TSpreadPriceSettings> prices_;
    TFutureStockHqCallBack callback_;
    std::shared_ptr<TLoadJob> job_;
    std::shared_ptr<TCopiesJob> copiesJob_;
    std::shared_ptr<TSendJob> send_;
    std::unique_ptr<FQCombiInfo> basket_;
    std::unique_ptr<TfrmAddStock> addDialog_;
    std::mutex basketMutex_;
    QStringList manualPrices_;
    QString pendingSubscribe_, pendingUnsubscribe_;
    QString sortedField_;  // the field the rows behind the futures row were last sorted up by
    int lastCombiId_ = -1;
    bool loadedAsBuy_ = false;
    bool subscribed_ = false;
    bool closeColumns_ = false;
    // busy flags
    bool loading_ = false, sending_ = false, quoteRefresh_ = false, sorting_ = false, futureChange_ = false,
         stockAdd_ = false, destroying_ = false, priceTyping_ = false, priceChanging_ = false, directionChange_ = false,
         copiesChange_ = false, accountChange_ = false, copiesCalc_ = false;
};

// The basket pane with its host as owner; the entrust pane may be absent.
TfrmFQCombiEntrust* CreateFQCombiEntrust(QWidget* Host, TfrmMainEntrustQuery* EntrustPane);

// The sellable stock amount (kind 2) or the short closable futures amount (kind 1) of the
// account; Seat and Holder may be replaced by the account's. 0 when the lookup fails.
double GetEnableAmount(int Kind, int FundId, int AssetId, int BaseCombiId, const QString& InvestType, const QString& Market,
                       QString& Seat, QString& Holder, const QString& Direction, const QString& InterCode);

// A basket line from the caches: a stock line, or the futures line with its margin ratio.
std::unique_ptr<TCombiStockInfo> NewStockLine(const FQStockInfo& Info);
std::unique_ptr<TCombiStockInfo> NewFutureLine(const FQStockInfo& Info, int FundId, int AssetId, int BaseCombiId,
                                               const QString& InvestType);

// Quote details of many securities in one call (Kind 1 futures, 2 stocks): the i-th result
// is the reply row of the i-th request's market and code, empty when the reply has none.
bool QueryQuoteDetails(int Kind, const std::vector<std::pair<QString, QString>>& MarketAndCodes,
                       std::vector<TOutHQDetail>& Details, QString& Error);

}  // namespace orders
