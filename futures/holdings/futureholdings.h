#pragma once
// The futures quote list "行情查询" and the futures holdings window "持仓查询" that the
// futures desk hosts, with the records of a chosen row the entry forms take.

#include <QWidget>

#include <functional>
#include <memory>

class QTableView;
class TKwDataSet;
class TKwDataSetModel;

namespace futures {

class TfrmFutureTrendForm;

// A chosen quote-list row.
struct RHqEntrData {
    QString vc_inter_code;
    QString c_market_no;
    QString vc_report_code;
    QString vc_stock_name;
    double en_last_price = 0;
    int SellSide = 0;  // 1: taken from the sell side
    int l_default_amount = 0;
    int l_long_amount = 0;
    int l_short_amount = 0;
    int ListSetting = 0;
};

// A chosen holdings row.
struct RStockHoldData {
    QString c_invest_type;
    int l_asset_id = 0;
    QString vc_inter_code;
    QString vc_report_code;
    double en_last_price = 0;
    QString c_position_flag;  // "1" long, "2" short
    int l_available_amount = 0;
    QString c_market_no;
};

// The futures contracts of the operator's account markets with their snapshot quotes
// ("svc_getQHhq_detail"); a double click or Enter chooses a row.
class TfrmHQQuery : public QWidget {
    Q_OBJECT
public:
    explicit TfrmHQQuery(QWidget* owner);
    ~TfrmHQQuery() override;
    QTableView* dbgBaseHQ;
    std::function<void(const RHqEntrData&)> OnRowChosen;
    // Contracts and quotes again (F5).
    void Refresh();
    TKwDataSet& Rows() { return *rows_; }
    // The row's record; false past the rows.
    bool RowData(int Row, RHqEntrData& Data) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Choose(int Row);
    std::unique_ptr<TKwDataSet> rows_;
    TKwDataSetModel* model_;
};

// The futures rows of the position store.
class TfrmStockHolding : public QWidget {
    Q_OBJECT
public:
    explicit TfrmStockHolding(QWidget* owner);
    ~TfrmStockHolding() override;
    QTableView* dbgrHolding;
    std::function<void(const RStockHoldData&)> OnRowChosen;
    // Its chosen rows follow on the quote panel.
    void SetTrendForm(TfrmFutureTrendForm* Panel) { trend_ = Panel; }
    TfrmFutureTrendForm* TrendForm() const { return trend_; }
    // Asks the store again (F5); the rows come with its load.
    void Refresh();
    TKwDataSet& Rows() { return *rows_; }
    bool RowData(int Row, RStockHoldData& Data) const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Fill();
    void Choose(int Row);
    std::unique_ptr<TKwDataSet> all_;
    std::unique_ptr<TKwDataSet> rows_;
    TKwDataSetModel* model_;
    TfrmFutureTrendForm* trend_ = nullptr;
    struct TInfo;
    std::unique_ptr<TInfo> info_;
    bool attached_ = false;
};

TfrmStockHolding* CreateStockHoldingForm(QWidget* Owner);

}  // namespace futures
