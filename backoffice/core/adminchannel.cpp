/*
 * Lets a local client steer the back office with one JSON object per line, and answers each line
 * with one JSON object. An acceptor thread hands each client to a thread of its own, where
 * handle() reads lines against a deadline, checks the token and passes the command to execute().
 * Commands publish messages, alter how services answer, drop connections, read the journal or lift
 * a login lock. AdminCall() is the calling side for a single command, and two further functions
 * read and create the token file. The running flag ends the acceptor and the clients, and stop()
 * joins them all.
 */
#include "backoffice/core/adminchannel.h"
#include "backoffice/core/loopbacklisten.h"

#include "backoffice/core/backoffice.h"
#include "platform/atmi/wire.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/middleware/bizpacket2impl.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

// The most a line may grow to without a newline, 1 MiB; LineReader gives up on the connection
// beyond it.
constexpr qsizetype kMaxLine = 1024 * 1024;

// Cuts at the last colon, so the colons of an IPv6 host stay in the host: "[::1]:7005" gives "::1"
// and 7005. An empty host, a port that is no number and one above 65535 are refused, and the
// outputs then stay untouched. Port 0 is accepted.
bool SplitAddress(const QString& text, QString& host, quint16& port)
{
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const uint p = colon > 0 ? text.mid(colon + 1).toUInt(&ok) : 0;
    if (colon <= 0 || !ok || p > 65535)
        return false;
    host = text.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    port = quint16(p);
    return true;
}

constexpr int kLineMs = 5000;       // a line, and the wait for the next one
constexpr int kMaxClients = 8;      // served at once; more are told so and closed
constexpr int kMaxWrongTokens = 3;  // per connection, then it is closed
// Counted after white space at both ends has been removed; the tokens made by MakeAdminTokenFile
// have 64 characters.
constexpr qsizetype kMinToken = 16;

// Lines of a socket, read in chunks: each line (and the wait for it) must come within its
// deadline, however slowly its bytes trickle in.
class LineReader {
public:
    LineReader(int fd, int lineMs) : fd_(fd), lineMs_(lineMs) { }
    // False on end, error, overflow or when the deadline passed.
    bool next(QByteArray& line, const std::atomic<bool>* running = nullptr)
    {
        // Fixed once per line, so bytes that arrive later do not extend it. The steady clock keeps
        // it right when the system time is changed.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lineMs_);
        for (;;) {
            // The buffer is searched before the socket is read, as one chunk may hold several
            // lines. After "a\nb\n" this call returns "a" and the next returns "b" without
            // waiting.
            if (const qsizetype nl = buf_.indexOf('\n'); nl >= 0) {
                line = buf_.left(nl);
                buf_.remove(0, nl + 1);
                return true;
            }
            // Looked at only when no newline is there, so the buffer can pass the limit by no more
            // than one chunk of 4096 bytes.
            if (buf_.size() > kMaxLine)
                return false;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0 || (running && !running->load()))
                return false;
            pollfd p{fd_, POLLIN, 0};
            // Waits in steps of at most 200 ms, so that a cleared running flag is noticed long
            // before the deadline.
            const int ready = ::poll(&p, 1, int(std::min<long long>(left, 200)));
            if (ready < 0 && errno != EINTR)
                return false;
            if (ready <= 0)
                continue;
            char chunk[4096];
            const ssize_t r = ::recv(fd_, chunk, sizeof chunk, 0);
            // The peer has closed or the read failed. Text received without its closing newline is
            // dropped, not returned as a line.
            if (r <= 0)
                return false;
            buf_.append(chunk, r);
        }
    }

private:
    int fd_, lineMs_;
    // Holds what came after the last returned line, so one reader must serve a connection for its
    // whole life; a new one would lose those bytes.
    QByteArray buf_;
};

// The shape shared by all refusals: ok is false and error holds the text. Callers need to look at
// ok only.
QJsonObject Failure(const QString& text)
{
    return QJsonObject{{u"ok"_qs, false}, {u"error"_qs, text}};
}

