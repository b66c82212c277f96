/*
 * Takes one deal through load, check and confirmation, with Values holding its figures between the
 * calls and LastError the text of a refusal. Load fills Values from an instruction line (Source
 * "1") or from a filed review, and decides whether the deal needs a second operator. Confirm then
 * runs CheckDeal, takes a number, checks cash and bonds, fixes the sign of the fee, and either
 * files a review row or sends the deal to the booking service. A filed review comes back through
 * Load with Source "2" and goes through Confirm again, which books it and updates its status.
 * TraceBack stands apart and needs just the keys that Load has set.
 */
#include "otc/primary/primarymarketdeal.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/middleware/layouts/outbusiinterface.h"
#include "framework/data/middleware/recordcall.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"
#include "instructions/shared/instrenable.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace otc {

namespace cache = instructions::cache;

namespace {

// Masks for the figures shown in messages: 1234567 reads "1,234,567" as a quantity and
// "1,234,567.00" as money.
const QString kAmount = QStringLiteral("#,##0");
const QString kMoney = QStringLiteral("#,##0.00");

// The login operator as text; the SQL parameters and the booking record convert it with toInt,
// which gives 0 for text that is not a number.
QString Operator()
{
    QString no;
    GetOperatorNo(no);
    return no;
}

// Matches whole entries of a semicolon list, so "1" is found in "1;4" but not in "14;2". An empty
// Item is refused first, which lets CheckDeal pass in the empty status of a missing row and get
// false.
bool InList(const QString& Item, const QString& List)
{
    return !Item.isEmpty() && List.split(QLatin1Char(';')).contains(Item);
}

bool Ask(const QString& Text)
{
    return ShowYesNoBox(1, Text, QStringLiteral("提示"));
}

// Runs a bound statement; raises the data layer's error.
int Exec(const QString& Sql, const QList<QPair<const char*, QVariant>>& Params)
{
    // Runs synchronously and binds each value by name, so texts such as the remark never become
    // part of the statement. SaveRelativeCode and InsertCheckRecord turn an exception from here
    // into LastError; SetCheckStatus lets it through.
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(Sql);
    for (const auto& [name, value] : Params)
        q.ParamByName(QString::fromLatin1(name)).Value = value;
    return q.ExecSQL();
}

// Reads the shared security cache, not the database, so a code just written shows here once the
// cache has been refreshed. A security that is not cached gives an empty text, the same as one
// without a code.
QString CachedRelativeCode(const QString& InterCode)
{
    const RStockinfo* s = cache::Stock(InterCode);
    return s ? cache::Text(s->AssetRelativeCode).trimmed() : QString();
}

}  // namespace

// The flag is needed just for the strict-control lookup in CheckEnable; an unknown direction gives
// 0 and is not refused here.
int PrimaryMarketDeal::BusinFlagOf(const QString& Direction)
{
    if (Direction == QLatin1String("J"))
        return 40335;
    if (Direction == QLatin1String("K"))
        return 40321;
    if (Direction == QLatin1String("L"))
        return 40333;
    return 0;
}

