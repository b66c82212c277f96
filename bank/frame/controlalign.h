#pragma once
// Docking of child controls by alignment, as the frame's forms were laid out: top controls stack
// downward in the order of their tops, bottom ones upward, then left, right, and the client
// control takes what is left of the parent's contents rectangle. A control also carries a
// component tag. Both live on the widget, so any parent can hold aligned children.

#include <QWidget>

#include <functional>

namespace bank {

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// A parent that scrolls its aligned children: told after each layout how far they reach (the
// summed sizes of the edge-aligned ones), it says by how much they are scrolled.
class TAlignHost {
public:
    virtual ~TAlignHost() = default;
    virtual QPoint AlignScrollOffset() const = 0;
    virtual void AlignedExtent(const QSize& Extent) = 0;
};

// A child the parent keeps for itself (a scroll bar): not aligned, not one of its controls.
void SetInternalControl(QWidget* Control);

// Sets the alignment and lays the parent out again; the parent is watched from then on.
void SetAlign(QWidget* Control, TAlign Align);
TAlign AlignOf(const QWidget* Control);
// Lays out the aligned visible children of Parent.
void RealignControls(QWidget* Parent);
// A left- or right-aligned panel that gives way on a narrow parent: as wide as it is now where
// there is room, narrower (down to SideLeast) so that the client control keeps ClientLeast.
void YieldWidthToClient(QWidget* Side, std::function<int()> SideLeast, std::function<int()> ClientLeast);

void SetTag(QObject* Object, qint64 Tag);
qint64 TagOf(const QObject* Object);

// The class name without its namespace, as layout texts and the class registry name classes.
QString ShortClassName(const QObject* Object);
// The first child widget of Parent in child order, windows (menus, detached forms) aside;
// nullptr when none.
QWidget* FirstChildControl(const QWidget* Parent);
// The child widgets of Parent in child order.
QList<QWidget*> ChildControls(const QWidget* Parent);

}  // namespace bank
