#pragma once
// "持仓查询" of the margin-loan monitoring windows: one operator's current positions straight
// from the back office, with the full-price (clean price plus accrued interest) cost of bonds.

#include "framework/ui/forms/kwforms.h"
#include "orders/services/views/positionhooks.h"

class QLabel;
class QPushButton;
class QTableView;
class TGridFooter;
class TDataGridModel;
class TKWQuery;

namespace orders {

class TUnitStockStoreEntity;

// The loan view's realised profit of a recalculated record: the average cost of the part
// sold, 0 without an opening or bought amount; the accumulated profit follows it and the
// value share is 0.
void ApplyLoanManageRule(TUnitStockStoreEntity& Record);

class TfrmUnitStockForLoanManage : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmUnitStockForLoanManage(QWidget* parent = nullptr);
    ~TfrmUnitStockForLoanManage() override;

    static constexpr const char* kLayoutName = "TfrmUnitSotckForLoanManage_grdMain";

    void SetOperatorNo(const QString& OperatorNo);
    void Reload();
    bool Busy() const { return busy_; }
    QString OperatorNo() const { return operatorNo_; }
    void SetSingleEntrustHook(const TTakePositionProc& Proc, QObject* Form) { singleHook_ = TTakePositionHook(Proc, Form); }
    QString StatementText() const;
    QString FooterText(const QString& FieldName) const;

    void FormShow();
    void FormDestroy();
    void qryBaseAfterOpen();
    void btnRefreshClick() { Reload(); }
    void grdMainDblClick();

    QWidget* pnlTop;
    QPushButton* btnRefresh;
    QTableView* grdMain;
    TGridFooter* grdFooter;
    QWidget* pnlFooter;
    QLabel* lblF5;
    QLabel* txtPageInfoCount;
    TKWQuery* qryBase;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setupUi();
    void BeginReload();
    void OpenPositions();
    void EndReload();
    void RecalcRows();
    void ApplyColumns();

    TDataGridModel* model_;
    bool busy_ = true;
    TTakePositionHook singleHook_;
    QString operatorNo_;
    int keptTop_ = -1;
    bool destroyed_ = false;
    bool layoutRestored_ = false;
};

}  // namespace orders
