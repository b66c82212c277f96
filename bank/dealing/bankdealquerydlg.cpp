/*
 * Lets the user narrow the deal summary by number, dates and pickers, and passes two of the picker
 * values on as a suffix. The template calls the two prepare steps around its own loading: the
 * first fills the items and resets the dates, the second puts the chosen classes back. FLoading
 * spans the two, so that values set in between do not refill the counterparties.
 */
#include "bank/dealing/bankdealquerydlg.h"

#include "bank/dealing/dealmgntqry.h"
#include "bank/dealing/dealquerydlg.h"
#include "framework/data/common/kwpublic.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/posttrade/deals/bulkinstrqrydlg.h"

#include <QFormLayout>

namespace bank {

namespace {

// Only with both ends ticked: an end before its start is refused.
QString RangeRefusal(TKwDateTimePicker* From, TKwDateTimePicker* To, const char* What)
{
    // The same day at both ends passes: the 5th to the 5th is accepted, the 5th to the 4th
    // refused. An empty string means no objection.
    if (!From->Checked() || !To->Checked() || To->date() >= From->date())
        return QString();
    return QStringLiteral("交易信息汇总查询条件中") + QString::fromUtf8(What) +
           QStringLiteral("范围不符合要求(结束日期早于开始日期)！");
}

}  // namespace

TfrmBankDealQueryDlg::TfrmBankDealQueryDlg(QWidget* Parent) : TfrmBaseMgntQryTemplateEx(Parent)
{
    setObjectName(QStringLiteral("frmBankDealQueryDlg"));
    auto* form = new QFormLayout(pnlCtl);
    edtInstrDailyNo = AddConditionNumber(form, "edtInstrDailyNo", "a.l_daily_instruction_no", "指令序号:", 0);
    const auto date = [&](const char* Name, const char* Key, const char* Caption) {
        return AddConditionDate(form, Name, Key, Caption);
    };
    // Unlike the dates, the pickers are added without a column key.
    const auto picker = [&](TBaseControl* p, const char* Name, const char* Caption, bool Multi) {
        return AddConditionPicker(form, p, Name, Caption, Multi);
    };
    dtpDealDate = date("dtpDealDate", "a.l_date|>=", "成交日:");
    dtpDealDateTo = date("dtpDealDateTo", "a.l_date|<=", "到:");
    dtpSettleDate = date("dtpSettleDate", "a.l_first_settle_date|>=", "首次交割日:");
    dtpSettleDateTo = date("dtpSettleDateTo", "a.l_first_settle_date|<=", "到:");
    fmFundID = new TBcFund(pnlCtl);
    picker(fmFundID, "fmFundID", "账户", false);
    fmEntrustDir = new TBcEntrustDirection(pnlCtl);
    fmEntrustDir->MarketNo = QStringLiteral("5");
    picker(fmEntrustDir, "fmEntrustDir", "委托方向", true);
    fmTradeRival = picker(new TBaseControl(pnlCtl), "fmTradeRival", "交易对手", true);
    fmBusinClass = new TBcDictionary(pnlCtl);
    fmBusinClass->DictionaryNo = QStringLiteral("40396");
    picker(fmBusinClass, "fmBusinClass", "业务分类", true);
    fmStockType = new TBcStockType(pnlCtl);
    fmStockType->MarketNo = QStringLiteral("5");
    picker(fmStockType, "fmStockType", "证券类别", true);
    fmMixedType = new TBcDictionary(pnlCtl);
    fmMixedType->DictionaryNo = QStringLiteral("10073");
    picker(fmMixedType, "fmMixedType", "杂项分类", true);
    // The ends of a range tick together; the end checks the range.
    orders::LinkQueryDates(this, dtpDealDate, dtpDealDateTo,
                           [this] { return RangeRefusal(dtpDealDate, dtpDealDateTo, "成交日期"); });
    orders::LinkQueryDates(this, dtpSettleDate, dtpSettleDateTo,
                           [this] { return RangeRefusal(dtpSettleDate, dtpSettleDateTo, "首次交割日期"); });
    // The counterparties are filled again after a change of fund or direction. During loading this
    // is skipped, because PrepareShowA fills them itself once both pickers are refreshed.
    for (TBaseControl* p : std::initializer_list<TBaseControl*>{fmFundID, fmEntrustDir})
        p->OnValidate = [this](QObject*, bool&) {
            // the counterparties' items again, the chosen ones kept
            if (!FLoading)
                FillRivalPicker(fmTradeRival);
        };
    resize(460, 440);
}

// Leaves FLoading set on purpose; PrepareShowB clears it.
void TfrmBankDealQueryDlg::PrepareShowA()
{
    FLoading = true;
    for (TBaseControl* p : std::initializer_list<TBaseControl*>{fmBusinClass, fmFundID, fmEntrustDir})
        p->RefreshItems();
    // Emptied before the fill, which keeps chosen items and would otherwise carry over the choice
    // of an earlier show.
    fmTradeRival->SetValue(QString());
    FillRivalPicker(fmTradeRival);
    // The business date is a number such as 20240105; its eight digits are parsed as year, month
    // and day.
    const QDate today = QDate::fromString(QString::number(GetBusinessDate()), QStringLiteral("yyyyMMdd"));
    for (TKwDateTimePicker* d : {dtpDealDate, dtpDealDateTo, dtpSettleDate, dtpSettleDateTo}) {
        d->setDate(today);
        d->SetChecked(false);
    }
    fmStockType->RefreshItems();
    fmMixedType->RefreshItems();
}

void TfrmBankDealQueryDlg::PrepareShowB()
{
    FLoading = false;
    // Has to follow the refresh of the items in PrepareShowA, so that the classes are set against
    // the current list.
    fmMixedType->SetValue(FMixedTypes);
}

QString TfrmBankDealQueryDlg::ResultSuffix() const
{
    // Both marks are written even when nothing is chosen, so the second part can be found by its
    // position.
    return QLatin1Char('#') + fmMixedType->GetValue() + QLatin1Char('#') + fmStockType->GetValue();
}

int ShowBankDealQueryDlg(QString& Condition, const TQueryDlgParams& Params, const QStringList& SqlParams,
                         const QString& MixedTypes)
{
    return ShowConditionDialog<TfrmBankDealQueryDlg>(Condition, Params, SqlParams, MixedTypes);
}

}  // namespace bank
