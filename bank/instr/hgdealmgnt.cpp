/*
 * Confirms one pledged-repo deal (质押式回购) against its instruction line, from loading through
 * checking to saving or sending. LoadDeal fills the shared Deal record and, through LoadBonds, the
 * Bonds list; the later methods work on those two members, so nothing useful can run before it.
 * CheckDeal refreshes the line's state and tests the terms, while the availability, tolerance and
 * risk methods answer one question at a time with true to go on. A deal then goes to the review
 * tables through SaveForReview or to the deal service through SendRealDeal. AfterConfirmed uses
 * the break-even result that CheckDeal left behind, so both must run on the same object.
 */
#include "bank/instr/hgdealmgnt.h"
#include "bank/instr/instrlinereads.h"

#include "bank/instr/dealreviewsteps.h"
#include "bank/frame/dealopkit.h"

#include "bank/frame/dealgrid.h"
#include "bank/instr/fixedtradedef.h"
#include "framework/data/common/refnames.h"
#include "framework/data/query/sqlvalue.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "framework/data/middleware/layouts/uenableinterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"
#include "instructions/shared/cashlinkage.h"
#include "instructions/shared/instrenable.h"
#include "orders/services/risk/uriskinterface.h"

#include <QDate>
#include <QLocale>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace bank {

namespace cache = instructions::cache;

using namespace dealmgnt;

namespace {

// Up to 15 significant digits, no thousands separators and no padding zeros: 0.95 gives "0.95" and
// 5000 gives "5000". From 1e15 upwards the 'g' format would switch to an exponent.
QString Plain(double v)
{
    return QString::number(v, 'g', 15);
}

}  // namespace

// The term in calendar days, counted from the settlement dates where both are set and valid: 5
// January to 12 January gives 7. Otherwise the instruction's RepoDays stands in. The order of the
// dates is not checked here, so a second date before the first gives a negative count.
int HGDealMgnt::CalendarDays() const
{
    const QDate first = DateFromInt(Deal.FirstSettleDate), second = DateFromInt(Deal.SecondSettleDate);
    if (Deal.FirstSettleDate > 0 && Deal.SecondSettleDate > 0 && first.isValid() && second.isValid())
        return int(first.daysTo(second));
    return Deal.RepoDays;
}

// One pledged bond as the text SendRealDeal puts in a Bond field. The order is the contract: fund,
// unit, investment type, bond code, ratio, amount. Fund 12, unit 34, type "1", code "ABC", ratio
// 0.9 and amount 5000 give "12|34|1|ABC|0.9|5000".
QString HGDealMgnt::BondFieldText(const RTargetBond& Bond)
{
    return QStringList{QString::number(Bond.FundId),
                       QString::number(Bond.CombiId),
                       Bond.InvestType,
                       Bond.InterCode,
                       Plain(Bond.Ratio),
                       Plain(Bond.Amount)}
        .join(QLatin1Char('|'));
}

