// Day-end liquidation. The step services (svc_getData, svc_getData2, svc_clearing, svc_settle,
// svc_clearinit) take l_fund_id rows and answer each account with l_error_no/vc_error_msg: an
// account whose earlier step is not done is refused, the others are worked and their step
// flag set in the same transaction, then "1010"/"1013" announces it. The change services book a difference against the
// broker onto a unit (cash and its flow, or the base combination's position) and into the clearing result. The
// data-receiving agent's stand-in hears the flow's data requests ("1010"/"1012", which no station may subscribe), copies
// each account's data from the day's deals or the broker's counter, marks its data step and announces "1010"/"1013". Callers
// need right "1" of menu 8101 (steps, data requests) or 8102 (changes). The trading-day initialisation (menu 8103; the
// system's also 8104) initialises the system, markets and accounts; its check books differences with the same changes (8103
// suffices), which leave the clearing result alone once the account is initialised for the day, and agrees the clearing's
// asset step (svc_checkasset). The corporate actions (menu 8105) are added, changed and deleted by svc_corpaction.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/liquidateinterface.h"
#include "framework/data/middleware/layouts/pushinterface.h"

#include <QDate>
#include <QSet>

#include <algorithm>

#include <vector>

namespace {

// Moves accounts through the day's close and start by flags in the database, and corrects the cash
// and positions those steps compare. InstallLiquidateServices binds service names to handlers, and
// each handler checks the caller's menu right before it writes. Handlers for accounts also compare
// the account's company with the caller's. In the step and initialisation services a refused
// account gets an error in its own answer row while the others go on; a refused change ends the
// request uncommitted. tclearaccountstatus links data receipt, clearing, settlement and
// initialisation, and tinitaccountstatus decides whether later changes still reach the clearing
// result. Messages go out only after the commit, so listeners read finished data.
bool HoldsMenu(Database& db, qint64 op, const char* menu)
{
    return op > 0 && db.scalar(QStringLiteral("select count(*) from topmenurights where l_operator_no = ? and "
                                              "vc_menu_no = ? and instr(vc_menu_rights, '1') > 0"),
                               {op, QString::fromLatin1(menu)})
                             .toLongLong() > 0;
}

// Gives -1 for an unknown operator or one without a company. Callers compare the result with an
// account's company, so such an operator is turned away there and not by a separate error.
qint64 CompanyOf(Database& db, qint64 op)
{
    const QVariant v = db.scalar(QStringLiteral("select l_company_no from toperator where l_operator_no = ?"), {op});
    return v.isValid() && !v.isNull() ? v.toLongLong() : -1;
}

// What a step asks of an account and what it marks.
struct Step {
    // Serves twice: as the name the service is registered under and as the text Work compares to
    // choose its job. Both follow when it is changed here, but Work's literals do not.
    const char* service;
    const char* column;        // set to "1" on success; null: marks nothing
    // Put into the select list of RunStep's query, so it must be fixed text that uses the alias s,
    // and it must evaluate to 1 for the step to go on.
    const char* precondition;  // SQL over the status row s
    // Follows the account number directly in the message, so it is worded as the rest of a
    // sentence.
    const char* refusal;
};

// Needs the day's deals and the counter's cash. The position data, which ReceiveData marks in
// c_assetdata_status, is not asked for here.
constexpr Step kGetData{"svc_getData", "c_datadeal_status", "s.c_tradedata_status = '1' and s.c_liquiddata_status = '1'",
                        "交易数据或清算数据尚未接收"};
// Has the same condition as svc_getData, but with a null column it leaves the status row alone, so
// its only result is the answer.
constexpr Step kGetData2{"svc_getData2", nullptr, "s.c_tradedata_status = '1' and s.c_liquiddata_status = '1'",
                         "交易数据或清算数据尚未接收"};
// From here each condition is the flag the step before sets: clearing waits for c_datadeal_status,
// settlement for c_clearing_status, initialisation for c_settle_status. A step's own flag is not
// tested, so a finished step can be run again.
constexpr Step kClearing{"svc_clearing", "c_clearing_status", "s.c_datadeal_status = '1'", "数据尚未处理"};
constexpr Step kSettle{"svc_settle", "c_settle_status", "s.c_clearing_status = '1'", "尚未清算"};
constexpr Step kClearInit{"svc_clearinit", "c_initial_status", "s.c_settle_status = '1'", "尚未结算"};

// The step's own work on one account; an empty answer is success.
QString Work(Database& db, const Step& step, qint64 fund, int today)
{
    // svc_getData and svc_getData2 match no branch below and fall through to the empty answer. For
    // them the precondition is the whole test.
    const QString s = QString::fromLatin1(step.service);
    if (s == u"svc_clearing") {
        // Cash per currency is the units' cash, positions the combinations' holdings at the
        // day's last price; the unbilled fees stay.
        Statement cash = db.prepare(QStringLiteral(
            "insert into tclearassetday (l_date, l_fund_id, vc_currency_no, en_current_balance, en_total_fee_qt) "
            "select ?1, l_fund_id, vc_currency_no, sum(en_current_cash), 0 from tassetday where l_fund_id = ?2 "
            "group by l_fund_id, vc_currency_no "
            "on conflict(l_fund_id, vc_currency_no) do update set l_date = excluded.l_date, "
            "en_current_balance = excluded.en_current_balance"));
        // On conflict the balance is replaced, not added to, so a second run gives the same
        // figures. An adjustment by ChangeAsset survives it, because that change is also in
        // tassetday, the source of this sum. A new row starts with a fee of 0, and an existing fee
        // is not named in the update.
        cash.bindAll({today, fund});
        cash.execute();
        Statement stock = db.prepare(QStringLiteral(
            "insert into tclearstock (l_date, l_fund_id, vc_inter_code, l_current_amount, en_last_price) "
            "select ?1, u.l_fund_id, u.vc_inter_code, sum(u.l_current_amount), coalesce(max(i.en_last_price), 0) "
            "from tunitstock u left join tstockinfo i on i.vc_inter_code = u.vc_inter_code where u.l_fund_id = ?2 "
            "group by u.l_fund_id, u.vc_inter_code "
            "on conflict(l_fund_id, vc_inter_code) do update set l_date = excluded.l_date, "
            "l_current_amount = excluded.l_current_amount, en_last_price = excluded.en_last_price"));
        // The left join keeps a holding whose code is not in tstockinfo, and coalesce then gives
        // it a price of 0. An inner join would drop the position from the clearing result.
        stock.bindAll({today, fund});
        stock.execute();
        return {};
    }
    if (s == u"svc_settle") {
        // Looks for a balance below zero in any currency and names the first by code. Exactly 0
        // may be settled; -0.01 may not. The text returned becomes error -3 in RunStep, and the
        // settle flag stays as it was.
        const QVariant overdrawn = db.scalar(
            QStringLiteral("select vc_currency_no from tclearassetday where l_fund_id = ? and en_current_balance < 0 "
                           "order by vc_currency_no limit 1"),
            {fund});
        if (overdrawn.isValid() && !overdrawn.isNull())
            return QStringLiteral("账户[%1]%2资金余额为负，不能结算").arg(fund).arg(overdrawn.toString());
        return {};
    }
    if (s == u"svc_clearinit") {
        // The account's next liquidation day: the next weekday.
        const QVariant was = db.scalar(
            QStringLiteral("select l_liquidate_date from tclearaccountstatus where l_fund_id = ?"), {fund});
        // The stored day is a yyyyMMdd number. If there is none, or it is 0, the parse gives an
        // invalid date and today is used as the starting point.
        QDate d = QDate::fromString(QString::number(was.toLongLong()), QStringLiteral("yyyyMMdd"));
        if (!d.isValid())
            d = QDate::fromString(QString::number(today), QStringLiteral("yyyyMMdd"));
        // The loop steps at least once, so the result is always later than the starting day. Qt
        // numbers Monday 1 to Sunday 7: from a Friday it passes over 6 and 7 and stops on Monday.
        do
            d = d.addDays(1);
        while (d.dayOfWeek() > 5);
        db.prepare(QStringLiteral("update tclearaccountstatus set l_liquidate_date = ?1 where l_fund_id = ?2"))
            .bindAll({d.toString(QStringLiteral("yyyyMMdd")).toInt(), fund})
            .execute();
    }
    return {};
}

// Shared by the step services, svc_tradeinit and svc_checkasset, so all of them answer with the
// same row layout.
QByteArray StepReply(const std::vector<OUT_CLEARSTEP>& rows)
{
    TBiz2Packer out;
    out.BeginPack();
    TObjectRowPacker packer(&out, OUT_CLEARSTEP(), 12);
    for (const OUT_CLEARSTEP& r : rows)
        packer.Put(r);
    return servicekit::Bytes(out);
}

// The whole request runs in one transaction, but each account is judged by itself. Only an
// unreadable request or a missing right fails the call as a whole; everything else is told in the
// account's row, and accounts that passed are committed beside those refused.
ServiceReply RunStep(BackOffice& office, const ServiceRequest& req, const Step& step)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    Database& db = office.database();
    Transaction tx(db);
    const qint64 op = servicekit::CallerOperator(db, req);
    if (!HoldsMenu(db, op, "8101"))
        return ServiceReply::failure(-1, QStringLiteral("操作员没有清算流程的权限"));
    const qint64 company = CompanyOf(db, op);
    const int today = servicekit::Today();
    std::vector<OUT_CLEARSTEP> answers;
    QSet<qint64> seen;
    const TObjectRowReader reader(&in, IN_CLEARSTEP::StaticRecordInfo());
    for (; !in.IsEOF(); in.Next()) {
        IN_CLEARSTEP request;
        reader.Read(&request);
        OUT_CLEARSTEP a;
        const qint64 fund = request.l_fund_id;
        a.l_fund_id = int(fund);
        // An account named twice is worked and answered once. Without this, svc_clearinit would
        // move the account's liquidation day forward twice in one request.
        if (seen.contains(fund))
            continue;
        seen.insert(fund);
        // Only the condition is inserted as text, and it comes from the constants above. The
        // account number from the request is bound.
        Statement st = db.prepare(QStringLiteral("select (%1), f.l_company_no from tclearaccountstatus s join tfundinfo f "
                                                 "on f.l_fund_id = s.l_fund_id where s.l_fund_id = ?1")
                                      .arg(QLatin1String(step.precondition)));
        st.bind(1, fund);
        // No status row, no tfundinfo row and another company's account all get this same answer.
        // The company is read only after step() has found a row.
        if (!st.step() || st.integer(1) != company) {
            a.l_error_no = -1;
            a.vc_error_msg = QStringLiteral("账户[%1]不在清算状态表中").arg(fund);
        } else if (st.integer(0) != 1) {
            // The codes tell the stages apart: -1 the account can't be worked, -2 the earlier step
            // is missing, -3 the step's own work refused. Success is a row whose l_error_no stays
            // at its initial 0, which the publishing test below relies on.
            a.l_error_no = -2;
            a.vc_error_msg = QStringLiteral("账户[%1]%2").arg(fund).arg(QString::fromUtf8(step.refusal));
        } else if (const QString failed = Work(db, step, fund, today); !failed.isEmpty()) {
            // The commit is shared by all accounts, so a refusal here does not undo what Work has
            // written for this one. Work's only refusal, in settlement, comes before any write,
            // and a new one has to keep to that.
            a.l_error_no = -3;
            a.vc_error_msg = failed;
        } else if (step.column) {
            // A column name can't be a bound parameter, so it is inserted as text from the Step
            // constant.
            db.prepare(QStringLiteral("update tclearaccountstatus set %1 = '1' where l_fund_id = ?1")
                           .arg(QLatin1String(step.column)))
                .bind(1, fund)
                .execute();
        }
        answers.push_back(a);
    }
    // Has to come before the message, since windows that reread the status on hearing it would
    // otherwise find the old flags.
    tx.commit();
    // The flow windows see the marks made.
    if (std::any_of(answers.begin(), answers.end(), [](const OUT_CLEARSTEP& a) { return a.l_error_no == 0; }))
        office.publish(QString(liquidate_layout::kLiquidateMessage), QString(liquidate_layout::kProgressFilter),
                       QByteArray());
    return ServiceReply::carray(StepReply(answers));
}

