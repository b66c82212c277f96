#pragma once
// Takes charge of a tool bar: its look in tab or bar mode, the caption and icon styles, buttons
// that do not fit folded into an overflow menu, and the operator's choice and order of buttons
// kept as a button-state text ("LBL:n;IMG:n;{name;[SP];...}"). Configured buttons carry the
// tag 2010.

#include <QObject>
#include <QPointer>
#include <QToolButton>

class QMenu;

namespace bank {

class TImageList;
class TToolBar;
class TToolButton;
class TfrmToolBarCfg;

constexpr int kConfiguredButtonTag = 2010;

enum class TKwBtnStyle { BtLeftArrow, BtRightArrow, BtDropDown };
enum class TKwCaptionStyle { stShow, stRightShow, stHide };
enum class TKwIconStyle { icSmall, icBig };

// The small arrow button of the scroll panels.
class TKwSubButton : public QToolButton {
    Q_OBJECT
public:
    explicit TKwSubButton(QWidget* Parent = nullptr);
    TKwBtnStyle BtnStyle() const { return style_; }
    void SetBtnStyle(TKwBtnStyle Style);
    QPoint Offset() const { return offset_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TKwBtnStyle style_ = TKwBtnStyle::BtLeftArrow;
    QPoint offset_{8, 7};
};

class TToolbarStyle : public QObject {
    Q_OBJECT
public:
    explicit TToolbarStyle(QObject* Owner = nullptr);
    ~TToolbarStyle() override;

    void BindToolBar(TToolBar* Bar, bool TabMode);
    TToolBar* Bar() const { return bar_; }
    bool TabMode() const { return tabMode_; }

    TImageList* SmallImg = nullptr;
    TImageList* BigImg = nullptr;
    TKwCaptionStyle CaptionStyle() const { return captionStyle_; }
    void SetCaptionStyle(TKwCaptionStyle Style);
    TKwIconStyle IconStyle() const { return iconStyle_; }
    void SetIconStyle(TKwIconStyle Style);
    QString buttonState() const { return buttonState_; }
    // Stores the text and applies it to the bar (an empty text only is stored).
    void SetButtonState(const QString& State);
    // Stores the text without applying it, as the configuration dialog hands it back.
    void StoreButtonState(const QString& State) { buttonState_ = State; }
    int ActiveIndex() const;
    void SetActiveIndex(int Index);

    void AdjustHeight();
    void BarResize();
    void ShowConfigDialog();
    bool DialogRunning() const { return dialogRunning_; }

    QWidget* HostPanel() const { return hostPanel_; }
    QWidget* ScrollPanel() const { return scrollPanel_; }
    TKwSubButton* OverflowButton() const { return subButtons_[3]; }
    QMenu* PopupMenu() const { return popupMenu_; }
    QMenu* OverflowMenu() const { return overflowMenu_; }
    // Fills the overflow menu with the buttons that do not show whole.
    void BuildOverflowMenu();
    TfrmToolBarCfg* ConfigDialog();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool HasButtonImages() const;
    // The two styles set on the bar, laid out by the caller.
    void ApplyStyles(TKwCaptionStyle Caption, TKwIconStyle Icon);
    void ApplyButtonList(const QString& State);
    QPointer<TToolBar> bar_;
    bool tabMode_ = false;
    TKwCaptionStyle captionStyle_ = TKwCaptionStyle::stHide;
    TKwIconStyle iconStyle_ = TKwIconStyle::icSmall;
    QString buttonState_;
    QPointer<QWidget> hostPanel_;
    QPointer<QWidget> scrollPanel_;
    TKwSubButton* subButtons_[4] = {};
    QMenu* popupMenu_;
    QMenu* unusedMenu_;
    QMenu* overflowMenu_;
    TfrmToolBarCfg* dialog_ = nullptr;
    bool dialogRunning_ = false;
};

}  // namespace bank
