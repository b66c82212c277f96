/*
 * Answers the questions that come up while an order is filled in, checked and followed, mostly by
 * looking up one row of an in-memory table and reading its flags. Raw character columns go through
 * Text first, so the rules compare decoded strings. The buying test decides which side's price,
 * cap and rounding apply. Prices take one path: the market's quote record is reduced to a few
 * words, one is picked and divided by 1000, and the security row's last price stands in for a
 * zero. Between calls the only changing state is in the refresh timers.
 */
#include "orders/services/entrust/entrustsupport.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/business/k5public.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "orders/services/enable/enablepublic.h"
#include "quotes/hqinterface.h"
#include "quotes/hqpacket.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

namespace orders {

namespace {

// A null column reads as an empty string, so flag tests such as == "1" simply fail on it.
QString Text(const char* gbk)
{
    return gbk ? GbkDecode(gbk) : QString();
}

// Directions "5" and "6" take the stricter buy test in IsBuyingDirection and are valued by face
// value, not by price, in the balance functions.
bool IsRepo(const QString& Direction)
{
    return Direction == QLatin1String("5") || Direction == QLatin1String("6");
}

// Null when the cache has no such row, so each caller has to test the pointer before reading a
// column.
const RStockinfo* Security(const QString& InterCode)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    return stocks->GetStock(InterCode);
}

// The last resort of the price functions below. An unknown security gives 0, which a caller cannot
// tell from a row whose last price is 0.
double SecurityLastPrice(const QString& InterCode)
{
    const RStockinfo* s = Security(InterCode);
    return s ? s->LastPrice : 0;
}

bool IsHongKong(const QString& Market)
{
    return Market == QLatin1String("H");
}

// The words a price is chosen from, out of the market's record.
struct TQuoteWords {
    // Present tells a missing record from a record whose words are 0. The defaults are what a
    // caller gets without a quote: no price and a unit of 1.
    bool Present = false;
    std::uint32_t Last = 0, Buy1 = 0, Sell1 = 0;
    int Unit = 1;
};

// The order of the tests matters: the payload is read only once the pointer is set and a reply is
// attached. A first payload word of 0 counts as no quote.
bool HasQuote(const TPayloadHQ* record)
{
    return record && record->HasReply() && record->PayloadU16(0) != 0;
}

// Looks only at the record that belongs to the market, so the other pointer may be null or hold an
// unattached record.
TQuoteWords QuoteWords(const QString& Market, const TAutoPushHQEx* QuoteEx, const TAutoPushHQ* Quote)
{
    TQuoteWords w;
    if (IsHongKong(Market)) {
        if (HasQuote(Quote))
            w = {true, Quote->LastPrice(), Quote->BidPrice(), Quote->AskPrice(), 1};
    } else if (HasQuote(QuoteEx)) {
        // The values follow the field order Present, Last, Buy1, Sell1, Unit. Bid is buy 1 and ask
        // is sell 1; swapping them would propose buys at the bid.
        w = {true, QuoteEx->LastPrice(), QuoteEx->BidPrice(), QuoteEx->AskPrice(), int(QuoteEx->SharesPerLot())};
    }
    return w;
}

// Takes the getter as an argument so that operator and company numbers share one rule: a KwError,
// an empty text or one that is no number gives 0. Callers then look up row 0 and treat a missing
// row as no right or no flag.
int LoginNumber(void (*get)(QString&))
{
    QString no;
    try {
        get(no);
    } catch (const KwError&) {
        // No number yet reads as 0.
    }
    return no.toInt();
}

}  // namespace

// ----- directions -----

bool IsBuySide(const QString& Market, const QString& Direction)
{
    // A direction without a row answers false, so callers that only ask about buying handle it as
    // a sell.
    TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
    const REntrustDirection* d = dirs->GetDirection(Market, Direction);
    if (!d)
        return false;
    const QString buy = Text(d->BuyFlag);
    // Buy flag "1" is enough by itself. Buy flag "0" still buys while the second flag is, say, "0"
    // or empty, and stops buying when that flag is "1". Any other buy flag, an empty one included,
    // answers false.
    return buy == QLatin1String("1") || (buy == QLatin1String("0") && Text(d->SellFlag) != QLatin1String("1"));
}

