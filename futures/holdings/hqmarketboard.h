#pragma once
// "交易所行情查询": every live futures contract of one exchange with quotes fetched once in bulk
// and kept current by the whole market's pushes, applied on a 20 ms timer while the board is
// active. The compact desks put one on each exchange tab.

#include "futures/holdings/futureholdings.h"
#include "futures/holdings/hqrecords.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QTableView;
class QTimer;
class TKwDataSet;

namespace futures {

class TfrmFutureMarketHQQuery : public QWidget {
    Q_OBJECT
public:
    TfrmFutureMarketHQQuery(QWidget* owner, const QString& Market);
    ~TfrmFutureMarketHQQuery() override;

    QTableView* dbgBaseHQ;
    QTimer* tmrRefHQ;
    std::function<void(const RHqEntrData&)> OnRowChosen;

    const QString& Market() const { return market_; }
    TKwDataSet& Rows() { return *qryBaseHQ; }
    THqCallBack& CallBack() { return *callback_; }
    // Pushes are applied only while active; switching on applies what waited at once.
    void SetActive(bool On);
    bool Active() const { return active_; }
    bool Ready() const { return ready_; }
    int Retries() const { return retries_; }
    // The first set-up once shown: rows, the market's pushes, the timer and the bulk load.
    void SetUp();
    void tmrRefHQTimer();
    // Subscribes the market again while nothing was pushed and the link is up.
    void Retry();
    void ApplyQueuedQuotes();
    // The load thread's results (prices in thousandths).
    void LoadResults(THqLoadThread* Thread, int Count);
    // The row's record with the noted price column: bid 2, ask 3, else the last price and 1.
    bool RowData(int Row, RHqEntrData& Data) const;
    const QString& PriceChoice() const { return priceChoice_; }
    // Closes the board: no more pushes are applied and the market's are cancelled.
    void Shut();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadContracts();
    void StartBulkLoad();
    bool LocateRow(const QString& Code, const QString& Market);
    // The current row := the contract's, by an index of the rows; false without its row.
    bool SeekRow(const QString& Code, const QString& Market);

    QString market_;
    std::unique_ptr<TKwDataSet> qryBaseHQ;
    THqCallBack* callback_;
    std::unique_ptr<THqLoadThread> loader_;
    // report code -> previous price of the contract list
    QHash<QString, double> previous_;
    QHash<QString, int> rowOf_;
    QString priceChoice_;
    bool active_ = false, applyReady_ = false, ready_ = false, closing_ = false, setUpAsked_ = false;
    int retries_ = 0;
    std::optional<bool> wished_;
};

TfrmFutureMarketHQQuery* CreateFutureMarketHQQueryForm(QWidget* Owner, const QString& Market);

}  // namespace futures
