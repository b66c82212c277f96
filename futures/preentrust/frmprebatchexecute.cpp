/*
 * Shows one batch of pre-entrusts and lets the user pause, activate or cancel it; two condition
 * forms follow, one for the monitor's search and one for a close-out percentage. On show, the
 * batch window fills its summary and buttons from FBatchInfo, then queries the batch's entrusts by
 * their serial numbers, and an optional timer repeats that query. The three actions share one send
 * routine, which asks, calls the service and runs FOnRefresh when the reply carries no error.
 * FBatchInfo has to be set before the window is shown, or nothing is filled. The condition forms
 * lean on their base class for the dialog steps and add their own controls, resets and checks.
 */
#include "futures/preentrust/frmprebatchexecute.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/preentrust/preentrustactions.h"
#include "futures/preentrust/preentrusttexts.h"
#include "orders/services/enable/ordercall.h"
#include "framework/data/common/refnames.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>

namespace futures {

namespace {

const QString kHint = QStringLiteral("提示");

// Column counts label and edit pairs, not grid columns: pair 2 puts its label in grid column 4 and
// its edit in 5. The object name is set from Name, and the grey base colour marks the edit as
// read-only.
TKwEdit* SummaryEdit(QWidget* Parent, QGridLayout* Grid, int Row, int Column, const char* Name, const QString& Caption)
{
    auto* label = new QLabel(Caption, Parent);
    Grid->addWidget(label, Row, Column * 2);
    auto* e = new TKwEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->SetReadOnly(true);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, QColor(240, 240, 240));
    e->setPalette(p);
    e->setAutoFillBackground(true);
    label->setBuddy(e);
    Grid->addWidget(e, Row, Column * 2 + 1);
    return e;
}

}  // namespace

