// The single ticket's price, amount and availability: the typed values, their checks, the
// default price and the available amount.
#include "orders/desk/usingleentrustframe.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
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

// ---- price, amount and availability -------------------------------------------------------

double TSingleEntrust::TypedPrice() const
{
    return StrToFloatNoComma(edtPrice->GetValue());
}

qint64 TSingleEntrust::TypedAmount() const
{
    // The fraction is cut toward zero, not rounded: 1250.9 counts as 1250.
    return qint64(std::trunc(StrToFloatNoComma(edtAmount->GetValue())));
}

bool TSingleEntrust::LimitsExempt() const
{
    // Only market 2 can be exempt, by either of two routes: a type code among the listed
    // characters, or a type record whose Kind is "3". When no record is found, kind stays empty
    // and the first route alone decides.
    if (Input.MarketNo != u"2")
        return false;
    QString kind;
    {
        TMemStoreRef<IStockType> types("StockType");
        if (const RStocktype* t = types.get() ? types->GetStockType(Input.MarketNo, Input.StockType) : nullptr)
            kind = Text(t->Kind);
    }
    return QStringLiteral("345S89T").contains(Input.StockType) || kind == u"3";
}

double TSingleEntrust::CurrentTick(double Price) const
{
    TMemStoreRef<IPriceInterval> ticks("Priceinterval");
    // The step is looked up for a given price, so it must be fetched again when the price changes.
    // It is 0 when the store is not available, and the tick check then has nothing to test.
    return ticks.get() ? ticks->GetPriceStep(Input.MarketNo, Input.StockType, Price, 0) : 0;
}

