// The bond window's lists and what it takes over from them: an inquiry result into a new
// instruction with the fields the inquiry fixed locked, a holding into a sell, the link of an
// instruction being modified to its result, and the lists kept in step with the entry.

#include "bank/frame/ubuttonbar.h"
#include "bank/frame/uenableinfo.h"
#include "bank/instr/frmfixedtrade.h"
#include "bank/frame/instrsavekit.h"
#include "bank/instr/ubonddetail.h"
#include "bank/instr/uholdbondlist.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/kwutils.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"

#include <QHeaderView>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>

namespace bank {

namespace cache = instructions::cache;

namespace {

// Where a grid's column keeps its tag.
constexpr int kColumnTagRole = Qt::UserRole + 1;

// The current row of a grid made its dataset's; false when there is none.
bool TakeGridRow(QTableView* Grid, TKwDataSet& DataSet)
{
    // Only a closed or empty dataset gives false. Grid rows count from 0 and records from 1, so
    // row 4 selects record 5; with no current index the dataset stays on the record it already has
    // and the result is still true.
    if (!DataSet.Active() || DataSet.IsEmpty())
        return false;
    const QModelIndex at = Grid->currentIndex();
    if (at.isValid() && at.row() < DataSet.RecordCount())
        DataSet.SetRecNo(at.row() + 1);
    return true;
}

// Gives 0 for a combination the cache does not hold. Both takeovers turn that 0 into an empty
// picker value, which their "cannot locate" check then catches.
int AssetOfCombi(int CombiId)
{
    const RCombi* c = cache::Combi(CombiId);
    return c ? c->AssetId : 0;
}

// Greys the input by painting its base in the button colour, since setEnabled alone need not
// change it. Enable has to undo both halves.
void Disable(QWidget* Control)
{
    Control->setEnabled(false);
    QPalette p = Control->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    Control->setPalette(p);
}

// An empty palette drops the colours set on the control itself, so it inherits again; a palette
// set for another purpose would be lost too.
void Enable(QWidget* Control)
{
    Control->setEnabled(true);
    Control->setPalette(QPalette());
}

}  // namespace

// Needs BondDetail to exist, because the account callbacks are assigned to it here. Until this has
// run HoldList is null, which is why the handlers below test it first.
void TfrmFixedTrade::CreateHoldList()
{
    HoldList = new THoldBondList(pnlHoldInfo);
    HoldList->setParent(pnlHoldInfo);
    SetAlign(HoldList, TAlign::alClient);
    HoldList->show();
    connect(HoldList->dbgdResult, &QAbstractItemView::doubleClicked, this, [this] { dbgdResultDblClick(); });
    connect(HoldList->dbgdBondHold, &QAbstractItemView::doubleClicked, this, [this] { dbgdBondHoldDblClick(); });
    // The filter only records which of the three grids last had the focus; mniGridClick works on
    // that one, because opening a menu may take the focus away from the grid.
    for (QTableView* g : {HoldList->dbgdRequest, HoldList->dbgdResult, HoldList->dbgdBondHold})
        g->installEventFilter(this);
    BondDetail->OnFundChange = [this](QObject*) { fmFundChange(); };
    BondDetail->OnAssetChange = [this](QObject*) { fmCombiChange(); };
    BondDetail->OnInvestTypeChange = [this](QObject*) { fmInvestTypeChange(); };
    BondDetail->OnBondCodeValidate = [this](QObject*, bool& Valid) { fmBondCodeValidate(Valid); };
    connect(mniGrid, &QAction::triggered, this, [this] { mniGridClick(); });
}

bool TfrmFixedTrade::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::FocusIn)
        if (auto* g = qobject_cast<QTableView*>(Watched))
            LastGrid = g;
    // The event is passed on in every case, so remembering the grid does not change how it reacts
    // to focus.
    return TfrmBaseSplitForm::eventFilter(Watched, Event);
}

void TfrmFixedTrade::RefreshHolderlist()
{
    if (HoldList)
        HoldList->RefreshData();
}