// The repo case matters when both flags are "0": direction "5" is then not buying, while IsBuySide
// would answer true for the same row.
bool IsBuyingDirection(const QString& Market, const QString& Direction)
{
    if (!IsRepo(Direction))
        return IsBuySide(Market, Direction);
    TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
    const REntrustDirection* d = dirs->GetDirection(Market, Direction);
    return d && Text(d->BuyFlag) == QLatin1String("1");
}

// The order of the list decides which direction wins. One the table lacks counts as a sell and can
// be returned; an empty result means that every entry buys or that the list is empty.
QString FindFirstSellDirection(const QString& Market, const QStringList& Directions)
{
    for (const QString& d : Directions)
        if (!IsBuyingDirection(Market, d))
            return d;
    return QString();
}

// ----- prices -----

double GetQuotePrice(const QString& Market, const QString& InterCode, const TAutoPushHQEx* QuoteEx, const TAutoPushHQ* Quote,
                     int Kind, int& Unit)
{
    // Unit is written before the first return, so the caller has a usable value on every path. A
    // Kind outside the three cases leaves the word at 0 and so ends at the security row's price.
    const TQuoteWords w = QuoteWords(Market, QuoteEx, Quote);
    Unit = w.Unit;
    if (!w.Present)
        return SecurityLastPrice(InterCode);
    std::uint32_t word = 0;
    switch (Kind) {
    case qpkLast:
        word = w.Last;
        break;
    case qpkBuy1:
        word = w.Buy1;
        break;
    case qpkSell1:
        word = w.Sell1;
        break;
    default:
        break;
    }
    // The divisor is a double on purpose: word 12340 gives 12.34, while an integer division would
    // give 12.
    return word != 0 ? word / 1000.0 : SecurityLastPrice(InterCode);
}

double FetchEntrustDefaultPrice(int& RequestId, const QString& Market, const QString& Direction, const QString& InterCode,
                                int& Unit)
{
    // The request is spent whatever happens here, the library's failures included.
    struct TSpend {
        // Holds a reference to the caller's id and resets it in the destructor. That covers every
        // return and any exception, yet leaves the id readable for HqGetReply below.
        int& Id;
        ~TSpend() { Id = -999; }
    } spend{RequestId};

    // Set before the early returns, so a missing or unusable reply still leaves the caller with a
    // unit of 1.
    Unit = 1;
    void* reply = nullptr;
    // An id that is already spent (-999) or was never set skips the library. A second call with
    // the same variable therefore gives the security row's price, not the quote again.
    if (RequestId > 0) {
        try {
            reply = HqGetReply(RequestId, 0);
        } catch (const EHqException&) {
            // A failing library is treated like an answer that is not in: the price falls back to
            // the security row and no exception reaches the form.
            reply = nullptr;
        }
    }
    if (!reply)
        return SecurityLastPrice(InterCode);
    TAutoPushHQ plain;
    TAutoPushHQEx extended;
    // Only the record of this market is attached. QuoteWords below picks by the same market test,
    // so the unattached one is not read.
    const bool attached = IsHongKong(Market) ? plain.AssignReply(reply) : extended.AssignReply(reply);
    if (!attached)
        return SecurityLastPrice(InterCode);
    const TQuoteWords w = QuoteWords(Market, &extended, &plain);
    Unit = w.Unit;
    // A buy is proposed at the best offer, a sell at the best bid.
    std::uint32_t word = IsBuyingDirection(Market, Direction) ? w.Sell1 : w.Buy1;
    // One side of the book can be empty, for instance when nobody is selling. A buy with Sell1 0
    // and Last 9870 is then proposed at 9.87.
    if (word == 0)
        word = w.Last;
    return word != 0 ? word / 1000.0 : SecurityLastPrice(InterCode);
}

