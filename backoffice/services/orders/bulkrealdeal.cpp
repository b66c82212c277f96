// "svc_realdeal" for the deals of the deal windows. A bulk-trade deal (class "E") agreed outside
// the exchange: the caller's
// own reported or partly dealt entrust, found by its report serial, takes a deal of at most
// what is left of it, under a deal number no deal of today carries yet. The deal is written
// with its fees, the entrust ("6" or "7"), its instruction line, the position and the unit's
// cash follow, and one pending settlement waits for its cash transfer. Pushed as 1003 and 1016.
// A fixed-income deal (class "I") is recorded on the caller's own live line instead, in lots of
// ten units (the line and the position count units), under a deal number unused today and at
// most what is left of the line; its settlement waits for a transfer only while 60254 is on.

#include "backoffice/services/orders/orderbook.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/feeschedule.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/bankdealinterface.h"
#include "framework/data/middleware/layouts/pushinterface.h"

#include <QVariant>

#include <cmath>
#include <span>

ServiceReply BulkRealDeal(BackOffice& office, const ServiceRequest& req, const bank::TIN_REALDEAL& d);
ServiceReply FixedIncomeRealDeal(BackOffice& office, const ServiceRequest& req, const bank::TIN_REALDEAL& d);
// Expects op to be resolved already: it runs no operator check of its own beyond matching the
// line's owner. dealOut may be null and is written only once the deal is committed.
ServiceReply FixedIncomeRealDealAs(BackOffice& office, qint64 op, const bank::TIN_REALDEAL& d, qint64* dealOut);

