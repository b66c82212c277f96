#pragma once
// The commission page's dialog: up to 31 days, never mixing today with history; a company
// without the unit level (account mode 1) gets no unit picker.

#include "orders/posttrade/charges/formquerybuilderbase.h"

namespace orders {

class TfmFormFeeQueryBuilderYJ : public TServChargeRangeDialog {
    Q_OBJECT
public:
    explicit TfmFormFeeQueryBuilderYJ(QWidget* parent = nullptr);
    void PrepareLayout() override;
};

}  // namespace orders
