#pragma once
// The base of the desk windows that host other forms: each desk names its layout file and
// default layout, gets a layout menu, a backup of the layout file when it closes, docking of
// a form into a panel or sheet, the lookup of a control's form, and a move of a floating form
// to the second monitor.

#include "framework/ui/forms/windowmessages.h"
#include "framework/ui/forms/kwforms.h"

#include <QEvent>
#include <QPointer>
#include <QString>

#include <map>

class QAction;
class QMenu;

namespace orders {

// A desk message sent with a word parameter; the handler leaves its answer in Result.
class TDeskMessage : public QEvent {
public:
    explicit TDeskMessage(int msg, qintptr wParam = 0) : QEvent(WindowMessageType(msg)), WParam(wParam) { }
    qintptr WParam;
    qintptr Result = 0;
};

struct TLayoutInfo {
    QString LayoutFile;  // full path of the desk's layout file
    QString LayoutRes;   // name of its default layout
};

class TfrmDockMain : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmDockMain(QWidget* owner = nullptr);
    ~TfrmDockMain() override;

    virtual void GetLayoutInfo(TLayoutInfo& Info) = 0;
    virtual void ShowOnSecondMonitor();

    QString LayoutFile() const { return layout_.LayoutFile; }
    QString LayoutRes() const { return layout_.LayoutRes; }
    QMenu* LayoutMenu() const { return layoutMenu_; }
    QAction* LayoutSeparator() const { return layoutSeparator_; }
    // The form ShowOnSecondMonitor moves; forgotten when it goes.
    QPointer<QWidget> FloatForm;

    // The layout strings of the library (1001 the number of numbered layouts, 1002 the
    // string number of the first one's caption, then the captions).
    static std::map<int, QString>& LayoutStrings();

    // Backs the layout file up as ".old" (creating its folder); true lets the window close.
    virtual bool CloseQuery();
    // Minimises and maximises the desk again: what every layout item does.
    void ReshowMaximized();

protected:
    // Descendants call it first in their constructors, once GetLayoutInfo can answer.
    void InitLayout();
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildLayoutMenu();
    TLayoutInfo layout_;
    QMenu* layoutMenu_ = nullptr;
    QAction* layoutSeparator_ = nullptr;
};

// Docks Form borderless and client-aligned into Parent (a panel or sheet) and shows it.
void EmbedForm(QWidget* Host, QWidget* Form, QWidget* Parent);
// The nearest form among the control's parents; the control itself when it has no parent;
// nullptr when no parent is a form.
QWidget* GetParentFormOf(QWidget* Control);

}  // namespace orders
