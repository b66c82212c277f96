#pragma once
// The dispense desk's text builders: the status condition of its five boxes, the expression and
// unit that show a risk value in its display unit, and the refresh throttle of its list.

#include <QString>

#include <cstdint>

namespace instructions {

// The directions whose deal status shows the entrust status on markets 1 and 2.
inline constexpr const char* kNeedChangeDirections = "C,O,H,p,q,G,o,A,0,9,S,R,I,M";

struct TDispenseBoxes {
    bool Dispensed = false, Refused = false, Modified = false, Cancelled = false, Done = false;
};
QString BuildDispenseStatusFilter(const TDispenseBoxes& Boxes);

// A CASE on the rule's valve and risk types (4 decimals), null for other valve types.
QString BuildRiskValueExpr(const QString& Alias, const QString& Value);
QString GetRiskValueUnit(const QString& ValveType, const QString& RiskType);

// The list's refresh: the first always runs; after five performed ones a request within 600 ms
// of the last performed one waits, and the last waiting request runs once the 600 ms are over
// (a dropped one could leave the list stale after a push).
class TDispenseRefreshThrottle {
public:
    static constexpr std::int64_t kIntervalMs = 600;
    // True: refresh now. False: the request is kept; DueInMs says when to ask again.
    bool Request(std::int64_t NowMs);
    bool Pending() const { return pending_; }
    std::int64_t DueInMs(std::int64_t NowMs) const;
    int Performed() const { return performed_; }

private:
    bool first_ = true, pending_ = false;
    std::int64_t last_ = 0;
    int performed_ = 0;  // stops at 6
};

}  // namespace instructions
