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
#include "framework/data/common/progdir.h"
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
#include <QTimer>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace futures {

namespace {

QString Param(const QString& Section, const char* Key)
{
    QString v;
    GetOperatorParam(Section, QLatin1String(Key), QString(), v);
    return v.trimmed();
}

bool Flag(const QString& Section, const char* Key)
{
    return Param(Section, Key) == QLatin1String("1");
}

int Count(const QString& Section, const char* Key)
{
    return Param(Section, Key).remove(QLatin1Char(',')).toInt();
}

// Contract codes read from files or rows go into a statement only when they are plain codes.
bool PlainCode(const QString& Code)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,16}$"));
    return plain.match(Code).hasMatch();
}

}  // namespace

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

// ---- lists -----------------------------------------------------------------------------

TfrmHQQueryLiteBase::TfrmHQQueryLiteBase(QWidget* owner) : TfrmContractQuotes(owner)
{
    tmrRefresh = new QTimer(this);
    tmrRefresh->setObjectName(QStringLiteral("tmrRefresh"));
    connect(tmrRefresh, &QTimer::timeout, this, [this] {
        // A list that is not on screen waits for its page; the rows stay, their quotes change.
        if (isVisible())
            UpdateQuotes();
    });
    dbgBaseHQ->viewport()->installEventFilter(this);
}

bool TfrmHQQueryLiteBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dbgBaseHQ->viewport() && event->type() == QEvent::MouseButtonPress) {
        const int column = dbgBaseHQ->columnAt(static_cast<QMouseEvent*>(event)->position().toPoint().x());
        const QString field = column >= 0 && column < Rows().FieldCount() ? Rows().Fields(column).FieldName() : QString();
        columnMode_ = field == QLatin1String("en_buy_price1") ? 2 : field == QLatin1String("en_sale_price1") ? 3 : 1;
    }
    return TfrmContractQuotes::eventFilter(watched, event);
}

bool TfrmHQQueryLiteBase::RowData(int Row, RHqEntrData& Data) const
{
    if (!TfrmContractQuotes::RowData(Row, Data))
        return false;
    Data.ColumnMode = columnMode_;
    if (columnMode_ == 2)
        Data.en_last_price = Data.en_buy_price1;
    else if (columnMode_ == 3)
        Data.en_last_price = Data.en_sale_price1;
    return true;
}

TfrmHQQueryLite::TfrmHQQueryLite(QWidget* owner) : TfrmHQQueryLiteBase(owner)
{
    setObjectName(QStringLiteral("frmHQQueryLite"));
    setWindowTitle(QStringLiteral("自选行情"));
    LoadQuoteLiteParams();
}

TfrmHQQueryLite::~TfrmHQQueryLite() = default;

bool TfrmHQQueryLite::RowData(int Row, RHqEntrData& Data) const
{
    if (!TfrmHQQueryLiteBase::RowData(Row, Data))
        return false;
    Data.l_default_amount = GetSelfStockDefaultAmount(Data.vc_report_code, QStringLiteral("V"));
    Data.l_sell_amount = GetSelfStockDefaultAmount(Data.vc_report_code, QStringLiteral("X"));
    Data.l_offset_price = GetSelfStockOffsetTicks(Data.vc_report_code);
    return true;
}

bool TfrmHQQueryLite::StartRowAction(TQuoteRowContract& Row)
{
    // The compact desks act on their own list without asking for the active window.
    if (Rows().IsEmpty() || !isVisible() || !isEnabled())
        return false;
    setFocus();
    QModelIndex current = dbgBaseHQ->currentIndex();
    if (!current.isValid()) {
        dbgBaseHQ->selectRow(0);
        current = dbgBaseHQ->currentIndex();
    }
    RHqEntrData d;
    if (!TfrmContractQuotes::RowData(current.isValid() ? current.row() : 0, d))
        return false;
    Row = {d.vc_inter_code.trimmed(), d.vc_report_code.trimmed(), d.en_last_price, d.en_buy_price1, d.en_sale_price1};
    return !Row.InterCode.isEmpty();
}

