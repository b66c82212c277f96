/*
 * Paints a grid of keys into one bitmap and turns mouse clicks on it into input for a bound edit.
 * Fitting comes before drawing, because drawing takes the widget's size; it also rebuilds the
 * rectangles that hit testing uses. A released key goes through Press, which posts keystrokes to
 * the inner line edit or changes its text directly, then tells the callback. Binding an edit
 * places the toggle button and watches the edit; while shown, the pad watches the whole
 * application too.
 */
#include "futures/services/kwkeypad.h"

#include "framework/data/common/kwerror.h"
#include "framework/ui/pickers/baseedit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

namespace futures {

QList<TKeyPadKey> KeyPadLayout(TKeyPadKind Kind)
{
    // A key without a value of its own types its caption: "00" sends two zeros, while "←" needs
    // the separate backspace value.
    const auto key = [](const char* caption, const QString& value = QString()) {
        const QString c = QString::fromUtf8(caption);
        return TKeyPadKey{c, value.isEmpty() ? c : value};
    };
    if (Kind == TKeyPadKind::kpkPrice)
        return {
            key("1"), key("2"), key("3"), key("←", keypad::kBack),  key("4"), key("5"),  key("6"), key("空", keypad::kClear),
            key("7"), key("8"), key("9"), key("市", keypad::kZero), key("0"), key("00"), key("."), key("OK", keypad::kOk)};
    if (Kind == TKeyPadKind::kpkAmount)
        return {
            key("1"), key("2"), key("3"), key("←", keypad::kBack), key("4"), key("5"),  key("6"),  key("空", keypad::kClear),
            key("7"), key("8"), key("9"), key("全", keypad::kAll), key("0"), key("10"), key("15"), key("OK", keypad::kOk)};
    return {};
}

TKwKeyButton::TKwKeyButton(TKwKeyPad* pad) : QWidget(nullptr), button_(new QToolButton(this))
{
    setObjectName(QStringLiteral("KeyButton"));
    setFocusPolicy(Qt::NoFocus);
    button_->setObjectName(QStringLiteral("KeyButtonSpeed"));
    button_->setAutoRaise(true);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setText(QStringLiteral("▾"));
    connect(button_, &QToolButton::clicked, pad, [pad] {
        pad->SetPadVisible(!pad->isVisible());
        // After the pad drops, typing goes on in the edit.
        if (pad->isVisible() && pad->Edit() && pad->Edit()->ValueEdit()->isEnabled())
            pad->Edit()->ValueEdit()->setFocus();
    });
    hide();
}

// The window flags, the attribute and the focus policy together keep the keyboard focus in the
// edit while the pad is clicked; the inner edit losing its focus would hide the pad.
TKwKeyPad::TKwKeyPad(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("KwKeyPad"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(9);
    f.setFixedPitch(true);
    setFont(f);
    button_ = new TKwKeyButton(this);
    keys_ = KeyPadLayout(kind_);
    Fit();
    Render();
    hide();
}

TKwKeyPad::~TKwKeyPad()
{
    // Release makes a bound button a child of the pad again; the explicit delete also covers a
    // button that was never bound and so has no parent.
    Release();
    delete button_;
}

// With AtOnceRePaint off, the bitmap and the hit rectangles stay as they were until a later
// Render, even if the widget has been resized here.
void TKwKeyPad::Changed()
{
    if (autoFit_)
        Fit();
    if (AtOnceRePaint)
        Render();
}

// The gap after the last column and the last row is taken off again. With 16 keys at the defaults
// there are (16 + 3) / 4 = 4 rows, and each side is 2 * 8 + 4 * 29 - 4 = 128 pixels; a 17th key
// opens a fifth row.
QSize TKwKeyPad::FitSize() const
{
    const int n = perLine_;
    const int rows = (int(keys_.size()) + n - 1) / n;
    return {2 * left_ + n * (keyWidth_ + spaceWidth_) - spaceWidth_,
            rows * (keyHeight_ + spaceHeight_) + 2 * top_ - spaceHeight_};
}

void TKwKeyPad::Fit()
{
    setFixedSize(FitSize());
}

void TKwKeyPad::LoadKeys(const QList<TKeyPadKey>& Keys)
{
    // Keys past the 49th are dropped without notice, and the mark is reset because its index
    // belonged to the old list.
    keys_ = Keys.mid(0, 49);
    marked_ = -1;
    Changed();
}

void TKwKeyPad::AddKey(const TKeyPadKey& Key)
{
    if (keys_.size() >= 49)
        return;
    keys_.append(Key);
    Changed();
}

void TKwKeyPad::SetAutoFitSize(bool On)
{
    autoFit_ = On;
    if (On)
        Fit();
}

void TKwKeyPad::SetKeyRounded(bool On)
{
    rounded_ = On;
    Changed();
}

void TKwKeyPad::SetRoundSize(int N)
{
    roundSize_ = std::clamp(N, 1, 8);
    Changed();
}

void TKwKeyPad::SetBorderWidth(int N)
{
    borderWidth_ = std::clamp(N, 0, 8);
    Changed();
}

#define KEYPAD_POSITIVE_SETTER(Name, Member)                                                                                \
    void TKwKeyPad::Name(int N)                                                                                             \
    {                                                                                                                       \
        if (N <= 0)                                                                                                         \
            return;                                                                                                         \
        Member = N;                                                                                                         \
        Changed();                                                                                                          \
    }
KEYPAD_POSITIVE_SETTER(SetKeyWidth, keyWidth_)
KEYPAD_POSITIVE_SETTER(SetKeyHeight, keyHeight_)
KEYPAD_POSITIVE_SETTER(SetSpaceWidth, spaceWidth_)
KEYPAD_POSITIVE_SETTER(SetSpaceHeight, spaceHeight_)
KEYPAD_POSITIVE_SETTER(SetKeyPadLeft, left_)
KEYPAD_POSITIVE_SETTER(SetKeyPadTop, top_)
#undef KEYPAD_POSITIVE_SETTER

void TKwKeyPad::SetKeyNumPerLine(int N)
{
    // Checked before the assignment, because perLine_ is a divisor in FitSize and KeyRect. The new
    // layout is fitted even with autoFit_ off.
    if (N <= 0)
        throw KwError(QStringLiteral("每行按键个数必须大于零!"));
    perLine_ = N;
    Fit();
    Render();
}

void TKwKeyPad::SetKeyPadKind(TKeyPadKind Kind)
{
    kind_ = Kind;
    // kpkCustom keeps the present keys, so a built-in layout can be the start for AddKey.
    if (Kind != TKeyPadKind::kpkCustom) {
        keys_ = KeyPadLayout(Kind);
        marked_ = -1;
        if (autoFit_)
            Fit();
    }
    Render();
}

void TKwKeyPad::SetRightSpace(int N)
{
    rightSpace_ = N;
    PlaceButton();
}

QRect TKwKeyPad::KeyRect(int Index) const
{
    return QRect(left_ + (Index % perLine_) * (keyWidth_ + spaceWidth_),
                 top_ + (Index / perLine_) * (keyHeight_ + spaceHeight_), keyWidth_, keyHeight_);
}

void TKwKeyPad::Render()
{
    // One bitmap copied in one step: hovering never flickers.
    bitmap_ = QPixmap(size().expandedTo(QSize(1, 1)));
    QPainter p(&bitmap_);
    p.fillRect(bitmap_.rect(), BackgroundColor);
    if (borderWidth_ > 0) {
        p.setPen(QPen(BorderColor, borderWidth_));
        p.drawRect(bitmap_.rect().adjusted(0, 0, -1, -1));
    }
    rects_.clear();
    const auto face = [&](const QRect& r, const QColor& colour) {
        p.setPen(QPen(BorderColor, 1));
        p.setBrush(colour);
        if (rounded_)
            p.drawRoundedRect(r, roundSize_, roundSize_);
        else
            p.drawRect(r);
    };
    for (int i = 0; i < keys_.size(); ++i) {
        const QRect r = KeyRect(i);
        rects_.append(r);
        face(r, NormalKeyColor);
    }
    // The marked key is painted over its normal face, one pixel down and right when pressed. The
    // captions follow in a pass of their own, so no face covers them.
    if (marked_ >= 0 && marked_ < keys_.size())
        face(pressed_ ? rects_[marked_].translated(1, 1) : rects_[marked_], pressed_ ? ClickKeyColor : MoveKeyColor);
    p.setFont(font());
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < keys_.size(); ++i)
        p.drawText(marked_ == i && pressed_ ? rects_[i].translated(1, 1) : rects_[i], Qt::AlignCenter, keys_[i].Caption);
    p.end();
    update();
}

void TKwKeyPad::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, bitmap_);
}

