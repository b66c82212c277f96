// Availability: cash of a unit (or of the fund when the unit is 0) less what open buy
// entrusts still hold, and a combination's securities less what open sells hold. Asked with
// "INSTRENABLE", the instruction side: less also what open instructions have not yet
// entrusted, the instruction being modified excepted.

#include "backoffice/services/orders/orderbook.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "framework/data/middleware/layouts/uenableinterface.h"

#include <QVariant>

#include <map>
#include <tuple>

namespace {

using orderbook::kOpenStatuses;

using servicekit::Bytes;

struct Cash {
    double current = 0, tn = 0, frozen = 0;
};

// Cash of one unit, or of every unit of the fund when assetId is 0; currency "N/A" sums every
// currency in yuan.
Cash UnitCash(Database& db, qint64 fundId, qint64 assetId, const QString& currency)
{
    Cash c;
    const bool all = currency == QLatin1String("N/A");
    const QString scope = assetId != 0 ? QStringLiteral("l_asset_id = ?1") : QStringLiteral("l_fund_id = ?1");
    const QVariant key = assetId != 0 ? assetId : fundId;
    const auto rate = [all](const char* column) {
        return all ? QStringLiteral(
                         "coalesce((select r.en_exchange_rate from tcurrencyinfo r where r.vc_currency_no = %1), 1)")
                         .arg(QLatin1String(column))
                   : QStringLiteral("1");
    };
    const QString inCurrency = all ? QStringLiteral("?2 = ?2") : QStringLiteral("vc_currency_no = ?2");
    Statement s = db.prepareCached(
        QStringLiteral("select coalesce(sum(en_current_cash * %2), 0), coalesce(sum(en_tn_cash * %2), 0) "
                       "from tassetday where %1 and %3")
            .arg(scope, rate("tassetday.vc_currency_no"), inCurrency));
    s.bind(1, key).bind(2, currency);
    if (s.step()) {
        c.current = s.real(0);
        c.tn = s.real(1);
    }
    // What open buys still hold: the untraded rest at the entrust price.
    Statement f = db.prepareCached(
        QStringLiteral(
            "select coalesce(sum((e.l_entrust_amount - e.l_deal_amount - e.l_cancel_amount) * e.en_entrust_price * %3), 0) "
            "from tentrusts e join tentrustdirection d on d.c_entrust_direction = e.c_entrust_direction "
            "left join tstockinfo s on s.vc_inter_code = e.vc_inter_code "
            "where e.%1 and d.c_buy_flag = '1' and e.c_entrust_status in (%2) "
            "and %4")
            .arg(scope, QLatin1String(kOpenStatuses), rate("coalesce(s.vc_currency_no, 'CNY')"),
                 all ? QStringLiteral("?2 = ?2") : QStringLiteral("coalesce(s.vc_currency_no, 'CNY') = ?2")));
    f.bind(1, key).bind(2, currency);
    if (f.step())
        c.frozen = f.real(0);
    return c;
}

bool Exists(Database& db, const char* table, const char* key, qint64 id)
{
    return db.scalar(QStringLiteral("select count(*) from %1 where %2 = ?").arg(QLatin1String(table), QLatin1String(key)),
                     {id})
               .toInt() > 0;
}

struct Holding {
    double current = 0, boughtToday = 0, openSells = 0;
};

Holding CombiHolding(Database& db, qint64 combiId, const QString& interCode, const QString& holder,
                     const QString& investType)
{
    Holding h;
    Statement s = db.prepareCached(
        QStringLiteral("select coalesce(sum(l_current_amount), 0), coalesce(sum(l_buy_amount), 0) from tunitstock "
                       "where l_basecombi_id = ?1 and vc_inter_code = ?2 and c_position_direction = '1' "
                       "and (?3 = '' or vc_stockholder_id = ?3) and (?4 = '' or c_invest_type = ?4)"));
    s.bind(1, combiId).bind(2, interCode).bind(3, holder).bind(4, investType);
    if (s.step()) {
        h.current = s.real(0);
        h.boughtToday = s.real(1);
    }
    Statement f = db.prepareCached(
        QStringLiteral("select coalesce(sum(e.l_entrust_amount - e.l_deal_amount - e.l_cancel_amount), 0) "
                       "from tentrusts e join tentrustdirection d on d.c_entrust_direction = e.c_entrust_direction "
                       "where e.l_basecombi_id = ?1 and e.vc_inter_code = ?2 and d.c_buy_flag <> '1' "
                       "and e.c_entrust_status in (%1) and (?3 = '' or e.vc_stockholder_id = ?3) "
                       "and (?4 = '' or e.c_invest_type = ?4)")
            .arg(QLatin1String(kOpenStatuses)));
    f.bind(1, combiId).bind(2, interCode).bind(3, holder).bind(4, investType);
    if (f.step())
        h.openSells = f.real(0);
    return h;
}

// The rows of open instructions (valid or paused) at their current modification, less the
// one the request names.
const char* const kOpenInstructionRows =
    "from tinstructionstock t join tinstruction i on i.l_daily_instruction_no = t.l_daily_instruction_no "
    "and i.l_index_daily_modify = t.l_index_daily_modify "
    "join tentrustdirection d on d.c_entrust_direction = t.c_entrust_direction ";
const char* const kOpenInstructionOnly = "i.c_instruction_status in ('1', '4') and i.l_daily_instruction_no <> ?3 ";

bool AsksInstructionSide(const QString& queryType)
{
    return queryType.trimmed().compare(QLatin1String("INSTRENABLE"), Qt::CaseInsensitive) == 0;
}

// The cash open buy instructions still hold: the amount not yet entrusted (before or today) at the
// instruction's price (the last price without one), or the balance of a balance-only row.
double InstructionCash(Database& db, qint64 fundId, qint64 assetId, const QString& currency, qint64 exceptNo)
{
    const QString scope = assetId != 0 ? QStringLiteral("t.l_asset_id = ?1") : QStringLiteral("t.l_fund_id = ?1");
    Statement s = db.prepareCached(
        QStringLiteral(
            "select coalesce(sum(case when t.l_amount > 0 then "
            "max(t.l_amount - coalesce(t.l_total_entrust_amount, 0) - coalesce(t.l_today_entrust_amount, 0), 0) * "
            "(case when t.en_price1 > 0 then t.en_price1 else coalesce(s.en_last_price, 0) end) "
            "else t.en_balance end), 0) %1"
            "left join tstockinfo s on s.vc_inter_code = t.vc_inter_code "
            "where %2and d.c_buy_flag = '1' and %3 and coalesce(s.vc_currency_no, 'CNY') = ?2")
            .arg(QLatin1String(kOpenInstructionRows), QLatin1String(kOpenInstructionOnly), scope));
    s.bind(1, assetId != 0 ? assetId : fundId).bind(2, currency).bind(3, exceptNo);
    return s.step() ? s.real(0) : 0;
}

// The securities open instructions of the combination have not yet entrusted: its sells, or
// the lines Which names (a condition on the line "t" and its direction "d").
double InstructionAmount(Database& db, qint64 combiId, const QString& interCode, qint64 exceptNo,
                         const char* Which = "d.c_buy_flag <> '1'")
{
    Statement s = db.prepareCached(
        QStringLiteral(
            "select coalesce(sum(max(t.l_amount - coalesce(t.l_total_entrust_amount, 0) - coalesce(t.l_today_entrust_amount, 0), 0)), 0) %1"
            "where %2and %3 and t.l_basecombi_id = ?1 and t.vc_inter_code = ?2")
            .arg(QLatin1String(kOpenInstructionRows), QLatin1String(kOpenInstructionOnly), QLatin1String(Which)));
    s.bind(1, combiId).bind(2, interCode).bind(3, exceptNo);
    return s.step() ? s.real(0) : 0;
}

// What the combination holds pledged of a bond on the fixed-income platform: the amounts its
// submissions ("T") dealt less those its returns ("U") dealt, today and before.
double PledgedAmount(Database& db, qint64 combiId, const QString& interCode)
{
    Statement s = db.prepareCached(QStringLiteral(
        "select coalesce(sum(case c_entrust_direction when 'T' then en_deal_amount else -en_deal_amount end), 0) from "
        "(select c_entrust_direction, en_deal_amount from trealdeal where l_combi_id = ?1 and vc_inter_code = ?2 and "
        "c_entrust_direction in ('T', 'U') union all select c_entrust_direction, en_deal_amount from thisrealdeal "
        "where l_combi_id = ?1 and vc_inter_code = ?2 and c_entrust_direction in ('T', 'U'))"));
    s.bind(1, combiId).bind(2, interCode);
    return s.step() ? std::max(s.real(0), 0.0) : 0;
}

// The fields of a reply row that answers both generations of a record: the older one's (with
// the status pair), then those only the newer one has.
void GenerationFields(TBiz2Packer& out, const TInterfaceRecord& older, const TInterfaceRecord& newer)
{
    PackObjectFields(&older, &out, 4);
    PackObjectFieldsOnce(&newer, &out, 4);
}

// A row of both generations: the older record's values, then the newer one's over the fields
// they share (the newer carries every figure).
void PutGenerations(TBiz2Packer& out, int row, const TInterfaceRecord& older, const TInterfaceRecord& newer)
{
    if (row > 0)
        out.PostRow();
    PackObjectValues(&older, &out);
    PackObjectValues(&newer, &out);
}

// Whether the operator holds a right on the unit (itself, its account or one of its
// combinations) or, with assetId 0, on the account; an account's whole cash also to holders of
// the summary beyond the account rights (right "5" of menu 6513), whose asset view lists it.
bool MaySeeCash(Database& db, qint64 op, qint64 fundId, qint64 assetId)
{
    if (op == 0)
        return false;
    const QString scope = assetId != 0
                              ? QStringLiteral(
                                    "((c_layer in ('2', '3') and l_asset_id = ?2) or (c_layer = '1' and l_fund_id = ?3))")
                              : QStringLiteral("c_layer = '1' and l_fund_id = ?3");
    if (db.scalar(QStringLiteral("select 1 from topfundright where l_operator_no = ?1 and vc_rights <> '' and ") + scope,
                  {op, assetId, fundId})
            .isValid())
        return true;
    return assetId == 0 && db.scalar(QStringLiteral("select 1 from topmenurights where l_operator_no = ? and "
                                                    "vc_menu_no = '6513' and instr(vc_menu_rights, '5') > 0"),
                                     {op})
                               .isValid();
}

// Whether the operator holds a right on the combination itself, its unit or its account.
bool MayHoldCombi(Database& db, qint64 op, qint64 combiId)
{
    return op != 0 && db.scalar(QStringLiteral("select 1 from topfundright r join tcombi c on c.l_combi_id = ?2 "
                                               "where r.l_operator_no = ?1 and r.vc_rights <> '' and "
                                               "((r.c_layer = '3' and r.l_combi_id = c.l_combi_id) or "
                                               "(r.c_layer = '2' and r.l_asset_id = c.l_asset_id) or "
                                               "(r.c_layer = '1' and r.l_fund_id = c.l_fund_id))"),
                                {op, combiId})
                          .isValid();
}

ServiceReply QueryBalance(Database& db, TBiz2Unpacker& in, qint64 caller)
{
    TBiz2Packer out;
    out.BeginPack();
    GenerationFields(out, orders::QOUT_BALANCE(), orders::QOUT_BALANCE_NEW());
    // The newer request holds every field the older one has.
    const TObjectRowReader reader(&in, orders::QIN_BALANCE_NEW::StaticRecordInfo());
    std::map<std::tuple<qint64, qint64, QString>, Cash> cashOf;
    for (int row = 0; !in.IsEOF(); in.Next(), ++row) {
        orders::QIN_BALANCE_NEW request;
        reader.Read(&request);
        const qint64 requestedAsset = request.l_asset_id;
        // Unit -1 asks for the whole account, as 0 does; currency "N/A" for every currency in yuan.
        const qint64 assetId = requestedAsset < 0 ? 0 : requestedAsset;
        qint64 fundId = request.l_fund_id;
        QString currency = request.vc_currency_no.trimmed();
        if (currency.isEmpty())
            currency = QStringLiteral("CNY");
        if (assetId != 0) {
            const QVariant owner = db.scalar(QStringLiteral("select l_fund_id from tasset where l_asset_id = ?"), {assetId});
            if (owner.isNull())
                return ServiceReply::failure(-1, QStringLiteral("资产单元不存在: %1").arg(assetId));
            fundId = owner.toLongLong();
        } else if (!Exists(db, "tfundinfo", "l_fund_id", fundId)) {
            return ServiceReply::failure(-1, QStringLiteral("账户不存在: %1").arg(fundId));
        }
        // The desk lists only what the operator may see; a request may come from anywhere. The
        // records of one request often name one account (a window's rows of its units): its
        // cash is summed once a request.
        const auto key = std::make_tuple(fundId, assetId, currency);
        auto known = cashOf.find(key);
        if (known == cashOf.end()) {
            if (!MaySeeCash(db, caller, fundId, assetId))
                return ServiceReply::failure(
                    -1, assetId != 0 ? QStringLiteral("操作员[%1]没有资产单元[%2]的权限").arg(caller).arg(assetId)
                                     : QStringLiteral("操作员[%1]没有账户[%2]的权限").arg(caller).arg(fundId));
            known = cashOf.emplace(key, UnitCash(db, fundId, assetId, currency)).first;
        }
        const Cash c = known->second;
        const double held = AsksInstructionSide(request.vc_query_type)
                                ? InstructionCash(db, fundId, assetId, currency, request.l_daily_instruction_no)
                                : 0;
        const double tn = c.current - c.frozen - held;
        const double t0 = tn - c.tn;
        orders::QOUT_BALANCE_NEW reply;
        reply.l_fund_id = int(fundId);
        reply.l_asset_id = int(requestedAsset);
        reply.vc_currency_no = currency;
        reply.en_t0_balance = reply.en_currency_t0_balance = reply.en_only_t0_balance = reply.en_only_currency_t0_balance =
            reply.en_t0_no_rz = t0;
        reply.en_tn_balance = reply.en_currency_tn_balance = reply.en_tn_no_rz = tn;
        reply.en_reference_balance = c.current;
        PutGenerations(out, row, orders::QOUT_BALANCE(), reply);
    }
    return ServiceReply::carray(Bytes(out));
}

ServiceReply QueryAmount(Database& db, TBiz2Unpacker& in, qint64 caller)
{
    // Holdings are the desk's to see: a station that speaks for nobody learns none.
    if (caller == 0)
        return ServiceReply::failure(-1, QStringLiteral("本连接没有登录的操作员,请重新登录"));
    TBiz2Packer out;
    out.BeginPack();
    GenerationFields(out, orders::QOUT_AMOUNT(), orders::QOUT_AMOUNT_NEW());
    // The newer request holds every field the older one has.
    const TObjectRowReader reader(&in, orders::QIN_AMOUNT_NEW::StaticRecordInfo());
    for (int row = 0; !in.IsEOF(); in.Next(), ++row) {
        orders::QIN_AMOUNT_NEW request;
        reader.Read(&request);
        const qint64 combiId = request.l_basecombi_id;
        const QString interCode = request.vc_inter_code.trimmed();
        if (!Exists(db, "tcombi", "l_combi_id", combiId))
            return ServiceReply::failure(-1, QStringLiteral("组合不存在: %1").arg(combiId));
        // A combination's holding is for those who hold a right on it, its unit or its account.
        if (!MayHoldCombi(db, caller, combiId))
            return ServiceReply::failure(-1, QStringLiteral("操作员[%1]没有组合[%2]的权限").arg(caller).arg(combiId));
        if (interCode.isEmpty())
            return ServiceReply::failure(-1, QStringLiteral("证券内码不能为空"));
        const QString investType = request.c_invest_type.trimmed();
        // Interbank bonds are held without stockholder accounts: the desk's holder there only
        // names the market.
        const bool interbank = db.scalar(QStringLiteral("select c_market_no from tstockinfo where vc_inter_code = ?"),
                                         {interCode})
                                   .toString() == QLatin1String("5");
        Holding h = CombiHolding(db, combiId, interCode, interbank ? QString() : request.vc_stockholder_id.trimmed(),
                                 investType);
        // A return from pledge ("U") may take back what is pledged, not what is held.
        if (AsksInstructionSide(request.vc_query_type) && request.c_entrust_direction.trimmed() == QLatin1String("U")) {
            h = Holding();
            h.current = PledgedAmount(db, combiId, interCode);
            h.openSells = InstructionAmount(db, combiId, interCode, request.l_daily_instruction_no,
                                            "t.c_entrust_direction = 'U'");
        } else if (AsksInstructionSide(request.vc_query_type)) {
            h.openSells += InstructionAmount(db, combiId, interCode, request.l_daily_instruction_no);
        }
        orders::QOUT_AMOUNT_NEW reply;
        reply.l_basecombi_id = int(combiId);
        reply.vc_inter_code = interCode;
        reply.l_hold_amount = h.current;
        reply.l_tn_amount = h.current - h.openSells;
        reply.l_t0_amount = h.current - h.boughtToday - h.openSells;
        reply.c_invest_type = investType.isEmpty() ? QStringLiteral("1") : investType;
        PutGenerations(out, row, orders::QOUT_AMOUNT(), reply);
    }
    return ServiceReply::carray(Bytes(out));
}

// One reply row per request row, in order: the margin analysis asks for all its units at once.
ServiceReply FuturesBalance(Database& db, TBiz2Unpacker& in, qint64 caller)
{
    std::vector<orders::FUTOUT_BALANCE> replies;
    for (; !in.IsEOF(); in.Next()) {
        orders::FUTIN_BALANCE request;
        ReadRowToObject(&in, &request);
        orders::FUTOUT_BALANCE reply;
        reply.l_asset_id = request.l_asset_id;
        const QVariant owner = db.scalar(QStringLiteral("select l_fund_id from tasset where l_asset_id = ?"),
                                         {request.l_asset_id});
        if (owner.isNull()) {
            reply.ErrCode = -1;
            reply.ErrMsg = QStringLiteral("资产单元不存在: %1").arg(request.l_asset_id);
        } else if (!MaySeeCash(db, caller, owner.toLongLong(), request.l_asset_id)) {
            // The desk lists only the units the operator holds rights on; a request may come from anywhere.
            reply.ErrCode = -1;
            reply.ErrMsg = QStringLiteral("操作员[%1]没有资产单元[%2]的权限").arg(caller).arg(request.l_asset_id);
        } else {
            const Cash c = UnitCash(db, owner.toLongLong(), request.l_asset_id, QStringLiteral("CNY"));
            reply.en_balance = c.current - c.frozen;
            // The margin the unit's open futures positions hold: what the matcher booked, else the
            // lots at the last price (the previous settlement without one) by the margin ratio.
            reply.en_holding_margin =
                db.scalar(QStringLiteral(
                              "select coalesce(sum(coalesce(nullif(s.en_futures_margin, 0), s.l_current_amount * "
                              "coalesce(nullif(st.en_last_price, 0), f.en_pre_settlement_price, 0) * "
                              "coalesce(nullif(f.en_multiple, 0), 1) * coalesce(f.en_margin_ratio, 0))), 0) "
                              "from tunitstock s join tstockinfo st on st.vc_inter_code = s.vc_inter_code "
                              "left join tfuturesinfo f on f.vc_inter_code = s.vc_inter_code "
                              "where s.l_asset_id = ? and s.c_market_no in ('3', '4', '7', '9') and s.l_current_amount > 0"),
                          {request.l_asset_id})
                    .toDouble();
        }
        replies.push_back(std::move(reply));
    }
    TBiz2Packer out;
    out.BeginPack();
    PackObjectRows(&out, std::span<const orders::FUTOUT_BALANCE>(replies), 4);
    return ServiceReply::carray(Bytes(out));
}

ServiceReply FuturesAmount(Database& db, TBiz2Unpacker& in, qint64 caller)
{
    std::vector<orders::FUTOUT_AMOUNT> replies;
    const TObjectRowReader reader(&in, orders::FUTIN_AMOUNT::StaticRecordInfo());
    for (; !in.IsEOF(); in.Next()) {
        orders::FUTIN_AMOUNT request;
        reader.Read(&request);
        const qint64 combiId = request.l_basecombi_id;
        orders::FUTOUT_AMOUNT& reply = replies.emplace_back();
        reply.l_basecombi_id = request.l_basecombi_id;
        reply.vc_inter_code = request.vc_inter_code.trimmed();
        if (!Exists(db, "tcombi", "l_combi_id", combiId)) {
            reply.ErrCode = -1;
            reply.ErrMsg = QStringLiteral("组合不存在: %1").arg(combiId);
            continue;
        }
        if (!MayHoldCombi(db, caller, combiId)) {
            reply.ErrCode = -1;
            reply.ErrMsg = QStringLiteral("操作员[%1]没有组合[%2]的权限").arg(caller).arg(combiId);
            continue;
        }
        Statement s = db.prepare(QStringLiteral(
            "select c_position_direction, coalesce(sum(l_current_amount), 0), coalesce(sum(l_usable_amount), 0), "
            "coalesce(sum(l_begin_amount), 0) from tunitstock where l_basecombi_id = ?1 and vc_inter_code = ?2 "
            "and (?3 = '' or vc_stockholder_id = ?3) and (?4 = '' or c_invest_type = ?4) group by c_position_direction"));
        s.bind(1, combiId)
            .bind(2, reply.vc_inter_code)
            .bind(3, request.vc_stockholder_id.trimmed())
            .bind(4, request.c_invest_type.trimmed());
        double side[2][3] = {};
        while (s.step()) {
            const int k = s.text(0) == QLatin1String("2") ? 1 : 0;
            side[k][0] = s.real(1);
            side[k][1] = s.real(2);
            side[k][2] = s.real(3);
        }
        // the closable lots are the usable ones; the holding is every lot of the side
        reply.l_long_amount = side[0][1];
        reply.l_long_current_amount = side[0][0];
        reply.l_yes_long_amount = side[0][2];
        reply.l_short_amount = side[1][1];
        reply.l_short_current_amount = side[1][0];
        reply.l_yes_short_amount = side[1][2];
    }
    TBiz2Packer out;
    out.BeginPack();
    PackObjectRows(&out, std::span<const orders::FUTOUT_AMOUNT>(replies), 4);
    return ServiceReply::carray(Bytes(out));
}

}  // namespace

