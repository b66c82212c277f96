/*
 * Wraps a bound tool bar in a host panel and governs its height, styles, visible buttons and
 * overflow menu. The tag kConfiguredButtonTag is the state shared by all of this: AdjustHeight and
 * BarResize show the buttons that carry it, and a hidden one that carries it counts as folded.
 * Style changes go through ApplyStyles, which does no layout, followed by AdjustHeight, which
 * does. BindToolBar comes first; in tab mode it creates no panels or arrow buttons, so methods
 * touching those leave early. The configuration dialog edits the same bar directly and returns a
 * text that is merely stored.
 */
#include "bank/frame/utoolbarstyle.h"

#include "framework/ui/business/banklists.h"
#include "bank/frame/controlalign.h"
#include "bank/frame/toolbar.h"
#include "bank/frame/udatamd.h"
#include "bank/frame/utoolbarconfig.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace bank {

TKwSubButton::TKwSubButton(QWidget* Parent) : QToolButton(Parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
}

// The offset is subtracted from the button's centre to get the origin of the arrow drawing, so it
// has to change together with the shape.
void TKwSubButton::SetBtnStyle(TKwBtnStyle Style)
{
    style_ = Style;
    offset_ = Style == TKwBtnStyle::BtLeftArrow    ? QPoint(8, 7)
              : Style == TKwBtnStyle::BtRightArrow ? QPoint(7, 7)
                                                   : QPoint(3, 4);
    update();
}

void TKwSubButton::paintEvent(QPaintEvent* event)
{
    // The base paints first, so the arrow lies on top of the button face.
    QToolButton::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Integer halves: a 15 by 15 drop-down button gives 7 - 3 and 7 - 4, so the origin is (4, 3)
    // and the triangle has its corners at (4, 6), (10, 6) and (7, 9).
    const QPointF o(width() / 2 - offset_.x(), height() / 2 - offset_.y());
    QPainterPath arrow;
    switch (style_) {
    case TKwBtnStyle::BtLeftArrow:
        arrow.moveTo(o + QPointF(10, 3));
        arrow.lineTo(o + QPointF(5, 7));
        arrow.lineTo(o + QPointF(10, 11));
        break;
    case TKwBtnStyle::BtRightArrow:
        arrow.moveTo(o + QPointF(5, 3));
        arrow.lineTo(o + QPointF(10, 7));
        arrow.lineTo(o + QPointF(5, 11));
        break;
    case TKwBtnStyle::BtDropDown:
        arrow.moveTo(o + QPointF(0, 3));
        arrow.lineTo(o + QPointF(6, 3));
        arrow.lineTo(o + QPointF(3, 6));
        break;
    }
    arrow.closeSubpath();
    p.fillPath(arrow, isEnabled() ? FromBgrValue(8404992) : FromBgrValue(10197915));
}

TToolbarStyle::TToolbarStyle(QObject* Owner)
    : QObject(Owner), popupMenu_(new QMenu), unusedMenu_(new QMenu), overflowMenu_(new QMenu)
{
    popupMenu_->setObjectName(QStringLiteral("ToolbarStyleMenu"));
    QAction* config = popupMenu_->addAction(QStringLiteral("工具栏布局设置..."));
    config->setObjectName(QStringLiteral("mniToolbarLayout"));
    connect(config, &QAction::triggered, this, &TToolbarStyle::ShowConfigDialog);
    overflowMenu_->setObjectName(QStringLiteral("OverflowMenu"));
}

// The bar may outlive this object, so the filter and the OnResize callback, which captures this,
// are taken off it. The menus were created without a parent and are deleted here. Deleting the
// scroll panel takes its four child buttons along; its pointer is null if the panel has already
// gone.
TToolbarStyle::~TToolbarStyle()
{
    if (bar_) {
        bar_->removeEventFilter(this);
        bar_->OnResize = nullptr;
    }
    delete dialog_;
    delete popupMenu_;
    delete unusedMenu_;
    delete overflowMenu_;
    delete scrollPanel_;
}

// Decides the List setting in tab mode. No bar or no image list counts as no images.
bool TToolbarStyle::HasButtonImages() const
{
    if (!bar_ || !bar_->Images())
        return false;
    for (TToolButton* b : bar_->Buttons())
        if (b->ImageIndex > 0 && b->ImageIndex <= bar_->Images()->Count())
            return true;
    return false;
}

