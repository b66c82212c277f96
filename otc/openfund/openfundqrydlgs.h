#pragma once
// "高级查询" of the open-fund trading window's pages: the execution list, the deal
// confirmation list and the deal query. Each turns its filled controls into condition rows;
// the page builds its condition text from them.

#include "framework/ui/templates/basemgntqrytemplate.h"

class QFormLayout;
class TBaseControl;
class TBcAsset;
class TBcEntrustDirection;
class TBcFund;
class TBcMarket;
class TBcOperator;
class TBcStockCode;
class TKwDateTimePicker;
class TKwEdit;

namespace otc {

// "开放式基金执行查询".
class TfrmOpenFundTradeApplyQry : public TfrmBaseMgntQryTemplate {
    Q_OBJECT
public:
    explicit TfrmOpenFundTradeApplyQry(QWidget* Parent = nullptr);

    TBcMarket* bcMarketNo;
    TBcEntrustDirection* bcEntrustDirection;
    TBcStockCode* bcReportCode;
    TBaseControl *bsInstructionStatus, *bsEntrustExecuteStatus;
    TBcFund* bsFundCode;
    TBcAsset* bsBaseCombiID;
    TBcOperator* bsDirectOperator;
    TKwDateTimePicker *kwDateBegin, *kwDateTo;

    // The date refusals first (the dialog stays open), then the rows.
    void btnOkClick();
    void btnClearClick();
};

// "开放式基金成交查询".
class TfrmOpenFundTradeConfirmQry : public TfrmBaseMgntQryTemplate {
    Q_OBJECT
public:
    explicit TfrmOpenFundTradeConfirmQry(QWidget* Parent = nullptr);

    TBcFund* bcFund;
    TBcAsset* bcAsset;
    TBcMarket* bcMarket;
    TBcStockCode* bcStockCode;
    TBcEntrustDirection* bcDirection;
    TBaseControl* bsStatus;
    TKwEdit* kwEdConfirmNo;

    void bcFundChange();
    void bcMarketRefresh();
    void btnClearClick();
};

// "成交查询" of the deal query.
class TfrmOutDealAdvQry : public TfrmBaseMgntQryTemplate {
    Q_OBJECT
public:
    explicit TfrmOutDealAdvQry(QWidget* Parent = nullptr);

    TBcFund* bcFund;
    TBcAsset* bcAsset;
    TBcMarket* bcMarket;
    TBcStockCode* bcStockCode;
    TBcEntrustDirection* bcDirection;
    TKwEdit* kwEdConfirmNo;
    TKwDateTimePicker *dtpConfirmFrom, *dtpConfirmTo, *dtpDealFrom, *dtpDealTo;

    void bcFundChange();
    void bcMarketRefresh();
    void btnClearClick();
};

// Each dialog modal over Conditions: 1 with the new rows on OK, -1 and a null packet otherwise.
int ShowOpenFundApplyQuery(TConditionPacket& Conditions, int PageKind, QWidget* Parent = nullptr);
int ShowOpenFundConfirmQuery(TConditionPacket& Conditions, int PageKind, QWidget* Parent = nullptr);
int ShowOutDealAdvQry(TConditionPacket& Conditions, int PageKind, QWidget* Parent = nullptr);

}  // namespace otc
