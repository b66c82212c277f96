/*
 * Loads, checks and collects the part of a risk rule form that holds up to three alarm thresholds
 * with their operations, and a variant without thresholds whose direction combo picks a single
 * operation. Both variants share the helpers that load and collect switch, ranges, priority,
 * summary and hint. Loading keeps the threshold kind and a keep-stopped flag in the form for the
 * later check and collecting steps, so it has to come first. The check turns typed thresholds into
 * "value|rank" entries and tests their order.
 */
#include "risk/rules/frmriskvaluebase.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "risk/rules/riskrows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace risk {

namespace {

constexpr int kAlarmOperations = 11006;
constexpr int kDefaultRangeParameter = 40713;
// Ranks count down towards strictness: a larger rank is a milder operation, and
// CheckThresholdOrder lets no threshold follow one of rank 1.
constexpr int kForbidRank = 1;
const QString kNull = QStringLiteral("null");

void FillAlarmOperations(QComboBox* Combo)
{
    QStringList items;
    TMemStoreRef<IDictionary> dictionary("Dictionary");
    dictionary->FillItems(items, kAlarmOperations);
    Combo->clear();
    Combo->addItems(items);
}

// A number's shortest text; a text that is no number stays as it is.
QString ShortestNumber(const QString& Text)
{
    bool ok = false;
    const double v = Text.trimmed().toDouble(&ok);
    return ok ? QString::number(v, 'g', QLocale::FloatingPointShortest) : Text;
}

// What both bases load: static range by the definition, the threshold kind, then either a new
// rule's defaults (false) or the stored switch, ranges, priority, summary and hint (true).
bool LoadSharedValues(TfrmRiskBase& Form, const QStringList& Values, int& ValveKind, bool& KeepStopped, bool NewHintChecked)
{
    // Set before the branches below, because the new-rule branch asks isEnabled before it
    // preselects this range.
    Form.chbRangeG->setEnabled(Form.RiskDefine.c_static_flag == QLatin1String("1"));
    // Text that is no number gives kind 0, which TfrmRiskValueBase::CheckRuleValues refuses.
    ValveKind = RuleValue(Values, QStringLiteral("C_VALVE_TYPE")).trimmed().toInt();
    KeepStopped = false;
    // A new rule made from a template skips these defaults and is read like a stored one, so
    // switch, ranges and summary carry over.
    if (Form.FIsNew && !Form.FFromTemplate) {
        Form.chbSendMessage->setChecked(NewHintChecked);
        Form.chbInUse->setChecked(true);
        const QString ranges = GetSystemParameter(kDefaultRangeParameter, QString()).toString();
        Form.chbRangeT->setChecked(ranges.contains(QLatin1Char('1')));
        Form.chbRangeI->setChecked(ranges.contains(QLatin1Char('2')));
        Form.chbRangeG->setChecked(ranges.contains(QLatin1Char('4')) && Form.chbRangeG->isEnabled());
        Form.edtSummary->clear();
        return false;
    }
    const QString sw = RuleValue(Values, QStringLiteral("C_SWITCH"));
    // A "z" in either case shows as unchecked, just like "2", but the flag remembers it for
    // saving. Values other than "z", "1" and "2" leave the box as it was.
    if (sw.compare(QLatin1String("z"), Qt::CaseInsensitive) == 0) {
        Form.chbInUse->setChecked(false);
        KeepStopped = true;
    } else if (sw == QLatin1String("1")) {
        Form.chbInUse->setChecked(true);
    } else if (sw == QLatin1String("2")) {
        Form.chbInUse->setChecked(false);
    }
    const QString collect = RuleValue(Values, QStringLiteral("c_stock_collect"));
    if (collect == QLatin1String("0") || collect == QLatin1String("1"))
        Form.chbSumCTL->setChecked(collect == QLatin1String("1"));
    const QString range = RuleValue(Values, QStringLiteral("VC_EFFECT_RANGE"));
    // The range is a set of digits tested one by one: "14" checks T and G and unchecks I.
    Form.chbRangeT->setChecked(range.contains(QLatin1Char('1')));
    Form.chbRangeI->setChecked(range.contains(QLatin1Char('2')));
    Form.chbRangeG->setChecked(range.contains(QLatin1Char('4')));
    Form.tbPriority->setValue(RuleValue(Values, QStringLiteral("L_LEVEL")).toInt());
    Form.edtSummary->setText(RuleValue(Values, QStringLiteral("VC_SUMMARY")));
    Form.chbSendMessage->setChecked(RuleValue(Values, QStringLiteral("c_message_hint")) == QLatin1String("1"));
    return true;
}

void CollectSharedValues(TfrmRiskBase& Form, bool KeepStopped)
{
    TRuleValues& v = Form.RuleValues;
    v.l_serial_no = QString::number(Form.FSerialNo);
    v.c_stock_collect = Form.chbSumCTL->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    v.l_level = QString::number(Form.tbPriority->value());
    Form.GetEffectRange(v.vc_effect_range);
    // A checked box wins over the flag: a rule loaded as "z" is collected as "1" once ticked and
    // as "z" while unticked. Without the flag, unticked gives "2".
    v.c_switch = Form.chbInUse->isChecked() ? QStringLiteral("1") : KeepStopped ? QStringLiteral("z") : QStringLiteral("2");
    GetOperatorNo(v.l_modify_operator);
    v.vc_summary = Form.edtSummary->text();
    v.c_risk_grade = QStringLiteral("3");
    v.c_message_hint = Form.chbSendMessage->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
    GetCurrentCompanyNo(v.l_company_no);
}

bool Refuse(const QString& Text, QWidget* Focus)
{
    ShowMessageBox(Text, QStringLiteral("提示"));
    if (Focus)
        Focus->setFocus();
    return false;
}

}  // namespace

