/*
 * Keeps the one dialog factory in a function-local static, built on first use, so it can be
 * installed even during static initialisation; a later install replaces it.
 */
#include "orders/services/views/positionhooks.h"

namespace orders {

namespace {
TPositionConditionFactory& conditionFactory()
{
    static TPositionConditionFactory factory;
    return factory;
}
}  // namespace

void SetPositionConditionFactory(TPositionConditionFactory Factory)
{
    conditionFactory() = std::move(Factory);
}

TPositionConditionDialog* CreatePositionConditionDialog(QWidget* Owner)
{
    return conditionFactory() ? conditionFactory()(Owner) : nullptr;
}

}  // namespace orders
