#pragma once
// The instruction windows' push bench: Pushes 1007 rows for the versions 1000000.. in turn (each
// a modification of 100 shares of 600036SS worth 1,000 on the combination Combi), published to
// the operator from the UI thread's timer as the back office would, each timed in the window's
// own handler. Header only, like benchsupport.h.

#include "framework/data/middleware/layouts/pushinterface.h"
#include "testing/bench/benchsupport.h"
#include "testing/pushbody.h"

#include <QString>

#include <vector>

namespace bench_support {

// Counters: the pushes applied and the handler's median and 99th-percentile milliseconds.
template <class Subscriber>
void TimeVersionPushes(benchmark::State& state, Subscriber& subscriber, BackOffice& office, int Versions, int Pushes,
                       int PushesPerTick, int TickMs, int Combi, int OperatorNo)
{
    std::vector<double> ms = TimePushes(subscriber, Pushes, PushesPerTick, TickMs, [&](int sent) {
        pushes::TPUSH_INSTRENTRUST r;
        r.l_daily_instruction_no = 1000000 + sent % Versions;
        r.l_index_daily_modify = 1;
        r.c_modify_flag = QStringLiteral("1");
        r.l_amount = 100;
        r.en_balance = 1000;
        r.l_basecombi_id = Combi;
        r.vc_inter_code = QStringLiteral("600036SS");
        office.publish(QStringLiteral("1007"), QStringLiteral("l_operator_no=%1").arg(OperatorNo),
                       testing_support::PushBody(std::vector{r}));
    });
    state.counters["applied"] = double(ms.size());
    state.counters["p50_ms"] = Percentile(ms, 0.5);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
}

}  // namespace bench_support
