/*
 * Shows one list of "key|name|..." items through two stacked boxes, a combo for one choice and a
 * check list for several, with multi_ deciding which is visible and answers for the value.
 * RefreshItems has the subclass fill the list, then AfterFillItems filters it, loads the visible
 * box and notifies the form. Loads and mode switches run under loading_, which keeps the boxes'
 * change signals from reaching OnChange. Keys, font changes and validation in a box are passed on
 * to the owning picker, which must therefore outlive its boxes. Validate remembers the last
 * accepted value until ResetValidation forgets it.
 */
#include "framework/ui/pickers/basecontrol.h"

#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/skinresmanager.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QSet>
#include <QToolButton>

namespace {
const QString kNotValidated = QStringLiteral("\001");  // no value equals it

// Shift is allowed, so "A" counts as typed. Enter and Backspace do not, because their text is not
// printable, and neither does Ctrl+C.
bool IsTyped(const QKeyEvent* e)
{
    const QString t = e->text();
    return !t.isEmpty() && t.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}
// The forms' designed height of a box or an edit.
constexpr int kDesignedHeight = 22;
// The designed picker is 203 wide with a 56-pixel caption: a box of 147 reads a "key|name" choice.
constexpr int kNaturalBoxWidth = 147;
// Caps the combo's own minimum width and sets the picker's: with the default 56-pixel caption a
// picker can shrink to 116.
constexpr int kLeastBoxWidth = 60;

bool ChangesHeight(const QEvent* e)
{
    return e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange;
}
}  // namespace

// A style's hint of 20 gives 22, one of 27 gives 27. Equal minimum and maximum mean the height is
// already fixed there, and the false answer spares the owner a needless layout pass.
bool FitDesignedHeight(QWidget* box)
{
    const int height = qMax(kDesignedHeight, box->minimumSizeHint().height());
    if (box->minimumHeight() == height && box->maximumHeight() == height)
        return false;
    box->setFixedHeight(height);
    return true;
}

// ---- TBaseCombox ----

TBaseCombox::TBaseCombox(TBaseControl* owner) : TKwComboBox(owner), owner_(owner)
{
    setMaxVisibleItems(8);
    FitDesignedHeight(this);
    // Without tracking, move events arrive only while a mouse button is held, and hovering would
    // not bring up the find button.
    setMouseTracking(true);
}

void TBaseCombox::keyPressEvent(QKeyEvent* e)
{
    int key = e->key();
    if (IsTyped(e)) {
        if (owner_->OnKeyDown)
            owner_->OnKeyDown(owner_, key, e->modifiers());
        QChar ch = e->text().at(0);
        if (owner_->OnKeyPress)
            owner_->OnKeyPress(owner_, ch);
        e->accept();  // never reaches the combo's keyboard search
        return;
    }
    // Other keys go to the combo first, so after an arrow key OnKeyDown already sees the new
    // choice.
    TKwComboBox::keyPressEvent(e);
    if (owner_->OnKeyDown)
        owner_->OnKeyDown(owner_, key, e->modifiers());
}

void TBaseCombox::keyReleaseEvent(QKeyEvent* e)
{
    TKwComboBox::keyReleaseEvent(e);
    int key = e->key();
    if (owner_->OnKeyUp)
        owner_->OnKeyUp(owner_, key, e->modifiers());
}

QSize TBaseCombox::minimumSizeHint() const
{
    // Only the width is capped; the height must stay the style's own, since FitDesignedHeight
    // reads it from here.
    const QSize base = TKwComboBox::minimumSizeHint();
    return {qMin(base.width(), kLeastBoxWidth), base.height()};
}

void TBaseCombox::changeEvent(QEvent* e)
{
    // The base class handles the new font or style first, so that the height measured next is the
    // current one.
    TKwComboBox::changeEvent(e);
    if (ChangesHeight(e) && FitDesignedHeight(this))
        owner_->BoxHeightChanged();
}

void TBaseCombox::mouseMoveEvent(QMouseEvent* e)
{
    TKwComboBox::mouseMoveEvent(e);
    if (ShowSearchBtn && isEnabled())
        ShowFindButton();
}

