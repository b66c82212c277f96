#include "framework/ui/pickers/baseedit.h"

#include "framework/data/common/syspublic.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/basecontrol.h"

#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

#include <cmath>

namespace {
const QString kNotValidated = QStringLiteral("\001");
constexpr int kLineMargin = 2;  // what a line edit keeps between its frame and its text

TKwStaticText* SkyText(const QString& text, QWidget* parent)
{
    auto* t = new TKwStaticText(text, parent);
    t->setFrameShape(QFrame::Panel);
    t->setFrameShadow(QFrame::Sunken);
    t->setAutoFillBackground(true);
    QPalette p = t->palette();
    p.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0));  // sky blue
    t->setPalette(p);
    t->setFixedHeight(22);
    return t;
}
}  // namespace

TBaseEdit::TBaseEdit(QWidget* owner) : TKwEdit(owner)
{
    FitDesignedHeight(this);
}

void TBaseEdit::SetTextAtFrame(bool On)
{
    atFrame_ = On;
    PlaceTextStart();
}

void TBaseEdit::PlaceTextStart()
{
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const int frame = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this).left();
    const QMargins m = textMargins();
    // on the frame's line, which the held box's own line meets
    const int left = atFrame_ ? -frame - kLineMargin : 0;
    if (m.left() != left)
        setTextMargins(left, m.top(), m.right(), m.bottom());
}

void TBaseEdit::changeEvent(QEvent* e)
{
    TKwEdit::changeEvent(e);
    if (e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange)
        PlaceTextStart();
    if ((e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange) && FitDesignedHeight(this))
        if (auto* owner = qobject_cast<TBcCustomEdit*>(parentWidget())) {
            owner->updateGeometry();
            owner->Relayout();
        }
}

void TBaseEdit::focusInEvent(QFocusEvent* e)
{
    TKwEdit::focusInEvent(e);
    QTimer::singleShot(0, this, [this] { selectAll(); });
}

void TPerentProperty::SetTotalValue(double v)
{
    total_ = v;
    owner_->SetValue(owner_->GetValue());
}

void TPerentProperty::SetNumericPrec(int v)
{
    prec_ = v;
    if (owner_->perctEdit_) {
        owner_->perctEdit_->SetKind(TKwEditKind::keNumeric);
        owner_->perctEdit_->SetNumericPrec(v);
    }
    owner_->SetValue(owner_->GetValue());
}

int TPerentProperty::MaxLength() const
{
    return owner_->perctEdit_ ? owner_->perctEdit_->MaxLength() : 0;
}

void TPerentProperty::SetMaxLength(int v)
{
    if (owner_->perctEdit_)
        owner_->perctEdit_->SetMaxLength(v);
}

void TFrozenProperty::SetFrozenWidth(int w)
{
    width_ = w;
    owner_->Relayout();
}

void TFrozenProperty::SetFrozenCount(int n)
{
    count_ = n;
    const QString whole = QString::number(qint64(std::trunc(owner_->GetAsFloat())));
    SetFrozenText(whole.size() > n ? whole.left(whole.size() - n) : QString());
}

void TFrozenProperty::SetFrozenText(const QString& t)
{
    text_ = t;
    if (owner_->frozenText_)
        owner_->frozenText_->setText(t);
    owner_->edit_->SetFrozenText(t);
}

TBcCustomEdit::TBcCustomEdit(QWidget* parent) : TBcWinControl(parent), label_(new QLabel(this)), edit_(new TBaseEdit(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFocusProxy(edit_);
    label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit_->setObjectName(QStringLiteral("edtValue"));
    edit_->OnValidate = [this](QWidget*, bool& ok) {
        if (AllowEmpty || !GetValue().isEmpty())
            return;
        ShowMessageBox(QStringLiteral("请输入") + caption_ + QStringLiteral("。"), QStringLiteral("提示"));
        (perctEdit_ ? perctEdit_ : edit_)->setFocus(Qt::OtherFocusReason);
        ok = false;
    };
    connect(edit_, &QLineEdit::textChanged, this, [this] { ValueChanged(); });
    connect(edit_, &QLineEdit::textEdited, this, [this] { ValueTyped(); });
    edit_->installEventFilter(this);
    SetCaption(QStringLiteral("文本控件"));
    resize(203, EditHeight());
    ResetValidation();
}

TBcCustomEdit::~TBcCustomEdit()
{
    delete unit_.data();
}

bool TBcCustomEdit::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != edit_ || e->type() != QEvent::KeyPress || (!OnValueKeyDown && !OnValueKeyPress))
        return TBcWinControl::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (OnValueKeyDown) {
        int key = k->key();
        OnValueKeyDown(this, key, k->modifiers());
        if (key == 0)
            return true;
    }
    const QString text = k->text();
    // Tab and Escape move the focus or close: they are no characters of the value.
    const bool navigation = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Escape;
    if (!OnValueKeyPress || text.size() != 1 || navigation)
        return TBcWinControl::eventFilter(watched, e);
    QChar c = text.at(0);
    const QChar typed = c;
    OnValueKeyPress(this, c);
    if (c.isNull())
        return true;
    if (c == typed)
        return TBcWinControl::eventFilter(watched, e);
    // Another character stands for the typed one.
    edit_->insert(QString(c));
    return true;
}

