// The dataset's edits: the edit buffer, posting and cancelling rows, appends, deletes and
// the stored texts of the values written.
#include "framework/data/query/kwdataset.h"

#include "framework/data/common/dynlib.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/ovsdbutils.h"
#include "framework/data/common/progdir.h"
#include "framework/data/middleware/querygatemonitor.h"
#include "framework/data/middleware/tuxedo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/data/query/kwdatasetrows.h"

namespace {

using kwsql::IsDateType;
using kwsql::VariantText;

}  // namespace

// --- edits ------------------------------------------------------------------------------

void TKwDataSet::StartEdit(bool insert, bool append)
{
    CheckActive();
    if (readOnly_)
        throw KwError(Named(QStringLiteral(": Cannot modify a read-only dataset")));
    LeaveEdit();
    Recalc();
    ResetBuffer();
    if (buf_.Values.size() != fields_.size()) {
        buf_.Values.assign(fields_.size(), QVariant());
        buf_.Marks.assign(fields_.size(), 0);
    }
    appendMode_ = append;
    if (insert) {
        buf_.Row = nullptr;
        buf_.RecNo = -1;
        state_ = TKwDataSetState::dsInsert;
    } else {
        if (cur_.pos < 0 || cur_.pos >= RecordCount())
            throw KwError(QStringLiteral("No Records"));
        buf_.Row = store_.GetRowData(cur_.pos);
        buf_.RecNo = cur_.pos + 1;
        state_ = TKwDataSetState::dsEdit;
    }
}

void TKwDataSet::ResetBuffer()
{
    // The buffer keeps its room and its values; only the marks are cleared: rows edited one
    // after another neither allocate it nor free and make a value for every field each time.
    // A value is read only where its slot is marked, and the set that marks it writes it; a
    // close frees them.
    buf_.Row = nullptr;
    buf_.RecNo = -1;
    std::fill(buf_.Marks.begin(), buf_.Marks.end(), uint8_t(0));
}

void TKwDataSet::Edit()
{
    if (state_ == TKwDataSetState::dsEdit)
        return;
    StartEdit(false, false);
}
void TKwDataSet::Insert()
{
    StartEdit(true, false);
}
void TKwDataSet::Append()
{
    StartEdit(true, true);
}

void TKwDataSet::Cancel()
{
    if (state_ == TKwDataSetState::dsEdit || state_ == TKwDataSetState::dsInsert) {
        state_ = TKwDataSetState::dsBrowse;
        ResetBuffer();
        Recalc();
        if (cur_.pos >= 0)
            RowWritten(cur_.pos);
    }
}

void TKwDataSet::CheckRequired()
{
    const bool inserting = state_ == TKwDataSetState::dsInsert;
    for (size_t k = 0; k < fields_.size(); ++k) {
        // an edit checks only the fields it set: the others are passed by their mark
        if (!inserting && (k >= buf_.Marks.size() || buf_.Marks[k] == 0))
            continue;
        const TKwField* f = fields_[k];
        if (!f->required_ || f->IsCalculated())
            continue;
        const size_t s = static_cast<size_t>(f->slot_);
        if (!inserting && buf_.Marks[s] == 0)
            continue;
        const QVariant v = buf_.Marks[s] ? buf_.Values[s] : QVariant();
        if (v.isNull() || VariantText(v).trimmed().isEmpty())
            throw KwError(QStringLiteral("字段") + f->name_ + QStringLiteral("不能为空！"));
    }
}

QByteArray TKwDataSet::StoredText(const QVariant& v, uint8_t type)
{
    if (v.isNull() || !v.isValid())
        return QByteArray();
    if (IsDateType(type))
        return rowpacket::FormatDateTime(v.toDateTime());
    if (v.metaType().id() == QMetaType::Double)
        return rowpacket::FormatFloat(v.toDouble());
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? QByteArray("True") : QByteArray("False");
    return GbkEncode(v.toString());
}

