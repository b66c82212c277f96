#pragma once
// The position rules: quantity (A), cost (B) and market value (C) of holdings, by security,
// security class or an amount computed from classes, per account, unit or account group,
// absolute or as a ratio to a denominator.

#include "risk/rules/frmriskvaluebase.h"

#include <functional>

class QComboBox;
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

    virtual void cboCtrlModeChange();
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
    // A row of a caption and its control, on Parent.
    static QWidget* CaptionRow(QWidget* Parent, const QString& Caption, QWidget* Control, QLabel** Label = nullptr);
    // The items, with Current selected (-1: none).
    static void FillCombo(QComboBox* Combo, const QStringList& Items, int Current = -1);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

protected:
    QString LevelItem() const;
    // What the formula frame offers at load: "1" security classes, more on other forms.
    QString FormulaCategories = QStringLiteral("1");
    // The control mode of a form that has one only; empty: the rule's own.
    QString FixedControlMode;
    // The refusal of a units text too long; empty: the unit label's own.
    QString UnitsTooLongText;
    // The show of a form on these rows with one way of control: the rows of the other modes
    // hidden, Shown shown, "汇总控制:" checked for good, units "股", "万元" or "%" by kind.
    void ShowFixedMode(const QString& Caption, const QString& SubTitle, QWidget* Shown);
    // The three thresholds as stored for the kind.
    void FormatThresholds(int Kind);
    // The values of one parameter type of the rule handed to Apply; a failed query is shown
    // and the load goes on with the other types.
    void LoadParamType(const char* Type, bool Pending, const std::function<void(const QStringList&)>& Apply);
    // The exposure rows' checks: class and serial chosen, and for the account layer the
    // question on the covered funds without a value ("账户" or "基金" in it); End closes the
    // refusals ("!" or "！").
    bool CheckExposureChoice(const QString& End, const QString& Word);
    // One parameter row of the rule, direction "0".
    void AddParam(QStringList& Rows, const QString& Type, const QString& Value) const;
    bool Fail(const QString& Text, QWidget* Focus);
    // Mode "0" counts by formula; on the trading forms it means all securities, no selector.
    bool FormulaMode = true;
    // The fund control's third item "2|..." (single and joint at once) the definition allows.
    bool BothFundControls = false;
    // The stored rows of the chosen selector, the denominator with its exposure set, range,
    // compare days and position types, and the net-value rows.
    void LoadParams(bool Pending);
    // The selector's rows ("B", "C" or "E") by the control mode.
    void SelectorParams(QStringList& Rows) const;
    // One "C" row per checked class of the shown class list, or the selected class.
    void ClassParams(QStringList& Rows) const;
    // The scope checks (texts too long, control mode, level, accounts, units, fund control),
    // the selector's choice by mode and the dimension choice, each refusing with its message.
    bool CheckScopeChoice();
    bool CheckSelectorChoice();
    bool CheckDimensionChoice();
    // The cache's security classes, each code once.
    static QStringList StockClasses();
    // Both class lists hold the classes the definition's vc_stock_types allows of these.
    void FillClassLists(QStringList Classes);
    // Checks the classes of the rows ("value|direction"), selects the first in the single list.
    void LoadClasses(const QStringList& Rows);
    // The exposure set's row "F" while the exposure rows are shown.
    void ExposureParam(QStringList& Rows) const;

    void FillDenominators(const QString& Allowed);
    // The denominator ("G") and exposure set ("F") rows of the stored rule.
    void LoadDenominatorParams(bool Pending);
    void ApplyDenominatorParams(const QString& Denominator, const QString& ExposureSet);

private:
    void FillFundControl(const QString& Level, const QString& LevelItem);
    bool fundsChanged_ = false;
    bool unitsChanged_ = false;
    bool shown_ = false;
};

}  // namespace risk
