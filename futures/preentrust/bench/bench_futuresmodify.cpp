// The futures "委托修改" at desk scale against an in-process back office on loopback, as lina:
// 200 working entrusts of 20 units loaded (the query, the amount call and one balance call a
// unit) and painted; an amount typed on one row with the cascade it posts over the 200 rows;
// 200 replacements sent in one "svc_ftr_entr_replace" call and answered.
//   ./bench_futuresmodify --benchmark_filter=Replace
#include "testing/bench/futuresunitsdesk.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "futures/preentrust/frmfutureentrustmodify.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>

#include <memory>

using futures::TfrmFutureEntrustModify;

namespace {

constexpr int kUnits = 20, kPerUnit = 10, kRows = kUnits * kPerUnit;
testing_support::BackOfficeFixture* gOffice = nullptr;
int gNextSerial = 700000;

// Working long opens of IF2701 at 3,900, ten to each bench unit; their serials as "a,b,…".
QString SeedEntrusts()
{
    const int first = gNextSerial;
    gNextSerial += kRows;
    gOffice->exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                                 "insert into tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_batch_serial_no, "
                                 "l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "
                                 "vc_report_code, vc_stockholder_id, vc_report_seat, c_entrust_direction, c_price_type, "
                                 "en_entrust_price, l_entrust_amount, c_entrust_status, c_launch_flag, c_invest_type) "
                                 "select %2 + i, cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer), 93000, %2, 3, "
                                 "6001 + (i / %3) / 5, 60000 + i / %3, (60000 + i / %3) * 10, 'IF2701ZJ', '7', 'IF2701', "
                                 "'F9' || (6001 + (i / %3) / 5), '0018', 'V', '2', 3900, 1, '2', 'J', 'a' from n")
                      .arg(kRows - 1)
                      .arg(first)
                      .arg(kPerUnit));
    QStringList serials;
    for (int i = 0; i < kRows; ++i)
        serials << QString::number(first + i);
    return serials.join(u',');
}

std::unique_ptr<TfrmFutureEntrustModify> Open(const QString& Serials)
{
    auto form = std::make_unique<TfrmFutureEntrustModify>();
    form->SetEntrustSerials(Serials);
    form->show();
    form->dbgrdhEntrust->repaint();
    return form;
}

void Load200Of20Units(benchmark::State& state)
{
    const QString serials = SeedEntrusts();
    int rows = 0;
    for (auto _ : state) {
        auto form = Open(serials);
        rows = form->kwqrybase->RecordCount();
        state.PauseTiming();
        form.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (rows != kRows)
        state.SkipWithError("the window did not load every entrust");
    state.counters["rows"] = rows;
}
BENCHMARK(Load200Of20Units)->Unit(benchmark::kMillisecond);

// The grid hands the typed amount to the model; with the margin check on, the unit's new usable
// margin is posted to the rows that share it.
void AmountWithItsCascade(benchmark::State& state)
{
    auto form = Open(SeedEntrusts());
    form->FBuyCheck = QStringLiteral("1");
    if (form->kwqrybase->RecordCount() != kRows) {
        state.SkipWithError("the window did not load the 200 entrusts");
        return;
    }
    QAbstractItemModel* m = form->dbgrdhEntrust->model();
    const int column = form->kwqrybase->FieldByName(QStringLiteral("l_entrust_amount")).Index();
    int i = 0;
    for (auto _ : state) {
        if (!m->setData(m->index(0, column), i++ % 2 ? QStringLiteral("2") : QStringLiteral("1"), Qt::EditRole)) {
            state.SkipWithError("the amount was refused");
            return;
        }
        QCoreApplication::sendPostedEvents(form.get());
    }
}
BENCHMARK(AmountWithItsCascade)->Unit(benchmark::kMillisecond);

void Replace200(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto form = Open(SeedEntrusts());
        form->FConfirmFirst = false;
        form->FShowResult = false;
        TKwDataSet& rows = *form->kwqrybase;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            rows.Edit();
            rows.FieldByName(QStringLiteral("en_entrust_price")).SetValue(3901.0);
            rows.FieldByName(QStringLiteral("c_changed")).SetValue(QStringLiteral("1"));
            rows.Post();
        }
        state.ResumeTiming();
        if (!form->SubmitReplacements() || form->Replacements().size() != size_t(kRows)) {
            state.SkipWithError("not every entrust was replaced");
            return;
        }
        state.PauseTiming();
        form.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(Replace200)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::ScopedProgramDir dir;
    bench_support::LinkProgramFiles(dir);
    testing_support::BackOfficeFixture bo;
    gOffice = &bo;
    bench_support::SeedFuturesUnits(bo, kUnits, 1e9, false);
    if (!bench_support::LogInAsOperator(bo, 3))
        return 1;
    RefreshMemStore(bench_support::kFuturesDeskTables);
    return bench_support::RunJoined(argc, argv);
}
