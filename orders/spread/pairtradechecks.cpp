// The pair ticket's field checks in their chain, its locks, the market buttons and the keys.
#include "orders/spread/pairtrade.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/desk/singleentrustsupport.h"
#include "futures/services/futurepublic.h"
#include "orders/combi/combibasketsupport.h"
#include "orders/desk/entryformbase.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrrights.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace orders {

namespace {

using combi::Text;
using entryform::kLock;
using entryform::kUnlock;
using futures::singleentrust::Revalidate;

bool Usable(const QWidget* W)
{
    // isHidden tells only of the widget's own flag, not of a hidden parent. Callers therefore ask
    // the surrounding row separately.
    return W->isEnabled() && !W->isHidden();
}

}  // namespace

void TfrmPairTrade::ShowHint(const QString& Text, bool Quiet) const
{
    // Before the first display the form's own checks refuse without a word.
    if (!Text.isEmpty() && (shown_ || !Quiet))
        ShowMessageBox(Text, QStringLiteral("提示"));
}

bool TfrmPairTrade::IsLocked(const QAbstractButton* Button)
{
    // The button's caption is the lock state itself: a locked field offers to unlock. Changing a
    // caption changes what the checks see, and a null button counts as unlocked.
    return Button && Button->text() == kUnlock;
}

bool TfrmPairTrade::SideLocked() const
{
    return IsLocked(btnLockBuySale);
}

bool TfrmPairTrade::MarketMode(int Leg) const
{
    // The caption names the mode the next click would bring, so "限价" on the button means the leg
    // is in market mode now. No other flag holds the mode.
    return (Leg == 0 ? btnMarketPrice : btnMarketPrice2)->text() == QStringLiteral("限价");
}

// ---- investment type, account, unit --------------------------------------------------

void TfrmPairTrade::bcInvestTypeChange()
{
    // The account list depends on the investment type, so an earlier pass of the account falls
    // with it.
    bcFund->ResetValidation();
    valid_.AccountValid = false;
    const QString type = bcInvestType->GetValue();
    if (type.isEmpty()) {
        bcFund->ClearItems();
        return;
    }
    // The account is kept across the reload if the new list still takes it, otherwise the first
    // entry is chosen. The type has to be set on the picker before RefreshItems, or the list would
    // be built for the old one.
    const QString remembered = bcFund->GetValue();
    bcFund->FutureInvestTypes = type;
    bcFund->RefreshItems();
    if (!remembered.isEmpty())
        bcFund->SetValue(remembered);
    if (bcFund->GetValue() != remembered || remembered.isEmpty()) {
        if (!bcFund->Items().isEmpty())
            bcFund->SetItemIndex(0);
    }
    // Runs even when the account stayed the same, because the units are filtered by the investment
    // type as well.
    bcFundChange();
}

bool TfrmPairTrade::bcInvestTypeValidate()
{
    valid_.SpareFlag1 = false;
    if (bcInvestType->GetValue().isEmpty()) {
        ShowHint(QStringLiteral("请选择[投资类型]。"), false);
        return false;
    }
    legs_[0].InvestType = legs_[1].InvestType = bcInvestType->GetValue();
    // Raised before the account is checked below: bcFundValidate asks for this field again while
    // the flag is down, and the two would call each other in a circle.
    valid_.SpareFlag1 = true;
    // A hidden or locked account is not left by the operator: it is checked from here.
    if ((rowFund_->isHidden() || IsLocked(btnLockFund)) && !valid_.AccountValid && !Revalidate(bcFund)) {
        // A locked field that no longer passes is unlocked, since the operator could not correct
        // it otherwise.
        if (IsLocked(btnLockFund))
            futures::ToggleFieldLock(bcFund, btnLockFund, LockSection(), false);
        return false;
    }
    return true;
}

void TfrmPairTrade::bcFundChange()
{
    bcAsset->ResetValidation();
    valid_.AssetValid = false;
    const QString fund = bcFund->GetValue();
    if (fund.isEmpty()) {
        bcAsset->ClearItems();
        fundMarkets_.clear();
        return;
    }
    // Unlike the account, the unit goes to the first entry after a reload; the old value serves
    // only to see whether the unit changed.
    const QString remembered = bcAsset->GetValue();
    bcAsset->FundIds = fund;
    bcAsset->SetFutureInvestTypes(bcInvestType->GetValue());
    bcAsset->RefreshItems();
    if (!bcAsset->Items().isEmpty())
        bcAsset->SetItemIndex(0);
    if (bcAsset->GetValue() != remembered) {
        // A reachable unit gets its change handler called by hand. A locked one loses its lock,
        // because the lock was put on a different unit.
        if (Usable(bcAsset) && !rowAsset_->isHidden())
            bcAsset->OnChange(bcAsset);
        else if (IsLocked(btnLockAsset))
            futures::ToggleFieldLock(bcAsset, btnLockAsset, LockSection(), false);
    }
    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* f = funds.get() ? funds->GetFund(fund.toInt()) : nullptr;
    QString markets;
    // Narrows the account's markets to the permitted ones and then to futures markets, one
    // character each. If 3 and 7 are left, fundMarkets_ is "37" and both contract fields are
    // limited to "3,7". ContractValidate tests against the same string.
    FilterMarketNos(f ? Text(f->Markets).remove(QLatin1Char(',')) : QString(), QStringLiteral("Q"), markets);
    fundMarkets_.clear();
    for (const QChar m : markets)
        if (futures::IsFutureMarket(QString(m)))
            fundMarkets_ += m;
    const QString limit = JoinCharsWithComma(fundMarkets_);
    bcStockCode->SetMarketLimit(limit);
    BcStockCode2->SetMarketLimit(limit);
}

