#pragma once
// "添加证券" of the futures-spot basket: one stock or fund line after another, each field
// checked as it is left as on an entrust ticket; "确定" hands the line over and the dialog
// stays open for the next.

#include "orders/combi/addstockform.h"
#include "orders/services/entrust/uentrustpublic.h"

#include <QString>

#include <functional>
#include <memory>

namespace orders {

class TfrmAddStock : public TAddStockForm {
    Q_OBJECT
public:
    // The receiver takes the line over.
    using TAddStockEvent = std::function<void(std::unique_ptr<TCombiStockInfo> Line)>;

    explicit TfrmAddStock(QWidget* owner = nullptr);

    // Set by the caller before each showing.
    QString EntrustDirection = QStringLiteral("1");
    TAddStockEvent AddStockEvent;

    bool bcStockCodeValidate();
    void bcPriceTypeChange();
    bool bcPriceTypeValidate();
    bool bcdtPriceValidate();
    bool bcdtAmountValidate();
    void btnYesClick() override;
    void btnNoClick() override;
    bool PriceNeeded() const { return priceNeeded_; }
    double PriceStep() const { return step_; }
    QString ValidType() const { return validType_; }

private:
    void setupUi();

    QString validType_;
    bool priceNeeded_ = true, typedKept_ = false, priceChecked_ = false;
};

}  // namespace orders