void TToolbarStyle::BindToolBar(TToolBar* Bar, bool TabMode)
{
    bar_ = Bar;
    tabMode_ = TabMode;
    Bar->installEventFilter(this);
    // Both sizes start as the bar's own list, so the two icon styles look the same until an owner
    // assigns another list.
    SmallImg = BigImg = Bar->Images();
    if (TabMode) {
        Bar->resize(Bar->width(), 20);
        Bar->SetButtonHeight(20);
        Bar->ShowCaptions = true;
        Bar->List = HasButtonImages();
        Bar->Relayout();
        return;
    }
    // Read before the bar is moved into the host, which then takes its place under this parent.
    QWidget* parent = Bar->parentWidget();
    auto* host = new QWidget(parent);
    host->setObjectName(QStringLiteral("ToolbarHost"));
    host->resize(parent ? parent->width() : Bar->width(), Bar->height());
    SetAlign(host, TAlign::alTop);
    hostPanel_ = host;
    Bar->setParent(host);
    SetAlign(Bar, TAlign::alClient);
    // setParent hides a widget, so the bar has to be shown again.
    Bar->show();
    auto* scroll = new QWidget(host);
    scroll->setObjectName(QStringLiteral("ToolbarScrollPanel"));
    scroll->resize(30, Bar->height());
    SetAlign(scroll, TAlign::alRight);
    scrollPanel_ = scroll;
    const TKwBtnStyle kinds[4] = {TKwBtnStyle::BtLeftArrow, TKwBtnStyle::BtRightArrow, TKwBtnStyle::BtDropDown,
                                  TKwBtnStyle::BtDropDown};
    for (int i = 0; i < 4; ++i) {
        subButtons_[i] = new TKwSubButton(scroll);
        subButtons_[i]->SetBtnStyle(kinds[i]);
        // All four start hidden; the fourth is shown by AdjustHeight and BarResize when buttons do
        // not fit.
        subButtons_[i]->hide();
    }
    subButtons_[3]->setObjectName(QStringLiteral("btnOverflow"));
    // The menu is built at the click, because which buttons are folded depends on the width at
    // that moment.
    connect(subButtons_[3], &QToolButton::clicked, this, [this] {
        BuildOverflowMenu();
        if (!overflowMenu_->isEmpty())
            overflowMenu_->popup(subButtons_[3]->mapToGlobal(QPoint(0, subButtons_[3]->height())));
    });
    scroll->show();
    host->show();
    Bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Bar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupMenu_->popup(bar_->mapToGlobal(at)); });
    for (TToolButton* b : Bar->Buttons())
        b->AutoSize = true;
    // Set after the arrow buttons exist, since BarResize dereferences the fourth.
    Bar->OnResize = [this] { BarResize(); };
    AdjustHeight();
}

// The styles are stored even without a bar. stShow turns captions on with List off, stRightShow
// turns both on, and stHide turns both off.
void TToolbarStyle::ApplyStyles(TKwCaptionStyle Caption, TKwIconStyle Icon)
{
    captionStyle_ = Caption;
    iconStyle_ = Icon;
    if (!bar_)
        return;
    bar_->ShowCaptions = Caption != TKwCaptionStyle::stHide;
    bar_->List = Caption == TKwCaptionStyle::stRightShow;
    bar_->SetImagesNoLayout(Icon == TKwIconStyle::icBig ? BigImg : SmallImg);
}

void TToolbarStyle::SetCaptionStyle(TKwCaptionStyle Style)
{
    ApplyStyles(Style, iconStyle_);
    AdjustHeight();
}

void TToolbarStyle::SetIconStyle(TKwIconStyle Style)
{
    ApplyStyles(captionStyle_, Style);
    AdjustHeight();
}