QByteArray ChangeReply()
{
    // A default-built record is the success answer of both change services. Their refusals are
    // returned as a failure and never reach this function.
    TBiz2Packer out;
    const OUT_LIQUIDCHANGE ok;
    PackObject(&ok, &out);
    return QByteArray(out.GetBuffer(), out.GetLength());
}

// The unit must belong to the account, and the account to the caller's company.
QString CheckUnit(Database& db, qint64 op, qint64 fund, qint64 asset)
{
    // Unit and account must match in one row. A unit that exists under another account gives the
    // first refusal, and so does an account without a tfundinfo row; the company is compared only
    // when the pair is found.
    Statement st = db.prepare(QStringLiteral("select f.l_company_no from tasset a join tfundinfo f on f.l_fund_id = "
                                             "a.l_fund_id where a.l_asset_id = ?1 and a.l_fund_id = ?2"));
    st.bindAll({asset, fund});
    if (!st.step())
        return QStringLiteral("单元[%1]不属于账户[%2]").arg(asset).arg(fund);
    if (st.integer(0) != CompanyOf(db, op))
        return QStringLiteral("账户[%1]不属于本公司").arg(fund);
    return {};
}

// A change's record and its caller, who holds either check window; empty when it may go on.
template <typename Record>
QString OpenChange(Database& db, const ServiceRequest& req, Record& r, qint64& op)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return error;
    // A change carries one record: the current row is read once and the unpacker is not moved on.
    ReadRowToObject(&in, &r);
    // The caller is found here once and handed back through op, for the unit check and for the
    // cash flow entry that ChangeAsset writes.
    op = servicekit::CallerOperator(db, req);
    if (!HoldsMenu(db, op, "8102") && !HoldsMenu(db, op, "8103"))
        return QStringLiteral("操作员没有资金持仓核对的权限");
    return {};
}

