/*
 * Keeps a checked item list and a line of text in step, and lets the user change either one. Items
 * stay in load order in one vector, while a second vector of indices says which rows the popup
 * shows and in what order, so searching and filtering touch only the indices. Typing runs text to
 * checks, clicking runs checks to text, and a flag set around programmatic text changes keeps the
 * two directions from feeding each other. Opening places the popup, search box and strip and
 * installs an application event filter. Closing removes the filter, restores the full order and
 * rewrites the text.
 */
#include "framework/ui/controls/kwcheckcombox.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/tnskinsubclass.h"
#include "framework/ui/pickers/pyindexunit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace {

// A key the skin cannot supply, an empty picture and a thrown KwError all end as null, so painting
// code needs one test to choose its fallback.
const QImage* SkinPicture(const QByteArray& key)
{
    try {
        const QImage* img = GetSkinGraphic(key.constData());
        return img && !img->isNull() ? img : nullptr;
    } catch (const KwError&) {
        return nullptr;
    }
}

// Item texts and typed patterns both pass through here, so they are compared as the same
// lower-case GBK bytes.
QByteArray SearchBytes(const QString& text)
{
    QByteArray b = GbkEncode(text);
    LowerAsciiLetters(b);
    return b;
}

// The characters of Text that a pinyin match starting at byte Pos (1-based) covers.
std::pair<int, int> MatchedChars(const QString& text, const QByteArray& pattern)
{
    const QByteArray bytes = SearchBytes(text);
    const int pos = PinyinPos(pattern, bytes);
    if (pos <= 0)
        return {-1, 0};
    // Turns the byte position into a character index by adding up GBK lengths. For "中a" and
    // pattern "a" the position is 3; the first character adds 2 bytes, the loop stops, and start
    // is 1.
    int start = 0, at = 0;
    while (start < text.size() && at < pos - 1)
        at += int(GbkByteLength(QStringView(text).mid(start++, 1)));
    int j = start;
    // Here i counts pattern bytes and j text characters. A wide character typed as itself uses up
    // two pattern bytes, one matched by its pinyin initial only one, so "zg" covers the two
    // characters of "中国" just as their four GBK bytes do.
    for (int i = 0; i < pattern.size() && j < text.size(); ++j) {
        const bool wideText = text.at(j).unicode() >= 0x80;
        const bool widePattern = uchar(pattern.at(i)) >= 0x80;
        i += wideText && widePattern ? 2 : 1;
    }
    return {start, j - start};
}

// Paints a row as a check box and two text columns. The column width comes through a pointer into
// the combo, so a new measurement shows at the next paint without replacing the delegate.
class TPopupDelegate : public QStyledItemDelegate {
public:
    TPopupDelegate(Tkwcheckcombo* combo, TPopupGrid* grid, int* valueWidth)
        : QStyledItemDelegate(grid), combo_(combo), grid_(grid), valueWidth_(valueWidth)
    {
    }
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override
    {
        const bool selected = opt.state & QStyle::State_Selected;
        p->save();
        p->fillRect(opt.rect, selected ? opt.palette.highlight() : opt.palette.base());
        QStyleOptionButton box;
        box.rect = QRect(opt.rect.left() + 2, opt.rect.top() + (opt.rect.height() - 13) / 2, 13, 13);
        box.state = QStyle::State_Enabled |
                    (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        grid_->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, grid_);
        const QString item = index.data().toString();
        const QColor own = combo_->OnItemColor ? combo_->OnItemColor(item) : QColor();
        const QColor ink = selected ? opt.palette.highlightedText().color() : own.isValid() ? own : QColor(Qt::black);
        const QRect text = opt.rect.adjusted(19, 0, 0, 0);
        // With a row starting at 0 the box takes pixels 2 to 14 and the value column starts at 21.
        // A value width of 50 puts the second column at 71.
        drawPart(p, QRect(text.left() + 2, text.top(), *valueWidth_, text.height()),
                 GetSplitItem(item, combo_->ValueTextIndex, combo_->FMaskChar), ink, opt.font);
        drawPart(p, QRect(text.left() + *valueWidth_ + 2, text.top(), text.width(), text.height()),
                 GetSplitItem(item, 1, combo_->FMaskChar), ink, opt.font);
        p->restore();
    }

private:
    void drawPart(QPainter* p, QRect r, const QString& part, const QColor& ink, const QFont& font) const
    {
        // Each column is matched by itself, so a pattern found only across the whole item's text
        // leaves both parts plain.
        const auto [start, len] = grid_->SearchText.isEmpty() ? std::pair<int, int>{-1, 0}
                                                              : MatchedChars(part, grid_->SearchText);
        p->setFont(font);
        p->setPen(ink);
        if (start < 0) {
            p->drawText(r, Qt::AlignVCenter | Qt::TextSingleLine, part);
            return;
        }
        QFont bold = font;
        bold.setBold(true);
        const QString pieces[3] = {part.left(start), part.mid(start, len), part.mid(start + len)};
        // Each piece moves the left edge by its advance in the font it was drawn with. Measuring
        // the bold piece in the plain font would put the tail in the wrong place.
        for (int i = 0; i < 3; ++i) {
            p->setFont(i == 1 ? bold : font);
            p->setPen(i == 1 ? QColor(128, 0, 128) : ink);
            p->drawText(r, Qt::AlignVCenter | Qt::TextSingleLine, pieces[i]);
            r.setLeft(r.left() + QFontMetrics(i == 1 ? bold : font).horizontalAdvance(pieces[i]));
        }
    }
    Tkwcheckcombo* combo_;
    TPopupGrid* grid_;
    int* valueWidth_;
};

}  // namespace

