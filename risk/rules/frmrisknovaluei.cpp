/*
 * Runs the dialog page for a rule that limits buying and selling by operation type, investment
 * type and person. The constructor builds the extra rows and the advanced tab, FormCreate fills
 * the choice lists, LoadRuleDetail selects the stored values in them, CheckRuleValues tests them
 * and SaveRuleParams writes them back as typed rows. The row types in LoadRuleDetail and
 * SaveRuleParams must stay in step: "1", "H" and "M" for each mode, "2" and "C" for the stock pool
 * mode alone.
 */
#include "risk/rules/frmrisknovaluei.h"

#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwchecklistbox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwlistbox.h"
#include "risk/rules/riskchoices.h"
#include "risk/rules/riskscope.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace risk {

namespace {

// Key of the stock pool entry that FormCreate puts into cboCtrlMode. Showing the pool panel,
// loading, checking and saving all compare with it, so the list entry and this constant have to
// change together.
const QString kPoolMode = QStringLiteral("4");

}  // namespace

TfrmRiskNoValueI::TfrmRiskNoValueI(QWidget* owner) : TfrmRiskSwitchScope(owner)
{
    setObjectName(QStringLiteral("frmRiskNoValueI"));
    cboWorkType = new TKwComboBox;
    cboWorkType->setObjectName(QStringLiteral("cboWorkType"));
    pnlWorkType = AddRow("pnlWorkType", QStringLiteral("操作类型:"), cboWorkType, Panel16);
    Panel17->hide();

    // The pool panel is added last with stretch 1, so it takes the spare height of the page. It
    // stays hidden until cboCtrlModeChange finds the pool mode.
    pnlStockPool = new QWidget(tsCondition);
    pnlStockPool->setObjectName(QStringLiteral("pnlStockPool"));
    auto* pool = new QVBoxLayout(pnlStockPool);
    cboStockType = new TKwComboBox;
    cboStockType->setObjectName(QStringLiteral("cboStockType"));
    pool->addWidget(CaptionRow(pnlStockPool, QStringLiteral("股票池类型:"), cboStockType));
    pool->addWidget(new QLabel(QStringLiteral("受控制的证券类别:"), pnlStockPool));
    ListBoxStockType2 = new TKwCheckListBox(pnlStockPool);
    ListBoxStockType2->setObjectName(QStringLiteral("ListBoxStockType2"));
    pool->addWidget(ListBoxStockType2, 1);
    // The cast is unchecked: the condition page must keep a QVBoxLayout.
    static_cast<QVBoxLayout*>(tsCondition->layout())->addWidget(pnlStockPool, 1);
    pnlStockPool->hide();

    tsAdvance = new QWidget;
    tsAdvance->setObjectName(QStringLiteral("tsAdvance"));
    auto* group = new QGroupBox(QStringLiteral("控制条件"), tsAdvance);
    auto* rows = new QVBoxLayout(group);
    kwchckcmbTZLX = new Tkwcheckcombo;
    kwchckcmbTZLX->setObjectName(QStringLiteral("kwchckcmbTZLX"));
    kwchckcmbPerson = new Tkwcheckcombo;
    kwchckcmbPerson->setObjectName(QStringLiteral("kwchckcmbPerson"));
    rows->addWidget(CaptionRow(group, QStringLiteral("投资类型:"), kwchckcmbTZLX));
    rows->addWidget(CaptionRow(group, QStringLiteral("人员控制:"), kwchckcmbPerson));
    auto* advance = new QVBoxLayout(tsAdvance);
    advance->addWidget(group);
    advance->addStretch(1);
    // Puts the tab directly after the condition page, wherever that page stands.
    pgcMain->insertTab(pgcMain->indexOf(sbCondition) + 1, tsAdvance, QStringLiteral("高级设置"));

    connect(kwchckcmbTZLX, &Tkwcheckcombo::OnChange, this, [this] { kwchckcmbTZLXChange(); });
    connect(kwchckcmbPerson, &Tkwcheckcombo::OnChange, this, [this] { kwchckcmbPersonChange(); });
}

