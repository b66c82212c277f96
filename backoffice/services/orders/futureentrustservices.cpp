// "svc_future_entr": the futures desks' orders. Each row is checked on its own for the
// operator logged in on the connection (the row's operator must be that one), the trade right
// on its unit or combination, a contract that trades (not ended, not suspended), a price type
// its market takes, a close within what the position may close by its close type and, when
// the row asks for it (judgerisk 1), an open within the unit's cash less the margin its
// positions and open orders hold. Accepted rows go to tentrusts under one batch serial per
// call and are pushed (1020) to the operator; the answer has one row per request row.
// "svc_ftr_entr_replace" replaces the caller's open futures entrusts by new ones in their batch.

#include "backoffice/services/orders/futureentrustservices.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "backoffice/services/orders/basketreply.h"
#include "backoffice/services/orders/entrustreplace.h"
#include "backoffice/services/orders/orderbook.h"
#include "backoffice/services/risk/riskmeasure.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/layouts/pushinterface.h"

#include <QVariant>

#include <algorithm>
#include <cmath>
#include <vector>

// Registers two request handlers that turn packed rows into futures entrusts in tentrusts and tell
// subscribers what changed. A new order runs through FutureEntrust, Place and PlaceFutureEntrust,
// and each row ends in a Placed holding either an error code or the serials and push of its
// entrust. A replacement runs through FutureReplace and ReplaceFutureOne, which use the same
// closable and margin helpers. Accepted rows also add to a list of EntrustChange, which links the
// writing stage to the publishing stage. New orders are written under the database lock in one
// transaction, and their pushes follow the commit.
void InstallFutureEntrustServices(BackOffice& office);

namespace {

using servicekit::ActingOperator;
using servicekit::Bytes;
using servicekit::CachedScalar;
using servicekit::NextSerial;

// Upper bounds for one row's amount and price in both services; a value equal to the bound is
// still accepted. The amount bound also keeps the int conversion for the replacement push in
// range, as 1e9 is below 2147483647.
constexpr double kMaxFutureAmount = 1e9;
constexpr double kMaxFuturePrice = 1e9;

// Opens and Closes are both false for a direction outside the four letters, which is how
// PlaceFutureEntrust recognises an invalid one. The comparison is exact, so request values are
// trimmed first.
bool Opens(const QString& d)
{
    return d == QLatin1String("V") || d == QLatin1String("X");
}
bool Closes(const QString& d)
{
    return d == QLatin1String("Y") || d == QLatin1String("W");
}
// The position side an order trades: "V" opens and "W" closes the long side.
QString Side(const QString& d)
{
    // Anything but "V" and "W" falls to side "2", so an unknown direction has to be refused
    // beforehand. On side "2" the letter "X" opens and "Y" closes.
    return d == QLatin1String("V") || d == QLatin1String("W") ? QStringLiteral("1") : QStringLiteral("2");
}

// Open closes of the side still waiting at the market, by close type ("" every type).
double PendingCloses(Database& db, const orders::TFUTURE_ENTRUST& e, const QString& side, const QString& closeType)
{
    // A close of 10 lots with 3 dealt and 2 cancelled still counts 5. The direction looked for is
    // the closing letter of the side, "W" for "1" and "Y" for "2". A null close type counts as
    // "0", the value PlaceFutureEntrust stores when the request leaves it empty.
    return CachedScalar(
               db,
               QStringLiteral("select coalesce(sum(l_entrust_amount - l_deal_amount - l_cancel_amount), 0) from tentrusts "
                              "where l_basecombi_id = ?1 and vc_inter_code = ?2 and c_entrust_direction = ?3 and "
                              "c_entrust_status in (%1) and (?4 = '' or coalesce(c_close_type, '0') = ?4)")
                   .arg(QLatin1String(orderbook::kAtMarketStatuses)),
               {e.l_basecombi_id, e.vc_inter_code, side == QLatin1String("1") ? QStringLiteral("W") : QStringLiteral("Y"),
                closeType})
        .toDouble();
}

// What a close may still take: close type "3" today's part, "4" yesterday's, else all.
double Closable(Database& db, const orders::TFUTURE_ENTRUST& e, const QString& side)
{
    // Sums the combination's holding rows for this contract and side; an empty invest type takes
    // all types together. With no matching rows both sums are 0, and pending closes can then push
    // the result below 0, which is why the callers clip it at 0 in their messages.
    Statement s = db.prepareCached(QStringLiteral(
        "select coalesce(sum(l_current_amount), 0), coalesce(sum(l_begin_amount), 0) from tunitstock where "
        "l_basecombi_id = ?1 and vc_inter_code = ?2 and c_position_direction = ?3 and (?4 = '' or c_invest_type = ?4)"));
    s.bindAll({e.l_basecombi_id, e.vc_inter_code, side, e.c_invest_type.trimmed()});
    double held = 0, yesterday = 0;
    if (s.step()) {
        held = s.real(0);
        // Capped at what is held now. With 6 at the start and 10 held, yesterday's part is 6 and
        // today's 4; with 6 at the start and 4 held, the parts are 4 and 0, where without the cap
        // today's would be -2.
        yesterday = std::min(s.real(1), held);
    }
    const QString type = e.c_close_type.trimmed();
    // A typed close is lowered only by pending closes of the same type: 4 lots of today's part
    // with 1 pending under "3" leave 3.
    if (type == QLatin1String("3"))
        return held - yesterday - PendingCloses(db, e, side, type);
    if (type == QLatin1String("4"))
        return yesterday - PendingCloses(db, e, side, type);
    // Other types, "0" and empty included, are measured against the whole holding, so the pending
    // closes of every type come off it.
    return held - PendingCloses(db, e, side, QString());
}

// The unit's cash less the margin its futures positions hold and its open futures opens need.
double UsableMargin(Database& db, qint64 fundId, qint64 assetId)
{
    // Works on the whole unit, so all its combinations draw on the same money, whereas Closable
    // looks at a single combination.
    const double cash = orderbook::AvailableCash(db, fundId, assetId, QStringLiteral("CNY"));
    Statement held = db.prepareCached(
        QStringLiteral("select coalesce(sum(en_futures_margin), 0) from tunitstock where l_asset_id = ?1"));
    held.bind(1, assetId);
    // Each open order reserves its undealt and uncancelled amount times price, multiple and margin
    // ratio: 2 lots at 4000 with multiple 300 and ratio 0.12 hold 288000. The join to tfuturesinfo
    // keeps other instruments out of the sum, and closes reserve nothing.
    Statement pending = db.prepareCached(
        QStringLiteral("select coalesce(sum((e.l_entrust_amount - e.l_deal_amount - e.l_cancel_amount) * "
                       "e.en_entrust_price * f.en_multiple * f.en_margin_ratio), 0) from tentrusts e join "
                       "tfuturesinfo f on f.vc_inter_code = e.vc_inter_code where e.l_asset_id = ?1 and "
                       "e.c_entrust_direction in ('V', 'X') and e.c_entrust_status in (%1)")
            .arg(QLatin1String(orderbook::kAtMarketStatuses)));
    pending.bind(1, assetId);
    // A sum without grouping yields one row even when nothing matches, and coalesce turns its null
    // into 0, so a unit without positions or orders keeps its full cash. The result may be
    // negative.
    return cash - (held.step() ? held.real(0) : 0) - (pending.step() ? pending.real(0) : 0);
}

}  // namespace

