/*
 * Fetches one file or asks for one size over https, and reports failure as a KwError. Get and Head
 * refuse another scheme, build the request with MakeRequest and hand the reply to Wait, which
 * spins a local event loop until the reply has finished and returns a failure text, empty on
 * success. Get's own handlers write the body to disk while that loop runs, so the locals they
 * capture must outlive the reply. The loop delivers other events as well, so calling code can be
 * re-entered during a transfer.
 */
#include "updater/updatehttp.h"

#include "framework/data/common/kwerror.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

namespace updater {

namespace {

constexpr int kMaxRedirects = 5;

}  // namespace

QString SchemeRefusedText(const QUrl& url)
{
    return QStringLiteral("只允许https更新地址:") + url.toDisplayString();
}

bool IsHttpsUrl(const QUrl& url)
{
    return url.isValid() && url.scheme().compare(u"https", Qt::CaseInsensitive) == 0;
}

TUpdateHttp::TUpdateHttp(QObject* parent) : QObject(parent), manager_(std::make_unique<QNetworkAccessManager>()) { }

TUpdateHttp::~TUpdateHttp() = default;

void TUpdateHttp::SetCaFile(const QString& path)
{
    // The file is loaded here just to test it; MakeRequest loads it again for each request. The
    // throw comes before the assignment, so a bad path leaves the earlier setting in force. An
    // empty path goes back to the system store alone.
    if (!path.isEmpty() && QSslCertificate::fromPath(path, QSsl::Pem).isEmpty())
        throw KwError(QStringLiteral("无法读取CA证书文件:") + path);
    caFile_ = path;
}

QNetworkRequest TUpdateHttp::MakeRequest(const QUrl& url) const
{
    QNetworkRequest request(url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    if (!caFile_.isEmpty())
        tls.addCaCertificates(QSslCertificate::fromPath(caFile_, QSsl::Pem));
    request.setSslConfiguration(tls);
    // With this policy a redirect waits until redirectAllowed is emitted, which Wait does. A reply
    // made from this request therefore has to go through Wait.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(ReadTimeout);
    return request;
}

QString TUpdateHttp::Wait(QNetworkReply* reply)
{
    QString refusal;
    // The reason is stored before abort(), because abort() ends the reply with a general
    // "canceled" error that says nothing of the address.
    connect(reply, &QNetworkReply::redirected, reply, [reply, &refusal](const QUrl& to) {
        if (IsHttpsUrl(to)) {
            emit reply->redirectAllowed();
        } else {
            refusal = SchemeRefusedText(to);
            reply->abort();
        }
    });
    // Any certificate problem ends the transfer; the errors are never ignored.
    connect(reply, &QNetworkReply::sslErrors, reply, [&refusal](const QList<QSslError>& errors) {
        QStringList texts;
        for (const QSslError& e : errors)
            texts << e.errorString();
        refusal = QStringLiteral("证书校验失败:") + texts.join(u';');
    });
    bool sent = false;
    connect(reply, &QNetworkReply::requestSent, reply, [&sent] { sent = true; });
    QTimer connectTimer;
    connectTimer.setSingleShot(true);
    connect(&connectTimer, &QTimer::timeout, reply, [reply, &sent, &refusal] {
        // Once the request is out this timer has no effect, and a slow answer is left to the
        // transfer timeout set in MakeRequest.
        if (!sent) {
            refusal = QStringLiteral("连接更新服务器超时");
            reply->abort();
        }
    });
    connectTimer.start(ConnectTimeout);

    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished emits no further finished signal, so entering the loop
    // then would hang.
    if (!reply->isFinished())
        loop.exec();
    connectTimer.stop();
    // Tested before reply->error(): the specific reason gathered above goes ahead of Qt's general
    // text.
    if (!refusal.isEmpty())
        return refusal;
    if (reply->error() != QNetworkReply::NoError)
        return reply->errorString();
    return {};
}

void TUpdateHttp::Get(const QUrl& url, const QString& target)
{
    if (!IsHttpsUrl(url))
        throw KwError(SchemeRefusedText(url));
    // Opened before the request is made, so an unwritable target fails without any network
    // traffic.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        throw KwError(QStringLiteral("无法写入文件:") + target + u' ' + file.errorString());
    qint64 announced = -1;
    qint64 received = 0;
    QString writeError;
    bool begun = false;
    // Declared after the file and the counters its handlers refer to, so it is destroyed before
    // them.
    std::unique_ptr<QNetworkReply> reply(manager_->get(MakeRequest(url)));
    const auto success = [&reply] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return status >= 200 && status < 300;
    };
    // Called from three places, and the first call wins. An unknown length is kept as -1, which
    // switches off the length check below, while OnWorkBegin is given 0.
    const auto begin = [&] {
        if (begun)
            return;
        begun = true;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        announced = length.isValid() ? length.toLongLong() : -1;
        if (OnWorkBegin)
            OnWorkBegin(qMax<qint64>(announced, 0));
    };
    connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [&] {
        // A redirect's own headers announce nothing of the file.
        if (success())
            begin();
    });
    connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
        const QByteArray chunk = reply->readAll();
        // The body of an error page is no part of the file.
        if (!success())
            return;
        begin();
        if (file.write(chunk) != chunk.size()) {
            writeError = QStringLiteral("无法写入文件:") + target + u' ' + file.errorString();
            reply->abort();
            return;
        }
        received += chunk.size();
        if (OnWork)
            OnWork(received);
    });
    QString failure = Wait(reply.get());
    if (failure.isEmpty() && !writeError.isEmpty())
        failure = writeError;
    if (failure.isEmpty() && !success())
        failure = QStringLiteral("HTTP %1").arg(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
    if (failure.isEmpty()) {
        // An empty body brings no readyRead; this call still reads the announced length before the
        // check below. Bytes that no handler has fetched are then written and counted: 900
        // received of 1000 announced fails as (900/1000).
        begin();
        const QByteArray rest = reply->readAll();
        if (file.write(rest) != rest.size())
            failure = QStringLiteral("无法写入文件:") + target;
        received += rest.size();
    }
    // A body cut short never replaces the file, whatever the transport said.
    if (failure.isEmpty() && announced >= 0 && received != announced)
        failure = QStringLiteral("文件接收不完整(%1/%2)").arg(received).arg(announced);
    if (!failure.isEmpty()) {
        file.cancelWriting();
        throw KwError(failure);
    }
    if (!file.commit())
        throw KwError(QStringLiteral("无法写入文件:") + target + u' ' + file.errorString());
    // Runs after the commit, so a handler already finds the new file under its final name.
    if (begun && OnWorkEnd)
        OnWorkEnd();
}

qint64 TUpdateHttp::Head(const QUrl& url)
{
    if (!IsHttpsUrl(url))
        throw KwError(SchemeRefusedText(url));
    std::unique_ptr<QNetworkReply> reply(manager_->head(MakeRequest(url)));
    const QString failure = Wait(reply.get());
    if (!failure.isEmpty())
        throw KwError(failure);
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // A missing length and an empty file both give 0, so a caller cannot tell them apart.
    return length.isValid() ? qMax<qint64>(length.toLongLong(), 0) : 0;
}

}  // namespace updater
