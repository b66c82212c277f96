// Positions: the position store's load service "svc_daq_unitstock" and the simulated
// market that fills open entrusts at the security's last price.
//
// The load answers one counts row and three datasets over the units the caller may see
// (a query right on the unit, or on its fund): "unitstock_insert" the rows above the
// client's highest unit-stock number, "unitstock_update" the rows not above it whose change
// flag exceeds the client's, "unitstock_other" the price and previous close of the rows
// above its start number and not above its highest number; each at most l_max_return_count
// rows, in key (or flag) order.
//
// The matcher ('immediate', 'partial' or 'never', kept in bo_matcher) writes the deal
// (trealdeal, its fees by the schedule in tfee), the position (tunitstock, a new row for a first purchase), the unit's cash
// (tassetday) and the entrust, then publishes the deal (1003) under "l_asset_id=" + unit and
// "l_operator_no=" + operator.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/feeschedule.h"
#include "backoffice/core/servicekit.h"
#include "backoffice/services/orders/orderbook.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "framework/data/middleware/layouts/unitstockinterface.h"

#include <QDate>
#include <QTime>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

void InstallUnitStockServices(BackOffice& office);

namespace {

using servicekit::ActingOperator;
using servicekit::Bytes;
using servicekit::NowTime;
using servicekit::Today;

// The units an operator may query: a right "1" on the unit (layer 2) or on its fund (layer 1).
const char* kVisibleUnits =
    "select a.l_asset_id from tasset a where exists (select 1 from topfundright r where r.l_operator_no = :op "
    "and instr(r.vc_rights, '1') > 0 and ((r.c_layer = '2' and r.l_asset_id = a.l_asset_id) "
    "or (r.c_layer = '1' and r.l_fund_id = a.l_fund_id)))";

// The columns of the insert and update rows, in the order PositionRow reads them.
const char* const kPositionColumns =
    "u.l_data_change_flag, u.l_unit_id, u.l_asset_id, u.l_fund_id, u.vc_inter_code, u.c_position_direction, "
    "u.l_current_amount, u.l_usable_amount, u.l_frozen_amount, coalesce(s.en_last_price, 0), u.en_accumulate_Profit, "
    "u.l_buy_amount, u.l_sale_amount, u.en_untransfered_invest, u.en_buy_balance, u.en_buy_fee, u.en_current_cost, "
    "u.l_begin_amount, u.en_sale_balance, u.en_sale_fee, u.l_date, coalesce(s.en_pre_close_price, 0), "
    "u.l_max_realdeal_serial_no";
const char* const kOtherColumns = "u.l_unit_id, coalesce(s.en_last_price, 0), coalesce(s.en_pre_close_price, 0)";

orders::TUNITSTOCK_ROW PositionRow(Statement& s)
{
    orders::TUNITSTOCK_ROW r;
    int i = 0;
    r.l_data_change_flag = s.integer(i++);
    r.l_unit_id = s.integer(i++);
    r.l_asset_id = s.integer(i++);
    r.l_fund_id = s.integer(i++);
    r.vc_inter_code = s.text(i++);
    r.c_position_direction = s.text(i++);
    r.l_current_amount = s.real(i++);
    r.l_usable_amount = s.real(i++);
    r.l_frozen_amount = s.real(i++);
    r.en_last_price = s.real(i++);
    r.en_accumulate_profit = s.real(i++);
    r.l_buy_amount = s.real(i++);
    r.l_sale_amount = s.real(i++);
    r.en_untransfered_invest = s.real(i++);
    r.en_buy_balance = s.real(i++);
    r.en_buy_fee = s.real(i++);
    r.en_current_cost = s.real(i++);
    r.l_begin_amount = s.real(i++);
    r.en_sale_balance = s.real(i++);
    r.en_sale_fee = s.real(i++);
    r.l_date = s.integer(i++);
    r.en_yesterday_close_price = s.real(i++);
    r.l_max_realdeal_serial_no = s.integer(i++);
    return r;
}

orders::TUNITSTOCK_OTHER OtherRow(Statement& s)
{
    orders::TUNITSTOCK_OTHER r;
    r.l_unit_id = s.integer(0);
    r.en_last_price = s.real(1);
    r.en_yesterday_close_price = s.real(2);
    return r;
}

// One dataset's rows, read before anything is packed: the counts row goes in front.
template <typename Row>
std::vector<Row> ReadRows(Database& db, const char* columns, Row (*read)(Statement&), const QString& where,
                          const QString& order, qint64 op, qint64 max,
                          std::initializer_list<std::pair<const char*, qint64>> bounds)
{
    // The unit filter never leads: pages walk the key (or the change flag) and stop at the limit.
    Statement s = db.prepareCached(
        QStringLiteral("select %1 from tunitstock u left join tstockinfo s on s.vc_inter_code = "
                       "u.vc_inter_code where +u.l_asset_id in (%2) and %3 order by %4 limit :max")
            .arg(QString::fromLatin1(columns), QString::fromLatin1(kVisibleUnits), where, order));
    s.bind(":op", op).bind(":max", max);
    for (const auto& [name, value] : bounds)
        s.bind(name, value);
    std::vector<Row> rows;
    while (s.step())
        rows.push_back(read(s));
    return rows;
}

// Amounts and money at 4 decimals.
template <typename Row>
void PackRows(TBiz2Packer& out, const char* dataset, const std::vector<Row>& rows)
{
    out.AddDataset(dataset);
    PackObjectRows(&out, std::span<const Row>(rows), 4);
}

ServiceReply DaqUnitStock(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    orders::TDaqUnitStockInput page;
    ReadRowToObject(&in, &page);
    const qint64 asked = page.l_operator_no;
    const double flag = page.l_data_change_flag, unit = page.l_unit_id, start = page.l_start_unit_id;
    const qint64 max = std::clamp<qint64>(page.l_max_return_count, 1, 5000);

    Database& db = office.database();
    auto guard = db.lock();
    QString refusal;
    const qint64 op = ActingOperator(db, req, asked, refusal);
    if (op == 0)
        return ServiceReply::failure(-1, refusal);
    const qint64 held = std::llround(unit), since = std::llround(flag);
    auto inserts = ReadRows(db, kPositionColumns, &PositionRow, QStringLiteral("u.l_unit_id > :a"),
                            QStringLiteral("u.l_unit_id"), op, max, {{":a", held}});
    // The client raises its flag mark to the highest flag of the inserts, so this page must
    // bring every update up to that flag; above it the next page goes on. While inserts
    // remain, only that flag range is read: the rows not loaded yet carry the high flags.
    qint64 upTo = std::numeric_limits<qint64>::max();
    if (qint64(inserts.size()) >= max) {
        upTo = since;
        for (const auto& r : inserts)
            upTo = std::max(upTo, qint64(r.l_data_change_flag));
    }
    const auto updates = ReadRows(
        db, kPositionColumns, &PositionRow,
        QStringLiteral("u.l_data_change_flag > :b and u.l_data_change_flag <= :c and +u.l_unit_id <= :a"),
        QStringLiteral("u.l_data_change_flag"), op, max, {{":a", held}, {":b", since}, {":c", upTo}});
    // A full update page stops at its last flag: an insert above it would lift the client's
    // mark over updates it has not had yet, so the inserts end before the first such row.
    if (qint64(updates.size()) >= max) {
        const qint64 last = qint64(updates.back().l_data_change_flag);
        inserts.erase(std::find_if(inserts.begin(), inserts.end(),
                                   [last](const auto& r) { return qint64(r.l_data_change_flag) > last; }),
                      inserts.end());
    }
    // An insert row carries the price and previous close already, and the client counts it as
    // priced: only rows it held before this page come again, with their prices.
    const qint64 priced = std::llround(start);
    const auto others = priced >= held ? std::vector<orders::TUNITSTOCK_OTHER>()
                                       : ReadRows(db, kOtherColumns, &OtherRow,
                                                  QStringLiteral("u.l_unit_id > :a and u.l_unit_id <= :h and "
                                                                 "s.en_last_price is not null"),
                                                  QStringLiteral("u.l_unit_id"), op, max, {{":a", priced}, {":h", held}});
    guard.unlock();

    orders::TDaqUnitStockCounts counts;
    counts.row_insert = int(inserts.size());
    counts.row_update = int(updates.size());
    counts.row_other = int(others.size());
    TBiz2Packer out;
    out.BeginPack();
    PackObjectFields(&counts, &out, 0);
    PackObjectValues(&counts, &out);
    PackRows(out, "unitstock_insert", inserts);
    PackRows(out, "unitstock_update", updates);
    PackRows(out, "unitstock_other", others);
    return ServiceReply::carray(Bytes(out));
}

// ---- the matcher ----

struct TFill {
    qint64 deal = 0, entrust = 0, unitId = 0, fundId = 0, assetId = 0, combiId = 0, operatorNo = 0;
    qint64 dailyInstruction = 0, indexModify = 0;
    QString interCode, direction, status, launchFlag, investType, market;
    qint64 autotradeNo = 0;
    double entrustAmount = 0, totalDeal = 0, totalBalance = 0, amount = 0, price = 0, fee = 0, cost = 0;
    double commission = 0, stampDuty = 0, transferFee = 0;
    int time = 0;
    bool isFuture = false;
};

void PublishDeals(BackOffice& office, const std::vector<TFill>& fills)
{
    for (const TFill& d : fills) {
        pushes::TPUSH_REALDEAL row;
        row.l_date = Today();
        row.l_daily_instruction_no = int(d.dailyInstruction);
        row.l_index_daily_modify = int(d.indexModify);
        row.l_entrust_serial_no = int(d.entrust);
        row.l_realdeal_serial_no = int(d.deal);
        row.l_fund_id = int(d.fundId);
        row.l_asset_id = int(d.assetId);
        row.l_business_time = d.time;
        row.l_unit_id = int(d.unitId);
        row.l_operator_no = int(d.operatorNo);
        // amounts are whole shares
        row.l_entrust_amount = int(d.entrustAmount);
        row.l_total_deal_amount = int(d.totalDeal);
        row.en_total_deal_balance = d.totalBalance;
        row.l_deal_amount = int(d.amount);
        row.en_deal_price = d.price;
        row.en_fee_yj = d.commission;
        row.en_fee_yh = d.stampDuty;
        row.en_fee_gh = d.transferFee;
        row.en_fee_total = d.fee;
        row.en_current_cost = d.cost;
        row.c_entrust_status = d.status;
        row.vc_inter_code = d.interCode;
        row.c_entrust_direction = d.direction;
        row.c_launch_flag = d.launchFlag;
        row.l_autotrade_no = int(d.autotradeNo);
        row.c_invest_type = d.investType;
        TBiz2Packer out;
        out.BeginPack();
        PackObjectRows(&out, std::span<const pushes::TPUSH_REALDEAL>(&row, 1), 4);
        const QByteArray body = Bytes(out);
        office.publish(QString(pushes::kRealDeal), pushes::AssetFilter(d.assetId), body);
        // The futures holdings panes follow a unit's futures fills under its filter.
        if (d.isFuture)
            office.publish(QString(pushes::kFutureRealDeal), pushes::AssetFilter(d.assetId), body);
        // The operator hears a futures fill as a futures deal return only: the entrust store reads
        // both kinds as deals and would count one fill twice.
        office.publish(QString(d.isFuture ? pushes::kFutureRealDeal : pushes::kRealDeal),
                       pushes::OperatorFilter(d.operatorNo), body);
    }
}

// What one pass fills of an entrust's rest.
double FillAmount(const QString& mode, double rest, bool stock)
{
    if (mode == u"immediate")
        return rest;
    if (mode == u"partial") {
        // half of the rest, in whole lots where the rest allows it
        double half = stock ? std::floor(rest / 2 / 100) * 100 : std::floor(rest / 2);
        return half > 0 ? half : rest;
    }
    return 0;
}

// The entrust's dealt totals and status after a fill.
void WriteEntrustFill(Database& db, const TFill& f)
{
    db.prepare(QStringLiteral("update tentrusts set l_deal_amount = ?1, en_deal_balance = ?2, c_entrust_status = ?3 "
                              "where l_entrust_serial_no = ?4"))
        .bindAll({f.totalDeal, f.totalBalance, f.status, f.entrust})
        .execute();
}

// The long position of the fill's combination, security, holder and investment type; invalid
// when there is none yet.
QVariant LongPositionOf(Database& db, const TFill& f, const QString& holder)
{
    return db.scalar(QStringLiteral("select l_unit_id from tunitstock where l_basecombi_id = ?1 and vc_inter_code = ?2 and "
                                    "vc_stockholder_id = ?3 and c_invest_type = ?4 and c_position_direction = '1'"),
                     {f.combiId, f.interCode, holder, f.investType});
}

// A futures entrust: a futures market and one of the four futures letters.
bool IsFutureOrder(const QString& market, const QString& direction)
{
    return market.size() == 1 && QStringLiteral("3479").contains(market) && direction.size() == 1 &&
           QStringLiteral("VXYW").contains(direction);
}

// One fill of a futures entrust: opens ("V" long, "X" short) add to today's part of the side's
// position and hold margin at ratio x multiplier x price; closes ("W" long, "Y" short) take
// from yesterday's part first for close type "4", from today's for "3" (else yesterday's
// first) and free the margin of the lots they close. No cash changes hands on a fill.
void FillFuture(Database& db, TFill& f, const QString& market, const QString& report, const QString& holder,
                const QString& seat, const QString& stockType, double dealt, double balance, double cancelled, int today,
                int now)
{
    const bool open = f.direction == u"V" || f.direction == u"X";
    const QString side = f.direction == u"V" || f.direction == u"W" ? QStringLiteral("1") : QStringLiteral("2");
    const double money = f.amount * f.price;
    Statement info = db.prepare(QStringLiteral(
        "select coalesce(en_multiple, 1), coalesce(en_margin_ratio, 0) from tfuturesinfo where vc_inter_code = ?1"));
    info.bind(1, f.interCode);
    double multiple = 1, ratio = 0;
    if (info.step()) {
        multiple = info.real(0);
        ratio = info.real(1);
    }
    const QString closeType =
        db.scalar(QStringLiteral("select coalesce(c_close_type, '0') from tentrusts where l_entrust_serial_no = ?1"),
                  {f.entrust})
            .toString();
    f.cost = 0;
    f.totalDeal = dealt + f.amount;
    f.totalBalance = balance + money;
    f.status = f.totalDeal + cancelled >= f.entrustAmount ? QStringLiteral("7") : QStringLiteral("6");
    f.time = now;
    f.deal = servicekit::NextSerial(db, "seqrealdealserialno");
    WriteEntrustFill(db, f);
    db.prepare(
          QStringLiteral("insert into trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, "
                         "en_deal_amount, en_deal_price, l_deal_date, l_deal_time, l_entrust_serial_no, l_asset_id, "
                         "c_launch_flag, l_operator_no, l_daily_instruction_no, l_index_daily_modify, "
                         "l_entrust_amount) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, 0, 0, ?14)"))
        .bindAll({f.deal, f.fundId, f.combiId, f.interCode, f.direction, f.amount, f.price, today, now, f.entrust, f.assetId,
                  f.launchFlag, f.operatorNo, f.entrustAmount})
        .execute();
    Statement pos = db.prepare(QStringLiteral(
        "select l_unit_id, l_current_amount, l_begin_amount, en_futures_margin from tunitstock where l_basecombi_id = ?1 "
        "and vc_inter_code = ?2 and vc_stockholder_id = ?3 and c_invest_type = ?4 and c_position_direction = ?5"));
    pos.bindAll({f.combiId, f.interCode, holder, f.investType, side});
    if (pos.step()) {
        f.unitId = pos.integer(0);
        const double held = pos.real(1), yesterday = std::min(pos.real(2), held), margin = pos.real(3);
        if (open) {
            db.prepare(QStringLiteral("update tunitstock set l_current_amount = l_current_amount + ?1, l_usable_amount = "
                                      "l_usable_amount + ?1, l_buy_amount = l_buy_amount + ?1, en_buy_balance = "
                                      "en_buy_balance + ?2, en_current_cost = en_current_cost + ?2, en_futures_margin = "
                                      "en_futures_margin + ?3, l_max_realdeal_serial_no = ?4 where l_unit_id = ?5"))
                .bindAll({f.amount, money * multiple, money * multiple * ratio, f.deal, f.unitId})
                .execute();
        } else {
            // Yesterday's part goes first unless the order closes today's.
            const double fromYesterday = closeType == u"3" ? std::max(0.0, f.amount - (held - yesterday))
                                                           : std::min(f.amount, yesterday);
            const double freed = held > 0 ? margin * std::min(f.amount, held) / held : 0;
            db.prepare(QStringLiteral("update tunitstock set l_current_amount = l_current_amount - ?1, l_usable_amount = "
                                      "max(l_usable_amount - ?1, 0), l_begin_amount = max(l_begin_amount - ?2, 0), "
                                      "l_sale_amount = l_sale_amount + ?1, en_sale_balance = en_sale_balance + ?3, "
                                      "en_futures_margin = max(en_futures_margin - ?4, 0), l_max_realdeal_serial_no = ?5 "
                                      "where l_unit_id = ?6"))
                .bindAll({f.amount, fromYesterday, money * multiple, freed, f.deal, f.unitId})
                .execute();
        }
    } else if (open) {
        f.unitId = db.scalar(QStringLiteral("select coalesce(max(l_unit_id), 0) + 1 from tunitstock")).toLongLong();
        db.prepare(
              QStringLiteral("insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                             "vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, "
                             "c_position_direction, c_position_flag, c_stock_type, l_current_amount, l_usable_amount, "
                             "l_buy_amount, en_buy_balance, en_current_cost, en_futures_margin, "
                             "l_max_realdeal_serial_no) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?12, "
                             "?13, ?14, ?14, ?14, ?15, ?15, ?16, ?17)"))
            .bindAll({f.unitId, today, f.fundId, f.assetId, f.combiId, f.interCode, market, report, holder, seat,
                      f.investType, side, stockType, f.amount, money * multiple, money * multiple * ratio, f.deal})
            .execute();
    }
}

}  // namespace

