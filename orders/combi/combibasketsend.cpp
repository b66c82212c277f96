// "确定" of the basket: the checks of the ticked rows, one confirmation, the stock entrusts in one
// call and the futures entrusts in another on the host's pool, and the results once the worker
// has reported.
#include "orders/combi/combibasketsupport.h"
#include "orders/combi/frmcombientrusttrade.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/kwtranwincontrol.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "futures/services/futurepublic.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/entrust/futureentrust.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/send/panehooks.h"

#include <QDateTime>
#include <QHash>
#include <QTableView>

#include <cmath>
#include <condition_variable>
#include <map>

namespace orders {

using namespace combi;

namespace {

// The parts between "^" are columns, each opening with its title. Their order is the order in
// which CheckTickedRows joins the cells of a refused row: code, name, direction, reason. Change
// one and the other has to follow.
const QString kRefusalColumns = QStringLiteral("证券代码|70|1^证券名称|70|1^委托方向|75|2^提示信息|90|2");
// Six columns, in the order FailAll and ReadReply write a failure line: code, name, direction,
// entrust serial, batch serial, message.
const QString kResultFailColumns = QStringLiteral(
    "证券代码|65|1^证券名称|70|1^委托方向|70|1^委托序号|65|2^委托批号|65|2^提示信息|120");
const QString kResultOkColumns = QStringLiteral("证券代码|70|1^证券名称|70|1^委托方向|70|1^委托序号|70|2^委托批号|70|2");

// Ties the three stages of a send together: StartSend files the names under this key, ReadReply
// builds it again from the reply, and ShowSendResults uses it to find the summary and the basket
// row. Market "1", combi 25 and code "600000" give "1|25|600000". The part order matters, because
// ShowSendResults splits the key again. Two rows can share a key, as direction and account are not
// in it.
QString RowKey(const QString& Market, int Combi, const QString& Code)
{
    return Market + QLatin1Char('|') + QString::number(Combi) + QLatin1Char('|') + Code;
}

// The price by the security's price step: two decimals for steps from 0.01, three from 0.001.
QString PriceByStep(const QString& Market, const QString& Code, double Price)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStockByReport(Market, Code);
    TMemStoreRef<IPriceInterval> steps("Priceinterval");
    const double step = steps->GetPriceStep(Market, s ? Text(s->StockType) : QString(), Price, 0);
    // The 1e-12 slack keeps a step that is stored a hair below 0.01 in the two-decimal group. A
    // step of 0.005 fails this test and gets three decimals from the next one.
    if (step >= 0.01 - 1e-12 && step < 0.1 - 1e-12)
        return FormatFloatMask(Price, u"#,##0.00");
    if (step >= 0.001 - 1e-12 && step < 0.01 - 1e-12)
        return FormatFloatMask(Price, u"#,##0.000");
    // Steps outside both ranges, such as 0.2 or 0, print the price as it is with up to 15
    // significant digits, so 3500.2 stays "3500.2" and is not padded.
    return QString::number(Price, 'g', 15);
}

// The confirmation list asks this for its column titles and again for its cells, so both have to
// go through the same test or the cells would slip out of their columns.
bool UnitShown(int AccountMode)
{
    return AccountMode == 2 || AccountMode == 3;
}

}  // namespace

// What the worker takes and gives back; the window reads it once the worker has finished.
struct TfrmCombiEntrustTrade::TSendJob {
    // The numbers the back office gave to one accepted row. ShowSendResults copies them into the
    // matching summary and the push record.
    struct TAccepted {
        QString key;
        int serial = 0, batch = 0, report = 0, instruction = 0;
    };
    // A plain pointer that does not keep the window alive. The worker uses it once, to post its
    // message, and does so before it sets finished. Whoever has seen finished therefore knows the
    // worker is done with the window.
    TfrmCombiEntrustTrade* window = nullptr;
    std::vector<std::unique_ptr<TIN_SINGLE_ENTRUST>> stock;
    std::vector<std::unique_ptr<TFUTURE_ENTRUST>> futures;
    // Direction text and security name of each row by its key, taken before the send.
    QHash<QString, std::pair<QString, QString>> names;
    TCombiSendResults results;
    // Filled by the worker without the mutex, like results. The window reads both after it has
    // seen finished under the mutex, which is what makes the worker's writes visible to it.
    std::vector<TAccepted> accepted;
    std::mutex mutex;
    std::condition_variable done;
    // Guarded by mutex and set once, as the worker's last change to the job. Waiters test it in
    // their predicate, so a notify that came before the wait is not lost.
    bool finished = false;

