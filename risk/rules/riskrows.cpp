/*
 * Turns stored risk rule codes and numbers into display text, and rewrites a rule's insert
 * statements into review copies. FormatThresholdText parses a stored text and hands the number to
 * FormatThreshold, which scales it through DisplayThreshold and adds ThresholdUnit, so scale and
 * unit must change together. ToCheckSql chains the scanning helpers: it cuts the text into
 * statements, swaps the table name, then finds the two parenthesised lists to extend. No state is
 * kept between calls.
 */
#include "risk/rules/riskrows.h"

#include <QLocale>

#include <QStringList>

namespace risk {

namespace {

bool Is(const QString& v, const char* code)
{
    return v == QLatin1String(code);
}

// "##,##0.000": grouped thousands, three decimals.
QString Grouped(double v, int decimals)
{
    QLocale c = QLocale::c();
    // The C locale leaves out group separators by default; the default options bring them back, so
    // 1234567.5 at three decimals reads 1,234,567.500.
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(v, 'f', decimals);
}

// The statements of a text, cut at semicolons outside quoted literals; each keeps its ";".
QList<QStringView> SplitStatements(QStringView text)
{
    QList<QStringView> out;
    qsizetype begin = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // A doubled quote inside a literal toggles twice and leaves the state as it was, so
        // 'a'';b' is kept whole.
        if (ch == QLatin1Char('\''))
            quoted = !quoted;
        else if (ch == QLatin1Char(';') && !quoted) {
            out << text.mid(begin, i + 1 - begin);
            begin = i + 1;
        }
    }
    if (begin < text.size())
        out << text.mid(begin);
    return out;
}

// The position after the parenthesis that closes the one at open, outside quotes; -1 none.
qsizetype CloseOf(QStringView s, qsizetype open)
{
    // open must point at the parenthesis itself, which raises the depth to 1; inner pairs such as
    // sf(1) cancel out before the match is found.
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = open; i < s.size(); ++i) {
        const QChar ch = s[i];
        if (ch == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && ch == QLatin1Char('('))
            ++depth;
        else if (!quoted && ch == QLatin1Char(')') && --depth == 0)
            return i + 1;
    }
    return -1;
}

bool NameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// Every occurrence of the name outside literals, as a whole name, without regard to case.
QString ReplaceName(QStringView s, const QString& from, const QString& to)
{
    if (from.isEmpty() || !s.contains(from, Qt::CaseInsensitive))
        return s.toString();
    QString out;
    out.reserve(s.size() + 16);
    // Unchanged text is copied a run at a time.
    qsizetype copied = 0;
    const QChar first = from.front().toCaseFolded();
    bool quoted = false;
    for (qsizetype i = 0; i < s.size();) {
        const QChar ch = s[i];
        if (ch == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (!quoted && ch.toCaseFolded() == first && s.mid(i, from.size()).compare(from, Qt::CaseInsensitive) == 0 &&
                   (i == 0 || !NameChar(s[i - 1])) && (i + from.size() >= s.size() || !NameChar(s[i + from.size()]))) {
            // Reached only for a whole name: TRiskControl inside TRiskControlParam is passed over
            // because a name character follows it.
            out += s.mid(copied, i - copied);
            out += to;
            i += from.size();
            copied = i;
            continue;
        }
        ++i;
    }
    out += s.mid(copied);
    return out;
}

// The position of the first "(" at or after from, outside literals; -1 none.
qsizetype OpenFrom(QStringView s, qsizetype from)
{
    // The scan starts at 0 even when from lies further on, since the quote state at from depends
    // on every quote before it.
    bool quoted = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && i >= from && s[i] == QLatin1Char('('))
            return i;
    }
    return -1;
}

}  // namespace

double DisplayThreshold(double Stored, const QString& ValveType, const QString& RiskType)
{
    // A kind 2 amount of 25000000 reads 2500 and a kind 1 quantity of 500000 of type F reads 50;
    // type H amounts fall through and stay as stored.
    if ((Is(ValveType, "2") && !Is(RiskType, "H")) || (Is(ValveType, "1") && (Is(RiskType, "A") || Is(RiskType, "F"))))
        return Stored / 10000.0;
    if (Is(ValveType, "3"))
        return Stored * 100.0;
    return Stored;
}

QString ThresholdUnit(const QString& ValveType, const QString& RiskType)
{
    if (Is(ValveType, "1") && (Is(RiskType, "A") || Is(RiskType, "F")))
        return QStringLiteral("万股");
    if (Is(ValveType, "2"))
        return Is(RiskType, "H") ? QStringLiteral("元") : QStringLiteral("万元");
    if (Is(ValveType, "3"))
        return QStringLiteral("%");
    return QString();
}