// Before the account's trading day is initialised a booking follows the broker into the
// clearing result too; afterwards the clearing result is what the account is checked against.
bool ClearingFollows(Database& db, qint64 fund, int today)
{
    // TradeInit stores today's date in this table, which turns the count from 0 to 1; a row from
    // an earlier day doesn't count. Say clearing has 1,000 and the account 900. Before
    // initialisation a booking of +100 raises both and the gap of 100 stays. Afterwards only the
    // account moves, to 1,000, and CheckAsset finds no difference.
    return db.scalar(QStringLiteral("select count(*) from tinitaccountstatus where l_fund_id = ? and l_init_date = ?"),
                     {fund, today})
               .toLongLong() == 0;
}

// Every refusal is decided before the first write. The unit's cash, its flow entry and, where it
// follows, the clearing balance are then written in one transaction, so they can't part.
ServiceReply ChangeAsset(BackOffice& office, const ServiceRequest& req)
{
    Database& db = office.database();
    Transaction tx(db);
    IN_ASSETCHANGE r;
    qint64 op = 0;
    if (const QString refused = OpenChange(db, req, r, op); !refused.isEmpty())
        return ServiceReply::failure(-1, refused);
    if (const QString bad = CheckUnit(db, op, r.l_fund_id, r.l_asset_id); !bad.isEmpty())
        return ServiceReply::failure(-1, bad);
    // "101" brings cash in, "102" takes it out.
    if (!(r.vc_busin_opflag == u"101" && r.en_occur_balance > 0) && !(r.vc_busin_opflag == u"102" && r.en_occur_balance < 0))
        return ServiceReply::failure(
            -1, QStringLiteral("业务标志[%1]与发生金额[%2]不符").arg(r.vc_busin_opflag).arg(r.en_occur_balance, 0, 'f', 2));
    // The currency is part of the key the booking meets its row by. Trimming makes padded and
    // plain codes hit the same row, and a blank one is booked as CNY.
    const QString currency = r.vc_currency_no.trimmed().isEmpty() ? QStringLiteral("CNY") : r.vc_currency_no.trimmed();
    const int today = servicekit::Today();
    const double amount = r.en_occur_balance;
    // The amount keeps its sign, so money in and money out share this statement: -250 on 1,000
    // leaves 750. A unit without a row in this currency gets one, with the amount as its cash.
    db.prepare(QStringLiteral("insert into tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash) "
                              "values (?1, ?2, ?3, ?4, ?5) on conflict(l_asset_id, vc_currency_no) do update set "
                              "en_current_cash = en_current_cash + excluded.en_current_cash"))
        .bindAll({today, r.l_fund_id, r.l_asset_id, currency, amount})
        .execute();
    // Read after the booking and inside the same transaction, so the flow entry records the
    // balance that includes this change.
    const double post = db.scalar(QStringLiteral(
                                      "select en_current_cash from tassetday where l_asset_id = ? and vc_currency_no = ?"),
                                  {r.l_asset_id, currency})
                            .toDouble();
    db.prepare(
          QStringLiteral("insert into tcurrents (l_serial_no, l_date, l_operator_no, l_fund_id, l_asset_id, "
                         "vc_busin_caption, en_occur_balance, en_post_balance, vc_currency_no, vc_summary) values "
                         "((select coalesce(max(l_serial_no), 0) + 1 from tcurrents), ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"))
        .bindAll({today, op, r.l_fund_id, r.l_asset_id, QStringLiteral("清算资金调整"), amount, post, currency, r.vc_memo})
        .execute();
    // The clearing row is kept per account and currency, so changes on several units add up in one
    // row. Rounding to two places stops binary fractions from piling up: 0.1 + 0.2 is stored as
    // 0.3.
    if (ClearingFollows(db, r.l_fund_id, today))
        db.prepare(QStringLiteral("insert into tclearassetday (l_date, l_fund_id, vc_currency_no, en_current_balance) "
                                  "values (?1, ?2, ?3, ?4) on conflict(l_fund_id, vc_currency_no) do update set "
                                  "en_current_balance = round(en_current_balance + excluded.en_current_balance, 2)"))
            .bindAll({today, r.l_fund_id, currency, amount})
            .execute();
    tx.commit();
    return ServiceReply::carray(ChangeReply());
}

