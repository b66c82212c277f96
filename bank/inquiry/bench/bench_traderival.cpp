// The counterparty register at scale, against an in-process back office, as admin: the
// template dialog's OK checks (doubled members, the "-1" groups, overlaps by direction) over
// 2,000 counterparties in 200 groups and 500 templates of fund 1, for a template that passes
// (`/0`) and one refused for an overlap (`/1`) (`check_ms`, goal 150 ms), beside SQLite
// stepping the three rewritten statements (`sqlite_ms`, `check_to_sqlite`, goal at most 2);
// 100,000 `CheckSettleTypeAdvantage` calls of the dealing desk over those counterparties and
// directions, none of them asking (`favour_ms`, goal 200 ms).
//   ./bench_traderival
#include "backoffice/gate/sqldialect.h"
#include "bank/inquiry/rivalgroup.h"
#include "bank/frame/settlerules.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

namespace {

constexpr int kRivals = 2000, kGroups = 200, kTemplates = 500;
constexpr int kFirstRival = 20001, kFirstGroup = 101, kFirstSerial = 1001;
const char kDirections[] = "123456K";

testing_support::BackOfficeFixture* g_bo = nullptr;

void Db(const QString& sql)
{
    g_bo->office().database().exec(sql);
}

// The checks' statements as the gate hands them to SQLite, with the dialog's values.
double StatementsInSqliteMs(const QString& Groups)
{
    const bank::TRivalTemplateStatements s = bank::RivalTemplateStatements(Groups);
    double ms = 0;
    for (const QString& sql : {s.Doubled, s.Others, s.Members}) {
        if (sql.isEmpty())
            continue;
        QString text = gate::RewriteDialectSql(sql);
        text.replace(QStringLiteral(":serial"), QStringLiteral("0"))
            .replace(QStringLiteral(":company"), QStringLiteral("1"))
            .replace(QStringLiteral(":fund"), QStringLiteral("'1'"))
            .replace(QStringLiteral(":layer"), QStringLiteral("'1'"));
        ms += bench_support::StepInSqliteMs(g_bo->office().database(), text);
    }
    return ms;
}

// One round trip of a statement that finds nothing, the least each of the checks' reads costs.
double EmptyReadMs()
{
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < 100; ++i) {
        TKwDataSet q;
        q.SetSQLText(QStringLiteral("select l_group_id from ttraderivalgroup where l_group_id = -1"));
        q.Open();
    }
    return double(wall.nsecsElapsed()) / 1e6 / 100;
}

int StatementsRead(const QString& Groups)
{
    const bank::TRivalTemplateStatements s = bank::RivalTemplateStatements(Groups);
    return int(!s.Doubled.isEmpty()) + int(!s.Others.isEmpty()) + int(!s.Members.isEmpty());
}

