#pragma once
// "申购指令": the IPO subscription instruction page. The issuer chooses a subscription code and
// its price and types amounts per account (spread over its units) or per unit; every checked
// unit with an amount becomes one line of a single instruction of type "3".

#include "orders/ipovote/ipodistribute.h"
#include "orders/ipovote/ipogrid.h"
#include "orders/ipovote/ipoparamsetting.h"

#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/treerowfields.h"
#include "framework/ui/forms/kwforms.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <vector>

class TBcStockCode;
class TKwEdit;
class TKwGridTreeEx;
class TKwTreeGrid;
class TTreeRowData;

namespace orders {

class TfrmIpoInstr : public TKwForm, public TTreeRowFields {
    Q_OBJECT
public:
    explicit TfrmIpoInstr(QWidget* Owner = nullptr);
    ~TfrmIpoInstr() override;

    QPushButton* sbSummary;
    TKwEdit* edtSummary;
    QPushButton* btnParam;
    QLabel* labupamount;
    QLabel* lbupbalance;
    QLabel* lbminunit;
    QLabel* lblturnover;
    TBcStockCode* BcStockCode1;
    TKwEdit* edtPrice;
    TKwEdit* edtAmount;
    TKwEdit* edtBalance;
    QComboBox* bcCalcType;
    QPushButton* btnYes;
    QPushButton* btnNo;
    QPushButton* btnCalc;
    TKwTreeGrid* dbgEntrust;
    TKWQuery* qryEntrust;
    TKWTreeQry* kwtrqryEntrust;

    TIpoInputInfo Ipo;
    std::vector<TIpoInstrUnit> Units;
    int AccountMode() const { return accountMode_; }

    bool BcStockCode1Validate();
    bool edtPriceValidate();
    // A typed amount on a visible row; false refuses it.
    bool TypeAmount(int Row, const QString& Text);
    void ClickCheck(int Row, bool On);
    void btnCalcClick();
    bool CheckBeforeSend();
    // The first failing checked unit's message, empty when every line may go.
    QString CheckIssueLines();
    // Both check flags "1" before; "0" when nothing is short or the shortage was confirmed.
    bool CheckInstrCash(QString& CashFlag, QString& PositionFlag);
    // The result of the instruction issue, -1 when nothing was issued before it.
    int btnYesClick();
    void btnNoClick();
    void btnParamClick();
    void sbSummaryClick();
    void LoadParams();
    void RestoreSummaryLock();
    double SumCheckedAmount() const;

    std::vector<TTreeRowData*> UnitRows() const;
    bool IsAccountRow(const TTreeRowData* Row) const;
    int VisibleRowOf(TTreeRowData* Row) const;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    void LoadAccounts();
    void QueryAvailability();
    void AmountChanged(TTreeRowData* Row, double Value);
    void PostRecalc();
    TIpoInstrUnit* UnitOf(TTreeRowData* Row);
    void ApplyUnitsToRows(int FundId);
    void SetSummaryLook();
    void CloseData();
    void SetLabels();

    TKwGridTreeEx* link_ = nullptr;
    TIpoInstrSettings settings_;
    bool secConfirm_ = false;
    bool resConfirm_ = false;
    int accountMode_ = 1;
    bool calcMode_ = false;
    bool postPending_ = false;
};

}  // namespace orders
