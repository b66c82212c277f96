// Recomputing the basket for another direction, number of copies or unit, and the copies the
// account allows, worked out on a worker from a copy of the selected rows.
#include "orders/spread/fqcombirecalc.h"

#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/windowmessages.h"
#include "orders/services/enable/enablepublic.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/spread/fqcombicheck.h"
#include "orders/spread/fqcombientrust.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orders {

// Directions "2" and "Y" give up something already held, so Cap limits them; the other directions
// ignore it. For direction "2", base 300, 4 copies and a cap of 1000, the 1200 is cut to 1000.
double TargetAmount(const QString& Direction, double BaseAmount, int FutureLots, int Copies, double Cap, bool StockOneCopy)
{
    const bool future = Direction == QLatin1String("X") || Direction == QLatin1String("Y");
    double amount = 0;
    // At 0 copies a futures line still gives one copy's lots, while a stock line gives BaseAmount
    // or 0 as StockOneCopy says.
    if (future)
        amount = Copies ? double(FutureLots) * Copies : double(FutureLots);
    else
        amount = Copies ? BaseAmount * Copies : (StockOneCopy ? BaseAmount : 0);
    if (Direction == QLatin1String("2") || Direction == QLatin1String("Y"))
        amount = std::min(amount, Cap);
    return amount;
}

// The share of the available amount that the copies need, in percent: 300 x 4 out of 2400 gives
// 50. It is not capped, so a result above 100 means the copies need more than there is.
double CalcWeightRatio(double BaseAmount, int Copies, double EnableAmount)
{
    if (EnableAmount == 0)
        return 0;
    const double w = BaseAmount * Copies / EnableAmount * 100;
    return std::isfinite(w) ? w : 0;
}

// Takes the first positive price of order, last and previous close. The close is returned
// untested, so a row without any price can yield 0.
double CopiesPrice(const TCopiesRow& Row)
{
    if (Row.EntrustPrice > 0)
        return Row.EntrustPrice;
    return Row.LastPrice > 0 ? Row.LastPrice : Row.PreClose;
}

namespace {

// floor(a / b); 0 when the division has no finite answer.
double FloorOf(double A, double B)
{
    // A zero divisor means a row without amount or value, and such a row allows no copies.
    if (B == 0)
        return 0;
    const double q = std::floor(A / B);
    return std::isfinite(q) ? q : 0;
}

int ToCopies(double Copies)
{
    // Written as a negated comparison so that NaN ends here too, not just zero and negative
    // values.
    if (!(Copies > 0))
        return 0;
    // Converting a double beyond the range of int is undefined, so the value is capped before the
    // cast.
    return Copies >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(Copies);
}

}  // namespace

// Works out how often the basket can be opened, and hands back the stock value and futures margin
// of one copy. Example: one lot at 4000 with multiple 300 and ratio 0.12 needs a margin of
// 144,000, so 500,000 allows 3 copies; stocks worth 1,000,000 against 2,500,000 cash allow 2. The
// result is 2.
int CalcOpenCopies(const std::vector<TCopiesRow>& Rows, double& StockValue, double& FutureMargin)
{
    StockValue = FutureMargin = 0;
    double cash = 0, margin = 0;
    bool stocks = false, future = false;
    for (const TCopiesRow& r : Rows) {
        const double price = CopiesPrice(r);
        if (r.Future) {
            future = true;
            // Assigned, not added: the rows are built with at most one futures row, the first.
            FutureMargin = r.BaseAmount * price * r.Multiple * r.DepositRatio;
            margin = r.EnableBalance;
        } else {
            stocks = true;
            StockValue += r.BaseAmount * price;
            cash = r.EnableBalance;
        }
    }
    const double futureCopies = FloorOf(margin, FutureMargin), stockCopies = FloorOf(cash, StockValue);
    // With both sides present the scarcer one decides. With one side alone, the other's 0 must not
    // enter the minimum, or the result would be 0.
    if (stocks && future)
        return ToCopies(std::min(futureCopies, stockCopies));
    if (stocks)
        return ToCopies(stockCopies);
    return future ? ToCopies(futureCopies) : 0;
}

