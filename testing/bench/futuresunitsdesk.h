#pragma once
// Lina's futures desk at scale for the futures benches: Units futures units, five to an account
// (accounts 6001 on, units 60000 on), each with a portfolio, her rights, a holder on the
// financial futures market and a day's cash; her own units left out of her rights.

#include "backoffice/feed/quotefeed.h"
#include "testing/bench/benchsupport.h"

#include <QString>

#include <functional>

namespace bench_support {

// What the futures desks read from the caches.
inline const QString kFuturesDeskTables = QStringLiteral(
    "tfuturesinfo,tfuturekind,tfuturepriceinterval,tstockinfo,toperconfigure,topfundright,tdictionary,tstocktype,"
    "tcombi,tasset,tfundinfo,tentruststockholder,tbrokerchannel,tchannelroute,tcompanyinfo,tcurrencyinfo,"
    "topmenurights,tentrustdirection,tmarketdirection,tsysparameter,toperator,tmarketinfo,tentrustpricetype,"
    "tpricetypeinfo,tbondproperty,ttradeseat,tpriceinterval,tbusinessdealconfig");

// What the futures pre-entrust and query windows read from the caches.
inline const QString kFuturesQueryTables = QStringLiteral(
    "tfuturesinfo,tfuturekind,tfuturepriceinterval,tstockinfo,toperconfigure,topfundright,tdictionary,tstocktype,"
    "tcombi,tasset,tfundinfo,tentruststockholder,tcompanyinfo,tcurrencyinfo,topmenurights,tentrustdirection,"
    "tmarketdirection,tsysparameter,toperator,tmarketinfo,tentrustpricetype,tpricetypeinfo,tpriceinterval");

// The desk's tables with the holders of tstockholder and the units' day cash.
inline const QString kFuturesTicketTables = kFuturesDeskTables + QStringLiteral(",tstockholder,tassetday");

// A fixed-clock feed of IF2701 alone at 3,480 in minute 100, on a port of its own.
inline QuoteFeedOptions IF2701Feed()
{
    QuoteFeedOptions o;
    o.port = 0;
    o.clock = FeedClockMode::Fixed;
    o.minute = 100;
    o.ticksPerSecond = 0;
    o.securities.push_back(
        {QStringLiteral("7"), QStringLiteral("IF2701"), QStringLiteral("沪深300指数期货2701"), 3480000, 1});
    return o;
}

// StockholderRows: the holders also in tstockholder (the multi-account desk reads them there).
inline void SeedFuturesUnits(testing_support::BackOfficeFixture& bo, int Units, double UnitCash, bool StockholderRows)
{
    const QString today = QStringLiteral("cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer)");
    bo.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %2) "
                           "insert into tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, "
                           "l_day_switch_time, c_day_mode, vc_market_list, en_total_asset, c_fund_status, "
                           "l_broker_channel) select 6000 + i, 'FM' || i, '期货账户' || i, 1, %1, 0, '1', '7', 0, '1', 2 "
                           "from n")
                .arg(today)
                .arg(Units / 5));
    bo.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) "
                           "select 60000 + i, 6001 + i / 5, '期货单元' || i, '1' from n")
                .arg(Units - 1));
    bo.exec(QStringLiteral("insert into tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) "
                           "select l_asset_id * 10, l_fund_id, l_asset_id, 'FC' || l_asset_id, '期货组合', '1' from tasset "
                           "where l_asset_id >= 60000"));
    bo.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) "
                           "select 3, '2', l_fund_id, l_asset_id, 0, '12' from tasset where l_asset_id >= 60000"));
    bo.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) "
                           "select 3, '1', l_fund_id, 0, 0, '12' from tfundinfo where l_fund_id > 6000"));
    if (StockholderRows)
        bo.exec(QStringLiteral("insert into tstockholder (vc_stockholder_id, vc_stockholder_name, c_market_no, l_fund_id, "
                               "l_asset_id, vc_seat_id, c_status) select 'F9' || l_fund_id, vc_fund_name, '7', l_fund_id, "
                               "0, '0018', '1' from tfundinfo where l_fund_id > 6000"));
    bo.exec(
        QStringLiteral("insert into tentruststockholder (l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id, c_status) "
                       "select l_fund_id, '7', 'F9' || l_fund_id, '0018', '1' from tfundinfo where l_fund_id > 6000"));
    bo.exec(QStringLiteral("insert into tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, "
                           "en_begin_cash) select %1, l_fund_id, l_asset_id, 'CNY', %2, %2 from tasset "
                           "where l_asset_id >= 60000")
                .arg(today)
                .arg(UnitCash, 0, 'f', 0));
    // Lina's own three units keep out of the count.
    bo.exec(QStringLiteral("delete from topfundright where l_operator_no = 3 and c_layer = '2' and l_asset_id < 60000"));
}

// Each futures unit of SeedFuturesUnits holds 3 long lots (3 usable) of PerUnit of Contracts index
// futures on its account's holder: the unit's k-th holding is Prefix and four digits of
// (unit × PerUnit + k) mod Contracts, "ZJ" after it inside.
inline void SeedUnitHoldings(testing_support::BackOfficeFixture& bo, int PerUnit, int Contracts, const QString& Prefix)
{
    const QString today = QStringLiteral("cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer)");
    bo.exec(QStringLiteral("with recursive k(j) as (select 0 union all select j + 1 from k where j + 1 < %2) "
                           "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                           "vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, "
                           "c_position_direction, c_position_flag, l_current_amount, l_usable_amount) select "
                           "700000 + (l_asset_id - 60000) * %2 + j, %1, l_fund_id, l_asset_id, l_asset_id * 10, "
                           "'%4' || substr('0000' || (((l_asset_id - 60000) * %2 + j) % %3), -4) || 'ZJ', '7', "
                           "'%4' || substr('0000' || (((l_asset_id - 60000) * %2 + j) % %3), -4), 'F9' || l_fund_id, "
                           "'0018', 'a', '1', '1', 3, 3 from tasset, k where l_asset_id >= 60000")
                .arg(today)
                .arg(PerUnit)
                .arg(Contracts)
                .arg(Prefix));
}

// Count index futures on the financial exchange (kind IF, multiple 300, margin 0.12, last price
// 4,000), CodeOf(i) their report codes, "ZJ" after them their internal ones.
inline void SeedIndexFutures(testing_support::BackOfficeFixture& bo, int Count, const std::function<QString(int)>& CodeOf)
{
    QString sql;
    for (int i = 0; i < Count; ++i)
        sql += QStringLiteral(
                   "INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, "
                   "c_stock_type, l_amount_per_hand, en_last_price, c_status) VALUES ('%1ZJ', '%1', '合约%1', '7', "
                   "'0', 1, 4000, '1');\n"
                   "INSERT OR IGNORE INTO tfuturesinfo (vc_inter_code, c_market_no, vc_kind_code, en_multiple, "
                   "en_margin_ratio, l_last_trade_date) VALUES ('%1ZJ', '7', 'IF', 300, 0.12, 20271231);\n")
                   .arg(CodeOf(i));
    bo.exec(sql);
}

}  // namespace bench_support
