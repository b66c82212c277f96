/*
 * Gives a test its own program folder, configured for the spool back-end, and clears the scripted
 * answers and the pinned day that an earlier test may have left behind. Construct it before any
 * client, because clients and documents work inside the folder that skin_ holds.
 */
#pragma once
// A private program folder whose fax client spools into it, and a client of operator 2.

#include "fax/faxclientapi.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "platform/faxclient/faxclient.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <memory>

class FaxFixture {
public:
    FaxFixture()
    {
        skin_.dir().writeFile(QStringLiteral("config/faxclient.ini"),
                              "[FaxClient]\nBackend=spool\n[Spool]\nFolder=FaxSpool\nSimulate=0\n");
        // Script settings belong to the process, not to this object. Null brings back the spool's
        // own listing and -1 the real outcome.
        FaxSpoolScriptQuery(nullptr);
        FaxSpoolScriptOutcome("delete", -1);
        FaxSpoolScriptOutcome("prior", -1);
        faxlink::FaxClientApi::SetToday(QString());
    }
    ~FaxFixture() { faxlink::FaxClientApi::SetToday(QString()); }

    QString home() const { return skin_.dir().path(); }
    QString file(const QString& relative) const { return skin_.dir().file(relative); }
    void write(const QString& relative, const QByteArray& content) const { skin_.dir().writeFile(relative, content); }
    // A document to send, in a folder of its own.
    QString document(const QString& name, const QByteArray& content = "fax page")
    {
        skin_.dir().writeFile(QStringLiteral("docs/") + name, content);
        return file(QStringLiteral("docs/") + name);
    }
    // Two calls give two clients over the same folder, which is how a test plays a restart.
    std::unique_ptr<faxlink::FaxClientApi> client(const QString& op = QStringLiteral("2"))
    {
        auto c = std::make_unique<faxlink::FaxClientApi>();
        c->Initialize(op);
        return c;
    }
    // Sorted as text, so 10.job would come before 2.job; a folder that does not exist gives an
    // empty list.
    QStringList jobs() const { return QDir(file(QStringLiteral("FaxSpool/jobs"))).entryList(QDir::Files, QDir::Name); }

private:
    ProbeSkin skin_;
};