void TfrmHQQueryLite::DoQicEntrusts()
{
    TQuoteRowContract row;
    if (!StartRowAction(row))
        return;
    TQuoteRowCloseSettings s;
    try {
        s.AccountMode = GetCompanyAccountMode();
    } catch (const KwError&) {
        s.AccountMode = 1;
    }
    const RKPCangLite p = settings_;
    // One kind per side.
    s.PriceKind = [p](const QString& Direction, const QString& Market, QString& Kind, int& Offset) {
        if (Direction == u"W")
            ResolvePriceKind(p.sSaleKPCEntr, p.iSaleKPCEntr, p.sSaleKPCBase, p.iSaleKPCBase, Market, Kind, Offset);
        else
            ResolvePriceKind(p.sBuyKPCEntr, p.iBuyKPCEntr, p.sBuyKPCBase, p.iBuyKPCBase, Market, Kind, Offset);
    };
    s.Second = p.chkKPCSecond;
    s.Success = p.chkKPCSuccess;
    s.MoneyUnit = p.chkMoneyUnit;
    GetOperatorNo(s.OperatorNo);
    s.OperatorNo = s.OperatorNo.trimmed();
    GetMac(s.Mac);
    s.Tell = OnActionText;
    if (!qryEntrustUnitstock)
        qryEntrustUnitstock = std::make_unique<TKwDataSet>();
    try {
        CloseQuoteRowHoldings(work_, row, *qryEntrustUnitstock, s);
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
    }
}

void TfrmHQQueryLite::DoQicWithdraw()
{
    TQuoteRowContract row;
    if (!StartRowAction(row))
        return;
    if (!qryWithdraw)
        qryWithdraw = std::make_unique<TKwDataSet>();
    try {
        WithdrawQuoteRowEntrusts(row, *qryWithdraw, OnActionText);
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
    }
}

void TfrmHQQueryLite::EditOwnList()
{
    TfrmFutureSelectStockLite editor(nullptr);
    if (editor.exec() == 6) {
        LoadQuoteLiteParams();
        Refresh();
    }
}

void TfrmHQQueryLite::LoadQuoteLiteParams()
{
    const QString section = QStringLiteral("FutureEntrsut_Param");
    settings_ = LoadKPCangLite(section);
    showHolding_ = Flag(section, "chkShowHoldingStock");
}

std::vector<TfrmContractQuotes::TContract> TfrmHQQueryLite::ListedContracts() const
{
    // The operator's own list, in its order; codes of other markets or unknown ones drop out.
    QString op;
    GetOperatorNo(op);
    const IniFile ini(ProgramDir() + QStringLiteral("/config/layout/selectstock.ini"));
    const QString section = QStringLiteral("TfrmSelectStock_selfstock_") + op;
    QStringList codes;
    for (const QString& key : ini.keys(section)) {
        const QString code = ini.readString(section, key).section(QLatin1Char('|'), 0, 0).trimmed();
        if (PlainCode(code) && !codes.contains(code))
            codes << code;
    }
    std::vector<TContract> listed;
    if (codes.isEmpty())
        return listed;
    TKwDataSet q;
    // The list names internal codes (older lists report codes); ended contracts drop out.
    const QString wanted = codes.join(QStringLiteral("', '"));
    q.SetSQLText(QStringLiteral("select s.vc_inter_code, s.vc_report_code, s.vc_stock_name, s.c_market_no from tstockinfo s "
                                "where s.c_status = '1' and s.c_market_no in ('3', '4', '7', '9') "
                                "and (s.vc_report_code in ('%1') or s.vc_inter_code in ('%1')) "
                                "and not exists (select 1 from tfuturesinfo f where f.vc_inter_code = s.vc_inter_code "
                                "and f.c_status = '3')")
                     .arg(wanted));
    q.Open();
    for (const QString& code : codes)
        for (q.First(); !q.Eof(); q.Next())
            if (q.FieldByName(QStringLiteral("vc_report_code")).AsString() == code ||
                q.FieldByName(QStringLiteral("vc_inter_code")).AsString() == code)
                listed.push_back({q.FieldByName(QStringLiteral("vc_inter_code")).AsString(),
                                  q.FieldByName(QStringLiteral("c_market_no")).AsString(),
                                  q.FieldByName(QStringLiteral("vc_report_code")).AsString(),
                                  q.FieldByName(QStringLiteral("vc_stock_name")).AsString()});
    return listed;
}

