#pragma once
// A region's set of module windows: one page per module with its tab hidden, and one check
// button per module on a bar above, which brings its page to the front. Buttons that do not fit
// scroll behind two arrows and two drop-downs listing the hidden ones.

#include "bank/frame/udatamd.h"
#include "framework/ui/forms/windowmessages.h"

#include <QFrame>
#include <QHash>
#include <QPointer>
#include <QTabWidget>

class QMenu;

namespace bank {

class TKwSubButton;
class TToolBar;
class TToolButton;
class TToolbarStyle;

class TkwSubPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TkwSubPageControl(QWidget* Parent = nullptr);
    int InternalIndex = 0;
};

class TKwTabSheet : public QFrame {
    Q_OBJECT
public:
    explicit TKwTabSheet(QWidget* Parent = nullptr);
    ~TKwTabSheet() override;

    TToolBar* ToolBar() const { return toolBar_; }
    TkwSubPageControl* PageControl() const { return pages_; }
    TToolbarStyle* Style() const { return style_; }
    QWidget* ScrollPanel() const { return scrollPanel_; }
    TKwSubButton* ScrollButton(int Index) const { return scrollButtons_[Index]; }
    QMenu* HiddenButtonsMenu() const { return hiddenMenu_; }

    TImageList* Images() const;
    void SetImages(TImageList* Images);
    TToolButton* LocalBtn() const;
    int ModuleCount() const;
    int ActiveIndex() const;
    void SetActiveIndex(int Index);

    virtual void DockClientAdded(QWidget* Client, int TabIndex);
    virtual void DockClientRemoved(QWidget* Client);
    void ReleaseAllModules();

    TToolButton* ButtonOf(const QWidget* Form) const;
    int ModuleIconIndex(QWidget* Form);
    void ModuleButtonClick(TToolButton* Button);
    // Button row scrolling.
    void ShowButtonsThatFit();
    void UpdateScrollPanel();
    void UpdateScrollButtons();
    void ScrollButtonClick(bool Left);
    void ShowHiddenButtonsMenu(bool Left, bool Popup = true);
    void MakeButtonVisible(TToolButton* Button, bool Click);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupUi();
    int RowWidth() const;
    QPointer<TImageList> images_;
    TImageList* ownImages_;
    QHash<QString, int> iconIndexes_;
    TToolBar* toolBar_;
    TkwSubPageControl* pages_;
    TToolbarStyle* style_;
    QWidget* scrollPanel_;
    TKwSubButton* scrollButtons_[4];
    QMenu* hiddenMenu_;
    bool releasing_ = false;
};

void AddModuleForm(TKwTabSheet* Sheet, QWidget* Form);
void ActivateModuleForm(TKwTabSheet* Sheet, QWidget* Form);
// The module behind button Index; raises "获取模块越界" outside the buttons.
QWidget* GetModuleForm(TKwTabSheet* Sheet, int Index);
void ReleaseModuleForm(TKwTabSheet* Sheet, QWidget* Form);
QWidget* GetActiveModuleForm(TKwTabSheet* Sheet);

// Puts the tab sheet into the frame-class registry once.
void RegisterTabSheetClass();

}  // namespace bank