bool TfrmPairTrade::bcFundValidate()
{
    valid_.AccountValid = false;
    // Each check first runs the one before it if that has not passed, so calling a late check
    // pulls the whole chain up behind it.
    if (!valid_.SpareFlag1 && !Revalidate(bcInvestType))
        return false;
    if (bcFund->GetValue().isEmpty()) {
        ShowHint(QStringLiteral("请选择账户。"));
        return false;
    }
    if (fundMarkets_.isEmpty()) {
        ShowHint(QStringLiteral("当前账户没有分配相应的市场权限，请联系管理员。"));
        return false;
    }
    // Both legs carry the same account and type. ContractValidate reads them from the leg when it
    // looks up the holder and channel.
    for (TFutureEntrust& o : legs_) {
        o.FundId = bcFund->GetAsInteger();
        o.InvestType = bcInvestType->GetValue();
    }
    // As with the investment type, the flag goes up before the next field is checked, because
    // bcAssetValidate comes back to the account while it is down.
    valid_.AccountValid = true;
    if ((rowAsset_->isHidden() || IsLocked(btnLockAsset)) && !valid_.AssetValid && !Revalidate(bcAsset)) {
        if (IsLocked(btnLockAsset))
            futures::ToggleFieldLock(bcAsset, btnLockAsset, LockSection(), false);
        return false;
    }
    return true;
}

bool TfrmPairTrade::bcAssetValidate()
{
    valid_.AssetValid = false;
    if (!valid_.AccountValid && !Revalidate(bcFund))
        return false;
    const bool single = accountMode_ == 1;
    if (bcAsset->Items().isEmpty()) {
        ShowHint(single ? QStringLiteral("账户信息维护出错，请与管理员联系。")
                        : QStringLiteral("您还没有可操作的单元，请与管理员联系分配权限。"));
        return false;
    }
    if (bcAsset->GetValue().isEmpty()) {
        ShowHint(single ? QStringLiteral("账户信息维护出错，请与管理员联系。") : QStringLiteral("请选择单元。"), false);
        return false;
    }
    const int asset = bcAsset->GetAsInteger();
    // A missing store and a unit without a combi both end as 0 and are refused together below.
    int combi = 0;
    {
        TMemStoreRef<ICombi> combis("Combi");
        combi = combis.get() ? combis->GetCombiOfAsset(asset) : 0;
    }
    if (combi <= 0) {
        ShowHint(single ? QStringLiteral("账户信息维护出错，请与管理员联系。[组合]")
                        : QStringLiteral("当前单元信息维护出错，请与管理员联系。[组合]"),
                 false);
        return false;
    }
    for (TFutureEntrust& o : legs_) {
        o.AssetId = asset;
        o.CombiId = combi;
    }
    // The contract's closable amounts and margin were loaded with the leg's earlier account and
    // unit, so its pass cannot outlive a new unit.
    bcStockCode->ResetValidation();
    valid_.StockCodeValid = false;
    // The usable deposit is kept on the first leg only; the copies of the whole pair are measured
    // against it.
    futures::LoadFutureCanUseBalance(legs_[0], quotes_[0].Last);
    bcenablebalance->SetValue(QString::number(legs_[0].UsableDeposit, 'f', 2));
    if (!legs_[0].InterCode.isEmpty())
        Recalc();
    valid_.AssetValid = true;
    return true;
}

// ---- contracts -----------------------------------------------------------------------

