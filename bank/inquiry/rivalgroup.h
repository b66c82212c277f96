#pragma once
// Counterparty templates: per fund and entrust direction, the groups of counterparties the
// fund deals with and its default settlement types; the list, its condition dialog and the
// template dialog with the checks that keep a fund's templates free of overlaps.

#include "framework/ui/templates/basemgntopttemplate.h"
#include "framework/ui/templates/basemgntqrytemplate.h"
#include "framework/ui/templates/basemgnttemplateframe.h"

class TBaseControl;
class TBcDictionary;
class TBcFund;
class TKwEdit;

namespace bank {

int ShowRivalGroupQry(const QString& Unused, TConditionPacket& Rows, int PageKind);
int ShowRivalGroupOpt(const QString& QueryName, const QString& TableName, TKeyFields& Keys, int Mode, TKWQuery* DataSet);

// What a template of the fund may not be (the dialog's OK checks 2 to 4): the refusal text,
// empty when it may be saved. Groups "1,2" or "-1", directions run together ("34").
QString RivalTemplateRefusal(int SerialId, const QString& FundId, const QString& LayerType, const QString& Groups,
                             const QString& Directions);

// The statements those checks send: the doubled members of the chosen groups (empty unless
// two or more), the fund's other templates (:serial, :company, :fund, :layer bound) and the
// company's group members (:company).
struct TRivalTemplateStatements {
    QString Doubled, Others, Members;
};
TRivalTemplateStatements RivalTemplateStatements(const QString& Groups);

class TfrmRivalGroupFrame : public TfmBaseMgntTemplateFrame {
    Q_OBJECT
public:
    explicit TfrmRivalGroupFrame(QWidget* Parent = nullptr);
    void InitTemplate() override;
    void InitControls() override;
    void EndBusy() override;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    bool shown_ = false;
};

class TfrmRivalGroupQry : public TfrmBaseMgntQryTemplate {
    Q_OBJECT
public:
    explicit TfrmRivalGroupQry(QWidget* Parent = nullptr);
    TBaseControl* bscntrlDicGroupIds;
    TBcFund* bcfndvc_layer_id;
    TBaseControl* bcntrstdrctn1;
    TBcDictionary* bcdctnrybuy;
    TBcDictionary* bcdctnrysale;
};

class TfrmRivalGroupOpt : public TfrmBaseMgntOptTemplate {
    Q_OBJECT
public:
    explicit TfrmRivalGroupOpt(QWidget* Parent = nullptr);
    TKwEdit* edtSerialId;
    TKwEdit* bcdtL_COMPANY_NO;
    TBaseControl* bcdctnryDicLayerType;
    TBcFund* bcfndvc_layer_id;
    TBaseControl* bscntrlDicGroupIds;
    TBaseControl* BcEntrustDirection1;
    TBaseControl* bcdctnryBuySettlement;
    TBaseControl* bcdctnrySaleSettlement;
    TBaseControl* BcEntrustDirection2;
    TKwEdit* edtRemark;

    bool InitDialog(TKwDataSet* DataSet) override;
    void btnOkClick() override;
};

// "-1|所有交易对手" and the login company's groups by number.
void FillGroupPicker(TBaseControl* Picker);

}  // namespace bank
