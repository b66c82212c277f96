#include "framework/ui/controls/kwcheckbox.h"

#include <QBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>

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

namespace {

// The caption's words after the editor: a click on them is a click on the box.
class TCaptionTail : public QLabel {
public:
    TCaptionTail(const QString& text, QAbstractButton* box) : QLabel(text, box->parentWidget()), box_(box) { }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && box_->isEnabled() && rect().contains(e->position().toPoint()))
            box_->click();
        QLabel::mouseReleaseEvent(e);
    }

private:
    QAbstractButton* box_;
};

}  // namespace

void PlaceInCaptionGap(QAbstractButton* box, QWidget* editor, QBoxLayout* row)
{
    int at = row->indexOf(box);
    if (at < 0) {
        row->addWidget(box);
        at = row->indexOf(box);
    }
    row->insertWidget(at + 1, editor);
    static const QRegularExpression gap(QStringLiteral(" {2,}"));
    const QString caption = box->text();
    const QRegularExpressionMatch m = gap.match(caption);
    if (!m.hasMatch())
        return;
    const QString tail = caption.mid(m.capturedEnd());
    box->setText(caption.left(m.capturedStart()));
    if (tail.isEmpty())
        return;
    auto* label = new TCaptionTail(tail, box);
    label->setObjectName(box->objectName() + QStringLiteral("Unit"));
    row->insertWidget(at + 2, label);
}