double FetchQuotePrice(const QString& Market, const QString& Code)
{
    double price = 0;
    try {
        price = GetRealTimePrice(Market, Code, 50);
    } catch (const EHqException&) {
        price = 0;
    }
    // Zero stands for no real-time price here, whether the query failed or answered 0, and both go
    // on to the history trend.
    if (!HqFloatEqual(price, 0))
        return price;
    return GetHisTrendPrice(Market, Code, 0);
}

int FetchTrendQuote(const QString& Market, const QString& Code, double& LastPrice, double& BuyPrice, double& SellPrice)
{
    // Cleared before the query, so the outputs hold zeros both on the -1 return and when the query
    // raises.
    LastPrice = BuyPrice = SellPrice = 0;
    TTrendHQ trend;
    if (!trend.AssignReply(HqQueryTrend(Market, Code, 0), Market, Code))
        return -1;
    const bool hongKong = IsHongKong(Market);
    // The cast matters for words with the top bit set: 0xFFFFFC18 is -1 for "H" but 4294966.296
    // for other markets.
    auto price = [hongKong](std::uint32_t word) { return hongKong ? std::int32_t(word) / 1000.0 : word / 1000.0; };
    LastPrice = price(trend.LastPrice());
    BuyPrice = price(trend.BidPrice());
    SellPrice = price(trend.AskPrice(hongKong));
    return 0;
}

// Note the argument order, divisor before value: (0, 4, 10) gives 2.5. Dividing by zero yields an
// infinity or NaN in floating point, which isfinite turns into the fallback, so (1, 0, 10) gives
// 1.
double DivideOrDefault(double Fallback, double Divisor, double Value)
{
    const double q = Value / Divisor;
    return std::isfinite(q) ? q : Fallback;
}

// Cuts towards zero: unit 100 makes 200 of 250 and -200 of -250. Unit must not be 0, or the result
// is NaN; RoundToTradeUnit tests for that before it calls.
double TruncToMultiple(double Unit, double Value)
{
    return Unit * std::trunc(Value / Unit);
}

// ----- amounts and balances -----

double RoundToTradeUnit(const QString& InterCode, const QString& Direction, double Amount, double Holding)
{
    const RStockinfo* s = Security(InterCode);
    if (!s)
        return 0;
    // The market comes from the security's own row, since the caller passes only the internal
    // code.
    const bool buying = IsBuyingDirection(Text(s->Market), Direction);
    if (!buying && FloatEqual(Amount, Holding))
        return Amount;  // the whole holding may be sold, odd lot and all
    // Also keeps a zero unit away from the division in TruncToMultiple.
    if (s->BuyUnit <= 0)
        return Amount;
    // The small addition makes up for binary rounding before the cut. With a unit of 100,
    // 299.9999999 becomes 300.0000099 and gives 300; without it the result would be 200. Amounts
    // below 10 get a finer nudge so that fractional units are not pushed up. A plain 250 still
    // gives 200.
    return TruncToMultiple(s->BuyUnit, Amount + (Amount >= 10 ? 1e-5 : 1e-9));
}

int GetSplitOrderCount(const QString& Market, const QString& StockType, const QString& Direction, double Amount)
{
    // 0 means that the question cannot be answered yet because an input is missing or negative; a
    // complete input without a cap gives 1.
    if (Market.isEmpty() || StockType.isEmpty() || Direction.isEmpty() || Amount < 0)
        return 0;
    TMemStoreRef<IStockType> types("StockType");
    const RStocktype* t = types->GetStockType(Market, StockType);
    if (!t || Text(t->CapFlag) != QLatin1String("1"))
        return 1;
    const double cap = IsBuyingDirection(Market, Direction) ? t->BuyCap : t->SellCap;
    const double perOrder = cap * t->CapMultiple;
    if (perOrder <= 0)
        return 1;
    // With a cap of 10 and a multiplier of 100000 an order holds 1000000, so 2500000 needs 3
    // orders. Taking off 1e-9 keeps a quotient such as 2.0000000001 at 2 rather than opening a
    // third order. An amount of 0 under a cap gives 0.
    return int(std::ceil(Amount / perOrder - 1e-9));
}

