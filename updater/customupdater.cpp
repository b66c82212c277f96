#include "updater/customupdater.h"

#include "updater/updatehttp.h"
#include "updater/updateinstall.h"
#include "updater/updatetrust.h"

#include "framework/data/common/filedigest.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/xmlnode.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/skinresmanager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace updater {

namespace {

const QColor kPanelColor(213, 223, 237);
constexpr double kMb = 1048576.0;

void Paint(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

class SystemUpdaterClock : public TUpdaterClock {
public:
    SystemUpdaterClock() { clock_.start(); }
    qint64 TickMs() override { return clock_.elapsed(); }
    void Wait(int Ms, int StepMs, const std::function<bool()>& Stop) override
    {
        if (!Stop && StepMs <= 1) {
            ::DelayWithMessages(Ms);
            return;
        }
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < Ms && !(Stop && Stop())) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QThread::msleep(qMax(StepMs, 1));
        }
    }

private:
    QElapsedTimer clock_;
};

}  // namespace

std::shared_ptr<TUpdaterClock> SystemClock()
{
    return std::make_shared<SystemUpdaterClock>();
}

// ---------------------------------------------------------------------------------------

TUpdateInfoGrid::TUpdateInfoGrid(int ColCount, int RowCount, QWidget* parent)
    : QWidget(parent), cols_(ColCount), rows_(RowCount), widths_(ColCount, 64), heights_(RowCount, 24),
      cells_(size_t(ColCount * RowCount))
{
}

QString TUpdateInfoGrid::Cell(int Col, int Row) const
{
    if (Col < 0 || Col >= cols_ || Row < 0 || Row >= rows_)
        return {};
    return cells_[size_t(Row * cols_ + Col)];
}

void TUpdateInfoGrid::SetCell(int Col, int Row, const QString& Text)
{
    if (Col < 0 || Col >= cols_ || Row < 0 || Row >= rows_)
        return;
    cells_[size_t(Row * cols_ + Col)] = Text;
    update(CellRect(Col, Row));
}

void TUpdateInfoGrid::SetColWidth(int Col, int Width)
{
    widths_[size_t(Col)] = Width;
    update();
}

void TUpdateInfoGrid::SetRowHeight(int Row, int Height)
{
    heights_[size_t(Row)] = Height;
    update();
}

QRect TUpdateInfoGrid::CellRect(int Col, int Row) const
{
    // One-pixel grid lines between the cells, as a string grid draws them.
    int x = 0, y = 0;
    for (int c = 0; c < Col; ++c)
        x += widths_[size_t(c)] + 1;
    for (int r = 0; r < Row; ++r)
        y += heights_[size_t(r)] + 1;
    return QRect(x, y, widths_[size_t(Col)], heights_[size_t(Row)]);
}

void TUpdateInfoGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(211, 211, 211));
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) {
            const QRect cell = CellRect(c, r);
            p.save();
            p.setClipRect(cell);
            if (OnDrawCell)
                OnDrawCell(p, c, r, cell);
            p.restore();
        }
}

// ---------------------------------------------------------------------------------------

TCustomUpdater::TCustomUpdater(int Mode, const QStringList& Args, std::shared_ptr<TUpdaterClock> Clock)
    : TKwForm(nullptr), mode_(Mode), clock_(Clock ? std::move(Clock) : SystemClock()), http_(std::make_unique<TUpdateHttp>())
{
    cfgMode_ = GetCommandLineValue(Args, QStringLiteral("START_CfgMODE"));
    startApp_ = GetCommandLineValue(Args, QStringLiteral("START_APP"));
    backMode_ = GetCommandLineValue(Args, QStringLiteral("START_BackMode"));
    backCmdDir_ = GetCommandLineValue(Args, QStringLiteral("BackCMD_Dir"));
    if (cfgMode_.isEmpty())
        cfgMode_ = QStringLiteral("CfgMODE_App");
    if (startApp_.isEmpty())
        startApp_ = QStringLiteral("tarnclient");
    if (backMode_.isEmpty())
        backMode_ = QStringLiteral("BackMode_No");
    SetupUi();
    FormCreate();
}

TCustomUpdater::~TCustomUpdater()
{
    SetTrayIcon(2);
}

