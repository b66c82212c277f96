#pragma once
// TTnMenu: the skinned side menu bar. A column of group buttons; resting on one for 400 ms
// opens its panel of item buttons beside it. Drawn entirely from skin pictures.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QTimer;
class TTnMenuSecond;

// Colours as the skin gives them, in blue-green-red order.
inline QColor BgrColor(unsigned bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

class TTnMenuBtn {
public:
    enum class TState : quint8 { Normal, Over, Down, Disabled };
    int Top = 0, Left = 0, Width = 0, Height = 0;
    QFont Font;
    bool Visible = true;
    QString Caption;
    QImage ImageNormal, ImageDown, ImageOver, ImageIcon, ImageIconOver;
    std::function<void()> OnClick;
    TState State = TState::Normal;
    bool Hover = false;
    TTnMenuSecond* Panel = nullptr;  // first-level buttons only
    QRect Rect() const { return QRect(Left, Top, Width, Height); }
    void Paint(QPainter& p) const;
    void SetHover(bool on);
};

class TTnMenuSecond : public QWidget {
    Q_OBJECT
public:
    explicit TTnMenuSecond(QWidget* parent);
    ~TTnMenuSecond() override;
    QImage PngBkgrd;
    TTnMenuBtn* PngBtn = nullptr;
    void SetPngBkgrd(const QImage& img);
    TTnMenuBtn* AddButton(const QString& caption, const QImage& normal, const QImage& over);
    const std::vector<std::unique_ptr<TTnMenuBtn>>& Buttons() const { return buttons_; }
    std::function<void()> OnLeave;
    std::function<void(TTnMenuBtn*)> OnItemClicked;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    std::vector<std::unique_ptr<TTnMenuBtn>> buttons_;
    TTnMenuBtn* pressed_ = nullptr;
};

class TTnMenu : public QWidget {
    Q_OBJECT
public:
    explicit TTnMenu(QWidget* parent);
    ~TTnMenu() override;

    QImage PngBkgrd, PngNormal, PngOver, PngDown;
    int ItemsCount() const { return int(buttons_.size()); }
    // Hover delay before a panel opens (ms).
    int ShowDelayMs = 400;

    // A group button with its (empty) panel of items.
    TTnMenuSecond* AddGroup(const QString& caption, const QImage& icon, const QImage& iconOver, const QImage& panelBkgrd);
    void ScrollUp();
    void ScrollDown();
    void ShowPanel(TTnMenuBtn* button);
    void HidePanel(TTnMenuBtn* button);
    const std::vector<std::unique_ptr<TTnMenuBtn>>& Groups() const { return buttons_; }
    TTnMenuBtn* Current() const { return current_; }
    int ScrollPos() const { return scrollPos_; }
    // Runs the hover update for a pointer position in bar coordinates.
    void UpdateHover(const QPoint& pos);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void ItemClicked(TTnMenuBtn* item);
    void Relayout();
    bool InsideWithPanel(TTnMenuBtn* b, const QPoint& pos) const;

    std::vector<std::unique_ptr<TTnMenuBtn>> buttons_;
    std::vector<QPointer<TTnMenuSecond>> panels_;
    TTnMenuBtn* current_ = nullptr;
    QTimer* showTimer_ = nullptr;
    int scrollMax_ = 0, scrollPos_ = 0, scrollStep_ = 1;
};

void TileImage(QPainter& p, const QRect& rect, const QImage& img);
