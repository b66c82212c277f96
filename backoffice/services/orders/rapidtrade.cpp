// The quick-trade schema services. A schema belongs to the operator who made it: the caller
// comes from the connection, never from the request, and acts only on his own schemas; an
// account he adds must be a unit of its fund that he may trade (right "2"), and a schema
// number is his only once per desk (c_rapid_type). Dropping units or schemas needs no trading
// right: the desk drops units exactly when that right went.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/quickentrustinterface.h"

#include <QVariant>

#include <cmath>
#include <optional>
#include <vector>

// Saves and deletes quick-trade schemas and their account rows for the operator behind the
// connection. RapidSchema adds or changes one schema: CheckSchema judges it, then the schema row
// and its accounts are written in one transaction and read back for the answer. RapidConf deletes
// whole schemas and RapidAccount single account rows, both testing OwnsSchema row by row. A
// request that cannot be read fails the call, while a refusal comes back as a row with a code: 1
// for the operator, 2 for the action, 3 for the schema.
void InstallRapidTradeServices(BackOffice& office);

namespace {

using orders::TFutureQuickAccountIn;
using orders::TFutureQuickConf;
using orders::TFutureQuickConfIn;
using orders::TFutureQuickEntrustAction;

// One answer per account row.
class TRapidAccountOut : public TInterfaceRecord {
public:
    // 0 means the row was accepted; RapidAccount sets 1 to 3 with the matching text.
    int ErrCode = 0;
    QString ErrMsg;
    KW_RECORD(TRapidAccountOut, KW_PROP(ErrCode), KW_PROP(ErrMsg))
};

// False both for a schema that does not exist and for one of another operator, which is why the
// refusal texts name the two cases together.
bool OwnsSchema(Database& db, qint64 op, qint64 rapidId)
{
    return db.scalar(QStringLiteral("select count(*) from trapidtradeconf where l_rapid_id = ? and l_operator_no = ?"),
                     {rapidId, op})
               .toLongLong() > 0;
}

// The join ties the unit to its fund as well as to the right: with a right on unit 7 of fund 3, a
// request for fund 4, unit 7 finds no row and is refused.
bool MayTradeUnit(Database& db, qint64 op, qint64 fundId, qint64 assetId)
{
    return db.scalar(QStringLiteral("select count(*) from tasset a join topfundright r on r.l_fund_id = a.l_fund_id "
                                    "and r.l_asset_id = a.l_asset_id and r.c_layer = '2' and instr(r.vc_rights, '2') > 0 "
                                    "where a.l_asset_id = ?1 and a.l_fund_id = ?2 and r.l_operator_no = ?3"),
                     {assetId, fundId, op})
               .toLongLong() > 0;
}

// Reads the schema as stored. A number without a row gives a default record and no error, so
// callers test or write the schema first.
TFutureQuickConf StoredConf(Database& db, qint64 rapidId)
{
    TFutureQuickConf c;
    Statement s = db.prepare(
        QStringLiteral("select l_rapid_id, l_operator_no, vc_inter_code, c_entrust_direction, c_price_type, c_price_mode, "
                       "c_price_level, en_price, en_amount, en_price_inc, en_amount_inc, en_remind_price, en_target_amount, "
                       "c_visible, vc_rapid_no, l_hot_key, c_rapid_type from trapidtradeconf where l_rapid_id = ?1"));
    s.bind(1, rapidId);
    if (!s.step())
        return c;
    // The indexes follow the order of the select list above; a column put in the middle shifts all
    // those after it.
    c.l_rapid_id = int(s.integer(0));
    c.l_operator_no = int(s.integer(1));
    c.vc_inter_code = s.text(2);
    c.c_entrust_direction = s.text(3);
    c.c_price_type = s.text(4);
    c.c_price_mode = s.text(5);
    c.c_price_level = s.text(6);
    c.en_price = s.real(7);
    c.en_amount = s.real(8);
    c.en_price_inc = s.real(9);
    c.en_amount_inc = s.real(10);
    c.en_remind_price = s.real(11);
    c.en_target_amount = s.real(12);
    c.c_visible = s.text(13);
    c.vc_rapid_no = s.text(14);
    c.l_hot_key = int(s.integer(15));
    c.c_rapid_type = s.text(16);
    return c;
}

ServiceReply ConfReply(const std::vector<TFutureQuickConf>& rows)
{
    TBiz2Packer out;
    out.BeginPack();
    TObjectRowPacker packer(&out, TFutureQuickConf(), 12);
    for (const TFutureQuickConf& r : rows)
        packer.Put(r);
    return ServiceReply::carray(servicekit::Bytes(out));
}

// Echoes the schema's id and number, so the caller can tell which of its rows was refused.
TFutureQuickConf Refused(const TFutureQuickConfIn& in, int code, const QString& text)
{
    TFutureQuickConf c;
    c.l_rapid_id = in.l_rapid_id;
    c.vc_rapid_no = in.vc_rapid_no;
    c.ErrCode = code;
    c.ErrMsg = text;
    return c;
}

// The bounds of the schema editor's fields, as the entrusts the schema places have them: a
// schema is stored once and sent as orders many times.
constexpr double kMaxSchemaAmount = 1e12;
// Bounds are inclusive: a price of exactly 1e9 passes.
constexpr double kMaxSchemaPrice = 1e9;

// A schema's amounts and prices: a "设置价格" schema (mode 2) keeps an offset from a quote
// level, which may be negative; the others a price from 0 (none set yet, or the market's) up.
QString CheckSchemaFigures(const TFutureQuickConfIn& conf)
{
    // The finite test keeps out infinities and NaN, which could otherwise be stored and reach
    // every order made from the schema.
    const auto within = [](double v, double low, double high) { return std::isfinite(v) && v >= low && v <= high; };
    // The range alone would let 0 through; the second test refuses it, since a schema must have an
    // amount to send. The step below may be 0.
    if (!within(conf.en_amount, 0, kMaxSchemaAmount) || !(conf.en_amount > 0))
        return QStringLiteral("方案委托数量[%1]无效").arg(conf.en_amount);
    if (!within(conf.en_amount_inc, 0, kMaxSchemaAmount))
        return QStringLiteral("方案数量增减单位[%1]无效").arg(conf.en_amount_inc);
    // Mode "2" opens the lower bound: a price of -0.02 passes there and is refused in the other
    // modes.
    const bool offset = conf.c_price_mode.trimmed() == u"2";
    if (!within(conf.en_price, offset ? -kMaxSchemaPrice : 0, kMaxSchemaPrice))
        return QStringLiteral("方案委托价格[%1]无效").arg(conf.en_price);
    // The price step may be negative in every mode, unlike the amount step.
    if (!within(conf.en_price_inc, -kMaxSchemaPrice, kMaxSchemaPrice))
        return QStringLiteral("方案价格增减单位[%1]无效").arg(conf.en_price_inc);
    if (!within(conf.en_remind_price, 0, kMaxSchemaPrice))
        return QStringLiteral("方案提醒价格[%1]无效").arg(conf.en_remind_price);
    return QString();
}

// What a schema row must be before it is stored; empty when it may.
QString CheckSchema(Database& db, qint64 op, const TFutureQuickConfIn& conf,
                    const std::vector<TFutureQuickAccountIn>& accounts, bool adding)
{
    // The checks run from the request's own fields to the database, and the first failure decides
    // the text the operator sees.
    const QString number = conf.vc_rapid_no.trimmed();
    if (number.isEmpty())
        return QStringLiteral("方案编号不能为空");
    if (conf.vc_inter_code.trimmed().isEmpty() || conf.c_entrust_direction.trimmed().isEmpty())
        return QStringLiteral("方案缺少证券或委托方向");
    if (const QString figures = CheckSchemaFigures(conf); !figures.isEmpty())
        return figures;
    // A blank type counts as "1". RapidSchema applies the same default when it stores the row; the
    // two must agree, or the number would be tested under one type and saved under another.
    const QString type = conf.c_rapid_type.trimmed().isEmpty() ? QStringLiteral("1") : conf.c_rapid_type.trimmed();
    // Has to pass before a change is written, because the save replaces the row by its id and
    // writes the caller as its owner.
    if (!adding && !OwnsSchema(db, op, conf.l_rapid_id))
        return QStringLiteral("方案[%1]不存在或不属于操作员[%2]").arg(conf.l_rapid_id).arg(op);
    // A changed schema leaves itself out of the count: schema 15 may be saved again under its own
    // number, but schema 16 of the same operator and type may not take it. When adding, 0 stands
    // in for the id, as the new one is not drawn yet.
    if (db.scalar(QStringLiteral("select count(*) from trapidtradeconf where l_operator_no = ?1 and c_rapid_type = ?2 "
                                 "and vc_rapid_no = ?3 and l_rapid_id <> ?4"),
                  {op, type, number, adding ? qint64(0) : qint64(conf.l_rapid_id)})
            .toLongLong() > 0)
        return QStringLiteral("方案编号[%1]已经存在").arg(number);
    if (accounts.empty())
        return QStringLiteral("方案没有账户");
    // One unit without the right refuses the whole schema; nothing is saved for the remaining
    // accounts.
    for (const TFutureQuickAccountIn& a : accounts)
        if (!MayTradeUnit(db, op, a.l_fund_id, a.l_asset_id))
            return QStringLiteral("没有账户[%1]单元[%2]的交易权限").arg(a.l_fund_id).arg(a.l_asset_id);
    return QString();
}

// Replaces the schema's account list as a whole, so an account left out of the request is dropped.
// Needs the caller's transaction, or a failure between the delete and the inserts would leave the
// schema without accounts.
void WriteAccounts(Database& db, qint64 rapidId, const std::vector<TFutureQuickAccountIn>& accounts)
{
    db.run(QStringLiteral("delete from trapidtradeaccount where l_rapid_id = ?"), {rapidId});
    // The id comes from the parameter and not from the account row, since a schema being added
    // gets its number only on the server. "or ignore" lets a row that breaks a unique key be
    // skipped without failing the save.
    for (const TFutureQuickAccountIn& a : accounts)
        db.run(
            QStringLiteral("insert or ignore into trapidtradeaccount (l_rapid_id, l_fund_id, l_asset_id) values (?, ?, ?)"),
            {rapidId, a.l_fund_id, a.l_asset_id});
}

ServiceReply RapidSchema(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    // The action is read from the dataset the unpacker stands on after opening, so this must come
    // before SelectDataset moves it to another.
    TFutureQuickEntrustAction action;
    ReadRowToObject(&in, &action);
    TFutureQuickConfIn conf;
    if (!in.SelectDataset(QLatin1StringView(orders::kRapidConfDataset)) || in.GetRowCount() != 1)
        return ServiceReply::failure(-1, QStringLiteral("请求须有一个方案[conf]"));
    in.First();
    ReadRowToObject(&in, &conf);
    std::vector<TFutureQuickAccountIn> accounts;
    // A missing account dataset is no error here: the list stays empty and CheckSchema refuses the
    // schema with code 3.
    if (in.SelectDataset(QLatin1StringView(orders::kRapidAccountDataset))) {
        const TObjectRowReader reader(&in, TFutureQuickAccountIn::StaticRecordInfo());
        for (in.First(); !in.IsEOF(); in.Next()) {
            TFutureQuickAccountIn a;
            reader.Read(&a);
            accounts.push_back(a);
        }
    }
    Database& db = office.database();
    QString refusal;
    const qint64 op = servicekit::ActingOperator(db, req, conf.l_operator_no, refusal);
    if (op == 0)
        return ConfReply({Refused(conf, 1, refusal)});
    const QString code = action.c_action.trimmed();
    if (code != u"1" && code != u"2")
        return ConfReply({Refused(conf, 2, QStringLiteral("不支持的操作[%1]").arg(code))});
    const bool adding = code == u"1";
    // Opened before the checks, so that ownership, number and rights are judged in the same
    // transaction that writes the schema.
    Transaction tx(db);
    refusal = CheckSchema(db, op, conf, accounts, adding);
    if (!refusal.isEmpty())
        return ConfReply({Refused(conf, 3, refusal)});
    // A number is drawn only once the checks have passed. A change keeps the id whose ownership
    // CheckSchema has confirmed.
    const qint64 rapidId = adding ? servicekit::NextSerial(db, "seqrapidid") : qint64(conf.l_rapid_id);
    const QString type = conf.c_rapid_type.trimmed().isEmpty() ? QStringLiteral("1") : conf.c_rapid_type.trimmed();
    // Only "0" hides the schema; a blank or other value is stored as "1".
    const QString visible = conf.c_visible.trimmed() == u"0" ? QStringLiteral("0") : QStringLiteral("1");
    // Replacing writes the row anew, so a column not listed here would fall back to its default on
    // a change. en_target_amount is the literal 0 among the placeholders and has no entry in the
    // value list. The hot key keeps its low 16 bits: 65601 is stored as 65.
    db.run(QStringLiteral("insert or replace into trapidtradeconf (l_rapid_id, l_operator_no, vc_rapid_no, vc_inter_code, "
                          "c_entrust_direction, c_price_type, c_price_mode, c_price_level, en_price, en_amount, "
                          "en_price_inc, en_amount_inc, en_remind_price, en_target_amount, c_visible, l_hot_key, "
                          "c_rapid_type) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)"),
           {rapidId, op, conf.vc_rapid_no.trimmed(), conf.vc_inter_code.trimmed(), conf.c_entrust_direction.trimmed(),
            conf.c_price_type.trimmed(), conf.c_price_mode.trimmed(), conf.c_price_level.trimmed(), conf.en_price,
            conf.en_amount, conf.en_price_inc, conf.en_amount_inc, conf.en_remind_price, visible, conf.l_hot_key & 0xFFFF,
            type});
    WriteAccounts(db, rapidId, accounts);
    tx.commit();
    // Read back from the table, so the caller gets the new id and the trimmed and defaulted
    // values, not an echo of the request.
    return ConfReply({StoredConf(db, rapidId)});
}

// Action "3": each of the caller's schemas named goes with its accounts; one row back per row.
ServiceReply RapidConf(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    TFutureQuickEntrustAction action;
    ReadRowToObject(&in, &action);
    if (!in.SelectDataset(QLatin1StringView(orders::kRapidConfDataset)))
        return ServiceReply::failure(-1, QStringLiteral("请求缺少数据集[conf]"));
    Database& db = office.database();
    std::vector<TFutureQuickConf> rows;
    Transaction tx(db);
    const TObjectRowReader reader(&in, TFutureQuickConfIn::StaticRecordInfo());
    // A refused row adds its answer and the loop goes on, so the commit at the end covers the
    // accepted rows whatever happened to the others.
    for (in.First(); !in.IsEOF(); in.Next()) {
        TFutureQuickConfIn conf;
        reader.Read(&conf);
        QString refusal;
        // Asked for each row, because each carries its own l_operator_no.
        const qint64 op = servicekit::ActingOperator(db, req, conf.l_operator_no, refusal);
        if (op == 0) {
            rows.push_back(Refused(conf, 1, refusal));
            continue;
        }
        if (action.c_action.trimmed() != u"3") {
            rows.push_back(Refused(conf, 2, QStringLiteral("不支持的操作[%1]").arg(action.c_action.trimmed())));
            continue;
        }
        if (!OwnsSchema(db, op, conf.l_rapid_id)) {
            rows.push_back(
                Refused(conf, 3, QStringLiteral("方案[%1]不存在或不属于操作员[%2]").arg(conf.l_rapid_id).arg(op)));
            continue;
        }
        // Copied before the deletes, since the answer shows the schema that was removed and there
        // is nothing to read afterwards.
        TFutureQuickConf done = StoredConf(db, conf.l_rapid_id);
        db.run(QStringLiteral("delete from trapidtradeaccount where l_rapid_id = ?"), {conf.l_rapid_id});
        db.run(QStringLiteral("delete from trapidtradeconf where l_rapid_id = ?"), {conf.l_rapid_id});
        rows.push_back(done);
    }
    tx.commit();
    return ConfReply(rows);
}

// Action "3": account rows of the caller's schemas go; l_fund_id 0 stands for any fund.
ServiceReply RapidAccount(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    TFutureQuickEntrustAction action;
    ReadRowToObject(&in, &action);
    if (!in.SelectDataset(QLatin1StringView(orders::kRapidAccountDataset)))
        return ServiceReply::failure(-1, QStringLiteral("请求缺少数据集[account]"));
    Database& db = office.database();
    QString refusal;
    // Asked once, with 0 in the operator's place. A refusal does not end the call here: it is
    // repeated as code 1 on each account row.
    const qint64 op = servicekit::ActingOperator(db, req, 0, refusal);
    TBiz2Packer out;
    out.BeginPack();
    // Set up on the first row, so a request without account rows packs none.
    std::optional<TObjectRowPacker> rows;
    Transaction tx(db);
    const TObjectRowReader reader(&in, TFutureQuickAccountIn::StaticRecordInfo());
    for (in.First(); !in.IsEOF(); in.Next()) {
        TFutureQuickAccountIn a;
        reader.Read(&a);
        int code = 0;
        QString text;
        if (op == 0) {
            code = 1;
            text = refusal;
        } else if (action.c_action.trimmed() != u"3") {
            code = 2;
            text = QStringLiteral("不支持的操作[%1]").arg(action.c_action.trimmed());
        } else if (!OwnsSchema(db, op, a.l_rapid_id)) {
            code = 3;
            text = QStringLiteral("方案[%1]不存在或不属于操作员[%2]").arg(a.l_rapid_id).arg(op);
        } else {
            // Fund 3 with unit 7 removes that one pair; fund 0 removes unit 7 under whatever fund
            // it stands. A pair that matches nothing still answers 0. The schema itself stays,
            // even when its last account goes.
            db.run(QStringLiteral("delete from trapidtradeaccount where l_rapid_id = ?1 and l_asset_id = ?2 "
                                  "and (?3 = 0 or l_fund_id = ?3)"),
                   {a.l_rapid_id, a.l_asset_id, a.l_fund_id});
        }
        TRapidAccountOut row;
        row.ErrCode = code;
        row.ErrMsg = text;
        if (!rows)
            rows.emplace(&out, TRapidAccountOut(), 12);
        rows->Put(row);
    }
    tx.commit();
    return ServiceReply::carray(servicekit::Bytes(out));
}

}  // namespace

void InstallRapidTradeServices(BackOffice& office)
{
    // The service names come from the shared layout header. The lambdas hold office by reference,
    // so it must outlive their use.
    office.services().add(QString::fromLatin1(orders::kRapidSchemaService),
                          [&office](const ServiceRequest& r) { return RapidSchema(office, r); });
    office.services().add(QString::fromLatin1(orders::kRapidConfService),
                          [&office](const ServiceRequest& r) { return RapidConf(office, r); });
    office.services().add(QString::fromLatin1(orders::kRapidAccountService),
                          [&office](const ServiceRequest& r) { return RapidAccount(office, r); });
}
