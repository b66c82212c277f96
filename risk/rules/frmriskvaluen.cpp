/*
 * Edits a deposit limit rule: deposit types, banks, a capital adequacy range and deposit terms in
 * months. LoadRuleDetail refills the bank list before the inherited load, LoadConditionParams puts
 * saved parameter rows into the controls, FormShow gives defaults to combos still unset, and
 * CheckRuleValues and SaveRuleParams read the controls back. The term text goes through
 * CheckDepositTerm both on field validation and before saving, and that step may rewrite it.
 * Summed bank control and one denominator exclude each other, which two combo handlers enforce
 * through a shared check.
 */
#include "risk/rules/frmriskvaluen.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "risk/rules/riskframes.h"

#include <QGroupBox>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace risk {

namespace {

constexpr int kDepositTypes = 40369;
constexpr int kMostRanges = 3;
constexpr int kMonthsBelow = 1000;
constexpr double kMaxPercent = 100;
const QString kBankSum = QStringLiteral("2");
// Denominator key that cannot be combined with bank control "2".
const QString kNoBankSumDenominator = QStringLiteral("L");

QStringList BankItems()
{
    QStringList items{QStringLiteral("-1|所有总行")};
    TKWQuery banks;
    banks.SetSyncReq(true);
    banks.SetSQLText(QStringLiteral("select l_bank_no, vc_bank_name from tbankinfo order by l_bank_no"));
    try {
        banks.Open();
        for (banks.First(); !banks.Eof(); banks.Next())
            items << banks.Fields(0).AsString() + QLatin1Char('|') + banks.Fields(1).AsString();
    } catch (const KwError& e) {
        ShowMessageBox(QStringLiteral("取银行信息出错：") + e.message());
    }
    return items;
}

}  // namespace

TfrmRiskValueN::TfrmRiskValueN(QWidget* owner) : TfrmRiskValueTransit(owner)
{
    setObjectName(QStringLiteral("frmRiskValueN"));
    const auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    cboTrusteeship = named(new TKwComboBox, "cboTrusteeship");
    AddRow(Panel18, "Panel19", QStringLiteral("托管资格:"), cboTrusteeship);
    cboCtrlType = named(new TKwComboBox, "cboCtrlType");
    AddRow(Panel18, "Panel21", QStringLiteral("控制类型:"), cboCtrlType);
    cboBankCtrl = named(new TKwComboBox, "cboBankCtrl");
    AddRow(Panel18, "pnlBankCtrl", QStringLiteral("银行控制:"), cboBankCtrl);
    ckcboDepositType = named(new Tkwcheckcombo, "ckcboDepositType");
    AddRow(Panel18, "Panel22", QStringLiteral("存款类型:"), ckcboDepositType);
    ckcboBank = named(new Tkwcheckcombo, "ckcboBank");
    pnlBank = AddRow(PanelAsset, "pnlBank", QStringLiteral("银行总行:"), ckcboBank);
    edtCKQX = named(new TKwEdit, "edtCKQX");
    edtCKQX->setToolTip(QStringLiteral("期限内前后存款期限以逗号分隔，不同期限范围用竖线分隔，最多支持三个期限范围\n"
                                       "范围前开后闭，以月为单位(0-999)，为空表示所有期限，如两年到三年：24,36"));
    // Letters, blanks and the minus sign cannot be typed. CheckDepositTerm tests the upper bound
    // and the order of a range but not the sign, so the lower bound of 0 rests on this pattern.
    edtCKQX->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,|]*")), edtCKQX));
    pnlCKQX = AddRow(PanelAsset, "pnlCKQX", QStringLiteral("存款期限:"), edtCKQX);
    RatioFrame = named(new TDimControlFrame, "Panel8");
    if (auto* box = RatioFrame->findChild<QGroupBox*>())
        box->setTitle(QStringLiteral("资本充足率范围"));
    // The position is looked up at the moment of insertion, which puts the ratio frame directly
    // above PanelAsset. The casts rely on tsCondition having a QVBoxLayout.
    static_cast<QVBoxLayout*>(tsCondition->layout())
        ->insertWidget(static_cast<QVBoxLayout*>(tsCondition->layout())->indexOf(PanelAsset), RatioFrame);
    edtCKQX->OnValidate = [this](QWidget*, bool& Valid) { Valid = edtCKQXValidate(); };

    connect(cboCtrlType, &QComboBox::activated, this, [this] { cboCtrlTypeChange(); });
    connect(cboFundControl, &QComboBox::activated, this, [this] { cboFundControlChange(); });
    connect(cboBankCtrl, &QComboBox::activated, this, [this] { cboBankCtrlChange(); });
    connect(ckcboBank, &Tkwcheckcombo::OnChange, this, [this] { ckcboBankChange(); });
}

