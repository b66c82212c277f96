/*
 * Translates between market numbers, 16-bit market types, quote codes and security kinds, with no
 * state but one constant table filled on first use. GetSecurityKind chains two steps:
 * MarketNoToMarketType turns the number into type bits, then GetSecurityKindByType reads those
 * bits together with the code. An unknown market raises EHqException on the way to a type or a
 * group, while the other lookups fall back to "0", the unchanged code or hskStock.
 */
#include "quotes/hqstruct.h"

#include <QHash>

#include <array>
#include <utility>

std::uint16_t MarketNoToMarketType(const QString& market, const QString& code)
{
    if (market == QLatin1String("1"))
        return 0x1101;
    if (market == QLatin1String("2"))
        return 0x1201;
    if (market == QLatin1String("3"))
        return 0x4200;
    if (market == QLatin1String("4"))
        return 0x4300;
    if (market == QLatin1String("7"))
        return 0x4500;
    if (market == QLatin1String("9"))
        return 0x4100;
    if (market == QLatin1String("H"))
        return code == QLatin1String("HSI") ? 0x2300 : 0x2103;
    throw EHqException(QStringLiteral("暂时不支持的市场类型！"));
}

// The order of the tests matters because the types share bits: 0x4300 also contains all bits of
// 0x4200 and 0x4100, and 0x4500 those of 0x4100, so the fuller patterns come first. The low byte
// plays no part: 0x1101 matches 0x1100 and gives "1".
QString MarketTypeToMarketNo(std::uint16_t t)
{
    if ((t & 0x4500) == 0x4500)
        return QStringLiteral("7");
    if ((t & 0x4300) == 0x4300)
        return QStringLiteral("4");
    if ((t & 0x4200) == 0x4200)
        return QStringLiteral("3");
    if ((t & 0x4100) == 0x4100)
        return QStringLiteral("9");
    if (t & 0x2000)
        return QStringLiteral("H");
    if ((t & 0x1200) == 0x1200)
        return QStringLiteral("2");
    if ((t & 0x1100) == 0x1100)
        return QStringLiteral("1");
    return QStringLiteral("0");
}

namespace {

const QHash<QString, QString>& HongKongCodes()
{
    static const QHash<QString, QString> map = [] {
        // The size must equal the number of pairs; a larger one would compile and add pairs of
        // null pointers to the map.
        static constexpr std::array<std::pair<const char*, const char*>, 40> table{{
            {"0001400", "HZ5014"}, {"0001500", "HZ5015"}, {"0001800", "HZ5018"}, {"0002000", "HZ5020"},
            {"0002100", "HZ5021"}, {"0002200", "HZ5022"}, {"0002400", "HZ5024"}, {"0001200", "HZ5026"},
            {"0001300", "HZ5027"}, {"0001600", "HZ5028"}, {"0104100", "HZ5041"}, {"0104200", "HZ5042"},
            {"0104300", "HZ5043"}, {"0104400", "HZ5044"}, {"0104500", "HZ5045"}, {"0104600", "HZ5046"},
            {"0008000", "HZ5080"}, {"0008100", "HZ5081"}, {"0008200", "HZ5082"}, {"0000104", "HZ5104"},
            {"0008300", "HZ5083"}, {"0008400", "HZ5084"}, {"0008500", "HZ5085"}, {"0008600", "HZ5086"},
            {"0008700", "HZ5087"}, {"0008800", "HZ5088"}, {"0000101", "HZ5101"}, {"0000102", "HZ5102"},
            {"0000103", "HZ5103"}, {"0001101", "HZ5201"}, {"0001102", "HZ5202"}, {"0001103", "HZ5203"},
            {"0001104", "HZ5204"}, {"0001105", "HZ5205"}, {"0001106", "HZ5206"}, {"0001107", "HZ5207"},
            {"0001108", "HZ5208"}, {"0001109", "HZ5209"}, {"0001110", "HZ5210"}, {"0001111", "HZ5211"},
        }};
        QHash<QString, QString> m;
        for (const auto& [code, quote] : table)
            m.insert(QLatin1String(code), QLatin1String(quote));
        return m;
    }();
    return map;
}

bool StartsWith(std::string_view s, std::string_view prefix)
{
    // substr stops at the end of s, so a text shorter than the prefix simply compares unequal.
    return s.substr(0, prefix.size()) == prefix;
}

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.back() == '\0' || s.back() == ' '))
        s.remove_suffix(1);
    return s;
}

}  // namespace

