/*
 * Takes one interbank bond trade from its instruction line to a confirmed deal. LoadDeal fills the
 * shared Deal record along with Mode and FromHistory, and the other steps read them, so it has to
 * run first. CheckDeal tests state and terms, while CheckAvailable, CheckTolerance and RiskTrial
 * test cash or bonds, the instructed quantity and risk. The deal then goes either into
 * tcheckbankrealdeal through SaveForReview or to the deal service through SendRealDeal. Amounts
 * are held in pieces of 100 yuan face, so 20000 pieces are 2000000 yuan, shown as 200 万元.
 */
#include "bank/instr/bonddealmgnt.h"

#include "bank/frame/dealgrid.h"
#include "bank/frame/dealopkit.h"
#include "bank/instr/dealreviewsteps.h"
#include "bank/instr/fixedtradedef.h"
#include "framework/data/query/sqlvalue.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "framework/data/middleware/layouts/uenableinterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "instructions/engine/inquiryhelpers.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"
#include "instructions/shared/cashlinkage.h"
#include "instructions/shared/instrenable.h"
#include "orders/services/risk/uriskinterface.h"

#include <QLocale>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace bank {

using orders::QIN_AMOUNT_NEW;
using orders::QIN_BALANCE_NEW;
using orders::QOUT_AMOUNT_NEW;
using orders::QOUT_BALANCE_NEW;

using namespace dealmgnt;

namespace {

// Two decimals as the amounts are shown and stored: formatted, then read back.
double TwoDecimals(double v)
{
    // Going through text makes later comparisons see the same figure as the screen and the table:
    // 1234.5678 becomes 1234.57.
    return QString::number(v, 'f', 2).toDouble();
}

}  // namespace

BondDealMgnt::BondDealMgnt()
{
    // Review rows are told apart by entrust direction as well, as the join in LoadDeal and the sum
    // in CheckTolerance also do.
    ReviewKeyHasDirection = true;
}

// Parameter 40506 takes precedence: if it is "1" the type is 4, whatever 60721 says. Otherwise
// 60721 decides between 11 and 1, and with neither set the result is 1. SendRealDeal passes it on
// as the product type.
int BondDealMgnt::BondProductType()
{
    if (Param(40506, "0") == QLatin1String("1"))
        return 4;
    return Param(60721, "0") == QLatin1String("1") ? 11 : 1;
}

