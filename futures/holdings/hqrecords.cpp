/*
 * Turns quote replies into RQHRealTime records and brings them to a pane by two routes; it also
 * keeps the operator's contract list on disk and formats position text. Pushed replies enter
 * through THqCallBack::OnHqData, are decoded and wait in a mutex-guarded queue until TakeAll
 * empties it. First quotes are requested in batches by FetchQuotesAsync, which THqLoadThread runs
 * in the background before handing the results over on its owner's thread. Both routes read the
 * same 24 words at the same offsets, but the load thread leaves its prices in thousandths.
 */
#include "futures/holdings/hqrecords.h"

#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "futures/holdings/futureholdings.h"
#include "quotes/hqinterface.h"
#include "quotes/hqpacket.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>

namespace futures {

// Pushed and fetched quotes are both scaled by this one list, so a change to it alters both. A
// slot that is not listed passes through as the raw word.
bool IsQuotePriceSlot(int Slot)
{
    static constexpr int kPrices[] = {0, 1, 2, 3, 6, 8, 10, 11, 12, 13, 14, 15, 16, 23};
    return std::find(std::begin(kPrices), std::end(kPrices), Slot) != std::end(kPrices);
}

// "IF2403" gives 2403 from the digits, then 70 * 10000 for F and 73 * 1000000 for I: 73702403.
// Other characters, small letters included, add nothing and do not move the weight, so "m2405" and
// "a2405" share the key 2405. A match of keys therefore has to be confirmed by comparing the
// codes.
int QuoteCodeKey(const QString& Code)
{
    // 32-bit wrap-around, as the keys were always computed
    std::uint32_t key = 0, weight = 1;
    for (qsizetype i = Code.size() - 1; i >= 0; --i) {
        const QChar c = Code.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            key += std::uint32_t(c.unicode() - '0') * weight;
            weight *= 10;
        } else if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            key += std::uint32_t(c.unicode()) * weight;
            weight *= 100;
        }
    }
    return std::int32_t(key);
}

// High is the last valid index, so an empty array is passed as -1: the loop is skipped and Index
// becomes 0. For {10, 20, 40} and key 30 the search ends with lo = 2, the place where an insert
// keeps the order.
bool FindSortedKey(const std::vector<int>& Keys, int High, int Key, int& Index)
{
    int lo = 0, hi = High;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (Keys[size_t(mid)] == Key) {
            Index = mid;
            return true;
        }
        if (Keys[size_t(mid)] < Key)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    Index = lo;
    return false;
}

// The caller must hold the lock that guards Queue; SetActive does so.
void KeepLatest(std::vector<RQHRealTime>& Queue)
{
    // keys sorted, each with the codes kept under it (codes may share a key)
    std::vector<int> keys;
    std::vector<QStringList> codes;
    std::vector<RQHRealTime> kept;
    // Walking from the back meets the newest record of a code first, so any later meeting of the
    // same code is an older one and is dropped.
    for (auto it = Queue.rbegin(); it != Queue.rend(); ++it) {
        int at = 0;
        if (FindSortedKey(keys, int(keys.size()) - 1, it->key, at)) {
            if (codes[size_t(at)].contains(it->code))
                continue;
            codes[size_t(at)] << it->code;
        } else {
            // Both vectors get their insert at the same index; the codes of a key are found by its
            // position, so the two must stay parallel.
            keys.insert(keys.begin() + at, it->key);
            codes.insert(codes.begin() + at, QStringList{it->code});
        }
        kept.push_back(std::move(*it));
    }
    Queue = std::move(kept);
}

bool DecodeFutureQuote(void* Reply, int Length, RQHRealTime& Record)
{
    // This branch is the one place where the function frees Reply itself; past it the buffer has
    // been handed to q. Record is written only after every check has passed, so a false result
    // leaves it as it was.
    if (GetHqReplyType(Reply) != 2561) {
        if (Reply)
            HqFreeBuffer(Reply);
        return false;
    }
    TAutoPushHQ q;
    if (!q.AssignReply(Reply, Length) || q.Kind() != hskFutures)
        return false;
    Record.code = q.Code();
    Record.market = MarketTypeToMarketNo(q.MarketType());
    for (int i = 0; i < 24; ++i) {
        // Word i lies at byte 36 + 4 * i, so slot 23 is read at byte 128. A price word of 3512400
        // becomes 3512.4.
        const double word = q.PayloadU32(36 + 4 * size_t(i));
        Record.v[size_t(i)] = IsQuotePriceSlot(i) ? word / 1000.0 : word;
    }
    Record.key = QuoteCodeKey(Record.code);
    return true;
}

