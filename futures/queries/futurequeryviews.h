#pragma once
// The futures entrust view "委托查询" over the desk's entrust store and the futures deal view
// "成交查询" over the back office's deals of the day, each limited to the launch flags it is
// made with (a row shows when its flag occurs in the text).

#include <QWidget>

#include <functional>
#include <memory>

class QTableView;
class TKwDataSet;
class TKwDataSetModel;

namespace orders {
class TRefreshEntrustLeafInfo;
}

namespace futures {

class TFutureWithdrawService;

class TfrmFutureEntrustViewRoot : public QWidget {
    Q_OBJECT
public:
    TfrmFutureEntrustViewRoot(QWidget* owner, const QString& LaunchFlags);
    ~TfrmFutureEntrustViewRoot() override;
    QTableView* dbgEntrust;
    // Asks the store; the rows come with its load (or at once when it holds them).
    void RefreshData();
    // The entrusts chosen in the grid, once the operator confirms, through the futures
    // withdraw service; their rows follow the store.
    void WithdrawSelected();
    TKwDataSet& Rows() { return *rows_; }

protected:
    bool event(QEvent* event) override;

private:
    void Fill();
    std::unique_ptr<TKwDataSet> rows_;
    TKwDataSetModel* model_;
    std::unique_ptr<orders::TRefreshEntrustLeafInfo> request_;
    std::unique_ptr<TFutureWithdrawService> withdraw_;
    bool registered_ = false;
};

class TfrmFutureRealDealViewRoot : public QWidget {
    Q_OBJECT
public:
    TfrmFutureRealDealViewRoot(QWidget* owner, const QString& LaunchFlags);
    ~TfrmFutureRealDealViewRoot() override;
    QTableView* dbgRealDeal;
    // Named query "FutureRealDealCur"; a failure shows in the box titled "提示".
    void RefreshData();
    TKwDataSet& Rows() { return *rows_; }

private:
    QString flags_;
    std::unique_ptr<TKwDataSet> rows_;
    TKwDataSetModel* model_;
};

// The views of the multi-account window: the entrusts and deals of launch flag "L".
TfrmFutureEntrustViewRoot* CreateFutureEntrustViewRoot(QWidget* Owner);
TfrmFutureRealDealViewRoot* CreateFutureRealDealViewRoot(QWidget* Owner);

}  // namespace futures
