#pragma once
// What the bench mains share: the run of the registered benchmarks (benchrun.h), a widget application on
// the offscreen platform (no display on the bench machine), and the in-process back offices.
// Header only: a bench links what the parts it uses need.

#include "backoffice/core/backoffice.h"
#include "backoffice/services/services.h"
#include "backoffice/core/database.h"
#include "backoffice/core/journal.h"
#include "backoffice/gate/sqldialect.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"
#include "testing/testing.h"
#include "testing/bench/benchrun.h"
#include "testing/bench/sqlitevalues.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <sqlite3.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <initializer_list>
#include <utility>
#include <vector>

namespace bench_support {

// The calling thread's processor time in milliseconds.
inline double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs the event loop until Done or the time is up; whether Done came.
template <class Done>
bool RunEventsUntil(const Done& done, int Ms)
{
    const QDeadlineTimer deadline(Ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// The back office's own mean time on one call of the service so far, in milliseconds, from
// its journal; 0 when it had none.
inline double MeanServiceMs(BackOffice& office, const char* service)
{
    int n = 0;
    qint64 micros = 0;
    for (const JournalEntry& e : office.journal().entries())
        if (e.service == QLatin1String(service)) {
            ++n;
            micros += e.micros;
        }
    return n ? double(micros) / n / 1000.0 : 0;
}

// Twice through the event loop: what is posted, and what that posts.
inline void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// A modal window that stays open kBoxMs with no user but the bench is a question nobody will
// answer: what it says is kept to fail the running benchmark (benchrun.h) and it is closed, so
// the bench goes on instead of holding the program until its time limit. A box a bench answers
// itself (testing/modal.h's hooks, its own poll) is gone long before.
constexpr int kBoxMs = 3000;
template <typename App>
void CloseBoxesLeftToNobody(App* app)
{
    auto* watch = new QTimer(app);
    watch->setInterval(100);
    struct Seen {
        QPointer<QObject> modal;
        QElapsedTimer since;
    };
    auto seen = std::make_shared<Seen>();
    QObject::connect(watch, &QTimer::timeout, watch, [seen] {
        auto* modal = App::activeModalWidget();
        if (modal != seen->modal.data() || !modal) {
            seen->modal = modal;
            seen->since.start();
            return;
        }
        if (seen->since.elapsed() < kBoxMs)
            return;
        QString text = modal->windowTitle();
        for (QObject* child : modal->template findChildren<QObject*>())
            if (child->inherits("QLabel") && !child->property("text").toString().isEmpty())
                text += QStringLiteral(" | ") + child->property("text").toString();
        FailuresOutsideState().push_back(
            QStringLiteral("a box waited for an answer nobody gives: %1").arg(text).toStdString());
        seen->modal = nullptr;
        if (!QMetaObject::invokeMethod(modal, "reject"))
            modal->close();
    });
    watch->start();
}

struct OffscreenPlatform {
    OffscreenPlatform()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        FixBenchClock();
    }
};

// App (QApplication) on the offscreen platform: the base sets it before the application starts.
// Boxes nobody answers are closed (CloseBoxesLeftToNobody).
template <typename App>
class OffscreenApp : private OffscreenPlatform, public App {
public:
    OffscreenApp(int& argc, char** argv) : App(argc, argv) { CloseBoxesLeftToNobody<App>(this); }
};

// The program folder a desk bench runs in: the built libraries it loads by name and the skin,
// linked from the build's bin folder.
inline void LinkProgramFiles(const testing_support::ScopedProgramDir& dir)
{
    const QDir bin(QCoreApplication::applicationDirPath());
    for (const QString& lib : bin.entryList({QStringLiteral("lib*.so")}, QDir::Files))
        QFile::link(bin.filePath(lib), dir.file(lib));
    QFile::link(bin.filePath(QStringLiteral("skin")), dir.file(QStringLiteral("skin")));
}

inline const char* const kOfficeUser = "bench";
inline const char* const kOfficePassword = "bench-password";

// An empty back office started on a free port with the bench's user (the caller keeps it);
// the workstation library's environment names it. addServices runs before the address is
// published.
inline BackOffice* StartBenchOffice(const std::function<void(BackOffice&)>& addServices = {})
{
    BackOfficeOptions o;
    o.listenPort = 0;
    o.echoJournal = false;
    o.seed = QStringLiteral("empty");
    o.parts = ServiceParts();
    auto* bo = new BackOffice(o);
    bo->start();
    bo->setUserPassword(QString::fromLatin1(kOfficeUser), QString::fromLatin1(kOfficePassword), 1000);
    if (addServices)
        addServices(*bo);
    ::setenv("WSNADDR", bo->address().toUtf8().constData(), 1);
    ::setenv("TUXEDO_NAME", kOfficeUser, 1);
    ::setenv("TUXEDO_PASS", kOfficePassword, 1);
    return bo;
}

// The back office's rows put back, when it ends, as they were when it was made: a benchmark run
// whose passes write (entrusts, cancels, deals, reviews) leaves the next run the same rows to
// work on. A copy of the database each way, made outside the timed passes.
class SameRowsEveryRun {
public:
    explicit SameRowsEveryRun(Database& db) : db_(db)
    {
        sqlite3_open(":memory:", &copy_);
        Copy(db_.handle(), copy_, "kept");
    }
    ~SameRowsEveryRun()
    {
        Copy(copy_, db_.handle(), "put back");
        sqlite3_close(copy_);
    }
    SameRowsEveryRun(const SameRowsEveryRun&) = delete;
    SameRowsEveryRun& operator=(const SameRowsEveryRun&) = delete;

private:
    void Copy(sqlite3* from, sqlite3* to, const char* what)
    {
        auto lock = db_.lock();
        sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
        const int rc = b ? sqlite3_backup_step(b, -1) : sqlite3_errcode(to);
        if (b)
            sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE)
            FailuresOutsideState().push_back(std::string("the rows of the run were not ") + what + ": " +
                                             sqlite3_errstr(rc));
    }
    Database& db_;
    sqlite3* copy_ = nullptr;
};

// Joins the test back office as its user and makes operatorNo the host's operator; false when
// the join fails.
inline bool JoinAsOperator(const QString& operatorNo)
{
    using testing_support::BackOfficeFixture;
    if (testing_support::AtmiJoin(BackOfficeFixture::kUser, BackOfficeFixture::kPassword) != 0)
        return false;
    testing_support::host::State().operatorNo = operatorNo;
    return true;
}

// Joined as above and logged in as that operator, as the shell's login leaves a station: the
// back office's services and gate act for it.
inline bool LogInAsOperator(testing_support::BackOfficeFixture& bo, qint64 operatorNo)
{
    if (!JoinAsOperator(QString::number(operatorNo)))
        return false;
    bo.logIn(operatorNo, testing_support::host::State().sessionId);
    return true;
}

// Logged in as above, and the back office's user bound to that operator, so what the gate and
// the pushes do for the session is done for him.
inline bool LogInAsBoundOperator(testing_support::BackOfficeFixture& bo, qint64 operatorNo)
{
    if (!LogInAsOperator(bo, operatorNo))
        return false;
    bo.office().bindOperator(QString::fromLatin1(testing_support::BackOfficeFixture::kUser), operatorNo);
    return true;
}

// The counters of a window's opening set beside SQLite's own walk of its statement: rows, the
// mean milliseconds of the opening, of each further step and of SQLite, and the opening's ratio
// to SQLite.
inline void CountOpenAgainstSqlite(benchmark::State& state, double rows, double openMs, double sqliteMs,
                                   std::initializer_list<std::pair<const char*, double>> stepsMs = {})
{
    const double it = double(state.iterations());
    state.counters["rows"] = rows;
    state.counters["open_ms"] = openMs / it;
    for (const auto& [name, ms] : stepsMs)
        state.counters[name] = ms / it;
    state.counters["sqlite_ms"] = sqliteMs / it;
    state.counters["open_to_sqlite"] = sqliteMs > 0 ? openMs / sqliteMs : 0;
}

// Each push's milliseconds in the window's own handler: `pushes` rows published from the UI
// thread's timer, `perTick` every `tickMs`, as the back office would (publish(i) sends the
// i-th); waits at most a minute for them all.
template <class Subscriber, class Publish>
std::vector<double> TimePushes(Subscriber& subscriber, int pushes, int perTick, int tickMs, const Publish& publish)
{
    std::vector<double> ms;
    ms.reserve(size_t(pushes));
    const auto handler = subscriber.OnReceive;
    subscriber.OnReceive = [&](const auto&... args) {
        QElapsedTimer timer;
        timer.start();
        handler(args...);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    };
    int sent = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        for (int i = 0; i < perTick && sent < pushes; ++i, ++sent)
            publish(sent);
    });
    tick.start(tickMs);
    QElapsedTimer wall;
    wall.start();
    while (int(ms.size()) < pushes && wall.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    tick.stop();
    subscriber.OnReceive = handler;
    return ms;
}