void TBcCustomEdit::SetCaption(const QString& text)
{
    const QString c = BareCaption(text);
    caption_ = c;
    // Without a caption there is nothing to end with a colon.
    label_->setText(c.isEmpty() ? QString() : c + QLatin1Char(':'));
    label_->adjustSize();
    edit_->SetCaption(c);
    Relayout();
}

void TBcCustomEdit::SetEditStyle(TEditStyle s)
{
    const QString value = GetValue();
    style_ = s;
    delete perctEdit_;
    perctEdit_ = nullptr;
    delete perctSign_;
    perctSign_ = nullptr;
    delete frozenText_;
    frozenText_ = nullptr;
    if (s == TEditStyle::esPercent) {
        perctEdit_ = new TBaseEdit(this);
        perctEdit_->setObjectName(QStringLiteral("edtPercent"));
        perctEdit_->SetKind(TKwEditKind::keNumeric);
        perctEdit_->SetNumericPrec(perct_.NumericPrec());
        perctEdit_->SetMaxLength(10);
        perctEdit_->show();
        perctSign_ = new QLabel(QStringLiteral("%"), this);
        perctSign_->show();
        connect(perctEdit_, &QLineEdit::textChanged, this, [this] { PerctChanged(); });
    } else if (s == TEditStyle::esFrozen) {
        // The held digits end where the typed ones start, so the two read as one number.
        frozenText_ = SkyText(frozen_.FrozenText(), this);
        frozenText_->setObjectName(QStringLiteral("lblFrozen"));
        frozenText_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        frozenText_->setIndent(0);
        frozenText_->show();
    }
    // and the typed ones start at the edit's frame, without the line's own margin
    edit_->SetTextAtFrame(s == TEditStyle::esFrozen);
    Relayout();
    updateGeometry();
    SetValue(value);
}

void TBcCustomEdit::SetLabelWidth(int w)
{
    labelWidth_ = w;
    Relayout();
    updateGeometry();
}

void TBcCustomEdit::SetPerctWidth(int w)
{
    perctWidth_ = w;
    Relayout();
    updateGeometry();
}

double TBcCustomEdit::PerctValue() const
{
    if (style_ != TEditStyle::esPercent || perctEdit_->text().isEmpty())
        return 0;
    return perctEdit_->GetAsFloat() / 100;
}

void TBcCustomEdit::SetPerctValue(double v)
{
    if (!perctEdit_)
        return;
    busy_ = true;
    perctEdit_->SetAsFloat(v * 100);
    edit_->SetAsFloat(perctEdit_->GetAsFloat() * perct_.TotalValue() / 100);
    busy_ = false;
}

void TBcCustomEdit::SetUnitVisible(bool on)
{
    unitVisible_ = on;
    if (on && !unit_ && parentWidget()) {
        unit_ = SkyText(unitText_, parentWidget());
        unit_->setObjectName(objectName() + QStringLiteral("Unit"));
    }
    PlaceUnit();
}

QString TBcCustomEdit::UnitCaption() const
{
    return unit_ ? unit_->text() : unitText_;
}

void TBcCustomEdit::SetUnitCaption(const QString& c)
{
    // Given before the unit is shown, the caption waits for it.
    unitText_ = c;
    if (!unit_)
        SetUnitVisible(unitVisible_);
    if (unit_) {
        unit_->setText(c);
        // a longer unit ("点" becoming "人民币") needs its own width
        unit_->adjustSize();
    }
}

void TBcCustomEdit::SetReadOnly(bool on)
{
    if (on == readOnly_)
        return;
    readOnly_ = on;
    edit_->SetReadOnly(on);
    if (perctEdit_)
        perctEdit_->SetReadOnly(on);
}