// The text is kept even when applying it fails. The numbers are read by position, the labels are
// not checked: "LBL:1;IMG:0;{...}" gives 1, leaves "IMG:0;{...}", then gives 0. A missing or
// unreadable number counts as 0.
void TToolbarStyle::SetButtonState(const QString& State)
{
    buttonState_ = State;
    if (State.isEmpty())
        return;
    WriteDebugLog(QStringLiteral("开始设置btn状态：") + State);
    try {
        QString rest = State;
        auto number = [&rest] {
            const qsizetype colon = rest.indexOf(QLatin1Char(':'));
            const qsizetype semi = rest.indexOf(QLatin1Char(';'));
            const int value = colon >= 0 && semi > colon ? rest.mid(colon + 1, semi - colon - 1).trimmed().toInt() : 0;
            rest = semi >= 0 ? rest.mid(semi + 1) : QString();
            return value;
        };
        const int caption = number();
        const int icon = number();
        // Clamped before the cast, so a 7 for the captions becomes 2, stHide, instead of a value
        // outside the enum.
        ApplyStyles(TKwCaptionStyle(std::clamp(caption, 0, 2)), TKwIconStyle(std::clamp(icon, 0, 1)));
        ApplyButtonList(State);
    } catch (const KwError& e) {
        // The styles were already set when the list was refused, so the bar still needs its layout
        // before the message appears.
        AdjustHeight();
        ShowMessageBox(QStringLiteral("加载工具栏布局失败！") + e.message(), QStringLiteral("提示"));
        return;
    }
    AdjustHeight();
}

// Rebuilds the bar in the order of the names between the braces. It throws before touching any
// button if the braces are missing. "{}" is valid and leaves all ordinary buttons hidden.
void TToolbarStyle::ApplyButtonList(const QString& State)
{
    const qsizetype open = State.indexOf(QLatin1Char('{'));
    const qsizetype close = State.indexOf(QLatin1Char('}'));
    if (open < 0 || close < open)
        throw KwError(QStringLiteral("无布局项"));
    if (!bar_)
        return;
    const QStringList items = State.mid(open + 1, close - open - 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Every button comes off the bar: separators are freed, the others kept for the list.
    QList<TToolButton*> kept, separators;
    for (TToolButton* b : bar_->Buttons()) {
        // Clearing the tags first means that buttons absent from the text end up unconfigured.
        SetTag(b, 0);
        (b->Style() == TToolButtonStyle::tbsSeparator ? separators : kept) << b;
    }
    QList<TToolButton*> order;
    for (const QString& item : items) {
        if (item == QLatin1String("[SP]")) {
            auto* sep = new TToolButton;
            sep->SetStyle(TToolButtonStyle::tbsSeparator);
            SetTag(sep, kConfiguredButtonTag);
            order << sep;
            continue;
        }
        for (qsizetype i = 0; i < kept.size(); ++i)
            if (kept.at(i)->objectName().compare(item, Qt::CaseInsensitive) == 0) {
                // Taking the button out of kept makes a repeated name match nothing:
                // "{btnA;[SP];btnA;}" gives btnA and a separator. Unknown names are passed over in
                // the same way.
                TToolButton* b = kept.takeAt(i);
                SetTag(b, kConfiguredButtonTag);
                order << b;
                break;
            }
    }
    // The kept buttons left over go to the end, hidden.
    for (TToolButton* b : kept) {
        b->hide();
        order << b;
    }
    bar_->SetButtons(order);
    for (TToolButton* b : order)
        if (TagOf(b) == kConfiguredButtonTag)
            b->show();
    // The old separators are freed last, after SetButtons has given the bar its new order without
    // them.
    qDeleteAll(separators);
}

// Derives the height from the caption style, then shows the configured buttons and lays them out.
// It reports overflow through the arrow button but folds nothing itself; that is left to
// BarResize.
void TToolbarStyle::AdjustHeight()
{
    if (!bar_ || tabMode_)
        return;
    TImageList* images = bar_->Images();
    const int imageHeight = images ? images->Height() : 0;
    int h = 0;
    switch (captionStyle_) {
    case TKwCaptionStyle::stHide:
        h = images ? imageHeight + 7 : 23;
        break;
    case TKwCaptionStyle::stRightShow:
        h = images ? imageHeight + 7 : 18;
        break;
    case TKwCaptionStyle::stShow:
        // Caption height plus image height plus 8: a font 14 high with 16 pixel images gives 38,
        // so the buttons get 36 and the overflow arrow sits at y 23.
        h = images ? QFontMetrics(bar_->font()).height() + imageHeight + 8 : 18;
        break;
    }
    if (hostPanel_)
        hostPanel_->resize(hostPanel_->width(), h);
    bar_->resize(bar_->width(), h);
    // No layout yet, because visibility changes below and Relayout then does the work once.
    bar_->SetButtonHeightNoLayout(h - 2);
    if (scrollPanel_)
        scrollPanel_->resize(30, h);
    subButtons_[3]->setGeometry(5, h - 15, 15, 15);
    bool overflow = false;
    for (TToolButton* b : bar_->Buttons())
        b->setVisible(TagOf(b) == kConfiguredButtonTag);
    bar_->Relayout();
    // Needs the positions Relayout has just set. The last 30 pixels must stay clear: on a bar 400
    // wide, a button at 350 that is 25 wide ends at 405 with the margin and overflows.
    for (TToolButton* b : bar_->Buttons())
        if (TagOf(b) == kConfiguredButtonTag && b->x() + b->width() + 30 > bar_->width())
            overflow = true;
    subButtons_[3]->setVisible(overflow);
    // The host's height may have changed, so its neighbours under the same parent have to be
    // realigned.
    if (hostPanel_ && hostPanel_->parentWidget())
        RealignControls(hostPanel_->parentWidget());
}

// Unfolds all configured buttons first, so that a widened bar gets back what a narrow one had
// hidden, and then folds those that do not fit.
void TToolbarStyle::BarResize()
{
    if (!bar_ || tabMode_)
        return;
    for (TToolButton* b : bar_->Buttons())
        b->setVisible(TagOf(b) == kConfiguredButtonTag);
    bar_->Relayout();
    // While the dialog runs nothing is folded, as it places buttons by the positions of their
    // neighbours.
    if (dialogRunning_)
        return;
    const QList<TToolButton*> buttons = bar_->Buttons();
    // The test uses the positions from the layout above, which stay put during the loop. On a bar
    // 300 wide, buttons ending at 260, 280 and 320 give 290, 310 and 350 with the margin, so the
    // last two are hidden.
    for (qsizetype i = buttons.size() - 1; i >= 0; --i)
        if (!buttons.at(i)->isHidden() && buttons.at(i)->x() + buttons.at(i)->width() + 30 > bar_->width())
            buttons.at(i)->hide();
    bar_->Relayout();
    bool overflow = false;
    for (TToolButton* b : buttons)
        overflow = overflow || (TagOf(b) == kConfiguredButtonTag && b->isHidden());
    subButtons_[3]->setVisible(overflow);
}

// 0 means that the first button is down, that none is, or that there is no bar.
int TToolbarStyle::ActiveIndex() const
{
    if (!bar_)
        return 0;
    const QList<TToolButton*> buttons = bar_->Buttons();
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons.at(i)->Down())
            return i;
    return 0;
}

