#pragma once
// A region of a split form: optionally a title bar that collapses it, a design-mode guide line
// under the mouse, and a double click reported as a request to split. Also the list of module
// windows a split form may insert.

#include "bank/frame/controlalign.h"
#include "bank/frame/ubaseform.h"
#include "bank/frame/ubaseframe.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QScrollBar;
class QTimer;

namespace bank {

class TSplitLine;

// Regions and lines made by splitting carry this tag.
constexpr qint64 kSplitTag = 2009061211;

enum class TAreaType { ATSplit, ATTop, ATLeft };

// The orientation of the design-mode guide line, shared by every region.
bool SplitGuideHorizontal();
void SetSplitGuideHorizontal(bool Horizontal);

class TSplitPanel : public QWidget, public TAlignHost {
    Q_OBJECT
public:
    static constexpr int kTitleHeight = 17;
    explicit TSplitPanel(QWidget* Parent = nullptr);
    ~TSplitPanel() override;

    bool AlignTop = true;
    bool CanExpand = true;
    QString Caption() const { return caption_; }
    void SetCaption(const QString& Caption);
    bool Expanded() const { return height() > titleHeight_ + borderWidth_; }
    void SetExpanded(bool Expanded) { ToggleExpanded(Expanded); }
    void ToggleExpanded(bool Collapse);
    void SetAlign(TAlign Align);
    bool ExpanMode() const { return expanMode_; }
    void SetExpanMode(bool On);
    bool isDesignMode() const { return designMode_; }
    void SetisDesignMode(bool On);
    TAreaType AreaType() const { return areaType_; }
    void SetAreaType(TAreaType Type);
    // A multi-region area scrolls regions that pass its edge into view.
    bool AutoScroll() const { return autoScroll_; }
    QScrollBar* ScrollBar() const { return scrollBar_; }
    QPoint AlignScrollOffset() const override;
    void AlignedExtent(const QSize& Extent) override;
    bool IsMouseIn() const { return !mouseOutside_ && hasFocus(); }
    int TitleHeight() const { return titleHeight_; }
    int BorderWidth() const { return borderWidth_; }
    int ExpandedHeight() const { return expandedHeight_; }
    int ModuleCount = 0;
    QPointer<TSplitLine> mySplit;
    QPointer<QMenu> pSplitPopMenu;
    QPointer<QMenu> pSplSetUpMenu;
    QPixmap Glyph;
    QMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(QMenu* Menu) { popupMenu_ = Menu; }

    std::function<void()> OnTitleClick;
    std::function<void(TSplitPanel* Sender, bool Horizontal, int Position)> OnCreateSplitEvent;
    std::function<void(TSplitPanel* Sender, const QPoint& At)> OnContextPopup;

    static const QString& DesignHint();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void PaintTitle(class QPainter& p);
    void UpdateMargins();
    QString caption_;
    QPointer<QMenu> popupMenu_;
    QPoint mouse_;
    bool mouseOutside_ = true;
    bool destroying_ = false;
    bool collapsing_ = false;
    bool designMode_ = false;
    bool expanMode_ = false;
    bool autoScroll_ = false;
    bool doubleClicked_ = false;
    int titleHeight_ = 0;
    int borderWidth_ = 0;
    int expandedHeight_;
    TAlign ownAlign_ = TAlign::alNone;
    TAreaType areaType_ = TAreaType::ATSplit;
    QTimer* clickTimer_;
    QScrollBar* scrollBar_ = nullptr;
};

// A module window the split form can insert: the frame that names it and the form hosting it.
class TModuleItem {
public:
    TModuleItem(TBaseFrame* Module, TfrmBaseForm* Form, QString Name, bool Ok = true);
    ~TModuleItem();
    TModuleItem(const TModuleItem&) = delete;
    TModuleItem& operator=(const TModuleItem&) = delete;
    TBaseFrame* objModule() const { return module_; }
    TfrmBaseForm* objSplitSubForm() const { return form_; }
    const QString& sName() const { return name_; }
    bool isOk;
    int ImageIndex() const;

private:
    QPointer<TBaseFrame> module_;
    QPointer<TfrmBaseForm> form_;
    QString name_;
};

class TListModule {
public:
    TModuleItem* Add(TBaseFrame* Module, TfrmBaseForm* Form, const QString& Name, bool Ok = true);
    int Count() const { return int(items_.size()); }
    TModuleItem* Items(int Index) const { return items_.at(size_t(Index)).get(); }
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TModuleItem>> items_;
};

}  // namespace bank
