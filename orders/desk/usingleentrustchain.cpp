// The single ticket's chain of checks: unit, security, direction and price type, each
// validated in turn and each change passed on.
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

// ---- the chain ------------------------------------------------------------------------------

bool TSingleEntrust::LoadHolderAndSeat()
{
    // With messages off and no account or market yet, there is nothing to look up and the step
    // passes. With messages on, the check runs even then.
    if (!FMessagesOn && (bcAccount->GetValue().isEmpty() || Input.MarketNo.isEmpty()))
        return true;
    return CheckHolderAndSeat();
}

bool TSingleEntrust::CheckAccountSecurityFirst()
{
    // The direction has to pass first. After that an empty account list means that no account can
    // trade in this market, which stops the chain unless the account is itself being validated by
    // force.
    if (!ValidFlags.DirectionValid && !ForceValidate(bcEntrustDirection, ForceFlags.DirectionValid))
        return false;
    if (bcAccount->Items().isEmpty() && !ForceFlags.AccountValid) {
        ShowMessage(QStringLiteral("没有可进行[") + MarketName(Input.MarketNo, TNameFallback::Code) +
                    QStringLiteral("]交易的账户。"));
        return false;
    }
    return LoadHolderAndSeat();
}

// The links run in one of two orders. Account first: unit, security, direction, price type.
// Security first: security, direction, account, unit, price type. Each link sets its own
// ValidFlags entry once it passes, and runs a neighbouring link through ForceValidate when that
// one is needed. When Acting returns false, a link reports success and changes nothing.
bool TSingleEntrust::bcAssetValidate()
{
    if (!Acting(ForceFlags.AssetValid))
        return true;
    if (!TakeUnit())
        return false;
    if (AccountFirst()) {
        QString markets;
        {
            // The store reference lives only in this block, so it is gone before the queries below
            // start. A fund that is not found leaves the market list empty.
            TMemStoreRef<IFundInfo> funds("FundInfo");
            if (const RFundinfo* f = funds.get() ? funds->GetFund(Input.FundId) : nullptr)
                markets = Text(f->Markets);
        }
        TakeFiguresMarket(singleticket::FilterTicketMarkets(markets).left(1));
        // The throttle may hold back the balance query, but the available figures are refreshed
        // either way.
        if (Throttle.CanQueryNow(positionClick_))
            QueryBalance();
        RefreshAvailable();
    } else if (!Input.InterCode.isEmpty() && Input.FundId > 0) {
        QString message;
        // With the security entered first, the combination becomes known only now, so the trading
        // right is checked here. In the other order bcEntrustDirectionValidate does it.
        if (!CheckStockTradeRights(Input.CombiId, Input.InterCode, Input.EntrustDirection, message, QStringLiteral("1"))) {
            ShowMessage(message);
            return false;
        }
        QueryBalance();
        RefreshAvailable();
    }
    // Must be set before ChainToSecurity: bcStockCodeValidate would otherwise find the unit not
    // valid and force this method again.
    ValidFlags.AssetValid = true;
    RefreshUnitAssets();
    if (AccountFirst()) {
        if (!ChainToSecurity())
            return false;
    } else if (!(bcPriceType->isVisibleTo(this) && bcPriceType->isEnabled()) && !ValidFlags.PriceTypeValid &&
               !ForceValidate(bcPriceType, ForceFlags.PriceTypeValid)) {
        // A hidden or disabled price type never takes the focus, so its check is forced from here.
        // If it fails while the type is locked, the lock button is clicked so that the user is not
        // held by a locked value.
        if (Locker.LockPriceType)
            btnLockPriceType->click();
        return false;
    }
    // The result is not a condition at this point; bcPriceTypeValidate is where a mismatch can
    // stop the chain.
    CheckInstructionMatch();
    return true;
}

