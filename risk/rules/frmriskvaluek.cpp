/*
 * Edits the remaining-days rules: which funds or units are covered, whether the fund average, a
 * single instrument or a security class is measured, and in days, years or percent. The control
 * level decides the fund, group and denominator lists, while the control mode decides which input
 * panels show. Loading runs the change handlers in a fixed order, because each one rebuilds lists
 * or panels that the next stored value is applied to. Checking and saving then follow the panels'
 * hidden flags.
 */
#include "risk/rules/frmriskvaluek.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwchecklistbox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwlistbox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "risk/rules/riskchoices.h"
#include "risk/rules/riskframes.h"
#include "risk/rules/riskscope.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace risk {

namespace {

// Compared with >, so a text of exactly 512 characters still passes.
constexpr int kLongestText = 512;
constexpr int kDenominators = 11019;
const QString kAverage = QStringLiteral("1");
// kBond belongs to cboCtrlMode and kDuration to cboCalcType. They hold the same text but are not
// interchangeable.
const QString kBond = QStringLiteral("2");
const QString kByClass = QStringLiteral("5");
const QString kDuration = QStringLiteral("2");

// Returns one part of a "|" separated item, counted from zero; an index past the end gives an
// empty string. For "8|组合|1", index 1 is "组合" and index 2 is "1".
QString Field(const QString& Item, int Index)
{
    return Item.section(QLatin1Char('|'), Index, Index);
}

void SetCheckItems(Tkwcheckcombo* Combo, const QStringList& Items)
{
    Combo->SetItems(Items);
    Combo->SetHaveSplitChar(1);
}

}  // namespace

TfrmRiskValueK::TfrmRiskValueK(QWidget* owner) : TfrmRiskValueA(owner)
{
    setObjectName(QStringLiteral("frmRiskValueK"));
    FormulaMode = false;
    auto* page = static_cast<QVBoxLayout*>(tsCondition->layout());
    // Level, fund and unit first; the control mode and its calculation type below them.
    page->removeWidget(Panel13);
    // removeWidget takes the panel out of the layout but leaves its parent alone, so it can simply
    // be put back. Panel16 is looked up after the removal, since taking Panel13 out can shift the
    // positions behind it.
    page->insertWidget(page->indexOf(Panel16) + 1, Panel13);
    cboCalcType = new TKwComboBox;
    cboCalcType->setObjectName(QStringLiteral("cboCalcType"));
    pnlCalcType = CaptionRow(tsCondition, QStringLiteral("计算类型:"), cboCalcType);
    pnlCalcType->setObjectName(QStringLiteral("pnlCalcType"));
    page->insertWidget(page->indexOf(Panel13) + 1, pnlCalcType);
    for (QWidget* w : {Panel20, pnl21, pnlCmpDay, pnlCalcType})
        w->hide();
    connect(cboCalcType, &QComboBox::activated, this, [this] { cboCalcTypeChange(); });
}

void TfrmRiskValueK::FormCreate()
{
    TfrmRiskValueA::FormCreate();
    FMinHeight = 523;
    FBaseHeight = 416;
    FillCombo(cboCtrlMode, {QStringLiteral("1|基金平均"), QStringLiteral("2|单个债券"), QStringLiteral("3|单个回购"),
                            QStringLiteral("4|单个存款/次级债务"), QStringLiteral("5|按证券类别控制")});
    FillCombo(cboCalcType, {QStringLiteral("1|剩余天数"), QStringLiteral("2|修正久期")});
}

// Picks years for modified duration and days otherwise. Ratio rules return early to keep the "%"
// that FormShow sets. The calculation type counts just while its row is shown: a leftover 2 in a
// hidden combo still gives days.
void TfrmRiskValueK::UpdateUnitLabels()
{
    if (ValveKind == 3)
        return;
    const bool years = !pnlCalcType->isHidden() && cboCalcType->GetValue() == kDuration;
    for (QLabel* hint : {lbHint1, lbHint2, lbHint3})
        hint->setText(years ? QStringLiteral("年") : QStringLiteral("天"));
}