// The request names a combination, not a unit. The unit is looked up from the combination and then
// put through the same ownership check as a cash change.
ServiceReply ChangeStock(BackOffice& office, const ServiceRequest& req)
{
    Database& db = office.database();
    Transaction tx(db);
    IN_CHANGESTOCK r;
    qint64 op = 0;
    if (const QString refused = OpenChange(db, req, r, op); !refused.isEmpty())
        return ServiceReply::failure(-1, refused);
    Statement combi = db.prepare(QStringLiteral("select l_asset_id from tcombi where l_combi_id = ?1 and l_fund_id = ?2"));
    combi.bindAll({r.l_basecombi_id, r.l_fund_id});
    if (!combi.step())
        return ServiceReply::failure(-1, QStringLiteral("组合[%1]不属于账户[%2]").arg(r.l_basecombi_id).arg(r.l_fund_id));
    const qint64 asset = combi.integer(0);
    if (const QString bad = CheckUnit(db, op, r.l_fund_id, asset); !bad.isEmpty())
        return ServiceReply::failure(-1, bad);
    // The flag and the sign must agree: "201" adds and "202" removes. So "202" with 500 is refused
    // and with -500 accepted, while 0 fits neither.
    if (!(r.vc_busin_opflag == u"201" && r.en_occur_amount > 0) && !(r.vc_busin_opflag == u"202" && r.en_occur_amount < 0))
        return ServiceReply::failure(
            -1, QStringLiteral("业务标志[%1]与发生数量[%2]不符").arg(r.vc_busin_opflag).arg(r.en_occur_amount, 0, 'f', 0));
    // The market and report code are needed only if a new position row is made, but the lookup
    // comes first in both cases, so an unknown security is refused before anything is written.
    Statement stock = db.prepare(
        QStringLiteral("select c_market_no, vc_report_code from tstockinfo where vc_inter_code = ?1"));
    stock.bind(1, r.vc_inter_code);
    if (!stock.step())
        return ServiceReply::failure(-1, QStringLiteral("证券[%1]不存在").arg(r.vc_inter_code));
    const QString market = stock.text(0), report = stock.text(1);
    const int today = servicekit::Today();
    const double amount = r.en_occur_amount;
    // A position is found by combination, security, investment type and direction '1'. The
    // shareholder account and seat in the request play no part in the search and are stored only
    // when a new row is inserted.
    Statement held = db.prepare(QStringLiteral("select l_unit_id from tunitstock where l_basecombi_id = ?1 and "
                                               "vc_inter_code = ?2 and c_position_direction = '1' and c_invest_type = ?3"));
    // An empty type is taken as "1" for both the search and the insert, so a later change that
    // leaves it empty finds the same row.
    const QString invest = r.c_invest_type.isEmpty() ? QStringLiteral("1") : r.c_invest_type;
    held.bindAll({r.l_basecombi_id, r.vc_inter_code, invest});
    if (held.step()) {
        // Both amounts move by the same figure, so whatever part is not usable stays as it was:
        // 1,000 held with 800 usable becomes 1,200 with 1,000 after +200.
        db.prepare(QStringLiteral("update tunitstock set l_current_amount = l_current_amount + ?1, "
                                  "l_usable_amount = l_usable_amount + ?1 where l_unit_id = ?2"))
            .bindAll({amount, held.integer(0)})
            .execute();
    } else {
        // ?11 is used twice, which makes a new position usable in full.
        db.prepare(QStringLiteral("insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                                  "vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, vc_bind_seat, "
                                  "c_invest_type, c_position_direction, l_current_amount, l_usable_amount) values "
                                  "((select coalesce(max(l_unit_id), 0) + 1 from tunitstock), ?1, ?2, ?3, ?4, ?5, ?6, ?7, "
                                  "?8, ?9, ?10, '1', ?11, ?11)"))
            .bindAll({today, r.l_fund_id, asset, r.l_basecombi_id, r.vc_inter_code, market, report, r.vc_stockholder_id,
                      r.vc_bind_seat, invest, amount})
            .execute();
    }
    // The clearing result holds one row per account and security, so changes in different
    // combinations add up in it. Its price is not touched.
    if (ClearingFollows(db, r.l_fund_id, today))
        db.prepare(QStringLiteral("insert into tclearstock (l_date, l_fund_id, vc_inter_code, l_current_amount) "
                                  "values (?1, ?2, ?3, ?4) on conflict(l_fund_id, vc_inter_code) do update set "
                                  "l_current_amount = l_current_amount + excluded.l_current_amount"))
            .bindAll({today, r.l_fund_id, r.vc_inter_code, amount})
            .execute();
    tx.commit();
    return ServiceReply::carray(ChangeReply());
}

// The accounts of a request, each once, in request order.
std::vector<qint64> FundsOf(TBiz2Unpacker& in)
{
    // The set only answers whether an account was seen and has no order of its own; the vector
    // keeps the order. Accounts 7, 9, 7 come back as 7, 9.
    std::vector<qint64> funds;
    QSet<qint64> seen;
    const TObjectRowReader reader(&in, IN_CLEARSTEP::StaticRecordInfo());
    // This reads the unpacker to its end, so a caller can take the accounts from a request once.
    for (; !in.IsEOF(); in.Next()) {
        IN_CLEARSTEP request;
        reader.Read(&request);
        const qint64 fund = request.l_fund_id;
        if (!seen.contains(fund)) {
            seen.insert(fund);
            funds.push_back(fund);
        }
    }
    return funds;
}

bool OfCompany(Database& db, qint64 fund, qint64 company)
{
    // A missing account or an empty company is turned down before the comparison, because a null
    // QVariant converts to the number 0.
    const QVariant v = db.scalar(QStringLiteral("select l_company_no from tfundinfo where l_fund_id = ?"), {fund});
    return v.isValid() && !v.isNull() && v.toLongLong() == company;
}

