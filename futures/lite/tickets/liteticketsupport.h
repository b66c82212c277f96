#pragma once
// Small picker helpers the ticket's sources share.

#include "framework/ui/pickers/basecontrol.h"

#include <QString>
#include <QStringList>
#include <QWidget>

namespace futures::litesupport {

// Chooses the item of the key; false when none has it.
inline bool SelectKey(TBaseControl* Picker, const QString& Key)
{
    if (Key.isEmpty())
        return false;
    const QStringList items = Picker->Items();
    for (int i = 0; i < items.size(); ++i)
        if (items[i].section(QLatin1Char('|'), 0, 0) == Key) {
            Picker->SetItemIndex(i);
            return true;
        }
    return false;
}

inline bool Usable(const QWidget* Picker)
{
    return Picker->isEnabled() && !Picker->isHidden();
}

}  // namespace futures::litesupport
