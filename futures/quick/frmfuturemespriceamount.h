#pragma once
// "交易策略" of the futures desk: the trade-strategy editor over the futures desk's strategies,
// with the amount modes and price modes a futures order takes.

#include "orders/multiaccount/frmmespriceamount.h"

namespace futures {

class TfrmFutureMESPriceAmount : public orders::TfrmMESPriceAmount {
    Q_OBJECT
public:
    explicit TfrmFutureMESPriceAmount(QWidget* owner = nullptr);
};

}  // namespace futures
