// The bond detail's locks, their restoring when the window opens for new instructions, the
// focus after a lock, and the counterparty's trader and bank-account dialogs.

#include "bank/instr/entrylocks.h"
#include "bank/frame/instrsavekit.h"
#include "bank/instr/ubonddetail.h"
#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/services/entrust/entrustlock.h"

#include <QRadioButton>
#include <QToolButton>

namespace bank {

namespace {

// The lambdas keep a bare pointer to the frame, so the returned hands may be used only while the
// frame lives. They let the shared lock helpers lock a control and move the focus through this
// frame's own methods.
TLockHands HandsOf(TbsfrmBondDetail& W)
{
    return {[w = &W](QWidget* c, QAbstractButton* b) { return w->LockControl(c, b); },
            [w = &W](QWidget* c) { w->FocusNextInput(c); }};
}

// Filled by position, so the order must match TAccountLocks: each of the fund, unit and
// counterparty controls is followed by its button, and the investment type comes last as a control
// alone.
TAccountLocks AccountOf(const TbsfrmBondDetail& W)
{
    return {W.bcFund, W.btnLockFund, W.bcAsset, W.btnLockAsset, W.bcTradeRival, W.btnLockRival, W.bcInvestType};
}

}  // namespace

void TbsfrmBondDetail::ConnectLocks()
{
    // A lock button works only if it is paired with its handler here. A new lock needs an entry
    // here and another in RestoreLocks, or it would react to clicks without being restored, or the
    // reverse.
    const std::pair<QToolButton*, void (TbsfrmBondDetail::*)()> handlers[] = {
        {btnLockFund, &TbsfrmBondDetail::btnLockFundClick},
        {btnLockAsset, &TbsfrmBondDetail::btnLockAssetClick},
        {btnLockRival, &TbsfrmBondDetail::btnLockRivalClick},
        {btnLockInvest, &TbsfrmBondDetail::btnLockInvestClick},
        {btnLockCode, &TbsfrmBondDetail::btnLockCodeClick},
        {btnLockDirection, &TbsfrmBondDetail::btnLockDirectionClick},
        {btnLockClearSpeed, &TbsfrmBondDetail::btnLockClearSpeedClick},
        {btnLockSettleDate, &TbsfrmBondDetail::btnLockSettleDateClick},
        {btnLockSettleType, &TbsfrmBondDetail::btnLockSettleTypeClick},
        {btnLockClearType, &TbsfrmBondDetail::btnLockClearTypeClick},
        {btnLockOperator, &TbsfrmBondDetail::btnLockOperatorClick},
        {btnLockRemark, &TbsfrmBondDetail::btnLockRemarkClick},
    };
    // The table ends with this method, so each lambda takes its own copy of the member pointer.
    for (const auto& [button, handler] : handlers)
        connect(button, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    connect(btnRivalOperator, &QAbstractButton::clicked, this, [this] { btnRivalOperatorClick(); });
    connect(btnRivalBankNo, &QAbstractButton::clicked, this, [this] { btnRivalBankNoClick(); });
}

bool TbsfrmBondDetail::LockControl(QWidget* Control, QAbstractButton* Button)
{
    // LockSection is the same key that RestoreLocks reads back, so it has to be set before the
    // first click and stay the same for a lock to be found again.
    return orders::ToggleEntrustLock(Control, Button, LockSection, WarnOnLock);
}

void TbsfrmBondDetail::btnLockFundClick()
{
    LockAccountFund(HandsOf(*this), AccountOf(*this));
}

void TbsfrmBondDetail::btnLockAssetClick()
{
    LockAccountAsset(HandsOf(*this), AccountOf(*this));
}

void TbsfrmBondDetail::btnLockRivalClick()
{
    LockAccountRival(HandsOf(*this), AccountOf(*this));
}

void TbsfrmBondDetail::btnLockInvestClick()
{
    // The last argument is the control that follows in the entry order, here the bond code after
    // the investment type.
    LockEntryInput(HandsOf(*this), bcInvestType, btnLockInvest, bcStockCode);
}

void TbsfrmBondDetail::btnLockCodeClick()
{
    LockEntryInput(HandsOf(*this), bcStockCode, btnLockCode, rbBuy);
}

void TbsfrmBondDetail::btnLockDirectionClick()
{
    // Both radio buttons of the pair hang on one lock button, so buy and sale are locked together
    // and the chosen direction cannot be changed through the other one.
    LockEntryPair(HandsOf(*this), rbBuy, rbSale, btnLockDirection, rbT0);
}

void TbsfrmBondDetail::btnLockClearSpeedClick()
{
    LockEntryPair(HandsOf(*this), rbT0, rbT1, btnLockClearSpeed, dtSettleDate);
}

void TbsfrmBondDetail::btnLockSettleDateClick()
{
    // The net price is outside the focus chain: the focus stays.
    LockEntryInput(HandsOf(*this), dtSettleDate, btnLockSettleDate, nullptr);
}

void TbsfrmBondDetail::btnLockSettleTypeClick()
{
    LockEntryInput(HandsOf(*this), bcSettleType, btnLockSettleType, bcClearType);
}

void TbsfrmBondDetail::btnLockClearTypeClick()
{
    LockEntryInput(HandsOf(*this), bcClearType, btnLockClearType, edtBondInterest);
}

void TbsfrmBondDetail::btnLockOperatorClick()
{
    LockEntryInput(HandsOf(*this), bcOperator, btnLockOperator, mmoRemark);
}

void TbsfrmBondDetail::btnLockRemarkClick()
{
    // The remark ends the second focus chain, so no control follows it.
    LockEntryInput(HandsOf(*this), mmoRemark, btnLockRemark, nullptr);
}

bool TbsfrmBondDetail::FocusIfEnabled(QWidget* Control)
{
    // The qualifier is needed: without it the name would resolve to this member and the call would
    // recurse endlessly.
    return bank::FocusIfEnabled(Control);
}

void TbsfrmBondDetail::FocusNextInput(QWidget* Control)
{
    // While the window restores the locks it places the focus itself afterwards.
    if (restoringLocks_)
        return;
    // The price and amount edits belong to neither chain. rbSale and rbT1 are reachable only
    // through the pairs, which tie them to rbBuy and rbT0 as the members standing in the chains.
    FocusAlongChains({{bcFund, bcAsset, bcTradeRival, bcInvestType, bcStockCode, rbBuy, rbT0, dtSettleDate},
                      {bcSettleType, bcClearType, edtBondInterest, bcOperator, mmoRemark}},
                     {{rbBuy, rbSale}, {rbT0, rbT1}}, Control);
}

void TbsfrmBondDetail::RestoreLocks()
{
    // The radio pairs carry their second button as a third element, so one stored lock covers
    // both. restoringLocks_ goes along because FocusNextInput holds still while it is set.
    RestoreEntryLocks(LockSection,
                      {{bcFund, btnLockFund},
                       {bcAsset, btnLockAsset},
                       {bcTradeRival, btnLockRival},
                       {bcInvestType, btnLockInvest},
                       {bcStockCode, btnLockCode},
                       {rbBuy, btnLockDirection, rbSale},
                       {rbT0, btnLockClearSpeed, rbT1},
                       {dtSettleDate, btnLockSettleDate},
                       {bcSettleType, btnLockSettleType},
                       {bcClearType, btnLockClearType},
                       {bcOperator, btnLockOperator},
                       {mmoRemark, btnLockRemark}},
                      restoringLocks_);
}

QString TbsfrmBondDetail::RivalEditMode() const
{
    // A locked counterparty is disabled, so a lock also turns the trader and account dialogs to
    // view only.
    return bcTradeRival->ReadOnly() || !bcTradeRival->isEnabled() ? QStringLiteral("0") : QStringLiteral("1");
}

void TbsfrmBondDetail::btnRivalOperatorClick()
{
    const QString rival = bcTradeRival->GetValue();
    QString caption;
    // Without a counterparty nothing opens. The button's caption changes only when the dialog
    // reports success, so a cancelled dialog leaves the old text standing.
    if (!rival.isEmpty() &&
        EditRivalTrader(rival, RivalEditMode() == QLatin1String("0"), RivalTraderId, RivalTraderName, caption))
        btnRivalOperator->setText(caption);
}

void TbsfrmBondDetail::btnRivalBankNoClick()
{
    const QString rival = bcTradeRival->GetValue();
    if (!rival.isEmpty())
        ChooseRivalAccount(rival, RivalEditMode() == QLatin1String("0"), RivalAccountNo);
}

}  // namespace bank
