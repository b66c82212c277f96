#include "client/mykeypad.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>

namespace {

// One table for every keypad of the process: a shuffle holds for all until the next.
std::array<QString, 8>& Chars()
{
    static std::array<QString, 8> rows = {
        QStringLiteral("`1234567890"),   QStringLiteral("~!@#$%^&*()"),   QStringLiteral("-=\\[];',./"),
        QStringLiteral("_+|{}:\"<>?"),   QStringLiteral("abcdefghijklm"), QStringLiteral("ABCDEFGHIJKLM"),
        QStringLiteral("nopqrstuvwxyz"), QStringLiteral("NOPQRSTUVWXYZ"),
    };
    return rows;
}

std::function<int(int)>& RandomSource()
{
    static std::function<int(int)> source;
    return source;
}

int Random(int bound)
{
    return RandomSource() ? RandomSource()(bound) : int(QRandomGenerator::global()->bounded(bound));
}

// The row and column of a character key, or row -1.
std::pair<int, int> RowOf(int index)
{
    if (index >= 0 && index <= 10)
        return {0, index};
    if (index >= 12 && index <= 21)
        return {1, index - 12};
    if (index >= 23 && index <= 35)
        return {2, index - 23};
    if (index >= 36 && index <= 48)
        return {3, index - 36};
    return {-1, 0};
}

}  // namespace

TMyKeypad::TMyKeypad(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MyKeypad"));
    QFont f(QStringLiteral("Tahoma"), 9);
    f.setFixedPitch(true);
    f.setStyleHint(QFont::TypeWriter);
    setFont(f);
    shiftFont_ = f;
    shiftFont_.setPointSize(8);
    setMouseTracking(true);
    qApp->installEventFilter(this);
    Layout();
}

TMyKeypad::~TMyKeypad()
{
    qApp->removeEventFilter(this);
}

QString TMyKeypad::RowChars(int row, bool shifted)
{
    return Chars()[size_t(row * 2 + (shifted ? 1 : 0))];
}

void TMyKeypad::SetRandomSource(std::function<int(int)> source)
{
    RandomSource() = std::move(source);
}

void TMyKeypad::Shuffle()
{
    auto& rows = Chars();
    static const int bounds[] = {11, 10, 13, 13};
    for (int r = 0; r < 4; ++r) {
        const int turns = Random(bounds[r]);
        for (QString* s : {&rows[size_t(r * 2)], &rows[size_t(r * 2 + 1)]})
            std::rotate(s->begin(), s->begin() + (turns % s->size()), s->end());
    }
    Changed();
}

void TMyKeypad::Layout()
{
    const int sw = spaceW_, sh = spaceH_;
    for (int i = 0; i < 11; ++i)
        keys_[size_t(i)] = QRect(numberLeft_ + i * (sw + numberW_), top_, numberW_, numberH_);
    keys_[kShiftKey] = QRect(numberLeft_ + 11 * (sw + numberW_), top_, shiftW_, numberH_);
    for (int i = 0; i < 10; ++i)
        keys_[size_t(12 + i)] = QRect(numberLeft_ + i * (sw + numberW_), top_ + numberH_ + sh, numberW_, numberH_);
    keys_[kCapsLockKey] = QRect(numberLeft_ + 10 * (sw + numberW_), top_ + numberH_ + sh, numberW_ + shiftW_ + sw, numberH_);
    for (int i = 0; i < 13; ++i) {
        keys_[size_t(23 + i)] = QRect(letterLeft_ + i * (sw + letterW_), top_ + 2 * numberH_ + 2 * sh, letterW_, letterH_);
        keys_[size_t(36 + i)] = QRect(letterLeft_ + i * (sw + letterW_), top_ + 2 * numberH_ + 3 * sh + letterH_, letterW_,
                                      letterH_);
    }
    if (autoFit_)
        setFixedSize(2 * numberLeft_ + 11 * (sw + numberW_) + shiftW_, 2 * (letterH_ + top_ + numberH_) + 3 * sh);
}

void TMyKeypad::Changed()
{
    Layout();
    if (atOnce_)
        update();
}

int TMyKeypad::KeyAt(const QPoint& point) const
{
    for (int i = 0; i < kKeyCount; ++i)
        if (keys_[size_t(i)].contains(point))
            return i;
    return -1;
}

bool TMyKeypad::Shifted() const
{
    if (onScreenShift_)
        return true;
    if (hookReported_)
        return hookShift_;
    return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
}

QChar TMyKeypad::KeyChar(int index) const
{
    const auto [row, col] = RowOf(index);
    if (row < 0)
        return QChar();
    const bool shifted = row < 2 ? Shifted() : Shifted() != capsLocked_;
    return RowChars(row, shifted).at(col);
}

