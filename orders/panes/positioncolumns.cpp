/*
 * Works out the value, cost, profit and ratio columns of loaded position rows. FillSecurityColumns
 * goes first: it drops rows without a usable asset class and writes class, names and values, on
 * which ComputePositionColumns then builds costs, profits and the totals it returns. Both ask a
 * TPositionReferences for security data and take the dataset's order off while they edit. The cost
 * yield comes through a procedure handed in; QueryCostYield asks the database for it, and
 * CachedCostYield can wrap such a procedure so that equal questions are asked once.
 */
#include "orders/panes/positioncolumns.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/ovsdb_reg.h"
#include "orders/services/views/positionnames.h"

#include <QHash>

#include <cmath>

namespace orders {

namespace {

// Securities and multipliers are remembered per inter code as long as the object lives, unknown
// ones included, so a later change in the reference data shows only through a new object.
class CacheReferences final : public TPositionReferences {
public:
    TPositionSecurity Security(const QString& InterCode) override
    {
        const auto it = securities_.constFind(InterCode);
        if (it != securities_.constEnd())
            return *it;
        TPositionSecurity s;
        const TStockNames& n = names_.Stock(InterCode);
        s.Found = n.Found;
        s.AssetClass = n.AssetClass;
        s.StockType = n.StockType;
        s.ReportCode = n.ReportCode;
        s.StockName = n.StockName;
        s.CurrencyName = n.CurrencyName;
        return *securities_.insert(InterCode, s);
    }
    QString MarketName(const QString& MarketNo) override { return names_.MarketName(MarketNo); }
    double BondInterest(const QString& InterCode) override { return names_.BondInterest(InterCode); }
    bool BondNetPrice(const QString& InterCode) override { return names_.BondNetPrice(InterCode); }
    int FuturesMultiplier(const QString& InterCode) override
    {
        const auto it = multipliers_.constFind(InterCode);
        if (it != multipliers_.constEnd())
            return *it;
        // 0 stands for an unknown contract or an absent store. It is remembered like a real
        // multiplier and makes the row's value 0.
        int m = 0;
        if (futures_.get())
            if (const RFuturesinfo* f = futures_->GetFutures(InterCode))
                m = int(std::llround(f->Multiple));
        return *multipliers_.insert(InterCode, m);
    }

private:
    TPositionNames names_;
    TMemStoreRef<IFuturesInfo> futures_{"FuturesInfo"};
    QHash<QString, TPositionSecurity> securities_;
    QHash<QString, int> multipliers_;
};

// Goes by the stock type, whereas FillSecurityColumns chooses the multiplier by asset class "9".
bool IsFuturesType(const QString& StockType)
{
    return StockType == u"v" || StockType == u"R" || StockType == u"W";
}

QString Yyyymmdd(const QDate& d)
{
    // Texts of this form sort like the dates themselves; CouponSchedule compares them as strings.
    return d.toString(QStringLiteral("yyyyMMdd"));
}

// The fields of a row, found once per pass.
struct RowFields {
    // Holds pointers to the dataset's fields, not values, so one object serves each row as it
    // becomes current. It must not outlive the dataset or a rebuild of its fields.
    explicit RowFields(TKwDataSet& ds) : ds_(ds) { }
    TKwField& operator()(const char* name)
    {
        const QString key = QString::fromLatin1(name);
        auto it = fields_.find(key);
        if (it == fields_.end())
            it = fields_.insert(key, &ds_.FieldByName(key));
        return **it;
    }
    double F(const char* name) { return (*this)(name).AsFloat(); }
    double F4(const char* name) { return Round4dp(F(name)); }
    QString S(const char* name) { return (*this)(name).AsString(); }
    void Set(const char* name, const QVariant& v) { (*this)(name).SetValue(v); }

private:
    TKwDataSet& ds_;
    QHash<QString, TKwField*> fields_;
};

// Keeps the dataset's order while its rows are edited, and puts it back in every case.
struct IndexOff {
    // With an order on, writing a column it sorts by could move the row during the walk, so that
    // rows are skipped or met twice.
    explicit IndexOff(TKwDataSet& ds) : ds_(ds), index_(ds.IndexFieldNames()) { ds_.SetIndexFieldNames(QString()); }
    ~IndexOff()
    {
        // An exception leaving a destructor would end the program, so a refused order is
        // swallowed.
        try {
            ds_.SetIndexFieldNames(index_);
        } catch (const KwError&) {
            // an order the rows no longer take stays off
        }
    }
    TKwDataSet& ds_;
    QString index_;
};

// The coupon schedule from the first interest day: "436" an interest payment before the end,
// "437" the redemption. False when the bond's terms give no schedule.
bool CouponSchedule(RowFields& f, const QDate& today, QString& kind, double& amount)
{
    const QString end = f.S("L_END_DATE").trimmed();
    if (end.isEmpty() || end == u"0")
        return false;
    const double interval = f.F("EN_PAY_INTEVAL");
    // The interval is in years: 0.5 gives 6 months, 0.05 gives 0 and so no schedule.
    const int months = int(std::trunc(interval * 12));
    const QDate begin = IntTextToDate(f.S("l_begincal_date").trimmed());
    // Under a month between coupons, or no first day, gives no walk that ends.
    if (months < 1 || !begin.isValid() || !IntTextToDate(end).isValid())
        return false;
    const QString todayText = Yyyymmdd(today), beginText = Yyyymmdd(begin);
    // Walks to the first coupon date not before today. From 20230115 with 6 months and today
    // 20240301 it passes 20230715 and 20240115 and stops at 20240715. Outside the bond's term the
    // walk does not start.
    QDate next = begin.addMonths(months);
    while (todayText >= beginText && todayText <= end && Yyyymmdd(next) < todayText)
        next = next.addMonths(months);
    const double cur = f.F("l_current_amount"), face = f.F("en_face_price");
    // A coupon date on or after the end counts as the redemption. Before it, an amount of 100,
    // face 100, rate 0.04 and interval 0.5 pay 200.
    if (Yyyymmdd(next) < end) {
        kind = QStringLiteral("436");
        amount = cur * face * f.F("EN_YEAR_RATE") * interval;
    } else {
        kind = QStringLiteral("437");
        amount = cur * face;
    }
    return true;
}

}  // namespace

std::unique_ptr<TPositionReferences> CachePositionReferences()
{
    return std::make_unique<CacheReferences>();
}

TCostYieldProc CachedCostYield(TCostYieldProc Inner)
{
    // Shared by pointer, so copies of the returned function use one memory.
    auto known = std::make_shared<QHash<QString, QString>>();
    return [inner = std::move(Inner), known](const QString& Date, const QString& InterCode, const QString& CostPrice) {
        // The separator keeps neighbouring parts apart: "1" and "23" must not make the same key as
        // "12" and "3".
        const QString key = Date + QChar(0x01) + InterCode + QChar(0x01) + CostPrice;
        if (const auto it = known->constFind(key); it != known->constEnd())
            return *it;
        // When Inner throws, nothing is stored, and the next equal question asks again.
        return *known->insert(key, inner(Date, InterCode, CostPrice));
    };
}

double Round4dp(double Value)
{
    // The default rounding mode rounds halves to even.
    return std::nearbyint(Value * 10000.0) / 10000.0;
}

QDate IntTextToDate(const QString& Text)
{
    // Other lengths, such as "0" for no date, give an invalid date, as does an impossible day like
    // "20240230". Callers test isValid.
    if (Text.size() != 8)
        return QDate();
    return QDate::fromString(Text.left(4) + u'-' + Text.mid(4, 2) + u'-' + Text.mid(6, 2), Qt::ISODate);
}

double CalcFullValue(TPositionReferences& Refs, const QString& AssetClass, const QString& InterCode, qint64 Face,
                     int Multiplier, double Price, double Amount)
{
    const double e = Amount * Price;
    if (AssetClass != u"3")
        return e * Multiplier;
    // The value with interest: a net price gets the interest added, any other price already holds
    // it. Interest counts per 100 of face: amount 10, price 101, face 100 and interest 2 give 1010
    // + 20 = 1030.
    return Refs.BondNetPrice(InterCode) ? e + Face * Amount * Refs.BondInterest(InterCode) / 100 : e;
}

double CalcNetValue(TPositionReferences& Refs, const QString& AssetClass, const QString& InterCode, qint64 Face,
                    int Multiplier, double Price, double Amount)
{
    const double e = Amount * Price;
    if (AssetClass != u"3")
        return e * Multiplier;
    // The counterpart without interest: the same bond quoted with interest gives 1010 - 20 = 990.
    // Classes other than "3" get the same result from both functions.
    return Refs.BondNetPrice(InterCode) ? e : e - Face * Amount * Refs.BondInterest(InterCode) / 100;
}

void FillSecurityColumns(TKwDataSet& Rows, TPositionReferences& Refs)
{
    if (!Rows.Active())
        return;
    IndexOff index(Rows);
    RowFields f(Rows);
    static const QString known = QStringLiteral("123456789");
    Rows.First();
    while (!Rows.Eof()) {
        const QString code = f.S("vc_inter_code");
        const TPositionSecurity s = Refs.Security(code);
        // The size is tested too, because contains would accept an empty text or "12". The loop
        // counts on Delete making the following row current; a Next here would skip one.
        if (s.AssetClass.size() != 1 || !known.contains(s.AssetClass)) {
            Rows.Delete();
            continue;
        }
        const int multiplier = s.AssetClass == u"9" ? Refs.FuturesMultiplier(code) : 1;
        const qint64 face = qint64(std::trunc(f.F("en_face_price")));
        const double price = f.F("en_last_price"), cur = f.F("l_current_amount");
        Rows.Edit();
        // en_value_NetPrice takes the value with interest and en_value the one without. The
        // profits are later worked out from en_value.
        f.Set("en_value_NetPrice", CalcFullValue(Refs, s.AssetClass, code, face, multiplier, price, cur));
        f.Set("en_value", CalcNetValue(Refs, s.AssetClass, code, face, multiplier, price, cur));
        f.Set("c_asset_class", s.AssetClass);
        f.Set("vc_stock_name", s.StockName);
        f.Set("vc_report_code", s.ReportCode);
        f.Set("vc_currency_name", s.CurrencyName);
        f.Set("vc_market_name", Refs.MarketName(f.S("c_market_no")));
        Rows.Post();
        Rows.Next();
    }
}

QString QueryCostYield(TPositionReferences& Refs, const QString& Date, const QString& InterCode, const QString& CostPrice)
{
    // Only class "3" reaches the database.
    if (Refs.Security(InterCode).AssetClass != u"3")
        return QStringLiteral("N/A");
    TKWQuery q;
    q.SetSQLText(
        QStringLiteral("select sf_get_bond_yield(:l_date, :vc_inter_code, :en_cost_price) * 100 en_cost_yield from dual"));
    q.ParamByName(QStringLiteral("l_date")).Value = Date.trimmed().toLongLong();
    q.ParamByName(QStringLiteral("vc_inter_code")).Value = InterCode;
    // ComputePositionColumns sends the price with 17 significant digits, so this reads back the
    // same double.
    q.ParamByName(QStringLiteral("en_cost_price")).Value = CostPrice.trimmed().toDouble();
    q.Open();
    return FormatFloatMask(q.FieldByName(QStringLiteral("en_cost_yield")).AsFloat(), u"#,###,##0.0000");
}

TPositionTotals ComputePositionColumns(TKwDataSet& Rows, TPositionReferences& Refs, const TCostYieldProc& Yield,
                                       const QDate& Today)
{
    TPositionTotals totals;
    // An inactive or empty dataset gives zero totals.
    if (!Rows.Active() || Rows.IsEmpty())
        return totals;
    IndexOff index(Rows);
    RowFields f(Rows);
    for (Rows.First(); !Rows.Eof(); Rows.Next()) {
        // Meant for one pass per load: the accumulated profit and the business type are read and
        // then overwritten, so a second pass would start from results.
        Rows.Edit();
        try {
            const QString code = f.S("vc_inter_code"), stockType = f.S("c_stock_type").trimmed(),
                          assetClass = f.S("c_asset_class");
            const bool bond = assetClass == u"3", futures = IsFuturesType(stockType);
            const double cur = f.F("l_current_amount"), sale = f.F("l_sale_amount"), buy = f.F("l_buy_amount");
            // The amount the whole cost belongs to. What was sold stays in, so a sale does not
            // shift the cost price.
            const double held = cur + sale;
            // The buying cost and a bond's interest paid on purchase.
            const double buyCost = Round4dp(f.F4("EN_UNTRANSFERED_INVEST") + f.F4("EN_BUY_BALANCE") + f.F4("EN_BUY_FEE"));
            const double x = Refs.BondInterest(code);
            double ia = 0;
            // The interest invested covers the current amount only and is scaled up to the held
            // one, less the interest on today's buys. With 60 invested, cur 60, sale 40, buy 50
            // and x 0.5, ia is 60 * 100 / 60 - 25 = 75 and ic is 100. When everything held is
            // sold, ia stays 0.
            if (bond) {
                if (held == 0)
                    ia = f.F("en_interest_invest") - buy * x;
                else if (cur != 0)
                    ia = f.F("en_interest_invest") * held / cur - buy * x;
            }
            ia = Round4dp(ia);
            const double ic = Round4dp(buy * x + ia);
            // The cost price; a holding sold out has none.
            double holdCost = 0;
            if (futures) {
                const int m = Refs.FuturesMultiplier(code);
                // A current cost of 70000 for 2 contracts with multiplier 10 gives 3500.
                f.Set("EN_COST_PRICE", cur == 0 ? 0.0 : Round4dp(SafeDivide(f.F("en_current_cost"), double(m) * cur, 0)));
            } else if (held == 0) {
                f.Set("EN_COST_PRICE", 0.0);
            } else if (assetClass == u"6") {
                f.Set("EN_COST_PRICE", 0.0);
                holdCost = Round4dp(cur / held * buyCost);
            } else {
                // A buying cost of 1000 with cur 60 and sale 40 gives a price of 10 and a holding
                // cost of 600.
                f.Set("EN_COST_PRICE", buyCost / held);
                holdCost = Round4dp(cur / held * buyCost);
            }
            const double costPrice = f.F("EN_COST_PRICE");
            // The ex-rights amount: the dividend and the bonus shares, else the next coupon.
            const QString business = f.S("VC_BUSINESS_TYPE").trimmed();
            const double dividend = f.F("EN_DIVIDEND_PRICE"), stockRate = f.F("en_stock_rate");
            if (business == u"431" || business == u"436" || business == u"437") {
                f.Set("EN_EX_BALANCE", cur * dividend);
            } else if (business == u"432") {
                f.Set("EN_EX_BALANCE", cur * stockRate);
            } else if (business == u"431,432" || business == u"432,431") {
                f.Set("EN_EX_BALANCE", cur * stockRate + cur * dividend);
            } else {
                QString kind;
                double amount = 0;
                // Reached only when the business type is none of those above. Without a schedule
                // both columns stay as loaded.
                if (CouponSchedule(f, Today, kind, amount)) {
                    f.Set("VC_BUSINESS_TYPE", kind);
                    f.Set("EN_EX_BALANCE", amount);
                }
            }
            // The realised profit, the cost invested and the floating profit.
            const double saleBalance = f.F("en_sale_balance"), saleFee = f.F("en_sale_fee");
            // Read now, since the same column takes the new total further down.
            const double accumulated = f.F("en_accumulate_Profit");
            // These rows get neither a realised nor a floating profit.
            const bool noProfit = stockType == u"x" || assetClass == u"6";
            double realProfit = 0;
            if (futures)
                realProfit = saleBalance - saleFee - costPrice * sale;
            else if (!noProfit)
                realProfit = accumulated + saleBalance - saleFee - costPrice * sale;
            // With 50 accumulated, 450 from the sale, a fee of 5 and 40 sold at cost 10, the
            // profit is 95. Futures leave the accumulated part out.
            f.Set("en_real_profit", Round4dp(realProfit));
            double invest = 0;
            if (futures)
                invest = f.F("en_current_cost");
            else if (assetClass != u"6")
                invest = RoundToDigits(holdCost, 2);
            invest = Round4dp(invest);
            f.Set("EN_INVEST", invest);
            double floatProfit = 0;
            if (futures) {
                // Flag "1" gains when the value rises above the cost; any other flag turns the
                // sign. Value 72000 against cost 70000 gives 2000 or -2000.
                floatProfit = (f.F("EN_VALUE") - f.F("en_current_cost")) * (f.S("c_position_flag") == u"1" ? 1 : -1);
            } else if (noProfit) {
                if (assetClass == u"6") {
                    // Cleared before the value is read below, so class "6" adds nothing to the
                    // totals or the shares. Stock type "x" keeps its value.
                    f.Set("EN_VALUE", 0.0);
                    f.Set("en_value_NetPrice", 0.0);
                }
            } else {
                floatProfit = f.F("EN_VALUE") - invest;
            }
            floatProfit = Round4dp(floatProfit);
            f.Set("EN_FLOAT_PROFIT", floatProfit);
            // The floating profit's ratio and the value's shares of the asset value.
            const double value = f.F("EN_VALUE");
            // Measured against the value, while en_profit_ratio takes the cost: a profit of 60 on
            // value 660 and cost 600 gives about 9.09 here and 10 there.
            f.Set("EN_FLOAT_PROFIT_RATIO", value == 0 ? 0.0 : SafeDivide(floatProfit * 100, value, 0));
            // Without a positive asset value both shares stay as loaded.
            if (const double assetValue = f.F("en_asset_value"); assetValue > 0) {
                f.Set("en_value_per_assetvalue", RoundToDigits(SafeDivide(value, assetValue, 0) * 100, 4));
                f.Set("en_value_NetPrice_per_assetvalue",
                      RoundToDigits(SafeDivide(f.F("en_value_NetPrice"), assetValue, 0) * 100, 4));
            }
            // Added before the yield is asked, so a row that fails only there still counts in the
            // totals; one that fails earlier does not.
            totals.FloatProfit += floatProfit;
            totals.MarketValue += value;
            // The full cost and price, and the profit with interest.
            const double interestInvest = f.F("en_interest_invest");
            f.Set("en_full_cost", invest + interestInvest);
            f.Set("en_full_price", cur == 0 ? 0.0 : (invest + interestInvest) / cur);
            const double gain = f.F("en_interest_gain");
            double fullProfit = 0;
            // Type "R" takes its profit from en_today_profit and is charged only the sold part of
            // the interest. The others use the sale balance and are charged the buying cost as
            // well: 50 + 450 - 5 + 20 less 1100 * 40 / 100 gives 75 with no interest gain.
            if (stockType == u"R") {
                fullProfit = accumulated + f.F("en_today_profit") + gain + sale * x;
                if (held != 0)
                    fullProfit -= ic * sale / held;
            } else {
                fullProfit = accumulated + saleBalance - saleFee + gain + sale * x;
                if (held != 0)
                    fullProfit -= (buyCost + ic) * sale / held;
            }
            f.Set("en_full_Profit", fullProfit);
            // The accumulated profit and its ratio.
            f.Set("en_accumulate_Profit", floatProfit + f.F("en_real_profit"));
            f.Set("en_profit_ratio", invest == 0 ? 0.0 : RoundToDigits(SafeDivide(floatProfit * 100, invest, 0), 2));
            // The cost yield last: it asks the back office, and a failure there leaves the other figures.
            f.Set("en_cost_yield", Yield(f.S("l_date"), code, QString::number(costPrice, 'g', 17)));
        } catch (const std::exception& e) {
            f.Set("en_cost_yield", QStringLiteral("N/A"));
            // Counts each failed row but keeps only the first message.
            if (totals.FailedRows++ == 0)
                totals.FirstFailure = QString::fromUtf8(e.what());
        }
        // Runs after a failure too, so the edit is closed before Next, and the columns set up to
        // that point are kept.
        Rows.Post();
    }
    return totals;
}

}  // namespace orders
