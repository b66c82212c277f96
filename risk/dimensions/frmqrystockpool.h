#pragma once
// The stock-pool query dialog "查询设置": the layers, security, accounts, date and security
// types the stock-pool window filters on.

#include "framework/ui/forms/kwforms.h"

class QPushButton;
class TBcStockCode;
class TBcStockType;
class TKwDateTimePicker;
class Tkwcheckcombo;

namespace risk {

class TfrmQryStockPool : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmQryStockPool(QWidget* parent = nullptr);

    Tkwcheckcombo* ckcboDimLayer;
    TBcStockCode* fmStockCode;
    Tkwcheckcombo* ckcboFund;
    TKwDateTimePicker* dtHis;
    TBcStockType* fmStockType1;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // The date OK accepted, yyyymmdd.
    QString QueryDate;

    void ckcboFundChange();
    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUi();
};

}  // namespace risk
