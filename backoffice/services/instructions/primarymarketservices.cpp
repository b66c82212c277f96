// The deals of primary-market distribution instructions (class "D", interbank market "5"):
// "svc_OutBusiDeal" books a deal on its instruction line without an execution before it (line
// figures and statuses, the combination's bonds, the unit's cash, a toutconfirm row), and
// "Svc_OBDeal_RB" takes the day's deals of a line back (as a packed record or as tag text),
// voiding the line's deal reviews in the same transaction. The caller comes from the
// connection; he needs the trade right on the line's unit, whatever the window checked.

#include "backoffice/services/instructions/primarymarketservices.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/outbusiinterface.h"

#include <QVariant>

#include <cmath>
#include <vector>

namespace {

using servicekit::NowTime;
using servicekit::Today;

// Snapshot of one instruction line joined with its instruction head. FindPrimaryLine fills it
// before anything is written, so the dealt figures and executeStatus here stay those from before
// the booking or rollback.
struct PrimaryLine {
    qint64 fundId = 0, assetId = 0, combiId = 0, stockSerial = 0;
    QString instructionStatus, executeStatus, interCode, direction, investType, currency;
    double amount = 0, balance = 0, dealtAmount = 0, dealtBalance = 0;
    int settleDate = 0;
};

// Loads the line into the caller's struct and doubles as the class check: a missing instruction
// and one of another class get the same refusal. A combiId of 0 or an empty interCode drops that
// filter, so callers should key later updates on the combination and code found in line, not on
// the ones they passed in.
bool FindPrimaryLine(Database& db, qint64 no, qint64 index, qint64 combiId, const QString& interCode, PrimaryLine& line,
                     QString& refusal)
{
    // The left join keeps a line whose security has no tstockinfo row; its currency then falls
    // back to CNY. A null execute status reads as "1", nothing dealt, which lets a fresh line pass
    // the status test in PrimaryMarketDeal.
    Statement s = db.prepare(QStringLiteral(
        "select b.l_fund_id, b.l_asset_id, b.l_basecombi_id, coalesce(b.l_stock_serial_no, 0), a.c_instruction_status, "
        "coalesce(b.c_deal_execute_status, '1'), b.vc_inter_code, b.c_entrust_direction, b.c_invest_type, "
        "coalesce(c.vc_currency_no, 'CNY'), b.l_amount, b.en_balance, coalesce(b.l_today_deal_amount, 0), "
        "coalesce(b.en_today_deal_balance, 0), coalesce(b.l_first_settle_date, 0) "
        "from tinstruction a join tinstructionstock b on b.l_daily_instruction_no = a.l_daily_instruction_no and "
        "b.l_index_daily_modify = a.l_index_daily_modify left join tstockinfo c on c.vc_inter_code = b.vc_inter_code "
        "where a.l_daily_instruction_no = ?1 and a.l_index_daily_modify = ?2 and a.c_busin_class = 'D' and "
        "(?3 = 0 or b.l_basecombi_id = ?3) and (?4 = '' or b.vc_inter_code = ?4)"));
    s.bindAll({no, index, combiId, interCode});
    if (!s.step()) {
        refusal = QStringLiteral("指令[%1]不存在或不是债券分销指令").arg(no);
        return false;
    }
    // Columns are read by position, so any change to the select list must be mirrored in these
    // indexes. Text is trimmed because the statuses and the direction are compared with exact
    // one-letter literals later.
    line.fundId = s.integer(0);
    line.assetId = s.integer(1);
    line.combiId = s.integer(2);
    line.stockSerial = s.integer(3);
    line.instructionStatus = s.text(4).trimmed();
    line.executeStatus = s.text(5).trimmed();
    line.interCode = s.text(6).trimmed();
    line.direction = s.text(7).trimmed();
    line.investType = s.text(8).trimmed();
    line.currency = s.text(9).trimmed();
    line.amount = s.real(10);
    line.balance = s.real(11);
    line.dealtAmount = s.real(12);
    line.dealtBalance = s.real(13);
    line.settleDate = int(s.integer(14));
    return true;
}

// Grants on either of two layers suffice: layer '2' is matched on the asset unit, layer '3' on the
// combination. The refusal names the unit in both cases. It needs a line already filled by
// FindPrimaryLine.
bool MayTrade(Database& db, qint64 op, const PrimaryLine& line, QString& refusal)
{
    // The unit's trade right, or the combination's own.
    if (db.scalar(QStringLiteral("select 1 from topfundright where l_operator_no = ?1 and instr(vc_rights, '2') > 0 and "
                                 "((c_layer = '2' and l_asset_id = ?2) or (c_layer = '3' and l_combi_id = ?3))"),
                  {op, line.assetId, line.combiId})
            .isValid())
        return true;
    refusal = QStringLiteral("操作员[%1]没有资产单元[%2]的交易权限").arg(op).arg(line.assetId);
    return false;
}

// A missing row and a blank value both give the fallback. For parameter 10501 that fallback is
// "1", so the remainder limit in PrimaryMarketDeal applies only when the stored value is exactly
// "3". With "3", a line of 1000 with 700 dealt still takes 300 and refuses 301.
QString Param(Database& db, int no, const QString& fallback)
{
    const QVariant v = db.scalar(QStringLiteral("select vc_value from tsysparameter where l_serial_no = ?"), {no});
    return v.isValid() && !v.toString().trimmed().isEmpty() ? v.toString().trimmed() : fallback;
}

// Decides the sign of both bonds and cash in BookPrimaryDeal. Every direction other than J and K
// is treated as a sale there, so a new buying direction must be added here.
bool Buys(const QString& direction)
{
    return direction == QLatin1String("J") || direction == QLatin1String("K");
}

// The deal's line state from what the line has dealt: "1" nothing, "2" part, "3" all.
void KeepPrimaryDealStatus(Database& db, qint64 no, qint64 index, const PrimaryLine& line)
{
    // The figures are read again from the table, because the struct still holds the values from
    // before the booking. The caller must therefore update the dealt amount first and call this
    // afterwards.
    Statement s = db.prepare(QStringLiteral(
        "select coalesce(l_today_deal_amount, 0), l_amount from tinstructionstock where l_daily_instruction_no = ?1 and "
        "l_index_daily_modify = ?2 and l_basecombi_id = ?3 and vc_inter_code = ?4"));
    s.bindAll({no, index, line.combiId, line.interCode});
    if (!s.step())
        return;
    const double dealt = s.real(0), whole = s.real(1);
    s.reset();
    // The 1e-6 tolerance absorbs rounding in the summed doubles. On a line of 1000, a dealt 0
    // gives "1", 400 gives "2", and 999.9999999 gives "3" instead of staying partly dealt.
    const QString status = dealt <= 1e-6           ? QStringLiteral("1")
                           : dealt + 1e-6 >= whole ? QStringLiteral("3")
                                                   : QStringLiteral("2");
    // Both tables get the same status, so the instruction head agrees with its line. The table
    // names are fixed literals, which is why they can be put into the SQL text while the values
    // are bound.
    for (const char* table : {"tinstructionstock", "tinstruction"})
        db.run(QStringLiteral("update %1 set c_deal_execute_status = ? where l_daily_instruction_no = ? and "
                              "l_index_daily_modify = ?")
                   .arg(QLatin1String(table)),
               {status, no, index});
}

// The bonds and cash a deal moves; Sign -1 takes them back. A buy pays its balance less a fee
// kept off the payment (a positive fee), a sale receives its balance.
void BookPrimaryDeal(Database& db, const PrimaryLine& line, double amount, double balance, double fee, int sign)
{
    // Positive units add to the position. Selling 1000 with sign 1 gives -1000, and taking that
    // sale back with sign -1 gives +1000.
    const double units = (Buys(line.direction) ? amount : -amount) * sign;
    // The usable amount is floored at zero while the current amount is not, so the two can move by
    // different amounts when a reduction exceeds what is usable.
    db.run(QStringLiteral("update tunitstock set l_current_amount = l_current_amount + ?1, l_usable_amount = "
                          "max(0, l_usable_amount + ?1) where l_basecombi_id = ?2 and vc_inter_code = ?3 and "
                          "c_invest_type = ?4"),
           {units, line.combiId, line.interCode, line.investType});
    // The change count belongs to the update just above, so no other statement may come between
    // them. A position row is created only for an increase; its current and usable amounts both
    // start at the units booked, and its market, report code and stock type come from tstockinfo.
    if (db.changes() == 0 && units > 0)
        db.run(QStringLiteral(
                   "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, "
                   "c_market_no, vc_report_code, vc_stockholder_id, c_invest_type, c_position_direction, c_stock_type, "
                   "l_begin_amount, l_current_amount, l_usable_amount) "
                   "select (select coalesce(max(l_unit_id), 0) + 1 from tunitstock), ?1, ?2, ?3, ?4, s.vc_inter_code, "
                   "s.c_market_no, s.vc_report_code, coalesce((select h.vc_stockholder_id from tstockholder h where "
                   "h.l_fund_id = ?2 and h.c_market_no = s.c_market_no limit 1), ''), ?5, '1', s.c_stock_type, 0, ?6, ?6 "
                   "from tstockinfo s where s.vc_inter_code = ?7 limit 1"),
               {Today(), line.fundId, line.assetId, line.combiId, line.investType, units, line.interCode});
    // A buy with a balance of 100000 and a fee of 50 gives -99950, while a negative fee counts as
    // 0 and leaves -100000. A sale gives the full balance whatever the fee. Taking a deal back
    // needs the same balance and fee as its booking, or the cash will not return to its former
    // level.
    const double net = Buys(line.direction) ? -(balance - std::max(fee, 0.0)) : balance;
    db.run(QStringLiteral("update tassetday set en_current_cash = en_current_cash + ? where l_asset_id = ? and "
                          "vc_currency_no = ?"),
           {net * sign, line.assetId, line.currency});
}

// Who the deal is booked for: the caller himself, or the maker of a deal review the caller
// passes, which needs a pending review of that maker on the line; the review right is menu
// 1530's "1" or the confirmation desk's (1634) "2", and a maker passes his own review only with 30301 "1".
qint64 PrimaryDealOperator(Database& db, const ServiceRequest& req, const otc::IN_PRIMARYMARKETDEAL& d, QString& refusal)
{
    // Passing 0 here asks for the caller himself; the operator number in the request is weighed
    // separately below.
    const qint64 caller = servicekit::ActingOperator(db, req, 0, refusal);
    // A request naming nobody, or naming the caller, is a direct deal and needs no review. A
    // result of 0 means the refusal is already set.
    if (caller == 0 || d.l_operator_no == 0 || d.l_operator_no == caller)
        return caller;
    // The maker's review must still be waiting, status '1' or '5', on exactly the combination and
    // code in the request. This only proves that one exists; PrimaryMarketDeal picks the actual
    // row later.
    const bool pending =
        db.scalar(QStringLiteral("select 1 from tcheckoutconfirm where c_busin_class = 'D' and l_daily_instruction_no = ?1 "
                                 "and l_index_daily_modify = ?2 and l_basecombi_id = ?3 and vc_inter_code = ?4 and "
                                 "l_input_operator = ?5 and c_check_status in ('1', '5')"),
                  {d.l_daily_instruction_no, d.l_index_daily_modify, d.l_basecombi_id, d.vc_inter_code.trimmed(),
                   d.l_operator_no})
            .isValid();
    const bool reviewer = db.scalar(QStringLiteral("select 1 from topmenurights where l_operator_no = ? and "
                                                   "((vc_menu_no = '1530' and instr(vc_menu_rights, '1') > 0) or "
                                                   "(vc_menu_no = '1634' and instr(vc_menu_rights, '2') > 0))"),
                                    {caller})
                              .isValid();
    // Both failures share one message, so a caller without the review right is not told whether a
    // review is waiting.
    if (!pending || !reviewer) {
        refusal = QStringLiteral("没有操作员[%1]待复核的成交记录").arg(d.l_operator_no);
        return 0;
    }
    // The maker's number is returned, not the reviewer's. PrimaryMarketDeal compares it with the
    // caller to recognise a review pass, and stores it as the deal's operator.
    return d.l_operator_no;
}

// Reply form for requests that came as tag text. The message is substituted last, so a percent
// sign followed by a digit inside it is not taken for a placeholder.
ServiceReply TagReply(int code, const QString& message)
{
    return ServiceReply::string(
        GbkEncode(QStringLiteral("<ErrCode>%1</ErrCode><ErrMsg>%2</ErrMsg>").arg(code).arg(message)));
}

// What to take back, in one shape for both request formats. PrimaryMarketDealRollback fills it by
// position, so the order of the fields must match its two initialiser lists.
struct RollbackKey {
    qint64 date = 0, no = 0, index = 0, combiId = 0, operatorNo = 0;
    QString investType;
    // One deal of the line; 0 all of the day's.
    qint64 confirmNo = 0;
};

// 0 done, else the code with the refusal in Error.
int RollBack(Database& db, const ServiceRequest& req, const RollbackKey& k, QString& error)
{
    // The operator named in the request is handed over for checking against the connection, and
    // the trade right below is tested on the operator that comes back.
    const qint64 op = servicekit::ActingOperator(db, req, k.operatorNo, error);
    if (op == 0)
        return 1;
    PrimaryLine line;
    if (!FindPrimaryLine(db, k.no, k.index, k.combiId, QString(), line, error) || !MayTrade(db, op, line, error))
        return 2;
    // A line with nothing dealt is refused before its deals are looked up; this is code 3, while a
    // dealt line without matching rows ends in code 4.
    if (line.executeStatus == QLatin1String("1")) {
        error = QStringLiteral("指令%1该条指令成交状态不对,不能按指令回溯").arg(k.no);
        return 3;
    }
    const qint64 date = k.date != 0 ? k.date : Today();
    // These filters mirror the constants PrimaryMarketDeal writes: class 'D', c_busin_pro_type '2'
    // and c_status '1'. Changing them on one side only would leave booked deals that cannot be
    // found here.
    Statement s = db.prepare(QStringLiteral(
        "select l_confirm_no, en_amount, en_balance, en_fee from toutconfirm where l_date = ?1 and "
        "l_daily_instruction_no = ?2 and l_index_daily_modify = ?3 and l_basecombi_id = ?4 and c_busin_class = 'D' and "
        "c_busin_pro_type = '2' and c_status = '1' and (?5 = '' or c_invest_type = ?5) and (?6 = 0 or l_confirm_no = ?6)"));
    s.bindAll({date, k.no, k.index, line.combiId, k.investType, k.confirmNo});
    struct Deal {
        qint64 confirmNo;
        double amount, balance, fee;
    };
    // The deals are collected first and the statement is reset before any update, because the loop
    // below changes the same table and the very column this query filters on.
    std::vector<Deal> deals;
    while (s.step())
        deals.push_back({s.integer(0), s.real(1), s.real(2), s.real(3)});
    s.reset();
    if (deals.empty()) {
        error = QStringLiteral("没有当日的成交确认记录可供回溯！");
        return 4;
    }
    for (const Deal& d : deals) {
        // Status '2' takes the row out of the query above, so repeating the rollback finds no deal
        // and cannot return the bonds and cash twice.
        db.run(QStringLiteral("update toutconfirm set c_status = '2' where l_date = ? and l_confirm_no = ?"),
               {date, d.confirmNo});
        // The line's figures drop by this deal alone and stop at zero. With 400 and 600 dealt on a
        // line of 1000, taking back the 400 leaves 600, which the status step after the loop turns
        // into "2".
        db.run(QStringLiteral("update tinstructionstock set l_today_deal_amount = max(0, l_today_deal_amount - ?1), "
                              "en_today_deal_balance = max(0, en_today_deal_balance - ?2) where "
                              "l_daily_instruction_no = ?3 and l_index_daily_modify = ?4 and l_basecombi_id = ?5 and "
                              "vc_inter_code = ?6"),
               {d.amount, d.balance, k.no, k.index, line.combiId, line.interCode});
        // Uses the amounts stored with the deal, not anything from the request, so the reversal
        // mirrors what was booked.
        BookPrimaryDeal(db, line, d.amount, d.balance, d.fee, -1);
    }
    // A whole line voids all its reviews; one deal the passed review that it was booked for.
    if (k.confirmNo == 0)
        db.run(QStringLiteral("update tcheckoutconfirm set c_check_status = '4' where l_date = ?1 and "
                              "l_daily_instruction_no = ?2 and l_index_daily_modify = ?3 and l_basecombi_id = ?4 and "
                              "c_busin_class = 'D' and (?5 = '' or c_invest_type = ?5)"),
               {date, k.no, k.index, line.combiId, k.investType});
    else
        db.run(QStringLiteral("update tcheckoutconfirm set c_check_status = '4' where l_date = ?1 and "
                              "l_daily_instruction_no = ?2 and l_index_daily_modify = ?3 and l_basecombi_id = ?4 and "
                              "c_busin_class = 'D' and l_busin_confirm_no = ?5 and c_check_status = '2'"),
               {date, k.no, k.index, line.combiId, k.confirmNo});
    // Runs once after the loop, since the status depends on what remains when all selected deals
    // are gone.
    KeepPrimaryDealStatus(db, k.no, k.index, line);
    return 0;
}

}  // namespace