namespace futureorders {

// Every refusal returns before a serial is drawn or a row written, so a refused row changes
// nothing in the database. The caller must have settled who op is, as e.l_operator_no is not read
// here; FutureEntrust calls this under its lock and transaction. On the way e receives its unit
// and internal contract code from the tables, which later steps of the caller see too. The batch
// and the change list pass from row to row by reference.
Placed PlaceFutureEntrust(Database& db, qint64 op, orders::TFUTURE_ENTRUST& e, qint64& batch,
                          std::vector<orderbook::EntrustChange>& changes)
{
    Placed p;
    // Fills the result and returns a copy, so that a check can refuse in one return statement.
    // Codes 5, 7, 8, 10 and 11 have the same meaning in ReplaceFutureOne, while codes 1 to 4
    // differ.
    const auto refuse = [&p](int code, const QString& text) {
        p.errCode = code;
        p.errMsg = text;
        return p;
    };
    const QString direction = e.c_entrust_direction.trimmed();
    if (!Opens(direction) && !Closes(direction))
        return refuse(2, QStringLiteral("委托方向[%1]无效").arg(direction));
    // The close-out management limits a loan unit trader's futures opening ("限制开仓"); his
    // closes still go out.
    if (Opens(direction) &&
        CachedScalar(db, QStringLiteral("select 1 from toperator where l_operator_no = ?1 and c_future_opright = '1'"), {op})
            .isValid())
        return refuse(4, QStringLiteral("操作员[%1]已被限制开仓").arg(op));
    Statement combi = db.prepareCached(
        QStringLiteral("select l_fund_id, l_asset_id from tcombi where l_combi_id = ?1 and c_status = '1'"));
    combi.bind(1, e.l_basecombi_id);
    // A unit of 0 means the request named none, and then only the fund is compared. A unit that is
    // named has to be the combination's own.
    if (!combi.step() || combi.integer(0) != e.l_fund_id || (e.l_asset_id != 0 && combi.integer(1) != e.l_asset_id))
        return refuse(3, QStringLiteral("组合[%1]不属于账户[%2]").arg(e.l_basecombi_id).arg(e.l_fund_id));
    // From here on the unit is the one in tcombi, so the right, the margin, the stored row and the
    // pushes all agree on it.
    e.l_asset_id = int(combi.integer(1));
    // The unit's fund keys the right at once: the operator's other rights stay unread.
    if (!CachedScalar(db,
                      QStringLiteral("select 1 from topfundright where l_operator_no = ?1 and l_fund_id = ?4 and "
                                     "instr(vc_rights, '2') > 0 and ((c_layer = '2' and l_asset_id = ?2) or "
                                     "(c_layer = '3' and l_combi_id = ?3))"),
                      {op, e.l_asset_id, e.l_basecombi_id, e.l_fund_id})
             .isValid())
        return refuse(4, QStringLiteral("操作员[%1]没有组合[%2]的交易权限").arg(op).arg(e.l_basecombi_id));
    const QString market = e.c_market_no.trimmed();
    Statement contract = db.prepareCached(QStringLiteral(
        "select s.vc_inter_code, coalesce(s.c_stop_flag, '0'), coalesce(f.c_status, ''), coalesce(f.en_multiple, 0), "
        "coalesce(f.en_margin_ratio, 0) from tstockinfo s join tfuturesinfo f on f.vc_inter_code = s.vc_inter_code "
        "where s.vc_report_code = ?1 and s.c_market_no = ?2 and s.c_status = '1'"));
    contract.bind(1, e.vc_report_code.trimmed()).bind(2, market);
    if (!contract.step())
        return refuse(5, QStringLiteral("合约[%1]不存在").arg(e.vc_report_code));
    // The request identifies its contract by report code and market. The internal code found
    // replaces whatever the row carried, because holdings, pending orders and the stored entrust
    // are looked up by it.
    e.vc_inter_code = contract.text(0);
    if (contract.text(2) == QLatin1String("3"))
        return refuse(6, QStringLiteral("合约已经终止，不能进行交易"));
    if (contract.text(1) == QLatin1String("1"))
        return refuse(6, QStringLiteral("该合约已停牌"));
    const double multiple = contract.real(3), ratio = contract.real(4);
    // An empty price type becomes "2". Type "1" is the market order.
    const QString priceType = e.c_price_type.trimmed().isEmpty() ? QStringLiteral("2") : e.c_price_type.trimmed();
    if (priceType == QLatin1String("1") && market == QLatin1String("3"))
        return refuse(7, QStringLiteral("该市场不支持市价委托"));
    const double amount = e.l_entrust_amount, price = e.en_entrust_price;
    // The negated comparison also catches NaN, which would slip through a test for amount <= 0.
    if (!(amount > 0) || amount > kMaxFutureAmount)
        return refuse(8, QStringLiteral("委托数量[%1]无效").arg(e.l_entrust_amount));
    // NaN would pass both range comparisons, hence the isfinite test. A price of 0 gets through
    // for type "1" only.
    if (!std::isfinite(price) || price < 0 || price > kMaxFuturePrice || (priceType != QLatin1String("1") && !(price > 0)))
        return refuse(8, QStringLiteral("委托价格[%1]无效").arg(price));
    // An empty account in the request matches each active one of the fund and market, and the
    // ordering makes the choice repeatable: the lowest id is taken. A named account has to be
    // among them.
    Statement holder = db.prepareCached(QStringLiteral(
        "select vc_stockholder_id, coalesce(vc_seat_id, '') from tentruststockholder where l_fund_id = ?1 "
        "and c_market_no = ?2 and c_status = '1' and (?3 = '' or vc_stockholder_id = ?3) order by vc_stockholder_id"));
    holder.bind(1, e.l_fund_id).bind(2, market).bind(3, e.vc_stockholder_id.trimmed());
    if (!holder.step())
        return refuse(9, QStringLiteral("股东账号[%1]不属于账户[%2]").arg(e.vc_stockholder_id).arg(e.l_fund_id));
    const QString holderId = holder.text(0);
    const QString seat = e.vc_report_seat.trimmed().isEmpty() ? holder.text(1) : e.vc_report_seat.trimmed();
    // A market order is judged at the contract's last price.
    const double judged = price > 0 ? price
                                    : CachedScalar(db,
                                                   QStringLiteral("select coalesce(en_last_price, 0) from tstockinfo "
                                                                  "where vc_inter_code = ?1"),
                                                   {e.vc_inter_code})
                                          .toDouble();
    const QString side = Side(direction);
    if (Closes(direction)) {
        // The amount may equal the closable quantity; the tiny allowance only absorbs rounding in
        // sums read as doubles.
        const double closable = Closable(db, e, side);
        if (amount > closable + 1e-9)
            return refuse(10, QStringLiteral("可平数量不足: 可平%1, 委托%2").arg(std::max(closable, 0.0)).arg(amount));
    } else if (e.judgerisk == 1) {
        // Reached only by opens that carry the flag; others are placed without a margin test. At
        // 4000 for 2 lots with multiple 300 and ratio 0.12 the order needs 288000, and usable
        // funds of exactly that much pass.
        const double needed = judged * amount * multiple * ratio;
        const double usable = UsableMargin(db, e.l_fund_id, e.l_asset_id);
        if (needed > usable + 1e-6)
            return refuse(11,
                          QStringLiteral("可用保证金不足: 可用%1, 需要%2").arg(usable, 0, 'f', 2).arg(needed, 0, 'f', 2));
    }
    // Drawn by the first accepted row and then reused through the reference. If row 1 is refused
    // and rows 2 and 3 pass, row 2 draws the serial and row 3 shares it; a call with no accepted
    // row uses up none.
    if (batch == 0)
        batch = NextSerial(db, "seqbatchserialno");
    p.batch = batch;
    p.serial = NextSerial(db, "seqentrustserialno");
    // The full contract value, without the margin ratio: 2 lots at 4000 with multiple 300 give
    // 2400000. An order with price 0 is valued at the last price here, while its stored price
    // stays 0.
    p.balance = judged * amount * multiple;
    // Defaults for empty fields are settled once, so the stored row, the change record and the
    // push carry the same values.
    const QString launch = e.c_launch_flag.trimmed().isEmpty() ? QStringLiteral("F") : e.c_launch_flag.trimmed();
    const QString investType = e.c_invest_type.trimmed().isEmpty() ? QStringLiteral("a") : e.c_invest_type.trimmed();
    const QString closeType = e.c_close_type.trimmed().isEmpty() ? QStringLiteral("0") : e.c_close_type.trimmed();
    // Twenty-five bound values fill twenty-eight columns: the two instruction columns get 0 and
    // the status gets '4' in the text itself. The values bound below follow the placeholder
    // numbers, so a new column has to be added in both places at the same position.
    Statement ins = db.prepareCached(QStringLiteral(
        "insert into tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no, "
        "l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, l_daily_instruction_no, l_index_daily_modify, "
        "vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, vc_report_seat, c_entrust_direction, "
        "c_price_type, c_invest_type, en_entrust_price, l_entrust_amount, en_entrust_balance, c_entrust_status, "
        "c_launch_flag, vc_mac, vc_ip_address, c_close_type, l_autotrade_no) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, "
        "?9, 0, 0, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, '4', ?21, ?22, ?23, ?24, ?25)"));
    p.report = NextSerial(db, "seqreportserialno");
    ins.bindAll({p.serial,
                 servicekit::Today(),
                 servicekit::NowTime(),
                 p.report,
                 batch,
                 op,
                 e.l_fund_id,
                 e.l_asset_id,
                 e.l_basecombi_id,
                 e.vc_inter_code,
                 market,
                 e.vc_report_code.trimmed(),
                 holderId,
                 seat,
                 direction,
                 priceType,
                 investType,
                 price,
                 amount,
                 p.balance,
                 launch,
                 e.vc_mac.trimmed(),
                 e.vc_ip_address.trimmed(),
                 closeType,
                 e.l_autotrade_no});
    ins.execute();
    // Recorded after the insert, so the list names only entrusts that were written. The "4"
    // repeats the status just stored, and the two have to change together.
    changes.push_back({p.serial, op, 0, 0, e.l_basecombi_id, QStringLiteral("4"), launch, e.vc_inter_code, price, amount,
                       direction, e.l_asset_id, QString(), QStringLiteral("1"), e.l_autotrade_no, investType});
    pushes::TPUSH_FUTUREENTADD& added = p.added;
    added.l_entrust_serial_no = int(p.serial);
    added.c_market_no = market;
    added.vc_report_code = e.vc_report_code.trimmed();
    added.l_entrust_amount = e.l_entrust_amount;
    added.en_entrust_price = price;
    added.c_entrust_direction = direction;
    added.c_price_type = priceType;
    added.c_close_type = closeType;
    added.c_invest_type = investType;
    added.l_operator_no = int(op);
    added.l_asset_id = e.l_asset_id;
    added.c_launch_flag = launch;
    added.l_batch_serial_no = int(batch);
    return p;
}

// Works from the two lists alone: operators come from changes, units from added. An accepted
// entrust is announced twice, once under its operator's filter and once under its unit's. An
// operator's status packet cannot be empty, since the operator was taken from the same list, but
// its packet of new entrusts can, hence the any flag. Empty lists publish nothing.
void PublishFutureEntrusts(BackOffice& office, const std::vector<orderbook::EntrustChange>& changes,
                           const std::vector<pushes::TPUSH_FUTUREENTADD>& added)
{
    // The futures desks follow their entrusts each operator under its own filter: the new
    // entrusts first (1026), of which the entrust store makes its records, then the states
    // (1020), which find them.
    std::vector<qint64> operators;
    // Keeps the operators distinct and in order of first appearance, so each gets one status
    // packet however many entrusts it placed.
    for (const auto& c : changes)
        if (std::find(operators.begin(), operators.end(), c.operatorNo) == operators.end())
            operators.push_back(c.operatorNo);
    for (qint64 op : operators) {
        TBiz2Packer news;
        news.BeginPack();
        TObjectRowPacker newRows(&news, pushes::TPUSH_FUTUREENTADD(), 4);
        bool any = false;
        for (const auto& a : added)
            if (a.l_operator_no == op) {
                newRows.Put(a);
                any = true;
            }
        if (any)
            office.publish(QString(pushes::kFutureEntrustAdd), pushes::OperatorFilter(op), Bytes(news));
        TBiz2Packer push;
        push.BeginPack();
        TObjectRowPacker pushRows(&push, pushes::TPUSH_ENTSTATUS(), 4);
        for (const auto& c : changes) {
            if (c.operatorNo != op)
                continue;
            pushes::TPUSH_ENTSTATUS row;
            row.l_entrust_serial_no = int(c.serial);
            row.c_entrust_state = c.state;
            row.c_launch_flag = c.launchFlag;
            row.l_operator_no = int(c.operatorNo);
            row.l_autotrade_no = int(c.autotradeNo);
            pushRows.Put(row);
        }
        office.publish(QString(pushes::kFutureEntrustStatus), pushes::OperatorFilter(op), Bytes(push));
    }
    // The holdings panes hear the new entrusts of each unit under the unit's filter.
    std::vector<int> units;
    for (const auto& a : added)
        if (std::find(units.begin(), units.end(), a.l_asset_id) == units.end())
            units.push_back(a.l_asset_id);
    for (int unit : units) {
        TBiz2Packer news;
        news.BeginPack();
        TObjectRowPacker newRows(&news, pushes::TPUSH_FUTUREENTADD(), 4);
        for (const auto& a : added)
            if (a.l_asset_id == unit)
                newRows.Put(a);
        office.publish(QString(pushes::kFutureEntrustAdd), pushes::AssetFilter(qint64(unit)), Bytes(news));
    }
}

}  // namespace futureorders