void TKwDataSet::StoredTextInto(const QVariant& v, uint8_t type, QByteArray& out)
{
    // Numbers and plain texts are written into the buffer the value had: rows built by the
    // hundred thousand do not allocate each value's text.
    const int id = v.metaType().id();
    if (id == QMetaType::Double) {
        StoredFloatInto(v.toDouble(), type, out);
        return;
    }
    if (!IsDateType(type)) {
        char buf[24];
        std::to_chars_result made{buf, std::errc()};
        if (id == QMetaType::Int || id == QMetaType::LongLong)
            made = std::to_chars(buf, buf + sizeof buf, v.toLongLong());
        else if (id == QMetaType::UInt || id == QMetaType::ULongLong)
            made = std::to_chars(buf, buf + sizeof buf, v.toULongLong());
        if (made.ptr != buf && made.ec == std::errc()) {
            out.resize(0);
            out.append(buf, made.ptr - buf);
            return;
        }
        if (id == QMetaType::QString) {
            const QString& text = *static_cast<const QString*>(v.constData());
            const qsizetype n = text.size();
            const char16_t* c = reinterpret_cast<const char16_t*>(text.constData());
            qsizetype ascii = 0;
            while (ascii < n && c[ascii] < 0x80)
                ++ascii;
            if (ascii == n) {
                out.resize(n);
                char* o = out.data();
                for (qsizetype i = 0; i < n; ++i)
                    o[i] = char(c[i]);
                return;
            }
        }
    }
    out = StoredText(v, type);
}

namespace {

// digits / 10^d written with d decimals.
bool DecimalDigitsText(bool negative, long long value, int d, char* out, char*& end)
{
    char digits[24];
    const auto made = std::to_chars(digits, digits + sizeof digits, value);
    const int n = static_cast<int>(made.ptr - digits);
    char* o = out;
    if (negative)
        *o++ = '-';
    if (n <= d) {
        *o++ = '0';
        *o++ = '.';
        for (int z = n; z < d; ++z)
            *o++ = '0';
        std::memcpy(o, digits, static_cast<size_t>(n));
        o += n;
    } else {
        std::memcpy(o, digits, static_cast<size_t>(n - d));
        o += n - d;
        *o++ = '.';
        std::memcpy(o, digits + (n - d), static_cast<size_t>(d));
        o += d;
    }
    end = o;
    return true;
}

// The shortest fixed text of a figure of at most six decimals (a price, a rate), as
// std::to_chars writes it, found by scaling: when v * 10^d is below 2^50 the decimal grid
// 10^-d is coarser than v's spacing, so at most one d-decimal number reads back as v, it is
// the nearest integer to the scaled value, and r / 10^d (both exact) is what reading it gives.
// The first d that reads back is the shortest. False for any other figure.
bool ShortDecimalText(double v, char* out, char*& end)
{
    static constexpr double kScale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    const double a = std::abs(v);
    // Six decimals first: a figure no six-decimal number reads back as has none of fewer
    // either, and the one that does, its trailing zeros cut, is the shortest.
    if (const double scaled = a * kScale[6]; scaled < 0x1p50) {
        const double r = std::round(scaled);
        if (r / kScale[6] != a)
            return false;
        long long digits = static_cast<long long>(r);
        int d = 6;
        while (d > 1 && digits % 10 == 0) {
            digits /= 10;
            --d;
        }
        return DecimalDigitsText(std::signbit(v), digits, d, out, end);
    }
    for (int d = 1; d <= 6; ++d) {
        const double scaled = a * kScale[d];
        if (!(scaled < 0x1p50))
            return false;
        const double r = std::round(scaled);
        if (r / kScale[d] != a)
            continue;
        return DecimalDigitsText(std::signbit(v), static_cast<long long>(r), d, out, end);
    }
    return false;
}

}  // namespace

