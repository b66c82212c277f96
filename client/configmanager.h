#pragma once
// TConfigManager: the main program's settings and session values, one per process. It
// reads config/<program>.xml, lets command-line values NAME=value override the connection
// (ServerIP, Serverport, ServerPass, DataSource, UserID, PassWord, ConnType), collects the
// station's identity and keeps what the login fills, the server clock offset and the
// operator's interface parameters.
//
// Stored passwords (tuxedo@pass, proxy passwords, the certificate password) are kept
// enciphered in the file: a password typed there in clear is enciphered at the next load.
// Passwords are held in clear in memory only and never logged.

#include "client/configdoc.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <atomic>

class TConfigManager {
public:
    // Registers itself as the process's manager when none is registered yet.
    explicit TConfigManager(const QStringList& arguments = {});
    ~TConfigManager();
    TConfigManager(const TConfigManager&) = delete;
    TConfigManager& operator=(const TConfigManager&) = delete;

    // ---- file ------------------------------------------------------------------------
    void LoadConfig();
    void SaveConfig();
    void LoadUserParameters();
    void SaveUserParameters();
    QString ReadCommandLineValue(const QString& name) const;
    // NAME=value of args (the first is the program): the last argument starting with the
    // whole name wins; empty when none.
    static QString CommandLineValue(const QStringList& args, const QString& name);
    static TConfigNode* FindOrAddChild(TConfigNode* element, const QString& name);
    static QString ReadAttribute(const TConfigNode* element, const QString& name, const QString& def);
    // The file as a document (a new Config document when it is missing).
    TConfigDocument LoadDocument() const;
    void SaveDocument(const TConfigDocument& doc) const;
    // tuxedo@pass and proxypasswd as stored: enciphered (key mode 3, PasswordKey of the
    // cipher settings) unless ciphering is off.
    static QString EncipherStoredPassword(const QString& clear);

    // ---- connection ------------------------------------------------------------------
    QString WSNADDR() const { return QStringLiteral("WSNADDR=//") + TuxedoIP() + QLatin1Char(':') + TuxedoPort(); }
    QString Station;
    QString TuxedoIP() const;
    QString TuxedoPort() const;
    QString TuxedoPass() const;
    void SetTuxedoIP(const QString& v) { tuxedoIP_ = v; }
    void SetTuxedoPort(const QString& v) { tuxedoPort_ = v; }
    void SetTuxedoPass(const QString& v) { tuxedoPass_ = v; }
    QString proxytype, proxyip, proxyport, proxyusername, proxypasswd;
    QString SecurityLevel = QStringLiteral("ssl");
    QString CertFile = QStringLiteral("client.pfx");
    QString CertPass;
    QString TuxedoConnType;
    QString ADOServer() const;
    QString ADOUser() const;
    QString ADOPass() const;
    void SetADOServer(const QString& v) { adoServer_ = v; }
    QString ADOPowerUser, ADOPowerPass;
    QString UpdateType, UpdateIP, UpdatePort, UpdateUser, UpdatePass;
    QString DBConnType() const;
    void SetDBConnType(const QString& v) { connType_ = v; }
    // update station section name (tuxedo@update) and the quote stations.
    QString UpdateSection, HqStation, HkHqStation, FutureHqStation;

    // ---- program ---------------------------------------------------------------------
    int LogLevel = 0;
    QString LogDir = QStringLiteral(".\\log");
    QString SubSystemNo, DefSubSystemNo, SubSystemName;
    QString StateBarOne;
    QString SystemTitle() const { return systemTitle_; }
    void SetSystemTitle(const QString& v);
    QString VersionNo;
    QString ActiveMenuNo = QStringLiteral("0");
    QString ConfigFileName;
    QString ConfigPath() const;
    QString DebugCfgPath() const;
    QString CaptureDir() const;
    bool DisableEncript() const { return disableEncript_; }
    void SetDisableEncript(bool v);
    QString CurrentOperate;
    QString FaceName() const { return faceName_; }
    bool Debug = false;
    bool ShowNewSkin() const { return showNewSkin_; }
    bool ShowAsMDI = true;
    int HqMode = 0, tmpHqMode = 0;
    bool EnableLock = true;
    double LockTime = 600000;
    QDateTime EndLoginTime;
    bool AutoHideMenu = false;
    QString MultiLogin, FtpFileRoot, ServerType;
    bool CustomStatusBar = false;
    // The customer-service telephone of the online-service item (service@phone).
    QString ServicePhone;
    std::atomic<int> HQlvl{0};  // written by the quote-link keeper, read from any thread

    // ---- station ---------------------------------------------------------------------
    QString IP, MAC, BiosInfo, ComputerName, VolInfo;
    QString MsgServerConnect = QStringLiteral("0");

    // ---- session ---------------------------------------------------------------------
    QString UserID, CompanyNo, UserName, LoginUser, LoginPass, TmpLoginUser, TmpLoginPass;
    QString LoginID = QStringLiteral("0");
    QString SessionID, PassWdState, MaxNoticeID, LeastNoticeID = QStringLiteral("0");
    int ExpireDay = 0;
    QDateTime DateTime() const;
    void SetDateTime(const QDateTime& serverTime);
    QString Date() const { return DateTime().toString(QStringLiteral("yyyyMMdd")); }
    QString Time() const { return DateTime().toString(QStringLiteral("HHmmss")); }
    QString BusinDate() const { return businDate_.isEmpty() ? Date() : businDate_; }
    void SetBusinDate(const QString& v) { businDate_ = v; }

    // ---- user parameters -------------------------------------------------------------
    QString TabOrientation = QStringLiteral("toTop");
    bool ToolBarVisible = true, StatusBarVisible = true, MenuHideOnOpen = true;
    QString MenuAlign = QStringLiteral("alLeft");
    bool MountAutoSet = false;
    bool SecConfirm = true, NextdayEntrConfirm = true, RefFundAsset = true, ResConfirm = true, SubRealDeal = true;

    // The program's arguments as given to the constructor.
    const QStringList& Arguments() const { return args_; }

private:
    void ProbeStation();
    void ApplyStoredSecrets(TConfigNode* tuxedo, TConfigNode* ssl, bool& changed);

    QStringList args_;
    QString tuxedoIP_, tuxedoPort_, tuxedoPass_, adoServer_, connType_;
    QString systemTitle_, faceName_, businDate_;
    bool disableEncript_ = false;
    bool showNewSkin_ = false;
    // Read by the flow lines and the sends of worker threads.
    std::atomic<qint64> clockOffsetMs_ = 0;
};

// The process's manager, or nothing before the main routine created it.
TConfigManager* ConfigManager();

// Station identity probes, each empty (or "0") when unavailable.
QString FirstIPv4Address();
QString RootVolumeSerial();
QString HardwareIdentifier();
