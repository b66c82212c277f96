#pragma once
// The operator message record pushed through the main program's message service.

#include "framework/data/middleware/interfacepublic.h"

class TOperatorInsMsgDATA : public TInterfaceRecord {
public:
    QString TarnclientShow_Msg_Type;
    QString TarnclientShow_Msg_Tittle;
    QString TarnclientShow_Msg_Content;
    QString TarnclientShow_Msg_Sender;
    KW_RECORD(TOperatorInsMsgDATA, KW_PROP(TarnclientShow_Msg_Type), KW_PROP(TarnclientShow_Msg_Tittle),
              KW_PROP(TarnclientShow_Msg_Content), KW_PROP(TarnclientShow_Msg_Sender))
};
