// The enhanced tickets' order types over lina's demo desk: which condition fields each type shows
// in which order and under which caption, the presets they take from her settings, the checks
// of the condition values, times and floating stops, and the keys of the condition entries.

#include "framework/data/common/kwpublic.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwradiobutton.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "futures/lite/desk/tests/liteticketdesk.h"
#include "futures/lite/tickets/futureliteticket.h"
#include "futures/services/kwkeypad.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTime>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace futures;
using liteticket::TConditionRole;

// ---- rules without a form --------------------------------------------------------------------

TEST(LiteEnhancedRules, StopPriceKindsAndTheItemAStoredKindChooses)
{
    // The list depends on both the letter and the market. "V" leads with the ask and "X" with the
    // bid, and market "3" lacks the market price that "4" has. "Y" gets no list at all. The same
    // kind can therefore sit at different positions, which the table below relies on.
    EXPECT_EQ(liteticket::StopPriceKinds(QStringLiteral("V"), QStringLiteral("4")).join(QLatin1Char(',')),
              QStringLiteral("卖一价,最新价,市价,触发价"));
    EXPECT_EQ(liteticket::StopPriceKinds(QStringLiteral("X"), QStringLiteral("3")).join(QLatin1Char(',')),
              QStringLiteral("买一价,最新价,触发价"));
    EXPECT_TRUE(liteticket::StopPriceKinds(QStringLiteral("Y"), QStringLiteral("4")).isEmpty());
    // "触发价" is item 3 in the four-item list of market "4" but item 2 in the three-item list of
    // "3". A quote that the letter's list lacks, such as "买一价" under "V", gives -1. "市价" on market
    // "3" is the exception: it falls back to item 1, the last price, for both letters.
    const struct {
        const char *stored, *letter, *market;
        int item, ticks;  // ticks: -1 untouched, 0 off, 1 on
    } cases[] = {{"最新价", "V", "4", 1, -1}, {"触发价", "V", "4", 3, -1},  {"触发价", "V", "3", 2, -1},
                 {"卖一价", "V", "4", 0, -1}, {"买一价", "V", "4", -1, -1}, {"买一价", "X", "3", 0, -1},
                 {"市价", "V", "4", 2, 0},    {"市价", "V", "3", 1, 1},     {"市价", "X", "4", 2, -1},
                 {"市价", "X", "3", 1, -1},   {"", "V", "4", -1, -1}};
    for (const auto& c : cases) {
        // Starts at a value that no row expects, so the call has to write ticks itself. Even
        // "untouched" is an answer it must give, as -1, and a skipped write would show up as 7.
        int ticks = 7;
        EXPECT_EQ(liteticket::StopPriceKindIndex(QString::fromUtf8(c.stored), QLatin1String(c.letter),
                                                 QLatin1String(c.market), &ticks),
                  c.item)
            << c.stored << c.letter << c.market;
        EXPECT_EQ(ticks, c.ticks) << c.stored << c.letter << c.market;
    }
    // An unknown trigger kind falls back to item 0 here, whereas StopPriceKindIndex answers -1 for
    // a kind it can't place.
    EXPECT_EQ(liteticket::TriggerKindIndex(QStringLiteral("卖一价")), 2);
    EXPECT_EQ(liteticket::TriggerKindIndex(QStringLiteral("买一价")), 1);
    EXPECT_EQ(liteticket::TriggerKindIndex(QStringLiteral("别的")), 0);
}

TEST(LiteEnhancedRules, QuoteConditionOrderPrice)
{
    TFuturePriceCache cache{};
    cache[3] = 3502;  // ask
    cache[4] = 3498;  // bid
    cache[5] = 3500;  // last
    cache[8] = 3450;  // reference
    // A cache without ask, bid or last, where just the reference price is filled. It drives the
    // fallback row: a last price of 0 yields the plain reference 3450, and the 2 ticks are not
    // added to it.
    TFuturePriceCache empty{};
    empty[8] = 3450;
    // "V" and "Y" add the ticks, "X" and "W" take them off. The last price 3500 under "V" with 2
    // ticks of 0.2 gives 3500.4, the bid 3498 under "X" with 1 tick gives 3497, and a trigger of
    // 4000 gives 3999 for "W" but 4001 for "Y". The market price and an empty kind yield no price.
    const struct {
        const char *kind, *letter;
        int ticks;
        double tick;
        bool zero;
        double trigger, price;
        bool priced;
    } cases[] = {{"最新价", "V", 2, 0.2, false, 0, 3500.4, true}, {"最新价", "V", 2, 0.2, true, 0, 3450, true},
                 {"买一价", "X", 1, 1, false, 0, 3497, true},     {"卖一价", "Y", 3, 1, false, 0, 3505, true},
                 {"触发价", "W", 1, 1, false, 4000, 3999, true},  {"触发价", "Y", 1, 1, false, 4000, 4001, true},
                 {"市价", "V", 1, 1, false, 0, 0, false},         {"", "V", 1, 1, false, 0, 0, false}};
    for (const auto& c : cases) {
        // Set to the opposite of the expected answer, so a call that leaves the flag unwritten
        // fails in each row.
        bool priced = !c.priced;
        const double p = liteticket::QuoteConditionPrice(QString::fromUtf8(c.kind), QLatin1String(c.letter), c.ticks, c.tick,
                                                         c.zero ? empty : cache, c.trigger, priced);
        EXPECT_EQ(priced, c.priced) << c.kind << c.letter;
        // An unpriced row is judged by its flag alone; the number returned with it is left open.
        if (c.priced) {
            EXPECT_NEAR(p, c.price, 1e-9) << c.kind << c.letter;
        }
    }
}