    // Every entrust of a failed call is a failure with the call's text.
    template <typename T>
    void FailAll(const std::vector<std::unique_ptr<T>>& Records, const QString& FailText)
    {
        // A failed call gives no reply rows, so the lines are built from the records that were
        // sent. Serial and batch are written as "0" to keep the six cells of the failure columns.
        for (const auto& r : Records) {
            const auto n = names.value(RowKey(r->c_market_no, r->l_basecombi_id, r->vc_report_code));
            results.FailureLines << QStringList{r->vc_report_code,   n.second, n.first, QStringLiteral("0"),
                                                QStringLiteral("0"), FailText}
                                        .join(QLatin1Char('|'));
            ++results.FailureCount;
        }
        // A second failed call overwrites these texts. If the stock call and the futures call both
        // fail, the message box shows the futures call's text, while FailureLines holds the rows
        // of both.
        results.ReplyText = FailText;
        results.LastErrMsg = FailText;
    }
    // Sorts the reply rows into successes and failures. The "main" dataset carries the verdict on
    // the call and "succStock" one row per entrust. Without "main" the call's code stays 0 and the
    // rows decide; without "succStock" nothing is counted, and ShowSendResults then reports an
    // error because both counts are zero.
    void ReadReply(TBiz2Unpacker& Reply)
    {
        int errCode = 0;
        QString errMsg;
        if (Reply.SelectDataset(QStringLiteral("main"))) {
            TOUT_SINGLE_ENTRUST main;
            ReadRowToObject(&Reply, &main);
            errCode = main.ErrCode;
            errMsg = main.ErrMsg;
        }
        if (!Reply.SelectDataset(QStringLiteral("succStock")))
            return;
        for (Reply.First(); !Reply.IsEOF(); Reply.Next()) {
            TOUT_SINGLE_ENTRUST row;
            ReadRowToObject(&Reply, &row);
            // Rows with this code are passed over before anything is counted, so they appear in
            // neither the success nor the failure total.
            if (row.vc_report_code == QLatin1String("000000"))
                continue;
            const QString key = RowKey(row.c_market_no, row.l_basecombi_id, row.vc_report_code);
            // A key that StartSend did not file yields an empty pair, and the line then shows a
            // blank name and direction.
            const auto n = names.value(key);
            // A refusal of the whole call counts for every row; else each row tells its own.
            const int code = errCode > 0 ? errCode : row.ErrCode;
            const QString message = errCode > 0 ? errMsg : row.ErrMsg;
            const QString head = QStringList{row.vc_report_code, n.second, n.first, QString::number(row.l_entrust_serial_no),
                                             QString::number(row.l_batch_serial_no)}
                                     .join(QLatin1Char('|'));
            // Zero or below is a success. With a call code of 0, a row code of 0 is accepted and a
            // row code of 123 becomes a failure ending in "[123]". With a call code of 5, each row
            // fails with the call's message and "[5]", whatever its own code says.
            if (code <= 0) {
                results.SuccessKeys << key;
                results.SuccessLines << head + QStringLiteral("|0|下达成功");
                ++results.SuccessCount;
                accepted.push_back({key, row.l_entrust_serial_no, row.l_batch_serial_no, row.l_report_serial_no,
                                    row.l_daily_instruction_no});
            } else {
                results.FailureLines << head + QLatin1Char('|') + message + QLatin1Char('[') + QString::number(code) +
                                            QLatin1Char(']');
                ++results.FailureCount;
                results.LastErrCode = code;
                results.LastErrMsg = message;
            }
        }
    }
    // Sends one group of records and files the outcome in results. True means that the service
    // answered, not that the rows were accepted: a reply full of refusals still returns true, and
    // its refusals are counted row by row in ReadReply.
    template <typename T>
    bool Call(const QString& Service, std::vector<std::unique_ptr<T>>& Records, const QString& Mac, const QString& Ip)
    {
        // Borrowed pointers. The records stay owned by Records, which must not change until
        // PackRecords has read them.
        std::vector<const TInterfaceRecord*> rows;
        for (auto& r : Records) {
            r->vc_mac = Mac;
            r->vc_ip_address = Ip;
            rows.push_back(r.get());
        }
        TBiz2Packer packer;
        PackRecords(rows, packer);
        TBiz2Unpacker reply;
        QString failText;
        results.Services << Service;
        if (CallRowsService(Service, packer, reply, failText) != 0) {
            FailAll(Records, failText);
            return false;
        }
        ReadReply(reply);
        return true;
    }
};

// ----- checks ---------------------------------------------------------------------------

void TfrmCombiEntrustTrade::btnYesClick()
{
    // A click is ignored while the busy panel shows or an earlier pass is still open.
    if (KwTranWinControl1->isVisible() || sendBusy_)
        return;
    // Set before the checks start, because they open message boxes, and a second click could
    // arrive while one is up. EndPass clears the flag when the pass stops early, SendFinished when
    // a send was started.
    sendBusy_ = true;
    PrepareEntrusts();
}

// The way out for a pass that stops before the send. It must not run once StartSend has been
// called, since the results still need Summaries and sendBusy_ must hold off further clicks until
// they are shown.
void TfrmCombiEntrustTrade::EndPass()
{
    dbgrdhEntrust->setUpdatesEnabled(true);
    sending_ = false;
    sendBusy_ = false;
    StockEntrusts.clear();
    FutureEntrusts.clear();
    Summaries.clear();
}

// One pass over the ticked rows: the next-day rule of each account, the running totals of each
// account and unit, the refusals.
struct TfrmCombiEntrustTrade::TNextDay {
    // Whether the entrust is for the next trade day, and the first and last day it is valid.
    // StockEntrust copies them into c_nextday_trade, l_valid_date and l_market_valid_date.
    bool next = false;
    int begin = 0, end = 0;
};

// Lives for one press of the button, so the totals start at zero each time and a row refused
// earlier gets a fresh check. nextDays is keyed by fund alone, costs and margins by fund and unit.
struct TfrmCombiEntrustTrade::TEntrustPass {
    int today = 0;
    std::map<int, TNextDay> nextDays;
    // Only accepted rows count, each against the cash of its own account and unit.
    QHash<QString, double> costs, margins;
    QStringList errors;
};

// A ticked row as the checks read it.
struct TfrmCombiEntrustTrade::TBasketRow {
    // Direction and price type are held as the codes taken out of the grid's key fields, not as
    // their display texts. account is the key under which the running totals are kept.
    QString market, direction, priceType, account;
    double price = 0, amount = 0, enableBalance = 0;
};

namespace {

// Running totals of one pass by account and unit.
QString AccountKey(double Fund, double Asset)
{
    // The integer casts matter: QString::number on a double keeps six significant digits, so
    // 1234567 and 1234568 would both become "1.23457e+06" and two accounts would share one total.
    return QString::number(qint64(Fund)) + QLatin1Char('|') + QString::number(qint64(Asset));
}

}  // namespace

