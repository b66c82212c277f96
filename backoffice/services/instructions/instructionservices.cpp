// Daily instructions: issue ("svc_dailydirect"), modify ("svc_dailymodify") and cancel
// ("svc_dailycancel"). An issue or a modify checks the fund, the combinations, the securities
// and directions, the dates and, as the instruction asks, the cash and securities it needs:
// a shortfall refuses it, or goes through with a warning when the instruction says not to
// judge. Instructions of the business classes of parameter 70010 wait for the steps of their
// approval flow. A new instruction is pushed (1004) to its trader and its issuer.

#include "backoffice/services/orders/orderbook.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "backoffice/services/instructions/dispenserights.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/middleware/layouts/frominstrinterface.h"
#include "framework/data/middleware/layouts/instrbatchinterface.h"
#include "framework/data/middleware/layouts/pushinterface.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <vector>

// Turns packed or tag-text requests into one common request of a head and its rows, checks it,
// writes it as a new version and publishes the result after the commit. Single and batch services
// meet in WriteIssue and WriteModify, so a rule placed there holds for both. The general check has
// to run first, because it fills in the rows' units, markets, sides and last prices, which the
// later checks, the risk rules and the inserts read. An Outcome passes through all steps and keeps
// the first refusal; a step that refuses returns 0 or an empty value. An instruction is a number
// with versions: a modify marks the old version and adds the next index. An issue that the risk
// rules hold gets its approval steps and its push when the issuer confirms it.
void InstallInstructionServices(BackOffice& office);

