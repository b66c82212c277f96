/*
 * Lets an embedded module window leave its panel and come back to it. EmbedInPanel reparents the
 * form and records the panel in parentForm_; an accepted close reads that pointer and posts an
 * event, and handling the event embeds and shows the form again. DetachModuleForm clears the
 * pointer, so a later close leaves the form closed. ShowFrames and RefreshFrames reach only the
 * frames directly on the client area.
 */
#include "bank/frame/ubaseform.h"

#include "bank/frame/controlalign.h"
#include "bank/frame/ubaseframe.h"
#include "bank/frame/usplitpanel.h"

#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/windowmessages.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QVBoxLayout>

namespace bank {

TfrmBaseForm::TfrmBaseForm(QWidget* Parent) : TKwForm(Parent)
{
    setupUi();
}

void TfrmBaseForm::setupUi()
{
    setObjectName(QStringLiteral("frmBaseForm"));
    SetCaption(QStringLiteral("frmBaseForm"));
    Panel1 = new QFrame(Client());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setStyleSheet(QStringLiteral("background:#87ceeb"));
    Panel1->setFixedHeight(13);
    Panel1->hide();
    SetAlign(Panel1, TAlign::alTop);
}

void TfrmBaseForm::ShowFrames()
{
    for (TBaseFrame* f : Client()->findChildren<TBaseFrame*>(QString(), Qt::FindDirectChildrenOnly))
        f->FrameShow();
}

void TfrmBaseForm::RefreshFrames()
{
    for (TBaseFrame* f : Client()->findChildren<TBaseFrame*>(QString(), Qt::FindDirectChildrenOnly))
        f->FrameRefresh();
}

void TfrmBaseForm::closeEvent(QCloseEvent* event)
{
    TKwForm::closeEvent(event);
    // Hidden by its user while it lives in a region: it goes back there once the close is over.
    if (event->isAccepted() && parentForm_)
        QCoreApplication::postEvent(this, new QEvent(WindowMessageType(WM_REEMBED)));
}

bool TfrmBaseForm::event(QEvent* event)
{
    if (event->type() == WindowMessageType(WM_REEMBED)) {
        // The panel may have been deleted between posting and delivery; the QPointer is then null
        // and the form stays closed.
        if (parentForm_) {
            EmbedInPanel(this, parentForm_);
            show();
        }
        return true;
    }
    return TKwForm::event(event);
}

void EmbedInPanel(TKwForm* Form, QWidget* Panel)
{
    if (Form->parentWidget() != Panel || Form->isWindow())
        Form->setParent(Panel, Qt::Widget);
    Form->SetBorderStyle(TFormBorderStyle::bsNone);
    SetAlign(Form, TAlign::alClient);
    // A Panel of another type leaves ParentForm null, so closing the form there does not bring it
    // back.
    if (auto* f = qobject_cast<TfrmBaseForm*>(Form))
        f->SetParentForm(qobject_cast<TSplitPanel*>(Panel) || qobject_cast<TPanel*>(Panel) ? Panel : nullptr);
}

void DetachModuleForm(TKwForm* Form)
{
    SetAlign(Form, TAlign::alNone);
    if (auto* f = qobject_cast<TfrmBaseForm*>(Form))
        f->SetParentForm(nullptr);
    if (Form->parentWidget()) {
        // setParent hides a widget, so the visibility is read first and restored afterwards; a
        // hidden form stays hidden when it turns into a window.
        const bool hidden = Form->isHidden();
        Form->setParent(nullptr, Form->windowFlags() | Qt::Window);
        if (!hidden)
            Form->show();
    }
}

bool SafeManualDock(QWidget* Control, QWidget* Site)
{
    try {
        if (Site) {
            Control->setParent(Site, Qt::Widget);
            SetAlign(Control, TAlign::alClient);
        } else if (Control->parentWidget()) {
            SetAlign(Control, TAlign::alNone);
            Control->setParent(nullptr, Qt::Window);
        }
    } catch (...) {
        // A control that cannot be docked stays where it was.
    }
    return false;
}

}  // namespace bank