// Mode "1" starts a new entry from the instruction line alone; other modes join the entry already
// stored for review and lay its values over the instruction's. Mode "2" also takes the stored
// fees, remark and input operator, where the rest work the fees out again. The steps build on each
// other: fields, then clearing amounts, then bonds, then fees, which depend on the number of bond
// rows.
void HGDealMgnt::LoadDeal(int Date, const QString& DealNo, const QString& CheckSerialNo, const QString& DailyInstructionNo,
                          const QString& DailyModifyIndex, const QString& CombiId, const QString& StockSerialNo,
                          bool History, const QString& LoadMode)
{
    // Set before the query because LoadBonds and SaveForReview read Mode again; both members keep
    // their new values even when no row is found.
    Mode = LoadMode;
    FromHistory = History;
    const bool entering = Mode == QLatin1String("1");
    // The prefix picks the table set: "t" gives tinstruction, "this" gives thisinstruction. The
    // review table tcheckbankrealdeal is named in full and takes no prefix.
    const QString h = History ? QStringLiteral("this") : QStringLiteral("t");
    // The first arg call fills %1 to %3 in one pass; the calls after it each replace the lowest
    // number left, so their order has to follow %4 to %8. Both en_left_balance and en_balance are
    // the instructed amount less today's and earlier deals.
    QString sql =
        QStringLiteral(
            "select nvl(a.c_lock_flag, '0') c_lock_flag, a.l_instruction_no, a.l_index_modify_instruction, "
            "a.l_batch_serial_no, b.l_fund_id, b.vc_inter_code, b.l_basecombi_id, b.c_entrust_direction, b.en_price1, "
            "b.en_balance en_instr_balance, b.en_balance - b.en_today_deal_balance - b.en_total_deal_balance "
            "en_left_balance, b.en_balance - b.en_today_deal_balance - b.en_total_deal_balance en_balance, "
            "b.l_trade_rival_no, b.l_settle_speed, b.c_first_settle_type, b.c_second_settle_type, "
            "b.l_first_settle_date, b.l_second_settle_date, b.c_deal_execute_status, b.c_invest_type, "
            "b.vc_rivaltrader_name, b.l_rivalaccount_no, b.c_trade_type, a.l_direct_operator, "
            "a.l_direct_instead_operator, a.l_operator_no, a.c_instruction_level, a.vc_summary, "
            "nvl(a.l_hg_days, 0) l_hg_days, a.c_purpose_type, a.l_begin_date, a.l_end_date, a.c_busin_class, "
            "a.c_instruction_type%1 from %2instruction a, %2instructionstock b, %2stockinfo c%3 where a.l_date = "
            "b.l_date and a.l_daily_instruction_no = b.l_daily_instruction_no and a.l_index_daily_modify = "
            "b.l_index_daily_modify and b.l_date = c.l_date and b.vc_inter_code = c.vc_inter_code and a.c_busin_class "
            "in ('2', 'K') and c.c_market_no = '5' and a.c_dispense_status = '2' and a.l_date = %4 and "
            "a.l_daily_instruction_no = %5 and a.l_index_daily_modify = %6 and b.l_stock_serial_no = %7 and "
            "b.l_basecombi_id = %8")
            .arg(entering ? QString()
                          : QStringLiteral(", d.c_entrust_direction d_direction, d.EN_RATE d_rate, d.en_balance d_balance, "
                                           "d.l_trade_rival_no d_rival, d.l_settle_speed d_speed, d.c_first_settle_type "
                                           "d_first_type, d.c_second_settle_type d_second_type, d.l_first_settle_date "
                                           "d_first_date, d.l_second_settle_date d_second_date, d.c_invest_type d_invest, "
                                           "d.L_INPUT_OPERATOR, d.l_serial_no, d.vc_remark, d.vc_deal_no, d.en_fee_js2, "
                                           "d.en_fee_jg, d.en_fee_jsdl, d.en_second_clear_balance"),
                 h, entering ? QString() : QStringLiteral(", tcheckbankrealdeal d"))
            .arg(Date)
            .arg(DailyInstructionNo.toInt())
            .arg(DailyModifyIndex.toInt())
            .arg(StockSerialNo.toInt())
            .arg(CombiId.toInt());
    // Ties the entry to this exact instruction line and modification, and takes entries in check
    // status '1' or '5'. EntryFilter gets both the serial number and the deal number, with a flag
    // telling whether a serial was given at all.
    if (!entering) {
        sql += QStringLiteral(" and d.l_date = a.l_date and d.l_daily_instruction_no = a.l_daily_instruction_no and "
                              "d.l_index_daily_modify = a.l_index_daily_modify and d.l_stock_serial_no = "
                              "b.l_stock_serial_no and d.c_check_status in ('1', '5')");
        sql += EntryFilter(!CheckSerialNo.trimmed().isEmpty(), int(StrToIntNoComma(CheckSerialNo)), DealNo);
    }
    TKwDataSet q;
    // Without a row the function leaves here, before Deal or Bonds is touched by the code below.
    if (!OpenDealRow(q, QStringLiteral("质押式回购指令查询："), sql, History))
        return;
    const auto text = [&q](const char* n) { return q.FieldByName(QString::fromLatin1(n)).AsString().trimmed(); };
    const auto integer = [&q](const char* n) { return int(q.FieldByName(QString::fromLatin1(n)).AsInteger()); };
    const auto real = [&q](const char* n) { return q.FieldByName(QString::fromLatin1(n)).AsFloat(); };
    RHGDeal& d = Deal;
    d.TradeDate = Date;
    d.SerialNo = CheckSerialNo.trimmed().isEmpty() ? 0 : int(StrToIntNoComma(CheckSerialNo));
    d.DailyInstructionNo = DailyInstructionNo.toInt();
    d.DailyModifyIndex = DailyModifyIndex.toInt();
    d.StockSerialNo = StockSerialNo.toInt();
    d.InterCode = text("vc_inter_code");
    d.DealNo = DealNo;
    d.InstructionType = text("c_instruction_type");
    d.InstrBalance = real("en_instr_balance");
    // With 50,000,000 instructed and 20,000,000 left, DealtBalance is 30,000,000 and Balance is
    // offered as 20,000,000. CheckTolerance later adds DealtBalance back in.
    d.DealtBalance = d.InstrBalance - real("en_left_balance");
    d.Balance = real("en_balance");
    // InstrRate and the Instr settlement types below keep the instruction's terms; the copies
    // beside them may be replaced by the entry's.
    d.Rate = d.InstrRate = real("en_price1");
    d.TradeRivalNo = text("l_trade_rival_no");
    d.PurposeType = text("c_purpose_type");
    d.RepoDays = integer("l_hg_days");
    d.FirstSettleType = d.InstrFirstSettleType = text("c_first_settle_type");
    d.SecondSettleType = d.InstrSecondSettleType = text("c_second_settle_type");
    d.FirstSettleDate = integer("l_first_settle_date");
    d.SecondSettleDate = integer("l_second_settle_date");
    // Has to stay ahead of the block below, so that where both supply a field the entry's value
    // wins. The fund, unit, business class, lock flag and finished state used further down are not
    // assigned anywhere else in this function.
    ReadInstructionFields(q);
    if (!entering) {
        d.EntrustDirection = text("d_direction");
        d.Rate = real("d_rate");
        d.Balance = real("d_balance");
        d.TradeRivalNo = text("d_rival");
        d.SettleSpeed = integer("d_speed");
        d.FirstSettleType = text("d_first_type");
        d.SecondSettleType = text("d_second_type");
        d.FirstSettleDate = integer("d_first_date");
        d.SecondSettleDate = integer("d_second_date");
        d.InvestType = text("d_invest");
        // The serial and deal number come from the row found, also when the caller passed no
        // serial. LoadBonds looks up the pledged bonds by these two, so they must be set before it
        // is called.
        d.SerialNo = integer("l_serial_no");
        d.DealNo = text("vc_deal_no");
    }
    // The clearing amounts: the entered deal's, or the line's at the instruction's rate.
    const int days = CalendarDays();
    if (!entering) {
        d.FirstClearBalance = d.Balance;
        d.SecondClearBalance = real("en_second_clear_balance");
    } else {
        // A finished line or one from history is shown at its full instructed amount, since what
        // is left of it no longer describes the deal.
        d.FirstClearBalance = d.ExecutionFinished || FromHistory ? d.InstrBalance : d.Balance;
        // Simple interest on a 365-day year, unrounded. 10,000,000 at 2.5 for 7 days earns
        // 10,000,000 * 2.5 / 100 * 7 / 365 = 4,794.52, so the second amount is 10,004,794.52.
        d.SecondClearBalance = d.FirstClearBalance + d.FirstClearBalance * d.Rate / 100 * days / 365;
    }
    // Needs the mode, deal number, serial, lock flag and direction in place, as they choose which
    // table the bonds come from.
    const int rows = LoadBonds(Date, History);
    // Fees: the entered deal's, the line's deals' once finished, else the fee function's on the amount.
    if (Mode != QLatin1String("2")) {
        // No stored entry's fees apply here, so they restart from zero. A line from history that
        // is not finished matches neither branch below and keeps zero fees.
        d.InputOperator = QStringLiteral("-1");
        d.FeeJs2 = d.FeeJg = d.FeeJsdl = 0;
        d.Remark.clear();
        if (d.ExecutionFinished) {
            double gh = 0;
            GetDealFeeDetail(Date, d.DailyInstructionNo, d.DailyModifyIndex, d.FeeJs2, d.FeeJg, d.FeeJsdl, gh);
        } else if (!FromHistory) {
            const RCombi* combi = cache::Combi(d.CombiId);
            double js2 = 0, jg = 0, gh = 0;
            // The amount is passed as a quantity at price 100, so quantity times price gives the
            // balance back: 10,000,000 becomes 100,000 at 100. The flag is "1" for at most one
            // pledged bond and "0" for several. FeeJsdl stays 0 on this path.
            CalFeeDetail(d.FundId, combi ? combi->AssetId : 0, d.InterCode, d.Balance / 100, 100, d.BusinClass,
                         rows <= 1 ? QStringLiteral("1") : QStringLiteral("0"), d.EntrustDirection, js2, jg, gh, 0);
            d.FeeJs2 = js2;
            d.FeeJg = jg;
        }
    } else {
        d.InputOperator = text("L_INPUT_OPERATOR");
        d.FeeJs2 = real("en_fee_js2");
        d.FeeJg = real("en_fee_jg");
        d.FeeJsdl = real("en_fee_jsdl");
        d.Remark = text("vc_remark");
    }
    // The direct mode never goes through review; otherwise parameter 60037 lists the business
    // classes that do.
    NeedReview = !DirectMode && IsCodeInList(d.BusinClass, Param(60037, ""));
}

