// The design-mode menus of the split form: the region menu, the split-line menu and the layout
// menu, and the region commands. Every command works on the region of the last context-menu
// click.
#include "bank/frame/ubasesplitform.h"

#include "bank/frame/toolbar.h"
#include "bank/frame/udatamd.h"
#include "bank/frame/ukwtabsheet.h"
#include "bank/frame/usplitline.h"
#include "bank/frame/utoolbarstyle.h"

#include "framework/data/common/kwerror.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QAction>
#include <QMenu>

namespace bank {
namespace {

QAction* Item(QMenu* Menu, const char* Name, const QString& Caption, int Tag = 0)
{
    QAction* a = Menu->addAction(Caption);
    a->setObjectName(QString::fromLatin1(Name));
    a->setData(Tag);
    return a;
}

QMenu* SubMenu(QMenu* Menu, const char* Name, const QString& Caption)
{
    QMenu* m = Menu->addMenu(Caption);
    m->setObjectName(QString::fromLatin1(Name));
    // The entry shown in the parent menu is the submenu's own action, a separate object, so it
    // gets the name too; enabling and disabling the submenu also goes through menuAction().
    m->menuAction()->setObjectName(QString::fromLatin1(Name));
    return m;
}

void Separator(QMenu* Menu, const char* Name)
{
    Menu->addSeparator()->setObjectName(QString::fromLatin1(Name));
}

TAlign Opposite(TAlign a)
{
    switch (a) {
    case TAlign::alTop:
        return TAlign::alBottom;
    case TAlign::alBottom:
        return TAlign::alTop;
    case TAlign::alLeft:
        return TAlign::alRight;
    case TAlign::alRight:
        return TAlign::alLeft;
    default:
        return a;
    }
}

// Locks a window against repainting while a command rebuilds its regions.
class UpdatesLocked {
public:
    // The destructor restores painting on every way out of the command, early returns and
    // exceptions included. setUpdatesEnabled keeps no count, so a nested lock on the same widget
    // would switch painting back on when the inner one ends.
    explicit UpdatesLocked(QWidget* w) : w_(w) { w_->setUpdatesEnabled(false); }
    ~UpdatesLocked() { w_->setUpdatesEnabled(true); }
    UpdatesLocked(const UpdatesLocked&) = delete;
    UpdatesLocked& operator=(const UpdatesLocked&) = delete;

private:
    QWidget* w_;
};

// Must run before the region is deleted, so that its callbacks and menu pointers are already empty
// while its destructor runs.
void Forget(TSplitPanel* Region)
{
    Region->OnContextPopup = nullptr;
    Region->OnCreateSplitEvent = nullptr;
    Region->pSplitPopMenu = nullptr;
    Region->SetPopupMenu(nullptr);
}

}  // namespace

// Builds the three menus and wires their items. The layout menu shares its save, load, sort and
// restore handlers with the region menu, so a change to one of them affects both. Item keeps an
// integer in the action's data, which handlers serving several items use to tell them apart.
void TfrmBaseSplitForm::setupMenus()
{
    QMenu* m = SplitPopupMenu;
    mnSplitVe = Item(m, "mnSplitVe", QStringLiteral("上下分割"));
    mnSplitHi = Item(m, "mnSplitHi", QStringLiteral("左右分割"));
    Separator(m, "N1");
    mnAppendTopArea = Item(m, "mnAppendTopArea", QStringLiteral("向下添加区域"));
    mnAppendLeftArea = Item(m, "mnAppendLeftArea", QStringLiteral("向右添加区域"));
    Separator(m, "N4");
    mnHideSplArea = Item(m, "mnHideSplArea", QStringLiteral("查看上一层区域"), 1);
    mnHideSplArea->setVisible(false);
    mnShowSplArea = Item(m, "mnShowSplArea", QStringLiteral("查看下一层区域"), 2);
    mnShowSplArea->setVisible(false);
    mnAlignType = Item(m, "mnAlignType", QStringLiteral("设置区域为可隐藏或固定区域"));
    mnAlignType->setCheckable(true);
    mnSetIsTabSheet = Item(m, "mnSetIsTabSheet", QStringLiteral("设置为分页区域"));
    mnSetIsTabSheet->setCheckable(true);
    mnSetExpArea = SubMenu(m, "mnSetExpArea", QStringLiteral("设置为收展区域"));
    // The tags 0, 111 and 555 are the values nmSetCannotExpClick branches on; change both places
    // together.
    N7 = Item(mnSetExpArea, "N7", QStringLiteral("设置为可收展"), 0);
    nmSetCannotExp = Item(mnSetExpArea, "nmSetCannotExp", QStringLiteral("设置为不可收展"), 111);
    N6 = Item(mnSetExpArea, "N6", QStringLiteral("取消收展区域"), 555);
    Separator(m, "N3");
    mnSplitDelete = Item(m, "mnSplitDelete", QStringLiteral("删除该区域"));
    mnRemoveMoudle = Item(m, "mnRemoveMoudle", QStringLiteral("移除功能模块"));
    mnModuleLst = SubMenu(m, "mnModuleLst", QStringLiteral("插入模块窗口"));
    Separator(m, "N9");
    mnSplitSave = Item(m, "mnSplitSave", QStringLiteral("保存布局"));
    mnSplitLoad = Item(m, "mnSplitLoad", QStringLiteral("加载布局(&L)..."));
    mnSplitClear = Item(m, "mnSplitClear", QStringLiteral("清空布局"));
    mniSort = Item(m, "mniSort", QStringLiteral("整理布局(&S)..."));
    Separator(m, "N2");
    mniLast = Item(m, "mniLast", QStringLiteral("恢复默认布局"));
    mniDefault = Item(m, "mniDefault", QStringLiteral("恢复缺省布局"));
    connect(m, &QMenu::aboutToShow, this, [this] { SplitPopupMenuPopup(); });
    connect(mnSplitVe, &QAction::triggered, this, [this] { mnSplitVeClick(); });
    connect(mnSplitHi, &QAction::triggered, this, [this] { mnSplitHiClick(); });
    connect(mnAppendTopArea, &QAction::triggered, this, [this] { mnAppendTopAreaClick(); });
    connect(mnAppendLeftArea, &QAction::triggered, this, [this] { mnAppendLeftAreaClick(); });
    for (QAction* a : {mnHideSplArea, mnShowSplArea})
        connect(a, &QAction::triggered, this, [this, a] { mnHideSplAreaClick(a->data().toInt()); });
    connect(mnAlignType, &QAction::triggered, this, [this] { mnAlignTypeClick(); });
    connect(mnSetIsTabSheet, &QAction::triggered, this, [this] { mnSetIsTabSheetClick(); });
    for (QAction* a : {N7, nmSetCannotExp, N6})
        connect(a, &QAction::triggered, this, [this, a] { nmSetCannotExpClick(a->data().toInt()); });
    connect(mnSplitDelete, &QAction::triggered, this, [this] { mnSplitDeleteClick(); });
    connect(mnRemoveMoudle, &QAction::triggered, this, [this] { mnRemoveMoudleClick(); });
    connect(mnSplitSave, &QAction::triggered, this, [this] { mnSplitSaveClick(); });
    connect(mnSplitLoad, &QAction::triggered, this, [this] { mnSplitLoadClick(); });
    connect(mnSplitClear, &QAction::triggered, this, [this] { mnSplitClearClick(); });
    connect(mniSort, &QAction::triggered, this, [this] { mniSortClick(); });
    connect(mniLast, &QAction::triggered, this, [this] { mniLastClick(); });
    connect(mniDefault, &QAction::triggered, this, [this] { mniDefaultClick(); });

    mnLockSplit = Item(SplitSetupMenu, "mnLockSplit", QStringLiteral("锁定分隔线"));
    mnLockSplit->setCheckable(true);
    mnSplitForQKHide = Item(SplitSetupMenu, "mnSplitForQKHide", QStringLiteral("可快速隐藏"));
    mnSplitForQKHide->setCheckable(true);
    connect(mnLockSplit, &QAction::triggered, this, [this] { mnLockSplitClick(); });
    connect(mnSplitForQKHide, &QAction::triggered, this, [this] { mnSplitForQKHideClick(); });

    QMenu* l = popLayoutSetup;
    mnOpenLayoutSet = Item(l, "mnOpenLayoutSet", QStringLiteral("开启布局设置(&A)"));
    // No handler: the grid-layout list is filled by the descendants.
    mniGrid = Item(l, "mniGrid", QStringLiteral("表格布局设置(&D)..."));
    mniBtn = Item(l, "mniBtn", QStringLiteral("工具栏布局设置(&C)..."));
    Separator(l, "mniN4");
    mniSave = Item(l, "mniSave", QStringLiteral("保存布局(&S)..."));
    mniLoad = Item(l, "mniLoad", QStringLiteral("加载布局(&Z)..."));
    mniSortGrid = Item(l, "mniSortGrid", QStringLiteral("整理布局(&L)..."));
    Separator(l, "mniN5");
    mniLoadLast = Item(l, "mniLoadLast", QStringLiteral("恢复默认布局"));
    mniLoadDefault = Item(l, "mniLoadDefault", QStringLiteral("恢复缺省布局"));
    // Shift+Ctrl+D opens the menu too: its first item says where the mode goes from here.
    connect(l, &QMenu::aboutToShow, this, [this] {
        RefreshSavedLayouts();
        mnOpenLayoutSet->setText(designMode_ ? QStringLiteral("关闭布局设置") : QStringLiteral("开启布局设置"));
    });
    connect(mnOpenLayoutSet, &QAction::triggered, this, [this] { mnOpenLayoutSetClick(); });
    connect(mniBtn, &QAction::triggered, this, [this] { toolbarStyle_->ShowConfigDialog(); });
    connect(mniSave, &QAction::triggered, this, [this] { mnSplitSaveClick(); });
    connect(mniLoad, &QAction::triggered, this, [this] { mnSplitLoadClick(); });
    connect(mniSortGrid, &QAction::triggered, this, [this] { mniSortClick(); });
    connect(mniLoadLast, &QAction::triggered, this, [this] { mniLastClick(); });
    connect(mniLoadDefault, &QAction::triggered, this, [this] { mniDefaultClick(); });

    ActForcePopDesign = new QAction(QStringLiteral("弹出设计菜单"), this);
    ActForcePopDesign->setObjectName(QStringLiteral("ActForcePopDesign"));
    ActForcePopDesign->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_D));
    ActForcePopDesign->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only once its action belongs to a widget; with WindowShortcut it then
    // reacts while this form's window is active.
    addAction(ActForcePopDesign);
    connect(ActForcePopDesign, &QAction::triggered, this, [this] {
        RefreshSavedLayouts();
        popLayoutSetup->popup(mapToGlobal(QPoint(width() / 2, height() / 2)));
    });
}

