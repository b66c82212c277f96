// The enhanced tickets' order types: the condition fields each type shows and where, the
// presets they take from the operator's settings, their checks as each is left, the distance
// labels, and the keys, steppers and key pad of every condition entry.

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwradiobutton.h"
#include "framework/ui/controls/kwupdown.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/desk/enhancedrules.h"
#include "futures/desk/singleentrustsupport.h"
#include "futures/lite/tickets/futureliteticket.h"
#include "futures/lite/tickets/liteticketsupport.h"
#include "futures/services/futurepublic.h"
#include "futures/services/frmfuturetrendform.h"
#include "futures/services/kwkeypad.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTime>
#include <QVBoxLayout>

#include <cmath>

namespace futures {

namespace {

using litesupport::Usable;
using singleentrust::Guarded;
using singleentrust::Validating;

// One billion is the ceiling in the value checks, and its negative is the floor given to the
// condition entries when they are built.
constexpr double kMax = 1000000000;
constexpr int kRow = 22;
constexpr int kGap = 5;
constexpr int kGroupTop = 18;
// Room for all the rows of the group including the floating stop: 18 on top, four rows of 22 and
// three gaps of 5 make 121, the rest is margin. ArrangeForAll takes off one row and one gap, 130
// to 103, when the floating row is hidden.
constexpr int kZYHeight = 130;
// Seven rows here: 18 + 7 * 22 + 6 * 5 = 202, plus margin. A row added to the group has to be
// added to this figure too, since the group gets a fixed height.
constexpr int kZYORZSHeight = 209;

const QString kLock = QStringLiteral("锁定");

// Exact match against a short list of order type codes. With no type chosen the text is empty and
// matches none of the codes, so the callers fall through to their other branch.
bool In(const QString& Type, std::initializer_list<const char*> Keys)
{
    for (const char* k : Keys)
        if (Type == QLatin1String(k))
            return true;
    return false;
}

// The prefix has to end with the words for "less than or equal to", as the limit and the full stop
// are put straight after it.
QString Bound(const QString& Prefix)
{
    return Prefix + FormatFloatMask(kMax, u"0,000,000,000") + QStringLiteral("。");
}

QString TickText(double Tick)
{
    return FormatFloatMask(Tick, u"#,##0.000");
}

// Shared by the checks of the order price, the condition values and the floating stop, which pass
// the value they were checking. They test for a zero tick before the tick multiple.
QString ZeroTickText(double Value)
{
    return QStringLiteral("当前合约的最小价差为0， 无法下达委托\r\n\r\n提示：可能是最小价差表未设置当前合约相关的记录，"
                          "委托价格为") +
           FormatFloatMask(Value, u"#,##0.00") + QStringLiteral("。");
}

// One line of fields; hidden lines take no room in the column they stand in.
QWidget* Line(QWidget* Parent, std::initializer_list<QWidget*> Fields)
{
    // Every line gets a widget of its own, so the code that arranges a type can hide a whole row
    // through parentWidget() of one of its fields. Putting two lines into one widget would hide
    // them together.
    auto* w = new QWidget(Parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    for (QWidget* p : Fields) {
        // The factories below create their controls without a parent; this gives them an owner and
        // makes the line the parentWidget() that the layout code relies on.
        p->setParent(w);
        // Entries and pickers share the spare width, while labels, buttons and arrows keep their
        // own size.
        h->addWidget(p, qobject_cast<TBcCustomEdit*>(p) || qobject_cast<TBaseControl*>(p) ? 1 : 0);
    }
    w->setFixedHeight(kRow);
    return w;
}

QVBoxLayout* Column(QWidget* Parent, int Top, int Bottom)
{
    auto* v = new QVBoxLayout(Parent);
    v->setContentsMargins(0, Top, 0, Bottom);
    v->setSpacing(kGap);
    v->setAlignment(Qt::AlignTop);
    return v;
}

QPushButton* Small(const char* Name, const QString& Caption)
{
    auto* b = new QPushButton(Caption);
    b->setObjectName(QLatin1String(Name));
    // A click on a lock button leaves the keyboard focus where it was, so it does not by itself
    // take the operator out of the entry being typed in.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(40, kRow);
    return b;
}

// A pair of arrows used as a direction and not as a number: it rests at 0, a click makes it 1 or
// -1, and the handler in BindConditionFields turns that into a step and puts it back to 0.
QSpinBox* Arrows(const char* Name)
{
    auto* s = new TKwUpDown;
    s->setObjectName(QLatin1String(Name));
    s->setFocusPolicy(Qt::NoFocus);
    s->setFixedSize(17, kRow);
    // The range must stay at one either side of zero, since the value is passed on as the number
    // of steps.
    s->setRange(-1, 1);
    s->setValue(0);
    return s;
}

// A numeric entry. Without a caption its label takes no width, for use behind another field on the
// same line; without a unit the unit label is hidden.
TBcEdit* Entry(const char* Name, const QString& Caption, const QString& Unit)
{
    auto* e = new TBcEdit;
    e->setObjectName(QLatin1String(Name));
    e->SetCaption(Caption);
    if (Caption.isEmpty())
        e->SetLabelWidth(0);
    e->SetUnitVisible(!Unit.isEmpty());
    e->SetUnitCaption(Unit);
    e->ValueEdit()->SetKind(TKwEditKind::keNumeric);
    return e;
}

// Items are written as key, bar, caption. Pickers made without items are the price kinds, which
// LoadStopPriceKinds fills once the direction and market are known.
TBcDictionary* Picker(const char* Name, const QString& Caption, const QStringList& Items = {})
{
    auto* d = new TBcDictionary;
    d->setObjectName(QLatin1String(Name));
    d->SetCaption(Caption);
    if (!Items.isEmpty())
        d->SetItems(Items);
    return d;
}

// Starts at midnight, so a time nobody has set reads 00:00:00 and goes through TimeValidate like
// one that was typed.
TKwDateTimePicker* Time(const char* Name)
{
    auto* t = new TKwDateTimePicker;
    t->setObjectName(QLatin1String(Name));
    t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    t->setTime(QTime(0, 0));
    return t;
}

// A null name is allowed for labels that are not looked up later, and a width of 0 leaves the
// label at its natural size.
QLabel* Text(const char* Name, const QString& Caption, int Width = 0)
{
    auto* l = new QLabel(Caption);
    if (Name)
        l->setObjectName(QLatin1String(Name));
    if (Width > 0)
        l->setFixedWidth(Width);
    return l;
}

// The order counts as much as the keys: TriggerKindIndex returns places in this list, 0 for the
// last price, 1 for the best bid and 2 for the best ask.
const QStringList kQuotes{QStringLiteral("1|最新价"), QStringLiteral("2|买一价"), QStringLiteral("3|卖一价")};
// Selected by place in ApplyQuoteConditionDefaults, 0 for "at least" and 1 for "at most"; swapping
// them would turn the condition round.
const QStringList kModes{QStringLiteral("1|大于等于"), QStringLiteral("2|小于等于")};

// Sixteen keys for a pad of four to a line, so the list reads as the pad looks. Prices get a
// point, double and triple zeros, and a key that clears the entry.
QList<TKeyPadKey> ConditionPriceKeys()
{
    // A key sends its own caption unless a command such as back, clear or OK is given.
    const auto k = [](const QString& c, const QString& v = QString()) { return TKeyPadKey{c, v.isEmpty() ? c : v}; };
    return {
        k(QStringLiteral("1")), k(QStringLiteral("2")),  k(QStringLiteral("3")),   k(QStringLiteral("←"), keypad::kBack),
        k(QStringLiteral("4")), k(QStringLiteral("5")),  k(QStringLiteral("6")),   k(QStringLiteral("空"), keypad::kClear),
        k(QStringLiteral("7")), k(QStringLiteral("8")),  k(QStringLiteral("9")),   k(QStringLiteral("OK"), keypad::kOk),
        k(QStringLiteral("0")), k(QStringLiteral("00")), k(QStringLiteral("000")), k(QStringLiteral("."))};
}

// Twelve keys for a pad of three to a line. Counts and ticks are whole steps, so there is no point
// key here.
QList<TKeyPadKey> ConditionCountKeys()
{
    const auto k = [](const QString& c, const QString& v = QString()) { return TKeyPadKey{c, v.isEmpty() ? c : v}; };
    return {k(QStringLiteral("1")),
            k(QStringLiteral("2")),
            k(QStringLiteral("3")),
            k(QStringLiteral("4")),
            k(QStringLiteral("5")),
            k(QStringLiteral("6")),
            k(QStringLiteral("7")),
            k(QStringLiteral("8")),
            k(QStringLiteral("9")),
            k(QStringLiteral("0")),
            k(QStringLiteral("←"), keypad::kBack),
            k(QStringLiteral("OK"), keypad::kOk)};
}

// The presets of a condition: the trigger kind, its times, the price kind and its ticks.
struct TConditionInputs {
    // Points to fields the form owns, so that one routine can fill the take-profit or the
    // stop-loss set on either ticket. Nothing here is created or freed.
    TBcDictionary* Trigger;
    TBcEdit* Times;
    TBcDictionary* Kind;
    TBcEdit* Ticks;
    // Kept with the ticks because the two are enabled and disabled together when the price kind
    // decides whether ticks apply.
    QSpinBox* TickArrows;
};

}  // namespace

// ---- rules without a form -------------------------------------------------------------------

namespace liteticket {

// The price kinds offered for a stop order, in picker order: the best quote for the letter, the
// last price, the market price where allowed, the trigger price. For V on market 3 that gives 卖一价,
// 最新价, 触发价, so 触发价 sits at place 2 there and at 3 elsewhere. A letter other than V or X gives an
// empty list.
QStringList StopPriceKinds(const QString& Letter, const QString& Market)
{
    QString best;
    if (Letter == QLatin1String("V"))
        best = QStringLiteral("卖一价");
    else if (Letter == QLatin1String("X"))
        best = QStringLiteral("买一价");
    else
        return {};
    QStringList kinds{best, QStringLiteral("最新价")};
    if (Market != QLatin1String("3"))
        kinds << QStringLiteral("市价");
    kinds << QStringLiteral("触发价");
    return kinds;
}

// Turns the stored words of a preset into a place in kQuotes. Empty or unknown words fall to 0,
// the last price, so a trigger kind is still chosen.
int TriggerKindIndex(const QString& Stored)
{
    if (Stored == QStringLiteral("买一价"))
        return 1;
    if (Stored == QStringLiteral("卖一价"))
        return 2;
    return 0;
}

// Finds a stored price kind in the list StopPriceKinds builds for the same letter and market; the
// two functions have to change together. It returns -1 for a kind not on offer, and the caller
// then leaves the picker alone. TicksEnabled comes back as 1 for ticks on, 0 for off, and -1 for
// no change.
int StopPriceKindIndex(const QString& Stored, const QString& Letter, const QString& Market, int* TicksEnabled)
{
    const bool sh = Market == QLatin1String("3");
    *TicksEnabled = -1;
    if (Stored == QStringLiteral("最新价"))
        return 1;
    if (Stored == QStringLiteral("触发价"))
        return sh ? 2 : 3;
    // The best quote is on offer for one side only, so 买一价 stored for V is not matched and ends as
    // -1.
    if ((Letter == QLatin1String("V") && Stored == QStringLiteral("卖一价")) ||
        (Letter == QLatin1String("X") && Stored == QStringLiteral("买一价")))
        return 0;
    if (Stored == QStringLiteral("市价")) {
        // No market orders on Shanghai: the last price stands in, with its ticks.
        if (Letter == QLatin1String("V"))
            *TicksEnabled = sh ? 1 : 0;
        return sh ? 1 : 2;
    }
    return -1;
}

// The order price of a quote condition: a base quote moved by a number of ticks, up for V and Y,
// down for the other letters. With V, last price 4000, 2 ticks of 0.2 the result is 4000.4; with X
// it is 3999.6.
double QuoteConditionPrice(const QString& Kind, const QString& Letter, int Ticks, double Tick,
                           const TFuturePriceCache& Cache, double Trigger, bool& Priced)
{
    Priced = true;
    // Adding ticks for V and Y raises the price, and subtracting them for the others lowers it, so
    // a positive tick count from the settings means the same on both sides.
    const double sign = Letter == QLatin1String("V") || Letter == QLatin1String("Y") ? 1 : -1;
    const double offset = sign * Ticks * Tick;
    double base = 0;
    if (Kind == QStringLiteral("最新价"))
        base = Cache[5];
    else if (Kind == QStringLiteral("买一价"))
        base = Cache[4];
    else if (Kind == QStringLiteral("卖一价"))
        base = Cache[3];
    else if (Kind == QStringLiteral("触发价"))
        return Trigger + offset;
    else {
        // Tells an unknown or empty kind apart from a real price of 0; the caller then leaves its
        // entry and the price type as they were.
        Priced = false;
        return 0;
    }
    // A quote of 0 means there is no such quote yet. The reference price in slot 8 stands in
    // without ticks; otherwise the order would be priced at the bare offset, such as 0.4. The
    // trigger price returned earlier has no such fallback.
    return base == 0 ? Cache[8] : base + offset;
}

// Returns the first refusal that applies, or an empty one when the value passes. The order
// matters: missing value, upper bound, zero tick, tick multiple, then the side against the order
// price. Notice is set for the tick multiple alone, which makes the caller show it as a notice and
// not as a message.
TRefusal ConditionValueRefusal(TConditionRole Role, const QString& EmptyText, double Value, double Tick, bool SideTest,
                               bool Buy, bool Sell, double Price)
{
    if (Value == 0)
        return {EmptyText};
    // With no role there is nothing to compare against, so the value only had to be present.
    if (Role == TConditionRole::None)
        return {};
    const bool profit = Role == TConditionRole::TakeProfit;
    if (Value > kMax)
        return {Bound(profit ? QStringLiteral("止盈触发需要小于等于") : QStringLiteral("止损触发需要小于等于"))};
    // A zero tick would divide into infinity: refused as the price check refuses it.
    if (FloatEqual(Tick, 0))
        return {ZeroTickText(Value)};
    // The absolute value is tested, so a negative price is held to the tick in the same way as a
    // positive one.
    if (!OnTick(std::fabs(Value), Tick))
        return {(profit ? QStringLiteral("止盈触发价格必须是最小价差(%1)的整数倍。")
                        : QStringLiteral("止损触发价格必须是最小价差(%1)的整数倍。"))
                    .arg(TickText(Tick)),
                true};
    // The caller turns the side test off when the entry holds a distance or when there is no limit
    // price to compare with.
    if (!SideTest)
        return {};
    // The comparison is strict. Buying at 4000, a take-profit of 4000 is refused and 4010 passes,
    // while a stop-loss of 3990 passes and 4000 is refused. With neither side chosen both blocks
    // are skipped and the value is accepted.
    if (Buy) {
        if (profit && !FloatGreater(Value, Price))
            return {QStringLiteral("止盈触发价格需要大于委托价格。")};
        if (!profit && !FloatLess(Value, Price))
            return {QStringLiteral("止损触发价格需要小于委托价格。")};
    }
    // Mirror of the buying side: selling at 4000 needs a take-profit below 4000 and a stop-loss
    // above it.
    if (Sell) {
        if (profit && !FloatLess(Value, Price))
            return {QStringLiteral("止盈触发价格需要小于委托价格。")};
        if (!profit && !FloatGreater(Value, Price))
            return {QStringLiteral("止损触发价格需要大于委托价格。")};
    }
    return {};
}

// Unlike a trigger value, a floating stop may be left at 0. That is accepted before the tick is
// looked at, so an empty entry passes even for a contract whose tick is 0.
TRefusal FloatStopRefusal(double Value, double Tick)
{
    if (Value > kMax)
        return {Bound(QStringLiteral("浮动止损需要小于等于"))};
    if (Value == 0)
        return {};
    if (FloatEqual(Tick, 0))
        return {ZeroTickText(Value)};
    if (!OnTick(std::fabs(Value), Tick))
        return {QStringLiteral("浮动止损必须是最小价差(%1)的整数倍。").arg(TickText(Tick)), true};
    return {};
}

// The label shows whichever figure the operator did not type. If the entry holds a price, it shows
// the distance: 4010 against an order at 4000 gives 10. If the entry holds a distance, it shows
// the resulting price: 10 as take-profit gives 4010 for V and 3990 for any other letter.
QString DifferenceText(bool Offset, TConditionRole Role, const QString& Letter, double Value, double Price, double Tick,
                       const QString& Unit)
{
    if (!Offset)
        return QStringLiteral("价差:") + FormatGroupedPriceByTick(std::fabs(Value - Price), Tick);
    const bool buy = Letter == QLatin1String("V");
    // Stays 0 for an entry without a role, so the absolute label then shows zero.
    double a = 0;
    if (Role == TConditionRole::TakeProfit)
        a = buy ? Price + Value : Price - Value;
    else if (Role == TConditionRole::StopLoss)
        a = buy ? Price - Value : Price + Value;
    return QStringLiteral("绝对:") + FormatGroupedPriceByTick(a, Tick) + Unit;
}

// Gives 1 for a step up, -1 for a step down, 0 for a key that does not step. Plus counts from the
// number pad or with Shift alone; the equals key with Shift is accepted as well, because a
// keyboard may report the plus sign that way. Minus counts from either place.
int StepKey(int Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_PageUp || (Key == Qt::Key_Plus && (Shift & Qt::KeypadModifier)) ||
        (Key == Qt::Key_Plus && Shift == Qt::ShiftModifier) || (Key == Qt::Key_Equal && Shift == Qt::ShiftModifier))
        return 1;
    if (Key == Qt::Key_PageDown || Key == Qt::Key_Minus)
        return -1;
    return 0;
}

// Lets through backspace (8), Enter (13), digits and, if asked for, the point. The handler keeps
// the bare pointer, which holds as long as it is stored in that same entry.
void AcceptDigitsOnly(TBcEdit* Edit, bool Point)
{
    Edit->OnValueKeyPress = [Edit, Point](QObject*, QChar& c) {
        if (c == QChar(8) || c == QChar(13) || c.isDigit() || (Point && c == QLatin1Char('.')))
            return;
        // The refused character is replaced by a null one, and the caret goes to the end so that
        // typing carries on behind the text already there.
        c = QChar();
        Edit->ValueEdit()->end(false);
    };
}

// Keys 1, 2 and 4 pick K, P and J. The market is passed as a function and asked at each press of
// 4, so the key follows the contract chosen by then and not the one at binding time. J can be
// reached on market 3 only.
void BindOpenCloseKeys(TBaseControl* Picker, std::function<QString()> Market)
{
    Picker->OnKeyDown = [Picker, Market](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_1)
            Picker->SetValue(QStringLiteral("K"));
        else if (key == Qt::Key_2)
            Picker->SetValue(QStringLiteral("P"));
        else if (key == Qt::Key_4 && Market() == QLatin1String("3"))
            Picker->SetValue(QStringLiteral("J"));
        else
            return;
        // Reached only when a value was picked: zero marks the key as used, while any other key
        // leaves through the return above and keeps its meaning.
        key = 0;
    };
}

// B picks key 1 and S picks key 2, the values ConditionValueValidate reads as buying and selling.
void BindDirectionKeys(TBaseControl* Picker)
{
    Picker->OnKeyDown = [Picker](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_B)
            Picker->SetValue(QStringLiteral("1"));
        else if (key == Qt::Key_S)
            Picker->SetValue(QStringLiteral("2"));
        else
            return;
        key = 0;
    };
}

}  // namespace liteticket

