/*
 * Lays a trunk pane and a leaf pane side by side in a splitter and lets two small arrow buttons
 * give the whole width to either one. Which buttons are hidden doubles as the pane state: the
 * stretch methods branch on it, and the button placement follows it. FormCreate has to run after
 * construction, because it calls InitView and then embeds the views in their panes. Each show the
 * program itself causes applies the stored layout and decides whether F5 belongs to this form or
 * its host.
 */
#include "orders/services/views/formdataviewroot.h"

#include "framework/data/common/syspublicdb.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/forms/syspublic.h"
#include "orders/services/views/formdataviewleaf.h"
#include "orders/services/views/formdataviewtrunk.h"

#include <QAction>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace orders {

TfrmDataViewRoot::TfrmDataViewRoot(QWidget* parent) : TKwForm(parent)
{
    setupUi();
}

// A view with a Qt parent leaves that parent's child list when deleted, so the base destructor
// does not delete it twice. A null view is harmless here.
TfrmDataViewRoot::~TfrmDataViewRoot()
{
    // The views go first: their destruction still reads their grids.
    delete trunk_;
    delete leaf_;
}

void TfrmDataViewRoot::setupUi()
{
    SetCaption(QStringLiteral("数据展示基类Root"));
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    pnlHeader = new QWidget(Client());
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    pnlHeader->setFixedHeight(4);
    pnlBorderHeader_B = new QWidget(pnlHeader);
    pnlBorderHeader_B->setObjectName(QStringLiteral("pnlBorderHeader_B"));
    outer->addWidget(pnlHeader);
    pnlMain = new QWidget(Client());
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    outer->addWidget(pnlMain, 1);
    auto* main = new QVBoxLayout(pnlMain);
    main->setContentsMargins(0, 0, 0, 0);
    splLeft = new QSplitter(Qt::Horizontal, pnlMain);
    splLeft->setObjectName(QStringLiteral("splLeft"));
    splLeft->setChildrenCollapsible(false);
    splLeft->setHandleWidth(6);
    main->addWidget(splLeft);
    pnlTrunk = new QWidget(splLeft);
    pnlTrunk->setObjectName(QStringLiteral("pnlTrunk"));
    pnlTrunk->setAccessibleName(QStringLiteral("Trunk"));
    pnlTrunk->resize(trunkWidth_, pnlTrunk->height());
    pnlLeaf = new QWidget(splLeft);
    pnlLeaf->setObjectName(QStringLiteral("pnlLeaf"));
    pnlLeaf->setAccessibleName(QStringLiteral("Leaf"));
    splLeft->addWidget(pnlTrunk);
    splLeft->addWidget(pnlLeaf);
    // Width gained when the window grows goes to the leaf; the trunk keeps its own.
    splLeft->setStretchFactor(0, 0);
    splLeft->setStretchFactor(1, 1);
    // Both buttons are children of pnlMain but in no layout, so they can float over the splitter
    // and PlaceStretchButtons has to move them.
    btnStretchRight = new QToolButton(pnlMain);
    btnStretchRight->setObjectName(QStringLiteral("btnStretchRight"));
    btnStretchRight->setArrowType(Qt::RightArrow);
    btnStretchRight->setFixedSize(8, 40);
    btnStretchLeft = new QToolButton(pnlMain);
    btnStretchLeft->setObjectName(QStringLiteral("btnStretchLeft"));
    btnStretchLeft->setArrowType(Qt::LeftArrow);
    btnStretchLeft->setFixedSize(8, 40);
    actF5 = new QAction(this);
    actF5->setObjectName(QStringLiteral("actF5"));
    actF5->setShortcut(Qt::Key_F5);
    actF5->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actF5);

    connect(btnStretchLeft, &QToolButton::clicked, this, &TfrmDataViewRoot::btnStretchLeftClick);
    connect(btnStretchRight, &QToolButton::clicked, this, &TfrmDataViewRoot::btnStretchRightClick);
    connect(actF5, &QAction::triggered, this, &TfrmDataViewRoot::actF5Execute);
    connect(splLeft, &QSplitter::splitterMoved, this, [this] { PlaceStretchButtons(); });
}

