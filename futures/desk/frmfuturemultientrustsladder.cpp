// The batch form's ladder (price mode, prices, count, interval, amounts, the summary, the
// steps, key filters and pads) and "确定": the walk, the closable and margin checks by system
// parameter 70008, the confirmation, "svc_fut_preentr" and the hand-over to the monitor.

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/ui/controls/kwradiobutton.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/desk/conditionorder.h"
#include "futures/desk/frmfuturemultientrusts.h"
#include "futures/desk/singleentrustsupport.h"
#include "futures/preentrust/frmpreentrust.h"
#include "futures/services/frmfuturetrendform.h"
#include "futures/services/futurepublic.h"
#include "futures/services/kwkeypad.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrsupport.h"
#include "framework/data/common/refnames.h"

#include <QColor>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

namespace futures {

namespace {

using singleentrust::Revalidate;

// Shared bound for the begin price, the price step and the end price. MaxText prints the same
// constant, so a changed bound changes the refusal texts with it.
constexpr double kMaxPrice = 1000000000;

// Used only in the messages about multiples; a tick of 0.2 reads 0.200 there.
QString TickText(double Tick)
{
    return FormatFloatMask(Tick, u"#,##0.000");
}

QString MaxText(QStringView Mask)
{
    return FormatFloatMask(kMaxPrice, Mask);
}

// Prefers the name known for the market. Only when that lookup comes back empty are the buy/sell
// and open/close texts joined, so that the confirmation rows still show a direction.
QString DirectionText(const QString& Market, const QString& Direction)
{
    const QString name = DirectionName(Market, Direction);
    if (!name.isEmpty())
        return name;
    QString buySell, openClose;
    GetFutureBuySellText(Direction, buySell);
    GetFutureOpenCloseText(Direction, openClose);
    return buySell + openClose;
}

}  // namespace

// ---- price mode and prices -------------------------------------------------------------

bool TfrmFutureMultiEntrusts::PriceEditsUsable() const
{
    // Only the quote's modes take the prices out of her hands; no mode chosen yet leaves them.
    const QString mode = bcdPriceType->GetValue();
    // Tested by exclusion: a mode other than these two, and an empty one, leaves the price edits
    // open. The mode's change handler and its check both ask here, so they agree on when a price
    // may be written.
    return mode != QLatin1String("2") && mode != QLatin1String("3");
}

// Runs when the mode changes and puts the three price edits and their up-downs in the state the
// new mode needs. It writes no default price; that is left to bcdPriceTypeValidate.
void TfrmFutureMultiEntrusts::bcdPriceTypeChange()
{
    const bool fixed = PriceEditsUsable();
    for (TBcEdit* e : {edtBatchBeginPrice, edtBatchAddPrice, edtBatchEndPrice}) {
        // Ladder() reads the edits whatever the mode is, so a price typed under a fixed mode must
        // not stay behind in a disabled edit.
        if (!fixed)
            e->SetValue(QString());
        e->setEnabled(fixed);
        // Done in both cases, since a check passed under the former mode says nothing about the
        // new one.
        e->ResetValidation();
    }
    for (QSpinBox* s : {UpDown1, UpDown2, UpDown3})
        s->setEnabled(fixed);
    bcdPriceType->ResetValidation();
}

// Besides refusing an empty mode, this prepares the price edits for the chosen contract: their
// decimals follow its tick, and the begin price gets the operator's default.
bool TfrmFutureMultiEntrusts::bcdPriceTypeValidate()
{
    if (bcdPriceType->GetValue().isEmpty()) {
        ShowHint(QStringLiteral("请选择价格类型。"));
        bcdPriceType->SetFocus();
        return false;
    }
    // Called before the mode is looked at because it does more than return a price: it also sets
    // Order.PriceType and may fill the price cache, which the summary and the walk read.
    const double price = DefaultPriceByParams();
    const int decimals = GetPriceDecimals(Order.PriceTick);
    for (TBcEdit* e : {edtBatchBeginPrice, edtBatchAddPrice, edtBatchEndPrice})
        e->ValueEdit()->SetNumericPrec(decimals);
    // A begin price typed earlier is overwritten whenever the mode is checked again. In the
    // quote's modes the edits stay as bcdPriceTypeChange left them.
    if (PriceEditsUsable()) {
        edtBatchBeginPrice->SetAsFloat(price);
        edtBatchBeginPrice->ResetValidation();
    }
    return true;
}

// Works out the price proposed for the begin and end edits from the operator's parameters, the
// direction, the mode and the cached quote. It has side effects on Order and PriceCache, so
// calling it is not a mere query.
double TfrmFutureMultiEntrusts::DefaultPriceByParams()
{
    // The begin and end price checks compare this field with "1"; once it is "2" they demand a
    // price above zero.
    Order.PriceType = QStringLiteral("2");
    // Slot 8 is filled only while it is zero, so a value already there wins over the contract's
    // RefPrice. A contract that is not found leaves the slot at zero.
    if (PriceCache[8] == 0) {
        TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
        if (const RFuturesinfo* f = futures->GetFutures(Order.InterCode))
            PriceCache[8] = f->RefPrice;
    }
    return DefaultBatchPrice(Params, Order.EntrustDirection, bcdPriceType->GetValue(), PriceCache, Order.PriceTick);
}

// True means the price may be used: it lies within the limits, or the operator chose to go on.
// Begin and end price share this rule and differ only in their texts.
bool TfrmFutureMultiEntrusts::CheckRangeLimit(double Price, const QString& Question, const QString& Refusal) const
{
    // A limit of zero counts as not set and is not compared. With limits 3800 and 4200 a price of
    // 4250 is outside; with an upper limit of 0 the same price passes.
    if (!((Order.UpLimitPrice != 0 && FloatGreater(Price, Order.UpLimitPrice)) ||
          (Order.DownLimitPrice != 0 && FloatLess(Price, Order.DownLimitPrice))))
        return true;
    // Parameter 20211 decides between asking and refusing. Only "1" asks; the default "2" and
    // other values refuse with a message box.
    if (GetSysParameterText(20211, QStringLiteral("2")) == QLatin1String("1"))
        return ShowYesNoBox(2, Question, QStringLiteral("提示"));
    ShowMessageBox(Refusal, QStringLiteral("提示"));
    return false;
}

// Checks the begin price in an order that matters, since later steps rely on a usable tick, and
// then refreshes the number of lots the free margin would carry at this price.
bool TfrmFutureMultiEntrusts::edtBatchBeginPriceValidate()
{
    const double price = edtBatchBeginPrice->GetAsFloat();
    if (price <= 0 && Order.PriceType != QLatin1String("1")) {
        ShowHint(QStringLiteral("限价委托，委托价格必须大于零。"));
        return false;
    }
    // Has to come before the test for a multiple, which means nothing with a tick of zero.
    if (Order.PriceTick == 0) {
        ShowHint(
            QStringLiteral("当前合约的最小价差为0， 无法下达委托\r\n\r\n提示：可能是最小价差表未设置当前合约相关的记录，"
                           "委托价格为") +
            FormatFloatMask(price, u"#,##0.00") + QStringLiteral("。"));
        return false;
    }
    if (!IsTickMultiple(price, Order.PriceTick)) {
        ShowHint2(QStringLiteral("委托价格必须是最小价差(%1)的整数倍。").arg(TickText(Order.PriceTick)));
        return false;
    }
    if (!CheckRangeLimit(price, QStringLiteral("委托价格在涨跌停范围之外，是否继续？"),
                         QStringLiteral("委托价格必须在涨跌停范围之内。")))
        return false;
    // Margin needed for one lot. At a price of 4000 with a ratio of 0.1 and a multiplier of 10 it
    // is 4000, so a usable deposit of 50000 gives 12.5, cut down to 12 lots. A zero product would
    // divide by zero and yields 0 lots instead.
    const double lot = price * Order.DepositRatio * Order.Multiplier;
    Order.EnableAmount = lot == 0 ? 0 : std::trunc(Order.UsableDeposit / lot);
    if (panel_)
        panel_->SetInfoLabelItem(12, QString(), 1, QColor(255, 0, 0), 0, FormatFloatMask(Order.EnableAmount, u"#,##0"));
    if (price > kMaxPrice) {
        ShowHint(QStringLiteral("起始价格需要小于等于") + MaxText(u"0,000,000,000") + QStringLiteral("。"));
        return false;
    }
    // The step has to be checked again after a new begin price, because it is the step's check
    // that refills the end price.
    edtBatchAddPrice->ResetValidation();
    return true;
}

// Checks the price step and, once it is accepted, proposes an end price to go with it.
bool TfrmFutureMultiEntrusts::edtBatchAddPriceValidate()
{
    const double step = edtBatchAddPrice->GetAsFloat();
    // Writes the parsed number back, so that the edit shows the value the checks below work on.
    edtBatchAddPrice->SetAsFloat(step);
    // A zero tick makes every step a fraction of nothing: refused as the begin price is.
    if (Order.PriceTick == 0) {
        ShowHint(QStringLiteral("当前合约的最小价差为0， 无法下达委托"));
        return false;
    }
    // The sign is dropped for this test because a falling ladder has a negative step: with a tick
    // of 0.2 a step of -0.4 is accepted and -0.3 is refused.
    if (!IsTickMultiple(std::fabs(step), Order.PriceTick)) {
        ShowHint2(QStringLiteral("价格增幅必须是最小价差(%1)的整数倍。").arg(TickText(Order.PriceTick)));
        return false;
    }
    if (step > kMaxPrice) {
        ShowHint(QStringLiteral("价格增幅需要小于等于") + MaxText(u"0,000,000,000") + QStringLiteral("。"));
        return false;
    }
    edtBatchEndPrice->ResetValidation();
    // Without a step all orders share one price, so the end repeats the begin. Otherwise the
    // default price is proposed. Either way an end price typed earlier is replaced each time the
    // step is checked.
    edtBatchEndPrice->SetAsFloat(step == 0 ? edtBatchBeginPrice->GetAsFloat() : DefaultPriceByParams());
    return true;
}

// Last of the three price checks: it compares the end with the begin price and the sign of the
// step, then derives the number of orders. Refusals come as message boxes here, not as hints.
bool TfrmFutureMultiEntrusts::edtBatchEndPriceValidate()
{
    const double begin = edtBatchBeginPrice->GetAsFloat(), step = edtBatchAddPrice->GetAsFloat();
    const double typed = edtBatchEndPrice->GetAsFloat();
    // With a step of zero the count is worked out from the begin price alone; the checks on tick
    // and limits still look at what the edit holds.
    const double end = step == 0 ? begin : typed;
    // Returns false every time, so a refusal can be shown and returned in one statement.
    const auto box = [](const QString& text) {
        ShowMessageBox(text, QStringLiteral("提示"));
        return false;
    };
    if (typed <= 0 && Order.PriceType != QLatin1String("1"))
        return box(QStringLiteral("限价委托，终止价格必须大于零。"));
    if (Order.PriceTick == 0)
        return box(QStringLiteral("当前合约的最小价差为0， 无法下达委托"));
    if (!IsTickMultiple(typed, Order.PriceTick))
        return box(QStringLiteral("终止价格必须是最小价差(%1)的整数倍。").arg(TickText(Order.PriceTick)));
    if (!CheckRangeLimit(typed, QStringLiteral("终止价格在涨跌停范围之外，是否继续？"),
                         QStringLiteral("终止价格必须在涨跌停范围之内。")))
        return false;
    // The sign of the step must lead from begin to end. Begin 4000, step 2 and end 3990 is refused
    // here; begin 4000, step -2 and end 4010 is refused by the next test. Equal prices pass both,
    // and the focus goes to the step, whose sign decides the direction.
    if (step > 0 && FloatLess(end, begin)) {
        box(QStringLiteral("价格增幅为正时，终止价格不得小于起始价格。"));
        edtBatchAddPrice->SetFocus();
        return false;
    }
    if (step < 0 && FloatGreater(end, begin)) {
        box(QStringLiteral("价格增幅为负时，终止价格不得大于起始价格。"));
        edtBatchAddPrice->SetFocus();
        return false;
    }
    // Replaces a count typed before. The ceiling of 100 orders is not applied here but in
    // edtBatchEntrustTimesValidate.
    edtBatchEntrustTimes->SetAsInteger(BatchOrderCount(begin, end, step));
    if (typed > kMaxPrice)
        return box(QStringLiteral("终止价格需要小于等于") + MaxText(u"0,000,000,000") + QStringLiteral("。"));
    return true;
}

// ---- count, interval, amounts ----------------------------------------------------------

bool TfrmFutureMultiEntrusts::edtBatchEntrustTimesValidate()
{
    // For the two opening directions, the begin amount is set back to the operator's default
    // opening amount each time the count is checked, over anything typed there. Closing directions
    // keep their amount.
    if (Order.EntrustDirection == QLatin1String("V") || Order.EntrustDirection == QLatin1String("X")) {
        edtBatchBeginAmount->SetAsInteger(Params.edtdefaultopenamount);
        edtBatchBeginAmount->ResetValidation();
    }
    const int n = edtBatchEntrustTimes->GetAsInteger();
    if (n == 0) {
        ShowHint(QStringLiteral("请输入委托笔数"));
        edtBatchEntrustTimes->SetFocus();
        return false;
    }
    // 100 itself is still accepted; 101 is the first count refused.
    if (n > 100) {
        ShowHint(QStringLiteral("委托笔数不能超过[100]笔"));
        edtBatchEntrustTimes->SetFocus();
        return false;
    }
    return true;
}

bool TfrmFutureMultiEntrusts::edtBatchEntrustSpanValidate()
{
    // Whole seconds between two orders, so 1 is the shortest interval accepted.
    if (edtBatchEntrustSpan->GetAsInteger() <= 0) {
        ShowMessageBox(QStringLiteral("发送间隔必须大于0秒"), QStringLiteral("提示"));
        return false;
    }
    return true;
}

bool TfrmFutureMultiEntrusts::edtBatchBeginAmountValidate()
{
    // CheckBatchAmount answers with the text of its refusal, and an empty text means accepted. The
    // whole Order goes along, so the verdict depends on the current ticket as well as on the
    // number typed.
    const QString refusal = CheckBatchAmount(TBatchAmountKind::Begin, edtBatchBeginAmount->GetAsInt64(), Order.AmountUnit,
                                             Order);
    ShowHint(refusal);
    return refusal.isEmpty();
}

bool TfrmFutureMultiEntrusts::edtBatchEndAmountValidate()
{
    // The end amount is normally written by UpdateBatchSummary from the rest of the ladder; here
    // it is judged by the same helper as the begin amount, but as the end kind.
    const QString refusal = CheckBatchAmount(TBatchAmountKind::End, edtBatchEndAmount->GetAsInt64(), Order.AmountUnit,
                                             Order);
    ShowHint(refusal);
    return refusal.isEmpty();
}

bool TfrmFutureMultiEntrusts::edtBatchAddAmountValidate()
{
    const QString refusal = CheckBatchAmountStep(edtBatchAddAmount->GetAsInt64(), Order.AmountUnit);
    if (!refusal.isEmpty()) {
        ShowHint(refusal);
        return false;
    }
    // Only an accepted step is summed up; after a refusal the end amount, value and margin stay as
    // they were.
    UpdateBatchSummary();
    return true;
}

// A plain snapshot of the edits, with no check made. The summary and the submit both start from
// it, so what is shown and what is sent come from the same reading.
TBatchLadder TfrmFutureMultiEntrusts::Ladder() const
{
    TBatchLadder l;
    l.PriceMode = bcdPriceType->GetValue();
    l.BeginPrice = edtBatchBeginPrice->GetAsFloat();
    l.StepPrice = edtBatchAddPrice->GetAsFloat();
    l.EndPrice = edtBatchEndPrice->GetAsFloat();
    l.BeginAmount = edtBatchBeginAmount->GetAsInt64();
    l.StepAmount = edtBatchAddAmount->GetAsInt64();
    l.EndAmount = edtBatchEndAmount->GetAsInt64();
    l.Count = edtBatchEntrustTimes->GetAsInteger();
    l.Span = edtBatchEntrustSpan->GetAsInteger();
    // The side comes from the radio button, not from Order.EntrustDirection.
    l.Buy = kwrbBuy->isChecked();
    return l;
}

// Recomputes the three derived edits from the current ladder, the cached quote and the contract's
// multiplier and margin ratio. It has to run again whenever one of these changes.
void TfrmFutureMultiEntrusts::UpdateBatchSummary()
{
    const TBatchSummary s = SummarizeBatch(Ladder(), PriceCache, Order.Multiplier, Order.DepositRatio);
    edtBatchEndAmount->SetAsInt64(s.EndAmount);
    // Display only: with the unit set to ten thousand, a value of 1,250,000 is shown as 125.
    // SubmitBatch compares unscaled margins, so this edit must not be read back as an amount of
    // money.
    const double scale = Params.chkMoneyUnit ? 10000.0 : 1.0;
    edtBalance->SetAsFloat(s.Value / scale);
    edtdeposit->SetAsFloat(s.Margin / scale);
}

// ---- steps, key filters and pads -------------------------------------------------------

void TfrmFutureMultiEntrusts::StepEdit(TBcEdit* Edit, int Direction)
{
    // In the quote's modes the price edits are disabled, and the keys must not write a price into
    // them either.
    if (!Edit->isEnabled())
        return;
    const bool price = Edit == edtBatchBeginPrice || Edit == edtBatchAddPrice || Edit == edtBatchEndPrice;
    if (price) {
        // Moves by one tick from the present value without rounding to the tick. The price step
        // may turn negative for a falling ladder, while begin and end price stop at zero.
        double v = Edit->GetAsFloat() + Direction * Order.PriceTick;
        if (Edit != edtBatchAddPrice && v < 0)
            v = 0;
        Edit->SetAsFloat(v);
        return;
    }
    const bool amount = Edit == edtBatchBeginAmount || Edit == edtBatchAddAmount;
    // Amounts move by the contract's buy unit, count and interval by 1. The lower bound of 1 keeps
    // the keys working when the unit is zero.
    const qint64 unit = amount ? std::max(1, Order.BuyUnit) : 1;
    qint64 v = Edit->GetAsInt64() + Direction * unit;
    // The begin amount never steps below one unit: with a unit of 5, going down from 5 gives 0 and
    // is put back to 5. Count and interval stop at 0, and only the amount step may go negative.
    if (Edit == edtBatchBeginAmount && v < unit)
        v = unit;
    else if (Edit != edtBatchAddAmount && v < 0)
        v = 0;
    Edit->SetAsInt64(v);
}

void TfrmFutureMultiEntrusts::SetupAmountKeyPad()
{
    // One amount set by the operator is enough for the custom pad; the other key falls back to 10
    // or 15. With the first unset and the second at 50, the keys read 10 and 50.
    if (Params.edtAmount1 != 0 || Params.edtAmount2 != 0) {
        const auto key = [](const QString& caption, const QString& value = QString()) {
            return TKeyPadKey{caption, value.isEmpty() ? caption : value};
        };
        const QString first = Params.edtAmount1 ? QString::number(Params.edtAmount1) : QStringLiteral("10");
        const QString second = Params.edtAmount2 ? QString::number(Params.edtAmount2) : QStringLiteral("15");
        kwkeyAmount->SetKeyPadKind(TKeyPadKind::kpkCustom);
        // The key list below is laid out for this width: fifteen keys give three rows of four and
        // a last one of three.
        kwkeyAmount->SetKeyNumPerLine(4);
        kwkeyAmount->LoadKeys({key(QStringLiteral("1")), key(QStringLiteral("2")), key(QStringLiteral("3")),
                               key(QStringLiteral("←"), keypad::kBack), key(QStringLiteral("4")), key(QStringLiteral("5")),
                               key(QStringLiteral("6")), key(QStringLiteral("空"), keypad::kClear), key(QStringLiteral("7")),
                               key(QStringLiteral("8")), key(QStringLiteral("9")), key(QStringLiteral("0")), key(first),
                               key(second), key(QStringLiteral("OK"), keypad::kOk)});
    } else {
        kwkeyAmount->SetKeyPadKind(TKeyPadKind::kpkAmount);
    }
}

// Attaches the pad that suits an edit, or detaches it. The price pad also serves count and
// interval, so its keys are loaded anew on each binding; otherwise the layout of the edit used
// before would remain.
void TfrmFutureMultiEntrusts::BindKeyPad(TBcEdit* Edit, bool Bind)
{
    const auto key = [](const QString& caption, const QString& value = QString()) {
        return TKeyPadKey{caption, value.isEmpty() ? caption : value};
    };
    const bool amount = Edit == edtBatchBeginAmount || Edit == edtBatchAddAmount;
    TKwKeyPad* pad = amount ? kwkeyAmount : kwKeyPrice;
    // With the on-screen keyboard switched off in the parameters, a request to bind ends as a
    // release too.
    if (!Bind || !Params.chkKeyboard) {
        pad->SetEdit(nullptr);
        return;
    }
    if (amount) {
        SetupAmountKeyPad();
    } else if (Edit == edtBatchEntrustTimes || Edit == edtBatchEntrustSpan) {
        // Count and interval are whole numbers, so their layout has the digits and a back key
        // only.
        QList<TKeyPadKey> keys;
        for (int i = 1; i <= 9; ++i)
            keys << key(QString::number(i));
        keys << key(QStringLiteral("0")) << key(QStringLiteral("←"), keypad::kBack);
        kwKeyPrice->SetKeyPadKind(TKeyPadKind::kpkCustom);
        kwKeyPrice->SetKeyNumPerLine(3);
        kwKeyPrice->LoadKeys(keys);
    } else {
        kwKeyPrice->SetKeyPadKind(TKeyPadKind::kpkCustom);
        kwKeyPrice->SetKeyNumPerLine(4);
        kwKeyPrice->LoadKeys({key(QStringLiteral("1")), key(QStringLiteral("2")), key(QStringLiteral("3")),
                              key(QStringLiteral("←"), keypad::kBack), key(QStringLiteral("4")), key(QStringLiteral("5")),
                              key(QStringLiteral("6")), key(QStringLiteral("空"), keypad::kClear), key(QStringLiteral("7")),
                              key(QStringLiteral("8")), key(QStringLiteral("9")), key(QStringLiteral("OK"), keypad::kOk),
                              key(QStringLiteral("0")), key(QStringLiteral("00")), key(QStringLiteral("000"))});
    }
    pad->SetEdit(Edit);
}

// Handles two groups of widgets: the ladder's edits, with pads, step keys and a filter on typed
// characters, and the pickers, with their lock and side keys. Returning true swallows the key;
// everything else goes on to the base form.
bool TfrmFutureMultiEntrusts::eventFilter(QObject* watched, QEvent* event)
{
    TBcEdit* ladder = nullptr;
    for (TBcEdit* e : {edtBatchBeginPrice, edtBatchAddPrice, edtBatchEndPrice, edtBatchEntrustTimes, edtBatchBeginAmount,
                       edtBatchAddAmount, edtBatchEntrustSpan})
        if (watched == e->ValueEdit())
            ladder = e;
    if (ladder) {
        // Focus binds the pad. When the focus leaves, the edit stays bound as long as its pad is
        // visible, so that keys pressed on the pad still have a target.
        if (event->type() == QEvent::FocusIn)
            BindKeyPad(ladder, true);
        else if (event->type() == QEvent::FocusOut)
            BindKeyPad(
                ladder,
                (ladder == edtBatchBeginAmount || ladder == edtBatchAddAmount ? kwkeyAmount : kwKeyPrice)->isVisible());
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const int k = key->key();
            const bool keypad = key->modifiers() & Qt::KeypadModifier;
            // "+" of the keypad or Shift+"=", "-" of the keypad or the main keyboard; the main
            // "-" types a sign in the two steps.
            const bool shiftEquals = k == Qt::Key_Plus && (key->modifiers() & Qt::ShiftModifier) && !keypad;
            // In the price step and the amount step the main keyboard's "-" must remain a
            // character to type; in the other edits it steps down. The keypad's "-" steps down in
            // all of them.
            const bool takesSign = ladder == edtBatchAddPrice || ladder == edtBatchAddAmount;
            int step = 0;
            if (k == Qt::Key_PageUp || (k == Qt::Key_Plus && keypad) || shiftEquals)
                step = 1;
            else if (k == Qt::Key_PageDown || (k == Qt::Key_Minus && (keypad || !takesSign)))
                step = -1;
            if (step != 0) {
                // One step a key press, whichever handler sees it first.
                StepEdit(ladder, step);
                return true;
            }
            const bool price = ladder == edtBatchBeginPrice || ladder == edtBatchAddPrice || ladder == edtBatchEndPrice;
            // A shortcut for round prices: 41 becomes 4100. A price that already has a decimal
            // point is left alone, and the key is swallowed in either case, so no asterisk gets
            // into an edit.
            if (k == Qt::Key_Asterisk && keypad) {
                if (price && !ladder->ValueEdit()->text().contains(QLatin1Char('.')))
                    ladder->SetAsFloat(ladder->GetAsFloat() * 100);
                return true;
            }
            const QString text = key->text();
            // Only single printable characters are filtered. Backspace, Tab and the arrows carry
            // no printable text and pass through, as digits do.
            if (text.size() == 1 && text[0].isPrint() && !text[0].isDigit()) {
                const QChar c = text[0];
                const bool dot = c == QLatin1Char('.') && ladder != edtBatchBeginAmount && ladder != edtBatchAddAmount;
                const bool minus = c == QLatin1Char('-') && (ladder == edtBatchAddPrice || ladder == edtBatchAddAmount);
                if (!dot && !minus) {
                    // A refused character is dropped and the cursor moves to the end without
                    // selecting, so the next digit is appended.
                    ladder->ValueEdit()->end(false);
                    return true;
                }
            }
        }
        return TKwForm::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // "/" on a picker presses the lock button beside it. The key is swallowed only when a
        // button was found; on other widgets it passes on.
        if (key->key() == Qt::Key_Slash) {
            QPushButton* button = nullptr;
            if (watched == bcInvestType->Combo())
                button = bclockInvestType;
            else if (watched == BcFund1->Combo())
                button = bcLockFund1;
            else if (watched == BcAsset1->Combo())
                button = BcLockAsset1;
            else if (watched == bcdctnryPK->Combo())
                button = btnLockPK;
            else if (watched == bcdPriceType->Combo())
                button = btnLockPriceType;
            else if (watched == BcStockCode1->CodeEdit())
                button = BcLockStockCode1;
            else if (watched == kwrbBuy || watched == kwrbSale)
                button = BcLockEntrustDirection1;
            if (button) {
                button->click();
                return true;
            }
        }
        // B and S choose the side while either radio button has the focus. SideClicked is called
        // by hand because setChecked() does not emit clicked().
        if ((watched == kwrbBuy || watched == kwrbSale) && (key->key() == Qt::Key_B || key->key() == Qt::Key_S)) {
            (key->key() == Qt::Key_B ? kwrbBuy : kwrbSale)->setChecked(true);
            SideClicked();
            return true;
        }
    }
    return TKwForm::eventFilter(watched, event);
}

