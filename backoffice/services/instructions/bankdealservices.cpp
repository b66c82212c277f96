// Interbank deals on dispensed instruction lines: the confirmation ("svc_realdeal") writes a
// bank deal and moves the line's figures and statuses; the reversal ("svc_bankreverse")
// cancels the line's deals of the day and gives the figures back. Each acts for the caller
// only, on a line dispensed to him unless he may confirm for others (menu 5910 right "2").

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/bankdealinterface.h"

#include <QVariant>

#include <cmath>

void InstallBankDealServices(BackOffice& office);

namespace {

using servicekit::NowTime;
using servicekit::Today;

void Run(Database& db, const QString& sql, const QVariantList& params)
{
    Statement s = db.prepare(sql);
    s.bindAll(params);
    s.execute();
}

bool MayConfirmForOthers(Database& db, qint64 op)
{
    return db
        .scalar(QStringLiteral("select 1 from topmenurights where l_operator_no = ? and vc_menu_no = '5910' and "
                               "instr(vc_menu_rights, '2') > 0"),
                {op})
        .isValid();
}

struct Line {
    qint64 fundId = 0, assetId = 0, combiId = 0, trader = 0;
    QString status, dealStatus, interCode, direction;
    double amount = 0, left = 0, todayAmount = 0;
};

// The valid, dispensed line of the instruction, or a refusal.
bool FindLine(Database& db, qint64 no, qint64 index, qint64 stockSerial, const QString& direction, Line& line,
              QString& refusal)
{
    Statement s = db.prepare(QStringLiteral(
        "select b.l_fund_id, b.l_asset_id, b.l_basecombi_id, coalesce(a.l_operator_no, 0), a.c_instruction_status, "
        "b.c_deal_execute_status, b.vc_inter_code, b.c_entrust_direction, b.l_amount, "
        "b.l_amount - b.l_today_deal_amount - b.l_total_deal_amount, b.l_today_deal_amount "
        "from tinstruction a join tinstructionstock b on b.l_daily_instruction_no = a.l_daily_instruction_no and "
        "b.l_index_daily_modify = a.l_index_daily_modify where a.l_daily_instruction_no = ?1 and "
        "a.l_index_daily_modify = ?2 and b.l_stock_serial_no = ?3 and b.c_market_no = '5' and "
        "a.c_dispense_status = '2' and (?4 = '' or b.c_entrust_direction = ?4)"));
    s.bindAll({no, index, stockSerial, direction});
    if (!s.step()) {
        refusal = QStringLiteral("指令[%1]不存在或未分发").arg(no);
        return false;
    }
    line = {s.integer(0), s.integer(1), s.integer(2), s.integer(3), s.text(4), s.text(5),
            s.text(6),    s.text(7),    s.real(8),    s.real(9),    s.real(10)};
    return true;
}

bool MayActOn(Database& db, qint64 op, const Line& line, QString& refusal)
{
    if (line.trader != op && !MayConfirmForOthers(db, op)) {
        refusal = QStringLiteral("指令未分发给操作员[%1]").arg(op);
        return false;
    }
    return true;
}

// A line's and its instruction's dealing status from what is dealt of it.
void KeepDealStatus(Database& db, qint64 no, qint64 index)
{
    Run(db,
        QStringLiteral(
            "update tinstructionstock set c_deal_execute_status = case when l_today_deal_amount + "
            "l_total_deal_amount <= 0 then '1' when l_today_deal_amount + l_total_deal_amount < l_amount then '2' "
            "else '3' end where l_daily_instruction_no = ? and l_index_daily_modify = ?"),
        {no, index});
    Run(db,
        QStringLiteral("update tinstruction set c_deal_execute_status = (select case when min(c_deal_execute_status) "
                       "= '3' then '3' when max(c_deal_execute_status) = '1' then '1' else '2' end from "
                       "tinstructionstock s where s.l_daily_instruction_no = tinstruction.l_daily_instruction_no and "
                       "s.l_index_daily_modify = tinstruction.l_index_daily_modify) where l_daily_instruction_no = ? "
                       "and l_index_daily_modify = ?"),
        {no, index});
}

ServiceReply RealDeal(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    in.First();
    bank::TIN_REALDEAL d;
    ReadRowToObject(&in, &d);
    Database& db = office.database();
    Transaction tx(db);
    const qint64 op = servicekit::ActingOperator(db, req, d.l_operator_no, error);
    if (op == 0)
        return ServiceReply::failure(1, error);
    const QString dealNo = d.vc_deal_no.trimmed(), direction = d.c_entrust_direction.trimmed();
    if (dealNo.isEmpty())
        return ServiceReply::failure(2, QStringLiteral("外部成交编号未输入或输入不符合要求的字符！"));
    if (db.scalar(QStringLiteral("select 1 from tbankrealdeal where vc_deal_no = ? and c_entrust_direction = ? and "
                                 "l_date = ? and c_cancel_flag = '0'"),
                  {dealNo, direction, Today()})
            .isValid())
        return ServiceReply::failure(3, QStringLiteral("存在相同成交编号的已成交记录！"));
    Line line;
    if (!FindLine(db, d.l_daily_instruction_no, d.l_index_daily_modify, d.l_stock_serial_no, direction, line, error) ||
        !MayActOn(db, op, line, error))
        return ServiceReply::failure(4, error);
    if (line.status != QLatin1String("1") && line.status != QLatin1String("4"))
        return ServiceReply::failure(5, QStringLiteral("该条指令状态不对,不能确认！"));
    // The deal is in yuan of face value; the line counts pieces of 100.
    const double pieces = d.en_balance / 100;
    if (!std::isfinite(pieces) || pieces <= 0 || !std::isfinite(d.en_first_clear_balance) || d.en_first_clear_balance < 0)
        return ServiceReply::failure(6, QStringLiteral("成交数量无效"));
    if (pieces > line.left + 1e-6)
        return ServiceReply::failure(
            7, QStringLiteral("成交数量[%1]大于指令未完成数量[%2]").arg(pieces, 0, 'f', 2).arg(line.left, 0, 'f', 2));
    qint64 serial = d.l_serial_no;
    if (serial <= 0 || db.scalar(QStringLiteral("select 1 from tbankrealdeal where l_serial_no = ?"), {serial}).isValid())
        serial = servicekit::NextSerial(db, "seqrealdealno");
    Run(db,
        QStringLiteral(
            "insert into tbankrealdeal (l_serial_no, l_date, vc_deal_no, l_daily_instruction_no, "
            "l_index_daily_modify, l_fund_id, l_basecombi_id, vc_inter_code, c_entrust_direction, l_deal_amount, "
            "en_deal_price, en_deal_balance, en_rate, l_trade_rival_no, l_deal_time, l_operator_no, "
            "l_stock_serial_no, c_cancel_flag, c_status, en_fee_js2, en_fee_jg, en_fee_jsdl, en_fee_gh, l_deal_date) "
            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0', '3', ?, ?, ?, ?, ?)"),
        {serial,
         Today(),
         dealNo,
         d.l_daily_instruction_no,
         d.l_index_daily_modify,
         line.fundId,
         line.combiId,
         line.interCode,
         direction,
         pieces,
         d.en_first_net_price,
         d.en_first_clear_balance,
         d.en_rate,
         d.l_trade_rival_no,
         NowTime(),
         op,
         d.l_stock_serial_no,
         d.en_fee_js2,
         d.en_fee_jg,
         d.en_fee_jsdl,
         d.en_fee_gh,
         Today()});
    Run(db,
        QStringLiteral("update tinstructionstock set l_today_deal_amount = l_today_deal_amount + ?, "
                       "en_today_deal_balance = en_today_deal_balance + ? where l_daily_instruction_no = ? and "
                       "l_index_daily_modify = ? and l_stock_serial_no = ?"),
        {pieces, d.en_first_clear_balance, d.l_daily_instruction_no, d.l_index_daily_modify, d.l_stock_serial_no});
    KeepDealStatus(db, d.l_daily_instruction_no, d.l_index_daily_modify);
    tx.commit();
    return ServiceReply::carray(servicekit::ErrReply(0, QString()));
}

ServiceReply BankReverse(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    in.First();
    bank::TIN_BANKREVERSE r;
    ReadRowToObject(&in, &r);
    Database& db = office.database();
    Transaction tx(db);
    const qint64 op = servicekit::ActingOperator(db, req, r.l_operator_no, error);
    if (op == 0)
        return ServiceReply::failure(1, error);
    Line line;
    if (!FindLine(db, r.l_daily_instruction_no, r.l_index_daily_modify, r.l_stock_serial_no, r.c_entrust_direction.trimmed(),
                  line, error) ||
        !MayActOn(db, op, line, error))
        return ServiceReply::failure(4, error);
    if (line.dealStatus == QLatin1String("1"))
        return ServiceReply::failure(5, QStringLiteral("成交状态不对,不能按指令回溯"));
    const QVariantList key{r.l_daily_instruction_no, r.l_index_daily_modify, r.l_stock_serial_no, Today()};
    Statement sums = db.prepare(QStringLiteral(
        "select coalesce(sum(l_deal_amount), 0), coalesce(sum(en_deal_balance), 0) from tbankrealdeal where "
        "l_daily_instruction_no = ?1 and l_index_daily_modify = ?2 and l_stock_serial_no = ?3 and l_date = ?4 and "
        "c_cancel_flag = '0'"));
    sums.bindAll(key);
    sums.step();
    const double amount = sums.real(0), balance = sums.real(1);
    sums.reset();
    Run(db,
        QStringLiteral("update tbankrealdeal set c_cancel_flag = '1' where l_daily_instruction_no = ? and "
                       "l_index_daily_modify = ? and l_stock_serial_no = ? and l_date = ? and c_cancel_flag = '0'"),
        key);
    Run(db,
        QStringLiteral("update tinstructionstock set l_today_deal_amount = max(0, l_today_deal_amount - ?), "
                       "en_today_deal_balance = max(0, en_today_deal_balance - ?) where l_daily_instruction_no = ? "
                       "and l_index_daily_modify = ? and l_stock_serial_no = ?"),
        {amount, balance, r.l_daily_instruction_no, r.l_index_daily_modify, r.l_stock_serial_no});
    KeepDealStatus(db, r.l_daily_instruction_no, r.l_index_daily_modify);
    tx.commit();
    return ServiceReply::carray(servicekit::ErrReply(0, QString()));
}

}  // namespace

void InstallBankDealServices(BackOffice& office)
{
    ServiceRegistry& services = office.services();
    services.add(QStringLiteral("svc_realdeal"), [&office](const ServiceRequest& r) { return RealDeal(office, r); });
    services.add(QStringLiteral("svc_bankreverse"), [&office](const ServiceRequest& r) { return BankReverse(office, r); });
}
