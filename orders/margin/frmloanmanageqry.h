#pragma once
// The advanced conditions of the loan monitors: "借贷管理高级查询" and "监控平仓高级查询". Every
// control's keyword is its column and ">": a text becomes "the column contains it", a list of
// codes "the column is one of them". At most 100 operators (and units) are asked for.

#include "framework/ui/templates/basemgntqrytemplate.h"

class TBcAsset;
class TBcDictionary;
class TBcFund;
class TBcOperator;
class TBaseControl;
class TKwEdit;

namespace orders {

class TfrmLoanManageQry : public TfrmBaseMgntQryTemplate {
    Q_OBJECT
public:
    explicit TfrmLoanManageQry(QWidget* Parent = nullptr);

    TKwEdit* BcEdit2;
    TBcOperator* bcOperator;
    TBcDictionary* bsStockOpRight;
    TBaseControl* bsLoanStatus;
    TKwEdit* bcBorrowerName;

    void BuildConditions() override;
    virtual void btnOkClick();

protected:
    TfrmLoanManageQry(QWidget* Parent, bool Newest);
    // The limit check of one picker; false (with the message and the focus) past 100.
    bool WithinLimit(TBaseControl* Picker, const QString& Message);
};

class TfrmLoanManageNewQry : public TfrmLoanManageQry {
    Q_OBJECT
public:
    explicit TfrmLoanManageNewQry(QWidget* Parent = nullptr);

    TBcAsset* bcstL_ASSET_ID;
    TBcFund* bcfndL_FUND_ID;
    TBcDictionary* bcdctnryC_STATUS;

    void btnOkClick() override;
    void bcfndL_FUND_IDValidate();
};

// The openers the monitors keep: 0 with Conditions replaced by the dialog's rows on OK, -1 with
// them emptied otherwise.
int ShowLoanManageQryDialog(int Unused, TConditionPacket& Conditions, int PageKind);
int ShowLoanManageNewQryDialog(int Unused, TConditionPacket& Conditions, int PageKind);

}  // namespace orders
