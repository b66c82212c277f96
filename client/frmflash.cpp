#include "client/frmflash.h"

#include "client/configmanager.h"
#include "client/dbconn.h"
#include "client/faceinterface.h"
#include "client/shelllog.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QScreen>
#include <QThread>
#include <QTimer>

namespace {

class TLoadedEvent : public QEvent {
public:
    explicit TLoadedEvent(bool ok) : QEvent(WindowMessageType(TfrmFlash::kLoaded)), Ok(ok) { }
    bool Ok;
};

}  // namespace

TfrmFlash::TfrmFlash(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    ServerTime = [] {
        TDBConn* conn = DBConn();
        if (!conn)
            throw KwError(QStringLiteral("连接对象未创建"));
        return conn->GetServerDateTime();
    };
    StartCacheLoad = [] { MemStoreInitAllMemoryDataByThread(); };
    CacheProgress = [] { return std::pair<int, int>(MemStoreGetMemInitCnt(), MemStoreGetMemInitPosition()); };
    Inform = [](const QString& text) { ShowMessageBox(text, QStringLiteral("提示")); };
    setupUi();
}

TfrmFlash::~TfrmFlash()
{
    if (loader_) {
        loader_->wait();
        delete loader_;
    }
}

void TfrmFlash::setupUi()
{
    setObjectName(QStringLiteral("frmFlash"));
    setWindowTitle(QStringLiteral("框架闪屏"));
    SetStep(QStringLiteral("正在加载系统图标资源..."));
    const TConfigManager* cfg = ConfigManager();
    setWindowIcon(LoadShellFaceIcon(QString(), QStringLiteral("tarnclient") + (cfg ? cfg->FaceName() : QString())));
    ImgFlash = new QLabel(this);
    ImgFlash->setObjectName(QStringLiteral("ImgFlash"));
    QImage picture;
    try {
        picture = LoadFaceJpg(QStringLiteral("splash") + QString::number(QRandomGenerator::global()->bounded(1, 4)));
    } catch (const KwError&) {
        // No splash picture: the window shows without it.
    }
    const QSize size(520, picture.isNull() ? 351 : picture.height());
    ImgFlash->setGeometry(0, 0, size.width(), size.height());
    if (!picture.isNull())
        ImgFlash->setPixmap(QPixmap::fromImage(picture.scaled(size.width(), size.height())));
    else
        ImgFlash->setStyleSheet(QStringLiteral("background: #1d5e84;"));
    pbMemInit = new QProgressBar(this);
    pbMemInit->setObjectName(QStringLiteral("pbMemInit"));
    pbMemInit->setTextVisible(false);
    pbMemInit->setRange(0, 1);
    pbMemInit->setValue(0);
    pbMemInit->setGeometry(0, size.height() - 26, size.width(), 3);
    pbMemInit->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: rgba(255,255,255,60); } "
                                            "QProgressBar::chunk { background: #ffffff; }"));
    lblMsg = new QLabel(step_, this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setStyleSheet(QStringLiteral("color: white;"));
    lblMsg->setGeometry(10, size.height() - 22, size.width() - 20, 18);
    setFixedSize(size);
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    EventLog().LogEvent(QStringLiteral("加载系统图标资源完成"));
    tmrTimer = new QTimer(this);
    tmrTimer->setObjectName(QStringLiteral("tmrTimer"));
    tmrTimer->setInterval(500);
    connect(tmrTimer, &QTimer::timeout, this, &TfrmFlash::UpdateProgress);
}

void TfrmFlash::SetStep(const QString& text)
{
    QMutexLocker g(&lock_);
    step_ = text;
}

QString TfrmFlash::ErrorText() const
{
    QMutexLocker g(&lock_);
    return error_;
}

QString TfrmFlash::StatusText(const QString& step, int total, int loaded, qint64 elapsedMs)
{
    return step + QStringLiteral(".共") + QString::number(total) + QStringLiteral("个.已加载") + QString::number(loaded) +
           QStringLiteral("个.耗时") + QString::number(double(elapsedMs) / 1000.0, 'f', 1) + QStringLiteral("秒");
}

void TfrmFlash::UpdateProgress()
{
    int total = 0, loaded = 0;
    try {
        std::tie(total, loaded) = CacheProgress();
    } catch (const KwError&) {
        // No cache yet: the bar stays at nothing loaded.
    }
    loaded = std::max(loaded, 0);
    pbMemInit->setRange(0, std::max(total, 1));
    pbMemInit->setValue(std::min(loaded, std::max(total, 1)));
    QString step;
    {
        QMutexLocker g(&lock_);
        step = step_;
    }
    lblMsg->setText(StatusText(step, total, loaded, started_.isValid() ? started_.elapsed() : 0));
}

void TfrmFlash::Start()
{
    started_.start();
    tmrTimer->start();
    // The loader queries on the login's link: a thread of its own has no middleware context.
    const TPCONTEXT_T link = CurrentTuxedoContext();
    loader_ = QThread::create([this, link] {
        if (link != TPNULLCONTEXT)
            AdoptTuxedoContext(link);
        RunLoader();
    });
    loader_->start();
}

void TfrmFlash::RunLoader()
{
    const auto step = [this](const QString& text) {
        SetStep(text);
        QMetaObject::invokeMethod(this, &TfrmFlash::UpdateProgress, Qt::QueuedConnection);
    };
    bool ok = true;
    try {
        step(QStringLiteral("正在初始化系统时间"));
        try {
            const QDateTime server = ServerTime();
            if (TConfigManager* cfg = ConfigManager(); cfg && server.isValid())
                cfg->SetDateTime(server);
        } catch (const std::exception& e) {
            // The local clock serves until the next query.
            WriteShellLog(3, QStringLiteral("取服务器时间失败：") + QString::fromUtf8(e.what()));
        }
        EventLog().LogEvent(QStringLiteral("初始化系统时间完成"));

        step(QStringLiteral("初始化内存数据"));
        QString company;
        GetCompanyNo(company);
        StartCacheLoad();
        // The desk opens on a loaded cache: wait for the library's own thread.
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            const auto [total, loaded] = CacheProgress();
            if (loaded < 0)
                throw KwError(QStringLiteral("本地缓存加载失败"));
            if (loaded >= total)
                break;
            if (waited.elapsed() > CacheWaitMs)
                throw KwError(QStringLiteral("本地缓存加载超时"));
            QThread::msleep(20);
        }
        EventLog().LogEvent(QStringLiteral("初始化内存数据完成"));

        step(QStringLiteral("开始创建公共对象"));
        EventLog().LogEvent(QStringLiteral("外部接口创建完成"));
    } catch (const std::exception& e) {
        ok = false;
        QMutexLocker g(&lock_);
        error_ = QStringLiteral("登录加载数据失败！") + QString::fromUtf8(e.what());
    }
    QCoreApplication::postEvent(this, new TLoadedEvent(ok));
}

void TfrmFlash::customEvent(QEvent* event)
{
    if (event->type() != WindowMessageType(kLoaded)) {
        QDialog::customEvent(event);
        return;
    }
    tmrTimer->stop();
    UpdateProgress();
    if (loader_)
        loader_->wait();
    if (static_cast<TLoadedEvent*>(event)->Ok) {
        done(1);
    } else {
        done(2);
        Inform(ErrorText());
    }
}

void TfrmFlash::mousePressEvent(QMouseEvent* event)
{
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QDialog::mousePressEvent(event);
}

void TfrmFlash::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - dragOffset_);
    QDialog::mouseMoveEvent(event);
}

int ShowSplash()
{
    TfrmFlash splash;
    splash.Start();
    return splash.exec();
}
