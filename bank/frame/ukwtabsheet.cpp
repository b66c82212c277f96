/*
 * Docks module forms as pages of a tab widget whose own tabs are hidden, with a toolbar button for
 * each. AddModuleForm builds the page and has DockClientAdded make the button, whose click leads
 * to ModuleButtonClick and switches pages. Removal starts from the page: the sheet filters its
 * events and, once the form has left, drops button and page. When the row is too wide, buttons are
 * scrolled by hiding them, so their hidden state is what the arrows, the menus and
 * MakeButtonVisible work with.
 */
#include "bank/frame/ukwtabsheet.h"

#include "bank/frame/controlalign.h"
#include "bank/frame/toolbar.h"
#include "bank/frame/ubaseform.h"
#include "bank/frame/ubaseframe.h"
#include "bank/frame/udatamd.h"
#include "bank/frame/ukwclasses.h"
#include "bank/frame/utoolbarstyle.h"

#include "framework/data/common/kwerror.h"
#include "framework/ui/forms/windowmessages.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QTabBar>

#include <mutex>

namespace bank {
namespace {

class THidePageTabEvent : public QEvent {
public:
    explicit THidePageTabEvent(int Index) : QEvent(WindowMessageType(WM_HIDEPAGETAB)), index(Index) { }
    int index;
};

// A hidden button may not have been laid out yet, so its size hint is used in place of its current
// width.
int ButtonWidth(TToolButton* b)
{
    return b->isHidden() ? b->sizeHint().width() : b->width();
}

}  // namespace

TkwSubPageControl::TkwSubPageControl(QWidget* Parent) : QTabWidget(Parent)
{
    setDocumentMode(true);
    setFocusPolicy(Qt::NoFocus);
    tabBar()->hide();
}

TKwTabSheet::TKwTabSheet(QWidget* Parent) : QFrame(Parent)
{
    setupUi();
}

void TKwTabSheet::setupUi()
{
    setObjectName(QStringLiteral("KwTabSheet"));
    setFrameShape(QFrame::NoFrame);
    ownImages_ = new TImageList(16, 16, this);
    toolBar_ = new TToolBar(this);
    toolBar_->setObjectName(QStringLiteral("ToolBar"));
    toolBar_->resize(width(), 20);
    SetAlign(toolBar_, TAlign::alTop);
    pages_ = new TkwSubPageControl(this);
    pages_->setObjectName(QStringLiteral("PageControl"));
    SetAlign(pages_, TAlign::alClient);
    style_ = new TToolbarStyle(this);
    style_->BindToolBar(toolBar_, true);
    scrollPanel_ = new QWidget(toolBar_);
    scrollPanel_->setObjectName(QStringLiteral("ScrollPanel"));
    scrollPanel_->setGeometry(width() - 29, -1, 30, 21);
    scrollPanel_->hide();
    // The order matters to UpdateScrollButtons, which goes by index: 0 and 1 scroll left and
    // right, 2 and 3 open the menus for the left and the right side.
    const TKwBtnStyle kinds[4] = {TKwBtnStyle::BtLeftArrow, TKwBtnStyle::BtRightArrow, TKwBtnStyle::BtDropDown,
                                  TKwBtnStyle::BtDropDown};
    const QRect places[4] = {{0, 0, 15, 15}, {15, 0, 15, 15}, {0, 15, 6, 15}, {15, 15, 6, 15}};
    for (int i = 0; i < 4; ++i) {
        scrollButtons_[i] = new TKwSubButton(scrollPanel_);
        scrollButtons_[i]->SetBtnStyle(kinds[i]);
        scrollButtons_[i]->setGeometry(places[i]);
    }
    connect(scrollButtons_[0], &QToolButton::clicked, this, [this] { ScrollButtonClick(true); });
    connect(scrollButtons_[1], &QToolButton::clicked, this, [this] { ScrollButtonClick(false); });
    connect(scrollButtons_[2], &QToolButton::clicked, this, [this] { ShowHiddenButtonsMenu(true); });
    connect(scrollButtons_[3], &QToolButton::clicked, this, [this] { ShowHiddenButtonsMenu(false); });
    hiddenMenu_ = new QMenu(this);
    hiddenMenu_->setObjectName(QStringLiteral("HiddenButtonsMenu"));
    // UpdateScrollButtons comes last because it reads which buttons are hidden, and
    // ShowButtonsThatFit may just have changed that.
    toolBar_->OnResize = [this] {
        style_->BarResize();
        UpdateScrollPanel();
        ShowButtonsThatFit();
        UpdateScrollButtons();
    };
}

TKwTabSheet::~TKwTabSheet()
{
    // Must run here, while the toolbar and the pages still exist; Qt deletes the child widgets
    // only after this body.
    ReleaseAllModules();
}

TImageList* TKwTabSheet::Images() const
{
    return images_ ? images_.data() : ownImages_;
}

void TKwTabSheet::SetImages(TImageList* Images)
{
    images_ = Images;
    toolBar_->SetImages(this->Images());
}

TToolButton* TKwTabSheet::LocalBtn() const
{
    for (TToolButton* b : toolBar_->Buttons())
        if (b->Down())
            return b;
    return nullptr;
}

int TKwTabSheet::ModuleCount() const
{
    return toolBar_->ButtonCount();
}

// Also 0 when no button is down or there are none, so the result is a valid index only if
// ModuleCount is above 0.
int TKwTabSheet::ActiveIndex() const
{
    const QList<TToolButton*> buttons = toolBar_->Buttons();
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons.at(i)->Down())
            return i;
    return 0;
}

