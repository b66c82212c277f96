#pragma once
// "开放式基金成交" (mode "1") and its review (mode "2"): the executions waiting for their deal
// confirmation, a batch confirmed together shown as one row; below, the confirmations and
// the review records of the selected execution.

#include "framework/ui/forms/kwforms.h"
#include "framework/ui/templates/templatepublic.h"
#include "otc/openfund/openfundrules.h"

#include <optional>

class QAction;
class QCheckBox;
class QPushButton;
class QTableView;
class TKWQuery;
class TPageControl;
class TTabSheet;

class TDataGridModel;

namespace otc {

class TOpenFundTradeConfirmForm : public TKwForm {
    Q_OBJECT
public:
    TOpenFundTradeConfirmForm(QWidget* Owner, const QString& Mode);
    ~TOpenFundTradeConfirmForm() override;

    const QString FMode;
    QCheckBox *chkDeal, *chkPartDeal, *chkBack, *chkCheck, *chkFail, *chkCancel;
    QPushButton *kwbtbtnQuery, *kwbtbtnRefresh, *kwbtbtnPrintPreview, *kwbtbtnExport, *btnConfirm, *btnBack, *btnCheck;
    QPushButton *btnImportDeal, *kwbtnGXCashLinked, *btnCashTransfer, *kwSelectField;
    TPageControl* pgInfo;
    TTabSheet *tsDealInfo, *tsCheckInfo;
    QTableView *dbgrdhApply, *dbgrdhConfirm, *dbgrdhCheckInfo;
    TKWQuery *kwqryApply, *kwqryConfirm, *kwqryCheckInfo;
    TDataGridModel *dsApply, *dsConfirm, *dsCheckInfo;
    QAction *actshowapplysql, *actshowconfirmsql, *actf5, *Action1;

    QString FBaseSql, FCondition = QStringLiteral(" 1 = 1 ");
    bool FMerged = true, FSelfReview = false;
    int FBatch = 0;
    TConfirmButtons Buttons;
    // The rows of the last "高级查询", shown again at the next one.
    TConditionPacket FConditions;

    // The grouped execution query of the current boxes and rights.
    QString ExecutionSql();
    void QueryExecutions();
    void QueryConfirms();
    void QueryCheckInfo();
    // 查询: the executions, then the lower lists whose pages show.
    void RefreshPages();
    void Action1Execute();
    // "高级查询": the dialog, then the executions under its condition; a failure keeps the
    // condition and the rows as they were.
    void kwbtbtnQueryClick();
    void dsApplyDataChange();
    void dsConfirmDataChange();
    void dsCheckInfoDataChange();
    std::optional<QString> ApplyText(int Row, const QString& Field, const QString& Value) const;
    std::optional<QString> ConfirmText(int Row, const QString& Field, const QString& Value) const;
    std::optional<QString> CheckText(int Row, const QString& Field, const QString& Value) const;

    // 成交确认 and 复核: the checks, the dialog and the refresh.
    void btnConfirmClick();
    // True when an execution of that date may be confirmed on its fund's business date.
    bool CheckConfirmDate(int ConfirmDate, int FundId, const QString& Direction);
    void OpenConfirmDialog();
    // False, after its message, while the cash of the execution (or its batch) is not settled.
    bool CheckSettlementDone(const QString& ExecNo, const QString& Direction);
    double GetConfirmedAmount(int ExecNo, const QString& InterCode, const QString& Batch);
    double GetConfirmedBalance(int ExecNo, const QString& InterCode);
    // 回溯: the selected confirmation, or all of its batch, taken back.
    void btnBackClick();
    bool RollbackDeal();
    void kwbtnGXCashLinkedClick();
    void btnCashTransferClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

private:
    void setupUi();
    void ApplyButtons();
    int CurrentRow(QTableView* Grid) const;
    bool layoutRestored_ = false;
};

}  // namespace otc