// A new initialisation of the system: the day it was made and the one before.
ServiceReply SystemInit(BackOffice& office, const ServiceRequest& req)
{
    Database& db = office.database();
    Transaction tx(db);
    const qint64 op = servicekit::CallerOperator(db, req);
    if (!HoldsMenu(db, op, "8103") && !HoldsMenu(db, op, "8104"))
        return ServiceReply::failure(-1, QStringLiteral("操作员没有系统初始化的权限"));
    // The last entry is chosen by serial number, not by date, and has to be read before the new
    // row is inserted.
    const QVariant last = db.scalar(
        QStringLiteral("select l_init_date from tsysteminitlog order by l_serial_no desc limit 1"));
    // Each call adds a row. The first ever has 0 as its former day, and a second call on one day
    // has that same day as its former day.
    db.prepare(QStringLiteral("insert into tsysteminitlog (l_serial_no, l_init_date, l_lastinit_date, l_init_time, "
                              "l_operator_no) values ((select coalesce(max(l_serial_no), 0) + 1 from tsysteminitlog), "
                              "?1, ?2, ?3, ?4)"))
        .bindAll({servicekit::Today(), last.isValid() ? last.toLongLong() : 0, servicekit::NowTime(), op})
        .execute();
    tx.commit();
    return ServiceReply::carray(servicekit::ErrReply(0, QString()));
}

// Each requested market that exists and trades is initialised for today.
ServiceReply MarketInit(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    Database& db = office.database();
    Transaction tx(db);
    if (!HoldsMenu(db, servicekit::CallerOperator(db, req), "8103"))
        return ServiceReply::failure(-1, QStringLiteral("操作员没有交易日初始化的权限"));
    const int today = servicekit::Today();
    TBiz2Packer out;
    out.BeginPack();
    TObjectRowPacker packer(&out, OUT_MARKETINIT(), 12);
    const TObjectRowReader reader(&in, IN_MARKETINIT::StaticRecordInfo());
    for (; !in.IsEOF(); in.Next()) {
        IN_MARKETINIT market;
        reader.Read(&market);
        OUT_MARKETINIT a;
        // The trimmed code is used for the lookup, the stored row and the answer, so all three
        // name the market alike.
        a.c_market_no = market.c_market_no.trimmed();
        const QVariant status = db.scalar(QStringLiteral("select c_status from tmarketinfo where c_market_no = ?"),
                                          {a.c_market_no});
        if (!status.isValid() || status.toString() != u"1") {
            a.l_error_no = -1;
            a.vc_error_msg = QStringLiteral("市场[%1]不存在或已停用").arg(a.c_market_no);
        } else {
            // A market has one row, whose date is moved to today. Naming the market twice writes
            // the same date again.
            db.prepare(QStringLiteral("insert into tmarketinit (c_market_no, l_init_date) values (?1, ?2) "
                                      "on conflict(c_market_no) do update set l_init_date = excluded.l_init_date"))
                .bindAll({a.c_market_no, today})
                .execute();
        }
        packer.Put(a);
    }
    tx.commit();
    return ServiceReply::carray(servicekit::Bytes(out));
}

// Each account of the caller's company whose day-end liquidation is finished (or that has
// none) starts the system's day with its check marks cleared; the position stores reload.
ServiceReply TradeInit(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    Database& db = office.database();
    Transaction tx(db);
    const qint64 op = servicekit::CallerOperator(db, req);
    if (!HoldsMenu(db, op, "8103"))
        return ServiceReply::failure(-1, QStringLiteral("操作员没有交易日初始化的权限"));
    const qint64 company = CompanyOf(db, op);
    const int today = servicekit::Today();
    const QVariant day = db.scalar(QStringLiteral("select l_init_date from tsysteminfo order by l_system_id limit 1"));
    // Two dates are in play. The account's business date follows the first row of tsysteminfo and
    // falls back to today, while tinitaccountstatus below takes today itself, because
    // ClearingFollows compares with that.
    const qint64 businessDate = day.isValid() && !day.isNull() ? day.toLongLong() : today;
    std::vector<OUT_CLEARSTEP> answers;
    for (const qint64 fund : FundsOf(in)) {
        OUT_CLEARSTEP a;
        a.l_fund_id = int(fund);
        // No status row or an empty status lets the account through, since it has no liquidation
        // to wait for. Any stored value other than "1" holds it back.
        const QVariant finished = db.scalar(
            QStringLiteral("select c_finish_status from tclearaccountstatus where l_fund_id = ?"), {fund});
        if (!OfCompany(db, fund, company)) {
            a.l_error_no = -1;
            a.vc_error_msg = QStringLiteral("账户[%1]不属于本公司").arg(fund);
        } else if (finished.isValid() && !finished.isNull() && finished.toString() != u"1") {
            a.l_error_no = -2;
            a.vc_error_msg = QStringLiteral("账户[%1]清算尚未完成").arg(fund);
        } else {
            db.prepare(QStringLiteral("update tfundinfo set l_business_date = ?1 where l_fund_id = ?2"))
                .bindAll({businessDate, fund})
                .execute();
            // Both check marks go back to '0' even if the account was already initialised today,
            // so the checks have to be made again. From this row on, ClearingFollows is false and
            // changes leave the clearing result alone.
            db.prepare(QStringLiteral("insert into tinitaccountstatus (l_fund_id, l_init_date, c_asset_status, "
                                      "c_stock_status) values (?1, ?2, '0', '0') on conflict(l_fund_id) do update set "
                                      "l_init_date = excluded.l_init_date, c_asset_status = '0', c_stock_status = '0'"))
                .bindAll({fund, today})
                .execute();
        }
        answers.push_back(a);
    }
    tx.commit();
    if (std::any_of(answers.begin(), answers.end(), [](const OUT_CLEARSTEP& a) { return a.l_error_no == 0; })) {
        // Sent only when at least one account was started, and after the commit, so a store that
        // reloads at once reads the new day. One default-built record serves both messages.
        TBiz2Packer notice;
        const pushes::TPUSH_POSITIONNOTICE every;
        PackObject(&every, &notice);
        office.publish(QString(pushes::kTransferNotice), QString(pushes::kEveryone),
                       QByteArray(notice.GetBuffer(), notice.GetLength()));
        // The futures holdings reload on the day's start too.
        office.publish(QString(pushes::kPositionNotice), QString(pushes::kEveryone),
                       QByteArray(notice.GetBuffer(), notice.GetLength()));
    }
    return ServiceReply::carray(StepReply(answers));
}

