// The single ticket's links to the desk's panes and its quote panel: entries shared with
// the other tickets, rows picked in a pane, clicks on the quote.
#include "orders/desk/usingleentrustframe.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/layouts/refinterface.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/syspublicpickers.h"
#include "orders/desk/formmaininstrmultisingle.h"
#include "orders/desk/frmparamsettinginstrentr.h"
#include "orders/desk/utrademain.h"
#include "orders/queries/formmaininstrquery.h"
#include "orders/queries/tradepoints.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrrepo.h"
#include "orders/services/instr/instrrights.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/risk/uriskinterface.h"
#include "orders/services/send/sendentrusts.h"
#include "orders/services/views/formunitstockviewroot.h"
#include "quotes/trendform/trendform.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace orders {

using namespace entryform;

// ---- pane links and the quote panel ---------------------------------------------------------

TTicketEntries TSingleEntrust::SharedEntries() const
{
    // Values come straight from the pickers, checked or not, and each travels with its valid flag.
    // The receiver relies on the flags: TakeSharedEntries copies nothing whose flag is off.
    TTicketEntries e;
    e.InterCode = bcStockCode->GetInterCode();
    e.SecurityValid = ValidFlags.StockCodeValid;
    e.Direction = bcEntrustDirection->GetValue();
    e.DirectionValid = ValidFlags.DirectionValid;
    e.Account = bcAccount->GetAsInteger();
    e.AccountValid = ValidFlags.AccountValid;
    e.Unit = bcAsset->GetAsInteger();
    e.UnitValid = ValidFlags.AssetValid;
    return e;
}

// In this ticket's input order, while it has no security yet; a value missing or unchecked on
// the other ticket, or refused here, ends the copy.
void TSingleEntrust::TakeSharedEntries(const TTicketEntries& Source, bool FromSingle)
{
    if (!Input.InterCode.isEmpty() || ValidFlags.StockCodeValid || ShowCount <= 0)
        return;
    // These helpers return false to stop the copy; the && chains below turn that into the input
    // order, since a later helper does not run once an earlier one has failed.
    const auto security = [&] {
        if (Source.InterCode.isEmpty() || !Source.SecurityValid)
            return false;
        bcStockCode->SetInterCode(Source.InterCode);
        bcStockCode->ResetValidation();
        return bcStockCode->Validate();
    };
    const auto direction = [&](bool check) {
        if (Source.Direction.isEmpty() || !Source.DirectionValid)
            return false;
        // Without a check the value is only placed in the picker and counts as taken, so the flag
        // DirectionValid is not settled here.
        bcEntrustDirection->SetValue(Source.Direction);
        if (!check)
            return true;
        bcEntrustDirection->ResetValidation();
        return bcEntrustDirection->Validate();
    };
    // Account and unit share this step; 0 stands for nothing picked.
    const auto pick = [](TBaseControl* picker, int value, bool valid) {
        if (value == 0 || !valid)
            return false;
        picker->SetAsInteger(value);
        picker->ResetValidation();
        return picker->Validate();
    };
    const auto account = [&] { return pick(bcAccount, Source.Account, Source.AccountValid); };
    const auto unit = [&] { return pick(bcAsset, Source.Unit, Source.UnitValid); };
    // With the security first, the order is security, direction, account, unit. With the account
    // first, it is account, unit, security, direction. A copy from the single ticket then starts
    // only if both security and account are there; from another ticket a checked account is
    // enough, so account and unit may be taken without a security.
    if (!AccountFirst()) {
        static_cast<void>(security() && direction(true) && account() && unit());
    } else if (FromSingle ? Source.SecurityValid && !Source.InterCode.isEmpty() && Source.AccountValid && Source.Account != 0
                          : Source.AccountValid && Source.Account > 0) {
        // From the single ticket the direction comes without a check of its own.
        static_cast<void>(account() && unit() && security() && direction(!FromSingle));
    }
    // The chain may have stopped before or at the security, so the chart is drawn only once this
    // ticket has accepted one.
    if (ValidFlags.StockCodeValid && !Input.InterCode.isEmpty())
        ShowSecurityQuote();
}

void TSingleEntrust::SetRealDealPane(TDeskPane* pane)
{
    // A null pane is accepted and just clears the link. The handler holds this ticket by pointer,
    // so the ticket has to outlive the pane's double clicks.
    dealPane_ = pane;
    if (pane)
        pane->SetSecurityDblClick([this](QObject* s, const QString& code) { EntrustRowSelected(s, code); });
}

void TSingleEntrust::DrawTradePoints(const QString& InterCode, const QString& Market)
{
    ShowDayTradePoints(trend_, InterCode, Market);
}

