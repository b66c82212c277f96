/*
 * Turns menu rows from the database into actions, menu groups and buttons, and opens the plug-in
 * windows behind them. A click or shortcut triggers the row's action, which loads the library,
 * calls its opener and hands the form to PlaceForm; that gives it an MDI sub-window, a tab and a
 * TFormInfo record. Each tab stores the address of its record, so the tab has to go before the
 * record is deleted. Closing by tab, by the window itself or by a dialog result ends in
 * TFormInfo::Dispose, which has TabRemoved update the lists and then deletes the record later.
 */
#include "client/menumanager.h"

#include "client/dbconn.h"
#include "client/faceinterface.h"
#include "client/shelllog.h"
#include "client/tnmenu.h"
#include "framework/data/common/dynlib.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/progdir.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/kwforms.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/windowmessages.h"

#include <QAction>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTimer>

#include <dlfcn.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace {

const char16_t* U16(const QString& s)
{
    // The pointer leads into the string's own zero-terminated buffer, so it is good only while
    // that string lives unchanged.
    return reinterpret_cast<const char16_t*>(s.utf16());
}

// Tries the name, then the fallback through one more call that has no fallback of its own. When
// both are missing the result is a null image, not an exception.
QImage SkinPng(const QString& name, const QString& fallback = QString())
{
    try {
        if (const QImage* img = GetSkinGraphic(name.toLatin1().constData()); img && !img->isNull())
            return *img;
    } catch (const KwError&) {
        // No skin picture: the fallback below.
    }
    return fallback.isEmpty() ? QImage() : SkinPng(fallback);
}

// Empty when the text names no key the platform knows.
QKeySequence ShortcutOf(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    const QKeySequence seq = QKeySequence::fromString(text, QKeySequence::PortableText);
    // An unknown key name can still parse to a sequence that is not empty, so the key of the first
    // chord is looked at as well.
    if (seq.isEmpty() || seq[0].key() == Qt::Key_unknown || seq[0].key() == 0)
        return {};
    return seq;
}

}  // namespace

// Both texts are sets of one-character rights: "0123" holds "13" but not "14". Order and repeats
// do not matter, and an empty Right is held by everyone.
bool HoldsMenuRight(const QString& Rights, const QString& Right)
{
    for (const QChar c : Right)
        if (!Rights.contains(c))
            return false;
    return true;
}

// ---- TDllManager --------------------------------------------------------------------------

void* TDllManager::LoadModule(const QString& FileName)
{
    // Plain file names only: a separator or a leading dot is refused, so the path built below
    // names an entry of the program directory itself.
    if (FileName.contains(QLatin1Char('/')) || FileName.contains(QLatin1Char('\\')) || FileName.startsWith(QLatin1Char('.')))
        throw KwError(QLatin1Char('[') + FileName + QStringLiteral("]只能加载程序目录下的文件"));
    const QString path = QDir(ProgramDir()).filePath(SharedLibraryFileName(FileName));
    const QByteArray native = QFile::encodeName(path);
    // A file this manager loaded earlier comes back through here too, so a repeated load adds no
    // second entry and one FreeModule drops the manager's reference.
    if (void* mapped = dlopen(native.constData(), RTLD_LAZY | RTLD_NOLOAD)) {
        dlclose(mapped);  // the NOLOAD reference only; the mapping belongs to whoever made it
        return Installed(mapped);
    }
    // Clears the error left by the failed probe, so that the text read below belongs to the real
    // load.
    dlerror();
    // RTLD_NOW makes unresolved functions fail here, where the error can be reported, and not at
    // some later call.
    void* h = dlopen(native.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char* err = dlerror();
        // 126 stands for a file that is not there and 193 for one that is there but did not load;
        // the message then reads "[name]126:" followed by the loader's text.
        const int code = QFileInfo::exists(path) ? 193 : 126;
        throw KwError(QLatin1Char('[') + FileName + QLatin1Char(']') + QString::number(code) + QLatin1Char(':') +
                      QString::fromLocal8Bit(err ? err : std::strerror(ENOENT)));
    }
    // loaded_ and handles_ run in parallel and must change together. The entry is made before the
    // install step, so FreeModule can still find the library if that step throws.
    loaded_.append(FileName);
    handles_.push_back(h);
    return Installed(h);
}

