#pragma once
// The one-row answers of the services that only say they did it: the log-out, the menu refresh,
// the password change and the reference services answer a return code; the pool, dimension,
// rating, dispense and approval services a code and its text (the static-risk service adds its
// count, risk::ROUT_STATICRISK).

#include "framework/data/middleware/interfacepublic.h"

#include <QString>

class TOUT_RETURN : public TInterfaceRecord {
public:
    int l_return_code = 0;
    KW_RECORD(TOUT_RETURN, KW_PROP(l_return_code))
};

// ErrCode 0 done, else ErrMsg says why.
class TOUT_ERRMSG : public TInterfaceRecord {
public:
    int ErrCode = 0;
    QString ErrMsg;
    KW_RECORD(TOUT_ERRMSG, KW_PROP(ErrCode), KW_PROP_TYPE(ErrMsg, "String255"))
};
