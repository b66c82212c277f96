#pragma once
// The instruction flow approval window: the versions waiting at the operator's steps, one row
// per security line, their approval lines and details; passes and refusals of one or many.
// Embedded by the approval entry window, which loads it.

#include "framework/ui/forms/kwforms.h"
#include "framework/ui/templates/templatepublic.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTableView;
class QTextEdit;
class QTimer;
class TKwCheckBox;
class TKWQuery;
class TPageControl;
class TTabSheet;

class TDataGridModel;

namespace bank {

// What the single-row rule reads of a row.
struct TApproveRowState {
    QString ApproveStatus;      // the flow status, c_approve_status of the list
    QString InstructionStatus;  // "2": a modified version
    int Date = 0;               // l_date
    int BusinessDate = 0;       // of the row's account
    int Lines = 0;              // security lines of the version
    int Steps = 0;              // CountApproverSteps: the operator's current steps
    int Rights = 0;             // the operator's right "4" rows on the account
};
bool MeetsSingleRowRule(const TApproveRowState& State);

// The run summaries of several rows.
QString PassSummary(int Count, int Failed);
QString RefuseSummary(int Count, int Failed);

// "(1=1)" and " and " column, comparison and value of every condition row.
QString BuildConditionText(const TConditionRows& Rows);

// The shown texts of the four grids for a stored value; nullopt keeps the stored text.
// Market, class and control type come from the same row (the list's current row for the
// approval lines' directions).
std::optional<QString> FlowApproveListText(const TDataGridModel& Model, int Row, const QString& Field, const QString& Value);
std::optional<QString> ApproveLineText(const TDataGridModel& Model, int Row, const QString& Field, const QString& Value,
                                       const QString& ListMarket);
std::optional<QString> InstrStockText(const TDataGridModel& Model, int Row, const QString& Field, const QString& Value,
                                      int ReferenceDate);
std::optional<QString> MortgageText(const TDataGridModel& Model, int Row, const QString& Field, const QString& Value);
// "到期剩余期限" from the reference date: "N/A" for -1 or a value that is no date.
QString RemainingTermText(const QString& Value, int ReferenceDate);

// The pending count of a named count query for the connection's operator.
int ReadPendingCount(const QString& CountQuery);

class TfrmInstrFlowApprove : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmInstrFlowApprove(QWidget* Parent = nullptr);
    ~TfrmInstrFlowApprove() override;

    // The count query the host sets: a named query counting for the connection's operator.
    QString PendingCountSQL;
    // Where the host shows "流程审批(n)".
    std::function<void(const QString&)> SetPendingCaption;

    void RefreshInstrList(int Mode);
    void FormShow();
    void UpdatePendingCaption();

    QPushButton *btnPass, *btnRefuse, *btnRefresh, *btnQuery, *btnPrintPreview, *btnSelectFields, *btnExport;
    TKWQuery *kwqryInstrInfo, *kwqryRisk, *kwqryStocks, *kwqryMortagage;
    TDataGridModel *dsInstrInfo, *dsRisk, *dsStocks, *dsMortagage;
    QTableView *dbgdInstrInfo, *dbgdRisk, *dbgdStocks, *dbgrdhMortagage;
    TKwCheckBox *chkListRefused, *chkListAccepted, *chkModified, *chkShowNowNeedApprove, *chkAutoRefresh;
    QSpinBox* spedtInterval;
    QTimer* tmrAutoRefresh;
    QWidget* pnlOption;
    TPageControl* pgDetail;
    TTabSheet *tbsDetail, *tbsInstrStock, *tsInstrMortagage, *tbsApproveDetail, *tsDepositDetail, *tsDepositContract,
        *tsBuyRepobond, *tsTradeAdjuncts;
    QWidget* pnlDetail;
    QTextEdit* redtSummary;
    QMenu* popInstructionDetail;
    QAction* miInstrDetail;
    QLineEdit* DetailEdit(const QString& Name) const { return detailEdits_.value(Name); }

    bool FPassRight = false, FRefuseRight = false;
    QString FSumCurrency, FRefuseReason, FOperatorNo;
    TConditionRows FConditionRows;
    QString FConditionText;
    QTableView* FLastGrid = nullptr;

    // The selected rows, first to last.
    QList<int> SelectedRows() const;
    int CurrentRow() const;
    QString RowText(int Row, const char* Field) const;
    TApproveRowState RowState(int Row);

    void dsInstrInfoDataChange();
    void chkListAcceptedClick();
    void chkAutoRefreshClick();
    void spedtIntervalChange();
    void tmrAutoRefreshTimer();
    void btnPassClick();
    void btnRefuseClick();
    void btnQueryClick();
    void btnPrintPreviewClick();
    void btnSelectFieldsClick();
    void btnExportClick();
    void popInstructionDetailPopup();
    void miInstrDetailClick();
    void tbsInstrStockShow();
    void tsInstrMortagageShow();

    void LoadApproveLines(int Date, int DailyNo, int ModifyIndex);
    void LoadInstrStocks(int DailyNo, int ModifyIndex, int Date);
    void LoadMortgageBonds(int DailyNo, int ModifyIndex, int Date);
    void SetDetailPages(const QString& BusinClass);
    void ClearDetailPanels();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void setupUi();
    void FormCreate();
    void FormDestroy();
    QWidget* BuildDetailPage(QWidget* Parent);
    void FillDetailEdits(int Row);
    // Whether a user's reload may run now: the desk's window active, this one shown.
    bool MayReload(bool NeedFocus) const;
    void MoveTo(int Row);
    // To a row without the row-change processing: a run passes over its rows, and the reload
    // or the row it started on follows.
    void MoveQuietly(int Row);
    void SelectOnly(int Row);
    QHash<QString, QLineEdit*> detailEdits_;
    int detailDate_ = 0;  // the shown instruction's date, as stored
    QHash<QString, QLabel*> detailLabels_;
    bool listColumnsSet_ = false, riskColumnsSet_ = false, stockColumnsSet_ = false, mortgageColumnsSet_ = false;
    bool loading_ = false;
};

}  // namespace bank
