/*
 * Fills the scope, denominator and exposure rows of a rule form and checks what was chosen in
 * them. cboCtrlLevelChange is the hub: the level decides which panels show and what the fund,
 * unit, control, denominator and value type lists offer. It empties those lists first, so stored
 * values can go in only after it has run, and LoadRuleDetail keeps that order before it hands over
 * to LoadConditionParams. The hidden state of the panels is shared: the checks pass over a hidden
 * row and GetExtraHeight leaves it out.
 */
#include "risk/rules/frmriskvaluetransit.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "risk/rules/riskframes.h"
#include "risk/rules/riskscope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace risk {

namespace {

// These rules keep their account and unit texts in short columns.
constexpr int kLongestScopeText = 512;
// Has to be tested before the general branch of cboCtrlLevelChange, which takes every other
// non-empty level for a group level.
const QString kFundTypeLevel = QStringLiteral("7");
// The two "1" keys belong to different combos: this one to the control type, the next to the fund
// control. Together they are the pair that ControlTypeChanged and FundControlChanged refuse.
const QString kSingleTrade = QStringLiteral("1");
const QString kJointControl = QStringLiteral("1");

// List items are texts split by "|". For "0|单基金控制" index 0 gives "0" and index 1 the caption; an
// index past the end gives an empty string.
QString Field(const QString& Item, int Index)
{
    return Item.section(QLatin1Char('|'), Index, Index);
}

void SetCheckItems(Tkwcheckcombo* Combo, const QStringList& Items)
{
    Combo->SetItems(Items);
    Combo->SetHaveSplitChar(1);
}

// Without the store the list stays empty and the form opens with no funds to tick instead of
// failing.
QStringList CachedFunds()
{
    QStringList lines;
    TMemStoreRef<IFundInfo> funds("FundInfo");
    if (funds.get())
        funds->FillFunds(lines, QString(), QString(), QString(), QString(), QString(), QString());
    return lines;
}

}  // namespace

TfrmRiskValueTransit::TfrmRiskValueTransit(QWidget* owner) : TfrmRiskValueA(owner)
{
    Panel13->hide();
}

// Calls with the same Before keep their order, because each row goes in directly above it: first
// A, then B gives A, B, Before. Before must sit in the page's own layout; otherwise indexOf
// returns -1 and the row lands at the end. Label is written only when there is a caption, so the
// caller has to initialise its pointer.
QWidget* TfrmRiskValueTransit::AddRow(QWidget* Before, const char* Name, const QString& Caption, QWidget* Control,
                                      QLabel** Label)
{
    auto* page = static_cast<QVBoxLayout*>(tsCondition->layout());
    auto* row = new QWidget(tsCondition);
    row->setObjectName(QString::fromLatin1(Name));
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    if (!Caption.isEmpty()) {
        auto* label = new QLabel(Caption, row);
        label->setMinimumWidth(90);
        l->addWidget(label);
        if (Label)
            *Label = label;
    }
    Control->setParent(row);
    l->addWidget(Control, 1);
    page->insertWidget(page->indexOf(Before), row);
    OwnRows << row;
    return row;
}

QString TfrmRiskValueTransit::SubType() const
{
    return ValveKind == 3 ? QStringLiteral("2") : QStringLiteral("1");
}

