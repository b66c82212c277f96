/*
 * Sorts the state code of an entry form into kinds and maps opening codes to working states. Every
 * function only compares text and keeps no state.
 */
#include "bank/instr/formstate/bondformstate.h"

namespace bank {

bool IsDealFormState(const QString& State)
{
    return State == QLatin1String("3") || State == QLatin1String("4") || State == QLatin1String("12");
}

int GetFormStateKind(const QString& State)
{
    return IsDealFormState(State) ? 2 : 1;
}

}  // namespace bank

namespace bank {

int BondModeKind(const QString& State)
{
    if (State == QLatin1String("1"))
        return 2;
    if (State == QLatin1String("2") || State == QLatin1String("11"))
        return 3;
    if (State == QLatin1String("3"))
        return 4;
    return 1;
}

QString NormalisedFormState(const QString& State)
{
    // Normalise before asking for the mode: "8" itself gives kind 1, a view, while its normalised
    // "2" gives 3, modify.
    if (State.isEmpty() || State == QLatin1String("7"))
        return QStringLiteral("1");
    if (State == QLatin1String("8"))
        return QStringLiteral("2");
    if (State == QLatin1String("9") || State == QLatin1String("10"))
        return QStringLiteral("0");
    return State;
}

}  // namespace bank
