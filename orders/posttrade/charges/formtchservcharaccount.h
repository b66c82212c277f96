#pragma once
// "账户级技术服务费": the back office's technical service fees summed per trade date, account
// and unit, row by row or in two levels with subtotal rows (date then account, account then
// date, account then unit).

#include "orders/posttrade/charges/servchargefeepage.h"

namespace orders {

class TfmFormTchServCharAccount : public TServChargeFeePage {
    Q_OBJECT
public:
    explicit TfmFormTchServCharAccount(QWidget* parent = nullptr);

protected:
    QString QueryName() const override { return QStringLiteral("TechServiceFeeSum"); }
    QString OrderList() const override;
    TServChargeRangeDialog* MakeDialog() override;
    void BuildTree(TDBTreeNode* Root) override;
    void ApplyDimensionColumns() override;
};

}  // namespace orders