// The row that runs out first sets the number: 1000 available at 300 per copy gives 3, 5 lots at 2
// per copy give 2, so 2 copies can be closed. A row with base amount 0 brings the result to 0.
int CalcCloseCopies(const std::vector<TCopiesRow>& Rows)
{
    // Without rows, least would keep its starting maximum and come out as the largest int.
    if (Rows.empty())
        return 0;
    double least = std::numeric_limits<double>::max();
    for (const TCopiesRow& r : Rows)
        least = std::min(least, FloorOf(r.EnableAmount, r.BaseAmount));
    return ToCopies(least);
}

// ----- the window's recalculations ----------------------------------------------------------

// What a copies calculation works on and gives back.
struct TfrmFQCombiEntrust::TCopiesJob {
    // Protects window. The rows are filled before the worker starts, and the results are read
    // after its message has arrived.
    std::mutex guard;
    TfrmFQCombiEntrust* window = nullptr;  // cleared when the window goes
    bool close = false;
    std::vector<TCopiesRow> rows;
    int copies = 0;
    double stockValue = 0, futureMargin = 0;
};

// Once this returns, the worker posts nothing more to the window. If the worker is posting at that
// moment, the call waits for it, because both hold the guard.
void TfrmFQCombiEntrust::StopCopiesJob(TCopiesJob& Job)
{
    std::lock_guard g(Job.guard);
    Job.window = nullptr;
}

void TfrmFQCombiEntrust::ChangeKPDirection(const FQCombiInfo& Info)
{
    {
        // The lock covers the copying alone and is released before ApplyDirection goes through the
        // rows.
        std::lock_guard g(basketMutex_);
        if (basket_) {
            basket_->FutureDirection = Info.FutureDirection;
            basket_->FundId = Info.FundId;
            basket_->AssetId = Info.AssetId;
            basket_->BaseCombiId = Info.BaseCombiId;
            basket_->InvestType = Info.InvestType;
        }
    }
    ApplyDirection();
}

bool TfrmFQCombiEntrust::IsFutureRow() const
{
    // Depends on the current record: a futures line is recognised in the first place alone, so the
    // row order must keep it there.
    return Qrybase->RecNo() == 1 && IsBasketFutureMarket(Str("C_MARKET_NO"));
}

void TfrmFQCombiEntrust::AddToTotals()
{
    // Totals are gathered for the opening direction and for ticked rows; B_FROZEN_FLAG holds the
    // tick.
    if (!basket_ || basket_->FutureDirection != QLatin1String("X") ||
        !Qrybase->FieldByName(QStringLiteral("B_FROZEN_FLAG")).AsBoolean())
        return;
    // Reads the current row, so EN_BALANCE must be written before the call. The margin is assigned
    // while stock values add up, which is why callers set both totals to 0 before their loop.
    if (IsFutureRow())
        Totals.FutureMargin = Num("EN_BALANCE") * Num("EN_Deposit_Ratio");
    else
        Totals.StockValue += Num("EN_BALANCE");
}