bool TSingleEntrust::bcStockCodeValidate()
{
    if (!Acting(ForceFlags.StockCodeValid))
        return true;
    // Cleared before the first check, so that an early return leaves no old security marked as
    // valid.
    ValidFlags.StockCodeValid = false;
    Input.InterCode.clear();
    // Returns true although the security has not been accepted. StockCodeValid is still false, so
    // the later links go on treating it as missing.
    if (AccountFirst() && !ValidFlags.AssetValid && !ForceValidate(bcAsset, ForceFlags.AssetValid))
        return true;
    const QString typed = bcStockCode->GetStockCode().trimmed();
    const QString code = bcStockCode->GetInterCode();
    // Both empty means nothing was entered. Typed text without an inter code, caught next, means
    // the entry matched no security.
    if (typed.isEmpty() && code.isEmpty()) {
        ShowMessage(CheckInstructionMatch() ? QStringLiteral("请输入证券代码。")
                                            : QStringLiteral("请先选择需要执行的指令。"));
        return false;
    }
    if (code.isEmpty()) {
        ShowMessage(QStringLiteral("请输入正确的证券代码。"));
        return false;
    }
    TSecurityRow row;
    if (!TakeSecurityRow(code, row))
        return false;
    // Kept for later steps: the ratios feed ShowLimitRows, and the close price stands in when
    // bcPriceTypeChange gets no quote.
    upLimitRatio_ = row.UpRatio;
    downLimitRatio_ = row.DownRatio;
    closePrice_ = row.ClosePrice;
    // Declining to go on with a suspended security resets the ticket as well as failing the check.
    if (row.StopFlag == u"1" && !AskYesNo(QStringLiteral("该证券已停牌，要继续么？"))) {
        ResetTicket(0);
        return false;
    }
    Input.PriceTick = CurrentTick(closePrice_);
    // The last quote reply belongs to another security, so it no longer counts as good.
    if (priceReplyCode_ != code)
        replyOk_ = false;
    if (Input.AssetClass == u"3") {
        // A true result stops the entry; it does not mean "go on".
        if (ConfirmBondEndDate(code, GetServerDateNum(), 2))
            return false;
        Input.BondInterest = GetBondInterest(code);
        TMemStoreRef<IBondproperty> bonds("Bondproperty");
        const RBondproperty* b = bonds.get() ? bonds->GetBondProperty(code) : nullptr;
        bondInterestFlag_ = b ? Text(b->InterestFlag) : QString();
        // Interest rows are filled only for flag "1" with a chart present. In the other cases rows
        // 9 and 10 are blanked, or the interest of the previous bond would stay on screen.
        if (bondInterestFlag_ == u"1" && trend_) {
            SetQuoteRow(9, QStringLiteral("百元债券利息"), QString(), kCaption);
            SetQuoteRow(10, QString(), FormatFloatMask(Input.BondInterest, u"#,##0.0000"), Qt::white);
        } else {
            SetQuoteRow(9, QString(), QString(), kCaption);
            SetQuoteRow(10, QString(), QString(), kCaption);
        }
    } else {
        // Wipes what an earlier bond left behind, since the ticket is reused from one security to
        // the next.
        bondInterestFlag_.clear();
        Input.BondInterest = 0;
        SetQuoteRow(9, QString(), QString(), kCaption);
        SetQuoteRow(10, QString(), QString(), kCaption);
    }
    RefreshUnitAssets();
    // The direction is not settled yet, so both units must be at least 1.
    // bcEntrustDirectionValidate later picks one of them as TradeUnit.
    if (Input.BuyUnit < 1 || Input.SellUnit < 1) {
        ShowMessage(Texts.BadUnits.arg(Input.BuyUnit).arg(Input.SellUnit));
        return false;
    }
    if (AccountFirst() && !LoadHolderAndSeat())
        return false;
    // A result of 0 leaves the field's precision as it is.
    if (const int decimals = PriceDecimals(Input.MarketNo, Input.PriceTick); decimals > 0)
        edtPrice->ValueEdit()->SetNumericPrec(decimals);
    // bcEntrustDirectionValidate disables this field when a direction has a single price type, so
    // a new security has to open it again unless it is locked.
    if (!Locker.LockPriceType)
        bcPriceType->setEnabled(true);
    edtPrice->SetReadOnly(false);
    // The directions the security and the combination allow, the default one chosen.
    FilterDirections(bcEntrustDirection, code);
    // A disabled direction field keeps the direction already in Input; an enabled one takes the
    // default for the filtered list.
    if (!bcEntrustDirection->isEnabled())
        bcEntrustDirection->SetValue(Input.EntrustDirection);
    else if (!bcEntrustDirection->Items().isEmpty())
        bcEntrustDirection->SetItemIndex(
            singleticket::DefaultDirectionIndex(bcEntrustDirection->Items(), defaultDirection_ == 1));
    if (bcEntrustDirection->Items().isEmpty()) {
        ShowMessage(QStringLiteral("您对该证券没有委托方向权限，不允许委托。"));
        return false;
    }
    // In this order the unit is already known, so its figures can be loaded now. A click on a
    // position leaves out the refresh of the available figures.
    if (AccountFirst() && Input.AssetId > 0 && Input.CombiId > 0 && Input.FundId > 0) {
        QueryBalance();
        if (!positionClick_)
            RefreshAvailable();
    }
    ShowCurrencyRow();
    ShowLimitRows(Input.MarketNo, Input.AssetClass, Input.StockType, Input.PriceTick, Input.UpLimitPrice,
                  Input.DownLimitPrice, upLimitRatio_, downLimitRatio_);
    if (!AccountFirst()) {
        // A new security limits the accounts to its market, so the account and the unit accepted
        // earlier have to be validated again. A disabled account field cannot be filled by the
        // user, so it is set back from Input.FundId after its list is rebuilt.
        bcAccount->MarketLimit = Input.MarketNo;
        bcAccount->RefreshItems();
        if (!bcAccount->isEnabled())
            bcAccount->SetAsInteger(Input.FundId);
        bcAccount->ResetValidation();
        bcAsset->ResetValidation();
        ValidFlags.AccountValid = ValidFlags.AssetValid = false;
    }
    // Flag and code are set before the direction is forced, because bcEntrustDirectionValidate
    // refuses to go on without the flag and reads Input.InterCode for its rights check.
    ValidFlags.StockCodeValid = true;
    Input.InterCode = code;
    // Put off to the next turn of the event loop, so that validation ends first. With this object
    // as the timer's context, the call is dropped if the ticket is destroyed meanwhile.
    if (!inShow_)
        QTimer::singleShot(0, this, [this] { ShowSecurityQuote(); });
    // A direction field the user cannot reach never validates by itself, so it is forced here, and
    // a failing locked value is unlocked.
    if ((!bcEntrustDirection->isVisibleTo(this) || !bcEntrustDirection->isEnabled()) && !ValidFlags.DirectionValid &&
        !ForceValidate(bcEntrustDirection, ForceFlags.DirectionValid)) {
        if (Locker.LockDirection)
            btnLockEntrustDir->click();
        return false;
    }
    CheckInstructionMatch();
    return true;
}

