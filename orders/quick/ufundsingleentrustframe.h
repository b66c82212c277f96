#pragma once
// "普通委托" of the listed-fund desk: subscription ("p", money) and redemption ("q", shares) of
// an exchange-listed open-end fund, on the single ticket's picker chain and send, at the
// placeholder price 0.01 with the desk's own units.

#include "orders/desk/usingleentrustframe.h"

#include <QPointer>
#include <QString>

namespace orders {

class TIN_SINGLE_ENTRUST;
class TfrmFundStockInfo;

namespace fundticket {
inline constexpr double kPrice = 0.01;
inline constexpr int kBuyUnit = 100000;
inline constexpr int kSellUnit = 1;
inline const QString kLockSection = QStringLiteral("FundSingleEntrust_FreeEnt");

// The refusal of a share amount, or empty.
QString ShareRefusal(const QString& Direction, double Shares, double Available);
// The refusal of a money amount against the cash the available figure stands for, or empty.
QString MoneyRefusal(const QString& Direction, double Money, double AvailableCash);
// The refusal of shares above the available figure when the checks are on, or empty; Caption
// is the available edit's caption; RiskTrial adds that the trial does not run.
QString AvailabilityRefusal(const QString& Caption, double Shares, double Available, bool RiskTrial);
// A fund subscribed and redeemed only on the Shanghai exchange: no other directions, no
// order for the next day once the exchange has closed.
bool ExchangeOnly(const QString& Market, const QString& StockType, const QString& InExchangeFlag);

// The next-day part of the record: the next trading day and "1" once the market's day is over.
void SetNextDay(TIN_SINGLE_ENTRUST& Record, bool DayOver, int NextTradeDate);
}  // namespace fundticket

class TFundSingleEntrust : public TSingleEntrust {
    Q_OBJECT
public:
    TFundSingleEntrust(QWidget* owner, TfrmFundStockInfo* holdings, TDeskEntrustPane* entrustPane);
    ~TFundSingleEntrust() override;

    bool edtPriceValidate() override { return true; }
    bool edtAmountValidate() override;
    bool edtBalanceValidate();
    void btnYesClick() override;
    void btnRiskClick() override;
    void ResetTicket(int Mode) override;
    void RefreshAvailable() override;
    void HoldingSelected(QObject* Sender, int AssetId, const QString& InterCode);
    // The record "确定" sends; false (with the message) when it cannot be built.
    bool BuildEntrust(TIN_SINGLE_ENTRUST& Record);

    // The chosen fund's in-exchange flag.
    QString InExchangeFlag;

protected:
    void showEvent(QShowEvent* e) override;
    bool TakeSecurityRow(const QString& Code, TSecurityRow& Row) override;

private:
    void ApplyDirection();
    double TypedMoney() const;
    // The desk frees the holdings pane first.
    QPointer<TfrmFundStockInfo> holdings_;
};

}  // namespace orders
