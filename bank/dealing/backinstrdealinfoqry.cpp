/*
 * Builds a condition dialog on the shared deal query base: each picker or date is registered with
 * a "field|operator" key that names the column it filters. The constructor adds the controls,
 * closes the list and sets the dates; ShowBackInstrDeadInfoQry then hands the dialog to
 * ShowDealQry, and DateRefusal supplies the check on the dates. The dates and that check share
 * ServerDate.
 */
#include "bank/dealing/backinstrdealinfoqry.h"

#include "bank/dealing/dealmgntqry.h"
#include "bank/dealing/dealrules.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"

#include <QFormLayout>
#include <QPushButton>

namespace bank {

TfrmBackInstrDeadInfoQry::TfrmBackInstrDeadInfoQry(QWidget* Parent) : TDealQryBase(Parent, "a.l_fund_id|>", "l_asset_id|>")
{
    setObjectName(QStringLiteral("frmBackInstrDeadInfoQry"));
    SetCaption(QStringLiteral("交易汇总查询"));
    lblTitle->setText(QStringLiteral("交易汇总查询"));
    lblTitleDetail->setText(QStringLiteral("设置交易汇总查询的详细条件"));
    AddTradeRival();
    BcStockType1 = new TBcStockType(pnlCtl);
    BcStockType1->MarketNo = QStringLiteral("5");
    AddPicker(BcStockType1, "BcStockType1", "证券类别", "c_stock_type|>");
    bcType = new TBcDictionary(pnlCtl);
    bcType->DictionaryNo = QStringLiteral("40396");
    AddPicker(bcType, "bcType", "业务分类", "a.C_BUSIN_CLASS|>");
    bcAllType = new TBcDictionary(pnlCtl);
    bcAllType->DictionaryNo = QStringLiteral("10073");
    AddPicker(bcAllType, "bcAllType", "杂项分类", "vc_mixed_type|>");
    // The key splits at the bar into column and comparison, so the two pickers of a range carry
    // the same column, once with >= and once with <=. Both ends are therefore inclusive.
    kwDealDate = AddTickedDatePicker(pnlCtl, form_, "kwDealDate", QStringLiteral("d.l_date|>="),
                                     QStringLiteral("成交日期:"));
    kwDealDateTo = AddTickedDatePicker(pnlCtl, form_, "kwDealDateTo", QStringLiteral("d.l_date|<="), QStringLiteral("到:"));
    kwSettleDate = AddTickedDatePicker(pnlCtl, form_, "kwSettleDate", QStringLiteral("a.l_first_settle_date|>="),
                                       QStringLiteral("首次交割日:"));
    kwSettleDateTo = AddTickedDatePicker(pnlCtl, form_, "kwSettleDateTo", QStringLiteral("a.l_first_settle_date|<="),
                                         QStringLiteral("到:"));
    FinishConditions();
    FillRivalPicker(bsTradeRival);
    ServerDate = GetSystemDateTime().date();
    // DateRefusal compares unticked dates as well, so both ends of a range have to start on the
    // same day; otherwise an untouched range could already be refused.
    for (TKwDateTimePicker* d : {kwDealDate, kwDealDateTo, kwSettleDate, kwSettleDateTo}) {
        d->setDate(ServerDate);
        d->SetChecked(false);
    }
}

QString TfrmBackInstrDeadInfoQry::DateRefusal() const
{
    // The dates are compared whatever their boxes say; a refusal keeps the dialog open.
    return DealInfoQueryDateRefusal(kwDealDate->date(), kwDealDateTo->date(), kwSettleDate->date(), kwSettleDateTo->date(),
                                    ServerDate);
}

// The dialog lives just for this call, so whatever the caller needs has to be in Conditions before
// the return.
int ShowBackInstrDeadInfoQry(TConditionPacket& Conditions, int PageKind)
{
    TfrmBackInstrDeadInfoQry dialog;
    return ShowDealQry(dialog, Conditions, PageKind);
}

}  // namespace bank
