/*
 * Runs updates end to end: a local HTTPS server serves a temporary release folder, and a temporary
 * program folder plays the installation being updated. A test fills and signs the release, puts
 * older files into the program folder, runs one mode, then checks the files on disk, the texts
 * shown, the requests the server counted and the mark left by the restarted caller. The signing
 * keys and the certificate are shared by the suite; the folders, server, clock and collected
 * messages are new for each test. An installation works on what a tip update left in the download
 * folder, so tests of mode 4 that install something run mode 2 first.
 */
#include "updater/customupdater.h"
#include "updater/updater.h"
#include "updater/updatetrust.h"

#include "testing/httpsfixture.h"

#include "framework/data/common/filedigest.h"
#include "framework/data/common/inifile.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "testing/screens.h"
#include "testing/testing.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using testing_support::HttpsFolderServer;
using updater::TCustomUpdater;
using updater::TUpdater;

// Decodes the literal as UTF-8, so the Chinese texts compare equal to what the window shows
// whatever the system's locale is.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// Waits and speed samples without sleeping: every wait passes at once.
class FakeClock : public updater::TUpdaterClock {
public:
    // Milliseconds. Moves only through Wait or when a test adds to it, so the time between two
    // speed samples is exactly what the test chose.
    qint64 now = 0;
    qint64 TickMs() override { return now; }
    // StepMs and Stop are ignored: the whole Ms passes in one go, even if the run was cancelled
    // meanwhile. Events are still handled once per wait, because clicks, closes and the
    // box-closing timers below reach the window through them.
    void Wait(int Ms, int, const std::function<bool()>&) override
    {
        QCoreApplication::processEvents();
        now += Ms;
    }
};

// A file that cannot be opened reads as "<missing>" and not as empty, so a failed comparison shows
// whether the file was absent or merely had no content.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Creates the parent folders first, so tests can name nested paths freely. The assertion leaves
// just this function when the file cannot be opened: the failure is recorded, but the calling test
// goes on.
void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Runs the signing command from the folder of the test binary, so both have to be built into the
// same place. Blocks for up to 30 seconds.
int RunTool(const QStringList& args)
{
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + u("/updsign"), args);
    p.waitForFinished(30000);
    return p.exitCode();
}

// The caller the updater restarts: it leaves a mark in its working folder.
const QByteArray kCaller = "#!/bin/sh\necho started > started.mark\n";

// Holds both sides of an update: release_ is what the server offers, prog_ is what is installed.
// The private key stays in keys_; the program folder gets just the public key, as the updater
// needs it to check a list.
class Updater : public ::testing::Test {
protected:
    // Key pair and certificate are made once, since no test changes them: tests that need a wrong
    // key or certificate generate another one or alter the copy in the program folder.
    static void SetUpTestSuite()
    {
        keys_ = new QTemporaryDir;
        ASSERT_EQ(RunTool({u("keygen"), keys_->filePath(u("release.pem")), keys_->filePath(u("update-pubkey.pem"))}), 0);
        cert_ = new testing_support::TestCertificate(testing_support::MakeTestCertificate());
    }
    static void TearDownTestSuite()
    {
        delete keys_;
        delete cert_;
    }