// Mode "1" starts from the instruction line alone; any other mode also joins the row already
// entered in tcheckbankrealdeal and lets its values replace the instructed ones. Returns false if
// no deal row could be opened, by which time Mode and FromHistory have already changed.
bool BondDealMgnt::LoadDeal(int Date, int StockSerialNo, const QString& DealNo, const QString& CheckSerialNo,
                            const QString& DailyInstructionNo, const QString& DailyModifyIndex, bool History,
                            const QString& LoadMode)
{
    Mode = LoadMode;
    FromHistory = History;
    // The prefix selects the table set: thisinstruction and its companions for history,
    // tinstruction and so on for current data. The entered deals come from tcheckbankrealdeal in
    // both cases.
    const QString h = History ? QStringLiteral("this") : QStringLiteral("t");
    const bool entered = Mode != QLatin1String("1");
    // The selected l_amount is what is still open: 10000 instructed less 3000 dealt today and 2000
    // dealt earlier leaves 5000. The outer join keeps a line whose bond has no property row, and
    // the nvl defaults then treat its price as net. The first arg call fills %1 to %3 together,
    // and the later ones fill %4 to %8 in order, so the placeholders and arguments must be changed
    // together.
    QString sql =
        QStringLiteral("select a.l_instruction_no, a.l_index_modify_instruction, a.l_begin_date, a.l_end_date, "
                       "a.l_batch_serial_no, a.l_daily_instruction_no, a.c_busin_class, a.l_fund_id, a.l_basecombi_id, "
                       "a.l_direct_operator, a.l_direct_instead_operator, a.l_operator_no, a.vc_summary, a.c_lock_flag, "
                       "a.c_instruction_level, b.vc_inter_code vc_report_code, b.c_entrust_direction, b.c_invest_type, "
                       "b.c_deal_execute_status, b.vc_rivaltrader_name, b.l_rivalaccount_no, b.c_trade_type, "
                       "b.en_price1, b.en_profit_ratio, b.l_settle_speed, b.c_first_settle_type, b.l_first_settle_date, "
                       "b.c_clear_type, a.l_trade_rival_no, b.l_amount l_instr_amount, "
                       "b.l_amount - b.l_today_deal_amount - b.l_total_deal_amount l_amount, "
                       "nvl(e.c_yield_ratio_type, '0') c_yield_ratio_type, nvl(e.c_net_price, '1') c_net_price, "
                       "nvl(e.en_bond_interest, 0) en_bondproperty_interest, b.en_interest en_bond_interest, "
                       "nvl(e.vc_mixed_type, '') vc_mixed_type%1 "
                       "from %2instruction a, %2instructionstock b, %2bondproperty e%3 "
                       "where a.l_date = %4 and a.l_daily_instruction_no = %5 and a.l_index_daily_modify = %6 "
                       "and b.l_daily_instruction_no = a.l_daily_instruction_no and b.l_index_daily_modify = "
                       "a.l_index_daily_modify and b.l_stock_serial_no = %7 and e.vc_inter_code(+) = b.vc_inter_code%8 "
                       "and a.c_busin_class in ('2', 'K', 'S', 'f', 'g') and b.c_market_no = '5' "
                       "and a.c_dispense_status = '2'")
            .arg(entered
                     ? QStringLiteral(", d.l_serial_no, d.vc_deal_no, d.l_fund_id d_fund_id, d.vc_inter_code d_inter_code, "
                                      "d.en_first_settle_interest, d.en_first_net_price, d.en_first_full_price, "
                                      "d.en_first_net_balance, d.en_first_clear_balance, d.en_balance d_balance, "
                                      "d.vc_remark, d.en_fee_js2, d.en_fee_jg, d.en_fee_jsdl, d.en_fee_gh, "
                                      "d.L_INPUT_OPERATOR, d.l_trade_rival_no d_rival, d.c_first_settle_type d_settle, "
                                      "d.l_first_settle_date d_settle_date, d.l_settle_speed d_speed, "
                                      "d.en_second_mature_yield d_yield, d.vc_rivaltrader_name d_trader, "
                                      "d.l_rivalaccount_no d_account, d.c_clear_type d_clear")
                     : QString(),
                 h, entered ? QStringLiteral(", tcheckbankrealdeal d") : QString())
            .arg(Date)
            .arg(DailyInstructionNo.toInt())
            .arg(DailyModifyIndex.toInt())
            .arg(StockSerialNo)
            // the history keeps a property row a day
            .arg(History ? QStringLiteral(" and e.l_date(+) = a.l_date") : QString());
    if (entered) {
        // Only entries in check status '1' or '5' are joined, so an entry in another state cannot
        // be loaded.
        sql += QStringLiteral(" and d.l_date = a.l_date and d.L_DAILY_INSTRUCTION_NO = a.l_daily_instruction_no and "
                              "d.L_INDEX_DAILY_MODIFY = a.l_index_daily_modify and d.C_ENTRUST_DIRECTION = "
                              "b.c_entrust_direction and d.L_STOCK_SERIAL_NO = b.l_stock_serial_no and "
                              "d.C_CHECK_STATUS in ('1', '5')");
        // A blank serial number would convert to 0, so whether one was given is passed separately
        // from its value.
        sql += EntryFilter(!CheckSerialNo.trimmed().isEmpty(), CheckSerialNo.toInt(), DealNo);
    }
    TKwDataSet q;
    if (!OpenDealRow(q, QStringLiteral("查询现券交易数据："), sql, History))
        return false;
    // These helpers read from the open dataset by reference and trim text, so that padded codes
    // still equal literals such as "1".
    auto text = [&q](const char* n) { return q.FieldByName(QString::fromLatin1(n)).AsString().trimmed(); };
    auto integer = [&q](const char* n) { return int(q.FieldByName(QString::fromLatin1(n)).AsInteger()); };
    auto real = [&q](const char* n) { return q.FieldByName(QString::fromLatin1(n)).AsFloat(); };
    RBondDeal& d = Deal;
    d.TradeDate = Date;
    d.DailyInstructionNo = DailyInstructionNo.toInt();
    d.DailyModifyIndex = DailyModifyIndex.toInt();
    d.StockSerialNo = StockSerialNo;
    d.SerialNo = CheckSerialNo.toInt();
    d.DealNo = DealNo;
    d.InterCode = text("vc_report_code");
    // BusinClass, BeginDate, CombiId and ExecutionFinished are used below without being assigned
    // in this method, so this call must stay ahead of the two branches.
    ReadInstructionFields(q);
    d.Yield = real("en_profit_ratio");
    d.NetPriceFlag = text("c_net_price");
    d.MixedType = text("vc_mixed_type");
    d.YieldRatioType = text("c_yield_ratio_type");
    d.SettleType = text("c_first_settle_type");
    d.SettleDate = integer("l_first_settle_date");
    d.TradeRivalNo = integer("l_trade_rival_no");
    d.ClearType = text("c_clear_type");
    d.Amount = real("l_amount");
    d.InstrAmount = d.InstrBaseAmount = real("l_instr_amount");
    // Instructed less open gives the part already dealt: 10000 - 4000 = 6000. CheckTolerance adds
    // it back to the entered quantity.
    d.DealtAmount = d.InstrBaseAmount - d.Amount;
    if (entered) {
        d.SerialNo = integer("l_serial_no");
        d.DealNo = text("vc_deal_no");
        d.InputOperator = text("L_INPUT_OPERATOR");
        d.BondInterest = real("en_first_settle_interest");
        d.NetPrice = real("en_first_net_price");
        d.FullPrice = real("en_first_full_price");
        d.FullAmount = TwoDecimals(d.FullPrice * d.Amount);
        d.NetBalance = real("en_first_net_balance");
        d.FullBalance = real("en_first_clear_balance");
        d.Amount = real("d_balance") / 100;
        d.TradeRivalNo = integer("d_rival");
        d.SettleType = text("d_settle");
        d.SettleDate = integer("d_settle_date");
        d.SettleSpeed = integer("d_speed");
        d.Yield = real("d_yield");
        d.RivalTraderName = text("d_trader");
        d.RivalAccountNo = text("d_account");
        d.ClearType = text("d_clear");
        d.Remark = text("vc_remark");
        d.FeeJs2 = real("en_fee_js2");
        d.FeeJg = real("en_fee_jg");
        d.FeeJsdl = real("en_fee_jsdl");
        d.FeeGh = real("en_fee_gh");
        // An entered row already carries the agreed prices, so the deal prices start out equal to
        // them.
        d.DealNetPrice = d.NetPrice;
        d.DealFullPrice = d.FullPrice;
    } else {
        const double price = real("en_price1");
        d.BondInterest = real("en_bond_interest");
        // The instructed price is net unless the flag is "0", in which case it includes interest.
        // At 102.5 with interest 1.5, flag "0" gives net 101 and full 102.5, while any other flag
        // gives net 102.5 and full 104.
        d.NetPrice = d.NetPriceFlag != QLatin1String("0") ? price : price - d.BondInterest;
        // A line without a positive net price keeps a full price of 0, rather than showing the
        // accrued interest as if it were a price.
        d.FullPrice = d.NetPrice > 0 ? d.NetPrice + d.BondInterest : 0;
        d.InputOperator = QStringLiteral("-1");
        // A finished line may have nothing left open, so finished and historical lines show the
        // instructed quantity. This has to come before the totals, which multiply by Amount.
        if (d.ExecutionFinished || FromHistory)
            d.Amount = d.InstrBaseAmount;
        d.FullAmount = TwoDecimals(d.FullPrice * d.Amount);
        d.NetBalance = TwoDecimals(d.NetPrice * d.Amount);
        d.FullBalance = d.FullAmount;
        if (d.BeginDate != d.EndDate)
            d.BondInterest = real("en_bondproperty_interest");
        d.FeeJs2 = d.FeeJg = d.FeeJsdl = d.FeeGh = 0;
        // A mixed-type "T" security of stock type "3" bears no fees.
        const RStockinfo* stock = instructions::cache::Stock(d.InterCode);
        // A bond missing from the cache, or one without a stock type, counts as bearing fees.
        const bool feeFree = stock && stock->StockType && qstrcmp(stock->StockType, "3") == 0 &&
                             d.MixedType.contains(QLatin1Char('T'));
        // A finished line reads the fees recorded for its deal, and an open current line gets an
        // estimate. An unfinished historical line keeps the zeros set above.
        if (!feeFree && d.ExecutionFinished) {
            GetDealFeeDetail(Date, d.DailyInstructionNo, d.DailyModifyIndex, d.FeeJs2, d.FeeJg, d.FeeJsdl, d.FeeGh);
        } else if (!feeFree && !FromHistory) {
            // An unknown combination sends asset 0. FeeJsdl is not among the estimated fees and
            // stays 0 on this path.
            const RCombi* combi = instructions::cache::Combi(d.CombiId);
            CalFeeDetail(d.FundId, combi ? combi->AssetId : 0, d.InterCode, d.Amount, d.NetPrice, d.BusinClass,
                         QStringLiteral("1"), d.EntrustDirection, d.FeeJs2, d.FeeJg, d.FeeGh, d.BondInterest);
        }
    }
    // Review applies only outside direct mode and only to the business classes listed in parameter
    // 60037. That list is empty by default, so nothing is reviewed until it is set.
    NeedReview = !DirectMode && IsCodeInList(d.BusinClass, Param(60037, ""));
    return true;
}

