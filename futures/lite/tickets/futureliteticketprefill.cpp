// The tickets' entry locks (buttons, keys, the desk's lock and unlock keys, the restore from
// the operator's lock file) and the pre-fills from the desk's panes, the trend chart's depth
// labels and the mini ticket. The pre-fills only set controls and run their own checks, so
// every lookup and message is the one typing would bring.
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwradiobutton.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/syspublicpickers.h"
#include "futures/desk/singleentrustsupport.h"
#include "futures/lite/tickets/futureliteticket.h"
#include "orders/services/entrust/entrustlock.h"
#include "quotes/hqinterface.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTime>
#include <QTimer>
#include <QApplication>

#include <cmath>

namespace futures {

namespace {

using singleentrust::Revalidate;

// The captions double as lock state: a button reading kLock has a free field, one reading kUnlock
// holds it. Lock tests in these methods compare the text exactly, so a button showing anything
// else counts as neither locked nor free.
const QString kLock = QStringLiteral("锁定");
const QString kUnlock = QStringLiteral("解锁");

// A widget inside a parent that is not shown yet is not hidden but also not visible. Testing
// isHidden therefore lets the restore work before the ticket appears, where isVisible would reject
// every field.
bool OnForm(const QWidget* w)
{
    return w && !w->isHidden();
}

bool Free(const QWidget* w)
{
    return w && w->isEnabled() && !w->isHidden();
}

// Locked: the field disabled and its button offering to unlock.
bool LockedBy(const QWidget* Field, const QAbstractButton* Button)
{
    // isEnabled is also false when a parent is disabled, so the caption is the second proof that
    // the field is held by its own button.
    return Field && Button && !Field->isEnabled() && Button->text() == kUnlock;
}

// The framework controls bring their own SetFocus, so they are tried before the plain Qt call.
// Null falls through all the casts and does nothing.
void FocusField(QWidget* w)
{
    // A control that cannot take the focus keeps it where it was.
    if (auto* b = qobject_cast<TBaseControl*>(w))
        b->SetFocus();
    else if (auto* c = qobject_cast<TBcStockCode*>(w))
        c->SetFocus();
    else if (auto* e = qobject_cast<TBcEdit*>(w))
        e->SetFocus();
    else if (w)
        w->setFocus();
}

// Accepts decimal text that fits a signed 64-bit integer: "1200" passes, while "12.5", an empty
// text and a number too large for the type all fail.
bool IsWholeNumber(const QString& Text)
{
    bool ok = false;
    Text.toLongLong(&ok);
    return ok;
}

// A field's or lock button's entry of the lock file, keyed by its name in lower case.
QString SavedValue(const QHash<QString, QString>& Saved, const QWidget* w)
{
    // A null widget and a field without an entry both give an empty text, so callers cannot tell
    // the two apart.
    return w ? Saved.value(w->objectName().toLower()) : QString();
}

// Only "1" and "true" count as locked. SideLockClick saves the side itself under its button, so
// its "2" is not a lock here; the restores of those tickets read that entry raw instead.
bool SavedLocked(const QHash<QString, QString>& Saved, const QPushButton* b)
{
    const QString v = SavedValue(Saved, b).trimmed().toLower();
    return b && (v == QLatin1String("1") || v == QLatin1String("true"));
}

// Clears a flag however the operation that set it ends.
struct TLower {
    // Held by reference, so the flag must outlive this object. The destructor sets false and does
    // not bring back an earlier value, so nesting two of these on one flag would lower it at the
    // inner end.
    bool& flag;
    ~TLower() { flag = false; }
};

}  // namespace

// ---- the pushed quote of a row -----------------------------------------------------------------

void CopyHqEntrData(const RHqEntrData& Row, TFutureQuoteRecord& Quote)
{
    // Cleared first, so slots with no counterpart in the row read zero and not the values of an
    // earlier contract. The slot numbers are shared with the holding-row overload below and must
    // be changed in both together.
    Quote = {};
    Quote[3] = Row.en_row_last_price;
    Quote[6] = Row.en_buy_price1;
    Quote[7] = Row.l_buy_amount1;
    Quote[8] = Row.en_sale_price1;
    Quote[9] = Row.l_sale_amount1;
    Quote[10] = Row.en_pre_settlement_price;
    Quote[15] = Row.en_uplimited_price;
    Quote[16] = Row.en_downlimited_price;
}

// Fills the same slots as the quote-row overload; the last and previous prices merely come from
// differently named members. Both results go to SetPushedQuote, so the layouts have to stay alike.
void CopyHqEntrData(const RStockHoldData& Row, TFutureQuoteRecord& Quote)
{
    Quote = {};
    Quote[3] = Row.en_last_price;
    Quote[6] = Row.en_buy_price1;
    Quote[7] = Row.l_buy_amount1;
    Quote[8] = Row.en_sale_price1;
    Quote[9] = Row.l_sale_amount1;
    Quote[10] = Row.en_pre_price;
    Quote[15] = Row.en_uplimited_price;
    Quote[16] = Row.en_downlimited_price;
}

// ---- lock buttons ------------------------------------------------------------------------------

void TfrmFutureLiteTicket::BindLocks()
{
    // The horizontal ticket keeps no locks of its own: its buttons would only mislead.
    if (kind_ == TLiteTicketKind::Horizontal) {
        for (QPushButton* b : {LockAccount, LockUnit, LockContract, LockOpenClose})
            b->hide();
        return;
    }
    // Buttons that a kind of ticket does not have are null and are skipped. The lambda carries the
    // button along, so one handler serves them all and tells them apart by pointer.
    for (QPushButton* b : {LockInvestType, LockEntrustType, LockAccount, LockUnit, LockContract, LockDirection,
                           LockOpenClose, btnLockBuySale})
        if (b)
            connect(b, &QPushButton::clicked, this, [this, b] { LockButtonClick(b); });
    // The all-kinds ticket locks only the trigger time of its conditions.
    if (kind_ == TLiteTicketKind::ForAll)
        for (QPushButton* b : {btnLockBeginTime, btnLockEndTime})
            if (b)
                b->hide();
    // The plus-style ticket connects all of these; any other kind that gets here connects only the
    // trigger time. A null button fails the first test before the comparison with
    // btnLockTriggerTime could match it.
    for (QPushButton* b : {btnLockTriggerTime, btnLockBeginTime, btnLockEndTime, btnLockOtherCondition, btnOtherLockZYPrice,
                           btnLockZSTrigger, btnOtherLockZSPrice})
        if (b && (kind_ == TLiteTicketKind::PlusStyleTwo || b == btnLockTriggerTime))
            connect(b, &QPushButton::clicked, this, [this, b] { ConditionLockClick(b); });
    // "/" in the account and unit pickers and the contract box clicks their lock button.
    for (QWidget* field :
         {static_cast<QWidget*>(AccountPicker), static_cast<QWidget*>(UnitPicker), static_cast<QWidget*>(ContractBox)})
        for (QWidget* child : field->findChildren<QWidget*>())
            child->installEventFilter(this);
}

// isVisible needs every parent to be visible too, so a ticket on a page that is not showing
// refuses rows. Both row pre-fills test this before they change any field value.
bool TfrmFutureLiteTicket::CanTakeFocus() const
{
    return isVisible() && isEnabled();
}

// Toggles the field's lock and, when the click has locked it, passes the focus on to the next
// input. Restores and pre-fills that call click() on a button run through here as well, so they
// get the same side effects as the operator's click.
void TfrmFutureLiteTicket::LockButtonClick(QPushButton* Button)
{
    // Outside the plus-style ticket the two radios form one lock whose saved value is the side,
    // which ToggleFieldLock on a single field would not express.
    if (Button == btnLockBuySale && kind_ != TLiteTicketKind::PlusStyleTwo)
        return SideLockClick();
    // Taken before the toggle and used only after a unit lock: while it is false, locking the unit
    // on the tickets other than plus-style leaves the focus alone.
    const bool shownBefore = shown_;
    if (Button == btnLockBuySale) {
        // The plus-style ticket locks the buy radio itself; the sale radio follows it.
        ToggleFieldLock(BuyRadio, Button, lockSection_, true);
        // The sale radio has no lock button of its own, so its state is copied after both locking
        // and unlocking. Without this the operator could still switch sides on a locked ticket.
        SaleRadio->setEnabled(BuyRadio->isEnabled());
        if (!BuyRadio->isEnabled())
            FocusNextInput(OpenClosePicker);
        return;
    }
    QWidget* field = Button == LockInvestType    ? static_cast<QWidget*>(InvestType)
                     : Button == LockEntrustType ? static_cast<QWidget*>(EntrustType)
                     : Button == LockAccount     ? static_cast<QWidget*>(AccountPicker)
                     : Button == LockUnit        ? static_cast<QWidget*>(UnitPicker)
                     : Button == LockContract    ? static_cast<QWidget*>(ContractBox)
                     : Button == LockDirection   ? static_cast<QWidget*>(DirectionPicker)
                                                 : static_cast<QWidget*>(OpenClosePicker);
    ToggleFieldLock(field, Button, lockSection_, true);
    // Read back from the field and the caption after the toggle, so the steps below follow the
    // state that was really reached.
    const bool locked = LockedBy(field, Button);
    const bool single = kind_ == TLiteTicketKind::Single;
    const bool radios = BuyRadio && OnForm(BuyRadio->parentWidget());
    // Example: account and unit are both locked and the operator frees the account. The nested
    // click frees the unit through this same method, and neither call moves the focus, because
    // both end unlocked.
    if (Button == LockAccount && !locked && LockedBy(UnitPicker, LockUnit)) {
        LockUnit->click();  // the unit belongs to the account
        return;
    }
    if (!locked)
        return;
    if (Button == LockInvestType) {
        if (OnForm(AccountPicker))
            FocusNextInput(AccountPicker);
    } else if (Button == LockEntrustType) {
        QWidget* unit = UnitPicker;
        QWidget* contract = ContractBox;
        // The focus goes to the first of account, unit and contract that is not locked, passing
        // over hidden ones. With the account locked and the unit free but hidden, it lands on the
        // contract.
        if (!LockedBy(AccountPicker, LockAccount))
            FocusField(OnForm(AccountPicker) ? AccountPicker : OnForm(unit) ? unit : contract);
        else if (!LockedBy(UnitPicker, LockUnit))
            FocusField(OnForm(unit) ? unit : contract);
        else if (Free(ContractBox))
            FocusField(ContractBox);
    } else if (Button == LockAccount) {
        // FocusField addresses the unit even if it is locked, while FocusNextInput walks on from
        // it to the next usable field.
        if (kind_ == TLiteTicketKind::ForAll)
            FocusField(UnitPicker);
        else
            FocusNextInput(UnitPicker);
    } else if (Button == LockUnit) {
        // The all-kinds and vertical tickets lock the account with its unit.
        if (kind_ != TLiteTicketKind::PlusStyleTwo && Free(AccountPicker) && AccountPicker->isVisible())
            LockAccount->click();
        // The nested account click above runs its own focus step first, aimed at the unit, so this
        // step has to come after it to leave the focus on the contract.
        if (kind_ == TLiteTicketKind::PlusStyleTwo)
            FocusNextInput(ContractBox);
        else if (shownBefore)
            single ? FocusNextInput(ContractBox) : FocusField(ContractBox);
    } else if (Button == LockContract) {
        // With the side shown as radios, the buy radio stands for the side position.
        // FocusNextInput then turns it into whichever radio is checked.
        if (single)
            FocusNextInput(BuyRadio);
        else if (kind_ == TLiteTicketKind::ForAll)
            FocusField(radios ? static_cast<QWidget*>(BuyRadio) : DirectionPicker);
        else
            FocusNextInput(radios ? static_cast<QWidget*>(BuyRadio) : DirectionPicker);
    } else if (Button == LockDirection) {
        single ? FocusNextInput(OpenClosePicker) : FocusField(OpenClosePicker);
    } else if (Button == LockOpenClose) {
        kind_ == TLiteTicketKind::ForAll ? FocusField(edtEntrustPrice) : FocusNextInput(edtEntrustPrice);
    }
}

// Locks or frees both radios as one. It acts only when both radios and the caption agree on the
// present state; in a mixed state, such as one radio enabled and one not, the click changes
// nothing.
void TfrmFutureLiteTicket::SideLockClick()
{
    const bool single = kind_ == TLiteTicketKind::Single;
    if (BuyRadio->isEnabled() && SaleRadio->isEnabled() && btnLockBuySale->text() == kLock) {
        btnLockBuySale->setText(kUnlock);
        BuyRadio->setEnabled(false);
        SaleRadio->setEnabled(false);
        BuyRadio->update();
        SaleRadio->update();
        // The side is saved in place of a plain flag: "1" for buy, "2" for sale. With neither
        // radio checked the entry is "0", the same text that unlocking writes, so a later restore
        // sees no lock.
        const QString value = BuyRadio->isChecked()    ? QStringLiteral("1")
                              : SaleRadio->isChecked() ? QStringLiteral("2")
                                                       : QStringLiteral("0");
        if (single)
            lockedSide_ = value;
        orders::WriteLockConfig(lockSection_, btnLockBuySale->objectName(), value);
        single ? FocusNextInput(OpenClosePicker) : FocusField(OpenClosePicker);
    } else if (!BuyRadio->isEnabled() && !SaleRadio->isEnabled() && btnLockBuySale->text() == kUnlock) {
        btnLockBuySale->setText(kLock);
        BuyRadio->setEnabled(true);
        SaleRadio->setEnabled(true);
        BuyRadio->update();
        SaleRadio->update();
        // Overwrites the saved side, otherwise the next restore would check and lock that radio
        // again.
        orders::WriteLockConfig(lockSection_, btnLockBuySale->objectName(), QStringLiteral("0"));
        if (single)
            FocusNextInput(BuyRadio);
        else
            FocusField(BuyRadio->isChecked() ? BuyRadio : SaleRadio);
    }
}

// The stepper of a locked pair follows it: free with both fields free, still with both locked.
static void FollowLock(QWidget* Arrows, const QWidget* Field, const QWidget* Second, const QAbstractButton* Button)
{
    // Called after the toggle, so it sees the new state. If the two fields disagree, or the
    // caption does not match them, the stepper stays as it was.
    if (!Arrows || !Field || !Second)
        return;
    if (Field->isEnabled() && Second->isEnabled() && Button->text() == kLock)
        Arrows->setEnabled(true);
    else if (!Field->isEnabled() && !Second->isEnabled() && Button->text() == kUnlock)
        Arrows->setEnabled(false);
}

// Handles the locks of the condition fields. Checks that can refuse a click apply only when it
// would lock, so a held field can be released whatever it contains.
void TfrmFutureLiteTicket::ConditionLockClick(QPushButton* Button)
{
    const QString& s = lockSection_;
    // Has to be asked before ToggleFieldLock runs, since it describes what the click is about to
    // do; afterwards the field and caption have changed.
    const auto locking = [Button](const QWidget* Field) { return Field->isEnabled() && Button->text() == kLock; };
    if (Button == btnLockTriggerTime || Button == btnLockEndTime) {
        ToggleFieldLock(Button == btnLockTriggerTime ? dtmpBeginTime : dtmpEndTime, Button, s, true);
        return;
    }
    if (Button == btnLockBeginTime) {
        // Only the time of day is compared, not the date. A start later than the end keeps the
        // field open and puts the focus back on it.
        if (locking(dtmpStartTime) && DateTimeToIntTime(dtmpStartTime->time()) > DateTimeToIntTime(dtmpEndTime->time())) {
            ShowMessageBox(QStringLiteral("起始时间应该小于终止时间。"), QStringLiteral("提示"));
            dtmpStartTime->setFocus();
            return;
        }
        ToggleFieldLock(dtmpStartTime, Button, s, true);
        if (LockedBy(dtmpStartTime, Button))
            FocusNextInput(dtmpEndTime);
        return;
    }
    if (Button == btnLockOtherCondition || Button == btnLockZSTrigger) {
        // Both trigger pairs share this branch. Each consists of a trigger picker, a count and a
        // stepper, and this flag picks which set the click concerns.
        const bool first = Button == btnLockOtherCondition;
        TBcDictionary* trigger = first ? bcdctnry3 : bcdZSTrigger;
        TBcEdit* times = first ? bcdt3 : edtZSTrigger;
        // An empty or zero count would freeze a condition with nothing to repeat, so locking is
        // refused. When the pair is already locked this test is skipped and the click releases it.
        if (locking(trigger) && times->GetAsFloat() <= 0) {
            ShowMessageBox(QStringLiteral("请输入连续次数之后再锁定。"), QStringLiteral("提示"));
            times->SetFocus();
            return;
        }
        // The count goes along as the second field, so one button holds both. FollowLock relies on
        // that: it moves the stepper only when trigger and count are in the same state.
        ToggleFieldLock(trigger, Button, s, true, times);
        FollowLock(first ? udZYTimes : udZSTimes, trigger, times, Button);
        if (!LockedBy(trigger, Button))
            return;
        // Once locked, the first pair hands the focus to its price kind, or to the trigger price
        // when that is not visible. The second pair moves it only if its price kind is visible.
        if (first)
            FocusNextInput(bcdctnryOtherZYPrice->isVisible() ? static_cast<QWidget*>(bcdctnryOtherZYPrice)
                                                             : static_cast<QWidget*>(bcdtTriggerPrice));
        else if (bcdctnryOtherZSPrice->isVisible())
            FocusNextInput(bcdctnryOtherZSPrice);
        return;
    }
    const bool first = Button == btnOtherLockZYPrice;
    TBcDictionary* kind = first ? bcdctnryOtherZYPrice : bcdctnryOtherZSPrice;
    TBcEdit* ticks = first ? bcdt7 : bcdt4;
    QSpinBox* arrows = first ? udZYPrice : udZSPrice;
    // A market exit has no ticks to lock with it.
    if (kind->Items().value(kind->ItemIndex()).contains(QStringLiteral("市价"))) {
        // The ticks and their stepper are disabled after unlocking too, because a market kind has
        // no use for them in either state. The ticks are therefore not passed as the second field
        // here.
        ToggleFieldLock(kind, Button, s, true);
        ticks->setEnabled(false);
        arrows->setEnabled(false);
    } else {
        // With a kind that uses ticks, both fields change together, and the stepper then follows
        // the pair as it does for the triggers.
        ToggleFieldLock(kind, Button, s, true, ticks);
        FollowLock(arrows, kind, ticks, Button);
    }
    if (first && LockedBy(kind, Button) && bcdZSTrigger->isVisible())
        FocusNextInput(bcdZSTrigger);
}

// Walks the entry chain from the given field onward, that field included, and focuses the first
// one that is enabled and visible. Called with a locked unit and a free contract, it focuses the
// contract. If nothing further on is usable, the focus stays where it is.
void TfrmFutureLiteTicket::FocusNextInput(QWidget* Field)
{
    if (!Field)
        return;
    const bool single = kind_ == TLiteTicketKind::Single;
    // The single ticket follows the operator's setting, the other kinds whether the panel holding
    // the radios is on the form.
    const bool radios = BuyRadio && (single ? General().chkEntrustDirStyle : OnForm(BuyRadio->parentWidget()));
    QWidget* checked = !BuyRadio                ? nullptr
                       : BuyRadio->isChecked()  ? static_cast<QWidget*>(BuyRadio)
                       : SaleRadio->isChecked() ? static_cast<QWidget*>(SaleRadio)
                                                : nullptr;
    QWidget* first = Ordinary() ? static_cast<QWidget*>(InvestType) : static_cast<QWidget*>(EntrustType);
    // The chain ends at whichever of price and amount the operator enters first. Only the single
    // ticket looks at that setting.
    QWidget* last = single && General().bscInputOrder != 0 ? edtEntrustAmount : edtEntrustPrice;
    // In radio style the side is the checked radio; none checked ends the chain there.
    QWidget* chain[] = {first,           AccountPicker, UnitPicker, ContractBox, radios ? checked : DirectionPicker,
                        OpenClosePicker, last};
    const auto usable = [](const QWidget* w) { return w->isEnabled() && w->isVisible(); };
    // Either radio stands for position 4, even when it is not the checked one. In radio style the
    // walk then starts from the checked radio; otherwise it starts from the direction picker,
    // which holds the same place.
    int at = Field == BuyRadio || Field == SaleRadio ? 4 : -1;
    for (int i = 0; i < 7 && at < 0; ++i)
        if (chain[i] == Field)
            at = i;
    // Condition fields, such as the end time or the price kinds, are not part of the chain. They
    // take the focus themselves or, when not usable, leave it unchanged.
    if (at < 0) {
        if (usable(Field))
            FocusField(Field);
        return;
    }
    for (int i = at; i < 7; ++i) {
        if (!chain[i])
            return;
        if (usable(chain[i])) {
            FocusField(chain[i]);
            return;
        }
    }
}

// Finds the field that contains the active control and clicks its lock button. Each branch first
// requires the field to be enabled, so this key can lock a field but not release one.
void TfrmFutureLiteTicket::LockFocusedField()
{
    if (kind_ == TLiteTicketKind::Horizontal)
        return;
    QWidget* picker = GetActivePickerControl(this);
    if (!picker)
        return;
    const bool single = kind_ == TLiteTicketKind::Single;
    // The focus normally sits in an inner edit of a composite picker, so a field also matches when
    // it is an ancestor of the active control.
    const auto is = [picker](const QWidget* w) { return w && (w == picker || w->isAncestorOf(picker)); };
    // The single ticket also demands that the field be visible; on the others being enabled is
    // enough.
    const auto enabled = [single](const QWidget* w) { return w->isEnabled() && (!single || w->isVisible()); };
    if (is(EntrustType)) {
        if (EntrustType->isEnabled())
            LockEntrustType->click();
    } else if (is(InvestType)) {
        if (Free(InvestType) && InvestType->isVisible())
            LockInvestType->click();
    } else if (is(AccountPicker)) {
        if (enabled(AccountPicker))
            LockAccount->click();
    } else if (is(UnitPicker)) {
        if (enabled(UnitPicker))
            LockUnit->click();
    } else if (is(ContractBox)) {
        if (enabled(ContractBox))
            LockContract->click();
    } else if (is(BuyRadio) || is(SaleRadio)) {
        if (BuyRadio->isVisible() && BuyRadio->isEnabled())
            btnLockBuySale->click();
    } else if (is(DirectionPicker)) {
        if (DirectionPicker->isVisible() && DirectionPicker->isEnabled())
            LockDirection->click();
    } else if (is(OpenClosePicker)) {
        if (enabled(OpenClosePicker))
            LockOpenClose->click();
    } else if (kind_ == TLiteTicketKind::PlusStyleTwo) {
        const QString type = OrderType();
        // A condition field counts only while the chosen order type uses it: the first trigger for
        // stop types and "3", the first price kind for stop types, and the second pair for "7" and
        // "8" alone.
        const bool stop = IsStopOrderType() && !type.isEmpty();
        const bool both = type == QLatin1String("7") || type == QLatin1String("8");
        if ((stop || type == QLatin1String("3")) && is(bcdctnry3) && bcdctnry3->isEnabled())
            btnLockOtherCondition->click();
        else if (stop && is(bcdctnryOtherZYPrice) && bcdctnryOtherZYPrice->isEnabled())
            btnOtherLockZYPrice->click();
        else if (both && is(bcdZSTrigger) && bcdZSTrigger->isEnabled())
            btnLockZSTrigger->click();
        else if (both && is(bcdctnryOtherZSPrice) && bcdctnryOtherZSPrice->isEnabled())
            btnOtherLockZSPrice->click();
    }
}

// Releases locks by clicking their buttons, so saved entries and dependent fields follow as with a
// manual click. The button is a toggle, which is why each step first checks that the field is
// really held.
void TfrmFutureLiteTicket::UnlockAllFields()
{
    if (kind_ == TLiteTicketKind::Horizontal)
        return;
    const auto unlock = [](QWidget* field, QPushButton* button) {
        if (field && button && !field->isEnabled() && field->isVisible())
            button->click();
    };
    if (kind_ == TLiteTicketKind::Single) {
        unlock(InvestType, LockInvestType);
        // Releasing the account also releases a locked unit through LockButtonClick. The next call
        // then finds the unit enabled and does not click, which would lock it again.
        unlock(AccountPicker, LockAccount);
        unlock(UnitPicker, LockUnit);
        unlock(ContractBox, LockContract);
        unlock(BuyRadio, btnLockBuySale);
        unlock(DirectionPicker, LockDirection);
        unlock(OpenClosePicker, LockOpenClose);
        FocusNextInput(InvestType);
        return;
    }
    unlock(EntrustType, LockEntrustType);
    // The condition fields of the type, visible or not.
    const auto unlockCondition = [](QWidget* field, QPushButton* button) {
        // Condition fields can be disabled without being locked, as the ticks are for a market
        // price, so the caption has to confirm the lock. Visibility is not asked, because the
        // field may sit on a page that is not showing.
        if (LockedBy(field, button))
            button->click();
    };
    const QString type = OrderType();
    // Types "2" and "9" have none of these pairs. On any ticket reaching this point, type "2" goes
    // to the branch for the trigger time instead.
    if (kind_ == TLiteTicketKind::PlusStyleTwo && !type.isEmpty() && type != QLatin1String("2") &&
        type != QLatin1String("9")) {
        unlockCondition(bcdctnry3, btnLockOtherCondition);
        unlockCondition(bcdctnryOtherZYPrice, btnOtherLockZYPrice);
        if (type == QLatin1String("7") || type == QLatin1String("8")) {
            unlockCondition(bcdZSTrigger, btnLockZSTrigger);
            unlockCondition(bcdctnryOtherZSPrice, btnOtherLockZSPrice);
        } else if (type == QLatin1String("3")) {
            unlockCondition(dtmpStartTime, btnLockBeginTime);
            unlockCondition(dtmpEndTime, btnLockEndTime);
        }
    } else if (type == QLatin1String("2")) {
        unlockCondition(dtmpBeginTime, btnLockTriggerTime);
    }
    unlock(BuyRadio, btnLockBuySale);
    unlock(DirectionPicker, LockDirection);
    unlock(OpenClosePicker, LockOpenClose);
    unlock(ContractBox, LockContract);
    unlock(UnitPicker, LockUnit);
    unlock(AccountPicker, LockAccount);
    // A second attempt at the order type: it clicks only if the field is still disabled, so it has
    // no effect where the call at the top already freed it.
    unlock(EntrustType, LockEntrustType);
    // The focus goes to the first enabled field from the order type onward. The contract is the
    // last resort and is addressed even when it is disabled.
    FocusField(EntrustType->isEnabled()     ? static_cast<QWidget*>(EntrustType)
               : AccountPicker->isEnabled() ? static_cast<QWidget*>(AccountPicker)
               : UnitPicker->isEnabled()    ? static_cast<QWidget*>(UnitPicker)
                                            : static_cast<QWidget*>(ContractBox));
}

// ---- the restore at show ------------------------------------------------------------------

void TfrmFutureLiteTicket::RestoreLocks()
{
    // Replays the saved locks in entry order: each step sets the saved value, has it checked and
    // clicks the lock button. Later fields depend on earlier ones, so a failed check returns and
    // leaves everything after it free.
    if (kind_ == TLiteTicketKind::Horizontal)
        return;
    const QString file = orders::LockConfigFileName();
    if (!QFile::exists(file))
        return;
    const QString& s = lockSection_;
    QHash<QString, QString> saved;
    // The whole section is read before any control is touched, so an exception while reading
    // cannot leave the ticket half restored.
    try {
        const IniFile ini(file);
        for (const QString& key : ini.keys(s))
            saved.insert(key.toLower(), ini.readString(s, key));
    } catch (const std::exception&) {
        return;  // an unreadable file restores nothing
    }
    const auto value = [&](const QWidget* w) { return SavedValue(saved, w); };
    const auto locked = [&](const QPushButton* b) { return SavedLocked(saved, b); };
    // A ticket without a saved side reads "0", which both users of this value treat as not locked.
    const QString side = saved.value(btnLockBuySale ? btnLockBuySale->objectName().toLower() : QString(),
                                     QStringLiteral("0"));

    if (kind_ == TLiteTicketKind::Single) {
        if (locked(LockInvestType) && Free(InvestType)) {
            InvestType->SetValue(value(InvestType));
            // Raised only around this one check. TLower drops it at the end of the block, on the
            // early return as well as after the click.
            Rechecking.SpareFlag1 = true;
            TLower lower{Rechecking.SpareFlag1};
            if (!Revalidate(InvestType))
                return;
            LockInvestType->click();
        }
        // The flag, not the lock entry above, opens this step. An investment type that was not
        // saved as locked therefore still lets the account be restored, provided it counts as
        // valid already.
        if (Valid.SpareFlag1 && locked(LockAccount) && OnForm(AccountPicker)) {
            AccountPicker->SetValue(value(AccountPicker));
            Rechecking.AccountValid = true;
            TLower lower{Rechecking.AccountValid};
            if (!AccountPicker->Validate())
                return;
            LockAccount->click();
        }
        if (Valid.AccountValid && locked(LockUnit) && OnForm(UnitPicker)) {
            UnitPicker->SetValue(value(UnitPicker));
            UnitPicker->ResetValidation();
            // Lowered before the check, so a true left over from an earlier unit cannot open the
            // contract step.
            Valid.AssetValid = false;
            if (!UnitPicker->Validate())
                return;
            LockUnit->click();
        }
        if (Valid.AssetValid && locked(LockContract) && OnForm(ContractBox)) {
            const QString code = value(ContractBox);
            // A contract the back office has retired ("3") stays out of the ticket.
            TKwDataSet q;
            q.SetSQLText(QStringLiteral("select c_status from tstockinfo where vc_inter_code = :code"));
            q.ParamByName(QStringLiteral("code")).Value = code;
            q.Open();
            // A code that has no row at all goes on to the ordinary contract check. Status "3"
            // lowers the flag instead, and the test after this block then ends the restore without
            // side or open/close.
            if (!q.Eof() && q.FieldByName(QStringLiteral("c_status")).AsString() == QLatin1String("3")) {
                Valid.StockCodeValid = false;
            } else {
                ContractBox->SetInterCode(code);
                ContractBox->ResetValidation();
                Valid.StockCodeValid = false;
                if (!ContractBox->Validate())
                    return;
                LockContract->click();
            }
        }
        if (!Valid.StockCodeValid)
            return;
        const bool radios = General().chkEntrustDirStyle;
        if (radios) {
            // In radio style a missing side ends the restore here, so the open/close lock is not
            // restored either. In picker style an unlocked direction is simply skipped and the
            // open/close step still runs.
            if ((side != QLatin1String("1") && side != QLatin1String("2")) || !OnForm(BuyRadio->parentWidget()))
                return;
            (side == QLatin1String("1") ? BuyRadio : SaleRadio)->setChecked(true);
            // Both radios are free at this point, so the click reaches SideLockClick in its
            // locking branch and writes the same side back to the file.
            btnLockBuySale->click();
        } else {
            if (!OnForm(DirectionPicker))
                return;
            if (locked(LockDirection)) {
                DirectionPicker->SetValue(value(DirectionPicker));
                LockDirection->click();
            }
        }
        if (locked(LockOpenClose)) {
            OpenClosePicker->SetValue(value(OpenClosePicker));
            LockOpenClose->click();
        }
        return;
    }

    // One restore step for the other tickets: value, check, click. False means that the check
    // refused the saved value and the button was not touched.
    const auto restore = [&](TBaseControl* picker, QPushButton* button) {
        picker->SetValue(value(picker));
        if (!Revalidate(picker))
            return false;
        button->click();
        return true;
    };
    if (locked(LockEntrustType) && !restore(EntrustType, LockEntrustType))
        return;
    // The account, unit, contract and side in turn: false when a check failed, which ends the
    // whole restore; a field not locked ends only this chain.
    const auto chain = [&]() -> bool {
        // Returning true ends the chain without ending the restore. With the account saved as
        // unlocked, the condition locks further down are still restored; with the account saved as
        // locked but refused by its check, they are not.
        if (!locked(LockAccount) && OnForm(AccountPicker))
            return true;
        if (OnForm(AccountPicker) && !restore(AccountPicker, LockAccount))
            return false;
        // A hidden unit picker is passed over and not counted as unlocked. An empty account stops
        // the chain here, since a unit and contract would have nothing to hang on.
        if ((!locked(LockUnit) && OnForm(UnitPicker)) || AccountPicker->GetValue().isEmpty())
            return true;
        if (OnForm(UnitPicker) && !restore(UnitPicker, LockUnit))
            return false;
        if (!locked(LockContract))
            return true;
        ContractBox->SetInterCode(value(ContractBox));
        if (!Revalidate(ContractBox))
            return false;
        LockContract->click();
        return RestoreSideLocks(saved);
    };
    if (!chain())
        return;
    RestoreConditionLocks(saved);
}

// Restores the side in the form the ticket shows it, then the open/close type. False comes only
// from a picker whose check failed; a side that was not locked gives true and leaves open/close
// free.
bool TfrmFutureLiteTicket::RestoreSideLocks(const QHash<QString, QString>& saved)
{
    const auto value = [&](const QWidget* w) { return SavedValue(saved, w); };
    const auto locked = [&](const QPushButton* b) { return SavedLocked(saved, b); };
    const auto restore = [&](TBaseControl* picker, QPushButton* button) {
        picker->SetValue(value(picker));
        if (!Revalidate(picker))
            return false;
        button->click();
        return true;
    };
    const QString side = saved.value(btnLockBuySale ? btnLockBuySale->objectName().toLower() : QString(),
                                     QStringLiteral("0"));
    bool direction = false;
    if (kind_ == TLiteTicketKind::PlusStyleTwo && OnForm(SaleRadio->parentWidget()) && locked(btnLockBuySale)) {
        // On the plus-style ticket the button's entry is only a flag, and the side comes from the
        // buy radio's own entry: "1" is buy and anything else is sale.
        if (value(BuyRadio) == QLatin1String("1")) {
            BuyRadio->setChecked(true);
            btnLockBuySale->click();
        } else {
            // The file holds the lock already: nothing is written.
            BuyRadio->setEnabled(false);
            SaleRadio->setEnabled(false);
            SaleRadio->setChecked(true);
            // The caption has to change along with the disabled radios. LockedBy needs both, and
            // without it the radios would look disabled but not locked.
            btnLockBuySale->setText(kUnlock);
        }
        direction = true;
    } else if (kind_ == TLiteTicketKind::ForAll && OnForm(BuyRadio->parentWidget()) && side != QLatin1String("0") &&
               !side.isEmpty()) {
        (side == QLatin1String("1") ? BuyRadio : SaleRadio)->setChecked(true);
        // The entry under this button is the side as SideLockClick wrote it, so it is compared
        // raw. A "2" would fail the plain lock test.
        btnLockBuySale->click();
        direction = true;
    } else if (locked(LockDirection) && OnForm(DirectionPicker)) {
        if (!restore(DirectionPicker, LockDirection))
            return false;
        direction = true;
    }
    // Open/close is restored only behind a restored side, because its meaning depends on whether
    // the order buys or sells.
    if (direction && locked(LockOpenClose))
        return restore(OpenClosePicker, LockOpenClose);
    return true;
}

void TfrmFutureLiteTicket::RestoreConditionLocks(const QHash<QString, QString>& saved)
{
    const auto value = [&](const QWidget* w) { return SavedValue(saved, w); };
    const auto locked = [&](const QPushButton* b) { return SavedLocked(saved, b); };
    // A time as the lock wrote it: date and time, or the time alone.
    const auto restoreTime = [&](TKwDateTimePicker* t, QPushButton* b) {
        // Nothing to restore counts as success, so the steps after it still run. False is kept for
        // a time that fails its own check.
        if (!t || !locked(b))
            return true;
        const QString text = value(t).trimmed();
        const QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        // Only the time of day is taken from a full entry. A text such as "09:30:00" does not fit
        // the first format and is then read by the second.
        const QTime alone = at.isValid() ? at.time() : QTime::fromString(text, QStringLiteral("hh:mm:ss"));
        if (alone.isValid())
            t->setTime(alone);
        t->ResetValidation();
        if (!t->Validate())
            return false;
        b->click();
        return true;
    };
    // Tickets other than the plus-style one are finished after the trigger time, whether or not it
    // was restored.
    if (!restoreTime(dtmpBeginTime, btnLockTriggerTime) || kind_ != TLiteTicketKind::PlusStyleTwo)
        return;
    if (!restoreTime(dtmpStartTime, btnLockBeginTime) || !restoreTime(dtmpEndTime, btnLockEndTime))
        return;
    // Restores a trigger with its count. Both values are set before either is checked, and the
    // click then passes through ConditionLockClick, which itself refuses a count of zero or less.
    const auto condition = [&](TBcDictionary* trigger, TBcEdit* times, QPushButton* b) {
        if (!locked(b))
            return true;
        trigger->SetValue(value(trigger));
        times->SetValue(value(times));
        trigger->ResetValidation();
        times->ResetValidation();
        if (!trigger->Validate() || !times->Validate())
            return false;
        b->click();
        return true;
    };
    const auto price = [&](TBcDictionary* kind, TBcEdit* ticks, QPushButton* b) {
        if (!locked(b))
            return true;
        const QString k = value(kind);
        kind->SetValue(k);
        kind->ResetValidation();
        // A market kind was locked without ticks, so no tick value is read for it and the tick
        // field keeps what it has.
        if (!k.contains(QStringLiteral("市价"))) {
            ticks->SetValue(value(ticks));
            ticks->ResetValidation();
        }
        if (!kind->Validate())
            return false;
        b->click();
        return true;
    };
    // The steps run from left to right and stop at the first failed check, leaving the later pairs
    // unlocked.
    if (!condition(bcdctnry3, bcdt3, btnLockOtherCondition) || !price(bcdctnryOtherZYPrice, bcdt7, btnOtherLockZYPrice) ||
        !condition(bcdZSTrigger, edtZSTrigger, btnLockZSTrigger))
        return;
    // the last step: a failed check only leaves it unlocked
    price(bcdctnryOtherZSPrice, bcdt4, btnOtherLockZSPrice);
}

// ---- quote rows ------------------------------------------------------------------------------

void TfrmFutureLiteTicket::SetSide(bool Buy)
{
    if (Buy)
        SelectBuySide();
    else
        SelectSellSide();
}

void TfrmFutureLiteTicket::FillFromQuoteRow(QObject*, const RHqEntrData& Row)
{
    lastPrefill_ = QStringLiteral("FillFromQuoteRow");
    // The empty pane name makes this row count as the desk's own, which turns on the price offset,
    // the amounts carried by the row and the choice of side from the position.
    FillFromQuote(QString(), Row);
}

void TfrmFutureLiteTicket::FillFromExchangeQuoteRow(const QString& Market, QObject*, const RHqEntrData& Row)
{
    // Each exchange pane has its own member; a row of another market is not its business.
    if (!Row.c_market_no.isEmpty() && Row.c_market_no != Market)
        return;
    // The pane name is part of the record, so that fills from different exchange panes can be told
    // apart. A row without a market passes the test above and is taken.
    lastPrefill_ = QStringLiteral("FillFromExchangeQuoteRow:") + Market;
    FillFromQuote(Market, Row);
}

// Sets the price from the clicked column: mode 2 takes the first buy price, mode 3 the first sale
// price, any other the last price. The offset counts in ticks and is subtracted only for mode 2.
// With a tick of 0.5 and an offset of 2, a buy price of 3500 gives 3499 and a sale price of 3500
// gives 3501.
bool TfrmFutureLiteTicket::RowPrice(const QString& Pane, const RHqEntrData& Row)
{
    const bool own = Pane.isEmpty();
    const int mode = Row.ColumnMode;
    const double first = mode == 2 ? Row.en_buy_price1 : mode == 3 ? Row.en_sale_price1 : Row.en_last_price;
    double price = 0;
    if (first != 0) {
        const double offset = own && mode != 1 ? Row.l_offset_price * Order.PriceTick : 0;
        price = mode == 2 ? first - offset : first + offset;
    } else if (Row.en_pre_settlement_price != 0) {
        // A zero in the clicked column means no quote, so the previous settlement price stands in,
        // without any offset. If that is zero too, the price field is left untouched and false is
        // returned.
        price = Row.en_pre_settlement_price;
    } else {
        return false;
    }
    edtEntrustPrice->SetAsFloat(price);
    return true;
}

// Chooses the amount to enter. Exchange panes always get the configured default; the desk's own
// rows may carry amounts, and a zero in the row means not given.
int TfrmFutureLiteTicket::RowAmount(const QString& Pane, const RHqEntrData& Row) const
{
    const int fallback = int(General().edtdefaultopenamount);
    if (!Pane.isEmpty())
        return fallback;
    const int orDefault = Row.l_default_amount != 0 ? Row.l_default_amount : fallback;
    if (Row.ColumnMode == 2)
        return Row.l_sell_amount != 0 ? Row.l_sell_amount : fallback;
    if (Row.ColumnMode != 1 || !chkStock_)
        return orDefault;
    // The position amounts are cut to whole lots, so 5.9 becomes 5.
    const int longs = int(std::trunc(Order.LongAmount)), shorts = int(std::trunc(Order.ShortAmount));
    if (Ordinary())
        return Order.LongAmount > 0 ? longs : Order.ShortAmount > 0 ? shorts : orDefault;
    // The enhanced tickets: three steps, a later one overriding an earlier.
    int amount = int(edtEntrustAmount->GetAsInt64());
    // Example: with an order position of 5 long and 3 short, this step gives 5; if the row reports
    // short holdings and no long ones, the next step turns that into 3. When no step applies, the
    // amount already in the field is kept.
    if (Order.LongAmount > 0)
        amount = longs;
    if (Row.l_short_amount > 0 && Row.l_long_amount <= 0)
        amount = shorts;
    if (Order.LongAmount <= 0 && Order.ShortAmount <= 0)
        amount = orDefault;
    return amount;
}

// Tells whether a market order's price should stay at zero instead of being taken from the row. It
// applies on the single ticket only, and the setting, the price type and the market flag must all
// agree.
bool TfrmFutureLiteTicket::MarketOrderKept(const QString& Pane, bool PriceFirst) const
{
    if (kind_ != TLiteTicketKind::Single)
        return false;
    const bool shanghai = Pane == QLatin1String("3");
    // Only one pairing goes on: pane "3" when the amount is entered first, every other pane when
    // the price is entered first. The remaining two combinations return false here.
    if (PriceFirst == shanghai)
        return false;
    return General().chkNotResetPriceType && Order.PriceType == QLatin1String("1") &&
           Order.MarketOrderFlag == QLatin1String("1");
}

// Fills the ticket in entry order: account and unit are checked first, then contract, side,
// open/close, and last price and amount. Each check has to pass before the next field is set,
// because the tick and position read further down belong to the contract just checked.
void TfrmFutureLiteTicket::FillFromQuote(const QString& Pane, const RHqEntrData& Row)
{
    const bool own = Pane.isEmpty();
    if (Ordinary())
        PrefillInProgress = true;
    TLower prefill{PrefillInProgress};
    if (!CanTakeFocus())
        return;
    if (Ordinary() && !InvestType->Validate())
        return;
    if (!AccountPicker->Validate() || !UnitPicker->Validate())
        return;
    // A locked contract is not replaced by the row's. The fill still goes on, but the comparison
    // further down then keeps the row's price out.
    if (ContractBox->isEnabled() && ContractBox->GetInterCode() != Row.vc_inter_code) {
        ContractBox->SetInterCode(Row.vc_inter_code);
        ContractBox->ResetValidation();
    }
    if (Ordinary()) {
        TFutureQuoteRecord quote{};
        CopyHqEntrData(Row, quote);
        // Handed over before the contract check, so that the check can find the row's quote
        // already in place.
        SetPushedQuote(Row.vc_inter_code, quote);
    }
    if (!ContractBox->Validate())
        return;
    const int mode = Row.ColumnMode;
    bool buy = mode != 2;
    QString key = QStringLiteral("K");
    if (mode == 1 && own && chkStock_ && (Order.LongAmount > 0 || Order.ShortAmount > 0)) {
        // A click on the last-price column with a position held proposes closing it. With 5 long
        // the side becomes sell; with no long and 3 short it becomes buy; in both cases the key is
        // "P". Without a position, mode 2 sells and the other modes buy, with "K".
        buy = !(Order.LongAmount > 0);
        key = QStringLiteral("P");
    }
    SetSide(buy);
    if (OpenClosePicker->isEnabled())
        OpenClosePicker->SetValue(key);
    const bool same = ContractBox->GetInterCode() == Row.vc_inter_code;
    // When the row is for the ticket's contract, its price is about to be entered, so repricing by
    // the open/close check is switched off. When a locked contract differs, repricing stays on.
    RepriceOnCloseType = !same;
    // Back to repricing at the end, except after a row with no price at all.
    bool restore = true;
    // Puts the flag back on every way out, including the early returns. It holds the second
    // variable by reference, so a change to restore after this point still decides what the
    // destructor does.
    struct TBack {
        bool& flag;
        const bool& when;
        ~TBack()
        {
            if (when)
                flag = true;
        }
    } back{RepriceOnCloseType, restore};
    if (Ordinary())
        OpenClosePicker->ResetValidation();
    if (!OpenClosePicker->Validate())
        return;
    // Returns false only when the row has no usable price. A kept market order and a row for
    // another contract both return true without taking the row's price, the first after writing
    // zero.
    const auto priceFromRow = [&](bool PriceFirst) {
        if (MarketOrderKept(Pane, PriceFirst)) {
            edtEntrustPrice->SetAsFloat(0);
            return true;
        }
        if (!same)
            return true;
        if (!RowPrice(Pane, Row)) {
            restore = false;
            return false;
        }
        return true;
    };
    const auto decimals = [&] { edtEntrustPrice->ValueEdit()->SetNumericPrec(GetPriceDecimals(Order.PriceTick)); };
    // The enhanced tickets always take the price first, whatever the setting; the ordinary ones
    // only when the input order is 0. The price must pass its check before the amount is set, and
    // the focus ends on the amount.
    if (!Ordinary() || General().bscInputOrder == 0) {
        if (Ordinary())
            decimals();
        if (!priceFromRow(true))
            return;
        if (own)
            DefaultAmountOnPrice = false;
        if (!Revalidate(edtEntrustPrice))
            return;
        edtEntrustAmount->SetAsInt64(RowAmount(Pane, Row));
        edtEntrustAmount->SetFocus();
        return;
    }
    if (own)
        DefaultAmountOnPrice = false;
    // In the other order the amount is entered and checked first. The price is set last and not
    // checked here: the focus stays on it for the operator.
    edtEntrustAmount->SetAsInt64(RowAmount(Pane, Row));
    if (!Revalidate(edtEntrustAmount))
        return;
    decimals();
    if (!priceFromRow(false))
        return;
    edtEntrustPrice->SetFocus();
}

// ---- holding rows ------------------------------------------------------------------------------

void TfrmFutureLiteTicket::FillFromHoldingRow(QObject*, const RStockHoldData& Row)
{
    lastPrefill_ = QStringLiteral("FillFromHoldingRow");
    // Rows of market "3" close with "J" unless both settings are on; all other markets use "P".
    const auto openCloseKey = [&] {
        if (Row.c_market_no != QLatin1String("3"))
            return QStringLiteral("P");
        return OpenClose().chkPCSet2 && OpenClose().chkPreToday ? QStringLiteral("P") : QStringLiteral("J");
    };
    // Chooses the side that closes the holding: flag "1" sells and "2" buys. Any other flag leaves
    // the side as it is and returns false, and the ordinary tickets then leave the open/close key
    // alone too.
    const auto side = [&] {
        if (Row.c_position_flag == QLatin1String("1"))
            SetSide(false);
        else if (Row.c_position_flag == QLatin1String("2"))
            SetSide(true);
        else
            return false;
        return true;
    };
    // The unit's account comes from the cache; a unit it does not know leaves the ticket as it is.
    TMemStoreRef<IAsset> assets("Asset");
    const RAsset* asset = assets->GetAsset(Row.l_asset_id);
    // Dereferences asset, so both callers test it for null first and rely on the order of their
    // conditions.
    const auto accountAndUnit = [&] {
        AccountPicker->SetValue(QString::number(asset->FundId));
        if (!AccountPicker->Validate())
            return false;
        UnitPicker->SetValue(QString::number(Row.l_asset_id));
        return UnitPicker->Validate();
    };
    const auto contract = [&] {
        if (ContractBox->isEnabled() && ContractBox->GetInterCode() != Row.vc_inter_code) {
            ContractBox->SetInterCode(Row.vc_inter_code);
            ContractBox->ResetValidation();
        }
    };

    // The enhanced tickets refuse a holding row while a stop order type is chosen. They need a
    // visible open/close field and a price that passes its check before the available amount is
    // written.
    if (!Ordinary()) {
        if (!CanTakeFocus() || IsStopOrderType() || !asset || !accountAndUnit())
            return;
        contract();
        if (!ContractBox->Validate())
            return;
        side();
        if (OpenClosePicker->isEnabled())
            OpenClosePicker->SetValue(openCloseKey());
        if (!OpenClosePicker->Validate() || OpenClosePicker->isHidden())
            return;
        edtEntrustPrice->ValueEdit()->SetNumericPrec(GetPriceDecimals(Order.PriceTick));
        if (edtEntrustPrice->Validate())
            edtEntrustAmount->SetAsInteger(Row.l_available_amount);
        return;
    }

    PrefillInProgress = true;
    TLower prefill{PrefillInProgress};
    // Outside the desk the ticket ends every holding row with these four locked to the row.
    const bool embedded = kind_ == TLiteTicketKind::Single && !DeskHosted;
    const std::pair<QWidget*, QPushButton*> kept[] = {{UnitPicker, LockUnit},
                                                      {ContractBox, LockContract},
                                                      {DirectionPicker, LockDirection},
                                                      {OpenClosePicker, LockOpenClose}};
    // Its destructor runs on every return below, so a failed check cannot leave the four fields
    // unlocked. It is declared after the prefill guard and so runs before it, while
    // PrefillInProgress is still true. It also refers to the kept array, which must be declared
    // ahead of it.
    struct TRelock {
        TfrmFutureLiteTicket* t;
        bool on;
        const std::pair<QWidget*, QPushButton*> (&fields)[4];
        ~TRelock()
        {
            if (on)
                for (const auto& [field, button] : fields)
                    if (field->isEnabled() && button->text() == kLock)
                        ToggleFieldLock(field, button, t->LockSection(), true);
        }
    } relock{this, embedded, kept};
    // Locked fields are freed first so that the row can replace their values. The toggle is called
    // directly and not through the buttons, which avoids the focus moves and the linked account
    // lock of LockButtonClick.
    if (embedded)
        for (const auto& [field, button] : kept)
            if (LockedBy(field, button))
                ToggleFieldLock(field, button, lockSection_, true);
    if (!CanTakeFocus() || !asset)
        return;
    // The investment type goes first and must pass its check before the account and unit of the
    // row are tried.
    InvestType->SetValue(Row.c_invest_type);
    if (!InvestType->Validate() || !accountAndUnit())
        return;
    contract();
    TFutureQuoteRecord quote{};
    CopyHqEntrData(Row, quote);
    SetPushedQuote(Row.vc_inter_code, quote);
    if (!ContractBox->Validate())
        return;
    if (side() && OpenClosePicker->isEnabled())
        OpenClosePicker->SetValue(openCloseKey());
    OpenClosePicker->ResetValidation();
    if (!OpenClosePicker->Validate())
        return;
    const auto decimals = [&] { edtEntrustPrice->ValueEdit()->SetNumericPrec(GetPriceDecimals(Order.PriceTick)); };
    // As with quote rows, the setting decides the order. The price comes from the ticket's own
    // fields and checks, not from the holding row, which supplies only the available amount.
    if (General().bscInputOrder == 0) {
        decimals();
        if (!Revalidate(edtEntrustPrice))
            return;
        edtEntrustAmount->SetAsInteger(Row.l_available_amount);
        edtEntrustAmount->SetFocus();
        return;
    }
    edtEntrustAmount->SetAsInteger(Row.l_available_amount);
    if (!Revalidate(edtEntrustAmount))
        return;
    decimals();
    edtEntrustPrice->SetFocus();
}

// ---- the trend chart's depth labels ------------------------------------------------------------

void TfrmFutureLiteTicket::FillPriceFromDepthLabel(QLabel* Sender)
{
    lastPrefill_ = QStringLiteral("FillPriceFromDepthLabel");
    if (kind_ == TLiteTicketKind::Horizontal || !Sender || ContractBox->GetInterCode().isEmpty())
        return;
    // Thousands separators are removed before the test: "3,512.5" becomes "3512.5" and is
    // accepted.
    const QString text = Sender->text().remove(QLatin1Char(',')).trimmed();
    // "——" and the like are no price either.
    bool number = false;
    text.toDouble(&number);
    // Any hyphen disqualifies the text, so placeholders are dropped along with negative numbers.
    if (text.contains(QLatin1Char('-')) || !number)
        return;
    edtEntrustPrice->SetFocus();
    edtEntrustPrice->SetValue(text);
}

void TfrmFutureLiteTicket::FillAmountFromDepthLabel(QLabel* Sender)
{
    lastPrefill_ = QStringLiteral("FillAmountFromDepthLabel");
    if (kind_ == TLiteTicketKind::Horizontal || !Sender || ContractBox->GetInterCode().isEmpty())
        return;
    const QString text = Sender->text().remove(QLatin1Char(',')).trimmed();
    // Amounts must be whole: "1,200" is entered as 1200, while "12.5" or a placeholder leaves the
    // field and the focus untouched.
    if (!IsWholeNumber(text))
        return;
    edtEntrustAmount->SetFocus();
    edtEntrustAmount->SetValue(text);
}

void TfrmFutureLiteTicket::RefreshHq(const QString& Market, const QString& Code, const QString& Name)
{
    if (!trend_)
        return;
    trend_->ResSetTrend(Market, Code, Name, QTime::currentTime().toString(QStringLiteral("hhmmss")), QStringLiteral("0.01"));
    // The chart's book now speaks to this ticket, wherever the ticket is hosted.
    const QPointer<TfrmFutureLiteTicket> self(this);
    // The handlers capture a QPointer and not this, so a click after the ticket is gone does
    // nothing. Each load assigns them again, which means that the ticket that loaded the chart
    // last receives the clicks.
    trend_->OnPriceLabelClick = [self](QLabel* l) {
        if (self)
            self->FillPriceFromDepthLabel(l);
    };
    trend_->OnAmountLabelClick = [self](QLabel* l) {
        if (self)
            self->FillAmountFromDepthLabel(l);
    };
}

void TfrmFutureLiteTicket::RefreshHq()
{
    if (!Order.MarketNo.isEmpty())
        RefreshHq(Order.MarketNo, Order.ReportCode, Order.StockName);
}

void TfrmFutureLiteTicket::tmrStockCodeTimer()
{
    // Unlocked or moved on meanwhile: the operator's own contract check loads the chart.
    if (ContractBox->isEnabled() || ContractBox->GetInterCode() != startupCode_)
        return;
    // Stopped before the load, so a chart that fails to load is logged once and not tried again on
    // each tick.
    tmrStockCode->stop();
    try {
        RefreshHq();
    } catch (const std::exception& e) {
        WriteDebugLog(QStringLiteral("TfrmFutureSingleEntrustLite.tmrStockCodeTimer:") + QString::fromUtf8(e.what()));
    }
}

QString TfrmFutureLiteTicket::GetAccuracy(const QString& Market, const QString& Code)
{
    QString inter;
    FindContractCode(Code, Market, inter);
    // The inner code serves only as proof that the contract is known; the format itself is looked
    // up by market and code. An unknown contract gives an empty format.
    if (inter.isEmpty()) {
        WriteDebugLog(QStringLiteral("[TfrmFutureTrendFormLite][GetAccuracy]取到的sInterCode为空，函数退出..."));
        return QString();
    }
    QString format;
    // The namespace has to be written out, because inside the class the plain name would find this
    // member and not the free function.
    futures::GetAccuracy(Market, Code, format);
    return format;
}

namespace {

// One limit-price query: asked on a worker thread, answered on the user-interface thread.
struct TLimitQuery {
    // The worker uses its own copies of the texts and does not touch the ticket. The guarded
    // pointer is set and tested on the user-interface thread only, since the ticket may be
    // destroyed while the query runs.
    QString market, code, format;
    QPointer<TfrmFutureLiteTicket> ticket;
    TFutureQuoteRecord quote{};
};

void LimitQueryTask(void* Data, const char16_t*)
{
    auto* query = static_cast<TLimitQuery*>(Data);
    try {
        TakeFutureQuoteReply(HqQueryRealTime(query->market, query->code, 5000), query->format, query->quote);
    } catch (const std::exception& e) {
        // A failed query is still delivered, as an all-zero quote. Without an answer
        // ShowLimitPrices would not run, and the flag that blocks further queries would stay up.
        query->quote.fill(0);
        WriteDebugLog(QStringLiteral("TfrmFutureSingleHorizontal.tmrRefreshHqTimer:") + QString::fromUtf8(e.what()));
    }
    // Queued to the application object, so the answer runs on its thread and does not depend on
    // the ticket still existing.
    QMetaObject::invokeMethod(
        qApp,
        [query] {
            // Takes over the query that the timer released, so it is freed even when the ticket is
            // gone and nothing is shown.
            std::unique_ptr<TLimitQuery> owned(query);
            if (owned->ticket)
                owned->ticket->ShowLimitPrices(owned->market, owned->code, owned->quote);
        },
        Qt::QueuedConnection);
}

}  // namespace

void TfrmFutureLiteTicket::tmrRefreshHqTimer()
{
    // One query at a time: ticks that arrive while an answer is pending are skipped, so slow
    // replies do not pile up threads.
    if (Order.ReportCode.isEmpty() || limitQuery_)
        return;
    auto query = std::make_unique<TLimitQuery>();
    query->market = Order.MarketNo;
    query->code = Order.ReportCode;
    query->format = GetAccuracy(Order.MarketNo, Order.ReportCode);
    query->ticket = this;
    limitQuery_ = true;
    try {
        // The thread gets the bare pointer while the unique_ptr still owns it. If starting throws,
        // the query is freed here; release follows only after a successful start, when the queued
        // answer becomes the owner.
        ExecuteInThread(&LimitQueryTask, query.get(), QStringLiteral("FutureLimitRefresh"));
        query.release();
    } catch (const std::exception& e) {
        limitQuery_ = false;
        WriteDebugLog(QStringLiteral("TfrmFutureSingleHorizontal.tmrRefreshHqTimer:") + QString::fromUtf8(e.what()));
    }
}

void TfrmFutureLiteTicket::ShowLimitPrices(const QString& Market, const QString& Code, const TFutureQuoteRecord& Quote)
{
    // Lowered before the contract is compared. If a dropped answer left it up, the timer would not
    // ask for the new contract.
    limitQuery_ = false;
    // An answer for a contract the ticket has left is dropped; the next tick asks again.
    if (Market != Order.MarketNo || Code != Order.ReportCode)
        return;
    CopyQuotePrices(Quote, PriceCache);
    // The contract check wrote both into the first field; each tick gives each its own.
    bcdtUpPrice->SetValue(QString::number(PriceCache[0], 'g', 15));
    // Fifteen significant digits print a decimal price as it was quoted, so 3512.4 does not show
    // the rounding tail of its binary value.
    bcdtDownPrice->SetValue(QString::number(PriceCache[1], 'g', 15));
}

// ---- the mini ticket ---------------------------------------------------------------------------

void TfrmFutureLiteTicket::SaveToMiniEntrustInfo(TMiniEntrustInfo* Info)
{
    // Copies the ticket in entry order and stops at the first missing field: without an account
    // nothing is written, without a unit only the account. Members not reached keep what Info
    // already held, so the caller decides their starting values.
    if (!Info || !Ordinary() || AccountPicker->GetValue().toInt() <= 0)
        return;
    // The horizontal ticket has no locks to hand on.
    const bool flags = kind_ == TLiteTicketKind::Single;
    Info->FundId = AccountPicker->GetValue().toInt();
    if (flags)
        Info->FundLocked = !AccountPicker->isEnabled();
    if (UnitPicker->GetValue().toInt() <= 0)
        return;
    Info->AssetId = UnitPicker->GetValue().toInt();
    if (flags)
        Info->AssetLocked = !UnitPicker->isEnabled();
    if (ContractBox->GetInterCode().isEmpty())
        return;
    Info->ReportCode = ContractBox->GetInterCode();
    if (flags)
        Info->CodeLocked = !ContractBox->isEnabled();
    if (flags && General().chkEntrustDirStyle) {
        Info->Direction = BuyRadio->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
        Info->DirectionLocked = !BuyRadio->isEnabled();
    } else {
        Info->Direction = DirectionPicker->GetValue();
        if (flags)
            Info->DirectionLocked = !DirectionPicker->isEnabled();
    }
    Info->CloseType = OpenClosePicker->GetValue();
    if (flags)
        Info->CloseTypeLocked = !OpenClosePicker->isEnabled();
    // Zero means not entered, so it does not overwrite a price already in Info. The amount below
    // follows the same rule.
    if (edtEntrustPrice->GetAsFloat() != 0)
        Info->Price = edtEntrustPrice->GetAsFloat();
    if (edtEntrustAmount->GetAsInt64() != 0)
        Info->Amount = int(edtEntrustAmount->GetAsInt64());
}

void TfrmFutureLiteTicket::LoadFromMiniEntrustInfo(const TMiniEntrustInfo* Info)
{
    if (!Info || !Ordinary() || Info->FundId <= 0)
        return;
    const bool flags = kind_ == TLiteTicketKind::Single;
    // Each field gets its value before this runs. The enabled test matters because the button is a
    // toggle: clicking it on a field already locked would free it. Account and unit must also not
    // be hidden.
    const auto lockIf = [flags](bool Flag, QWidget* Field, QPushButton* Button, bool MustShow) {
        if (flags && Flag && Field->isEnabled() && (!MustShow || !Field->isHidden()))
            Button->click();
    };
    AccountPicker->SetValue(QString::number(Info->FundId));
    lockIf(Info->FundLocked, AccountPicker, LockAccount, true);
    if (Info->AssetId <= 0)
        return;
    UnitPicker->SetValue(QString::number(Info->AssetId));
    // On the single ticket this click also locks an account that is still free and visible,
    // through LockButtonClick, even if Info did not mark it as locked.
    lockIf(Info->AssetLocked, UnitPicker, LockUnit, true);
    // An empty contract is skipped without ending the load, unlike a missing account or unit;
    // side, open/close, price and amount are still taken over.
    if (!Info->ReportCode.isEmpty()) {
        ContractBox->SetInterCode(Info->ReportCode);
        lockIf(Info->CodeLocked, ContractBox, LockContract, false);
    }
    if (!Info->Direction.isEmpty()) {
        if (flags && General().chkEntrustDirStyle) {
            (Info->Direction == QLatin1String("1") ? BuyRadio : SaleRadio)->setChecked(true);
            // The buy radio stands for the pair: SideLockClick disables both radios and saves
            // whichever was checked just before, so the side has to be set first.
            lockIf(Info->DirectionLocked, BuyRadio, btnLockBuySale, false);
        } else {
            DirectionPicker->SetValue(Info->Direction);
            if (LockDirection)
                lockIf(Info->DirectionLocked, DirectionPicker, LockDirection, false);
        }
    }
    if (!Info->CloseType.isEmpty()) {
        OpenClosePicker->SetValue(Info->CloseType);
        lockIf(Info->CloseTypeLocked, OpenClosePicker, LockOpenClose, false);
    }
    // Zero again means not given, so a price or amount already on the ticket stays.
    if (Info->Price != 0)
        edtEntrustPrice->SetAsFloat(Info->Price);
    if (Info->Amount != 0)
        edtEntrustAmount->SetAsInt64(Info->Amount);
}

}  // namespace futures
