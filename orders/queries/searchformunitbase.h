#pragma once
// The base of the unit query windows' condition dialogs (entrusts, deals): accounts and units,
// a security with the directions it allows, traders and a date range of at most 30 days that
// never mixes today with past days.

#include "orders/queries/frmsearchformbase.h"

#include <QDate>

#include <functional>

class QLabel;
class TBcAsset;
class TBcEntrustDirection;
class TBcFund;
class TBcStockCode;
class TBcTradeOp;
class TKwDateTimePicker;

namespace orders {

class TfrmSearchFormUnitBase : public TfrmSearchFormBase {
    Q_OBJECT
public:
    // Today: the cached server date; a test pins it before the dialog is made.
    TfrmSearchFormUnitBase(QWidget* owner, std::function<QDate()> Today);

    TBcFund* bcFund;
    TBcAsset* bcAsset;
    TBcStockCode* bcStockCode;
    TBcTradeOp* bcTradeOp;
    QWidget* pnlDateBegin;
    QLabel* lblDateBegin;
    TKwDateTimePicker* dtpDateBegin;
    QWidget* pnlDateEnd;
    QLabel* lblDateEnd;
    TKwDateTimePicker* dtpDateEnd;
    TBcEntrustDirection* bcEntrustDir;
    // The keys of every listed account, comma-joined.
    QString AllFunds;

    // The accounts and units, the traders, the directions and today in both dates.
    void LoadConditions() override;
    bool CheckConditions() override;
    void bcFundChange();
    void bcStockCodeValidate();

    QDate Today() const { return today_(); }

protected:
    static constexpr int kPickerWidth = 203, kPickerHeight = 22;

    // The pickers of the condition area at their places, in the dialog's tab order.
    template <typename Picker>
    void AddPicker(Picker*& P, const char* Name, const QString& Caption, int Left, int Top)
    {
        AddConditionPicker(P, Name, Caption, Left, Top, kPickerWidth, kPickerHeight);
    }
    void AddFundPickers();
    void AddStockCodePicker(int Top);
    void AddDatePickers(int BeginTop, int EndTop);

private:
    std::function<QDate()> today_;
};

}  // namespace orders
