// "一键平仓" of the monitor: every available position of the selected loan units sold at the
// price its rule names, confirmed, then sent in batches by workers on the program's pool to
// "svc_entrustcombi"; the results are listed and the accepted entrusts handed to "平仓委托".

#include "orders/margin/frmloanmanagenewmore.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/memstorefunds.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/layouts/uenableinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/windowmessages.h"
#include "orders/desk/gethqservice.h"
#include "orders/margin/loanmonitorrules.h"
#include "orders/margin/quickqueue.h"
#include "orders/panes/formmainentrustquery.h"
#include "orders/services/enable/enablepublic.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/entrusttexts.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/entrust/uentrustpublic.h"
#include "orders/services/instr/instrsupport.h"
#include "framework/data/common/refnames.h"

#include <QApplication>
#include <QHash>
#include <QTime>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cmath>
#include <iterator>
#include <mutex>
#include <tuple>
#include <utility>

namespace orders {

namespace {

// Joins market, combination and report code as one lookup key: market "1", combination 57 and code
// "600000" give "1|57|600000". The sender files display names under this key and the workers
// rebuild it from each reply row, so both sides must pass the same three values in the same order.
QString RowKey(const QString& Market, int Combi, const QString& Code)
{
    return Market + QLatin1Char('|') + QString::number(Combi) + QLatin1Char('|') + Code;
}

// A position of the run, with what the caches and the services told of it.
struct TCloseOutPosition {
    // ReportCode, Market, StockType, AssetClass and StockName come from the security cache by
    // InterCode. Each stage after the load fills its own fields and relies on those set before it.
    QString InterCode, ReportCode, Market, StockType, AssetClass, StockName;
    int FundId = 0, AssetId = 0, BaseCombi = 0;
    // CurrentAmount is the holding read from the unit's stock. EnableAmount stays 0 until the
    // enable service answers, and Price and Value stay 0 until a quote does, so a stage that gets
    // no answer leaves the position unsellable or unpriced.
    double CurrentAmount = 0, EnableAmount = 0, Price = 0, Value = 0;
    // Priced means the chosen price came out above 0. Frozen is the security's stop flag "1", and
    // such a position gets no record.
    bool Priced = false, Frozen = false;
    // Direction, PriceType and Quote are set by the rule stage. StockholderId and ReportSeat are
    // read from the position row first and replaced by the shareholder cache's values before a
    // position is kept.
    QString ChannelNo, BrokerNo, StockholderId, ReportSeat, Direction, PriceType, Quote, DmaMode, FundName, AssetName;
};

}  // namespace

// Shared by the window and its workers; the window waits for the workers before it goes.
struct TfrmLoanManageNewMore::TCloseOutRun {
    // Target of the workers' end messages, used as a bare pointer. It stays valid because
    // WaitForCloseOut blocks until Live is back to 0, and a worker posts before it lowers Live.
    QObject* Window = nullptr;
    // Upper limit of records in one service call; the window replaces the default with its own
    // setting before the workers start.
    int Batch = 100;
    // Holds bare pointers into Records and owns nothing, so Records must outlive the last Pop.
    TQuickQueue Queue{1024};
    // Owner of the entrusts. They sit behind unique_ptr, so growth of the vector moves only the
    // pointers and the addresses already queued stay valid. They are also needed after sending, to
    // complete the accepted rows.
    std::vector<std::unique_ptr<TIN_SINGLE_ENTRUST>> Records;
    // Read only while the workers run.
    QHash<QString, QStringList> Names;
    // A worker takes its whole batch under TakeLock: popped one by one side by side, the workers
    // would split the records into more, smaller calls than one per B records.
    std::mutex TakeLock, FailLock, SuccessLock, LiveLock;
    // Signalled under LiveLock each time a worker ends; WaitForCloseOut sleeps on it.
    std::condition_variable LiveDone;
    // Workers not yet finished, guarded by LiveLock. It is raised before a thread is started and
    // lowered by the worker, or by the starter if the thread did not start.
    int Live = 0;
    // Failures of whole calls, guarded by FailLock. Each text is added with a leading bar, so two
    // failures give "|a|b" and the report cuts the first character.
    QString CallError;
    // Display rows with fields split by bars. SuccessLock guards SuccessLines, Successes and
    // Accepted; FailLock guards FailureLines and Failures along with CallError.
    QStringList SuccessLines, FailureLines;
    int Successes = 0, Failures = 0;
    std::vector<TOUT_SINGLE_ENTRUST> Accepted;
    // Counted just before each call, so calls that fail are included. It is atomic because the
    // window can read it while workers are sending.
    std::atomic<int> Calls{0};
    // The traders' right 2 was taken before sending.
    bool RightsFrozen = false;

