/*
 * Makes a throwaway self-signed EC certificate with OpenSSL and serves the files of one folder
 * over TLS on loopback, with failures scripted per path. MakeTestCertificate returns the
 * certificate and key as PEM, and the server's constructor puts both into its TLS configuration
 * before it listens. An accepted socket gathers bytes until the blank line that ends the request
 * header, then goes through serve once. There the request is counted, the injected faults are
 * tried in a fixed order, and the connection closes after a single answer. The sockets are worked
 * by Qt signals, so the thread that owns the server has to run its event loop while a client
 * waits.
 */
#include "testing/httpsfixture.h"

#include <QDateTime>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QUrl>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace testing_support {

namespace {

QByteArray BioText(BIO* bio)
{
    // The pointer leads into memory the BIO still owns, so the text is copied into the byte array
    // before the caller frees the BIO.
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(n));
}

}  // namespace

TestCertificate MakeTestCertificate()
{
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    X509* cert = X509_new();
    if (!key || !cert)
        throw std::runtime_error("test certificate: no key");
    // The version field counts from zero: 2 means X.509 version 3, which the extensions below
    // need.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), long(QDateTime::currentMSecsSinceEpoch() % 1000000000));
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 2 * 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("tarn test server"), -1, -1,
                               0);
    // Issuer and subject are the same name, which makes the certificate self-signed. The name is
    // copied here, so its CN has to be filled in first.
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate stands as both issuer and subject of the extensions. The "hash" key
    // identifier is computed from its public key, so the key must be set before the loop.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    const struct {
        int nid;
        const char* value;
    } extensions[] = {{NID_basic_constraints, "critical,CA:TRUE"},
                      {NID_key_usage, "critical,digitalSignature,keyCertSign"},
                      {NID_ext_key_usage, "serverAuth"},
                      {NID_subject_key_identifier, "hash"},
                      {NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"}};
    for (const auto& e : extensions) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, e.nid, e.value);
        if (!ext)
            throw std::runtime_error("test certificate: extension");
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
    // The signature covers the fields and extensions set above, so signing comes after them. The
    // call returns the signature's size, hence zero or less is the failure.
    if (X509_sign(cert, key, EVP_sha256()) <= 0)
        throw std::runtime_error("test certificate: signing");
    BIO* certBio = BIO_new(BIO_s_mem());
    BIO* keyBio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(certBio, cert);
    PEM_write_bio_PrivateKey(keyBio, key, nullptr, nullptr, 0, nullptr, nullptr);
    TestCertificate result{BioText(certBio), BioText(keyBio)};
    BIO_free(certBio);
    BIO_free(keyBio);
    X509_free(cert);
    EVP_PKEY_free(key);
    return result;
}

HttpsFolderServer::HttpsFolderServer(QString folder, const TestCertificate& certificate) : folder_(std::move(folder))
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(certificate.CertPem, QSsl::Pem));
    tls.setPrivateKey(QSslKey(certificate.KeyPem, QSsl::Ec, QSsl::Pem));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_.setSslConfiguration(tls);
    connect(&server_, &QSslServer::pendingConnectionAvailable, this, [this] {
        // One signal may stand for several waiting connections, so the queue is drained.
        while (server_.hasPendingConnections()) {
            auto* socket = qobject_cast<QSslSocket*>(server_.nextPendingConnection());
            if (!socket)
                continue;
            // A request can arrive in pieces; the buffer is shared with the socket's handler and
            // lives as long as that connection does.
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                // Bytes arriving after the first answer must not start a second one, so the socket
                // itself remembers that it was served.
                if (buffer->contains("\r\n\r\n") && !socket->property("served").toBool()) {
                    socket->setProperty("served", true);
                    serve(socket, *buffer);
                }
            });
            connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    if (!server_.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("https fixture: cannot listen");
}

HttpsFolderServer::~HttpsFolderServer() = default;

quint16 HttpsFolderServer::port() const
{
    return server_.serverPort();
}

QString HttpsFolderServer::baseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1/").arg(port());
}

int HttpsFolderServer::count(const QString& method, const QString& path) const
{
    return counts_.value(method + u' ' + path);
}

void HttpsFolderServer::serve(QSslSocket* socket, const QByteArray& request)
{
    // "GET /a%20b.txt HTTP/1.1" gives the method "GET" and the path "a b.txt". A missing part of
    // the line reads as empty.
    const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
    const QString method = QString::fromLatin1(line.value(0));
    const QString path = QUrl::fromPercentEncoding(line.value(1)).mid(1);
    // Counted before the faults are tried, so a request answered with an error or a redirect
    // counts too.
    counts_[method + u' ' + path] += 1;
    ++total_;

    const auto answer = [socket](const QByteArray& head, const QByteArray& body) {
        socket->write(head + "Connection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    };
    if (redirect_.contains(path)) {
        answer("HTTP/1.1 302 Found\r\nLocation: " + redirect_.value(path).toUtf8() + "\r\nContent-Length: 0\r\n", {});
        return;
    }
    if (method == u"HEAD" && failHead_.value(path)) {
        answer("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n", {});
        return;
    }
    if (method == u"GET" && fail_.value(path) > 0) {
        // After failTimes(path, 2) two GETs answer 500 and the third goes on. HEAD requests and
        // redirected paths do not use up the count.
        fail_[path] -= 1;
        answer("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n", {});
        return;
    }
    QFile file(folder_ + u'/' + path);
    // The file has to open even when wrongBytes replaces its content; otherwise the answer is 404.
    if (path.isEmpty() || path.contains(QStringLiteral("..")) || !file.open(QIODevice::ReadOnly)) {
        answer("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n", {});
        return;
    }
    QByteArray body = wrong_.contains(path) ? wrong_.value(path) : file.readAll();
    const QByteArray length = "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (method == u"HEAD") {
        answer("HTTP/1.1 200 OK\r\n" + (noLength_.value(path) ? QByteArray() : length), {});
        return;
    }
    // The body is already read here, so a callback that changes the file affects later requests
    // and not this one.
    if (onGet)
        onGet(path);
    // The length was computed before the cut: a body of 100 bytes is announced as 100, then 50 are
    // sent and the connection closes.
    if (drop_.value(path))
        body.truncate(body.size() / 2);
    answer("HTTP/1.1 200 OK\r\n" + length, body);
}

}  // namespace testing_support