// An account whose cash per currency and long positions agree with the clearing's result has
// the clearing-asset step of its liquidation done.
ServiceReply CheckAsset(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    Database& db = office.database();
    Transaction tx(db);
    const qint64 op = servicekit::CallerOperator(db, req);
    if (!HoldsMenu(db, op, "8103"))
        return ServiceReply::failure(-1, QStringLiteral("操作员没有交易日初始化的权限"));
    // With no rows to read this stays empty and the service still answers successfully.
    std::vector<OUT_CLEARSTEP> answers;
    // A request without rows checks nothing.
    if (servicekit::OpenRecordRequest(req, in, error)) {
        const qint64 company = CompanyOf(db, op);
        for (const qint64 fund : FundsOf(in)) {
            OUT_CLEARSTEP a;
            a.l_fund_id = int(fund);
            // Adds the clearing's figures and the account's negated ones, then counts the groups
            // that don't cancel out. A currency or security on one side only is counted with its
            // full amount. It must be union all, because union would merge two units of 500 each
            // into one. Clearing 1,000.00 against units of 600.00 and 399.99 leaves 0.01 and
            // counts; a remainder of 0.004 does not.
            const qint64 differing =
                db.scalar(QStringLiteral(
                              "select (select count(*) from (select vc_currency_no, sum(amount) d from ("
                              "  select vc_currency_no, en_current_balance amount from tclearassetday where l_fund_id = ?1 "
                              "  union all select vc_currency_no, -en_current_cash from tassetday where l_fund_id = ?1) "
                              " group by vc_currency_no) where abs(d) >= 0.005) + "
                              "(select count(*) from (select vc_inter_code, sum(amount) d from ("
                              "  select vc_inter_code, l_current_amount amount from tclearstock where l_fund_id = ?1 "
                              "  union all select vc_inter_code, -l_current_amount from tunitstock where l_fund_id = ?1 "
                              "  and c_position_direction = '1') group by vc_inter_code) where abs(d) >= 0.00005)"),
                          {fund})
                    .toLongLong();
            // Tested before the result is used, so another company's account gets this answer
            // whether or not its figures agree.
            if (!OfCompany(db, fund, company)) {
                a.l_error_no = -1;
                a.vc_error_msg = QStringLiteral("账户[%1]不属于本公司").arg(fund);
            } else if (differing > 0) {
                a.l_error_no = -2;
                a.vc_error_msg = QStringLiteral("账户[%1]与清算结果不符").arg(fund);
            } else {
                // For an account without a liquidation status row this updates nothing, and the
                // account still answers as agreed.
                db.prepare(QStringLiteral("update tclearaccountstatus set c_clearasset_status = '1' where l_fund_id = ?1"))
                    .bind(1, fund)
                    .execute();
            }
            answers.push_back(a);
        }
    }
    tx.commit();
    return ServiceReply::carray(StepReply(answers));
}