// Books one deal: settle who it is for, check line, right and status, take over a review's figures
// if there is one, check the amounts, then write. The confirmation row, the review, the line and
// the holdings are written in one transaction, and every refusal returns before the first of these
// writes.
ServiceReply PrimaryMarketDeal(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    in.First();
    otc::IN_PRIMARYMARKETDEAL d;
    ReadRowToObject(&in, &d);
    Database& db = office.database();
    // Opened before the checks, so that the line and review are read in the same transaction that
    // later changes them.
    Transaction tx(db);
    const qint64 op = PrimaryDealOperator(db, req, d, error);
    if (op == 0)
        return ServiceReply::failure(1, error);
    PrimaryLine line;
    if (!FindPrimaryLine(db, d.l_daily_instruction_no, d.l_index_daily_modify, d.l_basecombi_id, d.vc_inter_code.trimmed(),
                         line, error))
        return ServiceReply::failure(2, error);
    // The trade right is tested on the caller rather than on op, so a reviewer needs it himself
    // even though the deal is booked under the maker's number.
    const qint64 caller = servicekit::CallerOperator(db, req);
    if (!MayTrade(db, caller, line, error))
        return ServiceReply::failure(3, error);
    // Execute status "1" or "2" means that something may still be dealt; a line already at "3" is
    // refused here, whatever parameter 10501 says.
    if ((line.instructionStatus != QLatin1String("1") && line.instructionStatus != QLatin1String("4")) ||
        (line.executeStatus != QLatin1String("1") && line.executeStatus != QLatin1String("2")))
        return ServiceReply::failure(4, QStringLiteral("该条指令状态不对,不能执行确认"));
    // A reviewer's pass books the review's own figures, never the request's: the maker's waiting
    // review of the line the pass names, the nearest in amount, the oldest first.
    qint64 review = 0;
    // The two numbers differ only when PrimaryDealOperator accepted a review pass. On a direct
    // deal review stays 0 and the request's figures are kept.
    if (op != caller) {
        // The request's amount only serves to choose among several waiting reviews. With reviews
        // of 500 and 800 waiting and 790 requested, the 800 one is taken, and 800 is what gets
        // booked. A review that already names a deal is excluded, so it cannot be booked a second
        // time.
        Statement r = db.prepare(QStringLiteral(
            "select rowid, en_amount, en_balance, en_price, en_fee from tcheckoutconfirm where c_busin_class = 'D' and "
            "l_daily_instruction_no = ?1 and l_index_daily_modify = ?2 and l_basecombi_id = ?3 and vc_inter_code = ?4 "
            "and l_input_operator = ?5 and c_check_status in ('1', '5') and coalesce(l_busin_confirm_no, 0) = 0 order by "
            "abs(en_amount - ?6), l_confirm_no limit 1"));
        r.bindAll({d.l_daily_instruction_no, d.l_index_daily_modify, line.combiId, line.interCode, op, d.en_amount});
        if (!r.step())
            return ServiceReply::failure(2, QStringLiteral("没有操作员[%1]待复核的成交记录").arg(op));
        // The rowid pins this exact review for the update after the insert. Balance, price and fee
        // are replaced together with the amount so that the four stay consistent.
        review = r.integer(0);
        d.en_amount = r.real(1);
        d.en_balance = r.real(2);
        d.en_price = r.real(3);
        d.en_fee = r.real(4);
    }
    // NaN and infinity fail the finite test. This runs after the review's figures have been taken
    // over, so they are held to the same limits as a request's. Fee and price need only be finite:
    // zero or negative values pass.
    const auto bounded = [](double v) { return std::isfinite(v) && v > 0 && v < 1e16; };
    if (!bounded(d.en_amount) || !bounded(d.en_balance) || !std::isfinite(d.en_fee) || !std::isfinite(d.en_price))
        return ServiceReply::failure(5, QStringLiteral("成交数量/成交金额必须大于0！"));
    // The remainder control of 10501 "3" holds here too: more than the line still allows is refused.
    if (Param(db, 10501, QStringLiteral("1")) == QLatin1String("3") && d.en_amount > line.amount - line.dealtAmount + 1e-6)
        return ServiceReply::failure(6, QStringLiteral("成交数量不得大于指令剩余数量"));
    // Drawn ahead of the insert because both the confirmation row and the passed review carry it,
    // and a later rollback of a single deal finds both through it.
    const qint64 confirmNo = servicekit::NextSerial(db, "seqoutdealno");
    // Taken once, so the dates in the confirmation row and the review's check date agree even if
    // midnight passes during the booking.
    const int today = Today();
    // Fund, combination, invest type, code and direction come from the stored line, not from the
    // request. Values are bound by position, so a new column needs its place in the column list,
    // the values and the bindings alike. The fee ratio is stored without its sign, the fee with
    // it, and a direction other than J, K or L gets business flag 0.
    db.run(
        QStringLiteral(
            "insert into toutconfirm (l_date, l_confirm_no, l_execconfirm_no, l_batch_serial_no, l_daily_instruction_no, "
            "l_index_daily_modify, l_fund_id, l_basecombi_id, c_invest_type, vc_inter_code, c_market_no, "
            "c_entrust_direction, en_balance, en_amount, en_price, en_fee, en_fee_ratio, l_rival_id, c_settle_type, "
            "vc_stockholder_id, vc_seat_id, l_operator_no, l_confirm_date, l_time, l_deal_date, l_settle_date, "
            "l_trade_date, c_deal_status, c_status, c_busin_pro_type, c_busin_class, l_busin_flag) "
            "values (?, ?, 0, 0, ?, ?, ?, ?, ?, ?, '5', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '3', '1', '2', 'D', ?)"),
        {today,
         confirmNo,
         d.l_daily_instruction_no,
         d.l_index_daily_modify,
         line.fundId,
         line.combiId,
         line.investType,
         line.interCode,
         line.direction,
         d.en_balance,
         d.en_amount,
         d.en_price,
         d.en_fee,
         std::fabs(d.en_fee_ratio),
         d.l_rival_id,
         d.c_settle_type.trimmed(),
         d.vc_stockholder_id.trimmed(),
         d.vc_seat_id.trimmed(),
         op,
         today,
         NowTime(),
         today,
         line.settleDate,
         today,
         line.direction == QLatin1String("J")   ? 40335
         : line.direction == QLatin1String("K") ? 40321
         : line.direction == QLatin1String("L") ? 40333
                                                : 0});
    // The review is passed with its booking and names the deal, so that tracing the deal back
    // voids it.
    if (review != 0)
        db.run(QStringLiteral("update tcheckoutconfirm set l_busin_confirm_no = ?1, c_check_status = '2', "
                              "l_check_operator = ?2, l_check_date = ?3 where rowid = ?4"),
               {confirmNo, caller, today, review});
    // The coalesce matters for the first deal of a line: adding to a null would leave the sum
    // null, and the status step below would then read it as nothing dealt.
    db.run(QStringLiteral("update tinstructionstock set l_today_deal_amount = coalesce(l_today_deal_amount, 0) + ?1, "
                          "en_today_deal_balance = coalesce(en_today_deal_balance, 0) + ?2 where "
                          "l_daily_instruction_no = ?3 and l_index_daily_modify = ?4 and l_basecombi_id = ?5 and "
                          "vc_inter_code = ?6"),
           {d.en_amount, d.en_balance, d.l_daily_instruction_no, d.l_index_daily_modify, line.combiId, line.interCode});
    // Must follow the update above, since it reads the new dealt amount back from the table.
    KeepPrimaryDealStatus(db, d.l_daily_instruction_no, d.l_index_daily_modify, line);
    BookPrimaryDeal(db, line, d.en_amount, d.en_balance, d.en_fee, 1);
    tx.commit();
    return ServiceReply::carray(servicekit::ErrReply(0, QString()));
}

