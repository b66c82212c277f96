// The dialog that adds and modifies one approval flow with its steps.

#include "instructions/dispense/approveflow.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/templates/templatepublic.h"
#include "framework/data/common/refnames.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QSpinBox>
#include <QVBoxLayout>

namespace instructions {

namespace {

const QString kPlusInf = QStringLiteral("+∞");
const QString kMinusInf = QStringLiteral("-∞");
// Classes whose flows carry no bounds of their own: the first control type, fixed.
const QString kFixedTypeClasses = QStringLiteral("a;b;e;h;R;T");
constexpr int kRowHeight = 30;

// Fifteen significant digits hide binary rounding, and the 'g' format drops trailing zeros. A
// stored 0.07 times 100 comes back as 7.000000000000001 and is shown as 7.
QString Shortest(double Value)
{
    return QString::number(Value, 'g', 15);
}

// Returns the first field of each row, trimmed, in the order of the query. No rows give an empty
// list.
QStringList Column(const QString& Sql, const TSqlBinds& Binds)
{
    TKwDataSet q;
    SetBoundSql(q, Sql, Binds);
    q.Open();
    QStringList out;
    for (q.First(); !q.Eof(); q.Next())
        out << q.Fields(0).AsString().trimmed();
    return out;
}

// Set while a dialog is on screen. ShowApproveFlowDialog returns at once when it finds it true, so
// a second dialog cannot open over the first.
bool g_open = false;

}  // namespace

TfrmApproveFlowProcessDlg::TfrmApproveFlowProcessDlg(int aMode, QWidget* parent) : TfrmBaseMgntOptTemplate(parent)
{
    // Mode has to be set before setupUi, which reads it to decide whether the account picker takes
    // several accounts. Only mode 1, adding, allows that.
    Mode = aMode;
    setupUi();
    btnCheckOk->hide();
    btnCheckReject->hide();
}

void TfrmApproveFlowProcessDlg::setupUi()
{
    setObjectName(QStringLiteral("frmApproveFlowProcessDlg"));
    resize(720, 600);
    auto* grid = new QGridLayout(pnlCtl);
    fmDictionary1 = new TBaseControl(pnlCtl);
    fmDictionary1->setObjectName(QStringLiteral("fmDictionary1"));
    fmDictionary1->SetCaption(QStringLiteral("业务分类"));
    fmDictionary1->setMinimumHeight(24);
    fmDictionary1->OnChange = [this](QObject*) { fmDictionary1Change(); };
    grid->addWidget(fmDictionary1, 0, 0);
    fmFundID = new TBcFund(pnlCtl);
    fmFundID->setObjectName(QStringLiteral("fmFundID"));
    fmFundID->SetCaption(QStringLiteral("账    户"));
    fmFundID->SetMultiSelect(Mode == 1);
    fmFundID->setMinimumHeight(24);
    // Puts an entry with the key -1, meaning all accounts, ahead of the refreshed items.
    // btnOkClick relies on that key and reduces a selection containing it to -1 alone.
    fmFundID->OnRefresh = [](QObject* s) {
        auto* p = static_cast<TBaseControl*>(s);
        QStringList items = p->Items();
        items.prepend(QStringLiteral("-1|全部") + GetAccountCaption());
        p->SetItems(items);
    };
    grid->addWidget(fmFundID, 0, 1);
    fmdctControType = new TBcDictionary(pnlCtl);
    fmdctControType->setObjectName(QStringLiteral("fmdctControType"));
    fmdctControType->SetCaption(QStringLiteral("控制类型"));
    fmdctControType->DictionaryNo = QStringLiteral("60135");
    fmdctControType->setMinimumHeight(24);
    fmdctControType->OnChange = [this](QObject*) { fmdctControTypeChange(); };
    grid->addWidget(fmdctControType, 1, 0);
    auto* stepCount = new QWidget(pnlCtl);
    auto* stepCountLayout = new QHBoxLayout(stepCount);
    stepCountLayout->setContentsMargins(0, 0, 0, 0);
    stepCountLayout->addWidget(new QLabel(QStringLiteral("流程审批步骤数:"), stepCount));
    se1 = new QSpinBox(stepCount);
    se1->setObjectName(QStringLiteral("se1"));
    se1->setRange(1, 99);
    stepCountLayout->addWidget(se1);
    grid->addWidget(stepCount, 1, 1);

    grid->addWidget(new QLabel(QStringLiteral("委托方向:"), pnlCtl), 2, 0, 1, 2);
    scrlbxEntrustDirs = new QScrollArea(pnlCtl);
    scrlbxEntrustDirs->setObjectName(QStringLiteral("scrlbxEntrustDirs"));
    scrlbxEntrustDirs->setWidget(new QWidget);
    scrlbxEntrustDirs->widget()->setMinimumSize(420, 60);
    scrlbxEntrustDirs->setFixedHeight(90);
    grid->addWidget(scrlbxEntrustDirs, 3, 0, 1, 2);

    auto* modes = new QWidget(pnlCtl);
    auto* modesLayout = new QHBoxLayout(modes);
    modesLayout->addWidget(new QLabel(QStringLiteral("审批方式:"), modes));
    rb1 = new QRadioButton(QStringLiteral("单级审批"), modes);
    rb1->setObjectName(QStringLiteral("rb1"));
    rb2 = new QRadioButton(QStringLiteral("多人逐级审批"), modes);
    rb2->setObjectName(QStringLiteral("rb2"));
    modesLayout->addWidget(rb1);
    modesLayout->addWidget(rb2);
    modesLayout->addWidget(new QLabel(QStringLiteral("控制方向:"), modes));
    rb3 = new QRadioButton(QStringLiteral("大于"), modes);
    rb3->setObjectName(QStringLiteral("rb3"));
    rb4 = new QRadioButton(QStringLiteral("小于"), modes);
    rb4->setObjectName(QStringLiteral("rb4"));
    modesLayout->addWidget(rb3);
    modesLayout->addWidget(rb4);
    modesLayout->addStretch();
    // The four radio buttons share one parent, and Qt would treat them as a single exclusive set.
    // The two groups split them, so that choosing a direction does not clear the approval mode.
    auto* approveGroup = new QButtonGroup(this);
    approveGroup->addButton(rb1);
    approveGroup->addButton(rb2);
    auto* directionGroup = new QButtonGroup(this);
    directionGroup->addButton(rb3);
    directionGroup->addButton(rb4);
    rb2->setChecked(true);
    rb3->setChecked(true);
    grid->addWidget(modes, 4, 0, 1, 2);

    auto* grpFlowApprove = new QGroupBox(QStringLiteral("审批级别信息"), pnlCtl);
    grpFlowApprove->setObjectName(QStringLiteral("grpFlowApprove"));
    auto* stepsLayout = new QVBoxLayout(grpFlowApprove);
    auto* headers = new QLabel(QStringLiteral("审批步骤名称          审批下限          审批上限          审批组"),
                               grpFlowApprove);
    stepsLayout->addWidget(headers);
    auto* area = new QScrollArea(grpFlowApprove);
    scrlbxApproveStep = new QWidget;
    scrlbxApproveStep->setObjectName(QStringLiteral("scrlbxApproveStep"));
    area->setWidget(scrlbxApproveStep);
    // The rows are placed by fixed geometry without a layout, so the area must not resize its
    // widget. SetStepCount sets the size itself each time the number of rows changes.
    area->setWidgetResizable(false);
    stepsLayout->addWidget(area, 1);
    auto* pnlDown = new QWidget(grpFlowApprove);
    pnlDown->setObjectName(QStringLiteral("pnlDown"));
    auto* downLayout = new QHBoxLayout(pnlDown);
    chkLock = new QCheckBox(QStringLiteral("启用禁止阀值"), pnlDown);
    chkLock->setObjectName(QStringLiteral("chkLock"));
    downLayout->addWidget(chkLock);
    downLayout->addWidget(new QLabel(QStringLiteral("["), pnlDown));
    edtlow = new TKwEdit(pnlDown);
    edtlow->setObjectName(QStringLiteral("edtlow"));
    edtlow->SetKind(TKwEditKind::keNumeric);
    edtlow->SetMax(999999999);
    edtlow->SetMin(-999999999);
    edtlow->setEnabled(false);
    downLayout->addWidget(edtlow);
    edtUp = new TKwEdit(pnlDown);
    edtUp->setObjectName(QStringLiteral("edtUp"));
    edtUp->SetReadOnly(true);
    edtUp->SetValueText(kPlusInf);
    downLayout->addWidget(edtUp);
    lblR = new QLabel(QStringLiteral(")万元"), pnlDown);
    lblR->setObjectName(QStringLiteral("lblR"));
    downLayout->addWidget(lblR);
    sbUp = new TKwButton(QStringLiteral("上移"), pnlDown);
    sbUp->setObjectName(QStringLiteral("sbUp"));
    sbDown = new TKwButton(QStringLiteral("下移"), pnlDown);
    sbDown->setObjectName(QStringLiteral("sbDown"));
    sbDelete = new TKwButton(QStringLiteral("删除"), pnlDown);
    sbDelete->setObjectName(QStringLiteral("sbDelete"));
    for (TKwButton* b : {sbUp, sbDown, sbDelete}) {
        // An auto-default button in a dialog can be pressed by the Enter key. Turning it off keeps
        // Enter in one of the edits from moving or deleting a step.
        b->setAutoDefault(false);
        downLayout->addWidget(b);
    }
    stepsLayout->addWidget(pnlDown);
    grid->addWidget(grpFlowApprove, 5, 0, 1, 2);
    grid->setRowStretch(5, 1);

    // The handlers are connected after the controls have their first values, because setRange and
    // setChecked above emit signals too and would otherwise run them on a half-built form.
    connect(se1, &QSpinBox::valueChanged, this, [this](int n) { se1Change(n); });
    for (QRadioButton* rb : {rb3, rb4})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            // Switching direction toggles both buttons, one off and one on. Reacting only to the
            // one turned on gives one Resort per switch.
            if (on)
                Resort();
        });
    connect(chkLock, &QCheckBox::toggled, this, [this](bool on) { chkLockClick(on); });
    connect(edtlow, &QLineEdit::editingFinished, this, [this] { Resort(); });
    connect(sbUp, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(sbDown, &QPushButton::clicked, this, [this] { MoveSelected(1); });
    connect(sbDelete, &QPushButton::clicked, this, [this] { sbDeleteClick(); });
}

