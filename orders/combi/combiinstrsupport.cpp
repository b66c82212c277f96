/*
 * Turns the choices and settings of the combination windows into item lists, rule texts and
 * checked numbers. Picker items are "key|name" strings, while the functions that take a dimension
 * or a level compare the bare key. The two price-rule texts use "|" and "," in opposite roles, so
 * a text has to go back through the parser that matches its writer. Settings pass from ReadSetting
 * through small helpers that replace an unusable value with a default. The typed-input checks
 * report through return values and out parameters and show no message themselves.
 */
#include "orders/combi/combiinstrsupport.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "orders/services/entrust/datasetutils.h"

#include <QRegularExpression>

#include <cmath>

namespace orders {

// An unknown mode is treated like mode 1 and gets the shortest list. Key 2 appears in mode 3
// alone, so keys are not list positions: in mode 2 the item at index 1 has key 3.
QStringList CombiDimensionOneItems(int AccountMode)
{
    switch (AccountMode) {
    case 3:
        return {QStringLiteral("1|公司"), QStringLiteral("2|产品"), QStringLiteral("3|账户"), QStringLiteral("4|单元")};
    case 2:
        return {QStringLiteral("1|公司"), QStringLiteral("3|账户"), QStringLiteral("4|单元")};
    default:
        return {QStringLiteral("1|公司"), QStringLiteral("3|账户")};
    }
}

// DimensionOne is the bare key, such as "1"; a whole item like "1|公司" would match nothing and give
// just the three base items. For example "2" in mode 3 adds 8 but not 7, and "4" adds neither.
QStringList CombiDimensionTwoItems(const QString& DimensionOne, int AccountMode)
{
    QStringList items{QStringLiteral("1|行业"), QStringLiteral("4|板块"), QStringLiteral("5|模板")};
    if (DimensionOne == u"1")
        items << QStringLiteral("7|账户");
    if ((DimensionOne == u"1" || DimensionOne == u"2" || DimensionOne == u"3") && AccountMode != 1)
        items << QStringLiteral("8|单元");
    return items;
}

QStringList CombiTemplateKindItems()
{
    return {QStringLiteral("0|无"), QStringLiteral("3|指数"), QStringLiteral("4|公司"), QStringLiteral("5|个人")};
}

// Mode 1 never offers 8 as dimension two, so there 7 and 5 open the template instead.
bool CombiTemplateAllowed(const QString& DimensionOne, const QString& DimensionTwo, int AccountMode)
{
    return DimensionOne == u"4" || DimensionTwo == u"8" ||
           (AccountMode == 1 && (DimensionTwo == u"7" || DimensionTwo == u"5"));
}

// A rule with market 1, no stock type, class 2, direction 1, price type 0, level 3 and 0.5 points
// becomes "1||2|1|0|3|0.5|,". Nothing is escaped, so a "|" or "," inside a field would shift the
// fields on reading.
QString FormatPricesSet(const std::vector<TCombiPriceRule>& Rules)
{
    QString text;
    for (const TCombiPriceRule& r : Rules) {
        for (const QString& f : {r.Market, r.StockType, r.AssetClass, r.Direction, r.PriceType, r.PriceLevel})
            text += f + QLatin1Char('|');
        text += QString::number(r.Points, 'g', 15) + QStringLiteral("|,");
    }
    return text;
}

std::vector<TCombiPriceRule> ParsePricesSet(const QString& Text)
{
    std::vector<TCombiPriceRule> rules;
    for (const QString& part : Text.split(QLatin1Char(','))) {
        if (part.trimmed().isEmpty())
            continue;
        // Empty fields are kept by the split, so a missing stock type still holds its position.
        // The closing "|" yields an eighth, empty field that is not read.
        const QStringList f = part.split(QLatin1Char('|'));
        // A short part is accepted: missing fields read as empty and missing points as 0, so
        // "1||2" gives market 1, class 2 and nothing more.
        const auto at = [&f](int i) { return i < f.size() ? f.at(i).trimmed() : QString(); };
        TCombiPriceRule r{at(0), at(1), at(2), at(3), at(4), at(5), at(6).toDouble()};
        rules.push_back(r);
    }
    return rules;
}

// The rule shown for FormatPricesSet becomes "1,2,1,0,3,0.5|" here. The stock type is lost, so a
// round trip through this text returns it empty.
QString FormatSpreadStockPrices(const std::vector<TCombiPriceRule>& Rules)
{
    QString text;
    for (const TCombiPriceRule& r : Rules)
        text += QStringList{r.Market,    r.AssetClass, r.Direction,
                            r.PriceType, r.PriceLevel, QString::number(r.Points, 'g', 15)}
                    .join(QLatin1Char(',')) +
                QLatin1Char('|');
    return text;
}

std::vector<TCombiPriceRule> ParseSpreadStockPrices(const QString& Text)
{
    std::vector<TCombiPriceRule> rules;
    for (const QString& part : Text.split(QLatin1Char('|'))) {
        const QStringList f = part.split(QLatin1Char(','));
        const auto at = [&f](int i) { return i < f.size() ? f.at(i).trimmed() : QString(); };
        // The closing "|" leaves an empty last part, which ends the loop here. Rules behind a part
        // without a market are not read either.
        if (at(0).isEmpty())
            break;
        rules.push_back({at(0), QString(), at(1), at(2), at(3), at(4), at(5).toDouble()});
    }
    return rules;
}

// Keys 1, 2 and 3 are in both lists and key 1 comes first in both; the rule editor relies on this
// when the direction changes and it keeps a level or falls back to index 0.
QStringList CombiPriceLevelItems(bool Buying)
{
    if (Buying)
        return {QStringLiteral("1|最新价"), QStringLiteral("2|买一价"), QStringLiteral("3|卖一价"),
                QStringLiteral("5|卖三价"), QStringLiteral("7|卖五价"), QStringLiteral("9|涨停价")};
    return {QStringLiteral("1|最新价"), QStringLiteral("2|买一价"), QStringLiteral("3|卖一价"),
            QStringLiteral("4|买三价"), QStringLiteral("6|买五价"), QStringLiteral("8|跌停价")};
}

QString CombiPriceLevelName(const QString& Level)
{
    // Position n - 1 holds the name of level n, so "8" gives 跌停价. The order has to stay in step
    // with the keys in CombiPriceLevelItems.
    static const char* const names[] = {"最新价", "买一价", "卖一价", "买三价", "卖三价",
                                        "买五价", "卖五价", "跌停价", "涨停价"};
    bool ok = false;
    const int n = Level.toInt(&ok);
    return ok && n >= 1 && n <= 9 ? QString::fromUtf8(names[n - 1]) : QString();
}

namespace {

// Without a configuration object the result is empty, which the three helpers below turn into
// their default.
QString ReadSetting(IOperconfigure* Config, const char* Key)
{
    QString value;
    if (Config)
        Config->ReadValue(kMultiACSection, QString::fromLatin1(Key), QString(), value);
    return value.trimmed();
}

QString ModeOr(const QString& Value, const QStringList& Allowed, const QString& Default)
{
    return Allowed.contains(Value) ? Value : Default;
}

double NumberOr(const QString& Value, double Default)
{
    bool ok = false;
    const double v = Value.toDouble(&ok);
    return ok ? v : Default;
}

// Accepts 1, 0, true and false in any letter case; other text, including empty, gives the default.
bool FlagOr(const QString& Value, bool Default)
{
    const QString v = Value.toLower();
    if (v == u"1" || v == u"true")
        return true;
    if (v == u"0" || v == u"false")
        return false;
    return Default;
}

}  // namespace

TMultiACSettings ReadMultiACSettings()
{
    TMultiACSettings s;
    TMemStoreRef<IOperconfigure> config("Operconfigure");
    IOperconfigure* c = config.get();
    const QStringList prices{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    // The mode settings pass the field's own initial value as the default. The margins, flags and
    // minimum below repeat theirs as literals, so a changed default in TMultiACSettings has to be
    // changed here too.
    s.BuyPriceMode = ModeOr(ReadSetting(c, "rgBuyPrice"), prices, s.BuyPriceMode);
    s.SalePriceMode = ModeOr(ReadSetting(c, "rgSalePrice"), prices, s.SalePriceMode);
    s.BuyCloseMargin = NumberOr(ReadSetting(c, "BuyClosePrice"), 0);
    s.SaleCloseMargin = NumberOr(ReadSetting(c, "SaleClosePrice"), 0);
    s.BuyLastMargin = NumberOr(ReadSetting(c, "BuyLastPrice"), 0);
    s.SaleLastMargin = NumberOr(ReadSetting(c, "SaleLastPrice"), 0);
    s.InstrMode = ModeOr(ReadSetting(c, "rgInstrMode"), {QStringLiteral("0"), QStringLiteral("1")}, s.InstrMode);
    s.DropSmallAmounts = FlagOr(ReadSetting(c, "CombiDeleteMin1"), false);
    bool ok = false;
    const int minimum = ReadSetting(c, "CombiDeleteMin2").toInt(&ok);
    // Text that is no whole number, such as "1.5" or nothing, gives 100, while a stored 0 stays 0.
    s.DropMinimum = ok ? minimum : 100;
    s.NeedConfirm = FlagOr(ReadSetting(c, "IsNeedConfirm"), true);
    s.SuccessHint = FlagOr(ReadSetting(c, "IsSuccessHint"), true);
    s.SellOddShares = FlagOr(ReadSetting(c, "IsNeedSaledotshare"), true);
    return s;
}

bool TypedNumber(const QString& Text, double& Value)
{
    bool ok = false;
    Value = Text.trimmed().toDouble(&ok);
    return ok && std::isfinite(Value);
}

bool TypedRatioValue(const QString& Text, double LastRatio, double& Value)
{
    const QString t = Text.trimmed();
    const QChar op = t.isEmpty() ? QChar() : t[0];
    // A leading sign is always an operation: with a last ratio of 20, "-5" gives 15, "+5" gives
    // 25, "*2" gives 40 and "/4" gives 5. A negative target therefore cannot be typed directly.
    if (op != u'+' && op != u'-' && op != u'*' && op != u'/')
        return TypedNumber(t, Value);
    double n = 0;
    if (!TypedNumber(t.mid(1), n))
        return false;
    if (op == u'+')
        Value = LastRatio + n;
    else if (op == u'-')
        Value = LastRatio - n;
    else if (op == u'*')
        Value = n * LastRatio;
    else if (n == 0)
        return false;
    else
        Value = LastRatio / n;
    return true;
}

// An empty list succeeds with no ids. On false, Ids still holds the entries before the bad one.
bool ParseFundIdList(const QString& List, QStringList& Ids)
{
    Ids.clear();
    static const QRegularExpression number(QStringLiteral("^-?\\d{1,10}$"));
    // Empty parts are skipped, but a part of blanks is not: "1,,2" passes and "1, ,2" fails.
    for (const QString& part : List.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString id = part.trimmed();
        if (!number.match(id).hasMatch())
            return false;
        // Going through a number normalises the id, so "007" becomes "7"; ten digits at most
        // always fit. Duplicates stay.
        Ids << QString::number(id.toLongLong());
    }
    return true;
}

// There are two ways to stop: a returned message means refusal, while Discard with an empty text
// means the operator declined. Callers have to look at both.
QString CheckTypedPriceLimits(double Price, const TTypedPriceLimits& Checks, bool& Discard)
{
    Discard = false;
    const QString& w = Checks.ObjectWord;
    // The fallback prints six significant digits, so 1234.567 would show as 1234.57.
    const auto limit = [&](double L) { return Checks.FormatLimit ? Checks.FormatLimit(L) : QString::number(L); };
    const auto atLimit = [&](double L, const QString& Refusal, const QString& Question) -> QString {
        if (Checks.AskAtLimits != u"1")
            return w + Refusal + limit(L) + QStringLiteral("]");
        // Without an Ask callback there is nobody to agree, so the price is discarded.
        Discard = !(Checks.Ask && Checks.Ask(w + Question + limit(L) + QStringLiteral("],是否继续？")));
        return QString();
    };
    if (Price > 0 && Checks.AssetClass.trimmed() != u"6") {
        QString m;
        // A limit of 0 or less counts as not set and is passed over.
        if (Checks.DownLimit > 0 && FloatGreater(Checks.DownLimit, Price))
            m = atLimit(Checks.DownLimit, QStringLiteral("价格不得低于跌停价格["), QStringLiteral("价格已经低于跌停价格["));
        else if (Checks.UpLimit > 0 && FloatLess(Checks.UpLimit, Price))
            m = atLimit(Checks.UpLimit, QStringLiteral("价格不得超过涨停价格["), QStringLiteral("价格已经超过涨停价格["));
        // After a yes both conditions are false and the price goes on to the tick check.
        if (!m.isEmpty() || Discard)
            return m;
    } else if (Price <= 0 && Checks.PriceMode.trimmed() == u"1") {
        return QStringLiteral("当前") + w + QStringLiteral("证券的价格模式为固定价格,\r\n不允许下达市价") + w +
               QStringLiteral("，请输入价格。");
    }
    // Prices of 0 or below also arrive here when the mode is not fixed price, so TickValid has to
    // cope with them.
    if (Checks.TickValid && !Checks.TickValid(Price))
        return w + QStringLiteral("价格必须为最小价差的整数倍！");
    return QString();
}

QString PriceLimitText(const QString& Market, const QString& StockType, double Limit)
{
    TMemStoreRef<IPriceInterval> intervals("Priceinterval");
    // Both a missing interval store and a step that is not positive end at 0.01.
    const double step = intervals.get() ? intervals->GetPriceStep(Market, StockType, Limit, 0) : 0.01;
    return FormatWithSameDecimals(step > 0 ? step : 0.01, Limit);
}

}  // namespace orders
