// Filling the basket: a template loaded in the background and written in one pass, the futures
// line added, replaced and removed, single securities added from the dialog.
#include "orders/spread/fqcombientrust.h"

#include "framework/data/common/gbktext.h"
#include "orders/combi/combibasketsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/windowmessages.h"
#include "futures/services/futurepublic.h"
#include "orders/multiaccount/frmaddstock.h"
#include "orders/services/enable/enablepublic.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/futureentrust.h"
#include "orders/spread/fqcombicheck.h"

#include <QCoreApplication>

#include <algorithm>

namespace orders {

using combi::Text;

// What a background load gathers; the rows are written from it on the user-interface thread.
struct TfrmFQCombiEntrust::TLoadJob {
    // Covers the window pointer. The other fields need no lock because they change hands: the
    // window fills them before the thread starts, the worker writes them until RowsReady is
    // posted, and ApplyLoad reads them after that.
    std::mutex guard;
    TfrmFQCombiEntrust* window = nullptr;  // cleared when the window goes
    FQCombiInfo basket;
    // Decides the stock side for the whole load through StockSide, and whether the closable amount
    // of a carried futures row is asked for again.
    QString futureDirection;
    // Shared ownership of a const object: the settings stay alive for the worker for as long as
    // the job exists.
    std::shared_ptr<const TSpreadPriceSettings> prices;
    // The futures row of the grid carried over to another template.
    bool carry = false;
    // The carry fields mean something only while carry is true; they are taken from the grid
    // before it is emptied.
    QString carryCode, carryDirection, carryMarket, carryPriceType;
    double carryMargin = 0, carryPrice = 0, carryLast = 0, carryClosable = 0;
    struct TLine {
        // Handed on to RegisterLine by ApplyLoad, so it is null once the row has been written.
        std::unique_ptr<TCombiStockInfo> line;
        TOutHQDetail detail;
        bool suspended = false;
    };
    // Kept in the order of the template, which is also the order of the quote keys: GatherLoad
    // pairs a line with its quote by index.
    std::vector<TLine> lines;
    // Stays null unless a futures row is carried over; ApplyLoad takes null as "no futures row".
    std::unique_ptr<TCombiStockInfo> future;
    double futureMargin = 0;
    double balance1 = 0, balance2 = 0;
    // Two channels: error ends in LastError and ShowError, serviceError from the quote query in
    // LastServiceError and ShowServiceError. Neither stops the rows from being written.
    QString error, serviceError;
};

namespace {

// The stock direction that goes with the futures direction in force.
QString StockSide(const QString& FutureDirection)
{
    // Anything but Y, an empty direction included, gives side 1, which the rest of the code treats
    // as buying; Y gives side 2, where amounts are capped by what can be sold.
    return FutureDirection != QLatin1String("Y") ? QStringLiteral("1") : QStringLiteral("2");
}

using TMarketCodes = std::vector<std::pair<QString, QString>>;

}  // namespace

void TfrmFQCombiEntrust::StopLoadJob(TLoadJob& Job)
{
    // The worker tests the pointer and posts its event under the same lock. Once this returns, the
    // worker either has already posted or will find null, so the window must call it before it is
    // destroyed.
    std::lock_guard g(Job.guard);
    Job.window = nullptr;
}

// ----- lines from the caches ----------------------------------------------------------------

std::unique_ptr<TCombiStockInfo> NewStockLine(const FQStockInfo& Info)
{
    // Amount and code come from the caller, the rest from the cache. A code the cache does not
    // know still gives a line, with its market, units and limits left at their defaults, so
    // callers need no null test.
    auto l = std::make_unique<TCombiStockInfo>();
    l->l_amount = Info.Amount;
    l->vc_inter_code = Info.InterCode;
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    if (const RStockinfo* s = stocks.get() ? stocks->GetStock(Info.InterCode) : nullptr) {
        l->c_market_no = Text(s->Market);
        l->vc_report_code = Text(s->ReportCode);
        l->StockType = Text(s->StockType);
        l->CurrencyNo = Text(s->Currency);
        l->BuyUnit = s->BuyUnit;
        l->SaleUnit = s->SellUnit;
        l->StopFlag = Text(s->StopFlag);
        l->UpPrice = s->UpLimitPrice;
        l->DownPrice = s->DownLimitPrice;
        l->UpLimitedRatio = s->UpLimitCheck;
        l->DownLimitedRatio = s->DownLimitCheck;
        l->c_asset_class = Text(s->AssetClass);
        // Must follow the assignments of market and stock type above, since both are passed in
        // from the line itself.
        l->PriceInterval = LineTick(l->vc_inter_code, l->c_market_no, l->StockType, s->PreClosePrice);
    }
    return l;
}

std::unique_ptr<TCombiStockInfo> NewFutureLine(const FQStockInfo& Info, int FundId, int AssetId, int BaseCombiId,
                                               const QString& InvestType)
{
    // Built in steps that feed one another: the caches give market and currency, the market gives
    // holder and seat, and these together give the deposit ratio.
    auto l = std::make_unique<TCombiStockInfo>();
    l->l_amount = Info.Amount;
    l->vc_inter_code = Info.InterCode;
    {
        // The inner block ends the references to both stores before the look-ups below start.
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        if (const RStockinfo* s = stocks.get() ? stocks->GetStock(Info.InterCode) : nullptr) {
            l->c_market_no = Text(s->Market);
            l->vc_report_code = Text(s->ReportCode);
            l->StockType = Text(s->StockType);
            l->CurrencyNo = Text(s->Currency);
            l->BuyUnit = s->BuyUnit;
            l->SaleUnit = s->SellUnit;
            l->StopFlag = Text(s->StopFlag);
            l->UpPrice = s->UpLimitPrice;
            l->DownPrice = s->DownLimitPrice;
            l->UpLimitedRatio = s->UpLimitCheck;
            l->DownLimitedRatio = s->DownLimitCheck;
        }
        TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
        if (const RFuturesinfo* f = futures.get() ? futures->GetFutures(Info.InterCode) : nullptr) {
            l->Multiple = int(f->Multiple);
            l->Status = Text(f->Status);
            l->FutureKind = Text(f->KindCode);
            l->MarketOrderFlag = Text(f->MarketOrderFlag);
        }
    }
    l->PriceInterval = futures::GetFutureTick(Info.InterCode);
    TFundChannelAndHolder c;
    // Needs the market read from the stock cache above; for an unknown contract it is asked with
    // an empty market.
    GetFundChannelAndHolder(FundId, l->c_market_no, InvestType, c);
    l->StockholderId = c.StockholderId;
    l->ReportSeat = c.Seat;
    TFutureEntrust order;
    // A scratch order that is never sent: LoadFutureDepositRatio takes its keys from an order and
    // leaves the ratio in it, and just that ratio is kept.
    order.FundId = FundId;
    order.AssetId = AssetId;
    order.CombiId = BaseCombiId;
    order.InvestType = InvestType;
    order.InterCode = Info.InterCode;
    order.StockholderId = c.StockholderId;
    order.ReportSeat = c.Seat;
    order.BrokerNo = c.BrokerNo;
    order.ChannelNo = c.ChannelNo;
    order.CurrencyNo = l->CurrencyNo;
    futures::LoadFutureDepositRatio(order);
    l->DepositRatio = order.DepositRatio;
    return l;
}

double GetEnableAmount(int Kind, int FundId, int AssetId, int BaseCombiId, const QString& InvestType, const QString& Market,
                       QString& Seat, QString& Holder, const QString& Direction, const QString& InterCode)
{
    // Kind 1 asks for the closable lots of a futures contract, kind 2 for the amount available of
    // a stock. Any other kind gives 0, as does a failed or empty futures answer. Seat and Holder
    // are written by kind 2 alone; kind 1 leaves them as the caller passed them.
    TFundChannelAndHolder c;
    if (Kind == 1) {
        // The closable amounts straight from the service: this runs on workers too, where the
        // futures look-up's message box may not open.
        GetFundChannelAndHolder(FundId, Market, InvestType, c);
        FUTIN_AMOUNT in;
        in.c_invest_type = InvestType;
        in.l_basecombi_id = BaseCombiId;
        in.vc_stockholder_id = c.StockholderId;
        in.vc_inter_code = InterCode;
        in.vc_report_seat = c.Seat;
        TFutAmountOutArray out;
        if (!QueryFuturesEnableAmounts({&in}, out) || out.empty())
            return 0;
        // One request went in, so the first answer is the one wanted. Direction plays no part
        // here; it is the short amount that is returned.
        return out.front()->l_short_amount;
    }
    if (Kind != 2 || AssetId == 0 || Direction.isEmpty())
        return 0;
    GetFundChannelAndHolder(FundId, Market, QString(), c);
    // If no holder is found, the caller's seat and holder stay and are used for the query below.
    if (!c.StockholderId.isEmpty()) {
        Seat = c.Seat;
        Holder = c.StockholderId;
    }
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks.get() ? stocks->GetStock(InterCode) : nullptr;
    QString first, second;
    // The second flag picks between the two amounts the check returns. With t0 = 500 and tn = 800,
    // a flag of 1 gives 500 and any other value gives 800.
    GetDealConfigFlags(Direction, Market, s ? Text(s->StockType) : QString(), first, second);
    double t0 = 0, tn = 0;
    CheckEnableAmountAndWarn(BaseCombiId, InterCode, Holder, Seat, Direction, t0, tn, false);
    return second == QLatin1String("1") ? t0 : tn;
}

// ----- loading a template -------------------------------------------------------------------

void TfrmFQCombiEntrust::LoadCombination(const FQCombiInfo& Info)
{
    // The same template for the same fund, asset unit, direction and investment type is already in
    // the grid: nothing is loaded, and the host just gets its selection box enabled again.
    if (basket_ && Info.CombiId == lastCombiId_ && Info.FundId == FundId && Info.AssetId == AssetId &&
        Info.FutureDirection == FutureDirection && Info.InvestType == InvestType) {
        if (SetCombiBoxEnable)
            SetCombiBoxEnable(1);
        return;
    }
    // One load at a time: a request that arrives during a load is dropped, not queued. FinishLoad
    // clears the flag.
    if (loading_)
        return;
    loading_ = true;
    auto job = std::make_shared<TLoadJob>();
    {
        // The basket and the ids that belong to it change under one lock, so a reader holding the
        // mutex cannot meet a new basket with the old fund.
        std::lock_guard g(basketMutex_);
        basket_ = std::make_unique<FQCombiInfo>(Info);
        FundId = Info.FundId;
        AssetId = Info.AssetId;
        BaseCombiId = Info.BaseCombiId;
        FutureDirection = Info.FutureDirection;
    }
    job->window = this;
    job->basket = Info;
    job->basket.InvestType = InvestType;  // the window's, set by the host
    job->futureDirection = FutureDirection;
    job->prices = prices_;
    // Another template keeps the futures row of the grid.
    if (Info.CombiId != lastCombiId_) {
        Totals.FutureMargin = 0;
        if (Qrybase->Active() && Qrybase->RecordCount() > 0) {
            // The futures row, if there is one, stands first in the grid, because it is inserted
            // at record 1. Looking at that row is therefore enough. A reload of the same template
            // skips this block, so its job carries no futures row.
            Qrybase->SetRecNo(1);
            if (IsBasketFutureMarket(Str("C_MARKET_NO"))) {
                job->carry = true;
                job->carryCode = Str("VC_INTER_CODE");
                job->carryDirection = Str("C_ENTRUST_DIRECTION");
                job->carryMarket = Str("C_MARKET_NO");
                job->carryMargin = Num("EN_ENABLE_BALANCE");
                job->carryPrice = Num("EN_ENTRUST_PRICE");
                job->carryPriceType = Str("C_PRICE_TYPE");
                job->carryLast = Num("en_last_price");
                job->carryClosable = Num("L_ENABLE_AMOUNT");
            }
        }
        lastCombiId_ = Info.CombiId;
    }
    // Done while the old rows and lines still exist; ApplyLoad clears them later.
    UnsubscribeAllQuotes();
    job_ = job;
    ShowBusy();
    // The thread call takes a plain pointer, so a heap copy of the shared pointer travels through
    // it. It gives the worker its own share in the job, which then outlives the window if that
    // closes first.
    auto* holder = new std::shared_ptr<TLoadJob>(job);
    // Starts below 1 so that an exception from ExecuteInThread leads into the same failure branch
    // as a refused start.
    int rc = -1;
    try {
        rc = ExecuteInThread(
            [](void* Data, const char16_t*) {
                // Takes over the heap copy at once, so it is freed on every way out of the worker.
                std::unique_ptr<std::shared_ptr<TLoadJob>> h(static_cast<std::shared_ptr<TLoadJob>*>(Data));
                TLoadJob& j = **h;
                try {
                    GatherLoad(j);
                } catch (const std::exception& e) {
                    // An exception must not leave the thread function. It becomes text in the job,
                    // and RowsReady is still posted; without that message the window would stay in
                    // its loading state.
                    j.error = QString::fromUtf8(e.what());
                }
                // Held across test and post, so that StopLoadJob cannot clear the pointer between
                // the two.
                std::lock_guard g(j.guard);
                if (j.window)
                    QCoreApplication::postEvent(j.window, new TWindowMessageEvent(spreadmsg::RowsReady, 0, 0));
            },
            holder, QString());
    } catch (const std::exception& e) {
        job->error = QString::fromUtf8(e.what());
    }
    if (rc < 1) {
        // No worker took the copy over, so it is freed here.
        delete holder;
        if (job->error.isEmpty())
            job->error = QStringLiteral("后台任务启动失败");
        // The same message as after a finished load: the failure takes the normal way out, with
        // its text waiting in the job.
        Post(spreadmsg::RowsReady);
    }
}

// On the worker: everything the rows need from the back office; no row is touched here.
void TfrmFQCombiEntrust::GatherLoad(TLoadJob& J)
{
    const FQCombiInfo& b = J.basket;
    double t0 = 0;
    // Fetched once for each of the two markets and handed out to the lines below, instead of one
    // query for each security.
    CheckEnableBalanceAndWarn(QStringLiteral("1"), b.FundId, b.AssetId, QStringLiteral("CNY"), t0, J.balance1, false);
    CheckEnableBalanceAndWarn(QStringLiteral("2"), b.FundId, b.AssetId, QStringLiteral("CNY"), t0, J.balance2, false);
    std::vector<std::pair<QString, QString>> keys;
    for (const FQStockInfo& s : b.StockInfos) {
        TLoadJob::TLine l;
        l.line = NewStockLine(s);
        keys.emplace_back(l.line->c_market_no, l.line->vc_report_code);
        J.lines.push_back(std::move(l));
    }
    std::vector<TOutHQDetail> details;
    // One query covers the whole basket. If it fails, partial answers are thrown away, so the
    // lines keep empty quotes and the reason goes to serviceError.
    if (!keys.empty() && !QueryQuoteDetails(kHqDetailStock, keys, details, J.serviceError))
        details.clear();
    const QString side = StockSide(J.futureDirection);
    for (size_t i = 0; i < J.lines.size(); ++i) {
        TLoadJob::TLine& l = J.lines[i];
        TCombiStockInfo& line = *l.line;
        // The answer may be shorter than the list; lines beyond its end keep a default quote.
        if (i < details.size())
            l.detail = details[i];
        line.c_entrust_direction = side;
        // Relies on the tick and asset class set by NewStockLine and on the side just chosen.
        line.en_price = CalcLinePrice(*J.prices, {line.c_market_no, line.c_asset_class, side}, line.PriceInterval,
                                      QuoteOfDetail(l.detail));
        // Buying takes the full template amount and needs holder and seat looked up here. Selling
        // gets both from GetEnableAmount, which fills them through its reference parameters.
        if (side == QLatin1String("1")) {
            line.EntrustAmount = line.l_amount;
            TFundChannelAndHolder c;
            GetFundChannelAndHolder(b.FundId, line.c_market_no, QString(), c);
            line.StockholderId = c.StockholderId;
            line.ReportSeat = c.Seat;
        } else {
            line.EnableAmount = GetEnableAmount(2, b.FundId, b.AssetId, b.BaseCombiId, b.InvestType, line.c_market_no,
                                                line.ReportSeat, line.StockholderId, QStringLiteral("2"),
                                                line.vc_inter_code);
            // Selling stops at what is available: 1000 in the template with 600 available gives
            // 600, and with none available the line stays in the basket with amount 0.
            line.EntrustAmount = std::min<double>(line.l_amount, line.EnableAmount);
        }
        // A market other than 1 or 2 has no balance query here and shows 0.
        line.EnableBalance = line.c_market_no == QLatin1String("1")   ? J.balance1
                             : line.c_market_no == QLatin1String("2") ? J.balance2
                                                                      : 0;
        line.c_price_type = LinePriceType(*J.prices, {line.c_market_no, line.c_asset_class, side});
        // A suspended line is not checked, so its memo stays empty. ApplyLoad must therefore look
        // at this flag as well as at the memo.
        l.suspended = line.StopFlag == QLatin1String("1");
        if (!l.suspended)
            CheckLine(line);
    }
    if (J.carry) {
        // The old contract goes with the lot count of the new template.
        J.future = NewFutureLine({J.carryCode, b.FutureLots}, b.FundId, b.AssetId, b.BaseCombiId, b.InvestType);
        double holding = 0;
        QString error;
        // Without an answer the margin counts as 0 and the load goes on; the text is shown once
        // the rows are written.
        if (!QueryFuturesEnableBalance(b.AssetId, J.futureMargin, holding, error)) {
            J.futureMargin = 0;
            J.error = error;
        }
        // For closing, the amount read from the grid is replaced by a fresh one. In the other
        // direction the grid's value stands.
        if (J.futureDirection == QLatin1String("Y")) {
            QString seat, holder;
            J.carryClosable = GetEnableAmount(1, b.FundId, b.AssetId, b.BaseCombiId, b.InvestType, J.carryMarket, seat,
                                              holder, QStringLiteral("Y"), J.carryCode);
        }
    }
}

// Fills the record being inserted or edited: the caller opens it with Append or Insert beforehand
// and adds memo and tick before PostRow. Name and code come from the cache, and if the security is
// unknown there the code falls back to the line's own and the name stays empty.
void TfrmFQCombiEntrust::WriteStockRow(const TCombiStockInfo& L, double Last, double PreClose)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks.get() ? stocks->GetStock(L.vc_inter_code) : nullptr;
    Set("C_ENTRUST_DIRECTION", L.c_entrust_direction);
    Set("VC_INTER_CODE", L.vc_inter_code);
    Set("L_ENTRUST_AMOUNT", L.EntrustAmount);
    Set("en_PriceInterval", L.PriceInterval);
    Set("EN_ENTRUST_PRICE", L.en_price);
    Set("en_last_price", Last);
    Set("EN_UP_PRICE", L.UpPrice);
    Set("EN_DOWN_PRICE", L.DownPrice);
    Set("C_STOCK_TYPE", L.StockType);
    Set("VC_REPORT_CODE", s ? Text(s->ReportCode) : L.vc_report_code);
    Set("VC_STOCK_NAME", s ? Text(s->Name) : QString());
    Set("en_uplimited_ratio", L.UpLimitedRatio);
    Set("en_downlimited_ratio", L.DownLimitedRatio);
    Set("EN_YESTERDAY_CLOSE_PRICE", PreClose);
    // The amount for one copy of the basket, while L_ENTRUST_AMOUNT is the amount to order. With
    // 200 here and three copies, an uncapped line orders 600.
    Set("l_base_entrust_amount", L.l_amount);
    Set("C_MARKET_NO", L.c_market_no);
    Set("C_PRICE_TYPE", L.c_price_type);
    Set("C_STOP_FLAG", L.StopFlag);
    Set("EN_ENABLE_BALANCE", L.EnableBalance);
    Set("L_BUY_UNIT", L.BuyUnit);
    Set("L_SALE_UNIT", L.SaleUnit);
    Set("VC_STOCKHOLDER_ID", L.StockholderId);
    Set("VC_REPORT_SEAT", L.ReportSeat);
    // Left untouched on the buy side, where no available amount was looked up.
    if (L.c_entrust_direction == QLatin1String("2"))
        Set("L_ENABLE_AMOUNT", L.EnableAmount);
    // Both balances start out equal: 600 at 10.50 gives 6300 in each. The callers read EN_BALANCE
    // back into the line afterwards.
    Set("EN_BALANCE", L.en_price * L.EntrustAmount);
    Set("en_old_balance", L.en_price * L.EntrustAmount);
}