TEST(LiteEnhancedRules, ConditionValuesBySideRoleAndTick)
{
    // Short names keep the table readable. "no" is the role without a profit or stop meaning, for
    // which the side and tick tests are skipped.
    const auto tp = TConditionRole::TakeProfit, sl = TConditionRole::StopLoss, no = TConditionRole::None;
    // Each row goes in with an order price of 3500. The side test is strict: on the buy side a
    // profit of 3500 is refused and 3501 passes. A value of 0 counts as empty and returns the
    // caller's own text. The tick test needs a whole multiple, so 3500.3 / 0.2 = 17501.5 fails
    // while -0.4, which is -2 ticks, passes. The row 1000000000.5 uses a tick of 0.5 so that it is
    // a whole multiple and the limit alone refuses it.
    const struct {
        TConditionRole role;
        double value, tick;
        bool side, buy, sell;
        const char* text;
        bool notice;
    } cases[] = {
        {tp, 0, 1, true, true, false, "空", false},
        {tp, 3500, 1, true, true, false, "止盈触发价格需要大于委托价格。", false},
        {tp, 3501, 1, true, true, false, "", false},
        {sl, 3500, 1, true, true, false, "止损触发价格需要小于委托价格。", false},
        {tp, 3501, 1, true, false, true, "止盈触发价格需要小于委托价格。", false},
        {sl, 3499, 1, true, false, true, "止损触发价格需要大于委托价格。", false},
        {sl, 3501, 1, true, false, true, "", false},
        // without a side, or with the side test off, a wrong side passes
        {tp, 3400, 1, true, false, false, "", false},
        {tp, 3400, 1, false, true, false, "", false},
        {tp, 3500.3, 0.2, false, true, false, "止盈触发价格必须是最小价差(0.200)的整数倍。", true},
        {sl, -0.3, 0.2, false, true, false, "止损触发价格必须是最小价差(0.200)的整数倍。", true},
        {sl, -0.4, 0.2, false, true, false, "", false},
        {tp, 1000000000, 1, false, true, false, "", false},
        {tp, 1000000000.5, 0.5, false, true, false, "止盈触发需要小于等于1,000,000,000。", false},
        {sl, 1000000001, 1, false, true, false, "止损触发需要小于等于1,000,000,000。", false},
        // a zero tick is refused, never divided by
        {tp, 3500, 0, false, true, false, "当前合约的最小价差为0， 无法下达委托", false},
        // only the empty test without a role
        {no, 3500.3, 0.2, true, true, false, "", false},
        {no, 0, 0.2, true, true, false, "空", false},
    };
    for (const auto& c : cases) {
        const liteticket::TRefusal r = liteticket::ConditionValueRefusal(c.role, QStringLiteral("空"), c.value, c.tick,
                                                                         c.side, c.buy, c.sell, 3500);
        // Compares the text up to the first carriage return, so whatever the refusal says on
        // further lines is not pinned here.
        EXPECT_EQ(r.Text.section(QLatin1Char('\r'), 0, 0), QString::fromUtf8(c.text)) << c.value << " / " << c.tick;
        // Notice is set just for the refusals about the tick multiple; the side, limit, empty and
        // zero-tick refusals leave it false.
        EXPECT_EQ(r.Notice, c.notice) << c.value;
    }
    // A floating stop may be 0, even when the tick is 0, so the zero value has to be accepted
    // before the tick is looked at. With a nonzero value a zero tick is refused. 0.3 / 0.2 = 1.5
    // ticks fails, 0.4 / 0.2 = 2 passes.
    const struct {
        double value, tick;
        const char* text;
    } floats[] = {{0, 0.2, ""},
                  {0, 0, ""},
                  {0.4, 0.2, ""},
                  {0.3, 0.2, "浮动止损必须是最小价差(0.200)的整数倍。"},
                  {1000000001, 1, "浮动止损需要小于等于1,000,000,000。"},
                  {2, 0, "当前合约的最小价差为0， 无法下达委托"}};
    for (const auto& f : floats)
        EXPECT_EQ(liteticket::FloatStopRefusal(f.value, f.tick).Text.section(QLatin1Char('\r'), 0, 0),
                  QString::fromUtf8(f.text))
            << f.value;
}

TEST(LiteEnhancedRules, DifferenceLabelsAndStepKeys)
{
    // With offset off the value is a price and the label shows its distance from the order price:
    // 3520.4 - 3500 = 20.4, and 3480 against 3500 gives 20 without a sign. With offset on the
    // value is a distance and the label shows the resulting price: "V" adds it for a profit and
    // subtracts it for a stop, "X" does the reverse. Without a role that price is 0.
    const struct {
        bool offset;
        TConditionRole role;
        const char* letter;
        double value, price, tick;
        const char* text;
    } labels[] = {{false, TConditionRole::TakeProfit, "V", 3520.4, 3500, 0.2, "价差:20.4"},
                  {false, TConditionRole::StopLoss, "X", 3480, 3500, 1, "价差:20"},
                  {true, TConditionRole::TakeProfit, "V", 20, 3500, 1, "绝对:3,520元"},
                  {true, TConditionRole::StopLoss, "V", 20, 3500, 1, "绝对:3,480元"},
                  {true, TConditionRole::TakeProfit, "X", 20, 3500, 1, "绝对:3,480元"},
                  {true, TConditionRole::StopLoss, "X", 20, 3500, 1, "绝对:3,520元"},
                  {true, TConditionRole::None, "V", 20, 3500, 1, "绝对:0元"}};
    for (const auto& l : labels)
        EXPECT_EQ(liteticket::DifferenceText(l.offset, l.role, QLatin1String(l.letter), l.value, l.price, l.tick,
                                             QStringLiteral("元")),
                  QString::fromUtf8(l.text))
            << l.text;
    // Modifiers count as well as keys. "=" steps up just with Shift, where many keyboards have
    // their plus sign, while "-" works plain or on the keypad. Adding Control to Shift and plus
    // turns the step off, which leaves such shortcuts alone.
    const struct {
        int key;
        Qt::KeyboardModifiers shift;
        int step;
    } keys[] = {{Qt::Key_PageUp, Qt::NoModifier, 1},
                {Qt::Key_Plus, Qt::KeypadModifier, 1},
                {Qt::Key_Plus, Qt::ShiftModifier, 1},
                {Qt::Key_Equal, Qt::ShiftModifier, 1},
                {Qt::Key_Plus, Qt::ShiftModifier | Qt::ControlModifier, 0},
                {Qt::Key_Equal, Qt::NoModifier, 0},
                {Qt::Key_PageDown, Qt::NoModifier, -1},
                {Qt::Key_Minus, Qt::KeypadModifier, -1},
                {Qt::Key_Minus, Qt::NoModifier, -1},
                {Qt::Key_A, Qt::NoModifier, 0}};
    for (const auto& k : keys)
        EXPECT_EQ(liteticket::StepKey(k.key, k.shift), k.step) << k.key << " " << int(k.shift);
}

