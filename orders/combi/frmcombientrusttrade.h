#pragma once
// "组合委托": a basket of stock and futures entrusts in one editable grid, filled from a
// position pane, a spreadsheet import or one added security at a time; every edit
// re-validates its row and writes the reasons into the row's memo.

#include "framework/data/middleware/orderlist.h"
#include "framework/ui/forms/kwforms.h"
#include "framework/ui/forms/windowmessages.h"
#include "orders/desk/gethqservice.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "orders/services/entrust/entrustforminput.h"
#include "orders/services/entrust/uentrustpublic.h"

#include <QEvent>
#include <QHash>
#include <QStringList>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QGroupBox;
class TBaseControl;
class TBcAsset;
class TBcFund;
class TBcDictionary;
class TKwDataSet;
class TDataGridModel;
class TKwTranWinControl;

namespace orders {

class TfrmAddCombiStock;
class TGetHqInput;

// The window message its workers post (word 1 send done, 2 send failed, 3 load done, 10 an
// exception in a worker).
constexpr int kCombiEntrustMessage = combimsg::WorkerReport;

// Quote details of the lines of a basket list (Kind 1 futures, 2 stocks) in one call. Details
// gets one slot more than the list has lines; a line's detail is the reply row of its market
// and report code, so a missing reply row leaves only that line without one. False when the
// call failed (Error keeps the reply's text).
bool FetchQuoteDetails(int Kind, TStrOrderList& List, std::vector<std::unique_ptr<TOutHQDetail>>& Details, QString& Error);
bool FetchQuoteDetail(int Kind, const TGetHqInput& Request, TOutHQDetail& Detail, QString& Error);

// The validity of a stock entrust: "DAY" outside market "H"; there by price type.
QString ValidTypeFor(const QString& PriceType, const QString& Market);
// A stock direction buys by its direction flag; repo directions 5 and 6 buy on flag "2".
bool IsStockBuyDirection(const QString& Market, const QString& Direction);

// What one send left: result lines "code|name|direction|serial|batch|0|下达成功" and
// "code|name|direction|serial|batch|message[code]", keys "market|combination|code".
struct TCombiSendResults {
    QStringList SuccessLines, FailureLines, SuccessKeys;
    int SuccessCount = 0, FailureCount = 0;
    int LastErrCode = 0;
    QString LastErrMsg;
    QString ReplyText;  // the last failed call's text
    QString ExceptionText;
    QStringList Services;  // the calls made, in order
    bool AnyCallFailed = false, AllCallsFailed = false;
};

class TfrmCombiEntrustTrade : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmCombiEntrustTrade(QWidget* owner = nullptr);
    ~TfrmCombiEntrustTrade() override;

    TBcDictionary* bcInvestType;
    TBcFund* bcFund;
    TBcAsset* bcAsset;
    QPushButton* btnInvestType;  // the investment type's lock
    QPushButton* btnLockFund;
    QPushButton* btnLockAsset;
    QGroupBox* grpCombiEntrust;
    QLabel* lblRecNum;
    QTableView* dbgrdhEntrust;
    TKwDataSet* kwqrybase;
    QWidget* Panel4;
    QRadioButton* rbNoComplete;
    QLineEdit* BcLabelEdit2;
    QWidget* Panel6;
    QRadioButton* rbInstrAmount;
    QLineEdit* BcLabelEdit1;
    QPushButton* kwbitbtnInstEnt;
    QPushButton* btnAdd;
    QPushButton* btnYes;
    QPushButton* btnNo;
    TKwTranWinControl* KwTranWinControl1;
    QLabel* Image1;

    // The pane's positions (l_fund_id, l_asset_id, vc_inter_code, C_MARKET_NO,
    // c_position_flag, l_usable_amount, en_last_price) as rows to close; switches the
    // window into position mode. The pane's dataset is neither moved nor changed.
    void LoadFromPositions(TKwDataSet& Query);

