#include "platform/zurivor/arwire.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>

namespace arwire {

namespace {

using Clock = std::chrono::steady_clock;

QJsonArray ToArray(const QStringList& list)
{
    QJsonArray a;
    for (const QString& s : list)
        a.append(s);
    return a;
}

bool ToList(const QJsonValue& v, QStringList& out)
{
    if (!v.isArray())
        return false;
    out.clear();
    for (const QJsonValue& e : v.toArray()) {
        if (!e.isString())
            return false;
        out << e.toString();
    }
    return true;
}

bool Object(const QByteArray& body, QJsonObject& o)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    o = doc.object();
    return true;
}

int Remaining(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// 1 all read, 0 time-out, -1 closed or broken.
int ReadExactly(int fd, char* buf, size_t n, Clock::time_point deadline)
{
    size_t got = 0;
    while (got < n) {
        pollfd p{fd, POLLIN, 0};
        const int rc = ::poll(&p, 1, Remaining(deadline));
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc < 0)
            return -1;
        if (rc == 0)
            return got == 0 ? 0 : -1;
        const ssize_t r = ::recv(fd, buf + got, n - got, 0);
        if (r < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (r <= 0)
            return -1;
        got += size_t(r);
    }
    return 1;
}

}  // namespace

QByteArray EncodeRequest(const Request& r)
{
    QJsonObject o{{"sender", r.SenderId},
                  {"branch", r.Branch},
                  {"function", r.Function},
                  {"fields", ToArray(r.Fields)},
                  {"values", ToArray(r.Values)}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

bool DecodeRequest(const QByteArray& body, Request& r)
{
    QJsonObject o;
    if (!Object(body, o) || !o.value("sender").isDouble() || !o.value("function").isDouble())
        return false;
    r.SenderId = o.value("sender").toInt();
    r.Function = o.value("function").toInt();
    r.Branch = o.value("branch").toString();
    return ToList(o.value("fields"), r.Fields) && ToList(o.value("values"), r.Values) && r.Fields.size() == r.Values.size();
}

QByteArray EncodeReply(const Reply& r)
{
    QJsonArray rows;
    for (const QStringList& row : r.Rows)
        rows.append(ToArray(row));
    QJsonObject o{{"sender", r.SenderId},
                  {"error_no", r.ErrorNo},
                  {"error_msg", r.ErrorMsg},
                  {"fields", ToArray(r.Fields)},
                  {"rows", rows}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

bool DecodeReply(const QByteArray& body, Reply& r)
{
    QJsonObject o;
    if (!Object(body, o) || !o.value("sender").isDouble() || !o.value("error_no").isDouble())
        return false;
    r.SenderId = o.value("sender").toInt();
    r.ErrorNo = o.value("error_no").toInt();
    r.ErrorMsg = o.value("error_msg").toString();
    if (!ToList(o.value("fields"), r.Fields) || !o.value("rows").isArray())
        return false;
    r.Rows.clear();
    for (const QJsonValue& v : o.value("rows").toArray()) {
        QStringList row;
        if (!ToList(v, row) || row.size() != r.Fields.size())
            return false;
        r.Rows.push_back(std::move(row));
    }
    return true;
}

bool WriteFrame(int fd, const QByteArray& body, int timeoutMs)
{
    if (body.size() > kMaxFrameBytes)
        return false;
    const quint32 n = quint32(body.size());
    QByteArray frame;
    frame.reserve(body.size() + 4);
    frame.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    frame.append(body);
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    qsizetype sent = 0;
    while (sent < frame.size()) {
        pollfd p{fd, POLLOUT, 0};
        const int rc = ::poll(&p, 1, Remaining(deadline));
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc <= 0)
            return false;
        const ssize_t w = ::send(fd, frame.constData() + sent, size_t(frame.size() - sent), MSG_NOSIGNAL);
        if (w < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (w <= 0)
            return false;
        sent += w;
    }
    return true;
}

int ReadFrame(int fd, QByteArray& body, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    unsigned char head[4];
    const int rc = ReadExactly(fd, reinterpret_cast<char*>(head), 4, deadline);
    if (rc <= 0)
        return rc;
    const quint32 n = (quint32(head[0]) << 24) | (quint32(head[1]) << 16) | (quint32(head[2]) << 8) | head[3];
    if (n > quint32(kMaxFrameBytes))
        return -1;
    body.resize(qsizetype(n));
    // A frame begun is read to its end or the link is given up.
    return n == 0 ? 1 : (ReadExactly(fd, body.data(), n, deadline) == 1 ? 1 : -1);
}

}  // namespace arwire
