/*
 * Puts a pledged-repo instruction on screen, from creating the panels to placing the first focus.
 * The constructor runs setupUi and then FormCreate, which creates the frames, reads the record
 * behind OpenKey into Mgnt and passes it on through LoadFramesFromManager and SetMode. FormShow
 * adds what has to wait until the window is shown: list refreshes, inquiry locks and focus.
 * FormState steers most branches and may change during loading, so the order of these steps
 * matters. Afterwards, changes of the repo days or settlement speed reach BondList through
 * callbacks set on RepoInfo.
 */
#include "bank/instr/umortagagerepotrade.h"

#include "bank/bondrepo/bondrepo.h"
#include "bank/frame/controlalign.h"
#include "bank/frame/ubuttonbar.h"
#include "bank/frame/uenableinfo.h"
#include "bank/instr/formstate/bondformstate.h"
#include "bank/instr/mortagagerepomgnt.h"
#include "bank/instr/t0cutoff.h"
#include "bank/instr/uapprovedetailui.h"
#include "bank/instr/umortagagebondlist.h"
#include "framework/data/query/ovsdb_reg.h"
#include "bank/instr/umortagagerepoinfo.h"
#include "bank/instr/uothertradedetail.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>

namespace bank {

namespace {

QWidget* NewPanel(QWidget* Parent, const char* Name, TAlign Align)
{
    auto* p = new TPanel(Parent);
    p->setObjectName(QString::fromLatin1(Name));
    SetAlign(p, Align);
    return p;
}

// Qt hides a widget when it moves to another parent, so the explicit show() has to follow
// setParent.
void Dock(QWidget* Frame, QWidget* Panel)
{
    Frame->setParent(Panel);
    SetAlign(Frame, TAlign::alClient);
    Frame->show();
}

}  // namespace

TfrmMortagageRepoTrade::TfrmMortagageRepoTrade(QWidget* Owner, const QString& State, const QString& Key)
    : TfrmBaseSplitForm(Owner)
{
    // State and key are stored before FormCreate, which already branches on the one and loads by
    // the other.
    FormState = State;
    OpenKey = Key;
    LinkedSchemaNo.clear();
    setupUi();
    FormCreate();
}

// Defined here and not in the header, where TMortagageRepoMgnt is only declared: the unique_ptr
// needs the complete type to delete it.
TfrmMortagageRepoTrade::~TfrmMortagageRepoTrade() = default;

void TfrmMortagageRepoTrade::setupUi()
{
    setObjectName(QStringLiteral("frmMortagageRepoTrade"));
    SetCaption(QStringLiteral("质押式回购"));
    resize(866, 642);
    plRootArea->SetisDesignMode(false);
    pnlLeft = NewPanel(plRootArea, "pnlLeft", TAlign::alLeft);
    pnlLeft->resize(600, pnlLeft->height());
    pnlEnable = NewPanel(pnlLeft, "pnlEnable", TAlign::alTop);
    // A starting height only; FormCreate sets 65 for a deal and 90 otherwise.
    pnlEnable->resize(pnlEnable->width(), 168);
    pnlHolding = NewPanel(pnlLeft, "pnlHolding", TAlign::alClient);
    pnlRight = NewPanel(plRootArea, "pnlRight", TAlign::alClient);
    pnlOrder = NewPanel(pnlRight, "pnlOrder", TAlign::alTop);
    pnlBar = NewPanel(pnlRight, "pnlBar", TAlign::alBottom);
    pnlBar->resize(pnlBar->width(), 41);
    pnlConfirm = NewPanel(pnlRight, "pnlConfirm", TAlign::alClient);
    pnlFee = NewPanel(pnlConfirm, "pnlFee", TAlign::alTop);
    pnlEnableConfirm = NewPanel(pnlConfirm, "pnlEnableConfirm", TAlign::alClient);
    actRefesh = new QAction(QStringLiteral("actRefesh"), this);
    actRefesh->setObjectName(QStringLiteral("actRefesh"));
    actRefesh->setShortcut(Qt::Key_F5);
    // F5 works only while the focus is in this window or one of its children, so an embedded
    // window does not take the key from its neighbours.
    actRefesh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actRefesh);
    connect(actRefesh, &QAction::triggered, this, [this] { actRefeshExecute(); });
}

