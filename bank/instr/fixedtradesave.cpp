// "确定" of the bond window: the window-level checks of each entry, the T+0 cut-off, the
// operator's confirmation, the issue of one instruction or of the pair an own-fund
// counterparty makes, and what the window keeps afterwards.
#include "bank/frame/ubuttonbar.h"
#include "bank/frame/uenableinfo.h"
#include "bank/instr/fixedtrademgnt.h"
#include "bank/instr/frmfixedtrade.h"
#include "bank/frame/instrsavekit.h"
#include "bank/instr/t0cutoff.h"
#include "bank/instr/ubonddetail.h"
#include "bank/instr/ubondinfoshowui.h"
#include "bank/instr/uothertradedetail.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/bondrepodates.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrenable.h"
#include "instructions/engine/instrissue.h"
#include "instructions/engine/instrrisktrial.h"
#include "instructions/engine/instrshare.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/instr/instrnotice.h"

#include <QApplication>
#include <QDate>
#include <QRadioButton>

namespace bank {

using instructions::IN_DAILYSTOCK;
using instructions::IN_DIRECT;
using instructions::OUT_INSTRUCTION;
using instructions::TBatchInstrDirect;
using instructions::TInstrDirect;

namespace {

// Turns the picked date into a yyyyMMdd number, so 5 March 2024 becomes 20240305 and plain integer
// comparison follows calendar order. An invalid date formats to empty text and yields 0, which
// lies before every real date.
int DateOf(const TKwDateTimePicker* Picker)
{
    return Picker->date().toString(QStringLiteral("yyyyMMdd")).toInt();
}

// The checks return this call's result directly as their own refusal. Focus may be null, as in the
// refusals that no single input can cure.
bool Refuse(const QString& Text, QWidget* Focus)
{
    return RefuseOverCursor(Text, Focus);
}

bool Ask(const QString& Text)
{
    return AskOverCursor(Text, 1);
}

// Takes the mask first and the value second, the reverse of FormatFloatMask, which it forwards to.
QString FormatFloat(const QString& Mask, double Value)
{
    return FormatFloatMask(Value, Mask);
}

}  // namespace

// Works in two phases: every entry is collected and checked before SendInstructions issues
// anything, so a failing second leg cannot leave the first already issued. The window-level checks
// come first because they read only the inputs and need no batch. An early return leaves the
// window and its inputs open for correction.
void TfrmFixedTrade::ButtonBarbtnSaveClick()
{
    TbsfrmBondDetail* d = BondDetail;
    // Parameter 10503 without "5": the trader may not change the counterparty, so it must be set.
    if (!GetSysParameterText(10503, QString()).contains(QLatin1Char('5')) && d->bcTradeRival->GetValue().isEmpty()) {
        ShowMessageBox(QStringLiteral("当前系统不允许交易员修改交易对手，下达指令时必须设置交易对手"),
                       QStringLiteral("提示"));
        return;
    }
    // A new instruction of a class 60733 lists comes from an inquiry's result.
    if (FormState == QLatin1String("1") && RequestPageVisible() &&
        GetSysParameterText(60733, QString()).contains(BusinClass) && InquiryResultId == 0) {
        ShowMessageBox(QStringLiteral("当前业务必须通过询价下达指令。"), QStringLiteral("提示"));
        return;
    }
    // Without 60514 "2" the end date is a trading day not before the fund's business day.
    if (!GetSysParameterText(60514, QString()).contains(QLatin1Char('2'))) {
        // The end date is compared with the business day of the selected fund, which can differ
        // from the system date used for the settlement check in CheckInstruction.
        const int end = DateOf(d->kwEndDate);
        if (end < GetFundBusinessDate(d->bcFund->GetAsInteger())) {
            ShowMessageBox(QStringLiteral("结束日期不能小于账户的业务日期"), QStringLiteral("提示"));
            return;
        }
        if (!IsTradeDay(end, QStringLiteral("5"))) {
            ShowMessageBox(QStringLiteral("指令的结束日期不是一个有效的交易日,请核对！"), QStringLiteral("提示"));
            return;
        }
    }
    // BuildBatch hands over ownership of the entries and their records, so the guard declared next
    // must be in place before CollectInstructions fills the batch. It then frees them on every
    // return below and also when an exception passes through.
    TBatchInstrDirect batch;
    struct Free {
        TBatchInstrDirect& b;
        ~Free()
        {
            // Result is allocated in this method, so it is deleted here, while the entries can
            // still be walked, and the remaining records are left to FreeInstrDirects.
            for (TInstrDirect& e : b)
                delete e.Result;
            FreeInstrDirects(b);
        }
    } freeBatch{batch};
    CollectInstructions(batch);
    // An own-fund pair is checked as one before either goes out.
    if (batch.size() == 2 && !CheckPairedInstr(QString::number(batch[0].Head->l_fund_id), QString(),
                                               QString::number(batch[0].Head->l_trade_rival_no),
                                               QString::number(batch[1].Head->l_trade_rival_no))) {
        // Reached only for a pair: a batch of one skips CheckPairedInstr altogether. The
        // counterparty decides whether there is a second leg, so the focus goes back to it.
        d->bcTradeRival->SetFocus();
        return;
    }
    // Each instruction's own checks, in the order the desk shows them.
    for (size_t i = 0; i < batch.size(); ++i) {
        TInstrDirect& e = batch[i];
        // SendInstructions reads the issued numbers through Result after the issue, so each entry
        // needs one before it is sent.
        e.Result = new OUT_INSTRUCTION;
        // Must precede CheckAvailability, which skips its comparison when the flag of a control
        // that applies is off.
        PrepareAvailabilityFlags(e);
        if (!CheckInstruction(*e.Head, e.Stocks, int(i)))
            return;
        // The mirror built for an own-fund counterparty is the second entry, so index 1 marks the
        // paired leg, whose availability is not the one shown in the panel.
        if (!CheckAvailability(*e.Head, e.Stocks, i == 1))
            return;
        // The inquiry result is tied to the first leg alone, and only if the current operator is
        // the one recorded for the inquiry. The mirror leg carries no link from here.
        if (InquiryResultId > 0 && CurrentOperatorText() == InquiryOperator && i == 0 && !e.Stocks.empty())
            e.Stocks.front()->l_inquire_id = InquiryResultId;
        // Copies the flags into the head only after both checks have passed, so the issued record
        // states which controls were in force.
        ApplyAvailabilityFlags(e);
    }
    // The button stays disabled while the instructions go out.
    struct Enable {
        // The destructor enables the button again however the sending ends, including on a refusal
        // or an exception.
        QWidget* b;
        ~Enable() { b->setEnabled(true); }
    } enableAgain{ButtonBar->btnSave};
    ButtonBar->btnSave->setEnabled(false);
    SendInstructions(batch);
    // Runs whatever SendInstructions returned, so the panel is reloaded after a refusal or a
    // cancelled confirmation too.
    EnableInfo->Refresh(1);
}

// Moves the window's state into Mgnt, frame by frame, and lets BuildBatch make the records from
// it. Saving and the risk trial both go through here, so they judge the same data. The caller owns
// what Batch receives, and the return value is true in every case.
bool TfrmFixedTrade::CollectInstructions(TBatchInstrDirect& Batch)
{
    TbsfrmBondDetail* d = BondDetail;
    d->GetAccountInfo(Mgnt->Account);
    d->GetTradeRivalInfo(Mgnt->Rival);
    d->GetBasicInfo(Mgnt->Basic);
    d->GetOtherTradeDetail(Mgnt->Other);
    // Mgnt keeps a bond detail only for some business classes, so one is created here before
    // GetBondDetail writes through the pointer.
    if (!Mgnt->Bond)
        Mgnt->Bond = std::make_unique<RBondDetail>();
    d->GetBondDetail(*Mgnt->Bond);
    // The class chosen in the basic frame wins, and an empty one keeps the window's. BusinClass is
    // a member, so the parameter checks and CheckAvailability that run afterwards see the updated
    // class.
    BusinClass = Mgnt->Basic.BusinClass.isEmpty() ? BusinClass : Mgnt->Basic.BusinClass;
    Mgnt->BusinClass = BusinClass;
    // The window's own numbers overwrite those in Mgnt. After a first issue that keeps the entry
    // open, this is how the numbers stored by SendInstructions reach the next batch.
    Mgnt->DailyNo = DailyNo;
    Mgnt->ModifyIndex = ModifyIndex;
    Mgnt->BatchSerialNo = BatchSerialNo;
    Mgnt->BuildBatch(Batch);
    return true;
}

// Applies the checks to the first stock line only, and stops at the first one that fails or that
// the operator declines. An entry without lines fails silently. The wait cursor is held
// throughout, so any box shown directly here has to lift it first and set it again afterwards.
bool TfrmFixedTrade::CheckInstruction(IN_DIRECT& H, const std::vector<IN_DAILYSTOCK*>& Lines, int)
{
    if (Lines.empty())
        return false;
    const IN_DAILYSTOCK& S = *Lines.front();
    TbsfrmBondDetail* d = BondDetail;
    WaitCursor cursor;
    // The detail frames' own checks first: they focus the input at fault.
    if (!d->CheckBondDetail(false) || !OtherDetail->CheckOtherTradeDetail())
        return false;
    // A line beginning and ending on the fund's day is a same-day deal.
    const int fundDate = GetFundBusinessDate(H.l_fund_id);
    // Both dates must equal the fund's day. An instruction that starts today but ends tomorrow is
    // not a same-day deal and skips both the cut-off and the closed-market check.
    const bool sameDay = fundDate == H.l_begin_date && fundDate == H.l_end_date;
    // A price of 0 only where parameter 10103 allows it for the class.
    if (FloatLessEqual(S.en_price1, 0) && !GetSysParameterText(10103, QString()).contains(BusinClass))
        return Refuse(QStringLiteral("指令价格必须大于0！"), d->edtNetPrice->ValueEdit());
    if (H.l_trade_rival_no > 0 && IsOwnFundRival(H.l_trade_rival_no) && S.c_entrust_direction == QLatin1String("B"))
        return Refuse(QStringLiteral("债回售不能做内部交易！"), nullptr);
    // Delivery against payment ("3") needs a counterparty that settles so.
    if (H.c_first_settle_type == QLatin1String("3") && H.l_trade_rival_no > 0 &&
        !CheckRivalDvp(S.vc_inter_code, QString::number(H.l_trade_rival_no), QStringLiteral("3"), QString())) {
        d->bcSettleType->SetFocus();
        return false;
    }
    // A same-day deal is held to the T+0 cut-off.
    if (sameDay) {
        // The original balance and settlement speed are passed beside the new ones, so the cut-off
        // can be judged against what the instruction held before the change.
        if (!CheckT0CutoffTime(QString::number(H.l_fund_id), S.c_market_no, DailyNo, OrigBalance, S.en_balance,
                               OrigSettleSpeed, QString::number(H.l_settle_speed), S.c_entrust_direction))
            return false;
        // State 3 is treated as closed. The operator is pointed to a multi-day instruction, which
        // passes because sameDay is then false.
        if (GetMarketTradeState(H.l_fund_id, S.c_market_no) == 3) {
            // The market may not be in the cache; the message then shows the market number instead
            // of its name.
            const RMarketinfo* m = instructions::cache::Market(S.c_market_no);
            return Refuse((m ? instructions::cache::Text(m->Name) : S.c_market_no) +
                              QStringLiteral("已闭市,不能下达当日指令。") + QStringLiteral("\r\n\r\n") +
                              QStringLiteral("可以选择下达多日指令。"),
                          nullptr);
        }
    }
    // Asked for new instructions only; changing an existing one whose begin date is not the fund's
    // day raises no question.
    if (FormState == QLatin1String("1") && fundDate != H.l_begin_date &&
        !Ask(QStringLiteral("当前指令的开始日期不为当天业务日期，是否要继续当前操作？")))
        return false;
    // A settlement date already past is refused.
    if (H.l_first_settle_date < GetBusinessDate()) {
        // Override cursors stack in Qt, so the restore before the box and the set after it must
        // stay paired. Dropping either would leave the cursor wrong for the rest of the checks.
        QApplication::restoreOverrideCursor();
        ShowInfoBox(QStringLiteral("结算日期必须大于等于当前系统日期。"), QStringLiteral("提示"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        SafeFocus(d->dtSettleDate);
        return false;
    }
    // Never asked for a sell-back.
    const int computed = AddTradeDays(H.l_begin_date, H.l_settle_speed, QStringLiteral("5"), 1);
    // The expected date is the begin date moved by the settlement speed in trade days. A different
    // date is allowed if the operator confirms it, and the question is skipped when the
    // instruction begins before the fund's day.
    if (H.l_first_settle_date != computed && H.l_begin_date >= fundDate && S.c_entrust_direction != QLatin1String("B") &&
        !Ask(QStringLiteral(
            "提示：当前银行间债券买卖指令的结算日期不是系统计算的日期。\r\n\r\n      需要继续当前操作吗？"))) {
        SafeFocus(d->dtSettleDate);
        return false;
    }
    // The interest must be the property's for the speed.
    const TBondProperty* p = d->BondProperty;
    // Without a loaded bond property, neither the date check nor the interest check below is made.
    if (p && p->Found) {
        QApplication::restoreOverrideCursor();
        const bool usable = instructions::CheckBondRepoDates(S.vc_inter_code, H.l_begin_date, H.l_first_settle_date, 0, 0);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (!usable) {
            d->bcStockCode->SetFocus();
            return false;
        }
    }
    if (p && p->Found && fundDate == H.l_begin_date && S.c_entrust_direction != QLatin1String("B")) {
        // Speed 1 is compared with the next interest figure and speed 0 with the current one. Any
        // other speed is not compared, and a difference is only a question the operator may
        // accept.
        const double expected = H.l_settle_speed == 1 ? p->NextBondInterest : p->BondInterest;
        if ((H.l_settle_speed == 0 || H.l_settle_speed == 1) && !FloatEqual(S.en_interest, expected) &&
            !Ask(QStringLiteral("指令中的利息与债券属性不一致，如果继续下达指令，会导致指令端可用\r\n"
                                "计算不正确、指令成交后利息计提不正确等问题，是否继续")))
            return false;
    }
    // A change may not bring the amount under what was dealt today.
    if (FormState == QLatin1String("2") && Mgnt->TodayDealAmount > 0 &&
        instructions::IsItemInList(Mgnt->DealExecuteStatus, QStringLiteral("2,3")) > 0) {
        // Amounts count units of 100 yuan face value, so dividing by 100 gives 万元: 5000 dealt is
        // shown as 50.00万元.
        const QString dealt = FormatFloat(QStringLiteral("###,##0.00"), Mgnt->TodayDealAmount / 100.0) +
                              QStringLiteral("万元。");
        // Status "2" lets the new amount equal what was dealt, while status "3" demands more. With
        // 5000 dealt, a new amount of 5000 passes under "2" and is refused under "3".
        if (Mgnt->DealExecuteStatus == QLatin1String("2") && Mgnt->TodayDealAmount > S.l_amount)
            return Refuse(QStringLiteral("指令券面金额必须大于等于已成交数量:") + dealt, d->edtBalance->ValueEdit());
        if (Mgnt->DealExecuteStatus == QLatin1String("3") && Mgnt->TodayDealAmount >= S.l_amount)
            return Refuse(QStringLiteral("指令券面金额必须大于已成交数量:") + dealt, d->edtBalance->ValueEdit());
    }
    return true;
}

bool TfrmFixedTrade::CheckT0CutoffTime(const QString& FundId, const QString& MarketNo, int Daily, double Orig,
                                       double NewBalance, const QString& OrigSpeed, const QString& SettleSpeed,
                                       const QString& Direction)
{
    // T0CutOffRefusal returns the reason as text, and empty text means the deal is within the
    // cut-off.
    const QString text = T0CutOffRefusal(FundId, MarketNo, Direction, SettleSpeed, OrigSpeed, NewBalance, Orig, Daily,
                                         QStringLiteral("。"));
    if (text.isEmpty())
        return true;
    QApplication::restoreOverrideCursor();
    ShowMessageBox(text, QStringLiteral("提示"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return false;
}

// Compares what the first line needs in cash or bonds with what is available, and blocks the
// instruction on a shortfall. True means "go on", which includes the cases where no control
// applies or the check could not be made.
bool TfrmFixedTrade::CheckAvailability(const IN_DIRECT& H, const std::vector<IN_DAILYSTOCK*>& Lines, bool IsPairLeg)
{
    if (Lines.empty())
        return true;
    const IN_DAILYSTOCK& S = *Lines.front();
    // The position-control setting of the side and class.
    int kind = 0;
    const QString& dir = S.c_entrust_direction;
    // Direction and class together choose the setting: "4" with class "K" gives 40906, "B" gives
    // 72571 for any class, and a pair not listed leaves 0.
    if (dir == QLatin1String("3"))
        kind = BusinClass == QLatin1String("2") ? 40901 : BusinClass == QLatin1String("K") ? 40905 : 0;
    else if (dir == QLatin1String("4"))
        kind = BusinClass == QLatin1String("2") ? 40902 : BusinClass == QLatin1String("K") ? 40906 : 0;
    else if (dir == QLatin1String("B"))
        kind = 72571;
    // The cash needed at the instruction's price, or at the last price without one.
    double price = S.en_price1;
    if (FloatLessEqual(price, 0)) {
        QVariant v;
        try {
            SelectSqlValue(QStringLiteral(" select nvl(a.en_last_price,0) FactPrice from tstockinfo a  where "
                                          "a.vc_inter_code = :code and a.c_market_no = '5' "),
                           20, v, {{QStringLiteral("code"), S.vc_inter_code}});
            // nvl turns a missing last price into 0, so price is always a number from here on.
            price = v.toDouble();
        } catch (const std::exception&) {
            price = 0;
        }
    }
    // Price and interest are per 100 yuan of face value and the amount counts such units, so the
    // product is in yuan: (99.5 + 0.5) * 50000 = 5,000,000. If no price was found, only the
    // interest part remains.
    const double needCash = (price + S.en_interest) * S.l_amount;
    // The availability the panel shows; a paired leg asks for its own.
    TEnableValues panel;
    EnableInfo->GetEnableValues(panel);
    instructions::TInstrEnable check;
    check.BusinFlag = kind;
    check.BusinClass = BusinClass;
    check.DailyInstructionNo = DailyNo;
    check.CombiId = H.l_basecombi_id;
    check.InvestType = S.c_invest_type;
    check.InterCode = S.vc_inter_code;
    check.EntrustDirection = S.c_entrust_direction;
    check.BeginDate = H.l_begin_date;
    QString cashSpeed, amountSpeed, kinds;
    // Fills three outputs: the speeds for cash and for position, and the kinds of control, where
    // "1" stands for cash and "2" for position. Both kinds can apply at once.
    instructions::GetInstrControlTypes(S.vc_inter_code, S.c_entrust_direction, QString::number(H.l_settle_speed), cashSpeed,
                                       amountSpeed, QStringLiteral("0"), kinds);
    check.ControlTypes = kinds;
    const bool cash = kinds.contains(QLatin1Char('1'));
    const bool position = kinds.contains(QLatin1Char('2'));
    // Returns before any comparison if no control applies, or if the flag of an applicable one has
    // been switched off.
    if ((cash && !CheckCash) || (position && !CheckPosition) || (!cash && !position))
        return true;
    if (cash) {
        check.Balance = needCash;
        const bool nextDay = cashSpeed != QLatin1String("0");
        // The panel describes the first leg's account, so a paired leg queries by its own
        // combination and instruction number. Using the panel here would test the mirror against
        // the wrong fund's cash.
        check.EnableBalance = IsPairLeg ? EnableInfo->QueryEnableBalance(H.l_basecombi_id, nextDay, H.l_daily_instruction_no)
                                        : (nextDay ? panel.BalanceTN : panel.BalanceT0);
        check.CashControlType = cashSpeed;
    }
    if (position) {
        check.Amount = S.l_amount;
        // Any speed other than "0" is read as next-day, both in the query and in the choice
        // between the panel's AmountTN and AmountT0.
        const int speed = amountSpeed != QLatin1String("0") ? 1 : 0;
        check.EnableAmount = IsPairLeg ? EnableInfo->QueryEnableAmount(S.c_entrust_direction, H.l_basecombi_id, speed,
                                                                       S.vc_inter_code, S.c_invest_type,
                                                                       H.l_daily_instruction_no, BusinClass, 0)
                                       : (speed ? panel.AmountTN : panel.AmountT0);
        check.AmountControlType = amountSpeed;
    }
    // A check that cannot be made lets the instruction pass.
    check.Rate = 1.0;
    try {
        // Two results let the instruction through: the call returning false, and a status of 0.
        // Only a completed check with another status goes on to the refusal below.
        if (!instructions::CheckSingleInstrEnable(QStringLiteral("2"), check) || check.Status == 0)
            return true;
    } catch (const std::exception&) {
        return true;
    }
    // The shortfall as the question names it.
    QString label, detail;
    if (cash) {
        label = QStringLiteral("可用金额");
        detail = QStringLiteral("\r\n") + QStringLiteral("指令金额：") +
                 FormatFloat(QStringLiteral("#,##0.00"), check.Balance) + QStringLiteral("，") +
                 QStringLiteral("可用金额：") + FormatFloat(QStringLiteral("#,##0.00"), check.EnableBalance);
    }
    if (position) {
        label = QStringLiteral("可用数量");
        // Appended to the cash text, not replacing it. When both controls apply, the heading names
        // the quantity but the detail lists both pairs of figures. Quantities are divided by 100
        // to read in 万元, so 20000 shows as 200.00.
        detail += QStringLiteral("\r\n") + QStringLiteral("指令数量：") +
                  FormatFloat(QStringLiteral("#,##0.00"), check.Amount / 100) + QStringLiteral("万元，") +
                  QStringLiteral("可用数量：") + FormatFloat(QStringLiteral("#,##0.00"), check.EnableAmount / 100) +
                  QStringLiteral("万元");
    }
    if (IsPairLeg)
        label = QStringLiteral("对手方") + label;
    ShowMessageBox(label + QStringLiteral("不足，不允许当前操作。") + QStringLiteral("\r\n") + detail,
                   QStringLiteral("提示"));
    return false;
}

void TfrmFixedTrade::PrepareAvailabilityFlags(TInstrDirect&)
{
    // Both flags are members shared by all legs, so they are set afresh for each entry.
    CheckCash = true;
    CheckPosition = true;
}

void TfrmFixedTrade::ApplyAvailabilityFlags(TInstrDirect& Entry)
{
    Entry.Head->c_judge_availablebalance = CheckCash ? QStringLiteral("1") : QStringLiteral("0");
    Entry.Head->c_judge_availableamount = CheckPosition ? QStringLiteral("1") : QStringLiteral("0");
}

// Builds the text from the first stock line, which must exist; SendInstructions makes sure of that
// before calling. A bond not in the cache is shown by its internal code without a name.
QString TfrmFixedTrade::ConfirmText(const TInstrDirect& Entry) const
{
    const IN_DIRECT& H = *Entry.Head;
    const IN_DAILYSTOCK& S = *Entry.Stocks.front();
    const RStockinfo* stock = instructions::cache::Stock(S.vc_inter_code);
    QStringList lines;
    lines << QStringLiteral("委托方向：") +
                 (S.c_entrust_direction == QLatin1String("3") ? QStringLiteral("买入") : QStringLiteral("卖出"));
    lines << QStringLiteral("债券代码：") + (stock ? instructions::cache::Text(stock->ReportCode) : S.vc_inter_code) +
                 QStringLiteral("  ") + (stock ? instructions::cache::Text(stock->Name) : QString());
    lines << QStringLiteral("清算速度：") + (H.l_settle_speed == 0 ? QStringLiteral("T+0") : QStringLiteral("T+1"));
    lines << QStringLiteral("净    价：") + FormatFloat(QStringLiteral("0.0000"), S.en_price1);
    // The full price is net price plus interest, for example 99.5 + 0.8 = 100.3000. With a net
    // price of 0 it is shown as 0, since the interest alone would look like a price.
    lines << QStringLiteral("全    价：") +
                 FormatFloat(QStringLiteral("0.0000"), FloatEqual(S.en_price1, 0) ? 0.0 : S.en_price1 + S.en_interest);
    lines << QStringLiteral("券面金额：") + FormatFloat(QStringLiteral("#,##0.00"), S.l_amount / 100.0) +
                 QStringLiteral(" 万元");
    lines << QStringLiteral("账    户：") + instructions::cache::FundName(H.l_fund_id);
    // The combination is listed only in account modes 2 and 3; mode 1 confirms with the fund
    // alone.
    if (AccountMode == 2 || AccountMode == 3)
        lines << QStringLiteral("单    元：") + CombiAssetName(H.l_basecombi_id);
    return lines.join(QChar(13));
}

// Runs the steps that may still stop the issue, then issues the whole batch and updates the
// window. Returns -1 for an empty batch, -2 when risk control stops it, 0 when the operator
// declines or the same-stock check fails, and otherwise the result of the issue.
int TfrmFixedTrade::SendInstructions(TBatchInstrDirect& Batch)
{
    if (Batch.empty() || Batch.front().Stocks.empty())
        return -1;
    TInstrDirect& first = Batch.front();
    IN_DIRECT& H = *first.Head;
    const IN_DAILYSTOCK& S = *first.Stocks.front();
    // The pre-trade risk of a single instruction.
    if (Batch.size() == 1 && H.c_judge_risk != QLatin1String("0") &&
        GetSysParameterText(60192, QStringLiteral("1")) == QLatin1String("1")) {
        // Only a batch of one is judged here; a pair goes on without this step. Results 1 and -1
        // both stop the issue and differ only in the message stored, while any other value
        // continues.
        const int judged = instructions::JudgeInstrRiskRows(H, first.Stocks, true, 2, 0);
        if (judged == 1 || judged == -1) {
            first.Result->ErrMsg = judged == 1 ? QStringLiteral("触犯风控用户取消!") : QStringLiteral("指令下达触犯风控!");
            return -2;
        }
    }
    // The operator's second confirmation before the instructions go out.
    if (OperatorSetting("OutMarket", "SecondConfirm", "") == QLatin1String("1") && AccountMode >= 1 && AccountMode <= 3 &&
        !orders::ShowEntrustConfirm(ConfirmText(first), 1, QString(), true, QStringLiteral("指令确认"), false))
        return 0;
    if (!instructions::CheckSameStockInstr(H.l_fund_id, H.l_basecombi_id, H.c_busin_class, S.c_entrust_direction,
                                           S.vc_inter_code))
        return 0;
    // Issued together; a refusal of any leaves the window open.
    const int result = IssueCheckedEntries(Batch, this);
    if (result != 0 && result != 1)
        return result;
    setResult(mrOk);
    // done() hides the dialog but returns here, so the steps below still run for a modal window.
    if (isModal())
        done(mrOk);
    // Copied to a local because ResetEntry sets DailyNo to 0 before the notice is sent.
    const int issued = first.Result->l_daily_instruction_no;
    if (FormState == QLatin1String("1")) {
        if (OperatorSetting("OutMarket", "DirectClearElement", "1") != QLatin1String("1")) {
            // With clearing switched off, the window stays on the instruction just issued and
            // keeps its numbers, including the paired one, which exists only for a batch of two.
            DailyNo = issued;
            ModifyIndex = first.Result->l_index_daily_modify;
            BatchSerialNo = H.l_batch_serial_no;
            if (Batch.size() == 2)
                PairedDailyNo = Batch[1].Result->l_daily_instruction_no;
            if (InquiryResultId > 0)
                RefreshHolderlist();
        } else {
            ResetEntry();
        }
        try {
            orders::SendInstructionNotice(issued, QStringLiteral("2"));
        } catch (const std::exception&) {
            // A notice that cannot go out does not undo the issue.
        }
    }
    return result;
}

// Tries the risk rules on the current input without issuing anything. The entries get no Result
// here, so the guard has only FreeInstrDirects to call.
bool TfrmFixedTrade::CheckInstructionRisk()
{
    TBatchInstrDirect batch;
    struct Free {
        TBatchInstrDirect& b;
        ~Free() { FreeInstrDirects(b); }
    } freeBatch{batch};
    CollectInstructions(batch);
    bool passed = false;
    if (batch.size() == 1) {
        // The single-entry trial needs a bond code; without one the focus goes to the code input
        // and the trial counts as failed.
        if (batch[0].Stocks.empty() || batch[0].Stocks.front()->vc_inter_code.isEmpty()) {
            ShowMessageBox(QStringLiteral("请输入证券代码。"), QStringLiteral("提示"));
            BondDetail->bcStockCode->SetFocus();
            return false;
        }
        passed = instructions::JudgeInstrRisk(*batch[0].Head, batch[0].Stocks, batch[0].Bonds, 1);
    } else {
        // A pair is judged as a whole batch, so both legs enter the same trial.
        passed = instructions::JudgeRiskStart(batch, 1, 0, 1, 0, QStringLiteral("0"));
    }
    if (passed)
        ShowMessageBox(QStringLiteral("风险试算通过，您可以下达该指令"), QStringLiteral("提示"));
    return passed;
}

void TfrmFixedTrade::ResetEntry()
{
    // What "重置" does, without closing a modal window.
    InquiryId = 0;
    // All numbers go together: a leftover one would be copied into Mgnt by the next
    // CollectInstructions and attach the new entry to the old instruction.
    DailyNo = ModifyIndex = BatchSerialNo = PairedDailyNo = 0;
    if (!isModal()) {
        // A non-modal window leaves the rest to the close button's handler; only a modal one is
        // cleared in place and focused for the next entry.
        ButtonBarbtnCloseClick();
        return;
    }
    ClearEntry();
    SetFocuseControl();
}

}  // namespace bank
