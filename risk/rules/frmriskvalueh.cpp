/*
 * Edits two kinds of risk rule on one form: daily volume against the market (type G) and execution
 * price against a reference price. The controls of both variants are built together, and TypeG()
 * decides later which of them show. FormCreate fills the fixed choice lists, LoadRuleDetail fills
 * the list that depends on the type and then applies the stored parameter rows, and FormShow sets
 * visibility and defaults. CheckRuleValues and SaveRuleParams treat a hidden panel as not
 * applying, so the visibility has to be settled before either of them runs.
 */
#include "risk/rules/frmriskvalueh.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwchecklistbox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/controls/kwlistbox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "risk/rules/dimframe.h"
#include "risk/rules/riskchoices.h"
#include "risk/rules/riskframes.h"
#include "risk/rules/riskscope.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

namespace risk {

namespace {

// Compared with >=, so the longest fund or unit text that passes has 3996 characters.
constexpr int kLongestIdText = 3997;
constexpr int kTimeDigits = 6;
constexpr int kPeriodLength = 50;
// The same code stands for the latest price in cmbNumeratorType and in the price variant of
// cboType, which lets CheckRuleValues compare both combos with one constant.
const QString kLatestPrice = QStringLiteral("3");

template <class W>
W* Named(W* Widget, const char* Name)
{
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

}  // namespace

// Builds the controls of both variants without asking for the type. The rows slot into the layout
// made by TfrmRiskValueA, whose panels serve as anchors, so Panel17 and pnlCmpDay must already be
// in that layout.
TfrmRiskValueH::TfrmRiskValueH(QWidget* owner) : TfrmRiskValueA(owner)
{
    setObjectName(QStringLiteral("frmRiskValueH"));
    FormulaMode = false;
    auto* page = static_cast<QVBoxLayout*>(tsCondition->layout());
    ckcboMarket = Named(new Tkwcheckcombo, "ckcboMarket");
    pnlMarket = Named(CaptionRow(tsCondition, QStringLiteral("市场代码:"), ckcboMarket), "pnlMarket");
    cmbNumeratorType = Named(new TKwComboBox, "cmbNumeratorType");
    kwcboPriceType = Named(new TKwComboBox, "kwcboPriceType");
    pnlNumerator = Named(new QWidget(tsCondition), "pnlNumerator");
    auto* numerator = new QVBoxLayout(pnlNumerator);
    numerator->setContentsMargins(0, 0, 0, 0);
    numerator->addWidget(CaptionRow(pnlNumerator, QStringLiteral("分子类型:"), cmbNumeratorType, &lblNumerator));
    numerator->addWidget(CaptionRow(pnlNumerator, QStringLiteral("价格类型:"), kwcboPriceType));
    cboCalType = Named(new TKwComboBox, "cboCalType");
    pnlCalType = Named(CaptionRow(tsCondition, QStringLiteral("计算模式:"), cboCalType), "pnlCalType");
    cboDirection = Named(new TKwComboBox, "cboDirection");
    cboType = Named(new TKwComboBox, "cboType");
    edtTime = Named(new TKwEdit, "edtTime");
    edtTime->setMaxLength(kPeriodLength);
    pnlDirection = Named(new QWidget(tsCondition), "pnlDirection");
    auto* direction = new QVBoxLayout(pnlDirection);
    direction->setContentsMargins(0, 0, 0, 0);
    direction->addWidget(CaptionRow(pnlDirection, QStringLiteral("委托方向:"), cboDirection));
    pnlType = CaptionRow(pnlDirection, QStringLiteral("比较价格:"), cboType, &lblType);
    direction->addWidget(pnlType);
    // The period is carried from load to save; it is shown only while the stored text fails.
    pnlTime = Named(CaptionRow(pnlDirection, QStringLiteral("适用时段:"), edtTime), "pnlTime");
    pnlTime->hide();
    direction->addWidget(pnlTime);
    chbCtrlFirst = Named(new QCheckBox(QStringLiteral("上市首日进行控制"), tsCondition), "chbCtrlFirst");
    chbCtrlFirst->setChecked(true);
    chkEnableNumeratorCondition = Named(new QCheckBox(QStringLiteral("适用时段做为分子计算条件"), tsCondition),
                                        "chkEnableNumeratorCondition");
    int at = page->indexOf(Panel17) + 1;
    for (QWidget* w : {pnlMarket, pnlNumerator})
        page->insertWidget(at++, w);
    // The position is looked up afresh because the insertions above can shift pnlCmpDay.
    // Incrementing the index after each insertion keeps the widgets in the order listed.
    at = page->indexOf(pnlCmpDay) + 1;
    for (QWidget* w :
         {pnlCalType, pnlDirection, static_cast<QWidget*>(chbCtrlFirst), static_cast<QWidget*>(chkEnableNumeratorCondition)})
        page->insertWidget(at++, w);
    for (QWidget* w : {Panel20, pnl21, pnlCmpDay, Panel18})
        w->hide();
    // The last label found under pnlCmpDay is taken as the unit text behind the day count. The
    // pointer stays null when the panel has no label, so cboAmountTypeChange tests it before use.
    const QList<QLabel*> dayLabels = pnlCmpDay->findChildren<QLabel*>();
    cmpDayUnit_ = dayLabels.isEmpty() ? nullptr : dayLabels.back();
    edtComDay->AllowEmpty = true;

    // QComboBox emits activated for a user's pick, not for an index set in code. Code that fills
    // these combos therefore has to call the matching handler itself, as LoadRuleDetail does.
    connect(cmbNumeratorType, &QComboBox::activated, this, [this] { cmbNumeratorTypeChange(); });
    connect(cboType, &QComboBox::activated, this, [this] { cboTypeChange(); });
    connect(cboCalType, &QComboBox::activated, this, [this] { cboCalTypeChange(); });
    connect(ckcboMarket, &Tkwcheckcombo::OnChange, this, [this] { ckcboMarketChange(); });
}

// Reads the rule definition on each call instead of keeping a flag, so the answer follows
// RiskDefine. The constructor and FormCreate do not depend on it.
bool TfrmRiskValueH::TypeG() const
{
    return RiskDefine.c_risk_type == QLatin1String("G");
}

void TfrmRiskValueH::FormCreate()
{
    TfrmRiskValueA::FormCreate();
    FMinHeight = 610;
    FBaseHeight = 340;
    FillCombo(cboCtrlMode, {QStringLiteral("1|按证券控制"), QStringLiteral("2|按证券类别控制"),
                            QStringLiteral("3|按维度控制"), QStringLiteral("5|按多维度控制")});
    FillCombo(cboDirection,
              {QStringLiteral("1|只控制买入"), QStringLiteral("2|只控制卖出"), QStringLiteral("3|买卖都控制")});
    FillCombo(kwcboPriceType,
              {QStringLiteral("-1|所有价格类型"), QStringLiteral("1|市价指令生效"), QStringLiteral("2|限价指令生效")});
    // Price type 2 with the combo locked is the same state that cmbNumeratorTypeChange sets for
    // numerator type 1.
    kwcboPriceType->SetValue(QStringLiteral("2"));
    kwcboPriceType->setEnabled(false);
    FillCombo(cmbNumeratorType,
              {QStringLiteral("1|指令、委托价格"), QStringLiteral("3|最新价"), QStringLiteral("6|最新价（债券按净价）")}, 0);
    FillCombo(cboCalType, {QStringLiteral("0|除法"), QStringLiteral("1|减法")});
    ckcboMarket->SetItems(MarketItems());
    ckcboMarket->SetHaveSplitChar(1);
    ckcboMarket->setText(QStringLiteral("0"));
}

// Restores the stored parameters, each under a short type code. Codes are shared between the
// variants: "5" is the first-day check box for G but the numerator type for the price rules, and
// "1" selects from a different list in each. A change to a code here must be matched in
// SaveRuleParams.
void TfrmRiskValueH::LoadRuleDetail(bool Pending)
{
    const bool g = TypeG();
    pnlMarket->setVisible(!g);
    lblType->setText(g ? QStringLiteral("控制模式:") : QStringLiteral("比较价格:"));
    // Filled before any stored value is applied, since the choices differ by type: code 2 is a
    // per-order quantity for G and the market average price otherwise.
    FillCombo(cboType, g ? QStringList{QStringLiteral("1|合计数量"), QStringLiteral("2|单笔数量")}
                         : QStringList{QStringLiteral("1|昨收盘"), QStringLiteral("2|市均价"), QStringLiteral("3|最新价"),
                                       QStringLiteral("6|涨停价"), QStringLiteral("7|跌停价")});
    TfrmRiskValueA::LoadRuleDetail(Pending);
    edtComDay->setText(QStringLiteral("1"));
    edtTime->clear();
    // A new rule without a template has no stored rows to read, so it keeps the defaults and only
    // needs the state that depends on cboType.
    if (FIsNew && !FFromTemplate) {
        cboTypeChange();
        return;
    }
    const auto load = [this, Pending](const char* Type, const std::function<void(const QStringList&)>& Apply) {
        LoadParamType(Type, Pending, Apply);
    };
    load("1", [this](const QStringList& v) {
        if (!v.isEmpty())
            cboType->SetValue(v.front());
    });
    load("3", [this](const QStringList& v) {
        if (!v.isEmpty())
            cboDirection->SetValue(v.front());
    });
    // Each period is a row of its own, and the rows are joined with "|" for the edit. Rows
    // "093000,113000" and "130000,150000" become "093000,113000|130000,150000". The blank that
    // SaveRuleParams writes for "no period" is trimmed away here, so the edit stays empty.
    load("2", [this](const QStringList& v) {
        if (!v.isEmpty() && !v.front().trimmed().isEmpty())
            edtTime->setText(v.join(QLatin1Char('|')));
    });
    if (g) {
        // A missing row counts as checked; just an explicit "0" clears the box. The condition box
        // below works the other way round and needs an explicit "1".
        load("5",
             [this](const QStringList& v) { chbCtrlFirst->setChecked(v.isEmpty() || v.front() != QLatin1String("0")); });
        load("6", [this](const QStringList& v) {
            chkEnableNumeratorCondition->setChecked(!v.isEmpty() && v.front() == QLatin1String("1"));
        });
        load("4", [this](const QStringList& v) {
            if (!v.isEmpty())
                edtComDay->setText(v.front());
        });
    }
    load("I", [this](const QStringList& v) { ckcboMarket->setText(v.join(QLatin1Char(','))); });
    if (!g) {
        load("5", [this](const QStringList& v) {
            if (!v.isEmpty())
                cmbNumeratorType->SetValue(v.front());
        });
        load("P", [this](const QStringList& v) {
            if (!v.isEmpty())
                kwcboPriceType->SetValue(v.front());
        });
        // Comes after the loads of "5" and "P" because it can override the price type: with
        // numerator type 1, a stored -1 ends up as 2.
        cmbNumeratorTypeChange();
    }
    load("8", [this](const QStringList& v) {
        if (!v.isEmpty())
            cboCalType->SetValue(v.front());
    });
    // A stored period that passes, or none at all, keeps the row hidden; a text that fails is
    // shown so that the user can correct it.
    pnlTime->setVisible(!PeriodRefusal(edtTime->text().trimmed()).isEmpty());
    cboTypeChange();
}

void TfrmRiskValueH::FormShow()
{
    const bool g = TypeG();
    const bool ratio = ValveKind == 3;
    StockInputFrame->AllowMultiple = RiskDefine.c_multi_stock == QLatin1String("1");
    // The starting mode is set on the first show alone, so showing the form again does not undo
    // the user's choice.
    if (!shown_) {
        shown_ = true;
        if (FIsNew) {
            cboCtrlMode->SetValue(g ? QStringLiteral("2") : QStringLiteral("1"));
            cboCtrlModeChange();
        }
    }
    const QString caption = (g ? QStringLiteral("当日交易量/市场成交量控制") : QStringLiteral("执行价格控制")) +
                            (ratio ? QStringLiteral("（比例控制）") : QStringLiteral("（绝对控制）"));
    lblTitle->setText(caption);
    SetCaption(caption);
    lblSubTitle->setText(g       ? QStringLiteral("设置当日交易量风险的控制参数，阀值为比例型")
                         : ratio ? QStringLiteral("买入时控制的是涨幅，卖出时控制的是跌幅")
                                 : QStringLiteral("设置执行价格风险的控制参数，阀值为金额型"));
    Panel17->setVisible(g);
    pnlNumerator->setVisible(!g);
    chbCtrlFirst->setVisible(g);
    chkEnableNumeratorCondition->setVisible(g);
    for (QLabel* hint : {lbHint1, lbHint2, lbHint3})
        hint->setText(ratio ? QStringLiteral("%") : QStringLiteral("元"));
    // An absolute price rule has no reference price. Hiding the row also makes CheckRuleValues
    // skip cboType and SaveRuleParams leave out the "1" row.
    pnlType->setVisible(ratio || g);
    lblNumerator->setText(ratio ? QStringLiteral("分子类型:") : QStringLiteral("控制价格:"));
    pnlCalType->setVisible(ratio);
    cboAmountTypeChange();
    pgcMain->setCurrentIndex(0);
    if (cboCompDir->currentIndex() < 0 && cboCompDir->count() > 0)
        cboCompDir->setCurrentIndex(0);
    const bool multi = RiskDefine.c_multi_stock_type == QLatin1String("1");
    ListBoxStockType->setVisible(multi);
    LBStockType->setVisible(!multi);
    if (cboFundControl->currentIndex() < 0 && cboFundControl->count() > 0)
        cboFundControl->setCurrentIndex(0);
    cboCompDir->setFocus();
    if (cboCalType->currentIndex() < 0)
        cboCalType->SetValue(QStringLiteral("0"));
    chbSumCTL->setEnabled(false);
    AdjustFormHeight();
    // The qualified call goes straight to TfrmRiskValueBase, so TfrmRiskValueA's own version of
    // this step is passed over; what this form needs from it has to be done above.
    TfrmRiskValueBase::FormShow();
}

// Lets the inherited handler work first and then adjusts its result. Level 2 gets its own control
// list, with the joint choice added when the definition has c_multi_fund set to 1. Panel17 is set
// last so that the price variant keeps it hidden whatever the inherited handler did.
void TfrmRiskValueH::cboCtrlLevelChange()
{
    TfrmRiskValueA::cboCtrlLevelChange();
    if (cboCtrlLevel->GetValue() == QLatin1String("2")) {
        QStringList items{QStringLiteral("0|单投资单元控制")};
        if (RiskDefine.c_multi_fund == QLatin1String("1"))
            items << QStringLiteral("1|多投资单元联合控制");
        FillCombo(cboFundControl, items, 0);
    }
    Panel17->setVisible(TypeG());
}

void TfrmRiskValueH::cboAmountTypeChange()
{
    // The denominator stays hidden on this form: it follows the level's first one.
    PanelAsset->hide();
    const QString d = cboAmountType->GetValue();
    const bool days = TypeG() && (d == QLatin1String("I") || d == QLatin1String("O"));
    pnlCmpDay->setVisible(days);
    if (cmpDayUnit_)
        cmpDayUnit_->setText(days ? QStringLiteral("天之内") : QStringLiteral("天之前"));
    AdjustFormHeight();
}

void TfrmRiskValueH::cmbNumeratorTypeChange()
{
    // The explicit test for an empty value is needed because contains() is true for an empty
    // string. Of the choices offered, 3 and 6 unlock the price type, while 1 resets it to 2 and
    // locks it.
    if (QStringLiteral("3456").contains(cmbNumeratorType->GetValue()) && !cmbNumeratorType->GetValue().isEmpty()) {
        kwcboPriceType->setEnabled(true);
    } else {
        kwcboPriceType->SetValue(QStringLiteral("2"));
        kwcboPriceType->setEnabled(false);
    }
    AdjustFormHeight();
}

// For G, the per-order quantity (2) rules out the period condition: the box is cleared as well as
// disabled, so SaveRuleParams writes "0" for it. Going back to 1 enables the box but does not tick
// it again.
void TfrmRiskValueH::cboTypeChange()
{
    if (TypeG()) {
        const bool single = cboType->GetValue() == QLatin1String("2");
        if (single)
            chkEnableNumeratorCondition->setChecked(false);
        chkEnableNumeratorCondition->setEnabled(!single);
    }
    AdjustFormHeight();
}

// Choosing subtraction brings up a reminder about threshold units; the choice itself is left as it
// is.
void TfrmRiskValueH::cboCalTypeChange()
{
    if (cboCalType->GetValue() == QLatin1String("1"))
        ShowMessageBox(QStringLiteral("比例控制阀值单位为%，请根据控制价格与比较价格的单位设置阀值"),
                       QStringLiteral("提示"));
}

void TfrmRiskValueH::ckcboMarketChange()
{
    RefuseAllMarketsWithOthers(ckcboMarket, QStringLiteral("！"));
}

// Checks the pairs in order and returns the first complaint. "093000,113000|130000,150000" passes,
// "93000,113000" fails on its five digits, and "113000,113000" fails because the start must be
// earlier than the end. A trailing "|" yields an empty part, which is refused for not having two
// times.
QString TfrmRiskValueH::PeriodRefusal(const QString& Text)
{
    if (Text.isEmpty())
        return {};
    for (const QString& part : Text.split(QLatin1Char('|'))) {
        const QStringList times = part.split(QLatin1Char(','));
        if (times.size() != 2)
            return QStringLiteral("校验【适用时段】失败,请检查输入是否合理！");
        if (times[0].size() != kTimeDigits || times[1].size() != kTimeDigits)
            return QStringLiteral("请使用六位数字来完整的表示时间！");
        if (!IsValidTimeText(times[0]) || !IsValidTimeText(times[1]))
            return QStringLiteral("请设置正确的时间值！");
        // Both texts have six digits at this point, so comparing them as decimal numbers gives
        // clock order: 093000 becomes 93000, which is less than 113000. A period running past
        // midnight is refused.
        if (times[0].toInt() >= times[1].toInt())
            return QStringLiteral("开始时间须小于结束时间！");
    }
    return {};
}

// Runs after the inherited collection so that its own values stand. The fund control choice counts
// for G with Panel17 shown; otherwise "0" is stored. Thresholds are formatted as kind 3 for ratio
// rules and as kind 1 for everything else.
void TfrmRiskValueH::CollectValues()
{
    TfrmRiskValueA::CollectValues();
    RuleValues.c_fund_collect = TypeG() && !Panel17->isHidden() ? cboFundControl->GetValue() : QStringLiteral("0");
    FormatThresholds(ValveKind == 3 ? 3 : 1);
}

// Stops at the first failure and hands Fail the control concerned. The isHidden() tests look at a
// widget's own flag, not at whether its tab is on screen, so fields on a page behind the current
// one are still checked.
bool TfrmRiskValueH::CheckRuleValues()
{
    if (!TfrmRiskValueBase::CheckRuleValues())
        return false;
    const auto choose = [](const QString& Name) { return QStringLiteral("请选择【") + Name + QStringLiteral("】！"); };
    const QString funds = ckcboFund->GetCheckedValues();
    const QString units = chkAsset->GetCheckedValues().trimmed();
    const QString mode = cboCtrlMode->GetValue();
    if (mode.isEmpty())
        return Fail(QStringLiteral("请选择【控制方式】！"), cboCtrlMode);
    if (funds.size() >= kLongestIdText)
        return Fail(QStringLiteral("【") + lblFund->text() + QStringLiteral("】设置过长！"), ckcboFund);
    if (units.size() >= kLongestIdText)
        return Fail(QStringLiteral("【投资单元:】设置过长！"), chkAsset);
    if (!Panel14->isHidden() && cboCtrlLevel->GetValue().isEmpty())
        return Fail(QStringLiteral("请选择【控制层次】！"), cboCtrlLevel);
    if (!Panel15->isHidden() && funds.isEmpty())
        return Fail(choose(lblFund->text()), ckcboFund);
    if (!Panel16->isHidden() && units.isEmpty())
        return Fail(choose(lblAsset->text()), chkAsset);
    if (!Panel17->isHidden() && cboFundControl->GetValue().isEmpty())
        return Fail(choose(lblFundControl->text()), cboFundControl);
    if (!pnlMarket->isHidden() && ckcboMarket->text().trimmed().isEmpty())
        return Fail(QStringLiteral("请选择【市场代码】！"), ckcboMarket);
    if (cboDirection->GetValue().isEmpty())
        return Fail(QStringLiteral("请选择【委托方向】！"), cboDirection);
    if (!pnlType->isHidden() && cboType->GetValue().isEmpty())
        return Fail(choose(lblType->text()), cboType);
    if (const QString refusal = PeriodRefusal(edtTime->text().trimmed()); !refusal.isEmpty()) {
        // The row is normally hidden, so it is shown before its edit is named as the control at
        // fault.
        pnlTime->show();
        return Fail(refusal, edtTime);
    }
    if (mode == QLatin1String("1") && StockInputFrame->StockList.isEmpty())
        return Fail(QStringLiteral("请选择【证券】！"), StockInputFrame->fmStockCode1);
    if (mode == QLatin1String("2")) {
        const bool multi = !ListBoxStockType->isHidden();
        // Just one of the two class lists is in use: the multiple one needs at least one checked
        // key, the single one a current item. The casts give both branches of the conditional a
        // common pointer type.
        if (multi ? GetCheckedKeys(ListBoxStockType).isEmpty() : LBStockType->currentItem() == nullptr)
            return Fail(QStringLiteral("请选择【证券类别】！"),
                        multi ? static_cast<QWidget*>(ListBoxStockType) : static_cast<QWidget*>(LBStockType));
    }
    if (mode == QLatin1String("3") && DimensionalityFrame->ChosenNodes().isEmpty())
        return Fail(QStringLiteral("请选择【控制维度】！"), DimensionalityFrame->cboDim);
    if (!pnlCalType->isHidden() && cboCalType->GetValue().isEmpty())
        return Fail(QStringLiteral("请录入【计算模式】！"), cboCalType);
    if (!pnlCmpDay->isHidden() && edtComDay->text().trimmed().isEmpty())
        return Fail(QStringLiteral("请录入【比较天数】！"), edtComDay);
    // Both set to 3 would compare the latest price with itself. Numerator 6 against reference 3 is
    // allowed.
    if (!pnlType->isHidden() && !TypeG() && cmbNumeratorType->GetValue() == kLatestPrice &&
        cboType->GetValue() == kLatestPrice)
        return Fail(QStringLiteral("【分子类型】和【比较价格】不可同为最新价，请重新选择！"), cmbNumeratorType);
    return CheckDimensionChoice();
}

// Writes the rows that LoadRuleDetail reads back, under the same codes. Rows for cboType and the
// day count depend on their panels being shown, whereas direction, period, "5", "P" and "8" are
// written for both variants.
void TfrmRiskValueH::SaveRuleParams(QString& Out)
{
    const bool g = TypeG();
    QStringList rows;
    const auto add = [&](const char* Type, const QString& Value) { AddParam(rows, QString::fromLatin1(Type), Value); };
    add("3", cboDirection->GetValue());
    if (!pnlType->isHidden())
        add("1", cboType->GetValue());
    if (!g)
        for (const QString& market : KeysUpToEmpty(ckcboMarket->text()))
            add("I", market);
    SelectorParams(rows);
    const QString period = edtTime->text().trimmed();
    // An empty period is still written, as a single space, so a "2" row exists in every case;
    // otherwise there is one row per period.
    if (period.isEmpty())
        add("2", QStringLiteral(" "));
    else
        for (const QString& part : period.split(QLatin1Char('|')))
            add("2", part);
    if (!pnlCmpDay->isHidden())
        add("4", edtComDay->text().trimmed());
    // One code, two meanings: first-day control for G, numerator type for the price rules. "P" is
    // fixed at 2 for G, where the combo is not shown.
    add("5", g ? (chbCtrlFirst->isChecked() ? QStringLiteral("1") : QStringLiteral("0")) : cmbNumeratorType->GetValue());
    add("P", g ? QStringLiteral("2") : kwcboPriceType->GetValue());
    add("8", cboCalType->GetValue().isEmpty() ? QStringLiteral("0") : cboCalType->GetValue());
    if (g)
        add("6", chkEnableNumeratorCondition->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    rows << NetValueRows();
    Out = rows.join(QString());
}

// Adds up the preferred heights of the rows not hidden. The reference price and period rows sit
// inside pnlDirection and are covered by its size hint, so listing them here would count them
// twice.
int TfrmRiskValueH::GetExtraHeight()
{
    int height = 0;
    for (QWidget* w :
         {Panel13, Panel14, Panel15, Panel16, Panel17, pnlMarket, pnlNumerator, pnlCmpDay, pnlCalType, pnlDirection,
          static_cast<QWidget*>(chbCtrlFirst), static_cast<QWidget*>(chkEnableNumeratorCondition)})
        if (!w->isHidden())
            height += w->sizeHint().height();
    return height;
}

}  // namespace risk