namespace {

using servicekit::NowTime;
using servicekit::Today;

// What both kinds of deal hand to BookDeal and PublishDeal. A bulk deal fills it from the entrust
// row; a fixed-income deal fills it from the instruction line and the request, so serial, status,
// amount, dealt and cancelled keep their defaults there.
struct Entrust {
    qint64 serial = 0, fundId = 0, assetId = 0, combiId = 0, instruction = 0, index = 0;
    QString status, interCode, direction, market, holder, seat, launchFlag, investType, stockType;
    double amount = 0, dealt = 0, cancelled = 0, dealtBalance = 0;
    bool buy = true;
};

// Has to run after the commit, because desks act on what it says. One packed row goes out twice,
// once under the asset's filter and once under the operator's. The status is the entrust's new
// one, or empty for a fixed-income deal, which has no entrust.
void PublishDeal(BackOffice& office, const Entrust& e, qint64 deal, qint64 op, double amount, double price, double fee,
                 const QString& status)
{
    pushes::TPUSH_REALDEAL row;
    row.l_date = Today();
    row.l_daily_instruction_no = int(e.instruction);
    row.l_index_daily_modify = int(e.index);
    row.l_entrust_serial_no = int(e.serial);
    row.l_realdeal_serial_no = int(deal);
    row.l_fund_id = int(e.fundId);
    row.l_asset_id = int(e.assetId);
    row.l_business_time = NowTime();
    row.l_operator_no = int(op);
    row.l_deal_amount = int(amount);
    row.en_deal_price = price;
    row.en_fee_total = fee;
    row.c_entrust_status = status;
    row.vc_inter_code = e.interCode;
    row.c_entrust_direction = e.direction;
    row.c_launch_flag = e.launchFlag;
    TBiz2Packer out;
    out.BeginPack();
    PackObjectRows(&out, std::span<const pushes::TPUSH_REALDEAL>(&row, 1), 4);
    // Packed once, so both subscriptions receive identical bytes.
    const QByteArray body = servicekit::Bytes(out);
    office.publish(QString(pushes::kRealDeal), pushes::AssetFilter(e.assetId), body);
    office.publish(QString(pushes::kRealDeal), pushes::OperatorFilter(op), body);
}

// The deal's position, the unit's cash and the pending settlement its cash transfer is made
// from (CashStatus '1' to be made, '0' none).
void BookDeal(Database& db, const Entrust& e, qint64 deal, double amount, double money, double fee, bool repo, qint64 Rival,
              const QString& BusinClass, const QString& CashStatus)
{
    const int today = Today();
    // A repo leaves no holding in the security, so it skips tunitstock altogether; its cash and
    // its pending settlement below are still written.
    if (!repo) {
        // A position is one row per combination, security, holder and invest type. A different
        // holder or invest type on the deal therefore opens or moves a different row, even for the
        // same security.
        const QVariant unit = db.scalar(
            QStringLiteral("select l_unit_id from tunitstock where l_basecombi_id = ?1 and vc_inter_code = ?2 and "
                           "vc_stockholder_id = ?3 and c_invest_type = ?4 and c_position_direction = '1'"),
            {e.combiId, e.interCode, e.holder, e.investType});
        // A buy raises the current amount but leaves l_usable_amount alone, while a sale lowers
        // both and stops the usable amount at 0: selling 500 from 1000 held with 300 usable leaves
        // 500 and 0. Cost grows by money plus fee on a buy and falls by money less fee on a sale.
        if (unit.isValid())
            db.run(e.buy ? QStringLiteral("update tunitstock set l_current_amount = l_current_amount + ?1, "
                                          "l_buy_amount = l_buy_amount + ?1, en_buy_balance = en_buy_balance + ?2, "
                                          "en_buy_fee = en_buy_fee + ?3, en_current_cost = en_current_cost + ?2 + ?3, "
                                          "l_max_realdeal_serial_no = ?4 where l_unit_id = ?5")
                         : QStringLiteral("update tunitstock set l_current_amount = l_current_amount - ?1, "
                                          "l_usable_amount = max(l_usable_amount - ?1, 0), l_sale_amount = "
                                          "l_sale_amount + ?1, en_sale_balance = en_sale_balance + ?2, en_sale_fee = "
                                          "en_sale_fee + ?3, en_current_cost = en_current_cost - ?2 + ?3, "
                                          "l_max_realdeal_serial_no = ?4 where l_unit_id = ?5"),
                   {amount, money, fee, deal, unit});
        else if (e.buy)
            db.run(QStringLiteral(
                       "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                       "vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, "
                       "c_position_direction, c_stock_type, l_current_amount, l_buy_amount, en_buy_balance, "
                       "en_buy_fee, en_current_cost, l_max_realdeal_serial_no) select coalesce(max(l_unit_id), 0) + "
                       "1, ?1, ?2, ?3, ?4, ?5, ?6, (select vc_report_code from tstockinfo where vc_inter_code = ?5), "
                       "?7, ?8, ?9, '1', ?10, ?11, ?11, ?12, ?13, ?12 + ?13, ?14 from tunitstock"),
                   {today, e.fundId, e.assetId, e.combiId, e.interCode, e.market, e.holder, e.seat, e.investType,
                    e.stockType, amount, money, fee, deal});
    }
    // The fee makes a buy dearer and a sale smaller: 10000 of money with a fee of 15 gives -10015
    // or 9985. The settlement row below stores the size without the sign and carries the side in
    // c_cash_direction, "2" for a buy and "1" for a sale.
    const double cash = e.buy ? -(money + fee) : money - fee;
    // Cash is kept per asset and currency. The currency is the security's own, and CNY stands in
    // when the security is not in tstockinfo or has no currency there.
    db.run(QStringLiteral("update tassetday set en_current_cash = en_current_cash + ?1 where l_asset_id = ?2 and "
                          "vc_currency_no = coalesce((select vc_currency_no from tstockinfo where vc_inter_code = ?3), "
                          "'CNY')"),
           {cash, e.assetId, e.interCode});
    // The money settles later; its cash transfer is made from this row.
    db.run(QStringLiteral("insert into tpendsettle (l_serial_no, l_date, vc_original_no, l_busin_flag, l_fund_id, "
                          "l_basecombi_id, en_settle_balance, c_cash_direction, c_entrust_direction, c_market_no, "
                          "l_trade_date, c_status, c_busin_class, c_cash_status, l_trade_rival_no, vc_inter_code, "
                          "vc_stockholder_id, en_fee_total) select coalesce(max(l_serial_no), 0) + 1, ?1, ?2, 0, ?3, "
                          "?4, ?5, ?6, ?7, ?8, ?1, '1', ?13, ?14, ?9, ?10, ?11, ?12 from tpendsettle"),
           {today, QString::number(deal), e.fundId, e.combiId, std::abs(cash),
            e.buy ? QStringLiteral("2") : QStringLiteral("1"), e.direction, e.market, Rival, e.interCode, e.holder, fee,
            BusinClass, CashStatus});
}

}  // namespace

