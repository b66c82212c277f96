#pragma once
// Two dialogs of the pre-entrust monitor: "批量委托执行情况", one batch pre-entrust's summary
// with the entrusts it launched so far, paused, activated or cancelled as a whole; and the
// advanced conditions of the full monitor's query.

#include "futures/preentrust/frmpreentrust.h"
#include "orders/queries/frmsearchformbase.h"

#include "framework/ui/forms/kwforms.h"

#include <functional>
#include <memory>

class QCheckBox;
class QPushButton;
class QSpinBox;
class QTableView;
class QTimer;
class TBcDictionary;
class TBcEntrustDirection;
class TBcMarket;
class TBcStockCode;
class TKwDataSet;
class TDataGridModel;
class TKwEdit;

namespace futures {

class TfrmPreBatchExecute : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmPreBatchExecute(QWidget* owner);
    ~TfrmPreBatchExecute() override;

    TKwEdit *edtInvestType, *edtStockName, *edtStockCode, *edtStartPrice, *edtStartAmount, *edtBatchSerial,
        *edtEntrustDirection, *edtStepPrice, *edtStepAmount, *edtTotalNum, *edtTriggerNum, *edtTotalEntrustAmount,
        *edtTriggerAmount, *edtStepTime;
    QPushButton *btnStop, *btnTermination, *btnClose;
    QCheckBox* chkPreEntrust;
    QSpinBox* sePreEntrust;
    QTimer* tmrPreEntrust;
    QTableView* dbgBatchEntrust;
    TKwDataSet& QryBatchEntrust() { return *entrusts_; }

    // The summary shown (the monitor's copy, updated in place by its reloads).
    void SetBatchInfo(const PBatchPreEntrustInfo* Info) { FBatchInfo = Info; }
    const PBatchPreEntrustInfo* BatchInfo() const { return FBatchInfo; }
    std::function<void()> FOnRefresh;

    void ShowBatchInfo();
    void LoadBatchEntrusts();
    // 0 the call went through, -1 declined, else the call's failure code.
    int PauseBatch();
    int ActivateBatch();
    int CancelBatch();
    void btnStopClick();
    void btnTerminationClick();
    void chkPreEntrustClick(bool On);
    void sePreEntrustChange(int Seconds);
    void tmrPreEntrustTimer();

protected:
    void showEvent(QShowEvent* e) override;

private:
    int SendAction(int Kind);
    void QryBatchEntrustAfterOpen();

    const PBatchPreEntrustInfo* FBatchInfo = nullptr;
    std::unique_ptr<TKwDataSet> entrusts_;
    TDataGridModel* model_ = nullptr;
};

class TfrmSearchDefinePreEntrust : public orders::TfrmSearchFormBase {
    Q_OBJECT
public:
    explicit TfrmSearchDefinePreEntrust(QWidget* owner);

    TBcStockCode* bcstckcd1;
    TBcFund* bcfnd;
    TBcAsset* bcAsset;
    TBcEntrustDirection* bcntrstdrctn1;
    TBcDictionary* bcdctnry1;
    TBcMarket* bcmrkt1;
    TBcDictionary* bcdEntrustType;

    // The chosen values, a multi-value picker's keys joined by ",".
    TPreEntrustSearchItems Items() const;

    void InitSearchForm() override;
    void ResetConditions() override;
    void LoadConditions() override;
    void bcfndChange();
};

// "批量平仓设置": the percentage of the positions a batch close-out closes, 0 to 100.
class TfrmBatchPCRatio : public orders::TfrmSearchFormBase {
    Q_OBJECT
public:
    explicit TfrmBatchPCRatio(QWidget* owner = nullptr);

    TKwEdit* edtRatio;
    int Ratio() const;

    void ResetConditions() override;
    bool CheckConditions() override;

protected:
    void FormShow() override;
};

}  // namespace futures
