/*
 * Implements a region that lays out its aligned children, paints itself and turns mouse events
 * into collapsing, guide-line changes or split requests. The title and border sizes chosen by
 * SetExpanMode feed the margins, the collapsed height and the title's click area, so they must
 * change together. For scrolling areas, AlignedExtent receives the extent of the children, sets up
 * the scroll bar from it, and AlignScrollOffset hands the bar's value back for the next alignment.
 * The guide's orientation is one variable shared by all regions, whereas the mouse position
 * belongs to each.
 */
#include "bank/frame/usplitline.h"
#include "bank/frame/usplitpanel.h"

#include "framework/ui/business/banklists.h"
#include "bank/frame/ubaseform.h"
#include "bank/frame/ubaseframe.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace bank {
namespace {

bool guideHorizontal = false;

}  // namespace

bool SplitGuideHorizontal()
{
    return guideHorizontal;
}

// Only stores the value; whoever changes it has to repaint the regions, as the click timer does.
void SetSplitGuideHorizontal(bool Horizontal)
{
    guideHorizontal = Horizontal;
}

const QString& TSplitPanel::DesignHint()
{
    static const QString hint = QStringLiteral(
        "单击：变换分隔线；\r\n双击：执行分隔；\r\n右击或Shift+Ctrl+D：弹出功能菜单；");
    return hint;
}

TSplitPanel::TSplitPanel(QWidget* Parent) : QWidget(Parent), expandedHeight_(height())
{
    // Qt does not clear the background with this attribute, so each normal path through paintEvent
    // has to fill the whole rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setToolTip(DesignHint());
    // A click waits one double-click interval for its second click, on a timer the region owns.
    clickTimer_ = new QTimer(this);
    clickTimer_->setSingleShot(true);
    clickTimer_->setInterval(QApplication::doubleClickInterval());
    connect(clickTimer_, &QTimer::timeout, this, [this] {
        if (doubleClicked_ || destroying_)
            return;
        SetSplitGuideHorizontal(!SplitGuideHorizontal());
        if (QWidget* top = window())
            for (TSplitPanel* p : top->findChildren<TSplitPanel*>())
                p->update();
        // findChildren leaves out the window itself, so a region that is its own window needs this
        // extra update.
        update();
    });
}

TSplitPanel::~TSplitPanel()
{
    destroying_ = true;
    clickTimer_->stop();
    // The bar is a child widget and is freed by the QWidget destructor; only the pointer is
    // dropped here.
    scrollBar_ = nullptr;
}

void TSplitPanel::SetCaption(const QString& Caption)
{
    caption_ = Caption;
    update();
}

void TSplitPanel::SetAlign(TAlign Align)
{
    // Remembers the alignment asked for, because ToggleExpanded changes the effective one through
    // bank::SetAlign and later needs this value to restore alClient.
    ownAlign_ = Align;
    bank::SetAlign(this, Align);
}

void TSplitPanel::UpdateMargins()
{
    // A shown scroll bar takes its strip off the regions' room.
    const bool bar = scrollBar_ && !scrollBar_->isHidden();
    const int thickness = bar ? scrollBar_->sizeHint().width() : 0;
    const bool vertical = bar && scrollBar_->orientation() == Qt::Vertical;
    // In expand mode the border is 1 and the title 17, so the top margin is 18; a shown vertical
    // bar 16 wide makes the right margin 17.
    setContentsMargins(borderWidth_, titleHeight_ + borderWidth_, borderWidth_ + (vertical ? thickness : 0),
                       borderWidth_ + (bar && !vertical ? thickness : 0));
    RealignControls(this);
}

void TSplitPanel::SetExpanMode(bool On)
{
    expanMode_ = On;
    if (!On)
        CanExpand = false;
    // Both sizes must be set before UpdateMargins, which reads them and realigns the children.
    borderWidth_ = On ? 1 : 0;
    titleHeight_ = On ? kTitleHeight : 0;
    UpdateMargins();
    update();
}

void TSplitPanel::SetisDesignMode(bool On)
{
    designMode_ = On;
    if (On) {
        setToolTip(DesignHint());
        QWidget* first = FirstChildControl(this);
        // The menu is chosen from the first child as it is now; children added later do not change
        // it until this is called again.
        popupMenu_ = first && TagOf(first) == kSplitTag ? pSplSetUpMenu : pSplitPopMenu;
    } else {
        setToolTip(QString());
        popupMenu_ = nullptr;
    }
    update();
}

void TSplitPanel::SetAreaType(TAreaType Type)
{
    areaType_ = Type;
    autoScroll_ = Type != TAreaType::ATSplit;
    // The member is nulled before the old bar is deleted, so code reached during the deletion sees
    // no bar.
    delete std::exchange(scrollBar_, nullptr);
    if (autoScroll_) {
        scrollBar_ = new QScrollBar(Type == TAreaType::ATTop ? Qt::Vertical : Qt::Horizontal, this);
        scrollBar_->setObjectName(QStringLiteral("ScrollBar"));
        SetInternalControl(scrollBar_);
        scrollBar_->hide();
        // Scrolling moves the children by realigning them, with the new value read through
        // AlignScrollOffset.
        connect(scrollBar_, &QScrollBar::valueChanged, this, [this] { RealignControls(this); });
    }
    UpdateMargins();
}