// Both queries feed one reading block by column position, so their select lists must stay aligned
// from column 0 to 33. Adding a column in the middle of one list shifts the fields read after it;
// new columns belong at the end. Without a row the result is false and Values keeps its former
// content, although Source has already changed.
bool PrimaryMarketDeal::Load(const QString& NewSource, int Date, int DailyNo, int ModifyIndex, int StockSerialNo,
                             int ConfirmNo)
{
    Source = NewSource;
    // Direct mode is switched off by each load, so a caller that wants it must set DirectConfirm
    // after Load returns.
    DirectConfirm = false;
    TKwDataSet q;
    q.SetSyncReq(true);
    // Any Source other than "1" reads the review row, while the status check in CheckDeal and the
    // marking in Confirm apply to exactly "2".
    const bool record = Source != QLatin1String("1");
    if (record) {
        // The review is found by its number and day alone; DailyNo, ModifyIndex and StockSerialNo
        // are not used on this path and come from the row instead. Status '1' is what
        // InsertCheckRecord files and '5' what Confirm sets after a failed booking, so a failed
        // review can be loaded and tried again.
        q.SetSQLText(QStringLiteral(
            "select a.l_confirm_no, a.l_date, a.l_daily_instruction_no, a.l_index_daily_modify, a.c_busin_class, "
            "a.l_fund_id, a.l_basecombi_id, a.c_invest_type, a.vc_inter_code, a.c_entrust_direction, a.en_balance, "
            "a.en_amount, a.en_price, a.en_fee_ratio, a.en_fee, a.l_rival_id, a.c_fee_deal_type, a.c_settle_type, "
            "a.l_settle_date, a.vc_rivaltrader_name, a.l_rivalaccount_no, a.vc_remark, a.l_input_operator, "
            "b.c_instruction_level, b.vc_summary, b.l_operator_no, b.l_direct_instead_operator, b.l_direct_operator, "
            "c.c_trade_type, c.c_deal_execute_status, c.l_begin_date, c.l_end_date, b.c_lock_flag, c.l_stock_serial_no "
            "from tcheckoutconfirm a, tinstruction b, tinstructionstock c where a.l_confirm_no = :confirm and "
            "a.l_date = :day and a.c_check_status in ('1', '5') and b.l_date = a.l_date and "
            "b.l_daily_instruction_no = a.l_daily_instruction_no and b.l_index_daily_modify = a.l_index_daily_modify and "
            "c.l_date = a.l_date and c.l_daily_instruction_no = a.l_daily_instruction_no and "
            "c.l_index_daily_modify = a.l_index_daily_modify and c.l_basecombi_id = a.l_basecombi_id"));
        q.ParamByName(QStringLiteral("confirm")).Value = ConfirmNo;
        q.ParamByName(QStringLiteral("day")).Value = Date;
    } else {
        // Proposes what is left of the line: ordered less today's and earlier deals, so 10,000
        // ordered with 2,000 and 3,000 dealt gives 5,000. The fee ratio is the fee over the face
        // value of the whole line: a fee of 500 on 10,000 pieces of face value 100 gives 500 /
        // 1,000,000 = 0.0005, and a zero product gives 0 instead of a division error. The sign of
        // the fee picks its type: above 0 is '1', zero is '3', below 0 is '2'.
        q.SetSQLText(QStringLiteral(
            "select 0, a.l_date, a.l_daily_instruction_no, a.l_index_daily_modify, a.c_busin_class, b.l_fund_id, "
            "b.l_basecombi_id, b.c_invest_type, b.vc_inter_code, b.c_entrust_direction, "
            "b.en_balance - nvl(b.en_today_deal_balance, 0) - nvl(b.en_total_deal_balance, 0), "
            "b.l_amount - nvl(b.l_today_deal_amount, 0) - nvl(b.l_total_deal_amount, 0), b.en_price1, "
            "decode(nvl(c.en_face_values, 0) * b.l_amount, 0, 0, abs(nvl(b.en_fee_stock, 0)) / "
            "(c.en_face_values * b.l_amount)), nvl(b.en_fee_stock, 0), b.l_trade_rival_no, "
            "decode(sign(nvl(b.en_fee_stock, 0)), 1, '1', 0, '3', '2'), b.c_first_settle_type, b.l_first_settle_date, "
            "b.vc_rivaltrader_name, b.l_rivalaccount_no, '', '', a.c_instruction_level, a.vc_summary, a.l_operator_no, "
            "a.l_direct_instead_operator, a.l_direct_operator, b.c_trade_type, b.c_deal_execute_status, b.l_begin_date, "
            "b.l_end_date, a.c_lock_flag, b.l_stock_serial_no, b.en_balance, b.l_amount, b.en_interest "
            "from tinstruction a, tinstructionstock b, tstockinfo c where a.l_date = :day and "
            "a.l_daily_instruction_no = :no and a.l_index_daily_modify = :modify and b.l_date = a.l_date and "
            "b.l_daily_instruction_no = a.l_daily_instruction_no and b.l_index_daily_modify = a.l_index_daily_modify and "
            "b.l_stock_serial_no = :serial and c.vc_inter_code = b.vc_inter_code"));
        q.ParamByName(QStringLiteral("day")).Value = Date;
        q.ParamByName(QStringLiteral("no")).Value = DailyNo;
        q.ParamByName(QStringLiteral("modify")).Value = ModifyIndex;
        q.ParamByName(QStringLiteral("serial")).Value = StockSerialNo;
    }
    q.Open();
    if (q.IsEmpty())
        return false;
    const auto text = [&](int i) { return q.Fields(i).AsString().trimmed(); };
    const auto real = [&](int i) { return q.Fields(i).AsFloat(); };
    const auto integer = [&](int i) { return int(q.Fields(i).AsInteger()); };
    RPrimaryMarketDeal& v = Values;
    v = RPrimaryMarketDeal{};
    v.l_date = Date;
    // On the review path the instruction keys come from the row, on the line path from the
    // arguments; the later queries and updates depend on these keys.
    v.l_daily_instruction_no = record ? integer(2) : DailyNo;
    v.l_index_daily_modify = record ? integer(3) : ModifyIndex;
    v.l_stock_serial_no = record ? integer(33) : StockSerialNo;
    v.l_confirm_no = record ? ConfirmNo : 0;
    v.c_busin_class = text(4);
    v.l_fund_id = integer(5);
    v.l_basecombi_id = integer(6);
    v.c_invest_type = text(7);
    v.vc_inter_code = text(8);
    v.c_entrust_direction = text(9);
    // The remainders start equal to the proposed figures and stay fixed while the user edits
    // en_balance and en_amount, which gives CheckDeal its upper bound. For a review they are the
    // filed figures, not the remainder of the line.
    v.en_balance = v.RemainBalance = real(10);
    v.en_amount = v.RemainAmount = real(11);
    v.en_price1 = real(12);
    // Fee and ratio are held without sign here, since a fee of type "2" is stored as a negative
    // number. Confirm puts the sign back from c_fee_deal_type.
    v.en_fee_ratio = std::fabs(real(13));
    v.en_fee = std::fabs(real(14));
    v.l_rival_id = text(15);
    v.c_fee_deal_type = text(16);
    v.c_settle_type = text(17);
    v.SettleDate = integer(18);
    v.vc_rivaltrader_name = text(19);
    v.l_rivalaccount_no = text(20);
    v.c_instruction_level = text(23);
    v.vc_summary = text(24);
    v.l_operator_no = text(25);
    v.l_direct_instead_operator = text(26);
    v.l_direct_operator = text(27);
    v.c_trade_type = text(28);
    v.c_deal_execute_status = text(29);
    v.l_begin_date = integer(30);
    v.l_end_date = integer(31);
    v.c_lock_flag = text(32);
    // Two copies of the code: RelativeCode may be edited, CachedRelativeCode remembers the loaded
    // value so that SaveRelativeCode can tell whether a write is needed.
    v.CachedRelativeCode = v.RelativeCode = CachedRelativeCode(v.vc_inter_code);
    // The remark and the entering operator exist just for a filed review. Interest is column 36 of
    // the line query; the review query ends at 33, so en_interest stays 0 there.
    if (record) {
        v.vc_remark = text(21);
        v.l_input_operator = text(22);
    } else {
        v.en_interest = real(36);
        v.vc_remark.clear();
    }
    // Review is needed when the parameter text contains the business class. The test for an empty
    // class matters because contains() is true for an empty string, which would send a deal
    // without a class to review.
    NeedCheck = !DirectConfirm && GetSysParameterText(60037, QString()).contains(v.c_busin_class) &&
                !v.c_busin_class.isEmpty();
    return true;
}

