#pragma once
// The advanced query of the deal-confirmation list: "大宗交易交易确认查询" for bulk trades
// ("E") and "上交所固定收益成交确认查询" for fixed income ("I"). The chosen units come back
// as their base combinations, and a date range wholly before the business date as the
// history flag.

#include "framework/ui/templates/basemgntqrytemplate.h"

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

// 1 with the rows, the combinations and the history flag of the dialog on OK; -1 and a null
// packet otherwise.
int ShowBulkInstrQryDlg(TConditionPacket& Conditions, int PageKind, QString& CombiList, bool& HistoryFlag,
                        const QString& Mode);

}  // namespace orders
