/*
 * Implements the framework's entry controls: edits, combos, lists, check boxes, a date picker,
 * buttons and a list box that prints. Controls that can refuse input remember the last accepted
 * value and ask OnValidate when it differs. Focus drives the validation: arriving focus lets
 * RunPredecessorWalk check the controls earlier in the tab order, while in emNormal a control
 * checks itself as the focus leaves. The shared counter g_walking keeps the focus changes caused
 * by a refusal from starting further walks.
 */
#include "framework/ui/controls/kwctrls.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/controls/kwprinter.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/frmprocessed.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/tnskinsubclass.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <cmath>

namespace {

// Held in lastValid_ while nothing has been accepted. An empty text differs from it, so the first
// Validate of an untouched, empty control still runs its checks.
const QString kSentinel = QStringLiteral("\r\n");

// Nested entries (a refusing control taking the focus back) never start a walk of their own.
int g_walking = 0;

bool ParseDouble(const QString& t, double& v)
{
    bool ok = false;
    v = t.trimmed().toDouble(&ok);
    return ok;
}

bool ParseInt64(const QString& t, qint64& v)
{
    bool ok = false;
    v = t.trimmed().toLongLong(&ok);
    return ok;
}

QString ShortText(double v) { return ShortDecimalText(v, 6); }

// Reads v as yyyymmdd after padding to eight digits: 20240229 is a date, 20230229 is not, and 1231
// becomes 00001231, whose year 0 QDate rejects. Zero and negative numbers are refused.
bool IsDateInt(qint64 v)
{
    const QString s = LeftPad(QString::number(int(v)), QStringLiteral("0"), 8);
    const QDate d(s.left(4).toInt(), s.mid(4, 2).toInt(), s.mid(6, 2).toInt());
    return v > 0 && d.isValid();
}

// Reads v as hhmmss after padding to six digits, so 93005 becomes 093005, or 09:30:05. Zero is
// accepted here, unlike in IsDateInt, because it is midnight.
bool IsTimeInt(qint64 v)
{
    const QString s = LeftPad(QString::number(int(v)), QStringLiteral("0"), 6);
    return v >= 0 && QTime(s.left(2).toInt(), s.mid(2, 2).toInt(), s.mid(4, 2).toInt()).isValid();
}

// A float picture of the kind "#,##0.00": grouping when it holds ",", decimals after ".".
QString FormatPicture(const QString& picture, double v)
{
    // For #,##0.00 the point is at 5 and the length is 8, which leaves 8 - 5 - 1 = 2 decimals.
    // Fixed decimals are capped at 3; a # right after the point asks for at least 4 instead.
    const int dot = picture.indexOf(QLatin1Char('.'));
    const int decimals = dot < 0 ? 0 : int(picture.size() - dot - 1);
    const bool optional = dot >= 0 && picture.mid(dot + 1).startsWith(QLatin1Char('#'));
    return FormatGroupedNumber(optional ? qMax(4, decimals) : qMin(3, decimals), picture.contains(QLatin1Char(',')), 1, v);
}

}  // namespace

// The kind is the array index, so the names must stay in the order of TKwEditKind and a new kind
// needs its own entry.
QString KwEditKindName(TKwEditKind kind)
{
    static const char16_t* const names[] = {u"金额", u"扩展金额", u"整数", u"数值", u"字符串", u"日期", u"时间"};
    return QString::fromUtf16(names[int(kind)]);
}

// Depends on the enum order: the kinds up to keNumeric are numbers, while string, date and time
// come after it.
bool IsNumericKind(TKwEditKind kind) { return int(kind) <= int(TKwEditKind::keNumeric); }

namespace kwentry {

// Window switches, popups and menus move the focus without the user leaving the field, so those
// reasons count as neither entry nor exit. Without this test, opening a combo's list or changing
// to another window would set off validation.
bool IsEntering(const QFocusEvent* event)
{
    const Qt::FocusReason r = event->reason();
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && r != Qt::MenuBarFocusReason;
}

// Validates the controls ahead of Self in the tab order and returns whether the entry may go on.
// It stops at the first refusal: entering the fourth field with a bad second one checks the first
// and second but not the third. With FrameRule, controls outside Self's parent frame are skipped.
bool RunPredecessorWalk(QWidget* Self, bool FrameRule)
{
    if (g_walking > 0)
        return true;
    // A nested refusal already moved the focus on: this entry is over before it began.
    if (QApplication::focusWidget() && FocusOwner(QApplication::focusWidget()) != FocusOwner(Self))
        return false;
    // Raised before the loop because a refusing control calls TakeFocusBack, whose focusInEvent
    // would otherwise begin a second walk inside this one. The loop leaves by break, not return,
    // so the counter comes down again below.
    ++g_walking;
    bool ok = true;
    QWidget* frame = FrameRule ? FindParentFrame(Self) : nullptr;
    QWidget* self = FocusOwner(Self);
    const QList<QWidget*> list = TabOrderList(self);
    for (QWidget* w : list) {
        if (w == self)
            break;
        if (!CanTakeFocus(w))
            continue;
        if (frame && !IsControlWithin(frame, w))
            continue;
        if (!ValidateControl(w)) {
            ok = false;
            break;
        }
    }
    --g_walking;
    return ok;
}

void TakeFocusBack(QWidget* Self)
{
    if (CanTakeFocus(Self))
        Self->setFocus(Qt::OtherFocusReason);
}

void MoveOn(QWidget* Self, bool Forward, bool TabStopOnly) { FocusNextControl(Self, Self, Forward, TabStopOnly); }

}  // namespace kwentry

TKwCtrlForm::TKwCtrlForm(QWidget* parent) : TKwForm(parent) {}

// ---- TCustomKwEdit ----

TCustomKwEdit::TCustomKwEdit(QWidget* parent) : QLineEdit(parent)
{
    SetKind(TKwEditKind::keString);
    caption_ = QStringLiteral("字符串");
    normalBase_ = palette().color(QPalette::Base);
    normalText_ = palette().color(QPalette::Text);
    EnterColor = ExitColor = normalBase_;
    disabledColor_ = skin::DisabledFill;
    disabledFontColor_ = palette().color(QPalette::Disabled, QPalette::Text);
    overlay_ = ShowValidCountEnabled();
    setTextMargins(0, 2, 0, 0);
}

// RefreshBigNumber installs this edit as an event filter on the whole application, so it is taken
// off there before the edit goes.
TCustomKwEdit::~TCustomKwEdit() { qApp->removeEventFilter(this); }

// Changing the kind puts the limits back to 0 and 1000000000, allows both bounds and clears
// precision and maximum length, so set the kind first and the limits after it. Setting the kind it
// already has does nothing and keeps the limits.
void TCustomKwEdit::SetKind(TKwEditKind kind)
{
    if (kind == kind_)
        return;
    if (showPlus_ && IsNumericKind(kind_) != IsNumericKind(kind))
        ApplyPlusFlag(IsNumericKind(kind));
    kind_ = kind;
    min_ = 0;
    max_ = 1000000000;
    minAllow_ = maxAllow_ = true;
    prec_ = 0;
    maxLength_ = 0;
    QLineEdit::setMaxLength(32767);
    setEchoMode(Normal);
    if (caption_.isEmpty())
        caption_ = QStringLiteral("输入") + KwEditKindName(kind);
    if (kind == TKwEditKind::keDate)
        SetMaxLength(8);
    else if (kind == TKwEditKind::keTime)
        SetMaxLength(6);
    setAttribute(Qt::WA_InputMethodEnabled, kind == TKwEditKind::keString);
    ResetValidation();
}

// Rounds rather than truncates: 12.346 becomes 12.35 for keCurrency. SetMin and SetMax round their
// limits here with the precision of that moment, so set the precision before the limits.
double TCustomKwEdit::CutToPrecision(double v) const
{
    switch (kind_) {
    case TKwEditKind::keCurrency: return QString::number(v, 'f', 2).toDouble();
    case TKwEditKind::keExpandCurrency: return QString::number(v, 'f', 3).toDouble();
    case TKwEditKind::keNumeric: return QString::number(v, 'f', prec_).toDouble();
    default: return double(RoundHalfAway(v));
    }
}

// The minimum can't pass the current maximum: straight after SetKind, SetMin(2000000000) yields
// 1000000000. To move the range up, call SetMax first; to move it below zero, call SetMin first.
void TCustomKwEdit::SetMin(double v)
{
    if (kind_ == TKwEditKind::keString)
        return;
    min_ = qMin(CutToPrecision(v), max_);
}

void TCustomKwEdit::SetMax(double v)
{
    if (kind_ == TKwEditKind::keString)
        return;
    max_ = qMax(CutToPrecision(v), min_);
}

void TCustomKwEdit::SetMinAllow(bool v)
{
    if (kind_ != TKwEditKind::keExpandCurrency && kind_ != TKwEditKind::keString)
        minAllow_ = v;
}

void TCustomKwEdit::SetMaxAllow(bool v)
{
    if (kind_ != TKwEditKind::keExpandCurrency && kind_ != TKwEditKind::keString)
        maxAllow_ = v;
}

