// Our settlement cash client object (ZuRivoR.dll -> libzurivor.so): ProgID "ZuRivoR.Comm",
// a TCP link to the settlement cash server at connectx(port, host, connect time-out in
// seconds). One request record is built field by field and sent whole; a reply is read
// whole and walked row by row.

#include "framework/data/common/exportdef.h"
#include "platform/zurivor/arwire.h"
#include "platform/zurivor/settlementcashlink.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace {

class ZuRivoRComm final : public ISettlementCashLink {
public:
    int create() override { return 0; }
    void SetSendTimeOut(int Seconds) override { sendSeconds_ = Seconds; }
    void SetReceiveTimeOut(int Seconds) override { receiveSeconds_ = Seconds; }

    int connectx(int Port, const QString& Host, int ConnectSeconds, int, int, int) override
    {
        DisConnect();
        if (Port <= 0 || Port > 65535 || Host.isEmpty())
            return Fail(-1, QStringLiteral("服务器地址错误"));
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        const QByteArray host = Host.toUtf8();
        const QByteArray port = QByteArray::number(Port);
        if (::getaddrinfo(host.constData(), port.constData(), &hints, &found) != 0 || !found)
            return Fail(-1, QStringLiteral("服务器地址错误"));
        int rc = -1;
        for (addrinfo* a = found; a && rc != 0; a = a->ai_next)
            rc = ConnectOne(a, ConnectSeconds > 0 ? ConnectSeconds : 10);
        ::freeaddrinfo(found);
        return rc == 0 ? 0 : Fail(-1, QStringLiteral("连接服务器失败"));
    }

    void SetSenderId(int Id) override { senderId_ = Id; }
    int SenderId() const override { return senderId_; }

    void freepack() override
    {
        request_ = arwire::Request{};
        reply_ = arwire::Reply{};
        row_ = 0;
        fieldCount_ = 0;
        rowCount_ = 0;
        errorNo_ = 0;
        errorMsg_.clear();
    }
    void SetHead(const QString& Branch, int Function) override
    {
        request_.Branch = Branch;
        request_.Function = Function;
    }
    void SetRange(int FieldCount, int RowCount) override
    {
        fieldCount_ = FieldCount;
        rowCount_ = RowCount;
    }
    void AddField(const QString& Name) override { request_.Fields << Name; }
    void AddValue(const QString& Value) override { request_.Values << Value; }

    int Send() override
    {
        errorNo_ = 0;
        errorMsg_.clear();
        if (fd_ < 0)
            return -1;
        // One row a request: what does not fit the range is not sent.
        if (rowCount_ != 1 || request_.Fields.size() != fieldCount_ || request_.Values.size() != fieldCount_) {
            Fail(-2, QStringLiteral("请求包字段与值的个数不一致"));
            return 0;
        }
        request_.SenderId = senderId_;
        if (!arwire::WriteFrame(fd_, arwire::EncodeRequest(request_), Millis(sendSeconds_))) {
            DisConnect();
            return -1;
        }
        return 0;
    }

    int Receive() override
    {
        if (fd_ < 0)
            return -1;
        QByteArray body;
        const int rc = arwire::ReadFrame(fd_, body, Millis(receiveSeconds_));
        if (rc < 0)
            DisConnect();
        if (rc <= 0)
            return -1;
        arwire::Reply reply;
        if (!arwire::DecodeReply(body, reply)) {
            DisConnect();
            return -1;
        }
        reply_ = std::move(reply);
        row_ = 0;
        senderId_ = reply_.SenderId;
        errorNo_ = reply_.ErrorNo;
        errorMsg_ = reply_.ErrorMsg;
        return 0;
    }

    int ErrorNo() const override { return errorNo_; }
    QString ErrorMsg() const override { return errorMsg_; }
    int Eof() const override { return row_ >= reply_.Rows.size() ? 1 : 0; }
    QString FieldByName(const QString& Name) const override
    {
        const qsizetype col = reply_.Fields.indexOf(Name);
        if (col < 0 || row_ >= reply_.Rows.size())
            return {};
        return reply_.Rows[row_].value(col);
    }
    void MoveBy(int Rows) override
    {
        const qsizetype next = qsizetype(row_) + Rows;
        row_ = next < 0 ? 0 : size_t(next);
    }
    void DisConnect() override
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    void Free() override { delete this; }

    ~ZuRivoRComm() override { DisConnect(); }

private:
    static int Millis(int seconds) { return (seconds > 0 ? seconds : 10) * 1000; }

    int Fail(int no, const QString& text)
    {
        errorNo_ = no;
        errorMsg_ = text;
        return no;
    }

    int ConnectOne(const addrinfo* a, int seconds)
    {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0)
            return -1;
        int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
        if (rc != 0 && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int err = 0;
            socklen_t len = sizeof err;
            rc = (::poll(&p, 1, seconds * 1000) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0)
                     ? 0
                     : -1;
        }
        if (rc != 0) {
            ::close(fd);
            return -1;
        }
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        fd_ = fd;
        return 0;
    }

    int fd_ = -1;
    int sendSeconds_ = 10, receiveSeconds_ = 10;
    int senderId_ = 0;
    int fieldCount_ = 0, rowCount_ = 0;
    int errorNo_ = 0;
    QString errorMsg_;
    arwire::Request request_;
    arwire::Reply reply_;
    size_t row_ = 0;
};

}  // namespace

TARN_EXPORT ISettlementCashLink* CreateSettlementCashLink(const char* ProgId)
{
    if (!ProgId || std::strcmp(ProgId, "ZuRivoR.Comm") != 0)
        return nullptr;
    return new ZuRivoRComm;
}
