#pragma once
// "组合委托" of the combination trading window: the instructions ticked in the instruction pane
// become entrust rows, one per instruction, priced and sized by the trader's rules; every row
// carries its check in "提示信息", and "确定" sends the ticked rows in one call.

#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/ui/forms/kwforms.h"
#include "orders/services/entrust/uentrustpublic.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;
class QToolButton;
class TKwUpDown;
class TKwDataSet;
class TDataGridModel;
class TKwTranWinControl;

namespace trendform {
class TFrmTrendForm;
}

namespace orders {

class TfrmMainEntrustQuery;
class TfrmMainInstrQuery;
struct RMainInstrData;

// ----- the rules, apart from the grid ------------------------------------------------------

// What one row's amount is made of. Unit is the buy unit on the buy direction "1", the stock
// type's lot on the sell direction "2".
struct TCombiAmountInput {
    int Mode = 1;  // 1 ratio of the unfilled rest, 2 of the instruction amount
    double Ratio = 100;
    QString Direction;
    double InstrAmount = 0, Entrusted = 0;
    double Unit = 0;
    bool OddLot = true;
};
// The amount, or nothing for a mode other than 1 and 2. A unit of 0 gives 0: the row check
// then reports the unit.
bool CombiRowAmount(const TCombiAmountInput& In, double& Amount);

struct TCombiPriceRules {
    int BuyRule = 0, SaleRule = 0;
    double BuyLastTicks = 0, BuyInstrTicks = 0, SaleLastTicks = 0, SaleInstrTicks = 0;
};
// The price of a new row: BuySide 1 buys, 2 sells; Tick gives the step at a price. Instruction
// price types other than "1" and "5", and rules outside 0..2, give 0 (the trader types it).
double CombiEntrustPrice(const TCombiPriceRules& Rules, const QString& InstrPriceType, int BuySide, double LastPrice,
                         double InstrPrice, const std::function<double(double)>& Tick);

// Everything one row check reads, resolved from the caches beforehand.
struct TCombiRowCheck {
    QString Market, Direction, StockType, PriceTypeName, PriceTypeKey, Side, InstrPriceType;
    double Price = 0, Amount = 0, Up = 0, Down = 0, UpRatio = 0, DownRatio = 0, InstrPrice = 0;
    double InstrAmount = 0, Entrusted = 0, EnableAmount = 0;
    int BuyUnit = 0, SaleUnit = 0;
    QString Flag = QStringLiteral("0");        // market-price flag of the price type
    double Tick = 0;                           // price step at the price
    bool LimitsExempt = false;                 // Shenzhen types without limits
    QString LimitParam = QStringLiteral("1");  // system parameter 20211
    bool AutoRound = false;
    bool CheckSecurities = false;
    QString Stockholder, Channel;
};
// The memo (its last "|" dropped); Amount may come back lowered to the unit.
QString CombiRowMemo(const TCombiRowCheck& In, double& Amount);

// The buy side: "5" and "6" by flag "2", the others by flag "1".
bool BuySideOfDirection(const QString& Direction, const QString& Flag);
// A board label's text as a number; false for the empty book's "——" and any other text.
bool BookLabelNumber(const QString& Text, double& Value);

// ----- the grid ----------------------------------------------------------------------------

class TfrmCombiEntrust : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmCombiEntrust(QWidget* owner = nullptr);
    ~TfrmCombiEntrust() override;

    QGroupBox* grpCombiEntrust;
    QLabel* lblRecNum;
    QRadioButton* rbNoComplete;
    QLineEdit* BcLabelEdit2;
    TKwUpDown* udNoComplete;
    QRadioButton* rbInstrAmount;
    QLineEdit* BcLabelEdit1;
    TKwUpDown* udInstrAmount;
    QPushButton* kwbitbtnInstEnt;
    QPushButton* KwBitBtn1;
    QPushButton* btnNo;
    QTableView* dbgrdhEntrust;
    TKwDataSet* kwqrybase;
    TKwTranWinControl* KwTranWinControl1;
    QLabel* Image1;
    QPushButton* sbSetParam;
    QPushButton* btnYes;
    QWidget* pnlButAmount;
    QToolButton* btnAllAmount;
    QToolButton* btnAmount2;
    QToolButton* btnAmount3;
    QTimer* Timer1;

    TfrmMainInstrQuery* InstrPane = nullptr;
    TfrmMainEntrustQuery* EntrustPane = nullptr;
    QPointer<trendform::TFrmTrendForm> QuoteBoard;
    std::function<void(QObject*)> InstrSource;
    int DecimalDigits = 0;
    QString RatioFormat = QStringLiteral("0");
    double RatioStep = 1;
    int AccountMode = 1;
    bool CheckSecurities = false, CheckCash = false;
    TCombiPriceRules PriceRules;
    bool OddLot = true, CascadeOn = true;
    bool AutoRoundAmount = false, SecondConfirm = true, ResultConfirm = true;
    QStringList AddedPrices;
    QString CascadeNew, CascadeCode, CascadeDirection, CascadeOld;
    int ShareTarget = 1;

