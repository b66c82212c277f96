#pragma once
// "持仓查询" of the listed-fund desk: the operator's holdings of funds of type "F"; a double
// click hands the row's unit and security to the ticket.

#include "orders/queries/formmaindetailbase.h"

#include <QString>

#include <functional>

namespace orders {

class TfrmFundStockInfo : public TfrmMainDetailBase {
    Q_OBJECT
public:
    explicit TfrmFundStockInfo(QWidget* owner = nullptr);
    ~TfrmFundStockInfo() override;

    // Runs the query again; a failure keeps what the grid had.
    void RefreshHoldings();
    // The ticket's hook: the double-clicked row's unit and inter code.
    std::function<void(QObject* Sender, int AssetId, const QString& InterCode)> OnHoldingSelect;
    void HoldingDblClick();

    // The condition the query runs with.
    static QString HoldingsCondition(const QString& OperatorNo);

protected:
    void FormShow() override;

private:
    void setupUi();
};

}  // namespace orders
