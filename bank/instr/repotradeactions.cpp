// The pledged-repo window's button bar: "确定", "试算风控", new and copy, edit, reset, the schema
// link and the settings dialog; in the deal dialog the deal confirmed, reviewed, refused or
// reversed through the repo deal manager, with the frames' terms copied into the deal first.

#include "bank/frame/ubuttonbar.h"
#include "bank/frame/uenableinfo.h"
#include "bank/instr/formstate/bondformstate.h"
#include "bank/frame/instrsavekit.h"
#include "bank/instr/mortagagerepomgnt.h"
#include "bank/instr/uconnschema.h"
#include "bank/instr/umortagagebondlist.h"
#include "bank/instr/umortagagerepoinfo.h"
#include "bank/instr/umortagagerepotrade.h"
#include "bank/instr/uothertradedetail.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/settleinstr.h"
#include "orders/posttrade/frmbankparamsetting.h"

#include <QAbstractButton>
#include <QToolButton>

namespace bank {

namespace {

// A pledged row's number: anything else is refused as the conversion refuses it.
int StrictInt(const QString& Text)
{
    // An empty text is refused too, because toInt reports failure for it. The exception ends the
    // caller's work at that point.
    bool ok = false;
    const int v = Text.trimmed().toInt(&ok);
    if (!ok)
        throw KwError(QStringLiteral("'") + Text + QStringLiteral("' is not a valid integer value"));
    return v;
}

double StrictFloat(const QString& Text)
{
    bool ok = false;
    const double v = Text.trimmed().toDouble(&ok);
    if (!ok)
        throw KwError(QStringLiteral("'") + Text + QStringLiteral("' is not a valid floating point value"));
    return v;
}

}  // namespace

// To be called once per window: a second call would connect every button again, and one click
// would then run its handler twice.
void TfrmMortagageRepoTrade::ConnectButtonBar()
{
    TButtonBar* b = ButtonBar;
    // In the deal states a click on save does nothing here; a deal is confirmed through the other
    // buttons.
    connect(b->btnSave, &QAbstractButton::clicked, this, [this] {
        if (!IsDealFormState(FormState))
            ButtonBarbtnSaveClick(ButtonBar->btnSave);
    });
    connect(b->btnCheckRisk, &QAbstractButton::clicked, this, [this] { ButtonBarbtnCheckRiskClick(); });
    // The three buttons share one handler, which tells them apart by the captured pointer:
    // btnCancel reverses, the other two confirm.
    for (QAbstractButton* deal : {static_cast<QAbstractButton*>(b->btnDeal), static_cast<QAbstractButton*>(b->btnCancel),
                                  static_cast<QAbstractButton*>(b->btnCheckOK)})
        connect(deal, &QAbstractButton::clicked, this, [this, deal] { ButtonBarbtnDealClick(deal); });
    connect(b->btnCheckCancel, &QAbstractButton::clicked, this, [this] { ButtonBarbtnCheckCancelClick(); });
    connect(b->btnModify, &QAbstractButton::clicked, this, [this] { ButtonBarbtnModifyClick(ButtonBar->btnModify); });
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
    // The pledged rows kept for a copy; the lists still while the window changes.
    const QStringList kept = r->MortagageRows;
    // Taken before SetMode changes the state, because the last step depends on where the dialog
    // came from.
    const QString previous = FormState;
    BondList->RefreshSuspended = true;
    // A new instruction owes nothing to an inquiry or to the instruction shown.
    if (InquiryResultId > 0)
        ReleaseInquiryLocks();
    // Cleared only after the test above, which needs the old id to know whether there are inquiry
    // locks to release.
    InquiryResultId = 0;
    InquiryOperator.clear();
    r->FromOwnInquiry = false;
    // The shown instruction's number is kept in several places: here, in the manager, and in the
    // repo, amount and bond frames. All are set to zero together so that none still refers to the
    // old instruction.
    ShownDailyNo = ShownModifyIndex = 0;
    Mgnt->DailyNo = Mgnt->ModifyIndex = 0;
    r->InstructionNo = r->DailyInstructionNo = 0;
    EnableInfo->DailyInstrNo = 0;
    BondList->SetDailyInstructionNo(0);
    // Must come before ResetForNew, which does nothing in any state but "1".
    SetMode(QStringLiteral("1"));
    // The account is remembered so that, after the terms and rows are loaded for a copy, the
    // change handlers run only if it has really changed.
    const QString fund = r->bcFund->GetValue(), asset = r->bcAsset->GetValue();
    // The new button starts empty; otherwise the terms, the pledged rows and the account stay.
    if (Button == ButtonBar->btnNew) {
        ResetForNew();
    } else {
        if (Mgnt->IsHistory)
            r->RevalidateTerms();
        Mgnt->DealExecuteStatus = Mgnt->DispenseStatus = QStringLiteral("1");
        // Loads the copy of the rows made at the start, whatever the mode change did to the list
        // in between.
        r->LoadMortagageList(kept);
        if (r->bcFund->GetValue() != fund)
            r->bcFundChange();
        if (r->bcAsset->GetValue() != asset)
            r->bcAssetChange();
        EnableInfo->Refresh(1);
    }
    FocusFirstEmptyInput();
    // Lifted before the bond lists are refreshed below.
    BondList->RefreshSuspended = false;
    // A dialog that came from a view or a change lists the bonds again.
    if (isModal() && (BondModeKind(previous) == 1 || BondModeKind(previous) == 3) && BondList->HasScreenCondition())
        RefreshBondLists();
}

void TfrmMortagageRepoTrade::ResetForNew()
{
    if (FormState != QLatin1String("1"))
        return;
    InquiryResultId = 0;
    InquiryOperator.clear();
    RepoInfo->FromOwnInquiry = false;
    // With the asset picker switched off, the amounts shown are kept.
    if (RepoInfo->bcAsset->isEnabled())
        EnableInfo->ClearAmounts();
    RepoInfo->ClearRepoTerms();
    OtherDetail->ClearFees();
}

void TfrmMortagageRepoTrade::ButtonBarbtnEditClick()
{
    SetMode(QStringLiteral("2"));
}

// Only a modal dialog is closed. Otherwise each click steps back one state: "2" goes to "0", "0"
// to a new instruction in "1", and in "1" the entry is emptied.
void TfrmMortagageRepoTrade::ButtonBarbtnCloseClick()
{
    if (isModal()) {
        done(mrCancel);
        return;
    }
    BondList->RefreshSuspended = true;
    // "新建" is off in the new state: its handler runs as its click would.
    if (FormState == QLatin1String("2")) {
        SetMode(QStringLiteral("0"));
    } else if (FormState == QLatin1String("0")) {
        ButtonBarbtnNewClick(ButtonBar->btnNew);
    } else if (FormState == QLatin1String("1")) {
        // Without an inquiry result, emptying the terms is enough. With one, the handler of btnNew
        // is needed because it also releases the inquiry's locks.
        if (InquiryResultId <= 0) {
            ResetForNew();
        } else {
            ButtonBarbtnNewClick(ButtonBar->btnNew);
            // The handler just called has lifted the suspension, so it is set again for the focus
            // change below.
            BondList->RefreshSuspended = true;
        }
        FocusFirstEmptyInput();
    }
    BondList->RefreshSuspended = false;
    // Looks at the state after the steps above: a click in "0" that led to "1" refreshes the
    // lists, one that led from "2" to "0" does not.
    if (FormState == QLatin1String("1") && BondList->HasScreenCondition())
        RefreshBondLists();
}

void TfrmMortagageRepoTrade::ButtonBarbtnConnClick()
{
    TConnSchema dialog(nullptr, FormState);
    dialog.MatchClass = QStringLiteral("6");
    dialog.SchemaNo = LinkedSchemaNo;
    // The dialog starts from the current link, and a cancelled dialog leaves that link unchanged.
    if (dialog.exec() == mrOk)
        LinkedSchemaNo = dialog.SchemaNo;
}

void TfrmMortagageRepoTrade::ButtonBarbtnSetParamClick()
{
    orders::TfrmBankParamSetting dialog(this, QStringLiteral("2"));
    dialog.exec();
}

void TfrmMortagageRepoTrade::ButtonBarbtnCheckRiskClick()
{
    // Only state "3" tries the risk on the deal itself. Outside the deal states the instruction's
    // own trial runs, and any other deal state does nothing.
    if (FormState != QLatin1String("3")) {
        if (!IsDealFormState(FormState))
            RunRiskTrial();
        return;
    }
    FillDealFromFrames();
    if (Mgnt->DealMgr->RiskTrial(true))
        ShowMessageBox(QStringLiteral("风险试算通过，您可以执行该指令"), QStringLiteral("提示"));
}

// Serves the risk trial, the confirmation and the reversal. In a deal state the keys already in
// the manager's deal stay, and only terms, fees and bonds are overwritten; outside, the keys are
// filled in as well.
void TfrmMortagageRepoTrade::FillDealFromFrames()
{
    // The frames' records, then the deal's keys.
    RAccountInfo account;
    RTradeRivalInfo rival;
    RMortagageRepoInfo repo;
    RBasicInfo basic;
    ROtherTradeDetail fees;
    RepoInfo->GetAccountInfo(account);
    RepoInfo->GetTradeRivalInfo(rival);
    RepoInfo->GetRepoInfo(repo);
    RepoInfo->GetBasicInfo(basic);
    OtherDetail->GetFeeDetail(fees);
    HGDealMgnt& m = *Mgnt->DealMgr;
    RHGDeal& d = m.Deal;
    // Outside the deal states a direct deal of the instruction being entered.
    if (!IsDealFormState(FormState)) {
        m.Mode = QStringLiteral("1");
        m.NeedReview = false;
        m.DirectMode = true;
        d.SerialNo = 0;
        d.TradeDate = Mgnt->InstrDate;
        d.DailyInstructionNo = Mgnt->DailyNo;
        d.DailyModifyIndex = Mgnt->ModifyIndex;
        // An empty or non-numeric account throws here, before the terms and bonds are copied.
        d.FundId = StrictInt(account.FundId);
        d.CombiId = StrictInt(account.CombiId);
        d.StockSerialNo = Mgnt->StockSerialNo;
        d.InvestType = basic.InvestType;
        d.InterCode = repo.InterCode;
        d.BusinClass = basic.BusinClass;
        d.RepoDays = repo.RepoDays;
        d.EntrustDirection = repo.EntrustDirection;
        d.DirectOperator = basic.DirectOperator;
        d.DirectInsteadOperator = Mgnt->DirectInsteadOperator;
        d.InstrOperator = CurrentOperatorText();
    }
    // The deal's terms and fees as the dealer left them.
    d.DealNo = basic.DealNo;
    d.TradeRivalNo = rival.RivalNo;
    d.SettleSpeed = repo.SettleSpeed;
    // The deal's balance and its first clearing balance are the same amount.
    d.Balance = d.FirstClearBalance = repo.RepoBalance;
    d.Rate = repo.RepoRate;
    d.SecondClearBalance = repo.SecondSettleBalance;
    d.FirstSettleDate = repo.FirstSettleDate;
    d.SecondSettleDate = repo.SecondSettleDate;
    d.FirstSettleType = repo.FirstSettleType;
    d.SecondSettleType = repo.SecondSettleType;
    d.FeeJs2 = fees.SettleFee;
    d.FeeJg = fees.TradeFee;
    d.FeeJsdl = fees.AgencyFee;
    d.Remark = fees.Remark;
    // The pledged bonds from the list's rows.
    m.ClearBonds();
    // Direction "5" puts the bonds on side "1", any other on side "2". The list was emptied just
    // before, so repeated calls do not pile up bonds.
    const QString side = repo.EntrustDirection == QLatin1String("5") ? QStringLiteral("1") : QStringLiteral("2");
    for (const QString& row : repo.MortgageBonds) {
        // The indexes follow the order of TPledgedRow::Text: 5 ratio, 6 face, 8 fund, 9 combi, 10
        // inter code, 11 invest type. A missing number reads as empty and is refused by the strict
        // conversions.
        const QStringList f = row.split(QLatin1Char('|'));
        RTargetBond b;
        b.Side = side;
        b.FundId = StrictInt(f.value(8));
        b.CombiId = StrictInt(f.value(9));
        const RCombi* combi = instructions::cache::Combi(b.CombiId);
        b.AssetId = combi ? combi->AssetId : 0;
        b.InterCode = f.value(10);
        b.InvestType = f.value(11);
        // A row with face 1000 and ratio 97.50 gives an Amount of 100000 and a Ratio of 0.975.
        b.Amount = StrictFloat(f.value(6)) * 100;
        b.Ratio = StrictFloat(f.value(5)) / 100;
        m.Bonds.push_back(b);
    }
}

void TfrmMortagageRepoTrade::ButtonBarbtnDealClick(QAbstractButton* Button)
{
    // Clears the result of an earlier action, so the returns below leave no stale mrYes.
    setResult(mrNone);
    const bool reverse = Button == ButtonBar->btnCancel;
    const bool dealing = IsDealFormState(FormState);
    TMortagageRepoInfo* r = RepoInfo;
    // A confirmation checks the frames first; a reversal does not.
    if (!reverse && (!r->CheckOperator() || !r->CheckTradeRival() || !r->CheckDealNo() || !r->CheckRepoTerms(!dealing) ||
                     !OtherDetail->CheckOtherTradeDetail()))
        return;
    // Runs for a reversal as well, so unreadable numbers in the pledged rows stop that too,
    // although the checks above were skipped.
    FillDealFromFrames();
    HGDealMgnt& m = *Mgnt->DealMgr;
    bool success = false;
    if (reverse) {
        // Settlement instructions already made ask, or refuse once final.
        const int generated = instructions::CheckSettleInstrGenerated(ShownDailyNo ? ShownDailyNo : Mgnt->DailyNo, 1);
        // 1 asks, -1 refuses, and any other value goes straight on to the reversal.
        if (generated == 1 && !ShowYesNoBox(1, QStringLiteral("结算指令已经生成，是否继续？"), QStringLiteral("提示")))
            return;
        if (generated == -1) {
            ShowMessageBox(QStringLiteral("结算指令已经生成，不能回溯！"), QStringLiteral("提示"));
            return;
        }
        success = m.ReverseDeals();
        // Outside the deal states a successful reversal gives no message; a failure is shown only
        // if the manager left a text.
        if (success && dealing)
            ShowMessageBox(QStringLiteral("该条指令回溯成功！"), QStringLiteral("提示"));
        else if (!success && !m.Message.isEmpty())
            ShowMessageBox(m.Message, QStringLiteral("提示"));
    } else {
        const int result = m.ConfirmDeal();
        switch (result) {
        case 0:
            if (dealing)
                ShowMessageBox(QStringLiteral("指令录入复核记录成功。"), QStringLiteral("提示"));
            break;
        case 1:
            if (dealing)
                ShowMessageBox(QStringLiteral("指令成交确认操作成功。"), QStringLiteral("提示"));
            break;
        case 3:
            ShowMessageBox(QStringLiteral("指令复核通过执行确认失败：\r\n") + m.Message, QStringLiteral("提示"));
            break;
        case -1:
            ShowMessageBox(QStringLiteral("成交确认操作失败：\r\n") + m.Message, QStringLiteral("提示"));
            break;
        default:
            break;
        }
        // Every result from 0 up counts as success, 3 included: its message is shown, and a modal
        // dialog still ends with mrYes.
        success = result >= 0;
    }
    if (!success)
        return;
    // done sets the result itself when the dialog is modal; this line records it for a window that
    // stays open.
    setResult(mrYes);
    if (isModal())
        done(mrYes);
}

void TfrmMortagageRepoTrade::ButtonBarbtnCheckCancelClick()
{
    HGDealMgnt& m = *Mgnt->DealMgr;
    // The review is refused on the deal as the manager holds it; the frames are neither checked
    // nor copied. A failure shows the manager's message and keeps the window open.
    if (!m.RejectReview()) {
        ShowMessageBox(m.Message, QStringLiteral("提示"));
        setResult(mrNone);
        return;
    }
    setResult(mrYes);
    if (isModal())
        done(mrYes);
}

void TfrmMortagageRepoTrade::ButtonBarbtnModifyClick(QAbstractButton* Button)
{
    // Switched off first, so the fields are opened for editing once per click on an enabled
    // button.
    Button->setEnabled(false);
    RepoInfo->ApplyTraderEditableElements();
    OtherDetail->ApplyTraderEditableFees();
}

}  // namespace bank
