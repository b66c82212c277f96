#pragma once
// "指令高级查询": the management desk's advanced condition of one business class.

#include "framework/ui/templates/basemgntqrytemplate.h"

class TBaseControl;
class TBcAsset;
class TBcCombi;
class TBcDictionary;
class TBcEntrustDirection;
class TBcFund;
class TBcMarket;
class TBcOperator;
class TBcStockCode;
class TKwDateTimePicker;
class TKwEdit;

namespace instructions::mgnt {

// The markets a business class trades on: "E" "1,2", "I" "1", any other "1,2,H".
QString MarketsOfBusinClass(const QString& BusinClass);

// The statement giving the operators with right '2' on every chosen fund or unit (units win);
// TradersOnly keeps traders. Empty when nothing is chosen.
QString OperatorRightSql(const QString& FundIds, const QString& AssetIds, const QString& CompanyNo, bool TradersOnly);

class TfrmInstrAdvQry : public TfrmBaseMgntQryTemplate {
    Q_OBJECT
public:
    TfrmInstrAdvQry(QWidget* Parent, const QString& BusinClass);

    TBcStockCode* bcStokeCode;
    TBcFund* bcFund;
    TBcAsset* bcAsset;
    TKwDateTimePicker *hsBeginDate, *hsEndDate;
    TBcOperator *bcOperator, *bcDirectOperator;
    TBcCombi* BcCombiId;
    TKwEdit* bcInstrNo;
    TBcMarket* BcMarket;
    TBcDictionary *bcInvestType, *bcApproveStatus, *bcDispenseStatus;
    TBcEntrustDirection* bcEntrustDirection;
    int Today = 0;

    void btnOkClick();
    void bcFundChange();
    void bcAssetChange();
    // Narrows an operator picker to those with right '2' on the chosen funds or units.
    void RefreshOperators(TBcOperator* Picker);

protected:
    void FormShow() override;

private:
    QString markets_;
};

// 0 with the confirmed rows in ConditionData, -1 when cancelled (ConditionData unchanged).
int ShowInstrAdvQuery(const QString& Title, TConditionPacket& ConditionData, int Options, const QString& BusinClass);

}  // namespace instructions::mgnt
