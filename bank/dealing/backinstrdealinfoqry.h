#pragma once
// "交易汇总查询": the deal summary's advanced query (instruction number, funds, units,
// counterparties, security types, business and miscellaneous classes, deal and first
// settlement dates, directions), one condition row per filled field.

#include "bank/dealing/dealmgntqry.h"

class TBaseControl;
class TBcAsset;
class TBcDictionary;
class TBcFund;
class TBcStockType;
class TKwDateTimePicker;
class TKwEdit;

namespace bank {

class TfrmBackInstrDeadInfoQry : public TDealQryBase {
    Q_OBJECT
public:
    explicit TfrmBackInstrDeadInfoQry(QWidget* Parent = nullptr);

    TBcStockType* BcStockType1;
    TBcDictionary *bcType, *bcAllType;
    TKwDateTimePicker *kwDealDate, *kwDealDateTo, *kwSettleDate, *kwSettleDateTo;
    QDate ServerDate;

protected:
    QString DateRefusal() const override;
};

// 1 with the dialog's rows in Conditions on OK; -1 and a null set otherwise.
int ShowBackInstrDeadInfoQry(TConditionPacket& Conditions, int PageKind);

}  // namespace bank
