// The base-data writers of the maintenance windows.
//
// "svc_bdupdate": one row naming the table ("tablename"), the operation ("opttype": 1 add,
// 2 delete, 3 modify, 6 freeze, 7 unfreeze) and column values, each one SQL string literal
// or a bare number or code. The values are unquoted and bound, never spliced into SQL; the
// table, every column and the primary key are checked against the schema. When the table's
// review switch is on, the change waits in <table>chk until a checker decides it. Without
// an operation the call only tells every client that the table changed (1001, key "1").
//
// "svc_dboperate": the internal ratings, kept by the operator who made them, and the margin-loan
// monitor's parameters and close-out price rules (below).
//
// "svc_checkdata": the checker's decision on one waiting change ("c_check_flag" 2 pass,
// 3 reject, "tablename", "l_input_no"); a pass applies the change to the official table in
// the same transaction.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "backoffice/gate/sqlfence.h"
#include "backoffice/services/basedata/counterpartyrules.h"
#include "framework/data/common/basedatatables.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "framework/data/middleware/layouts/refinterface.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>
#include <vector>

void InstallBaseDataUpdate(BackOffice& office);

namespace {

using servicekit::Bytes;
using servicekit::Today;

constexpr int kRecordExists = -141;

// The back office's own tables are nobody's cache.
bool IsClientTable(Database& db, const QString& name)
{
    const QString lower = name.toLower();
    if (name.isEmpty() || lower.startsWith(QLatin1String("mw_")) || lower.startsWith(QLatin1String("bo_")) ||
        lower.startsWith(QLatin1String("sqlite_")))
        return false;
    static const QRegularExpression ident(QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_]*$)"));
    return ident.match(name).hasMatch() && db.tableExists(name);
}

ServiceReply Ok(qint64 inputNo = 0)
{
    orders::TOUT_CALLUPDATE row;
    row.l_input_no = inputNo;
    TBiz2Packer out;
    out.BeginPack();
    PackObjectFields(&row, &out, 4);
    PackObjectValues(&row, &out);
    return ServiceReply::carray(Bytes(out));
}

// A refusal the desk shows as it stands; raised inside a transaction so it rolls back.
struct Refusal {
    int code;
    QString text;
};
[[noreturn]] void Refuse(const QString& text, int code = -1)
{
    throw Refusal{code, text};
}

struct Column {
    QString name;  // as the schema writes it
    bool key = false;
};

