// The settlement desk's operations on one pending settlement: "svc_SettleMgt" settles its cash
// ("1") or securities ("2") side, "svc_SettleMgtRB" traces a side the caller settled today
// back, "svc_SettleChk" files a settlement, deferral or failure for review and carries out a
// second settler's pass, refusal, delete or trace-back of it. The caller is the
// session's operator; he needs the desk's right of the side (menu 2029 "1" cash, "2"
// securities) and right "2" on the record's account and unit. Only the settlement currents and
// the record's states are written: the deal services moved the cash and the positions.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/middleware/layouts/settleinterface.h"

#include <QDate>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

void InstallSettleMgtServices(BackOffice& office);

namespace {

using servicekit::NowTime;
using servicekit::Today;

// A pending settlement as the operations read it.
struct Pending {
    // The two side flags run through the same states: "1" unsettled, "2" settled directly, "3"
    // waiting for review, "4" settled by a reviewer's pass. Keeping "2" and "4" apart decides
    // which trace-back may undo the side. status is "1" for an open record and "2" for a failed
    // one.
    qint64 serial = 0, fundId = 0, assetId = 0, combiId = 0, businFlag = 0;
    QString status, cashFlag, stockFlag, originalNo, market, businClass, interCode, currency, direction;
};

// Returns false and leaves p untouched when the serial is unknown. The values are a snapshot:
// later updates of the record do not change p, so the writes repeat the expected side state in
// their where clause.
bool ReadPending(Database& db, qint64 serial, Pending& p)
{
    // A record whose unit is not in tcombi is still read, with assetId 0. Null states get
    // defaults: status "1" and both side flags "0", and a side at "0" can be neither settled nor
    // filed for review.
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

// The rights are a string of letters and one letter is searched in it. With rights "13" the
// operator may settle cash and review, but not settle securities.
bool HasDeskRight(Database& db, qint64 op, const QString& right)
{
    return db
        .scalar(QStringLiteral("select 1 from topmenurights where l_operator_no = ?1 and vc_menu_no = '2029' and "
                               "instr(vc_menu_rights, ?2) > 0"),
                {op, right})
        .isValid();
}

// A right ("2" operating, "3" reviewing) on the account and on the unit of the record.
bool OperatesFundAndUnit(Database& db, qint64 op, const Pending& p, const QString& letter = QStringLiteral("2"))
{
    // Two separate rows are needed, layer "1" for the fund and layer "2" for the unit, and both
    // must hold the letter. A unit of 0 passes only if a right is stored for unit 0.
    return db
        .scalar(QStringLiteral(
                    "select 1 where exists (select 1 from topfundright r where r.l_operator_no = ?1 and r.c_layer = '1' "
                    "and r.l_fund_id = ?2 and instr(r.vc_rights, ?4) > 0) and exists (select 1 from topfundright r "
                    "where r.l_operator_no = ?1 and r.c_layer = '2' and r.l_asset_id = ?3 and "
                    "instr(r.vc_rights, ?4) > 0)"),
                {op, p.fundId, p.assetId, letter})
        .isValid();
}

// The side's state column of a content ("1" cash, "2" securities); empty for another content.
QString SideColumn(qint64 content)
{
    // Callers splice the result into SQL text, so nothing but these fixed column names may come
    // out. The empty result doubles as the test for a valid content in Authorise.
    if (content == 1)
        return QStringLiteral("c_cashsettle_flag");
    if (content == 2)
        return QStringLiteral("c_stocksettle_flag");
    return QString();
}

// Content other than 1 reads as securities, so call this only after Authorise has refused contents
// outside 1 and 2.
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
    // Must come before the right check and before SideState, which both treat each content other
    // than 1 as securities.
    if (SideColumn(content).isEmpty()) {
        refusal = QStringLiteral("交收管理内容不对！");
        return 0;
    }
    if (!ReadPending(db, serial, p)) {
        refusal = QStringLiteral("待交收记录[%1]不存在").arg(serial);
        return 0;
    }
    // The fund comes from the record just read, not from the request, so the company and rights
    // checks judge the record that will be changed.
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
    // Checked last, so that an operator without rights is told about his rights and not about the
    // state of the record.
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
    // The condition on l_settle_flag sits in the query, so a row holding 0 counts as no
    // configuration. With a configured flag the one from the request is ignored; without it the
    // sent flag is booked as it came.
    const QVariant v = db.scalar(QStringLiteral("select l_settle_flag from totcdeskconfig where l_busin_flag = ?1 and "
                                                "c_market_no = ?2 and c_busin_class = ?3 and l_settle_flag > 0"),
                                 {p.businFlag, p.market, p.businClass});
    return v.isValid() ? v.toLongLong() : sentFlag;
}

// Books one row in tcurrents for today under the acting operator. l_busin_no takes the record's
// original number and c_deal_type the side or kind; the trace-backs find their currents by these
// two together with date, operator and status. Status "1" is a standing entry, "2" one that was
// reversed and "3" the reversing entry itself.
void WriteCurrent(Database& db, qint64 op, const Pending& p, qint64 flag, const QString& dealType, double balance,
                  double amount, const QString& status, const QString& summary)
{
    // The values are bound in column order, amount before balance, although the function takes the
    // balance first. ?6 is used twice, for the caption lookup and for the flag; a flag without a
    // name gets an empty caption.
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

// Securities settlements and failures under review (parameter 30224 "1") go only through
// "svc_SettleChk", as the desk sends them; the cash side and the trace-backs stay the desk's own.
bool UnderReview(Database& db)
{
    // Without a parameter row, or with another value than "1", review is off. Blanks around the
    // stored value do not matter.
    return db.scalar(QStringLiteral("select 1 from tsysparameter where l_serial_no = 30224 and trim(vc_value) = '1'"))
        .isValid();
}
constexpr const char* kUnderReview = "交收已启用复核，须提交复核";

// The record's own figures of a side: its balance and amount.
bool ReadFigures(Database& db, qint64 serial, double& balance, double& amount)
{
    // The balance keeps its sign, so callers compare by its absolute value. Returns false when the
    // record is gone and then leaves both figures alone.
    Statement s = db.prepare(QStringLiteral("select coalesce(en_settle_balance, 0), coalesce(l_settle_amount, 0) from "
                                            "tpendsettle where l_serial_no = ?1"));
    s.bind(1, serial);
    if (!s.step())
        return false;
    balance = s.real(0);
    amount = s.real(1);
    return true;
}

// A deposit's penalty interest is a part of its balance at most.
bool PenaltyFits(double penalty, double balance)
{
    // A record balance of -1000 allows a penalty of up to 1000. NaN and infinity are refused. Zero
    // and negative values pass, which is harmless because a penalty is booked only when it is
    // above 0.
    return std::isfinite(penalty) && penalty <= std::fabs(balance);
}

// Fills r from the first row of the packet. On false, error holds the text for the refusal; the
// numbers are checked before they are copied into the struct.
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

// Settles one side directly: checks the caller, the side's state and the figures sent, then books
// the current and moves the side from "1" to "2". The checks all come before the first write, so a
// refusal has nothing to undo.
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
    // Only the securities side is stopped here. The cash side goes on even while review is
    // switched on.
    if (content == 2 && UnderReview(db))
        return Refused(QString::fromUtf8(kUnderReview));
    // 0 is passed as the named operator, so the operator number in the request plays no part here.
    // The review calls do pass the number sent.
    const qint64 op = Authorise(db, req, r.l_serial_no, content, 0, p, error);
    if (op == 0)
        return Refused(error);
    // Just "1" will do. A side filed for review is at "3" and is refused, so a settlement cannot
    // be booked directly while a reviewer still has it.
    if (SideState(p, content) != QLatin1String("1"))
        return Refused(content == 1 ? QStringLiteral("资金交收状态不对，不能交收")
                                    : QStringLiteral("证券交收状态不对，不能交收"));
    const qint64 flag = SettleFlag(db, p, r.l_busin_flag);
    const bool cash = content == 1;
    // A figure sent stands only as a correction of the record's own (a dividend corrected at the
    // desk): finite, of the record's sign and within a tenth of it; an amount within 32 bits.
    double recordBalance = 0, recordAmount = 0;
    // The record is known to exist, since Authorise has read it in the same transaction.
    ReadFigures(db, p.serial, recordBalance, recordAmount);
    // The figure is sent as a magnitude and the record's sign is dropped before comparing. For a
    // record of -1000 the values from 900 to 1100 pass, while 899 and -1000 do not. A record of 0
    // accepts only 0.
    const auto correction = [](double sent, double record) {
        return std::isfinite(sent) && sent >= 0 && std::fabs(sent - std::fabs(record)) <= std::fabs(record) / 10;
    };
    // A reinvested dividend settles its shares on the cash side.
    const double amount = cash ? (p.businFlag == 72402 ? r.l_settle_amount : 0) : r.l_settle_amount;
    // A securities settlement carries no balance and a cash settlement normally no amount, so each
    // current holds the figure of its own side. Business 72402 is the exception and carries both
    // on the cash side.
    const double balance = cash ? r.en_settle_balance : 0;
    if (cash && !correction(balance, recordBalance))
        return Refused(
            QStringLiteral("交收金额[%1]与待交收金额[%2]不符").arg(balance, 0, 'f', 2).arg(recordBalance, 0, 'f', 2));
    // A zero amount skips the test because an ordinary cash settlement has none. Otherwise the
    // amount must fit the record and also stay within 2147483647.
    if (amount != 0 && (!correction(amount, recordAmount) || amount > std::numeric_limits<qint32>::max()))
        return Refused(
            QStringLiteral("交收数量[%1]与待交收数量[%2]不符").arg(amount, 0, 'f', 0).arg(recordAmount, 0, 'f', 0));
    // A penalty needs all three: the cash side, one of the two penalty flags and a balance above
    // 0. Other values in these fields are ignored without a refusal.
    const bool penalty = cash && (r.l_other_busin_flag == 40116 || r.l_other_busin_flag == 40117) &&
                         r.en_other_busin_balance > 0;
    // Measured against the record's own balance and not the corrected one sent, so a correction
    // upwards does not raise the limit.
    if (penalty && !PenaltyFits(r.en_other_busin_balance, recordBalance))
        return Refused(QStringLiteral("存款罚息[%1]超过交收金额").arg(r.en_other_busin_balance, 0, 'f', 2));
    WriteCurrent(db, op, p, flag, QString::number(content), balance, amount, QStringLiteral("1"),
                 cash ? QStringLiteral("资金交收") : QStringLiteral("证券交收"));
    // A current of its own under the penalty flag, with the same deal type "1" as the cash
    // settlement. SettleMgtRB thereby finds both and tells them apart by the flag.
    if (penalty)
        WriteCurrent(db, op, p, r.l_other_busin_flag, QStringLiteral("1"), r.en_other_busin_balance, 0, QStringLiteral("1"),
                     QStringLiteral("存款罚息"));
    // %1 is replaced by the column name in both places, while ?1 is a bound value. The condition
    // on the old state keeps the update from overwriting a side that is no longer at "1".
    db.run(QStringLiteral("update tpendsettle set %1 = '2' where l_serial_no = ?1 and %1 = '1'").arg(SideColumn(content)),
           {p.serial});
    tx.commit();
    return ServiceReply::carray(servicekit::ErrReply(0, QString()));
}

// Undoes a direct settlement: finds the caller's currents of today for this side, marks the newest
// settlement and penalty as reversed, books a counter-entry for each and reopens the side.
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
    // A side at "4" was settled by a reviewer's pass and is refused here; it goes back through the
    // "0" action of "svc_SettleChk", which also reopens the review record.
    if (SideState(p, content) != QLatin1String("2"))
        return Refused(content == 1 ? QStringLiteral("资金未交收，不能回溯") : QStringLiteral("证券未交收，不能回溯"));
    // Only the caller's own settlement of today goes back; the penalty currents of a cash side with it.
    Statement own = db.prepare(QStringLiteral(
        "select l_serial_no, l_busin_flag, en_occur_balance, l_busin_amount from tcurrents where l_busin_no = ?1 and "
        "c_deal_type = ?2 and c_status = '1' and l_date = ?3 and l_operator_no = ?4 and (?5 = 0 or "
        "l_busin_flag not in (40116, 40117)) order by l_serial_no desc"));
    // The last value switches the penalty filter: 0 for cash lets the penalty flags through, 1 for
    // securities leaves them out.
    own.bindAll({p.originalNo.toLongLong(), QString::number(content), Today(), op, content == 1 ? 0 : 1});
    struct Booked {
        qint64 serial, flag;
        double balance, amount;
    };
    std::vector<Booked> booked;
    while (own.step())
        booked.push_back({own.integer(0), own.integer(1), own.real(2), own.real(3)});
    // The rows are copied out and the statement is reset before the writes below change the table
    // it reads from.
    own.reset();
    const auto isPenalty = [](const Booked& b) { return b.flag == 40116 || b.flag == 40117; };
    // A penalty current alone is no proof that the caller settled this side, so at least one other
    // current must be among those found.
    const bool settledByCaller = std::any_of(booked.begin(), booked.end(), [&](const Booked& b) { return !isPenalty(b); });
    if (!settledByCaller)
        return Refused(QStringLiteral("只能回溯本人当日的交收"));
    // The newest of each kind, reversed in the order they were booked.
    std::vector<Booked> back;
    // The rows come newest first and each kept one goes to the front, which restores booking
    // order. With penalty 12, settlement 11 and an older settlement 7, the list becomes 12, then
    // 11 and 12; 7 is skipped because a settlement was already taken.
    bool settleDone = false, penaltyDone = false;
    for (const Booked& b : booked) {
        bool& done = isPenalty(b) ? penaltyDone : settleDone;
        if (!done)
            back.insert(back.begin(), b);
        done = true;
    }
    for (const Booked& b : back) {
        // The old entry gets status "2" and the counter-entry "3". Neither matches the search for
        // "1", so a further trace-back does not pick them up again.
        db.run(QStringLiteral("update tcurrents set c_status = '2' where l_serial_no = ?1"), {b.serial});
        // The counter-entry repeats balance and amount with their signs unchanged; its status "3"
        // and its summary are what mark it as a reversal.
        WriteCurrent(db, op, p, b.flag, QString::number(content), b.balance, b.amount, QStringLiteral("3"),
                     content == 1 ? QStringLiteral("资金回溯") : QStringLiteral("证券回溯"));
    }
    // Back to "1", the state SettleMgt and SubmitForReview ask for, so the side can be settled or
    // filed once more.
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
    // Here the side comes from c_deal_type, not from l_settle_content as in a direct settlement.
    // Text that is no number becomes 0, which Authorise refuses as a content.
    const qint64 content = r.c_deal_type.trimmed().toLongLong();
    const qint64 op = Authorise(db, req, r.l_serial_no, content, r.l_operator_no, p, error);
    if (op == 0)
        return Refused(error);
    if (SideState(p, content) != QLatin1String("1"))
        return Refused(QStringLiteral("交收状态不对，不能提交复核"));
    // The balance must be finite and within 1e15 either way, and the amount not negative. The
    // penalty is measured against the larger of the two balances: with an occurred balance of 0
    // and a subject balance of 5000 it may reach 5000.
    if (!std::isfinite(r.en_occur_balance) || std::fabs(r.en_occur_balance) > 1e15 || r.l_occur_amount < 0 ||
        !PenaltyFits(r.en_other_busin_balance, std::max(std::fabs(r.en_occur_balance), std::fabs(r.en_subject_balance))))
        return Refused(QStringLiteral("交收金额或数量无效"));
    // Filed with status '1', waiting. l_check_no is not among the columns, so the table has to
    // supply it; ReadReview and the claim in ReviewAction rely on it to name one review.
    db.run(QStringLiteral(
               "insert into tchecksettle (l_serial_no, l_date, l_time, l_settle_flag, c_deal_type, en_occur_balance, "
               "l_occur_amount, en_subject_balance, l_operator_no, c_check_status, l_trade_date, en_price, "
               "l_other_busin_flag, en_other_busin_balance) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, '1', ?10, ?11, "
               "?12, ?13)"),
           {p.serial, Today(), NowTime(), r.l_settle_flag.trimmed().toLongLong(), QString::number(content),
            r.en_occur_balance, r.l_occur_amount, r.en_subject_balance, op, r.l_trade_date, r.en_price, r.l_other_busin_flag,
            r.en_other_busin_balance});
    // State "3" holds the side: both a direct settlement and a second filing ask for "1". The
    // reviewer's pass, refusal or delete moves it on from here.
    db.run(QStringLiteral("update tpendsettle set %1 = '3' where l_serial_no = ?1 and %1 = '1'").arg(SideColumn(content)),
           {p.serial});
    return ServiceReply::carray(servicekit::ErrReply(0, QString()));
}

