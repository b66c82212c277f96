/*
 * Gives the account page its date range dialog, with at most 31 days between start and end.
 */
#include "orders/posttrade/charges/formtecservcharfundqrybld.h"

#include "framework/ui/pickers/kwbasectrls.h"

#include <QLabel>

namespace orders {

TfmTecServCharFundQryBuil::TfmTecServCharFundQryBuil(QWidget* parent)
    : TServChargeRangeDialog(QStringLiteral("kwdtmpckrDateStart"), QStringLiteral("kwdtmpckrDateEnd"),
                             TRangeRules{31, false, "不能查询当前日期或之后的数据。"}, parent)
{
    setObjectName(QStringLiteral("fmTecServCharFundQryBuil"));
    SetCaption(QStringLiteral("查询条件设置"));
    lblTitleDetail->setText(QStringLiteral("账户级技术服务费查条件设置"));
    // Runs last, when Today and the pickers it reads are in place.
    FormCreate();
}

}  // namespace orders