void TfrmRiskNoValueI::FormCreate()
{
    TfrmRiskSwitchScope::FormCreate();
    FMinHeight = 553;
    FBaseHeight = 318;
    FillCombo(cboCtrlMode,
              {QStringLiteral("1|按证券控制"), QStringLiteral("2|按证券类别控制"), QStringLiteral("3|按维度控制"),
               QStringLiteral("4|股票池类别"), QStringLiteral("5|按多维度控制")});
    FillCombo(cboWorkType, {QStringLiteral("1|不允许买卖"), QStringLiteral("2|只允许卖出"), QStringLiteral("3|只允许买入"),
                            QStringLiteral("4|买卖均可")});
    FillCombo(cboStockType, {QStringLiteral("1|推荐股票池"), QStringLiteral("2|限制股票池"), QStringLiteral("3|禁止股票池"),
                             QStringLiteral("4|非股票池")});
    ListBoxStockType2->SetItems(StockClasses());
    kwchckcmbTZLX->SetItems(InvestTypeItems());
    kwchckcmbTZLX->SetHaveSplitChar(1);
    kwchckcmbPerson->SetItems(PersonItems());
    kwchckcmbPerson->SetHaveSplitChar(1);
}

void TfrmRiskNoValueI::FormShow()
{
    ShowSwitch(QStringLiteral("证券买卖控制"),
               QStringLiteral("设置证券买卖风险的控制参数\n控制方式为按股票池类别时，选择的股票池类型不包含维度层次"));
    // Picks the first direction when none is chosen yet, so a direction loaded earlier is kept.
    if (cboCompDir->currentIndex() < 0 && cboCompDir->count() > 0)
        cboCompDir->setCurrentIndex(0);
}

void TfrmRiskNoValueI::cboCtrlModeChange()
{
    TfrmRiskSwitchScope::cboCtrlModeChange();
    pnlStockPool->setVisible(cboCtrlMode->GetValue() == kPoolMode);
    SetDefaultPriority(cboCtrlMode->GetValue(), ckcboFund->GetCheckedValues());
}

void TfrmRiskNoValueI::cboCtrlLevelChange()
{
    TfrmRiskSwitchScope::cboCtrlLevelChange();
    // Bans hold for each account or unit alone.
    Panel17->hide();
    // The height is worked out after the hide, because hiding a row changes the room the form
    // needs.
    AdjustFormHeight();
}

void TfrmRiskNoValueI::LoadRuleDetail(bool Pending)
{
    TfrmRiskSwitchScope::LoadRuleDetail(Pending);
    // The class list is narrowed before the "C" rows are loaded: SetItems gives the box a new
    // list, so ticks set earlier would not carry over. With no allowed classes named, the full
    // list from FormCreate stays.
    if (!RiskDefine.vc_stock_types.isEmpty()) {
        QStringList classes = StockClasses();
        KeepAllowedItems(RiskDefine.vc_stock_types, 0, classes);
        ListBoxStockType2->SetItems(classes);
    }
    // A new rule without a template has no stored rows to read, so both lists start at "0" and
    // loading ends here. A copy from a template goes on and reads its values.
    if (FIsNew && !FFromTemplate) {
        kwchckcmbTZLX->setText(QStringLiteral("0"));
        kwchckcmbPerson->setText(QStringLiteral("0"));
        return;
    }
    if (cboCtrlMode->GetValue() == kPoolMode) {
        LoadParamType("2", Pending, [this](const QStringList& v) {
            if (!v.isEmpty())
                cboStockType->SetValue(v.front());
        });
        // Ticks an item when the part before the bar is among the stored keys: with "1" and "3"
        // stored, "3|x" is ticked and "2|x" is unticked.
        LoadParamType("C", Pending, [this](const QStringList& v) {
            for (int i = 0; i < ListBoxStockType2->count(); ++i)
                ListBoxStockType2->SetChecked(
                    i, v.contains(ListBoxStockType2->item(i)->text().section(QLatin1Char('|'), 0, 0)));
        });
    }
    LoadParamType("1", Pending, [this](const QStringList& v) {
        if (!v.isEmpty())
            cboWorkType->SetValue(v.front());
    });
    LoadParamType("H", Pending, [this](const QStringList& v) { LoadInvestTypes(kwchckcmbTZLX, v); });
    // Stored persons come one per row and are joined for the edit: "7" and "9" become "7,9", which
    // SaveRuleParams splits into rows again.
    LoadParamType("M", Pending, [this](const QStringList& v) { kwchckcmbPerson->setText(v.join(QLatin1Char(','))); });
}