// The order counts: frames first, then their wiring, then the record from the key, and the form
// state last. The layout branches test FormState as it was passed in; everything after
// NormalisedFormState uses the normalised one.
void TfrmMortagageRepoTrade::FormCreate()
{
    InquiryResultId = 0;
    mniBtn->setVisible(false);
    Mgnt = std::make_unique<TMortagageRepoMgnt>();
    // The frames in their panels.
    BondList = new TfmMortagageBondList(pnlHolding);
    Dock(BondList, pnlHolding);
    RepoInfo = new TMortagageRepoInfo(pnlOrder);
    Dock(RepoInfo, pnlOrder);
    // Set before anything can toggle or restore a lock, because RepoInfo hands this section to
    // both operations.
    RepoInfo->LockSection = QStringLiteral("MortagageRepoInfo");
    RepoInfo->WarnOnLock = true;
    pnlOrder->resize(pnlOrder->width(), 600);
    ButtonBar = new TButtonBar(pnlBar);
    Dock(ButtonBar, pnlBar);
    OtherDetail = new TbsfrmOtherTradeDetail(pnlFee);
    Dock(OtherDetail, pnlFee);
    pnlFee->resize(pnlFee->width(), 105);
    // The end date only with 60514 "2".
    const bool endDate = GetSysParameterText(60514, QString()).contains(QLatin1Char('2'));
    RepoInfo->kwEndDate->setVisible(endDate);
    RepoInfo->lblenddate->setVisible(endDate);
    // Dealing shows the confirmation panel and its availability in place of the lists.
    if (IsDealFormState(FormState)) {
        // EnableInfo is created in one of the two branches and sits in a different panel in each,
        // so code that uses it must come after this choice.
        pnlConfirm->show();
        pnlLeft->hide();
        RepoInfo->kwEndDate->setEnabled(false);
        EnableInfo = new TEnableInfo(pnlEnableConfirm);
        Dock(EnableInfo, pnlEnableConfirm);
        pnlEnable->resize(pnlEnable->width(), 65);
        pnlOrder->resize(pnlOrder->width(), 450);
        PlaceDealLayout();
    } else {
        pnlConfirm->hide();
        pnlLeft->show();
        EnableInfo = new TEnableInfo(pnlEnable);
        Dock(EnableInfo, pnlEnable);
        pnlEnable->resize(pnlEnable->width(), 90);
        SetAlign(pnlOrder, TAlign::alClient);
    }
    AccountMode = GetCompanyAccountMode();
    ApproveDetail = new TApproveDetailUI(this);
    ApproveDetail->hide();
    pnlFee->setFocusPolicy(Qt::TabFocus);
    // The frames' events and the button bar.
    RepoInfo->OnSettleSpeedChange = [this](QObject*) { SettleSpeedChange(); };
    RepoInfo->OnHgDaysChange = [this](QObject*) { HgDaysChange(); };
    RepoInfo->OnLastControl = [this] { return ButtonBar->FocusFirstButton(); };
    connect(ButtonBar->btnLayoutSetUp, &QPushButton::clicked, this, [this] {
        // The point (0, height) is the button's lower left corner, so the menu opens directly
        // beneath it.
        popLayoutSetup->popup(ButtonBar->btnLayoutSetUp->mapToGlobal(QPoint(0, ButtonBar->btnLayoutSetUp->height())));
    });
    RepoInfo->dbgdMortagageRepo->installEventFilter(this);
    connect(BondList->dbgdResult, &QAbstractItemView::doubleClicked, this, [this] { dbgdResultDblClick(); });
    RegisterFrameEvents();
    ConnectButtonBar();
    // Outside a deal the holdings list starts without a source and stays still while the window loads.
    if (!IsDealFormState(FormState)) {
        BondList->SetSourceKind(QString());
        // FormShow clears this just before its own refresh. Loading the frames in between would
        // otherwise be able to set off list queries with half-filled terms.
        BondList->RefreshSuspended = true;
    }
    // CreateMortagageRepoTrade passes an empty state, which the comparisons below would take for
    // an existing instruction, because it is not "1". The state therefore has to be normalised
    // before any key is read.
    FormState = NormalisedFormState(FormState);
    // A deal's records from its key.
    if (IsDealFormState(FormState)) {
        SetBorderStyle(TFormBorderStyle::bsDialog);
        Mgnt->InitFromDealKey(OpenKey, FormState);
        ShownDailyNo = Mgnt->DailyNo;
        ShownModifyIndex = Mgnt->ModifyIndex;
    } else if (FormState != QLatin1String("1")) {
        // Viewed or modified: the instruction its key names.
        Mgnt->InitFromKeyText(OpenKey);
        ShownDailyNo = Mgnt->DailyNo;
        ShownModifyIndex = Mgnt->ModifyIndex;
        // The balance and speed are kept as loaded, since the inputs in RepoInfo can be changed
        // afterwards and then no longer tell the original terms.
        LinkedSchemaNo = Mgnt->SourceNo;
        OrigBalance = Mgnt->Balance;
        OrigSettleSpeed = QString::number(Mgnt->SettleSpeed);
        // May turn FormState from "2" into "0", so it has to run before the frames are loaded and
        // SetMode is called with that state.
        if (FormState == QLatin1String("2"))
            FindOwnInquiryResult(Mgnt->DailyNo, Mgnt->InstrDate, Mgnt->DirectInsteadOperator.toInt());
    }
    LoadFramesFromManager();
    SetMode(FormState);
}

