/*
 * Edits a list of key/value pairs, one row widget per pair, under a header and above an add
 * button. A row checks itself in CheckRow and reports a newly accepted key to the picker through
 * ElementChanged; when IsUnique is set, the picker records it in chosen_ and takes it out of the
 * other rows' key lists. Removed rows are hidden and parked for reuse, not deleted. A row must be
 * in rows_ and sized by PrepareRow before Relayout places it. Programmatic key changes run with
 * suspended_ set, so they do not start a new check.
 */
#include "framework/ui/pickers/kwbcelementpicker.h"

#include "framework/data/common/kwerror.h"
#include "framework/ui/controls/pngbutton.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"

#include <QLabel>

namespace {
// The row's key picker: its items are the elements the row is given.
class TElementKeyPicker : public TBaseControl {
public:
    using TBaseControl::TBaseControl;
    QStringList Source;

protected:
    // Replaces the list with Source, so Source has to be set before RefreshItems is called.
    void FillItems(QStringList& Items) override { Items = Source; }
};

QImage Picture(const char* name)
{
    // A picture that fails to load with KwError becomes a null image, so the button lacks its
    // picture but the widget is still built.
    try {
        QPixmap pic;
        LoadPngResource(pic, QString::fromLatin1(name));
        return pic.toImage();
    } catch (const KwError&) {
        return QImage();
    }
}

// Whole numbers as they write back ("007" is refused), or zeros only.
bool WritesBackAsInteger(const QString& Text)
{
    // The zeros test lets "000" through, which would not write back as "0". Empty text, letters
    // and numbers too large for 64 bits are refused, since toLongLong gives 0 for them and "0"
    // differs from the text.
    const bool zeros = !Text.isEmpty() && Text.count(QLatin1Char('0')) == Text.size();
    return zeros || Text == QString::number(Text.toLongLong());
}

// Numbers as they write back ("1.50" is refused).
bool WritesBackAsFloat(const QString& Text)
{
    bool ok = false;
    const double v = Text.toDouble(&ok);
    // With 15 significant digits in 'g' format, "1.5" comes back unchanged and passes, while "1e3"
    // comes back as "1000" and is refused.
    return ok && Text == QString::number(v, 'g', 15);
}
}  // namespace

// ---- row ----

TBCElementPickerEidt::TBCElementPickerEidt(TBCElementPicker* picker)
    : QWidget(picker), picker_(picker), key_(new TElementKeyPicker(this)), value_(new TBcEdit(this)),
      delete_(new TPNGButton(this))
{
    resize(222, 22);
    key_->SetLabelWidth(0);
    key_->DefaultSelect = true;
    value_->SetLabelWidth(0);
    delete_->SetImageNormal(Picture("close_normal"));
    delete_->SetImageOver(Picture("close_over"));
    delete_->SetImageDown(Picture("close_over"));
    delete_->hide();
    setFocusProxy(key_);
    // A key chosen by the user is checked at once and silently, so the other rows lose it as soon
    // as this row also has a value. Editing the value merely drops the valid mark; the check then
    // waits for AddRow, GetElements or a key change.
    key_->OnChange = [this](QObject*) {
        if (suspended_)
            return;
        valid_ = false;
        CheckRow(true);
    };
    value_->OnChange = [this](QObject*) { valid_ = false; };
    connect(delete_, &TPNGButton::clicked, this, [this] { picker_->RemoveRow(this); });
}

QString TBCElementPickerEidt::Key() const
{
    return key_->ItemIndex() < 0 ? QString() : key_->GetValue();
}

void TBCElementPickerEidt::SelectKey(const QString& key)
{
    // suspended_ is a plain flag, not a counter: a nested call ends the suspension of its caller.
    // FillKeyItems therefore calls this after its own suspended stretch, not inside it.
    suspended_ = true;
    // An empty or unknown key falls back to the first item, or to no selection when the list is
    // empty.
    if (key.isEmpty() || (key_->SetValue(key), key_->ItemIndex() < 0))
        key_->SetItemIndex(key_->Items().isEmpty() ? -1 : 0);
    suspended_ = false;
}

