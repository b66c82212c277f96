#pragma once
// An HTTPS server on loopback that serves a folder, for the tests of anything that fetches
// files over TLS. Its certificate is made by the test (OpenSSL), so a client trusts it only
// through the CA file the test hands it. Faults are injected per path.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSslServer>
#include <QString>

#include <functional>
#include <memory>

namespace testing_support {

// A self-signed certificate (CA:TRUE) for 127.0.0.1 and localhost, with its EC key, as PEM.
struct TestCertificate {
    QByteArray CertPem;
    QByteArray KeyPem;
};
TestCertificate MakeTestCertificate();

class HttpsFolderServer : public QObject {
    Q_OBJECT
public:
    HttpsFolderServer(QString folder, const TestCertificate& certificate);
    ~HttpsFolderServer() override;

    quint16 port() const;
    QString baseUrl() const;  // "https://127.0.0.1:<port>/"

    // Requests seen, per method ("GET", "HEAD") and path (without the leading "/").
    int count(const QString& method, const QString& path) const;
    int total() const { return total_; }

    // Faults, per path: the next N GETs answer 500; a GET sends half its body and closes;
    // a GET serves these bytes instead of the file; HEAD without Content-Length; HEAD
    // answers 500; a 302 to Url.
    void failTimes(const QString& path, int times) { fail_[path] = times; }
    void drop(const QString& path) { drop_[path] = true; }
    void wrongBytes(const QString& path, const QByteArray& bytes) { wrong_[path] = bytes; }
    void noLengthOnHead(const QString& path) { noLength_[path] = true; }
    void failHead(const QString& path) { failHead_[path] = true; }
    void redirect(const QString& path, const QString& url) { redirect_[path] = url; }
    // Runs before a GET of a file is answered.
    std::function<void(const QString& path)> onGet;

private:
    void serve(QSslSocket* socket, const QByteArray& request);

    QString folder_;
    QSslServer server_;
    QHash<QString, int> counts_;
    int total_ = 0;
    QHash<QString, int> fail_;
    QHash<QString, bool> drop_;
    QHash<QString, QByteArray> wrong_;
    QHash<QString, bool> noLength_;
    QHash<QString, bool> failHead_;
    QHash<QString, QString> redirect_;
};

}  // namespace testing_support