int TCustomKwEdit::NumericPrec() const
{
    switch (kind_) {
    case TKwEditKind::keCurrency: return 2;
    case TKwEditKind::keExpandCurrency: return 3;
    case TKwEditKind::keInteger: return 0;
    default: return prec_;
    }
}

// Just keNumeric has a free precision. With a maximum length set it must stay below that length
// less 2, so a length of 10 takes at most 7 decimals; a larger value is ignored and the old
// precision stays.
void TCustomKwEdit::SetNumericPrec(int v)
{
    if (kind_ == TKwEditKind::keNumeric && (maxLength_ == 0 || v < maxLength_ - 2))
        prec_ = v;
}

void TCustomKwEdit::SetMinLength(int v)
{
    if (v < 0)
        return;
    minLength_ = maxLength_ > 0 && v > maxLength_ ? maxLength_ : v;
}

// 0 means no limit, passed on as QLineEdit's default of 32767. QLineEdit cuts longer text, so
// commas and signs use up room as well.
void TCustomKwEdit::SetMaxLength(int v)
{
    maxLength_ = qMax(0, v);
    QLineEdit::setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
}

void TCustomKwEdit::SetDisabledColor(const QColor& c)
{
    disabledColor_ = c;
    ApplyColours();
}

void TCustomKwEdit::SetDisabledFontColor(const QColor& c)
{
    disabledFontColor_ = c;
    ApplyColours();
}

void TCustomKwEdit::SetReadOnly(bool on)
{
    readOnly_ = on;
    QLineEdit::setReadOnly(on);
    ApplyColours();
}

void TCustomKwEdit::ApplyColours()
{
    // setPalette sends a PaletteChange to changeEvent at once. The flag stops it from taking the
    // dimmed colours for the normal ones, which would leave the edit dimmed after it is enabled
    // again.
    applyingLooks_ = true;
    QPalette pal = palette();
    const bool dim = readOnly_ || !isEnabled();
    pal.setColor(QPalette::Base, dim ? disabledColor_ : normalBase_);
    pal.setColor(QPalette::Disabled, QPalette::Base, disabledColor_);
    pal.setColor(QPalette::Text, dim ? disabledFontColor_ : normalText_);
    pal.setColor(QPalette::Disabled, QPalette::Text, disabledFontColor_);
    setPalette(pal);
    applyingLooks_ = false;
}

void TCustomKwEdit::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        ApplyColours();
    else if (e->type() == QEvent::PaletteChange && !applyingLooks_ && isEnabled() && !readOnly_) {
        // A palette set from outside is adopted as the normal look, but just while the edit is
        // enabled and writable: at other times Base and Text hold the dimmed colours.
        normalBase_ = palette().color(QPalette::Base);
        normalText_ = palette().color(QPalette::Text);
    } else if (e->type() == QEvent::FontChange && big_) {
        QFont f = font();
        if (f.pointSizeF() > 0 && f.pointSizeF() <= 9)
            f.setPointSizeF(11);
        f.setBold(false);
        big_->setFont(f);
    }
}

void TCustomKwEdit::SetZEditMode(TKwEditMode m)
{
    // Entering emNormal takes the present text as accepted, so set the text before the mode;
    // Escape and ResetValidation return to it.
    if (m == TKwEditMode::emNormal)
        lastValid_ = text();
    mode_ = m;
}

// Adding turns 12 into +12 and leaves -12 alone; removing takes off a leading plus but no minus.
// setText runs just when the text differs, because it moves the cursor to the end and drops the
// selection.
void TCustomKwEdit::ApplyPlusFlag(bool add)
{
    QString t = text();
    if (add) {
        if (!t.startsWith(QLatin1Char('-')) && !t.startsWith(QLatin1Char('+')))
            t.prepend(QLatin1Char('+'));
    } else if (t.startsWith(QLatin1Char('+'))) {
        t.remove(0, 1);
    }
    if (t != text())
        setText(t);
}

void TCustomKwEdit::SetShowPlusFlag(bool on)
{
    showPlus_ = on;
    if (IsNumericKind(kind_))
        ApplyPlusFlag(on);
}

void TCustomKwEdit::SetShowBigNumber(bool on)
{
    showBig_ = on;
    if (!on)
        HideBigNumber();
}

// Does two jobs by mode: in emNormal the text goes back to the last accepted one, or to empty if
// there is none; in the other modes the text stays and the accepted value is forgotten, so the
// next Validate checks again.
void TCustomKwEdit::ResetValidation()
{
    if (mode_ == TKwEditMode::emNormal)
        setText(lastValid_ == kSentinel ? QString() : lastValid_);
    else
        lastValid_ = kSentinel;
    checked_ = false;
}

void TCustomKwEdit::Clear()
{
    ResetValidation();
    clear();
}

// Commas are stripped first, so 1,234.50 reads as 1234.5. Text that can't be read gives 0, and for
// the integer, date and time kinds that includes 12.5.
double TCustomKwEdit::GetAsFloat() const
{
    const QString t = StripCommas(text());
    if (kind_ == TKwEditKind::keInteger || kind_ == TKwEditKind::keDate || kind_ == TKwEditKind::keTime) {
        qint64 v = 0;
        return ParseInt64(t, v) ? double(v) : 0.0;
    }
    double v = 0;
    return ParseDouble(t, v) ? v : 0.0;
}

// Amounts and decimals are rounded, so 12.6 gives 13; the other kinds must hold a whole number or
// the result is 0.
qint64 TCustomKwEdit::GetAsInt64() const
{
    const QString t = StripCommas(text());
    if (IsNumericKind(kind_) && kind_ != TKwEditKind::keInteger) {
        double v = 0;
        return ParseDouble(t, v) ? RoundHalfAway(v) : 0;
    }
    qint64 v = 0;
    return ParseInt64(t, v) ? v : 0;
}

// The limit of 2000000000 lies inside the int range, so the cast can't overflow. Beyond it KwError
// is thrown with the caption in the message, which callers must expect.
int TCustomKwEdit::GetAsInteger() const
{
    const qint64 v = GetAsInt64();
    if (v > 2000000000 || v < -2000000000)
        throw KwError(caption_ + QStringLiteral("数值溢出，超过20亿。"));
    return int(v);
}

QString TCustomKwEdit::GetValueText() const
{
    switch (kind_) {
    case TKwEditKind::keCurrency: return QString::asprintf("%.2f", GetAsFloat());
    case TKwEditKind::keExpandCurrency: return QString::asprintf("%.3f", GetAsFloat());
    case TKwEditKind::keNumeric: return QString::asprintf("%.*f", NumericPrec(), GetAsFloat());
    case TKwEditKind::keString: return text();
    default: return QString::number(GetAsInt64());
    }
}

void TCustomKwEdit::SetAsFloat(double v) { SetValueText(ShortText(v)); }

void TCustomKwEdit::SetAsInt64(qint64 v) { SetValueText(QString::number(v)); }

// Writes a number in the edit's own layout. Without a DisplayFormat, an empty edit takes Value as
// it is; this lets Validate pass an allowed empty text through without turning it into 0.
// Otherwise an unreadable Value becomes 0.
void TCustomKwEdit::SetValueText(const QString& Value)
{
    if (!IsNumericKind(kind_)) {
        setText(Value);
        return;
    }
    double v = 0;
    if (!DisplayFormat.isEmpty()) {
        if (!ParseDouble(StripCommas(Value), v))
            v = 0;
        setText(FormatPicture(DisplayFormat, v));
    } else if (text().trimmed().isEmpty()) {
        setText(Value);
    } else {
        int intDigits = 1;
        if (!frozen_.isEmpty()) {
            // With frozen_ in use the leading zeros count, since RefreshBigNumber joins frozen_
            // and the text: 3 and 045 make 3045, while 3 and 45 would make 345. The present number
            // of whole digits is therefore passed on.
            QString whole = StripCommas(text()).section(QLatin1Char('.'), 0, 0);
            whole.remove(QLatin1Char('+')).remove(QLatin1Char('-'));
            intDigits = qMax(1, int(whole.size()));
        }
        if (!ParseDouble(StripCommas(Value), v))
            v = 0;
        setText(FormatGroupedNumber(NumericPrec(), CommaUsed, intDigits, v));
    }
    if (showPlus_)
        ApplyPlusFlag(true);
}

// Numbers are compared by value, so 1,234.00 and 1234 count as the same and reformatting does not
// trigger a new check. Strings must match exactly.
bool TCustomKwEdit::Changed(const QString& text) const
{
    if (text == lastValid_)
        return false;
    if (kind_ == TKwEditKind::keString)
        return true;
    double a = 0, b = 0;
    // The two fallback numbers differ, so an unreadable or empty text comes out as changed when
    // nothing has been accepted yet, and reaches the checks.
    if (!ParseDouble(StripCommas(text), a))
        a = -123456;
    if (lastValid_ == kSentinel || !ParseDouble(StripCommas(lastValid_), b))
        b = -654321;
    return !FloatEqual(a, b);
}

QString TCustomKwEdit::BoundText(double v) const
{
    switch (kind_) {
    case TKwEditKind::keCurrency:
    case TKwEditKind::keExpandCurrency: return FormatMoney(false, v);
    case TKwEditKind::keNumeric: return FormatGroupedNumber(NumericPrec(), true, 1, v);
    default: return FormatGroupedNumber(0, true, 1, v);
    }
}