namespace {

using futureorders::Placed;

// Settles the acting operator before the order itself is looked at. A result of 0 from
// ActingOperator is a refusal and becomes code 1 with the text it supplied, for this row alone.
Placed Place(Database& db, const ServiceRequest& req, orders::TFUTURE_ENTRUST& e, qint64& batch,
             std::vector<orderbook::EntrustChange>& changes)
{
    QString refusal;
    const qint64 op = ActingOperator(db, req, e.l_operator_no, refusal);
    if (op == 0) {
        Placed p;
        p.errCode = 1;
        p.errMsg = refusal;
        return p;
    }
    return futureorders::PlaceFutureEntrust(db, op, e, batch, changes);
}

// Unpacks all rows first, judges and places them under the lock, then answers and publishes once
// the lock is released. Only a request that cannot be opened fails as a whole; a refused row is
// reported in its own answer row beside the accepted ones. Entry i of done belongs to entry i of
// rows, and the answer relies on that.
ServiceReply FutureEntrust(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    std::vector<orders::TFUTURE_ENTRUST> rows;
    for (in.First(); !in.IsEOF(); in.Next()) {
        rows.emplace_back();
        ReadRowToObject(&in, &rows.back());
    }
    Database& db = office.database();
    std::vector<Placed> done;
    std::vector<orderbook::EntrustChange> changes;
    struct Warning {
        QString interCode;
        orderbook::RiskHit hit;
    };
    std::vector<Warning> warnings;
    {
        // Guard and transaction span all rows of the call and end with this block. Rows are
        // handled in request order, so the checks of a later row query the tables after the
        // inserts of earlier ones.
        auto guard = db.lock();
        Transaction tx(db);
        qint64 batch = 0;
        // Handed to the trial of each judged row, so whatever is kept in it lasts for this call
        // and no longer.
        std::map<qint64, std::vector<riskmeasure::Rule>> rules;
        for (orders::TFUTURE_ENTRUST& e : rows) {
            // Judged before the row is written, so that the trial does not count it twice.
            std::vector<orderbook::RiskHit> hits;
            // These hits do not refuse the row; they only feed the warnings collected below.
            if (e.judgerisk == 1)
                hits = orderbook::JudgeRiskLine(db, e.l_basecombi_id, e.vc_inter_code.trimmed(),
                                                e.c_entrust_direction.trimmed(), e.c_invest_type.trimmed(),
                                                e.l_entrust_amount, e.en_entrust_price,
                                                e.l_entrust_amount * e.en_entrust_price, e.l_operator_no, &rules);
            // Stored for refused rows too, before the continue, which keeps done aligned with
            // rows. Placing also fills e.vc_inter_code, so a warning carries the code found in the
            // tables.
            done.push_back(Place(db, req, e, batch, changes));
            if (done.back().errCode != 0)
                continue;
            for (const orderbook::RiskHit& h : hits)
                if (h.operation == QLatin1String("1"))
                    warnings.push_back({e.vc_inter_code.trimmed(), h});
        }
        // Refused rows do not stop the commit: if the second of three is refused, the first and
        // third are kept.
        tx.commit();
    }
    TBiz2Packer out;
    out.BeginPack();
    TObjectRowPacker answer(&out, orders::TFUTURE_ENTRUST_OUT(), 4);
    std::vector<orders::TOUT_SINGLE_ENTRUST> basket;
    basket.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const orders::TFUTURE_ENTRUST& e = rows[i];
        orders::TFUTURE_ENTRUST_OUT row;
        row.ErrCode = done[i].errCode;
        row.ErrMsg = done[i].errMsg;
        row.l_entrust_serial_no = int(done[i].serial);
        row.l_batch_serial_no = int(done[i].batch);
        // Direction, amount, price and codes are echoed from the request, also for a refused row,
        // so the caller can tell which order an error belongs to.
        row.c_entrust_direction = e.c_entrust_direction.trimmed();
        row.l_entrust_amount = e.l_entrust_amount;
        row.en_price = e.en_entrust_price;
        row.en_balance = done[i].balance;
        row.l_basecombi_id = e.l_basecombi_id;
        row.vc_report_code = e.vc_report_code.trimmed();
        row.c_market_no = e.c_market_no.trimmed();
        answer.Put(row);
        // The same outcome in the basket layout, with the report serial added, for the datasets
        // appended after this loop.
        orders::TOUT_SINGLE_ENTRUST& b = basket.emplace_back();
        b.ErrCode = row.ErrCode;
        b.ErrMsg = row.ErrMsg;
        b.c_market_no = row.c_market_no;
        b.vc_report_code = row.vc_report_code;
        b.l_basecombi_id = row.l_basecombi_id;
        b.l_entrust_serial_no = row.l_entrust_serial_no;
        b.l_batch_serial_no = row.l_batch_serial_no;
        b.l_report_serial_no = int(done[i].report);
        b.l_entrust_amount = row.l_entrust_amount;
        b.en_balance = row.en_balance;
    }
    orderbook::AppendBasketDatasets(out, basket);
    // The warning rules the accepted rows hit; a call without any has no such dataset.
    if (!warnings.empty()) {
        out.AddDataset("RiskMsg");
        TObjectRowPacker risks(&out, orders::TFUTURE_RISKMSG(), 4);
        for (const Warning& w : warnings) {
            orders::TFUTURE_RISKMSG row;
            row.vc_inter_code = w.interCode;
            row.l_serial_no = int(w.hit.serialNo);
            row.c_risk_type = w.hit.operation;
            row.vc_summary = w.hit.message;
            risks.Put(row);
        }
    }
    // Picks the pushes of accepted rows only; a refused Placed has no filled push to send.
    std::vector<pushes::TPUSH_FUTUREENTADD> added;
    for (const Placed& p : done)
        if (p.errCode == 0)
            added.push_back(p.added);
    // Comes after the commit, so subscribers are told only of entrusts that are stored.
    futureorders::PublishFutureEntrusts(office, changes, added);
    // The matcher runs after the new entrusts have been announced, and is skipped when no row was
    // accepted.
    if (!changes.empty())
        orderbook::RunMatcher(office);
    return ServiceReply::carray(Bytes(out));
}