// Sets the state of a fresh rule first and then lays the stored rule over it, so a stored rule
// runs through cboCtrlLevelChange twice.
void TfrmRiskValueTransit::LoadRuleDetail(bool Pending)
{
    chbSumCTL->setChecked(true);
    pgcMain->setTabVisible(pgcMain->indexOf(tsNetValue), false);
    FillLayerCombo(cboCtrlLevel, RiskDefine.vc_layers);
    cboCtrlLevel->model()->sort(0);
    Panel14->setVisible(RiskDefine.vc_layers != QLatin1String("1"));
    // When "1" is the only level there is nothing to choose: the row is hidden and the level is
    // set here, since the user could not do it.
    if (RiskDefine.vc_layers == QLatin1String("1"))
        SelectRiskComboItem(cboCtrlLevel, QStringLiteral("1"));
    else
        cboCtrlLevel->setCurrentIndex(cboCtrlLevel->count() > 0 ? 0 : -1);
    cboCtrlLevelChange();
    // A template gives its thresholds and switches; its conditions are chosen anew.
    if (FIsNew)
        return;
    // The stored level may differ from the default one, so the lists are rebuilt before stored
    // keys are ticked in them.
    cboCtrlLevel->SetValue(RuleValues.c_layer);
    cboCtrlLevelChange();
    const QString layer = RuleValues.c_layer.left(1);
    if (layer == QLatin1String("1")) {
        ckcboFund->SetCheckedValues(RuleValues.vc_fund_ids);
    } else if (layer == QLatin1String("2")) {
        // For units only the unit ids are used, and the accounts are worked back from them.
        // ckcboFundChange runs for these accounts before the units are ticked, so nothing it does
        // to the unit list can come after the ticks.
        ckcboFund->SetCheckedValues(GetFundsOfAssets(RuleValues.vc_layer_ids));
        ckcboFundChange();
        chkAsset->SetCheckedValues(RuleValues.vc_layer_ids);
    } else {
        ckcboFund->SetCheckedValues(QString());
        chkAsset->SetCheckedValues(RuleValues.vc_layer_ids);
    }
    // Must follow cboCtrlLevelChange, which refills this combo and selects its first item.
    cboFundControl->SetValue(RuleValues.c_fund_collect);
    try {
        LoadConditionParams(Pending);
    } catch (const KwError& e) {
        ShowMessageBox(QStringLiteral("取风控参数SQL出错：") + QryParam->SQLText() + QStringLiteral("\r\n") + e.message());
    }
    AdjustFormHeight();
}

// Each call reopens the shared QryParam. The values are copied out, so the list stays valid when
// the next type is asked for.
QStringList TfrmRiskValueTransit::ParamValues(const QString& Type, bool Pending)
{
    OpenParamQuery(QryParam, Type, FHistoryDate, Pending);
    QStringList values;
    for (QryParam->First(); !QryParam->Eof(); QryParam->Next())
        values << QryParam->FieldByName(QStringLiteral("vc_param_value")).AsString();
    return values;
}