// A corporate action added (opttype 1), deleted (2) or changed (3). A row being or already
// processed is neither changed nor deleted, and a change or delete must name the row's current
// version: a second editor's stale copy is refused.
ServiceReply CorpAction(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    TSET_CORPACTIONINFO r;
    ReadRowToObject(&in, &r);
    Database& db = office.database();
    Transaction tx(db);
    const qint64 op = servicekit::CallerOperator(db, req);
    if (!HoldsMenu(db, op, "8105"))
        return ServiceReply::failure(-1, QStringLiteral("操作员没有公司行为数据管理的权限"));
    const int today = servicekit::Today();
    // Texts never go in as null: the columns the older check reads are not null.
    const auto t = [](const QString& v) { return v.isNull() ? QStringLiteral("") : v.trimmed(); };
    // The order must match kColumns one for one, as both statements pair them by position: column
    // 1 with ?1 up to column 22 with ?22. A new field goes to the same place in both lists.
    const QVariantList values{t(r.c_market_no),
                              t(r.vc_inter_code),
                              t(r.vc_business_type),
                              t(r.c_manvol_flag),
                              t(r.c_default_chosen),
                              r.l_ex_date,
                              r.l_deal_date,
                              r.en_dividend_price,
                              r.en_issue_price,
                              r.en_stock_rate,
                              r.en_split_rate,
                              t(r.vc_currency),
                              r.en_tax_price,
                              r.en_tax_rate,
                              r.en_face_value,
                              t(r.vc_scrip_code),
                              r.l_scripstart_date,
                              r.l_scripend_date,
                              t(r.vc_corpaction_notes),
                              r.l_record_date,
                              r.l_announcement_date,
                              t(r.c_execute_flag)};
    // The separator has to stay exactly a comma and one space, also where two literals meet,
    // because the change branch splits this text on it to build its assignments.
    static const char* kColumns =
        "c_market_no, vc_inter_code, vc_business_type, c_manvol_flag, c_default_chosen, l_ex_date, l_deal_date, "
        "en_dividend_price, en_issue_price, en_stock_rate, en_split_rate, vc_currency, en_tax_price, en_tax_rate, "
        "en_face_value, vc_scrip_code, l_scripstart_date, l_scripend_date, vc_corpaction_notes, l_record_date, "
        "l_announcement_date, c_execute_flag";
    if (r.opttype == 1) {
        if (r.vc_inter_code.trimmed().isEmpty())
            return ServiceReply::failure(-1, QStringLiteral("请输入证券代码"));
        // This number is used twice: as the row's serial and as its l_corpaction_no.
        const qint64 serial =
            db.scalar(QStringLiteral("select coalesce(max(l_serial_no), 0) + 1 from tcorpactioninfo")).toLongLong();
        // A positive group number adds the row to that group; otherwise the next free number opens
        // a new one.
        const qint64 group = r.l_corpaction_group_no > 0
                                 ? r.l_corpaction_group_no
                                 : db.scalar(QStringLiteral(
                                                 "select coalesce(max(l_corpaction_group_no), 0) + 1 from tcorpactioninfo"))
                                       .toLongLong();
        // Counts on within the group: after rows 1 and 2 the next is 3, and a new group begins at
        // 1. Group and position together are how a later change or delete finds the row.
        const qint64 inGroup = db.scalar(QStringLiteral("select coalesce(max(l_intergroup_no), 0) + 1 from "
                                                        "tcorpactioninfo where l_corpaction_group_no = ?"),
                                         {group})
                                   .toLongLong();
        QVariantList all = values;
        // These seven follow the 22 shared values as ?23 to ?29, in the order of the column names
        // after %1 in the insert. The version is a literal 1 there, which is the number the first
        // change must send.
        all << serial << group << inGroup << serial << today << today << op;
        QStringList marks;
        for (int i = 1; i <= all.size(); ++i)
            marks << QStringLiteral("?%1").arg(i);
        Statement add = db.prepare(QStringLiteral("insert into tcorpactioninfo (%1, l_serial_no, l_corpaction_group_no, "
                                                  "l_intergroup_no, l_corpaction_no, l_date, l_lastupdate_date, "
                                                  "l_operator_no, c_valid_flag, c_deal_flag, c_source_flag, "
                                                  "c_status_flag, l_modify_no) values (%2, '1', '0', '1', '1', 1)")
                                       .arg(QLatin1String(kColumns), marks.join(QStringLiteral(", "))));
        add.bindAll(all);
        add.execute();
        tx.commit();
        return ServiceReply::carray(servicekit::ErrReply(0, QString()));
    }
    if (r.opttype != 2 && r.opttype != 3)
        return ServiceReply::failure(-1, QStringLiteral("操作类型[%1]不正确").arg(r.opttype));
    // A change may move the row to another group, so the old number finds it and
    // l_corpaction_group_no is where it goes. A delete has only the one group number.
    const qint64 group = r.opttype == 3 ? r.l_oldgroup_no : r.l_corpaction_group_no;
    Statement row = db.prepare(QStringLiteral("select l_serial_no, l_modify_no, c_deal_flag from tcorpactioninfo "
                                              "where l_corpaction_group_no = ?1 and l_intergroup_no = ?2"));
    row.bindAll({group, r.l_intergroup_no});
    if (!row.step())
        return ServiceReply::failure(-1, QStringLiteral("公司行为记录不存在"));
    const qint64 serial = row.integer(0);
    if (row.text(2) == u"1" || row.text(2) == u"2")
        return ServiceReply::failure(-1, QStringLiteral("不能修改或删除正处理或已处理的记录"));
    // Each change raises the version by one. If two editors read version 3 and the first saves,
    // the row is at 4; the second still sends 3 and is refused, so the first one's entries are not
    // overwritten.
    if (row.integer(1) != r.l_modify_no)
        return ServiceReply::failure(-1, QStringLiteral("记录已被他人修改，请刷新后重试"));
    if (r.opttype == 2) {
        db.prepare(QStringLiteral("delete from tcorpactioninfo where l_serial_no = ?1")).bind(1, serial).execute();
    } else {
        QStringList sets;
        const QStringList columns = QString::fromLatin1(kColumns).split(QStringLiteral(", "));
        // Produces assignments such as "c_market_no = ?1", numbered from 1 to fit the order of the
        // shared values.
        for (int i = 0; i < columns.size(); ++i)
            sets << QStringLiteral("%1 = ?%2").arg(columns[i]).arg(i + 1);
        // Without a new group number the row stays in the group it was found in. The four values
        // appended here are ?23 to ?26, matching n + 1 to n + 4 below.
        QVariantList all = values;
        all << (r.l_corpaction_group_no > 0 ? qint64(r.l_corpaction_group_no) : group) << today << op << serial;
        const int n = int(columns.size());
        // Only column names and numbers go into the text, so no later arg call can meet a stray %
        // from an entry. The version is raised in the statement itself, which makes copies read
        // before it stale.
        Statement change = db.prepare(
            QStringLiteral("update tcorpactioninfo set %1, l_corpaction_group_no = ?%2, l_lastupdate_date = ?%3, "
                           "l_operator_no = ?%4, l_modify_no = l_modify_no + 1, c_status_flag = '3' "
                           "where l_serial_no = ?%5")
                .arg(sets.join(QStringLiteral(", ")))
                .arg(n + 1)
                .arg(n + 2)
                .arg(n + 3)
                .arg(n + 4));
        change.bindAll(all);
        change.execute();
    }
    tx.commit();
    return ServiceReply::carray(servicekit::ErrReply(0, QString()));
}

// What the agent brings in for a data step of an account on its liquidation day.
void CopyData(Database& db, const QString& type, qint64 fund, qint64 day)
{
    // Every statement names the account ?1 and, but for a counter's copy, the day ?2.
    const auto run = [&](const char* sql) {
        Statement st = db.prepare(QString::fromLatin1(sql));
        st.bind(1, fund);
        // The counter's copies delete without naming a day, and SQLite rejects a bind to a
        // parameter the statement does not have.
        if (QByteArray(sql).contains("?2"))
            st.bind(2, day);
        st.execute();
    };
    if (type == u"trade") {
        // Only this day's rows are cleared, so a repeated request replaces the day's copy and
        // earlier days remain. The insert then takes the deals of that day marked '1' in c_valid.
        run("delete from tcleartrade where l_fund_id = ?1 and l_date = ?2");
        run("insert into tcleartrade (l_date, l_fund_id, l_deal_no, l_combi_id, vc_inter_code, c_entrust_direction, "
            "en_deal_amount, en_deal_price, en_fee_total) select ?2, l_fund_id, l_deal_no, l_combi_id, vc_inter_code, "
            "c_entrust_direction, en_deal_amount, en_deal_price, en_fee_total from trealdeal "
            "where l_fund_id = ?1 and l_deal_date = ?2 and c_valid = '1'");
    } else if (type == u"liquid") {
        // All of the account's rows go, whatever their day, so this table holds just the latest
        // copy. The new rows carry the liquidation day and not a date of the counter.
        run("delete from tbrokercash where l_fund_id = ?1");
        run("insert into tbrokercash (l_date, l_fund_id, vc_currency_no, en_current_cash) "
            "select ?2, l_fund_id, vc_currency_no, en_current_cash from tcountercash where l_fund_id = ?1");
    } else {
        // Reached only for "asset", since ReceiveData passes over unknown types before it calls
        // this. As with the cash, the new copy replaces the account's old one entirely.
        run("delete from tbrokerstock where l_fund_id = ?1");
        run("insert into tbrokerstock (l_date, l_fund_id, vc_inter_code, vc_stockholder_id, vc_bind_seat, "
            "l_current_amount, l_enable_amount, en_last_price) select ?2, l_fund_id, vc_inter_code, vc_stockholder_id, "
            "vc_bind_seat, l_current_amount, l_enable_amount, en_last_price from tcounterstock where l_fund_id = ?1");
    }
}

