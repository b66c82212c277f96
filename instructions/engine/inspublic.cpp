/*
 * Computes the figures and runs the checks behind entering and changing an instruction: holding
 * ratios, repo rates, price limits, deposit dates and the temporary rows the risk procedures read.
 * Securities, combinations and funds come from the instruction cache, everything else from SQL
 * assembled out of shared fragments. Many functions run a statement through SelectSqlValue and
 * then read further columns from SharedQuery, so those columns must be taken before another
 * statement runs. The checks differ in their answers: some return a bool, others 0, 1 or 255, and
 * several show their own message boxes.
 */
#include "instructions/engine/inspublic.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"
#include "instructions/engine/instrsqlexpr.h"

#include <QDate>

#include <cmath>
#include <exception>

namespace instructions {

using cache::Text;

namespace {

double Trunc(double x)
{
    return std::trunc(x);
}

// The sixth decimal digit.
int SixthDigit(double x)
{
    // The digit is cut, not rounded: 0.0012347 becomes 1234.7, then 1234, and gives 4.
    return int(std::fmod(Trunc(x * 1000000), 10));
}

QString Ms(std::int64_t start)
{
    return QString::number(GetElapsedMs(-1, start));
}

}  // namespace

// Reads the cost per unit of the combination's holding and multiplies the difference to Price by
// Amount. A cost of 9.8, a price of 10 and an amount of 1000 give 200. The outer join keeps
// holdings that have no TSPECSTOCK row.
double CalcHoldingProfit(int CombiId, const QString& InterCode, double Amount, double Price)
{
    const RCombi* c = cache::Combi(CombiId);
    const double cost = SelectSqlValue(
                            QStringLiteral(" select ") +
                                BuildSumCostPriceSql(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("1")) +
                                QStringLiteral(
                                    " cost_price from TUNITSTOCK a, TSPECSTOCK b where a.l_unit_id = b.l_unit_id(+) and "
                                    "a.l_fund_id = :fund and a.l_basecombi_id = :combi and a.vc_inter_code = :code"),
                            0,
                            {{QStringLiteral("fund"), c ? c->FundId : 0},
                             {QStringLiteral("combi"), CombiId},
                             {QStringLiteral("code"), InterCode}})
                            .toDouble();
    return (Price - cost) * Amount;
}

// Returns a rate, not an amount: the end of the range of rates whose interest, rounded to five
// decimals, equals that of Rate. Class "5" gets the upper end, class "6" the lower. For 3.5 over 7
// days the interest is 0.0006806, rounded 0.00068; class "5" returns 3.52 and class "6" 3.475. A
// switched-off parameter 50401, another class or a term below one day gives 0.
double CalcRepoInterest(const QString& InterCode, const QString& BusinClass, double Rate)
{
    if (!GetSystemParameter(50401, false).toBool())
        return 0;
    if (BusinClass != QLatin1String("5") && BusinClass != QLatin1String("6"))
        return 0;
    const RStockinfo* s = cache::Stock(InterCode);
    const int days = s ? s->RepoDays : 0;
    if (days < 1)
        return 0;
    double d = Rate * 1 / 36000 * days;
    // The sixth digit tells whether the interest rounds up in the fifth decimal, and so which
    // rounding midpoint the branches below must aim at.
    const int k = SixthDigit(d);
    double r;
    if (BusinClass == QLatin1String("5")) {
        // Takes the midpoint above the rounded interest: 0.0006806 has sixth digit 0, so 68
        // becomes 685 and d is 0.000685. A digit of 5 or more first moves one step up.
        d = (Trunc(k >= 5 ? d * 100000 + 1 : d * 100000) * 10 + 5) / 1000000;
        r = d * 36000 / days;
        const int k2 = int(std::fmod(Trunc(r * 1000), 10));
        // Brings the rate down to a multiple of 0.005: 3.52286 has third decimal 2 and becomes
        // 3.52.
        r = (Trunc(r * 100) * 10 + (k2 >= 5 ? 5 : 0)) / 1000;
        // The cut rate is turned back into interest; if that still rounds up to the next step, the
        // rate goes down by another 0.005. At 3.52 the interest is 0.000684, so nothing is taken
        // off.
        if (SixthDigit(r / 36000 * days) >= 5)
            r -= 0.005;
    } else {
        // The mirror image: the midpoint below the rounded interest, 0.000675 in the example,
        // which gives a rate of 3.47143.
        d = (Trunc(k >= 5 ? d * 100000 : d * 100000 - 1) * 10 + 5) / 1000000;
        r = d * 36000 / days;
        const int k2 = int(std::fmod(Trunc(r * 1000), 10));
        // Here the rate is raised to the 0.005 grid instead of lowered: a third decimal of 5 or
        // more goes to the next hundredth, a smaller one to 5, so 3.47143 becomes 3.475. At 3.47
        // the interest would round to 0.00067.
        if (k2 >= 5)
            r = Trunc(r * 100 + 1) * 10 / 1000;
        else if (k2 >= 1 || Trunc(r * 1000) > 0)
            r = (Trunc(r * 100) * 10 + 5) / 1000;
    }
    return r;
}

// Produces one aggregate expression; H and S are the aliases the caller must give the holding and
// security tables in its own from clause. Asset class "9" counts its gain instead of its value:
// position flag "1" takes value less cost, any other flag cost less value, so a cost of 500
// against a value of 450 adds 50. Everything else adds its full value.
void BuildHoldingValueSql(const QString& H, const QString& S, const QString& PriceMode, const QString& FundCurrency,
                          QString& Text)
{
    const QString amount = BuildCurrentAmountSql(H);
    const QString value = amount + QStringLiteral(" * ") + BuildAvgPriceSql(H, PriceMode);
    QString item = QStringLiteral("(case when ") + amount + QStringLiteral(" = 0 then 0 when ") + S +
                   QStringLiteral(".c_asset_class = '9' then (case when ") + H +
                   QStringLiteral(".c_position_flag = '1' then ") + value + QStringLiteral(" - ") + H +
                   QStringLiteral(".en_current_cost else ") + H + QStringLiteral(".en_current_cost - ") + value +
                   QStringLiteral(" end) else ") + value + QStringLiteral(" end)");
    // The conversion is done per holding inside the sum, since the holdings may be in different
    // currencies. An empty FundCurrency leaves the amounts as they are.
    if (!FundCurrency.isEmpty())
        item += QStringLiteral(" * sf_Currency_Rate(") + H + QStringLiteral(".l_date, ") + H +
                QStringLiteral(".vc_currency_no, ") + QuotedSql(FundCurrency) + QStringLiteral(", ") + H +
                QStringLiteral(".l_fund_id)");
    Text = QStringLiteral("sum(") + item + QStringLiteral(")");
}

// Looks up the fund's own pools first and, for the company level, uses the company number found
// there to choose among the pools of owner -1. The name is both returned and written to PoolName,
// which stays at the word for "none" when nothing is found.
QString GetStockPoolOfSecurity(bool CompanyLevel, int FundId, const QString& InterCode, QString& PoolName, QString PoolType)
{
    Q_UNUSED(PoolType);
    // the pools of one owner holding the code, walked from the top, deepest last
    const auto pools = [&](TKwDataSet& q, int Owner) {
        // Oracle walks the tree before it applies the plain where conditions, so a pool is found
        // even if its parents don't hold the code. The lambda only sets the statement; the caller
        // opens the query.
        SetBoundSql(q,
                    QStringLiteral("select vc_trade_name, l_serial_id, l_company_id, level l_level from ttradetypes "
                                   "where c_trade_type = '5' and l_fund_id = :owner"
                                   " and l_serial_id in (select l_serial_id from ttradestock where vc_inter_code = :code"
                                   ") start with l_parent_id = -1 connect by prior l_serial_id = l_parent_id "
                                   "order by l_level, l_serial_id"),
                    {{QStringLiteral("owner"), Owner}, {QStringLiteral("code"), InterCode}});
    };
    PoolName = QStringLiteral("无");
    TKwDataSet q;
    q.SetSyncReq(true);
    pools(q, FundId);
    q.Open();
    QString name;
    int company = 0;
    // The rows come top first, so the last one to overwrite the variables is the deepest pool; on
    // the same level the highest serial number wins.
    for (q.First(); !q.Eof(); q.Next()) {
        name = q.FieldByName(QStringLiteral("vc_trade_name")).AsString();
        company = q.FieldByName(QStringLiteral("l_company_id")).AsInteger();
    }
    if (!CompanyLevel) {
        if (!name.isEmpty())
            PoolName = name;
        return PoolName;
    }
    q.Close();
    pools(q, -1);
    q.Open();
    // Each row overwrites PoolName until the pool the fund's pool refers to is met. Without such a
    // match the deepest company pool remains.
    for (q.First(); !q.Eof(); q.Next()) {
        PoolName = q.FieldByName(QStringLiteral("vc_trade_name")).AsString();
        if (q.FieldByName(QStringLiteral("l_serial_id")).AsInteger() == company)
            break;
    }
    return PoolName;
}

double GetFundAsset(int FundId)
{
    // Runs before the select, so the asset read below is the one after the refresh.
    RefreshFundAssetProc(QString::number(FundId));
    return SelectSqlValue(QStringLiteral(" select ") + BuildNetAssetSql(QStringLiteral("a")) +
                              QStringLiteral(" eFundAsset from VFUNDASSET a where a.l_fund_id = :fund"),
                          0, {{QStringLiteral("fund"), FundId}})
        .toDouble();
}

// Today's net asset less the fund value of the latest stored day. The stored value is read first,
// before GetFundAsset starts its refresh. A fund without stored days is measured against 0.
double GetFundValueChange(int FundId)
{
    const std::int64_t start = GetPerfCounter();
    WriteDebugLog(QStringLiteral("GetFundValueChange开始"));
    const double last = SelectSqlValue(QStringLiteral("select en_fund_value from THISFUNDASSET where l_fund_id = :fund"
                                                      " order by l_date desc"),
                                       0, {{QStringLiteral("fund"), FundId}})
                            .toDouble();
    const double change = GetFundAsset(FundId) - last;
    WriteDebugLog(QStringLiteral("GetFundValueChange结束，耗时") + Ms(start) + QStringLiteral("毫秒"));
    return change;
}

// Fills all its output arguments in one pass: first the assets used as denominators, then price
// and holding, then what open instructions and free entrusts would still change, and last the six
// ratios in percent. DailyInstructionNo and ModifyIndex name the version being modified, which is
// left out of the open part. The statements are built from shared fragments, so an alias or a bind
// changed in one fragment must be changed in each statement that uses it.
void GetStockRatio(int FundId, int CombiId, const QString& InterCode, const QString& InvestType, double& CombiRatio,
                   double& AssetRatio, double& FundRatio, double& UnCombiRatio, double& UnAssetRatio, double& UnFundRatio,
                   double& CombiAsset, double& AssetAsset, double& FundAsset, double& UnValue, double& Price,
                   double& HoldAmount, double& UnAmount, int DailyInstructionNo, int ModifyIndex)
{
    WriteDebugLog(QStringLiteral("获取指令比例信息GetStockRatio开始"));
    const std::int64_t start = GetPerfCounter();
    // The order matters: further down single binds are picked by position, the fund first, then
    // the combination, then the code.
    const TSqlBinds held{
        {QStringLiteral("fund"), FundId}, {QStringLiteral("combi"), CombiId}, {QStringLiteral("code"), InterCode}};
    const int business = GetFundBusinessDate(FundId);
    const RStockinfo* s = cache::Stock(InterCode);
    const QString stockCurrency = s ? Text(s->Currency) : QString();
    // The fund cache keeps no currency: the fund's row does.
    const QString fundCurrency = SelectSqlValue(
                                     QStringLiteral("select vc_currency_no from tfundinfo where l_fund_id = :fund"), 0,
                                     {held.front()})
                                     .toString()
                                     .trimmed();
    // This fragment ends in the middle of a function call: the statement using it must add the
    // fund argument and the closing bracket, and must pass rateBind along.
    const QString fundRate = QStringLiteral(":fund_currency, ");
    const std::pair<QString, QVariant> rateBind{QStringLiteral("fund_currency"), fundCurrency};
    const RCombi* c = cache::Combi(CombiId);

    AssetAsset = SelectSqlValue(QStringLiteral(" select ") + BuildAssetSumSql(QStringLiteral("a")) +
                                    QStringLiteral(" eAssetAsset from VASSETDAY a where a.l_asset_id = :asset"),
                                0, {{QStringLiteral("asset"), c ? c->AssetId : 0}})
                     .toDouble();
    FundAsset = SelectSqlValue(QStringLiteral(" select ") + BuildNetAssetSql(QStringLiteral("a")) +
                                   QStringLiteral(" eFundAsset from VFUNDASSET a where a.l_fund_id = :fund"),
                               0, {held.front()})
                    .toDouble();
    QString holding;
    // The aliases "a" and "b" given here must match those of TUNITSTOCK and TSTOCKINFO in the
    // statement below.
    BuildHoldingValueSql(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("1"), fundCurrency, holding);
    // The combination's asset is the sum over all its holdings in the listed asset classes, not
    // just the security asked for; it is the denominator of the combination ratios.
    CombiAsset = SelectSqlValue(QStringLiteral(" select ") + holding +
                                    QStringLiteral(" eCombiAsset from TUNITSTOCK a, TSTOCKINFO b where a.vc_inter_code = "
                                                   "b.vc_inter_code and a.l_basecombi_id = :combi"
                                                   " and instr('234789', b.c_asset_class) > 0"),
                                0, {held.at(1)})
                     .toDouble();
    const QString avg = QStringLiteral("sf_avg_price(:fund, :code, :invest, 0,0,1,0,0, :combi)");
    // The average price is converted from the security's currency into the fund's at the fund's
    // business date.
    Price = SelectSqlValue(QStringLiteral(" select ") + avg +
                               QStringLiteral(" * sf_Currency_Rate(:business, :stock_currency, ") + fundRate +
                               QStringLiteral(":fund) from dual"),
                           0,
                           held + TSqlBinds{{QStringLiteral("invest"), InvestType},
                                            {QStringLiteral("business"), business},
                                            {QStringLiteral("stock_currency"), stockCurrency},
                                            rateBind})
                .toDouble();
    const QString amount = BuildCurrentAmountSql(QStringLiteral("a"));
    TKwDataSet& q = SharedQuery();
    // The return value is ignored: the statement yields two columns, and both are read from the
    // shared query just below, before the next SelectSqlValue call replaces them.
    SelectSqlValue(QStringLiteral(" select trunc(sum(") + amount + QStringLiteral(")) iCCAmount, sum(") + amount +
                       QStringLiteral(" * ") + BuildAvgPriceSql(QStringLiteral("a"), QStringLiteral("1")) +
                       QStringLiteral(" * sf_Currency_Rate(a.l_date, a.vc_currency_no, ") + fundRate +
                       QStringLiteral("a.l_fund_id)) dCCValue from TUNITSTOCK a where a.vc_inter_code = :code"
                                      " and a.l_basecombi_id = :combi"),
                   0, TSqlBinds{held.at(1), held.at(2), rateBind});
    HoldAmount = q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("iCCAmount")).AsFloat();
    const double holdValue = q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("dCCValue")).AsFloat();

    // What an instruction line still adds: a cancelled one what was entrusted and not dealt, when
    // it had been dispensed; an open one what is not dealt yet. Signed by the direction's side.
    const QString sign = QStringLiteral("(case when d.c_direction_flag = '1' then 1 when d.c_direction_flag = '2' "
                                        "then -1 else 0 end)");
    // A line of 1000 with 600 dealt adds 400, however much of it is entrusted. If it was cancelled
    // when 700 had been entrusted, it adds the 100 still in the market.
    const QString undone = QStringLiteral(
        "(case when a.c_instruction_status = '3' then (case when a.c_dispense_status = '2' then "
        "b.l_today_entrust_amount + b.l_total_entrust_amount - b.l_today_deal_amount - b.l_total_deal_amount else 0 "
        "end) else b.l_amount - b.l_today_deal_amount - b.l_total_deal_amount end)");
    QString lines = QStringLiteral(
        " from TINSTRUCTION a, TINSTRUCTIONSTOCK b, tstockinfo c, tentrustdirection d where "
        "a.l_daily_instruction_no = b.l_daily_instruction_no and a.l_index_daily_modify = "
        "b.l_index_daily_modify and b.vc_inter_code = c.vc_inter_code and b.c_entrust_direction = "
        "d.c_entrust_direction and a.l_fund_id = :fund and a.l_basecombi_id = :combi"
        " and instr('134', a.c_instruction_status) > 0 and b.vc_inter_code = :code"
        " and b.c_instruction_status = '1'");
    TSqlBinds lineBinds = held;
    // When an existing instruction is modified its old version must not count beside the new
    // figures. Both numbers have to be nonzero for this, and the two extra binds go with the
    // condition, which is why the line statements use lineBinds and not held.
    if (DailyInstructionNo != 0 && ModifyIndex != 0) {
        lines += QStringLiteral(" and not (a.l_daily_instruction_no = :daily and a.l_index_daily_modify = :modify)");
        lineBinds << std::pair<QString, QVariant>{QStringLiteral("daily"), DailyInstructionNo}
                  << std::pair<QString, QVariant>{QStringLiteral("modify"), ModifyIndex};
    }
    // Only entrusts that belong to no instruction are taken here. The others are already covered
    // by their instruction line and would be counted twice.
    const QString entrusts = QStringLiteral(
        " from tentrusts e, tentrustdirection d, tstockinfo c where e.c_entrust_direction = "
        "d.c_entrust_direction and e.vc_inter_code = c.vc_inter_code and e.l_daily_instruction_no = 0 "
        "and e.l_index_daily_modify = 0 and e.c_entrust_status in ('1','2','3','4','6','a') and "
        "e.l_fund_id = :fund and e.l_basecombi_id = :combi and e.vc_inter_code = :code");
    const QString undealt = QStringLiteral("(e.l_entrust_amount - e.l_deal_amount)");
    // Directions with flag "1" count as plus, "2" as minus and others as 0, so the result is a net
    // change: 500 still to buy and 200 still to sell give 300.
    UnAmount = SelectSqlValue(QStringLiteral(" select sum(") + sign + QStringLiteral(" * ") + undone +
                                  QStringLiteral(") iUnAmount") + lines,
                              0, lineBinds)
                   .toDouble() +
               SelectSqlValue(QStringLiteral(" select sum(") + sign + QStringLiteral(" * ") + undealt +
                                  QStringLiteral(") l_undeal_amount") + entrusts,
                              0, held)
                   .toDouble();
    const QString rate = QStringLiteral(" * sf_Currency_Rate(c.l_date, c.vc_currency_no, ") + fundRate;
    const QString lineValue = QStringLiteral(" select sum(") + sign + QStringLiteral(" * ") + undone +
                              QStringLiteral(" * sf_avg_price(b.l_fund_id,b.vc_inter_code,b.c_invest_type,0,0,1,0,0,"
                                             "b.l_basecombi_id)") +
                              rate + QStringLiteral("b.l_fund_id)) dUnInstrValue") + lines +
                              QStringLiteral(" and instr('234789', c.c_asset_class) > 0");
    const QString entrustAvg = QStringLiteral(
        "sf_avg_price(e.l_fund_id,e.vc_inter_code,e.c_invest_type,0,0,1,0,0,e.l_basecombi_id)");
    // Futures count the margin of price against cost, long or short; everything else its value.
    const QString cost = QStringLiteral(
        "(select sum(u.en_current_cost) / sum(u.l_current_amount) from tunitstock u where u.l_fund_id = e.l_fund_id "
        "and u.l_basecombi_id = e.l_basecombi_id and u.c_invest_type = e.c_invest_type and u.vc_inter_code = "
        "e.vc_inter_code and u.c_position_flag = (case when e.c_entrust_direction = 'W' then '1' else '2' end))");
    // In asset class "9" each undealt contract counts the distance between two prices, each
    // already including the multiple. For direction "V" with 2 contracts, an average of 1,200,000
    // and an entrust price of 3990 at a multiple of 300, that is 2 * (1,200,000 - 1,197,000) =
    // 6000. A missing holding cost is read as 0. The text is long, but the closing currency factor
    // applies to the result of every branch.
    const QString entrustValue =
        QStringLiteral(" select sum((case when c.c_asset_class = '9' and d.c_direction_flag = '1' then (case when "
                       "e.c_entrust_direction = 'V' then 1 else -1 end) * ") +
        undealt + QStringLiteral(" * (") + entrustAvg +
        QStringLiteral(" - e.en_entrust_price * nvl(x.en_multiple, 1)) when c.c_asset_class = '9' and "
                       "d.c_direction_flag = '2' then (case when e.c_entrust_direction = 'W' then 1 else -1 end) * ") +
        undealt + QStringLiteral(" * (e.en_entrust_price * nvl(x.en_multiple, 1) - nvl(") + cost +
        QStringLiteral(", 0)) else ") + sign + QStringLiteral(" * ") + undealt + QStringLiteral(" * ") + entrustAvg +
        QStringLiteral(" end) * sf_Currency_Rate(c.l_date, c.vc_currency_no, ") + fundRate +
        QStringLiteral("e.l_fund_id)) en_undeal_balance") + entrusts.section(QStringLiteral(" where "), 0, 0) +
        QStringLiteral(", tfuturesinfo x where ") + entrusts.section(QStringLiteral(" where "), 1) +
        QStringLiteral(" and e.vc_inter_code = x.vc_inter_code(+) and instr('234789', c.c_asset_class) > 0");
    UnValue = SelectSqlValue(lineValue, 0, lineBinds + TSqlBinds{rateBind}).toDouble() +
              SelectSqlValue(entrustValue, 0, held + TSqlBinds{rateBind}).toDouble();

    // SafeDivide gets 0 as its fallback, so an empty combination, unit or fund shows 0 percent.
    CombiRatio = SafeDivide(holdValue, CombiAsset, 0) * 100;
    AssetRatio = SafeDivide(holdValue, AssetAsset, 0) * 100;
    FundRatio = SafeDivide(holdValue, FundAsset, 0) * 100;
    // A net purchase also enlarges the combination's asset in the denominator, a net sale doesn't:
    // with an asset of 800, an open value of 200 gives 200 / 1000 = 20 percent, and -200 gives -25
    // percent. The unit and fund ratios below keep their denominators either way.
    UnCombiRatio = (UnAmount < 0 ? SafeDivide(UnValue, CombiAsset, 0) : SafeDivide(UnValue, CombiAsset + UnValue, 0)) * 100;
    UnAssetRatio = SafeDivide(UnValue, AssetAsset, 0) * 100;
    UnFundRatio = SafeDivide(UnValue, FundAsset, 0) * 100;
    WriteDebugLog(QStringLiteral("获取指令比例信息GetStockRatio结束，耗时") + Ms(start) + QStringLiteral("毫秒"));
}

