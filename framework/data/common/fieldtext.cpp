/*
 * Decides from a database field's name how a list titles and formats its column. FieldShowOf sorts
 * names into display kinds by an exact table and then by prefix and name parts; TFieldKinds
 * records those kinds column by column, and FigureShownText turns a value of a numeric kind into
 * text. StandardFieldCaption supplies titles from a constant list, and the remaining functions
 * settle small questions about figures and zero prices.
 */
#include "framework/data/common/fieldtext.h"

#include "framework/data/common/syspublic.h"

#include <QHash>

#include <cmath>

namespace {

// The captions the windows' own column tables give these fields; a list that sets no titles
// (a query opened by name) shows these instead of the names.
const struct {
    // Must be lower case: StandardFieldCaption lower-cases the asked name before the lookup, so a
    // key with capitals would never be found.
    const char* field;
    const char16_t* caption;
} kCaptions[] = {
    {"c_asset_class", u"资产类别"},
    {"c_entrust_direction", u"委托方向"},
    {"c_hq_class", u"行情类别"},
    {"c_interval_class", u"价位类别"},
    {"c_invest_type", u"投资类型"},
    {"c_market_no", u"交易市场"},
    {"c_price_mode", u"价格模式"},
    {"c_price_type", u"价格类型"},
    {"c_status", u"状态"},
    {"c_stock_type", u"证券类别"},
    {"c_stop_flag", u"停牌"},
    {"en_avg_price", u"平均价格"},
    {"en_cost_price", u"成本价"},
    {"en_deal_balance", u"成交金额"},
    {"en_deal_price", u"成交价格"},
    {"en_downlimited_check", u"跌停检查价"},
    {"en_downlimited_price", u"跌停"},
    {"en_downlimited_ratio", u"跌停板比例(%)"},
    {"en_entrust_balance", u"委托金额"},
    {"en_entrust_price", u"委托价格"},
    {"en_estimate_prob", u"预估中签率"},
    {"en_face_values", u"面值"},
    {"en_fair_price2", u"公允价格"},
    {"en_last_price", u"最新价"},
    {"en_market_deal_balance", u"市场成交金额"},
    {"en_max_price", u"今最高价"},
    {"en_min_price", u"今最低价"},
    {"en_open_price", u"今开盘价"},
    {"en_par_value", u"票面价值"},
    {"en_pre_close_price", u"前收盘价"},
    {"en_ref_price", u"参考价"},
    {"en_reference_price", u"参考价格"},
    {"en_repay_year", u"市赢率"},
    {"en_uplimited_check", u"涨停检查价"},
    {"en_uplimited_price", u"涨停"},
    {"en_uplimited_ratio", u"涨停板比例(%)"},
    {"en_yesterday_close_price", u"昨收盘价"},
    {"en_yield_ratio", u"收益率"},
    {"l_amount_per_hand", u"每手数量"},
    {"l_asset_id", u"单元"},
    {"l_busin_amount", u"成交数量"},
    {"l_buy_unit", u"买入最小单位"},
    {"l_cancel_amount", u"撤单数量"},
    {"l_circulation_amount", u"流通股数"},
    {"l_company_id", u"发行人"},
    {"l_current_amount", u"持仓数量"},
    {"l_daily_instruction_no", u"指令序号"},
    {"l_date", u"日期"},
    {"l_downlimited_amount", u"最低数量限额"},
    {"l_entrust_amount", u"委托数量"},
    {"l_entrust_serial_no", u"委托序号"},
    {"l_entrust_time", u"委托时间"},
    {"l_fund_id", u"账户"},
    {"l_issue_amount", u"发行数量"},
    {"l_left_lock_days", u"可流通剩余天数"},
    {"l_list_date", u"上市日期"},
    {"l_listing_date", u"网上上市日期"},
    {"l_market_deal_amount", u"市场成交数量"},
    {"l_operator_no", u"操作员"},
    {"l_publish_date", u"发行日期"},
    {"l_repo_days", u"回购天数"},
    {"l_sale_unit", u"卖出最小单位"},
    {"l_sell_unit", u"卖出单位"},
    {"l_total_amount", u"总股本"},
    {"l_total_lock_days", u"总锁定天数"},
    {"l_turnover_amount", u"流通股本"},
    {"l_turnover_date", u"可流通日期"},
    {"l_uplimited_amount", u"最高数量限额"},
    {"l_wx_listing_date", u"网下上市日期"},
    {"vc_asset_name", u"单元名称"},
    {"vc_asset_relative_code", u"资产关联代码"},
    {"vc_assign_code", u"配售关联代码"},
    {"vc_bloomberg_code", u"Bloomberg"},
    {"vc_currency_no", u"币种"},
    {"vc_cusip_code", u"CUSIP"},
    {"vc_frozen_code", u"冻结代码"},
    {"vc_fund_name", u"账户名称"},
    {"vc_inter_code", u"证券内码"},
    {"vc_international_code", u"ISIN"},
    {"vc_issue_country", u"发行国家/地区"},
    {"vc_market_name", u"交易市场"},
    {"vc_memo", u"备注"},
    {"vc_mixed_type", u"混合类型"},
    {"vc_operator_name", u"操作员姓名"},
    {"vc_pinyin", u"拼音代码"},
    {"vc_remark", u"备注"},
    {"vc_report_code", u"证券代码"},
    {"vc_ric_code", u"RIC"},
    {"vc_risk_country", u"风险国家"},
    {"vc_sedol_code", u"SEDOL"},
    {"vc_stock_fullname", u"证券全称"},
    {"vc_stock_name", u"证券名称"},
    {"vc_trade_currency_no", u"交易币种"},
};

// The hash is built once, on the first call, and shared afterwards; it is only read from then on.
const QHash<QString, QString>& Captions()
{
    static const QHash<QString, QString> byField = [] {
        QHash<QString, QString> h;
        for (const auto& c : kCaptions)
            h.insert(QString::fromLatin1(c.field), QString::fromUtf16(c.caption));
        return h;
    }();
    return byField;
}

}  // namespace

