// The development back office as a program: `backoffice --help` lists the options.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/schema.h"
#include "backoffice/feed/quotefeed.h"

#include "framework/data/common/kwerror.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <csignal>
#include <memory>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("backoffice"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Development back office: serves the workstation client library (libwtuxwstarn.so) over TCP.\n"
        "Clients find it through WSNADDR=//HOST:PORT and join with TUXEDO_NAME / TUXEDO_PASS."));
    parser.addHelpOption();
    const QCommandLineOption listen(QStringLiteral("listen"),
                                    QStringLiteral("Address to listen on (default 127.0.0.1:7001; port 0 picks one and prints it)."),
                                    QStringLiteral("HOST:PORT"), QStringLiteral("127.0.0.1:7001"));
    const QCommandLineOption db(QStringLiteral("db"),
                                QStringLiteral("SQLite database file, created and seeded when missing (default :memory:)."),
                                QStringLiteral("FILE"), QStringLiteral(":memory:"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Seed data for a new database: demo or empty (default demo)."),
                                  QStringLiteral("NAME"), QStringLiteral("demo"));
    const QCommandLineOption script(QStringLiteral("script"),
                                    QStringLiteral("JSON file of scripted replies, failures, delays and pushes."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption journal(QStringLiteral("journal"),
                                     QStringLiteral("Append every request (secrets masked) to this file."),
                                     QStringLiteral("FILE"));
    const QCommandLineOption workers(QStringLiteral("workers"),
                                     QStringLiteral("Threads started at once; more start while calls need them (default 8)."), QStringLiteral("N"),
                                     QStringLiteral("8"));
    const QCommandLineOption blockTime(QStringLiteral("block-time"),
                                       QStringLiteral("How long a client call without its own time-out waits, in ms (default 60000)."),
                                       QStringLiteral("MS"), QStringLiteral("60000"));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("No log line per request."));
    const QCommandLineOption quoteListen(QStringLiteral("quote-listen"),
                                         QStringLiteral("Address of the simulated quote feed (default 127.0.0.1:7002; \"none\": no feed)."),
                                         QStringLiteral("HOST:PORT"), QStringLiteral("127.0.0.1:7002"));
    const QCommandLineOption quoteScript(QStringLiteral("quote-script"),
                                         QStringLiteral("JSON file scripting the quote feed (clock, quotes, failures)."),
                                         QStringLiteral("FILE"));
    parser.addOptions({listen, db, seed, script, journal, workers, blockTime, quiet, quoteListen, quoteScript});
    parser.process(app);

    BackOfficeOptions o;
    const QString address = parser.value(listen);
    const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
    bool portOk = false;
    const uint port = colon > 0 ? address.mid(colon + 1).toUInt(&portOk) : 0;
    if (colon <= 0 || !portOk || port > 65535) {
        std::fprintf(stderr, "backoffice: --listen wants HOST:PORT, not \"%s\"\n", address.toUtf8().constData());
        return 2;
    }
    o.listenHost = address.left(colon);
    if (o.listenHost.startsWith(QLatin1Char('[')) && o.listenHost.endsWith(QLatin1Char(']')))
        o.listenHost = o.listenHost.mid(1, o.listenHost.size() - 2);
    o.listenPort = static_cast<quint16>(port);
    o.databasePath = parser.value(db);
    o.seed = parser.value(seed);
    o.scriptFile = parser.value(script);
    o.journalFile = parser.value(journal);
    bool ok = false;
    o.workerThreads = parser.value(workers).toInt(&ok);
    if (!ok || o.workerThreads < 1) {
        std::fprintf(stderr, "backoffice: --workers wants a positive number\n");
        return 2;
    }
    o.blockTimeMs = parser.value(blockTime).toInt(&ok);
    if (!ok || o.blockTimeMs < 1) {
        std::fprintf(stderr, "backoffice: --block-time wants a positive number of milliseconds\n");
        return 2;
    }
    o.echoJournal = !parser.isSet(quiet);
    if (!SeedExists(o.seed)) {
        std::fprintf(stderr, "backoffice: unknown seed \"%s\"\n", o.seed.toUtf8().constData());
        return 2;
    }

    QuoteFeedOptions q;
    const bool withFeed = parser.value(quoteListen) != QLatin1String("none");
    if (withFeed) {
        const QString quoteAddress = parser.value(quoteListen);
        const qsizetype at = quoteAddress.lastIndexOf(QLatin1Char(':'));
        const uint quotePort = at > 0 ? quoteAddress.mid(at + 1).toUInt(&portOk) : 0;
        if (at <= 0 || !portOk || quotePort > 65535) {
            std::fprintf(stderr, "backoffice: --quote-listen wants HOST:PORT, not \"%s\"\n", quoteAddress.toUtf8().constData());
            return 2;
        }
        q.host = quoteAddress.left(at);
        q.port = static_cast<quint16>(quotePort);
    }

    // Stop cleanly on Ctrl-C and SIGTERM: the signals are taken by sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    BackOffice office(o);
    try {
        office.start();
    } catch (const KwError& e) {
        std::fprintf(stderr, "backoffice: %s\n", e.what());
        return 1;
    }
    std::printf("backoffice listening on %s (database %s)\n", office.address().toUtf8().constData(),
                o.databasePath.toUtf8().constData());
    std::unique_ptr<QuoteFeed> feed;
    if (withFeed) {
        FeedOptionsFromDatabase(office.database(), q);
        try {
            feed = std::make_unique<QuoteFeed>(q);
            if (parser.isSet(quoteScript))
                feed->loadScriptFile(parser.value(quoteScript));
            feed->start();
        } catch (const KwError& e) {
            std::fprintf(stderr, "backoffice: %s\n", e.what());
            return 1;
        }
        std::printf("quote feed listening on %s\n", feed->address().toUtf8().constData());
    }
    std::fflush(stdout);
    int sig = 0;
    sigwait(&stopSignals, &sig);
    if (feed)
        feed->stop();
    office.stop();
    return 0;
}
