#pragma once
// "交易确认" of the interbank dealing desk: the interbank lines dispensed to the dealer (all
// dealers' with right "2" on menu "5910"), coloured by state, narrowed by the status boxes and
// the advanced query, and for the current line its deals with their pledged bonds, the bonds
// it locked and the deals under review. DealMode "1" confirms, "2" reviews; BusinessKind "1"
// bond and repo classes, "2" credit lending.

#include "bank/dealing/dealrules.h"
#include "framework/ui/forms/kwforms.h"

#include <QColor>
#include <QString>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QTableView;
class QTimer;
class QToolButton;
class TKwCheckBox;
class TKwDataSetModel;
class TKWQuery;
class TPageControl;
class TSpinEdit;
class TTabSheet;

namespace bank {

class TfrmInstrBankDialogueQuery;
struct TMergedOffer;

class TfrmDealMgnt : public TKwForm {
    Q_OBJECT
public:
    TfrmDealMgnt(QWidget* AOwner, const QString& DealMode, const QString& BusinessKind);
    ~TfrmDealMgnt() override;

    const QString DealMode, BusinessKind;
    bool HistoryMode = false, NeedCheck = false, Refreshing = false;
    QString NeedCheckClasses, PledgeClasses;
    bool AllowSelfCheck = false, GxCashLinkOn = false, CashTransferOn = false, DialogueOfferOn = false;
    bool InvestTypeShown = false;
    QString SelectText, FromCurrent, FromHistory, WhereText, StatusFilter, ExtraCondition, OrderText;
    TConditionRows cdsCondition;
    // 查询's result, "condition~HisQuery|CurQuery~classes", kept for its next opening, and the
    // miscellaneous-class condition built from it (kept, not put into the instruction query).
    QString QueryCondition, MixedTypeCondition;
    // The colours of the settings, color1 to color7.
    QColor Colours[7];

    TKWQuery *kwqryInstrInfo, *kwqryOutInstrDeal, *kwqryDealMortagage, *kwqryCheckDealInfo, *kwqryEntrust;
    TKWQuery* kwqryCheckDealMortagage;
    TKwDataSetModel *dsInstrInfo, *dsOutInstrDeal, *dsDealMortagage, *dsCheckDealInfo, *dsEntrust;
    TKwDataSetModel* dsCheckDealMortagage;
    QTableView *dbgdInstrInfo, *dbgdOutDeal, *dbgdDealMortagage, *dbgrdhCheckDealInfo, *dbgrdhEntrust;
    QTableView* dbgrdhCheckDealMortagage;
    // The pledged bonds of the current review record.
    QWidget* pnlButtom;
    // The grid the print and show-SQL actions take.
    QTableView* ActiveGrid = nullptr;
    QWidget *pnlInstrOption, *pnlRefreshOption, *pnlColor, *pnlCheck, *pnlChoice, *pnlDetail;
    TKwCheckBox *chkAutoRefresh, *chkComplete, *chkCancel, *chkModify, *chkCheck, *chkFail, *chkCheckCancel;
    TSpinEdit* spedtInterval;
    QLabel* lblLegend[7];
    TPageControl* pgTradeInfo;
    TTabSheet *tsEntrust, *tsDialogueoffer, *tabDealInfo, *tsCheck;
    QPushButton *btnRealDeal, *btnRollback, *btnDealRollBack, *btnDialogueoffer, *kwbtbtnGXCashLinked, *kwbtbtnCheck;
    QToolButton* spbDropDown;
    QMenu* pmQueryCurrent;
    QAction* pmbQueryCurrent;
    QPushButton *btnQuery, *btnInstrDone, *btnFixPrint, *btnCashTransfer, *btnTradePrint, *kwbtbtnChangeBond;
    QPushButton *kwbtbtnRefresh, *kwAdvQuery, *btnPrint, *btnExport, *kwSelect, *btnSetColor, *btnParamSet;
    QAction *actShowSQL, *actRefresh, *actLockAll, *actUnlockAll;
    // The print mode of 打印交易单 (FixPrintType "1" every line not dealt yet, "2" the selected
    // ones) and the grid's popup with its own 打印交易单.
    QToolButton* spbPrintMode;
    QMenu* pmPrintMode;
    QAction *AllPrintMode, *SelectPrintMode, *PrintInstrDeal, *PrintDealSeparator;
    QTimer* tmrAutoRefresh;

