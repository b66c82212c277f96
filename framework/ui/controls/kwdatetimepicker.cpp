#include "framework/ui/controls/kwdatetimepicker.h"

#include "framework/data/common/tarninterface.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

TCustomKwDateTimePicker::TCustomKwDateTimePicker(QWidget* parent) : QDateTimeEdit(ServerNow(), parent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    lastValid_ = dateTime();
}

void TCustomKwDateTimePicker::SetShowCheckbox(bool on)
{
    showCheck_ = on;
    if (on && !check_) {
        check_ = new QCheckBox(this);
        check_->setFocusPolicy(Qt::NoFocus);
        check_->setChecked(true);
        connect(check_, &QCheckBox::toggled, this, [this](bool c) {
            lineEdit()->setEnabled(c);
            update();
        });
    }
    if (check_)
        check_->setVisible(on);
    setContentsMargins(0, 0, 0, 0);
    lineEdit()->setTextMargins(on ? 18 : 0, 0, 0, 0);
    resizeEvent(nullptr);
}

bool TCustomKwDateTimePicker::Checked() const
{
    return !showCheck_ || !check_ || check_->isChecked();
}

void TCustomKwDateTimePicker::SetChecked(bool on)
{
    if (check_)
        check_->setChecked(on);
}

void TCustomKwDateTimePicker::resizeEvent(QResizeEvent* e)
{
    if (e)
        QDateTimeEdit::resizeEvent(e);
    if (check_)
        check_->setGeometry(4, (height() - 16) / 2, 16, 16);
}

bool TCustomKwDateTimePicker::Validate()
{
    bool valid = true;
    if (dateTime() != lastValid_) {
        if (OnValidate)
            OnValidate(this, valid);
        if (valid)
            lastValid_ = dateTime();
        else
            kwentry::TakeFocusBack(this);
    }
    valid_ = valid;
    return valid;
}

void TCustomKwDateTimePicker::ResetValidation()
{
    lastValid_ = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
    valid_ = false;
}

void TCustomKwDateTimePicker::focusInEvent(QFocusEvent* e)
{
    QDateTimeEdit::focusInEvent(e);
    if (kwentry::IsEntering(e))
        kwentry::RunPredecessorWalk(this, false);
}

void TCustomKwDateTimePicker::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        kwentry::MoveOn(this, true);
        e->accept();
        return;
    }
    QDateTimeEdit::keyPressEvent(e);
}

int DatePickerToInteger(const QDateTimeEdit* Picker)
{
    if (!Picker || !Picker->date().isValid())
        return 0;
    const QDate d = Picker->date();
    return d.year() * 10000 + d.month() * 100 + d.day();
}
