// "委托修改" at desk scale against an in-process back office on loopback, as zhangwei: the dialog
// loaded for 200 open entrusts of 20 securities (the query, the availability calls and the
// price lists), and a price typed on one row of 50 of one code that the setting cascades to
// the others.
//   ./bench_modifyentrust --benchmark_filter=Cascade
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "orders/queries/frmmodifyentrust.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

using orders::TfrmModifyEntrust;

namespace {

constexpr int kSecurities = 20, kPerSecurity = 10, kOneCode = 50;
QString g_spread, g_oneCode;

std::unique_ptr<TfrmModifyEntrust> Open(const QString& serials)
{
    auto form = std::make_unique<TfrmModifyEntrust>();
    form->SetEntrustSerialNos(serials);
    form->show();
    return form;
}

void Load200Of20Securities(benchmark::State& state)
{
    int rows = 0;
    for (auto _ : state) {
        auto form = Open(g_spread);
        rows = form->DataSet().RecordCount();
        state.PauseTiming();
        form.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (rows != kSecurities * kPerSecurity)
        state.SkipWithError("the dialog did not load every entrust");
    state.counters["rows"] = rows;
}
BENCHMARK(Load200Of20Securities)->Unit(benchmark::kMillisecond);

void CascadePriceOver50Rows(benchmark::State& state)
{
    auto form = Open(g_oneCode);
    if (form->DataSet().RecordCount() != kOneCode) {
        state.SkipWithError("the dialog did not load the 50 entrusts");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        form->DataSet().First();
        if (!form->kwqrybaseEN_ENTRUST_PRICESetText(i++ % 2 ? QStringLiteral("3.90") : QStringLiteral("3.91"))) {
            state.SkipWithError("the price was refused");
            return;
        }
    }
}
BENCHMARK(CascadePriceOver50Rows)->Unit(benchmark::kMillisecond);

// Open entrusts of zhangwei's unit 31 (fund 3), serials from 700000 on: per code a run of buys at
// 3.86; the codes are the demo's first Shanghai stocks.
QString SeedEntrusts(Database& db, const QStringList& codes, int perCode, int firstSerial)
{
    QStringList serials;
    int serial = firstSerial;
    for (const QString& code : codes)
        for (int i = 0; i < perCode; ++i, ++serial) {
            db.exec(
                QStringLiteral("insert into tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, "
                               "l_batch_serial_no, l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, "
                               "c_market_no, vc_report_code, vc_stockholder_id, vc_report_seat, c_entrust_direction, "
                               "c_price_type, en_entrust_price, l_entrust_amount, en_entrust_balance, c_entrust_status, "
                               "c_launch_flag) values (%1, cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer), 100000, "
                               "%1, %2, 2, 3, 31, 311, '%3SS', '1', '%3', 'B880100003', '23560', '1', '0', 3.86, 100, 386, "
                               "'4', '1')")
                    .arg(serial)
                    .arg(firstSerial)
                    .arg(code));
            serials << QStringLiteral("'%1'").arg(serial);
        }
    return serials.join(u',');
}

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    Database& db = bo.office().database();
    QStringList codes;
    {
        Statement s = db.prepare(QStringLiteral("select vc_report_code from tstockinfo where c_market_no = '1' and "
                                                "vc_inter_code = vc_report_code || 'SS' order by vc_report_code limit %1")
                                     .arg(kSecurities));
        while (s.step())
            codes << s.text(0);
    }
    if (codes.size() < kSecurities)
        return 1;
    g_spread = SeedEntrusts(db, codes, kPerSecurity, 700000);
    g_oneCode = SeedEntrusts(db, {QStringLiteral("600016")}, kOneCode, 800000);
    RefreshMemStore(QStringLiteral("tstockinfo,tentrustdirection,tstocktype,tentrustpricetype,tpricetypeinfo,"
                                   "tbondproperty,tfundinfo,tasset,tcombi,tdictionary,tbrokerchannel,toperator,"
                                   "tcompanyinfo,tmarketinfo,tentruststockholder,ttradeseat,tpriceinterval,"
                                   "toperconfigure"));
    return bench_support::RunJoined(argc, argv);
}
