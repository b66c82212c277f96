#pragma once
// "成交汇总查询": the back office's liquidated business summary, read through the history gate:
// per day, account, combination, market, shareholder, direction, security and business kind
// the dealt amount and balance, the liquidated balance, fees, repo and bond interest. A list
// only: its condition dialog narrows it by days, accounts, security and directions.

#include "framework/ui/templates/basemgntqrytemplate.h"
#include "framework/ui/templates/basemgnttemplateframe.h"

class QShowEvent;
class TBcEntrustDirection;
class TBcFund;
class TBcStockCode;
class TKwDateTimePicker;

namespace orders {

// The list's text of a field's value: names of security, market and currency, "yyyy-mm-dd"
// dates (empty for a value that is not a number).
QString BusinessSummaryText(const QString& Field, const QString& Value);

// 0 confirmed (the rows in Rows), -1 cancelled.
int ShowBusinessSumConditions(const QString& Unused, TConditionPacket& Rows, int PageKind);

class TfrmBusinessSummaryFrame;
// The menu window: the borderless list frame on the one page of a window of its own, as the
// shell hosts the maintenance lists.
TKwForm* NewBusinessSummaryWindow();

class TfrmBusinessSummaryFrame : public TfmBaseMgntTemplateFrame {
    Q_OBJECT
public:
    explicit TfrmBusinessSummaryFrame(QWidget* Parent = nullptr);
    void InitTemplate() override;
    void InitControls() override;
    void EndBusy() override;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    bool opened_ = false;
};

class TfrmBusinessSumQry : public TfrmBaseMgntQryTemplate {
    Q_OBJECT
public:
    explicit TfrmBusinessSumQry(QWidget* Parent = nullptr);
    TKwDateTimePicker *dtpBegin, *dtpEnd;
    TBcFund* bcFund;
    TBcStockCode* bcStock;
    TBcEntrustDirection* bcDirection;
};

}  // namespace orders