void TfrmHQQueryLite::StartQuotePush()
{
    if (!pushStarted_) {
        pushStarted_ = true;
        tmrRefresh->start(400);
    }
    Refresh();
}

void TfrmHQQueryLite::showEvent(QShowEvent* event)
{
    TfrmHQQueryLiteBase::showEvent(event);
    if (!pushStarted_)
        StartQuotePush();
}

QStringList TfrmHQQueryLite::SelectedInterCodes() const
{
    QStringList codes;
    for (const QModelIndex& i : dbgBaseHQ->selectionModel()->selectedRows()) {
        RHqEntrData r;
        if (TfrmContractQuotes::RowData(i.row(), r))
            codes << r.vc_inter_code;
    }
    return codes;
}

// ---- holdings --------------------------------------------------------------------------

// ---- holdings --------------------------------------------------------------------------

namespace {

constexpr int kWmSubDataArrived = 1146, kWmHoldingReload = 1169, kWmDisplaySetUp = 1144;

template <typename T>
void CopyInto(const TPushList<T>& From, TPushList<T>& To)
{
    for (const auto& item : From)
        To.push_back(std::make_unique<T>(*item));
}

template <typename T>
void MoveInto(TPushList<T>& From, TPushList<T>& To, std::recursive_mutex& Work)
{
    for (auto& item : From) {
        std::lock_guard g(Work);
        To.push_back(std::move(item));
    }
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
    std::uint32_t Release() override { return --refs_; }  // owned by the pane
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
    explicit TDealDataThread(TfrmStockHoldingLite* Pane) : pane_(Pane)
    {
        thread_ = std::thread([this] { Execute(); });
    }
    ~TDealDataThread() { Stop(); }
    void Signal()
    {
        {
            std::lock_guard g(lock_);
            signalled_ = true;
        }
        wake_.notify_all();
    }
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
        wake_.notify_all();
    }
    void Stop()
    {
        {
            std::lock_guard g(lock_);
            stop_ = true;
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
            wake_.wait(l, [this] { return stop_ || (signalled_ && !queued_); });
            if (stop_ || !pane_)
                return;
            queued_ = true;
            // The call is dropped with the pane if the pane goes first.
            QMetaObject::invokeMethod(
                pane_, [p = pane_] { p->RunPass(); }, Qt::QueuedConnection);
        }
    }

    TfrmStockHoldingLite* pane_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool signalled_ = false, queued_ = false, stop_ = false;
    std::thread thread_;
};

struct TfrmStockHoldingLite::TPush {
    std::recursive_mutex intake;  // "tarn_stock_holding" + key + "subscribe"
    std::recursive_mutex work;    // "tarn_stock_holding" + key + "_load"
    std::recursive_mutex data;
    TSubDataLists received, pending;
    orders::TDataStoreQuoteQueue quotes;
    THoldingHqCallBack callback;
    std::unique_ptr<orders::TKwWriteLog> log;
    QString intakeName, workName;
    explicit TPush(TfrmStockHoldingLite* Pane) : callback(Pane) { }
};