void TfrmFQCombiEntrust::ApplyDirection()
{
    // directionChange_ keeps a nested call out while the rows are being rewritten. BusyEnd is
    // posted even when there is nothing to do, so a busy state does not outlast the request.
    if (!basket_ || FutureDirection == basket_->FutureDirection || !Qrybase->Active() || Qrybase->RecordCount() == 0 ||
        directionChange_) {
        Post(spreadmsg::BusyEnd);
        return;
    }
    directionChange_ = true;
    Totals.StockValue = Totals.FutureMargin = 0;
    TradableCopies = 0;
    // Anything but "Y" counts as opening. The stock side follows from it: "X" goes with "1" and
    // "Y" with "2".
    const QString future = basket_->FutureDirection == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("X");
    const QString stock = future == QLatin1String("Y") ? QStringLiteral("2") : QStringLiteral("1");
    FutureDirection = future;
    StockDirection = stock;
    Totals.FutureDirection = future;
    const int copies = Totals.Copies;
    // While loadedAsBuy_ is set, the available amounts are queried again for the new direction.
    // The flag falls after a full pass, so an exception leaves it set.
    const bool fetch = loadedAsBuy_;
    const QString keep = Str("VC_INTER_CODE");
    Qrybase->BeginUpdate();
    try {
        for (int r = 1; r <= Qrybase->RecordCount(); ++r) {
            Qrybase->SetRecNo(r);
            const bool futureRow = IsFutureRow();
            const QString direction = futureRow ? future : stock;
            const QString code = Str("VC_INTER_CODE"), market = Str("C_MARKET_NO");
            const double base = Num("l_base_entrust_amount");
            Set("C_ENTRUST_DIRECTION", direction);
            if (fetch) {
                QString seat = Str("VC_REPORT_SEAT"), holder = Str("VC_STOCKHOLDER_ID");
                Set("L_ENABLE_AMOUNT", GetEnableAmount(futureRow ? 1 : 2, FundId, AssetId, BaseCombiId, InvestType, market,
                                                       seat, holder, direction, code));
                Set("EN_WIGHTED_RATIO", CalcWeightRatio(base, copies, Num("L_ENABLE_AMOUNT")));
            }
            // One copy's amount stands while no copies are chosen.
            const double cap = Num("L_ENABLE_AMOUNT");
            // At 0 copies a stock row with base 300 gets 300, or 200 if the direction is "2" and
            // 200 are available.
            Set("L_ENTRUST_AMOUNT", TargetAmount(direction, base, int(base), copies, cap, true));
            PostRow();
            Set("EN_BALANCE", RowBalance(1));
            QString memo;
            LineList.Lock();
            // The line mirrors the row and needs the new direction and amounts before CheckLine
            // judges it. The memo is carried out of the lock and then written to the row.
            if (TCombiStockInfo* l = Line(code)) {
                l->c_entrust_direction = direction;
                l->EnableAmount = cap;
                l->EnableBalance = Num("EN_ENABLE_BALANCE");
                l->EntrustAmount = Num("L_ENTRUST_AMOUNT");
                l->en_balance = Num("EN_BALANCE");
                CheckLine(*l);
                memo = l->Memo;
            }
            LineList.Unlock();
            Set("VC_MEMO", memo);
            PostRow();
            // Comes last because it reads the balance written above.
            AddToTotals();
        }
        loadedAsBuy_ = false;
    } catch (const std::exception& e) {
        // An exception can leave the row in the middle of an edit; cancelling drops its unposted
        // values. Rows posted before it keep the new direction.
        if (Qrybase->State() != TKwDataSetState::dsBrowse)
            Qrybase->Cancel();
        LastError = QString::fromUtf8(e.what());
        Post(spreadmsg::ShowError);
        Post(spreadmsg::BusyEnd);
    }
    // FindRow gives 0 when the code has no row, and the first record is taken instead.
    const int back = FindRow(keep);
    Qrybase->SetRecNo(back ? back : 1);
    directionChange_ = false;
    Qrybase->EndUpdate();
    Post(future != QLatin1String("X") ? spreadmsg::ShowCloseColumns : spreadmsg::HideCloseColumns);
    // TradableCopies was set to 0 above and is filled again by the result of this calculation.
    Post(spreadmsg::CalcCopies);
}

void TfrmFQCombiEntrust::UpdateCopy(int Copy)
{
    // copiesChange_ is set while ApplyCopies writes, so a call set off by those writes cannot
    // restart the pass.
    if (!Qrybase->Active() || Qrybase->RecordCount() == 0 || copiesChange_)
        return;
    Totals.Copies = Copy;
    ApplyCopies();
}

