#pragma once
// lina's compact futures desk for the Lite ticket benches: her margin-loan units of account 7,
// which hold no futures, left out of her rights, lina logged in and the caches the tickets read.

#include "testing/bench/benchsupport.h"
#include "testing/bench/futuresunitsdesk.h"
#include "framework/data/common/memstoreinterface.h"
#include "testing/backoffice_fixture.h"

#include <QString>

namespace lina_lite_desk {

inline bool Prepare(testing_support::BackOfficeFixture& bo)
{
    bo.exec(QStringLiteral("delete from topfundright where l_operator_no = 3 and l_fund_id = 7"));
    if (!bench_support::LogInAsOperator(bo, 3))
        return false;
    RefreshMemStore(bench_support::kFuturesDeskTables);
    return true;
}

}  // namespace lina_lite_desk