// Returns 0 to go on and -1 to stop, ending at the first check that fails. The line is read again
// from the database because its status or open quantity may have changed since LoadDeal.
int BondDealMgnt::CheckDeal()
{
    Message.clear();
    HasMessage = false;
    if (!DealNoUnused(QStringLiteral("存在相同成交编号的已成交记录！")))
        return -1;
    RBondDeal& d = Deal;
    QVariant v;
    QString own;
    TSqlBinds binds{{QStringLiteral("no"), d.DailyInstructionNo},
                    {QStringLiteral("modify"), d.DailyModifyIndex},
                    {QStringLiteral("line"), d.StockSerialNo}};
    // In mode "1", an operator without this menu right can confirm only instructions assigned to
    // himself. Another operator's line is then simply not found and goes on to the status test
    // with empty values.
    if (!HasOperatorMenuRight(QStringLiteral("5910"), QStringLiteral("2")) && Mode == QLatin1String("1")) {
        own = QStringLiteral(" and a.l_operator_no = :op");
        binds.append({QStringLiteral("op"), dealop::CurrentOperatorNo().toInt()});
    }
    SelectSqlValue(QStringLiteral("select a.c_instruction_status, b.c_deal_execute_status, b.l_amount, "
                                  "b.l_amount - b.l_today_deal_amount - b.l_total_deal_amount l_left_amount from "
                                  "tinstructionstock b, tinstruction a where a.l_daily_instruction_no = :no and "
                                  "a.l_index_daily_modify = :modify and b.l_daily_instruction_no = a.l_daily_instruction_no "
                                  "and b.l_index_daily_modify = a.l_index_daily_modify and b.l_stock_serial_no = :line") +
                       own,
                   20, v, binds);
    // The row is read through the shared query, so its values are copied into locals before a
    // later check can run a query of its own.
    TKwDataSet& line = SharedQuery();
    const bool found = !line.IsEmpty();
    const QString status = found ? line.FieldByName(QStringLiteral("c_instruction_status")).AsString().trimmed() : QString();
    const QString execute = found ? line.FieldByName(QStringLiteral("c_deal_execute_status")).AsString().trimmed()
                                  : QString();
    const double lineAmount = found ? line.FieldByName(QStringLiteral("l_amount")).AsFloat() : 0;
    const double left = found ? line.FieldByName(QStringLiteral("l_left_amount")).AsFloat() : 0;
    // The line must be in execution status 1 or 2 and its instruction in status 1 or 4. A line
    // that was not found has empty text in both and faces the same test.
    if (!IsCodeInList(execute, QStringLiteral("1,2")) || !IsCodeInList(status, QStringLiteral("1,4"))) {
        SetMessage(QStringLiteral("该条指令状态不对,不能确认！"));
        return -1;
    }
    if (!ReviewStillOpen(QStringLiteral("该条复核记录状态不对，不能复核！")))
        return -1;
    // Compares in units of 万元: 6000 pieces against 5000 open is 60 against 50 and is refused,
    // while an equal quantity passes. This refusal opens a box itself, unlike the neighbouring
    // ones, which go through SetMessage.
    if (FloatGreater(d.Amount / 100, left / 100)) {
        ShowMessageBox(QStringLiteral("券面金额[") + Grouped(d.Amount / 100, 2) +
                           QStringLiteral("万元]需要小于等于未完成指令数量[") + Grouped(left / 100, 2) +
                           QStringLiteral("万元]"),
                       QStringLiteral("提示"));
        return -1;
    }
    // LoadDeal never asks for review in direct mode, so the terms must be complete here. Outside
    // it, only the settlement date is questioned in this block.
    if (DirectMode) {
        // The two character codes are the left and right curly single quotation marks.
        if (d.DealNo.trimmed().isEmpty() || d.DealNo.contains(QChar(0x2018)) || d.DealNo.contains(QChar(0x2019))) {
            SetMessage(QStringLiteral("外部成交编号未输入或输入不符合要求的字符！"));
            return -1;
        }
        if (d.TradeRivalNo <= 0 || d.SettleType.isEmpty()) {
            SetMessage(QStringLiteral("交易确认时交易对手/结算方式必须选择！"));
            return -1;
        }
        // Written as "not greater than zero" so that a NaN is refused along with zero and negative
        // figures.
        if (!(d.DealNetPrice > 0) || !(d.DealFullPrice > 0) || !(d.NetBalance > 0) || !(d.FullBalance > 0) ||
            !(d.Amount > 0)) {
            SetMessage(QStringLiteral("净价价格/全价价格/净价金额/全价金额/成交数量不能小于等于零！"));
            return -1;
        }
        // Compared with the full instructed quantity just read, not the open part, because a
        // combined trade cannot be filled in pieces.
        if (!FloatEqual(d.Amount, lineAmount)) {
            SetMessage(QStringLiteral("成交数量和指令数量不一致，组合交易不支持分笔成交！"));
            return -1;
        }
        if (!instructions::CheckPriceSpread(d.InterCode, d.DealNetPrice)) {
            SetMessage(QStringLiteral("净价价格必须为最小价差的整数倍！"));
            return -1;
        }
        // The cast drops any fraction of a piece before the trading unit is checked.
        if (!instructions::CheckInstrTradeUnit(d.InterCode, d.EntrustDirection, std::int64_t(d.Amount))) {
            SetMessage(QStringLiteral("成交数量应当是最小买卖单位的整数倍！"));
            return -1;
        }
    } else if (d.EntrustDirection != QLatin1String("B")) {
        // The expected date is the trade date moved on by the settlement speed in trading days of
        // market "5". A different date is not an error: mode "1" asks whether to go on, and other
        // modes accept it without asking.
        const int expected = AddTradeDays(d.TradeDate, d.SettleSpeed, QStringLiteral("5"), 1);
        if (expected != d.SettleDate && Mode == QLatin1String("1") &&
            !Ask(QStringLiteral("结算日期不是系统计算的日期，是否继续？")))
            return -1;
    }
    return ChecksAfterTerms(d.EntrustDirection != QLatin1String("B")) ? 0 : -1;
}

