#pragma once
// "两腿交易": a futures spread sent as two futures orders in one call. The first leg buys or
// sells, the second leg takes the other side with the same open/close flag, and the amounts
// keep the pair's ratio per copy.

#include "framework/ui/forms/kwforms.h"
#include "orders/services/entrust/futureentrust.h"
#include "orders/spread/spreadfuturehqquery.h"

#include <QString>
#include <QStringList>

class QPushButton;
class QRadioButton;
class TBaseControl;
class TBcAsset;
class TBcDictionary;
class TBcEdit;
class TBcFund;
class TBcStockCode;

namespace orders {

class TfrmMainEntrustQuery;

// The pair's price settings ("FutureSpreading_Param").
struct TPairPriceSettings {
    QString BuyBase = QStringLiteral("卖一价");
    int BuyTicks = 0;
    QString SaleBase = QStringLiteral("买一价");
    int SaleTicks = 0;
    QString SecondMarketPrice = QStringLiteral("最新价");  // "sSQSMarketPrice"
    void Load();
};

// "K"/"P" ("J" counts as "P") and the first leg's side give both legs' letters.
void GetPairDirections(bool FirstBuys, const QString& CloseType, QString& First, QString& Second);
bool IsPairBuyDirection(const QString& Direction);

// One leg's quote snapshot from the board.
struct TPairQuote {
    double Last = 0, Bid1 = 0, Ask1 = 0, UpLimit = 0, DownLimit = 0;
};

// The default limit price of a leg from its side's base and ticks. Market is set for the
// base "市价" (the price is then the last price).
double PairDefaultPrice(const QString& Direction, const QString& Base, int Ticks, double Tick, const TPairQuote& Quote,
                        bool& Market);

// What the margin and copies rules read of a leg.
struct TPairLegFigures {
    double Price = 0;  // typed price; 0 or less takes the last price
    double Last = 0;
    bool MarketMode = false;
    double Multiplier = 0, DepositRatio = 0;
    int Ratio = 0;   // trading units per copy
    int Amount = 0;  // the leg's amount
    double LongClosable = 0, ShortClosable = 0;
    double PriceUsed() const { return MarketMode || Price <= 0 ? Last : Price; }
};

// "占用保证金": Σ amount × margin ratio × multiplier × price.
double PairMargin(const TPairLegFigures& First, const TPairLegFigures& Second);
// "可用份数": opening by the usable margin per copy, closing by the smaller closable ÷ ratio.
int PairUsableCopies(const QString& FirstDirection, double UsableMargin, const TPairLegFigures& First,
                     const TPairLegFigures& Second);

// A leg's price: "" when it passes, else the refusal. Ask is set (with an empty text) when the
// price lies outside the limits and system parameter 20211 is "1": the operator decides.
struct TPairPriceCheck {
    double Price = 0, Tick = 0, UpLimit = 0, DownLimit = 0;
    bool MarketMode = false;
    QString Market, LimitRule = QStringLiteral("2");  // 20211
};
QString CheckPairPrice(const TPairPriceCheck& In, bool& Ask);
// A leg's amount against its minimum unit and its per-order maximum (0 none); Second picks
// "第二腿" in the texts.
QString CheckPairAmount(bool Second, int Amount, int MinUnit, const QString& Direction, bool MarketMode,
                        const TFutureEntrust& Leg);

// The pair ticket on "套利交易". Contracts come only from the pair board's double click.
class TfrmPairTrade : public TKwForm {
    Q_OBJECT
public:
    TfrmPairTrade(QWidget* Owner, TfrmMainEntrustQuery* EntrustPane, TfrmSpreadFutureHQQuery* FuturesBoard);

    TBcDictionary* bcInvestType;
    TBcFund* bcFund;
    TBcAsset* bcAsset;
    TBcEdit* edtoptamout;
    QRadioButton *rbBuy, *rbSale;
    TBaseControl* bcCloseType;
    TBcStockCode *bcStockCode, *BcStockCode2;
    TBcEdit *edtEntrustPrice, *edtEntrustPrice2, *edtEntrustAmount, *edtEntrustAmount2;
    QPushButton *btnMarketPrice, *btnMarketPrice2;
    TBcEdit *bcenablebalance, *edtcanuseamount, *edtcanusebalance;
    QPushButton *btnYes, *btnNo;

    // The board's OnPairChosen.
    void LoadSpreadPair(const RMultiHqEntrData& Pair);
    void btnYesClick();
    void btnNoClick();

    // What the last send gave back, as the result list shows it.
    QStringList LastResultLines;
    QString LastResultText;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    void FirstShow();
    void bcFundChange();
    void LoadLeg(int Leg, const QString& InterCode);
    void SideChanged();
    void ApplyCopies();
    void Recalc();
    TPairLegFigures Figures(int Leg) const;
    bool Refuse(const QString& Text, QWidget* Focus = nullptr);
    bool MarketMode(int Leg) const;

    TfrmMainEntrustQuery* entrustPane_;
    TfrmSpreadFutureHQQuery* board_;
    TPairPriceSettings prices_;
    TFutureEntrust legs_[2];
    TPairQuote quotes_[2];
    int ratios_[2] = {0, 0};
    int accountMode_ = 1;
    bool shown_ = false, sending_ = false;
};

}  // namespace orders