void TfrmRiskValueK::FormShow()
{
    lblSubTitle->setText(QStringLiteral("设置（货币市场基金）剩余天数风险的控制参数"));
    const bool ratio = ValveKind == 3;
    if (ratio)
        for (QLabel* hint : {lbHint1, lbHint2, lbHint3})
            hint->setText(QStringLiteral("%"));
    const QString caption = QStringLiteral("剩余天数控制") +
                            (ratio ? QStringLiteral("（比例控制）") : QStringLiteral("（绝对控制）"));
    lblTitle->setText(caption);
    SetCaption(caption);
    // The denominator needs a ratio rule, at least one permitted choice and a subtype other than
    // 0. When it is hidden, PanelAsset goes with it, since it details the chosen denominator.
    Panel18->setVisible(ratio && cboAmountType->count() > 0 && RiskDefine.c_subtype != QLatin1String("0"));
    if (Panel18->isHidden())
        PanelAsset->hide();
    pgcMain->setCurrentIndex(0);
    for (QComboBox* c : {static_cast<QComboBox*>(cboCompDir), static_cast<QComboBox*>(cboFundControl)})
        if (c->currentIndex() < 0 && c->count() > 0)
            c->setCurrentIndex(0);
    cboCompDir->setFocus();
    if (cboCtrlMode->currentIndex() < 0)
        cboCtrlMode->SetValue(kAverage);
    // Called even when the mode was already set, so that panels, the sum box and unit labels agree
    // with it before the form appears.
    cboCtrlModeChange();
    const bool multi = RiskDefine.c_multi_stock_type == QLatin1String("1");
    ListBoxStockType->setVisible(multi);
    LBStockType->setVisible(!multi);
    if (cboCalcType->currentIndex() < 0)
        cboCalcType->SetValue(QStringLiteral("1"));
    // The default calculation type may have been set just above, after cboCtrlModeChange chose the
    // units, so they are worked out once more.
    UpdateUnitLabels();
    AdjustFormHeight();
    TfrmRiskValueBase::FormShow();
}

// Hides the four selection panels and brings back Panel11 for mode 5 alone. The calculation type
// row shows for modes 5 and 2.
void TfrmRiskValueK::cboCtrlModeChange()
{
    const QString mode = cboCtrlMode->GetValue();
    for (QWidget* w : {Panel10, Panel11, pnlPnlAssetTypeInput, Panel12})
        w->hide();
    const bool byClass = mode == kByClass;
    chbSumCTL->setEnabled(byClass);
    // Outside class mode the user cannot change the sum box, so its value follows the mode:
    // checked for the fund average (1), cleared for a single bond, repo or deposit (2, 3, 4).
    if (!byClass)
        chbSumCTL->setChecked(mode != kBond && mode != QLatin1String("3") && mode != QLatin1String("4"));
    Panel11->setVisible(byClass);
    pnlCalcType->setVisible(byClass || mode == kBond);
    UpdateUnitLabels();
    AdjustFormHeight();
}