// The order in here matters: the dataset exists before the model that reads it, and the signals
// are connected last, so the starting values set on the controls do not run the handlers.
TfrmPreBatchExecute::TfrmPreBatchExecute(QWidget* owner) : TKwForm(owner), entrusts_(std::make_unique<TKwDataSet>())
{
    setObjectName(u"frmPreBatchExecute"_qs);
    SetCaption(QStringLiteral("批量委托执行情况"));
    auto* layout = new QVBoxLayout(this);
    auto* summary = new QWidget(this);
    auto* grid = new QGridLayout(summary);
    edtInvestType = SummaryEdit(summary, grid, 0, 0, "edtInvestType", u"投资类型："_qs);
    edtStockName = SummaryEdit(summary, grid, 0, 1, "edtStockName", u"证券名称："_qs);
    edtStockCode = SummaryEdit(summary, grid, 0, 2, "edtStockCode", u"证券代码："_qs);
    edtStartPrice = SummaryEdit(summary, grid, 1, 0, "edtStartPrice", u"起始价格："_qs);
    edtStartAmount = SummaryEdit(summary, grid, 1, 1, "edtStartAmount", u"起始数量："_qs);
    edtBatchSerial = SummaryEdit(summary, grid, 1, 2, "edtBatchSerial", u"委托批号："_qs);
    edtEntrustDirection = SummaryEdit(summary, grid, 2, 0, "edtEntrustDirection", u"委托方向："_qs);
    edtStepPrice = SummaryEdit(summary, grid, 2, 1, "edtStepPrice", u"价格增幅："_qs);
    edtStepAmount = SummaryEdit(summary, grid, 2, 2, "edtStepAmount", u"数量增幅："_qs);
    edtTotalNum = SummaryEdit(summary, grid, 3, 0, "edtTotalNum", u"总 笔 数："_qs);
    edtTriggerNum = SummaryEdit(summary, grid, 3, 1, "edtTriggerNum", u"已触发笔数："_qs);
    edtTotalEntrustAmount = SummaryEdit(summary, grid, 3, 2, "edtTotalEntrustAmount", u"委托总数："_qs);
    edtTriggerAmount = SummaryEdit(summary, grid, 4, 0, "edtTriggerAmount", u"已触发数量："_qs);
    edtStepTime = SummaryEdit(summary, grid, 4, 1, "edtStepTime", u"每笔间隔："_qs);
    layout->addWidget(summary);

    auto* buttons = new QHBoxLayout;
    btnStop = new QPushButton(u"暂停"_qs, this);
    btnStop->setObjectName(u"btnStop"_qs);
    btnTermination = new QPushButton(u"撤销"_qs, this);
    btnTermination->setObjectName(u"btnTermination"_qs);
    btnClose = new QPushButton(u"关闭"_qs, this);
    btnClose->setObjectName(u"btnClose"_qs);
    buttons->addStretch();
    for (QPushButton* b : {btnStop, btnTermination, btnClose})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    entrusts_->SetQueryName(u"FuturePreEntrustEntrust"_qs);
    model_ = new TDataGridModel(entrusts_.get(), this);
    dbgBatchEntrust = new QTableView(this);
    dbgBatchEntrust->setObjectName(u"dbgBatchEntrust"_qs);
    dbgBatchEntrust->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgBatchEntrust->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgBatchEntrust->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgBatchEntrust->verticalHeader()->hide();
    layout->addWidget(dbgBatchEntrust, 1);
    // Two columns shown; the rest hidden and out of the column chooser.
    static const TDataGridColumn kColumns[] = {
        {"l_entrust_serial_no", kwfield::ftInteger, 0, "委托序号", "", 0, true, 67},
        {"vc_entrust_info", kwfield::ftString, 0, "信息", "", 0, true, 532},
        {"c_entrust_status", kwfield::ftString, 0, "委托状态", "", 0, false},
    };
    InstallColumns(dbgBatchEntrust, model_, kColumns);
    // Runs again after each model reset, because the columns follow the fields of the dataset just
    // opened. Model column c is taken to be dataset field c, so the two must keep the same order.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        TDBGridEhFeatures* g = TDBGridEhFeatures::Of(dbgBatchEntrust);
        for (int c = 0; g && c < model_->columnCount(); ++c)
            if (dbgBatchEntrust->isColumnHidden(c))
                g->SetSelectVisible(entrusts_->Fields(c).FieldName().toLower(), false);
    });

    auto* bottom = new QHBoxLayout;
    chkPreEntrust = new QCheckBox(u"自动刷新   频率"_qs, this);
    chkPreEntrust->setObjectName(u"chkPreEntrust"_qs);
    sePreEntrust = new QSpinBox(this);
    sePreEntrust->setObjectName(u"sePreEntrust"_qs);
    // The range lets in zero and negative values; both handlers below treat these as no refresh
    // instead of the spin box refusing them.
    sePreEntrust->setRange(INT_MIN, INT_MAX);
    sePreEntrust->setValue(60);
    sePreEntrust->setEnabled(false);
    bottom->addWidget(chkPreEntrust);
    bottom->addWidget(sePreEntrust);
    bottom->addWidget(new QLabel(u"秒"_qs, this));
    bottom->addStretch();
    layout->addLayout(bottom);
    tmrPreEntrust = new QTimer(this);
    // Matches the 60 seconds set above. The value was set before any handler was connected, so the
    // interval has to be given here by hand; change the two together.
    tmrPreEntrust->setInterval(60000);

    connect(btnStop, &QPushButton::clicked, this, &TfrmPreBatchExecute::btnStopClick);
    connect(btnTermination, &QPushButton::clicked, this, &TfrmPreBatchExecute::btnTerminationClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(chkPreEntrust, &QCheckBox::toggled, this, &TfrmPreBatchExecute::chkPreEntrustClick);
    connect(sePreEntrust, &QSpinBox::valueChanged, this, &TfrmPreBatchExecute::sePreEntrustChange);
    connect(tmrPreEntrust, &QTimer::timeout, this, &TfrmPreBatchExecute::tmrPreEntrustTimer);
    resize(680, 460);
}

