#pragma once
// "账户清算状态": every account of the liquidation status table with its ten step flags, in a
// tree by company or by broker, where the operator ticks the accounts the flow window's next
// step runs for. Docked into the flow window through the export LiquidateStatus.

#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/forms/kwforms.h"

#include <QString>

#include <memory>
#include <vector>

class QCheckBox;

namespace liquidate {

// What the flow window hands on of a ticked account.
struct TTradeDataPkg {
    int FundId = 0;
    int LiquiDate = 0;
    QString Branch;
    QString CapitalAccount;
    QString CapitalPassword;
    QString OpCode;
    QString OpPassword;
    QString LoginType;
};

// The ten steps in flow order: button name, caption and status column.
struct TLiquidStep {
    const char* Button;
    const char* Caption;
    const char* Column;
};
extern const TLiquidStep kLiquidSteps[10];

// Whether an account row of the given step flags (by column, in flow order) is ticked and
// editable when the step of that button is selected; false for an unknown name.
bool StepOpenFor(const QString& Step, const QString (&Status)[10]);

class TfrmLiquidateStatus : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmLiquidateStatus(QWidget* parent = nullptr);
    ~TfrmLiquidateStatus() override;

    void SelectStep(const QString& StepName);
    void GetCheckedAccounts(std::vector<TTradeDataPkg>& List);
    QString SelectedStep() const { return step_; }

    // Controls, as the form names them.
    TKWQuery* qryLiqstatus;
    TKWTreeQry* kwtrqry;
    TKwTreeGrid* dgLiqstatusList;
    QCheckBox* chkBroker;
    QCheckBox* chkAll;
    QCheckBox* chkRevert;

    void FormShow();
    void chkBrokerClick();
    void chkAllClick();
    void chkRevertClick();
    // A click on a cell of the grid by visible row and column.
    void dgLiqstatusListCellClick(int Row, int Column);

    // The DealFlag of the tree's row (any level) and its node's level.
    bool RowTicked(int Row) const;
    int RowLevel(int Row) const;
    int ColumnOf(const char* FieldName) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetUpFields();
    void kwtrqryBeginBuildTree(TDBTreeNode* Root);
    void kwtrqryGetFieldGroupType(const QString& Name, TColFieldGroupType& Type);
    void kwtrqryShareValue(TjwTreeNode* Sub, TColFieldGroupType Type, double GroupNew, double RowValue, double& NewValue);
    void ForEachRow(const std::function<void(TTreeRowData*)>& Do, bool AccountsOnly);
    QString Text(TTreeRowData* Row, TjwTreeField* Field) const;
    void Tick(TTreeRowData* Row, bool On);

    std::unique_ptr<TKwGridTreeEx> link_;
    TjwTreeField* dealFlag_ = nullptr;
    TjwTreeField* readOnly_ = nullptr;
    TjwTreeField* status_[10] = {};
    QString step_;
    bool dealFlagWritable_ = false;
    bool selecting_ = false;
    bool loaded_ = false;
};

}  // namespace liquidate
