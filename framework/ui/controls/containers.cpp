/*
 * Implements the form containers, mostly thin constructors over their Qt bases. TScrollPane
 * derives its size hints from the widget it scrolls and announces a new geometry on a layout
 * request. TPageControl creates its pages as TTabSheet and casts them back on lookup, so a page of
 * another class comes back as null.
 */
#include "framework/ui/controls/containers.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

TPanel::TPanel(QWidget* parent) : QFrame(parent) { }

TGroupBox::TGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) { }

TFrame::TFrame(QWidget* parent) : QFrame(parent) { }

TScrollPane::TScrollPane(QWidget* content, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(content);
    viewport()->setAutoFillBackground(false);
}

QSize TScrollPane::sizeHint() const
{
    // The bar's width is added even while no bar shows: content 300 wide with a 15 wide bar asks
    // for 315.
    const QWidget* content = widget();
    return content ? content->sizeHint() + QSize(verticalScrollBar()->sizeHint().width(), 0) : QScrollArea::sizeHint();
}

// The content's size changed (rows shown or hidden): the pane's own layout asks again.
bool TScrollPane::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::viewportEvent(event);
}

QSize TScrollPane::minimumSizeHint() const
{
    // Only the width is raised; the height stays the scroll area's own minimum, so the pane can
    // shrink and scroll.
    QSize least = QScrollArea::minimumSizeHint();
    if (const QWidget* content = widget())
        least.setWidth(
            std::max(least.width(), content->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width()));
    return least;
}

TTabSheet::TTabSheet(QWidget* parent) : QWidget(parent) { }

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) { }

TTabSheet* TPageControl::AddPage(const QString& caption, const QString& objectName)
{
    auto* page = new TTabSheet(this);
    page->Caption = caption;
    page->setObjectName(objectName);
    addTab(page, caption);
    return page;
}

TTabSheet* TPageControl::Pages(int index) const
{
    // An index out of range gives null too.
    return qobject_cast<TTabSheet*>(widget(index));
}

TTabSheet* TPageControl::ActivePage() const
{
    return qobject_cast<TTabSheet*>(currentWidget());
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    setCurrentWidget(page);
}