int TKwKeyPad::KeyAt(const QPoint& At) const
{
    for (int i = 0; i < rects_.size(); ++i)
        if (rects_[i].contains(At))
            return i;
    return -1;
}

void TKwKeyPad::Mark(int Index, bool Pressed)
{
    marked_ = Index;
    pressed_ = Pressed && Index >= 0;
    Render();
}

void TKwKeyPad::mousePressEvent(QMouseEvent* event)
{
    const int k = KeyAt(event->position().toPoint());
    if (k >= 0 && event->button() == Qt::LeftButton)
        Mark(k, true);
}

void TKwKeyPad::mouseMoveEvent(QMouseEvent* event)
{
    const int k = KeyAt(event->position().toPoint());
    if (k < 0 && marked_ < 0)
        return;
    // Nothing to redraw while the cursor stays on its key, unless that key still looks pressed
    // though the left button is up. Sliding to another key marks that one unpressed.
    if (k == marked_ && (!pressed_ || (event->buttons() & Qt::LeftButton)))
        return;
    Mark(k, false);
}

void TKwKeyPad::leaveEvent(QEvent*)
{
    if (marked_ >= 0)
        Mark(-1, false);
}

void TKwKeyPad::mouseReleaseEvent(QMouseEvent* event)
{
    const int k = KeyAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || k < 0) {
        if (pressed_)
            Mark(k, false);
        return;
    }
    // The key under the cursor at release is typed, wherever the button went down. The mark is
    // redrawn first, because Press may hide the pad.
    Mark(k, false);
    Press(keys_[k].Value);
}

