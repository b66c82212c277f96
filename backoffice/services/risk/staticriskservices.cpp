// Static risk ("svc_staticrisk"): every switched-on rule of the chosen types whose effect range
// holds "4" is measured on today's positions of the chosen accounts and units, the way the
// risk trials measure them, and what crosses a threshold is stored in tstaticriskresult under
// the caller's check number. The caller's own rights bound the run: only risk types among his
// letters on menu 6010 and accounts he may query are measured, whatever the request names.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "backoffice/services/orders/orderbook.h"
#include "framework/data/middleware/bizpacket2impl.h"

#include <QSet>
#include <QStringList>

#include <optional>
#include <vector>

namespace {

using servicekit::Int;
using servicekit::Text;

QByteArray Reply(int errCode, const QString& errMsg, int rows = 0)
{
    TBiz2Packer out;
    out.BeginPack();
    out.AddIntField("ErrCode");
    out.AddStrField("ErrMsg", 255);
    out.AddIntField("l_count");
    out.FindField("ErrCode")->SetValue(errCode);
    out.FindField("ErrMsg")->SetValue(errMsg);
    out.FindField("l_count")->SetValue(rows);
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

struct Rule {
    qint64 serial = 0;
    QString type, subtype, funds, layer, layerIds, valveType, controlType, direction, summary, fundCollect, stockCollect;
    std::optional<double> valves[3];
    QString operations[3];
    QStringList securities;  // parameter rows "B" of a rule by security
};

std::vector<Rule> Rules(Database& db, qint64 company, const QString& types)
{
    std::vector<Rule> rules;
    Statement r = db.prepare(QStringLiteral(
        "select l_serial_no, c_risk_type, c_subtype, vc_fund_ids, c_layer, vc_layer_ids, c_valve_type, c_control_type, "
        "c_compare_direction, vc_summary, c_fund_collect, c_stock_collect, en_valve1, en_valve2, en_valve3, "
        "c_valve1_operation, c_valve2_operation, c_valve3_operation, vc_effect_range from triskcontrol "
        "where c_switch = '1' and l_company_no = ?1 order by l_level desc, l_serial_no"));
    r.bind(1, company);
    while (r.step()) {
        if (!r.text(18).contains(QLatin1Char('4')) || r.text(1).size() != 1 || !types.contains(r.text(1)))
            continue;
        Rule x;
        x.serial = r.integer(0);
        x.type = r.text(1);
        x.subtype = r.text(2);
        x.funds = r.text(3).trimmed();
        x.layer = r.text(4);
        x.layerIds = r.text(5);
        x.valveType = r.text(6);
        x.controlType = r.text(7);
        x.direction = r.text(8);
        x.summary = r.text(9);
        x.fundCollect = r.text(10);
        x.stockCollect = r.text(11);
        for (int k = 0; k < 3; ++k) {
            if (!r.isNull(12 + k))
                x.valves[k] = r.real(12 + k);
            x.operations[k] = r.text(15 + k);
        }
        rules.push_back(std::move(x));
    }
    for (Rule& x : rules) {
        if (x.controlType != QLatin1String("1"))
            continue;
        Statement p = db.prepare(QStringLiteral("select vc_param_value from triskcontrolparam where l_serial_no = ?1 "
                                                "and c_param_type = 'B' order by vc_param_value"));
        p.bind(1, x.serial);
        while (p.step())
            x.securities << p.text(0);
    }
    return rules;
}

bool Listed(const QString& list, qint64 id)
{
    if (list == QLatin1String("-1"))
        return true;
    for (const QString& item : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (item.trimmed() == QString::number(id))
            return true;
    return false;
}

struct Layer {
    bool byUnit = false;
    qint64 id = 0, fundId = 0;
    orderbook::RiskLayerHoldings holdings;
    QHash<QString, qint64> unitOf;  // the unit holding the most of a security (an account layer's rows)
};

Layer LoadLayer(Database& db, bool byUnit, qint64 id, qint64 fundId)
{
    Layer l{byUnit, id, fundId, orderbook::MeasureRiskLayer(db, byUnit, id), {}};
    if (byUnit)
        return l;
    Statement s = db.prepare(QStringLiteral("select vc_inter_code, l_asset_id, sum(l_current_amount) a from tunitstock "
                                            "where l_fund_id = ?1 and c_position_direction = '1' "
                                            "group by vc_inter_code, l_asset_id order by vc_inter_code, a"));
    s.bind(1, id);
    while (s.step())
        l.unitOf.insert(s.text(0), s.integer(1));  // the larger holding comes last and stays
    return l;
}

struct Hit {
    const Rule* rule;
    const Layer* layer;
    QString interCode, level, operation, message;
    double fact = 0, setValue = 0;
};

void MeasureOne(const Rule& rule, const Layer& layer, const QString& code, double held, std::vector<Hit>& hits)
{
    if (held <= 0)
        return;
    Hit h{&rule, &layer, code, {}, {}, {}, 0, 0};
    int level = 0;
    if (rule.valveType == QLatin1String("4")) {
        level = 1;
        h.message = QStringLiteral("证券%1在禁止投资范围内").arg(code);
    } else {
        if (rule.valveType == QLatin1String("1"))
            h.fact = held;
        else if (rule.valveType == QLatin1String("2"))
            h.fact = layer.holdings.value.value(code);
        else if (rule.valveType == QLatin1String("3") && layer.holdings.assets > 0)
            h.fact = layer.holdings.value.value(code) / layer.holdings.assets;
        else
            return;
        level = orderbook::PassedRiskLevel(rule.direction, h.fact, rule.valves, h.setValue);
        if (level == 0)
            return;
        // Formatted only for what crossed: most positions pass.
        h.message = QStringLiteral("实际值%1触及设置值%2").arg(h.fact, 0, 'g', 12).arg(h.setValue, 0, 'g', 12);
    }
    h.level = rule.valveType == QLatin1String("4") ? QStringLiteral("4") : QString::number(level);
    h.operation = rule.operations[level - 1];
    hits.push_back(std::move(h));
}

void Measure(const Rule& rule, const Layer& layer, std::vector<Hit>& hits)
{
    if (rule.controlType == QLatin1String("1")) {
        for (const QString& code : rule.securities)
            MeasureOne(rule, layer, code, layer.holdings.amount.value(code), hits);
        return;
    }
    for (auto it = layer.holdings.amount.cbegin(); it != layer.holdings.amount.cend(); ++it)
        MeasureOne(rule, layer, it.key(), it.value(), hits);
}

ServiceReply StaticRisk(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::carray(Reply(-1, error));
    const qint64 company = Int(in, "l_company_no");
    const qint64 checkNo = Int(in, "l_check_no");
    const QString requestedTypes = Text(in, "vc_risk_type");
    std::vector<qint64> funds, assets;
    if (!Ids(Text(in, "vc_fund_ids"), funds) || !Ids(Text(in, "vc_asset_ids"), assets))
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
    std::vector<Layer> fundLayers, unitLayers;
    for (qint64 f : funds)
        if (allowed.contains(f))
            fundLayers.push_back(LoadLayer(db, false, f, f));
    for (qint64 a : assets) {
        const qint64 f = db.scalar(QStringLiteral("select l_fund_id from tasset where l_asset_id = ?"), {a}).toLongLong();
        if (allowed.contains(f) && std::find(funds.begin(), funds.end(), f) != funds.end())
            unitLayers.push_back(LoadLayer(db, true, a, f));
    }

    std::vector<Hit> hits;
    const std::vector<Rule> rules = types.isEmpty() ? std::vector<Rule>() : Rules(db, company, types);
    for (const Rule& rule : rules) {
        const bool byUnit = rule.layer == QLatin1String("2");
        for (const Layer& layer : byUnit ? unitLayers : fundLayers) {
            if (!Listed(rule.funds, layer.fundId))
                continue;
            if (byUnit && !rule.layerIds.trimmed().isEmpty() && !Listed(rule.layerIds.trimmed(), layer.id))
                continue;
            Measure(rule, layer, hits);
        }
    }

    Statement ins = db.prepare(QStringLiteral(
        "insert into tstaticriskresult (l_date, c_check_type, l_check_no, l_risk_serial_no, vc_risk_summary, c_risk_type, "
        "c_risk_subtype, c_control_type, c_fund_collect, c_stock_collect, vc_inter_code, c_warn_level, c_warn_operation, "
        "en_value, en_setvalue, VC_RESULT_MESSAGE, l_asset_id, l_layer_id, l_fact_layer_id, c_invest_type) "
        "values (?1, '2', ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, '0')"));
    const int today = servicekit::Today();
    for (const Hit& h : hits) {
        const Rule& r = *h.rule;
        const qint64 unit = h.layer->byUnit ? h.layer->id : h.layer->unitOf.value(h.interCode);
        ins.reset();
        ins.bindAll({today, checkNo, r.serial, r.summary, r.type, r.subtype, r.controlType, r.fundCollect, r.stockCollect,
                     h.interCode, h.level, h.operation, h.fact, h.setValue, h.message, unit, h.layer->id, h.layer->id});
        ins.execute();
    }
    tx.commit();
    return ServiceReply::carray(Reply(0, QString(), int(hits.size())));
}

}  // namespace

void InstallStaticRiskServices(BackOffice& office)
{
    office.services().add(QStringLiteral("svc_staticrisk"),
                          [&office](const ServiceRequest& r) { return StaticRisk(office, r); });
}
