#pragma once
// The position rules: quantity (A), cost (B) and market value (C) of holdings, by security,
// security class or an amount computed from classes, per account, unit or account group,
// absolute or as a ratio to a denominator.

#include "risk/rules/frmriskvaluebase.h"

class QLabel;
class QWidget;
class TKwCheckListBox;
class TKwComboBox;
class TKwEdit;
class TKwListBox;
class Tkwcheckcombo;

namespace risk {

class TAssetTypeInputFrame;
class TDimensionalityFrame;
class TRiskAssetValueFrame;
class TStockInputFrame;

class TfrmRiskValueA : public TfrmRiskValueBase {
    Q_OBJECT
public:
    explicit TfrmRiskValueA(QWidget* owner = nullptr);

    QWidget* Panel13;
    TKwComboBox* cboCtrlMode;
    QWidget* Panel14;
    TKwComboBox* cboCtrlLevel;
    QWidget* Panel15;
    QLabel* lblFund;
    Tkwcheckcombo* ckcboFund;
    QWidget* Panel16;
    QLabel* lblAsset;
    Tkwcheckcombo* chkAsset;
    QWidget* Panel17;
    QLabel* lblFundControl;
    TKwComboBox* cboFundControl;
    QWidget* Panel18;
    TKwComboBox* cboAmountType;
    QWidget* PanelAsset;
    TRiskAssetValueFrame* RiskAssetValueFrame;
    QWidget* pnlCmpDay;
    TKwEdit* edtComDay;
    QWidget* Panel20;
    QLabel* lblRange;
    TKwComboBox* cboRange;
    QWidget* pnl21;
    Tkwcheckcombo* ckcmbCCLX;
    QWidget* Panel10;
    TStockInputFrame* StockInputFrame;
    QWidget* Panel11;
    TKwCheckListBox* ListBoxStockType;
    TKwListBox* LBStockType;
    QWidget* pnlPnlAssetTypeInput;
    TAssetTypeInputFrame* AssetTypeInputFrame;
    QWidget* Panel12;
    TDimensionalityFrame* DimensionalityFrame;

    void FormCreate() override;
    void FormShow() override;
    void LoadRuleDetail(bool Pending) override;
    void CollectValues() override;
    bool CheckRuleValues() override;
    void SaveRuleParams(QString& Out) override;
    int GetExtraHeight() override;

    void cboCtrlModeChange();
    virtual void cboCtrlLevelChange();
    virtual void ckcboFundChange();
    void ckcboFundExit();
    void chkAssetChange();
    void chkAssetExit();
    virtual void cboAmountTypeChange();
    void cboRangeChange();
    void ckcmbCCLXChange();
    virtual void AssetTypeInputFramebtnChoiceClick();
    // Type "B" computed by formula compares with no denominator of "D", "E", "F", "G", "V".
    void CheckFormulaDenominator();
    // Hands the frame the rule's level and accounts (or groups) with the class and nodes.
    void RefreshDimensions(const QString& ClassCode, const QString& Nodes);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

protected:
    QString LevelItem() const;
    // What the formula frame offers at load: "1" security classes, more on other forms.
    QString FormulaCategories = QStringLiteral("1");
    // The control mode of a form that has one only; empty: the rule's own.
    QString FixedControlMode;
    // The show of a form on these rows with one way of control: the rows of the other modes
    // hidden, Shown shown, "汇总控制:" checked for good, units "股", "万元" or "%" by kind.
    void ShowFixedMode(const QString& Caption, const QString& SubTitle, QWidget* Shown);
    // The three thresholds as stored for the kind.
    void FormatThresholds(int Kind);
    // One parameter row of the rule, direction "0".
    void AddParam(QStringList& Rows, const QString& Type, const QString& Value) const;
    bool Fail(const QString& Text, QWidget* Focus);
    void FillDenominators(const QString& Allowed);
    // The denominator ("G") and exposure set ("F") rows of the stored rule.
    void LoadDenominatorParams(bool Pending);

private:
    void FillFundControl(const QString& Level, const QString& LevelItem);
    void LoadParams(bool Pending);
    bool fundsChanged_ = false;
    bool unitsChanged_ = false;
    bool shown_ = false;
};

}  // namespace risk
