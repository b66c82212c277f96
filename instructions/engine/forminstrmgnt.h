#pragma once
// "指令管理" of one business class: the versions the operator issued himself or for another
// operator, narrowed by status boxes and an advanced condition, the current one on seven detail
// pages, modified, cancelled and kept current by pushed entrusts and deals. The bulk-trade ("E")
// and fixed-income ("I") windows host it in a tab; the exchange window hosts the earlier build,
// created without a business class (its instructions of class "1").

#include "framework/ui/controls/datagrid.h"
#include "framework/ui/forms/kwforms.h"
#include "framework/ui/templates/templatepublic.h"

#include <QPoint>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TBizUnpacker;
class TKwCheckBox;
class TKwDataSet;
class TKWQuery;
class TPageControl;
class TSubscribe;
class TTabSheet;

namespace instructions::mgnt {

// The status filter of the six boxes, as the desk applies it to its rows.
struct TStatusBoxes {
    bool EntrustUndone = false, EntrustDone = false, DealDone = false, Cancelled = false, Refused = false, Modified = false;
};
QString BuildStatusFilter(const TStatusBoxes& Boxes);

// The advanced condition's rows as the list query's trailing condition; History is set when a
// date before Today asks for earlier days.
QString BuildConditionText(const TConditionRows& Rows, int Today, bool& History);

// The list's named query and its condition parts for the business class (empty: the earlier
// build); the back office reads the operator from the connection.
QString InstructionListQueryName(const QString& BusinClass);
QString InstructionListCondition(const QString& BusinClass, const QString& Condition);

// What the modify window of an instruction that is not of type "1" is given.
struct TMultiModifyRequest {
    int InstructionNo = 0, ModifyIndex = 0;
    QString Reason, OperatorNo, DealStatus;
    int EndDate = 0;
    // The window calls it after a successful modify (mode "5").
    std::function<void(const QString& Mode)> OnInstructionChanged;
};

// The windows of other modules the desk opens; their modules install them. Missing ones do
// nothing.
struct TInstrMgntHooks {
    std::function<void(const TMultiModifyRequest&)> MultiInstrModify;
    std::function<void(int InstructionNo, int ModifyIndex, const QString& Reason)> ModifyBulkTradeInstr;
    std::function<void(int InstructionNo, int ModifyIndex, QWidget* Owner, const QString& BusinClass, const QString& Reason)>
        ModifyFixedIncomeInstr;
    // The earlier build's single-security modify; false when the version could not be loaded.
    // OnChanged runs after a successful modify.
    std::function<bool(int InstructionNo, int ModifyIndex, const QString& Reason, const std::function<void()>& OnChanged)>
        ModifySingleInstr;
};
TInstrMgntHooks& InstrMgntHooks();

// 0 confirmed with the new rows in Condition, -1 cancelled (Condition unchanged).
using TAdvQueryProc =
    std::function<int(const QString& Title, TConditionPacket& Condition, int Options, const QString& BusinClass)>;

class TfrmInstrMgnt : public TKwForm {
    Q_OBJECT
public:
    TfrmInstrMgnt(QWidget* Owner, const QString& BusinClass);
    ~TfrmInstrMgnt() override;
    // The desk of one kind ("E" or "I") owned by a host's sheet, shown filling it.
    static TfrmInstrMgnt* CreateInSheet(QWidget* Sheet, const QString& BusinClass);

    // The list's condition parts (see InstructionListCondition).
    virtual QString GetInstructionListSql();
    // The named query of the list.
    virtual QString ListQueryName() const;
    // Created without a business class: the exchange window's desk.
    bool IsEarlierBuild() const { return FBusinClass.isEmpty(); }

    QString FBusinClass, FInstrWord, FCondition;
    bool FHistory = false, FBusy = false;
    QString FCurrentInstrNo = QStringLiteral("0");
    QString FModifyReason, FCancelReason;
    TAdvQueryProc FAdvQueryProc;
    TConditionPacket cdsCondition = TConditionRows{};

    TKWQuery* kwqryInstrInfo;
    TDataGridModel* dsInstrInfo;
    QTableView* dbgdInstrInfo;
    TKwCheckBox *chkEntrustUndone, *chkEntrustDone, *chkDealDone, *chkCancelled, *chkRefused, *chkModified;
    QLabel* lblHint;
    QPushButton *btnModify, *btnCancel, *btnSelectField, *btnExport, *btnPrint, *btnQuery, *btnAdvQuery;

    TPageControl* pgDetail;
    TTabSheet *tsDetail, *tsStocks, *tsEntrust, *tsDeal, *tsRisk, *tsFlow, *tsApprove;
    TKWQuery *kwqryInstrStocks, *kwqryInstrEntrust, *kwqryInstrDeal, *kwqryRisk, *kwqryInstrFlow, *kwqryApproveFlow;
    QTableView *dbgdStocks, *dbgdEntrust, *dbgdDeal, *dbgdRisk, *dbgdInstrFlow, *dbgApproveFlow;
    // The detail edits by caption ("指令序号:" ...).
    QLineEdit* DetailEdit(const QString& Caption) const;
    // The shown detail edits four to a row in their order: a hidden one leaves no gap.
    void LayDetailEdits();

    void RefreshThrottled();
    void btnQueryClick();
    void btnAdvQueryClick();
    void ApplyStatusFilter();
    void StatusBoxClick();
    void btnModifyClick();
    // The steps of "修改": exactly one row chosen (else said), then the modify window of the
    // row's instruction type, a multi-account instruction's own.
    bool CheckSingleSelection();
    void OpenModifyWindow();
    void ShowMultiInstrModify(int InstructionNo, int ModifyIndex);
    void btnCancelClick();
    void btnExportClick();
    void btnPrintClick();
    // False with an empty message for a skipped row or another operator's instruction.
    bool CancelOneInstruction(int InstructionNo, int ModifyIndex, const QString& DirectOperator, const QString& SkipFlag,
                              QString& Message);

    void LoadDetailPage();
    void AdjustDetailColumns();
    // A list column neither shown nor offered in the column chooser.
    void HideListColumn(const char* Field);
    void SetFieldDisplayMode(QTableView* Grid, const QString& FieldName, int Mode);
    void ClearDetailEdits();
    void CloseDetailSets();

    void SetSubscription(const QString& MsgType, const QString& Flag);
    void sbscrbInsReceive(const QString& MsgType, TBizUnpacker* Body);
    void OnInstructionChanged(const QString& Mode);

    std::unique_ptr<TSubscribe> sbscrbIns;
    // The text a list or detail cell shows.
    QString DisplayText(TKwDataSet* DataSet, int Row, const QString& FieldName) const;
    QVariant HintText(TKwDataSet* DataSet, int Row, const QString& FieldName) const;

private:
    void setupUi();
    void RunQuery(bool WithCondition);
    void CurrentRowChanged();
    void LocateCurrent(const QString& InstrNo);
    void MarkCurrentSelected();
    QString RowValue(const char* Field) const;
    void QueryStocks(int A, int B, int Date);
    void QueryEntrusts(int A, int B, int Date);
    void QueryDeals(int A, int Date);
    void QueryRisks(int A, int B, int Date);
    void RefreshInstrFlow(int A, int B, int Date);
    void RefreshApproveFlow(int A, int B, int Date);
    void OpenDetail(TKWQuery* Query, const QString& Sql);

    QHash<QString, QLineEdit*> detailEdits_;
    // The list's columns that are not shown: fields without a column and those the settings leave out.
    QSet<QString> hiddenFields_;
};

}  // namespace instructions::mgnt