// A plug-in's windows find each other only once its install step ran; whoever mapped it first.
void* TDllManager::Installed(void* Module)
{
    RunPluginInstall(Module);
    return Module;
}

// The name must be spelled as it was at the load; a name not in the list, including that of a
// library someone else had mapped first, is ignored.
void TDllManager::FreeModule(const QString& FileName)
{
    const int i = int(loaded_.indexOf(FileName));
    if (i < 0)
        return;
    dlclose(handles_[size_t(i)]);
    loaded_.removeAt(i);
    handles_.erase(handles_.begin() + i);
}

void TDllManager::FreeAll()
{
    // Last loaded goes first, so a library is released before those loaded ahead of it.
    while (!loaded_.isEmpty())
        FreeModule(loaded_.last());
}

// This manager and MenuDllManager are separate objects with separate lists, so FreeAll on one
// leaves the other's entries alone.
TDllManager& DllManager()
{
    static TDllManager m;
    return m;
}

TDllManager& MenuDllManager()
{
    static TDllManager m;
    return m;
}

// ---- TFormInfo ----------------------------------------------------------------------------

TFormInfo::TFormInfo(TMenuInfo* menu, TKwForm* form, QString tabName)
    : menu_(menu), form_(form), formObject_(form), tabName_(std::move(tabName))
{
    setObjectName(tabName_);
    form->installEventFilter(this);
    // A dialog's own ending (Esc, a modal-result button) hides it without a close event.
    connect(form, &QDialog::finished, this, [this] { QTimer::singleShot(0, this, [this] { Dispose(); }); });
}

TFormInfo::~TFormInfo()
{
    // The filter comes off first, so events sent while the windows are torn down no longer reach
    // this record. Deleting the sub-window takes the form inside it along; the form is deleted by
    // itself only when there is no sub-window.
    if (form_)
        form_->removeEventFilter(this);
    if (sub_)
        delete sub_.data();
    else if (form_)
        delete form_.data();
}

// Only watches and does not swallow the event. Whether the form agreed to close is not known yet,
// so a zero timer looks afterwards: a form still visible has refused and keeps its record. During
// CloseForm disposing_ is set and this path stays quiet, because CloseForm disposes by itself.
bool TFormInfo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && watched == formObject_ && !disposing_) {
        // The window's own close query runs first; when it agrees the record goes after it.
        QTimer::singleShot(0, this, [this] {
            if (!form_ || !form_->isVisible())
                Dispose();
        });
    }
    return QObject::eventFilter(watched, event);
}

// Returns false when the form refuses to close, and the record and its tab then stay as they were.
// A form already gone counts as closed.
bool TFormInfo::CloseForm()
{
    if (form_) {
        disposing_ = true;
        const bool closed = form_->close();
        // Must be reset before Dispose is called, since Dispose returns at once while the flag is
        // set.
        disposing_ = false;
        if (!closed)
            return false;
    }
    Dispose();
    return true;
}

void TFormInfo::Dispose()
{
    // Several paths can ask for the same disposal, for instance CloseForm and the delayed call
    // after the dialog's finished signal; only the first one gets through.
    if (disposing_)
        return;
    disposing_ = true;
    if (sub_)
        sub_->hide();
    // TabRemoved still reads the record and its menu. The deletion waits for the event loop
    // because the call may come from code that is working with this form.
    menu_->Manager()->TabRemoved(this);
    deleteLater();
}

// ---- TMenuInfo ----------------------------------------------------------------------------

TMenuInfo::TMenuInfo(TMenuManager* manager, const TMenuRow& row) : Row(row), manager_(manager)
{
    Row.vc_menu_rights.remove(QLatin1Char(' '));
}

TMenuInfo::~TMenuInfo()
{
    // The action is created without a parent in BuildLevel, so this object owns it.
    delete Action;
}

