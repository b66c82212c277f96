#include "bank/instr/bonddealmgnt.h"

#include "bank/frame/dealgrid.h"
#include "bank/instr/dealreviewsteps.h"
#include "bank/instr/fixedtradedef.h"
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

namespace {

QString CurrentOperator()
{
    QString no;
    GetCurrentOperatorNo(no);
    return no.trimmed();
}

QString Param(int No, const char* Default)
{
    return GetSystemParameter(No, QString::fromLatin1(Default)).toString().trimmed();
}

// Two decimals as the amounts are shown and stored: formatted, then read back.
double TwoDecimals(double v)
{
    return QString::number(v, 'f', 2).toDouble();
}

// "#,##0.00" and its kin.
QString Grouped(double v, int decimals)
{
    return QLocale(QLocale::English).toString(v, 'f', decimals);
}

// A statement whose typed texts travel as bound values, never inside the SQL.
void ExecBound(const QString& Sql, const QList<std::pair<QString, QVariant>>& Values)
{
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(Sql);
    for (const auto& [name, value] : Values)
        q.ParamByName(name).Value = value;
    q.ExecSQL();
}

}  // namespace

BondDealMgnt::BondDealMgnt() = default;

void BondDealMgnt::SetMessage(const QString& Text)
{
    Message = Text;
    HasMessage = true;
}

bool BondDealMgnt::Ask(const QString& Text)
{
    HasMessage = false;
    return ShowYesNoBox(1, Text, QStringLiteral("提示"));
}

int BondDealMgnt::BondProductType()
{
    if (Param(40506, "0") == QLatin1String("1"))
        return 4;
    return Param(60721, "0") == QLatin1String("1") ? 11 : 1;
}

