#pragma once
// "资产查询": the asset bar of the compact futures desk, shown only for an operator with one
// futures asset unit. One row of the fund-cash query with the key figures, refreshed every
// second while its place in the desk shows; no row comes back as a row of zeros.

#include <QWidget>

#include <memory>

class QPushButton;
class QTableView;
class QTimer;
class TDataGridModel;
class TKwDataSet;

namespace futures {

class TfrmSingFundCash : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargin = 20;

    explicit TfrmSingFundCash(QWidget* owner);
    ~TfrmSingFundCash() override;

    QTableView* dbgMain;
    QPushButton* btnRefresh;
    QTimer* tmrRefresh;
    TKwDataSet& Rows() { return *rows_; }
    bool AutoSizePending() const { return autosize_; }

    void LoadData();
    void CompleteRows();
    // The timer's and "刷新"'s refresh: only while the bar's place shows and none is running.
    void RefreshBar();
    // Each column with a value widened to its title or one and a half times its text.
    void SizeColumns();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<TKwDataSet> rows_;
    TDataGridModel* model_;
    bool refreshing_ = false;
    bool completing_ = false;
    bool autosize_ = true;
};

}  // namespace futures