TfrmRiskValueBase::TfrmRiskValueBase(QWidget* owner) : TfrmRiskBase(owner)
{
    Panel4 = new QWidget(Client());
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* grid = new QGridLayout(Panel4);
    const auto row = [&](int r, const char* caption, QLabel*& label, TKwEdit*& edit, QLabel*& opLabel, TKwComboBox*& combo,
                         QLabel*& hint, const char* editName, const char* comboName) {
        label = new QLabel(QString::fromUtf8(caption), Panel4);
        edit = new TKwEdit(Panel4);
        edit->setObjectName(QString::fromLatin1(editName));
        edit->SetKind(TKwEditKind::keNumeric);
        edit->SetNumericPrec(2);
        edit->SetMin(0);
        edit->SetMax(999999999);
        // An empty box is a legal entry meaning that the threshold is not used; ThresholdPresent
        // and FormatThreshold both treat it so.
        edit->AllowEmpty = true;
        hint = new QLabel(Panel4);
        opLabel = new QLabel(QStringLiteral("触警操作:"), Panel4);
        combo = new TKwComboBox(Panel4);
        combo->setObjectName(QString::fromLatin1(comboName));
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
        grid->addWidget(hint, r, 2);
        grid->addWidget(opLabel, r, 3);
        grid->addWidget(combo, r, 4);
    };
    row(0, "阀值一:", Label5, edtValue1, Label6, cboOperate1, lbHint1, "edtValue1", "cboOperate1");
    row(1, "阀值二:", Label7, edtValue2, Label8, cboOperate2, lbHint2, "edtValue2", "cboOperate2");
    row(2, "阀值三:", Label9, edtValue3, Label10, cboOperate3, lbHint3, "edtValue3", "cboOperate3");
    // The cast relies on the base constructor having given Client() a vertical box layout. The new
    // panel goes right after pnlCommon; were that panel outside this layout, indexOf would give -1
    // and Panel4 would land at the top.
    auto* root = static_cast<QVBoxLayout*>(Client()->layout());
    root->insertWidget(root->indexOf(Client()->findChild<QWidget*>(QStringLiteral("pnlCommon"))) + 1, Panel4);
}

