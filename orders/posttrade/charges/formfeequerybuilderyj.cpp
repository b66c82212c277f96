/*
 * Sets up the commission page's condition dialog and takes the unit picker out where account mode
 * 1 applies.
 */
#include "orders/posttrade/charges/formfeequerybuilderyj.h"

#include "framework/ui/pickers/kwbasectrls.h"

#include <QLabel>

namespace orders {

TfmFormFeeQueryBuilderYJ::TfmFormFeeQueryBuilderYJ(QWidget* parent)
    : TServChargeRangeDialog(QStringLiteral("dtpDateStart"), QStringLiteral("dtpDateEnd"),
                             TRangeRules{31, true, "不能查询当日之后的数据。"}, parent)
{
    setObjectName(QStringLiteral("fmFormFeeQueryBuilderYJ"));
    SetCaption(QStringLiteral("佣金查询条件设置"));
    lblTitleDetail->setText(QStringLiteral("佣金查询条件明细设置"));
    FormCreate();
}

void TfmFormFeeQueryBuilderYJ::PrepareLayout()
{
    if (AccountMode == 1) {
        // Asks whether the picker itself is hidden, even before the dialog is shown, so the height
        // shrinks by 28 once and not on every call.
        if (bcAsset->isVisibleTo(this)) {
            bcAsset->hide();
            bcAsset->move(bcAsset->x(), -1000);
            SetClientSize(ClientWidth(), ClientHeight() - 28);
        }
    } else {
        bcAsset->show();
    }
}

}  // namespace orders