// Matches the menu to the region last clicked each time it is about to open. An empty region can
// be split, extended, filled or made a tab sheet; a filled one is judged by its first child, which
// stands for the whole content. setChecked does not emit triggered, so syncing the check marks
// runs no command.
void TfrmBaseSplitForm::SplitPopupMenuPopup()
{
    RefreshModuleMenu();
    TSplitPanel* r = oLocalControl_;
    if (!r)
        return;
    mnAlignType->setEnabled(true);
    const QList<QWidget*> kids = ChildControls(r);
    if (kids.isEmpty()) {
        mnSetIsTabSheet->setChecked(false);
        mnSetIsTabSheet->setEnabled(true);
        for (QAction* a : {mnSplitVe, mnSplitHi, mnSetExpArea->menuAction(), mnModuleLst->menuAction(), mnAppendTopArea,
                           mnAppendLeftArea})
            a->setEnabled(true);
        mnShowSplArea->setEnabled(false);
        mnRemoveMoudle->setEnabled(false);
    } else {
        QWidget* first = kids.first();
        const bool sheet = qobject_cast<TKwTabSheet*>(first) != nullptr;
        mnSplitVe->setEnabled(false);
        mnSplitHi->setEnabled(false);
        mnModuleLst->menuAction()->setEnabled(sheet);
        // A filled region can be extended only in the direction it was already built: ATTop allows
        // more regions downwards, ATLeft more to the right.
        mnAppendTopArea->setEnabled(r->AreaType() == TAreaType::ATTop);
        mnAppendLeftArea->setEnabled(r->AreaType() == TAreaType::ATLeft);
        mnSetIsTabSheet->setChecked(sheet);
        mnSetIsTabSheet->setEnabled(false);
        mnRemoveMoudle->setEnabled(true);
        mnShowSplArea->setEnabled(TagOf(first) == kSplitTag);
    }
    auto* parent = qobject_cast<TSplitPanel*>(r->parentWidget());
    mnHideSplArea->setEnabled(parent != nullptr);
    mnAlignType->setEnabled(parent != nullptr);
    mnSplitDelete->setEnabled(parent != nullptr);
    mnAlignType->setChecked(AlignOf(r) != TAlign::alClient);
    // mnAlignTypeClick swaps one client with one aligned region, which fits a plain split but not
    // a parent whose regions were appended one after another.
    if (parent && parent->AreaType() != TAreaType::ATSplit)
        mnAlignType->setEnabled(false);
}