void TCustomUpdater::SetupUi()
{
    setObjectName(QStringLiteral("TCustomUpdater"));
    SetCaption(QStringLiteral("自动更新"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetClientSize(460, 371);

    auto* root = new QVBoxLayout(Client());
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    pnlTop = new QWidget(Client());
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFixedHeight(70);
    auto* topLayout = new QVBoxLayout(pnlTop);
    topLayout->setContentsMargins(0, 0, 0, 0);
    imgTop = new QLabel(pnlTop);
    imgTop->setObjectName(QStringLiteral("imgTop"));
    imgTop->setScaledContents(true);
    topLayout->addWidget(imgTop);
    root->addWidget(pnlTop);

    pnlMain = new QWidget(Client());
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->setFixedHeight(157);
    pnlMainTop = new QWidget(pnlMain);
    pnlMainTop->setObjectName(QStringLiteral("pnlMainTop"));
    pnlMainTop->setGeometry(0, 0, 460, 50);
    shp3 = new QWidget(pnlMainTop);
    shp3->setObjectName(QStringLiteral("shp3"));
    shp3->setGeometry(0, 0, 460, 2);
    Paint(shp3, QColor(234, 239, 247));
    lblNotice = new QLabel(QStringLiteral("提示信息"), pnlMainTop);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    lblNotice->setWordWrap(true);
    lblNotice->setGeometry(10, 4, 440, 28);
    lblInfo = new QLabel(QStringLiteral("正在准备更新..."), pnlMainTop);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setGeometry(10, 32, 440, 16);
    QPalette info = lblInfo->palette();
    info.setColor(QPalette::WindowText, QColor(68, 73, 80));
    lblInfo->setPalette(info);
    StrGrdInfo = new TUpdateInfoGrid(4, 2, pnlMain);
    StrGrdInfo->setObjectName(QStringLiteral("StrGrdInfo"));
    StrGrdInfo->setGeometry(10, 51, 441, 105);
    const int widths[] = {136, 99, 126, 77};
    for (int c = 0; c < 4; ++c)
        StrGrdInfo->SetColWidth(c, widths[c]);
    StrGrdInfo->OnDrawCell = [this](QPainter& p, int c, int r, const QRect& rect) { StrGrdInfoDrawCell(p, c, r, rect); };
    root->addWidget(pnlMain);
    root->addStretch(1);

    pnlContainer = new QWidget(Client());
    pnlContainer->setObjectName(QStringLiteral("pnlContainer"));
    auto* container = new QVBoxLayout(pnlContainer);
    container->setContentsMargins(0, 0, 0, 0);
    container->setSpacing(0);
    pnlBootom = new QWidget(pnlContainer);
    pnlBootom->setObjectName(QStringLiteral("pnlBootom"));
    pnlBootom->setFixedHeight(37);
    auto* buttons = new QHBoxLayout(pnlBootom);
    buttons->setContentsMargins(10, 6, 10, 6);
    buttons->setSpacing(8);
    btnCancel = new QPushButton(QStringLiteral("取消更新"), pnlBootom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnBackGround = new QPushButton(QStringLiteral("后台运行"), pnlBootom);
    btnBackGround->setObjectName(QStringLiteral("btnBackGround"));
    btnUpdateInfo = new QPushButton(QStringLiteral("显示更新信息"), pnlBootom);
    btnUpdateInfo->setObjectName(QStringLiteral("btnUpdateInfo"));
    btnUpdateInfo->setProperty("HelpKeyword", QStringLiteral("cancel"));
    for (QPushButton* b : {btnCancel, btnBackGround, btnUpdateInfo}) {
        b->setFixedSize(96, 25);
        b->setAutoDefault(false);
    }
    buttons->addWidget(btnUpdateInfo);
    buttons->addStretch(1);
    buttons->addWidget(btnBackGround);
    buttons->addWidget(btnCancel);
    container->addWidget(pnlBootom);
    pnlUpdateInfo = new QWidget(pnlContainer);
    pnlUpdateInfo->setObjectName(QStringLiteral("pnlUpdateInfo"));
    auto* infoLayout = new QVBoxLayout(pnlUpdateInfo);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    mmVersionInfo = new QPlainTextEdit(pnlUpdateInfo);
    mmVersionInfo->setObjectName(QStringLiteral("mmVersionInfo"));
    mmVersionInfo->setReadOnly(true);
    mmVersionInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    infoLayout->addWidget(mmVersionInfo);
    pnlUpdateInfo->setVisible(false);
    pnlUpdateInfo->setFixedHeight(0);
    container->addWidget(pnlUpdateInfo);
    root->addWidget(pnlContainer);

    tmrShow = new QTimer(this);
    tmrShow->setObjectName(QStringLiteral("tmrShow"));
    tmrShow->setInterval(500);

    connect(btnCancel, &QPushButton::clicked, this, &TCustomUpdater::btnCancelClick);
    connect(btnBackGround, &QPushButton::clicked, this, &TCustomUpdater::btnBackGroundClick);
    connect(btnUpdateInfo, &QPushButton::clicked, this, &TCustomUpdater::btnUpdateInfoClick);
    connect(tmrShow, &QTimer::timeout, this, &TCustomUpdater::tmrShowTimer);
}

void TCustomUpdater::FormCreate()
{
    try {
        AssignPngToImage(imgTop, GetSkinGraphic("png.updater.top"));
    } catch (const KwError& e) {
        Log(e.message());
    }
    for (QWidget* w : {static_cast<QWidget*>(lblNotice), static_cast<QWidget*>(lblInfo), pnlMainTop, pnlBootom, pnlMain})
        Paint(w, kPanelColor);
    progressOn_ = countingOn_ = false;
    UpdateFiles.clear();
    IgnoreFailed = true;
    InfoLabel = lblInfo;
    programDir_ = QDir::cleanPath(ProgramDir()) + u'/';
    http_->ConnectTimeout = 10000;
    http_->ReadTimeout = 60000;
    http_->OnWorkBegin = [this](qint64 announced) { IdHTTPUpdateWorkBegin(announced); };
    http_->OnWork = [this](qint64 count) { IdHTTPUpdateWork(count); };
    http_->OnWorkEnd = [this] { IdHTTPUpdateWorkEnd(); };
    LoadSettings();
    const QString headers[] = {QStringLiteral("任务名"), QStringLiteral("已下载/大小"), QStringLiteral("进度"),
                               QStringLiteral("下载速度")};
    for (int c = 0; c < 4; ++c)
        StrGrdInfo->SetCell(c, 0, headers[c]);
    StrGrdInfo->SetRowHeight(1, StrGrdInfo->height() - 26);
    if (!downloadDir_.isEmpty())
        QDir().mkpath(downloadDir_);
    if (mode_ == umTipUpdate || mode_ == umForceUpdate)
        SetTrayIcon(1);
    ShowUpdateForm = mode_ == umForceUpdate;
}

void TCustomUpdater::LoadSettings()
{
    // The caller's name becomes a file name here and a program started later.
    const bool plainName = !startApp_.contains(u'/') && !startApp_.contains(u'\\') && startApp_ != u"." &&
                           startApp_ != u".." &&
                           std::none_of(startApp_.begin(), startApp_.end(), [](QChar c) { return c.unicode() < 0x20; });
    if (!plainName) {
        startAppValid_ = false;
        settingsError_ = QStringLiteral("非法的启动程序名:") + startApp_;
        return;
    }
    sectionName_.clear();
    if (cfgMode_ == u"CfgMODE_App") {
        const QString xmlPath = programDir_ + QStringLiteral("config/") + startApp_ + QStringLiteral(".xml");
        QFile xml(xmlPath);
        // A caller without its configuration file has no section either: the first one serves.
        if (xml.exists()) {
            QDomDocument doc;
            QString why;
            int line = 0;
            if (!xml.open(QIODevice::ReadOnly) || !doc.setContent(DecodeConfigText(xml.readAll()), &why, &line)) {
                settingsError_ = QStringLiteral("读取配置文件失败:") + xmlPath +
                                 (why.isEmpty() ? QString() : QStringLiteral(" 第%1行:%2").arg(line).arg(why));
                return;
            }
            const QDomElement tuxedo = FindOrAddChildNode(
                FindOrAddChildNode(doc.documentElement(), QStringLiteral("connection")), QStringLiteral("tuxedo"));
            sectionName_ = GetNodeAttribute(tuxedo, QStringLiteral("update"), QString()).toString();
        }
    }
    const IniFile ini(programDir_ + QString::fromUtf16(kSettingsFile));
    if (sectionName_.isEmpty() && !ini.sections().isEmpty())
        sectionName_ = ini.sections().first();

    baseUrl_ = ini.readString(sectionName_, QStringLiteral("HTTPLINK")).trimmed();
    if (!baseUrl_.isEmpty() && !baseUrl_.endsWith(u'/'))
        baseUrl_ += u'/';

    downloadName_ = ini.readString(sectionName_, QStringLiteral("DownLoadDir"), QStringLiteral("DownLoad")).trimmed();
    if (downloadName_.isEmpty())
        downloadName_ = QStringLiteral("DownLoad");
    // The folder is deleted after every installation: it must lie strictly inside.
    const QString download = QDir::cleanPath(programDir_ + NormalizeWindowsPath(downloadName_));
    if (QDir::isAbsolutePath(NormalizeWindowsPath(downloadName_)) || !download.startsWith(programDir_) ||
        download.size() <= programDir_.size()) {
        settingsError_ = QStringLiteral("下载目录设置DownLoadDir无效:") + downloadName_;
        return;
    }
    downloadDir_ = download + u'/';

    caFile_ = ini.readString(sectionName_, QStringLiteral("CAFile")).trimmed();
    if (!caFile_.isEmpty()) {
        caFile_ = QDir::isAbsolutePath(caFile_) ? caFile_ : ProgramFile(caFile_);
        try {
            http_->SetCaFile(caFile_);
        } catch (const KwError& e) {
            settingsError_ = e.message();
            return;
        }
    }

    backupRoot_.clear();
    if (backMode_ == u"BackMode_Yes") {
        QString rootDir = backCmdDir_;
        if (rootDir.isEmpty())
            rootDir = ini.readString(sectionName_, QStringLiteral("BackDir"),
                                     QDir::homePath() + QStringLiteral("/TarnAutoBack"));
        rootDir = NormalizeWindowsPath(rootDir.trimmed());
        if (!rootDir.isEmpty()) {
            const QString clean = QDir::cleanPath(QDir::isAbsolutePath(rootDir) ? rootDir : programDir_ + rootDir) + u'/';
            // A backup inside the program folder would copy itself into itself.
            if (clean.startsWith(programDir_))
                Log(QStringLiteral("备份目录位于程序目录内,不做备份:") + clean);
            else
                backupRoot_ = clean;
        }
    }
}

void TCustomUpdater::showEvent(QShowEvent* event)
{
    const bool first = !ControlsSkinned();
    TKwForm::showEvent(event);
    if (first)
        FormShow();
}

void TCustomUpdater::FormShow()
{
    if (mode_ == umTipUpdate) {
        lblNotice->setText(QStringLiteral("本次更新不影响软件使用,您可继续使用;更新结束后程序会自动退出,更新下次生效!"));
    } else if (mode_ == umForceUpdate) {
        btnCancel->setVisible(false);
        lblNotice->setText(QStringLiteral("您的软件需要安装如下更新后才能继续使用!中断更新会导致Tarn客户端无法使用!"));
    }
    pnlUpdateInfo->setFixedHeight(0);
    LayoutHeights();
    LoadUpdateInfo();
}

void TCustomUpdater::LayoutHeights()
{
    const int container = pnlBootom->height() + pnlUpdateInfo->height();
    pnlContainer->setFixedHeight(container);
    SetClientSize(ClientWidth(), container + pnlMain->height() + pnlTop->height());
}

void TCustomUpdater::LoadUpdateInfo()
{
    mmVersionInfo->clear();
    const QString path = programDir_ + QStringLiteral("config/UpdateInfo.log");
    Log(QStringLiteral("获取文件路径：") + path);
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    Log(QStringLiteral("开始读文件"));
    QString text = DecodeConfigText(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(u'\n'))
        text.chop(1);
    for (const QString& line : text.split(u'\n')) {
        mmVersionInfo->appendPlainText(line);
        Log(line);
    }
    Log(QStringLiteral("读文件结束"));
    Log(QStringLiteral("输入内容：") + mmVersionInfo->toPlainText());
}

void TCustomUpdater::ToggleUpdateInfo()
{
    if (btnUpdateInfo->property("HelpKeyword").toString() != u"show") {
        btnUpdateInfo->setText(QStringLiteral("隐藏更新信息"));
        btnUpdateInfo->setProperty("HelpKeyword", QStringLiteral("show"));
        pnlUpdateInfo->setVisible(true);
        pnlUpdateInfo->setFixedHeight(100);
    } else {
        btnUpdateInfo->setText(QStringLiteral("显示更新信息"));
        btnUpdateInfo->setProperty("HelpKeyword", QStringLiteral("cancel"));
        pnlUpdateInfo->setVisible(false);
        pnlUpdateInfo->setFixedHeight(0);
    }
    LayoutHeights();
}

void TCustomUpdater::btnUpdateInfoClick()
{
    ToggleUpdateInfo();
}

void TCustomUpdater::SetCanCancel(bool Value)
{
    canCancel_ = Value;
    btnCancel->setVisible(Value);
}

// --- the run ----------------------------------------------------------------------------

bool TCustomUpdater::RunUpdate()
{
    bool result = false;
    if (mode_ == umInstall) {
        if (!settingsError_.isEmpty())
            ShowInfo(QStringLiteral("自动更新失败:") + settingsError_, false);
        else if (InstallFiles() == 1) {
            WriteVersion();
            result = true;
        }
        StartCaller();
        return result;
    }

    if (ShowUpdateForm)
        show();
    SetStatusText(QStringLiteral("正在检查您的网络环境"));
    tmrShow->start();
    DelayWithMessages(500);
    SetStatusText(QString());
    BeginWork();
    try {
        if (!settingsError_.isEmpty())
            throw KwError(settingsError_);
        if (baseUrl_.isEmpty() || baseUrl_ == u"/")
            throw KwError(QStringLiteral("获取自动更新地址失败"));
        if (!IsHttpsUrl(QUrl(baseUrl_)))
            throw KwError(SchemeRefusedText(QUrl(baseUrl_)));
        if (DownloadUpdateList()) {
            CollectChangedFiles();
            DownloadUpdateFiles();
            if (mode_ == umTipUpdate) {
                if (cancelled_) {
                    ShowInfo(QStringLiteral("自动更新已取消!"), true);
                } else if (!failed_) {
                    result = true;
                    MarkPendingInstall();
                    ShowInfo(QStringLiteral("更新下载完成,下次启动生效!"), true);
                    DelayWithMessages(3000);
                }
            } else if (!failed_) {
                result = true;
                MarkPendingInstall();
                if (InstallFiles() == 1) {
                    WriteVersion();
                    // The local stores follow the program's record layouts: a new program starts them afresh.
                    RemoveMatchingFiles(programDir_ + QStringLiteral("UserData"), QStringLiteral("*.kwd"));
                }
                StartCaller();
            }
        }
    } catch (const KwError& e) {
        failed_ = true;
        errorText_ = QStringLiteral("自动更新失败:") + e.message();
    }
    EndWork();
    tmrShow->stop();

    if (cancelled_)
        return true;
    if (IgnoreFailed)
        result = true;
    if (!failed_ && mode_ == umTipUpdate) {
        ShowInfo(QStringLiteral("自动更新程序10秒后自动退出!"), true);
        WaitUnlessCancelled(10000);
    }
    if (failed_) {
        SetCaption(QStringLiteral("自动更新失败"));
        Log(errorText_);
        ShowMessageBox(errorText_, QStringLiteral("提示"));
        ShowInfo(QStringLiteral("自动更新程序10秒后自动退出!") + errorText_, true);
        WaitUnlessCancelled(10000);
    }
    return result;
}

void TCustomUpdater::btnUpdateClick()
{
    RunUpdate();
    close();
}

bool TCustomUpdater::DownloadFile(const QString& Folder, const QString& Name)
{
    const QString url = baseUrl_ + Name;
    QString target = Folder;
    if (!target.endsWith(u'/'))
        target += u'/';
    target = QDir::cleanPath(target + QString(Name).replace(u'\\', u'/'));
    QDir().mkpath(QFileInfo(target).absolutePath());
    const QString failText = QStringLiteral("下载目标文件:") + url + QStringLiteral(" 失败!");
    QString lastError;
    for (int attempt = 0; attempt < 3; ++attempt) {
        try {
            http_->Get(QUrl(url), target);
            return true;
        } catch (const KwError& e) {
            lastError = e.message();
            progress_.Current = 0;
        }
    }
    if (mode_ == umForceUpdate)
        errorText_ = QStringLiteral("强制更新下载出错,请检查网络环境!") + failText + lastError;
    else if (mode_ == umTipUpdate)
        errorText_ = QStringLiteral("更新下载出错,") + failText + lastError;
    return false;
}

bool TCustomUpdater::DownloadUpdateList()
{
    SetStatusText(QStringLiteral("正在下载更新配置文件update.ini"));
    bool ok = false;
    try {
        // A signature left from an earlier run never vouches for a new list.
        QFile::remove(programDir_ + QStringLiteral("update.ini.sig"));
        ok = DownloadFile(programDir_, QStringLiteral("update.ini"));
        // Without its signature the list is refused when it is read.
        if (ok)
            DownloadFile(programDir_, QStringLiteral("update.ini.sig"));
    } catch (const KwError& e) {
        errorText_ = QStringLiteral("下载更新配置文件update.ini失败:") + e.message();
        ok = false;
    }
    SetStatusText(QString());
    if (!ok)
        failed_ = true;
    return ok;
}

void TCustomUpdater::CollectChangedFiles()
{
    UpdateFiles.clear();
    const QString list = programDir_ + QStringLiteral("update.ini");
    TUpdateList files;
    try {
        files = ReadSignedUpdateList(list, list + QStringLiteral(".sig"), programDir_ + QString::fromUtf16(kPublicKeyFile));
    } catch (const KwError&) {
        QFile::remove(list);
        QFile::remove(list + QStringLiteral(".sig"));
        throw;
    }
    newVersion_ = files.Version;
    const auto current = [](const QString& path, const QString& sha) {
        return QFileInfo(path).isFile() && ComputeFileSha256(path) == sha;
    };
    for (const TUpdateEntry& e : files.Files)
        if (!current(programDir_ + e.LocalPath, e.Sha256) && !current(downloadDir_ + e.LocalPath, e.Sha256))
            UpdateFiles << e.Name;
}

void TCustomUpdater::QueryUpdateSize()
{
    SetStatusText(QStringLiteral("获取更新包信息"));
    double total = 0;
    try {
        TUpdateHttp head;
        head.ConnectTimeout = http_->ConnectTimeout;
        head.ReadTimeout = http_->ReadTimeout;
        head.SetCaFile(caFile_);
        for (const QString& name : UpdateFiles)
            total += double(head.Head(QUrl(baseUrl_ + name)));
    } catch (const KwError&) {
        errorText_ = QStringLiteral("获取更新包信息出错!");
    }
    progress_.TotalMb = total / kMb;
    SetStatusText(QString());
}

void TCustomUpdater::DownloadUpdateFiles()
{
    try {
        progress_ = TTransferProgress();
        QueryUpdateSize();
        progressOn_ = countingOn_ = true;
        StrGrdInfo->SetCell(0, 1, QStringLiteral("升级包") + newVersion_);
        Repaint();
        progress_.Start(clock_->TickMs());
        for (const QString& name : UpdateFiles) {
            SetStatusText(QStringLiteral("正在更新文件") + name);
            if (!DownloadFile(downloadDir_, name)) {
                failed_ = true;
                break;
            }
            QCoreApplication::processEvents();
            if (cancelled_)
                break;
        }
    } catch (const KwError& e) {
        failed_ = true;
        errorText_ = QStringLiteral("自动更新失败:") + e.message();
    }
    SetStatusText(QString());
    tmrShow->stop();
}

void TCustomUpdater::MarkPendingInstall()
{
    IniFile mark(downloadDir_ + QStringLiteral("Install.ini"));
    mark.eraseSection(QStringLiteral("Install"));
    mark.writeString(QStringLiteral("Install"), QStringLiteral("NeedInstall"), QStringLiteral("1"));
    if (!mark.save())
        throw KwError(QStringLiteral("无法写入文件:") + mark.path());
    for (const QString& name : {QStringLiteral("update.ini"), QStringLiteral("update.ini.sig")}) {
        QFile::remove(downloadDir_ + name);
        if (!QFile::copy(programDir_ + name, downloadDir_ + name))
            throw KwError(QStringLiteral("无法写入文件:") + downloadDir_ + name);
        QFile::remove(programDir_ + name);
    }
    progress_.Finish();
    ShowProgress();
    StrGrdInfo->SetCell(3, 1, QStringLiteral("下载完成"));
    Repaint();
}

int TCustomUpdater::InstallFiles()
{
    if (backMode_ == u"BackMode_Yes")
        BackupProgramFolder();
    QFile::remove(downloadDir_ + QStringLiteral("Install.ini"));
    UpdateFiles.clear();

    int result = 1;
    const QString listFile = downloadDir_ + QStringLiteral("update.ini");
    TUpdateList list;
    bool listRead = false;
    try {
        list = ReadSignedUpdateList(listFile, listFile + QStringLiteral(".sig"),
                                    programDir_ + QString::fromUtf16(kPublicKeyFile));
        newVersion_ = list.Version;
        listRead = true;
    } catch (const KwError& e) {
        ShowInfo(QStringLiteral("自动更新失败:") + e.message(), false);
        result = -1;
    }
    QFile::remove(listFile);
    QFile::remove(listFile + QStringLiteral(".sig"));

    bool restored = true;
    if (listRead) {
        // Check pass: nothing is replaced unless every downloaded file is the listed one.
        for (const TUpdateEntry& e : list.Files) {
            const QString downloaded = downloadDir_ + e.LocalPath;
            if (!QFileInfo(downloaded).isFile())
                continue;
            if (ComputeFileSha256(downloaded) != e.Sha256) {
                ShowInfo(QStringLiteral("自动更新失败:更新文件校验失败:") + e.Name, false);
                result = -1;
                break;
            }
            UpdateFiles << e.LocalPath;
        }
        if (result == 1) {
            TFileReplacement replacement(QDir::cleanPath(programDir_));
            try {
                for (const TUpdateEntry& e : list.Files) {
                    const QString downloaded = downloadDir_ + e.LocalPath;
                    QDir().mkpath(QFileInfo(programDir_ + e.LocalPath).absolutePath());
                    if (QFileInfo(downloaded).isFile())
                        replacement.Replace(downloaded, e.LocalPath, e.Sha256);
                }
                replacement.Commit();
            } catch (const KwError& e) {
                restored = replacement.Rollback();
                ShowInfo(QStringLiteral("自动更新失败:") + e.message(), false);
                result = -1;
            }
        }
    }
    DeleteFolderTree(downloadDir_);
    // A file that could not be put back keeps its previous copy for the administrator.
    if (restored)
        CleanupReplacedFiles(QDir::cleanPath(programDir_));
    return result;
}

void TCustomUpdater::BackupProgramFolder()
{
    if (backupRoot_.isEmpty())
        return;
    backupRoot_ += QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) + u'/';
    const QString skip = QDir(programDir_).relativeFilePath(QDir::cleanPath(downloadDir_));
    QString error;
    if (!CopyFolderTree(QDir::cleanPath(programDir_), QDir::cleanPath(backupRoot_), skip, &error,
                        [] { QCoreApplication::processEvents(); }))
        Log(QStringLiteral("备份程序目录失败:") + error);
}

// --- progress ---------------------------------------------------------------------------

void TCustomUpdater::IdHTTPUpdateWorkBegin(qint64 AnnouncedMax)
{
    if (countingOn_)
        progress_.Begin(AnnouncedMax);
}

void TCustomUpdater::IdHTTPUpdateWork(qint64 WorkCount)
{
    if (!countingOn_)
        return;
    progress_.Work(WorkCount, clock_->TickMs());
    ShowProgress();
    QCoreApplication::processEvents();
}

void TCustomUpdater::IdHTTPUpdateWorkEnd()
{
    if (!countingOn_)
        return;
    progress_.End(clock_->TickMs());
    ShowProgress();
}

void TCustomUpdater::ShowProgress()
{
    StrGrdInfo->SetCell(1, 1, progress_.ReceivedText());
    if (!progress_.SpeedText.isEmpty())
        StrGrdInfo->SetCell(3, 1, progress_.SpeedText);
    Repaint();
}

void TCustomUpdater::Repaint()
{
    StrGrdInfo->repaint();
}

void TCustomUpdater::StrGrdInfoDrawCell(QPainter& Canvas, int Col, int Row, const QRect& Rect)
{
    const bool header = Row == 0;
    Canvas.fillRect(Rect, header ? QColor(38, 123, 172) : QColor(245, 245, 245));
    Canvas.setPen(header ? Qt::white : Qt::black);
    Canvas.drawText(Rect, header ? int(Qt::AlignCenter | Qt::TextSingleLine) : int(Qt::AlignCenter | Qt::TextWordWrap),
                    StrGrdInfo->Cell(Col, Row));
    Canvas.setPen(header ? QColor(60, 136, 180) : QColor(219, 219, 219));
    Canvas.drawLine(Rect.topRight(), Rect.bottomRight());
    Canvas.setPen(header ? QColor(Qt::white) : QColor(211, 211, 211));
    Canvas.drawLine(Rect.bottomLeft(), Rect.bottomRight());

    if (!progressOn_ || Col != 2 || Row != 1)
        return;
    const QRect bar(Rect.left(), Rect.top() + (Rect.height() - 16) / 2, Rect.width(), 16);
    const double ratio = progress_.Ratio();
    const int done = qBound(0, int(ratio * bar.width()), bar.width());
    try {
        Canvas.save();
        Canvas.setClipRect(QRect(bar.left(), bar.top(), done, bar.height()));
        DrawSkinImageTiled("png.ins.ratiodeal", &Canvas, QRect(bar.left(), bar.top(), done, bar.height()));
        Canvas.setClipRect(QRect(bar.left() + done, bar.top(), bar.width() - done, bar.height()));
        DrawSkinImageTiled("png.ins.rationone", &Canvas,
                           QRect(bar.left() + done, bar.top(), bar.width() - done, bar.height()));
        Canvas.restore();
    } catch (const KwError&) {
        Canvas.restore();
    }
    Canvas.setPen(Qt::black);
    Canvas.drawText(bar, Qt::AlignCenter, progress_.PercentText());
}

// --- window -----------------------------------------------------------------------------

void TCustomUpdater::ShowInfo(const QString& Text, bool Balloon)
{
    InfoLabel->setText(Text);
    InfoLabel->setToolTip(Text);
    InfoLabel->repaint();
    if (Balloon) {
        ShowBalloon(Text, QStringLiteral("自动更新"));
        DelayWithMessages(500);
    }
}

void TCustomUpdater::SetStatusText(const QString& Text)
{
    statusText_ = Text;
    dotCount_ = 0;
}

void TCustomUpdater::tmrShowTimer()
{
    if (statusText_.isEmpty())
        return;
    dotCount_ = dotCount_ % 5 + 1;
    lblInfo->setText(statusText_ + QString(dotCount_, u'.'));
    lblInfo->repaint();
}

void TCustomUpdater::ShowBalloon(const QString& Text, const QString& Title)
{
    if (trayIcon_)
        trayIcon_->showMessage(Title.left(63), Text.left(255), QSystemTrayIcon::Information, 12000);
}

void TCustomUpdater::SetTrayIcon(int Action)
{
    if (Action == 1 && !trayIcon_ && QSystemTrayIcon::isSystemTrayAvailable()) {
        trayIcon_ = new QSystemTrayIcon(this);
        trayIcon_->setIcon(windowIcon().isNull() ? QApplication::windowIcon() : windowIcon());
        trayIcon_->setToolTip(QStringLiteral("TARN自动更新程序"));
        connect(trayIcon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
            if (why == QSystemTrayIcon::Trigger)
                TrayIconClicked();
        });
        trayIcon_->show();
    } else if (Action == 2 && trayIcon_) {
        trayIcon_->hide();
        delete trayIcon_;
        trayIcon_ = nullptr;
    }
}

void TCustomUpdater::TrayIconClicked()
{
    showNormal();
    raise();
    activateWindow();
}

void TCustomUpdater::SysCommand(int Command)
{
    if (Command != SC_MINIMIZE) {
        TKwForm::SysCommand(Command);
        return;
    }
    // Without a tray to come back from, the window goes to the task bar instead.
    if (trayIcon_ || mode_ == umInstall)
        hide();
    else
        TKwForm::SysCommand(SC_MINIMIZE);
    ShowBalloon(QStringLiteral("Tarn自动更新程序正在后台运行，详情请点击"), QStringLiteral("Tarn自动更新程序"));
}

void TCustomUpdater::btnBackGroundClick()
{
    SysCommand(SC_MINIMIZE);
}

void TCustomUpdater::btnCancelClick()
{
    cancelled_ = true;
}

bool TCustomUpdater::FormCloseQuery()
{
    bool canClose = !busy_;
    if (!busy_ && (mode_ == umTipUpdate || failed_))
        cancelled_ = true;
    if (mode_ == umForceUpdate) {
        SysCommand(SC_MINIMIZE);
        canClose = false;
    } else if (mode_ == umTipUpdate) {
        canClose = false;
    }
    return canClose;
}

void TCustomUpdater::closeEvent(QCloseEvent* event)
{
    if (!closing_ && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    closing_ = true;
    TKwForm::closeEvent(event);
    closing_ = false;
}

void TCustomUpdater::reject()
{
    if (!closing_ && !FormCloseQuery())
        return;
    closing_ = true;
    TKwForm::reject();
    closing_ = false;
}

void TCustomUpdater::WaitUnlessCancelled(int Ms)
{
    clock_->Wait(Ms, 50, [this] { return cancelled_; });
}

void TCustomUpdater::DelayWithMessages(int Ms)
{
    clock_->Wait(Ms, 1, {});
}

void TCustomUpdater::BeginWork()
{
    busy_ = true;
    failed_ = false;
}

void TCustomUpdater::EndWork()
{
    busy_ = false;
}

void TCustomUpdater::WriteVersion()
{
    IniFile version(programDir_ + QStringLiteral("version.ini"));
    version.writeString(QStringLiteral("version"), QStringLiteral("version"), newVersion_);
    if (!version.save())
        Log(QStringLiteral("无法写入文件:") + version.path());
}

void TCustomUpdater::StartCaller()
{
    if (!startAppValid_)
        return;
    const QString program = programDir_ + startApp_;
    if (!QProcess::startDetached(program, {}, programDir_))
        Log(QStringLiteral("启动程序失败:") + program);
}

void TCustomUpdater::Log(const QString& Text)
{
    WriteDebugLog(Text);
}

}  // namespace updater
