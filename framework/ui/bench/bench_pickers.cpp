// The pickers on their hot paths, against a back office holding 10,000 securities and 2,000
// funds: one keystroke in the security-code entry (search, list, fit), a fund picker
// refreshed with Include/Exclude, and a 1,000-page bar rebuilt.
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

testing_support::BackOfficeFixture* g_bo = nullptr;

void Exec(const QString& sql)
{
    g_bo->exec(sql);
}

// Rows in statements of 500 values each.
void InsertRows(const QString& head, int count, const std::function<QString(int)>& row)
{
    // The inner bound is the smaller of count and from + 500, so the last statement may be
    // shorter. 2,000 rows make four statements, and a count of 0 runs none.
    for (int from = 0; from < count; from += 500) {
        QStringList values;
        for (int i = from; i < std::min(count, from + 500); ++i)
            values << row(i);
        Exec(head + values.join(QLatin1Char(',')));
    }
}

// The five texts are typed in turn, so the reported time is a mean over short, letter and
// unmatched input and not the cost of one text.
void StockCodeKeystroke(benchmark::State& state)
{
    QWidget window;
    auto* code = new TBcStockCode(&window);
    code->resize(300, 48);
    window.show();
    // the last one matches nothing: the whole index is walked
    const QString typed[] = {QStringLiteral("6"), QStringLiteral("60"), QStringLiteral("zg"), QStringLiteral("3"),
                             QStringLiteral("99999x")};
    int k = 0;
    for (auto _ : state) {
        code->CodeEdit()->setText(typed[k++ % 5]);
        // The search is called directly, so it runs inside the timed step without waiting for the
        // event loop.
        code->CodeEdit()->SearchTyped();
        benchmark::DoNotOptimize(code->List()->Items.size());
    }
}
BENCHMARK(StockCodeKeystroke)->Unit(benchmark::kMillisecond);

void FundPickerRefresh(benchmark::State& state)
{
    TBcFund fund;
    QStringList include;
    // The ids are the even ones from 1000 to 2998, half of the funds seeded in main. The three
    // excluded ids are also in this list, so both filters have work to do.
    for (int i = 0; i < 1000; ++i)
        include << QString::number(1000 + 2 * i);
    fund.CustomValue()->SetInclude(include.join(QLatin1Char(',')));
    fund.CustomValue()->SetExclude(QStringLiteral("1000,1002,1004"));
    for (auto _ : state) {
        fund.RefreshItems();
        benchmark::DoNotOptimize(fund.Items().size());
    }
    state.counters["items"] = double(fund.Items().size());
}
BENCHMARK(FundPickerRefresh)->Unit(benchmark::kMillisecond);

void PagerRebuild(benchmark::State& state)
{
    QWidget bar;
    TPagerSqlInfo sql{QStringLiteral("select * from t"), {}};
    auto* pager = new TPager(&bar, &sql);
    pager->SetPageSize(10);
    pager->SetRecordCount(10000);
    pager->Rebuild();
    int page = 1;
    for (auto _ : state) {
        // Steps of 37 make the current page jump about the bar. The value runs from 37 to 1036,
        // and above 1000, the page count for 10,000 records at 10 a page, page 1 is shown instead.
        page = page % 1000 + 37;
        pager->GotoPage(page > 1000 ? 1 : page);
        pager->SetRecordCount(10000);
        pager->Rebuild();
    }
}
BENCHMARK(PagerRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    // Exec goes through this pointer, so it is set before the first insert.
    g_bo = &bo;
    if (!bench_support::LogInAsOperator(bo, 1))
        return 1;
    InsertRows(
        QStringLiteral("insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, "
                       "c_stock_type, vc_pinyin) values "),
        10000, [](int i) {
            // i * 37 reaches at most 369,963, so the remainder never wraps and the 10,000 codes
            // differ: 300000, 300037, up to 669963. They begin with 3 to 6, so the typed 99999x
            // finds none.
            const QString code = QString::number(300000 + i * 37 % 700000).rightJustified(6, QLatin1Char('0'));
            return QStringLiteral("('B%1', '%2', '中国测试%1', '%3', '0', 'ZGCS%1')").arg(i).arg(code).arg(i % 2 ? 1 : 2);
        });
    InsertRows(QStringLiteral("insert into tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, "
                              "vc_market_list) values "),
               2000, [](int i) { return QStringLiteral("(%1, 'B%1', '测试基金%1', 1, 20261218, '1,2')").arg(1000 + i); });
    // One right per seeded fund, ids 1000 to 2999, for operator 1, the number given at login.
    InsertRows(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, vc_rights) values "), 2000,
               [](int i) { return QStringLiteral("(1, '1', %1, '12')").arg(1000 + i); });
    // The refresh follows the inserts so that the store is loaded with the seeded rows.
    RefreshMemStore(QStringLiteral("tstockinfo,tfundinfo,topfundright"));
    return bench_support::RunJoined(argc, argv);
}