void TfrmBaseSplitForm::SplitSetupMenuPopup(QWidget* Target)
{
    mnLockSplit->setVisible(designMode_);
    mnSplitForQKHide->setVisible(designMode_);
    auto* line = qobject_cast<TSplitLine*>(Target);
    // Stored even when the cast fails, so the two click handlers find null instead of the line of
    // an earlier menu.
    popupLine_ = line;
    if (!line)
        return;
    mnLockSplit->setChecked(line->IsLock());
    mnSplitForQKHide->setChecked(line->IsCanQuickHide);
}

// The cut is placed from the click: a click at y = 100 asks SplitArea for 102 with alTop. A region
// that holds modules is left alone, whatever state the menu item is in.
void TfrmBaseSplitForm::mnSplitVeClick()
{
    TSplitPanel* r = oLocalControl_;
    if (!r || r->ModuleCount > 0)
        return;
    UpdatesLocked lock(this);
    SplitArea(r, clickPoint_.y() + 2, TAlign::alTop);
}

void TfrmBaseSplitForm::mnSplitHiClick()
{
    TSplitPanel* r = oLocalControl_;
    if (!r || r->ModuleCount > 0)
        return;
    UpdatesLocked lock(this);
    SplitArea(r, clickPoint_.x() + 2, TAlign::alLeft);
}