// Writes the valuation code back to the security if it was changed since Load. A blank code is
// refused before the comparison, so a security that never had one cannot pass as unchanged.
bool PrimaryMarketDeal::SaveRelativeCode()
{
    RPrimaryMarketDeal& v = Values;
    if (v.RelativeCode.trimmed().isEmpty()) {
        LastError = QStringLiteral("估值关联代码为空，请维护！");
        return false;
    }
    if (v.RelativeCode == v.CachedRelativeCode)
        return true;
    try {
        // The update touches the security's row of the current business date, not of the
        // instruction's date.
        Exec(QStringLiteral("update tstockinfo set vc_asset_relative_code = :code where l_date = :day and "
                            "vc_inter_code = :inter"),
             {{"code", v.RelativeCode}, {"day", GetBusinessDate()}, {"inter", v.vc_inter_code}});
        // The refresh must follow the update: CheckDeal reads the code again from the shared cache
        // and would refuse the deal if the cache still held an empty one.
        RefreshSharedTable(QStringLiteral("TStockInfo|") + v.vc_inter_code);
    } catch (const std::exception& e) {
        LastError = QString::fromUtf8(e.what());
        return false;
    }
    // Remembering the saved code makes a second call with the same value return without another
    // write.
    v.CachedRelativeCode = v.RelativeCode;
    return true;
}

// Sums the reviews still waiting (status '1' or '5') for the same instruction, security,
// combination and investment type. These are filed but not booked, so CheckDeal adds them to the
// new deal before comparing with the remainder. With nothing waiting, nvl turns the null sums into
// 0.
void PrimaryMarketDeal::GetPendingTotals(double& Amount, double& Balance)
{
    const RPrimaryMarketDeal& v = Values;
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral(
        "select nvl(sum(en_amount), 0), nvl(sum(en_balance), 0) from tcheckoutconfirm where l_date = :day and "
        "l_daily_instruction_no = :no and l_index_daily_modify = :modify and vc_inter_code = :inter and "
        "l_basecombi_id = :combi and c_invest_type = :invest and c_check_status in ('1', '5')"));
    q.ParamByName(QStringLiteral("day")).Value = v.l_date;
    q.ParamByName(QStringLiteral("no")).Value = v.l_daily_instruction_no;
    q.ParamByName(QStringLiteral("modify")).Value = v.l_index_daily_modify;
    q.ParamByName(QStringLiteral("inter")).Value = v.vc_inter_code;
    q.ParamByName(QStringLiteral("combi")).Value = v.l_basecombi_id;
    q.ParamByName(QStringLiteral("invest")).Value = v.c_invest_type;
    q.Open();
    Amount = q.IsEmpty() ? 0 : q.Fields(0).AsFloat();
    Balance = q.IsEmpty() ? 0 : q.Fields(1).AsFloat();
}