    void RefreshInstructions(bool FromTimer = false);
    void QueryInstructionDeals(int DailyInstructionNo, int ModifyIndex, int DealKind, const QString& DateText,
                               int StockSerialNo);
    void QueryDealPledges(const QString& DealNo, const QString& DateText, double SerialNo);
    // The review records of a line, laid out by kind (1 bond, 2 repo, 3 credit lending).
    void QueryCheckDeals(int DailyInstructionNo, int ModifyIndex, int Kind, const QString& DateText, int StockSerialNo);
    void QueryCheckDealMortagage(const QString& DealNo, const QString& DateText, double SerialNo);
    void dsCheckDealInfoDataChange();
    // The review of the current record (DealMode "2"); the button runs it from its tab only.
    void dbgrdhCheckDealInfoDblClick();
    void kwbtbtnCheckClick();
    // The trade ticket of the current deal.
    void btnTradePrintClick();
    // The paper trade tickets of the selected lines (or, in the mode 打印未成交的指令, of every
    // line not dealt yet), through the ticket printer. SelectedOnly: the selection whatever the
    // mode (the grid's popup).
    void btnFixPrintClick(bool SelectedOnly = false);
    void spbPrintModeClick();
    // Each checks its mode's item, keeps it as FixPrintType and prints.
    void AllPrintModeClick() { ChoosePrintMode(AllPrintMode); }
    void SelectPrintModeClick() { ChoosePrintMode(SelectPrintMode); }
    void PrintInstrDealClick() { btnFixPrintClick(true); }
    // The grid popup's items: none in HistoryMode, the lock items only with locks on.
    void ApplyPrintDealMenu();
    // The ticket printer's query over (number, version, serial) tuples "(n,m,s),(...)".
    static QString TradeTicketSql(const QString& Tuples, bool Unexecuted);
    void dsInstrInfoDataChange();
    void dsOutInstrDealDataChange();
    void chkCompleteClick();
    void chkAutoRefreshClick();
    void spedtIntervalChange();
    void tmrAutoRefreshTimer();
    void actShowSQLExecute();
    void btnPrintClick();
    void btnExportClick();
    void kwAdvQueryClick();
    // 查询: the deal query dialog; its history marker switches the instruction query.
    void btnQueryClick();
    void spbDropDownClick();
    // "查询当日全部指令": the condition dropped, the history switch kept.
    void pmbQueryCurrentClick();
    void BuildMixedTypeCondition(QString& Condition) const;
    void btnSetColorClick();
    // "参数定制": the operator's bank parameters of the deal window (not in review).
    void btnParamSetClick();
    void LoadDealColors();
    void SetTradeButtons(bool All, bool Enabled);
    // The instruction query's whole text as it is run now.
    QString InstructionSql() const;
    // The current line's text of a field; empty without rows.
    QString LineText(const char* Field) const;
    int CurrentLine() const;
    // Whether the desk may act on keys and buttons now: its main window in front, no dialog.
    bool MayAct() const;
    // The advanced query dialog; tests answer it.
    std::function<int(TConditionPacket&)> AskAdvQuery;

    // Confirming, completing, reversing.
    QString DealNoCache;
    struct TConfirmedRow {
        int Date = 0, CombiId = 0, InstructionNo = 0, ModifyInstructionIndex = 0, DailyNo = 0, ModifyIndex = 0,
            StockSerialNo = 0;
        QString ReportCode;
    } LastConfirmed;
    struct TDealRow {
        QString DealNo, SerialNo, Source, InstrId, InstrDate, Direction, Date;
    };
    // The repo window this desk opens until the bond and repo entry sets its own.
    static void InstallDealWindows();
    QString GetInstructionDealNo(bool History, const QString& DealStatus, int Date, int DailyNo);
    void dbgdInstrInfoDblClick();
    void btnRealDealClick();
    void PromptInstrDone();
    void btnInstrDoneClick(bool FromButton);
    void btnRollbackClick();
    bool ReverseInstruction();
    bool CheckDealsReversible();
    void btnDealRollBackClick();
    QList<TDealRow> DealRows(bool SelectedOnly) const;
    void btnCashTransferClick();
    // "通知资金联动": the current deal's waiting settlements linked through the cash server.
    void kwbtbtnGXCashLinkedClick();