void TfrmDataViewRoot::FormCreate()
{
    pnlHeader->hide();
    InitView();
    trunkWidth_ = pnlTrunk->width() > 0 ? pnlTrunk->width() : trunkWidth_;
    leafWidth_ = pnlLeaf->width();
    // Set after InitView, so a section or mode assigned in there is overwritten.
    layoutSection_ = QStringLiteral("ExportLayoutName");
    viewMode_ = 1;
    if (trunk_)
        EmbedFormInTab(trunk_, pnlTrunk);
    if (leaf_)
        EmbedFormInTab(leaf_, pnlLeaf);
}

void TfrmDataViewRoot::PlaceStretchButtons()
{
    const int h = pnlMain->height();
    // isHidden reports only an explicit hide, so the state reads correctly even before the window
    // is on screen, when isVisible would be false.
    const bool left = !btnStretchLeft->isHidden(), right = !btnStretchRight->isHidden();
    // Stays 0, the left edge, when only the leaf shows. The splitter fills pnlMain without
    // margins, so the handle's position can be used directly as a pnlMain coordinate.
    int x = 0;
    if (!pnlTrunk->isHidden() && !pnlLeaf->isHidden() && splLeft->count() > 1)
        x = splLeft->handle(1)->geometry().left();
    else if (pnlLeaf->isHidden())
        x = pnlMain->width() - btnStretchLeft->width();
    // Two buttons are centred as one block with a gap of 30: at height 400 and button height 40
    // they sit at 145 and 215. A single button sits at 180.
    if (left && right) {
        const int top = (h - 2 * btnStretchLeft->height() - 30) / 2;
        btnStretchLeft->move(x, top);
        btnStretchRight->move(x, top + btnStretchLeft->height() + 30);
    } else {
        const int top = (h - btnStretchLeft->height()) / 2;
        btnStretchLeft->move(x, top);
        btnStretchRight->move(x, top);
    }
    btnStretchLeft->raise();
    btnStretchRight->raise();
}

void TfrmDataViewRoot::ShowBothPanes()
{
    pnlTrunk->show();
    pnlLeaf->show();
    // The leaf's share never drops below 1: with a trunk width of 300, a 1000 wide splitter gives
    // 300 and 700, a 200 wide one 300 and 1.
    const int total = qMax(splLeft->width(), trunkWidth_ + 1);
    splLeft->setSizes({trunkWidth_, total - trunkWidth_});
}

void TfrmDataViewRoot::PanesToViews()
{
    const bool t = !pnlTrunk->isHidden(), l = !pnlLeaf->isHidden();
    if (trunk_)
        trunk_->PanesChanged(t, l);
}

// Moves one step to the left: from both panes to the leaf alone, or from the trunk alone back to
// both. A hidden right button is what marks the trunk-only state.
void TfrmDataViewRoot::StretchLeft()
{
    if (!btnStretchRight->isHidden()) {
        pnlTrunk->hide();
        btnStretchLeft->hide();
    } else {
        ShowBothPanes();
        btnStretchLeft->show();
    }
    pnlLeaf->show();
    btnStretchRight->show();
    PlaceStretchButtons();
}

void TfrmDataViewRoot::StretchRight()
{
    // The mirror of StretchLeft: a hidden left button means the leaf is alone, so this step brings
    // both panes back.
    if (!btnStretchLeft->isHidden()) {
        pnlLeaf->hide();
        pnlTrunk->show();
        btnStretchRight->hide();
        btnStretchLeft->show();
    } else {
        ShowBothPanes();
        btnStretchLeft->show();
        btnStretchRight->show();
    }
    PlaceStretchButtons();
}