void TSingleEntrust::bcEntrustDirectionChange()
{
    directionHasPrice_ = true;
    const QString dir = bcEntrustDirection->GetValue();
    // These two directions are priced in percent, with three decimals.
    if (dir == u"5" || dir == u"6") {
        edtPrice->SetUnitCaption(QStringLiteral("%"));
        edtPrice->ValueEdit()->SetNumericPrec(3);
    }
    const bool fixed = (dir == u"T" || dir == u"U" || dir == u"A" || dir == u"B") && Input.MarketNo == u"2";
    edtPrice->SetReadOnly(fixed);
    bcPriceType->SetReadOnly(fixed);
    // With click focus only, Tab passes over the fixed price field while a mouse click still
    // reaches it.
    edtPrice->ValueEdit()->setFocusPolicy(fixed ? Qt::ClickFocus : Qt::StrongFocus);
    if (fixed)
        directionHasPrice_ = false;
    // The price types depend on the direction, so an earlier approval no longer holds.
    bcPriceType->ResetValidation();
}

bool TSingleEntrust::bcEntrustDirectionValidate()
{
    if (!Acting(ForceFlags.DirectionValid))
        return true;
    ValidFlags.DirectionValid = false;
    // Only a forced call may run the security link itself. The flag is then read again, because
    // that run may have set it. An ordinary call without a valid security fails at once.
    if (!ValidFlags.StockCodeValid && !(ForceFlags.DirectionValid && ForceValidateStock()))
        if (!ValidFlags.StockCodeValid)
            return false;
    const QString dir = bcEntrustDirection->GetValue();
    if (dir.isEmpty()) {
        ShowMessage(QStringLiteral("请选择委托方向。"));
        return false;
    }
    Input.EntrustDirection = dir;
    {
        TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
        if (const REntrustDirection* d = dirs.get() ? dirs->GetDirection(Input.MarketNo, dir) : nullptr) {
            Input.DirectionName = Text(d->Name);
            Input.DirectionKind = Text(d->Flag);
        }
    }
    if (AccountFirst()) {
        QString message;
        if (!CheckStockTradeRights(Input.CombiId, Input.InterCode, dir, message, QStringLiteral("1"))) {
            ShowMessage(message);
            return false;
        }
    }
    const bool buying = IsBuyingDirection(Input.MarketNo, dir);
    // With a buy unit of 100 and a sell unit of 1, a buying direction takes 100 and a selling one
    // 1. A unit below 1 is refused.
    Input.TradeUnit = buying ? Input.BuyUnit : Input.SellUnit;
    if (Input.TradeUnit < 1) {
        ShowMessage(Texts.BadUnit.arg(Input.TradeUnit));
        return false;
    }
    // Opens the price again, as the previous direction may have locked it; the branches below
    // close it where needed.
    edtPrice->SetReadOnly(false);
    const bool m1 = Input.MarketNo == u"1", m2 = Input.MarketNo == u"2";
    if (dir == u"T" || dir == u"U") {
        double ratio = 0;
        {
            TMemStoreRef<IHgRatio> ratios("HgRatio");
            // The ratio is looked up by bond code in market "1" and by inter code elsewhere. Zero
            // or less counts as not maintained, and the user must agree to go on.
            if (ratios.get())
                ratio = ratios->GetRatio(m1 ? Input.BondCode : Input.InterCode, GetServerDateNum());
        }
        // The price is preset to 1 in market "1" and to 0 elsewhere.
        edtPrice->SetAsFloat(m1 ? 1 : 0);
        edtPrice->SetReadOnly(true);
        if (ratio <= 0 && !AskYesNo(QStringLiteral("未维护质押券比例,是否继续？")))
            return false;
        SetQuoteRow(1, QStringLiteral("质押比率"), QString(), kCaption);
        // A ratio of 95 is shown as "95%"; zero or less is shown as "0%".
        SetQuoteRow(2, QString(), (ratio > 0 ? QString::number(ratio, 'g', 10) : QStringLiteral("0")) + QLatin1Char('%'),
                    kCaption);
        directionHasPrice_ = false;
    } else if (dir == u"A") {
        edtPrice->SetAsFloat(m1 ? 100 : 0);
        edtPrice->SetReadOnly(true);
        directionHasPrice_ = false;
    } else if (dir == u"B") {
        if (m1) {
            TMemStoreRef<IBondproperty> bonds("Bondproperty");
            const RBondproperty* b = bonds.get() ? bonds->GetBondProperty(Input.BondCode) : nullptr;
            // The stored price is used only if the row belongs to this very bond and the price is
            // not zero. Otherwise the user has to agree, and no price is filled in.
            if (!b || Text(b->InterCode) != Input.BondCode || FloatEqual(b->Price, 0)) {
                if (!AskYesNo(QStringLiteral("债券属性未维护,是否继续？")))
                    return false;
            } else {
                edtPrice->SetAsFloat(b->Price);
                edtPrice->SetReadOnly(true);
            }
        } else if (m2) {
            edtPrice->SetAsFloat(0);
            edtPrice->SetReadOnly(true);
        }
        directionHasPrice_ = false;
    } else if (dir == u"R" || dir == u"S") {
        edtPrice->SetAsFloat(0);
        edtPrice->SetReadOnly(true);
    } else {
        ApplyDefaultPrice();
        directionHasPrice_ = true;
    }
    // With the security entered first and no unit chosen yet, there is nothing to work out the
    // available figures for.
    if (AccountFirst() || !bcAsset->GetValue().isEmpty())
        RefreshAvailable();
    // Price, amount and balance turn red for buying and green for selling.
    const QColor colour = buying ? kRed : kGreen;
    for (TBcEdit* e : {edtPrice, edtAmount, edtBalance}) {
        QPalette p = e->ValueEdit()->palette();
        p.setColor(QPalette::Text, colour);
        e->ValueEdit()->setPalette(p);
    }
    // The price types of the direction; a locked one it lacks is released.
    const QString locked = Input.PriceType;
    bcPriceType->MarketNo = Input.MarketNo;
    bcPriceType->EntrustDirection = dir;
    // The market and direction must be set before this call, since the list is rebuilt for them.
    bcPriceType->RefreshItems();
    if (Input.MarketNo == u"H")
        bcPriceType->SetValue(QStringLiteral("3"));
    else if (bcPriceType->ItemIndex() < 0 && !bcPriceType->Items().isEmpty())
        bcPriceType->SetItemIndex(0);
    // With a single type there is nothing to choose. The field can then no longer validate through
    // the focus, which is why it is forced further down.
    if (bcPriceType->Items().size() == 1 && !Locker.LockPriceType)
        bcPriceType->setEnabled(false);
    if (!bcPriceType->isEnabled() && Locker.LockPriceType && !locked.isEmpty()) {
        bcPriceType->SetValue(locked);
        // A negative index means the new list lacks the locked type. The first type is taken, the
        // lock released and the user told.
        if (bcPriceType->ItemIndex() < 0) {
            bcPriceType->SetItemIndex(0);
            btnLockPriceType->click();
            Locker.LockPriceType = false;
            ShowMessage(QStringLiteral("当前委托方向没有当前锁定的价格类型，价格类型选项自动解锁."));
        }
    }
    // Called directly because the price field depends on the direction too, even when the selected
    // price type has stayed the same.
    bcPriceTypeChange();
    // Set before the next link is forced: with the account first, bcPriceTypeValidate asks for
    // this flag and would otherwise force this method again.
    ValidFlags.DirectionValid = true;
    if (AccountFirst() && !bcPriceType->isEnabled() && !ValidFlags.PriceTypeValid &&
        !ForceValidate(bcPriceType, ForceFlags.PriceTypeValid)) {
        if (Locker.LockPriceType)
            btnLockPriceType->click();
        return false;
    }
    // With the security first, the account comes next, and it is forced only if the user cannot
    // reach its field.
    if (!AccountFirst() && (!bcAccount->isVisibleTo(this) || !bcAccount->isEnabled()) && !ValidFlags.AccountValid &&
        !ForceValidate(bcAccount, ForceFlags.AccountValid)) {
        if (Locker.LockAccount)
            btnLockAccount->click();
        return false;
    }
    CheckInstructionMatch();
    return true;
}

