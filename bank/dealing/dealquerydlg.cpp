#include "bank/dealing/dealquerydlg.h"

#include "bank/dealing/dealmgntqry.h"
#include "framework/data/common/kwpublic.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/posttrade/deals/bulkinstrqrydlg.h"

#include <QFormLayout>

namespace bank {

TfrmDealQueryDlg::TfrmDealQueryDlg(QWidget* Parent) : TfrmBaseMgntQryTemplateEx(Parent)
{
    setObjectName(QStringLiteral("frmDealQueryDlg"));
    auto* form = new QFormLayout(pnlCtl);
    const auto picker = [&](TBaseControl* p, const char* Name, const char* Caption) {
        return AddConditionPicker(form, p, Name, Caption, true);
    };
    // The dates are kept for the history switch, not shown.
    const auto date = [&](const char* Name, const char* Key, const char* Caption) {
        TKwDateTimePicker* d = AddConditionDate(form, Name, Key, Caption);
        d->hide();
        form->labelForField(d)->hide();
        return d;
    };
    kwdtpDateFrom = date("kwdtpDateFrom", "a.l_date|>=|0", "指令日期:");
    kwdtpDateTo = date("kwdtpDateTo", "a.l_date|<=|0", "到:");
    edtInstrDailyNo = AddConditionNumber(form, "edtInstrDailyNo", "a.l_daily_instruction_no|=|0", "指令序号:", 1);
    fmFund = new TBcFund(pnlCtl);
    fmFund->MarketLimit = QStringLiteral("5");
    picker(fmFund, "fmFund", "账户");
    fmStockCode = new TBcStockCode(pnlCtl);
    fmStockCode->setObjectName(QStringLiteral("fmStockCode"));
    fmStockCode->SetCaptionCode(QStringLiteral("证券代码"));
    fmStockCode->SetCaptionName(QStringLiteral("证券名称"));
    fmStockCode->SetMarketLimit(QStringLiteral("5"));
    fmStockCode->SetSearchBtnVisible(false);
    fmStockCode->SetAllowEmpty(true);
    form->addRow(fmStockCode);
    fmStockType = new TBcStockType(pnlCtl);
    fmStockType->MarketNo = QStringLiteral("5");
    picker(fmStockType, "fmStockType", "证券类别");
    fmMixedType = new TBcDictionary(pnlCtl);
    fmMixedType->DictionaryNo = QStringLiteral("10073");
    picker(fmMixedType, "fmMixedType", "杂项分类");
    fmBusinClass = new TBcDictionary(pnlCtl);
    fmBusinClass->DictionaryNo = QStringLiteral("40396");
    picker(fmBusinClass, "fmBusinClass", "业务分类");
    fmEntrustDirection = new TBcEntrustDirection(pnlCtl);
    fmEntrustDirection->MarketNo = QStringLiteral("5");
    picker(fmEntrustDirection, "fmEntrustDirection", "委托方向");
    fmTradeRival = picker(new TBaseControl(pnlCtl), "fmTradeRival", "交易对手");
    fmOperator = new TBcOperator(pnlCtl);
    picker(fmOperator, "fmOperator", "下达人");
    fmAsset = new TBcAsset(pnlCtl);
    fmAsset->MarketLimit = QStringLiteral("5");
    picker(fmAsset, "fmAsset", "单元");
    // Either date's tick goes to the other; the end date checks the range.
    orders::LinkQueryDates(this, kwdtpDateFrom, kwdtpDateTo,
                           [this] { return orders::QueryDateRangeRefusal(fmFund->GetValue(), kwdtpDateFrom, kwdtpDateTo); });
    resize(460, 420);
}

void TfrmDealQueryDlg::PrepareShowA()
{
    FLoading = true;
    for (TBaseControl* p : std::initializer_list<TBaseControl*>{fmBusinClass, fmFund, fmAsset, fmStockType, fmMixedType,
                                                                fmEntrustDirection, fmOperator})
        p->RefreshItems();
    FillRivalPicker(fmTradeRival);
    QStringList rivals = fmTradeRival->Items();
    rivals.prepend(QStringLiteral("0|没有指定交易对手的指令|1|0"));
    fmTradeRival->SetItems(rivals);
    const QDate today = QDate::fromString(QString::number(GetBusinessDate()), QStringLiteral("yyyyMMdd"));
    for (TKwDateTimePicker* d : {kwdtpDateFrom, kwdtpDateTo}) {
        d->setDate(today);
        d->SetChecked(false);
    }
    // The review page has no miscellaneous classes.
    const bool review = FConfigKey.endsWith(QLatin1Char('2'));
    fmMixedType->setVisible(!review);
}

void TfrmDealQueryDlg::PrepareShowB()
{
    FLoading = false;
    if (!fmMixedType->isHidden())
        fmMixedType->SetValue(FMixedTypes);
}

QString TfrmDealQueryDlg::ResultSuffix() const
{
    const bool history = orders::QueryDatesInHistory(fmFund->GetValue(), kwdtpDateFrom, kwdtpDateTo);
    const QString classes = !fmMixedType->isHidden() ? fmMixedType->GetValue() : QString();
    return QLatin1Char('~') + (history ? QStringLiteral("HisQuery") : QStringLiteral("CurQuery")) + QLatin1Char('~') +
           classes;
}

int ShowDealQueryDlg(QString& Condition, const TQueryDlgParams& Params, const QStringList& SqlParams,
                     const QString& MixedTypes)
{
    return ShowConditionDialog<TfrmDealQueryDlg>(Condition, Params, SqlParams, MixedTypes);
}

}  // namespace bank