bool BondDealMgnt::LoadDeal(int Date, int StockSerialNo, const QString& DealNo, const QString& CheckSerialNo,
                            const QString& DailyInstructionNo, const QString& DailyModifyIndex, bool History,
                            const QString& LoadMode)
{
    Mode = LoadMode;
    FromHistory = History;
    const QString h = History ? QStringLiteral("this") : QStringLiteral("t");
    const bool entered = Mode != QLatin1String("1");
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
        sql += QStringLiteral(" and d.l_date = a.l_date and d.L_DAILY_INSTRUCTION_NO = a.l_daily_instruction_no and "
                              "d.L_INDEX_DAILY_MODIFY = a.l_index_daily_modify and d.C_ENTRUST_DIRECTION = "
                              "b.c_entrust_direction and d.L_STOCK_SERIAL_NO = b.l_stock_serial_no and "
                              "d.C_CHECK_STATUS in ('1', '5')");
        if (!CheckSerialNo.trimmed().isEmpty())
            sql += QStringLiteral(" and d.l_serial_no = ") + QString::number(CheckSerialNo.toInt());
        if (!DealNo.trimmed().isEmpty())
            sql += QStringLiteral(" and d.vc_deal_no = ") + QuotedSql(DealNo.trimmed());
    }
    WriteDebugLog(QStringLiteral("查询现券交易数据：") + sql);
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetQueryHis(History);
    q.SetSQLText(sql);
    q.Open();
    if (q.IsEmpty())
        return false;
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
    d.InstructionNo = integer("l_instruction_no");
    d.InstructionModifyIndex = integer("l_index_modify_instruction");
    d.BeginDate = integer("l_begin_date");
    d.EndDate = integer("l_end_date");
    d.RivalTraderName = text("vc_rivaltrader_name");
    d.RivalAccountNo = text("l_rivalaccount_no");
    d.TradeType = text("c_trade_type");
    d.DealExecuteStatus = text("c_deal_execute_status");
    d.ExecutionFinished = d.DealExecuteStatus != QLatin1String("1") && d.DealExecuteStatus != QLatin1String("2");
    d.BusinClass = text("c_busin_class");
    d.FundId = integer("l_fund_id");
    d.CombiId = integer("l_basecombi_id");
    d.InterCode = text("vc_report_code");
    d.EntrustDirection = text("c_entrust_direction");
    d.InvestType = text("c_invest_type");
    d.InstructionLevel = text("c_instruction_level");
    GetPairedDirectOperator(integer("l_batch_serial_no"), integer("l_daily_instruction_no"), FromHistory, d.PairedOperator);
    d.Yield = real("en_profit_ratio");
    d.NetPriceFlag = text("c_net_price");
    d.MixedType = text("vc_mixed_type");
    d.YieldRatioType = text("c_yield_ratio_type");
    d.SettleType = text("c_first_settle_type");
    d.SettleSpeed = integer("l_settle_speed");
    d.SettleDate = integer("l_first_settle_date");
    d.TradeRivalNo = integer("l_trade_rival_no");
    d.ClearType = text("c_clear_type");
    d.Amount = real("l_amount");
    d.InstrAmount = d.InstrBaseAmount = real("l_instr_amount");
    d.DealtAmount = d.InstrBaseAmount - d.Amount;
    d.DirectOperator = text("l_direct_operator");
    d.DirectInsteadOperator = text("l_direct_instead_operator");
    d.InstrOperator = text("l_operator_no");
    d.Summary = text("vc_summary");
    d.LockFlag = text("c_lock_flag");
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
        d.DealNetPrice = d.NetPrice;
        d.DealFullPrice = d.FullPrice;
    } else {
        const double price = real("en_price1");
        d.BondInterest = real("en_bond_interest");
        d.NetPrice = d.NetPriceFlag != QLatin1String("0") ? price : price - d.BondInterest;
        d.FullPrice = d.NetPrice > 0 ? d.NetPrice + d.BondInterest : 0;
        d.InputOperator = QStringLiteral("-1");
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
        const bool feeFree = stock && stock->StockType && qstrcmp(stock->StockType, "3") == 0 &&
                             d.MixedType.contains(QLatin1Char('T'));
        if (!feeFree && d.ExecutionFinished) {
            GetDealFeeDetail(Date, d.DailyInstructionNo, d.DailyModifyIndex, d.FeeJs2, d.FeeJg, d.FeeJsdl, d.FeeGh);
        } else if (!feeFree && !FromHistory) {
            const RCombi* combi = instructions::cache::Combi(d.CombiId);
            CalFeeDetail(d.FundId, combi ? combi->AssetId : 0, d.InterCode, d.Amount, d.NetPrice, d.BusinClass,
                         QStringLiteral("1"), d.EntrustDirection, d.FeeJs2, d.FeeJg, d.FeeGh, d.BondInterest);
        }
    }
    NeedReview = !DirectMode && IsCodeInList(d.BusinClass, Param(60037, ""));
    return true;
}

bool BondDealMgnt::RefuseOwnEntry()
{
    QString refusal;
    if (!IsOwnEntry(Deal.InputOperator, refusal))
        return false;
    SetMessage(refusal);
    return true;
}