// Row controls are found by object name, prefix plus zero-based row: "RadioBtn" and 2 give
// "RadioBtn2". A row outside 0 to steps_ - 1 yields null, and the callers cast and use the result
// unchecked, so they must stay inside that range.
QWidget* TfrmApproveFlowProcessDlg::StepControl(const char* Prefix, int Row) const
{
    return scrlbxApproveStep->findChild<QWidget*>(QString::fromLatin1(Prefix) + QString::number(Row),
                                                  Qt::FindDirectChildrenOnly);
}

// The text carries the closing bracket of the interval as well as the unit, since it stands
// directly after the upper bound. Control type 2 is a percentage, the others are in units of ten
// thousand yuan.
QString TfrmApproveFlowProcessDlg::Unit() const
{
    return fmdctControType->GetValue() == QLatin1String("2") ? QStringLiteral(") %  ") : QStringLiteral(")万元");
}

// "1" stands for greater than and "2" for less than, the codes stored in c_control_direction. Only
// rb4 is tested, so "1" is also the answer if neither button is checked.
QString TfrmApproveFlowProcessDlg::DirectionCode() const
{
    return rb4->isChecked() ? QStringLiteral("2") : QStringLiteral("1");
}

// Adds or removes rows at the bottom until there are Count of them, leaving the contents of the
// remaining rows alone. Rows stay numbered 0 to steps_ - 1 without gaps. A count below 1 is
// ignored, so a flow that has rows keeps at least one.
void TfrmApproveFlowProcessDlg::SetStepCount(int Count)
{
    if (Count < 1)
        return;
    // Must name each control that the second loop creates for a row. One left out would survive
    // the removal, and a later row with the same number would then have two children of that name.
    static const char* const prefixes[] = {"LblFlowId",       "RadioBtn",        "lblOrd2",  "EdtApproveName", "LblLeft",
                                           "EdtApproveLower", "EdtApproveUpper", "LblRight", "fmDicGroup"};
    while (steps_ > Count) {
        --steps_;
        for (const char* p : prefixes)
            delete StepControl(p, steps_);
    }
    const bool bounded = fmdctControType->GetValue() != QLatin1String("0");
    while (steps_ < Count) {
        const int i = steps_++;
        // Row 2 starts at 2 * 30 + 4 = 64 pixels.
        const int top = i * kRowHeight + 4;
        auto* id = new QLabel(scrlbxApproveStep);
        id->setObjectName(QStringLiteral("LblFlowId%1").arg(i));
        // Tag 0 marks a step that was not loaded from the table. LoadFlowForModify sets it to 1
        // along with the number, and ReadSteps takes the label's text as a flow number only then.
        id->setProperty("Tag", 0);
        id->hide();
        auto* radio = new QRadioButton(QStringLiteral("步骤"), scrlbxApproveStep);
        radio->setObjectName(QStringLiteral("RadioBtn%1").arg(i));
        radio->setGeometry(4, top, 56, 24);
        auto* ord = new QLabel(StepOrderCaption(i), scrlbxApproveStep);
        ord->setObjectName(QStringLiteral("lblOrd2%1").arg(i));
        // The step's order is kept in this Tag, counted from 1, and not in the caption. ShowSteps
        // overwrites it after each sort and ReadSteps reads it back.
        ord->setProperty("Tag", i + 1);
        ord->setGeometry(62, top, 24, 24);
        auto* name = new TKwEdit(scrlbxApproveStep);
        name->setObjectName(QStringLiteral("EdtApproveName%1").arg(i));
        name->SetMaxLength(64);
        name->setGeometry(88, top, 130, 24);
        auto* left = new QLabel(QStringLiteral("[ "), scrlbxApproveStep);
        left->setObjectName(QStringLiteral("LblLeft%1").arg(i));
        left->setGeometry(222, top, 12, 24);
        auto* lower = new TKwEdit(scrlbxApproveStep);
        lower->setObjectName(QStringLiteral("EdtApproveLower%1").arg(i));
        lower->SetKind(TKwEditKind::keNumeric);
        lower->SetMax(999999999);
        lower->SetMin(-9999999990.0);
        // Percentages get two decimals and amounts four. The smallest amount step, 0.0001, is 1
        // yuan once btnOkClick has multiplied it by 10000.
        lower->SetNumericPrec(fmdctControType->GetValue() == QLatin1String("2") ? 2 : 4);
        lower->SetMaxLength(19);
        lower->setGeometry(236, top, 110, 24);
        lower->setEnabled(bounded);
        // Row 0 has no handler of its own. A change to its lower bound takes effect with the next
        // Resort, at the latest the one in btnOkClick.
        if (i > 0)
            connect(lower, &QLineEdit::editingFinished, this, [this] { Resort(); });
        auto* upper = new TKwEdit(scrlbxApproveStep);
        upper->setObjectName(QStringLiteral("EdtApproveUpper%1").arg(i));
        upper->SetMaxLength(20);
        upper->SetReadOnly(true);
        upper->setGeometry(350, top, 110, 24);
        auto* right = new QLabel(Unit(), scrlbxApproveStep);
        right->setObjectName(QStringLiteral("LblRight%1").arg(i));
        right->setGeometry(462, top, 40, 24);
        auto* group = new TBaseControl(scrlbxApproveStep);
        group->setObjectName(QStringLiteral("fmDicGroup%1").arg(i));
        group->SetCaption(QStringLiteral("审批组"));
        group->SetItems(groupItems_);
        group->setGeometry(504, top, 170, 24);
        // Widgets added to a parent that is already visible stay hidden until shown. The flow
        // number label is left out on purpose, as it only stores data.
        for (QWidget* w : std::initializer_list<QWidget*>{radio, ord, name, left, lower, upper, right, group})
            w->show();
    }
    scrlbxApproveStep->resize(680, steps_ * kRowHeight + 8);
    if (se1->value() != steps_) {
        // Rows also change through deleting and loading, and the spin box has to follow. Without
        // the blocker, setting it would emit valueChanged and run se1Change in the middle of that
        // work.
        const QSignalBlocker quiet(se1);
        se1->setValue(steps_);
    }
}

