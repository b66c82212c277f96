// The batch route at desk scale, against an in-process back office: a 1,000-line instruction
// issued on loopback (the service's own time from the journal beside it), and its tag text
// built and read again as the back office reads it.
//   ./bench_instrissue --benchmark_filter=Issue
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/ui/business/k5public.h"
#include "instructions/engine/instrissue.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <memory>
#include <vector>

using namespace instructions;

namespace {

constexpr int kCombis = 200, kCodes = 500, kLines = 1000;

testing_support::BackOfficeFixture* g_bo = nullptr;

struct Instruction {
    IN_DIRECT head;
    std::vector<std::unique_ptr<IN_DAILYSTOCK>> lines;
    OUT_INSTRUCTION out;
};

// Each of the 500 codes in two combinations.
std::unique_ptr<Instruction> Make()
{
    auto in = std::make_unique<Instruction>();
    const int today = GetFundBusinessDate(1);
    in->head.l_temp_no = 1;
    in->head.l_fund_id = 1;
    in->head.l_basecombi_id = 100000;
    in->head.c_instruction_type = QStringLiteral("1");
    in->head.c_busin_class = QStringLiteral("1");
    in->head.l_begin_date = in->head.l_end_date = today;
    in->head.l_begin_time = 93000;
    in->head.l_end_time = 150000;
    in->head.c_judge_availablebalance = QStringLiteral("0");
    in->head.c_judge_availableamount = QStringLiteral("0");
    for (int i = 0; i < kLines; ++i) {
        auto s = std::make_unique<IN_DAILYSTOCK>();
        s->vc_inter_code = QStringLiteral("B%1SS").arg(100000 + i % kCodes);
        s->c_entrust_direction = QStringLiteral("1");
        s->c_market_no = QStringLiteral("1");
        s->l_amount = 100;
        s->en_price1 = 8;
        s->c_invest_type = QStringLiteral("1");
        s->l_fund_id = 1;
        s->l_basecombi_id = 100000 + i % kCombis;
        in->lines.push_back(std::move(s));
    }
    return in;
}

void IssueBatch1000(benchmark::State& state)
{
    double serviceMs = 0, issueMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto in = Make();
        TBatchInstrDirect batch(1);
        batch.front().Head = &in->head;
        for (auto& l : in->lines)
            batch.front().Stocks.push_back(l.get());
        batch.front().Result = &in->out;
        g_bo->office().journal().clear();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const int rc = ValidateAndBatchDirect(batch, 1, false, QStringLiteral("0"), false, QStringLiteral("1"));
        issueMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        if (rc != 0 || in->out.l_daily_instruction_no <= 0) {
            state.SkipWithError(in->out.ErrMsg.toStdString().c_str());
            break;
        }
        for (const JournalEntry& e : g_bo->office().journal().entries())
            if (e.service == QLatin1String("bch_dailydirect"))
                serviceMs += e.micros / 1000.0;
        state.ResumeTiming();
    }
    // means over the passes: the issue beside the service's own time
    state.counters["service_ms"] = serviceMs / double(state.iterations());
    state.counters["to_service"] = serviceMs > 0 ? issueMs / serviceMs : 0;
}
BENCHMARK(IssueBatch1000)->Unit(benchmark::kMillisecond);

// The request's tag text, then the instruction and its lines read back from it.
void TagText1000(benchmark::State& state)
{
    auto in = Make();
    for (auto _ : state) {
        TInBatchInstrDirect request;
        request.Header.l_instr_count = 1;
        auto one = std::make_unique<TInInstrDirect>();
        one->Head = &in->head;
        for (auto& l : in->lines)
            one->Stocks.push_back(l.get());
        request.Instructions.push_back(std::move(one));
        const QString text = request.GetPackageText();
        const TkwPackage package = TkwPackage::CreateFromText(text);
        QString value;
        package.GetValue(u"Instruction0", value);
        IN_DIRECT head;
        TagTextToObject(value, &head);
        const TkwPackage inner = TkwPackage::CreateFromText(value);
        int lines = 0;
        for (int k = 0; k < inner.Count(); ++k)
            if (inner.Item(k).Name.startsWith(QLatin1String("stock"))) {
                IN_DAILYSTOCK line;
                DelimitedTextToObject(inner.Item(k).Value, &line, QLatin1Char('|'));
                ++lines;
            }
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(TagText1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    g_bo->office().database().exec(
        QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                       "insert into tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) select 100000 + i, 1, "
                       "'单元' || i, '1' from n")
            .arg(kCombis - 1));
    g_bo->office().database().exec(
        QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                       "insert into tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) "
                       "select 100000 + i, 1, 100000 + i, 'B' || i, '组合' || i, '1' from n")
            .arg(kCombis - 1));
    g_bo->office().database().exec(
        QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                       "insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, "
                       "vc_pinyin, l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status) select 'B' || "
                       "(100000 + i) || 'SS', 'B' || (100000 + i), '证券' || i, '1', '0', 'ZQ', 100, 8, 1, 20100104, '1' "
                       "from n")
            .arg(kCodes - 1));
    bench_support::UnitRightsFollowFundRights(bo.office().database());
    RefreshMemStore(QStringLiteral("tasset,tcombi,tfundinfo,tstockinfo,tsysparameter,tentrustdirection,topfundright"));
    return bench_support::RunJoined(argc, argv);
}