bool TfrmPairTrade::ContractValidate(int Leg)
{
    if (!switched_.StockCodeValid)
        return true;
    bool& passed = Leg == 0 ? valid_.StockCodeValid : valid_.SpareFlag2;
    // The flag is lowered first, so each early return below leaves the contract unpassed. A true
    // result is not the same as a pass: while the unit or copies hold things up, true is returned
    // with the flag still down.
    passed = false;
    if (Leg == 0) {
        // The unit or the copies keep the focus: the contract waits for them.
        if (!valid_.AssetValid && !Revalidate(bcAsset))
            return true;
        // This does not need a contract: CopiesValidate accepts the copies without margin rules as
        // long as the first leg has none.
        if (switched_.SpareFlag3 && !valid_.SpareFlag3 && !Revalidate(edtoptamout))
            return true;
    }
    TBcStockCode* field = Leg == 0 ? bcStockCode : BcStockCode2;
    TBcEdit* price = Leg == 0 ? edtEntrustPrice : edtEntrustPrice2;
    TBcEdit* amount = Leg == 0 ? edtEntrustAmount : edtEntrustAmount2;
    const QString inter = field->GetInterCode();
    TFutureEntrust& o = legs_[Leg];
    const double last = quotes_[Leg].Last;
    // An empty InterCode marks a leg as unusable for the price, margin and amount code. It is
    // cleared here and again on each later refusal, so a half-loaded leg never looks ready.
    o.InterCode.clear();
    if (inter.isEmpty()) {
        ShowHint(QStringLiteral("请输入合约代码。"));
        return false;
    }
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks.get() ? stocks->GetStock(inter) : nullptr;
    if (!s) {
        ShowHint(QStringLiteral("合约代码不存在。"), false);
        return false;
    }
    const QString market = Text(s->Market);
    // The empty test is needed because contains answers true for an empty string. This refusal
    // gives no message.
    if (!fundMarkets_.contains(market) || market.isEmpty())
        return false;
    o.InterCode = inter;
    o.MarketNo = market;
    o.ReportCode = Text(s->ReportCode);
    o.StockName = Text(s->Name);
    o.StockType = Text(s->StockType);
    o.CurrencyNo = Text(s->Currency);
    o.TickClass = Text(s->TickClass);
    o.LastPrice = last;
    // Each leg goes with its own market's holder, seat and channel, or not at all.
    TFundChannelAndHolder h;
    // The lookup depends on the market, so the second leg can be refused where the first one
    // passed; the message then names the second contract.
    GetFundChannelAndHolder(o.FundId, market, o.InvestType, h);
    if (const QString refused = futures::FutureHolderRefusal(h); !refused.isEmpty()) {
        o.InterCode.clear();
        ShowHint(Leg == 0 ? refused : QStringLiteral("第二腿合约[%1]：").arg(o.ReportCode) + refused);
        return false;
    }
    o.StockholderId = h.StockholderId;
    o.ReportSeat = h.Seat;
    o.ChannelNo = h.ChannelNo;
    o.BrokerNo = h.BrokerNo;
    {
        TMemStoreRef<IStockType> types("StockType");
        const RStocktype* t = types.get() ? types->GetStockType(market, o.StockType) : nullptr;
        // Captions have fallbacks: "手" when the type has no unit text, "点" when the currency store
        // is absent. Market "7" keeps "点" and never takes a currency name.
        amount->SetUnitCaption(t && t->AmountUnit && *t->AmountUnit ? Text(t->AmountUnit) : QStringLiteral("手"));
        QString unit = QStringLiteral("点");
        if (market != QLatin1String("7")) {
            TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
            if (currencies.get())
                currencies->GetCurrencyName(o.CurrencyNo, unit);
        }
        price->SetUnitCaption(unit);
    }
    // The loaders get the contract only through the leg, so the ids and codes above must be filled
    // in before this line. The first one to fail stops the rest.
    if (!futures::LoadFuturesInfo(o, shown_) || !futures::LoadFutureDepositRatio(o) || !futures::LoadFutureCanUseAmount(o)) {
        o.InterCode.clear();
        return false;
    }
    if (Leg == 0) {
        futures::LoadFutureCanUseBalance(o, last);
        bcenablebalance->SetValue(QString::number(o.UsableDeposit, 'f', 2));
    }
    if (Text(s->StopFlag) == QLatin1String("1")) {
        o.InterCode.clear();
        ShowHint(QStringLiteral("该合约已停牌，无法继续。"), false);
        return false;
    }
    // The tick drives the edit's step, its decimals, StepPrice and the whole-ticks rule in
    // CheckPairPrice, so it is set before the price field is configured.
    o.PriceTick = futures::GetFutureTick(inter);
    price->ValueEdit()->DifferUnit = o.PriceTick;
    amount->ValueEdit()->DifferUnit = o.BuyUnit;
    price->ValueEdit()->SetNumericPrec(futures::GetPriceDecimals(o.PriceTick));
    price->FrozenProp().SetFrozenCount(futures::GetPriceMagnitudeClass(inter, last));
    if (Leg == 0) {
        // A new first contract starts at "K" unless the operator has locked open/close; then the
        // last accepted value comes back.
        const QString closeType = IsLocked(btnLockCloseType) && !lastOpenClose_.isEmpty() ? lastOpenClose_
                                                                                          : QStringLiteral("K");
        if (bcCloseType->GetValue() != closeType)
            bcCloseType->SetValue(closeType);
        // "0" in lastSide_ stands for no remembered side and leaves the radio buttons alone.
        if (SideLocked() && (lastSide_ == QLatin1String("1") || lastSide_ == QLatin1String("2")))
            (lastSide_ == QLatin1String("1") ? rbBuy : rbSale)->setChecked(true);
    }
    o.PriceType = MarketMode(Leg) ? QStringLiteral("1") : QStringLiteral("2");
    Recalc();
    passed = true;
    return true;
}