void TKwDataSet::StoredFloatInto(double v, uint8_t type, QByteArray& out)
{
    if (IsDateType(type) || !std::isfinite(v)) {
        out = StoredText(QVariant(v), type);
        return;
    }
    char buf[400];
    // A whole number below 2^53 is written as that integer, the same digits the fixed
    // formatting gives it, for a fraction of its cost (-0 keeps its sign that way).
    const bool whole = v == std::trunc(v) && std::abs(v) < 9007199254740992.0 && !(v == 0 && std::signbit(v));
    if (char* end = nullptr; !whole && v != 0 && ShortDecimalText(v, buf, end)) {
        out.resize(end - buf);
        std::memcpy(out.data(), buf, static_cast<size_t>(end - buf));
        return;
    }
    const auto [ptr, ec] = whole ? std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v))
                                 : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (ec != std::errc()) {
        out = QByteArray();
        return;
    }
    out.resize(ptr - buf);
    std::memcpy(out.data(), buf, static_cast<size_t>(ptr - buf));
}

QString TKwDataSet::WhereOfCurrentRow(bool& byRowid, const QString& noKeyMessage)
{
    TRowDataInfo* row = buf_.Row ? buf_.Row : (cur_.pos >= 0 ? store_.GetRowData(cur_.pos) : nullptr);
    byRowid = false;
    const int rid = store_.Fields().RowIdIndex;
    if (row && rid >= 0) {
        const QString id = store_.ValueString(row, rid);
        if (!id.isEmpty()) {
            byRowid = true;
            return QStringLiteral(" where rowid = '") + id + QLatin1Char('\'');
        }
    }
    QStringList parts;
    for (auto& f : fields_)
        if (f->required_ && f->kind_ == TKwFieldDef::fkData)
            parts << f->name_ + QStringLiteral(" = ") +
                         kwsql::StoredLiteral(row ? store_.ValueString(row, f->storeIndex_) : QString(), f->type_);
    if (parts.isEmpty())
        throw KwError(noKeyMessage);
    return QStringLiteral(" where ") + parts.join(QStringLiteral(" and "));
}

int TKwDataSet::SendStatement(const QString& statement)
{
    applyMode_ = true;
    applyStatement_ = statement;
    struct Reset {
        TKwDataSet* d;
        ~Reset()
        {
            d->applyMode_ = false;
            d->applyStatement_.clear();
        }
    } reset{this};
    return ExecuteQueryPackage(kwExecStatement);
}

QByteArray* TKwRowTexts::Slot(int field)
{
    if (field < 0 || size_t(field) >= texts_.size())
        return nullptr;
    if (!set_[size_t(field)]) {
        set_[size_t(field)] = 1;
        given_.push_back(field);
    }
    figure_[size_t(field)] = 0;
    return &texts_[size_t(field)];
}

const std::vector<int>& TKwRowTexts::Given()
{
    std::sort(given_.begin(), given_.end());
    return given_;
}

void TKwRowTexts::Reset()
{
    for (int f : given_)
        set_[size_t(f)] = 0;
    given_.clear();
}

void TKwRowTexts::Set(int field, double v)
{
    QByteArray* out = Slot(field);
    if (!out)
        return;
    TKwDataSet::StoredFloatInto(v, types_[size_t(field)], *out);
    figure_[size_t(field)] = 1;
}

void TKwRowTexts::Set(int field, int v)
{
    QByteArray* out = Slot(field);
    if (!out)
        return;
    if (IsDateType(types_[size_t(field)])) {
        *out = TKwDataSet::StoredText(QVariant(v), types_[size_t(field)]);
        return;
    }
    char buf[16];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out->resize(0);
    out->append(buf, end - buf);
    figure_[size_t(field)] = 1;
}

void TKwRowTexts::Set(int field, const QString& v)
{
    QByteArray* out = Slot(field);
    if (!out)
        return;
    if (IsDateType(types_[size_t(field)]))
        *out = TKwDataSet::StoredText(QVariant(v), types_[size_t(field)]);
    else
        GbkEncodeInto(v, *out);
}

void TKwRowTexts::Set(int field, const QVariant& v)
{
    if (QByteArray* out = Slot(field))
        TKwDataSet::StoredTextInto(v, types_[size_t(field)], *out);
}

void TKwRowTexts::SetStored(int field, QByteArrayView text)
{
    if (QByteArray* out = Slot(field)) {
        out->resize(0);
        out->append(text.data(), text.size());
    }
}

