#pragma once
// "风险监控查询设置": the conditions of the risk-set window's advanced rule query (rule numbers,
// accounts, types, security types, dimensions, a security, switch states, summary text and an
// earlier day). TfrmRiscQryCheckSet is the same form for the review page.

#include "framework/ui/forms/kwforms.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TKwDateTimePicker;
class Tkwcheckcombo;

namespace risk {

class TfrmRiscQrySet : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmRiscQrySet(QWidget* parent = nullptr);

    QLineEdit* edtRiskId;
    Tkwcheckcombo* ckcboFund;
    Tkwcheckcombo* ckcboRiskType;
    Tkwcheckcombo* ckcboStockType;
    QWidget* DimensionalityFrame;
    QComboBox* cboDimType;    // items "code|name"
    Tkwcheckcombo* ckcboDim;  // items "serial|class name": the dimensions' serials are the keys
    QLineEdit* fmStockCode;   // the security's internal code
    QCheckBox* chkStock;
    Tkwcheckcombo* ckcboRiskStatus;
    QLineEdit* edtSummary;
    TKwDateTimePicker* DtmDate;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // The choices the window's rights and cache offer.
    void FillChoices(const QString& MenuRights);

private:
    void setupUi();
};

using TfrmRiscQryCheckSet = TfrmRiscQrySet;

}  // namespace risk