// The fields of the futures row beside its amounts and prices.
void TfrmFQCombiEntrust::WriteFutureFields(const TCombiStockInfo& L)
{
    // Direction, market, amounts, prices, margin, memo and tick are left to the caller, because a
    // carried row and a newly chosen contract get them from different sources.
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks.get() ? stocks->GetStock(L.vc_inter_code) : nullptr;
    TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
    const RFuturesinfo* f = futures.get() ? futures->GetFutures(L.vc_inter_code) : nullptr;
    Set("VC_INTER_CODE", L.vc_inter_code);
    Set("en_PriceInterval", L.PriceInterval);
    Set("EN_UP_PRICE", L.UpPrice);
    Set("EN_DOWN_PRICE", L.DownPrice);
    Set("C_STOCK_TYPE", L.StockType);
    Set("en_uplimited_ratio", L.UpLimitedRatio);
    Set("en_downlimited_ratio", L.DownLimitedRatio);
    Set("C_STATUS", L.Status);
    // Yesterday's settlement price comes first, the previous close stands in when the futures
    // cache lacks the contract, and 0 is written when both caches do.
    Set("EN_YESTERDAY_CLOSE_PRICE", f ? f->PreSettlePrice : s ? s->PreClosePrice : 0.0);
    Set("l_Multiple", L.Multiple);
    Set("EN_Deposit_Ratio", L.DepositRatio);
    Set("l_base_entrust_amount", L.l_amount);
    Set("VC_REPORT_CODE", s ? Text(s->ReportCode) : L.vc_report_code);
    Set("VC_STOCK_NAME", s ? Text(s->Name) : QString());
    Set("VC_STOCKHOLDER_ID", L.StockholderId);
    Set("VC_REPORT_SEAT", L.ReportSeat);
    Set("L_BUY_UNIT", L.BuyUnit);
    Set("L_SALE_UNIT", L.SaleUnit);
}