namespace {

using orderbook::kOpenStatuses;
using servicekit::Bytes;
using servicekit::NextSerial;
using servicekit::NowTime;
using servicekit::Today;

// The service codes of a risk judgement: a warning that holds the instruction, a forbidding rule.
constexpr int kRiskWarning = 2145;
// The forbidden code is an error and comes with no instruction number. The warning code travels
// with an instruction that was written but is held, and is used again for one the issuer
// withdraws.
constexpr int kRiskForbidden = 2150;
// The most a line of an instruction may ask for.
constexpr double kMaxInstructionAmount = 1e12;
// These ceilings hold for all instructions that pass Check. The platform classes have narrower
// ones of their own in CheckPlatformInstruction.
constexpr double kMaxInstructionBalance = 1e16;
constexpr double kMaxInstructionPrice = 1e9;

// Statuses of an instruction that may still be changed, traded or cancelled: valid, paused.
// A step of an instruction's flow (dictionary 40397: 1 issue, 2 modify, 3 cancel, 4 approval,
// 5 dispense), in the caller's transaction.
void WriteFlow(Database& db, qint64 no, qint64 index, int flag, qint64 transactOperator, qint64 trader,
               const QString& reason)
{
    // The serial is drawn from the sequence the dispense service uses too, so the flow rows of
    // both share one numbering.
    db.run(QStringLiteral("insert into tinstructionflow (l_serial_no, l_date, l_time, l_daily_instruction_no, "
                          "l_index_daily_modify, l_instruction_flag, l_transact_operator, l_operator_no, vc_refuse_reason) "
                          "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {NextSerial(db, "seqinstructionflow"), Today(), NowTime(), no, index, flag, transactOperator, trader, reason});
}

// Modify, cancel and preset modify all start from this test. Status "7", held by a risk warning,
// is not open: such an instruction is answered through Interaction first.
bool IsOpenInstruction(const QString& status)
{
    return status == QLatin1String("1") || status == QLatin1String("4");
}

// One shape for daily, batch and preset requests, so the checks and writers need not know which
// service called. 0 and empty mean that a field was not sent; the defaults for them are put in
// later, partly by Check and partly where the rows are written.
struct Head {
    qint64 instructionNo = 0, indexModify = 0, tempNo = 0, fundId = 0, combiId = 0, beginDate = 0, beginTime = 0,
           endDate = 0, endTime = 0, rival = 0, settleSpeed = 0, hgDays = 0, firstSettle = 0, secondSettle = 0,
           directOperator = 0, modifyOperator = 0, batch = 0, group = 0, operatorNo = 0;
    QString restrict, instructionType, targetType, powerType, etfCode, summary, judgeRisk, businClass, judgeBalance,
        judgeAmount, etfAuto, priceControl, nextday, modifyReason, mac, ip;
    double targetValue = 0;
    // what only the batch services carry
    qint64 presetNo = 0, presetIndex = 0;
    // an interbank instruction's settlement and classification
    QString firstSettleType, secondSettleType, level, purpose, requireOrigin;
    // the mirror of an own-fund deal is issued for the counterparty's trader
    qint64 pairedOperator = 0;
    // These values stand for the single services, whose record is not read for them. A batch head
    // replaces draft and judgeFlow even with a blank, which is why InsertInstruction supplies "1"
    // for a blank judgeFlow once more.
    QString source = QStringLiteral("1"), sourceNo, draft = QStringLiteral("0"), judgeFlow = QStringLiteral("1");
    // a bulk-trade instruction's held amount its target ratio stands on
    double targetBase = 0;
};

// The unit, the currency, the last price and the side do not come from the request: Check reads
// them from the database. Code that runs before Check sees them as zero or empty.
struct Row {
    qint64 fundId = 0, assetId = 0, combiId = 0, settleSpeed = 0;
    QString interCode, direction, market, otherCode, cashControl, stockControl, exceed, amountBalance, riskInfluence,
        bonusType, currency, investType;
    double amount = 0, balance = 0, price1 = 0, price2 = 0, factPrice = 0, profitRatio = 0, interest = 0, fee = 0,
           earnest = 0, instrRatio = 0, combiRatio = 0, lastPrice = 0, dailyMaxAmount = 0, dailyMaxBalance = 0;
    bool buy = false;
    // an interbank line's counterparty, settlement and inquiry
    QString rivalTrader, rivalAccount, tradeType, clearType, firstSettleType, secondSettleType;
    // The inquiry number here is compared with l_inquire_result_id, so it names one result of an
    // inquiry and not the inquiry itself.
    qint64 inquireId = 0, firstSettleDate = 0, secondSettleDate = 0;
    // an open-fund line's trade day and whether it redeems every unit available
    qint64 tradeDate = 0;
    QString fullFlag;
    // an exchange platform line's counterparty seat and agreement number
    QString rivalSeat, engagedNo;
};

// A pledged bond of an interbank repo line.
struct PledgedBond {
    qint64 fundId = 0, combiId = 0;
    QString interCode, investType, side, bailType;
    double ratio = 0, amount = 0;
};

// The modify's record holds every field of the head that an issue or a modify sends here.
Head HeadOf(const orders::IN_DAILYMODIFY& d)
{
    // The texts are trimmed here once, because the checks compare them with one-letter codes and a
    // padded field would match none of them.
    Head h;
    h.instructionNo = d.l_daily_instruction_no;
    h.indexModify = d.l_index_daily_modify;
    h.tempNo = d.l_temp_no;
    h.fundId = d.l_fund_id;
    h.combiId = d.l_basecombi_id;
    h.restrict = d.c_entrust_restrict.trimmed();
    h.instructionType = d.c_instruction_type.trimmed();
    h.targetType = d.c_target_type.trimmed();
    h.targetValue = d.en_target_value;
    h.beginDate = d.l_begin_date;
    h.beginTime = d.l_begin_time;
    h.endDate = d.l_end_date;
    h.endTime = d.l_end_time;
    h.rival = d.l_trade_rival_no;
    h.settleSpeed = d.l_settle_speed;
    h.hgDays = d.l_hg_days;
    h.firstSettle = d.l_first_settle_date;
    h.secondSettle = d.l_second_settle_date;
    h.powerType = d.c_power_type.trimmed();
    h.etfCode = d.vc_etf_code.trimmed();
    h.directOperator = d.l_direct_operator;
    h.modifyOperator = d.l_modify_operator;
    h.modifyReason = d.vc_modify_reason.trimmed();
    h.summary = d.vc_summary.trimmed();
    h.judgeRisk = d.c_judge_risk.trimmed();
    h.businClass = d.c_busin_class.trimmed();
    h.judgeBalance = d.c_judge_availablebalance.trimmed();
    h.judgeAmount = d.c_judge_availableamount.trimmed();
    h.batch = d.l_batch_serial_no;
    h.group = d.l_group_id;
    h.etfAuto = d.c_etf_auto.trimmed();
    h.operatorNo = d.l_operator_no;
    h.priceControl = d.c_price_control_type.trimmed();
    h.nextday = d.c_nextday_trade.trimmed();
    h.mac = d.vc_mac.trimmed();
    h.ip = d.vc_ip_address.trimmed();
    h.firstSettleType = d.c_first_settle_type.trimmed();
    h.secondSettleType = d.c_second_settle_type.trimmed();
    h.level = d.c_instruction_level.trimmed();
    h.purpose = d.c_purpose_type.trimmed();
    h.requireOrigin = d.c_require_origin.trimmed();
    // Approval flows are looked up by class, so a head without one gets "1". That class is neither
    // "I" nor "E", and the platform checks leave such an instruction alone.
    if (h.businClass.isEmpty())
        h.businClass = QStringLiteral("1");
    return h;
}

Head ReadHead(TBiz2Unpacker& in)
{
    orders::IN_DAILYMODIFY d;
    ReadRowToObject(&in, &d);
    return HeadOf(d);
}

Row RowOf(const orders::IN_DAILYSTOCK& d)
{
    Row r;
    r.interCode = d.vc_inter_code.trimmed();
    r.direction = d.c_entrust_direction.trimmed();
    r.amount = d.l_amount;
    r.balance = d.en_balance;
    r.price1 = d.en_price1;
    r.factPrice = d.en_fact_price;
    r.profitRatio = d.en_profit_ratio;
    r.interest = d.en_interest;
    r.cashControl = d.c_cash_control_type.trimmed();
    r.stockControl = d.c_stock_control_type.trimmed();
    r.combiId = d.l_basecombi_id;
    r.market = d.c_market_no.trimmed();
    r.otherCode = d.vc_other_inter_code.trimmed();
    r.exceed = d.c_exceed_flag.trimmed();
    r.fee = d.en_fee;
    r.amountBalance = d.c_amount_balance_flag.trimmed();
    r.fundId = d.l_fund_id;
    r.earnest = d.en_earnest_balance;
    r.price2 = d.en_price2;
    r.instrRatio = d.en_instr_target_ratio;
    r.combiRatio = d.en_combi_target_ratio;
    r.riskInfluence = d.c_risk_influence_flag.trimmed();
    r.bonusType = d.c_fund_bonus_type.trimmed();
    r.settleSpeed = d.l_settle_speed;
    r.investType = d.c_invest_type.trimmed();
    return r;
}

Row ReadRow(TBiz2Unpacker& in)
{
    orders::IN_DAILYSTOCK d;
    ReadRowToObject(&in, &d);
    return RowOf(d);
}

// The batch services' head and line: the fields the single services know, then their own.
Head HeadOf(const instructions::IN_DIRECT& d)
{
    // The batch record is copied into the daily layout first and goes through the conversion
    // above, so its trimming and its default business class hold for a batch as well.
    orders::IN_DAILYMODIFY m;
    CopyRecordFields(d, m);
    Head h = HeadOf(m);
    h.presetNo = d.l_instruction_no;
    h.presetIndex = d.l_index_modify_instruction;
    if (!d.c_source.trimmed().isEmpty())
        h.source = d.c_source.trimmed();
    h.sourceNo = d.vc_source_no.trimmed();
    h.draft = d.c_draft_flag.trimmed();
    h.judgeFlow = d.c_judge_flow.trimmed();
    // A head that names no issuer but a deputy puts the deputy in the issuer's place.
    // ResolveOperator then holds that name against the operator of the connection.
    if (h.directOperator == 0)
        h.directOperator = d.l_direct_instead_operator;
    h.targetBase = d.en_target_base;
    return h;
}

Row RowOf(const instructions::IN_DAILYSTOCK& d)
{
    orders::IN_DAILYSTOCK o;
    CopyRecordFields(d, o);
    Row r = RowOf(o);
    r.dailyMaxAmount = d.l_daily_maxamount;
    r.dailyMaxBalance = d.en_daily_maxbalance;
    r.rivalTrader = d.vc_rivaltrader_name.trimmed();
    // Turned from number to text, so an account not given arrives as "0". The single services
    // leave this field empty, and InsertInterbankTerms writes "0" for them.
    r.rivalAccount = QString::number(d.l_rivalaccount_no);
    r.tradeType = d.c_trade_type.trimmed();
    r.clearType = d.c_clear_type.trimmed();
    r.inquireId = d.l_inquire_id;
    r.firstSettleType = d.c_first_settle_type.trimmed();
    r.secondSettleType = d.c_second_settle_type.trimmed();
    r.firstSettleDate = d.l_first_settle_date;
    r.secondSettleDate = d.l_second_settle_date;
    r.tradeDate = d.l_trade_date;
    r.fullFlag = d.c_full_flag.trimmed();
    r.rivalSeat = d.vc_rival_seat.trimmed();
    r.engagedNo = d.vc_engaged_no.trimmed();
    return r;
}

// The bonds are filled by the batch services; ReadRequest, which serves the single ones, leaves
// the list empty.
struct Request {
    Head head;
    std::vector<Row> rows;
    std::vector<PledgedBond> bonds;
};

PledgedBond BondOf(const instructions::IN_DAILYBOND& d)
{
    // The values go in by position. Four neighbouring texts have the same type, so a changed order
    // of the fields in PledgedBond would still compile and would store the wrong column.
    return {d.l_fund_id,
            d.l_basecombi_id,
            d.vc_inter_code.trimmed(),
            d.c_invest_type.trimmed(),
            d.c_mortagage_side.trimmed(),
            d.c_bail_type.trimmed(),
            d.en_ratio,
            d.l_mortagage_amount};
}

bool IsInterbankRepo(const Row& row)
{
    // Check leaves these lines out of the holding test: the code of such a line stands for a repo
    // term, like R007IB for seven days, and not for a security held by the combination.
    return row.market == QLatin1String("5") && (row.direction == QLatin1String("5") || row.direction == QLatin1String("6"));
}

// A vote line carries the motion in its price and the vote in its amount: it needs neither
// cash nor a holding of the vote code.
bool IsVoteLine(const Row& row)
{
    return row.direction == QLatin1String("O");
}

// Both datasets of an issue or a modify; false with the caller's text when one is missing.
bool ReadRequest(const ServiceRequest& req, Request& out, QString& error)
{
    // The "stock" dataset is read first and the same unpacker is then moved to "instr", so the
    // rows must all be taken before the switch. The head must be exactly one row: none and two are
    // refused alike.
    TBiz2Unpacker in;
    if (!servicekit::OpenRecordRequest(req, in, error, "stock"))
        return false;
    for (in.First(); !in.IsEOF(); in.Next())
        out.rows.push_back(ReadRow(in));
    if (!in.SelectDataset(u"instr") || in.GetRowCount() != 1) {
        error = QStringLiteral("请求包缺少指令数据集instr");
        return false;
    }
    in.First();
    out.head = ReadHead(in);
    return true;
}

// An errCode of 0 means accepted throughout, whatever warnings there are. Warnings gathered before
// a later refusal stay in the list, and the reply leaves them out.
struct Outcome {
    int errCode = 0;
    QString errMsg;
    int warnCode = 0;
    QStringList warnings;
    // Keeps the first refusal and drops later ones, so a caller may go on to another check without
    // losing the original reason. The code passed must not be 0, as that would leave the outcome
    // accepted.
    void refuse(int code, const QString& text)
    {
        if (errCode == 0) {
            errCode = code;
            errMsg = text;
        }
    }
};

// Everything an issue and a modify check before they write; fills in the rows' funds, units,
// markets and sides.
void Check(Database& db, Request& r, Outcome& out)
{
    Head& h = r.head;
    Statement fund = db.prepare(
        QStringLiteral("select l_business_date from tfundinfo where l_fund_id = ?1 and c_fund_status = '1'"));
    // A multi-account instruction (type "3") and a combination instruction over several accounts
    // (type "4") may leave their head without an account: each row then answers for its own.
    std::vector<qint64> funds;
    const bool rowsOwnFunds = h.instructionType == QLatin1String("3") || h.instructionType == QLatin1String("4");
    // Putting 0 on the list makes the fund query find nothing and refuse, which is what happens to
    // a head without an account unless its type is "3" or "4" and it has rows. With such a head
    // and rows on accounts 11, 12 and 11 the list becomes 11, 12.
    if (h.fundId != 0 || !rowsOwnFunds || r.rows.empty())
        funds.push_back(h.fundId);
    for (const Row& row : r.rows)
        if (h.fundId == 0 && row.fundId != 0 && std::find(funds.begin(), funds.end(), row.fundId) == funds.end())
            funds.push_back(row.fundId);
    qint64 businessDate = 0;
    for (const qint64 id : funds) {
        fund.bind(1, id);
        if (!fund.step())
            return out.refuse(1, QStringLiteral("账户[%1]不存在或已停用").arg(id));
        // With several accounts the latest business date counts, both as the default start and as
        // the earliest end allowed.
        businessDate = std::max(businessDate, fund.integer(0));
        fund.reset();
    }
    // An instruction without dates starts and ends on the business date. The start has to be
    // settled first, since a missing end copies it.
    if (h.beginDate == 0)
        h.beginDate = businessDate;
    if (h.endDate == 0)
        h.endDate = h.beginDate;
    if (h.endDate < businessDate)
        return out.refuse(2, QStringLiteral("结束日期不能小于当天"));
    if (h.endDate < h.beginDate)
        return out.refuse(2, QStringLiteral("结束日期[%1]早于开始日期[%2]").arg(h.endDate).arg(h.beginDate));
    // Trader 0 means that none is named yet. The instruction is then written as waiting for its
    // dispense, and the trader is vetted by the dispense service.
    if (h.operatorNo != 0 &&
        !db.scalar(QStringLiteral("select 1 from toperator where l_operator_no = ?"), {h.operatorNo}).isValid())
        return out.refuse(3, QStringLiteral("交易员[%1]不存在").arg(h.operatorNo));

    // The three statements are prepared once and used for all rows. After each use they are reset,
    // so that the next row can be bound.
    Statement combi = db.prepare(
        QStringLiteral("select l_fund_id, l_asset_id from tcombi where l_combi_id = ?1 and c_status = '1'"));
    Statement stock = db.prepare(
        QStringLiteral("select c_market_no, coalesce(vc_currency_no, 'CNY'), coalesce(en_last_price, 0) from tstockinfo "
                       "where vc_inter_code = ?1 and c_status = '1'"));
    Statement dir = db.prepare(QStringLiteral(
        "select coalesce(c_buy_flag, '0') from tentrustdirection where c_entrust_direction = ?1 and c_status = '1'"));
    // The combination in the head is optional, as the rows may each bring their own. If one is
    // given it must be active and belong to the head's account.
    if (h.combiId != 0) {
        combi.bind(1, h.combiId);
        if (!combi.step() || combi.integer(0) != h.fundId)
            return out.refuse(4, QStringLiteral("组合[%1]不属于账户[%2]").arg(h.combiId).arg(h.fundId));
        combi.reset();
    }
    QStringList seen;
    // The rows are changed in place. Blank accounts and combinations are filled from the head
    // before the tests, and what is read here is what the inserts write and the rights checks ask
    // about.
    for (Row& row : r.rows) {
        if (row.fundId == 0)
            row.fundId = h.fundId;
        if (row.combiId == 0)
            row.combiId = h.combiId;
        combi.bind(1, row.combiId);
        if (!combi.step() || combi.integer(0) != row.fundId)
            return out.refuse(4, QStringLiteral("组合[%1]不属于账户[%2]").arg(row.combiId).arg(row.fundId));
        row.assetId = combi.integer(1);
        combi.reset();
        stock.bind(1, row.interCode);
        if (!stock.step())
            return out.refuse(5, QStringLiteral("证券[%1]不存在或已停用").arg(row.interCode));
        // A blank market is taken from the security, so the comparison that follows can fail only
        // for a market the request really sent.
        if (row.market.isEmpty())
            row.market = stock.text(0);
        if (row.market != stock.text(0))
            return out.refuse(5, QStringLiteral("证券[%1]不属于市场[%2]").arg(row.interCode, row.market));
        row.currency = stock.text(1);
        row.lastPrice = stock.real(2);
        stock.reset();
        dir.bind(1, row.direction);
        if (!dir.step())
            return out.refuse(6, QStringLiteral("委托方向[%1]无效").arg(row.direction));
        row.buy = dir.text(0) == QLatin1String("1");
        dir.reset();
        // Finite and bounded: an infinite or absurd figure would pass every comparison below.
        const auto bounded = [](double v, double most) { return std::isfinite(v) && v >= 0 && v <= most; };
        // Either figure alone is enough: an amount of 0 with a balance of 50000 passes, both 0 is
        // refused. The bounds by themselves let 0 through, hence the extra clause.
        if (!bounded(row.amount, kMaxInstructionAmount) || !bounded(row.balance, kMaxInstructionBalance) ||
            (!(row.amount > 0) && !(row.balance > 0)))
            return out.refuse(7, QStringLiteral("证券[%1]的指令数量和金额无效").arg(row.interCode));
        if (!bounded(row.price1, kMaxInstructionPrice))
            return out.refuse(7, QStringLiteral("证券[%1]的指令价格无效").arg(row.interCode));
        // Combination, code and direction must be unique within a version, because later updates
        // of a line, such as those in InsertInterbankTerms, find it by these three. The same
        // security may still appear twice with different directions or in different combinations.
        const QString key = QString::number(row.combiId) + QLatin1Char('|') + row.interCode + QLatin1Char('|') +
                            row.direction;
        if (seen.contains(key))
            return out.refuse(8, QStringLiteral("证券[%1]同一方向的明细重复").arg(row.interCode));
        seen << key;
        if (row.bonusType.isEmpty())
            row.bonusType = QStringLiteral("1");
        if (row.amountBalance.isEmpty())
            row.amountBalance = QStringLiteral("0");
    }

    // What the buys need of each unit's cash and the sells of each combination's holding.
    std::map<std::tuple<qint64, qint64, QString>, double> cash;
    std::map<std::pair<qint64, QString>, double> holding;
    // The needs are added up over all rows before any comparison. Two buys of 600 against 1000
    // available are refused although each would fit alone.
    for (const Row& row : r.rows) {
        if (row.buy) {
            // A line without a price is valued at the last price: an amount of 1000 at a last
            // price of 12.5 needs 12500. A balance given by the request goes before this product.
            const double price = row.price1 > 0 ? row.price1 : row.lastPrice;
            const double need = row.balance > 0 ? row.balance : row.amount * price;
            // Kept apart by account, unit and currency, so cash in one currency does not cover a
            // need in another.
            cash[{row.fundId, row.assetId, row.currency}] += need;
        } else if (row.amount > 0 && !IsInterbankRepo(row) && !IsVoteLine(row)) {
            // Holdings are counted by combination, whereas cash is counted by unit. A sell that
            // states a balance and no amount does not enter this sum.
            holding[{row.combiId, row.interCode}] += row.amount;
        }
    }
    for (const auto& [unit, need] : cash) {
        const double usable = orderbook::AvailableCash(db, std::get<0>(unit), std::get<1>(unit), std::get<2>(unit));
        // The small margin keeps a sum of decimal fractions from being refused for a rounding
        // difference when it exactly uses up the cash.
        if (need <= usable + 1e-6)
            continue;
        const QString text = QStringLiteral("资产单元[%1]可用资金不足: 可用%2, 需要%3")
                                 .arg(std::get<1>(unit))
                                 .arg(usable, 0, 'f', 2)
                                 .arg(need, 0, 'f', 2);
        // Only "0" turns the shortfall into a warning; a blank counts as a wish to be judged and
        // refuses. With warnings the loop goes on, so the reply can name several units.
        if (h.judgeBalance == QLatin1String("0")) {
            out.warnCode = 1;
            out.warnings << text;
        } else {
            return out.refuse(9, text);
        }
    }
    for (const auto& [key, need] : holding) {
        const double usable = orderbook::AvailableAmount(db, key.first, key.second, QString(), QString());
        if (need <= usable + 1e-6)
            continue;
        const QString text = QStringLiteral("组合[%1]证券[%2]可用数量不足: 可用%3, 需要%4")
                                 .arg(key.first)
                                 .arg(key.second)
                                 .arg(usable, 0, 'f', 0)
                                 .arg(need, 0, 'f', 0);
        // Holdings follow their own switch: an instruction may ask for its cash to be judged and
        // its securities not, or the reverse. The warning code is the same 1 in both cases.
        if (h.judgeAmount == QLatin1String("0")) {
            out.warnCode = 1;
            out.warnings << text;
        } else {
            return out.refuse(10, text);
        }
    }
}

// The issuer and the named trader must each hold the trade right ("2") on every row's unit:
// the client filters its pickers by the same rights, but a request may come from anywhere.
void CheckTradeRights(Database& db, const Request& r, qint64 issuer, Outcome& out)
{
    // Asks by unit, at layer '2', in contrast to the dispense rights, whose layer follows a
    // parameter. The units come from Check, so this must not run before it.
    Statement right = db.prepare(
        QStringLiteral("select 1 from topfundright where l_operator_no = ?1 and c_layer = '2' and l_asset_id = ?2 "
                       "and instr(vc_rights, '2') > 0"));
    for (const qint64 op : {issuer, r.head.operatorNo}) {
        // No trader is named yet, so there is nobody to ask about; the issuer is still checked.
        if (op == 0)
            continue;
        for (const Row& row : r.rows) {
            right.bind(1, op).bind(2, row.assetId);
            const bool held = right.step();
            right.reset();
            if (!held)
                return out.refuse(12, QStringLiteral("操作员[%1]没有资产单元[%2]的交易权限").arg(op).arg(row.assetId));
        }
    }
}

// The exchange platforms' classes: "I" fixed income (window 1541), "E" bulk trade (window 1540).
bool IsPlatformClass(const QString& businClass)
{
    // These two classes alone go through the additional checks before a write, and they get their
    // own wording when a modify falls below what is dealt.
    return businClass == QLatin1String("I") || businClass == QLatin1String("E");
}

// The locale is fixed, so the texts do not change with the machine's settings: 1234567.891 gives
// 1,234,567.89.
QString Amount2(double v)
{
    return QLocale(QLocale::English).toString(v, 'f', 2);
}

// The bound of a bulk-trade line of this control type ("1" amount, "2" price ratio, "3"
// balance) as the engine reads it: the company's row before the one of every company.
bool SpecialBounds(Database& db, qint64 company, const QString& market, const QString& stockType, const QString& controlType,
                   double& up, double& down)
{
    // A company's own number sorts above -1 in descending order, so its row is taken first and the
    // row for all companies serves as the fallback.
    Statement s = db.prepare(QStringLiteral(
        "select en_uplimit, en_downlimit from TBUSINESSSPECIAL where c_busin_class = 'E' and c_market_no = ?1 and "
        "c_stock_type = ?2 and c_control_type = ?3 and c_entrust_direction = '!' and l_company_no in (-1, ?4) "
        "order by l_company_no desc limit 1"));
    s.bindAll({market, stockType, controlType, company});
    if (!s.step())
        return false;
    up = s.real(0);
    down = s.real(1);
    // A row with both limits at 0 counts as no bound. The two figures are set even then, so
    // callers may use them only when the answer is true.
    return up > 0 || down > 0;
}

// A bulk-trade line inside the business-special bounds the form keeps it in: the price
// against yesterday's close, the amount and the balance.
void CheckSpecialBounds(Database& db, const Row& row, Outcome& out)
{
    // The nullif lets a stored close of 0 fall through to the pre-close price. If that is missing
    // as well the close is 0, and the price test below is left out because there is nothing to
    // measure against.
    Statement st = db.prepare(QStringLiteral(
        "select coalesce(c_stock_type, '0'), coalesce(nullif(en_yesterday_close_price, 0), en_pre_close_price, 0) "
        "from tstockinfo where vc_inter_code = ?1"));
    st.bind(1, row.interCode);
    if (!st.step())
        return;
    const QString stockType = st.text(0).trimmed();
    const double close = st.real(1);
    const qint64 company =
        db.scalar(QStringLiteral("select l_company_no from tfundinfo where l_fund_id = ?"), {row.fundId}).toLongLong();
    double up = 0, down = 0;
    if (row.price1 > 0 && close > 0 && SpecialBounds(db, company, row.market, stockType, QStringLiteral("2"), up, down)) {
        // For control type "2" the limits are fractions of the close. With a close of 10 and 0.1
        // on both sides the price must lie between 9 and 11.
        const double lower = (1 - down) * close, upper = (1 + up) * close;
        // An upper limit of 0 leaves the price open above. The small margin lets a price exactly
        // on the limit pass although the product may be rounded.
        if (up > 0 && row.price1 > upper + 1e-9)
            return out.refuse(51, QStringLiteral("价格应不大于") + Amount2(upper) + QStringLiteral("！"));
        if (row.price1 < lower - 1e-9)
            return out.refuse(51, QStringLiteral("价格应不小于") + Amount2(lower) + QStringLiteral("！"));
    }
    const QLocale english(QLocale::English);
    // Amounts are compared with the limits as they stand: with 300000 and 5000000 a line of 200000
    // is refused as too small. An upper limit of 0 means no ceiling.
    if (row.amount > 0 && SpecialBounds(db, company, row.market, stockType, QStringLiteral("1"), up, down)) {
        if (up > 0 && row.amount > up)
            return out.refuse(52, QStringLiteral("数量应不大于") + english.toString(qint64(up)) + QStringLiteral("！"));
        if (row.amount < down)
            return out.refuse(52, QStringLiteral("数量应不小于") + english.toString(qint64(down)) + QStringLiteral("！"));
    }
    // The balance is tested on its own, so a line that carries both figures has to satisfy both
    // pairs of limits.
    if (row.balance > 0 && SpecialBounds(db, company, row.market, stockType, QStringLiteral("3"), up, down)) {
        if (up > 0 && row.balance > up)
            return out.refuse(53, QStringLiteral("金额应不大于") + Amount2(up) + QStringLiteral("！"));
        if (row.balance < down)
            return out.refuse(53, QStringLiteral("金额应不小于") + Amount2(down) + QStringLiteral("！"));
    }
}

// What the platforms' windows check before they send, checked again here: the caller holds
// the window's "确定" right ("a") and the trade right on each unit, a fixed-income line trades
// a bond direction and a bulk-trade line stays inside the business-special bounds.
void CheckPlatformInstruction(Database& db, const Request& r, qint64 caller, Outcome& out)
{
    const QString& businClass = r.head.businClass;
    // Any other class leaves here without a check, so callers can call this for all instructions.
    if (!IsPlatformClass(businClass))
        return;
    const QString menu = businClass == QLatin1String("I") ? QStringLiteral("1541") : QStringLiteral("1540");
    // Looks for the operator's own row with the letter "a"; roles are not followed here.
    if (!db.scalar(QStringLiteral("select 1 from topmenurights where l_operator_no = ?1 and vc_menu_no = ?2 and "
                                  "instr(vc_menu_rights, 'a') > 0"),
                   {caller, menu})
             .isValid())
        return out.refuse(
            13, QStringLiteral("操作员[%1]没有%2指令下达的权限")
                    .arg(caller)
                    .arg(businClass == QLatin1String("I") ? QStringLiteral("固定收益") : QStringLiteral("大宗交易")));
    // For the daily services this repeats a check already made. The batch services skip that one,
    // so for the platform classes this call is where their unit rights are tested.
    CheckTradeRights(db, r, caller, out);
    for (const Row& row : r.rows) {
        // CheckTradeRights above and CheckSpecialBounds below report through the outcome instead
        // of ending this function, so the loop has to look before it goes on to another row.
        if (out.errCode != 0)
            return;
        // The amount a line's record carries in 32 bits, within the forms' bound of 2e9.
        if (!std::isfinite(row.amount) || row.amount <= 0 || row.amount > 2e9)
            return out.refuse(54, QStringLiteral("指令数量[%1]无效").arg(row.amount, 0, 'f', 0));
        if (businClass == QLatin1String("I")) {
            if (!IsCodeInList(row.direction, QStringLiteral("3,4,T,U")))
                return out.refuse(6, QStringLiteral("固定收益平台指令不支持委托方向[%1]").arg(row.direction));
            // The platform trades bonds (asset class "3") and what the security list opens to it,
            // at a bond's price.
            if (!db.scalar(QStringLiteral("select 1 from tstockinfo where vc_inter_code = ?1 and "
                                          "(c_asset_class = '3' or instr(coalesce(vc_busin_classes, ''), 'I') > 0)"),
                           {row.interCode})
                     .isValid())
                return out.refuse(55, QStringLiteral("证券[%1]不在固定收益平台交易").arg(row.interCode));
            // A fixed-income line may come without a price: 0 is accepted here, while the
            // bulk-trade branch below requires more than 0.
            if (!std::isfinite(row.price1) || row.price1 < 0 || row.price1 > 1000)
                return out.refuse(56, QStringLiteral("指令价格[%1]无效").arg(row.price1, 0, 'f', 3));
        } else {
            // A bulk trade names its price: without one the price band would not hold it.
            if (!std::isfinite(row.price1) || row.price1 <= 0 || row.price1 > 1e6)
                return out.refuse(56, QStringLiteral("指令价格[%1]无效").arg(row.price1, 0, 'f', 3));
            CheckSpecialBounds(db, row, out);
        }
    }
}

// What an interbank line carries beyond an exchange line: its place in the instruction, the
// counterparty's trader and account, trade and clear type, settlement, the inquiry it came
// from; the instruction's settlement types and classification; a repo's pledged bonds.
void InsertInterbankTerms(Database& db, const Request& r, qint64 no, qint64 index)
{
    // Updates the lines that InsertRows has just written, so it cannot run before them. It is
    // called for all instructions; an exchange line simply gets the defaults, such as level "0"
    // and account "0".
    const Head& h = r.head;
    db.run(QStringLiteral("update tinstruction set c_first_settle_type = ?, c_second_settle_type = ?, "
                          "c_instruction_level = ?, c_purpose_type = ?, c_require_origin = ? where "
                          "l_daily_instruction_no = ? and l_index_daily_modify = ?"),
           {h.firstSettleType, h.secondSettleType, h.level.isEmpty() ? QStringLiteral("0") : h.level, h.purpose,
            h.requireOrigin, no, index});
    Statement line = db.prepare(QStringLiteral(
        "update tinstructionstock set l_stock_serial_no = ?1, vc_rivaltrader_name = ?2, l_rivalaccount_no = ?3, "
        "c_trade_type = ?4, c_clear_type = ?5, l_inquire_id = ?6, c_first_settle_type = ?7, "
        "c_second_settle_type = ?8, l_first_settle_date = ?9, l_second_settle_date = ?10, en_fee_stock = ?11 "
        "where l_daily_instruction_no = ?12 and l_index_daily_modify = ?13 and l_basecombi_id = ?14 and "
        "vc_inter_code = ?15 and c_entrust_direction = ?16"));
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        const Row& row = r.rows[i];
        // The serial is the line's place in the request, counted from 1. Settlement types and
        // dates of the line itself go first, and a blank type or a date of 0 takes the head's.
        line.bindAll({qint64(i + 1), row.rivalTrader, row.rivalAccount.isEmpty() ? QStringLiteral("0") : row.rivalAccount,
                      row.tradeType, row.clearType, row.inquireId,
                      row.firstSettleType.isEmpty() ? h.firstSettleType : row.firstSettleType,
                      row.secondSettleType.isEmpty() ? h.secondSettleType : row.secondSettleType,
                      row.firstSettleDate ? row.firstSettleDate : h.firstSettle,
                      row.secondSettleDate ? row.secondSettleDate : h.secondSettle, row.fee, no, index, row.combiId,
                      row.interCode, row.direction});
        line.execute();
        line.reset();
    }
    Statement bond = db.prepare(QStringLiteral(
        "insert into tinstructionhgmortagage (l_daily_instruction_no, l_index_daily_modify, l_date, l_fund_id, "
        "l_basecombi_id, vc_inter_code, en_ratio, l_mortagage_amount, c_invest_type, c_mortagage_side) values "
        "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"));
    // The bonds stand beside the lines and not under one of them: they carry the instruction's
    // number and version and their own account and combination. A blank type or side is stored as
    // "1".
    for (const PledgedBond& b : r.bonds) {
        bond.bindAll({no, index, Today(), b.fundId, b.combiId, b.interCode, b.ratio, b.amount,
                      b.investType.isEmpty() ? QStringLiteral("1") : b.investType,
                      b.side.isEmpty() ? QStringLiteral("1") : b.side});
        bond.execute();
        bond.reset();
    }
}

// What the exchange platforms' lines carry besides: the counterparty seat and agreement
// number, and the held amount a bulk-trade instruction's target stands on.
void InsertPlatformTerms(Database& db, const Request& r, qint64 no, qint64 index)
{
    Statement line = db.prepare(QStringLiteral(
        "update tinstructionstock set vc_rival_seat = ?1, vc_engaged_no = ?2 where l_daily_instruction_no = ?3 and "
        "l_index_daily_modify = ?4 and l_basecombi_id = ?5 and vc_inter_code = ?6 and c_entrust_direction = ?7"));
    for (const Row& row : r.rows) {
        // A line with neither term is passed over, so its columns keep what the insert left there.
        // If one of the two is given both are written, the other as a blank.
        if (row.rivalSeat.isEmpty() && row.engagedNo.isEmpty())
            continue;
        line.bindAll({row.rivalSeat, row.engagedNo, no, index, row.combiId, row.interCode, row.direction});
        line.execute();
        line.reset();
    }
    if (r.head.targetBase != 0)
        db.run(QStringLiteral("update tinstruction set en_target_base = ? where l_daily_instruction_no = ? and "
                              "l_index_daily_modify = ?"),
               {r.head.targetBase, no, index});
}

// Writes the lines in a wide insert and lets the two functions at the end add what special markets
// carry. Both find the lines by number, version, combination, code and direction, the key that
// Check has made unique.
void InsertRows(Database& db, const Request& r, qint64 no, qint64 index)
{
    Statement ins = db.prepare(QStringLiteral(
        "insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_asset_id, "
        "l_basecombi_id, vc_inter_code, c_market_no, c_entrust_direction, c_amount_balance_flag, l_amount, en_price1, "
        "en_balance, en_price2, en_fact_price, en_profit_ratio, en_interest, c_cash_control_type, "
        "c_stock_control_type, vc_other_inter_code, c_exceed_flag, en_fee, en_earnest_balance, en_instr_target_ratio, "
        "en_combi_target_ratio, c_risk_influence_flag, c_fund_bonus_type, l_settle_speed, c_invest_type, l_trade_date, "
        "c_full_flag) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, "
        "?21, ?22, ?23, ?24, ?25, ?26, ?27, ?28, ?29, ?30)"));
    for (const Row& row : r.rows) {
        // Thirty values in the order of the column list. A settle speed of 0 takes the head's, a
        // blank invest type becomes "1", and a full flag other than "1" is stored as "0".
        ins.bindAll({no,
                     index,
                     row.fundId,
                     row.assetId,
                     row.combiId,
                     row.interCode,
                     row.market,
                     row.direction,
                     row.amountBalance,
                     row.amount,
                     row.price1,
                     row.balance,
                     row.price2,
                     row.factPrice,
                     row.profitRatio,
                     row.interest,
                     row.cashControl,
                     row.stockControl,
                     row.otherCode,
                     row.exceed,
                     row.fee,
                     row.earnest,
                     row.instrRatio,
                     row.combiRatio,
                     row.riskInfluence,
                     row.bonusType,
                     row.settleSpeed ? row.settleSpeed : r.head.settleSpeed,
                     row.investType.isEmpty() ? QStringLiteral("1") : row.investType,
                     row.tradeDate,
                     row.fullFlag == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0")});
        ins.execute();
        ins.reset();
    }
    // The lines carry their version's day and end.
    db.run(QStringLiteral("update tinstructionstock set l_date = ?, l_end_date = ? where l_daily_instruction_no = ? and "
                          "l_index_daily_modify = ?"),
           {Today(), r.head.endDate, no, index});
    InsertInterbankTerms(db, r, no, index);
    InsertPlatformTerms(db, r, no, index);
}

// The instruction's terms, in the column order both the insert and the update bind them.
QVariantList TermColumns(const Head& h)
{
    // Nineteen values that become parameters 16 to 34 of the insert in InsertInstruction. Adding
    // one here shifts all the parameters behind it.
    return {h.restrict,    h.targetType,  h.targetValue,  h.beginTime,    h.endTime, h.rival,     h.settleSpeed,
            h.hgDays,      h.firstSettle, h.secondSettle, h.powerType,    h.etfCode, h.judgeRisk, h.judgeBalance,
            h.judgeAmount, h.batch,       h.group,        h.priceControl, h.nextday};
}

// One security line as an approval flow measures it.
struct ApprovalLine {
    qint64 fundId = 0;
    QString direction;
    double balance = 0;  // yuan
};

std::vector<ApprovalLine> ApprovalLines(const std::vector<Row>& rows)
{
    std::vector<ApprovalLine> out;
    for (const Row& row : rows) {
        // Values a line as the cash check does: a balance goes first, else 2000 at 5.5 counts as
        // 11000, with the last price standing in for a missing price. The last price has been read
        // by Check.
        const double price = row.price1 > 0 ? row.price1 : row.lastPrice;
        out.push_back({row.fundId, row.direction, row.balance > 0 ? row.balance : row.amount * price});
    }
    return out;
}

// One row of the flow table. The bounds say which values the step covers; in a less-than flow the
// lower bound is the one nearer zero or above, since values run downwards.
struct FlowStep {
    qint64 id = 0;
    double lower = 0, upper = 0;
};

// The active rows of one flow, in l_order.
struct Flow {
    qint64 fundId = -1, workgroup = -1, company = 0;
    QString directions, approveType, controlType, controlDirection;
    std::vector<FlowStep> steps;
};

// Set just below the stored figure, so that a comparison recognises an open end without testing
// two floating numbers for equality. It is also stored as the measured value when that is
// infinite.
constexpr double kOpenEnd = 9999999990000.0;  // stored open ends are +-9,999,999,991,000

// The steps a value must pass; false when it lies beyond the flow's prohibition threshold.
// Greater-than steps hold [lower, upper), less-than steps (upper, lower]; step by step ("2")
// waits for every step up to the one holding the value, single level ("1") for that one.
bool StepsFor(const Flow& f, double value, std::vector<qint64>& out)
{
    // Control type "0" measures nothing: all steps of the flow are needed whatever the value.
    if (f.controlType == QLatin1String("0")) {
        for (const FlowStep& s : f.steps)
            out.push_back(s.id);
        return true;
    }
    const bool less = f.controlDirection == QLatin1String("2");
    const auto before = [&](const FlowStep& s) { return less ? value > s.lower : value < s.lower; };
    const auto holds = [&](const FlowStep& s) {
        const bool open = less ? s.upper <= -kOpenEnd : s.upper >= kOpenEnd;
        return open || (less ? value > s.upper : value < s.upper);
    };
    // A value that does not reach the first step needs no approval. True with an empty list means
    // just that and must not be confused with the false at the end.
    if (f.steps.empty() || before(f.steps.front()))
        return true;
    for (size_t i = 0; i < f.steps.size(); ++i) {
        // Takes the first step whose far bound is not passed. The near bounds of later steps are
        // not looked at, so the steps have to come in rising order, or falling order for less-than
        // flows. For steps 100 to 500 and 500 to 1000, a value of 600 needs both when going step
        // by step and just the second at single level.
        if (!holds(f.steps[i]))
            continue;
        if (f.approveType == QLatin1String("1")) {
            out.push_back(f.steps[i].id);
        } else {
            for (size_t j = 0; j <= i; ++j)
                out.push_back(f.steps[j].id);
        }
        return true;
    }
    // The value lies beyond the last step: with a last upper bound of 1000, a value of 1000
    // already ends here and the caller refuses the instruction.
    return false;
}

// The pending steps of the approval flows that serve the instruction, when parameter 70010
// names its class: per line the active flow of the class for its fund (or -1), the issuer's
// investment group (or -1) and the line's direction, the most specific first. A flow measures
// the balance of its lines in yuan ("1") or over the fund's net assets ("2"; unbounded while
// the fund has none). '0' when none is needed, '1' when it waits, empty when refused.
QString StartApproval(Database& db, const Head& h, const std::vector<ApprovalLine>& lines, qint64 no, qint64 index,
                      Outcome& out)
{
    // Removes the steps of all versions of the instruction, so a modify starts its approval anew.
    // This comes before the class is tested, so an instruction whose new class needs no approval
    // loses its old steps too.
    db.run(QStringLiteral("delete from tinstructionapprove where l_daily_instruction_no = ?"), {no});
    const QVariant classes = db.scalar(
        QStringLiteral("select coalesce(vc_value, '') from tsysparameter where l_serial_no = 70010"));
    // The class must be on the parameter's list; without the parameter no instruction waits for
    // approval.
    if (!classes.isValid() || !IsCodeInList(h.businClass, classes.toString().trimmed()))
        return QStringLiteral("0");
    // Only the flows of the lines' funds and of all funds can serve them.
    QStringList funds{QStringLiteral("-1")};
    for (const ApprovalLine& line : lines)
        funds << QString::number(line.fundId);
    // The account numbers are joined into the query as text. They come from integers, so they
    // cannot contain anything but digits and a sign.
    Statement rows = db.prepare(
        QStringLiteral("select l_approve_flow_id, l_fund_id, l_workgroup_id, coalesce(vc_entrust_directions, ''), "
                       "l_company_no, c_flow_approve_type, c_control_type, c_control_direction, en_approve_lower, "
                       "en_approve_upper from tinstructionapproveflow where c_busin_class = ?1 and c_status = '1' and "
                       "l_fund_id in (%1) order by l_order, l_approve_flow_id")
            .arg(funds.join(QLatin1Char(','))));
    rows.bind(1, h.businClass);
    std::vector<Flow> flows;
    std::map<std::tuple<qint64, qint64, QString, qint64>, size_t> flowOf;
    while (rows.step()) {
        // A stored "-1" stands for all directions and becomes the empty text that the matching
        // below understands.
        const QString dirs = rows.text(3).trimmed() == QLatin1String("-1") ? QString() : rows.text(3).trimmed();
        const auto key = std::make_tuple(rows.integer(1), rows.integer(2), dirs, rows.integer(4));
        auto it = flowOf.find(key);
        if (it == flowOf.end()) {
            it = flowOf.emplace(key, flows.size()).first;
            flows.push_back(Flow{rows.integer(1),
                                 rows.integer(2),
                                 rows.integer(4),
                                 dirs,
                                 rows.text(5).trimmed(),
                                 rows.text(6).trimmed(),
                                 rows.text(7).trimmed(),
                                 {}});
        }
        // The query sorts by l_order, so appending keeps the steps of each flow in the order
        // StepsFor relies on.
        flows[it->second].steps.push_back(FlowStep{rows.integer(0), rows.real(8), rows.real(9)});
    }
    if (flows.empty())
        return QStringLiteral("0");
    std::set<qint64> groups;
    Statement member = db.prepare(QStringLiteral(
        "select m.l_workgroup_id from topworkgroup m, tworkgroup g where m.l_workgroup_id = g.l_workgroup_id and "
        "g.c_workgroup_type = '1' and m.l_operator_no = ?1 and (m.l_begin_date = 0 or m.l_begin_date <= ?2) and "
        "(m.l_end_date = 0 or m.l_end_date >= ?2)"));
    // The groups are those of the issuer on today's date, where a begin or end date of 0 is open.
    // When an instruction is confirmed later, the groups valid on that day count.
    member.bindAll({h.directOperator, Today()});
    while (member.step())
        groups.insert(member.integer(0));

    // What each flow measures, per fund of its lines.
    std::map<std::pair<size_t, qint64>, std::pair<double, QString>> measured;
    for (const ApprovalLine& line : lines) {
        const qint64 company =
            db.scalar(QStringLiteral("select l_company_no from tfundinfo where l_fund_id = ?"), {line.fundId}).toLongLong();
        int best = -1;
        size_t chosen = 0;
        for (size_t i = 0; i < flows.size(); ++i) {
            const Flow& f = flows[i];
            if (f.company != company || (f.fundId != -1 && f.fundId != line.fundId) ||
                (f.workgroup != -1 && !groups.count(f.workgroup)) ||
                (!f.directions.isEmpty() && !f.directions.contains(line.direction)))
                continue;
            // An account of its own weighs 2 and a work group 1. A flow for the fund and any group
            // (2) therefore goes before one for all funds and the issuer's group (1), and one that
            // names both (3) goes before either.
            const int rank = (f.fundId != -1 ? 2 : 0) + (f.workgroup != -1 ? 1 : 0);
            // The comparison is strict, so of two equally specific flows the one that comes first
            // in l_order stays chosen.
            if (rank > best) {
                best = rank;
                chosen = i;
            }
        }
        // No flow serves this line, so it adds nothing to approve; the other lines may still need
        // approval.
        if (best < 0)
            continue;
        // A new entry starts at 0 with no directions, so lines simply add up. Two lines of 300000
        // under one flow and fund are measured as 600000, and a step that neither would need alone
        // can become necessary.
        auto& [value, dirs] = measured[{chosen, line.fundId}];
        value += line.balance;
        if (!dirs.contains(line.direction))
            dirs += line.direction;
    }
    // The thresholds are copied from the flow into the pending step, so the step keeps the bounds
    // it was started with even if the flow is changed later.
    Statement ins = db.prepare(QStringLiteral(
        "insert into tinstructionapprove (l_serial_no, l_daily_instruction_no, l_index_daily_modify, l_approve_flow_id, "
        "c_approve_result, c_approve_type, l_date, l_time, l_fund_id, c_entrust_direction, en_real_value, c_control_type, "
        "c_control_direction, en_approve_lower, en_approve_upper) select ?1, ?2, ?3, ?4, '1', ?5, ?6, ?7, ?8, ?9, ?10, "
        "c_control_type, c_control_direction, en_approve_lower, en_approve_upper from tinstructionapproveflow where "
        "l_approve_flow_id = ?4"));
    std::set<qint64> written;
    for (const auto& [key, what] : measured) {
        const Flow& f = flows[key.first];
        double value = what.first;
        if (f.controlType == QLatin1String("2")) {
            const double nav = db.scalar(QStringLiteral("select coalesce(sum(en_fund_value), 0) from tfundasset where "
                                                        "l_fund_id = ?"),
                                         {key.second})
                                   .toDouble();
            // A line total of 500000 over net assets of 10000000 gives 0.05, and the steps of such
            // a flow are stated as fractions too.
            value = nav > 0 ? value / nav : std::numeric_limits<double>::infinity();
        }
        std::vector<qint64> steps;
        // The first flow whose limit is passed refuses the whole instruction. The empty result
        // goes with a set error code, which callers test before they use the text.
        if (!StepsFor(f, value, steps)) {
            out.refuse(44, QStringLiteral("指令超过审批流程[%1]的禁止阀值，不允许下达").arg(f.steps.front().id));
            return QString();
        }
        for (qint64 step : steps) {
            // A flow for all funds can be measured for several of them. A step that more than one
            // needs is written once, under the fund that comes first.
            if (!written.insert(step).second)
                continue;
            // Infinity has no place in the column, so a value without net assets behind it is
            // stored as the open end.
            ins.bindAll({NextSerial(db, "seqinstructionapprove"), no, index, step, f.approveType, Today(), NowTime(),
                         key.second, what.second, std::isfinite(value) ? QVariant(value) : QVariant(kOpenEnd)});
            ins.execute();
            ins.reset();
        }
    }
    return written.empty() ? QStringLiteral("0") : QStringLiteral("1");
}

// The outcome as the service's reply record: an issue or a change names the instruction (0 when
// refused), an issue its operator too.
template <typename Out>
QByteArray Reply(const Outcome& o, qint64 no, qint64 index, qint64 operatorNo = 0)
{
    // The two requires tests look at the fields of the reply record when it is compiled, so one
    // template serves records with and without a number or an operator. A refused request answers
    // with zeros and without warnings, so a client cannot take it for a stored instruction.
    Out r;
    r.ErrCode = o.errCode;
    r.ErrMsg = o.errMsg;
    r.l_warn_code = o.errCode == 0 ? o.warnCode : 0;
    r.vc_warn_msg = o.errCode == 0 ? o.warnings.join(QLatin1Char(';')) : QString();
    if constexpr (requires { r.l_daily_instruction_no; }) {
        r.l_daily_instruction_no = int(o.errCode == 0 ? no : 0);
        r.l_index_daily_modify = int(o.errCode == 0 ? index : 0);
    }
    if constexpr (requires { r.l_operator_no; })
        r.l_operator_no = int(o.errCode == 0 ? operatorNo : 0);
    TBiz2Packer out;
    out.BeginPack();
    PackObjectFields(&r, &out, 4);
    PackObjectValues(&r, &out);
    return Bytes(out);
}

// One body to the trader and to the operator who acted, once each.
void PublishToOperators(BackOffice& office, QLatin1StringView type, const QByteArray& body, std::vector<qint64> to)
{
    // Only neighbouring duplicates are removed by unique, hence the sort. A trader who issued the
    // instruction himself gets one copy, and a trader of 0 gets none.
    std::sort(to.begin(), to.end());
    to.erase(std::unique(to.begin(), to.end()), to.end());
    for (qint64 op : to)
        if (op != 0)
            office.publish(QString(type), pushes::OperatorFilter(op), body);
}

// The same body under the company of the instruction's fund, which the dispense desks follow.
void PublishToCompany(BackOffice& office, QLatin1StringView type, const QByteArray& body, qint64 no)
{
    // The company is read from the stored instruction, so the row must exist when this is called.
    // Without a fund or a company on file nothing is sent.
    const QVariant company = office.database().scalar(
        QStringLiteral("select f.l_company_no from tinstruction i join tfundinfo f on f.l_fund_id = i.l_fund_id "
                       "where i.l_daily_instruction_no = ? limit 1"),
        {no});
    if (!company.isNull())
        office.publish(QString(type), pushes::CompanyFilter(company.toLongLong()), body);
}

// The new-instruction push (1004), one row per security row.
void PublishNewInstruction(BackOffice& office, const Request& r, qint64 no, qint64 index, const QString& dispense)
{
    TBiz2Packer out;
    out.BeginPack();
    TObjectRowPacker rows(&out, pushes::TPUSH_INSTRADD(), 4);
    // The rows must have been through Check, or been read back from the database, since the unit
    // and market sent here are not in every request.
    for (const Row& row : r.rows) {
        pushes::TPUSH_INSTRADD push;
        push.l_daily_instruction_no = int(no);
        push.l_index_daily_modify = int(index);
        push.vc_inter_code = row.interCode;
        push.c_entrust_direction = row.direction;
        push.c_price_type = QStringLiteral("0");
        push.en_price1 = row.price1;
        push.l_amount = row.amount;
        push.en_balance = row.balance;
        push.l_fund_id = int(row.fundId);
        push.l_asset_id = int(row.assetId);
        push.l_operator_no = int(r.head.operatorNo);
        push.c_launch_flag = QStringLiteral("0");
        push.c_market_no = row.market;
        push.l_direct_operator = int(r.head.directOperator);
        push.vc_summary = r.head.summary;
        push.c_dispense_status = dispense.toInt();
        push.l_end_date = int(r.head.endDate);
        rows.Put(push);
    }
    const QByteArray body = Bytes(out);
    // Before a trader is named this reaches the issuer alone, and the company's desks learn of the
    // instruction through the second call.
    PublishToOperators(office, pushes::kInstructionAdd, body, {r.head.operatorNo, r.head.directOperator});
    PublishToCompany(office, pushes::kInstructionAdd, body, no);
}

// The modify push (1005): the new version's rows under the index they replace.
void PublishModifiedInstruction(BackOffice& office, const Request& r)
{
    TBiz2Packer out;
    out.BeginPack();
    TObjectRowPacker rows(&out, pushes::TPUSH_INSTRMODIFY(), 4);
    for (const Row& row : r.rows) {
        pushes::TPUSH_INSTRMODIFY push;
        push.l_daily_instruction_no = int(r.head.instructionNo);
        // WriteModify works out the next index without changing the head, so the head still holds
        // the version the client sent, which is the one being replaced.
        push.l_index_daily_modify = int(r.head.indexModify);
        push.l_asset_id = int(row.assetId);
        push.vc_inter_code = row.interCode;
        push.l_end_date = int(r.head.endDate);
        push.l_amount = row.amount;
        push.c_entrust_direction = row.direction;
        push.c_price_type = QStringLiteral("1");
        push.en_price1 = row.price1;
        push.en_balance = row.balance;
        push.l_direct_operator = QString::number(r.head.directOperator);
        push.vc_summary = r.head.summary;
        rows.Put(push);
    }
    const QByteArray body = Bytes(out);
    PublishToOperators(office, pushes::kInstructionModify, body, {r.head.operatorNo, r.head.modifyOperator});
    PublishToCompany(office, pushes::kInstructionModify, body, r.head.instructionNo);
}

// The 1004 of a stored version, sent once a held instruction is confirmed.
void PublishStoredInstruction(BackOffice& office, qint64 no, qint64 index)
{
    // Fills a request with just the fields PublishNewInstruction reads and leaves the rest at
    // their defaults. Such a request is fit for publishing and not for writing.
    Database& db = office.database();
    Request r;
    QString dispense;
    Statement head = db.prepare(
        QStringLiteral("select l_operator_no, l_direct_operator, vc_summary, l_end_date, c_dispense_status from "
                       "tinstruction where l_daily_instruction_no = ?1 and l_index_daily_modify = ?2"));
    head.bindAll({no, index});
    if (!head.step())
        return;
    r.head.operatorNo = head.integer(0);
    r.head.directOperator = head.integer(1);
    r.head.summary = head.text(2);
    r.head.endDate = head.integer(3);
    dispense = head.text(4);
    Statement rows = db.prepare(QStringLiteral(
        "select vc_inter_code, c_entrust_direction, en_price1, l_amount, en_balance, l_fund_id, l_asset_id, c_market_no "
        "from tinstructionstock where l_daily_instruction_no = ?1 and l_index_daily_modify = ?2"));
    rows.bindAll({no, index});
    while (rows.step()) {
        Row row;
        row.interCode = rows.text(0);
        row.direction = rows.text(1);
        row.price1 = rows.real(2);
        row.amount = rows.real(3);
        row.balance = rows.real(4);
        row.fundId = rows.integer(5);
        row.assetId = rows.integer(6);
        row.market = rows.text(7);
        r.rows.push_back(row);
    }
    PublishNewInstruction(office, r, no, index, dispense);
}

// The issuing operator: the one the connection speaks for, which a named one must be.
bool ResolveOperator(Database& db, const ServiceRequest& req, qint64& op, Outcome& out)
{
    QString refusal;
    // The number goes in as the operator named by the request and comes out as the one acting, so
    // the head's field is corrected in place. After a refusal it is 0.
    op = servicekit::ActingOperator(db, req, op, refusal);
    if (op == 0) {
        out.refuse(11, refusal);
        return false;
    }
    return true;
}

// A new version's approval columns: the instruction's ("1" waiting, "2" none needed, "0" not
// started while a risk warning holds it) and the flow's own status.
QVariantList ApprovalColumns(const QString& approve)
{
    // Empty comes from an issue that is held. "1" gives "1" and "1"; "0" gives "2" and "0".
    // FlowApprove looks for the "1" in the second column before it lets anyone decide.
    if (approve.isEmpty())
        return {QStringLiteral("0"), QStringLiteral("0")};
    const bool waits = approve == QLatin1String("1");
    return {waits ? QStringLiteral("1") : QStringLiteral("2"), waits ? QStringLiteral("1") : QStringLiteral("0")};
}

// What the request does not decide about a version. An issue fills it with the acting operator and
// the current time; a modify copies issuer, deputy and issue time from the version it replaces.
struct Version {
    qint64 directOperator = 0, insteadOperator = 0, date = 0, time = 0;
    QString dispense;
};

void InsertInstruction(Database& db, const Head& h, qint64 no, qint64 index, const Version& v, const QString& approve,
                       const QString& status = QStringLiteral("1"))
{
    Statement ins = db.prepare(QStringLiteral(
        "insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, "
        "c_instruction_type, c_instruction_status, c_busin_class, c_etf_auto, l_direct_operator, l_begin_date, "
        "l_end_date, vc_summary, l_temp_no, l_date, l_time, l_operator_no, c_entrust_restrict, c_target_type, "
        "en_target_value, l_begin_time, l_end_time, l_trade_rival_no, l_settle_speed, l_hg_days, "
        "l_first_settle_date, l_second_settle_date, c_power_type, vc_etf_code, c_judge_risk, "
        "c_judge_availablebalance, c_judge_availableamount, l_batch_serial_no, l_group_id, c_price_control_type, "
        "c_nextday_trade, c_dispense_status, c_approve_status, c_flow_approve_status, l_instruction_no, "
        "l_index_modify_instruction, c_source, vc_source_no, c_draft_flag, c_judge_flow, l_direct_instead_operator, "
        "l_direct_date, l_direct_time, l_modify_operator, vc_modify_reason, vc_mac, vc_ip_address, l_modify_date) "
        "values (?1, ?2, ?3, ?4, ?5, ?52, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, "
        "?22, ?23, ?24, ?25, ?26, ?27, ?28, ?29, ?30, ?31, ?32, ?33, ?34, ?35, ?36, ?37, ?38, ?39, ?40, ?41, ?42, ?43, "
        "?44, ?45, ?46, ?47, ?48, ?49, ?50, ?51)"));
    // The 52 values come in blocks: 15 here, 19 terms, 3 for dispense and approval, and 15 at the
    // end. The status is bound last as ?52, although its column stands sixth, so that the
    // numbering of the others follows the blocks.
    QVariantList values{no,
                        index,
                        h.fundId,
                        h.combiId,
                        h.instructionType,
                        h.businClass,
                        h.etfAuto.isEmpty() ? QStringLiteral("0") : h.etfAuto,
                        v.directOperator,
                        h.beginDate,
                        h.endDate,
                        h.summary,
                        h.tempNo,
                        v.date,
                        v.time,
                        h.operatorNo};
    // The blocks must be appended in this order, as the parameters are numbered and nothing but
    // the position ties a value to its column.
    values += TermColumns(h);
    values += QVariantList{v.dispense};
    values += ApprovalColumns(approve);
    values += QVariantList{h.presetNo,
                           h.presetIndex,
                           h.source,
                           h.sourceNo,
                           h.draft,
                           h.judgeFlow.isEmpty() ? QStringLiteral("1") : h.judgeFlow,
                           v.insteadOperator,
                           Today(),
                           NowTime(),
                           h.modifyOperator,
                           h.modifyReason,
                           h.mac,
                           h.ip,
                           index > 1 ? QVariant(Today()) : QVariant(0),
                           status};
    ins.bindAll(values);
    ins.execute();
    // An index above 1 means a modify: the version gets a modify time, and the flow row below is
    // marked 2 with the reason instead of 1 without one.
    if (index > 1)
        db.run(QStringLiteral("update tinstruction set l_modify_time = ? where l_daily_instruction_no = ? and "
                              "l_index_daily_modify = ?"),
               {NowTime(), no, index});
    WriteFlow(db, no, index, index > 1 ? 2 : 1, v.directOperator, h.operatorNo, index > 1 ? h.modifyReason : QString());
}

// An instruction that asks to be judged runs the risk rules on each line: a forbidding rule
// refuses it, a warning holds it until the issuer confirms. False when refused.
bool JudgeRisk(Database& db, const Request& r, Outcome& out, bool& held)
{
    held = false;
    // Anything but "1", a blank included, goes on without being judged.
    if (r.head.judgeRisk != QLatin1String("1"))
        return true;
    QStringList warnings;
    for (const Row& row : r.rows) {
        const double price = row.price1 > 0 ? row.price1 : row.lastPrice;
        for (const orderbook::RiskHit& hit :
             orderbook::JudgeRiskLine(db, row.combiId, row.interCode, row.direction, row.investType, row.amount, price,
                                      row.balance, r.head.directOperator)) {
            // Operation "2" forbids and ends the judging at once. All other hits are collected
            // over all lines, so the issuer sees the warnings together.
            if (hit.operation == QLatin1String("2")) {
                out.refuse(kRiskForbidden, QStringLiteral("触犯风控禁止：") + hit.message);
                return false;
            }
            warnings << hit.message;
        }
    }
    // The risk code takes the place of the plain 1 that a shortfall may have set, and the risk
    // messages are put before the shortfall texts.
    if (!warnings.isEmpty()) {
        held = true;
        out.warnCode = kRiskWarning;
        out.warnings = warnings + out.warnings;
    }
    return true;
}

// A line taken over from an inquiry result: the result exists, carries no instruction yet and
// its request is the issuer's own.
void CheckInquiryResults(Database& db, const Request& r, qint64 issuer, Outcome& out)
{
    for (const Row& row : r.rows) {
        if (row.inquireId <= 0)
            continue;
        // An inquiry has versions of its own; the descending order makes the latest one tell who
        // issued it. The left join keeps a result without an inquiry, which the last test below
        // then refuses.
        Statement s = db.prepare(QStringLiteral(
            "select a.l_daily_instruction_no, b.l_direct_operator from tbankinquireresult a left join tbankinquire b "
            "on b.l_inquire_id = a.l_inquire_id where a.l_inquire_result_id = ?1 order by b.l_modify_index desc"));
        s.bind(1, row.inquireId);
        if (!s.step()) {
            out.refuse(-1, QStringLiteral("询价结果[%1]不存在").arg(row.inquireId));
            return;
        }
        // A number above 0 is the link an earlier issue left through LinkInquiryResults, so a
        // result serves one instruction.
        if (!s.isNull(0) && s.integer(0) > 0) {
            out.refuse(-1, QStringLiteral("系统已存在根据这个询价结果下达的有效指令，不能再下达新的指令。"));
            return;
        }
        if (s.isNull(1) || s.integer(1) != issuer) {
            out.refuse(-1, QStringLiteral("询价结果[%1]不是本人的询价，不能下达指令").arg(row.inquireId));
            return;
        }
    }
}

// Writes the link in the transaction that writes the instruction, so the two stand or fall
// together. A modify does not touch it.
void LinkInquiryResults(Database& db, const Request& r, qint64 no)
{
    for (const Row& row : r.rows)
        if (row.inquireId > 0)
            db.run(QStringLiteral("update tbankinquireresult set l_daily_instruction_no = ? where l_inquire_result_id = ?"),
                   {no, row.inquireId});
}

// Checks and writes a new instruction in the caller's transaction; its number, 0 when refused.
// One held by a risk warning is entered ("7") and starts no approval until it is confirmed.
// tradeRights: the daily services also check the issuer's and trader's right on each unit.
qint64 WriteIssue(Database& db, const ServiceRequest& req, Request& r, Outcome& out, QString& dispense, QString& approve,
                  bool& held, bool tradeRights)
{
    held = false;
    // A verified mirror names the counterparty fund's trader; the caller issues it for him.
    const qint64 paired = r.head.pairedOperator;
    // Naming the counterparty's trader would fail the test against the connection. With 0 the
    // acting operator is filled in instead, and the mirror's own name is put back below.
    if (paired != 0)
        r.head.directOperator = 0;
    if (ResolveOperator(db, req, r.head.directOperator, out))
        Check(db, r, out);
    // From here on the two may differ: the issuer is who acts, the head's operator is in whose
    // name. Trade and risk rights go by the latter; the platform window and the inquiry results go
    // by the former.
    const qint64 issuer = r.head.directOperator;
    if (paired != 0)
        r.head.directOperator = paired;
    if (out.errCode == 0 && tradeRights)
        CheckTradeRights(db, r, r.head.directOperator, out);
    if (out.errCode == 0)
        CheckPlatformInstruction(db, r, issuer, out);
    if (out.errCode == 0)
        CheckInquiryResults(db, r, issuer, out);
    // The risk rules come after all other checks, when prices and units are known and an
    // instruction that would be refused anyway has already been turned away.
    if (out.errCode != 0 || !JudgeRisk(db, r, out, held))
        return 0;
    const qint64 no = NextSerial(db, "seqdailyinstruction");
    const Head& h = r.head;
    // "2" means dispensed, since the issuer named a trader; "1" leaves the instruction to the
    // dispense desk.
    dispense = h.operatorNo != 0 ? QStringLiteral("2") : QStringLiteral("1");
    // No steps are created for a held instruction. Its empty approval text is what ApprovalColumns
    // turns into "not started".
    approve = held ? QString() : StartApproval(db, h, ApprovalLines(r.rows), no, 1, out);
    if (out.errCode != 0)
        return 0;
    // The deputy is the acting operator. For an ordinary issue he equals the issuer; for a mirror
    // he is who may later modify, confirm or cancel it beside the trader it is written for.
    InsertInstruction(db, h, no, 1, {h.directOperator, issuer, Today(), NowTime(), dispense}, approve,
                      held ? QStringLiteral("7") : QStringLiteral("1"));
    InsertRows(db, r, no, 1);
    LinkInquiryResults(db, r, no);
    return no;
}

// Checks a modify of the current version and writes the next one beside it, the old one
// marked modified; the new index, 0 when refused.
qint64 WriteModify(Database& db, const ServiceRequest& req, Request& r, Outcome& out, QString& approve, bool tradeRights)
{
    const qint64 no = r.head.instructionNo;
    // Reads the latest version and compares its index with the one the client worked from. If
    // version 3 is stored and the request names 2, somebody else has changed the instruction and
    // the modify is refused with 23.
    Statement cur = db.prepare(QStringLiteral(
        "select c_instruction_status, l_index_daily_modify, l_direct_operator, l_direct_instead_operator, l_date, "
        "l_time, c_dispense_status, coalesce(l_operator_no, 0) from tinstruction where l_daily_instruction_no = ?1 "
        "order by l_index_daily_modify desc limit 1"));
    cur.bind(1, no);
    if (!cur.step())
        out.refuse(21, QStringLiteral("指令[%1]不存在").arg(no));
    else if (!IsOpenInstruction(cur.text(0)))
        out.refuse(22, QStringLiteral("指令[%1]已不能修改(状态%2)").arg(no).arg(cur.text(0)));
    else if (cur.integer(1) != r.head.indexModify)
        out.refuse(23, QStringLiteral("指令[%1]已被修改过, 请刷新后再改").arg(no));
    else if (ResolveOperator(db, req, r.head.modifyOperator, out)) {
        // The issuer and his deputy may modify. Naming a different trader amounts to a dispense
        // and asks for the dispense menu as well; sending no trader, or the one already stored,
        // does not.
        const qint64 op = r.head.modifyOperator;
        if (op != cur.integer(2) && op != cur.integer(3))
            out.refuse(25, QStringLiteral("非本人下达的指令，不能修改"));
        else if (r.head.operatorNo != 0 && r.head.operatorNo != cur.integer(7) && !dispense::HoldsDispenseMenu(db, op))
            out.refuse(26, QStringLiteral("操作员[%1]没有指令分发的权限,不能指定交易员").arg(op));
        else
            Check(db, r, out);
    }
    if (out.errCode == 0 && tradeRights)
        CheckTradeRights(db, r, r.head.modifyOperator, out);
    if (out.errCode == 0)
        CheckPlatformInstruction(db, r, r.head.modifyOperator, out);
    if (out.errCode != 0)
        return 0;
    const qint64 index = r.head.indexModify + 1;
    // Issuer, deputy and issue time stay those of the first version. The dispense status is
    // carried over unless the request names a trader, in which case the new version counts as
    // dispensed.
    const Version v{cur.integer(2), cur.integer(3), cur.integer(4), cur.integer(5),
                    r.head.operatorNo != 0 ? QStringLiteral("2") : cur.text(6)};
    // Takes the old version out of the open statuses, so that a modify or an approval of it is
    // refused from now on.
    db.run(QStringLiteral("update tinstruction set c_instruction_status = '2' where l_daily_instruction_no = ? and "
                          "l_index_daily_modify = ?"),
           {no, r.head.indexModify});
    // A changed instruction goes through its approval again from the first step, whatever had been
    // passed before. The steps belong to the new index.
    approve = StartApproval(db, r.head, ApprovalLines(r.rows), no, index, out);
    if (out.errCode != 0)
        return 0;
    InsertInstruction(db, r.head, no, index, v, approve);
    InsertRows(db, r, no, index);
    // The new version's lines carry what was entrusted and dealt against the old ones, as the
    // panes keep them on the modify's push.
    const char* const figures = "l_today_entrust_amount, en_today_entrust_balance, l_today_deal_amount, "
                                "en_today_deal_balance, l_total_entrust_amount, en_total_entrust_balance, "
                                "l_total_deal_amount, en_total_deal_balance";
    // Ties a new line to its old one by unit, security and direction. The outer table is named in
    // full because the subquery reads from the same table under the name o.
    const QString sameLine = QStringLiteral(
        "from tinstructionstock o where o.l_daily_instruction_no = ?1 and o.l_index_daily_modify = ?2 and "
        "o.l_asset_id = tinstructionstock.l_asset_id and o.vc_inter_code = tinstructionstock.vc_inter_code and "
        "o.c_entrust_direction = tinstructionstock.c_entrust_direction");
    // The exists condition spares lines that are new in this version: without it the subquery
    // would find nothing and set their figures to null. Both place marks are filled by one call,
    // and the numbered parameters stay for binding.
    db.run(QStringLiteral("update tinstructionstock set (%1) = (select %1 %2) where l_daily_instruction_no = ?1 and "
                          "l_index_daily_modify = ?3 and exists (select 1 %2)")
               .arg(QLatin1String(figures), sameLine),
           {no, r.head.indexModify, index});
    // Nor can what is dealt already: the platforms' forms say so in these words.
    if (IsPlatformClass(r.head.businClass)) {
        // Asked before the general test on entrusted amounts, so that the platform classes get
        // their own text. A new amount of 500 against 600 dealt is refused.
        const QVariant dealt = db.scalar(
            QStringLiteral("select 1 from tinstructionstock where l_daily_instruction_no = ?1 and l_index_daily_modify "
                           "= ?2 and l_amount < l_today_deal_amount + l_total_deal_amount limit 1"),
            {no, index});
        if (dealt.isValid()) {
            out.refuse(24, QStringLiteral("当日指令修改，指令数量不能小于已成交数量"));
            return 0;
        }
    }
    // What is entrusted already cannot be taken back by a smaller amount.
    Statement below = db.prepare(
        QStringLiteral("select vc_inter_code, l_today_entrust_amount + l_total_entrust_amount from tinstructionstock where "
                       "l_daily_instruction_no = ?1 and l_index_daily_modify = ?2 and l_amount < l_today_entrust_amount + "
                       "l_total_entrust_amount limit 1"));
    below.bind(1, no);
    below.bind(2, index);
    if (below.step()) {
        out.refuse(
            24, QStringLiteral("证券[%1]的指令数量不能小于已委托的数量[%2]").arg(below.text(0)).arg(qint64(below.real(1))));
        // At this point the new version and the mark on the old one are already written. The
        // caller must read 0 as a reason to leave without committing.
        return 0;
    }
    for (const Row& row : r.rows)
        orderbook::KeepInstructionLine(db, no, index, row.combiId, row.interCode, row.direction, 0, 0, 0, 0);
    return index;
}

ServiceReply DailyDirect(BackOffice& office, const ServiceRequest& req)
{
    Request r;
    QString error;
    if (!ReadRequest(req, r, error))
        return ServiceReply::failure(-1, error);
    Database& db = office.database();
    Outcome out;
    qint64 no = 0;
    QString dispense, approve;
    bool held = false;
    {
        Transaction tx(db);
        no = WriteIssue(db, req, r, out, dispense, approve, held, true);
        // A refusal returns from inside the block, before the commit, and answers with number 0.
        if (no == 0)
            return ServiceReply::carray(Reply<orders::OUT_DAILYDIRECT>(out, 0, 0));
        tx.commit();
    }
    // A held instruction reaches its trader once it is confirmed.
    if (!held)
        PublishNewInstruction(office, r, no, 1, dispense);
    // The reply carries the issuer's wishes as they ended up: version 1, the trader named or 0,
    // and any warnings. The warning code tells the client whether the instruction is held and
    // waits for its confirmation.
    return ServiceReply::carray(Reply<orders::OUT_DAILYDIRECT>(out, no, 1, r.head.operatorNo));
}

ServiceReply DailyModify(BackOffice& office, const ServiceRequest& req)
{
    Request r;
    QString error;
    if (!ReadRequest(req, r, error))
        return ServiceReply::failure(-1, error);
    Database& db = office.database();
    Outcome out;
    qint64 index = 0;
    QString approve;
    {
        Transaction tx(db);
        index = WriteModify(db, req, r, out, approve, true);
        // Index 0 covers both an early refusal and one found after the new version was written;
        // leaving without the commit is right for either.
        if (index == 0)
            return ServiceReply::carray(Reply<orders::OUT_DAILYMODIFY>(out, 0, 0));
        tx.commit();
    }
    // The head still names the replaced version, which the push needs, while the reply below names
    // the new one.
    PublishModifiedInstruction(office, r);
    return ServiceReply::carray(Reply<orders::OUT_DAILYMODIFY>(out, r.head.instructionNo, index));
}

// What a cancel that went through publishes.
struct Cancelled {
    qint64 index = 0, trader = 0, canceller = 0;
};

// Opens and commits its own transaction, unlike WriteIssue and WriteModify, so a batch of cancels
// is a row of independent ones. The last argument is filled after the commit and means nothing
// when the outcome is a refusal.
Outcome CancelInstruction(Database& db, const ServiceRequest& req, const orders::IN_DAILYCANCEL& cancel, Cancelled& done)
{
    const qint64 no = cancel.l_daily_instruction_no;
    const qint64 index = cancel.l_index_daily_modify;
    qint64 op = cancel.l_cancel_operator;
    Outcome out;
    Transaction tx(db);
    // Takes the latest version. A request with index 0 accepts whichever is current, any other
    // index has to be that version.
    Statement cur = db.prepare(
        QStringLiteral("select c_instruction_status, l_index_daily_modify, l_operator_no, l_direct_operator, "
                       "l_direct_instead_operator from tinstruction where "
                       "l_daily_instruction_no = ?1 order by l_index_daily_modify desc limit 1"));
    cur.bind(1, no);
    if (!cur.step()) {
        out.refuse(31, QStringLiteral("指令[%1]不存在").arg(no));
    } else if (!IsOpenInstruction(cur.text(0))) {
        out.refuse(32, QStringLiteral("指令[%1]已不能撤销(状态%2)").arg(no).arg(cur.text(0)));
    } else if (index != 0 && cur.integer(1) != index) {
        out.refuse(33, QStringLiteral("指令[%1]已被修改过, 请刷新后再撤销").arg(no));
    } else if (ResolveOperator(db, req, op, out)) {
        // Only an operator trading every unit of the instruction may cancel it.
        const QVariant unit = db.scalar(
            QStringLiteral("select s.l_asset_id from tinstructionstock s where s.l_daily_instruction_no = ?1 and "
                           "s.l_index_daily_modify = ?2 and not exists (select 1 from topfundright r where "
                           "r.l_operator_no = ?3 and r.c_layer = '2' and r.l_asset_id = s.l_asset_id and "
                           "instr(r.vc_rights, '2') > 0) limit 1"),
            {no, cur.integer(1), op});
        // The query looks for one unit without the trade right; a valid result is therefore the
        // reason to refuse, and its value names the unit.
        if (unit.isValid())
            out.refuse(12, QStringLiteral("操作员[%1]没有资产单元[%2]的交易权限").arg(op).arg(unit.toLongLong()));
        // and only its issuer, or the one who issued it on his behalf.
        else if (cur.integer(3) != op && cur.integer(4) != op)
            out.refuse(34, QStringLiteral("非本人下达的指令，不能撤销"));
    }
    if (out.errCode != 0)
        return out;
    const qint64 current = cur.integer(1);
    // Entrusts already at the exchange stay there: the desk must withdraw them itself.
    const QVariant open = db.scalar(
        QStringLiteral("select count(*) from tentrusts where l_daily_instruction_no = ? and c_entrust_status in (%1)")
            .arg(QLatin1String(kOpenStatuses)),
        {no});
    // Open entrusts do not stop the cancel. They turn it into one with a warning, and the text
    // tells how many are left to withdraw.
    if (open.toLongLong() > 0) {
        out.warnCode = 1;
        out.warnings << QStringLiteral("指令还有%1笔未完成的委托, 请撤单").arg(open.toLongLong());
    }
    // Only the current version is marked; earlier ones keep the status they got when they were
    // modified.
    Statement up = db.prepare(
        QStringLiteral("update tinstruction set c_instruction_status = '3', l_cancel_operator = ?2, vc_cancel_reason = ?3, "
                       "vc_mac = ?4, vc_ip_address = ?5 where l_daily_instruction_no = ?1 and l_index_daily_modify = ?6"));
    up.bindAll(
        {no, op, cancel.vc_cancel_reason.trimmed(), cancel.vc_mac.trimmed(), cancel.vc_ip_address.trimmed(), current});
    up.execute();
    db.run(QStringLiteral("update tinstruction set l_cancel_time = ? where l_daily_instruction_no = ? and "
                          "l_index_daily_modify = ?"),
           {NowTime(), no, current});
    WriteFlow(db, no, current, 3, op, cur.integer(2), cancel.vc_cancel_reason.trimmed());
    // Steps still waiting are removed so that nobody is asked to approve a cancelled instruction.
    // Steps already decided stay as a record.
    db.run(QStringLiteral("delete from tinstructionapprove where l_daily_instruction_no = ? "
                          "and c_approve_result = '1'"),
           {no});
    tx.commit();
    done = {current, cur.integer(2), op};
    return out;
}

// The cancel push (1006), to the trader and the operator who cancelled.
void PublishCancelledInstruction(BackOffice& office, qint64 no, const Cancelled& done)
{
    TBiz2Packer out;
    out.BeginPack();
    TObjectRowPacker rows(&out, pushes::TPUSH_INSTRCANCEL(), 4);
    pushes::TPUSH_INSTRCANCEL push;
    push.l_daily_instruction_no = int(no);
    push.l_index_daily_modify = int(done.index);
    rows.Put(push);
    const QByteArray body = Bytes(out);
    // The canceller may be the trader himself, in which case he is told once. The version sent is
    // the one that was really cancelled, also when the request named 0.
    PublishToOperators(office, pushes::kInstructionCancel, body, {done.trader, done.canceller});
    PublishToCompany(office, pushes::kInstructionCancel, body, no);
}

// A cancel in tag text answers in tag text, a packed one packed.
ServiceReply DailyCancel(BackOffice& office, const ServiceRequest& req)
{
    orders::IN_DAILYCANCEL cancel;
    const bool tagText = req.bufferType == "STRING";
    if (tagText) {
        const QString text = GbkDecode(req.data);
        // An index of 0 has a meaning of its own here, the current version, so a number that does
        // not parse must stop the request and not slip through as 0.
        if (QString error; !servicekit::NumbersParse(TkwPackage::CreateFromText(text), error))
            return ServiceReply::failure(-1, error);
        TagTextToObject(text, &cancel);
    } else {
        TBiz2Unpacker in;
        QString error;
        if (!servicekit::OpenRecordRequest(req, in, error))
            return ServiceReply::failure(-1, error);
        in.First();
        ReadRowToObject(&in, &cancel);
    }
    Cancelled done;
    const Outcome out = CancelInstruction(office.database(), req, cancel, done);
    if (out.errCode == 0)
        PublishCancelledInstruction(office, cancel.l_daily_instruction_no, done);
    if (!tagText)
        return ServiceReply::carray(
            Reply<orders::OUT_DAILYCANCEL>(out, cancel.l_daily_instruction_no, cancel.l_index_daily_modify));
    // Follows the same rule as Reply: a refusal comes without warning code or text.
    orders::OUT_DAILYCANCEL r;
    r.ErrCode = out.errCode;
    r.ErrMsg = out.errMsg;
    r.l_warn_code = out.errCode == 0 ? out.warnCode : 0;
    r.vc_warn_msg = out.errCode == 0 ? out.warnings.join(QLatin1Char(';')) : QString();
    QString text;
    ObjectToTagText(&r, text);
    return ServiceReply::string(GbkEncode(text));
}

// ----- the batch services -----

// A line of delimited text whose number pieces all parse; else the refusal.
bool DelimitedNumbersParse(const QString& Text, const TInterfaceRecord& Record, QString& Error)
{
    // The record is used for its field layout; its values do not matter. The text returned for a
    // bad field goes into the message, and an empty one means that all numbers parse.
    if (const QString bad = servicekit::FirstBadDelimitedNumber(Text, Record, QLatin1Char('|')); !bad.isEmpty()) {
        Error = QStringLiteral("请求包的数值字段无效(%1)").arg(bad);
        return false;
    }
    return true;
}

// Keeps a request together with its reply row, so the answers stay in the order of the request
// whatever happened to each.
struct BatchInstruction {
    Request request;
    instructions::OUT_DAILYRECODE row;
    QStringList riskMessages;  // of a held instruction
};

// The form of the request is remembered so that BatchReply can answer in the same one.
struct Batch {
    instructions::IN_BATCH_DIRECT header;
    std::vector<BatchInstruction> instructions;
    bool tagText = false;
};

bool ReadBatch(const ServiceRequest& req, Batch& b, QString& error)
{
    auto add = [&b](const instructions::IN_DIRECT& head, std::vector<Row> rows, std::vector<PledgedBond> bonds) {
        BatchInstruction i;
        i.request.head = HeadOf(head);
        i.request.rows = std::move(rows);
        i.request.bonds = std::move(bonds);
        // Copied before anything is checked, so a refused instruction can still be matched by its
        // temporary number, fund and combination.
        i.row.l_temp_no = head.l_temp_no;
        i.row.l_fund_id = head.l_fund_id;
        i.row.l_combi_id = head.l_basecombi_id;
        b.instructions.push_back(std::move(i));
    };
    if (req.bufferType == "STRING") {
        b.tagText = true;
        const QString text = GbkDecode(req.data);
        const TkwPackage package = TkwPackage::CreateFromText(text);
        if (!servicekit::NumbersParse(package, error))
            return false;
        TagTextToObject(text, &b.header);
        // An instruction is an item whose name starts with "Instruction" and whose value is tag
        // text again. Inside it, items starting with "stock" and "bond" hold delimited lines;
        // other names belong to the head or the header.
        for (int i = 0; i < package.Count(); ++i) {
            if (!package.Item(i).Name.startsWith(QLatin1String("Instruction")))
                continue;
            const QString& value = package.Item(i).Value;
            instructions::IN_DIRECT head;
            TagTextToObject(value, &head);
            const TkwPackage inner = TkwPackage::CreateFromText(value);
            std::vector<Row> rows;
            std::vector<PledgedBond> bonds;
            for (int k = 0; k < inner.Count(); ++k) {
                const TkwPackageItem& item = inner.Item(k);
                if (item.Value.isEmpty())
                    continue;
                if (item.Name.startsWith(QLatin1String("stock"))) {
                    instructions::IN_DAILYSTOCK line;
                    // The numbers are tested before the text is converted. One bad line fails the
                    // whole request, which costs nothing, since reading ends before the first
                    // instruction is written.
                    if (!DelimitedNumbersParse(item.Value, line, error))
                        return false;
                    DelimitedTextToObject(item.Value, &line, QLatin1Char('|'));
                    rows.push_back(RowOf(line));
                } else if (item.Name.startsWith(QLatin1String("bond"))) {
                    instructions::IN_DAILYBOND bond;
                    if (!DelimitedNumbersParse(item.Value, bond, error))
                        return false;
                    DelimitedTextToObject(item.Value, &bond, QLatin1Char('|'));
                    bonds.push_back(BondOf(bond));
                }
            }
            add(head, std::move(rows), std::move(bonds));
        }
    } else {
        TBiz2Unpacker in;
        if (!servicekit::OpenRecordRequest(req, in, error))
            return false;
        // In the packed form each row holds an instruction with its lines and bonds as packets
        // inside two of its fields. The batch header is read again from each row, so the last
        // row's values stand.
        for (in.First(); !in.IsEOF(); in.Next()) {
            ReadRowToObject(&in, &b.header);
            instructions::IN_DIRECT head;
            ReadRowToObject(&in, &head);
            instructions::IN_BATCH_LINES nested;
            ReadRowToObject(&in, &nested);
            std::vector<Row> rows;
            if (!nested.Stock.isEmpty()) {
                TBiz2Unpacker lines;
                if (!servicekit::OpenNestedRecord(nested.Stock, lines, error))
                    return false;
                for (lines.First(); !lines.IsEOF(); lines.Next()) {
                    instructions::IN_DAILYSTOCK line;
                    ReadRowToObject(&lines, &line);
                    rows.push_back(RowOf(line));
                }
            }
            std::vector<PledgedBond> bonds;
            if (!nested.Bond.isEmpty()) {
                TBiz2Unpacker lines;
                // A packet that cannot be opened ends the reading with its error, for bonds as for
                // lines. An empty field is no error and leaves the list empty.
                if (!servicekit::OpenNestedRecord(nested.Bond, lines, error))
                    return false;
                for (lines.First(); !lines.IsEOF(); lines.Next()) {
                    instructions::IN_DAILYBOND line;
                    ReadRowToObject(&lines, &line);
                    bonds.push_back(BondOf(line));
                }
            }
            add(head, std::move(rows), std::move(bonds));
        }
    }
    if (b.instructions.empty()) {
        error = QStringLiteral("请求包中没有指令");
        return false;
    }
    return true;
}

// A preset instruction and its lines with their daily maxima; refused as a daily one would be.
qint64 WritePreset(Database& db, const ServiceRequest& req, Request& r, bool modify, Outcome& out, qint64& index)
{
    // A preset goes through the general check alone: no risk rules, approval steps or inquiry
    // links are involved, and no flow row is written.
    Head& h = r.head;
    qint64 no = h.presetNo;
    if (modify) {
        // Asks for exactly the version named. An older one is found as well but carries status "2"
        // by then, so it is refused as no longer open.
        const QVariant status = db.scalar(
            QStringLiteral("select c_instruction_status from tpreinstruction where l_instruction_no = ? and "
                           "l_index_modify_instruction = ?"),
            {no, h.presetIndex});
        if (!status.isValid())
            out.refuse(21, QStringLiteral("预置指令[%1]不存在或已被修改").arg(no));
        else if (!IsOpenInstruction(status.toString().trimmed()))
            out.refuse(22, QStringLiteral("预置指令[%1]已不能修改").arg(no));
    }
    // The acting operator lands in the field that fits the action: the modifier for a change, the
    // issuer for a new preset.
    if (out.errCode == 0 && ResolveOperator(db, req, modify ? h.modifyOperator : h.directOperator, out))
        Check(db, r, out);
    if (out.errCode != 0)
        return 0;
    // A change keeps the number and takes the next index, a new preset draws its own number and
    // starts at 1. The index goes back to the caller through the reference, as the return value is
    // the number.
    if (modify) {
        db.run(QStringLiteral("update tpreinstruction set c_instruction_status = '2' where l_instruction_no = ? and "
                              "l_index_modify_instruction = ?"),
               {no, h.presetIndex});
        index = h.presetIndex + 1;
    } else {
        no = NextSerial(db, "seqpreinstruction");
        index = 1;
    }
    db.run(QStringLiteral("insert into tpreinstruction (l_instruction_no, l_index_modify_instruction, l_fund_id, "
                          "l_basecombi_id, c_instruction_status, c_busin_class, c_etf_auto, l_direct_operator) values "
                          "(?, ?, ?, ?, '1', ?, ?, ?)"),
           {no, index, h.fundId, h.combiId, h.businClass, h.etfAuto.isEmpty() ? QStringLiteral("0") : h.etfAuto,
            h.directOperator});
    Statement ins = db.prepare(
        QStringLiteral("insert into tpreinstructionstock (l_instruction_no, l_index_modify_instruction, l_fund_id, "
                       "l_basecombi_id, vc_inter_code, c_entrust_direction, c_amount_balance_flag, l_amount, "
                       "l_daily_maxamount, en_daily_maxbalance) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"));
    for (const Row& row : r.rows) {
        // The daily maxima are stored with presets only; a daily instruction read from the same
        // batch record does not write them.
        ins.bindAll({no, index, row.fundId, row.combiId, row.interCode, row.direction, row.amountBalance, row.amount,
                     row.dailyMaxAmount, row.dailyMaxBalance});
        ins.execute();
        ins.reset();
    }
    return no;
}

QByteArray NestedRows(const std::vector<const instructions::OUT_DAILYRECODE*>& rows)
{
    // No rows give empty bytes instead of a packet without rows, so the field in the reply is
    // simply blank.
    if (rows.empty())
        return QByteArray();
    TBiz2Packer p;
    p.BeginPack();
    TObjectRowPacker packer(&p, instructions::OUT_DAILYRECODE(), 8);
    for (const auto* r : rows)
        packer.Put(*r);
    return Bytes(p);
}

// Declared ahead because BatchReply calls it. The parameter is a reference to an array of exactly
// three lists: 0 successes, 1 warnings, 2 failures.
ServiceReply PackedBatchReply(const std::vector<const instructions::OUT_DAILYRECODE*> (&kinds)[3],
                              const instructions::OUT_BATCH_DAILYDIRECT& totals);

// The reply in the request's form: totals, then the rows of the successes, warnings and failures.
ServiceReply BatchReply(const Batch& b, const instructions::OUT_BATCH_DAILYDIRECT& totals)
{
    std::vector<const instructions::OUT_DAILYRECODE*> kinds[3];
    for (const BatchInstruction& i : b.instructions) {
        const bool issued = i.row.l_daily_instruction_no > 0 || i.row.l_instruction_no > 0;
        // A row without a number is a failure whatever its code. With a number, code 0 is a
        // success and any other a warning: number 812 with code 2145 goes to list 1. The lists
        // hold pointers into the batch, which must outlive them.
        kinds[!issued ? 2 : i.row.l_service_code != 0 ? 1 : 0].push_back(&i.row);
    }
    if (b.tagText) {
        QString text;
        ObjectToTagText(&totals, text);
        // The risk messages of the held instructions, for a reader of one instruction and, per
        // instruction, for a reader of a batch.
        QStringList blocks;
        for (const BatchInstruction& i : b.instructions)
            if (!i.riskMessages.isEmpty())
                blocks << QStringLiteral("<RiskCount>%1</RiskCount><RiskSendMessage>%2</RiskSendMessage>")
                              .arg(i.riskMessages.size())
                              .arg(i.riskMessages.join(QLatin1Char(';')));
        if (!blocks.isEmpty()) {
            // The first message block appears twice: once by itself and once as inst1. Two held
            // instructions give an instcount of 2 followed by inst1 and inst2.
            text += QStringLiteral("<InsRiskMsg>") + blocks.front() + QStringLiteral("</InsRiskMsg><instcount>") +
                    QString::number(blocks.size()) + QStringLiteral("</instcount>");
            for (int n = 0; n < blocks.size(); ++n)
                text += QStringLiteral("<inst%1>").arg(n + 1) + blocks[n] + QStringLiteral("</inst%1>").arg(n + 1);
        }
        // These rows are counted from 0 within each kind, so the first failure is failed0; the
        // risk blocks above count from 1.
        const char* names[] = {"succes", "warn", "failed"};
        for (int k = 0; k < 3; ++k)
            for (std::size_t n = 0; n < kinds[k].size(); ++n) {
                QString value;
                ObjectToDelimitedText(kinds[k][n], QLatin1Char('|'), value);
                const QString name = QLatin1String(names[k]) + QString::number(n);
                text += QLatin1Char('<') + name + QLatin1Char('>') + value + QStringLiteral("</") + name + QLatin1Char('>');
            }
        return ServiceReply::string(GbkEncode(text));
    }
    return PackedBatchReply(kinds, totals);
}

// Totals on one row, the successes, warnings and failures as packets in its raw fields.
ServiceReply PackedBatchReply(const std::vector<const instructions::OUT_DAILYRECODE*> (&kinds)[3],
                              const instructions::OUT_BATCH_DAILYDIRECT& totals)
{
    instructions::OUT_BATCH_PACKED reply;
    reply.errcode = totals.ErrCode;
    reply.errmsg = totals.ErrMsg;
    reply.l_succes_count = totals.l_succes_count;
    reply.l_warn_count = totals.l_warn_count;
    reply.l_failed_count = totals.l_failed_count;
    reply.c_risk_interaction = totals.c_risk_interaction;
    reply.c_need_flow_approve = totals.c_need_flow_approve;
    reply.c_need_risk_approve = totals.c_need_risk_approve;
    // Each kind becomes a packet of its own inside a field of the single reply row, the mirror
    // image of how a packed request carries its lines.
    reply.Succeses = NestedRows(kinds[0]);
    reply.Warns = NestedRows(kinds[1]);
    reply.Fails = NestedRows(kinds[2]);
    TBiz2Packer p;
    p.BeginPack();
    PackObjectFields(&reply, &p, 0);
    PackObjectValues(&reply, &p);
    return ServiceReply::carray(Bytes(p));
}

// The second of two instructions of one batch serial is the mirror of an own-fund deal when
// the first's counterparty is one of the company's funds naming the second's combination and
// the second's counterparty stands for the first's combination: it may then name that fund's
// trader. Any other instruction naming someone else is refused as before.
void MarkMirror(Database& db, Batch& b)
{
    // The heads are compared as they were sent, before Check fills in anything, so both must name
    // their combinations themselves.
    if (b.instructions.size() != 2)
        return;
    const Head& own = b.instructions[0].request.head;
    Head& mirror = b.instructions[1].request.head;
    if (own.batch == 0 || own.batch != mirror.batch || mirror.directOperator == 0)
        return;
    // Gives the combination behind an active counterparty of type '2', or -1 when there is none.
    // Say counterparty 501 stands for combination 20 and 502 for 10: an own instruction on 10
    // against 501 and a second one on 20 against 502 form a pair.
    const auto ownFundRival = [&db](qint64 rival) {
        const QVariant combi = db.scalar(QStringLiteral("select l_combi_id from ttraderival where l_rival_id = ? and "
                                                        "c_rival_type = '2' and c_status = '1'"),
                                         {rival});
        return combi.isValid() ? combi.toLongLong() : qint64(-1);
    };
    if (ownFundRival(own.rival) != mirror.combiId)
        return;
    // A bond's mirror names the counterparty that stands for the own combination; a repo's none.
    if (mirror.rival != 0 && ownFundRival(mirror.rival) != own.combiId)
        return;
    // No field of a request can set this; it is filled here after the pair has been verified.
    // WriteIssue takes it as leave to write the instruction in another operator's name.
    mirror.pairedOperator = mirror.directOperator;
}

// Each instruction of a batch on its own: checked and written, or refused with its code.
ServiceReply BatchDirect(BackOffice& office, const ServiceRequest& req, bool preset, bool modify)
{
    Batch b;
    QString error;
    if (!ReadBatch(req, b, error))
        return ServiceReply::failure(-1, error);
    Database& db = office.database();
    instructions::OUT_BATCH_DAILYDIRECT totals;
    totals.c_risk_interaction = QStringLiteral("0");
    totals.c_need_flow_approve = QStringLiteral("0");
    totals.c_need_risk_approve = QStringLiteral("0");
    // Called for every kind of batch, but the mark is read by WriteIssue alone, so it changes
    // nothing for presets and modifies.
    MarkMirror(db, b);
    // Each instruction has its own outcome and its own transaction, so one that is refused leaves
    // the others standing.
    for (BatchInstruction& i : b.instructions) {
        Request& r = i.request;
        Outcome out;
        qint64 no = 0, index = 0;
        QString dispense, approve;
        {
            Transaction tx(db);
            if (preset) {
                no = WritePreset(db, req, r, modify, out, index);
            } else if (modify) {
                // The last argument switches off the unit rights check that the daily services ask
                // for; the platform classes still get it through CheckPlatformInstruction.
                index = WriteModify(db, req, r, out, approve, false);
                no = index != 0 ? r.head.instructionNo : 0;
            } else {
                bool held = false;
                no = WriteIssue(db, req, r, out, dispense, approve, held, false);
                index = 1;
                if (held) {
                    // A held instruction has been written and keeps its number, so it counts as a
                    // warning in the reply, with its messages set aside for the risk blocks.
                    i.riskMessages = out.warnings;
                    totals.c_risk_interaction = QStringLiteral("1");
                }
            }
            // A refused issue wrote nothing but what the risk rules logged, which the risk officer
            // reads; a refused modify may have written its new version before the last checks.
            if (no != 0 || !modify)
                tx.commit();
        }
        // Number 0 is the sign of a refusal in all three branches; the modify branch sets it from
        // its index.
        if (no == 0) {
            i.row.l_service_code = out.errCode;
            i.row.vc_service_msg = out.errMsg;
            ++totals.l_failed_count;
            continue;
        }
        (preset ? i.row.l_instruction_no : i.row.l_daily_instruction_no) = int(no);
        (preset ? i.row.l_index_modify_instruction : i.row.l_index_daily_modify) = int(index);
        // The warning code tells the lists apart later: 0 puts the row among the successes,
        // anything else among the warnings.
        i.row.l_service_code = out.warnCode;
        i.row.vc_service_msg = out.warnings.join(QLatin1Char(';'));
        ++(out.warnCode != 0 ? totals.l_warn_count : totals.l_succes_count);
        if (approve == QLatin1String("1"))
            totals.c_need_flow_approve = QStringLiteral("1");
        // A held instruction reaches its trader once it is confirmed.
        if (!preset && !modify && i.riskMessages.isEmpty())
            PublishNewInstruction(office, r, no, 1, dispense);
    }
    return BatchReply(b, totals);
}

// The issuer's answer to held instructions: confirmed ones become valid and start their
// approval, withdrawn ones are cancelled; answered like a batch of them.
ServiceReply Interaction(BackOffice& office, const ServiceRequest& req, bool confirm)
{
    // Answers come as tag text only, and the batch is marked accordingly so that the reply has the
    // same form.
    if (req.bufferType != "STRING")
        return ServiceReply::failure(-1, QStringLiteral("请求包为空"));
    const TkwPackage package = TkwPackage::CreateFromText(GbkDecode(req.data));
    if (QString error; !servicekit::NumbersParse(package, error))
        return ServiceReply::failure(-1, error);
    Database& db = office.database();
    Batch b;
    b.tagText = true;
    instructions::OUT_BATCH_DAILYDIRECT totals;
    totals.c_risk_interaction = QStringLiteral("0");
    totals.c_need_flow_approve = QStringLiteral("0");
    totals.c_need_risk_approve = QStringLiteral("0");
    // Only the issuer or his deputy answers for what the risk rules held.
    const qint64 caller = servicekit::CallerOperator(db, req);
    // Items whose name starts with "instr" hold one answer each as delimited text; other items and
    // empty ones are passed over.
    for (int k = 0; k < package.Count(); ++k) {
        const TkwPackageItem& item = package.Item(k);
        if (!item.Name.startsWith(QLatin1String("instr")) || item.Value.isEmpty())
            continue;
        instructions::IN_INSTR_INTERACTION answer;
        if (QString error; !DelimitedNumbersParse(item.Value, answer, error))
            return ServiceReply::failure(-1, error);
        DelimitedTextToObject(item.Value, &answer, QLatin1Char('|'));
        BatchInstruction i;
        // One transaction per answer. A refused one goes on to the next without a commit.
        Transaction tx(db);
        Statement cur = db.prepareCached(QStringLiteral(
            "select c_instruction_status, l_fund_id, l_basecombi_id, l_temp_no, c_busin_class, "
            "l_direct_operator, coalesce(l_direct_instead_operator, 0), coalesce(l_operator_no, 0) from tinstruction "
            "where l_daily_instruction_no = ?1 and l_index_daily_modify = ?2"));
        cur.bindAll({answer.l_daily_instruction_no, answer.l_index_daily_modify});
        // Records the refusal and adds the row to the reply; ending the round is left to the
        // caller's continue.
        const auto refuse = [&](int code, const QString& text) {
            i.row.l_service_code = code;
            i.row.vc_service_msg = text;
            ++totals.l_failed_count;
            b.instructions.push_back(i);
        };
        if (caller == 0) {
            refuse(11, QStringLiteral("本连接没有登录的操作员,请重新登录"));
            continue;
        }
        // Just an instruction in status "7" can be answered, so a second answer to the same one is
        // refused: the first has moved it to "1" or "3".
        if (!cur.step() || cur.text(0) != QLatin1String("7")) {
            refuse(24, QStringLiteral("指令[%1]不在等待确认的状态").arg(answer.l_daily_instruction_no));
            continue;
        }
        // Column 5 is the issuer and column 6 the deputy, in whose hands a mirror lies as well.
        if (caller != cur.integer(5) && caller != cur.integer(6)) {
            refuse(25, QStringLiteral("非本人下达的指令，不能确认"));
            continue;
        }
        const qint64 trader = cur.integer(7);
        i.row.l_fund_id = int(cur.integer(1));
        i.row.l_combi_id = int(cur.integer(2));
        i.row.l_temp_no = int(cur.integer(3));
        const QVariantList key{answer.l_daily_instruction_no, answer.l_index_daily_modify};
        if (confirm) {
            // StartApproval reads the class and the issuer from the head and nothing else, so a
            // head with these two is enough. The lines are rebuilt from the stored rows.
            Head h;
            h.businClass = cur.text(4);
            h.directOperator = cur.integer(5);
            std::vector<ApprovalLine> lines;
            Statement stock = db.prepare(QStringLiteral(
                "select l_fund_id, c_entrust_direction, en_balance, l_amount * en_price1 from tinstructionstock where "
                "l_daily_instruction_no = ?1 and l_index_daily_modify = ?2"));
            stock.bindAll(key);
            while (stock.step())
                lines.push_back({stock.integer(0), stock.text(1), stock.real(2) > 0 ? stock.real(2) : stock.real(3)});
            Outcome flowOut;
            const QString approve = StartApproval(db, h, lines, answer.l_daily_instruction_no, answer.l_index_daily_modify,
                                                  flowOut);
            // The instruction passes a flow's limit. Nothing is committed, so it stays held and
            // the issuer can still withdraw it.
            if (flowOut.errCode != 0) {
                i.row.l_service_code = flowOut.errCode;
                i.row.vc_service_msg = flowOut.errMsg;
                ++totals.l_failed_count;
                b.instructions.push_back(i);
                continue;
            }
            const QVariantList columns = ApprovalColumns(approve);
            // The new status and both approval columns are set in one update; the key is appended
            // because its two values are bound last.
            db.run(QStringLiteral("update tinstruction set c_instruction_status = '1', c_approve_status = ?, "
                                  "c_flow_approve_status = ? where l_daily_instruction_no = ? and l_index_daily_modify = ?"),
                   columns + key);
            if (approve == QLatin1String("1"))
                totals.c_need_flow_approve = QStringLiteral("1");
            WriteFlow(db, answer.l_daily_instruction_no, answer.l_index_daily_modify, 1, caller, trader,
                      QStringLiteral("风控确认"));
            // Setting the number is what makes BatchReply list this row as a success.
            i.row.l_daily_instruction_no = answer.l_daily_instruction_no;
            i.row.l_index_daily_modify = answer.l_index_daily_modify;
            ++totals.l_succes_count;
        } else {
            db.run(QStringLiteral("update tinstruction set c_instruction_status = '3' where l_daily_instruction_no = ? and "
                                  "l_index_daily_modify = ?"),
                   key);
            WriteFlow(db, answer.l_daily_instruction_no, answer.l_index_daily_modify, 3, caller, trader,
                      QStringLiteral("用户撤回"));
            // The number stays 0, so a withdrawn instruction is listed among the failures,
            // although its cancel is written and committed like a confirmation.
            i.row.l_service_code = kRiskWarning;
            i.row.vc_service_msg = QStringLiteral("用户撤回");
            ++totals.l_failed_count;
        }
        // The push for a confirmed instruction is built from the stored rows, so it comes after
        // the commit.
        tx.commit();
        if (confirm)
            PublishStoredInstruction(office, answer.l_daily_instruction_no, answer.l_index_daily_modify);
        b.instructions.push_back(i);
    }
    return BatchReply(b, totals);
}

bool IsInteraction(const ServiceRequest& req)
{
    if (req.bufferType != "STRING")
        return false;
    // The search is exact in its letters: <instr0> marks an answer and <Instruction0> a new batch,
    // and a text with both is taken as a batch.
    const QString text = GbkDecode(req.data);
    return text.contains(QLatin1String("<instr0>")) && !text.contains(QLatin1String("<Instruction0>"));
}

// The steps of an instruction's approval flow that wait for an operator's work group, passed
// ("3") or refused ("4") by him; the last pass approves the instruction, a refusal refuses it.
ServiceReply FlowApprove(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    in.First();
    instructions::IN_FLOW_APPROVE a;
    ReadRowToObject(&in, &a);
    Database& db = office.database();
    Outcome out;
    qint64 op = a.L_APPROVE_OPERATOR;
    const qint64 no = a.L_DAILY_INSTRUCTION_NO;
    const QString status = a.C_APPROVE_STATUS.trimmed();
    {
        Transaction tx(db);
        const QVariantList key{no, a.L_INDEX_DAILY_MODIFY};
        // Gives issuer and deputy as one text such as "118,205", which is split again below to see
        // whether the approver is one of them.
        const QVariant issuers = db.scalar(QStringLiteral("select coalesce(l_direct_operator, 0) || ',' || "
                                                          "coalesce(l_direct_instead_operator, 0) from tinstruction where "
                                                          "l_daily_instruction_no = ? and l_index_daily_modify = ?"),
                                           key);
        if (status != QLatin1String("3") && status != QLatin1String("4")) {
            out.refuse(41, QStringLiteral("审批状态[%1]无效").arg(status));
        } else if (ResolveOperator(db, req, op, out)) {
            // Two one-letter codes side by side: "11" is a valid instruction waiting in its flow.
            // A first letter "2" is a version since modified, and a last letter other than "1"
            // means that the flow is not waiting.
            const QVariant state = db.scalar(QStringLiteral("select c_instruction_status || c_flow_approve_status from "
                                                            "tinstruction where l_daily_instruction_no = ? and "
                                                            "l_index_daily_modify = ?"),
                                             key);
            if (!db.scalar(QStringLiteral("select 1 from tinstructionapprove where l_daily_instruction_no = ? and "
                                          "l_index_daily_modify = ? and c_approve_type = '2' and c_approve_result = '1'"),
                           key)
                     .isValid())
                out.refuse(42, QStringLiteral("指令[%1]没有等待审批的步骤").arg(no));
            // A modified version or one whose flow has ended is no longer the approver's to decide.
            else if (!state.isValid() || state.toString().startsWith(QLatin1Char('2')) ||
                     !state.toString().endsWith(QLatin1Char('1')))
                out.refuse(45, QStringLiteral("指令[%1]已修改或不在流程审批中").arg(no));
            else if (issuers.toString().split(QLatin1Char(',')).contains(QString::number(op)))
                // Four eyes: neither the issuer nor his deputy approves the instruction.
                out.refuse(44, QStringLiteral("指令下达人不能审批本人下达的指令"));
            else if (QString other; !servicekit::SameCompanyFund(
                         db, op,
                         db.scalar(QStringLiteral("select l_fund_id from tinstruction where "
                                                  "l_daily_instruction_no = ? and l_index_daily_modify = ?"),
                                   key)
                             .toLongLong(),
                         other))
                out.refuse(47, other);
        }
        // The lines the operator decides: the waiting lines of the version on its approval date
        // whose step comes first for their account and direction and whose work group holds him
        // on the instruction's date, as his approval list shows them.
        std::vector<qint64> lines;
        if (out.errCode == 0) {
            // The inner query drops a step while another of the same account and direction with a
            // lower l_order is still waiting. That makes the steps go in order: a member of the
            // second group gets no line until the first group has passed. The dates of group
            // membership count 0 as open.
            Statement mine = db.prepare(QStringLiteral(
                "select distinct y.l_serial_no from tinstruction i, tinstructionapprove y, tinstructionapproveflow z, "
                "topworkgroup w where i.l_daily_instruction_no = ?1 and i.l_index_daily_modify = ?2 and "
                "y.l_daily_instruction_no = i.l_daily_instruction_no and y.l_index_daily_modify = "
                "i.l_index_daily_modify and y.c_approve_type = '2' and y.c_approve_result = '1' and y.l_date = case "
                "when i.l_index_daily_modify = 1 then i.l_direct_date else i.l_modify_date end and "
                "z.l_approve_flow_id = y.l_approve_flow_id and w.l_workgroup_id = z.l_approve_workgroup and "
                "w.l_operator_no = ?3 and (w.l_begin_date = 0 or w.l_begin_date <= i.l_date) and (w.l_end_date = 0 "
                "or w.l_end_date >= i.l_date) and not exists (select 1 from tinstructionapprove bb, "
                "tinstructionapproveflow zz where bb.l_daily_instruction_no = y.l_daily_instruction_no and "
                "bb.l_index_daily_modify = y.l_index_daily_modify and bb.l_fund_id = y.l_fund_id and "
                "bb.c_entrust_direction = y.c_entrust_direction and bb.l_date = y.l_date and bb.c_approve_type = '2' "
                "and bb.c_approve_result = '1' and zz.l_approve_flow_id = bb.l_approve_flow_id and zz.l_order < "
                "z.l_order) order by y.l_serial_no"));
            mine.bindAll({no, a.L_INDEX_DAILY_MODIFY, op});
            while (mine.step())
                lines.push_back(mine.integer(0));
            // The operator is in no group whose turn it is. This is told apart from the missing
            // menu right below, which has its own codes for passing and refusing.
            if (lines.empty())
                out.refuse(43, QStringLiteral("操作员[%1]不在该审批步骤的工作组中").arg(op));
            // The window's pass ("7") and refuse ("8") letters of "指令审批", checked here too.
            else if (!db.scalar(QStringLiteral("select 1 from topmenurights where l_operator_no = ?1 and vc_menu_no = "
                                               "'1504' and instr(vc_menu_rights, ?2) > 0"),
                                {op, status == QLatin1String("3") ? QStringLiteral("7") : QStringLiteral("8")})
                          .isValid())
                out.refuse(46, status == QLatin1String("3") ? QStringLiteral("没有指令审批通过的权限")
                                                            : QStringLiteral("没有指令审批拒绝的权限"));
        }
        if (out.errCode == 0) {
            // All lines the operator may decide get the same result in one go, so an instruction
            // over several accounts does not need a request for each.
            for (const qint64 line : lines)
                db.run(QStringLiteral("update tinstructionapprove set c_approve_result = ?, l_approve_operator = ?, "
                                      "l_approve_date = ?, l_approve_time = ?, vc_approve_remark = ? where l_serial_no = ?"),
                       {status, op, Today(), NowTime(), a.VC_REASON.trimmed(), line});
            WriteFlow(db, no, a.L_INDEX_DAILY_MODIFY, 4, op,
                      db.scalar(QStringLiteral("select l_operator_no from tinstruction where l_daily_instruction_no = ? "
                                               "and l_index_daily_modify = ?"),
                                key)
                          .toLongLong(),
                      a.VC_REASON.trimmed());
            // The instruction shows who decided last, when, and why a refusal was made.
            db.run(QStringLiteral("update tinstruction set l_approve_operator = ?, l_approve_date = ?, l_approve_time = ?, "
                                  "vc_approve_refuse_reason = ? where l_daily_instruction_no = ? and "
                                  "l_index_daily_modify = ?"),
                   QVariantList{op, Today(), NowTime(), status == QLatin1String("4") ? a.VC_REASON.trimmed() : QString()} +
                       key);
            // One refusal ends the matter: the instruction gets status "5" at once, whatever other
            // steps are still waiting.
            if (status == QLatin1String("4")) {
                db.run(
                    QStringLiteral("update tinstruction set c_instruction_status = '5', c_flow_approve_status = '4', "
                                   "c_approve_status = '4' where l_daily_instruction_no = ? and l_index_daily_modify = ?"),
                    key);
            } else if (!db.scalar(QStringLiteral("select 1 from tinstructionapprove where l_daily_instruction_no = ? "
                                                 "and l_index_daily_modify = ? and c_approve_result = '1'"),
                                  key)
                            .isValid()) {
                // Reached when no step is waiting any more. With two steps the first pass leaves
                // the instruction's approval at "1" and the second sets it to "3".
                db.run(QStringLiteral("update tinstruction set c_flow_approve_status = '3', c_approve_status = '3' where "
                                      "l_daily_instruction_no = ? and l_index_daily_modify = ?"),
                       key);
            }
            // The commit stands inside the accepted branch, so a refused request leaves the block
            // without it.
            tx.commit();
        }
    }
    // The cancel's reply record is used here for its error code and text; its warning fields stay
    // at their defaults.
    orders::OUT_DAILYCANCEL reply;
    reply.ErrCode = out.errCode;
    reply.ErrMsg = out.errMsg;
    TBiz2Packer p;
    p.BeginPack();
    PackObjectFields(&reply, &p, 4);
    PackObjectValues(&reply, &p);
    return ServiceReply::carray(Bytes(p));
}

// What a batch cancel asks besides a single one: the instruction still valid and not fully
// dealt (a version that is gone is left to the single cancel's refusal).
bool BatchCancellable(Database& db, qint64 no, Outcome& out)
{
    Statement cur = db.prepare(QStringLiteral("select c_instruction_status, c_deal_execute_status from tinstruction where "
                                              "l_daily_instruction_no = ?1 order by l_index_daily_modify desc limit 1"));
    cur.bind(1, no);
    if (!cur.step())
        return true;
    // Narrower than the single cancel, which also takes a paused instruction: here status "4" is
    // refused as well.
    if (cur.text(0) != QLatin1String("1"))
        out.refuse(32, QStringLiteral("指令[%1]已不能撤销(状态%2)").arg(no).arg(cur.text(0)));
    else if (cur.text(1) == QLatin1String("3"))
        out.refuse(35, QStringLiteral("指令[%1]已成交完成，不能撤销").arg(no));
    return out.errCode == 0;
}

// A batch cancel: each instruction cancelled on its own, as "svc_dailycancel" does, the
// refused ones listed with their code and text. The cancels come as rows of the request or
// as the nested packet of its "Cancel" field.
ServiceReply BatchCancel(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker outer;
    QString error;
    if (!servicekit::OpenRecordRequest(req, outer, error))
        return ServiceReply::failure(-1, error);
    TBiz2Unpacker nested;
    // Points at whichever packet holds the cancels, so that one loop serves both forms. The nested
    // packet is declared out here because it has to live as long as the pointer is used.
    TBizUnpacker* cancels = &outer;
    outer.First();
    if (!outer.IsEOF() && outer.HasField("Cancel")) {
        instructions::IN_BATCH_CANCEL packed;
        ReadRowToObject(&outer, &packed);
        if (packed.Cancel.isEmpty())
            return ServiceReply::failure(-1, QStringLiteral("请求包为空"));
        if (!servicekit::OpenNestedRecord(packed.Cancel, nested, error))
            return ServiceReply::failure(-1, error);
        cancels = &nested;
    }
    TBizUnpacker& in = *cancels;
    std::vector<instructions::OUT_DAILYRECODE> rows;
    // Runs parallel to the rows, one entry for each, and is used as the index of the reply list
    // further down.
    std::vector<int> kind;  // 0 cancelled, 1 cancelled with a warning, 2 refused
    instructions::OUT_BATCH_DAILYDIRECT totals;
    totals.c_risk_interaction = totals.c_need_flow_approve = totals.c_need_risk_approve = QStringLiteral("0");
    for (in.First(); !in.IsEOF(); in.Next()) {
        instructions::IN_DAILYCANCEL row;
        ReadRowToObject(&in, &row);
        // The batch row is copied into the record of the single cancel. Its address fields are not
        // filled, so they are stored blank.
        orders::IN_DAILYCANCEL cancel;
        cancel.l_daily_instruction_no = row.l_daily_instruction_no;
        cancel.l_index_daily_modify = row.l_index_daily_modify;
        cancel.l_cancel_operator = row.l_cancel_operator;
        cancel.vc_cancel_reason = row.vc_cancel_reason;
        Cancelled done;
        Outcome out;
        if (BatchCancellable(office.database(), row.l_daily_instruction_no, out))
            out = CancelInstruction(office.database(), req, cancel, done);
        instructions::OUT_DAILYRECODE r;
        r.l_daily_instruction_no = row.l_daily_instruction_no;
        // A cancelled instruction answers with the version that was cancelled, which matters when
        // the request sent 0; a refused one gives back what was asked.
        r.l_index_daily_modify = out.errCode == 0 ? int(done.index) : row.l_index_daily_modify;
        r.l_service_code = out.errCode != 0 ? out.errCode : out.warnCode;
        r.vc_service_msg = out.errCode != 0 ? out.errMsg : out.warnings.join(QLatin1Char(';'));
        if (out.errCode != 0) {
            ++totals.l_failed_count;
            kind.push_back(2);
        } else {
            // Sent per instruction as soon as its own transaction is committed, so a later refusal
            // in the batch does not hold it back.
            PublishCancelledInstruction(office, row.l_daily_instruction_no, done);
            ++(out.warnCode != 0 ? totals.l_warn_count : totals.l_succes_count);
            kind.push_back(out.warnCode != 0 ? 1 : 0);
        }
        rows.push_back(r);
    }
    if (rows.empty())
        return ServiceReply::failure(-1, QStringLiteral("请求包为空"));
    std::vector<const instructions::OUT_DAILYRECODE*> kinds[3];
    // The pointers are taken after the last row has been added, because a growing vector may move
    // its elements and leave earlier pointers dangling.
    for (std::size_t i = 0; i < rows.size(); ++i)
        kinds[kind[i]].push_back(&rows[i]);
    return PackedBatchReply(kinds, totals);
}

}  // namespace

// Declared here and defined elsewhere; the linker ties them by name, so a changed signature has to
// be changed in both places.
void InstallBankDealServices(BackOffice& office);
void InstallOutBusiServices(BackOffice& office);
void InstallInquiryServices(BackOffice& office);
void InstallPrintDataService(BackOffice& office);
void InstallDialogueOfferServices(BackOffice& office);

// One call brings in the services of the neighbouring groups and then registers this file's own.
// The dispense service is not among them and has its own install function.
void InstallInstructionServices(BackOffice& office)
{
    InstallBankDealServices(office);
    InstallOutBusiServices(office);
    InstallInquiryServices(office);
    InstallPrintDataService(office);
    InstallDialogueOfferServices(office);
    ServiceRegistry& services = office.services();
    services.add(QStringLiteral("svc_dailydirect"), [&office](const ServiceRequest& r) { return DailyDirect(office, r); });
    services.add(QStringLiteral("svc_dailymodify"), [&office](const ServiceRequest& r) { return DailyModify(office, r); });
    services.add(QStringLiteral("svc_dailycancel"), [&office](const ServiceRequest& r) { return DailyCancel(office, r); });
    services.add(QStringLiteral("bch_dlycncl"), [&office](const ServiceRequest& r) { return BatchCancel(office, r); });
    // The two flags are preset and modify, in this order, and select the branch in BatchDirect.
    // Four service names thus share one handler.
    const std::pair<const char*, std::pair<bool, bool>> batch[] = {{"bch_dailydirect", {false, false}},
                                                                   {"bch_dailymodify", {false, true}},
                                                                   {"bch_predirect", {true, false}},
                                                                   {"bch_premodify", {true, true}}};
    for (const auto& [name, kind] : batch) {
        const bool preset = kind.first, modify = kind.second;
        // The flags are captured by value, since they end with the loop while the handler lives
        // on. The office is captured by reference and must outlive the registered services.
        services.add(QString::fromLatin1(name), [&office, preset, modify](const ServiceRequest& r) {
            // The same service hears the issuer's confirmation of what it held.
            return IsInteraction(r) ? Interaction(office, r, true) : BatchDirect(office, r, preset, modify);
        });
    }
    services.add(QStringLiteral("svc_flow_approve"), [&office](const ServiceRequest& r) { return FlowApprove(office, r); });
    // Confirming and withdrawing are the same function with the flag turned; neither looks at the
    // shape of the text first, as the batch services do.
    services.add(QStringLiteral("svc_insenable"),
                 [&office](const ServiceRequest& r) { return Interaction(office, r, true); });
    services.add(QStringLiteral("svc_insdisable"),
                 [&office](const ServiceRequest& r) { return Interaction(office, r, false); });
}
