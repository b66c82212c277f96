// "svc_WthdrwDeal": the roll-back of one confirmed bulk-trade ("E", by its report serial) or
// fixed-income ("I", by its deal number) deal of the caller's own today. Refused once rolled
// back or when a settlement of it has its cash transfer sent ('2') or failed on the way
// ('-1'). The deal becomes '2' (rolled back); its amount leaves the position, its money
// goes back to the unit's cash, the instruction line and, for "E", the entrust take it off,
// and its pending settlements are voided. The deal is pushed again (1003) with its amount
// negated, the line's figures as 1016.

#include "backoffice/services/orders/orderbook.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/bankdealinterface.h"
#include "framework/data/middleware/layouts/pushinterface.h"

#include <QVariant>

#include <span>

// Undoes a confirmed deal by applying its figures with the opposite sign to each record it had
// changed. WithdrawDeal loads the deal into a Deal, makes its refusals before the first write, and
// then updates deal, position, cash, instruction line, entrust and settlements in one transaction.
// Deal outlives that block, so that PublishReversal can announce the same figures after the
// commit. IsBuy decides the sign for both position and cash, which therefore cannot disagree.
void InstallDealWithdrawService(BackOffice& office);

namespace {

using servicekit::Today;

// Filled by position in WithdrawDeal: eight integers, five strings, three doubles. Reordering or
// inserting a member without changing that list would put values into the wrong fields, often
// without a compile error.
struct Deal {
    qint64 serial = 0, fundId = 0, assetId = 0, combiId = 0, entrust = 0, instruction = 0, index = 0, operatorNo = 0;
    QString interCode, direction, valid, holder, launchFlag;
    double amount = 0, price = 0, fee = 0;
};

// Anything but '2' counts as a buy, including a direction that the table does not know, for which
// the lookup yields an empty string.
bool IsBuy(Database& db, const QString& direction)
{
    // The stock side of the cached direction: '1' in, '2' out; a direction moving no stock
    // (repos) takes nothing from the position.
    const QVariant side = db.scalar(
        QStringLiteral("select c_stock_direction from tentrustdirection where c_entrust_direction = ? limit 1"),
        {direction});
    return side.toString().trimmed() != QLatin1String("2");
}

// Builds the push from the loaded deal, with amount and fee negated and the price left positive:
// 500 at 10.2 with fee 3 goes out as -500, 10.2 and -3. entrustStatus is empty when no entrust was
// touched.
void PublishReversal(BackOffice& office, const Deal& d, const QString& entrustStatus)
{
    pushes::TPUSH_REALDEAL row;
    row.l_date = Today();
    row.l_daily_instruction_no = int(d.instruction);
    row.l_index_daily_modify = int(d.index);
    row.l_entrust_serial_no = int(d.entrust);
    row.l_realdeal_serial_no = int(d.serial);
    row.l_fund_id = int(d.fundId);
    row.l_asset_id = int(d.assetId);
    row.l_business_time = servicekit::NowTime();
    row.l_operator_no = int(d.operatorNo);
    row.l_deal_amount = -int(d.amount);
    row.en_deal_price = d.price;
    row.en_fee_total = -d.fee;
    row.c_entrust_status = entrustStatus;
    row.vc_inter_code = d.interCode;
    row.c_entrust_direction = d.direction;
    row.c_launch_flag = d.launchFlag;
    TBiz2Packer out;
    out.BeginPack();
    PackObjectRows(&out, std::span<const pushes::TPUSH_REALDEAL>(&row, 1), 4);
    const QByteArray body = servicekit::Bytes(out);
    // The same packed body goes out twice, once filtered by the unit and once by the operator.
    office.publish(QString(pushes::kRealDeal), pushes::AssetFilter(d.assetId), body);
    office.publish(QString(pushes::kRealDeal), pushes::OperatorFilter(d.operatorNo), body);
}

ServiceReply WithdrawDeal(BackOffice& office, const ServiceRequest& req)
{
    // Declared outside the transaction block because it has to exist while the instruction line is
    // changed and still be there to publish after the commit.
    orderbook::InstructionFigureCollector figures;
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    in.First();
    bank::TIN_BANK2REVERSE r;
    ReadRowToObject(&in, &r);
    Database& db = office.database();
    Deal d;
    QString entrustStatus;
    {
        Transaction tx(db);
        // Zero is the refusal, with its reason left in error.
        const qint64 op = servicekit::ActingOperator(db, req, r.l_operator_no, error);
        if (op == 0)
            return ServiceReply::failure(1, error);
        const QString businClass = r.c_busin_class.trimmed();
        const bool bulk = businClass == QLatin1String("E");
        if (!bulk && businClass != QLatin1String("I"))
            return ServiceReply::failure(2, QStringLiteral("业务类别[%1]不能回溯").arg(businClass));
        // Valid deals sort first and, among them, the highest number. If 103 is rolled back while
        // 102 and 101 are valid, 102 is taken. A rolled-back deal comes up only when no valid one
        // matches, which lets the reply say "already rolled back" instead of "not found".
        Statement s = db.prepare(
            QStringLiteral("select l_deal_no, l_fund_id, l_asset_id, l_combi_id, coalesce(l_entrust_serial_no, 0), "
                           "l_daily_instruction_no, l_index_daily_modify, vc_inter_code, c_entrust_direction, "
                           "coalesce(c_valid, '1'), coalesce(vc_stockholder_id, ''), en_deal_amount, en_deal_price, "
                           "coalesce(en_fee_total, 0), coalesce(c_launch_flag, '') from trealdeal where l_operator_no = ?1 "
                           "and c_busin_class = ?2 and l_deal_date = ?3 and ") +
            // An entrust confirmed more than once: the deal number names which of its deals.
            (bulk ? QStringLiteral("l_report_serial_no = ?4 and (?5 = '' or vc_deal_no = ?5)")
                  : QStringLiteral("vc_deal_no = ?4")) +
            QStringLiteral(" order by c_valid = '1' desc, l_deal_no desc"));
        // The fourth key is the report serial for "E" and the deal number for "I". The fifth is
        // added for "E" alone, since the other statement has no ?5.
        QVariantList keys{op, businClass, Today(), bulk ? QVariant(r.l_report_id) : QVariant(r.vc_deal_no.trimmed())};
        if (bulk)
            keys << r.vc_deal_no.trimmed();
        s.bindAll(keys);
        if (!s.step())
            return ServiceReply::failure(3, QStringLiteral("当日没有本人的该笔成交"));
        // The operator is taken from op, not from a column; the where clause already made the two
        // equal.
        d = {s.integer(0), s.integer(1), s.integer(2), s.integer(3), s.integer(4), s.integer(5), s.integer(6), op,
             s.text(7),    s.text(8),    s.text(9),    s.text(10),   s.text(14),   s.real(11),   s.real(12),   s.real(13)};
        s.reset();
        // A deal without a mark was read as '1' and so counts as valid. This test stops a repeated
        // request from reversing the same figures twice.
        if (d.valid != QLatin1String("1"))
            return ServiceReply::failure(4, QStringLiteral("该笔成交已回溯"));
        // Settlements already voided ('0') do not block. Cash status '3' blocks just as '2' and
        // '-1' do. The serial is passed as text because vc_original_no is matched as text.
        if (db.scalar(QStringLiteral("select 1 from tpendsettle where vc_original_no = ? and c_status <> '0' and "
                                     "trim(c_cash_status) in ('2', '3', '-1')"),
                      {QString::number(d.serial)})
                .isValid())
            return ServiceReply::failure(5, QStringLiteral("该笔成交的资金划拨指令已发送，不能回溯"));

        // The bare trade value, without the fee; the fee enters only the cash update below.
        const double money = d.amount * d.price;
        const bool buy = IsBuy(db, d.direction);
        db.run(QStringLiteral("update trealdeal set c_valid = '2' where l_deal_no = ?"), {d.serial});
        // Undoing a sale of 200 at 5 adds 200 to the current and usable amounts and takes 200 and
        // 1000 off the sale totals. Undoing a buy lowers the current amount and the buy totals and
        // leaves the usable amount alone. An empty holder drops the holder condition.
        db.run(buy ? QStringLiteral("update tunitstock set l_current_amount = l_current_amount - ?1, l_buy_amount = "
                                    "l_buy_amount - ?1, en_buy_balance = en_buy_balance - ?2 where l_basecombi_id = ?3 "
                                    "and vc_inter_code = ?4 and c_position_direction = '1' and (?5 = '' or "
                                    "vc_stockholder_id = ?5)")
                   : QStringLiteral("update tunitstock set l_current_amount = l_current_amount + ?1, l_usable_amount = "
                                    "l_usable_amount + ?1, l_sale_amount = l_sale_amount - ?1, en_sale_balance = "
                                    "en_sale_balance - ?2 where l_basecombi_id = ?3 and vc_inter_code = ?4 and "
                                    "c_position_direction = '1' and (?5 = '' or vc_stockholder_id = ?5)"),
               {d.amount, money, d.combiId, d.interCode, d.holder.trimmed()});
        // A buy had cost the value plus the fee, a sale had brought the value less the fee. For
        // 1000 at 10 with fee 5, undoing the buy returns 10005 and undoing the sale takes 9995.
        // The currency is the instrument's, or CNY when none is found.
        db.run(QStringLiteral("update tassetday set en_current_cash = en_current_cash + ?1 where l_asset_id = ?2 and "
                              "vc_currency_no = coalesce((select vc_currency_no from tstockinfo where vc_inter_code = ?3), "
                              "'CNY')"),
               {buy ? money + d.fee : -(money - d.fee), d.assetId, d.interCode});
        // A fixed-income deal is entered and dealt at once; a bulk deal leaves its entrust standing.
        orderbook::KeepInstructionLine(db, d.instruction, d.index, d.combiId, d.interCode, d.direction, bulk ? 0 : -d.amount,
                                       bulk ? 0 : -money, -d.amount, -money);
        // SQL evaluates the case on the amount before the update, so ?1 is subtracted there again.
        // With 500 dealt, taking off 200 leaves 300 and status '6'; taking off 500 leaves 0 and
        // status '4'. An entrust in a status other than '6' or '7' is not changed.
        if (bulk && d.entrust > 0) {
            db.run(QStringLiteral("update tentrusts set l_deal_amount = max(l_deal_amount - ?1, 0), en_deal_balance = "
                                  "max(en_deal_balance - ?2, 0), EN_BUSIN_BALANCE = max(EN_BUSIN_BALANCE - ?2, 0), "
                                  "c_entrust_status = case when l_deal_amount - ?1 > 0 "
                                  "then '6' else '4' end where l_entrust_serial_no = ?3 and c_entrust_status in ('6', '7')"),
                   {d.amount, money, d.entrust});
            // Read back rather than worked out, because the update may have matched no row and the
            // push must carry the status actually stored.
            entrustStatus = db.scalar(QStringLiteral("select c_entrust_status from tentrusts where l_entrust_serial_no = ?"),
                                      {d.entrust})
                                .toString();
        }
        db.run(QStringLiteral("update tpendsettle set c_status = '0' where vc_original_no = ?"),
               {QString::number(d.serial)});
        tx.commit();
    }
    // Pushed after the commit, so that subscribers do not hear of a reversal that was never
    // stored. The refusals above return before this point and push nothing.
    PublishReversal(office, d, entrustStatus);
    figures.Publish(office);
    return ServiceReply::carray(servicekit::ErrReply(0, QString()));
}

}  // namespace

void InstallDealWithdrawService(BackOffice& office)
{
    // The handler refers to office itself, which must therefore outlast the registered service.
    office.services().add(QStringLiteral("svc_WthdrwDeal"),
                          [&office](const ServiceRequest& r) { return WithdrawDeal(office, r); });
}
