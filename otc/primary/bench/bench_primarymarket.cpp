// The primary-market distribution desk at scale, against an in-process back office, as
// chenjie: the issue list of 2,000 bonds on issue reopened on its current bond beside SQLite
// stepping its statement (`reopen_ms`, `sqlite_ms`, medians of the runs, `reopen_to_sqlite`,
// goal at most 2), and
// 10,000 recalculations of a line's amounts (`RecalculateAmounts10000`, `recalc_ms`, goal
// 20 ms), and the same on the entry frame with its edits (`Recalculate10000`); "确定" on the
// embedded dialog for a distribution buy (`save_ms`, goal 300 ms).
//   ./bench_primarymarket
#include "backoffice/gate/sqldialect.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "otc/primary/uprimarketconfirm.h"
#include "otc/primary/uprimarketstockissueinfo.h"
#include "otc/primary/uprimarymarketdetail.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QElapsedTimer>

#include <vector>

namespace {

constexpr int kBonds = 2000;

testing_support::BackOfficeFixture* g_bo = nullptr;

void Db(const QString& sql)
{
    g_bo->office().database().exec(sql);
}

void IssueList2000(benchmark::State& state)
{
    otc::TPriMarketStockIssueInfo list;
    list.resize(900, 600);
    list.show();
    list.RefreshIssueList();
    list.LocateIssue(QStringLiteral("BP001000IB"));
    // Medians of the runs, the two sides measured in turns: one run on a loaded machine says little.
    std::vector<double> reopen, sqlite;
    int rows = 0;
    bool kept = false;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        list.RefreshIssueList();
        reopen.push_back(double(wall.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        rows = list.qryStockIssueInfo->RecordCount();
        kept = list.qryStockIssueInfo->FieldByName(QStringLiteral("VC_INTER_CODE")).AsString() ==
               QLatin1String("BP001000IB");
        QString sql = gate::RewriteDialectSql(list.IssueStatement());
        sql.replace(QStringLiteral(":day"), QString::number(GetBusinessDate()));
        sqlite.push_back(bench_support::StepInSqliteMs(g_bo->office().database(), sql));
        state.ResumeTiming();
    }
    const double reopenMs = bench_support::Percentile(reopen, 0.5), sqliteMs = bench_support::Percentile(sqlite, 0.5);
    state.counters["rows"] = rows;
    state.counters["kept_row"] = kept ? 1 : 0;
    state.counters["reopen_ms"] = reopenMs;
    state.counters["sqlite_ms"] = sqliteMs;
    state.counters["reopen_to_sqlite"] = sqliteMs > 0 ? reopenMs / sqliteMs : 0;
}
BENCHMARK(IssueList2000)->Unit(benchmark::kMillisecond);

// The arithmetic alone, as the entry runs it after each typed figure.
void RecalculateAmounts10000(benchmark::State& state)
{
    double recalcMs = 0, balance = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        const QString feeType = QStringLiteral("1");
        for (int i = 0; i < 10000; ++i) {
            const otc::TPrimaryAmounts a = otc::RecalculateAmounts(1 + i % 3, {1000.0 + i % 7, 100.5, 10050000, 0, 0}, 0.05,
                                                                   100, true, feeType);
            balance += a.Payment;
        }
        recalcMs = double(wall.nsecsElapsed()) / 1e6;
        benchmark::DoNotOptimize(balance);
    }
    state.counters["recalc_ms"] = recalcMs;
}
BENCHMARK(RecalculateAmounts10000)->Unit(benchmark::kMillisecond);

// The same on the entry frame, with its edits shown and checked.
void Recalculate10000(benchmark::State& state)
{
    otc::TbsPrimaryMarket frame;
    frame.edtPrice->SetValue(QStringLiteral("100.5"));
    frame.edtFeeRatio->SetValue(QStringLiteral("0.05"));
    frame.bcFeeType->SetValue(QStringLiteral("1"));
    double recalcMs = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        for (int i = 0; i < 10000; ++i) {
            frame.edtAmount->SetValue(QString::number(1000 + i % 7));
            frame.Recalculate(2);
        }
        recalcMs = double(wall.nsecsElapsed()) / 1e6;
    }
    state.counters["recalc_ms"] = recalcMs;
    state.counters["balance"] = frame.edtBalance->GetAsFloat();
}
BENCHMARK(Recalculate10000)->Unit(benchmark::kMillisecond);