void TSingleEntrust::ShowSecurityQuote()
{
    // FShownCode names the security whose chart was drawn last, which makes repeated calls for the
    // same security cheap. EntrustRowSelected sets it to the clicked security, so the ticket's own
    // chart is drawn again afterwards.
    if (quoteFree_ || !trend_ || Input.MarketNo.isEmpty() || Input.InterCode.isEmpty() || FShownCode == Input.InterCode)
        return;
    if (!ResetChart())
        return;  // no quote library: the ticket works without the chart
    // Assigning the handlers directs the panel's clicks to this ticket, replacing whatever was set
    // before.
    trend_->OnPriceClick = [this](QLabel* l) { QuotePriceClicked(l); };
    trend_->OnVolumeClick = [this](QLabel* l) { QuoteVolumeClicked(l); };
    DrawTradePoints(Input.InterCode, bcStockCode->MarketNo());
    // Set only after the drawing, so a return further up does not mark the security as shown and a
    // later call can try again.
    FShownCode = Input.InterCode;
}

void TSingleEntrust::QuotePriceClicked(QLabel* Label)
{
    // A label whose text holds a dash, as a placeholder does, is not taken as a price.
    if (Label && !Label->text().contains(QLatin1Char('-')) && !Input.InterCode.isEmpty()) {
        edtPrice->SetFocus();
        edtPrice->SetValue(Label->text());
    }
}

void TSingleEntrust::QuoteVolumeClicked(QLabel* Label)
{
    bool ok = false;
    // Thousands separators are removed before parsing, so "12,300" reads as 12300. A null label or
    // a text that is no whole number leaves ok false and the amount untouched.
    const qint64 n = Label ? QString(Label->text()).remove(QLatin1Char(',')).toLongLong(&ok) : 0;
    if (ok && !Input.InterCode.isEmpty()) {
        edtAmount->SetFocus();
        // The panel's volume is in hands and the ticket's amount in shares: 25 hands of 100 give
        // 2500.
        edtAmount->SetAsInt64(n * GetHandSize());
    }
}

// An FHandSize of 200 is used as it is; 1 or less falls back to the buy unit. The lower bound of 1
// keeps a clicked volume from being multiplied by 0.
int TSingleEntrust::GetHandSize() const
{
    // The quote library gives no hand size: the security's own amount per hand stands in.
    return FHandSize > 1 ? FHandSize : std::max(1, Input.BuyUnit);
}

// Finds the unit's account and the security's market, then fills and checks the pickers in the
// ticket's input order. The first refusal ends the fill and leaves the earlier pickers filled.
// Nothing is returned, so a caller reads ValidFlags to learn how far it got.
void TSingleEntrust::FillTicketFrom(int AssetId, const QString& InterCode, const QString& Direction)
{
    // Stays 0 when the unit is not in the store; the account check then has to deal with an
    // account of 0.
    int fund = 0;
    {
        TMemStoreRef<IAsset> assets("Asset");
        if (const RAsset* a = assets.get() ? assets->GetAsset(AssetId) : nullptr)
            fund = a->FundId;
    }
    // The market is copied out inside its own block, so the store reference is released before the
    // checks below run.
    QString market;
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        if (const RStockinfo* s = stocks.get() ? stocks->GetStock(InterCode) : nullptr)
            market = Text(s->Market);
    }
    if (AccountFirst()) {
        bcAccount->SetAsInteger(fund);
        // The change handler is called explicitly after the value is set from code, and before the
        // account is checked.
        bcAccountChange();
        if (!ForceValidate(bcAccount, ForceFlags.AccountValid))
            return;
        bcAsset->SetAsInteger(AssetId);
        if (!ForceValidate(bcAsset, ForceFlags.AssetValid))
            return;
        // With the account already accepted, the picker's market limit can refuse the security
        // before it is entered. An empty limit restricts nothing.
        if (!bcStockCode->MarketLimit().isEmpty() && !bcStockCode->MarketLimit().contains(market)) {
            ShowMessage(QStringLiteral("账户[") + bcAccount->GetValue() + QStringLiteral("]无[") +
                        MarketName(market, TNameFallback::Code) + QStringLiteral("]权限."));
            return;
        }
        bcStockCode->SetInterCode(InterCode);
        if (!ForceValidateStock())
            return;
        bcEntrustDirection->ResetValidation();
        bcEntrustDirection->SetValue(Direction);
        if (!ForceValidate(bcEntrustDirection, ForceFlags.DirectionValid))
            return;
        // The price type comes last in both orders, and its result is left in ValidFlags for
        // TakeInstructionLine.
        ForceValidate(bcPriceType, ForceFlags.PriceTypeValid);
        return;
    }
    // With the security first, the account's market right is compared only after security and
    // direction have been accepted.
    bcStockCode->SetInterCode(InterCode);
    if (!ForceValidateStock())
        return;
    bcEntrustDirection->SetValue(Direction);
    if (!ForceValidate(bcEntrustDirection, ForceFlags.DirectionValid))
        return;
    QString markets, name;
    {
        TMemStoreRef<IFundInfo> funds("FundInfo");
        if (const RFundinfo* f = funds.get() ? funds->GetFund(fund) : nullptr) {
            markets = Text(f->Markets);
            name = Text(f->FundName);
        }
    }
    // An account not found in the store leaves markets and name empty, so it is refused here
    // unless the picker has no market limit.
    if (!markets.contains(bcAccount->MarketLimit)) {
        // Both pickers are emptied, so no unit of another account stays beside the new security.
        // Security and direction remain filled.
        bcAccount->SetItemIndex(-1);
        bcAsset->SetItemIndex(-1);
        ShowMessage(QStringLiteral("账户[") + name + QStringLiteral("]无[") + MarketName(market, TNameFallback::Code) +
                    QStringLiteral("]权限。"));
        return;
    }
    bcAccount->SetAsInteger(fund);
    bcAccountChange();
    if (!ForceValidate(bcAccount, ForceFlags.AccountValid))
        return;
    bcAsset->SetAsInteger(AssetId);
    // The price type is checked only once the unit has been accepted.
    if (ForceValidate(bcAsset, ForceFlags.AssetValid))
        ForceValidate(bcPriceType, ForceFlags.PriceTypeValid);
}

