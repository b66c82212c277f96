/*
 * Lets the user choose accounts, units and products for an asset query, and turns such choices
 * into its condition text. The constructor builds the pickers and then has FormCreate load and lay
 * them out; after that a change of account or product reworks the unit picker. FundAssetCondition
 * works on plain text and needs no dialog.
 */
#include "orders/queries/searchformfund.h"

#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/syspublicpickers.h"
#include "orders/queries/searchformunitrealdeal.h"

namespace orders {

namespace {

const QChar kSep(0x01);
constexpr int kPickerWidth = 203, kPickerHeight = 22;

QString InList(const QString& List, const QString& What)
{
    return QStringLiteral("(") + CheckedIntegerList(List, What) + QStringLiteral(")");
}

}  // namespace

// The first matching case wins, so accounts count only when neither units nor products are chosen,
// and a list that is left out is not checked either. With 0x01 written as |, operator 7, account 1
// and units "12,13" give "OperatorNo=7|l_asset_id in (12,13)".
QString FundAssetCondition(const QString& Operator, const QString& Funds, const QString& Assets, const QString& Groups)
{
    const QString head = QStringLiteral("OperatorNo=") + Operator;
    const bool f = !Funds.trimmed().isEmpty(), a = !Assets.trimmed().isEmpty(), g = !Groups.trimmed().isEmpty();
    if (g && a)
        return head + kSep + QStringLiteral("l_asset_id in ") + InList(Assets, QStringLiteral("单元")) + kSep +
               QStringLiteral(" l_group_id in ") + InList(Groups, QStringLiteral("产品"));
    if (g)
        return head + kSep + QStringLiteral("l_group_id in ") + InList(Groups, QStringLiteral("产品"));
    if (a)
        return head + kSep + QStringLiteral("l_asset_id in ") + InList(Assets, QStringLiteral("单元"));
    if (f)
        return head + kSep + QStringLiteral("l_fund_id in ") + InList(Funds, QStringLiteral("账户"));
    return head;
}

TfrmSearchFormFund::TfrmSearchFormFund(QWidget* owner) : TfrmSearchFormBase(owner)
{
    // Comes before FormCreate, which runs LoadConditions and InitSearchForm, and both use the
    // pickers.
    setupUi();
    FormCreate();
}

void TfrmSearchFormFund::setupUi()
{
    setObjectName(QStringLiteral("frmSearchFormFund"));
    SetCaption(QStringLiteral("资产查询条件设置"));
    const auto picker = [this](auto*& p, const char* name, const QString& caption, int top) {
        AddConditionPicker(p, name, caption, 32, top, kPickerWidth, kPickerHeight);
    };
    picker(bcFund, "bcFund", QStringLiteral("账户"), 20);
    bcFund->OnChange = [this](QObject*) { bcFundChange(); };
    picker(bcAsset, "bcAsset", QStringLiteral("单元"), 48);
    bcAsset->SetValueType(TValueType::vtNO);
    picker(bcGroup, "bcGroup", QStringLiteral("产 品"), 76);
    bcGroup->OnChange = [this](QObject*) { bcGroupChange(); };
    SetClientSize(270, 200);
}

void TfrmSearchFormFund::LoadConditions()
{
    TfrmSearchFormBase::LoadConditions();
    LoadFundsAndUnits(bcFund, bcAsset);
    bcGroup->RefreshItems();
}

void TfrmSearchFormFund::ResetConditions()
{
    TfrmSearchFormBase::ResetConditions();
    for (TBaseControl* p : std::initializer_list<TBaseControl*>{bcFund, bcAsset, bcGroup})
        p->SetValue(QString());
}

void TfrmSearchFormFund::InitSearchForm()
{
    TfrmSearchFormBase::InitSearchForm();
    // The product picker moves up from 76 to 20 + 27 = 47, into the row the unit picker leaves.
    if (HideUnitPicker(bcAsset))
        bcGroup->move(bcGroup->x(), bcFund->y() + 27);
}

void TfrmSearchFormFund::bcFundChange()
{
    FollowChosenFunds(bcFund, bcAsset, QString());
}

void TfrmSearchFormFund::bcGroupChange()
{
    // A cleared product choice is passed on as well, as an empty text.
    FillAssetsOfGroups(bcAsset, bcGroup->GetValue().trimmed());
}

}  // namespace orders
