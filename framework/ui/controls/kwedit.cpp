#include "framework/ui/controls/kwedit.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/tnskinsubclass.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QStyleOption>

namespace {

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

QString ShortText(double v)
{
    return ShortDecimalText(v, 6);
}

bool IsDateInt(qint64 v)
{
    const QString s = LeftPad(QString::number(int(v)), QStringLiteral("0"), 8);
    const QDate d(s.left(4).toInt(), s.mid(4, 2).toInt(), s.mid(6, 2).toInt());
    return v > 0 && d.isValid();
}

bool IsTimeInt(qint64 v)
{
    const QString s = LeftPad(QString::number(int(v)), QStringLiteral("0"), 6);
    return v >= 0 && QTime(s.left(2).toInt(), s.mid(2, 2).toInt(), s.mid(4, 2).toInt()).isValid();
}

// A float picture of the kind "#,##0.00": grouping when it holds ",", decimals after ".".
QString FormatPicture(const QString& picture, double v)
{
    const int dot = picture.indexOf(QLatin1Char('.'));
    const int decimals = dot < 0 ? 0 : int(picture.size() - dot - 1);
    const bool optional = dot >= 0 && picture.mid(dot + 1).startsWith(QLatin1Char('#'));
    return FormatGroupedNumber(optional ? qMax(4, decimals) : qMin(3, decimals), picture.contains(QLatin1Char(',')), 1, v);
}

}  // namespace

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
    PlaceTextRect();
}

// The text rectangle is the contents moved 2 px down, as far as its line still fits in them:
// a low row keeps the whole line rather than cutting its foot.
void TCustomKwEdit::PlaceTextRect()
{
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    const int down = qBound(0, contents.height() - fontMetrics().height(), 2);
    const QMargins margins = textMargins();
    if (margins.top() != down)
        setTextMargins(margins.left(), down, margins.right(), 0);
}

QSize TCustomKwEdit::minimumSizeHint() const
{
    const QSize least = QLineEdit::minimumSizeHint();
    return {least.width(), least.height() - textMargins().top()};
}

TCustomKwEdit::~TCustomKwEdit()
{
    qApp->removeEventFilter(this);
}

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

double TCustomKwEdit::CutToPrecision(double v) const
{
    switch (kind_) {
    case TKwEditKind::keCurrency:
        return QString::number(v, 'f', 2).toDouble();
    case TKwEditKind::keExpandCurrency:
        return QString::number(v, 'f', 3).toDouble();
    case TKwEditKind::keNumeric:
        return QString::number(v, 'f', prec_).toDouble();
    default:
        return double(RoundHalfAway(v));
    }
}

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
    case TKwEditKind::keCurrency:
        return 2;
    case TKwEditKind::keExpandCurrency:
        return 3;
    case TKwEditKind::keInteger:
        return 0;
    default:
        return prec_;
    }
}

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
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        PlaceTextRect();
    if (e->type() == QEvent::EnabledChange)
        ApplyColours();
    else if (e->type() == QEvent::PaletteChange && !applyingLooks_ && isEnabled() && !readOnly_) {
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
    if (m == TKwEditMode::emNormal)
        lastValid_ = text();
    mode_ = m;
}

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

void TCustomKwEdit::ResetValidation()
{
    if (mode_ == TKwEditMode::emNormal)
        setText(lastValid_ == kwentry::kSentinel ? QString() : lastValid_);
    else
        lastValid_ = kwentry::kSentinel;
    checked_ = false;
}

void TCustomKwEdit::Clear()
{
    ResetValidation();
    clear();
}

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
    case TKwEditKind::keCurrency:
        return QString::asprintf("%.2f", GetAsFloat());
    case TKwEditKind::keExpandCurrency:
        return QString::asprintf("%.3f", GetAsFloat());
    case TKwEditKind::keNumeric:
        return QString::asprintf("%.*f", NumericPrec(), GetAsFloat());
    case TKwEditKind::keString:
        return text();
    default:
        return QString::number(GetAsInt64());
    }
}

