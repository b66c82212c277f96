#pragma once
// "可自行分割基类窗口": the base of the interbank windows whose client area the operator splits
// into regions filled with module windows. The tree of regions below plRootArea is written as a
// layout text and read back into the same tree.

#include "bank/frame/usplitpanel.h"

#include "framework/ui/forms/kwforms.h"

#include <QStringList>
#include <QVector>

#include <memory>

class QAction;
class QMenu;

namespace bank {

class TSplitLine;
class TToolBar;
class TToolbarStyle;

// One record of the grid-layout list a layout keeps beside its regions.
struct TGridLayoutItem {
    int Number = 0;
    QString Text;
};

// One saved layout of the operator for this window, numbered from 0 in query order; the
// number is the Tag of its load-menu items.
typedef struct {
    int Number = 0;
    QString Name;
} tmenuitemlist;

class TfrmBaseSplitForm : public TKwForm {
    Q_OBJECT
public:
    // Texts nest at most this deep; a deeper one is refused as malformed.
    static constexpr int kMaxLayoutDepth = 32;

    explicit TfrmBaseSplitForm(QWidget* Owner = nullptr);
    ~TfrmBaseSplitForm() override;

    TSplitPanel* plRootArea;
    TToolBar* tlTradeTool;
    QMenu* SplitPopupMenu;
    QMenu* SplitSetupMenu;
    QMenu* popLayoutSetup;

    // The region menu.
    QAction *mnSplitVe, *mnSplitHi, *mnAppendTopArea, *mnAppendLeftArea, *mnHideSplArea, *mnShowSplArea;
    QAction *mnAlignType, *mnSetIsTabSheet, *mnSplitDelete, *mnRemoveMoudle;
    QMenu *mnSetExpArea, *mnModuleLst;
    QAction *N7, *nmSetCannotExp, *N6;
    QAction *mnSplitSave, *mnSplitLoad, *mnSplitClear, *mniSort, *mniLast, *mniDefault;
    // The split-line menu.
    QAction *mnLockSplit, *mnSplitForQKHide;
    // The layout menu.
    QAction *mnOpenLayoutSet, *mniGrid, *mniBtn, *mniSave, *mniLoad, *mniSortGrid, *mniLoadLast, *mniLoadDefault;
    QAction* ActForcePopDesign;

    bool isDesignMode() const { return designMode_; }
    void SetisDesignMode(bool Value);
    // Reading it lets RefreshModuleMenu build the module items.
    TListModule* ModuleList();
    // The style mniBtn configures, and the one whose button state a layout keeps.
    TToolbarStyle* ToolbarStyle() const { return toolbarStyle_.get(); }
    TToolbarStyle* LayoutToolbarStyle() const { return layoutToolbarStyle_; }
    // Supplied by the descendant.
    QString DefaultLayoutText;
    QString DefaultButtonState;

    QString LayoutToText(QWidget* Region) const;
    // Reads the region expression of Text at Position into Container; Position moves past it.
    // Raises KwError with the system's text on a malformed text; regions built so far stay.
    void LayoutFromText(QWidget* Container, const QString& Text, int& Position);
    // Clears the layout and reads Text into the root region.
    void LoadLayoutText(const QString& Text);

    // False (and a box) when the container is too small; otherwise the three new controls.
    bool SplitArea(QWidget* Container, int Size, TAlign Alignment, TSplitPanel** FixedPanel = nullptr,
                   TSplitPanel** ClientPanel = nullptr, TSplitLine** Line = nullptr);
    TSplitPanel* AppendArea(QWidget* Container, int Size, TAlign Alignment);
    static void SetSplitLineSize(TSplitLine* Line);

    QWidget* CreateSubArea(const QString& ClassName, QWidget* Container);
    void DockModuleInto(QWidget* Window, QWidget* Container);
    TModuleItem* FindModuleItem(const QString& ClassName);

    void ApplyDesignMode(TSplitPanel* Region);
    void AddControlEvent(TSplitPanel* Region);
    void ClearControlEvent(TSplitPanel* Region);

    // "清空布局".
    void mnSplitClearClick();
    void RemoveAllFun();
    void FreeAllSplitArea(QWidget* Region);
    void ReleaseModules(QWidget* Region);
    void UndockModule(QWidget* Window);