void TBCElementPickerEidt::ClearRow()
{
    valid_ = false;
    current_.reset();
    previous_.reset();
    value_->ClearValue(true);
}

// Accepts an element without checking it or telling the picker, so the caller must put it in
// chosen_ itself, as LoadElements does.
void TBCElementPickerEidt::MarkValid(const TElementPickerKeyValue& element)
{
    valid_ = true;
    current_ = std::make_unique<TElementPickerKeyValue>(element);
    previous_ = std::make_unique<TElementPickerKeyValue>(element);
}

// Returns true at once while the row is marked valid; otherwise it tests key, then value, then
// number format. Silent suppresses both the message and the move of focus.
bool TBCElementPickerEidt::CheckRow(bool Silent)
{
    if (valid_)
        return true;
    const QString key = Key();
    if (key.isEmpty()) {
        if (!Silent) {
            ShowMessageBox(QStringLiteral("请选择[") + picker_->KeyTitle() + QStringLiteral("]。"), QStringLiteral("提示"));
            key_->SetFocus();
        }
        return false;
    }
    const QString value = value_->GetValue().trimmed();
    if (value.isEmpty()) {
        if (!Silent) {
            ShowMessageBox(QStringLiteral("请输入[") + picker_->ValueTitle() + QStringLiteral("]。"),
                           QStringLiteral("提示"));
            value_->SetFocus();
        }
        return false;
    }
    // Value types other than integer and double accept whatever non-empty text is left after
    // trimming.
    const bool ok = ValueType == TElementPickerValueType::epvtInteger  ? WritesBackAsInteger(value)
                    : ValueType == TElementPickerValueType::epvtDouble ? WritesBackAsFloat(value)
                                                                       : true;
    if (!ok) {
        valid_ = false;
        if (!Silent) {
            ShowMessageBox(QStringLiteral("请输入正确的数值。"), QStringLiteral("提示"));
            value_->SetFocus();
        }
        return false;
    }
    valid_ = true;
    current_ = std::make_unique<TElementPickerKeyValue>(key, ValueType, value);
    // previous_ still holds the last accepted key here and is updated after the call. Going from
    // key 3 to 5 thus lets the picker free 3 and claim 5. If just the value changed, the picker is
    // not told.
    if (!previous_ || previous_->Key != key)
        picker_->ElementChanged(this, *current_, previous_.get());
    previous_ = std::make_unique<TElementPickerKeyValue>(*current_);
    return true;
}

void TBCElementPickerEidt::FillKeyItems(const QStringList& Elements)
{
    const QString key = Key();
    // The cast holds because the constructor creates key_ as a TElementKeyPicker.
    auto* picker = static_cast<TElementKeyPicker*>(key_);
    picker->Source = Elements;
    // Clears the exclusion left from before, so with IsUnique set ExcludeChosenKeys has to run
    // after this method, not before it.
    picker->CustomValue()->SetExclude(QString());
    suspended_ = true;
    picker->RefreshItems();
    suspended_ = false;
    SelectKey(key);
}

void TBCElementPickerEidt::ExcludeChosenKeys(const QStringList& ChosenKeys)
{
    // the key this row last accepted: a fresh row's first-item default claims nothing
    const QString own = current_ ? current_->Key : QString();
    // With keys 1, 2 and 3 chosen and 2 accepted by this row, the exclusion becomes "1,3", so the
    // row can still show its own key.
    QStringList others;
    for (const QString& k : ChosenKeys)
        if (k != own)
            others << k;
    const QString key = Key();
    key_->CustomValue()->SetExclude(others.join(QLatin1Char(',')));
    suspended_ = true;
    key_->RefreshItems();
    suspended_ = false;
    SelectKey(key);
}

void TBCElementPickerEidt::enterEvent(QEnterEvent* e)
{
    QWidget::enterEvent(e);
    // A single row gets no delete button, nor does a read-only picker.
    delete_->setVisible(!picker_->IsReadOnly() && picker_->Rows().size() >= 2);
}

void TBCElementPickerEidt::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    delete_->hide();
}

// ---- picker ----