void TSingleEntrust::bcPriceTypeChange()
{
    const QString dir = bcEntrustDirection->GetValue();
    bool marketPrice = false;
    {
        TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
        const REntrustPriceType* t = details.get() ? details->GetPriceType(Input.MarketNo, dir, bcPriceType->GetValue())
                                                   : nullptr;
        // A price type without a row in the store is treated as not being a market price.
        marketPrice = t && Text(t->MarketFlag) == u"1";
    }
    const bool fixedDir = (dir == u"T" || dir == u"U" || dir == u"A" || dir == u"B") && Input.MarketNo == u"2";
    if (marketPrice) {
        priceEditable_ = false;
        edtPrice->SetReadOnly(true);
        udPrice->setEnabled(false);
        // Saved once, on the first switch to a market price. With 10.50 typed and a quote of 10.62
        // shown, moving on to another market type still keeps 10.50, and returning to an ordinary
        // type puts 10.50 back.
        if (!priceSaved_) {
            savedPrice_ = TypedPrice();
            priceSaved_ = true;
        }
        double p = 0;
        // The quote is fetched only with a chart and not while inShow_ is set; otherwise 0 is
        // shown. A failed fetch or a quote of 0 falls back to the close price.
        if (!inShow_ && trend_) {
            try {
                p = FetchQuotePrice(Input.MarketNo, Input.ReportCode);
            } catch (const std::exception&) {
                p = 0;
            }
            if (p <= 0)
                p = closePrice_;
        }
        edtPrice->SetAsFloat(p);
    } else if (!fixedDir) {
        // Repeats the zero price that bcEntrustDirectionValidate set, since the ordinary branch
        // would open the field again.
        if (dir == u"R" || dir == u"S") {
            edtPrice->SetAsFloat(0);
            edtPrice->SetReadOnly(true);
        } else {
            priceEditable_ = true;
            edtPrice->SetReadOnly(false);
            udPrice->setEnabled(true);
            if (priceSaved_)
                edtPrice->SetAsFloat(savedPrice_);
            // Cleared so that the next switch to a market price saves what is typed by then.
            priceSaved_ = false;
        }
    } else {
        priceEditable_ = true;
        edtPrice->SetReadOnly(true);
        udPrice->setEnabled(false);
        savedPrice_ = TypedPrice();
    }
}

