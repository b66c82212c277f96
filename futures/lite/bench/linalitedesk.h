#pragma once
// lina's compact futures desk for the Lite ticket benches: her margin-loan units of account 7,
// which hold no futures, left out of her rights, lina logged in and the caches the tickets read.

#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "testing/backoffice_fixture.h"

#include <QString>

namespace lina_lite_desk {

inline bool Prepare(testing_support::BackOfficeFixture& bo)
{
    bo.exec(QStringLiteral("delete from topfundright where l_operator_no = 3 and l_fund_id = 7"));
    if (!bench_support::LogInAsOperator(bo, 3))
        return false;
    RefreshMemStore(QStringLiteral(
        "tfuturesinfo,tfuturekind,tfuturepriceinterval,tstockinfo,toperconfigure,topfundright,tdictionary,tstocktype,"
        "tcombi,tasset,tfundinfo,tentruststockholder,tbrokerchannel,tchannelroute,tcompanyinfo,tcurrencyinfo,"
        "topmenurights,tentrustdirection,tmarketdirection,tsysparameter,toperator,tmarketinfo,tentrustpricetype,"
        "tpricetypeinfo,tbondproperty,ttradeseat,tpriceinterval,tbusinessdealconfig"));
    return true;
}

}  // namespace lina_lite_desk
