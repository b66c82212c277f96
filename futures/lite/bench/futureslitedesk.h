#pragma once
// What the compact futures desk's ticket benches push to their tickets.

#include "futures/services/futurepublic.h"

namespace bench_support {

// M2705's quote as the desk pushes it: limits, book and last all known.
inline futures::TFutureQuoteRecord MealQuote()
{
    futures::TFutureQuoteRecord q{};
    q[3] = 2890;
    q[6] = 2889;
    q[7] = 12;
    q[8] = 2891;
    q[9] = 9;
    q[10] = 2880;
    q[15] = 3030;
    q[16] = 2730;
    return q;
}

}  // namespace bench_support