// ---- side and open/close -------------------------------------------------------------

void TfrmPairTrade::SideClicked()
{
    // A newly picked side makes both prices follow the defaults again, undoing the hold that
    // StepPrice sets.
    followQuote_[0] = followQuote_[1] = true;
    valid_.DirectionValid = false;
    // A locked open/close is not visited by the operator, so its check, which writes the legs'
    // letters, is started from here.
    if (IsLocked(btnLockCloseType))
        Revalidate(bcCloseType);
}

bool TfrmPairTrade::bcCloseTypeValidate()
{
    valid_.DirectionValid = false;
    // With the side locked the contract is checked again even if it had passed, which also puts
    // the locked side back on the radio buttons.
    if ((!valid_.StockCodeValid || SideLocked()) && !Revalidate(bcStockCode))
        return false;
    const QString closeType = bcCloseType->GetValue();
    if (closeType.isEmpty()) {
        ShowHint(QStringLiteral("请选择开仓平仓。"), false);
        bcCloseType->SetFocus();
        return false;
    }
    // Without a first contract there is nothing to direct: the field may be left, but
    // DirectionValid stays down.
    if (legs_[0].InterCode.isEmpty())
        return true;
    // Both letters are written together from one side, so the legs always face each other. The
    // unit, the default price and the copies below read them and must come after.
    GetPairDirections(rbBuy->isChecked(), closeType, legs_[0].EntrustDirection, legs_[1].EntrustDirection);
    lastOpenClose_ = closeType;
    if (SideLocked())
        lastSide_ = rbBuy->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
    QString message;
    if (!CheckStockTradeRights(legs_[0].CombiId, legs_[0].InterCode, legs_[0].EntrustDirection, message,
                               QStringLiteral("1"))) {
        ShowHint(message);
        return false;
    }
    for (int leg = 0; leg < 2; ++leg) {
        TFutureEntrust& o = legs_[leg];
        o.AmountUnit = IsPairBuyDirection(o.EntrustDirection) ? o.BuyUnit : o.SellUnit;
        // A price the operator has stepped by hand is left as it is; only a leg still following
        // the quote gets its default.
        if (followQuote_[leg])
            ApplyDefaultPrice(leg);
    }
    Recalc();
    // Amounts that differ from copies × ratio are reset, and the copies are judged again under the
    // new letters, as opening is bound by margin and closing by position. If they fail, focus goes
    // to the copies and DirectionValid stays down although true is returned.
    if (!AmountsFollowCopies()) {
        SetAmountsFromCopies();
        edtoptamout->ResetValidation();
        if (!Revalidate(edtoptamout)) {
            edtoptamout->SetFocus();
            return true;
        }
    }
    valid_.DirectionValid = true;
    return true;
}

// ---- prices --------------------------------------------------------------------------

void TfrmPairTrade::ApplyDefaultPrice(int Leg)
{
    TFutureEntrust& o = legs_[Leg];
    if (o.InterCode.isEmpty() || o.EntrustDirection.isEmpty())
        return;
    TBcEdit* price = Leg == 0 ? edtEntrustPrice : edtEntrustPrice2;
    if (MarketMode(Leg)) {
        ShowMarketPrice(Leg);
        return;
    }
    // Y counts as a buy as much as V, so closing a short position uses the buy base and ticks.
    const bool buys = IsPairBuyDirection(o.EntrustDirection);
    bool market = false;
    const double p = PairDefaultPrice(o.EntrustDirection, buys ? prices_.BuyBase : prices_.SaleBase,
                                      buys ? prices_.BuyTicks : prices_.SaleTicks, o.PriceTick, quotes_[Leg], market);
    o.PriceType = QStringLiteral("2");
    // The base "市价" has no limit price to fill in. Market mode is known to be off at this point,
    // so the click switches it on.
    if (market) {
        btnMarketPriceClick(Leg);
        return;
    }
    price->SetValue(futures::FormatPriceByTick(p, o.PriceTick));
    price->ResetValidation();
}

