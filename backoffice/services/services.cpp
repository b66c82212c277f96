/*
 * Plugs the service handlers, the admin commands and the advent executor into a BackOffice.
 * ServiceParts hands out the pieces; its install entry is InstallServices, which registers the
 * order book commands and the query gate and then calls one installer per area. The admin commands
 * keep a reference to the office, so the office must outlive them. They turn JSON fields into
 * calls on the order book or the pass functions and answer with an object whose "ok" tells success
 * from refusal.
 */
#include "backoffice/services/services.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/servicekit.h"
#include "backoffice/gate/querygateservice.h"
#include "backoffice/services/orders/adventexecutor.h"
#include "backoffice/services/orders/futurepreentrust.h"
#include "backoffice/services/orders/orderbook.h"

#include "framework/data/common/kwerror.h"

#include <QJsonObject>

// One installer per area (backoffice/services/<area>/).
void InstallLoginServices(BackOffice& office);
void InstallBaseDataServices(BackOffice& office);
void InstallOrderServices(BackOffice& office);
void InstallInstructionServices(BackOffice& office);
void InstallDispenseServices(BackOffice& office);
void InstallUnitStockServices(BackOffice& office);
void InstallStaticRiskServices(BackOffice& office);
void InstallStockPoolServices(BackOffice& office);
void InstallRiskCheckServices(BackOffice& office);
void InstallLiquidateServices(BackOffice& office);
void InstallSettleServices(BackOffice& office);

namespace {

QJsonObject Refused(const QString& text)
{
    return QJsonObject{{u"ok"_qs, false}, {u"error"_qs, text}};
}

// A scripted run names the time of day of its pass.
int PassTime(const QJsonObject& r)
{
    // The presence of the key decides, not its value: a "time" of 0 is used as 0, and a value that
    // is no number also becomes 0 instead of falling back to the clock.
    return r.contains(u"time"_qs) ? r.value(u"time"_qs).toInt() : servicekit::NowTime();
}

void InstallOrderBookCommands(BackOffice& office)
{
    office.setAdminCommand(QStringLiteral("reject"), [&office](const QJsonObject& r) {
        // An empty text means the rejection went through; a missing serial is passed on as 0.
        const QString refused = orderbook::RejectEntrust(office, r.value(u"serial"_qs).toInteger(),
                                                         r.value(u"cause"_qs).toString());
        if (!refused.isEmpty())
            return Refused(refused);
        return QJsonObject{{u"ok"_qs, true}};
    });
    office.setAdminCommand(QStringLiteral("match"), [&office](const QJsonObject& r) {
        const QString mode = r.value(u"mode"_qs).toString();
        // Set before the matcher runs so that it counts for this run; without a "mode" the current
        // one stays.
        if (!mode.isEmpty())
            orderbook::SetMatchMode(office, mode);
        const int deals = orderbook::RunMatcher(office);
        return QJsonObject{{u"ok"_qs, true}, {u"deals"_qs, deals}};
    });
    office.setAdminCommand(QStringLiteral("advent"), [&office](const QJsonObject& r) {
        const int placed = RunAdventPass(office, servicekit::Today(), PassTime(r));
        return QJsonObject{{u"ok"_qs, true}, {u"entrusts"_qs, placed}};
    });
    office.setAdminCommand(QStringLiteral("preentrust"), [&office](const QJsonObject& r) {
        const int placed = RunPreEntrustPass(office, servicekit::Today(), PassTime(r));
        return QJsonObject{{u"ok"_qs, true}, {u"entrusts"_qs, placed}};
    });
}

}  // namespace

BackOfficeParts ServiceParts()
{
    BackOfficeParts parts;
    parts.install = InstallServices;
    // Each call makes a new executor bound to the office passed in.
    parts.makeAdvent = [](BackOffice& office) { return std::make_shared<AdventExecutor>(office); };
    return parts;
}

void InstallServices(BackOffice& office)
{
    InstallOrderBookCommands(office);
    // Each area adds its installer here.
    gate::InstallQueryGate(office);
    InstallLoginServices(office);
    InstallBaseDataServices(office);
    InstallOrderServices(office);
    InstallInstructionServices(office);
    InstallDispenseServices(office);
    InstallUnitStockServices(office);
    InstallStaticRiskServices(office);
    InstallStockPoolServices(office);
    InstallRiskCheckServices(office);
    InstallLiquidateServices(office);
    InstallSettleServices(office);
}
