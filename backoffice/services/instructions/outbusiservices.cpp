// The open-fund desk's off-exchange business: the execution confirmation of an instruction
// line ("svc_OutBusiConf") and its reversal the same day ("svc_OBC_RB"), the deal
// confirmation of an execution ("svc_OutBusiDeal") and its reversal ("Svc_OBDeal_RB"). Each
// acts for the caller only, on a line he executes unless he holds right "3" of menu 1625, and
// checks the states and the day again whatever the window checked.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "backoffice/services/instructions/primarymarketservices.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/outbusiinterface.h"

#include <QVariant>

#include <algorithm>

// Registers four request handlers that take an instruction line through execution and deal
// confirmation and back again. Execution rows (c_busin_pro_type '1') and deal rows ('2') share
// toutconfirm, and a deal points to its execution through l_execconfirm_no. Each handler unpacks
// the request, opens a transaction, runs its checks, writes and commits last, so a refusal returns
// before the first insert or update. A reversal marks rows with c_status '2' instead of deleting
// them. The steps unwind in order: an execution can be reversed only once no standing deal refers
// to it. Deals that belong to the primary market are handed on to that module.
void InstallOutBusiServices(BackOffice& office);

namespace {

using servicekit::NowTime;
using servicekit::Today;

// A missing row, a null value and a blank one all give the fallback; a stored value comes back
// trimmed, so callers can compare it with exact literals.
QString Param(Database& db, int no, const QString& fallback)
{
    const QVariant v = db.scalar(QStringLiteral("select vc_value from tsysparameter where l_serial_no = ?"), {no});
    return v.isValid() && !v.toString().trimmed().isEmpty() ? v.toString().trimmed() : fallback;
}

// Snapshot of the instruction line, read once per request by FindLine. It does not follow later
// writes: executeStatus keeps the old code after SetLineExecuteStatus has run. An executor of 0
// means the instruction names no operator. The amount is counted in units, the balance in the
// line's currency.
struct Line {
    qint64 fundId = 0, assetId = 0, combiId = 0, executor = 0;
    QString instructionStatus, executeStatus, interCode, direction, market, investType, currency;
    double amount = 0, balance = 0;
    int tradeDate = 0;
};

// The class "A" line of the instruction, or a refusal.
bool FindLine(Database& db, qint64 no, qint64 index, Line& line, QString& refusal)
{
    // The security is left-joined, so a line whose code is not in tstockinfo is still found and
    // its currency then falls back to CNY. An instruction of another class or one not yet
    // dispensed gives no row and gets the same refusal as an unknown number.
    Statement s = db.prepare(QStringLiteral(
        "select b.l_fund_id, b.l_asset_id, b.l_basecombi_id, coalesce(a.l_operator_no, 0), b.c_instruction_status, "
        "b.c_entrust_execute_status, b.vc_inter_code, b.c_entrust_direction, b.c_market_no, b.c_invest_type, "
        "coalesce(c.vc_currency_no, 'CNY'), b.l_amount, b.en_balance, coalesce(b.l_trade_date, 0) "
        "from tinstruction a join tinstructionstock b on b.l_daily_instruction_no = a.l_daily_instruction_no and "
        "b.l_index_daily_modify = a.l_index_daily_modify left join tstockinfo c on c.vc_inter_code = b.vc_inter_code "
        "where a.l_daily_instruction_no = ?1 and a.l_index_daily_modify = ?2 and a.c_busin_class = 'A' and "
        "a.c_dispense_status = '2'"));
    s.bindAll({no, index});
    if (!s.step()) {
        refusal = QStringLiteral("指令[%1]不存在或未分发").arg(no);
        return false;
    }
    // Columns are read by position and must stay in step with the select list above. The codes are
    // trimmed because later checks compare them with one-letter literals, which a padded value
    // would fail.
    line.fundId = s.integer(0);
    line.assetId = s.integer(1);
    line.combiId = s.integer(2);
    line.executor = s.integer(3);
    line.instructionStatus = s.text(4).trimmed();
    line.executeStatus = s.text(5).trimmed();
    line.interCode = s.text(6).trimmed();
    line.direction = s.text(7).trimmed();
    line.market = s.text(8).trimmed();
    line.investType = s.text(9).trimmed();
    line.currency = s.text(10).trimmed();
    line.amount = s.real(11);
    line.balance = s.real(12);
    line.tradeDate = int(s.integer(13));
    return true;
}

// The company check comes first and binds everyone, so neither being the executor nor holding
// right "3" opens a fund that SameCompanyFund refuses.
bool MayExecute(Database& db, qint64 op, const Line& line, QString& refusal)
{
    if (!servicekit::SameCompanyFund(db, op, line.fundId, refusal))
        return false;
    // The executor passes without a query. Anyone else needs the digit 3 somewhere in the rights
    // string, so "123" passes and "12" does not. An instruction without an executor has 0 here,
    // which matches no caller, since the handlers turn away operator 0 beforehand.
    if (line.executor == op ||
        db.scalar(QStringLiteral("select 1 from topmenurights where l_operator_no = ? and vc_menu_no = '1625' and "
                                 "instr(vc_menu_rights, '3') > 0"),
                  {op})
            .isValid())
        return true;
    refusal = QStringLiteral("指令执行人不是操作员[%1]，不能操作该指令").arg(op);
    return false;
}

// The codes are case-sensitive. This answer sets the sign of units and cash in BookDeal and
// decides whether OutBusiConf records a payment still to be made.
bool Subscription(const QString& direction)
{
    return direction == QLatin1String("p") || direction == QLatin1String("D");
}

// "E" counts as a redemption because it gives up units of the line's security, so it is checked
// against the holding and measured in units. BookDeal and OutBusiDeal treat it apart from "q"
// where cash is concerned.
bool Redemption(const QString& direction)
{
    return direction == QLatin1String("q") || direction == QLatin1String("E");
}

// The status is held in both tables and has to change in both. OutBusiConf accepts only "1" and
// sets "3", which blocks a second confirmation; OutConfRollback sets "1" again and so reopens the
// line. The table name is put in with arg because SQL cannot bind an identifier.
void SetLineExecuteStatus(Database& db, qint64 no, qint64 index, const char* status)
{
    for (const char* table : {"tinstructionstock", "tinstruction"})
        db.run(QStringLiteral("update %1 set c_entrust_execute_status = ? where l_daily_instruction_no = ? and "
                              "l_index_daily_modify = ?")
                   .arg(QLatin1String(table)),
               {QLatin1String(status), no, index});
}

// Units the combination may still redeem of the security.
double UsableUnits(Database& db, const Line& line)
{
    // Holdings are kept apart by invest type, so units of the same security under another type do
    // not count. With no holding the sum is 0, not null.
    return db
        .scalar(QStringLiteral("select coalesce(sum(l_usable_amount), 0) from tunitstock where l_basecombi_id = ? and "
                               "vc_inter_code = ? and c_invest_type = ?"),
                {line.combiId, line.interCode, line.investType})
        .toDouble();
}

// Tells whether a shortage of units blocks the fund's redemptions; without control point "3"
// OutBusiConf lets a short line through.
bool UnitsControlled(Database& db, const Line& line)
{
    const QString points = db.scalar(QStringLiteral(
                                         "select coalesce(vc_stock_forbid_point, '') from tfundinfo where l_fund_id = ?"),
                                     {line.fundId})
                               .toString();
    // The setting is read in two forms. With commas it is a list of whole entries: "1,3" contains
    // 3, but "1,13" does not. Without a comma each character is a point of its own, so "13" does
    // contain 3. An empty setting means no control.
    return points.split(QLatin1Char(',')).contains(QStringLiteral("3")) ||
           (!points.contains(QLatin1Char(',')) && points.contains(QLatin1Char('3')));
}

// Confirms the execution of a whole line: it writes the execution row, moves the line to execute
// status "3" and, for a subscription, records the payment still to be settled. Units and current
// cash stay untouched here; they move only when OutBusiDeal books a deal.
ServiceReply OutBusiConf(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    in.First();
    otc::OUTEXECUTEPARAM d;
    ReadRowToObject(&in, &d);
    Database& db = office.database();
    // Opened before the line is read, so the state checks and the writes that rely on them belong
    // to one transaction.
    Transaction tx(db);
    const qint64 op = servicekit::ActingOperator(db, req, d.l_operator_no, error);
    if (op == 0)
        return ServiceReply::failure(1, error);
    Line line;
    if (!FindLine(db, d.l_daily_instruction_no, d.l_index_daily_modify, line, error) || !MayExecute(db, op, line, error))
        return ServiceReply::failure(2, error);
    if (line.instructionStatus != QLatin1String("1") || line.executeStatus != QLatin1String("1"))
        return ServiceReply::failure(3, QStringLiteral("此条指令不是未执行的有效指令，不能执行确认！"));
    // The request must name the fund and combination that the stored line has. The new row is then
    // filled from the line, so these two request fields serve only as a cross-check.
    if (line.fundId != d.l_fund_id || line.combiId != d.l_basecombi_id)
        return ServiceReply::failure(4, QStringLiteral("指令的账户或组合与请求不符"));
    // Units are asked again: the window's answer may be old; cash is the operator's question.
    if (Redemption(line.direction) && line.amount > UsableUnits(db, line) + 1e-6 && UnitsControlled(db, line))
        return ServiceReply::failure(5, QStringLiteral("可用数量不足，不能执行确认！"));
    // Drawn after the last check, so a refused request does not reach this call. Executions and
    // deals here take numbers from the same sequence. That matters because tpendsettle keeps only
    // this number in vc_original_no, with nothing to say which of the two kinds of row it came
    // from.
    const qint64 confirmNo = servicekit::NextSerial(db, "seqoutdealno");
    const int today = Today();
    // The l_execconfirm_no of 0 shows that the row is itself an execution. Balance and amount are
    // the line's full figures, and KeepDealStatus later measures the deals against them. The
    // closing literals mean no deal confirmed yet, standing, execution, class A. A batch number
    // that is not numeric is stored as 0, and a request without a trade date takes the line's.
    db.run(QStringLiteral(
               "insert into toutconfirm (l_date, l_confirm_no, l_execconfirm_no, l_batch_serial_no, l_daily_instruction_no, "
               "l_index_daily_modify, l_fund_id, l_basecombi_id, c_invest_type, vc_inter_code, c_market_no, "
               "c_entrust_direction, vc_in_intercode, l_in_combi_id, en_balance, en_cbalance, en_amount, en_price, en_fee, "
               "en_fee_ratio, en_interest, c_exceed_flag, vc_stockholder_id, vc_seat_id, l_busin_flag, l_operator_no, "
               "l_confirm_date, l_time, l_trade_date, c_full_flag, c_deal_status, c_status, c_busin_pro_type, "
               "c_busin_class) values (?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
               "?, ?, '1', '1', '1', 'A')"),
           {today,
            confirmNo,
            d.l_batch_serial_no.trimmed().toLongLong(),
            d.l_daily_instruction_no,
            d.l_index_daily_modify,
            line.fundId,
            line.combiId,
            line.investType,
            line.interCode,
            line.market,
            line.direction,
            d.vc_in_intercode.trimmed(),
            d.l_in_combi_id,
            line.balance,
            d.en_cbalance,
            line.amount,
            d.en_price,
            d.en_fee,
            d.en_fee_ratio,
            d.en_interest,
            d.c_exceed_flag.trimmed(),
            d.vc_stockholder_id.trimmed(),
            d.vc_seat_id.trimmed(),
            d.l_busin_flag,
            op,
            today,
            NowTime(),
            d.l_trade_date != 0 ? d.l_trade_date : line.tradeDate,
            d.c_full_flag.trimmed().isEmpty() ? QStringLiteral("0") : d.c_full_flag.trimmed()});
    SetLineExecuteStatus(db, d.l_daily_instruction_no, d.l_index_daily_modify, "3");
    // Only a subscription owes money at this stage, so only it gets a pending row with cash
    // direction '2'. The incoming money of a redemption is recorded by OutBusiDeal, once the
    // deal's real figure is known.
    if (Subscription(line.direction)) {
        // Both switches count as off unless the parameter is exactly "1". With 60254 on the row
        // starts with c_cash_status '1', otherwise '4'; with 60301 on it starts with
        // c_gx_cash_linked_status '1', otherwise '0'. Neither start value is the '3' that
        // OutConfRollback takes as settled.
        const bool transfers = Param(db, 60254, QStringLiteral("0")) == QLatin1String("1");
        const bool linkage = Param(db, 60301, QStringLiteral("0")) == QLatin1String("1");
        // The confirmation number is stored as text in vc_original_no. It is the only link back to
        // the execution, and OutConfRollback finds the row through it.
        db.run(QStringLiteral("insert into tpendsettle (l_date, vc_original_no, l_busin_flag, l_fund_id, l_basecombi_id, "
                              "vc_currency_no, en_settle_balance, c_cash_direction, c_entrust_direction, c_market_no, "
                              "c_gx_cash_linked_status, l_trade_date, c_status, c_busin_class, l_relate_no, c_cash_status) "
                              "values (?, ?, ?, ?, ?, ?, ?, '2', ?, ?, ?, ?, '1', 'A', 0, ?)"),
               {today, QString::number(confirmNo), d.l_busin_flag, line.fundId, line.combiId, line.currency, line.balance,
                line.direction, line.market, linkage ? QStringLiteral("1") : QStringLiteral("0"), today,
                transfers ? QStringLiteral("1") : QStringLiteral("4")});
    }
    tx.commit();
    return ServiceReply::carray(servicekit::ErrReply(0, QString()));
}

// Undoes OutBusiConf on the same day. Deals must have been reversed and the payment must not be
// settled, because this handler takes back only the execution row, its pending payment and the
// line's status, not units or cash.
ServiceReply OutConfRollback(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    in.First();
    otc::EXECUTEROLLBACKPARAM d;
    ReadRowToObject(&in, &d);
    Database& db = office.database();
    Transaction tx(db);
    const qint64 op = servicekit::ActingOperator(db, req, 0, error);
    if (op == 0)
        return ServiceReply::failure(1, error);
    Line line;
    if (!FindLine(db, d.l_daily_instruction_no, d.l_index_daily_modify, line, error) || !MayExecute(db, op, line, error))
        return ServiceReply::failure(2, error);
    const int today = Today();
    // Instruction number and index are matched along with the confirmation number, so the
    // execution found belongs to the line on which the caller's rights were just checked. The
    // stored l_date is fetched as half of the key for the update below.
    const QVariant execution = db.scalar(
        QStringLiteral("select l_date from toutconfirm where l_confirm_no = ? and l_daily_instruction_no = ? and "
                       "l_index_daily_modify = ? and c_busin_pro_type = '1' and c_status = '1' and l_confirm_date = ?"),
        {d.l_confirm_no, d.l_daily_instruction_no, d.l_index_daily_modify, today});
    // Two dates have to be today: the row's confirm date, tested in the query, and the date the
    // request names. An execution confirmed yesterday is refused even if the request gives today's
    // date.
    if (!execution.isValid() || d.l_date != today)
        return ServiceReply::failure(3, QStringLiteral("指令没有当天的确认记录可供回溯！"));
    // A standing deal has already moved units and cash through BookDeal. Reversing the execution
    // beneath it would leave those movements without an execution, so OutDealRollback has to run
    // first.
    if (db.scalar(QStringLiteral("select 1 from toutconfirm where l_execconfirm_no = ? and c_busin_pro_type = '2' and "
                                 "c_status = '1'"),
                  {d.l_confirm_no})
            .isValid())
        return ServiceReply::failure(4, QStringLiteral("该指令已有成交确认，请先回溯成交！"));
    const QString original = QString::number(d.l_confirm_no);
    // Either mark is enough to count as settled: linked status '3' or the cash settle flag '1'. An
    // execution without a pending row, such as a redemption, passes.
    if (db.scalar(QStringLiteral("select 1 from tpendsettle where vc_original_no = ? and c_busin_class = 'A' and "
                                 "c_status = '1' and (c_gx_cash_linked_status = '3' or c_cashsettle_flag = '1')"),
                  {original})
            .isValid())
        return ServiceReply::failure(5, QStringLiteral("成交记录(%1)已交收，需要先交收回溯！").arg(original));
    // The row stays in the table with status '2'. The lookups here ask for '1', so it no longer
    // counts as an execution from now on.
    db.run(QStringLiteral("update toutconfirm set c_status = '2' where l_date = ? and l_confirm_no = ?"),
           {execution, d.l_confirm_no});
    db.run(QStringLiteral("update tpendsettle set c_status = '2' where vc_original_no = ? and c_busin_class = 'A' and "
                          "c_status = '1'"),
           {original});
    // Puts the line back to the state OutBusiConf demands, so it can be confirmed again the same
    // day under a new confirmation number.
    SetLineExecuteStatus(db, d.l_daily_instruction_no, d.l_index_daily_modify, "1");
    tx.commit();
    return ServiceReply::carray(servicekit::ErrReply(0, QString()));
}

// A standing execution row as the deal handlers need it. Date and confirmation number form the key
// for updates, the instruction number and index lead to FindLine, and balance and amount are the
// whole that deals are measured against.
struct Execution {
    qint64 date = 0, confirmNo = 0, no = 0, index = 0, batch = 0;
    QString dealStatus, direction;
    double balance = 0, amount = 0;
};

// Finds standing executions only. The number of a deal, which comes from the same sequence, gives
// false here, as does that of a reversed execution.
bool FindExecution(Database& db, qint64 confirmNo, Execution& e)
{
    Statement s = db.prepare(QStringLiteral(
        "select l_date, l_confirm_no, l_daily_instruction_no, l_index_daily_modify, l_batch_serial_no, c_deal_status, "
        "c_entrust_direction, en_balance, en_amount from toutconfirm where l_confirm_no = ? and "
        "c_busin_pro_type = '1' and c_status = '1'"));
    s.bindAll({confirmNo});
    if (!s.step())
        return false;
    // The values are assigned in the order the struct declares its members. Several neighbours
    // share a type, so reordering the struct or the select list would still compile and silently
    // swap figures.
    e = {s.integer(0),        s.integer(1),        s.integer(2), s.integer(3), s.integer(4),
         s.text(5).trimmed(), s.text(6).trimmed(), s.real(7),    s.real(8)};
    return true;
}

// The execution's and its line's deal state from the standing confirmations of it.
void KeepDealStatus(Database& db, const Execution& e)
{
    // Redemptions are ordered in units and the other directions in money, so progress is summed in
    // the unit of the order.
    const QString measure = Redemption(e.direction) ? QStringLiteral("en_amount") : QStringLiteral("en_balance");
    // Summed afresh from the rows instead of kept as a running total, so a reversed deal drops out
    // by its status alone. Callers must therefore insert or mark the deal row before they call
    // this.
    const double confirmed = db.scalar(QStringLiteral(
                                           "select coalesce(sum(%1), 0) from toutconfirm where l_execconfirm_no = ? and "
                                           "c_busin_pro_type = '2' and c_status = '1'")
                                           .arg(measure),
                                       {e.confirmNo})
                                 .toDouble();
    const double whole = Redemption(e.direction) ? e.amount : e.balance;
    // With a whole of 1000, confirmed 0 gives "1", 400 gives "2" and 1000 gives "3"; the small
    // tolerance lets rounded parts still complete the whole. The zero test comes first, so an
    // execution whose whole is 0 stays at "1" instead of counting as complete.
    const QString status = confirmed <= 1e-6           ? QStringLiteral("1")
                           : confirmed + 1e-6 >= whole ? QStringLiteral("3")
                                                       : QStringLiteral("2");
    db.run(QStringLiteral("update toutconfirm set c_deal_status = ? where l_date = ? and l_confirm_no = ?"),
           {status, e.date, e.confirmNo});
    // This is c_deal_execute_status, a different column from the one SetLineExecuteStatus writes;
    // the line's execute status does not change with its deals.
    for (const char* table : {"tinstructionstock", "tinstruction"})
        db.run(QStringLiteral("update %1 set c_deal_execute_status = ? where l_daily_instruction_no = ? and "
                              "l_index_daily_modify = ?")
                   .arg(QLatin1String(table)),
               {status, e.no, e.index});
}

// Units of a security in the combination; a holding the combination has not had yet is opened.
void AddUnits(Database& db, const Line& line, const QString& interCode, double units)
{
    // Only the usable amount is held at zero. Taking 50 from a holding with 30 usable leaves 0
    // usable, while the current amount falls by the full 50.
    db.run(QStringLiteral("update tunitstock set l_current_amount = l_current_amount + ?1, l_usable_amount = "
                          "max(0, l_usable_amount + ?1) where l_basecombi_id = ?2 and vc_inter_code = ?3 and "
                          "c_invest_type = ?4"),
           {units, line.combiId, interCode, line.investType});
    // No updated row means that the combination lacks this holding. One is opened only for a
    // positive quantity; zero or a withdrawal does nothing.
    if (db.changes() > 0 || units <= 0)
        return;
    // Market, report code and stock type come from tstockinfo, so a code unknown there inserts
    // nothing. The opening amount is 0 because the units arrived during the day, and the holder
    // account is left blank if the fund has none in that market.
    db.run(
        QStringLiteral("insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, "
                       "c_market_no, vc_report_code, vc_stockholder_id, c_invest_type, c_position_direction, "
                       "c_stock_type, l_begin_amount, l_current_amount, l_usable_amount) "
                       "select (select coalesce(max(l_unit_id), 0) + 1 from tunitstock), ?1, ?2, ?3, ?4, s.vc_inter_code, "
                       "s.c_market_no, s.vc_report_code, coalesce((select h.vc_stockholder_id from tstockholder h where "
                       "h.l_fund_id = ?2 and h.c_market_no = s.c_market_no limit 1), ''), ?5, '1', s.c_stock_type, 0, "
                       "?6, ?6 from tstockinfo s where s.vc_inter_code = ?7 limit 1"),
        {Today(), line.fundId, line.assetId, line.combiId, line.investType, units, interCode});
}

// The units and cash a deal confirmation moves; Sign -1 takes them back. A conversion moves
// units out of one fund into the other and no cash.
void BookDeal(Database& db, const Line& line, const QString& direction, double amount, double balance, const QString& inCode,
              double inAmount, int sign)
{
    // Direction and sign multiply: a redemption of 500 books -500, and its reversal with sign -1
    // books +500. A subscription does the opposite.
    AddUnits(db, line, line.interCode, (Subscription(direction) ? amount : -amount) * sign);
    // The units given up have been booked above; the units received follow if a target code is
    // named. The return keeps the conversion away from the cash update below.
    if (direction == QLatin1String("E")) {
        if (!inCode.isEmpty())
            AddUnits(db, line, inCode, inAmount * sign);
        return;
    }
    // A subscription of 10000 lowers current cash by 10000 and a redemption raises it by the same.
    // Sign -1 turns both round.
    const double cash = (Subscription(direction) ? -balance : balance) * sign;
    db.run(QStringLiteral("update tassetday set en_current_cash = en_current_cash + ? where l_asset_id = ? and "
                          "vc_currency_no = ?"),
           {cash, line.assetId, line.currency});
}

// The waiting review a reviewer passes: its figures are what the maker entered and the reviewer
// saw, so they are what gets booked, whatever the pass request carries.
struct Review {
    // All zeros means that no review was involved. OutBusiDeal relies on this: reviewer 0 skips
    // the second company check and confirmNo 0 skips closing the review.
    qint64 date = 0, confirmNo = 0, reviewer = 0;
};

// Looks for waiting entries (c_check_status '1') made by this maker for this execution, and takes
// the newest by date and then number if there are several. If none is found, the request's figures
// in d stay as they were.
bool ReadReview(Database& db, qint64 execNo, qint64 maker, otc::OUTDEALPARAM& d, Review& r)
{
    Statement s = db.prepare(QStringLiteral(
        "select l_date, l_confirm_no, en_balance, en_amount, en_price, en_fee, en_interest, en_back_balance, "
        "coalesce(vc_in_intercode, ''), en_in_balance, en_in_amount, en_in_price, en_in_fee, l_deal_date, "
        "en_back_date, l_fa_confirm_date from tcheckoutconfirm where l_execconfirm_no = ?1 and c_check_status = '1' and "
        "l_input_operator = ?2 order by l_date desc, l_confirm_no desc limit 1"));
    s.bindAll({execNo, maker});
    if (!s.step())
        return false;
    r.date = s.integer(0);
    r.confirmNo = s.integer(1);
    d.en_balance = s.real(2);
    d.en_amount = s.real(3);
    d.en_price = s.real(4);
    d.en_fee = s.real(5);
    d.en_interest = s.real(6);
    d.en_back_balance = s.real(7);
    d.vc_in_intercode = s.text(8);
    d.en_in_balance = s.real(9);
    d.en_in_amount = s.real(10);
    d.en_in_price = s.real(11);
    d.en_in_fee = s.real(12);
    d.l_deal_date = int(s.integer(13));
    // The review's en_back_date becomes the settlement date, which OutBusiDeal stores on the deal
    // and uses as the date the incoming cash becomes available.
    d.l_settle_date = int(s.integer(14));
    d.l_fa_confirm_date = int(s.integer(15));
    return true;
}

// Who a deal confirmation is booked for. Without reviews (60037 without "A") the caller himself;
// with them, the maker of a waiting review of the execution, passed by a reviewer holding right
// "2" of menu 1625 who is not the maker himself unless 30301 is "1". A pass books the review's
// figures (into D) and names the review in Passed.
qint64 DealOperator(Database& db, const ServiceRequest& req, otc::OUTDEALPARAM& d, Review& passed, QString& refusal)
{
    const qint64 caller = servicekit::ActingOperator(db, req, 0, refusal);
    if (caller == 0)
        return 0;
    // A request that names no operator is taken as the caller's own entry.
    const qint64 maker = d.l_operator_no != 0 ? d.l_operator_no : caller;
    // Without reviews nobody may confirm in another's name, so the named maker has to be the
    // caller. An unset parameter also means no reviews.
    if (!Param(db, 60037, QString()).contains(QLatin1Char('A'))) {
        if (maker != caller) {
            refusal = QStringLiteral("操作员[%1]与登录操作员不符").arg(maker);
            return 0;
        }
        return caller;
    }
    const bool reviewer = db.scalar(QStringLiteral(
                                        "select 1 from topmenurights where l_operator_no = ? and vc_menu_no = '1625' and "
                                        "instr(vc_menu_rights, '2') > 0"),
                                    {caller})
                              .isValid();
    // The right is tested first, so d is overwritten only for a caller who may review. A missing
    // right and a missing review get the same refusal.
    if (!reviewer || !ReadReview(db, d.l_execconfirm_no, maker, d, passed)) {
        refusal = QStringLiteral("成交确认需经复核，没有操作员[%1]待复核的记录").arg(maker);
        return 0;
    }
    if (maker == caller && Param(db, 30301, QStringLiteral("0")) != QLatin1String("1")) {
        refusal = QStringLiteral("不能复核本人录入的成交确认");
        return 0;
    }
    // The maker is returned and becomes the operator on the deal row; the reviewer travels
    // separately in passed and ends up on the review row.
    passed.reviewer = caller;
    return maker;
}

// Books one full or partial deal of an execution: the deal row, the new deal status, units and
// cash, any money still to arrive, and the closing of the review that was passed.
ServiceReply OutBusiDeal(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    in.First();
    otc::OUTDEALPARAM d;
    ReadRowToObject(&in, &d);
    // Handed on with the untouched request before a transaction is opened here, so the other
    // module does its own unpacking and checking.
    if (d.c_busin_class.trimmed() == QLatin1String("D"))
        return PrimaryMarketDeal(office, req);
    Database& db = office.database();
    Transaction tx(db);
    Review review;
    // Must come before any use of the figures in d, because passing a review replaces them.
    const qint64 op = DealOperator(db, req, d, review, error);
    if (op == 0)
        return ServiceReply::failure(1, error);
    Execution e;
    if (!FindExecution(db, d.l_execconfirm_no, e))
        return ServiceReply::failure(2, QStringLiteral("执行确认记录[%1]不存在或已回溯").arg(d.l_execconfirm_no));
    // "1" and "2" still have something open; "3" means that the deals have reached the whole
    // execution.
    if (e.dealStatus != QLatin1String("1") && e.dealStatus != QLatin1String("2"))
        return ServiceReply::failure(3, QStringLiteral("该执行已全部成交确认，不能再确认！"));
    // When a review is passed, op is the maker, so the test for executor or right "3" is put to
    // him and not to the reviewer.
    Line line;
    // A reviewer passes only his own company's deals.
    if (!FindLine(db, e.no, e.index, line, error) || !MayExecute(db, op, line, error) ||
        (review.reviewer != 0 && !servicekit::SameCompanyFund(db, review.reviewer, line.fundId, error)))
        return ServiceReply::failure(4, error);
    // Direction and sign alone decide which way a deal books, so a negative figure would turn the
    // movement round. Zero is allowed.
    if (d.en_balance < 0 || d.en_amount < 0)
        return ServiceReply::failure(5, QStringLiteral("成交金额或数量无效"));
    const qint64 confirmNo = servicekit::NextSerial(db, "seqoutdealno");
    const int today = Today();
    // OutDealRollback finds the deal by this date, so a reversal must name the same business date,
    // which need not be today.
    const int businessDate = d.l_date != 0 ? d.l_date : today;
    // What identifies the deal comes from the execution and the line; the figures come from d. The
    // closing literals give the deal row deal status '3' of its own, standing, deal, class A. Sums
    // and reversals pick deals out by that '2' in c_busin_pro_type.
    db.run(QStringLiteral(
               "insert into toutconfirm (l_date, l_confirm_no, l_execconfirm_no, l_batch_serial_no, l_daily_instruction_no, "
               "l_index_daily_modify, l_fund_id, l_basecombi_id, c_invest_type, vc_inter_code, c_market_no, "
               "c_entrust_direction, vc_in_intercode, l_in_combi_id, en_balance, en_cbalance, en_amount, en_price, en_fee, "
               "en_fee_ratio, en_interest, vc_attached_warrant_code, en_warrant_amount, l_warrant_combi, c_exceed_flag, "
               "l_rival_id, c_settle_type, vc_stockholder_id, vc_seat_id, l_operator_no, l_confirm_date, l_time, "
               "l_deal_date, l_settle_date, l_trade_date, en_in_balance, en_in_amount, en_in_price, en_in_fee, "
               "en_back_balance, l_fa_confirm_date, c_deal_status, c_status, c_busin_pro_type, c_busin_class) "
               "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
               "?, ?, ?, ?, ?, ?, ?, ?, '3', '1', '2', 'A')"),
           {businessDate,
            confirmNo,
            e.confirmNo,
            d.l_batch_serial_no != 0 ? qint64(d.l_batch_serial_no) : e.batch,
            e.no,
            e.index,
            line.fundId,
            line.combiId,
            line.investType,
            line.interCode,
            line.market,
            line.direction,
            d.vc_in_intercode.trimmed(),
            d.l_in_combi_id,
            d.en_balance,
            d.en_cbalance,
            d.en_amount,
            d.en_price,
            d.en_fee,
            d.en_fee_ratio,
            d.en_interest,
            d.vc_warrant_code.trimmed(),
            d.en_warrant_amount,
            d.l_warrant_combi,
            d.c_exceed_flag.trimmed(),
            d.l_rival_id,
            d.c_settle_type.trimmed(),
            d.vc_stockholder_id.trimmed(),
            d.vc_seat_id.trimmed(),
            op,
            d.l_confirm_date != 0 ? d.l_confirm_date : today,
            d.l_time != 0 ? d.l_time : NowTime(),
            d.l_deal_date,
            d.l_settle_date,
            line.tradeDate,
            d.en_in_balance,
            d.en_in_amount,
            d.en_in_price,
            d.en_in_fee,
            d.en_back_balance,
            d.l_fa_confirm_date});
    // Has to follow the insert, since the sum is read from the table and must include this deal.
    KeepDealStatus(db, e);
    BookDeal(db, line, line.direction, d.en_amount, d.en_balance, d.vc_in_intercode.trimmed(), d.en_in_amount, 1);
    // A redemption's money, or a subscription's refund, arrives on the settlement date.
    const double incoming = line.direction == QLatin1String("q") ? d.en_balance
                            : Subscription(line.direction)       ? d.en_back_balance
                                                                 : 0;
    // Nothing is recorded when nothing is due, as with a conversion or a subscription without a
    // refund. The row carries the deal's own number and not the execution's, so one partial deal
    // can be reversed without touching the pending rows of the others. A subscription refunded 200
    // gets a row over 200 with cash direction '1'.
    if (incoming > 1e-6)
        db.run(QStringLiteral("insert into tpendsettle (l_date, vc_original_no, l_fund_id, l_basecombi_id, vc_currency_no, "
                              "en_settle_balance, c_cash_direction, c_entrust_direction, c_market_no, l_trade_date, "
                              "l_cash_enable_change_date, c_status, c_busin_class, l_relate_no) values (?, ?, ?, ?, ?, ?, "
                              "'1', ?, ?, ?, ?, '1', 'A', 0)"),
               {businessDate, QString::number(confirmNo), line.fundId, line.combiId, line.currency, incoming, line.direction,
                line.market, today, d.l_settle_date});
    // Leaving status '1' takes the review out of ReadReview's reach, so the same entry cannot be
    // booked twice.
    if (review.confirmNo != 0)
        db.run(QStringLiteral("update tcheckoutconfirm set c_check_status = '2', l_check_operator = ?, l_check_date = ? "
                              "where l_date = ? and l_confirm_no = ?"),
               {review.reviewer, businessDate, review.date, review.confirmNo});
    tx.commit();
    return ServiceReply::carray(servicekit::ErrReply(0, QString()));
}

// Takes back one deal per request. For deals of 400 and then 600 on one business date, the first
// request reverses the 600 and a second one the 400.
ServiceReply OutDealRollback(BackOffice& office, const ServiceRequest& req)
{
    if (IsPrimaryMarketRollback(office, req))
        return PrimaryMarketDealRollback(office, req);
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    in.First();
    otc::DEALROLLBACKPARAM d;
    ReadRowToObject(&in, &d);
    Database& db = office.database();
    Transaction tx(db);
    const qint64 op = servicekit::ActingOperator(db, req, d.l_operator_no, error);
    if (op == 0)
        return ServiceReply::failure(1, error);
    Execution e;
    if (!FindExecution(db, d.l_execconfirm_no, e))
        return ServiceReply::failure(2, QStringLiteral("执行确认记录[%1]不存在或已回溯").arg(d.l_execconfirm_no));
    Line line;
    if (!FindLine(db, e.no, e.index, line, error) || !MayExecute(db, op, line, error))
        return ServiceReply::failure(3, error);
    // The latest standing deal confirmation of that business date (and deal date when named).
    Statement s = db.prepare(
        QStringLiteral("select l_date, l_confirm_no, en_amount, en_balance, coalesce(vc_in_intercode, ''), "
                       "coalesce(en_in_amount, 0) from toutconfirm where l_execconfirm_no = ?1 and "
                       "c_busin_pro_type = '2' and c_status = '1' and l_date = ?2 and (?3 = 0 or l_deal_date = ?3) "
                       "order by l_confirm_no desc limit 1"));
    // A deal date of 0 switches that filter off, while the business date must match exactly.
    s.bindAll({d.l_execconfirm_no, d.l_date, d.l_deal_date});
    if (!s.step())
        return ServiceReply::failure(4, QStringLiteral("没有当日的成交确认记录可供回溯！"));
    const qint64 date = s.integer(0), confirmNo = s.integer(1);
    const double amount = s.real(2), balance = s.real(3);
    const QString inCode = s.text(4).trimmed();
    const double inAmount = s.real(5);
    // The row's values have been copied out by now, so the statement is reset before the updates
    // below write to the same table.
    s.reset();
    const QString original = QString::number(confirmNo);
    if (db.scalar(QStringLiteral("select 1 from tpendsettle where vc_original_no = ? and c_busin_class = 'A' and "
                                 "c_status = '1' and (c_gx_cash_linked_status = '3' or c_cashsettle_flag = '1')"),
                  {original})
            .isValid())
        return ServiceReply::failure(5, QStringLiteral("成交记录(%1)已交收，需要先交收回溯！").arg(original));
    // Marked before KeepDealStatus runs, so that its sum leaves this deal out. With 400 and 600
    // confirmed of 1000, reversing the 600 brings the execution from "3" to "2", and reversing the
    // 400 brings it to "1".
    db.run(QStringLiteral("update toutconfirm set c_status = '2' where l_date = ? and l_confirm_no = ?"), {date, confirmNo});
    db.run(QStringLiteral("update tpendsettle set c_status = '2' where vc_original_no = ? and c_busin_class = 'A' and "
                          "c_status = '1'"),
           {original});
    // Uses the amounts stored with the deal, not any in the request, so the reversal mirrors what
    // was booked.
    BookDeal(db, line, line.direction, amount, balance, inCode, inAmount, -1);
    KeepDealStatus(db, e);
    tx.commit();
    return ServiceReply::carray(servicekit::ErrReply(0, QString()));
}

}  // namespace

// The handlers hold the office by reference, so it must outlive every call made through the
// registry. The names are registered exactly as written, including the capital S of the last one.
void InstallOutBusiServices(BackOffice& office)
{
    ServiceRegistry& services = office.services();
    services.add(QStringLiteral("svc_OutBusiConf"), [&office](const ServiceRequest& r) { return OutBusiConf(office, r); });
    services.add(QStringLiteral("svc_OBC_RB"), [&office](const ServiceRequest& r) { return OutConfRollback(office, r); });
    services.add(QStringLiteral("svc_OutBusiDeal"), [&office](const ServiceRequest& r) { return OutBusiDeal(office, r); });
    services.add(QStringLiteral("Svc_OBDeal_RB"), [&office](const ServiceRequest& r) { return OutDealRollback(office, r); });
}
