/*
 * Edits a limit on the day's trading, counted as a total, per single order or per single
 * instruction, with trade direction, calculation method, investment types and persons as further
 * conditions. The choice in cboEdu rules out certain values of other controls: cboEduChange clears
 * such values when the mode changes, and the handlers of those controls refuse them when they are
 * picked later. ValveKind is shared state: cboCalcBalanceChange switches it between quantity and
 * amount, and ShowUnits turns it into the unit beside the thresholds. LoadRuleDetail and
 * SaveRuleParams use the same parameter types and have to change together.
 */
#include "risk/rules/frmriskvaluef.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwchecklistbox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwlistbox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "risk/rules/riskchoices.h"
#include "risk/rules/riskframes.h"

#include <functional>

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace risk {

namespace {

// Keys of the cboEdu entries filled in FormCreate; the stored parameter of type 4 holds the same
// keys, so changing them would change the meaning of saved rules.
const QString kTotal = QStringLiteral("1");
const QString kSingleOrder = QStringLiteral("2");
const QString kSingleInstruction = QStringLiteral("3");

// Key 2 is less than and key 4 is less than or equal, as the refusal texts of this form spell out.
bool IsLessDirection(const QString& Key)
{
    return Key == QLatin1String("2") || Key == QLatin1String("4");
}

// Hands back the pointer with its own type, so a widget can be created, named and assigned to its
// member in one expression.
template <class W>
W* Named(W* Widget, const char* Name)
{
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

void Refuse(const QString& Text)
{
    ShowMessageBox(Text, QStringLiteral("提示"));
}

}  // namespace

TfrmRiskValueF::TfrmRiskValueF(QWidget* owner) : TfrmRiskValueA(owner)
{
    setObjectName(QStringLiteral("frmRiskValueF"));
    FormulaMode = false;
    auto* page = static_cast<QVBoxLayout*>(tsCondition->layout());
    Panel9 = Named(new QWidget(tsCondition), "Panel9");
    auto* block = new QVBoxLayout(Panel9);
    block->setContentsMargins(0, 0, 0, 0);
    cboEdu = Named(new TKwComboBox, "cboEdu");
    cboDirection = Named(new TKwComboBox, "cboDirection");
    cboCalcBalance = Named(new TKwComboBox, "cboCalcBalance");
    block->addWidget(CaptionRow(Panel9, QStringLiteral("额度方式:"), cboEdu));
    block->addWidget(CaptionRow(Panel9, QStringLiteral("委托方向:"), cboDirection));
    block->addWidget(CaptionRow(Panel9, QStringLiteral("计算方式:"), cboCalcBalance));
    // The position is taken from Panel18, so this has to run while Panel18 is still in the page
    // layout. Only then can it be taken out and given to the new block.
    page->insertWidget(page->indexOf(Panel18), Panel9);
    // The denominator row closes the block.
    page->removeWidget(Panel18);
    Panel18->setParent(Panel9);
    block->addWidget(Panel18);
    chbCtrlFirst = Named(new QCheckBox(QStringLiteral("上市首日进行控制"), tsCondition), "chbCtrlFirst");
    chbCtrlFirst->setChecked(true);
    page->insertWidget(page->indexOf(PanelAsset) + 1, chbCtrlFirst);
    for (QWidget* w : {Panel20, pnl21, pnlCmpDay})
        w->hide();

    tsAdvance = Named(new QWidget, "tsAdvance");
    auto* group = new QGroupBox(QStringLiteral("控制条件"), tsAdvance);
    auto* rows = new QVBoxLayout(group);
    kwchckcmbTZLX = Named(new Tkwcheckcombo, "kwchckcmbTZLX");
    cboPersonMode = Named(new TKwComboBox, "cboPersonMode");
    kwchckcmbPerson = Named(new Tkwcheckcombo, "kwchckcmbPerson");
    rows->addWidget(CaptionRow(group, QStringLiteral("投资类型:"), kwchckcmbTZLX));
    rows->addWidget(CaptionRow(group, QStringLiteral("人员方式:"), cboPersonMode));
    rows->addWidget(CaptionRow(group, QStringLiteral("人员控制:"), kwchckcmbPerson));
    auto* advance = new QVBoxLayout(tsAdvance);
    advance->addWidget(group);
    advance->addStretch(1);
    pgcMain->insertTab(pgcMain->indexOf(sbCondition) + 1, tsAdvance, QStringLiteral("高级设置"));

    // The combos report through activated and the check boxes through clicked, which Qt emits for
    // user actions and not for setCurrentIndex or setChecked. A handler can therefore put a value
    // back without calling itself again, and code that sets a value has to call the handler where
    // its effect is needed.
    connect(cboEdu, &QComboBox::activated, this, [this] { cboEduChange(); });
    connect(cboCalcBalance, &QComboBox::activated, this, [this] { cboCalcBalanceChange(); });
    connect(cboFundControl, &QComboBox::activated, this, [this] { cboFundControlChange(); });
    connect(cboDirection, &QComboBox::activated, this, [this] { cboDirectionChange(); });
    connect(cboCompDir, &QComboBox::activated, this, [this] { cboCompDirChange(); });
    connect(chbSumCTL, &QCheckBox::clicked, this, [this] { chbSumCTLClick(); });
    connect(chbRangeT, &QCheckBox::clicked, this, [this] { chbRangeTClick(); });
    connect(cboPersonMode, &QComboBox::activated, this, [this] { cboPersonModeChange(); });
    connect(kwchckcmbPerson, &Tkwcheckcombo::OnChange, this, [this] { kwchckcmbPersonChange(); });
    connect(kwchckcmbTZLX, &Tkwcheckcombo::OnChange, this, [this] { kwchckcmbTZLXChange(); });
}

void TfrmRiskValueF::FormCreate()
{
    TfrmRiskValueA::FormCreate();
    FMinHeight = 652;
    FBaseHeight = 416;
    const auto fill = [](QComboBox* Combo, const QStringList& Items) { FillCombo(Combo, Items); };
    fill(cboCtrlMode, {QStringLiteral("0|所有"), QStringLiteral("1|按证券控制"), QStringLiteral("2|按证券类别控制"),
                       QStringLiteral("3|按维度控制"), QStringLiteral("5|按多维度控制")});
    fill(cboDirection, {QStringLiteral("1|买(融资、开仓)"), QStringLiteral("2|卖(融券、平仓)"), QStringLiteral("3|买 + 卖"),
                        QStringLiteral("4|买 - 卖"), QStringLiteral("5|卖 - 买")});
    fill(cboCalcBalance, {QStringLiteral("1|按金额计算"), QStringLiteral("2|按面值计算"), QStringLiteral("3|按数量计算"),
                          QStringLiteral("4|按金额计算(卖出按成本价)")});
    fill(cboEdu, {QStringLiteral("1|合计"), QStringLiteral("2|单笔"), QStringLiteral("3|单个指令")});
    fill(cboPersonMode, {QStringLiteral("1|单人"), QStringLiteral("2|合计")});
    cboPersonMode->setCurrentIndex(0);
    kwchckcmbPerson->SetItems(PersonItems());
    kwchckcmbPerson->SetHaveSplitChar(1);
    kwchckcmbTZLX->SetItems(InvestTypeItems());
    kwchckcmbTZLX->SetHaveSplitChar(1);
}

void TfrmRiskValueF::ShowUnits()
{
    // Kind 1 is counted in 10,000 shares, kind 2 in 10,000 yuan, and other kinds as a percentage.
    const QString unit = ValveKind == 1   ? QStringLiteral("万股")
                         : ValveKind == 2 ? QStringLiteral("万元")
                                          : QStringLiteral("%");
    for (QLabel* hint : {lbHint1, lbHint2, lbHint3})
        hint->setText(unit);
}

void TfrmRiskValueF::FormShow()
{
    StockInputFrame->AllowMultiple = RiskDefine.c_multi_stock == QLatin1String("1");
    const bool ratio = ValveKind == 3;
    ShowUnits();
    lblSubTitle->setText(ratio ? QStringLiteral("设置当日交易额度风险的控制参数，阀值为比例型")
                               : QStringLiteral("设置当日交易额度风险的控制参数，阀值为金额或数量型"));
    const QString caption = QStringLiteral("当日交易额控制") +
                            (ratio ? QStringLiteral("（比例控制）") : QStringLiteral("（绝对控制）"));
    lblTitle->setText(caption);
    SetCaption(caption);
    // The denominator row is shown for ratio rules that have something to choose from.
    // SaveRuleParams looks at this state to decide whether type G is written.
    Panel18->setVisible(ratio && cboAmountType->count() > 0);
    // Defaults are set on the first show only, so showing the form again keeps what the user has
    // entered.
    if (!shown_) {
        shown_ = true;
        pgcMain->setCurrentIndex(0);
        if (FIsNew && !FFromTemplate) {
            // Prefers the second entry: five entries give index 1, a single one gives 0, and an
            // empty combo gives -1, which means no selection. The handler is called by hand
            // because setting the index does not trigger it.
            cboCtrlMode->setCurrentIndex(cboCtrlMode->count() > 1 ? 1 : cboCtrlMode->count() - 1);
            cboCtrlModeChange();
        }
        // The casts give the list one element type, which the braces need. Only combos still
        // without a selection are touched, so loaded values stay.
        for (QComboBox* c :
             {static_cast<QComboBox*>(cboCompDir), static_cast<QComboBox*>(cboFundControl), static_cast<QComboBox*>(cboEdu)})
            if (c->currentIndex() < 0 && c->count() > 0)
                c->setCurrentIndex(0);
        if (cboCalcBalance->currentIndex() > 0)
            cboCalcBalanceChange();
        cboCompDir->setFocus();
    }
    const bool multi = RiskDefine.c_multi_stock_type == QLatin1String("1");
    ListBoxStockType->setVisible(multi);
    LBStockType->setVisible(!multi);
    AdjustFormHeight();
    TfrmRiskValueBase::FormShow();
}

void TfrmRiskValueF::LoadRuleDetail(bool Pending)
{
    TfrmRiskValueA::LoadRuleDetail(Pending);
    // With a single denominator there is nothing to choose, so the combo is locked.
    if (cboAmountType->count() == 1)
        cboAmountType->setEnabled(false);
    if (FIsNew && !FFromTemplate) {
        kwchckcmbTZLX->setText(QStringLiteral("0"));
        kwchckcmbPerson->setText(QStringLiteral("0"));
        return;
    }
    const auto load = [this, Pending](const char* Type, const std::function<void(const QStringList&)>& Apply) {
        LoadParamType(Type, Pending, Apply);
    };
    // Each person is a stored row of its own; rows 3 and 7 become the text 3,7 in the combo.
    load("1", [this](const QStringList& v) { kwchckcmbPerson->setText(v.join(QLatin1Char(','))); });
    load("6", [this](const QStringList& v) {
        if (!v.isEmpty())
            cboPersonMode->SetValue(v.front());
    });
    load("2", [this](const QStringList& v) {
        if (!v.isEmpty())
            cboDirection->SetValue(v.front());
    });
    load("3", [this](const QStringList& v) {
        if (v.isEmpty())
            return;
        cboCalcBalance->SetValue(v.front());
        // Called by hand so that ValveKind and the unit labels follow the loaded method: a stored
        // 3 gives kind 1, provided the rule is not a ratio.
        cboCalcBalanceChange();
    });
    load("4", [this](const QStringList& v) {
        if (!v.isEmpty())
            cboEdu->SetValue(v.front());
    });
    load("5", [this](const QStringList& v) {
        // Only a stored 0 clears the box. Without a row it keeps the checked state set in the
        // constructor.
        if (!v.isEmpty())
            chbCtrlFirst->setChecked(v.front() != QLatin1String("0"));
    });
    load("H", [this](const QStringList& v) { LoadInvestTypes(kwchckcmbTZLX, v); });
}

void TfrmRiskValueF::cboCalcBalanceChange()
{
    // A ratio rule stays a ratio whatever the method. For the others, method 3 gives kind 1 and
    // the remaining methods give kind 2, so the kind can change back and forth while the form is
    // open.
    if (ValveKind == 3)
        return;
    ValveKind = cboCalcBalance->GetValue() == QLatin1String("3") ? 1 : 2;
    ShowUnits();
}

void TfrmRiskValueF::cboEduChange()
{
    const QString mode = cboEdu->GetValue();
    bool reset = false;
    // Moves a combo to index To if its value conflicts with the new mode, and records that in
    // reset. Index 0 falls back to the first entry, while -1 leaves nothing selected so that the
    // user has to choose again.
    const auto clear = [&reset](QComboBox* Combo, bool When, int To) {
        if (!When)
            return;
        Combo->setCurrentIndex(To);
        reset = true;
    };
    QString message;
    if (mode == kTotal) {
        // Example: with direction 4 selected, switching to the total clears the direction and sets
        // reset, and the message follows at the end. With direction 1 nothing changes and no
        // message appears.
        clear(cboCompDir, IsLessDirection(cboCompDir->GetValue()), -1);
        message = QStringLiteral("当额度控制选择汇总金额时比较方向不能有以下选择:\r\n  2:小于\r\n  4:小于等于");
    } else if (mode == kSingleOrder) {
        if (chbSumCTL->isChecked()) {
            chbSumCTL->setChecked(false);
            reset = true;
        }
        clear(cboFundControl, cboFundControl->GetValue() == QLatin1String("1"), 0);
        clear(cboPersonMode, cboPersonMode->GetValue() == QLatin1String("2"), 0);
        const QString d = cboDirection->GetValue();
        // A single order is either a buy or a sell, so the combined directions 3, 4 and 5 are
        // cleared, while 1 and 2 stay.
        clear(cboDirection, d == QLatin1String("3") || d == QLatin1String("4") || d == QLatin1String("5"), -1);
        message = QStringLiteral("当额度控制选择单笔时不能有以下选择:\r\n  1:汇总控制不能选中\r\n  "
                                 "2:账户控制不能选择[多账户联合控制]\r\n  3:委托方向不能选择[买＋卖]、[买－卖]、[卖－买]");
    } else if (mode == kSingleInstruction) {
        // The reverse of the single order: here summing is required, so the box is switched on
        // instead of off.
        if (!chbSumCTL->isChecked()) {
            chbSumCTL->setChecked(true);
            reset = true;
        }
        clear(cboPersonMode, cboPersonMode->GetValue() == QLatin1String("2"), 0);
        clear(cboCompDir, IsLessDirection(cboCompDir->GetValue()), -1);
        if (chbRangeT->isChecked()) {
            chbRangeT->setChecked(false);
            reset = true;
        }
        message = QStringLiteral("当额度控制选择单个指令时不能有以下选择:\r\n  1:汇总控制不能取消选中\r\n  "
                                 "2:控制范围不选择[交易]\r\n  3:控制方式不选择[小于]或[小于等于]");
    }
    // All conflicts are corrected first and reported in one message, however many controls were
    // changed.
    if (reset)
        Refuse(message);
}

void TfrmRiskValueF::chbSumCTLClick()
{
    const QString mode = cboEdu->GetValue();
    // The box has already changed when clicked arrives, so the refused state is the current one
    // and undoing it means setting the opposite.
    if (chbSumCTL->isChecked() && mode == kSingleOrder) {
        Refuse(QStringLiteral("当额度控制选择单笔时,汇总控制不能选中!"));
        chbSumCTL->setChecked(false);
    } else if (!chbSumCTL->isChecked() && mode == kSingleInstruction) {
        Refuse(QStringLiteral("当额度控制选择单个指令时,汇总控制必须选中!"));
        chbSumCTL->setChecked(true);
    }
}

void TfrmRiskValueF::cboFundControlChange()
{
    // The same rule as in cboEduChange, seen from the other control. A new conflict has to be
    // added in both places, or it could be entered by choosing the two values in the other order.
    if (cboFundControl->GetValue() != QLatin1String("1") || cboEdu->GetValue() != kSingleOrder)
        return;
    Refuse(QStringLiteral("当额度控制选择单笔时,账户控制不能选择[多账户联合控制]!"));
    cboFundControl->setCurrentIndex(0);
}

void TfrmRiskValueF::cboDirectionChange()
{
    if (cboEdu->GetValue() != kSingleOrder)
        return;
    const QString d = cboDirection->GetValue();
    QString message;
    if (d == QLatin1String("3"))
        message = QStringLiteral("当额度控制选择单笔时,委托方向不能选择[买＋卖]!");
    else if (d == QLatin1String("4"))
        message = QStringLiteral("当额度控制选择单笔时,委托方向不能选择[买－卖]!");
    else if (d == QLatin1String("5"))
        message = QStringLiteral("当额度控制选择单笔时,委托方向不能选择[卖－买]!");
    if (message.isEmpty())
        return;
    Refuse(message);
    // Leaves the direction unselected instead of picking buy or sell for the user.
    cboDirection->setCurrentIndex(-1);
}

void TfrmRiskValueF::cboCompDirChange()
{
    const QString mode = cboEdu->GetValue();
    if (!IsLessDirection(cboCompDir->GetValue()) || (mode != kTotal && mode != kSingleInstruction))
        return;
    Refuse(QStringLiteral("当额度方式选择【合计】或【单个指令】时，比较方向不能选择【小于 或 小于等于】!"));
    // Falls back to the first direction here, unlike cboEduChange, which leaves none selected. The
    // count test covers an empty combo.
    cboCompDir->setCurrentIndex(cboCompDir->count() > 0 ? 0 : -1);
}

void TfrmRiskValueF::chbRangeTClick()
{
    if (!chbRangeT->isChecked() || cboEdu->GetValue() != kSingleInstruction)
        return;
    Refuse(QStringLiteral("当额度方式选择【单个指令】时，控制范围不能选择【交易】!"));
    chbRangeT->setChecked(false);
}

void TfrmRiskValueF::cboPersonModeChange()
{
    const QString mode = cboEdu->GetValue();
    // Key 2, the combined count over persons, is accepted with the total mode; with a single order
    // or instruction it is refused.
    if (cboPersonMode->GetValue() != QLatin1String("2") || (mode != kSingleOrder && mode != kSingleInstruction))
        return;
    Refuse(QStringLiteral("当额度控制选择单笔金额或者单个指令时,人员方式不能选择[合计]!"));
    cboPersonMode->setCurrentIndex(0);
}

void TfrmRiskValueF::kwchckcmbPersonChange()
{
    RefuseEverybodyWithOthers(kwchckcmbPerson, QString());
}

void TfrmRiskValueF::kwchckcmbTZLXChange()
{
    CheckInvestTypeSelection(kwchckcmbTZLX);
}

bool TfrmRiskValueF::CheckRuleValues()
{
    // The inherited tests run first, and the first failure ends the check, so the user sees one
    // message at a time. The conflicts with cboEdu are not tested again here; the change handlers
    // deal with them.
    if (!TfrmRiskValueA::CheckRuleValues())
        return false;
    if (cboDirection->GetValue().isEmpty())
        return Fail(QStringLiteral("请选择【委托方向】!"), cboDirection);
    if (kwchckcmbTZLX->text().trimmed().isEmpty())
        return Fail(QStringLiteral("请选择【投资类型】！"), kwchckcmbTZLX);
    if (kwchckcmbPerson->text().trimmed().isEmpty())
        return Fail(QStringLiteral("请选择【人员控制】！"), kwchckcmbPerson);
    if (cboCalcBalance->GetValue().isEmpty())
        return Fail(QStringLiteral("请选择【计算方式】!"), cboCalcBalance);
    return true;
}

void TfrmRiskValueF::SaveRuleParams(QString& Out)
{
    QStringList rows;
    const auto add = [&](const char* Type, const QString& Value) { AddParam(rows, QString::fromLatin1(Type), Value); };
    // One row of type 1 for each person, the form in which LoadRuleDetail reads them back; the
    // investment types under H work the same way.
    for (const QString& person : KeysUpToEmpty(kwchckcmbPerson->text()))
        add("1", person);
    add("2", cboDirection->GetValue());
    add("3", cboCalcBalance->GetValue());
    add("4", cboEdu->GetValue());
    // Depends on the visibility that FormShow sets, so an absolute rule stores no denominator.
    if (!Panel18->isHidden())
        add("G", cboAmountType->GetValue());
    SelectorParams(rows);
    ExposureParam(rows);
    // Written in both states, because a missing row leaves the box checked on loading and an
    // unchecked box would be lost.
    add("5", chbCtrlFirst->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    for (const QString& type : KeysUpToEmpty(kwchckcmbTZLX->text()))
        add("H", type);
    add("6", cboPersonMode->GetValue());
    rows << NetValueRows();
    Out = rows.join(QString());
}

int TfrmRiskValueF::GetExtraHeight()
{
    int height = 0;
    // Panel18 is left out on purpose: it sits inside Panel9, whose size hint already includes it,
    // and listing it would count its height twice.
    for (QWidget* w : {Panel13, Panel14, Panel15, Panel16, Panel17, Panel9, PanelAsset, static_cast<QWidget*>(chbCtrlFirst)})
        if (!w->isHidden())
            height += w->sizeHint().height();
    return height;
}

}  // namespace risk