void TKwDataSet::AppendRows(int count, const std::function<void(int, TKwRowTexts&)>& fill)
{
    FinishBuiltRows(AddBuiltRows(count, fill));
}

void TKwDataSet::InsertRows(const std::vector<int>& before, const std::function<void(int, TKwRowTexts&)>& fill)
{
    CheckActive();
    if (filtered_ && !filter_.trimmed().isEmpty())
        throw KwError(Named(QStringLiteral(": rows are inserted between others only while no filter is set")));
    const int n = RecordCount();
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] < 0 || before[i] > n || (i > 0 && before[i] < before[i - 1]))
            throw KwError(Named(QStringLiteral(": the places of inserted rows must ascend within the rows")));
    std::vector<int> added;
    TRowDataInfo* last = nullptr;
    // What was built before a refused row still goes to its place, as its posts would have.
    const auto place = [&] {
        std::vector<int> places;
        places.reserve(added.size());
        for (int i : added)
            places.push_back(before[static_cast<size_t>(i)]);
        store_.PlaceLastRows(places);
        FinishBuiltRows(last);
    };
    try {
        last = AddBuiltRows(static_cast<int>(before.size()), fill, &added);
    } catch (...) {
        last = added.empty() ? nullptr : store_.GetRowData(store_.RowCount() - 1);
        place();
        throw;
    }
    place();
}

TRowDataInfo* TKwDataSet::AddBuiltRows(int count, const std::function<void(int, TKwRowTexts&)>& fill,
                                       std::vector<int>* added)
{
    StartRowPass(QStringLiteral("appended"));
    TKwRowTexts row = RowTextsOfFields();
    std::vector<QByteArrayView> values(static_cast<size_t>(store_.FieldCount()));
    std::vector<uint8_t> figures(values.size());
    TRowDataInfo* last = nullptr;
    for (int i = 0; i < count; ++i) {
        row.Reset();
        fill(i, row);
        std::fill(values.begin(), values.end(), QByteArrayView());
        std::fill(figures.begin(), figures.end(), uint8_t(0));
        bool assigned = false;
        for (auto& f : fields_) {
            const size_t s = static_cast<size_t>(f->slot_);
            if (row.set_[s] && f->IsCalculated())
                throw KwError(Named(QStringLiteral(": Field '") + f->name_ + QStringLiteral("' cannot be modified")));
            if (f->required_ && !f->IsCalculated() && (!row.set_[s] || row.texts_[s].trimmed().isEmpty()))
                throw KwError(QStringLiteral("字段") + f->name_ + QStringLiteral("不能为空！"));
            assigned = assigned || row.set_[s];
            if (row.set_[s] && f->storeIndex_ >= 0) {
                values[static_cast<size_t>(f->storeIndex_)] = row.texts_[s];
                figures[static_cast<size_t>(f->storeIndex_)] = row.figure_[s];
            }
        }
        // A row nothing was given for is not added, as a post of it adds none.
        if (assigned) {
            last = store_.AppendRow(values.data(), figures.data());
            if (added)
                added->push_back(i);
        }
    }
    return last;
}

void TKwDataSet::StartRowPass(const QString& Done)
{
    CheckActive();
    if (readOnly_)
        throw KwError(Named(QStringLiteral(": Cannot modify a read-only dataset")));
    if (updaterMode_ == TLSUpdaterMode::apAfterPost)
        throw KwError(Named(QStringLiteral(": rows ") + Done + QStringLiteral(" at once are not written to the database")));
    LeaveEdit();
    RefuseWhileBusy();
}

TKwRowTexts TKwDataSet::RowTextsOfFields() const
{
    TKwRowTexts row;
    row.texts_.resize(fields_.size());
    row.set_.resize(fields_.size());
    row.figure_.resize(fields_.size());
    row.types_.resize(fields_.size());
    for (auto& f : fields_)
        row.types_[static_cast<size_t>(f->slot_)] = f->type_;
    return row;
}