// Ticking the box starts the refresh and opens the seconds for editing; clearing it stops the
// timer and locks them. A value of 60 gives an interval of 60000 ms.
void TfrmPreBatchExecute::chkPreEntrustClick(bool On)
{
    tmrPreEntrust->setInterval(std::max(0, sePreEntrust->value()) * 1000);
    sePreEntrust->setEnabled(On);
    sePreEntrust->setBackgroundRole(On ? QPalette::Base : QPalette::Button);
    // A value of 0 gives no ticks.
    if (On && sePreEntrust->value() > 0)
        tmrPreEntrust->start();
    else
        tmrPreEntrust->stop();
}

// Applies a new frequency at once, since QTimer restarts a running timer when its interval
// changes. Going from 5 to 0 stops the ticks, and going from 0 to 5 with the box ticked starts
// them again, as the timer is no longer active by then.
void TfrmPreBatchExecute::sePreEntrustChange(int Seconds)
{
    tmrPreEntrust->setInterval(std::max(0, Seconds) * 1000);
    if (Seconds <= 0)
        tmrPreEntrust->stop();
    else if (chkPreEntrust->isChecked() && !tmrPreEntrust->isActive())
        tmrPreEntrust->start();
}

// A tick reloads the entrust list only; the summary and the buttons keep what ShowBatchInfo last
// set.
void TfrmPreBatchExecute::tmrPreEntrustTimer()
{
    if (FBatchInfo)
        LoadBatchEntrusts();
}

TfrmPreBatchExecute::~TfrmPreBatchExecute()
{
    // The members are destroyed before the child widgets, so the dataset goes while the view and
    // the model still exist. Detaching the view first keeps it from asking the model for rows of a
    // dataset that is gone.
    dbgBatchEntrust->setModel(nullptr);
}

// Qt also sends a show event when a minimised window is restored, so the summary and the list are
// refilled then too, not just on the first opening.
void TfrmPreBatchExecute::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    ShowBatchInfo();
}

// Refills the summary, sets the buttons by the batch status and reloads the list. The click
// handlers call it after an action as well, so it must stand being run many times on one window.
void TfrmPreBatchExecute::ShowBatchInfo()
{
    if (!FBatchInfo)
        return;
    const PBatchPreEntrustInfo& b = *FBatchInfo;
    // Both start as the inter code and are replaced only when the stock cache knows the contract.
    QString code = b.InterCode, name = b.InterCode;
    try {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        if (const RStockinfo* s = stocks->GetStock(b.InterCode))
            code = GbkDecode(s->ReportCode), name = GbkDecode(s->Name);
    } catch (const KwError&) {
        // No cache: the code and name stay empty.
    }
    edtInvestType->setText(CacheCaption(40351, b.InvestType));
    edtStockName->setText(name);
    edtStockCode->setText(code);
    edtStartPrice->setText(FormatFloatMask(b.BeginPrice, u"#,##0.00"));
    edtStartAmount->setText(QString::number(b.BeginAmount));
    edtBatchSerial->setText(QString::number(b.BatchSerialNo));
    edtEntrustDirection->setText(DirectionName(b.Market, b.Direction));
    edtStepPrice->setText(FormatFloatMask(b.StepPrice, u"#,##0.00"));
    edtStepAmount->setText(QString::number(b.StepAmount));
    edtTotalNum->setText(QString::number(b.Count));
    edtTriggerNum->setText(QString::number(b.TriggeredCount));
    edtTotalEntrustAmount->setText(QString::number(b.TotalAmount));
    edtTriggerAmount->setText(QString::number(b.TriggeredAmount));
    edtStepTime->setText(QString::number(b.Interval));
    // The status decides what can be done: 1 and 7 can be paused, 4 can be activated, and any
    // other status disables the button but leaves its caption. Cancelling is open for 1, 4, 6 and
    // 7, so a batch in 6 can be cancelled but neither paused nor activated.
    const QString s = b.Status;
    if (s == u"1" || s == u"7") {
        btnStop->setEnabled(true);
        btnStop->setText(u"暂停"_qs);
    } else if (s == u"4") {
        btnStop->setEnabled(true);
        btnStop->setText(u"激活"_qs);
    } else {
        btnStop->setEnabled(false);
    }
    btnTermination->setEnabled(s == u"1" || s == u"4" || s == u"6" || s == u"7");
    LoadBatchEntrusts();
}