// Adds the pledged bonds to Bonds and returns how many rows it read. The source is the stored
// entry's bonds, the remaining locked pledges, or the instruction's own bonds. It does not empty
// Bonds itself, so rows already there stay in the list.
int HGDealMgnt::LoadBonds(int Date, bool History)
{
    const RHGDeal& d = Deal;
    const bool entering = Mode == QLatin1String("1");
    const QString h = History ? QStringLiteral("this") : QStringLiteral("t");
    QString bonds;
    TSqlBinds values;
    if (!entering) {
        bonds = QStringLiteral("select l_fund_id, l_basecombi_id, vc_inter_code, en_ratio, l_mortagage_amount, "
                               "c_invest_type, c_mortagage_side, c_bail_type from tcheckdealhgmortagage "
                               "where vc_deal_no = :deal and l_date = :day");
        values = {{QStringLiteral("deal"), d.DealNo}, {QStringLiteral("day"), Date}};
        // A serial of 0 means none is known, and the deal number and date alone select the rows.
        if (d.SerialNo != 0) {
            bonds += QStringLiteral(" and l_serial_no = :serial");
            values.append({QStringLiteral("serial"), d.SerialNo});
        }
    } else if (d.LockFlag == QLatin1String("1") && Param(60588, "0").contains(QLatin1Char('2')) && !FromHistory &&
               d.EntrustDirection == QLatin1String("5")) {
        // For a locked line the bonds come from the pledge records, each at the pledged amount
        // less what has been dealt: 50,000 pledged with 20,000 dealt offers 30,000. Side and bail
        // type are not read from that table but fixed at '1'.
        bonds = QStringLiteral("select a.l_fund_id, a.l_basecombi_id, a.vc_inter_code, a.en_ratio, a.l_mortagage_amount - "
                               "a.l_deal_mortagage_amount l_mortagage_amount, a.c_invest_type, '1' c_mortagage_side, "
                               "'1' c_bail_type from tentrusthgmortagage a, tstockinfo b where b.l_date = a.l_date and "
                               "b.vc_inter_code = a.vc_inter_code and b.c_market_no = '5' and a.c_status = '1' and "
                               "a.l_daily_instruction_no = :no and a.l_index_daily_modify = :modify");
        values = {{QStringLiteral("no"), d.DailyInstructionNo}, {QStringLiteral("modify"), d.DailyModifyIndex}};
    } else {
        bonds = QStringLiteral("select l_fund_id, l_basecombi_id, vc_inter_code, en_ratio, l_mortagage_amount, "
                               "c_invest_type, c_mortagage_side, '1' c_bail_type from %1instructionhgmortagage where "
                               "l_daily_instruction_no = :no and l_index_daily_modify = :modify")
                    .arg(h);
        values = {{QStringLiteral("no"), d.DailyInstructionNo}, {QStringLiteral("modify"), d.DailyModifyIndex}};
        // For type "3" just this line's unit is taken; for other types the bonds of all units
        // under the instruction are loaded.
        if (d.InstructionType == QLatin1String("3")) {
            bonds += QStringLiteral(" and l_basecombi_id = :combi");
            values.append({QStringLiteral("combi"), d.CombiId});
        }
    }
    WriteDebugLog(QStringLiteral("质押式回购质押券查询：") + bonds);
    TKwDataSet b;
    b.SetSyncReq(true);
    b.SetQueryHis(History);
    SetBoundSql(b, bonds, values);
    b.Open();
    int rows = 0;
    for (b.First(); !b.Eof(); b.Next(), ++rows) {
        RTargetBond t;
        t.Side = b.FieldByName(QStringLiteral("c_mortagage_side")).AsString().trimmed();
        t.CombiId = int(b.FieldByName(QStringLiteral("l_basecombi_id")).AsInteger());
        const RCombi* combi = cache::Combi(t.CombiId);
        // A unit missing from the cache stops the whole load with an exception, because fund and
        // asset unit are taken from the cached unit and not from the row. Bonds read before it are
        // already in the list.
        if (!combi)
            throw KwError(QStringLiteral("组合[") + QString::number(t.CombiId) + QStringLiteral("]不存在"));
        t.FundId = combi->FundId;
        t.AssetId = combi->AssetId;
        t.InvestType = b.FieldByName(QStringLiteral("c_invest_type")).AsString().trimmed();
        t.InterCode = b.FieldByName(QStringLiteral("vc_inter_code")).AsString().trimmed();
        // Cuts off fractions, never rounds up: 1234.9 becomes 1234.
        t.Amount = std::trunc(b.FieldByName(QStringLiteral("l_mortagage_amount")).AsFloat());
        t.Ratio = b.FieldByName(QStringLiteral("en_ratio")).AsFloat();
        Bonds.push_back(t);
    }
    return rows;
}