// A deferral or a failure filed for review: the record must be one the caller may settle; it
// waits until a reviewer acts, and only one request of a kind waits for a record at once.
ServiceReply SubmitActionForReview(Database& db, const ServiceRequest& req, const IN_SETTLEMG& r, int originalDate,
                                   int deferredDate, const QString& deferredRemark)
{
    QString error;
    // Authorise is not used because it asks for a side, and the kinds "3" and "4" concern the
    // whole record. Its checks are repeated here, with the desk right of either side being enough.
    const qint64 op = servicekit::ActingOperator(db, req, r.l_operator_no, error);
    if (op == 0)
        return Refused(error);
    Pending p;
    if (!ReadPending(db, r.l_serial_no, p))
        return Refused(QStringLiteral("待交收记录[%1]不存在").arg(r.l_serial_no));
    if (!servicekit::SameCompanyFund(db, op, p.fundId, error))
        return Refused(error);
    if (!HasDeskRight(db, op, QStringLiteral("1")) && !HasDeskRight(db, op, QStringLiteral("2")))
        return Refused(QStringLiteral("您没有该业务的交收权限。"));
    if (!OperatesFundAndUnit(db, op, p))
        return Refused(QStringLiteral("操作员[%1]没有该账户或资产单元的操作权限").arg(op));
    const QString kind = r.c_deal_type.trimmed();
    if (p.status != QLatin1String("1"))
        return Refused(QStringLiteral("待交收记录[%1]已回溯").arg(p.serial));
    // Only deposit and bond business may fail, as "svc_StlFail" allows.
    const qint64 f = p.businFlag;
    // Tested at filing, since ApplyPass does not look at the business flag again. Deferrals are
    // open to each business.
    if (kind == QLatin1String("3") && f != 40227 && f != 40801 && f != 40802 && f != 41574 && f != 41575)
        return Refused(QStringLiteral("该业务不允许交收失败或交收回溯。"));
    // Today itself is refused too. A request without the date arrives as 0 and ends here as well.
    if (kind == QLatin1String("4") && deferredDate <= Today())
        return Refused(QStringLiteral("新交收日期不能小于等于当前业务日期."));
    // A deferral goes to a real day within a year of today.
    if (kind == QLatin1String("4")) {
        // The number is read back as a calendar day, so 30 February gives an invalid date and is
        // refused. The last day allowed is the same day one year on.
        const QDate today = QDate::fromString(QString::number(Today()), QStringLiteral("yyyyMMdd"));
        const QDate day = QDate::fromString(QString::number(deferredDate), QStringLiteral("yyyyMMdd"));
        if (!day.isValid() || day > today.addYears(1))
            return Refused(QStringLiteral("新交收日期[%1]无效").arg(deferredDate));
    }
    // The side flags stay as they are for these two kinds, so unlike a settlement nothing on the
    // record shows that a request is waiting. The review table has to be asked, by kind: a
    // deferral and a failure may wait side by side.
    if (db.scalar(QStringLiteral("select 1 from tchecksettle where l_serial_no = ?1 and c_deal_type = ?2 and "
                                 "c_check_status = '1'"),
                  {p.serial, kind})
            .isValid())
        return Refused(QStringLiteral("该记录已提交复核"));
    // The two settlement dates are stored only for a deferral and are 0 for a failure. ApplyPass
    // and UndoPass later work from these stored dates, not from those of the reviewer's request.
    db.run(QStringLiteral(
               "insert into tchecksettle (l_serial_no, l_date, l_time, l_settle_flag, c_deal_type, en_occur_balance, "
               "l_occur_amount, en_subject_balance, l_operator_no, c_check_status, l_trade_date, en_price, "
               "l_original_settle_date, l_deferred_settle_date, vc_deferred_remark) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
               "?8, ?9, '1', ?10, ?11, ?12, ?13, ?14)"),
           {p.serial, Today(), NowTime(), r.l_settle_flag.trimmed().toLongLong(), kind, r.en_occur_balance, r.l_occur_amount,
            r.en_subject_balance, op, r.l_trade_date, r.en_price, kind == QLatin1String("4") ? originalDate : 0,
            kind == QLatin1String("4") ? deferredDate : 0, deferredRemark});
    return ServiceReply::carray(servicekit::ErrReply(0, QString()));
}