    // Empties the queue without sending or freeing anything; the entrusts still belong to Records.
    // Used when a run is given up before its workers start.
    void Drain()
    {
        while (Queue.Pop() != nullptr) { }
    }
};

namespace {

using TRunPtr = std::shared_ptr<TfrmLoanManageNewMore::TCloseOutRun>;

// Body of one worker: takes a batch, sends it, sorts the reply into accepted and refused, and
// repeats until the queue is empty. Nothing refills the queue while workers run, so an empty take
// means the end.
void RunCloseOutWorker(void* Data, const char16_t*)
{
    // Data is a heap copy of the shared pointer made by the starter. The worker copies it and
    // deletes the holder at once, so the run stays alive for this thread even if the window has
    // moved on to another one.
    const TRunPtr run = *static_cast<TRunPtr*>(Data);
    delete static_cast<TRunPtr*>(Data);
    try {
        // Read once per worker and stamped on each record it sends.
        QString mac, ip;
        GetMac(mac);
        GetIP(ip);
        for (;;) {
            std::vector<TIN_SINGLE_ENTRUST*> batch;
            {
                // With 250 records and a batch of 100, the takes are 100, 100 and 50, hence three
                // calls however many workers there are. The lock ends with this block, so the slow
                // service call runs outside it and workers send side by side.
                const std::lock_guard take(run->TakeLock);
                while (int(batch.size()) < run->Batch)
                    if (void* p = run->Queue.Pop())
                        batch.push_back(static_cast<TIN_SINGLE_ENTRUST*>(p));
                    else
                        break;
            }
            if (batch.empty())
                break;
            // Writing here needs no lock: a popped record belongs to this worker alone.
            for (TIN_SINGLE_ENTRUST* e : batch) {
                e->vc_mac = mac;
                e->vc_ip_address = ip;
            }
            TBiz2Packer packer;
            PackRecords(std::vector<const TInterfaceRecord*>(batch.begin(), batch.end()), packer);
            TBiz2Unpacker reply;
            QString failText;
            run->Calls.fetch_add(1);
            // A nonzero result means the call as a whole failed. Its records are then counted
            // neither as successes nor as failures, only the text is kept, and the worker goes on
            // with the next batch without resending this one.
            if (CallRowsService(QStringLiteral("svc_entrustcombi"), packer, reply, failText) != 0) {
                const std::lock_guard lock(run->FailLock);
                run->CallError += QLatin1Char('|') + failText;
                continue;
            }
            // The batch's results gathered first, then handed over under each lock once.
            QStringList ok, failed;
            std::vector<TOUT_SINGLE_ENTRUST> accepted;
            for (reply.First(); !reply.IsEOF(); reply.Next()) {
                TOUT_SINGLE_ENTRUST row;
                ReadRowToObject(&reply, &row);
                // The header row names no security.
                if (row.vc_report_code.isEmpty() || row.vc_report_code == QLatin1String("000000"))
                    continue;
                // Names holds direction, security, account and unit, in that order. A key that is
                // not found gives four empty strings, so the row is still listed, only without
                // names.
                const QStringList n = run->Names.value(RowKey(row.c_market_no, row.l_basecombi_id, row.vc_report_code),
                                                       QStringList(4));
                // Order of the list columns: account, unit, code, security name, direction,
                // entrust number, batch number. ReportCloseOut names its columns in the same
                // order, and the result text added below becomes the eighth.
                const QString head = QStringList{n.value(2),
                                                 n.value(3),
                                                 row.vc_report_code,
                                                 n.value(1),
                                                 n.value(0),
                                                 QString::number(row.l_entrust_serial_no),
                                                 QString::number(row.l_batch_serial_no)}
                                         .join(QLatin1Char('|'));
                // 0 or below is an accepted entrust; only a positive code is a refusal.
                if (row.ErrCode <= 0) {
                    ok << head + QStringLiteral("|下达成功");
                    accepted.push_back(std::move(row));
                } else {
                    // The refusal reads as text followed by code, so ErrMsg "x" with ErrCode 12
                    // shows as "x[12]".
                    failed << head + QLatin1Char('|') + row.ErrMsg + QLatin1Char('[') + QString::number(row.ErrCode) +
                                  QLatin1Char(']');
                }
            }
            // Counter, lines and accepted rows change under one lock, so they agree with each
            // other whenever no worker holds it.
            if (!ok.isEmpty()) {
                const std::lock_guard lock(run->SuccessLock);
                run->Successes += int(ok.size());
                run->SuccessLines << ok;
                std::move(accepted.begin(), accepted.end(), std::back_inserter(run->Accepted));
            }
            if (!failed.isEmpty()) {
                const std::lock_guard lock(run->FailLock);
                run->Failures += int(failed.size());
                run->FailureLines << failed;
            }
        }
    } catch (const std::exception& e) {
        // An exception ends this worker's loop but not the function: the end message and the
        // lowering of Live below must still happen, or the window would wait forever.
        const std::lock_guard lock(run->FailLock);
        run->CallError += QLatin1Char('|') + QString::fromUtf8(e.what());
    }
    // The message is posted before Live drops and under the same lock, because once Live reaches 0
    // the window may be destroyed. Posting only queues the event and does not wait for the
    // window's thread, so a window blocked in WaitForCloseOut cannot deadlock with it.
    const std::lock_guard lock(run->LiveLock);
    QCoreApplication::postEvent(run->Window, new TPaneMessage(loanmsg::Done, loanmsg::CloseOutEnded, 0));
    --run->Live;
    run->LiveDone.notify_all();
}

// The held positions of the chosen units, with market, security and shareholder; a position the
// caches cannot complete is named and left out.
std::vector<TCloseOutPosition> LoadCloseOutPositions(const QString& ids, const QStringList& units)
{
    // The ids arrive twice: as the comma-separated text for the SQL list and split into single
    // units for checking the returned rows. A failed query leaves as KwError, which the click
    // handler catches.
    std::vector<TCloseOutPosition> positions;
    TKWQuery q;
    q.SetSQLText(QStringLiteral("SELECT t.l_fund_id,t.l_asset_id,t.vc_inter_code,t.L_CURRENT_AMOUNT,t.vc_bind_seat "
                                "VC_REPORT_SEAT,t.vc_stockholder_id  FROM tunitstock T WHERE t.L_CURRENT_AMOUNT > 0 and "
                                "T.l_Asset_Id IN (") +
                 ids + QStringLiteral(") "));
    q.Open();
    TMemStoreRef<IFundInfo> funds("FundInfo");
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    TMemStoreRef<IBrokerchannel> channels("Brokerchannel");
    TMemStoreRef<IEntrustStockHolder> holders("Entruststockholder");
    TMemStoreRef<ICombi> combis("Combi");
    // Mode per account, so an account with many positions is looked up once per run.
    QHash<int, QString> dmaModes;
    for (q.First(); !q.Eof(); q.Next()) {
        TCloseOutPosition p;
        p.AssetId = int(q.FieldByName(QStringLiteral("l_asset_id")).AsFloat());
        // Keeps only rows whose unit was really chosen, whatever the query returned.
        if (!units.contains(QString::number(p.AssetId)))
            continue;
        p.FundId = int(q.FieldByName(QStringLiteral("l_fund_id")).AsFloat());
        p.InterCode = q.FieldByName(QStringLiteral("vc_inter_code")).AsString().trimmed();
        p.CurrentAmount = q.FieldByName(QStringLiteral("L_CURRENT_AMOUNT")).AsFloat();
        p.ReportSeat = q.FieldByName(QStringLiteral("VC_REPORT_SEAT")).AsString().trimmed();
        p.StockholderId = q.FieldByName(QStringLiteral("vc_stockholder_id")).AsString().trimmed();
        // Without the combination cache the value is 0; unlike an absent account or security, that
        // does not drop the position.
        p.BaseCombi = combis.get() ? combis->GetCombiOfAsset(p.AssetId) : 0;
        p.AssetName = AssetName(p.AssetId);
        const RFundinfo* fund = funds.get() ? funds->GetFund(p.FundId) : nullptr;
        const RStockinfo* stock = stocks.get() ? stocks->GetStock(p.InterCode) : nullptr;
        // The first gap found is the one reported: account, security, channel, then shareholder.
        // The order matters, since the channel is found through the account and the shareholder
        // through the security's market.
        QString missing;
        if (!fund) {
            missing = QStringLiteral("内存表缺少账户[") + QString::number(p.FundId) + QLatin1Char(']');
        } else if (!stock) {
            missing = QStringLiteral("内存表缺少证券[") + p.InterCode + QLatin1Char(']');
        } else {
            p.FundName = GbkDecode(fund->FundName);
            if (!dmaModes.contains(p.FundId))
                dmaModes.insert(p.FundId, MemStoreFundDmaMode(p.FundId));
            p.DmaMode = dmaModes.value(p.FundId);
            p.ReportCode = GbkDecode(stock->ReportCode);
            p.Market = GbkDecode(stock->Market);
            p.StockType = GbkDecode(stock->StockType);
            p.AssetClass = GbkDecode(stock->AssetClass);
            p.StockName = GbkDecode(stock->Name);
            p.Frozen = GbkDecode(stock->StopFlag) == QLatin1String("1");
            const RBrokerchannel* channel = channels.get() ? channels->GetChannel(fund->BrokerChannel) : nullptr;
            const REntrustStockHolder* holder = holders.get() ? holders->GetStockHolder(p.FundId, p.Market) : nullptr;
            if (!channel) {
                missing = QStringLiteral("账户[") + p.FundName + QStringLiteral("]未设置交易通道");
            } else if (!holder) {
                missing = QStringLiteral("账户[") + p.FundName + QStringLiteral("]未设置股东");
            } else {
                p.ChannelNo = GbkDecode(channel->ChannelNo);
                p.BrokerNo = GbkDecode(channel->BrokerNo);
                // The shareholder cache's entry for this account and market replaces the
                // shareholder and seat read from the position row.
                p.StockholderId = GbkDecode(holder->StockholderId);
                p.ReportSeat = GbkDecode(holder->SeatId);
            }
        }
        // Only this position is dropped, after its own message; the others go on.
        if (!missing.isEmpty()) {
            ShowMessageBox(missing, QStringLiteral("提示"));
            continue;
        }
        positions.push_back(std::move(p));
    }
    return positions;
}

// The market's sell direction, priced by the rule of market, class and direction.
void ChooseSellPrices(std::vector<TCloseOutPosition>& positions,
                      const std::vector<TfrmLoanManageNewMore::TPriceRule>& priceRules)
{
    for (TCloseOutPosition& p : positions) {
        // Gives the direction code that market, security type and combination use for a sale. It
        // has to come first, because the rules below are matched on it and the enable query skips
        // a position whose direction is empty.
        FindEntrustDirection(QStringLiteral("2"), p.Market, p.StockType, p.BaseCombi, p.Direction);
        // Defaults for a position that no rule matches: price type "0" and quote rule "1".
        p.PriceType = QStringLiteral("0");
        p.Quote = QStringLiteral("1");
        for (const TfrmLoanManageNewMore::TPriceRule& r : priceRules)
            if (r.Market == p.Market && r.AssetClass == p.AssetClass && r.Direction == p.Direction) {
                // The first rule matching market, class and direction wins, so the order of the
                // rules counts.
                p.PriceType = r.PriceType;
                p.Quote = r.Quote;
                QString flag;
                GetDirectionDetailFlag(p.Market, p.Direction, p.PriceType, flag);
                // With this flag the rule's price type is kept but its quote rule falls back to
                // "1".
                if (flag == QLatin1String("1"))
                    p.Quote = QStringLiteral("1");
                break;
            }
    }
}

// Enable amounts, 50 a call.
void ReadEnableAmounts(std::vector<TCloseOutPosition>& positions)
{
    // The request array holds bare pointers; this vector keeps the requests alive until the call
    // has returned.
    std::vector<std::unique_ptr<QIN_AMOUNT>> owned;
    TAmountInArray in;
    for (const TCloseOutPosition& p : positions) {
        // A position without code or direction is not asked about. Its amount stays 0, so no
        // record is made for it later.
        if (p.InterCode.isEmpty() || p.Direction.isEmpty())
            continue;
        auto a = std::make_unique<QIN_AMOUNT>();
        a->vc_stockholder_id = p.StockholderId;
        a->vc_seat_no = p.ReportSeat;
        a->l_basecombi_id = p.BaseCombi;
        a->vc_inter_code = p.InterCode;
        a->c_entrust_direction = p.Direction;
        a->l_daily_instruction_no = 0;
        a->vc_query_type = QStringLiteral("ENTRUSTENABLE");
        in.push_back(a.get());
        owned.push_back(std::move(a));
    }
    TAmountOutArray out;
    if (!in.empty())
        QueryEnableAmountList(in, out, 50);
    // Results are matched by security and combination, not by index, since skipped positions make
    // the two lists differ in length. Results with an error code are passed over, leaving the
    // amount at 0.
    for (TCloseOutPosition& p : positions)
        for (const auto& o : out)
            if (o && o->ErrCode == 0 && o->vc_inter_code == p.InterCode && o->l_basecombi_id == p.BaseCombi) {
                QString flagA, flagB;
                GetDealConfigFlags(p.Market, p.StockType, p.Direction, flagA, flagB);
                // The configuration of market, type and direction decides which amount counts.
                // With l_t0_amount 1000 and l_tn_amount 600, flagB "1" gives 600 and any other
                // value gives 1000.
                p.EnableAmount = flagB == QLatin1String("1") ? o->l_tn_amount : o->l_t0_amount;
                break;
            }
}

// One quote per security for the run, priced and valued by the position's quote rule.
void PriceFromQuotes(std::vector<TCloseOutPosition>& positions)
{
    // Several units may hold the same security, so requests are made once per market and report
    // code: three positions in two securities ask for two quotes. The result is then spread over
    // all positions that match.
    std::vector<TGetHqInput> requests;
    QStringList asked;
    for (const TCloseOutPosition& p : positions) {
        const QString key = p.Market + QLatin1Char('|') + p.ReportCode;
        if (asked.contains(key))
            continue;
        asked << key;
        TGetHqInput r;
        r.c_market_no = p.Market;
        r.vc_report_code = p.ReportCode;
        requests.push_back(r);
    }
    // Sized to the requests beforehand, with empty slots; a slot left empty is skipped when
    // matching.
    std::vector<std::unique_ptr<TOutHQDetail>> quotes(requests.size());
    // If there is nothing to ask or the call fails, no position is priced, and the sellable ones
    // end up in the list of positions without a price.
    const bool got = !requests.empty() && GetHqDetail(kHqDetailStock, requests, quotes);
    if (got) {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        TMemStoreRef<IBondproperty> bonds("Bondproperty");
        for (TCloseOutPosition& p : positions) {
            const TOutHQDetail* q = nullptr;
            for (const auto& d : quotes)
                if (d && d->MarketNo.trimmed() == p.Market && d->ReportCode.trimmed() == p.ReportCode)
                    q = d.get();
            if (!q)
                continue;
            const RStockinfo* s = stocks.get() ? stocks->GetStock(p.InterCode) : nullptr;
            TLoanQuote quote;
            quote.Last = q->LastPrice;
            quote.Bid1 = q->BuyPrice1;
            quote.Ask1 = q->SellPrice1;
            quote.Bid3 = q->BuyPrice3;
            quote.Ask3 = q->SellPrice3;
            quote.Bid5 = q->BuyPrice5;
            quote.Ask5 = q->SellPrice5;
            // The quote rule picks the price from the last price and the levels given here,
            // together with the day's limits; a security not found in the cache passes 0 for both
            // limits.
            p.Price = LoanCloseOutPrice(p.Quote, quote, s ? s->DownLimitPrice : 0, s ? s->UpLimitPrice : 0);
            // A price of 0 or below counts as none, which keeps it from being sent as an entrust
            // price.
            p.Priced = p.Price > 0;
            // Bond interest is looked up only for asset class "3"; for other classes, or a bond
            // without an entry, the value is worked out without it.
            const RBondproperty* bond = p.AssetClass == QLatin1String("3") && bonds.get()
                                            ? bonds->GetBondProperty(p.InterCode)
                                            : nullptr;
            p.Value = LoanCloseOutValue(p.CurrentAmount, p.Price, bond != nullptr,
                                        bond ? GbkDecode(bond->InterestFlag) : QString(), bond ? bond->Interest : 0);
        }
    }
}

// A record per sellable position; one without a price is left out and returned.
QStringList QueueCloseOutRecords(TfrmLoanManageNewMore::TCloseOutRun& run, const std::vector<TCloseOutPosition>& positions)
{
    // Fills the run's queue, records and names before any worker exists, which is why none of it
    // takes a lock.
    QString operatorNo;
    GetOperatorNo(operatorNo);
    const bool judgeAvailable = GetCompanyFlag() == QLatin1String("1");
    QStringList unpriced;
    for (const TCloseOutPosition& p : positions) {
        // Tested before the price, so the list of unpriced positions names only those that could
        // otherwise be sold. The amount is rounded first: 0.4 becomes 0 and is passed over.
        if (p.Frozen || RoundHalfAway(p.EnableAmount) == 0)
            continue;
        if (!p.Priced) {
            unpriced << p.AssetName + QLatin1Char('|') + p.ReportCode + QLatin1Char('|') + p.StockName;
            continue;
        }
        auto e = std::make_unique<TIN_SINGLE_ENTRUST>();
        e->l_operator_no = operatorNo.toInt();
        e->l_fund_id = p.FundId;
        e->l_asset_id = p.AssetId;
        e->l_basecombi_id = p.BaseCombi;
        e->c_market_no = p.Market;
        e->vc_report_code = p.ReportCode;
        e->c_launch_flag = QStringLiteral("O");
        e->c_entrust_direction = p.Direction;
        e->l_entrust_amount = int(std::llabs(RoundHalfAway(p.EnableAmount)));
        e->en_entrust_price = p.Price;
        // The rule's price type is used only for directions "1" and "2" with a quote rule set;
        // other directions send "0".
        e->c_price_type = !p.Quote.isEmpty() && (p.Direction == QLatin1String("1") || p.Direction == QLatin1String("2"))
                              ? p.PriceType
                              : QStringLiteral("0");
        e->c_invest_type = QStringLiteral("1");
        e->c_fair_flag = QStringLiteral("0");
        e->vc_broker_no = p.BrokerNo;
        e->vc_channel_no = p.ChannelNo;
        e->vc_report_seat = p.ReportSeat;
        e->vc_stockholder_id = p.StockholderId;
        e->judgerisk = e->judgeinstrustion = e->judgestockholder = e->judgeamountprice = 1;
        // Both availability checks are switched together by the company flag, while the four
        // checks above are requested regardless.
        e->judgecashavailable = e->judgesecravailable = judgeAvailable ? 1 : 0;
        e->iOverInstProcess = 1;
        e->c_append_entrust = QStringLiteral("0");
        e->vc_confirm_no = QStringLiteral("0");
        e->en_balance = std::fabs(p.Value);
        e->c_busin_class = QStringLiteral("1");
        e->vc_remark = QStringLiteral("现货平仓");
        e->c_last_record = QStringLiteral("1");
        e->c_dma = p.DmaMode;
        e->c_nextday_trade = QStringLiteral("0");
        // Depends on the price type, so it must follow the assignment of c_price_type.
        GetTimeInForce(e->c_price_type, p.Market, e->vc_valid_type);
        // The list order is what the worker reads back by index: 0 direction, 1 security, 2
        // account, 3 unit.
        run.Names.insert(RowKey(p.Market, p.BaseCombi, p.ReportCode),
                         {DirectionName(p.Market, p.Direction), p.StockName, p.FundName, p.AssetName});
        // Queued before ownership moves on the next line; the record's address does not change
        // with that move.
        run.Queue.Push(e.get());
        run.Records.push_back(std::move(e));
    }
    return unpriced;
}

// Only informs: the positions that do have a price still go on to confirmation.
void ShowUnpriced(const QStringList& unpriced)
{
    if (!unpriced.isEmpty())
        ShowErrorDlg(QString(), QStringLiteral("单元|70|1^证券代码|65|1^证券名称|65|1"), unpriced, 2,
                     QStringLiteral("共%1条证券未取到行情价格,不能平仓").arg(unpriced.size()), 440,
                     QStringLiteral("持仓证券无价格"), false, false, QString(), 0);
}

// The operator confirms the records, one or the list; with none, the positions whose available
// amount is zero are listed.
bool ConfirmCloseOut(const TfrmLoanManageNewMore::TCloseOutRun& run, const std::vector<TCloseOutPosition>& positions)
{
    // Stays false when there are no records, so the caller ends the run the same way as after a
    // refusal.
    bool confirmed = false;
    if (run.Records.size() == 1) {
        confirmed = ShowEntrustConfirm(BuildEntrustConfirmText(*run.Records.front(), true, true), 1, QString(), false,
                                       QStringLiteral("委托确认"));
    } else if (!run.Records.empty()) {
        // Borrowed pointers for building the rows; the run keeps the records.
        std::vector<const TIN_SINGLE_ENTRUST*> all;
        for (const auto& e : run.Records)
            all.push_back(e.get());
        const TConfirmRows rows = BuildEntrustConfirmRows(all);
        confirmed = ShowErrorDlg(
            QString(),
            QStringLiteral("证券代码|65|1^证券名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^委托金额|85|2^账户|70|1^"
                           "单元|70|1"),
            rows.Rows, 2,
            QStringLiteral("共%1笔委托，买入%2笔，卖出%3笔。").arg(rows.Buys + rows.Sells).arg(rows.Buys).arg(rows.Sells),
            575, QStringLiteral("委托确认"), false, true, QString(), 0);
    } else {
        // Explains an empty run by its holdings whose rounded available amount is 0. If there are
        // none, for example when all were left out for lack of a price, no further window opens.
        QStringList zero;
        for (const TCloseOutPosition& p : positions)
            if (p.CurrentAmount > 0 && RoundHalfAway(p.EnableAmount) == 0)
                zero << QStringList{p.FundName,
                                    p.AssetName,
                                    p.ReportCode,
                                    p.StockName,
                                    QString::number(p.CurrentAmount, 'f', 0),
                                    QString::number(p.EnableAmount, 'f', 0)}
                            .join(QLatin1Char('|'));
        if (!zero.isEmpty())
            ShowErrorDlg(QString(),
                         QStringLiteral("账户|70|1^单元|70|1^证券代码|65|1^证券名称|65|1^持仓数量|80|2^可用数量|85|2"), zero,
                         2, QStringLiteral("共%1条证券,可用数量为0,不能平仓").arg(zero.size()), 440,
                         QStringLiteral("持仓证券可用为零"), false, false, QString(), 0);
    }
    return confirmed;
}

}  // namespace

// The last started run is kept after it ends, so the count stays readable until the next one
// starts; before the first run it is 0.
int TfrmLoanManageNewMore::CloseOutCalls() const
{
    return closeOut_ ? closeOut_->Calls.load() : 0;
}

// Blocks until the workers of the current run have ended, and returns at once if there is no run
// or they already have. The local copy keeps the lock and the condition alive while waiting.
void TfrmLoanManageNewMore::WaitForCloseOut()
{
    if (const TRunPtr run = closeOut_) {
        std::unique_lock lock(run->LiveLock);
        run->LiveDone.wait(lock, [&run] { return run->Live <= 0; });
    }
}

void TfrmLoanManageNewMore::EndRun()
{
    // Lets the next click through. The cursor is restored only if this run set it: Qt keeps
    // override cursors as a stack, and one restore too many would remove somebody else's.
    runActive_ = false;
    if (std::exchange(waitCursor_, false))
        QApplication::restoreOverrideCursor();
}

// Runs the whole preparation on the window's thread: load, price rules, enable amounts, quotes,
// records, confirmation, optional freeze. Then it hands over to the workers and returns; the run
// stays active until their last end message has been handled.
void TfrmLoanManageNewMore::btnProduceEntrustClick()
{
    if (!kwqryAsset->Active() || kwqryAsset->IsEmpty() || runActive_)
        return;
    // Set before any message box can open, so a second click handled meanwhile returns at the test
    // above. Each early way out below must therefore call EndRun, or the button would stay dead.
    runActive_ = true;
    // The chosen units; nothing to do without one.
    const QString ids = SelectedUnitIds();
    if (ids.isEmpty()) {
        EndRun();
        return;
    }
    std::vector<TCloseOutPosition> positions;
    try {
        positions = LoadCloseOutPositions(ids, ids.split(QLatin1Char(',')));
    } catch (const KwError& e) {
        // The run is ended before the message is shown, so the window is already usable when it
        // closes.
        EndRun();
        ShowMessageBox(e.message(), QStringLiteral("提示"));
        return;
    }
    if (positions.empty()) {
        EndRun();
        return;
    }
    // The order is fixed: the enable query needs the direction and pricing needs the quote rule,
    // both set here, and making records needs the results of all three.
    ChooseSellPrices(positions, priceRules_);
    ReadEnableAmounts(positions);
    PriceFromQuotes(positions);
    auto run = std::make_shared<TCloseOutRun>();
    run->Window = this;
    run->Batch = batch_;
    ShowUnpriced(QueueCloseOutRecords(*run, positions));
    // Not confirmed: nothing goes out.
    if (!ConfirmCloseOut(*run, positions)) {
        // The run is still local and was not stored in closeOut_, so it disappears with this
        // return, and CloseOutCalls keeps reporting the previous one.
        run->Drain();
        EndRun();
        return;
    }
    // The units' trading rights frozen first where the system asks it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Remembers that the cursor is ours, for EndRun to restore. On a failed freeze
    // FreezeUnitRights has already ended the run, so the caller just returns.
    waitCursor_ = true;
    if (autoRemoveRight_ && !FreezeUnitRights(ids, *run))
        return;
    StartCloseOutWorkers(run);
}

// The freeze of "冻结权限": the journal and the change in one block the gate admits. A failure
// ends the run and is shown.
bool TfrmLoanManageNewMore::FreezeUnitRights(const QString& ids, TCloseOutRun& run)
{
    // One stamp of company, operator, date and time goes into the block. The shared unit table is
    // refreshed afterwards, so its readers see the changed rights.
    try {
        TRightsStamp stamp;
        stamp.CompanyNo = companyNo_;
        stamp.OperatorNo = operatorNo_;
        stamp.Date = GetServerDateNum();
        stamp.Time = GetServerTimeNum();
        ExecuteSql(UnitRightsBlock(ids, true, stamp, Kind() != TLoanWindowKind::FirstGeneration));
        // Read by the report: with no accepted entrust it tells the operator that the rights
        // remain frozen.
        run.RightsFrozen = true;
        RefreshSharedTable(QStringLiteral("tasset"));
    } catch (const KwError& e) {
        run.Drain();
        EndRun();
        ShowMessageBox(QStringLiteral("冻结单元操作权限失败,错误:") + e.message(), QStringLiteral("提示"));
        return false;
    }
    return true;
}

// The workers send the records in batches.
void TfrmLoanManageNewMore::StartCloseOutWorkers(const std::shared_ptr<TCloseOutRun>& run)
{
    // Publishes the run and sets the expected number of end messages before the first thread
    // starts, since a quick worker may post its end while others are still being started.
    closeOut_ = run;
    workersLeft_ = workers_;
    for (int i = 0; i < workers_; ++i) {
        {
            const std::lock_guard lock(run->LiveLock);
            // Raised before the start, so a worker that finishes at once cannot lower a count that
            // was not yet raised, and a waiter cannot see 0 while a thread is starting.
            ++run->Live;
        }
        // Each worker gets its own heap copy of the shared pointer and deletes it itself. If the
        // thread did not start, that duty falls back to this method.
        auto* holder = new TRunPtr(run);
        int rc = 0;
        try {
            rc = ExecuteInThread(&RunCloseOutWorker, holder, QStringLiteral("LoanCloseOut"));
        } catch (const std::exception&) {
            rc = 0;
        }
        // Not started: it counts as ended at once.
        if (rc < 1) {
            delete holder;
            {
                const std::lock_guard lock(run->LiveLock);
                --run->Live;
            }
            // Stands in for the message the worker would have posted. With 4 workers of which 1
            // does not start, 3 messages come from threads and 1 from here, so the count still
            // reaches 0.
            QCoreApplication::postEvent(this, new TPaneMessage(loanmsg::Done, loanmsg::CloseOutEnded, 0));
        }
    }
}

// Handles one end message on the window's thread; the last one triggers the report. Messages carry
// no run identity, which works because runActive_ blocks a new run until the current one has been
// reported.
void TfrmLoanManageNewMore::CloseOutWorkerEnded()
{
    if (!closeOut_ || workersLeft_ <= 0)
        return;
    if (--workersLeft_ > 0)
        return;
    ReportCloseOut();
}

void TfrmLoanManageNewMore::ReportCloseOut()
{
    // The last message can arrive while its worker is still about to lower Live, so the wait below
    // is needed before the results are read without locks. The local copy also keeps the lists
    // valid should a new run replace closeOut_ while a result window is open.
    const TRunPtr run = closeOut_;
    // Every worker has posted its end: nothing writes the run any more.
    WaitForCloseOut();
    // A send that placed nothing leaves the traders frozen all the same (the units stay under
    // watch): the result says so.
    const QString frozen = run->RightsFrozen && run->Successes == 0
                               ? QStringLiteral("所选单元的主操作员权限已冻结，可用“恢复权限”恢复。")
                               : QString();
    // The freeze notice appears once: with refused entrusts it goes into the list window further
    // down, otherwise it is appended to the call error or shown in a box of its own.
    if (!run->CallError.isEmpty())
        ShowMessageBox(run->CallError.mid(1) +
                           (frozen.isEmpty() || run->Failures > 0 ? QString() : QStringLiteral("\n") + frozen),
                       QStringLiteral("提示"));
    else if (!frozen.isEmpty() && run->Failures == 0)
        ShowMessageBox(frozen, QStringLiteral("提示"));
    std::vector<RSubscribeData> rows;
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const QDateTime stamp = GetSystemDateTime();
    const int today = stamp.toString(QStringLiteral("yyyyMMdd")).toInt();
    const int now = stamp.toString(QStringLiteral("HHmmss")).toInt();
    // The record each accepted entrust came from, found by key (a scan per entrust is
    // quadratic in a run of thousands).
    const auto sentKey = [](const QString& Market, int Combi, const QString& Code, int Instruction) {
        // Adds the instruction number to the row key, as the reply returns it too.
        return RowKey(Market, Combi, Code) + QLatin1Char('|') + QString::number(Instruction);
    };
    QHash<QString, const TIN_SINGLE_ENTRUST*> sent;
    sent.reserve(qsizetype(run->Records.size()));
    for (const auto& r : run->Records)
        sent.insert(sentKey(r->c_market_no, r->l_basecombi_id, r->vc_report_code, r->l_daily_instruction_no), r.get());
    for (const TOUT_SINGLE_ENTRUST& a : run->Accepted) {
        // Null when no sent record matches; the row then carries only what the reply itself holds,
        // plus date, time and launch flag.
        const TIN_SINGLE_ENTRUST* e = sent.value(
            sentKey(a.c_market_no, a.l_basecombi_id, a.vc_report_code, a.l_daily_instruction_no));
        RSubscribeData d;
        d.l_entrust_serial_no = a.l_entrust_serial_no;
        d.l_batch_serial_no = a.l_batch_serial_no;
        d.l_report_serial_no = a.l_report_serial_no;
        d.vc_report_code = a.vc_report_code;
        d.c_market_no = a.c_market_no;
        d.en_entrust_amount = a.l_entrust_amount;
        d.l_daily_instruction_no = a.l_daily_instruction_no;
        if (e) {
            if (const RStockinfo* s = stocks.get() ? stocks->GetStockByReport(e->c_market_no, e->vc_report_code) : nullptr) {
                d.vc_stock_name = GbkDecode(s->Name);
                d.vc_inter_code = GbkDecode(s->InterCode);
            }
            d.c_entrust_direction = e->c_entrust_direction;
            d.en_entrust_price = e->en_entrust_price;
            d.en_entrust_balance = e->en_balance;
            d.l_fund_id = e->l_fund_id;
            d.l_asset_id = e->l_asset_id;
            d.c_price_type = e->c_entrust_direction == QLatin1String("1") || e->c_entrust_direction == QLatin1String("2")
                                 ? e->c_price_type.left(1)
                                 : QStringLiteral("0");
        }
        d.l_entrust_date = today;
        d.l_entrust_time = now;
        d.c_launch_flag = QStringLiteral("O");
        rows.push_back(std::move(d));
    }
    // Ordered by batch, then by entrust number: (12,5), (12,9), (13,1). Workers add their results
    // in whatever order their calls return, so the raw order is arbitrary.
    std::sort(rows.begin(), rows.end(), [](const RSubscribeData& a, const RSubscribeData& b) {
        return std::tie(a.l_batch_serial_no, a.l_entrust_serial_no) < std::tie(b.l_batch_serial_no, b.l_entrust_serial_no);
    });
    // The third argument is the index of the last row, not the count: 3 rows pass 2. That is why
    // an empty list must be kept out.
    if (!rows.empty() && EntrustPane)
        PushEntrustDataToQueryPanesUnlocked(EntrustPane, rows, int(rows.size()) - 1, QStringLiteral("1"));
    const QString columns = QStringLiteral("账户|70|1^单元|70|1^证券代码|65|1^证券名称|65|1^委托方向|65|1^委托序号|85|1^"
                                           "批量委托号|85|1^");
    // Ends the run before the result window opens, so the wait cursor is gone while the operator
    // reads it.
    EndRun();
    // Refusals alone, a mixture and successes alone each get their own title, the mixture listing
    // refusals first. With neither, as when all calls failed, no list opens and the box above is
    // the only report.
    if (run->Successes == 0 && run->Failures > 0)
        ShowErrorDlg(QString(), columns + QStringLiteral("错误信息|160|2"), run->FailureLines, 2,
                     QStringLiteral("共%1条委托失败").arg(run->Failures) +
                         (frozen.isEmpty() ? QString() : QStringLiteral("，") + frozen),
                     575, QStringLiteral("委托失败"), false, false, QString(), 0);
    else if (run->Successes > 0 && run->Failures > 0)
        ShowErrorDlg(QString(), columns + QStringLiteral("提示信息|160|2"), run->FailureLines + run->SuccessLines, 2,
                     QStringLiteral("共%1条委托成功,%2条委托失败").arg(run->Successes).arg(run->Failures), 575,
                     QStringLiteral("委托完成"), false, false, QString(), 0);
    else if (run->Successes > 0)
        ShowErrorDlg(QString(), columns + QStringLiteral("提示信息|160|2"), run->SuccessLines, 2,
                     QStringLiteral("共%1条委托成功").arg(run->Successes), 575, QStringLiteral("委托成功"), false, false,
                     QString(), 0);
}

}  // namespace orders