// The price a leg in market mode shows: the last price, or on market "3" the counter's
// emulated market price.
void TfrmPairTrade::ShowMarketPrice(int Leg)
{
    TFutureEntrust& o = legs_[Leg];
    double p = quotes_[Leg].Last;
    if (o.MarketNo == QLatin1String("3")) {
        const bool buys = IsPairBuyDirection(o.EntrustDirection);
        // The second leg has its own base setting, the first uses the one of its side. With last
        // 3500 and ask 3501, a first leg buying on "卖一价" shows 3501 here, and 3500 on any market
        // other than "3".
        const QString base = Leg == 1 ? prices_.SecondMarketPrice : buys ? prices_.BuyBase : prices_.SaleBase;
        p = PairEmulatedMarketPrice(o.EntrustDirection, base, quotes_[Leg]);
    }
    TBcEdit* price = Leg == 0 ? edtEntrustPrice : edtEntrustPrice2;
    price->SetValue(futures::FormatPriceByTick(p, o.PriceTick));
    price->ResetValidation();
}

void TfrmPairTrade::btnMarketPriceClick(int Leg)
{
    QPushButton* button = Leg == 0 ? btnMarketPrice : btnMarketPrice2;
    TBcEdit* price = Leg == 0 ? edtEntrustPrice : edtEntrustPrice2;
    QSpinBox* arrows = Leg == 0 ? udPrice : udPrice2;
    TFutureEntrust& o = legs_[Leg];
    if (!MarketMode(Leg)) {
        if (!price->isEnabled())
            return;
        // Without a contract the mode may be chosen ahead; with one, only MarketOrderFlag "1"
        // allows it.
        if (!o.InterCode.isEmpty() && o.MarketOrderFlag != QLatin1String("1")) {
            ShowHint(QStringLiteral("合约") + o.ReportCode + QStringLiteral("不支持市价"), false);
            return;
        }
        button->setText(QStringLiteral("限价"));
        price->setEnabled(false);
        arrows->setEnabled(false);
        ShowMarketPrice(Leg);
    } else {
        // The caption must change before ApplyDefaultPrice, which reads the mode from it and would
        // otherwise fill in the market price again.
        button->setText(QStringLiteral("市价"));
        price->setEnabled(true);
        arrows->setEnabled(true);
        ApplyDefaultPrice(Leg);
    }
    // Taken from the caption at the end, since ApplyDefaultPrice may have changed the mode on the
    // way. "1" is market, "2" is limit.
    o.PriceType = MarketMode(Leg) ? QStringLiteral("1") : QStringLiteral("2");
    Recalc();
}

void TfrmPairTrade::StepPrice(int Leg, int Direction)
{
    TBcEdit* price = Leg == 0 ? edtEntrustPrice : edtEntrustPrice2;
    if (!price->isEnabled())
        return;
    // Stops at zero: from 3 at tick 5, one step down gives 0 and not -2.
    const double p = std::max(0.0, price->GetAsFloat() + Direction * legs_[Leg].PriceTick);
    price->SetValue(futures::FormatPriceByTick(p, legs_[Leg].PriceTick));
    // Without this the next open/close check would replace the stepped price with the default.
    followQuote_[Leg] = false;
}

bool TfrmPairTrade::PriceValidate(int Leg)
{
    if (Leg == 0) {
        valid_.PriceTypeValid = false;
        // The copies are judged again against this price.
        valid_.SpareFlag3 = false;
        edtoptamout->ResetValidation();
        if (IsLocked(btnLockCloseType) && !Revalidate(bcStockCode))
            return false;
    }
    const TFutureEntrust& o = legs_[Leg];
    // A leg without a contract has no tick or limits to test against. It is let through, but the
    // first leg's flag stays down.
    if (o.InterCode.isEmpty())
        return true;
    TBcEdit* price = Leg == 0 ? edtEntrustPrice : edtEntrustPrice2;
    if (price->GetValue().trimmed().isEmpty()) {
        ShowHint(QStringLiteral("请输入委托价格"), false);
        return false;
    }
    // The values are matched to the struct by position. The two limits are both doubles, so
    // swapping them would still compile.
    const TPairPriceCheck in{price->GetAsFloat(),
                             o.PriceTick,
                             quotes_[Leg].UpLimit,
                             quotes_[Leg].DownLimit,
                             MarketMode(Leg),
                             o.MarketNo,
                             GetSysParameterText(20211, QStringLiteral("2"))};
    bool ask = false, quiet = false;
    // The refusal is tested before ask, because a price can set ask and still be refused for its
    // size.
    if (const QString refused = CheckPairPrice(in, ask, &quiet); !refused.isEmpty()) {
        ShowHint(refused, quiet);
        return false;
    }
    if (ask && !ShowYesNoBox(1, QStringLiteral("委托价格在涨跌停范围之外，是否继续？")))
        return false;
    Recalc();
    if (!AmountsFollowCopies()) {
        SetAmountsFromCopies();
        edtoptamout->ResetValidation();
        // Focus jumps to the confirm button only from the second price, and only when the amounts
        // had to be reset and the copies passed.
        if (Revalidate(edtoptamout) && Leg == 1)
            btnYes->setFocus();
    }
    // Only the first price has a flag; the second leg's result is just the return value.
    if (Leg == 0)
        valid_.PriceTypeValid = true;
    return true;
}