// The review record an action works on.
struct Review {
    // checkNo names the review row and serial the pending record. kind is "1" cash, "2"
    // securities, "3" failure or "4" deferral. status is the value the row had when read, and the
    // claim in ReviewAction compares against it. enterer filed the request; checker is 0 until
    // someone has decided it.
    qint64 checkNo = 0, serial = 0, settleFlag = 0, enterer = 0, checker = 0, otherFlag = 0, date = 0;
    QString kind, status;
    double balance = 0, amount = 0, otherBalance = 0;
    qint64 originalDate = 0, deferredDate = 0;
};

// The newest review of the record, kind and status; the sent flag picks among several.
bool ReadReview(Database& db, qint64 serial, const QString& kind, const QString& status, qint64 flag, Review& v)
{
    // The flag is a preference, not a filter. With review 8 under flag 5 and review 9 under flag
    // 6, a sent 5 picks 8, while a sent 0 matches neither and picks 9, the newest.
    Statement s = db.prepare(QStringLiteral(
        "select l_check_no, l_settle_flag, l_operator_no, coalesce(l_check_operator, 0), "
        "coalesce(l_other_busin_flag, 0), l_date, coalesce(en_occur_balance, 0), coalesce(l_occur_amount, 0), "
        "coalesce(en_other_busin_balance, 0), coalesce(l_original_settle_date, 0), "
        "coalesce(l_deferred_settle_date, 0) from tchecksettle where l_serial_no = ?1 and c_deal_type = ?2 and "
        "c_check_status = ?3 order by (l_settle_flag = ?4) desc, l_check_no desc limit 1"));
    s.bindAll({serial, kind, status, flag});
    if (!s.step())
        return false;
    v.checkNo = s.integer(0);
    v.serial = serial;
    v.settleFlag = s.integer(1);
    v.enterer = s.integer(2);
    v.checker = s.integer(3);
    v.otherFlag = s.integer(4);
    v.date = s.integer(5);
    v.balance = s.real(6);
    v.amount = s.real(7);
    v.otherBalance = s.real(8);
    v.originalDate = s.integer(9);
    v.deferredDate = s.integer(10);
    // Both were conditions of the query, so the arguments are the row's values.
    v.kind = kind;
    v.status = status;
    return true;
}

