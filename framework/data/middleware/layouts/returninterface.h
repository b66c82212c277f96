#pragma once
// The one-row answer of the services that only say they did it: the log-out, the menu refresh,
// the password change and the reference services.

#include "framework/data/middleware/interfacepublic.h"

class TOUT_RETURN : public TInterfaceRecord {
public:
    int l_return_code = 0;
    KW_RECORD(TOUT_RETURN, KW_PROP(l_return_code))
};
