// "确定" of the enhanced tickets: a stop-kind order places its opening entrust and attaches its
// condition ("svc_fut_pluscof"); a time, quote or manual order is kept as a pre-entrust
// ("svc_fut_preentr") and listed on the desk's monitor at once.

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "futures/desk/conditionorder.h"
#include "futures/lite/desk/futuresdeallitedesk.h"
#include "futures/lite/tickets/futureliteticket.h"
#include "futures/lite/tickets/liteticketsupport.h"
#include "futures/services/futuresend.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "framework/data/common/refnames.h"

#include <QLabel>
#include <QPushButton>

namespace futures {

namespace liteticket {

namespace {

// Line separator of the box texts built here. SendPlusOrder trims the same character from the end
// of the condition so that the price text does not fall a line too low.
const QChar kCr(u'\r');

// Price type "1" prints only the word for market price, so T.Price, T.Tick and T.PriceUnit matter
// only for the other types.
QString PriceLine(const TOrderTexts& T)
{
    return T.PriceType == QLatin1String("1") ? QStringLiteral("市价")
                                             : FormatGroupedPriceByTick(T.Price, T.Tick) + T.PriceUnit;
}

// Account modes 2 and 3 add the unit to the account details; in any other mode the unit name is
// left out even if it is filled.
bool NamesUnit(const TOrderTexts& T)
{
    return T.AccountMode == 2 || T.AccountMode == 3;
}

// Lines 1 to 4 of every box: direction, contract, price, amount in lots.
QStringList Head(const TOrderTexts& T)
{
    return {QStringLiteral("委托方向：") + T.DirectionName,
            QStringLiteral("合约代码：") + T.ReportCode + QLatin1Char(' ') + T.StockName,
            QStringLiteral("价    格：") + PriceLine(T),
            QStringLiteral("委托数量：") + FormatFloatMask(double(T.Amount), u"#,##0") + QStringLiteral("手")};
}

// Gives one line, or two when NamesUnit holds, so callers must not count on a fixed number of
// lines after it.
QStringList Account(const TOrderTexts& T)
{
    QStringList l{QStringLiteral("账    户：") + T.FundName};
    if (NamesUnit(T))
        l << QStringLiteral("单    元：") + T.UnitName;
    return l;
}

// The head, margin, value and account of the confirmation and the stop-kind success box.
QStringList Full(const TOrderTexts& T)
{
    // Relies on Deposit and Value already worked out by PrepareEnhancedSend; nothing is calculated
    // here beyond the display unit.
    QStringList l = Head(T);
    l << QStringLiteral("保 证 金：") + EnhancedMoney(T.Deposit, T.TenThousands)
      << QStringLiteral("合约市值：") + EnhancedMoney(T.Value, T.TenThousands) << Account(T);
    return l;
}

// An empty line, the condition and the price text, each where the order has it.
void AddCondition(QStringList& Lines, const TOrderTexts& T)
{
    // Without a condition the price text is dropped too, and no empty line is left at the end of
    // the box.
    if (T.Condition.isEmpty())
        return;
    Lines << QString() << T.Condition;
    if (!T.Prices.isEmpty())
        Lines << T.Prices;
}

}  // namespace

// Scales for display only. 1250000 gives "125.00万元" with TenThousands set and "1,250,000.00元"
// without it; the amount in the order is untouched.
QString EnhancedMoney(double Value, bool TenThousands)
{
    return TenThousands ? FormatFloatMask(Value / 10000, u"#,##0.00") + QStringLiteral("万元")
                        : FormatFloatMask(Value, u"#,##0.00") + QStringLiteral("元");
}

// Shared by both send methods. It carries no entrust number because the box is shown before
// anything is sent. A pre-entrust leaves Prices empty, so its text ends with the condition.
QString EnhancedConfirmText(const TOrderTexts& T)
{
    QStringList l = Full(T);
    AddCondition(l, T);
    return l.join(kCr);
}

// Needs T.EntrustSerial, which SendPlusOrder fills only once the opening entrust has gone through.
// The number stands between the account and the condition.
QString PlusSuccessText(const TOrderTexts& T)
{
    QStringList l = Full(T);
    l << QStringLiteral("委托序号：") + QString::number(T.EntrustSerial);
    AddCondition(l, T);
    return l.join(kCr);
}

// Used when the opening entrust exists but its condition was refused, hence the entrust number.
// Unlike the other boxes it puts two items on some lines, shows InterCode instead of ReportCode,
// and keeps the condition and price lines even when they are empty.
QString PlusFailureText(const TOrderTexts& T, const QString& ErrMsg)
{
    QString account = QStringLiteral("账    户：") + T.FundName;
    if (NamesUnit(T))
        account += QStringLiteral("   单    元：") + T.UnitName;
    QStringList l{QStringLiteral("失败提示：") + ErrMsg,
                  QStringLiteral("委托方向：") + T.DirectionName + QStringLiteral("   合约代码：") + T.InterCode +
                      QLatin1Char(' ') + T.StockName,
                  QStringLiteral("价    格：") + PriceLine(T) + QStringLiteral("   委托数量：") +
                      FormatFloatMask(double(T.Amount), u"#,##0"),
                  QStringLiteral("保 证 金：") + EnhancedMoney(T.Deposit, T.TenThousands),
                  QStringLiteral("合约市值：") + EnhancedMoney(T.Value, T.TenThousands),
                  account,
                  QStringLiteral("委托序号：") + QString::number(T.EntrustSerial),
                  T.Condition,
                  T.Prices};
    return l.join(kCr);
}

// Leaves out margin and contract value, and shows no entrust number, since no entrust has been
// placed through this path.
QString PreEntrustSuccessText(const TOrderTexts& T)
{
    QStringList l = Head(T);
    l << Account(T);
    AddCondition(l, T);
    return l.join(kCr);
}

// The error text comes first. The condition follows the account without the empty line that
// AddCondition would put in, and the price text is not printed.
QString PreEntrustFailureText(const TOrderTexts& T, const QString& ErrMsg)
{
    QStringList l{QStringLiteral("失败提示：") + ErrMsg};
    l << Head(T) << Account(T);
    if (!T.Condition.isEmpty())
        l << T.Condition;
    return l.join(kCr);
}

}  // namespace liteticket

namespace {

bool In(const QString& Key, std::initializer_list<const char*> Keys)
{
    for (const char* k : Keys)
        if (Key == QLatin1String(k))
            return true;
    return false;
}

// The item as the operator reads it ("最新价"), not its key.
QString ItemCaption(TBcDictionary* Picker)
{
    // Takes what follows the last bar: "1|最新价" gives "最新价". A text without a bar comes back whole.
    return Picker->Combo()->currentText().section(QLatin1Char('|'), -1);
}

// Drops the verdict left by an earlier check before validating, so the answer reflects what the
// control holds now.
template <class T>
bool Recheck(T* Control)
{
    Control->ResetValidation();
    return Control->Validate();
}

// One condition row of a stop-kind order as its inputs hold it.
struct TExitInputs {
    // SendPlusOrder fills this struct by position from brace lists. Several members share a type,
    // so swapping two pickers or two edits still compiles but reads the wrong input; keep the
    // order here and there in step.
    TBcDictionary* Kind;
    TBcEdit *Times, *Trigger;
    TBcDictionary* Price;
    QLabel* Sign;
    TBcEdit* Ticks;
};

// Keeps the confirm button off while an engine runs, whatever path it leaves by.
struct TButtonOff {
    // The destructor enables the button without regard to its earlier state, so create this only
    // where the button should be usable afterwards. Copying is barred because a copy's end would
    // enable the button too early.
    QPushButton* b;
    explicit TButtonOff(QPushButton* B) : b(B) { b->setEnabled(false); }
    ~TButtonOff() { b->setEnabled(true); }
    TButtonOff(const TButtonOff&) = delete;
    TButtonOff& operator=(const TButtonOff&) = delete;
};

}  // namespace

// Sorts the order type into a path: "2", "3" and "9" go to SendPreEntrust, "4" to "8" to
// SendPlusOrder after their trigger inputs pass. A known type that was not sent leaves the ticket
// as it is. A type outside these sends nothing and goes straight to the desk's page.
void TfrmFutureLiteTicket::EnhancedYesClick()
{
    const QString type = OrderType();
    const bool plus = kind_ == TLiteTicketKind::PlusStyleTwo;
    bool known = true, sent = false;
    if (In(type, {"2", "3", "9"})) {
        // The close type and letter follow a picker the type disabled; its verdict stops nothing.
        if (!OpenClosePicker->isEnabled())
            Recheck(OpenClosePicker);
        if (type == QLatin1String("2")) {
            litesupport::TWaitCursor wait;
            sent = SendPreEntrust();
        } else {
            sent = SendPreEntrust();
        }
    } else if (In(type, {"4", "5", "6"})) {
        // Types with a single exit row check only that row's trigger, plus the quote picker on the
        // PlusStyleTwo ticket. A failed check ends the click before anything is sent.
        if (plus ? !Recheck(bcdtZYTrigger) || !bcdctnry3->Validate() : !Recheck(bcdtZY))
            return;
        sent = SendPlusOrder();
    } else if (In(type, {"7", "8"})) {
        // Two exit rows. Both triggers are reset before either is validated, because the chain
        // stops at the first failure and would otherwise leave the second one showing an old
        // verdict.
        if (plus) {
            bcdtZYTrigger->ResetValidation();
            bcdtZSTrigger->ResetValidation();
            if (!bcdtZYTrigger->Validate() || !bcdtZSTrigger->Validate() || !bcdctnry3->Validate() ||
                !bcdZSTrigger->Validate())
                return;
        } else if (!Recheck(bcdtZYOffset) || !Recheck(bcdtZSOffset)) {
            return;
        }
        sent = SendPlusOrder();
    } else {
        known = false;
    }
    if (known && !sent)
        return;
    // Closes the round through the "no" button's own click handling. By now the send method has
    // returned, so its TButtonOff has already enabled btnYes again.
    if (sent)
        btnNo->click();
    if (TfrmFuturesDealLiteDesk* desk = HostDesk())
        desk->ShowPreEntrustPage();
}

// Must run before OrderTexts and before a record is built, since it writes direction, last price,
// contract value and margin into Order. Price 3500, 2 lots, multiplier 10 and ratio 0.1 give a
// value of 70000 and a margin of 7000. False means the shortfall check stopped the order.
bool TfrmFutureLiteTicket::PrepareEnhancedSend(double Price, double Amount)
{
    Order.EntrustDirection = GetDirectionLetter();
    Order.DirectionName = DirectionName(Order.MarketNo, Order.EntrustDirection);
    TFutureQuoteRecord quote{};
    // The trend view's quote is used when there is one, the snapshot otherwise. If no quote is
    // found, PriceCache keeps its earlier prices and the last price below comes from them.
    if (trend_ ? trend_->GetContractQuote(Order.MarketNo, Order.ReportCode, quote)
               : GetFutureQuoteSnapshot(Order.MarketNo, Order.ReportCode, quote))
        CopyQuotePrices(quote, PriceCache);
    Order.LastPrice = PriceCache[5];
    // A market-price order is valued at the last price, whatever the price input holds.
    const double base = Order.PriceType == QLatin1String("1") ? Order.LastPrice : Price;
    Order.ContractValue = base * Amount * Order.Multiplier;
    Order.Deposit = Order.ContractValue * Order.DepositRatio;
    // No market is spared the closable check here, Shanghai included.
    return ActOnShortfalls(liteticket::Shortfalls(Order.EntrustDirection, Amount, Order, Order.Deposit, true));
}

// Copies Order as PrepareEnhancedSend left it. EntrustSerial, Condition and Prices are not set
// here; the send methods add them when they are known.
liteticket::TOrderTexts TfrmFutureLiteTicket::OrderTexts(double Price, qint64 Amount) const
{
    liteticket::TOrderTexts t;
    t.DirectionName = Order.DirectionName;
    t.ReportCode = Order.ReportCode;
    t.InterCode = Order.InterCode;
    t.StockName = Order.StockName;
    t.PriceType = Order.PriceType;
    t.PriceUnit = PriceUnit();
    t.FundName = FundName(Order.FundId);
    t.UnitName = AssetName(Order.AssetId);
    t.Price = Price;
    t.Tick = Order.PriceTick;
    t.Deposit = Order.Deposit;
    t.Value = Order.ContractValue;
    t.Amount = Amount;
    t.AccountMode = AccountMode();
    t.TenThousands = General().chkMoneyUnit;
    return t;
}

// Runs in a fixed order: check, collect inputs, confirm, place the opening entrust, then send the
// condition that refers to it by number. Returning true lets EnhancedYesClick close the ticket.
bool TfrmFutureLiteTicket::SendPlusOrder()
{
    const QString type = OrderType();
    const bool plus = kind_ == TLiteTicketKind::PlusStyleTwo;
    const bool both = In(type, {"7", "8"});
    const double price = edtEntrustPrice->GetAsFloat();
    const double amountValue = edtEntrustAmount->GetAsFloat();
    const qint64 amount = edtEntrustAmount->GetAsInteger();
    if (!PrepareEnhancedSend(price, amountValue))
        return false;
    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* fund = funds->GetFund(Order.FundId);

    TPlusOrder p;
    p.Kind = type;
    p.Direction = Order.EntrustDirection;
    p.Price = price;
    p.Tick = Order.PriceTick;
    // Only the letter "V" counts as a buy; any other direction takes the signs of a sale.
    const bool buy = p.Direction == QLatin1String("V");
    const bool offset = General().chkPlusOffset;
    // In offset mode a take-profit lies above a buy's price and a stop below it; a sale mirrors.
    const auto exit = [&](const TExitInputs& in, bool profit) {
        TPlusExit e;
        // A picker with nothing selected reports -1, which becomes 0, the first item.
        e.QuoteIndex = std::max(0, in.Kind->ItemIndex());
        e.QuoteText = ItemCaption(in.Kind);
        e.Times = in.Times->GetAsInteger();
        e.Trigger = in.Trigger->GetAsFloat();
        e.Difference = offset;
        // Equal flags give plus: a buy's take-profit and a sale's stop get "+", a buy's stop and a
        // sale's take-profit get "-". The sign is filled even when Difference is off.
        e.Sign = profit == buy ? QStringLiteral("+") : QStringLiteral("-");
        e.ExitText = ItemCaption(in.Price);
        e.OffsetSign = in.Sign->text();
        e.OffsetTicks = in.Ticks->GetAsInteger();
        return e;
    };
    // Decides the sign of the first row. For "5" and "6" the single row is signed as a stop; in
    // two-row orders the first row is the take-profit and the second the stop.
    const bool profitFirst = In(type, {"4", "7", "8"});
    if (plus) {
        p.First = exit({bcdctnry3, bcdt3, bcdtZYTrigger, bcdctnryOtherZYPrice, lbl4, bcdt7}, profitFirst);
        if (both)
            p.Second = exit({bcdZSTrigger, edtZSTrigger, bcdtZSTrigger, bcdctnryOtherZSPrice, lbl6, bcdt4}, false);
        p.Float = bcdtFloat->GetAsFloat();
    } else if (both) {
        p.First = exit({bcdctnryZYTrigger, bcdtZYTimes, bcdtZYOffset, bcdctnryZYPM, lbl7, bcdtZYJW}, true);
        p.Second = exit({bcdctnryZSTrigger, bcdtZSTimes, bcdtZSOffset, bcdctnryZSPM, lbl11, bcdtZSJW}, false);
        p.Float = bcdtZSFloat->GetAsFloat();
    } else {
        p.First = exit({bcdctnryZY, bcdtZYT, bcdtZY, bcdctnryPM, lbl13, bcdtJW}, profitFirst);
        p.Float = bcdtFloat->GetAsFloat();
    }
    p.FundId = Order.FundId;
    // GetFund can yield null, in which case the business date is sent as 0.
    p.BusinessDate = fund ? fund->BusinessDate : 0;
    GetMac(p.Mac);
    GetIP(p.Ip);

    liteticket::TOrderTexts texts = OrderTexts(price, amount);
    PlusTexts(p, PriceUnit(), texts.Condition, texts.Prices);
    // the price text stands on its own line
    if (texts.Condition.endsWith(QLatin1Char('\r')))
        texts.Condition.chop(1);
    if (EntrustConfirmFlag && !orders::ShowEntrustConfirm(liteticket::EnhancedConfirmText(texts), 1, QString(), false,
                                                          QStringLiteral("委托确认"), true))
        return false;

    // Placed after the confirmation box, so the button is off only while sending, and each return
    // below turns it on again.
    TButtonOff off(btnYes);
    orders::TFUTURE_ENTRUST opening = PlusOpeningEntrust(Order, price, int(amount), p.Mac, p.Ip);
    if (ConfirmSmartEntrust(Order, {&opening}, false, false, true, QString()) != 0)
        return false;

    // The number is read back from the struct passed by pointer to ConfirmSmartEntrust, so this
    // must follow that call and come before BuildPlusRecord, which ties the condition to the
    // opening entrust.
    p.EntrustSerial = opening.l_entrust_serial_no;
    texts.EntrustSerial = p.EntrustSerial;
    const orders::TFUTURE_PREDEEP_ENTRUST record = BuildPlusRecord(p);
    orders::TFUTURE_PREENTRUST_OUT last;
    if (!SendConditionRecord(QStringLiteral("svc_fut_pluscof"), record, last))
        return false;
    // A failed call has already returned above without a box from this method. Here the call
    // itself worked and the reply carries a refusal with its own message.
    if (last.ErrCode != 0) {
        // The opening entrust stands without its condition; the box names it.
        orders::ShowEntrustConfirm(liteticket::PlusFailureText(texts, last.ErrMsg), 3, QStringLiteral("下达失败"), false,
                                   QStringLiteral("信息提示"), false);
        return false;
    }
    if (EntrustSuccessFlag)
        orders::ShowEntrustConfirm(liteticket::PlusSuccessText(texts), 2, QStringLiteral("下达成功"), false,
                                   QStringLiteral("信息提示"), false);
    // Accepted is accepted however the box was closed: a second "确定" would place it again.
    return true;
}

// Sends one condition record and places no entrust itself. The type goes along in c.Kind, and the
// inputs are read whatever the type is.
bool TfrmFutureLiteTicket::SendPreEntrust()
{
    const QString type = OrderType();
    const bool plus = kind_ == TLiteTicketKind::PlusStyleTwo;
    const bool quote = type == QLatin1String("3");
    TConditionOrder c;
    c.Kind = type;
    // On a PlusStyleTwo quote order the two price inputs trade roles: with 3500 in edtEntrustPrice
    // and 3510 in bcdtTriggerPrice, the order price is 3510 and the trigger, read further down, is
    // 3500.
    c.Price = plus && quote ? bcdtTriggerPrice->GetAsFloat() : edtEntrustPrice->GetAsFloat();
    c.Amount = edtEntrustAmount->GetAsInteger();
    if (!PrepareEnhancedSend(c.Price, edtEntrustAmount->GetAsFloat()))
        return false;
    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* fund = funds->GetFund(Order.FundId);
    TBcDictionary* quoteKind = plus ? bcdctnry3 : bcdctnryTrigger;
    c.TriggerTime = DateTimeToIntTime(dtmpBeginTime->time());
    c.QuoteIndex = std::max(0, quoteKind->ItemIndex());
    c.QuoteText = ItemCaption(quoteKind);
    c.Times = bcdt3->GetAsInteger();
    c.ModeIndex = std::max(0, bcTriggerMode->ItemIndex());
    c.Trigger = plus ? edtEntrustPrice->GetAsFloat() : bcdtTriggerValue->GetAsFloat();
    c.Start = DateTimeToIntTime(dtmpStartTime->time());
    c.End = DateTimeToIntTime(dtmpEndTime->time());
    c.MarketClose = MarketCloseTime();
    c.CloseType = CloseTypeCode();
    c.BusinessDate = fund ? fund->BusinessDate : 0;
    QString operatorNo;
    GetOperatorNo(operatorNo);
    // Gives 0 when the operator number is not a plain integer.
    c.OperatorNo = operatorNo.toInt();
    GetMac(c.Mac);
    GetIP(c.Ip);

    liteticket::TOrderTexts texts = OrderTexts(c.Price, c.Amount);
    texts.Condition = ConditionText(c, Order.PriceTick, PriceUnit());
    if (EntrustConfirmFlag && !orders::ShowEntrustConfirm(liteticket::EnhancedConfirmText(texts), 1, QString(), false,
                                                          QStringLiteral("委托确认"), true))
        return false;

    TButtonOff off(btnYes);
    // The price mode is set after the build so that it replaces whatever the builder put there:
    // "4" for a market price, "1" otherwise.
    orders::TFUTURE_CON_ENTRUST record = BuildConditionRecord(Order, c);
    // this desk's market-price code
    record.c_price_mode = Order.PriceType == QLatin1String("1") ? QStringLiteral("4") : QStringLiteral("1");
    orders::TFUTURE_PREENTRUST_OUT last;
    if (!SendConditionRecord(QStringLiteral("svc_fut_preentr"), record, last))
        return false;
    if (last.ErrCode != 0) {
        orders::ShowEntrustConfirm(liteticket::PreEntrustFailureText(texts, last.ErrMsg), 3, QStringLiteral("下达失败"),
                                   false, QStringLiteral("信息提示"), false);
        return false;
    }
    // Reached only after the record is accepted, so refused orders never get a row. The row is
    // built from the reply as well as the record, and is skipped when no monitor is attached.
    if (preEntrust_)
        preEntrust_->AddPreEntrustRows({PreEntrustMonitorRow(Order, record, last)});
    if (EntrustSuccessFlag)
        orders::ShowEntrustConfirm(liteticket::PreEntrustSuccessText(texts), 2, QStringLiteral("下达成功"), false,
                                   QStringLiteral("信息提示"), false);
    return true;
}

}  // namespace futures
