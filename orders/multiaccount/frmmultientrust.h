#pragma once
// "多账户交易" order entry: the head of one order (security, direction, account strategy,
// trade strategy, amount or ratio and the limit price) over the detail grid of the accounts
// that may trade it.

#include "orders/multiaccount/multientrustinfo.h"

#include "framework/ui/forms/basedockform.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;
class TAutoPushHQ;
class TAutoPushHQEx;
class TBaseControl;
class TBcEdit;
class TBcEntrustDirection;
class TBcStockCode;
class TKWQuery;
class TPanel;

namespace trendform {
class TFrmTrendForm;
}

namespace orders {
class TfrmEntrustViewRoot;
}

namespace orders::multiaccount {

class TfrmMultiEntGrid;
struct TAccountWeight;

class TfrmMultiEntrust : public TfrmBaseDock {
    Q_OBJECT
public:
    TfrmMultiEntrust(QWidget* Owner, TfrmEntrustViewRoot* EntrustView, trendform::TFrmTrendForm* QuotePanel);
    ~TfrmMultiEntrust() override;

    void SetEntrustKind(quint8 Kind);
    void SwitchQuoteToSecurity();
    void LockFocusedPicker();
    void UnlockAllPickers();
    int GetEntryTradeUnit() const { return EntrustInfo.IsBuy ? EntrustInfo.BuyUnit : EntrustInfo.SaleUnit; }
    void LoadStrategyLists();
    void LoadEntryParameters();
    bool TakeQuoteSnapshot(TMultiEntrustInfo& Info);
    bool CheckQuoteForStrategy(const TMultiEntrustInfo& Info, QString& Message) const;

    // ---- state ---------------------------------------------------------------------------
    TMultiEntrustInfo EntrustInfo;
    RMultiSingleEntrustParam EntrustParam;
    quint8 EntrustKind = 0;
    TfrmEntrustViewRoot* EntrustView = nullptr;
    QPointer<trendform::TFrmTrendForm> QuotePanel;
    TfrmMultiEntGrid* DetailGrid = nullptr;
    QStringList AccountStrategyIds, TradeStrategyIds;
    int AccountStrategyId = 0, TradeStrategyId = 0;
    QString LockedDirection;
    bool DirectionLockKept = true;
    QString LastQuotedCode;
    QString OperatorNo, CompanyNo;
    int InputOrder = 0;
    bool CollapseAfterCalc = false;
    int QuoteRequestId = -999;
    int LotSize = 1;
    bool NeedQuoteRequest = false;

    // ---- controls ------------------------------------------------------------------------
    TPanel* pnlEntrust;
    TPanel* pnlTop;
    TPanel* pnlGrid;
    TBcStockCode* bcStockCode;
    QPushButton* btnLockStockCode;
    TBcEntrustDirection* bcEntrustDirection;
    QPushButton* btnLockEntrustDir;
    TBaseControl* bcfundstr;
    QToolButton* SpeedButton1;
    QPushButton* btnLockFundstr;
    TBaseControl* bctradestr;
    QToolButton* SpeedButton2;
    QPushButton* btnLockTradeStr;
    TBcEdit* bcTradeInput;
    TBcEdit* bcInputPrice;
    QLabel* Label1;
    QPushButton* btnCalc;
    QPushButton* btnYes;
    QPushButton* btnRiskCheck;
    QPushButton* btnsavestrs;
    QPushButton* sbSetParam;
    QPushButton* btnNo;
    QPushButton* btnMstr;
    QPushButton* btnEntrPreView;
    TKWQuery* kwqryStr;
    TKWQuery* kwqryFundStr;
    TKWQuery* kwqryTradeStr;
    TKWQuery* qryStrategySplit;

    // ---- handlers ------------------------------------------------------------------------
    void ArrangeInputOrder();
    void bcfundstrRefresh(QStringList& Items);
    void bctradestrRefresh(QStringList& Items);
    bool bcStockCodeValidate();
    bool bcEntrustDirectionValidate();
    void bcfundstrChange();
    bool bcfundstrValidate();
    void bctradestrChange();
    bool bctradestrValidate();
    void ApplyTradeStrategyToInputs(bool Quiet = false);
    bool bcTradeInputValidate();
    bool bcInputPriceValidate();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void btnMstrClick();
    void btnNoClick();
    void btnCalcClick();
    void btnYesClick();
    // The grid's events.
    void AccountsChangedAnswer(double Total);
    void SendDone(int Code);
    bool Recalculating = false;
    void btnRiskCheckClick();
    void btnsavestrsClick();
    void btnEntrPreViewClick();
    // The risk trial's steps: 1 end, 2 a message, 4 the result, 10 an error.
    void WMUser192(int Step);
    QStringList RiskResults;
    int RiskCallResult = 0;
    int RiskStep = 0;
    QString RiskMessage, RiskErrorText;
    void sbSetParamClick();
    void ToggleLock(QWidget* Control, QPushButton* Button);
    void LoadLockConfig();
    // The amount and price keys (PageUp/PageDown and the pad's plus and minus).
    void AmountKey(int Key);
    void PriceKey(int Key);
    // The account strategy's rows of the id.
    std::vector<TAccountWeight> AccountWeightsOf(int StrategyId) const;
    // The quote rows as the form set them last (caption "|" value), 1-based.
    QString QuoteRow(int Row) const;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    void setupUi();
    void FormShow();
    bool Idle() const;
    void ShowMessage(const QString& Text);
    bool AskYesNo(const QString& Text);
    void SetQuoteRow(int Row, const QString& Caption, const QString& Value, const QColor& Colour);
    void ShowLimitRows(bool Always);
    void RefillPicker(TBaseControl* Picker, bool KeepIndex);
    void ApplyAccountStrategyOf(int StrategyId);
    QString LockValue(QWidget* Control) const;
    QString LockCaption(QWidget* Control) const;

    std::unique_ptr<TAutoPushHQ> autoPushQuote_;
    std::unique_ptr<TAutoPushHQEx> autoPushQuoteEx_;
    QString quoteRows_[13][2];
    bool shownOnce_ = false;
};

}  // namespace orders::multiaccount