void TBcCustomEdit::SetBigNumStartPos(int px)
{
    bigStart_ = px;
    Relayout();
}

QString TBcCustomEdit::GetValue() const
{
    if (style_ == TEditStyle::esFrozen) {
        QString tail = edit_->text();
        if (edit_->Kind() == TKwEditKind::keNumeric)
            tail.remove(QLatin1Char(','));
        return frozen_.FrozenText() + tail;
    }
    return edit_->GetValueText();
}

void TBcCustomEdit::SetValue(const QString& text)
{
    ShowValueText(StripCommas(text), true);
}

double TBcCustomEdit::GetAsFloat() const
{
    bool ok = false;
    const double v = GetValue().toDouble(&ok);
    return ok ? v : 0;
}

int TBcCustomEdit::GetAsInteger() const
{
    if (style_ != TEditStyle::esFrozen)
        return edit_->GetAsInteger();
    return int(GetAsInt64());
}

qint64 TBcCustomEdit::GetAsInt64() const
{
    return style_ == TEditStyle::esFrozen ? qint64(GetAsFloat()) : edit_->GetAsInt64();
}

void TBcCustomEdit::SetAsFloat(double v)
{
    ShowValueText(QString::number(v, 'f', qMax(0, edit_->NumericPrec())), false);
}
void TBcCustomEdit::SetAsInt64(qint64 v)
{
    ShowValueText(QString::number(v), false);
}

void TBcCustomEdit::SplitFrozenValue(const QString& text, QString& prefix, QString& tail) const
{
    const QString whole = text.section(QLatin1Char('.'), 0, 0);
    const int n = frozen_.FrozenCount();
    prefix = whole.size() > n ? whole.left(whole.size() - n) : QString();
    tail = whole.size() > n ? whole.right(n) : whole;
    if (text.contains(QLatin1Char('.')))
        tail += QLatin1Char('.') + text.section(QLatin1Char('.'), 1, 1);
}

void TBcCustomEdit::ShowValueText(const QString& text, bool keepPrefix)
{
    busy_ = true;
    if (style_ == TEditStyle::esFrozen) {
        QString prefix, tail;
        SplitFrozenValue(text, prefix, tail);
        if (!keepPrefix || !prefix.isEmpty())
            frozen_.SetFrozenText(prefix);
        edit_->setText(tail);
    } else {
        edit_->SetValueText(text);
    }
    if (style_ == TEditStyle::esPercent)
        ShowPercent(edit_->GetAsFloat());
    busy_ = false;
}

void TBcCustomEdit::ShowPercent(double value)
{
    const double total = perct_.TotalValue();
    perctEdit_->SetAsFloat(std::fabs(total) < 1e-8 ? 0 : RoundToDigits(value / total * 100, perct_.NumericPrec()));
}

void TBcCustomEdit::ValueChanged()
{
    if (style_ == TEditStyle::esPercent && !busy_ && edit_->hasFocus()) {
        busy_ = true;
        ShowPercent(edit_->GetAsFloat());
        busy_ = false;
    }
    lastValid_ = kNotValidated;
    if (OnChange)
        OnChange(edit_);
}

void TBcCustomEdit::PerctChanged()
{
    if (busy_ || !perctEdit_->hasFocus())
        return;
    busy_ = true;
    edit_->SetAsFloat(perctEdit_->GetAsFloat() * perct_.TotalValue() / 100);
    busy_ = false;
}

// A whole number typed over the prefix replaces it.
void TBcCustomEdit::ValueTyped()
{
    if (style_ != TEditStyle::esFrozen || busy_)
        return;
    if (edit_->text().section(QLatin1Char('.'), 0, 0).size() > frozen_.FrozenCount())
        frozen_.SetFrozenText(QString());
}

void TBcCustomEdit::ClearValue(bool ClearPrefix)
{
    busy_ = true;
    if (perctEdit_)
        perctEdit_->clear();
    if (ClearPrefix && frozenText_)
        frozen_.SetFrozenText(QString());
    edit_->clear();
    busy_ = false;
    ResetValidation();
}

bool TBcCustomEdit::Validate()
{
    const QString value = GetValue();
    if (value == lastValid_)
        return true;
    if (style_ == TEditStyle::esFrozen)
        ShowValueText(StripCommas(value), true);
    bool ok = edit_->Validate();
    if (ok && OnValidate)
        OnValidate(this, ok);
    if (ok)
        lastValid_ = value;
    else if (!perctEdit_ || !perctEdit_->hasFocus())
        SetFocus();
    return ok;
}

