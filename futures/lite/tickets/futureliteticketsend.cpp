// The ordinary tickets' layout by input order and screen width, the reset of every ticket with
// its first focus, and "确定": the intelligent split, the item and shortfall checks, the risk
// trials and the send.

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwradiobutton.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/desk/conditionorder.h"
#include "futures/lite/desk/frmfuturesdealhorizontal.h"
#include "futures/lite/desk/futuresdeallitedesk.h"
#include "futures/lite/tickets/futureliteticket.h"
#include "futures/lite/tickets/liteticketsupport.h"
#include "futures/services/futuresend.h"
#include "futures/services/kwkeypad.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrissue.h"
#include "orders/services/instr/instrrights.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/risk/uriskinterface.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

namespace futures {

namespace {

constexpr int kRiskMessage = riskmsg::BatchTrialDone;  // the batch trial's answer
// An exclusive ceiling: CheckSplitItems refuses an amount equal to it. Since it lies below
// 2147483647, an amount that passes also fits the 32-bit int it is cast to later.
constexpr double kMaxAmount = 1000000000;

// Formats with up to 15 significant digits and no trailing zeros, so 12.0 reads "12" and 2.5 reads
// "2.5". The calls of General() without an argument in the ticket's methods are a different
// function, which yields the settings.
QString General(double v)
{
    return QString::number(v, 'g', 15);
}

// A plain substring test, meant for single letters against a list such as "W,Y". The check for
// empty is needed because a string counts as containing the empty one, and an order without a
// direction would otherwise pass as closing and opening at once.
bool Contains(const char* Set, const QString& Letter)
{
    return !Letter.isEmpty() && QLatin1String(Set).contains(Letter);
}

// isVisible() is also false when a parent is hidden, so an input on a panel not yet shown is not
// usable. Null is accepted because not every ticket has every control.
bool Usable(const QWidget* w)
{
    return w && w->isEnabled() && w->isVisible();
}

}  // namespace

// ---- rules without a form --------------------------------------------------------------------

namespace liteticket {

// Market "3" alone tells close types apart, and only for the closing letters W and Y; the rest
// gets "0". With W on market "3", both settings on give "1", while one or none of them gives "2".
QString SplitItemCloseType(const QString& Market, const QString& Letter, bool PCSet2, bool PreToday)
{
    if (Market != QLatin1String("3") || !Contains("W,Y", Letter))
        return QStringLiteral("0");
    return PCSet2 && PreToday ? QStringLiteral("1") : QStringLiteral("2");
}

// Closes first and opens with what is left. A buy of 10 against 4 closable shorts gives Y 4 and V
// 6; against 15 it gives Y 10 alone; against none, V 10 alone. A sell does the same with longs, W
// and X. A direction other than "1" or "2" gives an empty list, which btnYesClick reports as a
// side not entered.
std::vector<TSplitItem> SplitOrder(const QString& DirectionCode, double Amount, double LongClosable, double ShortClosable,
                                   const QString& Market, bool PCSet2, bool PreToday)
{
    std::vector<TSplitItem> items;
    const bool buy = DirectionCode == QLatin1String("1");
    if (!buy && DirectionCode != QLatin1String("2"))
        return items;
    const double closable = buy ? ShortClosable : LongClosable;
    const QString close = buy ? QStringLiteral("Y") : QStringLiteral("W");
    const QString open = buy ? QStringLiteral("V") : QStringLiteral("X");
    const auto add = [&](const QString& Letter, double A) {
        TSplitItem i;
        i.Letter = Letter;
        i.Amount = A;
        i.CloseType = SplitItemCloseType(Market, Letter, PCSet2, PreToday);
        items.push_back(i);
    };
    // An amount equal to the closable one goes to the next branch, so no opening item of zero is
    // added.
    if (closable > 0 && FloatGreater(Amount, closable)) {
        add(close, closable);
        add(open, Amount - closable);
    } else if (closable > 0) {
        add(close, std::trunc(Amount));
    } else {
        add(open, Amount);
    }
    return items;
}

// Collects what falls short without asking anyone, which keeps it free of the form;
// ActOnShortfalls puts the questions. W is held against the longs, Y against the shorts, V and X
// against the margin: W 5 with LongAmount 3 gives one entry ending in "[3]". CloseChecked is off
// where ClosableByDay judges the close instead.
std::vector<TShortfall> Shortfalls(const QString& Letter, double Amount, const orders::TFutureEntrust& Order, double Deposit,
                                   bool CloseChecked)
{
    std::vector<TShortfall> out;
    if (CloseChecked && Letter == QLatin1String("W") && FloatLess(Order.LongAmount, Amount))
        out.push_back({QStringLiteral("委托数量大于多头可平数量[") + General(Order.LongAmount) + QLatin1Char(']')});
    if (CloseChecked && Letter == QLatin1String("Y") && FloatLess(Order.ShortAmount, Amount))
        out.push_back({QStringLiteral("委托数量大于空头可平数量[") + General(Order.ShortAmount) + QLatin1Char(']')});
    // A deposit of zero is not reported, whatever the usable margin is, and a usable margin equal
    // to the deposit is enough. The entry has no text of its own: its flag makes ActOnShortfalls
    // choose the margin wording.
    if (Contains("V,X", Letter) && FloatGreater(Deposit, 0) && FloatLess(Order.UsableDeposit, Deposit))
        out.push_back({QString(), true});
    return out;
}

// Looks up the close type and the position figures by the two settings and the picker's key. With
// both settings off, key "J", LongAmount 10 and YesLongAmount 6, a sell of 5 gets code "3" and a
// shortfall naming 4, since 10 - 6 are today's. A combination without a row keeps Current as the
// close type and reports nothing.
TByDay ClosableByDay(bool PCSet2, bool PreToday, const QString& Key, bool Sell, bool Buy, double Amount,
                     const orders::TFutureEntrust& Order, const QString& Current)
{
    struct TRow {
        bool set2, preToday;
        const char *key, *code, *sellText, *buyText;
        int figures;  // 0 today's part, 1 earlier days', 2 all
    };
    // The texts end in an open bracket; the figure and the closing bracket are added when a row is
    // used. They hold Chinese, hence fromUtf8 for them, while keys and codes are plain Latin-1.
    static const TRow kRows[] = {
        {false, false, "J", "3", "委托数量大于今多头可平数量[", "委托数量大于今空头可平数量[", 0},
        {false, false, "P", "4", "委托数量大于昨多头可平数量[", "委托数量大于昨空头可平数量[", 1},
        {true, false, "J", "1", "委托数量大于多头可平数量[", "委托数量大于空头可平数量[", 2},
        {true, false, "P", "2", "委托数量大于多头可平数量[", "委托数量大于空头可平数量[", 2},
        {true, true, "P", "1", "委托数量大于多头可平数量[", "委托数量大于空头可平数量[", 2},
    };
    TByDay out{Current, {}};
    for (const TRow& r : kRows) {
        // No two rows share settings and key, so at most one gets past this test and the loop can
        // stop after it.
        if (r.set2 != PCSet2 || r.preToday != PreToday || Key != QLatin1String(r.key))
            continue;
        out.CloseType = QLatin1String(r.code);
        // The order carries the total and the earlier days' part, so today's part is their
        // difference.
        const double longs = r.figures == 0   ? Order.LongAmount - Order.YesLongAmount
                             : r.figures == 1 ? Order.YesLongAmount
                                              : Order.LongAmount;
        const double shorts = r.figures == 0   ? Order.ShortAmount - Order.YesShortAmount
                              : r.figures == 1 ? Order.YesShortAmount
                                               : Order.ShortAmount;
        // An amount equal to the figure passes; the whole position can be closed in one order.
        if (Sell && Amount > longs)
            out.Shortfalls.push_back({QString::fromUtf8(r.sellText) + General(longs) + QLatin1Char(']')});
        if (Buy && Amount > shorts)
            out.Shortfalls.push_back({QString::fromUtf8(r.buyText) + General(shorts) + QLatin1Char(']')});
        break;
    }
    return out;
}

// Decides from the width and the visible names alone, touching no widget. Visible must be in
// screen order, because what moves down is taken from its end. Up to 1280 pixels, eight inputs
// send the last one to the second row and nine send the last two; above 1280, eight stay in one
// row and nine send one. With fewer than eight the plan keeps its defaults.
THorizontalPlan PlanHorizontalInputs(int ScreenWidth, const QStringList& Visible)
{
    THorizontalPlan p;
    const int count = int(Visible.size());
    if (ScreenWidth <= 1280) {
        if (count == 8) {
            p.SecondRow << Visible.back();
            p.Strip = 90;
        } else if (count == 9) {
            // the first input past the limit, the remark after it
            p.SecondRow << Visible.at(7) << Visible.at(8);
            p.Strip = 90;
        } else if (count > 9) {
            p.Strip = 90;
        }
        return p;
    }
    // On the wider screen eight inputs still share one row, and only the alignment flag changes;
    // the strip keeps its default height.
    if (count == 8)
        p.RightAligned = true;
    else if (count == 9) {
        p.SecondRow << Visible.back();
        p.Strip = 90;
    } else if (count > 9) {
        p.Strip = 90;
    }
    return p;
}

}  // namespace liteticket

// ---- layout ----------------------------------------------------------------------------------

namespace {

// Exchanges the cells of two widgets together with their spans. If either is not in the grid
// nothing is moved, so a ticket without one of the pair keeps its layout.
void SwapInGrid(QGridLayout* Grid, QWidget* A, QWidget* B)
{
    const int ia = Grid->indexOf(A), ib = Grid->indexOf(B);
    if (ia < 0 || ib < 0)
        return;
    int ra, ca, rsa, csa, rb, cb, rsb, csb;
    // Both positions have to be read before anything is removed: a removed widget has no position
    // any more, and the indexes of the items behind it shift.
    Grid->getItemPosition(ia, &ra, &ca, &rsa, &csa);
    Grid->getItemPosition(ib, &rb, &cb, &rsb, &csb);
    Grid->removeWidget(A);
    Grid->removeWidget(B);
    Grid->addWidget(A, rb, cb, rsb, csb);
    Grid->addWidget(B, ra, ca, rsa, csa);
}

}  // namespace

// A toggle, not a setter: a second call restores the first order. The callers therefore compare
// the setting with amountFirst_ before they call it.
void TfrmFutureLiteTicket::SwapPriceAndAmount()
{
    auto* grid = qobject_cast<QGridLayout*>(pnlMain->layout());
    // Without a grid amountFirst_ stays as it was too, so it keeps describing what is on screen.
    if (!grid)
        return;
    // The stepper and the market button follow the price, the stepper and the quick amounts
    // the amount.
    SwapInGrid(grid, edtEntrustPrice, edtEntrustAmount);
    SwapInGrid(grid, udPrice, udAmount);
    SwapInGrid(grid, MarketButton, pnlAmount);
    // Flipped once the cells are exchanged. The tab order below and CollectHorizontalInputs both
    // read it to know which entry comes first.
    amountFirst_ = !amountFirst_;
    // The entries' own places in the chain: the checks of what precedes an entry walk it.
    if (amountFirst_)
        QWidget::setTabOrder(edtEntrustAmount, edtEntrustPrice);
    else
        QWidget::setTabOrder(edtEntrustPrice, edtEntrustAmount);
}

// Applies the settings to an ordinary ticket; the other kinds are left alone. Running it again
// changes nothing more, because the swap is made only when the grid differs from the setting.
void TfrmFutureLiteTicket::ArrangeOrdinaryTicket()
{
    if (!Ordinary())
        return;
    // The setting alone does not hide the input: Valid.SpareFlag1 has to be set as well.
    const bool investHidden = General().chkInvestType && Valid.SpareFlag1;
    InvestType->setVisible(!investHidden);
    if ((General().bscInputOrder == 1) != amountFirst_)
        SwapPriceAndAmount();
    // Neither ordinary ticket shows its remark, whatever the setting says.
    bcdtRemark->hide();
}

// Brings an ordinary ticket in line with changed settings. The open/close picker is touched only
// if its setting differs from Before, while the input order is compared with amountFirst_, that is
// with what the grid really shows.
void TfrmFutureLiteTicket::Relayout(const RFuturesDealLite& Before)
{
    if (!Ordinary())
        return;
    if (Before.chkIntelligentKP != General().chkIntelligentKP) {
        // With the intelligent setting on, SplitOrder chooses between closing and opening, so the
        // picker and its lock have no part in the order and go out of sight.
        const bool shown = !General().chkIntelligentKP;
        OpenClosePicker->setVisible(shown);
        LockOpenClose->setVisible(shown && kind_ != TLiteTicketKind::Horizontal);
        // A picker that comes back needs its choices filled again and its place after the
        // direction in the tab chain.
        if (shown) {
            SetOpenCloseChoices();
            QWidget::setTabOrder(DirectionPicker, OpenClosePicker);
        }
    }
    if ((General().bscInputOrder == 1) != amountFirst_)
        SwapPriceAndAmount();
    bcdtRemark->hide();
    // Has to come last: the arrangement counts the inputs that are not hidden, so the visibility
    // changes above must be done.
    if (kind_ == TLiteTicketKind::Horizontal)
        ArrangeHorizontalInputs();
}

// Counts the inputs not hidden, in screen order, and appends the names of those past Limit to
// Overflow. A Limit of 0 therefore lists them all, which is how ArrangeHorizontalInputs uses it; a
// null Overflow gives the count alone.
int TfrmFutureLiteTicket::CollectHorizontalInputs(int Limit, QStringList* Overflow) const
{
    struct TInput {
        const char* name;
        const QWidget* w;
    };
    const TInput price{"EntrustPrice", edtEntrustPrice}, amount{"EntrustAmount", edtEntrustAmount};
    const TInput row[] = {{"InvestType", InvestType},    {"Fund", AccountPicker},         {"Asset", UnitPicker},
                          {"StockCode", ContractBox},    {"EntrustDir", DirectionPicker}, {"CloseType", OpenClosePicker},
                          amountFirst_ ? amount : price, amountFirst_ ? price : amount,   {"Remark", bcdtRemark}};
    int count = 0;
    for (const TInput& i : row) {
        // isHidden() asks for the widget's own state and not its parents', so the count is right
        // even before the ticket itself is on screen.
        if (!i.w || i.w->isHidden())
            continue;
        ++count;
        if (Overflow && count > Limit)
            *Overflow << QLatin1String(i.name);
    }
    return count;
}

// Takes the visible inputs, lets PlanHorizontalInputs decide, then moves widgets in two passes:
// everything home to row 0, then the overflow down to row 1. Starting from a full first row makes
// the result independent of the previous arrangement.
void TfrmFutureLiteTicket::ArrangeHorizontalInputs()
{
    if (kind_ != TLiteTicketKind::Horizontal)
        return;
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    // With no screen to ask, 1280 selects the narrow plan.
    const int width = shownOn ? shownOn->geometry().width() : 1280;
    QStringList visible;
    CollectHorizontalInputs(0, &visible);
    const liteticket::THorizontalPlan plan = liteticket::PlanHorizontalInputs(width, visible);
    auto* grid = qobject_cast<QGridLayout*>(pnlMain->layout());
    // Only the price, the amount and the remark can be moved. Another name gives null, and the
    // loop over the second row skips it.
    const auto widgetOf = [this](const QString& Name) -> QWidget* {
        if (Name == QLatin1String("EntrustPrice"))
            return edtEntrustPrice;
        if (Name == QLatin1String("EntrustAmount"))
            return edtEntrustAmount;
        if (Name == QLatin1String("Remark"))
            return bcdtRemark;
        return nullptr;
    };
    // The stepper of an input goes with it, two columns right (past its unit's room).
    const auto stepperOf = [this](QWidget* W) -> QWidget* {
        if (W == edtEntrustPrice)
            return udPrice;
        if (W == edtEntrustAmount)
            return udAmount;
        return nullptr;
    };
    // An input takes three columns: the entry, its unit and its stepper. Moving the entry alone
    // would leave the stepper behind beside an empty cell.
    const auto put = [&](QWidget* W, int Row, int Column) {
        grid->removeWidget(W);
        grid->addWidget(W, Row, Column);
        // Keeps room for the unit's label beside the entry, with 4 pixels to spare. The column
        // only ever widens here, so another input that shares it does not lose its room.
        if (auto* e = qobject_cast<TBcCustomEdit*>(W); e && e->UnitVisible() && e->UnitLabel())
            grid->setColumnMinimumWidth(Column + 1,
                                        qMax(grid->columnMinimumWidth(Column + 1), e->UnitLabel()->sizeHint().width() + 4));
        if (QWidget* s = stepperOf(W)) {
            grid->removeWidget(s);
            grid->addWidget(s, Row, Column + 2);
        }
    };
    // Every input back on the first row, then what overflows to the second from its left.
    if (grid) {
        for (QWidget* w : {static_cast<QWidget*>(edtEntrustPrice), static_cast<QWidget*>(edtEntrustAmount),
                           static_cast<QWidget*>(bcdtRemark)}) {
            const int i = grid->indexOf(w);
            int r, c, rs, cs;
            if (i < 0)
                continue;
            // Only what stands in row 1 is sent home. homeColumn_ gives the column it left;
            // without an entry there, it keeps its present column.
            grid->getItemPosition(i, &r, &c, &rs, &cs);
            if (r == 1)
                put(w, 0, homeColumn_.value(w, c));
        }
        // Counts in steps of three, one input with its unit and stepper. With nine inputs on a
        // narrow screen the eighth goes to column 0 and the remark to column 3.
        int column = 0;
        for (const QString& name : plan.SecondRow) {
            QWidget* w = widgetOf(name);
            const int i = w ? grid->indexOf(w) : -1;
            if (i < 0)
                continue;
            int r, c, rs, cs;
            grid->getItemPosition(i, &r, &c, &rs, &cs);
            // Noted before the move, since the grid forgets the old cell; the next arrangement
            // needs it to bring the input back.
            homeColumn_.insert(w, c);
            put(w, 1, column);
            column += 3;
        }
    }
    // Must be set before FitStrip, which computes the host's height from it.
    strip_ = plan.Strip;
    FitStrip();
    secondRow_ = plan.SecondRow;
    buttonsRight_ = plan.RightAligned;
}

// A strip wider than the desk scrolls sideways: the host's strip grows by the scroll bar, which
// would otherwise cover the lower row.
void TfrmFutureLiteTicket::FitStrip()
{
    // Applies only inside the horizontal desk; under another host the height is left to that host.
    auto* desk = qobject_cast<TfrmFuturesDealHorizontal*>(HostDesk());
    // A scroll area holds its content in a viewport, so the area is the grandparent of pnlMain,
    // not its parent.
    auto* area = pnlMain->parentWidget() ? qobject_cast<QScrollArea*>(pnlMain->parentWidget()->parentWidget()) : nullptr;
    if (!desk || !area)
        return;
    // The test uses the smallest width the content can shrink to. With a scroll bar 16 pixels
    // high, a strip of 90 becomes 106 when the content does not fit and returns to 90 when it
    // does.
    const bool sideways = pnlMain->minimumSizeHint().width() > area->width();
    desk->pnlSingle->setFixedHeight(strip_ + (sideways ? area->horizontalScrollBar()->sizeHint().height() : 0));
}

// ---- reset and first focus -------------------------------------------------------------------

void TfrmFutureLiteTicket::ShowPanelPlaceholders(bool All)
{
    if (!trend_)
        return;
    // ResetTicket passes as All whether the contract can be edited, so a ticket locked to its
    // contract gets the reduced reset and keeps its margin ratio row.
    ShowInfoPlaceholders(trend_, !All);
    // The margin ratio is the compact panel's own last row.
    if (All)
        trend_->SetInfoLabelItem(17, QStringLiteral("保证金比例"), 1, QColor(255, 0, 0), 0, QStringLiteral("——"));
}

// The reset of the type's condition: times back to the market's session, values emptied (a
// locked one where the plus-style ticket keeps it).
void TfrmFutureLiteTicket::ResetConditionFields()
{
    // The type decides which fields are reset: "2" has a begin time only, "3" a start and an end
    // time with a trigger, and "4" to "8" have value fields. Any other type changes nothing.
    const QString type = OrderType();
    const bool plus = kind_ == TLiteTicketKind::PlusStyleTwo;
    // A disabled picker keeps its time, and a null one is skipped because the kinds of ticket do
    // not share all fields.
    const auto at = [](TKwDateTimePicker* t, int HhMmSs) {
        if (t && t->isEnabled())
            t->setTime(TimeFromInt(HhMmSs));
    };
    // With OnlyFree a disabled edit keeps its value; without it the edit is emptied even when
    // disabled.
    const auto clear = [](TBcEdit* e, bool OnlyFree) {
        if (e && (!OnlyFree || e->isEnabled()))
            e->ClearValue(true);
    };
    const auto in = [&type](std::initializer_list<const char*> Keys) {
        return std::any_of(Keys.begin(), Keys.end(), [&type](const char* k) { return type == QLatin1String(k); });
    };
    if (type == QLatin1String("2"))
        at(dtmpBeginTime, openTime_);
    if (!in({"3", "4", "5", "6", "7", "8"}))
        return;
    // These two are emptied for each of the types "3" to "8", before the branches by type, and
    // only where they are not locked.
    if (plus) {
        clear(bcdt3, true);
        clear(bcdtZYTrigger, true);
    }
    if (type == QLatin1String("3")) {
        at(dtmpStartTime, openTime_);
        at(dtmpEndTime, closeTime_);
        if (!plus) {
            clear(bcdt3, false);
            clear(bcdtTriggerValue, false);
        } else if (bcdtTriggerPrice->isEnabled()) {
            clear(bcdtTriggerPrice, false);
        } else {
            // A locked trigger price is opened first, with its stepper and the button's caption,
            // so that all three agree again once the price is emptied.
            bcdtTriggerPrice->setEnabled(true);
            udTriggerPrice->setEnabled(true);
            clear(bcdtTriggerPrice, false);
            btnOtherLastPrice->setText(QStringLiteral("市价"));
        }
        return;
    }
    // Types "7" and "8" carry two groups of values, "4" to "6" one. The plus-style ticket adds the
    // second group to the first, whereas the other tickets use separate edits for the two cases.
    const bool both = in({"7", "8"});
    if (plus) {
        clear(bcdt7, true);
        clear(bcdtFloat, false);
        if (both) {
            clear(bcdtZSTrigger, false);
            clear(bcdt4, true);
            clear(edtZSTrigger, true);
        }
    } else if (!both) {
        for (TBcEdit* e : {bcdtZYT, bcdtZY, bcdtFloat, bcdtJW})
            clear(e, false);
    } else {
        for (TBcEdit* e : {bcdtZYTimes, bcdtZYOffset, bcdtZYJW, bcdtZSTimes, bcdtZSOffset, bcdtZSJW, bcdtZSFloat})
            clear(e, false);
    }
    // Last: each value emptied above wrote its label again.
    for (QLabel* l : {lblZYOffset, lblZSOffset, lblOffset})
        if (l && (plus || both || l == lblOffset))
            l->clear();
}

// Prepares the ticket for the next order; btnYesClick calls it after a successful send. The
// tickets that are not ordinary take a short path of their own and return early. In both paths the
// focus comes last, because its target depends on what is enabled by then.
void TfrmFutureLiteTicket::ResetTicket()
{
    // Ends a market order as well as emptying the price: entry and stepper are enabled again and
    // the caption returns to "市价".
    const auto clearPrice = [this] {
        edtEntrustPrice->setEnabled(true);
        udPrice->setEnabled(true);
        MarketButton->setText(QStringLiteral("市价"));
        edtEntrustPrice->ClearValue(true);
    };
    if (!Ordinary()) {
        const bool codeFree = ContractBox->isEnabled();
        if (codeFree)
            ContractBox->Clear();
        // A free price is just emptied; a disabled one also needs its stepper and caption put
        // back.
        if (edtEntrustPrice->isEnabled())
            edtEntrustPrice->ClearValue(true);
        else
            clearPrice();
        if (edtEntrustAmount->isEnabled())
            edtEntrustAmount->ClearValue(true);
        edtdeposit->SetValue(QStringLiteral("0.00"));
        ResetConditionFields();
        ShowPanelPlaceholders(codeFree);
        PricePad->SetEdit(nullptr);
        AmountPad->SetEdit(nullptr);
        FocusFirstFreeInput();
        return;
    }
    // Remembers whether the contract was really emptied, since a locked one stays and its quotes
    // should stay with it.
    bool cleared = false;
    // A locked contract keeps its code, but its validity is dropped all the same, so
    // StockCodeValid may be false while the box still shows a code.
    const auto clearContract = [&] {
        if (ContractBox->isEnabled()) {
            ContractBox->Clear();
            cleared = true;
        }
        ContractBox->ResetValidation();
        Valid.StockCodeValid = false;
    };
    if (kind_ == TLiteTicketKind::Single) {
        UnitPicker->ResetValidation();
        Valid.AssetValid = false;
    }
    // With a usable account the contract's validity is dropped even if the box is locked, because
    // the account may change next. With the account fixed, only a free contract box is reset; if
    // both are locked, StockCodeValid stays as it was.
    if (Usable(AccountPicker))
        clearContract();
    else if (ContractBox->isEnabled())
        clearContract();
    if (OpenClosePicker->isEnabled())
        OpenClosePicker->SetValue(QStringLiteral("K"));
    if (kind_ == TLiteTicketKind::Single) {
        // This setting lets a market order outlive the reset, so entry, stepper and caption are
        // then left as they are.
        const bool keepMarket = General().chkNotResetPriceType;
        if (!keepMarket) {
            edtEntrustPrice->setEnabled(true);
            udPrice->setEnabled(true);
            MarketButton->setText(QStringLiteral("市价"));
        }
        // The caption names the mode the button leads to, not the present one: "限价" on it means
        // that a market order is in force.
        const bool marketOrder = MarketButton->text() == u"限价";
        // The price is left alone in one case: a kept market order whose price is already zero. A
        // kept market order showing another figure is still emptied.
        if (!(keepMarket && marketOrder && FloatEqual(edtEntrustPrice->GetAsFloat(), 0)))
            edtEntrustPrice->ClearValue(true);
    } else {
        clearPrice();
    }
    edtEntrustPrice->ResetValidation();
    edtEntrustAmount->ClearValue(true);
    edtEntrustAmount->ResetValidation();
    Valid.PriceTypeValid = false;
    Valid.SpareFlag3 = false;
    edtdeposit->SetValue(QStringLiteral("0.00"));
    bcdtRemark->ClearValue(true);
    // The horizontal ticket shows its figures in edits of its own, and these are emptied where the
    // other tickets reset the trend panel. An edit may be null.
    if (kind_ == TLiteTicketKind::Horizontal) {
        Order.ReportCode.clear();
        for (TBcEdit* e : {bcdtCanUseBalance, bcdtCanUseAmount, bcdtLongAmount, bcdtShortAmount, bcdtUpPrice, bcdtDownPrice})
            if (e)
                e->ClearValue(true);
    } else {
        ShowPanelPlaceholders(ContractBox->isEnabled());
    }
    PricePad->SetEdit(nullptr);
    AmountPad->SetEdit(nullptr);
    if (kind_ == TLiteTicketKind::Single && cleared && General().chkClearHQ && trend_)
        trend_->ClearTrend();
    if (MarketButton->isHidden())
        MarketButton->show();
    // btnCheckRiskClick reuses a split that is not empty, so one left here would put the previous
    // order's items on trial.
    splitOrders_.clear();
    FocusFirstFreeInput();
}

// Goes through the inputs in the order they are filled in and stops at the first that can be used.
// Besides the reset, btnYesClick calls it after a failed send, with the typed values still in
// place.
void TfrmFutureLiteTicket::FocusFirstFreeInput()
{
    // The framework's controls are asked through their own SetFocus; a widget of neither type,
    // such as a radio button, gets Qt's setFocus.
    const auto focus = [](QWidget* w) {
        // A control that cannot take the focus keeps it where it was.
        if (auto* b = qobject_cast<TBaseControl*>(w))
            b->SetFocus();
        else if (auto* c = qobject_cast<TBcStockCode*>(w))
            c->SetFocus();
        else
            w->setFocus();
    };
    if (Ordinary() && Usable(InvestType))
        return focus(InvestType);
    if (Usable(AccountPicker))
        return focus(AccountPicker);
    if (Usable(UnitPicker))
        return focus(UnitPicker);
    if (ContractBox->isEnabled())
        return focus(ContractBox);
    if (kind_ != TLiteTicketKind::Horizontal && BuyRadio && Usable(BuyRadio))
        return focus(BuyRadio);
    // The horizontal ticket asks only whether the direction is enabled; the others also need it
    // visible, as they may offer radio buttons instead.
    if (kind_ == TLiteTicketKind::Horizontal ? DirectionPicker->isEnabled() : Usable(DirectionPicker))
        return focus(DirectionPicker);
    if (Usable(OpenClosePicker))
        return focus(OpenClosePicker);
    // For these tickets the price comes first, and a disabled price, as in a market order, passes
    // the focus to the amount.
    if (!Ordinary())
        return edtEntrustPrice->isEnabled() ? edtEntrustPrice->SetFocus() : edtEntrustAmount->SetFocus();
    // A value other than 0 or 1 leaves the focus where it is.
    if (General().bscInputOrder == 0)
        edtEntrustPrice->SetFocus();
    else if (General().bscInputOrder == 1)
        edtEntrustAmount->SetFocus();
}

// ---- "确定" -----------------------------------------------------------------------------------

void TfrmFutureLiteTicket::SplitSmartOrder()
{
    // Splits by the closable amounts Order holds at this moment. SubmitOrdinaryOrder loads them
    // again later and holds the finished items against the new figures.
    splitOrders_ = liteticket::SplitOrder(DirectionCode(), edtEntrustAmount->GetAsFloat(), Order.LongAmount,
                                          Order.ShortAmount, Order.MarketNo, OpenClose().chkPCSet2, OpenClose().chkPreToday);
}

// Stops at the first item that is refused, after telling the user why. It also fills in Balance
// and Deposit, which the risk trial and the send both read, so it must run between the split and
// these two.
bool TfrmFutureLiteTicket::CheckSplitItems()
{
    // For price type "1" the typed price is not used, and the last price values the order instead.
    const double price = Order.PriceType == QLatin1String("1") ? Order.LastPrice : edtEntrustPrice->GetAsFloat();
    for (liteticket::TSplitItem& i : splitOrders_) {
        QString message;
        if (!orders::CheckStockTradeRights(Order.CombiId, Order.InterCode, i.Letter, message, QStringLiteral("1"))) {
            ShowTicketMessage(message);
            return false;
        }
        if (i.Amount >= kMaxAmount) {
            ShowTicketMessage(QStringLiteral("委托数量不能大于等于") + FormatFloatMask(kMaxAmount, u"000,000,000,000") +
                              QStringLiteral("。"));
            return false;
        }
        // No unit yet (no direction was checked): nothing to divide by.
        if (Order.AmountUnit > 0 && qint64(i.Amount) % Order.AmountUnit != 0) {
            ShowTicketMessage(QStringLiteral("委托数量必须为最小买卖单位(") + QString::number(Order.AmountUnit) +
                              QStringLiteral(")的整数倍。"));
            return false;
        }
        const QString maxima = liteticket::MaximaRefusal(Order.PriceType, i.Letter, int(i.Amount), Order);
        if (!maxima.isEmpty()) {
            ShowTicketMessage(maxima);
            return false;
        }
        // At a price of 4000, amount 2, multiplier 300 and ratio 0.12, the balance is 2,400,000
        // and the deposit 288,000.
        i.Balance = price * i.Amount * Order.Multiplier;
        i.Deposit = i.Balance * Order.DepositRatio;
    }
    return true;
}

// Runs the steps in a fixed order: split and item checks, the risk trial if the setting asks for
// it, then the send. A refusal on the way returns at once and keeps what was typed.
void TfrmFutureLiteTicket::btnYesClick()
{
    // A press while a send waits is not a second order.
    if (sending_)
        return;
    if (!Ordinary()) {
        EnhancedYesClick();
        return;
    }
    // Tied to the scope so that every return, and an exception too, releases the button and
    // sending_; otherwise one refused order would lock the ticket.
    struct TSending {
        TfrmFutureLiteTicket* t;
        explicit TSending(TfrmFutureLiteTicket* T) : t(T)
        {
            t->sending_ = true;
            t->btnYes->setEnabled(false);
        }
        ~TSending()
        {
            t->sending_ = false;
            t->btnYes->setEnabled(true);
        }
    } guard(this);
    (General().bscInputOrder == 1 ? edtEntrustPrice : edtEntrustAmount)->ResetValidation();
    const bool intelligent = General().chkIntelligentKP;
    if (intelligent) {
        SplitSmartOrder();
        // Without a side there is nothing to split: said now rather than by a failed send.
        if (splitOrders_.empty()) {
            ShowTicketMessage(QStringLiteral("请输入买卖方向。"));
            return;
        }
        if (!CheckSplitItems())
            return;
        // Makes ShowSplitRiskAnswer keep quiet about a passed trial, since the send follows
        // without a further click.
        trialFromConfirm_ = true;
    }
    // Must be set before the trial and the send: the single order takes its letter from here,
    // while split items carry their own.
    Order.EntrustDirection = GetDirectionLetter();
    litesupport::TWaitCursor wait;
    if (General().chkRisk) {
        if (intelligent) {
            RunSplitRiskTrial();
            if (riskAnswer_ == 1)
                return;
        } else if (!RunOrderRiskTrial(false)) {
            return;
        }
    }
    // Fields are emptied only when the send succeeded; after a failure the user can correct the
    // order and press again.
    if (SubmitOrdinaryOrder()) {
        ResetTicket();
        if (kind_ == TLiteTicketKind::Horizontal) {
            if (auto* h = static_cast<TfrmFutureSingleHorizontal*>(this); h->OnEntrustSent)
                h->OnEntrustSent();
        } else if (DeskHosted) {
            if (TfrmFuturesDealLiteDesk* desk = TfrmFuturesDealLiteDesk::HostOf(this))
                desk->ShowEntrustPage();
        }
    } else {
        FocusFirstFreeInput();
    }
}

// Asks about one shortfall at a time and ends at the first that is not accepted. Both wordings are
// handed over, the question and the plain statement, as ActOnFailedEntryCheck decides how to act.
// An empty list lets the order pass.
bool TfrmFutureLiteTicket::ActOnShortfalls(const std::vector<liteticket::TShortfall>& Found)
{
    for (const liteticket::TShortfall& s : Found) {
        const bool go = s.Margin ? ActOnFailedEntryCheck(QStringLiteral("可用保证金不足，是否继续下达？"),
                                                         QStringLiteral("可用保证金不足。"))
                                 : ActOnFailedEntryCheck(s.Head + QStringLiteral("。是否继续下达？"),
                                                         s.Head + QStringLiteral("。"));
        if (!go)
            return false;
    }
    return true;
}

// Settles closeTypeCode_ for a single order and checks the position behind it. Outside market "3"
// there is nothing to tell apart: the code is "0", and Shortfalls has already compared the
// amounts.
bool TfrmFutureLiteTicket::CheckClosableByDay()
{
    if (Order.MarketNo != QLatin1String("3")) {
        closeTypeCode_ = QStringLiteral("0");
        return true;
    }
    bool sell = false, buy = false;
    if (kind_ == TLiteTicketKind::Horizontal) {
        sell = DirectionPicker->GetValue() == QLatin1String("2");
        buy = DirectionPicker->GetValue() == QLatin1String("1");
    } else {
        // On these tickets the side may come from radio buttons or from the picker, and a control
        // out of sight does not count, even if it still holds a choice.
        const bool picker = Usable(DirectionPicker);
        sell = (SaleRadio && SaleRadio->isChecked() && SaleRadio->isVisible()) ||
               (picker && DirectionPicker->GetValue() == QLatin1String("2"));
        buy = (BuyRadio && BuyRadio->isChecked() && BuyRadio->isVisible()) ||
              (picker && DirectionPicker->GetValue() == QLatin1String("1"));
    }
    // The present code goes in as Current, so it survives when no row fits the settings and the
    // key.
    const liteticket::TByDay d = liteticket::ClosableByDay(OpenClose().chkPCSet2, OpenClose().chkPreToday,
                                                           OpenClosePicker->GetValue(), sell, buy,
                                                           edtEntrustAmount->GetAsFloat(), Order, closeTypeCode_);
    closeTypeCode_ = d.CloseType;
    return ActOnShortfalls(d.Shortfalls);
}

// Refreshes quote, margin and closable amounts, lets the user decide on shortfalls, builds the
// records and sends them. It returns true only when the send answers 0; a failed load, a declined
// question or an amount of zero ends it before anything is sent.
bool TfrmFutureLiteTicket::SubmitOrdinaryOrder()
{
    TFutureQuoteRecord quote{};
    // If there is no snapshot, PriceCache keeps its earlier prices, and the last price below comes
    // from them.
    if (GetFutureQuoteSnapshot(Order.MarketNo, Order.ReportCode, quote))
        CopyQuotePrices(quote, PriceCache);
    Order.LastPrice = PriceCache[5];
    const double price = edtEntrustPrice->GetAsFloat();
    const double amount = edtEntrustAmount->GetAsFloat();
    Order.ContractValue = (Order.PriceType == QLatin1String("1") ? Order.LastPrice : price) * amount * Order.Multiplier;
    Order.Deposit = Order.ContractValue * Order.DepositRatio;
    // Both loads must succeed before the shortfall checks, which compare against their figures.
    // When the first fails the second is not tried.
    if (!LoadFutureCanUseBalance(Order, PriceCache[5]) || !LoadFutureCanUseAmount(Order))
        return false;
    if (kind_ == TLiteTicketKind::Single && trend_)
        ShowFutureMarginInfo(Order, trend_);
    const bool intelligent = General().chkIntelligentKP;
    if (intelligent) {
        // Items are judged one by one with their own deposits, and closes are checked here on
        // every market, since the split does not go through CheckClosableByDay.
        for (const liteticket::TSplitItem& i : splitOrders_)
            if (!ActOnShortfalls(liteticket::Shortfalls(i.Letter, i.Amount, Order, i.Deposit, true)))
                return false;
    } else {
        // On market "3" the close is judged by day in CheckClosableByDay instead, which avoids
        // asking twice. That call is needed on the other markets too, as it sets the
        // closeTypeCode_ sent below.
        const bool closeChecked = Order.MarketNo != QLatin1String("3");
        if (!ActOnShortfalls(liteticket::Shortfalls(Order.EntrustDirection, amount, Order, Order.Deposit, closeChecked)) ||
            !CheckClosableByDay())
            return false;
    }

    QString operatorNo, mac, ip;
    GetOperatorNo(operatorNo);
    GetMac(mac);
    GetIP(ip);
    const QString launch = kind_ == TLiteTicketKind::Horizontal || LaunchFlag.isEmpty() ? QStringLiteral("F") : LaunchFlag;
    // A remark out of sight is sent as empty, whatever the edit still holds.
    const QString remark = bcdtRemark->isVisible() ? bcdtRemark->GetValue() : QString();
    // Owns the records until the send returns; the second list only lends their pointers. The
    // records do not move when the vector grows, so those pointers stay valid.
    std::vector<std::unique_ptr<orders::TFUTURE_ENTRUST>> owned;
    std::vector<orders::TFUTURE_ENTRUST*> records;
    // Adds one record and reports whether its amount is above zero. A refused record is already in
    // the list, but that does no harm, since the caller then returns without sending.
    const auto record = [&](const QString& Letter, qint64 Amount, double Balance, double Deposit, const QString& Close) {
        auto e = std::make_unique<orders::TFUTURE_ENTRUST>();
        e->l_fund_id = Order.FundId;
        e->l_asset_id = Order.AssetId;
        e->l_basecombi_id = Order.CombiId;
        e->c_invest_type = Order.InvestType;
        e->c_market_no = Order.MarketNo;
        e->vc_stockholder_id = Order.StockholderId;
        e->vc_report_seat = Order.ReportSeat;
        e->vc_report_code = Order.ReportCode;
        e->l_operator_no = operatorNo.toInt();
        e->vc_inter_code = Order.InterCode;
        e->c_entrust_direction = Letter;
        e->c_price_type = Order.PriceType;
        e->en_entrust_price = price;
        e->en_future_deposit = Deposit;
        e->en_future_balance = Balance;
        e->l_entrust_amount = int(Amount);
        e->c_launch_flag = launch;
        e->vc_mac = mac;
        e->vc_ip_address = ip;
        e->judgerisk = 1;
        e->c_close_type = Close;
        e->vc_remark = remark;
        records.push_back(e.get());
        owned.push_back(std::move(e));
        // The amount arrives as a whole number, so a split item of 0.5 is 0 here and is refused.
        if (Amount > 0)
            return true;
        ShowTicketMessage(QStringLiteral("委托数量必须大于零。"));
        return false;
    };
    if (intelligent) {
        for (const liteticket::TSplitItem& i : splitOrders_)
            if (!record(i.Letter, qint64(i.Amount), i.Balance, i.Deposit, i.CloseType))
                return false;
    } else if (!record(Order.EntrustDirection, edtEntrustAmount->GetAsInteger(), Order.ContractValue, Order.Deposit,
                       closeTypeCode_)) {
        return false;
    }
    // The smart send: the back office may answer a close with more parts than were sent.
    return ConfirmSmartEntrust(Order, records, OpenClose().chkKPCSecond, OpenClose().chkKPCSuccess, General().chkMoneyUnit,
                               PriceUnit()) == 0;
}

// ---- risk trials -----------------------------------------------------------------------------

namespace {

// Fills one trial record from the order; letter, amount and price are passed in because a split
// item has its own. Both callers give the deposit as Balance. The caller owns the result and must
// keep it until its trial call returns.
std::unique_ptr<orders::IN_RISK> TrialRecord(const orders::TFutureEntrust& Order, const QString& Letter, double Amount,
                                             double Price, double Balance)
{
    QString operatorNo, companyNo;
    GetOperatorNo(operatorNo);
    GetCompanyNo(companyNo);
    auto r = std::make_unique<orders::IN_RISK>();
    r->c_preinstruction_flag = QStringLiteral("0");
    r->l_fund_id = Order.FundId;
    r->l_asset_id = Order.AssetId;
    r->l_basecombi_id = Order.CombiId;
    r->vc_inter_code = Order.InterCode;
    r->c_entrust_direction = Letter;
    r->l_amount = Amount;
    r->en_price = Price;
    r->en_balance = Balance;
    r->vc_other_inter_code = r->c_risk_influence_flag = r->c_businflag = QStringLiteral("0");
    r->vc_stockholder_id = QStringLiteral(" ");
    r->l_operator_no = operatorNo.trimmed().toInt();
    r->l_company_no = companyNo.trimmed().toInt();
    // One call sets both dates, so they cannot differ.
    r->l_currency_date = r->l_backcurrency_date = orders::GetServerDateNum();
    r->c_busin_class = r->c_risk_type = r->c_launch_flag = QStringLiteral("1");
    r->c_invest_type = Order.InvestType;
    return r;
}

}  // namespace

// Tries the risk without sending. For a split order trialFromConfirm_ is cleared first, so that a
// pass is reported to the user too.
void TfrmFutureLiteTicket::btnCheckRiskClick()
{
    if (!General().chkIntelligentKP) {
        RunOrderRiskTrial(true);
        return;
    }
    trialFromConfirm_ = false;
    if (splitOrders_.empty())
        SplitSmartOrder();
    RunSplitRiskTrial();
}

// Returns whether the send may go on. With ShowPass, as from the risk button, a pass is announced
// and the result is always true; otherwise an answer of 1 stops the send and any other lets it
// continue.
bool TfrmFutureLiteTicket::RunOrderRiskTrial(bool ShowPass)
{
    const QString typed = edtEntrustAmount->GetValue().trimmed();
    // Without an amount there is nothing to try, and the amount check before the send still
    // catches it.
    if (typed.isEmpty() || FloatEqual(edtEntrustAmount->GetAsFloat(), 0))
        return true;
    try {
        const std::unique_ptr<orders::IN_RISK> r = TrialRecord(Order, Order.EntrustDirection, edtEntrustAmount->GetAsFloat(),
                                                               edtEntrustPrice->GetAsFloat(), Order.Deposit);
        const int answer = orders::CallRiskTrial(r.get(), 0, ShowPass ? 1 : 0);
        if (ShowPass) {
            if (answer == 0)
                ShowTicketMessage(QStringLiteral("试算风险通过。"));
            return true;
        }
        return answer != 1;
    } catch (const std::exception& e) {
        // The back office judges the order again: a trial that breaks lets the send go on.
        riskError_ = QString::fromUtf8(e.what());
        if (!riskError_.isEmpty())
            ShowInfoBox(riskError_, QStringLiteral("提示"));
        return true;
    }
}

// Tries all split items together. The outcome is left in riskHits_ and riskResult_, and the notice
// comes through event(), so the results of an earlier trial are cleared first.
void TfrmFutureLiteTicket::RunSplitRiskTrial()
{
    riskHits_.clear();
    riskChosen_.clear();
    riskAnswer_ = 0;
    try {
        std::vector<std::unique_ptr<orders::IN_RISK>> owned;
        std::vector<orders::IN_RISK*> records;
        for (const liteticket::TSplitItem& i : splitOrders_) {
            // Items of zero are left out and the others are still tried.
            if (FloatEqual(i.Amount, 0))
                continue;
            owned.push_back(TrialRecord(Order, i.Letter, i.Amount, edtEntrustPrice->GetAsFloat(), i.Deposit));
            records.push_back(owned.back().get());
        }
        orders::RunTotalRiskAndNotify(this, WindowMessageType(kRiskMessage), 4, records, riskHits_, riskResult_, 2, 2);
    } catch (const std::exception& e) {
        riskError_ = QString::fromUtf8(e.what());
        // Posted, so the error box opens from the event loop after this method has returned. Qt
        // takes over the event and deletes it, hence the bare new.
        QApplication::postEvent(this, new orders::TRiskNotifyEvent(WindowMessageType(kRiskMessage), 10));
    }
}

// Clears riskAnswered_ as it goes, so one answer is shown once. Result 0 is a pass, announced only
// for the risk button; another result opens the list of hits, whose return value is kept in
// riskAnswer_, where btnYesClick takes 1 as a stop.
void TfrmFutureLiteTicket::ShowSplitRiskAnswer()
{
    if (!riskAnswered_)
        return;
    riskAnswered_ = false;
    if (riskResult_ == 0) {
        if (!trialFromConfirm_)
            ShowMessageBox(QStringLiteral("试算风险通过,可以进行委托"), QStringLiteral("提示"));
        return;
    }
    riskAnswer_ = orders::ShowRiskJudgeList(riskChosen_, riskHits_, 1, trialFromConfirm_ ? 0 : 1);
}

// Receives the trial's notices; other events go to the base form. The type is compared before the
// cast, which relies on this type being used for TRiskNotifyEvent objects only.
bool TfrmFutureLiteTicket::event(QEvent* e)
{
    if (e->type() != WindowMessageType(kRiskMessage))
        return TKwForm::event(e);
    const auto* m = static_cast<orders::TRiskNotifyEvent*>(e);
    // 4 announces a finished trial and 10 a broken one, whose text RunSplitRiskTrial stored in
    // riskError_ before posting. Another value is taken as handled without any effect.
    if (m->WParam == 4) {
        riskAnswered_ = true;
        ShowSplitRiskAnswer();
    } else if (m->WParam == 10 && !riskError_.isEmpty()) {
        ShowInfoBox(riskError_, QStringLiteral("提示"));
    }
    return true;
}

}  // namespace futures