// Expects value trimmed and free of commas, as Validate passes it. Reading comes first, then the
// bounds, then the number of decimals; the first failure fills msg and ends the check.
bool TCustomKwEdit::CheckKind(const QString& value, QString& msg) const
{
    const QString unreadable = caption_ + QStringLiteral("应为") + KwEditKindName(kind_) + QStringLiteral("。");
    double v = 0;
    switch (kind_) {
    case TKwEditKind::keString: return true;
    case TKwEditKind::keInteger: {
        qint64 i = 0;
        if (!ParseInt64(value, i)) {
            msg = caption_ + QStringLiteral("应为整数或整数已超出范围.");
            return false;
        }
        v = double(i);
        break;
    }
    case TKwEditKind::keDate:
    case TKwEditKind::keTime: {
        qint64 i = 0;
        if (!ParseInt64(value, i) || !(kind_ == TKwEditKind::keDate ? IsDateInt(qint32(i)) : IsTimeInt(qint32(i)))) {
            msg = unreadable;
            return false;
        }
        v = double(qint32(i));
        break;
    }
    default:
        if (!ParseDouble(value, v)) {
            msg = unreadable;
            return false;
        }
    }
    // Equality with an allowed bound is settled first by FloatEqual, so a rounding error in v
    // can't push it over the limit. Such a value also skips the decimals check.
    if ((maxAllow_ && FloatEqual(v, max_)) || (minAllow_ && FloatEqual(v, min_)))
        return true;
    if (v >= max_ || FloatEqual(v, max_)) {
        msg = caption_ + QStringLiteral("需小于") + (maxAllow_ ? QStringLiteral("等于") : QString()) + BoundText(max_) + QStringLiteral("。");
        return false;
    }
    if (v <= min_ || FloatEqual(v, min_)) {
        msg = caption_ + QStringLiteral("需大于") + (minAllow_ ? QStringLiteral("等于") : QString()) + BoundText(min_) + QStringLiteral("。");
        return false;
    }
    // Decimals are counted in the text, not in the number: 1.500 has three and is too long for
    // keCurrency although its value is 1.5.
    const int dot = value.indexOf(QLatin1Char('.'));
    const int decimals = dot < 0 ? 0 : int(value.size() - dot - 1);
    if (kind_ == TKwEditKind::keCurrency && decimals > 2) {
        msg = caption_ + QStringLiteral("只能精确到分。");
        return false;
    }
    if (kind_ == TKwEditKind::keExpandCurrency && decimals > 3) {
        msg = caption_ + QStringLiteral("只能精确到厘。");
        return false;
    }
    if (kind_ == TKwEditKind::keNumeric && decimals > NumericPrec()) {
        msg = caption_ + QStringLiteral("只能精确到小数点后") + QString::number(NumericPrec()) + QStringLiteral("位。");
        return false;
    }
    return true;
}

// Checks in a fixed order: kind and range or emptiness, SQL words, length, then OnValidate, each
// just if the ones before it passed. An unchanged text skips them and counts as valid. A refusal
// takes the focus back and selects the text.
bool TCustomKwEdit::Validate()
{
    const QString current = text();
    bool valid = true;
    if (Changed(current)) {
        QString msg;
        const QString trimmed = current.trimmed();
        if (!trimmed.isEmpty())
            valid = CheckKind(StripCommas(trimmed), msg);
        else if (!AllowEmpty) {
            valid = false;
            msg = QStringLiteral("请输入") + caption_ + QStringLiteral("。");
        }
        if (valid && !AllowSQLWord) {
            QString sqlMsg;
            CheckSqlKeywords(current, sqlMsg);
            if (!sqlMsg.isEmpty()) {
                valid = false;
                msg = caption_ + sqlMsg;
            }
        }
        if (valid) {
            // Commas do not count towards the length of a number, so 1,234 measures 4; signs and
            // the decimal point do. An allowed empty text is exempt from the minimum.
            const QString measured = kind_ == TKwEditKind::keString ? trimmed : StripCommas(trimmed);
            const bool allowedEmpty = measured.isEmpty() && AllowEmpty;
            if (!allowedEmpty && (measured.size() < minLength_ || (maxLength_ > 0 && measured.size() > maxLength_))) {
                valid = false;
                msg = caption_ + QStringLiteral("长度应该为") + QString::number(minLength_) +
                      (maxLength_ > 0 && maxLength_ != minLength_ ? QStringLiteral("~") + QString::number(maxLength_) : QString()) +
                      QStringLiteral("位。");
            }
        }
        // The handler sees just text that has passed the built-in checks. When it refuses, msg is
        // still empty and no message box appears here, so telling the user why is left to the
        // handler.
        if (valid && OnValidate) {
            ++count_;
            OnValidate(this, valid);
            if (overlay_)
                update();
        }
        if (valid) {
            lastValid_ = current;
        } else {
            if (!msg.isEmpty())
                ShowMessageBox(msg, QStringLiteral("提示"));
            // Forgetting the accepted value makes the next Validate check again even if the user
            // goes back to the earlier text. In emNormal lastValid_ is kept, because Escape
            // restores it.
            if (mode_ != TKwEditMode::emNormal)
                ResetValidation();
            // The selection comes after the focus, since focusInEvent may replace the text and
            // drop the selection with it.
            kwentry::TakeFocusBack(this);
            selectAll();
        }
    }
    // Runs for an unchanged number too, because focusInEvent may have taken the commas out: with
    // two decimals 1234.5 becomes 1,234.50 again. If the accepted text was the one just
    // reformatted, lastValid_ follows it, so Escape brings back the formatted version.
    if (valid && IsNumericKind(kind_)) {
        const QString before = text();
        SetValueText(StripCommas(before));
        if (lastValid_ == before)
            lastValid_ = text();
    }
    checked_ = valid;
    return valid;
}

void TCustomKwEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // In emNormal the entry ends here, with no walk, no enter colour and no OnEnter; the check
    // happens on leaving instead.
    if (mode_ == TKwEditMode::emNormal || !kwentry::IsEntering(e))
        return;
    if (!kwentry::RunPredecessorWalk(this, mode_ == TKwEditMode::emValidFrame))
        return;
    if (CommaUsed && IsNumericKind(kind_)) {
        // Commas are taken out for editing, 1,234.50 to 1234.50, and come back in Validate. A
        // disabled or read-only edit keeps them, as nothing can be typed there.
        const QString stripped = StripCommas(text());
        if (isEnabled() && !readOnly_ && stripped != text())
            setText(stripped);
        selectAll();
    }
    if (EnterColorUsed) {
        normalBase_ = EnterColor;
        ApplyColours();
    }
    RefreshBigNumber();
    emit OnEnter();
}

void TCustomKwEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    HideBigNumber();
    if (!kwentry::IsEntering(e))
        return;
    // In emNormal the edit validates itself here. With g_walking raised, a control that gains the
    // focus meanwhile starts no walk. A refusal returns before the exit colour and OnExit, because
    // the edit stays in use.
    if (mode_ == TKwEditMode::emNormal && g_walking == 0) {
        ++g_walking;
        const bool ok = ValidateControl(this);
        --g_walking;
        if (!ok)
            return;  // Validate took the focus back
    }
    if (EnterColorUsed) {
        normalBase_ = ExitColor;
        ApplyColours();
    }
    if (overlay_)
        update();
    emit OnExit();
}

// Returns true for a key that may go on to QLineEdit. It judges single typed characters; a paste
// by Ctrl+V arrives as a control character and passes, so Validate still has to check the whole
// text.
bool TCustomKwEdit::FilterChar(QKeyEvent* e)
{
    const QString t = e->text();
    if (t.size() != 1)
        return true;
    const QChar c = t.at(0);
    if (c.unicode() < 32)
        return true;  // Backspace, Enter, Esc, Ctrl+C, Ctrl+V
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (kind_ == TKwEditKind::keInteger)
        return digit || c == QLatin1Char('+') || c == QLatin1Char('-');
    if (!IsNumericKind(kind_))
        return true;
    const QString cur = text();
    const int dot = cur.indexOf(QLatin1Char('.'));
    if (c == QLatin1Char('.') && dot >= 0 && !selectedText().contains(QLatin1Char('.')))
        return false;
    // Once the decimals are full, a further digit is refused behind the point but not in front of
    // it: with two decimals, 12.34 takes no digit after the point, while 12 can still grow to 123.
    const int decimals = NumericPrec();
    if (digit && decimals > 0 && dot >= 0 && !hasSelectedText() && cursorPosition() > dot &&
        cur.size() - dot - 1 >= decimals)
        return false;
    if (c == QLatin1Char(','))
        return CommaUsed;
    return digit || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.');
}

