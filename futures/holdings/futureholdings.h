#pragma once
// The futures quote list "行情查询" and the futures holdings window "持仓查询" that the
// futures desk hosts, with the records of a chosen row the entry forms take.

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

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
    // The compact desk's lists: 2 the bid-1 column was clicked, 3 the ask-1 column, else 1;
    // en_last_price then holds that column's price.
    int ColumnMode = 1;
    double en_buy_price1 = 0;
    double en_sale_price1 = 0;
    double en_pre_settlement_price = 0;
    int l_sell_amount = 0;  // the own list's default amount of a sell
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
    // The listed rows' quotes again, in place.
    void UpdateQuotes();
    TKwDataSet& Rows() { return *rows_; }
    // The row's record; false past the rows.
    virtual bool RowData(int Row, RHqEntrData& Data) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The contracts listed (inter code, market, report code, name); the company's futures
    // markets here.
    struct TContract {
        QString InterCode, Market, ReportCode, Name;
    };
    virtual std::vector<TContract> ListedContracts() const;
    void Choose(int Row);

private:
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
    void Choose(int Row);
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Fill();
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