// Both tests are needed: the request tab has to be shown at all and also be the page in front.
bool TfrmFixedTrade::RequestPageVisible() const
{
    return HoldList && HoldList->pgBondReference->isTabVisible(0) && HoldList->pgBondReference->currentIndex() == 0;
}

bool TfrmFixedTrade::ListFilterTicked() const
{
    return HoldList &&
           (HoldList->chkFund->isChecked() || HoldList->chkCombi->isChecked() || HoldList->chkInvestType->isChecked());
}

void TfrmFixedTrade::mniGridClick()
{
    // Columns tagged 1688 show their hint as the title while the layout is set up.
    if (!LastGrid)
        return;
    QAbstractItemModel* m = LastGrid->model();
    QList<int> tagged;
    // A grid without a model leaves the list empty, so the guard and the loop below do not touch
    // the null pointer.
    for (int c = 0; m && c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal, kColumnTagRole).toInt() == 1688)
            tagged << c;
    const auto clear = qScopeGuard([&] {
        for (int c : tagged)
            m->setHeaderData(c, Qt::Horizontal, QString());
    });
    for (int c : tagged) {
        m->setHeaderData(c, Qt::Horizontal, palette().color(QPalette::WindowText), Qt::ForegroundRole);
        m->setHeaderData(c, Qt::Horizontal, m->headerData(c, Qt::Horizontal, Qt::ToolTipRole));
    }
}

// Copies the entry's account into the list's filter values without querying. The three change
// handlers call it first, so that a refresh, now or later, works with the current account.
void TfrmFixedTrade::SendListAccount()
{
    TbsfrmBondDetail* d = BondDetail;
    HoldList->SetFundId(d->bcFund->GetValue());
    // The entry holds an asset while the list filters by combination, so the number is translated
    // here. No asset gives 0, which goes to the list as empty text and not as "0".
    const int combi = d->bcAsset->GetValue().isEmpty()
                          ? 0
                          : TMemStoreRef<ICombi>("Combi")->GetCombiOfAsset(d->bcAsset->GetAsInteger());
    HoldList->SetCombiId(combi > 0 ? QString::number(combi) : QString());
    HoldList->InvestType = d->bcInvestType->GetValue();
}

void TfrmFixedTrade::fmFundChange()
{
    if (!HoldList || IsDealFormState(FormState))
        return;
    SendListAccount();
    // A change requeries for its own filter and the narrower ones: the fund for any of the three
    // ticks, the combination for its own and the investment type's, the investment type for its
    // own alone.
    if (ListFilterTicked())
        HoldList->RefreshData();
    // The settle type was entered under the previous fund, so its validation is reset rather than
    // carried over.
    BondDetail->bcSettleType->ResetValidation();
}

void TfrmFixedTrade::fmCombiChange()
{
    if (!HoldList || IsDealFormState(FormState))
        return;
    SendListAccount();
    if (HoldList->chkCombi->isChecked() || HoldList->chkInvestType->isChecked())
        HoldList->RefreshData();
    // While the combination is empty the bond code keeps its validation state; once there is one,
    // the code has to be checked against it.
    if (!BondDetail->bcAsset->GetValue().isEmpty())
        BondDetail->bcStockCode->ResetValidation();
}

void TfrmFixedTrade::fmInvestTypeChange()
{
    if (!HoldList || IsDealFormState(FormState))
        return;
    SendListAccount();
    if (HoldList->chkInvestType->isChecked())
        HoldList->RefreshData();
    BondDetail->bcStockCode->ResetValidation();
}

