#pragma once
// "添加证券" of the futures-spot basket: one stock or fund line after another, each field
// checked as it is left as on an entrust ticket; "确定" hands the line over and the dialog
// stays open for the next.

#include "framework/ui/forms/kwforms.h"
#include "orders/services/entrust/uentrustpublic.h"

#include <QString>

#include <functional>
#include <memory>

class QPushButton;
class TBcEdit;
class TBcEntrustDirectionDetail;
class TBcStockCode;

namespace orders {

class TfrmAddStock : public TKwForm {
    Q_OBJECT
public:
    // The receiver takes the line over.
    using TAddStockEvent = std::function<void(std::unique_ptr<TCombiStockInfo> Line)>;

    explicit TfrmAddStock(QWidget* owner = nullptr);

    // Set by the caller before each showing.
    QString EntrustDirection = QStringLiteral("1");
    TAddStockEvent AddStockEvent;

    TBcStockCode* bcStockCode;
    TBcEntrustDirectionDetail* bcPriceType;
    TBcEdit* bcdtPrice;
    TBcEdit* bcdtAmount;
    QPushButton* btnYes;
    QPushButton* btnNo;
    QPushButton* btnClose;

    bool bcStockCodeValidate();
    void bcPriceTypeChange();
    bool bcPriceTypeValidate();
    bool bcdtPriceValidate();
    bool bcdtAmountValidate();
    void btnYesClick();
    void btnNoClick();
    bool PriceNeeded() const { return priceNeeded_; }
    int TradeUnit() const { return tradeUnit_; }
    double PriceStep() const { return step_; }
    QString ValidType() const { return validType_; }

private:
    void setupUi();
    void SetPriceEditable(bool On);

    QString interCode_, market_, stockType_, assetClass_, currency_, validType_;
    double upLimit_ = 0, downLimit_ = 0, upCheck_ = 0, downCheck_ = 0, step_ = 0, refPrice_ = 0;
    int buyUnit_ = 0, sellUnit_ = 0, tradeUnit_ = 0;
    double typedPrice_ = 0;
    bool priceNeeded_ = true, typedKept_ = false, priceChecked_ = false;
};

}  // namespace orders