    // Quote board link.
    bool RowChanged = false;
    int TickCount = 0;
    bool ForceRefresh = false;
    QString LastShownCode, LastRefreshedCode;
    int QuoteRequest = -999;
    bool NeedLotUnit = false;
    double LotUnit = 100;
    int BoardSwitches = 0;

    void SetInstrSource(std::function<void(QObject*)> Operation, TfrmMainInstrQuery* Pane);
    void LoadParameters();
    void AddInstructionRow(QObject* Sender, const RMainInstrData& Instr);
    void GenerateEntrusts();
    void BuildPriceTypeLists();
    void ComputeRowAmount(int Mode, double Ratio);
    double ComputeEntrustPrice(const RMainInstrData& Instr, int BuySide) const;
    void RecalcAllAmounts();
    void UpdateRowCount();
    void ShowBusy();
    void HideBusy();
    void EndOperation(int Code);

    void ValidateRow(bool KeepSelection);
    void CascadePrice(const QString& InternalCode, const QString& Direction, double Price);
    // The grid's edits as the cells hand them over; false when the text was refused.
    bool SetPriceTypeText(int Row, const QString& Name);
    bool SetPriceText(int Row, const QString& Text);
    bool SetAmountText(int Row, const QString& Text);
    void SetSelected(int Row, bool On);
    void CurrentRowMoved(int Row);
    bool PriceReadOnly(int Row) const;
    QStringList PriceTypeNames() const { return priceTypeNames_; }

    void kwbitbtnInstEntClick();
    void btnNoClick();
    void KwBitBtn1Click();
    void rbNoCompleteClick();
    void rbInstrAmountClick();
    void StepRatio(QLineEdit* Edit, bool Up);
    void TakeShare(double Share);
    void sbSetParamClick();

    // Sending.
    void btnYesClick();
    void SendCombiEntrusts();
    static void ShuffleEntrusts(std::vector<std::unique_ptr<TIN_SINGLE_ENTRUST>>& Records, int Factor,
                                int* Rounds = nullptr);
    std::vector<std::unique_ptr<TIN_SINGLE_ENTRUST>> Records;
    std::vector<RSubscribeData> PushRecords;
    std::vector<RSubscribeInstrData> InstrPushRecords;
    QStringList SuccessLines, FailLines, AcceptedKeys, SuspendedList;
    int SuccessCount = 0, FailCount = 0, LastErrCode = 0;
    QString LastErrMsg, ReplyText;
    bool Busy = false, Sending = false;

    // The board.
    void Timer1Timer();
    void SwitchBoard(const QString& Market, const QString& ReportCode, const QString& InternalCode, const QString& Name,
                     double YesterdayClose, double Up, double Down, double UpRatio, double DownRatio);
    void TakeBookPrice(QLabel* Label);
    void TakeBookVolume(QLabel* Label);

    QString Str(const char* Field) const;
    double Num(const char* Field) const;
    void Set(const char* Field, const QVariant& Value);
    int CurrentRow() const;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The ratio row's buttons: beside the captions, or under them where the row has no room.
    QWidget* ratioButtons_ = nullptr;
    // The two ratio blocks and the buttons, in their order, and the row each stands in.
    std::vector<QWidget*> ratioParts_;
    std::vector<int> ratioRowsOf_;
    void PlaceRatioButtons();
    struct TFundDate {
        bool next = false;
        int valid = 0, marketValid = 0;
    };
    void setupUi();
    void CreateFields();
    void SetPriceType(const RMainInstrData& Instr);
    void ApplyBalance();
    void GoTo(int Row);
    bool RatioOf(int& Mode, double& Ratio) const;
    void CenterImage();
    TFundDate GetFundDateInfo(int Fund, const QString& Market);
    // The steps of SendCombiEntrusts.
    struct TSnapshot;
    std::vector<TSnapshot> SetEntrustLst() const;
    bool AskOvernightAndSuspended(const std::vector<TSnapshot>& Rows, std::vector<bool>& IsSuspended, bool& RemoveSuspended);
    static bool AskPriceLimits(const std::vector<TSnapshot>& Rows);
    void SetInstructionEnt(const std::vector<TSnapshot>& Rows, const std::vector<bool>& IsSuspended, bool RemoveSuspended);
    bool ConfirmRecords() const;
    void ShuffleWhenFair();
    void CallCombiEntrust();
    void ShowSendResult();
    bool CheckLimitsAtSend();

    TDataGridModel* model_ = nullptr;
    QStringList priceTypeNames_, priceTypeKeys_;
    std::map<int, TFundDate> fundDates_;
    bool loading_ = false, checking_ = false, recalculating_ = false, deleting_ = false, priceEditing_ = false;
    bool sent_ = false;
};

TfrmCombiEntrust* CreateCombiEntrustPane(QWidget* Panel, TfrmMainInstrQuery* InstrPane, TfrmMainEntrustQuery* EntrustPane,
                                         int DecimalDigits, trendform::TFrmTrendForm* QuoteBoard);

}  // namespace orders