void TKwTabSheet::SetActiveIndex(int Index)
{
    if (Index < 0 || Index >= ModuleCount())
        return;
    TToolButton* b = toolBar_->Button(Index);
    b->Click();
    // Leaves the button down whatever the click did to its state, for instance when it was already
    // the active one.
    b->SetDown(true);
}

TToolButton* TKwTabSheet::ButtonOf(const QWidget* Form) const
{
    for (TToolButton* b : toolBar_->Buttons())
        if (b->LinkedForm == Form)
            return b;
    return nullptr;
}

int TKwTabSheet::ModuleIconIndex(QWidget* Form)
{
    // With an image list from outside, the form's tag is taken as the index into that list.
    if (images_ && images_ != ownImages_)
        return int(TagOf(Form));
    try {
        const QString name = ShortClassName(Form);
        if (iconIndexes_.contains(name))
            return iconIndexes_.value(name);
        if (!Form->windowIcon().isNull())
            iconIndexes_.insert(name, ownImages_->Add(Form->windowIcon()));
        return -1;
    } catch (const std::exception& e) {
        throw KwError(QStringLiteral("addIcon异常：") + QString::fromUtf8(e.what()));
    }
}

void TKwTabSheet::DockClientAdded(QWidget* Client, int TabIndex)
{
    auto* b = new TToolButton;
    b->setObjectName(QStringLiteral("btnModule%1").arg(toolBar_->ButtonCount() + 1));
    b->LinkedForm = Client;
    b->ImageIndex = ModuleIconIndex(Client);
    b->Grouped = true;
    b->SetStyle(TToolButtonStyle::tbsCheck);
    b->SetCaption(Client->windowTitle());
    // The active button is looked up before the new one goes in. With it at x 100 and 80 wide, the
    // position passed is 175, just inside its right edge; with none down, 10000 lies far past the
    // row.
    TToolButton* down = LocalBtn();
    toolBar_->InsertButton(b, down ? down->x() + down->width() - 5 : 10000);
    b->SetDown(true);
    connect(b, &QToolButton::clicked, this, [this, b] { ModuleButtonClick(b); });
    // Posted rather than sent, so the tab is hidden from the event loop, after AddModuleForm has
    // made the page current.
    QCoreApplication::postEvent(this, new THidePageTabEvent(TabIndex));
    MakeButtonVisible(b, false);
}