QString MapIndexCode(const QString& market, const QString& code)
{
    if (market == QLatin1String("1")) {
        // These three must be tested before the general "000" rule: "000001" becomes "1A0001"
        // here, while "000300" goes on to become "1B0300".
        if (code == QLatin1String("000001") || code == QLatin1String("000002") || code == QLatin1String("000003"))
            return QStringLiteral("1A") + code.mid(2);
        if (code.startsWith(QLatin1String("000")))
            return QStringLiteral("1B0") + code.mid(3);
        return code;
    }
    if (market == QLatin1String("2")) {
        if (code == QLatin1String("399001"))
            return QStringLiteral("2A01");
        if (code == QLatin1String("399002"))
            return QStringLiteral("2A02");
        if (code == QLatin1String("399003"))
            return QStringLiteral("2A03");
        if (code == QLatin1String("399106"))
            return QStringLiteral("2C01");
        if (code == QLatin1String("399107"))
            return QStringLiteral("2C02");
        return code;
    }
    if (market == QLatin1String("H"))
        return HongKongCodes().value(code, code);
    return code;
}

THqSecurityKind GetSecurityKindByType(std::uint16_t t, std::string_view raw)
{
    // Reply codes come as a fixed six bytes, so without the trim "HSI" followed by three zeros
    // would not equal "HSI".
    const std::string_view code = Trimmed(raw);
    if (t & 0x1000) {
        // The same code can differ by market: "000001" is an index under 0x1101 through the "000"
        // prefix, but a stock under 0x1201, where only the listed codes and the prefixes "399" and
        // "395" count.
        if (t & 0x0100)
            return code == "1A0001" || code == "1A0002" || code == "1A0003" || StartsWith(code, "1B0") ||
                           StartsWith(code, "000")
                       ? hskIndex
                       : hskStock;
        if (t & 0x0200)
            return code == "2A01" || code == "2A02" || code == "2A03" || code == "2C01" || code == "2C02" ||
                           StartsWith(code, "399") || StartsWith(code, "395")
                       ? hskIndex
                       : hskStock;
        return hskStock;
    }
    if (t & 0x2000)
        return code == "HSI" ? hskHKIndex : hskHKStock;
    if (t & 0x4000)
        return hskFutures;
    return hskStock;
}

THqSecurityKind GetSecurityKindByType(std::uint16_t t, const QString& quoteCode)
{
    // The bytes need a named variable, since the string_view only points into them and must not
    // outlive them.
    const QByteArray code = quoteCode.toLatin1();
    return GetSecurityKindByType(t, std::string_view(code.constData(), static_cast<size_t>(code.size())));
}

// The code is used twice: for "H" and "HSI" it first selects type 0x2300, then makes the kind
// hskHKIndex. An unknown market raises.
THqSecurityKind GetSecurityKind(const QString& market, const QString& quoteCode)
{
    return GetSecurityKindByType(MarketNoToMarketType(market, quoteCode), quoteCode);
}

std::uint8_t GetMarketGroup(char market)
{
    switch (market) {
    case '1':
    case '2':
        return kHqGroupStock;
    case 'H':
        return kHqGroupHongKong;
    case '9':
    case '3':
    case '4':
    case '7':
        return kHqGroupFutures;
    default:
        throw EHqException(QStringLiteral("未定义的市场类型:") + QLatin1Char(market));
    }
}

std::uint8_t GetMarketGroup(const QString& market)
{
    // The range check must precede the narrowing to char: U+0131 would otherwise be cut to 0x31,
    // which is '1', and pass as a stock market.
    if (market.size() != 1 || market.at(0).unicode() > 0x7f)
        throw EHqException(QStringLiteral("未定义的市场类型:") + market);
    return GetMarketGroup(static_cast<char>(market.at(0).unicode()));
}
