#include "client/frmexitsys.h"

#include "framework/data/common/debuginterface.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace {

QPointer<TfrmExitSystem>& Notice()
{
    static QPointer<TfrmExitSystem> notice;
    return notice;
}

constexpr Qt::WindowFlags kBase = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint;

}  // namespace

TfrmExitSystem::TfrmExitSystem(int seconds, QWidget* parent) : QDialog(parent), seconds_(seconds)
{
    Terminate = [] {
        FlushDebugInfo();
        std::fflush(nullptr);
        std::_Exit(0);
    };
    setupUi();
    // Created: the count starts; the look follows the seconds left.
    tmrExit->start();
    if (seconds_ > 10) {
        // No close item, no maximise box: it cannot be put away.
        setWindowFlags(kBase | Qt::WindowMinimizeButtonHint);
        longLook_ = true;
    } else {
        SetShortLook();
    }
}

void TfrmExitSystem::setupUi()
{
    setObjectName(QStringLiteral("frmExitSystem"));
    setWindowTitle(QStringLiteral("K52系统退出"));
    auto* outer = new QVBoxLayout(this);
    gbExplain = new QGroupBox(QStringLiteral("K52系统退出说明"), this);
    gbExplain->setObjectName(QStringLiteral("gbExplain"));
    auto* inner = new QVBoxLayout(gbExplain);
    lblNotice = new QLabel(QStringLiteral("K52系统即将强制退出，请抓紧时间完成相关操作！"), gbExplain);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    lblSeconds = new QLabel(gbExplain);
    lblSeconds->setObjectName(QStringLiteral("lblSeconds"));
    lblSeconds->setTextFormat(Qt::RichText);
    inner->addWidget(lblNotice);
    inner->addWidget(lblSeconds);
    outer->addWidget(gbExplain);
    tmrExit = new QTimer(this);
    tmrExit->setObjectName(QStringLiteral("tmrExit"));
    tmrExit->setInterval(1000);
    connect(tmrExit, &QTimer::timeout, this, &TfrmExitSystem::Tick);
    setFixedSize(360, 130);
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    ShowSeconds();
}

QString TfrmExitSystem::SecondsText() const
{
    return QStringLiteral("系统将在") + QString::number(seconds_) + QStringLiteral("秒后自动退出。");
}

void TfrmExitSystem::ShowSeconds()
{
    lblSeconds->setText(QStringLiteral("系统将在<font color=\"#ff0000\"><b>") + QString::number(seconds_) +
                        QStringLiteral("</b></font>秒后自动退出。"));
}

void TfrmExitSystem::SetShortLook()
{
    const bool shown = isVisible();
    setWindowFlags(kBase);
    longLook_ = false;
    if (shown)
        show();
}

void TfrmExitSystem::Tick()
{
    --seconds_;
    if (seconds_ <= 10 && longLook_)
        SetShortLook();
    if (seconds_ < 1) {
        tmrExit->stop();
        Terminate();
        return;
    }
    ShowSeconds();
}

void TfrmExitSystem::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void TfrmExitSystem::reject() { }

void ShowExitNotice(int Seconds, const QString&)
{
    if (!Notice())
        Notice() = new TfrmExitSystem(Seconds);
    Notice()->show();
    Notice()->raise();
}

void CloseExitNotice()
{
    if (TfrmExitSystem* n = Notice()) {
        n->tmrExit->stop();
        delete n;
    }
}

TfrmExitSystem* ExitNotice()
{
    return Notice();
}
