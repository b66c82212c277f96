#pragma once
// The update server's transfers: GET into a file and HEAD for a size, over TLS only.
// Certificates are checked against the system store plus an optional CA file; nothing
// switches that off. Redirects are followed only to https. Calls block the caller but run
// the event loop, so the window keeps painting and its buttons work.

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace updater {

class TUpdateHttp : public QObject {
    Q_OBJECT
public:
    explicit TUpdateHttp(QObject* parent = nullptr);
    ~TUpdateHttp() override;

    int ConnectTimeout = 10000;  // ms until the request is on its way
    int ReadTimeout = 60000;     // ms without a byte
    // Certificates trusted besides the system's; raises KwError when the file holds none.
    void SetCaFile(const QString& path);

    // Progress of a GET: the announced size (0 when none), the running count, the end.
    std::function<void(qint64 announced)> OnWorkBegin;
    std::function<void(qint64 count)> OnWork;
    std::function<void()> OnWorkEnd;

    // Streams Url into a temporary file beside Target and renames it over Target when the
    // whole body arrived; raises KwError with the transfer's message otherwise (Target is
    // then untouched).
    void Get(const QUrl& url, const QString& target);
    // The Content-Length the server announces (0 when none); raises KwError on failure.
    qint64 Head(const QUrl& url);

private:
    QNetworkRequest MakeRequest(const QUrl& url) const;
    // Runs the reply to its end; the message of a failure, empty on success.
    QString Wait(QNetworkReply* reply);

    std::unique_ptr<QNetworkAccessManager> manager_;
    QString caFile_;
};

// "https" in any case; the only scheme the updater talks.
bool IsHttpsUrl(const QUrl& url);
// "只允许https更新地址:" and the address: what a refused address fails with.
QString SchemeRefusedText(const QUrl& url);

}  // namespace updater
