#pragma once
// "持仓查询条件设置": the funds, asset units, markets, security and date range a position
// query is restricted to.

#include "framework/ui/forms/ubasedialogform.h"

#include <QDate>

class TBcAsset;
class TBcFund;
class TBcMarket;
class TBcStockCode;
class TKwDateTimePicker;

namespace orders {

class TfrmSearchFormUnitStock : public TBaseDialogFrm {
    Q_OBJECT
public:
    explicit TfrmSearchFormUnitStock(QWidget* owner);

    void SetDetailTitle(const QString& Text);

    // Comma-separated keys of the chosen items, empty when none.
    QString FundKeys() const;
    QString AssetKeys() const;
    QString MarketKeys() const;
    // The chosen security's internal code, empty when none.
    QString InterCode() const;
    QDate DateBegin() const;
    QDate DateEnd() const;

    TBcFund* bcFund;
    TBcAsset* bcAsset;
    TBcMarket* bcMarket;
    TBcStockCode* bcStockCode;
    TKwDateTimePicker* dtpDateBegin;
    TKwDateTimePicker* dtpDateEnd;

private:
    void setupUi();
};

}  // namespace orders