// ---- the callback -----------------------------------------------------------------------------

std::int32_t THqCallBack::QueryInterface(const void*, void** object)
{
    // Every interface is refused: the caller's pointer is cleared and no reference is added, so
    // there is nothing to release afterwards.
    if (object)
        *object = nullptr;
    return -1;
}

std::uint32_t THqCallBack::Release()
{
    // The count starts at 1 for the creator, and the private destructor leaves this as the way to
    // end the object. The result is kept in a local because refs_ may not be read after the
    // delete.
    const std::uint32_t left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

void THqCallBack::OnHqData(std::int32_t, std::int32_t, void* reply, std::int32_t length)
{
    // Set for any reply, even one that does not decode as a futures quote. Decoding then runs
    // outside the lock, which Push takes just for the append.
    received_ = true;
    RQHRealTime r;
    if (DecodeFutureQuote(reply, length, r))
        Push(std::move(r));
}

void THqCallBack::Push(RQHRealTime Record)
{
    // The mutex is not recursive: code that already holds Lock() must work on Queue() directly and
    // not call Push, SetActive or TakeAll.
    const std::lock_guard<std::mutex> hold(lock_);
    queue_.push_back(std::move(Record));
}

void THqCallBack::SetActive(bool On)
{
    const std::lock_guard<std::mutex> hold(lock_);
    // A repeated call with the same state does nothing, so the queue is collapsed only on the
    // change from inactive to active. Push does not look at active_, so records also pile up while
    // it is off.
    if (On == active_)
        return;
    active_ = On;
    if (On)
        KeepLatest(queue_);
}

std::vector<RQHRealTime> THqCallBack::TakeAll()
{
    const std::lock_guard<std::mutex> hold(lock_);
    std::vector<RQHRealTime> out;
    // The swap keeps the lock for a moment only; the taker then works through the records without
    // holding up Push.
    out.swap(queue_);
    return out;
}

// ---- bulk loading -----------------------------------------------------------------------------

std::vector<RQHRealTime> FetchQuotesAsync(const std::vector<std::pair<QString, QString>>& Items, bool Divide,
                                          const std::function<void(int)>& OnBatch, int Batch,
                                          const std::function<bool()>& Stop)
{
    std::vector<RQHRealTime> out;
    // The item index travels with the request because failed requests leave gaps. For the same
    // reason the result can be shorter than Items, and readers must match by market and code, not
    // by position.
    std::vector<std::pair<int, size_t>> pending;  // request, item
    const auto collect = [&] {
        if (pending.empty())
            return;
        if (OnBatch)
            OnBatch(int(pending.size()));
        for (const auto& [request, item] : pending) {
            // a closing owner waits for no more replies
            if (Stop && Stop())
                break;
            try {
                void* reply = HqGetReply(request, 2000);
                TAutoPushHQ q;
                if (!reply || !q.AssignReply(reply))
                    continue;
                RQHRealTime r;
                // Code and market come from the request rather than from the reply, and unlike
                // DecodeFutureQuote the kind of security is not checked.
                r.code = Items[item].second;
                r.market = Items[item].first;
                for (int i = 0; i < 24; ++i) {
                    const double word = q.PayloadU32(36 + 4 * size_t(i));
                    r.v[size_t(i)] = Divide && IsQuotePriceSlot(i) ? word / 1000.0 : word;
                }
                r.key = QuoteCodeKey(r.code);
                out.push_back(std::move(r));
            } catch (const KwError&) {
                // a reply that cannot be taken is skipped
            }
        }
        pending.clear();
    };
    for (size_t i = 0; i < Items.size(); ++i) {
        // a closing owner stops the load between batches
        if (pending.empty() && Stop && Stop())
            return out;
        try {
            const int request = HqQueryAsynRealTime(Items[i].first, Items[i].second);
            if (request > 0)
                pending.emplace_back(request, i);
        } catch (const KwError&) {
            continue;
        }
        // With 120 accepted requests and a Batch of 50, replies are collected after the 50th and
        // the 100th; the call after the loop takes the last 20.
        if (int(pending.size()) >= Batch)
            collect();
    }
    collect();
    return out;
}

THqLoadThread::~THqLoadThread()
{
    // The thread must have ended before its members go, since run() uses them, and Qt does not
    // allow a running QThread to be destroyed.
    Stop();
}

// Meant for the owner's thread: the queued handover runs there too, so it either finished before
// this call or finds closed set. Waiting here does not deadlock with run(), whose own wait ends
// once interruption is requested.
void THqLoadThread::Stop()
{
    // Results handed over after this are dropped; the thread ends between requests.
    handover_->closed = true;
    requestInterruption();
    wait();
}

void THqLoadThread::SetOwnerWindow(QObject* Owner, std::function<void(THqLoadThread*, int)> OnResult)
{
    // These are plain fields that run() reads without a lock, so the receiver, like the items, has
    // to be set before the thread starts.
    owner_ = Owner;
    handover_->onResult = std::move(OnResult);
}

void THqLoadThread::run()
{
    results_ = FetchQuotesAsync(items_, false, {}, 50, [this] { return isInterruptionRequested(); });
    // the load thread's records keep the twelve slots its owners read, undivided
    static constexpr int kKept[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 15, 16};
    // Slots 5, 11 to 14 and 17 to 23 are zeroed, so a 0 there means "not kept" and not a quoted
    // zero.
    for (RQHRealTime& r : results_)
        for (int i = 0; i < 24; ++i)
            if (std::find(std::begin(kKept), std::end(kKept), i) == std::end(kKept))
                r.v[size_t(i)] = 0;
    if (!owner_ || !handover_->onResult || isInterruptionRequested())
        return;
    // The owner reads the results on its thread while this one waits; an owner that closes in
    // the meantime stops the wait instead of being called.
    const std::shared_ptr<THandover> h = handover_;
    const int n = int(results_.size());
    // The call captures the handover by shared pointer, so it can still read closed after the
    // thread object is gone, and it touches this only when closed is not set. The owner's thread
    // needs a running event loop for the call to arrive.
    QMetaObject::invokeMethod(
        owner_,
        [h, this, n] {
            if (!h->closed)
                h->onResult(this, n);
            h->done.release();
        },
        Qt::QueuedConnection);
    // Results must stay alive while the owner reads them, hence the wait. It polls every 20 ms
    // because done may never be released, for example when the owner is destroyed and Qt drops the
    // queued call.
    while (!h->done.tryAcquire(1, 20))
        if (isInterruptionRequested())
            return;
}

void CopyHqEntrData(RHqEntrData& Target, const RHqEntrData& Source)
{
    Target.vc_inter_code = Source.vc_inter_code;
    Target.en_last_price = Source.en_last_price;
    Target.en_buy_price1 = Source.en_buy_price1;
    Target.en_sale_price1 = Source.en_sale_price1;
    Target.en_pre_settlement_price = Source.en_pre_settlement_price;
    Target.en_uplimited_price = Source.en_uplimited_price;
    Target.en_downlimited_price = Source.en_downlimited_price;
}

void CopyHoldEntrData(RHqEntrData& Target, const RStockHoldData& Source)
{
    Target.vc_inter_code = Source.vc_inter_code;
    Target.en_last_price = Source.en_last_price;
    Target.en_buy_price1 = Source.en_buy_price1;
    Target.en_sale_price1 = Source.en_sale_price1;
    // The one field whose names differ: the holding's en_pre_price fills the previous settlement
    // price.
    Target.en_pre_settlement_price = Source.en_pre_price;
    Target.en_uplimited_price = Source.en_uplimited_price;
    Target.en_downlimited_price = Source.en_downlimited_price;
}

// ---- the self-selected contracts file ---------------------------------------------------------

QString SelfStockFilePath()
{
    return ProgramDir() + QStringLiteral("/config/layout/selectstock.ini");
}

QString SelfStockSection(const QString& OperatorNo)
{
    // Operators share one file and are told apart by this section name; with another prefix, lists
    // already saved would no longer be found.
    return QStringLiteral("TfrmSelectStock_selfstock_") + OperatorNo;
}

namespace {

bool WholeNumber(const QString& Text, int& Value)
{
    bool ok = false;
    // Surrounding blanks are accepted, but an empty text or "1.5" fails and leaves Value at 0.
    Value = Text.trimmed().toInt(&ok);
    return ok;
}

QString Shortest(double Value)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as "0.3", and 3512.40
    // as "3512.4".
    return QString::number(Value, 'g', 15);
}

}  // namespace