// ---- small parts ----

TPngButton::TPngButton(const QByteArray& key, QWidget* parent)
    : QAbstractButton(parent), normal_(SkinPicture(key + ".normal")), over_(SkinPicture(key + ".over")),
      down_(SkinPicture(key + ".down"))
{
    // Without a focus policy a click on the button leaves the keyboard focus, and so the typing,
    // where it was.
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(16, 16);
}

void TPngButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A missing pressed picture falls back to the hover one while the mouse is over the button,
    // then to the normal one. With no normal picture either, a plain frame marks the place.
    const QImage* img = isDown() && down_ ? down_ : hover_ && over_ ? over_ : normal_;
    if (img) {
        p.drawImage(rect(), *img);
    } else {
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TPngButton::enterEvent(QEnterEvent* e)
{
    hover_ = true;
    update();
    QAbstractButton::enterEvent(e);
}

void TPngButton::leaveEvent(QEvent* e)
{
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(e);
}

TComboButton::TComboButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

void TComboButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Only the key of the current state is tried. If the skin lacks it, the style's own arrow is
    // drawn rather than the picture of another state.
    const char* key = isDown() ? "png.combox.down" : hover_ ? "png.combox.over" : "png.combox.normal";
    if (const QImage* img = SkinPicture(key)) {
        p.drawImage(rect(), *img);
        return;
    }
    QStyleOption opt;
    opt.initFrom(this);
    opt.rect = rect().adjusted(3, 4, -3, -4);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &opt, &p, this);
}

void TComboButton::enterEvent(QEnterEvent* e)
{
    hover_ = true;
    update();
    QAbstractButton::enterEvent(e);
}

void TComboButton::leaveEvent(QEvent* e)
{
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(e);
}

TSearchExtraForm::TSearchExtraForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The height is four buttons of 16 pixels, matching the i * 16 offsets below; another button
    // needs both changed.
    setFixedSize(16, 64);
    static const struct {
        const char* hint;
        const char* key;
    } kButtons[4] = {
        {"显示搜索框", "png.common.button.searchedit"},
        {"过滤已选项", "png.common.button.searchfilter"},
        {"显示类型", "png.common.button.searchtype"},
        {"全选", "png.common.button.searchall"},
    };
    for (int i = 0; i < 4; ++i) {
        Buttons[i] = new TPngButton(kButtons[i].key, this);
        Buttons[i]->setToolTip(QString::fromUtf8(kButtons[i].hint));
        Buttons[i]->setObjectName(QStringLiteral("StripButton%1").arg(i));
        Buttons[i]->move(0, i * 16);
    }
}

TCheckComboModel::TCheckComboModel(Tkwcheckcombo* combo) : QAbstractListModel(combo), combo_(combo) { }

int TCheckComboModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(combo_->order_.size());
}

QVariant TCheckComboModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(combo_->order_.size()))
        return {};
    // A row is looked up in two steps: with order_ = {4, 0}, row 0 shows items_[4]. Using the row
    // directly in items_ would pick the wrong item as soon as a search has reordered the list.
    const auto& item = combo_->items_[size_t(combo_->order_[size_t(index.row())])];
    if (role == Qt::DisplayRole)
        return item.Text;
    if (role == Qt::CheckStateRole)
        return item.Checked ? Qt::Checked : Qt::Unchecked;
    return {};
}

Qt::ItemFlags TCheckComboModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable : Qt::NoItemFlags;
}