// Queries the entrusts again while keeping the user's row: the current serial number is noted
// before the close and looked up after the open. If it is gone, the first row becomes current.
void TfrmPreBatchExecute::LoadBatchEntrusts()
{
    // Zero means no row to return to; it cannot clash with a real one, since the query asks only
    // for serials above zero.
    qint64 kept = 0;
    if (entrusts_->Active() && !entrusts_->IsEmpty())
        kept = entrusts_->FieldByName(u"l_entrust_serial_no"_qs).AsInteger();
    entrusts_->Close();
    QStringList serials;
    // Parts that are not positive numbers are dropped, and the rest are written anew from their
    // numeric value: "12, x,0,015" becomes 12 and 15. Only digits and commas therefore reach the
    // condition.
    for (const QString& x : (FBatchInfo ? FBatchInfo->Serials : QString()).split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 n = x.trimmed().toLongLong(&ok);
        if (ok && n > 0)
            serials << QString::number(n);
    }
    // With no serials the dataset stays closed and the list empty; going on would build a
    // condition with an empty "in ()".
    if (serials.isEmpty())
        return;
    QString operatorNo;
    GetOperatorNo(operatorNo);
    entrusts_->SetQueryName(u"FuturePreEntrustEntrust"_qs);
    // Two conditions in one string, parted by a space and character 1. The operator number is
    // passed through a number, so "0012" is sent as 12 and text that is no number as 0.
    entrusts_->SetQueryCondition(u"l_operator_no="_qs + QString::number(operatorNo.trimmed().toLongLong()) + u" "_qs +
                                 QChar(0x01) + u"l_entrust_serial_no in ("_qs + serials.join(u',') + u")"_qs);
    entrusts_->Open();
    entrusts_->BeginUpdate();
    // Called by hand after the open, and before the row is restored, because it walks the whole
    // dataset and leaves the cursor at the end.
    QryBatchEntrustAfterOpen();
    entrusts_->EndUpdate();
    if (kept == 0 || !entrusts_->Locate(u"l_entrust_serial_no"_qs, kept))
        entrusts_->First();
    // RecNo counts from 1 and the model's rows from 0, hence the minus one.
    if (model_->rowCount() > 0)
        dbgBatchEntrust->setCurrentIndex(model_->index(entrusts_->RecNo() - 1, 0));
}

// Builds the text of the information column row by row: 委托, the caption of the entrust status,
// then two spaces and the revoke cause if there is one.
void TfrmPreBatchExecute::QryBatchEntrustAfterOpen()
{
    TKwField* info = entrusts_->FindField(u"vc_entrust_info"_qs);
    if (!info)
        return;
    for (entrusts_->First(); !entrusts_->Eof(); entrusts_->Next()) {
        QString text = u"委托"_qs + CacheCaption(40102, entrusts_->FieldByName(u"c_entrust_status"_qs).AsString().trimmed());
        const QString cause = entrusts_->FieldByName(u"vc_revoke_cause"_qs).AsString();
        if (!cause.isEmpty())
            text += u"  "_qs + cause;
        entrusts_->Edit();
        info->SetValue(text);
        entrusts_->Post();
    }
}