namespace orderbook {

double AvailableCash(Database& db, qint64 fundId, qint64 assetId, const QString& currency)
{
    const Cash c = UnitCash(db, fundId, assetId, currency);
    return c.current - c.frozen - c.tn;
}

double AvailableAmount(Database& db, qint64 combiId, const QString& interCode, const QString& holder,
                       const QString& investType)
{
    const Holding h = CombiHolding(db, combiId, interCode, holder, investType);
    return h.current - h.boughtToday - h.openSells;
}

double AvailableInSend::Cash(Database& db, qint64 fundId, qint64 assetId, const QString& currency)
{
    for (const CashLeft& c : cash_)
        if (c.fundId == fundId && c.assetId == assetId && c.currency == currency)
            return c.left;
    cash_.push_back({fundId, assetId, currency, AvailableCash(db, fundId, assetId, currency)});
    return cash_.back().left;
}

double AvailableInSend::Amount(Database& db, qint64 combiId, const QString& interCode, const QString& holder,
                               const QString& investType)
{
    for (const AmountLeft& a : amounts_)
        if (a.combiId == combiId && a.interCode == interCode && a.holder == holder && a.investType == investType)
            return a.left;
    amounts_.push_back(
        {combiId, interCode, holder, investType, AvailableAmount(db, combiId, interCode, holder, investType)});
    return amounts_.back().left;
}

void AvailableInSend::Placed(qint64 fundId, qint64 assetId, qint64 combiId, const QString& interCode,
                             const QString& currency, bool buy, bool sell, const QString& holder, const QString& investType,
                             double amount, double balance)
{
    // Each figure lowered as its own query would count the new entrust.
    if (buy)
        for (CashLeft& c : cash_)
            if (c.currency == currency && (c.assetId != 0 ? c.assetId == assetId : c.fundId == fundId))
                c.left -= balance;
    if (sell)
        for (AmountLeft& a : amounts_)
            if (a.combiId == combiId && a.interCode == interCode && (a.holder.isEmpty() || a.holder == holder) &&
                (a.investType.isEmpty() || a.investType == investType))
                a.left -= amount;
}

}  // namespace orderbook

