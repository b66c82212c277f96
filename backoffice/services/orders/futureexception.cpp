// The abnormal-trading counts of the futures monitor: "svc_fuquery_exception" over today's
// entrusts and deals, "svc_hisfuquery_exception" over the history tables. Per day, contract,
// account, shareholder account and unit (and the whole account, unit -1), over the units the
// caller may query only:
//   self-deals   the lots an account bought and sold of one contract at one price in one second
//                (per unit: those within the unit);
//   frequent     withdrawn entrusts (status 8 or 9);
//   large        withdrawn entrusts of 300 lots or more;
//   opening      lots opened (V, X), per day, account and shareholder account.
// Self-deals come as account rows each followed by its unit rows; the other three as unit
// rows only, so a group's total is the account's.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/futuresqueryinterface.h"

#include <QRegularExpression>
#include <QStringList>

// Answers two monitoring queries with four grouped counts taken from the futures entrusts and
// deals. Both services run one routine and differ in the pair of tables it reads. The request's
// lists are checked first, then a shared filter of days, markets, contract and the caller's rights
// is built and put into four SQL statements. Those run one after the other under one database lock
// into a common row type, so that a single template can pack them. The reply holds a record of the
// four row counts, followed by the four datasets.
void InstallFutureExceptionServices(BackOffice& office);

namespace {

using servicekit::ActingOperator;
using servicekit::Bytes;

// The bound is inclusive: a withdrawn entrust of exactly 300 lots counts as large, one of 299 does
// not. A large one is counted among the frequent ones too.
constexpr int kLargeLots = 300;

// A comma list of integers as SQL text; false for anything else.
bool IntegerList(const QString& text, QString& sql)
{
    // The callers splice the result into SQL text instead of binding it, so a piece is parsed and
    // printed again as a number: " 007, 12" becomes "7,12". An empty text or one of commas alone
    // gives an empty list and true, which the caller takes as no filter.
    QStringList out;
    for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 v = piece.trimmed().toLongLong(&ok);
        if (!ok)
            return false;
        out << QString::number(v);
    }
    sql = out.join(QLatin1Char(','));
    return true;
}

// A comma list of single letters or digits, quoted; false for anything else.
bool LetterList(const QString& text, QString& sql)
{
    // The pattern takes exactly one character, so a quote cannot end the literal built below: "3,
    // 7" becomes "'3','7'", while "37" refuses the whole list.
    static const QRegularExpression one(QStringLiteral("^[0-9A-Za-z]$"));
    QStringList out;
    for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString p = piece.trimmed();
        if (!one.match(p).hasMatch())
            return false;
        out << QLatin1Char('\'') + p + QLatin1Char('\'');
    }
    sql = out.join(QLatin1Char(','));
    return true;
}

struct TExceptionRow {
    // Column order, not names, ties this row to the queries: day, account, unit, shareholder
    // account, contract, measure. A query added here has to select those six in that order.
    qint64 asset = -1, fund = 0, date = 0;
    QString code, holder;
    double measure = 0;
};

std::vector<TExceptionRow> Rows(Database& db, const QString& sql, qint64 op, qint64 begin, qint64 end, const QString& code)
{
    Statement s = db.prepare(sql);
    // The four names are bound for each query, so a query has to contain the shared filter, which
    // is where they occur.
    s.bind(":op", op).bind(":b", begin).bind(":e", end).bind(":code", code);
    std::vector<TExceptionRow> rows;
    while (s.step()) {
        TExceptionRow r;
        r.date = s.integer(0);
        r.fund = s.integer(1);
        r.asset = s.integer(2);
        r.holder = s.text(3);
        r.code = s.text(4);
        r.measure = s.real(5);
        rows.push_back(r);
    }
    return rows;
}

// One dataset of rows, each with the measure on the dataset's own field.
template <typename T>
void PackRows(TBiz2Packer& out, const char* dataset, double T::*measure, const std::vector<TExceptionRow>& rows)
{
    out.AddDataset(dataset);
    // T is deduced from the member pointer, so the layout and the field that takes the measure
    // cannot disagree. Fields not set below keep the layout's defaults.
    TObjectRowPacker packer(&out, T(), 2);
    for (const TExceptionRow& r : rows) {
        T row;
        row.l_asset_id = int(r.asset);
        row.l_fund_id = int(r.fund);
        row.l_date = int(r.date);
        row.vc_inter_code = r.code;
        row.vc_stockholder_id = r.holder;
        row.*measure = r.measure;
        packer.Put(row);
    }
}