// ---- copies --------------------------------------------------------------------------

bool TfrmPairTrade::AmountsFollowCopies() const
{
    // With ratios 1 and 2, 3 copies expect amounts of 3 and 6; an amount typed over by hand makes
    // this false.
    const int copies = edtoptamout->GetAsInteger();
    return edtEntrustAmount->GetAsInteger() == copies * ratios_[0] &&
           edtEntrustAmount2->GetAsInteger() == copies * ratios_[1];
}

void TfrmPairTrade::SetAmountsFromCopies()
{
    const int copies = edtoptamout->GetAsInteger();
    edtEntrustAmount->SetValue(QString::number(copies * ratios_[0]));
    edtEntrustAmount2->SetValue(QString::number(copies * ratios_[1]));
}

bool TfrmPairTrade::CopiesValidate()
{
    if (!switched_.SpareFlag3)
        return true;
    valid_.SpareFlag3 = false;
    const int copies = edtoptamout->GetAsInteger();
    // Zero passes this test. With a contract chosen it is stopped at the latest by
    // CheckPairAmount, as 0 × ratio is no valid amount.
    if (copies < 0) {
        ShowHint(QStringLiteral("操作份数必须大于零。"), false);
        return false;
    }
    // Margin and positions are unknown before a contract is chosen, so the amounts are only filled
    // in; PriceValidate lowers the flag later to have the copies judged again.
    if (legs_[0].InterCode.isEmpty()) {
        SetAmountsFromCopies();
        valid_.SpareFlag3 = true;
        return true;
    }
    // The limit depends on ratios and prices, not on the amount fields, so it can be tested before
    // they are rewritten. With 2 usable, 3 copies are refused and the old amounts stay.
    if (copies > PairUsableCopies(legs_[0].EntrustDirection, legs_[0].UsableDeposit, Figures(0), Figures(1))) {
        ShowHint(QStringLiteral("可用份数不足"), false);
        return false;
    }
    SetAmountsFromCopies();
    for (int leg = 0; leg < 2; ++leg) {
        const TFutureEntrust& o = legs_[leg];
        // The first leg can be checked while the second has no contract; that leg is skipped.
        if (o.InterCode.isEmpty())
            continue;
        // Each leg's minimum is its buy unit when it buys and its sell unit when it sells.
        const int unit = IsPairBuyDirection(o.EntrustDirection) ? o.BuyUnit : o.SellUnit;
        bool quiet = false;
        const QString refused = CheckPairAmount(leg == 1, (leg == 0 ? edtEntrustAmount : edtEntrustAmount2)->GetAsInteger(),
                                                unit, o.EntrustDirection, MarketMode(leg), o, &quiet);
        if (!refused.isEmpty()) {
            ShowHint(refused, quiet);
            return false;
        }
    }
    Recalc();
    // Raised before the open/close check below: with the side locked that check runs the
    // contract's again, which asks for the copies while this flag is down.
    valid_.SpareFlag3 = true;
    if (SideLocked() && IsLocked(btnLockCloseType)) {
        // The amounts were set from the copies above, so the open/close check finds them in step
        // and does not call this one back. If it fails, the click releases the locked field for
        // correction.
        if (Revalidate(bcCloseType)) {
            edtEntrustPrice->SetFocus();
        } else {
            btnLockCloseType->click();
            bcCloseType->SetFocus();
        }
    }
    return true;
}

// ---- margins -------------------------------------------------------------------------

TPairLegFigures TfrmPairTrade::Figures(int Leg) const
{
    // Built afresh from the fields and the leg on each call, so margin and copies follow what is
    // on the screen. An empty or zero price is replaced by the last price in PriceUsed.
    const TFutureEntrust& o = legs_[Leg];
    TPairLegFigures f;
    f.Price = (Leg == 0 ? edtEntrustPrice : edtEntrustPrice2)->GetAsFloat();
    f.Last = quotes_[Leg].Last;
    f.MarketMode = MarketMode(Leg);
    f.Multiplier = o.Multiplier;
    f.DepositRatio = o.DepositRatio;
    f.Ratio = ratios_[Leg];
    f.Amount = (Leg == 0 ? edtEntrustAmount : edtEntrustAmount2)->GetAsInteger();
    f.LongClosable = o.LongAmount;
    f.ShortClosable = o.ShortAmount;
    return f;
}

void TfrmPairTrade::Recalc()
{
    // The first contract is enough to go on. Only the two display fields are written, so this may
    // be called after any change without upsetting a check.
    if (legs_[0].InterCode.isEmpty())
        return;
    const TPairLegFigures a = Figures(0), b = Figures(1);
    edtcanusebalance->SetValue(QString::number(PairMargin(a, b), 'f', 2));
    edtcanuseamount->SetValue(QString::number(PairUsableCopies(legs_[0].EntrustDirection, legs_[0].UsableDeposit, a, b)));
}

