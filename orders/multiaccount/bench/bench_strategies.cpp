// The strategy editors over an in-process back office as zhangwei: 1,000 trade strategies with
// their rules listed by the editor (LoadStrategies and LoadStrategyDetail) beside SQLite stepping
// the same joins; the weights of one strategy over a 2,000-account tree; a 2,000-account strategy
// saved through "svc_strategys" on loopback.
//   ./bench_strategies --benchmark_filter=Weights
#include "testing/bench/benchsupport.h"
#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "orders/multiaccount/frmmesfundinfo.h"
#include "orders/multiaccount/frmmespriceamount.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

// Points at the fixture on main's stack and is set before the benchmarks run.
testing_support::BackOfficeFixture* office = nullptr;

// The trade strategies take ids 10000 to 10999. The wide strategy's 9000 lies below them, so the
// condition l_strategy_id >= 10000 in main cannot give it a trade rule.
constexpr int kTradeFirst = 10000;
constexpr int kWideStrategy = 9000;

void List1000TradeStrategiesWithRules(benchmark::State& state)
{
    // Built once outside the loop, so the cost of creating the form is not measured, only the two
    // loads.
    orders::TfrmMESPriceAmount form;
    for (auto _ : state) {
        form.LoadStrategies();
        form.LoadStrategyDetail();
    }
    // Both counters should reach at least 1,000, as main seeds one rule for each strategy. A lower
    // figure means the lists were not filled.
    state.counters["strategies"] = form.qryStrategy->RecordCount();
    state.counters["rules"] = form.kwqryTradeStr->RecordCount();
}
BENCHMARK(List1000TradeStrategiesWithRules)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

// The two statements the editor sends, stepped on the back office's own connection.
void SqliteSteppingTheSameJoins(benchmark::State& state)
{
    Database& db = office->office().database();
    // Shared by both statements, and matched by the columns main fills: type 2, creator 2, and 1
    // for both c_oper_type and c_effect_type. A change to that seed has to be made here too, or
    // the reference steps over no rows.
    const QString filter = QStringLiteral("tsr.c_strategy_type = '2' and tsr.l_coperator_no = 2 and "
                                          "tsr.c_oper_type = '1' and tsr.c_effect_type = '1'");
    const QString list = QStringLiteral("select tsr.l_strategy_id, tsr.l_strategy_no, tsr.vc_strategy_name, "
                                        "tsr.c_strategy_type, tsr.vc_memo, tsr.l_coperator_no, tsr.d_createtime, "
                                        "tsr.l_moperator_no, tsr.d_modifytime, tsr.c_oper_type from TSTRATEGYS tsr where ") +
                         filter + QStringLiteral(" order by tsr.l_strategy_no");
    const QString rules = QStringLiteral("select t.l_tradestr_id, t.l_strategy_id, t.vc_amount_mode, t.vc_price_mode, "
                                         "t.vc_amount_distru, t.en_amount_max, t.vc_amount_hangqin, t.vc_price_shanghai, "
                                         "t.vc_price_shenzhen, t.vc_price_hangqin, t.l_splamtstr_id from TTRADESTRATEGY t "
                                         "join TSTRATEGYS tsr on tsr.l_strategy_id = t.l_strategy_id where ") +
                          filter;
    int rows = 0;
    for (auto _ : state) {
        // Reset in each pass so that the counter shows the rows of one pass over both statements
        // and not their sum over the run.
        rows = 0;
        for (const QString& sql : {list, rules}) {
            // Prepared anew in each pass, so parsing and planning count towards the reference
            // time.
            Statement s = db.prepare(sql);
            while (s.step()) {
                // Stepping alone would leave the columns unread. Each is fetched as text, as a
                // reader of the rows would need, and handed to DoNotOptimize so that the fetch is
                // not dropped.
                for (int c = 0; c < s.columnCount(); ++c)
                    benchmark::DoNotOptimize(s.text(c));
                ++rows;
            }
        }
    }
    state.counters["rows"] = rows;
}
BENCHMARK(SqliteSteppingTheSameJoins)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

void LoadStrategyWeightsOver2000Accounts(benchmark::State& state)
{
    orders::TfrmMESFundInfo form;
    // The tree and the strategies are loaded once, outside the timing; the loop then measures only
    // laying the weights of one strategy over that tree.
    form.LoadAccountTree();
    form.LoadStrategyDetail();
    for (auto _ : state)
        form.LoadStrategyWeights(kWideStrategy);
    // Ticked counts as 0 or 1 in the sum. The wide strategy covers 2,000 units, which is the
    // figure to hold the counter against.
    int ticked = 0;
    for (const orders::TAccountWeight& w : form.AccountWeights())
        ticked += w.Ticked;
    state.counters["ticked"] = ticked;
}
BENCHMARK(LoadStrategyWeightsOver2000Accounts)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

// The editor's own request: the head and 2,000 account rows, packed, sent and answered.
class TBenchFundInfo : public orders::TfrmMESFundInfo {
public:
    using orders::TfrmMESFundInfo::CallStrategyService;
};