void TKwTabSheet::DockClientRemoved(QWidget* Client)
{
    TToolButton* gone = nullptr;
    // Client is only compared, never dereferenced, as it may be a form in the middle of its
    // destruction. For the same reason a button whose link is already empty counts as a match.
    for (TToolButton* b : toolBar_->Buttons())
        if (b->LinkedForm == Client || !b->LinkedForm)
            gone = b;
    if (!gone)
        return;
    const int index = toolBar_->IndexOf(gone);
    toolBar_->TakeButton(gone);
    delete gone;
    // While all modules are being released, activating a neighbour would only bring up a page that
    // is about to go.
    if (releasing_)
        return;
    if (toolBar_->ButtonCount() == 0) {
        UpdateScrollPanel();
        ShowButtonsThatFit();
        UpdateScrollButtons();
        return;
    }
    // The button that moved into the gap becomes active, or the last one if the gap was at the
    // end: of three buttons, removing index 0 activates the former second, and removing index 2
    // activates index 1.
    MakeButtonVisible(toolBar_->Button(std::min(index, toolBar_->ButtonCount() - 1)), true);
}

void TKwTabSheet::ModuleButtonClick(TToolButton* Button)
{
    // The form on the page still showing is refreshed before the switch; after setCurrentIndex it
    // could no longer be reached this way.
    if (auto* active = qobject_cast<TfrmBaseForm*>(GetActiveModuleForm(this)))
        active->RefreshFrames();
    for (int i = 0; i < pages_->count(); ++i) {
        QWidget* first = FirstChildControl(pages_->widget(i));
        if (first && first == Button->LinkedForm) {
            pages_->setCurrentIndex(i);
            pages_->InternalIndex = i;
            if (auto* f = qobject_cast<TfrmBaseForm*>(first))
                f->ShowFrames();
            else
                first->resize(first->width() - 10, first->height());
            break;
        }
    }
}

// Hidden buttons count too, so this is the width the whole row would need, not what is on screen
// now.
int TKwTabSheet::RowWidth() const
{
    int sum = 0;
    for (TToolButton* b : toolBar_->Buttons())
        sum += ButtonWidth(b);
    return sum;
}

// Shows buttons from the left until the next would pass the bar's edge; it never hides any. With a
// bar of 200 and buttons of 80, two are shown (160) and the third (240) stops the loop.
void TKwTabSheet::ShowButtonsThatFit()
{
    int sum = 0;
    for (TToolButton* b : toolBar_->Buttons()) {
        sum += ButtonWidth(b);
        if (sum > toolBar_->width())
            break;
        if (b->isHidden())
            b->show();
    }
    toolBar_->Relayout();
}

void TKwTabSheet::UpdateScrollPanel()
{
    const bool needed = RowWidth() > toolBar_->width();
    scrollPanel_->move(toolBar_->width() - scrollPanel_->width(), -1);
    scrollPanel_->setVisible(needed);
    if (needed)
        scrollPanel_->raise();
}

// Left is possible when the first button is hidden. Right is possible when the shown buttons need
// more than the space beside the panel and at least two are shown, so the last one cannot be
// scrolled away. With a bar of 200, a panel of 30 and three buttons of 80, 240 exceeds 170 and
// right is on; after one step 160 fits and it goes off.
void TKwTabSheet::UpdateScrollButtons()
{
    const QList<TToolButton*> buttons = toolBar_->Buttons();
    const bool left = !buttons.isEmpty() && buttons.first()->isHidden();
    int sum = 0, counted = 0;
    for (qsizetype i = buttons.size() - 1; i >= 0; --i)
        if (!buttons.at(i)->isHidden()) {
            sum += ButtonWidth(buttons.at(i));
            ++counted;
        }
    const bool right = sum > toolBar_->width() - scrollPanel_->width() && counted > 1;
    scrollButtons_[0]->setEnabled(left);
    scrollButtons_[2]->setEnabled(left);
    scrollButtons_[1]->setEnabled(right);
    scrollButtons_[3]->setEnabled(right);
}

