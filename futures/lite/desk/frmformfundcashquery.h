#pragma once
// "资金查询": the compact futures desk's fund-cash pane. One row per futures asset unit of the
// operator (named query "LITEFUTUREFUNDCASHQUERY"), completed with the balance service's
// margins and the caches' names; a detail panel shows the current row. It refreshes every
// second while the main window is active and nothing else is running.

#include "orders/panes/formmainbasequery.h"

#include <functional>

class QLabel;
class QPushButton;
class QSplitter;
class QTimer;
class QToolButton;
class TBcEdit;
class TGridFooter;
class TKwDataSet;

namespace futures {

inline const QString kFundCashQueryName = QStringLiteral("LITEFUTUREFUNDCASHQUERY");

// The named query and the operator's condition on a dataset, opened.
void OpenFundCashQuery(TKwDataSet& Rows);
// Every row: margins from "svc_if_balance" (left empty when the call fails), the names of
// its account and unit, the risk ratio (0 on zero equity) and the asset value.
void CompleteFundCashRows(TKwDataSet& Rows);
// "#,##0.00" of a money figure; empty for an empty one.
QString FundCashMoney(const QVariant& Value);

class TfrmFormFundCashQuery : public orders::TfrmFormMainBaseQuery {
    Q_OBJECT
public:
    explicit TfrmFormFundCashQuery(QWidget* owner, const orders::TBaseQueryInitInfo* InitInfo = nullptr);
    ~TfrmFormFundCashQuery() override;

    QSplitter* spl1;
    QWidget* pnlGrid;  // the grid and its footer
    TGridFooter* grdFooter;
    QToolButton *btnDbgridHide, *btnDbgridShow;
    QWidget* pnlDetail;
    QWidget* pnlCaption;
    TBcEdit *edtFundName, *edtAssetName, *edtDate;
    QPushButton* btnRefresh;
    TBcEdit *edtBeginCash, *edtCurrentEquity, *edtDepositUsable, *edtDepositOccupy, *edtValue, *edtAssetValue,
        *edtHoldingProfit, *edtCloseProfit, *edtRiskRatio, *edtFee;
    QTimer* tmrRefresh;

    void DoQuery() override;
    void BeforeQuery() override;
    void AfterQuery() override;
    void RefreshData() override;
    // The timer's refresh, which waits for an active main window, a visible view and no
    // refresh running.
    void TimerRefresh();
    void FillDetail();
    // "合计：" under the unit names, sums under the opening equity, the asset value and the
    // position value.
    QString FooterText(const QString& FieldName) const;
    bool Busy() const { return !notBusy_; }
    // Whether the program's main window is the active one; tests give their own.
    std::function<bool()> MainWindowActive;

protected:
    void FormShow() override;
    void FormDestroy() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupDetail();
    void ApplyColumnRules();
    void spl1Moved(int Height);
    void btnDbgridHideClick();
    void btnDbgridShowClick();
    void ApplyGridHeight(int Height);

    QString gridHeight_ = QStringLiteral("200");
    bool firstPaint_ = false;
    bool notBusy_ = true;
    bool refreshing_ = false;
    bool scrollReady_ = false;
    int keptRow_ = -1;
    int keptScroll_ = 0;
    bool destroyed_ = false;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

}  // namespace futures