// False stops the confirmation. The cheap tests of deal number and line state come first, then the
// amount, then the terms, and last the shared checks. The line is read afresh because others may
// have dealt on it or changed it since LoadDeal.
bool HGDealMgnt::CheckDeal()
{
    // Clears what an earlier attempt left, so a message found after this call belongs to this
    // call.
    Message.clear();
    HasMessage = false;
    if (!DealNoUnused(QStringLiteral("存在相同成交编号的已成交记录。")))
        return false;
    RHGDeal& d = Deal;
    QVariant v;
    // The line's state and what is left of it, the lock flag as it is now.
    const QString state = QStringLiteral(
                              "select a.c_instruction_status, b.c_deal_execute_status, nvl(a.c_lock_flag, '0') "
                              "c_lock_flag, b.en_balance - b.en_today_deal_balance - b.en_total_deal_balance "
                              "en_left_balance from tinstructionstock b, tinstruction a where a.l_daily_instruction_no "
                              "= %1 and a.l_index_daily_modify = %2 and b.l_daily_instruction_no = "
                              "a.l_daily_instruction_no and b.l_index_daily_modify = a.l_index_daily_modify and "
                              "b.l_stock_serial_no = %3")
                              .arg(d.DailyInstructionNo)
                              .arg(d.DailyModifyIndex)
                              .arg(d.StockSerialNo);
    WriteDebugLog(QStringLiteral("查询指令状态：") + state);
    SelectSqlValue(state, 20, v);
    // The row is read from the shared query that the select has just filled. Another select
    // through it would replace the row, so the status, lock flag and remainder are copied out
    // before any further check runs.
    TKwDataSet& line = SharedQuery();
    // A line that is gone yields empty texts and a remainder of 0 in place of an error.
    const bool found = !line.IsEmpty();
    const auto field = [&](const char* n) {
        return found ? line.FieldByName(QString::fromLatin1(n)).AsString().trimmed() : QString();
    };
    const QString status = field("c_instruction_status"), execute = field("c_deal_execute_status");
    // CheckAvailable skips its checks on a lock flag of "1", so the value loaded earlier must not
    // decide that.
    d.LockFlag = field("c_lock_flag");
    const double left = found ? line.FieldByName(QStringLiteral("en_left_balance")).AsFloat() : 0;
    // Both states must fit: execution "1" or "2", and instruction "1" or "4".
    if (!IsCodeInList(execute, QStringLiteral("1,2")) || !IsCodeInList(status, QStringLiteral("1,4"))) {
        SetMessage(QStringLiteral("该条指令状态不对,不能确认。"));
        return false;
    }
    if (!ReviewStillOpen(QStringLiteral("该条复核记录状态不对，不能复核。")))
        return false;
    // The remaining balance is in yuan: the comparison is in 万元 both sides.
    if (FloatGreater(d.Balance / 10000, left / 10000)) {
        ShowMessageBox(QStringLiteral("回购金额[") + Grouped(d.Balance / 10000, 2) +
                           QStringLiteral("万元]需要小于等于未完成指令数量[") + Grouped(left / 10000, 2) +
                           QStringLiteral("万元]"),
                       QStringLiteral("提示"));
        return false;
    }
    double actual = 0;
    const int days = CalendarDays();
    // The direct mode's terms are checked here, the window's as the dealer types them.
    if (DirectMode) {
        // Besides an empty number, the typographic quotes ‘ and ’ are refused.
        if (d.DealNo.trimmed().isEmpty() || d.DealNo.contains(QChar(0x2018)) || d.DealNo.contains(QChar(0x2019))) {
            SetMessage(QStringLiteral("外部成交编号未输入或输入不符合要求的字符。"));
            return false;
        }
        if (d.TradeRivalNo.isEmpty() || d.TradeRivalNo == QLatin1String("0") || d.FirstSettleType.isEmpty() ||
            d.SecondSettleType.isEmpty()) {
            SetMessage(QStringLiteral("交易对手或首次到期结算方式未输入。"));
            return false;
        }
        // Equal dates are refused too, so the term is at least one day when the break-even check
        // below gets it.
        if (d.SecondSettleDate <= d.FirstSettleDate) {
            SetMessage(QStringLiteral("到期交割日必须大于首次交割日。"));
            return false;
        }
        // Written as a negation so that a rate that is not a number is refused along with zero and
        // negative ones.
        if (!(d.Rate > 0)) {
            SetMessage(QStringLiteral("回购利率必须大于0。"));
            return false;
        }
        if (FloatEqual(d.Balance, 0)) {
            SetMessage(QStringLiteral("当前债券回购指令交易确认的成交金额为0。"));
            return false;
        }
        // Here the reason comes back as text and becomes the message, while the window's call
        // further down leaves the asking to the check itself. The result and text stay in members
        // for AfterConfirmed.
        PriceCheckPassed = instructions::CheckBreakEvenPrice(d.FundId, d.CombiId, d.EntrustDirection, d.InterCode, days,
                                                             d.Rate, actual, PriceCheckText, false);
        if (!PriceCheckPassed) {
            SetMessage(PriceCheckText);
            return false;
        }
    } else {
        // A settlement date that differs from the computed one is a question to the dealer, not a
        // refusal. The second date is computed from the first date as entered, so a first date
        // moved on purpose does not by itself raise both questions.
        if (AddTradeDays(d.TradeDate, d.SettleSpeed, QStringLiteral("5"), 1) != d.FirstSettleDate &&
            !Ask(QStringLiteral("首次交割日不是系统计算的日期") + QStringLiteral("，是否继续？")))
            return false;
        if (AddTradeDays(d.FirstSettleDate, d.RepoDays, QStringLiteral("5"), 1) != d.SecondSettleDate &&
            !Ask(QStringLiteral("到期交割日不是系统计算的日期") + QStringLiteral("，是否继续？")))
            return false;
        PriceCheckPassed = instructions::CheckBreakEvenPrice(d.FundId, d.CombiId, d.EntrustDirection, d.InterCode, days,
                                                             d.Rate, actual, PriceCheckText);
        // The check asks its own question.
        if (!PriceCheckPassed) {
            HasMessage = false;
            return false;
        }
        // The pledged value against the amount.
        if (!Bonds.empty()) {
            double value = 0;
            // Amounts count units of 100 face value, and the ratio is a fraction of it: 50,000 at
            // 0.9 is 50,000 * 100 * 0.9 = 4,500,000 yuan, shown as 450.0000万元.
            for (const RTargetBond& b : Bonds)
                value += b.Amount * 100 * b.Ratio;
            const QString wanValue = Grouped(value / 10000, 4), wanBalance = Grouped(d.Balance / 10000, 4);
            // Too little pledged value is refused outright for direction "6" when parameter 60534
            // is "0". In other cases, including too much value, the difference is put to the
            // dealer as a question below.
            if (d.EntrustDirection == QLatin1String("6") && value < d.Balance && Param(60534, "1") == QLatin1String("0")) {
                SetMessage(QStringLiteral("抵押债券成交总额(") + wanValue + QStringLiteral("万元)不得小于成交金额(") +
                           wanBalance + QStringLiteral("万元)！"));
                return false;
            }
            if (!FloatEqual(value, d.Balance) &&
                !Ask(QStringLiteral("抵押债券成交总额[") + wanValue + QStringLiteral("万元]不等于输入的成交金额[") +
                     wanBalance + QStringLiteral("万元]") + QStringLiteral("，是否继续？")))
                return false;
        } else if (d.EntrustDirection == QLatin1String("5")) {
            SetMessage(QStringLiteral("该条指令执行确认失败，缺少抵押券信息。请添加抵押券。"));
            return false;
        } else if (d.EntrustDirection == QLatin1String("6")) {
            // Without bonds direction "5" always fails, while direction "6" may go on if parameter
            // 10115 is "1", its default, and the dealer agrees.
            if (Param(10115, "1") != QLatin1String("1")) {
                SetMessage(QStringLiteral("该条指令执行确认失败，缺少抵押券信息！"));
                return false;
            }
            if (!Ask(QStringLiteral("当前银行间融券回购业务没有选择抵押债券") + QStringLiteral("，是否继续？")))
                return false;
        }
    }
    // Last, so that these checks see terms that have passed everything above.
    return ChecksAfterTerms(true);
}

