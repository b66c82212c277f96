#pragma once
// The basket benches' shares: Lines Shanghai shares code(0).. (lot 100, price 10) in the back
// office, and the options of a quote feed for them (fixed clock, no ticks of its own).
// Header only, like benchsupport.h.

#include "backoffice/feed/quotefeed.h"
#include "testing/backoffice_fixture.h"

#include <QString>

namespace bench_support {

template <class CodeOf>
void SeedBasketShares(testing_support::BackOfficeFixture& bo, int Lines, const CodeOf& code)
{
    QString sql;
    for (int i = 0; i < Lines; ++i)
        sql += QStringLiteral(
                   "INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, "
                   "c_stock_type, l_amount_per_hand, en_last_price, c_status) VALUES ('%1SS', '%1', '样本%1', '1', "
                   "'0', 100, 10, '1');\n")
                   .arg(code(i));
    bo.exec(sql);
}

template <class CodeOf>
QuoteFeedOptions BasketFeedOptions(int Lines, const CodeOf& code)
{
    QuoteFeedOptions o;
    o.port = 0;
    o.clock = FeedClockMode::Fixed;
    o.ticksPerSecond = 0;
    for (int i = 0; i < Lines; ++i)
        o.securities.push_back({QStringLiteral("1"), code(i), QStringLiteral("样本"), 10000, 100});
    return o;
}

}  // namespace bench_support