// Checks run from cheap to specific, each with its own error number from 1 to 7, and nothing is
// written until all have passed. The writes then share one transaction, and the pushes follow it.
ServiceReply BulkRealDeal(BackOffice& office, const ServiceRequest& req, const bank::TIN_REALDEAL& d)
{
    // Lives outside the transaction's block because it is published at the very end, after the
    // commit; a refusal returns before that point.
    orderbook::InstructionFigureCollector figures;
    Database& db = office.database();
    Entrust e;
    qint64 op = 0, deal = 0;
    double fee = 0;
    const double amount = d.l_business_amount, price = d.en_business_price;
    {
        // Covers the checks as well as the writes, so the duplicate lookup, the amount left and
        // the new totals belong to the same unit of work as the rows written from them.
        Transaction tx(db);
        QString error;
        // Zero means the request may not act as this operator, and error then holds the text for
        // the caller.
        op = servicekit::ActingOperator(db, req, d.l_operator_no, error);
        if (op == 0)
            return ServiceReply::failure(1, error);
        // Trimmed before the emptiness check, the lookup and the insert alike: a number of spaces
        // counts as missing, and " A12 " collides with "A12".
        const QString dealNo = d.vc_deal_no.trimmed();
        if (dealNo.isEmpty())
            return ServiceReply::failure(2, QStringLiteral("外部成交编号未输入或输入不符合要求的字符！"));
        // The dialog looks the number up first; two traders typing it at once meet here.
        if (db.scalar(QStringLiteral("select 1 from trealdeal where vc_deal_no = ? and l_deal_date = ?"), {dealNo, Today()})
                .isValid())
            return ServiceReply::failure(3, QStringLiteral("成交编号已被使用，请尝试其他成交编号。"));
        // The left joins keep an entrust whose security or direction is missing from the master
        // tables; the coalesced defaults then apply, stock type "0" and direction "1". If several
        // entrusts share the report serial, the one with the highest entrust serial is taken.
        Statement s = db.prepare(QStringLiteral(
            "select e.l_entrust_serial_no, e.l_fund_id, e.l_asset_id, e.l_basecombi_id, e.l_daily_instruction_no, "
            "e.l_index_daily_modify, e.c_entrust_status, e.vc_inter_code, e.c_entrust_direction, e.c_market_no, "
            "coalesce(e.vc_stockholder_id, ''), coalesce(e.vc_report_seat, ''), coalesce(e.c_launch_flag, ''), "
            "coalesce(e.c_invest_type, '1'), coalesce(s.c_stock_type, '0'), e.l_entrust_amount, e.l_deal_amount, "
            "coalesce(e.l_cancel_amount, 0), coalesce(e.en_deal_balance, 0), coalesce(t.c_stock_direction, '1') "
            "from tentrusts e left join tstockinfo s on s.vc_inter_code = e.vc_inter_code "
            "left join tentrustdirection t on t.c_entrust_direction = e.c_entrust_direction "
            "where e.l_report_serial_no = ?1 and e.l_operator_no = ?2 and e.c_busin_class = 'E' "
            "order by e.l_entrust_serial_no desc limit 1"));
        s.bindAll({d.l_report_id, op});
        // Someone else's entrust and one that does not exist give the same answer, since the
        // operator is part of the search.
        if (!s.step())
            return ServiceReply::failure(4, QStringLiteral("没有本人的该笔大宗交易委托"));
        e.serial = s.integer(0);
        e.fundId = s.integer(1);
        e.assetId = s.integer(2);
        e.combiId = s.integer(3);
        e.instruction = s.integer(4);
        e.index = s.integer(5);
        e.status = s.text(6).trimmed();
        e.interCode = s.text(7);
        e.direction = s.text(8).trimmed();
        e.market = s.text(9);
        e.holder = s.text(10).trimmed();
        e.seat = s.text(11).trimmed();
        e.launchFlag = s.text(12);
        e.investType = s.text(13);
        e.stockType = s.text(14);
        e.amount = s.real(15);
        e.dealt = s.real(16);
        e.cancelled = s.real(17);
        e.dealtBalance = s.real(18);
        // Only a stock direction of "2" makes a sale; any other value, the default included, books
        // as a buy.
        e.buy = s.text(19).trimmed() != QLatin1String("2");
        s.reset();
        // An entrust that has reached "7" is refused here, so a finished one cannot take a further
        // deal.
        if (e.status != QLatin1String("4") && e.status != QLatin1String("6"))
            return ServiceReply::failure(5, QStringLiteral("委托状态不对,不能成交确认"));
        // Cancelled shares can no longer be dealt: of 1000 entrusted, with 300 dealt and 200
        // cancelled, 500 are left.
        const double left = e.amount - e.dealt - e.cancelled;
        // The finite test is needed because NaN compares false with everything: it would pass both
        // the <= 0 test and the comparison with what is left, and end up in the cash and position
        // sums.
        if (!std::isfinite(amount) || amount <= 0 || !std::isfinite(price) || price <= 0)
            return ServiceReply::failure(6, QStringLiteral("成交数量或价格无效"));
        // The margin of 1e-6 absorbs rounding in the doubles, so a deal of exactly the remainder
        // is not refused.
        if (amount > left + 1e-6)
            return ServiceReply::failure(
                7, QStringLiteral("成交数量[%1]大于委托未成交数量[%2]").arg(amount, 0, 'f', 2).arg(left, 0, 'f', 2));

        // A repo's money is its face: 100 a piece.
        const bool repo = e.direction.size() == 1 && QStringLiteral("5678").contains(e.direction);
        // Price plays no part for a repo: 50 pieces give 5000 whatever the rate, while 50 shares
        // at 8 give 400. The length test above matters because contains() is true for an empty
        // string and for a run such as "56".
        const double money = repo ? amount * 100 : amount * price;
        // The three fees are charged on the same money, so a repo pays them on its face value.
        // They are stored separately in the deal row, and their sum goes to the position, the
        // cash, the settlement and the push.
        const double commission = ScheduledFee(db, QStringLiteral("1"), e.fundId, e.market, e.stockType, e.direction,
                                               e.interCode, money);
        const double stamp = ScheduledFee(db, QStringLiteral("2"), e.fundId, e.market, e.stockType, e.direction, e.interCode,
                                          money);
        const double transfer = ScheduledFee(db, QStringLiteral("9"), e.fundId, e.market, e.stockType, e.direction,
                                             e.interCode, money);
        fee = commission + stamp + transfer;
        const int today = Today(), now = NowTime();
        // This is the internal deal number, distinct from the typed dealNo. The position's
        // l_max_realdeal_serial_no, the settlement's vc_original_no and the push all refer to the
        // deal by it.
        deal = servicekit::NextSerial(db, "seqrealdealserialno");
        // The placeholders are positional, so the bound list has to keep the column order; c_valid
        // and c_busin_class are literals and take no binding. The security code is bound twice,
        // the last time to look up the report code. A request without a positive time gets the
        // current one.
        db.run(QStringLiteral(
                   "insert into trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, "
                   "en_deal_amount, en_deal_price, l_deal_date, l_deal_time, l_entrust_serial_no, l_asset_id, "
                   "c_launch_flag, l_operator_no, l_daily_instruction_no, l_index_daily_modify, l_entrust_amount, "
                   "en_fee_yj, en_fee_yh, en_fee_gh, en_fee_total, c_valid, vc_stockholder_id, c_busin_class, vc_deal_no, "
                   "l_report_serial_no, vc_report_seat, c_market_no, vc_report_code) values (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                   "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1', ?, 'E', ?, ?, ?, ?, (select vc_report_code from tstockinfo "
                   "where vc_inter_code = ?))"),
               {deal,        e.fundId,      e.combiId,
                e.interCode, e.direction,   amount,
                price,       today,         d.l_business_time > 0 ? d.l_business_time : now,
                e.serial,    e.assetId,     e.launchFlag,
                op,          e.instruction, e.index,
                e.amount,    commission,    stamp,
                transfer,    fee,           e.holder,
                dealNo,      d.l_report_id, e.seat,
                e.market,    e.interCode});
        // Complete means that dealt and cancelled together cover the entrust: with 1000 entrusted,
        // 200 cancelled and 300 dealt before, a deal of 500 gives "7" and one of 400 gives "6".
        const double totalDeal = e.dealt + amount;
        const QString status = totalDeal + e.cancelled >= e.amount - 1e-6 ? QStringLiteral("7") : QStringLiteral("6");
        // Kept in e because the push is made after this block, where the local status is gone.
        e.status = status;
        // Writes whole new totals, not increments, so they are right only while the values read
        // above are still the row's current ones.
        db.run(QStringLiteral("update tentrusts set l_deal_amount = ?1, en_deal_balance = ?2, EN_BUSIN_BALANCE = ?2, "
                              "c_entrust_status = ?3 where l_entrust_serial_no = ?4"),
               {totalDeal, e.dealtBalance + money, status, e.serial});
        // Stays before the commit, so that the instruction line never shows a deal that was not
        // booked.
        orderbook::KeepInstructionLine(db, e.instruction, e.index, e.combiId, e.interCode, e.direction, 0, 0, amount, money);
        BookDeal(db, e, deal, amount, money, fee, repo, d.l_trade_rival_no, QStringLiteral("E"), QStringLiteral("1"));
        tx.commit();
    }
    // Reached only after the commit, so no desk hears of a deal that a failed write would have
    // undone.
    PublishDeal(office, e, deal, op, amount, price, fee, e.status);
    figures.Publish(office);
    return ServiceReply::carray(servicekit::ErrReply(0, QString()));
}

