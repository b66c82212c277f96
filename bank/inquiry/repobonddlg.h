#pragma once
// The inquiry editor's own pledged-bond dialog (the repo window has the full one): adding hands
// each confirmed bond to the caller as "fund|combination|invest type|code|ratio %|face
// 万元|tradable 万元"; changing edits the ratio
// and the face amount of one line.

#include "framework/ui/forms/kwforms.h"

#include <functional>

class QPushButton;
class TBcCombi;
class TBcDictionary;
class TBcFund;
class TBcStockCode;
class TKwEdit;

namespace bank {

class TfrmInquiryRepoBondDlg : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmInquiryRepoBondDlg(QWidget* Owner);

    // Set by the caller before it shows the dialog. Kind 3: a pledged-repo inquiry result.
    QString RowText;  // empty: adding
    int FundId = 0, CombiId = 0, Days = 0, SettleSpeed = 0, Kind = 3;
    QString Direction;
    bool InvestTypeShown = false;
    // Adding: each bond; 1 taken, 0 refused (the dialog stays open for the next).
    std::function<int(const QString& Bond)> OnAddBond;

    TBcFund* fmFund;
    TBcCombi* fmCombi;
    TBcDictionary* fmInvestType;
    TBcStockCode* fmBondCode;
    TKwEdit *edtMortagageRatio, *edtFaceBalance, *edtTradeBalance;
    QPushButton *btnOk, *btnCancel;

    void btnOkClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void UpdateTradeBalance();
    bool shown_ = false;
};

}  // namespace bank