// ---- the tickets -----------------------------------------------------------------------------

class LiteEnhanced : public LiteTicket {
protected:
    void Setting(const char* Key, const char* Value)
    {
        // The row replaces a seeded one with the same key, so a test can override a preset as well
        // as add one. The tests store their settings before they open a ticket, and a ticket
        // opened earlier is not promised to notice a change.
        Exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                            "(3, 'FutureEntrsut_Param', '%1', '%2')")
                 .arg(QLatin1String(Key), QString::fromUtf8(Value)),
             QStringLiteral("toperconfigure"));
    }
    template <class T>
    void OpenOn(const QString& Contract)
    {
        // The ASSERT macros return from the function they stand in, so this helper has to be void.
        // Both results must be empty and the contract must be accepted before a test may rely on
        // the contract's market and tick.
        ASSERT_TRUE(Open<T>().isEmpty());
        ASSERT_TRUE(Enter(Contract).isEmpty());
        ASSERT_TRUE(ticket->Valid.StockCodeValid);
    }
    void Type(const char* Key) { ticket->EntrustType->SetValue(QLatin1String(Key)); }
    using LiteTicket::Enter;
    // The entry's focus-in as the ticket hears it.
    static void Enter(TBcEdit* Edit)
    {
        // Sent straight to the line edit, so the focus handling runs before Enter returns and the
        // test needs no active window. sendEvent does not take ownership, which is why the event
        // can live on the stack.
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(Edit->ValueEdit(), &in);
    }
    // isVisibleTo asks whether the widget would be visible if the ticket were, so the answer holds
    // even while the ticket's own window is not on the screen. A null pointer counts as not shown.
    bool Shows(QWidget* w) const { return w && w->isVisibleTo(ticket.get()); }
    // Mapped into the ticket's coordinates, because the fields have different parents and their
    // own y values could not be compared.
    int Top(QWidget* w) const { return w->mapTo(ticket.get(), QPoint(0, 0)).y(); }
};

// One order type on one of the two tickets: plus picks TfrmFuturePlusTradeStyleTwo, otherwise
// TfrmFuturesDealForAllLite. "what" becomes part of the test's name, so it has to be unique and
// made of letters, digits and underscores.
struct LayoutCase {
    const char* what;
    bool plus;
    const char* type;
    bool offset;
    const char* shown;     // condition fields from the top, by name
    const char* captions;  // name=caption, for the shown ones that have one
    bool openClose;
};

class Layouts : public LiteEnhanced, public ::testing::WithParamInterface<LayoutCase> { };