void TCustomKwEdit::keyPressEvent(QKeyEvent* e)
{
    if (OnPreKeyDown) {
        // The handler gets a copy of the key and swallows the press by setting it to 0. Other
        // changes have no effect, since the key is read from the event again below.
        int key = e->key();
        OnPreKeyDown(key, e->modifiers());
        if (key == 0) {
            e->accept();
            return;
        }
    }
    const int key = e->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        kwentry::MoveOn(this, key == Qt::Key_Down);
        e->accept();
        return;
    }
    const QString t = e->text();
    // With DifferUnit set, plus and minus step the value instead of being typed, except at the
    // very start of the text, where they can still be a sign. A step past a limit is dropped: with
    // a unit of 5 and a maximum of 100, 98 stays 98 and 95 becomes 100.
    if (DifferUnit > 0 && IsNumericKind(kind_) && (t == QLatin1String("+") || t == QLatin1String("-"))) {
        const QString cur = text();
        const bool hasSign = cur.contains(QLatin1Char('+')) || cur.contains(QLatin1Char('-'));
        const bool typesSign = cursorPosition() == 0 && (!hasSign || hasSelectedText());
        if (!typesSign) {
            const double v = GetAsFloat();
            if (t == QLatin1String("-") && !(v - DifferUnit < min_ && !FloatEqual(v - DifferUnit, min_)))
                SetAsFloat(v - DifferUnit);
            else if (t == QLatin1String("+") && !(v + DifferUnit > max_ && !FloatEqual(v + DifferUnit, max_)))
                SetAsFloat(v + DifferUnit);
            if (text().trimmed() == ShortText(GetAsFloat()) && !text().contains(QLatin1Char('.')) && NumericPrec() > 0)
                SetValueText(text());  // a first step on an empty text still shows the decimals
            end(false);
            e->accept();
            return;
        }
    }
    if (!FilterChar(e)) {
        e->accept();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (mode_ != TKwEditMode::emNormal) {
            kwentry::MoveOn(this, true);
            e->accept();
            return;
        }
        e->ignore();  // the default button's turn
        return;
    }
    if (key == Qt::Key_Escape && mode_ == TKwEditMode::emNormal) {
        setText(lastValid_ == kSentinel ? QString() : lastValid_);
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TCustomKwEdit::keyReleaseEvent(QKeyEvent* e)
{
    QLineEdit::keyReleaseEvent(e);
    if (hasFocus())
        RefreshBigNumber();
}

void TCustomKwEdit::paintEvent(QPaintEvent* e)
{
    QLineEdit::paintEvent(e);
    if (overlay_)
        DrawControlTag(this, QString::number(count_));
}

void TCustomKwEdit::RefreshBigNumber()
{
    if (!showBig_ || !IsNumericKind(kind_))
        return;
    const QString digits = (frozen_ + StripCommas(text())).trimmed();
    if (digits.isEmpty()) {
        HideBigNumber();
        return;
    }
    // The label is made on first use and belongs to the window, not the edit, so it can reach
    // beyond the edit's own parent. Its lifetime, visibility and position therefore have to be
    // tied to the edit by hand.
    if (!big_) {
        big_ = new QLabel(window());
        big_->setObjectName(objectName() + QStringLiteral("_BigNumber"));
        QFont f = font();
        if (f.pointSizeF() > 0 && f.pointSizeF() <= 9)
            f.setPointSizeF(11);
        f.setBold(false);
        big_->setFont(f);
        QPalette pal = big_->palette();
        pal.setColor(QPalette::Window, skin::SkyBlue);
        pal.setColor(QPalette::WindowText, Qt::black);
        big_->setPalette(pal);
        big_->setAutoFillBackground(true);
        big_->setFrameShape(QFrame::Panel);
        big_->setFrameShadow(QFrame::Sunken);
        big_->setBuddy(this);
        big_->setText(QStringLiteral("零"));
        // Being no child of the edit, the label is not deleted with it; this connection takes care
        // of that.
        connect(this, &QObject::destroyed, big_, &QObject::deleteLater);
    }
    if (big_->parentWidget() != window())
        big_->setParent(window());
    big_->setText(FormatAmountInWords(digits));
    PlaceBigNumber();
    big_->setVisible(isVisible());
    big_->raise();
    if (big_->isVisible())
        qApp->installEventFilter(this);
}

// The filter goes with the label, so application events stop passing through this edit once the
// words are away.
void TCustomKwEdit::HideBigNumber()
{
    if (big_)
        big_->hide();
    qApp->removeEventFilter(this);
}

// A press anywhere but on the edit and its label puts the words away.
bool TCustomKwEdit::eventFilter(QObject* watched, QEvent* event)
{
    // As a filter on the application this also sees events of objects that are not widgets, so the
    // isWidgetType test has to come before the static_cast. The press is just watched and still
    // reaches its target.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && big_ && big_->isVisible()) {
        auto* w = static_cast<QWidget*>(watched);
        if (!IsControlWithin(this, w) && !IsControlWithin(big_, w))
            HideBigNumber();
    }
    return QLineEdit::eventFilter(watched, event);
}

void TCustomKwEdit::PlaceBigNumber()
{
    if (!big_)
        return;
    QWidget* form = window();
    const QPoint at = mapTo(form, QPoint(0, 0));
    const int border = big_->frameWidth();
    // Room up to the window's right edge: a form 400 wide with the edit at 250 and a border of 1
    // leaves 400 - 250 - 4 - 5 = 141. A label on the right starts behind the edit, so the edit's
    // width and the offset go off as well.
    int avail = form->width() - at.x() - 4 * border - 5;
    if (BigNumberAlign == TBigNumberAlign::bnaRight)
        avail -= width() + bigOffset_;
    avail = qMax(avail, 40);
    const QFontMetrics fm(big_->font());
    const int oneLine = fm.horizontalAdvance(big_->text());
    big_->setWordWrap(oneLine > avail);
    const QRect text = oneLine > avail ? fm.boundingRect(QRect(0, 0, avail, 10000), Qt::TextWordWrap, big_->text())
                                       : QRect(0, 0, oneLine, fm.height());
    const int w = qMin(text.width(), avail) + 4 * border + 4;
    const int h = text.height() + 4 * border + 2;
    // On the right the label lines up with the edit's top, one pixel higher if it is at least as
    // tall; otherwise it hangs under the edit and overlaps its bottom edge by a pixel.
    if (BigNumberAlign == TBigNumberAlign::bnaRight)
        big_->setGeometry(at.x() + width() + 2 + bigOffset_, at.y() - (h >= height() ? 1 : 0), w, h);
    else
        big_->setGeometry(at.x() + bigOffset_ - 1, at.y() + height() - 1, w, h);
}

void TCustomKwEdit::moveEvent(QMoveEvent* e)
{
    QLineEdit::moveEvent(e);
    PlaceBigNumber();
}

void TCustomKwEdit::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    PlaceBigNumber();
}

// The window is the label's parent, so hiding the edit alone would leave the words standing.
void TCustomKwEdit::hideEvent(QHideEvent* e)
{
    QLineEdit::hideEvent(e);
    HideBigNumber();
}

// ---- TCustomKwComboBox ----

class TKwComboDelegate : public QStyledItemDelegate {
public:
    explicit TKwComboDelegate(TCustomKwComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) {}
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override
    {
        const bool selected = opt.state & QStyle::State_Selected;
        p->save();
        p->fillRect(opt.rect, selected ? opt.palette.highlight() : opt.palette.base());
        p->setPen(selected ? opt.palette.highlightedText().color() : opt.palette.text().color());
        // Called between setting the default pen and drawing the text, so a pen the handler sets
        // is the one used for this row.
        if (combo_->OnMeasureColor)
            combo_->OnMeasureColor(combo_, index.row(), p, selected);
        const QString item = index.data().toString();
        const QRect r = opt.rect.adjusted(2, 0, -2, 0);
        if (combo_->ShowValueColumn) {
            const int vw = combo_->ValueColumnWidth();
            p->drawText(r.adjusted(0, 0, -(r.width() - vw), 0), Qt::AlignVCenter | Qt::TextSingleLine,
                        GetSplitItem(item, combo_->ValueTextIndex, combo_->MaskChar));
            p->drawText(r.adjusted(vw, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine, GetSplitItem(item, 1, combo_->MaskChar));
        } else {
            p->drawText(r, Qt::AlignVCenter | Qt::TextSingleLine, GetSplitItem(item, 1, combo_->MaskChar));
        }
        p->restore();
    }

private:
    TCustomKwComboBox* combo_;
};

TCustomKwComboBox::TCustomKwComboBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new TKwComboDelegate(this));
    DisabledColor = skin::DisabledFill;
    DisabledFontColor = palette().color(QPalette::Disabled, QPalette::Text);
    overlay_ = ShowValidCountEnabled();
    ResetValidation();
}

int TCustomKwComboBox::ValueColumnWidth()
{
    if (ValueWidth > 0)
        return ValueWidth;
    // The width is measured over all items once and then reused by the list rows and the closed
    // box; -1, set by showPopup and Clear, asks for a new measurement.
    if (measured_ < 0) {
        QStringList lines;
        for (int i = 0; i < count(); ++i)
            lines << itemText(i);
        measured_ = qMax(20, MaxItemTextWidth(font(), lines, ValueTextIndex, MaskChar));
    }
    return measured_;
}

