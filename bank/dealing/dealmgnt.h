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
class QPushButton;
class QSplitter;
class QTableView;
class QTimer;
class TKwCheckBox;
class TKwDataSetModel;
class TKWQuery;
class TPageControl;
class TSpinEdit;
class TTabSheet;

namespace bank {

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
    // The colours of the settings, color1 to color7.
    QColor Colours[7];

    TKWQuery *kwqryInstrInfo, *kwqryOutInstrDeal, *kwqryDealMortagage, *kwqryCheckDealInfo, *kwqryEntrust;
    TKwDataSetModel *dsInstrInfo, *dsOutInstrDeal, *dsDealMortagage, *dsCheckDealInfo, *dsEntrust;
    QTableView *dbgdInstrInfo, *dbgdOutDeal, *dbgdDealMortagage, *dbgrdhCheckDealInfo, *dbgrdhEntrust;
    // The grid the print and show-SQL actions take.
    QTableView* ActiveGrid = nullptr;
    QWidget *pnlInstrOption, *pnlRefreshOption, *pnlColor, *pnlCheck, *pnlChoice, *pnlDetail;
    TKwCheckBox *chkAutoRefresh, *chkComplete, *chkCancel, *chkModify, *chkCheck, *chkFail, *chkCheckCancel;
    TSpinEdit* spedtInterval;
    QLabel* lblLegend[7];
    TPageControl* pgTradeInfo;
    TTabSheet *tsEntrust, *tsDialogueoffer, *tabDealInfo, *tsCheck;
    QPushButton *btnRealDeal, *btnRollback, *btnDealRollBack, *btnDialogueoffer, *kwbtbtnGXCashLinked, *kwbtbtnCheck;
    QPushButton *btnQuery, *btnInstrDone, *btnFixPrint, *btnCashTransfer, *btnTradePrint, *kwbtbtnChangeBond;
    QPushButton *kwbtbtnRefresh, *kwAdvQuery, *btnPrint, *btnExport, *kwSelect, *btnSetColor, *btnParamSet;
    QAction *actShowSQL, *actRefresh;
    QTimer* tmrAutoRefresh;

    void RefreshInstructions(bool FromTimer = false);
    void QueryInstructionDeals(int DailyInstructionNo, int ModifyIndex, int DealKind, const QString& DateText,
                               int StockSerialNo);
    void QueryDealPledges(const QString& DealNo, const QString& DateText, double SerialNo);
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
    void btnSetColorClick();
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

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    void ApplyMode();
    void BuildQueryParts();
    void tabDealInfoShow();
    void tsCheckShow();
    void QueryCheckDeals();
    void LayoutDealColumns(int DealKind);
    int DealKindOfLine() const;
    bool creating_ = true, tabShown_ = false;
};

}  // namespace bank
