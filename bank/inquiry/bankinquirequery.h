#pragma once
// The inquiry list's query dialog: issue and valid date bounds, repo days and direction. Its
// condition text is "field|operator|value^..."; the repo days go back to the list that opened it.

#include "framework/ui/templates/basemgntqrytemplate.h"

class TBaseControl;
class TBcCombi;
class TBcDictionary;
class TBcFund;
class TBcStockType;
class TBcStockCode;
class TKwDateTimePicker;
class TKwEdit;
class QLabel;
class QToolButton;

namespace bank {

struct TInquireQueryParams {
    int Kind = 0;
    QString Caption, CallerName, Extra, MixedTypes;
};

class TfrmBankInquireQuery : public TfrmBaseMgntQryTemplate {
    Q_OBJECT
public:
    explicit TfrmBankInquireQuery(QWidget* Parent = nullptr);

    TKwDateTimePicker *dtDate, *dtEndDate, *dtValidDate, *dtEndValidDate;
    TKwEdit* edtHGDays;
    QLabel* stxHGDaysUnit;
    TBaseControl* fmEntrustDirection;
    TBcFund* fmFund;
    TBcCombi* fmCombi;
    QToolButton *btnFund, *btnCombi;
    TBcStockType* fmStockType;
    TBcDictionary *fmDicDispenseStatus, *fmDctBusinClass;
    TBcStockCode* fmQDStockCode;
    // The security's inter code, the condition's value.
    TKwEdit* edtInterCode;
    int BusinessDate = 0;
    QString RepoDays, CallerName, MixedTypes;

    void btnOkClick();
    void fmFundChange();
    // The two "全部" states, in the operator settings of the caller's section.
    void StoreAllStates();

protected:
    void FormShow() override;
};

// The condition text of the rows and back; an item the dialog does not know is dropped.
QString InquireConditionText(const TConditionRows& Rows);
TConditionRows InquireConditionRows(const QString& Text);
// "开始时间不能大于结束日期" when the issue-date lower bound is after the upper one, else empty.
QString InquireQueryDateRefusal(int Begin, int End);

// 1 on OK with Condition set to the dialog's condition, "#" and the mixed codes, and RepoDays
// to what was typed; 0 otherwise, both left as they were.
int ShowInquireQueryDialog(QString& Condition, const TInquireQueryParams& Params, QString& RepoDays);

}  // namespace bank