// The cash of the fund's asset unit in the fund's currency, not of the single portfolio unit.
// CashKind "0" picks the T0 figure and other values the Tn figure; AmountKind is handed on to the
// query. No answer counts as 0, which the caller treats as a shortage.
double HGDealMgnt::QueryAvailableCash(const QString& CashKind, const QString& AmountKind)
{
    const RHGDeal& d = Deal;
    const RCombi* combi = cache::Combi(d.CombiId);
    orders::QIN_BALANCE_NEW in;
    in.l_fund_id = d.FundId;
    in.l_asset_id = combi ? combi->AssetId : 0;
    in.c_market_no = QStringLiteral("5");
    in.vc_currency_no = FundCurrency(d.FundId);
    std::unique_ptr<orders::QOUT_BALANCE_NEW> out;
    instructions::QueryEntrustEnableBalance(in, out, AmountKind, QStringLiteral("4"), QStringLiteral("1"),
                                            QStringLiteral("0"), QStringLiteral("1"));
    if (!out)
        return 0;
    return CashKind == QLatin1String("0") ? out->en_t0_balance : out->en_tn_balance;
}

// Fills Available for the whole list with one query instead of one per bond. Answers are matched
// to bonds by position, so the requests must be built in list order with none left out.
void HGDealMgnt::QueryBondAmounts(std::vector<RTargetBond>& List, const QString& AmountKind)
{
    if (List.empty())
        return;
    TMemStoreRef<IEntrustStockHolder> holders("Entruststockholder");
    // Owns the requests, while the array passed to the query holds bare pointers to them. It must
    // outlive the query; its growth moves the owning pointers but not the records they point to.
    std::vector<std::unique_ptr<orders::QIN_AMOUNT_NEW>> records;
    instructions::TAmountNewInArray ins;
    for (const RTargetBond& b : List) {
        auto in = std::make_unique<orders::QIN_AMOUNT_NEW>();
        in->c_entrust_direction = Deal.EntrustDirection;
        in->l_instruction_no = 0;
        in->l_daily_instruction_no = 0;
        in->l_basecombi_id = b.CombiId;
        in->vc_inter_code = b.InterCode;
        const REntrustStockHolder* h = holders.get() ? holders->GetStockHolder(b.FundId, QStringLiteral("5")) : nullptr;
        in->vc_stockholder_id = h ? cache::Text(h->StockholderId) : QString();
        in->vc_seat_no = h ? cache::Text(h->SeatId) : QString();
        in->c_invest_type = b.InvestType;
        ins.push_back(in.get());
        records.push_back(std::move(in));
    }
    instructions::TAmountNewOutArray outs;
    instructions::QueryEntrustEnableAmounts(ins, outs, QStringLiteral("2"), Deal.SettleSpeed, Deal.RepoDays);
    for (std::size_t i = 0; i < List.size(); ++i) {
        // A missing or short answer gives 0 available, so a bond the query did not answer for
        // shows up as a shortage and is not let through.
        const orders::QOUT_AMOUNT_NEW* o = i < outs.size() ? outs[i].get() : nullptr;
        List[i].Available = o ? double(AmountKind == QLatin1String("0") ? o->l_t0_amount : o->l_tn_amount) : 0;
    }
}