// Type "1" opens a window, "2" only brings forward the tab of a window already open, "3" is
// refused with an error, "4" is a separator and does nothing, and any other type is an error. A
// row without a library name returns before its type is looked at.
void TMenuInfo::Open()
{
    if (Row.vc_dll_name.isEmpty())
        return;
    const QString& type = Row.c_menu_type;
    if (type == QLatin1String("1")) {
        // With c_multi "0" the row has one window at most: a second open shows the first one
        // again.
        if (Row.c_multi == QLatin1String("0") && !Forms.empty()) {
            TFormInfo* first = Forms.front();
            manager_->TaskBar()->setCurrentIndex(manager_->TabIndexOf(first));
            // setCurrentIndex signals nothing when the tab is already current, so the sub-window
            // is activated here as well.
            if (first->SubWindow()) {
                first->SubWindow()->showMaximized();
                manager_->MdiArea()->setActiveSubWindow(first->SubWindow());
            }
            return;
        }
        TKwForm* form = CallOpener();
        if (!form)
            return;
        manager_->PlaceForm(form, this);
    } else if (type == QLatin1String("2")) {
        if (Row.c_multi == QLatin1String("0") && !Forms.empty())
            manager_->TaskBar()->setCurrentIndex(manager_->TabIndexOf(Forms.front()));
    } else if (type == QLatin1String("3")) {
        throw KwError(QStringLiteral("暂时不支持执行外部程序方式"));
    } else if (type != QLatin1String("4")) {
        throw KwError(QStringLiteral("不支持的菜单类型[%1]").arg(type));
    }
}

// A library that does not load leaves as KwError, while a missing function is logged, shown to the
// user and answered with null, for which Open places nothing.
TKwForm* TMenuInfo::CallOpener()
{
    void* lib = MenuDllManager().LoadModule(Row.vc_dll_name);
    const QByteArray func = Row.vc_func_name.toLatin1();
    auto opener = reinterpret_cast<TOpenerFunc>(dlsym(lib, func.constData()));
    if (!opener) {
        const QString text = QStringLiteral("文件%1未找到中未找到函数%2").arg(Row.vc_dll_name, Row.vc_func_name);
        WriteShellLog(3, text);
        if (manager_->Notice)
            manager_->Notice(text);
        else
            ShowMessageBox(text, QStringLiteral("提示"));
        return nullptr;
    }
    // Filled with zeros, so an opener that writes nothing leaves an empty error text.
    std::array<char16_t, 1024> error{};
    void* form = nullptr;
    try {
        form = opener(U16(Row.vc_module_id), U16(Row.vc_parameter), error.data(), int(error.size()));
    } catch (const std::exception& e) {
        // The trigger handler in BuildLevel catches KwError, so other standard exceptions are
        // turned into one here.
        throw KwError(QString::fromUtf8(e.what()));
    }
    const QString errorText = QString::fromUtf16(error.data());
    // An error text is logged whether or not a form came back; the returned pointer alone decides
    // if a window is placed.
    if (!errorText.isEmpty())
        WriteShellLog(3, errorText);
    // The cast from void* adjusts nothing, so the opener must have converted a TKwForm pointer,
    // not one to some other base of its form.
    return static_cast<TKwForm*>(form);
}

// ---- TMenuManager -------------------------------------------------------------------------

TMenuManager::TMenuManager(QWidget* ActionOwner, QTabBar* TaskBar, QMdiArea* MdiArea, TTnMenu* Bar)
    : QObject(ActionOwner), owner_(ActionOwner), taskBar_(TaskBar), mdi_(MdiArea), bar_(Bar)
{
    // The shell's own pictures come first, one here and eight from the loop, so the first menu row
    // gets ImageIndex 9. Changing their order or number moves the later indexes.
    images_.append(LoadShellFaceIcon(QString(), QStringLiteral("tarnclient")));
    for (const char* name : {"SysChangeUser", "SysChangerPwd", "SysLock", "SysExit", "SysLoadLayout", "SysSaveLayout",
                             "SysSetLayout", "SysHelp"})
        images_.append(LoadShellFaceIcon(QString(), QString::fromLatin1(name)));
    connect(taskBar_, &QTabBar::currentChanged, this, [this](int index) {
        // The index is -1 once the last tab is gone. The comparison below avoids activating a
        // sub-window that is active already.
        if (index < 0)
            return;
        auto* info = reinterpret_cast<TFormInfo*>(taskBar_->tabData(index).value<quintptr>());
        if (info && info->SubWindow() && mdi_->activeSubWindow() != info->SubWindow())
            mdi_->setActiveSubWindow(info->SubWindow());
    });
}

