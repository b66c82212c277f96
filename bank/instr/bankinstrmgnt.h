#pragma once
// "指令管理" of the interbank desk: the instructions of one business class that the operator
// issued himself or for another, narrowed by the status boxes and the advanced condition,
// cancelled in one batch, printed and exported. Class "2" is the bank instruction window's;
// "D" and "A" set up the off-exchange layouts.

#include "framework/data/query/sqlvalue.h"
#include "framework/ui/forms/kwforms.h"
#include "instructions/shared/instrpackages.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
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
    TTabSheet *tsInstrDetail, *tsInstrStock, *tbsOutEntrust, *tsInstrDeal, *tsOutReal, *tsInstrRisk, *tsInstrMortagage,
        *tsInstrFlow, *tsApproveFlow;
    TKWQuery *kwqryInstrStocks, *kwqryOutEntrust, *kwqryInstrDeal, *kwqryDealMortagage, *kwqryOutDeal, *kwqryRisk,
        *kwqryMortagage, *kwqryInstrFlow, *kwqryApproveFlow;
    QTableView *dbgdStocks, *dbgrdhOutEntrust, *dbgdDeal, *dbgdDealMortagage, *dbgrdhOutDeal, *dbgdRisk, *dbgdMortagage,
        *dbgdInstrFlow, *dbgApproveFlow;
    QSplitter* spltOutDealBottom;
    QWidget* pnlInstrDetail;
    // A read-only edit of the detail panel by its name ("ledtFundName"); its label beside it.
    QLineEdit* DetailEdit(const QString& Name) const;
    QLabel* DetailLabel(const QString& Name) const;
    // Where an edit of the detail panel stands: its row, column (both from 1) and width in columns.
    struct TCell {
        int Row = 0, Column = 0, Span = 1;
    };
    TCell DetailCell(const QString& Name) const;
    // Whether a detail page counts as shown: its tab visible or the active page.
    bool PageShown(TTabSheet* Page) const;

    void RefreshCurrent();
    void RefreshInstrInfo();
    void btnQueryClick() { RefreshCurrent(); }
    void actRefreshExecute();
    void btnCancelClick();
    void btnAdvQueryClick();
    void btnExportClick();
    void btnPrintPreviewClick();
    // The current-instruction refresh: the pages shown for the row, the detail panel, the
    // datasets of the shown pages.
    void dbgdInstrInfoCellClick();
    void ShowInstrDetail();
    void ClearInstrDetail();
    void RefreshInstrStocks(int InstrNo, int ModifyIndex, int Date);
    void RefreshInstrDeal(int InstrNo, int Date);
    void RefreshInstrRisk(int InstrNo, int ModifyIndex, int Date);
    void RefreshOutDeal(int InstrNo, int ModifyIndex, const QString& BusinClass, int Date);
    void RefreshInstrFlow(int InstrNo, int ModifyIndex, int Date);
    void RefreshInstrMortagage(int InstrNo, int ModifyIndex, int Date);
    void RefreshDealMortagage(const QString& DealNo, int Date);
    void RefreshApproveFlow(int InstrNo, int ModifyIndex, int Date);
    void RefreshOutEntrust(int InstrNo, int ModifyIndex, int Date);
    // The current bank deal changed: its pledged bonds under it for a repo of class "2".
    void dsInstrDealDataChange();
    bool HasCancelableSelection() const;
    // The service call of a cancel; false with the call's failure text when it failed.
    bool CallBatchCancel(int Count, const QByteArray& Inner, instructions::TBatchOutputDirect& Result, QString& Failure);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    void SetUpDetailPages();
    void RefreshDetailPages();
    void PlaceDetail(const QString& Name, int Row, int Column, int Span = 1);
    void ShowDetailPages(const QString& RowClass, const QString& Direction);
    void OpenDetail(TKWQuery* Query, const QString& LogTag, const QString& Sql, const TSqlBinds& Binds = {});
    void CloseDetails();
    // The detail grids whose layouts the business class keeps, with their keys.
    std::vector<std::pair<QTableView*, QString>> DetailLayouts() const;
    QString DetailLayoutKey(const QTableView* Grid) const;
    // A detail grid's layout written while it has columns; read when its columns come again.
    void SaveDetailLayout(QTableView* Grid) const;
    void RestoreDetailLayout(QTableView* Grid) const;
    QTableView* DetailGridOf(const TKWQuery* Query) const;
    int CurrentRow() const;
    QGridLayout* detailGrid_ = nullptr;
    QHash<QString, QWidget*> detailCells_;
    QHash<QString, TCell> detailPlaces_;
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
