/*
 * Sorts a form's state by exact text match, so "03" or an empty state gives kind 1.
 */
#include "bank/bondinstr/bondformstate.h"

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