// ---- replacements ("svc_ftr_entr_replace") ----

using FutureReplaced = orderbook::ReplacedEntrust;

// The caller's open futures entrust, not under modify, cancelled as modified ("9", modify
// status "3") and placed again in its batch at the request's price type, price and amount.
// Closes are held to what the side may close by the close type, opens to the unit's usable
// margin; what the old entrust still held counts as free for both.
FutureReplaced ReplaceFutureOne(Database& db, const orders::TFutureEntrustReplaceIn& r, qint64 op,
                                std::vector<orderbook::EntrustChange>& cancels)
{
    FutureReplaced out;
    // Set before the first check, so that a refusal still names the entrust it concerns.
    out.serial = r.l_entrust_serial_no;
    const auto refuse = [&out](int code, const QString& text) {
        out.errCode = code;
        out.errMsg = text;
        return out;
    };
    Statement e = db.prepareCached(QStringLiteral(
        "select l_operator_no, c_entrust_status, coalesce(c_modify_status, '1'), c_entrust_direction, l_entrust_amount, "
        "l_deal_amount, en_entrust_price, l_batch_serial_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, "
        "c_market_no, vc_report_code, vc_stockholder_id, vc_report_seat, c_invest_type, c_launch_flag, "
        "coalesce(c_close_type, '0') from tentrusts where l_entrust_serial_no = ?1"));
    e.bind(1, qint64(r.l_entrust_serial_no));
    // An entrust of another operator gets the same answer as a serial that does not exist.
    if (!e.step() || e.integer(0) != op)
        return refuse(1, QStringLiteral("委托[%1]不存在").arg(r.l_entrust_serial_no));
    const QString market = e.text(12);
    // The length test is needed because contains looks for substrings: an empty text or "34" would
    // otherwise pass as a market.
    if (market.size() != 1 || !QStringLiteral("3479").contains(market))
        return refuse(2, QStringLiteral("委托[%1]不是期货委托").arg(r.l_entrust_serial_no));
    const QString status = e.text(1), modifyStatus = e.text(2);
    // Each status has to be a single character from its list. A null modify status was read as "1"
    // by the query and so passes.
    if (!QStringLiteral("148").contains(modifyStatus) || modifyStatus.size() != 1 || status.size() != 1 ||
        !QStringLiteral("12346").contains(status))
        return refuse(
            3,
            QStringLiteral("委托[%1]状态[%2]修改状态[%3]不允许修改").arg(r.l_entrust_serial_no).arg(status, modifyStatus));
    // The contract code is optional here. When given it can only confirm the old entrust's
    // contract, not move the order to another one.
    if (!r.vc_report_code.trimmed().isEmpty() && r.vc_report_code.trimmed() != e.text(13))
        return refuse(4, QStringLiteral("合约[%1]与原委托不符").arg(r.vc_report_code.trimmed()));
    const QString direction = e.text(3), interCode = e.text(11), closeType = e.text(18);
    // With 10 entrusted and 4 dealt, oldLeft is 6: the part that the replacement releases.
    const double dealt = e.real(5), oldLeft = e.real(4) - dealt, oldPrice = e.real(6);
    const QString priceType = r.c_price_type.trimmed().isEmpty() ? QStringLiteral("2") : r.c_price_type.trimmed();
    if (priceType == QLatin1String("1") && market == QLatin1String("3"))
        return refuse(7, QStringLiteral("该市场不支持市价委托"));
    const double amount = r.l_entrust_amount, price = r.en_entrust_price;
    if (!(amount > 0) || amount > kMaxFutureAmount)
        return refuse(8, QStringLiteral("委托数量[%1]无效").arg(r.l_entrust_amount));
    if (!std::isfinite(price) || price < 0 || price > kMaxFuturePrice || (priceType != QLatin1String("1") && !(price > 0)))
        return refuse(8, QStringLiteral("委托价格[%1]无效").arg(price));
    // What the replacement still trades: the new amount less what the old one dealt.
    const double left = amount - dealt;
    // With 4 dealt, a request for 8 leaves 4 to trade, while a request for 4 or less leaves
    // nothing to place and is refused.
    if (!(left > 0))
        return refuse(8, QStringLiteral("委托数量[%1]不大于已成交数量[%2]").arg(r.l_entrust_amount).arg(dealt, 0, 'f', 0));
    Statement contract = db.prepareCached(QStringLiteral(
        "select coalesce(f.en_multiple, 0), coalesce(f.en_margin_ratio, 0), coalesce(s.en_last_price, 0) from "
        "tstockinfo s join tfuturesinfo f on f.vc_inter_code = s.vc_inter_code where s.vc_inter_code = ?1"));
    contract.bind(1, interCode);
    if (!contract.step())
        return refuse(5, QStringLiteral("合约[%1]不存在").arg(e.text(13)));
    const double multiple = contract.real(0), ratio = contract.real(1);
    // Type "1" takes the last price even if the row brings a price of its own, whereas
    // PlaceFutureEntrust uses the last price only when the given price is 0.
    const double judged = priceType == QLatin1String("1") ? contract.real(2) : price;
    // Carries just the four fields that Closable and PendingCloses read. If either helper starts
    // to read another, it has to be filled here as well.
    orders::TFUTURE_ENTRUST probe;
    probe.l_basecombi_id = int(e.integer(10));
    probe.vc_inter_code = interCode;
    probe.c_invest_type = e.text(16);
    // Shanghai's close kinds: "1" today's part, "2" yesterday's.
    probe.c_close_type = closeType == QLatin1String("1")   ? QStringLiteral("3")
                         : closeType == QLatin1String("2") ? QStringLiteral("4")
                                                           : closeType;
    if (Closes(direction)) {
        // the old entrust's open part is free again where the pending closes counted it
        const bool counted = probe.c_close_type == closeType ||
                             (probe.c_close_type != QLatin1String("3") && probe.c_close_type != QLatin1String("4"));
        // With 10 held and 6 left on an old close of type "0", Closable gives 4 and the 6 come
        // back, so up to 10 may be placed. A stored "1" is probed as "3", and the pending sum for
        // "3" skips rows stored as "1"; adding the old rest there would overstate what is free.
        const double closable = Closable(db, probe, Side(direction)) + (counted ? oldLeft : 0);
        if (left > closable + 1e-9)
            return refuse(10, QStringLiteral("可平数量不足: 可平%1, 委托%2").arg(std::max(closable, 0.0)).arg(left));
    } else {
        // The old entrust's reserve is given back by the same product that UsableMargin sums: 6
        // lots at 100 with multiple 10 and ratio 0.1 return 600. Unlike a new order, a replacement
        // that opens is tested without any flag.
        const double usable = UsableMargin(db, e.integer(8), e.integer(9)) + oldLeft * oldPrice * multiple * ratio;
        const double needed = judged * left * multiple * ratio;
        if (needed > usable + 1e-6)
            return refuse(11,
                          QStringLiteral("可用保证金不足: 可用%1, 需要%2").arg(usable, 0, 'f', 2).arg(needed, 0, 'f', 2));
    }
    const qint64 fund = e.integer(8), asset = e.integer(9), combi = e.integer(10);
    const QString launch = e.text(17);
    out.batch = e.integer(7);
    // Drawn from the entrust sequence because it is the serial number of the new row; out.serial
    // remains that of the old one.
    out.modifyNo = NextSerial(db, "seqentrustserialno");
    out.report = NextSerial(db, "seqreportserialno");
    const int today = servicekit::Today(), now = servicekit::NowTime();
    const double balance = judged * left * multiple;
    // Cancelling the undealt rest, 6 of 10 with 4 dealt, brings the old row's remainder to 0 in
    // the pending sums. This has to come after the checks above, which add that remainder back on
    // the footing that it is still counted.
    db.prepareCached(QStringLiteral("update tentrusts set c_entrust_status = '9', c_modify_status = '3', "
                                    "l_cancel_amount = l_entrust_amount - l_deal_amount where l_entrust_serial_no = ?1"))
        .bindAll({qint64(r.l_entrust_serial_no)})
        .execute();
    // Stores what is left to trade and not the requested amount, since the dealt part stays on the
    // old row. Account, seat, direction, invest type and launch flag are carried over, and the
    // close type goes in as it was stored, not as mapped for the probe.
    db
        .prepareCached(QStringLiteral(
            "insert into tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, "
            "l_batch_serial_no, l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, l_daily_instruction_no, "
            "l_index_daily_modify, vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, vc_report_seat, "
            "c_entrust_direction, c_price_type, c_invest_type, en_entrust_price, l_entrust_amount, "
            "en_entrust_balance, c_entrust_status, c_launch_flag, vc_mac, vc_ip_address, c_close_type) values "
            "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, 0, 0, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, "
            "'4', ?21, ?22, ?23, ?24)"))
        .bindAll({out.modifyNo,
                  today,
                  now,
                  out.report,
                  out.batch,
                  op,
                  fund,
                  asset,
                  combi,
                  interCode,
                  market,
                  e.text(13),
                  e.text(14),
                  e.text(15),
                  direction,
                  priceType,
                  e.text(16),
                  price,
                  left,
                  balance,
                  launch,
                  r.vc_mac.trimmed(),
                  r.vc_ip_address.trimmed(),
                  closeType})
        .execute();
    // The pre-entrust that launched the old entrust lists its replacement too.
    db.prepareCached(
          QStringLiteral("update tfuturepreentrust set vc_entrust_serials = vc_entrust_serials || ',' || ?1 where "
                         "l_operator_no = ?2 and instr(',' || vc_entrust_serials || ',', ',' || ?3 || ',') > 0"))
        .bindAll({QString::number(out.modifyNo), op, QString::number(r.l_entrust_serial_no)})
        .execute();
    // Reports the old entrust only, with its old price and the rest it gave up. The new one is
    // described by out.push.
    cancels.push_back({out.serial, op, 0, 0, combi, QStringLiteral("9"), launch, interCode, oldPrice, oldLeft, direction,
                       asset, QStringLiteral("修改委托"), QStringLiteral("2"), 0, e.text(16)});
    pushes::TPUSH_ENTMODIFY& p = out.push;
    p.vc_inter_code = interCode;
    p.en_price = price;
    p.l_amount = int(left);
    p.en_balance = balance;
    p.c_launch_flag = launch;
    p.l_operator_no = int(op);
    p.l_entrust_serial_no = int(out.modifyNo);
    p.l_batch_serial_no = int(out.batch);
    p.l_direct_date = today;
    p.l_entrust_time = now;
    p.l_combi_id = int(combi);
    p.l_fund_id = int(fund);
    p.l_asset_id = int(asset);
    p.c_price_type = priceType;
    p.c_market_no = market;
    p.c_entrust_direction = direction;
    p.c_modify_flag = QStringLiteral("3");
    p.l_report_serial_no = int(out.report);
    // Ties the new serial to the one it replaces, so a receiver can match the two.
    p.l_old_entrust_serial_no = r.l_entrust_serial_no;
    return out;
}

