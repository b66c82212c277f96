// The settlement desk's operations on one pending settlement: "svc_SettleMgt" settles its cash
// ("1") or securities ("2") side, "svc_SettleMgtRB" traces a side the caller settled today
// back, "svc_SettleChk" files a settlement for a second settler's review. The caller is the
// session's operator; he needs the desk's right of the side (menu 2029 "1" cash, "2"
// securities) and right "2" on the record's account and unit. Only the settlement currents and
// the record's states are written: the deal services moved the cash and the positions.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/settleinterface.h"

#include <QVariant>

#include <algorithm>
#include <vector>

void InstallSettleMgtServices(BackOffice& office);

namespace {

using servicekit::NowTime;
using servicekit::Today;

// A pending settlement as the operations read it.
struct Pending {
    qint64 serial = 0, fundId = 0, assetId = 0, combiId = 0, businFlag = 0;
    QString status, cashFlag, stockFlag, originalNo, market, businClass, interCode, currency, direction;
};

bool ReadPending(Database& db, qint64 serial, Pending& p)
{
    Statement s = db.prepare(QStringLiteral(
        "select p.l_serial_no, p.l_fund_id, coalesce(k.l_asset_id, 0), p.l_basecombi_id, p.l_busin_flag, "
        "coalesce(p.c_status, '1'), coalesce(p.c_cashsettle_flag, '0'), coalesce(p.c_stocksettle_flag, '0'), "
        "p.vc_original_no, coalesce(p.c_market_no, ''), coalesce(p.c_busin_class, ''), "
        "coalesce(p.vc_inter_code, ''), coalesce(p.vc_currency_no, 'CNY'), coalesce(p.c_entrust_direction, '') "
        "from tpendsettle p left join tcombi k on k.l_combi_id = p.l_basecombi_id where p.l_serial_no = ?1"));
    s.bind(1, serial);
    if (!s.step())
        return false;
    p.serial = s.integer(0);
    p.fundId = s.integer(1);
    p.assetId = s.integer(2);
    p.combiId = s.integer(3);
    p.businFlag = s.integer(4);
    p.status = s.text(5).trimmed();
    p.cashFlag = s.text(6).trimmed();
    p.stockFlag = s.text(7).trimmed();
    p.originalNo = s.text(8).trimmed();
    p.market = s.text(9).trimmed();
    p.businClass = s.text(10).trimmed();
    p.interCode = s.text(11).trimmed();
    p.currency = s.text(12).trimmed();
    p.direction = s.text(13).trimmed();
    return true;
}

bool HasDeskRight(Database& db, qint64 op, const QString& right)
{
    return db
        .scalar(QStringLiteral("select 1 from topmenurights where l_operator_no = ?1 and vc_menu_no = '2029' and "
                               "instr(vc_menu_rights, ?2) > 0"),
                {op, right})
        .isValid();
}

// Right "2" on the account and on the unit of the record.
bool OperatesFundAndUnit(Database& db, qint64 op, const Pending& p)
{
    return db
        .scalar(QStringLiteral(
                    "select 1 where exists (select 1 from topfundright r where r.l_operator_no = ?1 and r.c_layer = '1' "
                    "and r.l_fund_id = ?2 and instr(r.vc_rights, '2') > 0) and exists (select 1 from topfundright r "
                    "where r.l_operator_no = ?1 and r.c_layer = '2' and r.l_asset_id = ?3 and "
                    "instr(r.vc_rights, '2') > 0)"),
                {op, p.fundId, p.assetId})
        .isValid();
}

// The side's state column of a content ("1" cash, "2" securities); empty for another content.
QString SideColumn(qint64 content)
{
    if (content == 1)
        return QStringLiteral("c_cashsettle_flag");
    if (content == 2)
        return QStringLiteral("c_stocksettle_flag");
    return QString();
}

QString SideState(const Pending& p, qint64 content)
{
    return content == 1 ? p.cashFlag : p.stockFlag;
}

// The record the caller may work on: valid, of his company, with the side's right of the desk
// and right "2" on its account and unit. 0 with the refusal otherwise.
qint64 Authorise(Database& db, const ServiceRequest& req, qint64 serial, qint64 content, qint64 named, Pending& p,
                 QString& refusal)
{
    const qint64 op = servicekit::ActingOperator(db, req, named, refusal);
    if (op == 0)
        return 0;
    if (SideColumn(content).isEmpty()) {
        refusal = QStringLiteral("交收管理内容不对！");
        return 0;
    }
    if (!ReadPending(db, serial, p)) {
        refusal = QStringLiteral("待交收记录[%1]不存在").arg(serial);
        return 0;
    }
    if (!servicekit::SameCompanyFund(db, op, p.fundId, refusal))
        return 0;
    if (!HasDeskRight(db, op, content == 1 ? QStringLiteral("1") : QStringLiteral("2"))) {
        refusal = content == 1 ? QStringLiteral("操作员[%1]没有资金交收权限").arg(op)
                               : QStringLiteral("操作员[%1]没有证券交收权限").arg(op);
        return 0;
    }
    if (!OperatesFundAndUnit(db, op, p)) {
        refusal = QStringLiteral("操作员[%1]没有该账户或资产单元的操作权限").arg(op);
        return 0;
    }
    if (p.status != QLatin1String("1")) {
        refusal = QStringLiteral("待交收记录[%1]已回溯").arg(serial);
        return 0;
    }
    return op;
}

// The flag the desk's configuration books the settlement current under; a business without
// one (a dividend corrected into its bonus type) books under the flag sent.
qint64 SettleFlag(Database& db, const Pending& p, qint64 sentFlag)
{
    const QVariant v = db.scalar(QStringLiteral("select l_settle_flag from totcdeskconfig where l_busin_flag = ?1 and "
                                                "c_market_no = ?2 and c_busin_class = ?3 and l_settle_flag > 0"),
                                 {p.businFlag, p.market, p.businClass});
    return v.isValid() ? v.toLongLong() : sentFlag;
}

void WriteCurrent(Database& db, qint64 op, const Pending& p, qint64 flag, const QString& dealType, double balance,
                  double amount, const QString& status, const QString& summary)
{
    db.run(QStringLiteral(
               "insert into tcurrents (l_serial_no, l_date, l_time, l_operator_no, l_fund_id, l_asset_id, "
               "vc_busin_caption, vc_inter_code, c_entrust_direction, l_busin_amount, en_occur_balance, vc_currency_no, "
               "l_busin_flag, l_busin_no, c_deal_type, c_status, vc_summary) values ((select coalesce(max(l_serial_no), "
               "0) + 1 from tcurrents), ?1, ?2, ?3, ?4, ?5, coalesce((select vc_busin_name from tbusinflag where "
               "l_busin_flag = ?6), ''), ?7, ?8, ?9, ?10, ?11, ?6, ?12, ?13, ?14, ?15)"),
           {Today(), NowTime(), op, p.fundId, p.assetId, flag, p.interCode, p.direction, amount, balance, p.currency,
            p.originalNo.toLongLong(), dealType, status, summary});
}

ServiceReply Refused(const QString& text)
{
    return ServiceReply::failure(-1, text);
}

bool ReadRequest(const ServiceRequest& req, IN_SETTLEMG& r, QString& error)
{
    TBiz2Unpacker in;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return false;
    error = servicekit::FirstBadNumber(in);
    if (!error.isEmpty()) {
        error = QStringLiteral("请求中的数值不正确: ") + error;
        return false;
    }
    in.First();
    ReadRowToObject(&in, &r);
    return true;
}

ServiceReply SettleMgt(BackOffice& office, const ServiceRequest& req)
{
    IN_SETTLEMG r;
    QString error;
    if (!ReadRequest(req, r, error))
        return Refused(error);
    Database& db = office.database();
    Transaction tx(db);
    Pending p;
    const qint64 content = r.l_settle_content;
    const qint64 op = Authorise(db, req, r.l_serial_no, content, 0, p, error);
    if (op == 0)
        return Refused(error);
    if (SideState(p, content) != QLatin1String("1"))
        return Refused(content == 1 ? QStringLiteral("资金交收状态不对，不能交收")
                                    : QStringLiteral("证券交收状态不对，不能交收"));
    const qint64 flag = SettleFlag(db, p, r.l_busin_flag);
    const bool cash = content == 1;
    // A reinvested dividend settles its shares on the cash side.
    const double amount = cash ? (r.l_busin_flag == 72402 ? r.l_settle_amount : 0) : r.l_settle_amount;
    const double balance = cash ? r.en_settle_balance : 0;
    WriteCurrent(db, op, p, flag, QString::number(content), balance, amount, QStringLiteral("1"),
                 cash ? QStringLiteral("资金交收") : QStringLiteral("证券交收"));
    if (cash && (r.l_other_busin_flag == 40116 || r.l_other_busin_flag == 40117) && r.en_other_busin_balance > 0)
        WriteCurrent(db, op, p, r.l_other_busin_flag, QStringLiteral("1"), r.en_other_busin_balance, 0, QStringLiteral("1"),
                     QStringLiteral("存款罚息"));
    db.run(QStringLiteral("update tpendsettle set %1 = '2' where l_serial_no = ?1 and %1 = '1'").arg(SideColumn(content)),
           {p.serial});
    tx.commit();
    return ServiceReply::carray(servicekit::ErrReply(0, QString()));
}

ServiceReply SettleMgtRB(BackOffice& office, const ServiceRequest& req)
{
    IN_SETTLEMG r;
    QString error;
    if (!ReadRequest(req, r, error))
        return Refused(error);
    Database& db = office.database();
    Transaction tx(db);
    Pending p;
    const qint64 content = r.l_settle_content;
    const qint64 op = Authorise(db, req, r.l_serial_no, content, 0, p, error);
    if (op == 0)
        return Refused(error);
    if (SideState(p, content) != QLatin1String("2"))
        return Refused(content == 1 ? QStringLiteral("资金未交收，不能回溯") : QStringLiteral("证券未交收，不能回溯"));
    // Only the caller's own settlement of today goes back; the penalty currents of a cash side with it.
    Statement own = db.prepare(QStringLiteral(
        "select l_serial_no, l_busin_flag, en_occur_balance, l_busin_amount from tcurrents where l_busin_no = ?1 and "
        "c_deal_type = ?2 and c_status = '1' and l_date = ?3 and l_operator_no = ?4 and (?5 = 0 or "
        "l_busin_flag not in (40116, 40117)) order by l_serial_no desc"));
    own.bindAll({p.originalNo.toLongLong(), QString::number(content), Today(), op, content == 1 ? 0 : 1});
    struct Booked {
        qint64 serial, flag;
        double balance, amount;
    };
    std::vector<Booked> booked;
    while (own.step())
        booked.push_back({own.integer(0), own.integer(1), own.real(2), own.real(3)});
    own.reset();
    const auto isPenalty = [](const Booked& b) { return b.flag == 40116 || b.flag == 40117; };
    const bool settledByCaller = std::any_of(booked.begin(), booked.end(), [&](const Booked& b) { return !isPenalty(b); });
    if (!settledByCaller)
        return Refused(QStringLiteral("只能回溯本人当日的交收"));
    // The newest of each kind, reversed in the order they were booked.
    std::vector<Booked> back;
    bool settleDone = false, penaltyDone = false;
    for (const Booked& b : booked) {
        bool& done = isPenalty(b) ? penaltyDone : settleDone;
        if (!done)
            back.insert(back.begin(), b);
        done = true;
    }
    for (const Booked& b : back) {
        db.run(QStringLiteral("update tcurrents set c_status = '2' where l_serial_no = ?1"), {b.serial});
        WriteCurrent(db, op, p, b.flag, QString::number(content), b.balance, b.amount, QStringLiteral("3"),
                     content == 1 ? QStringLiteral("资金回溯") : QStringLiteral("证券回溯"));
    }
    db.run(QStringLiteral("update tpendsettle set %1 = '1' where l_serial_no = ?1 and %1 = '2'").arg(SideColumn(content)),
           {p.serial});
    tx.commit();
    return ServiceReply::carray(servicekit::ErrReply(0, QString()));
}

// A settlement filed for review: the caller's waiting request, the side marked "3".
ServiceReply SubmitForReview(Database& db, const ServiceRequest& req, const IN_SETTLEMG& r)
{
    QString error;
    Pending p;
    const qint64 content = r.c_deal_type.trimmed().toLongLong();
    const qint64 op = Authorise(db, req, r.l_serial_no, content, r.l_operator_no, p, error);
    if (op == 0)
        return Refused(error);
    if (SideState(p, content) != QLatin1String("1"))
        return Refused(QStringLiteral("交收状态不对，不能提交复核"));
    db.run(QStringLiteral(
               "insert into tchecksettle (l_serial_no, l_date, l_time, l_settle_flag, c_deal_type, en_occur_balance, "
               "l_occur_amount, en_subject_balance, l_operator_no, c_check_status, l_trade_date, en_price, "
               "l_other_busin_flag, en_other_busin_balance) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, '1', ?10, ?11, "
               "?12, ?13)"),
           {p.serial, Today(), NowTime(), r.l_settle_flag.trimmed().toLongLong(), QString::number(content),
            r.en_occur_balance, r.l_occur_amount, r.en_subject_balance, op, r.l_trade_date, r.en_price, r.l_other_busin_flag,
            r.en_other_busin_balance});
    db.run(QStringLiteral("update tpendsettle set %1 = '3' where l_serial_no = ?1 and %1 = '1'").arg(SideColumn(content)),
           {p.serial});
    return ServiceReply::carray(servicekit::ErrReply(0, QString()));
}

ServiceReply SettleChk(BackOffice& office, const ServiceRequest& req)
{
    IN_SETTLEMG r;
    QString error;
    if (!ReadRequest(req, r, error))
        return Refused(error);
    Database& db = office.database();
    Transaction tx(db);
    if (r.c_check_status.trimmed() != QLatin1String("1"))
        return Refused(QStringLiteral("不支持的复核操作"));
    ServiceReply reply = SubmitForReview(db, req, r);
    if (reply.outcome == ServiceReply::Outcome::Success)
        tx.commit();
    return reply;
}

}  // namespace

void InstallSettleMgtServices(BackOffice& office)
{
    ServiceRegistry& services = office.services();
    services.add(QStringLiteral("svc_SettleMgt"), [&office](const ServiceRequest& r) { return SettleMgt(office, r); });
    services.add(QStringLiteral("svc_SettleMgtRB"), [&office](const ServiceRequest& r) { return SettleMgtRB(office, r); });
    services.add(QStringLiteral("svc_SettleChk"), [&office](const ServiceRequest& r) { return SettleChk(office, r); });
}
