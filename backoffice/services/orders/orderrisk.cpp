// Risk trials: every trial record (a buy of a combination in a security, futures "V" and "Y"
// among them) is measured against
// the company's switched-on rules of normal trading or instructions, each by its type's own
// measure (riskmeasure.h) over what its scope would hold after the trade. The most severe
// threshold passed decides the operation.

#include "backoffice/services/orders/orderbook.h"
#include "backoffice/services/risk/riskmeasure.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/returninterface.h"
#include "framework/data/middleware/layouts/riskinterface.h"

#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

using servicekit::Bytes;
using servicekit::Int;
using servicekit::Text;

// Tries a buy against its company's risk rules, writes each threshold passed to tratiolog and
// hands the hits back. Both ways in, RunTrials for the two services and JudgeRiskLine for callers
// that hold a transaction, fill a Trial and pass it to ResolveTrial, which finds the fund, unit
// and company and fills in a blank price or balance. IsBuy then lets only buys through, Evaluate
// turns rules and scopes into Fired records, and Log stores them. Log has to run before a Fired is
// copied into a reply, since it sets the log number on the record.
struct Trial {
    qint64 combiId = 0, fundId = 0, assetId = 0, companyNo = 0, operatorNo = 0;
    QString interCode, direction, investType;
    double amount = 0, price = 0, balance = 0;
};

// One result that fired, with what both Log and Reply need. The set layer is the scope the rule
// was measured over, the fact layer the trial's own unit or fund. logSerialNo stays 0 until Log
// has stored the record.
struct Fired {
    QString warnLevel, warnOperation, interCode, riskType, summary, riskMsg, compareDirection, investType, layer, valveType,
        fundCollect, stockCollect;
    qint64 serialNo = 0, logSerialNo = 0, setLayerId = 0, factLayerId = 0, combiId = 0;
    double setValue = 0, factValue = 0;
};

// Every rule of the trials is measured as the static run measures it (one measure per rule
// type), over the scope holding the trial's account or unit, with the trade added.
// Books: what the scopes hold, read once over the trials of one call (its trials are measured
// each on its own against the same holdings).
std::vector<Fired> Evaluate(Database& db, const Trial& t, const std::vector<riskmeasure::Rule>& rules,
                            riskmeasure::BookCache* Books = nullptr)
{
    std::vector<Fired> fired;
    riskmeasure::Trade trade;
    trade.interCode = t.interCode;
    trade.amount = t.amount;
    trade.price = t.price;
    trade.balance = t.balance;
    trade.operatorNo = t.operatorNo;
    trade.fundId = t.fundId;
    trade.assetId = t.assetId;
    const QString d = t.direction.trimmed();
    // The length test is needed because contains() looks for a substring: an empty direction or
    // "VW" would pass it too.
    if (d.size() == 1 && QStringLiteral("VWXY").contains(d)) {
        // The futures letters: "V" and "Y" buy; an opening adds to the position, a close nothing.
        trade.buy = d == QLatin1String("V") || d == QLatin1String("Y");
        // The two flags are independent: "V" buys and adds, "Y" buys without adding, "X" adds
        // though it is no buy, "W" does neither.
        trade.adds = d == QLatin1String("V") || d == QLatin1String("X");
    } else {
        // The coalesce covers a row whose flag is null, which then counts as "1". Only a flag of
        // "2" makes the trade a sell.
        trade.buy = db.scalar(QStringLiteral("select coalesce(c_direction_flag, '1') from tentrustdirection where "
                                             "c_entrust_direction = ?"),
                              {t.direction})
                        .toString()
                        .trimmed() != QLatin1String("2");
    }
    for (const riskmeasure::Rule& rule : rules) {
        for (const riskmeasure::Scope& scope : riskmeasure::Scopes(db, rule, t.companyNo)) {
            // A member with assetId -1 covers its whole fund: a trial in fund 3, unit 7 is held by
            // the members (3, -1) and (3, 7), but not by (3, 8).
            const bool holds = std::any_of(scope.members.begin(), scope.members.end(), [&t](const riskmeasure::Member& m) {
                return m.fundId == t.fundId && (m.assetId == -1 || m.assetId == t.assetId);
            });
            if (!holds)
                continue;
            // A rule can add several records, one for each result in each scope that holds the
            // trial, so the list is not one entry per rule.
            for (const riskmeasure::Result& r : riskmeasure::Measure(db, rule, scope, &trade, Books)) {
                Fired f;
                f.serialNo = rule.serial;
                f.riskType = rule.type;
                // Level 4 goes out as "1"; the other levels keep their own number, so 2 stays "2".
                f.warnLevel = QString::number(r.level == 4 ? 1 : r.level);
                f.warnOperation = r.operation;
                f.interCode = t.interCode;
                f.summary = rule.summary;
                f.compareDirection = rule.direction;
                // The default reaches the log as well as the reply, because Log takes the invest
                // type from this record and not from the trial.
                f.investType = t.investType.isEmpty() ? QStringLiteral("1") : t.investType;
                f.layer = rule.layer;
                f.valveType = rule.valveType;
                f.fundCollect = rule.fundCollect;
                f.stockCollect = rule.stockCollect;
                f.setLayerId = scope.layerId;
                // For a trial in fund 3, unit 7, a rule of layer "2" gives 7 here and a rule of
                // another layer gives 3.
                f.factLayerId = rule.layer == QLatin1String("2") ? t.assetId : t.fundId;
                f.combiId = t.combiId;
                f.setValue = r.setValue;
                f.factValue = r.fact;
                f.riskMsg = r.message;
                fired.push_back(f);
            }
        }
    }
    return fired;
}