void TKwDataSet::CheckRowTexts(TKwRowTexts& row, bool checkTexts) const
{
    for (int slot : row.Given()) {
        const TKwField* f = fields_[static_cast<size_t>(slot)];
        const size_t s = static_cast<size_t>(slot);
        if (f->IsCalculated())
            throw KwError(Named(QStringLiteral(": Field '") + f->name_ + QStringLiteral("' cannot be modified")));
        if (f->required_ && row.texts_[s].trimmed().isEmpty())
            throw KwError(QStringLiteral("字段") + f->name_ + QStringLiteral("不能为空！"));
        if (checkTexts)
            rowpacket::CheckValue(row.texts_[s]);
    }
}

void TKwDataSet::ModifyRows(const std::function<void(int, TKwRowTexts&)>& fill)
{
    StartRowPass(QStringLiteral("changed"));
    const int count = RecordCount();
    TRowDataInfo* current = cur_.pos >= 0 && cur_.pos < count ? store_.GetRowData(cur_.pos) : nullptr;
    // The rows as they stand: a filter or a sort key changed on the way moves none of them yet.
    std::vector<TRowDataInfo*> rows(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        rows[static_cast<size_t>(i)] = store_.GetRowData(i);
    TKwRowTexts row = RowTextsOfFields();
    std::vector<QByteArrayView> values(static_cast<size_t>(store_.FieldCount()));
    std::vector<uint8_t> given(static_cast<size_t>(store_.FieldCount()));
    bool changed = false;
    // What was written before a refused row stays written, as its posts would have.
    const auto finish = [&] {
        if (!changed)
            return;
        Recalc();
        if (filtered_ && !filter_.trimmed().isEmpty())
            FilterStore(false);
        if (store_.NeedsResort() || store_.SortKeys().Count() > 0) {
            if (updating_ > 0)
                store_.MarkResort();
            else
                store_.Resort();
        }
        const int n = RecordCount();
        cur_.pos = current ? store_.IndexOfRow(cur_.pos + 1, current->Seq) : -1;
        if (cur_.pos < 0 && n > 0)
            cur_.pos = 0;
        cur_.eof = cur_.bof = n == 0;
        DataChangedAll();
    };
    try {
        for (int i = 0; i < count; ++i) {
            row.Reset();
            fill(i, row);
            CheckRowTexts(row);
            bool any = false;
            for (int slot : row.Given()) {
                const int stored = fields_[static_cast<size_t>(slot)]->storeIndex_;
                if (stored >= 0) {
                    values[static_cast<size_t>(stored)] = row.texts_[static_cast<size_t>(slot)];
                    given[static_cast<size_t>(stored)] = 1;
                    any = true;
                }
            }
            // The row is written once with all its new values.
            if (any) {
                store_.ModifyFields(rows[static_cast<size_t>(i)], values.data(), given.data(), true);
                changed = true;
                for (int slot : row.Given())
                    if (const int stored = fields_[static_cast<size_t>(slot)]->storeIndex_; stored >= 0)
                        given[static_cast<size_t>(stored)] = 0;
            }
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TKwDataSet::FinishBuiltRows(TRowDataInfo* last)
{
    if (!last)
        return;
    if (filtered_ && !filter_.trimmed().isEmpty())
        FilterStore(false);
    if (store_.SortKeys().Count() > 0) {
        if (updating_ > 0)
            store_.MarkResort();
        else
            store_.Resort();
    }
    const int n = RecordCount();
    cur_.pos = store_.IndexOfRow(n, last->Seq);
    if (cur_.pos < 0)
        cur_.pos = n - 1;
    cur_.eof = cur_.bof = n == 0;
    DataChangedAll();
}

void TKwDataSet::Post()
{
    if (state_ != TKwDataSetState::dsEdit && state_ != TKwDataSetState::dsInsert)
        return;
    RefuseWhileBusy();
    const bool inserting = state_ == TKwDataSetState::dsInsert;
    const int posAtStart = cur_.pos;  // the user may move on while the statement waits
    CheckRequired();
    // The fields set, in field order (a field's slot is its place in the list): a post of a
    // few fields of a wide row walks those, not every field, each time.
    std::vector<TKwField*> set;
    set.reserve(16);
    for (size_t s = 0; s < buf_.Marks.size() && s < fields_.size(); ++s)
        if (buf_.Marks[s])
            set.push_back(fields_[s]);
    const bool assigned = !set.empty();
    // The row texts first: a value the store cannot hold is refused before anything is sent.
    // Their buffers live on from row to row, so rows built by the hundred thousand do not
    // allocate every figure's text.
    ++postDepth_;
    struct DepthGuard {
        int& depth;
        ~DepthGuard() { --depth; }
    } depthGuard{postDepth_};
    std::vector<QByteArray> nested;
    std::vector<QByteArray>& texts = postDepth_ == 1 ? postTexts_ : nested;
    texts.resize(fields_.size());
    bool dataAssigned = false;
    for (TKwField* f : set) {
        StoredTextInto(buf_.Values[static_cast<size_t>(f->slot_)], f->type_, texts[static_cast<size_t>(f->slot_)]);
        rowpacket::CheckValue(texts[static_cast<size_t>(f->slot_)]);
        dataAssigned = dataAssigned || f->kind_ == TKwFieldDef::fkData;
    }
    if (updaterMode_ == TLSUpdaterMode::apAfterPost && dataAssigned) {
        QStringList names, values;
        for (TKwField* f : set) {
            if (f->kind_ != TKwFieldDef::fkData)
                continue;
            names << f->name_;
            values << kwsql::Literal(buf_.Values[static_cast<size_t>(f->slot_)], f->type_);
        }
        if (inserting) {
            SendStatement(QStringLiteral("insert into ") + tableName_ + QLatin1Char('(') + names.join(QLatin1Char(',')) +
                          QStringLiteral(") values (") + values.join(QLatin1Char(',')) + QLatin1Char(')'));
        } else {
            QString head = QStringLiteral("update ") + tableName_ + QStringLiteral(" set ");
            for (int i = 0; i < names.size(); ++i)
                head += names[i] + QStringLiteral(" = ") + values[i] +
                        (i + 1 < names.size() ? QStringLiteral(",") : QString());
            bool byRowid = false;
            const QString where = WhereOfCurrentRow(byRowid,
                                                    QStringLiteral("此表") + tableName_ + QStringLiteral("无主键！"));
            const int n = SendStatement(byRowid ? head + where : kwsql::KeyCheckedBlock(tableName_, head, where));
            // An update by row identifier that changed nothing was lost (the row went away or
            // moved): it must not look written.
            if (byRowid ? n < 1 : n != 1)
                throw KwError(QStringLiteral("更新到数据库失败！"));
        }
    }
    // The statement went through (or none was needed): now the rows change.
    cur_.pos = std::min(posAtStart, RecordCount() - 1);
    TRowDataInfo* row = buf_.Row;
    int at = cur_.pos;
    if (inserting && assigned) {
        int seq = 0;
        const int count = RecordCount();
        at = appendMode_ || cur_.pos < 0 ? count : cur_.pos;
        if (updating_ == 0)
            emit RowInserting(at);
        else
            reshaped_ = true;
        row = store_.InsertRow(appendMode_ || cur_.pos < 0 ? -1 : cur_.pos, seq);
        if (updating_ == 0)
            emit RowInserted(at);
    }
    // Sorted rows before this write stay sorted but for the written row.
    const bool othersInOrder = !store_.NeedsResort();
    const bool othersInBatchOrder = othersInOrder || store_.OnlyMarkedRowsMoved();
    if (row && assigned) {
        // The row is written once with all its new values.
        for (TKwField* f : set)
            if (f->storeIndex_ >= 0)
                GiveStored(f->storeIndex_, texts[static_cast<size_t>(f->slot_)]);
        WriteGiven(row);
    }
    state_ = TKwDataSetState::dsBrowse;
    Recalc();
    ResetBuffer();
    if (!row || (inserting && !assigned)) {
        return;
    }
    PlaceWrittenRow(row, at, othersInOrder, othersInBatchOrder);
}

void TKwDataSet::GiveStored(int storeIndex, QByteArrayView text)
{
    const size_t n = static_cast<size_t>(store_.FieldCount());
    if (writeGiven_.size() != n) {
        writeValues_.assign(n, QByteArrayView());
        writeGiven_.assign(n, 0);
    }
    writeValues_[static_cast<size_t>(storeIndex)] = text;
    writeGiven_[static_cast<size_t>(storeIndex)] = 1;
}

void TKwDataSet::WriteGiven(TRowDataInfo* row)
{
    if (writeGiven_.empty())
        return;
    const auto clear = qScopeGuard([this] { std::fill(writeGiven_.begin(), writeGiven_.end(), uint8_t(0)); });
    store_.ModifyFields(row, writeValues_.data(), writeGiven_.data(), true);
}

TKwRowTexts TKwDataSet::RowTexts() const
{
    return RowTextsOfFields();
}

void TKwDataSet::ModifyRecord(TKwRowTexts& texts)
{
    const auto reset = qScopeGuard([&texts] { texts.Reset(); });
    StartRowPass(QStringLiteral("changed"));
    if (cur_.pos < 0 || cur_.pos >= RecordCount())
        throw KwError(QStringLiteral("No Records"));
    if (texts.texts_.size() != fields_.size())
        throw KwError(Named(QStringLiteral(": the row texts are not of this dataset's fields")));
    // the store checks the texts themselves before it writes any of them
    CheckRowTexts(texts, false);
    TRowDataInfo* row = store_.GetRowData(cur_.pos);
    const int at = cur_.pos;
    const bool othersInOrder = !store_.NeedsResort();
    const bool othersInBatchOrder = othersInOrder || store_.OnlyMarkedRowsMoved();
    for (int slot : texts.Given())
        if (const int stored = fields_[static_cast<size_t>(slot)]->storeIndex_; stored >= 0)
            GiveStored(stored, texts.texts_[static_cast<size_t>(slot)]);
    WriteGiven(row);
    Recalc();
    PlaceWrittenRow(row, at, othersInOrder, othersInBatchOrder);
}

void TKwDataSet::PlaceWrittenRow(TRowDataInfo* row, int at, bool othersInOrder, bool othersInBatchOrder)
{
    cur_.pos = store_.IndexOfRow(at + 1, row->Seq);
    if (cur_.pos < 0)
        cur_.pos = std::min(at, RecordCount() - 1);
    writtenBookmark_ = GetBookmark();
    RowWritten(cur_.pos);
    // A filtered or indexed dataset puts the written row where it now belongs.
    if (filtered_ || !indexName_.isEmpty() || !indexFieldNames_.isEmpty()) {
        const int rec = RecNo();
        bool moved = false;
        if (filtered_ && !filter_.trimmed().isEmpty()) {
            BeforeRefilter();
            FilterStore(false);
            moved = true;
        }
        if (store_.NeedsResort() || store_.SortKeys().Count() > 0) {
            if (updating_ > 0) {
                // A batch sorts once, when it ends: only its own rows move then when the
                // others were in order.
                if (moved || !othersInBatchOrder)
                    store_.MarkResort();
                else
                    store_.MarkMoved(row, cur_.pos);
                reshaped_ = true;
            } else if (moved || !othersInOrder) {
                store_.Resort();
                moved = true;
            } else {
                // Only the written row can be out of place: it moves, the others stay.
                store_.ClearResortMark();
                if (const int to = store_.SortedPlace(cur_.pos); to != cur_.pos) {
                    const int from = cur_.pos;
                    emit RowMoving(from, to);
                    store_.MoveVisibleRow(from, to);
                    cur_.pos = to;
                    emit RowMoved(to);
                }
            }
        }
        if (moved) {
            const int count = RecordCount();
            cur_.pos = count == 0 ? -1 : std::min(rec, count) - 1;
            if (BookmarkValid(writtenBookmark_)) {
                int32_t r = 0, s = 0;
                ReadBookmark(writtenBookmark_, r, s);
                cur_.pos = store_.IndexOfRow(r, s);
            }
            cur_.eof = cur_.bof = count == 0;
            AfterRefilter();
        }
    }
    writtenBookmark_.clear();
}

void TKwDataSet::CollectDeletes(std::vector<Deletion>& out)
{
    for (TKwDataSet* d : details_) {
        if (!d->Active())
            continue;
        for (int i = 0; i < d->RecordCount(); ++i) {
            d->cur_.pos = i;
            d->CollectDeletes(out);
        }
    }
    if (updaterMode_ != TLSUpdaterMode::apAfterPost)
        return;
    Deletion del;
    del.Where = WhereOfCurrentRow(del.ByRowid,
                                  QStringLiteral("当前表") + tableName_ + QStringLiteral("无主键，无法执行删除操作!"));
    del.Table = tableName_;
    out.push_back(del);
}

void TKwDataSet::RemoveCurrentRow()
{
    for (TKwDataSet* d : details_) {
        if (!d->Active())
            continue;
        while (d->RecordCount() > 0) {
            d->cur_.pos = d->RecordCount() - 1;
            d->RemoveCurrentRow();
        }
        d->cur_.pos = -1;
        d->cur_.eof = d->cur_.bof = true;
        d->DataChangedAll();
    }
    TRowDataInfo* row = store_.GetRowData(cur_.pos);
    const int at = cur_.pos;
    Recalc();
    if (updating_ == 0)
        emit RowRemoving(at);
    else
        reshaped_ = true;
    const bool removed = store_.DeleteRow(row, cur_.pos);
    if (cur_.pos >= RecordCount())
        cur_.pos = RecordCount() - 1;
    if (updating_ == 0)
        emit RowRemoved(at);
    if (!removed)
        throw KwError(QStringLiteral("删除记录失败，未找到源记录！"));
}

void TKwDataSet::Delete()
{
    CheckActive();
    RefuseWhileBusy();
    if (state_ == TKwDataSetState::dsInsert) {
        Cancel();
        return;
    }
    Cancel();
    if (cur_.pos < 0 || cur_.pos >= RecordCount())
        throw KwError(QStringLiteral("No Records"));
    if (readOnly_)
        throw KwError(Named(QStringLiteral(": Cannot modify a read-only dataset")));
    const int keep = cur_.pos;
    const int seq = store_.GetRowData(keep)->Seq;
    std::vector<Deletion> dels;
    try {
        CollectDeletes(dels);
    } catch (...) {
        cur_.pos = keep;
        throw;
    }
    cur_.pos = keep;
    auto statement = [](const Deletion& d, bool commit) {
        const QString head = QStringLiteral("delete ") + d.Table;
        return d.ByRowid ? head + d.Where : kwsql::KeyCheckedBlock(d.Table, head, d.Where, commit);
    };
    // A master's row and its details' rows go in one transaction: a rejected statement
    // leaves every one of them in place.
    if (dels.size() == 1) {
        SendStatement(statement(dels[0], true));
    } else if (!dels.empty()) {
        QString block = QStringLiteral("begin\r\n");
        for (const Deletion& d : dels)
            block += statement(d, false) + (d.ByRowid ? QStringLiteral(";\r\n") : QStringLiteral("\r\n"));
        block += QStringLiteral(" commit;\r\nexception when others then rollback; raise;\r\nend;");
        SendStatement(block);
    }
    // the row deleted, wherever a sort made while the statement waited has put it
    const int found = store_.IndexOfRow(keep + 1, seq);
    cur_.pos = found >= 0 ? found : std::min(keep, RecordCount() - 1);
    RemoveCurrentRow();
    cur_.eof = cur_.bof = RecordCount() == 0;
    Scrolled();
}

void TKwDataSet::EmptyDataSet()
{
    CheckActive();
    Cancel();
    store_.EmptyRows();
    cur_.pos = -1;
    cur_.eof = cur_.bof = true;
    DataChangedAll();
}

void TKwDataSet::CreateDataSet()
{
    checkFieldExist_ = false;
    // The empty packet: the columns come from the persistent fields.
    closedPacket_ = QByteArray();
    savedData_ = RowPacketWriter().Finish();
    fromServer_ = false;
    struct Back {
        bool& f;
        ~Back() { f = true; }
    } back{fromServer_};
    InternalOpen(false);
}
