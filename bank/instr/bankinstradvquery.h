#pragma once
// The advanced query of "指令管理": funds, units, investment types, a security, directions and a
// repo-days range for the list, and the instruction date that chooses today's tables or the
// history ones.

#include "orders/queries/frmsearchformbase.h"

class QLabel;
class TBcAsset;
class TBcDictionary;
class TBcEntrustDirection;
class TBcFund;
class TBcStockCode;
class TKwDateTimePicker;
class TKwEdit;

namespace bank {

// The chosen values as the list statement's condition: a leading blank, then each set part in
// order; every typed value a quoted literal (inner quotes doubled) or a whole number.
struct TBankAdvValues {
    QString Funds = {}, Assets = {}, InvestTypes = {}, ReportCode = {}, Directions = {}, DayBegin = {}, DayEnd = {};
    bool HasSecurity = false;
};
QString BuildBankAdvCondition(const TBankAdvValues& Values);

class TfrmBankInstrMgntAdvQuery : public orders::TfrmSearchFormBase {
    Q_OBJECT
public:
    TfrmBankInstrMgntAdvQuery(QWidget* Owner, const QString& BusinClass);

    const QString FBusinClass;
    QLabel *lbl1, *lbl2, *lbl3, *lbl4;
    TKwDateTimePicker* kwInstrDate;
    TBcFund* bcFund;
    TBcAsset* bcAsset;
    TBcDictionary* bcInvestType;
    TBcStockCode* bcStokeCode;
    TBcEntrustDirection* bcEntrustDirection;
    TKwEdit *edtDayBegin, *edtDayEnd;

    void InitSearchForm() override;
    void ResetConditions() override;
    void LoadConditions() override;
    bool CheckConditions() override;
    void bcFundChange();
    // The condition of the controls as they stand.
    QString Condition() const;
    int PickedDate() const;

protected:
    void FormShow() override;
};

}  // namespace bank