// Lets an operator pass or refuse what he filed himself. Without the parameter row, or with
// another value than "1", a second person is needed.
bool OwnMayBeReviewed(Database& db)
{
    return db.scalar(QStringLiteral("select 1 from tsysparameter where l_serial_no = 30301 and trim(vc_value) = '1'"))
        .isValid();
}

// What a pass books: a settlement side as "svc_SettleMgt" would (its side "4"), a deferral's
// new dates, a failure's current and states.
QString ApplyPass(Database& db, qint64 op, const Pending& p, const Review& v)
{
    // An empty return means success; a text is the refusal. The figures come from the stored
    // review, so the reviewer books what was filed and not what his own request carries.
    if (v.kind == QLatin1String("1") || v.kind == QLatin1String("2")) {
        const bool cash = v.kind == QLatin1String("1");
        const qint64 flag = SettleFlag(db, p, v.settleFlag);
        // Only the side's own figure is booked: the balance for cash, the amount for securities.
        // The operator on the current is the reviewer, which UndoPass relies on.
        WriteCurrent(db, op, p, flag, v.kind, cash ? v.balance : 0, cash ? 0 : v.amount, QStringLiteral("1"),
                     cash ? QStringLiteral("资金交收") : QStringLiteral("证券交收"));
        // Booked under deal type "1" like the settlement, so that UndoPass finds and reverses both
        // in one search.
        if (cash && (v.otherFlag == 40116 || v.otherFlag == 40117) && v.otherBalance > 0)
            WriteCurrent(db, op, p, v.otherFlag, QStringLiteral("1"), v.otherBalance, 0, QStringLiteral("1"),
                         QStringLiteral("存款罚息"));
        // The row count is the test: unless exactly one side moved from "3" to "4" the pass is
        // refused. The currents are already written by then, but the refusal keeps SettleChk from
        // committing them.
        if (db.run(QStringLiteral("update tpendsettle set %1 = '4' where l_serial_no = ?1 and %1 = '3'")
                       .arg(SideColumn(cash ? 1 : 2)),
                   {p.serial}) != 1)
            return QStringLiteral("交收状态不对，不能复核");
        return QString();
    }
    if (v.kind == QLatin1String("4")) {
        if (p.status != QLatin1String("1"))
            return QStringLiteral("待交收记录[%1]已回溯").arg(p.serial);
        // The two change dates move only where they equal the original settlement date. If the
        // cash date matches it and the securities date is some other day, the cash date is moved
        // and the securities date stays.
        db.run(QStringLiteral("update tpendsettle set l_settle_date = ?2, l_cash_enable_change_date = case when "
                              "l_cash_enable_change_date = ?3 then ?2 else l_cash_enable_change_date end, "
                              "l_stock_enable_change_date = case when l_stock_enable_change_date = ?3 then ?2 else "
                              "l_stock_enable_change_date end where l_serial_no = ?1"),
               {p.serial, v.deferredDate, v.originalDate});
        return QString();
    }
    if (v.kind == QLatin1String("3")) {
        // Looked at again at the pass, because the record may have been settled directly or failed
        // between the filing and the review.
        if (p.status != QLatin1String("1") || p.cashFlag == QLatin1String("2") || p.stockFlag == QLatin1String("2"))
            return QStringLiteral("状态或交收标志不正确，不允许交收失败。");
        // The flag filed with the review is used when it is above 0, otherwise the record's
        // business flag. The desk configuration is not asked here.
        WriteCurrent(db, op, p, v.settleFlag > 0 ? v.settleFlag : p.businFlag, QStringLiteral("3"), v.balance, v.amount,
                     QStringLiteral("1"), QStringLiteral("交收失败"));
        // Only sides at "1" are closed, so a side at "0" is still "0" after the pass and after its
        // undoing.
        db.run(QStringLiteral("update tpendsettle set c_status = '2', c_cashsettle_flag = case c_cashsettle_flag when '1' "
                              "then '2' else c_cashsettle_flag end, c_stocksettle_flag = case c_stocksettle_flag when "
                              "'1' then '2' else c_stocksettle_flag end where l_serial_no = ?1"),
               {p.serial});
        return QString();
    }
    return QStringLiteral("交收管理内容不对！");
}