ServiceReply QueryExceptions(BackOffice& office, const ServiceRequest& req, bool history)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    IN_FUEXCEPTION q;
    ReadRowToObject(&in, &q);
    QString funds, assets, markets;
    if (!IntegerList(q.vc_fund_ids, funds) || !IntegerList(q.vc_asset_ids, assets))
        return ServiceReply::failure(-1, QStringLiteral("账户或单元条件无效"));
    if (!LetterList(q.vc_market_nos, markets))
        return ServiceReply::failure(-1, QStringLiteral("交易市场条件无效"));

    Database& db = office.database();
    auto guard = db.lock();
    QString refusal;
    const qint64 op = ActingOperator(db, req, q.l_operator_no, refusal);
    if (op == 0)
        return ServiceReply::failure(-1, refusal);
    const qint64 today = servicekit::Today();
    qint64 begin = q.l_begin_date, end = q.l_end_date;
    // With both dates 0 the query covers today, and with one of them 0 it covers the single day of
    // the other. A begin later than the end is left as it is and matches no day.
    if (begin == 0 && end == 0)
        begin = end = today;
    else if (begin == 0)
        begin = end;
    else if (end == 0)
        end = begin;

    const QString entrusts = history ? QStringLiteral("thisentrusts") : QStringLiteral("tentrusts");
    const QString deals = history ? QStringLiteral("thisrealdeal") : QStringLiteral("trealdeal");
    // Query right "1" may be granted on a unit (layer "2") or on its account (layer "1"), which
    // then covers the account's units. An empty :code switches the contract condition off. The
    // text names its columns through the alias e, so a query using it must call the entrust table
    // e.
    QString where = QStringLiteral(
        "e.l_date between :b and :e and e.c_market_no in ('3', '4', '7', '9') and (:code = '' or e.vc_inter_code = :code) "
        "and e.l_asset_id in (select a.l_asset_id from tasset a where exists (select 1 from topfundright r where "
        "r.l_operator_no = :op and instr(r.vc_rights, '1') > 0 and ((r.c_layer = '2' and r.l_asset_id = a.l_asset_id) "
        "or (r.c_layer = '1' and r.l_fund_id = a.l_fund_id))))");
    if (!funds.isEmpty())
        where += QStringLiteral(" and e.l_fund_id in (%1)").arg(funds);
    if (!assets.isEmpty())
        where += QStringLiteral(" and e.l_asset_id in (%1)").arg(assets);
    // This narrows the fixed set of four markets above and cannot widen it: a list of '3','5'
    // leaves '3'.
    if (!markets.isEmpty())
        where += QStringLiteral(" and e.c_market_no in (%1)").arg(markets);
    const QString code = q.vc_inter_code.trimmed();

    // The fills of one second and price of a contract, bought and sold.
    const QString fills = QStringLiteral(
                              "select e.l_date, e.l_fund_id, e.l_asset_id, e.vc_stockholder_id, e.vc_inter_code, "
                              "d.en_deal_price p, d.l_deal_time t, "
                              "case when d.c_entrust_direction in ('V', 'Y') then d.en_deal_amount else 0 end buy, "
                              "case when d.c_entrust_direction in ('X', 'W') then d.en_deal_amount else 0 end sell "
                              "from %1 d join %2 e on e.l_entrust_serial_no = d.l_entrust_serial_no "
                              "where coalesce(d.c_valid, '1') = '1' and %3")
                              .arg(deals, entrusts, where);
    // Per price and second the self-dealt lots are the smaller of the two sides: 8 bought and 6
    // sold give 6. The account is computed from the fills, not from its units: if one unit buys 5
    // and another sells 5, the account shows 5 and neither unit gets a row. The sort puts unit -1
    // ahead of the real units, so the account row comes first.
    const QString self =
        QStringLiteral(
            "with f as (%1), "
            "acct as (select l_date, l_fund_id, -1 l_asset_id, vc_stockholder_id, vc_inter_code, "
            "  sum(m) m from (select l_date, l_fund_id, vc_stockholder_id, vc_inter_code, min(sum(buy), sum(sell)) m "
            "  from f group by l_date, l_fund_id, vc_stockholder_id, vc_inter_code, p, t) "
            "  group by l_date, l_fund_id, vc_stockholder_id, vc_inter_code having sum(m) > 0), "
            "unit as (select l_date, l_fund_id, l_asset_id, vc_stockholder_id, vc_inter_code, sum(m) m "
            "  from (select l_date, l_fund_id, l_asset_id, vc_stockholder_id, vc_inter_code, min(sum(buy), sum(sell)) m "
            "  from f group by l_date, l_fund_id, l_asset_id, vc_stockholder_id, vc_inter_code, p, t) "
            "  group by l_date, l_fund_id, l_asset_id, vc_stockholder_id, vc_inter_code having sum(m) > 0) "
            "select * from acct union all select * from unit "
            "order by 1, 2, 4, 5, 3")
            .arg(fills);
    const auto withdrawn = [&](int minLots) {
        // The measure is the number of entrusts, not of lots. With a minimum of 0 the amount
        // condition lets the frequent count through unfiltered, so both withdrawal counts share
        // this text.
        return QStringLiteral("select e.l_date, e.l_fund_id, e.l_asset_id, e.vc_stockholder_id, e.vc_inter_code, count(*) "
                              "from %1 e where e.c_entrust_status in ('8', '9') and e.l_entrust_amount >= %2 and %3 "
                              "group by e.l_date, e.l_fund_id, e.vc_stockholder_id, e.vc_inter_code, e.l_asset_id "
                              "order by 1, 2, 4, 5, 3")
            .arg(entrusts)
            .arg(minLots)
            .arg(where);
    };
    // Dealt lots are summed, not ordered ones: an opening entrust of 10 with 4 dealt adds 4. The
    // contract column is an empty text because this total runs across contracts, and Rows still
    // needs six columns.
    const QString opening = QStringLiteral(
                                "select e.l_date, e.l_fund_id, e.l_asset_id, e.vc_stockholder_id, '', sum(e.l_deal_amount) "
                                "from %1 e where e.c_entrust_direction in ('V', 'X') and e.l_deal_amount > 0 and %2 "
                                "group by e.l_date, e.l_fund_id, e.vc_stockholder_id, e.l_asset_id order by 1, 2, 4, 3")
                                .arg(entrusts, where);

    const auto selfRows = Rows(db, self, op, begin, end, code);
    const auto frequentRows = Rows(db, withdrawn(0), op, begin, end, code);
    const auto largeRows = Rows(db, withdrawn(kLargeLots), op, begin, end, code);
    const auto openRows = Rows(db, opening, op, begin, end, code);
    // The rows are copies by now, so packing needs no database and the lock is given back before
    // it.
    guard.unlock();

    OUT_FUEXCEPTION_COUNTS counts;
    // The counts come from the same vectors that are packed below, so they agree with the datasets
    // that follow.
    counts.row_selfrealdeal = int(selfRows.size());
    counts.row_frequentwithdraw = int(frequentRows.size());
    counts.row_bigwithdraw = int(largeRows.size());
    counts.row_todayopen = int(openRows.size());
    TBiz2Packer out;
    out.BeginPack();
    PackObjectFields(&counts, &out, 0);
    PackObjectValues(&counts, &out);
    PackRows(out, "selfrealdeal", &OUT_FUEXCEPTION_SELFDEAL::l_self_realdeal, selfRows);
    PackRows(out, "frequentwithdraw", &OUT_FUEXCEPTION_WITHDRAW::l_cancel_number, frequentRows);
    PackRows(out, "bigwithdraw", &OUT_FUEXCEPTION_BIGWITHDRAW::l_big_cancel_number, largeRows);
    PackRows(out, "todayopen", &OUT_FUEXCEPTION_OPEN::l_today_open_amount, openRows);
    return ServiceReply::carray(Bytes(out));
}

}  // namespace

// The handlers keep a reference to office, which must therefore outlive its registered services.
void InstallFutureExceptionServices(BackOffice& office)
{
    office.services().add(QStringLiteral("svc_fuquery_exception"),
                          [&office](const ServiceRequest& r) { return QueryExceptions(office, r, false); });
    office.services().add(QStringLiteral("svc_hisfuquery_exception"),
                          [&office](const ServiceRequest& r) { return QueryExceptions(office, r, true); });
}
