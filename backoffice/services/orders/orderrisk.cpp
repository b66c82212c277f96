// Risk trials: every trial record (a buy of a combination in a security) is measured against
// the company's rules that are switched on. Value type 1 measures the amount held after the
// trade, 2 its value, 3 that value over the unit's (or fund's) assets, 4 fires on the
// security alone. The most severe threshold passed decides the operation.

#include "backoffice/services/orders/orderbook.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/riskinterface.h"

#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace {

using servicekit::Bytes;
using servicekit::Int;
using servicekit::Text;

struct Trial {
    qint64 combiId = 0, fundId = 0, assetId = 0, companyNo = 0, operatorNo = 0;
    QString interCode, direction, investType;
    double amount = 0, price = 0, balance = 0;
};

struct Fired {
    QString warnLevel, warnOperation, interCode, riskType, summary, riskMsg, compareDirection, investType, layer, valveType,
        fundCollect, stockCollect;
    qint64 serialNo = 0, logSerialNo = 0, setLayerId = 0, factLayerId = 0, combiId = 0;
    double setValue = 0, factValue = 0;
};

bool InList(const QString& list, qint64 id)
{
    for (const QString& item : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (item.trimmed() == QString::number(id))
            return true;
    return false;
}

QString Num(double v)
{
    return QString::number(v, 'f', v == qint64(v) ? 0 : 4);
}

// What the trial's layer holds of the security (long side), and that layer's assets.
struct Scope {
    double held = 0, assets = 0;
};
Scope Measure(Database& db, bool byUnit, qint64 id, const QString& interCode)
{
    const orderbook::RiskLayerHoldings h = orderbook::MeasureRiskLayer(db, byUnit, id);
    return Scope{h.amount.value(interCode), h.assets};
}

bool GroupHoldsFund(Database& db, const QString& groups, qint64 fundId)
{
    for (const QString& g : groups.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = g.trimmed().toLongLong(&ok);
        if (ok && db.scalar(QStringLiteral("select count(*) from TGroupFundCombi where L_GROUP_ID = ? and l_fund_id = ?"),
                            {id, fundId})
                          .toInt() > 0)
            return true;
    }
    return false;
}

std::vector<Fired> Evaluate(Database& db, const Trial& t)
{
    std::vector<Fired> fired;
    Statement r = db.prepare(
        QStringLiteral("select l_serial_no, c_risk_type, vc_fund_ids, c_layer, vc_layer_ids, c_valve_type, c_control_type, "
                       "c_compare_direction, en_valve1, en_valve2, en_valve3, c_valve1_operation, c_valve2_operation, "
                       "c_valve3_operation, vc_summary, c_fund_collect, c_stock_collect from triskcontrol "
                       "where c_switch = '1' and l_company_no = ?1 and (instr(vc_effect_range, '1') > 0 or "
                       "instr(vc_effect_range, '2') > 0) order by l_level desc, l_serial_no"));
    r.bind(1, t.companyNo);
    while (r.step()) {
        const qint64 serial = r.integer(0);
        const QString funds = r.text(2), layer = r.text(3), layerIds = r.text(4), valveType = r.text(5);
        if (funds.trimmed() != QLatin1String("-1") && !InList(funds, t.fundId))
            continue;
        if (layer == QLatin1String("2") && !InList(layerIds, t.assetId))
            continue;
        if (layer == QLatin1String("4") && !GroupHoldsFund(db, layerIds, t.fundId))
            continue;
        if (r.text(6) == QLatin1String("1") &&
            db.scalar(QStringLiteral("select count(*) from triskcontrolparam where l_serial_no = ? and c_param_type = 'B' "
                                     "and vc_param_value = ?"),
                      {serial, t.interCode})
                    .toInt() == 0)
            continue;
        const bool byUnit = layer == QLatin1String("2");
        const qint64 layerId = byUnit ? t.assetId : t.fundId;
        double fact = 0;
        int level = 0;
        double setValue = 0;
        if (valveType == QLatin1String("4")) {
            level = 1;
        } else {
            const Scope s = Measure(db, byUnit, layerId, t.interCode);
            const double after = s.held + t.amount;
            if (valveType == QLatin1String("1"))
                fact = after;
            else if (valveType == QLatin1String("2"))
                fact = after * t.price;
            else if (valveType == QLatin1String("3")) {
                const double assets = s.assets + t.balance;  // the cash spent stays in the unit as securities
                if (assets <= 0)
                    continue;
                fact = after * t.price / assets;
            } else
                continue;
            std::optional<double> valves[3];
            for (int k = 0; k < 3; ++k)
                if (!r.isNull(8 + k))
                    valves[k] = r.real(8 + k);
            level = orderbook::PassedRiskLevel(r.text(7), fact, valves, setValue);
        }
        if (level == 0)
            continue;
        Fired f;
        f.serialNo = serial;
        f.riskType = r.text(1);
        f.warnLevel = QString::number(level);
        f.warnOperation = r.text(11 + level - 1);
        f.interCode = t.interCode;
        f.summary = r.text(14);
        f.compareDirection = r.text(7);
        f.investType = t.investType.isEmpty() ? QStringLiteral("1") : t.investType;
        f.layer = layer;
        f.valveType = valveType;
        f.fundCollect = r.text(15);
        f.stockCollect = r.text(16);
        f.setLayerId = f.factLayerId = layerId;
        f.combiId = t.combiId;
        f.setValue = setValue;
        f.factValue = fact;
        f.riskMsg = valveType == QLatin1String("4") ? QStringLiteral("证券%1在禁止投资范围内").arg(t.interCode)
                                                    : QStringLiteral("实际值%1触及设置值%2").arg(Num(fact), Num(setValue));
        fired.push_back(f);
    }
    return fired;
}

// Keeps what fired in the warning log the risk officer reads; the log number goes back with
// the line.
void Log(Database& db, const Trial& t, Fired& f, bool batch)
{
    Statement s = db.prepare(QStringLiteral(
        "insert into tratiolog (l_date, l_time, l_fund_id, l_basecombi_id, vc_inter_code, en_value, en_setvalue, "
        "l_operator_no, vc_summary, l_risk_serial_no, c_risk_type, c_warn_level, c_warn_operation, l_layer_id, "
        "l_fact_layer_id, c_entrust_direction, c_invest_type, vc_trigger_remark, c_trial_kind) "
        "values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19)"));
    s.bindAll({servicekit::Today(), servicekit::NowTime(), t.fundId, t.combiId, t.interCode, f.factValue, f.setValue,
               t.operatorNo, f.summary, f.serialNo, f.riskType, f.warnLevel, f.warnOperation, f.setLayerId, f.factLayerId,
               t.direction, f.investType, f.riskMsg, batch ? QStringLiteral("2") : QStringLiteral("1")});
    s.execute();
    f.logSerialNo = db.lastInsertRowId();
}

// A trial record, or the reason it cannot be tried.
std::optional<Trial> ResolveTrial(Database& db, Trial t, QString& error)
{
    if (t.interCode.isEmpty() || t.direction.isEmpty()) {
        error = QStringLiteral("风控试算缺少证券或委托方向");
        return std::nullopt;
    }
    Statement c = db.prepare(QStringLiteral("select c.l_fund_id, c.l_asset_id, f.l_company_no from tcombi c "
                                            "join tfundinfo f on f.l_fund_id = c.l_fund_id where c.l_combi_id = ?1"));
    c.bind(1, t.combiId);
    if (!c.step()) {
        error = QStringLiteral("组合不存在: %1").arg(t.combiId);
        return std::nullopt;
    }
    t.fundId = c.integer(0);
    t.assetId = c.integer(1);
    t.companyNo = c.integer(2);
    const QVariant last = db.scalar(QStringLiteral("select en_last_price from tstockinfo where vc_inter_code = ?"),
                                    {t.interCode});
    if (last.isNull()) {
        error = QStringLiteral("证券不存在: ") + t.interCode;
        return std::nullopt;
    }
    if (t.price <= 0)
        t.price = last.toDouble();
    if (t.balance <= 0)
        t.balance = t.amount * t.price;
    return t;
}

std::optional<Trial> ReadTrial(Database& db, TBiz2Unpacker& in, QString& error)
{
    orders::IN_RISK r;
    ReadRowToObject(&in, &r);
    Trial t;
    t.combiId = r.l_basecombi_id;
    t.interCode = r.vc_inter_code.trimmed();
    t.direction = r.c_entrust_direction.trimmed();
    t.investType = r.c_invest_type.trimmed();
    t.amount = r.l_amount;
    t.price = r.en_price;
    t.balance = r.en_balance;
    t.operatorNo = r.l_operator_no;
    return ResolveTrial(db, t, error);
}

bool IsBuy(Database& db, const QString& direction)
{
    return db.scalar(QStringLiteral("select c_buy_flag from tentrustdirection where c_entrust_direction = ?"), {direction})
               .toString() == QLatin1String("1");
}

QByteArray Reply(int errCode, const QString& errMsg, const std::vector<Fired>& fired)
{
    TBiz2Packer out;
    out.BeginPack();
    out.AddIntField("ErrCode");
    out.AddStrField("ErrMsg", 255);
    out.FindField("ErrCode")->SetValue(errCode);
    out.FindField("ErrMsg")->SetValue(errMsg);
    if (!fired.empty()) {
        out.AddDataset("risk");
        std::vector<orders::OUT_RISKLINE> lines;
        lines.reserve(fired.size());
        for (const Fired& f : fired) {
            orders::OUT_RISKLINE& l = lines.emplace_back();
            l.c_warn_level = f.warnLevel;
            l.c_warn_operation = f.warnOperation;
            l.vc_inter_code = f.interCode;
            l.c_risk_type = f.riskType;
            l.vc_summary = f.summary;
            l.vc_risk_msg = f.riskMsg;
            l.c_compare_direction = f.compareDirection;
            l.c_invest_type = f.investType;
            l.c_uft_flag = QStringLiteral("0");
            l.c_layer = f.layer;
            l.c_valve_type = f.valveType;
            l.c_fund_collect = f.fundCollect;
            l.c_stock_collect = f.stockCollect;
            l.l_serial_no = int(f.serialNo);
            l.l_log_serial_no = int(f.logSerialNo);
            l.l_set_layer_id = int(f.setLayerId);
            l.l_fact_layer_id = int(f.factLayerId);
            l.l_combi_id = int(f.combiId);
            l.en_set_value = f.setValue;
            l.en_fact_value = f.factValue;
        }
        PackObjectRows(&out, std::span<const orders::OUT_RISKLINE>(lines), 8);
    }
    return Bytes(out);
}

// A bad single trial fails the call (its caller reads no error code); a bad batch answers
// the error in the default dataset, which the batch reader reports.
ServiceReply RunTrials(BackOffice& office, const ServiceRequest& req, bool batch)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return batch ? ServiceReply::carray(Reply(-1, error, {})) : ServiceReply::failure(-1, error);
    Database& db = office.database();
    Transaction tx(db);
    std::vector<Fired> all;
    for (; !in.IsEOF(); in.Next()) {
        const std::optional<Trial> t = ReadTrial(db, in, error);
        if (!t)
            return batch ? ServiceReply::carray(Reply(-1, error, {})) : ServiceReply::failure(-1, error);
        if (!IsBuy(db, t->direction))
            continue;
        for (Fired& f : Evaluate(db, *t)) {
            Log(db, *t, f, batch);
            all.push_back(f);
        }
    }
    tx.commit();
    return ServiceReply::carray(Reply(0, QString(), all));
}

}  // namespace

