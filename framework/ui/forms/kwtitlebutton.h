#pragma once
// A caption button painted by the skinned form itself: normal, down or hover picture over the
// caption fill; it fires only when the press and the release both land on it.

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>

class QImage;
#include <QMenu>
class QPainter;
class TKwForm;

// Hit-test results the form and its buttons pass along.
enum : int {
    HTNOWHERE = 0,
    HTCLIENT = 1,
    HTCAPTION = 2,
    HTMINBUTTON = 8,
    HTMAXBUTTON = 9,
    HTCLOSE = 20,
    HTTITLEBUTTON = 678
};

class TKwTitleButton : public QObject {
    Q_OBJECT
public:
    enum State { Normal = 0, Down = 1, Hover = 2 };

    explicit TKwTitleButton(TKwForm* owner);

    QColor Color;
    const QImage* PngHover = nullptr;
    const QImage* PngNormal = nullptr;
    const QImage* PngDown = nullptr;
    QPointer<QMenu> PopupMenu;
    int RightMargin = 66;
    bool Visible = false;
    std::function<void(TKwTitleButton*)> OnClick;
    int Width = 25;
    int Height = 18;

    State state() const { return state_; }
    bool pressed() const { return pressed_; }
    // Form coordinates; the right edge and bottom excluded.
    QRect GetButtonRect() const;
    bool ContainsPoint(const QPoint& formPoint) const;

    void Paint(QPainter* canvas) const;
    // Hooks the form runs for every hit test, press and release, in button order.
    void NCHitTest(const QPoint& formPoint, int& result);
    void NCMouseDown(const QPoint& formPoint);
    void MouseUp(const QPoint& formPoint);

private:
    void SetState(State s);
    TKwForm* form_;
    State state_ = Normal;
    bool pressed_ = false;
    int frameOffset_;
};
