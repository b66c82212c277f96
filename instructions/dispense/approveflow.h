#pragma once
// Approval flows: the window that lists the company's flows by business class and account
// (tree, flow list, the chosen flow's steps), deletes them by flow or by tree node, queries
// them by condition, and the dialog that adds and modifies a flow with its steps. Rows are
// never deleted: a deleted or replaced flow goes inactive ("2"). A flow's rows are written in
// one block, all or none.

#include "framework/data/query/sqlvalue.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/templates/basemgntopttemplate.h"
#include "framework/ui/templates/basemgntqrytemplate.h"
#include "framework/ui/templates/basemgnttemplateframe.h"

#include <QStringList>

#include <vector>

class QCheckBox;
class QLabel;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TBaseControl;
class TBcDictionary;
class TBcFund;
class TKwEdit;
class TPageControl;

namespace instructions {

// Open ends of the stored bounds, and the list's cut-offs for showing them.
constexpr double kFlowOpenEnd = 9999999991000.0;

// One step as the dialog keeps it: the lower bound in the unit entered (万元 or %), the
// upper text ("+∞", "-∞" or a number), its order.
struct TFlowStepRow {
    QString name;
    double lower = 0;
    QString upper;
    QString group;  // approving work group
    int order = 0;
    QString flowId;  // the stored step's number, empty for a new step
};

// Orders the steps by lower bound (ascending for "1" 大于, descending for "2" 小于) into
// l_order 1..n, each upper bound the next step's lower, the last open (Threshold when given).
void SortStepsByLower(std::vector<TFlowStepRow>& Steps, const QString& Direction, const QString& Threshold);
// "一" … "十", then the number.
QString StepOrderCaption(int Index);
// The list's and the step grid's texts of stored bounds (control type "1" in yuan shown in
// 万元, "2" as fractions shown in %).
QString FlowLowerText(const QString& ControlType, double Lower);
QString FlowUpperText(const QString& ControlType, double Upper);
QString StepIntervalText(const QString& ControlType, double Lower, double Upper);

// Runs the statements as one block through the retrying execute, their values bound: all of
// them or none; a refusal raises KwError with the back office's text.
void ExecuteAllOrNothing(const QStringList& Statements, const TSqlBinds& Binds = {});
// The condition on one flow's rows of the login company (blank directions stored as '-1'), its
// values added to Binds under names ending in Tag (one tag per flow within a block).
QString FlowCondition(const QString& Class, const QString& Account, const QString& Group, const QString& Directions,
                      TSqlBinds& Binds, const QString& Tag = QString());

// The business-class items of parameter 70010: code "|" caption of dictionary 40396.
QStringList BusinessClassItems();

// The add/modify form function of the flow list: preset "class|account" (add), the key
// fields of the current flow (modify); always 0.
int ShowApproveFlowDialog(const QString& Preset, const TKeyFields& Keys, TKWQuery* DataSet, int Mode);
// The advanced query's dialog: 1 with the condition rows, -1 (and a null packet) otherwise.
int ShowApproveFlowQueryDialog(TKWQuery* DataSet, TConditionPacket& Rows, int PageKind);

class TfrmApproveFlowQueryDlg : public TfrmBaseMgntQryTemplate {
    Q_OBJECT
public:
    explicit TfrmApproveFlowQueryDlg(QWidget* parent = nullptr);
    TBaseControl* bcBusinClass;
    TBcFund* bcFundID;
    TBcDictionary* fmdctControType;
    TBaseControl* bcStatus;
    TBcDictionary* fmdctControlDirection;
    TBcDictionary* fmdctApproveType;
};

class TfmApproveFlowFrame : public TfmBaseMgntTemplateFrame {
    Q_OBJECT
public:
    explicit TfmApproveFlowFrame(QWidget* parent = nullptr);
    ~TfmApproveFlowFrame() override;
    void InitTemplate() override { }
    void EndBusy() override;

    QTreeWidget* tvFundBusiness;
    TKwButton* btnDel;
    QTableView* dbgApproveFlowrange;
    TKWQuery* qryApproveFlowRange;
    TKWQuery* qryWorkGroup;
    TDataGridModel* dsApproveFlowRange;

    void RefreshTreeView();
    void RefreshList(int Level);
    void RefreshSteps();
    void CurrentFlowChanged();
    void btnAddClick();
    void btnUpdateClick();
    void btnDeleteClick();
    void btnDelClick();
    void btnQueryClick();
    void btnRefreshClick();

    // The operator's accounts followed by -1, for an IN list.
    QString AccountList() const;

private:
    QString ListSelect(const QString& Conditions) const;
    QString GroupName(const QString& Group) const;
    QString CurrentValue(const char* Field) const;
    void ExecuteBlock(const QString& Condition, const TSqlBinds& Binds);
    TConditionPacket conditions_;
};

class TfrmApproveFlow : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmApproveFlow(QWidget* parent = nullptr);
    TPageControl* pgMain;
    TfmApproveFlowFrame* fmApproveFlow;
};

class TfrmApproveFlowProcessDlg : public TfrmBaseMgntOptTemplate {
    Q_OBJECT
public:
    explicit TfrmApproveFlowProcessDlg(int Mode, QWidget* parent = nullptr);
    TBaseControl* fmDictionary1;  // business class
    TBcFund* fmFundID;
    QScrollArea* scrlbxEntrustDirs;
    TBcDictionary* fmdctControType;
    QSpinBox* se1;
    QRadioButton *rb1, *rb2, *rb3, *rb4;
    QWidget* scrlbxApproveStep;
    QCheckBox* chkLock;
    TKwEdit* edtlow;
    TKwEdit* edtUp;
    QLabel* lblR;
    TKwButton *sbUp, *sbDown, *sbDelete;

    QString PresetClass, PresetAccount;
    // The flow being modified: its class, account, investment group and directions.
    QString LoadedClass, LoadedAccount, LoadedGroup = QStringLiteral("-1"), LoadedDirections;

    void InitPickers();
    void LoadFlowForModify();
    void SetStepCount(int Count);
    void fmDictionary1Change();
    void fmdctControTypeChange();
    void se1Change(int Count);
    void chkLockClick(bool On);
    void btnOkClick() override;
    // The step rows' controls by row, found by name.
    QWidget* StepControl(const char* Prefix, int Row) const;
    int StepCount() const { return steps_; }
    // The run of direction codes of the ticked boxes.
    QString TickedDirections() const;
    void SetDirections(const QString& Codes);

private:
    void setupUi();
    std::vector<TFlowStepRow> ReadSteps() const;
    void ShowSteps(const std::vector<TFlowStepRow>& Steps);
    void Resort();
    QString Unit() const;
    QString DirectionCode() const;
    bool Refuse(const QString& Text);
    // Refusals of OK, each said: two steps of one name or one group; a ticked direction an
    // active flow of the class, account and group already holds (in modify mode its own steps
    // aside).
    bool HasDuplicateSteps(const std::vector<TFlowStepRow>& Steps);
    bool HasDirectionOverlap(const std::vector<TFlowStepRow>& Steps, const QStringList& Accounts, const QString& Class,
                             const QString& Directions);
    void MoveSelected(int By);
    void sbDeleteClick();
    int steps_ = 0;
    bool loading_ = false;
    QString directionCodes_;
    QStringList groupItems_;
};

}  // namespace instructions
