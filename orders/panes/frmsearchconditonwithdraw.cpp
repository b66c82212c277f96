/*
 * Lets the user pick accounts and units in a small dialog and hands the choices back as trimmed
 * texts. A change of the account picker passes its value to the unit picker and refreshes that.
 * InitSearchForm decides by AccountMode whether the unit picker is shown, and from then on the
 * check and the unit getter go by its hidden state, so it has to run before either is asked.
 */
#include "orders/panes/frmsearchconditonwithdraw.h"

#include "framework/ui/pickers/kwbasectrls.h"

#include <QLabel>

namespace orders {

TfrmSearchConditonWithDraw::TfrmSearchConditonWithDraw(QWidget* owner) : TfrmSearchFormBase(owner)
{
    setupUi();
    FormCreate();
}

void TfrmSearchConditonWithDraw::setupUi()
{
    setObjectName(QStringLiteral("frmSearchConditonWithDraw"));
    SetCaption(QStringLiteral("条件撤单"));
    lblTitle->setText(QStringLiteral("设置条件"));
    lblTitle->adjustSize();
    bcFund = new TBcFund(pnlContext);
    bcFund->setObjectName(QStringLiteral("bcFund"));
    bcFund->SetCaption(QStringLiteral("账户"));
    bcFund->SetMultiSelect(true);
    bcFund->setGeometry(40, 30, 320, 22);
    bcFund->OnChange = [this](QObject*) { bcFundChange(); };
    bcAsset = new TBcAsset(pnlContext);
    bcAsset->setObjectName(QStringLiteral("bcAsset"));
    bcAsset->SetCaption(QStringLiteral("单元"));
    bcAsset->SetMultiSelect(true);
    bcAsset->setGeometry(40, 70, 320, 22);
    SetClientSize(400, 230);
}

void TfrmSearchConditonWithDraw::InitSearchForm()
{
    TfrmSearchFormBase::InitSearchForm();
    if (AccountMode == 1) {
        bcAsset->hide();
        bcAsset->move(bcAsset->x(), -1000);
    } else {
        bcAsset->move(bcAsset->x(), 70);
        bcAsset->show();
    }
}

void TfrmSearchConditonWithDraw::LoadConditions()
{
    TfrmSearchFormBase::LoadConditions();
    bcFund->RefreshItems();
    bcAsset->RefreshItems();
}

void TfrmSearchConditonWithDraw::ResetConditions()
{
    TfrmSearchFormBase::ResetConditions();
    bcFund->SetValue(QString());
    bcAsset->SetValue(QString());
}

void TfrmSearchConditonWithDraw::bcFundChange()
{
    // The accounts go in before the refresh, so that it runs with the new choice.
    bcAsset->FundIds = bcFund->GetValue();
    bcAsset->RefreshItems();
}

bool TfrmSearchConditonWithDraw::CheckConditions()
{
    if (!TfrmSearchFormBase::CheckConditions())
        return false;
    const bool fund = !FundIds().isEmpty(), asset = !AssetIds().isEmpty();
    // isHidden tells an explicit hide from a dialog that is merely not on screen yet. With the
    // unit picker there, one choice of either sort is enough.
    if (!bcAsset->isHidden()) {
        if (!fund && !asset) {
            CheckMessage = QStringLiteral("账户和单元必须选择一个。");
            return false;
        }
        return true;
    }
    if (!fund) {
        CheckMessage = QStringLiteral("请选择账户。");
        return false;
    }
    return true;
}

QString TfrmSearchConditonWithDraw::FundIds() const
{
    return bcFund->GetValue().trimmed();
}

QString TfrmSearchConditonWithDraw::AssetIds() const
{
    // Units left over in a hidden picker count as none chosen.
    return bcAsset->isHidden() ? QString() : bcAsset->GetValue().trimmed();
}

}  // namespace orders