TPopupGrid::TPopupGrid(Tkwcheckcombo* combo) : QListView(combo), combo_(combo)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::Box);
}

// The base class is not called, so selection and check are handled here alone. Toggle flips only
// the flag; the text follows on release.
void TPopupGrid::mousePressEvent(QMouseEvent* e)
{
    if (combo_->ReadOnly())
        return;
    const QModelIndex at = indexAt(e->position().toPoint());
    if (at.isValid()) {
        setCurrentIndex(at);
        // Toggle has to come before the signal. In single-select mode a click on the checked item
        // first clears it, and CheckClicked then sets it again, so the clicked item ends up
        // checked.
        combo_->Toggle(at.row());
        emit ItemClicked(at.row());
    }
}

void TPopupGrid::mouseReleaseEvent(QMouseEvent*)
{
    combo_->RebuildText();
    combo_->end(false);
}

// Qt delivers the second press of a quick pair as a double click. Treating it as a press makes two
// fast clicks toggle twice.
void TPopupGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    mousePressEvent(e);
}

// ---- Tkwcheckcombo ----

Tkwcheckcombo::Tkwcheckcombo(QWidget* parent)
    : QLineEdit(parent), model_(new TCheckComboModel(this)), popup_(new TPopupGrid(this)), button_(new TComboButton(this)),
      search_(new TBcSearchCodeEdit(this)), strip_(new TSearchExtraForm(this))
{
    // A font 16 pixels high gives 16 + 4 + 5 = 25; one of 12 gives 20 and is raised to the minimum
    // of 21.
    setFixedHeight(qMax(21, fontMetrics().height() + fontMetrics().height() / 4 + 5));
    DisabledColor = skin::DisabledFill;
    DisabledFontColor = palette().color(QPalette::Disabled, QPalette::Text);
    overlay_ = ShowValidCountEnabled();
    popup_->setModel(model_);
    popup_->setItemDelegate(new TPopupDelegate(this, popup_, &measured_));
    popup_->setObjectName(QStringLiteral("PopupGrid"));
    popup_->hide();
    strip_->setObjectName(QStringLiteral("SearchExtraForm"));
    strip_->hide();
    search_->setObjectName(QStringLiteral("SearchEdit"));
    search_->OwnerControl = this;
    search_->hide();
    button_->setObjectName(QStringLiteral("DropButton"));
    searchTimer_.setSingleShot(true);
    searchTimer_.setInterval(250);
    connect(&searchTimer_, &QTimer::timeout, this, &Tkwcheckcombo::RunSearch);
    // Every change restarts the single-shot timer, so the search runs once, 250 ms after the last
    // keystroke.
    connect(search_, &QLineEdit::textChanged, this, [this] { searchTimer_.start(); });
    connect(search_, &TBcSearchCodeEdit::FocusLost, this, [this](QWidget* now) {
        if (!OwnsWidget(now))
            CloseUp();
    });
    // Focus is taken before opening because setFocus runs focusInEvent at once, and the
    // predecessor walk there can leave the focus elsewhere. The list must not open in that case.
    connect(button_, &QAbstractButton::pressed, this, [this] {
        if (!hasFocus()) {
            setFocus(Qt::MouseFocusReason);
            if (!hasFocus())
                return;  // the entry was refused
        }
        if (DroppedDown())
            CloseUp();
        else {
            DropDown();
            if (Count() > 0)
                popup_->setCurrentIndex(model_->index(0));
        }
    });
    // OnChange is sent for every text change, but the checks are read back only from text that did
    // not come from the checks themselves.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!rebuilding_)
            SyncChecks();
        emit OnChange();
    });
    connect(strip_->Buttons[0], &QAbstractButton::clicked, this, [this] {
        // The popup's position depends on whether the search box is shown, so the mode change
        // takes effect by closing and opening again.
        searchMode_ = !searchMode_;
        CloseUp();
        DropDown();
    });
    connect(strip_->Buttons[1], &QAbstractButton::clicked, this, [this] { SetCheckedOnly(!filterChecked_); });
    connect(strip_->Buttons[3], &QAbstractButton::clicked, this, [this] {
        // Goes over items_ and not order_, so items hidden by the checked-only filter are checked
        // too.
        for (auto& it : items_)
            it.Checked = true;
        RebuildText();
        popup_->viewport()->update();
    });
    setTextMargins(0, 0, 16, 0);
    // In the default edit mode this stores the sentinel as the last valid text, so the first
    // Validate does not take an untouched box as already checked.
    ResetValidation();
}