void TfrmRiskNoValueI::kwchckcmbTZLXChange()
{
    CheckInvestTypeSelection(kwchckcmbTZLX);
}

void TfrmRiskNoValueI::kwchckcmbPersonChange()
{
    RefuseEverybodyWithOthers(kwchckcmbPerson, QStringLiteral("0"));
}

bool TfrmRiskNoValueI::CheckRuleValues()
{
    // Calls the TfrmRiskBase check by name and then runs the scope, selector and dimension checks
    // itself, between the tests of its own fields. The first failure ends the method.
    if (!TfrmRiskBase::CheckRuleValues() || !CheckScopeChoice())
        return false;
    if (cboWorkType->GetValue().isEmpty())
        return Fail(QStringLiteral("请选择【操作类型】!"), cboWorkType);
    if (kwchckcmbTZLX->text().trimmed().isEmpty())
        return Fail(QStringLiteral("请选择【投资类型】！"), kwchckcmbTZLX);
    if (kwchckcmbPerson->text().trimmed().isEmpty())
        return Fail(QStringLiteral("请选择【人员控制】！"), kwchckcmbPerson);
    if (!CheckSelectorChoice())
        return false;
    // The pool fields count in pool mode alone, matching SaveRuleParams, so a leftover choice in
    // the hidden panel neither blocks another mode nor gets saved.
    if (cboCtrlMode->GetValue() == kPoolMode) {
        if (cboStockType->GetValue().isEmpty())
            return Fail(QStringLiteral("请选择【股票池类型】!"), cboStockType);
        if (GetCheckedKeys(ListBoxStockType2).isEmpty())
            return Fail(QStringLiteral("请选择【受控制的证券类别】!"), ListBoxStockType2);
    }
    return CheckDimensionChoice();
}

void TfrmRiskNoValueI::SaveRuleParams(QString& Out)
{
    QStringList rows;
    SelectorParams(rows);
    if (cboCtrlMode->GetValue() == kPoolMode) {
        AddParam(rows, QStringLiteral("2"), cboStockType->GetValue());
        // Writes one "C" row for each ticked class; LoadRuleDetail collects them into one list
        // again.
        for (int i = 0; i < ListBoxStockType2->count(); ++i)
            if (ListBoxStockType2->Checked(i))
                AddParam(rows, QStringLiteral("C"), ListBoxStockType2->item(i)->text().section(QLatin1Char('|'), 0, 0));
    }
    AddParam(rows, QStringLiteral("1"), cboWorkType->GetValue());
    for (const QString& type : KeysUpToEmpty(kwchckcmbTZLX->text()))
        AddParam(rows, QStringLiteral("H"), type);
    for (const QString& person : KeysUpToEmpty(kwchckcmbPerson->text()))
        AddParam(rows, QStringLiteral("M"), person);
    rows << NetValueRows();
    // The rows are joined with nothing between them, so each one has to carry its own ending.
    Out = rows.join(QString());
}

int TfrmRiskNoValueI::GetExtraHeight()
{
    int height = 0;
    // Tests isHidden and not isVisible, because a child of a form that is not on screen yet counts
    // as not visible and the sum would be 0.
    for (QWidget* w : {Panel13, Panel14, Panel15, Panel16, pnlWorkType})
        if (!w->isHidden())
            height += w->sizeHint().height();
    return height;
}

}  // namespace risk