// Runs from cheap input checks to database checks and ends with the questions to the user, so
// nobody is asked about a deal that would be refused anyway. It also has effects: the valuation
// code is saved early and stays saved if a later check refuses, and the lock flag in Values is
// renewed.
int PrimaryMarketDeal::CheckDeal()
{
    // An empty or "0" counterparty both mean none chosen, since a missing number can arrive in
    // either form.
    RPrimaryMarketDeal& v = Values;
    // A counterparty and a settle type, the valuation code kept, the right to entrust.
    if (v.l_rival_id.isEmpty() || v.l_rival_id == QLatin1String("0") || v.c_settle_type.isEmpty()) {
        LastError = QStringLiteral("交易对手或结算方式未输入！");
        return -1;
    }
    if (!SaveRelativeCode())
        return -1;
    QString msg;
    if (!CheckEntrustRights(v.l_basecombi_id, v.vc_inter_code, v.c_entrust_direction, QString(), msg, v.c_busin_class,
                            v.c_invest_type)) {
        LastError = msg;
        return -1;
    }
    // The instruction still open and not fully executed.
    LastError.clear();
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral(
        "select b.c_instruction_status, a.c_deal_execute_status, b.c_lock_flag from tinstructionstock a, tinstruction b "
        "where a.l_daily_instruction_no = :no and a.l_index_daily_modify = :modify and a.l_stock_serial_no = :serial and "
        "a.l_basecombi_id = :combi and a.c_invest_type = :invest and b.l_daily_instruction_no = a.l_daily_instruction_no "
        "and b.l_index_daily_modify = a.l_index_daily_modify"));
    q.ParamByName(QStringLiteral("no")).Value = v.l_daily_instruction_no;
    q.ParamByName(QStringLiteral("modify")).Value = v.l_index_daily_modify;
    q.ParamByName(QStringLiteral("serial")).Value = v.l_stock_serial_no;
    q.ParamByName(QStringLiteral("combi")).Value = v.l_basecombi_id;
    q.ParamByName(QStringLiteral("invest")).Value = v.c_invest_type;
    q.Open();
    // A missing row leaves both statuses empty, and InList is false for an empty item, so a
    // vanished line is refused by the same test as a closed one.
    const QString status = q.IsEmpty() ? QString() : q.Fields(0).AsString().trimmed();
    const QString execute = q.IsEmpty() ? QString() : q.Fields(1).AsString().trimmed();
    // The lock may have changed since Load; Confirm uses this fresh flag to decide whether a cash
    // deal skips the availability check.
    if (!q.IsEmpty())
        v.c_lock_flag = q.Fields(2).AsString().trimmed();
    if (!InList(execute, QStringLiteral("1;2")) || !InList(status, QStringLiteral("1;4"))) {
        LastError = QStringLiteral("该条指令状态不对,不能执行确认");
        return -1;
    }
    // A review only of a record that waits for one.
    if (Source == QLatin1String("2")) {
        // The status is read again because another operator may have finished this review after it
        // was loaded; a missing row gives an empty status and is refused too.
        TKwDataSet c;
        c.SetSyncReq(true);
        c.SetSQLText(QStringLiteral("select c_check_status from tcheckoutconfirm where l_confirm_no = :confirm and "
                                    "l_date = :day"));
        c.ParamByName(QStringLiteral("confirm")).Value = v.l_confirm_no;
        c.ParamByName(QStringLiteral("day")).Value = v.l_date;
        c.Open();
        const QString check = c.IsEmpty() ? QString() : c.Fields(0).AsString().trimmed();
        if (check != QLatin1String("1") && check != QLatin1String("5")) {
            LastError = QStringLiteral("该条复核记录状态不对，不能复核！");
            return -1;
        }
    }
    // A valuation code, a fee where it is paid apart, and figures above 0.
    if (CachedRelativeCode(v.vc_inter_code).isEmpty()) {
        LastError = QStringLiteral("估值关联代码为空，请维护！");
        return -1;
    }
    // Types "1" and "2" both require a fee; type "3", which Load gives to a line without one,
    // passes with 0. The test looks for zero and not for the sign, since Confirm may already have
    // made a type "2" fee negative in an earlier attempt.
    if (FloatEqual(v.en_fee, 0) && v.c_fee_deal_type == QLatin1String("1")) {
        LastError = QStringLiteral("手续费不另返，手续费必须大于0！");
        return -1;
    }
    if (FloatEqual(v.en_fee, 0) && v.c_fee_deal_type == QLatin1String("2")) {
        LastError = QStringLiteral("手续费另返，手续费必须大于0！");
        return -1;
    }
    if (!FloatGreater(v.en_amount, 0) || !FloatGreater(v.en_balance, 0)) {
        LastError = QStringLiteral("成交数量/成交金额必须大于0！");
        return -1;
    }
    // A direct confirmation skips the instruction's bounds.
    if (DirectConfirm)
        return 0;
    // An entry for review counts what waits for review with it.
    double pendingAmount = 0, pendingBalance = 0;
    // In the other cases both totals stay 0 and the comparisons below use the deal alone. A review
    // must not count the waiting rows, because its own row is among them and would be counted
    // twice.
    if (Source == QLatin1String("1") && NeedCheck)
        GetPendingTotals(pendingAmount, pendingBalance);
    // The deal within the instruction by the system's control: refused, or asked.
    const QString control = GetSysParameterText(10501, QStringLiteral("1")).trimmed();
    // Only "2" (ask) and "3" (refuse) apply the bounds; any other value, including the default
    // "1", lets the deal pass without them.
    if (control != QLatin1String("2") && control != QLatin1String("3"))
        return 0;
    // Turns a breach into the result: -1 under control "3", otherwise the user's answer, 0 to go
    // on or -2 to stop. LastError keeps the text without the question added to it.
    const auto breach = [&](const QString& Text) {
        LastError = Text;
        if (control == QLatin1String("3"))
            return -1;
        return Ask(Text + QStringLiteral("，是否继续？")) ? 0 : -2;
    };
    // Quantity comes first, then money, and a refusal of the first ends the check. With 1,000
    // left, 600 waiting and a deal of 500, 1,100 exceeds 1,000 and is a breach, though 500 alone
    // would fit. The two branches differ in the message, which names the waiting quantity when
    // there is one.
    int r = 0;
    if (FloatGreater(pendingAmount, 0) && FloatGreater(v.en_amount + pendingAmount, v.RemainAmount))
        r = breach(QStringLiteral("成交数量+待复核数量【") + FormatFloatMask(v.en_amount + pendingAmount, kAmount) +
                   QStringLiteral("】不得大于指令剩余数量【") + FormatFloatMask(v.RemainAmount, kAmount) +
                   QStringLiteral("】"));
    else if (!FloatGreater(pendingAmount, 0) && FloatGreater(v.en_amount, v.RemainAmount))
        r = breach(QStringLiteral("成交数量【") + FormatFloatMask(v.en_amount, kAmount) +
                   QStringLiteral("】不得大于指令剩余数量【") + FormatFloatMask(v.RemainAmount, kAmount) +
                   QStringLiteral("】"));
    if (r != 0)
        return r;
    if (FloatGreater(pendingBalance, 0) && FloatGreater(v.en_balance + pendingBalance, v.RemainBalance))
        r = breach(QStringLiteral("成交金额+待复核金额【") + FormatFloatMask(v.en_balance + pendingBalance, kMoney) +
                   QStringLiteral("】不得大于指令剩余金额【") + FormatFloatMask(v.RemainBalance, kMoney) +
                   QStringLiteral("】"));
    else if (!FloatGreater(pendingBalance, 0) && FloatGreater(v.en_balance, v.RemainBalance))
        r = breach(QStringLiteral("成交金额【") + FormatFloatMask(v.en_balance, kMoney) +
                   QStringLiteral("】不得大于指令剩余金额【") + FormatFloatMask(v.RemainBalance, kMoney) +
                   QStringLiteral("】"));
    // An accepted question leaves its text in LastError, so it is cleared for a deal that passes.
    if (r == 0)
        LastError.clear();
    return r;
}

