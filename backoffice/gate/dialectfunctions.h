#pragma once
// The functions of the client's SQL dialect, as SQLite functions on one connection.
//
// Dates: a date is a REAL day number (Julian day number of the date, midnight = .0, the
// time as a fraction) with the SQLite subtype 'D', so "sysdate - d" gives days as the client expects
// and the reply writer knows a date when it sees one straight from a date function.
//   sysdate            local date and time of the server
//   sf_init_date       the business date, tsysteminfo.l_init_date (integer yyyymmdd);
//                      today when the table holds none
//   sf_get_inttime     the server's time as integer hhmmss
//   to_date(x, mask)   masks of yyyy yy mm dd hh24 hh mi ss; separators in the mask
//                      match any run of blanks and marks in the text, as the dialect is lenient
//   to_char(x, mask)   date masks as above; number masks of 0 9 . , with fm
//   to_number, trunc, sign, nvl, nvl2, decode, greatest, least, lpad, rpad, substr
//                      (position 0 reads as 1), instr, add_months, rowidtochar
//   nextval('seq'), currval('seq')   rows of the table tarnsequence

#include <QDateTime>

#include <functional>

class Database;

namespace gate {

constexpr int kDateSubtype = 'D';

struct DialectClock {
    std::function<QDateTime()> now;  // empty: the back office's clock
};

// The back office's clock where a database has none of its own (sysdate, sf_get_inttime, the
// services' dates and times): the business clock (backoffice/core/businessclock.h), or the
// market clock the quote feed's script sets (empty: the business clock again). Any thread.
void SetMarketClock(std::function<QDateTime()> now);
QDateTime MarketNow();

// The live prices sf_hq_price reads (the quote feed's, while one runs): last, bid 1 and ask 1
// of a security by market and quote code; false when the source knows none. Empty: no feed.
// Any thread.
struct HqPrices {
    double last = 0, bid1 = 0, ask1 = 0;
};
void SetQuotePriceSource(std::function<bool(const QString& market, const QString& code, HqPrices& prices)> source);

// Registers every function on db; clock (null: the market clock) must outlive every
// statement run on db.
void RegisterDialectFunctions(Database& db, const DialectClock* clock = nullptr);

// Stored procedures a block may call; each runs as the database function of its name.
bool IsKnownProcedure(const QString& LowerName);

// Day number of a date-time and back.
double DayNumber(const QDateTime& value);
QDateTime FromDayNumber(double day);

}  // namespace gate