void TSingleEntrust::TakeInstructionLine(RMainInstrData& Record, const std::function<void()>& Finish)
{
    // A hidden or disabled ticket ignores the line and keeps its current entries and record.
    if (!isVisible() || !isEnabled())
        return;
    *InstrRecord = Record;
    // Record and flag are set before the fill, so the checks it sets off already see the
    // instruction. QuickAmountClick later uses both to work out the remaining amount.
    ExecutingInstr = true;
    // The guard covers the fill and Finish alike and ends with this function, also when a check
    // throws.
    TFlagGuard loading(LoadingInstr);
    FillTicketFrom(Record.L_ASSET_ID, Record.VC_INTER_CODE, Record.C_ENTRUST_DIRECTION);
    // The flag of the last check in FillTicketFrom decides whether price and amount may follow.
    if (ValidFlags.PriceTypeValid)
        Finish();
}

void TSingleEntrust::InstructionSelected(QObject*, RMainInstrData& record)
{
    // Capturing the record by reference is sound because TakeInstructionLine runs Finish before it
    // returns; a deferred call would need a copy.
    TakeInstructionLine(record, [this, &record] {
        // An instruction without a positive price gets the default price, worked out with the
        // price type ignored.
        edtPrice->SetAsFloat(record.EN_PRICE1 > 0 ? record.EN_PRICE1 : GetDefaultPrice(true));
        edtPrice->ResetValidation();
        if (edtPrice->Validate()) {
            // The amount is filled only behind an accepted price, with what is still to entrust:
            // 10000 ordered and 4000 entrusted give 6000.
            edtAmount->SetAsInt64(qint64(record.L_AMOUNT - record.L_ENTRUST_AMOUNT));
            (focusPriceOnInstr_ ? edtPrice : edtAmount)->SetFocus();
            lblfreeentrust->setText(QStringLiteral("执行指令"));
        }
    });
}

void TSingleEntrust::TakeOverPosition(QObject*, int assetId, const QString& interCode)
{
    // Queued: the double click's own events finish first, and a ticket closed meanwhile is
    // not filled.
    QPointer<TSingleEntrust> self(this);
    // The code is captured by value, as the caller's reference may be gone when the timer fires.
    QTimer::singleShot(0, this, [self, assetId, interCode] {
        // Visibility is tested when the timer fires and not at the click, since the ticket can be
        // hidden or disabled in between.
        if (!self || !self->isVisible() || !self->isEnabled())
            return;
        // Marks the fill as started by a position click; RefreshOnEnter hands the same flag to its
        // query throttle.
        TFlagGuard click(self->positionClick_);
        QString cls;
        {
            TMemStoreRef<IStockInfo> stocks("StockInfo");
            if (const RStockinfo* s = stocks.get() ? stocks->GetStock(interCode) : nullptr)
                cls = Text(s->AssetClass);
        }
        // This runs from the event loop, where no caller could catch an exception.
        try {
            // Asset class "3" gets direction "4", everything else "2". A security missing from the
            // store has an empty class and so gets "2" as well.
            self->FillTicketFrom(assetId, interCode, cls == u"3" ? QStringLiteral("4") : QStringLiteral("2"));
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()));
        }
    });
}