// Moves by one button per click: left shows the one just before the first shown, right hides the
// first shown.
void TKwTabSheet::ScrollButtonClick(bool Left)
{
    const QList<TToolButton*> buttons = toolBar_->Buttons();
    if (Left) {
        for (qsizetype i = 0; i < buttons.size(); ++i)
            if (!buttons.at(i)->isHidden()) {
                if (i > 0)
                    buttons.at(i - 1)->show();
                break;
            }
    } else {
        for (TToolButton* b : buttons)
            if (!b->isHidden()) {
                b->hide();
                break;
            }
    }
    toolBar_->Relayout();
    UpdateScrollButtons();
}

// The left menu lists the hidden buttons at the start of the row, the right one those from the
// first that passes the limit onwards. With Popup false the menu is only filled, not opened.
void TKwTabSheet::ShowHiddenButtonsMenu(bool Left, bool Popup)
{
    hiddenMenu_->clear();
    const QList<TToolButton*> buttons = toolBar_->Buttons();
    const int limit = toolBar_->width() - scrollPanel_->width();
    bool passed = false;
    for (TToolButton* b : buttons) {
        bool listed = false;
        if (Left) {
            if (!b->isHidden())
                break;
            listed = true;
        } else {
            // Once set, passed stays true, so buttons further on are listed even if they are
            // hidden.
            passed = passed || (!b->isHidden() && b->x() + b->width() > limit);
            listed = passed;
        }
        if (!listed)
            continue;
        QAction* a = hiddenMenu_->addAction(Images()->Icon(b->ImageIndex), b->Caption());
        // The menu keeps its entries until it is next filled, so a button can be deleted in
        // between; the QPointer is then null and the entry does nothing.
        connect(a, &QAction::triggered, this, [this, b = QPointer<TToolButton>(b)] {
            if (b)
                MakeButtonVisible(b, true);
        });
    }
    if (Popup && !hiddenMenu_->isEmpty())
        hiddenMenu_->popup(QCursor::pos());
}

void TKwTabSheet::MakeButtonVisible(TToolButton* Button, bool Click)
{
    if (Click) {
        Button->Click();
        Button->SetDown(true);
    }
    toolBar_->Relayout();
    const QList<TToolButton*> buttons = toolBar_->Buttons();
    // Room for the scroll panel is set aside even while the panel is hidden.
    const int limit = toolBar_->width() - scrollPanel_->width();
    if (!Button->isHidden()) {
        for (TToolButton* b : buttons) {
            // Hides buttons from the left until this one ends within the limit, starts at the
            // bar's edge or is itself next in turn. With a limit of 170 and buttons of 80, the
            // third ends at 240; hiding the first brings it to 160. Each hide needs a new layout,
            // as the test reads positions.
            if (Button->x() + Button->width() <= limit || Button->x() <= 0 || b == Button)
                break;
            if (!b->isHidden()) {
                b->hide();
                toolBar_->Relayout();
            }
        }
    } else {
        for (qsizetype i = buttons.indexOf(Button); i >= 0; --i)
            if (buttons.at(i)->isHidden())
                buttons.at(i)->show();
        for (qsizetype i = buttons.size() - 1; i > buttons.indexOf(Button); --i) {
            toolBar_->Relayout();
            if (Button->x() + Button->width() <= limit)
                break;
            buttons.at(i)->hide();
        }
        toolBar_->Relayout();
    }
    UpdateScrollPanel();
    UpdateScrollButtons();
}

void TKwTabSheet::ReleaseAllModules()
{
    releasing_ = true;
    while (ModuleCount() > 0) {
        // Releasing a form normally removes its button through eventFilter. Comparing the count
        // shows whether that happened; if not, the button is removed by hand, so each pass
        // shortens the row and the loop ends.
        const int before = ModuleCount();
        TToolButton* first = toolBar_->Button(0);
        if (QWidget* form = first->LinkedForm)
            ReleaseModuleForm(this, form);
        // A button whose module left some other way goes by itself.
        if (ModuleCount() == before) {
            toolBar_->TakeButton(first);
            delete first;
        }
    }
    releasing_ = false;
}

