/*
 * Asks for the conditions of the special-business list on a form built over the common query
 * template. The constructor lays out the pickers and hooks up their handlers, so a change of
 * business class refills the markets, security types and control types, and a change of market
 * refills the security types. ShowBusinessSpecialQuery runs the form and hands the choice back in
 * the condition rows.
 */
#include "instructions/fixedincome/querydeskspecial.h"

#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/templates/templatepublic.h"
#include "instructions/fixedincome/businessspecialpickers.h"

#include <QFormLayout>
#include <QLabel>

namespace instructions {

TQuerydeskSpecialForm::TQuerydeskSpecialForm(QWidget* parent) : TfrmBaseMgntQryTemplate(parent)
{
    setupUi();
    FormCreate();
}

void TQuerydeskSpecialForm::setupUi()
{
    setObjectName(QStringLiteral("QuerydeskSpecialForm"));
    resize(460, 340);
    auto* form = new QFormLayout(pnlCtl);
    form->setContentsMargins(16, 8, 16, 8);
    const TBusinessSpecialPickers keys = AddBusinessSpecialPickers(pnlCtl, form, true, "|>");
    bcBusinClass = keys.bcBusinClass;
    bcmrkt = keys.bcmrkt;
    bcstcktyp = keys.bcstcktyp;
    bcentrustdirection = keys.bcentrustdirection;
    fmDicControlType = new Tkwcheckcombo(pnlCtl);
    fmDicControlType->setObjectName(QStringLiteral("fmDicControlType"));
    SetHelpKeyword(fmDicControlType, QStringLiteral("C_CONTROL_TYPE|IN|1"));
    form->addRow(QStringLiteral("控制类型:"), fmDicControlType);
    // Both handlers use pickers made above, so they are attached once those exist.
    bcBusinClass->OnChange = [this](QObject*) { BusinClassChanged(); };
    bcmrkt->OnChange = [this](QObject*) { MarketChanged(); };
}

void TQuerydeskSpecialForm::FormShow()
{
    bcentrustdirection->ResetValidation();
    bcentrustdirection->RefreshItems();
    fmDicControlType->SetItems(kControlTypes);
    TfrmBaseMgntQryTemplate::FormShow();
}

void TQuerydeskSpecialForm::BusinClassChanged()
{
    const QString kind = bcBusinClass->GetValue();
    bcmrkt->CustomValue()->SetInclude(QStringLiteral("1,2"));
    bcmrkt->RefreshItems();
    bcstcktyp->RefreshItems();
    // The value is a comma list, so "E" has to match a whole item. A choice without "E" leaves the
    // control types as they are; only an empty one clears them.
    if (kind.split(QLatin1Char(',')).contains(QStringLiteral("E")))
        fmDicControlType->SetItems(kControlTypes);
    else if (kind.isEmpty())
        fmDicControlType->SetItems({});
}

void TQuerydeskSpecialForm::MarketChanged()
{
    // The market is set before the refresh, so the security types are reloaded for the new one.
    bcstcktyp->MarketNo = bcmrkt->GetValue();
    bcstcktyp->RefreshItems();
}

int ShowBusinessSpecialQuery(const QString& Unused, TConditionPacket& Rows, int PageKind)
{
    TQuerydeskSpecialForm dialog;
    dialog.SetCaption(QStringLiteral("特殊业务查询"));
    dialog.lblTitle->setText(QStringLiteral("特殊业务查询"));
    dialog.lblTitleDetail->setText(QStringLiteral("特殊业务查询条件设置"));
    return ShowQueryConditionForm(&dialog, Unused, Rows, PageKind) == 1 ? 0 : -1;
}

}  // namespace instructions
