// The compact holdings pane's merge passes: a pass of 200 pushed deals (a tenth of a second at
// 2,000 pushes a second) over 2,000 holdings rows, each deal found by its six-field key.
#include "framework/data/query/kwdataset.h"
#include "futures/holdings/holdingmerge.h"

#include <benchmark/benchmark.h>

namespace {

using namespace futures;

// Builds the holdings table. The fields are all added before CreateDataSet, and the rows after it.
// The 2,000 rows are alike except for vc_inter_code, so that one key field tells them apart;
// fields not set in the loop are left as Append gives them.
void FillRows(TKwDataSet& rows)
{
    for (const char* f :
         {"l_asset_id",     "l_current_amount", "l_available_amount", "l_frozen_amount", "l_buy_amount",
          "l_multiple",     "L_KIND_NO",        "l_fund_id",          "l_combi_id",      "l_max_realdeal_serial_no",
          "l_total_buy",    "l_today_buy",      "l_total_sale",       "l_today_sale",    "en_current_cost",
          "en_buy_balance", "en_avg_buy_price", "en_avg_cost",        "en_dsyk",         "en_deposit_occupy",
          "en_last_price",  "en_buy_price1",    "en_sale_price1",     "en_ratio"})
        rows.AddField(QLatin1String(f), kwfield::ftFloat);
    for (const char* f : {"vc_stockholder_id", "c_invest_type", "c_position_flag", "vc_inter_code", "vc_bind_seat",
                          "vc_fund_name", "vc_combi_no", "vc_combi_name", "vc_report_code", "vc_stock_name", "c_market_no"})
        rows.AddField(QLatin1String(f), kwfield::ftString, 20);
    rows.CreateDataSet();
    for (int i = 0; i < 2000; ++i) {
        rows.Append();
        rows.FieldByName(QStringLiteral("l_asset_id")).SetValue(31);
        rows.FieldByName(QStringLiteral("l_current_amount")).SetValue(1000000);
        rows.FieldByName(QStringLiteral("l_multiple")).SetValue(10);
        rows.FieldByName(QStringLiteral("vc_stockholder_id")).SetValue(QStringLiteral("H1"));
        rows.FieldByName(QStringLiteral("c_invest_type")).SetValue(QStringLiteral("a"));
        rows.FieldByName(QStringLiteral("c_position_flag")).SetValue(QStringLiteral("1"));
        // Runs from C0 to C1999, and the deals below rely on this form to hit existing rows.
        rows.FieldByName(QStringLiteral("vc_inter_code")).SetValue(QStringLiteral("C%1").arg(i));
        rows.FieldByName(QStringLiteral("vc_bind_seat")).SetValue(QStringLiteral("S1"));
        rows.Post();
    }
}

void PassOfTwoHundredDeals(benchmark::State& state)
{
    TKwDataSet rows;
    FillRows(rows);
    THoldingMerge::TLookups look;
    // Answers for whatever code it is asked about. The deals below set neither holder nor seat; H1
    // and S1 here are the values FillRows writes, so the six-field key can meet a row. The
    // multiple of 10 agrees with the rows too. Changing one side alone would make the deals miss
    // the rows.
    look.Item = [](int, const QString& InterCode, const QString&, const QString&, const QString&, THoldingItemInfo& Info) {
        Info.InterCode = InterCode;
        Info.StockholderId = QStringLiteral("H1");
        Info.Seat = QStringLiteral("S1");
        Info.Multiple = 10;
        Info.PreClose = 3000;
        return true;
    };
    // Made after the rows are filled and kept for the whole benchmark, so building it is not
    // timed.
    THoldingMerge merge(rows, look);
    std::vector<orders::TDataPushItemRealDeal> deals(200);
    for (int i = 0; i < 200; ++i) {
        deals[i].c_entrust_direction = QStringLiteral("V");
        deals[i].l_deal_amount = 1;
        deals[i].en_deal_price = 3000;
        deals[i].l_realdeal_serial_no = i + 1;
        // Every tenth code: deal 0 is C0, deal 1 is C10 and deal 199 is C1990. The pass thus
        // reaches across the whole table, and no two deals share a row.
        deals[i].vc_inter_code = QStringLiteral("C%1").arg(i * 10);
        deals[i].c_invest_type = QStringLiteral("a");
        deals[i].l_asset_id = 31;
    }
    // One iteration is the whole pass, so the reported time is for 200 deals and has to be divided
    // by 200 for a single one.
    for (auto _ : state)
        for (const auto& d : deals)
            benchmark::DoNotOptimize(merge.RealDeal(d));
}
BENCHMARK(PassOfTwoHundredDeals)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