TEST_P(Layouts, FieldsCaptionsAndOrder)
{
    const LayoutCase& c = GetParam();
    // The offset setting goes in before the ticket opens, so it is in place however early the
    // ticket reads it.
    if (c.offset)
        Setting("chkPlusOffset", "1");
    if (c.plus)
        ASSERT_TRUE(Open<TfrmFuturePlusTradeStyleTwo>().isEmpty());
    else
        ASSERT_TRUE(Open<TfrmFuturesDealForAllLite>().isEmpty());
    Type(c.type);
    // Lets the pending layout events run; positions measured before that could still belong to the
    // previous type.
    QApplication::processEvents();
    // The condition fields of both tickets in one list; names that the open ticket lacks simply
    // find nothing. A new condition field has to be added here, or the test will not notice it
    // being shown or hidden.
    const QStringList names{"dtmpBeginTime",    "bcdtZYTrigger",
                            "bcdtZSTrigger",    "bcdtFloat",
                            "bcdctnry3",        "bcdctnryOtherZYPrice",
                            "bcdZSTrigger",     "bcdctnryOtherZSPrice",
                            "bcdtTriggerPrice", "bcTriggerMode",
                            "dtmpStartTime",    "dtmpEndTime",
                            "grpHQCondition",   "grpZY",
                            "bcdtZY",           "bcdtFloat",
                            "bcdctnryPM",       "grpZYORZS",
                            "bcdtZYOffset",     "bcdctnryZYPM",
                            "bcdtZSOffset",     "bcdtZSFloat",
                            "bcdctnryZSPM"};
    // "bcdtFloat" stands twice in the list, so the contains test is needed to keep one widget from
    // being collected twice.
    QList<QWidget*> shown;
    for (const QString& n : names)
        for (QWidget* w : ticket->findChildren<QWidget*>(n))
            if (Shows(w) && !shown.contains(w))
                shown << w;
    // The list above is not in screen order, so the sort by top edge is what makes the comparison
    // a test of the layout. Being stable, it keeps fields with equal tops in list order and the
    // result repeatable.
    std::stable_sort(shown.begin(), shown.end(), [&](QWidget* a, QWidget* b) { return Top(a) < Top(b); });
    QStringList order;
    for (QWidget* w : shown)
        order << w->objectName();
    EXPECT_EQ(order.join(QLatin1Char(',')), QLatin1String(c.shown));
    // Each shown field stands at least 5 pixels under the one above it.
    for (int i = 1; i < shown.size(); ++i)
        if (!shown[i - 1]->isAncestorOf(shown[i]) && !shown[i]->isAncestorOf(shown[i - 1]) &&
            shown[i - 1]->parentWidget() != shown[i]) {
            // A group box and a field inside it are exempt, since the field lies within the box.
            // Two fields of the same box are still held to the distance.
            EXPECT_GE(Top(shown[i]) - Top(shown[i - 1]), 5) << order.join(QLatin1Char(',')).toStdString();
        }
    // An empty captions string yields no pairs, so such a case checks no caption. The text after
    // the first "=" is the caption; it can't contain a comma, which separates the pairs.
    for (const QString& pair : QString::fromUtf8(c.captions).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = pair.section(QLatin1Char('='), 0, 0), caption = pair.section(QLatin1Char('='), 1);
        // Looked up in the whole ticket, not among the collected fields, so labels and the order
        // price entry can be checked too. findChild returns null for a misspelt name, and the
        // assertion stops the case there.
        QWidget* w = ticket->findChild<QWidget*>(name);
        ASSERT_TRUE(w) << name.toStdString();
        QString text;
        // The first matching type supplies the caption. A widget of none of the four kinds leaves
        // text empty, which then fails against the expected caption.
        if (auto* e = qobject_cast<TBcCustomEdit*>(w))
            text = e->Caption();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            text = g->title();
        else if (auto* l = qobject_cast<QLabel*>(w))
            text = l->text();
        else if (auto* d = qobject_cast<TBaseControl*>(w))
            text = d->findChild<QLabel*>()->text().remove(QLatin1Char(':'));  // the picker adds its colon
        EXPECT_EQ(text, caption) << name.toStdString();
    }
    // In the table the open/close row belongs to types 2, 3 and 9 on both tickets; the stop types
    // 4 to 8 go without it. The panel heights below differ by that row: 51 - 22 = 29 pixels.
    EXPECT_EQ(Shows(ticket->OpenClosePicker), c.openClose);
    // The direction panel under the contract, as high as its rows; the confirm panel 15 pixels
    // under the lowest shown field.
    EXPECT_EQ(ticket->pnlEntDir->height(), c.openClose ? 51 : 22);
    EXPECT_EQ(Top(ticket->pnlEntDir), Top(ticket->ContractBox) + ticket->ContractBox->height() + 5);
    // Direct children are enough, because a field inside a group box ends within its box. The
    // footer must not be a shown direct child of pnlMain, or it would count itself as the lowest
    // and the 15 pixels could never come out.
    int lowest = 0;
    for (QWidget* w : ticket->pnlMain->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (Shows(w))
            lowest = std::max(lowest, Top(w) + w->height());
    EXPECT_EQ(Top(ticket->pnlFooter), lowest + 15);
}

// Offset mode leaves the fields and their order as they are and changes captions: type 5 on the
// plus-style ticket turns "触发价格" into "止损价差". Type 9 has no condition field, and there the joined
// empty list equals the empty string. The lambda at the end takes the test name from "what".
INSTANTIATE_TEST_SUITE_P(
    LiteEnhanced, Layouts,
    ::testing::Values(
        LayoutCase{"plus_2", true, "2", false, "dtmpBeginTime", "edtEntrustPrice=委托价格", true},
        LayoutCase{"plus_3", true, "3", false, "bcdctnry3,bcdtTriggerPrice,bcTriggerMode,dtmpStartTime,dtmpEndTime",
                   "edtEntrustPrice=触发价格,bcdctnry3=触发条件", true},
        LayoutCase{"plus_4", true, "4", false, "bcdtZYTrigger,bcdctnry3,bcdctnryOtherZYPrice",
                   "bcdtZYTrigger=触发价格,bcdctnryOtherZYPrice=止盈价格", false},
        LayoutCase{"plus_5", true, "5", false, "bcdtZYTrigger,bcdctnry3,bcdctnryOtherZYPrice",
                   "bcdtZYTrigger=触发价格,bcdctnry3=触发条件,bcdctnryOtherZYPrice=止损价格", false},
        LayoutCase{"plus_5_offset", true, "5", true, "bcdtZYTrigger,bcdctnry3,bcdctnryOtherZYPrice",
                   "bcdtZYTrigger=止损价差", false},
        LayoutCase{"plus_6", true, "6", false, "bcdtZYTrigger,bcdtFloat,bcdctnry3,bcdctnryOtherZYPrice", "", false},
        LayoutCase{"plus_7", true, "7", false,
                   "bcdtZYTrigger,bcdtZSTrigger,bcdctnry3,bcdctnryOtherZYPrice,bcdZSTrigger,bcdctnryOtherZSPrice",
                   "bcdtZYTrigger=止盈触发,bcdtZSTrigger=止损触发,bcdctnry3=止盈条件", false},
        LayoutCase{"plus_7_offset", true, "7", true,
                   "bcdtZYTrigger,bcdtZSTrigger,bcdctnry3,bcdctnryOtherZYPrice,bcdZSTrigger,bcdctnryOtherZSPrice",
                   "bcdtZYTrigger=止盈价差,bcdtZSTrigger=止损价差", false},
        LayoutCase{"plus_8", true, "8", false,
                   "bcdtZYTrigger,bcdtZSTrigger,bcdtFloat,bcdctnry3,bcdctnryOtherZYPrice,bcdZSTrigger,"
                   "bcdctnryOtherZSPrice",
                   "", false},
        LayoutCase{"plus_9", true, "9", false, "", "", true},
        LayoutCase{"all_2", false, "2", false, "dtmpBeginTime", "", true},
        LayoutCase{"all_3", false, "3", false, "grpHQCondition,bcTriggerMode,dtmpStartTime,dtmpEndTime", "", true},
        LayoutCase{"all_4", false, "4", false, "grpZY,bcdtZY,bcdctnryPM",
                   "grpZY=止盈条件,bcdctnryPM=止盈价格,lbl12=大于等于", false},
        LayoutCase{"all_5_offset", false, "5", true, "grpZY,bcdtZY,bcdctnryPM",
                   "grpZY=止损条件,bcdctnryPM=止损价格,lbl12=止损价差:", false},
        LayoutCase{"all_6", false, "6", false, "grpZY,bcdtZY,bcdtFloat,bcdctnryPM", "grpZY=浮动止损条件", false},
        LayoutCase{"all_7_offset", false, "7", true, "grpZYORZS,bcdtZYOffset,bcdctnryZYPM,bcdtZSOffset,bcdctnryZSPM",
                   "lbl5=止盈价差:,lbl10=止损价差:", false},
        LayoutCase{"all_8", false, "8", false, "grpZYORZS,bcdtZYOffset,bcdctnryZYPM,bcdtZSOffset,bcdtZSFloat,bcdctnryZSPM",
                   "", false},
        LayoutCase{"all_9", false, "9", false, "", "", true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(LiteEnhanced, GroupHeightsFollowTheFloatingStop)
{
    ASSERT_TRUE(Open<TfrmFuturesDealForAllLite>().isEmpty());
    // The floating stop row adds the same 27 pixels to either box: 103 to 130 and 182 to 209. The
    // rows run on one ticket in turn, so each height also has to be reached from the type before
    // it. Member pointers let the table name a box without holding a widget.
    const struct {
        const char* type;
        QGroupBox* TfrmFutureLiteTicket::*group;
        int height;
    } cases[] = {{"4", &TfrmFutureLiteTicket::grpZY, 103},
                 {"6", &TfrmFutureLiteTicket::grpZY, 130},
                 {"7", &TfrmFutureLiteTicket::grpZYORZS, 182},
                 {"8", &TfrmFutureLiteTicket::grpZYORZS, 209}};
    for (const auto& c : cases) {
        Type(c.type);
        QApplication::processEvents();
        EXPECT_EQ((ticket.get()->*c.group)->height(), c.height) << c.type;
    }
}

TEST_F(LiteEnhanced, AnEmptyTypeIsRefusedAndKeepsTheOpenCloseRowOfTheAllKindsTicket)
{
    ASSERT_TRUE(Open<TfrmFuturesDealForAllLite>().isEmpty());
    // Index -1 leaves the ticket without an order type. The two tickets differ here on purpose of
    // the test: the all-kinds one keeps the open/close row, the plus-style one, opened further
    // down, hides it.
    ticket->EntrustType->SetItemIndex(-1);
    EXPECT_TRUE(Shows(ticket->OpenClosePicker));
    EXPECT_EQ(Joined(RefuseBoxesDuring([&] {
                  ticket->EntrustType->ResetValidation();
                  ticket->EntrustType->Validate();
              })),
              QStringLiteral("请选择下单类型。"));
    ASSERT_TRUE(Open<TfrmFuturePlusTradeStyleTwo>().isEmpty());
    ticket->EntrustType->SetItemIndex(-1);
    EXPECT_FALSE(Shows(ticket->OpenClosePicker)) << "no type is a stop kind here";
}

// lina's seeded presets: a long position takes profit at the ask plus 1 tick, stops at the
// market after 2 last prices; a short one takes profit at the bid, stops at the last price
// after 2 asks.
struct PresetCase {
    const char* what;
    bool plus;
    const char* contract;
    const char* type;
    bool buy;
    bool lockedKind;  // the plus-style ticket's price kind locked beforehand
    // The expected result: trigger and kind are item indexes, times and ticks the numbers in their
    // entries. What a kind index means depends on the direction and the market, as in
    // StopPriceKinds.
    int trigger, times, kind, ticks;
    bool ticksOn;
};

class Presets : public LiteEnhanced, public ::testing::WithParamInterface<PresetCase> { };

TEST_P(Presets, ChosenItemsAndTicks)
{
    const PresetCase& c = GetParam();
    if (c.plus)
        OpenOn<TfrmFuturePlusTradeStyleTwo>(QLatin1String(c.contract));
    else
        OpenOn<TfrmFuturesDealForAllLite>(QLatin1String(c.contract));
    Type(c.type);
    // False just for type 7 on the all-kinds ticket, which has its own widgets for the
    // two-condition orders; the plus-style ticket uses one set for its types. A type 8 row for the
    // all-kinds ticket would need this test widened. The QByteArray makes the comparison one of
    // text, not of pointers.
    const bool single = QByteArray(c.type) != "7" || c.plus;
    TBcDictionary* trigger = c.plus ? ticket->bcdctnry3 : single ? ticket->bcdctnryZY : ticket->bcdctnryZYTrigger;
    TBcEdit* times = c.plus ? ticket->bcdt3 : single ? ticket->bcdtZYT : ticket->bcdtZYTimes;
    TBcDictionary* kind = c.plus ? ticket->bcdctnryOtherZYPrice : single ? ticket->bcdctnryPM : ticket->bcdctnryZYPM;
    TBcEdit* ticks = c.plus ? ticket->bcdt7 : single ? ticket->bcdtJW : ticket->bcdtZYJW;
    if (c.lockedKind) {
        // The direction has to be set before the kinds are loaded, since it decides which list is
        // filled in. Item 3 is then "触发价" in the four-item list. Once the picker is disabled, the
        // presets must leave that choice alone.
        ticket->Order.EntrustDirection = QStringLiteral("V");
        ticket->LoadStopPriceKinds();
        kind->SetItemIndex(3);
        kind->setEnabled(false);
    }
    // Written straight into the order, so the presets are tested apart from the controls that
    // normally choose a direction.
    ticket->Order.EntrustDirection = c.buy ? QStringLiteral("V") : QStringLiteral("X");
    ASSERT_TRUE(ticket->ApplyPriceKindDefaults());
    EXPECT_EQ(trigger->ItemIndex(), c.trigger);
    EXPECT_EQ(times->GetAsInteger(), c.times);
    EXPECT_EQ(kind->ItemIndex(), c.kind);
    EXPECT_EQ(ticks->GetAsInteger(), c.ticks);
    EXPECT_EQ(ticks->isEnabled(), c.ticksOn);
    // The sign in front of the ticks follows the direction, minus for "V" and plus for "X", on
    // each of the three labels.
    QLabel* sign = c.plus ? ticket->lbl4 : single ? ticket->lbl13 : ticket->lbl7;
    EXPECT_EQ(sign->text(), c.buy ? QStringLiteral(" -") : QStringLiteral(" +"));
}

// The two long stops start from the same market price preset. On M2705DS it is item 2, with the
// ticks at 0 and locked. CU2703SQ has no market kind, so it falls to the last price, item 1, whose
// ticks stay editable. The short stop shows the other lists: trigger item 2 is the ask, and kind
// item 1 the last price.
INSTANTIATE_TEST_SUITE_P(
    LiteEnhanced, Presets,
    ::testing::Values(PresetCase{"plus_profit_long", true, "M2705DS", "4", true, false, 0, 1, 0, 1, true},
                      PresetCase{"plus_stop_long_market", true, "M2705DS", "5", true, false, 0, 2, 2, 0, false},
                      PresetCase{"plus_stop_long_shanghai", true, "CU2703SQ", "5", true, false, 0, 2, 1, 0, true},
                      PresetCase{"plus_stop_short", true, "M2705DS", "6", false, false, 2, 2, 1, 1, true},
                      PresetCase{"plus_locked_kind_kept", true, "M2705DS", "7", true, true, 0, 1, 3, 1, true},
                      PresetCase{"all_profit_short", false, "M2705DS", "4", false, false, 0, 1, 0, 1, true},
                      PresetCase{"all_two_conditions", false, "M2705DS", "7", true, false, 0, 1, 0, 1, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(LiteEnhanced, QuoteConditionPresetsAndOrderPrice)
{
    // The sBuyKC keys serve direction "V" and the sSalePC keys direction "W", so changing the
    // direction on the same ticket below moves from one group to the other.
    const char* const presets[][2] = {{"sBuyKCTrigger", "最新价"},
                                      {"iBuyKCTimes", "2"},
                                      {"sBuyKC", "小于等于"},
                                      {"sBuyKCTPrice", "最新价"},
                                      {"iBuyKC", "2"},
                                      {"sSalePCTrigger", "买一价"},
                                      {"sSalePC", "小于等于"},
                                      {"sSalePCTPrice", "触发价"},
                                      {"iSalePC", "1"}};
    for (const auto& p : presets)
        Setting(p[0], p[1]);
    OpenOn<TfrmFuturePlusTradeStyleTwo>(QStringLiteral("M2705DS"));
    Type("3");
    ticket->Order.EntrustDirection = QStringLiteral("V");
    ASSERT_TRUE(ticket->ApplyPriceKindDefaults());
    // her buy-open order price: the last price plus 2 ticks, or the reference price without a last
    const auto preset = [&] {
        // Read again at each call, so a quote that arrives during the test moves the expectation
        // too. With a last price of 3500 and a tick of 1 it gives 3502; the reference price takes
        // no ticks.
        return ticket->PriceCache[5] == 0 ? ticket->PriceCache[8] : ticket->PriceCache[5] + 2 * ticket->Order.PriceTick;
    };
    // Without this, a cache with neither price would make the comparisons 0 against 0, and they
    // would pass without proving that a preset was applied.
    ASSERT_GT(preset(), 0);
    EXPECT_DOUBLE_EQ(ticket->bcdtTriggerPrice->GetAsFloat(), preset());
    EXPECT_EQ(ticket->Order.PriceType, QStringLiteral("2"));
    // A second step beside ApplyPriceKindDefaults: that one fills the price of the order, this one
    // the condition, meaning the trigger kind, the number of times and the comparison.
    ASSERT_TRUE(ticket->ApplyQuoteConditionDefaults());
    EXPECT_EQ(ticket->bcdctnry3->ItemIndex(), 0);
    EXPECT_EQ(ticket->bcdt3->GetAsInteger(), 2);
    EXPECT_EQ(ticket->bcTriggerMode->ItemIndex(), 1) << "小于等于";
    // a sell close orders at her trigger less one tick
    ticket->Order.EntrustDirection = QStringLiteral("W");
    // On type 3 this entry holds the trigger price. It must be filled before the presets are
    // applied, because "触发价" with 1 tick is worked out from it: 3000 less one tick under "W".
    ticket->edtEntrustPrice->SetAsFloat(3000);
    ticket->ApplyPriceKindDefaults();
    EXPECT_DOUBLE_EQ(ticket->bcdtTriggerPrice->GetAsFloat(), 3000 - ticket->Order.PriceTick);
    ticket->ApplyQuoteConditionDefaults();
    EXPECT_EQ(ticket->bcdctnry3->ItemIndex(), 1) << "买一价";
    EXPECT_EQ(ticket->bcTriggerMode->ItemIndex(), 1) << "小于等于";
    // the market switch: 0 at the market off Shanghai, back to her preset with the limit
    ticket->Order.EntrustDirection = QStringLiteral("V");
    // Set by hand, so the click doesn't hinge on the flag the contract's data brought along.
    ticket->Order.MarketOrderFlag = QStringLiteral("1");
    ticket->btnOtherLastPrice->click();
    // The button names the price type a further click leads to, so it reads "限价" while the order
    // is at the market.
    EXPECT_EQ(ticket->btnOtherLastPrice->text(), QStringLiteral("限价"));
    EXPECT_EQ(ticket->Order.PriceType, QStringLiteral("1"));
    EXPECT_EQ(ticket->bcdtTriggerPrice->GetAsFloat(), 0);
    EXPECT_FALSE(ticket->bcdtTriggerPrice->isEnabled());
    ticket->btnOtherLastPrice->click();
    EXPECT_EQ(ticket->Order.PriceType, QStringLiteral("2"));
    EXPECT_TRUE(ticket->bcdtTriggerPrice->isEnabled());
    EXPECT_DOUBLE_EQ(ticket->bcdtTriggerPrice->GetAsFloat(), preset());
}

// Her keys into the price of a stop order: a click, the whole entry selected, the new price typed.
TEST_F(LiteEnhanced, APriceTypedOverTheSelectedEntryReplacesItWithItsFrozenDigits)
{
    OpenOn<TfrmFuturesDealForAllLite>(QStringLiteral("M2705DS"));
    Type("7");
    // The test uses real clicks and keys, and focus moves between entries just in an active
    // window, so it waits for that before typing.
    ticket->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ticket.get()));
    QLineEdit* e = ticket->edtEntrustPrice->ValueEdit();
    // Two prices in a row, so the second is typed over an entry that was already filled, left and
    // entered again.
    for (const char* typed : {"2895", "2875"}) {
        const QStringList boxes = RefuseBoxesDuring([&] {
            // The click brings the focus, and its events are run before Home and Shift+End select
            // the text. Selecting earlier could be undone by the focus handling.
            QTest::mouseClick(e, Qt::LeftButton);
            QApplication::processEvents();
            QTest::keyClick(e, Qt::Key_Home);
            QTest::keyClick(e, Qt::Key_End, Qt::ShiftModifier);
            QTest::keyClicks(e, QLatin1String(typed));
        });
        EXPECT_TRUE(boxes.isEmpty()) << Joined(boxes).toStdString();
        // If the selection were lost, the digits would be added to the old ones, as in 28952875,
        // and the value would not match.
        EXPECT_EQ(ticket->edtEntrustPrice->GetAsFloat(), QByteArray(typed).toDouble())
            << ticket->edtEntrustPrice->FrozenProp().FrozenText().toStdString() << "|" << e->text().toStdString();
        // Moves the focus away, so that the next round begins with a fresh focus-in. Boxes raised
        // on leaving are collected and dropped, as this test is about the typing.
        RefuseBoxesDuring([&] {
            ticket->edtEntrustAmount->SetFocus();
            QApplication::processEvents();
        });
    }
}

TEST_F(LiteEnhanced, ConditionValuesOnTheFormByFieldAndType)
{
    OpenOn<TfrmFuturePlusTradeStyleTwo>(QStringLiteral("M2705DS"));
    // Puts the ticket on the buying side. With the order price of 3000 used below, a profit
    // trigger must lie above 3000 and a stop trigger below it.
    ticket->DirectionPicker->SetValue(QStringLiteral("1"));
    // bcdtZYTrigger changes its role with the type: a profit trigger for 4 and 7, a stop trigger
    // for 5, so 3100 passes in one and is refused in the other. The text for an empty entry
    // follows its caption on that type. bcdtFloat is tested against the tick on type 6, but on
    // type 2, which doesn't show it, 0.5 passes.
    const struct {
        const char* type;
        TBcEdit* TfrmFutureLiteTicket::*field;
        const char *value, *text;
    } cases[] = {{"7", &TfrmFutureLiteTicket::bcdtZYTrigger, "2900", "止盈触发价格需要大于委托价格。"},
                 {"7", &TfrmFutureLiteTicket::bcdtZYTrigger, "3100", ""},
                 {"7", &TfrmFutureLiteTicket::bcdtZYTrigger, "", "请输入止盈触发。"},
                 {"4", &TfrmFutureLiteTicket::bcdtZYTrigger, "", "请输入触发价格。"},
                 {"5", &TfrmFutureLiteTicket::bcdtZYTrigger, "3100", "止损触发价格需要小于委托价格。"},
                 {"7", &TfrmFutureLiteTicket::bcdtZSTrigger, "3100", "止损触发价格需要小于委托价格。"},
                 {"7", &TfrmFutureLiteTicket::bcdtZSTrigger, "", "请输入止损触发。"},
                 {"6", &TfrmFutureLiteTicket::bcdtFloat, "0", ""},
                 {"2", &TfrmFutureLiteTicket::bcdtFloat, "0.5", ""},
                 {"6", &TfrmFutureLiteTicket::bcdtFloat, "0.5", "浮动止损必须是最小价差(1.000)的整数倍。"}};
    for (const auto& c : cases) {
        // The type goes first, then the limit price type and the order price, so nothing a change
        // of type does to them can reach the check. The limit type matters, as the side test can
        // be off at the market.
        Type(c.type);
        ticket->Order.PriceType = QStringLiteral("2");
        ticket->edtEntrustPrice->SetAsFloat(3000);
        EXPECT_EQ(Joined(Leave(ticket.get()->*c.field, QLatin1String(c.value))), QString::fromUtf8(c.text))
            << c.type << " " << c.value;
    }
    // the distance label of a take-profit in offset mode off
    Type("7");
    ticket->edtEntrustPrice->SetAsFloat(3000);
    ticket->bcdtZYTrigger->SetValue(QStringLiteral("3020"));
    EXPECT_EQ(ticket->lblZYOffset->text(), QStringLiteral("价差:20"));
    // the third price kind empties and locks its ticks; another frees them
    ticket->Order.EntrustDirection = QStringLiteral("V");
    // Loads the "V" list, in which the third item is the market price; that kind takes no ticks.
    ticket->LoadStopPriceKinds();
    ticket->bcdt7->SetValue(QStringLiteral("3"));
    ticket->bcdctnryOtherZYPrice->SetItemIndex(2);
    EXPECT_EQ(ticket->bcdctnryOtherZYPrice->ItemIndex(), 2) << ticket->bcdctnryOtherZYPrice->Items().join(',').toStdString();
    // The entry is emptied, not set to 0, so its text is compared.
    EXPECT_TRUE(ticket->bcdt7->ValueEdit()->text().isEmpty()) << ticket->bcdt7->ValueEdit()->text().toStdString();
    EXPECT_FALSE(ticket->bcdt7->isEnabled());
    EXPECT_FALSE(ticket->udZYPrice->isEnabled());
    ticket->bcdctnryOtherZYPrice->SetItemIndex(1);
    EXPECT_TRUE(ticket->bcdt7->isEnabled());
    // "重置" empties the distance labels
    RefuseBoxesDuring([&] { ticket->btnNo->click(); });
    EXPECT_TRUE(ticket->lblZYOffset->text().isEmpty()) << ticket->lblZYOffset->text().toStdString();
}

TEST_F(LiteEnhanced, AllKindsOffsetsTestTheSideEvenAtTheMarket)
{
    OpenOn<TfrmFuturesDealForAllLite>(QStringLiteral("M2705DS"));
    Type("7");
    ticket->BuyRadio->setChecked(true);
    ticket->DirectionPicker->SetValue(QStringLiteral("1"));
    ticket->edtEntrustPrice->SetAsFloat(3000);
    // Type "1" is the market. The two-condition entry still compares 2990 with 3000 and refuses
    // it, while the single-condition entry of type 4 below lets the same value through.
    ticket->Order.PriceType = QStringLiteral("1");
    EXPECT_EQ(Joined(Leave(ticket->bcdtZYOffset, QStringLiteral("2990"))), QStringLiteral("止盈触发价格需要大于委托价格。"));
    Type("4");
    ticket->Order.PriceType = QStringLiteral("1");
    ticket->edtEntrustPrice->SetAsFloat(3000);
    EXPECT_EQ(Joined(Leave(ticket->bcdtZY, QStringLiteral("2990"))), QString()) << "no side test at the market";
    EXPECT_EQ(Joined(Leave(ticket->bcdtTriggerValue, QStringLiteral("0"))), QStringLiteral("请输入触发价格。"));
    EXPECT_EQ(Joined(Leave(ticket->bcdtTriggerValue, QStringLiteral("3000.5"))), QString()) << "no tick test";
    // The number of times is tested for 0 alone, so a fraction passes.
    EXPECT_EQ(Joined(Leave(ticket->bcdt3, QStringLiteral("0.5"))), QString());
    EXPECT_EQ(Joined(Leave(ticket->bcdt3, QStringLiteral("0"))), QStringLiteral("请输入连续次数。"));
    // the floating stop of type "8" is checked as on the plus-style ticket
    Type("8");
    EXPECT_EQ(Joined(Leave(ticket->bcdtZSFloat, QStringLiteral("0.5"))),
              QStringLiteral("浮动止损必须是最小价差(1.000)的整数倍。"));
}

TEST_F(LiteEnhanced, TimesInsideTheMarketHoursEndsIncluded)
{
    OpenOn<TfrmFuturesDealForAllLite>(QStringLiteral("M2705DS"));
    const int open = ticket->MarketOpenTime(), close = ticket->MarketCloseTime();
    // The range tests need an opening before the closing, and the start time used further down
    // also needs the market to be open for at least an hour.
    ASSERT_GT(close, open);
    const QTime o = TimeFromInt(open), c = TimeFromInt(close);
    // Sets a time, runs the picker's check and returns the refusals as one text; empty means the
    // time was accepted. The picker keeps the time afterwards, which the later steps build on.
    const auto at = [&](TKwDateTimePicker* t, QTime v) {
        return Joined(RefuseBoxesDuring([&] {
            t->setTime(v);
            t->ResetValidation();
            t->Validate();
        }));
    };
    const QString range = QStringLiteral("应该介于开市时间[") + o.toString(QStringLiteral("hh:mm:ss")) +
                          QStringLiteral("]和闭市时间[") + c.toString(QStringLiteral("hh:mm:ss")) +
                          QStringLiteral("]之间。");
    EXPECT_EQ(at(ticket->dtmpBeginTime, o), QString());
    EXPECT_EQ(at(ticket->dtmpBeginTime, c), QString());
    EXPECT_EQ(at(ticket->dtmpBeginTime, o.addSecs(-1)), QStringLiteral("触发时间") + range);
    EXPECT_EQ(at(ticket->dtmpStartTime, c.addSecs(1)), QStringLiteral("起始时间") + range);
    // Leaves the start at one hour after the opening, the base for the end times below: 3600
    // seconds equals it and passes, 3599 is one second short and is refused. The order of these
    // lines therefore matters.
    EXPECT_EQ(at(ticket->dtmpStartTime, o.addSecs(3600)), QString());
    EXPECT_EQ(at(ticket->dtmpEndTime, o.addSecs(3600)), QString()) << "an end equal to the start";
    EXPECT_EQ(at(ticket->dtmpEndTime, o.addSecs(3599)), QStringLiteral("终止时间不能小于起始时间。"));
    // This end is later than the start, so the refusal can come from the market hours alone.
    EXPECT_EQ(at(ticket->dtmpEndTime, c.addSecs(1)), QStringLiteral("终止时间") + range);
}

TEST_F(LiteEnhanced, ConditionKeysSteppersAndPad)
{
    Setting("chkKeyboard", "1");
    OpenOn<TfrmFuturePlusTradeStyleTwo>(QStringLiteral("M2705DS"));
    Type("7");
    QLineEdit* zy = ticket->bcdtZYTrigger->ValueEdit();
    ticket->bcdtZYTrigger->SetValue(QStringLiteral("0.5"));
    QTest::keyClick(zy, Qt::Key_PageDown);
    EXPECT_EQ(ticket->bcdtZYTrigger->GetAsFloat(), 0) << "floored at 0";
    ticket->bcdtZYTrigger->SetValue(QStringLiteral("35"));
    // The keypad's "*" multiplies a whole number by 100, so 35 becomes 3500. A value with a
    // fraction, 35.5 below, is left as it is.
    QTest::keyClick(zy, Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_EQ(ticket->bcdtZYTrigger->GetAsFloat(), 3500);
    ticket->bcdtZYTrigger->SetValue(QStringLiteral("35.5"));
    QTest::keyClick(zy, Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_EQ(ticket->bcdtZYTrigger->GetAsFloat(), 35.5);
    ticket->bcdtZYTrigger->SetValue(QStringLiteral("35"));
    QTest::keyClick(zy, Qt::Key_Equal, Qt::ShiftModifier);
    EXPECT_EQ(ticket->bcdtZYTrigger->GetAsFloat(), 36);
    // Without Shift the "=" is no step key, and the character must not reach the entry either.
    QTest::keyClick(zy, Qt::Key_Equal);
    EXPECT_EQ(ticket->bcdtZYTrigger->GetAsFloat(), 36);
    // arrows step and stay where they are
    ticket->bcdt7->SetValue(QStringLiteral("0"));
    ticket->udZYPrice->stepDown();
    EXPECT_EQ(ticket->bcdt7->GetAsFloat(), 0);
    ticket->udZYPrice->stepUp();
    EXPECT_EQ(ticket->bcdt7->GetAsFloat(), 1);
    // The spin box serves for its arrows alone. The number lives in bcdt7, and the box stays at 0
    // so that it doesn't run into the end of its own range.
    EXPECT_EQ(ticket->udZYPrice->value(), 0);
    // the order price's arrows step only on a quote-condition order
    ticket->bcdtTriggerPrice->SetValue(QStringLiteral("100"));
    ticket->udTriggerPrice->stepUp();
    EXPECT_EQ(ticket->bcdtTriggerPrice->GetAsFloat(), 100);
    // a letter is dropped; "-" steps down and is dropped too
    ticket->bcdtZSTrigger->SetValue(QStringLiteral("12"));
    QTest::keyClicks(ticket->bcdtZSTrigger->ValueEdit(), QStringLiteral("a"));
    EXPECT_EQ(ticket->bcdtZSTrigger->ValueEdit()->text(), QStringLiteral("12"));
    QTest::keyClicks(ticket->bcdtZSTrigger->ValueEdit(), QStringLiteral("-"));
    EXPECT_EQ(ticket->bcdtZSTrigger->GetAsFloat(), 11);
    // the pad: counts three a row, prices four
    Enter(ticket->bcdt4);
    // The same pad moves from entry to entry and is laid out anew for each: 12 keys for the count,
    // 16 for the price, whose last key is the decimal point.
    EXPECT_EQ(ticket->PricePad->Edit(), ticket->bcdt4);
    EXPECT_EQ(ticket->PricePad->Keys().size(), 12);
    EXPECT_EQ(ticket->PricePad->KeyNumPerLine(), 3);
    Enter(ticket->bcdtZSTrigger);
    EXPECT_EQ(ticket->PricePad->Edit(), ticket->bcdtZSTrigger);
    EXPECT_EQ(ticket->PricePad->Keys().size(), 16);
    EXPECT_EQ(ticket->PricePad->Keys()[15].Value, QStringLiteral("."));
    Type("4");
    Enter(ticket->bcdt4);
    // The pad was on bcdtZSTrigger before, so a null entry also shows that it let go of the old
    // one.
    EXPECT_EQ(ticket->PricePad->Edit(), nullptr) << "no second price kind outside types 7 and 8";
}

}  // namespace
