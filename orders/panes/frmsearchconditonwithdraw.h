#pragma once
// "条件撤单": the accounts and units whose open entrusts the entrust pane withdraws.

#include "orders/queries/frmsearchformbase.h"

class TBcAsset;
class TBcFund;

namespace orders {

class TfrmSearchConditonWithDraw : public TfrmSearchFormBase {
    Q_OBJECT
public:
    explicit TfrmSearchConditonWithDraw(QWidget* owner);

    TBcFund* bcFund;
    TBcAsset* bcAsset;

    void InitSearchForm() override;
    void ResetConditions() override;
    void LoadConditions() override;
    bool CheckConditions() override;
    void bcFundChange();

    // The chosen accounts and units, comma lists of numbers (empty: none chosen).
    QString FundIds() const;
    QString AssetIds() const;

private:
    void setupUi();
};

}  // namespace orders