double CalcEntrustBalance(const QString& InterCode, const QString& Market, const QString& Direction, double Price,
                          double Amount)
{
    static const QString futuresMarkets = QStringLiteral("3479");
    // The length test is needed because contains also accepts an empty string and runs such as
    // "34".
    if (Market.size() == 1 && futuresMarkets.contains(Market)) {
        TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
        const RFuturesinfo* f = futures->GetFutures(InterCode);
        // Price 3500, amount 2 and multiplier 300 give 2100000. A contract the cache lacks counts
        // with a multiplier of 1.
        return Price * Amount * (f ? f->Multiple : 1);
    }
    // Price takes no part in a repo's balance: it is amount times the type's face value, and 0
    // when the security or its type is missing.
    if (IsRepo(Direction)) {
        const RStockinfo* s = Security(InterCode);
        TMemStoreRef<IStockType> types("StockType");
        const RStocktype* t = s ? types->GetStockType(Market, Text(s->StockType)) : nullptr;
        return Amount * (t ? t->FaceValue : 0);
    }
    return Price * Amount;
}

double CalcEntrustBalanceWithInterest(const QString& InterCode, const QString& Direction, double Amount, double Price)
{
    // Written as a negated comparison so that a NaN amount is refused too. A price of 0 passes.
    if (!(Amount > 0) || Price < 0)
        return 0;
    const RStockinfo* s = Security(InterCode);
    if (!s)
        return 0;
    // Stricter than CalcEntrustBalance: a repo whose type is not of kind "2" gives 0 here even if
    // it has a face value.
    if (IsRepo(Direction)) {
        TMemStoreRef<IStockType> types("StockType");
        const RStocktype* t = types->GetStockType(Text(s->Market), Text(s->StockType));
        return t && Text(t->Kind) == QLatin1String("2") ? Amount * t->FaceValue : 0;
    }
    double balance = Amount * Price;
    // Accrued interest is added per unit, and only when the bond row's flag is "1". 1000 units at
    // 101.5 with interest 0.8 give 101500 + 800 = 102300.
    if (Text(s->AssetClass) == QLatin1String("3")) {
        TMemStoreRef<IBondproperty> bonds("Bondproperty");
        const RBondproperty* b = bonds->GetBondProperty(InterCode);
        if (b && Text(b->InterestFlag) == QLatin1String("1"))
            balance += Amount * b->Interest;
    }
    return balance;
}

// ----- statuses -----

QString GetEntrustStatusName(const QString& Status)
{
    // Built once and kept. The codes are case-sensitive, and an unknown one gives an empty name.
    static const QHash<QString, QString> names = {
        {QStringLiteral("1"), QStringLiteral("未报")},       {QStringLiteral("2"), QStringLiteral("待报")},
        {QStringLiteral("3"), QStringLiteral("正报")},       {QStringLiteral("4"), QStringLiteral("已报")},
        {QStringLiteral("5"), QStringLiteral("废单")},       {QStringLiteral("6"), QStringLiteral("部成")},
        {QStringLiteral("7"), QStringLiteral("已成")},       {QStringLiteral("8"), QStringLiteral("部撤")},
        {QStringLiteral("9"), QStringLiteral("已撤")},       {QStringLiteral("a"), QStringLiteral("待撤")},
        {QStringLiteral("Z"), QStringLiteral("下达未确认")}, {QStringLiteral("Y"), QStringLiteral("撤销未确认")},
        {QStringLiteral("X"), QStringLiteral("下达拒绝")},   {QStringLiteral("W"), QStringLiteral("未审批")},
        {QStringLiteral("V"), QStringLiteral("审批拒绝")},   {QStringLiteral("U"), QStringLiteral("未分发")},
        {QStringLiteral("T"), QStringLiteral("分发拒绝")},   {QStringLiteral("S"), QStringLiteral("未委托")},
        {QStringLiteral("R"), QStringLiteral("部分委托")},   {QStringLiteral("Q"), QStringLiteral("全部委托")},
        {QStringLiteral("P"), QStringLiteral("全部成交")},   {QStringLiteral("O"), QStringLiteral("已撤销")},
    };
    return names.value(Status);
}

