// The close, close-all and lock buttons of both holdings panes.

#include "futures/holdings/futureholdingslite.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "futures/preentrust/frmprebatchexecute.h"
#include "futures/services/futurepublic.h"
#include "orders/services/enable/enablepublic.h"

#include <QApplication>
#include <QHash>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>
#include <array>
#include <memory>

namespace futures {

namespace {

// The previous settlement price of the futures information.
double PreviousPrice(const QString& InterCode)
{
    // A contract missing from the cache and a KwError both end in 0, so a caller cannot tell an
    // unknown contract from one without a settlement price.
    try {
        TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
        if (const RFuturesinfo* f = futures->GetFutures(InterCode))
            return f->PreSettlePrice;
    } catch (const KwError&) {
        // No cache: no settle price.
    }
    return 0;
}

// The snapshot's last, ask-1 and bid-1 prices into the order; false without a quote.
bool SnapshotPrices(orders::TFutureEntrust& Order)
{
    // Both records start zeroed, so a failed lookup leaves the order with zero prices and not with
    // those of the row handled before it.
    TFutureQuoteRecord q{};
    TFuturePriceCache c{};
    bool got = false;
    try {
        got = GetFutureQuoteSnapshot(Order.MarketNo, Order.ReportCode, q);
        if (got)
            CopyQuotePrices(q, c);
    } catch (const std::exception&) {
        got = false;
    }
    // The slots are not in the order of the fields: 3 is ask-1, 4 is bid-1 and 5 is the last
    // price. They are written even when no quote came, so the return value has to be checked
    // before the prices are used.
    Order.LastPrice = c[5];
    Order.SalePrice1 = c[3];
    Order.BuyPrice1 = c[4];
    return got;
}

}  // namespace

// ---- both panes -------------------------------------------------------------------------

void TfrmStockHolding::btnClosePositionClick()
{
    // Set before the call, because BuildSettings copies actionKind_ into the settings that each
    // order of this click is built from.
    actionKind_ = QStringLiteral("1");
    QuickEntrustAuto(1);
}

// Same action kind as the plain close; mode 2 makes BuildRows walk all the rows and ignore the
// selection.
void TfrmStockHolding::btnCloseAllPositionClick()
{
    actionKind_ = QStringLiteral("1");
    QuickEntrustAuto(2);
}

// Locks take their own path through DoSCEntrusts, which can net the orders and checks the margin
// before the confirmation.
void TfrmStockHolding::btnLockPositionClick()
{
    actionKind_ = QStringLiteral("2");
    DoSCEntrusts();
}

bool TfrmStockHolding::LoadEntrustQuote(orders::TFutureEntrust& Order)
{
    // Without a quote the order would go at yesterday's price: the caller refuses the row.
    const bool got = SnapshotPrices(Order);
    // Filled with or without a quote, since it comes from the futures information and not from the
    // snapshot.
    Order.PrePrice = PreviousPrice(Order.InterCode);
    return got;
}

// Closes and locks keep separate second-confirmation and success switches here, while the money
// unit and the netting method are shared by both.
TfrmStockHolding::TActionSwitches TfrmStockHolding::Switches(int Kind) const
{
    const RKPCang& p = params_;
    return Kind == kHoldingClose ? TActionSwitches{p.chkPCSecond, p.chkPCSuccess, p.chkMoneyUnit, p.rbSCMethod}
                                 : TActionSwitches{p.chkKCSecond, p.chkKCSuccess, p.chkMoneyUnit, p.rbSCMethod};
}

THoldingBuildSettings TfrmStockHolding::BuildSettings(int Kind)
{
    THoldingBuildSettings s;
    s.AccountMode = accountMode_;
    s.ActionKind = actionKind_;
    // The price lambda below captures this copy by value, so the kinds stay the same for the whole
    // action even if the pane's parameters are loaded again meanwhile.
    const RKPCang p = params_;
    s.PriceKind = [p, Kind](const QString& Direction, const QString& Market, QString& PriceKind, int& Offset) {
        // Direction "W" takes the sale settings for a close and "X" takes them for a lock; any
        // other direction falls to the buy settings. The base kind and offset go along so that
        // ResolvePriceKind can choose by market.
        if (Kind == kHoldingClose) {
            if (Direction == u"W")
                ResolvePriceKind(p.sSalePCEntr, p.iSalePCEntr, p.sSalePCBase, p.iSalePCBase, Market, PriceKind, Offset);
            else
                ResolvePriceKind(p.sBuyPCEntr, p.iBuyPCEntr, p.sBuyPCBase, p.iBuyPCBase, Market, PriceKind, Offset);
        } else if (Direction == u"X") {
            ResolvePriceKind(p.sSaleKCEntr, p.iSaleKCEntr, p.sSaleKCBase, p.iSaleKCBase, Market, PriceKind, Offset);
        } else {
            ResolvePriceKind(p.sBuyKCEntr, p.iBuyKCEntr, p.sBuyKCBase, p.iBuyKCBase, Market, PriceKind, Offset);
        }
    };
    // Captures the pane itself, so the settings must not outlive it. The call is virtual, which
    // lets the compact pane supply its own quote.
    s.LoadQuote = [this](orders::TFutureEntrust& Order) { return LoadEntrustQuote(Order); };
    GetOperatorNo(s.OperatorNo);
    s.OperatorNo = s.OperatorNo.trimmed();
    GetMac(s.Mac);
    return s;
}

bool TfrmStockHolding::CanStartAction()
{
    // A hidden or disabled pane starts nothing, so a shortcut or a late click has no effect there.
    if (!isVisible() || !isEnabled())
        return false;
    // The desk's window must be the one the trader works in.
    if (QWidget* w = window(); !w || !w->isActiveWindow())
        return false;
    setFocus();
    return true;
}

// Turns rows into orders and returns how many rows were tried, refused ones included. Orders and
// Infos grow in step and are matched by index later, so anything that adds to or drops from one
// must do the same to the other. LastReason is shared by all the rows, which is why callers show
// it alone just for a single row.
int TfrmStockHolding::BuildRows(int Kind, bool All, const THoldingBuildSettings& S,
                                std::vector<orders::TFUTURE_ENTRUST>& Orders, std::vector<TManEntrustInfo>& Infos,
                                std::vector<TRefusedRow>& Refused, QString& LastReason)
{
    const auto one = [&](TKwDataSet& Rows) {
        orders::TFUTURE_ENTRUST o;
        TManEntrustInfo i;
        if (!BuildHoldingEntrust(work_, o, i, Kind, LastReason, Rows, S)) {
            AddRefusedRow(Refused, LastReason, Rows, accountMode_);
            return;
        }
        if (Kind == kHoldingClose) {
            // A close is cut up here, while work_ still holds the limit and multiplier of this
            // very row; the next row overwrites them. Locks stay whole at this point and are cut
            // in SplitLocks, after any netting.
            SplitHoldingOrder(o, i, work_.LimitSellMaxAmount, i.DepositRatio, work_.Multiplier, Orders, Infos);
        } else {
            Orders.push_back(o);
            Infos.push_back(i);
        }
    };
    // Held until the function returns, so the rows and the cursor cannot be changed by another
    // holder of the lock during the walk.
    std::unique_lock<std::recursive_mutex> lock = LockRows();
    TKwDataSet& rows = *kwqryHolding;
    if (All && !S.Lite) {
        // The full pane walks a copy of its rows.
        TKwDataSet copy;
        copy.SetData(rows.GetData());
        for (copy.First(); !copy.Eof(); copy.Next())
            one(copy);
        return copy.RecordCount();
    }
    // The walk moves the cursor of the live dataset, so its position is kept here and put back at
    // the end.
    const int back = rows.RecNo();
    int tried = 0;
    if (All) {
        for (rows.First(); !rows.Eof(); rows.Next()) {
            one(rows);
            ++tried;
        }
    } else {
        QItemSelectionModel* sel = dbgrHolding->selectionModel();
        // With nothing selected the current row is used, or the first row when there is no current
        // one.
        if (sel->selectedRows().isEmpty()) {
            const QModelIndex current = dbgrHolding->currentIndex();
            dbgrHolding->selectRow(current.isValid() ? current.row() : 0);
        }
        std::vector<int> picked;
        for (const QModelIndex& i : sel->selectedRows())
            picked.push_back(i.row());
        // Qt gives selected rows in no guaranteed order; sorting makes the orders follow the grid
        // from top to bottom.
        std::sort(picked.begin(), picked.end());
        for (int r : picked) {
            if (r < 0 || r >= rows.RecordCount())
                continue;
            // Grid rows count from 0 and record numbers from 1: picked rows 4 and 1 are sorted to
            // 1 and 4 and read as records 2 and 5.
            rows.SetRecNo(r + 1);
            one(rows);
            ++tried;
        }
    }
    if (back >= 1 && back <= rows.RecordCount())
        rows.SetRecNo(back);
    else if (!rows.IsEmpty())
        rows.First();
    return tried;
}

void TfrmStockHolding::QuickEntrustAuto(int Mode)
{
    if (kwqryHolding->IsEmpty() || !CanStartAction())
        return;
    int percent = 100;
    // Asked before the settings are built and the rows locked, so a cancelled ratio leaves nothing
    // to undo.
    if (!AskBatchCloseRatio(percent))
        return;
    THoldingBuildSettings s = BuildSettings(kHoldingClose);
    s.Percent = percent;
    std::vector<orders::TFUTURE_ENTRUST> orders;
    std::vector<TPingCangInfo> infos;
    std::vector<TRefusedRow> refused;
    QString reason;
    const int tried = BuildRows(kHoldingClose, Mode == 2, s, orders, infos, refused, reason);
    // A single picked row that was refused gets a plain message, or none if the reason is empty.
    // Close-all goes through the refused list even when the pane holds one row.
    if (Mode != 2 && tried == 1) {
        if (!refused.empty()) {
            if (!reason.isEmpty())
                ShowMessageBox(reason, QStringLiteral("提示"));
            return;
        }
    } else if (!refused.empty() && !ShowRefusedRows(refused, tried, kHoldingClose, accountMode_)) {
        return;
    }
    if (orders.empty())
        return;
    const TActionSwitches w = Switches(kHoldingClose);
    // A result of 2 leaves the holdings as they are; any other result reloads them.
    if (ConfirmCloseEntrust(orders, w.Second, w.MoneyUnit, infos, w.Success) != 2)
        RefreshHoldings();
}

void TfrmStockHolding::DoSCEntrusts()
{
    if (kwqryHolding->IsEmpty() || !CanStartAction())
        return;
    const THoldingBuildSettings s = BuildSettings(kHoldingLock);
    std::vector<orders::TFUTURE_ENTRUST> orders;
    std::vector<TSuoCangInfo> infos;
    std::vector<TRefusedRow> refused;
    QString reason;
    const int tried = BuildRows(kHoldingLock, false, s, orders, infos, refused, reason);
    const TActionSwitches w = Switches(kHoldingLock);
    // Netting needs at least two rows and method 1. It runs before the split so that it works on
    // whole orders, and before the refused list is shown because it also receives that list.
    if (tried > 1 && w.NetMethod == 1)
        NetLockOrders(orders, infos, refused, accountMode_);
    SplitLocks(orders, infos);
    if (tried > 1) {
        if (!refused.empty() && !ShowRefusedRows(refused, tried, kHoldingLock, accountMode_))
            return;
    } else if (!refused.empty()) {
        if (!reason.isEmpty())
            ShowMessageBox(reason, QStringLiteral("提示"));
        return;
    }
    // Checked on the netted and split infos, after the trader has accepted the refused rows, so it
    // covers the locks that go on to the confirmation.
    if (!CheckLockMargin(infos, accountMode_))
        return;
    if (orders.empty())
        return;
    if (ConfirmLockEntrust(orders, w.Second, w.MoneyUnit, infos, w.Success) != 2)
        RefreshHoldings();
}

// ---- the compact pane -------------------------------------------------------------------

bool TfrmStockHoldingLite::QueryHoldingEnableAmounts(orders::TFutureEntrust& Entrust, QString& Error)
{
    orders::FUTIN_AMOUNT in;
    // Invest type, combination, holder, contract and seat together pick out the one position to be
    // asked for.
    in.c_invest_type = Entrust.InvestType;
    in.l_basecombi_id = Entrust.CombiId;
    in.vc_stockholder_id = Entrust.StockholderId;
    in.vc_inter_code = Entrust.InterCode;
    in.vc_report_seat = Entrust.ReportSeat;
    orders::TFutAmountOutArray out;
    if (!orders::QueryFuturesEnableAmounts({&in}, out) || out.empty()) {
        Error = out.empty() ? QString() : out.front()->ErrMsg;
        // The order object may be reused from row to row, so all six amounts are cleared on
        // failure; otherwise the lots of an earlier position could remain in it.
        Entrust.LongAmount = Entrust.ShortAmount = Entrust.LongHolding = Entrust.ShortHolding = 0;
        Entrust.YesLongAmount = Entrust.YesShortAmount = 0;
        return false;
    }
    const orders::FUTOUT_AMOUNT& a = *out.front();
    Entrust.LongAmount = a.l_long_amount;
    Entrust.ShortAmount = a.l_short_amount;
    Entrust.LongHolding = a.l_long_current_amount;
    Entrust.ShortHolding = a.l_short_current_amount;
    Entrust.YesLongAmount = a.l_yes_long_amount;
    Entrust.YesShortAmount = a.l_yes_short_amount;
    return true;
}

bool TfrmStockHoldingLite::LoadEntrustQuote(orders::TFutureEntrust& Order)
{
    bool got = false;
    if (TrendForm()) {
        // The panel's quote, zeros without one: the previous price stands in.
        SnapshotPrices(Order);
        // Reported as success whether or not the snapshot had a quote, so in this branch a row is
        // not refused for a missing one, unlike in the base pane.
        got = true;
    } else {
        try {
            got = QueryFutureQuote(Order);
        } catch (const KwError&) {
            got = false;
        }
    }
    Order.PrePrice = PreviousPrice(Order.InterCode);
    return got;
}

// The kind is ignored: closes and locks share one set of switches in this pane.
TfrmStockHolding::TActionSwitches TfrmStockHoldingLite::Switches(int) const
{
    return {settings_.chkKPCSecond, settings_.chkKPCSuccess, settings_.chkMoneyUnit, settings_.rbSCMethod};
}

THoldingBuildSettings TfrmStockHoldingLite::BuildSettings(int Kind)
{
    // The base fills in the account mode, action kind, operator and MAC; the price and quote
    // callbacks it sets are replaced below.
    THoldingBuildSettings s = TfrmStockHolding::BuildSettings(Kind);
    s.Lite = true;
    const RKPCangLite p = settings_;
    // One kind per side, closes and locks alike.
    s.PriceKind = [p](const QString& Direction, const QString& Market, QString& PriceKind, int& Offset) {
        if (Direction == u"W" || Direction == u"X")
            ResolvePriceKind(p.sSaleKPCEntr, p.iSaleKPCEntr, p.sSaleKPCBase, p.iSaleKPCBase, Market, PriceKind, Offset);
        else
            ResolvePriceKind(p.sBuyKPCEntr, p.iBuyKPCEntr, p.sBuyKPCBase, p.iBuyKPCBase, Market, PriceKind, Offset);
    };
    s.QueryAmounts = [this](orders::TFutureEntrust& Order, QString& Reason) {
        return QueryHoldingEnableAmounts(Order, Reason);
    };
    // A close-all walks many rows of few contracts within moments: each contract's quote is asked
    // of the back office once a walk (the settings live for one action), not once a row.
    auto quotes = std::make_shared<QHash<QString, std::array<double, 3>>>();
    s.LoadQuote = [this, quotes](orders::TFutureEntrust& Order) {
        // With a trend form the prices come from the snapshot and no back-office call is made, so
        // the cache is bypassed.
        if (TrendForm())
            return LoadEntrustQuote(Order);
        const QString key = Order.MarketNo + QLatin1Char('|') + Order.ReportCode;
        // The array holds last, bid-1 and ask-1 in that order, matching the insert below. Ten rows
        // of one contract thus cost one query once the first has succeeded.
        if (const auto known = quotes->constFind(key); known != quotes->cend()) {
            Order.LastPrice = (*known)[0];
            Order.BuyPrice1 = (*known)[1];
            Order.SalePrice1 = (*known)[2];
            Order.PrePrice = PreviousPrice(Order.InterCode);
            return true;
        }
        // A failure is not stored, so the next row of the same contract asks again.
        if (!LoadEntrustQuote(Order))
            return false;
        quotes->insert(key, {Order.LastPrice, Order.BuyPrice1, Order.SalePrice1});
        return true;
    };
    s.Ratio = Kind == kHoldingClose && p.chkRatioBatchPC;
    s.AmountMode = p.bscPCAmountMode;
    s.LaunchFlag = launchFlag_;
    return s;
}

// Unlike the base pane, this one does not require its window to be the active one.
bool TfrmStockHoldingLite::CanStartAction()
{
    if (!isVisible() || !isEnabled())
        return false;
    setFocus();
    return true;
}

std::unique_lock<std::recursive_mutex> TfrmStockHoldingLite::LockRows()
{
    // The mutex is recursive, so code called while the rows are being built can take the data lock
    // again on the same thread without deadlock.
    return std::unique_lock<std::recursive_mutex>(DataLock());
}

bool TfrmStockHoldingLite::AskBatchCloseRatio(int& Ratio)
{
    Ratio = 100;
    if (!settings_.chkRatioBatchPC)
        return true;
    // Made once with the pane as its Qt parent, which deletes it; later closes reuse the same
    // dialog.
    if (!ratioDialog_)
        ratioDialog_ = new TfrmBatchPCRatio(this);
    if (ratioDialog_->exec() != mrOk)
        return false;
    ratio_ = ratioDialog_->Ratio();
    Ratio = ratio_;
    return true;
}

void TfrmStockHoldingLite::SplitLocks(std::vector<orders::TFUTURE_ENTRUST>& Orders, std::vector<TSuoCangInfo>& Infos)
{
    std::vector<orders::TFUTURE_ENTRUST> parts;
    std::vector<TSuoCangInfo> partInfos;
    for (size_t i = 0; i < Orders.size(); ++i) {
        // The shared working order serves as scratch space for the contract lookup, so its
        // contents from the row walk are lost here.
        orders::TFutureEntrust& w = WorkingOrder();
        w.InterCode = Orders[i].vc_inter_code;
        // When the contract's information cannot be loaded, 0 is passed as the maximum, not the
        // limit left from the previous contract.
        const double max = LoadFuturesInfo(w, false) ? w.LimitBuyMaxAmount : 0;
        SplitHoldingOrder(Orders[i], Infos[i], max, Infos[i].DepositRatio, Infos[i].Multiplier, parts, partInfos);
    }
    // Both lists are swapped together, so each piece keeps its info at the same index.
    Orders.swap(parts);
    Infos.swap(partInfos);
}

}  // namespace futures