TfrmStockHoldingLite::TfrmStockHoldingLite(QWidget* owner, int Mode)
    : TfrmStockHolding(owner, true), mode_(Mode), push_(std::make_unique<TPush>(this))
{
    static const std::vector<THoldingColumn> columns{
        {"合约代码", "vc_report_code", 55, true},
        {"合约名称", "vc_stock_name", 65, true},
        {"多空", "c_position_flag", 30, true},
        {"当前持仓", "l_current_amount", 60, true},
        {"可平数量", "l_available_amount", 60, true},
        {"浮动盈亏(盯市)", "en_dsyk", 90, true},
        {"成本价", "en_avg_cost", 65, true},
        {"最新价", "en_last_price", 60, true},
        {"今开仓成本价", "en_avg_buy_price", 80, true},
        {"占用保证金", "en_deposit_occupy", 85, true},
        {"账户名称", "vc_fund_name", 60, true},
        {"单元名称", "l_asset_id", 60, true},
        {"市场", "c_market_no", 40, true},
        {"总买持", "l_total_buy", 50, true},
        {"今买持", "l_today_buy", 50, true},
        {"总卖持", "l_total_sale", 50, true},
        {"今卖持", "l_today_sale", 50, true},
    };
    columns_ = &columns;
    layoutSection_ = QStringLiteral("TfrmStockHoldingLite_dbgrHolding");
    setObjectName(QStringLiteral("frmStockHoldingLite"));
    push_->log = std::make_unique<orders::TKwWriteLog>(
        QStringLiteral("TfrmStockHoldingLite"), ProgramFile(QStringLiteral("Log")),
        QStringLiteral("config\\KwDebugInfo.ini"), QStringLiteral("WriteLog"), QStringLiteral("LogLevel"));
    push_->intakeName = QStringLiteral("tarn_stock_holding") + orders::MakeUniqueKey() + QStringLiteral("subscribe");
    push_->workName = QStringLiteral("tarn_stock_holding") + orders::MakeUniqueKey() + QStringLiteral("_load");
    tmrRefreshHQ = new QTimer(this);
    tmrRefreshHQ->setObjectName(QStringLiteral("tmrRefreshHQ"));
    tmrRefreshHQ->setInterval(500);
    connect(tmrRefreshHQ, &QTimer::timeout, this, [this] { ApplyQueuedQuotes(); });
    THoldingMerge::TLookups look;
    look.Item = [](int AssetId, const QString& InterCode, const QString& ReportCode, const QString& Market,
                   const QString& InvestType, THoldingItemInfo& Info) {
        return LookUpHoldingItem(AssetId, InterCode, ReportCode, Market, InvestType, Info);
    };
    look.Quote = [](const QString& Market, const QString& Code, double& Last, double& Bid, double& Ask) {
        TFutureQuoteRecord q{};
        TFuturePriceCache c{};
        try {
            if (GetFutureQuoteSnapshot(Market, Code, q))
                CopyQuotePrices(q, c);
        } catch (const std::exception&) {
            // No quote library: the row is valued at the previous close.
        }
        Last = c[5];
        Ask = c[3];
        Bid = c[4];
    };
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
    merge_ = std::make_unique<THoldingMerge>(*kwqryHolding, std::move(look));
    GetMenuRights(QStringLiteral("5805"), rights5805_);
    reloadPermitted_ = true;
    PlaceButtons();
    // The first load: no lock, no deal thread yet.
    Reload();
    const bool trade = mode_ != 1 || rights5805_.contains(QLatin1Char('3'));
    for (QWidget* w : {static_cast<QWidget*>(btnClosePosition), static_cast<QWidget*>(btnLockPosition),
                       static_cast<QWidget*>(btnCloseAllPosition), pnlbottom})
        w->setVisible(trade);
    LoadHoldingLiteParams();
    dealThread_ = std::make_unique<TDealDataThread>(this);
    SetHoldingPaneHandler([this](const TDealList& d, const TWasteList& w, const TWithdrawList& s, const TEntAddList& a,
                                 const TNoticeList& n) { OnMsgReceive(d, w, s, a, n); });
    ready_ = true;
}

TfrmStockHoldingLite::~TfrmStockHoldingLite()
{
    // The pane leaves the subscription first: after this no batch reaches it.
    SetHoldingPaneHandler({});
    closing_ = true;
    tmrRefreshHQ->stop();
    try {
        SubscribeContracts(merge_->Contracts(), false);
    } catch (const std::exception&) {
        // no quote library: nothing was subscribed
    }
    dealThread_.reset();
}

void TfrmStockHoldingLite::Log(const QString& Text, const QString& Tag, int Level)
{
    push_->log->WriteLog(Text, Tag, Level);
}

void TfrmStockHoldingLite::LoadHoldingLiteParams()
{
    settings_ = LoadKPCangLite(mode_ == 1 ? QStringLiteral("FutureEntrsut_Param")
                                          : QStringLiteral("FutureStockHolding_Param"));
}

