#pragma once
// "风控触警信息": the rules a risk trial fired, one grid row per result line, and for a batch
// of instructions a tree of the instructions the operator selects from before going on
// ("继续") or cancelling ("取消").

#include "framework/ui/forms/kwforms.h"

#include <QStringList>

#include <memory>
#include <vector>

class QLabel;
class QModelIndex;
class QLineEdit;
class QPushButton;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TDataGridModel;
class TKwDataSet;

namespace orders {

class IN_RISK;

// The lines of one call and its records (the caller owns the records).
struct TRiskCallInfo {
    QStringList Lines;
    std::vector<IN_RISK*> Records;
};

class TfrmJudgeRisk : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmJudgeRisk(QWidget* parent = nullptr);
    ~TfrmJudgeRisk() override;

    void SetRiskResults(const QStringList& Lines, const std::vector<IN_RISK*>& Records);
    void SetCancelFocus(int Value) { cancelFocus_ = Value; }
    void SetViewOnly(int Value) { viewOnly_ = Value; }
    int CallKind = 0;  // 1 batch with selection, 2 one trial or a batch that stops on any prohibition
    int TreeMode = 0;  // node names with account groups: 1 fund, 0 account group

    // Builds the tree and the rows (run once, when first shown).
    void FormShow();
    // Keys "l_combi_id|vc_inter_code"; index i is the root's child i.
    const QStringList& InstKeys() const { return keys_; }
    // 1 not selected, 2 selected.
    int NodeState(int Index) const;
    QString NodeData(int Index) const;
    void SetNodeState(int Index, int State);
    TKwDataSet* DataSet() const { return dsrisk; }
    bool UnifiedLines() const { return uftFlag_ == QLatin1String("1"); }

    QWidget* pnlTree;
    QTreeWidget* tvInstTree;
    QWidget* pnlSelect;
    QPushButton* btnSelectAll;
    QPushButton* btnInverse;
    QTableView* dbRiskData;
    QLabel* lblRecordCount;
    QLabel* lblWarnOperation;
    QLabel* lblSummary;
    QLabel* lblRiskMsg;
    QLabel* lblReportCode;
    QLabel* lblStockName;
    QLabel* lblFactCaption;
    QLineEdit* edtFactValue;
    QLabel* lblFactUnit;
    QLabel* lblSetCaption;
    QLineEdit* edtSetValue;
    QLabel* lblSetUnit;
    QLabel* lblLayerCaption;
    QLabel* lblLayerName;
    QPushButton* btnOK;
    QPushButton* btnCancel;

public slots:
    void btnOKClick();
    void btnSelectAllClick();
    void btnInverseClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void setupUi();
    void BuildTree();
    void BuildRows();
    void QryRiskAfterScroll();
    void TreeStateClicked(QTreeWidgetItem* item);
    void TreeCurrentChanged(QTreeWidgetItem* item);
    void ShowCount();
    QString SelectedTerms() const;
    void RowDoubleClicked(const QModelIndex& Index);
    QTreeWidgetItem* Child(int index) const;

    TKwDataSet* dsrisk;
    TDataGridModel* model_;
    TRiskCallInfo info_;
    QStringList keys_;
    QString uftFlag_;
    QString accountMode_;
    QString groupSwitch_;
    int cancelFocus_ = 0;
    int viewOnly_ = 0;
    bool shown_ = false;
    bool building_ = false;
};

}  // namespace orders
