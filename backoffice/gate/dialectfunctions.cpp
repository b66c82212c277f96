#include "backoffice/gate/dialectfunctions.h"

#include "backoffice/gate/sqlfence.h"

#include "backoffice/core/businessclock.h"
#include "backoffice/core/database.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <mutex>
#include <optional>

namespace gate {

namespace {
thread_local bool tlsSequenceStep = false;
}  // namespace

SqlFence::SequenceStep::SequenceStep() : outer_(!tlsSequenceStep)
{
    tlsSequenceStep = true;
}

SqlFence::SequenceStep::~SequenceStep()
{
    if (outer_)
        tlsSequenceStep = false;
}

bool SqlFence::SequenceStep::Active()
{
    return tlsSequenceStep;
}

namespace {

std::mutex& MarketClockMutex()
{
    static std::mutex m;
    return m;
}

std::function<QDateTime()>& MarketClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

}  // namespace

void SetMarketClock(std::function<QDateTime()> now)
{
    std::lock_guard lock(MarketClockMutex());
    MarketClock() = std::move(now);
}

namespace {
std::mutex& QuoteSourceMutex()
{
    static std::mutex m;
    return m;
}
std::function<bool(const QString&, const QString&, HqPrices&)>& QuoteSource()
{
    static std::function<bool(const QString&, const QString&, HqPrices&)> source;
    return source;
}
}  // namespace

void SetQuotePriceSource(std::function<bool(const QString& market, const QString& code, HqPrices& prices)> source)
{
    std::lock_guard lock(QuoteSourceMutex());
    QuoteSource() = std::move(source);
}

QDateTime MarketNow()
{
    std::function<QDateTime()> clock;
    {
        std::lock_guard lock(MarketClockMutex());
        clock = MarketClock();
    }
    return clock ? clock() : BusinessNow();
}

namespace {

struct State {
    Database* database = nullptr;
    const DialectClock* clock = nullptr;
    QHash<QString, qint64> currval;
};

State* state(sqlite3_context* ctx)
{
    return static_cast<State*>(sqlite3_user_data(ctx));
}

QDateTime now(sqlite3_context* ctx)
{
    const State* s = state(ctx);
    if (s->clock && s->clock->now)
        return s->clock->now();
    return MarketNow();
}

void fail(sqlite3_context* ctx, const char* text)
{
    sqlite3_result_error(ctx, text, -1);
}

bool isNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}
bool isNumber(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_INTEGER || sqlite3_value_type(v) == SQLITE_FLOAT;
}
bool isDate(sqlite3_value* v)
{
    return isNumber(v) && sqlite3_value_subtype(v) == unsigned(kDateSubtype);
}

QString text(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// A lookup of the back office's own that a function runs once a row (a large query values
// every position through several): compiled once a connection and kept in its cache; empty
// when it does not compile. The statement goes back to the cache, reset, when it ends.
std::optional<Statement> Lookup(sqlite3_context* ctx, const char* sql)
{
    Database* db = state(ctx)->database;
    if (!db || db->handle() != sqlite3_context_db_handle(ctx))
        return std::nullopt;
    try {
        return db->prepareCached(QString::fromLatin1(sql));
    } catch (const DatabaseError&) {
        return std::nullopt;
    }
}

// The longest value a statement may make (SQLITE_LIMIT_LENGTH, in bytes).
qint64 maxLength(sqlite3_context* ctx)
{
    return sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1);
}

// True when the statement is to stop: a long loop asks every so many turns.
bool stopped(sqlite3_context* ctx, qint64 turn)
{
    if ((turn & 4095) != 0 || !state(ctx)->database || !state(ctx)->database->overdue())
        return false;
    sqlite3_result_error_code(ctx, SQLITE_INTERRUPT);
    return true;
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    if (s.isEmpty()) {  // the empty text is null
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray u = s.toUtf8();
    if (u.size() > maxLength(ctx)) {
        sqlite3_result_error_toobig(ctx);
        return;
    }
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void resultDate(sqlite3_context* ctx, double day)
{
    sqlite3_result_double(ctx, day);
    sqlite3_result_subtype(ctx, kDateSubtype);
}

void resultNumber(sqlite3_context* ctx, double d)
{
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9e15)
        sqlite3_result_int64(ctx, qint64(d));
    else
        sqlite3_result_double(ctx, d);
}

// The dialect's reading of a text as a number; nullopt when it is none.
std::optional<double> parseNumber(QString s, bool allowGroups = false)
{
    s = s.trimmed();
    if (allowGroups)
        s.remove(u',');
    if (s.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d;
}

std::optional<double> numberOf(sqlite3_value* v)
{
    if (isNumber(v))
        return sqlite3_value_double(v);
    return parseNumber(text(v));
}

// Number text as the dialect writes it without a mask: no trailing zeros, ".5" for a half.
QString plainNumber(sqlite3_value* v)
{
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return QString::number(sqlite3_value_int64(v));
    const double d = sqlite3_value_double(v);
    if (d == std::trunc(d) && std::fabs(d) < 9e15)
        return QString::number(qint64(d));
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
    QString s = QString::fromLatin1(buf, r.ptr - buf);
    if (s.startsWith(u"0."))
        s.remove(0, 1);
    else if (s.startsWith(u"-0."))
        s.remove(1, 1);
    return s;
}

// ---- dates --------------------------------------------------------------------------

struct DateParts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

DateParts partsOf(double dayNumber)
{
    const QDateTime dt = FromDayNumber(dayNumber);
    return {dt.date().year(), dt.date().month(), dt.date().day(), dt.time().hour(), dt.time().minute(), dt.time().second()};
}

bool isDateMask(const QString& maskIn)
{
    QString mask = maskIn.toLower();
    if (mask.startsWith(u"fm"))
        mask.remove(0, 2);
    for (QChar c : mask)
        if (!QStringView(u"09.,$ ").contains(c))
            return true;
    return false;
}

// Mask elements in order, longest first.
const char* const kDateElements[] = {"yyyy", "rrrr", "hh24", "hh12", "yy", "rr", "mm", "dd", "hh", "mi", "ss", "fm", "fx"};

QString formatDate(double dayNumber, const QString& maskIn)
{
    const DateParts p = partsOf(dayNumber);
    const QString mask = maskIn.toLower();
    QString out;
    bool fm = false;
    auto num = [&](int value, int width) {
        out += fm ? QString::number(value) : QString::number(value).rightJustified(width, u'0');
    };
    for (qsizetype i = 0; i < mask.size();) {
        if (mask[i] == u'"') {
            const qsizetype close = mask.indexOf(u'"', i + 1);
            const qsizetype stop = close < 0 ? mask.size() : close;
            out += maskIn.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        bool matched = false;
        for (const char* el : kDateElements) {
            const QLatin1StringView e(el);
            if (!QStringView(mask).sliced(i).startsWith(e))
                continue;
            matched = true;
            i += e.size();
            if (e == "yyyy" || e == "rrrr")
                num(p.year, 4);
            else if (e == "yy" || e == "rr")
                num(p.year % 100, 2);
            else if (e == "mm")
                num(p.month, 2);
            else if (e == "dd")
                num(p.day, 2);
            else if (e == "hh24")
                num(p.hour, 2);
            else if (e == "hh" || e == "hh12")
                num(p.hour % 12 == 0 ? 12 : p.hour % 12, 2);
            else if (e == "mi")
                num(p.minute, 2);
            else if (e == "ss")
                num(p.second, 2);
            else if (e == "fm")
                fm = !fm;
            break;
        }
        if (!matched)
            out += maskIn[i++];
    }
    return out;
}

// The dialect reads the text against the mask leniently: marks in the mask match any run of
// blanks and marks in the text, and a number may be shorter than its element.
std::optional<double> parseDate(const QString& s, const QString& maskIn, const char** error, const QDateTime& today)
{
    const QString mask = maskIn.toLower();
    int year = today.date().year(), month = today.date().month(), day = 1, hour = 0, minute = 0, second = 0;
    qsizetype pos = 0;
    auto skipMarks = [&] {
        while (pos < s.size() && !s[pos].isLetterOrNumber())
            ++pos;
    };
    auto readNumber = [&](int width, int& into) {
        skipMarks();
        qsizetype start = pos;
        while (pos < s.size() && pos - start < width && s[pos].isDigit())
            ++pos;
        if (pos == start) {
            *error = "ORA-01858: a non-numeric character was found where a numeric was expected";
            return false;
        }
        into = s.mid(start, pos - start).toInt();
        return true;
    };
    for (qsizetype i = 0; i < mask.size();) {
        if (mask[i] == u'"') {
            const qsizetype close = mask.indexOf(u'"', i + 1);
            const qsizetype stop = close < 0 ? mask.size() : close;
            pos += stop - i - 1;
            i = stop + 1;
            continue;
        }
        bool matched = false;
        for (const char* el : kDateElements) {
            const QLatin1StringView e(el);
            if (!QStringView(mask).sliced(i).startsWith(e))
                continue;
            matched = true;
            i += e.size();
            bool ok = true;
            if (e == "yyyy" || e == "rrrr")
                ok = readNumber(4, year);
            else if (e == "yy" || e == "rr") {
                ok = readNumber(2, year);
                year += 2000;
            } else if (e == "mm")
                ok = readNumber(2, month);
            else if (e == "dd")
                ok = readNumber(2, day);
            else if (e == "hh24" || e == "hh" || e == "hh12")
                ok = readNumber(2, hour);
            else if (e == "mi")
                ok = readNumber(2, minute);
            else if (e == "ss")
                ok = readNumber(2, second);
            if (!ok)
                return std::nullopt;
            break;
        }
        if (!matched) {
            ++i;
            skipMarks();
        }
    }
    skipMarks();
    if (pos < s.size()) {
        *error = "ORA-01830: date format picture ends before converting entire input string";
        return std::nullopt;
    }
    if (month < 1 || month > 12) {
        *error = "ORA-01843: not a valid month";
        return std::nullopt;
    }
    const QDate date(year, month, 1);
    if (day < 1 || day > date.daysInMonth()) {
        *error = "ORA-01847: day of month must be between 1 and last day of month";
        return std::nullopt;
    }
    if (hour > 23) {
        *error = "ORA-01850: hour must be between 0 and 23";
        return std::nullopt;
    }
    if (minute > 59) {
        *error = "ORA-01851: minutes must be between 0 and 59";
        return std::nullopt;
    }
    if (second > 59) {
        *error = "ORA-01852: seconds must be between 0 and 59";
        return std::nullopt;
    }
    return DayNumber(QDateTime(QDate(year, month, day), QTime(hour, minute, second)));
}

const QString kDefaultDateMask = QStringLiteral("yyyy-mm-dd hh24:mi:ss");

// ---- numbers ------------------------------------------------------------------------

QString formatNumber(double value, const QString& maskIn)
{
    QString mask = maskIn;
    bool fm = false;
    if (mask.startsWith(u"fm", Qt::CaseInsensitive)) {
        fm = true;
        mask.remove(0, 2);
    }
    const qsizetype dot = mask.indexOf(u'.');
    const QString intMask = dot < 0 ? mask : mask.left(dot);
    const QString fracMask = dot < 0 ? QString() : mask.mid(dot + 1);
    const int fracDigits = int(fracMask.size());
    const bool negative = value < 0;
    const QString digits = QString::number(std::fabs(value), 'f', fracDigits);
    const qsizetype digitDot = digits.indexOf(u'.');
    QString intDigits = digitDot < 0 ? digits : digits.left(digitDot);
    const QString fracDigitsText = digitDot < 0 ? QString() : digits.mid(digitDot + 1);
    int intSlots = 0;
    for (QChar c : intMask)
        if (c == u'0' || c == u'9')
            ++intSlots;
    if (intDigits == u"0" && !intMask.contains(u'0'))
        intDigits.clear();
    if (intDigits.size() > intSlots)
        return QString(mask.size() + 1, u'#');
    // Fill the integer slots from the right.
    QString intPart;
    qsizetype d = intDigits.size() - 1;
    bool leadingZeros = false;
    for (qsizetype i = intMask.size() - 1; i >= 0; --i) {
        const QChar m = intMask[i];
        if (m == u'0' || m == u'9') {
            if (d >= 0)
                intPart.prepend(intDigits[d--]);
            else if (m == u'0' || leadingZeros) {
                intPart.prepend(u'0');
                leadingZeros = true;
            } else
                intPart.prepend(u' ');
        } else if (m == u',') {
            intPart.prepend(d >= 0 || leadingZeros ? u',' : u' ');
        } else {
            intPart.prepend(m);
        }
    }
    // A 0 anywhere left of the digits keeps zeros from it rightwards.
    const qsizetype firstZero = intMask.indexOf(u'0');
    if (firstZero >= 0)
        for (qsizetype i = firstZero; i < intPart.size(); ++i)
            if (intPart[i] == u' ')
                intPart[i] = intMask[i] == u',' ? u',' : u'0';
    QString out = intPart;
    if (dot >= 0)
        out += u'.' + fracDigitsText;
    // One place for the sign, right before the first digit, as the dialect pads.
    qsizetype firstDigit = 0;
    while (firstDigit < out.size() && out[firstDigit] == u' ')
        ++firstDigit;
    out.insert(firstDigit, negative ? u'-' : u' ');
    if (fm)
        out = out.trimmed();
    return out;
}

// ---- the functions --------------------------------------------------------------------

void fnSysdate(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultDate(ctx, DayNumber(now(ctx)));
}

void fnInitDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3* db = sqlite3_context_db_handle(ctx);
    sqlite3_stmt* stmt = nullptr;
    qint64 date = 0;
    if (sqlite3_prepare_v2(db, "select l_init_date from tsysteminfo limit 1", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        date = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    if (date <= 0)
        date = now(ctx).date().toString(u"yyyyMMdd").toLongLong();
    sqlite3_result_int64(ctx, date);
}

void fnIntTime(sqlite3_context* ctx, int, sqlite3_value**)
{
    const QTime t = now(ctx).time();
    sqlite3_result_int64(ctx, t.hour() * 10000 + t.minute() * 100 + t.second());
}

void fnToDate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    if (isDate(argv[0])) {
        resultDate(ctx, sqlite3_value_double(argv[0]));
        return;
    }
    const QString mask = argc > 1 && !isNull(argv[1]) ? text(argv[1]) : kDefaultDateMask;
    const char* error = "ORA-01861: literal does not match format string";
    const auto day = parseDate(text(argv[0]), mask, &error, now(ctx));
    if (!day)
        fail(ctx, error);
    else
        resultDate(ctx, *day);
}

void fnToChar(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    if (isNull(v)) {
        sqlite3_result_null(ctx);
        return;
    }
    const bool masked = argc > 1 && !isNull(argv[1]);
    if (!masked) {
        if (isDate(v))
            resultText(ctx, formatDate(sqlite3_value_double(v), kDefaultDateMask));
        else if (isNumber(v))
            resultText(ctx, plainNumber(v));
        else
            resultText(ctx, text(v));
        return;
    }
    const QString mask = text(argv[1]);
    if (isDateMask(mask)) {
        if (!isNumber(v)) {
            fail(ctx, "ORA-01722: invalid number");
            return;
        }
        resultText(ctx, formatDate(sqlite3_value_double(v), mask));
        return;
    }
    const auto n = numberOf(v);
    if (!n) {
        fail(ctx, "ORA-01722: invalid number");
        return;
    }
    resultText(ctx, formatNumber(*n, mask));
}

void fnToNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    if (isNull(v)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (isNumber(v)) {
        resultNumber(ctx, sqlite3_value_double(v));
        return;
    }
    const auto n = parseNumber(text(v), argc > 1);
    if (!n)
        fail(ctx, "ORA-01722: invalid number");
    else
        resultNumber(ctx, *n);
}

void fnTrunc(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    if (isNull(v)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (isDate(v)) {
        const double day = std::floor(sqlite3_value_double(v));
        const QString unit = argc > 1 ? text(argv[1]).toLower() : QString();
        if (unit.isEmpty() || unit == u"dd" || unit == u"ddd" || unit == u"j") {
            resultDate(ctx, day);
            return;
        }
        const QDate d = FromDayNumber(day).date();
        if (unit == u"mm" || unit == u"month" || unit == u"mon")
            resultDate(ctx, DayNumber(QDateTime(QDate(d.year(), d.month(), 1), QTime(0, 0))));
        else if (unit == u"yyyy" || unit == u"yy" || unit == u"year")
            resultDate(ctx, DayNumber(QDateTime(QDate(d.year(), 1, 1), QTime(0, 0))));
        else
            fail(ctx, "ORA-01898: too many precision specifiers");
        return;
    }
    const auto n = numberOf(v);
    if (!n) {
        fail(ctx, "ORA-01722: invalid number");
        return;
    }
    const int places = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    const double scale = std::pow(10.0, places);
    const double r = std::trunc(*n * scale + (*n >= 0 ? 1e-9 : -1e-9)) / scale;
    resultNumber(ctx, r);
}

void fnSign(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto n = numberOf(argv[0]);
    if (!n) {
        fail(ctx, "ORA-01722: invalid number");
        return;
    }
    sqlite3_result_int(ctx, *n > 0 ? 1 : *n < 0 ? -1 : 0);
}

void fnNvl(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[1] : argv[0]);
}

// The dialect's replace: a null search leaves the text, a null replacement (the empty text
// reads as null) removes the search; SQLite's would make the whole value null.
void fnReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto bytes = [](sqlite3_value* v) {
        return QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    };
    QByteArray source = bytes(argv[0]);
    const QByteArray search = isNull(argv[1]) ? QByteArray() : bytes(argv[1]);
    const QByteArray with = argc < 3 || isNull(argv[2]) ? QByteArray() : bytes(argv[2]);
    if (!search.isEmpty()) {
        // The result's length before it is made: a value beyond the limit is never built.
        qint64 hits = 0, turn = 0;
        for (qsizetype at = source.indexOf(search); at >= 0; at = source.indexOf(search, at + search.size())) {
            ++hits;
            if (stopped(ctx, ++turn))
                return;
        }
        if (qint64(source.size()) + hits * (qint64(with.size()) - qint64(search.size())) > maxLength(ctx)) {
            sqlite3_result_error_toobig(ctx);
            return;
        }
        if (hits > 0)
            source.replace(search, with);
    }
    sqlite3_result_text(ctx, source.constData(), int(source.size()), SQLITE_TRANSIENT);
}

void fnNvl2(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[2] : argv[1]);
}

// The dialect's comparison for decode, greatest and least: numbers as numbers, else texts.
int compareValues(sqlite3_value* a, sqlite3_value* b)
{
    if (isNumber(a) || isNumber(b)) {
        const auto x = numberOf(a), y = numberOf(b);
        if (x && y)
            return *x < *y ? -1 : *x > *y ? 1 : 0;
    }
    return QString::compare(text(a), text(b));
}

void fnDecode(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc < 3) {
        fail(ctx, "ORA-00938: not enough arguments for function");
        return;
    }
    sqlite3_value* x = argv[0];
    int i = 1;
    for (; i + 1 < argc; i += 2) {
        const bool bothNull = isNull(x) && isNull(argv[i]);
        if (bothNull || (!isNull(x) && !isNull(argv[i]) && compareValues(x, argv[i]) == 0)) {
            sqlite3_result_value(ctx, argv[i + 1]);
            return;
        }
    }
    if (i < argc)
        sqlite3_result_value(ctx, argv[i]);
    else
        sqlite3_result_null(ctx);
}

template <int Sign>
void fnExtreme(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    sqlite3_value* best = nullptr;
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i])) {
            sqlite3_result_null(ctx);
            return;
        }
        if (!best || compareValues(argv[i], best) * Sign > 0)
            best = argv[i];
    }
    sqlite3_result_value(ctx, best);
}