bool ParseSelfStockValue(const QString& Value, TSelfStockEntry& Entry, QString* Error)
{
    const QStringList p = Value.split(QLatin1Char('|'));
    // Entry is reset before any check, so after a false result it holds defaults or a partly read
    // line and must not be used.
    Entry = TSelfStockEntry{};
    Entry.code = p.value(0).trimmed();
    const auto fail = [&](const QString& why) {
        if (Error)
            *Error = why;
        return false;
    };
    if (Entry.code.isEmpty())
        return fail(QStringLiteral("no contract"));
    // Seven pieces are the minimum; "IF2403|1|3500|2|3400||1" parses with saleAmount and offset
    // left at 0. A piece that is present but empty is not the same as a missing one: a further "|"
    // at the end makes eight pieces, and the empty eighth fails.
    if (p.size() < 7)
        return fail(QStringLiteral("no default amount"));
    Entry.dir1 = int(StrToIntNoComma(p.value(1)));
    Entry.price1 = StrToFloatNoComma(p.value(2));
    Entry.dir2 = int(StrToIntNoComma(p.value(3)));
    Entry.price2 = StrToFloatNoComma(p.value(4));
    Entry.hotKey = p.value(5).trimmed();
    if (!WholeNumber(p.value(6), Entry.defaultAmount))
        return fail(QStringLiteral("default amount '%1' is no whole number").arg(p.value(6)));
    if (p.size() > 7 && !WholeNumber(p.value(7), Entry.saleAmount))
        return fail(QStringLiteral("sale amount '%1' is no whole number").arg(p.value(7)));
    if (p.size() > 8 && !WholeNumber(p.value(8), Entry.offset))
        return fail(QStringLiteral("level '%1' is no whole number").arg(p.value(8)));
    return true;
}

