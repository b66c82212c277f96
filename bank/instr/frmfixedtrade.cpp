/*
 * Builds the bond trade window, loads it and opens it. The constructor lays out the panels, then
 * FormCreate docks the frames, wires them, reads the record through Mgnt and hands it to the
 * frames; FormShow adds the locks, list positions and focus that need a visible window. FormState
 * steers nearly all of it: a dealing state reads a deal by its key, "1" starts empty, and the
 * others read an existing instruction. The frames reach each other through registered events,
 * while the form keeps the inquiry link that the list takeovers share.
 */
#include "bank/instr/frmfixedtrade.h"

#include "bank/bondrepo/bondrepo.h"

#include "bank/frame/controlalign.h"
#include "bank/frame/ubuttonbar.h"
#include "bank/frame/uenableinfo.h"
#include "bank/instr/fixedtrademgnt.h"
#include "bank/instr/formstate/bondformstate.h"
#include "bank/instr/ubonddetail.h"
#include "bank/instr/ubondinfoshowui.h"
#include "bank/instr/uholdbondlist.h"
#include "bank/instr/uothertradedetail.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

namespace bank {

namespace {

QWidget* NewPanel(QWidget* Parent, const char* Name, TAlign Align)
{
    auto* p = new TPanel(Parent);
    p->setObjectName(QString::fromLatin1(Name));
    SetAlign(p, Align);
    return p;
}

// Qt hides a widget when its parent changes, so it has to be shown again after docking.
void Dock(QWidget* Frame, QWidget* Panel)
{
    Frame->setParent(Panel);
    SetAlign(Frame, TAlign::alClient);
    Frame->show();
}

// Enter on the detail's last stop moves on to the buttons.
class TLastStopFilter : public QObject {
public:
    // The detail is the filter's parent and deletes it. The two pointers are not owned, so the bar
    // has to live as long as the detail can receive keys.
    TLastStopFilter(TbsfrmBondDetail* Detail, TButtonBar* Bar) : QObject(Detail), detail_(Detail), bar_(Bar) { }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(Event);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            return false;
        // The last stop is looked up at every Enter, because locks and states enable and disable
        // controls while the window is open. The loop keeps the last control in tab order that can
        // take the focus.
        QWidget* last = nullptr;
        for (QWidget* w : TabOrderList(detail_))
            if (IsControlWithin(detail_, w) && CanTakeFocus(w))
                last = w;
        // The key may arrive at an inner edit of a picker, so the owner of the focus is compared
        // and not the watched widget itself.
        if (!last || FocusOwner(static_cast<QWidget*>(Watched)) != last)
            return false;
        // The close button is the fallback when no other button takes the focus. Returning true
        // consumes the Enter, so the control does not handle it as well.
        if (!bar_->FocusFirstButton())
            SafeFocus(bar_->btnClose);
        return true;
    }

private:
    TbsfrmBondDetail* detail_;
    TButtonBar* bar_;
};

}  // namespace

// State and key are stored first because FormCreate reads both, and setupUi runs before it because
// the frames are docked into its panels.
TfrmFixedTrade::TfrmFixedTrade(QWidget* Owner, const QString& State, const QString& Key) : TfrmBaseSplitForm(Owner)
{
    LinkedSchemaNo.clear();
    FormState = State;
    KeyText = Key;
    setupUi();
    FormCreate();
}

TfrmFixedTrade::~TfrmFixedTrade() = default;

void TfrmFixedTrade::setupUi()
{
    setObjectName(QStringLiteral("frmFixedTrade"));
    SetCaption(QStringLiteral("现券买卖"));
    plRootArea->SetisDesignMode(false);
    pnlLeft = NewPanel(plRootArea, "pnlLeft", TAlign::alLeft);
    pnlLeft->resize(595, pnlLeft->height());
    pnlEnableInfo = NewPanel(pnlLeft, "pnlEnableInfo", TAlign::alBottom);
    pnlEnableInfo->resize(pnlEnableInfo->width(), 145);
    pnlBondInfo = NewPanel(pnlLeft, "pnlBondInfo", TAlign::alClient);
    pnlRight = NewPanel(plRootArea, "pnlRight", TAlign::alClient);
    pnlHoldInfo = NewPanel(pnlRight, "pnlHoldInfo", TAlign::alTop);
    pnlHoldInfo->resize(pnlHoldInfo->width(), kHoldInfoHeight);
    pnlBtnBar = NewPanel(pnlRight, "pnlBtnBar", TAlign::alBottom);
    pnlBtnBar->resize(pnlBtnBar->width(), 49);
    pnlFee = NewPanel(pnlRight, "pnlFee", TAlign::alBottom);
    pnlFee->hide();
    pnlOrderInfo = NewPanel(pnlRight, "pnlOrderInfo", TAlign::alClient);
    actrefesh = new QAction(this);
    actrefesh->setObjectName(QStringLiteral("actrefesh"));
    actrefesh->setShortcut(Qt::Key_F5);
    // F5 works only while the focus is inside this window, so several open trade sheets do not
    // compete for the same key.
    actrefesh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actrefesh);
    connect(actrefesh, &QAction::triggered, this, [this] { actrefeshExecute(); });
}

