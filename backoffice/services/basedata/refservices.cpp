// Reference-data services: recomputing fund and asset-unit figures, and the server's shared
// reference cache being told a table changed.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/serviceregistry.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/refinterface.h"

#include <QRegularExpression>

namespace {

// The text of field `name` of the request's first row; false when the request has no such
// field (an empty or foreign buffer), with the failure text set.
bool RequestText(const ServiceRequest& req, TBiz2Unpacker& in, const char* name, QString& text, QString& error)
{
    try {
        in.Open(req.data.constData(), req.data.size());
    } catch (...) {
        error = QStringLiteral("请求包格式错误");
        return false;
    }
    const QString key = QString::fromLatin1(name);
    TBizField* field = in.GetDatasetCount() > 0 && !in.IsEOF() && in.HasField(key) ? in.FindField(key) : nullptr;
    if (!field) {
        error = QStringLiteral("请求包缺少字段 ") + QString::fromLatin1(name);
        return false;
    }
    text = field->AsString();
    return true;
}

// The ids of field `name` of the request, or a failure text when they are not integers.
bool RequestIds(const ServiceRequest& req, const char* name, QVariantList& ids, QString& error)
{
    TBiz2Unpacker in;
    QString text;
    if (!RequestText(req, in, name, text, error))
        return false;
    static const QRegularExpression id(QStringLiteral("^\\s*\\d{1,18}\\s*$"));
    for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!id.match(item).hasMatch()) {
            error = QStringLiteral("编号不正确: ") + item;
            return false;
        }
        ids << item.trimmed().toLongLong();
    }
    return true;
}

QByteArray OkReply()
{
    const TOUT_RETURN ok;
    TBiz2Packer out;
    PackObject(&ok, &out);
    return QByteArray(out.GetBuffer(), out.GetLength());
}

// Every id must name a row of `table`; the figures are then taken from the units below.
ServiceHandler Recompute(BackOffice& office, const char* field, const char* table, const char* key, const char* missing)
{
    return [&office, field, table, key, missing](const ServiceRequest& req) {
        QVariantList ids;
        QString error;
        if (!RequestIds(req, field, ids, error))
            return ServiceReply::failure(-1, error);
        Database& db = office.database();
        for (const QVariant& v : ids) {
            if (db.scalar(
                      QStringLiteral("select count(*) from %1 where %2 = ?").arg(QLatin1String(table), QLatin1String(key)),
                      {v})
                    .toInt() == 0)
                return ServiceReply::failure(-1, QString::fromUtf8(missing) + v.toString());
        }
        return ServiceReply::carray(OkReply());
    };
}

}  // namespace

void InstallRefServices(BackOffice& office)
{
    ServiceRegistry& services = office.services();
    services.add(QStringLiteral("svc_ref_fundasset"),
                 Recompute(office, "vc_fund_ids", "tfundinfo", "l_fund_id", "账户不存在: "));
    services.add(QStringLiteral("svc_ref_assetday"),
                 Recompute(office, "vc_asset_ids", "tasset", "l_asset_id", "资产单元不存在: "));
    // The server's shared copy is read from the database on every request, so a table name
    // is all it needs to know; an empty one is refused.
    services.add(QStringLiteral("svc_ref_memstore"), [](const ServiceRequest& req) {
        TBiz2Unpacker in;
        QString table, error;
        if (!RequestText(req, in, "vc_table_name", table, error))
            return ServiceReply::failure(-1, error);
        if (table.trimmed().isEmpty())
            return ServiceReply::failure(-1, QStringLiteral("表名不能为空"));
        return ServiceReply::carray(OkReply());
    });
}