void TfrmBaseSplitForm::mnAppendTopAreaClick()
{
    TSplitPanel* r = oLocalControl_;
    if (!r || r->ModuleCount > 0)
        return;
    UpdatesLocked lock(this);
    AppendArea(r, 0, TAlign::alTop);
}

void TfrmBaseSplitForm::mnAppendLeftAreaClick()
{
    TSplitPanel* r = oLocalControl_;
    if (!r || r->ModuleCount > 0)
        return;
    UpdatesLocked lock(this);
    AppendArea(r, 0, TAlign::alLeft);
}

// Removes the clicked region if it is empty and has a parent region, after a question. In a parent
// with appended regions only this region and its line go. In a plain split both regions and the
// line go, and the parent takes over what the other side held, so the tree loses one level.
void TfrmBaseSplitForm::mnSplitDeleteClick()
{
    TSplitPanel* r = oLocalControl_;
    if (!r)
        return;
    auto* parent = qobject_cast<TSplitPanel*>(r->parentWidget());
    if (!parent) {
        ShowInfoBox(QStringLiteral("当前已是最底层，不能被删除！"), QStringLiteral("提示"));
        return;
    }
    if (!ChildControls(r).isEmpty()) {
        ShowInfoBox(QStringLiteral("当前待删除区域请先移空功能后再删除！"), QStringLiteral("提示"));
        return;
    }
    if (!ShowYesNoBox(1, QStringLiteral("确定要删除当前区域吗？"), QStringLiteral("提示")))
        return;
    UpdatesLocked lock(this);
    if (parent->AreaType() != TAreaType::ATSplit) {
        // The count is taken before anything is deleted. With region, line and region it is 3 and
        // the type stays; with only this region and its line it is 2 and the parent becomes
        // ATSplit again.
        if (ChildControls(parent).size() < 3)
            parent->SetAreaType(TAreaType::ATSplit);
        Forget(r);
        delete r->mySplit.data();
        delete r;
        RealignControls(parent);
        if (ChildControls(parent).isEmpty())
            AddControlEvent(parent);
        return;
    }
    try {
        // The other side of the split gives what it holds to the parent; the two regions and
        // their line go.
        const QList<QWidget*> kids = ChildControls(parent);
        // Everything to be kept must leave the other region in this loop: the next one deletes
        // that region, and Qt deletes a widget's children with it.
        for (QWidget* kid : kids) {
            auto* other = qobject_cast<TSplitPanel*>(kid);
            if (!other || other == r)
                continue;
            QList<QWidget*> held = ChildControls(other);
            if (held.isEmpty())
                continue;
            if (held.size() == 1) {
                DockModuleInto(held.first(), parent);
                parent->ModuleCount = other->ModuleCount;
                if (parent->ExpanMode())
                    parent->SetCaption(other->Caption());
                continue;
            }
            if (held.size() != 3)
                throw KwError(QStringLiteral("删除时发生异常，不明确的控件数"));
            // An inner split moves up as it stands: its fixed region, its line, its client.
            while (!held.isEmpty()) {
                // Traced for held = client, line, top region: the first pass takes the top region,
                // the second finds no aligned region left and takes the line, the third takes the
                // client. Each search runs only if the one before found nothing.
                QWidget* next = nullptr;
                for (QWidget* w : held)
                    if (qobject_cast<TSplitPanel*>(w) && AlignOf(w) != TAlign::alClient)
                        next = w;
                if (!next)
                    for (QWidget* w : held)
                        if (qobject_cast<TSplitLine*>(w))
                            next = w;
                if (!next)
                    for (QWidget* w : held)
                        if (qobject_cast<TSplitPanel*>(w))
                            next = w;
                if (!next)
                    throw KwError(QStringLiteral("删除时发生异常，无法调整"));
                next->setParent(parent);
                // setParent hides the widget, so it must be shown again in its new place.
                next->show();
                held.removeOne(next);
            }
        }
        // kids was read before the moves, so it lists the two old regions and their line, not the
        // widgets just handed to the parent. The errors thrown above leave before this loop, with
        // no region deleted.
        for (QWidget* kid : kids) {
            if (auto* region = qobject_cast<TSplitPanel*>(kid))
                Forget(region);
            delete kid;
        }
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
        return;
    }
    RealignControls(parent);
    if (ChildControls(parent).isEmpty())
        AddControlEvent(parent);
}