void TCustomKwComboBox::showPopup()
{
    measured_ = -1;
    const int vw = ValueColumnWidth();
    int w = width();
    if (AutoGridSize) {
        QStringList lines;
        for (int i = 0; i < count(); ++i)
            lines << itemText(i);
        // For a widest text of 100 and a value column of 30 this gives 135, or 150 when there are
        // more items than the list shows at once. The combo's width raises it if larger, and the
        // cap comes last.
        w = MaxItemTextWidth(font(), lines, 1, MaskChar) + vw + (count() > maxVisibleItems() ? 20 : 5);
        w = qMax(w, width());
        if (maxDropWidth_ > 0)
            w = qMin(w, maxDropWidth_);
    }
    view()->setMinimumWidth(w);
    QComboBox::showPopup();
}

QString TCustomKwComboBox::GetValue() const
{
    const QString t = currentText();
    const int at = t.indexOf(MaskChar);
    return at < 0 ? t : t.left(at);
}

void TCustomKwComboBox::SetValue(const QString& Key)
{
    // With duplicate keys the first item is selected; a key that is not in the list leaves the
    // combo without a selection.
    for (int i = 0; i < count(); ++i)
        if (GetSplitItem(itemText(i), 0, MaskChar) == Key) {
            setCurrentIndex(i);
            return;
        }
    setCurrentIndex(-1);
}

int TCustomKwComboBox::GetAsInteger() const
{
    bool ok = false;
    const int v = GetValue().trimmed().toInt(&ok);
    return ok ? v : 0;
}

void TCustomKwComboBox::SetZEditMode(TKwEditMode m)
{
    if (m == TKwEditMode::emNormal)
        lastValid_ = currentText();
    mode_ = m;
}

bool TCustomKwComboBox::Validate()
{
    bool valid = true;
    if (currentText() != lastValid_) {
        if (OnValidate) {
            // Counts the calls of the handler, not of Validate: an unchanged selection does not
            // raise it.
            ++count_;
            OnValidate(this, valid);
            if (overlay_)
                update();
        }
        if (valid)
            lastValid_ = currentText();
        else {
            if (mode_ != TKwEditMode::emNormal)
                ResetValidation();
            kwentry::TakeFocusBack(this);
        }
    }
    valid_ = valid;
    return valid;
}

void TCustomKwComboBox::ResetValidation()
{
    if (mode_ == TKwEditMode::emNormal) {
        // In emNormal the accepted item is selected again, or none if findText no longer finds it
        // and gives -1.
        const int at = findText(lastValid_);
        setCurrentIndex(at);
    } else {
        lastValid_ = kSentinel;
    }
    valid_ = false;
}

void TCustomKwComboBox::Clear()
{
    ResetValidation();
    clear();
    measured_ = -1;
}

void TCustomKwComboBox::focusInEvent(QFocusEvent* e)
{
    QComboBox::focusInEvent(e);
    refused_ = false;
    // Qt moves the focus before it delivers the press of the same click, so the outcome is noted
    // here for mousePressEvent.
    if (mode_ != TKwEditMode::emNormal && kwentry::IsEntering(e))
        refused_ = !kwentry::RunPredecessorWalk(this, mode_ == TKwEditMode::emValidFrame);
}

void TCustomKwComboBox::mousePressEvent(QMouseEvent* e)
{
    // The press that focused a refused combo must not open its list.
    if (refused_) {
        refused_ = false;
        e->accept();
        return;
    }
    QComboBox::mousePressEvent(e);
}

void TCustomKwComboBox::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    // In emNormal the combo checks itself on leaving, unless a check is already under way; the
    // raised counter stops the focus change of a refusal from starting another.
    if (mode_ == TKwEditMode::emNormal && kwentry::IsEntering(e) && g_walking == 0) {
        ++g_walking;
        ValidateControl(this);
        --g_walking;
    }
}

void TCustomKwComboBox::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    // Plain arrows move between the controls instead of changing the selection; with Alt they go
    // to QComboBox, which opens the list.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && !(e->modifiers() & Qt::AltModifier)) {
        kwentry::MoveOn(this, key == Qt::Key_Down);
        e->accept();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (mode_ != TKwEditMode::emNormal) {
            kwentry::MoveOn(this, true);
            e->accept();
            return;
        }
    } else if (key == Qt::Key_Escape && mode_ == TKwEditMode::emNormal) {
        setCurrentIndex(findText(lastValid_));
        e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}

void TCustomKwComboBox::paintEvent(QPaintEvent* e)
{
    if (isEditable()) {
        QComboBox::paintEvent(e);
    } else {
        // The closed box shows the item as the list does: value column, then the text.
        QStylePainter p(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        const QString item = opt.currentText;
        // Left in place, the style would draw the unsplit item text under the two columns painted
        // below.
        opt.currentText.clear();
        p.drawComplexControl(QStyle::CC_ComboBox, opt);
        p.drawControl(QStyle::CE_ComboBoxLabel, opt);
        const QRect r = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this).adjusted(2, 0, -2, 0);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
        if (currentIndex() >= 0 && ShowValueColumn) {
            const int vw = ValueColumnWidth();
            p.drawText(r.adjusted(0, 0, -(r.width() - vw), 0), Qt::AlignVCenter | Qt::TextSingleLine,
                       GetSplitItem(item, ValueTextIndex, MaskChar));
            p.drawText(r.adjusted(vw, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine, GetSplitItem(item, 1, MaskChar));
        } else if (currentIndex() >= 0) {
            p.drawText(r, Qt::AlignVCenter | Qt::TextSingleLine, GetSplitItem(item, 1, MaskChar));
        }
    }
    if (overlay_)
        DrawControlTag(this, QString::number(count_));
}

void TCustomKwComboBox::changeEvent(QEvent* e)
{
    QComboBox::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        ApplyColours();
}

void TCustomKwComboBox::ApplyColours()
{
    // DisabledColor and DisabledFontColor are plain fields, so a new value shows after the next
    // change of the enabled state, when changeEvent calls this.
    QPalette pal = palette();
    pal.setColor(QPalette::Disabled, QPalette::Base, DisabledColor);
    pal.setColor(QPalette::Disabled, QPalette::Button, DisabledColor);
    pal.setColor(QPalette::Disabled, QPalette::Text, DisabledFontColor);
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, DisabledFontColor);
    setPalette(pal);
}

// ---- TCustomKwCheckBox ----

TCustomKwCheckBox::TCustomKwCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) { ResetValidation(); }

void TCustomKwCheckBox::SetZEditMode(TKwEditMode m)
{
    if (m == TKwEditMode::emNormal)
        lastState_ = int(checkState());
    mode_ = m;
}

bool TCustomKwCheckBox::Validate()
{
    bool valid = true;
    if (int(checkState()) != lastState_) {
        // The state is noted before the handler runs, so a nested Validate from inside it finds
        // nothing changed. A refusal sets lastState_ back to -1, which no check state equals, and
        // the next call asks again.
        lastState_ = int(checkState());
        if (OnValidate)
            OnValidate(this, valid);
        if (!valid) {
            ResetValidation();
            kwentry::TakeFocusBack(this);
        }
    }
    valid_ = valid;
    return valid;
}

void TCustomKwCheckBox::ResetValidation()
{
    lastState_ = -1;
    valid_ = false;
}

void TCustomKwCheckBox::focusInEvent(QFocusEvent* e)
{
    QCheckBox::focusInEvent(e);
    if (mode_ != TKwEditMode::emNormal && kwentry::IsEntering(e))
        kwentry::RunPredecessorWalk(this, mode_ == TKwEditMode::emValidFrame);
}

void TCustomKwCheckBox::focusOutEvent(QFocusEvent* e)
{
    QCheckBox::focusOutEvent(e);
    if (mode_ == TKwEditMode::emNormal && kwentry::IsEntering(e) && g_walking == 0) {
        ++g_walking;
        ValidateControl(this);
        --g_walking;
    }
}

void TCustomKwCheckBox::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        kwentry::MoveOn(this, key == Qt::Key_Down);
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mode_ != TKwEditMode::emNormal) {
        kwentry::MoveOn(this, true);
    } else if (key == Qt::Key_Escape && mode_ == TKwEditMode::emNormal && lastState_ >= 0) {
        // Reached just with an accepted state on record; at -1 Escape goes to QCheckBox.
        setCheckState(Qt::CheckState(lastState_));
    } else {
        QCheckBox::keyPressEvent(e);
        return;
    }
    e->accept();
}

// ---- TKwCheckListBox ----

class TKwCheckListDelegate : public QStyledItemDelegate {
public:
    explicit TKwCheckListDelegate(TKwCheckListBox* list) : QStyledItemDelegate(list), list_(list) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString item = opt.text;
        opt.text.clear();
        list_->style()->drawControl(QStyle::CE_ItemViewItem, &opt, p, list_);  // the check mark and the row
        const QRect text = list_->style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, list_);
        p->save();
        const bool selected = opt.state & QStyle::State_Selected;
        p->setPen(selected ? opt.palette.highlightedText().color() : opt.palette.text().color());
        if (list_->OnMeasureColor)
            list_->OnMeasureColor(list_, index.row(), p, selected);
        p->drawText(text.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine, GetSplitItem(item, 0, list_->MaskChar));
        p->drawText(text.adjusted(list_->ValueWidth + 2, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                    GetSplitItem(item, 1, list_->MaskChar));
        p->restore();
    }

private:
    TKwCheckListBox* list_;
};