// The end date takes the place of the remark box. Its label goes 54 pixels to the left of it, at
// the height of the operator row plus 3: with the remark at x 80 and the operator at y 300, the
// label lands at 26, 303.
void TfrmMortagageRepoTrade::PlaceDealLayout()
{
    TMortagageRepoInfo* r = RepoInfo;
    r->lblenddate->move(r->mmoRemark->x() - 54, r->bcOperator->y() + 3);
    r->kwEndDate->move(r->mmoRemark->x(), r->mmoRemark->y());
}

// Frames are tied in pairs by event name, so a misspelt name still compiles and the link is simply
// missing. All four frames must exist, EnableInfo included, which is why FormCreate calls this
// after its layout branch.
void TfrmMortagageRepoTrade::RegisterFrameEvents()
{
    for (const char* e : {"GetCombiId", "GetInterCode", "F_GetEntrustDirection"})
        RepoInfo->RegisterEvent(EnableInfo, QString::fromLatin1(e));
    for (const char* e : {"F_GetEntrustDirection", "F_MortagageRepo_AddMortagageBond_Result", "GetFundId", "GetCombiId"})
        RepoInfo->RegisterEvent(BondList, QString::fromLatin1(e));
    BondList->RegisterEvent(EnableInfo, QStringLiteral("F_MortagageBondList_GetMortagageCode"));
    BondList->RegisterEvent(RepoInfo, QStringLiteral("F_MortagageRepo_AddMortagageBond"));
    RepoInfo->RegisterEvent(OtherDetail, QStringLiteral("F_MortagageRepo_HGBalanceChange"));
}

void TfrmMortagageRepoTrade::LoadFramesFromManager()
{
    // A new instruction starts empty; any other state shows what the manager loaded.
    const bool loaded = FormState != QLatin1String("1");
    // The frames receive pointers into records that Mgnt owns. Null tells a frame that there is
    // nothing to show, and the two loaders that get no null, LoadBasicInfo and LoadFeeDetail, are
    // skipped for a new instruction.
    TMortagageRepoMgnt* m = Mgnt.get();
    EnableInfo->BusinClass = QStringLiteral("2");
    EnableInfo->SetFormState(FormState, nullptr);
    RepoInfo->LoadAccountInfo(FormState, QStringLiteral("2"), loaded ? &m->Account : nullptr);
    RepoInfo->LoadTradeRivalInfo(FormState, QStringLiteral("2"), loaded ? &m->Rival : nullptr);
    if (loaded)
        RepoInfo->LoadBasicInfo(FormState, QStringLiteral("2"), &m->Basic);
    RepoInfo->LoadRepoInfo(FormState, loaded ? m->Repo.get() : nullptr);
    RepoInfo->LoadOtherTradeDetail(FormState, loaded ? &m->Other : nullptr, QStringLiteral("2"));
    if (loaded)
        OtherDetail->LoadFeeDetail(FormState, &m->Other, QStringLiteral("2"));
}