// A pass undone: the currents it booked reversed, the side back under review ("3").
QString UndoPass(Database& db, qint64 op, const Pending& p, const Review& v)
{
    // A deferral booked no current, so the dates are simply swapped back. The where clause asks
    // for the deferred date, so a record whose settlement date has changed since keeps its dates.
    if (v.kind == QLatin1String("4")) {
        db.run(QStringLiteral("update tpendsettle set l_settle_date = ?3, l_cash_enable_change_date = case when "
                              "l_cash_enable_change_date = ?2 then ?3 else l_cash_enable_change_date end, "
                              "l_stock_enable_change_date = case when l_stock_enable_change_date = ?2 then ?3 else "
                              "l_stock_enable_change_date end where l_serial_no = ?1 and l_settle_date = ?2"),
               {p.serial, v.deferredDate, v.originalDate});
        return QString();
    }
    // Found by original number, kind, today and the operator. This works because ReviewAction has
    // made sure that the review is of today and that the caller is the one who passed it. For cash
    // the result may hold the settlement and its penalty, oldest first.
    Statement own = db.prepare(QStringLiteral(
        "select l_serial_no, l_busin_flag, en_occur_balance, l_busin_amount from tcurrents where l_busin_no = ?1 and "
        "c_deal_type = ?2 and c_status = '1' and l_date = ?3 and l_operator_no = ?4 order by l_serial_no"));
    own.bindAll({p.originalNo.toLongLong(), v.kind, Today(), op});
    struct Booked {
        qint64 serial, flag;
        double balance, amount;
    };
    std::vector<Booked> booked;
    while (own.step())
        booked.push_back({own.integer(0), own.integer(1), own.real(2), own.real(3)});
    // The rows are in the vector by now; the statement is done with before the loop writes to the
    // same table.
    own.reset();
    if (booked.empty())
        return QStringLiteral("找不到复核通过的交收流水");
    // Each entry is closed with status "2" and answered by one with status "3", so a later pass
    // and trace-back on the same day will not meet them again.
    for (const Booked& b : booked) {
        db.run(QStringLiteral("update tcurrents set c_status = '2' where l_serial_no = ?1"), {b.serial});
        WriteCurrent(db, op, p, b.flag, v.kind, b.balance, b.amount, QStringLiteral("3"),
                     v.kind == QLatin1String("3")   ? QStringLiteral("交收失败回溯")
                     : v.kind == QLatin1String("1") ? QStringLiteral("资金回溯")
                                                    : QStringLiteral("证券回溯"));
    }
    // A failure leads back to an open record with its sides at "1", not to "3", because filing a
    // failure never marked the sides.
    if (v.kind == QLatin1String("3")) {
        db.run(QStringLiteral("update tpendsettle set c_status = '1', c_cashsettle_flag = case c_cashsettle_flag when '2' "
                              "then '1' else c_cashsettle_flag end, c_stocksettle_flag = case c_stocksettle_flag when "
                              "'2' then '1' else c_stocksettle_flag end where l_serial_no = ?1"),
               {p.serial});
        return QString();
    }
    // Back to "3" and not "1": ReviewAction sets the review to waiting again, and both must agree
    // for the next pass to succeed.
    db.run(QStringLiteral("update tpendsettle set %1 = '3' where l_serial_no = ?1 and %1 = '4'")
               .arg(SideColumn(v.kind == QLatin1String("1") ? 1 : 2)),
           {p.serial});
    return QString();
}

