#pragma once
// The industry and dimension weight deviation rules (D): how far the market value held in one
// node of a dimension may stray from its benchmark weight, per account, unit or account group.

#include "risk/rules/frmriskvaluea.h"

namespace risk {

class TDimControlFrame;

class TfrmRiskValueD : public TfrmRiskValueA {
    Q_OBJECT
public:
    explicit TfrmRiskValueD(QWidget* owner = nullptr);

    QWidget* pnlTarget;
    TKwComboBox* cboCtlTarget;
    QWidget* pnlPriceKind;
    TKwComboBox* cboPriceKind;
    TDimControlFrame* DimControlFrame;

    void FormCreate() override;
    void FormShow() override;
    void LoadRuleDetail(bool Pending) override;
    void CollectValues() override;
    bool CheckRuleValues() override;
    void SaveRuleParams(QString& Out) override;
    int GetExtraHeight() override;
    // The weight range belongs to the whole class (node "0") only.
    void DimensionalityFramecboDimChange();
};

}  // namespace risk
