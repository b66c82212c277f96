#pragma once
// "产品个股指令": the multi-account instruction form one level up. Its rows are the units of
// the products (account groups) the operator may trade the security in, grouped by product;
// it has no end date, its trader is always shown, and the amount and target value of a row
// may be typed. Everything else is TfrmMultiFunds.

#include "instructions/forms/multifunds.h"

namespace instructions {

class TfrmProductInstr : public TfrmMultiFunds {
    Q_OBJECT
public:
    explicit TfrmProductInstr(QWidget* owner = nullptr);

    QString GroupKeyField() const override { return QStringLiteral("L_GROUP_ID"); }
    QString GroupNameField() const override { return QStringLiteral("vc_group_name"); }
    void BuildFundListSql(TKwDataSet& Query) const override;
    QString LockSection() const override { return QStringLiteral("TfrmProductInstr"); }
    QString ParameterSection() const override { return QStringLiteral("Product_Instr"); }
    QString NoRowsMessage() const override { return QStringLiteral("无指令可下达!"); }
    QString TraderLacksRightsMessage() const override
    {
        return QStringLiteral("缺少相应的单元权限，请维护好权限再下达指令");
    }
    bool ChecksEndDate() const override { return false; }
    QString AvailabilityColumns() const override
    {
        return QStringLiteral("产品序号|60^产品名称|80^单元编号|80^单元名称|80^可用信息|250");
    }
    bool HoldsOkWhileIssuing() const override { return false; }
    const char* GroupRatioField() const override { return "EN_CURRENT_PRODUCT_RATIO"; }
    void ShowParameterDialog() override;
};

}  // namespace instructions
