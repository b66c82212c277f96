/*
 * Gives a desk window its layout menu, its backup on closing and its answers to desk messages, and
 * holds the helpers that dock forms and look up their parents. A descendant's constructor calls
 * InitLayout, which asks GetLayoutInfo for the file and the layout name and builds the menu from
 * them. The menu, the close backup and the accessors then work from that one stored answer, so a
 * later change in GetLayoutInfo has no effect.
 */
#include "orders/desk/dockmainform.h"

#include "framework/ui/forms/syspublic.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>

namespace orders {

std::map<int, QString>& TfrmDockMain::LayoutStrings()
{
    static std::map<int, QString> strings{{1001, QStringLiteral("2")},
                                          {1002, QStringLiteral("1003")},
                                          {1003, QStringLiteral("交易布局1")},
                                          {1004, QStringLiteral("交易布局2")}};
    return strings;
}

namespace {
// Reads a layout string as a number; an absent id or a text that is no number, such as a caption,
// gives 0.
int LayoutNumber(int id)
{
    const auto& strings = TfrmDockMain::LayoutStrings();
    const auto it = strings.find(id);
    bool ok = false;
    const int n = it == strings.end() ? 0 : it->second.trimmed().toInt(&ok);
    return ok ? n : 0;
}
}  // namespace

TfrmDockMain::TfrmDockMain(QWidget* owner) : TKwForm(owner)
{
    setObjectName(QStringLiteral("frmDockMain"));
    SetCaption(QStringLiteral("frmDockMain"));
}

TfrmDockMain::~TfrmDockMain()
{
    // The menu was made without a parent, so nothing else deletes it; its submenu and actions go
    // with it.
    delete layoutMenu_;
}

void TfrmDockMain::InitLayout()
{
    GetLayoutInfo(layout_);
    BuildLayoutMenu();
}

void TfrmDockMain::BuildLayoutMenu()
{
    const QString r = layout_.LayoutRes;
    layoutMenu_ = new QMenu;
    layoutMenu_->setObjectName(QStringLiteral("LayoutMenu") + r);
    QMenu* defaults = layoutMenu_->addMenu(QStringLiteral("缺省布局"));
    defaults->setObjectName(QStringLiteral("mm") + r);
    defaults->menuAction()->setObjectName(QStringLiteral("mm") + r);
    layoutSeparator_ = layoutMenu_->addSeparator();
    layoutSeparator_->setObjectName(QStringLiteral("mmln") + r);

    const auto item = [this, defaults](const QString& caption, const QString& name) {
        QAction* a = defaults->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, &TfrmDockMain::ReshowMaximized);
        return a;
    };
    // Whether the files exist is looked up once, while the menu is built.
    item(QStringLiteral("恢复布局"), QStringLiteral("mmReLoad") + r)->setEnabled(QFileInfo::exists(layout_.LayoutFile));
    item(QStringLiteral("载入上次布局"), QStringLiteral("mmReLoadOld") + r)
        ->setEnabled(QFileInfo::exists(layout_.LayoutFile + QStringLiteral(".old")));
    defaults->addSeparator()->setObjectName(QStringLiteral("mmln") + r);
    // With the strings as they stand count is 2 and first is 1003, so item 1 takes its caption
    // from 1003 and item 2 from 1004. A count that can't be read gives 0 and no numbered items.
    const int count = LayoutNumber(1001);
    const int first = LayoutNumber(1002);
    for (int i = 1; i <= count; ++i) {
        const auto it = LayoutStrings().find(first + i - 1);
        QAction* a = item(it == LayoutStrings().end() ? QString() : it->second,
                          QStringLiteral("mm") + r + QString::number(i));
        a->setData(i);
    }
}

void TfrmDockMain::ReshowMaximized()
{
    // Inside an MDI area the window state belongs to the frame around the desk, not to the desk
    // itself.
    QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!frame)
        frame = this;
    frame->showMinimized();
    frame->showMaximized();
}

bool TfrmDockMain::CloseQuery()
{
    // The backup is a courtesy: a folder or copy that fails never keeps the desk open.
    if (layout_.LayoutFile.isEmpty())
        return true;
    const QFileInfo file(layout_.LayoutFile);
    QDir().mkdir(file.absolutePath());
    if (file.exists()) {
        const QString old = layout_.LayoutFile + QStringLiteral(".old");
        // QFile::copy doesn't overwrite, so the former backup has to go first.
        QFile::remove(old);
        QFile::copy(layout_.LayoutFile, old);
    }
    return true;
}

void TfrmDockMain::closeEvent(QCloseEvent* e)
{
    if (!CloseQuery()) {
        e->ignore();
        return;
    }
    TKwForm::closeEvent(e);
}

bool TfrmDockMain::event(QEvent* e)
{
    // The menu's pointer travels back as an integer and is 0 before InitLayout. An event of this
    // type that is no TDeskMessage is consumed without an answer.
    if (e->type() == WindowMessageType(deskmsg::LayoutMenu)) {
        if (auto* m = dynamic_cast<TDeskMessage*>(e))
            m->Result = reinterpret_cast<qintptr>(layoutMenu_);
        return true;
    }
    if (e->type() == WindowMessageType(deskmsg::Placed))
        return true;
    return TKwForm::event(e);
}

void TfrmDockMain::ShowOnSecondMonitor()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (!FloatForm || screens.size() < 2)
        return;
    QScreen* second = screens.at(1);
    if (FloatForm->isVisible() && FloatForm->screen() == second)
        return;
    const QSize size = FloatForm->size();
    // Reparenting makes the form a top-level window and hides it, hence the size taken before and
    // the show after. The corner is put on the second screen first so that it maximises there.
    FloatForm->setParent(nullptr, Qt::Window);
    FloatForm->setGeometry(QRect(second->geometry().topLeft(), size));
    FloatForm->showMaximized();
}

void EmbedForm(QWidget* /*Host*/, QWidget* Form, QWidget* Parent)
{
    EmbedFormInTab(Form, Parent);
}

QWidget* GetParentFormOf(QWidget* Control)
{
    if (!Control)
        return nullptr;
    if (!Control->parentWidget())
        return Control;
    // The search starts above the control, so a docked form gets the form around it, not itself.
    for (QWidget* w = Control->parentWidget(); w; w = w->parentWidget())
        if (w->inherits("TKwForm"))
            return w;
    return nullptr;
}

}  // namespace orders
