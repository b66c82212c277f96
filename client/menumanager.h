#pragma once
// The operator's menu: rows of the named query "TARNCLIENT_002" become actions, buttons of
// the side menu bar and, when chosen, plug-in windows opened through the row's library and
// opener export, hosted as MDI children with a tab in the task bar.
//
// Libraries load from the program folder only: a row naming a path is refused.

#include "framework/ui/forms/kwforms.h"

#include <QIcon>
#include <QMdiSubWindow>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QTabBar;
class QWidget;
class TKwForm;
class TTnMenu;
class TTnMenuSecond;
class TMenuInfo;
class TMenuManager;

// The opener every plug-in's window export meets; the shell owns the returned TKwForm*.
using TOpenerFunc = void* (*)(const char16_t* moduleId, const char16_t* parameter, char16_t* errorText, int errorSize);

// The texts of one menu row as the back office delivers them.
struct TMenuRow {
    QString vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, vc_func_name, vc_module_id, vc_parameter,
        vc_hotkey, vc_icon_name, c_multi, vc_hint, vc_menu_rights, c_auto_open, c_forbid_close;
};

class TDllManager {
public:
    // A library already mapped is handed back without being recorded, so FreeAll leaves it.
    // Raises "[" + name + "]" + code + ":" + text when it cannot load. The plug-in's install
    // step has run when it is handed out.
    void* LoadModule(const QString& FileName);
    void FreeModule(const QString& FileName);
    void FreeAll();
    const QStringList& Loaded() const { return loaded_; }

private:
    static void* Installed(void* Module);
    QStringList loaded_;
    std::vector<void*> handles_;
};

TDllManager& DllManager();
TDllManager& MenuDllManager();

class TFormInfo : public QObject {
    Q_OBJECT
public:
    TFormInfo(TMenuInfo* menu, TKwForm* form, QString tabName);
    ~TFormInfo() override;

    // Asks the window; when it agrees the window, its tab and this record go.
    bool CloseForm();
    TKwForm* Form() const { return form_; }
    QMdiSubWindow* SubWindow() const { return sub_; }
    TMenuInfo* Menu() const { return menu_; }
    const QString& TabName() const { return tabName_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TMenuManager;
    void Dispose();
    TMenuInfo* menu_;
    QPointer<TKwForm> form_;
    const QObject* formObject_;  // compared only: events arrive while the window is destroyed
    QPointer<QMdiSubWindow> sub_;
    QString tabName_;
    bool disposing_ = false;
};

class TMenuInfo {
public:
    TMenuInfo(TMenuManager* manager, const TMenuRow& row);
    ~TMenuInfo();

    TMenuRow Row;
    int ImageIndex = -1;
    QAction* Action = nullptr;
    std::vector<TFormInfo*> Forms;  // oldest first

    // The action's execute handler; raises KwError for refused types.
    void Open();
    // Loads the library and calls its opener: a window, or nothing.
    TKwForm* CallOpener();
    bool ForbidClose() const { return Row.c_forbid_close == QLatin1String("1"); }
    TMenuManager* Manager() const { return manager_; }

private:
    TMenuManager* manager_;
};

class TMenuManager : public QObject {
    Q_OBJECT
public:
    // The bar may be null (tests); actions are added to ActionOwner so shortcuts reach them.
    TMenuManager(QWidget* ActionOwner, QTabBar* TaskBar, QMdiArea* MdiArea, TTnMenu* Bar);
    ~TMenuManager() override;

    // The operator's rows from the back office, then the build.
    void LoadMenu(const QString& OperatorNo);
    // The build from rows already read, in dataset order (depth first over the parents).
    void BuildMenu(const std::vector<TMenuRow>& Rows);

    TMenuInfo* FindMenu(const QString& MenuNo) const;
    TFormInfo* FindFormInfo(const QWidget* Window) const;
    TFormInfo* ActiveFormInfo() const;
    TFormInfo* FormInfoAt(int Tab) const;
    bool CloseCurrent();
    bool CloseAll(bool Force);
    // The window of one tab / of every tab but Keep's; rows that forbid closing stay open.
    bool CloseTab(int Tab);
    bool CloseOthers(int Keep);
    void TouchRecent(const QString& MenuNo);
    void MenuButtonClick(TMenuInfo* Menu);
    // Places an opened window of Menu (named, captioned, tabbed, hooked).
    void PlaceForm(TKwForm* Form, TMenuInfo* Menu);
    bool AnyFixedBorderForm() const;

    const std::vector<std::unique_ptr<TMenuInfo>>& Menus() const { return menus_; }
    const QStringList& Recent() const { return recent_; }
    QList<QIcon>& Images() { return images_; }
    QTabBar* TaskBar() const { return taskBar_; }
    QMdiArea* MdiArea() const { return mdi_; }
    QWidget* ActionOwner() const { return owner_; }
    bool Busy() const { return busy_; }
    // Shows the busy notice (tests replace it).
    std::function<void(const QString&)> Notice;

signals:
    void FormPlaced(TFormInfo* info);
    void FormClosed();

private:
    friend class TFormInfo;
    friend class TMenuInfo;
    void BuildLevel(const QString& ParentNo, TTnMenuSecond* Panel);
    void TabRemoved(TFormInfo* info);
    int TabIndexOf(const TFormInfo* info) const;

    QWidget* owner_;
    QTabBar* taskBar_;
    QMdiArea* mdi_;
    TTnMenu* bar_;
    QList<QIcon> images_;
    std::vector<std::unique_ptr<TMenuInfo>> menus_;
    std::vector<TMenuRow> rows_;
    std::vector<bool> consumed_;
    QHash<QString, std::vector<int>> byParent_;
    QStringList recent_;
    bool busy_ = false;
};

// Rights text of a row: every letter of Right must be held (an empty right asks only for
// the row).
bool HoldsMenuRight(const QString& Rights, const QString& Right);

// The process's menu manager (made by the main window after login), or null.
TMenuManager* MenuManager();
void SetMenuManager(TMenuManager* manager);
