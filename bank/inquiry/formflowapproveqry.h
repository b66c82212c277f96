#pragma once
// "设置指令审批的详细查询条件": the advanced condition of the approval list, each control keyed
// by the list column it filters.

#include "framework/ui/templates/basemgntqrytemplate.h"

class TBcAsset;
class TBcDictionary;
class TBcEntrustDirection;
class TBcFund;
class TBcMarket;
class TBcStockCode;
class TBaseControl;

namespace bank {

class TFrmFlowApproveQry : public TfrmBaseMgntQryTemplate {
    Q_OBJECT
public:
    explicit TFrmFlowApproveQry(QWidget* Parent = nullptr);

    TBcFund* BcFund1;
    TBcAsset* BcAsset1;
    TBcDictionary* bcInvestType;
    TBcMarket* BcMarket1;
    TBcStockCode* BcStockCode1;
    TBcEntrustDirection* BcEntrustDirection1;
    TBaseControl* bcBusinClass;

    void BcMarket1Validate();
    void BcFund1Change();
};

// The business classes of parameter 70010 up to its first empty item, "code|text" of
// dictionary 40396.
QStringList BusinClassItems(const QString& Classes);

// 1 with the dialog's rows on OK; -1 and a null condition when cancelled. Company account
// mode 1 has no unit picker; the four controls below it move up by 26 pixels.
int ShowFlowApproveQry(TConditionPacket& Condition, int PageKind);

}  // namespace bank
