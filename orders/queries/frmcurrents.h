#pragma once
// "资金流水查询": the operator's cash flows of today (tcurrents) or of a past range
// (thiscurrents), narrowed by account and unit.

#include "orders/queries/formmaindetailbase.h"

#include <QDate>

#include <functional>
#include <utility>

namespace orders {

class TfrmSearchFormCurrent;

class TfrmCurrents : public TfrmMainDetailBase {
    Q_OBJECT
public:
    explicit TfrmCurrents(QWidget* owner = nullptr);
    ~TfrmCurrents() override;

    TfrmSearchFormCurrent* SearchForm = nullptr;
    QString TableName;
    std::pair<QDate, QDate> LastRange;
    quint8 AccountMode = 1;
    std::function<QDate()> Today;

    void RunQuery(bool WithDialog);
    // The date item of the condition, by the dialog's dates and the last range.
    QString DateItem();

protected:
    void FormShow() override;

private:
    void setupUi();
    bool shown_ = false;
};

}  // namespace orders