QString StandardFieldCaption(const QString& fieldName)
{
    // An unlisted field gives an empty string, which the caller can take as "no standard title".
    return Captions().value(fieldName.toLower());
}

// Looks at the characters only, not at their order: "1,234.50%" and "2024-01-02" pass, "1.2E5"
// fails at the E, and an empty text passes.
bool IsFigureText(const QString& text)
{
    for (const QChar c : text) {
        if (c.isDigit() || c == u'.' || c == u',' || c == u'-' || c == u'+' || c == u'%' || c == u' ')
            continue;
        return false;
    }
    return true;
}

void TFieldKinds::Clear()
{
    Shows.clear();
    // -1 means the list has no such column, so these must be checked before they are used as an
    // index.
    Market = InterCode = ReportCode = Direction = -1;
}

// Call once for each column, in column order and after Clear for a new list, since the position is
// taken from the number of kinds held so far. Adding "l_date" and then "C_MARKET_NO" sets Market
// to 1. If a field comes twice, the later position stands.
void TFieldKinds::Add(const QString& fieldName)
{
    const int at = int(Shows.size());
    Shows.push_back(FieldShowOf(fieldName));
    const auto is = [&fieldName](const char* f) {
        return fieldName.compare(QLatin1StringView(f), Qt::CaseInsensitive) == 0;
    };
    if (is("c_market_no"))
        Market = at;
    else if (is("vc_inter_code"))
        InterCode = at;
    else if (is("vc_report_code"))
        ReportCode = at;
    else if (is("c_entrust_direction"))
        Direction = at;
}

