#pragma once
// "添加证券": one security line after another for the basket, checked against the account
// and unit as each control is left; "确定" hands the line over and clears the dialog.

#include "framework/ui/forms/kwforms.h"
#include "orders/services/entrust/uentrustpublic.h"

#include <QString>

#include <functional>
#include <memory>

class QPushButton;
class TBcEdit;
class TBcEntrustDirection;
class TBcEntrustDirectionDetail;
class TBcStockCode;

namespace orders {

using TAddStockEvent = std::function<void(std::unique_ptr<TCombiStockInfo> Line)>;

class TfrmAddCombiStock : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmAddCombiStock(QWidget* owner = nullptr);

    QString FundId;
    QString AssetId;
    TAddStockEvent AddStockEvent;

    TBcStockCode* bcStockCode;
    TBcEntrustDirection* bcEntrustDirection;
    TBcEntrustDirectionDetail* bcPriceType;
    TBcEdit* bcdtPrice;
    TBcEdit* bcdtAmount;
    TBcEdit* bcBalance;
    QPushButton* btnYes;
    QPushButton* btnNo;
    QPushButton* btnClose;

    // The checks as the controls are left; each shows its refusal ("提示").
    bool CheckCode();
    bool CheckDirection();
    bool CheckPriceType();
    bool CheckPrice();
    bool CheckAmount();
    bool CheckBalance();
    void PriceTypeChanged();
    void btnYesClick();
    void btnNoClick();
    bool AmountMode() const { return amountMode_; }
    int PriceDecimals() const { return decimals_; }
    int TradeUnit() const { return tradeUnit_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    void SetPriceEditable(bool On);

    bool amountMode_ = false;
    bool shown_ = false;
    QString interCode_, market_, reportCode_, stockType_, assetClass_, currency_;
    double upLimit_ = 0, downLimit_ = 0, upCheck_ = 0, downCheck_ = 0, step_ = 0, lastPrice_ = 0;
    int buyUnit_ = 0, sellUnit_ = 0, tradeUnit_ = 0, decimals_ = 2;
    QString direction_;
    double typedPrice_ = 0;
    bool needsPrice_ = true;
    QString marketOrderFlag_;
    double maxima_[4] = {0, 0, 0, 0};
};

}  // namespace orders