// Gathers the differences of all bytes instead of stopping at the first, so for equal lengths the
// work does not depend on where they differ. "abc" and "abd" differ by 0x63 ^ 0x64 = 0x07, which
// leaves diff non-zero. Different lengths return at once.
bool SameToken(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace

// Returns the token without surrounding white space, or throws KwError; it never returns a token
// shorter than kMinToken.
QByteArray ReadAdminToken(const QString& path)
{
    struct stat st { };
    const QByteArray file = QFile::encodeName(path);
    if (::stat(file.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        throw KwError(QStringLiteral("admin token file %1 cannot be read").arg(path));
    // The mask covers the rights of group and others. Mode 0640 leaves 040 and is refused; 0600
    // and 0400 leave 0 and pass.
    if (st.st_mode & 077)
        throw KwError(QStringLiteral("admin token file %1 must be readable by its owner only (mode 0600)").arg(path));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw KwError(QStringLiteral("admin token file %1 cannot be read").arg(path));
    // Trimming takes off the newline that MakeAdminTokenFile writes, which a client's token would
    // not contain.
    const QByteArray token = f.readAll().trimmed();
    if (token.size() < kMinToken)
        throw KwError(
            QStringLiteral("admin token file %1 must hold a token of at least %2 characters").arg(path).arg(kMinToken));
    return token;
}

void MakeAdminTokenFile(const QString& path)
{
    // 32 random bytes become 64 hexadecimal characters, and the newline makes 65 bytes to write.
    QByteArray random(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(random.begin(), random.end());
    const QByteArray token = random.toHex() + '\n';
    // Written whole under another name, then put in place: a reader never sees half a token,
    // and a file or link someone left under the name is replaced, never written through.
    const QByteArray file = QFile::encodeName(path);
    // In the same directory as the target, so that the rename stays within one file system, where
    // it replaces the name in one step.
    const QByteArray fresh = file + ".new";
    ::unlink(fresh.constData());
    // O_EXCL demands that the name is free, which is why a leftover of an earlier run is unlinked
    // first. The descriptor is closed on exec, so a child program does not inherit it.
    const int fd = ::open(fresh.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw KwError(QStringLiteral("cannot write the admin token file %1: %2")
                          .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    qsizetype done = 0;
    // write() may take only part of the bytes, so the loop goes on from where it stopped; an
    // interrupted call is repeated.
    while (done < token.size()) {
        const ssize_t n = ::write(fd, token.constData() + done, std::size_t(token.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    // The mode given to open() is reduced by the process's umask; fchmod sets exactly 0600, the
    // mode ReadAdminToken accepts.
    const bool written = done == token.size() && ::fchmod(fd, 0600) == 0;
    ::close(fd);
    // The rename comes last, after the content is complete. When anything failed, the new file is
    // removed and a token file already under the path stays as it was.
    if (!written || ::rename(fresh.constData(), file.constData()) != 0) {
        ::unlink(fresh.constData());
        throw KwError(QStringLiteral("cannot write the admin token file %1").arg(path));
    }
}

AdminChannel::AdminChannel(BackOffice& office) : office_(office) { }

AdminChannel::~AdminChannel()
{
    stop();
}

// Checks the address and reads the token before it opens the socket, and starts the thread last,
// so a start that throws leaves neither a socket nor a thread behind.
void AdminChannel::start(const QString& listen, const QString& tokenFile)
{
    QString host;
    quint16 port = 0;
    if (!SplitAddress(listen, host, port))
        throw KwError(QStringLiteral("--admin-listen wants HOST:PORT, not \"%1\"").arg(listen));
    // Without a token file token_ is not set here, and handle() asks for a token only when token_
    // is not empty.
    if (!tokenFile.isEmpty())
        token_ = ReadAdminToken(tokenFile);
    // Anyone who reaches the channel drives the back office: loopback only.
    QString why;
    const int fd = ListenOnLoopback(host, port, 16, port_, why);
    if (fd < 0 && why == QLatin1String("cannot resolve"))
        throw KwError(QStringLiteral("cannot resolve the admin address %1").arg(host));
    if (fd < 0)
        throw KwError(QStringLiteral("cannot open the admin channel on %1: %2").arg(listen, why));
    fd_ = fd;
    // Set before the thread starts, since serve() would otherwise find it false and return.
    running_ = true;
    thread_ = std::thread([this] { serve(); });
}

void AdminChannel::stop()
{
    // The exchange lets only one caller through, so a second stop(), such as the destructor's,
    // does nothing.
    if (!running_.exchange(false))
        return;
    // The acceptor is joined before the client list is taken, so that no client can be added
    // afterwards. Clients leave their loops by themselves, as their reader watches running_; one
    // in the middle of a command finishes it first.
    if (thread_.joinable())
        thread_.join();
    std::list<Client> clients;
    {
        std::lock_guard lock(clientsMutex_);
        clients.swap(clients_);
    }
    for (Client& c : clients)
        c.thread.join();
    ::close(fd_);
    fd_ = -1;
}

void AdminChannel::serve()
{
    while (running_) {
        pollfd p{fd_, POLLIN, 0};
        // There is no wake-up descriptor here: the wait of 200 ms is what lets the loop see that
        // running_ was cleared.
        if (::poll(&p, 1, 200) <= 0)
            continue;
        const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) {
            // With no descriptor free the connection stays in the queue and poll would report it
            // again at once. This poll without descriptors is a plain sleep of 100 ms that keeps
            // the loop from spinning.
            if (errno == EMFILE || errno == ENFILE)
                ::poll(nullptr, 0, 100);
            continue;
        }
        // Bounds each send to 5 seconds, so a client that does not read its answers cannot hold
        // its thread, or the acceptor in the refusal below, for good.
        timeval tv{5, 0};
        ::setsockopt(c, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        std::lock_guard lock(clientsMutex_);
        // Clients served at once, each on its own thread: a slow one holds only itself.
        for (auto it = clients_.begin(); it != clients_.end();) {
            if (it->done->load()) {
                it->thread.join();
                it = clients_.erase(it);
            } else {
                ++it;
            }
        }
        // Ended clients were taken out just above, so the size counts those not yet finished: with
        // 8 of them the ninth is told so and closed.
        if (clients_.size() >= size_t(kMaxClients)) {
            const QByteArray out = QJsonDocument(Failure(QStringLiteral("the admin channel serves %1 clients at once; "
                                                                        "try again later")
                                                             .arg(kMaxClients)))
                                       .toJson(QJsonDocument::Compact) +
                                   '\n';
            wire::WriteAll(c, out.constData(), size_t(out.size()));
            ::close(c);
            continue;
        }
        // Set as the thread's last step, after the socket is closed, so a join on a finished entry
        // hardly waits. Both the list entry and the lambda own the flag.
        auto done = std::make_shared<std::atomic<bool>>(false);
        clients_.push_back({std::thread([this, c, done] {
                                handle(c);
                                ::close(c);
                                *done = true;
                            }),
                            done});
    }
}

// Serves one client until it leaves, is silent for kLineMs, sends its third wrong token or the
// channel stops. The deadline starts anew with each line, so the time a command takes does not
// count against the client.
void AdminChannel::handle(int fd)
{
    LineReader reader(fd, kLineMs);
    QByteArray line;
    int wrongTokens = 0;
    while (running_ && reader.next(line, &running_)) {
        QJsonParseError err{};
        const QJsonDocument doc = QJsonDocument::fromJson(line, &err);
        QJsonObject answer;
        bool last = false;
        if (!doc.isObject()) {
            // Text that is no JSON object gets an error and the connection goes on; it does not
            // count as a wrong token.
            answer = Failure(QStringLiteral("a command is one JSON object per line"));
        } else if (!token_.isEmpty() && !SameToken(doc.object().value(u"token"_qs).toString().toUtf8(), token_)) {
            answer = Failure(QStringLiteral("wrong or missing admin token"));
            // The third wrong token still gets its answer and then the connection is closed. A
            // right token in between does not reset the count.
            last = ++wrongTokens >= kMaxWrongTokens;
        } else {
            answer = execute(doc.object());
        }
        const QByteArray out = QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n';
        if (!wire::WriteAll(fd, out.constData(), size_t(out.size())) || last)
            return;
    }
}

// One row of named values as a packed body: l_/i_ names are integers, en_ floats, the rest text.
QByteArray PackFields(const QJsonArray& fields)
{
    // Works in two passes: the first declares the columns with their types, the second fills in
    // the values by position. An error throws KwError, which execute() turns into an error answer.
    TBiz2Packer p;
    p.BeginPack();
    QList<QPair<QString, QString>> values;
    for (const QJsonValue& v : fields) {
        const QJsonArray pair = v.toArray();
        const QString name = pair.at(0).toString();
        if (pair.size() != 2 || name.isEmpty())
            throw KwError(QStringLiteral("a field is a [name, value] pair"));
        // The type is chosen from the name in lower case, so "EN_PRICE" is a float as "en_price"
        // is; the packed field keeps its name as given.
        const QString lower = name.toLower();
        if (lower.startsWith(u"l_") || lower.startsWith(u"i_"))
            p.AddIntField(name);
        else if (lower.startsWith(u"en_"))
            p.AddFloatField(name, 4);
        else
            p.AddStrField(name, 4000);
        // The value has to be a JSON string. ["l_count", "5"] packs 5, while ["l_count", 5] reads
        // as empty text and is refused below as no integer.
        values.append({lower, pair.at(1).toString()});
    }
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString& name = values[i].first;
        const QString& text = values[i].second;
        // Found by index, which works because values keeps the order in which the columns were
        // added.
        TBizField* f = p.FindField(int(i));
        if (name.startsWith(u"l_") || name.startsWith(u"i_")) {
            bool ok = false;
            const qint64 n = text.toLongLong(&ok);
            if (!ok)
                throw KwError(QStringLiteral("%1 wants an integer, not \"%2\"").arg(name, text));
            f->SetValue(n);
        } else if (name.startsWith(u"en_")) {
            bool ok = false;
            const double x = text.toDouble(&ok);
            if (!ok)
                throw KwError(QStringLiteral("%1 wants a number, not \"%2\"").arg(name, text));
            f->SetValue(x);
        } else {
            f->SetValue(text);
        }
    }
    p.EndPack();
    return p.GetBytes();
}

// Runs one command and returns its answer. A KwError from any of them becomes an error answer, so
// a bad command does not end the connection.
QJsonObject AdminChannel::execute(const QJsonObject& r)
{
    const QString command = r.value(u"command"_qs).toString();
    const QString service = r.value(u"service"_qs).toString();
    try {
        if (command == u"publish") {
            const QString type = r.value(u"type"_qs).toString();
            if (type.isEmpty())
                return Failure(QStringLiteral("publish wants a message type"));
            // The first one present wins: "fields" is packed as one row, "bodyBase64" is taken as
            // raw bytes, and "body" is text converted to GBK.
            const QByteArray body = r.contains(u"fields"_qs) ? PackFields(r.value(u"fields"_qs).toArray())
                                    : r.contains(u"bodyBase64"_qs)
                                        ? QByteArray::fromBase64(r.value(u"bodyBase64"_qs).toString().toLatin1())
                                        : GbkEncode(r.value(u"body"_qs).toString());
            const QString filter = r.value(u"filter"_qs).toString();
            int n = office_.publish(type, filter, body, r.value(u"kind"_qs).toInt());
            // A unit's change notice, and the transfers' and day start's, also reach the futures
            // holdings under "1": the unit is in the row.
            if ((type == u"1027" && filter != u"1") || type == u"1029")
                n += office_.publish(QStringLiteral("1027"), QStringLiteral("1"), body, r.value(u"kind"_qs).toInt());
            // The number sums both publications: two receivers under filter "11" and one under "1"
            // give 3. A 1027 sent under "1" itself is not repeated, or those receivers would get
            // it twice.
            return QJsonObject{{u"ok"_qs, true}, {u"delivered"_qs, n}};
        }
        if (command == u"fail") {
            if (service.isEmpty())
                return Failure(QStringLiteral("fail wants a service name"));
            // Without a code in the request the service fails with -1.
            office_.failService(service, r.value(u"code"_qs).toInt(-1), r.value(u"text"_qs).toString());
            return QJsonObject{{u"ok"_qs, true}};
        }
        if (command == u"delay") {
            // A missing "ms" reads as -1 and is refused like a negative one; 0 is accepted.
            if (service.isEmpty() || r.value(u"ms"_qs).toInt(-1) < 0)
                return Failure(QStringLiteral("delay wants a service name and milliseconds"));
            office_.delayService(service, r.value(u"ms"_qs).toInt());
            return QJsonObject{{u"ok"_qs, true}};
        }
        if (command == u"clear") {
            // Unlike fail and delay, an empty service name is no error here and is passed on as it
            // is.
            office_.clearServiceOverrides(service);
            return QJsonObject{{u"ok"_qs, true}};
        }
        if (command == u"drop") {
            const int n = office_.dropConnections(r.value(u"user"_qs).toString());
            return QJsonObject{{u"ok"_qs, true}, {u"dropped"_qs, n}};
        }
        if (command == u"journal") {
            // Without "last" 50 entries are looked at; the value is kept between 1 and 10000, so 0
            // counts as 1.
            const int last = std::clamp(r.value(u"last"_qs).toInt(50), 1, 10000);
            const QList<JournalEntry> entries = office_.journal().entries();
            QJsonArray lines;
            // The window is cut first and filtered afterwards. With 200 entries and last 50 it
            // covers 150 to 199, and naming a service may leave fewer than 50 lines, even none.
            for (qsizetype i = std::max<qsizetype>(0, entries.size() - last); i < entries.size(); ++i)
                if (service.isEmpty() || entries[i].service == service)
                    lines.append(Journal::Line(entries[i], true));
            return QJsonObject{{u"ok"_qs, true}, {u"lines"_qs, lines}};
        }
        if (command == u"unlock") {
            // The lock of repeated wrong passwords, lifted as the operator's own right login does.
            const QString login = r.value(u"login"_qs).toString().trimmed();
            if (login.isEmpty())
                return Failure(QStringLiteral("unlock wants an operator's login number"));
            Database& db = office_.database();
            // Held until the command returns, so the look-up of the operator and the update of the
            // count belong together.
            auto lock = db.lock();
            const QVariant op = db.scalar(QStringLiteral("select l_operator_no from main.toperator where vc_login_no = ?"),
                                          {login});
            if (op.isNull())
                return Failure(QStringLiteral("no operator has the login number %1").arg(login));
            db.prepare(QStringLiteral("update main.bo_operator_password set l_fail_count = 0 where l_operator_no = ?"))
                .bind(1, op.toLongLong())
                .execute();
            return QJsonObject{{u"ok"_qs, true}, {u"operator"_qs, op.toLongLong()}};
        }
        if (command == u"status") {
            return QJsonObject{{u"ok"_qs, true},
                               {u"connections"_qs, office_.connectionCount()},
                               {u"subscriptions"_qs, office_.subscriptionCount()},
                               {u"workers"_qs, office_.workerThreadCount()}};
        }
        // Asked only after the built-in commands, so an added command cannot replace one of them.
        // It receives the whole request and is covered by the same catch.
        if (const BackOffice::AdminCommand extra = office_.adminCommand(command))
            return extra(r);
    } catch (const KwError& e) {
        return Failure(e.message());
    }
    return Failure(
        QStringLiteral("unknown command \"%1\" (publish, fail, delay, clear, drop, journal, unlock, status)").arg(command));
}

// Sends one command over a connection of its own and waits for one line. Failures on the way come
// back as an object with ok false, not as an exception. The request goes out as given, so the
// caller must have put the token in it.
QJsonObject AdminCall(const QString& address, const QJsonObject& request, int timeoutMs)
{
    QString host;
    quint16 port = 0;
    if (!SplitAddress(address, host, port))
        return Failure(QStringLiteral("the admin address wants HOST:PORT, not \"%1\"").arg(address));
    std::string err;
    const int fd = wire::ConnectTcp(host.toStdString(), port, err);
    if (fd < 0)
        return Failure(QString::fromStdString(err));
    // Splits milliseconds into seconds and microseconds: 2500 becomes 2 and 500000.
    timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    const QByteArray out = QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n';
    QByteArray line;
    QJsonObject answer;
    // The timeout must be above 0, since the reader gives up at once when no time is left. It
    // counts from the call of next(), after the request has been sent, and no running flag can cut
    // it short.
    LineReader reader(fd, timeoutMs);
    if (!wire::WriteAll(fd, out.constData(), size_t(out.size())) || !reader.next(line))
        answer = Failure(QStringLiteral("the admin channel at %1 did not answer").arg(address));
    else if (const QJsonDocument doc = QJsonDocument::fromJson(line); doc.isObject())
        answer = doc.object();
    else
        answer = Failure(QStringLiteral("the admin channel answered no JSON object"));
    ::close(fd);
    return answer;
}