void TBcCustomEdit::ResetValidation()
{
    edit_->ResetValidation();
    if (perctEdit_)
        perctEdit_->ResetValidation();
    lastValid_ = kNotValidated;
}

void TBcCustomEdit::SetFocus()
{
    edit_->setFocus(Qt::OtherFocusReason);
}

void TBcCustomEdit::Relayout()
{
    label_->move(labelWidth_ - label_->width() - 1, (height() - label_->height()) / 2 - 1);
    const int rest = qMax(0, width() - labelWidth_);
    int frozenWidth = 0;
    const int h = EditHeight();
    if (style_ == TEditStyle::esPercent && perctEdit_) {
        perctEdit_->setGeometry(labelWidth_, 0, perctWidth_, h);
        perctSign_->setGeometry(labelWidth_ + perctWidth_, (height() - perctSign_->sizeHint().height()) / 2, 10,
                                perctSign_->sizeHint().height());
        edit_->setGeometry(labelWidth_ + perctWidth_ + 10, 0, qMax(0, rest - perctWidth_ - 10), h);
    } else if (style_ == TEditStyle::esFrozen && frozenText_) {
        frozenWidth = frozen_.FrozenWidth();
        frozenText_->setGeometry(labelWidth_, 0, frozenWidth, qMin(h, frozenText_->maximumHeight()));
        // The edit's frame covers the held box's right line: the two frames make one line and the
        // digits either side of it stand as close as in one number.
        const int shared = frozenText_->frameWidth();
        edit_->setGeometry(labelWidth_ + frozenWidth - shared, 0, qMax(0, rest - frozenWidth + shared), h);
        edit_->raise();
    } else {
        edit_->setGeometry(labelWidth_, 0, rest, h);
    }
    PlaceUnit();
    const int unitWidth = unit_ && unitVisible_ ? unit_->width() : 0;
    edit_->SetBigNumberOffset(edit_->BigNumberAlign == TBigNumberAlign::bnaRight ? bigStart_ + unitWidth
                                                                                 : bigStart_ - frozenWidth);
}

QSize TBcCustomEdit::sizeHint() const
{
    constexpr int kNaturalValueWidth = 147;
    const QSize least = minimumSizeHint();
    return {qMax(least.width(), labelWidth_ + kNaturalValueWidth), least.height()};
}

QSize TBcCustomEdit::minimumSizeHint() const
{
    constexpr int kValueWidth = 48;
    const int percent = style_ == TEditStyle::esPercent ? perctWidth_ + 10 : 0;
    const int frozen = style_ == TEditStyle::esFrozen ? frozen_.FrozenWidth() : 0;
    return {labelWidth_ + percent + frozen + kValueWidth, EditHeight()};
}

int TBcCustomEdit::EditHeight() const
{
    return perctEdit_ ? qMax(edit_->maximumHeight(), perctEdit_->maximumHeight()) : edit_->maximumHeight();
}

void TBcCustomEdit::PlaceUnit()
{
    if (!unit_)
        return;
    if (unit_->parentWidget() != parentWidget() && parentWidget())
        unit_->setParent(parentWidget());
    unit_->setFixedHeight(qMax(1, height() - 2));
    unit_->move(x() + width() + 2, y() + 1);
    unit_->adjustSize();
    unit_->setVisible(unitVisible_ && isVisible());
}

void TBcCustomEdit::resizeEvent(QResizeEvent* e)
{
    TBcWinControl::resizeEvent(e);
    Relayout();
}

void TBcCustomEdit::moveEvent(QMoveEvent* e)
{
    TBcWinControl::moveEvent(e);
    PlaceUnit();
}

void TBcCustomEdit::showEvent(QShowEvent* e)
{
    TBcWinControl::showEvent(e);
    PlaceUnit();
}

void TBcCustomEdit::hideEvent(QHideEvent* e)
{
    TBcWinControl::hideEvent(e);
    if (unit_)
        unit_->hide();
}

void TBcCustomEdit::changeEvent(QEvent* e)
{
    TBcWinControl::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        label_->adjustSize();
        Relayout();
    } else if (e->type() == QEvent::ParentChange) {
        PlaceUnit();
    } else if (e->type() == QEvent::EnabledChange && perctEdit_) {
        perctEdit_->setEnabled(isEnabled());
    }
}
