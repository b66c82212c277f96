#pragma once
// The add, modify and review dialog of a company's business-special row: the key pickers,
// the control type and the two limits, which must stay inside the system default row of the
// same key. A price ratio (control type 2) is stored as a fraction and shown as a percentage.

#include "framework/ui/templates/basemgntopttemplate.h"

class QLabel;
class TBcDictionary;
class TBcEntrustDirection;
class TBcMarket;
class TBcStockType;
class TKwComboBox;
class TKwEdit;

namespace instructions {

// Key data, mode (1 add, 3 modify, 5 review) and the record query: 0 when confirmed, -1
// otherwise.
int ShowBusinessSpecialEdit(const QString& QueryName, const QString& TableName, TKeyFields& Keys, int Mode,
                            TKWQuery* DataSet);

class TEditBusinessSpecialForm : public TfrmBaseMgntOptTemplate {
    Q_OBJECT
public:
    explicit TEditBusinessSpecialForm(QWidget* parent = nullptr);
    TBcDictionary* bcBusinClass;
    TBcMarket* bcmrkt;
    TBcStockType* bcstcktyp;
    TBcEntrustDirection* bcentrustdirection;
    TKwComboBox* fmDicControlType;
    TKwEdit* edtUpLimit;
    TKwEdit* edtDownLimit;
    QLabel* txtUpLimit;
    QLabel* txtDownLimit;
    TKwEdit* edtcompany;

    // The system default row of the chosen key (company -1); false without one or when the
    // query fails (then with its message shown).
    bool LoadDefaultLimits();
    double DefaultUpLimit = 0, DefaultDownLimit = 0;

    // The checks the controls run when left; false after the refusal was shown.
    bool ValidateControlType();
    bool ValidateUpLimit();
    bool ValidateDownLimit();

    bool InitDialog(TKwDataSet* DataSet) override;
    void btnOkClick() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setupUi();
    void BusinClassChanged();
    void MarketChanged();
    void StockTypeChanged();
    void ControlTypeChanged();
    bool IsRatio() const;
    void SetLimitRange(int Decimals, double Max);
    bool shown_ = false;
    bool failedQuery_ = false;
};

}  // namespace instructions
