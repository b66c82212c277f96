// Reference-data services: recomputing fund and asset-unit figures, and the server's shared
// reference cache being told a table changed.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/serviceregistry.h"
#include "backoffice/core/servicekit.h"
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

// One unit's figures in yuan: cash, fund, repo and futures assets as the day row keeps them,
// stocks and bonds from its positions at the last price. Only for a caller holding rights on the unit.
ServiceReply AssetDayOut(Database& db, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    TIN_REF_ASSETDAY_OUT request;
    ReadRowToObject(&in, &request);
    TRefAssetDayOut row;
    row.l_asset_id = request.l_asset_id;
    const auto answer = [&row] {
        TBiz2Packer out;
        out.BeginPack();
        PackObjectRows(&out, std::span<const TRefAssetDayOut>(&row, 1), 4);
        return ServiceReply::carray(servicekit::Bytes(out));
    };
    if (db.scalar(QStringLiteral("select count(*) from tasset where l_asset_id = ?"), {row.l_asset_id}).toInt() == 0) {
        row.l_error_no = -1;
        row.vc_error_msg = QStringLiteral("资产单元不存在: %1").arg(row.l_asset_id);
        return answer();
    }
    const qint64 op = servicekit::CallerOperator(db, req);
    if (op == 0 || db.scalar(QStringLiteral("select count(*) from topfundright where l_operator_no = ? and c_layer = '2' "
                                            "and l_asset_id = ? and vc_rights <> ''"),
                             {op, row.l_asset_id})
                           .toInt() == 0)
        return ServiceReply::failure(-1, QStringLiteral("操作员[%1]没有资产单元[%2]的权限").arg(op).arg(row.l_asset_id));
    Statement day = db.prepare(
        QStringLiteral("select coalesce(sum(en_asset_value), 0), coalesce(sum(en_current_cash), 0), "
                       "coalesce(sum(en_fund_asset), 0), coalesce(sum(en_hg_asset), 0), coalesce(sum(en_futures_asset), 0) "
                       "from tassetday where l_asset_id = ?1 and vc_currency_no = 'CNY'"));
    day.bind(1, row.l_asset_id);
    if (day.step()) {
        row.en_asset_value = day.real(0);
        row.en_current_cash = day.real(1);
        row.en_fund_asset = day.real(2);
        row.en_hg_asset = day.real(3);
        row.en_futures_asset = day.real(4);
    }
    Statement held = db.prepare(QStringLiteral(
        "select coalesce(sum(case when u.c_asset_class = '3' then 0 else u.l_current_amount * s.en_last_price end), 0), "
        "coalesce(sum(case when u.c_asset_class = '3' then u.l_current_amount * s.en_last_price else 0 end), 0) "
        "from tunitstock u join tstockinfo s on s.vc_inter_code = u.vc_inter_code "
        "where u.l_asset_id = ?1 and u.c_position_direction = '1' and coalesce(s.vc_currency_no, '') in ('', 'CNY')"));
    held.bind(1, row.l_asset_id);
    if (held.step()) {
        row.en_stock_asset = held.real(0);
        row.en_bond_asset = held.real(1);
    }
    row.en_asset_total_value = row.en_current_cash + row.en_stock_asset + row.en_bond_asset + row.en_fund_asset +
                               row.en_hg_asset + row.en_futures_asset;
    return answer();
}

}  // namespace

void InstallRefServices(BackOffice& office)
{
    ServiceRegistry& services = office.services();
    services.add(QStringLiteral("svc_ref_fundasset"),
                 Recompute(office, "vc_fund_ids", "tfundinfo", "l_fund_id", "账户不存在: "));
    services.add(QStringLiteral("svc_ref_assetday"),
                 Recompute(office, "vc_asset_ids", "tasset", "l_asset_id", "资产单元不存在: "));
    services.add(QStringLiteral("svc_ref_assetday_out"),
                 [&office](const ServiceRequest& req) { return AssetDayOut(office.database(), req); });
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