// The direct way in: it settles who is acting and leaves all the other checks to
// FixedIncomeRealDealAs. No deal number is handed back.
ServiceReply FixedIncomeRealDeal(BackOffice& office, const ServiceRequest& req, const bank::TIN_REALDEAL& d)
{
    QString error;
    const qint64 op = servicekit::ActingOperator(office.database(), req, d.l_operator_no, error);
    if (op == 0)
        return ServiceReply::failure(1, error);
    return FixedIncomeRealDealAs(office, op, d, nullptr);
}

// The fixed-income deal booked on op's own line: op is the caller, or the maker of a review
// record its reviewer passes.
ServiceReply FixedIncomeRealDealAs(BackOffice& office, qint64 op, const bank::TIN_REALDEAL& d, qint64* dealOut)
{
    orderbook::InstructionFigureCollector figures;
    Database& db = office.database();
    Entrust e;
    qint64 deal = 0;
    double fee = 0;
    // The page sends lots of ten units.
    const double amount = d.l_business_amount * 10, price = d.en_business_price;
    {
        // As with a bulk deal, the checks and the writes share one transaction, and every refusal
        // leaves before the commit.
        Transaction tx(db);
        const QString dealNo = d.vc_deal_no.trimmed();
        if (dealNo.isEmpty())
            return ServiceReply::failure(2, QStringLiteral("外部成交编号未输入或输入不符合要求的字符！"));
        if (db.scalar(QStringLiteral("select 1 from trealdeal where vc_deal_no = ? and l_deal_date = ?"), {dealNo, Today()})
                .isValid())
            return ServiceReply::failure(3, QStringLiteral("成交编号已被使用，请尝试其他成交编号。"));
        // The line has to be today's, of class "I" and op's own, matched on both the instruction
        // number and its modify index. What is left is worked out in the query, the ordered amount
        // less today's and earlier deals. The security's market goes before the line's, which is
        // only the fallback.
        Statement s = db.prepare(QStringLiteral(
            "select b.l_fund_id, b.l_asset_id, b.l_basecombi_id, b.vc_inter_code, b.c_entrust_direction, "
            "coalesce(c.c_market_no, b.c_market_no), coalesce(c.c_stock_type, '0'), b.l_amount - b.l_today_deal_amount - "
            "coalesce(b.l_total_deal_amount, 0), coalesce(t.c_stock_direction, '1'), a.c_instruction_status, "
            "a.c_deal_execute_status from tinstruction a join tinstructionstock b on b.l_date = a.l_date and "
            "b.l_daily_instruction_no = a.l_daily_instruction_no and b.l_index_daily_modify = a.l_index_daily_modify "
            "left join tstockinfo c on c.vc_inter_code = b.vc_inter_code left join tentrustdirection t on "
            "t.c_entrust_direction = b.c_entrust_direction where a.l_date = ?1 and a.l_daily_instruction_no = ?2 and "
            "a.l_index_daily_modify = ?3 and a.c_busin_class = 'I' and a.l_operator_no = ?4"));
        s.bindAll({Today(), d.l_daily_instruction_no, d.l_index_daily_modify, op});
        if (!s.step())
            return ServiceReply::failure(4, QStringLiteral("没有本人的该条固定收益指令"));
        e.fundId = s.integer(0);
        e.assetId = s.integer(1);
        e.combiId = s.integer(2);
        e.interCode = s.text(3);
        e.direction = s.text(4).trimmed();
        e.market = s.text(5);
        e.stockType = s.text(6);
        const double left = s.real(7);
        e.buy = s.text(8).trimmed() != QLatin1String("2");
        const QString status = s.text(9).trimmed(), dealStatus = s.text(10).trimmed();
        s.reset();
        // Both states have to fit: the instruction in "1" or "4", and its deal progress in "1" or
        // "2". One fitting without the other is refused.
        if ((status != QLatin1String("1") && status != QLatin1String("4")) ||
            (dealStatus != QLatin1String("1") && dealStatus != QLatin1String("2")))
            return ServiceReply::failure(5, QStringLiteral("该条指令状态不对,不能确认"));
        if (!std::isfinite(amount) || amount <= 0 || !std::isfinite(price) || price <= 0)
            return ServiceReply::failure(6, QStringLiteral("成交数量或价格无效"));
        // Both sides are in units, the request's lots having been multiplied by ten already: with
        // 100 units left, 10 lots pass and 11 lots, or 110 units, are refused.
        if (amount > left + 1e-6)
            return ServiceReply::failure(
                7, QStringLiteral("成交数量[%1]大于指令未完成数量[%2]").arg(amount, 0, 'f', 2).arg(left, 0, 'f', 2));
        e.instruction = d.l_daily_instruction_no;
        e.index = d.l_index_daily_modify;
        // Holder, seat and invest type come from the request, not from the line. Holder and invest
        // type also choose the position row in BookDeal, so the default "1" for an empty invest
        // type decides where the units land.
        e.holder = d.vc_stockholder_id.trimmed();
        e.seat = d.vc_report_seat.trimmed();
        e.investType = d.c_invest_type.trimmed().isEmpty() ? QStringLiteral("1") : d.c_invest_type.trimmed();
        e.launchFlag = QString();
        // The price is per unit, not per lot: 12 lots at 99.5 are 120 units and 11940 of money.
        const double money = amount * price;
        // Two fees only; the kind "2" charge of a bulk deal is not taken here, and en_fee_yh is
        // left out of the insert below.
        const double commission = ScheduledFee(db, QStringLiteral("1"), e.fundId, e.market, e.stockType, e.direction,
                                               e.interCode, money);
        const double transfer = ScheduledFee(db, QStringLiteral("9"), e.fundId, e.market, e.stockType, e.direction,
                                             e.interCode, money);
        fee = commission + transfer;
        deal = servicekit::NextSerial(db, "seqrealdealserialno");
        // The entrust and report serials are written as 0, because the deal hangs on an
        // instruction line and has no entrust. Numbered parameters let ?4 serve both as the
        // security code and in the report code lookup.
        db.run(QStringLiteral(
                   "insert into trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, "
                   "en_deal_amount, en_deal_price, l_deal_date, l_deal_time, l_entrust_serial_no, l_asset_id, "
                   "l_operator_no, l_daily_instruction_no, l_index_daily_modify, en_fee_yj, en_fee_gh, en_fee_total, "
                   "c_valid, vc_stockholder_id, c_busin_class, vc_deal_no, l_report_serial_no, vc_report_seat, "
                   "c_market_no, vc_report_code) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, 0, ?10, ?11, ?12, ?13, ?14, "
                   "?15, ?16, '1', ?17, 'I', ?18, 0, ?19, ?20, (select vc_report_code from tstockinfo where "
                   "vc_inter_code = ?4))"),
               {deal,        e.fundId,    e.combiId,
                e.interCode, e.direction, amount,
                price,       Today(),     d.l_business_time > 0 ? d.l_business_time : NowTime(),
                e.assetId,   op,          e.instruction,
                e.index,     commission,  transfer,
                fee,         e.holder,    dealNo,
                e.seat,      e.market});
        orderbook::KeepInstructionLine(db, e.instruction, e.index, e.combiId, e.interCode, e.direction, 0, 0, amount, money);
        // A missing parameter reads as an empty text and so counts as off.
        const bool transfers =
            db.scalar(QStringLiteral("select vc_value from tsysparameter where l_serial_no = 60254")).toString().trimmed() ==
            QLatin1String("1");
        // The settlement row is written either way; the switch only decides whether its cash
        // status is "1" or "0". Repo is passed as false, so the position is always kept.
        BookDeal(db, e, deal, amount, money, fee, false, d.l_trade_rival_no, QStringLiteral("I"),
                 transfers ? QStringLiteral("1") : QStringLiteral("0"));
        tx.commit();
    }
    PublishDeal(office, e, deal, op, amount, price, fee, QString());
    figures.Publish(office);
    // A caller's variable stays untouched on every refusal, so the reply has to be checked before
    // the number is used.
    if (dealOut)
        *dealOut = deal;
    return ServiceReply::carray(servicekit::ErrReply(0, QString()));
}