// Everything below the level is rebuilt, so ticks, fund control, denominator and exposure choice
// made for the former level are lost.
void TfrmRiskValueTransit::cboCtrlLevelChange()
{
    SetCheckItems(ckcboFund, {});
    SetCheckItems(chkAsset, {});
    const QString level = cboCtrlLevel->GetValue();
    const QString item = LevelItem();
    // Without this switch the lists offer only control "0", so a joint control cannot be picked at
    // any level.
    const bool joint = RiskDefine.c_multi_fund == QLatin1String("1");
    QString word = QStringLiteral("基金");
    QString group;
    QString kinds = QStringLiteral("01");
    QString denominators = RiskDefine.vc_denominators;
    QStringList controls;
    lblFund->setText(QStringLiteral("基金编号:"));
    lblFundControl->setText(QStringLiteral("基金控制:"));
    Panel17->setVisible(!level.isEmpty());
    if (level == QLatin1String("1")) {
        Panel15->show();
        Panel16->hide();
        // Only this level offers "-1", each fund, ahead of the cached funds; the unit level gets
        // the cached funds alone.
        SetCheckItems(ckcboFund, QStringList{QStringLiteral("-1|每只基金")} + CachedFunds());
        controls << QStringLiteral("0|单基金控制");
        if (joint)
            controls << QStringLiteral("1|多基金联合控制");
    } else if (level == QLatin1String("2")) {
        Panel15->show();
        Panel16->show();
        lblAsset->setText(QStringLiteral("投资单元:"));
        lblFundControl->setText(QStringLiteral("单元控制:"));
        SetCheckItems(ckcboFund, CachedFunds());
        ckcboFundChange();
        controls << QStringLiteral("0|单投资单元控制");
        if (joint)
            controls << QStringLiteral("1|多投资单元联合控制");
        // Units have their own denominators and a narrower set of value kinds; a group level
        // counted in units switches to the same two below.
        denominators = RiskDefine.vc_assetlayer_deno;
        kinds = QStringLiteral("0");
    } else if (level == kFundTypeLevel) {
        Panel15->hide();
        Panel16->show();
        lblAsset->setText(QStringLiteral("基金类型:"));
        SetCheckItems(chkAsset, FAccountTypes);
        controls << QStringLiteral("0|单基金控制");
        if (joint)
            controls << QStringLiteral("1|多基金联合控制");
    } else if (!level.isEmpty()) {
        Panel15->hide();
        Panel16->show();
        group = Field(item, 1);
        QStringList groups;
        FillGroupItems(groups, level);
        // With a group caption X the first item reads "-1|所有X|-1". The controls below become
        // "0|单基金控制" and "1|X内基金联合控制", or the same with 投资单元 when the third field of the level item
        // is "2".
        groups.prepend(QStringLiteral("-1|所有") + group + QStringLiteral("|-1"));
        SetCheckItems(chkAsset, groups);
        lblAsset->setText(group + QStringLiteral(":"));
        if (Field(item, 2) == QLatin1String("2")) {
            word = QStringLiteral("投资单元");
            lblFundControl->setText(QStringLiteral("单元控制:"));
            denominators = RiskDefine.vc_assetlayer_deno;
            kinds = QStringLiteral("0");
        }
        controls << QStringLiteral("0|单") + word + QStringLiteral("控制");
        if (joint)
            controls << QStringLiteral("1|") + group + QStringLiteral("内") + word + QStringLiteral("联合控制");
    }
    cboFundControl->clear();
    cboFundControl->addItems(controls);
    cboFundControl->setCurrentIndex(controls.isEmpty() ? -1 : 0);
    FillDenominators(denominators);
    QStringList valueKinds;
    TRiskAssetValueFrame::FillValueTypes(kinds, valueKinds);
    RiskAssetValueFrame->cboValueType->clear();
    RiskAssetValueFrame->cboValueType->addItems(valueKinds);
    // Left without a choice on purpose, unlike the denominator, so CheckDenominatorAndExposure
    // insists on a type picked for this level.
    RiskAssetValueFrame->cboValueType->setCurrentIndex(-1);
    RiskAssetValueFrame->cboValueSerial->clear();
    // No denominator hides the row, which also frees it from the check; a single one is selected
    // and locked; with two or more the first is preselected and can be changed.
    if (cboAmountType->count() == 0)
        Panel18->hide();
    cboAmountType->setEnabled(cboAmountType->count() > 1);
    cboAmountType->setCurrentIndex(cboAmountType->count() > 0 ? 0 : -1);
    cboAmountTypeChange();
    AdjustFormHeight();
}

void TfrmRiskValueTransit::ckcboFundChange()
{
    if (cboCtrlLevel->GetValue() != QLatin1String("1")) {
        TfrmRiskValueA::ckcboFundChange();
        return;
    }
    // A selection that CheckFundSelection turns down leaves the priority as it was.
    if (CheckFundSelection(ckcboFund))
        SetDefaultPriority(QStringLiteral("-1"), ckcboFund->GetCheckedValues());
}

void TfrmRiskValueTransit::CollectValues()
{
    // The base must fill RuleValues first, as the sub-type and control type set below replace its
    // values.
    TfrmRiskValueA::CollectValues();
    RuleValues.c_subtype = SubType();
    RuleValues.c_control_type = QStringLiteral("null");
    FormatThresholds(ValveKind);
}