void TfrmDataViewRoot::btnStretchLeftClick()
{
    StretchLeft();
    PanesToViews();
}

void TfrmDataViewRoot::btnStretchRightClick()
{
    StretchRight();
    PanesToViews();
}

// Without a leaf the result is the same as a cancelled dialog.
int TfrmDataViewRoot::ShowLeafColumnLayout()
{
    return leaf_ ? ShowColumnChooser(leaf_->grdMain, false, true) : mrCancel;
}

void TfrmDataViewRoot::SetViewMode(int Mode)
{
    switch (Mode) {
    case 2:
    case 4:
        pnlLeaf->hide();
        pnlTrunk->show();
        splLeft->handle(1)->hide();
        break;
    case 3:
    case 5:
        pnlTrunk->hide();
        pnlLeaf->show();
        splLeft->handle(1)->hide();
        break;
    default:
        ShowBothPanes();
        splLeft->handle(1)->show();
        break;
    }
    // One pane alone has no splitter, so nothing to stretch: its handles would sit over the list.
    const bool both = Mode != 2 && Mode != 3 && Mode != 4 && Mode != 5;
    btnStretchLeft->setVisible(both);
    btnStretchRight->setVisible(both);
    const bool t = !pnlTrunk->isHidden(), l = !pnlLeaf->isHidden();
    if (trunk_) {
        trunk_->PanesChanged(t, l);
        trunk_->SetViewMode(Mode);
    }
    if (leaf_)
        leaf_->PanesChanged(t, l);
    // Stored last, so viewMode_ still holds the previous mode while the views are being told.
    viewMode_ = Mode;
}

// Appends to the current key instead of replacing a suffix, so calling it twice adds both texts.
void TfrmDataViewRoot::SetLayoutSuffix(const QString& Text)
{
    if (trunk_)
        trunk_->SetLayoutKey(trunk_->LayoutKey() + Text);
    if (leaf_)
        leaf_->SetLayoutKey(leaf_->LayoutKey() + Text);
}

void TfrmDataViewRoot::actF5Execute()
{
    if (trunk_)
        trunk_->RefreshView();
}

void TfrmDataViewRoot::FormShow()
{
    PlaceStretchButtons();
    QString layout;
    // Starting from both panes, "1" leaves the trunk alone and "2" the leaf alone; the default "3"
    // changes nothing. Going through the click handlers also tells the trunk view about the panes.
    ReadMainLayoutValue(layoutSection_, QStringLiteral("ExportLayout"), QStringLiteral("3"), layout);
    if (layout == QLatin1String("1"))
        btnStretchRightClick();
    else if (layout == QLatin1String("2"))
        btnStretchLeftClick();
    // In these modes the trunk pane is hidden, so the view inside gets no show event and has to be
    // loaded from here.
    if ((viewMode_ == 3 || viewMode_ == 5) && trunk_)
        trunk_->RefreshView();
}

void TfrmDataViewRoot::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    if (!event->spontaneous()) {
        // A window hosting the view with an F5 of its own refreshes the page in front, this view
        // among them: two actions on one key would cancel each other out, so the host's stands.
        bool hosted = false;
        // Starts at the parent so that actF5 itself is not counted. A WidgetShortcut action fires
        // only while its own widget has the focus, so it does not compete.
        for (QWidget* w = parentWidget(); w && !hosted; w = w->parentWidget())
            for (const QAction* a : w->actions())
                if (a->isEnabled() && a->shortcut() == QKeySequence(Qt::Key_F5) &&
                    a->shortcutContext() != Qt::WidgetShortcut)
                    hosted = true;
        // Worked out again on each such show, so F5 comes back if the form moves to a host without
        // one.
        actF5->setEnabled(!hosted);
        FormShow();
    }
}

void TfrmDataViewRoot::resizeEvent(QResizeEvent* event)
{
    TKwForm::resizeEvent(event);
    PlaceStretchButtons();
}

}  // namespace orders