// Runs the whole path from the ticked rows to the send: check, list the refusals, confirm, start.
// Each early return goes through EndPass, which drops the entrusts made so far and lets the button
// work again. Nothing goes to the back office before StartSend.
void TfrmCombiEntrustTrade::PrepareEntrusts()
{
    // The checks move the grid's current record from row to row, and painting stays off so that
    // the operator does not see the cursor jump.
    dbgrdhEntrust->setUpdatesEnabled(false);
    sending_ = true;
    StockEntrusts.clear();
    FutureEntrusts.clear();
    Summaries.clear();
    TEntrustPass pass;
    std::unique_lock lock(lockA_);
    if (TickedRows() == 0) {
        // The lock is given up before the box opens. A modal box keeps handling events, and a
        // std::mutex must not be locked again by the thread that already holds it.
        lock.unlock();
        ShowMessageBox(QStringLiteral("没有可以下达的委托!"), QStringLiteral("提示"));
        EndPass();
        return;
    }
    pass.today = GetServerDateNum();
    try {
        // The operator stopped at a price beyond its limit.
        if (!CheckTickedRows(pass, lock)) {
            lock.unlock();
            EndPass();
            return;
        }
    } catch (const std::exception& e) {
        lock.unlock();
        EndPass();
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        return;
    }
    lock.unlock();
    // Refusals do not stop the pass by themselves. With five rows ticked and two refused, the
    // dialog lists the two; going on keeps the other three, and declining drops all five.
    if (!pass.errors.isEmpty() &&
        !ShowErrorDlg(QStringLiteral("共%1笔异常").arg(pass.errors.size()), kRefusalColumns, pass.errors, 3, QString(), 350,
                      QStringLiteral("信息提示"), false, true, QString(), 0)) {
        EndPass();
        return;
    }
    dbgrdhEntrust->setUpdatesEnabled(true);
    // Every ticked row refused: nothing to confirm or send.
    if (Summaries.empty()) {
        EndPass();
        return;
    }
    if (!ConfirmEntrusts()) {
        EndPass();
        return;
    }
    // No EndPass after this. Summaries, sending_ and sendBusy_ now belong to the send and are
    // released when its message has been handled, or partly by StartSend itself if no thread
    // starts.
    StartSend();
}

// Counts through ValueAt with a row index, so the current record stays where it is.
int TfrmCombiEntrustTrade::TickedRows() const
{
    int ticked = 0;
    for (int r = 0; r < kwqrybase->RecordCount(); ++r)
        if (kwqrybase->ValueAt(r, kwqrybase->FieldByName(QStringLiteral("B_FROZEN_FLAG")).Index()).toBool())
            ++ticked;
    return ticked;
}

// Each ticked row checked: its refusal listed, or its entrusts made. False when the operator stops
// at a price-limit question.
bool TfrmCombiEntrustTrade::CheckTickedRows(TEntrustPass& pass, std::unique_lock<std::mutex>& lock)
{
    for (int r = 0; r < kwqrybase->RecordCount(); ++r) {
        // Record numbers start at 1 and the loop at 0. The row has to be current before
        // ReadBasketRow and the checks, which read its fields without a row argument.
        kwqrybase->SetRecNo(r + 1);
        if (!kwqrybase->FieldByName(QStringLiteral("B_FROZEN_FLAG")).AsBoolean())
            continue;
        const TBasketRow row = ReadBasketRow();
        QString reason;
        QString investType;
        // Starts at zero for each row. FuturesRefusal sets it for an open, so a stock row or a
        // futures close carries no margin from the row before.
        double margin = 0;
        if (!IsFuturesMarket(row.market)) {
            investType = QStringLiteral("1");
            NoteNextDay(pass, row.market);
            if (!AskPriceLimits(row, lock))
                return false;
            reason = StockRefusal(pass, row);
        } else {
            investType = bcInvestType->GetValue();
            reason = FuturesRefusal(pass, row, margin);
        }
        // A refused row goes no further: it gets neither an entrust nor a summary, and its cost or
        // margin has not been added to the account's total.
        if (!reason.isEmpty()) {
            pass.errors << QStringList{Str("VC_REPORT_CODE"), StockNameByReport(row.market, Str("VC_REPORT_CODE")),
                                       DirectionName(row.market, row.direction), reason}
                               .join(QLatin1Char('|'));
            continue;
        }
        AddRowEntrusts(pass, row, investType, margin);
    }
    return true;
}

TfrmCombiEntrustTrade::TBasketRow TfrmCombiEntrustTrade::ReadBasketRow() const
{
    TBasketRow row;
    row.market = Str("C_MARKET_NO");
    row.direction = KeyCode(Str("C_ENTRUST_DIRECTION_KEY"));
    row.priceType = KeyCode(Str("C_PRICE_TYPE_KEY"));
    row.price = Num("EN_ENTRUST_PRICE");
    row.amount = Num("L_ENTRUST_AMOUNT");
    row.enableBalance = Num("EN_ENABLE_BALANCE");
    row.account = AccountKey(Num("L_FUND_ID"), Num("L_ASSET_ID"));
    return row;
}

// An account's stock entrusts are valid today, or up to the next trade day once its market closed.
void TfrmCombiEntrustTrade::NoteNextDay(TEntrustPass& pass, const QString& market) const
{
    // The first stock row of a fund settles the dates for this pass and later rows of the fund
    // reuse them. This must run before AddRowEntrusts, which looks the entry up by the same fund
    // number.
    const int fund = int(Num("L_FUND_ID"));
    if (pass.nextDays.count(fund))
        return;
    TNextDay d;
    d.begin = pass.today;
    d.end = pass.today;
    if (IsMarketDayOver(market, fund)) {
        d.next = true;
        d.end = OffsetTradeDate(pass.today, 1, market, 1);
    }
    pass.nextDays[fund] = d;
}

// A price beyond the day's limits goes on only when the operator says so (asked without the lock).
bool TfrmCombiEntrustTrade::AskPriceLimits(const TBasketRow& row, std::unique_lock<std::mutex>& lock)
{
    const QString& market = row.market;
    const double price = row.price;
    const QString stockType = Str("C_STOCK_TYPE");
    // The empty test is needed because an empty string counts as contained in any string, and a
    // row without a stock type would then skip the limit question.
    bool skip = market == QLatin1String("2") && !stockType.isEmpty() && QStringView(u"345S89T").contains(stockType);
    if (!skip) {
        TMemStoreRef<IStockType> types("StockType");
        const RStocktype* t = types->GetStockType(market, stockType);
        skip = market == QLatin1String("2") && t && Text(t->Class) == QLatin1String("3");
    }
    if (!skip && Str("C_LIMIT_FLAF") == QLatin1String("0")) {
        const double up = Num("EN_UP_PRICE"), down = Num("EN_DOWN_PRICE");
        // Holds the mutex again when it returns, so the caller finds the lock as it left it. The
        // price and both limits were copied out beforehand, so the comparisons do not depend on
        // what happens to the grid while the box is open.
        const auto ask = [this, &lock](const QString& Text) {
            lock.unlock();
            const bool go = ShowYesNoBox(1, Text, QStringLiteral("提示"));
            lock.lock();
            return go;
        };
        // A limit of zero or less counts as not known and is not tested. With an upper limit of
        // 11.00, a price of 11.05 asks and 11.00 does not. A "no" ends the whole pass, including
        // rows that were already accepted, not just this row.
        if (up > 0 && FloatGreater(price, up) &&
            !ask(QLatin1Char('[') + Str("VC_INTER_CODE") + QStringLiteral("]的委托价格已经超过涨停价格[") +
                 FormatFloatMask(up, u"#,##0.000") + QStringLiteral("],是否继续？"))) {
            return false;
        }
        if (down > 0 && FloatLess(price, down) &&
            !ask(QLatin1Char('[') + Str("VC_INTER_CODE") + QStringLiteral("]的委托价格已经低于跌停价格[") +
                 FormatFloatMask(down, u"#,##0.000") + QStringLiteral("],是否继续？"))) {
            return false;
        }
    }
    return true;
}