// ---- properties -------------------------------------------------------------------------

void TMyKeypad::SetAutoFitSize(bool on)
{
    autoFit_ = on, Changed();
}
void TMyKeypad::SetAtOnceRePaint(bool on)
{
    atOnce_ = on, Changed();
}
void TMyKeypad::SetUsePicture(bool on)
{
    usePicture_ = on && std::all_of(pictures_.begin(), pictures_.end(), [](const QImage& i) { return !i.isNull(); });
    Changed();
}
void TMyKeypad::SetShiftFont(const QFont& f)
{
    shiftFont_ = f, Changed();
}
void TMyKeypad::SetKeyRounded(bool on)
{
    rounded_ = on && roundSize_ != 0, Changed();
}
void TMyKeypad::SetRoundSize(int v)
{
    roundSize_ = std::clamp(v, 1, 8), Changed();
}
void TMyKeypad::SetBorderWidth(int v)
{
    borderWidth_ = std::clamp(v, 0, 8), Changed();
}
void TMyKeypad::SetBorderColor(const QColor& c)
{
    borderColor_ = c, Changed();
}
void TMyKeypad::SetBackgroundColor(const QColor& c)
{
    backColor_ = c, Changed();
}
void TMyKeypad::SetNormalKeyColor(const QColor& c)
{
    normalColor_ = c, Changed();
}
void TMyKeypad::SetMoveKeyColor(const QColor& c)
{
    moveColor_ = c, Changed();
}
void TMyKeypad::SetClickKeyColor(const QColor& c)
{
    clickColor_ = c, Changed();
}
void TMyKeypad::SetPicture(int which, const QImage& picture)
{
    if (which < 0 || which > 3)
        return;
    pictures_[size_t(which)] = picture;
    if (picture.isNull())
        usePicture_ = false;
    Changed();
}
void TMyKeypad::SetLetterKeyWidth(int v)
{
    if (v > 0 && v < numberW_)
        letterW_ = v;
    Changed();
}
void TMyKeypad::SetLetterKeyHeight(int v)
{
    letterH_ = v > 0 ? v : letterH_, Changed();
}
void TMyKeypad::SetNumberKeyWidth(int v)
{
    numberW_ = v > 0 ? v : numberW_, Changed();
}
void TMyKeypad::SetNumberKeyHeight(int v)
{
    numberH_ = v > 0 ? v : numberH_, Changed();
}
void TMyKeypad::SetShiftKeyWidth(int v)
{
    shiftW_ = v > 0 ? v : shiftW_, Changed();
}
void TMyKeypad::SetSpaceWidth(int v)
{
    spaceW_ = v > 0 ? v : spaceW_, Changed();
}
void TMyKeypad::SetSpaceHeight(int v)
{
    spaceH_ = v > 0 ? v : spaceH_, Changed();
}
void TMyKeypad::SetLetterKeyLeft(int v)
{
    // The 13 letter keys must still fit under the number row.
    if (v > 0 && v + 13 * (letterW_ + spaceW_) <= numberLeft_ + 11 * (spaceW_ + numberW_) + shiftW_)
        letterLeft_ = v;
    Changed();
}
void TMyKeypad::SetNumberKeyLeft(int v)
{
    numberLeft_ = v > 0 ? v : numberLeft_, Changed();
}
void TMyKeypad::SetKeyPadTop(int v)
{
    top_ = v > 0 ? v : top_, Changed();
}
void TMyKeypad::SetHasShiftOffsetLeft(int v)
{
    hasShiftLeft_ = v > 0 ? v : hasShiftLeft_, Changed();
}
void TMyKeypad::SetHasShiftOffsetTop(int v)
{
    hasShiftTop_ = v > 0 ? v : hasShiftTop_, Changed();
}
void TMyKeypad::SetNoShiftOffsetLeft(int v)
{
    noShiftLeft_ = v > 0 ? v : noShiftLeft_, Changed();
}
void TMyKeypad::SetNoShiftOffsetTop(int v)
{
    noShiftTop_ = v > 0 ? v : noShiftTop_, Changed();
}

// ---- painting ---------------------------------------------------------------------------

void TMyKeypad::PaintKey(QPainter& p, const QRect& r, const QColor& colour, const QImage& picture) const
{
    if (usePicture_) {
        p.drawImage(r, picture);
        return;
    }
    p.setBrush(colour);
    if (rounded_)
        p.drawRoundedRect(r, roundSize_, roundSize_);
    else
        p.drawRect(r);
}