int BondDealMgnt::CheckDeal()
{
    Message.clear();
    HasMessage = false;
    RBondDeal& d = Deal;
    QVariant v;
    SelectSqlValue(QStringLiteral("select count(*) from tbankrealdeal where vc_deal_no = %1 and c_entrust_direction = "
                                  "%2 and l_date = %3 and c_cancel_flag = '0'")
                       .arg(QuotedSql(d.DealNo), QuotedSql(d.EntrustDirection))
                       .arg(GetBusinessDate()),
                   20, v);
    if (v.toInt() > 0) {
        SetMessage(QStringLiteral("存在相同成交编号的已成交记录！"));
        return -1;
    }
    QString own;
    if (!HasOperatorMenuRight(QStringLiteral("5910"), QStringLiteral("2")) && Mode == QLatin1String("1"))
        own = QStringLiteral(" and a.l_operator_no = ") + QString::number(CurrentOperator().toInt());
    SelectSqlValue(QStringLiteral("select a.c_instruction_status, b.c_deal_execute_status, b.l_amount, "
                                  "b.l_amount - b.l_today_deal_amount - b.l_total_deal_amount l_left_amount from "
                                  "tinstructionstock b, tinstruction a where a.l_daily_instruction_no = %1 and "
                                  "a.l_index_daily_modify = %2 and b.l_daily_instruction_no = a.l_daily_instruction_no "
                                  "and b.l_index_daily_modify = a.l_index_daily_modify and b.l_stock_serial_no = %3%4")
                       .arg(d.DailyInstructionNo)
                       .arg(d.DailyModifyIndex)
                       .arg(d.StockSerialNo)
                       .arg(own),
                   20, v);
    TKwDataSet& line = SharedQuery();
    const bool found = !line.IsEmpty();
    const QString status = found ? line.FieldByName(QStringLiteral("c_instruction_status")).AsString().trimmed() : QString();
    const QString execute = found ? line.FieldByName(QStringLiteral("c_deal_execute_status")).AsString().trimmed()
                                  : QString();
    const double lineAmount = found ? line.FieldByName(QStringLiteral("l_amount")).AsFloat() : 0;
    const double left = found ? line.FieldByName(QStringLiteral("l_left_amount")).AsFloat() : 0;
    if (!IsCodeInList(execute, QStringLiteral("1,2")) || !IsCodeInList(status, QStringLiteral("1,4"))) {
        SetMessage(QStringLiteral("该条指令状态不对,不能确认！"));
        return -1;
    }
    if (Mode == QLatin1String("2") && d.SerialNo != 0) {
        SelectSqlValue(QStringLiteral("select C_CHECK_STATUS from tcheckbankrealdeal where l_serial_no = %1 and l_date = %2")
                           .arg(d.SerialNo)
                           .arg(d.TradeDate),
                       20, v);
        if (!IsCodeInList(v.toString().trimmed(), QStringLiteral("1,5"))) {
            SetMessage(QStringLiteral("该条复核记录状态不对，不能复核！"));
            return -1;
        }
        if (RefuseOwnEntry())
            return -1;
    }
    if (FloatGreater(d.Amount / 100, left / 100)) {
        ShowMessageBox(QStringLiteral("券面金额[") + Grouped(d.Amount / 100, 2) +
                           QStringLiteral("万元]需要小于等于未完成指令数量[") + Grouped(left / 100, 2) +
                           QStringLiteral("万元]"),
                       QStringLiteral("提示"));
        return -1;
    }
    if (DirectMode) {
        if (d.DealNo.trimmed().isEmpty() || d.DealNo.contains(QChar(0x2018)) || d.DealNo.contains(QChar(0x2019))) {
            SetMessage(QStringLiteral("外部成交编号未输入或输入不符合要求的字符！"));
            return -1;
        }
        if (d.TradeRivalNo <= 0 || d.SettleType.isEmpty()) {
            SetMessage(QStringLiteral("交易确认时交易对手/结算方式必须选择！"));
            return -1;
        }
        if (!(d.DealNetPrice > 0) || !(d.DealFullPrice > 0) || !(d.NetBalance > 0) || !(d.FullBalance > 0) ||
            !(d.Amount > 0)) {
            SetMessage(QStringLiteral("净价价格/全价价格/净价金额/全价金额/成交数量不能小于等于零！"));
            return -1;
        }
        if (!FloatEqual(d.Amount, lineAmount)) {
            SetMessage(QStringLiteral("成交数量和指令数量不一致，组合交易不支持分笔成交！"));
            return -1;
        }
        if (!instructions::CheckInstrTradeUnit(d.InterCode, d.EntrustDirection, std::int64_t(d.Amount))) {
            SetMessage(QStringLiteral("成交数量应当是最小买卖单位的整数倍！"));
            return -1;
        }
    } else if (d.EntrustDirection != QLatin1String("B")) {
        const int expected = AddTradeDays(d.TradeDate, d.SettleSpeed, QStringLiteral("5"), 1);
        if (expected != d.SettleDate && Mode == QLatin1String("1") &&
            !Ask(QStringLiteral("结算日期不是系统计算的日期，是否继续？")))
            return -1;
    }
    QString rights;
    if (!CheckEntrustRights(d.CombiId, d.InterCode, d.EntrustDirection, QString(), rights, d.BusinClass, QString())) {
        SetMessage(rights);
        return -1;
    }
    if (DirectMode)
        return 0;
    if ((Mode != QLatin1String("1") || NeedReview) && Mode != QLatin1String("2")) {
        if (!CheckAvailable())
            return -1;
        if (d.EntrustDirection != QLatin1String("B") && !CheckTolerance())
            return -1;
        return 0;
    }
    if (Param(60192, "1") == QLatin1String("1") && !RiskTrial(false)) {
        HasMessage = false;
        return -1;
    }
    return CheckAvailable() ? 0 : -1;
}