// The data-receiving agent: for each requested account of the publisher's company it logs in
// at the broker with the capital account and password the request carries (as stored), copies
// the step's data (trade: the day's deals; liquid: the counter's cash; asset: its positions) and
// marks the step done, or failed when the login is refused; then the flow windows hear of it.
void ReceiveData(BackOffice& office, const QByteArray& body, qint64 publisher)
{
    Database& db = office.database();
    {
        // The inner block ends the transaction before the message at the bottom is published. The
        // early returns inside it leave the function without a commit and without a message.
        Transaction tx(db);
        if (!HoldsMenu(db, publisher, "8101"))
            return;
        const qint64 company = CompanyOf(db, publisher);
        TBiz2Unpacker in;
        // A message has no reply to carry an error, so a body that can't be opened just ends the
        // work.
        try {
            in.Open(body.constData(), body.size());
        } catch (const std::exception&) {
            return;
        }
        const TObjectRowReader reader(&in, IN_DATAREQUEST::StaticRecordInfo());
        for (; !in.IsEOF(); in.Next()) {
            IN_DATAREQUEST request;
            reader.Read(&request);
            const QString type = request.sDataType.trimmed();
            // This both chooses the flag and filters the request: an unknown type has no column
            // and is skipped. The name later put into the update is one of these literals and
            // never text from the message.
            const char* column = type == u"trade"    ? "c_tradedata_status"
                                 : type == u"liquid" ? "c_liquiddata_status"
                                 : type == u"asset"  ? "c_assetdata_status"
                                                     : nullptr;
            if (!column)
                continue;
            const qint64 fund = request.iFundID;
            // The broker is left-joined, so an account without one is still found and gets marked
            // as failed below. An account without a status row, or of another company, is skipped
            // and stays unmarked.
            Statement account = db.prepare(QStringLiteral(
                "select s.l_liquidate_date, b.vc_capital_account, b.vc_capital_password from tclearaccountstatus s "
                "join tfundinfo f on f.l_fund_id = s.l_fund_id left join tfundbroker b on b.l_fund_id = s.l_fund_id "
                "where s.l_fund_id = ?1 and f.l_company_no = ?2"));
            account.bindAll({fund, company});
            if (!account.step())
                continue;
            // The null test comes first so that an account without broker data can't match a
            // request whose capital account is empty.
            const bool loggedIn = !account.isNull(1) && account.text(1).trimmed() == request.FCapitalAccount.trimmed() &&
                                  account.text(2).trimmed() == request.FCapitalPassword.trimmed();
            // A refused login copies nothing, so the data of an earlier receipt stays in place.
            // The flag then becomes "2", which the condition of svc_getData does not accept.
            if (loggedIn)
                CopyData(db, type, fund, account.integer(0));
            db.prepare(
                  QStringLiteral("update tclearaccountstatus set %1 = ?1 where l_fund_id = ?2").arg(QLatin1String(column)))
                .bindAll({loggedIn ? QStringLiteral("1") : QStringLiteral("2"), fund})
                .execute();
        }
        tx.commit();
    }
    // Sent once per request, after all its rows and whatever their outcome, so the windows also
    // learn of a failed login.
    office.publish(QString(liquidate_layout::kLiquidateMessage), QString(liquidate_layout::kProgressFilter), QByteArray());
}

}  // namespace

void InstallLiquidateServices(BackOffice& office)
{
    // The lambdas keep a pointer to the Step, which works because the constants live as long as
    // the program. They hold the office by reference, so the registered services must not be
    // called after it is gone.
    for (const Step* step : {&kGetData, &kGetData2, &kClearing, &kSettle, &kClearInit})
        office.services().add(QString::fromLatin1(step->service),
                              [&office, step](const ServiceRequest& r) { return RunStep(office, r, *step); });
    office.services().add(QStringLiteral("svc_change_astEx"),
                          [&office](const ServiceRequest& r) { return ChangeAsset(office, r); });
    office.services().add(QStringLiteral("svc_changestockEx"),
                          [&office](const ServiceRequest& r) { return ChangeStock(office, r); });
    office.services().add(QStringLiteral("svc_systeminit"),
                          [&office](const ServiceRequest& r) { return SystemInit(office, r); });
    office.services().add(QStringLiteral("svc_marketinit"),
                          [&office](const ServiceRequest& r) { return MarketInit(office, r); });
    office.services().add(QStringLiteral("svc_tradeinit"),
                          [&office](const ServiceRequest& r) { return TradeInit(office, r); });
    office.services().add(QStringLiteral("svc_checkasset"),
                          [&office](const ServiceRequest& r) { return CheckAsset(office, r); });
    office.services().add(QStringLiteral("svc_corpaction"),
                          [&office](const ServiceRequest& r) { return CorpAction(office, r); });
    // Installed at every start; the listener stays with the office's push broker.
    if (!office.listening(QString(liquidate_layout::kLiquidateMessage), QString(liquidate_layout::kDataRequestFilter)))
        office.listen(QString(liquidate_layout::kLiquidateMessage), QString(liquidate_layout::kDataRequestFilter),
                      [&office](const QByteArray& body, qint64 publisher) { ReceiveData(office, body, publisher); });
}
