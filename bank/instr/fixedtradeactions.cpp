// The bond window's button bar: the deal of a dispensed instruction confirmed, reviewed,
// refused or reversed; new, copy, edit and reset of the entry; the schema link and the
// settings dialog.

#include "bank/frame/ubuttonbar.h"
#include "bank/frame/uenableinfo.h"
#include "bank/instr/fixedtrademgnt.h"
#include "bank/instr/formstate/bondformstate.h"
#include "bank/instr/frmfixedtrade.h"
#include "bank/instr/uconnschema.h"
#include "bank/instr/uholdbondlist.h"
#include "bank/instr/ubonddetail.h"
#include "bank/instr/ubondinfoshowui.h"
#include "bank/instr/uothertradedetail.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/settleinstr.h"
#include "orders/posttrade/frmbankparamsetting.h"

#include <QRadioButton>
#include <QToolButton>

namespace bank {

// Save and the risk check are cut off here while FormState is a deal state; the other buttons go
// straight to their handlers.
void TfrmFixedTrade::ConnectButtonBar()
{
    TButtonBar* b = ButtonBar;
    connect(b->btnSave, &QAbstractButton::clicked, this, [this] {
        if (!IsDealFormState(FormState))
            ButtonBarbtnSaveClick();
    });
    connect(b->btnCheckRisk, &QAbstractButton::clicked, this, [this] {
        if (!IsDealFormState(FormState))
            CheckInstructionRisk();
    });
    for (QAbstractButton* deal : {static_cast<QAbstractButton*>(b->btnDeal), static_cast<QAbstractButton*>(b->btnCancel),
                                  static_cast<QAbstractButton*>(b->btnCheckOK)})
        connect(deal, &QAbstractButton::clicked, this, [this, deal] { ButtonBarbtnDealClick(deal); });
    connect(b->btnCheckCancel, &QAbstractButton::clicked, this, [this] { ButtonBarbtnCheckCancelClick(); });
    connect(b->btnModify, &QAbstractButton::clicked, this, [this] { ButtonBarbtnModifyClick(); });
    for (QAbstractButton* n : {static_cast<QAbstractButton*>(b->btnNew), static_cast<QAbstractButton*>(b->btnCopy)})
        connect(n, &QAbstractButton::clicked, this, [this, n] { ButtonBarbtnNewClick(n); });
    connect(b->btnEdit, &QAbstractButton::clicked, this, [this] { ButtonBarbtnEditClick(); });
    connect(b->btnClose, &QAbstractButton::clicked, this, [this] { ButtonBarbtnCloseClick(); });
    connect(b->btnConn, &QAbstractButton::clicked, this, [this] { ButtonBarbtnConnClick(); });
    connect(b->btnSetParam, &QAbstractButton::clicked, this, [this] { ButtonBarbtnSetParamClick(); });
    connect(b->btnLayoutSetUp, &QAbstractButton::clicked, this, [this] { btnLayoutSetUpOnClick(); });
}

// Fills Mgnt->DealMgnt->Deal from the screen in two steps. Outside a deal state the identity of
// the deal is written first, creating the manager if there is none; in a deal state the identity
// it already carries is kept. Amounts, prices and fees are then read from the two detail frames in
// both cases.
void TfrmFixedTrade::CollectDealData()
{
    TbsfrmBondDetail* d = BondDetail;
    TbsfrmOtherTradeDetail* f = OtherDetail;
    if (!IsDealFormState(FormState)) {
        // A deal typed together with its instruction.
        if (!Mgnt->DealMgnt)
            Mgnt->DealMgnt = std::make_unique<BondDealMgnt>();
        BondDealMgnt& m = *Mgnt->DealMgnt;
        m.Mode = QStringLiteral("1");
        m.NeedReview = false;
        m.DirectMode = true;
        RBondDeal& x = m.Deal;
        x.TradeDate = Mgnt->InstrDate;
        x.DailyInstructionNo = Mgnt->DailyNo;
        x.DailyModifyIndex = Mgnt->ModifyIndex;
        x.StockSerialNo = Mgnt->StockSerialNo;
        x.SerialNo = 0;
        x.BusinClass = QStringLiteral("2");
        x.FundId = d->bcFund->GetValue().toInt();
        x.CombiId = d->iCombiID;
        x.InterCode = d->bcStockCode->GetInterCode();
        x.EntrustDirection = d->GetEntrustDirection();
        x.InvestType = d->bcInvestType->GetValue().isEmpty() ? QStringLiteral("1") : d->bcInvestType->GetValue();
        QString op;
        GetOperatorNo(op);
        x.DirectOperator = x.InstrOperator = op;
        x.DirectInsteadOperator = Mgnt->DirectInsteadOperator;
    }
    // In a deal state the manager must have been set up beforehand; without it nothing is
    // collected, and the deal click stops on the same null test.
    if (!Mgnt->DealMgnt)
        return;
    RBondDeal& x = Mgnt->DealMgnt->Deal;
    x.DealNo = d->edtDealNo->GetValue().trimmed();
    // Thousands separators are stripped because toInt rejects them: "1,024" becomes 1024, while an
    // empty picker gives 0.
    x.TradeRivalNo = d->bcTradeRival->GetValue().remove(QLatin1Char(',')).toInt();
    x.RivalTraderName = d->RivalTraderName;
    x.RivalAccountNo = d->RivalAccountNo;
    // Screen units differ from stored ones: a balance of 5000 is kept as 500000, and further down
    // a yield of 3.25 as 0.0325.
    x.Amount = d->edtBalance->GetAsFloat() * 100;
    x.DealNetPrice = d->edtNetPrice->GetAsFloat();
    x.Yield = d->edtProfitRatio->GetAsFloat() / 100;
    // A net price of 99.5 with accrued interest of 0.8 gives a full price of 100.3. The net
    // balance below subtracts the interest total shown on screen instead, so the two figures come
    // from different inputs.
    x.DealFullPrice = x.DealNetPrice + d->AccruedInterest;
    x.SettleType = d->bcSettleType->GetValue();
    x.BondInterest = d->AccruedInterest;
    x.SettleDate = DatePickerToInteger(d->dtSettleDate);
    x.FullBalance = d->edtFullBalance->GetAsFloat();
    x.NetBalance = d->edtFullBalance->GetAsFloat() - d->edtBondInterest->GetAsFloat();
    x.SettleSpeed = d->rbT0->isChecked() ? 0 : 1;
    x.ClearType = d->bcClearType->GetValue();
    x.FeeJg = f->edtTradeFee->GetAsFloat();
    x.FeeJs2 = f->edtDealFee->GetAsFloat();
    x.FeeJsdl = f->edtAgencyFee->GetAsFloat();
    x.FeeGh = f->edtGHFee->text().remove(QLatin1Char(',')).toDouble();
    x.Remark = f->mmoDealRemark->toPlainText().trimmed();
}

// Serves btnDeal, btnCancel and btnCheckOK. btnCancel means reverse and skips the input checks;
// the other two share ConfirmDeal, whose return code tells what was done. DealResult starts at
// mrNone, so an early return reports no deal.
void TfrmFixedTrade::ButtonBarbtnDealClick(QAbstractButton* Sender)
{
    DealResult = mrNone;
    const bool reverse = Sender == ButtonBar->btnCancel;
    const bool dealing = IsDealFormState(FormState);
    if (!reverse && (!BondDetail->CheckBondDetail(dealing) || !OtherDetail->CheckOtherTradeDetail()))
        return;
    CollectDealData();
    BondDealMgnt* m = Mgnt->DealMgnt.get();
    if (!m)
        return;
    bool success = false;
    if (reverse) {
        // 1 means the settlement instruction exists but the operator may choose to go on, -1 that
        // it exists and bars the reversal; any other value passes. The window's own DailyNo is
        // used unless it is 0, then the manager's.
        const int generated = instructions::CheckSettleInstrGenerated(DailyNo ? DailyNo : Mgnt->DailyNo, 1);
        if (generated == 1 && !ShowYesNoBox(1, QStringLiteral("结算指令已经生成，是否继续？"), QStringLiteral("提示")))
            return;
        if (generated == -1) {
            ShowMessageBox(QStringLiteral("结算指令已经生成，不能回溯。"), QStringLiteral("提示"));
            return;
        }
        success = m->ReverseDeals();
        if (success && dealing)
            ShowMessageBox(QStringLiteral("该条指令回溯成功。"), QStringLiteral("提示"));
        else if (!success && !m->Message.isEmpty())
            ShowMessageBox(m->Message, QStringLiteral("提示"));
    } else {
        const int r = m->ConfirmDeal();
        switch (r) {
        case 0:
            if (dealing)
                ShowMessageBox(QStringLiteral("指令录入复核记录成功。"), QStringLiteral("提示"));
            break;
        case 1:
            if (dealing)
                ShowMessageBox(QStringLiteral("指令成交确认操作成功。"), QStringLiteral("提示"));
            break;
        case 3:
            ShowMessageBox(QStringLiteral("指令复核通过执行确认失败：\r\n") + m->Message, QStringLiteral("提示"));
            break;
        case -1:
            ShowMessageBox(QStringLiteral("成交确认操作失败：\r\n") + m->Message, QStringLiteral("提示"));
            break;
        default:
            break;
        }
        // 0 and above count as success, 3 included: there the review went through and the
        // confirmation after it failed, so a modal window still closes with mrYes once the message
        // is read. Codes without a case show nothing.
        success = r >= 0;
    }
    DealResult = success ? mrYes : mrNone;
    if (success && isModal())
        done(mrYes);
}

void TfrmFixedTrade::ButtonBarbtnCheckCancelClick()
{
    DealResult = mrNone;
    BondDealMgnt* m = Mgnt->DealMgnt.get();
    if (!m)
        return;
    if (!m->RejectReview()) {
        ShowMessageBox(m->Message, QStringLiteral("提示"));
        return;
    }
    DealResult = mrYes;
    if (isModal())
        done(mrYes);
}

void TfrmFixedTrade::ButtonBarbtnModifyClick()
{
    // Goes one way: the button disables itself before the fields a trader may change are opened,
    // and nothing here enables it again.
    ButtonBar->btnModify->setEnabled(false);
    BondDetail->ApplyTraderEditableElements();
    OtherDetail->ApplyTraderEditableFees();
}

// Starts a new instruction, either empty or as a copy. The numbers and the inquiry link are reset
// in both cases, so the entry no longer refers to the instruction shown before; a copy keeps the
// entered fields.
void TfrmFixedTrade::ButtonBarbtnNewClick(QAbstractButton* Sender)
{
    const QString previous = FormState;
    // The earlier value is saved instead of assuming false, because the close handler calls this
    // one with refreshing already suspended and must find it still so on return.
    const bool suspended = HoldList && HoldList->RefreshSuspended;
    if (HoldList)
        HoldList->RefreshSuspended = true;
    // The state changes first, since ClearEntry returns at once unless FormState is "1".
    SetFormState(QStringLiteral("1"));
    DailyNo = ModifyIndex = InquiryResultId = 0;
    InquiryOperator.clear();
    BondDetail->bUnderInquire = false;
    Mgnt->DailyNo = Mgnt->ModifyIndex = 0;
    EnableInfo->DailyInstrNo = 0;
    if (Sender == ButtonBar->btnNew) {
        ClearEntry();
    } else {
        // A copy of an earlier day's instruction is checked against today's bond and prices.
        if (Mgnt->IsHistory)
            BondDetail->RevalidateCodeAndPrices();
        Mgnt->DealExecuteStatus = Mgnt->DispenseStatus = QStringLiteral("1");
        EnableInfo->Refresh(1);
    }
    if (HoldList)
        HoldList->RefreshSuspended = suspended;
    // Asks about the state held before the switch, hence the copy taken at the top.
    if (isModal() && BondModeKind(previous) == 1 && ListFilterTicked())
        RefreshHolderlist();
    SetFocuseControl();
}

void TfrmFixedTrade::ButtonBarbtnEditClick()
{
    SetFormState(QStringLiteral("2"));
}

// A modal window just closes. Otherwise each click steps back one state: "2" goes to "0", "0" to a
// new entry in "1", and "1" empties the entry, so leaving an edit takes two clicks to reach a
// blank one.
void TfrmFixedTrade::ButtonBarbtnCloseClick()
{
    if (isModal()) {
        done(mrCancel);
        return;
    }
    const bool suspended = HoldList && HoldList->RefreshSuspended;
    if (HoldList)
        HoldList->RefreshSuspended = true;
    if (FormState == QLatin1String("2")) {
        SetFormState(QStringLiteral("0"));
    } else if (FormState == QLatin1String("0")) {
        ButtonBarbtnNewClick(ButtonBar->btnNew);
    } else if (FormState == QLatin1String("1")) {
        if (InquiryResultId <= 0)
            ClearEntry();
        else
            ButtonBarbtnNewClick(ButtonBar->btnNew);
    }
    SetFocuseControl();
    if (HoldList)
        HoldList->RefreshSuspended = suspended;
    // Refreshes after the list's flag is back. The new-entry handler does not add a refresh of its
    // own on this path, because that one needs a modal window.
    if (FormState == QLatin1String("1") && ListFilterTicked())
        RefreshHolderlist();
}

// Empties the entry and leaves the form state as it is. Outside state "1" it does nothing, so a
// displayed instruction is not wiped.
void TfrmFixedTrade::ClearEntry()
{
    if (FormState != QLatin1String("1"))
        return;
    // Read before the flag is cleared, because the locks are released just for an inquiry that had
    // been taken.
    const bool taken = BondDetail->bUnderInquire;
    InquiryResultId = 0;
    InquiryOperator.clear();
    BondDetail->bUnderInquire = false;
    if (taken)
        ReleaseInquiryLocks();
    EnableInfo->ClearAmounts();
    BondDetail->ClearBondDetail();
    OtherDetail->ClearFees();
    BondInfo->ClearAll();
}

void TfrmFixedTrade::ButtonBarbtnConnClick()
{
    TConnSchema dialog(nullptr, FormState);
    dialog.MatchClass = QStringLiteral("1");
    // The dialog starts from the current link, and the link is replaced on OK alone, so cancelling
    // keeps it.
    dialog.SchemaNo = LinkedSchemaNo;
    if (dialog.exec() == mrOk)
        LinkedSchemaNo = dialog.SchemaNo;
}

void TfrmFixedTrade::ButtonBarbtnSetParamClick()
{
    orders::TfrmBankParamSetting dialog(this, QStringLiteral("1"));
    dialog.exec();
}

void TfrmFixedTrade::btnLayoutSetUpOnClick()
{
    popLayoutBtnClick(ButtonBar->btnLayoutSetUp);
}

}  // namespace bank