// Uses the validation only as the moment to point the holdings grid at the entered bond. Valid is
// left as it came, so this handler does not reject a code.
void TfrmFixedTrade::fmBondCodeValidate(bool& Valid)
{
    Q_UNUSED(Valid);
    if (!HoldList)
        return;
    TKwDataSet& q = *HoldList->kwqryBondHold;
    if (!q.Active() || q.IsEmpty())
        return;
    TbsfrmBondDetail* d = BondDetail;
    const int combi = d->bcAsset->GetValue().isEmpty()
                          ? 0
                          : TMemStoreRef<ICombi>("Combi")->GetCombiOfAsset(d->bcAsset->GetAsInteger());
    // All four keys have to match, so the same bond held under another investment type is not
    // selected. Without an asset the combination is looked up as "0". When nothing matches, the
    // grid's cursor row is not moved.
    const TKeyFields keys = {{QStringLiteral("l_fund_id"), d->bcFund->GetValue()},
                             {QStringLiteral("l_basecombi_id"), QString::number(combi)},
                             {QStringLiteral("vc_inter_code"), d->bcStockCode->GetInterCode()},
                             {QStringLiteral("c_invest_type"), d->bcInvestType->GetValue()}};
    if (LocateByKeyFields(q, keys))
        ShowCursorRow(HoldList->dbgdBondHold, q);
}

