/*
 * Runs two compact futures panes, a holdings grid and a quote grid, and keeps them current from
 * pushed trade items and quotes. A pushed batch is copied into received lists, an event posted to
 * the pane shifts it to pending lists, and a worker thread then asks the pane's own thread for one
 * merge pass at a time. The merge objects change the datasets and may ask for a reload, which is
 * posted as another event. Quotes for the holdings take a shorter path: a callback queues them and
 * a 500 ms timer writes them into the rows. Each destructor removes its push handler first and
 * joins its worker later.
 */
#include "futures/holdings/futureholdingslite.h"
#include "futures/holdings/frmfutureselectstock.h"

#include "framework/data/common/inifile.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/progdir.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/forms/windowmessages.h"
#include "futures/holdings/holdingmerge.h"
#include "futures/holdings/holdingorders.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/kwerror.h"
#include "futures/services/futurepublic.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/futureentrust.h"
#include "orders/services/entrust/kwwritelog.h"
#include "orders/services/store/datastorepublic.h"
#include "quotes/hqinterface.h"
#include "quotes/hqpacket.h"
#include "futures/services/futuresend.h"
#include "orders/services/entrust/uentrustpublic.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTableView>
#include <QScopeGuard>
#include <QTimer>

#include <array>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace futures {

namespace {

// The default handed to GetOperatorParam is an empty string. Flag and Count build on the trimmed
// result, so stray blanks round a stored value do no harm.
QString Param(const QString& Section, const char* Key)
{
    QString v;
    GetOperatorParam(Section, QLatin1String(Key), QString(), v);
    return v.trimmed();
}

// Only the exact text 1 counts as on; an empty value, 0 or true all read as off.
bool Flag(const QString& Section, const char* Key)
{
    return Param(Section, Key) == QLatin1String("1");
}

// Thousands separators are removed before the conversion, so 1,200 gives 1200. Empty or
// non-numeric text gives 0, because toInt returns 0 on failure.
int Count(const QString& Section, const char* Key)
{
    return Param(Section, Key).remove(QLatin1Char(',')).toInt();
}

}  // namespace

// Shared by both panes, which differ only in the section they pass. The result is a plain
// snapshot, so a later change to the stored parameters shows up only after another load.
RKPCangLite LoadKPCangLite(const QString& Section)
{
    RKPCangLite s;
    s.sBuyKPCEntr = Param(Section, "sBuyKPCEntr");
    s.iBuyKPCEntr = Count(Section, "iBuyKPCEntr");
    s.sSaleKPCEntr = Param(Section, "sSaleKPCEntr");
    s.iSaleKPCEntr = Count(Section, "iSaleKPCEntr");
    s.chkKPCSecond = Flag(Section, "chkKPCSecond");
    s.chkKPCSuccess = Flag(Section, "chkKPCSuccess");
    s.chkPCSet2 = Flag(Section, "chkPCSet2");
    s.chkPreToday = Flag(Section, "chkPreToday");
    s.rbSCMethod = Count(Section, "rbSCMethod");
    s.chkMoneyUnit = Flag(Section, "chkMoneyUnit");
    s.chkRatioBatchPC = Flag(Section, "chkRatioBatchPC");
    s.bscPCAmountMode = Param(Section, "bscPCAmountMode");
    s.sBuyKPCBase = Param(Section, "sBuyKPCBase");
    s.iBuyKPCBase = Count(Section, "iBuyKPCBase");
    s.sSaleKPCBase = Param(Section, "sSaleKPCBase");
    s.iSaleKPCBase = Count(Section, "iSaleKPCBase");
    return s;
}

// ---- holdings --------------------------------------------------------------------------

namespace {

constexpr int kWmSubDataArrived = futuresmsg::SubDataArrived, kWmHoldingReload = futuresmsg::HoldingReload,
              kWmDisplaySetUp = futuresmsg::DisplaySetUp;

// Makes a new object for each item, so the sender's lists stay untouched and can be freed as soon
// as the batch has been handed over. A null entry in From is not allowed, as each one is
// dereferenced.
template <typename T>
void CopyInto(const TPushList<T>& From, TPushList<T>& To)
{
    for (const auto& item : From)
        To.push_back(std::make_unique<T>(*item));
}

// Appends in the original order, so older waiting items stay ahead of newer ones. Work is locked
// anew for each item; the caller must already hold the lock that protects From.
template <typename T>
void MoveInto(TPushList<T>& From, TPushList<T>& To, std::recursive_mutex& Work)
{
    for (auto& item : From) {
        std::lock_guard g(Work);
        To.push_back(std::move(item));
    }
    // The moves leave null pointers behind in From. Clearing them keeps the received count right
    // and stops a later shift from passing nulls on to the merges.
    From.clear();
}

// The quote library's callback of one pane: it only queues.
class THoldingHqCallBack final : public IHqCallBack {
public:
    explicit THoldingHqCallBack(TfrmStockHoldingLite* Pane) : pane_(Pane) { }
    std::int32_t QueryInterface(const void*, void** object) override
    {
        if (object)
            *object = this;
        return 0;
    }
    std::uint32_t AddRef() override { return ++refs_; }
    // The count is kept for the interface's sake alone. Reaching zero deletes nothing, because the
    // object is a member of the pane's push state and ends with it.
    std::uint32_t Release() override { return --refs_; }  // owned by the pane
    // The reply buffer has to be released on each path: a filled one goes to QueueHoldingQuote,
    // whose decoding releases it, and one without a positive length is freed here. A null reply
    // needs neither.
    void OnHqData(std::int32_t, std::int32_t, void* reply, std::int32_t length) override
    {
        if (reply && length > 0)
            pane_->QueueHoldingQuote(reply, length);
        else if (reply)
            HqFreeBuffer(reply);
    }
    void OnHqNotify(std::int32_t) override { }
    void OnHqConnect() override { }
    void OnHqDisconnect() override { }

private:
    TfrmStockHoldingLite* pane_;
    std::atomic<std::uint32_t> refs_{1};
};

}  // namespace

