/*
 * Builds the condition for a strategy scope, binds its values and opens the list query on
 * TSTRATEGYS. OpenStrategyList sets the statement before it binds, because BindStrategyFilter
 * reads the text back to learn which parameters the scope uses.
 */
#include "orders/multiaccount/strategylist.h"

#include "framework/data/query/kwdataset.h"

namespace orders {

QString StrategyFilterText(int ScopeMode)
{
    const QString type = QStringLiteral("tsr.c_strategy_type = :strategy_type and ");
    const QString personal = QStringLiteral("tsr.l_coperator_no = :operator_no and tsr.c_oper_type = '1'");
    const QString company = QStringLiteral("tsr.l_company_no = :company_no and tsr.c_oper_type = '2'");
    const QString effect = QStringLiteral(" and tsr.c_effect_type = :effect_type");
    // The strategy type is left out here, so strategies of every type come back.
    if (ScopeMode == kScopeTradable)
        return QStringLiteral("((tsr.l_coperator_no = :operator_no) or (") + company + QStringLiteral("))") + effect;
    if (ScopeMode == kScopeCompany)
        return type + company + effect;
    // The outer brackets matter: "and" binds tighter than "or", so without them the type would
    // limit only the personal half and the effect type only the company half.
    if (ScopeMode == kScopeBoth)
        return type + QStringLiteral("((") + personal + QStringLiteral(") or (") + company + QStringLiteral("))") + effect;
    // An unknown scope value also ends here and gets the narrowest list, the operator's personal
    // one.
    return type + personal + effect;
}

void BindStrategyFilter(TKwDataSet& Query, const QString& StrategyType, const QString& OperatorNo, const QString& CompanyNo,
                        const QString& EffectType)
{
    // Only parameters found in the text are bound, so a caller may pass values its scope does not
    // use.
    const QString sql = Query.SQLText();
    if (sql.contains(QStringLiteral(":strategy_type")))
        Query.ParamByName(QStringLiteral("strategy_type")).Value = StrategyType;
    if (sql.contains(QStringLiteral(":operator_no")))
        Query.ParamByName(QStringLiteral("operator_no")).Value = OperatorNo.trimmed().toLongLong();
    if (sql.contains(QStringLiteral(":company_no")))
        Query.ParamByName(QStringLiteral("company_no")).Value = CompanyNo.trimmed().toLongLong();
    // Anything but "2", an empty text included, is bound as "1".
    if (sql.contains(QStringLiteral(":effect_type")))
        Query.ParamByName(QStringLiteral("effect_type")).Value = EffectType == u"2" ? QStringLiteral("2")
                                                                                    : QStringLiteral("1");
}

void OpenStrategyList(TKwDataSet& Query, int ScopeMode, const QString& StrategyType, const QString& EffectType,
                      const QString& OperatorNo, const QString& CompanyNo)
{
    Query.Close();
    Query.SetSQLText(
        QStringLiteral("select tsr.l_strategy_id, tsr.l_strategy_no, tsr.vc_strategy_name, tsr.c_strategy_type, "
                       "tsr.vc_memo, tsr.l_coperator_no, tsr.d_createtime, tsr.l_moperator_no, "
                       "tsr.d_modifytime, tsr.c_oper_type from TSTRATEGYS tsr where ") +
        StrategyFilterText(ScopeMode) + QStringLiteral(" order by tsr.l_strategy_no"));
    BindStrategyFilter(Query, StrategyType, OperatorNo, CompanyNo, EffectType);
    Query.Open();
}

}  // namespace orders