// Works in four steps: refuse, copy the row, fill the entry, lock it. Every refusal comes before
// ClearEntry, so a refused result leaves what the dealer has typed untouched. True means the entry
// was filled to the end.
bool TfrmFixedTrade::dbgdResultDblClick()
{
    if (FormState != QLatin1String("1") || !HoldList)
        return false;
    TKwDataSet& r = *HoldList->kwqryResult;
    if (!TakeGridRow(HoldList->dbgdResult, r))
        return false;
    // Filling the pickers can raise the account handlers, which would refresh the lists in the
    // middle of the takeover. The earlier value is put back instead of false, so a suspension set
    // by a caller survives.
    const bool suspended = HoldList->RefreshSuspended;
    HoldList->RefreshSuspended = true;
    const auto resume = qScopeGuard([&] { HoldList->RefreshSuspended = suspended; });
    const auto field = [&r](const char* Name) { return r.FieldByName(QString::fromLatin1(Name)).AsString().trimmed(); };
    const QString me = CurrentOperatorText();
    // The issuer comes from the current row of the request list, not from the result itself. With
    // no request it is empty, and the result is then treated as somebody else's unless the current
    // operator's text is empty too.
    const QString direct =
        HoldList->kwqryRequest->Active() && !HoldList->kwqryRequest->IsEmpty()
            ? HoldList->kwqryRequest->FieldByName(QStringLiteral("l_direct_operator")).AsString().trimmed()
            : QString();
    const int fund = field("l_fund_id").toInt();
    const int fundDate = GetFundBusinessDate(fund);
    // An empty trade date reads as 0 and is therefore refused below as outdated against any
    // positive business date.
    const int tradeDate = field("l_trade_date").toInt();
    // Refused: an outdated result, one this operator issued already, a later day's without 60712
    // and 60513 "2"; an unfinished inquiry is asked about.
    if (tradeDate < fundDate) {
        ShowInfoBox(QStringLiteral("当前选择的询价结果已经无效，请确认。"), QStringLiteral("提示"));
        return false;
    }
    if (field("L_DAILY_INSTRUCTION_NO").toInt() > 0 && direct == me) {
        ShowInfoBox(QStringLiteral("系统已存在根据这个询价结果下达的有效指令，不能再下达新的指令。"),
                    QStringLiteral("提示"));
        return false;
    }
    // A later day needs both parameters: 60712 "1" with 60513 "1,3" is still refused, 60712 "1"
    // with 60513 "1,2" passes. The defaults used for unset parameters refuse.
    if (tradeDate > fundDate && (GetSysParameterText(60712, QStringLiteral("0")) == QLatin1String("0") ||
                                 !GetSysParameterText(60513, QString()).contains(QLatin1Char('2')))) {
        ShowInfoBox(QStringLiteral("未到询价结果的交易日期，不能下达指令。"), QStringLiteral("提示"));
        return false;
    }
    if (field("c_status") == QLatin1String("4") &&
        !ShowYesNoBox(2, QStringLiteral("该询价结果所对应的询价指令还未完成，是否继续？"), QStringLiteral("提示")))
        return false;
    // The row read while its lists stand still.
    const TKwBookmark place = r.GetBookmark();
    HoldList->kwqryRequest->BeginUpdate();
    r.BeginUpdate();
    // Runs on every exit from here on, a failed fill included. It is declared after resume and so
    // runs before it: the lists thaw and the cursor returns while refreshing is still suspended.
    // The bookmark is tested because the dataset may have changed meanwhile.
    const auto thaw = qScopeGuard([&] {
        // Back to the result's row once the window is filled.
        r.EndUpdate();
        HoldList->kwqryRequest->EndUpdate();
        if (r.Active() && r.BookmarkValid(place)) {
            r.GotoBookmark(place);
            ShowCursorRow(HoldList->dbgdResult, r);
        }
    });
    HoldList->SetFundId(QString::number(fund));
    HoldList->SetCombiId(field("l_basecombi_id"));
    // Everything the fill needs from the row is copied to locals before ClearEntry, so the fill
    // does not depend on where the dataset stands later.
    const int combi = field("l_basecombi_id").toInt();
    const QString resultId = field("l_inquire_result_id"), inquireId = field("l_inquire_id");
    const QString code = field("vc_inter_code"), direction = field("c_entrust_direction");
    const QString price = field("en_price");
    const QString yield = QString::asprintf("%.4f", r.FieldByName(QStringLiteral("ProfitRatio")).AsFloat());
    // The amount is multiplied by 100 and divided by 10000 in floating point, then grouped: an
    // l_amount of 2500000 becomes "25,000.00".
    const QString face = FormatFloatMask(r.FieldByName(QStringLiteral("l_amount")).AsFloat() * 100 / 10000,
                                         QStringLiteral("#,##0.00"));
    const QString speed = field("l_liquidate_speed"), rival = field("l_rival_no"), settle = field("c_first_settle_type");
    const QString summary = field("vc_summary"), trader = field("l_inquire_operator");
    // The window cleared for the result; the inquirer's own result brings its account.
    ClearEntry();
    // The link is set after the clearing, so it belongs to the entry being filled now. A positive
    // InquiryResultId is what later tells dbgdBondHoldDblClick that the entry came from a result.
    InquiryResultId = resultId.toInt();
    InquiryId = inquireId.toInt();
    InquiryOperator = direct;
    TbsfrmBondDetail* d = BondDetail;
    d->bUnderInquire = true;
    // Decides whether the account is taken over and locked. For another operator's result the fund
    // and combination are not set from the row, and the checks below run only on what is filled
    // in.
    const bool own = InquiryOperator == me;
    // A lambda so that each early return meets the same clean-up below: one failed step clears the
    // whole entry and no half-filled instruction remains.
    const auto fill = [&]() -> bool {
        if (own) {
            d->bcFund->SetValue(HoldList->FundId);
            // A value still empty after SetValue means the picker did not take the fund. The fill
            // stops only if the picker can take the focus; otherwise it goes on without a message.
            if (d->bcFund->GetValue().isEmpty() && CanTakeFocus(d->bcFund)) {
                ShowMessageBox(QStringLiteral("无法定位") + GetAccountCaption() + QStringLiteral("编号。"));
                d->bcFund->SetFocus();
                return false;
            }
            const int asset = AssetOfCombi(combi);
            d->bcAsset->SetValue(asset > 0 ? QString::number(asset) : QString());
            if (d->bcAsset->GetValue().isEmpty() && CanTakeFocus(d->bcAsset)) {
                ShowMessageBox(QStringLiteral("无法定位组合编号。"));
                d->bcAsset->SetFocus();
                return false;
            }
        }
        // The account checked, then the result's bond as if typed.
        if (!d->bcFund->GetValue().isEmpty())
            d->bcFund->Validate();
        if (!d->bcAsset->GetValue().isEmpty())
            d->bcAsset->Validate();
        // The bond comes after the account, because fmCombiChange and fmInvestTypeChange reset its
        // validation. Resetting before Validate makes the code set here count as unchecked.
        d->bcStockCode->SetInterCode(code);
        d->bcStockCode->ResetValidation();
        if (!d->bcStockCode->Validate())
            return false;
        // The rights are those of the result's combination.
        d->SetEntrustDirection(direction);
        // The side is set in code, so its click handler is called by hand to bring along what
        // depends on the side.
        d->rbBuyClick();
        QString msg;
        // Checked against the row's combination and not the entry's, since the entry's account can
        // be blank when the result belongs to another operator.
        if (!CheckCombiEntrustRights(combi, code, direction, msg)) {
            ShowMessageBox(msg, QStringLiteral("提示"));
            return false;
        }
        if (!d->bcFund->GetValue().isEmpty() && !d->bcAsset->GetValue().isEmpty() && !d->CheckSellRights())
            return false;
        // The result's terms as if typed, each checked as the dealer leaves it.
        d->SetSettleSpeed(speed);
        d->rbT0Click();
        d->edtNetPrice->SetValue(price);
        d->edtNetPrice->ResetValidation();
        d->edtNetPrice->Validate();
        // The flag covers the yield alone: the net price is already entered and validated, and the
        // flag is lowered again before the amount is set.
        d->bPriceControl = true;
        d->edtProfitRatio->SetValue(yield);
        d->edtProfitRatio->ResetValidation();
        d->edtProfitRatio->Validate();
        d->bPriceControl = false;
        d->edtBalance->SetValue(face);
        d->edtBalance->ResetValidation();
        d->edtBalance->Validate();
        // Reset once more after the check, so the amount stands as unchecked and is validated
        // again later.
        d->edtBalance->ResetValidation();
        d->SetTradeRival(rival);
        d->bcSettleType->SetValue(settle);
        // Applies to the inquirer's own result only. ReleaseInquiryLocks and FormShow test the
        // same parameter; all three places have to agree or the operator field stays locked or
        // open by mistake.
        if (own && GetSysParameterText(60590, QStringLiteral("0")) == QLatin1String("1")) {
            d->bcOperator->SetValue(trader);
            d->bcOperator->SetReadOnly(true);
        }
        d->mmoRemark->setPlainText(summary);
        return true;
    };
    if (!fill()) {
        ClearEntry();
        return false;
    }
    // The inquirer's account, the bond and the side are not changed afterwards.
    if (own) {
        d->bcFund->SetReadOnly(true);
        d->bcAsset->SetReadOnly(true);
    }
    d->bcStockCode->SetReadOnly(true);
    d->EnableDirection(false);
    // The locks come before the focus, because SetFocuseControl passes over read-only and disabled
    // controls and should land on one the dealer can still change.
    ApplyInquiryLocks();
    SetFocuseControl();
    return true;
}

