// The repo detail's locks, their restoring for a new instruction and the focus after a lock; the
// counterparty set from outside, the rights on the repo code and the confirmation kind of the
// counterparty check.

#include "bank/instr/entrylocks.h"
#include "bank/frame/instrsavekit.h"
#include "bank/instr/umortagagerepoinfo.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/instrcache.h"
#include "orders/services/entrust/entrustlock.h"

#include <QRadioButton>
#include <QToolButton>

namespace bank {

namespace {

// Wraps the out parameter of GetOperatorParam, so that a setting of the "OutMarket" group can be
// compared inside a condition.
QString OperatorParam(const QString& Key, const QString& Default)
{
    QString v;
    GetOperatorParam(QStringLiteral("OutMarket"), Key, Default, v);
    return v;
}

// An input that is off or read-only cannot be locked.
bool Frozen(QWidget* Control)
{
    // The enabled state is asked first because it holds for every widget, while ReadOnly() exists
    // separately in two input families and needs a cast to each. A widget of neither family, such
    // as rbBuy, counts as frozen only while it is disabled.
    if (!Control->isEnabled())
        return true;
    if (auto* picker = qobject_cast<TBaseControl*>(Control))
        return picker->ReadOnly();
    if (auto* edit = qobject_cast<TBcCustomEdit*>(Control))
        return edit->ReadOnly();
    return false;
}

// The shared lock helpers work on loose widgets and reach this frame only through these two
// callbacks. Both hold a plain pointer to W, so the result must not outlive the frame; the
// handlers below build a fresh one for each click.
TLockHands HandsOf(TMortagageRepoInfo& W)
{
    return {[w = &W](QWidget* c, QAbstractButton* b) { return w->ToggleLock(c, b); },
            [w = &W](QWidget* c) { w->FocusNextInput(c); }};
}

// Bundles three inputs with their lock buttons. The last entry, edtHGDays, comes without a button:
// it is the input that follows bcTradeRival in the focus chain.
TAccountLocks AccountOf(const TMortagageRepoInfo& W)
{
    return {W.bcFund, W.btnLockFund, W.bcAsset, W.btnLockAsset, W.bcTradeRival, W.btnLockRival, W.edtHGDays};
}

}  // namespace

void TMortagageRepoInfo::ConnectLocks()
{
    // The twelve buttons here appear again in DisableDeadLocks and RestoreLocks, so a new lock
    // needs a row in all three tables. The lambda copies the member pointer because this array is
    // gone by the time a button is clicked.
    const std::pair<QToolButton*, void (TMortagageRepoInfo::*)()> handlers[] = {
        {btnLockFund, &TMortagageRepoInfo::btnLockFundClick},
        {btnLockAsset, &TMortagageRepoInfo::btnLockAssetClick},
        {btnLockRival, &TMortagageRepoInfo::btnLockRivalClick},
        {btnLockHGDays, &TMortagageRepoInfo::btnLockHGDaysClick},
        {btnLockDir, &TMortagageRepoInfo::btnLockDirClick},
        {btnLockSettleSpeed, &TMortagageRepoInfo::btnLockSettleSpeedClick},
        {btnLockFirstDate, &TMortagageRepoInfo::btnLockFirstDateClick},
        {btnLockSecondDate, &TMortagageRepoInfo::btnLockSecondDateClick},
        {btnLockFirstType, &TMortagageRepoInfo::btnLockFirstTypeClick},
        {btnLockSecondeType, &TMortagageRepoInfo::btnLockSecondeTypeClick},
        {btnLockOperator, &TMortagageRepoInfo::btnLockOperatorClick},
        {btnLockRemark, &TMortagageRepoInfo::btnLockRemarkClick},
    };
    for (const auto& [button, handler] : handlers)
        connect(button, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
}

// Judges the inputs as they stand at the moment of the call, so it belongs after the enabled and
// read-only states are set. It only switches buttons off; an input released later does not get its
// button back here. rbBuy and rbT0 each stand for their whole radio pair.
void TMortagageRepoInfo::DisableDeadLocks()
{
    const std::pair<QWidget*, QToolButton*> pairs[] = {
        {bcFund, btnLockFund},
        {bcAsset, btnLockAsset},
        {bcTradeRival, btnLockRival},
        {edtHGDays, btnLockHGDays},
        {rbBuy, btnLockDir},
        {rbT0, btnLockSettleSpeed},
        {dtFirstSettleDate, btnLockFirstDate},
        {dtSecondSettleDate, btnLockSecondDate},
        {bcFirstSettleType, btnLockFirstType},
        {bcSecondSettleType, btnLockSecondeType},
        {bcOperator, btnLockOperator},
        {mmoRemark, btnLockRemark},
    };
    for (const auto& [control, button] : pairs)
        if (Frozen(control))
            button->setEnabled(false);
}

// The lock handlers reach this through HandsOf. LockSection must be set before the first click,
// and RestoreLocks passes the same section, so changing it between the two would separate the
// saved locks from the restored ones.
bool TMortagageRepoInfo::ToggleLock(QWidget* Control, QAbstractButton* Button)
{
    return orders::ToggleEntrustLock(Control, Button, LockSection, WarnOnLock);
}

void TMortagageRepoInfo::btnLockFundClick()
{
    LockAccountFund(HandsOf(*this), AccountOf(*this));
}

void TMortagageRepoInfo::btnLockAssetClick()
{
    LockAccountAsset(HandsOf(*this), AccountOf(*this));
}

void TMortagageRepoInfo::btnLockRivalClick()
{
    LockAccountRival(HandsOf(*this), AccountOf(*this));
}

// The last argument is the input that comes next, here and in the handlers below. It has to agree
// with the order of the chains in FocusNextInput.
void TMortagageRepoInfo::btnLockHGDaysClick()
{
    LockEntryInput(HandsOf(*this), edtHGDays, btnLockHGDays, rbBuy);
}

// Both radio buttons go under one lock button, since a direction is a choice between the two and
// locking one alone would leave the other free.
void TMortagageRepoInfo::btnLockDirClick()
{
    LockEntryPair(HandsOf(*this), rbBuy, rbSale, btnLockDir, rbT0);
}

// Focus goes on to edtHgRatio, which ends the first chain and has no lock button of its own.
void TMortagageRepoInfo::btnLockSettleSpeedClick()
{
    LockEntryPair(HandsOf(*this), rbT0, rbT1, btnLockSettleSpeed, edtHgRatio);
}

void TMortagageRepoInfo::btnLockFirstDateClick()
{
    LockEntryInput(HandsOf(*this), dtFirstSettleDate, btnLockFirstDate, dtSecondSettleDate);
}

void TMortagageRepoInfo::btnLockSecondDateClick()
{
    LockEntryInput(HandsOf(*this), dtSecondSettleDate, btnLockSecondDate, bcFirstSettleType);
}

void TMortagageRepoInfo::btnLockFirstTypeClick()
{
    LockEntryInput(HandsOf(*this), bcFirstSettleType, btnLockFirstType, bcSecondSettleType);
}

// Visibility is read at each click, so the same button can lead to different inputs: with
// edtDealNo hidden, the focus target is edtSecondFullBalance. The cast gives both branches of the
// choice one pointer type.
void TMortagageRepoInfo::btnLockSecondeTypeClick()
{
    // The deal number, where the window shows it, comes before the second full amount.
    LockEntryInput(HandsOf(*this), bcSecondSettleType, btnLockSecondeType,
                   edtDealNo->isVisible() ? static_cast<QWidget*>(edtDealNo) : edtSecondFullBalance);
}

void TMortagageRepoInfo::btnLockOperatorClick()
{
    LockEntryInput(HandsOf(*this), bcOperator, btnLockOperator, mmoRemark);
}

// The remark has no input after it, hence the null target.
void TMortagageRepoInfo::btnLockRemarkClick()
{
    LockEntryInput(HandsOf(*this), mmoRemark, btnLockRemark, nullptr);
}

void TMortagageRepoInfo::FocusNextInput(QWidget* Control)
{
    // While the locks are restored the window places the focus afterwards.
    if (restoringLocks_)
        return;
    // Each inner list is one run of inputs in entry order. edtDealNo and bcOperator stand alone in
    // theirs, so neither has a successor in its list. The second argument names the radio pairs,
    // of which the chains list only the first button.
    FocusAlongChains({{bcFund, bcAsset, bcTradeRival, edtHGDays, rbBuy, rbT0, edtHgRatio},
                      {dtFirstSettleDate, dtSecondSettleDate, bcFirstSettleType, bcSecondSettleType, edtSecondFullBalance},
                      {edtDealNo},
                      {bcOperator}},
                     {{rbBuy, rbSale}, {rbT0, rbT1}}, Control);
}

void TMortagageRepoInfo::RestoreLocks()
{
    // A pair carries its second radio button as third element, so that both sides are covered by
    // the one saved lock. restoringLocks_ goes along because FocusNextInput tests it, which keeps
    // the focus from jumping once for each restored lock.
    RestoreEntryLocks(LockSection,
                      {{bcFund, btnLockFund},
                       {bcAsset, btnLockAsset},
                       {bcTradeRival, btnLockRival},
                       {edtHGDays, btnLockHGDays},
                       {rbBuy, btnLockDir, rbSale},
                       {rbT0, btnLockSettleSpeed, rbT1},
                       {dtFirstSettleDate, btnLockFirstDate},
                       {dtSecondSettleDate, btnLockSecondDate},
                       {bcFirstSettleType, btnLockFirstType},
                       {bcSecondSettleType, btnLockSecondeType},
                       {bcOperator, btnLockOperator},
                       {mmoRemark, btnLockRemark}},
                      restoringLocks_);
}

// ----- the counterparty from an inquiry, the repo code's rights, the confirmation kind -----

void TMortagageRepoInfo::SetTradeRival(const QString& Rival)
{
    // An empty text and "0" both mean that no counterparty was given, and whatever the frame
    // already holds then stays untouched. Blanks are cut first, so " 0 " is caught as well.
    const QString id = Rival.trimmed();
    if (id.isEmpty() || id == QLatin1String("0"))
        return;
    // Type "1" stands whenever the cache gives nothing better: the store is not there, the number
    // is not in it, or its class is blank.
    QString type = QStringLiteral("1");
    TMemStoreRef<ITradeRival> rivals("TradeRival");
    if (const RTradeRival* r = rivals.get() ? rivals->GetRival(id.toInt()) : nullptr) {
        const QString cached = instructions::cache::Text(r->TradeClass).trimmed();
        if (!cached.isEmpty())
            type = cached;
    }
    // Type and number are both in place before Validate runs, so the check sees the new pair and
    // not a mix of old and new.
    SetTradeRivalType(TradeRivalType, type);
    bcTradeRival->SetValue(id);
    bcTradeRival->ResetValidation();
    bcTradeRival->Validate();
}

void TMortagageRepoInfo::ApplyRivalReadOnly(const QString& State)
{
    // FormState is stored first because ApplyRivalEditRule reads it. Both inputs then start
    // read-only and the rules below release them, so a mode that no rule covers stays locked.
    FormState = State;
    TradeRivalType->SetReadOnly(true);
    bcTradeRival->SetReadOnly(true);
    // Can only release bcTradeRival and never locks, so it does no harm when it runs twice, for
    // kind 4 together with state "3". TradeRivalType stays read-only under it.
    const auto dealRule = [this] {
        if (BusinClass == QLatin1String("D"))
            bcTradeRival->SetReadOnly(false);
        else if (OperatorParam(QStringLiteral("AutoCanEdit"), QStringLiteral("1")) == QLatin1String("1"))
            ApplyRivalAutoEdit();
    };
    const int kind = ModeKind();
    if (kind == 2 || kind == 3)
        ApplyRivalEditRule();
    else if (kind == 4)
        dealRule();
    // Tested after the edit rule, which may just have emptied the counterparty. The two buttons
    // are only switched off here, never on.
    if (bcTradeRival->GetValue().isEmpty() || State == QLatin1String("12")) {
        btnRivalOperator->setEnabled(false);
        btnRivalBankNo->setEnabled(false);
    }
    if (State == QLatin1String("3"))
        dealRule();
}

// Works the other way round from its caller: both inputs are opened, then two independent
// conditions may close them again.
void TMortagageRepoInfo::ApplyRivalEditRule()
{
    TradeRivalType->SetReadOnly(false);
    bcTradeRival->SetReadOnly(false);
    const bool ownChoice = BusinClass == QLatin1String("K") || BusinClass == QLatin1String("D") ||
                           BusinClass == QLatin1String("P") || BusinClass == QLatin1String("f");
    // With 10122 at "1", class "S" is locked while "K" stays open. In state "1" the value is
    // cleared too, so that a locked field does not keep a counterparty the user could not change.
    if (GetSysParameterText(10122, QStringLiteral("2")) == QLatin1String("1") && !ownChoice) {
        TradeRivalType->SetReadOnly(true);
        bcTradeRival->SetReadOnly(true);
        if (FormState == QLatin1String("1"))
            bcTradeRival->SetValue(QString());
    }
    // Comes last and ignores ownChoice: in mode kind 3 even a "K" entry is closed again when the
    // deal status is "3" or the counterparty type is "2".
    if (ModeKind() == 3 && (DealExecuteStatus == QLatin1String("3") || TradeRivalType->GetValue() == QLatin1String("2"))) {
        TradeRivalType->SetReadOnly(true);
        bcTradeRival->SetReadOnly(true);
    }
}

// Releases the counterparty or leaves it as the caller set it. Class "S" needs no permission from
// the list; the others need "5" in 10503, and "f" and "g" stay out even then. A value of "1,2,3"
// therefore keeps class "2" read-only, while the default list, which contains 5, releases it.
void TMortagageRepoInfo::ApplyRivalAutoEdit()
{
    TraderEditable = GetSysParameterText(10503, QStringLiteral("1,2,3,4,5,6,7,8,9"));
    if (BusinClass == QLatin1String("S"))
        bcTradeRival->SetReadOnly(false);
    else if (IsInList(QStringLiteral("5"), TraderEditable, false, QLatin1Char(',')) && BusinClass != QLatin1String("f") &&
             BusinClass != QLatin1String("g"))
        bcTradeRival->SetReadOnly(false);
}

bool TMortagageRepoInfo::CheckRepoCodeRights()
{
    // An empty or non-numeric CombiId converts to 0, and the method then answers true without
    // asking for rights or showing a message.
    const int combi = CombiId.toInt();
    if (combi <= 0)
        return true;
    QString message;
    if (CheckEntrustRights(combi, RedeemCode->GetInterCode(), GetEntrustDirection(), QString(), message, QStringLiteral("2"),
                           InvestType))
        return true;
    ShowMessageBox(message, QStringLiteral("提示"));
    return false;
}

// Three outcomes must be kept apart by the caller: "0" when the question does not arise, the
// configured kind when exactly one line matches, and an empty string when none or several match or
// the configuration store is not there.
QString TMortagageRepoInfo::RivalConfirmKind() const
{
    const bool k = BusinClass == QLatin1String("K"), d = BusinClass == QLatin1String("D");
    if (!(k || d) || Loaded.EntrustDirection.isEmpty())
        return QStringLiteral("0");
    QStringList lines;
    TMemStoreRef<IOtcdeskConfig> configs("OtcdeskConfig");
    if (configs.get())
        configs->FillBusinConfigs(lines, QStringLiteral("5"), BusinClass, Loaded.EntrustDirection,
                                  k ? QStringLiteral("40905,40906") : QStringLiteral("40321,40333,40335"),
                                  QStringLiteral(","));
    // section counts from 0, so index 3 is the fourth field: "a|b|c| 1 |e" gives "1". With two
    // matching lines there is no single answer, so neither is used.
    return lines.size() == 1 ? lines.front().section(QLatin1Char('|'), 3, 3).trimmed() : QString();
}

}  // namespace bank
