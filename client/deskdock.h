#pragma once
// TDeskDock: the dock areas around the main window's MDI desk. A desk window that docks
// automatically, dragged by its caption to an edge of the desk, leaves its MDI child for a dock
// widget on that side, or joins a docked dock-site window under the pointer as a tab; a dock
// widget floats out by its title. The docked windows and the areas' layout are kept per
// operator and come back at the next start, the windows reopened by their menu rows.

#include <QList>
#include <QObject>
#include <QPointer>

class QDockWidget;
class QMainWindow;
class QMdiArea;
class QPoint;
class TFormInfo;
class TMenuManager;

class TDeskDock : public QObject {
    Q_OBJECT
public:
    // Host: the dock areas, its central widget the desk.
    TDeskDock(QMainWindow* Host, QMdiArea* Desk);

    // The menu manager whose windows dock (null while none).
    void SetMenu(TMenuManager* Menu);
    // A placed window that docks automatically is watched for its caption drags.
    void Watch(TFormInfo* Info);
    // Moves the window out of its MDI child into a dock widget named after it.
    QDockWidget* Dock(TFormInfo* Info, Qt::DockWidgetArea Area);
    // The side a drop at GlobalPos docks to: within kEdge of an edge of the desk, or
    // NoDockWidgetArea.
    Qt::DockWidgetArea AreaAt(const QPoint& GlobalPos) const;
    // A drag of the window ended at GlobalPos.
    void DropAt(TFormInfo* Info, const QPoint& GlobalPos);
    QList<QDockWidget*> Docks() const;
    QDockWidget* DockOf(const QWidget* Form) const;

    // docklayout.ini in the operator's layout folder: the docked windows' menu rows and names,
    // and the areas' state.
    void SaveLayout() const;
    void RestoreLayout();

    static constexpr int kEdge = 24;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMainWindow* host_;
    QMdiArea* desk_;
    TMenuManager* menu_ = nullptr;
    QPointer<QObject> pressed_;  // the window whose caption is held
};
