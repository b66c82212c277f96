// "确定" of the pledged-repo window: the checks of each entry (terms, dates, dealt amount, the
// pledged sum, rights), the cash or pledged-bond availability, the operator's confirmation and
// the issue of one instruction or of the pair an own-fund counterparty makes.
#include "bank/frame/ubuttonbar.h"
#include "bank/frame/uenableinfo.h"
#include "bank/instr/fixedtradedef.h"
#include "bank/frame/instrsavekit.h"
#include "bank/instr/mortagagerepomgnt.h"
#include "bank/instr/repoterms.h"
#include "bank/instr/umortagagerepoinfo.h"
#include "bank/instr/umortagagerepotrade.h"
#include "bank/instr/uothertradedetail.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "instructions/engine/bondrepodates.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrenable.h"
#include "instructions/engine/instrrisktrial.h"
#include "instructions/engine/instrshare.h"
#include "instructions/shared/instrenable.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/instr/instrnotice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>

namespace bank {

using instructions::IN_DAILYBOND;
using instructions::IN_DAILYSTOCK;
using instructions::IN_DIRECT;
using instructions::OUT_INSTRUCTION;
using instructions::TBatchInstrDirect;
using instructions::TInstrDirect;

namespace {

namespace cache = instructions::cache;

// Formats with thousands separators and two decimals but does not scale, so callers divide first:
// 5,000,000 in money over 10000 prints as "500.00", and 25,000 bond pieces of 100 each over 100
// print as "250.00", both in 万元.
QString Wan(double Value)
{
    return FormatFloatMask(Value, QStringLiteral("#,##0.00"));
}

// Falls back to the direction code itself when the cache has no entry, so a message still names
// something.
QString DirectionName(const QString& Direction)
{
    const REntrustDirection* d = cache::Direction(QStringLiteral("5"), Direction);
    return d ? cache::Text(d->Name) : Direction;
}

}  // namespace

// Works in stages. Window-wide conditions are refused before a batch is built, then the pair is
// checked as a whole, then each entry in turn, and only after the loop does IssueInstructions run.
// A second entry that fails its checks therefore stops the first from going out as well.
void TfrmMortagageRepoTrade::ButtonBarbtnSaveClick(QAbstractButton* Button)
{
    TMortagageRepoInfo* r = RepoInfo;
    // Parameter 10503 without "5": the trader may not change the counterparty, so it must be set.
    if (!GetSysParameterText(10503, QString()).contains(QLatin1Char('5')) && r->bcTradeRival->GetValue().isEmpty()) {
        ShowMessageBox(QStringLiteral("当前系统不允许交易员修改交易对手，下达指令时必须设置交易对手"),
                       QStringLiteral("提示"));
        return;
    }
    // Only with the inquiry page of the list frame shown: an instruction then has to come from
    // one of its results.
    if (FormState == QLatin1String("1") && InquiryPageShown() && InquiryResultId == 0 &&
        GetSysParameterText(60733, QString()).contains(QLatin1Char('2'))) {
        ShowMessageBox(QStringLiteral("当前业务必须通过询价下达指令！"), QStringLiteral("提示"));
        return;
    }
    // Without 60514 "2" the end date is a trading day not before the fund's business day.
    if (!GetSysParameterText(60514, QString()).contains(QLatin1Char('2'))) {
        // The date becomes a yyyyMMdd number, so a plain integer comparison orders dates
        // correctly: 20240531 is below 20240603. An invalid date formats as empty text and
        // converts to 0, which ranks before a real business date.
        const int end = r->kwEndDate->date().toString(QStringLiteral("yyyyMMdd")).toInt();
        if (end < GetFundBusinessDate(r->bcFund->GetAsInteger())) {
            ShowMessageBox(QStringLiteral("结束日期不能小于账户的业务日期"), QStringLiteral("提示"));
            return;
        }
        if (!IsTradeDay(end, QStringLiteral("5"))) {
            ShowMessageBox(QStringLiteral("指令的结束日期不是一个有效的交易日,请核对！"), QStringLiteral("提示"));
            return;
        }
    }
    TBatchInstrDirect batch;
    // Frees the batch on every way out, the early returns of the checks included. The Result
    // objects are allocated by the loop below and must be deleted before FreeInstrDirects releases
    // the entries that point to them.
    struct Free {
        TBatchInstrDirect& b;
        ~Free()
        {
            for (TInstrDirect& e : b)
                delete e.Result;
            FreeInstrDirects(b);
        }
    } freeBatch{batch};
    GetBatchInstr(batch);
    // An own-fund pair is checked as one before either goes out.
    if (batch.size() == 2 &&
        !CheckPairedInstr(QString::number(batch[1].Head->l_fund_id),
                          batch[1].Stocks.empty() ? QString() : batch[1].Stocks.front()->c_entrust_direction,
                          QString::number(batch[0].Head->l_trade_rival_no),
                          QString::number(batch[1].Head->l_trade_rival_no))) {
        r->bcTradeRival->SetFocus();
        return;
    }
    // Each instruction's own checks, in the order the desk shows them.
    for (size_t i = 0; i < batch.size(); ++i) {
        TInstrDirect& e = batch[i];
        e.Result = new OUT_INSTRUCTION;
        // The flags are window members that CheckRepoAvailable may lower. They are raised again
        // for each entry, so that a warning accepted for the first does not carry over to the
        // second. ApplyAvailabilityFlags has to follow the check, as it copies the outcome into
        // the header.
        ArmAvailabilityFlags();
        if (!ValidateRepoEntry(*e.Head, e.Stocks, e.Bonds))
            return;
        if (!CheckRepoAvailable(*e.Head, e.Stocks, e.Bonds, Mgnt->Repo->MortgageBonds, i == 1))
            return;
        // Only the first entry carries the inquiry result, and only when the inquiry belongs to
        // the current operator. The counterparty's half of a pair is left without the link.
        if (InquiryResultId > 0 && InquiryOperator == CurrentOperatorText() && i == 0 && !e.Stocks.empty())
            e.Stocks.front()->l_inquire_id = InquiryResultId;
        ApplyAvailabilityFlags(*e.Head);
    }
    // The button stays disabled while the instructions go out.
    QAbstractButton* button = Button ? Button : ButtonBar->btnSave;
    // The destructor enables the button again however the issue ends, by a return or by an
    // exception. The pointer is taken once, with the bar's own save button standing in when the
    // click arrives without one.
    struct Enable {
        QAbstractButton* b;
        ~Enable() { b->setEnabled(true); }
    } enableAgain{button};
    button->setEnabled(false);
    IssueInstructions(batch);
    EnableInfo->Refresh(1);
}

// Collects the inputs into Mgnt and lets it build the entries. Both saving and the risk trial come
// through here, so the trial judges the same data that would be issued. The result is always true;
// callers look at the batch instead.
bool TfrmMortagageRepoTrade::GetBatchInstr(TBatchInstrDirect& Batch)
{
    TMortagageRepoInfo* r = RepoInfo;
    r->GetBasicInfo(Mgnt->Basic);
    r->GetAccountInfo(Mgnt->Account);
    r->GetTradeRivalInfo(Mgnt->Rival);
    r->GetRepoInfo(*Mgnt->Repo);
    ROtherTradeDetail other;
    r->GetOtherTradeDetail(other);
    Mgnt->Other.Remark = other.Remark;
    Mgnt->BusinClass = QStringLiteral("2");
    // These two numbers tie the batch to the instruction on show. IssueInstructions updates them
    // when the window stays open after an issue, so the next save refers to the instruction just
    // issued.
    Mgnt->DailyNo = ShownDailyNo;
    Mgnt->ModifyIndex = ShownModifyIndex;
    Mgnt->BuildBatch(Batch);
    return true;
}

// Runs from the inputs to the looked-up rules: window checks, settlement with the counterparty,
// cut-off, dates, dealt amount, pledged sum, rights and default settlement types. A false stops
// the whole save. Some steps only ask, and then a "no" counts as a refusal.
bool TfrmMortagageRepoTrade::ValidateRepoEntry(IN_DIRECT& H, const std::vector<IN_DAILYSTOCK*>& Stocks,
                                               const std::vector<IN_DAILYBOND*>& Bonds)
{
    if (Stocks.empty())
        return false;
    const IN_DAILYSTOCK& R = *Stocks.front();
    TMortagageRepoInfo* r = RepoInfo;
    // The window's own checks first: they focus the input at fault.
    if (!r->CheckOperator() || !r->CheckTradeRival() || !r->CheckDealNo() || !r->CheckRepoTerms(false) ||
        !OtherDetail->CheckOtherTradeDetail())
        return false;
    // A line beginning and ending on the fund's day is a same-day deal.
    const RFundinfo* fund = cache::Fund(H.l_fund_id);
    // A fund absent from the cache gives 0, which matches no real begin date, so the deal is then
    // not treated as same-day. With business date 20240603, a line from 20240603 to 20240603 is
    // same-day, while one ending 20240604 is not.
    const int cachedDate = fund ? fund->BusinessDate : 0;
    const bool sameDay = cachedDate == H.l_begin_date && H.l_begin_date == H.l_end_date;
    // Delivery against payment ("3") needs a counterparty the pledges' custodian settles so with.
    const QString custodian = r->GetMortagageTrustee();
    // One leg of type "3" is enough to have both legs checked, each with its own type, and the
    // focus goes to the leg that failed. An empty or "0" custodian skips the test, as there is
    // nothing to compare the counterparty with.
    if ((H.c_first_settle_type == QLatin1String("3") || H.c_second_settle_type == QLatin1String("3")) &&
        H.l_trade_rival_no > 0 && !custodian.isEmpty() && custodian != QLatin1String("0")) {
        const QString rival = QString::number(H.l_trade_rival_no);
        if (!CheckRivalDvp(R.vc_inter_code, rival, H.c_first_settle_type, custodian)) {
            r->bcFirstSettleType->SetFocus();
            return false;
        }
        if (!CheckRivalDvp(R.vc_inter_code, rival, H.c_second_settle_type, custodian)) {
            r->bcSecondSettleType->SetFocus();
            return false;
        }
    }
    // A same-day deal is held to the T+0 cut-off.
    if (sameDay &&
        !CheckT0CutOff(QString::number(H.l_fund_id), R.c_market_no, R.c_entrust_direction, QString::number(H.l_settle_speed),
                       OrigSettleSpeed, R.en_balance, OrigBalance, ShownDailyNo))
        return false;
    // The pledged value, against the amount further on.
    WaitCursor cursor;
    double pledged = 0;
    // The loop is bounded by the header's count and by the vector's size, so a count larger than
    // the list does not read past its end.
    for (int i = 0; i < H.l_bond_count && i < int(Bonds.size()); ++i) {
        const IN_DAILYBOND& b = *Bonds[std::size_t(i)];
        // The sum is in the same money unit as en_balance, weighted by each bond's ratio: 10,000
        // pieces at a ratio of 0.95 add 10,000 * 100 * 0.95 = 950,000.
        pledged += b.l_mortagage_amount * 100 * b.en_ratio;
        // Qt keeps override cursors on a stack. Popping the wait cursor gives a message from the
        // date check the normal pointer, and pushing it again leaves the stack as deep as before.
        // The two calls must stay paired.
        QApplication::restoreOverrideCursor();
        instructions::CheckBondRepoDates(b.vc_inter_code, H.l_begin_date, H.l_first_settle_date, 1, 0);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // A same-day deal in a closed market is refused.
    if (sameDay && GetMarketTradeState(H.l_fund_id, R.c_market_no) == 3) {
        // A market missing from the cache is named by its code.
        const RMarketinfo* m = cache::Market(R.c_market_no);
        return RefuseOverCursor((m ? cache::Text(m->Name) : R.c_market_no) + QStringLiteral("已闭市,不能下达当日指令。") +
                                    QStringLiteral("\r\n\r\n") + QStringLiteral("可以选择下达多日指令。"),
                                nullptr);
    }
    const int fundDate = GetFundBusinessDate(H.l_fund_id);
    if (FormState == QLatin1String("1") && H.l_fund_id > 0 && fundDate != H.l_begin_date &&
        !AskOverCursor(QStringLiteral("当前指令的开始日期不为当天业务日期，是否要继续当前操作？"), 2))
        return false;
    // Counting starts from the later of the fund's business date and the begin date. For a begin
    // date of 20240603 ahead of the fund's date and a speed of 1, the expected settlement is the
    // next trading day. Another date is only questioned, since the operator may have agreed it.
    const int base = std::max(cachedDate, H.l_begin_date);
    if (AddTradeDays(base, H.l_settle_speed, QStringLiteral("5"), 1) != H.l_first_settle_date &&
        !AskOverCursor(QStringLiteral("提示：当前银行间回购指令的首次交割日不是系统计算的日期。\r\n\r\n      "
                                      "需要继续当前操作吗？"),
                       2))
        return false;
    // Counted from the first settlement date on the instruction, not from the calculated one. If
    // the operator kept a different first date above, the maturity is measured from that choice.
    if (AddTradeDays(H.l_first_settle_date, H.l_hg_days, QStringLiteral("5"), 1) != H.l_second_settle_date &&
        !AskOverCursor(QStringLiteral("提示：当前银行间回购指令的到期交割日不是系统计算的日期。\r\n\r\n      "
                                      "需要继续当前操作吗？"),
                       2))
        return false;
    // Settlement dates already past are refused.
    const int today = GetBusinessDate();
    // A settlement date equal to today passes; only an earlier one is refused. Unlike the two
    // questions above, this leaves the operator no choice.
    if (today > H.l_first_settle_date || today > H.l_second_settle_date) {
        QApplication::restoreOverrideCursor();
        ShowInfoBox(QStringLiteral("首次/到期交割日必须大于等于当前系统日期。"), QStringLiteral("提示"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return false;
    }
    // A change may not bring the amount under what was dealt today.
    const double dealt = Mgnt->TodayDealBalance;
    // Precision 15 in 'g' format drops trailing zeros, so 2,500,000 reads as "250万元!" and
    // 2,505,000 as "250.5万元!".
    const QString dealtText = QString::number(dealt / 10000, 'g', 15) + QStringLiteral("万元!");
    // Status "3" needs an amount strictly above the dealt one, while status "2" below also accepts
    // an equal one. With 3,000,000 dealt, an amount of 3,000,000 is refused here but passes there.
    // Nothing dealt today skips both tests.
    if (Mgnt->DealExecuteStatus == QLatin1String("3") && dealt > 0 && !(R.en_balance > dealt))
        return RefuseOverCursor(QStringLiteral("回购金额必须大于已成交金额:") + dealtText, r->edtTradeBalance->ValueEdit());
    if (Mgnt->DealExecuteStatus == QLatin1String("2") && dealt > 0 && R.en_balance < dealt)
        return RefuseOverCursor(QStringLiteral("回购金额必须大于等于已成交金额:") + dealtText,
                                r->edtTradeBalance->ValueEdit());
    // The pledged value against the amount under 60534 and 10119.
    if (H.l_bond_count > 0) {
        // CheckPledgedSum only gives a verdict; the dialogs are shown here. A refusal ends the
        // check before a question is put, and the first question answered "no" ends it too.
        const TPledgedSumVerdict v = CheckPledgedSum(
            pledged, R.en_balance, R.c_entrust_direction, DirectionName(R.c_entrust_direction),
            GetSysParameterText(60534, QStringLiteral("1")), InquiryResultId > 0, GetSysParameterText(10119, QString()));
        if (!v.Refusal.isEmpty())
            return RefuseOverCursor(v.Refusal, nullptr);
        for (const QString& q : v.Questions)
            if (!AskOverCursor(q, 1))
                return false;
    }
    // Filled by the rights check and shown as the refusal, so the wording comes from there.
    QString rights;
    if (!CheckCombiEntrustRights(H.l_basecombi_id, R.vc_inter_code, R.c_entrust_direction, rights))
        return RefuseOverCursor(rights, nullptr);
    // The settlement type against the counterparty's default.
    const QString fundText = QString::number(H.l_fund_id), rivalText = QString::number(H.l_trade_rival_no);
    // The last argument tells the legs apart, 1 for the first settlement and 2 for the second.
    // Each leg has its own call so that the focus can go to the input at fault.
    if (!CheckSettleTypeAgainstDefault(fundText, R.c_entrust_direction, rivalText, H.c_first_settle_type, R.c_market_no,
                                       1)) {
        r->bcFirstSettleType->SetFocus();
        return false;
    }
    if (!CheckSettleTypeAgainstDefault(fundText, R.c_entrust_direction, rivalText, H.c_second_settle_type, R.c_market_no,
                                       2)) {
        r->bcSecondSettleType->SetFocus();
        return false;
    }
    return true;
}

void TfrmMortagageRepoTrade::ArmAvailabilityFlags()
{
    JudgeAvailableBalance = true;
    JudgeAvailableAmount = true;
}

// Carries the flags from the window into the header, where they travel with the instruction. "0"
// for both is what CheckRepoAvailable arranges after warnings.
void TfrmMortagageRepoTrade::ApplyAvailabilityFlags(IN_DIRECT& H) const
{
    H.c_judge_availablebalance = JudgeAvailableBalance ? QStringLiteral("1") : QStringLiteral("0");
    H.c_judge_availableamount = JudgeAvailableAmount ? QStringLiteral("1") : QStringLiteral("0");
}

// Returns the quantity of one bond that can still be pledged from a given combination. With repo
// days the query runs in mode "2" with speed and days; without them it runs in mode "0" with -1
// for both. AmountSpeed picks which of the two answers is returned.
double TfrmMortagageRepoTrade::QueryBondEnableAmount(const QString& Direction, int CombiId, int RepoDays, int SettleSpeed,
                                                     int DailyNo, const QString& InvestType, const QString& InterCode,
                                                     int AmountSpeed)
{
    // The panel's query asks the instruction side by the repo's days and speed; its answer is
    // read at the speed of the bond's position control.
    instructions::QIN_AMOUNT_NEW in;
    in.c_entrust_direction = Direction;
    in.l_instruction_no = 0;
    in.l_daily_instruction_no = DailyNo;
    in.l_basecombi_id = CombiId;
    in.vc_inter_code = InterCode;
    in.c_invest_type = InvestType;
    std::unique_ptr<instructions::QOUT_AMOUNT_NEW> out;
    if (RepoDays > 0)
        instructions::QueryInstrEnableAmount(in, out, QStringLiteral("2"), 0, SettleSpeed, RepoDays);
    else
        instructions::QueryInstrEnableAmount(in, out, QStringLiteral("0"), 0, -1, -1);
    // No answer counts as nothing available, so the check leans towards a shortfall rather than
    // letting the pledge through.
    if (!out)
        return 0;
    // Rounded to whole pieces, halves away from zero: 1,234.5 becomes 1,235. Speed 0 reads the T+0
    // quantity and other values the T+N one.
    return double(RoundHalfAway(AmountSpeed == 0 ? out->l_t0_amount : out->l_tn_amount));
}

// Builds one check per pledged bond when financing, or a single cash check otherwise, sends them
// together and then reads the Status each received. Besides the yes or no, it can lower the two
// availability flags, so it must run between ArmAvailabilityFlags and ApplyAvailabilityFlags.
bool TfrmMortagageRepoTrade::CheckRepoAvailable(const IN_DIRECT& H, const std::vector<IN_DAILYSTOCK*>& Stocks,
                                                const std::vector<IN_DAILYBOND*>& Bonds, const QStringList& PledgedLines,
                                                bool IsMirror)
{
    if (Stocks.empty())
        return true;
    const IN_DAILYSTOCK& R = *Stocks.front();
    WriteDebugLog(QStringLiteral("CheckAvailable开始"));
    const QString& dir = R.c_entrust_direction;
    const int kind = dir == QLatin1String("5") ? 41202 : dir == QLatin1String("6") ? 41201 : 0;
    TEnableValues panel;
    EnableInfo->GetEnableValues(panel);
    // Owns the checks. The batch passed on later holds bare pointers to them, so this vector has
    // to outlive that call.
    std::vector<std::unique_ptr<instructions::TInstrEnable>> checks;
    // Fills what the bond and cash checks share. The quantities and control types are left to the
    // branches, because they depend on the kinds of control found for the direction and speed.
    const auto newCheck = [&](int CombiId, const QString& InvestType, const QString& InterCode) {
        auto c = std::make_unique<instructions::TInstrEnable>();
        c->BusinFlag = kind;
        c->BusinClass = QStringLiteral("2");
        c->DailyInstructionNo = ShownDailyNo;
        c->CombiId = CombiId;
        c->InvestType = InvestType;
        c->InterCode = InterCode;
        c->EntrustDirection = dir;
        c->BeginDate = H.l_begin_date;
        c->Rate = 1.0;
        return c;
    };
    if (dir == QLatin1String("5")) {
        // Financing: each pledged bond the list asks for is checked against its holding.
        for (int j = 0; j < H.l_bond_count && j < int(Bonds.size()); ++j) {
            // PledgedLines runs parallel to Bonds, line j describing bond j, so both must keep the
            // same order. Item 13 equal to "0" leaves the bond out. A missing line reads as empty
            // text, not as an index error.
            if (GetDelimitedItem(PledgedLines.value(j), 13, QLatin1Char('|')) == QLatin1String("0"))
                continue;
            const IN_DAILYBOND& b = *Bonds[std::size_t(j)];
            // The combination and invest type come from the bond, not from the header, because
            // each pledge is tested against the position it is taken from.
            auto c = newCheck(b.l_basecombi_id, b.c_invest_type, b.vc_inter_code);
            QString cashSpeed, amountSpeed, kinds;
            instructions::GetInstrControlTypes(R.vc_inter_code, dir, QString::number(H.l_settle_speed), cashSpeed,
                                               amountSpeed, QStringLiteral("2"), kinds);
            c->ControlTypes = kinds;
            // Quantities are queried only when the kinds include "2". Without it the check is
            // still sent, but with no quantity set here.
            if (kinds.contains(QLatin1Char('2'))) {
                const int speed = amountSpeed == QLatin1String("0") ? 0 : 1;
                c->Amount = b.l_mortagage_amount;
                c->EnableAmount = QueryBondEnableAmount(dir, b.l_basecombi_id, H.l_hg_days, H.l_settle_speed,
                                                        H.l_daily_instruction_no, b.c_invest_type, b.vc_inter_code, speed);
                c->AmountControlType = amountSpeed;
            }
            checks.push_back(std::move(c));
        }
    } else {
        // Lending cash.
        auto c = newCheck(H.l_basecombi_id, R.c_invest_type, R.vc_inter_code);
        QString cashSpeed, amountSpeed, kinds;
        instructions::GetInstrControlTypes(R.vc_inter_code, dir, QString::number(H.l_settle_speed), cashSpeed, amountSpeed,
                                           QStringLiteral("0"), kinds);
        c->ControlTypes = kinds;
        if (kinds.contains(QLatin1Char('1'))) {
            if (!JudgeAvailableBalance)
                return true;
            const bool nextDay = cashSpeed != QLatin1String("0");
            c->Balance = R.en_balance;
            // The panel's figures serve the instruction's own side. For the counterparty's half
            // the balance is queried for that entry's combination, since the panel was not asked
            // about it. A cash speed other than "0" takes the T+N balance in both cases.
            c->EnableBalance = IsMirror ? EnableInfo->QueryEnableBalance(H.l_basecombi_id, nextDay, H.l_daily_instruction_no)
                                        : (nextDay ? panel.BalanceTN : panel.BalanceT0);
            c->CashControlType = cashSpeed;
        }
        checks.push_back(std::move(c));
    }
    if (checks.empty())
        return true;
    // All checks in one call.
    instructions::TInstrEnableBatch items;
    for (const auto& c : checks)
        items.push_back(c.get());
    // False means that the call itself failed, which is reported separately from a shortfall. The
    // Status values read below count only after it succeeds.
    if (!instructions::CheckInstrEnable(QStringLiteral("2"), items)) {
        ShowMessageBox(QStringLiteral("检查可用失败!"), QStringLiteral("提示"));
        return false;
    }
    // A single check that falls short refuses, a warning too; of several, only the refused.
    if (checks.size() == 1 && checks.front()->Status != 0) {
        const instructions::TInstrEnable& c = *checks.front();
        QString label, detail;
        if (c.ControlTypes.contains(QLatin1Char('1'))) {
            label = QStringLiteral("可用金额");
            detail = QStringLiteral("\r\n") + QStringLiteral("指令金额：") + Wan(c.Balance) + QStringLiteral("，") +
                     QStringLiteral("可用金额：") + Wan(c.EnableBalance);
        }
        if (c.ControlTypes.contains(QLatin1Char('2'))) {
            // With both kinds on one check, this label replaces the cash one, while the detail is
            // appended so that both pairs of figures appear.
            label = QStringLiteral("质押券可用数量");
            detail += QStringLiteral("\r\n") + QStringLiteral("质押券数量：") + Wan(c.Amount / 100) +
                      QStringLiteral("万元，") + QStringLiteral("可用数量：") + Wan(c.EnableAmount / 100) +
                      QStringLiteral("万元");
        }
        if (IsMirror)
            label = QStringLiteral("对手方") + label;
        ShowMessageBox(label + QStringLiteral("不足，不允许当前操作！") + QStringLiteral("\r\n") + detail,
                       QStringLiteral("提示"));
        return false;
    }
    // The positions that fall short, as rows of the list shown.
    QStringList rows;
    bool refused = false;
    for (const auto& c : checks) {
        // Only quantity checks make rows here. Status 1 refuses and 2 warns, so with one bond at 1
        // and another at 2 both are listed and the save stops.
        if (!c->ControlTypes.contains(QLatin1Char('2')) || (c->Status != 1 && c->Status != 2))
            continue;
        refused = refused || c->Status == 1;
        const RCombi* combi = cache::Combi(c->CombiId);
        const int fundId = combi ? combi->FundId : 0;
        const RStockinfo* stock = cache::Stock(c->InterCode);
        // The five fields split by "|" must keep the order of the column heads given to
        // ShowErrorList: fund number, fund name, combination number, combination name and message.
        // A combination missing from the cache gives fund 0.
        rows << QString::number(fundId) + QLatin1Char('|') + cache::FundName(fundId) + QLatin1Char('|') +
                    QString::number(c->CombiId) + QLatin1Char('|') + cache::CombiName(c->CombiId) + QLatin1Char('|') +
                    QStringLiteral("抵押债券[") + (stock ? cache::Text(stock->ReportCode) : c->InterCode) +
                    QStringLiteral("]") + (stock ? cache::Text(stock->Name) : QString()) + QStringLiteral("券面金额(") +
                    Wan(c->Amount / 100) + QStringLiteral("万元)大于可用券面金额(") + Wan(c->EnableAmount / 100) +
                    QStringLiteral("万元)");
    }
    if (rows.isEmpty())
        return true;
    const QString summary = (IsMirror ? QStringLiteral("对手方") : QString()) + QStringLiteral("质押券可用数量不足");
    if (refused) {
        const QString caption = GetAccountCaption();
        ShowErrorList(summary + QStringLiteral("！"),
                      caption + QStringLiteral("序号|60^") + caption +
                          QStringLiteral("名称|80^组合编号|80^组合名称|80^可用信息|500"),
                      rows, 600, false);
        return false;
    }
    // Warnings only: the instruction goes out without the back office judging either.
    JudgeAvailableBalance = false;
    JudgeAvailableAmount = false;
    return true;
}

// Describes one entry and reads its first stock line without a test, so the caller must make sure
// there is one; IssueInstructions does so on entry. For a pair only the first instruction is
// shown.
QString TfrmMortagageRepoTrade::ConfirmText(const TInstrDirect& Entry) const
{
    const IN_DIRECT& H = *Entry.Head;
    const IN_DAILYSTOCK& R = *Entry.Stocks.front();
    QStringList lines;
    lines << QStringLiteral("委托方向：") + DirectionName(R.c_entrust_direction);
    lines << QStringLiteral("清算速度：") + (H.l_settle_speed == 0 ? QStringLiteral("T+0") : QStringLiteral("T+1"));
    lines << QStringLiteral("回购天数：") + QString::number(H.l_hg_days);
    // A rate of zero, within the tolerance of FloatEqual, is shown as a market price instead of
    // 0.0000%.
    lines << QStringLiteral("回购利率：") +
                 (FloatEqual(R.en_price1, 0)
                      ? QStringLiteral("市价")
                      : FormatFloatMask(R.en_price1, QStringLiteral("#,##0.0000")) + QStringLiteral("%"));
    lines << QStringLiteral("回购金额：") + Wan(R.en_balance / 10000) + QStringLiteral(" 万元");
    lines << QStringLiteral("账    户：") + cache::FundName(H.l_fund_id);
    if (AccountMode == 2 || AccountMode == 3)
        lines << QStringLiteral("单    元：") + CombiAssetName(H.l_basecombi_id);
    return lines.join(QChar(13));
}

// Expects checked entries whose Result is already allocated, as it writes into the first one.
// Returns -1 for an empty batch, -2 when risk stops it, 0 when the confirmation or the same-stock
// check does, and otherwise the result of IssueCheckedEntries. Of those, only 0 and 1 go on to the
// closing steps.
int TfrmMortagageRepoTrade::IssueInstructions(TBatchInstrDirect& Batch)
{
    if (Batch.empty() || Batch.front().Stocks.empty())
        return -1;
    TInstrDirect& first = Batch.front();
    IN_DIRECT& H = *first.Head;
    const IN_DAILYSTOCK& R = *first.Stocks.front();
    // The pre-trade risk of a single instruction.
    if (Batch.size() == 1 && H.c_judge_risk != QLatin1String("0") &&
        GetSysParameterText(60192, QStringLiteral("1")) == QLatin1String("1")) {
        const int judged = instructions::JudgeInstrRiskRows(H, first.Stocks, true, 2, 0);
        // 1 is a cancel by the operator and -1 a risk refusal; other values go on. Both leave
        // warning code -1 and differ only in the text.
        if (judged == 1 || judged == -1) {
            first.Result->l_warn_code = -1;
            first.Result->vc_warn_msg.clear();
            first.Result->ErrCode = 0;
            first.Result->ErrMsg = judged == 1 ? QStringLiteral("触犯风控用户取消!") : QStringLiteral("指令下达触犯风控!");
            return -2;
        }
    }
    // The operator's second confirmation before the instructions go out.
    if (OperatorSetting("OutMarket", "SecondConfirm", "") == QLatin1String("1") && AccountMode >= 1 && AccountMode <= 3 &&
        !orders::ShowEntrustConfirm(ConfirmText(first), 1, QString(), true, QStringLiteral("指令下达确认"), false))
        return 0;
    if (!instructions::CheckSameStockInstr(H.l_fund_id, H.l_basecombi_id, H.c_busin_class, R.c_entrust_direction,
                                           R.vc_inter_code))
        return 0;
    // 4., 5. and 7.
    const int result = IssueCheckedEntries(Batch, this);
    if (result != 0 && result != 1)
        return result;
    // The result is set in either case, but done() is kept for a modal window because it also
    // hides the dialog. A modeless one closes or stays open according to the operator's setting
    // below.
    setResult(mrOk);
    if (isModal())
        done(mrOk);
    const int issued = first.Result->l_daily_instruction_no;
    if (FormState == QLatin1String("1")) {
        if (!isModal()) {
            if (OperatorSetting("OutMarket", "DirectClearElement", "1") == QLatin1String("1")) {
                ButtonBar->btnClose->click();
            } else {
                // The window stays open and now shows the issued instruction. Keeping its number
                // and change index makes GetBatchInstr pass them on with the next save.
                ShownDailyNo = issued;
                ShownModifyIndex = first.Result->l_index_daily_modify;
                if (InquiryResultId > 0)
                    RefreshBondLists();
            }
        }
        try {
            orders::SendInstructionNotice(issued, QStringLiteral("2"));
        } catch (const std::exception&) {
            // A notice that cannot go out does not undo the issue.
        }
    }
    return result;
}

// Judges the risk of the current inputs without issuing. The checks of the save button are not
// run, apart from the repo days of a single instruction. A batch of another size goes through the
// batch judgement. This function shows a message only on a pass; the caller gets the result either
// way.
bool TfrmMortagageRepoTrade::RunRiskTrial()
{
    TBatchInstrDirect batch;
    struct Free {
        TBatchInstrDirect& b;
        ~Free() { FreeInstrDirects(b); }
    } freeBatch{batch};
    GetBatchInstr(batch);
    bool passed = false;
    if (batch.size() == 1) {
        if (batch[0].Head->l_hg_days < 1) {
            ShowMessageBox(QStringLiteral("回购天数必须大于0。"), QStringLiteral("提示"));
            RepoInfo->edtHGDays->SetFocus();
            return false;
        }
        passed = instructions::JudgeInstrRisk(*batch[0].Head, batch[0].Stocks, batch[0].Bonds, 1);
    } else {
        passed = instructions::JudgeRiskStart(batch, 1, 0, 1, 0, QStringLiteral("0"));
    }
    if (passed)
        ShowMessageBox(QStringLiteral("风险试算通过，您可以下达该指令"), QStringLiteral("提示"));
    return passed;
}

}  // namespace bank
