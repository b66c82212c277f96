// "svc_StlFail": a pending settlement of deposit or bond business marked as failed ("1") and the
// failure taken back ("-1"). The caller is the session's operator; he needs a settlement right
// of the desk (menu 2029 "1" or "2") and right "2" on the record's account and unit. A failure
// books a current under the business's failure flag, traces the record back (status "2") and
// marks its unsettled sides settled ("2"); its trace-back undoes exactly that.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/settleinterface.h"

#include <QVariant>

void InstallSettleFailServices(BackOffice& office);

namespace {

using servicekit::Today;

ServiceReply Refused(const QString& Text)
{
    return ServiceReply::failure(-1, Text);
}

// A snapshot of one tpendsettle row, filled by ReadRecord and used for the checks and the writes
// of the same call. status is "1" while the record is open and "2" once it has failed. cash and
// stock are the states of the two sides: "1" unsettled, "2" settled, while "0" is a side that a
// failure leaves as it is.
struct TFailRecord {
    qint64 serial = 0, fundId = 0, assetId = 0, flag = 0;
    double balance = 0, amount = 0;
    QString status, cash, stock, originalNo, market, businClass, interCode, direction, currency;
};

// Returns false and leaves R untouched when the serial is unknown. The columns are read by
// position, so the select list and the assignments below must change together.
bool ReadRecord(Database& Db, qint64 Serial, TFailRecord& R)
{
    // The left join keeps a record whose unit is not in tcombi; its assetId is then 0. A null
    // status reads as "1" (open) and a null side flag as "0", so such a row still passes the state
    // check of a failure.
    Statement s = Db.prepare(QStringLiteral(
        "select p.l_fund_id, coalesce(k.l_asset_id, 0), p.l_busin_flag, coalesce(p.en_settle_balance, 0), "
        "coalesce(p.l_settle_amount, 0), coalesce(p.c_status, '1'), coalesce(p.c_cashsettle_flag, '0'), "
        "coalesce(p.c_stocksettle_flag, '0'), p.vc_original_no, coalesce(p.c_market_no, ''), "
        "coalesce(p.c_busin_class, ''), coalesce(p.vc_inter_code, ''), coalesce(p.c_entrust_direction, ''), "
        "coalesce(p.vc_currency_no, 'CNY') from tpendsettle p left join tcombi k on k.l_combi_id = p.l_basecombi_id "
        "where p.l_serial_no = ?1"));
    s.bind(1, Serial);
    if (!s.step())
        return false;
    R.serial = Serial;
    R.fundId = s.integer(0);
    R.assetId = s.integer(1);
    R.flag = s.integer(2);
    R.balance = s.real(3);
    R.amount = s.real(4);
    R.status = s.text(5).trimmed();
    R.cash = s.text(6).trimmed();
    R.stock = s.text(7).trimmed();
    R.originalNo = s.text(8).trimmed();
    R.market = s.text(9).trimmed();
    R.businClass = s.text(10).trimmed();
    R.interCode = s.text(11).trimmed();
    R.direction = s.text(12).trimmed();
    R.currency = s.text(13).trimmed();
    return true;
}

// SubmitActionForReview in settlemgt.cpp tests the same five flags when a failure is filed for
// review. Change both lists together, or a business could fail by one way and be refused by the
// other.
bool FailAllowedFlag(qint64 Flag)
{
    return Flag == 40227 || Flag == 40801 || Flag == 40802 || Flag == 41574 || Flag == 41575;
}

bool Either(const QString& State, const char* A, const char* B)
{
    return State == QLatin1String(A) || State == QLatin1String(B);
}

// The caller with a settlement right of the desk and right "2" on the record's account and
// unit; 0 with the refusal otherwise.
qint64 Authorise(Database& Db, const ServiceRequest& Req, const IN_SETTLEMG& In, TFailRecord& R, QString& Refusal)
{
    // The order matters: the record can only be judged once the caller is known, and the fund and
    // unit for the rights checks come from the record that ReadRecord fills.
    const qint64 op = servicekit::ActingOperator(Db, Req, In.l_operator_no, Refusal);
    if (op == 0)
        return 0;
    if (!ReadRecord(Db, In.l_serial_no, R)) {
        Refusal = QStringLiteral("待交收记录[%1]不存在").arg(In.l_serial_no);
        return 0;
    }
    if (!servicekit::SameCompanyFund(Db, op, R.fundId, Refusal))
        return 0;
    // One of the two letters is enough, so the cash right alone or the securities right alone lets
    // the caller file a failure, although it closes both sides.
    const bool settler = Db.scalar(QStringLiteral("select 1 from topmenurights where l_operator_no = ?1 and vc_menu_no = "
                                                  "'2029' and (instr(vc_menu_rights, '1') > 0 or "
                                                  "instr(vc_menu_rights, '2') > 0)"),
                                   {op})
                             .isValid();
    if (!settler) {
        Refusal = QStringLiteral("您没有该业务的交收权限。");
        return 0;
    }
    // Both rows must exist: layer "1" is matched by the fund, layer "2" by the unit. A right on
    // the account does not stand in for a missing one on the unit.
    const bool operates =
        Db.scalar(QStringLiteral(
                      "select 1 where exists (select 1 from topfundright r where r.l_operator_no = ?1 and r.c_layer = '1' "
                      "and r.l_fund_id = ?2 and instr(r.vc_rights, '2') > 0) and exists (select 1 from topfundright r "
                      "where r.l_operator_no = ?1 and r.c_layer = '2' and r.l_asset_id = ?3 and "
                      "instr(r.vc_rights, '2') > 0)"),
                  {op, R.fundId, R.assetId})
            .isValid();
    if (!operates) {
        Refusal = QStringLiteral("操作员[%1]没有该账户或资产单元的操作权限").arg(op);
        return 0;
    }
    if (!FailAllowedFlag(R.flag)) {
        Refusal = QStringLiteral("该业务不允许交收失败或交收回溯。");
        return 0;
    }
    return op;
}

ServiceReply StlFail(BackOffice& Office, const ServiceRequest& Req)
{
    IN_SETTLEMG in;
    QString error;
    TBiz2Unpacker unpack;
    if (!servicekit::OpenRecordRequest(Req, unpack, error))
        return Refused(error);
    // Checked before the row is copied into the struct, so that a malformed figure ends the call
    // before it can be used as a field.
    error = servicekit::FirstBadNumber(unpack);
    if (!error.isEmpty())
        return Refused(QStringLiteral("请求中的数值不正确: ") + error);
    unpack.First();
    ReadRowToObject(&unpack, &in);
    Database& db = Office.database();
    // Opened before the record is read, so that the checks and the writes that rest on them belong
    // to one transaction. The refusals below return without reaching the commit.
    Transaction tx(db);
    TFailRecord r;
    const qint64 op = Authorise(db, Req, in, r, error);
    if (op == 0)
        return Refused(error);
    const QString kind = in.c_rollback_flag.trimmed();
    if (kind == QLatin1String("1")) {
        // Under review (30224 "1") a failure is filed through "svc_SettleChk".
        if (db.scalar(QStringLiteral("select 1 from tsysparameter where l_serial_no = 30224 and trim(vc_value) = '1'"))
                .isValid())
            return Refused(QStringLiteral("交收已启用复核，须提交复核"));
        // A side already at "2" blocks the failure. The trace-back turns each "2" into "1" and
        // could not tell a side settled earlier from one closed by the failure. The review states
        // "3" and "4" that settlemgt.cpp sets are refused here as well.
        if (r.status != QLatin1String("1") || !Either(r.cash, "0", "1") || !Either(r.stock, "0", "1"))
            return Refused(QStringLiteral("状态或交收标志不正确，不允许交收失败。"));
        const QVariant failFlag = db.scalar(
            QStringLiteral("select coalesce(l_settle_fail_flag, 0) from totcdeskconfig where "
                           "l_busin_flag = ?1 and c_market_no = ?2 and c_busin_class = ?3"),
            {r.flag, r.market, r.businClass});
        // A configured failure flag counts only when it is above 0. A business with flag 40801 and
        // no configuration row, or one holding 0, is booked under 40801 itself.
        const qint64 flag = failFlag.isValid() && failFlag.toLongLong() > 0 ? failFlag.toLongLong() : r.flag;
        // The serial is the highest so far plus one, so an empty table starts at 1. Deal type '3',
        // status '1' and the original number in l_busin_no are what the trace-back searches by;
        // changing one here means changing the search too.
        db.run(QStringLiteral(
                   "insert into tcurrents (l_serial_no, l_date, l_operator_no, l_fund_id, l_asset_id, vc_busin_caption, "
                   "vc_inter_code, c_entrust_direction, l_busin_amount, en_occur_balance, vc_currency_no, l_busin_flag, "
                   "l_busin_no, c_deal_type, c_status, vc_summary) values ((select coalesce(max(l_serial_no), 0) + 1 from "
                   "tcurrents), ?1, ?2, ?3, ?4, coalesce((select vc_busin_name from tbusinflag where l_busin_flag = ?5), "
                   "''), ?6, ?7, ?8, ?9, ?10, ?5, ?11, '3', '1', '交收失败')"),
               {Today(), op, r.fundId, r.assetId, flag, r.interCode, r.direction, r.amount, r.balance, r.currency,
                r.originalNo.toLongLong()});
        // Sides at "0" keep their value: cash "1" and securities "0" become "2" and "0", which the
        // trace-back can turn into "1" and "0" again.
        db.run(QStringLiteral("update tpendsettle set c_status = '2', c_cashsettle_flag = case c_cashsettle_flag when '1' "
                              "then '2' else c_cashsettle_flag end, c_stocksettle_flag = case c_stocksettle_flag when "
                              "'1' then '2' else c_stocksettle_flag end where l_serial_no = ?1"),
               {r.serial});
    } else if (kind == QLatin1String("-1")) {
        // The mirror of the check before a failure: the record must be failed, and no side may
        // still be open.
        if (r.status != QLatin1String("2") || !Either(r.cash, "0", "2") || !Either(r.stock, "0", "2"))
            return Refused(QStringLiteral("状态或交收标志不正确，不允许交收失败回溯。"));
        // max() yields a row even when nothing matches, with a null in it, hence the isNull test
        // below. Failures traced back earlier carry status '2' and drop out, so after a second
        // failure the newer current is found.
        const QVariant current = db.scalar(QStringLiteral("select max(l_serial_no) from tcurrents where l_busin_no = ?1 "
                                                          "and c_deal_type = '3' and c_status = '1'"),
                                           {r.originalNo.toLongLong()});
        if (!current.isValid() || current.isNull())
            return Refused(QStringLiteral("找不到该记录的交收失败流水"));
        // As a settlement's trace-back: only one's own failure of today.
        if (!db.scalar(QStringLiteral("select 1 from tcurrents where l_serial_no = ?1 and l_operator_no = ?2 and "
                                      "l_date = ?3"),
                       {current, op, Today()})
                 .isValid())
            return Refused(QStringLiteral("只能回溯本人当日的交收"));
        // The current is only marked as reversed; no counter-entry is booked here, unlike UndoPass
        // in settlemgt.cpp, which adds one with status "3".
        db.run(QStringLiteral("update tcurrents set c_status = '2' where l_serial_no = ?1"), {current});
        db.run(QStringLiteral("update tpendsettle set c_status = '1', c_cashsettle_flag = case c_cashsettle_flag when '2' "
                              "then '1' else c_cashsettle_flag end, c_stocksettle_flag = case c_stocksettle_flag when "
                              "'2' then '1' else c_stocksettle_flag end where l_serial_no = ?1"),
               {r.serial});
    } else {
        return Refused(QStringLiteral("交收管理内容不对！"));
    }
    tx.commit();
    return ServiceReply::carray(servicekit::ErrReply(0, QString()));
}

}  // namespace

void InstallSettleFailServices(BackOffice& office)
{
    office.services().add(QStringLiteral("svc_StlFail"), [&office](const ServiceRequest& r) { return StlFail(office, r); });
}