struct TableShape {
    QString name;
    std::vector<Column> columns;
    const Column* find(const QString& n) const
    {
        for (const Column& c : columns)
            if (c.name.compare(n, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    }
    QStringList keys() const
    {
        QStringList out;
        for (const Column& c : columns)
            if (c.key)
                out << c.name;
        return out;
    }
};

TableShape ShapeOf(Database& db, const QString& table)
{
    TableShape shape;
    shape.name = table;
    Statement s = db.prepare(QStringLiteral("select name, pk from pragma_table_info(?1)"));
    s.bind(1, table);
    while (s.step())
        shape.columns.push_back(Column{s.text(0), s.integer(1) > 0});
    return shape;
}

// The key columns; a table without a primary key is refused, rows of it cannot be addressed.
QStringList TableKeys(const TableShape& shape, const QString& table)
{
    // The close-out management addresses a loan unit by its loan sub-account number.
    if (table.compare(QLatin1String("tloansubaccount"), Qt::CaseInsensitive) == 0 &&
        shape.find(QStringLiteral("l_loansubaccount_id")))
        return {shape.find(QStringLiteral("l_loansubaccount_id"))->name};
    const QStringList keys = shape.keys();
    if (keys.isEmpty())
        Refuse(QStringLiteral("表[%1]没有主键").arg(table));
    return keys;
}

QString Quoted(const QString& ident)
{
    return QLatin1Char('"') + ident + QLatin1Char('"');
}

// One SQL string literal, a bare number or a bare code; null for an empty value (the
// database the desk was made for keeps '' as null). Anything else is no value.
std::optional<QVariant> ParseValue(const QString& raw)
{
    const QString v = raw.trimmed();
    if (v.isEmpty())
        return QVariant();
    if (v.startsWith(QLatin1Char('\''))) {
        if (v.size() < 2 || !v.endsWith(QLatin1Char('\'')))
            return std::nullopt;
        QString text;
        const qsizetype end = v.size() - 1;
        for (qsizetype i = 1; i < end; ++i) {
            if (v.at(i) == QLatin1Char('\'')) {
                if (i + 1 >= end || v.at(i + 1) != QLatin1Char('\''))
                    return std::nullopt;  // a lone quote ends the literal early
                ++i;
            }
            text += v.at(i);
        }
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)$)"));
    static const QRegularExpression code(QStringLiteral(R"(^[A-Za-z0-9_.]+$)"));
    if (number.match(v).hasMatch() || code.match(v).hasMatch())
        return QVariant(v);
    return std::nullopt;
}

QString Parameter(Database& db, int no)
{
    return db.scalar(QStringLiteral("select vc_value from tsysparameter where l_serial_no = ?"), {no}).toString().trimmed();
}

bool HoldsRight(Database& db, qint64 op, const QString& menu, const QString& right)
{
    const QString rights = db.scalar(QStringLiteral("select vc_menu_rights from topmenurights where l_operator_no = ? "
                                                    "and vc_menu_no = ?"),
                                     {op, menu})
                               .toString();
    return !right.isEmpty() && rights.contains(right);
}

// Tables whose maintenance window guards itself only by its menu row: the window's own
// rights on that row guard the table here, or any station could write them. The securities'
// reference data goes with the securities window (9001), shareholder accounts with their
// funds (7000 funds), the company with its operators (8011).
TBaseDataTable WithWindowRights(TBaseDataTable info, const QString& table)
{
    if (!info.MenuNo.isEmpty())
        return info;
    static const struct {
        const char* table;
        const char* menu;
        const char* maintain;
        const char* check;
    } kWindowRights[] = {
        {"TSTOCKINFO", "9001", "1", "2"},          {"TBONDPROPERTY", "9001", "1", "2"}, {"TCONVERTSET", "9001", "1", "2"},
        {"TCURRENCYINFO", "9001", "1", "2"},       {"TINTERESTRATE", "9001", "1", "2"}, {"TMARKETINFO", "9001", "1", "2"},
        {"TSTOCKMODEL", "9001", "1", "2"},         {"TSTOCKTYPE", "9001", "1", "2"},    {"TSTOCKHOLDER", "7000", "1", "2"},
        {"TENTRUSTSTOCKHOLDER", "7000", "1", "2"}, {"TCOMPANYINFO", "8011", "1", "2"},
    };
    for (const auto& w : kWindowRights)
        if (table.compare(QLatin1String(w.table), Qt::CaseInsensitive) == 0) {
            info.MenuNo = QString::fromLatin1(w.menu);
            info.MaintainRight = QString::fromLatin1(w.maintain);
            info.CheckRight = QString::fromLatin1(w.check);
        }
    return info;
}

// The logged-in operator of the connection, refused when there is none or when he lacks the
// table's right for the act ("维护", "复核").
qint64 RightfulCaller(Database& db, const ServiceRequest& req, const TBaseDataTable& tableInfo, bool check,
                      const QString& table, const QString& act, const QString& noLogin)
{
    const qint64 caller = servicekit::CallerOperator(db, req);
    if (caller == 0)
        Refuse(noLogin);
    const TBaseDataTable info = WithWindowRights(tableInfo, table);
    const QString& right = check ? info.CheckRight : info.MaintainRight;
    if (!info.MenuNo.isEmpty() && !HoldsRight(db, caller, info.MenuNo, right))
        Refuse(QStringLiteral("操作员[%1]没有%2[%3]的权限").arg(caller).arg(act, table));
    return caller;
}

qint64 NextInputNo(Database& db)
{
    db.prepare(
          QStringLiteral("insert or ignore into tarnsequence (vc_name, l_value, l_increment) values ('seqbdinputno', 0, 1)"))
        .execute();
    Statement s = db.prepare(QStringLiteral(
        "update tarnsequence set l_value = l_value + l_increment where vc_name = 'seqbdinputno' returning l_value"));
    if (!s.step())
        Refuse(QStringLiteral("序列seqbdinputno不存在"));
    return s.integer(0);
}

// Column values by the schema's column names, in the order given.
struct Values {
    std::vector<std::pair<QString, QVariant>> items;
    const QVariant* find(const QString& name) const
    {
        for (const auto& [n, v] : items)
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                return &v;
        return nullptr;
    }
    void set(const QString& name, const QVariant& value)
    {
        for (auto& [n, v] : items)
            if (n.compare(name, Qt::CaseInsensitive) == 0) {
                v = value;
                return;
            }
        items.emplace_back(name, value);
    }
};

QString KeyWhere(const QStringList& keys)
{
    QStringList terms;
    for (const QString& k : keys)
        terms << Quoted(k) + QStringLiteral(" = ?");
    return terms.join(QStringLiteral(" and "));
}

QVariantList KeyValues(const QStringList& keys, const Values& v)
{
    QVariantList out;
    for (const QString& k : keys)
        out << *v.find(k);
    return out;
}

// The official row of the key, as values, or nothing.
std::optional<Values> ReadRow(Database& db, const TableShape& shape, const QStringList& keys, const Values& key)
{
    Statement s = db.prepare(QStringLiteral("select * from ") + Quoted(shape.name) + QStringLiteral(" where ") +
                             KeyWhere(keys));
    s.bindAll(KeyValues(keys, key));
    if (!s.step())
        return std::nullopt;
    Values row;
    for (int i = 0; i < s.columnCount(); ++i)
        row.items.emplace_back(s.columnName(i), s.value(i));
    return row;
}

void InsertRow(Database& db, const TableShape& shape, const Values& v)
{
    QStringList names, marks;
    QVariantList binds;
    for (const auto& [n, value] : v.items) {
        if (value.isNull() || !shape.find(n))
            continue;  // the column's default stands
        names << Quoted(n);
        marks << QStringLiteral("?");
        binds << value;
    }
    db.prepare(QStringLiteral("insert into ") + Quoted(shape.name) + QStringLiteral(" (") + names.join(QLatin1Char(',')) +
               QStringLiteral(") values (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'))
        .bindAll(binds)
        .execute();
}

void UpdateRow(Database& db, const TableShape& shape, const QStringList& keys, const Values& v)
{
    QStringList sets;
    QVariantList binds;
    for (const auto& [n, value] : v.items) {
        const Column* c = shape.find(n);
        if (!c || c->key)
            continue;
        sets << Quoted(c->name) + QStringLiteral(" = ?");
        binds << value;
    }
    if (sets.isEmpty())
        return;
    db.prepare(QStringLiteral("update ") + Quoted(shape.name) + QStringLiteral(" set ") + sets.join(QLatin1Char(',')) +
               QStringLiteral(" where ") + KeyWhere(keys))
        .bindAll(binds + KeyValues(keys, v))
        .execute();
}

void DeleteRow(Database& db, const TableShape& shape, const QStringList& keys, const Values& key)
{
    db.prepare(QStringLiteral("delete from ") + Quoted(shape.name) + QStringLiteral(" where ") + KeyWhere(keys))
        .bindAll(KeyValues(keys, key))
        .execute();
}

// The dictionary key whose caption is Caption ("冻结", "正常", "注销").
QString StatusKey(Database& db, const TBaseDataTable& info, const QString& caption)
{
    const QVariant key = db.scalar(QStringLiteral("select vc_item_code from tdictionary where l_dictionary_no = ? and "
                                                  "trim(vc_item_name) = ? order by l_order"),
                                   {info.StatusDictionary, caption});
    if (key.isNull())
        Refuse(QStringLiteral("字典[%1]中没有状态[%2]").arg(info.StatusDictionary).arg(caption));
    return key.toString();
}

const Column& StatusColumn(const TableShape& shape, const TBaseDataTable& info)
{
    const Column* c = shape.find(info.StatusField);
    if (!c)
        Refuse(QStringLiteral("表[%1]没有状态字段[%2]").arg(shape.name, info.StatusField));
    return *c;
}

qint64 WriteReviewRow(Database& db, const TableShape& review, const Values& v, int inputFlag, qint64 op)
{
    const qint64 no = NextInputNo(db);
    Values row;
    for (const auto& [n, value] : v.items)
        if (review.find(n))
            row.set(n, value);
    row.set(QStringLiteral("l_input_no"), no);
    row.set(QStringLiteral("c_input_flag"), QString::number(inputFlag));
    row.set(QStringLiteral("c_check_flag"), QStringLiteral("1"));
    row.set(QStringLiteral("l_input_operator"), op);
    row.set(QStringLiteral("l_input_date"), Today());
    InsertRow(db, review, row);
    return no;
}

// A conditional order is stored version by version by its own operator: a new number starts
// at 0, a modification is the next version of a current one not yet triggered, finished or
// abandoned, and abandons that one in the same transaction, so an order never has two live
// versions nor loses its live one to a failed insert.
void CheckAdventVersion(Database& db, int op, qint64 caller, const Values& given)
{
    if (op != 1)
        Refuse(QStringLiteral("埋单只能新增版本, 不能修改或删除"));
    const QVariant* owner = given.find(QStringLiteral("l_operator_no"));
    if (!owner || owner->toLongLong() != caller)
        Refuse(QStringLiteral("操作员[%1]与登录操作员不符").arg(owner ? owner->toString() : QString()));
    const qint64 no = given.find(QStringLiteral("l_advent_no"))->toLongLong();
    const qint64 version = given.find(QStringLiteral("l_advent_modify"))->toLongLong();
    Statement s = db.prepare(
        QStringLiteral("select l_advent_modify, l_operator_no, c_trigger_status, c_status from tadvententrust "
                       "where l_advent_no = ?1 order by l_advent_modify desc limit 1"));
    s.bind(1, no);
    if (!s.step()) {
        if (version != 0)
            Refuse(QStringLiteral("埋单[%1]不存在").arg(no));
        return;
    }
    const qint64 current = s.integer(0);
    const qint64 currentOwner = s.integer(1);
    const QString triggered = s.text(2).trimmed(), status = s.text(3).trimmed();
    s.reset();
    if (currentOwner != caller)
        Refuse(QStringLiteral("埋单[%1]不属于操作员[%2]").arg(no).arg(caller));
    if (version != current + 1)
        Refuse(QStringLiteral("埋单[%1]的当前版本是%2, 不能存为版本%3").arg(no).arg(current).arg(version));
    if (triggered == QLatin1String("1"))
        Refuse(QStringLiteral("该埋单已触发，不允许修改!"));
    if (status == QLatin1String("4") || status == QLatin1String("5"))
        Refuse(QStringLiteral("埋单[%1]已完成或已废弃, 不允许修改").arg(no));
    db.prepare(QStringLiteral("update tadvententrust set c_status = '5' where l_advent_no = ?1 and l_advent_modify = ?2"))
        .bindAll({no, current})
        .execute();
}

// The request's column values, each read as one literal or number, every key among them.
Values GivenValues(TBiz2Unpacker& in, const TableShape& shape, const QStringList& keys)
{
    Values given;
    for (int i = 0; i < in.GetFieldCount(); ++i) {
        TBizField* f = in.FindField(i);
        const QString name = f->GetName();
        if (name.compare(QLatin1String("tablename"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("opttype"), Qt::CaseInsensitive) == 0)
            continue;
        const Column* c = shape.find(name);
        if (!c)
            Refuse(QStringLiteral("表[%1]没有字段[%2]").arg(shape.name, name));
        const std::optional<QVariant> value = ParseValue(f->AsString());
        if (!value)
            Refuse(QStringLiteral("字段[%1]的值不是一个SQL字面量: %2").arg(name, f->AsString()));
        given.set(c->name, *value);
    }
    for (const QString& k : keys)
        if (!given.find(k) || given.find(k)->isNull())
            Refuse(QStringLiteral("缺少主键字段[%1]的值").arg(k));
    return given;
}

counterparties::RowValue ValueOf(const Values& v)
{
    return [&v](const QString& column) {
        const QVariant* x = v.find(column);
        return x ? *x : QVariant();
    };
}

// The table's own rules on a row about to be stored.
void CheckRowRules(Database& db, const QString& table, const Values& v)
{
    const QString refusal = counterparties::RowRefusal(db, table, ValueOf(v));
    if (!refusal.isEmpty())
        Refuse(refusal);
}

void DeleteDependents(Database& db, const QString& table, const Values& deleted)
{
    counterparties::DeleteDependents(db, table, ValueOf(deleted));
}

// One row of a writer's packet: the change applied, or filed for review (its input number).
qint64 WriteOneRow(Database& db, const TableShape& shape, const TableShape& reviewShape, bool review,
                   const QStringList& keys, const TBaseDataTable& info, int op, const Values& given, qint64 caller)
{
    const std::optional<Values> current = ReadRow(db, shape, keys, given);
    if (op == 1) {
        if (current)
            Refuse(QStringLiteral("记录已存在"), kRecordExists);
        if (review) {
            QStringList terms;
            for (const QString& k : keys)
                terms << Quoted(k) + QStringLiteral(" = ?");
            const QVariant waiting = db.scalar(QStringLiteral("select count(*) from ") + Quoted(reviewShape.name) +
                                                   QStringLiteral(" where c_input_flag = '1' and c_check_flag = '1' and ") +
                                                   terms.join(QStringLiteral(" and ")),
                                               KeyValues(keys, given));
            if (waiting.toInt() > 0)
                Refuse(QStringLiteral("记录已新增, 正在等待复核"), kRecordExists);
            return WriteReviewRow(db, reviewShape, given, 1, caller);
        }
        CheckRowRules(db, shape.name, given);
        InsertRow(db, shape, given);
        return 0;
    }
    if (!current)
        Refuse(QStringLiteral("记录不存在"));
    Values after = *current;
    int inputFlag = 3;
    if (op == 2) {
        inputFlag = 2;
    } else if (op == 3) {
        for (const auto& [n, v] : given.items)
            after.set(n, v);
    } else {
        const Column& status = StatusColumn(shape, info);
        after.set(status.name, StatusKey(db, info, op == 6 ? QStringLiteral("冻结") : QStringLiteral("正常")));
        // A freeze may say why ("管理员冻结").
        if (const QVariant* memo = given.find(QStringLiteral("vc_status_memo")))
            after.set(QStringLiteral("vc_status_memo"), *memo);
    }
    if (review)
        return WriteReviewRow(db, reviewShape, after, inputFlag, caller);
    if (op == 2) {
        DeleteRow(db, shape, keys, given);
        DeleteDependents(db, shape.name, *current);
    } else {
        if (op == 3)
            CheckRowRules(db, shape.name, after);
        UpdateRow(db, shape, keys, after);
    }
    return 0;
}

ServiceReply Failed(const Refusal& r)
{
    return ServiceReply::failure(r.code, r.text);
}

bool OnlyFreezes(TBiz2Unpacker& in)
{
    bool any = false;
    const TObjectRowReader reader(&in, orders::TCALLUPDATE::StaticRecordInfo());
    for (in.First(); !in.IsEOF(); in.Next()) {
        orders::TCALLUPDATE head;
        reader.Read(&head);
        if (head.opttype.trimmed() != QLatin1String("6"))
            return false;
        any = true;
    }
    in.First();
    return any;
}

// Each of the three monitors (6050 "新监控平仓", 6051 "监控平仓", 6052 "借贷管理") closes out,
// freezes and keeps its settings; the first one (6052) marks no handled flags.
bool HoldsLoanMonitor(Database& db, qint64 op, bool DealFlags = false)
{
    return op != 0 && db.scalar(DealFlags ? QStringLiteral("select 1 from topmenurights where l_operator_no = ? and "
                                                           "vc_menu_no in ('6050', '6051')")
                                          : QStringLiteral("select 1 from topmenurights where l_operator_no = ? and "
                                                           "vc_menu_no in ('6050', '6051', '6052')"),
                                {op})
                          .isValid();
}

// A monitor holder freezes another operator only while he trades a loan unit of the holder's
// company.
void CheckLoanTrader(Database& db, qint64 caller, const Values& given)
{
    const QVariant* target = given.find(QStringLiteral("l_operator_no"));
    const qint64 no = target ? target->toLongLong() : 0;
    if (no == caller || !db.scalar(QStringLiteral("select 1 from tloansubaccount s, tloanborrower b, toperator o where "
                                                  "s.l_trade_operatorno = ?1 and b.l_borrower_id = s.l_borrower_id and "
                                                  "o.l_operator_no = ?2 and o.l_company_no = b.l_company_no"),
                                   {no, caller})
                             .isValid())
        Refuse(QStringLiteral("操作员[%1]不是本公司借贷单元的主操作员, 不能冻结").arg(no));
}

// "组合分析" (letter "1" of menu 5500) freezes the traders of its company who trade one of
// the caller's units with him (right "2" on the unit for both).
bool HoldsPortfolioPage(Database& db, qint64 op)
{
    return op != 0 && db.scalar(QStringLiteral("select 1 from topmenurights where l_operator_no = ? and vc_menu_no = "
                                               "'5500' and instr(vc_menu_rights, '1') > 0"),
                                {op})
                          .isValid();
}

void CheckPortfolioTrader(Database& db, qint64 caller, const Values& given)
{
    const QVariant* target = given.find(QStringLiteral("l_operator_no"));
    const qint64 no = target ? target->toLongLong() : 0;
    if (no == caller ||
        !db.scalar(QStringLiteral("select 1 from topfundright a, topfundright f, toperator b, toperator me where "
                                  "a.l_operator_no = ?2 and a.c_layer = '2' and instr(a.vc_rights, '2') > 0 and "
                                  "f.l_operator_no = ?1 and f.c_layer = '2' and instr(f.vc_rights, '2') > 0 and "
                                  "f.l_asset_id = a.l_asset_id and b.l_operator_no = ?1 and b.c_trader_flag = '1' and "
                                  "me.l_operator_no = ?2 and b.l_company_no = me.l_company_no"),
                   {no, caller})
             .isValid())
        Refuse(QStringLiteral("操作员[%1]不是与您共同交易单元的交易员, 不能冻结").arg(no));
}

// The close-out settings are the caller's company's: its own rows only, a close-out operator of
// that company, and one default row per company (a second add of one is "already added").
void CheckCloseOutSetting(Database& db, const QString& lower, qint64 caller, int op, const TableShape& shape,
                          const QStringList& keys, const Values& given)
{
    const bool strategy = lower == QLatin1String("tstrategytradeing");
    if (!strategy && lower != QLatin1String("tmonitorcondition"))
        return;
    const qint64 company =
        db.scalar(QStringLiteral("select l_company_no from toperator where l_operator_no = ?"), {caller}).toLongLong();
    const std::optional<Values> current = ReadRow(db, shape, keys, given);
    const auto companyOf = [](const Values& v) {
        const QVariant* c = v.find(QStringLiteral("l_company_no"));
        return c ? c->toLongLong() : 0;
    };
    if (current && companyOf(*current) != company)
        Refuse(QStringLiteral("不能修改其他公司的平仓设置"));
    if (op == 2)
        return;
    Values after = current ? *current : Values{};
    for (const auto& [n, v] : given.items)
        after.set(n, v);
    if (companyOf(after) != company)
        Refuse(QStringLiteral("只能设置本公司的平仓设置"));
    if (strategy) {
        const QVariant* trader = after.find(QStringLiteral("l_trade_operator"));
        if (!trader || !db.scalar(QStringLiteral("select 1 from toperator where l_operator_no = ? and l_company_no = ?"),
                                  {trader->toLongLong(), company})
                            .isValid())
            Refuse(QStringLiteral("平仓操作员不是本公司的操作员"));
    }
    const QString flag = strategy ? QStringLiteral("c_default_strategy") : QStringLiteral("c_default_flag");
    const QVariant* isDefault = after.find(flag);
    if (!isDefault || isDefault->toString().trimmed() != QLatin1String("1"))
        return;
    const QString key = keys.value(0);
    const QVariant* own = given.find(key);
    if (db.scalar(QStringLiteral("select 1 from ") + Quoted(shape.name) + QStringLiteral(" where l_company_no = ? and ") +
                      flag + QStringLiteral(" = '1' and ") + Quoted(key) + QStringLiteral(" <> ?"),
                  {company, own ? *own : QVariant()})
            .isValid())
        Refuse(QStringLiteral("系统已存在新增的记录"), kRecordExists);
}

// A company keeps only its own business-special rows (the system defaults of company -1 are
// not written here), and inside the default row of the same key, which must exist.
// Every right is one within the caller's company: a row of another company's fund, unit or
// company itself, as sent or as it stands under its key, is not his to write. Company -1 and 0
// rows are the system's defaults.
void CheckCompany(Database& db, qint64 caller, const TableShape& shape, const QStringList& keys, const Values& given)
{
    const QVariant mine = db.scalar(QStringLiteral("select l_company_no from toperator where l_operator_no = ?"), {caller});
    const auto companyOf = [&db](const QString& column, const QVariant& v) -> QVariant {
        if (!v.isValid() || v.isNull())
            return {};
        if (column == u"l_company_no")
            return v;
        if (column == u"l_fund_id")
            return db.scalar(QStringLiteral("select l_company_no from tfundinfo where l_fund_id = ?"), {v});
        return db.scalar(QStringLiteral("select f.l_company_no from tasset a join tfundinfo f on f.l_fund_id = a.l_fund_id "
                                        "where a.l_asset_id = ?"),
                         {v});
    };
    std::optional<Values> stored;
    bool keyed = !keys.isEmpty();
    for (const QString& k : keys)
        keyed = keyed && given.find(k);
    if (keyed)
        stored = ReadRow(db, shape, keys, given);
    for (const char* name : {"l_company_no", "l_fund_id", "l_asset_id"}) {
        const QString column = QString::fromLatin1(name);
        if (!shape.find(column))
            continue;
        // A new company's own row names no other company's data.
        const bool newKey = keys.contains(column, Qt::CaseInsensitive) && !stored;
        for (const QVariant* v : {newKey ? nullptr : given.find(column), stored ? stored->find(column) : nullptr}) {
            const QVariant company = v ? companyOf(column, *v) : QVariant();
            if (company.isValid() && !company.isNull() && company.toLongLong() > 0 &&
                company.toLongLong() != mine.toLongLong())
                Refuse(QString::fromUtf8(servicekit::kOtherCompany));
        }
    }
}

// The security list and its corporate actions are every company's: only the system's company
// (the first one registered, the lowest number) keeps them, so that no company changes what
// all the others trade.
void CheckSharedRow(Database& db, qint64 caller, const QString& table)
{
    const QString lower = table.toLower();
    if (lower != u"tstockinfo" && lower != u"tcorpactioninfo")
        return;
    const QVariant system = db.scalar(QStringLiteral("select min(l_company_no) from tcompanyinfo where l_company_no > 0"));
    const QVariant mine = db.scalar(QStringLiteral("select l_company_no from toperator where l_operator_no = ?"), {caller});
    if (!mine.isValid() || mine.toLongLong() != system.toLongLong())
        Refuse(QString::fromUtf8(servicekit::kOtherCompany) + QStringLiteral("(证券信息为各公司共用, 只能由系统公司维护)"));
}

void CheckBusinessSpecial(Database& db, const QString& lower, qint64 caller, int op, const Values& given)
{
    if (lower != QLatin1String("tbusinessspecial"))
        return;
    const qint64 company =
        db.scalar(QStringLiteral("select l_company_no from toperator where l_operator_no = ?"), {caller}).toLongLong();
    const QVariant* own = given.find(QStringLiteral("l_company_no"));
    if (!own || own->toLongLong() != company)
        Refuse(QStringLiteral("只能维护本公司的特殊业务"));
    if (op == 2)
        return;
    QVariantList key;
    for (const char* n : {"c_busin_class", "c_market_no", "c_stock_type", "c_control_type", "c_entrust_direction"}) {
        const QVariant* v = given.find(QString::fromLatin1(n));
        key << (v ? *v : QVariant());
    }
    Statement s = db.prepare(QStringLiteral("select en_uplimit, en_downlimit from tbusinessspecial where c_busin_class = ? "
                                            "and c_market_no = ? and c_stock_type = ? and c_control_type = ? and "
                                            "c_entrust_direction = ? and l_company_no = -1"));
    s.bindAll(key);
    if (!s.step())
        Refuse(QStringLiteral("获取系统默认上下限错误，请联系管理员。"));
    const double up = s.value(0).toDouble(), down = s.value(1).toDouble();
    s.reset();
    const QVariant* u = given.find(QStringLiteral("en_uplimit"));
    const QVariant* d = given.find(QStringLiteral("en_downlimit"));
    const double tolerance = 1e-9;
    if ((u && !u->isNull() && u->toDouble() > up + tolerance) || (d && !d->isNull() && d->toDouble() < down - tolerance))
        Refuse(QStringLiteral("上下限超出系统默认区间(%1 , %2)").arg(down).arg(up));
}

// Through base-data maintenance a loan unit changes only its close type ('0' manual, '1'
// automatic), and only on a loan unit of the caller's company.
void CheckLoanCloseType(Database& db, const QString& lower, qint64 caller, int op, const Values& given)
{
    if (lower != QLatin1String("tloansubaccount"))
        return;
    if (op != 3)
        Refuse(QStringLiteral("借贷单元只能修改平仓类型"));
    for (const auto& [n, v] : given.items) {
        if (n.compare(QLatin1String("l_loansubaccount_id"), Qt::CaseInsensitive) == 0)
            continue;
        if (n.compare(QLatin1String("c_pc_type"), Qt::CaseInsensitive) != 0)
            Refuse(QStringLiteral("借贷单元只能修改平仓类型"));
        const QString type = v.toString().trimmed();
        if (type != QLatin1String("0") && type != QLatin1String("1"))
            Refuse(QStringLiteral("平仓类型[%1]无效").arg(type));
    }
    const QVariant* id = given.find(QStringLiteral("l_loansubaccount_id"));
    if (!db.scalar(QStringLiteral("select 1 from tloansubaccount s, tloanborrower b, toperator o where "
                                  "s.l_loansubaccount_id = ? and b.l_borrower_id = s.l_borrower_id and "
                                  "o.l_operator_no = ? and o.l_company_no = b.l_company_no"),
                   {id ? *id : QVariant(), caller})
             .isValid())
        Refuse(QStringLiteral("借贷单元[%1]不是本公司的借贷单元").arg(id ? id->toString() : QString()));
}

// "债券分销指令"'s "维护" sets the latest price of a bond on issue in the interbank market for the
// holders of that window, who may not maintain securities otherwise: modifications of that one
// column, every other value sent as stored.
bool OnlyIssuedBondPrice(Database& db, qint64 caller, TBiz2Unpacker& in, const QString& table)
{
    if (table.compare(QLatin1String("tstockinfo"), Qt::CaseInsensitive) != 0 ||
        !HoldsRight(db, caller, QStringLiteral("1530"), QStringLiteral("1")))
        return false;
    const TableShape shape = ShapeOf(db, table);
    const QStringList keys = TableKeys(shape, table);
    const TObjectRowReader heads(&in, orders::TCALLUPDATE::StaticRecordInfo());
    bool only = true;
    for (in.First(); only && !in.IsEOF(); in.Next()) {
        orders::TCALLUPDATE row;
        heads.Read(&row);
        const Values given = GivenValues(in, shape, keys);
        const std::optional<Values> stored = row.opttype.trimmed() == QLatin1String("3") ? ReadRow(db, shape, keys, given)
                                                                                         : std::nullopt;
        const QVariant* code = given.find(QStringLiteral("vc_inter_code"));
        only = stored && code &&
               db.scalar(QStringLiteral("select count(*) from tstockissueinfo a join tstockinfo b on b.vc_inter_code = "
                                        "a.vc_inter_code where a.vc_inter_code = ? and b.c_market_no = '5'"),
                         {*code})
                       .toInt() > 0;
        for (const auto& [name, value] : given.items) {
            if (!only)
                break;
            if (name.compare(QLatin1String("en_last_price"), Qt::CaseInsensitive) == 0) {
                only = value.toDouble() > 0;
                continue;
            }
            const QVariant* was = stored->find(name);
            bool n1 = false, n2 = false;
            const double a = value.toDouble(&n1), b = was ? was->toDouble(&n2) : 0;
            only = was && (n1 && n2 ? std::abs(a - b) < 1e-9 : value.toString().trimmed() == was->toString().trimmed());
        }
    }
    in.First();
    return only;
}

ServiceReply BaseDataUpdate(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    if (!in.HasField(u"tablename"))
        return ServiceReply::failure(-1, QStringLiteral("请求包缺少字段[tablename]"));
    orders::TCALLUPDATE head;
    ReadRowToObject(&in, &head);
    const QString table = head.tablename.trimmed();
    const QString opttype = head.opttype.trimmed();
    Database& db = office.database();
    {
        auto guard = db.lock();
        if (!IsClientTable(db, table))
            return ServiceReply::failure(-1, QStringLiteral("表[%1]不存在").arg(table));
    }
    if (opttype.isEmpty()) {
        pushes::TPUSH_BASEDATA row;
        row.vc_table_name = table.toUpper();
        TBiz2Packer push;
        PackObject(&row, &push);
        office.publish(QString(pushes::kBaseData), QString(pushes::kEveryone),
                       QByteArray(push.GetBuffer(), push.GetLength()));
        return Ok();
    }

    try {
        const TBaseDataTable info = BaseDataTableInfo(table.toUpper());
        Transaction tx(db);
        const QString lower = table.toLower();
        // Logins and rights are not base data: writing them would let a caller speak for or
        // grant himself another operator's rights. Review twins are written by the review
        // flow only, or a maker could pass off his change as another's.
        // Operators are base data (frozen and kept under menu 8011); the other service tables
        // (rights, logins, parameters, review twins) are not.
        // Only the tables it exists for: the base data and the pre-entrusts' versions; rules,
        // reviews, instructions and orders have services of their own that check them.
        if ((!IsBaseDataTable(table) && lower != QLatin1String("tadvententrust")) ||
            (lower != QLatin1String("toperator") && gate::SqlFence::IsServiceTable(lower.toUtf8().constData())))
            Refuse(QStringLiteral("表[%1]不能通过基础数据维护修改").arg(table));
        // The margin-loan monitors (menus 6050 to 6052) freeze the traders of their company's loan units.
        const qint64 me = servicekit::CallerOperator(db, req);
        const bool freezing = lower == QLatin1String("toperator") && OnlyFreezes(in);
        const bool loanFreeze = freezing && HoldsLoanMonitor(db, me);
        // The portfolio page's freeze, for a caller who may not maintain operators otherwise.
        const TBaseDataTable rights = WithWindowRights(info, table);
        const bool portfolioFreeze = freezing && !loanFreeze && HoldsPortfolioPage(db, me) && !rights.MenuNo.isEmpty() &&
                                     !HoldsRight(db, me, rights.MenuNo, rights.MaintainRight);
        const bool issuedBondPrice = !loanFreeze && !portfolioFreeze && !rights.MenuNo.isEmpty() &&
                                     !HoldsRight(db, me, rights.MenuNo, rights.MaintainRight) &&
                                     OnlyIssuedBondPrice(db, me, in, table);
        const qint64 caller = loanFreeze || portfolioFreeze || issuedBondPrice
                                  ? me
                                  : RightfulCaller(db, req, info, false, table, QStringLiteral("维护"),
                                                   QStringLiteral("连接上没有登录的操作员, 不能维护基础数据"));

        const TableShape shape = ShapeOf(db, table);
        const QStringList keys = TableKeys(shape, table);
        const bool review = info.ReviewParameter > 0 && Parameter(db, info.ReviewParameter) == QLatin1String("1");
        TableShape reviewShape;
        if (review) {
            const QString chk = table + QStringLiteral("chk");
            if (!IsClientTable(db, chk))
                Refuse(QStringLiteral("复核表[%1]不存在").arg(chk));
            reviewShape = ShapeOf(db, chk);
        }
        qint64 inputNo = 0;
        // A packet of several rows (a group's member changes) is one change: all or nothing.
        const TObjectRowReader heads(&in, orders::TCALLUPDATE::StaticRecordInfo());
        for (in.First(); !in.IsEOF(); in.Next()) {
            orders::TCALLUPDATE row;
            heads.Read(&row);
            if (row.tablename.trimmed().compare(table, Qt::CaseInsensitive) != 0)
                Refuse(QStringLiteral("一个请求包只能修改表[%1]").arg(table));
            const QString rowOptType = row.opttype.trimmed();
            bool known = false;
            const int op = rowOptType.toInt(&known);
            if (!known || (op != 1 && op != 2 && op != 3 && op != 6 && op != 7))
                Refuse(QStringLiteral("不支持的操作类型[%1]").arg(rowOptType));
            const Values given = GivenValues(in, shape, keys);
            if (loanFreeze)
                CheckLoanTrader(db, caller, given);
            if (portfolioFreeze)
                CheckPortfolioTrader(db, caller, given);
            if (lower == QLatin1String("tadvententrust"))
                CheckAdventVersion(db, op, caller, given);
            CheckCloseOutSetting(db, lower, caller, op, shape, keys, given);
            CheckLoanCloseType(db, lower, caller, op, given);
            CheckBusinessSpecial(db, lower, caller, op, given);
            CheckCompany(db, caller, shape, keys, given);
            CheckSharedRow(db, caller, lower);
            inputNo = WriteOneRow(db, shape, reviewShape, review, keys, info, op, given, caller);
        }
        tx.commit();
        return Ok(inputNo);
    } catch (const Refusal& r) {
        return Failed(r);
    } catch (const DatabaseError& e) {
        return ServiceReply::failure(-1, e.message());
    }
}

ServiceReply CheckData(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    if (!in.HasField(u"tablename") || !in.HasField(u"c_check_flag") || !in.HasField(u"l_input_no"))
        return ServiceReply::failure(-1, QStringLiteral("请求包缺少字段[tablename, c_check_flag, l_input_no]"));
    TIN_CHECKDATA request;
    ReadRowToObject(&in, &request);
    const QString table = request.tablename.trimmed();
    const QString decision = request.c_check_flag.trimmed();
    const qint64 inputNo = request.l_input_no;
    Database& db = office.database();
    try {
        if (decision != QLatin1String("2") && decision != QLatin1String("3"))
            Refuse(QStringLiteral("复核标志[%1]无效").arg(decision));
        Transaction tx(db);
        const QString chk = table + QStringLiteral("chk");
        if (!IsClientTable(db, table) || !IsClientTable(db, chk))
            Refuse(QStringLiteral("复核表[%1]不存在").arg(chk));
        const TBaseDataTable info = BaseDataTableInfo(table.toUpper());
        const qint64 caller = RightfulCaller(db, req, info, true, table, QStringLiteral("复核"),
                                             QStringLiteral("连接上没有登录的操作员, 不能复核"));

        const TableShape shape = ShapeOf(db, table);
        const TableShape reviewShape = ShapeOf(db, chk);
        Statement s = db.prepare(QStringLiteral("select * from ") + Quoted(chk) + QStringLiteral(" where l_input_no = ?"));
        s.bind(1, inputNo);
        if (!s.step())
            Refuse(QStringLiteral("复核记录[%1]不存在").arg(inputNo));
        Values row, official;
        for (int i = 0; i < s.columnCount(); ++i) {
            row.set(s.columnName(i), s.value(i));
            if (shape.find(s.columnName(i)))
                official.set(shape.find(s.columnName(i))->name, s.value(i));
        }
        s.reset();
        if (row.find(QStringLiteral("c_check_flag"))->toString().trimmed() != QLatin1String("1"))
            Refuse(QStringLiteral("复核记录[%1]已复核").arg(inputNo));
        if (row.find(QStringLiteral("l_input_operator"))->toLongLong() == caller &&
            Parameter(db, 30301) != QLatin1String("1"))
            Refuse(QStringLiteral("不能复核自己录入的记录"));
        // A change is decided within its maker's company, and names no other company's rows.
        const QVariant makerCompany = db.scalar(QStringLiteral("select l_company_no from toperator where l_operator_no = ?"),
                                                {row.find(QStringLiteral("l_input_operator"))->toLongLong()});
        if (makerCompany.isValid() &&
            makerCompany.toLongLong() !=
                db.scalar(QStringLiteral("select l_company_no from toperator where l_operator_no = ?"), {caller})
                    .toLongLong())
            Refuse(QString::fromUtf8(servicekit::kOtherCompany));

        if (decision == QLatin1String("2")) {
            const QStringList keys = TableKeys(shape, table);
            CheckCompany(db, caller, shape, keys, official);
            CheckSharedRow(db, caller, shape.name);
            for (const QString& k : keys)
                if (!official.find(k) || official.find(k)->isNull())
                    Refuse(QStringLiteral("复核记录[%1]缺少主键字段[%2]").arg(inputNo).arg(k));
            const bool exists = ReadRow(db, shape, keys, official).has_value();
            const QString flag = row.find(QStringLiteral("c_input_flag"))->toString().trimmed();
            if (flag == QLatin1String("1")) {
                if (exists)
                    Refuse(QStringLiteral("记录已存在"), kRecordExists);
                CheckRowRules(db, shape.name, official);
                InsertRow(db, shape, official);
            } else if (!exists) {
                Refuse(QStringLiteral("记录不存在"));
            } else if (flag == QLatin1String("2")) {
                DeleteRow(db, shape, keys, official);
                DeleteDependents(db, shape.name, official);
            } else if (flag == QLatin1String("3")) {
                CheckRowRules(db, shape.name, official);
                UpdateRow(db, shape, keys, official);
            } else if (flag == QLatin1String("4")) {
                Values cancel;
                for (const QString& k : keys)
                    cancel.set(k, *official.find(k));
                cancel.set(StatusColumn(shape, info).name, StatusKey(db, info, QStringLiteral("注销")));
                UpdateRow(db, shape, keys, cancel);
            } else {
                Refuse(QStringLiteral("复核记录[%1]的操作类型[%2]无效").arg(inputNo).arg(flag));
            }
        }
        QString sets = QStringLiteral("c_check_flag = ?, l_check_operator = ?");
        QVariantList binds{decision, caller};
        if (reviewShape.find(QStringLiteral("l_check_date"))) {
            sets += QStringLiteral(", l_check_date = ?");
            binds << Today();
        }
        db.prepare(QStringLiteral("update ") + Quoted(chk) + QStringLiteral(" set ") + sets +
                   QStringLiteral(" where l_input_no = ?"))
            .bindAll(binds + QVariantList{inputNo})
            .execute();
        tx.commit();
        return Ok(inputNo);
    } catch (const Refusal& r) {
        return Failed(r);
    } catch (const DatabaseError& e) {
        return ServiceReply::failure(-1, e.message());
    }
}

// "svc_dboperate" for the margin-loan monitor's settings, operation "-1" only, for holders of
// menus 6050 to 6052 and their own company: TLOANPARAMSET (one row: the company's row inserted or
// replaced) and TLoanPriceSet (every row a rule; all of the company's rules replaced by them in
// one transaction, so a failed save leaves the old ones; a row without a market names no rule,
// which is how an empty list is sent). Values are read as literals and bound.
std::optional<ServiceReply> LoanDbOperate(BackOffice& office, const ServiceRequest& req, TBiz2Unpacker& in)
{
    orders::TCALLUPDATE head;
    ReadRowToObject(&in, &head);
    const QString table = head.tablename.trimmed();
    const bool params = table.compare(QLatin1String("TLOANPARAMSET"), Qt::CaseInsensitive) == 0;
    const bool prices = table.compare(QLatin1String("TLoanPriceSet"), Qt::CaseInsensitive) == 0;
    if (!params && !prices)
        return std::nullopt;
    Database& db = office.database();
    try {
        if (head.opttype.trimmed() != QLatin1String("-1"))
            Refuse(QStringLiteral("不支持的操作类型[%1]").arg(head.opttype.trimmed()));
        Transaction tx(db);
        const qint64 caller = servicekit::CallerOperator(db, req);
        if (caller == 0)
            Refuse(QStringLiteral("连接上没有登录的操作员, 不能修改监控参数"));
        if (!HoldsLoanMonitor(db, caller))
            Refuse(QStringLiteral("操作员[%1]没有[新监控平仓]、[监控平仓]或[借贷管理]的权限").arg(caller));
        const QString company =
            db.scalar(QStringLiteral("select l_company_no from toperator where l_operator_no = ?"), {caller}).toString();
        const TableShape shape = ShapeOf(db, params ? QStringLiteral("TLOANPARAMSET") : QStringLiteral("tloanpriceset"));
        std::vector<Values> rows;
        for (in.First(); !in.IsEOF(); in.Next()) {
            Values v = GivenValues(in, shape, {});
            const QVariant* no = v.find(QStringLiteral("l_company_no"));
            if (!no || no->toString() != company)
                Refuse(QStringLiteral("公司[%1]与登录操作员的公司不符").arg(no ? no->toString() : QString()));
            if (prices) {
                const QVariant* market = v.find(QStringLiteral("c_market_no"));
                if (!market || market->isNull())
                    continue;
                v.set(QStringLiteral("L_OPERATOR_NO"), caller);
            }
            rows.push_back(std::move(v));
        }
        db.prepare(QStringLiteral("delete from ") + Quoted(shape.name) + QStringLiteral(" where l_company_no = ?"))
            .bindAll({company})
            .execute();
        for (const Values& v : rows)
            InsertRow(db, shape, v);
        tx.commit();
        return ServiceReply::carray(servicekit::ErrReply(0, QString()));
    } catch (const Refusal& r) {
        return ServiceReply::carray(servicekit::ErrReply(r.code, r.text));
    } catch (const DatabaseError& e) {
        return ServiceReply::carray(servicekit::ErrReply(-1, e.message()));
    }
}

// "svr_updatedealflag": the handled flags of the borrowers, rows of L_BORROWER_ID,
// L_OPERATOR_NO, C_DEAL_FLAG, L_COMPANY_NO and opttype (1: that borrower, 2: every borrower of
// the company). For holders of menus 6050 and 6051 (the first monitor has none), in the caller's
// own company and name; all rows or none.
ServiceReply UpdateDealFlag(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    Database& db = office.database();
    try {
        Transaction tx(db);
        const qint64 caller = servicekit::CallerOperator(db, req);
        if (caller == 0)
            Refuse(QStringLiteral("连接上没有登录的操作员, 不能修改处理标志"));
        if (!HoldsLoanMonitor(db, caller, true))
            Refuse(QStringLiteral("操作员[%1]没有[新监控平仓]或[监控平仓]的权限").arg(caller));
        const QString company =
            db.scalar(QStringLiteral("select l_company_no from toperator where l_operator_no = ?"), {caller}).toString();
        int rows = 0;
        const TObjectRowReader reader(&in, orders::TSET_DEALFLAG::StaticRecordInfo());
        for (in.First(); !in.IsEOF(); in.Next(), ++rows) {
            orders::TSET_DEALFLAG row;
            reader.Read(&row);
            const QString flag = row.C_DEAL_FLAG.trimmed();
            if (flag != QLatin1String("0") && flag != QLatin1String("1"))
                Refuse(QStringLiteral("处理标志[%1]无效").arg(flag));
            if (QString::number(row.L_COMPANY_NO) != company)
                Refuse(QStringLiteral("公司[%1]与登录操作员的公司不符").arg(row.L_COMPANY_NO));
            if (row.opttype == 2) {
                db.prepare(QStringLiteral("update tloanborrower set c_deal_flag = ? where l_company_no = ?"))
                    .bindAll({flag, company})
                    .execute();
            } else if (row.opttype == 1) {
                if (db.prepare(QStringLiteral(
                                   "update tloanborrower set c_deal_flag = ? where l_borrower_id = ? and l_company_no = ?"))
                        .bindAll({flag, row.L_BORROWER_ID, company})
                        .execute() == 0)
                    Refuse(QStringLiteral("借款人[%1]不存在").arg(row.L_BORROWER_ID));
            } else {
                Refuse(QStringLiteral("不支持的操作类型[%1]").arg(row.opttype));
            }
        }
        if (rows == 0)
            Refuse(QStringLiteral("请求包没有借款人"));
        tx.commit();
        return ServiceReply::carray(servicekit::ErrReply(0, QString()));
    } catch (const Refusal& r) {
        return ServiceReply::carray(servicekit::ErrReply(r.code, r.text));
    } catch (const DatabaseError& e) {
        return ServiceReply::carray(servicekit::ErrReply(-1, e.message()));
    }
}

// "svc_dboperate": the internal ratings (TSTOCKAPPRAISE) only, one row with "opttype" 1 add,
// 2 delete, 3 modify and the rating's columns, each value read as the base-data writer reads
// it and bound. A rating belongs to the operator who made it: another may neither change nor
// delete it, nor add one in his name. The reply carries ErrCode and ErrMsg.
ServiceReply DbOperate(BackOffice& office, const ServiceRequest& req)
{
    TBiz2Unpacker in;
    QString error;
    if (!servicekit::OpenRecordRequest(req, in, error))
        return ServiceReply::failure(-1, error);
    Database& db = office.database();
    if (!in.HasField(u"tablename") || !in.HasField(u"opttype"))
        return ServiceReply::failure(-1, QStringLiteral("请求包缺少字段[tablename, opttype]"));
    if (std::optional<ServiceReply> loan = LoanDbOperate(office, req, in))
        return *std::move(loan);
    try {
        orders::TCALLUPDATE head;
        ReadRowToObject(&in, &head);
        const QString table = head.tablename.trimmed();
        if (table.compare(QLatin1String("TSTOCKAPPRAISE"), Qt::CaseInsensitive) != 0)
            Refuse(QStringLiteral("表[%1]不能通过此服务修改").arg(table));
        const QString opttype = head.opttype.trimmed();
        if (opttype != QLatin1String("1") && opttype != QLatin1String("2") && opttype != QLatin1String("3"))
            Refuse(QStringLiteral("不支持的操作类型[%1]").arg(opttype));
        Transaction tx(db);
        const qint64 caller = servicekit::CallerOperator(db, req);
        if (caller == 0)
            Refuse(QStringLiteral("连接上没有登录的操作员, 不能维护内部评级"));
        const TableShape shape = ShapeOf(db, QStringLiteral("tstockappraise"));
        const QStringList keys = TableKeys(shape, shape.name);
        const Values given = GivenValues(in, shape, keys);
        const QVariant* author = given.find(QStringLiteral("l_operator_no"));
        const std::optional<Values> current = ReadRow(db, shape, keys, given);
        if (opttype == QLatin1String("1")) {
            if (current)
                Refuse(QStringLiteral("记录已存在"), kRecordExists);
            if (!author || author->toLongLong() != caller)
                Refuse(QStringLiteral("操作员[%1]与登录操作员不符").arg(author ? author->toString() : QString()));
            InsertRow(db, shape, given);
        } else {
            if (!current)
                Refuse(QStringLiteral("记录不存在"));
            const QVariant* owner = current->find(QStringLiteral("l_operator_no"));
            if (!owner || owner->toLongLong() != caller)
                Refuse(opttype == QLatin1String("2") ? QStringLiteral("您只能删除当前登录操作员所作的评级")
                                                     : QStringLiteral("您只能修改当前登录操作员所作的评级"));
            if (opttype == QLatin1String("2")) {
                DeleteRow(db, shape, keys, given);
            } else {
                if (author && author->toLongLong() != caller)
                    Refuse(QStringLiteral("您只能修改当前登录操作员所作的评级"));
                Values after = *current;
                for (const auto& [n, v] : given.items)
                    after.set(n, v);
                UpdateRow(db, shape, keys, after);
            }
        }
        tx.commit();
        return ServiceReply::carray(servicekit::ErrReply(0, QString()));
    } catch (const Refusal& r) {
        return ServiceReply::carray(servicekit::ErrReply(r.code, r.text));
    } catch (const DatabaseError& e) {
        return ServiceReply::carray(servicekit::ErrReply(-1, e.message()));
    }
}

}  // namespace

void InstallBaseDataUpdate(BackOffice& office)
{
    office.services().add(QStringLiteral("svc_dboperate"),
                          [&office](const ServiceRequest& r) { return DbOperate(office, r); });
    office.services().add(QStringLiteral("svc_bdupdate"),
                          [&office](const ServiceRequest& r) { return BaseDataUpdate(office, r); });
    office.services().add(QStringLiteral("svr_updatedealflag"),
                          [&office](const ServiceRequest& r) { return UpdateDealFlag(office, r); });
    office.services().add(QStringLiteral("svc_checkdata"),
                          [&office](const ServiceRequest& r) { return CheckData(office, r); });
}
