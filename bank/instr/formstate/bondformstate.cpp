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

}  // namespace bank
