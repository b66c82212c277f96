#pragma once
// "期现套利行情查询": the index futures the operator picked in "行情设置", each with its live
// quote and its basis against the underlying.

#include "orders/spread/spreadquoteboard.h"

#include <functional>

namespace orders {

class TfrmSpreadHQQuery : public TSpreadQuoteBoard {
    Q_OBJECT
public:
    explicit TfrmSpreadHQQuery(TfrmSpreadingTrade* Host);

    // The inter code of a double-clicked contract.
    std::function<void(const QString&)> OnContractChosen;

    QString CellText(int Row, const QString& Field) const override;
    QColor CellColor(int Row, const QString& Field) const override;
    bool CellBold(const QString& Field) const override;

    void LoadSelection() override;
    void dbgBaseHQDblClick() override;
    void btnDefineStockClick() override;

protected:
    void ApplyQuote(const RQHRealTime& Quote) override;
    QString LineKey(int Row) const override { return TextAt(Row, "vc_inter_code"); }

private:
    // Writes the current line with its basis.
    void PostLine();
    double TargetPrice(const QString& TargetCode);

    QString targetCode_;
    double targetPrice_ = 0;
    bool targetRead_ = false;
};

}  // namespace orders
