/*
 * Provides a combo box whose items hold several fields split at MaskChar, shown as a value column
 * and a text. The delegate draws the open list and paintEvent the closed box with the same column
 * width, while GetValue and SetValue use the first field as the key. Validate compares the current
 * text with the last accepted one and asks OnValidate when it differs. In emNormal this is started
 * as the focus leaves; in the other modes arriving focus first runs the walk over earlier
 * controls.
 */
#include "framework/ui/controls/kwcombobox.h"

#include "framework/ui/forms/tnskinsubclass.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

class TKwComboDelegate : public QStyledItemDelegate {
public:
    explicit TKwComboDelegate(TCustomKwComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) { }
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override
    {
        const bool selected = opt.state & QStyle::State_Selected;
        p->save();
        p->fillRect(opt.rect, selected ? opt.palette.highlight() : opt.palette.base());
        p->setPen(selected ? opt.palette.highlightedText().color() : opt.palette.text().color());
        // The handler runs after the default pen is set, so it can choose another colour; save and
        // restore keep its changes away from the next row.
        if (combo_->OnMeasureColor)
            combo_->OnMeasureColor(combo_, index.row(), p, selected);
        const QString item = index.data().toString();
        const QRect r = opt.rect.adjusted(2, 0, -2, 0);
        if (combo_->ShowValueColumn) {
            const int vw = combo_->ValueColumnWidth();
            // Cuts the row down to the value column: with r 200 wide and vw 40 the right edge
            // moves in by 160, which leaves 40.
            p->drawText(r.adjusted(0, 0, -(r.width() - vw), 0), Qt::AlignVCenter | Qt::TextSingleLine,
                        GetSplitItem(item, combo_->ValueTextIndex, combo_->MaskChar));
            p->drawText(r.adjusted(vw, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                        GetSplitItem(item, 1, combo_->MaskChar));
        } else {
            p->drawText(r, Qt::AlignVCenter | Qt::TextSingleLine, GetSplitItem(item, 1, combo_->MaskChar));
        }
        p->restore();
    }

private:
    TCustomKwComboBox* combo_;
};

TCustomKwComboBox::TCustomKwComboBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new TKwComboDelegate(this));
    DisabledColor = skin::DisabledFill;
    DisabledFontColor = palette().color(QPalette::Disabled, QPalette::Text);
    overlay_ = ShowValidCountEnabled();
    ResetValidation();
}

int TCustomKwComboBox::ValueColumnWidth()
{
    if (ValueWidth > 0)
        return ValueWidth;
    // A value below 0 means the width has to be measured again. showPopup and Clear set it so,
    // which means items added in between are taken into account when the list next opens.
    if (measured_ < 0) {
        QStringList lines;
        for (int i = 0; i < count(); ++i)
            lines << itemText(i);
        measured_ = qMax(20, MaxItemTextWidth(font(), lines, ValueTextIndex, MaskChar));
    }
    return measured_;
}

void TCustomKwComboBox::showPopup()
{
    measured_ = -1;
    const int vw = ValueColumnWidth();
    int w = width();
    if (AutoGridSize) {
        QStringList lines;
        for (int i = 0; i < count(); ++i)
            lines << itemText(i);
        // A widest text of 150, a value column of 40 and more items than fit give 150 + 40 + 20 =
        // 210. The combo's own width is the lower bound, and the cap is applied last, so it wins
        // over both.
        w = MaxItemTextWidth(font(), lines, 1, MaskChar) + vw + (count() > maxVisibleItems() ? 20 : 5);
        w = qMax(w, width());
        if (maxDropWidth_ > 0)
            w = qMin(w, maxDropWidth_);
    }
    view()->setMinimumWidth(w);
    QComboBox::showPopup();
}

QString TCustomKwComboBox::GetValue() const
{
    // Returns the first field whatever ValueTextIndex says; that index just picks the field drawn
    // in the value column. A text without MaskChar is its own key.
    const QString t = currentText();
    const int at = t.indexOf(MaskChar);
    return at < 0 ? t : t.left(at);
}

void TCustomKwComboBox::SetValue(const QString& Key)
{
    // The first item with this key wins, and an unknown key clears the selection.
    for (int i = 0; i < count(); ++i)
        if (GetSplitItem(itemText(i), 0, MaskChar) == Key) {
            setCurrentIndex(i);
            return;
        }
    setCurrentIndex(-1);
}

int TCustomKwComboBox::GetAsInteger() const
{
    bool ok = false;
    // A key that is not a number gives 0, so the caller can't tell it from a key of 0.
    const int v = GetValue().trimmed().toInt(&ok);
    return ok ? v : 0;
}