void TfrmRiskValueN::FormCreate()
{
    TfrmRiskValueTransit::FormCreate();
    FMinHeight = 670;
    FBaseHeight = 416;
    QStringList types;
    TMemStoreRef<IDictionary> dictionary("Dictionary");
    dictionary->FillItems(types, kDepositTypes);
    ckcboDepositType->SetItems(types);
    ckcboDepositType->SetHaveSplitChar(1);
    ckcboBank->SetHaveSplitChar(1);
    cboTrusteeship->clear();
    cboTrusteeship->addItems({QStringLiteral("1|不控制"), QStringLiteral("2|有"), QStringLiteral("3|无")});
    cboCtrlType->clear();
    cboCtrlType->addItems({QStringLiteral("1|单笔"), QStringLiteral("2|当日"), QStringLiteral("3|所有在途")});
    cboBankCtrl->clear();
    cboBankCtrl->addItems({QStringLiteral("1|单独控制"), QStringLiteral("2|汇总控制")});
    for (QComboBox* c : {static_cast<QComboBox*>(cboTrusteeship), static_cast<QComboBox*>(cboCtrlType),
                         static_cast<QComboBox*>(cboBankCtrl)})
        c->setCurrentIndex(-1);
}

void TfrmRiskValueN::FormShow()
{
    ShowFixedMode(QStringLiteral("存款额度控制"), QStringLiteral("设置存款额度风险的控制参数"), nullptr);
    if (ValveKind == 1)
        for (QLabel* hint : {lbHint1, lbHint2, lbHint3})
            hint->setText(QStringLiteral("万股"));
    for (TKwEdit* e : {edtValue1, edtValue2, edtValue3})
        e->SetMax(ValveKind == 3 ? kMaxPercent : 999999999);
    for (QComboBox* c : {static_cast<QComboBox*>(cboTrusteeship), static_cast<QComboBox*>(cboBankCtrl)})
        if (c->currentIndex() < 0 && c->count() > 0)
            c->setCurrentIndex(0);
    // Defaults to "3", everything in transit, and not to the first item as the two combos above
    // do. A value already loaded is left alone.
    if (cboCtrlType->currentIndex() < 0)
        cboCtrlType->SetValue(QStringLiteral("3"));
    cboCtrlTypeChange();
    AdjustFormHeight();
}

void TfrmRiskValueN::LoadRuleDetail(bool Pending)
{
    // FormCreate leaves the bank list empty. It is queried here on each load, ahead of the base
    // call, so that the items exist by the time LoadConditionParams ticks the saved keys.
    ckcboBank->SetItems(BankItems());
    ckcboBank->SetHaveSplitChar(1);
    ckcboBank->SetCheckedValues(QStringLiteral("-1"));
    TfrmRiskValueTransit::LoadRuleDetail(Pending);
}