    // The region handlers; the region commands fill them in.
    void RememberPopupArea(TSplitPanel* Region, const QPoint& At);
    void CreateSplitEvent(TSplitPanel* Region, bool Horizontal, int Position);
    TSplitPanel* LocalControl() const { return oLocalControl_; }
    QPoint ClickPoint() const { return clickPoint_; }
    QWidget* PopupSplitLine() const { return popupLine_; }

    // Region commands, on the region of the last context-menu click.
    void SplitPopupMenuPopup();
    void SplitSetupMenuPopup(QWidget* Target);
    void mnSplitVeClick();
    void mnSplitHiClick();
    void mnAppendTopAreaClick();
    void mnAppendLeftAreaClick();
    void mnSplitDeleteClick();
    void mnAlignTypeClick();
    void mnHideSplAreaClick(int Tag);
    void nmSetCannotExpClick(int Tag);
    void mnSetIsTabSheetClick();
    void mnRemoveMoudleClick();
    void InsertModule(int Tag);
    void mnLockSplitClick();
    void mnSplitForQKHideClick();
    void BuildModuleMenu(TListModule* List);
    void RefreshModuleMenu();

    // Saved layouts (table tformstate), per window caption and operator.
    QVector<TGridLayoutItem> GridLayouts;
    const QVector<tmenuitemlist>& SavedLayouts() const { return savedLayouts_; }
    // "name|flag|number|flag|" per saved layout.
    const QStringList& SavedLayoutEntries() const { return savedEntries_; }
    QString GridLayoutText() const;
    const QString& LayoutInUse() const { return layoutInUse_; }
    const QString& StartLayoutName() const { return startLayoutName_; }
    const QString& slastLayOut() const { return lastLayout_; }
    void mnSplitSaveClick();
    // The statements of a save, in the order they run: the other defaults cleared, the replaced
    // layout deleted, the layout inserted.
    QStringList SaveLayoutStatements(const QString& Name, bool AsDefault, bool Overwrite) const;
    // Runs them as one block; raises KwError (nothing changed) when it fails.
    void SaveLayoutAs(const QString& Name, bool AsDefault, bool Overwrite);
    // Loads the operator's default layout (the built-in one when he has none); nothing while
    // the load item lists saved layouts.
    void mnSplitLoadClick();
    void LoadDefaultLayout();
    void LoadNamedLayout(int Tag);
    void mniLastClick();
    void mniDefaultClick();
    void RefreshSavedLayouts();
    void mniSortClick();
    void mnOpenLayoutSetClick();
    void popLayoutBtnClick(QWidget* Button);

protected:
    void showEvent(QShowEvent* event) override;
    virtual void FormShow();

private:
    void setupUi();
    void setupMenus();
    QString OwnerWhere() const;
    void ApplyButtonState(const QString& State);
    void ReadGridLayouts(const QString& Text);
    void FinishLoad();
    TSplitLine* NewLine(QWidget* Container);
    TSplitPanel* NewRegion(QWidget* Container, bool DockSite);
    void ReadSubRegion(QWidget* Container, int Index, const QString& Text, int& Position, int Depth);
    void ReadRegion(QWidget* Container, const QString& Text, int& Position, int Depth);
    void LoadTabSheetModules(QWidget* Window, const QString& Text, int& Position);
    bool designMode_ = false;
    bool shown_ = false;
    std::unique_ptr<TListModule> moduleList_;
    std::unique_ptr<TToolbarStyle> toolbarStyle_;
    TToolbarStyle* layoutToolbarStyle_;
    QStringList headerList_;
    QPointer<TSplitPanel> oLocalControl_;
    QPoint clickPoint_;
    QPointer<QWidget> popupLine_;
    bool moduleListRead_ = false;
    QVector<tmenuitemlist> savedLayouts_;
    QStringList savedEntries_;
    QString lastLayout_, lastButtonState_, lastGridLayout_;
    QString startLayoutName_, layoutInUse_;
    QMenu* loadMenu_ = nullptr;
    QMenu* loadMenuLayout_ = nullptr;
};

}  // namespace bank
