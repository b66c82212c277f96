#pragma once
// The trade window as the ticket benches open it: zhangwei logged in on the test back office
// with the caches the tickets read and no confirmation boxes, the window of free trading on a
// menu row with its panes, and a picker check run forced as the walk over the fields runs it.
// Include it from one file of a bench: it defines the main program's quote settings.

#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "orders/desk/usingleentrustframe.h"
#include "orders/desk/utrademain.h"
#include "orders/panes/formmainentrustquery.h"
#include "orders/panes/formmainrealdeal.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <QCoreApplication>

#include <functional>
#include <memory>

// The main program's quote settings: a chart per window.
extern "C" __attribute__((visibility("default"))) int GetHqMode()
{
    return 0;
}
extern "C" __attribute__((visibility("default"))) int GetHQLevel()
{
    return 1;
}

namespace bench_support {

// Logged in as zhangwei with the tickets' caches loaded; false when the join fails.
inline bool LogInToTradeDesk(testing_support::BackOfficeFixture& Office)
{
    if (!LogInAsOperator(Office, 2))
        return false;
    testing_support::host::State().secConfirm = false;
    testing_support::host::State().resConfirm = false;
    RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,tstockinfo,tentrustdirection,tentrustpricetype,"
                                   "tentruststockholder,ttradeseat,tbrokerchannel,toperconfigure,tmarketinfo,"
                                   "tcurrency,tcompanyinfo,toperator,topmenurights,topfundright"));
    return true;
}

// The trade window of free trading on MenuNo (1801 the single page, 1802 the batch page) with
// its panes, shown; InstallTicket installs the ticket's factory.
inline std::unique_ptr<orders::TfrmTradeMain> OpenTradeDesk(int MenuNo, const std::function<void()>& InstallTicket)
{
    orders::InstallEntrustPaneFactories();
    orders::InstallRealDealPaneFactories();
    InstallTicket();
    auto desk = std::make_unique<orders::TfrmTradeMain>();
    desk->Mode = 2;
    desk->MenuNo = MenuNo;
    desk->BuildPanes();
    desk->resize(1400, 800);
    desk->show();
    QCoreApplication::processEvents();
    return desk;
}

// A picker's check with its force flag set around it.
inline bool ForcedCheck(orders::TSingleEntrust& Ticket, bool& Force, bool (orders::TSingleEntrust::*Check)())
{
    Force = true;
    const bool ok = (Ticket.*Check)();
    Force = false;
    return ok;
}

}  // namespace bench_support