TKwCheckListBox::TKwCheckListBox(QWidget* parent) : QListWidget(parent)
{
    ValueWidth = 0;
    setItemDelegate(new TKwCheckListDelegate(this));
    ResetValidation();
}

void TKwCheckListBox::SetItems(const QStringList& items)
{
    clear();
    for (const QString& s : items) {
        auto* it = new QListWidgetItem(s, this);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    // A width given by the caller stays; 0 asks for the widest key plus 4 pixels, and that result
    // is then kept for later item lists.
    if (ValueWidth == 0) {
        ValueWidth = MaxItemTextWidth(font(), items, 0, MaskChar) + 4;
    }
}

bool TKwCheckListBox::Checked(int index) const
{
    const QListWidgetItem* it = item(index);
    return it && it->checkState() == Qt::Checked;
}

void TKwCheckListBox::SetChecked(int index, bool on)
{
    if (QListWidgetItem* it = item(index))
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

QString TKwCheckListBox::AsString() const
{
    // Keys are joined in list order, not in the order of checking, so equal sets of checks give
    // equal strings and Validate can compare them directly.
    QString out;
    for (int i = 0; i < count(); ++i)
        if (Checked(i))
            out += GetSplitItem(item(i)->text(), 0, MaskChar) + MaskChar;
    out.chop(1);
    return out;
}

void TKwCheckListBox::SetAsString(const QString& keys)
{
    // SetAsString and ResetValidation call each other, but in opposite modes, so neither call
    // comes back here.
    if (mode_ != TKwEditMode::emNormal)
        ResetValidation();
    QString text = keys;
    if (!text.startsWith(MaskChar))
        text.prepend(MaskChar);
    if (!text.endsWith(MaskChar))
        text.append(MaskChar);
    for (int i = 0; i < count(); ++i)
        SetChecked(i, text.contains(MaskChar + GetSplitItem(item(i)->text(), 0, MaskChar) + MaskChar));
}

void TKwCheckListBox::SetZEditMode(TKwEditMode m)
{
    if (m == TKwEditMode::emNormal)
        lastValid_ = AsString();
    mode_ = m;
}

bool TKwCheckListBox::Validate()
{
    bool valid = true;
    const QString now = AsString();
    if (now != lastValid_) {
        if (OnValidate)
            OnValidate(this, valid);
        if (valid)
            lastValid_ = now;
        else {
            if (mode_ != TKwEditMode::emNormal)
                ResetValidation();
            kwentry::TakeFocusBack(this);
        }
    }
    valid_ = valid;
    return valid;
}

void TKwCheckListBox::ResetValidation()
{
    // In emNormal the accepted checks are set again; otherwise the checks stay and just the
    // accepted value is forgotten.
    if (mode_ == TKwEditMode::emNormal)
        SetAsString(lastValid_ == kSentinel ? QString() : lastValid_);
    else
        lastValid_ = kSentinel;
    valid_ = false;
}

void TKwCheckListBox::Clear()
{
    ResetValidation();
    clear();
}

void TKwCheckListBox::focusInEvent(QFocusEvent* e)
{
    QListWidget::focusInEvent(e);
    if (mode_ == TKwEditMode::emNormal || !kwentry::IsEntering(e))
        return;
    // The walk runs first, so after a refusal, with the focus gone elsewhere, no row is marked
    // here.
    if (kwentry::RunPredecessorWalk(this, mode_ == TKwEditMode::emValidFrame) && currentRow() < 0 && count() > 0)
        setCurrentRow(0);
}

void TKwCheckListBox::focusOutEvent(QFocusEvent* e)
{
    QListWidget::focusOutEvent(e);
    if (mode_ == TKwEditMode::emNormal && kwentry::IsEntering(e) && g_walking == 0) {
        ++g_walking;
        ValidateControl(this);
        --g_walking;
    }
    if (kwentry::IsEntering(e))
        setCurrentRow(-1);
}

void TKwCheckListBox::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    const int row = currentRow();
    if (key == Qt::Key_A && (e->modifiers() & Qt::ControlModifier)) {
        for (int i = 0; i < count(); ++i)
            SetChecked(i, true);
    } else if (key == Qt::Key_Up && row <= 0) {
        kwentry::MoveOn(this, false);
    } else if (key == Qt::Key_Down && row >= count() - 1) {
        kwentry::MoveOn(this, true);
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mode_ != TKwEditMode::emNormal) {
        // Enter goes down row by row and leaves the list from the last one.
        if (row < count() - 1)
            setCurrentRow(row + 1);
        else
            kwentry::MoveOn(this, true);
    } else if (key == Qt::Key_Escape && mode_ == TKwEditMode::emNormal) {
        SetAsString(lastValid_ == kSentinel ? QString() : lastValid_);
        setCurrentRow(-1);
    } else {
        QListWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}

// ---- TCustomKwDateTimePicker ----

TCustomKwDateTimePicker::TCustomKwDateTimePicker(QWidget* parent) : QDateTimeEdit(QDateTime::currentDateTime(), parent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    // The starting moment counts as accepted, so an untouched picker validates without asking the
    // handler.
    lastValid_ = dateTime();
}

void TCustomKwDateTimePicker::SetShowCheckbox(bool on)
{
    showCheck_ = on;
    if (on && !check_) {
        // The box is a child laid over the left of the picker, and the text margin of 18 moves the
        // date aside for it. It takes no focus, so the focus stays with the picker. Unchecking
        // disables the text field.
        check_ = new QCheckBox(this);
        check_->setFocusPolicy(Qt::NoFocus);
        check_->setChecked(true);
        connect(check_, &QCheckBox::toggled, this, [this](bool c) {
            lineEdit()->setEnabled(c);
            update();
        });
    }
    if (check_)
        check_->setVisible(on);
    setContentsMargins(0, 0, 0, 0);
    lineEdit()->setTextMargins(on ? 18 : 0, 0, 0, 0);
    // Called with null just to place the box; resizeEvent tests for that and skips the base class.
    resizeEvent(nullptr);
}

// Without the box in use the date always counts as chosen.
bool TCustomKwDateTimePicker::Checked() const { return !showCheck_ || !check_ || check_->isChecked(); }

void TCustomKwDateTimePicker::SetChecked(bool on)
{
    if (check_)
        check_->setChecked(on);
}

void TCustomKwDateTimePicker::resizeEvent(QResizeEvent* e)
{
    if (e)
        QDateTimeEdit::resizeEvent(e);
    if (check_)
        check_->setGeometry(4, (height() - 16) / 2, 16, 16);
}

bool TCustomKwDateTimePicker::Validate()
{
    bool valid = true;
    if (dateTime() != lastValid_) {
        if (OnValidate)
            OnValidate(this, valid);
        // A refusal leaves lastValid_ as it was, so the same date is put to the handler again next
        // time.
        if (valid)
            lastValid_ = dateTime();
        else
            kwentry::TakeFocusBack(this);
    }
    valid_ = valid;
    return valid;
}

void TCustomKwDateTimePicker::ResetValidation()
{
    // The date shown stays. The accepted one moves to 1900, which makes the next Validate see a
    // change unless the picker shows that very moment.
    lastValid_ = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
    valid_ = false;
}

void TCustomKwDateTimePicker::focusInEvent(QFocusEvent* e)
{
    QDateTimeEdit::focusInEvent(e);
    if (kwentry::IsEntering(e))
        kwentry::RunPredecessorWalk(this, false);
}

void TCustomKwDateTimePicker::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        kwentry::MoveOn(this, true);
        e->accept();
        return;
    }
    QDateTimeEdit::keyPressEvent(e);
}

// Trims zeros just behind a decimal point, so 1.500000 gives 1.5, 2.000000 gives 2 and 100 with no
// decimals keeps its zeros. A tiny negative value would end as -0 and becomes 0.
QString ShortDecimalText(double Value, int Decimals)
{
    QString s = QString::number(Value, 'f', Decimals);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// Packs the date as yyyymmdd: 5 March 2024 is 20240000 + 300 + 5 = 20240305. A null picker or an
// invalid date gives 0.
int DatePickerToInteger(const QDateTimeEdit* Picker)
{
    if (!Picker || !Picker->date().isValid())
        return 0;
    const QDate d = Picker->date();
    return d.year() * 10000 + d.month() * 100 + d.day();
}

// ---- Buttons, memo, radio button ----

TKwButton::TKwButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void TKwButton::focusInEvent(QFocusEvent* e)
{
    QPushButton::focusInEvent(e);
    refused_ = false;
    // A button with mrCancel skips the walk, so the form can be left while a field holds bad
    // input.
    if (modalResult_ != mrCancel && kwentry::IsEntering(e))
        refused_ = !kwentry::RunPredecessorWalk(this, FrameRule());
}

// Qt gives the focus before it delivers the press. A click-focusable button in the active window
// that has no focus at this point has lost it again on entry, even if refused_ is not set.
void TKwButton::mousePressEvent(QMouseEvent* e)
{
    // The press that focused the button arrives after a refused entry: it must not click.
    if (refused_ || ((focusPolicy() & Qt::ClickFocus) && window()->isActiveWindow() && !hasFocus())) {
        refused_ = false;
        e->accept();
        return;
    }
    QPushButton::mousePressEvent(e);
}

void TKwButton::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: kwentry::MoveOn(this, false); break;
    case Qt::Key_Right:
    case Qt::Key_Down: kwentry::MoveOn(this, true); break;
    default: QPushButton::keyPressEvent(e); return;
    }
    e->accept();
}