bool IsEntrustStatusOpen(const QString& Status)
{
    // Padding is removed first, so " 4" counts as open. The length test keeps out an empty status
    // and pairs such as "34", which contains would accept.
    const QString s = Status.trimmed();
    return s.size() == 1 && QStringLiteral("1346aZWUSRQ").contains(s);
}

// Keeps a late push from undoing a later state: with "7" in place a pushed "6" is refused, while
// "7" over "6" is taken. A new status without a rule of its own is accepted.
bool CanUpdateEntrustStatus(const QString& NewStatus, const QString& CurrentStatus)
{
    // False for an empty or longer current status, so such a status blocks none of the pushes
    // tested against a set below.
    auto currentIn = [&](const char* set) {
        return CurrentStatus.size() == 1 && QString::fromLatin1(set).contains(CurrentStatus);
    };
    if (NewStatus == QLatin1String("1"))
        return CurrentStatus == QLatin1String("1");
    if (NewStatus == QLatin1String("4"))
        return !currentIn("56789");
    if (NewStatus == QLatin1String("a"))
        return !currentIn("897YO");
    if (NewStatus == QLatin1String("6"))
        return !currentIn("789");
    if (NewStatus == QLatin1String("7"))
        return !currentIn("89a");
    return true;
}

// ----- accounts, operator and company -----

bool GetFundChannelAndHolder(int FundId, const QString& Market, const QString& ExtraKey, TFundChannelAndHolder& Out)
{
    Q_UNUSED(ExtraKey);
    // Cleared first, so a failed lookup cannot leave values of the fund asked about before.
    Out = TFundChannelAndHolder();
    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* f = funds->GetFund(FundId);
    if (!f)
        return false;
    // Both halves are looked up, so that a caller can tell which of them is missing.
    TMemStoreRef<IBrokerchannel> channels("Brokerchannel");
    if (const RBrokerchannel* c = channels->GetChannel(f->BrokerChannel)) {
        Out.ChannelNo = Text(c->ChannelNo);
        Out.BrokerNo = Text(c->BrokerNo);
    }
    TMemStoreRef<IEntrustStockHolder> holders("Entruststockholder");
    if (const REntrustStockHolder* h = holders->GetStockHolder(FundId, Market)) {
        Out.StockholderId = Text(h->StockholderId);
        Out.Seat = Text(h->SeatId);
    }
    // Broker number and seat may still be empty when the answer is true.
    return !Out.ChannelNo.isEmpty() && !Out.StockholderId.isEmpty();
}

// The cache lists all holders of the market as texts split by "|"; item 3 is matched with the fund
// and item 0 returned. With fund 12, "A1|x|y|12" gives "A1". The first match in the cache's order
// wins.
QString GetFirstStockholder(const QString& Market, int FundId)
{
    TMemStoreRef<IEntrustStockHolder> holders("Entruststockholder");
    QStringList items;
    holders->FillStockholders(items, Market, QStringLiteral(","), QString());
    const QString fund = QString::number(FundId);
    for (const QString& item : items)
        if (GetSeparatedItem(item, 3, QLatin1Char('|')) == fund)
            return GetSeparatedItem(item, 0, QLatin1Char('|'));
    return QString();
}

QString GetFirstTradeSeat(const QString& StockholderId, const QString& Market, int FundId)
{
    Q_UNUSED(FundId);  // an account belongs to one fund
    TMemStoreRef<ITradeseat> seats("Tradeseat");
    QStringList items;
    seats->FillSeats(items, StockholderId, QStringLiteral(","), QString(), Market);
    // The list is tested first because first() must not be called on an empty one.
    return items.isEmpty() ? QString() : GetSeparatedItem(items.first(), 0, QLatin1Char('|'));
}

// Without a login the number is 0, and a missing operator row answers false, so the flag has to be
// found to grant anything.
bool IsTraderOperator()
{
    TMemStoreRef<IOperator> ops("Operator");
    const ROperator* o = ops->GetOperator(LoginNumber(GetOperatorNo));
    return o && Text(o->TraderFlag) == QLatin1String("1");
}

