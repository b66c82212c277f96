#include "orders/posttrade/charges/tecservchargepublic.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/business/k5public.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <random>

namespace orders {

QString MakeInstanceTag()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDate d = now.date();
    const QTime t = now.time();
    // Reseeded on each call, as the tag is made once per page.
    std::mt19937 gen(std::random_device{}());
    const int random = std::uniform_int_distribution<int>(0, 9999)(gen);
    QString tag;
    for (int part : {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec(), random})
        tag += QString::number(part);
    return tag;
}

void MergeIntKey(int& Key, int Value)
{
    if (Key != -1 && Value != Key)
        Key = -1;
}

void MergeTextKey(QString& Key, const QString& Value)
{
    if (Key != u"-1" && Value != Key)
        Key = QStringLiteral("-1");
}

QString MaskAllButLast(const QString& Text)
{
    const QString t = Text.trimmed();
    if (t.isEmpty())
        return QString();
    return QString(std::min<qsizetype>(t.size() - 1, 8), QLatin1Char('*')) + t.back();
}

QString MaskDigits(const QString& Text)
{
    const QString t = Text.trimmed();
    QString out(t.size(), QLatin1Char('*'));
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t[i] == u',' || t[i] == u' ' || t[i] == u'.')
            out[i] = t[i];
    return out;
}

int GetCacheDateNum()
{
    // The one business date of the cache's system information: on a closed day the server's
    // calendar date names no table the back office keeps.
    if (const int business = GetBusinessDate(); business > 0)
        return business;
    return MemStoreSystemDateTime().date().toString(QStringLiteral("yyyyMMdd")).toInt();
}

int PrevTradeDay(int Date)
{
    return AddTradeDays(Date, -1, QStringLiteral("1"), 2);
}

int NextTradeDay(int Date)
{
    return AddTradeDays(Date, 1, QStringLiteral("1"), 2);
}

void WriteLogWhen(bool Flag, const QString& Text)
{
    if (Flag)
        WriteDebugLog(Text);
}

namespace {

int KeyOf(const TFeeRow& r, TFeeKey k)
{
    switch (k) {
    case TFeeKey::Date:
        return r.Date;
    case TFeeKey::Fund:
        return r.FundId;
    case TFeeKey::Asset:
        return r.AssetId;
    }
    return 0;
}

int& KeyRef(TFeeRow& r, TFeeKey k)
{
    switch (k) {
    case TFeeKey::Date:
        return r.Date;
    case TFeeKey::Fund:
        return r.FundId;
    case TFeeKey::Asset:
        break;
    }
    return r.AssetId;
}

// The end of the run of rows from Begin with one key (exclusive), within End.
size_t RunEnd(const std::vector<TFeeRow>& rows, size_t begin, size_t end, TFeeKey k)
{
    size_t e = begin + 1;
    while (e < end && KeyOf(rows[e], k) == KeyOf(rows[begin], k))
        ++e;
    return e;
}

// A total over the rows: the keys merged and the amounts summed.
TFeeRow TotalOf(const TFeeRow* const* rows, size_t n, int layer)
{
    TFeeRow t = *rows[0];
    t.DealAmount = t.DealBalance = t.Fee = 0;
    for (size_t i = 0; i < n; ++i) {
        const TFeeRow& r = *rows[i];
        MergeIntKey(t.Date, r.Date);
        MergeIntKey(t.FundId, r.FundId);
        MergeIntKey(t.AssetId, r.AssetId);
        MergeTextKey(t.Market, r.Market);
        MergeTextKey(t.InterCode, r.InterCode);
        MergeTextKey(t.Currency, r.Currency);
        t.DealAmount += r.DealAmount;
        t.DealBalance += r.DealBalance;
        t.Fee += r.Fee;
    }
    t.Layer = layer;
    return t;
}

}  // namespace