TMenuManager::~TMenuManager()
{
    if (MenuManager() == this)
        SetMenuManager(nullptr);
    // The records go before the menus because each one points to its menu. ~TFormInfo does not
    // call TabRemoved, so Forms does not change under this loop.
    for (auto it = menus_.rbegin(); it != menus_.rend(); ++it)
        for (TFormInfo* f : (*it)->Forms)
            delete f;
    while (!menus_.empty())
        menus_.pop_back();
}

void TMenuManager::LoadMenu(const QString& OperatorNo)
{
    EventLog().LogEvent(QStringLiteral("100042321"));
    // The same condition goes in twice with character 1 between: for operator 12 that is
    // "l_operator_no=12", the separator and "l_operator_no=12" again.
    const QString cond = QStringLiteral("l_operator_no=") + OperatorNo + QChar(1) + QStringLiteral("l_operator_no=") +
                         OperatorNo;
    TDBConn* conn = DBConn();
    if (!conn)
        throw KwError(QStringLiteral("连接对象未创建"));
    conn->FetchQuery(QStringLiteral("TARNCLIENT_002"), cond, 2, true);
    EventLog().LogEvent(QStringLiteral("100042322"));
    // The query object is shared through the connection, so the rows are copied out completely
    // before the menu is built from them.
    TKWQuery& q = conn->SharedQuery();
    std::vector<TMenuRow> rows;
    const auto text = [&q](const char* name) { return q.FieldByName(QString::fromLatin1(name)).Value().toString(); };
    for (q.First(); !q.Eof(); q.Next()) {
        TMenuRow r;
        r.vc_menu_no = text("vc_menu_no");
        r.vc_menu_name = text("vc_menu_name");
        r.vc_parentmenu_no = text("vc_parentmenu_no");
        r.c_menu_type = text("c_menu_type");
        r.vc_dll_name = text("vc_dll_name");
        r.vc_func_name = text("vc_func_name");
        r.vc_module_id = text("vc_module_id");
        r.vc_parameter = text("vc_parameter");
        r.vc_hotkey = text("vc_hotkey");
        r.vc_icon_name = text("vc_icon_name");
        r.c_multi = text("c_multi");
        r.vc_hint = text("vc_hint");
        r.vc_menu_rights = text("vc_menu_rights");
        r.c_auto_open = text("c_auto_open");
        r.c_forbid_close = text("c_forbid_close");
        rows.push_back(std::move(r));
    }
    BuildMenu(rows);
    EventLog().LogEvent(QStringLiteral("100042323"));
}

void TMenuManager::BuildMenu(const std::vector<TMenuRow>& Rows)
{
    // A second load appends a second set of rows, as the maintenance command expects.
    const size_t base = rows_.size();
    rows_.insert(rows_.end(), Rows.begin(), Rows.end());
    // Rows of an earlier load keep their mark and are not built twice; the new ones start
    // unmarked. The parent index holds row positions and is rebuilt over all rows.
    consumed_.resize(rows_.size(), false);
    byParent_.clear();
    for (size_t i = 0; i < rows_.size(); ++i)
        byParent_[rows_[i].vc_parentmenu_no].push_back(int(i));
    (void)base;
    // Top-level rows carry "-" as their parent number.
    BuildLevel(QStringLiteral("-"), nullptr);
}