void TfrmMortagageRepoTrade::SetMode(const QString& State)
{
    FormState = State;
    RepoInfo->ApplyFormState(State);
    ButtonBar->BusinClass = QStringLiteral("2");
    // The instruction number, and further down the deal status, are given to BondList before
    // SetFormState, so that the list has both when it sets itself up. For a new instruction the
    // number is 0.
    BondList->SetDailyInstructionNo(ShownDailyNo);
    // Only a deal has stored statuses, operator and dates to show the button bar. The other states
    // pass fixed values, even when Mgnt holds a loaded instruction.
    if (IsDealFormState(State))
        ButtonBar->Setup(State, QString(), Mgnt->IsHistory, Mgnt->DealExecuteStatus, Mgnt->DispenseStatus, Mgnt->OperatorNo,
                         Mgnt->BeginDate, Mgnt->DirectInsteadOperator, Mgnt->EndDate, Mgnt->EntrustDirection);
    else
        ButtonBar->Setup(State, QString(), false, QStringLiteral("1"), QStringLiteral("1"), QString(), 0, QString(), 0,
                         QString());
    // In state "1" Mgnt was never loaded, so its status says nothing and "1" is used instead.
    BondList->DealExecuteStatus = State == QLatin1String("1") ? QStringLiteral("1") : Mgnt->DealExecuteStatus;
    BondList->SetFormState(State);
}

void TfrmMortagageRepoTrade::FormShow()
{
    TfrmBaseSplitForm::FormShow();
    if (!IsDealFormState(FormState)) {
        // The suspension from FormCreate has to end before RefreshBondLists below.
        BondList->RefreshSuspended = false;
        // The bond page is prepared from the list's current width, which is why this waits for the
        // window to be shown.
        if (BondList->pgMortagage->currentWidget() == BondList->tbsMortagageBond)
            BondList->PrepareBondPage(BondList->width() - 1);
        RefreshBondLists();
        // InquiryResultId is above 0 only when FindOwnInquiryResult matched the current operator,
        // and the state is still "2" only if the result's status allowed it. Both are needed
        // before the inquiry's locks apply.
        if (InquiryResultId > 0 && FormState == QLatin1String("2")) {
            ApplyInquiryLocks();
            if (GetSysParameterText(60590, QStringLiteral("0")) == QLatin1String("1"))
                RepoInfo->bcOperator->SetReadOnly(true);
            // The request row is located first, and the result is searched only if that succeeds.
            // An inactive or empty request list leaves both positions alone.
            TKwDataSet* requests = BondList->kwqryRequest;
            if (requests->Active() && !requests->IsEmpty() &&
                LocateByKeyFields(*requests, {{QStringLiteral("L_INQUIRE_ID"), QString::number(InquiryId)}}))
                LocateByKeyFields(*BondList->kwqryResult,
                                  {{QStringLiteral("L_INQUIRE_RESULT_ID"), QString::number(InquiryResultId)}});
        }
    }
    // Runs after the locks and the refresh, because it skips inputs that have become read-only by
    // then.
    FocusFirstEmptyInput();
    if (!IsDealFormState(FormState)) {
        // The same button is labelled as a reset in the entry window and as a close button in the
        // deal dialog.
        ButtonBar->btnClose->setText(QStringLiteral("重置"));
        return;
    }
    ButtonBar->btnClose->setText(QStringLiteral("关闭"));
    // ShowMortagageRepoTrade sets ConfirmEndDate after the constructor has finished, so it can be
    // read here but not in FormCreate. An empty or malformed text gives an invalid date, and the
    // picker keeps its value.
    const QDate end = QDate::fromString(ConfirmEndDate, QStringLiteral("yyyyMMdd"));
    if (end.isValid())
        RepoInfo->kwEndDate->setDate(end);
    TbsfrmOtherTradeDetail* f = OtherDetail;
    // The fee inputs line up with the fund input above them. Each position is derived from the
    // input before it, so the moves must stay in this order: with left at 80 and widths of 100,
    // they start at 80, 210 and 340.
    const int left = RepoInfo->bcFund->x();
    f->edtTradeFee->move(left, f->edtTradeFee->y());
    f->edtDealFee->move(f->edtTradeFee->x() + f->edtTradeFee->width() + 30, f->edtDealFee->y());
    f->edtAgencyFee->move(f->edtDealFee->x() + f->edtDealFee->width() + 30, f->edtAgencyFee->y());
    f->lblBondRemark->move(left, f->lblBondRemark->y());
    // Comes after SetMode, so it overrides a disabled state that the form state gave the two
    // dates.
    if (GetSysParameterText(60514, QString()).contains(QLatin1Char('2'))) {
        RepoInfo->dtFirstSettleDate->setEnabled(true);
        RepoInfo->dtSecondSettleDate->setEnabled(true);
    }
}

