/*
 * Holds the values of tree rows as text, converts them to and from typed values, and keeps the
 * extension records of the fields. A write ends in TFieldData::SetValue, which also extends the
 * history that Undo steps back through; typed reads convert the current text each time.
 * TTreeRowData makes its records at the first GetField and can postpone emptying them by comparing
 * a reset counter, so records have to be reached through GetField to be up to date. Text that does
 * not convert raises KwError.
 */
#include "framework/data/tree/jwintercore.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/middleware/bizpacket.h"

#include <cmath>

namespace jwconv {

namespace {
// Marked noreturn because the converters end with this call and have no return statement after it.
[[noreturn]] void NotA(const QString& text, const char* what)
{
    throw KwError(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)));
}
}  // namespace

bool TextToBoolean(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Any whole number is accepted too: "0" is false, "1" and "-3" are true.
    qint64 n = 0;
    if (BizTextToInt64(QStringView(t), n))
        return n != 0;
    NotA(text, "boolean value");
}

double TextToFloat(const QString& text)
{
    double v = 0;
    if (!BizTextToFloat(QStringView(text), v))
        NotA(text, "floating point value");
    return v;
}

qint64 TextToInteger(const QString& text)
{
    qint64 v = 0;
    if (!BizTextToInt64(QStringView(text.trimmed()), v))
        NotA(text, "integer value");
    return v;
}

QDateTime TextToDateTime(const QString& text)
{
    const QString t = text.trimmed();
    // Tried in order, and the first mask that fits the whole text wins. "20240102" fails the first
    // mask for want of a time and is read by the third as midnight of that day.
    static const char* const masks[] = {"yyyyMMdd hh:mm:ss", "yyyy-MM-dd hh:mm:ss", "yyyyMMdd",
                                        "yyyy-MM-dd",        "yyyy-MM-ddThh:mm:ss", "hh:mm:ss"};
    for (const char* m : masks) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(m));
        if (d.isValid())
            return d;
    }
    NotA(text, "date and time");
}

QString FloatToText(double v)
{
    // NaN and infinity have no text that would read back as a number, so they are stored as 0.
    if (!std::isfinite(v))
        return QStringLiteral("0");
    return BizFloatToString(v);
}

QString DateTimeToText(const QDateTime& v)
{
    // An invalid date gives an empty text, which counts as no value when read.
    return v.toString(QStringLiteral("yyyyMMdd hh:mm:ss"));
}

}  // namespace jwconv

// --- TFieldData ---------------------------------------------------------------------------

void TFieldData::SetValue(const QString& text)
{
    // Entered when the record was empty or stale. InitValue is set just once between resets, so
    // filling a stale record again keeps the first value.
    if (State != 1) {
        if (InitValue == NeverAssigned())
            InitValue = text;
        Changed = true;
        State = 1;
    }
    // The old Value moves to the list from the third assignment on. After "a", "b", "c" InitValue
    // is "a", between_ holds "b" and Value is "c".
    if (historyCount_ >= 2)
        between_.append(Value);
    OldValue = Value;
    Value = text;
    ++historyCount_;
}

QString TFieldData::HistoryAt(int i) const
{
    if (i < 0 || i >= historyCount_)
        return QString();
    if (i == historyCount_ - 1)
        return Value;
    return i == 0 ? InitValue : between_.at(i - 1);
}

void TFieldData::Undo()
{
    if (State == 0)
        return;
    const int n = historyCount_;
    // OldValue becomes the value before the one being restored. With "a", "b", "c" Undo leaves
    // Value "b" and OldValue "a". A single remaining value is never undone; just OldValue is
    // cleared.
    OldValue = n >= 3 ? HistoryAt(n - 3) : QString();
    if (n > 1) {
        Value = HistoryAt(n - 2);
        if (n > 2)
            between_.removeLast();
        --historyCount_;
    }
}

void TFieldData::Reset()
{
    between_.clear();
    historyCount_ = 0;
    State = 0;
    Changed = false;
    InitValue = NeverAssigned();
    Value.clear();
    OldValue.clear();
}

