#pragma once
// "可自行分割基类窗口": the base of the interbank windows whose client area the operator splits
// into regions filled with module windows. The tree of regions below plRootArea is written as a
// layout text and read back into the same tree.

#include "bank/frame/usplitpanel.h"

#include "framework/ui/forms/kwforms.h"

#include <QStringList>

#include <memory>

class QMenu;

namespace bank {

class TSplitLine;
class TToolBar;
class TToolbarStyle;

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

    bool isDesignMode() const { return designMode_; }
    void SetisDesignMode(bool Value);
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

protected:
    void showEvent(QShowEvent* event) override;
    virtual void FormShow();

private:
    void setupUi();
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
};

}  // namespace bank
