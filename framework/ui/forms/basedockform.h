#pragma once
// A skinned form a desk window can host; entrust, chart and grid windows derive from it.

#include "framework/ui/forms/kwforms.h"

#include <functional>

enum class TDragKind { dkDrag, dkDock };
enum class TDragMode { dmManual, dmAutomatic };

class TfrmBaseDock : public TKwForm {
    Q_OBJECT
    // Read by the hosting window by name: a plug-in's form comes from its own copy of this class.
    Q_PROPERTY(bool DockSite MEMBER DockSite)
    Q_PROPERTY(bool AutoDock READ AutoDock)
public:
    explicit TfrmBaseDock(QWidget* parent = nullptr);

    // Told before the form is shown or hidden; set by the hosting window.
    std::function<void(QObject* sender)> OnVisibleChanging;

    // Other docked windows dropped onto this one join it as tabs.
    bool DockSite = true;
    TDragKind DragKind = TDragKind::dkDock;
    TDragMode DragMode = TDragMode::dmAutomatic;
    // Dragging the form by its caption docks it where it is dropped.
    bool AutoDock() const { return DragKind == TDragKind::dkDock && DragMode == TDragMode::dmAutomatic; }

    void setVisible(bool visible) override;

protected:
    virtual void VisibleChanging();

private:
    void setupUi();
};
