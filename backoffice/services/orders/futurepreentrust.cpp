// "svc_fut_preentr" for the futures desk's batches, and the executor that releases them. A
// batch (c_action "1", c_entrust_type "2") is taken for the operator logged in on the
// connection when he holds the trade right on its unit or combination and right "2" of the
// futures desk (menu 5805), for 1 to 100 orders at an interval above 0 seconds of a contract
// that trades; it is kept as one row of tfuturepreentrust (status "1") and its run beside it.
// A pass places order i at i x interval after acceptance through the futures send's checks,
// with launch flag "K", until the ladder's amount falls to 0 or below or all are placed.

#include "backoffice/services/orders/futurepreentrust.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "backoffice/services/orders/futureentrustservices.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/layouts/pushinterface.h"

#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <vector>

void InstallFuturePreEntrustServices(BackOffice& office);

namespace {

using servicekit::Bytes;
using servicekit::NextSerial;

constexpr int kMaxBatchOrders = 100;
constexpr double kMaxFuturePrice = 1e9;

int Seconds(int hhmmss)
{
    return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100;
}

// "#,##0.00", as the monitor words a batch's prices.
QString Grouped(double v)
{
    QString digits = QString::number(std::fabs(v), 'f', 2);
    for (qsizetype at = digits.indexOf(QLatin1Char('.')) - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return (v < 0 ? QStringLiteral("-") : QString()) + digits;
}

struct Accepted {
    int errCode = 0;
    QString errMsg;
    qint64 serial = 0, batch = 0;
};

Accepted Refused(int code, const QString& text)
{
    Accepted a;
    a.errCode = code;
    a.errMsg = text;
    return a;
}

Accepted Accept(Database& db, const ServiceRequest& req, orders::TFUTURE_MULTI_ENTRUST& e)
{
    QString refusal;
    const qint64 op = servicekit::ActingOperator(db, req, e.l_operator_no, refusal);
    if (op == 0)
        return Refused(1, refusal);
    if (e.c_action.trimmed() != QLatin1String("1") || e.c_entrust_type.trimmed() != QLatin1String("2"))
        return Refused(2, QStringLiteral("不支持的预埋单操作[%1/%2]").arg(e.c_action, e.c_entrust_type));
    const QString direction = e.c_entrust_direction.trimmed();
    if (direction.size() != 1 || !QStringLiteral("VXYW").contains(direction))
        return Refused(2, QStringLiteral("委托方向[%1]无效").arg(direction));
    if (!db.scalar(QStringLiteral("select 1 from topmenurights where l_operator_no = ?1 and vc_menu_no = '5805' "
                                  "and instr(vc_menu_rights, '2') > 0"),
                   {op})
             .isValid())
        return Refused(3, QStringLiteral("操作员[%1]没有批量委托的权限").arg(op));
    Statement combi = db.prepare(
        QStringLiteral("select l_fund_id, l_asset_id from tcombi where l_combi_id = ?1 and c_status = '1'"));
    combi.bind(1, e.l_basecombi_id);
    if (!combi.step() || combi.integer(0) != e.l_fund_id || (e.l_asset_id != 0 && combi.integer(1) != e.l_asset_id))
        return Refused(4, QStringLiteral("组合[%1]不属于账户[%2]").arg(e.l_basecombi_id).arg(e.l_fund_id));
    e.l_asset_id = int(combi.integer(1));
    if (!db.scalar(QStringLiteral("select 1 from topfundright where l_operator_no = ?1 and instr(vc_rights, '2') > 0 "
                                  "and ((c_layer = '2' and l_asset_id = ?2) or (c_layer = '3' and l_combi_id = ?3))"),
                   {op, e.l_asset_id, e.l_basecombi_id})
             .isValid())
        return Refused(4, QStringLiteral("操作员[%1]没有组合[%2]的交易权限").arg(op).arg(e.l_basecombi_id));
    if (e.l_total_times < 1 || e.l_total_times > kMaxBatchOrders)
        return Refused(5, QStringLiteral("委托笔数[%1]必须在1到%2之间").arg(e.l_total_times).arg(kMaxBatchOrders));
    if (e.l_span_time <= 0)
        return Refused(5, QStringLiteral("发送间隔必须大于0秒"));
    if (e.l_begin_amount <= 0)
        return Refused(5, QStringLiteral("起始量必须大于零。"));
    const QString mode = e.c_price_mode.trimmed();
    if (mode != QLatin1String("1") && mode != QLatin1String("2") && mode != QLatin1String("3"))
        return Refused(5, QStringLiteral("价格方式[%1]无效").arg(mode));
    const double last = e.en_begin_price + (e.l_total_times - 1) * e.en_step_price;
    if (mode == QLatin1String("1") &&
        (!std::isfinite(e.en_begin_price) || !(e.en_begin_price > 0) || !std::isfinite(e.en_step_price) ||
         e.en_begin_price > kMaxFuturePrice || last > kMaxFuturePrice))
        return Refused(5, QStringLiteral("起始价格[%1]无效").arg(e.en_begin_price));
    Statement contract = db.prepare(QStringLiteral(
        "select s.vc_inter_code, coalesce(s.c_stop_flag, '0'), coalesce(f.c_status, '') from tstockinfo s join "
        "tfuturesinfo f on f.vc_inter_code = s.vc_inter_code where s.vc_report_code = ?1 and s.c_market_no = ?2 and "
        "s.c_status = '1'"));
    contract.bind(1, e.vc_report_code.trimmed()).bind(2, e.c_market_no.trimmed());
    if (!contract.step())
        return Refused(6, QStringLiteral("合约[%1]不存在").arg(e.vc_report_code));
    if (contract.text(2) == QLatin1String("3"))
        return Refused(6, QStringLiteral("合约已经终止，不能进行交易"));
    if (contract.text(1) == QLatin1String("1"))
        return Refused(6, QStringLiteral("该合约已停牌"));
    e.vc_inter_code = contract.text(0);

    // The amount of the orders the ladder will place: it stops at its first amount of 0 or less.
    qint64 total = 0;
    for (int i = 0; i < e.l_total_times && e.l_begin_amount + qint64(i) * e.l_step_amount > 0; ++i)
        total += e.l_begin_amount + qint64(i) * e.l_step_amount;
    Accepted a;
    a.serial = NextSerial(db, "seqfuturepreentrustno");
    a.batch = NextSerial(db, "seqbatchserialno");
    const int today = servicekit::Today(), now = servicekit::NowTime();
    const QString investType = e.c_invest_type.trimmed().isEmpty() ? QStringLiteral("a") : e.c_invest_type.trimmed();
    const QString closeType = e.c_close_type.trimmed().isEmpty() ? QStringLiteral("0") : e.c_close_type.trimmed();
    db.prepare(QStringLiteral(
                   "insert into tfuturepreentrust (l_serial_no, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                   "c_invest_type, vc_inter_code, c_market_no, vc_stockholder_id, vc_report_seat, c_entrust_direction, "
                   "c_price_mode, en_entrust_price, l_entrust_amount, l_batch_serial_no, vc_broker_no, vc_channel_no, "
                   "l_operator_no, c_launch_flag, c_trigger_type, l_trigger_num, c_trigger_mode, en_trigger_value, "
                   "vc_entrust_serials, l_begin_date, l_end_date, c_entrust_type, c_status, c_close_type, "
                   "en_begin_price, en_step_price, l_begin_amount, l_step_amount, l_total_times, vc_batch_info) values "
                   "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, 'K', ?19, ?20, "
                   "?21, ?22, '', ?2, ?2, '2', '1', ?23, ?24, ?25, ?26, ?27, ?20, ?28)"))
        .bindAll({a.serial, today, e.l_fund_id, e.l_asset_id, e.l_basecombi_id, investType, e.vc_inter_code,
                  e.c_market_no.trimmed(), e.vc_stockholder_id.trimmed(), e.vc_report_seat.trimmed(), direction, mode,
                  e.en_begin_price, total, a.batch, e.vc_broker_no.trimmed(), e.vc_channel_no.trimmed(), op,
                  e.c_trigger_type.trimmed(), e.l_total_times, e.c_trigger_mode.trimmed(), double(e.l_span_time), closeType,
                  e.en_begin_price, mode == QLatin1String("1") ? e.en_step_price : 0.0, e.l_begin_amount, e.l_step_amount,
                  // the monitor's words of the ladder, for its list read back from here
                  QStringLiteral("起始价/增幅：%1/%2  起始量/增幅：%3/%4  共：%5笔")
                      .arg(Grouped(e.en_begin_price), Grouped(mode == QLatin1String("1") ? e.en_step_price : 0.0))
                      .arg(e.l_begin_amount)
                      .arg(e.l_step_amount)
                      .arg(e.l_total_times)})
        .execute();
    db.prepare(QStringLiteral("insert into tfuturepreentrustrun (l_serial_no, l_accept_date, l_accept_time, "
                              "l_span_time, c_price_type, en_end_price, l_end_amount, l_next_time) values (?1, ?2, ?3, "
                              "?4, ?5, ?6, ?7, ?8)"))
        .bindAll({a.serial, today, now, e.l_span_time,
                  e.c_price_type.trimmed().isEmpty() ? QStringLiteral("2") : e.c_price_type.trimmed(), e.en_end_price,
                  e.l_end_amount, Seconds(now)})
        .execute();
    return a;
}

ServiceReply PreEntrust(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    std::vector<orders::TFUTURE_MULTI_ENTRUST> rows;
    for (in.First(); !in.IsEOF(); in.Next()) {
        rows.emplace_back();
        ReadRowToObject(&in, &rows.back());
    }
    Database& db = office.database();
    std::vector<Accepted> done;
    {
        auto guard = db.lock();
        Transaction tx(db);
        for (orders::TFUTURE_MULTI_ENTRUST& e : rows)
            done.push_back(Accept(db, req, e));
        tx.commit();
    }
    TBiz2Packer out;
    out.BeginPack();
    TObjectRowPacker answer(&out, orders::TFUTURE_PREENTRUST_OUT(), 4);
    for (const Accepted& a : done) {
        orders::TFUTURE_PREENTRUST_OUT row;
        row.ErrCode = a.errCode;
        row.ErrMsg = a.errMsg;
        row.l_serial_no = int(a.serial);
        row.l_batch_serial_no = int(a.batch);
        answer.Put(row);
    }
    return ServiceReply::carray(Bytes(out));
}

// One running batch with what its next order needs.
struct Batch {
    qint64 serial = 0, batch = 0, operatorNo = 0, fundId = 0, assetId = 0, combiId = 0;
    QString investType, interCode, market, reportCode, holder, seat, direction, mode, priceType, closeType, serials;
    double beginPrice = 0, stepPrice = 0, last = 0, bid = 0, ask = 0;
    qint64 beginAmount = 0, stepAmount = 0;
    int total = 0, used = 0, span = 0, acceptSeconds = 0;

    bool buys() const { return direction == u"V" || direction == u"Y"; }
    double price(int i) const
    {
        if (mode == u"1")
            return beginPrice + i * stepPrice;
        const double book = buys() ? ask : bid;
        return mode == u"3" && book > 0 ? book : last;
    }
};

constexpr const char* kDueBatches =
    "select p.l_serial_no, p.l_batch_serial_no, p.l_operator_no, p.l_fund_id, p.l_asset_id, p.l_basecombi_id, "
    "p.c_invest_type, p.vc_inter_code, p.c_market_no, s.vc_report_code, p.vc_stockholder_id, p.vc_report_seat, "
    "p.c_entrust_direction, p.c_price_mode, r.c_price_type, p.c_close_type, p.vc_entrust_serials, p.en_begin_price, "
    "p.en_step_price, coalesce(sf_hq_price(s.c_market_no, s.vc_report_code, 'last'), s.en_last_price, 0), "
    "coalesce(sf_hq_price(s.c_market_no, s.vc_report_code, 'bid1'), 0), "
    "coalesce(sf_hq_price(s.c_market_no, s.vc_report_code, 'ask1'), 0), p.l_begin_amount, p.l_step_amount, "
    "p.l_total_times, r.l_use_times, r.l_span_time, r.l_accept_time from tfuturepreentrustrun r join "
    "tfuturepreentrust p on p.l_serial_no = r.l_serial_no join tstockinfo s on s.vc_inter_code = p.vc_inter_code "
    "where r.c_running = '1' and r.l_accept_date = ?1 and r.l_next_time <= ?2 order by r.l_next_time, r.l_serial_no";

Batch ReadBatch(Statement& s)
{
    Batch b;
    int i = 0;
    const auto n = [&] { return s.integer(i++); };
    const auto t = [&] { return s.text(i++).trimmed(); };
    const auto d = [&] { return s.real(i++); };
    b.serial = n(), b.batch = n(), b.operatorNo = n(), b.fundId = n(), b.assetId = n(), b.combiId = n();
    b.investType = t(), b.interCode = t(), b.market = t(), b.reportCode = t(), b.holder = t(), b.seat = t();
    b.direction = t(), b.mode = t(), b.priceType = t(), b.closeType = t(), b.serials = t();
    b.beginPrice = d(), b.stepPrice = d(), b.last = d(), b.bid = d(), b.ask = d();
    b.beginAmount = n(), b.stepAmount = n();
    b.total = int(n()), b.used = int(n()), b.span = int(n()), b.acceptSeconds = Seconds(int(n()));
    return b;
}

}  // namespace

int RunPreEntrustPass(BackOffice& office, int date, int time)
{
    Database& db = office.database();
    const int now = Seconds(time);
    std::vector<orderbook::EntrustChange> changes;
    std::vector<pushes::TPUSH_FUTUREENTADD> added;
    {
        auto guard = db.lock();
        std::vector<Batch> due;
        {
            Statement s = db.prepareCached(QString::fromLatin1(kDueBatches));
            s.bind(1, date).bind(2, now);
            while (s.step())
                due.push_back(ReadBatch(s));
            s.reset();
        }
        if (due.empty())
            return 0;
        Transaction tx(db);
        for (Batch& b : due) {
            QString status = QStringLiteral("3"), running = QStringLiteral("1");
            int errCode = 0;
            QString errMsg;
            // Every order whose time has come, the late ones of a slow pass as well.
            while (b.used < b.total && b.acceptSeconds + qint64(b.used) * b.span <= now) {
                const qint64 amount = b.beginAmount + b.used * b.stepAmount;
                if (amount <= 0)
                    break;
                orders::TFUTURE_ENTRUST e;
                e.l_fund_id = int(b.fundId);
                e.l_asset_id = int(b.assetId);
                e.l_basecombi_id = int(b.combiId);
                e.c_invest_type = b.investType;
                e.c_market_no = b.market;
                e.vc_report_code = b.reportCode;
                e.vc_inter_code = b.interCode;
                e.vc_stockholder_id = b.holder;
                e.vc_report_seat = b.seat;
                e.c_entrust_direction = b.direction;
                e.c_price_type = b.priceType;
                e.c_launch_flag = QStringLiteral("K");
                e.c_close_type = b.closeType;
                e.l_operator_no = int(b.operatorNo);
                e.judgerisk = 1;
                e.l_entrust_amount = int(amount);
                e.en_entrust_price = b.priceType == u"1" ? 0.0 : b.price(b.used);
                qint64 batch = b.batch;
                const futureorders::Placed p = futureorders::PlaceFutureEntrust(db, b.operatorNo, e, batch, changes);
                if (p.errCode != 0) {
                    errCode = p.errCode;
                    errMsg = p.errMsg;
                    status = QStringLiteral("2");
                    running = QStringLiteral("0");
                    break;
                }
                b.serials += (b.serials.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(p.serial);
                ++b.used;
                added.push_back(p.added);
            }
            // Finished when all are placed or the ladder's amount fell to 0 or below.
            if (running == u"1" && (b.used >= b.total || b.beginAmount + qint64(b.used) * b.stepAmount <= 0)) {
                status = QStringLiteral("4");
                running = QStringLiteral("0");
            }
            db.prepareCached(QStringLiteral("update tfuturepreentrust set c_status = ?2, vc_entrust_serials = ?3 "
                                            "where l_serial_no = ?1"))
                .bindAll({b.serial, status, b.serials})
                .execute();
            db.prepareCached(QStringLiteral("update tfuturepreentrustrun set l_use_times = ?2, c_running = ?3, "
                                            "l_next_time = ?4, l_error_code = ?5, vc_error_msg = ?6 where "
                                            "l_serial_no = ?1"))
                .bindAll({b.serial, b.used, running, b.acceptSeconds + qint64(b.used) * b.span, errCode, errMsg})
                .execute();
        }
        tx.commit();
    }
    if (!changes.empty()) {
        futureorders::PublishFutureEntrusts(office, changes, added);
        orderbook::RunMatcher(office);
    }
    return int(changes.size());
}

void InstallFuturePreEntrustServices(BackOffice& office)
{
    office.services().add(QStringLiteral("svc_fut_preentr"),
                          [&office](const ServiceRequest& r) { return PreEntrust(office, r); });
}
