#pragma once
// "资产查询条件设置": the accounts, units and products of an asset query; and the condition
// text the asset query sends.

#include "orders/queries/frmsearchformbase.h"

class TBcAccountGroup;
class TBcAsset;
class TBcFund;

namespace orders {

// "OperatorNo=" + the operator, then by what was chosen (integer lists only, else KwError):
// units and products, products, units, or accounts; nothing chosen: the operator alone.
QString FundAssetCondition(const QString& Operator, const QString& Funds, const QString& Assets, const QString& Groups);

class TfrmSearchFormFund : public TfrmSearchFormBase {
    Q_OBJECT
public:
    explicit TfrmSearchFormFund(QWidget* owner);

    TBcFund* bcFund;
    TBcAsset* bcAsset;
    TBcAccountGroup* bcGroup;

    void InitSearchForm() override;
    void ResetConditions() override;
    void LoadConditions() override;
    void bcFundChange();
    void bcGroupChange();

private:
    void setupUi();
};

}  // namespace orders