void TToolbarStyle::SetActiveIndex(int Index)
{
    if (!bar_ || Index < 0 || Index >= bar_->ButtonCount())
        return;
    bar_->Button(Index)->Click();
    // Follows the click so that the button ends up down whatever the click did to it. An index out
    // of range is ignored above.
    bar_->Button(Index)->SetDown(true);
}

namespace {

// Copies a menu recursively as a snapshot of texts, icons and check marks. The copies do nothing
// themselves but trigger their originals, so the original handlers keep working.
void CopyMenuItems(QMenu* from, QMenu* to)
{
    for (QAction* a : from->actions()) {
        if (a->isSeparator()) {
            to->addSeparator();
            continue;
        }
        if (a->menu()) {
            QMenu* sub = to->addMenu(a->icon(), a->text());
            CopyMenuItems(a->menu(), sub);
            continue;
        }
        QAction* copy = to->addAction(a->icon(), a->text());
        copy->setCheckable(a->isCheckable());
        copy->setChecked(a->isChecked());
        // The original action is the context object, so the connection ends when it is destroyed.
        QObject::connect(copy, &QAction::triggered, a, [a = QPointer<QAction>(a)] {
            if (a)
                a->trigger();
        });
    }
}

}  // namespace

// Collects two kinds of button: visible ones that cross the limit and configured ones that are
// hidden. With a bar 400 wide and a panel of 30 the limit is 370, so a button ending at 380 is
// listed. Hidden buttons without the tag stay out, as the operator has not chosen them. The entry
// tags tell the kinds apart: 101 separator, 102 check, 103 button, 104 drop-down.
void TToolbarStyle::BuildOverflowMenu()
{
    overflowMenu_->clear();
    if (!bar_)
        return;
    const int limit = bar_->width() - (scrollPanel_ ? scrollPanel_->width() : 30);
    bool first = true;
    for (TToolButton* b : bar_->Buttons()) {
        const bool crossing = !b->isHidden() && b->x() + b->width() > limit;
        const bool folded = b->isHidden() && TagOf(b) == kConfiguredButtonTag;
        if (!crossing && !folded)
            continue;
        // A separator that would open the menu is left out.
        const bool leading = first;
        first = false;
        TImageList* images = bar_->Images();
        const QIcon icon = images ? images->Icon(b->ImageIndex) : QIcon();
        const QString caption = b->Caption().isEmpty() ? QStringLiteral("-") : b->Caption();
        switch (b->Style()) {
        case TToolButtonStyle::tbsSeparator:
            if (!leading)
                SetTag(overflowMenu_->addSeparator(), 101);
            break;
        case TToolButtonStyle::tbsCheck: {
            QAction* a = overflowMenu_->addAction(icon, caption);
            SetTag(a, 102);
            a->setCheckable(true);
            a->setChecked(b->Down());
            connect(a, &QAction::triggered, this, [this, caption] {
                const QString name = caption.section(QLatin1Char('('), 0, 0);
                for (TToolButton* t : bar_->Buttons())
                    if (t->Style() == TToolButtonStyle::tbsCheck && t->Caption() == name) {
                        // Flipped before the signal, so clicked carries the new state.
                        t->SetDown(!t->Down());
                        emit t->clicked(t->Down());
                        break;
                    }
            });
            break;
        }
        case TToolButtonStyle::tbsButton: {
            QAction* a = overflowMenu_->addAction(icon, caption);
            SetTag(a, 103);
            // The button is the context object, so the entry does nothing once the button is
            // destroyed.
            connect(a, &QAction::triggered, b, [b] { emit b->clicked(false); });
            break;
        }
        case TToolButtonStyle::tbsDropDown: {
            QMenu* sub = overflowMenu_->addMenu(icon, caption);
            SetTag(sub->menuAction(), 104);
            if (b->DropdownMenu) {
                try {
                    // Lets handlers that fill the dropdown on demand do so before its items are
                    // copied.
                    emit b->DropdownMenu->aboutToShow();
                } catch (...) {
                    // The overflow menu shows what the dropdown has, filled or not.
                }
            }
            // An entry with a submenu opens it instead of acting, so the button's own click gets
            // the first line inside.
            QAction* own = sub->addAction(icon, caption);
            connect(own, &QAction::triggered, b, [b] { emit b->clicked(false); });
            sub->addSeparator();
            if (b->DropdownMenu)
                CopyMenuItems(b->DropdownMenu, sub);
            break;
        }
        }
    }
}