bool TKwTabSheet::event(QEvent* event)
{
    if (event->type() == WindowMessageType(WM_HIDEPAGETAB)) {
        pages_->setTabVisible(static_cast<THidePageTabEvent*>(event)->index, false);
        return true;
    }
    return QFrame::event(event);
}

bool TKwTabSheet::eventFilter(QObject* watched, QEvent* event)
{
    // A module leaving its page by any way (released, docked elsewhere, freed) takes its button
    // and its page along.
    if (event->type() == QEvent::ChildRemoved) {
        // AddModuleForm installs this filter on pages only, which makes the cast valid.
        auto* page = static_cast<QWidget*>(watched);
        QObject* child = static_cast<QChildEvent*>(event)->child();
        // The page goes only when no control is left on it.
        if (child->isWidgetType() && !FirstChildControl(page)) {
            DockClientRemoved(static_cast<QWidget*>(child));
            page->removeEventFilter(this);
            const int index = pages_->indexOf(page);
            if (index >= 0)
                pages_->removeTab(index);
            // The page is still delivering this very event, so it must not be deleted on the spot.
            page->deleteLater();
        }
    }
    return QFrame::eventFilter(watched, event);
}

void TKwTabSheet::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    scrollPanel_->move(toolBar_->width() - 29, -1);
}

void AddModuleForm(TKwTabSheet* Sheet, QWidget* Form)
{
    // A form that already has a button is only activated, so it never gets a second page.
    if (TToolButton* b = Sheet->ButtonOf(Form)) {
        b->Click();
        b->SetDown(true);
        return;
    }
    auto* page = new QWidget;
    Form->setParent(page, Qt::Widget);
    if (auto* f = qobject_cast<TKwForm*>(Form))
        f->SetBorderStyle(TFormBorderStyle::bsNone);
    if (auto* f = qobject_cast<TfrmBaseForm*>(Form))
        f->SetParentForm(nullptr);
    SetAlign(Form, TAlign::alClient);
    const int index = Sheet->PageControl()->addTab(page, Form->windowTitle());
    page->installEventFilter(Sheet);
    // Qt hides a widget when its parent changes, so the form has to be shown again.
    Form->show();
    Sheet->DockClientAdded(Form, index);
    Sheet->PageControl()->setCurrentIndex(index);
    // Kept equal to the current page here and in ModuleButtonClick; a new place that switches
    // pages has to set it as well.
    Sheet->PageControl()->InternalIndex = index;
}

void ActivateModuleForm(TKwTabSheet* Sheet, QWidget* Form)
{
    if (TToolButton* b = Sheet->ButtonOf(Form)) {
        b->Click();
        b->SetDown(true);
    }
}

// An index out of range raises an error here, whereas SetActiveIndex ignores it.
QWidget* GetModuleForm(TKwTabSheet* Sheet, int Index)
{
    if (Index < 0 || Index >= Sheet->ModuleCount())
        throw KwError(QStringLiteral("获取模块越界"));
    return Sheet->ToolBar()->Button(Index)->LinkedForm;
}

// Undocking the form triggers the page's event filter, which removes button and page. The form
// itself is only hidden, not deleted.
void ReleaseModuleForm(TKwTabSheet* Sheet, QWidget* Form)
{
    SafeManualDock(Form, nullptr);
    Form->hide();
}

QWidget* GetActiveModuleForm(TKwTabSheet* Sheet)
{
    QWidget* page = Sheet->PageControl()->currentWidget();
    return page ? FirstChildControl(page) : nullptr;
}

void RegisterTabSheetClass()
{
    static std::once_flag once;
    // Later calls do nothing, so the registry does not log the same class again.
    std::call_once(once, [] {
        RegisterFrameClass(QStringLiteral("TKwTabSheet"), [](QWidget* Owner) -> QWidget* { return new TKwTabSheet(Owner); });
    });
}

}  // namespace bank