// Builds the children of one row, depth first. A row is reached only through a parent built in the
// same pass, so one whose parent number leads nowhere gets no action.
void TMenuManager::BuildLevel(const QString& ParentNo, TTnMenuSecond* Panel)
{
    const auto found = byParent_.constFind(ParentNo);
    if (found == byParent_.constEnd())
        return;
    const std::vector<int> children = found.value();
    for (const int i : children) {
        if (consumed_[size_t(i)])
            continue;
        // Marked before going down, so a row that names itself as parent, or a second row with the
        // same number, does not build the children again or recurse without end.
        consumed_[size_t(i)] = true;
        const TMenuRow& row = rows_[size_t(i)];
        auto info = std::make_unique<TMenuInfo>(this, row);
        images_.append(LoadShellFaceIcon(QString(), row.vc_icon_name));
        info->ImageIndex = int(images_.size()) - 1;
        const bool separator = row.c_menu_type == QLatin1String("4");
        auto* action = new QAction(separator ? QStringLiteral("-") : row.vc_menu_name);
        action->setObjectName(QStringLiteral("Action") + row.vc_menu_no);
        action->setToolTip(row.vc_hint);
        action->setStatusTip(row.vc_hint);
        action->setIcon(images_.at(info->ImageIndex));
        action->setShortcut(ShortcutOf(row.vc_hotkey));
        // The shortcut works in whichever window of the program has the focus, but only because
        // the action is also added to a widget, the owner below.
        action->setShortcutContext(Qt::ApplicationShortcut);
        owner_->addAction(action);
        info->Action = action;
        // menus_ holds pointers, so the object stays in place when the vector grows and the
        // lambdas below can keep this address.
        TMenuInfo* raw = info.get();
        connect(action, &QAction::triggered, this, [raw] {
            try {
                raw->Open();
            } catch (const KwError& e) {
                // A library that does not load names itself in the text; the log keeps it too.
                WriteShellLog(3, QStringLiteral("菜单[%1]%2打开失败：").arg(raw->Row.vc_menu_no, raw->Row.vc_menu_name) +
                                     e.message());
                ShowErrorBox(e.message());
            }
        });
        menus_.push_back(std::move(info));

        // Only a top-level row creates a panel for its children. With "01" under "-", "0101" under
        // "01" and "010101" under "0101", the first becomes a group, the second a button in it,
        // and the third finds no panel and has just its action and shortcut. Without a bar, rows
        // still get their actions.
        TTnMenuSecond* created = nullptr;
        if (!separator && bar_) {
            if (ParentNo == QLatin1String("-")) {
                created = bar_->AddGroup(row.vc_menu_name,
                                         SkinPng(QStringLiteral("png.common.firsttitle.Icon") + row.vc_menu_no,
                                                 QStringLiteral("png.common.firsttitle.Icon")),
                                         SkinPng(QStringLiteral("png.common.firsttitle.IconOver") + row.vc_menu_no,
                                                 QStringLiteral("png.common.firsttitle.IconOver")),
                                         SkinPng(QStringLiteral("png.common.secondtitle.bkgrd")));
            } else if (Panel && !(row.c_auto_open == QLatin1String("1") && row.c_forbid_close == QLatin1String("1"))) {
                // A row with both c_auto_open and c_forbid_close at "1" gets no button; either
                // flag alone still leaves one.
                const QImage face = SkinPng(QStringLiteral("png.common.secondtitle.normal"));
                TTnMenuBtn* b = Panel->AddButton(row.vc_menu_name, face, face);
                b->OnClick = [this, raw] { MenuButtonClick(raw); };
            }
        }
        BuildLevel(row.vc_menu_no, created);
    }
}

// Returns the first match in build order, so after a second load the row of the first load is
// found. Null when the number is unknown.
TMenuInfo* TMenuManager::FindMenu(const QString& MenuNo) const
{
    for (const auto& m : menus_)
        if (m->Row.vc_menu_no == MenuNo)
            return m.get();
    return nullptr;
}

TFormInfo* TMenuManager::FindFormInfo(const QWidget* Window) const
{
    // A record whose form or sub-window is gone would otherwise match a null argument.
    if (!Window)
        return nullptr;
    for (const auto& m : menus_)
        for (TFormInfo* f : m->Forms)
            if (f->Form() == Window || f->SubWindow() == Window)
                return f;
    return nullptr;
}

