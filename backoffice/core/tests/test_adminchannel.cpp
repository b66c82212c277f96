// The admin channel end to end: the channel in a back office, the client in this process and
// as the backoffice-admin program.

#include "backoffice/core/adminchannel.h"
#include "backoffice/core/backoffice.h"
#include "backoffice/services/services.h"

#include "framework/data/common/kwerror.h"
#include "platform/atmi/wire.h"
#include "testing/backoffice_fixture.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <memory>

namespace {

// The chmod after the write sets the permission bits to exactly mode, whatever the umask is, which
// is what lets one test ask for 0600 and another for 0644. A second call with the same folder
// truncates and replaces the file. The returned path is good for as long as the caller's
// QTemporaryDir lives, since that removes its folder when it goes.
QString WriteToken(const QTemporaryDir& dir, const QByteArray& token, mode_t mode)
{
    const QString path = dir.filePath(QStringLiteral("admin.token"));
    QFile f(path);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot stand
    // in a function that returns a QString.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The tests send the token without this line end and are let in, so whoever reads the file has
    // to drop it. It matters for the length too: "fifteen-chars!!" makes a file of 16 bytes, yet
    // must be refused as a token of 15.
    f.write(token + '\n');
    // Closing flushes QFile's buffer, so the whole token is on disk before a back office or a
    // program reads the path.
    f.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
    return path;
}

// Both listeners ask for port 0 and so get a free port from the system; callers learn the admin
// one from adminPort(). The token file must be written before this runs, because the office is
// started here. Callers declare the QTemporaryDir first, so that the office is destroyed before
// the folder that holds its token.
std::unique_ptr<BackOffice> OfficeWithAdmin(const QString& tokenFile)
{
    BackOfficeOptions o;
    o.listenPort = 0;
    o.echoJournal = false;
    o.adminListen = QStringLiteral("127.0.0.1:0");
    o.adminTokenFile = tokenFile;
    // Without the parts start() throws, as AStartWithoutTheServicesIsRefused in
    // test_backoffice.cpp shows.
    o.parts = ServiceParts();
    auto office = std::make_unique<BackOffice>(o);
    office->start();
    return office;
}

// The commands go first through AdminCall in this process, then through the backoffice-admin
// program, against one office that keeps its state all the while. No station joins during the
// test, which is why the counts of deliveries and dropped connections are zero.
TEST(AdminChannel, CommandsDriveTheBackOffice)
{
    QTemporaryDir dir;
    const QString tokenFile = WriteToken(dir, "t0k3n-sixteen-chars", 0600);
    auto office = OfficeWithAdmin(tokenFile);
    // A port of 0 would leave no address to call, so the test stops here and does not report a
    // failure for each command.
    ASSERT_NE(office->adminPort(), 0);
    const QString at = QStringLiteral("127.0.0.1:%1").arg(office->adminPort());
    // The request is taken by value, so the token is added to a copy. With withToken false the key
    // is missing altogether, which is different from an empty token.
    auto call = [&](QJsonObject r, bool withToken = true) {
        if (withToken)
            r[u"token"_qs] = u"t0k3n-sixteen-chars"_qs;
        return AdminCall(at, r);
    };
    // The same command is sent without and with the token, so nothing but the token can explain
    // the two answers.
    EXPECT_FALSE(call({{u"command"_qs, u"status"_qs}}, false).value(u"ok"_qs).toBool());
    EXPECT_TRUE(call({{u"command"_qs, u"status"_qs}}).value(u"ok"_qs).toBool());

    // Nothing here registers svc_x: an override may be set for a service by name alone. The text
    // is not ASCII, so it also has to pass through the channel's JSON. What a station sees of such
    // a failure is the subject of the next test.
    EXPECT_TRUE(
        call({{u"command"_qs, u"fail"_qs}, {u"service"_qs, u"svc_x"_qs}, {u"code"_qs, 12}, {u"text"_qs, u"余额不足"_qs}})
            .value(u"ok"_qs)
            .toBool());
    EXPECT_TRUE(
        call({{u"command"_qs, u"delay"_qs}, {u"service"_qs, u"svc_y"_qs}, {u"ms"_qs, 100}}).value(u"ok"_qs).toBool());
    // Publishing to nobody is a success with a count of 0, not an error, so ok and delivered are
    // checked apart.
    const QJsonObject published = call(
        {{u"command"_qs, u"publish"_qs}, {u"type"_qs, u"K_T"_qs}, {u"filter"_qs, u""_qs}, {u"body"_qs, u"x"_qs}});
    EXPECT_TRUE(published.value(u"ok"_qs).toBool());
    EXPECT_EQ(published.value(u"delivered"_qs).toInt(), 0);
    EXPECT_EQ(call({{u"command"_qs, u"drop"_qs}}).value(u"dropped"_qs).toInt(), 0);
    EXPECT_TRUE(call({{u"command"_qs, u"clear"_qs}}).value(u"ok"_qs).toBool());
    // The refusal of an unknown command has to help the operator on: its text must name a command
    // that does exist, and publish is the one looked for.
    const QJsonObject unknown = call({{u"command"_qs, u"reboot"_qs}});
    EXPECT_FALSE(unknown.value(u"ok"_qs).toBool());
    EXPECT_TRUE(unknown.value(u"error"_qs).toString().contains(u"publish"));

    // The program speaks the same channel.
    auto run = [&](const QStringList& args) {
        // Each run is a new process with the address and token file placed before the command's
        // own words. Standard output and standard error are joined, so a text is found whichever
        // stream it went to. A program still running after 10 seconds fails the expectation and is
        // killed by QProcess's destructor.
        QProcess p;
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/backoffice-admin"),
                QStringList{QStringLiteral("--address"), at, QStringLiteral("--token-file"), tokenFile} + args);
        EXPECT_TRUE(p.waitForFinished(10000));
        return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()));
    };
    // These names are bound to the pair's two members, so the std::tie assignments further down
    // can reuse them for later runs.
    auto [rc, out] = run({QStringLiteral("status")});
    EXPECT_EQ(rc, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(u"connections")) << out.toStdString();
    std::tie(rc, out) = run({QStringLiteral("fail"), QStringLiteral("svc_z"), QStringLiteral("7"), QStringLiteral("no")});
    EXPECT_EQ(rc, 0) << out.toStdString();
    // The exit codes tell two kinds of refusal apart: 2 where a number is wanted and "x" is given,
    // here and for position-notice, and 1 for a command that is well formed but not accepted, such
    // as an unknown match mode or login number.
    std::tie(rc, out) = run({QStringLiteral("delay"), QStringLiteral("svc_z"), QStringLiteral("x")});
    EXPECT_EQ(rc, 2);
    std::tie(rc, out) = run({QStringLiteral("journal"), QStringLiteral("5")});
    EXPECT_EQ(rc, 0) << out.toStdString();
    // the simulated market and the position stores' notices
    std::tie(rc, out) = run({QStringLiteral("match"), QStringLiteral("partial")});
    EXPECT_EQ(rc, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(u"deal(s)")) << out.toStdString();
    std::tie(rc, out) = run({QStringLiteral("match"), QStringLiteral("sometimes")});
    EXPECT_EQ(rc, 1) << out.toStdString();
    // Both kinds of notice must report their delivery even though no station is joined to receive
    // them, so the word is checked and not a count.
    for (const QStringList& notice :
         {QStringList{QStringLiteral("position-notice"), QStringLiteral("11"), QStringLiteral("600000SS")},
          QStringList{QStringLiteral("transfer-notice")}}) {
        std::tie(rc, out) = run(notice);
        EXPECT_EQ(rc, 0) << out.toStdString();
        EXPECT_TRUE(out.contains(u"delivered")) << out.toStdString();
    }
    std::tie(rc, out) = run({QStringLiteral("position-notice"), QStringLiteral("x"), QStringLiteral("600000SS")});
    EXPECT_EQ(rc, 2);
    // The lock of repeated wrong passwords is lifted by login number.
    office->database().exec(QStringLiteral("update bo_operator_password set l_fail_count = 5 where l_operator_no = 3"));
    // The row was just set to 5 failures behind the program's back. The login number 00010003 has
    // to lead to operator 3 in the seeded data, whose counter is then read back from the database
    // and must be 0.
    std::tie(rc, out) = run({QStringLiteral("unlock"), QStringLiteral("00010003")});
    EXPECT_EQ(rc, 0) << out.toStdString();
    EXPECT_EQ(office->database()
                  .scalar(QStringLiteral("select l_fail_count from bo_operator_password where l_operator_no = 3"))
                  .toInt(),
              0);
    std::tie(rc, out) = run({QStringLiteral("unlock"), QStringLiteral("00019999")});
    EXPECT_EQ(rc, 1);
    EXPECT_TRUE(out.contains(u"no operator has the login number 00019999")) << out.toStdString();
}

