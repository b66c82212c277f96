/*
 * Runs the window in which a bond distribution instruction is entered, changed, tried for risk and
 * issued, and in which its deal is confirmed, reviewed or traced back. The mode text decides the
 * path: FormCreate normalises it, fills the manager from the key and shows the manager's records
 * in the detail frame. Saving reads the frame back into the manager, builds a batch, checks each
 * entry and its availability, and issues after that; the deal buttons work through the manager's
 * PrimaryMarketDeal. CurrentDailyNo links the steps: 0 stands for a new instruction, and an issue
 * may leave its number there so that the next save modifies it. Batches hold raw pointers, so each
 * handler that builds one keeps a local guard to free it.
 */
#include "otc/primary/uprimarketconfirm.h"

#include "bank/frame/controlalign.h"
#include "bank/frame/ubuttonbar.h"
#include "bank/frame/uenableinfo.h"
#include "bank/instr/formstate/bondformstate.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrenable.h"
#include "instructions/engine/instrrisktrial.h"
#include "instructions/engine/instrshare.h"
#include "instructions/engine/settleinstr.h"
#include "orders/posttrade/frmbankparamsetting.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/instr/instrnotice.h"
#include "otc/primary/primarymarketdeal.h"
#include "otc/primary/uprimarketstockissueinfo.h"
#include "otc/primary/uprimarymarketdetail.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFormLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace otc {

using bank::SetAlign;
using bank::TAlign;
using instructions::IN_DAILYSTOCK;
using instructions::IN_DIRECT;
using instructions::OUT_INSTRUCTION;
using instructions::TBatchInstrDirect;
using instructions::TInstrDirect;

namespace cache = instructions::cache;

