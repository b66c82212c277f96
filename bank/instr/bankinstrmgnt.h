#pragma once
// "指令管理" of the interbank desk: the instructions of one business class that the operator
// issued himself or for another, narrowed by the status boxes and the advanced condition,
// cancelled in one batch, printed and exported. Class "2" is the bank instruction window's;
// "D" and "A" set up the off-exchange layouts.

#include "framework/ui/forms/kwforms.h"
#include "instructions/shared/instrpackages.h"

#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QTableView;
class TKwCheckBox;
class TKwDataSetModel;
class TKWQuery;
class TPageControl;
class TTabSheet;

namespace bank {

class TfrmBankInstrMgntAdvQuery;

// The six status boxes in screen order.
struct TBankStatusBoxes {
    bool Modify = false, UnDeal = false, EntrustCompleted = false, DealCompleted = false, Canceled = false, Confused = false;
};
// The list's status condition as the boxes give it (empty: no status condition at all).
QString BuildBankStatusCondition(const TBankStatusBoxes& Boxes);

// A valid instruction that is not fully dealt.
bool CanCancelInstr(const QString& InstructionStatus, const QString& DealExecuteStatus);

// What one batch cancel reports: the counts, the lines "number|index|message" of the reply
// rows that name an instruction, and the message of the first reply row.
struct TCancelReport {
    int Warnings = 0, Failures = 0;
    QStringList Lines;
    QString FirstMessage;
};
void CollectCancelReply(const instructions::TBatchOutputDirect& Reply, TCancelReport& Report);
// The result list's subtitle for more than one selected row.
QString CancelReportSubtitle(const QString& Operation, int Selected, int Warnings, int Failures);

class TfrmBankInstrMgntQuery : public TKwForm {
    Q_OBJECT
public:
    TfrmBankInstrMgntQuery(QWidget* Owner, const QString& BusinClass);
    ~TfrmBankInstrMgntQuery() override;

    const QString FBusinClass;
    bool FHistory = false, FClosing = false;
    QString FOperation, FCancelReason, FApproveClasses;
    // Made on the first "高级查询"; its condition applies at every refresh after.
    TfrmBankInstrMgntAdvQuery* FAdvQuery = nullptr;
    QString GetAdvCondition() const;

    TKWQuery* kwqryInstrInfo;
    TKwDataSetModel* dsInstrInfo;
    QTableView* dbgdInstrInfo;
    QPushButton *btnCancel, *btnModify, *btnSetColor, *btnParam;
    QPushButton *btnSelectFields, *btnExport, *btnPrintPreview, *btnQuery, *btnAdvQuery;
    TKwCheckBox *chkModify, *chkListUnDeal, *chkListEntrustCompleted, *chkListDealCompleted, *chkListCanceled, *chkConfused;
    QLabel* lblOption;
    TPageControl* pgcDetail;
    TTabSheet* tsInstrDetail;

    void RefreshCurrent();
    void RefreshInstrInfo();
    void btnQueryClick() { RefreshCurrent(); }
    void actRefreshExecute();
    void btnCancelClick();
    void btnAdvQueryClick();
    void btnExportClick();
    void btnPrintPreviewClick();
    // The current-instruction refresh: the cancel button's state for now.
    void dbgdInstrInfoCellClick();
    bool HasCancelableSelection() const;
    // The service call of a cancel; false with the call's failure text when it failed.
    bool CallBatchCancel(int Count, const QByteArray& Inner, instructions::TBatchOutputDirect& Result, QString& Failure);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    void LoadFilterStates();
    void SaveFilterStates();
    QString RowText(int Row, const char* Field) const;
    QList<int> SelectedRows() const;
    TBankStatusBoxes Boxes() const;
    bool shown_ = false;
    bool columnsSet_ = false;
};

// The management window of a business class, owned by Owner.
TfrmBankInstrMgntQuery* CreateBankInstrMgntQuery(QWidget* Owner, const QString& BusinClass);

}  // namespace bank
