/*
 * Passes availability questions of the instruction desks on to the order services, and joins one
 * column of a query into a text. The forwards add no checks and keep no state; their work is to
 * put the arguments into the order each service expects.
 */
#include "instructions/shared/instrenable.h"

#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/kwpublic.h"
#include "orders/services/enable/enablepublic.h"

namespace instructions {

bool QueryInstrEnableBalance(QIN_BALANCE_NEW& Input, std::unique_ptr<QOUT_BALANCE_NEW>& Output, const QString& AmountType,
                             int BatchSerialNo, const QString& EnablePoint, const QString& NeedExchange,
                             const QString& JudgeDate)
{
    return orders::QueryInstrEnableBalance(Input, Output, AmountType, BatchSerialNo, EnablePoint, NeedExchange, JudgeDate);
}

bool QueryEntrustEnableBalance(QIN_BALANCE_NEW& Input, std::unique_ptr<QOUT_BALANCE_NEW>& Output, const QString& AmountType,
                               const QString& EnablePoint, const QString& NeedExchange, const QString& Request,
                               const QString& JudgeDate)
{
    return orders::GetEntrustEnableBalance(Input, Output, AmountType, EnablePoint, NeedExchange, Request, JudgeDate);
}

// The order services take the integers in another order; these forwards are the one place
// that swaps them.
bool QueryInstrEnableAmount(QIN_AMOUNT_NEW& Input, std::unique_ptr<QOUT_AMOUNT_NEW>& Output, const QString& BusinClass,
                            int BatchSerialNo, int ClearSpeed, int HgDays)
{
    // All three are plain ints, so a wrong order still compiles. BatchSerialNo 3, ClearSpeed 1 and
    // HgDays 7 go out as 7, 1, 3.
    return orders::QueryInstrEnableAmount(Input, Output, BusinClass, HgDays, ClearSpeed, BatchSerialNo);
}

bool QueryInstrEnableAmounts(const TAmountNewInArray& Inputs, TAmountNewOutArray& Outputs, const QString& BusinClass,
                             int BatchSerialNo, int ClearSpeed, int HgDays)
{
    return orders::QueryInstrEnableAmounts(Inputs, Outputs, BusinClass, HgDays, ClearSpeed, BatchSerialNo);
}

bool QueryEntrustEnableAmount(QIN_AMOUNT_NEW& Input, std::unique_ptr<QOUT_AMOUNT_NEW>& Output, const QString& BusinClass,
                              int ClearSpeed, int HgDays)
{
    // Here the order stays as it came, unlike in the list variant below, which puts HgDays first.
    return orders::GetEntrustEnableAmount(Input, Output, BusinClass, ClearSpeed, HgDays);
}

bool QueryEntrustEnableAmounts(const TAmountNewInArray& Inputs, TAmountNewOutArray& Outputs, const QString& BusinClass,
                               int ClearSpeed, int HgDays)
{
    return orders::QueryEntrustEnableAmounts(Inputs, Outputs, BusinClass, HgDays, ClearSpeed);
}

QString QryFieldToString(const QString& Sql, int FieldIndex, const QString& Separator)
{
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(Sql);
    try {
        q.Open();
    } catch (const KwError& e) {
        ShowDebugMessage(QStringLiteral("函数【QryFieldToString】执行sql语句失败!") + e.message() +
                         QStringLiteral(" SQL语句:") + Sql);
        // Shown and passed on, so the caller still has to deal with the failure; exceptions other
        // than KwError pass without the debug text.
        throw;
    }
    QString text;
    for (q.First(); !q.Eof(); q.Next())
        text += q.Fields(FieldIndex).AsString() + Separator;
    // Rows "A" and "B" with separator "," give "A,B," and then "A,B". Without any rows there is
    // nothing to cut and the answer is empty.
    if (!text.isEmpty())
        text.chop(Separator.size());
    return text;
}

}  // namespace instructions