    void LoadSpreadParams();
    void RefreshRowPickLists();
    void UpdateRecordCount();
    void ShowBusy();
    void HideBusy();
    void ValidateRow(bool FromSelection);
    void SetRowAmountByRatio(int Kind, double Ratio);
    void ApplyRatioToAllRows();
    // Kind 1 futures, 2 stocks, else 0; Seat and Holder may be replaced by the account's.
    double GetEnableAmount(int Kind, const QString& Market, QString& Seat, QString& Holder, const QString& Direction,
                           const QString& InterCode);
    void RefreshAccountFields();

    void kwbitbtnInstEntClick();
    void btnNoClick();
    void btnAddClick();
    void rbNoCompleteClick();
    void rbInstrAmountClick();
    // The add dialog's line; ignored while an add runs or when the basket holds its security.
    void OnStockAdded(std::unique_ptr<TCombiStockInfo> Line);

    // The row edits of the grid, as its cells hand them over.
    bool SetPriceTypeText(int Row, const QString& Name);
    bool SetPriceText(int Row, const QString& Text);
    bool SetAmountText(int Row, const QString& Text);
    bool SetTick(int Row, bool On);

    // Pick lists by field name: they follow the field wherever its column was moved.
    QStringList PickList(const QString& Field) const { return pickLists_.value(Field); }
    bool PriceReadOnly(int Row) const;
    bool PositionMode() const { return positionMode_; }
    bool Loading() const { return loading_; }
    // Where the import and add dialogs keep their mode: the file named after the program.
    static QString ActionIniFile();

    // "确定": the checks of every ticked row, one confirmation, the send on the host's pool.
    void btnYesClick();
    void PrepareEntrusts();
    QString BuildSingleConfirmText(const TIN_FUTURE_COMBI_ENTRUST& Summary) const;
    QStringList BuildConfirmLines(int& Buys, int& Sells) const;
    // On the message of a finished send: the panes, the result forms, the accepted rows removed.
    void ShowSendResults();
    // Kind 1 accepted, 2 refused, else empty.
    QString FormatEntrustResult(const TIN_FUTURE_COMBI_ENTRUST& Record, int Kind, bool WithAccount, bool WithUnit,
                                const QString& Message = QString(), int Code = 0) const;
    bool Sending() const { return sending_; }
    bool SendBusy() const { return sendBusy_; }

    // The pickers' chain and locks.
    bool bcInvestTypeValidate();
    void bcInvestTypeChange();
    bool bcFundValidate();
    void bcFundChange();
    bool bcAssetValidate();
    void btnInvestTypeClick();
    void btnLockFundClick();
    void btnLockAssetClick();
    void LoadLockerConfig();
    QString FundMarkets() const { return fundMarkets_; }

    // The row entry handlers; false when the text was refused.
    bool SetPriceTypedText(int Row, const QString& Text);
    bool SetAmountTypedText(int Row, const QString& Text);
    bool SetBalanceTypedText(int Row, const QString& Text);
    void DirectionChanged(int Row, const QString& Name);
    void BalanceChanged(int Row, const QString& Text);
    void ShowLoadingPicture();

    // The texts a failed quote fetch, futures balance or add left.
    QString QuoteError;
    QString BalanceError;
    QString AddError;
    QString ExceptionText;
    bool judgeSecurities = false;
    bool judgeCash = false;
    int accountMode = 1;

    // The accepted rows of the pass: stock and futures entrusts, one summary each.
    std::vector<std::unique_ptr<TIN_SINGLE_ENTRUST>> StockEntrusts;
    std::vector<std::unique_ptr<TFUTURE_ENTRUST>> FutureEntrusts;
    std::vector<std::unique_ptr<TIN_FUTURE_COMBI_ENTRUST>> Summaries;
    TCombiSendResults Results;
    // The accepted entrusts as the panes take them (one per accepted summary).
    std::vector<RSubscribeData> PushRecords;
    // The lock file's section.
    static inline const QString kLockSection = QStringLiteral("TfrmCombiEntrustTrade");
    // The three marks of the pickers' chain.
    TEntrustValidater Valid;