TEST(AdminChannel, FailedServiceAndJournalAsAWorkstationSeesThem)
{
    // The fixture's office outlives the channel, because the channel is declared after it and so
    // destroyed before it.
    testing_support::BackOfficeFixture bo;
    AdminChannel admin(bo.office());
    // The token file name is empty here, and accordingly the AdminCalls of this test carry no
    // token.
    admin.start(QStringLiteral("127.0.0.1:0"), {});
    const QString at = QStringLiteral("127.0.0.1:%1").arg(admin.port());
    // The handler would answer with the request's own bytes. The fail command has to win over it:
    // the call below must end with the scripted code although a working handler is registered.
    bo.services().add(QStringLiteral("ECHO"), [](const ServiceRequest& r) { return ServiceReply::carray(r.data); });
    // Asserted, because without the scripted failure the call below would reach the handler and
    // the checks after it would say nothing.
    ASSERT_TRUE(
        AdminCall(at, {{u"command"_qs, u"fail"_qs}, {u"service"_qs, u"ECHO"_qs}, {u"code"_qs, 12}, {u"text"_qs, u"no"_qs}})
            .value(u"ok"_qs)
            .toBool());
    using testing_support::Atmi;
    ASSERT_EQ(
        testing_support::AtmiJoin(testing_support::BackOfficeFixture::kUser, testing_support::BackOfficeFixture::kPassword),
        0);
    // tpcall may move the reply buffer, so it gets the address of out. Both buffers come from
    // tpalloc and must go back through tpfree, the reply by whatever address out holds after the
    // call.
    char* in = Atmi().tpalloc("CARRAY", nullptr, 4);
    char* out = Atmi().tpalloc("CARRAY", nullptr, 4);
    long olen = 0;
    EXPECT_EQ(Atmi().tpcall("ECHO", in, 4, &out, &olen, 0), -1);
    EXPECT_EQ(Atmi().gettperrno(), TPESVCFAIL);
    // The code given in the admin command, 12, arrives as the service's own return code, next to
    // the general TPESVCFAIL. Both are read before another call of the library can change them.
    EXPECT_EQ(Atmi().gettpurcode(), 12);
    Atmi().tpfree(in);
    Atmi().tpfree(out);
    // The journal is asked for ECHO alone, which leaves out the join's own entry. One call was
    // made, so exactly one line is expected, and it must show the failure with its code.
    const QJsonArray lines =
        AdminCall(at, {{u"command"_qs, u"journal"_qs}, {u"service"_qs, u"ECHO"_qs}}).value(u"lines"_qs).toArray();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].toString().contains(u"fail(12)")) << lines[0].toString().toStdString();
    // The one connection joined as this user is the library's, so one is dropped. tpterm still
    // follows, to bring the library's own state back to not joined for the next test.
    EXPECT_EQ(AdminCall(at, {{u"command"_qs, u"drop"_qs},
                             {u"user"_qs, QString::fromLatin1(testing_support::BackOfficeFixture::kUser)}})
                  .value(u"dropped"_qs)
                  .toInt(),
              1);
    Atmi().tpterm();
}

