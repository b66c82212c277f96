#include "client/configmanager.h"

#include "client/faceinterface.h"
#include "client/kwencrypt/kwencrypt.h"
#include "client/ugetmac.h"
#include "client/updatecheck.h"
#include "framework/data/common/envtext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "platform/encrypt/cipherkey.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QNetworkInterface>
#include <QScreen>
#include <QSysInfo>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

TConfigManager* g_manager = nullptr;

QString ProgramName()
{
    return QFileInfo(ExecutableFilePath()).fileName().section(QLatin1Char('.'), 0, 0);
}

bool Flag(const TConfigNode* node, const QString& name, bool def)
{
    const QString v = TConfigManager::ReadAttribute(node, name, QString()).trimmed().toLower();
    if (v == QLatin1String("true") || v == QLatin1String("1") || v == QLatin1String("-1"))
        return true;
    if (v == QLatin1String("false") || v == QLatin1String("0"))
        return false;
    return def;
}

QString BoolText(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

QString ReadFileTrimmed(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
}

}  // namespace

TConfigManager* ConfigManager()
{
    return g_manager;
}

TConfigManager::TConfigManager(const QStringList& arguments)
    : args_(arguments.isEmpty() ? QCoreApplication::arguments() : arguments)
{
    if (!g_manager)
        g_manager = this;
    ConfigFileName = ProgramFile(QStringLiteral("config/") + ProgramName() + QStringLiteral(".xml"));
    ProbeStation();
    QString title;
    LoadFaceString(1, QString(), title);
    SetSystemTitle(title);
    LoadFaceString(5, QString(), StateBarOne);
    VersionNo = QStringLiteral("V") + ReadVersionIni();
    SetDisableEncript(false);
}

TConfigManager::~TConfigManager()
{
    if (g_manager == this)
        g_manager = nullptr;
}

void TConfigManager::ProbeStation()
{
    IP = FirstIPv4Address();
    ComputerName = QSysInfo::machineHostName();
    VolInfo = RootVolumeSerial();
    BiosInfo = HardwareIdentifier();
    GetMacAddress(MAC);
}

QString TConfigManager::ReadCommandLineValue(const QString& name) const
{
    return CommandLineValue(args_, name);
}

QString TConfigManager::CommandLineValue(const QStringList& args, const QString& name)
{
    if (name.isEmpty())
        return QString();
    // The whole name starting an argument, without case (values keep theirs): "APP=" never
    // matches inside "START_APP=x", and a program name keeps its case.
    const QString key = name + QLatin1Char('=');
    QString value;
    // The first argument is the program itself.
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i].startsWith(key, Qt::CaseInsensitive))
            value = args[i].mid(key.size());
    }
    return value;
}

QString TConfigManager::TuxedoIP() const
{
    const QString v = ReadCommandLineValue(QStringLiteral("ServerIP"));
    return v.isEmpty() ? tuxedoIP_ : v;
}

QString TConfigManager::TuxedoPort() const
{
    const QString v = ReadCommandLineValue(QStringLiteral("Serverport"));
    return v.isEmpty() ? tuxedoPort_ : v;
}

QString TConfigManager::TuxedoPass() const
{
    const QString v = ReadCommandLineValue(QStringLiteral("ServerPass"));
    return v.isEmpty() ? tuxedoPass_ : v;
}

QString TConfigManager::ADOServer() const
{
    const QString v = ReadCommandLineValue(QStringLiteral("DataSource"));
    return v.isEmpty() ? adoServer_ : v;
}

QString TConfigManager::ADOUser() const
{
    const QString v = ReadCommandLineValue(QStringLiteral("UserID"));
    return v.isEmpty() ? ADOPowerUser : v;
}

QString TConfigManager::ADOPass() const
{
    const QString v = ReadCommandLineValue(QStringLiteral("PassWord"));
    return v.isEmpty() ? ADOPowerPass : v;
}

QString TConfigManager::DBConnType() const
{
    const QString v = ReadCommandLineValue(QStringLiteral("ConnType"));
    if (!v.isEmpty())
        return v.toLower();
    return connType_.isEmpty() ? QStringLiteral("cttuxedo") : connType_;
}