// The pane's worker: while items wait it asks the user-interface thread for one pass at a
// time, without ever waiting for it, so the pane's end never waits on a thread that waits on
// the pane.
class TDealDataThread {
public:
    TDealDataThread(QObject* Pane, std::function<void()> Pass) : pane_(Pane), pass_(std::move(Pass))
    {
        // The thread starts in the constructor body, after the flags, mutex and condition variable
        // are ready, since Execute uses them at once.
        thread_ = std::thread([this] { Execute(); });
    }
    ~TDealDataThread() { Stop(); }
    // Marks that items are waiting. Repeated calls before a pass runs collapse into one, because
    // this is a flag and not a counter.
    void Signal()
    {
        {
            std::lock_guard g(lock_);
            signalled_ = true;
        }
        wake_.notify_all();
    }
    // Holds back further requests, for example during a reload. A pass already queued on the
    // pane's thread is not recalled and still runs.
    void Unsignal()
    {
        std::lock_guard g(lock_);
        signalled_ = false;
    }
    // The pass asked for ran; with nothing left the event is reset.
    void PassDone(int Pending)
    {
        {
            std::lock_guard g(lock_);
            queued_ = false;
            if (Pending == 0)
                signalled_ = false;
        }
        // Clearing queued_ can make the wait condition true again. With 3 items still pending,
        // signalled_ stays set, so this wake-up makes the worker ask for the next pass straight
        // away.
        wake_.notify_all();
    }
    // Joining is possible from the pane's own thread because Execute queues its call and does not
    // wait for the result. A second call, such as the destructor's after an explicit Stop, finds
    // the thread no longer joinable and does nothing more.
    void Stop()
    {
        {
            std::lock_guard g(lock_);
            stop_ = true;
            // Cleared under the lock that Execute holds while it posts, so once this block is left
            // no further call can be posted to the pane.
            pane_ = nullptr;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

private:
    void Execute()
    {
        std::unique_lock l(lock_);
        for (;;) {
            // queued_ keeps at most one pass outstanding. Without it the loop would flood the
            // pane's event queue for as long as signalled_ is set. A pass that returns without
            // calling PassDone therefore leaves the worker asleep until Stop.
            wake_.wait(l, [this] { return stop_ || (signalled_ && !queued_); });
            if (stop_ || !pane_)
                return;
            // Set before the call is posted and while lock_ is held, so a pass that finishes
            // quickly cannot have its PassDone overtaken by this assignment.
            queued_ = true;
            // The call is dropped with the pane if the pane goes first.
            QMetaObject::invokeMethod(pane_, pass_, Qt::QueuedConnection);
        }
    }

    QObject* pane_;
    std::function<void()> pass_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool signalled_ = false, queued_ = false, stop_ = false;
    std::thread thread_;
};

// A pane's two-stage queue of pushed items: the batch copied in on the worker under the intake
// lock, shifted to the work lists on the pane's thread.
struct TSubDataIntake {
    // Protects received alone. A delivery needs just this lock, so it does not wait for a running
    // pass, which holds work from beginning to end.
    std::recursive_mutex intake;  // pane name + key + "subscribe"
    // Protects pending. Where both are needed, intake is taken first, as Shift does; the opposite
    // order elsewhere could deadlock.
    std::recursive_mutex work;    // pane name + key + "_load"
    TSubDataLists received, pending;
    // The received count after the copy.
    size_t Take(const TDealList& Deals, const TWasteList& Wastes, const TWithdrawList& Withdraws, const TEntAddList& Adds,
                const TNoticeList& Notices)
    {
        std::lock_guard g(intake);
        CopyInto(Deals, received.Deals);
        CopyInto(Adds, received.Adds);
        CopyInto(Wastes, received.Wastes);
        CopyInto(Withdraws, received.Withdraws);
        CopyInto(Notices, received.Notices);
        // The count covers everything waiting, including earlier batches not yet shifted, so it
        // can exceed the size of this batch.
        return received.Count();
    }
    // Empties the received lists into the pending ones, kind by kind. Both panes call it from
    // their event handler, so a single call may carry over several batches, and a later event may
    // then find nothing left.
    void Shift()
    {
        std::lock_guard g(intake);
        MoveInto(received.Deals, pending.Deals, work);
        MoveInto(received.Adds, pending.Adds, work);
        MoveInto(received.Wastes, pending.Wastes, work);
        MoveInto(received.Withdraws, pending.Withdraws, work);
        MoveInto(received.Notices, pending.Notices, work);
    }
    int Received()
    {
        std::lock_guard g(intake);
        return int(received.Count());
    }
    int Pending()
    {
        std::lock_guard g(work);
        return int(pending.Count());
    }
};

struct TfrmStockHoldingLite::TPush : TSubDataIntake {
    // Guards the holding rows while a reload, a quote tick or a merge changes them. Code that
    // needs the work lock too must take work first, as DoDealData does.
    std::recursive_mutex data;
    // True only while DoDealData runs. The lookups use the two caches below during that time and
    // ask afresh outside it.
    bool inPass = false;
    // Passes ask the quote library for a contract's last, bid 1 and ask 1 (by market and code)
    // once per quote tick or after the contract's newest pushed quote, not once a pass: each
    // asking is a round trip on the user-interface thread. Under quoteLock.
    std::unordered_map<QString, std::array<double, 3>> heldQuotes;
    // and each unit's contract once: what the caches say of it
    std::unordered_map<QString, std::pair<bool, THoldingItemInfo>> passItems;
    // The pushed real-time quotes waiting for the 500 ms tick.
    std::mutex quoteLock;
    // Filled by QueueHoldingQuote and emptied by ApplyQueuedQuotes, which swaps the whole vector
    // out so that quoteLock is held just briefly.
    std::vector<RQHRealTime> quotes;
    THoldingHqCallBack callback;
    std::unique_ptr<orders::TKwWriteLog> log;
    QString intakeName, workName;
    explicit TPush(TfrmStockHoldingLite* Pane) : callback(Pane) { }
};

TfrmStockHoldingLite::TfrmStockHoldingLite(QWidget* owner, int Mode)
    : TfrmStockHolding(owner, true), mode_(Mode), push_(std::make_unique<TPush>(this))
{
    static const TDataGridColumn columns[] = {
        {.field = "vc_report_code", .title = "合约代码", .width = 55},
        {.field = "vc_stock_name", .title = "合约名称", .width = 65},
        {.field = "c_position_flag", .title = "多空", .width = 30},
        {.field = "l_current_amount", .title = "当前持仓", .width = 60},
        {.field = "l_available_amount", .title = "可平数量", .width = 60},
        {.field = "en_dsyk", .title = "浮动盈亏(盯市)", .width = 90},
        {.field = "en_avg_cost", .title = "成本价", .width = 65},
        {.field = "en_last_price", .title = "最新价", .width = 60},
        {.field = "en_avg_buy_price", .title = "今开仓成本价", .width = 80},
        {.field = "en_deposit_occupy", .title = "占用保证金", .width = 85},
        {.field = "vc_fund_name", .title = "账户名称", .width = 60},
        {.field = "l_asset_id", .title = "单元名称", .width = 60, .names = TColumnNames::Asset},
        {.field = "c_market_no", .title = "市场", .width = 40, .names = TColumnNames::Market},
        {.field = "l_total_buy", .title = "总买持", .width = 50},
        {.field = "l_today_buy", .title = "今买持", .width = 50},
        {.field = "l_total_sale", .title = "总卖持", .width = 50},
        {.field = "l_today_sale", .title = "今卖持", .width = 50},
    };
    UseColumns(columns);
    layoutSection_ = QStringLiteral("TfrmStockHoldingLite_dbgrHolding");
    setObjectName(QStringLiteral("frmStockHoldingLite"));
    push_->log = std::make_unique<orders::TKwWriteLog>(
        QStringLiteral("TfrmStockHoldingLite"), ProgramFile(QStringLiteral("Log")),
        QStringLiteral("config\\KwDebugInfo.ini"), QStringLiteral("WriteLog"), QStringLiteral("LogLevel"));
    push_->intakeName = QStringLiteral("tarn_stock_holding") + orders::MakeUniqueKey() + QStringLiteral("subscribe");
    push_->workName = QStringLiteral("tarn_stock_holding") + orders::MakeUniqueKey() + QStringLiteral("_load");
    // Created before the first load because AfterOpen starts it. It is not started here, as there
    // are no rows to update yet.
    tmrRefreshHQ = new QTimer(this);
    tmrRefreshHQ->setObjectName(QStringLiteral("tmrRefreshHQ"));
    tmrRefreshHQ->setInterval(500);
    connect(tmrRefreshHQ, &QTimer::timeout, this, [this] { ApplyQueuedQuotes(); });
    THoldingMerge::TLookups look;
    // Within a pass each combination of unit, codes, market and invest type is looked up once. The
    // key joins all five arguments with a bar, since a change in one of them can change the
    // answer.
    look.Item = [this](int AssetId, const QString& InterCode, const QString& ReportCode, const QString& Market,
                       const QString& InvestType, THoldingItemInfo& Info) {
        if (!push_->inPass)
            return LookUpHoldingItem(AssetId, InterCode, ReportCode, Market, InvestType, Info);
        const QString key = QString::number(AssetId) + QLatin1Char('|') + InterCode + QLatin1Char('|') + ReportCode +
                            QLatin1Char('|') + Market + QLatin1Char('|') + InvestType;
        auto known = push_->passItems.find(key);
        if (known == push_->passItems.end()) {
            THoldingItemInfo info;
            const bool found = LookUpHoldingItem(AssetId, InterCode, ReportCode, Market, InvestType, info);
            // A failed lookup is stored as well, with found false, so a unit or contract that is
            // unknown costs one search per pass and not one per item.
            known = push_->passItems.emplace(key, std::pair{found, info}).first;
        }
        Info = known->second.second;
        return known->second.first;
    };
    // During a pass a held price is returned without calling the quote library. Otherwise a
    // snapshot is fetched, and quoteLock is not held during that call, so incoming quotes can
    // still be queued meanwhile.
    look.Quote = [this](const QString& Market, const QString& Code, double& Last, double& Bid, double& Ask) {
        const QString key = Market + QLatin1Char('|') + Code;
        if (push_->inPass) {
            std::lock_guard g(push_->quoteLock);
            const auto known = push_->heldQuotes.find(key);
            if (known != push_->heldQuotes.end()) {
                Last = known->second[0];
                Bid = known->second[1];
                Ask = known->second[2];
                return;
            }
        }
        TFutureQuoteRecord q{};
        // Starts at zero, so a snapshot that fails or throws hands back 0 for last, bid and ask.
        TFuturePriceCache c{};
        try {
            if (GetFutureQuoteSnapshot(Market, Code, q))
                CopyQuotePrices(q, c);
        } catch (const std::exception&) {
            // No quote library: the row is valued at the previous close.
        }
        // In the price cache slot 5 is the last price, slot 3 the ask and slot 4 the bid; the bid
        // and ask are not in the order of the parameters.
        Last = c[5];
        Ask = c[3];
        Bid = c[4];
        // Zeros from a failed snapshot are held too, so a missing quote is not asked for again
        // until the next timer tick or a pushed quote of that contract removes the entry.
        if (push_->inPass) {
            std::lock_guard g(push_->quoteLock);
            push_->heldQuotes[key] = {Last, Bid, Ask};
        }
    };
    // Builds a temporary entrust with just the fields that identify the holding, so that
    // LoadFutureDepositRatio can be reused. The entrust is thrown away and only its ratio is
    // returned.
    look.Ratio = [](const THoldingItemInfo& Info, int AssetId, const QString& InvestType) {
        orders::TFutureEntrust e;
        e.FundId = Info.FundId;
        e.AssetId = AssetId;
        e.CombiId = Info.CombiId;
        e.InvestType = InvestType;
        e.InterCode = Info.InterCode;
        e.StockholderId = Info.StockholderId;
        e.ReportSeat = Info.Seat;
        LoadFutureDepositRatio(e);
        return e.DepositRatio;
    };
    look.Subscribe = [this](const QString& Code) { SubscribeContracts({Code}, true); };
    look.Unsubscribe = [this](const QString& Code) { SubscribeContracts({Code}, false); };
    // Has to exist before the first load, because AfterOpen writes the serial marks into it and
    // asks it to count the rows. The lookups are moved in and must not be used here afterwards.
    merge_ = std::make_unique<THoldingMerge>(*kwqryHolding, std::move(look));
    GetMenuRights(QStringLiteral("5805"), rights5805_);
    reloadPermitted_ = true;
    PlaceButtons();
    // The first load: no lock, no deal thread yet.
    Reload();
    // The trading controls are hidden only in mode 1 without right 3 of menu 5805; other modes
    // show them whatever the rights say.
    const bool trade = mode_ != 1 || rights5805_.contains(QLatin1Char('3'));
    for (QWidget* w : {static_cast<QWidget*>(btnClosePosition), static_cast<QWidget*>(btnLockPosition),
                       static_cast<QWidget*>(btnCloseAllPosition), pnlbottom})
        w->setVisible(trade);
    LoadHoldingLiteParams();
    // Created after the first load, which is why RefreshHoldings and ShiftSubData test the pointer
    // before they use it.
    dealThread_ = std::make_unique<TDealDataThread>(this, [this] { RunPass(); });
    SetHoldingPaneHandler([this](const TDealList& d, const TWasteList& w, const TWithdrawList& s, const TEntAddList& a,
                                 const TNoticeList& n) { OnMsgReceive(d, w, s, a, n); });
    // Set last. Until then OnMsgReceive stores batches but posts no event, and both counts report
    // 0; what was stored is shifted with the next batch that arrives.
    ready_ = true;
}

TfrmStockHoldingLite::~TfrmStockHoldingLite()
{
    // The pane leaves the subscription first: after this no batch reaches it.
    SetHoldingPaneHandler({});
    // Makes a pass or quote tick that is still to come return at once, before it touches the rows.
    closing_ = true;
    tmrRefreshHQ->stop();
    try {
        // Unsubscribing hands the library the callback inside push_, so it has to happen while
        // push_ and merge_ are still alive.
        SubscribeContracts(merge_->Contracts(), false);
    } catch (const std::exception&) {
        // no quote library: nothing was subscribed
    }
    // Joins the worker while the pane is still whole. The members it uses would otherwise be
    // destroyed under it.
    dealThread_.reset();
}

void TfrmStockHoldingLite::Log(const QString& Text, const QString& Tag, int Level)
{
    push_->log->WriteLog(Text, Tag, Level);
}

// Mode 1 reads the section that the quote pane uses too; the other modes have a section of their
// own.
void TfrmStockHoldingLite::LoadHoldingLiteParams()
{
    settings_ = LoadKPCangLite(mode_ == 1 ? QStringLiteral("FutureEntrsut_Param")
                                          : QStringLiteral("FutureStockHolding_Param"));
}

// Adds the quote fields to what the base class delivers. They are read from the current record, so
// the base call has to come first and leave the dataset on Row.
bool TfrmStockHoldingLite::RowData(int Row, RStockHoldData& Data) const
{
    if (!TfrmStockHolding::RowData(Row, Data))
        return false;
    TKwDataSet& rows = *kwqryHolding;
    const auto number = [&](const char* f) { return rows.FieldByName(QLatin1String(f)).AsFloat(); };
    Data.en_buy_price1 = number("en_buy_price1");
    Data.en_sale_price1 = number("en_sale_price1");
    // The volumes are stored as floating-point numbers, and the cast drops any fraction.
    Data.l_sale_amount1 = int(number("l_sale_amount1"));
    Data.l_buy_amount1 = int(number("l_buy_amount1"));
    Data.en_uplimited_price = number("en_uplimited_price");
    Data.en_downlimited_price = number("en_downlimited_price");
    Data.en_pre_price = number("en_pre_price");
    return true;
}

// Reloads the rows while holding back everything that might merge into them. Clearing
// reloadPermitted_ makes a reload event or notice handled meanwhile do nothing, and stop_ ends
// merge loops between two items. DoDealData calls this for a notice, so it must be able to run
// inside a pass.
void TfrmStockHoldingLite::RefreshHoldings()
{
    reloadPermitted_ = false;
    stop_ = true;
    {
        std::lock_guard data(push_->data);
        if (dealThread_)
            dealThread_->Unsignal();
        try {
            kwqryHolding->BeginUpdate();
            Reload();
            kwqryHolding->EndUpdate();
        } catch (...) {
            // Matches the BeginUpdate above, since an unbalanced one would leave the grid frozen.
            // The two flags are put back as well before the error goes on to the caller; otherwise
            // no later reload or merge could run.
            kwqryHolding->EndUpdate();
            reloadPermitted_ = true;
            stop_ = false;
            throw;
        }
    }
    // The waiting items' lock is taken after the rows' one is let go: a pass takes them the
    // other way round.
    if (PendingCount() > 0 && dealThread_)
        dealThread_->Signal();
    reloadPermitted_ = true;
    stop_ = false;
}

// Completes freshly loaded rows: takes over the serial marks, computes margin and buy or sale
// totals, subscribes the contracts and starts the quote timer.
void TfrmStockHoldingLite::AfterOpen()
{
    TKwDataSet& rows = *kwqryHolding;
    if (rows.RecordCount() > 0) {
        rows.First();
        // Both marks are read from the first row alone. After an empty load they keep the values
        // they had.
        merge_->EntrustMark = int(rows.FieldByName(QStringLiteral("l_max_entrust_serial_no")).AsFloat());
        merge_->DealMark = int(rows.FieldByName(QStringLiteral("l_max_realdeal_serial_no")).AsFloat());
    }
    for (int r = 1; r <= rows.RecordCount(); ++r) {
        rows.SetRecNo(r);
        const auto number = [&](const char* f) { return rows.FieldByName(QLatin1String(f)).AsFloat(); };
        const QString side = rows.FieldByName(QStringLiteral("c_position_flag")).AsString();
        // Read before Edit, together with the side, so the figures below come from the loaded
        // values and not from a half-changed row.
        const double current = number("l_current_amount"), today = number("l_buy_amount");
        rows.Edit();
        // Margin is ratio times multiple times lots times last price: 0.1 x 300 x 2 x 4000 gives
        // 240000. ApplyQueuedQuotes uses the same product, so the column keeps its meaning as
        // prices move.
        rows.FieldByName(QStringLiteral("en_deposit_occupy"))
            .SetValue(number("en_ratio") * number("l_multiple") * current * number("en_last_price"));
        // Side 1 fills the two buy columns and side 2 the two sale columns, with 0 in the opposite
        // pair. A side 1 row of 5 lots, 2 of them from today, shows buy 5 and 2 and sale 0 and 0.
        rows.FieldByName(QStringLiteral("l_total_buy")).SetValue(side == u"1" ? current : 0.0);
        rows.FieldByName(QStringLiteral("l_today_buy")).SetValue(side == u"1" ? today : 0.0);
        rows.FieldByName(QStringLiteral("l_total_sale")).SetValue(side == u"2" ? current : 0.0);
        rows.FieldByName(QStringLiteral("l_today_sale")).SetValue(side == u"2" ? today : 0.0);
        rows.Post();
    }
    const QStringList fresh = merge_->CountLoadedRows();
    if (!fresh.isEmpty()) {
        try {
            // A failure here is only logged. The rows are loaded already and stay usable without
            // live quotes, whereas an exception passed on would make the whole load look failed.
            SubscribeContracts(fresh, true);
        } catch (const std::exception& e) {
            Log(QStringLiteral("批量订阅行情出错：") + QString::fromUtf8(e.what()), QStringLiteral("DoMultiSub"), 0);
        }
    }
    // Starting a running QTimer restarts its interval, so after a reload the next tick comes a
    // full 500 ms later.
    tmrRefreshHQ->start();
}

// Packs the contracts into one byte block and makes a single library call for all of them. Codes
// the stock store does not know are skipped, and if none remains no call is made.
void TfrmStockHoldingLite::SubscribeContracts(const QStringList& Codes, bool On)
{
    if (Codes.isEmpty())
        return;
    // 7-byte entries: the market character and six characters of the report code, zero-padded.
    QByteArray entries;
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    for (const QString& code : Codes) {
        const RStockinfo* s = stocks.get() ? stocks->GetStock(code) : nullptr;
        if (!s)
            continue;
        // Begins as seven zero bytes, so short codes are padded without further work. Market 7
        // with report code m2409 becomes 7, m, 2, 4, 0, 9 and one zero byte.
        QByteArray entry(7, '\0');
        const QByteArray market = QByteArray(s->Market ? s->Market : "");
        // Cutting at six characters keeps the copy loop inside the seven-byte entry, whose first
        // byte belongs to the market.
        const QByteArray report = QByteArray(s->ReportCode ? s->ReportCode : "").left(6);
        entry[0] = market.isEmpty() ? '\0' : market[0];
        for (int i = 0; i < report.size(); ++i)
            entry[1 + i] = report[i];
        entries += entry;
    }
    if (entries.isEmpty())
        return;
    // The library expects the number of entries, not bytes: 21 bytes are passed as 3. The same
    // callback object goes into both calls.
    if (On)
        SubscribeQuoteListEx(entries.constData(), int(entries.size() / 7), &push_->callback);
    else
        UnsubscribeQuoteListEx(entries.constData(), int(entries.size() / 7), &push_->callback);
}

void TfrmStockHoldingLite::QueueHoldingQuote(void* Reply, int Length)
{
    RQHRealTime quote;
    if (!DecodeFutureQuote(Reply, Length, quote))
        return;  // another reply, released by the decoding
    std::lock_guard g(push_->quoteLock);
    // The held price is out of date now, so the next pass asks for a new one. The key must be
    // built exactly as in the constructor's quote lookup, or the entry would not be found.
    push_->heldQuotes.erase(quote.market + QLatin1Char('|') + quote.code);
    push_->quotes.push_back(std::move(quote));
}

size_t TfrmStockHoldingLite::QueuedQuoteCount()
{
    std::lock_guard g(push_->quoteLock);
    return push_->quotes.size();
}

// Writes the quotes gathered since the last tick into the rows, on the pane's thread. The queue is
// swapped out first, so quoteLock is free again before the slower work on the rows begins.
void TfrmStockHoldingLite::ApplyQueuedQuotes()
{
    if (closing_)
        return;
    std::vector<RQHRealTime> queued;
    {
        std::lock_guard g(push_->quoteLock);
        queued.swap(push_->quotes);
        // Done on each tick, even without new quotes, so a held price serves passes for about 500
        // ms at most.
        push_->heldQuotes.clear();
    }
    TKwDataSet& rows = *kwqryHolding;
    // Quotes taken while the set is closed or empty are dropped here, as there is no row to show
    // them.
    if (queued.empty() || !rows.Active() || rows.RecordCount() == 0)
        return;
    // Each contract's newest quote stands for the ones before it: they would be overwritten.
    KeepLatest(queued);
    std::lock_guard data(push_->data);
    kwqryHolding->BeginUpdate();
    // Declared after the data lock, so EndUpdate runs while the lock is still held, also when an
    // exception leaves the function.
    const auto resume = qScopeGuard([this] { kwqryHolding->EndUpdate(); });
    const int keep = rows.RecNo();
    // The rows of each contract, found once a tick rather than once a quote.
    std::unordered_map<QString, std::vector<int>> rowsOf;
    // TextAt counts rows from 0 and SetRecNo from 1, hence r + 1. One contract can have several
    // rows, for different units or sides, so each code maps to a list.
    if (const int code = FieldColumn(rows, QStringLiteral("vc_inter_code")); code >= 0)
        for (int r = 0; r < rows.RecordCount(); ++r)
            rowsOf[rows.TextAt(r, code)].push_back(r + 1);
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
    const auto column = [&](const char* f) { return rows.FieldByName(QLatin1String(f)).Index(); };
    // Column positions are looked up once here and not for each row and quote.
    const int lastAt = column("en_last_price"), bidAt = column("en_buy_price1"), bidVolAt = column("l_buy_amount1"),
              askAt = column("en_sale_price1"), askVolAt = column("l_sale_amount1"), preAt = column("en_pre_price"),
              upAt = column("en_uplimited_price"), downAt = column("en_downlimited_price"),
              marginAt = column("en_deposit_occupy"), profitAt = column("en_dsyk");
    // These fields read whichever record is current, so the same references serve each row after
    // SetRecNo.
    TKwField& lots = rows.FieldByName(QStringLiteral("l_current_amount"));
    TKwField& multiple = rows.FieldByName(QStringLiteral("l_multiple"));
    TKwField& ratio = rows.FieldByName(QStringLiteral("en_ratio"));
    TKwField& cost = rows.FieldByName(QStringLiteral("en_current_cost"));
    TKwField& side = rows.FieldByName(QStringLiteral("c_position_flag"));
    // Each row is written once with all its figures, as an edit and post of them would.
    TKwRowTexts texts = rows.RowTexts();
    for (const RQHRealTime& q : queued) {
        if (closing_)
            break;
        // Quotes carry market and report code while the rows are found by internal code, so the
        // stock store translates. A contract it does not know is skipped.
        const RStockinfo* stock = stocks.get() ? stocks->GetStockByReport(q.market, q.code) : nullptr;
        if (!stock)
            continue;
        const QString interCode = stock->InterCode ? GbkDecode(QByteArrayView(stock->InterCode)) : QString();
        const auto held = rowsOf.find(interCode);
        if (held == rowsOf.end())
            continue;
        // A quote without a previous price takes the previous settlement price from the futures
        // store. If that has no entry either, the value stays 0.
        double pre = q.v[10];
        if (pre == 0)
            if (const RFuturesinfo* f = futures.get() ? futures->GetFutures(interCode) : nullptr)
                pre = f->PreSettlePrice;
        const double last = q.v[3];
        for (const int r : held->second) {
            rows.SetRecNo(r);
            texts.Set(lastAt, last);
            texts.Set(bidAt, q.v[6]);
            texts.Set(bidVolAt, q.v[7]);
            texts.Set(askAt, q.v[8]);
            texts.Set(askVolAt, q.v[9]);
            texts.Set(preAt, pre);
            texts.Set(upAt, q.v[15]);
            texts.Set(downAt, q.v[16]);
            // Taken from the row after SetRecNo, since lots, multiple, ratio and cost differ
            // between rows of the same contract.
            const double current = lots.AsFloat(), m = multiple.AsFloat();
            // Turns the gain round for the short side, so a falling price gives a positive profit
            // there.
            const int s = side.AsString() == u"1" ? 1 : -1;
            const int sign = current > 0 ? 1 : current < 0 ? -1 : 0;
            texts.Set(marginAt, m * ratio.AsFloat() * current * last);
            // Market value less cost, signed by side. Two long lots at multiple 300, last price
            // 4010 and cost 2400000 give 2406000 - 2400000 = 6000; the same figures on the short
            // side give -6000. Zero lots give 0.
            texts.Set(profitAt, s * sign * (m * current * last - cost.AsFloat()));
            rows.ModifyRecord(texts);
        }
    }
    // Returns to the record that was current before the loop moved through the rows. If there was
    // none, the first row is chosen.
    if (keep >= 1 && keep <= rows.RecordCount())
        rows.SetRecNo(keep);
    else if (rows.RecordCount() > 0)
        rows.First();
}

void TfrmStockHoldingLite::showEvent(QShowEvent* event)
{
    // Calls QWidget directly, so the base form's own show handling, if it has any, does not run
    // for this pane.
    QWidget::showEvent(event);
    // Posted and not called, so the layout work runs from the event loop once the show event has
    // been handled.
    QCoreApplication::postEvent(this, new QEvent(WindowMessageType(kWmDisplaySetUp)));
}

// Runs at each showing, but the column order is set just the first time. Restoring the saved
// layout comes before the widening and sharing out, because those start from the restored widths.
void TfrmStockHoldingLite::DisplaySetUp()
{
    if (!displaySet_) {
        displaySet_ = true;
        OrderHoldingColumns(dbgrHolding, *kwqryHolding, columns_);
    }
    RestoreGridLayout(dbgrHolding, QStringLiteral("future"), LayoutSection());
    // The rows already there read whole (contract names, sides) before the rest is shared out.
    WidenColumnsToFit(dbgrHolding);
    AdaptGridColumns(dbgrHolding, {{QStringLiteral("vc_fund_name"), 3}, {QStringLiteral("l_asset_id"), 3}});
    const int asset = FieldColumn(*kwqryHolding, QStringLiteral("l_asset_id"));
    // The unit column is hidden in account mode 1 and shown again in any other mode, so a change
    // of mode takes effect at the next showing.
    if (asset >= 0)
        dbgrHolding->setColumnHidden(asset, accountMode_ == 1);
}

bool TfrmStockHoldingLite::event(QEvent* e)
{
    if (e->type() == WindowMessageType(kWmSubDataArrived)) {
        ShiftSubData();
        return true;
    }
    if (e->type() == WindowMessageType(kWmHoldingReload)) {
        // A reload event that arrives while a reload is under way is swallowed, which prevents one
        // reload from starting inside another.
        if (reloadPermitted_)
            RefreshHoldings();
        return true;
    }
    if (e->type() == WindowMessageType(kWmDisplaySetUp)) {
        DisplaySetUp();
        return true;
    }
    return TfrmStockHolding::event(e);
}

void TfrmStockHoldingLite::OnMsgReceive(const TDealList& Deals, const TWasteList& Wastes, const TWithdrawList& Withdraws,
                                        const TEntAddList& Adds, const TNoticeList& Notices)
{
    // Posting an event is allowed from any thread, so the sender's thread does no more than copy.
    // The batch is stored before ready_ is tested, so it is kept in either case.
    if (push_->Take(Deals, Wastes, Withdraws, Adds, Notices) > 0 && ready_)
        QCoreApplication::postEvent(this, new QEvent(WindowMessageType(kWmSubDataArrived)));
}

int TfrmStockHoldingLite::ReceivedCount()
{
    return ready_ ? push_->Received() : 0;
}

int TfrmStockHoldingLite::PendingCount()
{
    return ready_ ? push_->Pending() : 0;
}

void TfrmStockHoldingLite::ShiftSubData()
{
    push_->Shift();
    // The worker is woken only if something is pending, so an event whose items an earlier shift
    // already took causes no empty pass.
    if (PendingCount() > 0 && dealThread_)
        dealThread_->Signal();
}

std::recursive_mutex& TfrmStockHoldingLite::DataLock()
{
    return push_->data;
}

// One merge pass, called on the pane's thread at the worker's request. Redrawing is held back and
// the current record is remembered, because the merges move through the rows.
void TfrmStockHoldingLite::RunPass()
{
    if (closing_)
        return;
    kwqryHolding->BeginUpdate();
    // A bookmark is taken only when there is a record to mark; an empty one means the first row is
    // selected afterwards.
    const TKwBookmark mark = kwqryHolding->RecordCount() > 0 ? kwqryHolding->GetBookmark() : TKwBookmark();
    try {
        DoDealData();
    } catch (const KwError& e) {
        // Discards an edit that the failed merge left open, so that a half-written row is not
        // posted. The item itself has already left its list, and the remaining ones wait for the
        // next pass.
        kwqryHolding->Cancel();
        Log(QStringLiteral("主推线程处理出错：errmsg:") + e.message(), QStringLiteral("Execute"), 0);
    } catch (const std::exception& e) {
        kwqryHolding->Cancel();
        Log(QStringLiteral("主推线程处理出错：errmsg:") + QString::fromUtf8(e.what()), QStringLiteral("Execute"), 0);
    }
    // A reload or merge may have removed the marked record, so the bookmark is checked before it
    // is used.
    if (!mark.isEmpty() && kwqryHolding->BookmarkValid(mark))
        kwqryHolding->GotoBookmark(mark);
    else if (kwqryHolding->RecordCount() > 0)
        kwqryHolding->First();
    kwqryHolding->EndUpdate();
    ++passes_;
    if (merge_->ReloadWanted) {
        // Reset before the event is posted, so one request leads to one reload. Posting lets this
        // pass finish first and not have its rows replaced under it.
        merge_->ReloadWanted = false;
        QCoreApplication::postEvent(this, new QEvent(WindowMessageType(kWmHoldingReload)));
    }
    // Must come at the end of a pass, after errors too, since the worker sends no further request
    // until it is called.
    dealThread_->PassDone(PendingCount());
}

namespace {

// Merges the waiting items of one kind in order while no reload stops the pass; each is freed
// after its merge, also when the merge fails.
template <typename T, typename Merge>
void MergeAll(TPushList<T>& Items, std::atomic<bool>& Stop, Merge merge)
{
    while (!Items.empty() && !Stop) {
        // Taken off the list before the merge, so an item whose merge throws is not tried again by
        // the next pass.
        std::unique_ptr<T> item = std::move(Items.front());
        Items.erase(Items.begin());
        merge(*item);
    }
}

}  // namespace

void TfrmStockHoldingLite::DoDealData()
{
    // Held for the whole pass. Deliveries carry on, as they need just the intake lock, and the row
    // lock is taken inside this one.
    std::lock_guard work(push_->work);
    push_->inPass = true;
    // Also runs when a merge throws. Units and contracts are therefore looked up again in the next
    // pass, while held prices live on until a tick or a new quote removes them.
    const auto endPass = qScopeGuard([this] {
        push_->inPass = false;
        push_->passItems.clear();
    });
    TSubDataLists& p = push_->pending;
    Log(QStringLiteral("FFutureEntrustAddList.Count=") + QString::number(p.Adds.size()), QStringLiteral("DoDealData"));
    // Notices reload first; the kinds then follow in their fixed order.
    MergeAll(p.Notices, stop_, [this](const orders::TDataPushItemFutureHQORCC&) {
        if (reloadPermitted_)
            RefreshHoldings();
    });
    MergeAll(p.Adds, stop_, [this](const auto& a) { merge_->DealSubDataFutureEntrustAdd(a); });
    {
        // The row lock is taken anew for each kind and released in between, so it is held for
        // shorter stretches.
        std::lock_guard data(push_->data);
        MergeAll(p.Wastes, stop_, [this](const auto& w) { merge_->DealSubDataFutureEntrustWaste(w); });
    }
    {
        std::lock_guard data(push_->data);
        MergeAll(p.Withdraws, stop_, [this](const auto& w) { merge_->DealSubDataFutureWithdrawSuc(w); });
    }
    std::lock_guard data(push_->data);
    MergeAll(p.Deals, stop_, [this](const auto& d) { merge_->DealSubDataFutureRealDeal(d); });
}

// Gathers what the memory stores know of a unit and a contract. False means that the unit or the
// contract is unknown; Info may then be partly filled, so callers have to test the result before
// they use it.
bool LookUpHoldingItem(int AssetId, const QString& InterCode, const QString& ReportCode, const QString& Market,
                       const QString& InvestType, THoldingItemInfo& Info)
{
    TMemStoreRef<IAsset> assets("Asset");
    const RAsset* asset = assets.get() ? assets->GetAsset(AssetId) : nullptr;
    if (!asset)
        return false;
    Info.FundId = asset->FundId;
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = nullptr;
    // The internal code wins when it is given. Only with an empty one is the contract found by
    // market and report code.
    if (stocks.get())
        s = InterCode.isEmpty() ? stocks->GetStockByReport(Market, ReportCode) : stocks->GetStock(InterCode);
    if (!s)
        return false;
    const auto gbk = [](const char* t) { return t ? GbkDecode(QByteArrayView(t)) : QString(); };
    Info.InterCode = gbk(s->InterCode);
    Info.Market = gbk(s->Market);
    Info.ReportCode = gbk(s->ReportCode);
    Info.StockName = gbk(s->Name);
    Info.PreClose = s->PreClosePrice;
    {
        TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
        if (const RFuturesinfo* f = futures.get() ? futures->GetFutures(Info.InterCode) : nullptr) {
            Info.Multiple = int(f->Multiple);
            // For futures the previous settlement replaces the previous close: close 3990 and
            // settlement 4000 give 4000. A settlement of 0 means there is none yet, and 3990
            // stays.
            if (f->PreSettlePrice > 0)
                Info.PreClose = f->PreSettlePrice;
        }
    }
    Info.FundName = FundName(Info.FundId);
    {
        TMemStoreRef<ICombi> combis("Combi");
        if (combis.get()) {
            Info.CombiId = combis->GetCombiOfAsset(AssetId);
            if (const RCombi* c = combis->GetCombi(Info.CombiId))
                Info.CombiName = gbk(c->CombiName);
        }
    }
    orders::TFundChannelAndHolder holder;
    // Neither found: both stay empty and no row matches.
    orders::GetFundChannelAndHolder(Info.FundId, Market.isEmpty() ? Info.Market : Market, InvestType, holder);
    Info.StockholderId = holder.StockholderId;
    Info.Seat = holder.Seat;
    return true;
}

// ---- the compact quote pane ------------------------------------------------------------

namespace {

constexpr int kWmHQQueryInit = futuresmsg::HQQueryInit, kWmUnitStockReload = futuresmsg::UnitStockReload;

}  // namespace

struct TfrmHQQueryLite::TPush : TSubDataIntake {
    std::unique_ptr<orders::TKwWriteLog> log;
    QString intakeName, workName;
};

// Wires up the merge, the worker and the push handler. The grid is filled later by Init, after the
// first showing, so pushed items may have to wait until the positions are loaded.
TfrmHQQueryLite::TfrmHQQueryLite(QWidget* owner) : TfrmHQQuery(owner, true), push_(std::make_unique<TPush>())
{
    push_->log = std::make_unique<orders::TKwWriteLog>(QStringLiteral("TfrmHQQueryLite"), ProgramFile(QStringLiteral("Log")),
                                                       QStringLiteral("config\\KwDebugInfo.ini"), QStringLiteral("WriteLog"),
                                                       QStringLiteral("LogLevel"));
    push_->intakeName = QStringLiteral("tarn_hq_query") + orders::MakeUniqueKey() + QStringLiteral("subscribe");
    push_->workName = QStringLiteral("tarn_hq_query") + orders::MakeUniqueKey() + QStringLiteral("_load");
    LoadQuoteLiteParams();
    TQuotePositionMerge::TLookups look;
    // The merge works with internal codes, so these two lookups translate both ways. Each gives an
    // empty string for a contract that is not in the store.
    look.InterCodeOf = [](const QString& ReportCode, const QString& Market) {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks.get() ? stocks->GetStockByReport(Market, ReportCode) : nullptr;
        return s && s->InterCode ? GbkDecode(QByteArrayView(s->InterCode)) : QString();
    };
    look.MarketOf = [](const QString& InterCode) {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks.get() ? stocks->GetStock(InterCode) : nullptr;
        return s && s->Market ? GbkDecode(QByteArrayView(s->Market)) : QString();
    };
    look.AddContract = [this](const QString& InterCode) { AddContract(InterCode); };
    merge_ = std::make_unique<TQuotePositionMerge>(*qryUnitstock, *qryBaseHQ, std::move(look));
    // Needed here because LoadQuoteLiteParams ran before merge_ existed and could not pass the
    // setting on.
    merge_->ShowHoldingStock = ShowHoldingStock();
    dealThread_ = std::make_unique<TDealDataThread>(this, [this] { RunPass(); });
    SetQuotePaneHandler([this](const TDealList& d, const TWasteList& w, const TWithdrawList& s, const TEntAddList& a,
                               const TNoticeList& n) { OnMsgReceive(d, w, s, a, n); });
    ready_ = true;
}

TfrmHQQueryLite::~TfrmHQQueryLite()
{
    // No batch reaches the pane after this; then nothing runs on its timers or its loader.
    SetQuotePaneHandler({});
    closing_ = true;
    applyReady_ = false;
    positionsLoaded_ = false;
    tmrRefHQ->stop();
    tmrRefreshBaseHQ->stop();
    if (loader_)
        loader_->Stop();
    // The loader ends before the worker, and both end before the layout is saved, so no background
    // thread is left while the grid is read.
    loader_.reset();
    dealThread_.reset();
    // Without Init the stored layout was not applied to the grid, and saving now would replace the
    // user's layout with the default one.
    if (initialised_) {
        SaveGridLayout(dbgBaseHQ, QStringLiteral("future"), QStringLiteral("TfrmHQQueryLite_dbgBaseHQ"));
        SaveGridColor(dbgBaseHQ, QStringLiteral("future_bg"), QStringLiteral("TfrmHQQueryLite_dbgBaseHQ_BG"));
    }
}

void TfrmHQQueryLite::Log(const QString& Text, const QString& Tag, int Level)
{
    push_->log->WriteLog(Text, Tag, Level);
}

void TfrmHQQueryLite::LoadQuoteLiteParams()
{
    const QString section = QStringLiteral("FutureEntrsut_Param");
    settings_ = LoadKPCangLite(section);
    showHolding_ = Flag(section, "chkShowHoldingStock");
    // Keeps the merge in step when the settings are loaded again later; during construction the
    // pointer is still null.
    if (merge_)
        merge_->ShowHoldingStock = showHolding_;
}

void TfrmHQQueryLite::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // a tab page shows the pane again and again; the set-up belongs to the first time
    if (shown_)
        return;
    shown_ = true;
    qryBaseHQ->EmptyDataSet();
    QCoreApplication::postEvent(this, new QEvent(WindowMessageType(kWmHQQueryInit)));
}

bool TfrmHQQueryLite::event(QEvent* e)
{
    if (e->type() == WindowMessageType(kWmHQQueryInit)) {
        Init();
        return true;
    }
    if (e->type() == WindowMessageType(kWmSubDataArrived)) {
        ShiftSubData();
        return true;
    }
    if (e->type() == WindowMessageType(kWmUnitStockReload)) {
        // Before the first load there is nothing to refresh, and during closing the rows must be
        // left alone.
        if (positionsLoaded_ && !closing_)
            try {
                RefreshPositions();
            } catch (const KwError& ex) {
                Log(QStringLiteral("持仓刷新出错:") + ex.message(), QStringLiteral("RefreshPositions"), 0);
            }
        return true;
    }
    return TfrmHQQuery::event(e);
}

// Runs once, after the first showing. The order matters: the chosen contracts and positions create
// the rows, after that pushed quotes may be applied, and the quote load comes last because it
// reads the finished rows.
void TfrmHQQueryLite::Init()
{
    if (initialised_ || closing_)
        return;
    RestoreGridLayout(dbgBaseHQ, QStringLiteral("future"), QStringLiteral("TfrmHQQueryLite_dbgBaseHQ"));
    RestoreGridColor(dbgBaseHQ, QStringLiteral("future_bg"), QStringLiteral("TfrmHQQueryLite_dbgBaseHQ_BG"));
    StretchGridColumns(dbgBaseHQ);
    LoadSelfStocks();
    try {
        RefreshPositions();
    } catch (const KwError& e) {
        // Failing to load positions does not stop the pane; the chosen contracts still get their
        // quotes.
        WriteDebugLog(QStringLiteral("行情查询持仓刷新出错:") + e.message());
    }
    applyReady_ = true;
    callback_->SetActive(true);
    initialised_ = true;
    tmrRefHQ->start();
    tmrRefreshBaseHQ->start();
    StartQuoteLoad();
}

// Fetches first quotes for the rows on a thread of its own. Items and the result handler are set
// before start, so the thread finds its list complete and its results have a receiver.
void TfrmHQQueryLite::StartQuoteLoad()
{
    loader_ = std::make_unique<THqLoadThread>();
    {
        const std::lock_guard<std::recursive_mutex> hold(gridLock_);
        // Walking through the records moves the grid's current row, so the user's selection is
        // remembered here and restored after the loop.
        const QModelIndex current = dbgBaseHQ->currentIndex();
        for (int r = 1; r <= qryBaseHQ->RecordCount(); ++r) {
            qryBaseHQ->SetRecNo(r);
            loader_->AddItem(qryBaseHQ->FieldByName(QStringLiteral("c_market_no")).AsString(),
                             qryBaseHQ->FieldByName(QStringLiteral("vc_report_code")).AsString());
        }
        if (current.isValid())
            dbgBaseHQ->setCurrentIndex(current);
    }
    loader_->SetOwnerWindow(this, [this](THqLoadThread* From, int Count) { LoadResults(From, Count); });
    loader_->start();
}

// Fills loaded quotes into the rows under the grid lock. Count is also limited by the size of the
// result list, so a larger number cannot read past its end.
void TfrmHQQueryLite::LoadResults(THqLoadThread* Thread, int Count)
{
    if (closing_)
        return;
    const std::lock_guard<std::recursive_mutex> hold(gridLock_);
    const QModelIndex current = dbgBaseHQ->currentIndex();
    qryBaseHQ->BeginUpdate();
    const std::vector<RQHRealTime>& results = Thread->Results();
    for (int i = 0; i < Count && i < int(results.size()); ++i) {
        // the thread's records are in thousandths
        RQHRealTime q = results[size_t(i)];
        // Only price slots are divided: 4012400 becomes 4012.4, while volumes keep their value. q
        // is a copy, so the thread's own record is not scaled.
        for (int slot = 0; slot < int(q.v.size()); ++slot)
            if (IsQuotePriceSlot(slot))
                q.v[size_t(slot)] /= 1000;
        // The row may have been removed since the load began; its quote is then skipped.
        if (!LocateQuoteRow(q.code, q.market))
            continue;
        qryBaseHQ->Edit();
        FillQuote(q, TQuoteFill::Loaded);
        qryBaseHQ->Post();
    }
    qryBaseHQ->EndUpdate();
    if (current.isValid() && current.row() < qryBaseHQ->RecordCount())
        dbgBaseHQ->setCurrentIndex(current);
    dbgBaseHQ->viewport()->update();
}

void TfrmHQQueryLite::ShowSelfStockEditor()
{
    btnDefineStock->click();
}

void TfrmHQQueryLite::EnsureSubscribed()
{
    if (!subscribed_)
        TrySubscribe();
    ApplyPushedQuotes();
}

// Adapts the base data to the clicked column. The price the user clicked is placed in
// en_last_price, and ColumnMode tells which it was: 2 for the bid, 3 for the ask, 1 for any other
// column.
bool TfrmHQQueryLite::RowData(int Row, RHqEntrData& Data) const
{
    if (!TfrmHQQuery::RowData(Row, Data))
        return false;
    TKwDataSet& r = *qryBaseHQ;
    const auto num = [&](const char* f) { return r.FieldByName(QLatin1String(f)).AsFloat(); };
    Data.en_uplimited_price = num("en_uplimited_price");
    Data.en_downlimited_price = num("en_downlimited_price");
    // what the clicked column chooses; the rest stays 0
    const int longs = Data.l_long_amount, shorts = Data.l_short_amount;
    // Both amounts are cleared after being saved, because only the last branch gives them back.
    Data.l_long_amount = Data.l_short_amount = 0;
    if (clickedField_ == u"en_buy_price1") {
        Data.ColumnMode = 2;
        Data.en_last_price = Data.en_buy_price1;
        Data.l_offset_price = int(num("l_offset_price"));
        Data.l_sell_amount = int(num("l_sale_amount"));
    } else if (clickedField_ == u"en_sale_price1") {
        Data.ColumnMode = 3;
        Data.en_last_price = Data.en_sale_price1;
        Data.l_offset_price = int(num("l_offset_price"));
        Data.l_default_amount = int(num("l_default_amount"));
    } else {
        Data.ColumnMode = 1;
        Data.l_long_amount = longs;
        Data.l_short_amount = shorts;
        Data.l_default_amount = int(num("l_default_amount"));
    }
    return true;
}

void TfrmHQQueryLite::CloseSettings(TQuoteRowCloseSettings& s)
{
    // The function stored below keeps this copy, so reloading the settings does not change a close
    // that is already under way.
    const RKPCangLite p = settings_;
    // one kind per side
    s.PriceKind = [p](const QString& Direction, const QString& Market, QString& Kind, int& Offset) {
        // W takes the sale settings and any other direction the buy settings.
        if (Direction == u"W")
            ResolvePriceKind(p.sSaleKPCEntr, p.iSaleKPCEntr, p.sSaleKPCBase, p.iSaleKPCBase, Market, Kind, Offset);
        else
            ResolvePriceKind(p.sBuyKPCEntr, p.iBuyKPCEntr, p.sBuyKPCBase, p.iBuyKPCBase, Market, Kind, Offset);
    };
    s.Second = p.chkKPCSecond;
    s.Success = p.chkKPCSuccess;
    s.MoneyUnit = p.chkMoneyUnit;
}

QStringList TfrmHQQueryLite::SelectedInterCodes() const
{
    QStringList codes;
    for (const QModelIndex& i : dbgBaseHQ->selectionModel()->selectedRows()) {
        RHqEntrData r;
        // Calls the base version on purpose, as the override depends on the clicked column. Rows
        // it cannot read are left out.
        if (TfrmHQQuery::RowData(i.row(), r))
            codes << r.vc_inter_code;
    }
    return codes;
}

void TfrmHQQueryLite::PositionsLoading()
{
    // Stops new passes while positions are being replaced; PositionsDone wakes the worker again.
    // The pointer can still be null if a load runs before the worker is created.
    if (dealThread_)
        dealThread_->Unsignal();
}

void TfrmHQQueryLite::qryUnitstockAfterOpen()
{
    // the marks of the load: pushed items up to them are in it already
    if (!qryUnitstock->IsEmpty()) {
        qryUnitstock->First();
        merge_->AfterOpen();
    }
}

void TfrmHQQueryLite::PositionsDone()
{
    if (dealThread_ && PendingCount() > 0)
        dealThread_->Signal();
}

// Adds a row for a contract that a merge needs but the grid does not have, fills it, and
// subscribes its quotes. RunPass already holds the grid lock when the merge calls this, which
// works because that mutex is recursive.
void TfrmHQQueryLite::AddContract(const QString& InterCode)
{
    const std::lock_guard<std::recursive_mutex> hold(gridLock_);
    AppendContract(InterCode, true);
    const QString market = qryBaseHQ->FieldByName(QStringLiteral("c_market_no")).AsString();
    const QString report = qryBaseHQ->FieldByName(QStringLiteral("vc_report_code")).AsString();
    RQHRealTime q;
    if (!report.isEmpty() && FetchQuote(market, report, q))
        FillQuote(q, TQuoteFill::Fetched);
    qryBaseHQ->FieldByName(QStringLiteral("l_is_unitstock")).SetValue(1);
    qryBaseHQ->FieldByName(QStringLiteral("l_sort_field")).SetValue(0);
    TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
    if (const RFuturesinfo* f = futures.get() ? futures->GetFutures(InterCode) : nullptr) {
        qryBaseHQ->FieldByName(QStringLiteral("vc_target_code"))
            .SetValue(GbkDecode(QByteArrayView(f->TargetCode ? f->TargetCode : "")));
        // Comes after FillQuote, so the previous settlement replaces whatever previous price the
        // quote brought.
        qryBaseHQ->FieldByName(QStringLiteral("en_pre_price")).SetValue(f->PreSettlePrice);
    }
    qryBaseHQ->Post();
    const QString key = RowKey();
    // A contract already listed is not loaded or subscribed twice. While the pane is not
    // subscribed yet, the key is only added to the list.
    if (!subscriptions_.contains(key)) {
        subscriptions_ << key;
        LoadInitialQuotes({key});
        if (subscribed_)
            SubscribeQuotes({key}, true);
    }
}

void TfrmHQQueryLite::OnMsgReceive(const TDealList& Deals, const TWasteList& Wastes, const TWithdrawList& Withdraws,
                                   const TEntAddList& Adds, const TNoticeList& Notices)
{
    if (push_->Take(Deals, Wastes, Withdraws, Adds, Notices) > 0 && ready_)
        QCoreApplication::postEvent(this, new QEvent(WindowMessageType(kWmSubDataArrived)));
}

int TfrmHQQueryLite::ReceivedCount()
{
    return ready_ ? push_->Received() : 0;
}

int TfrmHQQueryLite::PendingCount()
{
    return ready_ ? push_->Pending() : 0;
}

void TfrmHQQueryLite::ShiftSubData()
{
    push_->Shift();
    // Items that arrive before the positions are loaded stay pending; PositionsDone signals the
    // worker for them.
    if (PendingCount() > 0 && dealThread_ && positionsLoaded_)
        dealThread_->Signal();
}

// One merge pass on the pane's thread. The grid is disabled meanwhile, so the user cannot act on
// rows that are being changed, and the selection is restored afterwards.
void TfrmHQQueryLite::RunPass()
{
    if (closing_)
        return;
    {
        // grid lock before the position lock, as every holder takes them
        const std::lock_guard<std::recursive_mutex> grid(gridLock_);
        const std::lock_guard<std::recursive_mutex> positions(positionLock_);
        const QModelIndex current = dbgBaseHQ->currentIndex();
        qryBaseHQ->BeginUpdate();
        dbgBaseHQ->setEnabled(false);
        try {
            DoDealData();
        } catch (const KwError& e) {
            // Both datasets may have an edit open when a merge fails, so both are cancelled.
            qryBaseHQ->Cancel();
            qryUnitstock->Cancel();
            Log(QStringLiteral("主推线程处理出错：errmsg:") + e.message(), QStringLiteral("Execute"), 0);
        } catch (const std::exception& e) {
            qryBaseHQ->Cancel();
            qryUnitstock->Cancel();
            Log(QStringLiteral("主推线程处理出错：errmsg:") + QString::fromUtf8(e.what()), QStringLiteral("Execute"), 0);
        }
        qryBaseHQ->EndUpdate();
        dbgBaseHQ->setEnabled(true);
        if (current.isValid() && current.row() < qryBaseHQ->RecordCount())
            dbgBaseHQ->setCurrentIndex(current);
        dbgBaseHQ->viewport()->update();
        update();
    }
    ++passes_;
    if (merge_->ReloadWanted) {
        merge_->ReloadWanted = false;
        QCoreApplication::postEvent(this, new QEvent(WindowMessageType(kWmUnitStockReload)));
    }
    // Called after the grid and position locks are released, and on failure too; the worker waits
    // for it before it asks for another pass.
    dealThread_->PassDone(PendingCount());
}

void TfrmHQQueryLite::DoDealData()
{
    std::lock_guard work(push_->work);
    TSubDataLists& p = push_->pending;
    Log(QStringLiteral("FFutureEntrustAddList.Count=") + QString::number(p.Adds.size()), QStringLiteral("DoDealData"));
    MergeAll(p.Notices, stop_, [this](const orders::TDataPushItemFutureHQORCC&) {
        // Notices come first, so later items are merged into the refreshed positions. Before the
        // first load a notice is simply used up, as that load is still to come.
        if (positionsLoaded_)
            RefreshPositions();
    });
    // the merges need both sets open
    const bool open = qryUnitstock->Active() && qryBaseHQ->Active();
    // open is worked out after the notices, since a refresh can open or close the sets. While it
    // is false, items are still taken off their lists but change nothing.
    MergeAll(p.Adds, stop_, [&](const auto& a) {
        if (open)
            merge_->EntrustAdd(a);
    });
    MergeAll(p.Wastes, stop_, [&](const auto& w) {
        if (open)
            merge_->EntrustWaste(w);
    });
    MergeAll(p.Withdraws, stop_, [&](const auto& w) {
        if (open)
            merge_->WithdrawSuc(w);
    });
    MergeAll(p.Deals, stop_, [&](const auto& d) {
        if (open)
            merge_->RealDeal(d);
    });
}

TfrmHQQueryLite* CreateHQQueryLiteForm(QWidget* Owner)
{
    // Returns a plain pointer. Nothing here keeps the pane; Owner is handed on to the base form.
    return new TfrmHQQueryLite(Owner);
}

TfrmStockHoldingLite* CreateStockHoldingLiteForm(QWidget* Owner, int Mode)
{
    return new TfrmStockHoldingLite(Owner, Mode);
}

}  // namespace futures
