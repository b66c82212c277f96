/*
 * Turns the inherited threshold form into one that limits how far a dimension's weight may drift,
 * by adding a control target, a price kind and a lower and upper limit. LoadRuleDetail fills these
 * controls from the parameter types that SaveRuleParams writes, so the type keys in the two must
 * agree. DimensionalityFramecboDimChange ties the limits to the chosen node; it runs on each node
 * change and also during loading, before the stored limits are put in. CollectValues and
 * CheckRuleValues build on the inherited steps for the rule's own columns and the input.
 */
#include "risk/rules/frmriskvalued.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "risk/rules/dimframe.h"
#include "risk/rules/riskframes.h"
#include "risk/rules/riskscope.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace risk {

namespace {

// Combo is an out parameter that sets the caller's member, so a row must be built before its combo
// is used. Items read key|text and the first is preselected, so both rows start on key 1.
QWidget* ComboRow(QWidget* Parent, const char* Name, const QString& Caption, TKwComboBox*& Combo, const char* ComboName,
                  const QStringList& Items)
{
    auto* row = new QWidget(Parent);
    row->setObjectName(QString::fromLatin1(Name));
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(Caption, row);
    label->setMinimumWidth(90);
    Combo = new TKwComboBox(row);
    Combo->setObjectName(QString::fromLatin1(ComboName));
    Combo->addItems(Items);
    Combo->setCurrentIndex(0);
    l->addWidget(label);
    l->addWidget(Combo, 1);
    return row;
}

}  // namespace

TfrmRiskValueD::TfrmRiskValueD(QWidget* owner) : TfrmRiskValueA(owner)
{
    setObjectName(QStringLiteral("frmRiskValueD"));
    FixedControlMode = QStringLiteral("3");
    UnitsTooLongText = QStringLiteral("【投资单元:】设置过长!");
    auto* page = static_cast<QVBoxLayout*>(tsCondition->layout());
    const int at = page->indexOf(PanelAsset) + 1;
    pnlTarget = ComboRow(tsCondition, "pnlTarget", QStringLiteral("控制目标:"), cboCtlTarget, "cboCtlTarget",
                         {QStringLiteral("1|百分点差的绝对值"), QStringLiteral("2|百分点比例")});
    pnlPriceKind = ComboRow(tsCondition, "pnlPriceKind", QStringLiteral("价格类型:"), cboPriceKind, "cboPriceKind",
                            {QStringLiteral("1|最新价"), QStringLiteral("2|昨收盘")});
    // Both rows go in at the same index, so the one inserted last ends on top. With at = 4, the
    // price row takes 4 and moves to 5 when the target row takes 4.
    page->insertWidget(at, pnlPriceKind);
    page->insertWidget(at, pnlTarget);
    DimControlFrame = new TDimControlFrame(Panel12);
    DimControlFrame->setObjectName(QStringLiteral("DimControlFrame"));
    Panel12->layout()->addWidget(DimControlFrame);
    connect(DimensionalityFrame, &TDimensionalityFrame::NodeChanged, this, [this] { DimensionalityFramecboDimChange(); });
}

void TfrmRiskValueD::FormCreate()
{
    TfrmRiskValueA::FormCreate();
    FMinHeight = 574;
    FBaseHeight = 416;
}

void TfrmRiskValueD::FormShow()
{
    ShowFixedMode(QStringLiteral("证券市值按行业控制"),
                  QStringLiteral("控制所设置的维度的比重的上下浮动的百分比,通过控制目标\n"
                                 "可以设置浮动的绝对值(百分点差的绝对值)或百分比(百分点比例)"),
                  Panel12);
}

void TfrmRiskValueD::LoadRuleDetail(bool Pending)
{
    DimensionalityFrame->KeepClasses(QStringLiteral("1,6,7"));
    TfrmRiskValueA::LoadRuleDetail(Pending);
    cboCtrlMode->SetValue(FixedControlMode);
    DimensionalityFramecboDimChange();
    if (FIsNew && !FFromTemplate)
        return;
    // Each call reopens the same QryParam, so a result must be copied out before the next call. A
    // type without a row gives an empty string, which the code below treats as not stored.
    const auto value = [this, Pending](const char* Type) {
        OpenParamQuery(QryParam, QString::fromLatin1(Type), FHistoryDate, Pending);
        QryParam->First();
        return QryParam->Eof() ? QString() : QryParam->FieldByName(QStringLiteral("vc_param_value")).AsString();
    };
    try {
        const QString classCode = value("1");
        const QString node = value("2");
        if (!classCode.isEmpty() || !node.isEmpty()) {
            // The node is restored before the limits, because the change handler sets both limits
            // to 0 for a single node and would wipe values loaded earlier.
            RefreshDimensions(classCode, node);
            DimensionalityFramecboDimChange();
        }
        const QString lower = value("3");
        const QString upper = value("4");
        DimControlFrame->edtLowerLimit->setText(lower.isEmpty() ? QStringLiteral("0") : PercentOfFraction(lower));
        DimControlFrame->edtUpperLimit->setText(upper.isEmpty() ? QStringLiteral("0") : PercentOfFraction(upper));
        if (const QString g = value("G"); !g.isEmpty()) {
            cboAmountType->SetValue(g);
            cboAmountTypeChange();
        }
        if (const QString t = value("5"); !t.isEmpty())
            cboCtlTarget->SetValue(t);
        if (const QString p = value("6"); !p.isEmpty())
            cboPriceKind->SetValue(p);
    } catch (const KwError& e) {
        ShowMessageBox(QStringLiteral("取风控参数SQL出错：") + QryParam->SQLText() + QStringLiteral("\r\n") + e.message());
    }
}