// An empty result means the row is accepted. Accepting a buy also adds its cost to pass.costs, so
// this has to be called once per row, in basket order.
QString TfrmCombiEntrustTrade::StockRefusal(TEntrustPass& pass, const TBasketRow& row) const
{
    const QString& market = row.market;
    const QString& direction = row.direction;
    const QString& priceType = row.priceType;
    const QString& account = row.account;
    const double price = row.price, amount = row.amount, enableBalance = row.enableBalance;
    auto& costs = pass.costs;
    QString reason;
    if (!IsStockMarket(market)) {
        // Neither group has a service for it: it would be confirmed and never sent.
        reason = QStringLiteral("该市场不能下达组合委托");
    } else if (direction != QLatin1String("1")) {
        // The amount is judged as the whole number that will be sent: 0.4 rounds to 0 and is
        // refused as not above zero.
        const qint64 whole = RoundHalfAway(amount);
        if (whole < 1)
            reason = QStringLiteral("委托数量需要大于零");
        else if (RoundHalfAway(Num("L_ENABLE_AMOUNT")) < whole)
            reason = QStringLiteral("委托数量大于可用数量");
    } else {
        // A price type other than "1" is valued at the last price, or at yesterday's close when
        // there is no last price, rather than at the price in the row.
        double estimate = price;
        if (priceType != QLatin1String("1"))
            estimate = Num("en_last_price") > 0 ? Num("en_last_price") : Num("EN_YESTERDAY_CLOSE_PRICE");
        if (estimate > 0) {
            // With 10000 available, a first buy of 600 at 10 takes 6000. A second of 500 at 10
            // would bring the total to 11000 and is refused, and its 5000 is not added. A third of
            // 300 at 10 makes 9000 and passes, so the order of the rows decides which ones fit.
            const double cost = amount * estimate;
            if (FloatLess(enableBalance, costs.value(account) + cost))
                reason = QStringLiteral("可用资金不足");
            else
                costs[account] += cost;
        } else if (priceType == QLatin1String("0")) {
            reason = QStringLiteral("委托价格需要大于零");
        }
    }
    return reason;
}

// A futures row: market orders where the contract takes them, the margin of an open against the
// account's, a close against what can be closed. margin is the open's new margin.
QString TfrmCombiEntrustTrade::FuturesRefusal(TEntrustPass& pass, const TBasketRow& row, double& margin) const
{
    const QString& direction = row.direction;
    const QString& priceType = row.priceType;
    const QString& account = row.account;
    const double price = row.price, amount = row.amount, enableBalance = row.enableBalance;
    auto& margins = pass.margins;
    QString reason;
    TFutureEntrust contract;
    // LoadFuturesInfo looks the contract up by this code, so it is set first. The checks below use
    // the MarketOrderFlag and Multiplier it fills in.
    contract.InterCode = Str("VC_INTER_CODE");
    futures::LoadFuturesInfo(contract, false);
    if (priceType == QLatin1String("1") && contract.MarketOrderFlag != QLatin1String("1")) {
        reason = QStringLiteral("该合约不能下达市价");
    } else if (OneOf(direction, u"XV")) {
        const double last = Num("en_last_price"), close = Num("EN_YESTERDAY_CLOSE_PRICE");
        // The first positive one of entered price, last price and close is used. A market order
        // leaves the entered price out: with no last price and a close of 3980, the margin is
        // worked out on 3980.
        double marginPrice = price > 0 ? price : last > 0 ? last : close;
        if (priceType == QLatin1String("1"))
            marginPrice = last > 0 ? last : close;
        // Two lots at 4000 with a multiplier of 300 and a ratio of 0.12 need 2 * 4000 * 300 * 0.12
        // = 288000. That is added to the account's earlier opens in this pass before it is held
        // against the available balance.
        margin = amount * marginPrice * contract.Multiplier * Num("EN_Deposit_Ratio");
        if (FloatLess(enableBalance, margins.value(account) + margin))
            reason = QStringLiteral("开仓可用保证金不足");
        else
            margins[account] += margin;
    } else {
        const qint64 whole = RoundHalfAway(amount);
        if (whole < 1)
            reason = QStringLiteral("委托数量需要大于零");
        else if (FloatLess(Num("L_ENABLE_AMOUNT"), amount))
            reason = QStringLiteral("委托数量大于可平数量");
    }
    return reason;
}

// The entrusts of the row (their fields as the services take them).
void TfrmCombiEntrustTrade::AddRowEntrusts(TEntrustPass& pass, const TBasketRow& row, const QString& investType,
                                           double margin)
{
    const QString& market = row.market;
    const double price = row.price, amount = row.amount;
    const QString& direction = row.direction;
    const QString& priceType = row.priceType;
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStock(Str("VC_INTER_CODE"));
    // The summary outlives the entrusts, which move into the send job. The confirmation, the
    // matching of the reply, the result texts and the push records all work from it.
    auto summary = std::make_unique<TIN_FUTURE_COMBI_ENTRUST>();
    summary->c_invest_type = investType;
    summary->en_entrust_price = price;
    summary->l_fund_id = int(Num("L_FUND_ID"));
    summary->l_asset_id = int(Num("L_ASSET_ID"));
    summary->l_basecombi_id = int(Num("L_BASECOMBI_ID"));
    summary->l_entrust_amount = int(RoundHalfAway(amount));
    summary->c_launch_flag = QStringLiteral("D");
    summary->c_market_no = market.left(1);
    summary->vc_report_seat = Str("VC_REPORT_SEAT");
    summary->c_entrust_direction = direction;
    summary->c_price_type = priceType;
    summary->vc_stockholder_id = Str("VC_STOCKHOLDER_ID");
    // Uses the code from StockInfo when the security is found there, and the basket's own code
    // otherwise.
    summary->vc_report_code = s ? Text(s->ReportCode) : Str("VC_REPORT_CODE");
    summary->en_balance = Num("EN_BALANCE");
    // NoteNextDay has already run for a stock row, so the lookup finds its entry. Without that,
    // the [] of the map would quietly create one with zero dates.
    if (IsStockMarket(market))
        StockEntrusts.push_back(StockEntrust(pass.nextDays[summary->l_fund_id], row, *summary));
    else
        FutureEntrusts.push_back(FutureEntrust(row, *summary, investType, margin));
    // Comes last because both builders read *summary, and the pointer is empty after the move.
    Summaries.push_back(std::move(summary));
}

