#pragma once
// Whether off-exchange business of a date is still unchecked or unsettled, asked by a program
// outside the system before it goes on with the day's automatic settlement.

#include <QString>

#include <functional>

namespace otc {

// The checks the two questions run, in order. They carry no rules of their own yet: the set
// the exports use reports that each found nothing.
struct TUnsettledChecks {
    // The five of FindUnChkAndStl: true when it found something, described in Text.
    std::function<bool(const QString& Date, QString& Text)> Find[5];
    // The three of CheckUnSettled: 0 nothing, above 0 something the user may accept, below 0
    // something that blocks. The third may write the caller's message itself.
    std::function<int(const QString& Date, QString& Text)> Check[3];
};

// Every check finding nothing.
TUnsettledChecks NoUnsettledRules();

// 0 nothing found, -1 something found; Msg lists the findings, each after a line break.
int FindUnChkAndStl(const QString& Date, QString& Msg, const TUnsettledChecks& Checks = NoUnsettledRules());
// 0 go on, any other value stop, with Msg saying why; what the user may accept is asked.
int CheckUnSettled(const QString& Date, QString& Msg, const TUnsettledChecks& Checks = NoUnsettledRules());

}  // namespace otc