using liteticket::TConditionRole;

// ---- the fields -----------------------------------------------------------------------------

void TfrmFutureLiteTicket::BuildConditionFields()
{
    // The two tickets have different sets of fields, some under shared member names. Members the
    // chosen kind does not create must be null, since BindConditionFields, LoadStopPriceKinds and
    // others test the pointers to skip them.
    const bool plus = kind_ == TLiteTicketKind::PlusStyleTwo;
    pnlCondition = new QWidget(pnlMain);
    pnlCondition->setObjectName(QStringLiteral("pnlCondition"));
    QVBoxLayout* column = Column(pnlCondition, 0, 0);
    lblBeginTime = Text("lblBeginTime", QStringLiteral("触发时间:"), 56);
    dtmpBeginTime = Time("dtmpBeginTime");
    btnLockTriggerTime = Small("btnLockTriggerTime", kLock);
    column->addWidget(Line(pnlCondition, {lblBeginTime, dtmpBeginTime, btnLockTriggerTime}));
    // The start and end time rows are alike on both tickets but stand in different containers, so
    // the caller passes the parent and the column. Either way the same members are set, and it has
    // to run once per ticket.
    const auto startEnd = [&](QWidget* parent, QVBoxLayout* into) {
        lblStartTime = Text("lblStartTime", QStringLiteral("起始时间:"), 56);
        dtmpStartTime = Time("dtmpStartTime");
        btnLockBeginTime = Small("btnLockBeginTime", kLock);
        lblEndTime = Text("lblEndTime", QStringLiteral("终止时间:"), 56);
        dtmpEndTime = Time("dtmpEndTime");
        btnLockEndTime = Small("btnLockEndTime", kLock);
        into->addWidget(Line(parent, {lblStartTime, dtmpStartTime, btnLockBeginTime}));
        into->addWidget(Line(parent, {lblEndTime, dtmpEndTime, btnLockEndTime}));
    };
    if (plus) {
        // Also carries the stop-loss trigger on types 5 and 6, where there is one value;
        // ArrangePlusStyle changes the caption and ConditionValueValidate the role.
        bcdtZYTrigger = Entry("bcdtZYTrigger", QStringLiteral("触发价格"), QString());
        udZYTrigger = Arrows("udZYTrigger");
        lblZYOffset = Text("lblZYOffset", QStringLiteral("价差"), 90);
        column->addWidget(Line(pnlCondition, {bcdtZYTrigger, udZYTrigger, lblZYOffset}));
        bcdtZSTrigger = Entry("bcdtZSTrigger", QStringLiteral("止损触发"), QString());
        udZSTrigger = Arrows("udZSTrigger");
        lblZSOffset = Text("lblZSOffset", QStringLiteral("价差"), 90);
        column->addWidget(Line(pnlCondition, {bcdtZSTrigger, udZSTrigger, lblZSOffset}));
        bcdtFloat = Entry("bcdtFloat", QStringLiteral("浮动止损"), QString());
        udFloat = Arrows("udFloat");
        column->addWidget(Line(pnlCondition, {bcdtFloat, udFloat}));
        pnlOther = new TPanel(pnlCondition);
        pnlOther->setObjectName(QStringLiteral("pnlOther"));
        QVBoxLayout* other = Column(pnlOther, 0, kGap);
        bcdctnry3 = Picker("bcdctnry3", QStringLiteral("触发条件"), kQuotes);
        lbl9 = Text("lbl9", QStringLiteral("连续"));
        bcdt3 = Entry("bcdt3", QString(), QStringLiteral("次"));
        udZYTimes = Arrows("udZYTimes");
        btnLockOtherCondition = Small("btnLockOtherCondition", kLock);
        other->addWidget(Line(pnlOther, {bcdctnry3, lbl9, bcdt3, udZYTimes, btnLockOtherCondition}));
        bcdctnryOtherZYPrice = Picker("bcdctnryOtherZYPrice", QStringLiteral("止盈价格"));
        bcdctnryOtherZYPrice->DictionaryNo = QStringLiteral("60121");
        // The sign in front of the ticks is a starting value. LoadStopPriceKinds replaces it with
        // minus for V and plus for the other letters.
        lbl4 = Text("lbl4", QStringLiteral(" +"), 14);
        bcdt7 = Entry("bcdt7", QString(), QStringLiteral("价位"));
        udZYPrice = Arrows("udZYPrice");
        btnOtherLockZYPrice = Small("btnOtherLockZYPrice", kLock);
        other->addWidget(Line(pnlOther, {bcdctnryOtherZYPrice, lbl4, bcdt7, udZYPrice, btnOtherLockZYPrice}));
        bcdZSTrigger = Picker("bcdZSTrigger", QStringLiteral("止损条件"), kQuotes);
        lbl2 = Text("lbl2", QStringLiteral("连续"));
        edtZSTrigger = Entry("edtZSTrigger", QString(), QStringLiteral("次"));
        udZSTimes = Arrows("udZSTimes");
        btnLockZSTrigger = Small("btnLockZSTrigger", kLock);
        other->addWidget(Line(pnlOther, {bcdZSTrigger, lbl2, edtZSTrigger, udZSTimes, btnLockZSTrigger}));
        bcdctnryOtherZSPrice = Picker("bcdctnryOtherZSPrice", QStringLiteral("止损价格"));
        bcdctnryOtherZSPrice->DictionaryNo = QStringLiteral("60121");
        lbl6 = Text("lbl6", QStringLiteral(" +"), 14);
        bcdt4 = Entry("bcdt4", QString(), QStringLiteral("价位"));
        udZSPrice = Arrows("udZSPrice");
        btnOtherLockZSPrice = Small("btnOtherLockZSPrice", kLock);
        other->addWidget(Line(pnlOther, {bcdctnryOtherZSPrice, lbl6, bcdt4, udZSPrice, btnOtherLockZSPrice}));
        bcdtTriggerPrice = Entry("bcdtTriggerPrice", QStringLiteral("委托价格"), QStringLiteral("点"));
        udTriggerPrice = Arrows("udTriggerPrice");
        btnOtherLastPrice = Small("btnOtherLastPrice", QStringLiteral("市价"));
        other->addWidget(Line(pnlOther, {bcdtTriggerPrice, udTriggerPrice, btnOtherLastPrice}));
        bcTriggerMode = Picker("bcTriggerMode", QStringLiteral("满    足"), kModes);
        lbl1 = Text("lbl1", QStringLiteral("触发价格"));
        other->addWidget(Line(pnlOther, {bcTriggerMode, lbl1}));
        startEnd(pnlOther, other);
        column->addWidget(pnlOther);
        // Entries in this list get the digit filter, the step keys, the precision and the key pad.
        // A new condition entry must be added here, and to IsCount as well if it holds a count or
        // ticks.
        conditionEdits_ = {bcdtTriggerPrice, bcdtZYTrigger, bcdtZSTrigger, bcdtFloat, bcdt3, edtZSTrigger, bcdt7, bcdt4};
    } else {
        grpHQCondition = new QGroupBox(QStringLiteral("行情条件"), pnlCondition);
        grpHQCondition->setObjectName(QStringLiteral("grpHQCondition"));
        QVBoxLayout* hq = Column(grpHQCondition, kGroupTop, 0);
        bcdctnryTrigger = Picker("bcdctnryTrigger", QStringLiteral("触发条件"), kQuotes);
        bcdt3 = Entry("bcdt3", QString(), QStringLiteral("次"));
        udTriggerTimes = Arrows("udTriggerTimes");
        hq->addWidget(Line(grpHQCondition, {bcdctnryTrigger, Text(nullptr, QStringLiteral("连续")), bcdt3, udTriggerTimes}));
        bcTriggerMode = Picker("bcTriggerMode", QStringLiteral("满    足"), kModes);
        hq->addWidget(Line(grpHQCondition, {bcTriggerMode}));
        bcdtTriggerValue = Entry("bcdtTriggerValue", QStringLiteral("触发价格"), QString());
        // Belongs to bcdtTriggerValue on this ticket and to bcdtZYTrigger on the plus-style one;
        // the table in BindConditionFields chooses the partner.
        udZYTrigger = Arrows("udZYTrigger");
        hq->addWidget(Line(grpHQCondition, {bcdtTriggerValue, udZYTrigger}));
        startEnd(grpHQCondition, hq);
        // Five rows and four gaps under the title: 18 + 110 + 20 + 7 = 155.
        grpHQCondition->setFixedHeight(kGroupTop + 5 * kRow + 4 * kGap + 7);
        column->addWidget(grpHQCondition);

        grpZY = new QGroupBox(QStringLiteral("止盈条件"), pnlCondition);
        grpZY->setObjectName(QStringLiteral("grpZY"));
        QVBoxLayout* zy = Column(grpZY, kGroupTop, 0);
        bcdctnryZY = Picker("bcdctnryZY", QStringLiteral("触发条件"), kQuotes);
        bcdtZYT = Entry("bcdtZYT", QString(), QStringLiteral("次"));
        // Another shared member: here it steps bcdtZYT, on the plus-style ticket bcdt3.
        udZYTimes = Arrows("udZYTimes");
        zy->addWidget(Line(grpZY, {bcdctnryZY, Text(nullptr, QStringLiteral("连续")), bcdtZYT, udZYTimes}));
        lbl12 = Text("lbl12", QStringLiteral("大于等于"), 56);
        bcdtZY = Entry("bcdtZY", QString(), QString());
        udZYOffset = Arrows("udZYOffset");
        lblOffset = Text("lblOffset", QString(), 90);
        zy->addWidget(Line(grpZY, {lbl12, bcdtZY, udZYOffset, lblOffset}));
        bcdtFloat = Entry("bcdtFloat", QStringLiteral("浮动止损"), QString());
        udZYFloat = Arrows("udZYFloat");
        zy->addWidget(Line(grpZY, {bcdtFloat, udZYFloat}));
        bcdctnryPM = Picker("bcdctnryPM", QStringLiteral("止盈价格"));
        lbl13 = Text("lbl13", QStringLiteral(" -"), 14);
        bcdtJW = Entry("bcdtJW", QString(), QStringLiteral("价位"));
        udJW = Arrows("udJW");
        zy->addWidget(Line(grpZY, {bcdctnryPM, lbl13, bcdtJW, udJW}));
        column->addWidget(grpZY);

        grpZYORZS = new QGroupBox(QStringLiteral("止盈止损条件"), pnlCondition);
        grpZYORZS->setObjectName(QStringLiteral("grpZYORZS"));
        QVBoxLayout* both = Column(grpZYORZS, kGroupTop, 0);
        bcdctnryZYTrigger = Picker("bcdctnryZYTrigger", QStringLiteral("止盈条件"), kQuotes);
        bcdtZYTimes = Entry("bcdtZYTimes", QString(), QStringLiteral("次"));
        udZYT = Arrows("udZYT");
        both->addWidget(Line(grpZYORZS, {bcdctnryZYTrigger, Text(nullptr, QStringLiteral("连续")), bcdtZYTimes, udZYT}));
        lbl5 = Text("lbl5", QStringLiteral("大于等于"), 56);
        bcdtZYOffset = Entry("bcdtZYOffset", QString(), QString());
        udZYO = Arrows("udZYO");
        lblZYOffset = Text("lblZYOffset", QString(), 90);
        both->addWidget(Line(grpZYORZS, {lbl5, bcdtZYOffset, udZYO, lblZYOffset}));
        bcdctnryZYPM = Picker("bcdctnryZYPM", QStringLiteral("止盈价格"));
        lbl7 = Text("lbl7", QStringLiteral(" -"), 14);
        bcdtZYJW = Entry("bcdtZYJW", QString(), QStringLiteral("价位"));
        udZY = Arrows("udZY");
        both->addWidget(Line(grpZYORZS, {bcdctnryZYPM, lbl7, bcdtZYJW, udZY}));
        bcdctnryZSTrigger = Picker("bcdctnryZSTrigger", QStringLiteral("止损条件"), kQuotes);
        bcdtZSTimes = Entry("bcdtZSTimes", QString(), QStringLiteral("次"));
        udZST = Arrows("udZST");
        both->addWidget(Line(grpZYORZS, {bcdctnryZSTrigger, Text(nullptr, QStringLiteral("连续")), bcdtZSTimes, udZST}));
        lbl10 = Text("lbl10", QStringLiteral("大于等于"), 56);
        bcdtZSOffset = Entry("bcdtZSOffset", QString(), QString());
        // The arrows that really step bcdtZSOffset. The table in BindConditionFields pairs these
        // with it and leaves udZSTrigger out on this ticket.
        udZSO = Arrows("udZSO");
        // Beside the stop-loss value with nothing to step: it has no handler.
        udZSTrigger = Arrows("udZSTrigger");
        udZSTrigger->hide();
        lblZSOffset = Text("lblZSOffset", QString(), 90);
        both->addWidget(Line(grpZYORZS, {lbl10, bcdtZSOffset, udZSO, udZSTrigger, lblZSOffset}));
        bcdtZSFloat = Entry("bcdtZSFloat", QStringLiteral("浮动止损"), QString());
        udFlo = Arrows("udFlo");
        both->addWidget(Line(grpZYORZS, {bcdtZSFloat, udFlo}));
        bcdctnryZSPM = Picker("bcdctnryZSPM", QStringLiteral("止损价格"));
        lbl11 = Text("lbl11", QStringLiteral(" -"), 14);
        bcdtZSJW = Entry("bcdtZSJW", QString(), QStringLiteral("价位"));
        udZS = Arrows("udZS");
        both->addWidget(Line(grpZYORZS, {bcdctnryZSPM, lbl11, bcdtZSJW, udZS}));
        column->addWidget(grpZYORZS);
        conditionEdits_ = {bcdtTriggerValue, bcdtZY,      bcdtZYOffset, bcdtZSOffset, bcdtFloat, bcdtZSFloat, bcdt3,
                           bcdtZYT,          bcdtZYTimes, bcdtZSTimes,  bcdtJW,       bcdtZYJW,  bcdtZSJW};
    }
    // Prices to the thousandth until a check sets the contract's decimals; counts take halves.
    for (TBcEdit* e : std::as_const(conditionEdits_)) {
        // A negative value fits into the entries, which is why the tick checks work on the
        // absolute value.
        e->ValueEdit()->SetMin(-kMax);
        e->ValueEdit()->SetNumericPrec(IsCount(e) ? 2 : 3);
    }
    // Has to come last: it uses the time pickers and several other fields without testing them for
    // null.
    BindConditionFields();
}

