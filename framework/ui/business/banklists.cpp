/*
 * Turns query rows into separator-joined text lines and finds a line again by one of its fields;
 * it also packs colours into integers. The query helpers all end in the overload that takes a
 * dataset. Separators inside a value are not escaped, so they shift the later fields.
 */
#include "framework/ui/business/banklists.h"

#include "framework/data/common/syspublic.h"
#include "framework/data/query/kwdataset.h"

#include <algorithm>

namespace bank {

int FindItemByField(const QString& Value, const QStringList& List, int N, QChar Separator)
{
    for (int i = 0; i < List.size(); ++i)
        if (GetSeparatedItem(List.at(i), N, Separator) == Value)
            return i;
    return -1;
}

int QueryRowsToList(const QString& Sql, QStringList& List, QChar Separator)
{
    return QueryRowsToListN(Sql, List, Separator, 0);
}

int QueryRowsToListN(const QString& Sql, QStringList& List, QChar Separator, int Count)
{
    TKwDataSet q;
    q.SetSQLText(Sql);
    return QueryRowsToList(q, List, Separator, Count);
}

int QueryRowsToList(TKwDataSet& q, QStringList& List, QChar Separator, int Count)
{
    q.SetSyncReq(true);
    q.Open();
    // Cleared after Open, so a query that throws leaves the caller's old lines in place.
    List.clear();
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList cols;
        // A Count above the number of columns is cut down to it; zero or less takes every column.
        const int columns = Count > 0 ? std::min(Count, q.FieldCount()) : q.FieldCount();
        for (int c = 0; c < columns; ++c)
            cols << q.Fields(c).AsString();
        List << cols.join(Separator);
    }
    return int(List.size());
}

qint64 BgrOf(const QColor& C)
{
    // Red is the low byte: 255, 128, 0 gives 255 + 128 * 256 = 33023. Alpha is dropped.
    return qint64(C.red()) | (qint64(C.green()) << 8) | (qint64(C.blue()) << 16);
}

QColor FromBgrValue(qint64 V)
{
    // Bits above the low 24 are ignored.
    return QColor(int(V & 0xFF), int((V >> 8) & 0xFF), int((V >> 16) & 0xFF));
}

}  // namespace bank
