#pragma once
// The advanced queries of the check pages: "查询" of the bulk-trade entrust list and
// "上交所固定收益成交查询" of the fixed-income deal and review lists. Both hand back the chosen
// units as their base combinations and a date range wholly before the business date as the
// history flag.

#include "framework/ui/templates/basemgntqrytemplate.h"

class TBcAsset;
class TBcDictionary;
class TBcFund;
class TBcMarket;
class TBcStockCode;
class TBcStockHolder;
class TKwDateTimePicker;
class TKwEdit;

namespace orders {

// What both dialogs share: the number box, the dates, the fund and unit pickers, the code box.
class TfrmCheckQryDlg : public TfrmBaseMgntQryTemplate {
    Q_OBJECT
public:
    TfrmCheckQryDlg(QWidget* Parent, const char* Name, const char* NumberLabel, const char* NumberKey, const char* FundKey,
                    const char* CodeKey);

    TKwEdit* edtExeNo;
    TKwDateTimePicker *kwdtpDateFrom, *kwdtpDateTo;
    TBcFund* bcfund;
    TBcAsset* bcAsset;
    TBcStockCode* BcStockCode;

    QString ModeText;
    bool HistoryFlag = false;
    QString CombiList;

    QString DateRangeRefusal();
    void btnOkClick();

protected:
    void FormShow() override;
    // Once the descendant's pickers are on the form.
    void FinishCreate();
    QFormLayout* form_;
};

class TfrmBulkEntrustQryDlg : public TfrmCheckQryDlg {
    Q_OBJECT
public:
    explicit TfrmBulkEntrustQryDlg(QWidget* Parent = nullptr);

    TBcDictionary* bcInvestType;
    TBcStockHolder* bcStockHolder;
    TBcMarket* bcMarketNo;
    TBcDictionary* bcDealStatus;

    void bcfundChange();

protected:
    void FormShow() override;
};

class TfrmFixedIncomeQryDlg : public TfrmCheckQryDlg {
    Q_OBJECT
public:
    explicit TfrmFixedIncomeQryDlg(QWidget* Parent = nullptr);

    // The asset units limited to the chosen funds, keeping the units chosen before.
    void bcfundValidate();

protected:
    void FormShow() override;
};

// 1 with the rows, the history flag and the combinations of the dialog on OK; -1 and a null
// packet otherwise, the flag and the combinations as they were.
int ShowBulkEntrustQueryDialog(TConditionPacket& Conditions, int PageKind, const QString& Mode, bool& HistoryFlag,
                               QString& CombiList);
int ShowFixedIncomeQueryDialog(TConditionPacket& Conditions, int PageKind, QString& CombiList, const QString& Mode,
                               bool& HistoryFlag);

}  // namespace orders