// Made once, on the first hover over an enabled box, and kept from then on.
void TBaseCombox::ShowFindButton()
{
    if (find_)
        return;
    // The box reaches the picker's right edge, so a button beside it has to be a child of the
    // window; as a child of the picker it would be clipped away.
    QWidget* form = window();
    find_ = new QToolButton(form);
    find_->setObjectName(QStringLiteral("btnPickerFind"));
    // themed stations draw the smaller button
    const bool themed = QFileInfo::exists(QCoreApplication::applicationFilePath() + QStringLiteral(".manifest"));
    find_->setFixedSize(themed ? QSize(15, 16) : QSize(17, 15));
    if (const QImage* img = GetSkinGraphic("png.common.button.find.normal")) {
        find_->setIcon(QIcon(QPixmap::fromImage(*img)));
        find_->setAutoRaise(true);
    } else {
        find_->setText(QStringLiteral("…"));
    }
    // The box's corner in window coordinates: a box 147 wide at x 156 puts the button at x 303.
    const QPoint at = mapTo(form, QPoint(0, 0));
    find_->move(at.x() + width(), at.y() + 3);
    find_->show();
    find_->raise();
    connect(find_, &QToolButton::clicked, this, &TBaseCombox::ToggleSearchMode);
}

// Borrows the picker's check list as a search list. The first click switches to it and drops it
// down, and the pick comes back through SearchChosen; a click while the list is showing closes it
// and returns to the combo.
void TBaseCombox::ToggleSearchMode()
{
    TBaseCheckCombox* list = owner_->CheckList();
    if (owner_->MultiSelect()) {
        list->CloseUp();
        owner_->SetMultiSelect(false);
        return;
    }
    // Has to precede DropDown, because the switch is what loads the items into the list and shows
    // it.
    owner_->SetMultiSelect(true);
    list->SetSingleSelect(true);
    list->ProcSearchValidate = [this](const QString& key) { SearchChosen(key); };
    list->DropDown();
}

void TBaseCombox::SearchChosen(const QString& Key)
{
    // Read before switching back, since SetMultiSelect(false) overwrites the combo's value with
    // the list's first checked key.
    const QString current = GetValue();
    owner_->SetMultiSelect(false);
    SetValue(Key.isEmpty() ? current : Key);
    // Emitted by hand so that the form's OnChange runs even when the same item was chosen again.
    emit currentIndexChanged(currentIndex());
}

// ---- TBaseCheckCombox ----

TBaseCheckCombox::TBaseCheckCombox(TBaseControl* owner) : Tkwcheckcombo(owner), owner_(owner)
{
    FitDesignedHeight(this);
}

void TBaseCheckCombox::changeEvent(QEvent* e)
{
    Tkwcheckcombo::changeEvent(e);
    if (ChangesHeight(e) && FitDesignedHeight(this))
        owner_->BoxHeightChanged();
}

void TBaseCheckCombox::keyPressEvent(QKeyEvent* e)
{
    // Unlike the combo, the check list handles typed characters itself before the form's handlers
    // hear of them.
    Tkwcheckcombo::keyPressEvent(e);
    int key = e->key();
    if (owner_->OnKeyDown)
        owner_->OnKeyDown(owner_, key, e->modifiers());
    if (IsTyped(e) && owner_->OnKeyPress) {
        QChar ch = e->text().at(0);
        owner_->OnKeyPress(owner_, ch);
    }
}

void TBaseCheckCombox::keyReleaseEvent(QKeyEvent* e)
{
    Tkwcheckcombo::keyReleaseEvent(e);
    int key = e->key();
    if (owner_->OnKeyUp)
        owner_->OnKeyUp(owner_, key, e->modifiers());
}

// ---- TBaseControl ----