    // Lines of the basket by inter code: all, stocks and futures.
    TStrOrderList BasketList;
    TStrOrderList StockList;
    TStrOrderList FutureList;

protected:
    void customEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct TImportLoad;
    struct TSendJob;
    static void SendBasket(void* Data, const char16_t* Name);
    void EndPass();
    void StartSend();
    void SendFinished(int Word);
    void WaitForSend();
    void BindPickers();
    bool CheckStockRow(QString& Reason, double& RunningCost, bool& Abandon);
    bool CheckFuturesRow(QString& Reason, double& RunningMargin, double& Margin);
    void BuildEntrusts(const QString& InvestType, double Margin);
    void FocusNextPicker(QWidget* From);
    bool TogglePickerLock(TBaseControl* Picker, QPushButton* Button);
    void setupUi();
    void CreateFields();
    void SetRatioMode(bool Amount);
    void ShowBasketMode();
    void ShowPositionMode();
    static void RunImport(void* Data, const char16_t* Name);
    void PrepareImport(TImportLoad& Load);
    void WriteImportRows(TImportLoad& Load);
    void WriteCommonFields(const QString& InterCode, int FundId, int AssetId);
    void WriteChannel(int FundId, const QString& Market);
    void WriteDirection(const QStringList& Directions, const QString& Code);
    void WritePriceType(const QString& Market, const QString& Direction, const QString& Wanted);
    void SetStockEnableBalance(const QString& Market);
    bool ApplyRowRatio();
    bool FinishLoadedRow(double Price, double Amount);
    void SetStockBuyDirection(const QString& Market, const QString& Direction);
    void QueryMarketBalances(int FundId, int AssetId);
    void SetPriceReadOnlyFor(int Row);
    // The steps of PrepareEntrusts.
    struct TNextDay;
    struct TEntrustPass;
    struct TBasketRow;
    int TickedRows() const;
    bool CheckTickedRows(TEntrustPass& Pass, std::unique_lock<std::mutex>& Lock);
    TBasketRow ReadBasketRow() const;
    void NoteNextDay(TEntrustPass& Pass, const QString& Market) const;
    bool AskPriceLimits(const TBasketRow& Row, std::unique_lock<std::mutex>& Lock);
    QString StockRefusal(TEntrustPass& Pass, const TBasketRow& Row) const;
    QString FuturesRefusal(TEntrustPass& Pass, const TBasketRow& Row, double& Margin) const;
    void AddRowEntrusts(TEntrustPass& Pass, const TBasketRow& Row, const QString& InvestType, double Margin);
    std::unique_ptr<TIN_SINGLE_ENTRUST> StockEntrust(const TNextDay& Day, const TBasketRow& Row,
                                                     const TIN_FUTURE_COMBI_ENTRUST& Summary) const;
    std::unique_ptr<TFUTURE_ENTRUST> FutureEntrust(const TBasketRow& Row, const TIN_FUTURE_COMBI_ENTRUST& Summary,
                                                   const QString& InvestType, double Margin) const;
    bool ConfirmEntrusts() const;
    QString Str(const char* Field) const;
    double Num(const char* Field) const;
    void Set(const char* Field, const QVariant& Value);
    int CurrentRow() const;

    TDataGridModel* model_ = nullptr;
    QHash<QString, QStringList> pickLists_;
    bool priceReadOnly_ = false;
    std::shared_ptr<TImportLoad> import_;
    bool positionMode_ = false;
    bool loading_ = false;
    bool sending_ = false;
    bool sendBusy_ = false;
    bool validating_ = false;
    bool ratioApplying_ = false;
    bool editing_ = false;
    bool adding_ = false;
    bool confirmEntrusts_ = true;
    bool fixedInvestType_ = false;
    QString fixedInvestValue_;
    bool rbAppend_ = false;
    bool rbReplace_ = false;
    std::mutex lockA_;
    double balance1_ = 0, balance2_ = 0;
    TfrmAddCombiStock* addDialog_ = nullptr;
    std::shared_ptr<TSendJob> send_;
    QString fundMarkets_;
    bool lockersLoaded_ = false;
};

// Makes this window the positions pane's "平仓" basket (ShowPositionBasket): the pane's
// positions to close, the window's own pickers and locks out of sight.
void InstallPositionBasket();

}  // namespace orders