// Returns the fund's available cash for same-day settlement when SettleDays is 0, and the
// later-day figure for any other value. CheckEnable calls it with AmountType "0" first and may
// repeat it with "1". A query without a result counts as 0 available, so the shortage path is
// taken instead of the deal passing unchecked.
double PrimaryMarketDeal::QueryEnableBalance(int SettleDays, const QString& AmountType)
{
    const RPrimaryMarketDeal& v = Values;
    instructions::QIN_BALANCE_NEW in;
    in.l_fund_id = v.l_fund_id;
    const RCombi* combi = cache::Combi(v.l_basecombi_id);
    // A combination missing from the cache leaves the asset unit at 0.
    in.l_asset_id = combi ? combi->AssetId : 0;
    in.c_market_no = QStringLiteral("5");
    // The fund's money is kept in the bond's currency.
    const RStockinfo* stock = cache::Stock(v.vc_inter_code);
    // The first character is tested because a cached security can have an empty currency; that
    // case, like a missing security, falls back to CNY.
    in.vc_currency_no = stock && *stock->Currency ? cache::Text(stock->Currency) : QStringLiteral("CNY");
    std::unique_ptr<orders::QOUT_BALANCE_NEW> out;
    instructions::QueryEntrustEnableBalance(in, out, AmountType, QStringLiteral("4"), QStringLiteral("1"),
                                            QStringLiteral("0"), QStringLiteral("1"));
    if (!out)
        return 0;
    return SettleDays == 0 ? out->en_t0_balance : out->en_tn_balance;
}

// Returns the same-day quantity of the security available to the combination. No result counts as
// 0, so a bond delivery then goes to the shortage handling in CheckEnable.
double PrimaryMarketDeal::QueryEnableAmount()
{
    const RPrimaryMarketDeal& v = Values;
    instructions::QIN_AMOUNT_NEW in;
    in.c_entrust_direction = v.c_entrust_direction;
    in.l_basecombi_id = v.l_basecombi_id;
    in.vc_inter_code = v.vc_inter_code;
    in.vc_stockholder_id = QStringLiteral("HOLDER5");
    in.vc_seat_no = QStringLiteral("SEAT5");
    in.c_invest_type = v.c_invest_type;
    std::unique_ptr<orders::QOUT_AMOUNT_NEW> out;
    instructions::QueryEntrustEnableAmount(in, out, v.c_busin_class, -1, -1);
    return out ? out->l_t0_amount : 0;
}

