#pragma once
// A futures account of lina's without a futures holder, of two units, beside her bond fund's
// unit: three futures units of two accounts for the multi-account window, with IF2701 long and
// short in the first new unit, net values, and her account strategy over the three weighted 1,
// 1, 2. The demo leaves it out: her other futures desks are built on her one futures unit.

#include "testing/backoffice_fixture.h"

#include <QString>

namespace multifuture_testing {

inline void AddFuturesAccountWithoutHolder(testing_support::BackOfficeFixture& bo)
{
    const QString today = QStringLiteral("cast(strftime('%Y%m%d', 'now', 'localtime') as integer)");
    bo.exec(QStringLiteral("insert into tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, "
                           "l_day_switch_time, c_day_mode, vc_market_list, en_total_asset, c_fund_status, "
                           "l_broker_channel) values (9, 'HY009', '恒远期货策略', 1, %1, 0, '1', '7', 0, '1', 2)")
                .arg(today));
    bo.exec(QStringLiteral("insert into tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) values "
                           "(97, 9, '期货策略-主单元', '1'), (98, 9, '期货策略-二单元', '1')"));
    bo.exec(
        QStringLiteral("insert into tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) "
                       "values (971, 9, 97, 'ZH971', '期货策略组合', '1'), (981, 9, 98, 'ZH981', '期货策略二组合', '1')"));
    bo.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, "
                           "vc_rights) values (3, '2', 9, 97, 0, '2'), (3, '2', 9, 98, 0, '2'), (1, '1', 9, 0, 0, '12'), "
                           "(1, '2', 9, 97, 0, '12'), (1, '2', 9, 98, 0, '12')"));
    bo.exec(QStringLiteral("insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                           "vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, "
                           "c_position_direction, c_position_flag, c_stock_type, l_begin_amount, l_current_amount, "
                           "l_usable_amount, en_current_cost, en_untransfered_invest) values "
                           "(12361, %1, 9, 97, 971, 'IF2701ZJ', '7', 'IF2701', '', '', 'a', '1', '1', '0', 2, 2, 2, "
                           "2347560, 2347560), (12362, %1, 9, 97, 971, 'IF2701ZJ', '7', 'IF2701', '', '', 'a', '2', '2', "
                           "'0', 4, 4, 4, 4695120, 4695120)")
                .arg(today));
    bo.exec(QStringLiteral("insert into tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, "
                           "en_begin_cash, en_tn_cash, en_stock_asset, en_bond_asset) values (%1, 9, 97, 'CNY', 15000000, "
                           "15000000, 0, 0, 0), (%1, 9, 98, 'CNY', 5000000, 5000000, 0, 0, 0)")
                .arg(today));
    bo.exec(QStringLiteral("update TSTRATEGYS set vc_strategy_name = '期货三单元' where l_strategy_id = 61"));
    bo.exec(QStringLiteral("insert into TFUNDSTRATEGY (l_fundstr_id, l_strategy_id, l_fund_id, l_asset_id, "
                           "en_normal_weight, en_real_weight) values (62, 61, 9, 97, 1, 25), (63, 61, 9, 98, 2, 50)"));
}

}  // namespace multifuture_testing
