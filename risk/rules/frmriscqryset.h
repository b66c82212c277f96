#pragma once
// "风险监控查询设置": the conditions of the risk-set window's advanced rule query (rule numbers,
// accounts, types, security types, dimensions, a security, switch states, summary text and an
// earlier day). TfrmRiscQryCheckSet is the same form for the review page.

#include "framework/data/middleware/kwpackage.h"
#include "framework/ui/forms/kwforms.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class TBcStockCode;
class TKwComboBox;
class TKwDateTimePicker;
class QLabel;
class Tkwcheckcombo;

namespace risk {

class TDimensionalityFrame;

class TfrmRiscQrySet : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmRiscQrySet(QWidget* parent = nullptr);

    QLabel* lblTitle;   // the white header's bold title
    QLabel* lblDetail;  // and what the dialog sets
    QLineEdit* edtRiskId;
    Tkwcheckcombo* ckcboFund;
    Tkwcheckcombo* ckcboRiskType;
    Tkwcheckcombo* ckcboStockType;
    // The class and the nodes of the company (several may be checked: their numbers are the
    // keys of ckcboDim), reloaded for the chosen accounts.
    TDimensionalityFrame* DimensionalityFrame;
    TKwComboBox* cboDimType;
    Tkwcheckcombo* ckcboDim;
    TBcStockCode* fmStockCode;  // code or name typed, the internal code kept
    QCheckBox* chkStock;
    Tkwcheckcombo* ckcboRiskStatus;
    QLineEdit* edtSummary;
    TKwDateTimePicker* DtmDate;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnReset;

    // The choices the window's rights and cache offer.
    virtual void FillChoices(const QString& MenuRights);

    // The conditions last confirmed, put back at every showing (the first empties them).
    virtual void LoadConditions();
    virtual void SaveConditions();
    virtual void LoadDateCondition(TKwDateTimePicker* Picker, const QString& Text);
    virtual QString SaveDateCondition(TKwDateTimePicker* Picker);
    void btnOKClick();
    void btnResetClick();
    // The nodes of the class for the chosen accounts ("-1" none), the given class and nodes
    // chosen again.
    void ReloadDimensions(const QString& DimType, const QString& Dim);
    const TkwPackage& Conditions() const { return FPackage; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    QString Remembered(const char* Key) const;
    // False with the refusal shown when the conditions cannot be confirmed.
    virtual bool CheckConditions();
    TkwPackage FPackage;
    bool FFundsChanged = false;  // the accounts changed since the account box was last left

private:
    void setupUi();
};

// "风控复核数据查询": the same conditions on the review tables, with review states, operation
// types and the input and check operators.
class TfrmRiscQryCheckSet : public TfrmRiscQrySet {
    Q_OBJECT
public:
    explicit TfrmRiscQryCheckSet(QWidget* parent = nullptr);

    Tkwcheckcombo* kwcboCheckFlag;
    Tkwcheckcombo* kwcboInputFlag;
    Tkwcheckcombo* kwcboInputOperator;
    Tkwcheckcombo* kwcboCheckOperator;

    void FillChoices(const QString& MenuRights) override;
    void LoadConditions() override;
    void SaveConditions() override;

protected:
    bool CheckConditions() override;
};

}  // namespace risk