// "确定" on the embedded dialog: the entry's checks, the availability, the issue on loopback.
void Save(benchmark::State& state)
{
    otc::TfrmPriMarketConfirm dialog(nullptr, QStringLiteral("1"), QString());
    dialog.resize(1300, 760);
    dialog.show();
    otc::TbsPrimaryMarket& f = *dialog.Detail;
    double saveMs = 0;
    int issued = 0, boxes = 0;
    // A box would stop the save: it is counted and closed (the figure then is not a save's).
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            if (boxes++ == 0)
                for (QLabel* l : w->findChildren<QLabel*>())
                    if (!l->text().isEmpty())
                        fprintf(stderr, "box: %s\n", qPrintable(l->text()));
            w->reject();
        }
    });
    closer.start(20);
    for (auto _ : state) {
        state.PauseTiming();
        f.SetBond(QStringLiteral("BP000001IB"));
        f.SetDirection(QStringLiteral("K"));
        f.bcTradeRival->SetValue(QStringLiteral("21"));
        f.bcTradeRival->Validate();
        for (auto [edit, text] : {std::pair{f.edtAmount, "100"}, std::pair{f.edtPrice, "100.5"}}) {
            edit->SetValue(QString::fromLatin1(text));
            edit->ResetValidation();
            edit->Validate();
        }
        f.bcFeeType->SetValue(QStringLiteral("3"));
        f.bcFeeTypeChange();
        if (f.bcOperator->GetValue().isEmpty() && !f.bcOperator->Items().isEmpty())
            f.bcOperator->SetItemIndex(int(f.bcOperator->Items().size()) - 1);
        if (f.bcOperator->GetValue().isEmpty())
            f.bcOperator->SetValue(QStringLiteral("2"));
        // Each pass a new instruction.
        dialog.CurrentDailyNo = dialog.CurrentModifyIndex = 0;
        const int before = dialog.CurrentDailyNo;
        state.ResumeTiming();
        QElapsedTimer wall;
        wall.start();
        dialog.ButtonBarbtnSaveClick();
        saveMs = double(wall.nsecsElapsed()) / 1e6;
        issued += dialog.CurrentDailyNo != before ? 1 : 0;
    }
    state.counters["save_ms"] = saveMs;
    state.counters["issued"] = issued;
    state.counters["boxes"] = boxes;
}
BENCHMARK(Save)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 5))
        return 1;
    testing_support::host::State().operatorNo = QStringLiteral("5");
    // 2,000 interbank bonds on issue of one issuer, their payment period open.
    const QString n =
        QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) ").arg(kBonds);
    Db(n + QStringLiteral("insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, "
                          "c_stock_type, l_amount_per_hand, en_last_price, c_status, c_asset_class, l_company_id, "
                          "en_face_values) select printf('BP%06dIB', i), printf('BP%06d', i), printf('分销债%04d', i), "
                          "'5', '2', 1, 100, '1', '3', 9002, 100 from n"));
    Db(n + QStringLiteral("insert into tstockissueinfo (vc_inter_code, c_bid_target, l_issue_amount, l_pay_limit_date, "
                          "vc_issue_term) select printf('BP%06dIB', i), '1', 100000000, 20991231, '5个工作日' from n"));
    Db(n + QStringLiteral("insert into tbondproperty (vc_inter_code, en_year_rate, c_pay_interest_type, en_pay_inteval, "
                          "en_exist_limite, c_interest_type, c_market_no, l_begincal_date) select printf('BP%06dIB', i), "
                          "0.03, '2', 1, 5, '1', '5', 20990101 from n"));
    // The first one's payment deadline is today, so a save asks nothing; no risk trial.
    Db(QStringLiteral("update tstockissueinfo set l_pay_limit_date = cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as "
                      "integer) where vc_inter_code = 'BP000001IB'"));
    Db(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 60192"));
    RefreshMemStore(QStringLiteral("tdictionary,tsysparameter,tsysteminfo,tstocktype,tmarketinfo,tstockinfo,tfundinfo,"
                                   "tasset,tcombi,toperator,tentrustdirection,ttraderival,totcdeskconfig,topmenurights,"
                                   "tentruststockholder,tunitstock,toperconfigure,tbrokerchannel"));
    return bench_support::RunJoined(argc, argv);
}
