// "svc_checkconfirm": the review of one deal-window confirmation of today waiting in
// tcheckoutconfirm ('1'). The reviewer holds right "1" on the window's menu row and the trade
// right on the record's combination, and is not its maker unless parameter 30301 is "1".
// Refused ("3"): the record says so. Passed ("2"): a fixed-income record is booked as its
// maker's deal, as "svc_realdeal" books one ('2' with the deal's serial), or, when the booking
// is refused, kept as passed but failed ('5') with the reason. The record is claimed before
// the booking, so two reviewers cannot book it twice.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/bankdealinterface.h"

#include <QVariant>

void InstallDealReviewService(BackOffice& office);
ServiceReply FixedIncomeRealDealAs(BackOffice& office, qint64 op, const bank::TIN_REALDEAL& d, qint64* dealOut);

namespace {

using servicekit::Today;

ServiceReply ReviewConfirmation(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    in.First();
    bank::TIN_CHECKCONFIRM r;
    ReadRowToObject(&in, &r);
    Database& db = office.database();
    const QString verdict = r.c_check_status.trimmed();
    if (verdict != QLatin1String("2") && verdict != QLatin1String("3"))
        return ServiceReply::failure(2, QStringLiteral("复核结果[%1]无效").arg(verdict));
    bank::TIN_REALDEAL deal;
    QString businClass;
    {
        Transaction tx(db);
        const qint64 op = servicekit::ActingOperator(db, req, r.l_operator_no, error);
        if (op == 0)
            return ServiceReply::failure(1, error);
        Statement s = db.prepare(QStringLiteral(
            "select a.c_check_status, a.c_busin_class, a.l_input_operator, a.l_basecombi_id, coalesce(c.l_asset_id, 0), "
            "a.l_daily_instruction_no, a.l_index_daily_modify, coalesce(a.vc_deal_no, ''), a.en_amount, a.en_price, "
            "coalesce(a.vc_stockholder_id, ''), coalesce(a.vc_report_seat, ''), coalesce(a.c_invest_type, '1'), "
            "coalesce(a.l_rival_id, 0), a.l_fund_id from tcheckoutconfirm a left join tcombi c on c.l_combi_id = "
            "a.l_basecombi_id "
            "where a.l_confirm_no = ?1 and a.l_date = ?2"));
        s.bindAll({r.l_confirm_no, Today()});
        if (!s.step())
            return ServiceReply::failure(3, QStringLiteral("当日没有该笔成交确认"));
        const QString status = s.text(0).trimmed();
        businClass = s.text(1).trimmed();
        const qint64 maker = s.integer(2), combi = s.integer(3), asset = s.integer(4);
        deal.l_daily_instruction_no = int(s.integer(5));
        deal.l_index_daily_modify = int(s.integer(6));
        deal.vc_deal_no = s.text(7).trimmed();
        // The booking takes lots of ten units, as the page sends them.
        deal.l_business_amount = s.real(8) / 10;
        deal.en_business_price = s.real(9);
        deal.vc_stockholder_id = s.text(10).trimmed();
        deal.vc_report_seat = s.text(11).trimmed();
        deal.c_invest_type = s.text(12).trimmed();
        deal.l_trade_rival_no = int(s.integer(13));
        const qint64 fund = s.integer(14);
        deal.l_operator_no = int(maker);
        deal.c_busin_class = businClass;
        s.reset();
        if (businClass != QLatin1String("I") && businClass != QLatin1String("E"))
            return ServiceReply::failure(4, QStringLiteral("业务类别[%1]不经复核").arg(businClass));
        if (status != QLatin1String("1"))
            return ServiceReply::failure(5, QStringLiteral("该笔成交确认已复核"));
        const bool ownAllowed =
            db.scalar(QStringLiteral("select vc_value from tsysparameter where l_serial_no = 30301")).toString().trimmed() ==
            QLatin1String("1");
        if (maker == op && !ownAllowed)
            return ServiceReply::failure(6, QStringLiteral("不能复核本人的成交确认"));
        // Trade rights on another company's units are still no key to its confirmations.
        if (!servicekit::SameCompanyFund(db, op, fund, error))
            return ServiceReply::failure(7, error);
        const QString menu = businClass == QLatin1String("E") ? QStringLiteral("1631") : QStringLiteral("1632");
        if (!db.scalar(QStringLiteral("select 1 from topmenurights where l_operator_no = ?1 and vc_menu_no = ?2 and "
                                      "instr(vc_menu_rights, '1') > 0"),
                       {op, menu})
                 .isValid())
            return ServiceReply::failure(7, QStringLiteral("操作员[%1]没有确认复核权限").arg(op));
        if (!db.scalar(QStringLiteral("select 1 from topfundright where l_operator_no = ?1 and instr(vc_rights, '2') > 0 "
                                      "and ((c_layer = '2' and l_asset_id = ?2) or (c_layer = '3' and l_combi_id = ?3))"),
                       {op, asset, combi})
                 .isValid())
            return ServiceReply::failure(8, QStringLiteral("操作员[%1]没有组合[%2]的交易权限").arg(op).arg(combi));
        // A passed bulk-trade confirmation would send its entrust; no reviewer's send exists yet.
        if (verdict == QLatin1String("2") && businClass == QLatin1String("E"))
            return ServiceReply::failure(9, QStringLiteral("大宗交易的成交确认只能复核拒绝"));
        if (db.run(QStringLiteral("update tcheckoutconfirm set c_check_status = ?1, l_check_operator = ?2, l_check_date = "
                                  "?3 where l_confirm_no = ?4 and l_date = ?3 and c_check_status = '1'"),
                   {verdict, op, Today(), r.l_confirm_no}) != 1)
            return ServiceReply::failure(5, QStringLiteral("该笔成交确认已复核"));
        tx.commit();
    }
    if (verdict == QLatin1String("3"))
        return ServiceReply::carray(servicekit::ErrReply(0, QString()));
    qint64 serial = 0;
    const ServiceReply booked = FixedIncomeRealDealAs(office, deal.l_operator_no, deal, &serial);
    if (booked.outcome != ServiceReply::Outcome::Success) {
        const QString reason = GbkDecode(booked.data);
        db.run(QStringLiteral("update tcheckoutconfirm set c_check_status = '5', vc_remark = ?1 where l_confirm_no = ?2 "
                              "and l_date = ?3"),
               {reason.left(255), r.l_confirm_no, Today()});
        return ServiceReply::failure(10, QStringLiteral("复核通过但确认失败：") + reason);
    }
    db.run(QStringLiteral("update tcheckoutconfirm set l_execconfirm_no = ?1 where l_confirm_no = ?2 and l_date = ?3"),
           {serial, r.l_confirm_no, Today()});
    return ServiceReply::carray(servicekit::ErrReply(0, QString()));
}

}  // namespace

void InstallDealReviewService(BackOffice& office)
{
    office.services().add(QStringLiteral("svc_checkconfirm"),
                          [&office](const ServiceRequest& r) { return ReviewConfirmation(office, r); });
}