// Unit-level rights follow the fund rights, as the demo seed derives them: the units a bench
// adds come with the rights their fund gives each operator.
inline void UnitRightsFollowFundRights(Database& db)
{
    db.exec(QStringLiteral("insert or ignore into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, "
                           "l_combi_id, vc_rights) select r.l_operator_no, '2', r.l_fund_id, a.l_asset_id, 0, "
                           "r.vc_rights from topfundright r join tasset a on a.l_fund_id = r.l_fund_id "
                           "where r.c_layer = '1'"));
}

// The p-quantile (0..1) of the samples, reordering them; 0 for none.
inline double Percentile(std::vector<double>& v, double p)
{
    if (v.empty())
        return 0;
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(p * double(v.size())));
    std::nth_element(v.begin(), v.begin() + long(k), v.end());
    return v[k];
}

// The only positions of the demo desk: `positions` of unit 11 spread over the securities "U0"..,
// in the back office's database (those before go).
inline void SetDeskPositions(BackOffice& office, int positions, int securities)
{
    Database& db = office.database();
    db.exec(QStringLiteral("delete from tunitstock"));
    db.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                           "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                           "vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, l_current_amount, "
                           "l_usable_amount, en_untransfered_invest) select i, 20260101, 1, 11, 111, "
                           "'U' || ((i - 1) % %2), '1', 688000 + (i - 1) % %2, 'H' || i, 1000, 1000, 12000 from n")
                .arg(positions)
                .arg(securities));
}