bool BondDealMgnt::CheckAvailable()
{
    const RBondDeal& d = Deal;
    if (d.BusinClass == QLatin1String("g"))
        return true;
    int config = 0;
    const bool classTwo = IsCodeInList(d.BusinClass, QStringLiteral("2,S"));
    if (d.EntrustDirection == QLatin1String("3"))
        config = classTwo ? 40901 : d.BusinClass == QLatin1String("K") ? 40905 : 0;
    else if (d.EntrustDirection == QLatin1String("4"))
        config = classTwo ? 40902 : d.BusinClass == QLatin1String("K") ? 40906 : 0;
    else if (d.EntrustDirection == QLatin1String("B"))
        config = 72571;
    const QString combi = QString::number(d.CombiId);
    if (d.EntrustDirection == QLatin1String("3")) {
        if (d.LockFlag == QLatin1String("1") && IsCodeInList(d.BusinClass, Param(60405, "")))
            return true;
        double figure = QueryAvailable(QStringLiteral("0"));
        if (!FloatGreater(d.FullBalance, figure))
            return true;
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
        const int days = d.BusinClass == QLatin1String("f") ? instructions::GetInstrHgDays(d.DailyInstructionNo) : -1;
        instructions::QueryEntrustEnableAmount(in, out, d.BusinClass, d.SettleSpeed, days);
        const bool sameDay = !config || config->Flag2 == QLatin1String("0");
        return out ? (sameDay ? out->l_t0_amount : out->l_tn_amount) : 0;
    }
    return 0;
}

bool BondDealMgnt::CheckTolerance()
{
    const RBondDeal& d = Deal;
    QVariant v;
    SelectSqlValue(QStringLiteral("select nvl(sum(EN_BALANCE), 0) from tcheckbankrealdeal where l_date = %1 and "
                                  "L_DAILY_INSTRUCTION_NO = %2 and L_INDEX_DAILY_MODIFY = %3 and C_ENTRUST_DIRECTION = %4 "
                                  "and C_INVEST_TYPE = %5 and L_BASECOMBI_ID = %6 and L_STOCK_SERIAL_NO = %7 and "
                                  "C_CHECK_STATUS in ('1', '5')")
                       .arg(d.TradeDate)
                       .arg(d.DailyInstructionNo)
                       .arg(d.DailyModifyIndex)
                       .arg(QuotedSql(d.EntrustDirection), QuotedSql(d.InvestType))
                       .arg(d.CombiId)
                       .arg(d.StockSerialNo),
                   20, v);
    const double total = v.toDouble() / 100 + d.Amount + d.DealtAmount;
    const double limit = instructions::GetToleranceLimit(QStringLiteral("1"), d.InstrBaseAmount).toDouble();
    if (!FloatGreater(total, limit))
        return true;
    const QString text = QStringLiteral("录入的待复核+已成交数量(") + Grouped(total / 100, 2) +
                         QStringLiteral("万元)不得超过指令容忍限量(") + Grouped(limit / 100, 2) + QStringLiteral("万元)！");
    SetMessage(text);
    const QString kind = Param(10501, "1");
    if (kind == QLatin1String("3"))
        return false;
    if (kind == QLatin1String("2"))
        return Ask(text + QStringLiteral("，是否继续？"));
    return true;
}