void TKwKeyPad::Press(const QString& Value)
{
    if (edit_) {
        QLineEdit* inner = edit_->ValueEdit();
        if (!inner->hasFocus() && inner->isEnabled())
            inner->setFocus();
        // Posted, not sent: the edit handles the keystrokes from the event loop, after this mouse
        // handler has returned. The event queue owns and deletes the events.
        const auto type = [inner](int key, const QString& text) {
            QCoreApplication::postEvent(inner, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
            QCoreApplication::postEvent(inner, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
        };
        if (Value == keypad::kBack) {
            type(Qt::Key_Backspace, QString(QChar(0x08)));
        } else if (Value == keypad::kClear) {
            inner->clear();
        } else if (Value == keypad::kZero) {
            inner->setText(QStringLiteral("0"));
        } else if (Value == keypad::kOk) {
            // Hidden before Enter is posted, so the pad and its application filter are gone when
            // the edit handles the key.
            SetPadVisible(false);
            type(Qt::Key_Return, QStringLiteral("\r"));
        } else {
            // "15" posts Key_1 and then Key_5, since Key_0 plus the digit is the key code. A
            // character that is neither a digit nor a period carries its text under Key_unknown.
            for (const QChar c : Value)
                type(c.isDigit() ? Qt::Key_0 + c.digitValue() : c == u'.' ? Qt::Key_Period : Qt::Key_unknown, QString(c));
        }
    }
    if (OnKeyPadClick)
        OnKeyPadClick(Value);
}

void TKwKeyPad::SetPadVisible(bool On)
{
    if (!On) {
        hide();
        if (filtering_) {
            qApp->removeEventFilter(this);
            filtering_ = false;
        }
        return;
    }
    if (!edit_)
        return;
    // Below the edit's value, one pixel under its bottom, in screen coordinates.
    const QPoint at = edit_->mapToGlobal(QPoint(edit_->LabelWidth(), edit_->height() + 1));
    move(at);
    show();
    raise();
    if (!filtering_) {
        qApp->installEventFilter(this);
        filtering_ = true;
    }
}

void TKwKeyPad::PlaceButton()
{
    if (!edit_)
        return;
    // The button is a sibling of the edit, so these are coordinates of the edit's parent. An edit
    // at (100, 10) of 120 by 24 with no right space gives h = 20 and a button at (198, 12), two
    // pixels inside the edit's right end.
    const int h = std::max(4, edit_->height() - 4);
    button_->setGeometry(edit_->x() + edit_->width() - h - rightSpace_ - 2, edit_->y() + 2, h, h);
    button_->Button()->setGeometry(0, 0, h, h);
    button_->raise();
}

void TKwKeyPad::Release()
{
    if (!edit_)
        return;
    // Without this, the old edit's later destruction would clear the pointers of a newer binding.
    disconnect(editGone_);
    edit_->removeEventFilter(this);
    edit_->ValueEdit()->removeEventFilter(this);
    button_->hide();
    // Back home: the edit's parent may go before the pad, taking its children with it.
    button_->setParent(this);
    edit_ = nullptr;
    inner_ = nullptr;
}

void TKwKeyPad::SetEdit(TBcCustomEdit* Edit)
{
    Release();
    SetPadVisible(false);
    if (!Edit)
        return;
    edit_ = Edit;
    inner_ = Edit->ValueEdit();
    edit_->installEventFilter(this);
    edit_->ValueEdit()->installEventFilter(this);
    // A pad whose edit goes is left unbound and usable.
    editGone_ = connect(Edit, &QObject::destroyed, this, [this] {
        // destroyed comes from the QObject destructor, when the edit is no longer a whole widget,
        // so the pointers are only dropped and no filter is removed from it.
        edit_ = nullptr;
        inner_ = nullptr;
        button_->hide();
        button_->setParent(this);
        SetPadVisible(false);
    });
    if (edit_->parentWidget())
        button_->setParent(edit_->parentWidget());
    button_->setEnabled(edit_->ValueEdit()->isEnabled());
    PlaceButton();
    // setParent hides a widget, so the button has to be shown again.
    button_->show();
}

bool TKwKeyPad::IsOwnPart(QObject* Object) const
{
    // Climbs the parents, so the tool button inside button_ counts as well. Otherwise a press on
    // it would hide the pad and the click that follows would show it again.
    for (QObject* o = Object; o; o = o->parent())
        if (o == this || o == button_ || (edit_ && (o == edit_ || o == inner_)))
            return true;
    return false;
}

bool TKwKeyPad::eventFilter(QObject* watched, QEvent* event)
{
    if (edit_ && (watched == edit_ || watched == inner_)) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            PlaceButton();
            break;
        case QEvent::FocusOut:
            if (watched == inner_)
                SetPadVisible(false);
            break;
        case QEvent::EnabledChange:
            if (watched == inner_)
                button_->setEnabled(static_cast<QWidget*>(inner_)->isEnabled());
            break;
        default:
            break;
        }
    }
    // A click anywhere else hides the pad.
    if (filtering_ && event->type() == QEvent::MouseButtonPress && isVisible() && watched->isWidgetType() &&
        !IsOwnPart(watched))
        SetPadVisible(false);
    // The base returns false, so the event goes on and a click that hides the pad still reaches
    // its target. The widget test above matters because the non-widget window object gets a press
    // before the widget does, even for a press on the pad itself.
    return QWidget::eventFilter(watched, event);
}

}  // namespace futures