// Connects the fields to their checks, labels and steps. Fields of the other ticket are null and
// are skipped in the loops; those used without a test exist on both kinds or stand in the branch
// of their own kind.
void TfrmFutureLiteTicket::BindConditionFields()
{
    const bool plus = kind_ == TLiteTicketKind::PlusStyleTwo;
    EntrustType->OnChange = Guarded([this] { bcdctnryEntrustTypeChange(); });
    // On the plus-style ticket no check is attached here, so leaving the type field does not run
    // bcdctnryEntrustTypeValidate through this handler.
    if (!plus)
        EntrustType->OnValidate = Validating([this] { return bcdctnryEntrustTypeValidate(); });
    for (TBcDictionary* p : {bcdctnry3, bcdZSTrigger, bcdctnryTrigger, bcdctnryZY, bcdctnryZYTrigger, bcdctnryZSTrigger})
        if (p)
            p->OnValidate = Validating([this, p] { return TriggerKindValidate(p); });
    for (TBcEdit* e : {bcdt3, edtZSTrigger, bcdtZYT, bcdtZYTimes, bcdtZSTimes})
        if (e)
            e->OnValidate = Validating([this, e] { return TimesValidate(e); });
    for (TBcEdit* e : {bcdtZYTrigger, bcdtZSTrigger, bcdtZY, bcdtZYOffset, bcdtZSOffset})
        if (e) {
            e->OnValidate = Validating([this, e] { return ConditionValueValidate(e); });
            // The distance labels follow each change of a trigger value, but only once the ticket
            // has been shown; the presets written before that do not touch them.
            e->OnChange = Guarded([this] {
                if (shown_)
                    UpdateDifferenceLabels();
            });
        }
    for (TBcEdit* e : {bcdtFloat, bcdtZSFloat})
        if (e)
            e->OnValidate = Validating([this, e] { return bcdtFloatValidate(e); });
    for (TKwDateTimePicker* t : {dtmpBeginTime, dtmpStartTime, dtmpEndTime})
        t->OnValidate = Validating([this, t] { return TimeValidate(t); });
    if (plus) {
        bcdtTriggerPrice->OnValidate = Validating([this] { return bcdtTriggerPriceValidate(); });
        bcdtTriggerPrice->OnChange = Guarded([this] {
            if (shown_)
                ShowOrderValue();
        });
        connect(btnOtherLastPrice, &QPushButton::clicked, this, Guarded([this] { btnOtherLastPriceClick(); }));
        bcdctnryOtherZYPrice->OnChange = Guarded([this] { OtherPriceKindChange(bcdctnryOtherZYPrice); });
        bcdctnryOtherZSPrice->OnChange = Guarded([this] { OtherPriceKindChange(bcdctnryOtherZSPrice); });
    } else {
        bcdtTriggerValue->OnValidate = Validating([this] { return bcdtTriggerValueValidate(); });
        bcdctnryPM->OnValidate = Validating([this] { return bcdctnryPMValidate(); });
    }

    // Pairs each set of arrows with the entry it steps. A pair with a null on either side is
    // skipped, so one table serves both tickets, and a shared member picks its partner by kind.
    const std::pair<QSpinBox*, TBcEdit*> arrows[] = {{udTriggerPrice, bcdtTriggerPrice},
                                                     {udZYTrigger, plus ? bcdtZYTrigger : bcdtTriggerValue},
                                                     {plus ? udZSTrigger : nullptr, bcdtZSTrigger},
                                                     {udFloat, bcdtFloat},
                                                     {udZYFloat, bcdtFloat},
                                                     {udZYTimes, plus ? bcdt3 : bcdtZYT},
                                                     {udZSTimes, edtZSTrigger},
                                                     {udZYPrice, bcdt7},
                                                     {udZSPrice, bcdt4},
                                                     {udZYOffset, bcdtZY},
                                                     {udZYO, bcdtZYOffset},
                                                     {udZSO, bcdtZSOffset},
                                                     {udFlo, bcdtZSFloat},
                                                     {udTriggerTimes, bcdt3},
                                                     {udZYT, bcdtZYTimes},
                                                     {udZST, bcdtZSTimes},
                                                     {udJW, bcdtJW},
                                                     {udZY, bcdtZYJW},
                                                     {udZS, bcdtZSJW}};
    for (const auto& [spin, edit] : arrows) {
        if (!spin || !edit)
            continue;
        // The init captures copy the pointers out of the structured binding, which C++17 does not
        // let a lambda capture by name.
        connect(spin, &QSpinBox::valueChanged, this, Guarded([this, spin = spin, edit = edit] {
                    const int d = spin->value();
                    if (d == 0)
                        return;
                    // The order price steps only on a quote-condition order.
                    if (spin == udTriggerPrice && OrderType() != QLatin1String("3"))
                        return;
                    // The signal is blocked while the arrows go back to 0, so the reset does not
                    // call this handler again. Without the reset a second click the same way would
                    // change nothing, as the value would already stand at its limit.
                    const QSignalBlocker still(spin);
                    spin->setValue(0);
                    StepCondition(edit, d);
                }));
    }
    for (TBcEdit* e : std::as_const(conditionEdits_)) {
        // The same filter as AcceptDigitsOnly with the point allowed. Minus is not accepted as
        // text; it serves as a step key instead.
        e->OnValueKeyPress = [e](QObject*, QChar& c) {
            if (c == QChar(8) || c == QChar(13) || c.isDigit() || c == QLatin1Char('.'))
                return;
            c = QChar();
            e->ValueEdit()->end(false);
        };
        e->OnValueKeyDown = [this, e](QObject*, int& key, Qt::KeyboardModifiers shift) {
            // The key goes on to the entry as well.
            const int step = liteticket::StepKey(key, shift);
            // Step keys are handled before the hundredfold shortcut and leave the handler, so one
            // press does one thing.
            if (step != 0) {
                StepCondition(e, step);
                return;
            }
            // The shortcut below is meant for price entries alone; counts, ticks and the floating
            // stops do not take it.
            const bool price = e == bcdtTriggerPrice || e == bcdtZYTrigger || e == bcdtZSTrigger || e == bcdtTriggerValue ||
                               e == bcdtZY || e == bcdtZYOffset || e == bcdtZSOffset;
            if (price && key == Qt::Key_Asterisk && (shift & Qt::KeypadModifier)) {
                // The asterisk of the number pad multiplies a whole number by 100, so 41 becomes
                // 4100. A value with decimals, such as 41.5, is left as it is; fifteen digits keep
                // rounding noise from showing up as a decimal point.
                const double v = e->GetAsFloat();
                if (!QString::number(v, 'g', 15).contains(QLatin1Char('.')))
                    e->SetAsFloat(v * 100);
            }
        };
        // The form's event filter sees the focus moves of the inner edit, which decide in
        // ConditionKeyEvent what the key pad offers.
        e->ValueEdit()->installEventFilter(this);
    }
}

