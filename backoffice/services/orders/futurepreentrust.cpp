// "svc_fut_preentr" for the futures desk's batches, and the executor that releases them. A
// batch (c_action "1", c_entrust_type "2") is taken for the operator logged in on the
// connection when he holds the trade right on its unit or combination and right "2" of the
// futures desk (menu 5805), for 1 to 100 orders at an interval above 0 seconds of a contract
// that trades; it is kept as one row of tfuturepreentrust (status "1") and its run beside it.
// A pass places order i at i x interval after acceptance through the futures send's checks,
// with launch flag "K", until the ladder's amount falls to 0 or below or all are placed.
// The enhanced ticket's condition pre-entrusts (c_entrust_type "1": a time or a quote
// condition, "5": a manual one) are taken for the caller with right "1" of 5805 and kept as one
// row each; a pass fires a time condition once its time has come within its day, and a quote
// condition once the feed's last ("2"), bid ("3") or ask ("4") met the trigger value ("1" at or
// above it, else at or below) the given number of passes in a row inside its window (a pass that
// misses starts the count again). The order goes with launch flag "K" and the row is done ("3");
// a window that ends unmet closes the row without an order. Manual ones wait.
// "svc_fut_pluscof" attaches a take-profit and/or stop-loss to the caller's own opening entrust
// (tfuturepredeepentrust). Once that entrust has deals, each pass watches its conditions against
// the entrust's price (the last price for a market order): a take-profit when the watched quote
// reaches the price plus its offset (minus for a short), a stop when it falls to the price less
// its offset, or with a floating distance to the best price since the fill less it; each the
// given number of passes in a row. The first met closes the dealt lots ("W" a long, "Y" a short,
// close type "0") at the price of its mode: "2" last, "3" bid, "5" ask, "6" the trigger, less its
// offset when selling and plus it when buying, or "4" at market.

#include "backoffice/services/orders/futurepreentrust.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "backoffice/services/orders/futureentrustservices.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/layouts/pushinterface.h"

#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <vector>

// Takes futures orders that are to be sent later, keeps them in tables, and sends them when a
// periodic pass finds them due. The two service handlers check request rows and write or change
// the stored ones, each request under one lock and one transaction. RunPreEntrustPass is handed
// the date and time, reads what waits for that date, and lets conditions go first, then stops,
// then batches. All three place through PlaceFutureEntrust and write their progress back in the
// same transaction. No progress is held in memory between passes, so counts, status and next due
// time live in the rows. Publishing and matching follow after the commit.
void InstallFuturePreEntrustServices(BackOffice& office);

