#pragma once
// "单元技术服务费查询": the back office's technical service fee records security by security,
// row by row or with a total row per date, account or unit; codes and quantities masked.

#include "orders/posttrade/charges/servchargefeepage.h"

namespace orders {

class TfmFormTchServCharAsset : public TServChargeFeePage {
    Q_OBJECT
public:
    explicit TfmFormTchServCharAsset(QWidget* parent = nullptr);

protected:
    QString QueryName() const override { return QStringLiteral("TechServiceFeeList"); }
    QString OrderList() const override;
    TServChargeRangeDialog* MakeDialog() override;
    void BuildTree(TDBTreeNode* Root) override;
    void ApplyDimensionColumns() override;
};

}  // namespace orders