void TfrmApproveFlowProcessDlg::se1Change(int Count)
{
    SetStepCount(Count);
    // New rows need an order and an upper bound, which Resort supplies. For control type 0 Resort
    // returns at once, so the type handler is run instead to put the new rows into the unbounded
    // state.
    Resort();
    if (fmdctControType->GetValue() == QLatin1String("0"))
        fmdctControTypeChange();
}

void TfrmApproveFlowProcessDlg::chkLockClick(bool On)
{
    edtlow->setEnabled(On);
    // The threshold is cleared both on ticking and on unticking. After ticking no sort is needed
    // yet, because Resort ignores an empty threshold; after unticking the open step must lose its
    // old limit.
    edtlow->SetValueText(QString());
    if (!On)
        Resort();
}

// Returns the rows from top to bottom as they stand on screen, which need not be their order by
// bound. Bounds are in display units, and flowId stays empty for steps that were not loaded.
std::vector<TFlowStepRow> TfrmApproveFlowProcessDlg::ReadSteps() const
{
    std::vector<TFlowStepRow> rows;
    for (int i = 0; i < steps_; ++i) {
        TFlowStepRow r;
        r.name = static_cast<TKwEdit*>(StepControl("EdtApproveName", i))->text().trimmed();
        r.lower = static_cast<TKwEdit*>(StepControl("EdtApproveLower", i))->GetAsFloat();
        // The upper bound stays text because it may be an infinity sign instead of a number.
        r.upper = static_cast<TKwEdit*>(StepControl("EdtApproveUpper", i))->text().trimmed();
        r.group = static_cast<TBaseControl*>(StepControl("fmDicGroup", i))->GetValue();
        r.order = StepControl("lblOrd2", i)->property("Tag").toInt();
        if (StepControl("LblFlowId", i)->property("Tag").toInt() == 1)
            r.flowId = static_cast<QLabel*>(StepControl("LblFlowId", i))->text();
        rows.push_back(r);
    }
    return rows;
}