// The order matters: the frames exist before events and lists are attached to them, the lists
// before LoadFrames refreshes them, and the record is read before SetFormState copies its
// statuses.
void TfrmFixedTrade::FormCreate()
{
    // The manager, and the tool bar's own layout item out of the way.
    InquiryResultId = 0;
    mniBtn->setVisible(false);
    Mgnt = std::make_unique<TFixedTradeMgnt>(QStringLiteral("2"), QStringLiteral("3"));
    Mgnt->CallerKind.clear();
    // The frames in their panels.
    BondInfo = new TBondInfoShowUI(pnlBondInfo);
    // The bond's rows and its pricing rows scroll when the panel is shorter than they are.
    QScrollArea* bondPane = ScrollingPage(BondInfo);
    Dock(bondPane, pnlBondInfo);
    EnableInfo = new TEnableInfo(pnlEnableInfo);
    Dock(EnableInfo, pnlEnableInfo);
    BondDetail = new TbsfrmBondDetail(pnlOrderInfo);
    // The ticket's rows scroll in a panel lower or narrower than they are, instead of being
    // squeezed below their inputs' least size (the holdings above take a fixed height).
    QScrollArea* detailPane = ScrollingPage(BondDetail);
    Dock(detailPane, pnlOrderInfo);
    OtherDetail = new TbsfrmOtherTradeDetail(pnlFee);
    Dock(OtherDetail, pnlFee);
    ButtonBar = new TButtonBar(pnlBtnBar);
    Dock(ButtonBar, pnlBtnBar);
    // On a narrow desk the bond's side gives the ticket the width of its inputs.
    YieldWidthToClient(
        pnlLeft,
        [bondPane, this] { return std::max(bondPane->minimumSizeHint().width(), EnableInfo->minimumSizeHint().width()); },
        [detailPane, this] {
            // The side needs the wider of its two parts: minimum widths of 620 for the detail and
            // 700 for the button bar give 700. The bond's side is measured in the same way.
            return std::max(detailPane->minimumSizeHint().width(), ButtonBar->minimumSizeHint().width());
        });
    BondDetail->edtDealNo->hide();
    BondDetail->LockSection = QStringLiteral("BOND_DETAIL");
    BondDetail->WarnOnLock = true;
    // The accrued interest starts locked: the caption says "解锁" (unlock), the field is read-only,
    // and without a focus policy neither Tab nor a click stops in it.
    BondDetail->btnLockBondInterest->setText(QStringLiteral("解锁"));
    BondDetail->edtBondInterest->SetReadOnly(true);
    BondDetail->edtBondInterest->ValueEdit()->setFocusPolicy(Qt::NoFocus);
    // Dealing shows the end date where the remark was.
    if (IsDealFormState(FormState))
        PlaceDealEndDate();
    // The fees under the detail.
    PlaceFees();
    // The button bar's handlers; Enter on the detail's last stop moves on to the buttons.
    auto* filter = new TLastStopFilter(BondDetail, ButtonBar);
    // Reaches the children that exist now, nested ones included. A control added to the detail
    // later would need the filter installed on it separately.
    for (QWidget* w : BondDetail->findChildren<QWidget*>())
        w->installEventFilter(filter);
    ConnectButtonBar();
    // The inquiry and holding lists, a deal's too.
    BusinClass = QStringLiteral("2");
    CreateHoldList();
    RegisterFrameEvents();
    // The dealing test further up could use the raw state, since "3", "4" and "12" pass through
    // unchanged. From here on "7", "8", "9" and "10" no longer occur.
    FormState = NormalisedFormState(FormState);
    // The records: a deal's from its key, a new instruction's empty, else the instruction's own.
    if (IsDealFormState(FormState)) {
        SetBorderStyle(TFormBorderStyle::bsDialog);
        Mgnt->Mode = FormState;
        Mgnt->InitFromDeal(KeyText, FormState);
        LoadFrames();
    } else if (FormState == QLatin1String("1")) {
        LoadFrames();
    } else {
        Mgnt->InitFromKeyText(KeyText);
        DailyNo = Mgnt->DailyNo;
        ModifyIndex = Mgnt->ModifyIndex;
        BatchSerialNo = Mgnt->BatchSerialNo;
        LinkedSchemaNo = Mgnt->SourceNo;
        PairedDailyNo = Mgnt->PairedDailyNo;
        PairedSourceNo = Mgnt->PairedSourceNo;
        OrigBalance = Mgnt->Balance;
        OrigSettleSpeed = QString::number(Mgnt->SettleSpeed);
        // Runs before LoadFrames, because a closed result or another issuer turns the state into
        // "0" and the frames then have to load as a view.
        if (FormState == QLatin1String("2"))
            LoadInquiryLink(DailyNo, Mgnt->InstrDate, Mgnt->DirectOperator.toInt());
        LoadFrames();
    }
    SetFormState(FormState);
    AccountMode = GetCompanyAccountMode();
}