void Save2000AccountStrategyOnLoopback(benchmark::State& state)
{
    TBenchFundInfo form;
    Database& db = office->office().database();
    std::vector<orders::TFUNDSTRATEGY> rows;
    // Selects the units of accounts 1000 to 1099 that main seeds. The rows are gathered before the
    // loop, so reading them is not part of the save time.
    Statement s = db.prepare(QStringLiteral("select l_fund_id, l_asset_id from tasset where l_fund_id >= 1000"));
    while (s.step()) {
        orders::TFUNDSTRATEGY r;
        r.l_strategy_id = kWideStrategy;
        r.l_fund_id = s.value(0).toInt();
        r.l_asset_id = s.value(1).toInt();
        // Equal weights within an account: it has 20 units of weight 1, so the real share of each
        // is 1 / 20 = 0.05. These are the figures main seeds, so a save sends the weights the
        // strategy already has.
        r.en_normal_weight = 1;
        r.en_real_weight = 0.05;
        rows.push_back(r);
    }
    orders::TSTRATEGYS head;
    head.c_action = QStringLiteral("2");
    head.c_strategy_type = QStringLiteral("1");
    head.c_oper_type = QStringLiteral("1");
    head.c_effect_type = QStringLiteral("1");
    // The id of a strategy that exists already, so the passes repeat a save of the same strategy
    // instead of adding one each time.
    head.l_strategy_id = kWideStrategy;
    head.vc_strategy_name = QStringLiteral("两千单元");
    int newId = 0;
    for (auto _ : state) {
        // The callback adds the account rows to the request, so packing 2,000 of them is measured
        // in each pass along with the sending and the answer.
        if (!form.CallStrategyService(
                head,
                [&rows](TBizPacker& p) {
                    // The dataset has to be opened before its rows are put into it.
                    p.AddDataset(QStringLiteral("TFUNDSTRATEGY"));
                    TObjectRowPacker packer(&p, orders::TFUNDSTRATEGY(), 12);
                    for (const auto& r : rows)
                        packer.Put(r);
                },
                newId)) {
            // SkipWithError only marks the run as failed; the break is what leaves the loop.
            state.SkipWithError("the save failed");
            break;
        }
    }
    state.counters["accounts"] = double(rows.size());
}
BENCHMARK(Save2000AccountStrategyOnLoopback)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    office = &bo;
    // 1,000 of zhangwei's trade strategies, each with its rule.
    bo.exec(QStringLiteral("insert into TSTRATEGYS (l_strategy_id, l_strategy_no, vc_strategy_name, c_strategy_type, "
                           "vc_memo, l_coperator_no, d_createtime, c_oper_type, l_company_no, c_effect_type) with "
                           "recursive n(i) as (select 0 union all select i + 1 from n where i < 999) select %1 + i, i, "
                           "'交易策略' || i, '2', '', 2, '2026-01-05 09:00:00', '1', 1, '1' from n")
                .arg(kTradeFirst));
    // Selects from the strategies just inserted, so it must come after them and gives one rule to
    // each.
    bo.exec(QStringLiteral("insert into TTRADESTRATEGY (l_strategy_id, vc_amount_mode, vc_price_mode, vc_amount_distru, "
                           "vc_amount_hangqin, vc_price_hangqin) select l_strategy_id, '2', '2', '4', '1', '13|60,1|40,' "
                           "from TSTRATEGYS where l_strategy_id >= %1")
                .arg(kTradeFirst));
    // 100 type 8 accounts of 20 units each that zhangwei trades, and a strategy over all of them.
    bo.exec(QStringLiteral("insert into tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, "
                           "vc_market_list, c_fund_status, c_fund_type) with recursive n(i) as (select 0 union all select "
                           "i + 1 from n where i < 99) select 1000 + i, 'B' || i, '基准账户' || i, 1, "
                           "CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER), '12', '1', '8' from n"));
    // Integer division puts 20 units in a row into one account: i = 45 gives unit 100045 in
    // account 1002, and 2,000 units fill accounts 1000 to 1099.
    bo.exec(QStringLiteral("insert into tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) with recursive n(i) as "
                           "(select 0 union all select i + 1 from n where i < 1999) select 100000 + i, 1000 + i / 20, "
                           "'单元' || i, '1' from n"));
    // One right for each seeded unit, granted to operator 2, who logs in below. It reads tasset,
    // so the units have to be there already.
    bo.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, "
                           "vc_rights) select 2, '2', l_fund_id, l_asset_id, 0, '12' from tasset where l_fund_id >= 1000"));
    bo.exec(QStringLiteral("insert into TSTRATEGYS (l_strategy_id, l_strategy_no, vc_strategy_name, c_strategy_type, "
                           "l_coperator_no, c_oper_type, l_company_no, c_effect_type) values (%1, 0, '两千单元', '1', 2, "
                           "'1', 1, '1')")
                .arg(kWideStrategy));
    // Takes in each of the 2,000 units, so the strategy spans the whole seeded tree.
    bo.exec(QStringLiteral("insert into TFUNDSTRATEGY (l_strategy_id, l_fund_id, l_asset_id, en_normal_weight, "
                           "en_real_weight) select %1, l_fund_id, l_asset_id, 1, 0.05 from tasset where l_fund_id >= 1000")
                .arg(kWideStrategy));
    // Operator 2 is the creator written into the seeded strategies, and the reference statements
    // filter on the same number.
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    // Comes after the last insert, so that the tables held in memory include the seeded accounts
    // and units.
    RefreshMemStore(QStringLiteral("tfundinfo,tasset,tcompanyinfo,toperator,topmenurights"));
    return bench_support::RunJoined(argc, argv);
}