template <bool Left>
void fnPad(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = isNumber(argv[0]) ? plainNumber(argv[0]) : text(argv[0]);
    const qint64 n = sqlite3_value_int64(argv[1]);
    const QString pad = argc > 2 ? text(argv[2]) : QStringLiteral(" ");
    if (n <= 0 || pad.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    if (s.size() >= n) {
        resultText(ctx, s.left(n));
        return;
    }
    // Every character is a byte at least: a longer result is refused before it is made.
    if (n > maxLength(ctx)) {
        sqlite3_result_error_toobig(ctx);
        return;
    }
    const qsizetype need = qsizetype(n) - s.size();
    QString fill = pad.repeated((need + pad.size() - 1) / pad.size());
    fill.truncate(need);
    resultText(ctx, Left ? fill + s : s + fill);
}

void fnSubstr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1]) || (argc > 2 && isNull(argv[2]))) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = isNumber(argv[0]) ? plainNumber(argv[0]) : text(argv[0]);
    qsizetype pos = sqlite3_value_int64(argv[1]);
    if (pos == 0)
        pos = 1;
    if (pos < 0)
        pos = s.size() + pos + 1;
    if (pos < 1 || pos > s.size()) {
        sqlite3_result_null(ctx);
        return;
    }
    const qsizetype len = argc > 2 ? sqlite3_value_int64(argv[2]) : s.size();
    if (len < 1) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, s.mid(pos - 1, len));
}

