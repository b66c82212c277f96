#include "instructions/fixedincome/bulktradeinstrform.h"

namespace instructions {

TBulkTradeInstrForm::TBulkTradeInstrForm(QWidget* Owner) : TKwForm(Owner)
{
    setObjectName(QStringLiteral("BulkTradeInstrForm"));
    SetCaption(QStringLiteral("交易所大宗交易指令"));
}

}  // namespace instructions