void TfrmMortagageRepoTrade::FindOwnInquiryResult(int DailyNo, int InstrDate, int InsteadOperator)
{
    QVariant v;
    SelectSqlValue(
        QStringLiteral(" select a.l_inquire_result_id, a.l_inquire_id    from tbankinquireresult a   where a.l_date = :day"
                       "        and a.l_daily_instruction_no = :daily"),
        20, v, {{QStringLiteral("day"), InstrDate}, {QStringLiteral("daily"), DailyNo}});
    // No inquiry result belongs to this instruction, so the ids stay 0 and the state is left as it
    // is.
    if (!SharedQuery().Active() || SharedQuery().IsEmpty())
        return;
    // Both numbers are copied out at once because the next SelectSqlValue fills the same shared
    // query again.
    const int result = SharedQuery().Fields(0).AsString().toInt();
    const int inquiry = SharedQuery().Fields(1).AsString().toInt();
    SelectSqlValue(QStringLiteral(" select a.l_inquire_result_id    from tbankinquireresult a   where a.l_date = :day"
                                  "        and a.l_inquire_result_id = :result        and a.c_status in ('1', '2', '4')"),
                   20, v, {{QStringLiteral("day"), InstrDate}, {QStringLiteral("result"), result}});
    // The second query finds the result only in status 1, 2 or 4. A result in status 3, for
    // example, yields no row, and the window falls back from "2" to "0".
    if ((!SharedQuery().Active() || SharedQuery().IsEmpty()) && FormState == QLatin1String("2"))
        FormState = QStringLiteral("0");
    QString me;
    GetCurrentOperatorNo(me);
    // The ids are noted only if the current operator is the one the instruction names, even when
    // the status check has already set "0". For any other operator a remaining "2" becomes "0"
    // too.
    if (InsteadOperator == me.toInt()) {
        InquiryId = inquiry;
        InquiryResultId = result;
        RepoInfo->FromOwnInquiry = true;
    } else if (FormState == QLatin1String("2")) {
        FormState = QStringLiteral("0");
    }
}

void TfrmMortagageRepoTrade::FocusFirstEmptyInput()
{
    if (IsDealFormState(FormState))
        return;
    TMortagageRepoInfo* r = RepoInfo;
    // The operator is tried before the counterparty, although it stands later in the entry. With
    // fund and asset filled and both of these empty, bcOperator gets the focus.
    for (TBaseControl* c : std::initializer_list<TBaseControl*>{r->bcFund, r->bcAsset, r->bcOperator, r->bcTradeRival})
        if (c->GetValue().isEmpty() && CanTakeFocus(c) && !c->ReadOnly()) {
            c->SetFocus();
            return;
        }
    // From here on emptiness no longer counts: the first input that can take the focus gets it,
    // and for a radio pair that is the checked button. edtHgRatio is the last resort and is not
    // tested.
    if (CanTakeFocus(r->edtHGDays->ValueEdit())) {
        r->edtHGDays->SetFocus();
        return;
    }
    if (CanTakeFocus(r->rbBuy)) {
        SafeFocus(r->rbBuy->isChecked() ? r->rbBuy : r->rbSale);
        return;
    }
    if (CanTakeFocus(r->rbT0)) {
        SafeFocus(r->rbT0->isChecked() ? r->rbT0 : r->rbT1);
        return;
    }
    r->edtHgRatio->SetFocus();
}

bool TfrmMortagageRepoTrade::InquiryPageShown() const
{
    return BondList->pgMortagage->currentWidget() == BondList->tbsRequireInfo;
}