bool TSingleEntrust::edtPriceValidate()
{
    // A ticket that is not shown or not acting passes without being judged, and priceValid_ keeps
    // its former value.
    if (ShowCount <= 0 || !Acting(false))
        return true;
    // Cleared first and set again only at the very end, so each refusal in between leaves the
    // price marked invalid.
    priceValid_ = false;
    // The tests below read Input.PriceType, so a price type not yet validated is checked first.
    if (!ValidFlags.PriceTypeValid && !ForceValidate(bcPriceType, ForceFlags.PriceTypeValid))
        return false;
    const QString dir = bcEntrustDirection->GetValue();
    const bool hk = Input.MarketNo == u"H", m1 = Input.MarketNo == u"1", m2 = Input.MarketNo == u"2";
    double price = TypedPrice();
    // A price the user cannot edit is taken from the quote instead of the edit. Without trend_, or
    // when the fetch throws, it falls to 0, which the next test tolerates for such prices.
    if (!priceEditable_) {
        price = 0;
        if (trend_) {
            try {
                price = FetchQuotePrice(Input.MarketNo, Input.ReportCode);
            } catch (const std::exception&) {
                price = 0;
            }
        }
        Input.PriceTick = CurrentTick(price);
    }
    // Zero is refused only where a price is really expected. Price type "1" in market H, direction
    // A in market 2, a read-only edit and a direction without a price are all let through.
    if (price <= 0 && !(hk && Input.PriceType == u"1") && priceEditable_ && !(dir == u"A" && m2) && !edtPrice->ReadOnly() &&
        directionHasPrice_) {
        ShowMessageBox(QStringLiteral("委托价格必须大于零。"));
        return false;
    }
    // Market H goes back to the typed price even if a quote was used above, and takes the tick
    // that belongs to that price.
    if (hk) {
        price = TypedPrice();
        Input.PriceTick = CurrentTick(price);
    }
    // Direction A has a fixed price, 100 in market 1 and 0 in market 2, so the limit and tick
    // tests are left out for it.
    if (dir == u"A") {
        if (m1 && !FloatEqual(price, 100)) {
            ShowMessageBox(QStringLiteral("上交所债转股价格必须为[100]。"));
            return false;
        }
        if (m2 && !FloatEqual(price, 0)) {
            ShowMessageBox(QStringLiteral("深交所债转股价格必须为[0]。"));
            return false;
        }
    } else {
        if (!LimitsExempt() && priceEditable_ && Input.AssetClass != u"6" && directionHasPrice_ &&
            !Input.StockType.isEmpty()) {
            // The value "2" makes a breached limit a flat refusal. With other values, including
            // the default "1", the user is asked and may go on.
            const bool refuse = GetSysParameterText(20211, QStringLiteral("1")) == u"2";
            const auto limit = [&](double Limit, double Ratio, bool Up) {
                // A limit that is not positive, or a ratio of 0, switches the test off. A price
                // equal to the limit passes: with an upper limit of 11.00, 11.00 is accepted and
                // 11.01 goes on to the refusal or the question.
                if (!(Limit > 0) || FloatEqual(Ratio, 0) || (Up ? !FloatGreater(price, Limit) : !FloatLess(price, Limit)))
                    return true;
                const QString shown = FormatWithSameDecimals(Input.PriceTick, Limit);
                if (refuse) {
                    ShowMessageBox(
                        (Up ? QStringLiteral("委托价格不得超过涨停价格[") : QStringLiteral("委托价格不得低于跌停价格[")) +
                        shown + QLatin1Char(']'));
                    return false;
                }
                return ShowYesNoBox(
                    2, (Up ? QStringLiteral("委托价格已经超过涨停价格[") : QStringLiteral("委托价格已经低于跌停价格[")) +
                           shown + QStringLiteral("],是否继续？"));
            };
            // The lower limit is tested only after the upper one has passed or been confirmed.
            if (!limit(Input.UpLimitPrice, upLimitRatio_, true) || !limit(Input.DownLimitPrice, downLimitRatio_, false))
                return false;
        }
        const bool repo = Input.AssetClass == u"6" && (dir == u"5" || dir == u"6");
        // Asset class "6" is normally spared the tick test, but directions 5 and 6 in that class
        // get it even when the price is not editable. A tick of 0 yields no message there.
        if (repo || (Input.PriceTick > 0 && priceEditable_ && Input.AssetClass != u"6")) {
            const QString m = singleticket::TickMessage(price, Input.PriceTick, hk);
            if (!m.isEmpty()) {
                ShowMessageBox(m);
                return false;
            }
        }
    }
    // Runs once the price has passed its own tests, because the buyable amount is worked out from
    // it.
    RefreshAvailable();
    // Only a mismatch whose text names the instruction price stops here. One about the amount is
    // left to edtAmountValidate, which searches the same message for its own wording.
    if (!CheckInstructionMatch() && InstrCheckMsg.contains(QStringLiteral("指令价"))) {
        ShowMessage(InstrCheckMsg);
        return false;
    }
    // The balance and the instruction match also depend on the price, so an amount accepted
    // earlier has to be validated again.
    edtAmount->ResetValidation();
    priceValid_ = true;
    return true;
}

bool TSingleEntrust::edtAmountValidate()
{
    if (ShowCount <= 0 || !Acting(false))
        return true;
    // Same pattern as the price: invalid until the last line is reached.
    amountValid_ = false;
    qint64 amount = TypedAmount();
    // AmountMessage may change its argument, so the typed figure is kept to detect an adjustment.
    // With a trade unit of 100 and auto adjustment, 1250 becomes 1200 and is written back to the
    // edit.
    const qint64 typed = amount;
    const QString m = singleticket::AmountMessage(amount, Input.TradeUnit, autoAdjust_);
    // An amount adjusted down to 0 is not written back: a typed 50 with a unit of 100 stays
    // visible beside the refusal.
    if (amount != typed && amount > 0) {
        edtAmount->SetAsInt64(amount);
        edtAmount->ResetValidation();
    }
    if (!m.isEmpty()) {
        ShowMessageBox(m);
        return false;
    }
    edtBalance->SetAsFloat(CalcBalance(amount, TypedPrice()));
    if (!CheckInstructionMatch() && InstrCheckMsg.contains(QStringLiteral("委托数量"))) {
        ShowMessage(InstrCheckMsg);
        return false;
    }
    amountValid_ = true;
    return true;
}

