/*
 * Edits a repo rule's direction, due-day comparison, purposes and markets, and turns them into
 * typed parameter rows and back. The constructor builds the controls, FormCreate fills their
 * lists, LoadConditionParams puts the saved values in, and CheckRuleValues and SaveRuleParams read
 * the controls again. The one-character type codes tie loading to saving, so a code has to change
 * in both. Row visibility is shared state too: a hidden market row is neither checked nor saved.
 */
#include "risk/rules/frmriskvaluel.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "risk/rules/riskframes.h"

#include <QHBoxLayout>
#include <QLabel>

namespace risk {

namespace {

constexpr int kRepoPurposes = 40381;
const QString kNetDirection = QStringLiteral("1");

QStringList MarketItems()
{
    QStringList items;
    TMemStoreRef<IMarketinfo> markets("Marketinfo");
    if (markets.get())
        markets->FillMarkets(items, QString());
    items.prepend(QStringLiteral("0|所有市场"));
    return items;
}

QStringList PurposeItems()
{
    QStringList items;
    TMemStoreRef<IDictionary> dictionary("Dictionary");
    dictionary->FillItems(items, kRepoPurposes);
    items.prepend(QStringLiteral("-1|所有"));
    return items;
}

}  // namespace

TfrmRiskValueL::TfrmRiskValueL(QWidget* owner) : TfrmRiskValueTransit(owner)
{
    setObjectName(QStringLiteral("frmRiskValueL"));
    ckcboMarket = new Tkwcheckcombo;
    ckcboMarket->setObjectName(QStringLiteral("ckcboMarket"));
    marketRow_ = AddRow(Panel18, "pnlMarket", QStringLiteral("市场代码:"), ckcboMarket);
    ckcboHGPurpose = new Tkwcheckcombo;
    ckcboHGPurpose->setObjectName(QStringLiteral("ckcboHGPurpose"));
    AddRow(Panel18, "pnlHGPurpose", QStringLiteral("回购用途:"), ckcboHGPurpose);
    auto* days = new QWidget;
    auto* dl = new QHBoxLayout(days);
    dl->setContentsMargins(0, 0, 0, 0);
    cmbDayComp = new TKwComboBox(days);
    cmbDayComp->setObjectName(QStringLiteral("cmbDayComp"));
    edtDays = new TKwEdit(days);
    edtDays->setObjectName(QStringLiteral("edtDays"));
    edtDays->SetKind(TKwEditKind::keInteger);
    edtDays->SetMaxLength(3);
    edtDays->AllowEmpty = true;
    dl->addWidget(cmbDayComp);
    dl->addWidget(edtDays, 1);
    dl->addWidget(new QLabel(QStringLiteral("天"), days));
    pnlDays = AddRow(Panel18, "pnlDays", QStringLiteral("法定到期日:"), days);
    cboDirection = new TKwComboBox;
    cboDirection->setObjectName(QStringLiteral("cboDirection"));
    AddRow(Panel18, "pnlRepoDirection", QStringLiteral("控制方向:"), cboDirection);
    chkActiveWhenOppBuyBack = new TKwCheckBox(QStringLiteral("存在反向回购时起效"));
    chkActiveWhenOppBuyBack->setObjectName(QStringLiteral("chkActiveWhenOppBuyBack"));
    chkActiveWhenOppBuyBack->setToolTip(QStringLiteral("当控制方向选择1-融券-融资时该参数无效"));
    // Right below the exposure frame.
    pnlOppBuyBack = AddRow(pnlCmpDay, "pnlOppBuyBack", QString(), chkActiveWhenOppBuyBack);

    connect(ckcboMarket, &Tkwcheckcombo::OnChange, this, [this] { ckcboMarketChange(); });
    connect(ckcboHGPurpose, &Tkwcheckcombo::OnChange, this, [this] { ckcboHGPurposeChange(); });
    // activated and clicked come from the user's action, not from setCurrentIndex or setChecked.
    // Filling the form from a saved rule therefore raises no direction message, and a handler that
    // unticks the box does not call itself.
    connect(cboDirection, &QComboBox::activated, this, [this] { cboDirectionChange(); });
    connect(chkActiveWhenOppBuyBack, &QCheckBox::clicked, this, [this] { chkActiveWhenOppBuyBackClick(); });
}

void TfrmRiskValueL::FormCreate()
{
    TfrmRiskValueTransit::FormCreate();
    FMinHeight = 599;
    FBaseHeight = 416;
    cmbDayComp->clear();
    cmbDayComp->addItems({QStringLiteral("1|大于"), QStringLiteral("2|小于")});
    cmbDayComp->setCurrentIndex(-1);
    cboDirection->clear();
    cboDirection->addItems({QStringLiteral("1|融券－融资"), QStringLiteral("2|融券"), QStringLiteral("3|融资")});
    cboDirection->setCurrentIndex(-1);
    ckcboMarket->SetItems(MarketItems());
    ckcboMarket->SetHaveSplitChar(1);
    ckcboMarket->SetCheckedValues(QStringLiteral("0"));
    ckcboHGPurpose->SetItems(PurposeItems());
    ckcboHGPurpose->SetHaveSplitChar(1);
    ckcboHGPurpose->SetCheckedValues(QStringLiteral("-1"));
}

void TfrmRiskValueL::FormShow()
{
    ShowFixedMode(QStringLiteral("到期回购资产控制"), QStringLiteral("设置在途回购资产风险的控制参数"), nullptr);
}

// The row is shown if the control condition contains a 4. SaveRuleParams goes by the same flag, so
// type 5 is not written for other rules.
void TfrmRiskValueL::LoadRuleDetail(bool Pending)
{
    pnlOppBuyBack->setVisible(RiskDefine.vc_control_condition.contains(QLatin1Char('4')));
    TfrmRiskValueTransit::LoadRuleDetail(Pending);
}

// The combos and the day box keep what they had if their type has no row, while the checked lists
// are overwritten in any case. Repeated rows of one type are joined with commas, so purposes
// stored as 1 and 3 arrive as "1,3".
void TfrmRiskValueL::LoadConditionParams(bool Pending)
{
    if (const QStringList d = ParamValues(QStringLiteral("1"), Pending); !d.isEmpty())
        cboDirection->SetValue(d.front());
    if (const QStringList c = ParamValues(QStringLiteral("2"), Pending); !c.isEmpty())
        cmbDayComp->SetValue(c.front());
    if (const QStringList n = ParamValues(QStringLiteral("3"), Pending); !n.isEmpty())
        edtDays->setText(n.front());
    ckcboMarket->SetCheckedValues(ParamValues(QStringLiteral("I"), Pending).join(QLatin1Char(',')));
    ckcboHGPurpose->SetCheckedValues(ParamValues(QStringLiteral("4"), Pending).join(QLatin1Char(',')));
    LoadDenominatorParams(Pending);
    const QStringList opposite = ParamValues(QStringLiteral("5"), Pending);
    // A missing row and "0" both untick the box; any other stored value ticks it.
    chkActiveWhenOppBuyBack->setChecked(!opposite.isEmpty() && opposite.front() != QLatin1String("0"));
}

void TfrmRiskValueL::ckcboMarketChange()
{
    const QString text = ckcboMarket->GetCheckedValues();
    if (text.contains(QLatin1Char('0')) && text.size() > 1) {
        ShowMessageBox(QStringLiteral("\"所有市场\" 选项只能单独使用，不能和其它市场一起选择！"));
        ckcboMarket->SetCheckedValues(QString());
    }
}

void TfrmRiskValueL::ckcboHGPurposeChange()
{
    const QString text = ckcboHGPurpose->GetCheckedValues();
    // "-1" alone is two characters, while "-1,3" is four and is cut back to "-1". Should the
    // assignment raise OnChange again, the second pass ends at this test because the text is
    // short.
    if (text.contains(QLatin1String("-1")) && text.size() > 3) {
        ShowMessageBox(QStringLiteral("\"所有\" 选项只能单独使用，不能和其它选项一起选择！"));
        ckcboHGPurpose->SetCheckedValues(QStringLiteral("-1"));
    }
}

// Together with chkActiveWhenOppBuyBackClick this guards one rule from both sides: the net
// direction excludes the opposite-repo flag, whichever of the two the user sets last.
void TfrmRiskValueL::cboDirectionChange()
{
    if (cboDirection->GetValue() == kNetDirection && chkActiveWhenOppBuyBack->isChecked()) {
        ShowMessageBox(QStringLiteral("控制方向选择1-融券-融资时,“存在反向回购时起效”参数无效！"));
        chkActiveWhenOppBuyBack->setChecked(false);
    }
}

void TfrmRiskValueL::chkActiveWhenOppBuyBackClick()
{
    if (cboDirection->GetValue() != kNetDirection)
        return;
    ShowMessageBox(QStringLiteral("控制方向选择1-融券-融资时该参数无效！"));
    chkActiveWhenOppBuyBack->setChecked(false);
}

// Calls the check of TfrmRiskValueBase directly, past the immediate parent class, and leaves
// denominator and exposure to the last line. The first failing test ends the check, so the order
// here is the order in which the user is asked for input.
bool TfrmRiskValueL::CheckRuleValues()
{
    if (!TfrmRiskValueBase::CheckRuleValues() || !CheckScope())
        return false;
    // isHidden tells whether the row itself was hidden. isVisible would also be false while the
    // page around it is not on screen, and the test would then be skipped.
    if (!marketRow_->isHidden() && ckcboMarket->GetCheckedValues().isEmpty())
        return Fail(QStringLiteral("请选择【市场代码】！"), ckcboMarket);
    if (ckcboHGPurpose->GetCheckedValues().isEmpty())
        return Fail(QStringLiteral("请选择【回购用途】！"), ckcboHGPurpose);
    if (cmbDayComp->GetValue().isEmpty())
        return Fail(QStringLiteral("请选择【到期日控制方向】！"), cmbDayComp);
    if (edtDays->text().trimmed().toInt() < 0)
        return Fail(QStringLiteral("【到期日天数】应该大于等于零！"), edtDays);
    if (cboDirection->GetValue().isEmpty())
        return Fail(QStringLiteral("请选择【控制方向】！"), cboDirection);
    return CheckDenominatorAndExposure();
}

void TfrmRiskValueL::SaveRuleParams(QString& Out)
{
    QStringList rows;
    const auto add = [&](const char* Type, const QString& Value) { AddParam(rows, QString::fromLatin1(Type), Value); };
    add("1", cboDirection->GetValue());
    add("2", cmbDayComp->GetValue());
    // The text is normalised through toInt: "007" is stored as 7 and an empty box as 0.
    add("3", QString::number(edtDays->text().trimmed().toInt()));
    QStringList purposes = CheckedKeys(ckcboHGPurpose);
    // Sorted as text, so 10 comes before 2. The same set of purposes yields the same rows whatever
    // order CheckedKeys returns.
    purposes.sort();
    for (const QString& p : purposes)
        add("4", p);
    if (!marketRow_->isHidden())
        for (const QString& m : CheckedKeys(ckcboMarket))
            add("I", m);
    if (!Panel18->isHidden())
        add("G", cboAmountType->GetValue());
    if (!PanelAsset->isHidden())
        add("F", RiskAssetValueFrame->cboValueSerial->currentText().section(QLatin1Char('|'), 0, 0));
    if (!pnlOppBuyBack->isHidden())
        add("5", chkActiveWhenOppBuyBack->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    Out = rows.join(QString());
}

}  // namespace risk
