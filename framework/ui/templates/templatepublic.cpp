#include "framework/ui/templates/templatepublic.h"

#include <QStringList>

namespace {
QString SqlLiteral(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
}  // namespace

QString MakeSqlInList(const QString& List, QChar Separator)
{
    if (List.isEmpty())
        return QString();
    QString rest = List;
    if (!rest.endsWith(Separator))
        rest += Separator;
    QStringList literals;
    qsizetype start = 0;
    for (qsizetype at = rest.indexOf(Separator); at >= 0; at = rest.indexOf(Separator, start)) {
        const QString item = rest.mid(start, at - start);
        if (item.isEmpty())
            break;
        literals << SqlLiteral(item);
        start = at + 1;
    }
    return literals.join(QLatin1Char(','));
}

QString BuildConditionSql(const QString& Specs)
{
    if (Specs.trimmed().isEmpty())
        return QString();
    QString terms;
    for (const QString& item : Specs.split(QLatin1Char('^'))) {
        const QStringList parts = item.split(QLatin1Char('|'));
        const QString field = parts.value(0);
        const QString op = parts.value(1);
        const QString value = parts.value(2);
        const QString upper = op.toUpper();
        if (upper == QLatin1String("IN"))
            terms += QStringLiteral(" and ") + field + QLatin1Char(' ') + op + QStringLiteral(" (") + value + QStringLiteral(") ");
        else if (upper == QLatin1String("LIKE"))
            terms += QStringLiteral(" and ") + field + QStringLiteral(" like '%'||") + value + QStringLiteral("||'%' ");
        else if (upper == QLatin1String("FULLLIKE"))
            terms += QStringLiteral(" and ','||") + field + QStringLiteral("||',' like '%,'||") + value + QStringLiteral("||',%' ");
        else if (upper == QLatin1String("LEFTLIKE"))
            terms += QStringLiteral(" and ") + field + QStringLiteral(" like '%'||") + value + QLatin1Char(' ');
        else if (upper == QLatin1String("RIGHTLIKE"))
            terms += QStringLiteral(" and ") + field + QStringLiteral(" like ") + value + QStringLiteral("||'%' ");
        else
            terms += QStringLiteral(" and ") + field + QLatin1Char(' ') + op + QLatin1Char(' ') + value + QLatin1Char(' ');
    }
    return QLatin1Char(' ') + terms + QLatin1Char(' ');
}
