#pragma once
// The multi-asset combination window's bench desk: chenjie's account 40 of kUnits units, each
// holding kPerUnit securities and its cash, his default set over it by units (account mode 2),
// and kSets further sets, the default one with kRules price rules.

#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "orders/combi/frmmultiassetscombi.h"
#include "testing/backoffice_fixture.h"
#include "testing/modal.h"

#include <QStringList>

#include <cstdio>

namespace combitree_desk {

constexpr int kUnits = 100;
constexpr int kPerUnit = 50;
constexpr int kSets = 200;
constexpr int kRules = 100;

// Account 40 of chenjie with kUnits units, each holding the same kPerUnit copies of 600000
// (half of them in the bank industry) and its cash; his default set covers the account by
// units (account mode 2); 200 further sets, the default one with 100 price rules.
inline void SeedDesk(testing_support::BackOfficeFixture& bo)
{
    bo.exec(QStringLiteral(
        "update tcompanyinfo set c_account_mode = '2' where l_company_no = 1;"
        "insert into tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, vc_market_list, "
        "c_fund_status) values (40, 'HY040', '恒远压测账户', 1, CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER), "
        "'12', '1');"
        "insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) values "
        "(5, '1', 40, 0, 0, '12');"));
    bo.exec(
        QStringLiteral(
            "insert into tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) with recursive n(i) as (select 1 union all "
            "select i + 1 from n where i < %1) select 4000 + i, 40, '压测单元' || i, '1' from n;"
            "insert into tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) select "
            "l_asset_id * 10 + 1, 40, l_asset_id, 'ZH' || l_asset_id, '压测组合' || l_asset_id, '1' from tasset where "
            "l_fund_id = 40;"
            "insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) select 5, '2', "
            "40, l_asset_id, 0, '12' from tasset where l_fund_id = 40;"
            "insert into tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, en_stock_asset) select "
            "CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER), 40, l_asset_id, 'CNY', 1000000, 392500 from tasset "
            "where l_fund_id = 40;")
            .arg(kUnits));
    bo.exec(
        QStringLiteral(
            "insert or ignore into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, "
            "l_amount_per_hand, en_last_price, c_status, c_asset_class) with recursive n(i) as (select 0 union all select "
            "i + 1 from n where i < %1) select (620000 + i) || 'SS', (620000 + i) || '', '压测股' || i, '1', '0', 100, 7.85, "
            "'1', '1' from n;"
            "insert or ignore into ttradestock (l_serial_id, vc_inter_code) select 101, vc_inter_code from tstockinfo where "
            "vc_inter_code between '620000SS' and '620024SS';"
            "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "
            "vc_report_code, c_invest_type, c_stock_type, l_current_amount, l_usable_amount, en_current_cost, "
            "en_untransfered_invest) select 300000 + a.l_asset_id * 100 + s.i, CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") "
            "AS INTEGER), 40, a.l_asset_id, a.l_asset_id * 10 + 1, (620000 + s.i) || 'SS', '1', (620000 + s.i) || '', '1', "
            "'0', 1000, 1000, 7600, 7600 from tasset a, (with recursive n(i) as (select 0 union all select i + 1 from n "
            "where i < %1) select i from n) s where a.l_fund_id = 40;")
            .arg(kPerUnit - 1));
    QString rules;
    for (int r = 0; r < kRules; ++r)
        rules += QStringLiteral("1||%1|1|0|%2|0|,").arg(r % 10).arg(r % 9 + 1);
    bo.exec(
        QStringLiteral(
            "update TCOMBIINSTRPARAMSETS set c_default_param = '0' where l_operator_no = 5;"
            "insert into TCOMBIINSTRPARAMSETS (l_param_no, vc_param_name, c_default_param, vc_funds_id, c_all_funds, "
            "vc_layer_one, vc_layer_two, l_operator_no, l_company_no, c_param_type, vc_prices_set) values (9000, '压测', '1', "
            "'40', '0', '3', '8', 5, 1, '1', '%1');"
            "insert into TCOMBIINSTRPARAMSETS (l_param_no, vc_param_name, vc_funds_id, vc_layer_one, vc_layer_two, "
            "l_operator_no, l_company_no, c_param_type) with recursive n(i) as (select 1 union all select i + 1 from n "
            "where i < %2) select 8000 + i, '配置' || i, '4,5,6', '1', '7', 5, 1, '1' from n;")
            .arg(rules)
            .arg(kSets - 1));
    RefreshMemStore(QStringLiteral("tstockinfo,tfundinfo,tasset,tcombi,topfundright,tcompanyinfo,tcurrencyinfo,"
                                   "toperconfigure,tbusinessdealconfig,tmarketinfo,tdictionary"));
}

// The back office of the running benches, for their service times.
inline testing_support::BackOfficeFixture* g_office = nullptr;

// The benches over chenjie's window: logged in as him, the desk seeded, the window shown (any
// box it raises fails the run) and set in Window while they run.
inline int RunOverTheWindow(int argc, char** argv, orders::TfrmMultiAssetsCombi*& Window)
{
    testing_support::BackOfficeFixture bo;
    if (!bench_support::LogInAsOperator(bo, 5))
        return 1;
    SeedDesk(bo);
    orders::TfrmMultiAssetsCombi window;
    const QStringList boxes = testing_support::RefuseBoxesDuring([&] { window.FormShow(); });
    if (!boxes.isEmpty()) {
        fprintf(stderr, "%s\n", boxes.join(u'\n').toUtf8().constData());
        return 1;
    }
    Window = &window;
    g_office = &bo;
    const int rc = bench_support::RunJoined(argc, argv);
    g_office = nullptr;
    Window = nullptr;
    return rc;
}

}  // namespace combitree_desk
