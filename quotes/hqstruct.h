#pragma once
// Market codes of the quote binding: the system's one-character market numbers against
// the quote library's 16-bit market types, the library's own codes of the indexes, the
// security kind of a quoted code and the market groups of list subscriptions.

#include "framework/data/common/kwerror.h"

#include <QString>

#include <cstdint>
#include <string_view>

// The one failure of the quote binding; its message is the user's text.
class EHqException : public KwError {
public:
    using KwError::KwError;
};

enum THqSecurityKind : std::uint8_t {
    hskStock = 0,
    hskHKStock = 1,
    hskIndex = 2,
    hskHKIndex = 3,
    hskFutures = 4,
};

// Market groups of the list subscriptions.
enum : std::uint8_t { kHqGroupStock = 0, kHqGroupHongKong = 1, kHqGroupFutures = 2 };

// "1" 0x1101, "2" 0x1201, "3" 0x4200, "4" 0x4300, "7" 0x4500, "9" 0x4100, "H" 0x2103
// (0x2300 for "HSI"); any other market raises "暂时不支持的市场类型！".
std::uint16_t MarketNoToMarketType(const QString& market, const QString& code);
// First match wins, futures before Hong Kong before the mainland; "0" for none.
QString MarketTypeToMarketNo(std::uint16_t marketType);
// The quote code the library knows a security by.
QString MapIndexCode(const QString& market, const QString& code);
THqSecurityKind GetSecurityKindByType(std::uint16_t marketType, const QString& quoteCode);
// The same over the raw code of a reply (blanks and zeros after it ignored); no allocation.
THqSecurityKind GetSecurityKindByType(std::uint16_t marketType, std::string_view quoteCode);
THqSecurityKind GetSecurityKind(const QString& market, const QString& quoteCode);
// 0 for "1"/"2", 1 for "H", 2 for "9"/"3"/"4"/"7"; else raises "未定义的市场类型:" + market.
std::uint8_t GetMarketGroup(const QString& market);
// The same over the market character of a subscription entry.
std::uint8_t GetMarketGroup(char market);
