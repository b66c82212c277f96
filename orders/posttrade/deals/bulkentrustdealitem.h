#pragma once
// "大宗交易成交确认": the deal of one reported bulk-trade entrust as agreed outside the exchange.
// Fund, unit, security, direction and amount come from the entrust; the trader types the
// price, picks the counterparty and gives the deal number, which no deal of today may carry.

#include "framework/ui/templates/basemgntopttemplate.h"

#include <QStringList>

class QLabel;
class TBaseControl;
class TBcAsset;
class TBcCombi;
class TBcDictionary;
class TBcEntrustDirection;
class TBcFund;
class TBcStockCode;
class TBcStockHolder;
class TBcTradeseat;
class TKwEdit;

namespace orders {

// Only a price above a limit asks, whatever the direction; no limit (0) never does.
bool DealPriceAsks(double Price, double Limit);
// A repo (stock kind class 3) is worth 100 a piece, anything else price times amount.
double DealItemBalance(int StockKindClass, double Price, double Amount);
// "张" for bonds and repos (classes 2, 3), "份" for funds (asset class "4"), else "股".
QString DealAmountUnit(int StockKindClass, const QString& AssetClass);

// The counterparty picker's items of a fund: an empty one, then its counterparties of kinds
// "3,4" as number|name.
QStringList DealRivalItems(int FundId);

class TfrmBulkEntrustDealItem : public TfrmBaseMgntOptTemplate {
    Q_OBJECT
public:
    explicit TfrmBulkEntrustDealItem(QWidget* Owner = nullptr);

    TBcFund* bcfund;
    TBcAsset* bcAsset;
    TBcCombi* BcCombi;
    TBcDictionary* bcInvestType;
    TBcStockCode* bcStockCode;
    TBcEntrustDirection* fmEntrustDirection;
    TBcStockHolder* bcstckhldr;
    TBcTradeseat* bctradeseat;
    TKwEdit *edtPrice, *edtParAmount, *edtBalance, *edtDealId;
    QLabel *txtPrice, *txtAmountUnit, *txtBalanceUnit;
    TBaseControl* bcTradeRival;

    // In: the entrust's twelve items; out on OK: price^amount^balance^counterparty^deal number.
    QString ExchangeText;
    double LimitPrice = 0;
    int KindClass = 0;

    void LoadFromText(const QString& Text);
    void edtPriceValidate(bool& Valid);
    void bcTradeRivalRefresh();
    void BcCombiChange();
    void btnOkClick() override;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void setupUi();
    bool shown_ = false;
};

// 0 with Text the dialog's result on OK; 1 with Text unchanged otherwise.
int ShowBulkEntrustDealItem(QString& Text);

}  // namespace orders