TBCElementPicker::TBCElementPicker(QWidget* parent)
    : TPanel(parent), caption_(new QLabel(this)), header_(new QWidget(this)),
      keyHead_(new QLabel(QStringLiteral("名称"), header_)), valueHead_(new QLabel(QStringLiteral("值"), header_)),
      adder_(new TPNGButton(this))
{
    resize(220, 92);
    setFrameShape(QFrame::NoFrame);
    header_->setAutoFillBackground(true);
    QPalette p = header_->palette();
    p.setColor(QPalette::Window, QColor(0x26, 0x7B, 0xAC));  // $AC7B26 as BGR
    p.setColor(QPalette::WindowText, Qt::white);
    header_->setPalette(p);
    keyHead_->setPalette(p);
    valueHead_->setPalette(p);
    adder_->SetImageNormal(Picture("inc_add_normal_h18"));
    adder_->SetImageOver(Picture("inc_add_over_h18"));
    adder_->SetImageDown(Picture("inc_add_down_h18"));
    connect(adder_, &TPNGButton::clicked, this, &TBCElementPicker::AddRow);
    SetKeyTitle(keyTitle_);
    SetValueTitle(valueTitle_);
    // Rows are children of the picker, so Qt deletes them with it; rows_ and parked_ hold plain
    // pointers to them.
    TBCElementPickerEidt* first = TakeRow();
    rows_.push_back(first);
    PrepareRow(first);
    Relayout();
}

TBCElementPicker::~TBCElementPicker() = default;

void TBCElementPicker::SetKeyTitle(const QString& t)
{
    keyTitle_ = t;
    keyHead_->setText(t);
}

void TBCElementPicker::SetValueTitle(const QString& t)
{
    valueTitle_ = t;
    valueHead_->setText(t);
}

void TBCElementPicker::SetTopCaption(const QString& t)
{
    caption_->setText(t.trimmed());
    caption_->adjustSize();
}

void TBCElementPicker::SetShowCaption(bool on)
{
    showCaption_ = on;
    Relayout();
}

void TBCElementPicker::SetValueType(TElementPickerValueType t)
{
    valueType_ = t;
    for (TBCElementPickerEidt* row : rows_) {
        row->ValueType = t;
        // A value accepted as text may not be a number, so each row has to pass the check again
        // under the new type.
        row->valid_ = false;
    }
}

void TBCElementPicker::SetIsReadOnly(bool on)
{
    readOnly_ = on;
    for (TBCElementPickerEidt* row : rows_) {
        row->key_->SetReadOnly(on);
        row->value_->SetReadOnly(on);
    }
    adder_->setEnabled(!on);
}

// Returns 0 when added, 1 for bad text and 2 for a key already present. "1|A" is added; "A", "|A"
// and "1|" are bad. Surrounding blanks are trimmed first, and the key comparison is
// case-sensitive.
int TBCElementPicker::AddElementText(const QString& Text)
{
    const QString t = Text.trimmed();
    const int bar = int(t.indexOf(QLatin1Char('|')));
    if (bar <= 0 || t.endsWith(QLatin1Char('|')))
        return 1;
    const QString key = t.left(bar);
    for (const QString& e : std::as_const(available_))
        if (e.section(QLatin1Char('|'), 0, 0) == key)
            return 2;
    available_ << t;
    RefreshRowKeys();
    return 0;
}

void TBCElementPicker::ClearElements()
{
    available_.clear();
    RefreshRowKeys();
}

QStringList TBCElementPicker::ChosenKeys() const
{
    QStringList keys;
    for (const TElementPickerKeyValue& e : chosen_)
        keys << e.Key;
    return keys;
}

void TBCElementPicker::RefreshRowKeys()
{
    for (TBCElementPickerEidt* row : rows_) {
        row->FillKeyItems(available_);
        if (IsUnique)
            row->ExcludeChosenKeys(ChosenKeys());
    }
}

// Returns the number of pairs written, or -1 for a null List. Rows that fail the check are left
// out without a message, so the count can be below the number of rows.
int TBCElementPicker::GetElements(std::vector<TElementPickerKeyValue>* List)
{
    if (!List)
        return -1;
    List->clear();
    for (TBCElementPickerEidt* row : rows_)
        if (row->CheckRow(true))
            List->emplace_back(row->Key(), row->ValueType, row->value_->GetValue().trimmed());
    return int(List->size());
}

