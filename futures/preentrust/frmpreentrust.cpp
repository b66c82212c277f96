#include "futures/preentrust/frmpreentrust.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace futures {

namespace {

struct TBox {
    const char* caption;
    const char* status;
};
const TBox kBoxes[] = {{"未触发", "1"}, {"已暂停", "2"}, {"已触发", "3"}, {"已完成", "4"}};

QString Thousands(double v)
{
    return FormatFloatMask(v, u"#,##0.00");
}

}  // namespace

TfrmPreEntrust::TfrmPreEntrust(QWidget* owner) : QWidget(owner), rows_(std::make_unique<TKwDataSet>())
{
    setObjectName(QStringLiteral("frmPreEntrust"));
    setWindowTitle(QStringLiteral("预埋单监控"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    QCheckBox** boxes[] = {&chkUntriggered, &chkPaused, &chkTriggered, &chkFinished};
    for (int i = 0; i < 4; ++i) {
        *boxes[i] = new QCheckBox(QString::fromUtf8(kBoxes[i].caption), this);
        bar->addWidget(*boxes[i]);
    }
    btnRefresh = new QPushButton(QStringLiteral("刷新"), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    bar->addWidget(btnRefresh);
    bar->addStretch();
    layout->addLayout(bar);
    rows_->SetQueryName(QStringLiteral("FuturePreEntrust"));
    model_ = new TKwDataSetModel(rows_.get(), this);
    dbgPreEntrust = new QTableView(this);
    dbgPreEntrust->setObjectName(QStringLiteral("dbgPreEntrust"));
    dbgPreEntrust->setModel(model_);
    dbgPreEntrust->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgPreEntrust->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgPreEntrust->verticalHeader()->setDefaultSectionSize(20);
    layout->addWidget(dbgPreEntrust);
    connect(btnRefresh, &QPushButton::clicked, this, &TfrmPreEntrust::Reload);
}

TfrmPreEntrust::~TfrmPreEntrust()
{
    dbgPreEntrust->setModel(nullptr);
}

void TfrmPreEntrust::Reload()
{
    QStringList statuses;
    const QCheckBox* boxes[] = {chkUntriggered, chkPaused, chkTriggered, chkFinished};
    for (int i = 0; i < 4; ++i)
        if (boxes[i]->isChecked())
            statuses << QStringLiteral("'%1'").arg(QLatin1String(kBoxes[i].status));
    rows_->SetQueryCondition(statuses.isEmpty() ? QString()
                                                : QStringLiteral("c_status in (%1)").arg(statuses.join(QLatin1Char(','))));
    try {
        rows_->Close();
        rows_->Open();
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), QStringLiteral("提示"));
        return;
    }
    for (rows_->First(); !rows_->Eof(); rows_->Next()) {
        if (rows_->FieldByName(QStringLiteral("c_entrust_type")).AsString() != QLatin1String("2"))
            continue;
        PBatchPreEntrustInfo head;
        head.BeginPrice = rows_->FieldByName(QStringLiteral("en_begin_price")).AsFloat();
        head.StepPrice = rows_->FieldByName(QStringLiteral("en_step_price")).AsFloat();
        head.BeginAmount = int(rows_->FieldByName(QStringLiteral("l_begin_amount")).AsInteger());
        head.StepAmount = int(rows_->FieldByName(QStringLiteral("l_step_amount")).AsInteger());
        head.Count = int(rows_->FieldByName(QStringLiteral("l_total_times")).AsInteger());
        batches_[int(rows_->FieldByName(QStringLiteral("l_batch_serial_no")).AsInteger())] = head;
    }
}

QString TfrmPreEntrust::BatchInfoText(const PBatchPreEntrustInfo& Info)
{
    return QStringLiteral("起始价/增幅：") + Thousands(Info.BeginPrice) + QLatin1Char('/') + Thousands(Info.StepPrice) +
           QStringLiteral("  起始量/增幅：") + QString::number(Info.BeginAmount) + QLatin1Char('/') +
           QString::number(Info.StepAmount) + QStringLiteral("  共：") + QString::number(Info.Count) + QStringLiteral("笔");
}

void TfrmPreEntrust::AddPreEntrustRows(const std::vector<RFuturePreEntrustData>& Rows, int HighestIndex,
                                       const PBatchPreEntrustInfo* BatchInfo)
{
    const bool none = !chkUntriggered->isChecked() && !chkPaused->isChecked() && !chkTriggered->isChecked() &&
                      !chkFinished->isChecked();
    if (!chkUntriggered->isChecked() && !none)
        return;
    if (!rows_->Active())
        Reload();
    if (!rows_->Active())
        return;
    auto set = [&](const char* name, const QVariant& v) {
        for (int i = 0; i < rows_->FieldCount(); ++i)
            if (rows_->Fields(i).FieldName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
                rows_->Fields(i).SetValue(v);
                return;
            }
    };
    const int last = std::min<int>(HighestIndex, int(Rows.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        const RFuturePreEntrustData& r = Rows[size_t(i)];
        rows_->Append();
        set("l_date", r.l_date);
        set("l_fund_id", r.L_FUND_ID);
        set("l_asset_id", r.L_ASSET_ID);
        set("l_basecombi_id", r.L_BASECOMBI_ID);
        set("c_invest_type", r.C_INVEST_TYPE);
        set("vc_inter_code", r.VC_INTER_CODE);
        set("c_market_no", r.C_MARKET_NO);
        set("c_entrust_direction", r.C_ENTRUST_DIRECTION);
        set("c_price_mode", r.C_PRICE_MODE);
        set("en_entrust_price", r.EN_ENTRUST_PRICE);
        set("en_offset_price", r.EN_OFFSET_PRICE);
        set("l_entrust_amount", r.L_ENTRUST_AMOUNT);
        set("l_batch_serial_no", r.L_BATCH_SERIAL_NO);
        set("l_operator_no", r.L_OPERATOR_NO);
        set("c_launch_flag", r.C_LAUNCH_FLAG);
        set("c_trigger_type", r.C_TRIGGER_TYPE);
        set("l_trigger_num", r.L_TRIGGER_NUM);
        set("c_trigger_mode", r.C_TRIGGER_MODE);
        set("en_trigger_value", r.EN_TRIGGER_VALUE);
        set("vc_entrust_serials", r.VC_ENTRUST_SERIALS);
        set("l_num", r.L_NUM);
        set("en_float_value", r.EN_FLOAT_VALUE);
        set("l_begin_date", r.L_BEGIN_DATE);
        set("l_end_date", r.L_END_DATE);
        set("l_begin_time", r.L_BEGIN_TIME);
        set("l_end_time", r.L_END_TIME);
        set("c_entrust_type", r.C_ENTRUST_TYPE);
        set("c_status", r.C_STATUS);
        set("l_deal_amount", r.L_DEAL_AMOUNT);
        set("l_serial_no", r.L_SERIAL_NO);
        set("vc_code_name", r.VC_CODE_NAME);
        set("l_direct_operator", r.L_DIRECT_OPERATOR);
        set("c_close_type", r.C_CLOSE_TYPE);
        set("vc_stockholder_id", r.VC_STOCKHOLDER_ID);
        set("vc_report_seat", r.VC_REPORT_SEAT);
        if (r.C_ENTRUST_TYPE == QLatin1String("2") && BatchInfo) {
            batches_[r.L_BATCH_SERIAL_NO] = *BatchInfo;
            set("vc_batch_info", BatchInfoText(*BatchInfo));
        }
        rows_->Post();
    }
}

}  // namespace futures
