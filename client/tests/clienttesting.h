#pragma once
// A private program folder for the client's tests: the libraries the program loads by name
// linked in from the build's program folder, the configuration the client ships, and a
// stub "updater" that appends its arguments to updater.args.

#include "client/configmanager.h"
#include "client/dbconn.h"
#include "framework/ui/forms/kwforms.h"
#include "testing/backoffice_fixture.h"
#include "testing/testing.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiSubWindow>
#include <QTest>
#include <QThread>

#include <functional>

namespace client_testing {

// Runs the event loop until done() holds or ms have passed; done()'s last answer.
inline bool Eventually(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return done();
}

// As the user does it: a maximised MDI window restored by a double click on its caption, then
// dragged by the caption until the pointer is at Global.
inline void DragCaptionTo(TKwForm* Form, const QPoint& Global)
{
    const auto grab = [Form] { return Form->CaptionRect().topLeft() + QPoint(12, Form->CaptionRect().height() / 2); };
    if (Form->IsMaximizedState())
        QTest::mouseDClick(Form, Qt::LeftButton, {}, grab());
    QCoreApplication::processEvents();
    QTest::mousePress(Form, Qt::LeftButton, {}, grab());
    QTest::mouseMove(Form, Form->mapFromGlobal(Global));
    QTest::mouseRelease(Form, Qt::LeftButton, {}, Form->mapFromGlobal(Global));
    QCoreApplication::processEvents();
}

class ProgramFolder {
public:
    ProgramFolder()
    {
        const QString bin = QCoreApplication::applicationDirPath();
        for (const char* lib : {"libencrypt.so", "libwtuxwstarn.so", "libface.so", "libtokenapi.so", "libquoteapi.so"})
            QFile::link(bin + QLatin1Char('/') + QLatin1String(lib), dir_.file(QLatin1String(lib)));
        QFile::link(bin + QStringLiteral("/skin"), dir_.file(QStringLiteral("skin")));
        dir_.writeFile(QStringLiteral("version.ini"), "[version]\nversion=5.2.0.1\n");
        dir_.writeFile(QStringLiteral("updater"), "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/updater.args\"\n");
        QFile::setPermissions(dir_.file(QStringLiteral("updater")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const testing_support::ScopedProgramDir& dir() const { return dir_; }
    QString file(const QString& relative) const { return dir_.file(relative); }
    void write(const QString& relative, const QByteArray& content) const { dir_.writeFile(relative, content); }
    QByteArray read(const QString& relative) const
    {
        QFile f(dir_.file(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The stub updater's recorded command lines, waiting up to ms for the first.
    QString UpdaterArgs(int ms = 5000) const
    {
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(file(QStringLiteral("updater.args"))) && t.elapsed() < ms)
            QThread::msleep(10);
        return QString::fromUtf8(read(QStringLiteral("updater.args"))).trimmed();
    }
    // The station files of one access station at host:port, in group A.
    void WriteStation(const QString& host, quint16 port, const QByteArray& extraServerIni = {}) const
    {
        const QByteArray p = QByteArray::number(port), h = host.toUtf8();
        write(QStringLiteral("config/test_client.xml"),
              "<?xml version=\"1.0\"?>\n<Config><connection type=\"cttuxedo\"><tuxedo ip=\"" + h + "\" port=\"" + p +
                  "\" station=\"本地站点\" proxytype=\"0\"/><ssl ssl_level=\"ssl\"/></connection></Config>\n");
        write(QStringLiteral("config/server.ini"),
              "[本地站点]\nHOSTIP=" + h + "\nHOSTPORT=" + p + "\nSSL=ssl\nDEFAULTGP=A\n" + extraServerIni);
    }

private:
    testing_support::ScopedProgramDir dir_;
};

// The shell joined to a back office: the cache library beside it in the program folder, an
// empty configuration, operator 2 of company 1.
class JoinedShellTest : public testing_support::JoinedBackOfficeTest {
protected:
    void SetUp() override
    {
        JoinedBackOfficeTest::SetUp();
        QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/libmemstore.so"),
                    folder.file(QStringLiteral("libmemstore.so")));
        folder.write(QStringLiteral("config/test_client.xml"), "<?xml version=\"1.0\"?>\n<Config/>\n");
        cfg.UserID = QStringLiteral("2");
        cfg.CompanyNo = QStringLiteral("1");
    }

    ProgramFolder folder;
    TConfigManager cfg{QStringList{QStringLiteral("test_client")}};
    TDBConn conn;
};

}  // namespace client_testing