// ---- locks ---------------------------------------------------------------------------

void TfrmPairTrade::ToggleLock(QWidget* Input, QPushButton* Button)
{
    // Read before anything is toggled, because toggling changes the caption this comes from.
    const bool locking = !IsLocked(Button);
    // Unlocking the account frees the unit locked with it.
    if (!locking && Input == bcFund && IsLocked(btnLockAsset))
        futures::ToggleFieldLock(bcAsset, btnLockAsset, LockSection(), true);
    // Moving the focus on makes sense only after a lock was really set; a refused toggle or an
    // unlock ends here.
    if (!futures::ToggleFieldLock(Input, Button, LockSection(), true) || !locking)
        return;
    // The unit is locked only together with its account.
    if (Input == bcAsset && Usable(bcFund) && !rowFund_->isHidden() && !IsLocked(btnLockFund))
        futures::ToggleFieldLock(bcFund, btnLockFund, LockSection(), true);
    // The next field in the order of entry. Locking the copies leads to the side, locking
    // open/close to the first price.
    QWidget* next = Input == bcInvestType  ? static_cast<QWidget*>(bcFund)
                    : Input == bcFund      ? static_cast<QWidget*>(bcAsset)
                    : Input == bcAsset     ? static_cast<QWidget*>(bcStockCode)
                    : Input == edtoptamout ? static_cast<QWidget*>(rbBuy->isChecked() ? rbBuy : rbSale)
                                           : static_cast<QWidget*>(edtEntrustPrice);
    FocusField(next);
}

void TfrmPairTrade::btnLockBuySaleClick()
{
    // The two radio buttons and the caption must agree before anything changes; a mixed state is
    // left alone.
    if (rbBuy->isEnabled() && rbSale->isEnabled() && btnLockBuySale->text() == kLock) {
        btnLockBuySale->setText(kUnlock);
        rbBuy->setEnabled(false);
        rbSale->setEnabled(false);
        lastSide_ = rbBuy->isChecked()    ? QStringLiteral("1")
                    : rbSale->isChecked() ? QStringLiteral("2")
                                          : QStringLiteral("0");
        // The side itself is stored under the button's name, "1" for buy and "2" for sell, where
        // the other locks store a plain "1". Unlocking writes "0", which RestoreLocks takes as no
        // lock.
        WriteLockConfig(LockSection(), btnLockBuySale->objectName(), lastSide_);
        FocusField(bcCloseType);
    } else if (!rbBuy->isEnabled() && !rbSale->isEnabled() && btnLockBuySale->text() == kUnlock) {
        btnLockBuySale->setText(kLock);
        rbBuy->setEnabled(true);
        rbSale->setEnabled(true);
        lastSide_ = QStringLiteral("0");
        WriteLockConfig(LockSection(), btnLockBuySale->objectName(), lastSide_);
        rbBuy->setFocus();
    }
}

void TfrmPairTrade::RestoreLocks()
{
    // Lock states and values are found by the widgets' object names, so renaming a widget loses
    // what the operator had saved for it.
    const IniFile ini(LockConfigFileName());
    const QString section = LockSection();
    const auto locked = [&](const QPushButton* b) { return ini.readString(section, b->objectName()) == QLatin1String("1"); };
    const auto value = [&](const QWidget* w) { return ini.readString(section, w->objectName()); };
    const auto restore = [&](QWidget* field, QPushButton* button) {
        if (auto* p = qobject_cast<TBaseControl*>(field)) {
            // The value goes in first, is checked and only then locked, so a saved value that no
            // longer passes leaves its field open.
            p->SetValue(value(field));
            if (!Revalidate(p))
                return false;
        } else if (auto* e = qobject_cast<TBcEdit*>(field)) {
            e->SetValue(value(field));
            if (!Revalidate(e))
                return false;
        }
        return futures::ToggleFieldLock(field, button, section, false);
    };
    // Each step needs the one before it passed; the restore stops at the first failure.
    if (locked(bclockInvestType) && !rowInvestType_->isHidden() && !restore(bcInvestType, bclockInvestType))
        return;
    // This stops the restore for an unlocked field too, if it has not passed its check yet.
    if (!valid_.SpareFlag1)
        return;
    if (locked(btnLockFund) && !rowFund_->isHidden() && !restore(bcFund, btnLockFund))
        return;
    if (!valid_.AccountValid)
        return;
    if (locked(btnLockAsset) && !rowAsset_->isHidden() && !restore(bcAsset, btnLockAsset))
        return;
    if (!valid_.AssetValid)
        return;
    if (locked(btnoptamout) && !restore(edtoptamout, btnoptamout))
        return;
    const QString side = ini.readString(section, btnLockBuySale->objectName(), QStringLiteral("0"));
    if (side != QLatin1String("1") && side != QLatin1String("2"))
        return;
    (side == QLatin1String("1") ? rbBuy : rbSale)->setChecked(true);
    // The radio button is set first because the click handler reads the side from it. The handler
    // also writes the same value back to the lock file.
    btnLockBuySaleClick();
    if (locked(btnLockCloseType)) {
        // Not checked here, as that needs a contract. ContractValidate puts lastOpenClose_ back
        // into the field once the first contract is accepted.
        bcCloseType->SetValue(value(bcCloseType));
        lastOpenClose_ = bcCloseType->GetValue();
        futures::ToggleFieldLock(bcCloseType, btnLockCloseType, section, false);
    }
}

