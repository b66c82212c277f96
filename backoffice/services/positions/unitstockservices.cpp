// Positions: the position store's load service "svc_daq_unitstock" and the simulated
// market that fills open entrusts at the security's last price.
//
// The load answers one counts row and three datasets over the units the caller may see
// (a query right on the unit, or on its fund): "unitstock_insert" the rows above the
// client's highest unit-stock number, "unitstock_update" the rows not above it whose change
// flag exceeds the client's, "unitstock_other" the price and previous close of the rows
// above its start number; each at most l_max_return_count rows, in key (or flag) order.
//
// The matcher ('immediate', 'partial' or 'never', kept in bo_matcher) writes the deal
// (trealdeal), the position (tunitstock, a new row for a first purchase), the unit's cash
// (tassetday) and the entrust, then publishes the deal (1003) under "l_asset_id=" + unit and
// "l_operator_no=" + operator.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "backoffice/services/orders/orderbook.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/middleware/bizpacket2impl.h"

#include <QDate>
#include <QTime>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <vector>

void InstallUnitStockServices(BackOffice& office);

namespace {

using servicekit::Bytes;
using servicekit::ConnectionOperator;
using servicekit::NowTime;
using servicekit::Today;

// The units an operator may query: a right "1" on the unit (layer 2) or on its fund (layer 1).
const char* kVisibleUnits =
    "select a.l_asset_id from tasset a where exists (select 1 from topfundright r where r.l_operator_no = :op "
    "and instr(r.vc_rights, '1') > 0 and ((r.c_layer = '2' and r.l_asset_id = a.l_asset_id) "
    "or (r.c_layer = '1' and r.l_fund_id = a.l_fund_id)))";

struct TColumn {
    const char* name;
    char kind;  // 'I' integer, 'F' amount or money, 'S' text
    const char* expr;
};

// The reply columns of the insert and update rows, as the client reads them.
const TColumn kPositionColumns[] = {
    {"l_data_change_flag", 'I', "u.l_data_change_flag"},
    {"l_unit_id", 'I', "u.l_unit_id"},
    {"l_asset_id", 'I', "u.l_asset_id"},
    {"l_fund_id", 'I', "u.l_fund_id"},
    {"vc_inter_code", 'S', "u.vc_inter_code"},
    {"c_position_direction", 'S', "u.c_position_direction"},
    {"l_current_amount", 'F', "u.l_current_amount"},
    {"l_usable_amount", 'F', "u.l_usable_amount"},
    {"l_frozen_amount", 'F', "u.l_frozen_amount"},
    {"en_last_price", 'F', "coalesce(s.en_last_price, 0)"},
    {"en_accumulate_profit", 'F', "u.en_accumulate_Profit"},
    {"l_buy_amount", 'F', "u.l_buy_amount"},
    {"l_sale_amount", 'F', "u.l_sale_amount"},
    {"en_untransfered_invest", 'F', "u.en_untransfered_invest"},
    {"en_buy_balance", 'F', "u.en_buy_balance"},
    {"en_buy_fee", 'F', "u.en_buy_fee"},
    {"en_current_cost", 'F', "u.en_current_cost"},
    {"l_begin_amount", 'F', "u.l_begin_amount"},
    {"en_sale_balance", 'F', "u.en_sale_balance"},
    {"en_sale_fee", 'F', "u.en_sale_fee"},
    {"l_date", 'I', "u.l_date"},
    {"en_yesterday_close_price", 'F', "coalesce(s.en_pre_close_price, 0)"},
    {"l_max_realdeal_serial_no", 'I', "u.l_max_realdeal_serial_no"},
};
const TColumn kOtherColumns[] = {
    {"l_unit_id", 'I', "u.l_unit_id"},
    {"en_last_price", 'F', "coalesce(s.en_last_price, 0)"},
    {"en_yesterday_close_price", 'F', "coalesce(s.en_pre_close_price, 0)"},
};

// One dataset's rows, read before anything is packed: the counts row goes in front.
struct TRows {
    const char* dataset;
    const TColumn* columns;
    size_t columnCount;
    std::vector<QVariant> cells;  // row by row
    int count = 0;
};

template <size_t N>
TRows ReadRows(Database& db, const char* dataset, const TColumn (&columns)[N], const QString& where,
               const QString& order, const QVariantList& params)
{
    QStringList exprs;
    for (const TColumn& c : columns)
        exprs << QString::fromLatin1(c.expr);
    // The unit filter never leads: pages walk the key (or the change flag) and stop at the limit.
    Statement s = db.prepare(QStringLiteral("select %1 from tunitstock u left join tstockinfo s on s.vc_inter_code = "
                                            "u.vc_inter_code where +u.l_asset_id in (%2) and %3 order by %4 limit :max")
                                 .arg(exprs.join(QStringLiteral(", ")), QString::fromLatin1(kVisibleUnits), where, order));
    s.bind(":op", params.value(0)).bind(":max", params.value(1));
    if (params.size() > 2)
        s.bind(":a", params.value(2));
    if (params.size() > 3)
        s.bind(":b", params.value(3));
    TRows rows{dataset, columns, N, {}, 0};
    while (s.step()) {
        ++rows.count;
        for (size_t i = 0; i < N; ++i)
            rows.cells.push_back(columns[i].kind == 'I'   ? QVariant(s.integer(int(i)))
                                 : columns[i].kind == 'F' ? QVariant(s.real(int(i)))
                                                          : QVariant(s.text(int(i))));
    }
    return rows;
}

void PackRows(TBiz2Packer& out, const TRows& rows)
{
    out.AddDataset(rows.dataset);
    std::vector<TBizField*> fields;
    for (size_t i = 0; i < rows.columnCount; ++i) {
        const TColumn& c = rows.columns[i];
        fields.push_back(c.kind == 'I' ? out.AddIntField(c.name) : c.kind == 'F' ? out.AddFloatField(c.name, 4)
                                                                                  : out.AddStrField(c.name, 16));
    }
    for (int r = 0; r < rows.count; ++r) {
        if (r > 0)
            out.PostRow();
        for (size_t i = 0; i < rows.columnCount; ++i) {
            const QVariant& v = rows.cells[size_t(r) * rows.columnCount + i];
            if (rows.columns[i].kind == 'I')
                fields[i]->SetValue(v.toLongLong());
            else if (rows.columns[i].kind == 'F')
                fields[i]->SetValue(v.toDouble());
            else
                fields[i]->SetValue(v.toString());
        }
    }
}

ServiceReply DaqUnitStock(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    const qint64 asked = in.FindField("l_operator_no")->AsInt64();
    const double flag = in.FindField("l_data_change_flag")->AsFloat();
    const double unit = in.FindField("l_unit_id")->AsFloat();
    const double start = in.FindField("l_start_unit_id")->AsFloat();
    const qint64 max = std::clamp<qint64>(in.FindField("l_max_return_count")->AsInt64(), 1, 5000);

    Database& db = office.database();
    auto guard = db.lock();
    const qint64 loggedIn = ConnectionOperator(db, req);
    if (loggedIn != 0 && asked != loggedIn)
        return ServiceReply::failure(-1, QStringLiteral("操作员[%1]与登录操作员不符").arg(asked));
    const qint64 op = loggedIn != 0 ? loggedIn : asked;
    const TRows inserts = ReadRows(db, "unitstock_insert", kPositionColumns, QStringLiteral("u.l_unit_id > :a"),
                                   QStringLiteral("u.l_unit_id"), {op, max, qint64(std::llround(unit))});
    const TRows updates = ReadRows(db, "unitstock_update", kPositionColumns,
                                   QStringLiteral("u.l_data_change_flag > :b and +u.l_unit_id <= :a"),
                                   QStringLiteral("u.l_data_change_flag"),
                                   {op, max, qint64(std::llround(unit)), qint64(std::llround(flag))});
    const TRows others = ReadRows(db, "unitstock_other", kOtherColumns,
                                  QStringLiteral("u.l_unit_id > :a and s.en_last_price is not null"),
                                  QStringLiteral("u.l_unit_id"), {op, max, qint64(std::llround(start))});
    guard.unlock();

    TBiz2Packer out;
    out.BeginPack();
    out.AddIntField("row_insert")->SetValue(inserts.count);
    out.AddIntField("row_update")->SetValue(updates.count);
    out.AddIntField("row_other")->SetValue(others.count);
    for (const TRows* rows : {&inserts, &updates, &others})
        PackRows(out, *rows);
    return ServiceReply::carray(Bytes(out));
}

// ---- the matcher ----

struct TFill {
    qint64 deal = 0, entrust = 0, unitId = 0, fundId = 0, assetId = 0, combiId = 0, operatorNo = 0;
    qint64 dailyInstruction = 0, indexModify = 0;
    QString interCode, direction, status, launchFlag, investType;
    double entrustAmount = 0, totalDeal = 0, totalBalance = 0, amount = 0, price = 0, fee = 0, cost = 0;
    int time = 0;
};

void PublishDeals(BackOffice& office, const std::vector<TFill>& fills)
{
    for (const TFill& d : fills) {
        TBiz2Packer out;
        out.BeginPack();
        for (const char* name : {"l_date", "l_daily_instruction_no", "l_index_daily_modify", "l_instruction_no",
                                 "l_index_modify_instruction", "l_entrust_serial_no", "l_realdeal_serial_no",
                                 "l_fund_id", "l_asset_id", "l_autotrade_no", "l_business_time", "l_unit_id",
                                 "l_operator_no"})
            out.AddIntField(name);
        for (const char* name : {"l_entrust_amount", "l_total_deal_amount", "en_total_deal_balance", "l_deal_amount",
                                 "en_deal_price", "en_fee_jy", "en_fee_yh", "en_fee_gh", "en_fee_yj", "en_fee_js",
                                 "en_fee_zg", "en_fee_js2", "en_fee_jg", "en_fee_total", "en_current_cost"})
            out.AddFloatField(name, 4);
        for (const char* name : {"c_entrust_status", "vc_inter_code", "c_entrust_direction", "c_launch_flag",
                                 "c_invest_type", "c_close_type"})
            out.AddStrField(name, 16);
        const auto set = [&out](const char* name, const QVariant& v) { out.FindField(name)->SetValue(v); };
        set("l_date", Today());
        set("l_daily_instruction_no", d.dailyInstruction);
        set("l_index_daily_modify", d.indexModify);
        set("l_instruction_no", 0);
        set("l_index_modify_instruction", 0);
        set("l_entrust_serial_no", d.entrust);
        set("l_realdeal_serial_no", d.deal);
        set("l_fund_id", d.fundId);
        set("l_asset_id", d.assetId);
        set("l_autotrade_no", 0);
        set("l_business_time", d.time);
        set("l_unit_id", d.unitId);
        set("l_operator_no", d.operatorNo);
        set("l_entrust_amount", d.entrustAmount);
        set("l_total_deal_amount", d.totalDeal);
        set("en_total_deal_balance", d.totalBalance);
        set("l_deal_amount", d.amount);
        set("en_deal_price", d.price);
        for (const char* fee : {"en_fee_jy", "en_fee_yh", "en_fee_gh", "en_fee_yj", "en_fee_js", "en_fee_zg",
                                "en_fee_js2", "en_fee_jg"})
            set(fee, 0.0);
        set("en_fee_yj", d.fee);
        set("en_fee_total", d.fee);
        set("en_current_cost", d.cost);
        set("c_entrust_status", d.status);
        set("vc_inter_code", d.interCode);
        set("c_entrust_direction", d.direction);
        set("c_launch_flag", d.launchFlag);
        set("c_invest_type", d.investType);
        set("c_close_type", QString());
        const QByteArray body = Bytes(out);
        office.publish(QStringLiteral("1003"), QStringLiteral("l_asset_id=%1").arg(d.assetId), body);
        office.publish(QStringLiteral("1003"), QStringLiteral("l_operator_no=%1").arg(d.operatorNo), body);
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

int RunMatcher(BackOffice& office)
{
    Database& db = office.database();
    std::vector<TFill> fills;
    {
        auto guard = db.lock();
        const QString mode = MatchMode(db);
        if (mode == u"never")
            return 0;
        Transaction tx(db);
        Statement open = db.prepare(
            QStringLiteral("select e.l_entrust_serial_no, e.l_fund_id, e.l_asset_id, e.l_basecombi_id, e.l_operator_no, "
                           "e.l_daily_instruction_no, e.l_index_daily_modify, e.vc_inter_code, e.c_entrust_direction, "
                           "e.c_launch_flag, e.c_invest_type, e.vc_stockholder_id, e.vc_report_seat, e.c_market_no, "
                           "e.vc_report_code, e.l_entrust_amount, e.l_deal_amount, e.en_deal_balance, e.l_cancel_amount, "
                           "coalesce(s.en_last_price, 0), coalesce(d.c_buy_flag, '0'), coalesce(s.c_stock_type, '0') "
                           "from tentrusts e left join tstockinfo s on s.vc_inter_code = e.vc_inter_code "
                           "left join tentrustdirection d on d.c_entrust_direction = e.c_entrust_direction "
                           "where e.c_entrust_status in (%1) and e.l_entrust_amount - e.l_deal_amount - e.l_cancel_amount > 0 "
                           "order by e.l_entrust_serial_no")
                .arg(QLatin1String(kOpenStatuses)));
        struct TOpen {
            TFill f;
            QString holder, seat, market, report, stockType;
            double dealt = 0, balance = 0, cancelled = 0;
            bool buy = false;
        };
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
            o.report = open.text(14);
            o.f.entrustAmount = open.real(15);
            o.dealt = open.real(16);
            o.balance = open.real(17);
            o.cancelled = open.real(18);
            o.f.price = open.real(19);
            o.buy = open.text(20) == u"1";
            o.stockType = open.text(21);
            rows.push_back(o);
        }
        const int today = Today(), now = NowTime();
        for (TOpen& o : rows) {
            if (o.f.price <= 0)
                continue;  // no price, no deal
            const double rest = o.f.entrustAmount - o.dealt - o.cancelled;
            const double amount = FillAmount(mode, rest, o.stockType == u"0");
            if (amount <= 0)
                continue;
            TFill& f = o.f;
            f.amount = amount;
            const double money = amount * f.price;
            f.fee = std::round(money * 0.0003 * 100) / 100;
            f.cost = o.buy ? money + f.fee : -(money - f.fee);
            f.totalDeal = o.dealt + amount;
            f.totalBalance = o.balance + money;
            f.status = f.totalDeal + o.cancelled >= f.entrustAmount ? QStringLiteral("7") : QStringLiteral("6");
            f.time = now;
            f.deal = servicekit::NextSerial(db, "seqrealdealserialno");
            db.prepare(QStringLiteral("update tentrusts set l_deal_amount = ?1, en_deal_balance = ?2, c_entrust_status = ?3 "
                                      "where l_entrust_serial_no = ?4"))
                .bindAll({f.totalDeal, f.totalBalance, f.status, f.entrust})
                .execute();
            db.prepare(QStringLiteral("insert into trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, "
                                      "c_entrust_direction, en_deal_amount, en_deal_price, l_deal_date, l_deal_time) "
                                      "values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"))
                .bindAll({f.deal, f.fundId, f.combiId, f.interCode, f.direction, amount, f.price, today, now})
                .execute();
            // the position of the combination, security, account and long side
            const QVariant unit = db.scalar(
                QStringLiteral("select l_unit_id from tunitstock where l_basecombi_id = ?1 and vc_inter_code = ?2 and "
                               "vc_stockholder_id = ?3 and c_invest_type = ?4 and c_position_direction = '1'"),
                {f.combiId, f.interCode, o.holder, f.investType});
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
                    db.prepare(QStringLiteral(
                                   "update tunitstock set l_current_amount = l_current_amount - ?1, l_usable_amount = "
                                   "l_usable_amount - ?1, l_sale_amount = l_sale_amount + ?1, en_sale_balance = "
                                   "en_sale_balance + ?2, en_sale_fee = en_sale_fee + ?3, en_current_cost = "
                                   "en_current_cost + ?4, l_max_realdeal_serial_no = ?5 where l_unit_id = ?6"))
                        .bindAll({amount, money, f.fee, f.cost, f.deal, f.unitId})
                        .execute();
            } else if (o.buy) {
                f.unitId = db.scalar(QStringLiteral("select coalesce(max(l_unit_id), 0) + 1 from tunitstock")).toLongLong();
                db.prepare(QStringLiteral(
                               "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                               "vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, "
                               "c_position_direction, c_stock_type, l_current_amount, l_buy_amount, en_buy_balance, "
                               "en_buy_fee, en_current_cost, l_max_realdeal_serial_no) values "
                               "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, '1', ?12, ?13, ?13, ?14, ?15, ?16, ?17)"))
                    .bindAll({f.unitId, today, f.fundId, f.assetId, f.combiId, f.interCode, o.market, o.report, o.holder,
                              o.seat, f.investType, o.stockType, amount, money, f.fee, f.cost, f.deal})
                    .execute();
            }
            // cash: a purchase pays money and fee, a sale receives money less fee
            db.prepare(QStringLiteral("update tassetday set en_current_cash = en_current_cash + ?1 where l_asset_id = ?2 "
                                      "and vc_currency_no = coalesce((select vc_currency_no from tstockinfo where "
                                      "vc_inter_code = ?3), 'CNY')"))
                .bindAll({o.buy ? -(money + f.fee) : money - f.fee, f.assetId, f.interCode})
                .execute();
            fills.push_back(f);
        }
        tx.commit();
    }
    PublishDeals(office, fills);
    return int(fills.size());
}

}  // namespace orderbook

void InstallUnitStockServices(BackOffice& office)
{
    office.services().add(QStringLiteral("svc_daq_unitstock"),
                          [&office](const ServiceRequest& r) { return DaqUnitStock(office, r); });
}
