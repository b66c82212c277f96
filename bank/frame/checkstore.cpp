/*
 * Builds the SQL by which a change waits for a decision: a request is one row in tcheck plus a
 * copy of the changed row in a twin of its table, tied together by l_input_no. In tcheck,
 * c_check_flag is '1' while the request waits, '2' approved, '3' refused and '4' invalid. Most
 * functions only return text, which CheckBlock joins into one transaction for the caller to run. A
 * few ask the database or server themselves, for column names, waiting keys, a new number, a
 * request's state, or the date and time of a stamp.
 */
#include "bank/frame/checkstore.h"

#include "framework/ui/business/banklists.h"
#include "bank/frame/templatepublicex.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"

#include <QRegularExpression>
#include <QVariant>

namespace bank {

namespace {

// Doubles each quote inside the text, so O'Neil becomes 'O''Neil'. Empty text becomes a pair of
// quotes and not null.
QString Literal(QString Text)
{
    return QLatin1Char('\'') + Text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

}  // namespace

// The three parts go into the statements without quotes, so they have to read as numbers. That is
// why the colons are taken out: 09:30:15 becomes 093015.
TCheckStamp TCheckStamp::Now()
{
    TCheckStamp s;
    s.Date = GetBusinessDateStr();
    s.Time = GetServerTimeStr().remove(QLatin1Char(':'));
    GetCurrentOperatorNo(s.Operator);
    return s;
}

// Replaces the first letter of the name with TCHECK, so tsysnotice gives TCHECKsysnotice. The name
// must therefore start with a one-letter prefix; the mixed case doesn't matter to SQL.
QString CheckTableName(const QString& TableName)
{
    return QStringLiteral("TCHECK") + TableName.mid(1);
}

// An empty text column gets an empty literal, while an empty or blank number column gets null.
QString SqlFieldValue(const TSQLField& Field, const QString& Value)
{
    if (Field.IsString)
        return Literal(Value);
    if (Value.trimmed().isEmpty())
        return QStringLiteral("null");
    // The values come from the rows and the dialogs' controls: a number column takes a number.
    static const QRegularExpression number(QStringLiteral("^\\s*-?\\d+(\\.\\d+)?\\s*$"));
    // A number goes into the statement unquoted, so only an optional minus, digits and an optional
    // fraction pass. -12.50 is accepted; 1,000 and 1e5 and .5 throw before any statement is
    // complete.
    if (!number.match(Value).hasMatch())
        throw KwError(QStringLiteral("字段") + Field.Name + QStringLiteral("的值不是数字:") + Value);
    return Value.trimmed();
}

// Values are looked up by the field's alias but compared with the column's name. The names carry
// no table prefix, so next to tcheck in a join they must not be ambiguous. Callers put the result
// after an and, so the table needs at least one key field; without one the result is empty.
QString KeyCondition(const TSQLParam& Table, const std::function<QString(const QString&)>& ValueOf)
{
    QString c;
    for (const TSQLField& k : Table.KeyFields) {
        const QString v = SqlFieldValue(k, ValueOf(k.Alias));
        c += QLatin1Char(' ') + k.Name + QStringLiteral(" = ") + v + (k.IsString ? QString() : QStringLiteral(" ")) +
             QStringLiteral(" and");
    }
    // Cuts the last and, which leaves a space at the end. For the key 1000 the result is
    // l_serial_no = 1000 with blanks around it, and callers can append directly.
    c.chop(3);
    return c;
}

// KindFilter is appended as it stands, so it is either empty or a further condition starting with
// its own and.
QString PendingCountSql(const QString& CheckTable, const QString& KeyCondition, const QString& KindFilter)
{
    return QStringLiteral(" select count(1) from ") + CheckTable +
           QStringLiteral(" a,tcheck b   where a.l_input_no = b.l_input_no     and b.c_check_flag='1' and ") + KeyCondition +
           KindFilter;
}

// Only requests still waiting are set to '4'; decided ones keep their state. When none waits for
// the key the update touches no row, so it can precede every new request. The copy rows remain.
QString InvalidateSql(const QString& CheckTable, const QString& KeyCondition, const TCheckStamp& Stamp)
{
    return QStringLiteral(" update tcheck set c_check_flag = '4', l_check_date = ") + Stamp.Date +
           QStringLiteral(", l_check_time = ") + Stamp.Time + QStringLiteral(", l_check_operator = ") + Stamp.Operator +
           QStringLiteral("  where c_check_flag = '1' and l_input_no in (select a.l_input_no from ") + CheckTable +
           QStringLiteral(" a ,tcheck b where a.l_input_no = b.l_input_no and b.c_check_flag = '1' and ") + KeyCondition +
           QStringLiteral("); ");
}

// Writes one copy row for each table and then the tcheck row that makes the request a waiting one,
// all under the same number.
QString RequestSql(const TSQLParams& Tables, const QString& InputNo, const QString& Kind,
                   const std::function<QString(const QString&)>& ValueOf, const QString& ExtraColumns,
                   const TCheckStamp& Stamp)
{
    QString extraCols, extraVals;
    // The text c_status=1,l_x=5 gives the columns c_status,l_x, and the values 1,5, each with a
    // closing comma so that both may also be empty. A value can contain an equals sign but no
    // comma, and a text value has to bring its own quotes.
    for (const QString& pair : ExtraColumns.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        extraCols += pair.section(QLatin1Char('='), 0, 0).trimmed() + QLatin1Char(',');
        extraVals += pair.section(QLatin1Char('='), 1).trimmed() + QLatin1Char(',');
    }
    // Without a number the block takes the sequence's next one itself: many requests in one
    // block then need no read each.
    bool first = true;
    const auto number = [&] {
        if (!InputNo.isEmpty())
            return InputNo;
        // With two tables the three inserts use nextval, currval and currval, so they share one
        // number. Each call of RequestSql starts again with nextval, which keeps the requests of
        // one block apart.
        const QString n = first ? QStringLiteral("seqCheckInputNo.nextval") : QStringLiteral("seqCheckInputNo.currval");
        first = false;
        return n;
    };
    QString sql;
    for (const TSQLParam& t : Tables) {
        QStringList cols, vals;
        for (const TSQLField& f : t.AllFields) {
            cols << f.Name;
            vals << SqlFieldValue(f, ValueOf(f.Alias));
        }
        // Columns and values have to keep the same order here: the number, the extra columns, then
        // the table's own fields.
        sql += QStringLiteral(" insert into ") + CheckTableName(t.TableName) + QStringLiteral(" (L_INPUT_NO,") + extraCols +
               cols.join(QLatin1Char(',')) + QStringLiteral(") values(") + number() + QLatin1Char(',') + extraVals +
               vals.join(QLatin1Char(',')) + QStringLiteral("); ");
    }
    return sql +
           QStringLiteral(" insert into tcheck (l_input_no,l_input_date,     l_input_time,l_input_operator,"
                          "c_input_flag,c_check_flag)  values (") +
           number() + QLatin1Char(',') + Stamp.Date + QLatin1Char(',') + Stamp.Time + QLatin1Char(',') + Stamp.Operator +
           QStringLiteral(",'") + Kind + QStringLiteral("','1'); ");
}

// Marks the copy rows only; the request's row in tcheck is not touched by this text. InputNo is
// spliced in as a number and must not be empty.
QString WithdrawSql(const TSQLParams& Tables, const QString& InputNo)
{
    QString sql;
    for (const TSQLParam& t : Tables)
        sql += QStringLiteral(" update ") + CheckTableName(t.TableName) +
               QStringLiteral(" set c_check_flag='4'   where l_input_no=") + InputNo + QStringLiteral("; ");
    return sql;
}

// Same shape as WithdrawSql, with '3' as the mark on the copies.
QString SupersedeSql(const TSQLParams& Tables, const QString& InputNo)
{
    QString sql;
    for (const TSQLParam& t : Tables)
        sql += QStringLiteral(" update ") + CheckTableName(t.TableName) +
               QStringLiteral(" set c_check_flag='3'   where l_input_no=") + InputNo + QStringLiteral("; ");
    return sql;
}

// The update goes by the number alone and does not look at the request's present state;
// ConfirmedSql tells whether it has already left '1'. The text ends without a semicolon.
QString DecideSql(const QString& InputNo, bool Approve, const TCheckStamp& Stamp)
{
    return QStringLiteral(" update tcheck     set c_check_flag='") + (Approve ? u'2' : u'3') +
           QStringLiteral("',         l_check_date = ") + Stamp.Date + QStringLiteral(",         l_check_time = ") +
           Stamp.Time + QStringLiteral(",         l_check_operator = ") + Stamp.Operator +
           QStringLiteral("   where l_input_no=") + InputNo + QLatin1Char(' ');
}

// Looks across the requests of all tables and operators. With none waiting, max still returns one
// row, holding null.
QString NewestPendingSql()
{
    return QStringLiteral(" select max(l_input_no) from tcheck   where c_check_flag='1' ");
}

// Counts a request once it has been approved, refused or made invalid. A number that tcheck
// doesn't know gives 0, the same as one still waiting.
QString ConfirmedSql(const QString& InputNo)
{
    return QStringLiteral(" select count(1) from tcheck   where l_input_no=") + InputNo +
           QStringLiteral("     and c_check_flag in('2','3','4') ");
}

// All statements share one commit, so a failure in the last one also undoes the first. The raise
// after the rollback passes the error on to the caller, who would otherwise take the block for
// done.
QString CheckBlock(const QStringList& Statements)
{
    QString body;
    for (const QString& s : Statements)
        body += EnsureStatement(s);
    return QStringLiteral(" begin ") + body +
           QStringLiteral("   commit;  exception when others then    rollback;    raise;  end; ");
}

QStringList TableColumns(const QString& Table)
{
    TKwDataSet q;
    q.SetSyncReq(true);
    // The condition is never true, so no rows come back, but the result still describes its
    // columns.
    q.SetSQLText(QStringLiteral(" select * from ") + Table + QStringLiteral(" where 1=2 "));
    q.Open();
    QStringList names;
    for (int c = 0; c < q.FieldCount(); ++c)
        names << q.Fields(c).FieldName();
    return names;
}

// Joins two selects: live rows with no request waiting, and the copies of those that have one. Of
// 10,000 rows with 1,000 waiting, 9,000 come from the first half and 1,000 from the second. The
// parsed WHERE text must already contain a condition, as more are appended with and; where 1 = 1
// is enough. Tables must have an entry, and its first one decides which rows count as waiting.
QString BuildPendingUnionSql(const QString& Sql, const TSQLParams& Tables, const QString& LogoutCaption,
                             const std::function<QStringList(const QString&)>& ColumnsOf)
{
    QStringList tables, fields;
    QString orderBy, groupBy, where, from;
    bool distinct = false;
    ParseSelectSql(Sql, &tables, &fields, true, orderBy, groupBy, where, from, distinct, false);
    // Without a function from the caller the column names are read from the database. They are
    // needed only for fields written with a star.
    const auto columnsOf = ColumnsOf ? ColumnsOf : std::function<QStringList(const QString&)>(TableColumns);
    const auto aliasOf = [](const QString& t) { return t.section(QLatin1Char('|'), 1); };
    const auto nameOf = [](const QString& t) { return t.section(QLatin1Char('|'), 0, 0); };
    // An alias equal to the table's name means none was given, so no prefix is written:
    // tsysnotice|a gives a. with its dot, and tsysnotice|tsysnotice gives nothing.
    const auto prefixOf = [&](const QString& t) {
        return aliasOf(t) != nameOf(t) ? aliasOf(t) + QLatin1Char('.') : QString();
    };
    QStringList list;
    for (const QString& f : fields) {
        const QString expr = f.section(QLatin1Char('|'), 0, 0), alias = f.section(QLatin1Char('|'), 1);
        QStringList expanded;
        // A star can't stay, because the copies have columns of their own such as L_INPUT_NO and
        // the two halves of a union need the same number of columns. The list is taken from the
        // live tables for both.
        if (expr == u"*") {
            for (const QString& t : tables)
                for (const QString& c : columnsOf(nameOf(t)))
                    expanded << prefixOf(t) + c.toUpper();
        } else if (expr.endsWith(QStringLiteral(".*"))) {
            const QString a = expr.chopped(2);
            for (const QString& t : tables)
                if (aliasOf(t) == a)
                    for (const QString& c : columnsOf(nameOf(t)))
                        expanded << a + QLatin1Char('.') + c.toUpper();
        }
        if (expanded.isEmpty()) {
            const QString upper = alias.toUpper();
            // Both halves append their own columns of these names after the field list, so the
            // query's versions are dropped here, and from an expanded star below.
            if (upper == u"VC_INPUT_FLAG" || upper == u"VC_CHECK_FLAG")
                continue;
            list << (expr.compare(alias, Qt::CaseInsensitive) == 0 || alias.isEmpty() ? expr
                                                                                      : expr + QLatin1Char(' ') + alias);
        } else {
            for (const QString& e : expanded)
                if (const QString column = e.section(QLatin1Char('.'), -1);
                    column != u"VC_INPUT_FLAG" && column != u"VC_CHECK_FLAG")
                    list << e;
        }
    }
    QString fieldText;
    for (const QString& f : list)
        fieldText += f + QLatin1Char(',');
    const QString d = distinct ? QStringLiteral(" distinct ") : QString();
    const TSQLParam& main = Tables.at(0);
    QString mainPrefix;
    for (const QString& t : tables)
        if (nameOf(t).compare(main.TableName, Qt::CaseInsensitive) == 0)
            mainPrefix = prefixOf(t);
    // The keys are renamed, l_serial_no to V_l_serial_no, so that joining vcheck doesn't make the
    // query's own unprefixed key columns ambiguous.
    QStringList keys;
    for (const TSQLField& k : main.KeyFields)
        keys << k.Name + QStringLiteral(" V_") + k.Name;
    QString sql = QStringLiteral(" with vcheck as ( select ") + keys.join(QLatin1Char(',')) + QStringLiteral(" from ") +
                  CheckTableName(main.TableName) +
                  QStringLiteral(" a,tcheck checktable where a.l_input_no = checktable.l_input_no and "
                                 "checktable.c_check_flag='1' ) ") +
                  QStringLiteral(" select ") + d + fieldText +
                  QStringLiteral(" '正常' vc_input_flag,'正常' vc_check_flag,'0' c_input_flag,'0' c_check_flag ") + from +
                  QStringLiteral(", vcheck vchecktable ") + where + QLatin1Char(' ');
    // The (+) marks an Oracle outer join: a live row without a waiting request stays in the
    // result, with null in the V_ columns.
    for (const TSQLField& k : main.KeyFields)
        sql += QStringLiteral(" and ") + mainPrefix + k.Name + QStringLiteral(" = vchecktable.V_") + k.Name +
               QStringLiteral("(+)");
    // Keeps just those rows. When the outer join finds no partner all V_ columns are null
    // together, so testing the last key is enough.
    if (!main.KeyFields.empty())
        sql += QStringLiteral(" and  vchecktable.V_") + main.KeyFields.back().Name + QStringLiteral(" is null ");
    // The copies stand in for their tables as whole words of the FROM list.
    QString copies = from;
    // The lookahead makes sure the name ends there: tsysnotice is replaced, while a table called
    // tsysnoticelog is left alone.
    for (const TSQLParam& t : Tables)
        copies.replace(QRegularExpression(QStringLiteral("\\b") + QRegularExpression::escape(t.TableName) +
                                              QStringLiteral("(?=[ ,\\r\\n]|$)"),
                                          QRegularExpression::CaseInsensitiveOption),
                       CheckTableName(t.TableName));
    QString joins;
    // Ties every copied table to the same tcheck row; without this the copies of one request would
    // combine with those of all others. A table without an alias is addressed by its copy's name,
    // since that is what now stands in the FROM list.
    for (const TSQLParam& p : Tables)
        for (const QString& t : tables)
            if (nameOf(t).compare(p.TableName, Qt::CaseInsensitive) == 0)
                joins += QStringLiteral(" and ") + (prefixOf(t).isEmpty() ? CheckTableName(p.TableName) : aliasOf(t)) +
                         QStringLiteral(".l_input_no = checktable.l_input_no ");
    // The caption lands inside a literal whose quotes are already in the text below, so only the
    // inner quotes are doubled.
    QString logout = LogoutCaption;
    logout.replace(QLatin1Char('\''), QStringLiteral("''"));
    // The ORDER BY comes once, at the very end, where it sorts the whole union.
    return sql + QStringLiteral(" union ") + QStringLiteral(" select ") + d + fieldText +
           QStringLiteral(" decode(checktable.c_input_flag,'1','增加','2','删除','3','修改','4','") + logout +
           QStringLiteral("','其它') vc_input_flag, ") +
           QStringLiteral(" decode(checktable.c_check_flag,'1','未复核','2','复核通过','3','复核拒绝','4','无效','其它') "
                          "vc_check_flag, ") +
           QStringLiteral(" checktable.c_input_flag,checktable.c_check_flag ") + copies +
           QStringLiteral(" ,tcheck checktable ") + where + QLatin1Char(' ') +
           QStringLiteral(" and checktable.c_check_flag = '1' ") + joins + groupBy + QLatin1Char(' ') + orderBy;
}

// Reads the waiting requests of the first table in a single query, one line each with the key
// values and then the kind, such as 1000^3. MultiRowRequestBlock matches against the beginning of
// these lines.
QStringList PendingRequestKeys(const TSQLParams& Tables)
{
    const TSQLParam& main = Tables.at(0);
    QStringList keys;
    for (const TSQLField& k : main.KeyFields)
        keys << k.Name;
    QStringList rows;
    QueryRowsToList(QStringLiteral(" select ") + keys.join(QLatin1Char(',')) + QStringLiteral(",b.c_input_flag  from ") +
                        CheckTableName(main.TableName) +
                        QStringLiteral(" a,tcheck b   where a.l_input_no = b.l_input_no     and b.c_check_flag='1' "),
                    rows, QLatin1Char('^'));
    return rows;
}

// A row that is itself a waiting request has it made invalid and gets no new one; a live row with
// a request waiting is left out; any other row files a request. Requests counts the last kind
// only, so it can be 0 although a block is returned. Pending is a snapshot and doesn't grow while
// the block is built.
QString MultiRowRequestBlock(const TSQLParams& Tables, const std::vector<TRowValues>& Rows, const QString& Kind,
                             const QString& ExtraColumns, const QStringList& Pending, int& Requests)
{
    Requests = 0;
    const TSQLParam& main = Tables.at(0);
    const QString copy = CheckTableName(main.TableName);
    QStringList statements;
    // One operation, one moment: the server's time is asked once.
    const TCheckStamp stamp = TCheckStamp::Now();
    // The rows are taken from the last to the first, so the last selected row gets the lowest new
    // number.
    for (auto row = Rows.rbegin(); row != Rows.rend(); ++row) {
        const QString key = KeyCondition(main, *row);
        if ((*row)(QStringLiteral("VC_CHECK_FLAG")) == QStringLiteral("未复核")) {
            statements << InvalidateSql(copy, key, stamp);
            continue;
        }
        QStringList values;
        for (const TSQLField& k : main.KeyFields)
            values << (*row)(k.Alias);
        // The closing separator stops a key from matching a longer one: 100^ is no beginning of
        // 1000^3, while a bare 100 would be.
        const QString prefix = values.join(QLatin1Char('^')) + QLatin1Char('^');
        bool pending = false;
        for (const QString& p : Pending)
            pending = pending || p.startsWith(prefix);
        if (pending)
            continue;
        // The order matters: the new request has the same key, so an update placed after the
        // insert would make it invalid at once. Run first, it also catches a request that was
        // filed after Pending was read. The empty number lets the block draw one from the
        // sequence.
        statements << InvalidateSql(copy, key, stamp) << RequestSql(Tables, QString(), Kind, *row, ExtraColumns, stamp);
        ++Requests;
    }
    // An empty string means there is nothing to run, which the caller has to tell apart from a
    // block.
    return statements.isEmpty() ? QString() : CheckBlock(statements);
}

// Draws a number from the sequence, which is then used up even if no request is filed with it. If
// no value arrives the result is empty, and RequestSql takes that as a sign to draw the number
// inside the block.
QString NextCheckInputNo()
{
    QVariant v;
    SelectSqlValue(QStringLiteral(" select seqCheckInputNo.Nextval from dual "), 20, v);
    return v.toString();
}

// True means decided in any way, refused and invalid included, and not just approved.
bool IsRequestConfirmed(const QString& InputNo)
{
    QVariant v;
    SelectSqlValue(ConfirmedSql(InputNo), 20, v);
    return v.toLongLong() > 0;
}

}  // namespace bank
