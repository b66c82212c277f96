#pragma once
// The advanced query of the deal-confirmation list: "大宗交易交易确认查询" for bulk trades
// ("E") and "上交所固定收益成交确认查询" for fixed income ("I"). The chosen units come back
// as their base combinations, and a date range wholly before the business date as the
// history flag.

#include "framework/ui/templates/basemgntqrytemplate.h"

#include <functional>

class TBcAsset;
class TBcDictionary;
class TBcFund;
class TBcMarket;
class TBcStockCode;
class TBcStockType;
class TKwDateTimePicker;
class TKwEdit;

namespace orders {

class TfrmBulkInstrQryDlg : public TfrmBaseMgntQryTemplate {
    Q_OBJECT
public:
    explicit TfrmBulkInstrQryDlg(QWidget* Parent = nullptr);

    TKwEdit* edtInstrDailyNo;
    TKwDateTimePicker *kwdtpDateFrom, *kwdtpDateTo;
    TBcFund* bcfund;
    TBcAsset* bcAsset;
    TBcDictionary* bcInvestType;
    TBcMarket* bcmrkt;
    TBcStockCode* BcStockCode;
    TBcDictionary* bcExecuteStatus;
    TBcStockType* bcStockType;

    QString ModeLetter;
    bool HistoryFlag = false;
    QString CombiList;

    // "警告：" and the refusal when leaving the end date; empty when the range is taken.
    QString DateRangeRefusal();
    void btnOkClick();
    void bcfundChange();
    void bcmrktValidate();

protected:
    void FormShow() override;

private:
    void MovePicker(QWidget* Picker, QWidget* Place);
    QWidget* pickerRow_[3] = {};
};

// What the deal pages' condition dialogs share. Ticking one date ticks the other, and either
// date checks the range again at the end date, which refuses with Refusal's text.
void LinkQueryDates(QWidget* Owner, TKwDateTimePicker* From, TKwDateTimePicker* To, std::function<QString()> Refusal);
// "警告：" and CheckQueryDateRange's refusal for both dates ticked; empty when taken.
QString QueryDateRangeRefusal(const QString& FundIds, TKwDateTimePicker* From, TKwDateTimePicker* To);
// Both dates ticked and wholly before the funds' business date.
bool QueryDatesInHistory(const QString& FundIds, TKwDateTimePicker* From, TKwDateTimePicker* To);
// Asset units to their base combinations, in the units' order, and back.
QString CombiListOfUnits(const QString& Units);
QString UnitsOfCombiList(const QString& CombiList);

// 1 with the rows, the combinations and the history flag of the dialog on OK; -1 and a null
// packet otherwise.
int ShowBulkInstrQryDlg(TConditionPacket& Conditions, int PageKind, QString& CombiList, bool& HistoryFlag,
                        const QString& Mode);

}  // namespace orders