// Swaps the roles of the two sides of a split, whichever side was clicked. If the aligned region
// is alTop, the old client and the line become alBottom and the top region becomes alClient: it
// stays above, but now takes the remaining space while the other side keeps its own height.
void TfrmBaseSplitForm::mnAlignTypeClick()
{
    TSplitPanel* r = oLocalControl_;
    if (!r)
        return;
    QWidget* parent = r->parentWidget();
    if (!qobject_cast<TSplitPanel*>(parent)) {
        ShowInfoBox(QStringLiteral("当前已是最底层，不需要设置！"), QStringLiteral("提示"));
        return;
    }
    TSplitPanel *client = nullptr, *aligned = nullptr;
    TSplitLine* line = nullptr;
    for (QWidget* w : ChildControls(parent)) {
        if (auto* l = qobject_cast<TSplitLine*>(w))
            line = l;
        else if (auto* p = qobject_cast<TSplitPanel*>(w))
            (AlignOf(p) == TAlign::alClient ? client : aligned) = p;
    }
    if (!client || !aligned || !line)
        return;
    const TAlign side = Opposite(AlignOf(aligned));
    // A collapsed region has to be visible before it becomes the client, and IsClose is reset so
    // that the line agrees with it.
    if (aligned->isHidden()) {
        aligned->show();
        line->IsClose = false;
    }
    client->SetAlign(side);
    line->SetAlign(side);
    aligned->SetAlign(TAlign::alClient);
    RealignControls(parent);
}