void TfrmMortagageRepoTrade::RefreshBondLists()
{
    BondList->RefreshData();
    // Notes for which kind of repo the list was just filled, so that Overnight can tell later
    // whether it still fits. Overnight means 1 day at settlement speed 0: 1 day at speed 0 gives
    // 1, while 7 days or speed 1 gives 0.
    OvernightListState = RepoInfo->edtHGDays->GetAsInteger() == 1 && RepoInfo->GetSettleSpeed() == 0 ? 1 : 0;
}

// BondList gets the new speed before Overnight runs, since a refresh started there should already
// work with it. HgDaysChange keeps the same order for the days.
void TfrmMortagageRepoTrade::SettleSpeedChange()
{
    BondList->SetSettleSpeed(QString::number(RepoInfo->GetSettleSpeed()));
    Overnight();
}

void TfrmMortagageRepoTrade::HgDaysChange()
{
    BondList->SetHgDays(RepoInfo->edtHGDays->GetAsInteger());
    Overnight();
}

// Refreshes availability only when the terms cross the overnight boundary, not at each change. At
// speed 0, going from 7 to 14 days does nothing, while 7 to 1 refreshes once and records the new
// state. With another page in front or 60538 lacking "1", the recorded state stays as it was.
void TfrmMortagageRepoTrade::Overnight()
{
    if (BondList->pgMortagage->currentWidget() != BondList->tbsMortagageBond ||
        !GetSysParameterText(60538, QString()).contains(QLatin1Char('1')))
        return;
    const bool overnight = RepoInfo->edtHGDays->GetAsInteger() == 1 && RepoInfo->GetSettleSpeed() == 0;
    if (overnight != (OvernightListState == 1)) {
        BondList->RefreshBondAvailability();
        OvernightListState = overnight ? 1 : 0;
    }
}

void TfrmMortagageRepoTrade::actRefeshExecute()
{
    BondList->RefreshData();
}

void TfrmMortagageRepoTrade::RefreshEnableInfo()
{
    EnableInfo->Refresh(1);
}

bool TfrmMortagageRepoTrade::CheckT0CutOff(const QString& FundId, const QString& MarketNo, const QString& Direction,
                                           const QString& SettleSpeed, const QString& OrigSpeed, double Amount,
                                           double OrigAmount, int DailyNo)
{
    const QString text = T0CutOffRefusal(FundId, MarketNo, Direction, SettleSpeed, OrigSpeed, Amount, OrigAmount, DailyNo,
                                         QStringLiteral("！"));
    // An empty text is the only sign that the deal may go on; whatever else comes back is shown to
    // the user as the reason for the refusal.
    if (text.isEmpty())
        return true;
    ShowMessageBox(text, QStringLiteral("提示"));
    return false;
}

bool ShowMortagageRepoTrade(const QString& FormState, const QString& OpenKey, const QString& EndDate)
{
    // Without a parent widget the form belongs to the unique_ptr and is destroyed on return, so
    // whatever the caller needs must be in the result.
    auto form = std::make_unique<TfrmMortagageRepoTrade>(nullptr, FormState, OpenKey);
    if (IsDealFormState(FormState)) {
        // Set between construction and exec(), in time for FormShow, which turns it into the
        // picker's date. The size replaces the 866 by 642 from setupUi.
        form->ConfirmEndDate = EndDate;
        form->resize(620, 720);
        form->SetBorderStyle(TFormBorderStyle::bsDialog);
    } else {
        form->setWindowState(Qt::WindowMaximized);
    }
    const int result = form->exec();
    return result == mrYes || result == mrOk;
}

void InstallRepoDealWindow()
{
    // Assigns to the function object that ShowMortagageRepoDialog() gives access to, so this must
    // run before the first repo line is opened. An EndDate of 0 or less becomes an empty string,
    // which FormShow treats as no date.
    ShowMortagageRepoDialog() = [](const QString& Code, const QString& Text, int EndDate) {
        return ShowMortagageRepoTrade(Code, Text, EndDate > 0 ? QString::number(EndDate) : QString());
    };
}

TKwForm* CreateMortagageRepoTrade(QWidget* Sheet)
{
    // The sheet becomes the Qt parent and deletes the window along with itself. Both texts are
    // empty, and FormCreate works out the state through NormalisedFormState.
    return new TfrmMortagageRepoTrade(Sheet, QString(), QString());
}

}  // namespace bank