// Compares the deal with available cash or bonds, depending on which side the direction uses up. A
// shortage of cash can be accepted by the user, a shortage of bonds just where strict control is
// off. After a yes the text stays in LastError until Confirm clears it on booking; a no gives
// false, which Confirm returns as -1.
bool PrimaryMarketDeal::CheckEnable()
{
    const RPrimaryMarketDeal& v = Values;
    // A type "1" fee is taken off the cash to be paid: 1,000,000 with a fee of 5,000 needs
    // 995,000. For the other types the full balance must be there.
    const double cash = v.c_fee_deal_type == QLatin1String("1") ? v.en_balance - v.en_fee : v.en_balance;
    const int flag = BusinFlagOf(v.c_entrust_direction);
    const QString market = cache::StockMarket(v.vc_inter_code).isEmpty() ? QStringLiteral("5")
                                                                         : cache::StockMarket(v.vc_inter_code);
    const bool paysCash = cache::CashSide(market, v.c_entrust_direction) == QLatin1String("2");
    const bool givesBonds = cache::PositionSide(market, v.c_entrust_direction) == QLatin1String("2");
    const int business = GetBusinessDate();
    // A settlement date that is unset, past or today gives 0 and so the same-day cash figure. With
    // a count of 2 or more the cash test below is skipped altogether.
    const int days = v.SettleDate > business ? CountMarketTradeDays(business, v.SettleDate, v.vc_inter_code) : 0;
    if (paysCash && FloatGreater(cash, 0) && days < 2) {
        double available = QueryEnableBalance(days, QStringLiteral("0"));
        if (FloatLess(available, cash)) {
            // The second query needs parameter 60030 set to "1" and a server time before 60031,
            // 140000 by default. Both are compared as integers, so a value of 60031 that is not a
            // number becomes 0 and rules the second query out.
            const bool second = GetSysParameterText(60030, QStringLiteral("0")).trimmed() == QLatin1String("1") &&
                                GetServerTime() < GetSysParameterText(60031, QStringLiteral("140000")).trimmed().toInt();
            // Replaces the first figure, so the message below shows the amount that was finally
            // compared.
            if (second)
                available = QueryEnableBalance(days, QStringLiteral("1"));
            if (FloatLess(available, cash)) {
                LastError = QStringLiteral("可用金额【") + FormatFloatMask(available, kMoney) + QStringLiteral("元】") +
                            QStringLiteral("小于确认金额【") + FormatFloatMask(cash, kMoney) + QStringLiteral("元】");
                if (!Ask(LastError + QStringLiteral("，是否继续？")))
                    return false;
            }
        }
    }
    if (givesBonds && FloatGreater(v.en_amount, 0)) {
        const double available = QueryEnableAmount();
        if (FloatGreater(v.en_amount, available)) {
            LastError = QStringLiteral("可用数量【") + FormatFloatMask(available, kAmount) + QStringLiteral("张】") +
                        QStringLiteral("小于确认数量【") + FormatFloatMask(v.en_amount, kAmount) + QStringLiteral("张】");
            // Strict control refuses at once and leaves the reason in LastError; otherwise the
            // user decides.
            if (instructions::IsStrictEnableControl(QStringLiteral("3"), QStringLiteral("2"), v.l_basecombi_id, flag,
                                                    QStringLiteral("5"), QStringLiteral("D")))
                return false;
            if (!Ask(LastError + QStringLiteral("，是否继续？")))
                return false;
        }
    }
    return true;
}

