#pragma once
// "两腿交易": a futures spread sent as two futures orders in one call. The first leg buys or
// sells, the second leg takes the other side with the same open/close flag, and the amounts
// keep the pair's ratio per copy.

#include "framework/ui/forms/kwforms.h"
#include "orders/services/entrust/entrustforminput.h"
#include "orders/services/entrust/futureentrust.h"
#include "orders/spread/spreadfuturehqquery.h"

#include <QString>
#include <QStringList>

class QPushButton;
class QRadioButton;
class QSpinBox;
class TKwBitBtn;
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
    bool FixedInvestType = false;                          // "chkInvestType"
    QString InvestType = QStringLiteral("a");              // "dirInvestType"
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
// Quiet is set for the refusals a check the form runs by itself keeps to itself before the
// form was first shown.
QString CheckPairPrice(const TPairPriceCheck& In, bool& Ask, bool* Quiet = nullptr);
// A leg's amount against its minimum unit and its per-order maximum (0 none); Second picks
// "第二腿" in the texts.
QString CheckPairAmount(bool Second, int Amount, int MinUnit, const QString& Direction, bool MarketMode,
                        const TFutureEntrust& Leg, bool* Quiet = nullptr);
// The market-mode price shown on market "3", where the counter emulates market orders: the
// last price for the base "最新价", else the counter side (ask 1 buying, bid 1 selling).
double PairEmulatedMarketPrice(const QString& Direction, const QString& Base, const TPairQuote& Quote);

// The pair ticket on "套利交易". Contracts come only from the pair board's double click.
class TfrmPairTrade : public TKwForm {
    Q_OBJECT
public:
    TfrmPairTrade(QWidget* Owner, TfrmMainEntrustQuery* EntrustPane, TfrmSpreadFutureHQQuery* FuturesBoard);

    QWidget* pnltop1;
    TBcDictionary* bcInvestType;
    TBcFund* bcFund;
    TBcAsset* bcAsset;
    TBcEdit* edtoptamout;
    QRadioButton *rbBuy, *rbSale;
    TBaseControl* bcCloseType;
    QPushButton *bclockInvestType, *btnLockFund, *btnLockAsset, *btnoptamout, *btnLockBuySale, *btnLockCloseType;
    TBcStockCode *bcStockCode, *BcStockCode2;
    TBcEdit *edtEntrustPrice, *edtEntrustPrice2, *edtEntrustAmount, *edtEntrustAmount2;
    QSpinBox *udPrice, *udPrice2;
    QPushButton *btnMarketPrice, *btnMarketPrice2;
    TBcEdit *bcenablebalance, *edtcanuseamount, *edtcanusebalance;
    QPushButton* SpeedButton1;
    TKwBitBtn* btnYes;
    QPushButton* btnNo;

    // The board's OnPairChosen.
    void LoadSpreadPair(const RMultiHqEntrData& Pair);
    void btnYesClick();
    void btnNoClick();
    void SpeedButton1Click();
    void btnMarketPriceClick(int Leg);
    void btnLockBuySaleClick();
    // The lock section of the operator's lock file.
    static QString LockSection() { return QStringLiteral("TfrmPairTrade"); }

    // What the last send gave back, as the result list shows it.
    QStringList LastResultLines;
    QString LastResultText;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void setupUi();
    void BindEvents();
    void ArrangeFixedType();
    void FirstShow();
    void bcInvestTypeChange();
    void bcFundChange();
    bool bcInvestTypeValidate();
    bool bcFundValidate();
    bool bcAssetValidate();
    bool ContractValidate(int Leg);
    bool bcCloseTypeValidate();
    bool PriceValidate(int Leg);
    bool CopiesValidate();
    void SideClicked();
    void ApplyDefaultPrice(int Leg);
    void ShowMarketPrice(int Leg);
    void StepPrice(int Leg, int Direction);
    bool AmountsFollowCopies() const;
    void SetAmountsFromCopies();
    void Recalc();
    TPairLegFigures Figures(int Leg) const;
    // Messages a check the form runs by itself keeps quiet before the first display.
    void ShowHint(const QString& Text, bool Quiet = true) const;
    bool MarketMode(int Leg) const;
    bool SideLocked() const;
    static bool IsLocked(const QAbstractButton* Button);
    void ToggleLock(QWidget* Input, QPushButton* Button);
    void RestoreLocks();
    void FocusFirstField();
    void FocusField(QWidget* Field);

    QWidget *rowInvestType_, *rowFund_, *rowAsset_;
    TfrmMainEntrustQuery* entrustPane_;
    TfrmSpreadFutureHQQuery* board_;
    TPairPriceSettings prices_;
    TFutureEntrust legs_[2];
    TPairQuote quotes_[2];
    int ratios_[2] = {0, 0};
    bool followQuote_[2] = {false, false};
    QString fundMarkets_;
    QString lastSide_ = QStringLiteral("0"), lastOpenClose_;
    // Which fields passed their check since they last changed, and which checks are on:
    // SpareFlag1 investment type, AccountValid, AssetValid, StockCodeValid first contract,
    // SpareFlag2 second contract, DirectionValid open/close, PriceTypeValid first price,
    // SpareFlag3 copies.
    TEntrustValidater valid_, switched_;
    int accountMode_ = 1;
    bool shown_ = false, sending_ = false;
};

}  // namespace orders
