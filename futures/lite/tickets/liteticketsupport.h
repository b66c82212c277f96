#pragma once
// Small picker helpers the ticket's sources share.

#include "framework/ui/pickers/basecontrol.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace futures::litesupport {

inline bool Usable(const QWidget* Picker)
{
    return Picker->isEnabled() && !Picker->isHidden();
}

// The hourglass for as long as a press runs, whatever path it ends by.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

}  // namespace futures::litesupport