// The program with an admin channel and no token file makes a token for the run, beside its
// database or, for one in memory, in a private temporary folder, and says where; backoffice-admin
// takes it from there (its option or BACKOFFICE_ADMIN_TOKEN), nothing goes without it, and the
// file goes when the back office stops.
TEST(AdminChannel, WithoutATokenFileTheProgramMakesOneAndSaysWhere)
{
    QTemporaryDir dir;
    // For a database file the token's path is known beforehand: the database's path with
    // ".admin-token" added. For one in memory the name cannot be foretold, so the empty string
    // makes the checks below look at the place only.
    const struct {
        const char* what;
        QString database;
        QString tokenFile;  // empty: anywhere in the temporary folder
    } cases[] = {
        {"a database file", dir.filePath(QStringLiteral("bo.db")), dir.filePath(QStringLiteral("bo.db.admin-token"))},
        {"a database in memory", QStringLiteral(":memory:"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QProcess bo;
        bo.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/backoffice"));
        // The ports are left to the system, and the quote feed is switched off, so runs of this
        // test beside one another do not compete for a port.
        bo.setArguments({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--admin-listen"),
                         QStringLiteral("127.0.0.1:0"), QStringLiteral("--quote-listen"), QStringLiteral("none"),
                         QStringLiteral("--quiet"), QStringLiteral("--db"), c.database});
        bo.start();
        ASSERT_TRUE(bo.waitForStarted(5000));
        // The two lines must follow each other. The pattern asks for the line end after the path,
        // so a path that has arrived only in part does not match yet and the loop below reads on.
        const QRegularExpression channel(QStringLiteral("admin channel on (127\\.0\\.0\\.1:\\d+)\n"
                                                        "backoffice admin token file: ([^\n]+)\n"));
        QString out;
        QRegularExpressionMatch m;
        // A new database is seeded first: on a loaded machine that takes a good part of a minute.
        QDeadlineTimer deadline(120000);
        // Output may come in pieces, so the pattern is tried on all of it each time. The loop also
        // ends when the program has died. One wait lasts at most a second, so that the program's
        // state and the deadline are looked at again even when nothing is printed.
        while (!(m = channel.match(out)).hasMatch() && bo.state() == QProcess::Running && !deadline.hasExpired())
            if (bo.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 1000))))
                out += QString::fromUtf8(bo.readAllStandardOutput());
        ASSERT_TRUE(m.hasMatch()) << out.toStdString() << bo.readAllStandardError().toStdString();
        const QString at = m.captured(1), tokenFile = m.captured(2);
        if (!c.tokenFile.isEmpty()) {
            EXPECT_EQ(tokenFile, c.tokenFile);
        } else {
            // In memory there is no database folder to put the token in, so all that is asked is a
            // place below the system's temporary folder.
            EXPECT_TRUE(tokenFile.startsWith(QDir::tempPath() + QLatin1Char('/'))) << tokenFile.toStdString();
        }
        struct stat st { };
        ASSERT_EQ(::stat(QFile::encodeName(tokenFile).constData(), &st), 0);
        // The mask drops the file type from st_mode and leaves the permission bits: the owner may
        // read and write, nobody else may do anything.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // The token made for the run has 64 characters, four times the 16 that a token file must
        // hold at least.
        EXPECT_EQ(ReadAdminToken(tokenFile).size(), 64);
        EXPECT_FALSE(out.contains(QString::fromUtf8(ReadAdminToken(tokenFile)))) << "the token itself is never shown";

        // The variable is taken out of the environment first, so a value set in the shell that
        // runs the tests cannot decide the outcome. envToken is the path of the token file, not
        // the token, and an empty one leaves the variable unset.
        const auto admin = [&](const QStringList& args, const QString& envToken) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.remove(QStringLiteral("BACKOFFICE_ADMIN_TOKEN"));
            if (!envToken.isEmpty())
                env.insert(QStringLiteral("BACKOFFICE_ADMIN_TOKEN"), envToken);
            p.setProcessEnvironment(env);
            p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/backoffice-admin"),
                    QStringList{QStringLiteral("--address"), at} + args);
            EXPECT_TRUE(p.waitForFinished(10000));
            return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()));
        };
        // Three runs of one command: with no token at all, with the file named by the variable,
        // and with the file named by the option. The first shows that the other two pass because
        // of the token.
        auto [rc, said] = admin({QStringLiteral("status")}, QString());
        EXPECT_EQ(rc, 1);
        EXPECT_TRUE(said.contains(u"wrong or missing admin token")) << said.toStdString();
        std::tie(rc, said) = admin({QStringLiteral("status")}, tokenFile);
        EXPECT_EQ(rc, 0) << said.toStdString();
        std::tie(rc, said) = admin({QStringLiteral("--token-file"), tokenFile, QStringLiteral("status")}, QString());
        EXPECT_EQ(rc, 0) << said.toStdString();

        // terminate() sends SIGTERM, which the program can handle and so remove its token file
        // before it ends. kill() would give it no chance to.
        bo.terminate();
        EXPECT_TRUE(bo.waitForFinished(10000));
        EXPECT_FALSE(QFileInfo::exists(tokenFile)) << "the run's token outlives it";
        // The folder was made for the token in the in-memory case only. In the other case it is
        // the test's own folder, which holds the database and has to stay.
        if (c.tokenFile.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(QFileInfo(tokenFile).path())) << "nor its folder";
        }
        // Reached with a running program only when it did not stop on SIGTERM in time. It is
        // killed and waited for, so that the next case starts without it.
        if (bo.state() != QProcess::NotRunning) {
            bo.kill();
            bo.waitForFinished(5000);
        }
    }
}