void TfrmRiskValueN::LoadConditionParams(bool Pending)
{
    ckcboDepositType->SetCheckedValues(ParamValues(QStringLiteral("1"), Pending).join(QLatin1Char(',')));
    if (const QStringList t = ParamValues(QStringLiteral("2"), Pending); !t.isEmpty())
        cboCtrlType->SetValue(t.front());
    if (const QStringList b = ParamValues(QStringLiteral("3"), Pending); !b.isEmpty()) {
        cboBankCtrl->SetValue(b.front());
        cboFundControl->SetValue(RuleValues.c_fund_collect);
    }
    if (const QStringList t = ParamValues(QStringLiteral("4"), Pending); !t.isEmpty())
        cboTrusteeship->SetValue(t.front());
    // Limits pass through PercentOfFraction on loading and FractionOfPercent on saving; the two
    // have to stay paired, or a limit would change scale between load and save. A missing row
    // gives "0", which CheckRuleValues rejects for the upper limit.
    const auto percent = [&](const char* Type) {
        const QStringList v = ParamValues(QString::fromLatin1(Type), Pending);
        return v.isEmpty() ? QStringLiteral("0") : PercentOfFraction(v.front());
    };
    RatioFrame->edtLowerLimit->setText(percent("6"));
    RatioFrame->edtUpperLimit->setText(percent("5"));
    if (const QStringList g = ParamValues(QStringLiteral("G"), Pending); !g.isEmpty()) {
        cboAmountType->SetValue(g.front());
        // The qualified call runs the base handler and not the override below, so a saved
        // combination is not met with the bank message or reset while the form is being filled.
        TfrmRiskValueTransit::cboAmountTypeChange();
    }
    ckcboBank->SetCheckedValues(ParamValues(QStringLiteral("7"), Pending).join(QLatin1Char(',')));
    const QStringList term = ParamValues(QStringLiteral("8"), Pending);
    // A blank first value means no term and empties the box. Otherwise the values are joined with
    // bars, so "0,12" and "24,36" become "0,12|24,36".
    edtCKQX->setText(term.isEmpty() || term.front().trimmed().isEmpty() ? QString() : term.join(QLatin1Char('|')));
}

void TfrmRiskValueN::cboCtrlTypeChange()
{
    ControlTypeChanged(cboCtrlType);
}

void TfrmRiskValueN::cboFundControlChange()
{
    FundControlChanged(cboCtrlType);
}

// Resets the combo the user has just changed and leaves the other as it was. The message quotes
// the denominator's current text, so it has to be built before the reset. setCurrentIndex does not
// emit activated, so the reset does not start the handlers again.
void TfrmRiskValueN::CheckBankAgainstDenominator(TKwComboBox* Changed)
{
    if (cboBankCtrl->GetValue() != kBankSum || cboAmountType->GetValue() != kNoBankSumDenominator)
        return;
    ShowMessageBox(QStringLiteral("[银行汇总控制]不能和[") + cboAmountType->currentText() + QStringLiteral("]一起选择"),
                   QStringLiteral("提示"));
    Changed->setCurrentIndex(Changed->count() > 0 ? 0 : -1);
}

void TfrmRiskValueN::cboBankCtrlChange()
{
    CheckBankAgainstDenominator(cboBankCtrl);
}

// The base handler runs first so that hiding PanelAsset has the last word over what it does to the
// panel, and the height is adjusted once the visible rows are settled.
void TfrmRiskValueN::cboAmountTypeChange()
{
    TfrmRiskValueTransit::cboAmountTypeChange();
    // No exposure frame on deposit rules.
    PanelAsset->hide();
    CheckBankAgainstDenominator(cboAmountType);
    AdjustFormHeight();
}

void TfrmRiskValueN::ckcboBankChange()
{
    const QString text = ckcboBank->GetCheckedValues();
    if (text.contains(QLatin1String("-1")) && text.size() > 3) {
        ShowMessageBox(QStringLiteral("\"所有总行\" 选项只能单独使用，不能和其它总行一起选择！"));
        ckcboBank->SetCheckedValues(QStringLiteral("-1"));
    }
}

// Tidies the bars, then checks each range. "|0,12||24,36|" becomes "0,12|24,36" and passes as two
// ranges. Text receives the tidied form even when the check fails; Message is empty on success and
// holds the first problem otherwise. Empty text is valid.
bool TfrmRiskValueN::CheckDepositTerm(QString& Text, QString& Message)
{
    QString t = Text.trimmed();
    // Repeated because a single pass over "||||" still leaves "||".
    while (t.contains(QLatin1String("||")))
        t.replace(QLatin1String("||"), QLatin1String("|"));
    while (t.startsWith(QLatin1Char('|')))
        t.remove(0, 1);
    while (t.endsWith(QLatin1Char('|')))
        t.chop(1);
    Text = t;
    Message.clear();
    if (t.isEmpty())
        return true;
    const QStringList ranges = t.split(QLatin1Char('|'));
    if (ranges.size() > kMostRanges) {
        Message = QStringLiteral("最多支持三个期限范围，当前添加了") + QString::number(ranges.size()) + QStringLiteral("个");
        return false;
    }
    for (const QString& range : ranges) {
        const QStringList ends = range.split(QLatin1Char(','));
        // "24" splits into one part and "1,2,3" into three; both are refused.
        if (ends.size() != 2) {
            Message = QStringLiteral("每个期限范围内的存款期限以逗号分隔！");
            return false;
        }
        bool okFrom = false, okTo = false;
        const int from = ends[0].toInt(&okFrom);
        const int to = ends[1].toInt(&okTo);
        // A blank end, as in "24,", or a number too large for int stops here. This comes before
        // the comparisons because a failed toInt yields 0, which would look like a real month.
        if (!okFrom || !okTo) {
            Message = QStringLiteral("校验【存款期限】失败,请检查输入是否合理！");
            return false;
        }
        if (to < from) {
            Message = QStringLiteral("前存款期限须小于后存款期限！");
            return false;
        }
        if (from >= kMonthsBelow || to >= kMonthsBelow) {
            Message = QStringLiteral("月份不能超过999");
            return false;
        }
    }
    return true;
}

