#pragma once
// "多账户交易" order entry: the head of one order (security, direction, account strategy,
// trade strategy, amount or ratio and the limit price) over the detail grid of the accounts
// that may trade it.

#include "orders/multiaccount/multientrustinfo.h"

#include "orders/multiaccount/multientryhead.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

class TAutoPushHQ;
class TAutoPushHQEx;

namespace trendform {
class TFrmTrendForm;
}

namespace orders {
class TfrmEntrustViewRoot;
}

namespace orders::multiaccount {

class TfrmMultiEntGrid;
struct TAccountWeight;

class TfrmMultiEntrust : public TfrmMultiEntryHead {
    Q_OBJECT
public:
    TfrmMultiEntrust(QWidget* Owner, TfrmEntrustViewRoot* EntrustView, trendform::TFrmTrendForm* QuotePanel);
    ~TfrmMultiEntrust() override;

    void SetEntrustKind(quint8 Kind);
    void SwitchQuoteToSecurity();
    void LockFocusedPicker();
    void UnlockAllPickers();
    int GetEntryTradeUnit() const { return EntrustInfo.IsBuy ? EntrustInfo.BuyUnit : EntrustInfo.SaleUnit; }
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
    QString LockedDirection;
    bool DirectionLockKept = true;
    QString LastQuotedCode;
    bool CollapseAfterCalc = false;
    int QuoteRequestId = -999;
    int LotSize = 1;
    bool NeedQuoteRequest = false;

    // ---- controls ------------------------------------------------------------------------
    TPanel* pnlEntrust;
    QPushButton* btnRiskCheck;
    QPushButton* btnEntrPreView;

    // ---- handlers ------------------------------------------------------------------------
    bool bcStockCodeValidate() override;
    bool bcEntrustDirectionValidate() override;
    void bctradestrChange() override;
    bool bctradestrValidate() override;
    void ApplyTradeStrategyToInputs(bool Quiet = false);
    bool bcTradeInputValidate() override;
    bool bcInputPriceValidate() override;
    void SpeedButton1Click() override;
    void SpeedButton2Click() override;
    void btnMstrClick() override;
    void btnNoClick() override;
    void btnCalcClick() override;
    void btnYesClick() override;
    // The grid's events.
    void AccountsChangedAnswer(double Total);
    void SendDone(int Code);
    bool Recalculating = false;
    void btnRiskCheckClick();
    void btnsavestrsClick() override;
    void btnEntrPreViewClick();
    // The risk trial's steps: 1 end, 2 a message, 4 the result, 10 an error.
    void WMUser192(int Step);
    QStringList RiskResults;
    int RiskCallResult = 0;
    int RiskStep = 0;
    QString RiskMessage, RiskErrorText;
    void sbSetParamClick() override;
    void AmountKey(int Key) override;
    void PriceKey(int Key) override;
    // The account strategy's rows of the id.
    std::vector<TAccountWeight> AccountWeightsOf(int StrategyId) const;
    // The quote rows as the form set them last (caption "|" value), 1-based.
    QString QuoteRow(int Row) const;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    void setupUi();
    void FormShow() override;
    bool Idle() const override;
    void SetQuoteRow(int Row, const QString& Caption, const QString& Value, const QColor& Colour);
    void ShowLimitRows(bool Always);
    void ApplyAccountStrategyOf(int StrategyId) override;

    std::unique_ptr<TAutoPushHQ> autoPushQuote_;
    std::unique_ptr<TAutoPushHQEx> autoPushQuoteEx_;
    QString quoteRows_[13][2];
};

}  // namespace orders::multiaccount