    // Builds a program folder the window can start from. The server has to run before the settings
    // are written, because its base URL goes into them.
    void SetUp() override
    {
        const QString bin = QCoreApplication::applicationDirPath();
        // The window's constructor raises an error without the skin library, so the built library
        // and the skin are linked into the program folder.
        ASSERT_TRUE(QFile::link(bin + u("/libface.so"), prog_.file(u("libface.so"))));
        ASSERT_TRUE(QFile::link(bin + u("/skin"), prog_.file(u("skin"))));
        server_ = std::make_unique<HttpsFolderServer>(release_.path(), *cert_);
        WriteSettings(server_->baseUrl());
        prog_.writeFile(u("config/ca.pem"), cert_->CertPem);
        prog_.writeFile(u("config/update-pubkey.pem"), Read(keys_->filePath(u("update-pubkey.pem"))));
        // The update attribute picks the settings section, here [main], which points to the test
        // server.
        prog_.writeFile(u("config/tarnclient.xml"), "<tarn><connection><tuxedo update=\"main\"/></connection></tarn>");
        prog_.writeFile(u("tarnclient"), kCaller);
        // The updater starts this script, so it needs the execute bit; an installation that
        // replaces it is also expected to carry the bit over.
        QFile::setPermissions(prog_.file(u("tarnclient")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // [other] comes first and holds a different address, so a run that picked the wrong section
    // would not reach the test server. extra is appended at the end and therefore belongs to
    // [main].
    void WriteSettings(const QString& url, const QByteArray& extra = {})
    {
        prog_.writeFile(u("config/TarnUpdater.ini"), "[other]\r\nHTTPLINK=https://127.0.0.1:1/\r\n[main]\r\nHTTPLINK=" +
                                                         url.toUtf8() + "\r\nCAFile=config/ca.pem\r\n" + extra);
    }

    // A release of these files, listed and signed by the release command.
    void Release(const std::map<QString, QByteArray>& files, const char* version = "2.0.0.1")
    {
        // The files are written before the command runs, because it is given the folder and not
        // their names. Files from an earlier call in the same test stay in the folder unless the
        // test clears it.
        for (const auto& [name, bytes] : files)
            Write(release_.filePath(name), bytes);
        ASSERT_EQ(RunTool({u("release"), u("--key"), keys_->filePath(u("release.pem")), u("--version"), u(version),
                           release_.path()}),
                  0);
    }
    // A list written by hand and signed with the release key (for lists the command refuses).
    void SignedList(const QByteArray& list)
    {
        // List and signature are made from the same bytes, so the signature check passes and the
        // run gets as far as the checks of the list's content.
        Write(release_.filePath(u("update.ini")), list);
        Write(release_.filePath(u("update.ini.sig")), updater::SignBytes(Read(keys_->filePath(u("release.pem"))), list));
    }

    // Names the caller explicitly; a window built with no START_APP falls back to the same name.
    QStringList Args(const char* mode) const { return {u("START_CMD=") + u(mode), u("START_APP=tarnclient")}; }

    // Runs the updater as the program does, closing every message box it shows.
    int Run(const QStringList& args)
    {
        // RunUpdater blocks in the modal loops of its boxes and its window, so a timer firing
        // inside those loops has to close them; without it the call would not return.
        QTimer boxes;
        boxes.setInterval(5);
        QObject::connect(&boxes, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<TfrmAppMsgBox*>(QApplication::activeModalWidget())) {
                // Kept as "caption|text", for example "提示|" followed by the error. It is read
                // before the click, which ends the box.
                messages_ << box->Caption() + u'|' + box->lblcaption->text();
                box->btnOK->click();
            } else if (auto* form = qobject_cast<TCustomUpdater*>(QApplication::activeModalWidget())) {
                // The updater's own window becomes modal when the run does not count as finished.
                // Its text is noted before it is closed, since the form no longer exists once
                // RunUpdater has returned.
                modalShown_ = true;
                infoWhenModal_ = form->lblInfo->text();
                form->close();
            }
        });
        boxes.start();
        // The tests expect 0 for a command line without a known mode and 4 for INSTALL, whether or
        // not the installation succeeded.
        return updater::RunUpdater(args, clock_);
    }
    // Runs one window and keeps it for the checks.
    std::unique_ptr<TUpdater> RunForm(const char* mode, const QStringList& extra = {},
                                      std::function<void(TUpdater&)> before = {})
    {
        // Maps the word to the window's mode number: TIPUPDATE gives 2, FORCEUPDATE 3, and any
        // other word 4.
        const int m = QByteArray(mode) == "TIPUPDATE" ? 2 : QByteArray(mode) == "FORCEUPDATE" ? 3 : 4;
        auto form = std::make_unique<TUpdater>(m, Args(mode) + extra, clock_);
        // Runs between construction and the run, which lets a test keep a pointer to the window
        // for a server callback that fires in the middle of a download.
        if (before)
            before(*form);
        // Unlike in Run, message boxes are the only thing to close here: RunUpdate is called
        // directly and the window is not shown modally afterwards.
        QTimer boxes;
        boxes.setInterval(5);
        QObject::connect(&boxes, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<TfrmAppMsgBox*>(QApplication::activeModalWidget())) {
                messages_ << box->Caption() + u'|' + box->lblcaption->text();
                box->btnOK->click();
            }
        });
        boxes.start();
        // Tip update and installation get the minimise command before the run; a forced update
        // keeps its window as it is.
        if (m != 3)
            form->SysCommand(SC_MINIMIZE);
        // The result is dropped on purpose of the checks: tests read Failed, ErrorText and the
        // labels from the returned window instead.
        form->RunUpdate();
        return form;
    }

    // Polls in real time, because the caller is a separate process that the fake clock does not
    // govern. Tests that expect no start pass a short wait such as 100 ms. The mark is not removed
    // afterwards, so a check for "not started" has to come before the step that starts the caller.
    bool CallerStarted(int waitMs = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < waitMs) {
            if (QFileInfo::exists(prog_.file(u("started.mark"))))
                return true;
            QThread::msleep(10);
        }
        // A last look, for a mark written during the final sleep.
        return QFileInfo::exists(prog_.file(u("started.mark")));
    }
    // Gives "<missing>" when the file is not there, so it can also be compared for files that
    // should not have been installed.
    QString Installed(const char* name) const { return QString::fromUtf8(Read(prog_.file(u(name)))); }
    // Empty until an installation has written version.ini, which is how the tests tell that
    // nothing was installed.
    QString InstalledVersion() const { return IniFile(prog_.file(u("version.ini"))).readString(u("version"), u("version")); }
    // Lists the top level only: DownLoad/update.ini would appear, DownLoad/lib/a.so would not. A
    // folder that does not exist gives an empty list too.
    QStringList DownloadFolder() const
    {
        QStringList names;
        QDir dir(prog_.file(u("DownLoad")));
        for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot))
            names << f.fileName();
        return names;
    }

    // Plain pointers, so that TearDownTestSuite decides when the key folder is deleted from disk
    // and not the end of the process.
    static QTemporaryDir* keys_;
    static testing_support::TestCertificate* cert_;
    testing_support::ScopedProgramDir prog_;
    QTemporaryDir release_;
    // Declared after release_ and so destroyed before it: the server stops before the folder it
    // serves is removed. Tests replace it to start again with fresh counters and no faults.
    std::unique_ptr<HttpsFolderServer> server_;
    // Shared with the windows, so a test can move the time while a run is under way.
    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
    QStringList messages_;
    // Set by Run only; after RunForm it says nothing about the window.
    bool modalShown_ = false;
    QString infoWhenModal_;
};