// ---- focus and keys ------------------------------------------------------------------

void TfrmPairTrade::FocusField(QWidget* Field)
{
    // The radio buttons share one place in the chain, held by the checked one, or by the sell
    // button if neither is.
    QWidget* side = rbBuy->isChecked() ? static_cast<QWidget*>(rbBuy) : rbSale;
    QWidget* chain[] = {bcInvestType, bcFund, bcAsset, bcStockCode, edtoptamout, side, bcCloseType, edtEntrustPrice};
    // A widget outside the chain leaves this at 0, so the search starts from the investment type.
    int at = 0;
    for (int i = 0; i < 8; ++i)
        if (chain[i] == Field || (i == 5 && (Field == rbBuy || Field == rbSale)))
            at = i;
    for (int i = at; i < 8; ++i) {
        QWidget* w = chain[i];
        // isVisibleTo also answers for a form not yet on screen and notices hidden rows. With the
        // account locked, asking for it lands on the unit; there is no wrap-around, and if nothing
        // is left the focus stays where it was.
        if (!w->isVisibleTo(this) || !w->isEnabled())
            continue;
        if (auto* p = qobject_cast<TBaseControl*>(w))
            p->SetFocus();
        else if (auto* e = qobject_cast<TBcEdit*>(w))
            e->SetFocus();
        else
            w->setFocus();
        return;
    }
}

void TfrmPairTrade::FocusFirstField()
{
    FocusField(bcInvestType);
}

bool TfrmPairTrade::eventFilter(QObject* Watched, QEvent* Event)
{
    // Key releases and other events go to the base class untouched.
    if (Event->type() != QEvent::KeyPress)
        return TKwForm::eventFilter(Watched, Event);
    auto* key = static_cast<QKeyEvent*>(Event);
    const int k = key->key();
    for (int leg = 0; leg < 2; ++leg) {
        TBcEdit* price = leg == 0 ? edtEntrustPrice : edtEntrustPrice2;
        if (Watched != price->ValueEdit())
            continue;
        const bool keypad = key->modifiers() & Qt::KeypadModifier;
        // Plus and minus step the price only from the keypad; on the main keys they fall to the
        // filter below and are dropped.
        const int step = k == Qt::Key_PageUp || (keypad && k == Qt::Key_Plus)      ? 1
                         : k == Qt::Key_PageDown || (keypad && k == Qt::Key_Minus) ? -1
                                                                                   : 0;
        if (step != 0) {
            StepPrice(leg, step);
            return true;
        }
        if (k == Qt::Key_Slash) {
            btnMarketPriceClick(leg);
            return true;
        }
        // Only digits, the point, backspace and Enter reach a price; the caret goes to the end.
        const QString text = key->text();
        const bool digit = text.size() == 1 && (text[0].isDigit() || text[0] == QLatin1Char('.'));
        // Control combinations pass, so pasted text is not filtered here; PriceValidate judges the
        // value afterwards.
        const bool passes = digit || k == Qt::Key_Backspace || k == Qt::Key_Return || k == Qt::Key_Enter ||
                            k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Left || k == Qt::Key_Right ||
                            k == Qt::Key_Home || k == Qt::Key_End || k == Qt::Key_Delete || k == Qt::Key_Up ||
                            k == Qt::Key_Down || (key->modifiers() & Qt::ControlModifier);
        if (!passes) {
            price->ValueEdit()->end(false);
            return true;
        }
        return TKwForm::eventFilter(Watched, Event);
    }
    if (k == Qt::Key_Slash) {
        // The pickers are compared by their inner combo box, the widget that receives the keys.
        // From other fields the slash goes on to the base class.
        QPushButton* button = Watched == bcInvestType->Combo() ? bclockInvestType
                              : Watched == bcFund->Combo()     ? btnLockFund
                              : Watched == bcAsset->Combo()    ? btnLockAsset
                                                               : nullptr;
        if (button) {
            button->click();
            return true;
        }
    }
    if ((Watched == rbBuy || Watched == rbSale) && (k == Qt::Key_B || k == Qt::Key_S)) {
        if (rbBuy->isEnabled()) {
            (k == Qt::Key_B ? rbBuy : rbSale)->setChecked(true);
            SideClicked();
            FocusField(bcCloseType);
        }
        return true;
    }
    return TKwForm::eventFilter(Watched, Event);
}

}  // namespace orders