void fnInstr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (isNull(argv[i])) {
            sqlite3_result_null(ctx);
            return;
        }
    const QString s = isNumber(argv[0]) ? plainNumber(argv[0]) : text(argv[0]);
    const QString sub = isNumber(argv[1]) ? plainNumber(argv[1]) : text(argv[1]);
    qsizetype from = argc > 2 ? sqlite3_value_int64(argv[2]) : 1;
    int occurrence = argc > 3 ? sqlite3_value_int(argv[3]) : 1;
    if (from == 0 || occurrence < 1) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    qsizetype at = -1;
    qint64 turn = 0;
    if (from > 0) {
        at = from - 2;
        while (occurrence-- > 0 && (at = s.indexOf(sub, at + 1)) >= 0)
            if (stopped(ctx, ++turn))
                return;
    } else {
        at = s.size() + from + 1;
        while (occurrence-- > 0 && (at = s.lastIndexOf(sub, at - 1)) >= 0)
            if (stopped(ctx, ++turn))
                return;
    }
    sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

void fnAddMonths(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const double day = sqlite3_value_double(argv[0]);
    const QDateTime dt = FromDayNumber(day);
    const QDate d = dt.date();
    QDate shifted = d.addMonths(sqlite3_value_int(argv[1]));
    if (d.day() == d.daysInMonth())  // the last day stays the last day
        shifted = QDate(shifted.year(), shifted.month(), shifted.daysInMonth());
    resultDate(ctx, DayNumber(QDateTime(shifted, dt.time())));
}