void TfrmRiskValueBase::FormCreate()
{
    TfrmRiskBase::FormCreate();
    for (QComboBox* c : {cboOperate1, cboOperate2, cboOperate3})
        FillAlarmOperations(c);
}

// Sets ValveKind, which CheckRuleValues reads, and KeepStopped, which CollectValues reads. For a
// new rule the thresholds are emptied, so that nothing of a previously loaded rule remains, and
// each operation starts at "1".
void TfrmRiskValueBase::LoadFromValues(const QStringList& Values)
{
    TfrmRiskBase::LoadFromValues(Values);
    if (!LoadSharedValues(*this, Values, ValveKind, KeepStopped, true)) {
        for (TKwEdit* e : {edtValue1, edtValue2, edtValue3})
            e->clear();
        for (TKwComboBox* c : {cboOperate1, cboOperate2, cboOperate3})
            c->SetValue(QStringLiteral("1"));
        return;
    }
    cboCompDir->SetValue(RuleValue(Values, QStringLiteral("C_COMPARE_DIRECTION")));
    edtValue1->setText(ShortestNumber(RuleValue(Values, QStringLiteral("en_valve1"))));
    edtValue2->setText(ShortestNumber(RuleValue(Values, QStringLiteral("en_valve2"))));
    edtValue3->setText(ShortestNumber(RuleValue(Values, QStringLiteral("en_valve3"))));
    cboOperate1->SetValue(RuleValue(Values, QStringLiteral("c_valve1_operation")));
    cboOperate2->SetValue(RuleValue(Values, QStringLiteral("c_valve2_operation")));
    cboOperate3->SetValue(RuleValue(Values, QStringLiteral("c_valve3_operation")));
}

void TfrmRiskValueBase::CollectValues()
{
    TfrmRiskBase::CollectValues();
    CollectSharedValues(*this, KeepStopped);
    RuleValues.c_compare_direction = cboCompDir->GetValue();
}

// Turns a typed threshold into its stored text by kind: with 5 typed, kind 1 gives "5", kind 2
// gives 5 * 10000 = "50000" and kind 3 gives 5 / 100 = "0.05". Empty, unreadable or negative input
// sets both outputs to null, so no operation is stored without a value. Zero counts as a real
// threshold.
void TfrmRiskValueBase::FormatThreshold(int Kind, const TKwEdit* Edit, const TKwComboBox* Combo, QString& Value,
                                        QString& Operation)
{
    bool ok = false;
    const double typed = Edit->text().trimmed().toDouble(&ok);
    if (Edit->text().trimmed().isEmpty() || !ok || typed < 0) {
        Value = kNull;
        Operation = kNull;
        return;
    }
    double stored = typed;
    if (Kind == 2)
        stored = typed * 10000;
    else if (Kind == 3)
        stored = typed / 100;
    // Outside kinds 1 to 3 Value keeps what the caller passed in; CheckRuleValues refuses such
    // kinds. The mask keeps up to six decimals, so 12.34 at kind 3 becomes 0.1234 without loss.
    if (Kind >= 1 && Kind <= 3)
        Value = FormatFloatMask(stored, u"#0.######");
    Operation = Combo->GetValue();
}

int TfrmRiskValueBase::OperationRank(int Code)
{
    return WarnOperationRank(QString::number(Code));
}