// Runs ReplaceFutureOne on the rows through ReplaceEachRow and packs one answer from the results.
// A request that cannot be opened fails as a whole before any entrust is touched.
ServiceReply FutureReplace(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    Database& db = office.database();
    // Filled by reference from inside the lambda, and only by rows that passed every check.
    std::vector<orderbook::EntrustChange> cancels;
    const std::vector<FutureReplaced> done = orderbook::ReplaceEachRow<orders::TFutureEntrustReplaceIn>(
        db, req, in, 1,
        [&](const orders::TFutureEntrustReplaceIn& r, qint64 op) { return ReplaceFutureOne(db, r, op, cancels); });
    const QByteArray answer = orderbook::PackReplacements<orders::TFutureEntrustReplaceOut>(done);
    // Cancels are published ahead of the replacements, so the end of an old entrust is sent before
    // the entrust that takes its place.
    orderbook::PublishEntrustCancels(office, cancels);
    orderbook::PublishReplacements(office, done);
    return ServiceReply::carray(answer);
}

}  // namespace

void InstallFutureEntrustServices(BackOffice& office)
{
    // Both handlers keep office by reference, so it has to outlive every call made through them.
    office.services().add(QStringLiteral("svc_future_entr"),
                          [&office](const ServiceRequest& r) { return FutureEntrust(office, r); });
    office.services().add(QStringLiteral("svc_ftr_entr_replace"),
                          [&office](const ServiceRequest& r) { return FutureReplace(office, r); });
}