TBCElementPickerEidt* TBCElementPicker::TakeRow()
{
    TBCElementPickerEidt* row = nullptr;
    // A parked row still holds its old value and accepted key, so it is cleared before it is shown
    // again.
    if (!parked_.empty()) {
        row = parked_.back();
        parked_.pop_back();
        row->ClearRow();
        row->show();
    } else {
        row = new TBCElementPickerEidt(this);
        row->show();
    }
    return row;
}

void TBCElementPicker::PrepareRow(TBCElementPickerEidt* row)
{
    row->ValueType = valueType_;
    row->key_->setGeometry(0, 0, KeyWidth + 6, 22);
    row->value_->setGeometry(row->key_->width() + KeyValueSapce, 0, ValueWidth, 22);
    // The 14 x 14 button stands centred in its 16-pixel column.
    const int deleteLeft = row->value_->geometry().right() + 1 + 2;
    // QRect::right() is x + width - 1, hence the added 1 in deleteLeft before the 2-pixel gap. The
    // top of 4 centres 14 pixels in a 22-pixel row.
    row->delete_->setGeometry(deleteLeft + 1, 4, 14, 14);
    row->resize(deleteLeft + 16, 22);
    row->FillKeyItems(available_);
    if (IsUnique)
        row->ExcludeChosenKeys(ChosenKeys());
    row->key_->SetReadOnly(readOnly_);
    row->value_->SetReadOnly(readOnly_);
}

void TBCElementPicker::AddRow()
{
    // Just the last row is checked here, with messages, so an incomplete row stops another from
    // being added below it.
    if (!rows_.empty() && !rows_.back()->CheckRow(false))
        return;
    // With unique keys a further row would have nothing left to choose: three elements allow three
    // rows.
    if (IsUnique && int(rows_.size()) >= int(available_.size())) {
        ShowMessageBox(QStringLiteral("已达到可选项的最大数量。"), QStringLiteral("提示"));
        return;
    }
    TBCElementPickerEidt* row = TakeRow();
    rows_.push_back(row);
    PrepareRow(row);
    Relayout();
    row->setFocus(Qt::OtherFocusReason);
}

void TBCElementPicker::RemoveRow(TBCElementPickerEidt* Row)
{
    // The last row is emptied instead of removed, so rows_ keeps at least one entry and
    // ResetEditors can rely on front().
    if (rows_.size() <= 1) {
        Row->ClearRow();
        Row->SelectKey(QString());
        return;
    }
    const auto it = std::find(rows_.begin(), rows_.end(), Row);
    if (it == rows_.end())
        return;
    const bool wasValid = Row->valid_;
    const QString key = Row->Key();
    rows_.erase(it);
    Row->hide();
    Row->move(Row->x(), -1000);
    // The row is parked because this runs inside the clicked signal of its own button; deleting it
    // here would destroy the sender during the call.
    parked_.push_back(Row);
    if (wasValid) {
        for (auto e = chosen_.rbegin(); e != chosen_.rend(); ++e)
            if (e->Key == key) {
                // base() of the next reverse iterator points at the element e refers to. The loop
                // must stop after the erase, which invalidates its iterators.
                chosen_.erase(std::next(e).base());
                break;
            }
        RefreshRowKeys();
    }
    Relayout();
}

void TBCElementPicker::ElementChanged(TBCElementPickerEidt* row, const TElementPickerKeyValue& current,
                                      const TElementPickerKeyValue* previous)
{
    if (!IsUnique)
        return;
    // The old key goes before the new one is added: with 3 chosen and a change to 5, the other
    // rows get 3 back and lose 5. The reporting row is not refilled, as its exclusion depends on
    // the others' keys, which have not changed.
    if (previous)
        chosen_.erase(std::remove_if(chosen_.begin(), chosen_.end(),
                                     [&](const TElementPickerKeyValue& e) { return e.Key == previous->Key; }),
                      chosen_.end());
    const bool exists = std::any_of(chosen_.begin(), chosen_.end(),
                                    [&](const TElementPickerKeyValue& e) { return e.Key == current.Key; });
    if (!exists)
        chosen_.push_back(current);
    for (TBCElementPickerEidt* other : rows_)
        if (other != row) {
            other->FillKeyItems(available_);
            other->ExcludeChosenKeys(ChosenKeys());
        }
}

