#pragma once
// The tool bar the frame's styles take charge of: buttons in a row from the left in list order,
// hidden buttons taking no room, each with a component tag, a kind, an image index and, for
// grouped check buttons, one of the group down at a time.

#include "bank/frame/udatamd.h"

#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QMenu;
class TPanel;

namespace bank {

enum class TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator };

class TToolButton : public QToolButton {
    Q_OBJECT
public:
    explicit TToolButton(QWidget* Parent = nullptr);
    TToolButtonStyle Style() const { return style_; }
    void SetStyle(TToolButtonStyle Style);
    bool Grouped = false;
    bool AutoSize = true;
    int ImageIndex = -1;
    QPointer<QWidget> LinkedForm;
    QPointer<QMenu> DropdownMenu;
    QString Caption() const { return text(); }
    void SetCaption(const QString& Caption) { setText(Caption); }
    bool Down() const { return isChecked(); }
    void SetDown(bool Down);
    // The click the bar's user sees: handlers run, a grouped check button goes down.
    void Click();

private:
    TToolButtonStyle style_ = TToolButtonStyle::tbsButton;
};

class TToolBar : public QWidget {
    Q_OBJECT
public:
    explicit TToolBar(QWidget* Parent = nullptr);

    QList<TToolButton*> Buttons() const;
    int ButtonCount() const { return int(buttons_.size()); }
    TToolButton* Button(int Index) const { return buttons_.value(Index); }
    int IndexOf(TToolButton* Button) const { return int(buttons_.indexOf(Button)); }
    // Puts a button on the bar before the first visible button whose left is at or past Left
    // (at the end when none is), as a button dropped at that point lands.
    void InsertButton(TToolButton* Button, int Left);
    // Takes a button off the bar without freeing it.
    void TakeButton(TToolButton* Button);
    // Puts the bar's buttons in this order at once (buttons not named leave the bar unfreed).
    void SetButtons(const QList<TToolButton*>& Ordered);

    TImageList* Images() const { return images_; }
    void SetImages(TImageList* Images);
    void SetImagesNoLayout(TImageList* Images) { images_ = Images; }
    bool ShowCaptions = true;
    bool List = false;  // captions at the right of the images
    int ButtonHeight() const { return buttonHeight_; }
    void SetButtonHeight(int Height);
    void SetButtonHeightNoLayout(int Height) { buttonHeight_ = Height; }
    // Lays the visible buttons out from the left.
    void Relayout();
    std::function<void()> OnResize;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void ButtonClicked(TToolButton* Button);
    void Adopt(TToolButton* Button);
    QList<QPointer<TToolButton>> buttons_;
    QPointer<TImageList> images_;
    int buttonHeight_ = 22;
    bool laying_ = false;
};

// The frames' bottom rows are made of these: a panel added to Row holding one 22 px tool bar,
// each named; and a button put at a bar's end.
TPanel* AddToolBarPanel(QWidget* Parent, QHBoxLayout* Row, const char* Name, TToolBar*& Bar, const char* BarName);
TToolButton* AddToolBarButton(TToolBar* Bar, const char* Name, const QString& Caption);

}  // namespace bank