// Direction "5" is tested on the pledged bonds' position and direction "6" on cash, and both then
// go on to compare the bonds with the instruction. A direction other than these two returns false.
bool HGDealMgnt::CheckAvailable()
{
    const RHGDeal& d = Deal;
    const QString dir = d.EntrustDirection;
    const int config = dir == QLatin1String("5") ? 41202 : dir == QLatin1String("6") ? 41201 : 0;
    const auto deal = FindBusinessDealConfig(d.InterCode, dir, QString::number(d.SettleSpeed));
    // The business configuration chooses between T0 and Tn figures, separately for cash and bonds;
    // without one both use T0.
    const QString cashKind = deal ? deal->Flag1 : QStringLiteral("0");
    const QString amountKind = deal ? deal->Flag2 : QStringLiteral("0");
    if (dir == QLatin1String("5")) {
        // For a locked line of a listed class this ends the whole check, the comparison with the
        // instruction included.
        if (d.LockFlag == QLatin1String("1") && IsCodeInList(d.BusinClass, Param(60588, "")))
            return true;
        QueryBondAmounts(Bonds, amountKind);
        // Adds the investment type column. The row texts and the caption text further down must
        // change together, since their parts are matched by position.
        const bool withType = Param(40301, "0") == QLatin1String("1") || Param(40301, "0") == QLatin1String("true");
        QStringList forbidden, warned;
        for (const RTargetBond& b : Bonds) {
            // An amount equal to what is available passes, and bonds with no amount are passed
            // over.
            if (!(b.Amount > 0) || !(b.Amount > b.Available))
                continue;
            const RStockinfo* s = cache::Stock(b.InterCode);
            QStringList row{cache::FundName(b.FundId), CombiAssetName(QString::number(b.CombiId), TNameFallback::Empty)};
            if (withType)
                row << cache::DictionaryText(40351, b.InvestType);
            row << (s ? cache::Text(s->Name) : b.InterCode)
                << QStringLiteral("可用数量(") + Grouped(b.Available / 100, 2) + QStringLiteral(" 万元)") +
                       QStringLiteral("小于成交数量(") + Grouped(b.Amount / 100, 2) + QStringLiteral(" 万元)");
            // The fund control settings decide bond by bond whether a shortage forbids the deal or
            // merely warns.
            const bool forbid = instructions::IsFundPositionControlled(QStringLiteral("3"), QStringLiteral("2"),
                                                                       QString::number(b.CombiId), QString::number(config),
                                                                       QStringLiteral("5"), QStringLiteral("2"));
            (forbid ? forbidden : warned) << row.join(QLatin1Char('|'));
        }
        const QString spec = GetAccountCaption() + (withType
                                                        ? QStringLiteral("名称|80^单元名称|80^投资类型|80^证券名称|"
                                                                         "100^可用信息|350")
                                                        : QStringLiteral("名称|80^单元名称|80^证券名称|100^可用信息|350"));
        // One forbidden bond ends the check, and warnings are then not asked about. The list shown
        // already gives the reason, so the pending message is dropped.
        if (!forbidden.isEmpty()) {
            HasMessage = false;
            ShowErrorList(QStringLiteral("以下证券可用数量不足！"), spec, forbidden, 600, true);
            return false;
        }
        if (!warned.isEmpty() && !ShowErrorList(QStringLiteral("以下证券可用数量不足，是否继续？"), spec, warned, 600, true))
            return false;
        return CheckBondsAgainstInstruction();
    }
    if (dir == QLatin1String("6")) {
        // Same shortcut as for direction "5", but its classes come from parameter 60405.
        if (d.LockFlag == QLatin1String("1") && IsCodeInList(d.BusinClass, Param(60405, "")))
            return true;
        double cash = QueryAvailableCash(cashKind, QStringLiteral("0"));
        if (!FloatGreater(d.Balance, cash))
            return CheckBondsAgainstInstruction();
        QString text;
        // Until the time in parameter 60031, "140000" by default, a second look with amount kind
        // "1" may still cover the deal. From that time on, or with the switch off, the first
        // figure is final.
        if (Param(60030, "0") == QLatin1String("1") && GetServerTime() < Param(60031, "140000").toInt()) {
            cash = QueryAvailableCash(cashKind, QStringLiteral("1"));
            if (!FloatGreater(d.Balance, cash))
                return CheckBondsAgainstInstruction();
            text = Grouped(cash, 2);
        } else {
            text = Grouped(cash, 4);
        }
        // Set before the control is asked, because a refusal leaves this text as the reason and
        // the milder case reuses it as the question.
        SetMessage(QStringLiteral("回购金额(") + Grouped(d.Balance, 2) + QStringLiteral(" 元)不能大于可用金额(") + text +
                   QStringLiteral(" 元)"));
        if (instructions::IsFundPositionControlled(QStringLiteral("3"), QStringLiteral("1"), QString::number(d.CombiId),
                                                   QString::number(config), QStringLiteral("5"), QStringLiteral("2")))
            return false;
        return Ask(Message + QStringLiteral("，是否继续？")) && CheckBondsAgainstInstruction();
    }
    return false;
}

