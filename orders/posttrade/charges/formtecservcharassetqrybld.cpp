/*
 * Gives the unit page its date range dialog, with at most 5 days between start and end.
 */
#include "orders/posttrade/charges/formtecservcharassetqrybld.h"

#include "framework/ui/pickers/kwbasectrls.h"

#include <QLabel>

namespace orders {

TTfmTecServCharAssetQryBuil::TTfmTecServCharAssetQryBuil(QWidget* parent)
    : TServChargeRangeDialog(QStringLiteral("kwdtmpckrDateStart"), QStringLiteral("kwdtmpckrDateEnd"),
                             TRangeRules{5, false, "不能查询当前日期或之后的数据。"}, parent)
{
    setObjectName(QStringLiteral("TfmTecServCharAssetQryBuil"));
    SetCaption(QStringLiteral("查询条件设置"));
    lblTitleDetail->setText(QStringLiteral("单元级技术服务费查条件设置"));
    // Comes last because it fills the controls and stores the defaults as accepted.
    FormCreate();
}

}  // namespace orders
