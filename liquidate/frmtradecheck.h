#pragma once
// "交易初始化核对": the accounts the trading-day initialisation has just initialised, checked
// against the clearing's results (accounts liquidated on their business date) or against the
// broker's counter (the others). Differences are booked onto the default unit with the
// day-end check's bookings; at close the accounts whose cash and positions were brought in
// line are marked, and those marked for both get their opening snapshot kept.

#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/kwforms.h"

#include <QString>
#include <QStringList>

class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;
class TBcFund;

namespace liquidate {

// The accounts handed over by the trading-day initialisation, separated by ",".
void SetTradeCheckFunds(const QString& Funds);
QString TradeCheckFunds();

// Which target an account of the status query is checked on: the clearing when it was
// liquidated on its business date.
bool CheckedAgainstClearing(const QString& LiquidateDate, const QString& BusinessDate);
// The block that marks the accounts booked at close (one update per non-empty list).
QString MarkBlock(const QString& CashDone, const QString& StockDone);
// The block that replaces the snapshot rows of the accounts, table by table.
QString SnapshotBlock(const QString& Funds);

class TFrmTradeCheckFrame : public TKwForm {
    Q_OBJECT
public:
    explicit TFrmTradeCheckFrame(QWidget* parent = nullptr);

    TBcFund* BcFund1;
    QPushButton* btnSearch;
    QTabWidget* pgcheckTarget;
    QWidget* tsclear;
    QWidget* tsbranch;
    QTabWidget* pgclear;
    QWidget* tsClearCash;
    QWidget* tsClearStock;
    QTableView* dgClearCash;
    QTableView* dgClearStock;
    QTabWidget* pgCaptial;
    QWidget* tsCash;
    QWidget* tsStock;
    QTableView* dgCash;
    QTableView* dgStock;
    QWidget* pnlClear;
    QWidget* pnlBranch;
    QPushButton* btnClearAdjust;
    QPushButton* btnRefresh;
    QPushButton* btnAdjust;
    QPushButton* btnAdjustAsset;
    QPushButton* btnFeeClear;
    TKWQuery* qryStatus;
    TKWQuery* qryClearCash;
    TKWQuery* qryClearStock;
    TKWQuery* qryCash;
    TKWQuery* qryStock;

    // The lists as the window keeps them.
    QString ClearList, BranchList, CashDone, StockDone;

    void pgcheckTargetChange();
    void pgclearChange();
    void pgCaptialChange();
    void btnAdjustClick();
    void btnClearAdjustClick();

    bool ClearShown() const;
    bool CashPageShown() const;
    TKWQuery* ShownQuery() const;
    QTableView* ShownGrid() const;

    void done(int r) override;

private:
    void FormCreate();
    void FormClose();
    void FillFundPicker();
    void RefreshShown();
    bool closed_ = false;
};

}  // namespace liquidate