// Searched by record each time, because removing a tab shifts the positions after it; -1 when the
// record has no tab.
int TMenuManager::TabIndexOf(const TFormInfo* info) const
{
    for (int i = 0; i < taskBar_->count(); ++i)
        if (reinterpret_cast<const TFormInfo*>(taskBar_->tabData(i).value<quintptr>()) == info)
            return i;
    return -1;
}

TFormInfo* TMenuManager::ActiveFormInfo() const
{
    return FormInfoAt(taskBar_->currentIndex());
}

// Any index outside the bar gives null, including the -1 an empty bar reports as current.
TFormInfo* TMenuManager::FormInfoAt(int Tab) const
{
    return Tab < 0 || Tab >= taskBar_->count() ? nullptr
                                               : reinterpret_cast<TFormInfo*>(taskBar_->tabData(Tab).value<quintptr>());
}

void TMenuManager::MenuButtonClick(TMenuInfo* Menu)
{
    // An opener may run its own event loop, through which a second click can arrive while the
    // first is still opening; that click gets a notice and opens nothing.
    if (busy_) {
        const QString text = QStringLiteral("界面正在打开中，请按[确定]键继续等待。");
        if (Notice)
            Notice(text);
        else
            ShowMessageBox(text, QStringLiteral("提示"));
        return;
    }
    busy_ = true;
    // Resets the flag on every way out, an exception included; a flag left set would block all
    // further clicks.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{busy_};
    Menu->Action->trigger();
}

void TMenuManager::PlaceForm(TKwForm* Form, TMenuInfo* Menu)
{
    // Taken before this window is added, so the first window of menu "0101" is named "frm0101_0"
    // and its record "ts01010".
    const int count = int(Menu->Forms.size());
    if (Menu->ImageIndex >= 0 && Menu->ImageIndex < images_.size())
        Form->setWindowIcon(images_.at(Menu->ImageIndex));
    Form->setObjectName(QStringLiteral("frm") + Menu->Row.vc_menu_no + QLatin1Char('_') + QString::number(count));
    Form->SetCaption(Menu->Row.vc_menu_name);
    // Sent directly, so the form has handled it, with name and caption already set, before it
    // becomes an MDI child.
    QEvent placed(WindowMessageType(shellmsg::Placed));
    QCoreApplication::sendEvent(Form, &placed);
    Form->SetFormStyle(TFormStyle::fsMDIChild);
    auto* info = new TFormInfo(Menu, Form, QStringLiteral("ts") + Menu->Row.vc_menu_no + QString::number(count));
    QString caption = Menu->Row.vc_menu_name;
    // The tab shows the caption without its mnemonic: "系统(&S)" becomes "系统".
    const int amp = int(caption.indexOf(QStringLiteral("(&")));
    if (amp >= 0)
        caption = caption.left(amp);
    Menu->Forms.push_back(info);
    recent_.append(Menu->Row.vc_menu_no);
    mdi_->setUpdatesEnabled(false);
    info->sub_ = TKwForm::ShowInMdiArea(mdi_, Form);
    // The record deletes the window itself; a sub-window deleting itself on close would take the
    // form away before the record is done with it.
    info->sub_->setAttribute(Qt::WA_DeleteOnClose, false);
    info->sub_->showMaximized();
    mdi_->setUpdatesEnabled(true);
    // The first tab added becomes current at once, before its data is set, and would signal
    // without a record. The blocker lasts to the end of the function but silences only the tab
    // bar, so FormPlaced still goes out.
    const QSignalBlocker block(taskBar_);
    const int tab = taskBar_->addTab(images_.value(Menu->ImageIndex), caption);
    taskBar_->setTabData(tab, QVariant::fromValue(quintptr(info)));
    taskBar_->setCurrentIndex(tab);
    taskBar_->setVisible(true);
    taskBar_->update();
    emit FormPlaced(info);
}