void TConfigManager::SetSystemTitle(const QString& v)
{
    systemTitle_ = v;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && !v.isEmpty())
        QGuiApplication::setApplicationDisplayName(v);
}

QString TConfigManager::ConfigPath() const
{
    return ProgramDir() + QStringLiteral("/config/");
}

QString TConfigManager::DebugCfgPath() const
{
    return ProgramDir() + QStringLiteral("/debugcfg/");
}

QString TConfigManager::CaptureDir() const
{
    const QString dir = ProgramFile(LogDir) + QStringLiteral("/报错截图/");
    QDir().mkpath(dir);
    return dir;
}

void TConfigManager::SetDisableEncript(bool v)
{
    disableEncript_ = v;
    SetEnvText("DisableEncript", BoolText(v));
}

QDateTime TConfigManager::DateTime() const
{
    return QDateTime::currentDateTime().addMSecs(clockOffsetMs_);
}

void TConfigManager::SetDateTime(const QDateTime& serverTime)
{
    clockOffsetMs_ = QDateTime::currentDateTime().msecsTo(serverTime);
}

TConfigNode* TConfigManager::FindOrAddChild(TConfigNode* element, const QString& name)
{
    return element->FindOrAddChild(name);
}

QString TConfigManager::ReadAttribute(const TConfigNode* element, const QString& name, const QString& def)
{
    return element && element->HasAttribute(name) ? element->Attribute(name) : def;
}

TConfigDocument TConfigManager::LoadDocument() const
{
    TConfigDocument doc;
    doc.Load(ConfigFileName);
    return doc;
}

void TConfigManager::SaveDocument(const TConfigDocument& doc) const
{
    doc.Save(ConfigFileName);
}

QString TConfigManager::EncipherStoredPassword(const QString& clear)
{
    if (clear.isEmpty())
        return clear;
    QString out;
    kwEncryptEx(3, LoadCipherSettings().PasswordKey, clear, out, 2);
    return out;
}

// A stored password of 32 characters is taken as enciphered; any other is enciphered and
// written back, so what was typed into the file in clear does not stay there.
void TConfigManager::ApplyStoredSecrets(TConfigNode* tuxedo, TConfigNode* ssl, bool& changed)
{
    const TCipherSettings settings = LoadCipherSettings();
    auto apply = [&](TConfigNode* node, const QString& attr, const QString& key, const QString& def, bool keepEmpty) {
        const QString stored = ReadAttribute(node, attr, def);
        if (keepEmpty && stored.isEmpty())
            return QString();
        QString result;
        if (stored.size() == 32) {
            kwDecryptEx(3, key, stored, result, 2);
            return result;
        }
        QString sealed;
        kwEncryptEx(3, key, stored, sealed, 2);
        if (sealed != ReadAttribute(node, attr, QString()) || !node->HasAttribute(attr)) {
            node->SetAttribute(attr, sealed);
            changed = true;
        }
        return stored;
    };
    tuxedoPass_ = apply(tuxedo, QStringLiteral("pass"), settings.PasswordKey, QString(), true);
    proxypasswd = apply(tuxedo, QStringLiteral("proxypasswd"), settings.PasswordKey, QString(), true);
    CertPass = apply(ssl, QStringLiteral("ssl_certpass"), CertFile, settings.DefaultCertPass, false);
}

