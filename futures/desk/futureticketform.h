#pragma once
// What the normal ticket, the batch form and the enhanced ticket of the full futures desk share:
// the chain of the investment type, account and unit pickers (each change refills the next, each
// check judges the one behind it), the desk parameters, the first show, and the desk's page
// switch that skips a check.

#include "framework/ui/forms/kwforms.h"
#include "futures/services/futurepublic.h"
#include "orders/services/entrust/entrustforminput.h"
#include "orders/services/entrust/futureentrust.h"

#include <QPointer>
#include <QString>

class QAbstractButton;
class QLabel;
class QPushButton;
class TBcAsset;
class TBcDictionary;
class TBcEdit;
class TBcFund;
class TBcStockCode;

namespace futures {

class TfrmFutureTrendForm;
struct RStockHoldData;

// The desk parameters (section "FutureEntrsut_Param") the tickets read; an absent or
// unreadable key reads false, 0 or empty.
struct TFutureEntryParams {
    bool chkInvestType = false;
    QString dirInvestType;
    int edtdefaultopenamount = 0;
    bool chkMoneyUnit = false;
    bool chkKeyboard = false;
    int edtAmount1 = 0;
    int edtAmount2 = 0;
    int bscInputOrder = 0;
    bool chkStock = false;
    bool chkKCSecond = false, chkKCSuccess = false, chkPCSecond = false, chkPCSuccess = false;
    bool chkPCSet2 = false, chkPreToday = false, chkRisk = false;
    // default order prices and the limit prices standing for market prices, by key
    QString sBuyKCEntr, sSaleKCEntr, sBuyPCEntr, sSalePCEntr;
    int iBuyKCEntr = 0, iSaleKCEntr = 0, iBuyPCEntr = 0, iSalePCEntr = 0;
    QString sBuyKCBase, sSaleKCBase, sBuyPCBase, sSalePCBase;
    int iBuyKCBase = 0, iSaleKCBase = 0, iBuyPCBase = 0, iSalePCBase = 0;
    static TFutureEntryParams Read();
};

// One key of the desk parameters as stored, empty when absent.
QString FutureEntryParam(const QString& Key);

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

    // The object names of the chain's pickers and their locks: the keys the operator's saved
    // locks are stored under, each window its own.
    struct TChainNames {
        const char *InvestType, *InvestTypeLock, *Fund, *FundLock, *Asset, *AssetLock, *StockCode, *StockCodeLock;
    };
    // The four pickers and their lock buttons on Parent, sized for a column of rows RowHeight high.
    void BuildChainPickers(QWidget* Parent, const TChainNames& Names, int RowHeight);
    // A "锁定" button of a row RowHeight high, kept out of the tab chain.
    static QPushButton* LockButton(QWidget* Parent, const char* Name, int RowHeight = 22);
    // The focus walk along an input chain: from the input at From, the first one shown and
    // enabled takes the focus; an empty place (no side chosen yet) ends the walk.
    static void FocusFirstUsable(QWidget* const* Chain, int Count, int From);
    // The first of the chain's pickers the operator can use takes the focus; false when none can.
    bool FocusChainPicker();
    // The quote panel's figures clicked, once a contract is chosen: a price into Price, a whole
    // amount (its separators read over) into Amount.
    void TakePriceLabel(const QLabel* Label, TBcEdit* Price) const;
    void TakeAmountLabel(const QLabel* Label, TBcEdit* Amount) const;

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