QString FormatSelfStockValue(const TSelfStockEntry& e)
{
    // The order must mirror ParseSelfStockValue, which reads by position. Nothing escapes the
    // separator, so neither code nor hotKey may contain "|".
    return QStringList{e.code,
                       QString::number(e.dir1),
                       Shortest(e.price1),
                       QString::number(e.dir2),
                       Shortest(e.price2),
                       e.hotKey,
                       QString::number(e.defaultAmount),
                       QString::number(e.saleAmount),
                       QString::number(e.offset)}
        .join(QLatin1Char('|'));
}

std::vector<TSelfStockEntry> ReadSelfStocks(const QString& OperatorNo)
{
    std::vector<TSelfStockEntry> out;
    const QString path = SelfStockFilePath();
    if (!QFileInfo::exists(path))
        return out;
    const IniFile ini(path);
    const QString section = SelfStockSection(OperatorNo);
    std::vector<std::pair<int, QString>> lines;
    // Keys are compared as numbers so that "10" follows "2"; a key that is no number counts as 0
    // and comes first.
    for (const auto& [key, value] : ini.entries(section))
        lines.emplace_back(key.toInt(), value);
    // keys "1", "2", ... are the list order, whatever order the file has them in
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, value] : lines) {
        TSelfStockEntry e;
        QString why;
        if (ParseSelfStockValue(value, e, &why))
            out.push_back(e);
        else  // one bad line must not lose the lines after it at the next save
            WriteDebugLog(QStringLiteral("selectstock.ini %1=%2 skipped: %3").arg(key).arg(value, why));
    }
    return out;
}

bool WriteSelfStocks(const QString& OperatorNo, const std::vector<TSelfStockEntry>& Entries)
{
    const QString path = SelfStockFilePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    IniFile ini(path);
    const QString section = SelfStockSection(OperatorNo);
    // Old keys are erased first, otherwise saving three entries over five would leave "4" and "5"
    // behind. Lines that ReadSelfStocks skipped are erased as well.
    for (const QString& key : ini.keys(section))
        ini.eraseKey(section, key);
    for (size_t i = 0; i < Entries.size(); ++i)
        ini.writeString(section, QString::number(i + 1), FormatSelfStockValue(Entries[i]));
    return ini.save();
}

// ---- positions --------------------------------------------------------------------------------

QString PositionText(const QString& Stored)
{
    if (Stored.isEmpty())
        return {};
    const QStringList p = Stored.split(QLatin1Char('\\'));
    // A missing or blank piece counts as "0", so a bare "5" is shown as "5[0]". The later tests
    // compare text, so only exactly "0" is zero.
    const auto piece = [&](int i) {
        const QString t = p.value(i).trimmed();
        return t.isEmpty() ? QStringLiteral("0") : t;
    };
    const QString t = piece(0), d = piece(1), o = piece(2), c = piece(3);
    const auto nz = [](const QString& s) { return s != QLatin1String("0"); };
    QString out;
    // The total is left out when today's figure alone is non-zero: "0\1\0\0" gives "[1]", while
    // "0\0\3\0" gives "0[0] +3" and "8\0\0\2" gives "8[0] -2".
    if (nz(t) || nz(o) || nz(c))
        out += t;
    if (nz(d) || nz(t) || nz(o) || nz(c))
        out += QLatin1Char('[') + d + QLatin1Char(']');
    if (nz(o))
        out += QStringLiteral(" +") + o;
    if (nz(c))
        out += QStringLiteral(" -") + c;
    return out;
}

}  // namespace futures
