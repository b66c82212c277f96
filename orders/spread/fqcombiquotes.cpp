// The basket's quotes: details in one call per list, pushes subscribed in one list call and
// applied in batches by the refresh timer.
#include "orders/spread/fqcombientrust.h"

#include "framework/data/common/gbktext.h"
#include "orders/combi/combibasketsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "orders/spread/fqcombicheck.h"
#include "quotes/hqinterface.h"
#include "quotes/hqpacket.h"
#include "quotes/hqstruct.h"

#include <QHash>
#include <QTimer>

namespace orders {

using combi::Text;

// Details comes back with one entry per requested pair and in the same order, so a caller can
// match them by index. When the call fails, the entries are default-constructed ones.
bool QueryQuoteDetails(int Kind, const std::vector<std::pair<QString, QString>>& MarketAndCodes,
                       std::vector<TOutHQDetail>& Details, QString& Error)
{
    Details.assign(MarketAndCodes.size(), TOutHQDetail());
    std::vector<TGetHqInput> requests;
    for (const auto& [market, code] : MarketAndCodes) {
        TGetHqInput r;
        r.c_market_no = market;
        r.vc_report_code = code;
        requests.push_back(r);
    }
    // An empty list counts as success and makes no call.
    if (requests.empty())
        return true;
    std::vector<std::unique_ptr<TOutHQDetail>> replies(requests.size());
    if (!GetHqDetail(Kind, requests, replies)) {
        Error = QStringLiteral("获取行情失败");
        return false;
    }
    // A reply row belongs to its market and code, wherever it stands: a row the reply lacks
    // leaves only its own line without prices.
    QHash<QString, const TOutHQDetail*> byCode;
    // The key joins market and code because the same code may exist in two markets: "1|000001" and
    // "2|000001" stay apart. The map holds plain pointers into replies, which must outlive it.
    for (const auto& d : replies)
        if (d)
            byCode.insert(d->MarketNo + QLatin1Char('|') + d->ReportCode, d.get());
    // value() gives null for an absent key, and the line then keeps the default detail assigned at
    // the top. Duplicate pairs each get their own copy.
    for (size_t i = 0; i < MarketAndCodes.size(); ++i)
        if (const TOutHQDetail* d = byCode.value(MarketAndCodes[i].first + QLatin1Char('|') + MarketAndCodes[i].second))
            Details[i] = *d;
    return true;
}

namespace {

QByteArray Entry(const RStockinfo* S)
{
    // An entry is seven bytes: the market's first character, then up to six of the code. A short
    // code such as "600" leaves the last three bytes zero, which keeps the fixed width by which
    // the entries are counted.
    QByteArray entry(7, '\0');
    const QByteArray market = QByteArray(S->Market ? S->Market : "");
    // Cut to six so that the loop below cannot write past the entry.
    const QByteArray report = QByteArray(S->ReportCode ? S->ReportCode : "").left(6);
    entry[0] = market.isEmpty() ? '\0' : market[0];
    for (int i = 0; i < report.size(); ++i)
        entry[1 + i] = report[i];
    return entry;
}

// The prices of a pushed quote: the futures record of a real-time reply, else the stock
// record of the extended one.
TBasketQuote PushedPrices(const TPayloadHQ& Q, bool RealTime)
{
    // Prices arrive as whole thousandths: 12340 reads as 12.34. The offsets differ between the two
    // records, so they cannot be shared.
    const auto p = [&Q](std::size_t at) { return double(Q.PayloadU32(at)) / 1000; };
    TBasketQuote q;
    if (RealTime) {
        q.Last = p(48);
        q.Bid1 = p(60);
        q.Ask1 = p(68);
        // Levels 3 and 5 stay 0 on this path.
        return q;
    }
    q.Last = p(56);
    q.Bid1 = p(68);
    q.Bid3 = p(84);
    q.Bid5 = p(100);
    q.Ask1 = p(108);
    q.Ask3 = p(124);
    q.Ask5 = p(140);
    return q;
}

}  // namespace

// Joins the entries without a separator, so the length divided by 7 is their number. A line whose
// security is not found is left out, and without the store the result is empty.
QByteArray TfrmFQCombiEntrust::QuoteEntries() const
{
    QByteArray entries;
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    auto& list = const_cast<TStrOrderList&>(LineList);
    list.Lock();
    for (int i = 0; i < list.GetCount(); ++i) {
        const auto* l = static_cast<const TCombiStockInfo*>(list.GetItem(i)->Item);
        if (const RStockinfo* s = stocks.get() ? stocks->GetStock(l->vc_inter_code) : nullptr)
            entries += Entry(s);
    }
    list.Unlock();
    return entries;
}

void TfrmFQCombiEntrust::SubscribeAllQuotes()
{
    if (!prices_->UseHQ || LineList.GetCount() == 0)
        return;
    const QByteArray entries = QuoteEntries();
    if (entries.isEmpty())
        return;
    try {
        SubscribeQuoteListEx(entries.constData(), int(entries.size() / 7), &callback_);
    } catch (const std::exception&) {
        // Without the quote library the prices stay those of the details.
        return;
    }
    // Set after the call, so a throw leaves the flag as it was and does not start the timer.
    subscribed_ = true;
    tmrRefreshHQ->start();
}

void TfrmFQCombiEntrust::UnsubscribeAllQuotes()
{
    // Stopped before the flag is tested, so the timer ends even when nothing was subscribed.
    tmrRefreshHQ->stop();
    if (!subscribed_)
        return;
    subscribed_ = false;
    // Rebuilt from the current lines, so this has to run while LineList still holds the lines that
    // were subscribed.
    const QByteArray entries = QuoteEntries();
    if (entries.isEmpty())
        return;
    try {
        UnsubscribeQuoteListEx(entries.constData(), int(entries.size() / 7), &callback_);
    } catch (const std::exception&) {
        // A library that went away pushes nothing more either.
    }
}

// Adds or drops the pushes of one security beside the list subscription. Dropping one leaves the
// timer and subscribed_ alone, since other lines may still be pushed.
void TfrmFQCombiEntrust::SubscribeOne(const QString& InterCode, bool On)
{
    if (!prices_->UseHQ || InterCode.isEmpty())
        return;
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks.get() ? stocks->GetStock(InterCode) : nullptr;
    if (!s)
        return;
    try {
        if (On) {
            if (HqSubAutoPush(Text(s->Market), Text(s->ReportCode), &callback_) >= 0) {
                subscribed_ = true;
                tmrRefreshHQ->start();
            }
        } else {
            HqUnSubAutoPush(Text(s->Market), Text(s->ReportCode), &callback_);
        }
    } catch (const std::exception&) {
        // As for the list subscriptions.
    }
}

void TfrmFQCombiEntrust::tmrRefreshHQTimer()
{
    if (destroying_)
        return;
    // The queued replies now belong to this method, so each way out from here has to release them.
    std::vector<TQueuedQuote> queued = callback_.TakeAll();
    if (queued.empty())
        return;
    // With no rows to apply them to, the pushes are dropped, not kept for a later pass.
    if (loading_ || !Qrybase->Active() || Qrybase->RecordCount() == 0) {
        for (TQueuedQuote& q : queued)
            TFutureStockHqCallBack::Free(q);
        return;
    }
    // Each push moves its row's state here; every row touched is written once at the end.
    struct TRowState {
        int rec = 0;
        QString interCode, direction, market, assetClass;
        double tick = 0, price = 0, last = 0, downLimit = 0, upLimit = 0;
        // wasStopped keeps the row's flag from before the batch. A suspension that begins and ends
        // within one batch therefore leaves memo and tick alone.
        bool stock = false, stopped = false, wasStopped = false;
    };
    const int codeColumn = ColumnOf(QStringLiteral("VC_INTER_CODE"));
    QHash<QString, int> rowOf;
    // Record numbers are stored from 1, so the 0 that value() gives for an unknown code can mean
    // "no row".
    for (int r = 0; r < Qrybase->RecordCount(); ++r)
        rowOf.insert(Qrybase->TextAt(r, codeColumn), r + 1);
    std::vector<TRowState> touched;
    // The pushed quote type and code words -> its row's state, or -1 for a push to skip; the
    // security and its row are looked up once per code and pass.
    QHash<quint64, int> stateOf;
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const auto stateFor = [&](const TPayloadHQ& H, bool RealTime) {
        // The type word sits at offset 4 in a real-time reply and at 8 in an extended one, with
        // the code two bytes after it.
        const std::size_t typeAt = RealTime ? 4 : 8;
        const quint16 type = H.PayloadU16(typeAt);
        // Bits 48 to 63 hold the type, bit 47 the reply form and bits 0 to 41 six code bytes of
        // seven bits each. The second code byte, for example, lands in bits 7 to 13; the mask
        // keeps neighbours from overlapping.
        quint64 key = quint64(type) << 48 | quint64(RealTime) << 47;
        if (const std::uint8_t* p = H.Payload())
            for (int i = 0; i < 6; ++i)
                key |= quint64(p[typeAt + 2 + std::size_t(i)] & 0x7f) << (7 * i);
        auto known = stateOf.constFind(key);
        if (known != stateOf.constEnd())
            return *known;
        int at = -1;
        const QString market = MarketTypeToMarketNo(type);
        const QString code = H.PayloadCode(typeAt + 2);
        const RStockinfo* s = stocks.get() ? stocks->GetStockByReport(market, code) : nullptr;
        const QString inter = s ? Text(s->InterCode) : QString();
        const bool stockLine = (market == QLatin1String("1") || market == QLatin1String("2")) && H.Kind() == hskStock;
        const bool futureLine = IsBasketFutureMarket(market) && H.Kind() == hskFutures;
        // A code in manualPrices_ gets 0 and is skipped as a whole: its row misses the last price
        // and the suspension change too, not just the order price.
        const int rec = inter.isEmpty() || manualPrices_.contains(inter) ? 0 : rowOf.value(inter);
        if (rec && (stockLine || futureLine)) {
            // The two reply forms of one security have different keys but must share one state, or
            // the row would be written twice from separate copies.
            for (size_t i = 0; i < touched.size() && at < 0; ++i)
                if (touched[i].rec == rec)
                    at = int(i);
            if (at < 0) {
                Qrybase->SetRecNo(rec);
                TRowState st;
                st.rec = rec;
                st.interCode = inter;
                st.direction = Str("C_ENTRUST_DIRECTION");
                st.market = Str("C_MARKET_NO");
                st.tick = Num("en_PriceInterval");
                st.price = Num("EN_ENTRUST_PRICE");
                st.last = Num("en_last_price");
                st.downLimit = Num("EN_DOWN_PRICE");
                st.upLimit = Num("EN_UP_PRICE");
                st.stock = stockLine;
                st.wasStopped = st.stopped = Str("C_STOP_FLAG") == QLatin1String("1");
                st.assetClass = Text(s->AssetClass);
                touched.push_back(st);
                at = int(touched.size()) - 1;
            }
        }
        // A -1 is remembered as well, so a security to skip is looked up once per key and batch.
        stateOf.insert(key, at);
        return at;
    };
    for (TQueuedQuote& entry : queued) {
        if (destroying_)
            break;
        const bool realTime = entry.ReplyType == 2561;
        // The holders give the replies back.
        TAutoPushHQ plain(entry.Release);
        TAutoPushHQEx extended(entry.Release);
        TPayloadHQ& holder = realTime ? static_cast<TPayloadHQ&>(plain) : static_cast<TPayloadHQ&>(extended);
        const bool ok = realTime ? plain.AssignReply(entry.Reply, entry.Length)
                                 : extended.AssignReply(entry.Reply, entry.Length);
        // Cleared whether or not the reply was accepted, so that the Free loop below does not
        // release it a second time.
        entry.Reply = nullptr;
        if (!ok)
            continue;
        const int at = stateFor(holder, realTime);
        if (at < 0)
            continue;
        TRowState& st = touched[size_t(at)];
        TBasketQuote q = PushedPrices(holder, realTime && holder.Kind() == hskFutures);
        // PushedPrices fills no limits, so the row's own are used; stock codes 8 and 9 would
        // otherwise price at 0.
        q.DownLimit = st.downLimit;
        q.UpLimit = st.upLimit;
        // A later push for the same row overwrites an earlier one, so the last in the queue
        // decides.
        st.price = CalcLinePrice(*prices_, {st.market, st.assetClass, st.direction}, st.tick, q);
        st.last = q.Last;
        // A real-time push says nothing here about suspension and leaves the known state.
        if (st.stock && !realTime)
            st.stopped = holder.PayloadU32(160) == 1;
    }
    // Entries handed to a holder have a null Reply by now; those left over after a break still
    // carry theirs.
    for (TQueuedQuote& q : queued)
        TFutureStockHqCallBack::Free(q);
    if (touched.empty())
        return;
    quoteRefresh_ = true;
    const QString keep = Str("VC_INTER_CODE");
    Qrybase->BeginUpdate();
    for (const TRowState& st : touched) {
        Qrybase->SetRecNo(st.rec);
        TCombiStockInfo* line = Line(st.interCode);
        Set("EN_ENTRUST_PRICE", st.price);
        if (line)
            line->en_price = st.price;
        // Acts on the change of state alone, so a row that stays suspended does not have its memo
        // and tick rewritten with each batch.
        if (st.stock && st.stopped && !st.wasStopped) {
            // Marked so that the end of the suspension finds the row again.
            Set("VC_MEMO", QStringLiteral("该证券已停牌。"));
            Set("C_STOP_FLAG", QStringLiteral("1"));
            SetRowTick(false);
        } else if (st.stock && !st.stopped && st.wasStopped) {
            Set("VC_MEMO", QString());
            QString memo;
            if (line) {
                line->StopFlag.clear();
                // Other objections to the line may still stand after the suspension, so it is
                // checked again before the row is ticked.
                CheckLine(*line);
                memo = line->Memo;
            }
            // C_STOP_FLAG stays set here, so the next extended push that reports trading leads to
            // another check.
            if (!memo.isEmpty()) {
                Set("VC_MEMO", memo);
                SetRowTick(false);
            } else {
                Set("C_STOP_FLAG", QString());
                SetRowTick(true);
            }
        }
        Set("en_last_price", st.last);
        // A futures balance scales with the contract multiple: 4000 x 2 lots x 300 = 2,400,000.
        // Without its line the multiple, and with it the balance, is 0.
        const double multiple = IsBasketFutureMarket(st.market) ? (line ? line->Multiple : 0) : 1;
        Set("EN_BALANCE", st.price * Num("L_ENTRUST_AMOUNT") * multiple);
        if (line)
            line->en_balance = Num("EN_BALANCE");
        PostRow();
    }
    if (const int r = FindRow(keep))
        Qrybase->SetRecNo(r);
    Qrybase->EndUpdate();
    quoteRefresh_ = false;
    // Once for the batch, after the touched rows are posted.
    RecountRows();
}

}  // namespace orders
