/*
 * Builds the dialog that sets the limits of a position query, checks them and hands them back to
 * the pane or desk view that opened it. The constructor lays out the pickers, LoadConditions fills
 * their lists and defaults, and CheckConditions refuses date spans that one query may not cover.
 * Choices are read back as trimmed key lists and dates. The layout has two states, with and
 * without the unit picker, and the hidden flag of bcAsset tells which one is in force.
 */
#include "orders/panes/formsearchformunitstock.h"

#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/syspublicpickers.h"

#include <QLabel>

namespace orders {

namespace {

// Rows stand one picker and one gap apart, 22 + 5 = 27, which gives the tops 20, 47, 74, 101 and
// 128 used in setupUi.
constexpr int kPickerWidth = 203, kPickerHeight = 22, kGap = 5;

// Fixed width with the year first, so comparing two results as text orders them as dates.
// CheckConditions depends on that.
QString Yyyymmdd(const QDate& d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

}  // namespace

TfrmSearchFormUnitStock::TfrmSearchFormUnitStock(QWidget* owner, std::function<QDate()> Today)
    : TfrmSearchFormBase(owner), today_(std::move(Today))
{
    // today_ must hold a callable before FormCreate runs: Today() calls it unchecked, and an empty
    // std::function throws when called.
    if (!today_)
        today_ = [] { return GetSystemDateTime().date(); };
    setupUi();
    FormCreate();
}

void TfrmSearchFormUnitStock::setupUi()
{
    setObjectName(QStringLiteral("frmSearchFormUnitStock"));
    SetCaption(QStringLiteral("持仓查询条件设置"));
    DetailText = QStringLiteral("持仓查询条件明细设置");
    const auto picker = [this](auto*& p, const char* name, const QString& caption, int left, int top) {
        AddConditionPicker(p, name, caption, left, top, kPickerWidth, kPickerHeight);
    };
    picker(bcFund, "bcFund", QStringLiteral("账户"), 32, 20);
    bcFund->OnChange = [this](QObject*) { bcFundChange(); };
    // Shares the place of bcFund, so only one of the two may be visible at a time; the pane
    // switches them before it opens the dialog.
    picker(bcProduct, "bcProduct", QStringLiteral("产品"), 32, 20);
    bcProduct->OnChange = [this](QObject*) { bcProductChange(); };
    picker(bcAsset, "bcAsset", QStringLiteral("单元"), 32, 47);
    bcAsset->SetValueType(TValueType::vtID);
    picker(bcMarket, "bcMarket", QStringLiteral("交易市场"), 32, 74);
    picker(bcAssetClass, "bcAssetClass", QStringLiteral("资产类别"), 32, 101);
    bcAssetClass->DictionaryNo = QStringLiteral("10036");
    picker(bcStockType, "bcStockType", QStringLiteral("证券类别"), 32, 128);
    chkShowZero = new TKwCheckBox(QStringLiteral("显示零持仓"), pnlContext);
    chkShowZero->setObjectName(QStringLiteral("chkShowZero"));
    chkShowZero->setGeometry(32, 158, kPickerWidth, 20);
    picker(bcMixedType, "bcMixedType", QStringLiteral("杂项分类"), 268, 20);
    bcMixedType->DictionaryNo = QStringLiteral("10073");
    bcStockCode = new TBcStockCode(pnlContext);
    bcStockCode->setObjectName(QStringLiteral("bcStockCode"));
    bcStockCode->setGeometry(268, 47, kPickerWidth, 50);
    bcStockCode->SetSearchBtnVisible(false);
    bcStockCode->ItemCount = 20;
    bcStockCode->UseHotKey = false;
    const auto datePanel = [this](QWidget*& panel, QLabel*& label, TKwDateTimePicker*& picker, const char* panelName,
                                  const char* labelName, const char* pickerName, const QString& caption, int top) {
        AddConditionDate(panel, label, picker, panelName, labelName, pickerName, caption, 268, top, kPickerWidth,
                         kPickerHeight);
    };
    datePanel(pnlDateBegin, lblDateBegin, dtpDateBegin, "pnlDateBegin", "lblDateBegin", "dtpDateBegin",
              QStringLiteral("起始日期:"), 101);
    datePanel(pnlDateEnd, lbl1, dtpDateEnd, "pnlDateEnd", "lbl1", "dtpDateEnd", QStringLiteral("终止日期:"), 128);
    SetClientSize(507, 282);
}

void TfrmSearchFormUnitStock::LoadConditions()
{
    TfrmSearchFormBase::LoadConditions();
    // The lists are refreshed before the steps below, which edit one of them and select values.
    for (TBaseControl* p :
         std::initializer_list<TBaseControl*>{bcFund, bcAsset, bcProduct, bcMarket, bcStockType, bcAssetClass, bcMixedType})
        p->RefreshItems();
    // "6" is no class a position is kept under.
    QStringList mixed = bcMixedType->Items();
    // Compares the whole part before the bar: "6|..." is dropped, while "16|..." stays.
    mixed.removeIf([](const QString& item) { return item.section(QLatin1Char('|'), 0, 0).trimmed() == u"6"; });
    bcMixedType->SetItems(mixed);
    bcAssetClass->SetValue(QString::fromUtf16(kAllAssetClasses));
    dtpDateBegin->setDate(Today());
    // Copied from the first picker instead of asking Today() again, so both ends agree even if the
    // day turns between the two lines.
    dtpDateEnd->setDate(dtpDateBegin->date());
}

void TfrmSearchFormUnitStock::ResetConditions()
{
    TfrmSearchFormBase::ResetConditions();
    for (TBaseControl* p :
         std::initializer_list<TBaseControl*>{bcFund, bcAsset, bcMarket, bcStockType, bcMixedType, bcProduct})
        p->SetValue(QString());
    bcStockCode->Clear();
    // Not emptied like the other pickers: the pane writes no class condition for an empty value,
    // which would let in class 6, the one kAllAssetClasses leaves out.
    bcAssetClass->SetValue(QString::fromUtf16(kAllAssetClasses));
    dtpDateBegin->setDate(Today());
    dtpDateEnd->setDate(Today());
}

void TfrmSearchFormUnitStock::InitSearchForm()
{
    TfrmSearchFormBase::InitSearchForm();
    if (AccountMode == 2)
        bcAsset->show();
    else if (!bcAsset->isHidden())
        ArrangeCompact();
}

// Closes the row of the unit picker. From the design layout the market goes from 74 to 46, and
// with pickers 22 high the asset classes follow at 73, the stock types at 100 and the mixed types
// at 127. The market's move is relative, so a second call in a row would take it on to 18; call
// this only while bcAsset is not hidden.
void TfrmSearchFormUnitStock::ArrangeCompact()
{
    bcAsset->hide();
    bcAsset->move(bcAsset->x(), -1000);
    bcMarket->move(bcMarket->x(), bcMarket->y() - 28);
    // From here on each place is worked out from a control that has already moved, so the order of
    // the lines matters.
    bcAssetClass->move(bcAssetClass->x(), bcMarket->y() + bcMarket->height() + kGap);
    bcStockType->move(bcStockType->x(), bcAssetClass->y() + bcAssetClass->height() + kGap);
    bcMixedType->move(bcStockType->x(), bcStockType->y() + bcStockType->height() + kGap);
    bcStockCode->move(pnlDateBegin->x(), 20);
    pnlDateBegin->move(pnlDateBegin->x(), bcStockCode->y() + bcStockCode->height() + kGap);
    pnlDateEnd->move(pnlDateEnd->x(), pnlDateBegin->y() + pnlDateBegin->height() + kGap);
}

// Reverses ArrangeCompact and expects to follow it: the market goes back from 46 to 74, and the
// mixed types return to the right column above the security. The market's move is relative here
// too, so call this only while bcAsset is hidden.
void TfrmSearchFormUnitStock::ArrangeFull()
{
    // Takes the market's row before the market leaves it. After the market's move, both would land
    // on the same row.
    bcAsset->move(bcAsset->x(), bcMarket->y());
    bcAsset->show();
    bcMarket->move(bcMarket->x(), bcMarket->y() + 28);
    bcAssetClass->move(bcAssetClass->x(), bcMarket->y() + bcMarket->height() + kGap);
    bcStockType->move(bcStockType->x(), bcAssetClass->y() + bcAssetClass->height() + kGap);
    bcMixedType->move(bcStockCode->x(), 20);
    bcStockCode->move(bcStockCode->x(), bcMixedType->y() + bcMixedType->height() + kGap);
    pnlDateBegin->move(pnlDateBegin->x(), bcStockCode->y() + bcStockCode->height() + kGap);
    pnlDateEnd->move(pnlDateEnd->x(), pnlDateBegin->y() + pnlDateBegin->height() + kGap);
}

void TfrmSearchFormUnitStock::bcFundChange()
{
    // Set before the refresh, so that the unit list is reloaded with the accounts just picked.
    bcAsset->FundIds = bcFund->GetValue().trimmed();
    bcAsset->RefreshItems();
}

void TfrmSearchFormUnitStock::bcProductChange()
{
    // With no product picked the unit list is left as it is.
    if (const QString groups = bcProduct->GetValue().trimmed(); !groups.isEmpty())
        FillAssetsOfGroups(bcAsset, groups);
}

bool TfrmSearchFormUnitStock::CheckConditions()
{
    if (!TfrmSearchFormBase::CheckConditions())
        return false;
    const QString begin = Yyyymmdd(DateBegin()), end = Yyyymmdd(DateEnd()), today = Yyyymmdd(Today());
    if (begin > end) {
        CheckMessage = QStringLiteral("起始日期不能晚于结束日期.");
        return false;
    }
    // daysTo leaves out the first day, so 34 apart is 35 days counting both ends: 1 March to 4
    // April passes, 1 March to 5 April does not.
    if (DateBegin().daysTo(DateEnd()) > 34) {
        CheckMessage = QStringLiteral("[发生日期]间隔不能超过35天.");
        return false;
    }
    // The pane reads either the current or the historical query, not both in one load. A span that
    // starts before today must therefore also end before today; today alone passes.
    if (end >= today && begin < today) {
        CheckMessage = QStringLiteral("当天记录不能与历史记录一起查询.");
        return false;
    }
    return true;
}

void TfrmSearchFormUnitStock::SetDetailTitle(const QString& Text)
{
    DetailText = Text;
    lblTitleDetail->setText(Text);
    lblTitleDetail->adjustSize();
}

int TfrmSearchFormUnitStock::Exec()
{
    return exec();
}

QString TfrmSearchFormUnitStock::FundKeys() const
{
    return bcFund->GetValue().trimmed();
}

QString TfrmSearchFormUnitStock::AssetKeys() const
{
    return bcAsset->GetValue().trimmed();
}

QString TfrmSearchFormUnitStock::MarketKeys() const
{
    return bcMarket->GetValue().trimmed();
}

QString TfrmSearchFormUnitStock::InterCode() const
{
    return bcStockCode->GetInterCode().trimmed();
}

QDate TfrmSearchFormUnitStock::DateBegin() const
{
    return dtpDateBegin->date();
}

QDate TfrmSearchFormUnitStock::DateEnd() const
{
    return dtpDateEnd->date();
}

void InstallPositionConditionDialog()
{
    // Views that use the factory get the dialog through its interface and need not know this
    // class. No date function is passed, so the constructor falls back to the system date.
    SetPositionConditionFactory(
        [](QWidget* owner) -> TPositionConditionDialog* { return new TfrmSearchFormUnitStock(owner); });
}

}  // namespace orders