QString FormatThreshold(double Stored, const QString& ValveType, const QString& RiskType, const TThresholdFlags& Flags)
{
    // Ratios are written without grouping and with two decimals: 0.05 gives 5.00%.
    if (Is(ValveType, "3"))
        return QString::number(Stored * 100.0, 'f', 2) + QStringLiteral("%");
    if (Is(ValveType, "4"))
        return QLocale::c().toString(Stored, 'f', QLocale::FloatingPointShortest);
    if (!Is(ValveType, "1") && !Is(ValveType, "2"))
        return QString();
    // K is settled before the general case, which would give no unit for kind 1 of this type.
    if (Is(ValveType, "1") && Is(RiskType, "K"))
        return Grouped(Stored, 3) + (Flags.Years ? QStringLiteral("年") : QStringLiteral("天"));
    // A type F rule counted in 10,000 shares stores its quantity in them, whatever its kind.
    if (Is(RiskType, "F") && Flags.TenThousands)
        return Grouped(DisplayThreshold(Stored, ValveType, RiskType), 3) + QStringLiteral("万股");
    return Grouped(DisplayThreshold(Stored, ValveType, RiskType), 3) + ThresholdUnit(ValveType, RiskType);
}

QString FormatThresholdText(const QString& StoredText, const QString& ValveType, const QString& RiskType,
                            const TThresholdFlags& Flags)
{
    if (Is(ValveType, "4"))
        return StoredText;
    bool ok = false;
    const double v = StoredText.trimmed().toDouble(&ok);
    if (!ok)
        return StoredText.trimmed().isEmpty() ? QString() : StoredText;
    return FormatThreshold(v, ValveType, RiskType, Flags);
}

int WarnOperationRank(const QString& Operation)
{
    if (Is(Operation, "2"))
        return 1;
    if (Is(Operation, "3") || Is(Operation, "4"))
        return 2;
    if (Is(Operation, "1"))
        return 3;
    if (Is(Operation, "5"))
        return 4;
    // 0 stands for a code without a rank; a caller that compares ranks must set it apart, as it is
    // smaller than the most severe rank.
    return 0;
}

QString FiredOperationText(const QString& Operation)
{
    if (Is(Operation, "1"))
        return QStringLiteral("预警");
    if (Is(Operation, "2"))
        return QStringLiteral("禁止");
    if (Is(Operation, "5"))
        return QStringLiteral("仅记流水");
    return Operation;
}

QString ToCheckSql(const QString& Sql, const QString& LiveTable, const QString& CheckTable, const QString& InputNo)
{
    const bool relation = LiveTable.compare(QLatin1String("TRiskRelation"), Qt::CaseInsensitive) == 0;
    const QString cols = relation ? QStringLiteral("l_input_no,c_input_flag,") : QStringLiteral("l_input_no,");
    const QString vals = InputNo + (relation ? QStringLiteral(",0,") : QStringLiteral(","));
    QString out;
    // Each copy grows by its two short lists.
    out.reserve(Sql.size() + Sql.size() / 4);
    for (QStringView v : SplitStatements(QStringView(Sql).trimmed())) {
        v = v.trimmed();
        // The semicolon comes off here because each copy gets its own at the end, and a piece
        // holding nothing else is dropped.
        if (v.endsWith(QLatin1Char(';')))
            v.chop(1);
        if (v.trimmed().isEmpty())
            continue;
        const QString s = ReplaceName(v, LiveTable, CheckTable);
        // With input number 7, insert into T (a) values (1) becomes insert into C (l_input_no,a)
        // values (7,1): the first parenthesis opens the columns, and the first one after its close
        // opens the values.
        const qsizetype first = OpenFrom(s, 0);
        const qsizetype closed = first < 0 ? -1 : CloseOf(s, first);
        const qsizetype second = closed < 0 ? -1 : OpenFrom(s, closed);
        if (first < 0) {
            out += s;
        } else {
            out += QStringView(s).left(first + 1);
            out += cols;
            if (second < 0) {
                out += QStringView(s).mid(first + 1);
            } else {
                // Starting one past the first parenthesis, second - first characters end exactly
                // on the second one, so the new values land right behind it.
                out += QStringView(s).mid(first + 1, second - first);
                out += vals;
                out += QStringView(s).mid(second + 1);
            }
        }
        out += QStringLiteral(";\r\n");
    }
    return out;
}

}  // namespace risk
