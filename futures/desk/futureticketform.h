#pragma once
// What the batch form and the enhanced ticket of the full futures desk share: the chain of the
// investment type, account and unit pickers (each change refills the next, each check judges
// the one behind it), the first show, and the desk's page switch that skips a check.

#include "framework/ui/forms/kwforms.h"
#include "futures/desk/frmfuturesingleentrust.h"
#include "futures/services/futurepublic.h"
#include "orders/services/entrust/entrustforminput.h"
#include "orders/services/entrust/futureentrust.h"

#include <QPointer>
#include <QString>

class QAbstractButton;
class QPushButton;
class TBcAsset;
class TBcDictionary;
class TBcFund;
class TBcStockCode;

namespace futures {

class TfrmFutureTrendForm;
struct RStockHoldData;

class TFutureTicketForm : public TKwForm {
    Q_OBJECT
public:
    // ---- the pickers of the chain (built by the window) -----------------------------------
    TBcDictionary* bcInvestType = nullptr;
    QPushButton* bclockInvestType = nullptr;
    TBcFund* BcFund1 = nullptr;
    QPushButton* bcLockFund1 = nullptr;
    TBcAsset* BcAsset1 = nullptr;
    QPushButton* BcLockAsset1 = nullptr;
    TBcStockCode* BcStockCode1 = nullptr;
    QPushButton* BcLockStockCode1 = nullptr;

    void bcInvestTypeChange();
    bool bcInvestTypeValidate();
    void BcFund1Change();
    bool BcFund1Validate();
    bool BcAsset1Validate();

    // ---- state the desk and tests read ---------------------------------------------------
    orders::TFutureEntrust Order;
    // SpareFlag1 the investment type, DirectionValid the open/close choice
    orders::TEntrustValidater Valid;
    TFutureEntryParams Params;
    TFuturePriceCache PriceCache{};
    bool Ready() const { return ready_; }
    int AccountMode() const { return accountMode_; }
    const QString& FundMarkets() const { return fundMarkets_; }
    const QString& LockSection() const { return section_; }
    static bool IsLocked(const QAbstractButton* Button);

protected:
    TFutureTicketForm(QWidget* Desk, const QString& Section);

    void showEvent(QShowEvent* event) override;
    // The first show: lists filled, the locked values back; a failure shows as a box.
    virtual void FormShow() = 0;
    // The preset investment type when the parameters fix one, else the first of the list.
    void SelectFirstInvestType();
    // An account or unit the operator has alone is taken and its picker hidden; OneUnitAccounts:
    // in account mode 1 the unit is the account's and its picker hidden too.
    void ShowChainPickers(bool ShowInvestType, bool OneUnitAccounts);
    void ShowHint(const QString& Text) const;
    // The window's box for a hint of the second kind.
    virtual void ShowHint2(const QString& Text) const = 0;
    // The typed contract checked against the security list, its fields taken into the order
    // and its quote (the panel's when the desk has one) into the price cache; false after the
    // hint when refused.
    bool ReadContract(TfrmFutureTrendForm* Panel);
    // A holding row's investment type, account, unit and contract taken in turn; false at the
    // first the chain refuses.
    bool TakeHoldingChain(const RStockHoldData& Row);
    bool PickerUsable(const QWidget* Picker) const;
    // While the desk switches its pages a picker's check is skipped: the value is forgotten
    // so that the next check, "确定"'s included, judges it.
    bool PageChanging() const;
    void ForgetLater(QWidget* Input);

    QPointer<QWidget> desk_;
    int accountMode_ = 2;
    bool ready_ = false;
    const QString section_;
    QString fundMarkets_;
};

}  // namespace futures
