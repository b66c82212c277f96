// The pledged-repo window's button bar outside the deal states: "确定", "试算风控", new and
// copy, edit, reset, the schema link and the settings dialog.

#include "bank/frame/ubuttonbar.h"
#include "bank/frame/uenableinfo.h"
#include "bank/instr/formstate/bondformstate.h"
#include "bank/instr/mortagagerepomgnt.h"
#include "bank/instr/uconnschema.h"
#include "bank/instr/umortagagerepoinfo.h"
#include "bank/instr/umortagagerepotrade.h"
#include "bank/instr/uothertradedetail.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/posttrade/frmbankparamsetting.h"

#include <QAbstractButton>
#include <QToolButton>

namespace bank {

void TfrmMortagageRepoTrade::ConnectButtonBar()
{
    TButtonBar* b = ButtonBar;
    connect(b->btnSave, &QAbstractButton::clicked, this, [this] {
        if (!IsDealFormState(FormState))
            ButtonBarbtnSaveClick(ButtonBar->btnSave);
    });
    connect(b->btnCheckRisk, &QAbstractButton::clicked, this, [this] {
        if (!IsDealFormState(FormState))
            RunRiskTrial();
    });
    for (QAbstractButton* n : {static_cast<QAbstractButton*>(b->btnNew), static_cast<QAbstractButton*>(b->btnCopy)})
        connect(n, &QAbstractButton::clicked, this, [this, n] { ButtonBarbtnNewClick(n); });
    connect(b->btnEdit, &QAbstractButton::clicked, this, [this] { ButtonBarbtnEditClick(); });
    connect(b->btnClose, &QAbstractButton::clicked, this, [this] { ButtonBarbtnCloseClick(); });
    connect(b->btnConn, &QAbstractButton::clicked, this, [this] { ButtonBarbtnConnClick(); });
    connect(b->btnSetParam, &QAbstractButton::clicked, this, [this] { ButtonBarbtnSetParamClick(); });
}

void TfrmMortagageRepoTrade::ButtonBarbtnNewClick(QAbstractButton* Button)
{
    TMortagageRepoInfo* r = RepoInfo;
    // 1.
    const QStringList kept = r->MortagageRows;
    const QString previous = FormState;
    // 2.
    InquiryResultId = 0;
    InquiryOperator.clear();
    r->FromOwnInquiry = false;
    ShownDailyNo = ShownModifyIndex = 0;
    Mgnt->DailyNo = Mgnt->ModifyIndex = 0;
    r->InstructionNo = r->DailyInstructionNo = 0;
    EnableInfo->DailyInstrNo = 0;
    // 3.
    SetMode(QStringLiteral("1"));
    // 4.
    const QString fund = r->bcFund->GetValue(), asset = r->bcAsset->GetValue();
    // 5.
    if (Button == ButtonBar->btnNew) {
        ResetForNew();
    } else {
        if (Mgnt->IsHistory)
            r->RevalidateTerms();
        Mgnt->DealExecuteStatus = Mgnt->DispenseStatus = QStringLiteral("1");
        r->LoadMortagageList(kept);
        if (r->bcFund->GetValue() != fund)
            r->bcFundChange();
        if (r->bcAsset->GetValue() != asset)
            r->bcAssetChange();
        EnableInfo->Refresh(1);
    }
    // 6.
    FocusFirstEmptyInput();
    // 7. The list filters come with the left side's lists.
    if (isModal() && (BondModeKind(previous) == 1 || BondModeKind(previous) == 3))
        RefreshBondLists();
}

void TfrmMortagageRepoTrade::ResetForNew()
{
    if (FormState != QLatin1String("1"))
        return;
    InquiryResultId = 0;
    InquiryOperator.clear();
    RepoInfo->FromOwnInquiry = false;
    if (RepoInfo->bcAsset->isEnabled())
        EnableInfo->ClearAmounts();
    RepoInfo->ClearRepoTerms();
    OtherDetail->ClearFees();
}

void TfrmMortagageRepoTrade::ButtonBarbtnEditClick()
{
    SetMode(QStringLiteral("2"));
}

void TfrmMortagageRepoTrade::ButtonBarbtnCloseClick()
{
    if (isModal()) {
        done(mrCancel);
        return;
    }
    if (FormState == QLatin1String("2")) {
        SetMode(QStringLiteral("0"));
    } else if (FormState == QLatin1String("0")) {
        ButtonBar->btnNew->click();
    } else if (FormState == QLatin1String("1")) {
        if (InquiryResultId <= 0)
            ResetForNew();
        else
            ButtonBar->btnNew->click();
        FocusFirstEmptyInput();
    }
}

void TfrmMortagageRepoTrade::ButtonBarbtnConnClick()
{
    TConnSchema dialog(nullptr, FormState);
    dialog.MatchClass = QStringLiteral("6");
    dialog.SchemaNo = LinkedSchemaNo;
    if (dialog.exec() == mrOk)
        LinkedSchemaNo = dialog.SchemaNo;
}

void TfrmMortagageRepoTrade::ButtonBarbtnSetParamClick()
{
    orders::TfrmBankParamSetting dialog(this, QStringLiteral("2"));
    dialog.exec();
}

}  // namespace bank