// Keeps what fired in the warning log the risk officer reads; the log number goes back with
// the line.
void Log(Database& db, const Trial& t, Fired& f, bool batch)
{
    // Values are bound by position, so a new column needs its value at the same place in bindAll
    // below. The measured value comes before the set value.
    Statement s = db.prepare(QStringLiteral(
        "insert into tratiolog (l_date, l_time, l_fund_id, l_basecombi_id, vc_inter_code, en_value, en_setvalue, "
        "l_operator_no, vc_summary, l_risk_serial_no, c_risk_type, c_warn_level, c_warn_operation, l_layer_id, "
        "l_fact_layer_id, c_entrust_direction, c_invest_type, vc_trigger_remark, c_trial_kind) "
        "values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19)"));
    // The last value is the trial kind: "1" for a single trial, "2" for a batch. Lines tried
    // through JudgeRiskLine are logged as "2".
    s.bindAll({servicekit::Today(), servicekit::NowTime(), t.fundId, t.combiId, t.interCode, f.factValue, f.setValue,
               t.operatorNo, f.summary, f.serialNo, f.riskType, f.warnLevel, f.warnOperation, f.setLayerId, f.factLayerId,
               t.direction, f.investType, f.riskMsg, batch ? QStringLiteral("2") : QStringLiteral("1")});
    s.execute();
    // Read straight after the insert, since another insert on the same connection would move the
    // last row id on.
    f.logSerialNo = db.lastInsertRowId();
}

// A trial record, or the reason it cannot be tried.
std::optional<Trial> ResolveTrial(Database& db, Trial t, QString& error)
{
    // Each refusal in this method sets error before returning nothing; a trial that resolves
    // leaves error untouched.
    if (t.interCode.isEmpty() || t.direction.isEmpty()) {
        error = QStringLiteral("风控试算缺少证券或委托方向");
        return std::nullopt;
    }
    // The join brings in the company, so a combination whose fund has no row in tfundinfo is
    // refused with the same text as an unknown one.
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
    // Read even when the trial brings its own price, because the null result is also the test for
    // an unknown security.
    const QVariant last = db.scalar(QStringLiteral("select en_last_price from tstockinfo where vc_inter_code = ?"),
                                    {t.interCode});
    if (last.isNull()) {
        error = QStringLiteral("证券不存在: ") + t.interCode;
        return std::nullopt;
    }
    if (t.price <= 0)
        t.price = last.toDouble();
    // Has to follow the price default, which it uses: 1000 at price 0 with a last price of 12.5
    // becomes price 12.5 and balance 12500. A positive balance is kept, even where it differs from
    // amount times price.
    if (t.balance <= 0)
        t.balance = t.amount * t.price;
    return t;
}

// Reads the row the unpacker stands on; the loop in RunTrials does the advancing. Codes are
// trimmed here because ResolveTrial tests them for emptiness and IsBuy compares them exactly.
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