QTemporaryDir* Updater::keys_ = nullptr;
testing_support::TestCertificate* Updater::cert_ = nullptr;

TEST_F(Updater, CommandLines)
{
    // Values are case-sensitive, and anything but the three modes ends at once.
    for (const QStringList& args : {QStringList{u("START_CMD=install")}, QStringList{}, QStringList{u("START_CMD=INSTALLX")},
                                    QStringList{u("X_START_CMD=INSTALL")}})
        EXPECT_EQ(Run(args), 0) << args.join(u' ').toStdString();
    // An unknown mode must end before any request is made and without starting the caller.
    EXPECT_EQ(server_->total(), 0);
    EXPECT_FALSE(CallerStarted(100));

    // The last START_APP wins, and "tarnclient" is the default. A backup root counts only together
    // with the exact value BackMode_Yes: the lower-case spelling in the last case gives none.
    const struct {
        QStringList args;
        const char* startApp;
        bool backup;
    } cases[] = {
        {{u("START_APP=first"), u("START_APP=second")}, "second", false},
        {{}, "tarnclient", false},
        {{u("START_BackMode=BackMode_No"), u("BackCMD_Dir=/tmp/tarn-backup")}, "tarnclient", false},
        {{u("START_BackMode=BackMode_Yes"), u("BackCMD_Dir=/tmp/tarn-backup")}, "tarnclient", true},
        {{u("START_BackMode=backmode_yes"), u("BackCMD_Dir=/tmp/tarn-backup")}, "tarnclient", false},
    };
    for (const auto& c : cases) {
        TUpdater form(4, c.args, clock_);
        EXPECT_EQ(form.StartApp(), u(c.startApp));
        // The root gets a closing slash: "/tmp/tarn-backup" comes back as "/tmp/tarn-backup/".
        EXPECT_EQ(form.BackupRoot(), c.backup ? u("/tmp/tarn-backup/") : QString()) << c.args.join(u' ').toStdString();
    }
    // A backup root inside the program folder would copy into itself: no backup.
    TUpdater inside(4, {u("START_BackMode=BackMode_Yes"), u("BackCMD_Dir=") + prog_.file(u("bak"))}, clock_);
    EXPECT_TRUE(inside.BackupRoot().isEmpty());
}

TEST_F(Updater, SettingsSection)
{
    // The update attribute names the section. Without the attribute, the element or the whole file
    // the section is "other", and START_CfgMODE=CfgMODE_Other overrides an attribute that says
    // "main".
    const struct {
        const char* xml;  // nullptr: no caller configuration
        const char* cfgMode;
        const char* section;
    } cases[] = {
        {"<tarn><connection><tuxedo update=\"main\"/></connection></tarn>", nullptr, "main"},
        {"<tarn><connection><tuxedo/></connection></tarn>", nullptr, "other"},
        {"<tarn/>", nullptr, "other"},
        {nullptr, nullptr, "other"},
        {"<tarn><connection><tuxedo update=\"main\"/></connection></tarn>", "START_CfgMODE=CfgMODE_Other", "other"},
    };
    for (const auto& c : cases) {
        // SetUp wrote this file, so it has to go first or the case without a configuration would
        // read the old one.
        QFile::remove(prog_.file(u("config/tarnclient.xml")));
        if (c.xml)
            prog_.writeFile(u("config/tarnclient.xml"), c.xml);
        TUpdater form(2, c.cfgMode ? QStringList{u(c.cfgMode)} : QStringList{}, clock_);
        EXPECT_EQ(form.SectionName(), u(c.section)) << (c.xml ? c.xml : "no xml");
    }
    // The last case left the XML with update="main" in place, so without the overriding argument
    // the address must be the one from [main].
    TUpdater form(2, {}, clock_);
    EXPECT_EQ(form.BaseUrl(), server_->baseUrl());
    EXPECT_EQ(form.DownloadFolder(), QDir::cleanPath(prog_.path()) + u("/DownLoad/"));
}