// The end date takes the remark's column and the operator's row. Hidden controls keep their
// geometry, so the remark's position can still be read after hiding it.
void TfrmFixedTrade::PlaceDealEndDate()
{
    TbsfrmBondDetail* d = BondDetail;
    d->lbDealRemark->hide();
    d->mmoRemark->hide();
    for (QToolButton* b : d->LockButtons())
        b->hide();
    d->kwEndDate->show();
    d->lblenddate->show();
    d->kwEndDate->setEnabled(false);
    d->lblenddate->setEnabled(false);
    d->kwEndDate->move(d->mmoRemark->x(), d->bcOperator->y());
    d->lblenddate->move(d->lbDealRemark->x(), d->bcOperator->y() + 3);
}

// Works from left to right, as each fee starts 30 pixels after the one before: a first field at 80
// and 100 wide puts the next at 210. Moving them in another order would use old positions.
void TfrmFixedTrade::PlaceFees()
{
    TbsfrmOtherTradeDetail* f = OtherDetail;
    const int left = BondDetail->bcFund->x();
    f->edtTradeFee->move(left, f->edtTradeFee->y());
    f->edtDealFee->move(f->edtTradeFee->x() + f->edtTradeFee->width() + 30, f->edtDealFee->y());
    f->edtAgencyFee->move(f->edtDealFee->x() + f->edtDealFee->width() + 30, f->edtAgencyFee->y());
    f->lblBondRemark->move(left, f->lblBondRemark->y());
    pnlFee->resize(pnlFee->width(), 105);
}

// Has to run before LoadFrames, so that events raised while loading already find their receivers.
// The names are plain text, and a misspelt one still compiles.
void TfrmFixedTrade::RegisterFrameEvents()
{
    for (const char* e : {"GetCombiId", "F_GetEntrustDirection", "GetInterCodeCombi", "F_BasicInfo_GetInvestType"})
        BondDetail->RegisterEvent(EnableInfo, QString::fromLatin1(e));
    for (const char* e : {"GetFundId", "GetInstrInfo", "GetInterCode", "F_BondDetail_ChangeProfitType",
                          "F_BOND_INFO_SHOW_GET_FUNDSTOCKRATIO"})
        BondDetail->RegisterEvent(BondInfo, QString::fromLatin1(e));
    BondInfo->RegisterEvent(BondDetail, QStringLiteral("F_BOND_INFO_SHOW_SEND_BOND_PROPERTY"));
    BondDetail->RegisterEvent(BondDetail, QStringLiteral("F_BasicInfo_GetTradeDate"));
    BondDetail->RegisterEvent(OtherDetail, QStringLiteral("F_BondDetail_ChangeBalance"));
}