Tkwcheckcombo::~Tkwcheckcombo()
{
    qApp->removeEventFilter(this);
    // PlacePopup moves the search box to the window. If the window has already deleted it, the
    // QPointer is null and nothing is deleted twice.
    if (search_ && search_->parent() != this)
        delete search_;  // it lived on the form while the popup was open
}

QStringList Tkwcheckcombo::Items() const
{
    QStringList out;
    out.reserve(int(order_.size()));
    for (int i : order_)
        out << items_[size_t(i)].Text;
    return out;
}

// Loading starts from nothing checked and an empty text. FMaskChar and ValueTextIndex are read
// here to fill Key and Shown, so they must be set before the call.
void Tkwcheckcombo::SetItems(const QStringList& items)
{
    items_.clear();
    items_.reserve(size_t(items.size()));
    for (const QString& s : items) {
        Item it;
        it.Text = s;
        it.Key = GetSplitItem(s, 0, FMaskChar);
        it.Shown = GetSplitItem(s, ValueTextIndex, FMaskChar);
        it.Gbk = SearchBytes(s);
        items_.push_back(std::move(it));
    }
    // Has to follow the fill, since it builds order_ from the size of items_.
    RestoreFullList();
    split_ = false;
    for (const auto& it : items_)
        if (it.Key.size() > 1)
            split_ = true;
    measured_ = -1;
    rebuilding_ = true;
    QLineEdit::clear();
    rebuilding_ = false;
    model_->Reset();
}

// A value of zero or less works the mode out again, and here a long Shown counts as well as a long
// Key. One-character keys with two-character names stay unsplit after SetItems but become split
// here. The next SetItems decides afresh.
void Tkwcheckcombo::SetHaveSplitChar(int value)
{
    if (value > 0) {
        split_ = true;
        return;
    }
    split_ = false;
    for (const auto& it : items_)
        if (it.Shown.size() > 1 || it.Key.size() >= 2)
            split_ = true;
}

void Tkwcheckcombo::SetReadOnly(bool on)
{
    readOnly_ = on;
    QLineEdit::setReadOnly(on);
    ApplyColours();
}

// Read-only wins over disabled. Normal colours are taken from the application palette, because
// this widget's own may still hold the grey from an earlier call, and all three groups are set so
// that the choice shows in any state.
void Tkwcheckcombo::ApplyColours()
{
    QPalette pal = palette();
    const QColor base = readOnly_ ? skin::DisabledFill
                                  : (!isEnabled() ? DisabledColor : QApplication::palette().color(QPalette::Base));
    const QColor text = readOnly_ ? QApplication::palette().color(QPalette::Disabled, QPalette::Text)
                                  : (!isEnabled() ? DisabledFontColor : QApplication::palette().color(QPalette::Text));
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, base);
        pal.setColor(group, QPalette::Text, text);
    }
    setPalette(pal);
}

void Tkwcheckcombo::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        ApplyColours();
}

// The old connection is dropped first, so repeated calls still give one CheckClicked for each
// press.
void Tkwcheckcombo::SetSingleSelect(bool on)
{
    single_ = on;
    disconnect(popup_, &TPopupGrid::ItemClicked, this, nullptr);
    connect(popup_, &TPopupGrid::ItemClicked, this, &Tkwcheckcombo::CheckClicked);
}

void Tkwcheckcombo::CheckClicked(int row)
{
    if (row < 0 || row >= Count())
        return;
    const int clicked = order_[size_t(row)];
    if (single_) {
        for (size_t i = 0; i < items_.size(); ++i)
            items_[i].Checked = int(i) == clicked;
        popup_->viewport()->update();
    }
    if (ProcSearchValidate)
        ProcSearchValidate(single_ ? items_[size_t(clicked)].Key : items_[size_t(order_[0])].Key);
}

// The text has the last word: checks are read from it before the keys are collected. Keys come in
// the order of the rows shown, so a search in force changes their order. Split mode gives "01,03",
// otherwise the keys run together as "AC".
QString Tkwcheckcombo::GetCheckedValues()
{
    SyncChecks();
    QStringList keys;
    for (int i : order_)
        if (items_[size_t(i)].Checked)
            keys << items_[size_t(i)].Key;
    return keys.join(split_ ? QStringLiteral(",") : QString());
}

