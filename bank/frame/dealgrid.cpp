#include "bank/frame/dealgrid.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "instructions/engine/instrcache.h"

#include <QDate>
#include <QLocale>

#include <charconv>
#include <cmath>

namespace bank {

namespace cache = instructions::cache;

QString FundFullCaption(const QString& FundId)
{
    bool ok = false;
    const int id = FundId.trimmed().toInt(&ok);
    const RFundinfo* f = ok ? cache::Fund(id) : nullptr;
    if (!f)
        return QString();
    const QString full = cache::Text(f->FullName).trimmed();
    return full.isEmpty() ? cache::Text(f->FundName) : full;
}

QString FundCurrency(int FundId)
{
    const RFundinfo* f = cache::Fund(FundId);
    return f ? cache::Text(f->Currency).trimmed() : QString();
}

QString StockReportCode(const QString& InterCode)
{
    const RStockinfo* s = InterCode.trimmed().isEmpty() ? nullptr : cache::Stock(InterCode.trimmed());
    return s ? cache::Text(s->ReportCode) : QString();
}

QString RivalCaption(const QString& RivalNo)
{
    return TradeRivalName(RivalNo, TNameFallback::Empty);
}

namespace {

// A list of thousands of rows formats hundreds of thousands of figures: the digits come from
// std::to_chars, which rounds as Qt does but for exact halves (Qt rounds them away from zero),
// so those and the odd values go through QLocale.
QString Figure(double Value, int Decimals, bool Grouped)
{
    const double twice = std::ldexp(Value, Decimals + 1);
    const bool half = twice == std::trunc(twice) && std::fabs(std::fmod(twice, 2.0)) == 1.0;
    if (!std::isfinite(Value) || std::fabs(Value) >= 1e15 || Decimals < 0 || Decimals > 9 || half) {
        static const QLocale english(QLocale::English);
        return Grouped ? english.toString(Value, 'f', Decimals) : QString::number(Value, 'f', Decimals);
    }
    if (Value == 0)
        Value = 0;  // Qt shows no sign on a negative zero
    char digits[40];
    const auto end = std::to_chars(digits, digits + sizeof digits, Value, std::chars_format::fixed, Decimals).ptr;
    const int len = int(end - digits);
    const int sign = digits[0] == '-' ? 1 : 0;
    const int whole = (Decimals > 0 ? len - Decimals - 1 : len) - sign;
    const int commas = Grouped ? (whole - 1) / 3 : 0;
    QString out(len + commas, Qt::Uninitialized);
    QChar* o = out.data();
    int i = 0;
    if (sign)
        *o++ = QLatin1Char(digits[i++]);
    for (int k = 0; k < whole; ++k) {
        if (commas && k > 0 && (whole - k) % 3 == 0)
            *o++ = QLatin1Char(',');
        *o++ = QLatin1Char(digits[i++]);
    }
    for (; i < len; ++i)
        *o++ = QLatin1Char(digits[i]);
    return out;
}

}  // namespace

QString GroupedNumber(double Value, int Decimals)
{
    return Figure(Value, Decimals, true);
}

QString FixedNumber(double Value, int Decimals)
{
    return Figure(Value, Decimals, false);
}

double NumberOf(const QString& Text)
{
    return TextToDouble(Text);
}

QString IntDateText(const QString& Value)
{
    const QString v = Value.trimmed();
    if (v.size() != 8 || v == QLatin1String("00000000"))
        return QString();
    // Eight digits of a year from 1000 on read and show without the format parser (a list
    // shows tens of thousands of dates); the shown text is the same digits.
    int digits[8];
    bool plain = true;
    for (int i = 0; i < 8 && plain; ++i) {
        const char16_t c = v[i].unicode();
        plain = c >= u'0' && c <= u'9';
        digits[i] = c - u'0';
    }
    if (plain && digits[0] > 0) {
        const int y = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
        if (!QDate::isValid(y, digits[4] * 10 + digits[5], digits[6] * 10 + digits[7]))
            return QString();
        QString out(10, Qt::Uninitialized);
        QChar* o = out.data();
        for (int i = 0; i < 8; ++i) {
            if (i == 4 || i == 6)
                *o++ = QLatin1Char('-');
            *o++ = v[i];
        }
        return out;
    }
    const QDate d = QDate::fromString(v, QStringLiteral("yyyyMMdd"));
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

}  // namespace bank
