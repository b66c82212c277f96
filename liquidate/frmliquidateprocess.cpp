/*
 * Shows the clearing process as a chart of ten step buttons and runs the chosen step for the
 * accounts ticked in the status view beside it. On the first show and on each pushed message the
 * status query is reopened, its flags are counted per step, and the counts decide each button's
 * look and whether it can be clicked. Clicking a step only selects it; the separate execute button
 * then calls a service or publishes a data request. Buttons, counters, percentages and
 * availability share one index, the order of kLiquidSteps, so a change to that order touches them
 * all.
 */
#include "liquidate/frmliquidateprocess.h"

#include "client/subscribe/subscribe.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/liquidateinterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/skinresmanager.h"
#include "liquidate/frmliquidatestatus.h"
#include "liquidate/liquidatecalls.h"
#include "liquidate/liquidatestatusview.h"
#include "liquidate/pngspecbtn.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <cstring>

namespace liquidate {

namespace {

// A picture the skin does not have gives an empty image, so callers can pass the result on without
// a null test.
QImage Skin(const char* key)
{
    const QImage* p = GetSkinGraphic(key);
    return p ? *p : QImage();
}

}  // namespace

// The order of the tests matters. An unavailable step stays so whatever its count, and 0 is tested
// before N, so an empty list gives Start and not Done. With N = 4 an available step is Start at 0,
// Partial at 3 and Done at 4.
TStepState StepStateOf(int DoneCount, int N, bool Available)
{
    if (!Available)
        return TStepState::Unavailable;
    if (DoneCount == 0)
        return TStepState::Start;
    if (DoneCount == N)
        return TStepState::Done;
    return TStepState::Partial;
}

// Counts for each step how many accounts have its flag set, in one pass over the rows. It also
// notes whether at least one account has both flags of a pair, which the separate counters cannot
// tell.
TStepCounts CountSteps(TKwDataSet& Query)
{
    TStepCounts c;
    c.N = Query.RecordCount();
    int col[10];
    for (int i = 0; i < 10; ++i) {
        // Column positions are looked up once, before the row loop. A column the query lacks
        // becomes -1, and its step then counts as not done for each row.
        const TKwField* f = Query.FindField(QString::fromLatin1(kLiquidSteps[i].Column));
        col[i] = f ? f->Index() : -1;
    }
    // The stored bytes where there are some: no text is made for the 50,000 flags of 5,000 rows.
    const auto done = [&Query](int row, int field) {
        if (field < 0)
            return false;
        QByteArrayView bytes;
        // When the bytes cannot be had, the field's text is compared instead. Both ways demand
        // exactly "1", without trimming.
        if (Query.StoredBytesAt(row, field, bytes))
            return bytes == QByteArrayView("1");
        return Query.TextAt(row, field) == QLatin1String("1");
    };
    // Positions in kLiquidSteps, with kAsset following as 2; they have to move along if the steps
    // are reordered.
    enum { kTrade, kLiquid, kAsset, kSettle = 5 };
    for (int r = 0; r < c.N; ++r) {
        bool d[10];
        for (int i = 0; i < 10; ++i) {
            d[i] = done(r, col[i]);
            c.Done[size_t(i)] += d[i] ? 1 : 0;
        }
        // Both flags must be set in the same row. If one account has only the trade flag and
        // another only the liquidation flag, both counters are 1 but this stays false, and the
        // data processing step remains closed.
        c.TradeAndLiquid = c.TradeAndLiquid || (d[kTrade] && d[kLiquid]);
        c.SettleAndAsset = c.SettleAndAsset || (d[kSettle] && d[kAsset]);
    }
    return c;
}

// Turns the counts into a percentage, an availability and a state for each step, without touching
// any widget.
TStepLooks ComputeStepLooks(const TStepCounts& k)
{
    TStepLooks l;
    const auto& n = k.Done;
    // The fraction is cut off, not rounded: 2 of 3 accounts gives 66%. The test on N avoids a
    // division by zero for an empty list.
    for (int i = 0; i < 9; ++i)
        l.Percent[size_t(i)] = QString::number(k.N > 0 ? int(double(n[size_t(i)]) / k.N * 100) : 0) + QLatin1Char('%');
    l.Percent[9] = QStringLiteral("0%");
    // The first three steps are always open. Index 4 is open while it lags behind index 3: with 10
    // accounts, 6 done at index 3 and 4 at index 4, it is open and shows 40%; at 6 and 6 it closes
    // until more accounts pass index 3. Index 5 follows index 4 in the same way. The last step
    // opens only when the counter before it has reached all accounts.
    l.Available = {true,
                   true,
                   true,
                   k.TradeAndLiquid,
                   n[3] > 0 && n[4]<n[3], n[4]> 0 && n[5] < n[4],
                   k.SettleAndAsset && n[6] < n[5] && n[6]<n[2], n[7]> 0 && n[7]<n[6], n[8]> 0 && n[8] < n[7],
                   n[8] == k.N};
    for (int i = 0; i < 10; ++i) {
        // The finish step shows the trade-asset check's counter; its own plays no part.
        const int done = i == 9 ? n[8] : n[size_t(i)];
        // As the last step is available only when counter 8 equals N, it is either Unavailable or
        // Done as long as there are accounts.
        l.State[size_t(i)] = StepStateOf(done, k.N, l.Available[size_t(i)]);
    }
    return l;
}

// Builds the chart on the left and the empty panel for the status view on the right. FormCreate
// comes last because it needs Panel1 and Subscribe1.
TFrmLiquidateProcess::TFrmLiquidateProcess(QWidget* parent) : TKwForm(parent)
{
    setObjectName(QStringLiteral("FrmLiquidateProcess"));
    setWindowTitle(QStringLiteral("清算流程图"));
    auto* root = new QHBoxLayout(Client());
    root->setContentsMargins(4, 4, 4, 4);
    Panel3 = new QWidget(Client());
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedWidth(200);
    auto* chart = new QVBoxLayout(Panel3);
    chart->setContentsMargins(15, 10, 15, 10);
    chart->setSpacing(0);
    // Addresses of the named members in the order of kLiquidSteps. The loop stores each button
    // both here and in Steps, so one button can be reached by name and by index.
    TPNGSpecBtn** named[10] = {&BtnTradeData, &BtnLiquidData, &BtnAssetData,  &BtnDataDeal,   &BtnClearing,
                               &BtnSettle,    &BtnInitial,    &BtnClearAsset, &BtnTradeAsset, &BtnFinish};
    // Only the three data steps have a hint. It is more than a tooltip: BtnTradeDataClick reads it
    // back from the property, and it is sent as the data type of the request.
    static const char* const kHints[10] = {"trade", "liquid", "asset", "", "", "", "", "", "", ""};
    for (int i = 0; i < 10; ++i) {
        if (i > 0) {
            // The grey bar with its arrow down to the next step.
            auto* bar = new QLabel(QStringLiteral("▼"), Panel3);
            bar->setAlignment(Qt::AlignCenter);
            bar->setFixedHeight(14);
            bar->setStyleSheet(QStringLiteral("color: rgb(160,160,160);"));
            chart->addWidget(bar);
        }
        auto* b = new TPNGSpecBtn(Panel3);
        b->setObjectName(QLatin1String(kLiquidSteps[i].Button));
        b->setText(QString::fromUtf8(kLiquidSteps[i].Caption));
        b->setToolTip(QLatin1String(kHints[i]));
        b->setProperty("hint", QLatin1String(kHints[i]));
        b->ApplyFlowDesign();
        // Buttons start with the unavailable picture and keep it until the first refresh finds
        // rows.
        b->SetImageNormal(Skin("png.liquid.UnEnable"));
        chart->addWidget(b, 0, Qt::AlignHCenter);
        connect(b, &QAbstractButton::clicked, this, [this, b] { BtnTradeDataClick(b); });
        Steps[size_t(i)] = b;
        *named[i] = b;
    }
    chart->addSpacing(12);
    Button1 = new QPushButton(QStringLiteral("执行"), Panel3);
    Button1->setObjectName(QStringLiteral("Button1"));
    chart->addWidget(Button1, 0, Qt::AlignHCenter);
    chart->addStretch(1);
    root->addWidget(Panel3);
    auto* line = new QFrame(Client());
    line->setFrameShape(QFrame::VLine);
    root->addWidget(line);
    Panel1 = new QWidget(Client());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    new QVBoxLayout(Panel1);
    Panel1->layout()->setContentsMargins(0, 0, 0, 0);
    root->addWidget(Panel1, 1);
    kwqry1 = new TKWQuery(this);
    kwqry1->setObjectName(QStringLiteral("kwqry1"));
    kwqry1->SetQueryName(QStringLiteral("LiquidateStatus"));
    Subscribe1 = new TSubscribe(this);
    Subscribe1->setObjectName(QStringLiteral("Subscribe1"));
    // SendDataRequest throws a KwError when publishing fails. It is caught here because an
    // exception must not leave a slot and pass through Qt's event loop.
    connect(Button1, &QPushButton::clicked, this, [this] {
        try {
            Button1Click();
        } catch (const KwError& e) {
            ShowErrorBox(e.message());
        }
    });
    resize(960, 620);
    FormCreate();
}

// The status view goes with Panel1.
TFrmLiquidateProcess::~TFrmLiquidateProcess() = default;

// Creates the status view inside Panel1 and subscribes to the progress messages. The
// subscription's error text is dropped and only its result is kept. The content of a message is
// not read either: its arrival alone triggers a new query.
void TFrmLiquidateProcess::FormCreate()
{
    saved_ = std::make_unique<TPPngBtnStatus>();
    status_ = LiquidateStatusIn(Panel1);
    QString ignored;
    subscribed_ = Subscribe1->Subscribe(QString(liquidate_layout::kLiquidateMessage),
                                        QString(liquidate_layout::kProgressFilter), ignored);
    Subscribe1->OnReceive = [this](const QString&, const QString&, TBizUnpacker*) { OnStatusPushed(); };
}

void TFrmLiquidateProcess::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    // A window can be shown many times, for example after being minimised or hidden; the flag
    // limits the first load to one. Later changes arrive through the pushed messages.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TFrmLiquidateProcess::FormShow()
{
    try {
        RefreshStepStates(kwqry1);
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
    }
}

// Does the same refresh as FormShow but logs a failure. A dialog here would appear again with each
// message for as long as the query fails.
void TFrmLiquidateProcess::OnStatusPushed()
{
    try {
        RefreshStepStates(kwqry1);
    } catch (const KwError& e) {
        WriteDebugLog(e.message());
    }
}

// Fetches the account flags again and repaints the ten buttons. An empty result returns before any
// painting, so the buttons keep their last look.
void TFrmLiquidateProcess::RefreshStepStates(TKWQuery* Query)
{
    Query->Close();
    Query->Open();
    if (Query->RecordCount() == 0)
        return;
    const TStepCounts counts = CountSteps(*Query);
    const TStepLooks looks = ComputeStepLooks(counts);
    for (int i = 0; i < 10; ++i) {
        // The last step takes counter 8, as in ComputeStepLooks. The two places have to agree,
        // because ChooseStepState derives the state again from this number.
        const int done = i == 9 ? counts.Done[8] : counts.Done[size_t(i)];
        ChooseStepState(done, Steps[size_t(i)], looks.Available[size_t(i)], looks.Percent[size_t(i)], counts.N);
    }
}

void TFrmLiquidateProcess::ChooseStepState(int DoneCount, TPNGSpecBtn* Button, bool Available, const QString& PercentText,
                                           int N)
{
    const TStepState s = StepStateOf(DoneCount, N, Available);
    // The percentage is handed on only for the two states that show it. Start writes its own "0%"
    // and Done shows an icon.
    PaintStepButton(s, Button, s == TStepState::Partial || s == TStepState::Unavailable ? PercentText : QString());
}

// Sets picture, icon type and enabled state together in each branch, since the button may come
// from any other state; after Done, for instance, the icon type has to be set back to text.
// Partial stays clickable so that the remaining accounts can be run, while Done and Unavailable
// are disabled.
void TFrmLiquidateProcess::PaintStepButton(TStepState State, TPNGSpecBtn* Button, const QString& Text)
{
    switch (State) {
    case TStepState::Done:
        Button->SetImageNormal(Skin("png.liquid.End"));
        Button->SetIconType(TIconType::itIcon);
        Button->SetIconPng(Skin("png.liquid.btnRight"));
        Button->setEnabled(false);
        break;
    case TStepState::Partial:
        Button->SetImageNormal(Skin("png.liquid.Error"));
        Button->SetIconType(TIconType::itText);
        Button->SetIconText(Text);
        Button->setEnabled(true);
        break;
    case TStepState::Start:
        Button->SetImageNormal(Skin("png.liquid.Start"));
        Button->SetIconType(TIconType::itText);
        Button->SetIconText(QStringLiteral("0%"));
        Button->setEnabled(true);
        break;
    case TStepState::Unavailable:
        Button->SetImageNormal(Skin("png.liquid.UnEnable"));
        Button->SetIconType(TIconType::itText);
        Button->SetIconText(Text);
        Button->setEnabled(false);
        break;
    }
}

// Answers null for a name that no step has, which includes the empty name, so callers have to test
// the result.
TPNGSpecBtn* TFrmLiquidateProcess::ButtonNamed(const QString& Name) const
{
    for (TPNGSpecBtn* b : Steps)
        if (b->objectName() == Name)
            return b;
    return nullptr;
}

// Marks the clicked step as selected and gives the one selected before its former look back.
// Clicking A saves A's look; clicking B then restores A and saves B's. All ten buttons share this
// handler.
void TFrmLiquidateProcess::BtnTradeDataClick(TPNGSpecBtn* Sender)
{
    if (!Sender)
        return;
    const auto save = [this, Sender] {
        saved_->Name = Sender->objectName();
        saved_->IconText = Sender->IconText();
        saved_->Image = Sender->ImageNormal().copy();
    };
    if (!selected_ && saved_->Name.isEmpty()) {
        save();
    } else if (saved_->Name != Sender->objectName()) {
        // The old button is restored before save() overwrites the single saved look. A second
        // click on the same button takes neither branch; otherwise the selected picture would be
        // saved as its normal one.
        if (TPNGSpecBtn* before = ButtonNamed(saved_->Name)) {
            before->SetImageNormal(saved_->Image);
            before->SetIconText(saved_->IconText);
        }
        save();
    }
    Sender->SetImageNormal(Skin("png.liquid.btnSelect"));
    Sender->SetIconType(TIconType::itText);
    Sender->setEnabled(true);
    status_->SelectStep(Sender->objectName());
    // Empty for the steps without a hint; Button1Click passes it on only for the three data steps.
    dataType_ = Sender->property("hint").toString();
    selected_ = Sender;
}

// Chooses the action by the object name of the selected button, so these names have to match
// kLiquidSteps. The processing steps get the account numbers collected here, while the three data
// steps go to SendDataRequest, which reads the ticked accounts itself because it needs more than
// their numbers.
void TFrmLiquidateProcess::Button1Click()
{
    std::vector<TTradeDataPkg> accounts;
    status_->GetCheckedAccounts(accounts);
    const QString name = selected_ ? selected_->objectName() : QString();
    if (accounts.empty()) {
        ShowMessageBox(QStringLiteral("请先选择账户！"), QStringLiteral("提示"));
    } else {
        QStringList funds;
        for (const TTradeDataPkg& a : accounts)
            funds << QString::number(a.FundId);
        if (name == u"BtnInitial")
            RunStep(QStringLiteral("svc_clearinit"), "C_INITIAL_STATUS", QStringLiteral("日初始化失败"),
                    QStringLiteral("日初始化失败！\r\n错误原因:"), funds);
        else if (name == u"BtnClearing")
            RunStep(QStringLiteral("svc_clearing"), "C_CLEARING_STATUS", QStringLiteral("清算处理失败"),
                    QStringLiteral("清算处理失败！\r\n错误原因:"), funds);
        else if (name == u"BtnSettle")
            RunStep(QStringLiteral("svc_settle"), "C_SETTLE_STATUS", QStringLiteral("结算处理失败"),
                    QStringLiteral("结算处理失败！\r\n错误原因:"), funds);
        else if (name == u"BtnDataDeal")
            CallDataDeal(funds);
    }
    if (name == u"BtnTradeData" || name == u"BtnLiquidData" || name == u"BtnAssetData")
        SendDataRequest(dataType_);
}

// Sends the same packed accounts to two services in this order. Each call has its own reply and
// its own message, and the second is made whatever the first one answered.
void TFrmLiquidateProcess::CallDataDeal(const QStringList& Funds)
{
    TBiz2Packer request;
    PackFunds(Funds, request);
    for (const char* service : {"svc_getData", "svc_getData2"}) {
        TBiz2Unpacker reply;
        QString fail;
        if (CallRecordService(QString::fromLatin1(service), request, reply, fail) != 0)
            ShowMessageBox(QStringLiteral("数据处理失败！\r\n错误原因:") + fail, QStringLiteral("提示"));
        else
            ShowMessageBox(QStringLiteral("数据处理成功！"), QStringLiteral("提示"));
    }
}

// Runs one step for the accounts and then records the successes. With 101, 102 and 103 sent and
// 102 refused, the dialog lists 102 and the update sets Column to '1' for 101 and 103. When the
// call itself fails, it returns before any status is written.
void TFrmLiquidateProcess::RunStep(const QString& Service, const char* Column, const QString& Label, const QString& Prefix,
                                   const QStringList& Funds)
{
    TBiz2Packer request;
    PackFunds(Funds, request);
    TBiz2Unpacker reply;
    QString fail;
    if (CallRecordService(Service, request, reply, fail) != 0) {
        ShowMessageBox(Prefix + fail, QStringLiteral("提示"));
        return;
    }
    QStringList failed, succeeded;
    QString failLabel;
    const TObjectRowReader reader(&reply, OUT_CLEARSTEP::StaticRecordInfo());
    for (reply.First(); !reply.IsEOF(); reply.Next()) {
        OUT_CLEARSTEP row;
        reader.Read(&row);
        if (row.l_error_no != 0) {
            failed << QString::number(row.l_fund_id);
            failLabel = Label;
        } else {
            succeeded << QString::number(row.l_fund_id);
        }
    }
    if (!failed.isEmpty())
        ShowErrorDlg(QStringLiteral("共") + QString::number(failed.size()) + failLabel, QString(), failed, 1, QString(), 300,
                     QStringLiteral("信息提示"), false, false, QString(), 0);
    // The test is needed because an empty list would produce "in ()", which is not valid SQL. The
    // block commits its own update, and after an error it rolls back and raises again, so the
    // error is not lost inside the block.
    if (!succeeded.isEmpty())
        ExecuteSqlRetry(QStringLiteral("begin update tclearaccountstatus set %1 = '1' where l_fund_id in (%2); commit; "
                                       "exception when others then rollback; raise; end;")
                            .arg(QLatin1String(Column), succeeded.join(QLatin1Char(','))),
                        20);
}

// Publishes one message with a row for each ticked account and does not wait for data. A failure
// is thrown as a KwError and shown by the handler of Button1.
void TFrmLiquidateProcess::SendDataRequest(const QString& DataType)
{
    std::vector<TTradeDataPkg> accounts;
    status_->GetCheckedAccounts(accounts);
    TBiz2Packer packer;
    packer.BeginPack();
    // The fields are declared before the first row is packed: type 'I' as an integer, the others
    // as text with their size.
    for (const TOrderedField& f : liquidate_layout::kDataRequestFields) {
        if (f.Type == 'I')
            packer.AddIntField(f.Name);
        else
            packer.AddStrField(f.Name, f.Size);
    }
    TMemStoreRef<IBrokerchannel> channels("Brokerchannel");
    bool first = true;
    for (const TTradeDataPkg& a : accounts) {
        // PostRow separates rows, so it is called before each row except the first; three accounts
        // need two calls, and EndPack closes the last row.
        if (!first)
            packer.PostRow();
        first = false;
        QString branchCode;
        // The branch code stays empty when the channel store is not there or has no channel for
        // the number. The row is sent all the same.
        if (channels.get())
            if (const RBrokerchannel* c = channels->GetChannel(a.Branch.toInt()))
                branchCode = GbkDecode(QByteArrayView(c->ChannelNo ? c->ChannelNo : ""));
        IN_DATAREQUEST row;
        row.sDataType = DataType;
        row.iFundID = a.FundId;
        row.iLiquiDate = a.LiquiDate;
        row.FBranchCode = branchCode;
        row.FCapitalAccount = a.CapitalAccount;
        row.FCapitalPassword = a.CapitalPassword;
        row.FOpCode = a.OpCode;
        row.FOpPassword = a.OpPassword;
        row.FBrokerLoginType = a.LoginType;
        PackObjectValues(&row, &packer);
    }
    packer.EndPack();
    QString error;
    if (PushMsg(1, QString(liquidate_layout::kLiquidateMessage), QString(liquidate_layout::kDataRequestFilter), packer,
                error) != 0)
        throw KwError(error);
}

}  // namespace liquidate
