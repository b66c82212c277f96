#pragma once
// The strategy list every strategy window reads: the condition on TSTRATEGYS for a scope,
// the one statement of the list's head rows, and the picker that lists them.

#include "framework/ui/pickers/basecontrol.h"

#include <QString>
#include <QStringList>

#include <functional>

class TKwDataSet;

namespace orders {

// Who a list holds: 1 the operator's personal strategies, 2 the company's, 3 both; the
// entry windows take every kind the operator may trade with (his own or the company's).
enum : int { kScopePersonal = 1, kScopeCompany = 2, kScopeBoth = 3, kScopeTradable = 4 };

// The list condition on the head alias tsr, with :strategy_type (not for the tradable
// scope), :operator_no, :company_no and :effect_type to bind. The equity desks keep their
// strategies with effect type "1", the futures desk with "2".
QString StrategyFilterText(int ScopeMode);
// Binds the values StrategyFilterText names.
void BindStrategyFilter(TKwDataSet& Query, const QString& StrategyType, const QString& OperatorNo, const QString& CompanyNo,
                        const QString& EffectType = QStringLiteral("1"));
// Opens the head rows of the strategies of the kind in the scope, by number.
void OpenStrategyList(TKwDataSet& Query, int ScopeMode, const QString& StrategyType, const QString& EffectType,
                      const QString& OperatorNo, const QString& CompanyNo);

// A strategy picker: its items are exactly the strategies its fill hands it.
class TStrategyPicker : public TBaseControl {
public:
    using TBaseControl::TBaseControl;
    std::function<void(QStringList&)> Fill;

protected:
    void FillItems(QStringList& Items) override
    {
        if (Fill)
            Fill(Items);
    }
};

}  // namespace orders