// Parameter 10118 lists the groups left open: 1 settlement speed and date, 2 prices and yield, 3
// amount, 4 counterparty. "13" keeps speed and amount open and locks the prices and the
// counterparty; an empty value locks all four.
void TfrmFixedTrade::ApplyInquiryLocks()
{
    TbsfrmBondDetail* d = BondDetail;
    const QString free = GetSysParameterText(10118, QString());
    if (!free.contains(QLatin1Char('1')))
        for (QWidget* w :
             {static_cast<QWidget*>(d->rbT0), static_cast<QWidget*>(d->rbT1), static_cast<QWidget*>(d->dtSettleDate)})
            Disable(w);
    if (!free.contains(QLatin1Char('2')))
        for (TBcEdit* e : {d->edtNetPrice, d->edtFullPrice, d->edtProfitRatio}) {
            // The picker and its inner edit are treated separately, each having its own palette;
            // ReleaseInquiryLocks enables both again.
            Disable(e);
            Disable(e->ValueEdit());
        }
    if (!free.contains(QLatin1Char('3'))) {
        Disable(d->edtBalance);
        Disable(d->edtBalance->ValueEdit());
    }
    // The counterparty needs two consents: a 4 in 10118 and a 10122 of 2 or 3. As 10122 defaults
    // to "2", the 4 is enough when it is not set.
    if (!free.contains(QLatin1Char('4')) ||
        instructions::IsItemInList(GetSysParameterText(10122, QStringLiteral("2")), QStringLiteral("2,3")) <= 0) {
        d->TradeRivalType->SetReadOnly(true);
        d->bcTradeRival->SetReadOnly(true);
    }
}

