#pragma once
// "银行间交易查询": the deal list's advanced query (instruction number, fund, unit, security,
// counterparty, instruction dates, issuer, direction), one condition row per filled field.

#include "framework/ui/templates/basemgntqrytemplate.h"

class QFormLayout;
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

// What the interbank deal queries share: the instruction number, account and unit rows first,
// the counterparty and direction pickers, and OK refused while the dates are out of order.
class TDealQryBase : public TfrmBaseMgntQryTemplate {
    Q_OBJECT
public:
    TKwEdit* edtInstructionNo;
    TBcFund* bcFundID;
    TBcAsset* bcAsset;
    TBaseControl *bsTradeRival, *bcDirection;
    void btnOkClick();
    void bcFundIDChange();

protected:
    // The first rows, the account and unit by their help keys.
    TDealQryBase(QWidget* Parent, const char* FundKey, const char* AssetKey);
    // A multi-select picker's row.
    void AddPicker(TBaseControl* Picker, const char* Name, const char* Caption, const char* Key);
    void AddTradeRival();
    // The direction row last, then the template's own set-up.
    void FinishConditions();
    // The dates' refusal, empty when they may go.
    virtual QString DateRefusal() const = 0;

    QFormLayout* form_;
};

// Shows the dialog: 1 with its rows in Conditions on OK; -1 and a null set otherwise.
int ShowDealQry(TDealQryBase& Dialog, TConditionPacket& Conditions, int PageKind);

class TfrmDealMgntQry : public TDealQryBase {
    Q_OBJECT
public:
    explicit TfrmDealMgntQry(QWidget* Parent = nullptr);

    TBcStockCode* bcStockCode;
    TKwDateTimePicker *kwDateBegin, *kwDateEnd;
    TBcOperator* bcOperator;
    // The server's date (yyyymmdd) the dates are checked against.
    int ServerDate = 0;

protected:
    void FormShow() override;
    QString DateRefusal() const override;
};

// 1 with the dialog's rows in Conditions on OK; -1 and a null set otherwise.
int ShowDealMgntQry(TConditionPacket& Conditions, int PageKind);

}  // namespace bank
