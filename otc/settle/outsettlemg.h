#pragma once
// "交收管理": the settlement window with its current desk ("交收管理"), its review page and its
// history desk ("历史交收查询"); the desk's list of pending settlements narrowed by the status
// boxes and "高级查询", the record's detail, currents and deal pages, and the personal
// parameters ("场外交收个人参数设置").

#include "framework/data/middleware/kwpackage.h"
#include "framework/data/query/sqlvalue.h"
#include "framework/ui/forms/kwforms.h"
#include "orders/queries/frmsearchformbase.h"
#include "otc/settle/dealinfo.h"
#include "otc/settle/outsettlerules.h"
#include "otc/settle/settlelink.h"
#include "otc/settle/settlerun.h"

#include <QHash>
#include <QString>

#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QPushButton;
class QTableView;
class QToolButton;
class TBaseControl;
class TBcAsset;
class TBcFund;
class TBcMarket;
class TBcStockCode;
class TKwCheckBox;
class TDataGridModel;
class TKwDateTimePicker;
class TKWQuery;
class TPageControl;
class TTabSheet;

namespace otc {

class TfmOutSettleChk;

// The advanced search of one desk; it lives as long as the desk, so its conditions stay.
class TfmSearchOutSettle : public orders::TfrmSearchFormBase {
    Q_OBJECT
public:
    TfmSearchOutSettle(QWidget* Owner, bool History);
    const bool History;
    TKwDateTimePicker *dtpMinTrade, *dtpMaxTrade, *dtpMinSettle, *dtpMaxSettle;
    TBcFund* BcFund1;
    TBcAsset* BcAsset1;
    TBcMarket* BcMarket1;
    TBaseControl *cboChkSettleStatus, *cboChkBusinType, *cboChkBusinFlag, *cboChkSettleType, *cboChkTrust;
    QLineEdit *edtConfirmSeq, *edtBankAccount, *edtDays;
    TBcStockCode* BcStockCode1;
    QWidget* pnlFavorite;
    QPushButton* spbFav;
    QString BusinClasses;
    QString AllFunds;
    TSettleSearch Picked() const;
    void RefillBusinFlags();
    void UncheckTradeDates();
    void UncheckSettleDates();

protected:
    void LoadConditions() override;
    void ResetConditions() override;
    bool CheckConditions() override;
    void FormShow() override;
};

// Edits the seven personal parameters of a package; OK hands them back.
class TfmOutSettleOpCon : public TKwForm {
    Q_OBJECT
public:
    explicit TfmOutSettleOpCon(QWidget* Owner = nullptr);
    TkwPackage Package;
    QCheckBox *chkApply, *chkBank, *chkDVP, *chkApplyPrintPurpose, *chkDividentSet, *chkAutoRefresh;
    QLineEdit* edtPath;
    QPushButton *btnPath, *kwbtbtnOk, *kwbtbtnCancel;
    void LoadOpConfig(const TkwPackage& From);
};
// The values of one column (from 0) of a select's rows joined by Separator; empty when it fails
// (told as a debug message).
QString JoinColumnValues(const QString& Sql, int Column, const QString& Separator, const TSqlBinds& Binds = {});
// The originating numbers (Column 0) of the record's non-investment batch, newest first;
// Columns -1 and -2 are refused.
bool GetRelateOriginal(int Column, const TSettleRecord& Row, bool History, QString& List);

// The dialog over Package; true with the package changed when it closed with OK.
bool ShowOpConfigDialog(TkwPackage& Package, int Mode);

class TfmOutSettleMg : public TKwForm {
    Q_OBJECT
public:
    // Mode 0 current, 1 history; Text is kept and never read.
    TfmOutSettleMg(QWidget* Owner, int Mode, const QString& Text);
    ~TfmOutSettleMg() override;

    const int Mode;
    bool History() const { return Mode == 1; }
    // The system settings, read once at creation.
    TSettleSettings Settings;
    bool SettleBusiness = false;
    QString Rights, BusinClasses;
    TSettlePersonal Personal;
    bool Creating = false, ListReady = false;
    int DealSerial = 0;

    QPushButton *btnAstSettle, *btnStkSettle, *btnPrint, *btnDelay, *btnConfirm, *btnSettleFail, *btnTradeLink;
    QToolButton *btnCash, *btnStock, *btnModifyPaperNo, *btnfail, *btnLink;
    QPushButton *btnSearch, *btnRefresh, *btnExport, *btnOpConfig, *kwFieldSelect, *btnPrint2;
    QMenu *pmOutSettle, *pmSelect;
    QAction *N1, *N2, *N3, *pModifyPaperNo, *N4, *N5, *N6, *N7, *N8;
    QTableView* dbehOutSettle;
    TKWQuery *qryOutSettle, *qrySettleCurrents, *kwQryDealData, *kwqryDealedNos;
    TDataGridModel *dsOutSettle, *dsSettleCurrents;
    TKwCheckBox *chkCshUnSettle, *chkCshSettled, *chkStkUnsettle, *chkStkSettled, *chkCshUnCheck, *chkCshChecked,
        *chkStkUnCheck, *chkStkChecked, *chkUnPrint, *chkRBCur;
    QLabel* lblRB;
    QLineEdit *edtRecCount, *txtRecOpenBank;
    QLabel* lblRecOpenBank;
    TPageControl* pgcSettle;
    TTabSheet *tsDetail, *tsCurrents, *tsDeal;
    QTableView* dbehSettleCurrents;
    QGroupBox* grpBaseInfo;
    QWidget* pnlMortagage;
    QTableView* dbehMortagage;
    TKWQuery* kwQryHgMortagage;
    TDataGridModel* dsMortagage;
    std::unique_ptr<TDisplayManager> DisplayManager;
    TfmSearchOutSettle* Search = nullptr;

