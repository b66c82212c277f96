#pragma once
// TMyKeypad: the painted on-screen keyboard of the login window's password (49 keys in four
// rows). Its rows can be rotated at random before a showing; it follows the real Shift and
// Caps Lock keys through the application's key events.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <array>
#include <functional>

class TMyKeypad : public QWidget {
    Q_OBJECT
public:
    static constexpr int kKeyCount = 49;
    static constexpr int kShiftKey = 11;
    static constexpr int kCapsLockKey = 22;

    explicit TMyKeypad(QWidget* parent = nullptr);
    ~TMyKeypad() override;

    // The process-wide character table: rows 0 to 3, unshifted and shifted.
    static QString RowChars(int row, bool shifted);
    // Where the shuffle's random numbers come from: a number from 0 to bound - 1.
    static void SetRandomSource(std::function<int(int bound)> source);
    // Rotates each row's characters (both shift states together) left by a random count.
    void Shuffle();

    int KeyAt(const QPoint& point) const;
    // The character of a character key in the current shift state (null for Shift, Caps Lock).
    QChar KeyChar(int index) const;
    QRect KeyRect(int index) const { return keys_[size_t(index)]; }

    bool Shifted() const;
    bool CapsLocked() const { return capsLocked_; }
    bool AutoFitSize() const { return autoFit_; }
    void SetAutoFitSize(bool on);
    bool AtOnceRePaint() const { return atOnce_; }
    void SetAtOnceRePaint(bool on);
    bool UsePicture() const { return usePicture_; }
    void SetUsePicture(bool on);
    QFont ShiftFont() const { return shiftFont_; }
    void SetShiftFont(const QFont& f);
    QColor ShiftFontColor() const { return shiftColor_; }
    bool KeyRounded() const { return rounded_; }
    void SetKeyRounded(bool on);
    int RoundSize() const { return roundSize_; }
    void SetRoundSize(int v);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int v);
    QColor BorderColor() const { return borderColor_; }
    void SetBorderColor(const QColor& c);
    QColor BackgroundColor() const { return backColor_; }
    void SetBackgroundColor(const QColor& c);
    QColor NormalKeyColor() const { return normalColor_; }
    void SetNormalKeyColor(const QColor& c);
    QColor MoveKeyColor() const { return moveColor_; }
    void SetMoveKeyColor(const QColor& c);
    QColor ClickKeyColor() const { return clickColor_; }
    void SetClickKeyColor(const QColor& c);
    // Pictures: background, normal, hover, pressed; an empty one switches UsePicture off.
    void SetPicture(int which, const QImage& picture);
    int LetterKeyWidth() const { return letterW_; }
    void SetLetterKeyWidth(int v);
    int LetterKeyHeight() const { return letterH_; }
    void SetLetterKeyHeight(int v);
    int NumberKeyWidth() const { return numberW_; }
    void SetNumberKeyWidth(int v);
    int NumberKeyHeight() const { return numberH_; }
    void SetNumberKeyHeight(int v);
    int ShiftKeyWidth() const { return shiftW_; }
    void SetShiftKeyWidth(int v);
    int ShiftKeyHeight() const { return numberH_; }
    int CapsLockKeyWidh() const { return numberW_ + shiftW_ + spaceW_; }
    int CapsLockKeyHeight() const { return numberH_; }
    int SpaceWidth() const { return spaceW_; }
    void SetSpaceWidth(int v);
    int SpaceHeight() const { return spaceH_; }
    void SetSpaceHeight(int v);
    int LetterKeyLeft() const { return letterLeft_; }
    void SetLetterKeyLeft(int v);
    int NumberKeyLeft() const { return numberLeft_; }
    void SetNumberKeyLeft(int v);
    int KeyPadTop() const { return top_; }
    void SetKeyPadTop(int v);
    int HasShiftOffsetLeft() const { return hasShiftLeft_; }
    void SetHasShiftOffsetLeft(int v);
    int HasShiftOffsetTop() const { return hasShiftTop_; }
    void SetHasShiftOffsetTop(int v);
    int NoShiftOffsetLeft() const { return noShiftLeft_; }
    void SetNoShiftOffsetLeft(int v);
    int NoShiftOffsetTop() const { return noShiftTop_; }
    void SetNoShiftOffsetTop(int v);

    // Called with the clicked key's character.
    std::function<void(QChar& ch)> OnKeyPadClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Changed();
    void Layout();
    void Highlight(int index, int state);
    void PaintKey(QPainter& p, const QRect& r, const QColor& colour, const QImage& picture) const;

    std::array<QRect, kKeyCount> keys_{};
    int hot_ = -1;
    int hotState_ = 0;  // 1 hover, 2 pressed
    bool onScreenShift_ = false;
    bool hookShift_ = false;
    bool hookReported_ = false;
    bool capsLocked_ = false;
    bool capsArmed_ = true;

    bool autoFit_ = true, atOnce_ = true, usePicture_ = false, rounded_ = false;
    QFont shiftFont_;
    QColor shiftColor_{180, 180, 180};
    int roundSize_ = 4, borderWidth_ = 1;
    QColor borderColor_{180, 224, 255}, backColor_{241, 250, 255}, normalColor_{233, 243, 255}, moveColor_{229, 246, 254},
        clickColor_{190, 224, 249};
    std::array<QImage, 4> pictures_;
    int letterW_ = 23, letterH_ = 23, numberW_ = 25, numberH_ = 25, shiftW_ = 40, spaceW_ = 1, spaceH_ = 1;
    int letterLeft_ = 10, numberLeft_ = 4, top_ = 3;
    int hasShiftLeft_ = 3, hasShiftTop_ = 8, noShiftLeft_ = 3, noShiftTop_ = 2;
    QPixmap canvas_;
};