// The office is not started here: the refusals have to come from AdminChannel::start itself. One
// channel object serves for all the attempts, so a start that throws must leave it able to be
// tried again.
TEST(AdminChannel, RefusesOpenTokensAndOtherAddresses)
{
    QTemporaryDir dir;
    BackOffice office;
    AdminChannel a(office);
    // Mode 0644 lets others read the token. The file is written while the arguments are evaluated,
    // so it is there with its mode when start() looks at it.
    EXPECT_THROW(a.start(QStringLiteral("127.0.0.1:0"), WriteToken(dir, "x", 0644)), KwError);
    // Written out as try and catch because the message is checked too. The token has 15
    // characters, one below the least length, and its file is private, so its length is the one
    // thing wrong with it.
    try {
        a.start(QStringLiteral("127.0.0.1:0"), WriteToken(dir, "fifteen-chars!!", 0600));
        ADD_FAILURE() << "a token shorter than 16 characters was taken";
    } catch (const KwError& e) {
        EXPECT_TRUE(e.message().contains(u"at least 16")) << e.message().toStdString();
    }
    EXPECT_THROW(a.start(QStringLiteral("0.0.0.0:0"), {}), KwError);
    EXPECT_THROW(a.start(QStringLiteral("no-port"), {}), KwError);
    // AdminCall must turn a connection that cannot be made into an answer without throwing. A
    // missing "ok" reads as false here just like a false one.
    EXPECT_FALSE(AdminCall(QStringLiteral("127.0.0.1:1"), {{u"command"_qs, u"status"_qs}}).value(u"ok"_qs).toBool());
}