// Takes ids, market and amount from the summary, so what is sent agrees with what the operator
// confirms. The remaining fields come from the basket's current record, which must still be this
// row.
std::unique_ptr<TIN_SINGLE_ENTRUST> TfrmCombiEntrustTrade::StockEntrust(const TNextDay& d, const TBasketRow& row,
                                                                        const TIN_FUTURE_COMBI_ENTRUST& summary) const
{
    const QString& market = row.market;
    const double price = row.price;
    const QString& direction = row.direction;
    const QString& priceType = row.priceType;
    QString operatorNo;
    GetOperatorNo(operatorNo);
    auto e = std::make_unique<TIN_SINGLE_ENTRUST>();
    e->l_operator_no = operatorNo.toInt();
    e->l_fund_id = summary.l_fund_id;
    e->l_asset_id = summary.l_asset_id;
    e->l_basecombi_id = summary.l_basecombi_id;
    e->c_market_no = summary.c_market_no;
    e->vc_report_seat = Str("VC_REPORT_SEAT");
    e->vc_stockholder_id = Str("VC_STOCKHOLDER_ID");
    e->vc_report_code = Str("VC_REPORT_CODE");
    e->c_launch_flag = QStringLiteral("D");
    e->c_entrust_direction = direction;
    e->l_entrust_amount = summary.l_entrust_amount;
    e->en_entrust_price = price;
    e->l_daily_instruction_no = int(Num("L_DAILY_INSTRUCTION_NO"));
    e->l_index_daily_modify = int(Num("L_INDEX_DAILY_MODIFY"));
    // Directions "1" and "2" keep the row's price type; other directions are sent with "0"
    // whatever the row says.
    e->c_price_type = OneOf(direction, u"12") ? priceType : QStringLiteral("0");
    e->c_invest_type = QStringLiteral("1");
    e->c_fair_flag = QStringLiteral("0");
    e->vc_broker_no = Str("VC_BROKER_NO");
    e->vc_channel_no = Str("VC_CHANNEL_NO");
    e->c_dma = Str("VC_DMA_MODE");
    e->l_valid_date = d.begin;
    e->l_market_valid_date = d.end;
    e->c_nextday_trade = d.next ? QStringLiteral("1") : QStringLiteral("0");
    e->judgerisk = e->judgeinstrustion = e->judgestockholder = e->judgeamountprice = 1;
    e->judgecashavailable = judgeCash ? 1 : 0;
    e->judgesecravailable = judgeSecurities ? 1 : 0;
    e->iOverInstProcess = 1;
    e->c_append_entrust = QStringLiteral("0");
    e->vc_confirm_no = QStringLiteral("0");
    e->en_balance = Num("EN_BALANCE");
    e->c_busin_class = QStringLiteral("1");
    e->vc_remark = QStringLiteral("组合委托");
    e->c_last_record = QStringLiteral("1");
    e->vc_valid_type = ValidTypeFor(priceType, market);
    return e;
}

// Built like StockEntrust, from the summary and the current basket row, but with the invest type
// chosen in the window and the margin that FuturesRefusal worked out.
std::unique_ptr<TFUTURE_ENTRUST> TfrmCombiEntrustTrade::FutureEntrust(const TBasketRow& row,
                                                                      const TIN_FUTURE_COMBI_ENTRUST& summary,
                                                                      const QString& investType, double margin) const
{
    const QString& direction = row.direction;
    const QString& priceType = row.priceType;
    const double price = row.price;
    QString operatorNo;
    GetOperatorNo(operatorNo);
    auto f = std::make_unique<TFUTURE_ENTRUST>();
    f->l_fund_id = summary.l_fund_id;
    f->l_asset_id = summary.l_asset_id;
    f->l_basecombi_id = summary.l_basecombi_id;
    f->c_invest_type = investType;
    f->c_market_no = summary.c_market_no;
    f->vc_stockholder_id = Str("VC_STOCKHOLDER_ID");
    f->vc_report_seat = Str("VC_REPORT_SEAT");
    f->vc_report_code = Str("VC_REPORT_CODE");
    f->vc_inter_code = Str("VC_INTER_CODE");
    f->l_operator_no = operatorNo.toInt();
    f->c_entrust_direction = direction;
    f->c_price_type = priceType;
    f->en_entrust_price = price;
    f->en_future_deposit = Num("EN_Deposit_Ratio");
    // A close holds no new margin.
    f->en_future_balance = margin;
    f->l_entrust_amount = summary.l_entrust_amount;
    f->c_launch_flag = QStringLiteral("D");
    f->judgerisk = 1;
    f->c_close_type = QStringLiteral("0");
    return f;
}

// The operator confirms the entrusts, one or the list.
bool TfrmCombiEntrustTrade::ConfirmEntrusts() const
{
    bool confirmed;
    if (Summaries.size() == 1) {
        confirmed = ShowEntrustConfirm(BuildSingleConfirmText(*Summaries.front()), 1, QString(), false,
                                       QStringLiteral("委托确认"), true);
    } else {
        // BuildConfirmLines adds each summary to one of the two counts, so their sum is the number
        // of entrusts in the title.
        int buys = 0, sells = 0;
        const QStringList lines = BuildConfirmLines(buys, sells);
        const bool units = UnitShown(accountMode);
        confirmed = ShowErrorDlg(
            QStringLiteral("共%1笔委托，买入%2笔，卖出%3笔。").arg(buys + sells).arg(buys).arg(sells),
            units ? QStringLiteral("证券代码|65|1^证券名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^委托金额|85|2^"
                                   "账户|70|1^单元|70|1")
                  : QStringLiteral(
                        "证券代码|65|1^证券名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^委托金额|85|2^账户|65|1"),
            lines, 1, QString(), units ? 575 : 500, QStringLiteral("委托确认"), false, true, QString(), 0);
    }
    return confirmed;
}