// A reviewer's action: "2" passes, "3" refuses, "4" deletes a waiting review, "0" traces a
// pass back. The reviewer is the session's operator with the desk's review right "3".
ServiceReply ReviewAction(Database& db, const ServiceRequest& req, const IN_SETTLEMG& r, const QString& action)
{
    QString error;
    // The named operator is taken from l_check_operator, the reviewer's field, and not from the
    // field that names the one who filed.
    const qint64 op = servicekit::ActingOperator(db, req, r.l_check_operator, error);
    if (op == 0)
        return Refused(error);
    // The desk's review right is asked for each action, so deleting one's own waiting request
    // needs it too.
    if (!HasDeskRight(db, op, QStringLiteral("3")))
        return Refused(QStringLiteral("操作员[%1]没有交收复核权限").arg(op));
    Pending p;
    if (!ReadPending(db, r.l_serial_no, p))
        return Refused(QStringLiteral("待交收记录[%1]不存在").arg(r.l_serial_no));
    if (!servicekit::SameCompanyFund(db, op, p.fundId, error))
        return Refused(error);
    // Passing and refusing ask the review letter of the account and unit, as the desk does.
    const bool deciding = action == QLatin1String("2") || action == QLatin1String("3");
    // Passing and refusing need letter "3" on account and unit; deleting and tracing back need the
    // operating letter "2".
    if (!OperatesFundAndUnit(db, op, p, deciding ? QStringLiteral("3") : QStringLiteral("2")))
        return Refused(QStringLiteral("操作员[%1]没有该账户或资产单元的%2权限")
                           .arg(op)
                           .arg(deciding ? QStringLiteral("复核") : QStringLiteral("操作")));
    const bool traceBack = action == QLatin1String("0");
    Review v;
    // A trace-back looks for a passed review ("2"), the other actions for a waiting one ("1"). A
    // refused or deleted review is therefore not found again.
    if (!ReadReview(db, p.serial, r.c_deal_type.trimmed(), traceBack ? QStringLiteral("2") : QStringLiteral("1"),
                    r.l_settle_flag.trimmed().toLongLong(), v))
        return Refused(traceBack ? QStringLiteral("没有复核通过的记录，不能回溯") : QStringLiteral("没有待复核的记录"));
    // UndoPass searches the currents of today only, so a review from an earlier day could not be
    // traced back by it.
    if (v.date != Today())
        return Refused(QStringLiteral("只能处理当日的复核记录"));
    if ((action == QLatin1String("2") || action == QLatin1String("3")) && v.enterer == op && !OwnMayBeReviewed(db))
        return Refused(QStringLiteral("不允许复核自己的操作记录!"));
    // Deleting belongs to the one who filed the request, tracing back to the one who passed it;
    // the two checks look at different fields of the review.
    if (action == QLatin1String("4") && v.enterer != op)
        return Refused(QStringLiteral("只能删除本人录入的记录"));
    if (traceBack && v.checker != op)
        return Refused(QStringLiteral("只能回溯本人复核通过的记录"));
    const bool side = v.kind == QLatin1String("1") || v.kind == QLatin1String("2");
    // Only one branch runs. Refusing or deleting a settlement releases the side from "3" to "1".
    // Refusing or deleting a failure or deferral has nothing to release, because filing it left
    // the record as it was.
    if (action == QLatin1String("2"))
        error = ApplyPass(db, op, p, v);
    else if (traceBack)
        error = UndoPass(db, op, p, v);
    else if (side)
        db.run(QStringLiteral("update tpendsettle set %1 = '1' where l_serial_no = ?1 and %1 = '3'")
                   .arg(SideColumn(v.kind == QLatin1String("1") ? 1 : 2)),
               {p.serial});
    if (!error.isEmpty())
        return Refused(error);
    // The claim fails when another call changed the review meanwhile: the desk tells it as a held record.
    const bool deleted = action == QLatin1String("4");
    // The where clause names the status that was read, so the row changes only if nobody has moved
    // it since. A pass stores "2" with the reviewer. A trace-back stores "1" with operator 0, so
    // the review waits again. A delete stores "4" and clears date, time and operator.
    const int claimed = db.run(
        QStringLiteral("update tchecksettle set c_check_status = ?2, vc_remark = ?3, l_check_date = ?4, l_check_time = "
                       "?5, l_check_operator = ?6 where l_check_no = ?1 and c_check_status = ?7"),
        {v.checkNo, traceBack ? QStringLiteral("1") : action, r.vc_remark.trimmed(), deleted ? 0 : Today(),
         deleted ? 0 : NowTime(), deleted || traceBack ? 0 : op, v.status});
    // By now the record and currents may already be changed. The refusal is what keeps SettleChk
    // from committing them without the matching review state.
    if (claimed != 1)
        return Refused(QStringLiteral("ORA-00054: 记录正被其他操作员处理"));
    return ServiceReply::carray(servicekit::ErrReply(0, QString()));
}