// Does the work of all three actions. It returns -1 when there is no batch or the user says no,
// the service's code when the call fails, and 0 once the call itself went through; a refusal in
// the reply is shown in a message.
int TfrmPreBatchExecute::SendAction(int Kind)
{
    if (!FBatchInfo)
        return -1;
    // The three text tables are indexed by Kind - 1, so paPause, paActivate and paCancel must stay
    // 1, 2 and 3, and each table must keep the order pause, activate, cancel.
    static const QString questions[] = {u"确认要暂停？"_qs, u"确认要激活？"_qs, u"确认要撤销？"_qs};
    static const QString fails[] = {u"调用暂停预埋委托服务出错:"_qs, u"调用激活预埋委托服务出错:"_qs,
                                    u"撤销预埋委托服务出错："_qs};
    static const QString refusals[] = {u"暂停预埋委托失败："_qs, u"激活预埋委托失败："_qs, u"撤销预埋委托失败："_qs};
    if (!ShowYesNoBox(1, questions[Kind - 1], kHint))
        return -1;
    const PBatchPreEntrustInfo& b = *FBatchInfo;
    orders::TFUTURE_CON_ENTRUST r;
    r.c_action = ActionCode(Kind);
    r.l_date = b.Date;
    r.l_serial_no = b.SerialNo;
    r.l_batch_serial_no = b.BatchSerialNo;
    r.vc_entrust_serials = b.Serials;
    // The entrust type is sent only when cancelling; for the other two actions the field keeps its
    // default.
    if (Kind == paCancel)
        r.c_entrust_type = b.EntrustType;
    const TInterfaceRecord* records[] = {&r};
    TBiz2Packer packer;
    orders::PackRecords(records, packer);
    TBiz2Unpacker reply;
    QString failText;
    const int rc = CallRowsService(u"svc_fut_preentr"_qs, packer, reply, failText);
    if (rc != 0) {
        ShowMessageBox(fails[Kind - 1] + failText, kHint);
        return rc;
    }
    orders::TFUTURE_PREENTRUST_OUT last;
    // Every row is read into the same record, so the last row of the reply decides whether the
    // action counts as refused.
    for (reply.First(); !reply.IsEOF(); reply.Next())
        ReadRowToObject(&reply, &last);
    if (last.ErrCode != 0)
        ShowMessageBox(refusals[Kind - 1] + last.ErrMsg, kHint);
    else if (FOnRefresh)
        FOnRefresh();
    return 0;
}

int TfrmPreBatchExecute::PauseBatch()
{
    return SendAction(paPause);
}

int TfrmPreBatchExecute::ActivateBatch()
{
    return SendAction(paActivate);
}

int TfrmPreBatchExecute::CancelBatch()
{
    return SendAction(paCancel);
}

// The caption is the button's state: 暂停 means a click pauses, anything else means it activates.
// The comparison is with the literal text, so a changed caption must be changed here, in
// ShowBatchInfo and in the constructor.
void TfrmPreBatchExecute::btnStopClick()
{
    if (btnStop->text() == u"暂停") {
        if (PauseBatch() == 0) {
            btnStop->setText(u"激活"_qs);
            ShowBatchInfo();
        }
    } else if (ActivateBatch() == 0) {
        btnStop->setText(u"暂停"_qs);
        ShowBatchInfo();
    }
}

void TfrmPreBatchExecute::btnTerminationClick()
{
    if (CancelBatch() == 0) {
        ShowBatchInfo();
        // Must come after ShowBatchInfo, which sets this button by the batch status and would
        // enable it again if that status still allowed cancelling.
        btnTermination->setEnabled(false);
    }
}

// ---- the advanced conditions ------------------------------------------------------------

namespace {

constexpr int kPickerWidth = 203, kPickerHeight = 22;

// Only the items whose codes are listed.
void KeepCodes(TBaseControl* Picker, const QStringList& Codes)
{
    // The code is the part of an item before the first bar, trimmed, so "3|text" stays when "3" is
    // listed. An item without a bar is compared whole.
    QStringList kept;
    for (const QString& item : Picker->Items())
        if (Codes.contains(item.section(u'|', 0, 0).trimmed()))
            kept << item;
    Picker->SetItems(kept);
}

}  // namespace