void TfrmFQCombiEntrust::ApplyLoad(TLoadJob& J)
{
    // Drops the window's share in the job while J is used to the end of the method, so the caller
    // must hold a shared pointer of its own during the call.
    job_.reset();
    // The grid is rebuilt from nothing, so the count of unfit rows and the totals start again; the
    // loops below count up from here.
    AbnormalRows = 0;
    Totals.StockValue = 0;
    Totals.Balance1 = J.balance1;
    Totals.Balance2 = J.balance2;
    Totals.BalanceH = 0;
    // The list is emptied under its lock, before RegisterLine fills it again with the new lines.
    LineList.Lock();
    LineList.Clear();
    LineList.Unlock();
    if (!Qrybase->Active())
        Qrybase->CreateDataSet();
    // Any sorting is switched off first: the code below works with record numbers as positions,
    // and an active index would move rows as they are posted.
    Qrybase->SetIndexName(QString());
    Qrybase->SetIndexFieldNames(QString());
    Qrybase->EmptyDataSet();
    if (!J.serviceError.isEmpty()) {
        LastServiceError = J.serviceError;
        Post(spreadmsg::ShowServiceError);
    }
    StockDirection = StockSide(FutureDirection);
    // Remembers the side the amounts were worked out for.
    loadedAsBuy_ = StockDirection == QLatin1String("1");
    try {
        // Fit rows stand ahead of the first row that failed its check; suspended rows are
        // appended where they come.
        int abnormalAt = 0;
        // abnormalAt is the record of the first failed row, 0 while there is none. Take A fit, B
        // failed, C fit, D suspended, E fit: A is appended, B is appended at 2, C is inserted at 2
        // and pushes B to 3, D is appended, E is inserted at 3. The grid then reads A, C, E, B, D.
        for (TLoadJob::TLine& l : J.lines) {
            // The list takes the line over and hands back a pointer to work with. On null the
            // security gets no row and is not counted as unfit.
            TCombiStockInfo* line = RegisterLine(std::move(l.line));
            if (!line)
                continue;
            const bool fit = !l.suspended && line->Memo.isEmpty();
            if (fit && abnormalAt > 0) {
                Qrybase->SetRecNo(abnormalAt);
                Qrybase->Insert();
                ++abnormalAt;
            } else {
                Qrybase->Append();
            }
            WriteStockRow(*line, l.detail.LastPrice, l.detail.PreClosePrice);
            if (l.suspended) {
                Set("VC_MEMO", QStringLiteral("该证券已停牌。"));
                SetRowTick(false);
                ++AbnormalRows;
            } else if (!fit) {
                Set("VC_MEMO", line->Memo);
                SetRowTick(false);
                ++AbnormalRows;
            } else {
                Set("VC_MEMO", QString());
                SetRowTick(true);
            }
            // Read back from the row so that line and grid hold the same figure.
            line->en_balance = Num("EN_BALANCE");
            PostRow();
            // Set once, after the post, when the record count includes the new row. That row was
            // appended, so the count is also its position.
            if (!fit && !l.suspended && abnormalAt == 0)
                abnormalAt = Qrybase->RecordCount();
        }
        // Comes after the stock rows: inserting at record 1 moves them down by one, which would
        // put abnormalAt out of step if done earlier.
        if (J.future) {
            TCombiStockInfo* line = RegisterLine(std::move(J.future));
            Qrybase->SetRecNo(1);
            Qrybase->Insert();
            line->c_entrust_direction = J.carryDirection;
            line->EntrustAmount = J.basket.FutureLots;
            line->en_price = J.carryPrice;
            line->c_price_type = J.carryPriceType;
            line->EnableBalance = J.futureMargin;
            line->EnableAmount = J.carryClosable;
            WriteFutureFields(*line);
            Set("C_ENTRUST_DIRECTION", J.carryDirection);
            Set("C_MARKET_NO", J.carryMarket);
            Set("L_ENTRUST_AMOUNT", double(J.basket.FutureLots));
            Set("EN_ENTRUST_PRICE", J.carryPrice);
            Set("en_last_price", J.carryLast);
            Set("C_PRICE_TYPE", J.carryPriceType);
            Set("L_ENABLE_AMOUNT", J.carryClosable);
            Set("EN_ENABLE_BALANCE", J.futureMargin);
            // Price times lots times contract multiplier: 2 lots at 4000 with a multiplier of 300
            // are worth 2,400,000.
            const double value = J.carryPrice * J.basket.FutureLots * line->Multiple;
            Set("EN_BALANCE", value);
            Set("en_old_balance", value);
            line->en_balance = value;
            // Status 3 marks a terminated contract. Its row stays visible but unticked, and counts
            // as abnormal.
            if (line->Status != QLatin1String("3")) {
                Set("VC_MEMO", QString());
                SetRowTick(true);
            } else {
                Set("VC_MEMO", QStringLiteral("该合约已总终止"));
                SetRowTick(false);
                ++AbnormalRows;
            }
            PostRow();
            FutureCode = line->vc_inter_code;
            FutureDirection = J.carryDirection;
            Totals.HasFuture = true;
            Totals.FutureDirection = FutureDirection;
            // The posted message carries no code, so the code is left in this field before Post.
            pendingSubscribe_ = FutureCode;
            Post(spreadmsg::Subscribe);
        } else {
            // With the code cleared, PutFutureRow later inserts a new futures row instead of
            // looking for one to reuse.
            FutureCode.clear();
            Totals.HasFuture = false;
            Totals.FutureDirection = FutureDirection;
        }
        if (!J.error.isEmpty()) {
            LastError = J.error;
            Post(spreadmsg::ShowError);
        }
    } catch (const std::exception& e) {
        LastError = QString::fromUtf8(e.what());
        Post(spreadmsg::ShowError);
    }
    // Stands outside the try block, so the loading flag and the busy display are also reset when
    // writing the rows failed.
    FinishLoad(J);
}