// Writes back only what the sort derives, the order and the upper bound. Element i goes to row i,
// so the list must still be in screen order when it arrives here.
void TfrmApproveFlowProcessDlg::ShowSteps(const std::vector<TFlowStepRow>& Steps)
{
    for (int i = 0; i < steps_ && i < int(Steps.size()); ++i) {
        StepControl("lblOrd2", i)->setProperty("Tag", Steps[size_t(i)].order);
        static_cast<TKwEdit*>(StepControl("EdtApproveUpper", i))->setText(Steps[size_t(i)].upper);
    }
}

// Orders the steps by their lower bounds; the open step's upper is the threshold or open.
void TfrmApproveFlowProcessDlg::Resort()
{
    // Control type 0 has no bounds to sort by. Its steps take their order from their row position
    // when they are saved.
    if (fmdctControType->GetValue() == QLatin1String("0") || steps_ == 0)
        return;
    std::vector<TFlowStepRow> rows = ReadSteps();
    QString threshold;
    // The threshold stays empty when the box is off or nothing has been typed, which leaves the
    // open step without a limit.
    if (chkLock->isChecked() && !edtlow->text().trimmed().isEmpty())
        threshold = Shortest(edtlow->GetAsFloat());
    SortStepsByLower(rows, DirectionCode(), threshold);
    ShowSteps(rows);
    edtUp->SetValueText(DirectionCode() == QLatin1String("2") ? kMinusInf : kPlusInf);
}

// Swaps the contents of the selected row with its neighbour, By being -1 for up and 1 for down,
// while the widgets stay in place. At the first or last row nothing happens. With bounds, Resort
// then derives the orders from the lower bounds again; for control type 0 the new row position
// itself is the saved order.
void TfrmApproveFlowProcessDlg::MoveSelected(int By)
{
    for (int i = 0; i < steps_; ++i) {
        if (!static_cast<QRadioButton*>(StepControl("RadioBtn", i))->isChecked())
            continue;
        const int j = i + By;
        if (j < 0 || j >= steps_)
            return;
        for (const char* p : {"EdtApproveName", "EdtApproveLower", "EdtApproveUpper"}) {
            auto* a = static_cast<TKwEdit*>(StepControl(p, i));
            auto* b = static_cast<TKwEdit*>(StepControl(p, j));
            const QString t = a->text();
            a->setText(b->text());
            b->setText(t);
        }
        auto* ga = static_cast<TBaseControl*>(StepControl("fmDicGroup", i));
        auto* gb = static_cast<TBaseControl*>(StepControl("fmDicGroup", j));
        const QString g = ga->GetValue();
        ga->SetValue(gb->GetValue());
        gb->SetValue(g);
        // The flow number and its Tag travel with the step. Otherwise a loaded number would end up
        // attached to another step's name and bounds.
        auto* ia = static_cast<QLabel*>(StepControl("LblFlowId", i));
        auto* ib = static_cast<QLabel*>(StepControl("LblFlowId", j));
        const QString text = ia->text();
        const QVariant tag = ia->property("Tag");
        ia->setText(ib->text());
        ia->setProperty("Tag", ib->property("Tag"));
        ib->setText(text);
        ib->setProperty("Tag", tag);
        // The selection follows the step, so repeated clicks keep moving the same one.
        static_cast<QRadioButton*>(StepControl("RadioBtn", j))->setChecked(true);
        Resort();
        return;
    }
}

// Closes the gap by copying each following row up by one and then dropping the last row. With
// steps A, B, C, D and B selected, rows 1 and 2 receive C and D and row 3 is removed. The only
// remaining step cannot be deleted.
void TfrmApproveFlowProcessDlg::sbDeleteClick()
{
    for (int i = 0; i < steps_; ++i) {
        if (!static_cast<QRadioButton*>(StepControl("RadioBtn", i))->isChecked())
            continue;
        if (steps_ == 1)
            return;
        for (int k = i; k + 1 < steps_; ++k) {
            for (const char* p : {"EdtApproveName", "EdtApproveLower", "EdtApproveUpper"})
                static_cast<TKwEdit*>(StepControl(p, k))->setText(static_cast<TKwEdit*>(StepControl(p, k + 1))->text());
            static_cast<TBaseControl*>(StepControl("fmDicGroup", k))
                ->SetValue(static_cast<TBaseControl*>(StepControl("fmDicGroup", k + 1))->GetValue());
            auto* id = static_cast<QLabel*>(StepControl("LblFlowId", k));
            auto* next = static_cast<QLabel*>(StepControl("LblFlowId", k + 1));
            id->setText(next->text());
            id->setProperty("Tag", next->property("Tag"));
        }
        SetStepCount(steps_ - 1);
        // SetStepCount has already lowered steps_, so this selects the new last row.
        static_cast<QRadioButton*>(StepControl("RadioBtn", steps_ - 1))->setChecked(true);
        Resort();
        return;
    }
}

// Joins the one-character codes of the ticked boxes in item order; ticking the boxes for 1 and 3
// gives "13". Box CheckBox0 belongs to the first character of directionCodes_, CheckBox1 to the
// second, and so on.
QString TfrmApproveFlowProcessDlg::TickedDirections() const
{
    QString codes;
    for (int i = 0; i < directionCodes_.size(); ++i)
        if (auto* box = scrlbxEntrustDirs->widget()->findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(i));
            box && box->isChecked())
            codes += directionCodes_.at(i);
    return codes;
}