void fnRowidToChar(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        sqlite3_result_null(ctx);
    else
        resultText(ctx, text(argv[0]));
}

void fnNextval(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QString name = text(argv[0]).toLower();
    const QByteArray utf8 = name.toUtf8();
    sqlite3* db = sqlite3_context_db_handle(ctx);
    sqlite3_stmt* stmt = nullptr;
    qint64 value = 0;
    bool found = false;
    // The step writes a table no station statement may; the fence lets this one through.
    const gate::SqlFence::SequenceStep step;
    if (sqlite3_prepare_v2(
            db, "update tarnsequence set l_value = l_value + l_increment where lower(vc_name) = ?1 returning l_value", -1,
            &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            value = sqlite3_column_int64(stmt, 0);
            found = true;
        }
    }
    sqlite3_finalize(stmt);
    if (!found) {
        fail(ctx, "ORA-02289: sequence does not exist");
        return;
    }
    state(ctx)->currval.insert(name, value);
    sqlite3_result_int64(ctx, value);
}

void fnCurrval(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto it = state(ctx)->currval.constFind(text(argv[0]).toLower());
    if (it == state(ctx)->currval.constEnd()) {
        fail(ctx, "ORA-08002: sequence CURRVAL is not yet defined in this session");
        return;
    }
    sqlite3_result_int64(ctx, *it);
}