void TfrmRiskValueD::DimensionalityFramecboDimChange()
{
    const bool whole = DimensionalityFrame->ChosenTradeNo() == QLatin1String("0");
    DimControlFrame->setEnabled(whole);
    if (!whole) {
        // A disabled edit is still read by SaveRuleParams, so locking alone is not enough: without
        // the reset, a range typed for the whole class would be stored with a single node.
        DimControlFrame->edtLowerLimit->setText(QStringLiteral("0"));
        DimControlFrame->edtUpperLimit->setText(QStringLiteral("0"));
    }
}

void TfrmRiskValueD::CollectValues()
{
    TfrmRiskValueA::CollectValues();
    RuleValues.c_subtype = QStringLiteral("2");
    RuleValues.c_control_type = QStringLiteral("null");
    FormatThresholds(ValveKind);
}

bool TfrmRiskValueD::CheckRuleValues()
{
    // The scope, then the denominator and the target before the node: the form's own order.
    if (!TfrmRiskValueBase::CheckRuleValues() || !CheckScopeChoice())
        return false;
    // isHidden reports an explicit hide, whereas isVisible would also be false for a row on a tab
    // that is not in front, and the check would then be skipped.
    if (!Panel18->isHidden() && cboAmountType->GetValue().isEmpty())
        return Fail(QStringLiteral("请选择【分母类型】!"), cboAmountType);
    if (!pnlTarget->isHidden() && cboCtlTarget->GetValue().isEmpty())
        return Fail(QStringLiteral("请选择【控制目标】!"), cboCtlTarget);
    if (!CheckSelectorChoice())
        return false;
    const QString direction = cboCompDir->GetValue();
    // An absolute difference cannot be combined with a less-than direction: target 1 with
    // direction 4 is refused, while target 2 with direction 4 goes through.
    if (cboCtlTarget->GetValue() == QLatin1String("1") &&
        (direction == QLatin1String("2") || direction == QLatin1String("4")))
        return Fail(QStringLiteral("【控制目标】为‘百分点差的绝对值’时,【比较方向】不能选择‘小于’或‘小于等于’!"),
                    DimensionalityFrame);
    // The upper limit is tested only while the range is open, since choosing a single node sets
    // both limits to 0 itself.
    if (DimControlFrame->isEnabled() && DimControlFrame->edtUpperLimit->text().trimmed() == QLatin1String("0"))
        return Fail(QStringLiteral("上限值不允许为0!"), DimControlFrame->edtUpperLimit);
    return true;
}

void TfrmRiskValueD::SaveRuleParams(QString& Out)
{
    QStringList rows;
    const auto add = [&](const QString& Type, const QString& Value) { AddParam(rows, Type, Value); };
    add(QStringLiteral("1"), DimensionalityFrame->ClassCode());
    add(QStringLiteral("2"), DimensionalityFrame->ChosenNodes());
    add(QStringLiteral("3"), FractionOfPercent(DimControlFrame->edtLowerLimit->text()));
    add(QStringLiteral("4"), FractionOfPercent(DimControlFrame->edtUpperLimit->text()));
    add(QStringLiteral("G"), cboAmountType->GetValue());
    add(QStringLiteral("5"), cboCtlTarget->GetValue());
    add(QStringLiteral("6"), cboPriceKind->GetValue());
    Out = rows.join(QString());
}

int TfrmRiskValueD::GetExtraHeight()
{
    int height = 0;
    // Rows hidden for the current rule add nothing, so a newly added optional row has to be listed
    // here to be counted in the height.
    for (QWidget* w : {Panel14, Panel15, Panel16, Panel17, pnlPriceKind, Panel18, pnlTarget})
        if (!w->isHidden())
            height += w->sizeHint().height();
    return height;
}

}  // namespace risk
