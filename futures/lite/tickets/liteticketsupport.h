#pragma once
// Small picker helpers the ticket's sources share.

#include "framework/ui/pickers/basecontrol.h"

#include <QString>
#include <QStringList>
#include <QWidget>

namespace futures::litesupport {

inline bool Usable(const QWidget* Picker)
{
    return Picker->isEnabled() && !Picker->isHidden();
}

}  // namespace futures::litesupport
