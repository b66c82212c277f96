/*
 * Composes and runs the dimension windows' write blocks and derives class numbers, keys and login
 * numbers as text for their statements.
 */
#include "risk/dimensions/dimpublic.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/query/ovsdb_reg.h"

namespace risk {

// Statements are joined with a space only, so each must bring its own semicolon: "a;" and "b;"
// give " begin a; b; commit; ...".
QString DimWriteBlock(const QStringList& Statements)
{
    return QStringLiteral(" begin ") + Statements.join(QLatin1Char(' ')) +
           QStringLiteral(" commit; exception when others then rollback; raise; end; ");
}

void RunDimWriteBlock(const QString& Block)
{
    TKWQuery q;
    q.SetSyncReq(true);
    q.SetSQLText(Block);
    q.ExecSQL();
}

QString DimFlagText(const QString& Flag)
{
    return Flag == QLatin1String("1") ? QStringLiteral("是") : QStringLiteral("否");
}

// "12" gives "0012" and "10010023" gives "0023".
QString DimClassKey(const QString& ClassNumber)
{
    const QString digits = ClassNumber.trimmed();
    return digits.size() <= 4 ? digits.rightJustified(4, QLatin1Char('0')) : digits.right(4);
}

bool NextDimClassNumber(const QString& CompanyNo, qint64 LargestNumber, QString& Number)
{
    const QString company = CompanyNo.trimmed();
    const QString largest = LargestNumber > 0 ? QString::number(LargestNumber) : QString();
    // A number that is not this company's own (shorter than the company number and a key)
    // counts as no class at all.
    const bool own = largest.size() == company.size() + 4 && largest.startsWith(company);
    // Company "1001" with largest 10010023 gives key 24 and "10010024"; after key 9999 there is no
    // next one.
    const int next = own ? largest.right(4).toInt() + 1 : 1;
    if (next > 9999)
        return false;
    Number = company + QString::number(next).rightJustified(4, QLatin1Char('0'));
    return Number.size() < 10;
}

TKWQuery* NewDimQuery(QObject* Owner, const char* Name)
{
    auto* q = new TKWQuery(Owner);
    q->setObjectName(QString::fromLatin1(Name));
    q->SetSyncReq(true);
    return q;
}

// Going through a number drops blanks and leading zeros, and text that is no number becomes "0",
// so the result can stand unquoted in a statement.
QString DimCompanyNo()
{
    QString company;
    GetCurrentCompanyNo(company);
    return QString::number(company.trimmed().toLongLong());
}

QString DimOperatorNo()
{
    QString op;
    GetCurrentOperatorNo(op);
    return QString::number(op.trimmed().toLongLong());
}

}  // namespace risk