// ---- the layout of a type ---------------------------------------------------------------------

void TfrmFutureLiteTicket::bcdctnryEntrustTypeChange()
{
    // The order type can change the investment type and with it the accounts on offer, so the
    // earlier approval of the account is withdrawn before the list is rebuilt.
    AccountPicker->ResetValidation();
    Valid.AccountValid = false;
    // Without an investment type there is nothing to filter the accounts by, and the list is
    // emptied instead.
    if (!Order.InvestType.isEmpty()) {
        // Read before RefreshItems, because the list is rebuilt there. If the same account is
        // still on offer it is chosen again; otherwise the first one is taken.
        const QString remembered = AccountPicker->GetValue();
        AccountPicker->FutureInvestTypes = TicketInvestType();
        AccountPicker->RefreshItems();
        if (!SelectKey(AccountPicker, remembered)) {
            // A locked account no longer offered gives way.
            if (!Usable(AccountPicker) && Locked(AccountPicker))
                Unlock(AccountPicker, LockAccount);
            if (!AccountPicker->Items().isEmpty())
                AccountPicker->SetItemIndex(0);
        }
        // Called even if the same account was found again, since the investment type behind it may
        // be another one.
        bcFundChange();
    } else {
        AccountPicker->ClearItems();
    }
    // These fields were checked under the previous type, whose rules may differ, so their results
    // are dropped.
    for (TKwValidating* v :
         std::initializer_list<TKwValidating*>{ContractBox, OpenClosePicker, edtEntrustPrice, edtEntrustAmount})
        v->ResetValidation();
    // Buying and selling are shown either as radio buttons or as a picker, according to the
    // settings. Checks that read the direction look at which of them is visible.
    const bool radios = General().chkEntrustDirStyle;
    BuyRadio->parentWidget()->setVisible(radios);
    btnLockBuySale->setVisible(radios);
    DirectionPicker->setVisible(!radios);
    if (LockDirection)
        LockDirection->setVisible(!radios);
    const QString type = OrderType();
    // Stop orders have no open/close choice on the ticket. On the other ticket any chosen type
    // except 2, 3 and 9 counts as one; an empty type does not, so the open/close row stays until a
    // type is picked.
    const bool stop = kind_ == TLiteTicketKind::PlusStyleTwo ? IsStopOrderType()
                                                             : !type.isEmpty() && !In(type, {"2", "3", "9"});
    OpenClosePicker->setVisible(!stop);
    LockOpenClose->setVisible(!stop);
    // The panel shrinks with its hidden row, otherwise a gap would be left above the condition
    // fields.
    pnlEntDir->setFixedHeight(stop ? kEntDirStopHeight : kEntDirHeight);
    // A manual pre-entrust has no condition to show.
    pnlCondition->setVisible(type != QLatin1String("9"));
    if (kind_ == TLiteTicketKind::PlusStyleTwo)
        ArrangePlusStyle(type);
    else
        ArrangeForAll(type);
}