// Opens every group without looking at 10118, so it also works when only some were locked. The
// operator's own locks are the exception, handled one by one below.
void TfrmFixedTrade::ReleaseInquiryLocks()
{
    TbsfrmBondDetail* d = BondDetail;
    d->bcFund->SetReadOnly(false);
    d->bcAsset->SetReadOnly(false);
    d->bcStockCode->SetReadOnly(false);
    d->TradeRivalType->SetReadOnly(false);
    d->bcTradeRival->SetReadOnly(false);
    for (TBcEdit* e : {d->edtNetPrice, d->edtFullPrice, d->edtProfitRatio, d->edtBalance}) {
        Enable(e);
        Enable(e->ValueEdit());
    }
    // What the operator locked himself stays locked.
    if (d->btnLockClearSpeed->text() != QStringLiteral("解锁")) {
        Enable(d->rbT0);
        Enable(d->rbT1);
    }
    if (d->btnLockSettleDate->text() != QStringLiteral("解锁"))
        Enable(d->dtSettleDate);
    if (d->btnLockDirection->text() != QStringLiteral("解锁"))
        d->EnableDirection(true);
    if (GetSysParameterText(60590, QStringLiteral("0")) == QLatin1String("1") &&
        d->btnLockOperator->text() != QStringLiteral("解锁"))
        d->bcOperator->SetReadOnly(false);
}

// May turn FormState from "2" to "0", so it has to run before the frames are loaded by that state,
// as FormCreate does.
void TfrmFixedTrade::LoadInquiryLink(int Daily, int Date, int DirectOperator)
{
    // The result the instruction was issued from, if any.
    TKWQuery link;
    SetBoundSql(link,
                QStringLiteral(" select a.l_inquire_result_id, a.l_inquire_id    from tbankinquireresult a   where "
                               "a.l_date = :day        and a.l_daily_instruction_no = :daily"),
                {{QStringLiteral("day"), Date}, {QStringLiteral("daily"), Daily}});
    link.Open();
    if (link.IsEmpty())
        return;
    const QString resultId = link.FieldByName(QStringLiteral("l_inquire_result_id")).AsString().trimmed();
    const QString inquireId = link.FieldByName(QStringLiteral("l_inquire_id")).AsString().trimmed();
    // A result no longer open turns a change into a view.
    QVariant valid;
    // No matching row leaves the value without a positive number, which counts as no longer open.
    SelectSqlValue(QStringLiteral(" select a.l_inquire_result_id    from tbankinquireresult a   where a.l_date = :day"
                                  "        and a.l_inquire_result_id = :result        and a.c_status in ('1', '2', '4')"),
                   20, valid, {{QStringLiteral("day"), Date}, {QStringLiteral("result"), resultId.toLongLong()}});
    if (valid.toInt() <= 0 && FormState == QLatin1String("2"))
        FormState = QStringLiteral("0");
    // Only the instruction's own issuer keeps the link; anyone else views it.
    if (QString::number(DirectOperator) == CurrentOperatorText()) {
        // The issuer keeps the link even if the closed result has just turned the window into a
        // view; FormShow applies the inquiry locks only in state "2", so the link alone locks
        // nothing there.
        InquiryResultId = resultId.toInt();
        InquiryId = inquireId.toInt();
        BondDetail->bUnderInquire = true;
    } else if (FormState == QLatin1String("2")) {
        FormState = QStringLiteral("0");
    }
}