// Direction "3" needs cash for the full balance and direction "4" needs the bonds themselves;
// other directions and business class "g" pass without a query. On a shortfall, the position
// control setting decides between a refusal and a question to the user.
bool BondDealMgnt::CheckAvailable()
{
    const RBondDeal& d = Deal;
    if (d.BusinClass == QLatin1String("g"))
        return true;
    int config = 0;
    // Together with the direction, the class picks the setting handed to the position control.
    // Class "S" in direction "3" gives 40901 and class "K" in direction "4" gives 40906, while
    // class "f" in either of these directions keeps 0.
    const bool classTwo = IsCodeInList(d.BusinClass, QStringLiteral("2,S"));
    if (d.EntrustDirection == QLatin1String("3"))
        config = classTwo ? 40901 : d.BusinClass == QLatin1String("K") ? 40905 : 0;
    else if (d.EntrustDirection == QLatin1String("4"))
        config = classTwo ? 40902 : d.BusinClass == QLatin1String("K") ? 40906 : 0;
    else if (d.EntrustDirection == QLatin1String("B"))
        config = 72571;
    const QString combi = QString::number(d.CombiId);
    if (d.EntrustDirection == QLatin1String("3")) {
        // A locked instruction skips the cash check if its class is listed in parameter 60405. The
        // list is empty by default, so locking alone changes nothing.
        if (d.LockFlag == QLatin1String("1") && IsCodeInList(d.BusinClass, Param(60405, "")))
            return true;
        double figure = QueryAvailable(QStringLiteral("0"));
        if (!FloatGreater(d.FullBalance, figure))
            return true;
        // If enabled, a shortfall gets a second chance while the server time is below parameter
        // 60031, by asking for the other kind of balance. This overwrites figure, so a message
        // that follows quotes the second result.
        if (Param(60030, "0") == QLatin1String("1") && GetServerTime() < Param(60031, "140000").toInt()) {
            figure = QueryAvailable(QStringLiteral("1"));
            if (!FloatGreater(d.FullBalance, figure))
                return true;
        }
        const QString text = QLocale(QLocale::English).toString(figure, 'f', 4) + QStringLiteral(" 元");
        if (instructions::IsFundPositionControlled(QStringLiteral("3"), QStringLiteral("1"), combi, QString::number(config),
                                                   QStringLiteral("5"), d.BusinClass)) {
            SetMessage(QStringLiteral("全价金额不能大于可用金额(") + text + QStringLiteral(")"));
            return false;
        }
        return Ask(QStringLiteral("全价金额大于可用金额(") + text + QStringLiteral(")") + QStringLiteral("，是否继续？"));
    }
    if (d.EntrustDirection == QLatin1String("4")) {
        if (d.LockFlag == QLatin1String("1") && IsCodeInList(d.BusinClass, Param(60588, "")))
            return true;
        const double figure = QueryAvailable(QStringLiteral("0"));
        // With 3000 pieces to deliver and 2500 available, 30 is compared with 25 and the check
        // goes on to the control setting, quoting 25.00 万元. Equal quantities pass.
        if (!FloatGreater(d.Amount / 100, figure / 100))
            return true;
        const QString text = QLocale(QLocale::English).toString(figure / 100, 'f', 2) + QStringLiteral(" 万元");
        if (instructions::IsFundPositionControlled(QStringLiteral("3"), QStringLiteral("2"), combi, QString::number(config),
                                                   QStringLiteral("5"), d.BusinClass)) {
            SetMessage(QStringLiteral("成交数量不能大于可用数量(") + text + QStringLiteral(")"));
            return false;
        }
        return Ask(QStringLiteral("成交数量大于可用数量(") + text + QStringLiteral(")") + QStringLiteral("，是否继续？"));
    }
    return true;
}