// Shows the clicked row's security on the quote panel without touching the ticket's entries. The
// refusals come before the chart is changed, so the panel keeps its picture when one applies.
void TSingleEntrust::EntrustRowSelected(QObject*, const QString& interCode)
{
    if (!trend_ || interCode.isEmpty())
        return;
    // The clicked security's own figures: the ticket's entries, limits and ratios stay its own.
    QString market, code, name, stop, assetClass, stockType;
    double tick = 0, upLimit = 0, downLimit = 0, upRatio = 0, downRatio = 0;
    int buyUnit = 0, sellUnit = 0;
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks.get() ? stocks->GetStock(interCode) : nullptr;
        if (!s) {
            ShowMessage(QStringLiteral("证券代码不存在."));
            return;
        }
        market = Text(s->Market);
        code = Text(s->ReportCode);
        name = Text(s->Name);
        stop = Text(s->StopFlag);
        assetClass = Text(s->AssetClass);
        stockType = Text(s->StockType);
        upLimit = s->UpLimitPrice;
        downLimit = s->DownLimitPrice;
        upRatio = s->UpLimitCheck;
        downRatio = s->DownLimitCheck;
        buyUnit = s->BuyUnit;
        sellUnit = s->SellUnit;
        TMemStoreRef<IPriceInterval> ticks("Priceinterval");
        // The price step is looked up at the previous close; without the store the tick is 0.
        tick = ticks.get() ? ticks->GetPriceStep(market, stockType, s->PreClosePrice, 0) : 0;
    }
    // The question about a suspended security is skipped when the panel already shows its code;
    // answering no keeps the current chart.
    if (stop == u"1" && trend_->Code() != code && !AskYesNo(QStringLiteral("该证券已停牌，要继续么？")))
        return;
    if (buyUnit < 1 || sellUnit < 1) {
        ShowMessage(TChainTexts().BadUnits.arg(buyUnit).arg(sellUnit));
        return;
    }
    // Both code and market must match, as the same code can exist in two markets.
    if (trend_->Code() == code && trend_->Market() == market)
        return;
    try {
        // Fifteen significant digits pass a tick of 0.01 as "0.01", without the binary rounding
        // noise that more digits would bring out.
        trend_->ResSetTrend(market, code, name, ServerNow(), QString::number(tick, 'g', 15));
    } catch (const std::exception&) {
        // FShownCode is not changed on this path, so it does not name a security whose chart
        // failed to load.
        return;
    }
    trend_->OnPriceClick = [this](QLabel* l) { QuotePriceClicked(l); };
    trend_->OnVolumeClick = [this](QLabel* l) { QuoteVolumeClicked(l); };
    DrawTradePoints(interCode, market);
    // From here FShownCode differs from the ticket's security, unless the row held the same one.
    // RefreshOnEnter uses that difference to bring the ticket's chart back.
    FShownCode = interCode;
    ShowLimitRows(market, assetClass, stockType, tick, upLimit, downLimit, upRatio, downRatio);
    // The ticket's available figures belong to its own security.
    ResetQuoteRows(false, 1);
    // Rows 9 and 10 can hold the unit's asset-day value, which does not belong to the clicked
    // security either, so they are blanked too.
    SetQuoteRow(9, QString(), QString(), kCaption);
    SetQuoteRow(10, QString(), QString(), kCaption);
}

void TSingleEntrust::RefreshOnEnter()
{
    if (Input.InterCode.isEmpty() || bcStockCode->GetStockCode().isEmpty())
        return;
    // Taken from the pickers again before anything is queried, so the test below sees the account
    // and unit now selected.
    Input.FundId = bcAccount->GetAsInteger();
    Input.AssetId = bcAsset->GetAsInteger();
    LoadHolderAndSeat();
    // With the security first, account and unit may still be unpicked, so both must be above 0
    // before a query makes sense. The throttle can hold back the query when focus returns in quick
    // succession.
    if ((AccountFirst() || (Input.AssetId > 0 && Input.FundId > 0)) && Throttle.CanQueryNow(positionClick_)) {
        // The balance is queried before the available figure is refreshed, so the refresh can work
        // with the new balance.
        QueryBalance();
        RefreshAvailable();
    }
    // Another security was put on the panel, for instance by a click in the entrust pane, so the
    // ticket's own chart is drawn again once focus is back.
    if (trend_ && FShownCode != Input.InterCode) {
        FShownCode.clear();
        ShowSecurityQuote();
    }
}

}  // namespace orders