// Shows the rows of a type as EnhancedKindLayout describes them, then sets the captions that
// depend on whether triggers are typed as prices or as distances.
void TfrmFutureLiteTicket::ArrangePlusStyle(const QString& Type)
{
    const TEnhancedLayout l = EnhancedKindLayout(Type);
    const bool offset = General().chkPlusOffset;
    // Hides the line widget around the field, so its label, arrows and lock button go with it. It
    // must be given a field that stands directly in a line.
    const auto row = [](QWidget* w, bool on) { w->parentWidget()->setVisible(on); };
    row(dtmpBeginTime, l.TriggerTime);
    row(bcdtZYTrigger, l.ZYTrigger);
    row(bcdtZSTrigger, l.ZSTrigger);
    row(bcdtFloat, l.Float);
    pnlOther->setVisible(l.Other);
    // The rows inside pnlOther are set only if the panel is shown; with it hidden they keep their
    // earlier state, which is set afresh the next time the panel appears.
    if (l.Other) {
        row(bcdctnryOtherZYPrice, l.ZYPrice);
        row(bcdZSTrigger, l.ZSCondition);
        row(bcdctnryOtherZSPrice, l.ZSPrice);
        row(bcdtTriggerPrice, l.TriggerPrice);
        row(bcTriggerMode, l.Window);
        row(dtmpStartTime, l.Window);
        row(dtmpEndTime, l.Window);
    }
    MarketButton->setVisible(l.LastPrice);
    edtEntrustPrice->SetCaption(l.PriceCaption);
    if (l.Other)
        bcdctnry3->SetCaption(l.ConditionCaption);
    if (l.ZYTrigger) {
        // Types 4, 7 and 8 use this entry for the take-profit. On the others that show it, a
        // distance is captioned as a stop-loss.
        const bool profit = In(Type, {"4", "7", "8"});
        bcdtZYTrigger->SetCaption(offset ? (profit ? QStringLiteral("止盈价差") : QStringLiteral("止损价差"))
                                         : l.ZYTriggerCaption);
        bcdctnryOtherZYPrice->SetCaption(l.ZYPriceCaption);
    }
    if (l.ZSTrigger)
        bcdtZSTrigger->SetCaption(offset ? QStringLiteral("止损价差") : QStringLiteral("止损触发"));
    // A quote condition uses the entrust price entry as the trigger price, so it must take input
    // whatever state the previous type left it in.
    if (Type == QLatin1String("3")) {
        edtEntrustPrice->setEnabled(true);
        udPrice->setEnabled(true);
    }
}

// Shows one group at most: the quote condition for type 3, the single condition for 4 to 6, the
// double one for 7 and 8. For any other type except 9 the trigger time row is left on its own.
void TfrmFutureLiteTicket::ArrangeForAll(const QString& Type)
{
    const bool offset = General().chkPlusOffset;
    const bool single = In(Type, {"4", "5", "6"}), both = In(Type, {"7", "8"});
    const bool hq = Type == QLatin1String("3");
    dtmpBeginTime->parentWidget()->setVisible(!hq && !single && !both && Type != QLatin1String("9"));
    grpHQCondition->setVisible(hq);
    grpZY->setVisible(single);
    grpZYORZS->setVisible(both);
    if (single) {
        // The floating stop belongs to type 6 alone in this group, and the group loses the height
        // of that row for types 4 and 5.
        const bool floats = Type == QLatin1String("6");
        bcdtFloat->parentWidget()->setVisible(floats);
        grpZY->setTitle(Type == QLatin1String("4")   ? QStringLiteral("止盈条件")
                        : Type == QLatin1String("5") ? QStringLiteral("止损条件")
                                                     : QStringLiteral("浮动止损条件"));
        bcdctnryPM->SetCaption(Type == QLatin1String("4") ? QStringLiteral("止盈价格") : QStringLiteral("止损价格"));
        grpZY->setFixedHeight(floats ? kZYHeight : kZYHeight - kRow - kGap);
        // With prices, "at least" is a starting text, as the direction may not be known yet;
        // LoadStopPriceKinds sets the right comparison for the side. With distances the label
        // names the distance instead.
        lbl12->setText(!offset                      ? QStringLiteral("大于等于")
                       : Type == QLatin1String("4") ? QStringLiteral("止盈价差:")
                                                    : QStringLiteral("止损价差:"));
    }
    if (both) {
        // Type 8 is type 7 with a floating stop; without that row the group goes from 209 down to
        // 182.
        const bool floats = Type == QLatin1String("8");
        bcdtZSFloat->parentWidget()->setVisible(floats);
        grpZYORZS->setFixedHeight(floats ? kZYORZSHeight : kZYORZSHeight - kRow - kGap);
        lbl5->setText(offset ? QStringLiteral("止盈价差:") : QStringLiteral("大于等于"));
        lbl10->setText(offset ? QStringLiteral("止损价差:") : QStringLiteral("大于等于"));
    }
}

bool TfrmFutureLiteTicket::bcdctnryEntrustTypeValidate()
{
    if (OrderType().isEmpty()) {
        ShowTicketMessage(QStringLiteral("请选择下单类型。"));
        return false;
    }
    // An account that can be used is not checked again. Otherwise its check is run afresh, and a
    // failure keeps the type from being accepted.
    if (!Usable(AccountPicker)) {
        AccountPicker->ResetValidation();
        if (!AccountPicker->Validate()) {
            // A locked account that fails could not be changed by the operator, so its lock button
            // is clicked for them to open the field.
            if (!AccountPicker->isEnabled())
                LockAccount->click();
            return false;
        }
    }
    // Stored only after the type and account have passed, so a refused type leaves the order's
    // investment type unchanged.
    Order.InvestType = TicketInvestType();
    return true;
}