// Ends any search order or filter, then sets checks and text together. In split mode both sides
// are wrapped in commas so that only whole keys match: key "1" is not found in ",10,2,". Without
// split mode a key counts when it occurs anywhere in Keys.
void Tkwcheckcombo::SetCheckedValues(const QString& Keys)
{
    RestoreFullList();
    for (auto& it : items_)
        it.Checked = false;
    QString text;
    const QString wrapped = QLatin1Char(',') + Keys + QLatin1Char(',');
    for (auto& it : items_) {
        const bool on = !it.Key.isEmpty() &&
                        (split_ ? wrapped.contains(QLatin1Char(',') + it.Key + QLatin1Char(',')) : Keys.contains(it.Key));
        if (!on)
            continue;
        it.Checked = true;
        if (it.Shown.isEmpty())
            continue;
        if (split_ && !text.isEmpty())
            text += QLatin1Char(',');
        text += it.Shown;
    }
    // The flag keeps textChanged from reading the checks back from the text, which would replace a
    // choice made by key with one made by name.
    rebuilding_ = true;
    setText(text);
    rebuilding_ = false;
    popup_->viewport()->update();
}

// Index is a row of the list as shown, so under a search the same number can mean another item.
// Out of range reads as unchecked.
bool Tkwcheckcombo::GetChecked(int Index) const
{
    return Index >= 0 && Index < Count() && items_[size_t(order_[size_t(Index)])].Checked;
}

void Tkwcheckcombo::SetChecked(int Index, bool on)
{
    if (Index < 0 || Index >= Count())
        return;
    items_[size_t(order_[size_t(Index)])].Checked = on;
    // The text follows at once, or the next sync with the text would undo the check.
    RebuildText();
    popup_->viewport()->update();
}

// Items with the same Shown always get the same check, as the text cannot tell them apart. In
// split mode "Cas" does not check "Cash", because the whole piece between commas must agree.
void Tkwcheckcombo::SyncChecks()
{
    const QString t = text();
    const QString wrapped = QLatin1Char(',') + t + QLatin1Char(',');
    for (auto& it : items_) {
        // An item shown as nothing cannot be read from the text: it keeps the check its key gave it.
        if (it.Shown.isEmpty())
            continue;
        it.Checked = split_ ? wrapped.contains(QLatin1Char(',') + it.Shown + QLatin1Char(',')) : t.contains(it.Shown);
    }
    popup_->viewport()->update();
}

// Follows load order whatever the order of clicks or of a search: checking the third item and then
// the first gives first, third.
void Tkwcheckcombo::RebuildText()
{
    QString t;
    for (const auto& it : items_) {
        if (!it.Checked || it.Shown.isEmpty())
            continue;
        if (split_ && !t.isEmpty())
            t += QLatin1Char(',');
        t += it.Shown;
    }
    rebuilding_ = true;
    setText(t);
    rebuilding_ = false;
}

// Reading the text and writing it back tidies what was typed. In split mode, with items A and B,
// "B,A,x" becomes "A,B": the order is the list's and the unknown piece is gone.
void Tkwcheckcombo::Update()
{
    SyncChecks();
    RebuildText();
}

// Clearing an already empty edit sends no textChanged, so Update does the sync itself.
void Tkwcheckcombo::Clear()
{
    QLineEdit::clear();
    Update();
}

// Changes the flag and repaints one row only. Callers must follow with RebuildText, or the next
// SyncChecks reads the old text and undoes the toggle.
void Tkwcheckcombo::Toggle(int row)
{
    if (row < 0 || row >= Count())
        return;
    auto& it = items_[size_t(order_[size_t(row)])];
    it.Checked = !it.Checked;
    popup_->viewport()->update(popup_->visualRect(model_->index(row)));
}

bool Tkwcheckcombo::Validate()
{
    bool valid = true;
    // Text equal to the last accepted one passes without asking OnValidate again, and with no
    // handler set any text passes.
    if (text() != lastValid_) {
        if (OnValidate) {
            ++count_;
            OnValidate(this, valid);
            if (overlay_)
                update();
        }
        // The text is read again here, so a change made by the handler is what gets remembered.
        if (valid)
            lastValid_ = text();
        else {
            // Outside normal mode a refusal forgets the last valid text, so the next call asks
            // again even for text accepted before. Normal mode keeps it, because Escape puts it
            // back.
            if (ZEditMode != TKwEditMode::emNormal)
                ResetValidation();
            kwentry::TakeFocusBack(this);
        }
    }
    valid_ = valid;
    return valid;
}

// Normal mode returns to the last valid text, turning the sentinel into an empty one so that it
// never shows. The other modes keep the text and forget that it was accepted.
void Tkwcheckcombo::ResetValidation()
{
    if (ZEditMode == TKwEditMode::emNormal)
        setText(lastValid_ == kwentry::kSentinel ? QString() : lastValid_);
    else
        lastValid_ = kwentry::kSentinel;
    valid_ = false;
}

bool Tkwcheckcombo::DroppedDown() const
{
    return popup_->isVisible();
}

