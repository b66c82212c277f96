// "svc_strategys": multi-account trading's account, trade and split strategies. Creator and
// company are the login's whatever the record names; a personal strategy is changed only by
// its creator, a company one only by an operator of that company holding right "1" of menu
// 5511. A modify replaces the detail rows; a delete only marks the head out of effect ("0").
// The equity desks keep their strategies with effect type "1", the futures desk with "2", in
// the same tables: each desk lists its own.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/businessclock.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"

#include <QDateTime>
#include <QVariant>

#include <vector>

// Creates, modifies and retires strategies, one per request: a head row in TSTRATEGYS plus details
// in the table that belongs to its type. Strategys reads the head, takes operator, company and
// right from the login, and then works inside one transaction that only a success commits.
// WriteDetails checks and inserts the details from the same unpacker, after DropDetails has
// cleared the old ones on a modify. Rows may already be written when a later check refuses, so a
// refusal must return without a commit.
void InstallStrategyService(BackOffice& office);

namespace {

// Packs a single TOUT_STRATEGYS row. Success passes code 0, no text and the strategy's number,
// which is how a client learns the number given to a strategy it has just created.
QByteArray Answer(int Code, const QString& Text, int StrategyId)
{
    TBiz2Packer out;
    out.BeginPack();
    orders::TOUT_STRATEGYS row;
    row.ErrCode = Code;
    row.ErrMsg = Text;
    row.l_daily_instruction_no = StrategyId;
    TObjectRowPacker rows(&out, orders::TOUT_STRATEGYS(), 4);
    rows.Put(row);
    return servicekit::Bytes(out);
}

// A refusal travels as an ordinary carray reply with code -1 and strategy number 0, so the caller
// has to look at the code in the row. ServiceReply::failure serves only the request whose records
// cannot be opened.
ServiceReply Refuse(const QString& Text)
{
    return ServiceReply::carray(Answer(-1, Text, 0));
}

QString Now()
{
    // Fixed width with the year first, so stored stamps also compare in time order as plain text.
    return BusinessNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString Flag(const QString& v)
{
    // Anything but "1", an empty field included, is stored as "0", so the switch columns hold just
    // these two values.
    return v.trimmed() == u"1" ? QStringLiteral("1") : QStringLiteral("0");
}

// The rows of one detail dataset, read into records of its class.
template <typename Record>
std::vector<Record> DetailRows(TBiz2Unpacker& in, const char* dataset)
{
    std::vector<Record> rows;
    // A missing dataset gives no rows rather than an error. The caller decides what that means:
    // types 2 and 3 refuse it, type 1 accepts it.
    if (!in.SelectDataset(QLatin1String(dataset)))
        return rows;
    for (in.First(); !in.IsEOF(); in.Next()) {
        Record r;
        ReadRowToObject(&in, &r);
        rows.push_back(r);
    }
    return rows;
}

// The details of a strategy of this type as the request gives them; an empty text when they
// fit, else the refusal.
QString WriteDetails(Database& db, TBiz2Unpacker& in, const QString& type, qint64 id, qint64 company)
{
    // A split strategy has exactly one settings row; none and two are both refused. On a modify
    // the old row is already deleted by then, so this refusal too depends on the caller not
    // committing.
    if (type == u"3") {
        const auto rows = DetailRows<orders::TTSPLITAMTSTRATEGY>(in, "TSPLITAMTSTRATEGY");
        if (rows.size() != 1)
            return QStringLiteral("拆单策略须有一条拆单设置");
        const auto& r = rows.front();
        const QString split = r.c_splittype.trimmed();
        if (split != u"1" && split != u"2")
            return QStringLiteral("拆单方式[%1]无效").arg(split);
        // The switches pass through Flag, while the value beside each switch is stored as sent,
        // even where its switch is "0".
        db.run(QStringLiteral("insert into TSPLITAMTSTRATEGY (l_strategy_id, c_splittype, c_fairsplit, en_fairsplit, "
                              "c_gpsplit, en_gpsplit, c_zqsplit, en_zqsplit, c_jjsplit, en_jjsplit, c_qzsplit, "
                              "en_qzsplit) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {id, split, Flag(r.c_fairsplit), r.en_fairsplit, Flag(r.c_gpsplit), r.en_gpsplit, Flag(r.c_zqsplit),
                r.en_zqsplit, Flag(r.c_jjsplit), r.en_jjsplit, Flag(r.c_qzsplit), r.en_qzsplit});
        return QString();
    }
    if (type == u"2") {
        const auto rows = DetailRows<orders::TTRADESTRATEGY>(in, "TTRADESTRATEGY");
        if (rows.size() != 1)
            return QStringLiteral("交易策略须有一条交易设置");
        // Split strategy number 0 stands for none and skips the lookup below. Another number must
        // count at least one type 3 row of this company with effect type '1' or '2'; a deleted one
        // carries '0', counts nothing and is refused.
        const auto& r = rows.front();
        // A split strategy named must be one in effect of the company.
        if (r.l_splamtstr_id != 0 &&
            db.scalar(QStringLiteral("select count(*) from TSTRATEGYS where l_strategy_id = ? and c_strategy_type = '3' "
                                     "and c_effect_type in ('1', '2') and l_company_no = ?"),
                      {r.l_splamtstr_id, company})
                    .toLongLong() == 0)
            return QStringLiteral("拆单策略[%1]不存在").arg(r.l_splamtstr_id);
        db.run(QStringLiteral("insert into TTRADESTRATEGY (l_strategy_id, vc_amount_mode, vc_price_mode, "
                              "vc_amount_distru, en_amount_max, vc_amount_hangqin, vc_price_shanghai, vc_price_shenzhen, "
                              "vc_price_hangqin, l_splamtstr_id, l_modelfund_id, en_modelfund_value) values (?, ?, ?, ?, "
                              "?, ?, ?, ?, ?, ?, ?, ?)"),
               {id, r.vc_amount_mode.trimmed(), r.vc_price_mode.trimmed(), r.vc_amount_distru.trimmed(), r.en_amount_max,
                r.vc_amount_hangqin.trimmed(), r.vc_price_shanghai.trimmed(), r.vc_price_shenzhen.trimmed(),
                r.vc_price_hangqin.trimmed(), r.l_splamtstr_id, r.l_modelfund_id, r.en_modelfund_value});
        return QString();
    }
    // What remains is type 1, since Strategys lets only "1", "2" and "3" through. A request
    // without fund rows is accepted and leaves the strategy with no accounts.
    const auto rows = DetailRows<orders::TFUNDSTRATEGY>(in, "TFUNDSTRATEGY");
    // Rows are checked and inserted one at a time: if the third is refused, the first two are
    // already in the table and must go with the uncommitted transaction.
    for (const auto& r : rows) {
        // Only units of the company's accounts; a fund row without a unit names no account.
        if (db.scalar(QStringLiteral("select count(*) from tasset a join tfundinfo f on f.l_fund_id = a.l_fund_id "
                                     "where a.l_asset_id = ? and a.l_fund_id = ? and f.l_company_no = ?"),
                      {r.l_asset_id, r.l_fund_id, company})
                .toLongLong() == 0)
            return QStringLiteral("帐户[%1-%2]不存在").arg(r.l_fund_id).arg(r.l_asset_id);
        // Both bounds are exclusive: 0 and 1000000 are refused, 0.5 and 999999 pass. Written as a
        // negated range, the test also refuses a NaN, which fails every comparison.
        if (!(r.en_normal_weight > 0 && r.en_normal_weight < 1000000))
            return QStringLiteral("帐户[%1-%2]的权重无效").arg(r.l_fund_id).arg(r.l_asset_id);
        db.run(QStringLiteral("insert into TFUNDSTRATEGY (l_strategy_id, l_fund_id, l_asset_id, en_normal_weight, "
                              "en_real_weight) values (?, ?, ?, ?, ?)"),
               {id, r.l_fund_id, r.l_asset_id, r.en_normal_weight, r.en_real_weight});
    }
    return QString();
}

void DropDetails(Database& db, qint64 id)
{
    // Clearing all three tables spares the caller from passing the type. A table name cannot be a
    // bound parameter, so it is put into the text, and it comes from this fixed list only.
    for (const char* table : {"TSPLITAMTSTRATEGY", "TTRADESTRATEGY", "TFUNDSTRATEGY"})
        db.run(QStringLiteral("delete from %1 where l_strategy_id = ?").arg(QLatin1String(table)), {id});
}

ServiceReply Strategys(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error, "TSTRATEGYS"))
        return ServiceReply::failure(-1, error);
    orders::TSTRATEGYS head;
    // The head must be read now, because WriteDetails later moves the same unpacker on to a detail
    // dataset.
    ReadRowToObject(&in, &head);
    Database& db = office.database();
    const qint64 op = servicekit::CallerOperator(db, req);
    if (op == 0)
        return Refuse(QStringLiteral("本连接没有登录的操作员,请重新登录"));
    const qint64 company =
        db.scalar(QStringLiteral("select l_company_no from toperator where l_operator_no = ?"), {op}).toLongLong();
    // The right is looked up once for creating and changing alike. The digit may stand anywhere
    // among the other rights in the text.
    const bool companyRight =
        db.scalar(QStringLiteral("select count(*) from topmenurights where l_operator_no = ? and vc_menu_no = '5511' "
                                 "and instr(vc_menu_rights, '1') > 0"),
                  {op})
            .toLongLong() > 0;
    const QString action = head.c_action.trimmed();
    const QString type = head.c_strategy_type.trimmed();
    // An old client sends no effect type: its strategies are the equity desks'.
    const QString effect = head.c_effect_type.trimmed().isEmpty() ? QStringLiteral("1") : head.c_effect_type.trimmed();
    // "0" is refused as well: it is the mark of a deleted strategy, and a create stores this value
    // as it stands.
    if (effect != u"1" && effect != u"2")
        return Refuse(QStringLiteral("策略生效类型[%1]无效").arg(effect));
    // WriteDetails treats whatever is not "2" or "3" as a fund strategy, so an unknown type has to
    // stop here.
    if (type != u"1" && type != u"2" && type != u"3")
        return Refuse(QStringLiteral("策略类型[%1]无效").arg(type));

