#include "framework/ui/controls/kwcheckbox.h"

#include <QFocusEvent>
#include <QKeyEvent>

TCustomKwCheckBox::TCustomKwCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    ResetValidation();
}

void TCustomKwCheckBox::SetZEditMode(TKwEditMode m)
{
    if (m == TKwEditMode::emNormal)
        lastState_ = int(checkState());
    mode_ = m;
}

bool TCustomKwCheckBox::Validate()
{
    bool valid = true;
    if (int(checkState()) != lastState_) {
        lastState_ = int(checkState());
        if (OnValidate)
            OnValidate(this, valid);
        if (!valid) {
            ResetValidation();
            kwentry::TakeFocusBack(this);
        }
    }
    valid_ = valid;
    return valid;
}

void TCustomKwCheckBox::ResetValidation()
{
    lastState_ = -1;
    valid_ = false;
}

void TCustomKwCheckBox::focusInEvent(QFocusEvent* e)
{
    QCheckBox::focusInEvent(e);
    if (mode_ != TKwEditMode::emNormal && kwentry::IsEntering(e))
        kwentry::RunPredecessorWalk(this, mode_ == TKwEditMode::emValidFrame);
}

void TCustomKwCheckBox::focusOutEvent(QFocusEvent* e)
{
    QCheckBox::focusOutEvent(e);
    if (mode_ == TKwEditMode::emNormal && kwentry::IsEntering(e))
        kwentry::ValidateLeaving(this);
}

void TCustomKwCheckBox::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        kwentry::MoveOn(this, key == Qt::Key_Down);
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mode_ != TKwEditMode::emNormal) {
        kwentry::MoveOn(this, true);
    } else if (key == Qt::Key_Escape && mode_ == TKwEditMode::emNormal && lastState_ >= 0) {
        setCheckState(Qt::CheckState(lastState_));
    } else {
        QCheckBox::keyPressEvent(e);
        return;
    }
    e->accept();
}
