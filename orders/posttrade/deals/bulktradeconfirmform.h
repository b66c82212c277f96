#pragma once
// The deal-confirmation page of the bulk-trade ("E") and fixed-income ("I") windows: the
// instructions of its class dispensed to the trader, narrowed by the status boxes and the
// advanced query (also over yesterday's tables), coloured by state, with the seats a line
// trades on, printed and exported. The deal entry, the locks and the review records come with
// their own parts of the page; the locks of the lines (10502) and the review records of the
// review modes (60037) are here.

#include "framework/data/query/sqlvalue.h"
#include "framework/ui/forms/kwforms.h"
#include "framework/ui/templates/templatepublic.h"

#include <QSet>
#include <QString>

#include <functional>

class QAction;
class TDataGridModel;
class QFormLayout;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;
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
class TKWQuery;
class TKwCheckBox;
class TPageControl;
class TSpinEdit;
class TTabSheet;
namespace orders {

class TBulkTradeConfirmForm : public TKwForm {
    Q_OBJECT
public:
    TBulkTradeConfirmForm(QWidget* Owner, const QString& Mode);

    const QString Mode;
    bool HistoryFlag = false;
    QString CombiList, ExtraCondition;
    TConditionPacket cdsCondition;
    bool Loading = false;
    QString LockFreezeModes;
    bool CounterpartyRequired = false;
    QString AmountUnit = QStringLiteral("0");

    TKWQuery* kwqryInstr;
    TDataGridModel* dsInstr;
    QTableView* dbgrdInstr;
    QPushButton *btnQuery, *btnAdvQuery, *btnPrint, *btnExport, *btnParamSet;
    TKwCheckBox *chkEntrustFinished, *chkDealFinished, *chkShowModified, *chkShowCanceled, *chkAutoRefresh;
    TSpinEdit* spedtRefresh;
    QTimer* tmrRefresh;
    QAction *actRefresh, *actShowSql;
    TPageControl* pgInfo;
    TTabSheet *tsEnableInfo, *tsCheckInfo;
    // The deal entry panel at the bottom right.
    QWidget* pnlDeal;
    QFormLayout* frmDeal;
    TBcFund* bcfund;
    TBcAsset* bcAsset;
    TBcCombi* BcCombi;
    TBcDictionary* bcInvestType;
    TBcStockCode* bcStockCode;
    TBcEntrustDirection* fmEntrustDirection;
    TBcStockHolder* bcstckhldr;
    TBcTradeseat *bcHoldSeat, *bctradeseat;
    TBaseControl* bcTradeRival;
    TKwEdit *edtPrice, *edtAmount, *edtParAmount, *edtBalance, *edtDealNo, *edtEngagedNo, *edtRivalSeat;
    QLabel *lblPrice, *lblAmount, *lblBalance, *lblDealNo, *lblEngagedNo, *lblRivalSeat, *lblSettleSpeed;
    QLabel *txtPriceUnit, *txtAmountUnit, *txtBalanceUnit;
    QWidget* pnlSettleSpeed;
    QRadioButton *rbT1, *rbT0;
    QPushButton *btnConfirm, *btnReset;
    // The availability figures of "可用信息"; the two amount labels change with the direction.
    TKwEdit *edtCostPrice, *edtEnableAmount, *edtEnableBalance, *edtCurrentAmount, *edtCanBuyAmount, *edtTotalFee,
        *edtUpPrice, *edtDownPrice;
    QLabel *lblEnableAmount, *lblCanBuyAmount, *lblTotalFee;
    // The instruction a double click put on the panel, and the figures worked out for it.
    struct TSelectedInstr {
        int FundId = 0, CombiId = 0, AssetId = 0, DailyNo = 0, ModifyIndex = 0, Date = 0;
        int BeginDate = 0, EndDate = 0, BeginTime = 0, EndTime = 0, SettleSpeed = 0, RivalNo = 0;
        QString InterCode, Market, Direction, InvestType, EntrustStatus, DealStatus, InstrStatus, TargetType, Summary;
        double Interest = 0, LimitPrice = 0, Amount = 0, Balance = 0;
        double EntrustedAmount = 0, EntrustedBalance = 0, DealtAmount = 0, DealtBalance = 0;
        QString StockholderId, SeatId;
        double FactPrice = 0, EnteredAmount = 0;
        QString BalanceKind, AmountKind;
        // The last availability replies: the cash of both kinds.
        double T0Balance = 0, TnBalance = 0, T0Amount = 0, TnAmount = 0;
        double BondInterest = 0;
        bool DirectionAllowed = false;
    } Selected;
    // A double click on a line of the list: the live line onto the panel, prefilled.
    void dbgdOrderDblClick(int Row);
    void fmEntrustDirectionChange();
    void RefreshAvailability();
    void RefreshAvailableBalance(int DailyNo);
    void RefreshAvailableAmount(int DailyNo);
    void ShowCounterDirectionAmount(const QString& Direction);
    void CalcTotalFee(double Price, double Amount);
    // "确认": the line read again and checked, then filed as a review record in a review mode
    // (60037), else sent as a bulk-trade entrust or recorded as a fixed-income deal.
    void btnOutApplyExeClick();
    // The panel's figures as one entrust of class "E" with the counterparty's seat and the
    // engaged number, confirmed and reported by the common send; the page refreshed on success.
    void SendBulkTradeEntrust();
    bool RunRiskTrial();
    void RecordFixedIncomeDeal();
    // The cash a confirmation may spend (amount type "1").
    double GetConfirmAvailableBalance();
    // The editors' checks; Valid false keeps the focus in the editor.
    void edtPriceValidate(bool& Valid);
    void edtAmountValidate(bool& Valid);
    void edtParAmountValidate(bool& Valid);
    void edtBalanceValidate(bool& Valid);
    void edtEngagedNoValidate(bool& Valid);
    void bcstckhldrValidate(bool& Valid);
    void ResetDealEntry();
    void ClearAvailabilityPanel();
    void btnResetClick();
    // Amounts in units ("0") or lots of ten ("1"): which editor shows, its unit and the review title.
    void ApplyAmountUnitShow();
    void btnParamSetClick();
    // An empty item, then the fund's counterparties of kinds "3,4".
    void bcTradeRivalRefresh();

