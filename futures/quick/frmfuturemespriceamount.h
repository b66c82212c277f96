#pragma once
// "交易策略" of the futures desk: the trade-strategy editor over the futures desk's strategies,
// with the amount modes and price modes a futures order takes, and the model unit and value of
// the single-unit amount mode.

#include "orders/multiaccount/frmmespriceamount.h"

namespace futures {

class TfrmFutureMESPriceAmount : public orders::TfrmMESPriceAmount {
    Q_OBJECT
public:
    explicit TfrmFutureMESPriceAmount(QWidget* owner = nullptr);

    TBaseControl* bcModelFundId;
    TBcEdit* bcModelFundValue;

    bool ShowStrategyDetail() override;
    void SetDetailReadOnly(bool Lock) override;
    void ClearStrategyDetail() override;
    // The distributions of the amount mode and the model inputs they take.
    void ShowModelFundInputs();

protected:
    void FillModelFund(orders::TTRADESTRATEGY& Rule) const override;
};

}  // namespace futures