bool TFieldData::AsBoolean() const
{
    return Value.isEmpty() ? false : jwconv::TextToBoolean(Value);
}
double TFieldData::AsCurrency() const
{
    return Value.isEmpty() ? 0.0 : jwconv::TextToFloat(Value);
}
double TFieldData::AsFloat() const
{
    return Value.isEmpty() ? 0.0 : jwconv::TextToFloat(Value);
}
qint64 TFieldData::AsInteger() const
{
    return Value.isEmpty() ? 0 : jwconv::TextToInteger(Value);
}
QDateTime TFieldData::AsDateTime() const
{
    // Numbers and booleans have a natural value for empty text, a date has none, so this getter
    // throws instead.
    if (Value.isEmpty())
        throw KwError(QStringLiteral("FieldValue Is Null"));
    return jwconv::TextToDateTime(Value);
}
void TFieldData::SetAsBoolean(bool v)
{
    SetValue(v ? QStringLiteral("True") : QStringLiteral("False"));
}
void TFieldData::SetAsCurrency(double v)
{
    SetValue(jwconv::FloatToText(v));
}
void TFieldData::SetAsDateTime(const QDateTime& v)
{
    SetValue(jwconv::DateTimeToText(v));
}
void TFieldData::SetAsFloat(double v)
{
    SetValue(jwconv::FloatToText(v));
}
void TFieldData::SetAsInteger(qint64 v)
{
    SetValue(QString::number(v));
}

// --- TTreeRowData -------------------------------------------------------------------------

void TTreeRowData::CreateFields(int n)
{
    // Adds to the count, and a negative n adds nothing. While no record exists only the number
    // grows. Otherwise the vector is resized, which can move the records, so pointers from an
    // earlier GetField must not be kept across this call.
    count_ += std::max(n, 0);
    if (!fields_.empty())
        fields_.resize(static_cast<size_t>(count_));
}

TFieldData* TTreeRowData::GetField(int index) const
{
    if (index < 0 || index >= count_)
        throw KwError(QStringLiteral("List index out of bounds (%1)").arg(index));
    if (fields_.empty())
        fields_.resize(static_cast<size_t>(count_));
    TFieldData& f = fields_[static_cast<size_t>(index)];
    // The row was reset since this record was last reached, so it is emptied now, before the
    // caller sees it. Three resets in a row still cost one Reset here.
    if (f.resetsSeen_ != resets_) {
        f.resetsSeen_ = resets_;
        if (f.State != 0 || f.HistoryCount() != 0)
            f.Reset();
    }
    return &f;
}

void TTreeRowData::PrefetchFields() const
{
    const char* at = reinterpret_cast<const char*>(fields_.data());
    const char* const end = at + fields_.size() * sizeof(TFieldData);
    // Steps by 64 bytes, a common cache line size; the 1 announces a write. It is a hint and
    // changes no data.
    for (; at < end; at += 64)
        __builtin_prefetch(at, 1);
}

void TTreeRowData::ClearFields()
{
    for (TFieldData& f : fields_) {
        // Stamped with the current count so that GetField does not empty the record again after
        // new values were written.
        f.resetsSeen_ = resets_;
        if (f.State != 0 || f.HistoryCount() != 0)
            f.Reset();
    }
}

void TTreeRowData::ClearFieldsOnUse()
{
    if (fields_.empty())
        return;
    // Past the counter's range every record is emptied now, so none takes an old count for
    // the current one.
    if (++resets_ == 0)
        ClearFields();
}

void TTreeRowData::FreeFields()
{
    fields_.clear();
    // clear alone would keep the capacity of the vector.
    fields_.shrink_to_fit();
    count_ = 0;
}

// --- TMultiField --------------------------------------------------------------------------

TMultiField::~TMultiField()
{
    if (OnDestroy) {
        try {
            OnDestroy(this);
        } catch (...) {
            // A destructor may not throw: the handler's fault dies with the field.
        }
    }
}

TMultiField* TFreeMutiField::Attach(TjwTreeField* field)
{
    auto m = std::make_unique<TMultiField>();
    m->Field = field;
    // The field gets a plain pointer while records_ owns the record, so FieldRemoved clears that
    // pointer before erasing.
    field->Multi = m.get();
    records_.push_back(std::move(m));
    return records_.back().get();
}

void TFreeMutiField::FieldRemoved(TjwTreeField* field)
{
    for (auto it = records_.begin(); it != records_.end(); ++it) {
        if ((*it)->Field == field) {
            field->Multi = nullptr;
            records_.erase(it);
            return;
        }
    }
}