bool TSingleEntrust::bcdtRemarkValidate()
{
    // size() counts UTF-16 units, not bytes, so a common Chinese character counts as one. A remark
    // of 128 passes and 129 is refused.
    const int n = int(bcdtRemark->GetValue().size());
    if (n > 128) {
        ShowMessageBox(QStringLiteral("备注信息过长，允许[128]，实际[%1]").arg(n));
        return false;
    }
    return true;
}

double TSingleEntrust::CalcBalance(qint64 Amount, double Price)
{
    if (Input.InterCode.isEmpty() || Amount <= 0)
        return 0;
    const QString dir = bcEntrustDirection->GetValue();
    // Directions 5 and 6 are valued at face value and ignore the price: 10 units with a face value
    // of 100 give 1000. A missing type record, or one whose Kind is not "2", is reported and gives
    // 0.
    if (dir == u"5" || dir == u"6") {
        TMemStoreRef<IStockType> types("StockType");
        const RStocktype* t = types.get() ? types->GetStockType(Input.MarketNo, Input.StockType) : nullptr;
        if (!t || Text(t->Kind) != u"2") {
            ShowMessage(QStringLiteral("系统的证券类型维护出错，请与管理员联系！"));
            return 0;
        }
        return double(Amount) * t->FaceValue;
    }
    // These directions carry no balance, whatever price was typed.
    if (dir == u"A" || dir == u"T" || dir == u"U" || dir == u"R" || dir == u"S")
        return 0;
    if (dir == u"B" || Input.AssetClass == u"3") {
        const double base = Price * double(Amount);
        // Accrued interest is added per unit when the flag is "1", except for direction B. At
        // price 101.5, interest 0.5 and amount 10 the balance is 1020, while direction B gives
        // 1015.
        return bondInterestFlag_ == u"1" && dir != u"B" ? base + double(Amount) * Input.BondInterest : base;
    }
    // With no typed price the balance is estimated from the default price. Passing true keeps
    // price type "1" in market H from turning that estimate into 0.
    if (FloatEqual(Price, 0))
        return double(Amount) * GetDefaultPrice(true);
    return Price * double(Amount);
}

double TSingleEntrust::GetDefaultPrice(bool IgnorePriceType)
{
    if (inShow_ || Input.InterCode.isEmpty())
        return 0;
    // In this mode the price is fetched on each call and the stored reply below is not used.
    if (quoteFree_) {
        try {
            return FetchQuotePrice(Input.MarketNo, Input.ReportCode);
        } catch (const std::exception&) {
            return 0;
        }
    }
    // One reply per security: the quote library is asked again only for the next security.
    if (!replyOk_ || priceReplyCode_ != Input.InterCode) {
        replyLast_ = replyBuy_ = replySell_ = 0;
        try {
            // A return of 0 counts as success; another code or an exception is treated as a failed
            // reply.
            replyOk_ = FetchTrendQuote(Input.MarketNo, Input.ReportCode, replyLast_, replyBuy_, replySell_) == 0;
        } catch (const std::exception&) {
            replyOk_ = false;
        }
        priceReplyCode_ = Input.InterCode;
        // The closing price stands in for all three figures after a failure. Since replyOk_ stays
        // false, the next call asks again even for the same security.
        if (!replyOk_)
            replyLast_ = replyBuy_ = replySell_ = closePrice_;
    }
    const int source = IsBuyingDirection(Input.MarketNo, bcEntrustDirection->GetValue()) ? buyPriceSource_
                                                                                         : sellPriceSource_;
    // Price type "1" in market H suppresses only the last price. A buy or sell source still
    // returns its figure.
    if (source == 0 && !IgnorePriceType && Input.MarketNo == u"H" && bcPriceType->GetValue() == u"1")
        return 0;
    switch (source) {
    case 0:
        return replyLast_;
    case 1:
        return replyBuy_;
    case 2:
        return replySell_;
    default:
        return 0;
    }
}