// Returns yuan for direction "3" and pieces for direction "4", so a caller must compare like with
// like. AmountKind matters only for the cash query. No answer from the query yields 0, which makes
// any real deal look short.
double BondDealMgnt::QueryAvailable(const QString& AmountKind)
{
    const RBondDeal& d = Deal;
    const auto config = FindBusinessDealConfig(d.InterCode, d.EntrustDirection, QString::number(d.SettleSpeed));
    const RCombi* combi = instructions::cache::Combi(d.CombiId);
    if (d.EntrustDirection == QLatin1String("3")) {
        QIN_BALANCE_NEW in;
        in.l_fund_id = d.FundId;
        in.l_asset_id = combi ? combi->AssetId : 0;
        in.c_market_no = QStringLiteral("5");
        in.vc_currency_no = FundCurrency(d.FundId);
        std::unique_ptr<QOUT_BALANCE_NEW> out;
        instructions::QueryEntrustEnableBalance(in, out, AmountKind, QStringLiteral("4"), QStringLiteral("1"),
                                                QStringLiteral("0"), QStringLiteral("1"));
        // Without a matching business configuration the same-day figure is used. Cash follows
        // Flag1 here and bonds follow Flag2 below, so the two sides of one configuration can
        // differ.
        const bool sameDay = !config || config->Flag1 == QLatin1String("0");
        return out ? (sameDay ? out->en_t0_balance : out->en_tn_balance) : 0;
    }
    if (d.EntrustDirection == QLatin1String("4")) {
        QIN_AMOUNT_NEW in;
        in.c_entrust_direction = d.EntrustDirection;
        in.l_basecombi_id = d.CombiId;
        in.vc_inter_code = d.InterCode;
        in.vc_stockholder_id = QStringLiteral("HOLDER5");
        in.vc_seat_no = QStringLiteral("SEAT5");
        in.c_invest_type = d.InvestType;
        std::unique_ptr<QOUT_AMOUNT_NEW> out;
        // Only class "f" has a number of repo days to look up; -1 is passed for the other classes.
        const int days = d.BusinClass == QLatin1String("f") ? instructions::GetInstrHgDays(d.DailyInstructionNo) : -1;
        instructions::QueryEntrustEnableAmount(in, out, d.BusinClass, d.SettleSpeed, days);
        const bool sameDay = !config || config->Flag2 == QLatin1String("0");
        return out ? (sameDay ? out->l_t0_amount : out->l_tn_amount) : 0;
    }
    return 0;
}

