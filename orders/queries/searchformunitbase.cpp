/*
 * Gives unit query dialogs their shared account, unit, stock code and date controls, with the
 * loading and checking of them. A descendant calls the Add methods in its constructor and then
 * FormCreate, which runs LoadConditions. After that, a change of account limits the units and a
 * validated stock code reloads bcEntrustDir.
 */
#include "orders/queries/searchformunitbase.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/queries/searchformunitrealdeal.h"

#include <QLabel>

namespace orders {

// FormCreate is left to the descendant, because the controls do not exist yet at this point.
TfrmSearchFormUnitBase::TfrmSearchFormUnitBase(QWidget* owner, std::function<QDate()> Today)
    : TfrmSearchFormBase(owner), today_(std::move(Today))
{
    if (!today_)
        today_ = [] { return MemStoreSystemDateTime().date(); };
}

void TfrmSearchFormUnitBase::AddFundPickers()
{
    AddPicker(bcFund, "bcFund", QStringLiteral("账户"), 32, 20);
    bcFund->MarketLimit = QStringLiteral("1,2,H");
    bcFund->OnChange = [this](QObject*) { bcFundChange(); };
    AddPicker(bcAsset, "bcAsset", QStringLiteral("单元"), 32, 48);
    bcAsset->SetValueType(TValueType::vtNO);
}

void TfrmSearchFormUnitBase::AddStockCodePicker(int Top)
{
    bcStockCode = new TBcStockCode(pnlContext);
    bcStockCode->setObjectName(QStringLiteral("bcStockCode"));
    bcStockCode->setGeometry(32, Top, kPickerWidth, 50);
    bcStockCode->SetSearchBtnVisible(false);
    bcStockCode->SetMarketLimit(QStringLiteral("1,2,H"));
    bcStockCode->UseHotKey = false;
    // The handler leaves the bool it is given untouched; it only passes the code on to
    // bcEntrustDir.
    bcStockCode->OnValidate = [this](QWidget*, bool&) { bcStockCodeValidate(); };
}

void TfrmSearchFormUnitBase::AddDatePickers(int BeginTop, int EndTop)
{
    AddConditionDate(pnlDateBegin, lblDateBegin, dtpDateBegin, "pnlDateBegin", "lblDateBegin", "dtpDateBegin",
                     QStringLiteral("起始日期:"), 268, BeginTop, kPickerWidth, kPickerHeight);
    AddConditionDate(pnlDateEnd, lblDateEnd, dtpDateEnd, "pnlDateEnd", "lblDateEnd", "dtpDateEnd",
                     QStringLiteral("终止日期:"), 268, EndTop, kPickerWidth, kPickerHeight);
}

// Uses bcTradeOp and bcEntrustDir too, which the Add methods here do not create, so a descendant
// must have made them before FormCreate. AllFunds is kept for bcFundChange, where it stands in
// when no account is chosen.
void TfrmSearchFormUnitBase::LoadConditions()
{
    TfrmSearchFormBase::LoadConditions();
    AllFunds = LoadFundsAndUnits(bcFund, bcAsset);
    bcTradeOp->RefreshItems();
    bcEntrustDir->RefreshItems();
    dtpDateBegin->setDate(Today());
    dtpDateEnd->setDate(Today());
}

bool TfrmSearchFormUnitBase::CheckConditions()
{
    if (!TfrmSearchFormBase::CheckConditions())
        return false;
    // Today is asked for anew at each check, so a dialog kept open past midnight is not held to
    // the day it was loaded.
    CheckMessage = CheckRealDealRange(dtpDateBegin->date(), dtpDateEnd->date(), Today());
    return CheckMessage.isEmpty();
}

void TfrmSearchFormUnitBase::bcFundChange()
{
    FollowChosenFunds(bcFund, bcAsset, AllFunds);
}

void TfrmSearchFormUnitBase::bcStockCodeValidate()
{
    // The code is set before the refresh, so that the items are reloaded for it.
    bcEntrustDir->InterCode = bcStockCode->GetInterCode().trimmed();
    bcEntrustDir->RefreshItems();
}

}  // namespace orders