    void RefreshSettleList(bool ShowDialog);
    TSettleBoxes Boxes() const;
    QString ListCondition() const;
    TSettleRecord CurrentRecord() const;
    TSettleContext CheckContext() const;
    // The same for a record already read from the current row.
    TSettleContext CheckContext(const TSettleRecord& Row) const;
    void ResetDealedNos();
    void dsOutSettleDataChange();
    void LoadSettleCurrents();
    void ShowPendingDetail();
    void ShowDealInfo();
    void LoadDealInfo(const TSettleRecord& Row);
    void FillDealInfo(const TSettleRecord& Row);
    // A field of "交易基本信息" labelled and shown by the current record's kind.
    void ArrangeDealLabel(QWidget* Control);
    // A field of "成交信息" by its caption.
    QLineEdit* DealField(const QString& Caption) const;
    void btnOpConfigClick();
    // The lock cell changed to Value ("1" lock, "0" unlock); false when refused or failed.
    bool ChangeLock(const QString& Value);
    // Texts of the list and the currents; a field of "待交收明细" by its caption.
    QString CellText(const TSettleRecord& Row, const QString& Field) const;
    QLineEdit* DetailField(const QString& Caption) const;

    // Settling and tracing back (settledesk.cpp). Content "1" cash, "2" securities; Mode 1
    // settle, -1 trace back, 0 submit for review; Silent asks and tells nothing.
    void btnAstSettleClick();
    void btnStkSettleClick();
    void btnAstTraceBackClick();
    void btnStkTraceBackClick();
    bool RunSettleService(const QString& Content, int Mode, bool Silent, int& Processed);
    bool SettleRelatedRecords(const QString& Content, const QString& Service, bool Silent, int& Processed, int Mode,
                              const QString& Word);
    // Two or more ticked rows; the list then stands on the first ticked one.
    bool HasMultipleSelection();
    // The ticked rows one after the other, silently; the summary is shown after. True when one
    // was processed.
    bool SettleSelected(const QString& Content, int Mode);
    bool TraceBackSelected(const QString& Content);
    QString LastBatchSummary;
    bool RunBatch(const QString& Content, int Mode);
    void AddDealedNo(int Serial);
    // The cash linkage of a record with the settlement cash server (settlelinkdesk.cpp).
    TLinkContext LinkContext() const;
    int CashLinkage(const QString& Request, const TSettleRecord& Row, QString& Text, double Amount);
    int CashLinkageCheck(const QString& Request, const TSettleRecord& Row, QString& Text) const;
    bool GetLinkageSettleAmount(const TSettleRecord& Row, double& Amount, QString& ErrorText);
    bool AskSettleLinkAmount(const TSettleRecord& Row, double& Amount, QString& ErrorText);
    void btnLinkCashClick();
    // The cash-transfer status of the current record and the records of its slip.
    bool updateCashStatus(const QString& Status, QString& ErrorText);
    void N7Click();
    void N8Click();
    // "通知资金划拨": the record's transfer may be carried out once its securities are settled.
    void N6Click();
    void N4Click();
    void N5Click();
    void UpdateDealedRows(const QString& Content, int Mode);
    std::vector<TSettleCurrentRow> SettleCurrentRows() const;
    TActionInputs ActionInputs() const;
    void ApplySettleActions();
    // Pops the desk menu under a main button with only the items its arrow shows.
    void PopDeskMenu(QWidget* MainButton, const QList<QAction*>& Shown);

private:
    // What a batch run reads once for the groups its ticked rows lead: the funds' TA settlement
    // types, the station's stamp and each TA group's members, taken by the group's first run.
    struct TGroupReadAhead {
        TOperationStamp Station;
        QHash<int, QString> TaTypes;
        QHash<QString, TGroupMembers> Members;
    };
    std::unique_ptr<TGroupReadAhead> ReadAhead;
    QString FundTaSettleType(int Fund);
    void ReadGroupsAhead(const QString& Content, int Mode, const std::vector<int>& Rows);
    void BuildControls();
    void FormCreate();
    void SetHistoryLayout();
    // The columns the settings and the history desk hide besides the table's.
    void TitleColumns();
    void SelectAll(int How);
    // The "选择" or "锁定" cell of a row clicked or given Space.
    void ToggleCell(const QModelIndex& Index);
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};

class TfmOutSettleMain : public TKwForm {
    Q_OBJECT
public:
    explicit TfmOutSettleMain(QWidget* Owner = nullptr);
    ~TfmOutSettleMain() override;
    TPageControl* pgcMain;
    TTabSheet *tsOutSettleMg, *tsOutSettleChk, *tsHisOutSettle;
    QAction* actF5;
    TfmOutSettleMg* Current = nullptr;
    TfmOutSettleMg* HistoryDesk = nullptr;
    TfmOutSettleChk* ReviewDesk = nullptr;
    void pgcMainChange();
};

}  // namespace otc
