// The texts of the approval window's grids and detail fields.

#include "bank/frame/dealgrid.h"
#include "framework/data/common/refnames.h"
#include "framework/ui/controls/datagrid.h"
#include "bank/inquiry/instrflowapprove.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/kwdataset.h"
#include "instructions/engine/flowapprovecheck.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrtexts.h"

#include <QDate>

#include <cmath>

namespace bank {

namespace {

namespace cache = instructions::cache;
using instructions::mgnt::DictText;

// Shown in place of a value when the row stores its column's marker for lines that differ. The
// marker depends on the column: 0 for combinations and investment types, empty for market,
// direction and currency, a negative number for settlement speed and dates, "-" for settlement
// types, -1 for prices. Funds use 0 in the list and stock grids but -1 in the mortgage grid.
const QString kMixed = QStringLiteral("混合");
const QString kNa = QStringLiteral("N/A");

// Tells a stored zero from text that is no number, which Num cannot do. On failure, empty text
// included, Out is set to 0.
bool IsNumber(const QString& V, double& Out)
{
    bool ok = false;
    Out = V.trimmed().toDouble(&ok);
    return ok;
}

// Empty or unreadable text counts as 0, so a caller that must treat empty differently has to test
// for it first. Thousands separators are not accepted: "1,234" also gives 0.
double Num(const QString& V)
{
    return V.trimmed().toDouble();
}

QString Mask(double V, const char* Picture)
{
    return FormatFloatMask(V, QString::fromUtf8(Picture));
}

// Has three outcomes: zero, negative or non-numeric text gives an empty string, a real date such
// as 20240315 becomes 2024-03-15, and a positive number that is no calendar date, such as
// 20240230, is shown as stored.
QString DateOf(const QString& V)
{
    const int d = V.trimmed().toInt();
    if (d <= 0)
        return QString();
    const QDate date = QDate::fromString(QString::number(d), QStringLiteral("yyyyMMdd"));
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : V;
}

// Zero counts as no time recorded and shows blank, as do negative and non-numeric values.
QString TimeOf(const QString& V)
{
    return V.trimmed().toInt() > 0 ? FormatIntTimeText(V.trimmed()) : QString();
}

// Falls back to the stored code when the currency store is unavailable or leaves the name empty,
// so the cell still identifies the currency.
QString CurrencyName(const QString& Currency)
{
    QString name;
    TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
    if (currencies.get())
        currencies->GetCurrencyName(Currency.trimmed(), name);
    return name.isEmpty() ? Currency : name;
}

// Goes from the internal fund id to the fund's code through the cache; an id the cache does not
// hold gives an empty text.
QString FundNumber(const QString& FundId)
{
    const RFundinfo* f = cache::Fund(FundId.trimmed().toInt());
    return f ? cache::Text(f->FundCode) : QString();
}

// Direction names are looked up per market. A row without a market, which the list shows as mixed,
// is looked up under market 1 so that its direction can still be named.
QString MarketOf(const QString& Market)
{
    return Market.trimmed().isEmpty() ? QStringLiteral("1") : Market.trimmed();
}

// An instruction without a settlement date (exchange ones) stores 0: nothing to show.
QString SettleDate(const QString& V)
{
    // The negative marker has to be caught before DateOf, which would turn it into a blank.
    return Num(V) < 0 ? kMixed : DateOf(V);
}

// Two stored numbers are not prices: -1 marks differing prices and 0 an order at market price.
// Anything else gets four decimals, so 12.5 shows as 12.5000.
QString PriceText(const QString& V)
{
    const double p = Num(V);
    if (FloatEqual(p, -1))
        return kMixed;
    if (FloatEqual(p, 0))
        return QStringLiteral("市价");
    return Mask(p, "0.0000");
}

// "#,##0 天(x.xx 年)" of the days from the reference date to an 8-digit date.
QString DaysText(double Days)
{
    // A year is taken as 365 days, leap years included: 400 days read "400 天(1.10 年)".
    return Mask(Days, "#,##0") + QStringLiteral(" 天(") + Mask(Days / 365, "#0.00") + QStringLiteral(" 年)");
}

}  // namespace

// Both dates must be valid; a reference date of 0 therefore gives N/A as well. From 20240101 to
// 20250101 is 366 days, shown as "366 天(1.00 年)".
QString RemainingTermText(const QString& Value, int ReferenceDate)
{
    const QString v = Value.trimmed();
    if (v == QLatin1String("-1") || v.size() != 8)
        return kNa;
    const QDate end = QDate::fromString(v, QStringLiteral("yyyyMMdd"));
    const QDate from = QDate::fromString(QString::number(ReferenceDate), QStringLiteral("yyyyMMdd"));
    if (!end.isValid() || !from.isValid())
        return kNa;
    // An end date already past counts as 0 days instead of a negative term.
    return DaysText(std::max<qint64>(0, from.daysTo(end)));
}

// A chain of column tests in which the first match returns. Tests use the trimmed value, and
// columns whose meaning depends on another one read that sibling from the same row through M.Raw.
// InstrStockText passes some of its columns on to this function, so a change to those branches
// shows in both grids.
std::optional<QString> FlowApproveListText(const TDataGridModel& M, int Row, const QString& Field, const QString& Value)
{
    const QString f = Field.toUpper();
    const QString v = Value.trimmed();
    const QString busin = M.Raw(Row, QStringLiteral("c_busin_class")).trimmed();
    if (IsField(f, "L_DATE") || IsField(f, "L_TRADE_DATE"))
        return DateOf(v);
    // FUND_ID and L_FUND_ID both hold a fund id; this one shows the fund's code and the next its
    // name. Only the name column knows the mixed marker 0.
    if (IsField(f, "FUND_ID"))
        return FundNumber(v);
    if (IsField(f, "L_FUND_ID"))
        return v == QLatin1String("0") ? kMixed : FundName(v, TNameFallback::Empty);
    if (IsField(f, "BASECOMBI_ID"))
        return v == QLatin1String("0") ? kMixed : cache::CombiName(v.toInt());
    if (IsField(f, "L_BASECOMBI_ID"))
        return v == QLatin1String("0") ? kMixed : CombiAssetName(v, TNameFallback::Empty);
    if (IsField(f, "C_MARKET_NO"))
        return v.isEmpty() ? kMixed : MarketName(v, TNameFallback::Code);
    // Business class f takes its directions from a dictionary of its own, without regard to the
    // market, and must be handled before the general case, where an empty value means mixed.
    if (IsField(f, "VC_ENTRUSTDIR_NAME")) {
        if (busin == QLatin1String("f"))
            return DictText(60086, v);
        return v.isEmpty() ? kMixed
                           : DirectionName(MarketOf(M.Raw(Row, QStringLiteral("c_market_no"))), v, TNameFallback::Empty);
    }
    if (IsField(f, "C_PRICE_TYPE"))
        return v.isEmpty() ? kMixed : DictText(40389, v);
    if (IsField(f, "EN_PRICE1") || IsField(f, "EN_LATEST_PRICE"))
        return PriceText(v);
    if (IsField(f, "L_AMOUNT") || IsField(f, "EN_BALANCE"))
        return Mask(Num(v), "###,##0.00");
    // The negative marker is tested before the class, so a class A row with a negative speed still
    // reads as mixed. An empty value counts as 0 and shows T+0.
    if (IsField(f, "L_SETTLE_SPEED")) {
        if (Num(v) < 0)
            return kMixed;
        if (busin == QLatin1String("A"))
            return kNa;
        return QStringLiteral("T+") + QString::number(v.toInt());
    }
    // a line nobody approved yet has approver 0: nobody is named
    if (IsField(f, "L_APPROVE_OPERATOR"))
        return v == QLatin1String("0") ? QString() : OperatorName(v, TNameFallback::Nobody);
    if (IsField(f, "L_DIRECT_OPERATOR") || IsField(f, "L_DIRECT_INSTEAD_OPERATOR"))
        return OperatorName(v, TNameFallback::Nobody);
    if (IsField(f, "C_APPROVE_STATUS"))
        return DictText(40309, v);
    // Two stored characters are not dictionary codes and must be caught before the lookup: "-" for
    // mixed and "!" for not applicable.
    if (IsField(f, "C_FIRST_SETTLE_TYPE") || IsField(f, "C_SECOND_SETTLE_TYPE")) {
        if (v == QLatin1String("-"))
            return kMixed;
        if (v == QLatin1String("!"))
            return kNa;
        return DictText(40334, v);
    }
    if (IsField(f, "L_FIRST_SETTLE_DATE") || IsField(f, "L_SECOND_SETTLE_DATE"))
        return SettleDate(v);
    if (IsField(f, "C_INSTRUCTION_TYPE"))
        return DictText(40304, v);
    if (IsField(f, "C_DISPENSE_STATUS"))
        return DictText(40310, v);
    if (IsField(f, "C_INSTRUCTION_STATUS"))
        return DictText(40308, v);
    if (IsField(f, "C_ENTRUST_EXECUTE_STATUS") || IsField(f, "C_DEAL_EXECUTE_STATUS"))
        return DictText(40311, v);
    if (IsField(f, "VC_CURRENCY_NO"))
        return v.isEmpty() ? kMixed : CurrencyName(v);
    if (IsField(f, "SNOWCURRENCYNO"))
        return CurrencyName(v);
    if (IsField(f, "C_PAPERY_APPROVE"))
        return v == QLatin1String("1") ? QStringLiteral("是") : QStringLiteral("否");
    if (IsField(f, "VC_OTHER_INTER_CODE")) {
        const QString code = StockReportCode(v);
        return code.isEmpty() ? kNa : code;
    }
    if (IsField(f, "C_BUSIN_CLASS"))
        return DictText(40396, v);
    if (IsField(f, "C_INVEST_TYPE"))
        return v == QLatin1String("0") ? kMixed : DictText(40351, v);
    if (IsField(f, "EN_FORECAST_PROFIT"))
        return Mask(Num(v), "#,##0.00") + QStringLiteral(" 元");
    // In class W the target type names the side whose amount is given: 1 is the sold amount, every
    // other value the bought one. Other classes use the dictionary.
    if (IsField(f, "C_TARGET_TYPE")) {
        if (busin == QLatin1String("W"))
            return v == QLatin1String("1") ? QStringLiteral("卖出金额") : QStringLiteral("买入金额");
        return DictText(40313, v);
    }
    // The number alone does not tell its unit; the target type stored in the same row decides the
    // format.
    if (IsField(f, "EN_TARGET_VALUE"))
        return instructions::FormatTargetValue(M.Raw(Row, QStringLiteral("c_target_type")).trimmed(), Num(v));
    // Trade types are named only while system parameter 60736 is 1. Otherwise a stored type shows
    // as "无", though an empty one still reads as mixed.
    if (IsField(f, "C_TRADE_TYPE")) {
        if (v.isEmpty())
            return kMixed;
        return GetSysParameterText(60736, QStringLiteral("0")).trimmed() == QLatin1String("1") ? DictText(60125, v)
                                                                                               : QStringLiteral("无");
    }
    // Unlike PriceText, a negative full price means not applicable here, not mixed; 0 is still the
    // market price.
    if (IsField(f, "EN_FULLPRICE")) {
        const double p = Num(v);
        if (FloatLess(p, 0))
            return kNa;
        if (FloatEqual(p, 0))
            return QStringLiteral("市价");
        return Mask(p, "#,##0.0000");
    }
    // Zero is not applicable here too, while EN_BALANCE shows it as an amount.
    if (IsField(f, "EN_FULLBALANCE")) {
        const double b = Num(v);
        return FloatLessEqual(b, 0) ? kNa : Mask(b, "###,##0.00");
    }
    return std::nullopt;
}

// The control type of the same row steers the bounds, the direction and the measured value. Type 0
// has neither bounds nor direction, so those cells stay blank.
std::optional<QString> ApproveLineText(const TDataGridModel& M, int Row, const QString& Field, const QString& Value,
                                       const QString& ListMarket)
{
    const QString f = Field.toUpper();
    const QString v = Value.trimmed();
    const QString type = M.Raw(Row, QStringLiteral("c_control_type")).trimmed();
    if (IsField(f, "C_APPROVE_RESULT"))
        return DictText(40309, v);
    if (IsField(f, "L_APPROVE_DATE"))
        return DateOf(v);
    if (IsField(f, "L_APPROVE_TIME"))
        return TimeOf(v);
    if (IsField(f, "L_APPROVE_OPERATOR"))
        return v == QLatin1String("0") ? QString() : OperatorName(v, TNameFallback::Nobody);
    if (IsField(f, "L_FUND_ID"))
        return FundName(v, TNameFallback::Empty);
    // The market comes from the caller, because the direction is named by the list's current row
    // and not by a column of the approval line.
    if (IsField(f, "C_ENTRUST_DIRECTION"))
        return DirectionName(MarketOf(ListMarket), v, TNameFallback::Empty);
    if (IsField(f, "C_CONTROL_TYPE"))
        return DictText(60135, v);
    if (IsField(f, "C_CONTROL_DIRECTION"))
        return type == QLatin1String("0") ? QString() : DictText(11009, v);
    // One cell shows both bounds: the lower is the cell's own value, the upper is read from
    // en_approve_upper. The brackets state a half-open range, with the lower bound included and
    // the upper excluded.
    if (IsField(f, "EN_APPROVE_LOWER")) {
        if (type == QLatin1String("0"))
            return QString();
        return QLatin1Char('[') + instructions::mgnt::FormatApproveBound(type, Num(v)) + QStringLiteral(", ") +
               instructions::mgnt::FormatApproveBound(type, Num(M.Raw(Row, QStringLiteral("en_approve_upper")))) +
               QLatin1Char(')');
    }
    // Scales the stored value to the unit the type is shown in: type 1 from yuan to ten thousands,
    // 2500000 giving 250.0000, and type 2 from a fraction to percent, 0.125 giving 12.5000. Other
    // types show nothing.
    if (IsField(f, "EN_REAL_VALUE")) {
        if (type == QLatin1String("1"))
            return Mask(Num(v) / 10000, "#,##0.0000");
        if (type == QLatin1String("2"))
            return Mask(Num(v) * 100, "#,##0.0000");
        return QString();
    }
    if (IsField(f, "C_UNIT"))
        return v == QLatin1String("1") ? QStringLiteral("万元") : v == QLatin1String("2") ? QStringLiteral("%") : QString();
    return std::nullopt;
}

std::optional<QString> InstrStockText(const TDataGridModel& M, int Row, const QString& Field, const QString& Value,
                                      int ReferenceDate)
{
    const QString f = Field.toUpper();
    const QString v = Value.trimmed();
    const QString code = M.Raw(Row, QStringLiteral("vc_inter_code")).trimmed();
    const RStockinfo* stock = code.isEmpty() ? nullptr : cache::Stock(code);
    // A code missing from the cache counts as no bond, so its bond-only columns read N/A.
    const bool bond = stock && cache::Text(stock->AssetClass).trimmed() == QLatin1String("3");
    // An empty fund and a fund of 0 differ here: the first means there is none, the second that
    // several are mixed.
    if (IsField(f, "L_FUND_ID")) {
        if (v.isEmpty())
            return QStringLiteral("无");
        return v == QLatin1String("0") ? kMixed : FundName(v, TNameFallback::Empty);
    }
    if (IsField(f, "FUND_ID"))
        return v.isEmpty() ? QStringLiteral("无") : FundNumber(v);
    // These columns read the same as in the list. Their branches there use no sibling column, so
    // this grid's model and row can be passed on unchanged.
    if (IsField(f, "L_BASECOMBI_ID") || IsField(f, "BASECOMBI_ID") || IsField(f, "C_PRICE_TYPE") ||
        IsField(f, "VC_CURRENCY_NO") || IsField(f, "C_ENTRUST_EXECUTE_STATUS"))
        return FlowApproveListText(M, Row, Field, Value);
    if (IsField(f, "L_PAY_DATE"))
        return DateOf(v);
    if (IsField(f, "C_ENTRUST_DIRECTION"))
        return v.isEmpty() ? kMixed
                           : DirectionName(MarketOf(M.Raw(Row, QStringLiteral("c_market_no"))), v, TNameFallback::Empty);
    if (IsField(f, "VC_OTHER_INTER_CODE"))
        return StockReportCode(v);
    if (IsField(f, "VC_OTHER_NAME"))
        return StockName(v, TNameFallback::Empty);
    if (IsField(f, "C_EXCEED_FLAG"))
        return v == QLatin1String("1")   ? QStringLiteral("取消")
               : v == QLatin1String("2") ? QStringLiteral("顺延")
                                         : QString();
    // Prices are plain numbers in this grid: 0 shows as 0.0000, where the list would read "市价".
    if (IsField(f, "EN_PRICE1") || IsField(f, "EN_LATEST_PRICE") || IsField(f, "EN_AVG_PRICE"))
        return Mask(Num(v), "###,##0.0000");
    if (IsField(f, "L_AMOUNT") || IsField(f, "EN_BALANCE") || IsField(f, "L_TODAY_ENTRUST_AMOUNT") ||
        IsField(f, "L_TODAY_DEAL_AMOUNT") || IsField(f, "UNDOENTRUSTAMOUNT") || IsField(f, "UNDODEALAMOUNT") ||
        IsField(f, "EN_FEE_RATIO") || IsField(f, "EN_FEE"))
        return Mask(Num(v), "###,##0.00");
    // Empty must be caught first, since Num would turn it into 0 and the cell would claim T+0.
    if (IsField(f, "L_SETTLE_SPEED")) {
        if (v.isEmpty())
            return QString();
        return Num(v) < 0 ? kMixed : QStringLiteral("T+") + QString::number(v.toInt());
    }
    if (IsField(f, "C_FIRST_SETTLE_TYPE") || IsField(f, "C_SECOND_SETTLE_TYPE"))
        return v == QLatin1String("-") ? kMixed : DictText(40334, v);
    if (IsField(f, "L_FIRST_SETTLE_DATE") || IsField(f, "L_SECOND_SETTLE_DATE"))
        return SettleDate(v);
    if (IsField(f, "L_TRADE_RIVAL_NO"))
        return RivalCaption(v);
    if (IsField(f, "L_QUOTATION_OPERATOR"))
        return OperatorName(v, TNameFallback::Nobody);
    if (IsField(f, "L_INSTR_BEGIN_DATE") || IsField(f, "L_INSTR_END_DATE"))
        return DateOf(v);
    if (IsField(f, "L_CALEND_DATE")) {
        // A floating-rate bond runs to its next reset: start plus 12 / interval months.
        QString end = v;
        if (M.Raw(Row, QStringLiteral("c_interest_type")).trimmed() == QLatin1String("2")) {
            const QDate start = QDate::fromString(M.Raw(Row, QStringLiteral("l_begincal_date")).trimmed(),
                                                  QStringLiteral("yyyyMMdd"));
            // Rounded to whole months: an interval value of 4 gives 3 months, so a start of
            // 20240115 runs to 20240415. A value of zero or less, or unreadable text, adds no
            // months and leaves the start date as the end.
            const double interval = Num(M.Raw(Row, QStringLiteral("en_pay_inteval_raw")));
            const int months = interval > 0 ? int(std::lround(12 / interval)) : 0;
            // An unreadable start date puts N/A in the end date; not being eight characters long,
            // it makes RemainingTermText answer N/A too.
            end = start.isValid() ? start.addMonths(months).toString(QStringLiteral("yyyyMMdd")) : kNa;
        }
        return RemainingTermText(end, ReferenceDate);
    }
    // This list and the branches below must be kept in step. A column handled below but missing
    // here returns nullopt before its branch is reached; one listed without a branch falls through
    // to the exercise date calculation at the end.
    static const char* const kBondOnly[] = {"C_PAY_INTEREST_TYPE", "C_INTEREST_TYPE",
                                            "EN_EXIST_LIMITE",     "EN_PAY_INTEVAL",
                                            "EN_YEAR_RATE",        "EN_INTEREST",
                                            "C_INSIDE_APPRAISE",   "C_ISSURE_INSIDE_APPRAISE",
                                            "C_OUTER_APPRAISE",    "C_ISSURE_OUTER_APPRAISE",
                                            "CONVEXITY",           "EN_MATURITY",
                                            "EN_MATURITY_ADJUST",  "EN_LAST_PRICE",
                                            "EN_FAIR_YIELD_RATIO", "EN_PROFIT_RATIO",
                                            "C_YIELD_RATIO_TYPE",  "L_CALEND_XQ_DATE"};
    bool bondColumn = false;
    for (const char* b : kBondOnly)
        bondColumn = bondColumn || f == QLatin1String(b);
    if (!bondColumn)
        return std::nullopt;
    // Tested only after the list, so that unknown columns of other securities keep their stored
    // text instead of reading N/A.
    if (!bond)
        return kNa;
    double n = 0;
    if (IsField(f, "C_PAY_INTEREST_TYPE"))
        return DictText(10081, v);
    if (IsField(f, "C_INTEREST_TYPE"))
        return DictText(40359, v);
    if (IsField(f, "EN_EXIST_LIMITE") || IsField(f, "EN_PAY_INTEVAL"))
        return IsNumber(v, n) ? Mask(n, "0.##") + QStringLiteral("年") : QString();
    // The rate is stored as a fraction: 0.0325 shows as 3.2500. Unreadable text shows as zero
    // here, while the terms above stay blank.
    if (IsField(f, "EN_YEAR_RATE"))
        return IsNumber(v, n) ? Mask(n * 100, "0.0000") : QStringLiteral("0.0000");
    if (IsField(f, "EN_INTEREST"))
        return Mask(Num(v), "0.0000") + QStringLiteral("元/百元面值");
    if (IsField(f, "C_INSIDE_APPRAISE") || IsField(f, "C_ISSURE_INSIDE_APPRAISE"))
        return DictText(110001, v);
    if (IsField(f, "C_OUTER_APPRAISE") || IsField(f, "C_ISSURE_OUTER_APPRAISE"))
        return DictText(110000, v);
    if (IsField(f, "CONVEXITY"))
        return Mask(Num(v), "0.0000");
    if (IsField(f, "EN_MATURITY") || IsField(f, "EN_MATURITY_ADJUST"))
        return Mask(Num(v), "0.0000") + QStringLiteral("年");
    if (IsField(f, "EN_LAST_PRICE"))
        return Mask(Num(v), "#,##0.0000");
    // Scaled from a fraction to percent, whereas EN_PROFIT_RATIO below is shown as stored.
    if (IsField(f, "EN_FAIR_YIELD_RATIO"))
        return Mask(Num(v) * 100, "0.0000");
    if (IsField(f, "EN_PROFIT_RATIO"))
        return Mask(Num(v), "0.0000");
    if (IsField(f, "C_YIELD_RATIO_TYPE"))
        return v == QLatin1String("1")   ? QStringLiteral("到期收益率")
               : v == QLatin1String("2") ? QStringLiteral("行权收益率")
                                         : QString();
    // L_CALEND_XQ_DATE: to the exercise date when the bond has one.
    if (M.Raw(Row, QStringLiteral("c_xq_flag")).trimmed() != QLatin1String("1") || Num(v) <= 0)
        return QStringLiteral("-");
    const QDate end = QDate::fromString(QString::number(v.toInt()), QStringLiteral("yyyyMMdd"));
    const QDate from = QDate::fromString(QString::number(ReferenceDate), QStringLiteral("yyyyMMdd"));
    if (!end.isValid() || !from.isValid())
        return QStringLiteral("-");
    const double days = std::trunc(double(from.daysTo(end)) + 0.000001);
    // An exercise date on or before the reference date shows "-", not 0 days as L_CALEND_DATE
    // does. From 20240101 to 20240401 it reads "91 天(0.25 年)".
    return days > 0 ? DaysText(days) : QStringLiteral("-");
}

// Works from the value alone, so the model and row are left unnamed. The mixed marker for the fund
// is -1 here, while the combination and investment type keep 0.
std::optional<QString> MortgageText(const TDataGridModel&, int, const QString& Field, const QString& Value)
{
    const QString f = Field.toUpper();
    const QString v = Value.trimmed();
    if (IsField(f, "L_FUND_ID"))
        return v == QLatin1String("-1") ? kMixed : FundName(v, TNameFallback::Empty);
    if (IsField(f, "L_BASECOMBI_ID"))
        return v == QLatin1String("0") ? kMixed : CombiAssetName(v, TNameFallback::Empty);
    if (IsField(f, "C_INVEST_TYPE"))
        return v == QLatin1String("0") ? kMixed : DictText(40351, v);
    if (IsField(f, "EN_RATIO"))
        return Mask(Num(v), "0.00");
    if (IsField(f, "L_MORTAGAGE_AMOUNT"))
        return Mask(Num(v), "###,##0");
    return std::nullopt;
}

}  // namespace bank
