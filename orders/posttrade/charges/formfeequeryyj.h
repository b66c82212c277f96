#pragma once
// "佣金统计": per asset unit and trade day the commission charged, the actual commission and
// their difference, for the day and cumulated. The back office keeps cumulated totals in its
// asset-day tables at each day's initialization; the page reads them through "QueryYj"
// (history, and the day table for the latest day), turns consecutive totals into day values
// and labels each row with the trade day it covers.

#include "orders/posttrade/charges/basedataqueryasynch.h"
#include "orders/posttrade/charges/tecservchargepublic.h"

#include <functional>
#include <vector>

class QLabel;

namespace orders {

class TfmFormFeeQueryBuilderYJ;

class TfmFormFeeQueryYJ : public TfmBaseDataQueryAsynch {
    Q_OBJECT
public:
    explicit TfmFormFeeQueryYJ(QWidget* parent = nullptr);
    ~TfmFormFeeQueryYJ() override;

    TKWQuery* kwqryCurrent;
    TKWQuery* kwqryHistory;
    QLabel* pnlTopInfo;
    TfmFormFeeQueryBuilderYJ* ConditionDialog = nullptr;
    QString Conditions;
    int AccountMode = 1;
    bool QueryCurrent = true;
    int BaseDay = 0;
    // The business date (yyyymmdd); tests pin it.
    std::function<int()> Today;

    QString BuildConditions();
    void RefreshData() override;
    void LoadData();
    void kwbtnQueryClick();
    void kwbtnRefreshClick();
    // The ids of the funds the operator may query, joined by ","; "0" for none.
    QString QueryRightFunds() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceNote();
    // The unit columns by the account mode and, in mode 1, by the rows shown.
    void ShowUnitColumns();
    std::vector<TCommissionRow> ReadTotals(TKWQuery* Query) const;
    void ShowRows(const std::vector<TCommissionRow>& Rows);
    QString QueryYjCondition(const char* Table, const QString& Condition) const;
};

}  // namespace orders