// Rebuilds the amounts, balances, ratios and totals of the rows from Totals.Copies, which has to
// be set before. Direction and available amounts stay as they are.
void TfrmFQCombiEntrust::ApplyCopies()
{
    copiesChange_ = true;
    Totals.StockValue = Totals.FutureMargin = 0;
    const int copies = Totals.Copies;
    const QString keep = Str("VC_INTER_CODE");
    Qrybase->BeginUpdate();
    try {
        for (int r = 1; r <= Qrybase->RecordCount(); ++r) {
            Qrybase->SetRecNo(r);
            const QString code = Str("VC_INTER_CODE"), direction = Str("C_ENTRUST_DIRECTION");
            const double base = Num("l_base_entrust_amount");
            LineList.Lock();
            // A row without a line keeps its order amount, yet its balance and ratio are still
            // recomputed below.
            if (TCombiStockInfo* l = Line(code)) {
                // No copies: no stock, one copy of the futures line.
                Set("L_ENTRUST_AMOUNT", TargetAmount(direction, base, int(base), copies, l->EnableAmount, false));
                l->EntrustAmount = Num("L_ENTRUST_AMOUNT");
                CheckLine(*l);
                Set("VC_MEMO", l->Memo);
            }
            LineList.Unlock();
            PostRow();
            Set("EN_BALANCE", RowBalance(1));
            // This is the uncapped need: base 300 and 4 copies give 1200 here, even where the
            // order amount was cut to 1000.
            Set("l_copy_entrust_amount", base * copies);
            Set("EN_WIGHTED_RATIO", CalcWeightRatio(base, copies, Num("L_ENABLE_AMOUNT")));
            PostRow();
            AddToTotals();
        }
    } catch (const std::exception& e) {
        if (Qrybase->State() != TKwDataSetState::dsBrowse)
            Qrybase->Cancel();
        LastError = QString::fromUtf8(e.what());
        Post(spreadmsg::ShowError);
    }
    const int back = FindRow(keep);
    Qrybase->SetRecNo(back ? back : 1);
    Qrybase->EndUpdate();
    copiesChange_ = false;
    // Runs after the update has ended and copiesChange_ is down again.
    RecountRows();
}

void TfrmFQCombiEntrust::ChangeAssetToBalance(int Fund, int Asset, int BaseCombi, const QString& Invest)
{
    // A call with the current AssetId returns before anything is stored, so the four account
    // fields change together or not at all.
    if (Asset == AssetId || !Qrybase->Active() || Qrybase->RecordCount() == 0 || accountChange_)
        return;
    FundId = Fund;
    AssetId = Asset;
    BaseCombiId = BaseCombi;
    InvestType = Invest;
    RefreshForAsset();
}