// Puts the tidied text back into the box whether or not it is valid, then shows the problem
// itself. Callers need just the result and add no message of their own.
bool TfrmRiskValueN::edtCKQXValidate()
{
    QString text = edtCKQX->text();
    QString message;
    const bool valid = CheckDepositTerm(text, message);
    edtCKQX->setText(text);
    if (!valid)
        ShowMessageBox(message, QStringLiteral("提示"));
    return valid;
}

bool TfrmRiskValueN::CheckRuleValues()
{
    if (!TfrmRiskValueBase::CheckRuleValues() || !CheckScope())
        return false;
    if (ckcboDepositType->GetCheckedValues().isEmpty())
        return Fail(QStringLiteral("请选择【存款类型】！"), ckcboDepositType);
    if (RatioFrame->edtUpperLimit->text().trimmed().toDouble() == 0)
        return Fail(QStringLiteral("上限值不允许为0！"), RatioFrame->edtUpperLimit);
    // Equal limits pass, and a blank lower limit counts as 0.
    if (RatioFrame->edtLowerLimit->text().toDouble() > RatioFrame->edtUpperLimit->text().toDouble()) {
        ShowInfoBox(QStringLiteral("下限值须小于等于上限值！"));
        FocusOnPage(RatioFrame->edtLowerLimit);
        return false;
    }
    if (!pnlBank->isHidden() && ckcboBank->GetCheckedValues().isEmpty())
        return Fail(QStringLiteral("请选择【银行总行】！"), ckcboBank);
    // A term typed and not left through its exit is checked here, not saved unchecked.
    if (!pnlCKQX->isHidden() && !edtCKQXValidate()) {
        FocusOnPage(edtCKQX);
        return false;
    }
    // The denominator is required under the same condition under which SaveRuleParams writes the G
    // row.
    if (!Panel18->isHidden() && cboAmountType->GetValue().isEmpty())
        return Fail(QStringLiteral("请选择【分母类型】！"), cboAmountType);
    return true;
}

void TfrmRiskValueN::SaveRuleParams(QString& Out)
{
    QStringList rows;
    const auto add = [&](const char* Type, const QString& Value) { AddParam(rows, QString::fromLatin1(Type), Value); };
    for (const QString& t : CheckedKeys(ckcboDepositType))
        add("1", t);
    add("2", cboCtrlType->GetValue());
    add("3", cboBankCtrl->GetValue());
    add("4", cboTrusteeship->GetValue());
    add("6", FractionOfPercent(RatioFrame->edtLowerLimit->text()));
    add("5", FractionOfPercent(RatioFrame->edtUpperLimit->text()));
    if (!Panel18->isHidden())
        add("G", cboAmountType->GetValue());
    if (!pnlBank->isHidden())
        for (const QString& b : CheckedKeys(ckcboBank))
            add("7", b);
    // An empty term is stored as a single blank, so the type 8 row is still added;
    // LoadConditionParams trims it back to an empty box. Several ranges go into one row with their
    // bars, as in "0,12|24,36".
    if (!pnlCKQX->isHidden())
        add("8", edtCKQX->text().trimmed().isEmpty() ? QStringLiteral(" ") : edtCKQX->text().trimmed());
    Out = rows.join(QString());
}

}  // namespace risk
