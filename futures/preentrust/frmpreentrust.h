#pragma once
// The futures pre-entrust monitor "预埋单监控": the operator's orders the back office holds
// for release (named query "FuturePreEntrust"), narrowed by four status boxes; the entry
// forms hand it their new pre-entrusts at once.

#include <QMap>
#include <QWidget>

#include <memory>
#include <vector>

class QCheckBox;
class QPushButton;
class QTableView;
class TKwDataSet;
class TKwDataSetModel;

namespace futures {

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

// The head of a stepped batch, filed under its batch serial number.
struct PBatchPreEntrustInfo {
    double BeginPrice = 0, StepPrice = 0;
    int BeginAmount = 0, StepAmount = 0, Count = 0;
};

class TfrmPreEntrust : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPreEntrust(QWidget* owner);
    ~TfrmPreEntrust() override;
    QCheckBox* chkUntriggered;  // "未触发"
    QCheckBox* chkPaused;       // "已暂停"
    QCheckBox* chkTriggered;    // "已触发"
    QCheckBox* chkFinished;     // "已完成"
    QPushButton* btnRefresh;
    QTableView* dbgPreEntrust;
    TKwDataSet& Rows() { return *rows_; }
    // New pre-entrusts of an entry form, shown unchecked while the list shows untriggered
    // rows (or all of them); a batch head goes with its batch rows.
    void AddPreEntrustRows(const std::vector<RFuturePreEntrustData>& Rows, int HighestIndex,
                           const PBatchPreEntrustInfo* BatchInfo);
    const QMap<int, PBatchPreEntrustInfo>& BatchHeads() const { return batches_; }
    // "起始价/增幅：..." of a batch head.
    static QString BatchInfoText(const PBatchPreEntrustInfo& Info);

private:
    void Reload();
    std::unique_ptr<TKwDataSet> rows_;
    TKwDataSetModel* model_;
    QMap<int, PBatchPreEntrustInfo> batches_;
};

}  // namespace futures