    // Hidden pickers that find the seats of a line.
    TBcTradeseat* bcTradeSeat;
    TBcStockHolder* bcStockHolder;
    TBcTradeseat* bcHolderSeat;

    // The statement of the list as the boxes, the flags and the extra condition give it.
    // The instruction list's statement; Binds gets its values.
    QString InstructionSql(TSqlBinds& Binds) const;
    void RefreshInstructions();
    // The three seat columns of every row ("N/A" over history).
    void FillSeatColumns();
    void chkDealFinishedClick();
    void chkEntrustFinishedClick();
    void chkAutoRefreshClick();
    void spedtRefreshChange();
    void tmrRefreshTimer();
    void actShowSqlExecute();
    void btnAdvQueryClick();
    void btnPrintClick();
    void btnExportClick();
    // Whether keys and the timer may act: the main window in front, no dialog, the page usable.
    bool MayAct() const;
    // The condition dialog; tests and journeys answer the real one.
    std::function<int(TConditionPacket&, QString&, bool&, const QString&)> AskCondition;
    // How many times the seat pickers were filled, over all refreshes.
    int SeatPickerFills = 0;
    // How many dialog keys the host handed over.
    int DialogKeysTaken = 0;

    // Locks. The lock column is ticked and cleared by a click on it.
    QMenu* pmInstr;
    QAction *actLockAll, *actUnlockAll;
    bool LocksOn() const;
    void FillLockFlags();
    void kwqryInstrB_LOCK_FLAGChange(int Row, bool Ticked);
    bool LockInstruction(int Date, int DailyNo);
    bool UnlockInstruction(int Date, int DailyNo);
    bool UnlockInstructionList(int Date, const QString& List);
    void LockAllInstrClick();
    void UnlockAllInstrClick();
    // The capital reserved by a lock in a lock-freeze mode (60405). No freeze service exists:
    // nothing is reserved, so the step fails and the line stays free.
    bool FreezeCapitalForLock(int Row);
    bool LockTicked(int Row) const;

    // Review records of the current line, by the three boxes.
    TKWQuery* kwqryCheckInfo;
    TDataGridModel* dsCheckInfo;
    QTableView* dbgrdCheckInfo;
    TKwCheckBox *chkShowPassed, *chkShowRefused, *chkShowPassedFailed;
    QString ReviewRecordsSql(TSqlBinds& Binds) const;
    void QueryReviewRecords();

protected:
    void customEvent(QEvent* Event) override;

private:
    void setupUi();
    void FormCreate();
    void ApplyReviewSettings();
    void SetTitles();
    void SetupDealPanel(QWidget* Parent);
    void SetupAvailability();
    void SetRowShown(QWidget* Field, bool Shown);
    void SetLockTick(int Row, bool Ticked);
    int OperatorNumber() const;
    void ShowColumn(const QString& Field, bool Shown);
    void ApplyColumns();
    QSet<QString> hiddenFields_;
    QString amountTitle_ = QStringLiteral("数量");
    bool creating_ = true;
};

}  // namespace orders
