#pragma once
// "交易汇总查询": the deal summary's advanced query (instruction number, funds, units,
// counterparties, security types, business and miscellaneous classes, deal and first
// settlement dates, directions), one condition row per filled field.

#include "framework/ui/templates/basemgntqrytemplate.h"

class TBaseControl;
class TBcAsset;
class TBcDictionary;
class TBcFund;
class TBcStockType;
class TKwDateTimePicker;
class TKwEdit;

namespace bank {

class TfrmBackInstrDeadInfoQry : public TfrmBaseMgntQryTemplate {
    Q_OBJECT
public:
    explicit TfrmBackInstrDeadInfoQry(QWidget* Parent = nullptr);

    TKwEdit* edtInstructionNo;
    TBcFund* bcFundID;
    TBcAsset* bcAsset;
    TBaseControl *bsTradeRival, *bcDirection;
    TBcStockType* BcStockType1;
    TBcDictionary *bcType, *bcAllType;
    TKwDateTimePicker *kwDealDate, *kwDealDateTo, *kwSettleDate, *kwSettleDateTo;
    QDate ServerDate;

    void btnOkClick();
    void bcFundIDChange();
};

// 1 with the dialog's rows in Conditions on OK; -1 and a null set otherwise.
int ShowBackInstrDeadInfoQry(TConditionPacket& Conditions, int PageKind);

}  // namespace bank