void TfrmFQCombiEntrust::FinishLoad(TLoadJob&)
{
    if (Qrybase->RecordCount() > 0)
        Qrybase->SetRecNo(1);
    // From here on LoadCombination accepts a new template.
    loading_ = false;
    Post(spreadmsg::BusyEnd, 1);
    Post(spreadmsg::CalcCopies);
    // The columns for closing are shown for every direction except X.
    Post(FutureDirection != QLatin1String("X") ? spreadmsg::ShowCloseColumns : spreadmsg::HideCloseColumns);
    SubscribeAllQuotes();
}

// ----- the futures line ---------------------------------------------------------------------

void TfrmFQCombiEntrust::AddFutureToGrid(const FQCombiInfo& Info, bool& Success)
{
    // Keeps a second change out while one is running, for instance if a message handled meanwhile
    // leads back here. This return and the next leave Success as the caller set it.
    if (futureChange_)
        return;
    // The contract is already in the basket and has its row, so there is nothing to replace.
    if (basket_ && basket_->FutureCode == Info.FutureCode && !FutureCode.isEmpty() && FindRow(Info.FutureCode))
        return;
    Success = true;
    {
        std::lock_guard g(basketMutex_);
        basket_ = std::make_unique<FQCombiInfo>(Info);
        FundId = Info.FundId;
        AssetId = Info.AssetId;
        BaseCombiId = Info.BaseCombiId;
        InvestType = Info.InvestType;
    }
    PutFutureRow(Info);
}