void TCustomKwComboBox::SetZEditMode(TKwEditMode m)
{
    if (m == TKwEditMode::emNormal)
        lastValid_ = currentText();
    mode_ = m;
}

bool TCustomKwComboBox::Validate()
{
    bool valid = true;
    if (currentText() != lastValid_) {
        if (OnValidate) {
            ++count_;
            OnValidate(this, valid);
            if (overlay_)
                update();
        }
        if (valid)
            lastValid_ = currentText();
        else {
            // The accepted text is forgotten outside emNormal, so the next Validate asks again; in
            // emNormal it is kept because Escape goes back to it.
            if (mode_ != TKwEditMode::emNormal)
                ResetValidation();
            kwentry::TakeFocusBack(this);
        }
    }
    valid_ = valid;
    return valid;
}

void TCustomKwComboBox::ResetValidation()
{
    if (mode_ == TKwEditMode::emNormal) {
        // If the accepted item is no longer in the list, findText gives -1 and nothing is
        // selected.
        const int at = findText(lastValid_);
        setCurrentIndex(at);
    } else {
        lastValid_ = kwentry::kSentinel;
    }
    valid_ = false;
}

void TCustomKwComboBox::Clear()
{
    // ResetValidation needs the items still in place, because in emNormal it looks up the accepted
    // one. The measured width is dropped afterwards, as it belonged to the removed items.
    ResetValidation();
    clear();
    measured_ = -1;
}

void TCustomKwComboBox::focusInEvent(QFocusEvent* e)
{
    QComboBox::focusInEvent(e);
    refused_ = false;
    // Kept for mousePressEvent, because the focus arrives before the press of the same click.
    if (mode_ != TKwEditMode::emNormal && kwentry::IsEntering(e))
        refused_ = !kwentry::RunPredecessorWalk(this, mode_ == TKwEditMode::emValidFrame);
}

void TCustomKwComboBox::mousePressEvent(QMouseEvent* e)
{
    // The press that focused a refused combo must not open its list.
    if (refused_) {
        refused_ = false;
        e->accept();
        return;
    }
    QComboBox::mousePressEvent(e);
}

void TCustomKwComboBox::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    if (mode_ == TKwEditMode::emNormal && kwentry::IsEntering(e))
        kwentry::ValidateLeaving(this);
}

void TCustomKwComboBox::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && !(e->modifiers() & Qt::AltModifier)) {
        kwentry::MoveOn(this, key == Qt::Key_Down);
        e->accept();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (mode_ != TKwEditMode::emNormal) {
            kwentry::MoveOn(this, true);
            e->accept();
            return;
        }
    } else if (key == Qt::Key_Escape && mode_ == TKwEditMode::emNormal) {
        setCurrentIndex(findText(lastValid_));
        e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}

void TCustomKwComboBox::paintEvent(QPaintEvent* e)
{
    if (isEditable()) {
        QComboBox::paintEvent(e);
    } else {
        // The closed box shows the item as the list does: value column, then the text.
        QStylePainter p(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        const QString item = opt.currentText;
        // The style then draws the frame and an empty label, and the fields are painted over it
        // separately below.
        opt.currentText.clear();
        p.drawComplexControl(QStyle::CC_ComboBox, opt);
        p.drawControl(QStyle::CE_ComboBoxLabel, opt);
        const QRect r =
            style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this).adjusted(2, 0, -2, 0);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
        if (currentIndex() >= 0 && ShowValueColumn) {
            const int vw = ValueColumnWidth();
            p.drawText(r.adjusted(0, 0, -(r.width() - vw), 0), Qt::AlignVCenter | Qt::TextSingleLine,
                       GetSplitItem(item, ValueTextIndex, MaskChar));
            p.drawText(r.adjusted(vw, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine, GetSplitItem(item, 1, MaskChar));
        } else if (currentIndex() >= 0) {
            p.drawText(r, Qt::AlignVCenter | Qt::TextSingleLine, GetSplitItem(item, 1, MaskChar));
        }
    }
    if (overlay_)
        DrawControlTag(this, QString::number(count_));
}

void TCustomKwComboBox::changeEvent(QEvent* e)
{
    QComboBox::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        ApplyColours();
}

void TCustomKwComboBox::ApplyColours()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Disabled, QPalette::Base, DisabledColor);
    pal.setColor(QPalette::Disabled, QPalette::Button, DisabledColor);
    pal.setColor(QPalette::Disabled, QPalette::Text, DisabledFontColor);
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, DisabledFontColor);
    setPalette(pal);
}