// True means the price may be used. A price that isn't above 0, a switched-off parameter 50301 or
// an operator without a range for this fund and security all pass.
bool CheckOperatorPriceRange(int OperatorNo, int FundId, const QString& InterCode, double Price)
{
    if (!(Price > 0) || !GetSystemParameter(50301, false).toBool())
        return true;
    SelectSqlValue(
        QStringLiteral("select en_lower_price, en_upper_price, c_set_level from TOPINSTRSTOCKPRICE where l_role_id = -1 "
                       "and l_operator_no = :op and l_fund_id = :fund and vc_inter_code = :code"),
        0, {{QStringLiteral("op"), OperatorNo}, {QStringLiteral("fund"), FundId}, {QStringLiteral("code"), InterCode}});
    TKwDataSet& q = SharedQuery();
    if (q.IsEmpty())
        return true;
    const double lower = q.FieldByName(QStringLiteral("en_lower_price")).AsFloat();
    const double upper = q.FieldByName(QStringLiteral("en_upper_price")).AsFloat();
    const QString level = q.FieldByName(QStringLiteral("c_set_level")).AsString();
    // Both bounds belong to the range, and the float comparisons carry the tolerance: with 9.5 to
    // 10.5, a price of 10.5 passes.
    if (FloatGreaterEqual(Price, lower) && FloatLessEqual(Price, upper))
        return true;
    const QString text = QStringLiteral("指令价格应该在价格区间内(") + FormatFloatMask(lower, u"###,##0.000") +
                         QStringLiteral("<=price<=") + FormatFloatMask(upper, u"###,##0.000") + QStringLiteral(")");
    // The row's level decides what leaving the range means: "1" asks the operator, "2" refuses
    // with a message, and any other level lets the price pass without a word.
    if (level == QLatin1String("1"))
        return ShowYesNoBox(1, text + QStringLiteral("，是否要继续"), QStringLiteral("提示"));
    if (level == QLatin1String("2")) {
        ShowMessageBox(text, QStringLiteral("提示"));
        return false;
    }
    return true;
}