void TCustomKwEdit::SetAsFloat(double v)
{
    SetValueText(ShortText(v));
}

void TCustomKwEdit::SetAsInt64(qint64 v)
{
    SetValueText(QString::number(v));
}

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

bool TCustomKwEdit::Changed(const QString& text) const
{
    if (text == lastValid_)
        return false;
    if (kind_ == TKwEditKind::keString)
        return true;
    double a = 0, b = 0;
    if (!ParseDouble(StripCommas(text), a))
        a = -123456;
    if (lastValid_ == kwentry::kSentinel || !ParseDouble(StripCommas(lastValid_), b))
        b = -654321;
    return !FloatEqual(a, b);
}

QString TCustomKwEdit::BoundText(double v) const
{
    switch (kind_) {
    case TKwEditKind::keCurrency:
    case TKwEditKind::keExpandCurrency:
        return FormatMoney(false, v);
    case TKwEditKind::keNumeric:
        return FormatGroupedNumber(NumericPrec(), true, 1, v);
    default:
        return FormatGroupedNumber(0, true, 1, v);
    }
}

bool TCustomKwEdit::CheckKind(const QString& value, QString& msg) const
{
    const QString unreadable = caption_ + QStringLiteral("应为") + KwEditKindName(kind_) + QStringLiteral("。");
    double v = 0;
    switch (kind_) {
    case TKwEditKind::keString:
        return true;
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
    if ((maxAllow_ && FloatEqual(v, max_)) || (minAllow_ && FloatEqual(v, min_)))
        return true;
    if (v >= max_ || FloatEqual(v, max_)) {
        msg = caption_ + QStringLiteral("需小于") + (maxAllow_ ? QStringLiteral("等于") : QString()) + BoundText(max_) +
              QStringLiteral("。");
        return false;
    }
    if (v <= min_ || FloatEqual(v, min_)) {
        msg = caption_ + QStringLiteral("需大于") + (minAllow_ ? QStringLiteral("等于") : QString()) + BoundText(min_) +
              QStringLiteral("。");
        return false;
    }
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
            const QString measured = kind_ == TKwEditKind::keString ? trimmed : StripCommas(trimmed);
            const bool allowedEmpty = measured.isEmpty() && AllowEmpty;
            if (!allowedEmpty && (measured.size() < minLength_ || (maxLength_ > 0 && measured.size() > maxLength_))) {
                valid = false;
                msg = caption_ + QStringLiteral("长度应该为") + QString::number(minLength_) +
                      (maxLength_ > 0 && maxLength_ != minLength_ ? QStringLiteral("~") + QString::number(maxLength_)
                                                                  : QString()) +
                      QStringLiteral("位。");
            }
        }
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
            if (mode_ != TKwEditMode::emNormal)
                ResetValidation();
            kwentry::TakeFocusBack(this);
            selectAll();
        }
    }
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
    if (mode_ == TKwEditMode::emNormal || !kwentry::IsEntering(e))
        return;
    if (!kwentry::RunPredecessorWalk(this, mode_ == TKwEditMode::emValidFrame))
        return;
    if (CommaUsed && IsNumericKind(kind_)) {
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
    if (mode_ == TKwEditMode::emNormal && !kwentry::ValidateLeaving(this))
        return;  // Validate took the focus back
    if (EnterColorUsed) {
        normalBase_ = ExitColor;
        ApplyColours();
    }
    if (overlay_)
        update();
    emit OnExit();
}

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
        setText(lastValid_ == kwentry::kSentinel ? QString() : lastValid_);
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

void TCustomKwEdit::HideBigNumber()
{
    if (big_)
        big_->hide();
    qApp->removeEventFilter(this);
}

// A press anywhere but on the edit and its label puts the words away.
bool TCustomKwEdit::eventFilter(QObject* watched, QEvent* event)
{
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
    PlaceTextRect();
    PlaceBigNumber();
}

void TCustomKwEdit::hideEvent(QHideEvent* e)
{
    QLineEdit::hideEvent(e);
    HideBigNumber();
}
