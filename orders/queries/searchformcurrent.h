#pragma once
// "流水查询条件设置": the date range (or one date), account, unit and group of a cash-flow
// query, with its checks; and the condition text of "Cash_QueryTcurrents".

#include "orders/queries/frmsearchformbase.h"

#include <QDate>

#include <functional>

class QLabel;
class TBcAccountGroup;
class TBcAsset;
class TBcFund;
class TKwDateTimePicker;

namespace orders {

// The dialog's check against today: empty when the dates may be queried, else the message.
QString CheckCurrentsRange(const QDate& Begin, const QDate& End, const QDate& Today, bool SingleDate);

// The items of "Cash_QueryTcurrents", each closed by 0x01 but the last. Fund and unit lists
// must be integers (KwError otherwise).
QString CurrentsCondition(const QString& Table, const QString& Operator, const QString& DateItem, const QString& Funds,
                          const QString& Assets);

class TfrmSearchFormCurrent : public TfrmSearchFormBase {
    Q_OBJECT
public:
    explicit TfrmSearchFormCurrent(QWidget* owner, std::function<QDate()> Today = {});

    QLabel* lblDateBegin;
    TKwDateTimePicker* dtpDateBegin;
    QLabel* lblDateEnd;
    TKwDateTimePicker* dtpDateEnd;
    TBcFund* bcFund;
    TBcAccountGroup* bcGroup;
    TBcAsset* bcAsset;
    int Option = 0;
    bool SingleDateMode = false;

    void SetOption(int Value) { Option = Value; }
    void SetSingleDateMode(bool Value) { SingleDateMode = Value; }

    void InitSearchForm() override;
    void ResetConditions() override;
    void LoadConditions() override;
    bool CheckConditions() override;
    void bcFundChange();
    void bcGroupChange();
    QDate Today() const { return today_(); }

protected:
    void FormShow() override;

private:
    std::function<QDate()> today_;
};

}  // namespace orders