QString Tag(const TkwPackage& p, const char* name)
{
    QString v;
    p.GetValue(QString::fromLatin1(name), v);
    return v.trimmed();
}

// The integer tags the records carry in 32 bits: a value beyond them refuses the request
// instead of reading as 0.
bool IntegerTagsFit(const TkwPackage& p, QString& error)
{
    // An empty tag is passed over and is read as 0 later. For 3000000000, which exceeds
    // 2147483647, toInt would give 0 without a word, so the request is refused here with the tag's
    // name.
    for (const char* name : {"l_serial_no", "l_occur_amount", "l_operator_no", "l_check_operator", "l_trade_date",
                             "l_other_busin_flag", "l_original_settle_date", "l_deferred_settle_date"}) {
        const QString text = Tag(p, name);
        if (text.isEmpty())
            continue;
        bool ok = false;
        const qint64 v = text.toLongLong(&ok);
        if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max()) {
            error = QStringLiteral("请求包的数值字段无效(%1)").arg(QLatin1String(name));
            return false;
        }
    }
    return true;
}

// One entry for filing and reviewing. The request arrives as tag text or as a record packet, both
// end up in the same struct, and c_check_status then picks the action. The helpers write but do
// not commit; that is done here.
ServiceReply SettleChk(BackOffice& office, const ServiceRequest& req)
{
    IN_SETTLEMG r;
    QString error;
    int originalDate = 0, deferredDate = 0;
    QString deferredRemark;
    if (req.bufferType == "STRING") {
        // The deferral and the review desk send tag text.
        const TkwPackage in = TkwPackage::CreateFromText(GbkDecode(req.data));
        // Both checks must precede the conversions below, which turn unreadable text into 0 and
        // would hide the mistake.
        if (!servicekit::NumbersParse(in, error) || !IntegerTagsFit(in, error))
            return Refused(error);
        r.l_serial_no = Tag(in, "l_serial_no").toInt();
        r.l_settle_flag = Tag(in, "l_settle_flag");
        r.c_deal_type = Tag(in, "c_deal_type");
        r.en_occur_balance = Tag(in, "en_occur_balance").toDouble();
        r.l_occur_amount = Tag(in, "l_occur_amount").toInt();
        r.en_subject_balance = Tag(in, "en_subject_balance").toDouble();
        r.l_operator_no = Tag(in, "l_operator_no").toInt();
        r.c_check_status = Tag(in, "c_check_status");
        r.vc_remark = Tag(in, "vc_remark");
        r.l_check_operator = Tag(in, "l_check_operator").toInt();
        r.l_trade_date = Tag(in, "l_trade_date").toInt();
        r.en_price = Tag(in, "en_price").toDouble();
        r.l_other_busin_flag = Tag(in, "l_other_busin_flag").toInt();
        r.en_other_busin_balance = Tag(in, "en_other_busin_balance").toDouble();
        // Only tag text carries the dates and the remark of a deferral. A deferral sent as a
        // record packet keeps a deferred date of 0 and is refused by the date check.
        originalDate = Tag(in, "l_original_settle_date").toInt();
        deferredDate = Tag(in, "l_deferred_settle_date").toInt();
        deferredRemark = Tag(in, "vc_deferred_remark");
    } else if (!ReadRequest(req, r, error)) {
        return Refused(error);
    }
    Database& db = office.database();
    Transaction tx(db);
    const QString action = r.c_check_status.trimmed();
    const QString kind = r.c_deal_type.trimmed();
    ServiceReply reply;
    // Action "1" files a request. Kinds "3" and "4" concern the whole record; the others go to
    // SubmitForReview, where anything but "1" or "2" fails as a content.
    if (action == QLatin1String("1"))
        reply = kind == QLatin1String("3") || kind == QLatin1String("4")
                    ? SubmitActionForReview(db, req, r, originalDate, deferredDate, deferredRemark)
                    : SubmitForReview(db, req, r);
    else if (action == QLatin1String("0") || action == QLatin1String("2") || action == QLatin1String("3") ||
             action == QLatin1String("4"))
        reply = ReviewAction(db, req, r, action);
    else
        return Refused(QStringLiteral("不支持的复核操作"));
    // The one commit for each path through this call. ReviewAction depends on it being skipped
    // after a refusal, since it may have written currents before it finds that the review has
    // changed.
    if (reply.outcome == ServiceReply::Outcome::Success)
        tx.commit();
    return reply;
}

}  // namespace

void InstallSettleMgtServices(BackOffice& office)
{
    // The handlers hold the office by reference, so it must live as long as they can be called.
    ServiceRegistry& services = office.services();
    services.add(QStringLiteral("svc_SettleMgt"), [&office](const ServiceRequest& r) { return SettleMgt(office, r); });
    services.add(QStringLiteral("svc_SettleMgtRB"), [&office](const ServiceRequest& r) { return SettleMgtRB(office, r); });
    services.add(QStringLiteral("svc_SettleChk"), [&office](const ServiceRequest& r) { return SettleChk(office, r); });
}