TEST_F(Updater, UnreadableSettingsFailTheRunWithAText)
{
    const struct {
        const char* file;
        const char* content;
        // A prefix of the expected text, as some messages continue with a path or further detail.
        const char* error;
    } cases[] = {
        {"config/tarnclient.xml", "<tarn><connection>", "自动更新失败:读取配置文件失败:"},
        {"config/TarnUpdater.ini", "", "自动更新失败:获取自动更新地址失败"},
        {"config/TarnUpdater.ini", "[main]\r\nHTTPLINK=https://127.0.0.1:1/\r\nDownLoadDir=..\r\n",
         "自动更新失败:下载目录设置DownLoadDir无效:.."},
        {"config/TarnUpdater.ini", "[main]\r\nHTTPLINK=https://127.0.0.1:1/\r\nCAFile=config/none.pem\r\n",
         "自动更新失败:无法读取CA证书文件:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Both files are restored before one of them is overwritten, so each case has a single
        // fault and cannot inherit one from the case before.
        WriteSettings(server_->baseUrl());
        prog_.writeFile(u("config/tarnclient.xml"), "<tarn><connection><tuxedo update=\"main\"/></connection></tarn>");
        prog_.writeFile(u(c.file), c.content);
        messages_.clear();
        auto form = RunForm("TIPUPDATE");
        EXPECT_TRUE(form->Failed());
        EXPECT_TRUE(form->ErrorText().startsWith(u(c.error))) << form->ErrorText().toStdString();
        ASSERT_EQ(messages_.size(), 1);
        // Eight characters are compared: the seven of the common opening, colon included, and the
        // first one of the reason.
        EXPECT_TRUE(messages_[0].startsWith(u("提示|") + form->ErrorText().left(8))) << messages_[0].toStdString();
        EXPECT_EQ(form->Caption(), u("自动更新失败"));
    }
    // All these faults must be found before the first request goes out.
    EXPECT_EQ(server_->total(), 0);
}

TEST_F(Updater, WantedFiles)
{
    // Only two of the four files are wanted. same.so is current in the program folder;
    // lib/downloaded.so is old there, but the download folder already holds the listed content.
    // changed.so has just "half" in the download folder, which does not match the list, and
    // missing.so is in neither place.
    Release(
        {{u("same.so"), "same"}, {u("lib/downloaded.so"), "new d"}, {u("changed.so"), "new c"}, {u("missing.so"), "new m"}});
    prog_.writeFile(u("same.so"), "same");
    prog_.writeFile(u("changed.so"), "old c");
    prog_.writeFile(u("lib/downloaded.so"), "old d");
    prog_.writeFile(u("DownLoad/lib/downloaded.so"), "new d");  // left by an earlier, broken-off run
    prog_.writeFile(u("DownLoad/changed.so"), "half");
    TUpdater form(2, Args("TIPUPDATE"), clock_);
    // The steps are driven by hand here. The list has to be there first, because the next step
    // compares the folders with it.
    ASSERT_TRUE(form.DownloadUpdateList());
    form.CollectChangedFiles();
    EXPECT_EQ(form.UpdateFiles, (QStringList{u("changed.so"), u("missing.so")}));
    EXPECT_EQ(form.NewVersion(), u("2.0.0.1"));
}

TEST_F(Updater, TipUpdateThenInstallation)
{
    Release({{u("tarnclient"), kCaller + "# 2.0\n"}, {u("lib/libquerydesk.so"), "desk 2.0"}, {u("skin2/a.png"), "png"}});
    prog_.writeFile(u("lib/libquerydesk.so"), "desk 1.0");
    prog_.writeFile(u("config/UpdateInfo.log"), "变更内容(V2.0.0.1)\r\n新的持仓界面\r\n");

    auto tip = RunForm("TIPUPDATE");
    EXPECT_FALSE(tip->Failed()) << tip->ErrorText().toStdString();
    EXPECT_EQ(tip->lblInfo->text(), u("自动更新程序10秒后自动退出!"));
    // The log's CR LF pairs arrive as single line feeds, and the line break at the end is gone.
    EXPECT_EQ(tip->mmVersionInfo->toPlainText(), u("变更内容(V2.0.0.1)\n新的持仓界面"));
    // Nothing installed yet: a mark, the list and the files wait in the download folder.
    EXPECT_EQ(Installed("lib/libquerydesk.so"), u("desk 1.0"));
    // This mark is what tells a later start that an installation is waiting.
    EXPECT_EQ(IniFile(prog_.file(u("DownLoad/Install.ini"))).readString(u("Install"), u("NeedInstall")), u("1"));
    EXPECT_EQ(Read(prog_.file(u("DownLoad/lib/libquerydesk.so"))), "desk 2.0");
    // The signature stays next to the list because the installation checks the list again before
    // using it.
    EXPECT_TRUE(QFileInfo::exists(prog_.file(u("DownLoad/update.ini.sig"))));
    EXPECT_FALSE(QFileInfo::exists(prog_.file(u("update.ini"))));
    EXPECT_TRUE(InstalledVersion().isEmpty());
    EXPECT_EQ(tip->StrGrdInfo->Cell(0, 1), u("升级包2.0.0.1"));
    EXPECT_EQ(tip->StrGrdInfo->Cell(3, 1), u("下载完成"));
    EXPECT_FALSE(CallerStarted(200));
    // The first window goes before Run creates its own, as it would between two starts of the
    // program.
    tip.reset();

    // The client's next start hands over to the installation.
    EXPECT_EQ(Run(Args("INSTALL")), 4);
    // A good installation counts as finished, so the window never turns modal.
    EXPECT_FALSE(modalShown_);
    EXPECT_EQ(Installed("lib/libquerydesk.so"), u("desk 2.0"));
    EXPECT_EQ(Installed("skin2/a.png"), u("png"));
    EXPECT_TRUE(Installed("tarnclient").endsWith(u("# 2.0\n")));
    EXPECT_TRUE(QFileInfo(prog_.file(u("tarnclient"))).isExecutable());  // the replaced file's bits
    EXPECT_EQ(InstalledVersion(), u("2.0.0.1"));
    EXPECT_FALSE(QFileInfo::exists(prog_.file(u("DownLoad"))));
    EXPECT_FALSE(QFileInfo::exists(prog_.file(u("lib/libquerydesk.so.kwfmtmp"))));
    EXPECT_TRUE(CallerStarted());
}

TEST_F(Updater, CurrentFilesOnlyMoveTheVersion)
{
    Release({{u("lib/a.so"), "a 2.0"}}, "2.0.0.2");
    prog_.writeFile(u("lib/a.so"), "a 2.0");
    auto tip = RunForm("TIPUPDATE");
    ASSERT_FALSE(tip->Failed());
    // The file in the program folder already has the listed content, so it must not be fetched.
    // The installation is marked all the same, since that later step is what writes the new
    // version.
    EXPECT_EQ(server_->count(u("GET"), u("lib/a.so")), 0);
    EXPECT_TRUE(tip->UpdateFiles.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(prog_.file(u("DownLoad/Install.ini"))));
    tip.reset();
    auto install = RunForm("INSTALL");
    EXPECT_EQ(InstalledVersion(), u("2.0.0.2"));
    EXPECT_EQ(Installed("lib/a.so"), u("a 2.0"));
}

TEST_F(Updater, ForcedUpdateInstallsAndRestarts)
{
    Release({{u("lib/a.so"), "a 2.0"}, {u("b.so"), "b 2.0"}});
    prog_.writeFile(u("lib/a.so"), "a 1.0");
    // A .kwd store and an .ini file under the same user folder, to show that the clean-up after an
    // installation tells them apart.
    prog_.writeFile(u("UserData/7/CashData/20261218/metedata.kwd"), "store");
    prog_.writeFile(u("UserData/7/layout/mainformlayout.ini"), "[a]\r\n");
    auto form = RunForm("FORCEUPDATE");
    EXPECT_FALSE(form->Failed()) << form->ErrorText().toStdString();
    EXPECT_FALSE(form->CanCancel() && form->btnCancel->isVisible());
    EXPECT_EQ(Installed("lib/a.so"), u("a 2.0"));
    EXPECT_EQ(Installed("b.so"), u("b 2.0"));
    EXPECT_EQ(InstalledVersion(), u("2.0.0.1"));
    // The local stores go after a good installation; other user files stay.
    EXPECT_FALSE(QFileInfo::exists(prog_.file(u("UserData/7/CashData/20261218/metedata.kwd"))));
    EXPECT_TRUE(QFileInfo::exists(prog_.file(u("UserData/7/layout/mainformlayout.ini"))));
    EXPECT_FALSE(QFileInfo::exists(prog_.file(u("DownLoad"))));
    // A forced update that succeeds restarts the caller without asking the user anything.
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_TRUE(CallerStarted());
}

TEST_F(Updater, FailedCopyPutsEveryReplacedFileBack)
{
    // zdir is a file in the release but a folder in the program folder, so replacing it fails,
    // while lib/a.so can be replaced without trouble.
    Release({{u("lib/a.so"), "a 2.0"}, {u("zdir"), "a file where a folder is"}});
    prog_.writeFile(u("lib/a.so"), "a 1.0");
    QFile::setPermissions(prog_.file(u("lib/a.so")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QDir().mkpath(prog_.file(u("zdir")));
    auto form = RunForm("FORCEUPDATE");
    // The old content must be back, although lib/a.so by itself was installable: either the whole
    // release goes in or none of it.
    EXPECT_EQ(Installed("lib/a.so"), u("a 1.0"));
    EXPECT_TRUE(QFileInfo(prog_.file(u("zdir"))).isDir());
    EXPECT_TRUE(InstalledVersion().isEmpty());
    EXPECT_TRUE(form->lblInfo->text().startsWith(u("自动更新失败:安装更新文件失败:zdir")))
        << form->lblInfo->text().toStdString();
    // Neither of the two working names used during replacement may stay behind after the files
    // were put back.
    EXPECT_FALSE(QFileInfo::exists(prog_.file(u("lib/a.so.kwfmtmp"))));
    EXPECT_FALSE(QFileInfo::exists(prog_.file(u("lib/a.so.kwfmnew"))));
    EXPECT_TRUE(CallerStarted());
}

TEST_F(Updater, BackupBeforeInstallation)
{
    Release({{u("lib/a.so"), "a 2.0"}});
    prog_.writeFile(u("lib/a.so"), "a 1.0");
    auto tip = RunForm("TIPUPDATE");
    ASSERT_FALSE(tip->Failed());
    tip.reset();
    // Lies outside the program folder, since a root inside it would switch the backup off.
    QTemporaryDir backups;
    auto install = RunForm("INSTALL", {u("START_BackMode=BackMode_Yes"), u("BackCMD_Dir=") + backups.path()});
    EXPECT_EQ(Installed("lib/a.so"), u("a 2.0"));
    const QStringList dated = QDir(backups.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(dated.size(), 1);
    // Each backup goes into a folder of its own, named with eight digits, a dash and six digits.
    EXPECT_TRUE(QRegularExpression(u("^\\d{8}-\\d{6}$")).match(dated[0]).hasMatch()) << dated[0].toStdString();
    const QString copy = backups.path() + u'/' + dated[0];
    EXPECT_EQ(Read(copy + u("/lib/a.so")), "a 1.0");  // taken before the files were replaced
    EXPECT_TRUE(QFileInfo::exists(copy + u("/config/TarnUpdater.ini")));
    // The waiting download is left out of the copy.
    EXPECT_FALSE(QFileInfo::exists(copy + u("/DownLoad")));
}

// The client starts the program from its folder with the two arguments of its hand-over.
TEST_F(Updater, ProgramStartsStandaloneForTheHandOver)
{
    Release({{u("lib/a.so"), "a 2.0"}});
    prog_.writeFile(u("lib/a.so"), "a 1.0");
    auto tip = RunForm("TIPUPDATE");
    ASSERT_FALSE(tip->Failed());
    tip.reset();
    // The real program runs here, with the real clock and nobody to close a box: a failed
    // installation would keep its window open until the 60 seconds are over.
    QProcess updater;
    updater.setWorkingDirectory(prog_.path());
    updater.start(QCoreApplication::applicationDirPath() + u("/updater"),
                  {u("START_CMD=INSTALL"), u("START_APP=tarnclient")});
    ASSERT_TRUE(updater.waitForFinished(60000));
    // main returns 1 only for a negative result, so exit code 0 does not prove that anything was
    // installed; the checks of file and version below do.
    EXPECT_EQ(updater.exitCode(), 0) << updater.readAllStandardError().toStdString();
    EXPECT_EQ(Installed("lib/a.so"), u("a 2.0"));
    EXPECT_EQ(InstalledVersion(), u("2.0.0.1"));
    EXPECT_TRUE(CallerStarted());
}

TEST_F(Updater, TamperedFileInstallsNothing)
{
    Release({{u("lib/a.so"), "a 2.0"}, {u("lib/b.so"), "b 2.0"}});
    // The list and its signature stay valid; just the bytes sent for lib/b.so differ from the
    // listed hash.
    server_->wrongBytes(u("lib/b.so"), "b evil");
    prog_.writeFile(u("lib/a.so"), "a 1.0");
    prog_.writeFile(u("lib/b.so"), "b 1.0");
    prog_.writeFile(u("UserData/7/a.kwd"), "store");
    auto form = RunForm("FORCEUPDATE");
    // The check pass finds the bad file before the copy pass touches anything.
    EXPECT_EQ(Installed("lib/a.so"), u("a 1.0"));
    EXPECT_EQ(Installed("lib/b.so"), u("b 1.0"));
    EXPECT_TRUE(InstalledVersion().isEmpty());
    // The local stores are cleared only after a good installation, so this one must survive.
    EXPECT_TRUE(QFileInfo::exists(prog_.file(u("UserData/7/a.kwd"))));
    // The download folder is dropped as well, so the bad file cannot be picked up by a later run.
    EXPECT_FALSE(QFileInfo::exists(prog_.file(u("DownLoad"))));
    EXPECT_EQ(form->lblInfo->text(), u("自动更新失败:更新文件校验失败:lib/b.so"));
    EXPECT_TRUE(CallerStarted());  // a forced update restarts the caller in either outcome
}

TEST_F(Updater, TamperedListAtInstallationInstallsNothing)
{
    Release({{u("lib/a.so"), "a 2.0"}});
    prog_.writeFile(u("lib/a.so"), "a 1.0");
    auto tip = RunForm("TIPUPDATE");
    ASSERT_FALSE(tip->Failed());
    tip.reset();
    // Someone edits the waiting list to point at another file.
    QByteArray list = Read(prog_.file(u("DownLoad/update.ini")));
    // Changing the version alone is enough: the signature covers the bytes of the whole list, so
    // any edit breaks it.
    list.replace("2.0.0.1", "9.0.0.0");
    Write(prog_.file(u("DownLoad/update.ini")), list);
    // The result is the mode number even though the installation fails; the outcome shows in the
    // window and on disk.
    EXPECT_EQ(Run(Args("INSTALL")), 4);
    EXPECT_TRUE(modalShown_);  // a failed installation keeps the window open
    EXPECT_EQ(infoWhenModal_, u("自动更新失败:更新配置文件update.ini校验失败!"));
    EXPECT_EQ(Installed("lib/a.so"), u("a 1.0"));
    EXPECT_TRUE(InstalledVersion().isEmpty());
    // The refused download is removed, so the next start does not run into the same failure again.
    EXPECT_FALSE(QFileInfo::exists(prog_.file(u("DownLoad"))));
    EXPECT_TRUE(CallerStarted());
}

TEST_F(Updater, RetriesAndTransferFaults)
{
    const struct {
        const char* name;
        std::function<void(HttpsFolderServer&)> fault;
        // Expected GET requests for lib/a.so. A file gets at most three tries: with two failures
        // the third request succeeds, with three the run gives up. Trouble with HEAD costs no try,
        // so one GET is enough there.
        int gets;
        bool fails;
    } cases[] = {
        {"two failures then success", [](HttpsFolderServer& s) { s.failTimes(u("lib/a.so"), 2); }, 3, false},
        {"three failures", [](HttpsFolderServer& s) { s.failTimes(u("lib/a.so"), 3); }, 3, true},
        {"body cut short", [](HttpsFolderServer& s) { s.drop(u("lib/a.so")); }, 3, true},
        {"no length on HEAD", [](HttpsFolderServer& s) { s.noLengthOnHead(u("lib/a.so")); }, 1, false},
        {"HEAD fails", [](HttpsFolderServer& s) { s.failHead(u("lib/a.so")); }, 1, false},
        {"redirect to https",
         [this](HttpsFolderServer& s) {
             // Written after the release was signed, so the target is not in the list; its content
             // equals lib/a.so and therefore passes the hash check.
             Write(release_.filePath(u("moved/a.so")), QByteArray(200000, 'a'));
             s.redirect(u("lib/a.so"), s.baseUrl() + u("moved/a.so"));
         },
         1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server starts with zero counts and no faults. Its address may differ, so the
        // settings are written again.
        server_ = std::make_unique<HttpsFolderServer>(release_.path(), *cert_);
        WriteSettings(server_->baseUrl());
        // Without this a good copy from the previous case would count as already downloaded, and
        // no GET would follow.
        QDir(prog_.file(u("DownLoad"))).removeRecursively();
        Release({{u("lib/a.so"), QByteArray(200000, 'a')}, {u("z.so"), "z 2.0"}});
        c.fault(*server_);
        messages_.clear();
        auto form = RunForm("TIPUPDATE");
        EXPECT_EQ(server_->count(u("GET"), u("lib/a.so")), c.gets);
        EXPECT_EQ(form->Failed(), c.fails);
        if (c.fails) {
            const QString url = server_->baseUrl() + u("lib/a.so");
            EXPECT_TRUE(form->ErrorText().startsWith(u("更新下载出错,下载目标文件:") + url + u(" 失败!")))
                << form->ErrorText().toStdString();
            ASSERT_EQ(messages_.size(), 1);
            EXPECT_TRUE(messages_[0].startsWith(u("提示|") + form->ErrorText().left(8)));
            // The window shows the closing notice with the error text straight after it.
            EXPECT_EQ(form->lblInfo->text(), u("自动更新程序10秒后自动退出!") + form->ErrorText());
            // Nothing half-written is left, and no installation is marked.
            EXPECT_FALSE(QFileInfo::exists(prog_.file(u("DownLoad/lib/a.so"))));
            EXPECT_FALSE(QFileInfo::exists(prog_.file(u("DownLoad/Install.ini"))));
            // After the first file that fails for good, the remaining files are not requested.
            EXPECT_EQ(server_->count(u("GET"), u("z.so")), 0);
        } else {
            if (QByteArray(c.name) == "HEAD fails") {
                EXPECT_EQ(form->ErrorText(), u("获取更新包信息出错!"));  // only noted; the download goes on
            }
            EXPECT_EQ(Read(prog_.file(u("DownLoad/lib/a.so"))), QByteArray(200000, 'a'));
            EXPECT_TRUE(QFileInfo::exists(prog_.file(u("DownLoad/Install.ini"))));
        }
    }
}

TEST_F(Updater, RefusalsBeforeAnyFileIsWritten)
{
    const QString refusedList = u("自动更新失败:更新配置文件update.ini校验失败!");
    // A minimal list with one name in both sections. The hash belongs to other content, which does
    // not matter: the path must be refused before the file is ever fetched.
    const auto list = [](const char* name) {
        const QByteArray sha = QCryptographicHash::hash("x", QCryptographicHash::Sha256).toHex();
        return QByteArray("[文件MD5值]\r\n") + name + "=0\r\n[文件SHA256值]\r\n" + name + "=" + sha + "\r\n";
    };
    const QString forcedDownload = u("强制更新下载出错,请检查网络环境!下载目标文件:");
    const struct {
        const char* name;
        std::function<void()> arrange;
        QString error;
        const char* reason = "";
    } cases[] = {
        {"unsigned list", [&] { QFile::remove(release_.filePath(u("update.ini.sig"))); }, refusedList},
        {"list signed by another key",
         [&] {
             // Signed with a newly generated key, so the signature is well formed but does not fit
             // the public key in the program folder.
             Write(release_.filePath(u("update.ini.sig")),
                   updater::SignBytes(updater::GenerateSigningKeys().PrivatePem, Read(release_.filePath(u("update.ini")))));
         },
         refusedList},
        {"list changed after signing",
         [&] { Write(release_.filePath(u("update.ini")), Read(release_.filePath(u("update.ini"))) + "x=1\r\n"); },
         refusedList},
        {"no public key", [&] { QFile::remove(prog_.file(u("config/update-pubkey.pem"))); }, refusedList},
        {"path out of the folder", [&] { SignedList(list("../outside.so")); },
         u("自动更新失败:非法的更新文件路径:../outside.so")},
        {"the public key itself", [&] { SignedList(list("config/update-pubkey.pem")); },
         u("自动更新失败:非法的更新文件路径:config/update-pubkey.pem")},
        {"file without SHA-256", [&] { SignedList("[文件MD5值]\r\nlib/a.so=0\r\n"); }, refusedList},
        {"plain http", [&] { WriteSettings(u("http://127.0.0.1:%1/").arg(server_->port())); },
         u("自动更新失败:只允许https更新地址:http://127.0.0.1:")},
        {"redirect to http",
         [&] { server_->redirect(u("update.ini"), u("http://127.0.0.1:%1/update.ini").arg(server_->port())); },
         forcedDownload, "只允许https更新地址:http://"},
        {"untrusted certificate",
         [&] { prog_.writeFile(u("config/ca.pem"), testing_support::MakeTestCertificate().CertPem); }, forcedDownload,
         "证书校验失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_ = std::make_unique<HttpsFolderServer>(release_.path(), *cert_);
        WriteSettings(server_->baseUrl());
        prog_.writeFile(u("config/ca.pem"), cert_->CertPem);
        prog_.writeFile(u("config/update-pubkey.pem"), Read(keys_->filePath(u("update-pubkey.pem"))));
        // Earlier cases removed or rewrote signed files, so the release folder is emptied and made
        // again before signing.
        QDir(release_.path()).removeRecursively();
        QDir().mkpath(release_.path());
        Release({{u("lib/a.so"), "a 2.0"}});
        prog_.writeFile(u("lib/a.so"), "a 1.0");
        // Has to come after the release and the settings are in place, because the cases damage
        // exactly these.
        c.arrange();
        messages_.clear();
        auto form = RunForm("FORCEUPDATE");
        EXPECT_TRUE(form->Failed());
        EXPECT_TRUE(form->ErrorText().startsWith(c.error)) << form->ErrorText().toStdString();
        EXPECT_TRUE(form->ErrorText().contains(u(c.reason))) << form->ErrorText().toStdString();
        EXPECT_EQ(messages_.size(), 1);
        // Neither size query nor download: the refusal comes before any listed file is asked for.
        EXPECT_EQ(server_->count(u("GET"), u("lib/a.so")) + server_->count(u("HEAD"), u("lib/a.so")), 0);
        EXPECT_EQ(Installed("lib/a.so"), u("a 1.0"));
        EXPECT_TRUE(DownloadFolder().isEmpty()) << DownloadFolder().join(u' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(prog_.file(u("update.ini"))));
        EXPECT_FALSE(QFileInfo::exists(prog_.file(u("outside.so"))));
        // The caller is not started here, unlike after a forced update that got as far as
        // installing and failed there.
        EXPECT_FALSE(CallerStarted(100));
    }
}

TEST_F(Updater, CancelEndsAfterTheCurrentFile)
{
    Release({{u("a.so"), "a"}, {u("b.so"), "b"}, {u("c.so"), "c"}});
    // Filled by RunForm's callback once the window exists; the server callback checks it for null.
    TUpdater* running = nullptr;
    bool closedWhileBusy = false;
    server_->onGet = [&](const QString& path) {
        if (path == u"a.so" && running) {
            // Closing is refused while a download runs; cancelling ends after this file.
            running->close();
            // Taken before the click on cancel. Closing an idle tip-update window cancels it, so
            // this shows that closing during a download does not.
            closedWhileBusy = running->Cancelled();
            running->btnCancel->click();
        }
    };
    auto form = RunForm("TIPUPDATE", {}, [&](TUpdater& f) { running = &f; });
    EXPECT_FALSE(closedWhileBusy);
    EXPECT_TRUE(form->Cancelled());
    EXPECT_EQ(form->lblInfo->text(), u("自动更新已取消!"));
    // The file in transit is finished, and the next one is not begun.
    EXPECT_EQ(server_->count(u("GET"), u("a.so")), 1);
    EXPECT_EQ(server_->count(u("GET"), u("b.so")), 0);
    EXPECT_FALSE(QFileInfo::exists(prog_.file(u("DownLoad/Install.ini"))));
}

TEST_F(Updater, CloseRules)
{
    // Idle windows, one per mode: a tip update takes closing as cancelling and stays visible, a
    // forced update does neither, and an installation window closes.
    const struct {
        int mode;
        bool closes;
        bool cancels;
    } cases[] = {{2, false, true}, {3, false, false}, {4, true, false}};
    for (const auto& c : cases) {
        TUpdater form(c.mode, {}, clock_);
        form.show();
        form.close();
        EXPECT_EQ(form.isVisible(), !c.closes) << c.mode;
        EXPECT_EQ(form.Cancelled(), c.cancels) << c.mode;
        if (c.mode == 3) {
            EXPECT_TRUE(form.isMinimized() || !form.isVisible());  // closing minimises
        }
    }
}

TEST_F(Updater, InformationPanelToggles)
{
    TUpdater form(3, {}, clock_);
    form.show();
    // The height with the panel shut; opening adds 100 to it, and shutting must give back exactly
    // this value, so toggling does not make the window creep.
    const int shut = form.height();
    form.btnUpdateInfo->click();
    EXPECT_EQ(form.btnUpdateInfo->text(), u("隐藏更新信息"));
    EXPECT_EQ(form.height(), shut + 100);
    form.btnUpdateInfo->click();
    EXPECT_EQ(form.btnUpdateInfo->text(), u("显示更新信息"));
    EXPECT_EQ(form.height(), shut);
    // 264 in all for the client area while the panel is shut.
    EXPECT_EQ(form.ClientHeight(), 70 + 157 + 37);
}

TEST_F(Updater, ScreensForcedUpdateMidDownload)
{
    TARN_SCREENS_ONLY();
    Release({{u("tarnclient"), kCaller},
             {u("lib/libquerydesk.so"), QByteArray(3 * 1048576, 'q')},
             {u("lib/libriskdesk.so"), QByteArray(2 * 1048576, 'r')}},
            "2.6.0.1");
    prog_.writeFile(u("config/UpdateInfo.log"), "变更内容(V2.6.0.1)\r\n");
    TUpdater* running = nullptr;
    // The picture is taken from within the request for lib/libriskdesk.so, so the window shows a
    // run in progress.
    server_->onGet = [&](const QString& path) {
        if (path == u"lib/libriskdesk.so" && running) {
            // The time moves before the progress is reported, so that the sample has 1.2 seconds
            // behind it: 1048576 bytes are half of this 2 MiB file.
            clock_->now += 1200;
            running->IdHTTPUpdateWork(1048576);
            // Called directly, so the picture does not depend on the timer firing inside this
            // callback.
            running->tmrShowTimer();
            testing_support::SaveScreen(running, u("updater_forced_download.png"));
        }
    };
    RunForm("FORCEUPDATE", {}, [&](TUpdater& f) { running = &f; });
}

}  // namespace
