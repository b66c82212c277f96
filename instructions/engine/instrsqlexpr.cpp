/*
 * Builds fragments of SQL text from the aliases a caller passes in, for the caller to place in its
 * own select. The price expressions divide invested cost by held shares and give 0 when nothing is
 * held. Each price comes per row or over a group, and the two cost forms share the helper for the
 * interest term.
 */
#include "instructions/engine/instrsqlexpr.h"

namespace instructions {

namespace {

// The term brings its own leading plus, so it can follow the buy fee directly. For other kinds it
// is empty and alias B does not occur in the text.
QString InterestTerm(const QString& B, const QString& Kind)
{
    return Kind == QLatin1String("2") ? QStringLiteral("+ nvl(") + B + QStringLiteral(".en_bond_interest_invest,0)")
                                      : QString();
}

}  // namespace

QString BuildCurrentAmountSql(const QString& A)
{
    return A + QStringLiteral(".l_current_amount");
}

QString BuildSumCurrentAmountSql(const QString& A)
{
    return QStringLiteral("sum(") + A + QStringLiteral(".l_current_amount)");
}

QString BuildAvgPriceSql(const QString& A, const QString& Extra)
{
    return QStringLiteral("sf_avg_price(") + A + QStringLiteral(".l_fund_id,") + A + QStringLiteral(".vc_inter_code,") + A +
           QStringLiteral(".c_invest_type,0,0,") + Extra + QStringLiteral(")");
}

QString BuildCostPriceSql(const QString& A, const QString& B, const QString& Kind)
{
    // The same sum serves as zero test and as divisor, so the two cannot drift apart. As a divisor
    // it needs the added brackets.
    const QString held = A + QStringLiteral(".l_current_amount+") + A + QStringLiteral(".l_sale_amount");
    return QStringLiteral("(case when ") + held + QStringLiteral(" = 0 then 0  ") + QStringLiteral("      else (") + A +
           QStringLiteral(".en_untransfered_invest + ") + A + QStringLiteral(".en_buy_balance + ") + A +
           QStringLiteral(".en_buy_fee ") + InterestTerm(B, Kind) + QStringLiteral(") ") + QStringLiteral("/") +
           QStringLiteral("(") + held + QStringLiteral(") end) ");
}

QString BuildSumCostPriceSql(const QString& A, const QString& B, const QString& Kind)
{
    // Cost and shares are summed before dividing, which weights by holding: 100 shares costing
    // 1000 and 300 costing 6000 give 7000 / 400 = 17.5, not the mean of 10 and 20.
    const QString held = QStringLiteral("sum(") + A + QStringLiteral(".l_current_amount+") + A +
                         QStringLiteral(".l_sale_amount)");
    return QStringLiteral("(case when ") + held + QStringLiteral(" = 0 then 0  ") + QStringLiteral("      else (sum(") + A +
           QStringLiteral(".en_untransfered_invest + ") + A + QStringLiteral(".en_buy_balance + ") + A +
           QStringLiteral(".en_buy_fee ") + InterestTerm(B, Kind) + QStringLiteral(")) ") + QStringLiteral("/") + held +
           QStringLiteral(" end) ");
}

}  // namespace instructions