// Follows the same pattern as the result's takeover, with the lists suspended, one fill and one
// clean-up, but brings only account, bond and side. Nothing is locked, and price and amount are
// left to the dealer.
bool TfrmFixedTrade::dbgdBondHoldDblClick()
{
    if (FormState != QLatin1String("1") || !HoldList)
        return false;
    TKwDataSet& q = *HoldList->kwqryBondHold;
    if (!TakeGridRow(HoldList->dbgdBondHold, q))
        return false;
    const bool suspended = HoldList->RefreshSuspended;
    HoldList->RefreshSuspended = true;
    const auto resume = qScopeGuard([&] { HoldList->RefreshSuspended = suspended; });
    const auto field = [&q](const char* Name) { return q.FieldByName(QString::fromLatin1(Name)).AsString().trimmed(); };
    TbsfrmBondDetail* d = BondDetail;
    const QString fund = field("l_fund_id");
    const int combi = field("l_basecombi_id").toInt();
    const QString code = field("vc_inter_code"), investType = field("c_invest_type");
    // Refused before the entry is touched.
    const RFundinfo* f = cache::Fund(fund.toInt());
    if (!f || !cache::Text(f->Markets).contains(QLatin1Char('5'))) {
        ShowInfoBox(QStringLiteral("当前所选择的") + GetAccountCaption() + QStringLiteral("没有银行间市场的投资权限。"),
                    QStringLiteral("提示"));
        return false;
    }
    HoldList->SetFundId(fund);
    d->iCombiID = combi;
    const int asset = AssetOfCombi(combi);
    // The holdings stand still while the window is filled.
    const TKwBookmark place = q.GetBookmark();
    q.BeginUpdate();
    const auto thaw = qScopeGuard([&] {
        // Back to the holding's row once the window is filled.
        q.EndUpdate();
        if (q.Active() && q.BookmarkValid(place)) {
            q.GotoBookmark(place);
            ShowCursorRow(HoldList->dbgdBondHold, q);
        }
    });
    // An entry that still carries an inquiry result goes through the New button's handler; a plain
    // one is just cleared.
    if (InquiryResultId <= 0)
        ClearEntry();
    else
        ButtonBarbtnNewClick(ButtonBar->btnNew);
    const auto fill = [&]() -> bool {
        d->bcFund->SetValue(HoldList->FundId);
        if (d->bcFund->GetValue().isEmpty() && CanTakeFocus(d->bcFund)) {
            ShowMessageBox(QStringLiteral("无法定位") + GetAccountCaption() + QStringLiteral("编号。"));
            d->bcFund->SetFocus();
            return false;
        }
        // The fund is validated before the combination is set, and both before the bond, so each
        // check finds the wider choice in place.
        d->bcFund->Validate();
        d->bcAsset->SetValue(asset > 0 ? QString::number(asset) : QString());
        if (d->bcAsset->GetValue().isEmpty() && CanTakeFocus(d->bcAsset)) {
            ShowMessageBox(QStringLiteral("无法定位组合编号。"));
            d->bcAsset->SetFocus();
            return false;
        }
        d->bcAsset->Validate();
        // The holding's investment type where 40301 shows types and 40303 takes the holding's.
        if (GetSysParameterText(40301, QStringLiteral("0")) == QLatin1String("1") &&
            GetSysParameterText(40303, QStringLiteral("0")) == QLatin1String("2"))
            d->bcInvestType->SetValue(investType);
        // The holding's bond as if typed, sold.
        d->bcStockCode->SetInterCode(code);
        d->bcStockCode->ResetValidation();
        if (!d->bcStockCode->Validate())
            return false;
        d->SetEntrustDirection(QStringLiteral("4"));
        d->rbBuyClick();
        return true;
    };
    if (!fill()) {
        ClearEntry();
        return false;
    }
    // The focus where the dealer goes on.
    if (d->BondProperty && d->BondProperty->Found)
        d->FocusDirection();
    else if (!d->bcFund->GetValue().isEmpty() && !d->bcAsset->GetValue().isEmpty())
        d->bcStockCode->SetFocus();
    return true;
}

}  // namespace bank