bool TfrmStockHoldingLite::RowData(int Row, RStockHoldData& Data) const
{
    if (!TfrmStockHolding::RowData(Row, Data))
        return false;
    TKwDataSet& rows = *kwqryHolding;
    const auto number = [&](const char* f) { return rows.FieldByName(QLatin1String(f)).AsFloat(); };
    Data.en_buy_price1 = number("en_buy_price1");
    Data.en_sale_price1 = number("en_sale_price1");
    Data.l_sale_amount1 = int(number("l_sale_amount1"));
    Data.l_buy_amount1 = int(number("l_buy_amount1"));
    Data.en_uplimited_price = number("en_uplimited_price");
    Data.en_downlimited_price = number("en_downlimited_price");
    Data.en_pre_price = number("en_pre_price");
    return true;
}

void TfrmStockHoldingLite::RefreshHoldings()
{
    reloadPermitted_ = false;
    stop_ = true;
    std::lock_guard data(push_->data);
    if (dealThread_)
        dealThread_->Unsignal();
    try {
        kwqryHolding->BeginUpdate();
        Reload();
        kwqryHolding->EndUpdate();
    } catch (...) {
        kwqryHolding->EndUpdate();
        reloadPermitted_ = true;
        stop_ = false;
        throw;
    }
    if (PendingCount() > 0 && dealThread_)
        dealThread_->Signal();
    reloadPermitted_ = true;
    stop_ = false;
}

void TfrmStockHoldingLite::AfterOpen()
{
    TKwDataSet& rows = *kwqryHolding;
    if (rows.RecordCount() > 0) {
        rows.First();
        merge_->EntrustMark = int(rows.FieldByName(QStringLiteral("l_max_entrust_serial_no")).AsFloat());
        merge_->DealMark = int(rows.FieldByName(QStringLiteral("l_max_realdeal_serial_no")).AsFloat());
    }
    for (int r = 1; r <= rows.RecordCount(); ++r) {
        rows.SetRecNo(r);
        const auto number = [&](const char* f) { return rows.FieldByName(QLatin1String(f)).AsFloat(); };
        const QString side = rows.FieldByName(QStringLiteral("c_position_flag")).AsString();
        const double current = number("l_current_amount"), today = number("l_buy_amount");
        rows.Edit();
        rows.FieldByName(QStringLiteral("en_deposit_occupy"))
            .SetValue(number("en_ratio") * number("l_multiple") * current * number("en_last_price"));
        rows.FieldByName(QStringLiteral("l_total_buy")).SetValue(side == u"1" ? current : 0.0);
        rows.FieldByName(QStringLiteral("l_today_buy")).SetValue(side == u"1" ? today : 0.0);
        rows.FieldByName(QStringLiteral("l_total_sale")).SetValue(side == u"2" ? current : 0.0);
        rows.FieldByName(QStringLiteral("l_today_sale")).SetValue(side == u"2" ? today : 0.0);
        rows.Post();
    }
    const QStringList fresh = merge_->CountLoadedRows();
    if (!fresh.isEmpty()) {
        try {
            SubscribeContracts(fresh, true);
        } catch (const std::exception& e) {
            Log(QStringLiteral("批量订阅行情出错：") + QString::fromUtf8(e.what()), QStringLiteral("DoMultiSub"), 0);
        }
    }
    tmrRefreshHQ->start();
}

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
        QByteArray entry(7, '\0');
        const QByteArray market = QByteArray(s->Market ? s->Market : "");
        const QByteArray report = QByteArray(s->ReportCode ? s->ReportCode : "").left(6);
        entry[0] = market.isEmpty() ? '\0' : market[0];
        for (int i = 0; i < report.size(); ++i)
            entry[1 + i] = report[i];
        entries += entry;
    }
    if (entries.isEmpty())
        return;
    if (On)
        SubscribeQuoteListEx(entries.constData(), int(entries.size() / 7), &push_->callback);
    else
        UnsubscribeQuoteListEx(entries.constData(), int(entries.size() / 7), &push_->callback);
}

void TfrmStockHoldingLite::QueueHoldingQuote(void* Reply, int Length)
{
    push_->quotes.Push(Reply, Length, nullptr);
}

