// "svc_bdupdate": a desk tells every client that a cached table changed. This part checks the
// table against the schema and publishes the reload notice (1001, key "1"); the generic table
// writer of the maintenance templates builds on it.

#include "backoffice/core/orderbook.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "framework/data/middleware/bizpacket2impl.h"

void InstallBaseDataUpdate(BackOffice& office);

namespace {

// The back office's own tables are nobody's cache.
bool IsClientTable(Database& db, const QString& name)
{
    const QString lower = name.toLower();
    if (name.isEmpty() || lower.startsWith(QLatin1String("mw_")) || lower.startsWith(QLatin1String("bo_")) ||
        lower.startsWith(QLatin1String("sqlite_")))
        return false;
    return db.tableExists(name);
}

ServiceReply BaseDataUpdate(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!orderbook::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    const QString table = in.FindField("tablename")->AsString().trimmed();
    {
        auto guard = office.database().lock();
        if (!IsClientTable(office.database(), table))
            return ServiceReply::failure(-1, QStringLiteral("表[%1]不存在").arg(table));
    }
    TBiz2Packer push;
    push.BeginPack();
    push.AddStrField("vc_table_name", 64);
    push.FindField("vc_table_name")->SetValue(table.toUpper());
    push.EndPack();
    office.publish(QStringLiteral("1001"), QStringLiteral("1"), QByteArray(push.GetBuffer(), push.GetLength()));

    TBiz2Packer out;
    out.BeginPack();
    out.AddIntField("ErrCode");
    out.AddStrField("ErrMsg", 255);
    out.FindField("ErrCode")->SetValue(0);
    out.FindField("ErrMsg")->SetValue(QString());
    out.EndPack();
    return ServiceReply::carray(QByteArray(out.GetBuffer(), out.GetLength()));
}

}  // namespace

void InstallBaseDataUpdate(BackOffice& office)
{
    office.services().add(QStringLiteral("svc_bdupdate"),
                          [&office](const ServiceRequest& r) { return BaseDataUpdate(office, r); });
}