TfrmSearchDefinePreEntrust::TfrmSearchDefinePreEntrust(QWidget* owner) : TfrmSearchFormBase(owner)
{
    setObjectName(u"frmSearchDefinePreEntrust"_qs);
    SetCaption(u"查询"_qs);
    lblTitle->setText(u"设置查询条件"_qs);
    bcstckcd1 = new TBcStockCode(pnlContext);
    bcstckcd1->setObjectName(u"bcstckcd1"_qs);
    bcstckcd1->setGeometry(24, 16, kPickerWidth, 50);
    bcstckcd1->SetSearchBtnVisible(false);
    bcstckcd1->SetMarketLimit(u"3,4,7,9,Y"_qs);
    bcstckcd1->UseHotKey = false;
    bcstckcd1->setFocusPolicy(Qt::NoFocus);
    // The picker pointer is taken by reference, so one helper serves pickers of different classes
    // and the member itself is handed to AddConditionPicker.
    const auto picker = [this](auto*& P, const char* Name, const QString& Caption, int Left, int Top) {
        AddConditionPicker(P, Name, Caption, Left, Top, kPickerWidth, kPickerHeight);
    };
    picker(bcfnd, "bcfnd", u"账户"_qs, 24, 72);
    bcfnd->MarketLimit = u"3,4,7,9"_qs;
    // Ties the unit list to the account: each change of account reloads the units through
    // bcfndChange.
    bcfnd->OnChange = [this](QObject*) { bcfndChange(); };
    picker(bcAsset, "bcAsset", u"单元"_qs, 24, 100);
    bcAsset->SetValueType(TValueType::vtNO);
    picker(bcntrstdrctn1, "bcntrstdrctn1", u"委托方向"_qs, 260, 16);
    picker(bcdctnry1, "bcdctnry1", u"触发状态"_qs, 260, 44);
    bcdctnry1->DictionaryNo = u"60119"_qs;
    picker(bcmrkt1, "bcmrkt1", u"交易市场"_qs, 260, 72);
    picker(bcdEntrustType, "bcdEntrustType", u"委托类型"_qs, 260, 100);
    bcdEntrustType->DictionaryNo = u"60122"_qs;
    SetClientSize(500, 230);
    // Called last, when the controls and their dictionary numbers are in place.
    FormCreate();
}

// Reloads the pickers, then trims four of them to the codes this search offers. The order matters:
// trimming works on the loaded items, and a later refresh would bring the full lists back, so any
// new RefreshItems on these four needs KeepCodes after it.
void TfrmSearchDefinePreEntrust::LoadConditions()
{
    TfrmSearchFormBase::LoadConditions();
    bcstckcd1->update();
    for (TBaseControl* p :
         std::initializer_list<TBaseControl*>{bcfnd, bcAsset, bcntrstdrctn1, bcdctnry1, bcmrkt1, bcdEntrustType})
        p->RefreshItems();
    KeepCodes(bcntrstdrctn1, {u"X"_qs, u"Y"_qs, u"W"_qs, u"V"_qs});
    KeepCodes(bcdctnry1, {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs});
    KeepCodes(bcmrkt1, {u"Y"_qs, u"3"_qs, u"4"_qs, u"7"_qs, u"9"_qs});
    KeepCodes(bcdEntrustType, {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs});
}

void TfrmSearchDefinePreEntrust::InitSearchForm()
{
    TfrmSearchFormBase::InitSearchForm();
    if (AccountMode == 1) {
        // isHidden tells whether the picker itself was hidden, whatever its parent's state, so
        // this works before the form is on screen. The entrust type then moves to the free place
        // at the left, and a second call changes nothing.
        if (!bcAsset->isHidden()) {
            bcAsset->hide();
            bcdEntrustType->move(24, bcAsset->y());
        }
    } else {
        bcAsset->show();
    }
}