TKwBitBtn::TKwBitBtn(const QString& text, QWidget* parent) : TKwButton(text, parent) {}

TKwMemo::TKwMemo(QWidget* parent) : QPlainTextEdit(parent) {}

void TKwMemo::focusInEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusInEvent(e);
    if (kwentry::IsEntering(e))
        kwentry::RunPredecessorWalk(this, false);
}

void TKwMemo::keyPressEvent(QKeyEvent* e)
{
    // The arrows leave the memo instead of moving the text cursor; Enter stays with QPlainTextEdit
    // and starts a new line.
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: kwentry::MoveOn(this, false); break;
    case Qt::Key_Right:
    case Qt::Key_Down: kwentry::MoveOn(this, true); break;
    default: QPlainTextEdit::keyPressEvent(e); return;
    }
    e->accept();
}

TKwRadioButton::TKwRadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {}

void TKwRadioButton::focusInEvent(QFocusEvent* e)
{
    QRadioButton::focusInEvent(e);
    if (kwentry::IsEntering(e))
        kwentry::RunPredecessorWalk(this, false);
}

void TKwRadioButton::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    // Left and Right pass false for TabStopOnly; the other keys use its default.
    case Qt::Key_Left: kwentry::MoveOn(this, false, false); break;
    case Qt::Key_Right: kwentry::MoveOn(this, true, false); break;
    case Qt::Key_Up: kwentry::MoveOn(this, false); break;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter: kwentry::MoveOn(this, true); break;
    default: QRadioButton::keyPressEvent(e); return;
    }
    e->accept();
}

// ---- Static text, see-through container, business base, search edit ----

TKwStaticText::TKwStaticText(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TKwStaticText::SetFixHeight(int h)
{
    // A height above 0 takes effect at once; 0 lifts the rule for later SetBounds calls but leaves
    // the present size.
    fixHeight_ = h;
    if (h > 0)
        SetBounds(x(), y(), width(), h);
}

void TKwStaticText::SetBounds(int x, int y, int w, int h)
{
    // A fixed size above 0 wins over the one asked for; calling setGeometry directly goes past
    // this rule.
    setGeometry(x, y, fixWidth_ > 0 ? fixWidth_ : w, fixHeight_ > 0 ? fixHeight_ : h);
}

TKwTranWinControl::TKwTranWinControl(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void TKwTranWinControl::mouseReleaseEvent(QMouseEvent* e)
{
    QWidget::mouseReleaseEvent(e);
    // A release outside gives no click. A double-click sends two releases, so OnClick fires both
    // before and after OnDblClick.
    if (rect().contains(e->position().toPoint()))
        emit OnClick();
}

void TKwTranWinControl::mouseDoubleClickEvent(QMouseEvent* e)
{
    QWidget::mouseDoubleClickEvent(e);
    emit OnDblClick();
}

TBcWinControl::TBcWinControl(QWidget* parent) : QWidget(parent) {}

TBcSearchCodeEdit::TBcSearchCodeEdit(QWidget* parent) : QLineEdit(parent), clear_(new QToolButton(this))
{
    setFixedHeight(20);
    // The button takes no focus, so clicking it leaves the focus in the edit and sends no
    // FocusLost.
    clear_->setFocusPolicy(Qt::NoFocus);
    clear_->setAutoRaise(true);
    clear_->setCursor(Qt::ArrowCursor);
    const QImage* pic = nullptr;
    // If the picture can't be had and KwError is thrown, the button falls back to a plain × as
    // text.
    try {
        pic = GetSkinGraphic("png.common.menuclose.hover");
    } catch (const KwError&) {
        pic = nullptr;
    }
    if (pic && !pic->isNull())
        clear_->setIcon(QIcon(QPixmap::fromImage(*pic)));
    else
        clear_->setText(QStringLiteral("×"));
    connect(clear_, &QToolButton::clicked, this, &QLineEdit::clear);
}

void TBcSearchCodeEdit::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    // The skin draws every control, so the themed geometry holds on every system.
    clear_->setGeometry(width() - 16, 0, 15, height());
    setTextMargins(0, 0, 16, 0);
}

void TBcSearchCodeEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // The focus has already moved, so this is the widget that gained it, or null when none did.
    emit FocusLost(QApplication::focusWidget());
}

// ---- TCustomKwListBox ----

namespace {

// Text padded with blanks to Width GBK bytes, as the printer counts cells.
QString PadBytes(const QString& text, int width, bool right)
{
    // Widths are GBK bytes, where a Chinese character takes two: 金额 fills 4 of 10 and gets 6
    // blanks. A text that is too long is not cut.
    const qsizetype bytes = GbkByteLength(text);
    if (bytes >= width)
        return text;
    const QString blanks(int(width - bytes), QLatin1Char(' '));
    return right ? blanks + text : text + blanks;
}

QString RunOf(const QString& piece, int bytes)
{
    // Stops at the first length that reaches bytes: ─ takes 2, so 6 bytes need three. An empty
    // piece would never end the loop.
    QString out;
    while (GbkByteLength(out) < bytes)
        out += piece;
    return out;
}

}  // namespace

