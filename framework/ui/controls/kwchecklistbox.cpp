/*
 * Shows a list of checkable rows whose text is split at MaskChar into a key and a description, and
 * reads or sets the checks as one string of keys. Validate compares that string with the last
 * accepted one before it asks OnValidate. The edit mode decides when this happens: in emNormal the
 * list has itself validated as the focus leaves, while in the other modes it first runs the walk
 * over the controls before it as the focus arrives. The delegate draws both columns.
 */
#include "framework/ui/controls/kwchecklistbox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

class TKwCheckListDelegate : public QStyledItemDelegate {
public:
    explicit TKwCheckListDelegate(TKwCheckListBox* list) : QStyledItemDelegate(list), list_(list) { }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString item = opt.text;
        // With the text emptied the style paints just the row and its check mark; left in, the
        // unsplit line would show beneath the two columns.
        opt.text.clear();
        list_->style()->drawControl(QStyle::CE_ItemViewItem, &opt, p, list_);  // the check mark and the row
        const QRect text = list_->style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, list_);
        p->save();
        const bool selected = opt.state & QStyle::State_Selected;
        p->setPen(selected ? opt.palette.highlightedText().color() : opt.palette.text().color());
        if (list_->OnMeasureColor)
            list_->OnMeasureColor(list_, index.row(), p, selected);
        p->drawText(text.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                    GetSplitItem(item, 0, list_->MaskChar));
        p->drawText(text.adjusted(list_->ValueWidth + 2, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                    GetSplitItem(item, 1, list_->MaskChar));
        p->restore();
    }

private:
    TKwCheckListBox* list_;
};

TKwCheckListBox::TKwCheckListBox(QWidget* parent) : QListWidget(parent)
{
    ValueWidth = 0;
    setItemDelegate(new TKwCheckListDelegate(this));
    ResetValidation();
}

void TKwCheckListBox::SetItems(const QStringList& items)
{
    clear();
    for (const QString& s : items) {
        auto* it = new QListWidgetItem(s, this);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    // While ValueWidth is 0 the widest key plus 4 pixels becomes the start of the second column.
    // The result is stored, so a later SetItems keeps that width.
    if (ValueWidth == 0) {
        ValueWidth = MaxItemTextWidth(font(), items, 0, MaskChar) + 4;
    }
}

bool TKwCheckListBox::Checked(int index) const
{
    const QListWidgetItem* it = item(index);
    return it && it->checkState() == Qt::Checked;
}

void TKwCheckListBox::SetChecked(int index, bool on)
{
    if (QListWidgetItem* it = item(index))
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

QString TKwCheckListBox::AsString() const
{
    QString out;
    for (int i = 0; i < count(); ++i)
        if (Checked(i))
            out += GetSplitItem(item(i)->text(), 0, MaskChar) + MaskChar;
    // A MaskChar follows each key, so checked keys 1 and 3 give 1|3| and the chop leaves 1|3. On
    // an empty string chop does nothing.
    out.chop(1);
    return out;
}

void TKwCheckListBox::SetAsString(const QString& keys)
{
    // In emNormal this must skip ResetValidation, which calls SetAsString in that mode, or the two
    // would call each other without end.
    if (mode_ != TKwEditMode::emNormal)
        ResetValidation();
    QString text = keys;
    // Separators at both ends let contains match whole keys: 1|12 becomes |1|12|, which holds |12|
    // but not |2|. An empty string becomes a single | and unchecks every row.
    if (!text.startsWith(MaskChar))
        text.prepend(MaskChar);
    if (!text.endsWith(MaskChar))
        text.append(MaskChar);
    for (int i = 0; i < count(); ++i)
        SetChecked(i, text.contains(MaskChar + GetSplitItem(item(i)->text(), 0, MaskChar) + MaskChar));
}

void TKwCheckListBox::SetZEditMode(TKwEditMode m)
{
    if (m == TKwEditMode::emNormal)
        lastValid_ = AsString();
    mode_ = m;
}

bool TKwCheckListBox::Validate()
{
    bool valid = true;
    const QString now = AsString();
    if (now != lastValid_) {
        if (OnValidate)
            OnValidate(this, valid);
        if (valid)
            lastValid_ = now;
        else {
            // Outside emNormal a refusal forgets the accepted value, so the next Validate asks the
            // handler again even if the checks have gone back to it.
            if (mode_ != TKwEditMode::emNormal)
                ResetValidation();
            kwentry::TakeFocusBack(this);
        }
    }
    valid_ = valid;
    return valid;
}

void TKwCheckListBox::ResetValidation()
{
    if (mode_ == TKwEditMode::emNormal)
        SetAsString(lastValid_ == kwentry::kSentinel ? QString() : lastValid_);
    else
        lastValid_ = kwentry::kSentinel;
    valid_ = false;
}

void TKwCheckListBox::Clear()
{
    ResetValidation();
    clear();
}

void TKwCheckListBox::focusInEvent(QFocusEvent* e)
{
    QListWidget::focusInEvent(e);
    if (mode_ == TKwEditMode::emNormal || !kwentry::IsEntering(e))
        return;
    if (kwentry::RunPredecessorWalk(this, mode_ == TKwEditMode::emValidFrame) && currentRow() < 0 && count() > 0)
        setCurrentRow(0);
}

void TKwCheckListBox::focusOutEvent(QFocusEvent* e)
{
    QListWidget::focusOutEvent(e);
    if (mode_ == TKwEditMode::emNormal && kwentry::IsEntering(e))
        kwentry::ValidateLeaving(this);
    // With no current row left behind, the next entry outside emNormal starts at row 0 again.
    if (kwentry::IsEntering(e))
        setCurrentRow(-1);
}

void TKwCheckListBox::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    const int row = currentRow();
    if (key == Qt::Key_A && (e->modifiers() & Qt::ControlModifier)) {
        for (int i = 0; i < count(); ++i)
            SetChecked(i, true);
    } else if (key == Qt::Key_Up && row <= 0) {
        // Row -1, meaning no current row, also counts as the top. In an empty list both arrows
        // therefore leave at once.
        kwentry::MoveOn(this, false);
    } else if (key == Qt::Key_Down && row >= count() - 1) {
        kwentry::MoveOn(this, true);
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mode_ != TKwEditMode::emNormal) {
        if (row < count() - 1)
            setCurrentRow(row + 1);
        else
            kwentry::MoveOn(this, true);
    } else if (key == Qt::Key_Escape && mode_ == TKwEditMode::emNormal) {
        SetAsString(lastValid_ == kwentry::kSentinel ? QString() : lastValid_);
        setCurrentRow(-1);
    } else {
        QListWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}