// ---- presets ----------------------------------------------------------------------------------

bool TfrmFutureLiteTicket::LoadStopPriceKinds()
{
    // Other types have no closing price kind to fill; true means that nothing stands in the way.
    if (!IsStopOrderType())
        return true;
    // Direction and market decide the list, so this has to run again when either changes. With a
    // letter other than V or X the list is empty, and a picker that is not locked is given no
    // selection here.
    const QString letter = Order.EntrustDirection;
    const bool plus = kind_ == TLiteTicketKind::PlusStyleTwo;
    QStringList items;
    // Key and caption are the same words, so a chosen value can be compared with the stored words
    // and found again by SelectKey.
    for (const QString& k : liteticket::StopPriceKinds(letter, Order.MarketNo))
        items << k + QLatin1Char('|') + k;
    const QString sign = letter == QLatin1String("V") ? QStringLiteral(" -") : QStringLiteral(" +");
    // Some of these labels are missing on either ticket, hence the test.
    for (QLabel* l : {lbl4, lbl6, lbl13, lbl7, lbl11})
        if (l)
            l->setText(sign);
    const QString type = OrderType();
    // Read the old value first, then replace the items. A locked picker of the plus-style ticket
    // gets its own choice back; in the other cases the first kind, the best quote, is selected.
    const auto fill = [&](TBcDictionary* p, bool keepLocked) {
        const QString kept = p->GetValue();
        p->SetItems(items);
        if (keepLocked && !p->isEnabled())
            SelectKey(p, kept);
        else if (!items.isEmpty())
            p->SetItemIndex(0);
    };
    if (In(type, {"4", "5", "6"}))
        fill(plus ? bcdctnryOtherZYPrice : bcdctnryPM, false);
    else if (In(type, {"7", "8"})) {
        fill(plus ? bcdctnryOtherZYPrice : bcdctnryZYPM, plus);
        fill(plus ? bcdctnryOtherZSPrice : bcdctnryZSPM, plus);
    }
    // The comparison words follow the side: for V a take-profit fires at or above its value and a
    // stop-loss at or below, for the other letters the reverse. When distances are typed, the
    // labels name the distance.
    if (!plus) {
        const bool buy = letter == QLatin1String("V");
        const QString up = QStringLiteral("大于等于"), down = QStringLiteral("小于等于");
        const bool offset = General().chkPlusOffset;
        const QString profit = offset ? QStringLiteral("止盈价差:") : buy ? up : down;
        const QString loss = offset ? QStringLiteral("止损价差:") : buy ? down : up;
        if (type == QLatin1String("4"))
            lbl12->setText(profit);
        else if (In(type, {"5", "6"}))
            lbl12->setText(loss);
        else if (In(type, {"7", "8"})) {
            lbl5->setText(profit);
            lbl10->setText(loss);
        }
    }
    return true;
}

// Brings PriceCache up to date from the trend form if there is one, else from the quote snapshot.
// If neither delivers, the cache keeps its earlier prices.
void TfrmFutureLiteTicket::RefreshEnhancedQuote()
{
    TFutureQuoteRecord q{};
    if (trend_ ? trend_->GetContractQuote(Order.MarketNo, Order.ReportCode, q)
               : GetFutureQuoteSnapshot(Order.MarketNo, Order.ReportCode, q))
        CopyQuotePrices(q, PriceCache);
    // Slot 8 is what QuoteConditionPrice falls back on when a quote is 0, so a zero there is
    // filled from the contract's reference price. A contract that is not found leaves it at 0.
    if (kind_ == TLiteTicketKind::PlusStyleTwo && PriceCache[8] == 0) {
        TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
        if (const RFuturesinfo* f = futures->GetFutures(Order.InterCode))
            PriceCache[8] = f->RefPrice;
    }
}

// Fills the condition fields from the operator's settings. The order is fixed: quotes first,
// because the condition price is worked out from them, then the price kinds, because a preset is
// selected by its place in that list.
bool TfrmFutureLiteTicket::ApplyPriceKindDefaults()
{
    RefreshEnhancedQuote();
    const QString type = OrderType();
    if (kind_ == TLiteTicketKind::PlusStyleTwo && type == QLatin1String("3"))
        ApplyQuoteConditionPrice();
    if (!IsStopOrderType())
        return true;
    LoadStopPriceKinds();
    const QString letter = Order.EntrustDirection;
    // Stop presets lie in pairs, take-profit before stop-loss: blocks 4 and 5 for V, 6 and 7 for
    // X. Any other letter has none, and the fields stay as they are.
    const RPlusTradeBlock* profit = nullptr;
    const RPlusTradeBlock* loss = nullptr;
    if (letter == QLatin1String("V"))
        profit = &PlusPresets().Blocks[4], loss = &PlusPresets().Blocks[5];
    else if (letter == QLatin1String("X"))
        profit = &PlusPresets().Blocks[6], loss = &PlusPresets().Blocks[7];
    else
        return true;
    const bool plus = kind_ == TLiteTicketKind::PlusStyleTwo;
    // The first set of fields serves the take-profit, or the stop-loss on types 5 and 6, which
    // have a single condition. The other ticket keeps separate fields for its double group, so the
    // type decides there.
    const TConditionInputs first = plus ? TConditionInputs{bcdctnry3, bcdt3, bcdctnryOtherZYPrice, bcdt7, udZYPrice}
                                   : In(type, {"7", "8"})
                                       ? TConditionInputs{bcdctnryZYTrigger, bcdtZYTimes, bcdctnryZYPM, bcdtZYJW, udZY}
                                       : TConditionInputs{bcdctnryZY, bcdtZYT, bcdctnryPM, bcdtJW, udJW};
    // Used only by types 7 and 8, where the stop-loss has fields of its own.
    const TConditionInputs second = plus ? TConditionInputs{bcdZSTrigger, edtZSTrigger, bcdctnryOtherZSPrice, bcdt4,
                                                            udZSPrice}
                                         : TConditionInputs{bcdctnryZSTrigger, bcdtZSTimes, bcdctnryZSPM, bcdtZSJW, udZS};
    // The plus-style ticket leaves a locked field as it is.
    const auto writes = [plus](const QWidget* w) { return !plus || w->isEnabled(); };
    const auto apply = [&](const RPlusTradeBlock& b, const TConditionInputs& c) {
        if (writes(c.Trigger))
            c.Trigger->SetItemIndex(liteticket::TriggerKindIndex(b.Trigger));
        // A stored 0 becomes 1, because TimesValidate refuses anything that is not above zero.
        if (writes(c.Times))
            c.Times->SetAsFloat(b.Times == 0 ? 1 : b.Times);
        if (writes(c.Kind)) {
            int ticksOn = -1;
            // Looks up the place for the same letter and market the list was just built with; a
            // kind not on offer leaves the first one selected.
            const int at = liteticket::StopPriceKindIndex(b.PriceKind, letter, Order.MarketNo, &ticksOn);
            if (at >= 0)
                c.Kind->SetItemIndex(at);
            // Switched before the ticks are written: on the plus-style ticket a tick field
            // disabled here is then passed over like a locked one.
            if (ticksOn >= 0) {
                c.Ticks->setEnabled(ticksOn == 1);
                c.TickArrows->setEnabled(ticksOn == 1);
            }
        }
        // A stored 0 does not overwrite the field, so ticks already there remain.
        if (b.Ticks != 0 && writes(c.Ticks))
            c.Ticks->SetAsFloat(b.Ticks);
    };
    // Type 4 takes the take-profit block, 5 and 6 the stop-loss block into the same fields, 7 and
    // 8 both.
    if (type == QLatin1String("4"))
        apply(*profit, first);
    else if (In(type, {"5", "6"}))
        apply(*loss, first);
    else if (In(type, {"7", "8"})) {
        apply(*profit, first);
        apply(*loss, second);
    }
    return true;
}

void TfrmFutureLiteTicket::ApplyQuoteConditionPrice()
{
    // Market 3 takes no market orders, so a substitute quote is entered as a limit price, type 2.
    // On other markets the price is 0 and the type 1.
    const auto atMarket = [this] {
        if (Order.MarketNo == QLatin1String("3")) {
            const double p = SubstituteQuote();
            Order.PriceType = QStringLiteral("2");
            bcdtTriggerPrice->SetAsFloat(p);
        } else {
            bcdtTriggerPrice->SetAsFloat(0);
            Order.PriceType = QStringLiteral("1");
        }
    };
    // The button names the mode a click would switch to, so 限价 means that the order is at market
    // price now, and that choice wins over the preset.
    if (btnOtherLastPrice->text() == QStringLiteral("限价")) {
        atMarket();
        return;
    }
    const QString letter = Order.EntrustDirection;
    // Each of the four letters has its own quote condition block, 0 to 3. An unknown or empty
    // letter leaves price and price type alone.
    const int at = letter == QLatin1String("V")   ? 0
                   : letter == QLatin1String("X") ? 1
                   : letter == QLatin1String("Y") ? 2
                   : letter == QLatin1String("W") ? 3
                                                  : -1;
    if (at < 0)
        return;
    const RPlusTradeBlock& b = PlusPresets().Blocks[at];
    if (b.PriceKind == QStringLiteral("市价")) {
        atMarket();
        return;
    }
    // The entrust price is passed as the trigger, so a preset of 触发价 with 1 tick of 0.2 and an
    // entrust price of 4000 gives 4000.2 for V.
    bool priced = false;
    const double p = liteticket::QuoteConditionPrice(b.PriceKind, letter, b.Ticks, Order.PriceTick, PriceCache,
                                                     edtEntrustPrice->GetAsFloat(), priced);
    if (!priced)
        return;
    bcdtTriggerPrice->SetAsFloat(p);
    // Set after a price was found, as type 2 makes bcdtTriggerPriceValidate insist on a price
    // above zero.
    Order.PriceType = QStringLiteral("2");
}