namespace {

const QString kMoney = QStringLiteral("#,##0.00");

QWidget* NewPanel(QWidget* Parent, const char* Name, TAlign Align)
{
    auto* p = new TPanel(Parent);
    p->setObjectName(QString::fromLatin1(Name));
    SetAlign(p, Align);
    return p;
}

// Moves the frame into the panel and lets it fill the space. The show() is needed because Qt hides
// a widget when its parent is changed.
void Dock(QWidget* Frame, QWidget* Panel)
{
    Frame->setParent(Panel);
    SetAlign(Frame, TAlign::alClient);
    Frame->show();
}

QString OperatorSetting(const char* Section, const char* Key, const char* Default)
{
    QString v;
    GetOperatorParam(QString::fromLatin1(Section), QString::fromLatin1(Key), QString::fromLatin1(Default), v);
    return v;
}

// Returns false in every case, so that a check can show its reason and leave with one "return
// Refuse(...)". The focus moves after the box is closed; while it is open the box holds it.
bool Refuse(const QString& Text, QWidget* Focus = nullptr)
{
    ShowMessageBox(Text, QStringLiteral("提示"));
    if (Focus)
        SafeFocus(Focus);
    return false;
}

// Reads one part of a split key as a number. A part that is absent, empty or not a number gives 0,
// so a key "5|12" yields 12 at index 1 and 0 at index 4.
int KeyItem(const QStringList& Items, int Index)
{
    bool ok = false;
    const int v = Items.value(Index).trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Both the list and the number are wrapped in commas so that whole entries are compared: fund 12
// is found in "5,12" but not in "112,5". A blank inside an entry prevents a match.
bool IsListedFund(int FundId, const QString& List)
{
    return (QLatin1Char(',') + List + QLatin1Char(','))
        .contains(QLatin1Char(',') + QString::number(FundId) + QLatin1Char(','));
}

// Releases the results, which the save handler allocates, and then hands the batch on for the
// rest. Entries refused before they had a result hold null, and deleting null does nothing. The
// pointer is cleared so that what follows finds no released result.
void FreeBatch(TBatchInstrDirect& Batch)
{
    for (TInstrDirect& e : Batch) {
        delete e.Result;
        e.Result = nullptr;
    }
    bank::FreeInstrDirects(Batch);
}

}  // namespace

// Folds several mode values into the three the window works with: empty and "7" become "1", "8"
// becomes "2", "9" and "10" become "0". Other values, such as the review mode "12", pass
// unchanged. The rest of the window compares with "1" directly, so an unconverted "7" would be
// treated as an existing instruction.
QString NormalisedPrimaryMode(const QString& Mode)
{
    if (Mode.isEmpty() || Mode == QLatin1String("7"))
        return QStringLiteral("1");
    if (Mode == QLatin1String("8"))
        return QStringLiteral("2");
    if (Mode == QLatin1String("9") || Mode == QLatin1String("10"))
        return QStringLiteral("0");
    return Mode;
}

// ----- the manager -----

TPriMarketConfirmMgnt::TPriMarketConfirmMgnt() : TFixedTradeMgnt(QStringLiteral("D"), QStringLiteral("3")) { }

TPriMarketConfirmMgnt::~TPriMarketConfirmMgnt() = default;

void TPriMarketConfirmMgnt::LoadFromKey(const QString& KeyText, const QString& NewMode)
{
    // The mode is stored before the deal is loaded, because LoadDeal() asks it whether this is a
    // deal form.
    Mode = NewMode;
    // The source tells the deal where its record comes from: the review mode "12" reads source
    // "2", other modes source "1". The key's parts are date, instruction number, modification
    // index, line number and confirmation number, in that order.
    const QString source = NewMode == QLatin1String("12") ? QStringLiteral("2") : QStringLiteral("1");
    const QStringList items = KeyText.split(QLatin1Char('|'));
    LoadDeal(source, KeyItem(items, 0), KeyItem(items, 1), KeyItem(items, 2), KeyItem(items, 3), KeyItem(items, 4));
}

// Loads the deal and spreads its values over the records that the detail frame shows and the
// button bar reads. If the load fails, Deal exists but the account, counterparty and line records
// are left as they were.
void TPriMarketConfirmMgnt::LoadDeal(const QString& Source, int Date, int Daily, int Modify, int StockSerial, int ConfirmNo)
{
    Deal = std::make_unique<PrimaryMarketDeal>();
    if (!Deal->Load(Source, Date, Daily, Modify, StockSerial, ConfirmNo))
        return;
    // Outside the deal forms a deal is confirmed directly, and then the separate check is switched
    // off with it.
    Deal->DirectConfirm = !bank::IsDealFormState(Mode);
    if (Deal->DirectConfirm)
        Deal->NeedCheck = false;
    const RPrimaryMarketDeal& v = Deal->Values;
    Account.FundId = QString::number(v.l_fund_id);
    Account.CombiId = QString::number(v.l_basecombi_id);
    Account.OperatorNo = v.l_operator_no;
    Rival.RivalNo = v.l_rival_id;
    Rival.RivalTraderName = v.vc_rivaltrader_name;
    Rival.RivalAccountNo = v.l_rivalaccount_no;
    Rival.DealExecuteStatus = v.c_deal_execute_status;
    Basic.DealNo = QString::number(v.l_confirm_no);
    Basic.BeginDate = v.l_begin_date;
    Basic.EndDate = v.l_end_date;
    Basic.DirectOperator = v.l_direct_operator;
    Basic.BusinClass = v.c_busin_class;
    Basic.TradeType = v.c_trade_type;
    Basic.MarketNo = QStringLiteral("5");
    Basic.DealExecuteStatus = v.c_deal_execute_status;
    Basic.InstructionLevel = v.c_instruction_level;
    Basic.InvestType = v.c_invest_type;
    if (!Primary)
        Primary = std::make_unique<bank::RPrimaryMarketDetail>();
    bank::RPrimaryMarketDetail& p = *Primary;
    p.InterCode = v.vc_inter_code;
    p.AssetRelativeCode = v.CachedRelativeCode;
    p.Balance = v.en_balance;
    // The amount comes as a floating number and is cut to a whole one. The small addition keeps
    // 99999.9999999 from becoming 99999, while a true fraction such as 1234.5 still goes down to
    // 1234.
    p.FaceAmount = qint64(std::floor(v.en_amount + 1e-6));
    p.EntrustDirection = v.c_entrust_direction;
    p.FullPrice = v.en_price1;
    p.AccruedInterest = v.en_interest;
    p.Fee = v.en_fee;
    p.SettleType = v.c_settle_type;
    p.SettleDate = v.SettleDate;
    p.FeeType = v.c_fee_deal_type;
    // The deal keeps the ratio as a fraction and the screen shows percent, so 0.0005 becomes 0.05.
    // ButtonBarbtnDealClick() divides by 100 on the way back; the two must be changed together.
    p.FeeRatio = v.en_fee_ratio * 100;
    InstrNoForEnable = QString::number(v.l_daily_instruction_no);
    BeginDate = v.l_begin_date;
    EndDate = v.l_end_date;
    KeyDate = v.l_date;
    DailyNo = v.l_daily_instruction_no;
    ModifyIndex = v.l_index_daily_modify;
    StockSerialNo = v.l_stock_serial_no;
    DispenseStatus = QStringLiteral("2");
    DealExecuteStatus = v.c_deal_execute_status;
    // Kept as the original amount. After the cut-off CheckInstruction() lets a modification pass
    // only up to this figure.
    Balance = v.en_balance;
    DirectOperator = v.l_direct_operator;
    OperatorNo = v.l_operator_no;
    BusinClass = QStringLiteral("D");
    DirectInsteadOperator = v.l_direct_instead_operator;
}

// ----- the window -----

TfrmPriMarketConfirm::TfrmPriMarketConfirm(QWidget* Sheet, const QString& NewMode, const QString& NewKey)
    : TfrmBaseSplitForm(Sheet), Mode(NewMode), Key(NewKey)
{
    // The panels come first, because FormCreate() builds its frames into them.
    setupUi();
    FormCreate();
}

TfrmPriMarketConfirm::~TfrmPriMarketConfirm() = default;

// Answers from the current Mode. Until FormCreate() has normalised it, this judges the raw text
// the caller passed.
bool TfrmPriMarketConfirm::IsDealMode() const
{
    return bank::IsDealFormState(Mode);
}

// Builds the empty skeleton: the issue side on the left, and availability, ticket and buttons
// stacked on the right. The frames that fill the panels follow in FormCreate().
void TfrmPriMarketConfirm::setupUi()
{
    setObjectName(QStringLiteral("frmPriMarketConfirm"));
    SetCaption(QStringLiteral("债券分销"));
    plRootArea->SetisDesignMode(false);
    Panel2 = NewPanel(plRootArea, "Panel2", TAlign::alLeft);
    Panel2->resize(420, Panel2->height());
    Panel3 = NewPanel(Panel2, "Panel3", TAlign::alBottom);
    pnlIssueInfo = NewPanel(Panel2, "pnlIssueInfo", TAlign::alClient);
    auto* bar = new QWidget(Panel3);
    bar->setObjectName(QStringLiteral("Splitter1"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    spbtnCollapse = new QToolButton(bar);
    spbtnCollapse->setObjectName(QStringLiteral("spbtnCollapse"));
    spbtnCollapse->setArrowType(Qt::DownArrow);
    spbtnExpand = new QToolButton(bar);
    spbtnExpand->setObjectName(QStringLiteral("spbtnExpand"));
    spbtnExpand->setArrowType(Qt::UpArrow);
    // One of the two arrows is visible at a time. The details start open, so the one that opens
    // them starts hidden; spbtnExpandClick() swaps the pair.
    spbtnExpand->hide();
    barLayout->addStretch(1);
    barLayout->addWidget(spbtnCollapse);
    barLayout->addWidget(spbtnExpand);
    barLayout->addStretch(1);
    pnlIssueDetail = new QWidget(Panel3);
    pnlIssueDetail->setObjectName(QStringLiteral("pnlIssueDetail"));
    auto* form = new QFormLayout(pnlIssueDetail);
    form->setContentsMargins(4, 2, 4, 2);
    form->setVerticalSpacing(2);
    // The captions stand in the same order as the field names in dbgdStockIssueInfoAfterScoll().
    // They are matched by index alone, so a caption added or moved here needs the same change
    // there, and in the two loops that run to 15.
    const char* captions[15] = {"债券代码:",     "债券名称:",    "证券类别:",     "发行人:",       "发行总额(万元):",
                                "付息类型:",     "利率类型(%):", "债券利率(%):",  "付息间隔(年):", "期限(年):",
                                "债券信用级别:", "起息日期:",    "投资人选择权:", "发行人选择权:", "缴款截止日:"};
    for (int i = 0; i < 15; ++i) {
        LabeledEdit[i] = new QLineEdit(pnlIssueDetail);
        LabeledEdit[i]->setObjectName(QStringLiteral("LabeledEdit%1").arg(i));
        LabeledEdit[i]->setReadOnly(true);
        // The boxes are for display and take no focus, so the keyboard path through the ticket
        // does not stop in them.
        LabeledEdit[i]->setFocusPolicy(Qt::NoFocus);
        form->addRow(QString::fromUtf8(captions[i]), LabeledEdit[i]);
    }
    auto* p3 = new QVBoxLayout(Panel3);
    p3->setContentsMargins(0, 0, 0, 0);
    p3->setSpacing(0);
    p3->addWidget(bar);
    p3->addWidget(pnlIssueDetail);
    // The 20 added is the height left for the arrow bar; spbtnExpandClick() counts with the same
    // 20 when it folds the details away.
    Panel3->resize(Panel3->width(), pnlIssueDetail->sizeHint().height() + 20);
    Panel1 = NewPanel(plRootArea, "Panel1", TAlign::alClient);
    pnlEnableInfo = NewPanel(Panel1, "pnlEnableInfo", TAlign::alTop);
    pnlEnableInfo->resize(pnlEnableInfo->width(), 110);
    pnlButtonBar = NewPanel(Panel1, "pnlButtonBar", TAlign::alBottom);
    pnlButtonBar->resize(pnlButtonBar->width(), 49);
    pnlPrimaryMarket = NewPanel(Panel1, "pnlPrimaryMarket", TAlign::alClient);
    actRefresh = new QAction(this);
    actRefresh->setObjectName(QStringLiteral("actRefresh"));
    actRefresh->setShortcut(Qt::Key_F5);
    // F5 acts while the focus is inside this window, so several windows with the same key do not
    // compete for it. The shortcut depends on the action being added to the form, which the next
    // line does.
    actRefresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actRefresh);
    actShowIssueDetail = new QAction(this);
    actShowIssueDetail->setObjectName(QStringLiteral("actShowIssueDetail"));
    addAction(actShowIssueDetail);
    connect(actRefresh, &QAction::triggered, this, [this] { actRefreshExecute(); });
    connect(actShowIssueDetail, &QAction::triggered, this, [this] { spbtnExpandClick(); });
    connect(spbtnCollapse, &QToolButton::clicked, this, [this] { spbtnExpandClick(); });
    connect(spbtnExpand, &QToolButton::clicked, this, [this] { spbtnExpandClick(); });
}

// The order matters here: frames first, then the normalised mode, then the event links, then the
// data, and SetMode() after the data because it reads the statuses the manager loaded.
void TfrmPriMarketConfirm::FormCreate()
{
    // The panels: availability, issue list and the detail.
    mniBtn->setVisible(false);
    Mgnt = std::make_unique<TPriMarketConfirmMgnt>();
    EnableInfo = new bank::TEnableInfo(pnlEnableInfo);
    // Beside the issue list on a narrow desk the figures scroll rather than squeeze.
    QScrollArea* figuresPane = ScrollingPage(EnableInfo);
    Dock(figuresPane, pnlEnableInfo);
    IssueInfo = new TPriMarketStockIssueInfo(pnlIssueInfo);
    Dock(IssueInfo, pnlIssueInfo);
    Detail = new TbsPrimaryMarket(pnlPrimaryMarket);
    // The ticket's rows scroll beside a wide issue list instead of being squeezed below their
    // inputs' least size.
    QScrollArea* ticketPane = ScrollingPage(Detail);
    Dock(ticketPane, pnlPrimaryMarket);
    ButtonBar = new bank::TButtonBar(pnlButtonBar);
    Dock(ButtonBar, pnlButtonBar);
    // On a narrow desk the issue list gives the ticket and its figures the width of their inputs.
    bank::YieldWidthToClient(
        Panel2, [this] { return pnlIssueDetail->minimumSizeHint().width(); },
        [figuresPane, ticketPane, this] {
            return std::max({figuresPane->minimumSizeHint().width(), ticketPane->minimumSizeHint().width(),
                             ButtonBar->minimumSizeHint().width()});
        });
    // The detail's locks and end date; the end date only where the system shows it.
    Detail->LockSection = QStringLiteral("PRIMARY_MARKET_DETAIL");
    Detail->LockPrompt = false;
    // The date is set even where the picker stays hidden, because saving reads it regardless.
    // Without a visible picker a new instruction therefore starts out ending today.
    Detail->kwEndDate->setDate(GetSystemDateTime().date());
    // The parameter's text is searched for "D", the business class this window works with.
    const bool endDate = GetSysParameterText(60514, QString()).contains(QLatin1Char('D'));
    Detail->kwEndDate->setVisible(endDate);
    Detail->lblEndDate->setVisible(endDate);
    // Has to come before the first IsDealMode() below, and before the comparisons with "1" that
    // choose how the data is loaded.
    Mode = NormalisedPrimaryMode(Mode);
    // A deal-mode window shows no lock buttons and fixes the end date.
    if (IsDealMode()) {
        // Locks carry an operator's values from one entry to the next; a deal shows the values of
        // an existing record, so there is nothing to lock.
        for (QToolButton* b : Detail->LockButtons())
            b->hide();
        Detail->mmoRemark->setReadOnly(false);
        Detail->mmoRemark->setFocusPolicy(Qt::StrongFocus);
        Detail->kwEndDate->setEnabled(false);
    }
    ConnectButtonBar();
    Detail->OnCodeValidate = [this](QObject*, bool& v) { fmBondCodeValidate(v); };
    Detail->OnAssetValidate = [this](QObject*, bool& v) { fmCombiValidate(v); };
    Detail->OnLastEnter = [this] { return ButtonBar->FocusFirstButton(); };
    connect(IssueInfo->dbgdStockIssueInfo, &QAbstractItemView::doubleClicked, this,
            [this] { dbgdStockIssueInfoDblClick(); });
    connect(IssueInfo->qryStockIssueInfo, &TKwDataSet::CurrentChanged, this, [this] { dbgdStockIssueInfoAfterScoll(); });
    // A row chosen in the grid moves the query first (the list's own handler), then this.
    connect(IssueInfo->dbgdStockIssueInfo->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { dbgdStockIssueInfoAfterScoll(); });
    // The availability panel follows the detail's account, security, direction and invest type.
    for (const char* e : {"GetCombiId", "GetInterCode", "F_GetEntrustDirection", "F_BasicInfo_GetInvestType"})
        Detail->RegisterEvent(EnableInfo, QString::fromLatin1(e));
    // The detail listens to its own announcement as well. That is how it learns the invest type
    // that its check for restricted sales reads.
    Detail->RegisterEvent(Detail, QStringLiteral("F_BasicInfo_GetInvestType"));
    // The issue list only when entering.
    if (!IsDealMode())
        IssueInfo->RefreshIssueList();
    // The instruction the key names, or a new one.
    if (IsDealMode()) {
        Mgnt->LoadFromKey(Key, Mode);
    } else if (Mode != QLatin1String("1")) {
        const QStringList items = Key.split(QLatin1Char('|'));
        if (items.size() == 8) {
            Mgnt->InitFromKeyText(Key);
        } else {
            Mgnt->KeyDate = KeyItem(items, 0);
            Mgnt->DailyNo = KeyItem(items, 1);
            Mgnt->ModifyIndex = KeyItem(items, 2);
            Mgnt->StockSerialNo = KeyItem(items, 3);
            Mgnt->LoadFromDatabase();
        }
        // Taking over the number is what makes the next save a modification; left at 0 it would
        // issue a second instruction.
        CurrentDailyNo = Mgnt->DailyNo;
        CurrentModifyIndex = Mgnt->ModifyIndex;
    } else {
        Mgnt->BusinClass = QStringLiteral("D");
    }
    ShowRecords();
    SetMode(Mode);
    // A new line starts from what the operator left locked.
    if (Mode == QLatin1String("1"))
        Detail->RestoreLocks();
}

void TfrmPriMarketConfirm::ConnectButtonBar()
{
    bank::TButtonBar* b = ButtonBar;
    connect(b->btnClose, &QAbstractButton::clicked, this, [this] { ButtonBarbtnCloseClick(); });
    connect(b->btnSave, &QAbstractButton::clicked, this, [this] { ButtonBarbtnSaveClick(); });
    connect(b->btnCheckRisk, &QAbstractButton::clicked, this, [this] { ButtonBarbtnCheckRiskClick(); });
    // Deal, trace-back and review approval share one handler. The lambda passes the button along,
    // and the handler tells the actions apart by it.
    for (QAbstractButton* deal : {static_cast<QAbstractButton*>(b->btnDeal), static_cast<QAbstractButton*>(b->btnCancel),
                                  static_cast<QAbstractButton*>(b->btnCheckOK)})
        connect(deal, &QAbstractButton::clicked, this, [this, deal] { ButtonBarbtnDealClick(deal); });
    connect(b->btnCheckCancel, &QAbstractButton::clicked, this, [this] { ButtonBarbtnCheckCancelClick(); });
    connect(b->btnSetParam, &QAbstractButton::clicked, this, [this] { ButtonBarSetParamClick(); });
}

// Hands the manager's records to the frames. A new instruction passes null instead, which makes
// the frames start empty even though the manager already has record objects.
void TfrmPriMarketConfirm::ShowRecords()
{
    const QString D = QStringLiteral("D");
    if (Mode != QLatin1String("1")) {
        // SetFormState() wants a pointer, so it gets a local copy; the address is valid for this
        // call only.
        int no = Mgnt->DailyNo;
        EnableInfo->SetFormState(Mode, &no);
        Detail->LoadAccount(Mode, D, &Mgnt->Account);
        Detail->LoadRival(Mode, D, &Mgnt->Rival);
        Detail->LoadBasicInfo(Mode, D, &Mgnt->Basic);
        Detail->LoadDetail(Mode, Mgnt->Primary.get());
        Detail->LoadRemark(Mode, &Mgnt->Other, D);
    } else {
        EnableInfo->SetFormState(QStringLiteral("1"), nullptr);
        Detail->LoadAccount(Mode, D, nullptr);
        Detail->LoadRival(Mode, D, nullptr);
        Detail->LoadBasicInfo(Mode, D, nullptr);
        Detail->LoadDetail(Mode, nullptr);
        Detail->LoadRemark(Mode, nullptr, D);
    }
}

// Sets the mode in the window, the detail and the button bar together, so that they cannot
// disagree. For a new instruction the bar gets fixed starting statuses, because the manager has
// none loaded yet.
void TfrmPriMarketConfirm::SetMode(const QString& NewMode)
{
    Mode = NewMode;
    Detail->Mode = NewMode;
    Detail->SetMode(NewMode);
    ButtonBar->BusinClass = QStringLiteral("D");
    if (NewMode != QLatin1String("1"))
        ButtonBar->Setup(NewMode, QString(), false, Mgnt->DealExecuteStatus, Mgnt->DispenseStatus, Mgnt->OperatorNo,
                         Mgnt->BeginDate, Mgnt->DirectInsteadOperator, Mgnt->EndDate, QString());
    else
        ButtonBar->Setup(NewMode, QString(), false, QStringLiteral("1"), QStringLiteral("1"), QString(), 0, QString(), 0,
                         QString());
}

void TfrmPriMarketConfirm::FormShow()
{
    FocusFirstEmpty();
    TfrmBaseSplitForm::FormShow();
    if (!IsDealMode()) {
        // In entry the button carries the caption for resetting, since ButtonBarbtnCloseClick()
        // empties a docked new entry instead of closing it.
        ButtonBar->btnClose->setText(QStringLiteral("重置"));
    } else {
        // The end date is applied on showing because ShowPriMarketConfirm() sets EndDateText after
        // the constructor has run. An empty or unreadable text is no valid date and leaves the
        // picker as it was.
        const QDate end = QDate::fromString(EndDateText, QStringLiteral("yyyyMMdd"));
        if (end.isValid())
            Detail->kwEndDate->setDate(end);
    }
}

// Puts the cursor where the operator has to go on. Account, unit and counterparty are chosen only
// while empty; if they are filled, the bond, the direction, the price and the amount follow, and
// the first that can be used gets it. With account and unit locked and no counterparty, for
// example, the cursor lands on the counterparty.
void TfrmPriMarketConfirm::FocusFirstEmpty()
{
    TbsPrimaryMarket* d = Detail;
    // Locked fields are disabled and fields may be hidden; giving them the focus would leave the
    // keyboard nowhere useful.
    const auto focusable = [](QWidget* w) { return w->isVisible() && w->isEnabled(); };
    for (TBaseControl* c : std::initializer_list<TBaseControl*>{d->bcFund, d->bcAsset, d->bcTradeRival})
        if (c->GetValue().isEmpty() && focusable(c) && !c->ReadOnly()) {
            c->SetFocus();
            return;
        }
    if (focusable(d->bcStockCode) && !d->bcStockCode->ReadOnly())
        d->bcStockCode->SetFocus();
    else if (focusable(d->bcEntrustDirection) && !d->bcEntrustDirection->ReadOnly())
        d->bcEntrustDirection->SetFocus();
    else if (focusable(d->edtPrice))
        d->edtPrice->SetFocus();
    else if (focusable(d->edtAmount))
        d->edtAmount->SetFocus();
}

void TfrmPriMarketConfirm::RefreshEnable()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    EnableInfo->Refresh(1);
    QApplication::restoreOverrideCursor();
}

// ----- save -----

bool TfrmPriMarketConfirm::GetBatchInstr(TBatchInstrDirect& Batch)
{
    // The screen is the source: each part is read into the manager anew, so what the manager held
    // from loading or an earlier save is overwritten before the batch is built.
    TbsPrimaryMarket* d = Detail;
    d->GetAccount(Mgnt->Account);
    d->GetRival(Mgnt->Rival);
    d->GetBasicInfo(Mgnt->Basic);
    d->GetRemark(Mgnt->Other);
    if (!Mgnt->Primary)
        Mgnt->Primary = std::make_unique<bank::RPrimaryMarketDetail>();
    d->GetDetail(*Mgnt->Primary);
    Mgnt->BusinClass = QStringLiteral("D");
    // The window's own numbers replace those in the manager. After an issue they name the
    // instruction just made, and 0 asks for a new one.
    Mgnt->DailyNo = CurrentDailyNo;
    Mgnt->ModifyIndex = CurrentModifyIndex;
    // Fills the batch with allocated records that the caller has to free, also when a later check
    // refuses them.
    Mgnt->BuildBatch(Batch);
    return !Batch.empty();
}

// Takes the entry from the screen to an issued instruction. The checks run from cheap to costly
// and all come before IssueInstructions(), so a refusal leaves nothing half issued.
void TfrmPriMarketConfirm::ButtonBarbtnSaveClick()
{
    if (IsDealMode())
        return;
    TbsPrimaryMarket* d = Detail;
    // The end date: not before the account's business date, and a trade day.
    const int end = DatePickerToInteger(d->kwEndDate);
    // The earliest end date depends on the account, since the business date is asked for per fund.
    if (end < GetFundBusinessDate(d->bcFund->GetAsInteger())) {
        Refuse(QStringLiteral("结束日期不能小于账户的业务日期"));
        return;
    }
    if (!IsTradeDay(end, QStringLiteral("5"))) {
        Refuse(QStringLiteral("指令的结束日期不是一个有效的交易日,请核对！"));
        return;
    }
    TBatchInstrDirect batch;
    // Frees the batch on whichever return is taken. It is declared before the batch is filled, so
    // a refusal straight after GetBatchInstr() is covered too.
    struct Free {
        TBatchInstrDirect& b;
        ~Free() { FreeBatch(b); }
    } freeBatch{batch};
    // The batch from the detail; a net price above the full price is refused.
    if (!GetBatchInstr(batch))
        return;
    if (FloatGreater(d->edtNetPrice->GetAsFloat(), d->edtPrice->GetAsFloat())) {
        Refuse(QStringLiteral("净价价格不能大于全价价格"), d->edtNetPrice->ValueEdit());
        return;
    }
    // The save button stays off until the save ends.
    QAbstractButton* pressed = ButtonBar->btnSave;
    // A second press during the checks, which may show boxes and so let events through, would
    // issue the instruction twice. The small guard below turns the button on again on every way
    // out.
    pressed->setEnabled(false);
    struct Enable {
        QAbstractButton* b;
        ~Enable() { b->setEnabled(true); }
    } enableAgain{pressed};
    // Each instruction checked, its availability with it.
    for (size_t i = 0; i < batch.size(); ++i) {
        TInstrDirect& e = batch[i];
        // IssueInstructions() writes through this pointer without testing it, so each entry needs
        // its result before the issue.
        e.Result = new OUT_INSTRUCTION;
        CheckCash = CheckAmount = true;
        if (!CheckInstruction(*e.Head, e.Stocks))
            return;
        // The batch's second entry is the counterparty's side of the same deal. The index tells
        // the availability check to look up that side's own figures.
        if (!CheckInstructionEnable(*e.Head, e.Stocks, i == 1))
            return;
        e.Head->c_judge_availablebalance = CheckCash ? QStringLiteral("1") : QStringLiteral("0");
        e.Head->c_judge_availableamount = CheckAmount ? QStringLiteral("1") : QStringLiteral("0");
    }
    IssueInstructions(batch);
    // Refreshed whether the issue succeeded or not, so the panel shows the present figures before
    // the next attempt.
    EnableInfo->Refresh(1);
}

// Checks one instruction against the rules that need the finished record, after the detail's own
// entry checks. It stops at the first refusal, so the order decides which message the operator
// sees. Only the first line is examined, and an instruction without lines is refused silently.
bool TfrmPriMarketConfirm::CheckInstruction(IN_DIRECT& H, const std::vector<IN_DAILYSTOCK*>& Lines)
{
    if (Lines.empty())
        return false;
    const IN_DAILYSTOCK& S = *Lines.front();
    TbsPrimaryMarket* d = Detail;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Takes the wait cursor off on every return. Qt keeps override cursors on a stack, so each set
    // must be matched by one restore.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    // The wait cursor is lifted while the box is open and set again afterwards, which keeps the
    // stack balanced for the guard above.
    const auto refuse = [](const QString& Text, QWidget* Focus) {
        QApplication::restoreOverrideCursor();
        ShowMessageBox(Text, QStringLiteral("提示"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (Focus)
            SafeFocus(Focus);
        return false;
    };
    const auto ask = [](const QString& Text) {
        QApplication::restoreOverrideCursor();
        const bool yes = ShowYesNoBox(1, Text, QStringLiteral("提示"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return yes;
    };
    // The detail's own checks, without the wait cursor.
    QApplication::restoreOverrideCursor();
    const bool entered = d->CheckInput();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!entered)
        return false;
    // A single-day instruction is one for the business day only.
    const int business = GetFundBusinessDate(H.l_fund_id);
    // Begin, end and business date must all be the same day. An instruction that starts today and
    // ends tomorrow counts as a longer one and is measured against its end date below.
    const bool singleDay = business == H.l_begin_date && H.l_begin_date == H.l_end_date;
    // The direction is required.
    if (S.c_entrust_direction.isEmpty())
        return refuse(QStringLiteral("委托方向不能为空"), d->bcEntrustDirection);
    // An underwriting purchase is no internal deal.
    if (H.l_trade_rival_no > 0 && bank::IsOwnFundRival(H.l_trade_rival_no) && S.c_entrust_direction == QLatin1String("J"))
        return refuse(QStringLiteral("承销买入不能做内部交易！"), d->bcTradeRival);
    // A DVP settlement needs a counterparty that settles so.
    if (H.c_first_settle_type == QLatin1String("3") && H.l_trade_rival_no > 0 &&
        !bank::CheckRivalDvp(S.vc_inter_code, QString::number(H.l_trade_rival_no), QStringLiteral("3"), QString())) {
        // There is no message of this window's own here; the cursor just goes to the field to be
        // changed.
        SafeFocus(d->bcSettleType);
        return false;
    }
    // A price is required unless the system allows none.
    if (!FloatGreater(S.en_price1, 0) && !GetSysParameterText(10103, QString()).contains(QLatin1Char('D')))
        return refuse(QStringLiteral("指令价格必须大于0！"), d->edtPrice->ValueEdit());
    // After the cut-off a listed fund pays no cash on a new instruction; a modification may
    // pass while it does not raise the amount.
    const int cutoff = GetSysParameterText(60180, QStringLiteral("0")).trimmed().toInt();
    const int now = GetServerTime();
    // Four things must hold together: the direction pays cash, a cut-off is set, it has passed,
    // and the fund is on the list. A sale is therefore not held up by it.
    if (cache::CashSide(QStringLiteral("5"), S.c_entrust_direction) == QLatin1String("2") && cutoff > 0 && now > cutoff &&
        IsListedFund(H.l_fund_id, GetSysParameterText(60179, QString()).trimmed())) {
        const QString head = QStringLiteral("当前") + GetAccountCaption() + QStringLiteral("：[") +
                             cache::FundName(H.l_fund_id) + QStringLiteral("]在时间[") +
                             FormatIntTimeText(QString::number(cutoff)) + QStringLiteral("]后");
        if (CurrentDailyNo == 0)
            return refuse(head + QStringLiteral("禁止下达资金付出指令！"), nullptr);
        // An equal amount passes and a higher one is refused: with 10,050,000 before, 10,050,000
        // may be sent again but 10,050,001 may not.
        if (FloatGreater(S.en_balance, Mgnt->Balance))
            return refuse(head + QStringLiteral("修改资金付出指令，指令金额不得大于原金额！"), nullptr);
    }
    // The payment deadline: not before the end date, or today for a single-day instruction.
    const int deadline = S.l_first_settle_date;
    if (!singleDay) {
        // The deadline may fall on the last day but not before it: ending one day after the
        // deadline is refused.
        if (deadline < H.l_end_date)
            return refuse(QStringLiteral("指令的结束日期大于该证券的缴款截止日期！"), d->kwEndDate);
    } else {
        // A single-day instruction has three outcomes: a deadline in the past is refused, one
        // today passes, and a later one leads to a question for the purchase directions "J" and
        // "K". A declined question ends the check without a further box.
        if (deadline < business)
            return refuse(QStringLiteral("当前日期已经超过了该证券的缴款截止日期！"), d->dtSettleDate);
        if ((S.c_entrust_direction == QLatin1String("J") || S.c_entrust_direction == QLatin1String("K")) &&
            deadline > business && !ask(QStringLiteral("未到缴款截止日期，是否继续下达？")))
            return false;
    }
    // A modification keeps at least the amount dealt today.
    if ((Mgnt->DealExecuteStatus == QLatin1String("2") || Mgnt->DealExecuteStatus == QLatin1String("3")) &&
        Mgnt->TodayDealAmount > 0 && Mgnt->TodayDealAmount > S.l_amount)
        return refuse(QStringLiteral("指令券面金额必须大于等于已成交数量:") +
                          FormatFloatMask(Mgnt->TodayDealAmount / 100.0, u"###,##0.00") + QStringLiteral("万元！"),
                      d->edtAmount->ValueEdit());
    // The operator's right to entrust the security in this direction.
    QString msg;
    // The reason comes back in msg and is shown as it is; no field gets the focus, because the
    // right concerns several of them together.
    if (!CheckEntrustRights(H.l_basecombi_id, S.vc_inter_code, S.c_entrust_direction, QString(), msg, QStringLiteral("D"),
                            S.c_invest_type))
        return refuse(msg, nullptr);
    // The settle type against the account's default.
    if (!bank::CheckSettleTypeAgainstDefault(QString::number(H.l_fund_id), S.c_entrust_direction,
                                             QString::number(H.l_trade_rival_no), H.c_first_settle_type, QStringLiteral("5"),
                                             0)) {
        SafeFocus(d->bcSettleType);
        return false;
    }
    return true;
}

// Finds out whether the account has the cash or the position for the instruction. A purchase needs
// cash and direction "L" needs the bonds, so just one of the two is tested. An entry without lines
// needs nothing and passes.
bool TfrmPriMarketConfirm::CheckInstructionEnable(IN_DIRECT& H, const std::vector<IN_DAILYSTOCK*>& Lines, bool RivalSide)
{
    if (Lines.empty())
        return true;
    const IN_DAILYSTOCK& S = *Lines.front();
    // The availability check for the instruction's business.
    instructions::TInstrEnable check;
    check.BusinFlag = PrimaryMarketDeal::BusinFlagOf(S.c_entrust_direction);
    check.BusinClass = QStringLiteral("D");
    check.DailyInstructionNo = CurrentDailyNo;
    check.CombiId = H.l_basecombi_id;
    check.InvestType = S.c_invest_type;
    check.InterCode = S.vc_inter_code;
    check.EntrustDirection = S.c_entrust_direction;
    check.BeginDate = H.l_begin_date;
    // Cash for a purchase, the position for a delivery; a settlement after today counts the next day's cash.
    const bool cash = S.c_entrust_direction != QLatin1String("L");
    // Applies to cash only. If the payment falls after the fund's business date, the next day's
    // figure is compared, so money arriving in between can count; a payment due today is held
    // against today's figure.
    const bool nextDay = cash && GetFundBusinessDate(H.l_fund_id) < S.l_first_settle_date;
    check.ControlTypes = cash ? QStringLiteral("1") : QStringLiteral("2");
    // What is available: the counterparty's own query, else the panel's figures.
    bank::TEnableValues panel;
    // The panel shows figures for the account on screen. They hold for the first entry alone, and
    // the counterparty's side is queried with its own combination further down.
    EnableInfo->GetEnableValues(panel);
    if (cash) {
        check.Balance = S.en_balance;
        check.EnableBalance = RivalSide ? EnableInfo->QueryEnableBalance(H.l_basecombi_id, nextDay, CurrentDailyNo)
                                        : (nextDay ? panel.BalanceTN : panel.BalanceT0);
        check.CashControlType = nextDay ? QStringLiteral("1") : QStringLiteral("0");
    } else {
        // Amounts are in hundredths of 万元 on both sides, so they can be compared as they stand and
        // are divided by 100 only for the message.
        check.Amount = S.l_amount;
        check.EnableAmount = RivalSide
                                 ? EnableInfo->QueryEnableAmount(S.c_entrust_direction, H.l_basecombi_id, 0, S.vc_inter_code,
                                                                 S.c_invest_type, CurrentDailyNo, QStringLiteral("D"), 0)
                                 : panel.AmountT0;
        check.AmountControlType = QStringLiteral("0");
    }
    check.Rate = 1.0;
    // The check runs; a shortfall is refused with both figures.
    bool ran = false;
    try {
        ran = instructions::CheckSingleInstrEnable(QStringLiteral("2"), check);
    } catch (const std::exception&) {
        // An exception counts as a check that did not run. The operator is told so and the save
        // stops, instead of going on without knowing the availability.
        ran = false;
    }
    if (!ran)
        return Refuse(QStringLiteral("检查可用失败！"));
    // Status 0 is the answer for enough; other values are treated as a shortfall.
    if (check.Status == 0)
        return true;
    const QString side = RivalSide ? QStringLiteral("对手方") : QString();
    if (cash)
        return Refuse(side + QStringLiteral("可用金额") + QStringLiteral("不足，不允许当前操作！") + QStringLiteral("\r\n") +
                      QStringLiteral("指令金额：") + FormatFloatMask(check.Balance, kMoney) + QStringLiteral("，") +
                      QStringLiteral("可用金额：") + FormatFloatMask(check.EnableBalance, kMoney));
    // Both figures are shown in 万元: a stored 100000 reads 1,000.00.
    return Refuse(side + QStringLiteral("可用数量") + QStringLiteral("不足，不允许当前操作！") + QStringLiteral("\r\n") +
                  QStringLiteral("指令数量：") + FormatFloatMask(check.Amount / 100, kMoney) + QStringLiteral("万元，") +
                  QStringLiteral("可用数量：") + FormatFloatMask(check.EnableAmount / 100, kMoney) + QStringLiteral("万元"));
}

// Builds the text for the operator's second confirmation from the record to be sent, not from the
// screen. The entry must have at least one line. A security or direction that is not in the cache
// appears as its bare code.
QString TfrmPriMarketConfirm::ConfirmText(const TInstrDirect& Entry) const
{
    const IN_DIRECT& H = *Entry.Head;
    const IN_DAILYSTOCK& S = *Entry.Stocks.front();
    const RStockinfo* stock = cache::Stock(S.vc_inter_code);
    const REntrustDirection* dir = cache::Direction(QStringLiteral("5"), S.c_entrust_direction);
    QStringList lines;
    lines << QStringLiteral("委托方向：") + (dir ? cache::Text(dir->Name) : S.c_entrust_direction);
    lines << QStringLiteral("债券代码：") + (stock ? cache::Text(stock->ReportCode) : S.vc_inter_code) +
                 QStringLiteral("   ") + (stock ? cache::Text(stock->Name) : QString());
    lines << Detail->PriceCaption() + QStringLiteral("：") + FormatFloatMask(S.en_price1, u"0.0000");
    lines << QStringLiteral("券面金额：") + FormatFloatMask(S.l_amount / 100.0, kMoney) + QStringLiteral(" 万元");
    lines << Detail->BalanceCaption() + QStringLiteral("：") + FormatFloatMask(S.en_balance, kMoney) + QStringLiteral(" 元");
    lines << QStringLiteral("账    户：") + cache::FundName(H.l_fund_id);
    lines << QStringLiteral("单    元：") + CombiAssetName(H.l_basecombi_id);
    // The confirmation text is joined with carriage returns, one fact to a line.
    return lines.join(QChar(13));
}

// Issues the checked batch and follows up on the outcome. It returns -1 for an empty batch, -2
// when the risk check stops it, and 0 both for full success and for a declined confirmation, in
// which case nothing was sent. A result of 1 means that part of a batch went through.
int TfrmPriMarketConfirm::IssueInstructions(TBatchInstrDirect& Batch)
{
    if (Batch.empty() || Batch.front().Stocks.empty())
        return -1;
    TInstrDirect& first = Batch.front();
    IN_DIRECT& H = *first.Head;
    // A single instruction runs the risk check on issue by the system's choice.
    if (Batch.size() == 1 && H.c_judge_risk != QLatin1String("0") &&
        GetSysParameterText(60192, QStringLiteral("1")).trimmed() == QLatin1String("1")) {
        // Both 1, cancelled by the user, and -1, a rule broken, stop the issue. The reason is left
        // in the first entry's result.
        const int judged = instructions::JudgeInstrRiskRows(H, first.Stocks, true, 2, 0);
        if (judged == 1 || judged == -1) {
            first.Result->ErrMsg = judged == 1 ? QStringLiteral("触犯风控用户取消!") : QStringLiteral("指令下达触犯风控!");
            return -2;
        }
    }
    // The operator's second confirmation.
    if (OperatorSetting("OutMarket", "SecondConfirm", "") == QLatin1String("1") &&
        !orders::ShowEntrustConfirm(ConfirmText(first), 1, QString(), true, QStringLiteral("指令确认"), false))
        return 0;
    // One instruction alone, a batch together; the hint and the risk button's focus by the operator.
    const bool hint = instructions::IsParamOne(OperatorSetting("OutMarket", "DirectHint", ""));
    const int focus = OperatorSetting("Instruction_Direct", "RiskBtnFocus", "1").toInt();
    int result = 0;
    if (Batch.size() == 1) {
        // One instruction goes out with its own success hint, if the operator wants it. A batch is
        // sent together below, and its outcome is then put into words here.
        result = instructions::SingleInstrDirect(
            H, first.Stocks, first.Bonds, *first.Result,
            {.ShowSuccess = hint, .Owner = this, .RiskFocus = focus, .ShowWarning = false});
    } else {
        result = instructions::ValidateAndBatchDirect(Batch, focus, false, QStringLiteral("0"), false, QStringLiteral("1"));
        int errors = 0, warnings = 0;
        QStringList rows;
        for (const TInstrDirect& e : Batch) {
            const OUT_INSTRUCTION& r = *e.Result;
            const QString head = cache::FundName(e.Head->l_fund_id) + QLatin1Char('|') +
                                 (e.Head->l_basecombi_id == 0 ? QStringLiteral("混合")
                                                              : cache::CombiName(e.Head->l_basecombi_id)) +
                                 QLatin1Char('|');
            // An entry counts as failed with an error code or with warn code 1 or 2. A warn code
            // above 3 is issued with a warning, and other codes add no row. The counts of errors
            // and warnings feed the messages below.
            if (r.ErrCode != 0 || r.l_warn_code == 1 || r.l_warn_code == 2) {
                ++errors;
                rows << head + r.ErrMsg + QLatin1Char('|');
            } else if (r.l_warn_code > 3) {
                ++warnings;
                rows << head + r.vc_warn_msg + QLatin1Char('|');
            }
        }
        const QString title = CurrentDailyNo != 0 ? QStringLiteral("指令修改") : QStringLiteral("指令下达");
        // Each column is given as a title and a width, and "^" separates the columns. The rows
        // carry account, combination and message in the same order.
        const QString columns = GetAccountCaption() + QStringLiteral("|100^组合|100^错误信息|300");
        // Successes are derived by subtraction: a batch of two with one error reports one success.
        // Entries with a mere warning are among them.
        const QString n = QString::number(Batch.size()), ok = QString::number(int(Batch.size()) - errors);
        if (result == -1)
            ShowErrorList(title + QStringLiteral("全部失败，共 ") + n + QStringLiteral(" 条指令"),
                          QStringLiteral("账户名称|100^组合|100^错误信息|300"), rows, 400, false);
        else if (result == 0 && warnings == 0)
            ShowMessageBox(title + QStringLiteral("成功，共 ") + n + QStringLiteral(" 条指令"), QStringLiteral("提示"));
        else if (result == 0)
            ShowErrorList(title + QStringLiteral("全部成功\r\n\r\n其中 ") + QString::number(warnings) +
                              QStringLiteral(" 条指令有警告信息。"),
                          columns, rows, 400, false);
        else if (result == 1)
            ShowErrorList(title + QStringLiteral("部分成功\r\n\r\n") +
                              (warnings == 0 ? QStringLiteral("其中成功 ")
                                             : QStringLiteral("其中成功(含警告") + QString::number(warnings) +
                                                   QStringLiteral("条) ")) +
                              ok + QStringLiteral(" 条指令，失败 ") + QString::number(errors) + QStringLiteral(" 条指令。"),
                          columns, rows, 400, false);
    }
    // A failure is shown with its reason.
    if (result != 0 && result != 1) {
        // A failure without an error code gets no box here. The text comes from the first entry,
        // also for a batch.
        if (first.Result->ErrCode != 0)
            ShowErrorBox(QStringLiteral("指令下达失败\r\n") + first.Result->ErrMsg);
        return result;
    }
    // Issued: the window keeps the new instruction for the next one, or closes by the operator's choice; the traders are
    // told.
    setResult(mrOk);
    if (isModal())
        done(mrOk);
    const int issued = first.Result->l_daily_instruction_no;
    if (Mode == QLatin1String("1")) {
        if (OperatorSetting("OutMarket", "DirectClearElement", "") != QLatin1String("1")) {
            // With the number kept, pressing save again changes the instruction just issued. The
            // modification index goes with it, since both together name the version to be changed.
            CurrentDailyNo = issued;
            CurrentModifyIndex = first.Result->l_index_daily_modify;
            // A batch of two has the counterparty's side as its second instruction, and that
            // number is remembered separately.
            if (Batch.size() == 2)
                PairedDailyNo = Batch[1].Result->l_daily_instruction_no;
        } else {
            // If the operator wants a fresh start, the close action does the clearing: in a docked
            // new entry it empties the fields and sets the numbers back to 0.
            ButtonBarbtnCloseClick();
        }
    }
    try {
        orders::SendInstructionNotice(issued, QStringLiteral("D"));
    } catch (const std::exception&) {
        // A notice that cannot go out does not undo the issue.
    }
    return result;
}

void TfrmPriMarketConfirm::ButtonBarbtnCheckRiskClick()
{
    // A trial run: the batch is built from the screen as for saving, but is judged and thrown
    // away. The entry and availability checks are not part of it.
    TBatchInstrDirect batch;
    struct Free {
        TBatchInstrDirect& b;
        ~Free() { FreeBatch(b); }
    } freeBatch{batch};
    if (!GetBatchInstr(batch))
        return;
    bool passed = false;
    if (batch.size() == 1) {
        // Risk cannot be judged without a security. The trial does not go through CheckInput(), so
        // the missing bond has to be caught here.
        if (batch[0].Stocks.empty() || batch[0].Stocks.front()->vc_inter_code.isEmpty()) {
            Refuse(QStringLiteral("债券代码未指定！"), Detail->bcStockCode);
            return;
        }
        passed = instructions::JudgeInstrRisk(*batch[0].Head, batch[0].Stocks, batch[0].Bonds, 1);
    } else {
        passed = instructions::JudgeRiskStart(batch, 1, 0, 1, 0, QStringLiteral("0"));
    }
    // A pass is the only outcome this window announces itself.
    if (passed)
        ShowMessageBox(QStringLiteral("风险试算通过，您可以下达该指令"), QStringLiteral("提示"));
}

// ----- deals -----

void TfrmPriMarketConfirm::ButtonBarbtnDealClick(QAbstractButton* Sender)
{
    // Serves three buttons. Cancel traces a deal back; deal and review approval both end in
    // Confirm(), and the deal object's settings decide whether that records or completes the deal.
    TbsPrimaryMarket* d = Detail;
    const bool traceBack = Sender == ButtonBar->btnCancel;
    // A counterparty is required; a deal is checked as entered.
    if (d->bcTradeRival->GetValue().isEmpty()) {
        Refuse(QStringLiteral("交易对手不能为空"));
        return;
    }
    // A trace-back undoes what is already there, so the values on screen need not pass the entry
    // checks.
    if (!traceBack && IsDealMode() && !d->CheckInput())
        return;
    // The deal from the detail's parts.
    bank::RAccountInfo account;
    bank::RTradeRivalInfo rival;
    bank::RBasicInfo basic;
    bank::ROtherTradeDetail other;
    bank::RPrimaryMarketDetail detail;
    // Read into local records, so that a refused or failed deal leaves the manager's own records
    // as loaded.
    d->GetAccount(account);
    d->GetRival(rival);
    d->GetBasicInfo(basic);
    d->GetRemark(other);
    d->GetDetail(detail);
    // A window opened for entry has no deal loaded. The one made here works on the instruction
    // itself, source "1", and confirms directly without a second person's check.
    if (!Mgnt->Deal) {
        Mgnt->Deal = std::make_unique<PrimaryMarketDeal>();
        Mgnt->Deal->NeedCheck = false;
        Mgnt->Deal->DirectConfirm = true;
        Mgnt->Deal->Source = QStringLiteral("1");
    }
    PrimaryMarketDeal& deal = *Mgnt->Deal;
    RPrimaryMarketDeal& v = deal.Values;
    bool succeeded = false;
    if (traceBack) {
        // Outside deal mode the trace-back takes the instruction as it is on screen; a settlement already done stops it.
        if (!IsDealMode()) {
            v.vc_inter_code = detail.InterCode;
            v.c_busin_class = QStringLiteral("D");
            v.l_date = GetBusinessDate();
            v.l_daily_instruction_no = CurrentDailyNo;
            v.l_index_daily_modify = CurrentModifyIndex;
            v.l_stock_serial_no = Mgnt->StockSerialNo;
            v.c_entrust_direction = detail.EntrustDirection;
            v.l_fund_id = account.FundId.toInt();
            v.l_basecombi_id = account.CombiId.toInt();
            // The invest type is the one on screen.
            v.c_invest_type = basic.InvestType;
            v.c_settle_type = detail.SettleType;
            v.vc_remark = other.Remark;
        }
        int state = 0;
        try {
            // The settlement state sets the limits: 1 means settlement instructions exist and the
            // operator is asked, -1 means they have been processed and the trace-back is refused,
            // and other values go on.
            state = instructions::CheckSettleInstrState(v.l_daily_instruction_no, 0);
        } catch (const KwError& e) {
            Refuse(e.message());
            return;
        }
        if (state == 1 && !ShowYesNoBox(1, QStringLiteral("结算指令已经生成，是否继续？"), QStringLiteral("提示")))
            return;
        if (state == -1) {
            Refuse(QStringLiteral("结算指令已经处理，不能回溯！"));
            return;
        }
        succeeded = deal.TraceBack();
        if (!succeeded && !deal.LastError.isEmpty())
            Refuse(deal.LastError);
        // Outside deal mode no box is shown; success then shows in the window's result, mrYes.
        if (succeeded && IsDealMode())
            ShowMessageBox(QStringLiteral("该条指令回溯成功！"), QStringLiteral("提示"));
    } else {
        // A deal takes the detail's amounts and prices; an entered instruction is loaded as it stands.
        if (IsDealMode()) {
            // An empty code on screen falls back to the one loaded with the deal, so clearing the
            // field does not lose it.
            v.RelativeCode = detail.AssetRelativeCode.isEmpty() ? v.CachedRelativeCode : detail.AssetRelativeCode;
            v.en_amount = double(detail.FaceAmount);
            v.en_balance = detail.Balance;
            v.en_price1 = detail.FullPrice;
            // Percent on screen becomes a fraction again, 0.05 to 0.0005. Ratio and fee are stored
            // without their sign.
            v.en_fee_ratio = std::fabs(detail.FeeRatio / 100);
            v.c_busin_class = QStringLiteral("D");
            v.c_entrust_direction = detail.EntrustDirection;
            v.c_invest_type = basic.InvestType;
            v.c_settle_type = detail.SettleType;
            v.l_rival_id = rival.RivalNo;
            v.SettleDate = detail.SettleDate;
            v.c_fee_deal_type = detail.FeeType;
            v.en_fee = std::fabs(detail.Fee);
            v.vc_rivaltrader_name = rival.RivalTraderName;
            v.l_rivalaccount_no = rival.RivalAccountNo;
            v.vc_remark = other.Remark;
        } else {
            deal.Load(QStringLiteral("1"), Mgnt->KeyDate ? Mgnt->KeyDate : GetBusinessDate(), CurrentDailyNo,
                      CurrentModifyIndex, Mgnt->StockSerialNo ? Mgnt->StockSerialNo : 1, 0);
            // The error text and the flags are set after loading, so that they hold for the
            // confirmation whatever the load left in them.
            deal.LastError.clear();
            deal.NeedCheck = false;
            deal.DirectConfirm = true;
        }
        // The confirmation and its outcome.
        const int result = deal.Confirm();
        if (result == 0 && IsDealMode())
            ShowMessageBox(QStringLiteral("指令录入复核记录成功！"), QStringLiteral("提示"));
        else if (result == 1 && IsDealMode())
            ShowMessageBox(QStringLiteral("指令成交确认操作成功！"), QStringLiteral("提示"));
        else if (result == -1)
            Refuse(QStringLiteral("成交确认操作失败：") + deal.LastError);
        succeeded = result == 0 || result == 1;
    }
    // The result differs by origin: mrOk from a deal window, mrYes from an entry window.
    // ShowPriMarketConfirm() accepts either as done; after a failure the window stays open.
    if (succeeded)
        Finish(IsDealMode() ? mrOk : mrYes);
}

void TfrmPriMarketConfirm::ButtonBarbtnCheckCancelClick()
{
    // A refused review: '3' with the checking operator and date.
    if (Mode != QLatin1String("12") || !Mgnt->Deal)
        return;
    // If the status cannot be written, the reason is shown and the window stays open, so the
    // refusal can be tried again.
    try {
        Mgnt->Deal->SetCheckStatus(QStringLiteral("3"));
    } catch (const KwError& e) {
        Refuse(e.message());
        return;
    }
    Finish(mrOk);
}

// Records the result for whoever opened the window, and closes it only when it runs modally. A
// docked window stays in place.
void TfrmPriMarketConfirm::Finish(int Result)
{
    setResult(Result);
    if (isModal())
        done(Result);
}

// Works as a reset for a new entry docked in a sheet and as cancel everywhere else. The test needs
// a parent, mode "1" and a window that is not modal, all at once.
void TfrmPriMarketConfirm::ButtonBarbtnCloseClick()
{
    if (parentWidget() && Mode == QLatin1String("1") && !isModal()) {
        EnableInfo->ClearAmounts();
        Detail->ClearInput();
        // Without setting the numbers back, the next entry would be saved as a modification of the
        // last instruction.
        CurrentDailyNo = CurrentModifyIndex = PairedDailyNo = 0;
        FocusFirstEmpty();
        return;
    }
    done(mrCancel);
}

void TfrmPriMarketConfirm::ButtonBarSetParamClick()
{
    orders::TfrmBankParamSetting dialog(this, QStringLiteral("3"));
    dialog.exec();
}

// ----- the issue list -----

void TfrmPriMarketConfirm::dbgdStockIssueInfoAfterScoll()
{
    // The field names follow the order of the captions in setupUi(), box by box.
    const char* fields[15] = {"VC_REPORT_CODE",
                              "VC_STOCK_NAME",
                              "C_STOCK_TYPE",
                              "VC_ISSUER_NAME",
                              "EN_ISSUE_AMOUNT",
                              "C_PAY_INTEREST_TYPE",
                              "C_INTEREST_RATE_TYPE",
                              "EN_BOND_INTEREST_RATE",
                              "L_PAY_INTEREST_INTERVAL",
                              "L_DURATION",
                              "C_CREDIT_LEVEL",
                              "L_BEGIN_INTEREST_DATE",
                              "VC_INVESTOR_CHOICE_RIGHT",
                              "VC_ISSUER_CHOICE_RIGHT",
                              "L_PAY_LIMIT_DATE"};
    for (int i = 0; i < 15; ++i)
        LabeledEdit[i]->setText(IssueInfo->CurrentText(QString::fromLatin1(fields[i])));
}

// Takes the chosen issue into the ticket. This is for new instructions alone, because an existing
// one must not change its bond through a stray double click. Account and unit are demanded first,
// each with the cursor sent to the missing field.
void TfrmPriMarketConfirm::dbgdStockIssueInfoDblClick()
{
    TKwDataSet* q = IssueInfo->qryStockIssueInfo;
    if (Mode != QLatin1String("1") || !q->Active() || q->IsEmpty())
        return;
    TbsPrimaryMarket* d = Detail;
    if (d->bcFund->GetValue().isEmpty()) {
        Refuse(QStringLiteral("请选择账户"), d->bcFund);
        return;
    }
    if (d->bcAsset->GetValue().isEmpty()) {
        Refuse(QStringLiteral("请选择单元"), d->bcAsset);
        return;
    }
    // The bond is set before the direction, and the direction's change handler is then called by
    // hand so that the fields depending on it follow.
    d->SetBond(q->FieldByName(QStringLiteral("VC_INTER_CODE")).AsString().trimmed());
    d->SetDirection(QStringLiteral("K"));
    d->bcEntrustDirectionChange();
    if (d->bcEntrustDirection->isEnabled() && !d->bcEntrustDirection->ReadOnly())
        d->bcEntrustDirection->SetFocus();
    else
        d->edtPrice->SetFocus();
}

// Moves the issue list to the bond just entered, which also fills the detail boxes. The flag is
// left untouched, so this has no say in whether the code is accepted.
void TfrmPriMarketConfirm::fmBondCodeValidate(bool&)
{
    if (!IsDealMode())
        IssueInfo->LocateIssue(Detail->bcStockCode->GetInterCode());
}

void TfrmPriMarketConfirm::fmCombiValidate(bool&)
{
    // The invest type can depend on the unit, so it is validated again for the new one; the reset
    // makes an earlier result void. The availability is refreshed before the message, so the
    // figures behind the box already belong to the new unit.
    Detail->bcInvestType->ResetValidation();
    const bool invest = Detail->bcInvestType->Validate();
    EnableInfo->Refresh(2);
    if (!invest)
        ShowMessageBox(QStringLiteral("系统参数选择了按照组合的属性确定投资类型，但选择的组合参数中没有设置投资类型！"),
                       QStringLiteral("提示"));
}

void TfrmPriMarketConfirm::actRefreshExecute()
{
    // A hidden window does not reload for a key press, and a deal window has no list to reload.
    if (!isVisible() || IsDealMode())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    IssueInfo->RefreshIssueList();
    QApplication::restoreOverrideCursor();
}

void TfrmPriMarketConfirm::spbtnExpandClick()
{
    const bool collapse = pnlIssueDetail->isVisible();
    // The height is noted while the details are still visible and is used when they open again.
    // With a height of 300 the panel goes from 320 to 20 and back.
    if (collapse)
        detailHeight_ = pnlIssueDetail->height();
    pnlIssueDetail->setVisible(!collapse);
    Panel3->resize(Panel3->width(), 20 + (collapse ? 0 : detailHeight_));
    spbtnCollapse->setVisible(!collapse);
    spbtnExpand->setVisible(collapse);
    // The panels are placed by their alignment, so the issue list takes up the freed space only
    // after this call.
    bank::RealignControls(Panel2);
}

// Opens the window modally and tells whether something was issued or confirmed; closing or
// cancelling gives false.
bool ShowPriMarketConfirm(const QString& Mode, const QString& Key, const QString& EndDate)
{
    auto form = std::make_unique<TfrmPriMarketConfirm>(nullptr, Mode, Key);
    // Asked of the finished form and not of the argument, because the constructor has normalised
    // the mode by then.
    if (form->IsDealMode()) {
        // Set before exec(), since FormShow() puts it into the picker.
        form->EndDateText = EndDate;
        // A deal concerns one given bond, so the issue side is hidden and the window shrinks to a
        // dialog; the remaining panels are then arranged anew.
        form->Panel2->hide();
        form->SetBorderStyle(TFormBorderStyle::bsDialog);
        form->pnlButtonBar->resize(form->pnlButtonBar->width(), 60);
        bank::RealignControls(form->Panel1);
        form->resize(620, 550);
        // The bond came from the loaded record and not from typing. Validating it once more, after
        // a reset, runs the steps that hang on a valid code.
        form->Detail->bcStockCode->ResetValidation();
        form->Detail->bcStockCode->Validate();
    } else {
        form->setWindowState(Qt::WindowMaximized);
    }
    const int result = form->exec();
    return result == mrOk || result == mrYes;
}

}  // namespace otc