// A raw client of the channel; reads time out after timeoutMs.
struct RawAdmin {
    int fd = -1;
    // The time-out is split into whole seconds and the rest in microseconds: 15000 ms gives {15,
    // 0}, and 1500 ms would give {1, 500000}. It limits each single recv, not the reading of a
    // whole line.
    RawAdmin(quint16 port, int timeoutMs)
    {
        std::string err;
        fd = wire::ConnectTcp("127.0.0.1", port, err);
        timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    }
    // The object owns its descriptor, so clients kept in a list are held by unique_ptr: a copied
    // RawAdmin would close the same descriptor twice.
    ~RawAdmin() { ::close(fd); }
    bool send(const std::string& bytes) { return wire::WriteAll(fd, bytes.data(), bytes.size()); }
    // The next answer line; empty at the end or after the time-out.
    std::string line()
    {
        std::string out;
        char c;
        // One byte at a time, so that nothing beyond the line end is taken from the socket and the
        // next line() or closed() starts exactly behind it.
        while (::recv(fd, &c, 1, 0) == 1 && c != '\n')
            out += c;
        return out;
    }
    // True when the channel closed the connection.
    bool closed()
    {
        // recv gives 0 for an orderly end, -1 after the time-out and 1 for a byte that was still
        // unread. Answers therefore have to be read with line() before this is asked, or it says
        // false.
        char c;
        return ::recv(fd, &c, 1, 0) == 0;
    }
};

