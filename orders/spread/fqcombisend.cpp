// "确定" of the template form: the selected rows checked once more, the orders built and
// confirmed, the stock leg and the futures leg sent on a worker, and the results, the entrust
// panes' entries and the reset on the window's thread once both legs have answered.
#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/kwtranwincontrol.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/windowmessages.h"
#include "futures/services/futurepublic.h"
#include "orders/combi/combibasketsupport.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/instr/instrsupport.h"
#include "framework/data/common/refnames.h"
#include "orders/services/send/panehooks.h"
#include "orders/spread/fqcombientrust.h"
#include "orders/spread/fqcombisend.h"

#include <QCoreApplication>
#include <QDateTime>

namespace orders {

using combi::Text;

namespace {

// Each column is a caption and two numbers. Result lines are joined with "|" in this same order
// (code, name, serial, amount, price, note), so a change here must also be made in FailLeg,
// SendLeg and every line they build.
const QString kResultColumns = QStringLiteral(
    "证券代码|70|1^证券名称|70|1^委托序号|75|2^委托数量|75|2^委托价格|75|2^说明|85|1");

// Fifteen significant digits hide binary noise and drop trailing zeros: 0.1 + 0.2 gives "0.3",
// where seventeen digits would show 0.30000000000000004.
QString Shortest(double Value)
{
    return QString::number(Value, 'g', 15);
}

// The one test for the unit column. BuildConfirmText, BuildConfirmRows and the headings in
// ConfirmOrders all ask it, which keeps the number of fields in a row equal to the number of
// headings.
bool UnitShown(int AccountMode)
{
    return AccountMode == 2 || AccountMode == 3;
}

}  // namespace

// Keeps what stands before the closing tag, without the opening tag: "<Msg>abc</Msg>xyz" gives
// "abc". Text with no closing tag comes back unchanged, even if it holds an opening one.
QString CutServiceText(const QString& Text)
{
    const int end = Text.indexOf(QLatin1String("</Msg>"));
    if (end < 0)
        return Text;
    QString cut = Text.left(end);
    cut.remove(QLatin1String("<Msg>"));
    return cut;
}

// The tick chooses the decimals: 0.05 takes the two-decimal mask and 0.001 the three-decimal one.
// Any other tick, such as 0.2 or 0, falls through to Shortest, so 3810.2 is shown as "3810.2".
QString ConfirmPriceText(const TConfirmRecord& R)
{
    // Written as a negated comparison so that a NaN price also takes this branch, along with zero
    // and negative ones; the name of the price type then stands in for the number.
    if (!(R.Price > 0))
        return R.PriceTypeName;
    const double tick = R.Tick;
    // The 1e-9 margin lets a tick computed slightly below 0.01 still count as 0.01. The same
    // margin on the upper bound keeps the ranges from overlapping.
    if (tick >= 0.01 - 1e-9 && tick < 0.1 - 1e-9)
        return FormatFloatMask(R.Price, u"#,##0.00");
    if (tick >= 0.001 - 1e-9 && tick < 0.01 - 1e-9)
        return FormatFloatMask(R.Price, u"#,##0.000");
    return Shortest(R.Price);
}

// Text for a single order, one item per line and parted by carriage returns. A report code of "混合"
// puts the same word in place of the amount.
QString BuildConfirmText(const TConfirmRecord& R, int AccountMode)
{
    QStringList lines{QStringLiteral("委托方向：") + R.DirectionName,
                      QStringLiteral("证券代码：") + R.ReportCode + QStringLiteral("   ") + R.StockName,
                      QStringLiteral("委托价格：") + ConfirmPriceText(R),
                      QStringLiteral("委托数量：") + (R.ReportCode == QStringLiteral("混合")
                                                          ? QStringLiteral("混合")
                                                          : FormatFloatMask(R.Amount, u"#,##")),
                      QStringLiteral("账    户：") + R.FundName};
    if (UnitShown(AccountMode))
        lines << QStringLiteral("单    元：") + R.AssetName;
    return lines.join(QLatin1Char('\r'));
}

// One "|" line per record, with six fields, or seven when the unit is shown. Buys and Sells are
// reset here, and their sum equals the number of records because each record raises exactly one of
// them.
QStringList BuildConfirmRows(const std::vector<TConfirmRecord>& Records, int AccountMode, int& Buys, int& Sells)
{
    Buys = Sells = 0;
    QStringList rows;
    for (const TConfirmRecord& r : Records) {
        // A detail flag of "1" shows the price type's name even when the record carries a price;
        // otherwise ConfirmPriceText decides.
        QStringList row{r.ReportCode,
                        r.StockName,
                        r.DirectionName,
                        r.DetailFlag == QLatin1String("1") ? r.PriceTypeName : ConfirmPriceText(r),
                        FormatFloatMask(r.Amount, u"#,##0"),
                        r.FundName};
        if (UnitShown(AccountMode))
            row << r.AssetName;
        rows << row.join(QLatin1Char('|'));
        // Futures and stocks have separate direction codes, so each kind goes to its own test.
        // Whatever is not a buy is counted as a sell.
        const bool buy = r.Future ? futures::IsBuyDirection(r.Market, r.Direction)
                                  : IsBuyingDirection(r.Market, r.Direction);
        ++(buy ? Buys : Sells);
    }
    return rows;
}

// What one send takes to the worker and brings back; the window reads it on its thread.
struct TfrmFQCombiEntrust::TSendJob {
    // Held while window is cleared or used for posting. The orders and the result are not covered
    // by it during the send: the worker has them to itself until it posts.
    std::mutex guard;
    TfrmFQCombiEntrust* window = nullptr;  // cleared when the window goes
    // The job owns the orders of both legs. They must outlive the send, because SendLeg packs raw
    // pointers to them and goes back to them when it matches the reply.
    std::vector<std::unique_ptr<TIN_SINGLE_ENTRUST>> stock;
    std::vector<std::unique_ptr<TFUTURE_ENTRUST>> futures;
    QHash<QString, QString> names;  // market "|" code -> name, read before the send
    QString date;
    TBasketSendResult result;
};

// Waits if the worker is just posting; once this returns, the worker can no longer reach the
// window. The send itself is not cancelled: the orders still go out and their result is dropped
// with the job.
void TfrmFQCombiEntrust::StopSendJob(TSendJob& Job)
{
    std::lock_guard g(Job.guard);
    Job.window = nullptr;
}

void TfrmFQCombiEntrust::DoCombiEntrust(const FQCombiInfo& Info)
{
    // A call is ignored without a message when the grid is empty or inactive, the transaction
    // control is showing, or an earlier send is unfinished. The last test is what stops one basket
    // from being sent twice.
    if (KwTranWinControl1->isVisible() || !Qrybase->Active() || Qrybase->RecordCount() == 0 || sending_)
        return;
    {
        // The lock covers just the basket and the ids copied from it. It ends with this block,
        // before PrepareOrders opens its dialogs, so nobody waits on it while the operator
        // decides.
        std::lock_guard g(basketMutex_);
        // An existing basket is kept and gets just the four account fields below, not the rest of
        // Info.
        if (!basket_)
            basket_ = std::make_unique<FQCombiInfo>(Info);
        lastCombiId_ = Info.CombiId;
        FundId = basket_->FundId = Info.FundId;
        AssetId = basket_->AssetId = Info.AssetId;
        BaseCombiId = basket_->BaseCombiId = Info.BaseCombiId;
        InvestType = basket_->InvestType = Info.InvestType;
    }
    PrepareOrders();
}

// A ticked row as the checks and the orders read it.
struct TfrmFQCombiEntrust::TOrderRow {
    QString market, direction, priceType, code, report, name, directionName;
    double amount = 0, enable = 0, balance = 0, price = 0, marginPrice = 0;
    bool future = false;
    // Borrowed from the futures cache and null for a stock or an unknown contract. CollectOrders
    // holds the cache reference for the whole loop, and the row does not outlive its turn in it.
    const RFuturesinfo* futures = nullptr;
    TFundChannelAndHolder c;
};

namespace {

// The job's send on the program's pool; the window hears of its end while it is still there.
void RunSendJob(void* Data, const char16_t*)
{
    using TSendJob = TfrmFQCombiEntrust::TSendJob;
    // Takes over the heap copy of the shared pointer made in StartSendJob, so the job stays alive
    // here even if the window has gone.
    std::unique_ptr<std::shared_ptr<TSendJob>> h(static_cast<std::shared_ptr<TSendJob>*>(Data));
    TSendJob& j = **h;
    // The exception is turned into a result so that the window still gets its event; without that
    // the busy state would not end. Both legs are marked failed, since it is unknown how far the
    // send came, and this keeps the form from being reset.
    try {
        SendOrdersTask(j.stock, j.futures, j.names, j.date, j.result);
    } catch (const std::exception& e) {
        j.result.Errors << QString::fromUtf8(e.what());
        j.result.StockFailed = j.result.FutureFailed = true;
    }
    // The lock is declared after h and is therefore released first, before the job and its mutex
    // can be freed. Posting under it keeps the window from going away between the test and the
    // post. Qt takes ownership of the event.
    std::lock_guard g(j.guard);
    if (j.window)
        QCoreApplication::postEvent(j.window, new TWindowMessageEvent(spreadmsg::SendResults, 0, 0));
}

}  // namespace

void TfrmFQCombiEntrust::PrepareOrders()
{
    // Set before any dialog opens, so another click meanwhile is turned away by DoCombiEntrust.
    // CollectOrders and ConfirmOrders clear it themselves when they return false; after a start it
    // stays set until SendFinished.
    sending_ = true;
    auto job = std::make_shared<TSendJob>();
    job->window = this;
    std::vector<TConfirmRecord> confirms;
    QStringList exceptions;
    if (!CollectOrders(*job, confirms, exceptions))
        return;
    if (!ConfirmOrders(confirms, exceptions))
        return;
    StartSendJob(job);
}

// The ticked rows checked, their orders and confirmation lines made, the refused ones listed; the
// grid keeps its row. False when a row could not be read: the error is posted.
bool TfrmFQCombiEntrust::CollectOrders(TSendJob& job, std::vector<TConfirmRecord>& confirms, QStringList& exceptions)
{
    double buyTotal = 0;
    QString operatorText;
    GetOperatorNo(operatorText);
    const int op = operatorText.toInt();
    QString mac, ip;
    GetMac(mac);
    GetIP(ip);
    // The loop moves the dataset's cursor, so the current row is remembered by its code and looked
    // up again at the end. If it is not found, the cursor goes to the first row. Both exits must
    // also call EndUpdate.
    const QString keep = Str("VC_INTER_CODE");
    Qrybase->BeginUpdate();
    try {
        TMemStoreRef<IFuturesInfo> futuresCache("FuturesInfo");
        for (int r = 1; r <= Qrybase->RecordCount(); ++r) {
            Qrybase->SetRecNo(r);
            // This field carries the row's tick; a row without it is left out of the checks, the
            // orders and the confirmation.
            if (!Qrybase->FieldByName(QStringLiteral("B_FROZEN_FLAG")).AsBoolean())
                continue;
            TOrderRow row = ReadOrderRow();
            if (row.future && futuresCache.get())
                row.futures = futuresCache->GetFutures(row.code);
            // Must run before the order is built: it also fills row.c, from which StockOrder and
            // FutureOrder take seat and holder. Like the builders, it reads further fields from
            // the dataset, so the cursor has to stay on this row.
            const QString failure = OrderRefusal(row, buyTotal);
            row.report = Str("VC_REPORT_CODE");
            row.name = Str("VC_STOCK_NAME");
            row.directionName = DirectionName(row.market, row.direction);
            if (!failure.isEmpty()) {
                // The refusal text starts with its own "|", which makes it the fourth field under
                // the headings in ConfirmOrders.
                exceptions << row.report + QLatin1Char('|') + row.name + QLatin1Char('|') + row.directionName + failure;
                continue;
            }
            if (!row.future)
                job.stock.push_back(StockOrder(row, op, mac, ip));
            else
                job.futures.push_back(FutureOrder(row, op, mac, ip));
            confirms.push_back(ConfirmRecordOf(row));
            // The worker looks names up by this key, so every lookup must join market and report
            // code in the same way. A missing key gives an empty name.
            job.names.insert(row.market + QLatin1Char('|') + row.report, row.name);
        }
    } catch (const std::exception& e) {
        const int back = FindRow(keep);
        Qrybase->SetRecNo(back ? back : 1);
        Qrybase->EndUpdate();
        LastError = QString::fromUtf8(e.what());
        Post(spreadmsg::ShowError);
        sending_ = false;
        return false;
    }
    const int back = FindRow(keep);
    Qrybase->SetRecNo(back ? back : 1);
    Qrybase->EndUpdate();
    return true;
}

TfrmFQCombiEntrust::TOrderRow TfrmFQCombiEntrust::ReadOrderRow() const
{
    TOrderRow row;
    row.market = Str("C_MARKET_NO");
    row.direction = Str("C_ENTRUST_DIRECTION");
    row.priceType = Str("C_PRICE_TYPE");
    row.code = Str("VC_INTER_CODE");
    row.amount = Num("L_ENTRUST_AMOUNT");
    row.enable = Num("L_ENABLE_AMOUNT");
    row.balance = Num("EN_ENABLE_BALANCE");
    row.price = Num("EN_ENTRUST_PRICE");
    row.future = IsBasketFutureMarket(row.market);
    // A futures row without an order price is valued at the last price, or failing that at
    // yesterday's close: 0, 3800 and 3790 give 3800. This serves the margin only; the order keeps
    // its own price of 0.
    row.marginPrice = row.price > 0              ? row.price
                      : Num("en_last_price") > 0 ? Num("en_last_price")
                                                 : Num("EN_YESTERDAY_CLOSE_PRICE");
    return row;
}

// Why the row cannot go ("|" and the text), or nothing; a stock buy adds to buyTotal, which the
// account's cash must cover. The row's channel and holder are read on the way.
QString TfrmFQCombiEntrust::OrderRefusal(TOrderRow& row, double& buyTotal) const
{
    const QString &market = row.market, &direction = row.direction, &priceType = row.priceType;
    const double amount = row.amount, enable = row.enable, balance = row.balance, price = row.price,
                 marginPrice = row.marginPrice;
    const bool future = row.future;
    TFundChannelAndHolder& c = row.c;
    QString failure;
    if (!future) {
        GetFundChannelAndHolder(FundId, market, QString(), c);
        // Any direction other than "1" is checked against the sellable amount, and its price is
        // not looked at; only a buy needs a price above zero.
        if (direction != QLatin1String("1")) {
            if (amount < 1)
                failure = QStringLiteral("|委托数量需要大于零");
            else if (enable < amount)
                failure = QStringLiteral("|委托数量大于可用数量");
        } else if (price > 0) {
            // Added before the test and not taken back on a refusal. With cash of 10,000, a buy of
            // 6,000 passes and one of 5,000 is refused at 11,000; a following buy of 100 is
            // refused too, at 11,100.
            buyTotal += amount * price;
            if (balance < buyTotal)
                failure = QStringLiteral("|可用资金不足");
        } else {
            failure = QStringLiteral("|委托价格需要大于零");
        }
    } else {
        QString flag;
        GetDirectionDetailFlag(market, direction, priceType, flag);
        const RFuturesinfo* f = row.futures;
        // A market order is recognised by price type "1" or detail flag "1" and needs a contract
        // that allows it. A contract missing from the cache counts as not allowing it.
        if ((priceType == QLatin1String("1") || flag == QLatin1String("1")) &&
            (!f || Text(f->MarketOrderFlag) != QLatin1String("1"))) {
            failure = QStringLiteral("|该合约不能下达市价");
        } else {
            GetFundChannelAndHolder(FundId, market, InvestType, c);
            // Lots times price times multiplier times ratio, the ratio being a fraction: 2 × 3800
            // × 300 × 0.12 = 273,600. Only an opening ("X") is held against this sum; other
            // directions are held against the closable amount.
            const double margin = amount * marginPrice * Num("l_Multiple") * Num("EN_Deposit_Ratio");
            if (direction != QLatin1String("X")) {
                if (amount < 1)
                    failure = QStringLiteral("|委托数量需要大于零");
                else if (enable < amount)
                    failure = QStringLiteral("|委托数量大于可平数量");
            } else if (balance < margin) {
                failure = QStringLiteral("|开仓可用保证金不足");
            }
        }
    }
    return failure;
}

// Must be called with the cursor on the row's record and after OrderRefusal: the balance is read
// from the dataset here, and the channel fields come from row.c.
std::unique_ptr<TIN_SINGLE_ENTRUST> TfrmFQCombiEntrust::StockOrder(const TOrderRow& row, int op, const QString& mac,
                                                                   const QString& ip) const
{
    const QString &market = row.market, &direction = row.direction, &priceType = row.priceType;
    const TFundChannelAndHolder& c = row.c;
    const QString& report = row.report;
    const double price = row.price;
    // Rounded before the cast because a cast alone cuts off the fraction: 299.9999 would become
    // 299.
    const int rounded = int(RoundHalfAway(row.amount));
    auto e = std::make_unique<TIN_SINGLE_ENTRUST>();
    e->l_operator_no = op;
    e->l_fund_id = FundId;
    e->l_asset_id = AssetId;
    e->l_basecombi_id = BaseCombiId;
    e->c_market_no = market;
    e->vc_report_seat = c.Seat;
    e->vc_stockholder_id = c.StockholderId;
    e->vc_channel_no = c.ChannelNo;
    e->vc_broker_no = c.BrokerNo;
    e->vc_report_code = report;
    e->c_launch_flag = QStringLiteral("D");
    e->c_entrust_direction = direction;
    e->l_entrust_amount = rounded;
    e->en_entrust_price = price;
    // The chosen price type goes out only with directions "1" and "2"; any other direction is sent
    // with "0".
    e->c_price_type = direction == QLatin1String("1") || direction == QLatin1String("2") ? priceType : QStringLiteral("0");
    e->c_invest_type = QStringLiteral("1");
    e->c_fair_flag = QStringLiteral("0");
    e->judgerisk = e->judgeinstrustion = e->judgestockholder = e->judgeamountprice = 1;
    // Of the judge fields only these two follow the window's switches; the four above are always
    // on.
    e->judgecashavailable = JudgeCash ? 1 : 0;
    e->judgesecravailable = JudgeSecurities ? 1 : 0;
    e->iOverInstProcess = 1;
    e->c_append_entrust = e->vc_confirm_no = QStringLiteral("0");
    e->en_balance = Num("EN_BALANCE");
    e->c_busin_class = QStringLiteral("1");
    e->vc_remark = QStringLiteral("期现套利");
    e->c_last_record = QStringLiteral("1");
    // The fund cache keeps no direct-market flag: the orders go the usual way.
    e->c_dma = QStringLiteral("0");
    e->c_nextday_trade = IsMarketDayOver(market, FundId) ? QStringLiteral("1") : QStringLiteral("0");
    // Derives the validity from the price type in the order, so it has to come after c_price_type
    // is set.
    GetTimeInForce(e->c_price_type, market, e->vc_valid_type);
    e->vc_mac = mac;
    e->vc_ip_address = ip;
    return e;
}

// Needs the cursor on the row's record, as StockOrder does. Unlike there, the price type is passed
// on unchanged for every direction.
std::unique_ptr<TFUTURE_ENTRUST> TfrmFQCombiEntrust::FutureOrder(const TOrderRow& row, int op, const QString& mac,
                                                                 const QString& ip) const
{
    const QString &market = row.market, &direction = row.direction, &priceType = row.priceType;
    const TFundChannelAndHolder& c = row.c;
    const QString &report = row.report, &code = row.code;
    const double price = row.price, amount = row.amount, marginPrice = row.marginPrice;
    const int rounded = int(RoundHalfAway(amount));
    auto e = std::make_unique<TFUTURE_ENTRUST>();
    e->l_fund_id = FundId;
    e->l_asset_id = AssetId;
    e->l_basecombi_id = BaseCombiId;
    e->c_invest_type = InvestType;
    e->c_market_no = market;
    e->vc_stockholder_id = c.StockholderId;
    e->vc_report_seat = c.Seat;
    e->vc_report_code = report;
    e->l_operator_no = op;
    e->vc_inter_code = code;
    e->c_entrust_direction = direction;
    e->c_price_type = priceType;
    e->en_entrust_price = price;
    e->en_future_deposit = Num("EN_Deposit_Ratio");
    const RFuturesinfo* f = row.futures;
    // Only an opening states the margin it takes, for example 2 × 3800 × 300 × 0.12 = 273,600;
    // other directions send 0. The multiplier comes from the cached contract, and without one the
    // product is 0.
    e->en_future_balance = direction == QLatin1String("X")
                               ? amount * marginPrice * (f ? f->Multiple : 0) * Num("EN_Deposit_Ratio")
                               : 0;
    e->l_entrust_amount = rounded;
    e->c_launch_flag = QStringLiteral("D");
    e->vc_mac = mac;
    e->vc_ip_address = ip;
    e->judgerisk = 1;
    e->c_close_type = QStringLiteral("0");
    return e;
}

TConfirmRecord TfrmFQCombiEntrust::ConfirmRecordOf(const TOrderRow& row) const
{
    const QString &market = row.market, &direction = row.direction, &priceType = row.priceType;
    TConfirmRecord k;
    k.Future = row.future;
    k.Market = market;
    k.Direction = direction;
    k.DirectionName = row.directionName;
    k.ReportCode = row.report;
    k.StockName = row.name;
    k.Price = row.price;
    k.Tick = Num("en_PriceInterval");
    k.Amount = double(int(row.amount));
    k.FundName = FundName(FundId);
    k.AssetName = AssetName(AssetId);
    GetDirectionDetailFlag(market, direction, priceType, k.DetailFlag);
    TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
    // Without the cache or a matching entry the name stays empty, and a record without a price
    // then shows an empty price.
    if (const REntrustPriceType* p = details.get() ? details->GetPriceType(market, direction, priceType) : nullptr)
        k.PriceTypeName = Text(p->Name);
    return k;
}

// With the second confirmation set, the refused rows are shown and the orders confirmed; false when
// nothing goes (the window is no longer sending).
bool TfrmFQCombiEntrust::ConfirmOrders(const std::vector<TConfirmRecord>& confirms, const QStringList& exceptions)
{
    const bool second = GetSecConfirm();
    if (!exceptions.isEmpty() && second) {
        if (!ShowErrorDlg(QString(), QStringLiteral("证券代码|70|1^证券名称|70|1^委托方向|75|1^提示信息|160|1"), exceptions,
                          1, QStringLiteral("共%1笔异常").arg(exceptions.size()), 450, QStringLiteral("信息提示"), false,
                          true, QString(), 0)) {
            Post(spreadmsg::BusyEnd);
            sending_ = false;
            return false;
        }
    }
    // Comes after the list of refusals, so with the second confirmation set the operator has seen
    // the reasons before being told that nothing is left to send.
    if (confirms.empty()) {
        ShowMessageBox(QStringLiteral("没有可以下达的委托!"), QStringLiteral("提示"));
        sending_ = false;
        return false;
    }
    if (second) {
        // Stays false unless a dialog is accepted. Several orders under an account mode other than
        // 1, 2 or 3 open no dialog and so are not sent.
        bool ok = false;
        if (confirms.size() == 1) {
            ok = ShowEntrustConfirm(BuildConfirmText(confirms.front(), AccountMode), 1, QString(), false,
                                    QStringLiteral("委托确认"));
        } else if (AccountMode == 1 || UnitShown(AccountMode)) {
            int buys = 0, sells = 0;
            const QStringList rows = BuildConfirmRows(confirms, AccountMode, buys, sells);
            // Chooses between seven and six headings and has to agree with the rows just built.
            const bool units = UnitShown(AccountMode);
            ok = ShowErrorDlg(
                QString(),
                units ? QStringLiteral("证券代码|65|1^证券名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^账户|"
                                       "70|1^单元|70|1")
                      : QStringLiteral("证券代码|65|1^证券名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^账户|65|1"),
                rows, 1, QStringLiteral("共%1笔委托，买入%2笔，卖出%3笔。").arg(buys + sells).arg(buys).arg(sells),
                units ? 575 : 500, QStringLiteral("委托确认"), false, true, QString(), 0);
        }
        if (!ok) {
            sending_ = false;
            return false;
        }
    }
    return true;
}

// The orders sent by a task on the program's pool; one that cannot start reports every leg failed.
void TfrmFQCombiEntrust::StartSendJob(const std::shared_ptr<TSendJob>& job)
{
    job->date = GetSystemDateTime().date().toString(QStringLiteral("yyyyMMdd"));
    update();
    ShowBusy();
    // SendFinished takes the job from here. Were it empty when the results event arrives, that
    // method would return at once and leave the window sending.
    send_ = job;
    // A shared pointer cannot travel through the task's void* argument by value, so a heap copy
    // goes instead. RunSendJob frees it once the task has started; if it has not, this method
    // must.
    auto* holder = new std::shared_ptr<TSendJob>(job);
    int rc = -1;
    try {
        rc = ExecuteInThread(&RunSendJob, holder, QString());
    } catch (const std::exception& e) {
        job->result.Errors << QString::fromUtf8(e.what());
    }
    // A result below 1, or the -1 left by an exception, means no task will report. The same
    // message is posted from here, so SendFinished ends the busy state on this path too.
    if (rc < 1) {
        delete holder;
        if (job->result.Errors.isEmpty())
            job->result.Errors << QStringLiteral("后台任务启动失败");
        // A leg without orders is not marked as failed.
        job->result.StockFailed = !job->stock.empty();
        job->result.FutureFailed = !job->futures.empty();
        Post(spreadmsg::SendResults);
    }
}

namespace {

// Writes a failed line for every order of the leg, with "0" as the serial because none was given.
// Works for both order types since they share the field names used here.
template <typename T>
void FailLeg(const std::vector<std::unique_ptr<T>>& Orders, const QHash<QString, QString>& Names, const QString& Text,
             TBasketSendResult& Result)
{
    for (const auto& o : Orders)
        Result.FailedLines << QStringList{o->vc_report_code,
                                          Names.value(o->c_market_no + QLatin1Char('|') + o->vc_report_code),
                                          QStringLiteral("0"),
                                          QString::number(o->l_entrust_amount),
                                          Shortest(o->en_entrust_price),
                                          Text}
                                  .join(QLatin1Char('|'));
}

// One leg through its service: accepted rows become result lines and the panes' entries,
// every other order of the leg a failed line.
template <typename T>
bool SendLeg(const QString& Service, std::vector<std::unique_ptr<T>>& Orders, const QHash<QString, QString>& Names,
             const QString& Date, bool Futures, TBasketSendResult& Result)
{
    std::vector<const TInterfaceRecord*> rows(Orders.size());
    for (size_t i = 0; i < Orders.size(); ++i)
        rows[i] = Orders[i].get();
    TBiz2Packer packer;
    PackRecords(rows, packer);
    TBiz2Unpacker reply;
    QString failText;
    // Noted before the call, so a service that fails is listed as well.
    Result.Services << Service;
    if (CallRowsService(Service, packer, reply, failText) != 0) {
        const QString text = CutServiceText(failText);
        Result.Errors << text;
        FailLeg(Orders, Names, text, Result);
        return false;
    }
    // A futures reply may open with a "main" set holding one verdict for the whole leg; an error
    // there fails every order, and the single rows follow in "succStock". A stock reply, or a
    // futures one without "main", is read from its first row.
    if (Futures && reply.SelectDataset(QStringLiteral("main"))) {
        TOUT_SINGLE_ENTRUST main;
        ReadRowToObject(&reply, &main);
        if (main.ErrCode != 0) {
            Result.Errors << main.ErrMsg;
            FailLeg(Orders, Names, main.ErrMsg, Result);
            return false;
        }
        if (!reply.SelectDataset(QStringLiteral("succStock"))) {
            FailLeg(Orders, Names, QStringLiteral("委托出错"), Result);
            return false;
        }
    } else {
        reply.First();
    }
    const int time = GetSystemDateTime().toString(QStringLiteral("HHmmss")).toInt();
    // Ensures each order is answered at most once; what is still false after the loop is reported
    // as failed.
    std::vector<bool> answered(Orders.size(), false);
    bool allTaken = true;
    for (; !reply.IsEOF(); reply.Next()) {
        TOUT_SINGLE_ENTRUST r;
        ReadRowToObject(&reply, &r);
        // Skipped before matching, so such a row marks no order as answered.
        if (r.vc_report_code == QLatin1String("000000"))
            continue;
        // The order of the row: the first one of its market and code not yet answered.
        size_t at = Orders.size();
        // With two orders for the same market and code, the first reply row goes to the first
        // order and the second to the second. A row that fits no open order is passed over.
        for (size_t i = 0; i < Orders.size(); ++i)
            if (!answered[i] && Orders[i]->c_market_no == r.c_market_no && Orders[i]->vc_report_code == r.vc_report_code) {
                at = i;
                break;
            }
        if (at == Orders.size())
            continue;
        answered[at] = true;
        const T& o = *Orders[at];
        const QString name = Names.value(o.c_market_no + QLatin1Char('|') + o.vc_report_code);
        // A reply price of 0 means the ordered price is shown and handed to the panes instead.
        const double price = r.en_entrust_price != 0 ? r.en_entrust_price : o.en_entrust_price;
        if (r.ErrCode != 0) {
            allTaken = false;
            Result.FailedLines << QStringList{o.vc_report_code,
                                              name,
                                              QStringLiteral("0"),
                                              QString::number(o.l_entrust_amount),
                                              Shortest(o.en_entrust_price),
                                              r.ErrMsg + QLatin1Char('[') + QString::number(r.ErrCode) + QLatin1Char(']')}
                                      .join(QLatin1Char('|'));
            continue;
        }
        Result.AcceptedLines << QStringList{r.vc_report_code,
                                            name,
                                            QString::number(r.l_entrust_serial_no),
                                            QString::number(r.l_entrust_amount),
                                            Shortest(price),
                                            QStringLiteral(" ")}
                                    .join(QLatin1Char('|'));
        // vc_inter_code is left unset here; SendFinished fills it from the stock cache on the
        // window's thread.
        RSubscribeData d;
        d.l_entrust_serial_no = r.l_entrust_serial_no;
        d.l_report_serial_no = r.l_report_serial_no;
        d.l_batch_serial_no = r.l_batch_serial_no;
        d.vc_report_code = r.vc_report_code;
        d.vc_stock_name = name;
        d.c_entrust_direction = o.c_entrust_direction;
        d.c_price_type = o.c_price_type;
        d.en_entrust_amount = r.l_entrust_amount;
        d.en_entrust_price = price;
        d.c_market_no = r.c_market_no;
        d.en_entrust_balance = r.en_balance;
        d.l_entrust_date = Date.toInt();
        d.l_entrust_time = time;
        d.l_fund_id = o.l_fund_id;
        d.l_asset_id = o.l_asset_id;
        d.c_launch_flag = QStringLiteral("D");
        d.c_invest_type = o.c_invest_type;
        if (Futures)
            d.c_close_type = QStringLiteral("0");
        Result.Entries.push_back(d);
    }
    // Warning rules the orders touched: code|name| | | | [serial],[type],summary.
    if (Futures && reply.SelectDataset(QStringLiteral("RiskMsg"))) {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const TObjectRowReader reader(&reply, orders::TFUTURE_RISKMSG::StaticRecordInfo());
        for (reply.First(); !reply.IsEOF(); reply.Next()) {
            orders::TFUTURE_RISKMSG risk;
            reader.Read(&risk);
            const QString inter = risk.vc_inter_code;
            // A code not in the stock cache is listed as it came, with an empty name.
            const RStockinfo* s = stocks.get() ? stocks->GetStock(inter) : nullptr;
            Result.RiskLines << (s ? Text(s->ReportCode) : inter) + QLatin1Char('|') + (s ? Text(s->Name) : QString()) +
                                    QStringLiteral("| | | | [") + QString::number(risk.l_serial_no) + QStringLiteral("],[") +
                                    risk.c_risk_type + QStringLiteral("],") + risk.vc_summary;
        }
    }
    // An order the reply does not name did not go through.
    for (size_t i = 0; i < Orders.size(); ++i)
        if (!answered[i]) {
            allTaken = false;
            Result.FailedLines << QStringList{Orders[i]->vc_report_code,
                                              Names.value(Orders[i]->c_market_no + QLatin1Char('|') +
                                                          Orders[i]->vc_report_code),
                                              QStringLiteral("0"),
                                              QString::number(Orders[i]->l_entrust_amount),
                                              Shortest(Orders[i]->en_entrust_price),
                                              QStringLiteral("委托出错")}
                                      .join(QLatin1Char('|'));
        }
    // True only if every order was answered without an error; one refused or unnamed order makes
    // the whole leg count as failed.
    return allTaken;
}

}  // namespace

// Runs on the worker and sends the legs one after the other, stock first. An empty leg is skipped
// and leaves its flag untouched.
void SendOrdersTask(std::vector<std::unique_ptr<TIN_SINGLE_ENTRUST>>& Stock,
                    std::vector<std::unique_ptr<TFUTURE_ENTRUST>>& Futures, const QHash<QString, QString>& Names,
                    const QString& Date, TBasketSendResult& Result)
{
    if (!Stock.empty()) {
        // The size of the leg picks the service: 29 orders go to svc_single_entr, 30 to
        // svc_entrustcombi.
        const QString service = Stock.size() >= 30 ? QStringLiteral("svc_entrustcombi") : QStringLiteral("svc_single_entr");
        Result.StockFailed = !SendLeg(service, Stock, Names, Date, false, Result);
    }
    // The futures leg goes whatever the stock leg did.
    if (!Futures.empty())
        Result.FutureFailed = !SendLeg(QStringLiteral("svc_future_entr"), Futures, Names, Date, true, Result);
}

void TfrmFQCombiEntrust::SendFinished()
{
    // Moving the pointer out empties send_, so a repeated results event finds no job and does
    // nothing.
    std::shared_ptr<TSendJob> job = std::move(send_);
    if (!job)
        return;
    {
        // The worker posts while holding this lock, so taking it waits until the worker has
        // finished with the job before the result is moved out.
        std::lock_guard g(job->guard);
        LastSend = std::move(job->result);
    }
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        // An entry whose stock is not found keeps its empty inter code and still goes to the
        // panes.
        for (RSubscribeData& d : LastSend.Entries)
            if (const RStockinfo* s = stocks.get() ? stocks->GetStockByReport(d.c_market_no, d.vc_report_code) : nullptr)
                d.vc_inter_code = Text(s->InterCode);
    }
    // The panes are fed here, on the window's thread, with what the worker brought back.
    if (!LastSend.Entries.empty())
        PushEntrustDataToQueryPanes(LastSend.Entries, int(LastSend.Entries.size()) - 1, QStringLiteral("1"));
    sending_ = false;
    HideBusy();
    for (const QString& e : LastSend.Errors)
        ShowMessageBox(e, QStringLiteral("提示"));
    if (!GetResConfirm())
        return;
    // Accepted orders come first, then the failed ones; both kinds carry the six fields of
    // kResultColumns.
    const QStringList lines = LastSend.AcceptedLines + LastSend.FailedLines;
    ShowErrorDlg(QString(), kResultColumns, lines, 1,
                 QStringLiteral("成功下达委托%1笔，触发风控0条。").arg(LastSend.AcceptedLines.size()), 500,
                 QStringLiteral("信息提示"), false, false, QString(), 0);
    // A half-sent basket stays on the form so that the operator sees what is left.
    if (!LastSend.StockFailed && !LastSend.FutureFailed && LastSend.FailedLines.isEmpty() && ResetInputInfo)
        ResetInputInfo();
}

}  // namespace orders