class TKwListDelegate : public QStyledItemDelegate {
public:
    explicit TKwListDelegate(TCustomKwListBox* list) : QStyledItemDelegate(list), list_(list) {}
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override
    {
        // Without header sections the base class paints the row as plain text.
        const QHeaderView* h = list_->header_;
        if (!h || h->count() == 0) {
            QStyledItemDelegate::paint(p, opt, index);
            return;
        }
        const bool selected = opt.state & QStyle::State_Selected;
        p->save();
        p->fillRect(opt.rect, selected ? opt.palette.highlight() : opt.palette.base());
        p->setPen(selected ? opt.palette.highlightedText().color() : opt.palette.text().color());
        if (list_->OnMeasureColor)
            list_->OnMeasureColor(list_, index.row(), p, selected);
        const QString row = index.data().toString();
        const QFontMetrics fm(opt.font);
        const bool scrolls = list_->verticalScrollBar()->isVisible();
        for (int s = 0; s < h->count(); ++s) {
            const int w = h->sectionSize(s);
            if (w <= 0)
                continue;
            // The header's view position already takes in its scroll offset, which
            // scrollContentsBy sets from the list's scroll bar, so cells stay under their titles.
            const int left = h->sectionViewportPosition(s);
            QString cell = GetSplitItem(row, s, list_->MaskChar);
            const int extra = (s == h->count() - 1 && scrolls) ? 17 : 0;
            if (fm.horizontalAdvance(cell) + extra >= w) {
                // The cut is estimated from the average character width: 80 pixels at 8 each make
                // 10, less 3 for the dots, so 7 characters stay. A very narrow column gets just
                // the dots.
                const int keep = qMax(0, w / qMax(1, fm.averageCharWidth()) - 3);
                cell = cell.left(keep) + QStringLiteral("...");
            }
            const int tw = fm.horizontalAdvance(cell);
            const Qt::Alignment a = s < list_->sections_.size() ? list_->sections_.at(s).Alignment : Qt::AlignLeft;
            int x = left + 2;
            // Alignment applies to text that fits: 40 pixels in a section of 100 start 57 from its
            // left when right-aligned and 28 when centred. Text that does not fit starts at the
            // left edge instead.
            if (tw < w - 2) {
                if (a & Qt::AlignRight)
                    x = left + w - tw - 3;
                else if (a & Qt::AlignHCenter)
                    x = left + (w - tw) / 2 - 2;
            } else if (!(a & Qt::AlignLeft)) {
                x = left;
            }
            p->drawText(QRect(x, opt.rect.top(), w, opt.rect.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, cell);
        }
        p->restore();
    }

private:
    TCustomKwListBox* list_;
};

TCustomKwListBox::TCustomKwListBox(QWidget* parent)
    : QListWidget(parent), header_(new QHeaderView(Qt::Horizontal, this)), headerModel_(new QStandardItemModel(this))
{
    header_->setModel(headerModel_);
    header_->setSectionsClickable(false);
    header_->setStretchLastSection(false);
    header_->setObjectName(QStringLiteral("Header"));
    // The rows are drawn from the header's section sizes, so dragging a section must repaint the
    // list.
    connect(header_, &QHeaderView::sectionResized, viewport(), [this] { viewport()->update(); });
    setItemDelegate(new TKwListDelegate(this));
    setUniformItemSizes(true);
    // PageHeader takes the time of printing from here, so replacing this function changes the
    // printed date and time.
    Now = [] { return QDateTime::currentDateTime(); };
}

void TCustomKwListBox::SetSections(const QList<TKwListSection>& sections)
{
    sections_ = sections;
    headerModel_->clear();
    // The columns must exist before the titles are set: QStandardItemModel refuses header data for
    // a column it doesn't have.
    headerModel_->setColumnCount(int(sections.size()));
    for (int i = 0; i < sections.size(); ++i) {
        headerModel_->setHeaderData(i, Qt::Horizontal, sections.at(i).Text);
        headerModel_->setHeaderData(i, Qt::Horizontal, int(sections.at(i).Alignment | Qt::AlignVCenter), Qt::TextAlignmentRole);
    }
    for (int i = 0; i < sections.size(); ++i)
        header_->resizeSection(i, sections.at(i).Width);
    updateGeometries();
    viewport()->update();
}

QList<TKwListSection> TCustomKwListBox::Sections() const
{
    // Widths come from the header, because the user may have dragged them; the result can be
    // passed back to SetSections.
    QList<TKwListSection> out = sections_;
    for (int i = 0; i < out.size() && i < header_->count(); ++i)
        out[i].Width = header_->sectionSize(i);
    return out;
}

void TCustomKwListBox::updateGeometries()
{
    QListWidget::updateGeometries();
    const int h = header_->count() > 0 ? header_->sizeHint().height() : 0;
    // The top margin makes room for the header, so it is set before the viewport's position is
    // read; the header then sits right above it. Without sections the height is 0 and the header
    // is hidden.
    setViewportMargins(0, h, 0, 0);
    const QRect vg = viewport()->geometry();
    header_->setGeometry(vg.left(), vg.top() - h, vg.width(), h);
    header_->setVisible(h > 0);
}

void TCustomKwListBox::resizeEvent(QResizeEvent* e)
{
    QListWidget::resizeEvent(e);
    updateGeometries();
}

void TCustomKwListBox::scrollContentsBy(int dx, int dy)
{
    QListWidget::scrollContentsBy(dx, dy);
    header_->setOffset(horizontalScrollBar()->value());
    if (dy != 0 && OnVScroll)
        OnVScroll(this, verticalScrollBar()->value());
}

QString TCustomKwListBox::GetCell(int Column, int Row) const
{
    // The column comes first, the row second; a row outside the list gives an empty string.
    const QListWidgetItem* it = item(Row);
    return it ? GetSplitItem(it->text(), Column, MaskChar) : QString();
}

QString TCustomKwListBox::FrameLine(const QString& left, const QString& mid, const QString& right) const
{
    // Sections of 4 and 6 bytes give ┌──┬───┐, matching the cells of FormatRow, which reads the
    // same MinWidth.
    QString out = left;
    for (int i = 0; i < sections_.size(); ++i) {
        out += RunOf(QStringLiteral("─"), sections_.at(i).MinWidth);
        out += i + 1 < sections_.size() ? mid : right;
    }
    return out;
}

QString TCustomKwListBox::TopLine() const { return FrameLine(QStringLiteral("┌"), QStringLiteral("┬"), QStringLiteral("┐")); }
QString TCustomKwListBox::MiddleLine() const { return FrameLine(QStringLiteral("├"), QStringLiteral("┼"), QStringLiteral("┤")); }
QString TCustomKwListBox::BottomLine() const { return FrameLine(QStringLiteral("└"), QStringLiteral("┴"), QStringLiteral("┘")); }

QString TCustomKwListBox::FormatRow(const QString& row) const
{
    QString out = QStringLiteral("│");
    for (int i = 0; i < sections_.size(); ++i) {
        const TKwListSection& s = sections_.at(i);
        // Cells that aren't left-aligned get their blanks on the left, so a centred one ends up at
        // the right as well.
        out += PadBytes(GetSplitItem(row, i, MaskChar), s.MinWidth, !(s.Alignment & Qt::AlignLeft)) + QStringLiteral("│");
    }
    return out;
}

// Needs top_, middle_ and bottom_, which Print builds before BeginDoc. An OnBeginPage handler
// replaces the whole header, title row included.
void TCustomKwListBox::PageHeader(TKwPrinter* p)
{
    if (OnBeginPage) {
        OnBeginPage(this);
        return;
    }
    const int bottom = int(GbkByteLength(bottom_));
    const int captionBytes = int(GbkByteLength(Caption));
    // The blanks follow from byte lengths: a frame line of 80 and a caption of 8 give a field of
    // 22, so 14 blanks precede the caption.
    p->Write(p->WideCodes + PadBytes(Caption, (bottom + captionBytes) / 4, true) + p->LineEnd + p->LineEnd);
    const QDateTime now = Now();
    const int today = now.date().year() * 10000 + now.date().month() * 100 + now.date().day();
    p->Write(QStringLiteral("  打印日期：") + PadBytes(FormatIntDateCn(today), qAbs(bottom - 35), false) +
             QStringLiteral("打印时间：") + PadBytes(now.time().toString(QStringLiteral("HH:mm:ss")), 11, true) + p->LineEnd);
    for (const QString& c : PrintCondition)
        p->WriteLn(c);
    p->WriteLn(top_);
    QStringList titles;
    for (const TKwListSection& s : sections_)
        titles << s.Text;
    p->WriteLn(FormatRow(titles.join(MaskChar)));
    // With PrintCenterLine on, Print writes this line before each row, so writing it here as well
    // would double it.
    if (!PrintCenterLine)
        p->WriteLn(middle_);
}

void TCustomKwListBox::PageFooter(TKwPrinter* p)
{
    if (OnEndPage) {
        OnEndPage(this);
        return;
    }
    const int bottom = int(GbkByteLength(bottom_));
    p->WriteLn(bottom_);
    p->Write(QStringLiteral("  复核：") + QString(qMax(0, bottom - 20), QLatin1Char(' ')) + QStringLiteral("第") +
             PadBytes(QString::number(p->Page()), 6, true) + QStringLiteral("页") + p->LineEnd);
}

// Prints the rows through the printer from GetKwPrinter, hooking this list's handlers into it for
// the duration. Returns false when a step throws, and true for an empty list, which prints
// nothing.
bool TCustomKwListBox::Print(bool ToFile)
{
    if (count() == 0)
        return true;
    top_ = TopLine();
    middle_ = MiddleLine();
    bottom_ = BottomLine();
    TKwPrinter* p = GetKwPrinter();
    const int lines = p->LinesPerPage;
    p->OnBeginDoc = [this](TKwPrinter*) {
        if (OnBeginDoc)
            OnBeginDoc(this);
        printed_ = 0;
    };
    p->OnPageHeader = [this](TKwPrinter* pr) { PageHeader(pr); };
    p->OnPageFooter = [this](TKwPrinter* pr) { PageFooter(pr); };
    p->OnEndDoc = [this](TKwPrinter*) {
        if (OnEndDoc)
            OnEndDoc(this);
    };
    p->OnAbort = [this](TKwPrinter*) {
        if (OnPrintAbort)
            OnPrintAbort(this);
    };
    p->SetMode(ToFile ? 2 : p->DefaultMode);
    TfrmProcessed* progress = GetProcessedForm();
    const int n = count();
    progress->Start(QStringLiteral("打印") + Caption, QStringLiteral("取消打印？"), n);
    bool ok = true;
    try {
        p->Title = Caption;
        p->BeginDoc();
        // The bar moves in steps of half a percent: a repaint per row would cost more than the row.
        const int stride = qMax(1, n / 200);
        for (int i = 0; i < n; ++i) {
            // For 1000 rows the stride is 5: the bar moves at rows 0, 5, 10 and so on, and at the
            // last row so that it ends full. When StepTo returns false the loop stops, yet EndDoc
            // still runs and the result stays true.
            if ((i % stride == 0 || i == n - 1) && !progress->StepTo(i + 1))
                break;
            if (OnPrintLine) {
                OnPrintLine(this, i);
            } else {
                p->SetState(1);
                if (PrintCenterLine) {
                    p->WriteLn(middle_);
                    p->SetState(2);
                }
                p->WriteLn(FormatRow(item(i)->text()));
            }
            ++printed_;
        }
        p->EndDoc();
    } catch (const KwError& e) {
        // Both catch blocks end the exception here, so the clean-up below runs after a failure
        // too.
        qWarning("printing %s failed: %s", qPrintable(Caption), qPrintable(e.message()));
        p->Abort();
        ok = false;
    } catch (...) {
        p->Abort();
        ok = false;
    }
    p->LinesPerPage = lines;
    // The hooks capture this list; left in place, they would call into a deleted object if the
    // printer were used after the list is gone.
    p->OnBeginDoc = p->OnPageHeader = p->OnPageFooter = p->OnEndDoc = p->OnAbort = nullptr;
    progress->hide();
    return ok;
}

void TCustomKwListBox::focusInEvent(QFocusEvent* e)
{
    QListWidget::focusInEvent(e);
    if (kwentry::IsEntering(e))
        kwentry::RunPredecessorWalk(this, false);
}

void TCustomKwListBox::keyPressEvent(QKeyEvent* e)
{
    // QListWidget gets Enter first; accepting it afterwards keeps it from going on to a parent,
    // such as a dialog with a default button.
    QListWidget::keyPressEvent(e);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        kwentry::MoveOn(this, true);
        e->accept();
    }
}

void TCustomKwListBox::keyReleaseEvent(QKeyEvent* e)
{
    QListWidget::keyReleaseEvent(e);
    // Tested on release, so Ctrl must still be held as the letter comes up: F prints to a file, P
    // in the printer's default mode.
    if (PrintHotKeyUsed && (e->modifiers() & Qt::ControlModifier)) {
        if (e->key() == Qt::Key_F)
            Print(true);
        else if (e->key() == Qt::Key_P)
            Print(false);
    }
}