// Adds the entries still open in review, this deal and the part already dealt, and compares the
// sum with the limit derived from the instructed quantity. Reaching the limit exactly passes.
bool BondDealMgnt::CheckTolerance()
{
    const RBondDeal& d = Deal;
    QVariant v;
    SelectSqlValue(
        QStringLiteral(
            "select nvl(sum(EN_BALANCE), 0) from tcheckbankrealdeal where l_date = :day and "
            "L_DAILY_INSTRUCTION_NO = :no and L_INDEX_DAILY_MODIFY = :modify and C_ENTRUST_DIRECTION = :direction "
            "and C_INVEST_TYPE = :invest and L_BASECOMBI_ID = :combi and L_STOCK_SERIAL_NO = :line and "
            "C_CHECK_STATUS in ('1', '5')"),
        20, v,
        {{QStringLiteral("day"), d.TradeDate},
         {QStringLiteral("no"), d.DailyInstructionNo},
         {QStringLiteral("modify"), d.DailyModifyIndex},
         {QStringLiteral("direction"), d.EntrustDirection},
         {QStringLiteral("invest"), d.InvestType},
         {QStringLiteral("combi"), d.CombiId},
         {QStringLiteral("line"), d.StockSerialNo}});
    // The table stores face in yuan, hence the division: 300000 entered is 3000 pieces, and with
    // 2000 in this deal and 5000 dealt the total is 10000. With no open entries the nvl in the
    // query gives 0.
    const double total = v.toDouble() / 100 + d.Amount + d.DealtAmount;
    const double limit = instructions::GetToleranceLimit(QStringLiteral("1"), d.InstrBaseAmount).toDouble();
    if (!FloatGreater(total, limit))
        return true;
    const QString text = QStringLiteral("录入的待复核+已成交数量(") + Grouped(total / 100, 2) +
                         QStringLiteral("万元)不得超过指令容忍限量(") + Grouped(limit / 100, 2) + QStringLiteral("万元)！");
    return ToleranceAnswer(text);
}

