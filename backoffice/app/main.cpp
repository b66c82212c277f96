// The development back office as a program: `backoffice --help` lists the options.

#include "backoffice/services/orders/adventexecutor.h"
#include "backoffice/core/backoffice.h"
#include "backoffice/services/services.h"
#include "backoffice/core/businessclock.h"
#include "backoffice/core/database.h"
#include "backoffice/core/schema.h"
#include "backoffice/ar/settlementcashserver.h"
#include "backoffice/feed/quotedetailservices.h"
#include "backoffice/feed/quotefeed.h"
#include "backoffice/core/servicekit.h"
#include "backoffice/gate/dialectfunctions.h"
#include "backoffice/services/orders/futurepreentrust.h"
#include "backoffice/services/orders/orderbook.h"

#include "framework/data/common/kwerror.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/resource.h>

#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <thread>
#include <cstdio>

namespace {

// The "clock" of a quote script when it is not the live one; empty otherwise.
QJsonObject ScriptedClock(const QString& scriptFile)
{
    QFile f(scriptFile);
    // No script and a file that can't be opened both give an empty object, which the callers take
    // as "no scripted clock".
    if (scriptFile.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    // Content that is not a JSON object, or has no "clock" object, ends as an empty object as
    // well, so this step raises no error of its own.
    const QJsonObject clock = QJsonDocument::fromJson(f.readAll()).object().value(QLatin1String("clock")).toObject();
    // A clock without a "mode" counts as live: a script has to name another mode before its time
    // or date is used.
    if (clock.isEmpty() || clock.value(QLatin1String("mode")).toString(QStringLiteral("live")) == QLatin1String("live"))
        return {};
    return clock;
}

// A "date" beside a scripted clock's time is the day the desk runs at, as --date gives it: set
// before the database opens, so that a new one is seeded at that day.
void TakeScriptedDay(const QString& scriptFile, BusinessClockSetting& setting)
{
    const QJsonObject clock = ScriptedClock(scriptFile);
    // Without a "date" the setting keeps what the command line or the environment gave it. main
    // calls this after reading the options, so a date taken here replaces the one of --date.
    if (clock.contains(QLatin1String("date")))
        setting.setDay(clock.value(QLatin1String("date")).toString());
}

// A scripted market clock is the whole back office's: the desk's trading hours, the times of
// its orders and the conditional-order passes follow the feed's minute, or the script's time.
void FollowScriptedClock(const QString& scriptFile, QuoteFeed& feed)
{
    const QJsonObject clock = ScriptedClock(scriptFile);
    if (clock.isEmpty())
        return;
    // Invalid when the script has no "time" or it is not in the form hhmmss; the clock below then
    // follows the feed's minute instead.
    const QTime fixed = QTime::fromString(clock.value(QLatin1String("time")).toString(), QStringLiteral("HHmmss"));
    // The clock keeps a reference to the feed but its own copy of the fixed time. The feed
    // therefore has to live as long as the clock is installed; at shutdown main takes the clock
    // away before it stops the feed.
    gate::SetMarketClock([&feed, fixed] {
        // The time comes as a number HHMM, so 1305 splits into 13 and 5, giving 13:05 with no
        // seconds.
        const int hhmm = FeedMinuteToTime(feed.minute());
        return QDateTime(BusinessDate(), fixed.isValid() ? fixed : QTime(hhmm / 100, hhmm % 100));
    });
}

// The program's command line, declared once.
struct Options {
    QCommandLineOption listen{
        QStringLiteral("listen"),
        QStringLiteral("Address to listen on (default 127.0.0.1:7001; port 0 picks one and prints it)."),
        QStringLiteral("HOST:PORT"), QStringLiteral("127.0.0.1:7001")};
    QCommandLineOption db{QStringLiteral("db"),
                          QStringLiteral("SQLite database file, created and seeded when missing (default :memory:)."),
                          QStringLiteral("FILE"), QStringLiteral(":memory:")};
    QCommandLineOption seed{QStringLiteral("seed"),
                            QStringLiteral("Seed data for a new database: demo or empty (default demo)."),
                            QStringLiteral("NAME"), QStringLiteral("demo")};
    QCommandLineOption script{QStringLiteral("script"),
                              QStringLiteral("JSON file of scripted replies, failures, delays and pushes."),
                              QStringLiteral("FILE")};
    QCommandLineOption journal{QStringLiteral("journal"),
                               QStringLiteral("Append every request (secrets masked) to this file."),
                               QStringLiteral("FILE")};
    QCommandLineOption workers{QStringLiteral("workers"),
                               QStringLiteral("Threads started at once; more start while calls need them (default 8)."),
                               QStringLiteral("N"), QStringLiteral("8")};
    QCommandLineOption blockTime{
        QStringLiteral("block-time"),
        QStringLiteral("How long a client call without its own time-out waits, in ms (default 60000)."),
        QStringLiteral("MS"), QStringLiteral("60000")};
    QCommandLineOption quiet{QStringLiteral("quiet"), QStringLiteral("No log line per request.")};
    QCommandLineOption maxWorkers{QStringLiteral("max-workers"),
                                  QStringLiteral("Most threads serving calls at once; idle ones retire (default 64)."),
                                  QStringLiteral("N"), QStringLiteral("64")};
    QCommandLineOption statementLimit{
        QStringLiteral("statement-time-limit"),
        QStringLiteral("A statement running longer is stopped with ORA-01013, in ms (default 30000; 0 no limit)."),
        QStringLiteral("MS"), QStringLiteral("30000")};
    QCommandLineOption maxConnections{
        QStringLiteral("max-connections"),
        QStringLiteral("Joins beyond this many connections are refused with TPELIMIT (default 4096)."), QStringLiteral("N"),
        QStringLiteral("4096")};
    QCommandLineOption adminListen{QStringLiteral("admin-listen"),
                                   QStringLiteral("Open the admin channel on this loopback address (off by default); "
                                                  "backoffice-admin drives it."),
                                   QStringLiteral("HOST:PORT")};
    QCommandLineOption adminToken{
        QStringLiteral("admin-token"),
        QStringLiteral("Admin commands must carry the token this file (mode 0600) holds (default: a random one made "
                       "beside the database, or in a temporary folder for :memory:, and named at start)."),
        QStringLiteral("FILE")};
    // The declared port counts only when the option is given: otherwise main keeps the host and
    // derives the port from --listen.
    QCommandLineOption quoteListen{
        QStringLiteral("quote-listen"),
        QStringLiteral(
            "Address of the simulated quote feed (default 127.0.0.1 at the port after --listen's, 7002; a free port "
            "when --listen has port 0; \"none\": no feed)."),
        QStringLiteral("HOST:PORT"), QStringLiteral("127.0.0.1:7002")};
    QCommandLineOption quoteScript{QStringLiteral("quote-script"),
                                   QStringLiteral("JSON file scripting the quote feed (clock, quotes, failures)."),
                                   QStringLiteral("FILE")};
    QCommandLineOption arListen{
        QStringLiteral("ar-listen"),
        QStringLiteral("Serve the settlement cash server on this loopback address (off by default; 127.0.0.1:7004 is "
                       "what system parameters 20310 and 20311 of the demo desk name)."),
        QStringLiteral("HOST:PORT")};
    QCommandLineOption match{QStringLiteral("match"),
                             QStringLiteral("How the simulated market fills open entrusts: immediate, partial or never "
                                            "(kept in the database; default: as it was, never for a new one)."),
                             QStringLiteral("MODE")};
    // A flag without a value: CheckSchema answers it and main exits before the office is made.
    QCommandLineOption schemaStatus{QStringLiteral("schema-status"),
                                    QStringLiteral("Say whether the database (--db) was made from this build's schema and "
                                                   "seed (--seed) files, then exit: 0 it was (or there is none yet), "
                                                   "3 it is older.")};
    // This default is not what sets the clock: ReadOfficeOptions reads the value only when the
    // option is on the command line. The same holds for --time.
    QCommandLineOption businessDate{
        QStringLiteral("date"),
        QStringLiteral("The day the desk runs at, yyyymmdd, or live: the machine's (default TARN_BUSINESS_DATE, else live). "
                       "A day the calendar has closed runs at the next trade day."),
        QStringLiteral("YYYYMMDD"), qEnvironmentVariable("TARN_BUSINESS_DATE", QStringLiteral("live"))};
    QCommandLineOption businessTime{
        QStringLiteral("time"),
        QStringLiteral("The time of day the clock starts at and runs on from, hhmmss, or live: the machine's "
                       "(default TARN_BUSINESS_TIME, else live)."),
        QStringLiteral("HHMMSS"), qEnvironmentVariable("TARN_BUSINESS_TIME", QStringLiteral("live"))};

    // The parser knows only the options in this list, so a new member of the struct must be added
    // here too before it can be given or read.
    void addTo(QCommandLineParser& parser) const
    {
        parser.addOptions({listen,      db,         seed,           script,         journal,      workers,     blockTime,
                           quiet,       maxWorkers, statementLimit, maxConnections, adminListen,  adminToken,  quoteListen,
                           quoteScript, arListen,   match,          schemaStatus,   businessDate, businessTime});
    }
};

// HOST:PORT of OPTION into HOST and PORT; false, said on stderr, when it is not one.
bool SplitAddress(const char* option, const QString& address, QString& host, quint16& port)
{
    // The last colon separates the port, so an IPv6 host keeps its own: [::1]:7001 gives the host
    // [::1] and the port 7001.
    const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    // The host may not be empty, hence colon > 0. The number is read as a wider type so that 70000
    // is refused by the range test rather than cut down to a quint16; port 0 is accepted.
    const uint number = colon > 0 ? address.mid(colon + 1).toUInt(&ok) : 0;
    if (colon <= 0 || !ok || number > 65535) {
        std::fprintf(stderr, "backoffice: --%s wants HOST:PORT, not \"%s\"\n", option, address.toUtf8().constData());
        return false;
    }
    // HOST and PORT are written only on success, so a refused address leaves them as they were.
    host = address.left(colon);
    port = static_cast<quint16>(number);
    return true;
}

// A whole number of at least LEAST; false, with WANTS said on stderr, when it is not one.
bool ReadNumber(const QString& text, int least, const char* wants, int& value)
{
    bool ok = false;
    // VALUE is overwritten even when the number is refused, so a caller must not go on with it
    // after false.
    value = text.toInt(&ok);
    if (ok && value >= least)
        return true;
    std::fprintf(stderr, "backoffice: %s\n", wants);
    return false;
}

// The back office's options from the command line: 0, or the exit code a wrong one gives.
int ReadOfficeOptions(const QCommandLineParser& parser, const Options& opt, BackOfficeOptions& o)
{
    if (!SplitAddress("listen", parser.value(opt.listen), o.listenHost, o.listenPort))
        return 2;
    // Brackets serve only to set an IPv6 host apart from its port, and are taken off for
    // listening: [::1] becomes ::1.
    if (o.listenHost.startsWith(QLatin1Char('[')) && o.listenHost.endsWith(QLatin1Char(']')))
        o.listenHost = o.listenHost.mid(1, o.listenHost.size() - 2);
    o.databasePath = parser.value(opt.db);
    o.seed = parser.value(opt.seed);
    o.scriptFile = parser.value(opt.script);
    o.journalFile = parser.value(opt.journal);
    // The chain stops at the first wrong number, so one message is printed. The statement limit
    // alone may be 0, since there 0 means no limit.
    if (!ReadNumber(parser.value(opt.workers), 1, "--workers wants a positive number", o.workerThreads) ||
        !ReadNumber(parser.value(opt.blockTime), 1, "--block-time wants a positive number of milliseconds", o.blockTimeMs) ||
        !ReadNumber(parser.value(opt.maxWorkers), 1, "--max-workers wants a positive number", o.maxWorkerThreads) ||
        !ReadNumber(parser.value(opt.statementLimit), 0, "--statement-time-limit wants milliseconds (0 for none)",
                    o.statementTimeLimitMs) ||
        !ReadNumber(parser.value(opt.maxConnections), 1, "--max-connections wants a positive number", o.maxConnections))
        return 2;
    o.adminListen = parser.value(opt.adminListen);
    o.adminTokenFile = parser.value(opt.adminToken);
    // A token file without an admin channel would have no effect, so it is refused instead of
    // being silently ignored.
    if (!o.adminTokenFile.isEmpty() && o.adminListen.isEmpty()) {
        std::fprintf(stderr, "backoffice: --admin-token needs --admin-listen\n");
        return 2;
    }
    // Unless given, the environment's clock stands as it is, with the moment of its time.
    if (parser.isSet(opt.businessDate) && !o.clock.setDay(parser.value(opt.businessDate))) {
        std::fprintf(stderr, "backoffice: --date wants yyyymmdd or live, not \"%s\"\n",
                     parser.value(opt.businessDate).toUtf8().constData());
        return 2;
    }
    if (parser.isSet(opt.businessTime)) {
        // Cleared before setTime, so that the moment which belongs to the environment's time is
        // not combined with the time given here.
        o.clock.timeAtMs = 0;  // from now
        if (!o.clock.setTime(parser.value(opt.businessTime))) {
            std::fprintf(stderr, "backoffice: --time wants hhmmss or live, not \"%s\"\n",
                         parser.value(opt.businessTime).toUtf8().constData());
            return 2;
        }
    }
    o.echoJournal = !parser.isSet(opt.quiet);
    // Checked even when the database exists already and needs no seeding, because CheckSchema
    // compares a kept database against this seed.
    if (!SeedExists(o.seed)) {
        std::fprintf(stderr, "backoffice: unknown seed \"%s\"\n", o.seed.toUtf8().constData());
        return 2;
    }
    return 0;
}

// Whether a kept database was made from this build's schema and seed; with --schema-status says
// so and gives the exit code (0 current or none, 3 older), else -1 to go on. 1 when it can't be read.
int CheckSchema(const BackOfficeOptions& o, bool statusOnly)
{
    // An in-memory database, an empty path and a file that does not exist yet have nothing to
    // compare, so they count as current.
    const bool kept = o.databasePath != QLatin1String(":memory:") && !o.databasePath.isEmpty() &&
                      QFileInfo::exists(o.databasePath);
    bool current = true;
    if (kept) {
        try {
            // Lives only inside this block, so this connection is closed again before the office
            // opens the same file.
            Database existing(o.databasePath);
            current = SchemaIsCurrent(existing, o.seed);
        } catch (const std::exception& e) {
            // An unreadable database stops the program in both uses, with a code distinct from the
            // 3 of an older one.
            std::fprintf(stderr, "backoffice: %s\n", e.what());
            return 1;
        }
    }
    // The status question ends here either way; a missing database gives 0, because current was
    // left true.
    if (statusOnly) {
        if (!kept)
            std::printf("%s: no database yet\n", o.databasePath.toUtf8().constData());
        else
            std::printf("%s: %s\n", o.databasePath.toUtf8().constData(),
                        current ? "made from this build's schema and seed"
                                : "made from an older schema or seed than this build's");
        return current ? 0 : 3;
    }
    // An older database is only warned about: the start goes on with it and the -1 below tells
    // main so.
    if (!current)
        std::fprintf(stderr,
                     "backoffice: %s was made from an older schema or seed: new tables get no demo rows; "
                     "remove it to rebuild it\n",
                     o.databasePath.toUtf8().constData());
    return -1;
}

// What the started office says on stdout: its address, the business date and the admin channel.
void SayStarted(BackOffice& office, const BackOfficeOptions& o)
{
    std::printf("backoffice listening on %s (database %s)\n", office.address().toUtf8().constData(),
                o.databasePath.toUtf8().constData());
    // The day it was started on, when the calendar had it closed.
    const QDate startDay = o.clock.day.isValid() ? o.clock.day : QDate::currentDate();
    const QString closed =
        BusinessDate() == startDay
            ? QString()
            : QStringLiteral(" (%1 is not a trade day)").arg(startDay.toString(QStringLiteral("yyyy-MM-dd")));
    std::printf("business date %s%s\n", BusinessDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8().constData(),
                closed.toUtf8().constData());
    // Port 0 means that no admin channel is open. The port is asked of the office, while the host
    // is cut from the option, which holds HOST:PORT.
    if (office.adminPort()) {
        std::printf("backoffice admin channel on %s:%u\n",
                    o.adminListen.left(o.adminListen.lastIndexOf(QLatin1Char(':'))).toUtf8().constData(),
                    unsigned(office.adminPort()));
        // Where the token is, never the token: backoffice-admin reads it from there.
        std::printf("backoffice admin token file: %s\n", office.adminTokenFile().toUtf8().constData());
    }
}

// The quote feed started and joined to the office; null when it can't start (said on stderr).
std::unique_ptr<QuoteFeed> StartFeed(BackOffice& office, QuoteFeedOptions q, const QString& scriptFile)
{
    // Reads the started office's database, so it must come after office.start(). q was passed by
    // value, so main's own options stay unchanged.
    FeedOptionsFromDatabase(office.database(), q);
    try {
        auto feed = std::make_unique<QuoteFeed>(q);
        // The script is loaded and its clock installed before the feed starts, so that the feed
        // does not begin serving without them. A KwError from any step in this block ends in the
        // null below.
        if (!scriptFile.isEmpty()) {
            feed->loadScriptFile(scriptFile);
            FollowScriptedClock(scriptFile, *feed);
        }
        feed->start();
        // These three calls give the office a reference to the feed. Returning the unique_ptr
        // moves only the pointer, so the object they refer to stays where it is.
        InstallQuoteDetailServices(office, *feed);
        AttachFeedToAdvent(office, *feed);
        InstallQuoteAdminCommand(office, *feed);
        std::printf("quote feed listening on %s\n", feed->address().toUtf8().constData());
        return feed;
    } catch (const KwError& e) {
        std::fprintf(stderr, "backoffice: %s\n", e.what());
        return nullptr;
    }
}

// Serves until Ctrl-C or SIGTERM (blocked in STOPSIGNALS): the conditional orders and futures
// batches run once a second meanwhile.
void ServeUntilStopped(BackOffice& office, sigset_t& stopSignals)
{
    // Guards stopping, which the signal side sets and the pass thread reads.
    std::mutex passMutex;
    std::condition_variable passWake;
    bool stopping = false;
    // Started after main has blocked the stop signals, and a new thread inherits that mask, so a
    // signal is left for sigwait below and does not interrupt a pass.
    std::thread passes([&] {
        std::unique_lock lock(passMutex);
        // wait_for gives false after a second without a stop, which runs a pass, and true as soon
        // as stopping is set, which ends the loop. The second is counted from the end of a pass:
        // one that takes 3 seconds is followed by the next about 4 seconds after it began.
        while (!passWake.wait_for(lock, std::chrono::seconds(1), [&] { return stopping; })) {
            // Released during the passes, so that the stop below can set its flag without waiting
            // for them; taken again at the end of the loop because wait_for needs it held.
            lock.unlock();
            // Each pass has its own try, so a failure in the conditional orders does not skip the
            // futures batches. An exception that left the thread's function would end the whole
            // program.
            try {
                RunAdventPass(office, servicekit::Today(), servicekit::NowTime());
            } catch (const std::exception& e) {
                std::fprintf(stderr, "backoffice: conditional orders: %s\n", e.what());
            }
            try {
                RunPreEntrustPass(office, servicekit::Today(), servicekit::NowTime());
            } catch (const std::exception& e) {
                std::fprintf(stderr, "backoffice: futures batches: %s\n", e.what());
            }
            lock.lock();
        }
    });
    int sig = 0;
    // Blocks this thread until one of the two signals arrives. Which one it was makes no
    // difference to what follows.
    sigwait(&stopSignals, &sig);
    // Statements that run on stop now, before anything waits for them: the conditional-order
    // pass may be queued behind a station's statement for as long as its time limit.
    office.database().interruptAll();
    {
        // The flag changes under the mutex, so the pass thread can't test it, find it false and
        // then miss the wake-up before it sleeps. The inner block releases the lock before the
        // notify.
        std::lock_guard lock(passMutex);
        stopping = true;
    }
    passWake.notify_all();
    // The thread uses this function's locals and the office by reference, so it must have ended
    // before the function returns and main begins to stop the feed and the office.
    passes.join();
}

}  // namespace

// The order matters: options and addresses are checked first, then the signals are blocked, then
// the office starts, then the feed and the cash server that use its database. Stopping runs the
// other way round. Exit code 2 stands for a wrong option, 1 for a failure to start and 3 for the
// older schema of --schema-status.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("backoffice"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Development back office: serves the workstation client library (libwtuxwstarn.so) over TCP.\n"
        "Clients find it through WSNADDR=//HOST:PORT and join with TUXEDO_NAME / TUXEDO_PASS.\n"
        "With --admin-listen, `backoffice-admin --address HOST:PORT publish|fail|delay|clear|drop|journal|status ...`\n"
        "publishes pushes, fails or delays services, drops connections and reads the journal."));
    parser.addHelpOption();
    const Options opt;
    opt.addTo(parser);
    parser.process(app);

    BackOfficeOptions o;
    if (const int wrong = ReadOfficeOptions(parser, opt, o))
        return wrong;
    // Every workstation holds a descriptor: take what the system allows.
    rlimit files{};
    // Raises the soft limit to the hard one, which needs no privilege. If this fails, the start
    // goes on with the limit there is.
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    // 0 is a final answer here and -1 means go on, hence the test for >= 0. It runs before the
    // office opens the database.
    if (const int status = CheckSchema(o, parser.isSet(opt.schemaStatus)); status >= 0)
        return status;

    QuoteFeedOptions q;
    const bool withFeed = parser.value(opt.quoteListen) != QLatin1String("none");
    if (withFeed) {
        // Parses the declared default too, which supplies the host. Without the option the port is
        // then replaced: --listen on 7101 puts the feed on 7102, while 0 and 65535 give 0, as
        // 65535 has no port after it.
        if (!SplitAddress("quote-listen", parser.value(opt.quoteListen), q.host, q.port))
            return 2;
        // The feed's default follows the listen port, as run.sh starts it: a second back office on
        // another port does not collide on the feed's. One on a free port takes a free one too.
        if (!parser.isSet(opt.quoteListen))
            q.port = o.listenPort == 0 || o.listenPort == 65535 ? 0 : quint16(o.listenPort + 1);
    }
    // Checked here, although the server starts much later, so that a wrong address ends the
    // program before the office has started.
    SettlementCashServerOptions ar;
    if (parser.isSet(opt.arListen) && !SplitAddress("ar-listen", parser.value(opt.arListen), ar.host, ar.port))
        return 2;

    // Stop cleanly on Ctrl-C and SIGTERM: the signals are taken by sigwait.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before anything that starts threads: they inherit the mask of the thread that
    // creates them, and a thread with these signals unblocked could receive one and end the
    // process without the orderly stop.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Only with a feed: under --quote-listen none the script is not used, and neither is its day.
    if (withFeed && parser.isSet(opt.quoteScript))
        TakeScriptedDay(parser.value(opt.quoteScript), o.clock);
    // The parts and the clock must be in the options by now, since the office is built from them
    // on the next line.
    o.parts = ServiceParts();
    BackOffice office(o);
    try {
        // The match mode is set on the started office, and only when the option is given, so that
        // a kept database otherwise retains its own.
        office.start();
        if (parser.isSet(opt.match))
            orderbook::SetMatchMode(office, parser.value(opt.match));
    } catch (const KwError& e) {
        std::fprintf(stderr, "backoffice: %s\n", e.what());
        return 1;
    }
    SayStarted(office, o);
    // Declared after the office, so on an early return it is destroyed before the office it is
    // joined to.
    std::unique_ptr<QuoteFeed> feed;
    if (withFeed) {
        feed = StartFeed(office, q, parser.isSet(opt.quoteScript) ? parser.value(opt.quoteScript) : QString());
        if (!feed)
            return 1;
    }
    // Declared last because it works on the office's database: locals are destroyed in reverse
    // order, so it goes first when main returns early.
    std::unique_ptr<SettlementCashServer> cash;
    if (parser.isSet(opt.arListen)) {
        try {
            cash = std::make_unique<SettlementCashServer>(ar, office.database());
            cash->start();
        } catch (const KwError& e) {
            std::fprintf(stderr, "backoffice: %s\n", e.what());
            return 1;
        }
        std::printf("settlement cash server listening on %s:%u\n", ar.host.toUtf8().constData(), unsigned(cash->port()));
    }
    // Standard output to a pipe or a file is buffered in blocks, so without this a program that
    // waits for the printed addresses would see nothing while the office serves.
    std::fflush(stdout);
    ServeUntilStopped(office, stopSignals);
    // The cash server stops first, while the office and its database are still running.
    if (cash)
        cash->stop();
    if (feed) {
        // The market clock may read the feed, so it is removed before the feed stops, and so are
        // the feed's links to the conditional orders and the admin channel. A null feed means none
        // was asked for; one that failed to start has already ended main.
        gate::SetMarketClock({});
        DetachFeedFromAdvent(office);
        RemoveQuoteAdminCommand(office);
        feed->stop();
    }
    // Last, because the parts stopped above use the office.
    office.stop();
    return 0;
}