// Passes the manager's records to the frames, or null pointers for a new instruction, which has no
// record. The mode is set on the detail before its load calls.
void TfrmFixedTrade::LoadFrames()
{
    BondDetail->sMode = FormState;
    BondDetail->sCombiMode.clear();
    BondDetail->sCombiSubMode.clear();
    EnableInfo->BusinClass = QStringLiteral("2");
    if (FormState != QLatin1String("1")) {
        // The record's own class replaces the "2" set in FormCreate and has to be in place before
        // the loads below, which take it as an argument.
        BusinClass = Mgnt->BusinClass;
        int cell = Mgnt->DailyNoCell;
        EnableInfo->SetFormState(FormState, &cell);
        BondDetail->LoadAccountInfo(FormState, BusinClass, &Mgnt->Account);
        BondDetail->LoadTradeRivalInfo(FormState, BusinClass, &Mgnt->Rival);
        BondDetail->LoadBasicInfo(FormState, QStringLiteral("2,K,f,S,g"), &Mgnt->Basic);
        BondDetail->sBusinClass = BusinClass;
        BondDetail->LoadBondDetail(FormState, Mgnt->Bond.get());
        OtherDetail->LoadFeeDetail(FormState, &Mgnt->Other, BusinClass);
        if (HoldList)
            HoldList->RefreshData();
    } else {
        EnableInfo->SetFormState(QStringLiteral("1"), nullptr);
        BondDetail->LoadAccountInfo(FormState, BusinClass, nullptr);
        BondDetail->LoadTradeRivalInfo(FormState, BusinClass, nullptr);
        BondDetail->LoadBondDetail(FormState, nullptr);
        BondDetail->LoadBasicInfo(FormState, QStringLiteral("2,K"), nullptr);
    }
}

// Brings the fees, the button bar and the detail to a state. It reads the statuses from Mgnt, so
// the record must be loaded by then.
void TfrmFixedTrade::SetFormState(const QString& State)
{
    FormState = State;
    OtherDetail->CombiMode.clear();
    OtherDetail->InstrStatus = Mgnt ? Mgnt->DispenseStatus : QString();
    OtherDetail->DealStatus = Mgnt ? Mgnt->DealExecuteStatus : QString();
    OtherDetail->SetFeeFormState(State);
    BondInfo->SetWindowKind(QString());
    ButtonBar->BusinClass = QStringLiteral("2");
    if (Mgnt && State != QLatin1String("1")) {
        ButtonBar->Setup(State, QString(), Mgnt->IsHistory, Mgnt->DealExecuteStatus, Mgnt->DispenseStatus, Mgnt->OperatorNo,
                         Mgnt->BeginDate, Mgnt->DirectInsteadOperator, Mgnt->EndDate, Mgnt->EntrustDirection);
    } else {
        // A new instruction has no record to take values from, so the bar gets fixed ones: not
        // history, both statuses "1", no operator and no dates.
        ButtonBar->Setup(State, QString(), false, QStringLiteral("1"), QStringLiteral("1"), QString(), 0, QString(), 0,
                         QString());
    }
    BondDetail->sDealStatus = Mgnt ? Mgnt->DealExecuteStatus : QString();
    // In a dealing state the detail stays as LoadFrames left it.
    if (!IsDealFormState(State))
        BondDetail->ApplyFormState(State);
}

void TfrmFixedTrade::FormShow()
{
    TfrmBaseSplitForm::FormShow();
    if (!ButtonBar->parentWidget())
        SetisDesignMode(true);
    // The window can be shown more than once; the flag keeps a later showing from putting the
    // saved locks over what the operator has changed since.
    if (FormState == QLatin1String("1") && !locksRestored_) {
        // The operator's locks of his last session, once per window.
        locksRestored_ = true;
        BondDetail->RestoreLocks();
    }
    if (!IsDealFormState(FormState)) {
        ButtonBar->btnClose->setText(QStringLiteral("重置"));
        RefreshHolderlist();
        // A change of an instruction issued on a result keeps what the result fixed, and the
        // lists show that inquiry and result.
        if (FormState == QLatin1String("2") && InquiryResultId != 0) {
            // Done here, after FormCreate has applied the state to the detail, so that the state
            // does not open the fields again.
            ApplyInquiryLocks();
            if (GetSysParameterText(60590, QStringLiteral("0")) == QLatin1String("1"))
                BondDetail->bcOperator->SetReadOnly(true);
            TKwDataSet* requests = HoldList ? HoldList->kwqryRequest : nullptr;
            // Each step depends on the one before: without the request's row the results belong to
            // another inquiry, so they are not searched.
            if (requests && requests->Active() && !requests->IsEmpty() &&
                LocateByKeyFields(*requests, {{QStringLiteral("L_INQUIRE_ID"), QString::number(InquiryId)}})) {
                // Choosing the request's row loads its results.
                QTableView* g = HoldList->dbgdRequest;
                // Record numbers count from 1 and grid rows from 0, so record 3 is row 2. The
                // results are searched only after this row has been made current.
                g->setCurrentIndex(g->model()->index(requests->RecNo() - 1, 0));
                g->selectRow(requests->RecNo() - 1);
                TKwDataSet* results = HoldList->kwqryResult;
                if (results->Active() && !results->IsEmpty() &&
                    LocateByKeyFields(*results, {{QStringLiteral("L_INQUIRE_RESULT_ID"), QString::number(InquiryResultId)}}))
                    ShowCursorRow(HoldList->dbgdResult, *results);
            }
        }
    }
    // Comes after the locks, so the focus does not land on a field they have just closed.
    SetFocuseControl();
    if (IsDealFormState(FormState)) {
        const QDate end = QDate::fromString(DealEndDateText, QStringLiteral("yyyyMMdd"));
        // Empty or malformed text gives an invalid date and leaves the picker as it is; "20240315"
        // sets 15 March 2024.
        if (end.isValid())
            BondDetail->kwEndDate->setDate(end);
        BondDetail->bcStockCode->ResetValidation();
        BondDetail->bcStockCode->Validate();
    }
}