// Securities "U0".. (report codes 688000.. in market "1") and the only positions of the demo
// desk: `positions` of unit 11 spread over them, in the back office's database.
inline void SeedDeskPositions(BackOffice& office, int positions, int securities)
{
    office.database().exec(
        QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                       "insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, "
                       "c_stock_type, vc_pinyin, en_last_price, en_pre_close_price) select 'U' || i, 688000 + i, "
                       "'测试证券' || i, '1', '0', 'CS' || i, 12.5, 12.4 from n")
            .arg(securities - 1));
    SetDeskPositions(office, positions, securities);
}

// Securities 700000SS.. (report codes 700000.., "试验<code>", shares of market "1"), each one
// of the rule's "B" rows: a rule over that many named securities.
inline void SeedRuleSecurities(Database& db, int rule, int securities)
{
    for (int i = 0; i < securities; ++i) {
        const QString code = QStringLiteral("%1").arg(700000 + i);
        db.exec(QStringLiteral("insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, "
                               "c_stock_type) values ('%1SS', '%1', '试验%1', '1', '0')")
                    .arg(code));
        db.exec(QStringLiteral("insert into triskcontrolparam (l_serial_no, c_param_type, vc_param_value) values (%1, "
                               "'B', '%2SS')")
                    .arg(rule)
                    .arg(code));
    }
}

// Runs the benchmarks, then leaves the middleware.
inline int RunJoined(int& argc, char** argv)
{
    const int rc = RunBenchmarks(argc, argv);
    testing_support::Atmi().tpterm();
    return rc;
}

// SQLite alone stepping a statement (already in SQLite's dialect) and reading every column of
// every row, the floor a gated query is set beside; its milliseconds.
inline double StepInSqliteMs(Database& db, const QString& sql)
{
    QElapsedTimer t;
    t.start();
    auto lock = db.lock();
    Statement st = db.prepare(sql);
    int n = 0;
    while (st.step()) {
        for (int c = 0; c < st.columnCount(); ++c)
            benchmark::DoNotOptimize(st.text(c));
        ++n;
    }
    benchmark::DoNotOptimize(n);
    return double(t.nsecsElapsed()) / 1e6;
}

// The same with every column read in its stored type, each value once and the connection's
// mutex held over the walk, as the back office reads a row before it packs it: no text is made
// of a number, so the reference is SQLite's own part of a query through the gate.
inline double StepReadingValuesMs(Database& db, const QString& sql)
{
    QElapsedTimer t;
    t.start();
    auto lock = db.lock();
    Statement st = db.prepare(sql);
    sqlite3_stmt* stmt = st.handle();
    const int n = sqlite3_column_count(stmt);
    qint64 sum = 0;
    sqlite3_mutex* mutex = sqlite3_db_mutex(db.handle());
    sqlite3_mutex_enter(mutex);
    while (st.step())
        sum += ReadRowValues(stmt, n);
    sqlite3_mutex_leave(mutex);
    benchmark::DoNotOptimize(sum);
    return double(t.nsecsElapsed()) / 1e6;
}

// A statement of the dialect as the gate runs it for a station's operator: each table of
// a company read through its fenced view, the operator the session's. The back office's own part of
// a station's query, the fence's lookups included, which a reference of the bare tables leaves out.
inline QString ThroughCompanyFence(Database& db, const QString& sql)
{
    QHash<QString, QString> views;
    {
        auto lock = db.lock();
        Statement st = db.prepare(QStringLiteral("select lower(name) from sqlite_master where type = 'view' and name "
                                                 "like 'bo\\_read\\_%' escape '\\'"));
        while (st.step())
            views.insert(st.text(0).mid(8), st.text(0));
    }
    return gate::RewriteDialectSql(sql, nullptr, &views);
}

inline double StepFencedReadingValuesMs(Database& db, const QString& sql, qint64 operatorNo)
{
    const SessionOperatorScope as(operatorNo);
    return StepReadingValuesMs(db, ThroughCompanyFence(db, sql));
}

// Times refresh() on each pass and then SQLite's own walk of the statement the refreshed query
// ran; the counters are the last pass's: rows, `<name>_ms`, sqlite_ms and `<name>_to_sqlite`.
template <class Refresh, class QueryOf>
void TimeQueryAgainstSqlite(benchmark::State& state, Database& db, const std::string& name, const Refresh& refresh,
                            const QueryOf& query)
{
    double ms = 0, sqliteMs = 0;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        refresh();
        ms = double(wall.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        rows = query()->RecordCount();
        sqliteMs = StepInSqliteMs(db, gate::RewriteDialectSql(query()->SQLText()));
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters[name + "_ms"] = ms;
    state.counters["sqlite_ms"] = sqliteMs;
    state.counters[name + "_to_sqlite"] = sqliteMs > 0 ? ms / sqliteMs : 0;
}

}  // namespace bench_support