// The order of the tests is the rule here, as many names fit several of them and the first match
// wins. A new test must be placed with the later ones in mind.
TFieldShow FieldShowOf(const QString& fieldName)
{
    const QString f = fieldName.toLower();
    const auto has = [&f](const char* part) { return f.contains(QLatin1StringView(part)); };
    // Exact names come first because the general tests below would lose them: "l_operator_no"
    // holds "_no" and "l_fund_id" holds "_id", and both would end as Plain.
    static const QHash<QString, TFieldShow> byName = {
        {QStringLiteral("l_fund_id"), TFieldShow::Fund},
        {QStringLiteral("l_asset_id"), TFieldShow::Asset},
        {QStringLiteral("l_basecombi_id"), TFieldShow::Combi},
        {QStringLiteral("l_combi_id"), TFieldShow::Combi},
        {QStringLiteral("l_operator_no"), TFieldShow::Operator},
        {QStringLiteral("l_direct_operator"), TFieldShow::Operator},
        {QStringLiteral("l_direct_instead_operator"), TFieldShow::Operator},
        {QStringLiteral("l_execute_operator"), TFieldShow::Operator},
        {QStringLiteral("l_approve_operator"), TFieldShow::Operator},
        {QStringLiteral("l_trade_operator"), TFieldShow::Operator},
        {QStringLiteral("c_market_no"), TFieldShow::Market},
        {QStringLiteral("c_entrust_direction"), TFieldShow::Direction},
        {QStringLiteral("c_price_type"), TFieldShow::PriceType},
        {QStringLiteral("c_entrust_status"), TFieldShow::EntrustStatus},
    };
    if (const auto it = byName.constFind(f); it != byName.constEnd())
        return *it;
    // A risk rule's set and found values: their unit and decimals follow the rule's value type.
    if (f == u"en_set_value" || f == u"en_fact_value" || f == u"en_real_value")
        return TFieldShow::Plain;
    // Only en_ and l_ names are taken for figures, dates or times; other prefixes such as c_ and
    // vc_ stay Plain unless the table above lists them.
    const bool en = f.startsWith(u"en_");
    const bool l = f.startsWith(u"l_");
    if (!en && !l)
        return TFieldShow::Plain;
    // Ratios, rates and counts of days keep their own digits.
    if (has("ratio") || has("rate") || has("percent") || has("days") || has("_no") || has("serial") || has("_id"))
        return TFieldShow::Plain;
    // Only l_ names ending in the word count: "l_list_date" is a Date, while "l_left_lock_days"
    // has already left as Plain.
    if (l && f.endsWith(u"date"))
        return TFieldShow::Date;
    if (l && f.endsWith(u"time"))
        return TFieldShow::Time;
    // A bond's interest per hundred of face value keeps its own many decimals.
    if (has("bond_interest"))
        return TFieldShow::Plain;
    // Stands before the money words, since "en_cost_price" and "en_avg_cost" also hold "cost" and
    // would otherwise be shown as Money.
    if (en && (has("price") || has("avg_cost")))
        return TFieldShow::Price;
    // Holds for both prefixes and goes before money, so an en_ name with both "fee" and "amount"
    // is an Amount.
    if (has("amount") || has("_qty"))
        return TFieldShow::Amount;
    if (en) {
        for (const char* money : {"balance", "money", "fee", "fare", "asset", "cash", "profit", "value", "cost", "margin",
                                  "deposit", "interest", "capital", "tax", "commission", "equity"})
            if (has(money))
                return TFieldShow::Money;
    }
    return TFieldShow::Plain;
}

// Tells whether a 0 in this column means that there is no price. Price changes, dividends and
// taxes can truly be 0, so they answer false even where FieldShowOf calls them Price:
// "en_last_price" gives true, "en_updown_price" false.
bool NoughtIsNoPrice(const QString& fieldName)
{
    if (FieldShowOf(fieldName) != TFieldShow::Price)
        return false;
    const QString f = fieldName.toLower();
    return !f.contains(u"updown") && !f.contains(u"dividend") && !f.contains(u"tax");
}

QString AvgDealPriceText(const QString& value)
{
    const double v = value.trimmed().toDouble();
    // Text that is empty or no number converts to 0 and so comes back empty, just like a real 0.
    // The small tolerance also takes in rounding remains around zero.
    return std::abs(v) < 1e-9 ? QString() : FormatFloatMask(v, u"###,##0.0000");
}

// An empty result means the kind is not formatted here (Plain, Date, Time, Fund and the like), and
// the caller has to show the value in its own way. priceDecimals matters for Price alone.
QString FigureShownText(TFieldShow show, double value, int priceDecimals)
{
    switch (show) {
    case TFieldShow::Money:
        return FormatFloatMask(value, u"#,##0.00");
    case TFieldShow::Amount:
        // Whole quantities show no decimals and others show two, so 1500 and 1500.5 in one column
        // use different masks.
        return FormatFloatMask(value, value == std::trunc(value) ? u"#,##0" : u"#,##0.00");
    case TFieldShow::Price: {
        // A negative count means the decimals are not known and falls back to 2. With 3 the mask
        // becomes "#,##0.000"; with 0 it stays "#,##0", without a trailing point.
        const int decimals = priceDecimals < 0 ? 2 : priceDecimals;
        QString mask = QStringLiteral("#,##0");
        if (decimals > 0)
            mask += u'.' + QString(decimals, u'0');
        return FormatFloatMask(value, mask);
    }
    default:
        return QString();
    }
}
