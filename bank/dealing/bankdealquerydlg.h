#pragma once
// The deal summary's condition dialog on the extended query template: the instruction number
// and the deal and first settlement date ranges as conditions; the chosen miscellaneous
// classes and security types travel after the condition, each behind a "#".

#include "bank/frame/mgntqryex.h"

class TBaseControl;
class TBcDictionary;
class TBcEntrustDirection;
class TBcFund;
class TBcStockType;
class TKwDateTimePicker;
class TKwEdit;

namespace bank {

class TfrmBankDealQueryDlg : public TfrmBaseMgntQryTemplateEx {
    Q_OBJECT
public:
    explicit TfrmBankDealQueryDlg(QWidget* Parent = nullptr);

    TKwEdit* edtInstrDailyNo;
    TKwDateTimePicker *dtpDealDate, *dtpDealDateTo, *dtpSettleDate, *dtpSettleDateTo;
    TBcFund* fmFundID;
    TBcEntrustDirection* fmEntrustDir;
    TBaseControl* fmTradeRival;
    TBcDictionary* fmBusinClass;
    TBcStockType* fmStockType;
    TBcDictionary* fmMixedType;

    QStringList FSqlParams;
    QString FMixedTypes;  // the classes chosen at the show
    bool FLoading = false;

    // "#" and the chosen miscellaneous classes, "#" and the chosen security types.
    QString ResultSuffix() const;

protected:
    void PrepareShowA() override;
    void PrepareShowB() override;
};

// The dialog over Condition; on OK Condition becomes "condition#classes#types" and 1 is
// returned, else 0 and Condition stays.
int ShowBankDealQueryDlg(QString& Condition, const TQueryDlgParams& Params, const QStringList& SqlParams,
                         const QString& MixedTypes);

}  // namespace bank
