/*
 * Applies the entry rules for one instruction on one security as plain calculations on passed-in
 * values, with no widget touched. A target (amount, balance or ratio) is turned into a quantity in
 * whole trade units, and that quantity can then be measured against what cash or holdings allow.
 * Prices are defaulted and checked against limits and tick, and finished values are copied into
 * the instruction records or the risk trial record. Refusals and questions go back to the caller
 * as verdicts or texts, so nothing here stops or asks by itself. The only object state used is
 * word_, which opens many of the messages.
 */
#include "instructions/forms/singleinstrentry.h"

#include "framework/data/common/syspublic.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/services/entrust/datasetutils.h"

#include <QHash>

#include <cmath>

namespace instructions {

namespace {

// The match is exact and untrimmed, so a code padded with a blank matches nothing in the list.
bool In(const QString& Code, std::initializer_list<const char*> Codes)
{
    for (const char* c : Codes)
        if (Code == QLatin1String(c))
            return true;
    return false;
}

QString Whole(double X)
{
    return FormatFloatMask(X, u"#,##0");
}

// Cuts toward zero to a multiple of the unit: 1250 with unit 100 gives 1200. A unit of 0 or less
// means no cutting, which also keeps the division away from zero.
double CutToUnit(double Amount, int Unit)
{
    return Unit > 0 ? std::trunc(Amount / Unit) * Unit : Amount;
}

TEntryVerdict Refuse(QString Message)
{
    return {TEntryVerdict::Refuse, std::move(Message)};
}

}  // namespace

QString TAmountResult::AmountText() const
{
    return Whole(Amount);
}

QString TAmountResult::BalanceText() const
{
    return FormatFloatMask(Balance, u"#,##0.00");
}

QString TAmountResult::RatioText() const
{
    return FormatFloatMask(Ratio, u"#,##0.0000");
}

// Any mode but 2 falls back to the ordinary word.
QString TSingleInstrEntry::WordForMode(int InstructionMode)
{
    return InstructionMode == 2 ? QStringLiteral("方案") : QStringLiteral("指令");
}

// The direction is tested first and the market second. For "A", "U", "T" and "B" on a market other
// than "1" or "2" a default-constructed result comes back, while "R", "S" and the ordinary
// directions get "0" on every market.
TDefaultPrice TSingleInstrEntry::DefaultPriceFor(const QString& Direction, const QString& Market, bool HasBond,
                                                 double BondPrice)
{
    const bool sh = Market == QLatin1String("1");
    const bool sz = Market == QLatin1String("2");
    const auto set = [](const QString& text) { return TDefaultPrice{TDefaultPrice::Set, text}; };
    if (In(Direction, {"R", "S"}))
        return set(QStringLiteral("0"));
    if (Direction == QLatin1String("A"))
        return sh ? set(QStringLiteral("100")) : sz ? set(QStringLiteral("0")) : TDefaultPrice{};
    if (In(Direction, {"U", "T"}))
        return sh ? set(QStringLiteral("1")) : sz ? set(QStringLiteral("0")) : TDefaultPrice{};
    if (Direction == QLatin1String("B")) {
        if (sz)
            return set(QStringLiteral("0"));
        if (!sh)
            return {};
        // Without bond data there is no price to offer, so the caller gets a question instead of a
        // figure.
        if (!HasBond)
            return {TDefaultPrice::AskBond, QStringLiteral("债券属性未维护,是否继续？")};
        return set(QString::number(BondPrice, 'f', 3));
    }
    return set(QStringLiteral("0"));
}

// Compares an entered price with the day's limits, the upper one first. A limit of 0 or less
// counts as absent and is skipped. Param10124 "2" turns a breach into a refusal; any other value
// makes it a question the user may accept.
TEntryVerdict TSingleInstrEntry::CheckPriceLimits(double Price, bool PriceChanged, const QString& Direction,
                                                  const QString& AssetClass, double LimitUp, double LimitDown, double Tick,
                                                  const QString& Param10124) const
{
    // Written as a negated comparison so that a price that is not a number is passed over along
    // with zero and negative ones. An unchanged price is not checked again.
    if (!(Price > 0) || !PriceChanged || In(Direction, {"A", "B", "G", "R", "S", "T", "U"}) ||
        AssetClass == QLatin1String("6"))
        return {};
    const bool refuse = Param10124 == QLatin1String("2");
    // The limit is shown with the decimals of the tick, so the figure in the message reads like a
    // price of this security.
    const auto verdict = [&](double limit, const char* refused, const char* asked) {
        const QString shown = orders::FormatWithSameDecimals(Tick, limit);
        if (refuse)
            return Refuse(word_ + QString::fromUtf8(refused) + shown + QStringLiteral("]"));
        return TEntryVerdict{TEntryVerdict::Ask, word_ + QString::fromUtf8(asked) + shown + QStringLiteral("],是否继续？")};
    };
    if (LimitUp > 0 && FloatGreater(Price, LimitUp))
        return verdict(LimitUp, "价格不得超过涨停价格[", "价格已经超过涨停价格[");
    if (LimitDown > 0 && FloatLess(Price, LimitDown))
        return verdict(LimitDown, "价格不得低于跌停价格[", "价格已经低于跌停价格[");
    return {};
}

TEntryVerdict TSingleInstrEntry::CheckPriceTick(double Price, double Tick)
{
    if (orders::IsPriceOnTick(Price, Tick))
        return {};
    return Refuse(QStringLiteral("指令价格必须是最小价差[%1]的整数倍").arg(FormatFloatMask(Tick, u"#,##0.000")));
}

// A tick of 0.01 gives 2 decimals; 0.005, 0.001 and an unset tick of 0 give 3.
int TSingleInstrEntry::PriceDecimals(double Tick)
{
    return Tick > 0.009 ? 2 : 3;
}

// With TrimDefaults off the result is 0, not the untrimmed amount. ComputeAmount then ends in its
// "must be greater than 0" refusal and the user has to enter a quantity.
double TSingleInstrEntry::TrimDefaultAmount(int Unit, double Amount, bool TrimDefaults)
{
    if (!TrimDefaults)
        return 0;
    return Unit == 0 ? Amount : std::trunc(Amount / Unit) * Unit;
}

// Works in three stages: the target type gives a raw quantity, the balance is worked out again
// from that quantity, and the range checks come last. The type decides which of Amount, Balance
// and Ratio is read as input; the others are results.
TAmountResult TSingleInstrEntry::ComputeAmount(const TAmountInputs& In) const
{
    TAmountResult r;
    const QString& type = In.TargetType;
    const double p = In.FactPrice;
    const double pi = p + In.Interest;
    const int u = In.TradeUnit;
    // The parameter In hides the helper of the same name, hence the qualified call. This is only a
    // notice and the calculation goes on.
    if (::instructions::In(type, {"2", "4", "6"}) && !(p > 0))
        r.Notice = word_ + QStringLiteral("限价、最新价、昨收盘价都为0，无法计算指令数量");
    // An empty target means "everything available", but only when selling or for direction "U";
    // elsewhere a zero runs into the refusal at the end.
    const bool byDefault = In.DirectionSide == QLatin1String("2") || In.Direction == QLatin1String("U");
    // Calling this also marks the result as defaulted, which the last stage relies on. The source
    // is the displayed text, so its thousands separators have to be removed first.
    const auto defaultAmount = [&] {
        r.Defaulted = true;
        const QString& source = In.Direction == QLatin1String("U") ? In.BuyableText : In.SellableText;
        return TrimDefaultAmount(u, StrToFloatNoComma(source), In.TrimDefaults);
    };
    // For type "1" the amount is the user's own entry and is left standing; for the other types it
    // was computed, so the caller is told to empty it.
    const auto refuse = [&](QString message) {
        r.Verdict = Refuse(std::move(message));
        r.EmptyComputed = type != QLatin1String("1");
        return r;
    };
    double a = 0;
    double b = 0;
    double ratio = 0;
    if (type == QLatin1String("1")) {
        a = In.Amount;
        if (byDefault && a == 0)
            a = defaultAmount();
        QString message;
        if (a > 0 && !orders::CheckTradeUnitRule(In.DirectionSide, In.Direction, In.BuyUnit, In.SellUnit, In.ReportCode, a,
                                                 message)) {
            // The rule's message is read as text and unit separated by "|". With AutoUnit on and a
            // unit of at least 1 the amount is cut instead of refused: 1250 with "...|100" becomes
            // 1200. A missing unit reads as 0 and leads to the refusal.
            const QString unitPart = GetSeparatedItem(message, 1, QLatin1Char('|'));
            if (!In.AutoUnit || unitPart.toInt() < 1)
                return refuse(word_ + QStringLiteral("数量") + GetSeparatedItem(message, 0, QLatin1Char('|')));
            a -= std::fmod(a, unitPart.toDouble());
        }
    } else if (type == QLatin1String("2")) {
        b = In.Balance;
        if (byDefault && b == 0)
            b = defaultAmount() * pi;
        // Interest is part of the cost of each piece. 100,000 at price 10 with interest 0.5 gives
        // 9523, and 9500 after cutting to a unit of 100.
        a = CutToUnit(std::trunc(p == 0 ? 0 : b / pi), u);
    } else if (type == QLatin1String("3")) {
        ratio = In.Ratio;
        if (byDefault && ratio == 0)
            ratio = SafeDivide(defaultAmount(), In.HeldAmount, 0) * 100;
        // The ratio is in percent: 25 of a holding of 1050 is 262.5, truncated to 262 and cut to
        // 200 with unit 100.
        a = CutToUnit(std::trunc(ratio / 100 * In.HeldAmount), u);
    } else if (::instructions::In(type, {"b", "4", "6"})) {
        ratio = In.Ratio;
        if (byDefault && ratio == 0)
            ratio = SafeDivide(defaultAmount() * p, In.NetAsset, 0) * 100;
        if (FloatGreater(ratio, 100))
            return refuse(QStringLiteral("比例不能大于100%"));
        // 5 percent of net assets of 1,000,000 is 50,000; at price 20 without interest that buys
        // 2500.
        b = In.NetAsset * ratio / 100;
        a = CutToUnit(std::trunc(p == 0 ? 0 : b / pi), u);
    } else if (type == QLatin1String("8")) {
        ratio = In.Ratio;
        // This type has no default, so an empty ratio gives 0 and is refused below.
        a = CutToUnit(std::trunc(ratio / 100 * In.AvailableAmount), u);
    } else {
        return refuse(QStringLiteral("个股") + word_ + QStringLiteral("不支持的目标类型"));
    }
    // The balance follows the cut quantity, not the typed target: 10,050 at price 10 and unit 100
    // becomes 1000 pieces and a balance of 10,000. "T", "U" and "A" carry no balance, and "B"
    // leaves the interest out.
    if (::instructions::In(In.Direction, {"T", "U", "A"}))
        b = 0;
    else
        b = (In.Direction == QLatin1String("B") ? p : pi) * a;
    // A default turned into a balance or ratio and back can lose a piece to truncation, so the
    // default quantity itself is put back. A negative one is zeroed and then refused.
    if (r.Defaulted) {
        a = defaultAmount();
        if (a < 0)
            a = b = 0;
    }
    // Stored before the range checks, so a refusal from those still carries the figures.
    r.Amount = a;
    r.Balance = b;
    r.Ratio = ratio;
    if (!(a > 0))
        return refuse(word_ + QStringLiteral("数量必须大于0！"));
    if (a > 2000000000.0)
        return refuse(word_ + QStringLiteral("数量不能大于20亿！"));
    return r;
}

// Divides the available amount by K and rounds down to whole units: 10,000 with unit 100 and K 3
// gives 33 units, 3300. Directions in neither list give 0, as does a unit of 0, and the result is
// capped at one billion.
double TSingleInstrEntry::QuickAmount(const QString& Direction, const QString& BuyableText, const QString& SellableText,
                                      int TradeUnit, int K)
{
    double source = 0;
    if (In(Direction, {"1", "3", "6", "U"}))
        source = StrToFloatNoComma(BuyableText);
    else if (In(Direction, {"2", "4", "5", "T"}))
        source = StrToFloatNoComma(SellableText);
    const double parts = double(TradeUnit) * K;
    double amount = parts == 0 ? 0 : std::trunc(source / parts) * TradeUnit;
    if (amount > 1000000000.0)
        amount = 1000000000.0;
    return amount < 0 ? 0 : amount;
}

// Truncates to whole pieces first and then divides as integers, so 10,050 at price 10 and unit 100
// gives 1000. The zero tests must come first, since an infinite quotient cannot be converted to an
// integer.
double TSingleInstrEntry::MaxAmountForBalance(double Balance, double Price, int BuyUnit)
{
    if (Price == 0 || BuyUnit == 0)
        return 0;
    const auto lots = static_cast<std::int64_t>(std::trunc(Balance / Price)) / BuyUnit;
    return double(lots * BuyUnit);
}

QString TSingleInstrEntry::BuyableAmountText(double AvailableBalance, double EnteredPrice, double QuotePrice,
                                             double Interest, int BuyUnit, int StockCategory)
{
    if (!(AvailableBalance > 0) || !(QuotePrice > 0 || EnteredPrice > 0) || BuyUnit <= 0)
        return QStringLiteral("0");
    // An entered price takes precedence over the quote, and category 3 counts a flat 100 without
    // interest. 100,000 at 10.5 with no interest and unit 100 shows "9,500".
    const double price = StockCategory == 3 ? 100 : (EnteredPrice != 0 ? EnteredPrice : QuotePrice) + Interest;
    return Whole(std::trunc(AvailableBalance / price / BuyUnit) * BuyUnit);
}

// Refusal stays empty when the quantity fits. A quantity equal to the limit passes.
TAvailabilityResult TSingleInstrEntry::CheckAvailability(const TAvailabilityInputs& In)
{
    TAvailabilityResult r;
    const QString& dir = In.Direction;
    const double held = In.AmountFlag == QLatin1String("1") ? In.TnAmount : In.T0Amount;
    const auto over = [&](double limit, const char* what) {
        if (FloatGreater(In.Quantity, limit))
            r.Refusal = QStringLiteral("数量大于%1[%2]").arg(QString::fromUtf8(what), Whole(limit));
    };
    if (dir == QLatin1String("T")) {
        over(held, "可质押数量");
    } else if (dir == QLatin1String("U")) {
        over(held, "可转回数量");
    } else if (::instructions::In(dir, {"5", "6"})) {
        // Stays 0 when the stock type does not fit, so direction "6" then refuses any real
        // quantity besides giving the notice. Direction "5" is measured against the T0 amount
        // whatever AmountFlag says.
        double most = 0;
        if (In.StockTypeKind == QLatin1String("2"))
            most = MaxAmountForBalance(In.TnBalance, In.RepoUnitPrice, In.BuyUnit);
        else
            r.Notices << QStringLiteral("系统的证券类型维护出错，请与管理员联系！");
        if (dir == QLatin1String("5"))
            over(In.T0Amount, "可卖数量");
        else
            over(most, "可买数量");
    } else if (In.Buying) {
        // A price or buy unit of 0 makes the limit 0, so a purchase without a price is refused
        // here.
        const double balance = In.BalanceFlag == QLatin1String("1") ? In.TnBalance : In.T0Balance;
        over(MaxAmountForBalance(balance, In.Price, In.BuyUnit), "可买数量");
    } else {
        over(held, "可卖数量");
    }
    return r;
}

// For stock type "1" an amount of 1,250,000 shows as 125.0000; for others 1,250 shows as 12.50, or
// 12.5 with ParDecimals 1, and the balance text stays empty.
TParMirror TSingleInstrEntry::ParMirror(const QString& StockType, double Amount, double Balance, int ParDecimals)
{
    if (StockType == QLatin1String("1"))
        return {FormatFloatMask(Amount / 10000, u"#,##0.0000"), FormatFloatMask(Balance / 10000, u"#,##0.000000")};
    return {FormatFloatMask(Amount / 100, ParDecimals == 1 ? u"#,##0.0" : u"#,##0.00"), QString()};
}

// The way back from ParMirror: 125 for stock type "1" becomes 1,250,000. Zero is let through on
// the selling side because ComputeAmount replaces an empty amount there with the sellable one.
TParAmountVerdict TSingleInstrEntry::CheckParAmount(double Mirror, const QString& StockType,
                                                    const QString& DirectionSide) const
{
    const double factor = StockType == QLatin1String("1") ? 10000 : 100;
    const bool sellingNothing = DirectionSide == QLatin1String("2") && Mirror == 0;
    if (!sellingNothing && !(Mirror > 0))
        return {Refuse(word_ + QStringLiteral("数量必须大于0！")), 0};
    if (!sellingNothing && Mirror * factor > 2000000000.0)
        return {Refuse(word_ + QStringLiteral("数量不能大于20亿！")), 0};
    return {{}, Mirror * factor};
}

int TSingleInstrEntry::ParAmountDecimals(const QString& Direction, const QString& StockType)
{
    if (In(Direction, {"3", "4", "5", "6", "7", "8", "A", "B", "T", "U"}))
        return 2;
    return StockType == QLatin1String("1") ? 4 : 0;
}

// Keeps the incoming order. From 1, 2, 3, 4, 6, 8, b, account mode 1 leaves 1, 3, b; other modes
// leave 1, 3, 6, and for the pledge directions only 1, 3.
QStringList TSingleInstrEntry::PruneTargetTypes(const QStringList& Codes, const QString& Direction, int AccountMode)
{
    const bool pledge = In(Direction, {"T", "U"});
    QStringList kept;
    for (const QString& code : Codes) {
        if (code == (AccountMode == 1 ? QLatin1String("6") : QLatin1String("b")) || code == QLatin1String("2"))
            continue;
        if (pledge ? In(code, {"4", "5", "6", "7", "8", "9", "a"}) : In(code, {"4", "5", "7", "8", "9", "a"}))
            continue;
        kept << code;
    }
    return kept;
}

// Gives the caption with a colon for the label and without one for messages or titles; types not
// measured by a ratio get an empty default.
TSingleInstrEntry::TRatioCaption TSingleInstrEntry::RatioCaption(const QString& TargetType)
{
    static const QHash<QString, QString> kTexts{
        {QStringLiteral("3"), QStringLiteral("持仓比例")},     {QStringLiteral("4"), QStringLiteral("净值比例")},
        {QStringLiteral("6"), QStringLiteral("单元净值比例")}, {QStringLiteral("8"), QStringLiteral("可用标准券比例")},
        {QStringLiteral("b"), QStringLiteral("净值比例")},
    };
    const auto it = kTexts.constFind(TargetType.trimmed());
    if (it == kTexts.constEnd())
        return {};
    return {it.value() + QLatin1Char(':'), it.value()};
}

// Covers the directions whose default price is a constant; "B" on market "1" is priced from the
// bond and stays open.
bool TSingleInstrEntry::IsPriceFixed(const QString& Direction, const QString& Market)
{
    return In(Direction, {"A", "R", "S", "U", "T"}) || (Market == QLatin1String("2") && Direction == QLatin1String("B"));
}

void TSingleInstrEntry::FillInstruction(const TSingleInstrValues& V, IN_DAILYDIRECT& Head, IN_DAILYSTOCK& Row)
{
    Head.l_temp_no = V.TempNo;
    Head.l_fund_id = V.FundId;
    Head.l_basecombi_id = V.CombiId;
    Head.c_entrust_restrict = QStringLiteral("1");
    Head.c_instruction_type = QStringLiteral("1");
    Head.c_target_type = V.TargetType;
    // Ratios are entered in percent and stored as fractions, so 25 becomes 0.25. A type outside
    // these branches stores 0.
    if (V.TargetType == QLatin1String("1"))
        Head.en_target_value = V.Amount;
    else if (V.TargetType == QLatin1String("2"))
        Head.en_target_value = V.Balance;
    // "b" is a net-asset ratio like "4"; the back office reads it the same way.
    else if (In(V.TargetType, {"3", "4", "6", "8", "b"}))
        Head.en_target_value = V.Ratio / 100;
    else
        Head.en_target_value = 0;
    Head.l_begin_time = V.BeginTime;
    Head.l_end_time = V.EndTime;
    Head.l_begin_date = V.BeginDate;
    Head.l_end_date = V.EndDate;
    Head.c_instruction_level = QStringLiteral("0");
    Head.l_direct_operator = V.DirectOperator;
    Head.vc_summary = V.Summary;
    Head.l_settle_speed = 1;
    Head.c_judge_risk = QStringLiteral("1");
    Head.c_trade_reason = QStringLiteral("1");
    Head.c_busin_class = QStringLiteral("1");
    Head.l_operator_no = V.TraderShown ? V.TraderNo : 0;
    // The next-day mark is set only while no end date is shown; otherwise the date range alone is
    // sent.
    Head.c_nextday_trade = V.NextDay && !V.EndDateShown ? QStringLiteral("1") : QStringLiteral("0");
    Head.c_judge_availablebalance = V.JudgeBalance;
    Head.c_judge_availableamount = V.JudgeAmount;

    Row.vc_inter_code = V.InterCode;
    Row.c_entrust_direction = V.Direction;
    Row.l_amount = V.Amount;
    Row.en_balance = V.Balance;
    bool number = false;
    // An empty or unreadable text counts as 0 and gives price type "5"; "1,234.50" gives "1". The
    // typed text decides, not V.Price, which is stored separately and may be set even if nothing
    // was typed.
    const double typed = RemoveCommas(V.PriceText).toDouble(&number);
    Row.c_price_type = (number ? typed : 0) <= 0 ? QStringLiteral("5") : QStringLiteral("1");
    Row.en_price1 = V.Price;
    Row.en_interest = V.Interest;
    // Percent to fraction again: a yield of 3.25 is stored as 0.0325.
    Row.en_profit_ratio = V.IsBond ? V.BondYield / 100 : 0;
    Row.c_invest_type = QStringLiteral("1");
    // Copied from the head, so the head must be filled before the row.
    Row.l_basecombi_id = Head.l_basecombi_id;
    Row.l_fund_id = Head.l_fund_id;
    Row.c_market_no = V.Market;
}

void TSingleInstrEntry::FillRiskTrial(const TSingleInstrValues& V, IN_RISK& Risk)
{
    Risk.c_preinstruction_flag = QStringLiteral("0");
    Risk.l_fund_id = V.FundId;
    Risk.l_asset_id = V.AssetId;
    Risk.l_basecombi_id = V.CombiId;
    Risk.l_daily_instruction_no = 0;
    Risk.vc_inter_code = V.InterCode;
    Risk.c_entrust_direction = V.Direction;
    Risk.l_amount = V.Amount;
    Risk.en_price = V.Price;
    // Worked out without interest, unlike V.Balance for most directions; the interest travels in
    // its own field.
    Risk.en_balance = V.Amount * V.Price;
    Risk.l_daily_maxamount = 0;
    Risk.en_interest = V.Interest;
    Risk.vc_other_inter_code = QStringLiteral("0");
    Risk.c_risk_influence_flag = QStringLiteral("0");
    Risk.vc_stockholder_id = QStringLiteral(" ");
    Risk.l_batch_serial_no = 0;
    Risk.l_entrust_serial_no = 0;
    // The trial runs under the issuing operator, whereas FillInstruction puts the chosen trader in
    // the field of this name.
    Risk.l_operator_no = V.DirectOperator;
    Risk.l_company_no = V.CompanyNo;
    Risk.l_iswrite = 0;
    Risk.c_businflag = QStringLiteral("0");
    Risk.l_currency_date = V.ServerDate;
    Risk.l_backcurrency_date = V.ServerDate;
    Risk.l_rival_id = 0;
    Risk.c_busin_class = QStringLiteral("1");
    Risk.c_risk_type = QStringLiteral("2");
}

}  // namespace instructions