// ----- confirmation ---------------------------------------------------------------------

QString TfrmCombiEntrustTrade::BuildSingleConfirmText(const TIN_FUTURE_COMBI_ENTRUST& S) const
{
    const QString name = PriceTypeName(S.c_market_no, S.c_entrust_direction, S.c_price_type);
    QString price;
    // Without a positive price there is no number to show, so the name of the price type stands in
    // its place. A market order shows the name even if the row holds a price.
    if (S.en_entrust_price <= 0)
        price = name;
    else if (name == QStringLiteral("市价"))
        price = name;
    else
        price = PriceByStep(S.c_market_no, S.vc_report_code, S.en_entrust_price);
    QStringList lines{QStringLiteral("委托方向：") + DirectionName(S.c_market_no, S.c_entrust_direction),
                      QStringLiteral("证券代码：") + S.vc_report_code + QStringLiteral("   ") +
                          StockNameByReport(S.c_market_no, S.vc_report_code),
                      QStringLiteral("委托价格：") + price,
                      QStringLiteral("委托数量：") + FormatFloatMask(S.l_entrust_amount, u"#,##"),
                      QStringLiteral("账    户：") + FundName(S.l_fund_id)};
    if (UnitShown(accountMode))
        lines << QStringLiteral("单    元：") + AssetName(S.l_asset_id);
    return lines.join(QLatin1Char('\r'));
}

QStringList TfrmCombiEntrustTrade::BuildConfirmLines(int& Buys, int& Sells) const
{
    Buys = Sells = 0;
    QStringList lines;
    for (const auto& s : Summaries) {
        QString flag;
        GetDirectionDetailFlag(s->c_market_no, s->c_entrust_direction, s->c_price_type, flag);
        // Flag "1" from the direction details shows the name of the price type instead of a
        // number.
        const QString price = flag == QLatin1String("1")
                                  ? PriceTypeName(s->c_market_no, s->c_entrust_direction, s->c_price_type)
                                  : PriceByStep(s->c_market_no, s->vc_report_code, s->en_entrust_price);
        QStringList cells{s->vc_report_code,
                          StockNameByReport(s->c_market_no, s->vc_report_code),
                          DirectionName(s->c_market_no, s->c_entrust_direction),
                          price,
                          FormatFloatMask(s->l_entrust_amount, u"#,##0"),
                          FormatFloatMask(s->en_balance, u"#,##0.00"),
                          FundName(s->l_fund_id)};
        // The extra cell goes at the end, where ConfirmEntrusts adds the unit column under the
        // same condition.
        if (UnitShown(accountMode))
            cells << AssetName(s->l_asset_id);
        lines << cells.join(QLatin1Char('|'));
        if (!IsFuturesMarket(s->c_market_no)) {
            (IsStockBuyDirection(s->c_market_no, s->c_entrust_direction) ? Buys : Sells) += 1;
        } else {
            TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
            const REntrustDirection* d = dirs->GetDirection(s->c_market_no, s->c_entrust_direction);
            const QString mark = d ? Text(d->Flag) : QString();
            // The direction's own mark decides first. Codes "Y" and "V" count as buys when the
            // mark is neither "B" nor "S", for example when the direction is not found; an "S"
            // mark overrules them.
            const bool buys = mark == QLatin1String("B") ||
                              (mark != QLatin1String("S") && OneOf(s->c_entrust_direction, u"YV"));
            (buys ? Buys : Sells) += 1;
        }
    }
    return lines;
}

// ----- the send -------------------------------------------------------------------------

void TfrmCombiEntrustTrade::StartSend()
{
    // Shared by the window and the worker, so the job lives until both have let go of it,
    // whichever ends first.
    auto job = std::make_shared<TSendJob>();
    job->window = this;
    job->stock = std::move(StockEntrusts);
    job->futures = std::move(FutureEntrusts);
    // A vector that has been moved from is valid but its contents are not specified; clearing
    // makes both lists definitely empty for the next pass.
    StockEntrusts.clear();
    FutureEntrusts.clear();
    // The worker names its results from these, never from the grid.
    for (int r = 0; r < kwqrybase->RecordCount(); ++r) {
        kwqrybase->SetRecNo(r + 1);
        const QString key = RowKey(Str("C_MARKET_NO"), int(Num("L_BASECOMBI_ID")), Str("VC_REPORT_CODE"));
        // Rows with the same key share one entry and the first one in the basket supplies the
        // texts.
        if (!job->names.contains(key))
            job->names.insert(key, {Str("C_ENTRUST_DIRECTION"), Str("VC_STOCK_NAME")});
    }
    Results = TCombiSendResults();
    update();
    ShowBusy();
    send_ = job;
    // The thread call takes a plain pointer, so a shared_ptr is put on the heap to carry a
    // reference across. SendBasket deletes it; if no thread started, the code below has to.
    auto* holder = new std::shared_ptr<TSendJob>(job);
    // Starts as a failure, so an exception from ExecuteInThread ends up in the same branch as a
    // refused start.
    int rc = -1;
    try {
        rc = ExecuteInThread(&TfrmCombiEntrustTrade::SendBasket, holder, QStringLiteral("combisend"));
    } catch (const std::exception& e) {
        ExceptionText = QString::fromUtf8(e.what());
    }
    if (rc < 1) {
        delete holder;
        send_.reset();
        sending_ = false;
        Summaries.clear();
        // Posted rather than handled here, so a send that did not start ends in SendFinished like
        // the others. That is where the error is shown and sendBusy_ is cleared.
        QCoreApplication::postEvent(this, new TCombiMessage(10));
    }
}