QPoint TSplitPanel::AlignScrollOffset() const
{
    if (!scrollBar_ || scrollBar_->isHidden())
        return {};
    return scrollBar_->orientation() == Qt::Vertical ? QPoint(0, scrollBar_->value()) : QPoint(scrollBar_->value(), 0);
}

void TSplitPanel::AlignedExtent(const QSize& Extent)
{
    if (!scrollBar_)
        return;
    const bool vertical = scrollBar_->orientation() == Qt::Vertical;
    const int thickness = scrollBar_->sizeHint().width();
    // Measured without the bar's own strip taken off, so showing the bar does not change the room
    // it is compared with.
    const QRect inner = rect().adjusted(borderWidth_, titleHeight_ + borderWidth_, -borderWidth_, -borderWidth_);
    const int view = vertical ? inner.height() : inner.width();
    const int reach = vertical ? Extent.height() : Extent.width();
    const bool needed = reach > view;
    // While the region is not visible its bar reports not visible either, whatever its own flag,
    // so the comparison counts only on a visible region.
    if (needed != scrollBar_->isVisible() && isVisible()) {
        scrollBar_->setVisible(needed);
        // Changes the margins and realigns the children, so the range is not set from an Extent
        // laid out with the old margins.
        UpdateMargins();
        return;
    }
    // With 300 pixels of view and children reaching 420, the bar runs from 0 to 120.
    scrollBar_->setRange(0, std::max(0, reach - view));
    scrollBar_->setPageStep(std::max(1, view));
    if (vertical)
        scrollBar_->setGeometry(inner.right() + 1 - thickness, inner.top(), thickness, inner.height());
    else
        scrollBar_->setGeometry(inner.left(), inner.bottom() + 1 - thickness, inner.width(), thickness);
    scrollBar_->raise();
}

void TSplitPanel::ToggleExpanded(bool Collapse)
{
    if (!CanExpand || !expanMode_)
        return;
    // Keeps resizeEvent from recording the interim heights of this change as expandedHeight_.
    collapsing_ = true;
    const int collapsed = titleHeight_ + borderWidth_;
    if (Collapse) {
        expandedHeight_ = std::max(expandedHeight_, height());
        // A client-aligned region would be stretched over the free space again, so it is docked to
        // an edge while collapsed.
        if (AlignOf(this) == TAlign::alClient)
            bank::SetAlign(this, AlignTop ? TAlign::alTop : TAlign::alBottom);
        resize(width(), collapsed);
    } else {
        resize(width(), expandedHeight_);
        if (ownAlign_ == TAlign::alClient)
            bank::SetAlign(this, TAlign::alClient);
    }
    if (parentWidget())
        RealignControls(parentWidget());
    collapsing_ = false;
    update();
}

void TSplitPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Too small a height would hide the title bar.
    const int least = titleHeight_ + borderWidth_;
    // The nested resize triggers this handler once more, where the height equals the minimum and
    // the recursion ends.
    if (height() < least)
        resize(width(), least);
    // With a title the minimum is 18, so only heights above 68 are remembered; a region squeezed
    // to 60 still reopens at its earlier height.
    if (!collapsing_ && height() > least + 50)
        expandedHeight_ = height();
    update();
}

void TSplitPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mouse_ = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void TSplitPanel::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    mouse_ = event->position().toPoint();
    if (expanMode_ && mouse_.y() < titleHeight_ + borderWidth_) {
        // Runs before the toggle, so a handler that asks Expanded() sees the old state; it also
        // runs when CanExpand is false.
        if (OnTitleClick)
            OnTitleClick();
        ToggleExpanded(Expanded());
    }
    if (designMode_) {
        doubleClicked_ = false;
        clickTimer_->start();
    }
}

void TSplitPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    // Only an empty region in design mode can be split: one with a child or a module ignores the
    // double click.
    if (!designMode_ || FirstChildControl(this) || ModuleCount != 0)
        return;
    doubleClicked_ = true;
    clickTimer_->stop();
    const QPoint at = event->position().toPoint();
    // The position is measured across the guide: a double click at (120, 45) reports 45 for a
    // horizontal guide and 120 for a vertical one.
    if (OnCreateSplitEvent)
        OnCreateSplitEvent(this, SplitGuideHorizontal(), SplitGuideHorizontal() ? at.y() : at.x());
}

void TSplitPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (designMode_) {
        // IsMouseIn asks for focus as well as the mouse, so hovering in design mode takes the
        // focus.
        if (!hasFocus())
            setFocus(Qt::MouseFocusReason);
        mouseOutside_ = false;
        mouse_ = event->position().toPoint();
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void TSplitPanel::enterEvent(QEnterEvent* event)
{
    if (designMode_) {
        if (!hasFocus())
            setFocus(Qt::MouseFocusReason);
        mouseOutside_ = false;
        update();
    }
    QWidget::enterEvent(event);
}

void TSplitPanel::leaveEvent(QEvent* event)
{
    mouseOutside_ = true;
    update();
    QWidget::leaveEvent(event);
}

void TSplitPanel::focusOutEvent(QFocusEvent* event)
{
    if (!destroying_)
        mouseOutside_ = true;
    // The base handler also requests the repaint that removes the guide line.
    QWidget::focusOutEvent(event);
}

void TSplitPanel::contextMenuEvent(QContextMenuEvent* event)
{
    // Called first, so a handler can still replace or fill the menu that is checked next.
    if (OnContextPopup)
        OnContextPopup(this, event->pos());
    if (popupMenu_ && !popupMenu_->isEmpty())
        popupMenu_->popup(event->globalPos());
}

void TSplitPanel::PaintTitle(QPainter& p)
{
    p.fillRect(rect(), FromBgrValue(13296102));
    QLinearGradient g(0, 0, 0, titleHeight_);
    g.setColorAt(0, FromBgrValue(16777215));
    g.setColorAt(1, FromBgrValue(15321539));
    p.fillRect(QRect(-1, 0, width() + 2, titleHeight_), g);
    // Text starts at 5 without a glyph and at 24 with one, clear of the 17-pixel picture drawn
    // from x 2.
    const int left = Glyph.isNull() ? 5 : titleHeight_ + 7;
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(left, 0, width() - left, titleHeight_), Qt::AlignVCenter | Qt::TextSingleLine, caption_);
    if (!Glyph.isNull())
        p.drawPixmap(QRect(2, 1, titleHeight_, titleHeight_), Glyph);
    if (CanExpand) {
        // "UP" while open, "DOWN" while collapsed.
        const int x = width() - 20, y = titleHeight_ / 2;
        QPolygon arrow;
        if (Expanded())
            arrow << QPoint(x, y + 2) << QPoint(x + 8, y + 2) << QPoint(x + 4, y - 2);
        else
            arrow << QPoint(x, y - 2) << QPoint(x + 8, y - 2) << QPoint(x + 4, y + 2);
        p.setBrush(FromBgrValue(8404992));
        p.setPen(Qt::NoPen);
        p.drawPolygon(arrow);
    }
}

void TSplitPanel::paintEvent(QPaintEvent*)
{
    if (destroying_)
        return;
    QPainter p(this);
    if (expanMode_) {
        PaintTitle(p);
        return;
    }
    p.fillRect(rect(), FromBgrValue(14803425));
    p.setPen(FromBgrValue(10197915));
    p.drawRect(rect().adjusted(1, 1, -2, -2));
    p.setPen(QPen(Qt::white, 3));
    p.drawRect(rect().adjusted(5, 5, -6, -6));
    const bool hasChildren = FirstChildControl(this) != nullptr;
    // A filled region shows its guide frame and caption only while it has a menu, which
    // SetisDesignMode removes on leaving design mode.
    if (hasChildren && !popupMenu_)
        return;
    const bool mouseIn = designMode_ && !mouseOutside_;
    if (mouseIn) {
        p.setPen(Qt::blue);
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
    if (mouseIn && !hasChildren) {
        p.setPen(QPen(Qt::blue, 1, Qt::DotLine));
        if (SplitGuideHorizontal())
            p.drawLine(0, mouse_.y(), width(), mouse_.y());
        else
            p.drawLine(mouse_.x(), 0, mouse_.x(), height());
    }
    if (!caption_.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(width() / 2 - p.fontMetrics().horizontalAdvance(caption_) / 2,
                   height() / 2 - 8 + p.fontMetrics().ascent(), caption_);
    }
}

TModuleItem::TModuleItem(TBaseFrame* Module, TfrmBaseForm* Form, QString Name, bool Ok)
    : isOk(Ok), module_(Module), form_(Form), name_(std::move(Name))
{
}

TModuleItem::~TModuleItem()
{
    // The frame usually sits on its form; freeing the form frees it too.
    delete form_.data();
    // module_ is a QPointer, so it is already null if the form's deletion took the frame along,
    // and nothing is freed twice.
    delete module_.data();
}

int TModuleItem::ImageIndex() const
{
    // The frame's tag serves as the image index; -1 stands for an item that is not ok or whose
    // frame is gone.
    return isOk && module_ ? int(TagOf(module_)) : -1;
}

TModuleItem* TListModule::Add(TBaseFrame* Module, TfrmBaseForm* Form, const QString& Name, bool Ok)
{
    items_.push_back(std::make_unique<TModuleItem>(Module, Form, Name, Ok));
    // The list owns the item. The pointer survives later additions, since only the unique_ptrs
    // move when the vector grows, and ends with Clear or the list. Equal names are not merged.
    return items_.back().get();
}

}  // namespace bank