std::vector<TFeeRow> InsertTwoLevelTotals(const std::vector<TFeeRow>& Rows, TFeeKey First, TFeeKey Second, TFeeKey Third)
{
    // Built top-down; each group's rows only depend on the group, which is what the bottom-up
    // insertion with bookmarks amounts to.
    std::vector<TFeeRow> out;
    out.reserve(Rows.size() + Rows.size() / 2);
    for (size_t g = 0; g < Rows.size();) {
        const size_t ge = RunEnd(Rows, g, Rows.size(), First);
        if (ge - g == 1) {
            out.push_back(Rows[g]);
            out.back().Layer = 1;
            g = ge;
            continue;
        }
        const size_t totalAt = out.size();
        out.emplace_back();
        std::vector<const TFeeRow*> subs;  // each second-level group's row or subtotal
        for (size_t s = g; s < ge;) {
            const size_t se = RunEnd(Rows, s, ge, Second);
            if (se - s == 1) {
                out.push_back(Rows[s]);
                out.back().Layer = 2;
            } else {
                std::vector<const TFeeRow*> members;
                for (size_t i = s; i < se; ++i)
                    members.push_back(&Rows[i]);
                TFeeRow sub = TotalOf(members.data(), members.size(), 2);
                // Only the third key is merged: the first two are the group's own.
                sub.Date = Rows[s].Date;
                sub.FundId = Rows[s].FundId;
                sub.AssetId = Rows[s].AssetId;
                KeyRef(sub, Third) = KeyOf(Rows[s], Third);
                for (size_t i = s; i < se; ++i)
                    MergeIntKey(KeyRef(sub, Third), KeyOf(Rows[i], Third));
                out.push_back(sub);
                for (size_t i = s; i < se; ++i) {
                    out.push_back(Rows[i]);
                    out.back().Layer = 3;
                }
            }
            s = se;
        }
        // The level-1 total over the second-level groups (their rows or their subtotals).
        TFeeRow total = Rows[g];
        total.DealAmount = total.DealBalance = total.Fee = 0;
        for (size_t i = totalAt + 1; i < out.size(); ++i) {
            const TFeeRow& r = out[i];
            if (r.Layer != 2)
                continue;
            MergeIntKey(KeyRef(total, Second), KeyOf(r, Second));
            MergeIntKey(KeyRef(total, Third), KeyOf(r, Third));
            total.DealAmount += r.DealAmount;
            total.DealBalance += r.DealBalance;
            total.Fee += r.Fee;
        }
        total.Layer = 1;
        out[totalAt] = total;
        g = ge;
    }
    return out;
}

std::vector<TFeeRow> InsertGroupTotals(const std::vector<TFeeRow>& Rows, TFeeKey Key)
{
    std::vector<TFeeRow> out;
    out.reserve(Rows.size() + Rows.size() / 2);
    for (size_t g = 0; g < Rows.size();) {
        const size_t ge = RunEnd(Rows, g, Rows.size(), Key);
        if (ge - g == 1) {
            out.push_back(Rows[g]);
            out.back().Layer = 1;
        } else {
            std::vector<const TFeeRow*> members;
            for (size_t i = g; i < ge; ++i)
                members.push_back(&Rows[i]);
            out.push_back(TotalOf(members.data(), members.size(), 1));
            for (size_t i = g; i < ge; ++i) {
                out.push_back(Rows[i]);
                out.back().Layer = 2;
            }
        }
        g = ge;
    }
    return out;
}

std::vector<TCommissionRow> CalcDailyCommission(const std::vector<TCommissionRow>& Current,
                                                const std::vector<TCommissionRow>& History, int BaseDay, int (*Prev)(int))
{
    std::vector<TCommissionRow> rows;
    rows.reserve(Current.size() + History.size());
    rows.insert(rows.end(), Current.begin(), Current.end());
    rows.insert(rows.end(), History.begin(), History.end());
    // Each unit's rows, oldest last as they stand: one pass instead of a walk over all rows per unit.
    QHash<int, std::vector<size_t>> byUnit;
    // Units mostly start on one day: each trade day is asked for once.
    QHash<int, int> prevOf;
    const auto prev = [&](int d) {
        auto it = prevOf.find(d);
        if (it == prevOf.end())
            it = prevOf.insert(d, Prev(d));
        return *it;
    };
    for (size_t i = 0; i < rows.size(); ++i)
        byUnit[rows[i].AssetId].push_back(i);
    for (const std::vector<size_t>& at : std::as_const(byUnit)) {
        // ShiftUnitDates: the oldest row a trade day back, every later one the date of the row before it.
        int before = 0;
        for (size_t k = at.size(); k-- > 0;) {
            TCommissionRow& r = rows[at[k]];
            const int own = r.Date;
            r.Date = k + 1 == at.size() ? prev(own) : before;
            before = own;
        }
        // The day values: each row's totals less those of the unit's row before it.
        double yj = 0, realYj = 0;
        for (size_t k = at.size(); k-- > 0;) {
            TCommissionRow& r = rows[at[k]];
            r.DayYj = RoundToDigits(static_cast<long double>(r.TotalYj) - yj, 2);
            r.DayRealYj = RoundToDigits(static_cast<long double>(r.TotalRealYj) - realYj, 2);
            yj = r.TotalYj;
            realYj = r.TotalRealYj;
            r.DayYjDiff = RoundToDigits(static_cast<long double>(r.DayYj) - r.DayRealYj, 2);
            r.YjDiff = RoundToDigits(static_cast<long double>(r.TotalYj) - r.TotalRealYj, 2);
            r.Key = QString::number(r.Date) + QLatin1Char('|') + QString::number(r.AssetId);
        }
    }
    while (!rows.empty() && rows.back().Date == BaseDay)
        rows.pop_back();
    return rows;
}

}  // namespace orders