// Goes to the first gap in the order fund, combination, counterparty; after these come the bond
// code even if filled, the side, the price and the speed. With an inquiry taken over, the code is
// read-only, so a complete account and counterparty lead on to the later stops. isVisible is false
// until the window is on screen, so calling this earlier would find nothing.
void TfrmFixedTrade::SetFocuseControl()
{
    if (IsDealFormState(FormState))
        return;
    TbsfrmBondDetail* d = BondDetail;
    const auto focusable = [](QWidget* w) { return w->isVisible() && w->isEnabled(); };
    if (d->bcFund->GetValue().isEmpty() && focusable(d->bcFund) && !d->bcFund->ReadOnly())
        d->bcFund->SetFocus();
    else if (d->bcAsset->GetValue().isEmpty() && focusable(d->bcAsset) && !d->bcAsset->ReadOnly())
        d->bcAsset->SetFocus();
    else if (d->bcTradeRival->GetValue().isEmpty() && focusable(d->bcTradeRival) && !d->bcTradeRival->ReadOnly())
        d->bcTradeRival->SetFocus();
    else if (focusable(d->bcStockCode) && !d->bcStockCode->ReadOnly())
        d->bcStockCode->SetFocus();
    else if (focusable(d->rbBuy))
        d->FocusDirection();
    else if (focusable(d->edtNetPrice))
        d->edtNetPrice->SetFocus();
    else if (focusable(d->rbT0))
        SafeFocus(d->rbT0->isChecked() ? d->rbT0 : d->rbT1);
}

void TfrmFixedTrade::actrefeshExecute()
{
    RefreshHolderlist();
}

// Override cursors form a stack in Qt, so the one set here has to be matched by exactly one
// restore.
void TfrmFixedTrade::RefreshEnableInfo()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    EnableInfo->Refresh(1);
    QApplication::restoreOverrideCursor();
}

// Runs the window modally and destroys it on return. True means it was closed with Yes or OK; any
// other way of closing gives false.
bool ShowFixedTrade(const QString& FormState, const QString& KeyText, const QString& EndDateText)
{
    auto form = std::make_unique<TfrmFixedTrade>(nullptr, FormState, KeyText);
    if (IsDealFormState(FormState)) {
        form->SetBorderStyle(TFormBorderStyle::bsDialog);
        // Set after construction but before exec, because FormShow reads it once the window
        // appears.
        form->DealEndDateText = EndDateText;
        // FormCreate leaves the fee panel hidden, and only a deal shows it. The lists give up 34
        // pixels of height for it, and the right side is realigned to the new height.
        form->pnlHoldInfo->resize(form->pnlHoldInfo->width(), form->pnlHoldInfo->height() - 34);
        RealignControls(form->pnlRight);
        form->pnlFee->show();
        form->resize(1200, 698);
    } else {
        form->setWindowState(Qt::WindowMaximized);
    }
    const int result = form->exec();
    return result == mrYes || result == mrOk;
}

// Puts this window behind the shared dialog hook, so callers need not know this class; it has to
// run before the hook is used. An end date of 0 or less becomes empty text, which FormShow then
// ignores.
void InstallBondDealWindow()
{
    ShowFixedTradeDialog() = [](const QString& Code, const QString& Text, int EndDate) {
        return ShowFixedTrade(Code, Text, EndDate > 0 ? QString::number(EndDate) : QString());
    };
}

// Opens as a new instruction without a key. The sheet is passed on as the owner, and the window is
// returned without being shown or run.
TKwForm* CreateFixedTrade(QWidget* Sheet)
{
    return new TfrmFixedTrade(Sheet, QStringLiteral("1"), QString());
}

}  // namespace bank