// Entries are "value|rank" in threshold order, at least two of them, since a missing second value
// would be compared as 0. With direction 1, "5|3", "8|2", "10|1" passes: values rise and ranks
// fall. "5|2", "8|3" is refused because the second operation is milder. Message is empty on
// success.
bool TfrmRiskValueBase::CheckThresholdOrder(const QStringList& Entries, int Direction, QString& Message)
{
    Message.clear();
    const auto value = [&](int i) { return Entries.value(i).section(QLatin1Char('|'), 0, 0).toDouble(); };
    const auto rank = [&](int i) { return Entries.value(i).section(QLatin1Char('|'), 1, 1).toInt(); };
    const bool three = Entries.size() >= 3;
    // Equal neighbours fail the strict comparison. Directions other than 1 to 4 skip the value
    // test and go on to the ranks.
    if (Direction == 1 || Direction == 3) {
        if (!(value(0) < value(1)))
            Message = QStringLiteral("根据设定的比较方向,【阀值二】的值必须大于【阀值一】的值");
        else if (three && !(value(1) < value(2)))
            Message = QStringLiteral("根据设定的比较方向,【阀值三】的值必须大于【阀值二】的值");
    } else if (Direction == 2 || Direction == 4) {
        if (!(value(0) > value(1)))
            Message = QStringLiteral("根据设定的比较方向,【阀值二】的值必须小于【阀值一】的值");
        else if (three && !(value(1) > value(2)))
            Message = QStringLiteral("根据设定的比较方向,【阀值三】的值必须小于【阀值二】的值");
    }
    if (!Message.isEmpty())
        return false;
    // Equal ranks pass except for rank 1: once a threshold forbids, a further one is refused even
    // if it forbids too. Rank 1 on the last threshold is accepted.
    if (rank(0) == kForbidRank)
        Message = QStringLiteral("【阀值一】的触警操作已经设置为 “禁止”，【阀值二】与【阀值三】将不能设置其它触警操作");
    else if (rank(1) > rank(0))
        Message = QStringLiteral("【阀值二】的触警操作级别不能低于【阀值一】的触警操作级别");
    else if (three && rank(1) == kForbidRank)
        Message = QStringLiteral("【阀值二】的触警操作已经设置为 “禁止”，【阀值三】将不能设置其它触警操作");
    else if (three && rank(2) > rank(1))
        Message = QStringLiteral("【阀值三】的触警操作级别不能低于【阀值二】的触警操作级别");
    return Message.isEmpty();
}

bool TfrmRiskValueBase::ThresholdPresent(const TKwEdit* Edit) const
{
    bool ok = false;
    const double v = Edit->text().trimmed().toDouble(&ok);
    return ok && v >= 0;
}

bool TfrmRiskValueBase::CheckRuleValues()
{
    if (!TfrmRiskBase::CheckRuleValues())
        return false;
    // Without a kind the thresholds have no unit and would be stored as nothing at all.
    if (ValveKind < 1 || ValveKind > 3)
        return Refuse(QStringLiteral("阀值类型未确定(绝对控制或比例控制),不能保存!请从风控类型的子类增加。"), edtValue1);
    if (!ThresholdPresent(edtValue1))
        return Refuse(QStringLiteral("请输入【阀值一】!"), edtValue1);
    if (cboOperate1->GetValue().isEmpty())
        return Refuse(QStringLiteral("请选择阀值一告警时对应的操作!"), cboOperate1);
    const auto entry = [](const TKwEdit* e, const TKwComboBox* c) {
        return e->text().trimmed() + QLatin1Char('|') + QString::number(OperationRank(c->GetValue().toInt()));
    };
    QStringList entries{entry(edtValue1, cboOperate1)};
    QStringList operations{cboOperate1->GetValue()};
    if (ThresholdPresent(edtValue2)) {
        if (cboOperate2->GetValue().isEmpty())
            return Refuse(QStringLiteral("请选择阀值二告警时对应的操作!"), cboOperate2);
        entries << entry(edtValue2, cboOperate2);
        operations << cboOperate2->GetValue();
        // Threshold three is looked at inside the branch for two, so the entries cannot have a
        // gap; a third value without a second ends in the refusal below.
        if (ThresholdPresent(edtValue3)) {
            if (cboOperate3->GetValue().isEmpty())
                return Refuse(QStringLiteral("请选择阀值三告警时对应的操作!"), cboOperate3);
            entries << entry(edtValue3, cboOperate3);
            operations << cboOperate3->GetValue();
        }
    } else if (ThresholdPresent(edtValue3)) {
        return Refuse(QStringLiteral("请输入【阀值二】!"), edtValue2);
    }
    if (entries.size() < 2)
        return true;
    bool ok = false;
    const int direction = cboCompDir->GetValue().toInt(&ok);
    QString message;
    if (ok && !CheckThresholdOrder(entries, direction, message))
        return Refuse(message, nullptr);
    // Counts operation codes, not ranks, and just those of the thresholds entered, so a "3" left
    // in the combo of an empty threshold does not matter.
    if (operations.count(QStringLiteral("3")) > 1)
        return Refuse(QStringLiteral("只能设置一个触警操作级别为【申请指令审批】的阀值!"), nullptr);
    return true;
}