// Matches the number of rows to Elements, then fills them in order. An empty list returns early
// and leaves the rows as they are; emptying the editor is the work of ResetEditors.
int TBCElementPicker::LoadElements(const std::vector<TElementPickerKeyValue>& Elements)
{
    if (Elements.empty())
        return 0;
    while (rows_.size() > Elements.size()) {
        TBCElementPickerEidt* row = rows_.back();
        rows_.pop_back();
        row->hide();
        parked_.push_back(row);
    }
    while (rows_.size() < Elements.size()) {
        TBCElementPickerEidt* row = TakeRow();
        rows_.push_back(row);
        PrepareRow(row);
    }
    chosen_ = Elements;
    // With "1|A", "2|B" and "3|C" available and keys 1 and 2 loaded, free holds "3|C": the first
    // row offers 1 and 3, the second 2 and 3. Keys are matched here without regard to case.
    QStringList free;
    QHash<QString, QString> own;  // chosen key (lower case) -> its available element
    for (const QString& a : std::as_const(available_)) {
        const QString k = a.section(QLatin1Char('|'), 0, 0);
        bool taken = false;
        for (const TElementPickerKeyValue& e : Elements)
            if (e.Key.compare(k, Qt::CaseInsensitive) == 0) {
                own.insert(e.Key.toLower(), a);
                taken = true;
            }
        if (!taken)
            free << a;
    }
    for (size_t i = 0; i < Elements.size(); ++i) {
        TBCElementPickerEidt* row = rows_[i];
        const TElementPickerKeyValue& e = Elements[i];
        row->ValueType = e.ValueType;
        // A loaded key without an available element gives an empty string, which is dropped so
        // that no blank item enters the list.
        QStringList keys{own.value(e.Key.toLower())};
        if (keys.first().isEmpty())
            keys.clear();
        row->FillKeyItems(keys + free);
        row->SelectKey(e.Key);
        row->value_->SetValue(e.Value);
        // Comes after SetValue because the value's OnChange handler clears the valid mark.
        row->MarkValid(e);
        row->key_->SetReadOnly(readOnly_);
        row->value_->SetReadOnly(readOnly_);
    }
    Relayout();
    return 0;
}

void TBCElementPicker::ResetEditors()
{
    // Keeps the first row and parks the rest. chosen_ is cleared as well, so the full set of
    // elements can be chosen again.
    while (rows_.size() > 1) {
        TBCElementPickerEidt* row = rows_.back();
        rows_.pop_back();
        row->hide();
        parked_.push_back(row);
    }
    chosen_.clear();
    TBCElementPickerEidt* first = rows_.front();
    first->ClearRow();
    first->FillKeyItems(available_);
    first->SelectKey(QString());
    Relayout();
}

void TBCElementPicker::Relayout()
{
    // Stacks caption, header, rows and add button from the top and fixes the height to fit. One
    // 22-pixel row without a caption gives the header at 0, the row at 22, the button at 48 and a
    // height of 73; a further row adds 24, the caption 27.
    int y = 0;
    caption_->setVisible(showCaption_);
    if (showCaption_) {
        caption_->move(5, (25 - caption_->height()) / 2);
        y = 25 + 2;
    }
    header_->setGeometry(0, y, width(), 20);
    keyHead_->setGeometry(6, 2, KeyWidth, 16);
    valueHead_->setGeometry(6 + KeyWidth + 8, 2, ValueWidth, 16);
    y += 20 + 2;
    for (TBCElementPickerEidt* row : rows_) {
        row->move(0, y);
        y += row->height() + 2;
    }
    adder_->setGeometry(2, y + 2, 24, 18);
    y += 25;
    setFixedHeight(y + 2);
}
