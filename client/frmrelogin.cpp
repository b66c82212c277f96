#include "client/frmrelogin.h"

#include "client/configmanager.h"
#include "client/frmlogin.h"
#include "client/middlewarelink.h"
#include "client/shelllog.h"
#include "client/subscribe/subscribe.h"
#include "client/updatecheck.h"
#include "framework/data/common/envtext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/shellinterface.h"
#include "framework/data/middleware/tuxedo.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using shell::TIN_LOGIN;

class TAttemptEvent : public QEvent {
public:
    TAttemptEvent(bool ok, TPCONTEXT_T link) : QEvent(WindowMessageType(TfrmReLogin::kAttemptDone)), Ok(ok), Link(link) { }
    bool Ok;
    TPCONTEXT_T Link;  // the attempt's new session
};

bool g_open = false;

}  // namespace

TfrmReLogin::TfrmReLogin(QWidget* parent) : TKwForm(parent)
{
    RunInBackground = [this](std::function<void()> work) {
        QThread* t = QThread::create(std::move(work));
        connect(t, &QThread::finished, t, &QObject::deleteLater);
        t->start();
    };
    setupUi();
}

void TfrmReLogin::setupUi()
{
    setObjectName(QStringLiteral("frmReLogin"));
    SetCaption(QStringLiteral("提示"));
    SetBorderIcons(0);
    auto* outer = new QVBoxLayout(Client());
    auto* row = new QHBoxLayout;
    imgInfo = new QLabel(Client());
    imgInfo->setObjectName(QStringLiteral("imgInfo"));
    imgInfo->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    lblInfo = new QLabel(Client());
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setMinimumWidth(260);
    row->addWidget(imgInfo);
    row->addWidget(lblInfo, 1);
    outer->addLayout(row);
    auto* buttons = new QHBoxLayout;
    btnReConnect = new QPushButton(QStringLiteral("马上重连"), Client());
    btnReConnect->setObjectName(QStringLiteral("btnReConnect"));
    btnExit = new QPushButton(QStringLiteral("退出系统"), Client());
    btnExit->setObjectName(QStringLiteral("btnExit"));
    buttons->addStretch();
    buttons->addWidget(btnReConnect);
    buttons->addWidget(btnExit);
    outer->addLayout(buttons);
    SetModalResult(btnExit, mrCancel);
    tmrTime = new QTimer(this);
    tmrTime->setObjectName(QStringLiteral("tmrTime"));
    tmrTime->setInterval(1000);
    connect(tmrTime, &QTimer::timeout, this, &TfrmReLogin::Tick);
    connect(btnReConnect, &QPushButton::clicked, this, &TfrmReLogin::ReConnect);
    SetClientSize(340, 110);
    counter_ = 1;
    TakeWait();
    ShowWait();
}

int TfrmReLogin::WaitSeconds(int n)
{
    return n <= 10 ? 10 * n * (n + 1) / 2 : 600;
}

void TfrmReLogin::TakeWait()
{
    left_ = WaitSeconds(counter_);
    ++counter_;
}

void TfrmReLogin::ShowWait()
{
    lblInfo->setText(QStringLiteral("与服务器连接中断，%1秒后重新连接！").arg(left_));
}

void TfrmReLogin::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    tmrTime->start();
}

void TfrmReLogin::Tick()
{
    if (running_) {
        lblInfo->setText(QStringLiteral("      正在连接服务器") + QString(dots_, QLatin1Char('.')));
        dots_ = dots_ % 4 + 1;
        return;
    }
    if (--left_ < 0) {
        left_ = 0;
        ReConnect();
    } else {
        ShowWait();
    }
}

void TfrmReLogin::ReConnect()
{
    if (running_)
        return;
    btnReConnect->setText(QStringLiteral("正在重连"));
    btnReConnect->setEnabled(false);
    btnExit->setEnabled(false);
    lblInfo->setText(QStringLiteral("      正在连接服务器."));
    dots_ = 1;
    running_ = true;
    RunInBackground([this] { RunReLogin(); });
}

int TfrmReLogin::RunReLogin()
{
    running_ = true;
    bool ok = false;
    TPCONTEXT_T link = TPNULLCONTEXT;
    try {
        // Always a fresh join on this thread: whether some other session still counts as
        // connected says nothing about the one the login must travel on.
        QString error;
        if (JoinMiddleware(error) != 0) {
            WriteShellLog(0, error);
        } else if (TConfigManager* cfg = ConfigManager()) {
            TIN_LOGIN req;
            req.l_login_id = cfg->LoginID.toInt();
            req.vc_user = cfg->LoginUser;
            req.vc_pass = cfg->LoginPass;
            req.vc_station = cfg->BiosInfo;
            req.vc_ip = cfg->IP;
            req.vc_computer_name = cfg->ComputerName;
            req.vc_vol = cfg->VolInfo;
            req.vc_mac = cfg->MAC;
            req.vc_session_id = GetEnvText("vc_session_id");
            req.vc_version = QLatin1Char(';') + ReadVersionIni() + QLatin1Char(';');
            req.c_login_type = cfg->SecurityLevel == QLatin1String("ukey") ? QLatin1Char('1') : QLatin1Char('0');
            TBiz2Unpacker reply;
            if (CallRecord(QStringLiteral("svc_rc_login"), req, 15000, reply, error) == 0) {
                TakeLoginReply(reply, *cfg);
                ok = true;
                link = CurrentTuxedoContext();
            } else {
                WriteShellLog(0, error);
            }
        }
        if (!ok)
            EndMiddlewareConnection();  // this attempt's join, so the next one starts clean
    } catch (const std::exception& e) {
        WriteShellLog(0, QString::fromUtf8(e.what()));
    }
    QCoreApplication::postEvent(this, new TAttemptEvent(ok, link));
    running_ = false;
    return ok ? 0 : -1;
}

void TfrmReLogin::customEvent(QEvent* event)
{
    if (event->type() != WindowMessageType(kAttemptDone)) {
        TKwForm::customEvent(event);
        return;
    }
    if (auto* attempt = static_cast<TAttemptEvent*>(event); attempt->Ok) {
        // The user-interface thread takes the new session; the login check and the keeper
        // started or relinked after this dialog take it from here.
        if (attempt->Link != CurrentTuxedoContext()) {
            EndMiddlewareConnection();
            AdoptTuxedoContext(attempt->Link);
        }
        // The components keep what they subscribed; the new link has none of it yet.
        const QString errors = TSubscribe::ResubscribeAll();
        if (!errors.isEmpty())
            WriteShellLog(0, errors);
        tmrTime->stop();
        done(mrOk);
        return;
    }
    TakeWait();
    btnReConnect->setText(QStringLiteral("马上连接"));
    btnReConnect->setEnabled(true);
    btnExit->setEnabled(true);
    ShowWait();
}

int ShowReLoginDialog()
{
    if (g_open)
        return 0;
    g_open = true;
    int result = mrCancel;
    {
        TfrmReLogin dlg;
        result = dlg.exec();
    }
    g_open = false;
    return result;
}