// Builds the risk request from Deal and leaves sending it and judging the answer to SendRiskTrial.
// Class "g" passes without a request.
bool BondDealMgnt::RiskTrial(bool TrialOnly)
{
    const RBondDeal& d = Deal;
    if (d.BusinClass == QLatin1String("g"))
        return true;
    orders::IN_RISK r;
    FillRiskKeys(r, TrialOnly);
    r.l_begin_date = d.BeginDate;
    r.l_end_date = d.EndDate;
    r.c_busin_class = d.BusinClass;
    r.l_rival_id = d.TradeRivalNo;
    r.en_interest = d.BondInterest;
    r.l_amount = d.Amount;
    r.l_currency_date = d.SettleDate;
    r.l_backcurrency_date = 0;
    // One flag switches both price and balance, so the risk request never mixes a net price with a
    // full balance.
    const bool net = d.NetPriceFlag != QLatin1String("0");
    r.en_price = net ? d.DealNetPrice : d.DealFullPrice;
    r.en_balance = net ? d.NetBalance : d.FullBalance;
    return SendRiskTrial(r, "1", TrialOnly);
}

// Mode "2" writes nothing and returns false. Otherwise the statements run as one block that
// commits at its end, or rolls back and raises the error again, so a failure leaves no
// half-written entry.
bool BondDealMgnt::SaveForReview()
{
    if (Mode == QLatin1String("2"))
        return false;
    const RBondDeal& d = Deal;
    QString block = QStringLiteral("begin ");
    // For direction "B", the earlier rows of this instruction version are first moved to status
    // '4'. They then no longer match the '1' and '5' that LoadDeal and CheckTolerance look for.
    // The update must precede the insert, or it would hit the new row as well.
    if (d.EntrustDirection == QLatin1String("B"))
        block += QStringLiteral(" update tcheckbankrealdeal a  set a.c_check_status = '4'  where "
                                "a.L_DAILY_INSTRUCTION_NO = :no and a.l_date = :tdate and a.L_INDEX_DAILY_MODIFY = :idx; ");
    // ReviewEntryColumns supplies the start of the column list, so the values must follow its
    // order and then that of the columns added here. The new row starts in check status '1'.
    block +=
        QStringLiteral(" ") + ReviewEntryColumns() +
        QStringLiteral(
            "c_clear_type, C_CHECK_STATUS, EN_FEE_JS2, EN_FEE_JG, EN_FEE_GH, EN_FEE_JSDL, l_serial_no, "
            "en_first_net_balance, vc_rivaltrader_name, l_rivalaccount_no) values (:tdate, :ttime, :dealno, :no, :fund, "
            ":combi, :invest, :direction, :code, :balance, 0, :serialline, :interest, :netprice, :fullprice, :fullbalance, "
            "0, 0, :yield, :settledate, 0, 0, :speed, :rival, :settletype, ' ', :busin, :remark, :idx, 0, 0, :op, :clear, "
            "'1', :js2, :jg, :gh, :jsdl, :serial, :netbalance, :trader, :account); "
            " commit; exception when others then rollback; raise; end;");
    auto values = EntryValues();
    // Pieces become yuan of face, so 20000 is stored as 2000000; LoadDeal divides by 100 when it
    // reads the row back. Names in the block that are not bound here must come from EntryValues.
    values << std::pair{QStringLiteral("balance"), QVariant(d.Amount * 100)}
           << std::pair{QStringLiteral("interest"), QVariant(d.BondInterest)}
           << std::pair{QStringLiteral("netprice"), QVariant(d.DealNetPrice)}
           << std::pair{QStringLiteral("fullprice"), QVariant(d.DealFullPrice)}
           << std::pair{QStringLiteral("fullbalance"), QVariant(d.FullBalance)}
           << std::pair{QStringLiteral("yield"), QVariant(d.Yield)}
           << std::pair{QStringLiteral("settledate"), QVariant(d.SettleDate)}
           << std::pair{QStringLiteral("rival"), QVariant(d.TradeRivalNo)}
           << std::pair{QStringLiteral("settletype"), QVariant(d.SettleType)}
           << std::pair{QStringLiteral("busin"), QVariant(d.BusinClass)}
           << std::pair{QStringLiteral("clear"), QVariant(d.ClearType)} << std::pair{QStringLiteral("gh"), QVariant(d.FeeGh)}
           << std::pair{QStringLiteral("netbalance"), QVariant(d.NetBalance)};
    SqlExec(block, values);
    return true;
}

