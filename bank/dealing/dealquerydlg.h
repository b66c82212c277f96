#pragma once
// The condition dialog of 查询 on the deal management window: the instruction's dates and
// number as conditions, the pickers of the list's other columns, and apart from the condition
// whether the dates lie in the history and which miscellaneous classes were chosen.

#include "bank/frame/mgntqryex.h"

class TBaseControl;
class TBcAsset;
class TBcDictionary;
class TBcEntrustDirection;
class TBcFund;
class TBcOperator;
class TBcStockCode;
class TBcStockType;
class TKwDateTimePicker;
class TKwEdit;

namespace bank {

class TfrmDealQueryDlg : public TfrmBaseMgntQryTemplateEx {
    Q_OBJECT
public:
    explicit TfrmDealQueryDlg(QWidget* Parent = nullptr);

    TKwDateTimePicker *kwdtpDateFrom, *kwdtpDateTo;
    TKwEdit* edtInstrDailyNo;
    TBcFund* fmFund;
    TBcStockCode* fmStockCode;
    TBcStockType* fmStockType;
    TBcDictionary* fmMixedType;
    TBcDictionary* fmBusinClass;
    TBcEntrustDirection* fmEntrustDirection;
    TBaseControl* fmTradeRival;
    TBcOperator* fmOperator;
    TBcAsset* fmAsset;

    QStringList FSqlParams;
    QString FMixedTypes;  // the classes chosen last time
    bool FLoading = false;

    // "~HisQuery" when both dates are ticked and lie before the funds' business date, else
    // "~CurQuery"; then "~" and the chosen miscellaneous classes.
    QString ResultSuffix() const;

protected:
    void PrepareShowA() override;
    void PrepareShowB() override;
};

// A condition dialog of the interbank desk over Condition, with the SQL parameters and the
// preset classes; on OK Condition becomes the new condition text followed by the dialog's
// ResultSuffix and 1 is returned, else 0 and Condition stays.
template <class Dialog>
int ShowConditionDialog(QString& Condition, const TQueryDlgParams& Params, const QStringList& SqlParams,
                        const QString& MixedTypes)
{
    Dialog dialog;
    dialog.FSqlParams = SqlParams;
    dialog.FMixedTypes = MixedTypes;
    QString text = Condition;
    if (ShowMgntQueryDialog(&dialog, text, Params, {}) != 1)
        return 0;
    Condition = text + dialog.ResultSuffix();
    return 1;
}

// The dialog over Condition (the list's condition text); on OK Condition becomes
// "condition~HisQuery|CurQuery~classes" and 1 is returned, else 0 and Condition stays.
int ShowDealQueryDlg(QString& Condition, const TQueryDlgParams& Params, const QStringList& SqlParams,
                     const QString& MixedTypes);

}  // namespace bank
