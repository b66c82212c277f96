#pragma once
// "债券承分销确认": the distribution instructions (class "D") a trader executes, with the deals
// confirmed on the current one ("确认信息") and their reviews ("复核信息"). Mode "1" confirms,
// locks, traces back and prints tickets; mode "2" reviews. The host page embeds it.

#include "framework/ui/forms/kwforms.h"
#include "framework/ui/templates/templatepublic.h"

#include <QString>
#include <QVariantList>

#include <functional>

class QAction;
class QPushButton;
class QTableView;
class QTimer;
class TKwCheckBox;
class TKWQuery;
class TPageControl;
class TSpinEdit;
class TTabSheet;

class TDataGridModel;

namespace otc {

struct TCashAsk;

class TfmPrimaryMarketConfirm : public TKwForm {
    Q_OBJECT
public:
    TfmPrimaryMarketConfirm(QWidget* Owner, const QString& Mode);
    ~TfmPrimaryMarketConfirm() override;

    const QString Mode;
    // Read once at creation.
    bool CashTransferOn = false, SelfReview = false, InvestTypeShown = false, LocksOn = false, AllOperators = false;
    QString LockCheckClasses, NeedCheckClasses;
    bool NeedCheck() const { return NeedCheckClasses.contains(QLatin1Char('D')); }
    bool HistoryMode = false;
    QString SelectText, FromCurrent, FromHistory, WhereText, StatusFilter, OrderText, Advanced;
    QVariantList AdvancedValues;
    TConditionRows cdsCondition;

    TKWQuery *kwqryPrimaryMarketInstr, *kwqryConfirmInfo, *kwqryCheckInfo;
    TDataGridModel *dsPrimaryMarketIns, *dsPrimaryMarketConfirm, *dsCheckInfo;
    QTableView *dbgrdhPrimaryMarketInstr, *dbgrdhPrimaryMarketConfirm, *dbgrdhCheckInfo;
    QWidget *pnlRefresh, *pnl, *pnlChoice;
    TKwCheckBox *chkAutoRefresh, *chkExecuted, *chkModify, *chkInstrCancel;
    TKwCheckBox *chkCheckPass, *chkCheckRefuse, *chkCheckFail;
    TSpinEdit* spedtInterval;
    TPageControl* pgcPrimaryMarketConfirm;
    TTabSheet *tsPrimaryMarket, *tsCheckInfo;
    QPushButton *kwbtbtnPrimaryMarketExe, *btnCheck, *kwbtbtnPrimaryMarketTrace, *kwbtbtnRollBack, *kwbtbtnSend;
    QPushButton *btnQuery, *btnRefresh, *btnPrint, *btnExport, *Button2, *Button1;
    QAction *actRefresh, *pmbQueryCurrent, *pmmShowTraced, *LockAllInstr, *UnlockAllInstr;
    QTimer* tmrAutoRefresh;

    // The instruction statement as it is run now.
    QString InstructionSql() const;
    void RefreshInstructions();
    void dsPrimaryMarketInsDataChange();
    void dsPrimaryMarketConfirmDataChange();
    void dsCheckInfoDataChange();
    void btnQueryClick();
    void pmbQueryCurrentClick();
    void btnPrintClick();
    void btnExportClick();
    void tmrAutoRefreshTimer();
    // Whether the keys and buttons act now: the host's main window in front, no dialog.
    bool MayAct() const;
    // The advanced query; tests answer it (1 with rows, -1 cancelled).
    std::function<int(TConditionPacket&)> AskAdvancedQuery;

    // Locks.
    bool Synchronising = false;
    void SyncLockFlags();
    bool LockInstruction(int Date, int DailyNo);
    bool UnlockInstruction(int Date, int DailyNo);
    bool UnlockInstructions(int Date, const QString& Numbers);
    void LockTicked(int Row, bool Ticked);
    void LockAllInstrClick();
    void UnlockAllInstrClick();
    bool CheckAvailableCash(int Row, TCashAsk& Ask, QString& Message);
    double GetAvailableCash(int FundId, int CombiId, const QString& AmountType);

    // Actions.
    void kwbtbtnPrimaryMarketExeClick();
    void kwbtbtnPrimaryMarketTraceClick();
    void kwbtbtnRollBackClick();
    void kwbtbtnSendClick();
    void Button1Click();
    void Button2Click();
    bool RollBackDeal(bool Whole, QString& Message);

    QString LineText(const char* Field) const;
    QString ConfirmText(const char* Field) const;
    QString CheckText(const char* Field) const;
    int CurrentLine() const;

private:
    void setupUi();
    void ReadSettings();
    void ApplyMode();
    void BuildQueryParts();
    void QueryConfirmations();
    void QueryChecks();
    void VoidCheckRecords(const QString& Extra, const QVariantList& Values);
    bool creating_ = true, destroying_ = false, refreshing_ = false, firstSync_ = true;
    QString operator_;
};

// The advanced query dialog of the frame: 1 with the rows, -1 with a null packet.
int ShowPrimaryMarketQry(TConditionPacket& Conditions, int PageKind);

}  // namespace otc