void TfrmCombiEntrustTrade::SendBasket(void* Data, const char16_t*)
{
    // Takes over the heap holder, so it is deleted on each way out. Its shared_ptr keeps the job
    // alive for this function even if the window has dropped its own reference.
    std::unique_ptr<std::shared_ptr<TSendJob>> holder(static_cast<std::shared_ptr<TSendJob>*>(Data));
    TSendJob& job = **holder;
    int word = 1;
    try {
        QString mac, ip;
        GetMac(mac);
        GetIP(ip);
        int calls = 0, failed = 0;
        if (!job.stock.empty()) {
            ++calls;
            // The service depends on the size of the group: 29 stock entrusts go to
            // svc_single_entr and 30 go to svc_entrustcombi.
            const QString service = job.stock.size() >= 30 ? QStringLiteral("svc_entrustcombi")
                                                           : QStringLiteral("svc_single_entr");
            failed += job.Call(service, job.stock, mac, ip) ? 0 : 1;
        }
        // Does not depend on the stock call. The futures go out even when that one failed, and the
        // outcome of each is counted separately.
        if (!job.futures.empty()) {
            ++calls;
            failed += job.Call(QStringLiteral("svc_future_entr"), job.futures, mac, ip) ? 0 : 1;
        }
        // If the stock call fails and the futures call is answered, one of two calls has failed:
        // AnyCallFailed is true, AllCallsFailed is false, and word 1 leads to the results with the
        // failed rows listed. Word 2 needs each call made to have failed.
        job.results.AnyCallFailed = failed > 0;
        job.results.AllCallsFailed = calls > 0 && failed == calls;
        word = job.results.AllCallsFailed ? 2 : 1;
    } catch (const std::exception& e) {
        job.results.ExceptionText = QString::fromUtf8(e.what());
        word = 10;
    }
    job.stock.clear();
    job.futures.clear();
    // Declared after holder, so it is released first; otherwise the job could be freed with its
    // mutex still locked. Posting under the lock, before finished is set, means a window that
    // reacts at once waits briefly for the worker to finish.
    std::lock_guard lock(job.mutex);
    QCoreApplication::postEvent(job.window, new TCombiMessage(word));
    job.finished = true;
    job.done.notify_all();
}

void TfrmCombiEntrustTrade::WaitForSend()
{
    // Returns at once when no send is open. The local copy keeps the job alive during the wait,
    // and send_ is left in place for SendFinished to collect.
    if (std::shared_ptr<TSendJob> job = send_) {
        std::unique_lock lock(job->mutex);
        job->done.wait(lock, [&job] { return job->finished; });
    }
}

// The window's message of a send: 1 the results, 2 every call failed, 10 an exception.
void TfrmCombiEntrustTrade::SendFinished(int Word)
{
    if (Word == 1) {
        ShowSendResults();
    } else {
        // Moving send_ out ends the window's hold on the job. It is already empty when no thread
        // was started, and then the ExceptionText set by StartSend is the one shown.
        if (std::shared_ptr<TSendJob> job = std::move(send_)) {
            std::unique_lock lock(job->mutex);
            job->done.wait(lock, [&job] { return job->finished; });
            Results = std::move(job->results);
            if (!Results.ExceptionText.isEmpty())
                ExceptionText = Results.ExceptionText;
        }
        Summaries.clear();
        sending_ = false;
        UpdateRecordCount();
        if (Word == 2)
            ShowMessageBox(QStringLiteral("委托出错:") + Results.ReplyText, QStringLiteral("提示"));
        else
            ShowMessageBox(ExceptionText, QStringLiteral("提示"));
    }
    UpdateRecordCount();
    // Cleared after the boxes have closed, so a click made while a result is on screen does not
    // start another pass.
    sendBusy_ = false;
}