void TfrmStockHoldingLite::ApplyQueuedQuotes()
{
    if (closing_)
        return;
    auto latest = push_->quotes.TakeLatest();
    TKwDataSet& rows = *kwqryHolding;
    if (latest.empty() || !rows.Active() || rows.RecordCount() == 0)
        return;
    std::lock_guard data(push_->data);
    kwqryHolding->BeginUpdate();
    const int keep = rows.RecNo();
    for (auto& [key, q] : latest) {
        if (closing_)
            break;
        const QString code = key.section(QLatin1Char('-'), 0, 0).trimmed();
        const QString market = key.section(QLatin1Char('-'), 1);
        for (int r = 1; r <= rows.RecordCount(); ++r) {
            rows.SetRecNo(r);
            if (rows.FieldByName(QStringLiteral("vc_report_code")).AsString() != code ||
                rows.FieldByName(QStringLiteral("c_market_no")).AsString() != market)
                continue;
            const auto number = [&](const char* f) { return rows.FieldByName(QLatin1String(f)).AsFloat(); };
            const double last = double(q.Quote->LastPrice()) / 1000;
            rows.Edit();
            rows.FieldByName(QStringLiteral("en_last_price")).SetValue(last);
            rows.FieldByName(QStringLiteral("en_buy_price1")).SetValue(double(q.Quote->BidPrice()) / 1000);
            rows.FieldByName(QStringLiteral("en_sale_price1")).SetValue(double(q.Quote->AskPrice()) / 1000);
            // This quote kind carries no previous price: the contract's own from the cache.
            double pre = 0;
            {
                TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
                if (const RFuturesinfo* f = futures.get() ? futures->GetFutures(
                                                                rows.FieldByName(QStringLiteral("vc_inter_code")).AsString())
                                                          : nullptr)
                    pre = f->PreSettlePrice;
            }
            rows.FieldByName(QStringLiteral("en_pre_price")).SetValue(pre);
            const double current = number("l_current_amount");
            const int s = rows.FieldByName(QStringLiteral("c_position_flag")).AsString() == u"1" ? 1 : -1;
            const int sign = current > 0 ? 1 : current < 0 ? -1 : 0;
            rows.FieldByName(QStringLiteral("en_deposit_occupy"))
                .SetValue(number("l_multiple") * number("en_ratio") * current * last);
            rows.FieldByName(QStringLiteral("en_dsyk"))
                .SetValue(s * sign * (number("l_multiple") * current * last - number("en_current_cost")));
            rows.Post();
        }
    }
    if (keep >= 1 && keep <= rows.RecordCount())
        rows.SetRecNo(keep);
    kwqryHolding->EndUpdate();
}

void TfrmStockHoldingLite::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QCoreApplication::postEvent(this, new QEvent(WindowMessageType(kWmDisplaySetUp)));
}

void TfrmStockHoldingLite::DisplaySetUp()
{
    if (!displaySet_) {
        displaySet_ = true;
        ApplyHoldingColumns(dbgrHolding, model_, *columns_);
    }
    RestoreGridLayout(dbgrHolding, QStringLiteral("future"), LayoutSection());
    AdaptGridColumns(dbgrHolding, {{QStringLiteral("vc_fund_name"), 3}, {QStringLiteral("l_asset_id"), 3}});
    const int asset = FieldColumn(*kwqryHolding, QStringLiteral("l_asset_id"));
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
    std::lock_guard intake(push_->intake);
    TSubDataLists& in = push_->received;
    CopyInto(Deals, in.Deals);
    CopyInto(Adds, in.Adds);
    CopyInto(Wastes, in.Wastes);
    CopyInto(Withdraws, in.Withdraws);
    CopyInto(Notices, in.Notices);
    if (ready_ && in.Count() > 0)
        QCoreApplication::postEvent(this, new QEvent(WindowMessageType(kWmSubDataArrived)));
}

int TfrmStockHoldingLite::ReceivedCount()
{
    std::lock_guard intake(push_->intake);
    return ready_ ? int(push_->received.Count()) : 0;
}

int TfrmStockHoldingLite::PendingCount()
{
    std::lock_guard work(push_->work);
    return ready_ ? int(push_->pending.Count()) : 0;
}