// Created at first use and then reused; the destructor deletes it.
TfrmToolBarCfg* TToolbarStyle::ConfigDialog()
{
    if (!dialog_)
        dialog_ = new TfrmToolBarCfg(this);
    return dialog_;
}

void TToolbarStyle::ShowConfigDialog()
{
    if (!bar_)
        return;
    dialogRunning_ = true;
    TfrmToolBarCfg* dialog = ConfigDialog();
    dialog->LoadButtons(bar_);
    dialog->exec();
    // Stored without being applied, because the dialog has already made the changes on the bar.
    StoreButtonState(dialog->Result());
    // Cleared before BarResize, which would otherwise return before folding.
    dialogRunning_ = false;
    BarResize();
}

// The filter runs ahead of the bar's own painting, so this becomes the background, and the event
// is passed on for the bar to draw over it. The painter is confined to the block so that it has
// ended before the bar opens its own.
bool TToolbarStyle::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched == bar_) {
        QPainter p(bar_);
        if (tabMode_) {
            p.setPen(FromBgrValue(16284800));
            p.drawLine(0, bar_->height() - 1, bar_->width(), bar_->height() - 1);
        } else {
            QLinearGradient g(0, 0, 0, bar_->height());
            g.setColorAt(0, FromBgrValue(16777215));
            g.setColorAt(1, FromBgrValue(15656925));
            p.fillRect(bar_->rect(), g);
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace bank
