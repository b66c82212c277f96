#include "bank/frame/templatepublicex.h"

#include "bank/frame/bankframe.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/templates/templatepublic.h"

#include <QRegularExpression>
#include <QSet>

namespace bank {

namespace {

bool KnownField(const QString& Field, const QSet<QString>& Fields)
{
    static const QRegularExpression lower(QStringLiteral("^\\s*lower\\s*\\(\\s*([^()\\s]+)\\s*\\)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString column = Field.trimmed();
    if (const QRegularExpressionMatch m = lower.match(column); m.hasMatch())
        column = m.captured(1);
    return Fields.contains(column.toLower());
}

bool KnownOperator(const QString& Operator)
{
    static const QStringList known = {QStringLiteral("="),        QStringLiteral("<>"),       QStringLiteral("!="),
                                      QStringLiteral("<"),        QStringLiteral(">"),        QStringLiteral("<="),
                                      QStringLiteral(">="),       QStringLiteral("IN"),       QStringLiteral("NOT IN"),
                                      QStringLiteral("LIKE"),     QStringLiteral("FULLLIKE"), QStringLiteral("LEFTLIKE"),
                                      QStringLiteral("RIGHTLIKE")};
    return known.contains(Operator.simplified().toUpper());
}

// Numbers and string literals, for IN a comma list of them.
bool LiteralValue(const QString& Value)
{
    static const QRegularExpression literals(QStringLiteral(
        "^\\s*(?:-?\\d+(?:\\.\\d+)?|'(?:[^']|'')*')\\s*(?:,\\s*(?:-?\\d+(?:\\.\\d+)?|'(?:[^']|'')*')\\s*)*$"));
    return literals.match(Value).hasMatch();
}

}  // namespace

QString BuildSqlCondition(const QString& Text, const QStringList& Fields)
{
    QSet<QString> fields;
    for (const QString& f : Fields)
        fields.insert(f.toLower());
    if (!Text.trimmed().isEmpty())
        for (const QString& item : Text.split(QLatin1Char('^'))) {
            const QString field = GetSeparatedItem(item, 0, QLatin1Char('|'));
            const QString op = GetSeparatedItem(item, 1, QLatin1Char('|'));
            const QString value = GetSeparatedItem(item, 2, QLatin1Char('|'));
            if (!KnownField(field, fields))
                throw KwError(QStringLiteral("查询条件的字段不可用:") + field);
            if (!KnownOperator(op))
                throw KwError(QStringLiteral("查询条件的比较符不可用:") + op);
            if (!LiteralValue(value))
                throw KwError(QStringLiteral("查询条件的值不可用:") + value);
        }
    return BuildConditionSql(Text);
}

QString QuoteListItems(const QString& Text, QChar Separator)
{
    return MakeSqlInList(Text, Separator);
}

QString EnsureStatement(const QString& Sql)
{
    if (Sql.trimmed().isEmpty())
        return Sql;
    QString s = Sql.trimmed();
    if (!s.endsWith(QLatin1Char(';')))
        s += QLatin1Char(';');
    return QLatin1Char(' ') + s + QLatin1Char(' ');
}

int ExecuteSqlLogged(const QString& Sql, const QString& Caption, const QString& Operation, int /*LogKind*/,
                     const QString& Detail, bool LogFlag)
{
    return ExecuteSqlWithLog(Sql, Caption, Operation, 0, LogFlag ? 1 : 0, Detail);
}

QString FontToText(const QFont& Font, const QColor& Colour, QChar Separator)
{
    if (Font.family().isEmpty())
        return QString();
    const auto flag = [](bool On) { return On ? QLatin1Char('1') : QLatin1Char('0'); };
    return Font.family() + Separator + QString::number(Font.pointSize()) + Separator + flag(Font.bold()) +
           flag(Font.italic()) + flag(Font.underline()) + flag(Font.strikeOut()) + Separator +
           QString::number(BgrOf(Colour));
}

void TextToFont(QFont& Font, QColor& Colour, const QString& Text, QChar Separator)
{
    if (Text.isEmpty())
        return;
    Font.setFamily(GetSeparatedItem(Text, 0, Separator));
    bool ok = false;
    if (const int size = GetSeparatedItem(Text, 1, Separator).toInt(&ok); ok && size > 0)
        Font.setPointSize(size);
    const QString flags = GetSeparatedItem(Text, 2, Separator);
    const auto on = [&](int At) { return flags.mid(At, 1) == QLatin1String("1"); };
    Font.setBold(on(0));
    Font.setItalic(on(1));
    Font.setUnderline(on(2));
    Font.setStrikeOut(on(3));
    if (const qint64 colour = GetSeparatedItem(Text, 3, Separator).toLongLong(&ok); ok)
        Colour = FromBgrValue(colour);
}

QString GetEditNumberText(const TCustomKwEdit* Edit)
{
    QString text = GetControlValueText(Edit);
    switch (Edit->Kind()) {
    case TKwEditKind::keCurrency:
    case TKwEditKind::keExpandCurrency:
    case TKwEditKind::keInteger:
    case TKwEditKind::keNumeric: {
        bool ok = false;
        const double v = text.trimmed().remove(QLatin1Char(',')).toDouble(&ok);
        if (!ok || FloatEqual(v, 0))
            return QStringLiteral("0");
        text = text.trimmed().remove(QLatin1Char(','));
        break;
    }
    default:
        break;
    }
    if (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

}  // namespace bank