TBaseControl::TBaseControl(QWidget* parent)
    : TBcWinControl(parent), label_(new QLabel(this)), combo_(new TBaseCombox(this)), list_(new TBaseCheckCombox(this)),
      custom_(new TCustomValue(this))
{
    setFocusPolicy(Qt::StrongFocus);
    // as wide as the layout gives, as high as the box
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    color_ = combo_->palette().color(QPalette::Base);
    list_->hide();
    list_->SetHaveSplitChar(1);
    setFocusProxy(combo_);
    combo_->OnMeasureColor = [this](QWidget* c, int i, QPainter* p, bool sel) { MeasureItemColor(c, i, p, sel); };
    combo_->OnValidate = [this](QWidget* w, bool& ok) { ok = RequiredCheck(w); };
    list_->OnValidate = [this](QWidget* w, bool& ok) { ok = RequiredCheck(w); };
    // Only the box in use may report, and not during a load. Sender is the box here, whereas
    // AfterFillItems passes the picker, so a handler must not assume either type.
    connect(combo_, &QComboBox::currentIndexChanged, this, [this] {
        if (!multi_ && !loading_ && OnChange)
            OnChange(combo_);
    });
    connect(list_, &Tkwcheckcombo::OnChange, this, [this] {
        if (multi_ && !loading_ && OnChange)
            OnChange(list_);
    });
    SetCaption(QStringLiteral("基础控件"));
    resize(203, BoxHeight());
    ResetValidation();
}

// The label and both boxes are child widgets, which Qt deletes with their parent.
TBaseControl::~TBaseControl() = default;

void TBaseControl::SetHaveSplitChar(bool on)
{
    haveSplit_ = on;
    list_->SetHaveSplitChar(on ? 1 : 0);
}

// Strips ASCII and full-width colons from the end only, however many: "Name::" gives "Name", while
// "A:B" stays whole.
QString BareCaption(const QString& caption)
{
    QString bare = caption;
    while (bare.endsWith(QLatin1Char(':')) || bare.endsWith(QChar(0xFF1A)))
        bare.chop(1);
    return bare;
}

void TBaseControl::SetCaption(const QString& text)
{
    const QString caption = BareCaption(text);
    caption_ = caption;
    label_->setText(caption + QLatin1Char(':'));
    // The label must have its new size before Relayout, which right-aligns it by its width.
    label_->adjustSize();
    combo_->setAccessibleName(caption);
    Relayout();
}

void TBaseControl::SetLabelWidth(int width)
{
    labelWidth_ = width;
    Relayout();
    // The caption width is part of both size hints, so the surrounding layout has to ask for them
    // again.
    updateGeometry();
}

void TBaseControl::SetMultiSelect(bool on)
{
    if (on == multi_)
        return;
    // Set before LoadVisible, which picks the box to load by it.
    multi_ = on;
    if (on)
        DefaultSelect = false;
    // Taken from the box being left, before anything is reloaded. Going back to single choice
    // keeps only the first key: "A,B" becomes "A".
    const QString value = on ? combo_->GetValue() : list_->GetCheckedValues();
    list_->setVisible(on);
    combo_->setVisible(!on);
    setFocusProxy(on ? static_cast<QWidget*>(list_) : combo_);
    (on ? static_cast<QWidget*>(list_) : combo_)->raise();
    LoadVisible();
    // LoadVisible has cleared the flag, so it is raised again to keep the carried-over value from
    // firing OnChange.
    loading_ = true;
    if (on)
        list_->SetCheckedValues(value);
    else
        combo_->SetValue(value.section(QLatin1Char(','), 0, 0));
    loading_ = false;
    SetReadOnly(readOnly_);
    Relayout();
}

// The combo is made read-only by disabling it, the check list by its own read-only mode. Each
// branch also clears the other box's restriction, so none is left over after a mode switch.
void TBaseControl::SetReadOnly(bool on)
{
    readOnly_ = on;
    if (multi_) {
        list_->SetReadOnly(on);
        combo_->setEnabled(isEnabled());
    } else {
        combo_->setEnabled(isEnabled() && !on);
        list_->SetReadOnly(false);
    }
}

void TBaseControl::SetEnabled(bool on)
{
    setEnabled(on);
    SetReadOnly(readOnly_);
}

void TBaseControl::SetColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    // Both boxes are coloured, so the colour survives a mode switch.
    for (QWidget* w : {static_cast<QWidget*>(combo_), static_cast<QWidget*>(list_)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, color);
        w->setPalette(p);
    }
}

void TBaseControl::SetValueType(TValueType type)
{
    valueType_ = type;
    const int index = type == TValueType::vtNO ? 2 : 0;
    combo_->ValueTextIndex = index;
    list_->ValueTextIndex = index;
    LoadVisible();
}

