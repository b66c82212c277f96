#pragma once
// The trading volume rules (G: what is traded in a day against the market's volume) and the
// execution price rules (H: an order's price against a reference price, in markets) on one
// form; the definition's type picks the variant.

#include "risk/rules/frmriskvaluea.h"

class QCheckBox;

namespace risk {

class TfrmRiskValueH : public TfrmRiskValueA {
    Q_OBJECT
public:
    explicit TfrmRiskValueH(QWidget* owner = nullptr);

    QWidget* pnlMarket;
    Tkwcheckcombo* ckcboMarket;
    QWidget* pnlNumerator;
    QLabel* lblNumerator;
    TKwComboBox* cmbNumeratorType;
    TKwComboBox* kwcboPriceType;
    QWidget* pnlCalType;
    TKwComboBox* cboCalType;
    QWidget* pnlDirection;
    TKwComboBox* cboDirection;
    QWidget* pnlType;
    QLabel* lblType;
    TKwComboBox* cboType;
    QWidget* pnlTime;
    TKwEdit* edtTime;
    QCheckBox* chbCtrlFirst;
    QCheckBox* chkEnableNumeratorCondition;

    void FormCreate() override;
    void FormShow() override;
    void LoadRuleDetail(bool Pending) override;
    void CollectValues() override;
    bool CheckRuleValues() override;
    void SaveRuleParams(QString& Out) override;
    int GetExtraHeight() override;

    void cboCtrlLevelChange() override;
    void cboAmountTypeChange() override;
    void cmbNumeratorTypeChange();
    void cboTypeChange();
    void cboCalTypeChange();
    void ckcboMarketChange();
    // Why a period text ("hhmmss,hhmmss" pairs joined by "|") is refused; empty when it passes.
    static QString PeriodRefusal(const QString& Text);

private:
    bool TypeG() const;
    QLabel* cmpDayUnit_ = nullptr;
    bool shown_ = false;
};

}  // namespace risk
