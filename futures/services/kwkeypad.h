#pragma once
// The key pad of the futures entry forms: a small button inside the right end of a bound price
// or amount edit drops a painted pad of keys just below it, floating above the form; a click on
// a key types into the edit. Special values: 08 backspace, FA clear, FB "0", FC OK (hides the
// pad and sends Enter); any other value is typed character by character ("全" is FD, which the
// host hears through OnKeyPadClick).

#include "framework/ui/pickers/baseedit.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

class QToolButton;

namespace futures {

enum class TKeyPadKind { kpkPrice, kpkAmount, kpkCustom };

struct TKeyPadKey {
    QString Caption;  // at most 4 characters
    QString Value;    // at most 4 characters
};

// The values of the special keys.
namespace keypad {
inline const QString kBack = QString(QChar(0x08));
inline const QString kClear = QString(QChar(0xFA));
inline const QString kZero = QString(QChar(0xFB));
inline const QString kOk = QString(QChar(0xFC));
inline const QString kAll = QString(QChar(0xFD));
}  // namespace keypad

class TKwKeyPad;

// The button inside the bound edit that toggles the pad; no tab stop.
class TKwKeyButton : public QWidget {
    Q_OBJECT
public:
    explicit TKwKeyButton(TKwKeyPad* pad);
    QToolButton* Button() const { return button_; }

private:
    QToolButton* button_;
};

class TKwKeyPad : public QWidget {
    Q_OBJECT
public:
    explicit TKwKeyPad(QWidget* parent = nullptr);
    ~TKwKeyPad() override;

    void LoadKeys(const QList<TKeyPadKey>& Keys);
    void AddKey(const TKeyPadKey& Key);
    const QList<TKeyPadKey>& Keys() const { return keys_; }

    bool AutoFitSize() const { return autoFit_; }
    void SetAutoFitSize(bool On);
    bool AtOnceRePaint = true;
    bool KeyRounded() const { return rounded_; }
    void SetKeyRounded(bool On);
    int RoundSize() const { return roundSize_; }
    void SetRoundSize(int N);  // forced into 1..8
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int N);  // forced into 0..8
    QColor BorderColor{180, 224, 255};
    QColor BackgroundColor{241, 250, 255};
    QColor NormalKeyColor{233, 243, 255};
    QColor MoveKeyColor{238, 212, 230};
    QColor ClickKeyColor{190, 224, 249};
    // Values of 0 or less are ignored.
    void SetKeyWidth(int N);
    void SetKeyHeight(int N);
    void SetSpaceWidth(int N);
    void SetSpaceHeight(int N);
    void SetKeyPadLeft(int N);
    void SetKeyPadTop(int N);
    int KeyWidth() const { return keyWidth_; }
    int KeyHeight() const { return keyHeight_; }
    // 0 or less raises "每行按键个数必须大于零!" and keeps the layout.
    void SetKeyNumPerLine(int N);
    int KeyNumPerLine() const { return perLine_; }
    TKeyPadKind KeyPadKind() const { return kind_; }
    void SetKeyPadKind(TKeyPadKind Kind);
    int RightSpace() const { return rightSpace_; }
    void SetRightSpace(int N);
    TBcCustomEdit* Edit() const { return edit_; }
    void SetEdit(TBcCustomEdit* Edit);
    // Shows (with a bound edit) or hides the floating pad.
    void SetPadVisible(bool On);
    bool PadVisible() const { return isVisible(); }
    TKwKeyButton* KeyButton() const { return button_; }

    std::function<void(const QString& Value)> OnKeyPadClick;

    // The key under a point of the pad, -1 for none; the key under the mouse and whether it is
    // pressed.
    int KeyAt(const QPoint& At) const;
    int MarkedKey() const { return marked_; }
    bool MarkedPressed() const { return pressed_; }
    QRect KeyRect(int Index) const;
    // The pad's size for its keys.
    QSize FitSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Changed();
    void Fit();
    void Render();
    void PlaceButton();
    void Release();
    void Press(const QString& Value);
    void Mark(int Index, bool Pressed);
    bool IsOwnPart(QObject* Object) const;

    QList<TKeyPadKey> keys_;
    QList<QRect> rects_;
    QPixmap bitmap_;
    // Plain pointers, dropped when the edit goes: events of an edit being destroyed only compare them.
    TBcCustomEdit* edit_ = nullptr;
    QObject* inner_ = nullptr;
    QMetaObject::Connection editGone_;
    TKwKeyButton* button_;
    TKeyPadKind kind_ = TKeyPadKind::kpkPrice;
    bool autoFit_ = true, rounded_ = false;
    int roundSize_ = 4, borderWidth_ = 1;
    int keyWidth_ = 25, keyHeight_ = 25, spaceWidth_ = 4, spaceHeight_ = 4, left_ = 8, top_ = 8;
    int perLine_ = 4, rightSpace_ = 0;
    int marked_ = -1;
    bool pressed_ = false;
    bool filtering_ = false;
};

// The built-in keys of a kind (none for kpkCustom).
QList<TKeyPadKey> KeyPadLayout(TKeyPadKind Kind);

}  // namespace futures
