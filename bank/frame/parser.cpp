/*
 * Takes a list's SELECT apart in one left-to-right scan and puts it together again with two
 * constant state columns. A statement enters at TParser::SetSQL, goes through BuildNormalSql to
 * ParseSelectSql, which resets the results and traps exceptions, and then to SplitSelect, which
 * cuts the text at top-level commas and keywords. Each piece passes through AddSelectItem, and in
 * the paired form "expr|alias" it comes back to BuildNormalSql.
 */
#include "bank/frame/parser.h"

#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <exception>

namespace bank {

namespace {

// The dot counts as part of a word, so a qualified column such as T.ORDER is not taken for a
// keyword.
bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#') ||
           c == QLatin1Char('.');
}

// Word at At, the text being upper-cased; "GROUP BY" and "ORDER BY" may have any blanks
// between their words. The length matched, 0 for none.
qsizetype WordAt(const QString& Text, qsizetype At, QLatin1StringView First, QLatin1StringView Second = {})
{
    // A keyword must not continue a word: in VALID_FROM the underscore before FROM rules the match
    // out, and the check of the following character does the same for FROMDATE.
    if (At > 0 && IsWordChar(Text.at(At - 1)))
        return 0;
    if (!QStringView(Text).mid(At).startsWith(First))
        return 0;
    qsizetype end = At + First.size();
    if (!Second.isEmpty()) {
        qsizetype gap = end;
        while (gap < Text.size() && Text.at(gap).isSpace())
            ++gap;
        // At least one blank is required, so GROUPBY is no match, while ORDER BY with two blanks
        // matches with length 9.
        if (gap == end || !QStringView(Text).mid(gap).startsWith(Second))
            return 0;
        end = gap + Second.size();
    }
    if (end < Text.size() && IsWordChar(Text.at(end)))
        return 0;
    return end - At;
}

// Capitals outside string literals: the literals are values and keep their case.
QString UpperOutsideLiterals(const QString& Text)
{
    QString out = Text;
    bool quoted = false;
    for (qsizetype i = 0; i < out.size(); ++i) {
        // A doubled quote inside a literal toggles twice and leaves the state as it was, so
        // 'it''s' stays one literal.
        if (out.at(i) == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted)
            out[i] = out.at(i).toUpper();
    }
    return out;
}

// Expects both lists to be present and all results already reset: it appends to the lists and only
// ever sets Distinct to true.
int SplitSelect(const QString& Sql, QStringList* Tables, QStringList* Fields, bool Pairs, QString& OrderBy, QString& GroupBy,
                QString& Where, QString& From, bool& Distinct, bool AliasOnly)
{
    QString text = UpperOutsideLiterals(Sql.trimmed());
    if (WordAt(text, 0, QLatin1StringView("SELECT")) == 0)
        return 0;
    text = text.mid(6).trimmed();
    if (const qsizetype n = WordAt(text, 0, QLatin1StringView("DISTINCT")); n > 0) {
        Distinct = true;
        text = text.mid(n).trimmed();
    }
    const int fieldKind = Pairs ? 3 : (AliasOnly ? 1 : 2);
    enum { kSelect, kFrom, kWhere, kGroup, kOrder } phase = kSelect;
    // Offsets count from the text behind SELECT and DISTINCT; -1 marks a part that does not occur.
    qsizetype itemStart = 0, fromAt = -1, whereAt = -1, groupAt = -1, orderAt = -1;
    int depth = 0;
    bool quoted = false;
    // Closes the item that began at itemStart. Outside the select and FROM lists it adds nothing,
    // so commas in GROUP BY or ORDER BY need no special case.
    const auto addItem = [&](qsizetype End) {
        const QString item = text.mid(itemStart, End - itemStart);
        if (phase == kSelect)
            AddSelectItem(item, Fields, fieldKind);
        else if (phase == kFrom)
            AddSelectItem(item, Tables, 3);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == QLatin1Char('(')) {
            ++depth;
            continue;
        }
        if (c == QLatin1Char(')')) {
            --depth;
            continue;
        }
        // Inside parentheses neither commas nor keywords count: "NVL(A, 0) X, B FROM T" yields the
        // items "NVL(A, 0) X" and "B", and a subquery's own FROM does not end the select list.
        if (depth != 0)
            continue;
        if (c == QLatin1Char(',')) {
            addItem(i);
            itemStart = i + 1;
            continue;
        }
        if (phase == kSelect && WordAt(text, i, QLatin1StringView("FROM")) > 0) {
            addItem(i);
            phase = kFrom;
            fromAt = i;
            itemStart = i + 4;
            // Together with the loop's increment this steps over the four letters of FROM; the
            // other branches skip their five letters the same way.
            i += 3;
        } else if (phase == kFrom && WordAt(text, i, QLatin1StringView("WHERE")) > 0) {
            addItem(i);
            phase = kWhere;
            whereAt = i;
            i += 4;
        } else if ((phase == kFrom || phase == kWhere) &&
                   WordAt(text, i, QLatin1StringView("GROUP"), QLatin1StringView("BY")) > 0) {
            // Closes the last table when GROUP BY follows FROM directly, and does nothing after
            // WHERE. A HAVING clause has no phase of its own and stays in the GROUP BY part.
            addItem(i);
            phase = kGroup;
            groupAt = i;
            i += 4;
        } else if (phase != kSelect && phase != kOrder &&
                   WordAt(text, i, QLatin1StringView("ORDER"), QLatin1StringView("BY")) > 0) {
            addItem(i);
            phase = kOrder;
            orderAt = i;
            i += 4;
        }
    }
    // The last item has no comma or keyword behind it; without this call "SELECT A FROM T" would
    // lose its table.
    addItem(text.size());
    // A part runs to the nearest later part or to the end, absent ones being passed over as -1.
    // For "A FROM T ORDER BY A" the starts are 2 and 9, so From becomes "FROM T".
    const auto part = [&](qsizetype At, std::initializer_list<qsizetype> Next) {
        if (At < 0)
            return QString();
        qsizetype end = text.size();
        for (qsizetype n : Next)
            if (n > At && n < end)
                end = n;
        return text.mid(At, end - At).trimmed();
    };
    From = part(fromAt, {whereAt, groupAt, orderAt});
    Where = part(whereAt, {groupAt, orderAt});
    GroupBy = part(groupAt, {orderAt});
    OrderBy = part(orderAt, {});
    return 1;
}

}  // namespace