int Tkwcheckcombo::ValueColumnWidth()
{
    // The popup's rows draw with the width kept here, a set one as well as a measured one.
    if (ValueWidth > 0)
        return measured_ = ValueWidth;
    // A negative width means not yet measured. The result is at least 20, so an empty list is not
    // measured over and over.
    if (measured_ < 0) {
        QStringList lines;
        for (const auto& it : items_)
            lines << it.Text;
        measured_ = qMax(20, MaxItemTextWidth(font(), lines, ValueTextIndex, FMaskChar));
    }
    return measured_;
}

void Tkwcheckcombo::RestoreFullList()
{
    order_.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i)
        order_[i] = int(i);
    filterChecked_ = false;
    popup_->SearchText.clear();
    model_->Reset();
}

void Tkwcheckcombo::SetCheckedOnly(bool on)
{
    if (on) {
        std::vector<int> kept;
        for (int i : order_)
            if (items_[size_t(i)].Checked)
                kept.push_back(i);
        order_.swap(kept);
        filterChecked_ = true;
        model_->Reset();
    } else {
        // RestoreFullList clears SearchText, so it is saved first. If a search was in force,
        // running it again puts the matches back on top of the full list.
        const QByteArray search = popup_->SearchText;
        RestoreFullList();
        popup_->SearchText = search;
        if (!search.isEmpty())
            RunSearch();
    }
}

// Items that do not match are moved down, not removed: if only item 2 of three matches, order_
// becomes 2, 0, 1. An empty pattern sends everything to rest, which is the load order. Stopping
// the timer keeps a direct call from being repeated by a pending one.
void Tkwcheckcombo::RunSearch()
{
    searchTimer_.stop();
    const QByteArray pattern = SearchBytes(search_->text().trimmed());
    std::vector<int> hits, rest;
    hits.reserve(items_.size());
    rest.reserve(items_.size());
    // The full list in its own order, matches first; the checked-only filter stays applied.
    for (size_t i = 0; i < items_.size(); ++i) {
        if (filterChecked_ && !items_[i].Checked)
            continue;
        if (!pattern.isEmpty() && PinyinPos(pattern, items_[i].Gbk) > 0)
            hits.push_back(int(i));
        else
            rest.push_back(int(i));
    }
    hits.insert(hits.end(), rest.begin(), rest.end());
    order_.swap(hits);
    popup_->SearchText = pattern;
    model_->Reset();
}

void Tkwcheckcombo::PlacePopup()
{
    // An empty list still gets one row of height, and 30 items with the default DropDownCount get
    // 8. For an empty list sizeHintForRow gives -1, so the font height decides.
    const int rows = qBound(1, Count(), qMax(1, DropDownCount));
    const int itemHeight = qMax(popup_->sizeHintForRow(0), fontMetrics().height() + 2);
    const int h = rows * itemHeight + 8;
    const int vw = ValueColumnWidth();
    int w = width();
    if (AutoGridSize) {
        QStringList lines;
        for (const auto& it : items_)
            lines << it.Text;
        // The larger allowance of 35 applies when there are more items than visible rows, which
        // brings a scroll bar. The cap comes last and wins over the edit's own width: an edit of
        // 400 with a cap of 300 opens a popup of 300. A cap of 0 means none.
        w = MaxItemTextWidth(font(), lines, 1, FMaskChar) + vw + (Count() > DropDownCount ? 35 : 20);
        w = qMax(w, width());
        if (maxDropWidth_ > 0)
            w = qMin(w, maxDropWidth_);
    }
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    QScreen* screen = QGuiApplication::screenAt(origin);
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 15, 1 << 15);
    int left = origin.x() - 1;
    // A popup that would pass the right screen edge is aligned with the edit's right side instead.
    if (left + w > area.right())
        left = origin.x() + width() - w;
    int top = origin.y() + height() - 1;
    const bool withSearch = searchMode_ && Count() > 9;
    if (withSearch) {
        QWidget* form = window();
        // As a child of the edit the box would be clipped to it, so it becomes a child of the
        // window. setParent hides a widget, which is why show follows every time.
        search_->setParent(form);
        search_->setFixedWidth(w);
        const QPoint at = mapTo(form, QPoint(-1, height()));
        search_->move(at);
        search_->show();
        search_->raise();
        top = origin.y() + height() + search_->height();
        if (top + h > area.bottom())
            top = origin.y() - search_->height() - h;
    } else {
        search_->hide();
        if (top + h > area.bottom())
            top = origin.y() - h + 1;
    }
    popup_->setGeometry(left, top, w, h);
    strip_->move(left + w, top - 20);
}