void TMenuManager::TabRemoved(TFormInfo* info)
{
    const int tab = TabIndexOf(info);
    if (tab >= 0) {
        const bool wasLast = tab == taskBar_->count() - 1;
        taskBar_->removeTab(tab);
        // The right neighbour slides into the freed position: with tabs A, B, C, removing B
        // selects C at index 1, and removing C selects B, the new last one.
        if (taskBar_->count() > 0)
            taskBar_->setCurrentIndex(wasLast ? taskBar_->count() - 1 : tab);
    }
    taskBar_->setVisible(taskBar_->count() > 0);
    auto& forms = info->Menu()->Forms;
    forms.erase(std::remove(forms.begin(), forms.end(), info), forms.end());
    // recent_ has one entry for each opened window, so one is taken out here, the oldest of this
    // menu.
    const int r = int(recent_.indexOf(info->Menu()->Row.vc_menu_no));
    if (r >= 0)
        recent_.removeAt(r);
    // Sent after tabs and lists are updated, so receivers no longer find the closed window there.
    emit FormClosed();
}

// False means only that the window refused; with no tab, or one that may not be closed, nothing
// happens and the answer is true.
bool TMenuManager::CloseCurrent()
{
    TFormInfo* info = ActiveFormInfo();
    if (!info || info->Menu()->ForbidClose())
        return true;
    return info->CloseForm();
}

bool TMenuManager::CloseTab(int Tab)
{
    TFormInfo* info = FormInfoAt(Tab);
    if (!info || info->Menu()->ForbidClose())
        return true;
    return info->CloseForm();
}

bool TMenuManager::CloseOthers(int Keep)
{
    TFormInfo* keep = FormInfoAt(Keep);
    if (!keep)
        return true;
    std::vector<TFormInfo*> others;
    for (int i = 0; i < taskBar_->count(); ++i)
        if (TFormInfo* info = FormInfoAt(i); info && info != keep && !info->Menu()->ForbidClose())
            others.push_back(info);
    // Closing removes tabs: the list is taken first, and a window that refuses stops the rest.
    for (TFormInfo* info : others)
        if (!info->CloseForm())
            return false;
    // Closing tabs to the left moved the kept one, so its position is looked up anew: index 3
    // becomes 0 once the three before it are gone.
    taskBar_->setCurrentIndex(TabIndexOf(keep));
    return true;
}

bool TMenuManager::CloseAll(bool Force)
{
    mdi_->setUpdatesEnabled(false);
    // Turns painting back on at each return, also when a window refuses halfway.
    struct Restore {
        QMdiArea* mdi;
        ~Restore() { mdi->setUpdatesEnabled(true); }
    } restore{mdi_};
    // Runs from the last tab down, so a removal does not shift the positions still to be visited.
    for (int i = taskBar_->count() - 1; i >= 0; --i) {
        auto* info = reinterpret_cast<TFormInfo*>(taskBar_->tabData(i).value<quintptr>());
        if (!info)
            continue;
        if (!Force && info->Menu()->ForbidClose())
            return true;
        if (!info->CloseForm())
            return false;
    }
    return true;
}

// The end of recent_ is the latest used: touching a in a, b, c gives b, c, a. An unknown number
// changes nothing.
void TMenuManager::TouchRecent(const QString& MenuNo)
{
    const int i = int(recent_.indexOf(MenuNo));
    if (i >= 0)
        recent_.move(i, recent_.size() - 1);
}

bool TMenuManager::AnyFixedBorderForm() const
{
    // Any style other than bsSizeable counts as fixed; records whose form is gone are passed over.
    for (const auto& m : menus_)
        for (TFormInfo* f : m->Forms)
            if (f->Form() && f->Form()->BorderStyle() != TFormBorderStyle::bsSizeable)
                return true;
    return false;
}

namespace {
// Does not own the manager; ~TMenuManager clears it when it points to the one being destroyed, so
// callers of MenuManager can get null.
TMenuManager* g_menuManager = nullptr;
}

TMenuManager* MenuManager()
{
    return g_menuManager;
}
void SetMenuManager(TMenuManager* manager)
{
    g_menuManager = manager;
}