// Skipping empty parts matters when nothing is ticked: splitting an empty text would otherwise
// give one empty key.
QStringList TfrmRiskValueTransit::CheckedKeys(Tkwcheckcombo* Combo)
{
    return Combo->GetCheckedValues().split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QString TfrmRiskValueTransit::Choose(const QLabel* Label)
{
    return QStringLiteral("请选择【") + Label->text() + QStringLiteral("】！");
}

// Stops at the first failure. isHidden tells whether the row itself was switched off, so the tests
// also hold while another tab is in front, when isVisible would be false.
bool TfrmRiskValueTransit::CheckScope()
{
    const QString funds = ckcboFund->GetCheckedValues();
    const QString units = chkAsset->GetCheckedValues();
    // The limit counts the commas too and applies to hidden rows as well. Of five-digit ids 85
    // fit, at 85 * 6 - 1 = 509 characters, while 86 make 515 and are refused.
    if (funds.size() > kLongestScopeText)
        return Fail(QStringLiteral("【") + lblFund->text() + QStringLiteral("】设置过长！"), ckcboFund);
    if (units.size() > kLongestScopeText)
        return Fail(QStringLiteral("【投资单元:】设置过长！"), chkAsset);
    if (!Panel14->isHidden() && cboCtrlLevel->GetValue().isEmpty())
        return Fail(QStringLiteral("请选择【控制层次】！"), cboCtrlLevel);
    if (!Panel15->isHidden() && funds.isEmpty())
        return Fail(Choose(lblFund), ckcboFund);
    if (!Panel16->isHidden() && units.trimmed().isEmpty())
        return Fail(Choose(lblAsset), chkAsset);
    if (cboFundControl->GetValue().isEmpty())
        return Fail(Choose(lblFundControl), cboFundControl);
    return true;
}

bool TfrmRiskValueTransit::CheckDenominatorAndExposure()
{
    if (!Panel18->isHidden() && cboAmountType->GetValue().isEmpty())
        return Fail(QStringLiteral("请选择【分母类型】！"), cboAmountType);
    if (PanelAsset->isHidden())
        return true;
    const QString kind = Field(RiskAssetValueFrame->cboValueType->currentText(), 0).trimmed();
    const QString set = Field(RiskAssetValueFrame->cboValueSerial->currentText(), 0);
    if (kind.isEmpty())
        return Fail(QStringLiteral("请选择【敞口类别】！"), RiskAssetValueFrame->cboValueType);
    if (set.isEmpty())
        return Fail(QStringLiteral("请选择【敞口序号】！"), RiskAssetValueFrame->cboValueSerial);
    // Only kind "1" goes on to the look at single accounts; for the others a chosen set is enough.
    if (kind != QLatin1String("1"))
        return true;
    QString missing;
    try {
        const QString funds = ResolveLayerFunds(cboCtrlLevel->GetValue(), ckcboFund->GetCheckedValues(),
                                                chkAsset->GetCheckedValues());
        if (!funds.isEmpty())
            missing = GetFundsWithoutExposure(funds, set);
    } catch (const KwError& e) {
        return Fail(e.message(), nullptr);
    }
    // Missing values are no error in themselves: the user is shown the accounts and the answer
    // decides whether the check passes.
    return missing.isEmpty() || ShowYesNoBox(1, QStringLiteral("以下基金序号的敞口值未设置,是否继续?\r\n") + missing);
}

void TfrmRiskValueTransit::ControlTypeChanged(TKwComboBox* ControlType)
{
    if (ControlType->GetValue() == kSingleTrade && cboFundControl->GetValue() == kJointControl) {
        ShowMessageBox(QStringLiteral("单笔金额不能和") + cboFundControl->currentText() + QStringLiteral("一起选择"),
                       QStringLiteral("提示"));
        ControlType->SetValue(QStringLiteral("3"));
    }
    // Read again after the possible reset: a refused "1" has become "3" by now, so summing stays
    // on.
    chbSumCTL->setChecked(ControlType->GetValue() != kSingleTrade);
}

// Counterpart of ControlTypeChanged: here the fund control changed last, so it goes back to its
// first item and the control type keeps its value, which leaves chbSumCTL alone.
void TfrmRiskValueTransit::FundControlChanged(const TKwComboBox* ControlType)
{
    if (ControlType->GetValue() != kSingleTrade || cboFundControl->GetValue() != kJointControl)
        return;
    ShowMessageBox(QStringLiteral("单笔金额不能和") + cboFundControl->currentText() + QStringLiteral("一起选择"),
                   QStringLiteral("提示"));
    cboFundControl->setCurrentIndex(cboFundControl->count() > 0 ? 0 : -1);
}

// Goes by isHidden, so the height is right even before the form is on screen.
int TfrmRiskValueTransit::GetExtraHeight()
{
    int height = 0;
    for (QWidget* w : {Panel14, Panel15, Panel16, Panel17, Panel18, PanelAsset})
        if (!w->isHidden())
            height += w->sizeHint().height();
    for (QWidget* w : OwnRows)
        if (!w->isHidden())
            height += w->sizeHint().height();
    return height;
}

}  // namespace risk