// /0: two unused groups over every direction, which passes after every check; /1: the first
// template's groups over its direction, refused naming their counterparties.
void TemplateChecks(benchmark::State& state)
{
    const bool overlap = state.range(0) == 1;
    const QString groups = overlap ? QStringLiteral("%1,%2").arg(kFirstGroup).arg(kFirstGroup + 1)
                                   : QStringLiteral("%1,%2").arg(kFirstGroup + kGroups - 2).arg(kFirstGroup + kGroups - 1);
    const QString directions = overlap ? QStringLiteral("1") : QString::fromLatin1(kDirections);
    double checkMs = 0, sqliteMs = 0;
    QString refusal;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        refusal = bank::RivalTemplateRefusal(0, QStringLiteral("1"), QStringLiteral("1"), groups, directions);
        checkMs += double(wall.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        sqliteMs += StatementsInSqliteMs(groups);
        state.ResumeTiming();
    }
    // Means over the iterations: one pass is a few milliseconds on a loaded machine.
    checkMs /= double(state.iterations());
    sqliteMs /= double(state.iterations());
    if (refusal.isEmpty() == overlap)
        state.SkipWithError(qPrintable(QStringLiteral("unexpected answer: ") + refusal));
    state.counters["refused"] = refusal.isEmpty() ? 0 : 1;
    state.counters["check_ms"] = checkMs;
    state.counters["sqlite_ms"] = sqliteMs;
    state.counters["check_to_sqlite"] = sqliteMs > 0 ? checkMs / sqliteMs : 0;
    // Each read waits on the one before (the members are read only when another template
    // shares a direction), so each pays its round trip.
    const double floorMs = sqliteMs + StatementsRead(groups) * EmptyReadMs();
    state.counters["check_to_floor"] = floorMs > 0 ? checkMs / floorMs : 0;
}
BENCHMARK(TemplateChecks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Every counterparty in turn over the directions, both legs of the repos; the new type is the
// most favourable of the order, so the check reads the template and never asks.
void SettleTypeFavour100000(benchmark::State& state)
{
    const QString prefix = QStringLiteral("[恒远稳健增长混合/利率债组合/24附息国债01]");
    const QString fund = QStringLiteral("1"), instr = QStringLiteral("3");
    QStringList rivals, directions;
    for (int i = 0; i < kRivals; ++i)
        rivals << QString::number(kFirstRival + i);
    for (const char* d = kDirections; *d; ++d)
        directions << QString(QLatin1Char(*d));
    double favourMs = 0;
    int passed = 0;
    for (auto _ : state) {
        passed = 0;
        QElapsedTimer wall;
        wall.start();
        for (int i = 0; i < 100000; ++i) {
            const QString& direction = directions[i % directions.size()];
            const unsigned char leg = (direction == QLatin1String("5") || direction == QLatin1String("6")) && i % 2 ? 2 : 1;
            const QString best = bank::dealrules::FavourOrder(direction, leg).Order.left(1);
            passed += bank::dealrules::CheckSettleTypeAdvantage(fund, rivals[i % kRivals], direction, instr, best, prefix,
                                                                leg)
                          ? 1
                          : 0;
        }
        favourMs = double(wall.nsecsElapsed()) / 1e6;
    }
    state.counters["favour_ms"] = favourMs;
    state.counters["passed"] = passed;
}
BENCHMARK(SettleTypeFavour100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 1))
        return 1;
    testing_support::host::State().operatorNo = QStringLiteral("1");
    const QString n = QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) ");
    // 2,000 external counterparties of company 1, ten to a group of 200.
    Db(n.arg(kRivals - 1) +
       QStringLiteral("insert into ttraderival (l_rival_id, vc_rival_code, vc_rival_name, vc_name, vc_all_name, "
                      "c_rival_type, c_status, c_trade_class, l_bank_id, l_company_no) select %1 + i, 'R' || (%1 + i), "
                      "'对手' || (%1 + i), '对手' || (%1 + i), '对手全称' || (%1 + i), '1', '1', '1', -(%1 + i), 1 "
                      "from n")
           .arg(kFirstRival));
    Db(n.arg(kGroups - 1) + QStringLiteral("insert into ttraderivalgroup (l_group_id, vc_group_no, vc_group_name, "
                                           "l_company_no) select %1 + i, 'B' || i, '压测分类' || i, 1 from n")
                                .arg(kFirstGroup));
    Db(n.arg(kRivals - 1) + QStringLiteral("insert into ttraderivalgroupdetail (l_group_id, l_rival_id) select %1 + "
                                           "i / 10, %2 + i from n")
                                .arg(kFirstGroup)
                                .arg(kFirstRival));
    // Fund 1's 500 templates, free of overlaps: one direction each, each direction's templates
    // on their own pairs of groups (the last groups left to none); buying and selling controlled.
    Db(QStringLiteral("delete from trivalgrouptemplate where vc_layer_id = '1'"));
    Db(n.arg(kTemplates - 1) +
       QStringLiteral("insert into trivalgrouptemplate (l_serial_id, l_company_no, c_layer_type, vc_layer_id, "
                      "vc_group_ids, vc_entrusts, c_buy_settlement, c_sale_settlement, vc_control_rights) select "
                      "%1 + i, 1, '1', '1', (%2 + i / 7 * 2) || ',' || (%2 + i / 7 * 2 + 1), substr('%3', i % 7 + 1, "
                      "1), '4', '3', '3456K' from n")
           .arg(kFirstSerial)
           .arg(kFirstGroup)
           .arg(QString::fromLatin1(kDirections)));
    RefreshMemStore(QStringLiteral("tdictionary,tsysparameter,tfundinfo,ttraderival,trivalgrouptemplate"));
    return bench_support::RunJoined(argc, argv);
}