bool TBaseControl::ShowSearchBtn() const
{
    return combo_->ShowSearchBtn;
}
void TBaseControl::SetShowSearchBtn(bool on)
{
    combo_->ShowSearchBtn = on;
}

// Items set this way are shown as given; Include and Exclude apply only in AfterFillItems.
void TBaseControl::SetItems(const QStringList& items)
{
    items_ = items;
    LoadVisible();
}

// Loads the items into the visible list, keeping its value where it still exists.
void TBaseControl::LoadVisible()
{
    loading_ = true;
    if (multi_) {
        const QString checked = list_->GetCheckedValues();
        list_->SetItems(items_);
        list_->SetHaveSplitChar(haveSplit_ ? 1 : 0);  // loading re-decides it from the keys
        list_->SetCheckedValues(checked);
    } else {
        // Read before clear() drops the choice. The hidden check list is not touched here;
        // SetMultiSelect loads it when it is shown.
        const QString value = combo_->currentIndex() >= 0 ? combo_->GetValue() : QString();
        combo_->clear();
        combo_->addItems(items_);
        combo_->SetValue(value);
    }
    loading_ = false;
}

int TBaseControl::ItemIndex() const
{
    return multi_ ? -1 : combo_->currentIndex();
}

void TBaseControl::SetItemIndex(int index)
{
    if (!multi_)
        combo_->setCurrentIndex(index);
}

QString TBaseControl::GetValue() const
{
    if (multi_)
        return const_cast<TBaseCheckCombox*>(list_)->GetCheckedValues();
    return combo_->currentIndex() < 0 ? QString() : combo_->GetValue();
}

void TBaseControl::SetValue(const QString& value)
{
    if (multi_) {
        list_->SetCheckedValues(value);
        return;
    }
    // loading_ is not raised, so a change the box signals here reaches OnChange.
    combo_->SetValue(value);
}

// Gives 0 for no choice and for text that is not one whole number, such as "12.5" or a multiple
// choice "3,5".
int TBaseControl::GetAsInteger() const
{
    bool ok = false;
    const int v = GetValue().trimmed().toInt(&ok);
    return ok ? v : 0;
}

double TBaseControl::GetAsFloat() const
{
    bool ok = false;
    const double v = GetValue().trimmed().toDouble(&ok);
    return ok ? v : 0;
}

// The new list is built aside, so Items() still returns the old one while FillItems runs. An
// override of AfterFillItems that skips the base version also skips filtering, loading and
// notification.
void TBaseControl::RefreshItems()
{
    BeforeFillItems();
    QStringList items;
    FillItems(items);
    items_ = items;
    AfterFillItems();
}

void TBaseControl::AfterFillItems()
{
    // Runs before items_ is filtered, so a handler can still replace the items with SetItems.
    if (OnRefresh)
        OnRefresh(this);
    // IsInList's whole-element rule, as sets: a long Include is not searched once per item
    const QString include = custom_->Include(), exclude = custom_->Exclude();
    const QStringList inList = include.split(QLatin1Char(',')), exList = exclude.split(QLatin1Char(','));
    const QSet<QString> in(inList.begin(), inList.end()), ex(exList.begin(), exList.end());
    QStringList kept;
    kept.reserve(items_.size());
    for (const QString& item : std::as_const(items_)) {
        const QString key = GetSeparatedField(item, 0, QLatin1Char('|'));
        // With Include "1,3" and Exclude "3", items keyed 1, 2 and 3 leave only 1. The isEmpty
        // tests are needed because splitting an empty text yields one empty element, and an empty
        // Include would then reject every item with a key.
        if ((include.isEmpty() || in.contains(key)) && (exclude.isEmpty() || !ex.contains(key)))
            kept << item;
    }
    items_ = kept;
    LoadVisible();
    // The first item replaces whatever value LoadVisible managed to keep.
    if (DefaultSelect && !multi_ && combo_->count() > 0)
        combo_->setCurrentIndex(0);
    if (OnChange)
        OnChange(this);
    ResetValidation();
}

void TBaseControl::ClearItems()
{
    items_.clear();
    // Both boxes are emptied, not just the visible one, and OnChange stays silent.
    loading_ = true;
    combo_->clear();
    list_->SetItems({});
    loading_ = false;
    combo_->ResetValidation();
    list_->ResetValidation();
}