bool HasFreeEntrustRight()
{
    TMemStoreRef<IOperator> ops("Operator");
    const ROperator* o = ops->GetOperator(LoginNumber(GetOperatorNo));
    return o && Text(o->FreeEntrustFlag) == QLatin1String("1");
}

QString GetCompanyFlag()
{
    TMemStoreRef<ICompanyinfo> companies("Companyinfo");
    const RCompanyinfo* c = companies->GetCompany(LoginNumber(GetCompanyNo));
    return c ? Text(c->CompanyFlag) : QString();
}

// Both outputs are set on every path. A flag that is neither "0" nor "1", or a missing row, takes
// a default: "0" for FlagB, and for FlagA "1" when Business is "1" or "2", else "0".
void GetDealConfigFlags(const QString& Business, const QString& Market, const QString& Class, QString& FlagA, QString& FlagB)
{
    TMemStoreRef<IBusinessDealConfig> configs("BusinessDealConfig");
    const RBusinessDealConfig* c = configs->GetConfig(Business, Market, Class);
    const QString a = c ? Text(c->Flag1) : QString();
    const QString b = c ? Text(c->Flag2) : QString();
    auto isFlag = [](const QString& f) { return f == QLatin1String("0") || f == QLatin1String("1"); };
    FlagB = isFlag(b) ? b : QStringLiteral("0");
    if (isFlag(a))
        FlagA = a;
    else
        FlagA = Business == QLatin1String("1") || Business == QLatin1String("2") ? QStringLiteral("1") : QStringLiteral("0");
}

// Class "3" becomes "4"; any other input, an empty one included, becomes "2".
QString MapAssetClassCode(const QString& Class)
{
    return Class == QLatin1String("3") ? QStringLiteral("4") : QStringLiteral("2");
}

int GetServiceFeeType(int CompanyNo)
{
    TKWQuery q;
    q.SetQueryName(QStringLiteral("Query_GetSvrTechFeeType"));
    q.SetQueryCondition(QStringLiteral("l_company_no=") + QString::number(CompanyNo));
    // Set before Open, as the rows are read right after it.
    q.SetSyncReq(true);
    q.Open();
    if (q.IsEmpty())
        return 0;
    q.Last();
    return int(q.FieldByName(QStringLiteral("c_serfee_type")).AsInteger());
}

// ----- market timing and the rest -----

bool IsMarketDayOver(const QString& Market, int FundId)
{
    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* f = funds->GetFund(FundId);
    // A fund the cache lacks gets business date 0, which lies before any real date and so answers
    // true below.
    const int business = f ? f->BusinessDate : 0;
    const int today = GetMarketDate(Market);
    if (business < today)
        return true;
    if (business != today)
        return false;
    TMemStoreRef<IMarketinfo> markets("Marketinfo");
    const RMarketinfo* m = markets->GetMarket(Market);
    if (!m)
        return false;
    const int now = GetMarketTime(Market);
    // Past both the second and the third close. With closes 150000 and 0 (no third session) the
    // day is over from 150001; with a third close of 153000 only from 153001.
    return now > m->Sessions[3] && now > m->Sessions[5];
}

