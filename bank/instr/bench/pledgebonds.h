/*
 * Fills three tables with matching rows for a numbered series of bonds: the security, its bond
 * properties and the holding. The three inserts share one recursive number series, and the code
 * built from each number ties the rows together. The holding takes its date from tsysteminfo, so
 * that row must exist first.
 */
#pragma once
// The repo benches' pledgeable bonds: Count interbank bonds at one custodian, each held by the
// fixed-income unit of fund 1 with Face of face value at a cost of 100 a piece.

#include "backoffice/core/database.h"
#include "testing/backoffice_fixture.h"

#include <QString>

namespace pledge_bonds {

// Uses plain inserts with fixed codes and unit ids, so it is meant to run once per database.
inline void Seed(testing_support::BackOfficeFixture& bo, int Count, qint64 Face)
{
    // The series starts at 0 and stops at Count - 1: 50 gives the bound 49 and the numbers 0 to
    // 49. Row 0 is there whatever the bound, so Count should be at least 1.
    const QString n =
        QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) ").arg(Count - 1);
    bo.office().database().exec(
        n +
        QStringLiteral("insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, "
                       "vc_pinyin, l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status, c_asset_class, "
                       "l_buy_unit, l_sell_unit, vc_currency_no) select 'P' || (100000 + i) || 'IB', 'P' || (100000 + i), "
                       "'质押债' || i, '5', '2', 'ZYZ', 1, 100, 100, 20240101, '1', '3', 1, 1, 'CNY' from n"));
    bo.office().database().exec(
        n +
        QStringLiteral("insert into tbondproperty (vc_inter_code, en_face_rate, l_begin_date, l_end_date, "
                       "c_pay_interest_type, l_pay_times, c_status, c_interest_flag, en_interest, c_net_price, c_trustee) "
                       "select 'P' || (100000 + i) || 'IB', 0.03, 20240101, 20340101, '1', 1, '1', '1', 0, '1', '1' "
                       "from n"));
    // One Face value fills the begin, current and usable amounts, so the whole holding is free to
    // pledge. The cost is computed in 64 bits: 100000000 times 100 is 10000000000, which would not
    // fit in 32.
    bo.office().database().exec(
        n +
        QStringLiteral("insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, "
                       "c_market_no, vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, "
                       "c_position_direction, l_begin_amount, l_current_amount, l_usable_amount, en_current_cost, "
                       "en_untransfered_invest) select 800000 + i, (select l_init_date from tsysteminfo), 1, 12, 121, "
                       "'P' || (100000 + i) || 'IB', '5', 'P' || (100000 + i), 'HOLDER5', 'SEAT5', '1', '1', %1, "
                       "%1, %1, %2, %2 from n")
            .arg(Face)
            .arg(Face * 100));
}

}  // namespace pledge_bonds