void TConfigManager::LoadConfig()
{
    TConfigDocument doc;
    if (!doc.Load(ConfigFileName))
        return;
    TConfigNode* root = &doc.Root();
    SetDisableEncript(Flag(root->Child(QStringLiteral("disableencript")), QStringLiteral("disabled"), false));
    TConfigNode* connection = FindOrAddChild(root, QStringLiteral("connection"));
    connType_ = ReadAttribute(connection, QStringLiteral("type"), QString());
    TConfigNode* tuxedo = FindOrAddChild(connection, QStringLiteral("tuxedo"));
    tuxedoIP_ = ReadAttribute(tuxedo, QStringLiteral("ip"), QString());
    tuxedoPort_ = ReadAttribute(tuxedo, QStringLiteral("port"), QString());
    Station = ReadAttribute(tuxedo, QStringLiteral("station"), QString());
    proxytype = ReadAttribute(tuxedo, QStringLiteral("proxytype"), QString());
    proxyip = ReadAttribute(tuxedo, QStringLiteral("proxyip"), QString());
    proxyport = ReadAttribute(tuxedo, QStringLiteral("proxyport"), QString());
    proxyusername = ReadAttribute(tuxedo, QStringLiteral("proxyusername"), QString());
    HqStation = ReadAttribute(tuxedo, QStringLiteral("hq"), QString());
    UpdateSection = ReadAttribute(tuxedo, QStringLiteral("update"), QString());
    HkHqStation = ReadAttribute(tuxedo, QStringLiteral("hkhq"), QString());
    FutureHqStation = ReadAttribute(tuxedo, QStringLiteral("futurehq"), QString());
    TConfigNode* ssl = FindOrAddChild(connection, QStringLiteral("ssl"));
    SecurityLevel = ReadAttribute(ssl, QStringLiteral("ssl_level"), QStringLiteral("ssl"));
    CertFile = ReadAttribute(ssl, QStringLiteral("ssl_certfile"), QStringLiteral("client.pfx"));
    bool changed = false;
    ApplyStoredSecrets(tuxedo, ssl, changed);
    if (changed)
        doc.Save(ConfigFileName);

    const TConfigNode* log = FindOrAddChild(root, QStringLiteral("log"));
    LogLevel = ReadAttribute(log, QStringLiteral("level"), QStringLiteral("0")).toInt();
    LogDir = ReadAttribute(log, QStringLiteral("dir"), QString());
    if (LogDir.isEmpty())
        LogDir = QStringLiteral(".\\log");
    faceName_ = ReadAttribute(FindOrAddChild(root, QStringLiteral("facetype")), QStringLiteral("name"), QString());
    ServicePhone = ReadAttribute(FindOrAddChild(root, QStringLiteral("service")), QStringLiteral("phone"), QString());
    const TConfigNode* lock = FindOrAddChild(root, QStringLiteral("lockscreen"));
    EnableLock = Flag(lock, QStringLiteral("enablelock"), true);
    LockTime = ReadAttribute(lock, QStringLiteral("locktime"), QStringLiteral("600000")).toDouble();
    LeastNoticeID = ReadAttribute(FindOrAddChild(root, QStringLiteral("notice")), QStringLiteral("lastid"),
                                  QStringLiteral("0"));
    if (LeastNoticeID.isEmpty())
        LeastNoticeID = QStringLiteral("0");
    const TConfigNode* debug = FindOrAddChild(root, QStringLiteral("debug"));
    Debug = Flag(debug, QStringLiteral("enabled"), false);
    showNewSkin_ = Flag(debug, QStringLiteral("shownewskin"), false);
    const bool twoScreens = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
                            QGuiApplication::screens().size() >= 2;
    HqMode = tmpHqMode = twoScreens ? ReadAttribute(FindOrAddChild(root, QStringLiteral("hqmode")), QStringLiteral("value"),
                                                    QStringLiteral("0"))
                                          .toInt()
                                    : 0;
}

void TConfigManager::SaveConfig()
{
    TConfigDocument doc = LoadDocument();
    TConfigNode* root = &doc.Root();
    TConfigNode* log = FindOrAddChild(root, QStringLiteral("log"));
    log->SetAttribute(QStringLiteral("level"), QString::number(LogLevel));
    log->SetAttribute(QStringLiteral("dir"), LogDir);
    FindOrAddChild(root, QStringLiteral("disableencript"))
        ->SetAttribute(QStringLiteral("disabled"), BoolText(disableEncript_));
    FindOrAddChild(root, QStringLiteral("facetype"))->SetAttribute(QStringLiteral("name"), faceName_);
    FindOrAddChild(root, QStringLiteral("notice"))->SetAttribute(QStringLiteral("lastid"), MaxNoticeID);
    doc.Save(ConfigFileName);
}