    // Opened before the stored row is read, so that the permission check and the write it allows
    // belong to the same transaction.
    Transaction tx(db);
    if (action == u"1") {
        const QString scope = head.c_oper_type.trimmed();
        if (scope != u"1" && scope != u"2")
            return Refuse(QStringLiteral("策略级别[%1]无效").arg(scope));
        // Only the company level "2" asks for the right; any logged-in operator may create a
        // personal strategy.
        if (scope == u"2" && !companyRight)
            return Refuse(QStringLiteral("操作员[%1]没有维护公司级策略的权限").arg(op));
        const QString name = head.vc_strategy_name.trimmed();
        if (name.isEmpty())
            return Refuse(QStringLiteral("请输入策略名称。"));
        // The limit counts GBK bytes, two to a Chinese character: 20 Chinese and 10 Latin
        // characters make exactly 50 and pass.
        if (GbkByteLength(name) > 50)
            return Refuse(QStringLiteral("策略名称最多50个英文字符或25个中文。"));
        if (GbkByteLength(head.vc_memo.trimmed()) > 200)
            return Refuse(QStringLiteral("备注最多200个英文字符或100个中文。"));
        const qint64 id = servicekit::NextSerial(db, "seqstrategyid");
        // Modifier 0 and an empty modify time mark a strategy not changed since it was created.
        db.run(QStringLiteral("insert into TSTRATEGYS (l_strategy_id, l_strategy_no, vc_strategy_name, c_strategy_type, "
                              "vc_memo, l_coperator_no, d_createtime, l_moperator_no, d_modifytime, c_oper_type, "
                              "l_company_no, c_effect_type) values (?, ?, ?, ?, ?, ?, ?, 0, '', ?, ?, ?)"),
               {id, head.l_strategy_no, name, type, head.vc_memo.trimmed(), op, Now(), scope, company, effect});
        if (const QString bad = WriteDetails(db, in, type, id, company); !bad.isEmpty())
            return Refuse(bad);
        tx.commit();
        return ServiceReply::carray(Answer(0, QString(), int(id)));
    }
    if (action != u"2" && action != u"3")
        return Refuse(QStringLiteral("操作类型[%1]无效").arg(action));