// The futures letters are settled before tentrustdirection is asked. For other directions only a
// buy flag of exactly "1" counts, so a null flag means the trial is not measured.
bool IsBuy(Database& db, const QString& direction)
{
    if (direction == QLatin1String("V") || direction == QLatin1String("Y"))
        return true;
    if (direction == QLatin1String("W") || direction == QLatin1String("X"))
        return false;
    return db.scalar(QStringLiteral("select c_buy_flag from tentrustdirection where c_entrust_direction = ?"), {direction})
               .toString() == QLatin1String("1");
}

// The status row is packed first in every reply. The "risk" dataset is added only when something
// fired, so a reader has to allow for its absence.
QByteArray Reply(int errCode, const QString& errMsg, const std::vector<Fired>& fired)
{
    TOUT_ERRMSG status;
    status.ErrCode = errCode;
    status.ErrMsg = errMsg;
    TBiz2Packer out;
    out.BeginPack();
    PackObjectRows(&out, std::span<const TOUT_ERRMSG>(&status, 1), 0);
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
    // One transaction spans the loop, so the log rows of a call are committed together. The return
    // for a bad record leaves before the commit.
    Transaction tx(db);
    std::vector<Fired> all;
    std::map<qint64, std::vector<riskmeasure::Rule>> rules;  // by company, read once a call
    riskmeasure::BookCache books;
    for (; !in.IsEOF(); in.Next()) {
        // One bad record ends the whole call: the answer then carries the error alone, without the
        // hits of the records before it.
        const std::optional<Trial> t = ReadTrial(db, in, error);
        if (!t)
            return batch ? ServiceReply::carray(Reply(-1, error, {})) : ServiceReply::failure(-1, error);
        // A sell is passed over without a mark in the reply; a request of sells only answers code
        // 0 and no "risk" dataset.
        if (!IsBuy(db, t->direction))
            continue;
        auto company = rules.find(t->companyNo);
        if (company == rules.end())
            company = rules.emplace(t->companyNo, riskmeasure::LoadRules(db, t->companyNo, QStringLiteral("12"))).first;
        // Taken by reference so that the log number set by Log is already in the copy pushed to
        // the reply.
        for (Fired& f : Evaluate(db, *t, company->second, &books)) {
            Log(db, *t, f, batch);
            all.push_back(f);
        }
    }
    tx.commit();
    return ServiceReply::carray(Reply(0, QString(), all));
}

}  // namespace

namespace orderbook {

// Logs what fires but commits nothing itself. A sell and a line that ResolveTrial refuses both
// return an empty list, so an empty list alone does not show that rules were measured.
std::vector<RiskHit> JudgeRiskLine(Database& db, qint64 combiId, const QString& interCode, const QString& direction,
                                   const QString& investType, double amount, double price, double balance, qint64 operatorNo,
                                   std::map<qint64, std::vector<riskmeasure::Rule>>* Rules)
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
    std::vector<riskmeasure::Rule> read;
    // Points at read until a map is given. Both outlive the loop below, so read must stay declared
    // outside the branches.
    const std::vector<riskmeasure::Rule>* rules = &read;
    if (Rules) {
        auto company = Rules->find(t->companyNo);
        if (company == Rules->end())
            company = Rules->emplace(t->companyNo, riskmeasure::LoadRules(db, t->companyNo, QStringLiteral("12"))).first;
        // Elements of a std::map keep their address when others are added, so this pointer holds
        // while the map grows by further companies.
        rules = &company->second;
    } else {
        read = riskmeasure::LoadRules(db, t->companyNo, QStringLiteral("12"));
    }
    for (Fired& f : Evaluate(db, *t, *rules)) {
        Log(db, *t, f, true);
        // The message joins the rule's summary and the measure's text with a colon, so "A" and "B"
        // give "A:B".
        hits.push_back({f.warnOperation, f.summary + QLatin1Char(':') + f.riskMsg, f.serialNo});
    }
    return hits;
}

}  // namespace orderbook

void InstallOrderRiskServices(BackOffice& office)
{
    ServiceRegistry& services = office.services();
    // Both services share RunTrials; the flag decides how an error is answered and which trial
    // kind is logged. The lambdas hold office by reference, so it must outlive their use.
    services.add(QStringLiteral("svc_risk"), [&office](const ServiceRequest& r) { return RunTrials(office, r, false); });
    services.add(QStringLiteral("svc_totalrisk"), [&office](const ServiceRequest& r) { return RunTrials(office, r, true); });
}
