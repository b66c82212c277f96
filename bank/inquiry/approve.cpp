/*
 * Hosts the instruction approval window in a tab page, creating it once and reloading it whenever
 * its page becomes current. The constructor builds the page and then calls FormCreate, which
 * embeds the window and loads it. The caption of the tab is shared: this form resets it, and the
 * embedded window replaces it through a callback.
 */
#include "bank/inquiry/approve.h"

#include "bank/inquiry/instrflowapprove.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/syspublic.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>

namespace bank {

TApproveForm::TApproveForm(QWidget* Parent) : TKwForm(Parent)
{
    setObjectName(QStringLiteral("ApproveForm"));
    SetCaption(QStringLiteral("指令审批"));
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    lblNoneRights = new QLabel(QStringLiteral("没有权限操作指令审批，请联系系统管理员。"), Client());
    lblNoneRights->setObjectName(QStringLiteral("lblNoneRights"));
    lblNoneRights->hide();
    pgMain = new TPageControl(Client());
    pgMain->setObjectName(QStringLiteral("pgMain"));
    tsFlowApprove = pgMain->AddPage(QStringLiteral("流程审批"), QStringLiteral("tsFlowApprove"));
    // The panel fills the page, so the approval window fills the host below its counted tab.
    pnlFlowApprove = new QWidget(tsFlowApprove);
    pnlFlowApprove->setObjectName(QStringLiteral("pnlFlowApprove"));
    auto* page = new QVBoxLayout(tsFlowApprove);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(pnlFlowApprove);
    (new QVBoxLayout(pnlFlowApprove))->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(pgMain);
    actRef = new QAction(this);
    actRef->setObjectName(QStringLiteral("actRef"));
    actRef->setShortcut(Qt::Key_F5);
    actRef->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut works only once the action belongs to the widget; its context covers focus in
    // the form or its children.
    addAction(actRef);
    connect(actRef, &QAction::triggered, this, [this] { actRefExecute(); });
    // Connected after the page is added, so that the first page becoming current does not start a
    // load before the constructor is done.
    connect(pgMain, &QTabWidget::currentChanged, this, [this] { pgMainChange(); });
    FormCreate();
}

QString TApproveForm::PendingCountQuery()
{
    return QStringLiteral("InstrFlowApproveCount");
}

// Any mode but 2 does nothing. The count goes to the log, while the tab gets its plain caption
// back.
void TApproveForm::CountPendingApprovals(int Mode)
{
    if (Mode != 2)
        return;
    const int count = ReadPendingCount(PendingCountQuery());
    pgMain->setTabText(pgMain->indexOf(tsFlowApprove), QStringLiteral("流程审批"));
    WriteDebugLog(QStringLiteral("[未流程审批数:]") + QString::number(count) + QLatin1Char(',') + PendingCountQuery());
}

void TApproveForm::FormCreate()
{
    CountPendingApprovals(2);
    CreateFlowApprove();
    LoadFlowApprove();
}

// May be called on every page change; the guard keeps a single window.
void TApproveForm::CreateFlowApprove()
{
    if (FlowApprove)
        return;
    FlowApprove = new TfrmInstrFlowApprove(pnlFlowApprove);
    EmbedFormInTab(FlowApprove, pnlFlowApprove);
    // F5 here reloads the page; two live F5s would cancel each other.
    if (auto* own = FlowApprove->findChild<QAction*>(QStringLiteral("actRefresh")))
        own->setEnabled(false);
}

void TApproveForm::LoadFlowApprove()
{
    CountPendingApprovals(2);
    FlowApprove->show();
    FlowApprove->PendingCountSQL = PendingCountQuery();
    // Set before UpdatePendingCaption, so that the caption reaches the tab. The tab is looked up
    // at call time, not by a stored index.
    FlowApprove->SetPendingCaption = [this](const QString& Caption) {
        pgMain->setTabText(pgMain->indexOf(tsFlowApprove), Caption);
    };
    FlowApprove->RefreshInstrList(0);
    FlowApprove->UpdatePendingCaption();
    FlowApprove->FormShow();
}

void TApproveForm::pgMainChange()
{
    if (pgMain->currentWidget() != tsFlowApprove)
        return;
    CreateFlowApprove();
    LoadFlowApprove();
}

// F5 refreshes the list without the full reload that a page change makes.
void TApproveForm::actRefExecute()
{
    if (FlowApprove && pgMain->currentWidget() == tsFlowApprove)
        FlowApprove->RefreshInstrList(1);
}

}  // namespace bank
