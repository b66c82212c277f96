#pragma once
// Zhangwei's multi-account desk at scale for the multi-account benches: Accounts accounts that
// may trade 600000 in account mode 2, their units (the first account BigAccountUnits of them,
// the others sharing the rest) with one combination, holder and a day's cash each, all in his
// rights; the caches reloaded.

#include "backoffice/core/database.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/controls/containers.h"
#include "orders/desk/multisingleentgrid.h"

#include <QString>

#include <memory>

namespace bench_support {

inline void SeedMultiAccountDesk(Database& db, int Accounts, int Units, int BigAccountUnits)
{
    const QString today = QStringLiteral("CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER)");
    db.exec(QStringLiteral("update tcompanyinfo set c_account_mode = '2'"));
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, "
                           "vc_market_list, c_fund_status, l_broker_channel) select 1000 + i, 'B' || i, '账户' || i, 1, "
                           "%2, '12', '1', 1 from n")
                .arg(Accounts - 1)
                .arg(today));
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) select 100000 + i, "
                           "case when i < %2 then 1000 else 1001 + (i - %2) * %3 / %4 end, '单元' || i, '1' from n")
                .arg(Units - 1)
                .arg(BigAccountUnits)
                .arg(Accounts - 1)
                .arg(Units - BigAccountUnits));
    db.exec(QStringLiteral("insert into tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) "
                           "select l_asset_id, l_fund_id, l_asset_id, 'C' || l_asset_id, '组合' || l_asset_id, '1' "
                           "from tasset where l_asset_id >= 100000"));
    db.exec(
        QStringLiteral("insert into tentruststockholder (l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id, c_status) "
                       "select l_fund_id, '1', 'B9' || l_fund_id, '23560', '1' from tfundinfo where l_fund_id >= 1000"));
    db.exec(QStringLiteral("insert into tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, "
                           "en_begin_cash) select %1, l_fund_id, l_asset_id, 'CNY', 1000000 + l_asset_id % 97 * 10000, "
                           "1000000 from tasset where l_asset_id >= 100000")
                .arg(today));
    db.exec(QStringLiteral("delete from topfundright where l_operator_no = 2"));
    db.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) "
                           "select 2, '2', l_fund_id, l_asset_id, 0, '12' from tasset where l_asset_id >= 100000"));
    RefreshMemStore(QStringLiteral("tasset,tcombi,tfundinfo,tcompanyinfo,tstockinfo,tstocktype,tentruststockholder,"
                                   "tbrokerchannel,tchannelroute,topfundright,taccountgroup"));
}

// The grid on its own panel, its rows loaded for Info with channels, availability and buy
// capacity.
inline orders::TfrmMultiSingleEntGrid* OpenMultiAccountGrid(std::unique_ptr<TPanel>& Panel,
                                                            const orders::TMultiEntrustInfo& Info)
{
    Panel = std::make_unique<TPanel>();
    Panel->resize(1200, 600);
    orders::TfrmMultiSingleEntGrid* grid = orders::CreateMultiSingleEntGrid(Panel.get(), nullptr);
    Panel->show();
    grid->LoadAccountRows(Info);
    grid->FillChannelsAndHolders(Info);
    grid->StoreInfoAndQueryAvailability(Info);
    grid->RefreshBuyCapacity(Info);
    return grid;
}

}  // namespace bench_support
