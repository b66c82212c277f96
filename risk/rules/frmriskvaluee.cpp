/*
 * Edits a rule whose measured value is a formula of asset classes, with the control mode fixed by
 * the constructor and set again after each load. The formula lives in AssetTypeInputFrame, which
 * also builds its own parameter text when SaveRuleParams runs. CheckRuleValues adds one test to
 * the inherited ones: certain special calculations need chbRangeG. Market rows travel from
 * LoadRuleDetail to SaveRuleParams through markets_, without a control in between.
 */
#include "risk/rules/frmriskvaluee.h"

#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/controls/kwlistbox.h"
#include "risk/rules/assettypeframe.h"
#include "risk/rules/riskframes.h"
#include "risk/rules/riskscope.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace risk {

namespace {

// Index counts from 0, so Field("12|abc", 0) gives 12. An index past the last part gives an empty
// string, so short items simply match nothing.
QString Field(const QString& Item, int Index)
{
    return Item.section(QLatin1Char('|'), Index, Index);
}

}  // namespace

TfrmRiskValueE::TfrmRiskValueE(QWidget* owner) : TfrmRiskValueA(owner)
{
    setObjectName(QStringLiteral("frmRiskValueE"));
    FormulaCategories = QStringLiteral("1345");
    FixedControlMode = QStringLiteral("0");
    lblNote1 = new QLabel(QStringLiteral("提示：E类风控效率较低，C类风控效率较高"), tsCondition);
    lblNote1->setObjectName(QStringLiteral("lblNote1"));
    lblNote2 = new QLabel(QStringLiteral("对于能用C类风控实现的，推荐用C类风控实现"), tsCondition);
    lblNote2->setObjectName(QStringLiteral("lblNote2"));
    auto* page = static_cast<QVBoxLayout*>(tsCondition->layout());
    page->insertWidget(0, lblNote2);
    // Inserted second at index 0, so lblNote1 pushes lblNote2 down and the notes read in order.
    page->insertWidget(0, lblNote1);
}

void TfrmRiskValueE::FormCreate()
{
    TfrmRiskValueA::FormCreate();
    FMinHeight = 602;
    FBaseHeight = 447;
}

void TfrmRiskValueE::FormShow()
{
    ShowFixedMode(QStringLiteral("资产类别市值控制"),
                  ValveKind == 3 ? QStringLiteral("设置资产类别风险的控制参数，阀值为比例型")
                                 : QStringLiteral("设置资产类别风险的控制参数，阀值为金额型"),
                  pnlPnlAssetTypeInput);
}

void TfrmRiskValueE::LoadRuleDetail(bool Pending)
{
    TfrmRiskValueA::LoadRuleDetail(Pending);
    cboCtrlMode->SetValue(FixedControlMode);
    // Cleared before the early return, so a new rule cannot inherit the markets of one loaded
    // earlier. A rule made from a template passes the return and takes over the template's
    // markets.
    markets_.clear();
    if (FIsNew && !FFromTemplate)
        return;
    OpenParamQuery(QryParam, QStringLiteral("I"), FHistoryDate, Pending);
    for (QryParam->First(); !QryParam->Eof(); QryParam->Next())
        markets_ << QryParam->FieldByName(QStringLiteral("vc_param_value")).AsString();
}

void TfrmRiskValueE::CollectValues()
{
    TfrmRiskValueA::CollectValues();
    RuleValues.c_control_type = QStringLiteral("null");
    FormatThresholds(ValveKind);
}

bool TfrmRiskValueE::CheckStaticOnlyClasses() const
{
    // With chbRangeG checked the list is not examined. Otherwise one item decides: a|b|c|d|y|D
    // fails, because part 4 is y and part 5 is D, while the same item with another part 5 passes.
    if (chbRangeG->isChecked())
        return true;
    for (const QString& item : AssetTypeInputFrame->Items()) {
        const QString code = Field(item, 4);
        if (Field(item, 5) == QLatin1String("D") && (code == QLatin1String("y") || code == QLatin1String("z")))
            return false;
    }
    return true;
}

bool TfrmRiskValueE::CheckRuleValues()
{
    if (!TfrmRiskValueA::CheckRuleValues())
        return false;
    if (!CheckStaticOnlyClasses()) {
        ShowInfoBox(QStringLiteral("【资产类别-特殊计算】中的[账户净资产]与[账户总资产]只能在静态风控中使用！"));
        FocusOnPage(AssetTypeInputFrame->ListBoxAsset);
        return false;
    }
    return true;
}

void TfrmRiskValueE::SaveRuleParams(QString& Out)
{
    QString formula;
    // The serial number goes into the formula rows, so RuleValues must already hold it when this
    // runs.
    AssetTypeInputFrame->BuildParamSql(RuleValues.l_serial_no, formula);
    QStringList rows{formula};
    const auto add = [&](const QString& Type, const QString& Value) { AddParam(rows, Type, Value); };
    if (!Panel18->isHidden())
        add(QStringLiteral("G"), cboAmountType->GetValue());
    if (!PanelAsset->isHidden())
        add(QStringLiteral("F"), Field(RiskAssetValueFrame->cboValueSerial->currentText(), 0));
    for (const QString& m : markets_)
        add(QStringLiteral("I"), m);
    rows << NetValueRows();
    Out = rows.join(QString());
}

void TfrmRiskValueE::AssetTypeInputFramebtnChoiceClick()
{
    AssetTypeInputFrame->Categories = QStringLiteral("14");
    // Worked out on each click, because the control level may have changed since the last one; p
    // is offered at level 2 only.
    AssetTypeInputFrame->ExcludedCalcs = cboCtrlLevel->GetValue() == QLatin1String("2") ? QString() : QStringLiteral("p");
    AssetTypeInputFrame->btnChoiceClick();
}

}  // namespace risk