// Rebuilds everything that depends on the level without calling the inherited handler. Level 1
// offers funds, 2 funds and units, 7 fund types, and any other non-empty level is treated as a
// group. An empty level leaves the control list empty with nothing selected.
void TfrmRiskValueK::cboCtrlLevelChange()
{
    SetCheckItems(ckcboFund, {});
    SetCheckItems(chkAsset, {});
    const QString level = cboCtrlLevel->GetValue();
    const QString item = cboCtrlLevel->currentText();
    const bool joint = RiskDefine.c_multi_fund == QLatin1String("1");
    QStringList controls, funds;
    // Starts with the fund denominators; unit level and groups made of units switch to
    // vc_assetlayer_deno. The list filters the dictionary items further down.
    QString denominators = RiskDefine.vc_denominators;
    TMemStoreRef<IFundInfo> cache("FundInfo");
    if (cache.get())
        cache->FillFunds(funds, QString(), QString(), QString(), QString(), QString(), QString());
    Panel17->show();
    if (level == QLatin1String("1") || level == QLatin1String("2")) {
        const bool fund = level == QLatin1String("1");
        lblFund->setText(QStringLiteral("基金编号:"));
        Panel15->show();
        Panel16->setVisible(!fund);
        lblAsset->setText(QStringLiteral("投资单元:"));
        lblFundControl->setText(fund ? QStringLiteral("基金控制:") : QStringLiteral("单元控制:"));
        if (fund)
            funds.prepend(QStringLiteral("-1|每只基金"));
        else
            denominators = RiskDefine.vc_assetlayer_deno;
        SetCheckItems(ckcboFund, funds);
        controls << (fund ? QStringLiteral("0|单基金控制") : QStringLiteral("0|单投资单元控制"));
        if (joint)
            controls << (fund ? QStringLiteral("1|多基金联合控制") : QStringLiteral("1|多投资单元联合控制"));
    } else if (level == QLatin1String("7")) {
        Panel15->hide();
        Panel16->show();
        lblAsset->setText(QStringLiteral("基金类型:"));
        lblFundControl->setText(QStringLiteral("基金控制:"));
        SetCheckItems(chkAsset, FAccountTypes);
        controls << QStringLiteral("0|单基金控制");
        if (joint)
            controls << QStringLiteral("1|多基金联合控制");
    } else if (!level.isEmpty()) {
        // The item's third part tells whether the group holds funds (1) or units. "8|组合|1" gives
        // the label "组合:", a first entry "-1|所有组合", and the controls "0|单基金控制" and, if joint
        // control is permitted, "1|组合内基金联合控制".
        const bool accounts = Field(item, 2) == QLatin1String("1");
        const QString word = accounts ? QStringLiteral("基金") : QStringLiteral("投资单元");
        QStringList groups;
        FillGroupItems(groups, level);
        groups.prepend(QStringLiteral("-1|所有") + Field(item, 1));
        Panel15->hide();
        Panel16->show();
        lblAsset->setText(Field(item, 1) + QStringLiteral(":"));
        lblFundControl->setText(accounts ? QStringLiteral("基金控制:") : QStringLiteral("单元控制:"));
        SetCheckItems(chkAsset, groups);
        controls << QStringLiteral("0|单") + word + QStringLiteral("控制");
        if (joint)
            controls << QStringLiteral("1|") + Field(item, 1) + QStringLiteral("内") + word + QStringLiteral("联合控制");
        if (!accounts)
            denominators = RiskDefine.vc_assetlayer_deno;
    }
    FillCombo(cboFundControl, controls);
    cboFundControl->setCurrentIndex(controls.isEmpty() ? -1 : 0);
    QStringList items;
    TMemStoreRef<IDictionary> dictionary("Dictionary");
    dictionary->FillItems(items, kDenominators);
    KeepAllowedItems(denominators, 0, items);
    FillCombo(cboAmountType, items);
    cboAmountType->setCurrentIndex(items.isEmpty() ? -1 : 0);
    // Setting the index in code does not emit activated, so the handler is called directly to
    // bring the dependent controls in line with the new denominator.
    cboAmountTypeChange();
    AdjustFormHeight();
}

// Level 1 is handled here: once the fund selection is accepted, the default priority is set from
// the chosen ids. Other levels use the inherited handling.
void TfrmRiskValueK::ckcboFundChange()
{
    if (cboCtrlLevel->GetValue() != QLatin1String("1")) {
        TfrmRiskValueA::ckcboFundChange();
        return;
    }
    if (CheckFundSelection(ckcboFund))
        SetDefaultPriority(QStringLiteral("-1"), ckcboFund->GetCheckedValues());
}

// Refills the class lists. Modified duration in class mode is limited to types of asset class 3,
// read from tstocktype as "code|name"; other combinations get the full StockClasses() list. Since
// the lists are refilled, checked classes must be restored afterwards, as LoadRuleDetail does.
void TfrmRiskValueK::cboCalcTypeChange()
{
    QStringList classes;
    if (cboCalcType->GetValue() == kDuration && cboCtrlMode->GetValue() == kByClass) {
        TKWQuery q;
        // The rows are read immediately after Open(), so the request has to be synchronous.
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("select distinct c_stock_type,vc_stocktype_name from tstocktype where c_asset_class "
                                    "='3' order by c_stock_type"));
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            classes << q.Fields(0).AsString() + QLatin1Char('|') + q.Fields(1).AsString();
    } else {
        classes = StockClasses();
    }
    FillClassLists(classes);
    UpdateUnitLabels();
}

void TfrmRiskValueK::LoadRuleDetail(bool Pending)
{
    // Templates carry their rows too: a rule made from one starts where the template stands.
    TfrmRiskValueA::LoadRuleDetail(Pending);
    if (FIsNew && !FFromTemplate)
        return;
    // For levels other than 1 and 2 the stored layer ids are group or fund type keys, and these
    // belong in chkAsset.
    if (RuleValues.c_layer != QLatin1String("1") && RuleValues.c_layer != QLatin1String("2"))
        chkAsset->setText(RuleValues.vc_layer_ids);
    const QStringList modes = ParamValues(*this, QStringLiteral("1"), Pending);
    if (!modes.isEmpty())
        cboCtrlMode->SetValue(modes.front());
    // The order matters from here on: the mode settles the panels, the calculation type together
    // with the mode settles which classes are listed, and the stored classes are applied last,
    // once their list is there.
    cboCtrlModeChange();
    cboFundControl->SetValue(RuleValues.c_fund_collect);
    const QStringList calc = ParamValues(*this, QStringLiteral("2"), Pending);
    if (!calc.isEmpty())
        cboCalcType->SetValue(calc.front());
    cboCalcTypeChange();
    QStringList classes = ParamValues(*this, QStringLiteral("C"), Pending);
    classes.sort();
    LoadClasses(classes);
}

