#pragma once
// The futures pre-entrust monitor "预埋单监控": the operator's orders the back office holds
// for release (named query "FuturePreEntrust"), narrowed by five status boxes, each with its
// condition in words and a stepped batch folded into one row; below the list the entrusts that
// the ticked pre-entrusts launched, kept current by the entrust store. The entry forms hand it
// their new pre-entrusts at once.

#include "futures/preentrust/frmfuturepreentrustview.h"
#include "futures/services/futuresend.h"

#include <QHash>
#include <QMap>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QModelIndex;
class QPushButton;
class QSpinBox;
class QTableView;
class QTimer;
class TGridPrinter;
class TKwDataSet;
class TDataGridModel;

namespace futures {

struct TPreEntrustSearchItems;
class TfrmSearchDefinePreEntrust;
class TfrmPreBatchExecute;

// One row of the monitor's list.
struct RFuturePreEntrustData {
    int l_date = 0;
    int L_DAILY_INSTRUCTION_NO = 0, L_INDEX_DAILY_MODIFY = 0, L_FUND_ID = 0, L_BASECOMBI_ID = 0;
    QString C_INVEST_TYPE, VC_INTER_CODE, C_ENTRUST_DIRECTION, C_PRICE_MODE;
    double EN_ENTRUST_PRICE = 0, EN_OFFSET_PRICE = 0;
    int L_ENTRUST_AMOUNT = 0, L_BATCH_SERIAL_NO = 0;
    QString VC_BROKER_NO, VC_CHANNEL_NO;
    int L_OPERATOR_NO = 0;
    QString C_LAUNCH_FLAG, C_TRIGGER_TYPE;
    int L_TRIGGER_NUM = 0;
    QString C_TRIGGER_MODE;
    double EN_TRIGGER_VALUE = 0;
    QString VC_ENTRUST_SERIALS;
    int L_NUM = 0;
    double EN_FLOAT_VALUE = 0;
    int L_BEGIN_DATE = 0, L_END_DATE = 0;
    QString C_ENTRUST_TYPE, C_STATUS;
    int L_DEAL_AMOUNT = 0, L_SERIAL_NO = 0;
    QString VC_CODE_NAME;
    int L_DIRECT_OPERATOR = 0;
    QString C_MARKET_NO;
    int Unused1 = 0;
    QString Unused2;
    int L_ASSET_ID = 0, L_BEGIN_TIME = 0, L_END_TIME = 0;
    QString C_CLOSE_TYPE, VC_STOCKHOLDER_ID, VC_REPORT_SEAT;
};

// The summary of a stepped batch, filed under its batch serial number. The entry forms fill
// the ladder (begin and step of price and amount, count); the monitor's collapse fills all.
struct PBatchPreEntrustInfo {
    double BeginPrice = 0, StepPrice = 0;
    int BeginAmount = 0, StepAmount = 0, Count = 0;
    int SerialNo = 0, BatchSerialNo = 0, TotalAmount = 0, TriggeredCount = 0, TriggeredAmount = 0, Interval = 0;
    QString InterCode, InvestType, Serials, Status;
    int Untriggered = 0, Paused = 0, Deleted = 0, Completed = 0, DealAmount = 0;
    QString Direction, Market;
    int OperatorNo = 0, Date = 0;
    QString EntrustType;
};

class TfrmPreEntrust : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPreEntrust(QWidget* owner, bool Lite = false);
    ~TfrmPreEntrust() override;

    // Top bar.
    QPushButton *btnPause, *btnActive, *kwbtbtnDel, *btnRefresh, *btnQuery, *btnPrint, *kwbtbtnSave, *btnSelect, *btnMan,
        *btnShowBatch;
    // The list's bar.
    QPushButton *btnSelectAll, *btnSelectInvert;
    QCheckBox *chkUnTrigger, *chkPause, *chkTrigger, *chkComplete, *chkDelete;
    QCheckBox* chkPreEntrust;
    QSpinBox* sePreEntrust;
    QWidget *pnlTop, *pnl1, *pnlEntrust;
    QTableView* dbgPreEntrust;
    QTimer* tmrPreEntrust;
    TGridPrinter* prntPreEntrust;

