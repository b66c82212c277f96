#pragma once
// Instruction records of the shared instruction units that the engine reads and fills.

#include "framework/data/middleware/interfacepublic.h"

#include <QString>

namespace instructions {

// A deposit line of an instruction.
class IN_DAILYDEPOSIT : public TInterfaceRecord {
public:
    int l_limit_time = 0;
    int l_notify_days = 0;
    int l_draw_date = 0;
    QString c_limit_unit;
    int l_expire_date = 0;
    KW_RECORD(IN_DAILYDEPOSIT, KW_PROP(l_limit_time), KW_PROP(l_notify_days), KW_PROP(l_draw_date), KW_PROP(c_limit_unit),
              KW_PROP(l_expire_date))
};

}  // namespace instructions