void TfrmFQCombiEntrust::RefreshForAsset()
{
    accountChange_ = true;
    Totals.StockValue = Totals.FutureMargin = 0;
    TradableCopies = 0;
    const QString keep = Str("VC_INTER_CODE");
    Qrybase->BeginUpdate();
    try {
        int first = 1;
        Qrybase->SetRecNo(1);
        // A futures row takes its balance from a query of its own, so it is handled here and the
        // stock loop starts at the second record.
        if (IsFutureRow()) {
            first = 2;
            const QString code = Str("VC_INTER_CODE"), market = Str("C_MARKET_NO"), direction = Str("C_ENTRUST_DIRECTION");
            double margin = 0, holding = 0;
            QString error;
            // A failed query is reported but does not end the pass. The margin counts as 0, with
            // which CalcOpenCopies allows no copies for a ticked futures row.
            if (!QueryFuturesEnableBalance(AssetId, margin, holding, error)) {
                margin = 0;
                LastError = error;
                Post(spreadmsg::ShowError);
            }
            Set("EN_ENABLE_BALANCE", margin);
            QString seat, holder;
            // Only the closing direction is limited by the available amount, as in TargetAmount,
            // so an opening row needs no query.
            if (direction == QLatin1String("Y"))
                Set("L_ENABLE_AMOUNT",
                    GetEnableAmount(1, FundId, AssetId, BaseCombiId, InvestType, market, seat, holder, direction, code));
            TFundChannelAndHolder c;
            GetFundChannelAndHolder(FundId, market, InvestType, c);
            Set("VC_REPORT_SEAT", c.Seat);
            Set("VC_STOCKHOLDER_ID", c.StockholderId);
            LineList.Lock();
            // Seat and stockholder id depend on the account just chosen, so the line gets them
            // together with the row, before it is checked.
            if (TCombiStockInfo* l = Line(code)) {
                l->EnableBalance = margin;
                l->EnableAmount = Num("L_ENABLE_AMOUNT");
                l->ReportSeat = c.Seat;
                l->StockholderId = c.StockholderId;
                CheckLine(*l);
                Set("VC_MEMO", l->Memo);
            }
            LineList.Unlock();
            PostRow();
        }
        // Each market's balance is fetched once, ahead of the loop, and then shared by its rows.
        // t0 takes an output that is not used here.
        double t0 = 0;
        CheckEnableBalanceAndWarn(QStringLiteral("1"), FundId, AssetId, QStringLiteral("CNY"), t0, Totals.Balance1, false);
        CheckEnableBalanceAndWarn(QStringLiteral("2"), FundId, AssetId, QStringLiteral("CNY"), t0, Totals.Balance2, false);
        for (int r = first; r <= Qrybase->RecordCount(); ++r) {
            Qrybase->SetRecNo(r);
            const QString market = Str("C_MARKET_NO"), direction = Str("C_ENTRUST_DIRECTION");
            // Rows of a market other than "1" or "2" get a balance of 0.
            Set("EN_ENABLE_BALANCE", market == QLatin1String("1")   ? Totals.Balance1
                                     : market == QLatin1String("2") ? Totals.Balance2
                                                                    : 0.0);
            // Rows in direction "1" are not capped by the available amount and keep the old
            // figure.
            if (direction == QLatin1String("2")) {
                QString seat = Str("VC_REPORT_SEAT"), holder = Str("VC_STOCKHOLDER_ID");
                Set("L_ENABLE_AMOUNT", GetEnableAmount(2, FundId, AssetId, BaseCombiId, InvestType, market, seat, holder,
                                                       direction, Str("VC_INTER_CODE")));
            }
            PostRow();
        }
    } catch (const std::exception& e) {
        if (Qrybase->State() != TKwDataSetState::dsBrowse)
            Qrybase->Cancel();
        LastError = QString::fromUtf8(e.what());
        Post(spreadmsg::ShowError);
    }
    const int back = FindRow(keep);
    Qrybase->SetRecNo(back ? back : 1);
    Qrybase->EndUpdate();
    // Balances and available amounts have changed, so the number of copies has to be worked out
    // anew.
    Post(spreadmsg::CalcCopies);
    accountChange_ = false;
}

