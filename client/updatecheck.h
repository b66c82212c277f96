#pragma once
// The shell's side of updates: a waiting installation, the updater's start, the version
// files and the check of the program files against the latest release. The updater itself
// is another program; these are the files both read.

#include <QString>
#include <QStringList>

#include <functional>

// Key "version" of section "version" of version.ini in the program folder.
QString ReadVersionIni();
// The executable's file name up to its first ".".
QString ShellProgramName();
// START_APP of the command line as typed, else the program name.
QString UpdateApplicationName();

// "Install.ini" of the updater's download folder says NeedInstall=1.
bool IsUpdatePending();

enum class TUpdateCommand { Install, TipUpdate, ForceUpdate };
// Starts "updater" of the program folder detached, in that folder, with
// "START_CMD=<command>" and "START_APP=<program name>"; whether it started.
bool StartUpdater(TUpdateCommand command);
// Replaces how the updater is started (tests); empty restores the real start.
void SetUpdaterStarter(std::function<bool(const QString& program, const QStringList& args)> starter);

// Four parts separated by "."; thousands commas removed; a missing or non-numeric part is 0.
struct TVersionNumber {
    int Field[4] = {0, 0, 0, 0};
    static TVersionNumber Parse(const QString& text);
};
// At the first part in which they differ, a's is greater.
bool IsVersionNewer(const QString& a, const QString& b);

struct TUpdateState {
    QString InstalledVersion;
    QString LatestVersion;
    QString ChangeList;  // entries "version@changes|"
    int ChangeCount = 0;
};
// Reads version.ini, update.ini and Mustupdate.ini; whether a compulsory version newer than
// the installed one exists.
bool IsForcedUpdate(TUpdateState& state);

struct TUpdateSettings {
    QString ProgramDir;  // with a trailing "/"
    QString ApplicationName;
    QString BaseUrl;  // ends with "/", or empty
    QString DownloadDirAsRead;
    QString DownloadDir;  // absolute, trailing "/"
    QString CaFile;       // certificates trusted besides the system's, absolute; or empty
};
// Raises KwError when config/<application>.xml cannot be read.
TUpdateSettings ReadUpdateSettings();

// Whether a downloaded update list may be trusted; empty refuses every list. The updater's
// signed-list check plugs in here.
using TUpdateListVerifier = std::function<bool(const QString& updateIniPath, QString& why)>;
void SetUpdateListVerifier(TUpdateListVerifier verifier);

// 0 files differ, 1 all match, 2 the check failed (Message says why). The list is fetched as
// the updater fetches it (https only); a list that fails the check is removed again.
int CheckClientUpdate(QString& Message);
// True at the first listed file that is missing or whose digest differs: SHA-256 where the
// list gives one, MD5 otherwise.
bool FilesDifferFromUpdate();
// The trust the updater applies: update.ini counts only with its signature update.ini.sig,
// checked with config/update-pubkey.pem. The verifier used when none is set.
bool VerifySignedUpdateList(const QString& updateIniPath, QString& why);

// config/UpdateInfo.log from the back office's version contents.
void WriteUpdateInfoLog();
bool IsVersionReminderSuppressed(const QString& latestVersion);
void SuppressVersionReminder(const QString& latestVersion);
// debugcfg/updater.ini [debug] updater, true when missing.
bool BackgroundUpdatesAllowed();
