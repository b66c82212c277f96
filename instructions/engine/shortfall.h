#pragma once

// Whether an availability shortfall refuses an action or only asks, by the off-exchange
// desk's business configuration and the control points a fund forbids a shortfall at.

#include <QString>

#include <utility>

namespace instructions {

// The configuration of a business flag in a market and business class: its judge switch
// (c_judge_available, "0": a shortfall only warns) and execute type (c_execute_type);
// "1" and "2" when no row is kept.
std::pair<QString, QString> ReadBusinFlagConfig(int BusinFlag, const QString& MarketNo, const QString& BusinClass);

// Which copy of the rule: the off-exchange desk's also blocks a position check (kind "2") of a
// business whose execute type is "1" when the fund forbids at point "3".
enum class TShortfallRules { Instructions, OffExchange };

// ControlKinds: the control points asked about (any one of them found in the fund's
// position-control list blocks); CheckKind "1" (cash) never blocks, "2" positions.
bool IsShortfallBlocking(const QString& ControlKinds, const QString& CheckKind, int CombiId, int BusinessCode,
                         const QString& MarketNo, const QString& BusinClass,
                         TShortfallRules Rules = TShortfallRules::Instructions);

}  // namespace instructions
