#include "framework/ui/controls/containers.h"

TPanel::TPanel(QWidget* parent) : QFrame(parent) { }

TGroupBox::TGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) { }

TFrame::TFrame(QWidget* parent) : QFrame(parent) { }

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