// Compares the chosen bonds with what the instruction still has to pledge, matching on fund, unit,
// investment type and code. Two things can be wrong, an amount over the remainder or a bond the
// instruction lacks, and each is raised at most once however many bonds are affected.
bool HGDealMgnt::CheckBondsAgainstInstruction()
{
    const RHGDeal& d = Deal;
    TKwDataSet q;
    OpenPledgeLeftAmounts(q, d.DailyInstructionNo, d.DailyModifyIndex);
    // An instruction without pledge records has nothing to compare with, so the choice stands.
    if (q.IsEmpty())
        return true;
    bool over = false, missing = false;
    for (const RTargetBond& b : Bonds) {
        // Both questions have been dealt with, so further bonds could add nothing.
        if (over && missing)
            break;
        bool found = false;
        double left = 0;
        // Starts from the top for each bond, as the previous search left the cursor at its match
        // or at the end.
        for (q.First(); !q.Eof(); q.Next())
            if (int(q.FieldByName(QStringLiteral("l_fund_id")).AsInteger()) == b.FundId &&
                int(q.FieldByName(QStringLiteral("l_basecombi_id")).AsInteger()) == b.CombiId &&
                q.FieldByName(QStringLiteral("c_invest_type")).AsString().trimmed() == b.InvestType &&
                q.FieldByName(QStringLiteral("vc_inter_code")).AsString().trimmed() == b.InterCode) {
                found = true;
                left = q.FieldByName(QStringLiteral("l_left_amount")).AsFloat();
                break;
            }
        // With 30,000 left, 30,000 passes and 40,000 counts as over.
        if (found && b.Amount > left && !over) {
            over = true;
            // "3" refuses, "2" asks, and other values, the default "1" among them, let the excess
            // pass without a word.
            const QString kind = Param(10501, "1");
            if (kind == QLatin1String("3")) {
                SetMessage(QStringLiteral("当前抵押券的券面金额已做超指令，系统设置不允许做超！"));
                return false;
            }
            if (kind == QLatin1String("2") &&
                !Ask(QStringLiteral("当前抵押券的券面金额已做超指令") + QStringLiteral("，是否继续？")))
                return false;
        } else if (!found && !missing) {
            missing = true;
            if (!Ask(QStringLiteral("当前设置的抵押券信息与指令中的抵押券信息不一致") +
                     QStringLiteral("这样可能会导致抵押券的可用计算不准确，是否继续操作？")))
                return false;
        }
    }
    return true;
}

// Counts this deal together with the amounts waiting for review and those already dealt, so that
// several entries cannot each pass alone and exceed the limit together. With 20,000,000 entered,
// 10,000,000 in review and 30,000,000 dealt, the total is 6,000万元; a limit of 5,500 leaves the
// decision to ToleranceAnswer.
bool HGDealMgnt::CheckTolerance()
{
    const RHGDeal& d = Deal;
    const double pending = BalanceInReview(d.TradeDate, d.DailyInstructionNo, d.DailyModifyIndex, d.EntrustDirection,
                                           d.CombiId);
    const double total = (d.Balance + pending + d.DealtBalance) / 10000;
    // A limit that does not read as a number becomes 0, so a positive total then counts as over
    // it.
    const double limit = instructions::GetToleranceLimit(QStringLiteral("2"), d.InstrBalance).toDouble() / 10000;
    if (!FloatGreater(total, limit))
        return true;
    const QString text = QStringLiteral("录入的待复核+已成交量(") + Grouped(total, 4) +
                         QStringLiteral("万元)不能超过指令容忍限量(") + Grouped(limit, 4) + QStringLiteral("万元)");
    return ToleranceAnswer(text);
}

// Sends the deal's terms to the risk trial. The common keys are filled first so that the repo's
// own values set here stand. The business class is fixed at "2", also for a line of class 'K'.
bool HGDealMgnt::RiskTrial(bool TrialOnly)
{
    const RHGDeal& d = Deal;
    orders::IN_RISK r;
    FillRiskKeys(r, TrialOnly);
    r.l_begin_date = r.l_end_date = d.TradeDate;
    r.c_busin_class = QStringLiteral("2");
    r.l_rival_id = int(StrToIntNoComma(d.TradeRivalNo));
    r.en_interest = 0;
    // The amount in whole units of 100 yuan, cut and not rounded: 12,345,678 gives 123,456. The
    // exact balance goes along separately.
    r.l_amount = std::trunc(d.Balance / 100);
    r.en_price = d.Rate;
    r.en_balance = d.Balance;
    r.l_currency_date = d.FirstSettleDate;
    r.l_backcurrency_date = d.SecondSettleDate;
    return SendRiskTrial(r, "2", TrialOnly);
}