void TfrmSearchDefinePreEntrust::bcfndChange()
{
    // The account filter has to be set before the refresh, which loads the units by it.
    bcAsset->FundIds = bcfnd->GetValue();
    bcAsset->RefreshItems();
}

void TfrmSearchDefinePreEntrust::ResetConditions()
{
    TfrmSearchFormBase::ResetConditions();
    bcstckcd1->Clear();
    for (TBaseControl* p :
         std::initializer_list<TBaseControl*>{bcfnd, bcAsset, bcntrstdrctn1, bcdctnry1, bcmrkt1, bcdEntrustType})
        p->SetValue(QString());
}

// Collects the conditions as the pickers give them; a condition left blank is passed on as the
// picker's empty value.
TPreEntrustSearchItems TfrmSearchDefinePreEntrust::Items() const
{
    TPreEntrustSearchItems i;
    i.Contract = bcstckcd1->GetInterCode();
    i.Accounts = bcfnd->GetValue();
    // A hidden unit picker gives an empty condition, so a value it may still hold cannot narrow
    // the search unseen.
    i.Assets = bcAsset->isHidden() ? QString() : bcAsset->GetValue();
    i.Directions = bcntrstdrctn1->GetValue();
    i.Statuses = bcdctnry1->GetValue();
    i.Markets = bcmrkt1->GetValue();
    i.Types = bcdEntrustType->GetValue();
    return i;
}

// ---- the batch close-out percentage -----------------------------------------------------

TfrmBatchPCRatio::TfrmBatchPCRatio(QWidget* owner) : TfrmSearchFormBase(owner)
{
    setObjectName(u"frmBatchPCRatio"_qs);
    SetCaption(u"批量平仓设置"_qs);
    lblTitle->setText(u"设置批量平仓百分比"_qs);
    auto* label = new QLabel(u"百分比:"_qs, pnlContext);
    label->setGeometry(60, 40, 50, 20);
    edtRatio = new TKwEdit(pnlContext);
    edtRatio->setObjectName(u"edtRatio"_qs);
    edtRatio->SetKind(TKwEditKind::keInteger);
    edtRatio->AllowEmpty = true;
    // Three characters are enough for 100 but also allow 101 to 999, which CheckConditions turns
    // down.
    edtRatio->SetMaxLength(3);
    edtRatio->setGeometry(112, 38, 80, 22);
    auto* percent = new QLabel(u"%"_qs, pnlContext);
    percent->setGeometry(196, 40, 20, 20);
    SetClientSize(320, 170);
    FormCreate();
}

// An empty edit counts as 0, so callers cannot tell it from a typed 0.
int TfrmBatchPCRatio::Ratio() const
{
    return edtRatio->text().trimmed().isEmpty() ? 0 : edtRatio->GetAsInteger();
}

void TfrmBatchPCRatio::ResetConditions()
{
    TfrmSearchFormBase::ResetConditions();
    edtRatio->clear();
    edtRatio->setFocus();
}

// Accepts 0 to 100, both ends included, and so an empty edit too. Otherwise it leaves the reason
// in CheckMessage, puts the focus back on the edit and returns false: 150 fails the first test,
// 100 passes both.
bool TfrmBatchPCRatio::CheckConditions()
{
    const int ratio = Ratio();
    if (ratio > 100) {
        CheckMessage = u"批量平仓百分比不能大于[100]"_qs;
        edtRatio->setFocus();
        return false;
    }
    if (ratio < 0) {
        CheckMessage = u"批量平仓百分比不能小于[0]"_qs;
        edtRatio->setFocus();
        return false;
    }
    return true;
}

// The base's show step runs first, so hiding the image and focusing the edit have the last word.
void TfrmBatchPCRatio::FormShow()
{
    TfrmSearchFormBase::FormShow();
    imgListClient->hide();
    edtRatio->setFocus();
}

}  // namespace futures