// Only the first deposit line decides; without one BaseDate comes back unchanged. The sources are
// tried in order: the line's expiry date for direction "i", then a draw date already set, then a
// date computed from BaseDate.
int CalcDepositExpireDate(int BaseDate, const std::vector<const IN_DAILYDEPOSIT*>& Deposits, const QString& InterCode,
                          const QString& EntrustDirection)
{
    if (Deposits.empty() || !Deposits.front())
        return BaseDate;
    const IN_DAILYDEPOSIT& line = *Deposits.front();
    if (EntrustDirection == QLatin1String("i"))
        return line.l_expire_date;
    if (line.l_draw_date != 0)
        return line.l_draw_date;
    const QDate base = DateFromInt(BaseDate);
    QString kind;
    GetSpecialCodeKind(InterCode, kind);
    QDate end;
    // Kind "4" runs by its days of notice and ignores the term and its unit.
    if (kind == QLatin1String("4")) {
        end = base.addDays(line.l_notify_days);
    } else {
        const QString unit = line.c_limit_unit;
        const int n = line.l_limit_time;
        if (unit == QLatin1String("1"))
            end = base.addDays(n);
        else if (unit == QLatin1String("2"))
            end = base.addDays(7 * n);
        else if (unit == QLatin1String("4"))
            end = base.addMonths(3 * n);
        else if (unit == QLatin1String("5"))
            end = base.addMonths(12 * n);
        else
            end = base.addMonths(n);
    }
    return DateTimeToIntDate(end);
}

