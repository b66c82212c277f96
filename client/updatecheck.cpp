#include "client/updatecheck.h"

#include "client/configdoc.h"
#include "client/configmanager.h"
#include "framework/data/common/filedigest.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "updater/updatehttp.h"
#include "updater/updatetrust.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <QSaveFile>

#include <mutex>

namespace {

std::mutex g_mutex;
std::function<bool(const QString&, const QStringList&)> g_starter;
TUpdateListVerifier g_verifier;

QString LastValue(const IniFile& ini, const QString& section)
{
    const QStringList keys = ini.keys(section);
    return keys.isEmpty() ? QString() : ini.readString(section, keys.last());
}

QString WithSlash(QString dir)
{
    dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

}  // namespace

QString ReadVersionIni()
{
    return IniFile(ProgramFile(QStringLiteral("version.ini")))
        .readString(QStringLiteral("version"), QStringLiteral("version"));
}

QString ShellProgramName()
{
    return QFileInfo(ExecutableFilePath()).fileName().section(QLatin1Char('.'), 0, 0);
}

// Without START_APP the update files are those of this program, not of a name no file has.
QString UpdateApplicationName()
{
    const TConfigManager* cfg = ConfigManager();
    const QString app = cfg ? cfg->ReadCommandLineValue(QStringLiteral("START_APP"))
                            : TConfigManager::CommandLineValue(QCoreApplication::arguments(), QStringLiteral("START_APP"));
    return app.isEmpty() ? ShellProgramName() : app;
}

bool IsUpdatePending()
{
    const IniFile updater(ProgramFile(QStringLiteral("TarnUpdater.ini")));
    const QString dir = WithSlash(
        ProgramDir() + QLatin1Char('/') +
        NormalizeWindowsPath(
            updater.readString(QStringLiteral("Updater"), QStringLiteral("DownLoadDir"), QStringLiteral("DownLoad"))));
    const QString install = dir + QStringLiteral("Install.ini");
    if (!QFile::exists(install))
        return false;
    return IniFile(install).readString(QStringLiteral("Install"), QStringLiteral("NeedInstall"), QStringLiteral("0")) ==
           QLatin1String("1");
}

void SetUpdaterStarter(std::function<bool(const QString&, const QStringList&)> starter)
{
    std::lock_guard lock(g_mutex);
    g_starter = std::move(starter);
}

bool StartUpdater(TUpdateCommand command)
{
    static const char* const names[] = {"INSTALL", "TIPUPDATE", "FORCEUPDATE"};
    const QString program = ProgramDir() + QStringLiteral("/updater");
    const QStringList args = {QStringLiteral("START_CMD=") + QLatin1String(names[int(command)]),
                              QStringLiteral("START_APP=") + ShellProgramName()};
    std::function<bool(const QString&, const QStringList&)> starter;
    {
        std::lock_guard lock(g_mutex);
        starter = g_starter;
    }
    if (starter)
        return starter(program, args);
    return QProcess::startDetached(program, args, ProgramDir());
}

TVersionNumber TVersionNumber::Parse(const QString& text)
{
    TVersionNumber v;
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        v.Field[i] = int(StrToIntNoComma(parts[i].trimmed()));
    return v;
}

bool IsVersionNewer(const QString& a, const QString& b)
{
    const TVersionNumber x = TVersionNumber::Parse(a), y = TVersionNumber::Parse(b);
    for (int i = 0; i < 4; ++i)
        if (x.Field[i] != y.Field[i])
            return x.Field[i] > y.Field[i];
    return false;
}

bool IsForcedUpdate(TUpdateState& state)
{
    const QString must = ProgramFile(QStringLiteral("Mustupdate.ini"));
    const QString version = ProgramFile(QStringLiteral("version.ini"));
    const QString update = ProgramFile(QStringLiteral("update.ini"));
    if (!QFile::exists(must) && !QFile::exists(version) && !QFile::exists(update))
        return false;
    const QString vsection = QStringLiteral("version");
    state.InstalledVersion = LastValue(IniFile(version), vsection);
    state.LatestVersion = LastValue(IniFile(update), vsection);
    const IniFile mustIni(must);
    const TVersionNumber installed = TVersionNumber::Parse(state.InstalledVersion);
    state.ChangeList.clear();
    state.ChangeCount = 0;
    const QString notes = QStringLiteral("非强制升级版本号");
    for (const QString& key : mustIni.keys(notes)) {
        const QString value = mustIni.readString(notes, key);
        const TVersionNumber v = TVersionNumber::Parse(value.section(QLatin1Char('@'), 0, 0));
        bool listed = false;
        for (int i = 0; i < 4; ++i)
            listed = listed || v.Field[i] > installed.Field[i];
        if (listed) {
            state.ChangeList += value + QLatin1Char('|');
            ++state.ChangeCount;
        }
    }
    const QString forced = QStringLiteral("强制升级版本号");
    for (const QString& key : mustIni.keys(forced))
        if (IsVersionNewer(mustIni.readString(forced, key), state.InstalledVersion))
            return true;
    return false;
}

TUpdateSettings ReadUpdateSettings()
{
    TUpdateSettings s;
    s.ProgramDir = WithSlash(ProgramDir());
    s.ApplicationName = UpdateApplicationName();
    TConfigDocument doc;
    doc.Load(ProgramFile(QStringLiteral("config/") + s.ApplicationName + QStringLiteral(".xml")));
    const TConfigNode* tuxedo =
        doc.Root().FindOrAddChild(QStringLiteral("connection"))->FindOrAddChild(QStringLiteral("tuxedo"));
    QString section = tuxedo->Attribute(QStringLiteral("update"));
    const IniFile ini(ProgramFile(QStringLiteral("config/TarnUpdater.ini")));
    if (section.isEmpty() && !ini.sections().isEmpty())
        section = ini.sections().first();
    s.BaseUrl = ini.readString(section, QStringLiteral("HTTPLINK"));
    if (!s.BaseUrl.endsWith(QLatin1Char('/')))
        s.BaseUrl += QLatin1Char('/');
    s.DownloadDirAsRead = ini.readString(section, QStringLiteral("DownLoadDir"), QStringLiteral("DownLoad"));
    s.DownloadDir = WithSlash(s.ProgramDir + NormalizeWindowsPath(s.DownloadDirAsRead));
    s.CaFile = ini.readString(section, QStringLiteral("CAFile")).trimmed();
    if (!s.CaFile.isEmpty() && !QDir::isAbsolutePath(s.CaFile))
        s.CaFile = ProgramFile(s.CaFile);
    return s;
}

void SetUpdateListVerifier(TUpdateListVerifier verifier)
{
    std::lock_guard lock(g_mutex);
    g_verifier = std::move(verifier);
}

int CheckClientUpdate(QString& Message)
{
    const TUpdateSettings s = ReadUpdateSettings();
    if (s.BaseUrl.isEmpty() || s.BaseUrl == QLatin1String("/")) {
        Message = QStringLiteral("获取自动更新地址失败");
        return 2;
    }
    // Only what the updater itself would fetch decides: TLS with a checked certificate.
    if (!updater::IsHttpsUrl(QUrl(s.BaseUrl))) {
        Message = updater::SchemeRefusedText(QUrl(s.BaseUrl));
        return 2;
    }
    const QString target = s.ProgramDir + QStringLiteral("update.ini");
    const QString signature = target + QStringLiteral(".sig");
    updater::TUpdateHttp http;
    http.ConnectTimeout = 10000;
    http.ReadTimeout = 60000;
    try {
        http.SetCaFile(s.CaFile);
        QString why;
        bool fetched = false;
        for (int attempt = 0; attempt < 3 && !fetched; ++attempt) {
            try {
                http.Get(QUrl(s.BaseUrl + QStringLiteral("update.ini")), target);
                fetched = true;
            } catch (const KwError& e) {
                why = e.message();
            }
        }
        if (!fetched)
            throw KwError(why);
    } catch (const KwError& e) {
        Message = QStringLiteral("下载更新配置文件update.ini失败:") + e.message();
        return 2;
    }
    // The detached signature comes from the same server; the key it is checked with does not.
    bool signatureFetched = false;
    for (int attempt = 0; attempt < 3 && !signatureFetched; ++attempt) {
        try {
            http.Get(QUrl(s.BaseUrl + QStringLiteral("update.ini.sig")), signature);
            signatureFetched = true;
        } catch (const KwError&) {
            // A failed fetch is tried again; after three the list goes to the verifier unsigned.
        }
    }
    if (!signatureFetched)
        QFile::remove(signature);
    TUpdateListVerifier verifier;
    {
        std::lock_guard lock(g_mutex);
        verifier = g_verifier ? g_verifier : TUpdateListVerifier(VerifySignedUpdateList);
    }
    // A list nobody vouches for must neither decide here nor stay for the version checks.
    QString why;
    if (!verifier(target, why)) {
        QFile::remove(target);
        QFile::remove(signature);
        Message = why.isEmpty() ? updater::ListRefusedText() : why;
        return 2;
    }
    return FilesDifferFromUpdate() ? 0 : 1;
}

bool VerifySignedUpdateList(const QString& updateIniPath, QString& why)
{
    try {
        updater::ReadSignedUpdateList(updateIniPath, updateIniPath + QStringLiteral(".sig"),
                                      ProgramFile(QString::fromUtf16(updater::kPublicKeyFile)));
        return true;
    } catch (const KwError& e) {
        why = e.message();
        return false;
    }
}

bool FilesDifferFromUpdate()
{
    const IniFile ini(ProgramFile(QStringLiteral("update.ini")));
    const QString md5Section = QStringLiteral("文件MD5值");
    const QString shaSection = QString::fromUtf16(updater::kSha256Section);
    const bool sha = !ini.keys(shaSection).isEmpty();
    const QString section = sha ? shaSection : md5Section;
    for (const QString& key : ini.keys(section)) {
        const QString file = ProgramDir() + QLatin1Char('/') + NormalizeWindowsPath(key);
        const QString digest = sha ? ComputeFileSha256(file) : ComputeFileMd5(file);
        if (!QFile::exists(file) || digest != ini.readString(section, key).trimmed())
            return true;
    }
    return false;
}

void WriteUpdateInfoLog()
{
    QVariant version;
    SelectSqlValue(QStringLiteral("SELECT t.vc_current_version FROM tsysteminfo t"), 20, version);
    const QString v = version.toString().trimmed();
    if (v.isEmpty())
        return;
    QVariant contents;
    SelectSqlValue(QStringLiteral("SELECT t.vc_client_contents FROM tversionupdinfo t WHERE t.vc_version_no=:version"), 20,
                   contents, {{QStringLiteral("version"), v}});
    const QString path = ProgramFile(QStringLiteral("config/UpdateInfo.log"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        f.write((QStringLiteral("变更内容(V") + v + QStringLiteral(")\r\n") + contents.toString() + QStringLiteral("\r\n"))
                    .toUtf8());
        f.commit();
    }
}

bool IsVersionReminderSuppressed(const QString& latestVersion)
{
    const TConfigManager* cfg = ConfigManager();
    if (!cfg)
        return false;
    TConfigDocument doc = cfg->LoadDocument();
    const TConfigNode* node = doc.Root().Child(QStringLiteral("NoUpdateVersion"));
    if (!node)
        return false;
    for (const auto& c : node->Children)
        if (c->Attribute(QStringLiteral("Versionid")) == latestVersion)
            return true;
    return false;
}

void SuppressVersionReminder(const QString& latestVersion)
{
    TConfigManager* cfg = ConfigManager();
    if (!cfg)
        return;
    TConfigDocument doc = cfg->LoadDocument();
    TConfigNode* node = doc.Root().FindOrAddChild(QStringLiteral("NoUpdateVersion"));
    node->ClearChildren();
    node->AddChild(QStringLiteral("Version"))->SetAttribute(QStringLiteral("Versionid"), latestVersion);
    cfg->SaveDocument(doc);
}

bool BackgroundUpdatesAllowed()
{
    return IniFile(ProgramFile(QStringLiteral("debugcfg/updater.ini")))
        .readBool(QStringLiteral("debug"), QStringLiteral("updater"), true);
}
