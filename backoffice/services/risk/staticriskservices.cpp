// Static risk ("svc_staticrisk"): every switched-on rule of the chosen types whose effect range
// holds "4" is measured on today's positions of the chosen accounts and units by the same
// measure the risk trials take (riskmeasure.h), and what crosses a threshold is stored in
// tstaticriskresult under the caller's check number. The caller's own rights bound the run: only risk types among his
// letters on menu 6010 and accounts he may query are measured, whatever the request names.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "backoffice/services/risk/riskmeasure.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/riskinterface.h"

#include <QSet>
#include <QStringList>

#include <optional>
#include <vector>

namespace {

QByteArray Reply(int errCode, const QString& errMsg, int rows = 0)
{
    risk::ROUT_STATICRISK reply;
    reply.ErrCode = errCode;
    reply.ErrMsg = errMsg;
    reply.l_count = rows;
    TBiz2Packer out;
    out.BeginPack();
    PackObjectRows(&out, std::span<const risk::ROUT_STATICRISK>(&reply, 1), 0);
    return servicekit::Bytes(out);
}

// The numbers of a comma list, each once, in list order; false on an item that is none.
bool Ids(const QString& list, std::vector<qint64>& out)
{
    QSet<qint64> seen;
    for (const QString& item : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = item.trimmed().toLongLong(&ok);
        if (!ok)
            return false;
        if (!seen.contains(id)) {
            seen.insert(id);
            out.push_back(id);
        }
    }
    return true;
}

ServiceReply StaticRisk(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::carray(Reply(-1, error));
    risk::RIN_STATICRISK request;
    ReadRowToObject(&in, &request);
    const qint64 company = request.l_company_no;
    const qint64 checkNo = request.l_check_no;
    const QString requestedTypes = request.vc_risk_type.trimmed();
    std::vector<qint64> funds, assets;
    if (!Ids(request.vc_fund_ids, funds) || !Ids(request.vc_asset_ids, assets))
        return ServiceReply::carray(Reply(-1, QStringLiteral("账户或单元序号有误")));
    if (checkNo <= 0)
        return ServiceReply::carray(Reply(-1, QStringLiteral("检查序号有误")));

    Database& db = office.database();
    Transaction tx(db);
    const qint64 op = servicekit::CallerOperator(db, req);
    if (op == 0)
        return ServiceReply::carray(Reply(-1, QStringLiteral("操作员未登录")));
    if (db.scalar(QStringLiteral("select l_company_no from toperator where l_operator_no = ?"), {op}).toLongLong() !=
        company)
        return ServiceReply::carray(Reply(-1, QStringLiteral("公司编号与操作员不符")));
    const QString rights =
        db.scalar(QStringLiteral("select vc_menu_rights from topmenurights where l_operator_no = ? and vc_menu_no = '6010'"),
                  {op})
            .toString();
    QString types;
    for (const QChar c : requestedTypes)
        if (c.isLetter() && rights.contains(c) && !types.contains(c))
            types += c;

    // Accounts the caller may query, and their units among those asked for.
    QSet<qint64> allowed;
    {
        Statement s = db.prepare(QStringLiteral("select r.l_fund_id from topfundright r join tfundinfo f on "
                                                "f.l_fund_id = r.l_fund_id where r.l_operator_no = ?1 and "
                                                "r.c_layer = '1' and instr(r.vc_rights, '1') > 0 and f.l_company_no = ?2"));
        s.bind(1, op).bind(2, company);
        while (s.step())
            allowed.insert(s.integer(0));
    }
    // Each rule's scopes narrowed to the chosen accounts and units: a joint scope is measured
    // over its members the caller chose.
    QSet<qint64> chosenFunds, chosenUnits;
    for (qint64 f : funds)
        if (allowed.contains(f))
            chosenFunds.insert(f);
    QHash<qint64, std::vector<qint64>> unitsOf;
    for (qint64 a : assets) {
        const qint64 f = db.scalar(QStringLiteral("select l_fund_id from tasset where l_asset_id = ?"), {a}).toLongLong();
        if (chosenFunds.contains(f) && !chosenUnits.contains(a)) {
            chosenUnits.insert(a);
            unitsOf[f].push_back(a);
        }
    }

    Statement ins = db.prepare(QStringLiteral(
        "insert into tstaticriskresult (l_date, c_check_type, l_check_no, l_risk_serial_no, vc_risk_summary, c_risk_type, "
        "c_risk_subtype, c_control_type, c_fund_collect, c_stock_collect, vc_inter_code, c_warn_level, c_warn_operation, "
        "en_value, en_setvalue, VC_RESULT_MESSAGE, l_asset_id, l_layer_id, l_fact_layer_id, c_invest_type) "
        "values (?1, '2', ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, '0')"));
    const int today = servicekit::Today();
    int stored = 0;
    const std::vector<riskmeasure::Rule> rules = types.isEmpty()
                                                     ? std::vector<riskmeasure::Rule>()
                                                     : riskmeasure::LoadRules(db, company, QStringLiteral("4"), types);
    riskmeasure::BookCache books;
    for (const riskmeasure::Rule& rule : rules) {
        for (riskmeasure::Scope scope : riskmeasure::Scopes(db, rule, company)) {
            std::vector<riskmeasure::Member> kept;
            for (const riskmeasure::Member& m : scope.members) {
                if (!chosenFunds.contains(m.fundId))
                    continue;
                if (m.assetId > 0) {
                    if (chosenUnits.contains(m.assetId))
                        kept.push_back(m);
                } else if (rule.layer == QLatin1String("2")) {
                    for (qint64 a : unitsOf.value(m.fundId))
                        kept.push_back({m.fundId, a});
                } else {
                    kept.push_back(m);
                }
            }
            if (kept.empty())
                continue;
            scope.members = std::move(kept);
            for (const riskmeasure::Result& r : riskmeasure::Measure(db, rule, scope, nullptr, &books)) {
                ins.reset();
                ins.bindAll({today, checkNo, rule.serial, rule.summary, rule.type, rule.subtype, rule.controlType,
                             rule.fundCollect, rule.stockCollect, r.interCode, QString::number(r.level), r.operation, r.fact,
                             r.setValue, r.message, r.unitId, scope.layerId, scope.layerId});
                ins.execute();
                ++stored;
            }
        }
    }
    tx.commit();
    return ServiceReply::carray(Reply(0, QString(), stored));
}

}  // namespace

void InstallStaticRiskServices(BackOffice& office)
{
    office.services().add(QStringLiteral("svc_staticrisk"),
                          [&office](const ServiceRequest& r) { return StaticRisk(office, r); });
}
