#pragma once
// "添加证券" of the baskets: one security line after another, each field checked as it is
// left as on an entrust ticket. The combination and the futures-spot baskets build on it.

#include "framework/ui/forms/kwforms.h"

#include <QString>

class QPushButton;
class QVBoxLayout;
class TBcEdit;
class TBcEntrustDirectionDetail;
class TBcStockCode;
struct RStockinfo;

namespace orders {

class TAddStockForm : public TKwForm {
    Q_OBJECT
public:
    TBcStockCode* bcStockCode = nullptr;
    TBcEntrustDirectionDetail* bcPriceType = nullptr;
    TBcEdit* bcdtPrice = nullptr;
    TBcEdit* bcdtAmount = nullptr;
    QPushButton* btnYes = nullptr;
    QPushButton* btnNo = nullptr;
    QPushButton* btnClose = nullptr;

    virtual void btnYesClick() = 0;
    virtual void btnNoClick() = 0;
    int TradeUnit() const { return tradeUnit_; }

protected:
    TAddStockForm(QWidget* owner, const QString& Name, int Height);

    // The controls in their order on the dialog; the buttons last.
    void AddStockCode(QVBoxLayout* Layout);
    void AddPriceType(QVBoxLayout* Layout);
    TBcEdit* AddEdit(QVBoxLayout* Layout, const char* Name, const QString& Caption, const QString& Unit, bool Numeric);
    void AddButtons(QVBoxLayout* Layout);

    // The picked security, after its refusals; nullptr when refused (a suspended one refused
    // by the operator resets the dialog).
    const RStockinfo* FindStock();
    // Its fields and price step; false when a bond past its end is refused.
    bool TakeStock(const RStockinfo* S);
    // The trading units' refusal, then the price's decimals from the step.
    bool CheckUnits();
    // The currency's and the stock type's units beside price and quantity.
    void ShowUnitCaptions(bool KeepEmptyCurrency);
    // The step at the typed price where the price is not needed or quoted in Hong Kong.
    void UpdateStep(double Price, bool PriceNeeded);
    // The up/down limits under parameter 20211: refused, or asked about.
    bool CheckPriceLimits(double Price, bool PriceNeeded);
    bool CheckPriceStep(double Price);
    bool CheckAmountRange(double Amount, bool ZeroAllowed);
    void SetPriceEditable(bool On);
    void ClearPriceAndAmount();
    void ClearStock();

    // A locked price is greyed out as well as read-only.
    bool DisableLockedPrice = false;
    QString interCode_, market_, reportCode_, stockType_, assetClass_, currency_;
    double upLimit_ = 0, downLimit_ = 0, upCheck_ = 0, downCheck_ = 0, step_ = 0, refPrice_ = 0;
    int buyUnit_ = 0, sellUnit_ = 0, tradeUnit_ = 0;
    double typedPrice_ = 0;
};

// The refusal box of the dialogs ("提示"); always false.
bool RefuseStock(const QString& Message);

}  // namespace orders