// The terms of a bond as the yield and price functions read them; found false for an unknown
// bond. An interbank bond keeps its coupon as a fraction (en_year_rate), the others as a
// percent (en_face_rate).
struct BondTermsRow {
    double coupon = 0;  // percent of the face
    QDate end, exercise, begin;
    double rate = 0, interval = 0, issue = 100;
    QString payType;
    bool found = false;
};

QDate IntDateOf(qint64 v)
{
    return QDate::fromString(QString::number(v), QStringLiteral("yyyyMMdd"));
}

BondTermsRow ReadBondTerms(sqlite3_context* ctx, sqlite3_value* code)
{
    BondTermsRow t;
    const QByteArray c = text(code).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(sqlite3_context_db_handle(ctx),
                           "select nvl(en_face_rate, 0), l_end_date, nvl(en_year_rate, 0), nvl(l_begincal_date, 0),"
                           " nvl(en_pay_inteval, 0), nvl(c_pay_interest_type, ''), nvl(en_publish_price, 100),"
                           " case when c_publisher_operation_type = '1' and l_publisher_operation_date > 0"
                           " then l_publisher_operation_date when c_investor_operation_type in ('1', '2', '12')"
                           " and l_investor_operation_date > 0 then l_investor_operation_date else l_end_date end"
                           " from tbondproperty where vc_inter_code = ?1",
                           -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return t;
    }
    sqlite3_bind_text(stmt, 1, c.constData(), int(c.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        t.found = true;
        t.rate = sqlite3_column_double(stmt, 2);
        t.coupon = t.rate > 0 ? t.rate * 100 : sqlite3_column_double(stmt, 0);
        t.end = IntDateOf(sqlite3_column_int64(stmt, 1));
        t.begin = IntDateOf(sqlite3_column_int64(stmt, 3));
        t.interval = sqlite3_column_double(stmt, 4);
        t.payType = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 5)));
        t.issue = sqlite3_column_double(stmt, 6);
        t.exercise = IntDateOf(sqlite3_column_int64(stmt, 7));
    }
    sqlite3_finalize(stmt);
    return t;
}

// Years from a date to the end (kind "2": to the exercise date), one day at least.
double YearsLeft(const BondTermsRow& t, const QDate& from, const QString& kind)
{
    const QDate to = kind == u"2" && t.exercise.isValid() ? t.exercise : t.end;
    return std::max<double>(1, to.isValid() ? double(from.daysTo(to)) : 1) / 365.0;
}

// The interest of a hundred of face value on a day: a bill its discount's share of its life,
// a coupon bond its coupon's share of the period it lies in, other bonds the coupon by days
// over 365; 0 before the first day and after the end.
double BankBondInterest(const QDate& day, const QString& payType, const QDate& begin, const QDate& end, double interval,
                        double rate, double issuePrice)
{
    if (!day.isValid() || !begin.isValid() || !end.isValid() || day <= begin || day > end)
        return 0;
    if (payType == u"3")
        return (100 - issuePrice) * double(begin.daysTo(day)) / double(begin.daysTo(end));
    const int months = interval > 0 ? int(std::lround(12 * interval)) : 0;
    if (payType != u"2" || months <= 0)
        return 100 * rate * double(begin.daysTo(day)) / 365.0;
    QDate last = begin;
    for (int k = 1;; ++k) {
        const QDate next = begin.addMonths(k * months);
        if (next > day)
            return 100 * rate * interval * double(last.daysTo(day)) / double(last.daysTo(next));
        last = next;
    }
}

// sf_get_bankbond_lastinterest(date, code, market, pay type, interest type, first day, end,
// interval, face, coupon, issue price): the interest of a hundred of face value on the date.
void fnBankBondLastInterest(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_double(ctx, BankBondInterest(IntDateOf(sqlite3_value_int64(argv[0])), text(argv[3]),
                                                IntDateOf(sqlite3_value_int64(argv[5])),
                                                IntDateOf(sqlite3_value_int64(argv[6])), sqlite3_value_double(argv[7]),
                                                sqlite3_value_double(argv[9]), sqlite3_value_double(argv[10])));
}

// sf_get_bond_yield(date, code, clean price[, flag, kind]): the simple yield of 100 of face
// value, (coupon + (100 - price) / years left) / price, as a fraction; kind "2" to the
// exercise date. Null for an unknown bond, a price not above 0 or a date that is not yyyymmdd.
void fnBondYield(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const QDate from = IntDateOf(sqlite3_value_int64(argv[0]));
    const double price = sqlite3_value_double(argv[2]);
    const BondTermsRow t = ReadBondTerms(ctx, argv[1]);
    if (!from.isValid() || !(price > 0) || !t.found) {
        sqlite3_result_null(ctx);
        return;
    }
    const double years = YearsLeft(t, from, argc > 4 ? text(argv[4]) : QString());
    sqlite3_result_double(ctx, (t.coupon + (100 - price) / years) / price);
}

