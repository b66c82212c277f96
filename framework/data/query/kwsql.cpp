/*
 * Builds the Oracle SQL text with which edited rows are written back. AddRowidColumn makes a query
 * also return its row identifier, Literal and StoredLiteral turn values into SQL constants, and
 * KeyCheckedBlock wraps a statement so that it runs only for a single matching row. Both literal
 * functions choose between date and quoted form by IsDateType. Nothing is kept between calls.
 */
#include "framework/data/query/kwsql.h"

#include "framework/data/query/kwdbpub.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <cmath>

QString kwsql::VariantText(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Double:
    case QMetaType::Float: {
        // The shortest digits, but no exponent where amounts and serials live: 100000, not 1e+05.
        const double d = v.toDouble();
        const double a = std::fabs(d);
        // Zero, magnitudes below 0.0001 or from 1e15 up, NaN and infinities fail this test and
        // take Qt's own text.
        if (std::isfinite(d) && a >= 1e-4 && a < 1e15)
            return QString::number(d, 'f', QLocale::FloatingPointShortest);
        return v.toString();
    }
    default:
        return v.toString();
    }
}

bool kwsql::IsDateType(uint8_t t)
{
    return t == kwfield::ftDate || t == kwfield::ftTime || t == kwfield::ftDateTime;
}

// Searches a masked copy, scan, where blanks, newlines and comments are '\r' and quoted text is
// '#', so a keyword is found only as a bare word. Positions in scan are then used on sql itself.
// For "select * from t where x=1" the star is matched at 6 and from at 8, the alias is t, and
// ",rowidtochar(t.rowid) kw_sys_rowid " goes in at 9.
QString kwsql::AddRowidColumn(const QString& sql, QString* tableName)
{
    if (tableName)
        tableName->clear();
    const QString lower = sql.toLower();
    QString scan(lower.size(), QLatin1Char('\r'));
    enum { Plain, Quoted, Comment } st = Plain;
    for (qsizetype i = 0; i < lower.size(); ++i) {
        const QChar c = lower[i];
        switch (st) {
        case Plain:
            if (c == QLatin1Char('-') && i + 1 < lower.size() && lower[i + 1] == QLatin1Char('-')) {
                st = Comment;
                scan[i] = QLatin1Char('\r');
            } else if (c == QLatin1Char('\'')) {
                st = Quoted;
                scan[i] = c;
            } else if (c == QLatin1Char('\n') || c == QLatin1Char(' ')) {
                scan[i] = QLatin1Char('\r');
            } else {
                scan[i] = c;
            }
            break;
        case Quoted:
            // A doubled quote inside a literal closes and at once reopens it, so the state comes
            // out right without a special case.
            if (c == QLatin1Char('\'')) {
                st = Plain;
                scan[i] = c;
            } else {
                scan[i] = QLatin1Char('#');
            }
            break;
        case Comment:
            scan[i] = QLatin1Char('\r');
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                st = Plain;
            break;
        }
    }
    // With a quote left open the mask can't be relied on, so the query goes back unchanged.
    if (st == Quoted)
        return sql;
    const qsizetype fromAt = scan.indexOf(QLatin1String("\rfrom\r"));
    if (fromAt < 0)
        return sql;
    const qsizetype starAt = scan.indexOf(QLatin1String("\r*\r"));
    QStringList words = scan.mid(fromAt + 6).split(QLatin1Char('\r'), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return sql;
    static const QStringList stop = {QStringLiteral(","),     QStringLiteral("where"), QStringLiteral("left"),
                                     QStringLiteral("right"), QStringLiteral("inner"), QStringLiteral("full"),
                                     QStringLiteral("dual")};
    // The word after the table is its alias, unless it is missing or in the stop list; then the
    // table name qualifies the columns.
    QString alias = words.size() == 1 || stop.contains(words[1]) ? words[0] : words[1];
    // A subquery or a list of tables has no one row identifier.
    for (const QString& w : {words[0], alias})
        if (w.contains(QLatin1Char('(')) || w.contains(QLatin1Char(',')))
            return sql;
    if (alias.endsWith(QLatin1Char(';')))
        alias.chop(1);
    alias += QLatin1Char('.');
    QString out = sql;
    out.insert(fromAt + 1, QStringLiteral(",rowidtochar(%1rowid) kw_sys_rowid ").arg(alias));
    // Oracle rejects a bare * beside another column, hence the alias in front of it. This
    // insertion comes second because it lies further left: done first, it would shift fromAt.
    if (starAt >= 0 && starAt < fromAt)
        out.insert(starAt + 1, QLatin1Char('\n') + alias + QStringLiteral("\n--kw_Inter_Sql\n"));
    if (tableName) {
        // Set only once the rewrite has succeeded, so an empty name tells the caller that the
        // query is unchanged.
        QString t = words[0];
        if (t.endsWith(QLatin1Char(';')))
            t.chop(1);
        *tableName = t;
    }
    return out;
}

namespace {
QString Quoted(QString s)
{
    // O'Neil becomes 'O''Neil'.
    return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}
QString ToDate(const QString& text)
{
    return QStringLiteral("TO_DATE('%1','yyyymmdd hh24:mi:ss')").arg(text);
}
}  // namespace

QString kwsql::Literal(const QVariant& value, uint8_t fieldType)
{
    // Oracle treats '' as null, so this serves for fields of every type.
    if (value.isNull() || !value.isValid())
        return QStringLiteral("''");
    if (IsDateType(fieldType))
        return ToDate(value.toDateTime().toString(QStringLiteral("yyyyMMdd hh:mm:ss")));
    return Quoted(VariantText(value));
}

QString kwsql::StoredLiteral(const QString& text, uint8_t fieldType)
{
    // Stored date text goes in as it stands and must already have the layout ToDate names, which
    // is the one rowpacket::FormatDateTime writes. Empty text falls through to ''.
    if (IsDateType(fieldType) && !text.isEmpty())
        return ToDate(text);
    return Quoted(text);
}

// Counts the rows matching where and runs head only when there is exactly one; zero or two raise
// e_return, which the block does not handle, so the caller gets an error. The pieces are joined
// without blanks, so where must bring its own leading space and keyword. With commit false the
// transaction is left open for the caller.
QString kwsql::KeyCheckedBlock(const QString& table, const QString& head, const QString& where, bool commit)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral(
               "declare\r\n  cnt number:=0;\r\n  e_return exception;\r\nbegin\r\n select count(*) into cnt from ") +
           table + where + QLatin1Char(';') + crlf + QStringLiteral(" if cnt=1 then") + crlf + head + where +
           QLatin1Char(';') + crlf + (commit ? QStringLiteral("    commit;") + crlf : QString()) + QStringLiteral(" else ") +
           crlf + QStringLiteral("    raise e_return;") + crlf + QStringLiteral("  end if;") + crlf + QStringLiteral("end;");
}
