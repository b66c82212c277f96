#pragma once
// "委托预览": the entrusts the multi-account entry made for one security and one direction,
// one row per account, before they are sent. Rows may be unticked and their price type, price
// and amount changed within the account's cash (buys) or shares (sells); "确定" hands them back
// to the entry, "下达委托" sends them from here in one "svc_entrustcombi" call.

#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/ui/forms/kwforms.h"
#include "orders/services/entrust/splitamount.h"
#include "orders/services/entrust/uentrustpublic.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QTableView;
class TBcEntrustDirection;
class TBcStockCode;
class TKwDataSet;
class TKwTranWinControl;

namespace orders {

// One row as the caller hands it over.
struct REntrustData {
    QString KeyNo;  // the caller's row key (its price rows only)
    int FundId = 0, AssetId = 0, BaseCombiId = 0;
    QString InterCode, ReportCode, StockName, MarketNo, Direction, StockType;
    double InstrAmount = 0, EntrustAmount = 0, EnableAmount = 0, EnableBalance = 0, EntrustPrice = 0;
    int InstructionNo = 0, ModifyIndex = 0;
    QString PriceTypeCaption, PriceTypeKey, CurrencyNo, TradeCurrencyNo;
    double BuyUnit = 0, SaleUnit = 0, UpPrice = 0, DownPrice = 0;
    QString AssetClass;
    double Interest = 0;
    QString NetPriceFlag;
    double PreClosePrice = 0, LastPrice = 0, UpRatio = 0, DownRatio = 0;
    QString Channel, Broker, HolderId, SeatId;
    bool IsBuy = true;
};

class TfrmPreEntrust : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmPreEntrust(QWidget* owner = nullptr);
    ~TfrmPreEntrust() override;

    void SetPickerMode(bool On);
    void AddEntrustRow(const REntrustData& Data);
    void SetSecurityAndDirection(const QString& InterCode, const QString& Direction, bool Buy);

    // ---- state ---------------------------------------------------------------------------
    bool PickerMode = false;
    bool IsBuy = true;
    QString CashCheckFlag, StockCheckFlag;
    int AccountMode = 2;
    // 1 "确定", 2 sent, 3 closed.
    int ResultCode = 3;
    // 0 every entrust accepted, -1 all refused, -2 partly refused.
    int SendResult = 0;
    RSPLITAMTSTRATEGY SplitStrategy;
    bool Loading = false, Sending = false, SendClicked = false;

    // ---- controls ------------------------------------------------------------------------
    QWidget* pnlPickers;
    TBcStockCode* BcStockCode1;
    TBcEntrustDirection* BcEntrustDirection1;
    QTableView* dbgrdhEntrust;
    TKwDataSet* kwqrybase;
    // The reserve of each account: what stays available after all its rows.
    struct TAssetBalance {
        QString l_fund_id, l_asset_id;
        double enablebalance = 0, enreservebalance = 0, enableamount = 0, enreserveamount = 0;
    };
    std::vector<TAssetBalance> dsAssetBalance;
    TAssetBalance* ReserveOf(int Row);
    QPushButton* btnYes;
    QPushButton* kwbtnsave;
    QPushButton* btnNo;
    TKwTranWinControl* pnlBusy;
    QLabel* imgBusy;

    // ---- rows ----------------------------------------------------------------------------
    int RowCount() const;
    QString Str(int Row, const char* Field) const;
    double Num(int Row, const char* Field) const;
    bool IsTicked(int Row) const;
    // The price type pick lists of a row: names, and code "|" name at the same positions.
    void RowPickLists(int Row, QStringList& Names, QStringList& Keys) const;
    bool IsMarketPriceRow(int Row) const;
    double GetBalancePrice(int Row, double Price) const;

    // The edits as the grid's cells hand them over; false when refused (its message shown).
    bool SetPriceTypeText(int Row, const QString& Caption);
    bool SetPriceText(int Row, const QString& Text);
    bool SetAmountText(int Row, const QString& Text);
    // A tick set empty removes its row; unticked stays and is not sent.
    void SetTick(int Row, const QVariant& Value);

    // ---- sending -------------------------------------------------------------------------
    void btnYesClick();
    void SendPreviewEntrusts();
    // 1 the call went through, 2 it failed, 3 nothing to show, 10 an exception.
    void HandleUserMessage192(int Code);
    std::vector<std::unique_ptr<TIN_SINGLE_ENTRUST>> Entrusts;
    QStringList SuccessKeys, SuccessLines, FailureLines;
    int SuccessCount = 0, FailureCount = 0;
    int LastErrCode = 0;
    QString LastErrMsg, CallErrorText, ExceptionText;
    // The accepted entrusts as the entrust panes take them.
    std::vector<RSubscribeData> SubscribeRecords;
    std::vector<RSubscribeInstrData> SubscribeInstrRecords;
    // Draws RandomNum; the clock-seeded generator when empty.
    std::function<int()> RandomSource;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void setupUi();
    void CreateFields();
    void UpdateCheckColumn();
    void SetValue(int Row, const char* Field, const QVariant& Value);
    QString CashFault(int Row, double Balance, const QString& Shown) const;
    void CallEntrustCombiService();
    void ShowSendResults();
    void ShowBusy(bool On);
    void EndSend();
    int sortColumn_ = -1;
    bool sortUp_ = false;
};

// The parts of a row's amount: with a split, pieces of the strategy's size (at least one unit),
// else the whole amount; nothing for an amount of 0.
std::vector<double> PreviewParts(const RSPLITAMTSTRATEGY& Strategy, const QString& AssetClass, double MinUnit,
                                 double Amount);

}  // namespace orders
