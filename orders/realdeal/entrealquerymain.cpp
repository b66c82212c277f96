#include "orders/realdeal/entrealquerymain.h"

#include "framework/data/common/progdir.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwbutton.h"
#include "orders/queries/unitentrustform.h"
#include "orders/queries/unitrealdealform.h"

#include <QAction>
#include <QShowEvent>
#include <QVBoxLayout>

namespace orders {

TfrmUEntRealQueryMain::TfrmUEntRealQueryMain(QWidget* Owner) : TfrmDockMain(Owner)
{
    InitLayout();
    setObjectName(QStringLiteral("frmUEntRealQueryMain"));
    SetCaption(QStringLiteral("frmUEntRealQueryMain"));
    resize(1000, 600);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    pgcMain = new TPageControl(Client());
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    outer->addWidget(pgcMain);
    tsEntrustQuery = pgcMain->AddPage(QStringLiteral("委托查询"), QStringLiteral("tsEntrustQuery"));
    tsRealDealQuery = pgcMain->AddPage(QStringLiteral("成交查询"), QStringLiteral("tsRealDealQuery"));
    pgcMain->SetActivePage(tsEntrustQuery);
    actRefresh = new QAction(this);
    actRefresh->setObjectName(QStringLiteral("actRefresh"));
    actRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    actRefresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actRefresh);
    connect(actRefresh, &QAction::triggered, this, [this] { actRefreshExecute(); });

    EntrustForm = new TfrmEntrust(this);
    EmbedForm(this, EntrustForm, tsEntrustQuery);
    RealDealForm = new TfrmRealDeal(this);
    EmbedForm(this, RealDealForm, tsRealDealQuery);
}

TfrmUEntRealQueryMain::~TfrmUEntRealQueryMain()
{
    // The entrust form goes first, then the deal form.
    delete EntrustForm;
    EntrustForm = nullptr;
    delete RealDealForm;
    RealDealForm = nullptr;
}

void TfrmUEntRealQueryMain::GetLayoutInfo(TLayoutInfo& Info)
{
    Info.LayoutFile = ProgramDir() + QStringLiteral("/config/entrealquery.cfg");
    Info.LayoutRes = QStringLiteral("ENTREALQUERY_LAYOUT");
}

void TfrmUEntRealQueryMain::showEvent(QShowEvent* Event)
{
    TfrmDockMain::showEvent(Event);
    if (shown_)
        return;
    shown_ = true;
    // Both hosted forms are shown once; the entrust tab ends in front.
    pgcMain->SetActivePage(tsRealDealQuery);
    pgcMain->SetActivePage(tsEntrustQuery);
}

void TfrmUEntRealQueryMain::actRefreshExecute()
{
    TTabSheet* page = pgcMain->ActivePage();
    if (page == tsEntrustQuery && EntrustForm)
        EntrustForm->btnReflush->click();
    else if (page == tsRealDealQuery && RealDealForm)
        RealDealForm->btnReflush->click();
}

}  // namespace orders
