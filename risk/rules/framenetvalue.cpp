/*
 * Edits a unit net value limit, either one direction with one value or a range with two bounds,
 * and writes it as insert statements for TRISKCONTROLPARAM. InitNetValue has to come first, as it
 * sets the parameter type and fills the combos; LoadParamRows then puts stored rows into the
 * controls. The direction code decides in UpdatePanels which panel shows and in BuildParamSql how
 * many rows are written. SavedValue holds the single value apart from its edit, which displays "0"
 * while no direction is chosen.
 */
#include "risk/rules/framenetvalue.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace risk {

namespace {

QLineEdit* NumberEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(QStringLiteral("0"), parent);
    e->setObjectName(QString::fromLatin1(name));
    // Standard notation rules out input such as 1e5. An empty field can still be left behind while
    // typing, which is why the readers below turn empty text into "0".
    auto* v = new QDoubleValidator(0, 1000000000, 4, e);
    v->setNotation(QDoubleValidator::StandardNotation);
    e->setValidator(v);
    return e;
}

QWidget* Row(QWidget* parent, const char* name, std::initializer_list<QWidget*> items)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* i : items) {
        // The controls are created without a parent; this gives them their owner.
        i->setParent(w);
        l->addWidget(i);
    }
    l->addStretch();
    return w;
}

// "1|大于" gives "1"; a combo with nothing selected gives an empty string.
QString Key(const QComboBox* c)
{
    return c->currentText().section(QLatin1Char('|'), 0, 0);
}

}  // namespace

TFrameNetValue::TFrameNetValue(QWidget* owner) : QWidget(owner)
{
    setupUi();
}

void TFrameNetValue::setupUi()
{
    setObjectName(QStringLiteral("FrameNetValue"));
    auto* root = new QVBoxLayout(this);
    lblcondition = new QLabel(QStringLiteral("启用指标: "));
    lblcondition->setObjectName(QStringLiteral("lblcondition"));
    cbbcondition = new QComboBox;
    cbbcondition->setObjectName(QStringLiteral("cbbcondition"));
    pnlcondition = Row(this, "pnlcondition", {lblcondition, cbbcondition});
    lblDirection = new QLabel(QStringLiteral("单位净值控制"));
    lblDirection->setObjectName(QStringLiteral("lblDirection"));
    cboDirection = new QComboBox;
    cboDirection->setObjectName(QStringLiteral("cboDirection"));
    pnlDirection = Row(this, "pnlDirection", {lblDirection, cboDirection});
    lblValue = new QLabel(QStringLiteral("净值:"));
    lblValue->setObjectName(QStringLiteral("lblValue"));
    edtValue = NumberEdit(nullptr, "edtValue");
    pnlValue = Row(this, "pnlValue", {lblValue, edtValue, new QLabel(QStringLiteral("元"))});
    lblLow = new QLabel(QStringLiteral("净值>=:"));
    lblLow->setObjectName(QStringLiteral("lblLow"));
    edtLow = NumberEdit(nullptr, "edtLow");
    lblHigh = new QLabel(QStringLiteral("净值<:"));
    lblHigh->setObjectName(QStringLiteral("lblHigh"));
    edtHigh = NumberEdit(nullptr, "edtHigh");
    pnlRange = Row(this, "pnlRange",
                   {lblLow, edtLow, new QLabel(QStringLiteral("元")), lblHigh, edtHigh, new QLabel(QStringLiteral("元"))});
    for (QWidget* w : {pnlcondition, pnlDirection, pnlValue, pnlRange})
        root->addWidget(w);
    root->addStretch();
    // CheckRange and UpdatePanels go by this hidden state, so the frame starts in single-value
    // mode.
    pnlRange->hide();
    // Focus-out arrives even for an empty field, whereas QLineEdit holds back editingFinished
    // while its validator does not accept the text.
    edtValue->installEventFilter(this);
    connect(cboDirection, &QComboBox::currentIndexChanged, this, [this] { cboDirectionChange(); });
    connect(cbbcondition, &QComboBox::currentIndexChanged, this, [this] { cbbconditionChange(); });
}

bool TFrameNetValue::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtValue && event->type() == QEvent::FocusOut)
        edtValueExit();
    return QWidget::eventFilter(watched, event);
}

void TFrameNetValue::InitNetValue(int Kind)
{
    ParamType = QChar(Kind);
    // Clearing and filling would run the change handlers on half-filled combos; cbbconditionChange
    // is called by hand once both are ready.
    const QSignalBlocker b1(cbbcondition), b2(cboDirection);
    cbbcondition->clear();
    cbbcondition->addItem(QStringLiteral("0|单位净值控制"));
    cboDirection->clear();
    cboDirection->addItems({QStringLiteral("0|不控制"), QStringLiteral("1|大于"), QStringLiteral("2|小于")});
    if (RangeEnabled)
        cboDirection->addItem(QStringLiteral("3|范围控制"));
    cbbcondition->setCurrentIndex(0);
    cbbconditionChange();
    // Has to be reset before the next call, or a range loaded earlier would send the "0" into a
    // bound instead of the single value.
    RangeRows = false;
    LoadParamRow(QStringLiteral("0"), QStringLiteral("0"));
}

void TFrameNetValue::EnableRange(bool On)
{
    RangeEnabled = On;
    if (!On)
        return;
    // Works before or after InitNetValue, and a second call does not add the item twice.
    if (cboDirection->findText(QStringLiteral("3|范围控制")) < 0)
        cboDirection->addItem(QStringLiteral("3|范围控制"));
    // The starting bounds 0 and 10 pass CheckRange as they are.
    edtLow->setText(QStringLiteral("0"));
    edtHigh->setText(QStringLiteral("10"));
}