// True means the price may be used. The checks run from cheap to costly: the parameter, the cached
// security type, the ETF table, and only then the price comparison.
bool CheckEtfIopvPrice(const QString& InterCode, const QString& EntrustDirection, bool Ask, double Price)
{
    // The two lookups below are given "P" and "Q" in place of "1" and "2"; other directions go
    // through as they are.
    QString direction = EntrustDirection;
    if (direction == QLatin1String("1"))
        direction = QStringLiteral("P");
    else if (direction == QLatin1String("2"))
        direction = QStringLiteral("Q");
    if (!GetSystemParameter(40413, false).toBool())
        return true;
    const RStockinfo* s = cache::Stock(InterCode);
    if (!s || Text(s->StockType) != QLatin1String("F"))
        return true;
    const QString report = Text(s->ReportCode);
    // Only the existence of the row matters. A security of type "F" that isn't in the ETF table
    // has nothing to be compared with and passes.
    SelectSqlValue(QStringLiteral("select vc_report_code from tetfbasicinfo where vc_report_code = :report"
                                  " and c_market_no = :market"),
                   0, {{QStringLiteral("report"), report}, {QStringLiteral("market"), Text(s->Market)}});
    if (SharedQuery().IsEmpty())
        return true;
    const double fact = GetFactPrice(InterCode, direction, Price);
    if (!FloatGreater(fact, GetEtfIopvPrice(report, direction)))
        return true;
    // Without Ask a price above the IOPV is refused silently, leaving the message to the caller.
    return Ask && ShowYesNoBox(1, QStringLiteral("价格大于IOPV值，是否继续？"), QStringLiteral("提示"));
}