namespace orderbook {

std::vector<RiskHit> JudgeRiskLine(Database& db, qint64 combiId, const QString& interCode, const QString& direction,
                                   const QString& investType, double amount, double price, double balance, qint64 operatorNo)
{
    Trial in;
    in.combiId = combiId;
    in.interCode = interCode;
    in.direction = direction;
    in.investType = investType;
    in.amount = amount;
    in.price = price;
    in.balance = balance;
    in.operatorNo = operatorNo;
    QString error;
    const std::optional<Trial> t = ResolveTrial(db, in, error);
    std::vector<RiskHit> hits;
    if (!t || !IsBuy(db, t->direction))
        return hits;
    for (Fired& f : Evaluate(db, *t)) {
        Log(db, *t, f, true);
        hits.push_back({f.warnOperation, f.summary + QLatin1Char(':') + f.riskMsg});
    }
    return hits;
}

}  // namespace orderbook

void InstallOrderRiskServices(BackOffice& office)
{
    ServiceRegistry& services = office.services();
    services.add(QStringLiteral("svc_risk"), [&office](const ServiceRequest& r) { return RunTrials(office, r, false); });
    services.add(QStringLiteral("svc_totalrisk"), [&office](const ServiceRequest& r) { return RunTrials(office, r, true); });
}