QString TFrameNetValue::DirectionCode() const
{
    return Key(cboDirection);
}

void TFrameNetValue::LoadParamRow(const QString& Direction, const QString& Value)
{
    if (RangeRows) {
        // In a range, direction "2" marks the upper bound and any other the lower, matching what
        // BuildParamSql writes.
        const int range = cboDirection->findText(QStringLiteral("3|范围控制"));
        if (range >= 0)
            cboDirection->setCurrentIndex(range);
        (Direction == QLatin1String("2") ? edtHigh : edtLow)->setText(Value);
    } else {
        // Set before the direction changes, because that change runs UpdatePanels, which copies
        // SavedValue into the edit.
        SavedValue = Value;
        edtValue->setText(Value);
        for (int i = 0; i < cboDirection->count(); ++i)
            if (cboDirection->itemText(i).section(QLatin1Char('|'), 0, 0) == Direction)
                cboDirection->setCurrentIndex(i);
    }
    // Selecting the index already current emits nothing, and InitNetValue blocks the signal, so
    // the panels are brought up to date here as well.
    UpdatePanels();
}

void TFrameNetValue::LoadParamRows(const std::vector<std::pair<QString, QString>>& Rows)
{
    if (Rows.empty())
        return;
    if (Rows.size() > 2)
        throw KwError(QStringLiteral("取单位净值控制参数时出错！"));
    // Two rows mean a range: ("3", "0.8") and ("2", "1.2") load as 0.8 to 1.2. This must be known
    // before the first row is loaded.
    RangeRows = Rows.size() == 2;
    for (const auto& [direction, value] : Rows)
        LoadParamRow(direction, value);
}

void TFrameNetValue::BuildParamSql(const QString& SerialNo, QString& Out) const
{
    auto row = [&](const QString& value, const QString& direction) {
        // The three texts go in through a single arg call, so a percent sign inside a value is not
        // taken for a placeholder.
        return QStringLiteral("insert into TRISKCONTROLPARAM (l_serial_no,c_param_type,vc_param_value,c_param_direction,"
                              "vc_param_param1,l_date) values (%1,%2,%3,%4,'',sf_init_date);\r\n")
            .arg(SerialNo.toLongLong())
            .arg(QuotedSql(QString(ParamType)), QuotedSql(value), QuotedSql(direction));
    };
    const QString direction = DirectionCode();
    if (direction == QLatin1String("3")) {
        // Lower bound first as "3", upper bound as "2"; the pair is what LoadParamRows recognises
        // as a range.
        Out = row(edtLow->text().trimmed().isEmpty() ? QStringLiteral("0") : edtLow->text().trimmed(), QStringLiteral("3")) +
              row(edtHigh->text().trimmed().isEmpty() ? QStringLiteral("0") : edtHigh->text().trimmed(),
                  QStringLiteral("2"));
        return;
    }
    // The value comes from SavedValue, which takes over typed text when the edit loses focus. A
    // disabled edit, as with direction "0", writes "0".
    const QString value = !edtValue->isEnabled() || SavedValue.trimmed().isEmpty() ? QStringLiteral("0") : SavedValue;
    Out = row(value, direction.isEmpty() ? QStringLiteral("0") : direction);
}

bool TFrameNetValue::CheckRange()
{
    // isHidden reports the panel's own state, so the check still applies while a parent window is
    // not on screen.
    if (pnlRange->isHidden())
        return true;
    for (QLineEdit* e : {edtLow, edtHigh})
        if (e->text().trimmed().isEmpty())
            e->setText(QStringLiteral("0"));
    // The bounds must differ: the labels read >= and <, so 1 to 1 would contain no value.
    if (edtHigh->text().toDouble() > edtLow->text().toDouble())
        return true;
    ShowMessageBox(QStringLiteral("请设置正确的单位净值控制范围！"), QStringLiteral("提示"));
    edtHigh->setFocus();
    return false;
}

void TFrameNetValue::UpdatePanels()
{
    const QString d = DirectionCode();
    if (d == QLatin1String("3")) {
        pnlValue->hide();
        pnlRange->show();
        return;
    }
    pnlRange->hide();
    pnlValue->show();
    if (d == QLatin1String("1") || d == QLatin1String("2")) {
        edtValue->setEnabled(true);
        // With 1.05 saved, switching to "0" shows 0 and switching back to "1" shows 1.05 again.
        edtValue->setText(SavedValue);
    } else {
        // Disabled before the text changes: an edit that has focus loses it here, and edtValueExit
        // then still saves the typed value, not the "0".
        edtValue->setEnabled(false);
        edtValue->setText(QStringLiteral("0"));
    }
}

void TFrameNetValue::cboDirectionChange()
{
    UpdatePanels();
}

void TFrameNetValue::edtValueExit()
{
    if (edtValue->text().trimmed().isEmpty())
        edtValue->setText(QStringLiteral("0"));
    SavedValue = edtValue->text().trimmed();
}

void TFrameNetValue::cbbconditionChange()
{
    const bool on = cbbcondition->currentIndex() == 0;
    lblDirection->setText(on ? QStringLiteral("单位净值控制") : QStringLiteral("控制"));
    for (QWidget* w : std::initializer_list<QWidget*>{cboDirection, edtValue, edtLow, edtHigh})
        w->setEnabled(on);
    // The loop above enabled edtValue whatever the direction is; UpdatePanels disables it again
    // for direction "0".
    if (on)
        UpdatePanels();
}

}  // namespace risk