// Merges the markets into one widest day. First closes 113000 and 120000 and second closes 150000
// and 160000 give 120000 and 160000: 114500 and 155000 are then inside, 123000 and 163000 outside.
// The moments of opening and closing count as inside. An empty list answers false.
bool IsOutsideTradingHoursOf(const std::vector<TMarketHours>& Markets)
{
    // Earliest opens and latest closes over the markets; a missing third session never opens.
    int opens[3] = {0, 0, 0};
    int closes[3] = {0, 0, 0};
    bool haveOpen[3] = {false, false, false};
    bool haveClose[3] = {false, false, false};
    int now = 0;
    for (const TMarketHours& m : Markets) {
        // The furthest clock among the markets stands for all of them.
        now = qMax(now, m.Now);
        for (int s = 0; s < 3; ++s) {
            const int open = m.Sessions[size_t(2 * s)];
            const int close = m.Sessions[size_t(2 * s + 1)];
            // The have flags are needed because the arrays start at 0: a plain minimum would stay
            // there. Zero times mark absent sessions and are skipped.
            if (open != 0 && (!haveOpen[s] || open < opens[s])) {
                opens[s] = open;
                haveOpen[s] = true;
            }
            if (close != 0 && (!haveClose[s] || close > closes[s])) {
                closes[s] = close;
                haveClose[s] = true;
            }
        }
    }
    // With both ends at 235959 the time after the second close stays outside up to the end of the
    // day.
    if (!haveOpen[2])
        opens[2] = 235959;
    if (!haveClose[2])
        closes[2] = 235959;
    return now < opens[0] || (closes[0] < now && now < opens[1]) || (closes[1] < now && now < opens[2]) || now > closes[2];
}

bool IsOutsideTradingHours()
{
    TMemStoreRef<ICompanyinfo> companies("Companyinfo");
    const RCompanyinfo* company = companies.get() ? companies->GetCompany(LoginNumber(GetCompanyNo)) : nullptr;
    // Split into whole codes, so looking for "1" does not hit an entry such as "12".
    const QStringList traded = company ? Text(company->Markets).split(QLatin1Char(','), Qt::SkipEmptyParts) : QStringList();
    TMemStoreRef<IMarketinfo> markets("Marketinfo");
    std::vector<TMarketHours> hours;
    for (const char* code : {"1", "2", "H"}) {
        const QString market = QString::fromLatin1(code);
        // A market the company does not trade keeps nobody's desk open.
        if (!markets.get() || !traded.contains(market))
            continue;
        const RMarketinfo* m = markets->GetMarket(market);
        if (!m)
            continue;
        TMarketHours h;
        for (size_t i = 0; i < 6; ++i)
            h.Sessions[i] = m->Sessions[i];
        // Each market is asked for its own time; the merge then takes the latest.
        h.Now = GetMarketTime(market);
        hours.push_back(h);
    }
    return IsOutsideTradingHoursOf(hours);
}

TRefreshTimer::TRefreshTimer(Clock clock)
    : clock_(clock ? std::move(clock) : Clock([] {
          // The default is the steady clock, so setting the system time neither triggers nor
          // delays a refresh. It is wrapped in Clock because both branches of the conditional need
          // one type.
          return std::int64_t(
              std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                  .count());
      }))
{
}

bool TRefreshTimer::IsRefreshTimeDue()
{
    const std::int64_t now = clock_();
    // Exactly 300000 ms is not yet due, 300001 is. started_ is needed since a clock that begins
    // near 0 would otherwise make the first call false.
    if (started_ && now - last_ <= IntervalMs)
        return false;
    started_ = true;
    // Moved only when the answer is true, so frequent asking does not put the refresh off.
    last_ = now;
    return true;
}

// All callers share this one timer: a true given to one starts the interval again for the others.
// The mutex keeps two threads from both getting the same true.
bool IsRefreshTimeDue()
{
    static std::mutex lock;
    static TRefreshTimer timer;
    std::lock_guard<std::mutex> g(lock);
    return timer.IsRefreshTimeDue();
}

bool IsStockAllowed(const QString& InterCode, const QString& Kinds)
{
    const RStockinfo* s = Security(InterCode);
    // An unknown security is allowed. Kinds "1", "2", "3" or a run such as "12" skip the type
    // check; the empty test comes first because contains accepts an empty string.
    if (!s || (!Kinds.isEmpty() && QStringLiteral("123").contains(Kinds)))
        return true;
    const QString type = Text(s->StockType);
    // Only market "1" has refused types, and their letters are case-sensitive.
    if (Text(s->Market) == QLatin1String("1") && type.size() == 1 && QStringLiteral("hJBaCQd").contains(type))
        return false;
    return true;
}

QString SecurityStockType(const QString& InterCode)
{
    const RStockinfo* s = Security(InterCode);
    return s ? Text(s->StockType).trimmed() : QString();
}