// Puts one contract into the grid, over the row of the previous contract if there is one and
// otherwise as a new first row. Quote and line are fetched before the record is opened, so a
// failure there leaves the old row as it was.
void TfrmFQCombiEntrust::PutFutureRow(const FQCombiInfo& Info)
{
    futureChange_ = true;
    Qrybase->BeginUpdate();
    try {
        TOutHQDetail detail;
        {
            TMemStoreRef<IStockInfo> stocks("StockInfo");
            const RStockinfo* s = stocks.get() ? stocks->GetStock(Info.FutureCode) : nullptr;
            std::vector<TOutHQDetail> details;
            // Asked only for a contract the cache knows, as market and report code come from
            // there. Otherwise the quote stays at its defaults and no service error is posted.
            if (s && QueryQuoteDetails(kHqDetailFutures, TMarketCodes{{Text(s->Market), Text(s->ReportCode)}}, details,
                                       LastServiceError)) {
                detail = details.front();
            } else if (s) {
                Post(spreadmsg::ShowServiceError);
            }
        }
        if (!Qrybase->Active())
            Qrybase->CreateDataSet();
        // Sorting is switched off so that a row inserted at record 1 really stays first.
        Qrybase->SetIndexName(QString());
        Qrybase->SetIndexFieldNames(QString());
        // The current row is remembered by its code, not its number, because an insert shifts the
        // numbers.
        const QString keep = Qrybase->RecordCount() > 0 ? Str("VC_INTER_CODE") : QString();
        std::unique_ptr<TCombiStockInfo> made = NewFutureLine({Info.FutureCode, Info.FutureLots}, FundId, AssetId,
                                                              BaseCombiId, InvestType);
        // Record numbers start at 1, so 0 can stand for "no row to reuse".
        const int reuse = FutureCode.isEmpty() ? 0 : FindRow(FutureCode);
        if (reuse) {
            pendingUnsubscribe_ = FutureCode;
            Post(spreadmsg::Unsubscribe);
            // The old contract leaves the list before the new line is registered below; otherwise
            // its line would remain without a row.
            LineList.Lock();
            LineList.Delete(FutureCode);
            LineList.Unlock();
            Qrybase->SetRecNo(reuse);
            // The terminated contract being replaced was counted when its row was written. Its
            // status has to be read now, before the new fields overwrite it.
            if (Str("C_STATUS") == QLatin1String("3"))
                --AbnormalRows;
            Qrybase->Edit();
        } else {
            if (Qrybase->RecordCount() > 0)
                Qrybase->SetRecNo(1);
            Qrybase->Insert();
        }
        TCombiStockInfo* line = RegisterLine(std::move(made));
        FutureCode = Info.FutureCode;
        const QString& direction = Info.FutureDirection;
        const int copies = Totals.Copies;
        // With no copies worked out yet, the lots of a single copy are used: 2 lots give 10 for
        // five copies and 2 for none.
        double amount = copies ? double(Info.FutureLots) * copies : Info.FutureLots;
        if (direction == QLatin1String("Y")) {
            QString seat, holder;
            line->EnableAmount = GetEnableAmount(1, FundId, AssetId, BaseCombiId, InvestType, line->c_market_no, seat,
                                                 holder, QStringLiteral("Y"), FutureCode);
            // Closing cannot go beyond the closable lots: 10 wanted and 6 closable give 6, while
            // l_copy_entrust_amount keeps the 10.
            amount = std::min(amount, line->EnableAmount);
            Set("L_ENABLE_AMOUNT", line->EnableAmount);
            Set("l_copy_entrust_amount", Info.FutureLots * copies);
        }
        line->EntrustAmount = amount;
        line->c_entrust_direction = direction;
        // Futures have no asset class, so that part of the settings key is empty.
        line->en_price = CalcLinePrice(*prices_, {line->c_market_no, QString(), direction}, line->PriceInterval,
                                       QuoteOfDetail(detail));
        line->c_price_type = LinePriceType(*prices_, {line->c_market_no, QString(), direction});
        WriteFutureFields(*line);
        Set("L_ENTRUST_AMOUNT", amount);
        Set("C_ENTRUST_DIRECTION", direction);
        Set("C_MARKET_NO", line->c_market_no);
        Set("EN_ENTRUST_PRICE", line->en_price);
        Set("en_last_price", detail.LastPrice);
        Set("C_PRICE_TYPE", line->c_price_type);
        const double value = line->en_price * amount * line->Multiple;
        Set("EN_BALANCE", value);
        Set("en_old_balance", value);
        line->en_balance = value;
        FutureDirection = direction;
        Totals.FutureDirection = direction;
        double margin = 0, holding = 0;
        QString error;
        // A failed margin query does not stop the change: the row is written with margin 0 and the
        // text is shown.
        if (!QueryFuturesEnableBalance(AssetId, margin, holding, error)) {
            margin = 0;
            LastError = error;
            Post(spreadmsg::ShowError);
        }
        line->EnableBalance = margin;
        Set("EN_ENABLE_BALANCE", margin);
        // A terminated contract gets its fixed memo and skips CheckLine; for the others the memo
        // left by the check decides.
        if (line->Status == QLatin1String("3")) {
            ++AbnormalRows;
            line->Memo = QStringLiteral("该合约已总终止");
        } else {
            CheckLine(*line);
        }
        Set("VC_MEMO", line->Memo);
        SetRowTick(line->Memo.isEmpty() ? QVariant(true) : QVariant());
        PostRow();
        Totals.HasFuture = true;
        // Returns to the row the user was on. If that was the contract just replaced, its code is
        // gone and the cursor stays on the new row.
        if (const int r = keep.isEmpty() ? 0 : FindRow(keep))
            Qrybase->SetRecNo(r);
    } catch (const std::exception& e) {
        // Drops a half-filled record, so the grid does not remain in insert or edit state.
        if (Qrybase->State() != TKwDataSetState::dsBrowse)
            Qrybase->Cancel();
        LastError = QString::fromUtf8(e.what());
        Post(spreadmsg::ShowError);
    }
    // Reached after an exception too: BeginUpdate needs its counterpart, and a flag left set would
    // block later futures changes.
    Qrybase->EndUpdate();
    futureChange_ = false;
    pendingSubscribe_ = Info.FutureCode;
    Post(spreadmsg::Subscribe);
    RefreshCheckColumn();
}

