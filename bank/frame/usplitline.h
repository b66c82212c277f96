#pragma once
// The line between the two regions of a split: dragged to size the region beside it unless
// locked, and, with quick-hide, a 30-pixel hot zone in its middle that hides and shows that
// region on a click.

#include "bank/frame/controlalign.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <functional>

class QMenu;

namespace bank {

class TSplitLine : public QWidget {
    Q_OBJECT
public:
    explicit TSplitLine(QWidget* Parent = nullptr);

    bool IsLock() const { return lock_; }
    void SetIsLock(bool Lock);
    bool IsCanQuickHide = false;
    bool IsClose = false;
    QPointer<QMenu> PopupMenu;
    // Told before PopupMenu opens on the line; false keeps it closed.
    std::function<bool(TSplitLine* Line)> OnContextPopup;
    TAlign Align() const { return AlignOf(this); }
    void SetAlign(TAlign Align) { bank::SetAlign(this, Align); }
    int MinSize = 10;

    QRect GetHotZone() const;
    bool MouseInHotZone() const { return inHotZone_; }
    // False while locked and within 300 ms of the line's last double click.
    bool CanResize() const;
    // The control the line sizes: the aligned sibling just before it along its edge.
    QWidget* SizedControl() const;
    // The quick-hide click at a point of the line.
    void ClickAt(const QPoint& At, bool ForceHotZone = false);
    // Milliseconds since start, for the double-click guard; tests pin it.
    std::function<qint64()> Clock;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void UpdateCursor();
    bool Horizontal() const;
    bool lock_ = false;
    bool inHotZone_ = false;
    bool dragging_ = false;
    bool moved_ = false;
    QPoint last_, pressAt_;
    int startSize_ = 0;
    qint64 lastDoubleClick_ = -1000000;
    QPointer<QWidget> sized_;
};

}  // namespace bank