QString StockTypeName(const QString& Market, const QString& Type)
{
    TMemStoreRef<IStockType> types("StockType");
    const RStocktype* t = types->GetStockType(Market, Type);
    return t ? Text(t->Name).trimmed() : Type;
}

QString GetVoteTypeName(int Kind)
{
    switch (Kind) {
    case 1:
        return QStringLiteral("赞成");
    case 2:
        return QStringLiteral("反对");
    case 3:
        return QStringLiteral("弃权");
    default:
        // A kind without a name is written as its number, which ParseVoteTypeName reads back, so 7
        // survives the round trip.
        return QString::number(Kind);
    }
}

int ParseVoteTypeName(const QString& Text)
{
    if (Text == QStringLiteral("赞成"))
        return 1;
    if (Text == QStringLiteral("反对"))
        return 2;
    if (Text == QStringLiteral("弃权"))
        return 3;
    // Grouping commas are dropped, so "1,200" gives 1200; a text that is no number gives 0.
    return QString(Text).remove(QLatin1Char(',')).trimmed().toInt();
}

QString MakeUniqueKey()
{
    // The clock is read once, so the date and time parts belong to the same instant.
    const QDateTime t = QDateTime::currentDateTimeUtc();
    const QDate d = t.date();
    const QTime h = t.time();
    const auto thread = std::hash<std::thread::id>()(std::this_thread::get_id());
    QString key = QString::number(quint64(thread)) + QLatin1Char('_');
    // The parts are not padded, so 5 January 2024 starts as 202415. The key can only be compared
    // as a whole, not sorted by time or taken apart.
    for (int part : {d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second(), h.msec()})
        key += QString::number(part);
    return key + QString::number(QRandomGenerator::global()->bounded(10000));
}

bool ConfirmWithdrawAll()
{
    return ShowYesNoBox(1, QStringLiteral("确定撤销所有委托？"), QStringLiteral("撤销所有委托"), false);
}

void AssignSingleEntrust(const TIN_SINGLE_ENTRUST& Source, TIN_SINGLE_ENTRUST& Target)
{
    // The six fields that belong to the target are saved, the whole object is copied, and they are
    // put back. A field added to the class is therefore copied from Source unless it joins both
    // the save and the restore list.
    const QString mac = Target.vc_mac, ip = Target.vc_ip_address;
    const QString rivalSeat = Target.vc_rival_seat, engaged = Target.vc_engaged_no;
    const int adventNo = Target.l_advent_no, adventModify = Target.l_advent_modify;
    Target = Source;
    Target.vc_mac = mac;
    Target.vc_ip_address = ip;
    Target.vc_rival_seat = rivalSeat;
    Target.vc_engaged_no = engaged;
    Target.l_advent_no = adventNo;
    Target.l_advent_modify = adventModify;
}

bool CheckEnableBalanceAndWarn(const QString& Market, int FundId, int AssetId, const QString& Currency, double& T0Balance,
                               double& TNBalance, bool ShowWarning)
{
    QString error;
    // The error text is the only sign of failure. ShowWarning decides whether it is shown, not
    // what is returned.
    GetEntrustEnableBalances(Market, FundId, AssetId, Currency, T0Balance, TNBalance, error);
    if (error.isEmpty())
        return true;
    if (ShowWarning)
        ShowMessageBox(error, QStringLiteral("提示"));
    return false;
}

bool CheckEnableAmountAndWarn(int CombiId, const QString& InterCode, const QString& StockholderId, const QString& Seat,
                              const QString& Direction, double& T0Amount, double& TNAmount, bool ShowWarning)
{
    QString error;
    // Same contract as the balance check: an empty error text means success, and the two amounts
    // are left as the call set them.
    GetEntrustEnableAmounts(CombiId, InterCode, StockholderId, Seat, Direction, T0Amount, TNAmount, error);
    if (error.isEmpty())
        return true;
    if (ShowWarning)
        ShowMessageBox(error, QStringLiteral("提示"));
    return false;
}

}  // namespace orders