namespace {

using servicekit::Bytes;
using servicekit::CachedScalar;
using servicekit::NextSerial;

// Bounds what one batch can ask for, and with it the orders a late pass may have to place for that
// batch in one go.
constexpr int kMaxBatchOrders = 100;
// An upper limit for typed prices, trigger values and offsets; the checks that use it also refuse
// infinities and NaN.
constexpr double kMaxFuturePrice = 1e9;

// Turns a clock number into seconds so that intervals can be added across minutes and hours: 93015
// gives 9 * 3600 + 30 * 60 + 15 = 34215. Adding to the clock number itself would produce times
// such as 93075.
int Seconds(int hhmmss)
{
    return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100;
}

// hhmmss of seconds of the day.
int Clock(qint64 seconds)
{
    // The inverse of Seconds: 34215 gives 90000 + 3000 + 15 = 93015. The argument must not be
    // negative.
    return int(seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60);
}

// "#,##0.00", as the monitor words a batch's prices.
QString Grouped(double v)
{
    QString digits = QString::number(std::fabs(v), 'f', 2);
    // Commas go in from the right, starting three digits before the point: 1234567.50 gets one at
    // 4 and one at 1, giving 1,234,567.50. The test for above 0 keeps 123.00 from starting with a
    // comma, and the sign is added last so that it does not count as a digit.
    for (qsizetype at = digits.indexOf(QLatin1Char('.')) - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return (v < 0 ? QStringLiteral("-") : QString()) + digits;
}

// The outcome of one request row. An errCode of 0 means taken; the handlers copy these fields into
// the answer row, so a refusal travels as data and not as a failed service call.
struct Accepted {
    int errCode = 0;
    QString errMsg;
    qint64 serial = 0, batch = 0;
};

// Serial and batch stay 0 here, which tells the caller that nothing was stored.
Accepted Refused(int code, const QString& text)
{
    Accepted a;
    a.errCode = code;
    a.errMsg = text;
    return a;
}

// Takes one batch row. The checks run from the operator through rights and figures to the
// contract, and the first that fails decides the code: 1 operator, 2 action or direction, 3 desk
// right, 4 combination, 5 figures, 6 contract. Nothing is written until they have passed. The unit
// and the inter code in e are filled in from the tables on the way. PreEntrust holds the lock and
// the transaction around it.
Accepted Accept(Database& db, const ServiceRequest& req, orders::TFUTURE_MULTI_ENTRUST& e)
{
    QString refusal;
    const qint64 op = servicekit::ActingOperator(db, req, e.l_operator_no, refusal);
    if (op == 0)
        return Refused(1, refusal);
    if (e.c_action.trimmed() != QLatin1String("1") || e.c_entrust_type.trimmed() != QLatin1String("2"))
        return Refused(2, QStringLiteral("不支持的预埋单操作[%1/%2]").arg(e.c_action, e.c_entrust_type));
    const QString direction = e.c_entrust_direction.trimmed();
    // The length is tested first because contains looks for a substring: an empty text or "XY"
    // would otherwise pass as a direction.
    if (direction.size() != 1 || !QStringLiteral("VXYW").contains(direction))
        return Refused(2, QStringLiteral("委托方向[%1]无效").arg(direction));
    if (!db.scalar(QStringLiteral("select 1 from topmenurights where l_operator_no = ?1 and vc_menu_no = '5805' "
                                  "and instr(vc_menu_rights, '2') > 0"),
                   {op})
             .isValid())
        return Refused(3, QStringLiteral("操作员[%1]没有批量委托的权限").arg(op));
    Statement combi = db.prepare(
        QStringLiteral("select l_fund_id, l_asset_id from tcombi where l_combi_id = ?1 and c_status = '1'"));
    combi.bind(1, e.l_basecombi_id);
    // A unit of 0 in the request means that the combination decides it; a unit that is given has
    // to be the combination's own. The account must match in either case.
    if (!combi.step() || combi.integer(0) != e.l_fund_id || (e.l_asset_id != 0 && combi.integer(1) != e.l_asset_id))
        return Refused(4, QStringLiteral("组合[%1]不属于账户[%2]").arg(e.l_basecombi_id).arg(e.l_fund_id));
    e.l_asset_id = int(combi.integer(1));
    // The right may sit on the unit (layer "2") or on the combination itself (layer "3"). It is
    // looked up with the unit taken from the table just above, so that line has to come first.
    if (!db.scalar(QStringLiteral("select 1 from topfundright where l_operator_no = ?1 and instr(vc_rights, '2') > 0 "
                                  "and ((c_layer = '2' and l_asset_id = ?2) or (c_layer = '3' and l_combi_id = ?3))"),
                   {op, e.l_asset_id, e.l_basecombi_id})
             .isValid())
        return Refused(4, QStringLiteral("操作员[%1]没有组合[%2]的交易权限").arg(op).arg(e.l_basecombi_id));
    if (e.l_total_times < 1 || e.l_total_times > kMaxBatchOrders)
        return Refused(5, QStringLiteral("委托笔数[%1]必须在1到%2之间").arg(e.l_total_times).arg(kMaxBatchOrders));
    if (e.l_span_time <= 0)
        return Refused(5, QStringLiteral("发送间隔必须大于0秒"));
    if (e.l_begin_amount <= 0)
        return Refused(5, QStringLiteral("起始量必须大于零。"));
    const QString mode = e.c_price_mode.trimmed();
    if (mode != QLatin1String("1") && mode != QLatin1String("2") && mode != QLatin1String("3"))
        return Refused(5, QStringLiteral("价格方式[%1]无效").arg(mode));
    // The price of the final order: from 3000 in steps of 2 over 5 orders it is 3000 + 4 * 2 =
    // 3008. Only mode "1" uses the ladder of prices, so the other modes skip this check and take a
    // quote when the order is sent.
    const double last = e.en_begin_price + (e.l_total_times - 1) * e.en_step_price;
    if (mode == QLatin1String("1") &&
        (!std::isfinite(e.en_begin_price) || !(e.en_begin_price > 0) || !std::isfinite(e.en_step_price) ||
         e.en_begin_price > kMaxFuturePrice || last > kMaxFuturePrice))
        return Refused(5, QStringLiteral("起始价格[%1]无效").arg(e.en_begin_price));
    // The inner join means that a contract without a row in tfuturesinfo counts as not existing. A
    // missing stop flag is read as not suspended.
    Statement contract = db.prepare(QStringLiteral(
        "select s.vc_inter_code, coalesce(s.c_stop_flag, '0'), coalesce(f.c_status, '') from tstockinfo s join "
        "tfuturesinfo f on f.vc_inter_code = s.vc_inter_code where s.vc_report_code = ?1 and s.c_market_no = ?2 and "
        "s.c_status = '1'"));
    contract.bind(1, e.vc_report_code.trimmed()).bind(2, e.c_market_no.trimmed());
    if (!contract.step())
        return Refused(6, QStringLiteral("合约[%1]不存在").arg(e.vc_report_code));
    if (contract.text(2) == QLatin1String("3"))
        return Refused(6, QStringLiteral("合约已经终止，不能进行交易"));
    if (contract.text(1) == QLatin1String("1"))
        return Refused(6, QStringLiteral("该合约已停牌"));
    // The inter code comes from the contract table and replaces whatever the request carried; the
    // stored row and later the quotes are keyed by it.
    e.vc_inter_code = contract.text(0);

    // The amount of the orders the ladder will place: it stops at its first amount of 0 or less.
    qint64 total = 0;
    // For 10 lots with a step of -3 and 6 orders this adds 10 + 7 + 4 + 1 = 22 and stops at -2.
    // The pass breaks off at the same point. The products are made in 64 bits so that a large step
    // does not overflow an int.
    for (int i = 0; i < e.l_total_times && e.l_begin_amount + qint64(i) * e.l_step_amount > 0; ++i)
        total += e.l_begin_amount + qint64(i) * e.l_step_amount;
    Accepted a;
    // Serials are drawn after the checks, so a refused row uses none. The batch serial is drawn
    // here once, and the pass hands it to each order so that they share it.
    a.serial = NextSerial(db, "seqfuturepreentrustno");
    a.batch = NextSerial(db, "seqbatchserialno");
    const int today = servicekit::Today(), now = servicekit::NowTime();
    const QString investType = e.c_invest_type.trimmed().isEmpty() ? QStringLiteral("a") : e.c_invest_type.trimmed();
    const QString closeType = e.c_close_type.trimmed().isEmpty() ? QStringLiteral("0") : e.c_close_type.trimmed();
    // Several columns hold something particular for a batch: the trigger value is the interval in
    // seconds, the entrust price is the first price of the ladder, and the amount is the ladder's
    // total. ?2 fills the three dates and ?20 both the trigger count and the number of orders, so
    // a new value in the list shifts the numbers after it.
    db.prepare(QStringLiteral(
                   "insert into tfuturepreentrust (l_serial_no, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                   "c_invest_type, vc_inter_code, c_market_no, vc_stockholder_id, vc_report_seat, c_entrust_direction, "
                   "c_price_mode, en_entrust_price, l_entrust_amount, l_batch_serial_no, vc_broker_no, vc_channel_no, "
                   "l_operator_no, c_launch_flag, c_trigger_type, l_trigger_num, c_trigger_mode, en_trigger_value, "
                   "vc_entrust_serials, l_begin_date, l_end_date, c_entrust_type, c_status, c_close_type, "
                   "en_begin_price, en_step_price, l_begin_amount, l_step_amount, l_total_times, vc_batch_info) values "
                   "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, 'K', ?19, ?20, "
                   "?21, ?22, '', ?2, ?2, '2', '1', ?23, ?24, ?25, ?26, ?27, ?20, ?28)"))
        .bindAll({a.serial, today, e.l_fund_id, e.l_asset_id, e.l_basecombi_id, investType, e.vc_inter_code,
                  e.c_market_no.trimmed(), e.vc_stockholder_id.trimmed(), e.vc_report_seat.trimmed(), direction, mode,
                  e.en_begin_price, total, a.batch, e.vc_broker_no.trimmed(), e.vc_channel_no.trimmed(), op,
                  e.c_trigger_type.trimmed(), e.l_total_times, e.c_trigger_mode.trimmed(), double(e.l_span_time), closeType,
                  e.en_begin_price, mode == QLatin1String("1") ? e.en_step_price : 0.0, e.l_begin_amount, e.l_step_amount,
                  // the monitor's words of the ladder, for its list read back from here
                  QStringLiteral("起始价/增幅：%1/%2  起始量/增幅：%3/%4  共：%5笔")
                      .arg(Grouped(e.en_begin_price), Grouped(mode == QLatin1String("1") ? e.en_step_price : 0.0))
                      .arg(e.l_begin_amount)
                      .arg(e.l_step_amount)
                      .arg(e.l_total_times)})
        .execute();
    // The acceptance time is stored as a clock number but the next due time as seconds of the day,
    // which is what the pass compares with. Setting it to now makes order 0 due at once. An empty
    // price type becomes "2", for which the pass sends a price; with "1" it sends 0.
    db.prepare(QStringLiteral("insert into tfuturepreentrustrun (l_serial_no, l_accept_date, l_accept_time, "
                              "l_span_time, c_price_type, en_end_price, l_end_amount, l_next_time) values (?1, ?2, ?3, "
                              "?4, ?5, ?6, ?7, ?8)"))
        .bindAll({a.serial, today, now, e.l_span_time,
                  e.c_price_type.trimmed().isEmpty() ? QStringLiteral("2") : e.c_price_type.trimmed(), e.en_end_price,
                  e.l_end_amount, Seconds(now)})
        .execute();
    return a;
}

// The unit of a combination within its fund, traded by the operator (trade right "2").
Accepted CheckCombination(Database& db, qint64 op, int fundId, int& assetId, int combiId)
{
    // The assetId is both input and output: 0 asks for the combination's unit, any other value
    // must equal it, and on success it holds the unit. The trade right is looked up with that
    // value, so the order of the two steps matters.
    Statement combi = db.prepare(
        QStringLiteral("select l_fund_id, l_asset_id from tcombi where l_combi_id = ?1 and c_status = '1'"));
    combi.bind(1, combiId);
    if (!combi.step() || combi.integer(0) != fundId || (assetId != 0 && combi.integer(1) != assetId))
        return Refused(4, QStringLiteral("组合[%1]不属于账户[%2]").arg(combiId).arg(fundId));
    assetId = int(combi.integer(1));
    if (!db.scalar(QStringLiteral("select 1 from topfundright where l_operator_no = ?1 and instr(vc_rights, '2') > 0 "
                                  "and ((c_layer = '2' and l_asset_id = ?2) or (c_layer = '3' and l_combi_id = ?3))"),
                   {op, assetId, combiId})
             .isValid())
        return Refused(4, QStringLiteral("操作员[%1]没有组合[%2]的交易权限").arg(op).arg(combiId));
    return {};
}

// A contract that trades: its inter code, or the refusal.
Accepted CheckContract(Database& db, const QString& reportCode, const QString& market, QString& interCode)
{
    // The interCode is written on success alone; after a refusal it still holds what the caller
    // passed.
    Statement contract = db.prepare(QStringLiteral(
        "select s.vc_inter_code, coalesce(s.c_stop_flag, '0'), coalesce(f.c_status, '') from tstockinfo s join "
        "tfuturesinfo f on f.vc_inter_code = s.vc_inter_code where s.vc_report_code = ?1 and s.c_market_no = ?2 and "
        "s.c_status = '1'"));
    contract.bind(1, reportCode.trimmed()).bind(2, market.trimmed());
    if (!contract.step())
        return Refused(6, QStringLiteral("合约[%1]不存在").arg(reportCode));
    if (contract.text(2) == QLatin1String("3"))
        return Refused(6, QStringLiteral("合约已经终止，不能进行交易"));
    if (contract.text(1) == QLatin1String("1"))
        return Refused(6, QStringLiteral("该合约已停牌"));
    interCode = contract.text(0);
    return {};
}

bool IsTime(int hhmmss)
{
    // The range alone would let 96000 through, whose minutes are 60, so minutes and seconds are
    // tested by themselves. 0 is accepted as midnight.
    return hhmmss >= 0 && hhmmss <= 235959 && hhmmss / 100 % 100 < 60 && hhmmss % 100 < 60;
}

// Takes one time, quote or manual pre-entrust. PreEntrust sends only the types "1" and "5" here,
// so whatever is not "1" is handled as manual. Like Accept it fills the unit and the inter code
// into e, writes nothing before the checks have passed, and relies on the caller's lock and
// transaction.
Accepted AcceptCondition(Database& db, const ServiceRequest& req, orders::TFUTURE_CON_ENTRUST& e)
{
    QString refusal;
    const qint64 op = servicekit::ActingOperator(db, req, e.l_operator_no, refusal);
    if (op == 0)
        return Refused(1, refusal);
    const QString kind = e.c_entrust_type.trimmed();
    if (e.c_action.trimmed() != QLatin1String("1"))
        return Refused(2, QStringLiteral("不支持的预埋单操作[%1/%2]").arg(e.c_action, kind));
    const QString direction = e.c_entrust_direction.trimmed();
    if (direction.size() != 1 || !QStringLiteral("VXYW").contains(direction))
        return Refused(2, QStringLiteral("委托方向[%1]无效").arg(direction));
    if (!db.scalar(QStringLiteral("select 1 from topmenurights where l_operator_no = ?1 and vc_menu_no = '5805' "
                                  "and instr(vc_menu_rights, '1') > 0"),
                   {op})
             .isValid())
        return Refused(3, QStringLiteral("操作员[%1]没有增强交易的权限").arg(op));
    if (Accepted a = CheckCombination(db, op, e.l_fund_id, e.l_asset_id, e.l_basecombi_id); a.errCode != 0)
        return a;
    if (e.l_entrust_amount <= 0)
        return Refused(5, QStringLiteral("委托数量必须大于零"));
    const QString mode = e.c_price_mode.trimmed();
    // "2" the full desk's market price, "4" the compact desk's; "1" a limit
    const bool market = mode == QLatin1String("2") || mode == QLatin1String("4");
    if (mode != QLatin1String("1") && !market)
        return Refused(5, QStringLiteral("价格方式[%1]无效").arg(mode));
    if (mode == QLatin1String("1") &&
        (!std::isfinite(e.en_entrust_price) || !(e.en_entrust_price > 0) || e.en_entrust_price > kMaxFuturePrice))
        return Refused(5, QStringLiteral("委托价格[%1]无效").arg(e.en_entrust_price));
    // Copies are taken because the branches below overwrite them: what is stored is the form that
    // fits the kind, not the request's own leftovers.
    QString trigger = e.c_trigger_type.trimmed(), relation = e.c_trigger_mode.trimmed();
    int times = e.l_trigger_num, begin = e.l_begin_time, end = e.l_end_time;
    double value = e.en_trigger_value;
    if (kind == QLatin1String("1")) {
        if (trigger.size() != 1 || !QStringLiteral("1234").contains(trigger))
            return Refused(5, QStringLiteral("触发方式[%1]无效").arg(trigger));
        if (!IsTime(begin) || !IsTime(end))
            return Refused(5, QStringLiteral("触发时间[%1]无效").arg(begin));
        // Begin and end lie within one day, so a window that runs past midnight is refused. Equal
        // times are allowed.
        if (end < begin)
            return Refused(5, QStringLiteral("终止时间不能小于起始时间。"));
        if (trigger != QLatin1String("1")) {
            // The pass fires when its count reaches this number, so 0 would fire on the first pass
            // in the window even though the quote had missed.
            if (times < 1)
                return Refused(5, QStringLiteral("请输入连续次数。"));
            if (relation != QLatin1String("1") && relation != QLatin1String("2"))
                return Refused(5, QStringLiteral("触发条件[%1]无效").arg(relation));
            if (!std::isfinite(value) || !(value > 0) || value > kMaxFuturePrice)
                return Refused(5, QStringLiteral("触发价格[%1]无效").arg(value));
        } else {
            // A time condition has no quote to compare, so these are set to fixed values. Its
            // window is kept: it fires on the first pass that falls between begin and end.
            times = 1, relation = QStringLiteral("1"), value = 0;
        }
    } else {
        // a manual one waits for its operator: no trigger at all
        trigger.clear(), relation.clear();
        times = 0, begin = 0, end = 0, value = 0;
    }
    if (Accepted a = CheckContract(db, e.vc_report_code, e.c_market_no, e.vc_inter_code); a.errCode != 0)
        return a;
    Accepted a;
    a.serial = NextSerial(db, "seqfuturepreentrustno");
    a.batch = NextSerial(db, "seqbatchserialno");
    const int today = servicekit::Today();
    const QString investType = e.c_invest_type.trimmed().isEmpty() ? QStringLiteral("a") : e.c_invest_type.trimmed();
    const QString closeType = e.c_close_type.trimmed().isEmpty() ? QStringLiteral("0") : e.c_close_type.trimmed();
    // The order is stored as a ladder of one: ?13 is both its price and the begin price, ?14 both
    // its amount and the begin amount, with steps of 0 and 1 order in total. The serial list
    // starts as "0", meaning nothing launched yet. No run row is written, and so the batch query,
    // which joins on it, does not pick the row up.
    db.prepare(QStringLiteral(
                   "insert into tfuturepreentrust (l_serial_no, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                   "c_invest_type, vc_inter_code, c_market_no, vc_stockholder_id, vc_report_seat, c_entrust_direction, "
                   "c_price_mode, en_entrust_price, l_entrust_amount, l_batch_serial_no, vc_broker_no, vc_channel_no, "
                   "l_operator_no, c_launch_flag, c_trigger_type, l_trigger_num, c_trigger_mode, en_trigger_value, "
                   "vc_entrust_serials, l_begin_date, l_end_date, c_entrust_type, c_status, c_close_type, "
                   "en_begin_price, en_step_price, l_begin_amount, l_step_amount, l_total_times, l_num, l_begin_time, "
                   "l_end_time) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, "
                   "'K', ?19, ?20, ?21, ?22, '0', ?2, ?2, ?23, '1', ?24, ?13, 0, ?14, 0, 1, 0, ?25, ?26)"))
        .bindAll({a.serial,
                  today,
                  e.l_fund_id,
                  e.l_asset_id,
                  e.l_basecombi_id,
                  investType,
                  e.vc_inter_code,
                  e.c_market_no.trimmed(),
                  e.vc_stockholder_id.trimmed(),
                  e.vc_report_seat.trimmed(),
                  direction,
                  mode,
                  market ? 0.0 : e.en_entrust_price,
                  e.l_entrust_amount,
                  a.batch,
                  e.vc_broker_no.trimmed(),
                  e.vc_channel_no.trimmed(),
                  op,
                  trigger,
                  times,
                  relation,
                  value,
                  kind,
                  closeType,
                  begin,
                  end})
        .execute();
    return a;
}

// One waiting time or quote condition with what its order needs.
struct Condition {
    // The num field is the number of passes in a row that have met the condition so far, and times
    // the number needed. A quote of 0 means that there is none.
    qint64 serial = 0, batch = 0, operatorNo = 0, fundId = 0, assetId = 0, combiId = 0;
    QString investType, interCode, market, reportCode, holder, seat, direction, mode, closeType, trigger, relation;
    double price = 0, value = 0, last = 0, bid = 0, ask = 0;
    int amount = 0, times = 0, begin = 0, end = 0, num = 0;

    // Type "1", the time condition, would fall through to the ask; RunConditionPass fires that
    // type before it asks for a quote.
    double quote() const { return trigger == u"2" ? last : trigger == u"3" ? bid : ask; }
    bool met() const
    {
        const double q = quote();
        // Without the test for above 0, a missing quote would satisfy each "at or below"
        // condition: 0 <= 3000 holds. A miss also resets the count in the pass.
        return q > 0 && (relation == u"1" ? q >= value : q <= value);
    }
};

// The quotes of the contracts that the rows of a table's filter name, asked of the feed once per
// contract rather than once per row; the statement goes on from there.
QString WithPassQuotes(const char* Table, const char* Filter)
{
    // The last price falls back to the one stored with the contract and then to 0, while bid and
    // ask go straight to 0. The text ends with a space and is no statement by itself; the caller
    // appends a select that joins q. A ?1 in the filter is the same parameter as in that select.
    return QStringLiteral("with q as materialized (select s.vc_inter_code, coalesce(sf_hq_price(s.c_market_no, "
                          "s.vc_report_code, 'last'), s.en_last_price, 0) last, coalesce(sf_hq_price(s.c_market_no, "
                          "s.vc_report_code, 'bid1'), 0) bid, coalesce(sf_hq_price(s.c_market_no, s.vc_report_code, "
                          "'ask1'), 0) ask from tstockinfo s where s.vc_inter_code in (select distinct vc_inter_code "
                          "from %1 where %2)) ")
        .arg(QLatin1String(Table), QLatin1String(Filter));
}

const QString& WaitingConditions()
{
    // The filter given for the quotes repeats the conditions of the main select. If the two drift
    // apart, rows whose contract is missing from q drop out of the inner join and are no longer
    // looked at.
    static const QString sql =
        WithPassQuotes("tfuturepreentrust", "c_entrust_type = '1' and c_status = '1' and l_date = ?1") +
        QStringLiteral(
            "select p.l_serial_no, p.l_batch_serial_no, p.l_operator_no, p.l_fund_id, p.l_asset_id, p.l_basecombi_id, "
            "p.c_invest_type, p.vc_inter_code, p.c_market_no, s.vc_report_code, p.vc_stockholder_id, p.vc_report_seat, "
            "p.c_entrust_direction, p.c_price_mode, p.c_close_type, p.c_trigger_type, p.c_trigger_mode, "
            "p.en_entrust_price, p.en_trigger_value, q.last, q.bid, q.ask, p.l_entrust_amount, p.l_trigger_num, "
            "p.l_begin_time, p.l_end_time, p.l_num from tfuturepreentrust p join tstockinfo s on s.vc_inter_code = "
            "p.vc_inter_code join q on q.vc_inter_code = p.vc_inter_code where p.c_entrust_type = '1' and "
            "p.c_status = '1' and p.l_date = ?1 order by p.l_serial_no");
    return sql;
}

// Reads by position, so each field here matches the column at the same place in WaitingConditions.
// The comma operator runs from left to right, which is what keeps the counter in step; a column
// added there needs its read at the same place here.
Condition ReadCondition(Statement& s)
{
    Condition c;
    int i = 0;
    c.serial = s.integer(i++), c.batch = s.integer(i++), c.operatorNo = s.integer(i++), c.fundId = s.integer(i++);
    c.assetId = s.integer(i++), c.combiId = s.integer(i++);
    c.investType = s.text(i++), c.interCode = s.text(i++), c.market = s.text(i++), c.reportCode = s.text(i++);
    c.holder = s.text(i++), c.seat = s.text(i++), c.direction = s.text(i++), c.mode = s.text(i++);
    c.closeType = s.text(i++), c.trigger = s.text(i++), c.relation = s.text(i++);
    c.price = s.real(i++), c.value = s.real(i++), c.last = s.real(i++), c.bid = s.real(i++), c.ask = s.real(i++);
    c.amount = int(s.integer(i++)), c.times = int(s.integer(i++)), c.begin = int(s.integer(i++));
    c.end = int(s.integer(i++)), c.num = int(s.integer(i++));
    return c;
}

// Fires what is due at hhmmss time; the conditions' entrusts go into changes and added.
void RunConditionPass(Database& db, int date, int time, std::vector<orderbook::EntrustChange>& changes,
                      std::vector<pushes::TPUSH_FUTUREENTADD>& added)
{
    // The rows are read out completely before any is handled, because the loop updates the very
    // table and status that the query selects on. The reset ends the cached statement's read
    // before those updates.
    std::vector<Condition> waiting;
    {
        Statement s = db.prepareCached(WaitingConditions());
        s.bind(1, date);
        while (s.step())
            waiting.push_back(ReadCondition(s));
        s.reset();
    }
    for (Condition& c : waiting) {
        const int counted = c.num;
        QString status = QStringLiteral("1"), serials = QStringLiteral("0");
        bool fire = false;
        // The end is tested before anything else, so a pass that arrives late closes the row
        // without an order, even for a time condition that was due in between. Before the begin
        // neither branch applies and the count stays as it was.
        if (time > c.end) {
            status = QStringLiteral("3");  // its day or window is over unmet
        } else if (time >= c.begin) {
            if (c.trigger == u"1") {
                fire = true;
            } else {
                // With 3 passes needed, the run hit, hit, miss, hit, hit, hit counts 1, 2, 0, 1,
                // 2, 3 and fires on the sixth.
                c.num = c.met() ? c.num + 1 : 0;
                fire = c.num >= c.times;
            }
        }
        if (fire) {
            orders::TFUTURE_ENTRUST e;
            e.l_fund_id = int(c.fundId);
            e.l_asset_id = int(c.assetId);
            e.l_basecombi_id = int(c.combiId);
            e.c_invest_type = c.investType;
            e.c_market_no = c.market;
            e.vc_report_code = c.reportCode;
            e.vc_inter_code = c.interCode;
            e.vc_stockholder_id = c.holder;
            e.vc_report_seat = c.seat;
            e.c_entrust_direction = c.direction;
            // Both market modes become price type "1" with a price of 0; a limit becomes type "2"
            // with the stored price.
            const bool market = c.mode == u"2" || c.mode == u"4";
            e.c_price_type = market ? QStringLiteral("1") : QStringLiteral("2");
            e.c_launch_flag = QStringLiteral("K");
            e.c_close_type = c.closeType;
            e.l_operator_no = int(c.operatorNo);
            e.judgerisk = 1;
            e.l_entrust_amount = c.amount;
            e.en_entrust_price = market ? 0.0 : c.price;
            // PlaceFutureEntrust takes the batch by reference and draws a new one for 0, so it
            // gets a copy holding the serial drawn at acceptance.
            qint64 batch = c.batch;
            db.prepareCached(QStringLiteral("update tfuturepreentrust set c_status = '2' where l_serial_no = ?1"))
                .bindAll({c.serial})
                .execute();
            const futureorders::Placed p = futureorders::PlaceFutureEntrust(db, c.operatorNo, e, batch, changes);
            // A refused order ends the condition as well: it is not tried again every second.
            if (p.errCode == 0) {
                serials = QString::number(p.serial);
                added.push_back(p.added);
            }
            status = QStringLiteral("2");  // triggered: the monitor follows its entrust
        }
        // A condition still waiting with its count unchanged keeps its row as it is.
        if (status == u"1" && c.num == counted)
            continue;
        db.prepareCached(QStringLiteral("update tfuturepreentrust set c_status = ?2, l_num = ?3, vc_entrust_serials = ?4 "
                                        "where l_serial_no = ?1"))
            .bindAll({c.serial, status, c.num, serials})
            .execute();
    }
}

// ---- take-profit and stop-loss ----------------------------------------------------------------

Accepted AcceptPlus(Database& db, const ServiceRequest& req, const orders::TFUTURE_PREDEEP_ENTRUST& e)
{
    QString refusal;
    const qint64 op = servicekit::ActingOperator(db, req, 0, refusal);
    if (op == 0)
        return Refused(1, refusal);
    if (e.c_action.trimmed() != QLatin1String("1"))
        return Refused(2, QStringLiteral("不支持的止盈止损操作[%1]").arg(e.c_action));
    // The lookup includes the operator, so the entrust must be the caller's own. Its direction and
    // account are taken from the table and not from the request.
    Statement entrust = db.prepare(QStringLiteral(
        "select c_entrust_direction, l_fund_id from tentrusts where l_entrust_serial_no = ?1 and l_operator_no = ?2"));
    entrust.bind(1, e.l_entrust_serial_no).bind(2, op);
    // Another's entrust is as unknown as a missing one.
    if (!entrust.step())
        return Refused(3, QStringLiteral("委托[%1]不存在").arg(e.l_entrust_serial_no));
    const QString direction = entrust.text(0);
    // A stop closes what the entrust opened: RunStopPass turns V into W and X into Y. A closing
    // entrust would have no such counterpart.
    if (direction != QLatin1String("V") && direction != QLatin1String("X"))
        return Refused(3, QStringLiteral("委托[%1]不是开仓委托").arg(e.l_entrust_serial_no));
    // The desk offers stops only with right "1" of the futures desk's menu: so does the office.
    if (!db.scalar(QStringLiteral("select 1 from topmenurights where l_operator_no = ?1 and vc_menu_no = '5805' "
                                  "and instr(vc_menu_rights, '1') > 0"),
                   {op})
             .isValid())
        return Refused(2, QStringLiteral("操作员[%1]没有止盈止损的权限").arg(op));
    const bool profit = e.c_stop_profit.trimmed() == QLatin1String("1");
    const bool stop = e.c_stop_order.trimmed() == QLatin1String("1");
    if (!profit && !stop)
        return Refused(4, QStringLiteral("没有止盈或止损条件"));
    // Offsets are amounts without a direction; which way they count follows from long or short and
    // from profit or stop, so a negative one is refused. 0 is allowed and puts the level at the
    // entry price itself.
    const auto bad = [](double v) { return !std::isfinite(v) || v < 0 || v > kMaxFuturePrice; };
    const auto quote = [](const QString& t) { return t.size() == 1 && QStringLiteral("234").contains(t); };
    const auto mode = [](const QString& m) { return m.size() == 1 && QStringLiteral("23456").contains(m); };
    // Only a half that is switched on is checked. The values of the other are stored as they came,
    // and the pass leaves them alone because it looks at the half's "1" flag first.
    if (profit && (bad(e.en_profit_offset_price) || bad(e.en_offset_price_profit) || e.l_trigger_num < 1 ||
                   !quote(e.c_trigger_type.trimmed()) || !mode(e.c_profit_price_mode.trimmed())))
        return Refused(4, QStringLiteral("止盈条件无效"));
    if (stop && (bad(e.en_order_offset_price) || bad(e.en_offset_price_order) || bad(e.en_float_value) ||
                 e.l_trigger_num2 < 1 || !quote(e.c_trigger_type2.trimmed()) || !mode(e.c_order_price_mode.trimmed())))
        return Refused(4, QStringLiteral("止损条件无效"));
    // One active instruction per entrust: status "1" waits for deals and "2" is being watched.
    // After "3" or "4" a new one may be attached. Two active ones could each send a closing order
    // for the same lots.
    if (db.scalar(QStringLiteral("select 1 from tfuturepredeepentrust where l_entrust_serial_no = ?1 and "
                                 "c_status in ('1', '2')"),
                  {e.l_entrust_serial_no})
            .isValid())
        return Refused(5, QStringLiteral("委托[%1]已有止盈止损").arg(e.l_entrust_serial_no));
    Accepted a;
    a.serial = NextSerial(db, "seqfuturepredeepno");
    // The entry and best price are not set here, since the entrust may have no deals yet;
    // RunStopPass fixes them on the first pass that sees some.
    db.prepare(QStringLiteral(
                   "insert into tfuturepredeepentrust (l_serial_no, l_date, l_operator_no, l_fund_id, "
                   "l_entrust_serial_no, c_stop_profit, en_profit_offset_price, c_trigger_type, l_trigger_num, "
                   "c_profit_price_mode, en_offset_price_profit, c_stop_order, en_order_offset_price, c_trigger_type2, "
                   "l_trigger_num2, c_order_price_mode, en_offset_price_order, en_float_value) values (?1, ?2, ?3, ?4, "
                   "?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18)"))
        .bindAll({a.serial, servicekit::Today(), op, entrust.integer(1), e.l_entrust_serial_no,
                  profit ? QStringLiteral("1") : QStringLiteral("0"), e.en_profit_offset_price, e.c_trigger_type.trimmed(),
                  e.l_trigger_num, e.c_profit_price_mode.trimmed(), e.en_offset_price_profit,
                  stop ? QStringLiteral("1") : QStringLiteral("0"), e.en_order_offset_price, e.c_trigger_type2.trimmed(),
                  e.l_trigger_num2, e.c_order_price_mode.trimmed(), e.en_offset_price_order, e.en_float_value})
        .execute();
    return a;
}

// Answers one row per request row, in the same order, so the caller can match them by position.
// The service call itself fails only when the request cannot be opened; a refused row carries its
// code and leaves the others to be stored.
ServiceReply PlusConfirm(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    std::vector<orders::TFUTURE_PREDEEP_ENTRUST> rows;
    for (in.First(); !in.IsEOF(); in.Next()) {
        rows.emplace_back();
        ReadRowToObject(&in, &rows.back());
    }
    Database& db = office.database();
    std::vector<Accepted> done;
    {
        // The rows share one lock and one transaction, and the inner block ends both before the
        // answer is packed. A later row sees what an earlier one wrote, so a second instruction
        // for the same entrust in one request is refused.
        auto guard = db.lock();
        Transaction tx(db);
        for (const auto& e : rows)
            done.push_back(AcceptPlus(db, req, e));
        tx.commit();
    }
    TBiz2Packer out;
    out.BeginPack();
    TObjectRowPacker answer(&out, orders::TFUTURE_PREENTRUST_OUT(), 4);
    for (const Accepted& a : done) {
        orders::TFUTURE_PREENTRUST_OUT row;
        row.ErrCode = a.errCode;
        row.ErrMsg = a.errMsg;
        row.l_serial_no = int(a.serial);
        answer.Put(row);
    }
    return ServiceReply::carray(Bytes(out));
}

// One watched instruction with its entrust and the contract's quote.
struct Stop {
    // The offset fields set the level at which a condition is met, while the ticks fields move the
    // price of the closing order afterwards; both are plain price amounts. The num and num2 fields
    // count the passes in a row for profit and stop separately.
    qint64 serial = 0, entrust = 0, operatorNo = 0, fundId = 0, assetId = 0, combiId = 0;
    QString investType, interCode, market, reportCode, holder, seat, direction, priceType, status;
    QString profit, trigger, profitMode, stop, trigger2, stopMode;
    double profitOffset = 0, profitTicks = 0, stopOffset = 0, stopTicks = 0, floating = 0, entryPrice = 0, best = 0;
    double price = 0, last = 0, bid = 0, ask = 0;
    int times = 0, times2 = 0, num = 0, num2 = 0;
    qint64 dealt = 0;

    bool isLong() const { return direction == u"V"; }
    // A type other than "3" or "4" gives the last price here, whereas in Condition the fallback is
    // the ask.
    double quote(const QString& t) const { return t == u"3" ? bid : t == u"4" ? ask : last; }
};

const QString& WatchedStops()
{
    // Quotes are gathered through the entrusts, because the instruction rows do not carry the
    // contract. Status and date in that inner filter must stay the same as in the main select, or
    // an instruction could lose its quote row and with it its place in the result.
    static const QString sql =
        WithPassQuotes("tentrusts", "l_entrust_serial_no in (select l_entrust_serial_no from tfuturepredeepentrust "
                                    "where c_status in ('1', '2') and l_date = ?1)") +
        QStringLiteral(
            "select d.l_serial_no, d.l_entrust_serial_no, e.l_operator_no, e.l_fund_id, e.l_asset_id, "
            "e.l_basecombi_id, e.c_invest_type, e.vc_inter_code, e.c_market_no, e.vc_report_code, e.vc_stockholder_id, "
            "e.vc_report_seat, e.c_entrust_direction, e.c_price_type, d.c_status, d.c_stop_profit, d.c_trigger_type, "
            "d.c_profit_price_mode, d.c_stop_order, d.c_trigger_type2, d.c_order_price_mode, d.en_profit_offset_price, "
            "d.en_offset_price_profit, d.en_order_offset_price, d.en_offset_price_order, d.en_float_value, "
            "d.en_entry_price, d.en_best_price, e.en_entrust_price, q.last, q.bid, q.ask, d.l_trigger_num, "
            "d.l_trigger_num2, d.l_num, d.l_num2, e.l_deal_amount from tfuturepredeepentrust d join tentrusts e on "
            "e.l_entrust_serial_no = d.l_entrust_serial_no join q on q.vc_inter_code = e.vc_inter_code where "
            "d.c_status in ('1', '2') and d.l_date = ?1 order by d.l_serial_no");
    return sql;
}

// Bound to the column order of WatchedStops in the same way as ReadCondition is to its query. Many
// neighbours share a type, so a swapped pair would compile and give wrong levels without an error.
Stop ReadStop(Statement& s)
{
    Stop t;
    int i = 0;
    t.serial = s.integer(i++), t.entrust = s.integer(i++), t.operatorNo = s.integer(i++), t.fundId = s.integer(i++);
    t.assetId = s.integer(i++), t.combiId = s.integer(i++);
    t.investType = s.text(i++), t.interCode = s.text(i++), t.market = s.text(i++), t.reportCode = s.text(i++);
    t.holder = s.text(i++), t.seat = s.text(i++), t.direction = s.text(i++), t.priceType = s.text(i++);
    t.status = s.text(i++), t.profit = s.text(i++), t.trigger = s.text(i++), t.profitMode = s.text(i++);
    t.stop = s.text(i++), t.trigger2 = s.text(i++), t.stopMode = s.text(i++);
    t.profitOffset = s.real(i++), t.profitTicks = s.real(i++), t.stopOffset = s.real(i++), t.stopTicks = s.real(i++);
    t.floating = s.real(i++), t.entryPrice = s.real(i++), t.best = s.real(i++), t.price = s.real(i++);
    t.last = s.real(i++), t.bid = s.real(i++), t.ask = s.real(i++);
    t.times = int(s.integer(i++)), t.times2 = int(s.integer(i++)), t.num = int(s.integer(i++));
    t.num2 = int(s.integer(i++)), t.dealt = qint64(s.real(i++));
    return t;
}

// The closing price of a mode: a quote or the trigger, less the offset when selling, plus it
// when buying; 0 at market ("4").
double ClosePrice(const Stop& t, const QString& mode, double trigger, double offset, bool sells)
{
    // Selling at the trigger 2990 with an offset of 2 gives 2988, and buying at 3010 gives 3012:
    // the offset moves the limit towards a fill. Mode "2" has no branch of its own and takes the
    // last price.
    double base = mode == u"3" ? t.bid : mode == u"5" ? t.ask : mode == u"6" ? trigger : t.last;
    if (mode == u"4")
        return 0;
    return sells ? base - offset : base + offset;
}

// Moves each watched instruction one step: fix the entry price, follow the best price, test profit
// and then stop, place a close if one is met, and store what changed. It uses the lock and
// transaction of RunPreEntrustPass. The date picks the rows, so an instruction is watched on the
// day it was attached.
void RunStopPass(Database& db, int date, std::vector<orderbook::EntrustChange>& changes,
                 std::vector<pushes::TPUSH_FUTUREENTADD>& added)
{
    std::vector<Stop> watched;
    {
        Statement s = db.prepareCached(WatchedStops());
        s.bind(1, date);
        while (s.step())
            watched.push_back(ReadStop(s));
        s.reset();
    }
    for (Stop& t : watched) {
        // Nothing to protect before the entrust has deals.
        if (t.dealt <= 0)
            continue;
        const Stop before = t;
        // Status "1" marks the first pass with deals. The entry price is fixed then and stored, so
        // later passes measure from the same value even while the quote moves. The best price
        // starts from it.
        if (t.status == u"1") {
            t.status = QStringLiteral("2");
            t.entryPrice = t.price > 0 ? t.price : t.last;
            t.best = t.entryPrice;
        }
        const bool up = t.isLong();
        // The best price moves one way only, up for a long and down for a short. A missing last
        // price must be kept out: 0 would become the lowest price of a short for good.
        if (t.last > 0)
            t.best = up ? std::max(t.best, t.last) : std::min(t.best, t.last);
        QString mode;
        double trigger = 0, ticks = 0;
        if (t.profit == u"1") {
            // For an entry of 3000 and an offset of 20 the level is 3020 for a long and 2980 for a
            // short. As in Condition, a quote of 0 is a miss and clears the count.
            const double level = up ? t.entryPrice + t.profitOffset : t.entryPrice - t.profitOffset;
            const double q = t.quote(t.trigger);
            const bool met = q > 0 && (up ? q >= level : q <= level);
            t.num = met ? t.num + 1 : 0;
            if (t.num >= t.times)
                mode = t.profitMode, trigger = level, ticks = t.profitTicks;
        }
        // The stop is looked at only if the profit did not fire in this pass, so one pass sends at
        // most one close per instruction.
        if (mode.isEmpty() && t.stop == u"1") {
            // Long from 3000 with a stop offset of 30 gives 2970. With a floating distance of 20
            // and a best price of 3050 the floating level is 3030, and the higher of the two
            // counts. A fixed level nearer to the price stays in force, since the floating one can
            // only tighten it.
            double level = up ? t.entryPrice - t.stopOffset : t.entryPrice + t.stopOffset;
            if (t.floating > 0)  // the stop follows the best price since the fill
                level = up ? std::max(level, t.best - t.floating) : std::min(level, t.best + t.floating);
            const double q = t.quote(t.trigger2);
            const bool met = q > 0 && (up ? q <= level : q >= level);
            t.num2 = met ? t.num2 + 1 : 0;
            if (t.num2 >= t.times2)
                mode = t.stopMode, trigger = level, ticks = t.stopTicks;
        }
        qint64 closeSerial = 0;
        QString error;
        if (!mode.isEmpty()) {
            orders::TFUTURE_ENTRUST e;
            e.l_fund_id = int(t.fundId);
            e.l_asset_id = int(t.assetId);
            e.l_basecombi_id = int(t.combiId);
            e.c_invest_type = t.investType;
            e.c_market_no = t.market;
            e.vc_report_code = t.reportCode;
            e.vc_inter_code = t.interCode;
            e.vc_stockholder_id = t.holder;
            e.vc_report_seat = t.seat;
            // W sells a long and Y buys back a short; the same flag tells ClosePrice below whether
            // it sells, so the two must stay in step.
            e.c_entrust_direction = up ? QStringLiteral("W") : QStringLiteral("Y");
            e.c_price_type = mode == u"4" ? QStringLiteral("1") : QStringLiteral("2");
            e.c_launch_flag = QStringLiteral("K");
            e.c_close_type = QStringLiteral("0");
            e.l_operator_no = int(t.operatorNo);
            e.judgerisk = 1;
            e.l_entrust_amount = int(t.dealt);
            e.en_entrust_price = ClosePrice(t, mode, trigger, ticks, up);
            // 0 asks for a new batch serial, so the close does not join the batch of the opening
            // entrust.
            qint64 batch = 0;
            const futureorders::Placed p = futureorders::PlaceFutureEntrust(db, t.operatorNo, e, batch, changes);
            // Both outcomes leave the watched statuses, so a close is tried once: "3" keeps the
            // serial of the closing entrust, "4" the refusal's text. Neither is picked up by the
            // next pass.
            if (p.errCode == 0) {
                closeSerial = p.serial;
                added.push_back(p.added);
                t.status = QStringLiteral("3");
            } else {
                error = p.errMsg;
                t.status = QStringLiteral("4");
            }
        }
        // A stop watched on with nothing moved keeps its row as it is.
        if (t.status == before.status && t.entryPrice == before.entryPrice && t.best == before.best && t.num == before.num &&
            t.num2 == before.num2)
            continue;
        db.prepareCached(QStringLiteral("update tfuturepredeepentrust set c_status = ?2, en_entry_price = ?3, "
                                        "en_best_price = ?4, l_num = ?5, l_num2 = ?6, l_close_serial_no = ?7, "
                                        "vc_error_msg = ?8 where l_serial_no = ?1"))
            .bindAll({t.serial, t.status, t.entryPrice, t.best, t.num, t.num2, closeSerial, error})
            .execute();
    }
}

// A launched entrust still works: reported or waiting, not finished, wasted or withdrawn.
constexpr const char* kWorkingEntrust = "coalesce(e.c_entrust_status, '') not in ('', '5', '7', '8', '9')";

// How many of the caller's entrusts of a serial list still work.
int WorkingEntrusts(Database& db, qint64 op, const QString& serials)
{
    // Entries that are no positive number are skipped, among them the "0" that stands for nothing
    // launched, so such a list counts as having no working entrust. The operator is part of the
    // query, and another's entrusts do not count.
    int n = 0;
    for (const QString& s : serials.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 serial = s.trimmed().toLongLong(&ok);
        if (!ok || serial <= 0)
            continue;
        n += CachedScalar(db,
                          QStringLiteral("select count(*) from tentrusts e where e.l_entrust_serial_no = ?1 and "
                                         "e.l_operator_no = ?2 and ") +
                              QLatin1String(kWorkingEntrust),
                          {serial, op})
                 .toInt();
    }
    return n;
}

// Pause "4", activate "5", cancel "6" and the manual launch "7" of one of the caller's
// pre-entrusts (a batch as a whole). The monitor filters by status too; the rules hold here.
Accepted ChangePreEntrust(Database& db, const ServiceRequest& req, const orders::TFUTURE_CON_ENTRUST& e)
{
    QString refusal;
    const qint64 op = servicekit::ActingOperator(db, req, e.l_operator_no, refusal);
    // The ids are filled in at the start, so a refusal too names the row it is about. This is why
    // the function does not use Refused, which would leave them at 0.
    Accepted a;
    a.serial = e.l_serial_no;
    a.batch = e.l_batch_serial_no;
    if (op == 0)
        return a.errCode = 1, a.errMsg = refusal, a;
    // The monitor shows to an operator with a right of the futures desk (menu 5805).
    if (!CachedScalar(db,
                      QStringLiteral("select 1 from topmenurights where l_operator_no = ?1 and vc_menu_no = '5805' and "
                                     "(instr(vc_menu_rights, '1') > 0 or instr(vc_menu_rights, '2') > 0)"),
                      {op})
             .isValid())
        return a.errCode = 3, a.errMsg = QStringLiteral("操作员[%1]没有预埋单监控的权限").arg(op), a;
    // Looked up with the operator, so another's pre-entrust is reported as not existing. Type,
    // status, serials and batch number come from this row and not from the request.
    Statement row = db.prepareCached(QStringLiteral("select c_entrust_type, c_status, l_batch_serial_no, vc_entrust_serials "
                                                    "from tfuturepreentrust where l_serial_no = ?1 and l_operator_no = ?2"));
    row.bind(1, e.l_serial_no).bind(2, op);
    if (!row.step())
        return a.errCode = 7, a.errMsg = QStringLiteral("预埋单[%1]不存在").arg(e.l_serial_no), a;
    const QString type = row.text(0).trimmed(), status = row.text(1).trimmed(), serials = row.text(3);
    const qint64 batch = row.integer(2);
    a.batch = batch;
    const bool isBatch = type == u"2";
    const QString action = e.c_action.trimmed();
    const auto refuse = [&](const QString& text) {
        a.errCode = 8;
        a.errMsg = text;
        return a;
    };
    // The statuses each action takes, and the one it leaves. A batch counts as a whole: the
    // rows of its number in those statuses change, and it is refused only when none is.
    QStringList from;
    QString next;
    if (action == u"4") {
        // A single can be paused only while it waits, as a fired one has nothing left to hold
        // back. A batch in status "2" still has orders to come, so it can be paused as well.
        from = isBatch ? QStringList{u"1"_qs, u"2"_qs} : QStringList{u"1"_qs};
        next = QStringLiteral("4");
    } else if (action == u"5") {
        from = QStringList{u"4"_qs};
        if (!isBatch && status == u"2") {
            // A fired single may fire again once nothing it launched still works.
            if (WorkingEntrusts(db, op, serials) > 0)
                return refuse(QStringLiteral("预埋单[%1]还有未完成的委托,不能激活").arg(e.l_serial_no));
            from << u"2"_qs;
        }
        next = QStringLiteral("1");
    } else if (action == u"6") {
        from = QStringList{u"1"_qs, u"2"_qs, u"4"_qs};
        next = QStringLiteral("5");
    } else if (action == u"7") {
        if (type != u"5")
            return refuse(QStringLiteral("预埋单[%1]不是手工单").arg(e.l_serial_no));
        from = QStringList{u"1"_qs};
        // An order the back office refused leaves the pre-entrust waiting, with the cause.
        const QString launched = e.vc_entrust_serials.trimmed();
        // No order is placed here: the serials arrive with the request, and this step records
        // them. A text that is empty or "0" means that none was launched, and the row keeps
        // waiting.
        next = launched.isEmpty() || launched == u"0" ? QStringLiteral("1") : QStringLiteral("2");
    } else {
        return refuse(QStringLiteral("不支持的预埋单操作[%1]").arg(action));
    }
    static const QHash<QString, QString> words{
        {u"4"_qs, u"暂停"_qs}, {u"5"_qs, u"激活"_qs}, {u"6"_qs, u"撤销"_qs}, {u"7"_qs, u"下达"_qs}};
    // For a batch the number or the serial may match, for a single just the serial. The single's
    // text does not mention ?2, yet its ?3 makes SQLite count three parameters, so the same three
    // values can be bound for both.
    const QString which = (isBatch ? QStringLiteral("c_entrust_type = '2' and (l_batch_serial_no = ?2 or l_serial_no = ?3)")
                                   : QStringLiteral("l_serial_no = ?3")) +
                          QStringLiteral(" and l_operator_no = ?1 and c_status in ('") + from.join(u"','"_qs) +
                          QStringLiteral("')");
    // The serials are collected before any update, because the updates change the status this
    // query filters on.
    std::vector<qint64> changed;
    {
        Statement rows = db.prepareCached(QStringLiteral("select l_serial_no from tfuturepreentrust where ") + which);
        rows.bindAll({op, batch, e.l_serial_no});
        while (rows.step())
            changed.push_back(rows.integer(0));
    }
    if (changed.empty())
        return refuse(QStringLiteral("预埋单[%1]状态[%2]不能%3").arg(e.l_serial_no).arg(status, words.value(action)));
    const int now = Seconds(servicekit::NowTime());
    for (qint64 serial : changed) {
        QString to = next;
        if (isBatch && action == u"5") {
            // A paused batch goes on from the order where it stopped: the next one is due now.
            Statement run = db.prepareCached(QStringLiteral(
                "select r.l_use_times, p.l_total_times, r.l_span_time from tfuturepreentrustrun r join tfuturepreentrust p on "
                "p.l_serial_no = r.l_serial_no where r.l_serial_no = ?1"));
            // Acceptance is moved back so that the usual formula makes the next order due now.
            // With 3 placed, an interval of 10 and now at 36000, it becomes 35970, stored as
            // 95930, and order 3 is due at 35970 + 3 * 10 = 36000. The maximum keeps Clock from
            // getting a negative value shortly after midnight.
            run.bind(1, serial);
            if (run.step()) {
                const qint64 used = run.integer(0), total = run.integer(1), span = run.integer(2);
                to = used > 0 ? QStringLiteral("2") : QStringLiteral("1");
                db.prepareCached(
                      QStringLiteral("update tfuturepreentrustrun set c_running = ?2, l_next_time = ?3, "
                                     "l_accept_time = ?4, l_error_code = 0, vc_error_msg = '' where l_serial_no = ?1"))
                    .bindAll({serial, used < total ? u"1"_qs : u"0"_qs, now, Clock(std::max<qint64>(0, now - used * span))})
                    .execute();
            }
        }
        // The pass selects on the running flag as well as on the status. The flag has to be
        // cleared here and set again by an activation, or the two would tell different things.
        if (isBatch && (action == u"4" || action == u"6"))
            db.prepareCached(QStringLiteral("update tfuturepreentrustrun set c_running = '0' where l_serial_no = ?1"))
                .bindAll({serial})
                .execute();
        // Going back to "1" clears the count, so a condition needs its full number of passes
        // again. The serial list is replaced only by a launch that brought an entrust; in other
        // cases it stays for the monitor and for the check on working entrusts.
        db.prepareCached(QStringLiteral("update tfuturepreentrust set c_status = ?2, l_num = case when ?2 = '1' then 0 else "
                                        "l_num end, vc_entrust_serials = case when ?3 = '7' and ?2 = '2' then ?4 else "
                                        "vc_entrust_serials end where l_serial_no = ?1"))
            .bindAll({serial, to, action, e.vc_entrust_serials.trimmed()})
            .execute();
        // The cause a cancel or a launch brings (a withdraw or an order that failed) stays with the row.
        if ((action == u"6" || action == u"7") && (e.l_error_code != 0 || !e.vc_error_msg.trimmed().isEmpty()))
            db.prepareCached(QStringLiteral("insert or replace into tfuturepreentrusterror (l_serial_no, l_error_code, "
                                            "vc_error_msg) values (?1, ?2, ?3)"))
                .bindAll({serial, e.l_error_code, e.vc_error_msg})
                .execute();
    }
    return a;
}

// Serves new pre-entrusts and changes to existing ones, with one answer row per request row in the
// same order. A refused row does not undo the others: the transaction is committed with what was
// taken.
ServiceReply PreEntrust(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    // A batch and a condition share the service; the entrust type tells them apart.
    struct Row {
        orders::TFUTURE_MULTI_ENTRUST batch;
        orders::TFUTURE_CON_ENTRUST condition;
    };
    std::vector<Row> rows;
    for (in.First(); !in.IsEOF(); in.Next()) {
        rows.emplace_back();
        // Which layout applies is known only from the fields inside the row, so the row is read
        // into both and one of them is used.
        ReadRowToObject(&in, &rows.back().batch);
        ReadRowToObject(&in, &rows.back().condition);
    }
    Database& db = office.database();
    std::vector<Accepted> done;
    {
        auto guard = db.lock();
        Transaction tx(db);
        for (Row& r : rows) {
            const QString kind = r.condition.c_entrust_type.trimmed(), action = r.condition.c_action.trimmed();
            // The action is looked at before the type, because changes go through ChangePreEntrust
            // for batches and singles alike.
            if (action == u"4" || action == u"5" || action == u"6" || action == u"7") {
                done.push_back(ChangePreEntrust(db, req, r.condition));
                continue;
            }
            // Whatever is neither "1" nor "5" goes to Accept, which refuses types other than "2".
            // An unknown type or action thus gets its refusal from the function it lands in.
            done.push_back(kind == QLatin1String("1") || kind == QLatin1String("5") ? AcceptCondition(db, req, r.condition)
                                                                                    : Accept(db, req, r.batch));
        }
        tx.commit();
    }
    TBiz2Packer out;
    out.BeginPack();
    TObjectRowPacker answer(&out, orders::TFUTURE_PREENTRUST_OUT(), 4);
    for (const Accepted& a : done) {
        orders::TFUTURE_PREENTRUST_OUT row;
        row.ErrCode = a.errCode;
        row.ErrMsg = a.errMsg;
        row.l_serial_no = int(a.serial);
        row.l_batch_serial_no = int(a.batch);
        answer.Put(row);
    }
    return ServiceReply::carray(Bytes(out));
}

// One running batch with what its next order needs.
struct Batch {
    // The used field is both the number of orders placed and the index of the next one. With
    // acceptSeconds and span it gives the time at which that order is due.
    qint64 serial = 0, batch = 0, operatorNo = 0, fundId = 0, assetId = 0, combiId = 0;
    QString investType, interCode, market, reportCode, holder, seat, direction, mode, priceType, closeType, serials;
    double beginPrice = 0, stepPrice = 0, last = 0, bid = 0, ask = 0;
    qint64 beginAmount = 0, stepAmount = 0;
    int total = 0, used = 0, span = 0, acceptSeconds = 0;

    bool buys() const { return direction == u"V" || direction == u"Y"; }
    double price(int i) const
    {
        // In mode "1" order 3 of a ladder from 3000 in steps of 2 goes at 3006. Mode "3" takes the
        // other side of the book, the ask when buying and the bid when selling, and falls back to
        // the last price when that side has no quote.
        if (mode == u"1")
            return beginPrice + i * stepPrice;
        const double book = buys() ? ask : bid;
        return mode == u"3" && book > 0 ? book : last;
    }
};

// The column order is the one ReadBatch expects. The next due time is compared in seconds of the
// day, and the acceptance date ties a batch to its day: what has not been sent by then is not
// picked up on the next. The batch waiting longest comes first.
constexpr const char* kDueBatches =
    "select p.l_serial_no, p.l_batch_serial_no, p.l_operator_no, p.l_fund_id, p.l_asset_id, p.l_basecombi_id, "
    "p.c_invest_type, p.vc_inter_code, p.c_market_no, s.vc_report_code, p.vc_stockholder_id, p.vc_report_seat, "
    "p.c_entrust_direction, p.c_price_mode, r.c_price_type, p.c_close_type, p.vc_entrust_serials, p.en_begin_price, "
    "p.en_step_price, coalesce(sf_hq_price(s.c_market_no, s.vc_report_code, 'last'), s.en_last_price, 0), "
    "coalesce(sf_hq_price(s.c_market_no, s.vc_report_code, 'bid1'), 0), "
    "coalesce(sf_hq_price(s.c_market_no, s.vc_report_code, 'ask1'), 0), p.l_begin_amount, p.l_step_amount, "
    "p.l_total_times, r.l_use_times, r.l_span_time, r.l_accept_time from tfuturepreentrustrun r join "
    "tfuturepreentrust p on p.l_serial_no = r.l_serial_no join tstockinfo s on s.vc_inter_code = p.vc_inter_code "
    "where r.c_running = '1' and p.c_status not in ('4', '5') and r.l_accept_date = ?1 and r.l_next_time <= ?2 "
    "order by r.l_next_time, r.l_serial_no";

Batch ReadBatch(Statement& s)
{
    Batch b;
    int i = 0;
    // The three readers share one counter, so their calls must stay in column order. Texts are
    // trimmed here, which the readers for conditions and stops do not do.
    const auto n = [&] { return s.integer(i++); };
    const auto t = [&] { return s.text(i++).trimmed(); };
    const auto d = [&] { return s.real(i++); };
    b.serial = n(), b.batch = n(), b.operatorNo = n(), b.fundId = n(), b.assetId = n(), b.combiId = n();
    b.investType = t(), b.interCode = t(), b.market = t(), b.reportCode = t(), b.holder = t(), b.seat = t();
    b.direction = t(), b.mode = t(), b.priceType = t(), b.closeType = t(), b.serials = t();
    b.beginPrice = d(), b.stepPrice = d(), b.last = d(), b.bid = d(), b.ask = d();
    b.beginAmount = n(), b.stepAmount = n();
    b.total = int(n()), b.used = int(n()), b.span = int(n()), b.acceptSeconds = Seconds(int(n()));
    return b;
}

}  // namespace

// One pass over everything that waits for the date. Time is a clock number: conditions compare it
// as it is, batches use it in seconds. It returns the number of entrust changes, 0 when nothing
// was placed, and takes the database lock itself, so the caller does not need to hold it.
int RunPreEntrustPass(BackOffice& office, int date, int time)
{
    Database& db = office.database();
    const int now = Seconds(time);
    std::vector<orderbook::EntrustChange> changes;
    std::vector<pushes::TPUSH_FUTUREENTADD> added;
    {
        auto guard = db.lock();
        std::vector<Batch> due;
        {
            Statement s = db.prepareCached(QString::fromLatin1(kDueBatches));
            s.bind(1, date).bind(2, now);
            while (s.step())
                due.push_back(ReadBatch(s));
            s.reset();
        }
        // These two probes let an idle pass end without a transaction and without the larger
        // queries, which ask the feed for quotes.
        const bool conditions =
            db.scalar(QStringLiteral("select 1 from tfuturepreentrust where c_entrust_type = '1' and c_status = '1' and "
                                     "l_date = ?1 limit 1"),
                      {date})
                .isValid();
        const bool stops = db.scalar(QStringLiteral("select 1 from tfuturepredeepentrust where c_status in ('1', '2') "
                                                    "and l_date = ?1 limit 1"),
                                     {date})
                               .isValid();
        if (due.empty() && !conditions && !stops)
            return 0;
        // Orders and the progress of their rows are committed together. If they were not, an order
        // could exist that its batch had not counted, and the next pass would send it again.
        Transaction tx(db);
        if (conditions)
            RunConditionPass(db, date, time, changes, added);
        if (stops)
            RunStopPass(db, date, changes, added);
        for (Batch& b : due) {
            // The monitor's codes: "2" triggered (running), "3" completed, "4" paused by a refusal.
            QString status = QStringLiteral("2"), running = QStringLiteral("1");
            int errCode = 0;
            QString errMsg;
            // Every order whose time has come, the late ones of a slow pass as well.
            while (b.used < b.total && b.acceptSeconds + qint64(b.used) * b.span <= now) {
                // Leaving the loop at 0 or below is no refusal: running is still "1", so the check
                // after the loop marks the batch as completed.
                const qint64 amount = b.beginAmount + b.used * b.stepAmount;
                if (amount <= 0)
                    break;
                orders::TFUTURE_ENTRUST e;
                e.l_fund_id = int(b.fundId);
                e.l_asset_id = int(b.assetId);
                e.l_basecombi_id = int(b.combiId);
                e.c_invest_type = b.investType;
                e.c_market_no = b.market;
                e.vc_report_code = b.reportCode;
                e.vc_inter_code = b.interCode;
                e.vc_stockholder_id = b.holder;
                e.vc_report_seat = b.seat;
                e.c_entrust_direction = b.direction;
                e.c_price_type = b.priceType;
                e.c_launch_flag = QStringLiteral("K");
                e.c_close_type = b.closeType;
                e.l_operator_no = int(b.operatorNo);
                e.judgerisk = 1;
                e.l_entrust_amount = int(amount);
                e.en_entrust_price = b.priceType == u"1" ? 0.0 : b.price(b.used);
                // The stored serial goes in each time through a fresh copy, so the batch's orders
                // carry one batch number whatever the call does to its argument.
                qint64 batch = b.batch;
                const futureorders::Placed p = futureorders::PlaceFutureEntrust(db, b.operatorNo, e, batch, changes);
                if (p.errCode != 0) {
                    // The refused order is not counted in used, so an activation starts again with
                    // this same order. Orders placed earlier in the pass stay placed and stay in
                    // the serial list.
                    errCode = p.errCode;
                    errMsg = p.errMsg;
                    status = QStringLiteral("4");
                    running = QStringLiteral("0");
                    break;
                }
                b.serials += (b.serials.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(p.serial);
                ++b.used;
                added.push_back(p.added);
            }
            // Finished when all are placed or the ladder's amount fell to 0 or below.
            if (running == u"1" && (b.used >= b.total || b.beginAmount + qint64(b.used) * b.stepAmount <= 0)) {
                status = QStringLiteral("3");
                running = QStringLiteral("0");
            }
            db.prepareCached(QStringLiteral("update tfuturepreentrust set c_status = ?2, vc_entrust_serials = ?3 "
                                            "where l_serial_no = ?1"))
                .bindAll({b.serial, status, b.serials})
                .execute();
            // The next due time is worked out from the acceptance and not from now, so a slow pass
            // does not push the rest of the schedule back.
            db.prepareCached(QStringLiteral("update tfuturepreentrustrun set l_use_times = ?2, c_running = ?3, "
                                            "l_next_time = ?4, l_error_code = ?5, vc_error_msg = ?6 where "
                                            "l_serial_no = ?1"))
                .bindAll({b.serial, b.used, running, b.acceptSeconds + qint64(b.used) * b.span, errCode, errMsg})
                .execute();
        }
        tx.commit();
    }
    // The block above has ended, so the lock is free and the orders are committed before operators
    // hear of them and the matcher runs.
    if (!changes.empty()) {
        futureorders::PublishFutureEntrusts(office, changes, added);
        orderbook::RunMatcher(office);
    }
    return int(changes.size());
}

// Registers just the two request services. The pass is not set up here: it is a function of its
// own that has to be called regularly for anything stored to be sent.
void InstallFuturePreEntrustServices(BackOffice& office)
{
    office.services().add(QStringLiteral("svc_fut_preentr"),
                          [&office](const ServiceRequest& r) { return PreEntrust(office, r); });
    office.services().add(QStringLiteral("svc_fut_pluscof"),
                          [&office](const ServiceRequest& r) { return PlusConfirm(office, r); });
}