// Stores the entry and its pledged bonds for review in one database block, so there is never an
// entry without its bonds. Mode "2" shows an entry that is already stored, so nothing is written
// for it and the result is false.
bool HGDealMgnt::SaveForReview()
{
    if (Mode == QLatin1String("2"))
        return false;
    const RHGDeal& d = Deal;
    // Each placeholder in the block needs a value under its name. Those not added here, such as
    // the day, deal number, serial, operator and fees, have to come from EntryValues.
    auto values = EntryValues();
    values << std::pair{QStringLiteral("balance"), QVariant(d.Balance)}
           << std::pair{QStringLiteral("rate"), QVariant(d.Rate)}
           << std::pair{QStringLiteral("second"), QVariant(d.SecondClearBalance)}
           << std::pair{QStringLiteral("firstdate"), QVariant(d.FirstSettleDate)}
           << std::pair{QStringLiteral("seconddate"), QVariant(d.SecondSettleDate)}
           << std::pair{QStringLiteral("days"), QVariant(d.RepoDays)}
           << std::pair{QStringLiteral("rival"), QVariant(qlonglong(StrToIntNoComma(d.TradeRivalNo)))}
           << std::pair{QStringLiteral("firsttype"), QVariant(d.FirstSettleType)}
           << std::pair{QStringLiteral("secondtype"), QVariant(d.SecondSettleType)};
    // The value list must follow the columns of ReviewEntryColumns and then those added here,
    // position by position. The check status is written as '1', one of the two that LoadDeal picks
    // up again.
    QString block =
        QStringLiteral("begin  ") + ReviewEntryColumns() +
        QStringLiteral(
            "C_CHECK_STATUS, EN_FEE_JS2, EN_FEE_JG, EN_FEE_GH, EN_FEE_JSDL, l_serial_no, "
            "vc_rivaltrader_name, l_rivalaccount_no) values (:tdate, :ttime, :dealno, :no, :fund, :combi, :invest, "
            ":direction, :code, :balance, :rate, :serialline, 0, 100, 100, :balance, 0, :second, 0, :firstdate, "
            ":seconddate, :days, :speed, :rival, :firsttype, :secondtype, '2', :remark, :idx, 0, 0, :op, '1', :js2, :jg, "
            "0.00, :jsdl, :serial, :trader, :account); ");
    for (std::size_t i = 0; i < Bonds.size(); ++i) {
        const RTargetBond& b = Bonds[i];
        // Numbers the placeholders from 1 so that bonds do not overwrite each other's values: the
        // first bond uses :bf1 to :br1, the second :bf2 to :br2. Day, deal number and serial are
        // shared with the entry, which is how LoadBonds finds the rows again.
        const QString n = QString::number(i + 1);
        block += QStringLiteral(" insert into tcheckdealhgmortagage (L_DATE, VC_DEAL_NO, L_FUND_ID, L_BASECOMBI_ID, "
                                "C_INVEST_TYPE, VC_INTER_CODE, L_MORTAGAGE_AMOUNT, EN_RATIO, L_SERIAL_NO, C_SPLIT_STATUS, "
                                "C_MORTAGAGE_SIDE, C_BAIL_TYPE) values (:tdate, :dealno, :bf%1, :bc%1, :bi%1, :bk%1, "
                                ":ba%1, :br%1, :serial, '1', '1', '1'); ")
                     .arg(n);
        values << std::pair{QStringLiteral("bf") + n, QVariant(b.FundId)}
               << std::pair{QStringLiteral("bc") + n, QVariant(b.CombiId)}
               << std::pair{QStringLiteral("bi") + n, QVariant(b.InvestType)}
               << std::pair{QStringLiteral("bk") + n, QVariant(b.InterCode)}
               << std::pair{QStringLiteral("ba") + n, QVariant(b.Amount)}
               << std::pair{QStringLiteral("br") + n, QVariant(b.Ratio)};
    }
    // Any error undoes the entry and all bonds, and raising it again keeps the failure from
    // looking like success to the caller.
    block += QStringLiteral(" commit; exception when others then rollback; raise; end;");
    SqlExec(block, values);
    // Comes after the commit, so that whoever reacts to the notice can already read the entry.
    instructions::NotifyDealCheckEntered({QString::number(d.TradeDate), QString::number(d.SerialNo)});
    return true;
}

// Packs the deal and its bonds for the deal service and returns the service call's result, with
// its text in Error. The bonds travel as extra fields Bond1, Bond2 and so on behind the fixed
// record.
int HGDealMgnt::SendRealDeal(QString& Error)
{
    const RHGDeal& d = Deal;
    TIN_REALDEAL r;
    FillRealDealKeys(r);
    r.ProductType = Param(40506, "0") == QLatin1String("1") ? 9 : 2;
    r.en_fee_js2 = d.FeeJs2;
    r.en_fee_jg = d.FeeJg;
    r.en_fee_gh = 0;
    r.en_fee_jsdl = d.FeeJsdl;
    r.en_balance = d.Balance;
    r.en_rate = d.Rate;
    r.c_first_settle_type = d.FirstSettleType;
    r.c_second_settle_type = d.SecondSettleType;
    r.l_first_settle_date = d.FirstSettleDate;
    r.l_second_settle_date = d.SecondSettleDate;
    r.en_first_clear_balance = d.FirstClearBalance;
    r.en_second_clear_balance = d.SecondClearBalance;
    r.l_trade_rival_no = int(StrToIntNoComma(d.TradeRivalNo));
    // Must equal the number of Bond fields added below, as both describe the same list.
    r.BondCount = int(Bonds.size());
    TBiz2Packer p;
    p.BeginPack();
    PackObjectFields(&r, &p, 12);
    // All fields are declared before the first value is written, so the bonds need one loop here
    // for the fields and another for their contents. Three bonds give Bond1 to Bond3, each
    // declared with width 100.
    for (std::size_t i = 0; i < Bonds.size(); ++i)
        p.AddStrField(QStringLiteral("Bond") + QString::number(i + 1), 100);
    PackObjectValues(&r, &p);
    for (std::size_t i = 0; i < Bonds.size(); ++i)
        p.FindField(QStringLiteral("Bond") + QString::number(i + 1))->SetValue(BondFieldText(Bonds[i]));
    p.EndPack();
    return CallPackedDealService(QStringLiteral("svc_realdeal"), p, Error);
}

// Passes the break-even text on with the instruction's keys when the check passed but still had
// something to say. An empty or blank text means there is nothing to hand on, and a failed check
// is left out.
void HGDealMgnt::AfterConfirmed()
{
    const RHGDeal& d = Deal;
    if (PriceCheckPassed && !PriceCheckText.trimmed().isEmpty())
        instructions::AfterInstrDirect(d.DailyInstructionNo, d.DailyModifyIndex, d.FundId, d.CombiId,
                                       QStringLiteral("[质押式回购]") + PriceCheckText, 0, 1);
}

}  // namespace bank