// Ticks the boxes whose code occurs in Codes and unticks the rest, so an empty string clears them
// all. The boxes of the right business class must already exist.
void TfrmApproveFlowProcessDlg::SetDirections(const QString& Codes)
{
    for (int i = 0; i < directionCodes_.size(); ++i)
        if (auto* box = scrlbxEntrustDirs->widget()->findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(i)))
            box->setChecked(Codes.contains(directionCodes_.at(i)));
}

void TfrmApproveFlowProcessDlg::fmDictionary1Change()
{
    QWidget* inner = scrlbxEntrustDirs->widget();
    // The old boxes have to go first, because the new ones reuse the names CheckBox0, CheckBox1
    // and so on, and a lookup by name could find a stale box.
    qDeleteAll(inner->findChildren<QCheckBox*>(QString(), Qt::FindDirectChildrenOnly));
    directionCodes_.clear();
    const QString cls = fmDictionary1->GetValue();
    if (!cls.isEmpty() && kFixedTypeClasses.split(QLatin1Char(';')).contains(cls)) {
        // These classes are tied to the first control type: it is selected, the rows are adapted
        // to it, and the picker is locked until another class is chosen.
        fmdctControType->SetItemIndex(0);
        fmdctControTypeChange();
        fmdctControType->SetEnabled(false);
    } else {
        fmdctControType->SetEnabled(true);
    }
    // No boxes are built here, so TickedDirections returns an empty string. btnOkClick accepts
    // that for class h only.
    if (cls == QLatin1String("h") || cls.isEmpty())
        return;
    TBcEntrustDirection directions;
    directions.BusinClass = cls;
    directions.RefreshItems();
    const QStringList items = directions.Items();
    for (int i = 0; i < items.size(); ++i) {
        // One character is kept per item, which lets a set of directions be stored as a plain
        // string and searched character by character.
        directionCodes_ += items[i].section(QLatin1Char('|'), 0, 0).left(1);
        auto* box = new QCheckBox(items[i].section(QLatin1Char('|'), 1, 1), inner);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(i));
        box->setGeometry((i % 4) * 100 + 6, (i / 4) * 20 + 6, 90, 18);
        // A new flow starts with all directions ticked. When modifying, SetDirections ticks the
        // stored ones afterwards.
        box->setChecked(Mode == 1);
        box->show();
    }
    // Rounds up to whole lines: 9 items give (9 + 3) / 4 = 3 lines and a height of 72.
    inner->setMinimumHeight((int(items.size()) + 3) / 4 * 20 + 12);
}

// Brings the rows, units and options into line with the control type. Type 0 clears and disables
// the bounds, the threshold and the radio buttons; the other types enable them again and end with
// a fresh sort.
void TfrmApproveFlowProcessDlg::fmdctControTypeChange()
{
    const QString type = fmdctControType->GetValue();
    const bool bounded = type != QLatin1String("0");
    for (int i = 0; i < steps_; ++i) {
        auto* lower = static_cast<TKwEdit*>(StepControl("EdtApproveLower", i));
        lower->setEnabled(bounded);
        lower->SetNumericPrec(type == QLatin1String("2") ? 2 : 4);
        static_cast<QLabel*>(StepControl("LblRight", i))->setText(Unit());
        if (!bounded) {
            lower->setText(QString());
            static_cast<TKwEdit*>(StepControl("EdtApproveUpper", i))->setText(QString());
        }
    }
    lblR->setText(Unit());
    chkLock->setEnabled(bounded);
    if (!bounded) {
        chkLock->setChecked(false);
        rb3->setChecked(true);
        rb2->setChecked(true);
    }
    for (QRadioButton* rb : {rb1, rb2, rb3, rb4})
        rb->setEnabled(bounded);
    // A change made by the user returns direction and approval mode to their defaults. While a
    // flow is being loaded this is skipped, or the stored choices would be overwritten.
    if (bounded && !loading_) {
        rb3->setChecked(true);
        rb2->setChecked(true);
    }
    Resort();
}

void TfrmApproveFlowProcessDlg::InitPickers()
{
    fmFundID->RefreshItems();
    fmDictionary1->SetItems(BusinessClassItems());
    fmdctControType->RefreshItems();
    // The approval groups must be read before SetStepCount, since each new row copies groupItems_
    // into its picker when it is created.
    groupItems_.clear();
    TKwDataSet groups;
    SetBoundSql(groups,
                QStringLiteral("select l_workgroup_id, vc_workgroup_name from tworkgroup where c_workgroup_type = '3' and "
                               "l_company_no = :company order by l_workgroup_id"),
                {{QStringLiteral("company"), LoginCompanyNo()}});
    groups.Open();
    for (groups.First(); !groups.Eof(); groups.Next())
        groupItems_ << groups.Fields(0).AsString().trimmed() + QLatin1Char('|') + groups.Fields(1).AsString().trimmed();
    fmDictionary1->SetItemIndex(0);
    fmdctControType->SetItemIndex(0);
    SetStepCount(1);
    fmDictionary1Change();
    fmdctControTypeChange();
}

