#pragma once
// The loan monitor benches' desk: Units units of account 7 (from 100000, each with its day's
// cash) lent to Borrowers borrowers (from 1000); operator 3 holds the query right on every
// eleventh unit and query and trade on the rest. Each bench books its own loans on them.
// Header only, like benchsupport.h.

#include "testing/backoffice_fixture.h"

#include <QString>

namespace bench_support {

inline void SeedLoanDesk(testing_support::BackOfficeFixture& bo, int Units, int Borrowers)
{
    bo.exec(QStringLiteral("insert into tloanborrower (l_borrower_id, l_company_no, vc_borrower_name) "
                           "with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "select 1000 + i, 1, 'B' || i from n")
                .arg(Borrowers - 1));
    bo.exec(QStringLiteral("insert into tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) "
                           "with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "select 100000 + i, 7, 'L' || i, '1' from n")
                .arg(Units - 1));
    bo.exec(QStringLiteral("insert into tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash) "
                           "select CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER), 7, l_asset_id, 'CNY', "
                           "100000 + (l_asset_id % 7) * 50000 from tasset where l_asset_id >= 100000"));
    bo.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) "
                           "select 3, '2', 7, l_asset_id, 0, case when l_asset_id % 11 = 0 then '1' else '12' end "
                           "from tasset where l_asset_id >= 100000"));
}

}  // namespace bench_support