// Fills trigger kind, count and comparison of a quote condition from the preset of the letter; the
// price itself comes from ApplyQuoteConditionPrice.
bool TfrmFutureLiteTicket::ApplyQuoteConditionDefaults()
{
    if (OrderType() != QLatin1String("3"))
        return true;
    const QString letter = Order.EntrustDirection;
    const int at = letter == QLatin1String("V")   ? 0
                   : letter == QLatin1String("X") ? 1
                   : letter == QLatin1String("Y") ? 2
                   : letter == QLatin1String("W") ? 3
                                                  : -1;
    if (at < 0)
        return true;
    const RPlusTradeBlock& b = PlusPresets().Blocks[at];
    (kind_ == TLiteTicketKind::PlusStyleTwo ? bcdctnry3 : bcdctnryTrigger)
        ->SetItemIndex(liteticket::TriggerKindIndex(b.Trigger));
    bcdt3->SetAsFloat(b.Times == 0 ? 1 : b.Times);
    // Letters V and Y fall back to "at least", X and W to "at most". The stored words change that
    // only when they name the opposite comparison, so an empty setting still gives a choice.
    const bool buys = at == 0 || at == 2;
    bcTriggerMode->SetItemIndex(buys ? (b.Compare == QStringLiteral("小于等于") ? 1 : 0)
                                     : (b.Compare == QStringLiteral("大于等于") ? 0 : 1));
    return true;
}

// ---- checks -------------------------------------------------------------------------------------

bool TfrmFutureLiteTicket::TriggerKindValidate(TBcDictionary* Picker)
{
    if (Picker->GetValue().isEmpty()) {
        ShowTicketMessage(QStringLiteral("请选择触发条件。"));
        Picker->setFocus();
        return false;
    }
    // Leaving the trigger kind drops the earlier result for the value beside it, so that it is
    // checked afresh.
    if (Picker == bcdctnryZY)
        bcdtZY->ResetValidation();
    return true;
}

bool TfrmFutureLiteTicket::TimesValidate(TBcEdit* Edit)
{
    // Zero and negative counts are both taken as not entered.
    if (FloatLessEqual(Edit->GetAsFloat(), 0)) {
        ShowTicketMessage(QStringLiteral("请输入连续次数。"));
        Edit->SetFocus();
        return false;
    }
    // Once the count passes, the price entry that goes with it gets the decimals of the contract's
    // tick. Until then it shows the three set in BuildConditionFields.
    const int decimals = GetPriceDecimals(Order.PriceTick);
    if (kind_ == TLiteTicketKind::PlusStyleTwo) {
        if (Edit == bcdt3)
            bcdtTriggerPrice->SetUnitCaption(priceUnit_);
    } else if (Edit == bcdt3) {
        bcdtTriggerValue->ValueEdit()->SetNumericPrec(decimals);
    } else if (Edit == bcdtZYT) {
        bcdtZY->ValueEdit()->SetNumericPrec(decimals);
    } else if (Edit == bcdtZYTimes) {
        bcdtZYOffset->ValueEdit()->SetNumericPrec(decimals);
    } else if (Edit == bcdtZSTimes) {
        bcdtZSOffset->ValueEdit()->SetNumericPrec(decimals);
    }
    return true;
}

bool TfrmFutureLiteTicket::bcdtTriggerValueValidate()
{
    const double v = bcdtTriggerValue->GetAsFloat();
    // Zero stands for an empty entry, so a trigger price of exactly 0 cannot be given.
    if (v == 0) {
        ShowTicketMessage(QStringLiteral("请输入触发价格。"));
        return false;
    }
    if (v > kMax) {
        ShowTicketMessage(Bound(QStringLiteral("触发价格需要小于等于")));
        return false;
    }
    return true;
}

// For type 3 this checks the order price and then refreshes what depends on it: the entry's state,
// the quantity that can be bought and the order value. For other types the upper bound is all that
// is tested.
bool TfrmFutureLiteTicket::bcdtTriggerPriceValidate()
{
    const double p = bcdtTriggerPrice->GetAsFloat();
    if (OrderType() == QLatin1String("3")) {
        // A market order, type 1, carries a price of 0 and passes here; a limit order, type 2,
        // does not.
        if (FloatLessEqual(p, 0) && Order.PriceType == QLatin1String("2")) {
            ShowTicketMessage(QStringLiteral("限价委托，委托价格必须大于零"));
            return false;
        }
        // Must come before the multiple test, which has no meaning with a tick of 0.
        if (FloatEqual(Order.PriceTick, 0)) {
            ShowTicketMessage(ZeroTickText(p));
            return false;
        }
        if (!liteticket::OnTick(p, Order.PriceTick)) {
            ShowTicketNotice(QStringLiteral("委托价格必须是最小价差(%1)的整数倍。").arg(TickText(Order.PriceTick)));
            return false;
        }
        if (PriceRangeRefused(p))
            return false;
        // Brings the entry, its arrows and the button caption into line with the price type, which
        // a preset may have changed without touching them.
        const bool market = Order.PriceType == QLatin1String("1");
        bcdtTriggerPrice->setEnabled(!market);
        udTriggerPrice->setEnabled(!market);
        btnOtherLastPrice->setText(market ? QStringLiteral("限价") : QStringLiteral("市价"));
        // The quantity depends on the price, so it is worked out again from the deposit before the
        // order value is shown.
        Order.EnableAmount = liteticket::BuyableAmount(Order.UsableDeposit, p, Order.DepositRatio, Order.Multiplier);
        if (trend_)
            trend_->SetInfoLabelItem(12, QString(), 1, QColor(255, 0, 0), 0, FormatFloatMask(Order.EnableAmount, u"#,##0"));
        ShowOrderValue();
    }
    if (p > kMax) {
        ShowTicketMessage(Bound(QStringLiteral("委托价格需要小于等于")));
        return false;
    }
    return true;
}

// Switches between limit and market price. The caption names the mode to switch to and must agree
// with the entry being enabled or not; if the two disagree, as when the field is disabled in limit
// mode, the click does nothing.
void TfrmFutureLiteTicket::btnOtherLastPriceClick()
{
    if (bcdtTriggerPrice->isEnabled() && btnOtherLastPrice->text() == QStringLiteral("市价")) {
        btnOtherLastPrice->setText(QStringLiteral("限价"));
        // Where market orders are not possible the click still fixes the price, but as a limit
        // order at the substitute quote.
        if (Order.MarketOrderFlag == QLatin1String("0") || Order.MarketNo == QLatin1String("3")) {
            const double p = SubstituteQuote();
            Order.PriceType = QStringLiteral("2");
            bcdtTriggerPrice->SetAsFloat(p);
        } else {
            Order.PriceType = QStringLiteral("1");
            bcdtTriggerPrice->SetAsFloat(0);
        }
        bcdtTriggerPrice->setEnabled(false);
        udTriggerPrice->setEnabled(false);
        bcdtTriggerPrice->ResetValidation();
    } else if (!bcdtTriggerPrice->isEnabled() && btnOtherLastPrice->text() == QStringLiteral("限价")) {
        // The caption has to go back before the presets are applied: ApplyQuoteConditionPrice
        // reads it, and with 限价 still on the button it would set the market price again.
        btnOtherLastPrice->setText(QStringLiteral("市价"));
        // Set ahead of the presets so that it holds if no preset applies; a preset of 市价 may still
        // turn it back to 1.
        Order.PriceType = QStringLiteral("2");
        ApplyPriceKindDefaults();
        bcdtTriggerPrice->setEnabled(true);
        udTriggerPrice->setEnabled(true);
        bcdtTriggerPrice->ResetValidation();
    }
}

bool TfrmFutureLiteTicket::TimeValidate(TKwDateTimePicker* Picker)
{
    const int t = DateTimeToIntTime(Picker->time());
    const QString what = Picker == dtmpBeginTime   ? QStringLiteral("触发时间")
                         : Picker == dtmpStartTime ? QStringLiteral("起始时间")
                                                   : QStringLiteral("终止时间");
    // The allowed window comes from the opening and closing times the ticket holds; an empty text
    // means that the time is accepted.
    const QString refusal = TimeWindowRefusal(what, t, openTime_, closeTime_);
    if (!refusal.isEmpty()) {
        ShowTicketMessage(refusal);
        Picker->setFocus();
        return false;
    }
    // Compared as the end time is left. Equal times pass: a start and end of 10:00:00 are
    // accepted.
    if (Picker == dtmpEndTime && DateTimeToIntTime(dtmpStartTime->time()) > t) {
        // This one speaks before the first show too.
        ShowMessageBox(QStringLiteral("终止时间不能小于起始时间。"), QStringLiteral("提示"));
        Picker->setFocus();
        return false;
    }
    return true;
}