// Fills the dialog from the active steps of one flow. InitPickers must have run and the Loaded
// fields must be set, because they form the query condition. Class and account become read-only,
// so the flow keeps its key apart from the directions.
void TfrmApproveFlowProcessDlg::LoadFlowForModify()
{
    fmFundID->SetMultiSelect(false);
    fmFundID->RefreshItems();
    fmDictionary1->SetValue(LoadedClass);
    fmFundID->SetValue(LoadedAccount);
    fmDictionary1->SetReadOnly(true);
    fmFundID->SetReadOnly(true);
    // Stays true until the type handler at the end has run, so that the handler keeps the loaded
    // radio buttons.
    loading_ = true;
    SetDirections(LoadedDirections);
    TKwDataSet rows;
    TSqlBinds binds;
    const QString flow = FlowCondition(LoadedClass, LoadedAccount, LoadedGroup, LoadedDirections, binds);
    // The query converts stored values to display units: amounts are divided by 10000 and ratios
    // multiplied by 100. A stored 500000 shows as 50, and a stored 0.05 as 5 percent. btnOkClick
    // applies the reverse factors when saving.
    SetBoundSql(rows,
                QStringLiteral("select l_approve_flow_id, vc_approve_flow_name, case when c_control_type = '1' then "
                               "en_approve_lower / 10000 when c_control_type = '2' then en_approve_lower * 100 else "
                               "en_approve_lower / 10000 end, case when c_control_type = '1' then en_approve_upper / 10000 "
                               "when c_control_type = '2' then en_approve_upper * 100 else en_approve_upper / 10000 end, "
                               "l_approve_workgroup, l_order, c_flow_approve_type, c_control_type, c_control_direction "
                               "from tinstructionapproveflow where c_status = '1' and ") +
                    flow + QStringLiteral(" order by l_order"),
                binds);
    rows.Open();
    if (!rows.IsEmpty()) {
        rows.First();
        // The type is taken from the first step and set before the rows are built, since
        // SetStepCount uses it to enable the lower bounds and choose their decimals.
        fmdctControType->SetValue(rows.Fields(7).AsString().trimmed());
    }
    const QString type = fmdctControType->GetValue();
    // One empty row is shown even when the query finds nothing.
    SetStepCount(std::max(1, rows.RecordCount()));
    int i = 0;
    double lastUpper = kFlowOpenEnd;
    QString approve = QStringLiteral("2"), direction = QStringLiteral("1");
    for (rows.First(); !rows.Eof(); rows.Next(), ++i) {
        static_cast<TKwEdit*>(StepControl("EdtApproveName", i))->setText(rows.Fields(1).AsString());
        if (type != QLatin1String("0")) {
            static_cast<TKwEdit*>(StepControl("EdtApproveLower", i))->SetValueText(Shortest(rows.Fields(2).AsFloat()));
            static_cast<TKwEdit*>(StepControl("EdtApproveUpper", i))->setText(Shortest(rows.Fields(3).AsFloat()));
        }
        static_cast<TBaseControl*>(StepControl("fmDicGroup", i))->SetValue(rows.Fields(4).AsString().trimmed());
        auto* id = static_cast<QLabel*>(StepControl("LblFlowId", i));
        id->setText(rows.Fields(0).AsString().trimmed());
        id->setProperty("Tag", 1);
        // The rows come sorted by l_order, so after the loop this holds the upper bound of the
        // last step, the one a threshold would close.
        lastUpper = rows.Fields(3).AsFloat();
        approve = rows.Fields(6).AsString().trimmed();
        direction = rows.Fields(8).AsString().trimmed();
    }
    if (type != QLatin1String("0")) {
        (approve == QLatin1String("1") ? rb1 : rb2)->setChecked(true);
        (direction == QLatin1String("2") ? rb4 : rb3)->setChecked(true);
    }
    // Both limits are the same stored figure in display units: 9999999990000 times 100 for
    // percentages, divided by 10000 for amounts.
    const double open = type == QLatin1String("2") ? 999999999000000.0 : 999999999.0;
    // A last upper bound inside the limits means the flow was saved with a threshold. A stored
    // 5000000 in an amount flow reads as 500, so the box is ticked and 500 is shown.
    const bool closed = type != QLatin1String("0") && lastUpper < open && lastUpper > -open;
    // Ticking the box runs chkLockClick, which empties edtlow. The threshold must therefore be
    // written afterwards.
    chkLock->setChecked(closed);
    if (closed)
        edtlow->SetValueText(Shortest(lastUpper));
    fmdctControTypeChange();
    loading_ = false;
}

// Shows the message and returns false whatever the text. The two checks below return its negation,
// so they report true, a problem found, after the user has been told.
bool TfrmApproveFlowProcessDlg::Refuse(const QString& Text)
{
    ShowMessageBox(Text, QStringLiteral("提示"));
    return false;
}

// Returns true once a name or an approval group occurs twice, with the message already shown.
// Blank names and blank groups are not compared, so several steps may leave them empty.
bool TfrmApproveFlowProcessDlg::HasDuplicateSteps(const std::vector<TFlowStepRow>& Steps)
{
    if (Steps.size() < 2)
        return false;
    QSet<QString> names, groups;
    for (const TFlowStepRow& s : Steps) {
        if (!s.name.isEmpty() && names.contains(s.name))
            return !Refuse(QStringLiteral("流程审批步骤名称重复。"));
        if (!s.name.isEmpty())
            names.insert(s.name);
    }
    for (const TFlowStepRow& s : Steps) {
        if (!s.group.isEmpty() && groups.contains(s.group))
            return !Refuse(QStringLiteral("同一审批组被重复选择。"));
        if (!s.group.isEmpty())
            groups.insert(s.group);
    }
    return false;
}

