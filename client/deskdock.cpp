#include "client/deskdock.h"

#include "client/menumanager.h"
#include "client/shelllog.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/forms/kwforms.h"
#include "framework/ui/forms/kwtitlebutton.h"

#include <QDockWidget>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTimer>

namespace {

const QString kLayoutFile = QStringLiteral("docklayout.ini");
const QString kSection = QStringLiteral("DockLayout");

}  // namespace

TDeskDock::TDeskDock(QMainWindow* Host, QMdiArea* Desk) : QObject(Host), host_(Host), desk_(Desk)
{
    host_->setDockNestingEnabled(true);
}

void TDeskDock::SetMenu(TMenuManager* Menu)
{
    menu_ = Menu;
    if (menu_)
        connect(menu_, &TMenuManager::FormPlaced, this, &TDeskDock::Watch);
}

void TDeskDock::Watch(TFormInfo* Info)
{
    // By class name: a plug-in's window comes from the plug-in's own copy of the base form.
    if (Info && Info->Form() && Info->Form()->inherits("TfrmBaseDock"))
        Info->Form()->installEventFilter(this);
}

bool TDeskDock::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return QObject::eventFilter(watched, event);
    auto* form = static_cast<TKwForm*>(watched);  // only base dock forms are watched
    if (type == QEvent::MouseButtonPress) {
        // A caption drag moves the MDI child only when it is not maximised.
        const bool caption = qobject_cast<QMdiSubWindow*>(form->parentWidget()) && !form->IsMaximizedState() &&
                             form->HitTest(mouse->position().toPoint()) == HTCAPTION;
        pressed_ = caption ? watched : nullptr;
    } else if (pressed_ == watched) {
        pressed_ = nullptr;
        if (form->property("AutoDock").toBool() && menu_) {
            // After the form's own release has ended its drag.
            const QPoint at = mouse->globalPosition().toPoint();
            QPointer<TKwForm> guard(form);
            QTimer::singleShot(0, this, [this, guard, at] {
                if (guard && menu_)
                    if (TFormInfo* info = menu_->FindFormInfo(guard))
                        DropAt(info, at);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

Qt::DockWidgetArea TDeskDock::AreaAt(const QPoint& GlobalPos) const
{
    const QRect desk(desk_->mapToGlobal(QPoint(0, 0)), desk_->size());
    if (!desk.adjusted(-kEdge, -kEdge, kEdge, kEdge).contains(GlobalPos))
        return Qt::NoDockWidgetArea;
    const struct {
        int distance;
        Qt::DockWidgetArea area;
    } sides[] = {
        {GlobalPos.x() - desk.left(), Qt::LeftDockWidgetArea},
        {desk.right() - GlobalPos.x(), Qt::RightDockWidgetArea},
        {GlobalPos.y() - desk.top(), Qt::TopDockWidgetArea},
        {desk.bottom() - GlobalPos.y(), Qt::BottomDockWidgetArea},
    };
    const auto* nearest = &sides[0];
    for (const auto& s : sides)
        if (s.distance < nearest->distance)
            nearest = &s;
    return nearest->distance <= kEdge ? nearest->area : Qt::NoDockWidgetArea;
}

void TDeskDock::DropAt(TFormInfo* Info, const QPoint& GlobalPos)
{
    for (QDockWidget* target : Docks()) {
        QWidget* form = target->widget();
        if (form && target->isVisible() && form->property("DockSite").toBool() &&
            target->rect().contains(target->mapFromGlobal(GlobalPos))) {
            host_->tabifyDockWidget(target, Dock(Info, host_->dockWidgetArea(target)));
            return;
        }
    }
    if (const Qt::DockWidgetArea area = AreaAt(GlobalPos); area != Qt::NoDockWidgetArea)
        Dock(Info, area);
}

QDockWidget* TDeskDock::Dock(TFormInfo* Info, Qt::DockWidgetArea Area)
{
    TKwForm* form = Info->Form();
    if (QDockWidget* docked = DockOf(form))
        return docked;
    auto* dock = new QDockWidget(form->Caption(), host_);
    dock->setObjectName(form->objectName());
    // The tab's close button or the window's own close ends it; the dock widget has no close.
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    if (QMdiSubWindow* sub = Info->SubWindow()) {
        sub->setWidget(nullptr);
        delete sub;
    }
    // The dock widget's title moves it now: the form's own caption would move it inside.
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    dock->setWidget(form);
    form->show();
    connect(form, &QObject::destroyed, dock, &QObject::deleteLater);
    host_->addDockWidget(Area, dock);
    dock->show();
    return dock;
}

QList<QDockWidget*> TDeskDock::Docks() const
{
    QList<QDockWidget*> docks;
    for (QDockWidget* d : host_->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
        if (d->widget())
            docks << d;
    return docks;
}

QDockWidget* TDeskDock::DockOf(const QWidget* Form) const
{
    for (QDockWidget* d : Docks())
        if (d->widget() == Form)
            return d;
    return nullptr;
}

void TDeskDock::SaveLayout() const
{
    const QString dir = OperatorLayoutDir();
    if (dir.isEmpty() || !menu_)
        return;
    IniFile ini(dir + kLayoutFile);
    ini.eraseSection(kSection);
    int count = 0;
    for (QDockWidget* d : Docks()) {
        const TFormInfo* info = menu_->FindFormInfo(d->widget());
        if (!info)
            continue;
        ini.writeString(kSection, QStringLiteral("Menu%1").arg(count), info->Menu()->Row.vc_menu_no);
        ini.writeString(kSection, QStringLiteral("Name%1").arg(count), d->objectName());
        ++count;
    }
    ini.writeInteger(kSection, QStringLiteral("Count"), count);
    ini.writeString(kSection, QStringLiteral("State"), QString::fromLatin1(host_->saveState().toBase64()));
    if (!ini.save())
        WriteShellLog(3, QStringLiteral("停靠布局保存失败: ") + dir + kLayoutFile);
}

void TDeskDock::RestoreLayout()
{
    const QString path = LayoutFileToRead(kLayoutFile);
    if (!menu_ || !QFileInfo::exists(path))
        return;
    const IniFile ini(path);
    const int count = ini.readInteger(kSection, QStringLiteral("Count"), 0);
    for (int i = 0; i < count; ++i) {
        // A row the operator no longer holds stays closed.
        TMenuInfo* menu = menu_->FindMenu(ini.readString(kSection, QStringLiteral("Menu%1").arg(i)));
        if (!menu)
            continue;
        try {
            menu->Open();
        } catch (const KwError& e) {
            WriteShellLog(3, e.message());
            continue;
        }
        TFormInfo* info = menu->Forms.empty() ? nullptr : menu->Forms.back();
        if (!info || !info->Form() || !info->Form()->inherits("TfrmBaseDock") || DockOf(info->Form()))
            continue;
        Dock(info, Qt::LeftDockWidgetArea)->setObjectName(ini.readString(kSection, QStringLiteral("Name%1").arg(i)));
    }
    host_->restoreState(QByteArray::fromBase64(ini.readString(kSection, QStringLiteral("State")).toLatin1()));
}