void Tkwcheckcombo::DropDown()
{
    // An open popup makes this a no-op, so keyPressEvent can call it for each typed character.
    if (DroppedDown() || width() <= 20)
        return;
    // Sent before anything is counted or measured, so a handler that loads items here gets a popup
    // sized for them.
    emit OnDropDown();
    if (filterChecked_)
        SetCheckedOnly(false);
    popup_->ShowStrip = Count() > 9 && !single_;
    measured_ = -1;
    PlacePopup();
    popup_->show();
    popup_->raise();
    strip_->setVisible(popup_->ShowStrip);
    qApp->installEventFilter(this);
}

void Tkwcheckcombo::CloseUp()
{
    // Read before the hiding below. A call while nothing is open must not rewrite the text, which
    // may hold typing still to be synced.
    const bool wasOpen = DroppedDown() || search_->isVisible();
    qApp->removeEventFilter(this);
    searchTimer_.stop();
    popup_->hide();
    search_->hide();
    strip_->hide();
    if (!search_->text().isEmpty()) {
        // Without the blocker, clearing the box would send textChanged and start the timer, and a
        // search would run on the closed list.
        const QSignalBlocker quiet(search_);
        search_->clear();
    }
    // A search order or the checked-only filter ends with the popup.
    if (filterChecked_ || !popup_->SearchText.isEmpty() || order_.size() != items_.size())
        RestoreFullList();
    if (wasOpen)
        RebuildText();
}

// Null counts as outside, so focus that goes to no widget at all closes the popup like focus
// moving elsewhere.
bool Tkwcheckcombo::OwnsWidget(const QWidget* w) const
{
    return w && (IsControlWithin(this, w) || IsControlWithin(popup_, w) || IsControlWithin(strip_, w) ||
                 IsControlWithin(search_, w));
}

// Installed on the application only while the popup is open. It returns false throughout, so an
// outside press closes the popup and still reaches its target. Deactivation closes it too, as a
// stay-on-top window would otherwise cover other programs.
bool Tkwcheckcombo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        if (!OwnsWidget(static_cast<QWidget*>(watched)))
            CloseUp();
    } else if (event->type() == QEvent::ApplicationDeactivate) {
        CloseUp();
    }
    return false;
}

int Tkwcheckcombo::FirstUncheckedStartingWith(const QString& prefix) const
{
    for (int row = 0; row < Count(); ++row) {
        const auto& it = items_[size_t(order_[size_t(row)])];
        if (!it.Checked && it.Shown.startsWith(prefix))
            return row;
    }
    return -1;
}

void Tkwcheckcombo::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    const bool open = DroppedDown();
    const bool alt = e->modifiers() & Qt::AltModifier;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (open) {
            // CloseUp writes the text from the checks, so the selection has to be made afterwards.
            CloseUp();
            selectAll();
        } else if (ZEditMode != TKwEditMode::emNormal) {
            Update();
            kwentry::MoveOn(this, true);
        }
        e->accept();
        return;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        const bool forward = key == Qt::Key_Down || key == Qt::Key_PageDown;
        if (alt && !open) {
            DropDown();
            if (Count() > 0)
                popup_->setCurrentIndex(model_->index(0));
        } else if (open) {
            // With no current row the index is -1, so either direction lands on row 0. The page
            // keys also move by a single row.
            const int row = qBound(0, popup_->currentIndex().row() + (forward ? 1 : -1), Count() - 1);
            popup_->setCurrentIndex(model_->index(row));
        } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
            kwentry::MoveOn(this, forward);
        }
        e->accept();
        return;
    }
    // Enter and the arrows are handled above, so a read-only box can still open its list and move
    // on to the next control.
    if (readOnly_) {
        e->accept();
        return;
    }
    if (key == Qt::Key_Escape) {
        // This setText runs without the rebuilding flag, so the checks follow the restored text
        // before CloseUp writes the text again.
        if (ZEditMode == TKwEditMode::emNormal)
            setText(lastValid_ == kwentry::kSentinel ? QString() : lastValid_);
        if (open) {
            CloseUp();
            e->accept();
            return;
        }
        e->ignore();
        return;
    }
    if (key == Qt::Key_A && (e->modifiers() & Qt::ControlModifier)) {
        if (open) {
            for (auto& it : items_)
                it.Checked = true;
            RebuildText();
            popup_->viewport()->update();
        }
        e->accept();
        return;
    }
    // Deleting part of a name goes through textChanged, so in split mode the item loses its check
    // as soon as the name is incomplete.
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete || key == Qt::Key_Left || key == Qt::Key_Right ||
        key == Qt::Key_Home || key == Qt::Key_End || (e->modifiers() & Qt::ControlModifier)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    const QString typed = e->text();
    if (typed.size() != 1 || typed.at(0).unicode() < 32) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    const QChar c = typed.at(0);
    e->accept();
    if (c == QLatin1Char(' ')) {
        if (open && popup_->currentIndex().isValid()) {
            Toggle(popup_->currentIndex().row());
            RebuildText();
            end(false);
        }
        return;
    }
    // A comma is accepted only after a finished piece, so the text never gets a leading or doubled
    // one by typing at its end.
    if (c == QLatin1Char(',')) {
        if (text().isEmpty() || text().endsWith(QLatin1Char(',')) || !split_)
            return;
        QLineEdit::keyPressEvent(e);
        return;
    }
    DropDown();
    if (split_) {
        // Double-byte text is typed only where the box allows it, and then with or without a match.
        const bool wide = c.unicode() > 128;
        if (wide && !AllowWideStr)
            return;
        // Only the last piece counts: with "Cash,Ba" in the edit and "n" typed, the prefix is
        // "Ban". Items already checked are passed over, so one name cannot be typed twice.
        const QString prefix = text().section(QLatin1Char(','), -1) + c;
        const int row = FirstUncheckedStartingWith(prefix);
        if (row >= 0) {
            popup_->setCurrentIndex(model_->index(row));
            popup_->scrollTo(model_->index(row));
        } else if (!wide) {
            return;
        }
        QLineEdit::keyPressEvent(e);
        return;
    }
    // Without split mode the text is a run of single characters, so one already present is
    // refused, as is one that occurs in no item's Shown.
    if (text().contains(c))
        return;
    bool known = false;
    for (const auto& it : items_)
        if (it.Shown.contains(c))
            known = true;
    if (!known)
        return;
    QLineEdit::keyPressEvent(e);
}