    // The stored row decides who may change it, not what the request says of it.
    Statement s = db.prepare(QStringLiteral("select c_oper_type, l_coperator_no, l_company_no, c_strategy_type from "
                                            "TSTRATEGYS where l_strategy_id = ?1 and c_effect_type in ('1', '2')"));
    // Deleted strategies are filtered out by the query, so deleting the same one twice answers the
    // second time that it does not exist.
    s.bind(1, head.l_strategy_id);
    if (!s.step())
        return Refuse(QStringLiteral("策略[%1]不存在").arg(head.l_strategy_id));
    const QString scope = s.text(0).trimmed();
    const qint64 creator = s.value(1).toLongLong();
    const qint64 owner = s.value(2).toLongLong();
    const QString stored = s.text(3).trimmed();
    // The columns are taken out first; the reset then ends the read before the statements below
    // write to the same table.
    s.reset();
    // A modify cannot turn one type into another: the update below leaves the type column alone,
    // and details of another type would not match it.
    if (stored != type)
        return Refuse(QStringLiteral("策略[%1]不是此类策略").arg(head.l_strategy_id));
    // A company strategy needs both the same company and the right; its creator gets no exception.
    // For a personal one only the creator counts, and the right does not help.
    if (scope == u"2" ? (owner != company || !companyRight) : creator != op)
        return Refuse(scope == u"2" ? QStringLiteral("操作员[%1]没有维护公司级策略的权限").arg(op)
                                    : QStringLiteral("策略[%1]不属于当前操作员").arg(head.l_strategy_id));
    if (action == u"3") {
        db.run(QStringLiteral("update TSTRATEGYS set c_effect_type = '0', l_moperator_no = ?, d_modifytime = ? where "
                              "l_strategy_id = ?"),
               {op, Now(), head.l_strategy_id});
        tx.commit();
        return ServiceReply::carray(Answer(0, QString(), head.l_strategy_id));
    }
    const QString name = head.vc_strategy_name.trimmed();
    if (name.isEmpty())
        return Refuse(QStringLiteral("请输入策略名称。"));
    if (GbkByteLength(name) > 50)
        return Refuse(QStringLiteral("策略名称最多50个英文字符或25个中文。"));
    if (GbkByteLength(head.vc_memo.trimmed()) > 200)
        return Refuse(QStringLiteral("备注最多200个英文字符或100个中文。"));
    // Level, creator, company and effect type are not in this update, so whatever the request says
    // of them is dropped and the strategy stays with its desk.
    db.run(QStringLiteral("update TSTRATEGYS set l_strategy_no = ?, vc_strategy_name = ?, vc_memo = ?, l_moperator_no = "
                          "?, d_modifytime = ? where l_strategy_id = ?"),
           {head.l_strategy_no, name, head.vc_memo.trimmed(), op, Now(), head.l_strategy_id});
    // The old details must go before the new ones are inserted, or a modified strategy would hold
    // both sets.
    DropDetails(db, head.l_strategy_id);
    if (const QString bad = WriteDetails(db, in, type, head.l_strategy_id, company); !bad.isEmpty())
        return Refuse(bad);
    tx.commit();
    return ServiceReply::carray(Answer(0, QString(), head.l_strategy_id));
}

}  // namespace

void InstallStrategyService(BackOffice& office)
{
    // The handler holds the office by reference, so the office must outlive the registered
    // service.
    office.services().add(QStringLiteral("svc_strategys"),
                          [&office](const ServiceRequest& r) { return Strategys(office, r); });
}
