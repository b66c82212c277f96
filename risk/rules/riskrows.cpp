#include "risk/rules/riskrows.h"

#include <QLocale>
#include <QRegularExpression>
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
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(v, 'f', decimals);
}

// The statements of a text, cut at semicolons outside quoted literals; each keeps its ";".
QStringList SplitStatements(const QString& text)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (const QChar ch : text) {
        cur += ch;
        if (ch == QLatin1Char('\''))
            quoted = !quoted;
        else if (ch == QLatin1Char(';') && !quoted) {
            out << cur;
            cur.clear();
        }
    }
    if (!cur.isEmpty())
        out << cur;
    return out;
}

// The position after the parenthesis that closes the one at open, outside quotes; -1 none.
qsizetype CloseOf(const QString& s, qsizetype open)
{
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

QString RewriteOne(const QString& statement, qint64 inputNo)
{
    static const QRegularExpression head(
        QStringLiteral("^(\\s*insert\\s+into\\s+)(triskcontrolparam|triskcontrol|triskrelation)"
                       "(\\s*)\\("),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(statement);
    if (!m.hasMatch())
        return statement;
    const QString table = m.captured(2).toLower();
    const bool relation = table == QLatin1String("triskrelation");
    const qsizetype colsOpen = m.capturedEnd(0) - 1;
    const qsizetype colsEnd = CloseOf(statement, colsOpen);
    if (colsEnd < 0)
        return statement;
    static const QRegularExpression values(QStringLiteral("\\G\\s*values\\s*\\("),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch v = values.match(statement, colsEnd);
    if (!v.hasMatch())
        return statement;
    const QString twin = QStringLiteral("tcheck") + table.mid(1);
    const QString extraCols = relation ? QStringLiteral("l_input_no, c_input_flag, ") : QStringLiteral("l_input_no, ");
    const QString extraVals = relation ? QStringLiteral("%1, '0', ").arg(inputNo) : QStringLiteral("%1, ").arg(inputNo);
    return m.captured(1) + twin + m.captured(3) + QLatin1Char('(') + extraCols +
           statement.mid(colsOpen + 1, v.capturedEnd(0) - colsOpen - 1) + extraVals + statement.mid(v.capturedEnd(0));
}

}  // namespace

double DisplayThreshold(double Stored, const QString& ValveType, const QString& RiskType)
{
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
    if (Is(ValveType, "3"))
        return QString::number(Stored * 100.0, 'f', 2) + QStringLiteral("%");
    if (Is(ValveType, "4"))
        return QLocale::c().toString(Stored, 'f', QLocale::FloatingPointShortest);
    if (!Is(ValveType, "1") && !Is(ValveType, "2"))
        return QString();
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

QString RewriteForReview(const QString& Statements, qint64 InputNo)
{
    QString out;
    for (const QString& s : SplitStatements(Statements))
        out += RewriteOne(s, InputNo);
    return out;
}

QString ReviewDeleteCopies(qint64 SerialNo, qint64 InputNo)
{
    return QStringLiteral(
               "insert into tcheckriskcontrol select %2, t.* from triskcontrol t where t.l_serial_no = %1;\r\n"
               "insert into tcheckriskcontrolparam (l_input_no, l_serial_no, c_param_type, vc_param_value, "
               "c_param_direction, vc_param_param1, l_date) select %2, l_serial_no, c_param_type, vc_param_value, "
               "c_param_direction, vc_param_param1, l_date from triskcontrolparam where l_serial_no = %1;\r\n"
               "insert into tcheckriskrelation (l_input_no, c_input_flag, l_risk_no1, l_risk_no2, c_relation_type, l_date) "
               "select %2, '2', l_risk_no1, l_risk_no2, c_relation_type, l_date from triskrelation where l_risk_no1 = %1 "
               "or l_risk_no2 = %1;\r\n")
        .arg(SerialNo)
        .arg(InputNo);
}

}  // namespace risk
