#pragma once
// "大宗交易成交查询": today's valid deals of the trader's bulk-trade entrusts, with print, export
// and an advanced query by deal serial, fund, unit, investment type, security and direction.

#include "framework/ui/templates/basemgntqrytemplate.h"
#include "orders/posttrade/deals/dealcheckpage.h"

class TBcAsset;
class TBcDictionary;
class TBcEntrustDirection;
class TBcFund;
class TBcStockCode;
class TKwEdit;

namespace orders {

class TFmBatchTradeDealQry : public TDealCheckPage {
    Q_OBJECT
public:
    explicit TFmBatchTradeDealQry(QWidget* Owner = nullptr);
    ~TFmBatchTradeDealQry() override;

    void RefreshList() override { cjRequeryData(); }
    QString ListSql() const override;
    void cjRequeryData();
    void CjGetQuerySql(QString& Sql) const { Sql = ListSql(); }

protected:
    int ShowConditionDialog(TConditionPacket& Rows, QString& Combis, bool& History) override;
    void dsApplyExeInfoDataChange() override { }
};

class TfmBatchTradeDealQryCond : public TfrmBaseMgntQryTemplate {
    Q_OBJECT
public:
    explicit TfmBatchTradeDealQryCond(QWidget* Parent = nullptr);

    TKwEdit* edtDealNo;
    TBcFund* bcfund;
    TBcAsset* bcAsset;
    TBcDictionary* bcInvestType;
    TBcStockCode* bcStockCode;
    TBcEntrustDirection* bcEntrustDirection;
    QString CombiList;

    void bcfundChange();
    void bcStockCodeValidate();
    void btnOkClick();

protected:
    void FormShow() override;
};

// 1 with the rows and the chosen units' base combinations on OK; -1 and a null packet otherwise.
int ShowBatchTradeDealQryCond(TConditionPacket& Conditions, int PageKind, QString& CombiList);

}  // namespace orders