void Tkwcheckcombo::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (ZEditMode != TKwEditMode::emNormal && kwentry::IsEntering(e) &&
        !kwentry::RunPredecessorWalk(this, ZEditMode == TKwEditMode::emValidFrame))
        return;
    selectAll();
}

void Tkwcheckcombo::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // Moving into the popup, strip or search box is not leaving the control, so the list stays
    // open and nothing is validated.
    if (!kwentry::IsEntering(e) || OwnsWidget(QApplication::focusWidget()))
        return;
    CloseUp();
    // Has to come before validation, so the handler sees the tidied text and not the raw typing.
    Update();
    if (ZEditMode == TKwEditMode::emNormal)
        ValidateControl(this);
}

void Tkwcheckcombo::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    button_->setGeometry(width() - 16, (height() - 16) / 2, 15, 16);
}

void Tkwcheckcombo::paintEvent(QPaintEvent* e)
{
    QLineEdit::paintEvent(e);
    if (overlay_)
        DrawControlTag(this, QString::number(count_));
}

// Dragging from the edit into the open popup counts as a press on the item reached.
void Tkwcheckcombo::mouseMoveEvent(QMouseEvent* e)
{
    QLineEdit::mouseMoveEvent(e);
    // The flag allows one toggle per drag; without it every further mouse move over the popup
    // would flip an item.
    if (!(e->buttons() & Qt::LeftButton) || !DroppedDown() || dragInto_ || readOnly_)
        return;
    // The popup is a window of its own, so the position is compared in screen coordinates and then
    // mapped into its viewport.
    const QPoint global = e->globalPosition().toPoint();
    if (!popup_->geometry().contains(global))
        return;
    dragInto_ = true;
    const QModelIndex at = popup_->indexAt(popup_->viewport()->mapFromGlobal(global));
    if (at.isValid()) {
        popup_->setCurrentIndex(at);
        Toggle(at.row());
        emit popup_->ItemClicked(at.row());
    }
}

void Tkwcheckcombo::mouseReleaseEvent(QMouseEvent* e)
{
    QLineEdit::mouseReleaseEvent(e);
    // The edit received the press and so also gets the release, not the popup. It therefore does
    // here what TPopupGrid does on its own release.
    if (dragInto_) {
        dragInto_ = false;
        RebuildText();
        end(false);
    }
}

void Tkwcheckcombo::wheelEvent(QWheelEvent* e)
{
    if (DroppedDown()) {
        // The wheel arrives at the edit, but with the list open it is the list that should scroll.
        QApplication::sendEvent(popup_->viewport(), e);
        return;
    }
    QLineEdit::wheelEvent(e);
}