// sf_check_caller(named, caller): 1 when a query names the operator its connection speaks
// for; the refusal otherwise.
void fnCheckCaller(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const qint64 named = sqlite3_value_int64(argv[0]), caller = sqlite3_value_int64(argv[1]);
    if (caller <= 0 || named != caller) {
        const QByteArray text = QStringLiteral("ORA-20010: 操作员[%1]与登录操作员不符").arg(named).toUtf8();
        sqlite3_result_error(ctx, text.constData(), int(text.size()));
        return;
    }
    sqlite3_result_int(ctx, 1);
}

// sf_check_table(name, allowed): 1 when a query names one of the tables (comma-joined) its
// template serves; the refusal otherwise.
void fnCheckTable(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QString name = text(argv[0]).trimmed();
    if (!text(argv[1]).split(QLatin1Char(',')).contains(name, Qt::CaseInsensitive)) {
        const QByteArray refusal = QStringLiteral("ORA-20012: 表[%1]不能在此查询").arg(name).toUtf8();
        sqlite3_result_error(ctx, refusal.constData(), int(refusal.size()));
        return;
    }
    sqlite3_result_int(ctx, 1);
}

// sf_check_menu_right(operator, menu, letter): 1 when the operator holds the letter on the
// menu; the refusal otherwise.
void fnCheckMenuRight(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_stmt* stmt = nullptr;
    const QByteArray menu = text(argv[1]).toUtf8(), letter = text(argv[2]).toUtf8();
    bool held = false;
    if (!letter.isEmpty() && sqlite3_prepare_v2(sqlite3_context_db_handle(ctx),
                                                "select 1 from topmenurights where l_operator_no = ?1 and vc_menu_no = ?2"
                                                " and instr(vc_menu_rights, ?3) > 0",
                                                -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(stmt, 1, sqlite3_value_int64(argv[0]));
        sqlite3_bind_text(stmt, 2, menu.constData(), int(menu.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 3, letter.constData(), int(letter.size()), SQLITE_TRANSIENT);
        held = sqlite3_step(stmt) == SQLITE_ROW;
    }
    sqlite3_finalize(stmt);
    if (!held) {
        const QByteArray refusal = QStringLiteral("ORA-20011: 操作员没有菜单[%1]的权限[%2]")
                                       .arg(QString::fromUtf8(menu), QString::fromUtf8(letter))
                                       .toUtf8();
        sqlite3_result_error(ctx, refusal.constData(), int(refusal.size()));
        return;
    }
    sqlite3_result_int(ctx, 1);
}

// sf_get_bond_price(date, fund, code, yield[, kind]): the full price at which sf_get_bond_yield
// gives that yield (a fraction) for the clean price, with the interest of the date added for
// an interbank bond; the business day for a date that is not yyyymmdd; null for an unknown
// bond.
void fnBondPrice(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    QDate from = IntDateOf(sqlite3_value_int64(argv[0]));
    if (!from.isValid())
        from = BusinessDate();
    const BondTermsRow t = ReadBondTerms(ctx, argv[2]);
    if (!t.found) {
        sqlite3_result_null(ctx);
        return;
    }
    const double years = YearsLeft(t, from, argc > 4 ? text(argv[4]) : QString());
    const double clean = (t.coupon + 100 / years) / (sqlite3_value_double(argv[3]) + 1 / years);
    sqlite3_result_double(ctx, clean + BankBondInterest(from, t.payType, t.begin, t.end, t.interval, t.rate, t.issue));
}

// sf_avg_price(fund, code, invest type, kind, price kind, flag): the price a position is valued
// at. The development office keeps one price per security, so this is the security's last
// price (its previous close while it has none); null for an unknown security.
void fnAvgPrice(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QByteArray code = text(argv[1]).toUtf8();
    std::optional<Statement> q = Lookup(
        ctx, "select case when nvl(en_last_price, 0) <> 0 then en_last_price else nvl(en_pre_close_price, 0) end"
             " from tstockinfo where vc_inter_code = ?1");
    if (!q) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_stmt* stmt = q->handle();
    sqlite3_bind_text(stmt, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) == SQLITE_ROW)
        sqlite3_result_double(ctx, sqlite3_column_double(stmt, 0));
    else
        sqlite3_result_null(ctx);
}

// sf_future_multiple(code): the contract multiplier of a futures contract; 1 for anything else,
// so that a stock position is valued by its amount alone.
void fnFutureMultiple(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QByteArray code = text(argv[0]).toUtf8();
    std::optional<Statement> q = Lookup(
        ctx, "select en_multiple from tfuturesinfo where vc_inter_code = ?1 and nvl(en_multiple, 0) <> 0");
    if (!q) {
        sqlite3_result_int64(ctx, 1);
        return;
    }
    sqlite3_stmt* stmt = q->handle();
    sqlite3_bind_text(stmt, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) == SQLITE_ROW)
        sqlite3_result_double(ctx, sqlite3_column_double(stmt, 0));
    else
        sqlite3_result_int64(ctx, 1);
}