// Tag 2 goes down one layer: the children of the clicked region are shown and the region itself
// goes to ClearControlEvent. Any other tag goes up: all children of the parent, the clicked region
// among them, are hidden and the parent goes to AddControlEvent.
void TfrmBaseSplitForm::mnHideSplAreaClick(int Tag)
{
    TSplitPanel* r = oLocalControl_;
    if (!r)
        return;
    if (Tag == 2) {
        for (QWidget* w : ChildControls(r))
            w->show();
        ClearControlEvent(r);
        return;
    }
    auto* parent = qobject_cast<TSplitPanel*>(r->parentWidget());
    if (!parent)
        return;
    for (QWidget* w : ChildControls(parent))
        w->hide();
    AddControlEvent(parent);
}

// Tag 111 turns expand mode on but clears CanExpand, 555 turns the mode off and does not touch
// CanExpand here, and any other tag, 0 from the menu, turns both on.
void TfrmBaseSplitForm::nmSetCannotExpClick(int Tag)
{
    TSplitPanel* r = oLocalControl_;
    if (!r)
        return;
    UpdatesLocked lock(this);
    if (Tag == 111) {
        r->SetExpanMode(true);
        r->CanExpand = false;
    } else if (Tag == 555) {
        r->SetExpanMode(false);
    } else {
        r->SetExpanMode(true);
        r->CanExpand = true;
    }
}

void TfrmBaseSplitForm::mnSetIsTabSheetClick()
{
    TSplitPanel* r = oLocalControl_;
    // The sheet is created only in an empty region, so that it becomes the first child; the other
    // commands recognise a tab region by that.
    if (!r || !ChildControls(r).isEmpty()) {
        ShowInfoBox(QStringLiteral("请先移除功能模块后再执行此功能！"), QStringLiteral("提示"));
        return;
    }
    CreateSubArea(QStringLiteral("TKwTabSheet"), r);
}

void TfrmBaseSplitForm::BuildModuleMenu(TListModule* List)
{
    mnModuleLst->clear();
    // clear() has deleted the old entries together with their connections, so repeated rebuilding
    // does not pile up handlers.
    for (int i = 0; i < List->Count(); ++i) {
        QAction* a = mnModuleLst->addAction(List->Items(i)->sName());
        a->setData(i);
        // The entry keeps the index, not the form, and InsertModule looks it up again in the list;
        // menu and list must therefore keep the same order.
        connect(a, &QAction::triggered, this, [this, i] { InsertModule(i); });
    }
}

void TfrmBaseSplitForm::RefreshModuleMenu()
{
    if (moduleListRead_)
        BuildModuleMenu(moduleList_.get());
}