void TfrmFQCombiEntrust::StartCopiesCalc()
{
    // One calculation runs at a time. A request made during a run is dropped, and CopiesCalculated
    // opens the way for the next.
    if (copiesCalc_ || !basket_ || !Qrybase->Active() || Qrybase->RecordCount() == 0)
        return;
    copiesCalc_ = true;
    // Held by both the window and the worker, so the job lives until the later of the two lets go.
    auto job = std::make_shared<TCopiesJob>();
    job->window = this;
    job->close = basket_->FutureDirection == QLatin1String("Y");
    // The worker reads a copy of the selected rows; the grid stays the window's.
    const auto at = [this](const char* f) { return Qrybase->FieldByName(QString::fromLatin1(f)).Index(); };
    // Column positions are looked up once; the loop then reads by row and column and does not move
    // the current record.
    const int tick = at("B_FROZEN_FLAG"), market = at("C_MARKET_NO"), base = at("l_base_entrust_amount"),
              price = at("EN_ENTRUST_PRICE"), last = at("en_last_price"), close = at("EN_YESTERDAY_CLOSE_PRICE"),
              multiple = at("l_Multiple"), ratio = at("EN_Deposit_Ratio"), balance = at("EN_ENABLE_BALANCE"),
              enable = at("L_ENABLE_AMOUNT");
    for (int r = 0; r < Qrybase->RecordCount(); ++r) {
        if (!Qrybase->ValueAt(r, tick).toBool())
            continue;
        TCopiesRow c;
        // Rows count from 0 here, so this is the same first-place test as in IsFutureRow, where
        // records count from 1.
        c.Future = r == 0 && IsBasketFutureMarket(Qrybase->TextAt(r, market));
        c.BaseAmount = Qrybase->ValueAt(r, base).toDouble();
        c.EntrustPrice = Qrybase->ValueAt(r, price).toDouble();
        c.LastPrice = Qrybase->ValueAt(r, last).toDouble();
        c.PreClose = Qrybase->ValueAt(r, close).toDouble();
        c.Multiple = Qrybase->ValueAt(r, multiple).toDouble();
        c.DepositRatio = Qrybase->ValueAt(r, ratio).toDouble();
        c.EnableBalance = Qrybase->ValueAt(r, balance).toDouble();
        c.EnableAmount = Qrybase->ValueAt(r, enable).toDouble();
        job->rows.push_back(c);
    }
    // Starts from the number now shown, so a calculation that fails hands back that number.
    job->copies = TradableCopies;
    copiesJob_ = job;
    // The thread call takes a plain pointer, so a shared_ptr on the heap carries the worker's
    // share of the job. The worker's unique_ptr frees it.
    auto* holder = new std::shared_ptr<TCopiesJob>(job);
    int rc = -1;
    try {
        rc = ExecuteInThread(
            [](void* Data, const char16_t*) {
                std::unique_ptr<std::shared_ptr<TCopiesJob>> h(static_cast<std::shared_ptr<TCopiesJob>*>(Data));
                TCopiesJob& j = **h;
                try {
                    // Runs without the guard, so a long calculation does not hold up
                    // StopCopiesJob.
                    j.copies = j.close ? CalcCloseCopies(j.rows) : CalcOpenCopies(j.rows, j.stockValue, j.futureMargin);
                } catch (const std::exception&) {
                    // The host still hears a number: the last one computed.
                }
                // The guard is held across both the test and the post, so the window cannot be
                // withdrawn between them.
                std::lock_guard g(j.guard);
                if (j.window)
                    QCoreApplication::postEvent(j.window, new TWindowMessageEvent(spreadmsg::CopiesResult, 0, 0));
            },
            holder, QString());
    } catch (const std::exception& e) {
        LastError = QString::fromUtf8(e.what());
    }
    // A result below 1, or an exception, is taken to mean that no worker started, so the holder is
    // still owned here. CopiesResult is posted all the same, because copiesCalc_ would otherwise
    // stay set and block later requests.
    if (rc < 1) {
        delete holder;
        Post(spreadmsg::CopiesResult);
    }
}

void TfrmFQCombiEntrust::CopiesCalculated()
{
    // The move empties copiesJob_, so a further message without a job changes no figures but still
    // clears the flag and reports the number.
    if (std::shared_ptr<TCopiesJob> job = std::move(copiesJob_)) {
        std::lock_guard g(job->guard);
        TradableCopies = job->copies;
        // A closing job computes no values, and copying its zeros would wipe the totals.
        if (!job->close) {
            Totals.StockValue = job->stockValue;
            Totals.FutureMargin = job->futureMargin;
        }
    }
    // Cleared before the event is raised, so a handler can already start the next calculation.
    copiesCalc_ = false;
    if (UpdateCanOperCopyEvent)
        UpdateCanOperCopyEvent(TradableCopies);
    RefreshCheckColumn();
    update();
}

}  // namespace orders
