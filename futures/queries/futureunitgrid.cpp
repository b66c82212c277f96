/*
 * Supplies the reference look-ups that complete query rows and folds a group of data set rows into
 * one set of summary values. FromMemStore fills a struct of callbacks that reach the program's
 * caches when they are called, not when the struct is built. TGroupSummary binds its slots to
 * fields once; after Clear, Add is called with the data set standing on each row of the group, and
 * WriteTo then stores the result through the same field objects onto the row that is current by
 * then.
 */
#include "futures/queries/futureunitgrid.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/query/ovsdb_reg.h"
#include "futures/services/futurepublic.h"
#include "orders/services/entrust/entrustsupport.h"

#include <cmath>

namespace futures {

namespace {

bool Mixed(const QString& s)
{
    return s == QLatin1String("-1");
}

}  // namespace

TFtrQueryCaches TFtrQueryCaches::FromMemStore()
{
    TFtrQueryCaches c;
    c.FundName = [](int id) { return ::FundName(id); };
    c.AssetName = [](int id) { return ::AssetName(id); };
    c.DirectionName = [](const QString& market, const QString& direction) { return ::DirectionName(market, direction); };
    c.MarketName = [](const QString& market) { return ::MarketName(market); };
    // The four outputs are written only when the security is found, so a caller has to test the
    // result before using them.
    c.Security = [](const QString& code, QString& report, QString& name, QString& market, QString& currency) {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks->GetStock(code);
        if (!s)
            return false;
        report = GbkDecode(s->ReportCode);
        name = GbkDecode(s->Name);
        market = GbkDecode(s->Market);
        currency = GbkDecode(s->Currency);
        return true;
    };
    c.CurrencyName = [](const QString& currency) {
        QString name;
        TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
        currencies->GetCurrencyName(currency, name);
        return name;
    };
    c.OperatorName = [](int no) { return ::OperatorName(no); };
    c.Multiplier = [](const QString& code) {
        TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
        const RFuturesinfo* f = futures->GetFutures(code);
        return f ? double(qint64(f->Multiple)) : 0.0;
    };
    c.Tick = [](const QString& code) { return GetFutureTick(code); };
    c.IsBuying = [](const QString& market, const QString& direction) {
        return orders::IsBuyingDirection(market, direction);
    };
    return c;
}

TGroupSummary::TGroupSummary(TKwDataSet* Rows, const TSummaryKinds& Kinds)
{
    // The slots keep pointers to the data set's fields, so those fields must outlive the summary.
    // The order of the names is the order of the slots.
    const auto bind = [Rows](const std::vector<const char*>& names, std::vector<TSlot>& out) {
        for (const char* name : names)
            out.push_back(TSlot{&Rows->FieldByName(QString::fromLatin1(name)), QString(), 0, 0});
    };
    bind(Kinds.Integers, integers_);
    bind(Kinds.Texts, texts_);
    bind(Kinds.Prices, prices_);
    bind(Kinds.Sums, sums_);
    bind(Kinds.Lowest, lowest_);
    bind(Kinds.Highest, highest_);
}

void TGroupSummary::Clear()
{
    // Resetting the count is enough, because the next Add sees a first row and overwrites every
    // slot. Until then the slots keep the previous group's values.
    count_ = 0;
}

void TGroupSummary::Add()
{
    const bool first = count_++ == 0;
    // Once a slot is -1 it is not compared again: rows 3, 3, 5, 3 leave 3, 3, -1, -1.
    for (TSlot& s : integers_) {
        const qint64 v = s.Field->AsInteger();
        if (first)
            s.Integer = v;
        else if (s.Integer != -1 && s.Integer != v)
            s.Integer = -1;
    }
    for (TSlot& s : texts_) {
        const QString v = s.Field->AsString();
        if (first)
            s.Text = v;
        else if (!Mixed(s.Text) && s.Text != v)
            s.Text = QStringLiteral("-1");
    }
    for (TSlot& s : prices_) {
        const double v = s.Field->AsFloat();
        if (first)
            s.Number = v;
        else if (!FloatEqual(s.Number, -1) && !FloatEqual(s.Number, v))
            s.Number = -1;
    }
    // The first row starts from 0, which drops the total of the previous group.
    for (TSlot& s : sums_)
        s.Number = (first ? 0 : s.Number) + s.Field->AsFloat();
    for (TSlot& s : lowest_) {
        const double v = s.Field->AsFloat();
        if (first || FloatGreater(s.Number, v))
            s.Number = v;
    }
    for (TSlot& s : highest_) {
        const double v = s.Field->AsFloat();
        if (first || FloatGreater(v, s.Number))
            s.Number = v;
    }
}

void TGroupSummary::WriteTo() const
{
    for (const TSlot& s : integers_)
        s.Field->SetValue(s.Integer);
    for (const TSlot& s : texts_)
        s.Field->SetValue(s.Text);
    for (const std::vector<TSlot>* kind : {&prices_, &sums_, &lowest_, &highest_})
        for (const TSlot& s : *kind)
            s.Field->SetValue(s.Number);
}

// Only text and integer slots are searched, texts first; a name bound under another kind, or not
// bound, gives a null string.
QString TGroupSummary::Text(const char* Field) const
{
    const QString name = QString::fromLatin1(Field);
    for (const TSlot& s : texts_)
        if (s.Field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return s.Text;
    for (const TSlot& s : integers_)
        if (s.Field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return QString::number(s.Integer);
    return QString();
}

double DivideOrDefault(double Dividend, double Divisor, double Default)
{
    if (Divisor == 0)
        return Default;
    const double q = Dividend / Divisor;
    // A quotient of exactly 0 also gives Default: 0 / 5 with Default 1 returns 1. The finite check
    // catches overflow and NaN operands.
    return std::isfinite(q) && q != 0 ? q : Default;
}

}  // namespace futures