void TfrmCombiEntrustTrade::ShowSendResults()
{
    dbgrdhEntrust->setUpdatesEnabled(false);
    // Runs on each way out, the early return included. Summaries has to last that long, because
    // first and done below point into it. The record count is updated before painting is switched
    // on again, so the grid is redrawn in its final state.
    struct TCleanUp {
        TfrmCombiEntrustTrade* w;
        ~TCleanUp()
        {
            w->Summaries.clear();
            w->UpdateRecordCount();
            w->dbgrdhEntrust->setUpdatesEnabled(true);
            w->sending_ = false;
        }
    } cleanUp{this};
    std::vector<TSendJob::TAccepted> accepted;
    if (std::shared_ptr<TSendJob> job = std::move(send_)) {
        std::unique_lock lock(job->mutex);
        job->done.wait(lock, [&job] { return job->finished; });
        Results = std::move(job->results);
        accepted = std::move(job->accepted);
    }
    // One record per accepted summary, with the reply's serial, batch and instruction.
    PushRecords.clear();
    std::vector<RSubscribeInstrData> instructions;
    // Read once, so the records of one send carry the same date and time.
    const QDateTime now = GetSystemDateTime();
    const int date = now.toString(QStringLiteral("yyyyMMdd")).toInt();
    const int time = now.toString(QStringLiteral("HHmmss")).toInt();
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    for (const TSendJob::TAccepted& a : accepted)
        for (const auto& s : Summaries) {
            // A serial other than 0 marks a summary as taken. If two accepted rows share a key and
            // got serials 501 and 502, the first summary takes 501, and the second pass skips it
            // and gives 502 to the next one.
            if (RowKey(s->c_market_no, s->l_basecombi_id, s->vc_report_code) != a.key || s->l_entrust_serial_no != 0)
                continue;
            s->l_entrust_serial_no = a.serial;
            RSubscribeData d;
            d.l_entrust_serial_no = a.serial;
            d.l_batch_serial_no = a.batch;
            d.l_report_serial_no = a.report;
            d.l_daily_instruction_no = a.instruction;
            d.vc_report_code = s->vc_report_code;
            const RStockinfo* info = stocks->GetStockByReport(s->c_market_no, s->vc_report_code);
            d.vc_stock_name = info ? Text(info->Name) : QString();
            d.vc_inter_code = info ? Text(info->InterCode) : QString();
            d.c_entrust_direction = s->c_entrust_direction;
            d.en_entrust_amount = s->l_entrust_amount;
            d.en_entrust_price = s->en_entrust_price;
            d.c_market_no = s->c_market_no;
            d.en_entrust_balance = s->en_balance;
            d.c_price_type = s->c_price_type;
            d.l_entrust_date = date;
            d.l_entrust_time = time;
            d.l_fund_id = s->l_fund_id;
            d.l_asset_id = s->l_asset_id;
            d.c_launch_flag = s->c_launch_flag;
            d.c_close_type = IsFuturesMarket(s->c_market_no) ? QStringLiteral("0") : QString();
            d.c_invest_type = s->c_invest_type;
            PushRecords.push_back(d);
            // An instruction number of 0 or less means there is no instruction to report, and just
            // the entrust record is pushed.
            if (a.instruction > 0) {
                RSubscribeInstrData i;
                i.l_daily_instruction_no = a.instruction;
                i.vc_inter_code = d.vc_inter_code;
                i.l_asset_id = s->l_asset_id;
                i.en_entrust_amount = s->l_entrust_amount;
                instructions.push_back(i);
            }
            break;
        }
    try {
        // The count less one is passed along with the list, so an empty list would hand over -1;
        // hence the test here and on the instructions.
        if (!PushRecords.empty())
            PushEntrustDataToQueryPanes(PushRecords, int(PushRecords.size()) - 1, QStringLiteral("1"));
        if (!instructions.empty())
            PushInstrDataToQueryPanes(instructions, int(instructions.size()) - 1, QStringLiteral("1"));
    } catch (const std::exception&) {
        // The panes catch up by the back office's pushes.
    }
    const int a = Results.SuccessCount, r = Results.FailureCount;
    const TIN_FUTURE_COMBI_ENTRUST* first = Summaries.empty() ? nullptr : Summaries.front().get();
    // The call was answered but not a single row was counted, as when the reply has no "succStock"
    // dataset. The basket keeps its rows.
    if (a == 0 && r == 0) {
        ShowMessageBox(QStringLiteral("委托出错:") + Results.ReplyText, QStringLiteral("提示"));
        return;
    }
    if (a + r == 1 && first) {
        if (a == 1) {
            // Looks for the summary that was given a serial in the matching loop above, since the
            // accepted one need not be the first. If none was matched, the first is shown.
            const TIN_FUTURE_COMBI_ENTRUST* done = first;
            for (const auto& s : Summaries)
                if (s->l_entrust_serial_no != 0)
                    done = s.get();
            ShowEntrustConfirm(FormatEntrustResult(*done, 1, true, false), 2, QStringLiteral("下达成功"), false,
                               QStringLiteral("提示信息"), false);
        } else {
            ShowEntrustConfirm(FormatEntrustResult(*first, 2, true, false, Results.LastErrMsg, Results.LastErrCode), 3,
                               QStringLiteral("下达失败"), false, QStringLiteral("提示信息"), false);
        }
    } else if (r > 0 && a > 0) {
        ShowErrorDlg(QStringLiteral("下达部分失败，%1笔下达成功, %2笔下达失败。").arg(a).arg(r), kResultFailColumns,
                     Results.FailureLines + Results.SuccessLines, 3, QString(), 520, QStringLiteral("提示信息"), false,
                     false, QString(), 0);
    } else if (r > 0) {
        ShowErrorDlg(QStringLiteral("下达失败，%1笔下达失败。").arg(r), kResultFailColumns, Results.FailureLines, 3,
                     QString(), 520, QStringLiteral("提示信息"), false, false, QString(), 0);
    } else if (a > 1) {
        ShowErrorDlg(QStringLiteral("下达成功，%1笔下达成功。").arg(a), kResultOkColumns, Results.SuccessLines, 2, QString(),
                     350, QStringLiteral("提示信息"), false, false, QString(), 0);
    }
    // The accepted rows leave the basket.
    for (const QString& key : std::as_const(Results.SuccessKeys)) {
        // Undoes RowKey: part 0 is the market, 1 the combi number and 2 the code. value() yields
        // an empty string for a missing part instead of going out of range.
        const QStringList parts = key.split(QLatin1Char('|'));
        for (int row = 0; row < kwqrybase->RecordCount(); ++row) {
            kwqrybase->SetRecNo(row + 1);
            if (Str("C_MARKET_NO") == parts.value(0) && int(Num("L_BASECOMBI_ID")) == parts.value(1).toInt() &&
                Str("VC_REPORT_CODE") == parts.value(2)) {
                // Stops after one deletion, as the rows behind it have moved up. Two accepted rows
                // with the same key stand twice in SuccessKeys, so each of them removes one row.
                kwqrybase->Delete();
                break;
            }
        }
    }
}

// Kind 1 is the text of an accepted entrust and 2 that of a refused one; Message and Code matter
// for 2 alone. Other kinds give an empty string. The lines are joined with a carriage return, as
// in BuildSingleConfirmText, because both texts go to ShowEntrustConfirm.
QString TfrmCombiEntrustTrade::FormatEntrustResult(const TIN_FUTURE_COMBI_ENTRUST& R, int Kind, bool WithAccount,
                                                   bool WithUnit, const QString& Message, int Code) const
{
    const QString code = R.vc_report_code;
    const QString security = code + QStringLiteral("   ") + StockNameByReport(R.c_market_no, code);
    const QString direction = DirectionName(R.c_market_no, R.c_entrust_direction);
    const QString amount = QString::number(R.l_entrust_amount);
    QStringList lines;
    if (Kind == 1) {
        lines << QStringLiteral("委托方向：") + direction << QStringLiteral("证券代码：") + security
              << QStringLiteral("委托数量：") + amount
              << QStringLiteral("委托序号：") + QString::number(R.l_entrust_serial_no);
    } else if (Kind == 2) {
        lines << QStringLiteral("失败提示：") + Message + QStringLiteral(" [") + QString::number(Code) + QLatin1Char(']')
              << QStringLiteral("证券代码：") + security << QStringLiteral("委托方向：") + direction
              << QStringLiteral("委托序号：") + QString::number(R.l_entrust_serial_no)
              << QStringLiteral("委托数量：") + amount;
    } else {
        return QString();
    }
    if (WithAccount)
        lines << QStringLiteral("账    户：") + FundName(R.l_fund_id);
    // Asking for the unit is not enough: the account mode has to be one that shows units as well.
    if (WithUnit && UnitShown(accountMode))
        lines << QStringLiteral("单    元：") + AssetName(R.l_asset_id);
    return lines.join(QLatin1Char('\r'));
}

}  // namespace orders