void TfrmStockHoldingLite::ShiftSubData()
{
    {
        std::lock_guard intake(push_->intake);
        TSubDataLists& in = push_->received;
        TSubDataLists& out = push_->pending;
        MoveInto(in.Deals, out.Deals, push_->work);
        MoveInto(in.Adds, out.Adds, push_->work);
        MoveInto(in.Wastes, out.Wastes, push_->work);
        MoveInto(in.Withdraws, out.Withdraws, push_->work);
        MoveInto(in.Notices, out.Notices, push_->work);
    }
    if (PendingCount() > 0 && dealThread_)
        dealThread_->Signal();
}

std::recursive_mutex& TfrmStockHoldingLite::DataLock()
{
    return push_->data;
}

void TfrmStockHoldingLite::RunPass()
{
    if (closing_)
        return;
    kwqryHolding->BeginUpdate();
    const TKwBookmark mark = kwqryHolding->RecordCount() > 0 ? kwqryHolding->GetBookmark() : TKwBookmark();
    try {
        DoDealData();
    } catch (const KwError& e) {
        kwqryHolding->Cancel();
        Log(QStringLiteral("主推线程处理出错：errmsg:") + e.message(), QStringLiteral("Execute"), 0);
    } catch (const std::exception& e) {
        kwqryHolding->Cancel();
        Log(QStringLiteral("主推线程处理出错：errmsg:") + QString::fromUtf8(e.what()), QStringLiteral("Execute"), 0);
    }
    if (!mark.isEmpty() && kwqryHolding->BookmarkValid(mark))
        kwqryHolding->GotoBookmark(mark);
    else if (kwqryHolding->RecordCount() > 0)
        kwqryHolding->First();
    kwqryHolding->EndUpdate();
    ++passes_;
    if (merge_->ReloadWanted) {
        merge_->ReloadWanted = false;
        QCoreApplication::postEvent(this, new QEvent(WindowMessageType(kWmHoldingReload)));
    }
    dealThread_->PassDone(PendingCount());
}

namespace {

// Merges the waiting items of one kind in order while no reload stops the pass; each is freed
// after its merge, also when the merge fails.
template <typename T, typename Merge>
void MergeAll(TPushList<T>& Items, std::atomic<bool>& Stop, Merge merge)
{
    while (!Items.empty() && !Stop) {
        std::unique_ptr<T> item = std::move(Items.front());
        Items.erase(Items.begin());
        merge(*item);
    }
}

}  // namespace

void TfrmStockHoldingLite::DoDealData()
{
    std::lock_guard work(push_->work);
    TSubDataLists& p = push_->pending;
    Log(QStringLiteral("FFutureEntrustAddList.Count=") + QString::number(p.Adds.size()), QStringLiteral("DoDealData"));
    // Notices reload first; the kinds then follow in their fixed order.
    MergeAll(p.Notices, stop_, [this](const orders::TDataPushItemFutureHQORCC&) {
        if (reloadPermitted_)
            RefreshHoldings();
    });
    MergeAll(p.Adds, stop_, [this](const auto& a) { merge_->EntrustAdd(a); });
    {
        std::lock_guard data(push_->data);
        MergeAll(p.Wastes, stop_, [this](const auto& w) { merge_->EntrustWaste(w); });
    }
    {
        std::lock_guard data(push_->data);
        MergeAll(p.Withdraws, stop_, [this](const auto& w) { merge_->WithdrawSuc(w); });
    }
    std::lock_guard data(push_->data);
    MergeAll(p.Deals, stop_, [this](const auto& d) { merge_->RealDeal(d); });
}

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
            if (f->PreSettlePrice > 0)
                Info.PreClose = f->PreSettlePrice;
        }
    }
    {
        TMemStoreRef<IFundInfo> funds("FundInfo");
        if (const RFundinfo* f = funds.get() ? funds->GetFund(Info.FundId) : nullptr)
            Info.FundName = gbk(f->FundName);
    }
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

TfrmHQQueryLite* CreateHQQueryLiteForm(QWidget* Owner)
{
    return new TfrmHQQueryLite(Owner);
}

TfrmStockHoldingLite* CreateStockHoldingLiteForm(QWidget* Owner, int Mode)
{
    return new TfrmStockHoldingLite(Owner, Mode);
}

}  // namespace futures