bool BondDealMgnt::RiskTrial(bool TrialOnly)
{
    const RBondDeal& d = Deal;
    if (d.BusinClass == QLatin1String("g"))
        return true;
    const RCombi* combi = instructions::cache::Combi(d.CombiId);
    orders::IN_RISK r;
    r.c_preinstruction_flag = QStringLiteral("0");
    r.c_risk_type = QStringLiteral("1");
    r.l_fund_id = d.FundId;
    r.l_asset_id = combi ? combi->AssetId : 0;
    r.l_basecombi_id = d.CombiId;
    r.l_daily_instruction_no = d.DailyInstructionNo;
    r.l_index_daily_modify = d.DailyModifyIndex;
    r.vc_inter_code = d.InterCode;
    r.c_entrust_direction = d.EntrustDirection;
    r.l_entrust_serial_no = 0;
    r.l_operator_no = CurrentOperator().toInt();
    r.l_iswrite = TrialOnly ? 0 : 1;
    r.c_businflag = QStringLiteral("0");
    r.l_temp_no = 0;
    r.l_begin_date = d.BeginDate;
    r.l_end_date = d.EndDate;
    r.c_busin_class = d.BusinClass;
    r.l_rival_id = d.TradeRivalNo;
    r.en_interest = d.BondInterest;
    r.l_amount = d.Amount;
    r.l_currency_date = d.SettleDate;
    r.l_backcurrency_date = 0;
    r.l_daily_maxamount = 0;
    QString target;
    instructions::GetStockTargetType(target, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    r.c_stock_target_type = target;
    const bool net = d.NetPriceFlag != QLatin1String("0");
    r.en_price = net ? d.DealNetPrice : d.DealFullPrice;
    r.en_balance = net ? d.NetBalance : d.FullBalance;
    QString focus;
    GetOperatorParam(QStringLiteral("Instruction_Direct"), QStringLiteral("RiskBtnFocus"), QStringLiteral("1"), focus);
    return orders::CallRiskTrial(&r, focus.toInt(), TrialOnly ? 1 : 0) == 0;
}

bool BondDealMgnt::SaveForReview()
{
    if (Mode == QLatin1String("2"))
        return false;
    const RBondDeal& d = Deal;
    const QString op = CurrentOperator();
    QString block = QStringLiteral("begin ");
    if (d.EntrustDirection == QLatin1String("B"))
        block += QStringLiteral(" update tcheckbankrealdeal a  set a.c_check_status = '4'  where "
                                "a.L_DAILY_INSTRUCTION_NO = :no and a.l_date = :tdate and a.L_INDEX_DAILY_MODIFY = :idx; ");
    block += QStringLiteral(
        " insert into tcheckbankrealdeal (l_date, L_TIME, VC_DEAL_NO, L_DAILY_INSTRUCTION_NO, L_FUND_ID, "
        "L_BASECOMBI_ID, C_INVEST_TYPE, C_ENTRUST_DIRECTION, VC_INTER_CODE, EN_BALANCE, EN_RATE, L_STOCK_SERIAL_NO, "
        "EN_FIRST_SETTLE_INTEREST, EN_FIRST_NET_PRICE, EN_FIRST_FULL_PRICE, EN_FIRST_CLEAR_BALANCE, "
        "EN_FIRST_MATURE_YIELD, EN_SECOND_CLEAR_BALANCE, EN_SECOND_MATURE_YIELD, L_FIRST_SETTLE_DATE, "
        "L_SECOND_SETTLE_DATE, L_HG_DAYS, L_SETTLE_SPEED, L_TRADE_RIVAL_NO, C_FIRST_SETTLE_TYPE, C_SECOND_SETTLE_TYPE, "
        "C_BUSIN_CLASS, VC_REMARK, L_INDEX_DAILY_MODIFY, EN_MATURE_SETTLE_INTEREST, en_mature_net_price, "
        "L_INPUT_OPERATOR, c_clear_type, C_CHECK_STATUS, EN_FEE_JS2, EN_FEE_JG, EN_FEE_GH, EN_FEE_JSDL, l_serial_no, "
        "en_first_net_balance, vc_rivaltrader_name, l_rivalaccount_no) values (:tdate, :ttime, :dealno, :no, :fund, "
        ":combi, :invest, :direction, :code, :balance, 0, :serialline, :interest, :netprice, :fullprice, :fullbalance, "
        "0, 0, :yield, :settledate, 0, 0, :speed, :rival, :settletype, ' ', :busin, :remark, :idx, 0, 0, :op, :clear, "
        "'1', :js2, :jg, :gh, :jsdl, :serial, :netbalance, :trader, :account); "
        " commit; exception when others then rollback; raise; end;");
    ExecBound(block, {{QStringLiteral("tdate"), d.TradeDate},
                      {QStringLiteral("ttime"), GetServerTime()},
                      {QStringLiteral("dealno"), d.DealNo},
                      {QStringLiteral("no"), d.DailyInstructionNo},
                      {QStringLiteral("fund"), d.FundId},
                      {QStringLiteral("combi"), d.CombiId},
                      {QStringLiteral("invest"), d.InvestType},
                      {QStringLiteral("direction"), d.EntrustDirection},
                      {QStringLiteral("code"), d.InterCode},
                      {QStringLiteral("balance"), d.Amount * 100},
                      {QStringLiteral("serialline"), d.StockSerialNo},
                      {QStringLiteral("interest"), d.BondInterest},
                      {QStringLiteral("netprice"), d.DealNetPrice},
                      {QStringLiteral("fullprice"), d.DealFullPrice},
                      {QStringLiteral("fullbalance"), d.FullBalance},
                      {QStringLiteral("yield"), d.Yield},
                      {QStringLiteral("settledate"), d.SettleDate},
                      {QStringLiteral("speed"), d.SettleSpeed},
                      {QStringLiteral("rival"), d.TradeRivalNo},
                      {QStringLiteral("settletype"), d.SettleType},
                      {QStringLiteral("busin"), d.BusinClass},
                      {QStringLiteral("remark"), d.Remark},
                      {QStringLiteral("idx"), d.DailyModifyIndex},
                      {QStringLiteral("op"), op.toInt()},
                      {QStringLiteral("clear"), d.ClearType},
                      {QStringLiteral("js2"), d.FeeJs2},
                      {QStringLiteral("jg"), d.FeeJg},
                      {QStringLiteral("gh"), d.FeeGh},
                      {QStringLiteral("jsdl"), d.FeeJsdl},
                      {QStringLiteral("serial"), d.SerialNo},
                      {QStringLiteral("netbalance"), d.NetBalance},
                      {QStringLiteral("trader"), d.RivalTraderName},
                      {QStringLiteral("account"), d.RivalAccountNo.isEmpty() ? QStringLiteral("0") : d.RivalAccountNo}});
    return true;
}

void BondDealMgnt::SetCheckStatus(const QString& Status)
{
    const RBondDeal& d = Deal;
    ExecBound(QStringLiteral("update tcheckbankrealdeal set c_check_status = :status, l_check_operator = :op, vc_remark = "
                             ":remark, l_check_date = :cdate where vc_deal_no = :dealno and l_serial_no = :serial and "
                             "l_date = :tdate and L_DAILY_INSTRUCTION_NO = :no and L_INDEX_DAILY_MODIFY = :idx and "
                             "C_ENTRUST_DIRECTION = :direction"),
              {{QStringLiteral("status"), Status},
               {QStringLiteral("op"), CurrentOperator().toInt()},
               {QStringLiteral("remark"), d.Remark},
               {QStringLiteral("cdate"), GetSystemDate()},
               {QStringLiteral("dealno"), d.DealNo},
               {QStringLiteral("serial"), d.SerialNo},
               {QStringLiteral("tdate"), d.TradeDate},
               {QStringLiteral("no"), d.DailyInstructionNo},
               {QStringLiteral("idx"), d.DailyModifyIndex},
               {QStringLiteral("direction"), d.EntrustDirection}});
}

int BondDealMgnt::ConfirmDeal()
{
    if (CheckDeal() != 0) {
        if (DirectMode)
            return -1;
        if (HasMessage && !Message.isEmpty())
            ShowMessageBox(Message, QStringLiteral("提示"));
        return -2;
    }
    RBondDeal& d = Deal;
    if (d.SerialNo == 0) {
        QVariant v;
        SelectSqlValue(QStringLiteral(" select seqrealdealno.nextval from dual"), 20, v);
        d.SerialNo = v.toInt();
    }
    if (!DirectMode && Mode == QLatin1String("1") && NeedReview)
        return SaveForReview() ? 0 : -1;
    TIN_REALDEAL r;
    r.ProductType = BondProductType();
    r.l_serial_no = d.SerialNo;
    r.l_daily_instruction_no = d.DailyInstructionNo;
    r.l_index_daily_modify = d.DailyModifyIndex;
    r.l_basecombi_id = d.CombiId;
    r.l_stock_serial_no = d.StockSerialNo;
    r.vc_inter_code = d.InterCode;
    r.c_entrust_direction = d.EntrustDirection;
    r.vc_deal_no = d.DealNo;
    r.l_operator_no = CurrentOperator().toInt();
    r.vc_rivaltrader_name = d.RivalTraderName;
    r.l_rivalaccount_no = d.RivalAccountNo;
    if (d.BusinClass == QLatin1String("K"))
        d.FeeJs2 = d.FeeJg = 0;
    r.en_fee_js2 = d.FeeJs2;
    r.en_fee_jg = d.FeeJg;
    r.en_fee_gh = d.FeeGh;
    r.en_fee_jsdl = d.FeeJsdl;
    r.c_busin_class = d.BusinClass;
    r.c_invest_type = d.InvestType;
    r.vc_remark = d.Remark;
    r.en_first_net_price = d.DealNetPrice;
    r.en_first_full_price = d.DealFullPrice;
    r.en_balance = d.Amount * 100;
    r.en_first_clear_balance = d.FullBalance;
    r.en_first_net_balance = d.NetBalance;
    r.en_second_mature_yield = d.Yield;
    r.l_settle_speed = d.SettleSpeed;
    r.c_first_settle_type = d.SettleType;
    r.l_first_settle_date = d.SettleDate;
    r.l_trade_rival_no = d.TradeRivalNo;
    r.c_clear_type = d.ClearType;
    QString error;
    if (CallDealService(QStringLiteral("svc_realdeal"), r, error) != 0) {
        Message = error;
        if (Mode == QLatin1String("2")) {
            SetCheckStatus(QStringLiteral("5"));
            return 3;
        }
        return -1;
    }
    if (!DirectMode && Mode == QLatin1String("2"))
        SetCheckStatus(QStringLiteral("2"));
    return 1;
}

bool BondDealMgnt::RejectReview()
{
    if (!ReviewAwaitsDecision(Deal.SerialNo, Deal.TradeDate)) {
        SetMessage(QStringLiteral("该条复核记录状态不对，不能复核！"));
        return false;
    }
    if (RefuseOwnEntry())
        return false;
    SetCheckStatus(QStringLiteral("3"));
    return true;
}

bool BondDealMgnt::ReverseDeals()
{
    const RBondDeal& d = Deal;
    bool linked = false;
    if (const QString refusal = ReverseRefusal(d.DailyInstructionNo, d.DailyModifyIndex, d.StockSerialNo, d.TradeDate,
                                               d.BusinClass, DirectMode, linked);
        !refusal.isEmpty()) {
        if (linked)
            Message = refusal;
        else
            SetMessage(refusal);
        return false;
    }
    TIN_BANKREVERSE r;
    r.l_daily_instruction_no = d.DailyInstructionNo;
    r.l_index_daily_modify = d.DailyModifyIndex;
    r.c_entrust_direction = d.EntrustDirection;
    r.l_basecombi_id = d.CombiId;
    r.l_stock_serial_no = d.StockSerialNo;
    r.l_operator_no = CurrentOperator().toInt();
    QString error;
    if (CallDealService(QStringLiteral("svc_bankreverse"), r, error) != 0) {
        Message = error;
        return false;
    }
    if (NeedReview)
        VoidReviewEntries(d.DailyInstructionNo, d.DailyModifyIndex, d.TradeDate);
    return true;
}

}  // namespace bank