// Files the deal as a waiting review with status '1'. Confirm must have set l_confirm_no and the
// sign of the fee before: the number is how Load finds the row again, and the fee is stored
// signed. A database error becomes LastError and false.
bool PrimaryMarketDeal::InsertCheckRecord()
{
    const RPrimaryMarketDeal& v = Values;
    try {
        // Filed as the login operator; the counterparty's trader and account go with it, 0 for none.
        Exec(QStringLiteral(
                 "insert into tcheckoutconfirm (l_date, l_confirm_no, l_daily_instruction_no, l_index_daily_modify, "
                 "c_busin_class, c_busin_pro_type, c_check_status, l_input_operator, l_fund_id, l_basecombi_id, "
                 "c_invest_type, vc_inter_code, c_entrust_direction, c_market_no, en_balance, en_amount, en_price, en_fee, "
                 "en_fee_ratio, c_fee_deal_type, l_rival_id, c_settle_type, l_settle_date, vc_remark, vc_rivaltrader_name, "
                 "l_rivalaccount_no) values (:day, :confirm, :no, :modify, :class, '1', '1', :op, :fund, :combi, "
                 ":invest, :inter, :dir, '5', :balance, :amount, :price, :fee, :ratio, :feetype, :rival, :settle, "
                 ":settledate, :remark, :trader, :account)"),
             {{"day", v.l_date},
              {"confirm", v.l_confirm_no},
              {"no", v.l_daily_instruction_no},
              {"modify", v.l_index_daily_modify},
              {"class", v.c_busin_class},
              {"op", Operator().toInt()},
              {"fund", v.l_fund_id},
              {"combi", v.l_basecombi_id},
              {"invest", v.c_invest_type},
              {"inter", v.vc_inter_code},
              {"dir", v.c_entrust_direction},
              {"balance", v.en_balance},
              {"amount", v.en_amount},
              {"price", v.en_price1},
              {"fee", v.en_fee},
              {"ratio", v.en_fee_ratio},
              {"feetype", v.c_fee_deal_type},
              {"rival", v.l_rival_id.toInt()},
              {"settle", v.c_settle_type},
              {"settledate", v.SettleDate},
              {"remark", v.vc_remark},
              {"trader", v.vc_rivaltrader_name},
              {"account", v.l_rivalaccount_no.toInt()}});
    } catch (const std::exception& e) {
        LastError = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

// Records the result of a review with the login operator and the business date. The status
// condition limits the change to a row still at '1' or '5', so a finished review is not
// overwritten. A database error is not caught here and leaves Confirm as an exception.
void PrimaryMarketDeal::SetCheckStatus(const QString& Status)
{
    const RPrimaryMarketDeal& v = Values;
    Exec(QStringLiteral("update tcheckoutconfirm set c_check_status = :status, l_check_operator = :op, l_check_date = "
                        ":today where l_confirm_no = :confirm and l_date = :day and l_daily_instruction_no = :no and "
                        "l_index_daily_modify = :modify and c_check_status in ('1', '5')"),
         {{"status", Status},
          {"op", Operator().toInt()},
          {"today", GetBusinessDate()},
          {"confirm", v.l_confirm_no},
          {"day", v.l_date},
          {"no", v.l_daily_instruction_no},
          {"modify", v.l_index_daily_modify}});
}

// The order matters: the checks come before a number is taken, and the number and the sign of the
// fee before filing or booking. A deal that needs review is handled in two runs, the first filing
// it with Source "1", the second booking it with Source "2".
int PrimaryMarketDeal::Confirm()
{
    const int checked = CheckDeal();
    if (checked < 0)
        return checked;
    RPrimaryMarketDeal& v = Values;
    // A new deal takes the next confirmation number.
    if (v.l_confirm_no == 0) {
        QVariant next;
        SelectSqlValue(QStringLiteral("select seqOutDealNo.nextval from dual"), 20, next);
        v.l_confirm_no = next.toInt();
    }
    // The availability, unless a locked cash deal skips it or a review will check it.
    if (!DirectConfirm) {
        // The skip needs all three together: the class in parameter 60405, the lock flag "1" read
        // by CheckDeal, and a direction that pays cash. A locked deal that delivers bonds is still
        // checked.
        const bool paysCash = cache::CashSide(QStringLiteral("5"), v.c_entrust_direction) == QLatin1String("2");
        const bool lockedSkip = GetSysParameterText(60405, QString()).contains(v.c_busin_class) &&
                                v.c_lock_flag == QLatin1String("1") && paysCash;
        // Nothing is booked while filing, so the check is left to the reviewer's run, where Source
        // is "2" and this is false.
        const bool reviewLater = Source == QLatin1String("1") && NeedCheck;
        if (!lockedSkip && !reviewLater && !CheckEnable())
            return -1;
    }
    // A fee paid back is negative.
    v.en_fee_ratio = std::fabs(v.en_fee_ratio);
    // Type "2" turns a fee of 500 into -500, the other types give 500. Taking the absolute value
    // first keeps the result the same when Confirm runs again on the same Values.
    v.en_fee = v.c_fee_deal_type == QLatin1String("2") ? -std::fabs(v.en_fee) : std::fabs(v.en_fee);
    // An entry that needs review files the review and stops there.
    if (Source == QLatin1String("1") && NeedCheck)
        return InsertCheckRecord() ? 0 : -1;
    // The deal for the back office.
    IN_PRIMARYMARKETDEAL d;
    d.l_execconfirm_no = 0;
    d.l_daily_instruction_no = v.l_daily_instruction_no;
    d.l_index_daily_modify = v.l_index_daily_modify;
    d.c_busin_class = v.c_busin_class;
    d.c_busin_pro_type = QStringLiteral("2");
    d.c_entrust_direction = v.c_entrust_direction;
    d.l_fund_id = v.l_fund_id;
    d.l_basecombi_id = v.l_basecombi_id;
    d.c_market_no = QStringLiteral("5");
    {
        // The shareholder and seat are looked up by fund and market; without the store or a
        // matching entry both fields keep their initial values and the deal is still sent.
        TMemStoreRef<IEntrustStockHolder> holders("Entruststockholder");
        if (const REntrustStockHolder* h = holders.get() ? holders->GetStockHolder(v.l_fund_id, d.c_market_no) : nullptr) {
            d.vc_stockholder_id = GbkDecode(h->StockholderId);
            d.vc_seat_id = GbkDecode(h->SeatId);
        }
    }
    d.c_invest_type = v.c_invest_type;
    d.vc_inter_code = v.vc_inter_code;
    d.en_balance = v.en_balance;
    d.en_amount = v.en_amount;
    d.en_price = v.en_price1;
    d.en_fee_ratio = v.en_fee_ratio;
    d.en_fee = v.en_fee;
    d.c_settle_type = v.c_settle_type;
    d.l_rival_id = v.l_rival_id.toInt();
    d.l_rivalaccount_no = v.l_rivalaccount_no.toInt();
    // A review is booked under the operator who entered it, not the one confirming; the reviewer
    // is recorded by SetCheckStatus.
    d.l_operator_no = Source == QLatin1String("1") ? Operator().toInt() : v.l_input_operator.toInt();
    d.vc_remark = v.vc_remark;
    GetComputerName(d.vc_computer_name);
    GetMac(d.vc_mac);
    GetVolInfo(d.vc_volserial_no);
    // Booked by the service; a failed review is marked so.
    TBiz2Packer p;
    p.BeginPack();
    // The field names are packed before the values, both from the same record, so that the service
    // can match them.
    PackObjectFields(&d, &p, 12);
    PackObjectValues(&d, &p);
    p.EndPack();
    TBiz2Unpacker reply;
    // Any result other than 0 is a failure, and its text has been shown to the user by the time
    // Confirm returns. A review then moves to '5', from where it can be loaded again, and the
    // caller gets 3; a direct entry has no row to mark and gives -1.
    if (QString text; CallRecordService(QStringLiteral("svc_OutBusiDeal"), p, reply, text) != 0) {
        LastError = text;
        ShowErrorBox(text);
        if (Source == QLatin1String("2")) {
            SetCheckStatus(QStringLiteral("5"));
            return 3;
        }
        return -1;
    }
    // Booked: a review is marked done.
    LastError.clear();
    // Marked only after the service has accepted the deal, because a row at '2' no longer passes
    // the status check in CheckDeal.
    if (Source == QLatin1String("2"))
        SetCheckStatus(QStringLiteral("2"));
    return 1;
}

// Reverses the deals of the loaded instruction for its combination and investment type. It relies
// on the keys in Values, so Load must have succeeded before; a refusal or a service error is left
// in LastError.
bool PrimaryMarketDeal::TraceBack()
{
    const RPrimaryMarketDeal& v = Values;
    // Only an instruction with deals is traced back.
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral(
        "select b.c_instruction_status, a.c_deal_execute_status from tinstructionstock a, tinstruction b where "
        "a.l_daily_instruction_no = :no and a.l_index_daily_modify = :modify and a.l_basecombi_id = :combi and "
        "a.c_invest_type = :invest and b.l_daily_instruction_no = a.l_daily_instruction_no and "
        "b.l_index_daily_modify = a.l_index_daily_modify and b.l_date = a.l_date"));
    q.ParamByName(QStringLiteral("no")).Value = v.l_daily_instruction_no;
    q.ParamByName(QStringLiteral("modify")).Value = v.l_index_daily_modify;
    q.ParamByName(QStringLiteral("combi")).Value = v.l_basecombi_id;
    q.ParamByName(QStringLiteral("invest")).Value = v.c_invest_type;
    q.Open();
    // A missing row is refused along with execution status "1", which means that nothing has been
    // dealt yet.
    if (q.IsEmpty() || q.Fields(1).AsString().trimmed() == QLatin1String("1")) {
        LastError = QStringLiteral("指令") + QString::number(v.l_daily_instruction_no) +
                    QStringLiteral("该条指令成交状态不对,不能按指令回溯");
        return false;
    }
    // The reviews are voided by the service in its own transaction, so a failed trace-back
    // leaves them as they were.
    // The trace-back's keys.
    TkwPackage package;
    const auto put = [&](const char* name, const QString& value) { package.SetValue(QString::fromLatin1(name), value); };
    put("l_date", QString::number(v.l_date));
    // Both confirmation numbers are sent as 0, so the request names the instruction and
    // combination and no single deal.
    put("l_confirm_no", QStringLiteral("0"));
    put("l_execconfirm_no", QStringLiteral("0"));
    put("l_daily_instruction_no", QString::number(v.l_daily_instruction_no));
    put("l_index_daily_modify", QString::number(v.l_index_daily_modify));
    put("l_fund_id", QString::number(v.l_fund_id));
    put("l_operator_no", Operator());
    put("vc_remark", QString());
    put("l_basecombi_id", QString::number(v.l_basecombi_id));
    put("c_invest_type", v.c_invest_type);
    // One buffer serves the three station values, so each must be put into the package before the
    // next call overwrites it.
    QString station;
    GetComputerName(station);
    put("vc_computer_name", station);
    GetMac(station);
    put("vc_mac", station);
    GetVolInfo(station);
    put("vc_volserial_no", station);
    QString reply;
    // Here a negative result is the failure, unlike the booking call, where anything but 0 is; the
    // reply text then holds the reason.
    if (CallService(QStringLiteral("Svc_OBDeal_RB"), package.GetText(), reply) < 0) {
        LastError = reply.trimmed();
        return false;
    }
    return true;
}

}  // namespace otc