void TSingleEntrust::ApplyDefaultPrice()
{
    // This case returns early with a read-only zero, so udPrice and savedPrice_ keep their former
    // state.
    if (Input.MarketNo == u"H" && bcPriceType->GetValue() == u"1") {
        edtPrice->SetReadOnly(true);
        edtPrice->SetAsFloat(0);
        return;
    }
    edtPrice->SetReadOnly(!priceEditable_);
    udPrice->setEnabled(priceEditable_);
    const double p = GetDefaultPrice(false);
    edtPrice->SetAsFloat(p);
    savedPrice_ = p;
}

void TSingleEntrust::RefreshAvailable()
{
    const QString dir = bcEntrustDirection->GetValue();
    // One missing part is enough to show zero and skip the enquiry. Holder and seat count as
    // missing only when both are empty.
    if (bcAsset->GetValue().isEmpty() || dir.isEmpty() || Input.EntrustDirection.isEmpty() || Input.InterCode.isEmpty() ||
        Input.CombiId == 0 || Input.AssetId <= 0 || (HolderId.isEmpty() && SeatNo.isEmpty())) {
        edtAvailable->SetValue(QStringLiteral("0"));
        SetQuoteRow(8, QString(), QStringLiteral("0"), kCaption);
        return;
    }
    QString balanceFlag, amountFlag;
    GetDealConfigFlags(dir, Input.MarketNo, Input.StockType, balanceFlag, amountFlag);
    const bool warn = ShownAndActive();
    CheckEnableAmountAndWarn(Input.CombiId, Input.InterCode, HolderId, SeatNo, dir, T0Amount, TnAmount, warn);
    const auto figure = [](double v) { return FormatFloatMask(v, u"#,##0"); };
    // Results for another direction go into the caller's locals, so T0Amount and TnAmount keep the
    // figures of the ticket's own direction. Warnings are off here; only the main call may raise
    // them.
    const auto other = [&](const QString& d, double& t0, double& tn) {
        CheckEnableAmountAndWarn(Input.CombiId, Input.InterCode, HolderId, SeatNo, d, t0, tn, false);
    };
    const double ownAmount = amountFlag == u"1" ? TnAmount : T0Amount;
    // T and U are a pair: the opposite direction is queried as well so that both rows can be
    // filled. Row 6 takes the figure of U and row 8 that of T, whichever is on the ticket.
    if (dir == u"T" || dir == u"U") {
        double t0 = 0, tn = 0;
        other(dir == u"T" ? QStringLiteral("U") : QStringLiteral("T"), t0, tn);
        const QString own = figure(ownAmount), theirs = figure(amountFlag == u"1" ? tn : t0);
        edtAvailable->SetCaption(dir == u"T" ? QStringLiteral("可质押数量") : QStringLiteral("可转回数量"));
        edtAvailable->SetValue(own);
        SetQuoteRow(5, QStringLiteral("可转回数量"), QString(), kCaption);
        SetQuoteRow(6, QString(), dir == u"T" ? theirs : own, kRed);
        SetQuoteRow(7, QStringLiteral("可质押数量"), QString(), kCaption);
        SetQuoteRow(8, QString(), dir == u"T" ? own : theirs, kCaption);
        return;
    }
    if (dir == u"5" || dir == u"6") {
        TMemStoreRef<IStockType> types("StockType");
        const RStocktype* t = types.get() ? types->GetStockType(Input.MarketNo, Input.StockType) : nullptr;
        SetQuoteRow(5, QStringLiteral("可买数量"), QString(), kCaption);
        SetQuoteRow(7, QStringLiteral("可卖数量"), QString(), kCaption);
        SetQuoteRow(8, QString(), figure(T0Amount), kCaption);
        // By now the captions and the sellable row are already set. On this error the buyable row
        // and edtAvailable keep what they showed before.
        if (!t || Text(t->Kind) != u"2") {
            ShowMessage(QStringLiteral("系统的证券类型维护出错，请与管理员联系！"));
            return;
        }
        // Face value takes the place of the price: a TnBalance of 100500, face value 100 and buy
        // unit 10 give 1005, cut to 1000.
        const QString buyable = figure(singleticket::MaxBuyAmount(TnBalance, t->FaceValue, Input.TradeUnit, Input.BuyUnit));
        SetQuoteRow(6, QString(), buyable, kRed);
        edtAvailable->SetCaption(dir == u"5" ? QStringLiteral("可卖数量") : QStringLiteral("可买数量"));
        edtAvailable->SetValue(dir == u"5" ? figure(T0Amount) : buyable);
        return;
    }
    double price = 0;
    // Without a usable price the method leaves the rows and the available amount as they stand.
    if (!PriceForAvailable(price))
        return;
    SetQuoteRow(5, QStringLiteral("可买数量"), QString(), kCaption);
    SetQuoteRow(7, QStringLiteral("可卖数量"), QString(), kCaption);
    if (IsBuyingDirection(Input.MarketNo, dir)) {
        // The sellable side needs a direction of its own, so the first sell direction in the
        // picker's list is used. If there is none, its figures stay 0.
        const QString sell = FindFirstSellDirection(Input.MarketNo, bcEntrustDirection->Items());
        double t0 = 0, tn = 0;
        if (!sell.isEmpty())
            other(sell, t0, tn);
        const bool byTn = balanceFlag == u"1";
        const double value = singleticket::MaxBuyAmount(byTn ? TnBalance : T0Balance, price, Input.TradeUnit, Input.BuyUnit);
        edtAvailable->SetCaption(QStringLiteral("可买数量"));
        edtAvailable->SetValue(figure(value));
        SetQuoteRow(6, QString(), figure(value), kRed);
        SetQuoteRow(8, QString(), figure(byTn ? t0 : tn), kCaption);
    } else {
        edtAvailable->SetCaption(QStringLiteral("可卖数量"));
        edtAvailable->SetValue(figure(ownAmount));
        // TnBalance is the normal choice. T0Balance is used only when sellCashByAmountFlag_ is set
        // and the amount flag is not "1".
        const double cash = !sellCashByAmountFlag_ || amountFlag == u"1" ? TnBalance : T0Balance;
        SetQuoteRow(6, QString(), figure(singleticket::MaxBuyAmount(cash, price, Input.TradeUnit, Input.BuyUnit)), kRed);
        SetQuoteRow(8, QString(), figure(ownAmount), kCaption);
    }
}

bool TSingleEntrust::PriceForAvailable(double& Price)
{
    Price = priceEditable_ ? TypedPrice() : 0;
    if (!priceEditable_) {
        try {
            Price = trend_ ? FetchQuotePrice(Input.MarketNo, Input.ReportCode) : 0;
        } catch (const std::exception&) {
            Price = 0;
        }
        // The closing price replaces a quote that failed or was not positive, but only when trend_
        // is present; otherwise the price stays 0.
        if (Price <= 0 && trend_)
            Price = closePrice_;
    }
    const QString dir = bcEntrustDirection->GetValue();
    const bool interestBond = Input.AssetClass == u"3" && bondInterestFlag_ == u"1";
    // An empty editable price normally ends the calculation. Directions A and B on an
    // interest-bearing bond go on, with the accrued interest alone as the price.
    if (FloatEqual(TypedPrice(), 0) && priceEditable_ && (!interestBond || (dir != u"A" && dir != u"B")))
        return false;
    // Interest is part of what a unit costs, so it lowers the buyable amount: a typed 100 with
    // interest 0.5 is reckoned at 100.5.
    if (interestBond)
        Price += Input.BondInterest;
    return true;
}

}  // namespace orders
