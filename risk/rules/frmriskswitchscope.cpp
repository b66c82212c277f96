/*
 * Turns the position rule form into one for switch rules, which carry no thresholds. The
 * constructor hides the rows such a rule has no use for, while loading and collecting call
 * TfrmRiskBase and TfrmRiskNoValueBase directly, stepping over the position form's own versions.
 * Hiding matters beyond looks, since the inherited code that builds parameters skips hidden rows.
 * ShowSwitch takes the place of the inherited FormShow.
 */
#include "risk/rules/frmriskswitchscope.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwchecklistbox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwlistbox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "risk/rules/riskchoices.h"
#include "risk/rules/riskframes.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace risk {

TfrmRiskSwitchScope::TfrmRiskSwitchScope(QWidget* owner) : TfrmRiskValueA(owner)
{
    // With FormulaMode off, mode "0" opens no selector and writes no parameters. Hiding Panel18
    // also makes cboAmountTypeChange keep PanelAsset and pnlCmpDay closed, whatever the
    // denominator combo holds.
    FormulaMode = false;
    for (QWidget* w : {Panel4, Panel18, PanelAsset, pnlCmpDay, Panel20, pnl21})
        w->hide();
}

void TfrmRiskSwitchScope::FormCreate()
{
    TfrmRiskValueA::FormCreate();
    TfrmRiskNoValueBase::SetupSwitch(*this);
}

void TfrmRiskSwitchScope::LoadFromValues(const QStringList& Values)
{
    TfrmRiskBase::LoadFromValues(Values);
    TfrmRiskNoValueBase::LoadSwitchValues(*this, Values, ValveKind, KeepStopped);
}

void TfrmRiskSwitchScope::CollectValues()
{
    // Goes past TfrmRiskValueA, whose version would write subtype "1" or "2" and format the
    // thresholds. The scope fields it would have filled are therefore set again below, with
    // subtype "0".
    TfrmRiskBase::CollectValues();
    TfrmRiskNoValueBase::CollectSwitchValues(*this, KeepStopped);
    TRuleValues& v = RuleValues;
    v.c_risk_type = RiskDefine.c_risk_type;
    v.c_subtype = QStringLiteral("0");
    v.c_layer = cboCtrlLevel->GetValue();
    v.vc_fund_ids = Panel15->isHidden() ? QString() : ckcboFund->GetCheckedValues();
    v.vc_layer_ids = Panel16->isHidden() ? QString() : chkAsset->GetCheckedValues();
    v.c_fund_collect = Panel17->isHidden() ? QStringLiteral("0") : cboFundControl->GetValue();
    v.c_valve_type = QString::number(ValveKind);
    v.c_control_type = cboCtrlMode->GetValue();
}

void TfrmRiskSwitchScope::SaveRule(QString& Out)
{
    Out = FormatRuleInsert(false);
}

QWidget* TfrmRiskSwitchScope::AddRow(const char* Name, const QString& Caption, QWidget* Control, QWidget* After,
                                     QLabel** Label)
{
    auto* page = static_cast<QVBoxLayout*>(tsCondition->layout());
    QWidget* row = CaptionRow(tsCondition, Caption, Control, Label);
    row->setObjectName(QString::fromLatin1(Name));
    // If After is not in the layout, indexOf gives -1 and the row lands at the top.
    page->insertWidget(page->indexOf(After) + 1, row);
    return row;
}

void TfrmRiskSwitchScope::ShowSwitch(const QString& Caption, const QString& SubTitle)
{
    StockInputFrame->AllowMultiple = RiskDefine.c_multi_stock == QLatin1String("1");
    lblTitle->setText(Caption);
    lblSubTitle->setText(SubTitle);
    SetCaption(Caption);
    chbSumCTL->setEnabled(false);
    // Defaults are chosen on the first show only, so a later show keeps what the user has picked.
    if (!shown_) {
        shown_ = true;
        pgcMain->setCurrentIndex(0);
        if (FIsNew && !FFromTemplate) {
            cboCtrlMode->setCurrentIndex(cboCtrlMode->count() > 1 ? 1 : -1);
            cboCtrlModeChange();
        }
        for (QComboBox* c : {static_cast<QComboBox*>(cboCompDir), static_cast<QComboBox*>(cboFundControl)})
            if (c->currentIndex() < 0 && c->count() > 0)
                c->setCurrentIndex(0);
        cboCompDir->setFocus();
    }
    const bool multi = RiskDefine.c_multi_stock_type == QLatin1String("1");
    ListBoxStockType->setVisible(multi);
    LBStockType->setVisible(!multi);
    AdjustFormHeight();
    TfrmRiskBase::FormShow();
    lblCompDir->show();
    cboCompDir->show();
}

}  // namespace risk