// Copies Deal into the service request and returns the service's result, with any error text in
// Error. Fields common to the deal types are filled first by FillRealDealKeys.
int BondDealMgnt::SendRealDeal(QString& Error)
{
    RBondDeal& d = Deal;
    TIN_REALDEAL r;
    FillRealDealKeys(r);
    r.ProductType = BondProductType();
    // Class "K" is sent without these two fees. They are cleared in Deal itself, so the zeros
    // remain there after the call.
    if (d.BusinClass == QLatin1String("K"))
        d.FeeJs2 = d.FeeJg = 0;
    r.en_fee_js2 = d.FeeJs2;
    r.en_fee_jg = d.FeeJg;
    r.en_fee_gh = d.FeeGh;
    r.en_fee_jsdl = d.FeeJsdl;
    r.en_first_net_price = d.DealNetPrice;
    r.en_first_full_price = d.DealFullPrice;
    // The service takes face in yuan like the review table, so the pieces are multiplied by 100
    // here too.
    r.en_balance = d.Amount * 100;
    r.en_first_clear_balance = d.FullBalance;
    r.en_first_net_balance = d.NetBalance;
    r.en_second_mature_yield = d.Yield;
    r.c_first_settle_type = d.SettleType;
    r.l_first_settle_date = d.SettleDate;
    r.l_trade_rival_no = d.TradeRivalNo;
    r.c_clear_type = d.ClearType;
    return CallDealService(QStringLiteral("svc_realdeal"), r, Error);
}

}  // namespace bank