// sf_get_deposit_ratio(fund, portfolio, invest type, code, holder): the margin ratio a futures
// position is held at, the contract's own in this office; 0 for anything that is no contract.
void fnDepositRatio(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QByteArray code = text(argv[3]).toUtf8();
    std::optional<Statement> q = Lookup(ctx, "select nvl(en_margin_ratio, 0) from tfuturesinfo where vc_inter_code = ?1");
    if (!q) {
        sqlite3_result_double(ctx, 0);
        return;
    }
    sqlite3_stmt* stmt = q->handle();
    sqlite3_bind_text(stmt, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
    sqlite3_result_double(ctx, sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_double(stmt, 0) : 0);
}

// The bond analytics of the approval window's security lines, one number each, in years of
// 365 days from the settlement date S to the end date E: sf_get_bond_maturity(fund, market,
// code, price, S, pay type, interest type, face, interval, term, rate, start, E, net, interest)
// the years left; sf_get_bond_convexity(code, price, S, yield, pay type, interest type, face,
// interval, term, rate, start, E, net, interest) years x (years + 1) / (1 + yield)^2;
// sf_get_bond_maturityadjust(pay type, maturity, yield, interval, term, E, S) the maturity over
// 1 + yield / payments a year (one a year when the interval is not above 0). 0 when S or E is
// not a yyyymmdd date or E is not after S.
double BondYearsLeft(sqlite3_value* Settle, sqlite3_value* End)
{
    const QDate s = IntDateOf(sqlite3_value_int64(Settle)), e = IntDateOf(sqlite3_value_int64(End));
    if (!s.isValid() || !e.isValid() || e <= s)
        return 0;
    return double(s.daysTo(e)) / 365.0;
}

void fnBondMaturity(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_double(ctx, BondYearsLeft(argv[4], argv[12]));
}

void fnBondConvexity(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const double years = BondYearsLeft(argv[2], argv[11]);
    const double y = 1 + sqlite3_value_double(argv[3]);
    sqlite3_result_double(ctx, y > 0 ? years * (years + 1) / (y * y) : 0);
}

void fnBondMaturityAdjust(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const double interval = sqlite3_value_double(argv[3]);
    const double perYear = interval > 0 ? 1 / interval : 1;
    const double d = 1 + sqlite3_value_double(argv[2]) / perYear;
    sqlite3_result_double(ctx, d > 0 ? sqlite3_value_double(argv[1]) / d : 0);
}

// sf_hq_price(market, code, kind): the feed's last ("last"), bid 1 ("bid1") or ask 1 ("ask1")
// price; null without a feed or when the feed has no quote of the security.
void fnHqPrice(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    std::function<bool(const QString&, const QString&, HqPrices&)> source;
    {
        std::lock_guard lock(QuoteSourceMutex());
        source = QuoteSource();
    }
    HqPrices p;
    if (!source || !source(text(argv[0]), text(argv[1]), p)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString kind = text(argv[2]).toLower();
    if (kind == u"bid1")
        sqlite3_result_double(ctx, p.bid1);
    else if (kind == u"ask1")
        sqlite3_result_double(ctx, p.ask1);
    else
        sqlite3_result_double(ctx, p.last);
}

// sf_Currency_Rate(date, source, target[, fund]): the middle rate of the day's row of the
// company's rate set; 1 for a currency to itself or without a row.
void fnCurrencyRate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QByteArray source = text(argv[1]).toUtf8(), target = text(argv[2]).toUtf8();
    if (source == target) {
        sqlite3_result_double(ctx, 1);
        return;
    }
    std::optional<Statement> q = Lookup(
        ctx, "select en_mid_price / (case when nvl(l_unit_amount, 0) = 0 then 1 else l_unit_amount end)"
             " from TCurrencyRate where l_date = ?1 and vc_currency_source = ?2 and vc_currency_target = ?3"
             " and l_set_no = 0");
    if (!q) {
        sqlite3_result_double(ctx, 1);
        return;
    }
    sqlite3_stmt* stmt = q->handle();
    sqlite3_bind_int64(stmt, 1, sqlite3_value_int64(argv[0]));
    sqlite3_bind_text(stmt, 2, source.constData(), int(source.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 3, target.constData(), int(target.size()), SQLITE_TRANSIENT);
    sqlite3_result_double(ctx, sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_double(stmt, 0) : 1);
}

// sf_fee_bank(fund, market, seat, holder, stock type, code, fee kind, class, company, unit): the
// fee ratio of the fund's tfee rows for the code, the holder's and seat's own rows before the
// 'N.A.' ones, summed as order services sum them, so both sides agree on a repo's fees.
void fnFeeBank(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    static const char sql[] =
        "select nvl(sum(a.en_face_value_ratio + a.en_balance_ratio), 0) from tfee a"
        " where a.c_fee_type <> '9' and a.l_fund_id = ?1 and a.c_market_no = ?2 and a.c_stock_type = ?5"
        " and a.vc_inter_code = ?6"
        " and a.vc_stockholder_id = case when exists (select 1 from tfee b where b.vc_stockholder_id = ?4"
        " and b.l_fund_id = a.l_fund_id and b.c_fee_type = a.c_fee_type and b.vc_inter_code = a.vc_inter_code"
        " and b.c_stock_type = a.c_stock_type and b.c_market_no = a.c_market_no) then ?4 else 'N.A.' end"
        " and a.vc_seat_id = case when exists (select 1 from tfee b where b.vc_seat_id = ?3"
        " and b.l_fund_id = a.l_fund_id and b.c_fee_type = a.c_fee_type and b.vc_inter_code = a.vc_inter_code"
        " and b.c_stock_type = a.c_stock_type and b.c_market_no = a.c_market_no) then ?3 else 'N.A.' end";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(sqlite3_context_db_handle(ctx), sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_result_error(ctx, sqlite3_errmsg(sqlite3_context_db_handle(ctx)), -1);
        sqlite3_finalize(stmt);
        return;
    }
    sqlite3_bind_int64(stmt, 1, sqlite3_value_int64(argv[0]));
    for (int i = 1; i < 6; ++i) {
        const QByteArray v = text(argv[i]).toUtf8();
        sqlite3_bind_text(stmt, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(stmt) == SQLITE_ROW)
        sqlite3_result_double(ctx, sqlite3_column_double(stmt, 0));
    else
        sqlite3_result_error(ctx, sqlite3_errmsg(sqlite3_context_db_handle(ctx)), -1);
    sqlite3_finalize(stmt);
}

// sf_account_deposit(fund, unit, kind, date, currency): cash placed on fixed deposit. The
// development office keeps none, so nothing is held back from the current cash.
void fnAccountDeposit(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_double(ctx, 0);
}

// sp_refresh_fundasset(funds): the asset views are computed from the day's rows as they are
// read, so there is nothing to refresh.
void fnRefreshFundAsset(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_int(ctx, 0);
}

void destroyState(void* p)
{
    delete static_cast<State*>(p);
}

template <void (*Fn)(sqlite3_context*, int, sqlite3_value**)>
void Guarded(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    try {
        Fn(ctx, argc, argv);
    } catch (...) {
        SqlFunctionFailed(ctx);
    }
}

}  // namespace

bool IsKnownProcedure(const QString& LowerName)
{
    return LowerName == QLatin1String("sp_refresh_fundasset");
}

double DayNumber(const QDateTime& value)
{
    const QTime t = value.time();
    return double(value.date().toJulianDay()) + (t.hour() * 3600 + t.minute() * 60 + t.second()) / 86400.0;
}

QDateTime FromDayNumber(double day)
{
    const double whole = std::floor(day);
    int seconds = int(std::llround((day - whole) * 86400.0));
    qint64 jd = qint64(whole);
    if (seconds >= 86400) {
        seconds -= 86400;
        ++jd;
    }
    return QDateTime(QDate::fromJulianDay(jd), QTime(0, 0).addSecs(seconds));
}

void RegisterDialectFunctions(Database& database, const DialectClock* clock)
{
    // The readers answer the same SQL; each keeps its own state (currval) and reads through
    // itself.
    if (!database.isReader())
        database.onReaderOpen([clock](Database& reader) { RegisterDialectFunctions(reader, clock); });
    sqlite3* db = database.handle();
    auto* st = new State;
    st->database = &database;
    st->clock = clock;
    struct Def {
        const char* name;
        int argc;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
        bool deterministic;
    };
    static const Def defs[] = {
        {"sysdate", 0, Guarded<fnSysdate>, false},
        {"systimestamp", 0, Guarded<fnSysdate>, false},
        {"sf_init_date", 0, Guarded<fnInitDate>, false},
        {"sf_get_inttime", 0, Guarded<fnIntTime>, false},
        {"to_date", 1, Guarded<fnToDate>, false},
        {"to_date", 2, Guarded<fnToDate>, false},
        {"to_char", 1, Guarded<fnToChar>, true},
        {"to_char", 2, Guarded<fnToChar>, true},
        {"to_number", 1, Guarded<fnToNumber>, true},
        {"to_number", 2, Guarded<fnToNumber>, true},
        {"trunc", 1, Guarded<fnTrunc>, true},
        {"trunc", 2, Guarded<fnTrunc>, true},
        {"sign", 1, Guarded<fnSign>, true},
        {"nvl", 2, Guarded<fnNvl>, true},
        {"nvl2", 3, Guarded<fnNvl2>, true},
        {"replace", 2, Guarded<fnReplace>, true},
        {"replace", 3, Guarded<fnReplace>, true},
        {"decode", -1, Guarded<fnDecode>, true},
        {"greatest", -1, Guarded<fnExtreme<1>>, true},
        {"least", -1, Guarded<fnExtreme<-1>>, true},
        {"lpad", 2, Guarded<fnPad<true>>, true},
        {"lpad", 3, Guarded<fnPad<true>>, true},
        {"rpad", 2, Guarded<fnPad<false>>, true},
        {"rpad", 3, Guarded<fnPad<false>>, true},
        {"substr", 2, Guarded<fnSubstr>, true},
        {"substr", 3, Guarded<fnSubstr>, true},
        {"instr", 2, Guarded<fnInstr>, true},
        {"instr", 3, Guarded<fnInstr>, true},
        {"instr", 4, Guarded<fnInstr>, true},
        {"add_months", 2, Guarded<fnAddMonths>, true},
        {"rowidtochar", 1, Guarded<fnRowidToChar>, true},
        {"nextval", 1, Guarded<fnNextval>, false},
        {"currval", 1, Guarded<fnCurrval>, false},
        {"sf_get_bond_yield", 3, Guarded<fnBondYield>, false},
        {"sf_get_bond_yield", 5, Guarded<fnBondYield>, false},
        {"sf_check_caller", 2, Guarded<fnCheckCaller>, false},
        {"sf_check_menu_right", 3, Guarded<fnCheckMenuRight>, false},
        {"sf_check_table", 2, Guarded<fnCheckTable>, false},
        {"sf_avg_price", 6, Guarded<fnAvgPrice>, false},
        {"sf_avg_price", 8, Guarded<fnAvgPrice>, false},
        {"sf_avg_price", 9, Guarded<fnAvgPrice>, false},
        {"sf_future_multiple", 1, Guarded<fnFutureMultiple>, false},
        {"sf_get_deposit_ratio", 5, Guarded<fnDepositRatio>, false},
        {"sf_get_bond_price", 4, Guarded<fnBondPrice>, false},
        {"sf_get_bond_price", 5, Guarded<fnBondPrice>, false},
        {"sf_get_bankbond_lastinterest", 11, Guarded<fnBankBondLastInterest>, false},
        {"sf_hq_price", 3, Guarded<fnHqPrice>, false},
        {"sf_get_bond_maturity", 15, Guarded<fnBondMaturity>, false},
        {"sf_get_bond_convexity", 14, Guarded<fnBondConvexity>, false},
        {"sf_get_bond_maturityadjust", 7, Guarded<fnBondMaturityAdjust>, false},
        {"sf_currency_rate", 3, Guarded<fnCurrencyRate>, false},
        {"sf_currency_rate", 4, Guarded<fnCurrencyRate>, false},
        {"sf_account_deposit", 5, Guarded<fnAccountDeposit>, false},
        {"sf_fee_bank", 10, Guarded<fnFeeBank>, false},
        {"sp_refresh_fundasset", 1, Guarded<fnRefreshFundAsset>, false},
    };
    bool first = true;
    for (const Def& d : defs) {
        const int flags = SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(db, d.name, d.argc, flags, st, d.fn, nullptr, nullptr, first ? destroyState : nullptr);
        first = false;
    }
}

}  // namespace gate