    TKwDataSet& Rows() { return *rows_; }
    TfrmFuturePreEntrustViewRoot* EntrustView() const { return FEntrustView; }
    bool IsLite() const { return lite_; }

    void RefreshPreEntrust();
    // New pre-entrusts of an entry form, shown unchecked while the list shows untriggered
    // rows (or no box is ticked); a batch row files its summary under its batch number.
    void AddPreEntrustRows(const std::vector<RFuturePreEntrustData>& Rows, int HighestIndex,
                           const PBatchPreEntrustInfo* BatchInfo);
    const QMap<QString, PBatchPreEntrustInfo>& BatchInfos() const { return FBatchInfos; }
    static QString BatchInfoText(const PBatchPreEntrustInfo& Info);

    // The ticks (by batch serial number) and their launched serials.
    const TPreEntrustSelection& Selection() const { return FSelection; }
    const QString& SelectedSerials() const { return FSelectedSerials; }
    void ToggleRow(int Row);
    void ResetSelection();
    void PushSelectionToView(QObject* Sender);
    // The advanced conditions the search dialog keeps; from its first use every query has them.
    void SetSearchItems(const TPreEntrustSearchItems& Items);

    // Actions on the ticked rows: pause (Result the call's return code, -1 before it),
    // activate, cancel (working launched entrusts withdrawn first) and the manual launch.
    void PausePreEntrusts(int& Result);
    void btnPauseClick();
    void btnActiveClick();
    void CancelPreEntrusts();
    void LaunchManualPreEntrusts();
    // The advanced-condition dialog, made on first use and kept.
    void btnQueryClick();

    // Handlers.
    void btnRefreshClick();
    void btnPrintClick();
    void btnShowBatchClick();
    void btnSelectAllClick();
    void btnSelectInvertClick();
    // A double click on a shown column other than the tick column ticks the row.
    void dbgPreEntrustDblClick(const QModelIndex& Index);
    void chkPreEntrustClick(bool On);
    void sePreEntrustChange(int Seconds);
    void StatusBoxClick();
    void RowChanged();
    bool Busy() const { return FBusy; }
    TfrmSearchDefinePreEntrust* SearchForm() const { return FSearchForm; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    int RunAction(int Kind);
    bool BuildManualEntrust(orders::TFUTURE_ENTRUST& Entrust, QString& Error, TManEntrustInfo& Line);
    bool MarkManualLaunched(const std::vector<TManEntrustInfo>& Lines);
    void UpdateLaunchedSerials(const std::vector<TManEntrustInfo>& Lines);
    void BuildUi();
    void CollapseBatches();
    void RestoreSelection();
    void Tick(bool On);
    bool Ticked() const;
    QString Text(const char* Field) const;
    void FormShow();

    bool lite_;
    std::unique_ptr<TKwDataSet> rows_;
    TDataGridModel* model_;
    std::unique_ptr<TPreEntrustSearchItems> FSearchDialog;
    bool FRefreshLocked = false, FBusy = false, shown_ = false;
    int FConditionMode = 1, FAccountMode = 1;
    QMap<QString, PBatchPreEntrustInfo> FBatchInfos;
    TPreEntrustSelection FSelection;
    QString FSelectedSerials;
    TfrmFuturePreEntrustViewRoot* FEntrustView = nullptr;
    bool FFeedEntrustStore = true;
    TfrmSearchDefinePreEntrust* FSearchForm = nullptr;
    TfrmPreBatchExecute* FBatchWindow = nullptr;
    // The copy of the summary the batch window shows, brought up to date by each reload.
    std::unique_ptr<PBatchPreEntrustInfo> FShownBatch;
    // Margin ratios a manual launch has asked, by account, combination, type, contract, holder.
    QHash<QString, double> FRatios;
};

// The full desk's monitor.
TfrmPreEntrust* CreatePreEntrustMonitor(QWidget* Owner);

}  // namespace futures
