/*
 * Builds the desk in one pass of SQL, table by table, each step resting on the one before.
 * Accounts and units are counted out by recursive queries; combinations, day rows, holdings and
 * rights are then selected from tasset, so the units must be in place first. Those later steps
 * pick their units by l_asset_id >= 100000 alone.
 */
#pragma once
// The multi-account benches' desk: Accounts accounts of UnitsPerAccount units each (accounts
// from 1000, units and their combinations from 100000), each unit with cash, its day row and
// 10,000 shares of 600000, all of them chenjie's alone, the company in account mode 3.
// Header only, like benchsupport.h.

#include "backoffice/core/database.h"

#include <QString>

namespace bench_support {

inline void SeedMultiFundDesk(Database& db, int Accounts, int UnitsPerAccount)
{
    // An SQL expression spliced into the inserts as text, not a value: SQLite works it out there
    // as an integer of the form 20240315.
    const QString today = QStringLiteral("CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER)");
    db.exec(QStringLiteral("update tcompanyinfo set c_account_mode = '3'"));
    // The bound is the last index, hence Accounts - 1: for 3 accounts i runs 0, 1, 2 and gives
    // 1000 to 1002. The first select yields 0 before the bound is tested, so one row comes out
    // even for a count of zero.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, "
                           "vc_market_list, c_fund_status, en_fund_share) select 1000 + i, 'B' || i, '账户' || i, 1, %2, "
                           "'12', '1', 1000000 from n")
                .arg(Accounts - 1)
                .arg(today));
    // Integer division deals the units out in blocks: with 4 units per account, unit 100005 has i
    // = 5 and 5 / 4 = 1, so it belongs to account 1001.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) select 100000 + i, "
                           "1000 + i / %2, '单元' || i, '1' from n")
                .arg(Accounts * UnitsPerAccount - 1)
                .arg(UnitsPerAccount));
    db.exec(QStringLiteral("insert into tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) "
                           "select l_asset_id, l_fund_id, l_asset_id, 'C' || l_asset_id, '组合' || l_asset_id, '1' "
                           "from tasset where l_asset_id >= 100000"));
    // The remainder is taken before the multiplication, so cash varies from unit to unit: 100000 %
    // 97 is 90, which gives 1000000 + 900000 = 1900000.
    db.exec(QStringLiteral("insert into tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, "
                           "en_begin_cash, en_stock_asset) select %1, l_fund_id, l_asset_id, 'CNY', "
                           "1000000 + l_asset_id % 97 * 10000, 1000000, 78500 from tasset where l_asset_id >= 100000")
                .arg(today));
    // The base combination is the unit's own number, which holds because each combination above
    // took its unit's id.
    db.exec(QStringLiteral("insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                           "vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, c_invest_type, "
                           "c_position_direction, l_current_amount, l_usable_amount, en_current_cost) select "
                           "800000 + l_asset_id, %1, l_fund_id, l_asset_id, l_asset_id, '600000SS', '1', '600000', "
                           "'B8801', '1', '1', 10000, 10000, 76000 from tasset where l_asset_id >= 100000")
                .arg(today));
    // Operator 5's earlier rights go first, leaving just the unit rows inserted next.
    db.exec(QStringLiteral("delete from topfundright where l_operator_no = 5"));
    db.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) "
                           "select 5, '2', l_fund_id, l_asset_id, 0, '12' from tasset where l_asset_id >= 100000"));
}

}  // namespace bench_support
