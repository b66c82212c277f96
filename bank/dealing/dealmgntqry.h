#pragma once
// "银行间交易查询": the deal list's advanced query (instruction number, fund, unit, security,
// counterparty, instruction dates, issuer, direction), one condition row per filled field.

#include "framework/ui/templates/basemgntqrytemplate.h"

class TBaseControl;
class TBcAsset;
class TBcFund;
class TBcOperator;
class TBcStockCode;
class TKwDateTimePicker;
class TKwEdit;

namespace bank {

// Fills a picker with the counterparties of the cache, keeping its chosen values.
void FillRivalPicker(TBaseControl* Picker);

class TfrmDealMgntQry : public TfrmBaseMgntQryTemplate {
    Q_OBJECT
public:
    explicit TfrmDealMgntQry(QWidget* Parent = nullptr);

    TKwEdit* edtInstructionNo;
    TBcFund* bcFundID;
    TBcAsset* bcAsset;
    TBcStockCode* bcStockCode;
    TBaseControl *bsTradeRival, *bcDirection;
    TKwDateTimePicker *kwDateBegin, *kwDateEnd;
    TBcOperator* bcOperator;
    // The server's date (yyyymmdd) the dates are checked against.
    int ServerDate = 0;

    void btnOkClick();
    void bcFundIDChange();

protected:
    void FormShow() override;
};

// 1 with the dialog's rows in Conditions on OK; -1 and a null set otherwise.
int ShowDealMgntQry(TConditionPacket& Conditions, int PageKind);

}  // namespace bank