namespace orderbook {

QString MatchMode(Database& db)
{
    const QVariant m = db.scalar(QStringLiteral("select vc_mode from bo_matcher where l_id = 1"));
    return m.isValid() ? m.toString() : QStringLiteral("never");
}

void SetMatchMode(BackOffice& office, const QString& mode)
{
    if (mode != u"immediate" && mode != u"partial" && mode != u"never")
        throw KwError(QStringLiteral("match wants immediate, partial or never, not \"%1\"").arg(mode));
    Database& db = office.database();
    auto guard = db.lock();
    db.prepare(QStringLiteral("insert or replace into bo_matcher (l_id, vc_mode) values (1, ?1)")).bind(1, mode).execute();
}

namespace {

// An order at the market with what it has dealt so far.
struct TOpen {
    TFill f;
    QString holder, seat, market, report, stockType;
    double dealt = 0, balance = 0, cancelled = 0;
    bool buy = false;
    double nav = 0, entrustPrice = 0;
};

// The orders at the market with something left to deal.
std::vector<TOpen> ReadOpenOrders(Database& db)
{
    Statement open = db.prepare(
        QStringLiteral("select e.l_entrust_serial_no, e.l_fund_id, e.l_asset_id, e.l_basecombi_id, e.l_operator_no, "
                       "e.l_daily_instruction_no, e.l_index_daily_modify, e.vc_inter_code, e.c_entrust_direction, "
                       "e.c_launch_flag, e.c_invest_type, e.vc_stockholder_id, e.vc_report_seat, e.c_market_no, "
                       "e.vc_report_code, e.l_entrust_amount, e.l_deal_amount, e.en_deal_balance, e.l_cancel_amount, "
                       "coalesce(s.en_last_price, 0), coalesce(d.c_buy_flag, '0'), coalesce(s.c_stock_type, '0'), "
                       "coalesce(e.l_autotrade_no, 0), coalesce(n.en_nav, 0), coalesce(e.en_entrust_price, 0) "
                       "from tentrusts e left join tstockinfo s on s.vc_inter_code = e.vc_inter_code "
                       "left join tinvestfundinfo n on n.vc_inter_code = e.vc_inter_code "
                       "left join tentrustdirection d on d.c_entrust_direction = e.c_entrust_direction "
                       "where e.c_entrust_status in (%1) and e.l_entrust_amount - e.l_deal_amount - e.l_cancel_amount > 0 "
                       // IPO subscriptions wait for the allotment, votes are only counted: the market fills none.
                       "and e.c_entrust_direction not in ('C', 'O') "
                       // A bulk trade is dealt off the book, by its deal confirmation.
                       "and coalesce(e.c_busin_class, '') <> 'E' "
                       "order by e.l_entrust_serial_no")
            .arg(QLatin1String(orderbook::kAtMarketStatuses)));
    std::vector<TOpen> rows;
    while (open.step()) {
        TOpen o;
        o.f.entrust = open.integer(0);
        o.f.fundId = open.integer(1);
        o.f.assetId = open.integer(2);
        o.f.combiId = open.integer(3);
        o.f.operatorNo = open.integer(4);
        o.f.dailyInstruction = open.integer(5);
        o.f.indexModify = open.integer(6);
        o.f.interCode = open.text(7);
        o.f.direction = open.text(8);
        o.f.launchFlag = open.text(9);
        o.f.investType = open.text(10);
        o.holder = open.text(11);
        o.seat = open.text(12);
        o.market = open.text(13);
        o.f.market = o.market;
        o.report = open.text(14);
        o.f.entrustAmount = open.real(15);
        o.dealt = open.real(16);
        o.balance = open.real(17);
        o.cancelled = open.real(18);
        o.f.price = open.real(19);
        o.buy = open.text(20) == u"1";
        o.stockType = open.text(21);
        o.f.autotradeNo = open.integer(22);
        o.nav = open.real(23);
        o.entrustPrice = open.real(24);
        rows.push_back(o);
    }
    return rows;
}

// A listed fund's subscription or redemption is confirmed whole at the fund's net value: the
// money of a subscription ("p", its amount in hundredths of a yuan at the placeholder price)
// buys shares, a redemption's shares ("q") bring cash.
bool IsListedFundOrder(const TOpen& o)
{
    return (o.f.direction == u"p" || o.f.direction == u"q") && o.market != u"6" && o.nav > 0;
}

void FillListedFund(Database& db, TOpen& o, int today, int now)
{
    TFill& f = o.f;
    const double rest = f.entrustAmount - o.dealt - o.cancelled;
    const bool subscribe = f.direction == u"p";
    const double money = subscribe ? rest * o.entrustPrice : rest * o.nav;
    const double shares = subscribe ? std::floor(money / o.nav * 100 + 1e-6) / 100 : rest;
    f.amount = shares;
    f.price = o.nav;
    f.cost = subscribe ? money : -money;
    f.totalDeal = o.dealt + rest;
    f.totalBalance = o.balance + money;
    f.status = QStringLiteral("7");
    f.time = now;
    f.deal = servicekit::NextSerial(db, "seqrealdealserialno");
    WriteEntrustFill(db, f);
    db.prepare(QStringLiteral("insert into trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, "
                              "en_deal_amount, en_deal_price, l_deal_date, l_deal_time, l_entrust_serial_no, l_asset_id, "
                              "c_launch_flag, l_operator_no, l_daily_instruction_no, l_index_daily_modify, "
                              "l_entrust_amount) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, "
                              "?16)"))
        .bindAll({f.deal, f.fundId, f.combiId, f.interCode, f.direction, shares, o.nav, today, now, f.entrust, f.assetId,
                  f.launchFlag, f.operatorNo, f.dailyInstruction, f.indexModify, f.entrustAmount})
        .execute();
    const QVariant unit = LongPositionOf(db, f, o.holder);
    if (unit.isValid()) {
        f.unitId = unit.toLongLong();
        db.prepare(QStringLiteral("update tunitstock set l_current_amount = l_current_amount + ?1, l_usable_amount = "
                                  "max(l_usable_amount + ?1, 0), en_current_cost = en_current_cost + ?2, "
                                  "l_max_realdeal_serial_no = ?3 where l_unit_id = ?4"))
            .bindAll({subscribe ? shares : -shares, f.cost, f.deal, f.unitId})
            .execute();
    } else if (subscribe) {
        f.unitId = db.scalar(QStringLiteral("select coalesce(max(l_unit_id), 0) + 1 from tunitstock")).toLongLong();
        db.prepare(QStringLiteral("insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                                  "vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, vc_bind_seat, "
                                  "c_invest_type, c_position_direction, c_stock_type, l_current_amount, l_usable_amount, "
                                  "l_buy_amount, en_buy_balance, en_current_cost, l_max_realdeal_serial_no) values "
                                  "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, '1', ?12, ?13, ?13, ?13, ?14, ?14, ?15)"))
            .bindAll({f.unitId, today, f.fundId, f.assetId, f.combiId, f.interCode, o.market, o.report, o.holder, o.seat,
                      f.investType, o.stockType, shares, money, f.deal})
            .execute();
    }
    db.prepare(QStringLiteral("update tassetday set en_current_cash = en_current_cash + ?1 where l_asset_id = "
                              "?2 and vc_currency_no = coalesce((select vc_currency_no from tstockinfo where "
                              "vc_inter_code = ?3), 'CNY')"))
        .bindAll({subscribe ? -money : money, f.assetId, f.interCode})
        .execute();
}

// The long position of the combination, security and account: bought into, sold from, or opened.
void BookSecurityPosition(Database& db, TOpen& o, double amount, double money, int today)
{
    TFill& f = o.f;
    const QVariant unit = LongPositionOf(db, f, o.holder);
    if (unit.isValid()) {
        f.unitId = unit.toLongLong();
        if (o.buy)
            db.prepare(QStringLiteral(
                           "update tunitstock set l_current_amount = l_current_amount + ?1, l_buy_amount = "
                           "l_buy_amount + ?1, en_buy_balance = en_buy_balance + ?2, en_buy_fee = en_buy_fee + ?3, "
                           "en_current_cost = en_current_cost + ?4, l_max_realdeal_serial_no = ?5 where l_unit_id = ?6"))
                .bindAll({amount, money, f.fee, f.cost, f.deal, f.unitId})
                .execute();
        else
            db.prepare(QStringLiteral("update tunitstock set l_current_amount = l_current_amount - ?1, l_usable_amount = "
                                      "l_usable_amount - ?1, l_sale_amount = l_sale_amount + ?1, en_sale_balance = "
                                      "en_sale_balance + ?2, en_sale_fee = en_sale_fee + ?3, en_current_cost = "
                                      "en_current_cost + ?4, l_max_realdeal_serial_no = ?5 where l_unit_id = ?6"))
                .bindAll({amount, money, f.fee, f.cost, f.deal, f.unitId})
                .execute();
    } else if (o.buy) {
        f.unitId = db.scalar(QStringLiteral("select coalesce(max(l_unit_id), 0) + 1 from tunitstock")).toLongLong();
        db.prepare(
              QStringLiteral("insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                             "vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, "
                             "c_position_direction, c_stock_type, l_current_amount, l_buy_amount, en_buy_balance, "
                             "en_buy_fee, en_current_cost, l_max_realdeal_serial_no) values "
                             "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, '1', ?12, ?13, ?13, ?14, ?15, ?16, ?17)"))
            .bindAll({f.unitId, today, f.fundId, f.assetId, f.combiId, f.interCode, o.market, o.report, o.holder, o.seat,
                      f.investType, o.stockType, amount, money, f.fee, f.cost, f.deal})
            .execute();
    }
}

// A security's fill: the deal with its scheduled fees, the position, the cash and its current.
void FillSecurity(Database& db, TOpen& o, double amount, int today, int now)
{
    TFill& f = o.f;
    const double money = amount * f.price;
    f.commission = ScheduledFee(db, QStringLiteral("1"), f.fundId, o.market, o.stockType, f.direction, f.interCode, money);
    f.stampDuty = ScheduledFee(db, QStringLiteral("2"), f.fundId, o.market, o.stockType, f.direction, f.interCode, money);
    f.transferFee = ScheduledFee(db, QStringLiteral("9"), f.fundId, o.market, o.stockType, f.direction, f.interCode, money);
    f.fee = f.commission + f.stampDuty + f.transferFee;
    f.cost = o.buy ? money + f.fee : -(money - f.fee);
    f.totalDeal = o.dealt + amount;
    f.totalBalance = o.balance + money;
    f.status = f.totalDeal + o.cancelled >= f.entrustAmount ? QStringLiteral("7") : QStringLiteral("6");
    f.time = now;
    f.deal = servicekit::NextSerial(db, "seqrealdealserialno");
    WriteEntrustFill(db, f);
    orderbook::KeepInstructionLine(db, f.dailyInstruction, f.indexModify, f.combiId, f.interCode, f.direction, 0, 0, amount,
                                   money);
    db.prepare(
          QStringLiteral("insert into trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, "
                         "en_deal_amount, en_deal_price, l_deal_date, l_deal_time, l_entrust_serial_no, l_asset_id, "
                         "c_launch_flag, l_operator_no, l_daily_instruction_no, l_index_daily_modify, l_entrust_amount, "
                         "en_fee_yj, en_fee_yh, en_fee_gh, en_fee_total) values "
                         "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20)"))
        .bindAll({f.deal,        f.fundId,
                  f.combiId,     f.interCode,
                  f.direction,   amount,
                  f.price,       today,
                  now,           f.entrust,
                  f.assetId,     f.launchFlag,
                  f.operatorNo,  f.dailyInstruction,
                  f.indexModify, f.entrustAmount,
                  f.commission,  f.stampDuty,
                  f.transferFee, f.fee})
        .execute();
    BookSecurityPosition(db, o, amount, money, today);
    // cash: a purchase pays money and fee, a sale receives money less fee
    db.prepare(QStringLiteral("update tassetday set en_current_cash = en_current_cash + ?1 where l_asset_id = ?2 "
                              "and vc_currency_no = coalesce((select vc_currency_no from tstockinfo where "
                              "vc_inter_code = ?3), 'CNY')"))
        .bindAll({o.buy ? -(money + f.fee) : money - f.fee, f.assetId, f.interCode})
        .execute();
    // The unit's cash flow of the deal, with its fees and the cash after it.
    db.prepare(
          QStringLiteral("insert into tcurrents (l_serial_no, l_date, l_operator_no, l_fund_id, l_asset_id, "
                         "vc_busin_caption, vc_inter_code, c_entrust_direction, en_entrust_price, l_busin_amount, "
                         "en_occur_balance, en_post_balance, en_fare2, en_fare3, en_fare4, vc_currency_no, "
                         "vc_subject_name, l_deal_no) select coalesce(max(l_serial_no), 0) + 1, ?1, ?2, ?3, ?4, ?5, ?6, "
                         "?7, ?8, ?9, ?10, coalesce((select sum(en_current_cash) from tassetday where l_asset_id = ?4 "
                         "and vc_currency_no = ?14), 0), ?11, ?12, ?13, ?14, '银行存款', ?15 from tcurrents"))
        .bindAll({today, f.operatorNo, f.fundId, f.assetId, o.buy ? u"证券买入"_qs : u"证券卖出"_qs, f.interCode,
                  f.direction, f.price, amount, o.buy ? -(money + f.fee) : money - f.fee, f.stampDuty, f.transferFee,
                  f.commission,
                  db.scalar(QStringLiteral("select coalesce((select vc_currency_no from tstockinfo where "
                                           "vc_inter_code = ?1), 'CNY')"),
                            {f.interCode}),
                  f.deal})
        .execute();
}

}  // namespace

int RunMatcher(BackOffice& office)
{
    InstructionFigureCollector figures;
    Database& db = office.database();
    std::vector<TFill> fills;
    {
        auto guard = db.lock();
        const QString mode = MatchMode(db);
        if (mode == u"never")
            return 0;
        Transaction tx(db);
        std::vector<TOpen> rows = ReadOpenOrders(db);
        const int today = Today(), now = NowTime();
        for (TOpen& o : rows) {
            if (IsListedFundOrder(o)) {
                FillListedFund(db, o, today, now);
                fills.push_back(o.f);
                continue;
            }
            if (o.f.price <= 0)
                continue;  // no price, no deal
            const double rest = o.f.entrustAmount - o.dealt - o.cancelled;
            const double amount = FillAmount(mode, rest, o.stockType == u"0");
            if (amount <= 0)
                continue;
            TFill& f = o.f;
            f.amount = amount;
            if (IsFutureOrder(o.market, f.direction)) {
                f.isFuture = true;
                FillFuture(db, f, o.market, o.report, o.holder, o.seat, o.stockType, o.dealt, o.balance, o.cancelled, today,
                           now);
                fills.push_back(f);
                continue;
            }
            FillSecurity(db, o, amount, today, now);
            fills.push_back(f);
        }
        tx.commit();
    }
    PublishDeals(office, fills);
    figures.Publish(office);
    return int(fills.size());
}

}  // namespace orderbook

void InstallEntrustDaqServices(BackOffice& office);
void InstallRealDealDaqServices(BackOffice& office);

void InstallUnitStockServices(BackOffice& office)
{
    InstallEntrustDaqServices(office);
    InstallRealDealDaqServices(office);
    office.services().add(QStringLiteral("svc_daq_unitstock"),
                          [&office](const ServiceRequest& r) { return DaqUnitStock(office, r); });
}