void TfrmRiskValueK::CollectValues()
{
    TfrmRiskValueA::CollectValues();
    RuleValues.c_fund_collect = cboFundControl->GetValue();
    // Class mode stores control type 2; the other modes store the literal text "null", not an
    // empty value.
    RuleValues.c_control_type = cboCtrlMode->GetValue() == kByClass ? QStringLiteral("2") : QStringLiteral("null");
    FormatThresholds(ValveKind);
}

// Stops at the first problem and passes Fail the control concerned. Most choices are demanded
// while their panel is shown; the fund control is demanded regardless, as cboCtrlLevelChange shows
// Panel17 for every level.
bool TfrmRiskValueK::CheckRuleValues()
{
    if (!TfrmRiskValueBase::CheckRuleValues())
        return false;
    const QString funds = ckcboFund->GetCheckedValues();
    const QString units = chkAsset->GetCheckedValues().trimmed();
    const auto choose = [](const QString& Name) { return QStringLiteral("请选择【") + Name + QStringLiteral("】！"); };
    if (funds.size() > kLongestText)
        return Fail(QStringLiteral("【") + lblFund->text() + QStringLiteral("】设置过长！"), ckcboFund);
    if (units.size() > kLongestText)
        return Fail(QStringLiteral("【投资单元:】设置过长！"), chkAsset);
    if (!Panel14->isHidden() && cboCtrlLevel->GetValue().isEmpty())
        return Fail(QStringLiteral("请选择【控制层次】！"), cboCtrlLevel);
    if (!Panel15->isHidden() && funds.isEmpty())
        return Fail(choose(lblFund->text()), ckcboFund);
    if (!Panel16->isHidden() && units.isEmpty())
        return Fail(choose(lblAsset->text()), chkAsset);
    if (cboFundControl->GetValue().isEmpty())
        return Fail(choose(lblFundControl->text()), cboFundControl);
    if (!Panel11->isHidden()) {
        const bool multi = !ListBoxStockType->isHidden();
        if (multi ? GetCheckedKeys(ListBoxStockType).isEmpty() : LBStockType->currentItem() == nullptr)
            return Fail(QStringLiteral("请选择【证券类别】！"),
                        multi ? static_cast<QWidget*>(ListBoxStockType) : static_cast<QWidget*>(LBStockType));
    }
    if (!Panel18->isHidden() && cboAmountType->GetValue().isEmpty())
        return Fail(QStringLiteral("请选择【分母类型】！"), cboAmountType);
    if (!CheckExposureChoice(QStringLiteral("！"), QStringLiteral("基金")))
        return false;
    if (!pnlCalcType->isHidden() && cboCalcType->GetValue().isEmpty())
        return Fail(QStringLiteral("请选择【计算类型】！"), cboCalcType);
    return true;
}

// Writes the mode first, then rows for the panels in use. A hidden calculation type leaves no "2"
// row, so on loading the combo is not set from storage and FormShow falls back to 1 if nothing is
// selected. Codes must match those read in LoadRuleDetail.
void TfrmRiskValueK::SaveRuleParams(QString& Out)
{
    QStringList rows;
    AddParam(rows, QStringLiteral("1"), cboCtrlMode->GetValue());
    if (!Panel11->isHidden())
        ClassParams(rows);
    if (!Panel18->isHidden())
        AddParam(rows, QStringLiteral("G"), cboAmountType->GetValue());
    ExposureParam(rows);
    if (!pnlCalcType->isHidden())
        AddParam(rows, QStringLiteral("2"), cboCalcType->GetValue());
    Out = rows.join(QString());
}

// Sums the preferred heights of the rows not hidden. The class panel, Panel11, is not part of this
// sum.
int TfrmRiskValueK::GetExtraHeight()
{
    int height = 0;
    for (QWidget* w : {Panel14, Panel15, Panel16, Panel13, pnlCalcType, Panel17, Panel18, PanelAsset})
        if (!w->isHidden())
            height += w->sizeHint().height();
    return height;
}

}  // namespace risk