// Compares the chosen directions with those of active steps under the same key and refuses when
// they share a single code. Stored "134" against chosen "35" clashes on 3, while "134" against
// "25" passes.
bool TfrmApproveFlowProcessDlg::HasDirectionOverlap(const std::vector<TFlowStepRow>& Steps, const QStringList& Accounts,
                                                    const QString& Class, const QString& Directions)
{
    QStringList loadedIds;
    for (const TFlowStepRow& s : Steps)
        if (!s.flowId.isEmpty())
            loadedIds << s.flowId;
    for (const QString& account : Accounts) {
        QString sql = QStringLiteral("select distinct nvl(vc_entrust_directions,'-1') from tinstructionapproveflow where "
                                     "c_status = '1' and c_busin_class = :class and l_company_no = :company and "
                                     "l_fund_id = :fund and l_workgroup_id = :group");
        TSqlBinds binds{{QStringLiteral("class"), Class},
                        {QStringLiteral("company"), LoginCompanyNo()},
                        {QStringLiteral("fund"), account.toLongLong()},
                        {QStringLiteral("group"), LoadedGroup.toLongLong()}};
        // The loaded steps' own numbers, as many as the flow has.
        if (Mode != 1 && !loadedIds.isEmpty()) {
            QStringList marks;
            for (const QString& id : loadedIds) {
                // The placeholders are numbered by the list's size before the append, so three
                // numbers give :id0, :id1 and :id2. The bind name is the same text without the
                // colon. Leaving these rows out keeps a modified flow from clashing with itself.
                marks << QStringLiteral(":id") + QString::number(marks.size());
                binds.append({marks.last().mid(1), id.toLongLong()});
            }
            sql += QStringLiteral(" and l_approve_flow_id not in (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        for (const QString& used : Column(sql, binds))
            for (QChar code : Directions)
                if (used != QLatin1String("-1") && used.contains(code))
                    return !Refuse(QStringLiteral("当前选择的业务分类、") + GetAccountCaption() +
                                   QStringLiteral("编号存在委托方向为：") +
                                   DirectionName(QStringLiteral("-1"), QString(code)) + QStringLiteral(" 的审批步骤。"));
    }
    return false;
}

void TfrmApproveFlowProcessDlg::btnOkClick()
{
    const QString cls = fmDictionary1->GetValue();
    const QString type = fmdctControType->GetValue();
    const bool bounded = type != QLatin1String("0");
    const QString directions = TickedDirections();
    // A ticked threshold left blank counts as 0. It is filled in before Resort so that the open
    // step's upper bound takes it up.
    if (chkLock->isChecked() && edtlow->text().trimmed().isEmpty())
        edtlow->SetValueText(QStringLiteral("0"));
    // Sorting once more ensures that the orders and upper bounds read below match the lower bounds
    // now on screen.
    Resort();
    if (cls != QLatin1String("h") && directions.isEmpty()) {
        Refuse(QStringLiteral("委托方向不可为空"));
        if (auto* box = scrlbxEntrustDirs->widget()->findChild<QCheckBox*>(QStringLiteral("CheckBox0")))
            TrySetFocus(box);
        return;
    }
    // Adding can save the same steps for several accounts at once; modifying stays with the
    // account the flow was loaded from.
    QStringList accounts = Mode == 1 ? fmFundID->GetValue().split(QLatin1Char(','), Qt::SkipEmptyParts)
                                     : QStringList{LoadedAccount};
    if (accounts.isEmpty() || accounts.first().isEmpty()) {
        Refuse(QStringLiteral("请选择账户"));
        return;
    }
    // The entry for all accounts covers the others, so a selection of 7, -1 and 9 is saved once,
    // under -1.
    if (accounts.contains(QStringLiteral("-1")))
        accounts = QStringList{QStringLiteral("-1")};
    const QString approve = rb1->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
    const QString direction = DirectionCode();
    const std::vector<TFlowStepRow> steps = ReadSteps();
    if (HasDuplicateSteps(steps) || HasDirectionOverlap(steps, accounts, cls, directions))
        return;
    // The open step is the last in order.
    const auto open = std::max_element(steps.begin(), steps.end(),
                                       [](const TFlowStepRow& a, const TFlowStepRow& b) { return a.order < b.order; });
    // The threshold closes the open step and must not lie on the wrong side of its lower bound.
    // With direction 1 and a last lower bound of 100, a threshold of 80 is refused.
    if (bounded && chkLock->isChecked() && open != steps.end()) {
        const double threshold = edtlow->GetAsFloat();
        if (direction == QLatin1String("1") && FloatLess(threshold, open->lower))
            return void(Refuse(QStringLiteral("大于方向：禁止阀值必须大于最大审批下限。")));
        if (direction == QLatin1String("2") && FloatGreater(threshold, open->lower))
            return void(Refuse(QStringLiteral("小于方向：禁止阀值必须小于最小审批下限。")));
    }
    // Converts display units to stored values: 5 percent becomes 0.05, and 50 becomes 500000.
    const double scale = type == QLatin1String("2") ? 0.01 : 10000;

    QStringList statements;
    const QString group = LoadedGroup.isEmpty() ? QStringLiteral("-1") : LoadedGroup;
    // One block: each statement's values go under names of their own.
    TSqlBinds binds;
    // The suffix is the number of values gathered so far, so it changes as soon as a statement has
    // added its own. An insert with directions adds 12 values: if it used _0, the next one gets
    // _12. Each insert takes its suffix once, before adding values.
    const auto tag = [&] { return QStringLiteral("_") + QString::number(binds.size()); };
    // When adding, each account that already has an active flow under this key is asked about
    // separately. Up to the final call statements are only collected, so declining for one account
    // leaves the table unchanged for all of them.
    if (Mode == 1) {
        for (const QString& account : accounts) {
            QVariant first;
            TSqlBinds asked;
            SelectSqlValue(QStringLiteral("select nvl(min(l_approve_flow_id), 0) from tinstructionapproveflow where "
                                          "c_status = '1' and ") +
                               FlowCondition(cls, account, group, directions, asked),
                           20, first, asked);
            if (first.toLongLong() <= 0)
                continue;
            if (!ShowYesNoBox(2,
                              QStringLiteral("当前选择的业务分类、帐户编号、委托方向已存在流程审批步骤，\r\n是否要替换？"),
                              QStringLiteral("提示")))
                return;
            // Replaced steps are not deleted but set to status 2, which the queries for active
            // steps, status 1, no longer find.
            statements << QStringLiteral("update tinstructionapproveflow set c_status = '2' where c_status <> '2' and ") +
                              FlowCondition(cls, account, group, directions, binds, tag());
        }
    } else {
        // The old rows are looked up by the directions they were loaded with, since the user may
        // have ticked others in the meantime.
        statements << QStringLiteral("update tinstructionapproveflow set c_status = '2' where ") +
                          FlowCondition(cls, LoadedAccount, group, LoadedDirections, binds, tag());
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        for (const QString& account : accounts) {
            for (size_t i = 0; i < steps.size(); ++i) {
                const TFlowStepRow& s = steps[i];
                // A step without a name gets a default ending in its row number, counted from 1.
                const QString name = s.name.isEmpty() ? QStringLiteral("流程审批") + QString::number(i + 1) : s.name;
                double upper = 0;
                // With bounds, the infinity signs become plus or minus kFlowOpenEnd and other
                // texts are scaled to stored units. Without bounds, only the last step gets the
                // open end and the earlier ones get 0.
                if (bounded)
                    upper = s.upper == kPlusInf    ? kFlowOpenEnd
                            : s.upper == kMinusInf ? -kFlowOpenEnd
                                                   : s.upper.toDouble() * scale;
                else
                    upper = i + 1 == steps.size() ? kFlowOpenEnd : 0;
                const double lower = bounded ? s.lower * scale : 0;
                QVariant next;
                // Each step draws its own number from the sequence before anything is written.
                // Numbers drawn for a save that then fails are not handed out again, so gaps can
                // occur.
                SelectSqlValue(QStringLiteral("select seqinvapproveno.Nextval from dual"), 20, next);
                const QString t = tag();
                // The suffix replaces %1 throughout. Directions appear either as a bound name or
                // as a literal null, and the matching value is added below only in the first case.
                // The two bounds are written into the text as formatted numbers.
                statements << QStringLiteral(
                                  "insert into TInstructionApproveFlow (l_approve_flow_id, c_busin_class, l_fund_id, "
                                  "vc_approve_flow_name, l_order, l_approve_workgroup, l_workgroup_id, "
                                  "vc_entrust_directions, c_status, c_flow_approve_type, c_control_type, "
                                  "c_control_direction, en_approve_lower, en_approve_upper, l_company_no) values (:id%1, "
                                  ":class%1, :fund%1, :name%1, :order%1, :approver%1, :group%1, %2, '1', :approve%1, "
                                  ":type%1, :direction%1, %3, %4, :company%1)")
                                  .arg(t, directions.isEmpty() ? QStringLiteral("null") : QStringLiteral(":directions") + t,
                                       Shortest(lower), Mode == 1 ? Shortest(upper) : QString::number(upper, 'f', 5));
                // For control type 0 the order is the row position, as Resort does not number such
                // steps, and approval mode and direction are stored as the fixed codes 2 and 1.
                binds += TSqlBinds{{QStringLiteral("id") + t, next.toString()},
                                   {QStringLiteral("class") + t, cls},
                                   {QStringLiteral("fund") + t, account},
                                   {QStringLiteral("name") + t, name},
                                   {QStringLiteral("order") + t, QString::number(bounded ? s.order : int(i) + 1)},
                                   {QStringLiteral("approver") + t, s.group},
                                   {QStringLiteral("group") + t, group},
                                   {QStringLiteral("approve") + t, bounded ? approve : QStringLiteral("2")},
                                   {QStringLiteral("type") + t, type},
                                   {QStringLiteral("direction") + t, bounded ? direction : QStringLiteral("1")},
                                   {QStringLiteral("company") + t, LoginCompanyNo()}};
                if (!directions.isEmpty())
                    binds.append({QStringLiteral("directions") + t, directions});
            }
        }
        // The updates that retire old steps come ahead of the inserts in the list. The other way
        // round, they would match the new rows too and retire them at once.
        ExecuteAllOrNothing(statements, binds);
    } catch (const KwError& e) {
        // On an error the cursor is restored and the dialog stays open with the input intact, so
        // the user can correct it and try again.
        QApplication::restoreOverrideCursor();
        ShowMessageBox((Mode == 1 ? QStringLiteral("保存流程步骤出错：") : QStringLiteral("修改流程步骤出错：")) +
                           e.message(),
                       QStringLiteral("提示"));
        return;
    }
    QApplication::restoreOverrideCursor();
    accept();
}

// Runs the dialog modally. Mode 3 loads an existing flow from Keys; otherwise the dialog starts a
// new one from Preset. The return value is 0 in each case, so a caller cannot tell from it whether
// something was saved.
int ShowApproveFlowDialog(const QString& Preset, const TKeyFields& Keys, TKWQuery* DataSet, int Mode)
{
    if (g_open)
        return 0;
    g_open = true;
    // The destructor clears the flag on each way out, including an exception. As closed is
    // declared before the dialog, it is destroyed after it, and the flag stays set until the
    // dialog is gone.
    struct Closed {
        ~Closed() { g_open = false; }
    } closed;
    TfrmApproveFlowProcessDlg dialog(Mode, QApplication::activeWindow());
    dialog.InitPickers();
    if (Mode == 3) {
        // Key names are compared in lower case, and names not listed here are ignored. A direction
        // value of -1 stands for no directions and becomes an empty string.
        for (const TKeyField& k : Keys) {
            const QString name = k.Name.toLower();
            if (name == QLatin1String("c_busin_class"))
                dialog.LoadedClass = k.Value.trimmed();
            else if (name == QLatin1String("l_fund_id"))
                dialog.LoadedAccount = k.Value.trimmed();
            else if (name == QLatin1String("l_workgroup_id"))
                dialog.LoadedGroup = k.Value.trimmed();
            else if (name == QLatin1String("vc_entrust_directions"))
                dialog.LoadedDirections = k.Value.trimmed() == QLatin1String("-1") ? QString() : k.Value.trimmed();
        }
        dialog.SetCaption(QStringLiteral("修改"));
        dialog.lblTitle->setText(QStringLiteral("修改指令审批步骤"));
        dialog.lblTitleDetail->setText(QStringLiteral("修改指令审批步骤的详细信息"));
        dialog.LoadFlowForModify();
    } else {
        dialog.SetCaption(QStringLiteral("新增"));
        dialog.lblTitle->setText(QStringLiteral("新增指令审批步骤"));
        dialog.lblTitleDetail->setText(QStringLiteral("增加指令审批步骤的详细信息"));
        // Preset has the form class|account, so "a|123" preselects class a and account 123. A
        // missing part gives an empty string, and the picker then keeps what InitPickers left in
        // it.
        dialog.PresetClass = Preset.section(QLatin1Char('|'), 0, 0);
        dialog.PresetAccount = Preset.section(QLatin1Char('|'), 1, 1);
        if (!dialog.PresetClass.isEmpty())
            dialog.fmDictionary1->SetValue(dialog.PresetClass);
        if (!dialog.PresetAccount.isEmpty())
            dialog.fmFundID->SetValue(dialog.PresetAccount);
    }
    Q_UNUSED(DataSet);
    dialog.exec();
    return 0;
}

}  // namespace instructions