void TMyKeypad::paintEvent(QPaintEvent*)
{
    const qreal dpr = devicePixelRatioF();
    if (canvas_.size() != size() * dpr) {
        canvas_ = QPixmap(size() * dpr);
        canvas_.setDevicePixelRatio(dpr);
    }
    QPainter p(&canvas_);
    p.setRenderHint(QPainter::Antialiasing, rounded_);
    if (usePicture_)
        p.drawImage(rect(), pictures_[0]);
    else
        p.fillRect(rect(), backColor_);
    p.setPen(QPen(borderColor_, borderWidth_));
    for (int i = 0; i < kKeyCount; ++i)
        PaintKey(p, keys_[size_t(i)], normalColor_, pictures_[1]);
    if (hot_ >= 0)
        PaintKey(p, keys_[size_t(hot_)], hotState_ == 2 ? clickColor_ : moveColor_, pictures_[hotState_ == 2 ? 3 : 2]);
    if (Shifted())
        PaintKey(p, keys_[kShiftKey], clickColor_, pictures_[3]);
    if (capsLocked_)
        PaintKey(p, keys_[kCapsLockKey], clickColor_, pictures_[3]);

    const bool shifted = Shifted();
    for (int row = 0; row < 2; ++row) {
        const QString now = RowChars(row, shifted), other = RowChars(row, !shifted);
        const int first = row == 0 ? 0 : 12;
        for (int c = 0; c < now.size(); ++c) {
            const QRect r = keys_[size_t(first + c)];
            p.setFont(font());
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(r.adjusted(hasShiftLeft_, hasShiftTop_, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       QString(now[c]));
            p.setFont(shiftFont_);
            p.setPen(shiftColor_);
            p.drawText(r.adjusted(0, noShiftTop_, -noShiftLeft_, 0), Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine,
                       QString(other[c]));
        }
    }
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(keys_[kShiftKey], Qt::AlignCenter, QStringLiteral("Shift"));
    p.drawText(keys_[kCapsLockKey], Qt::AlignCenter, QStringLiteral("Caps Lock"));
    const bool upper = shifted != capsLocked_;
    for (int row = 2; row < 4; ++row) {
        const QString letters = RowChars(row, upper);
        const int first = row == 2 ? 23 : 36;
        for (int c = 0; c < letters.size(); ++c)
            p.drawText(keys_[size_t(first + c)], Qt::AlignCenter, QString(letters[c]));
    }
    p.end();
    QPainter(this).drawPixmap(0, 0, canvas_);
}

// ---- mouse and keys ---------------------------------------------------------------------

void TMyKeypad::Highlight(int index, int state)
{
    if ((index < 0 && hot_ < 0) || (index == hot_ && state == hotState_))
        return;
    hot_ = index;
    hotState_ = index < 0 ? 0 : state;
    update();
}

void TMyKeypad::mouseMoveEvent(QMouseEvent* event)
{
    // A held button keeps the pressed look while it moves.
    Highlight(KeyAt(event->position().toPoint()), event->buttons() & Qt::LeftButton ? 2 : 1);
}

void TMyKeypad::mousePressEvent(QMouseEvent* event)
{
    Highlight(KeyAt(event->position().toPoint()), 2);
}

void TMyKeypad::mouseReleaseEvent(QMouseEvent* event)
{
    const int index = KeyAt(event->position().toPoint());
    Highlight(index, 1);
    if (index < 0)
        return;
    if (index == kShiftKey) {
        onScreenShift_ = !onScreenShift_;
        update();
    } else if (index == kCapsLockKey) {
        // No system key to press here: the pad's own Caps Lock state turns over.
        capsLocked_ = !capsLocked_;
        update();
    } else if (OnKeyPadClick) {
        QChar ch = KeyChar(index);
        OnKeyPadClick(ch);
    }
}

void TMyKeypad::leaveEvent(QEvent*)
{
    Highlight(-1, 0);
}

bool TMyKeypad::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // A key no widget takes climbs through its parents and passes here at each step:
        // Shift is set, not flipped, and Caps Lock turns only once between release and press.
        auto* key = static_cast<QKeyEvent*>(event);
        const bool press = event->type() == QEvent::KeyPress;
        if (watched->isWidgetType() || watched == qApp) {
            if (key->key() == Qt::Key_Shift && !key->isAutoRepeat()) {
                hookReported_ = true;
                hookShift_ = press;
                update();
            } else if (key->key() == Qt::Key_CapsLock) {
                if (press && capsArmed_) {
                    capsLocked_ = !capsLocked_;
                    capsArmed_ = false;
                    update();
                } else if (!press) {
                    capsArmed_ = true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