bool TBaseControl::RequiredCheck(QWidget* list)
{
    // Judges the box it is handed, not the current mode, as both boxes are wired to it.
    const bool none = list == list_ ? list_->GetCheckedValues().isEmpty() : combo_->currentIndex() < 0;
    if (AllowEmpty || !none)
        return true;
    ShowMessageBox(QStringLiteral("请选择") + caption_ + QStringLiteral("。"), QStringLiteral("提示"));
    return false;
}

// A value already accepted passes at once, without running the checks or OnValidate again.
// OnValidate is asked only after the box's own check succeeds, and a refusal leaves lastValid_
// alone and moves the focus here.
bool TBaseControl::Validate()
{
    const QString value = GetValue();
    if (value == lastValid_)
        return true;
    bool ok = multi_ ? list_->Validate() : combo_->Validate();
    if (ok && OnValidate)
        OnValidate(this, ok);
    if (ok)
        lastValid_ = value;
    else
        SetFocus();
    return ok;
}

void TBaseControl::ResetValidation()
{
    combo_->ResetValidation();
    list_->ResetValidation();
    // An empty string would not do: a picker with no choice would match it and skip the required
    // check.
    lastValid_ = kNotValidated;
}

void TBaseControl::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
    (multi_ ? static_cast<QWidget*>(list_) : combo_)->setFocus(Qt::OtherFocusReason);
}

void TBaseControl::GetItemColor(QWidget*, int, bool, QColor&, QColor&) { }

void TBaseControl::MeasureItemColor(QWidget* list, int index, QPainter* canvas, bool selected)
{
    if (items_.isEmpty())
        return;
    QColor font = Qt::black, brush = color_;
    // Read-only or disabled outranks selected. GetItemColor comes last and can override either
    // colour, and the painter's pen and brush carry the result back to the caller.
    if (readOnly_ || !isEnabled()) {
        font = palette().color(QPalette::Disabled, QPalette::Text);
        brush = QColor(0xF0, 0xF0, 0xF0);
    } else if (selected) {
        font = palette().color(QPalette::HighlightedText);
        brush = palette().color(QPalette::Highlight);
    }
    GetItemColor(list, index, selected, font, brush);
    canvas->setPen(font);
    canvas->setBrush(brush);
}

int TBaseControl::BoxHeight() const
{
    // FitDesignedHeight fixes each box's height, so its maximum is its actual height. The taller
    // one serves both, which keeps the picker from jumping on a mode switch.
    return qMax(combo_->maximumHeight(), list_->maximumHeight());
}

// A box grown for its font or style: the layout that holds the picker gives it room again.
void TBaseControl::BoxHeightChanged()
{
    updateGeometry();
    Relayout();
}

void TBaseControl::Relayout()
{
    // The box keeps its own height, centred in whatever height a layout gives.
    const int boxHeight = BoxHeight();
    // A 22-pixel box in a picker 40 high gets top 9; a picker lower than its box gets 0.
    const int top = qMax(0, (height() - boxHeight) / 2);
    label_->move(labelWidth_ - label_->width() - 1, top + (boxHeight - label_->height()) / 2 - 1);
    const QRect r(labelWidth_, top, qMax(0, width() - labelWidth_), boxHeight);
    combo_->setGeometry(r);
    // The hidden box is placed too, so a mode switch shows it in the same spot.
    list_->setGeometry(r);
}

QSize TBaseControl::sizeHint() const
{
    return {labelWidth_ + kNaturalBoxWidth, BoxHeight()};
}

QSize TBaseControl::minimumSizeHint() const
{
    return {labelWidth_ + kLeastBoxWidth, BoxHeight()};
}

void TBaseControl::resizeEvent(QResizeEvent* e)
{
    TBcWinControl::resizeEvent(e);
    Relayout();
}

void TBaseControl::changeEvent(QEvent* e)
{
    TBcWinControl::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        label_->adjustSize();
        Relayout();
    } else if (e->type() == QEvent::EnabledChange) {
        // The combo was disabled explicitly along with the picker, and Qt does not re-enable such
        // a child with its parent, so its state is worked out again.
        SetReadOnly(readOnly_);
    }
}