int ParseSelectSql(const QString& Sql, QStringList* Tables, QStringList* Fields, bool Pairs, QString& OrderBy,
                   QString& GroupBy, QString& Where, QString& From, bool& Distinct, bool AliasOnly)
{
    if (!Tables || !Fields)
        return 0;
    // Reset before splitting, so a text that is no SELECT leaves everything empty; a missing list
    // returns earlier and touches nothing.
    Tables->clear();
    Fields->clear();
    OrderBy.clear();
    GroupBy.clear();
    Where.clear();
    From.clear();
    Distinct = false;
    try {
        return SplitSelect(Sql, Tables, Fields, Pairs, OrderBy, GroupBy, Where, From, Distinct, AliasOnly);
    } catch (const std::exception&) {
        return 255;
    }
}

int AddSelectItem(const QString& Item, QStringList* List, int Kind)
{
    const QString item = Item.trimmed();
    if (item.isEmpty() || !List)
        return 0;
    int quotes = 0;
    // Scans from the right, because the alias stands last; an odd count of quotes means the
    // position is inside a literal.
    for (qsizetype i = item.size() - 1; i >= 0; --i) {
        const QChar c = item.at(i);
        if (c == QLatin1Char('\''))
            ++quotes;
        else if (quotes % 2 == 0 && (c == QLatin1Char(' ') || c == QLatin1Char(')'))) {
            // The separator stays with the expression, which keeps a closing parenthesis:
            // "COUNT(*)" gives "COUNT(*)|" with an empty alias, and "A AS B" gives "A AS|B".
            const QString expr = item.left(i + 1).trimmed();
            const QString alias = item.mid(i + 1).trimmed();
            *List << (Kind == 1 ? alias : Kind == 2 ? expr : expr + QLatin1Char('|') + alias);
            return 1;
        }
    }
    *List << (Kind == 3 ? item + QLatin1Char('|') + item : item);
    return 1;
}

QString BuildNormalSql(const QString& Sql)
{
    QStringList tables, fields;
    QString orderBy, groupBy, where, from;
    bool distinct = false;
    ParseSelectSql(Sql, &tables, &fields, true, orderBy, groupBy, where, from, distinct, false);
    QString list;
    for (const QString& f : fields) {
        const QString expr = f.section(QLatin1Char('|'), 0, 0);
        const QString alias = f.section(QLatin1Char('|'), 1);
        // An empty alias or one equal to the expression is dropped: "A|A" and "B|C" become "A,B
        // C,". The trailing comma is wanted, as the two state columns follow.
        list += expr.compare(alias, Qt::CaseInsensitive) == 0 || alias.isEmpty()
                    ? expr + QLatin1Char(',')
                    : expr + QLatin1Char(' ') + alias + QLatin1Char(',');
    }
    return QStringLiteral(" select ") + (distinct ? QStringLiteral(" distinct ") : QString()) + QLatin1Char(' ') + list +
           QStringLiteral(" '正常' vc_input_flag, '正常' vc_check_flag ") + from + QLatin1Char(' ') + where +
           QLatin1Char(' ') + groupBy + QLatin1Char(' ') + orderBy + QLatin1Char(' ');
}

QString GetTextItem(const QString& Text, int N, QChar Separator)
{
    return GetSeparatedItem(Text, N, Separator);
}

int FindItemIndexByColumn(const QString& Value, const QStringList* List, int Column, QChar Separator)
{
    return FindDelimitedValue(List, Value, Column, Separator);
}

void TParser::SetSQL(const QStringList& Value)
{
    if (IsExParser) {
        sql_.clear();
        ShowInfoBox(QStringLiteral("附加组件不必设置SQL属性!"), QStringLiteral("设置"));
        return;
    }
    // The statement is kept as given, and only the dataset receives the rewritten text. IsExParser
    // and NormalDataSet must be set beforehand: a dataset assigned later gets nothing until SetSQL
    // is called again.
    sql_ = Value;
    if (NormalDataSet)
        NormalDataSet->SetSQLText(BuildNormalSql(Value.join(QLatin1Char('\n'))));
    else
        ShowErrorBox(QStringLiteral("请先设置[NormalDataSet]属性!"));
}

}  // namespace bank