// Places the chosen module in the clicked region: embedded directly if the region is empty, added
// as a page if its first child is a tab sheet. An index out of range or a list entry without a
// form changes nothing.
void TfrmBaseSplitForm::InsertModule(int Tag)
{
    TSplitPanel* r = oLocalControl_;
    if (!r) {
        WriteTradeErrorLog(ShortClassName(this), QStringLiteral("mnInserMoudleWindow"),
                           QStringLiteral("当前oLocalControl非TSplitPanel"));
        return;
    }
    TListModule* list = ModuleList();
    if (Tag < 0 || Tag >= list->Count() || !list->Items(Tag)->objSplitSubForm())
        return;
    TfrmBaseForm* form = list->Items(Tag)->objSplitSubForm();
    const QList<QWidget*> kids = ChildControls(r);
    if (kids.isEmpty()) {
        // A form that sits somewhere inside a tab sheet is detached from it before it is embedded;
        // the nearest sheet is enough, so the climb stops there.
        for (QWidget* p = form->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<TKwTabSheet*>(p)) {
                DetachModuleForm(form);
                break;
            }
        EmbedInPanel(form, r);
        form->show();
    } else if (auto* sheet = qobject_cast<TKwTabSheet*>(kids.first())) {
        AddModuleForm(sheet, form);
        form->show();
    } else {
        if (qobject_cast<TKwForm*>(kids.first()))
            kids.first()->show();
        WriteTradeErrorLog(ShortClassName(this), QStringLiteral("mnInserMoudleWindow"), QStringLiteral("非TKwTabSheet"));
    }
    ++r->ModuleCount;
    if (r->ExpanMode())
        r->SetCaption(form->Caption());
}

// Takes out one module per call. From a tab sheet the active page is released; a sheet without
// modules is itself deleted, which empties the region so that it can be split or deleted.
void TfrmBaseSplitForm::mnRemoveMoudleClick()
{
    TSplitPanel* r = oLocalControl_;
    if (!r)
        return;
    QWidget* first = FirstChildControl(r);
    if (!first)
        return;
    if (auto* sheet = qobject_cast<TKwTabSheet*>(first)) {
        if (sheet->ModuleCount() == 0)
            delete sheet;
        else
            ReleaseModuleForm(sheet, GetActiveModuleForm(sheet));
    } else {
        UndockModule(first);
    }
    // Deleting an empty sheet also passes here, possibly with the count at 0, and 0 - 1 is held at
    // 0. Splitting and appending test this count and refuse while it is above 0.
    r->ModuleCount = std::max(r->ModuleCount - 1, 0);
    r->SetCaption(QString());
}

void TfrmBaseSplitForm::mnLockSplitClick()
{
    auto* line = qobject_cast<TSplitLine*>(popupLine_.data());
    if (!line)
        return;
    // A checkable action toggles before triggered is emitted, so isChecked() is already the new
    // state.
    line->SetIsLock(mnLockSplit->isChecked());
    SetSplitLineSize(line);
    line->update();
}

void TfrmBaseSplitForm::mnSplitForQKHideClick()
{
    auto* line = qobject_cast<TSplitLine*>(popupLine_.data());
    if (!line)
        return;
    line->IsCanQuickHide = mnSplitForQKHide->isChecked();
    SetSplitLineSize(line);
    line->update();
}

void TfrmBaseSplitForm::mnOpenLayoutSetClick()
{
    SetisDesignMode(!designMode_);
}

void TfrmBaseSplitForm::popLayoutBtnClick(QWidget* Button)
{
    RefreshSavedLayouts();
    mnOpenLayoutSet->setText(designMode_ ? QStringLiteral("关闭布局设置") : QStringLiteral("开启布局设置"));
    // popup() expects a screen position, so the button's top-left corner is mapped to global
    // coordinates.
    popLayoutSetup->popup(Button->mapToGlobal(QPoint(0, 0)));
}

}  // namespace bank
