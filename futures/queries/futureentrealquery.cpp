/*
 * Hosts the futures entrust query and the futures deal query as two tabs of one window. The
 * constructor makes the pages and embeds a form in each, and the first show brings both pages to
 * the front once. GetLayoutInfo names the file and the resource for the window's layout.
 */
#include "futures/queries/futureentrealquery.h"

#include "framework/data/common/progdir.h"
#include "framework/ui/controls/containers.h"
#include "futures/queries/futurerealdeal.h"
#include "futures/queries/futureunitentrust.h"

#include <QShowEvent>
#include <QVBoxLayout>

namespace futures {

TfrmUFtrEntRealQueryMain::TfrmUFtrEntRealQueryMain(QWidget* Owner) : orders::TfrmDockMain(Owner)
{
    InitLayout();
    setObjectName(QStringLiteral("frmUFtrEntRealQueryMain"));
    SetCaption(QStringLiteral("委托成交查询"));
    resize(1000, 600);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    pgcMain = new TPageControl(Client());
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    outer->addWidget(pgcMain);
    tsEntrustQuery = pgcMain->AddPage(QStringLiteral("委托查询"), QStringLiteral("tsEntrustQuery"));
    tsRealDealQuery = pgcMain->AddPage(QStringLiteral("成交查询"), QStringLiteral("tsRealDealQuery"));
    pgcMain->SetActivePage(tsEntrustQuery);

    EntrustForm = new TfrmFutureUnitEntrust(this);
    orders::EmbedForm(this, EntrustForm, tsEntrustQuery);
    RealDealForm = new TfrmFutureRealDeal(this);
    orders::EmbedForm(this, RealDealForm, tsRealDealQuery);
}

TfrmUFtrEntRealQueryMain::~TfrmUFtrEntRealQueryMain()
{
    // The entrust query goes first, then the deal query.
    delete EntrustForm;
    // The forms are deleted here, ahead of the base's cleanup of child objects. Clearing the
    // pointers keeps the rest of the teardown from reaching a deleted form.
    EntrustForm = nullptr;
    delete RealDealForm;
    RealDealForm = nullptr;
}

void TfrmUFtrEntRealQueryMain::GetLayoutInfo(orders::TLayoutInfo& Info)
{
    Info.LayoutFile = (ProgramDir() + QStringLiteral("/config/entrealquery.cfg")).left(255);
    Info.LayoutRes = QStringLiteral("FUTURE_ENTREALQUERY_LAYOUT");
}

void TfrmUFtrEntRealQueryMain::showEvent(QShowEvent* Event)
{
    orders::TfrmDockMain::showEvent(Event);
    if (shown_)
        return;
    // Set before the pages are switched, so the switching happens once; later shows keep the tab
    // the operator left in front.
    shown_ = true;
    // Both hosted windows are shown once; the entrust tab ends in front.
    pgcMain->SetActivePage(tsRealDealQuery);
    pgcMain->SetActivePage(tsEntrustQuery);
}

}  // namespace futures