TEST(AdminChannel, SlowAndWrongClientsHoldOnlyThemselves)
{
    QTemporaryDir dir;
    auto office = OfficeWithAdmin(WriteToken(dir, "t0k3n-sixteen-chars", 0600));
    const quint16 port = office->adminPort();
    const QString at = QStringLiteral("127.0.0.1:%1").arg(port);
    const QJsonObject status{{u"command"_qs, u"status"_qs}, {u"token"_qs, u"t0k3n-sixteen-chars"_qs}};

    // A client trickling its line a byte at a time does not keep another from being served,
    // and is closed once its line is overdue.
    RawAdmin slow(port, 15000);
    // This opens a request line that is never finished, since the thread below adds nothing but
    // blanks.
    ASSERT_TRUE(slow.send("{"));
    // At most 40 blanks, 250 ms apart, so about 10 seconds of trickling; the loop ends early once
    // sending fails. MSG_NOSIGNAL keeps a closed connection from ending the process by SIGPIPE.
    // Keep ASSERTs out of the stretch up to join(): one that returned early would destroy a
    // running thread object, which ends the whole program.
    std::thread trickle([fd = slow.fd] {
        for (int i = 0; i < 40 && ::send(fd, " ", 1, MSG_NOSIGNAL) == 1; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
    });
    // The second client's call has to be over within 2 seconds, while the trickle is still going
    // on.
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(AdminCall(at, status).value(u"ok"_qs).toBool());
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count(), 2000);
    // This waits up to the client's 15 seconds, longer than the trickle can last. It expects the
    // connection to end without an answer line before it.
    EXPECT_TRUE(slow.closed()) << "the trickling client was not closed";
    trickle.join();

    // Wrong tokens: a few answers, then the connection is closed.
    RawAdmin guesser(port, 5000);
    // Three wrong tokens are each answered with the reason. Reading every answer leaves nothing in
    // the socket, so that closed() meets the end of the connection itself.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(guesser.send("{\"command\":\"status\",\"token\":\"guess\"}\n"));
        EXPECT_NE(guesser.line().find("wrong or missing admin token"), std::string::npos) << i;
    }
    EXPECT_TRUE(guesser.closed());

    // Clients beyond the few served at once are told so at once.
    // Each of the eight is answered once first, so all of them are being served (not still
    // waiting to be accepted) when the ninth comes.
    std::vector<std::unique_ptr<RawAdmin>> idle;
    // The compact form has no line breaks in it. That matters because a line end finishes a
    // request on this channel; the indented form would arrive as several broken ones.
    const std::string statusLine = QJsonDocument(status).toJson(QJsonDocument::Compact).toStdString() + "\n";
    for (int i = 0; i < 8; ++i) {
        idle.push_back(std::make_unique<RawAdmin>(port, 5000));
        ASSERT_TRUE(idle.back()->send(statusLine));
        ASSERT_NE(idle.back()->line().find("\"ok\":true"), std::string::npos) << i;
    }
    // AdminCall opens a connection of its own, the ninth, while the eight in idle are still held
    // open. Its token is right, so the refusal can only be for the number of clients.
    const QJsonObject busy = AdminCall(at, status);
    EXPECT_FALSE(busy.value(u"ok"_qs).toBool());
    EXPECT_TRUE(busy.value(u"error"_qs).toString().contains(u"clients at once"))
        << busy.value(u"error"_qs).toString().toStdString();
    // Destroying the clients closes their sockets, but the channel notices this in its own time.
    // So the call is repeated for up to 10 seconds until a place is free.
    idle.clear();
    bool served = false;
    for (QDeadlineTimer d(10000); !served && !d.hasExpired();)
        served = AdminCall(at, status).value(u"ok"_qs).toBool();
    EXPECT_TRUE(served);
}

}  // namespace