// ---- "确定" ----------------------------------------------------------------------------

bool TfrmFutureMultiEntrusts::SubmitBatch()
{
    // A check skipped while the desk switched pages is made now.
    QWidget* stale = !Valid.SpareFlag1       ? static_cast<QWidget*>(bcInvestType)
                     : !Valid.AccountValid   ? static_cast<QWidget*>(BcFund1)
                     : !Valid.AssetValid     ? static_cast<QWidget*>(BcAsset1)
                     : !Valid.StockCodeValid ? static_cast<QWidget*>(BcStockCode1)
                     : !Valid.DirectionValid ? static_cast<QWidget*>(bcdctnryPK)
                                             : nullptr;
    // Only the first picker in the chain without a valid check is checked again. All the flags are
    // then read afresh, so one still unset stops the batch; the direction alone gets a further
    // check of its own.
    if (stale) {
        const bool ok = qobject_cast<TBaseControl*>(stale) ? Revalidate(qobject_cast<TBaseControl*>(stale))
                                                           : Revalidate(qobject_cast<TBcStockCode*>(stale));
        if (!ok || !Valid.SpareFlag1 || !Valid.AccountValid || !Valid.AssetValid || !Valid.StockCodeValid ||
            !(Valid.DirectionValid || Revalidate(bcdctnryPK)))
            return false;
    }
    bcPriceType->MarketNo = Order.MarketNo;
    bcPriceType->EntrustDirection = Order.EntrustDirection;
    // Completes Order from its market, direction and price type before the rows and the record are
    // built, as both read from it.
    orders::GetDirectionDetailFlag(Order.MarketNo, Order.EntrustDirection, Order.PriceType, Order.DirectionDetailCode);
    Order.DirectionName = DirectionText(Order.MarketNo, Order.EntrustDirection);
    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* fund = funds->GetFund(Order.FundId);
    // A fund that is not found gives a date of 0, which then goes into the record and the
    // monitor's rows.
    const int businessDate = fund ? fund->BusinessDate : 0;
    // Decides on the unit column. The rows, the column spec and the dialog width all follow this
    // flag and must change together.
    const bool units = accountMode_ == 2 || accountMode_ == 3;

    // Read once: the checks, the confirmation and the record all use this copy, so they describe
    // the same ladder.
    const TBatchLadder ladder = Ladder();
    const std::vector<TBatchLine> lines = WalkBatch(ladder, PriceCache, Order.Multiplier, Order.DepositRatio);
    qint64 total = 0;
    // The margin of this batch alone: earlier batches are the back office's to count.
    double margin = 0;
    QStringList rows;
    for (const TBatchLine& l : lines) {
        total += l.Amount;
        margin += l.Margin;
        // The order of the cells must match the columns of the spec below: eight, and the unit as
        // a ninth.
        QStringList row{Order.ReportCode,
                        Order.StockName,
                        Order.DirectionName,
                        FormatGroupedPriceByTick(l.Price, Order.PriceTick),
                        FormatFloatMask(double(l.Amount), u"#,##0"),
                        FormatFloatMask(l.Value, u"#,##0.00"),
                        FormatFloatMask(l.Margin, u"#,##0.00"),
                        FundName(Order.FundId)};
        if (units)
            row << AssetName(Order.AssetId);
        rows << row.join(QLatin1Char('|'));
    }
    Order.Deposit = margin;
    const QString& d = Order.EntrustDirection;
    // The total of the batch is compared, not each order: ten orders of 3 need 30 closable lots,
    // so 25 fail although every single order would fit. The batch goes on only if
    // ActOnFailedEntryCheck returns true.
    if (d == QLatin1String("W") && Order.LongAmount < double(total) &&
        !ActOnFailedEntryCheck(QStringLiteral("多头可平数量不足。是否继续下达？"), QStringLiteral("多头可平数量不足。")))
        return false;
    if (d == QLatin1String("Y") && Order.ShortAmount < double(total) &&
        !ActOnFailedEntryCheck(QStringLiteral("空头可平数量不足。是否继续下达？"), QStringLiteral("空头可平数量不足。")))
        return false;
    // Openings are held against the free margin in the same way. A margin of zero is not compared
    // at all.
    if ((d == QLatin1String("V") || d == QLatin1String("X")) && margin > 0 && Order.UsableDeposit < margin &&
        !ActOnFailedEntryCheck(QStringLiteral("可用保证金不足，是否继续下达？"), QStringLiteral("可用保证金不足。")))
        return false;
    // Opening and closing have their own switches for the confirmation before sending and the
    // message after success.
    if (d == QLatin1String("V") || d == QLatin1String("X")) {
        secondConfirm_ = Params.chkKCSecond;
        successPrompt_ = Params.chkKCSuccess;
    } else if (d == QLatin1String("Y") || d == QLatin1String("W")) {
        secondConfirm_ = Params.chkPCSecond;
        successPrompt_ = Params.chkPCSuccess;
    }
    const QString spec = units ? QStringLiteral(
                                     "证券代码|65|1^证券名称|65|1^委托方向|65|1^委托价格|60|2^委托数量|60|2^合约金额|85|2^"
                                     "保证金|75|2^账户|70|1^单元|70|1")
                               : QStringLiteral(
                                     "证券代码|65|1^证券名称|65|1^委托方向|65|1^委托价格|60|2^委托数量|60|2^合约金额|85|2^"
                                     "保证金|75|2^账户|65|1");
    const int width = units ? 595 : 515;
    const QString summary = QStringLiteral("共%1笔委托，每隔%2秒发送一笔。").arg(ladder.Count).arg(ladder.Span);
    // Declining leaves before the service is called, so nothing has been sent at this point.
    if (secondConfirm_ && !ShowErrorDlg(summary, spec, rows, 1, QStringLiteral("信息提示"), width,
                                        QStringLiteral("委托确认"), false, true, QString(), 0))
        return false;

    QString operatorNo;
    GetOperatorNo(operatorNo);
    // One record carries the ladder as a whole. The lines walked above serve the checks and the
    // display; they are not packed.
    orders::TFUTURE_MULTI_ENTRUST record = BuildBatchRecord(Order, ladder, PriceCache, closeTypeCode_, operatorNo.toInt(),
                                                            businessDate);
    TBiz2Packer packer;
    const TInterfaceRecord* records[] = {&record};
    orders::PackRecords(records, packer);
    TBiz2Unpacker reply;
    QString failText;
    // A nonzero result means the call itself failed, so there are no rows to read and the monitor
    // gets nothing. Refusals of single rows are told by ErrCode below.
    if (CallRowsService(QStringLiteral("svc_fut_preentr"), packer, reply, failText) != 0) {
        ShowMessageBox(QStringLiteral("委托下达失败：") + failText, QStringLiteral("提示"));
        return false;
    }
    std::vector<RFuturePreEntrustData> added;
    // Lives outside the loop because the closing messages read the code and text of the last row.
    orders::TFUTURE_PREENTRUST_OUT last;
    for (reply.First(); !reply.IsEOF(); reply.Next()) {
        ReadRowToObject(&reply, &last);
        // A refused row has no place in the monitor, so it is left out of the hand-over.
        if (last.ErrCode != 0)
            continue;
        // The row is put together from three sources: the ticket in Order, the conditions and
        // status in the record as sent, and the two serial numbers that only the reply knows.
        RFuturePreEntrustData r;
        r.l_date = businessDate;
        r.L_FUND_ID = Order.FundId;
        r.L_BASECOMBI_ID = Order.CombiId;
        r.C_INVEST_TYPE = Order.InvestType;
        r.VC_INTER_CODE = Order.InterCode;
        r.C_ENTRUST_DIRECTION = Order.EntrustDirection;
        r.C_PRICE_MODE = record.c_price_mode;
        r.EN_ENTRUST_PRICE = record.en_entrust_price;
        r.EN_OFFSET_PRICE = record.en_offset_price;
        // The amount of the whole batch, not of one of its orders.
        r.L_ENTRUST_AMOUNT = int(total);
        r.L_BATCH_SERIAL_NO = last.l_batch_serial_no;
        r.VC_BROKER_NO = Order.BrokerNo;
        r.VC_CHANNEL_NO = Order.ChannelNo;
        r.L_OPERATOR_NO = operatorNo.toInt();
        r.C_LAUNCH_FLAG = record.c_launch_flag;
        r.C_TRIGGER_TYPE = record.c_trigger_type;
        r.L_TRIGGER_NUM = record.l_trigger_num;
        r.C_TRIGGER_MODE = record.c_trigger_mode;
        r.EN_TRIGGER_VALUE = record.en_trigger_value;
        r.VC_ENTRUST_SERIALS = record.vc_entrust_serials;
        r.L_NUM = record.l_num;
        r.EN_FLOAT_VALUE = record.en_float_value;
        r.L_BEGIN_DATE = record.l_begin_date;
        r.L_END_DATE = record.l_end_date;
        r.C_ENTRUST_TYPE = record.c_entrust_type;
        r.C_STATUS = record.c_status;
        r.L_SERIAL_NO = last.l_serial_no;
        r.VC_CODE_NAME = Order.InterCode;
        r.L_DIRECT_OPERATOR = record.l_direct_operator;
        r.C_MARKET_NO = record.c_market_no;
        r.L_ASSET_ID = Order.AssetId;
        r.L_BEGIN_TIME = record.l_begin_time;
        r.L_END_TIME = record.l_end_time;
        r.C_CLOSE_TYPE = record.c_close_type;
        r.VC_STOCKHOLDER_ID = record.vc_stockholder_id;
        r.VC_REPORT_SEAT = record.vc_report_seat;
        added.push_back(r);
    }
    // Accepted rows are handed over before the outcome is judged, so they reach the monitor even
    // if the last row reports an error.
    if (monitor_ && !added.empty()) {
        PBatchPreEntrustInfo head;
        head.BeginPrice = record.en_begin_price;
        head.StepPrice = ladder.StepPrice;
        head.BeginAmount = int(ladder.BeginAmount);
        head.StepAmount = int(ladder.StepAmount);
        head.Count = ladder.Count;
        monitor_->AddPreEntrustRows(added, int(added.size()) - 1, &head);
    }
    if (last.ErrCode == 0) {
        // The same rows and columns as in the confirmation are shown again, so the operator can
        // compare them.
        if (successPrompt_)
            ShowErrorDlg(QStringLiteral("委托下达成功，共%1笔委托，每隔%2秒发送一笔。").arg(ladder.Count).arg(ladder.Span),
                         spec, rows, 2, QStringLiteral("信息提示"), width, QStringLiteral("信息提示"), false, false,
                         QString(), 0);
        return true;
    }
    ShowErrorDlg(QStringLiteral("下达失败，共%1笔委托下达失败，").arg(ladder.Count) + last.ErrMsg, spec, rows, 3,
                 QStringLiteral("信息提示"), width, QStringLiteral("信息提示"), false, false, QString(), 0);
    return false;
}

}  // namespace futures