    // The cooperative locks (parameter 10502 not "0").
    bool ApplyingLocks = false;
    bool LocksOn() const;
    void ApplyLockFlags();
    bool LockInstruction(int Date, int N, const QString& LeadingSql);
    bool UnlockInstruction(int Date, int N);
    bool UnlockInstructions(const QString& Numbers);
    void LockTicked(int Row, bool Ticked);
    void LockAllInstrClick();
    void UnlockAllInstrClick();
    // The cash a lock checks against, in 万元, as the last QueryCashEnable read it.
    double AvailableCash = 0;
    void QueryCashEnable(const QString& Direction, const QString& InterCode, const QString& AmountType, int Speed, int Combi,
                         int Fund);
    bool CheckLockEnable(const QString& BusinClass, const QString& Direction, double Amount, double Interest, double Price,
                         double Balance, int Speed, int Combi, int Fund, const QString& InterCode);
    bool CheckCreditLendingEnable(const QString& BusinClass, const QString& Direction, double Balance, int Speed, int Combi,
                                  int Fund, const QString& InterCode);
    bool CheckRepoCashEnable(const QString& BusinClass, const QString& Direction, double Balance, int Speed, int Combi,
                             int Fund, const QString& InterCode);
    bool CheckBondCashEnable(const QString& BusinClass, const QString& Direction, double Amount, double Interest,
                             double Price, int Speed, int Combi, int Fund, const QString& InterCode);
    bool CheckBatchRepoEnable(int N, int M, int Date);
    bool CheckBatchBondEnable(int N, int M, int Date);
    bool CheckBilateralQuoteEnable(int N, int M, int Date);
    bool CheckLockPositions(int N, int M, int Date, QString& Funds, QString& PledgeSql);
    bool CheckBondPositionEnable(const QString& BusinClass, const QString& Direction, double Need, int Speed, int Combi,
                                 const QString& InvestType, const QString& InterCode);
    bool LockSellBonds(int N, int M, int Date);
    bool UnlockMortagageBonds(int N, int M);
    void QueryEntrustMortagage(int N, int M);
    void tsEntrustShow();
    void kwbtbtnChangeBondClick();

    // Dialogue offers: 发送报价 over the selected lines, the offers of a line on 报价信息.
    TfrmInstrBankDialogueQuery* frmInstrBankDialogueQuery = nullptr;
    void SetupDialogueOfferPage();
    void btnDialogueofferClick();
    // Kind 1 bond, 2 repo; false when the selection cannot go as one offer (reported here).
    bool CollectDialogueOfferInstrs(int Kind, TMergedOffer& Offer);
    void tsDialogueofferShow();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    void ChoosePrintMode(QAction* Mode);
    void ApplyMode();
    void BuildQueryParts();
    void tabDealInfoShow();
    void tsCheckShow();
    void chkCheckClick();
    void QueryCheckDealsOfLine();
    int CurrentCheckRecord() const;
    QString CheckText(const char* Field) const;
    void LayoutDealColumns(int DealKind);
    int DealKindOfLine() const;
    void SetCheckRecordsVoid();
    // The operator whose lines alone a lock may take; -1 for any.
    qint64 OwnLineOperator() const;
    bool IsPledgeLine(const QString& BusinClass, const QString& Direction) const;
    bool LockRow(int Row, bool All, QString& Refusal);
    bool CheckRowCash(int Row, bool All, QString& Refusal);
    bool CheckCashShortfall(bool Repo, double Need, const QString& Direction, const QString& InterCode, int Speed, int Combi,
                            int Fund);
    bool creating_ = true, tabShown_ = false;
};

}  // namespace bank