namespace {

struct UserParam {
    const char* name;
    bool TConfigManager::*flag;
};

const UserParam kUserFlags[] = {
    {"tool", &TConfigManager::ToolBarVisible},          {"statusbar", &TConfigManager::StatusBarVisible},
    {"menualignhide", &TConfigManager::MenuHideOnOpen}, {"mountautoset", &TConfigManager::MountAutoSet},
    {"secconfirm", &TConfigManager::SecConfirm},        {"resconfirm", &TConfigManager::ResConfirm},
    {"subrealdeal", &TConfigManager::SubRealDeal},      {"nextdayentrconfirm", &TConfigManager::NextdayEntrConfirm},
    {"RefFundAsset", &TConfigManager::RefFundAsset},
};

TConfigNode* FindUser(TConfigNode* params, const QString& userId)
{
    for (const auto& c : params->Children)
        if (c->Name == QLatin1String("user") && c->Attribute(QStringLiteral("userid")) == userId)
            return c.get();
    return nullptr;
}

TConfigDocument LoadExisting(const QString& path)
{
    TConfigDocument doc;
    if (!doc.Load(path))
        throw KwError(QStringLiteral("文件") + path + QStringLiteral("不存在"));
    return doc;
}

}  // namespace

void TConfigManager::LoadUserParameters()
{
    TConfigDocument doc = LoadExisting(ConfigFileName);
    const TConfigNode* user = FindUser(FindOrAddChild(&doc.Root(), QStringLiteral("userparameter")), UserID);
    MenuAlign = ReadAttribute(user, QStringLiteral("menualign"), QStringLiteral("alLeft"));
    TabOrientation = ReadAttribute(user, QStringLiteral("tab"), QStringLiteral("toTop"));
    for (const UserParam& p : kUserFlags)
        this->*p.flag = Flag(user, QString::fromLatin1(p.name), p.flag != &TConfigManager::MountAutoSet);
}

void TConfigManager::SaveUserParameters()
{
    TConfigDocument doc = LoadExisting(ConfigFileName);
    TConfigNode* params = FindOrAddChild(&doc.Root(), QStringLiteral("userparameter"));
    if (const TConfigNode* old = FindUser(params, UserID))
        params->RemoveChild(old);
    TConfigNode* user = params->AddChild(QStringLiteral("user"));
    user->SetAttribute(QStringLiteral("userid"), UserID);
    user->SetAttribute(QStringLiteral("menualign"), MenuAlign);
    user->SetAttribute(QStringLiteral("tab"), TabOrientation);
    for (const UserParam& p : kUserFlags)
        user->SetAttribute(QString::fromLatin1(p.name), BoolText(this->*p.flag));
    doc.Save(ConfigFileName);
}

// ---- station identity ---------------------------------------------------------------

// The host name of a Debian station resolves to 127.0.1.1: take the first IPv4 address of
// an interface that is up and not the loopback instead.
QString FirstIPv4Address()
{
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto f = i.flags();
        if (!f.testFlag(QNetworkInterface::IsUp) || f.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol && !e.ip().isLoopback())
                return e.ip().toString();
    }
    return QString();
}

// The root file system's UUID, first 8 hex digits, upper case.
QString RootVolumeSerial()
{
    struct stat root { };
    if (::stat("/", &root) != 0)
        return QString();
    QDirIterator it(QStringLiteral("/dev/disk/by-uuid"), QDir::Files | QDir::System);
    while (it.hasNext()) {
        const QString link = it.next();
        struct stat dev { };
        if (::stat(QFile::encodeName(link).constData(), &dev) == 0 && S_ISBLK(dev.st_mode) && dev.st_rdev == root.st_dev) {
            const QString hex = it.fileName().remove(QLatin1Char('-')).left(8).toUpper();
            return hex.size() == 8 ? hex : QString();
        }
    }
    return QString();
}

// The first disk's serial number, else the processor's feature flags, else "0".
QString HardwareIdentifier()
{
    const QStringList disks = QDir(QStringLiteral("/sys/block")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& d : disks) {
        if (d.startsWith(QLatin1String("loop")) || d.startsWith(QLatin1String("ram")) || d.startsWith(QLatin1String("zram")))
            continue;
        for (const char* file : {"/device/serial", "/serial", "/device/vpd_pg80"}) {
            const QString serial = ReadFileTrimmed(QStringLiteral("/sys/block/") + d + QLatin1String(file));
            if (!serial.isEmpty())
                return serial.left(20).trimmed();
        }
    }
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) && d != 0)
        return QStringLiteral("%1").arg(d, 8, 16, QLatin1Char('0')).toUpper();
#endif
    return QStringLiteral("0");
}