// One check for all trigger values. It first works out from the entry and the type which role the
// value has, the text for a missing value, and which entry gets its decimals next; the rules
// themselves are in ConditionValueRefusal.
bool TfrmFutureLiteTicket::ConditionValueValidate(TBcEdit* Edit)
{
    const QString type = OrderType();
    TConditionRole role = TConditionRole::None;
    QString empty = QStringLiteral("请输入触发价格。");
    TBcEdit* decimals = nullptr;
    if (Edit == bcdtZYTrigger) {
        role = In(type, {"4", "7", "8"}) ? TConditionRole::TakeProfit
               : In(type, {"5", "6"})    ? TConditionRole::StopLoss
                                         : TConditionRole::None;
        if (!In(type, {"4", "5", "6"}))
            empty = QStringLiteral("请输入止盈触发。");
        // The entry to be filled next gets the contract's decimals once this one passes: the
        // floating stop on type 6, the stop-loss trigger on 7 and 8.
        decimals = type == QLatin1String("6") ? bcdtFloat : In(type, {"7", "8"}) ? bcdtZSTrigger : nullptr;
    } else if (Edit == bcdtZSTrigger) {
        role = In(type, {"7", "8"}) ? TConditionRole::StopLoss : TConditionRole::None;
        empty = QStringLiteral("请输入止损触发。");
        decimals = bcdtFloat;
    } else if (Edit == bcdtZY) {
        role = type == QLatin1String("4") ? TConditionRole::TakeProfit
               : In(type, {"5", "6"})     ? TConditionRole::StopLoss
                                          : TConditionRole::None;
        decimals = bcdtFloat;
    } else if (Edit == bcdtZYOffset) {
        role = TConditionRole::TakeProfit;
    } else if (Edit == bcdtZSOffset) {
        role = TConditionRole::StopLoss;
        decimals = bcdtZSFloat;
    }
    const bool differences = Edit == bcdtZYOffset || Edit == bcdtZSOffset;
    // A distance cannot be compared with the order price, so the side test needs triggers typed as
    // prices. The double group is tested whatever the price type; the other entries only with a
    // limit price, type 2, since a market order has no price to compare with.
    const bool sideTest = !General().chkPlusOffset && (differences || Order.PriceType == QLatin1String("2"));
    // isVisibleTo asks whether the control would show along with the ticket, so it gives the right
    // answer before the ticket itself is on screen. The direction control that is not in use may
    // hold an old value and must not count.
    const auto shown = [this](const QWidget* w) { return w && w->isVisibleTo(this); };
    const bool buy = (shown(DirectionPicker) && DirectionPicker->GetValue() == QLatin1String("1")) ||
                     (shown(BuyRadio) && BuyRadio->isChecked());
    const bool sell = (shown(DirectionPicker) && DirectionPicker->GetValue() == QLatin1String("2")) ||
                      (shown(SaleRadio) && SaleRadio->isChecked());
    const liteticket::TRefusal r = liteticket::ConditionValueRefusal(role, empty, Edit->GetAsFloat(), Order.PriceTick,
                                                                     sideTest, buy, sell, edtEntrustPrice->GetAsFloat());
    if (!r.ok()) {
        r.Notice ? ShowTicketNotice(r.Text) : ShowTicketMessage(r.Text);
        Edit->SetFocus();
        return false;
    }
    // Done after the value has passed, so a refused entry leaves the next one as it was.
    if (decimals)
        decimals->ValueEdit()->SetNumericPrec(GetPriceDecimals(Order.PriceTick));
    return true;
}

// Skips the check where the type has no floating stop, so a value left over in a hidden entry does
// not hold up the order.
bool TfrmFutureLiteTicket::bcdtFloatValidate(TBcEdit* Edit)
{
    const QString type = OrderType();
    if (kind_ == TLiteTicketKind::PlusStyleTwo) {
        if (!In(type, {"6", "8"}))
            return true;
    } else if (!(Edit == bcdtFloat && type == QLatin1String("6")) && !(Edit == bcdtZSFloat && type == QLatin1String("8"))) {
        // The floating stop of a take-profit and floating stop-loss order is checked as the
        // plus-style ticket checks it.
        return true;
    }
    const liteticket::TRefusal r = liteticket::FloatStopRefusal(Edit->GetAsFloat(), Order.PriceTick);
    if (!r.ok()) {
        r.Notice ? ShowTicketNotice(r.Text) : ShowTicketMessage(r.Text);
        Edit->SetFocus();
        return false;
    }
    return true;
}

bool TfrmFutureLiteTicket::bcdctnryPMValidate()
{
    if (bcdctnryPM->GetValue().isEmpty()) {
        ShowTicketMessage(QStringLiteral("请选择价格模式。"));
        return false;
    }
    return true;
}

void TfrmFutureLiteTicket::OtherPriceKindChange(TBcDictionary* Picker)
{
    // A disabled picker is a locked one, and its ticks are left as they stand.
    if (!Picker->isEnabled())
        return;
    TBcEdit* ticks = Picker == bcdctnryOtherZYPrice ? bcdt7 : bcdt4;
    QSpinBox* arrows = Picker == bcdctnryOtherZYPrice ? udZYPrice : udZSPrice;
    // By place: the third kind is "市价", or "触发价" where the market takes no market orders.
    const bool third = Picker->ItemIndex() == 2;
    if (third)
        ticks->ClearValue(true);
    ticks->setEnabled(!third);
    arrows->setEnabled(!third);
}

// Rewrites the labels beside the trigger values from the entrust price, the direction and the tick
// held now. They do not follow by themselves, so it must be called when any of these changes.
void TfrmFutureLiteTicket::UpdateDifferenceLabels()
{
    const QString type = OrderType();
    const bool offset = General().chkPlusOffset;
    const double p = edtEntrustPrice->GetAsFloat();
    const auto label = [&](QLabel* l, TBcEdit* e, TConditionRole role) {
        l->setText(liteticket::DifferenceText(offset, role, Order.EntrustDirection, e->GetAsFloat(), p, Order.PriceTick,
                                              priceUnit_));
    };
    if (kind_ == TLiteTicketKind::PlusStyleTwo) {
        label(lblZYOffset, bcdtZYTrigger,
              In(type, {"4", "7", "8"}) ? TConditionRole::TakeProfit
              : In(type, {"5", "6"})    ? TConditionRole::StopLoss
                                        : TConditionRole::None);
        // Written whatever the type; on types without a second trigger its row is hidden.
        label(lblZSOffset, bcdtZSTrigger, TConditionRole::StopLoss);
    } else if (In(type, {"4", "5", "6"})) {
        label(lblOffset, bcdtZY, type == QLatin1String("4") ? TConditionRole::TakeProfit : TConditionRole::StopLoss);
    } else if (In(type, {"7", "8"})) {
        label(lblZYOffset, bcdtZYOffset, TConditionRole::TakeProfit);
        label(lblZSOffset, bcdtZSOffset, TConditionRole::StopLoss);
    }
}

// ---- keys, steppers and the pad -------------------------------------------------------------

bool TfrmFutureLiteTicket::IsCount(const TBcEdit* Edit) const
{
    // Tells counts and ticks from prices, and so decides the precision, the size of a step and the
    // keys of the pad. It compares pointers, and members of the other ticket are null, so a null
    // entry must not be passed.
    return Edit == bcdt3 || Edit == edtZSTrigger || Edit == bcdt7 || Edit == bcdt4 || Edit == bcdtZYT ||
           Edit == bcdtZYTimes || Edit == bcdtZSTimes || Edit == bcdtJW || Edit == bcdtZYJW || Edit == bcdtZSJW;
}

// Moves a count by 1 and a price by one tick. It does not round to the tick: 4000.1 with a tick of
// 0.2 becomes 4000.3, which is left for the check on leaving the entry.
void TfrmFutureLiteTicket::StepCondition(TBcEdit* Edit, int Direction)
{
    const double step = IsCount(Edit) ? 1 : Order.PriceTick;
    // Without a contract tick there is no step for a price, and the value stays.
    if (step == 0)
        return;
    double v = Edit->GetAsFloat() + Direction * step;
    // Steps stop at 0: from 0.1 down by 0.2 gives 0, not -0.1.
    if (FloatLess(v, 0))
        v = 0;
    Edit->SetAsFloat(v);
}

// Ties the key pad to the entry that has the focus. It returns false on every path, so the entry
// still gets its own focus events.
bool TfrmFutureLiteTicket::ConditionKeyEvent(TBcEdit* Edit, QEvent* Event)
{
    // The pad lets go of the entry on leaving, so its keys do not write into a field the operator
    // has left.
    if (Event->type() == QEvent::FocusOut) {
        PricePad->SetEdit(nullptr);
        return false;
    }
    if (Event->type() != QEvent::FocusIn)
        return false;
    const QString type = OrderType();
    const bool plus = kind_ == TLiteTicketKind::PlusStyleTwo;
    if (plus) {
        // The stop-loss ticks exist on types 7 and 8 only; elsewhere the pad is hidden as well as
        // detached.
        if (Edit == bcdt4 && !In(type, {"7", "8"})) {
            PricePad->SetEdit(nullptr);
            PricePad->SetPadVisible(false);
            return false;
        }
        // Entries that the current type does not use get no pad. The second times and others not
        // named here count as in use.
        const bool applies = Edit == bcdtTriggerPrice                 ? type == QLatin1String("3")
                             : Edit == bcdtZYTrigger || Edit == bcdt7 ? IsStopOrderType()
                             : Edit == bcdtZSTrigger || Edit == bcdt4 ? In(type, {"7", "8"})
                             : Edit == bcdtFloat                      ? In(type, {"6", "8"})
                                                                      : true;
        if (!applies)
            return false;
    }
    // The setting turns the pad off; it is detached so that it does not keep an earlier entry.
    if (!General().chkKeyboard) {
        PricePad->SetEdit(nullptr);
        return false;
    }
    const bool count = IsCount(Edit);
    // The order price takes the pad's own price layout; the other entries load a custom set of
    // keys.
    if (Edit == bcdtTriggerPrice) {
        PricePad->SetKeyPadKind(TKeyPadKind::kpkPrice);
        PricePad->SetKeyNumPerLine(4);
    } else {
        PricePad->SetKeyPadKind(TKeyPadKind::kpkCustom);
        // Must match the key lists: twelve count keys in threes and sixteen price keys in fours,
        // both making four lines.
        PricePad->SetKeyNumPerLine(count ? 3 : 4);
        // Of the counts only the plus-style ticket's second times and its ticks keep their size.
        if (count && !(plus && (Edit == edtZSTrigger || Edit == bcdt7 || Edit == bcdt4)))
            PricePad->SetAutoFitSize(true);
        PricePad->LoadKeys(count ? ConditionCountKeys() : ConditionPriceKeys());
    }
    // Attached last, once kind, line length and keys are those of this entry.
    PricePad->SetEdit(Edit);
    return false;
}

}  // namespace futures
