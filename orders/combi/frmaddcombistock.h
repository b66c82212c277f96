#pragma once
// "添加证券": one security line after another for the basket, checked against the account
// and unit as each control is left; "确定" hands the line over and clears the dialog.

#include "orders/combi/addstockform.h"
#include "orders/services/entrust/uentrustpublic.h"

#include <QString>

#include <functional>
#include <memory>

class TBcEdit;
class TBcEntrustDirection;

namespace orders {

using TAddStockEvent = std::function<void(std::unique_ptr<TCombiStockInfo> Line)>;

class TfrmAddCombiStock : public TAddStockForm {
    Q_OBJECT
public:
    explicit TfrmAddCombiStock(QWidget* owner = nullptr);

    QString FundId;
    QString AssetId;
    TAddStockEvent AddStockEvent;

    TBcEntrustDirection* bcEntrustDirection;
    TBcEdit* bcBalance;

    // The checks as the controls are left; each shows its refusal ("提示").
    bool CheckCode();
    bool CheckDirection();
    bool CheckPriceType();
    bool CheckPrice();
    bool CheckAmount();
    bool CheckBalance();
    void PriceTypeChanged();
    void btnYesClick() override;
    void btnNoClick() override;
    bool AmountMode() const { return amountMode_; }
    int PriceDecimals() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();

    bool amountMode_ = false;
    bool shown_ = false;
    double lastPrice_ = 0;
    QString direction_;
    bool needsPrice_ = true;
    QString marketOrderFlag_;
    double maxima_[4] = {0, 0, 0, 0};
};

}  // namespace orders