bool TSingleEntrust::bcPriceTypeValidate()
{
    if (!Acting(ForceFlags.PriceTypeValid))
        return true;
    ValidFlags.PriceTypeValid = false;
    // The link before this one is the direction when the account comes first, and the unit when
    // the security does.
    if (AccountFirst() ? !ValidFlags.DirectionValid && !ForceValidate(bcEntrustDirection, ForceFlags.DirectionValid)
                       : !ValidFlags.AssetValid && !ForceValidate(bcAsset, ForceFlags.AssetValid))
        return false;
    if (bcPriceType->GetValue().isEmpty()) {
        ShowMessage(QStringLiteral("请选择价格类型。"));
        return false;
    }
    Input.PriceType = bcPriceType->GetValue();
    // Only a mismatch whose message names the price type (价格类型) stops the chain here; other
    // mismatches pass this step.
    if (!CheckInstructionMatch() && InstrCheckMsg.contains(QStringLiteral("价格类型"))) {
        ShowMessage(InstrCheckMsg);
        return false;
    }
    // A read-only price needs no entry, so the focus goes straight to the amount.
    if (edtPrice->ReadOnly())
        edtAmount->SetFocus();
    // A new price type makes the price subject to validation again, even if the number has not
    // changed.
    edtPrice->ResetValidation();
    ValidFlags.PriceTypeValid = true;
    return true;
}

}  // namespace orders