// Turns either request format into one RollbackKey, runs RollBack, and answers in the format the
// request came in. Commit is reached only on code 0.
ServiceReply PrimaryMarketDealRollback(BackOffice& office, const ServiceRequest& req)
{
    Database& db = office.database();
    RollbackKey k;
    // Kept for the whole call, since each reply after the parsing also depends on it.
    const bool tagText = req.bufferType == "STRING";
    if (tagText) {
        const TkwPackage in = TkwPackage::CreateFromText(GbkDecode(req.data));
        // Numbers are checked before conversion because toLongLong turns unreadable text into 0,
        // and 0 has a meaning here: today for the date, any combination for the combination.
        if (QString error; !servicekit::NumbersParse(in, error))
            return TagReply(-1, error);
        const auto tag = [&](const char* name) {
            QString v;
            in.GetValue(QString::fromLatin1(name), v);
            return v.trimmed();
        };
        // Tag text sets no deal number, so confirmNo keeps its default of 0 and this form takes
        // back all matching deals of the line.
        k = {tag("l_date").toLongLong(),
             tag("l_daily_instruction_no").toLongLong(),
             tag("l_index_daily_modify").toLongLong(),
             tag("l_basecombi_id").toLongLong(),
             tag("l_operator_no").toLongLong(),
             tag("c_invest_type")};
    } else {
        TBiz2Unpacker in;
        QString error;
        if (!servicekit::OpenRecordRequest(req, in, error))
            return ServiceReply::failure(-1, error);
        in.First();
        otc::IN_PRIMARYMARKETDEALRB d;
        ReadRowToObject(&in, &d);
        // Only the record form can name a single deal, through l_confirm_no; 0 there again means
        // all of them.
        k = {d.l_date,        d.l_daily_instruction_no,  d.l_index_daily_modify, d.l_basecombi_id,
             d.l_operator_no, d.c_invest_type.trimmed(), d.l_confirm_no};
    }
    Transaction tx(db);
    QString error;
    const int code = RollBack(db, req, k, error);
    // The same refusal has opposite signs in the two formats: a line with nothing dealt is -3 in
    // tag text and 3 in a record reply.
    if (code != 0)
        return tagText ? TagReply(-code, error) : ServiceReply::failure(code, error);
    tx.commit();
    return tagText ? TagReply(0, QString()) : ServiceReply::carray(servicekit::ErrReply(0, QString()));
}

// Tells whether a rollback request belongs to this file's handler. It only reads, and it unpacks
// the request itself, so the handler can parse it again from the start.
bool IsPrimaryMarketRollback(BackOffice& office, const ServiceRequest& req)
{
    // Tag text is accepted without looking at its content; a wrong instruction is refused later,
    // by FindPrimaryLine.
    if (req.bufferType == "STRING")
        return true;
    TBiz2Unpacker in;
    QString error;
    // An unreadable record counts as not belonging here, and its error text is dropped.
    if (!servicekit::OpenRecordRequest(req, in, error))
        return false;
    in.First();
    otc::IN_PRIMARYMARKETDEALRB d;
    ReadRowToObject(&in, &d);
    // A record qualifies only without an execution confirmation number and with an instruction of
    // class 'D'. The number is tested first, so a record that carries one costs no query.
    return d.l_execconfirm_no == 0 &&
           office.database()
               .scalar(QStringLiteral("select 1 from tinstruction where l_daily_instruction_no = ? and "
                                      "l_index_daily_modify = ? and c_busin_class = 'D'"),
                       {d.l_daily_instruction_no, d.l_index_daily_modify})
               .isValid();
}
