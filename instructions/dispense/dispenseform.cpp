#include "instructions/dispense/dispenseform.h"

#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/syspublic.h"
#include "instructions/dispense/instrdispense.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTabBar>
#include <QVBoxLayout>

namespace instructions {

TDispenseForm::TDispenseForm(QWidget* Owner) : TKwForm(Owner)
{
    setObjectName(QStringLiteral("DispenseForm"));
    SetCaption(QStringLiteral("DispenseForm"));
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    pgMain = new TPageControl(Client());
    pgMain->setObjectName(QStringLiteral("pgMain"));
    tsDispense = pgMain->AddPage(QStringLiteral("指令分发"), QStringLiteral("tsDispense"));
    tsMgnt = pgMain->AddPage(QStringLiteral("指令查询"), QStringLiteral("tsMgnt"));
    pgMain->tabBar()->setTabVisible(1, false);
    outer->addWidget(pgMain);
    pgMain->SetActivePage(tsDispense);
    pgMainChange();
    connect(pgMain, &QTabWidget::currentChanged, this, [this] { pgMainChange(); });
    qApp->installEventFilter(this);
}

TDispenseForm::~TDispenseForm()
{
    qApp->removeEventFilter(this);
}

void TDispenseForm::pgMainChange()
{
    if (pgMain->ActivePage() == tsDispense) {
        if (!desk_) {
            desk_ = new TfrmInstrDispense(tsDispense);
            // A form is a window of its own until it is set into the page.
            EmbedFormInTab(desk_, tsDispense);
        }
        desk_->show();
    } else if (desk_) {
        desk_->hide();
    }
}

bool TDispenseForm::eventFilter(QObject* Watched, QEvent* Event)
{
    // A shortcut pressed in the host outside the desk goes to the desk (the desk's own keys
    // answer inside it).
    if (Event->type() == QEvent::KeyPress && desk_ && pgMain->ActivePage() == tsDispense) {
        auto* w = qobject_cast<QWidget*>(Watched);
        auto* k = static_cast<QKeyEvent*>(Event);
        const bool shortcut = (k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F35) ||
                              (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        // Taken here: a key no child takes climbs to each parent in turn, and every climb
        // would hand the desk the key once more.
        if (w && shortcut && (w == this || isAncestorOf(w)) && !desk_->isAncestorOf(w) && w != desk_) {
            QCoreApplication::postEvent(desk_, new TDeskShortcutEvent(k->key(), k->modifiers()));
            return true;
        }
    }
    return TKwForm::eventFilter(Watched, Event);
}

void TDispenseForm::closeEvent(QCloseEvent* Event)
{
    if (desk_)
        desk_->close();
    TKwForm::closeEvent(Event);
}

}  // namespace instructions