void TfrmFQCombiEntrust::DeleteFuture()
{
    // Without a futures row record 1 is a stock, so the total is asked before anything is removed.
    if (!Qrybase->Active() || Qrybase->RecordCount() == 0 || !Totals.HasFuture)
        return;
    Qrybase->BeginUpdate();
    Qrybase->SetRecNo(1);
    if (Str("C_MARKET_NO") == QLatin1String("7")) {
        // Status and code are read before Delete, since afterwards the cursor no longer stands on
        // this row.
        if (Str("C_STATUS") == QLatin1String("3"))
            --AbnormalRows;
        const QString code = Str("VC_INTER_CODE");
        pendingUnsubscribe_ = code;
        Post(spreadmsg::Unsubscribe);
        Qrybase->Delete();
        LineList.Lock();
        LineList.Delete(code);
        LineList.Unlock();
        Totals.HasFuture = false;
        FutureCode.clear();
    }
    Qrybase->EndUpdate();
    // The futures value has left the basket, so the copies are worked out again.
    Post(spreadmsg::CalcCopies);
    RefreshCheckColumn();
}

// ----- single securities --------------------------------------------------------------------

void TfrmFQCombiEntrust::btnYesClick()
{
    // Built on first use and kept. Its callback captures this window, which also owns the dialog.
    if (!addDialog_) {
        addDialog_ = std::make_unique<TfrmAddStock>(this);
        addDialog_->AddStockEvent = [this](std::unique_ptr<TCombiStockInfo> L) { AddStock(std::move(L)); };
    }
    // The host may have changed the side since the load. The futures direction is set to match, 1
    // to X and others to Y, because AddStockRow derives its side from the futures direction and
    // not from StockDirection.
    if (GetEntrustDirection) {
        QString side = StockDirection;
        GetEntrustDirection(side);
        StockDirection = side;
        FutureDirection = side == QLatin1String("1") ? QStringLiteral("X") : QStringLiteral("Y");
    }
    addDialog_->EntrustDirection = StockDirection.isEmpty() ? QStringLiteral("1") : StockDirection;
    // Modal: the rows are added through AddStockEvent while the dialog is open.
    addDialog_->exec();
}