void TfrmRiskValueBase::SaveRule(QString& Out)
{
    Out = FormatRuleInsert(true);
}

TfrmRiskNoValueBase::TfrmRiskNoValueBase(QWidget* owner) : TfrmRiskBase(owner)
{
    lblCompDir->setText(QStringLiteral("触警操作:"));
}

void TfrmRiskNoValueBase::SetupSwitch(TfrmRiskBase& Form)
{
    Form.lblCompDir->setText(QStringLiteral("触警操作:"));
    FillAlarmOperations(Form.cboCompDir);
}

void TfrmRiskNoValueBase::LoadSwitchValues(TfrmRiskBase& Form, const QStringList& Values, int& ValveKind, bool& KeepStopped)
{
    // For a new rule the helper returns false and the combo keeps its current selection. The last
    // argument leaves the message hint unchecked there, where threshold rules start with it
    // checked.
    if (LoadSharedValues(Form, Values, ValveKind, KeepStopped, false))
        Form.cboCompDir->SetValue(RuleValue(Values, QStringLiteral("c_valve1_operation")));
}

// Stores the switch as threshold one with value 0 and direction 0, with the chosen operation
// beside it; thresholds two and three become null. LoadSwitchValues reads c_valve1_operation back
// into the same combo, so the two have to change together.
void TfrmRiskNoValueBase::CollectSwitchValues(TfrmRiskBase& Form, bool KeepStopped)
{
    CollectSharedValues(Form, KeepStopped);
    TRuleValues& v = Form.RuleValues;
    v.c_compare_direction = QStringLiteral("0");
    v.en_valve1 = QStringLiteral("0");
    v.c_valve1_operation = Form.cboCompDir->GetValue();
    v.en_valve2 = v.c_valve2_operation = v.en_valve3 = v.c_valve3_operation = kNull;
}

void TfrmRiskNoValueBase::FormCreate()
{
    TfrmRiskBase::FormCreate();
    // Comes after the base step so that the operations replace whatever that step put into
    // cboCompDir.
    SetupSwitch(*this);
}

void TfrmRiskNoValueBase::FormShow()
{
    TfrmRiskBase::FormShow();
    // The combo holds the rule's operation here, so it and its label are shown whatever visibility
    // the base step gave them.
    cboCompDir->show();
    lblCompDir->show();
}

void TfrmRiskNoValueBase::LoadFromValues(const QStringList& Values)
{
    TfrmRiskBase::LoadFromValues(Values);
    LoadSwitchValues(*this, Values, ValveKind, KeepStopped);
}

void TfrmRiskNoValueBase::CollectValues()
{
    TfrmRiskBase::CollectValues();
    CollectSwitchValues(*this, KeepStopped);
}

void TfrmRiskNoValueBase::SaveRule(QString& Out)
{
    Out = FormatRuleInsert(false);
}

}  // namespace risk