void GetLastInstTradeOperator(QString& Text)
{
    GetOperatorParam(QStringLiteral("Instruction_Direct"), QStringLiteral("LastInstTradeOperator"), QString(), Text);
}

void DeleteListItemByKey(QStringList& List, const QString& Key)
{
    // The whole key before the bar is compared, so "1" doesn't remove an item keyed "10". Only the
    // first match goes, and the function returns at once because the removal has shifted the
    // indexes.
    for (int i = 0; i < List.size(); ++i)
        if (GetSeparatedItem(List.at(i), 0, QLatin1Char('|')) == Key) {
            List.removeAt(i);
            return;
        }
}

// Starts from the full dictionary and takes away the modes that don't fit, so a mode newly added
// to the dictionary is offered unless a rule here drops it. For class "V" with kind "1", price 0
// and no Extra, the modes "C", "D", "8", "3", "1" and "2" go, while "A", "B", "4" and "5" may
// stay. Dropping a key that isn't there does nothing.
void RefreshPriceModeList(QStringList& List, const QString& BusinClass, const QString& InstructionKind, double Price,
                          bool Extra, const QString& InterCode)
{
    try {
        List = cache::DictionaryItems(40389);
        const auto drop = [&List](std::initializer_list<const char*> keys) {
            for (const char* k : keys)
                DeleteListItemByKey(List, QString::fromLatin1(k));
        };
        const QString market = cache::StockMarket(InterCode);
        // Class "4" on market "9" keeps exactly one of the pair: "C" without a price, "D" with
        // one. Everywhere else both go.
        if (BusinClass == QLatin1String("4") && market == QLatin1String("9"))
            drop({Price == 0 ? "D" : "C"});
        else
            drop({"C", "D"});
        // Extra takes precedence over the class: it removes "A" but leaves "B" to the price rule
        // at the end. Without it only class "V" keeps the two.
        if (Extra)
            drop({"A"});
        else if (BusinClass != QLatin1String("V"))
            drop({"A", "B"});
        if (!(BusinClass == QLatin1String("4") && cache::StockType(InterCode) == QLatin1String("R") &&
              (market == QLatin1String("7") || market == QLatin1String("Y"))))
            drop({"8"});
        // Mode "3" has to pass two rules: the kind must be "2" or "4" here, and the price below
        // must not be 0.
        if (InstructionKind != QLatin1String("2") && InstructionKind != QLatin1String("4"))
            drop({"3"});
        // Price 0 stands for an instruction without a price, so the two groups exclude each other.
        if (Price == 0)
            drop({"1", "2", "3"});
        else
            drop({"4", "5", "B"});
    } catch (const std::exception& e) {
        // After an exception the list stays as far as it had been reduced, and the caller isn't
        // told beyond this message.
        ShowMessageBox(QStringLiteral("刷新指令价格模式出错：") + QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
}

// Returns 0 when the price is fine or the check doesn't apply, 1 when the operator accepted a
// price outside the limits, and 255 when it is refused. AllowOutside goes both ways: it brings in
// whether an outside price may be considered at all and takes back the operator's answer.
int CheckPriceLimits(bool& AllowOutside, bool Show, int Date, double Lower, double Upper, double Price,
                     const QString& StockType, const QString& Kind, QString& Message, int FundId, const QString& InterCode)
{
    // Only the kinds "1" and "4" are checked. The empty test is needed because an empty text is
    // contained in every string.
    if (Kind.isEmpty() || !QStringLiteral("14").contains(Kind))
        return 0;
    static const QStringList exempt = {QStringLiteral("A"), QStringLiteral("G"), QStringLiteral("R"), QStringLiteral("S"),
                                       QStringLiteral("T"), QStringLiteral("U"), QStringLiteral("0"), QStringLiteral("b"),
                                       QStringLiteral("l"), QStringLiteral("M")};
    if (exempt.contains(StockType))
        return 0;
    const RFundinfo* f = cache::Fund(FundId);
    // The limits are applied only to an instruction dated on the fund's current business date.
    if (!f || f->BusinessDate != Date)
        return 0;
    // A limit of 0 means there is none on that side. With 9 and 11 a price of 11.2 is outside;
    // with 9 and 0 it passes.
    const bool outside = (Lower > 0 && FloatGreater(Lower, Price)) || (Upper > 0 && FloatLess(Upper, Price));
    if (!outside)
        return 0;
    const RStockinfo* s = cache::Stock(InterCode);
    const QString name = s ? Text(s->Name) : InterCode;
    // Set before the parameter decides, so a caller may find a text here even when the answer is
    // 0.
    Message = name + QStringLiteral("指令价格(") + QString::number(Price) + QStringLiteral(")必须在涨跌停范围之内(") +
              QString::number(Lower) + QStringLiteral(",") + QString::number(Upper) + QStringLiteral(")");
    // Parameter 10124 at "1" turns the refusal into a question. If AllowOutside is already false
    // the answer is 255 without asking, so one refusal holds for later calls made with the same
    // flag. Without Show nobody is asked and the price passes for now.
    if (GetSystemParameter(10124, QStringLiteral("2")).toString() == QLatin1String("1")) {
        if (!AllowOutside)
            return 255;
        if (!Show)
            return 0;
        AllowOutside = ShowYesNoBox(1, name + QStringLiteral("指令价格在涨跌停范围之外，是否继续？"),
                                    QStringLiteral("提示"));
        return AllowOutside ? 1 : 255;
    }
    if (Show)
        ShowMessageBox(name + QStringLiteral("指令价格必须在涨跌停范围之内！"), QStringLiteral("提示"));
    return 255;
}

// Returns 1 to go on and 0 after a refusal with a message. Only direction "A" is tested.
int CheckConvertEndDate(const QString& InterCode, int EndDate, const QString& EntrustDirection)
{
    if (EntrustDirection != QLatin1String("A"))
        return 1;
    const RStockinfo* s = cache::Stock(InterCode);
    const int end = int(
        SelectSqlValue(QStringLiteral("select L_CHANGE_END_DATE from tbondproperty where vc_inter_code = :code"), 0,
                       {{QStringLiteral("code"), s ? Text(s->FrozenCode) : QString()}})
            .toLongLong());
    // An end date of 0 sets no bound. The last day itself is allowed: with 20250630, an
    // instruction ending on that day passes and one ending 20250701 is refused.
    if (end != 0 && EndDate > end) {
        ShowMessageBox(QStringLiteral("指令结束日期不能大于债转股结束日期！"), QStringLiteral("提示"));
        return 0;
    }
    return 1;
}

// Returns 1 when the new size is acceptable and 0 after a message. ValueKind 1 compares balances,
// any other value amounts, and the message wording follows that choice. Instruction kinds other
// than 1 and 2 always pass.
int CheckModifyAgainstDone(int ValueKind, int InstructionKind, double DealAmount, double DealBalance, double EntrustAmount,
                           double EntrustBalance, double NewAmount, double NewBalance)
{
    const bool balance = ValueKind == 1;
    const double dealt = balance ? DealBalance : DealAmount;
    const double entrusted = balance ? EntrustBalance : EntrustAmount;
    const double value = balance ? NewBalance : NewAmount;
    const QString what = balance ? QStringLiteral("金额") : QStringLiteral("数量");
    WriteDebugLog(QStringLiteral("判断指令") + what + QStringLiteral("，其中指令") + what + QStringLiteral(" = ") +
                  QString::number(value) + QStringLiteral(", 已成交") + what + QStringLiteral(" = ") +
                  QString::number(dealt) + QStringLiteral(", 已委托") + what + QStringLiteral(" = ") +
                  QString::number(entrusted));
    QString refusal;
    // Kind 1 may go down to what is entrusted, kind 2 must stay above what is dealt. With 800
    // entrusted and 500 dealt, a new size of 700 is refused for kind 1 and accepted for kind 2;
    // 800 passes for kind 1, while 500 is refused for kind 2.
    if (InstructionKind == 1) {
        if (FloatLess(value, entrusted))
            refusal = QStringLiteral("当日指令修改，指令") + what + QStringLiteral("不能小于已委托") + what;
        else if (FloatLess(value, dealt))
            refusal = QStringLiteral("当日指令修改，指令") + what + QStringLiteral("不能小于已成交") + what;
    } else if (InstructionKind == 2 && !FloatGreater(value, dealt)) {
        refusal = QStringLiteral("预置指令修改，指令") + what + QStringLiteral("不能小于或等于已成交") + what;
    }
    if (refusal.isEmpty())
        return 1;
    ShowMessageBox(refusal, QStringLiteral("提示"));
    return 0;
}

}  // namespace instructions

namespace instructions {

namespace {

// Fifteen significant digits keep amounts whole in the SQL text; the default of six would turn
// 12345678.9 into 1.23457e+07. The decimal sign is a point in every locale.
QString Num(double v)
{
    return QString::number(v, 'g', 15);
}

// The part of a temporary row that can differ between the rows written for one line; the rest is
// read from the line itself. The first row is built by position, so the order of the fields must
// not be changed on its own.
struct TmpRow {
    QString code, direction, riskFlag;
    double price = 0, amount = 0, balance = 0, maxAmount = 0, maxBalance = 0;
    int combi = 0;
    QString investType;
};

}  // namespace

// Writes one row per line, and three for directions "A", "R" and "S": the instruction itself, the
// related security that goes out, and the one that is exchanged for it. All inserts are collected
// into a single block and sent at the end under TempNo. A failed block throws KwError, so callers
// must be ready for an exception.
void InsertTmpDailyStock(int TempNo, const QString& BusinClass, const std::vector<const IN_DAILYSTOCK*>& Stocks)
{
    WriteDebugLog(QStringLiteral("插临时指令证券表InsertTmpPreStock开始"));
    const std::int64_t start = GetPerfCounter();
    // -1 marks that no face price applies and each line keeps its own price. For class "G" the
    // face price of the first line's bond is used for all lines.
    double face = -1;
    if (BusinClass == QLatin1String("G") && !Stocks.empty())
        face = GetBondFacePrice(Stocks.front()->vc_inter_code);
    // With parameter 60535 at 0, its default, the stock from a conversion is booked to the line's
    // other combination and invest type.
    const bool otherCombi = GetSysParameter(60535, 0).toInt() == 0;
    QString block = QStringLiteral(" begin ");
    int serial = 0;
    auto insert = [&](const IN_DAILYSTOCK& line, const TmpRow& r) {
        // The values must stay in the order of the column list below. The line's own direction is
        // stored again as the original one, which still tells where the second and third rows came
        // from. The serial number runs on across all lines, starting at 1.
        const QStringList values{QString::number(TempNo),
                                 QuotedSql(r.code),
                                 QuotedSql(r.direction),
                                 Num(r.price),
                                 Num(r.amount),
                                 Num(r.balance),
                                 Num(r.maxAmount),
                                 Num(r.maxBalance),
                                 QString::number(r.combi),
                                 QString::number(line.l_fund_id),
                                 QuotedSql(BusinClass),
                                 Num(line.en_earnest_balance),
                                 QuotedSql(line.c_first_settle_type),
                                 QuotedSql(line.c_entrust_direction),
                                 QuotedSql(r.riskFlag),
                                 QuotedSql(r.investType),
                                 QString::number(++serial)};
        block += QStringLiteral("\r\n    insert into TTEMPINSTRUCTIONSTOCK (L_TEMP_NO, VC_INTER_CODE, C_ENTRUST_DIRECTION, "
                                "EN_PRICE, L_AMOUNT, EN_BALANCE, L_DAILY_MAXAMOUNT, EN_DAILY_MAXBALANCE, "
                                "L_BASECOMBI_ID, L_FUND_ID, C_BUSIN_CLASS, EN_EARNEST_BALANCE, C_FIRST_SETTLE_TYPE, "
                                "C_ORIGINAL_ENTRUST_DIRECTION, C_RISK_INFLUENCE_FLAG, C_INVEST_TYPE, "
                                "L_STOCK_SERIAL_NO) VALUES( ") +
                 values.join(QLatin1Char(',')) + QStringLiteral("); ");
    };
    TKwDataSet& q = SharedQuery();
    for (const IN_DAILYSTOCK* line : Stocks) {
        const QString dir = line->c_entrust_direction;
        const bool special = IsCodeInList(dir, QStringLiteral("A,R,S"));
        TmpRow own{line->vc_inter_code,
                   dir,
                   special ? QStringLiteral("3") : line->c_risk_influence_flag,
                   face == -1 ? line->en_price1 : face,
                   line->l_amount,
                   line->en_balance,
                   line->l_daily_maxamount,
                   line->en_daily_maxbalance,
                   line->l_basecombi_id,
                   line->c_invest_type};
        insert(*line, own);
        if (!special)
            continue;
        const RStockinfo* s = cache::Stock(line->vc_inter_code);
        const QString related = s ? Text(s->FrozenCode) : QString();
        // Starts as a copy, so amounts, combination and invest type remain those of the line. The
        // tiny price keeps the row from having a price of 0 while giving it practically no value.
        TmpRow second = own;
        second.code = related;
        second.direction = dir == QLatin1String("A") ? QStringLiteral("4") : QStringLiteral("2");
        second.price = 0.000001;
        second.riskFlag = QStringLiteral("1");
        insert(*line, second);
        TmpRow third = own;
        if (dir == QLatin1String("A")) {
            SelectSqlValue(QStringLiteral(" select * from tbondproperty a where a.vc_inter_code = :code"), 0,
                           {{QStringLiteral("code"), related}});
            q.First();
            // The converted-into stock is the bond's own column; the risk rules count what comes in.
            third.code = q.Eof() ? QString() : q.FieldByName(QStringLiteral("vc_change_inter_code")).AsString().trimmed();
            double price = q.Eof() ? 0 : q.FieldByName(QStringLiteral("en_change_price")).AsFloat();
            // A conversion price of 0 is replaced by 100, which also prevents the divisions below
            // from failing; the conversion is then one to one.
            if (FloatEqual(price, 0))
                price = 100;
            third.direction = QStringLiteral("1");
            third.price = price;
            // Every unit converts at a face of 100: 100 units at a price of 12.3 give 813.008, cut
            // to 813 shares. The balance is taken from the cut number, 813 * 12.3 = 9999.9, so
            // that amount and balance agree.
            third.amount = std::trunc(line->l_amount * 100 / price);
            third.balance = third.amount * price;
            third.maxAmount = std::trunc(line->l_daily_maxamount * 100 / price);
            third.maxBalance = third.maxAmount * price;
            if (otherCombi) {
                third.combi = line->l_other_combi_id;
                third.investType = line->c_other_invest_type;
            }
            third.riskFlag = QStringLiteral("1");
        } else {
            const QString market = s ? Text(s->Market) : QString();
            // The way to the underlying has three steps: the line's report code is the warrant's
            // execution code, this row gives the warrant's own code, and the cached warrant's
            // FrozenCode leads to the underlying security.
            SelectSqlValue(
                QStringLiteral(" select * from twarrantinfo a   where a.vc_execute_code = :code"
                               "    and a.c_market_no = :market"),
                0, {{QStringLiteral("code"), s ? Text(s->ReportCode) : QString()}, {QStringLiteral("market"), market}});
            q.First();
            const QString warrant = q.Eof() ? QString() : q.FieldByName(QStringLiteral("vc_inter_code")).AsString();
            const double price = q.Eof() ? 0 : q.FieldByName(QStringLiteral("en_warrant_price")).AsFloat();
            const double ratio = q.Eof() ? 0 : q.FieldByName(QStringLiteral("en_warrant_ratio")).AsFloat();
            const RStockinfo* w = cache::Stock(warrant);
            const RStockinfo* under = w ? cache::Stock(Text(w->FrozenCode)) : nullptr;
            third.code = under ? Text(under->InterCode) : QString();
            // Direction "R" brings the underlying in, "S" sends it out.
            third.direction = dir == QLatin1String("R") ? QStringLiteral("1") : QStringLiteral("2");
            third.price = price;
            // The ratio is the number of underlying shares per warrant: 1001 warrants at 0.5 give
            // 500 shares, and at a price of 8 a balance of 4000.
            third.amount = std::trunc(line->l_amount * ratio);
            third.balance = third.amount * price;
            third.maxAmount = std::trunc(line->l_daily_maxamount * ratio);
            third.maxBalance = third.maxAmount * price;
            third.riskFlag = QStringLiteral("0");
        }
        insert(*line, third);
    }
    // The block commits itself and rolls back on any error before raising it again, so the risk
    // procedures find either all rows of the call or none.
    block += QStringLiteral("\r\n   commit;\r\nexception\r\n   when others then rollback;\r\n   raise;\r\nend;");
    // The risk procedures read these rows: a block that did not run must not pass unnoticed.
    if (ExecuteSQL(block, 20) < 0)
        throw KwError(QStringLiteral("插临时指令证券表失败"));
    WriteDebugLog(QStringLiteral("插临时指令证券表InsertTmpPreStock结束，耗时") + Ms(start) + QStringLiteral("毫秒"));
}

// Builds a query for the prices of the lines that have none of their own. If every line has a
// price, Text comes back empty and there is nothing to run.
void GetTmpStockSQL(QString& Text, const std::vector<const IN_DAILYSTOCK*>& Stocks)
{
    QString lists;
    int inList = 0;
    for (const IN_DAILYSTOCK* line : Stocks) {
        if (!FloatEqual(line->en_price1, 0))
            continue;
        if (inList == 0)
            lists += lists.isEmpty() ? QStringLiteral(" vc_inter_code in ( ") : QStringLiteral(" or vc_inter_code in ( ");
        else
            lists += QLatin1Char(',');
        lists += QuotedSql(line->vc_inter_code);
        // A list is closed after 500 codes, because Oracle limits the number of entries in one
        // in-list, and the next code opens another joined by "or". 1201 codes end up in lists of
        // 500, 500 and 201.
        if (++inList == 500) {
            lists += QLatin1Char(')');
            inList = 0;
        }
    }
    if (inList > 0)
        lists += QLatin1Char(')');
    if (lists.isEmpty()) {
        Text.clear();
        return;
    }
    // The price is the face value for frozen class "2", otherwise the last price, and yesterday's
    // close while there is no last price. The brackets around the lists hold the "or" parts
    // together; without them the join conditions would apply to the first list only.
    Text = QStringLiteral("select b.vc_inter_code, case when a.c_fund_frozen_class = '2' then a.en_face_values "
                          "when nvl(b.en_last_price, 0) <> 0 then b.en_last_price else b.en_yesterday_close_price end "
                          "FactPrice from TSTOCKTYPE a, TSTOCKINFO b where a.c_stock_type = b.c_stock_type and "
                          "nvl(a.c_market_no, b.c_market_no) = b.c_market_no and (") +
           lists + QStringLiteral(")");
}

// Gives back at most one row of ten texts whose meaning depends on their position, so the order
// below is part of the contract with the callers. An empty List means the numbers couldn't be read
// or the version doesn't exist.
void LoadInstrStatusRow(const QString& InstructionNo, const QString& ModifyIndex, const QString& MarketNo,
                        std::vector<QStringList>& List, const QString& Direction)
{
    // Cleared before the first possible return, so a caller never sees the row of an earlier call.
    List.clear();
    bool okNo = false, okIndex = false;
    const qint64 no = InstructionNo.trimmed().toLongLong(&okNo);
    const qint64 index = ModifyIndex.trimmed().toLongLong(&okIndex);
    if (!okNo || !okIndex)
        return;
    TKWQuery q;
    SetBoundSql(q,
                QStringLiteral("select c_instruction_status, c_lock_flag, l_settle_lock_operator, "
                               "c_entrust_execute_status, c_deal_execute_status, c_cancel_dispense_status, "
                               "c_approve_status, c_dispense_status, c_risk_approve_status, c_flow_approve_status "
                               "from tinstruction where l_daily_instruction_no = :no and l_index_daily_modify = :modify"),
                {{QStringLiteral("no"), no}, {QStringLiteral("modify"), index}});
    q.Open();
    if (q.IsEmpty())
        return;
    const auto text = [&](const char* Field) { return q.FieldByName(QString::fromLatin1(Field)).AsString(); };
    // The directions are matched exactly, so upper and lower case letters are different ones. An
    // empty direction never counts as entrusted.
    const bool entrusted = (MarketNo == QLatin1String("1") || MarketNo == QLatin1String("2")) && !Direction.isEmpty() &&
                           QStringLiteral("C,O,H,p,q,G,o,A,0,9,S,R,I,M").split(QLatin1Char(',')).contains(Direction);
    // The fourth text is the execution status that matters for this market and direction: that of
    // the entrusts on markets "1" and "2" for the listed directions, otherwise that of the deals.
    // The fifth is the deal status in both cases, so the two may be equal.
    List.push_back({text("c_instruction_status"), text("c_lock_flag"), text("l_settle_lock_operator"),
                    text(entrusted ? "c_entrust_execute_status" : "c_deal_execute_status"), text("c_deal_execute_status"),
                    text("c_cancel_dispense_status"), text("c_approve_status"), text("c_dispense_status"),
                    text("c_risk_approve_status"), text("c_flow_approve_status")});
}

}  // namespace instructions