void TfrmFQCombiEntrust::AddStock(std::unique_ptr<TCombiStockInfo> L)
{
    // Ignores an empty line and a call that arrives while another security is still being added.
    if (stockAdd_ || !L)
        return;
    // The list is looked up by code, so a security may stand in the basket just once.
    if (Line(L->vc_inter_code)) {
        ShowMessageBox(QStringLiteral("该证券已存在。"), QStringLiteral("提示"));
        return;
    }
    AddStockRow(std::move(L));
}

void TfrmFQCombiEntrust::AddStockRow(std::unique_ptr<TCombiStockInfo> Given)
{
    stockAdd_ = true;
    Qrybase->BeginUpdate();
    QString code;
    try {
        // The line is built afresh from the cache. From the dialog come the code, the amount, the
        // price type and, if set, the price.
        std::unique_ptr<TCombiStockInfo> made = NewStockLine({Given->vc_inter_code, Given->l_amount});
        TOutHQDetail detail;
        std::vector<TOutHQDetail> details;
        if (QueryQuoteDetails(kHqDetailStock, TMarketCodes{{made->c_market_no, made->vc_report_code}}, details,
                              LastServiceError))
            detail = details.front();
        else
            Post(spreadmsg::ShowServiceError);
        // Remembered by code, since the insert below can move the current row.
        const QString keep = Qrybase->Active() && Qrybase->RecordCount() > 0 ? Str("VC_INTER_CODE") : QString();
        double t0 = 0, balance = 0;
        CheckEnableBalanceAndWarn(made->c_market_no, FundId, AssetId, QStringLiteral("CNY"), t0, balance, false);
        const QString side = StockSide(FutureDirection);
        StockDirection = side;
        loadedAsBuy_ = side == QLatin1String("1");
        made->c_entrust_direction = side;
        made->c_price_type = Given->c_price_type;
        // A price entered in the dialog wins. Without one, price type 0 gives 0 and any other type
        // takes the last price: nothing entered and a last price of 12.34 gives 12.34.
        made->en_price = Given->en_price > 0                         ? Given->en_price
                         : Given->c_price_type != QLatin1String("0") ? detail.LastPrice
                                                                     : 0;
        made->EnableBalance = balance;
        if (side == QLatin1String("2"))
            made->EnableAmount = GetEnableAmount(2, FundId, AssetId, BaseCombiId, InvestType, made->c_market_no,
                                                 made->ReportSeat, made->StockholderId, QStringLiteral("2"),
                                                 made->vc_inter_code);
        // The case when buying, and also when selling if GetEnableAmount found no holder.
        if (made->StockholderId.isEmpty()) {
            TFundChannelAndHolder c;
            GetFundChannelAndHolder(FundId, made->c_market_no, QString(), c);
            made->StockholderId = c.StockholderId;
            made->ReportSeat = c.Seat;
        }
        const int copies = Totals.Copies;
        // The amount given is for one copy: 300 with four copies makes 1200, and selling with 900
        // available cuts that to 900. With no copies worked out yet, one copy is taken.
        const double target = copies ? double(made->l_amount) * copies : made->l_amount;
        made->EntrustAmount = side == QLatin1String("2") ? std::min(target, made->EnableAmount) : target;
        const bool suspended = made->StopFlag == QLatin1String("1");
        if (!Qrybase->Active())
            Qrybase->CreateDataSet();
        // A suspended security goes to the end. Others go to the top of the stock rows: record 2
        // below a futures row, record 1 without one. If the futures row is the only record, there
        // is no record 2 to insert before, so the row is appended.
        if (suspended) {
            Qrybase->Append();
        } else if (Qrybase->RecordCount() == 0) {
            Qrybase->Append();
        } else {
            Qrybase->SetRecNo(Totals.HasFuture && Qrybase->RecordCount() >= 2 ? 2 : 1);
            if (Totals.HasFuture && Qrybase->RecordCount() == 1)
                Qrybase->Append();
            else
                Qrybase->Insert();
        }
        TCombiStockInfo* line = RegisterLine(std::move(made));
        // Set once the line is registered; if anything throws before that, the code stays empty
        // and no quote is subscribed below.
        code = line->vc_inter_code;
        // Runs before the row is written, because the memo it leaves decides about tick and count.
        if (!suspended)
            CheckLine(*line);
        WriteStockRow(*line, detail.LastPrice, detail.PreClosePrice);
        // Suspension is tested separately because such a line was not checked and its memo is
        // empty.
        if (suspended || !line->Memo.isEmpty()) {
            Set("VC_MEMO", suspended ? QStringLiteral("该证券已停牌。") : line->Memo);
            SetRowTick(false);
            ++AbnormalRows;
        } else {
            Set("VC_MEMO", QString());
            SetRowTick(true);
        }
        line->en_balance = Num("EN_BALANCE");
        PostRow();
        if (const int r = keep.isEmpty() ? 0 : FindRow(keep))
            Qrybase->SetRecNo(r);
    } catch (const std::exception& e) {
        // Takes back an opened record; if the failure came before Append or Insert, there is
        // nothing to cancel.
        if (Qrybase->State() != TKwDataSetState::dsBrowse)
            Qrybase->Cancel();
        LastError = QString::fromUtf8(e.what());
        Post(spreadmsg::ShowError);
    }
    Qrybase->EndUpdate();
    // Cleared after success and failure alike, otherwise AddStock would ignore each later call.
    stockAdd_ = false;
    if (!code.isEmpty()) {
        pendingSubscribe_ = code;
        Post(spreadmsg::Subscribe);
    }
    RefreshCheckColumn();
}

}  // namespace orders
