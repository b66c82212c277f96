/*
 * Builds the dialog that gathers the conditions of a position query: funds, asset units, markets,
 * a stock code and a date range. The constructor creates the controls, sets both dates and fills
 * the pickers, so the getters can be read as soon as it returns. They read the controls at the
 * time of the call and no copy is kept, so the dialog must still exist when they are used.
 */
#include "orders/services/views/formsearchformunitstock.h"

#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"

#include <QLabel>

namespace orders {

TfrmSearchFormUnitStock::TfrmSearchFormUnitStock(QWidget* owner) : TBaseDialogFrm(owner)
{
    setupUi();
}

void TfrmSearchFormUnitStock::setupUi()
{
    setObjectName(QStringLiteral("frmSearchFormUnitStock"));
    SetCaption(QStringLiteral("持仓查询条件设置"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetClientSize(420, 330);
    QWidget* area = pnlMainArea;
    // Gives the one-line pickers the same left edge and size; only the vertical position varies,
    // in steps of 30.
    const auto place = [](QWidget* w, int y) { w->setGeometry(24, y, 360, 22); };
    bcFund = new TBcFund(area);
    bcFund->setObjectName(QStringLiteral("bcFund"));
    bcFund->SetCaption(QStringLiteral("基金"));
    bcFund->SetMultiSelect(true);
    place(bcFund, 12);
    bcAsset = new TBcAsset(area);
    bcAsset->setObjectName(QStringLiteral("bcAsset"));
    bcAsset->SetCaption(QStringLiteral("资产单元"));
    bcAsset->SetMultiSelect(true);
    place(bcAsset, 42);
    bcMarket = new TBcMarket(area);
    bcMarket->setObjectName(QStringLiteral("bcMarket"));
    bcMarket->SetCaption(QStringLiteral("交易市场"));
    bcMarket->SetMultiSelect(true);
    place(bcMarket, 72);
    bcStockCode = new TBcStockCode(area);
    bcStockCode->setObjectName(QStringLiteral("bcStockCode"));
    bcStockCode->setGeometry(24, 102, 360, 48);
    auto* lblBegin = new QLabel(QStringLiteral("开始日期"), area);
    lblBegin->setGeometry(24, 164, 56, 22);
    dtpDateBegin = new TKwDateTimePicker(area);
    dtpDateBegin->setObjectName(QStringLiteral("dtpDateBegin"));
    dtpDateBegin->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpDateBegin->setGeometry(84, 164, 110, 22);
    auto* lblEnd = new QLabel(QStringLiteral("结束日期"), area);
    lblEnd->setGeometry(210, 164, 56, 22);
    dtpDateEnd = new TKwDateTimePicker(area);
    dtpDateEnd->setObjectName(QStringLiteral("dtpDateEnd"));
    dtpDateEnd->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpDateEnd->setGeometry(270, 164, 110, 22);
    // Read once, so both dates agree even when midnight passes meanwhile; the default range is
    // that single day.
    const QDate today = GetSystemDateTime().date();
    dtpDateBegin->setDate(today);
    dtpDateEnd->setDate(today);
    // Cast to the common base because the list needs one element type; the stock code picker is
    // not among those refreshed here.
    for (TBaseControl* picker :
         {static_cast<TBaseControl*>(bcFund), static_cast<TBaseControl*>(bcAsset), static_cast<TBaseControl*>(bcMarket)})
        picker->RefreshItems();
}

void TfrmSearchFormUnitStock::SetDetailTitle(const QString& Text)
{
    lblTitleName->setText(Text);
    // Fits the label to the new text, which may be longer than the one it was sized for.
    lblTitleName->adjustSize();
}

QString TfrmSearchFormUnitStock::FundKeys() const
{
    return bcFund->GetValue();
}
QString TfrmSearchFormUnitStock::AssetKeys() const
{
    return bcAsset->GetValue();
}
QString TfrmSearchFormUnitStock::MarketKeys() const
{
    return bcMarket->GetValue();
}
QString TfrmSearchFormUnitStock::InterCode() const
{
    // Takes the picker's inter code, where the three getters above take GetValue.
    return bcStockCode->GetInterCode();
}
QDate TfrmSearchFormUnitStock::DateBegin() const
{
    // Returned as picked and not compared with DateEnd, so the order of the two dates is for the
    // caller to check.
    return dtpDateBegin->date();
}
QDate TfrmSearchFormUnitStock::DateEnd() const
{
    return dtpDateEnd->date();
}

}  // namespace orders
