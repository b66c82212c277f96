#pragma once
// The unit page's dialog: up to 5 days before today (its rows are security by security).

#include "orders/posttrade/charges/formquerybuilderbase.h"

namespace orders {

class TTfmTecServCharAssetQryBuil : public TServChargeRangeDialog {
    Q_OBJECT
public:
    explicit TTfmTecServCharAssetQryBuil(QWidget* parent = nullptr);
};

}  // namespace orders
