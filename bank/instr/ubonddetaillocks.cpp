// The bond detail's locks, their restoring when the window opens for new instructions, the
// focus after a lock, and the counterparty's trader and bank-account dialogs.

#include "bank/instr/entrylocks.h"
#include "bank/instr/instrsavekit.h"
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

const QString kLocked = QStringLiteral("解锁");
const QString kUnlocked = QStringLiteral("锁定");

bool IsLocked(const QAbstractButton* Button)
{
    return Button->text() == kLocked;
}

}  // namespace

void TbsfrmBondDetail::ConnectLocks()
{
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
    for (const auto& [button, handler] : handlers)
        connect(button, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    connect(btnRivalOperator, &QAbstractButton::clicked, this, [this] { btnRivalOperatorClick(); });
    connect(btnRivalBankNo, &QAbstractButton::clicked, this, [this] { btnRivalBankNoClick(); });
}

bool TbsfrmBondDetail::LockControl(QWidget* Control, QAbstractButton* Button)
{
    return orders::ToggleEntrustLock(Control, Button, LockSection, WarnOnLock);
}

void TbsfrmBondDetail::btnLockFundClick()
{
    LockControl(bcFund, btnLockFund);
    if (IsLocked(btnLockAsset))
        LockControl(bcAsset, btnLockAsset);
    if (IsLocked(btnLockRival))
        LockControl(bcTradeRival, btnLockRival);
    if (!bcFund->isEnabled())
        FocusNextInput(bcAsset);
}

void TbsfrmBondDetail::btnLockAssetClick()
{
    LockControl(bcAsset, btnLockAsset);
    if (!bcAsset->isEnabled() && !IsLocked(btnLockFund))
        LockControl(bcFund, btnLockFund);
    if (!bcAsset->isEnabled())
        FocusNextInput(bcTradeRival);
}

void TbsfrmBondDetail::btnLockRivalClick()
{
    // Only a chosen counterparty is locked.
    if (!IsLocked(btnLockRival) && bcTradeRival->GetValue().isEmpty())
        return;
    LockControl(bcTradeRival, btnLockRival);
    if (!bcTradeRival->isEnabled() && !IsLocked(btnLockFund))
        LockControl(bcFund, btnLockFund);
    if (!bcTradeRival->isEnabled())
        FocusNextInput(bcInvestType);
}

void TbsfrmBondDetail::btnLockInvestClick()
{
    LockControl(bcInvestType, btnLockInvest);
    if (!bcInvestType->isEnabled())
        FocusNextInput(bcStockCode);
}

void TbsfrmBondDetail::btnLockCodeClick()
{
    LockControl(bcStockCode, btnLockCode);
    if (!bcStockCode->isEnabled())
        FocusNextInput(rbBuy);
}

void TbsfrmBondDetail::btnLockDirectionClick()
{
    LockControl(rbBuy, btnLockDirection);
    rbSale->setEnabled(rbBuy->isEnabled());
    if (!rbBuy->isEnabled())
        FocusNextInput(rbT0);
}

void TbsfrmBondDetail::btnLockClearSpeedClick()
{
    LockControl(rbT0, btnLockClearSpeed);
    rbT1->setEnabled(rbT0->isEnabled());
    if (!rbT0->isEnabled())
        FocusNextInput(dtSettleDate);
}

void TbsfrmBondDetail::btnLockSettleDateClick()
{
    // The net price is outside the focus chain: the focus stays.
    LockControl(dtSettleDate, btnLockSettleDate);
}

void TbsfrmBondDetail::btnLockSettleTypeClick()
{
    LockControl(bcSettleType, btnLockSettleType);
    if (!bcSettleType->isEnabled())
        FocusNextInput(bcClearType);
}

void TbsfrmBondDetail::btnLockClearTypeClick()
{
    LockControl(bcClearType, btnLockClearType);
    if (!bcClearType->isEnabled())
        FocusNextInput(edtBondInterest);
}

void TbsfrmBondDetail::btnLockOperatorClick()
{
    LockControl(bcOperator, btnLockOperator);
    if (!bcOperator->isEnabled())
        FocusNextInput(mmoRemark);
}

void TbsfrmBondDetail::btnLockRemarkClick()
{
    LockControl(mmoRemark, btnLockRemark);
}

bool TbsfrmBondDetail::FocusIfEnabled(QWidget* Control)
{
    return bank::FocusIfEnabled(Control);
}

void TbsfrmBondDetail::FocusNextInput(QWidget* Control)
{
    // While the window restores the locks it places the focus itself afterwards.
    if (restoringLocks_)
        return;
    FocusAlongChains({{bcFund, bcAsset, bcTradeRival, bcInvestType, bcStockCode, rbBuy, rbT0, dtSettleDate},
                      {bcSettleType, bcClearType, edtBondInterest, bcOperator, mmoRemark}},
                     {{rbBuy, rbSale}, {rbT0, rbT1}}, Control);
}

void TbsfrmBondDetail::RestoreLocks()
{
    restoringLocks_ = true;
    const struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{restoringLocks_};
    RestoreEntryLocks(LockSection, {{bcFund, btnLockFund},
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
                                    {mmoRemark, btnLockRemark}});
}

QString TbsfrmBondDetail::RivalEditMode() const
{
    return bcTradeRival->ReadOnly() || !bcTradeRival->isEnabled() ? QStringLiteral("0") : QStringLiteral("1");
}

void TbsfrmBondDetail::btnRivalOperatorClick()
{
    const QString rival = bcTradeRival->GetValue();
    QString caption;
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