namespace {

// Registers a service that answers a packed-record request under the database lock, for the
// calling operator; a buffer that is no such request is refused before the handler runs.
void AddRecordService(BackOffice& office, const char* name,
                      ServiceReply (*handler)(Database&, TBiz2Unpacker&, qint64 caller))
{
    office.services().add(QString::fromLatin1(name), [&office, handler](const ServiceRequest& req) {
        TBiz2Unpacker in;
        QString error;
        if (!servicekit::OpenRecordRequest(req, in, error))
            return ServiceReply::failure(-1, error);
        Database& db = office.database();
        auto guard = db.lock();
        return handler(db, in, servicekit::CallerOperator(db, req));
    });
}

}  // namespace

namespace orderbook {

namespace {
thread_local InstructionFigureCollector* tCollector = nullptr;

void NoteFigures(Database& db, qint64 instruction, qint64 index, qint64 combiId, const QString& interCode, double entrusted,
                 double entrustBalance, double dealt, double dealtBalance)
{
    if (!tCollector || (entrusted == 0 && dealt == 0))
        return;
    InstructionFigureCollector::Change c;
    c.instruction = instruction;
    c.index = index;
    c.combiId = combiId;
    c.interCode = interCode;
    if (dealt != 0) {
        c.type = QString(pushes::kInstrDeal);
        c.amount = dealt;
        c.price = dealtBalance / dealt;
    } else if (entrusted > 0) {
        c.type = QString(pushes::kInstrEntrust);
        c.modifyFlag = QStringLiteral("1");
        c.amount = entrusted;
        c.balance = entrustBalance;
    } else {
        c.type = QString(pushes::kInstrWithdraw);
        c.amount = -entrusted;
        c.price = entrustBalance / entrusted;
    }
    Statement who = db.prepare(QStringLiteral(
        "select t.l_direct_operator, t.l_direct_instead_operator, t.l_operator_no, coalesce(f.l_company_no, 0) "
        "from tinstruction t "
        "left join tfundinfo f on f.l_fund_id = t.l_fund_id where t.l_daily_instruction_no = ?1 "
        "and t.l_index_daily_modify = ?2"));
    who.bind(1, instruction).bind(2, index);
    if (!who.step())
        return;
    // The issuer, his deputy and the trader who executes it each follow its progress.
    for (int i = 0; i < 3; ++i)
        if (const qint64 op = who.integer(i);
            op > 0 && std::find(c.operators.begin(), c.operators.end(), op) == c.operators.end())
            c.operators.push_back(op);
    c.companyNo = who.integer(3);
    tCollector->changes.push_back(c);
}
}  // namespace

InstructionFigureCollector::InstructionFigureCollector() : outer_(tCollector)
{
    tCollector = this;
}

InstructionFigureCollector::~InstructionFigureCollector()
{
    tCollector = outer_;
}

void InstructionFigureCollector::MarkModify(double amount, double balance, double oldAmount, double oldPrice)
{
    if (!tCollector || tCollector->changes.empty())
        return;
    Change& c = tCollector->changes.back();
    c.type = QString(pushes::kInstrEntrust);
    c.modifyFlag = QStringLiteral("2");
    c.amount = amount;
    c.balance = balance;
    c.oldAmount = oldAmount;
    c.oldPrice = oldPrice;
}

void InstructionFigureCollector::Publish(BackOffice& office)
{
    for (const Change& c : changes) {
        TBiz2Packer out;
        out.BeginPack();
        if (c.type == pushes::kInstrEntrust) {
            pushes::TPUSH_INSTRENTRUST row;
            row.l_daily_instruction_no = int(c.instruction);
            row.l_index_daily_modify = int(c.index);
            row.c_modify_flag = c.modifyFlag;
            row.l_amount = c.amount;
            row.en_balance = c.balance;
            row.l_old_amount = c.oldAmount;
            row.l_old_price = c.oldPrice;
            row.l_basecombi_id = int(c.combiId);
            row.vc_inter_code = c.interCode;
            TObjectRowPacker(&out, row, 4).Put(row);
        } else if (c.type == pushes::kInstrWithdraw) {
            pushes::TPUSH_INSTRWITHDRAW row;
            row.l_daily_instruction_no = int(c.instruction);
            row.l_index_daily_modify = int(c.index);
            row.l_amount = c.amount;
            row.en_price = c.price;
            row.l_combi_id = int(c.combiId);
            row.vc_inter_code = c.interCode;
            TObjectRowPacker(&out, row, 4).Put(row);
        } else {
            pushes::TPUSH_INSTRDEAL row;
            row.l_daily_instruction_no = int(c.instruction);
            row.l_index_daily_modify = int(c.index);
            row.l_deal_amount = c.amount;
            row.en_deal_price = c.price;
            TObjectRowPacker(&out, row, 4).Put(row);
        }
        const QByteArray body = servicekit::Bytes(out);
        for (qint64 op : c.operators)
            office.publish(c.type, pushes::OperatorFilter(op), body);
        if (c.companyNo > 0)
            office.publish(c.type, pushes::CompanyFilter(c.companyNo), body);
    }
    changes.clear();
}

void KeepInstructionLine(Database& db, qint64 instruction, qint64 index, qint64 combiId, const QString& interCode,
                         const QString& direction, double entrusted, double entrustBalance, double dealt,
                         double dealtBalance)
{
    if (instruction <= 0)
        return;
    db
        .prepareCached(QStringLiteral(
            "update tinstructionstock set l_today_entrust_amount = l_today_entrust_amount + ?1, "
            "en_today_entrust_balance = en_today_entrust_balance + ?2, "
            "l_today_deal_amount = l_today_deal_amount + ?3, en_today_deal_balance = en_today_deal_balance + ?4 "
            "where l_daily_instruction_no = ?5 and l_index_daily_modify = ?6 and l_basecombi_id = ?7 "
            "and vc_inter_code = ?8 and c_entrust_direction = ?9"))
        .bindAll({entrusted, entrustBalance, dealt, dealtBalance, instruction, index, combiId, interCode, direction})
        .execute();
    NoteFigures(db, instruction, index, combiId, interCode, entrusted, entrustBalance, dealt, dealtBalance);
    // The statuses as the panes work them out from the figures.
    db.prepareCached(
          QStringLiteral("update tinstructionstock set "
                         "c_entrust_execute_status = case "
                         "  when l_today_entrust_amount + l_total_entrust_amount = l_amount then '3' "
                         "  when l_today_entrust_amount + l_total_entrust_amount <> 0 then '2' else '1' end, "
                         "c_deal_execute_status = case "
                         "  when l_today_entrust_amount + l_total_entrust_amount = l_amount then "
                         "    case when l_today_deal_amount + l_total_deal_amount = l_amount then '3' "
                         "         when l_today_deal_amount + l_total_deal_amount <> 0 then '2' else '1' end "
                         "  when l_today_entrust_amount + l_total_entrust_amount <> 0 then "
                         "    case when l_today_deal_amount + l_total_deal_amount <> 0 then '2' else '1' end "
                         "  else '1' end "
                         "where l_daily_instruction_no = ?1 and l_index_daily_modify = ?2 and l_basecombi_id = ?3 "
                         "and vc_inter_code = ?4 and c_entrust_direction = ?5"))
        .bindAll({instruction, index, combiId, interCode, direction})
        .execute();
    // The version's statuses: complete when every line is, untouched while none moved.
    const auto version = [](const char* column) {
        return QStringLiteral("(select case when min(s.%1) = '3' then '3' when max(s.%1) = '1' then '1' else '2' end "
                              "from tinstructionstock s where s.l_daily_instruction_no = ?1 and "
                              "s.l_index_daily_modify = ?2)")
            .arg(QLatin1String(column));
    };
    db.prepareCached(QStringLiteral("update tinstruction set c_entrust_execute_status = %1, c_deal_execute_status = %2 "
                                    "where l_daily_instruction_no = ?1 and l_index_daily_modify = ?2")
                         .arg(version("c_entrust_execute_status"), version("c_deal_execute_status")))
        .bindAll({instruction, index})
        .execute();
}

}  // namespace orderbook

void InstallOrderBookServices(BackOffice& office)
{
    AddRecordService(office, "svc_qry_balance", QueryBalance);
    AddRecordService(office, "svc_qry_amount", QueryAmount);
    AddRecordService(office, "svc_if_balance", FuturesBalance);
    AddRecordService(office, "svc_if_amount", FuturesAmount);
    InstallOrderRiskServices(office);
}
