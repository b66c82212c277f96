#pragma once
// The account page's dialog: up to 31 days before today.

#include "orders/posttrade/charges/formquerybuilderbase.h"

namespace orders {

class TfmTecServCharFundQryBuil : public TServChargeRangeDialog {
    Q_OBJECT
public:
    explicit TfmTecServCharFundQryBuil(QWidget* parent = nullptr);
};

}  // namespace orders
