/*
 * Presents a tree of rows as a dataset with a cursor, named fields, an edit buffer, sorting,
 * search and a link to a master dataset. Open lists the fields, lets the root node build the rows,
 * runs the optional pre-calculation, applies the order and puts the cursor on the first row; Close
 * undoes this. Stored values live as text in the nodes and are converted to the field's type on
 * reading. Edits collect in buf_ and reach the nodes in Post, whereas calculated fields come from
 * running OnCalcFields for a row. Operations that change rows first leave a pending edit and
 * afterwards use Resync, Changed or a bookmark to keep the cursor and listeners in step; updating_
 * mutes those signals.
 */
#include "framework/data/tree/jwtreedataset.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <cstring>

namespace {
bool IsTextType(uint8_t t)
{
    return t == kwfield::ftString || t == kwfield::ftFixedChar || t == kwfield::ftGuid;
}
bool IsIntType(uint8_t t)
{
    return t == kwfield::ftSmallint || t == kwfield::ftInteger || t == kwfield::ftWord || t == kwfield::ftAutoInc;
}
bool IsTemporal(uint8_t t)
{
    return t == kwfield::ftDate || t == kwfield::ftTime || t == kwfield::ftDateTime;
}

// Lower-cases the names because ApplySort looks them up in the descending list by exact text. "
// Code;;Qty " gives "code" and "qty"; empty parts are dropped.
QStringList SplitList(const QString& text)
{
    QStringList out;
    for (const QString& part : text.split(QLatin1Char(';'))) {
        const QString t = part.trimmed().toLower();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}
}  // namespace

// --- TjwTreeField -------------------------------------------------------------------------

QVariant TjwTreeField::Value() const
{
    return ds_ ? ds_->FieldValue(*this) : QVariant();
}
QString TjwTreeField::AsString() const
{
    const QVariant v = Value();
    // Dates and doubles take the tree's own text form instead of Qt's, so the result matches the
    // text stored in the nodes.
    if (v.metaType().id() == QMetaType::QDateTime)
        return jwconv::DateTimeToText(v.toDateTime());
    if (v.metaType().id() == QMetaType::Double)
        return jwconv::FloatToText(v.toDouble());
    return v.toString();
}
double TjwTreeField::AsFloat() const
{
    return Value().toDouble();
}
qint64 TjwTreeField::AsInteger() const
{
    return Value().toLongLong();
}
void TjwTreeField::SetValue(const QVariant& v)
{
    if (!ds_)
        throw KwError(QStringLiteral("Field '%1' has no dataset").arg(FieldName));
    ds_->SetFieldValue(*this, v);
}

// --- construction -------------------------------------------------------------------------

TjwTreeDataSet::TjwTreeDataSet(QObject* parent) : QObject(parent), root_(std::make_unique<TDBTreeNode>(this))
{
    // Asked for a value of the root row, the node comes back to this dataset. The handler may hold
    // this because root_ belongs to the dataset.
    root_->OnGetRooterValue = [this](TjwTreeField* f) { return GetNodeFieldText(f); };
}

TjwTreeDataSet::~TjwTreeDataSet()
{
    // The master is disconnected first, so no signal of it can start a reopen. The rows are then
    // cleared while all members still exist, not left to the order in which members are destroyed.
    SetMasterSource(nullptr);
    if (link_)
        link_->Unhook();
    root_->Clear();
}

QString TjwTreeDataSet::Named(const QString& text) const
{
    // The callers pass a text that starts with ": ", so a dataset named tree1 reports "tree1:
    // Field 'x' not found".
    return objectName() + text;
}

void TjwTreeDataSet::SetQueryData(TKwDataSet* source)
{
    // Open reads the columns from source_, and the root node gets the same pointer as StockQry.
    // Both have to change together.
    source_ = source;
    root_->StockQry = source;
}

void TjwTreeDataSet::SetLinkDBGridEh(TjwTreeGridLink* link)
{
    if (link_ == link)
        return;
    // The old link is released even when the dataset is closed. The new one is hooked at once only
    // when open; otherwise Open does it.
    if (link_)
        link_->Unhook();
    link_ = link;
    if (link_ && Active())
        link_->Hook();
}

void TjwTreeDataSet::AddField(const QString& name, uint8_t type, int size, bool required, TKwFieldDef::Kind kind)
{
    if (Active())
        throw KwError(Named(QStringLiteral(": Cannot perform this operation on an open dataset")));
    // A list that Open derived from the source can remain after a failed Open. The first declared
    // field replaces that whole list; the root forgets the fields before they are destroyed.
    if (defaultFields_) {
        for (auto& old : fields_)
            root_->ForgetField(old.get());
        fields_.clear();
        defaultFields_ = false;
    }
    auto f = std::make_unique<TjwTreeField>();
    f->FieldName = name;
    f->DataType = type;
    f->Size = size;
    f->Required = required;
    f->FieldKind = kind;
    // Taken before the field is added, so it equals its position in fields_. That position is also
    // its slot in buf_ and calcSlots_.
    f->Index = FieldCount();
    f->ds_ = this;
    fields_.push_back(std::move(f));
}

TjwTreeField* TjwTreeDataSet::FindField(const QString& name) const
{
    for (const auto& f : fields_)
        if (f->FieldName.compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

TjwTreeField& TjwTreeDataSet::FieldByName(const QString& name)
{
    TjwTreeField* f = FindField(name);
    if (!f)
        throw KwError(Named(QStringLiteral(": Field '%1' not found").arg(name)));
    return *f;
}

void TjwTreeDataSet::SetSQL(const QStringList& lines)
{
    sql_ = lines;
    params_ = KwParamsOfSql(sql_.join(QStringLiteral("\r\n")), params_);
}

std::vector<TKwParam>& TjwTreeDataSet::Params()
{
    // Filled again at each call, so the values are those of the master's current row at this
    // moment. A reference kept from an earlier call does not follow the master.
    KwFillParamsFromMaster(params_, master_);
    return params_;
}

void TjwTreeDataSet::SetFilter(const QString& text)
{
    const bool differs = text != filter_;
    // While filtering is off the text is merely stored. While it is on, a different text leaves
    // the edit and sends the cursor to the first row; setting the same text again does neither.
    filter_ = text;
    if (differs && filtered_)
        FilterChanged();
}

void TjwTreeDataSet::SetFilterOptions(int options)
{
    const bool differs = options != filterOptions_;
    filterOptions_ = options;
    if (differs && filtered_)
        FilterChanged();
}

void TjwTreeDataSet::SetFiltered(bool on)
{
    const bool differs = on != filtered_;
    filtered_ = on;
    if (differs)
        FilterChanged();
}

void TjwTreeDataSet::FilterChanged()
{
    if (!Active())
        return;
    LeaveEdit();
    First();
}

// The declared fields must make a tree: the tree column first, every field named once.
void TjwTreeDataSet::CheckFieldDefs() const
{
    bool sound = !fields_.empty() &&
                 fields_.front()->FieldName.compare(QLatin1String(kTreeFieldName), Qt::CaseInsensitive) == 0;
    QString names;
    for (size_t i = 0; i < fields_.size(); ++i) {
        const QString& name = fields_[i]->FieldName;
        sound = sound && !name.trimmed().isEmpty();
        // Each name is compared with those before it, ignoring case, so "Code" and "code" clash.
        // The comparing stops at the first fault, but the outer loop goes on so that the error can
        // list all names.
        for (size_t j = 0; j < i && sound; ++j)
            sound = fields_[j]->FieldName.compare(name, Qt::CaseInsensitive) != 0;
        names += name + QLatin1Char(';');
    }
    if (!sound)
        throw KwError(QStringLiteral("InternalInitFieldDefs Error[%1]\r\n").arg(fields_.size()) + names);
}

// --- open and close -----------------------------------------------------------------------

void TjwTreeDataSet::Open()
{
    // Opening an open dataset starts over. Close also drops the index names, so the order applied
    // at the end of Open is one that was set while the dataset was closed.
    if (Active())
        Close();
    QElapsedTimer timer;
    timer.start();
    if (BeforeOpen && !suppressBeforeOpen_)
        BeforeOpen(this);
    // Forgotten here because the rows are new. If the old names stayed, SetIndexName below would
    // take the order as applied and return without sorting.
    appliedIndexName_.clear();
    appliedIndexFields_.clear();
    if (link_)
        link_->Hook();
    if (source_ && !source_->Active())
        source_->Open();
    // Goes into the error text to tell where opening failed: 2 while listing and checking fields,
    // 6 while building rows, 7 during pre-calculation, 10 while sorting.
    int step = 2;
    try {
        if (fields_.empty()) {
            // Fields follow the source: the tree column, then one per source field.
            AddField(QString::fromLatin1(kTreeFieldName), kwfield::ftString, 250);
            if (source_)
                for (int i = 0; i < source_->FieldCount(); ++i) {
                    TKwField& sf = source_->Fields(i);
                    AddField(sf.FieldName(), sf.DataType(), sf.Size(), sf.Required());
                }
            // Set after the loop on purpose. AddField clears a default list before adding, so with
            // the flag already set each call would throw away the field added before it.
            defaultFields_ = true;
        }
        CheckFieldDefs();
        step = 6;
        std::vector<TjwTreeField*> list;
        for (int i = 0; i < FieldCount(); ++i) {
            fields_[static_cast<size_t>(i)]->Index = i;
            list.push_back(fields_[static_cast<size_t>(i)].get());
        }
        // The loop below uses Multi without a check, so this call has to leave an extension record
        // attached to every field in the list.
        root_->BuildFromFields(list);
        for (TjwTreeField* f : list) {
            f->Multi->FieldIndex = f->Index;
            f->Multi->BufferIndex = f->Index;
        }
        buf_.Values.assign(fields_.size(), QVariant());
        buf_.Marks.assign(fields_.size(), 0);
        // Comes before the pre-calculation and the sort because field reads and the index setters
        // do nothing useful on an inactive dataset. The buffers above must have their size by
        // then, as reads and writes index them.
        state_ = TKwDataSetState::dsBrowse;
        step = 7;
        bool hasInternal = false;
        for (TjwTreeField* f : list)
            hasInternal |= f->FieldKind == TKwFieldDef::fkInternalCalc;
        // With precalc_ set, what the handler assigns to an internally calculated field goes
        // through SetFieldValue straight into the node of calcRow_, so it is stored once and not
        // computed at each read.
        if (hasInternal && InnerPreCalcAll && OnCalcFields) {
            precalc_ = true;
            root_->ForEachRow([this] {
                calcRow_ = root_->CurrentRowData();
                OnCalcFields(this);
            });
            calcRow_ = nullptr;
            precalc_ = false;
        }
        step = 10;
        if (!indexName_.isEmpty())
            SetIndexName(indexName_);
        else if (!indexFieldNames_.isEmpty())
            SetIndexFieldNames(indexFieldNames_);
    } catch (const KwError& e) {
        // The calculation handler may have thrown halfway, so both marks are put back by hand.
        // calcRow_ would otherwise point into rows that Clear is about to release.
        calcRow_ = nullptr;
        precalc_ = false;
        state_ = TKwDataSetState::dsInactive;
        root_->Clear();
        if (link_)
            link_->Unhook();
        throw KwError(QStringLiteral("InternalOpen[%1] Error:").arg(step) + e.message());
    }
    // Set to "before the first row" so that First does not start from a position in the former
    // tree.
    cur_.pos = -1;
    First();
    openMs_ = timer.elapsed();
    Changed();
}

void TjwTreeDataSet::Close()
{
    if (!Active())
        return;
    if (link_)
        link_->Unhook();
    // Goes inactive before the rows are released, so a value asked for in the meantime comes back
    // empty instead of touching a node.
    state_ = TKwDataSetState::dsInactive;
    try {
        root_->Clear();
    } catch (const KwError& e) {
        throw KwError(QStringLiteral("TjwTreeDataSet Close Error[1]") + e.message());
    }
    // Derived fields are dropped so that the next Open takes the columns the source has then.
    // Declared fields stay.
    if (defaultFields_) {
        for (auto& f : fields_)
            root_->ForgetField(f.get());
        fields_.clear();
        defaultFields_ = false;
    }
    cur_.pos = -1;
    cur_.eof = cur_.bof = true;
    indexName_.clear();
    indexFieldNames_.clear();
    Changed();
}

void TjwTreeDataSet::Refresh()
{
    if (!Active())
        return;
    LeaveEdit();
    // Drops the values held by the rows. The source is not opened again and the tree is not
    // rebuilt here.
    root_->ClearAllFieldData();
    Changed();
}

void TjwTreeDataSet::Changed()
{
    if (updating_ == 0)
        emit DataSetChanged();
}

void TjwTreeDataSet::Scrolled()
{
    if (updating_ == 0)
        emit CurrentChanged(cur_.pos);
}

// --- cursor -------------------------------------------------------------------------------

int TjwTreeDataSet::RecNo() const
{
    if (!Active() || RecordCount() == 0)
        return 0;
    // Counts from 1: position 4 is record 5. A cursor before the first row still reports 1 when
    // there are rows; 0 is kept for a closed or empty dataset.
    return cur_.pos < 0 ? 1 : cur_.pos + 1;
}

TTreeRowData* TjwTreeDataSet::CurrentRow() const
{
    // During a calculation the row being calculated stands in for the cursor row, so a handler
    // reads its fields without moving the cursor.
    if (calcRow_)
        return calcRow_;
    if (!Active() || cur_.pos < 0 || cur_.pos >= RecordCount())
        return nullptr;
    return root_->GetRowData(cur_.pos);
}

TKwBookmark TjwTreeDataSet::GetBookmark() const
{
    TKwBookmark b(20, '\0');
    TTreeRowData* row = CurrentRow();
    if (!row)
        return TKwBookmark();
    const int32_t recNo = cur_.pos + 1;
    const int32_t seq = row->Sequence;
    // The layout is fixed: the record number in bytes 0 to 3, the row's Sequence in bytes 10 to
    // 13, zeros elsewhere. Position 4 with Sequence 17 stores 5 and 17. memcpy is used because
    // offset 10 is not aligned for a 32-bit integer.
    std::memcpy(b.data(), &recNo, 4);
    std::memcpy(b.data() + 10, &seq, 4);
    return b;
}

bool TjwTreeDataSet::BookmarkValid(const TKwBookmark& b) const
{
    // 14 is the end of the sequence number, 10 + 4; a shorter bookmark, such as the empty one
    // given without a current row, is refused before the copies.
    if (!Active() || b.size() < 14)
        return false;
    int32_t recNo = 0, seq = 0;
    std::memcpy(&recNo, b.constData(), 4);
    std::memcpy(&seq, b.constData() + 10, 4);
    return root_->FindRowBySequence(recNo, seq) >= 0;
}

void TjwTreeDataSet::GotoBookmark(const TKwBookmark& b)
{
    CheckActive();
    LeaveEdit();
    int row = -1;
    if (b.size() >= 14) {
        int32_t recNo = 0, seq = 0;
        std::memcpy(&recNo, b.constData(), 4);
        std::memcpy(&seq, b.constData() + 10, 4);
        row = root_->FindRowBySequence(recNo, seq);
    }
    if (row < 0)
        throw KwError(QStringLiteral("Bookmark not found"));
    // FindRowBySequence counts from 0 with a negative result for "none", so its result is the
    // position itself, unlike that of FindByExpression in Locate.
    cur_.pos = row;
    cur_.eof = cur_.bof = false;
    Scrolled();
}

// --- field values -------------------------------------------------------------------------

QVariant TjwTreeDataSet::NativeValue(const TjwTreeField& f, const QString& text) const
{
    try {
        const uint8_t t = f.DataType;
        // A Size of 0 means no limit. Wide strings are not a text type here and are returned below
        // without being cut.
        if (IsTextType(t))
            return f.Size > 0 ? GbkLeft(text, f.Size) : text;
        if (IsIntType(t))
            return QVariant(static_cast<int>(jwconv::TextToInteger(text)));
        if (t == kwfield::ftLargeint)
            return QVariant(jwconv::TextToInteger(text));
        if (t == kwfield::ftBoolean)
            return QVariant(jwconv::TextToBoolean(text));
        if (t == kwfield::ftFloat || t == kwfield::ftCurrency || t == kwfield::ftBCD || t == kwfield::ftFMTBcd)
            return QVariant(jwconv::TextToFloat(text));
        if (IsTemporal(t) || t == kwfield::ftTimeStamp) {
            // A stored text that is no date reads as 1899-12-30 00:00 instead of failing. Bad
            // number or boolean text does fail, and the outer catch adds field name, index and
            // text to the message.
            try {
                return QVariant(jwconv::TextToDateTime(text));
            } catch (const KwError&) {
                return QVariant(QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
            }
        }
        if (t == kwfield::ftWideString || t == kwfield::ftVariant)
            return text;
    } catch (const KwError& e) {
        throw KwError(QStringLiteral("VarToBuffer Error FieldName:") + f.FieldName + QLatin1Char('[') +
                      QString::number(f.Index) + QLatin1Char(']') + text + QLatin1Char('|') + text + QLatin1Char('|') +
                      e.message());
    }
    throw KwError(QStringLiteral("getFieldData 无效的字段类型") + f.FieldName);
}

QVariant TjwTreeDataSet::ReadNode(TTreeRowData* row, const TjwTreeField& f) const
{
    if (!row || !f.Multi)
        return QVariant();
    const QString text = root_->GetNodeFieldValue(row->Node, const_cast<TjwTreeField*>(&f));
    // Empty text is how a null is stored, so an empty string and a null cannot be told apart after
    // writing.
    if (text.isEmpty())
        return QVariant();
    return NativeValue(f, text);
}

QVariant TjwTreeDataSet::FieldValue(const TjwTreeField& f) const
{
    if (!Active())
        return QVariant();
    const size_t s = static_cast<size_t>(f.Index);
    if (!f.IsDataOrInternal()) {
        // Inside the handler a calculated field reads what the handler has assigned so far in this
        // run, or null before that.
        if (calculating_)
            return s < calcSlots_.size() ? calcSlots_[s] : QVariant();
        if (precalc_ || !OnCalcFields || (s < buf_.Marks.size() && buf_.Marks[s] != 0))
            return s < buf_.Values.size() ? buf_.Values[s] : QVariant();
        // Runs the whole calculation handler for this single value, so reading five calculated
        // fields runs it five times.
        TTreeRowData* row = CurrentRow();
        return row ? CalcValue(row, s) : QVariant();
    }
    TTreeRowData* row = CurrentRow();
    // A marked slot holds a value assigned to the cursor row but not yet posted, and it wins over
    // the stored one. While calcRow_ is set, the stored value of that row is read first.
    const bool changed = s < buf_.Marks.size() && buf_.Marks[s] != 0 && !calcRow_;
    if (changed || !row)
        return s < buf_.Values.size() ? buf_.Values[s] : QVariant();
    const QVariant v = ReadNode(row, f);
    if (v.isNull() && s < buf_.Values.size())
        return buf_.Values[s];
    return v;
}

QVariant TjwTreeDataSet::ValueAt(int row, int field) const
{
    if (!Active() || row < 0 || row >= RecordCount() || field < 0 || field >= FieldCount())
        return QVariant();
    const TjwTreeField& f = *fields_[static_cast<size_t>(field)];
    // The row being edited goes through FieldValue so that unposted changes show; other rows are
    // read from their nodes.
    if (row == cur_.pos && state_ == TKwDataSetState::dsEdit)
        return FieldValue(f);
    if (!f.IsDataOrInternal())
        return OnCalcFields ? CalcValue(root_->GetRowData(row), static_cast<size_t>(field)) : QVariant();
    return ReadNode(root_->GetRowData(row), f);
}

// Calculated fields are not stored: the window's calculation runs for the row asked for.
QVariant TjwTreeDataSet::CalcValue(TTreeRowData* row, size_t slot) const
{
    auto* self = const_cast<TjwTreeDataSet*>(this);
    // Keeps the handler from starting itself again when it reads a calculated field.
    if (calculating_ || !OnCalcFields)
        return slot < calcSlots_.size() ? calcSlots_[slot] : QVariant();
    // Restores the state by destructor, so that a throwing handler cannot leave the dataset stuck
    // on the calculated row. The earlier calcRow_ is put back, not null, as this can run inside
    // the pre-calculation.
    struct Done {
        TjwTreeDataSet* d;
        TTreeRowData* before;
        ~Done()
        {
            d->calculating_ = false;
            d->calcRow_ = before;
        }
    } done{self, calcRow_};
    // Emptied for each run; a field the handler leaves alone would otherwise show the value of the
    // row calculated before.
    self->calcSlots_.assign(fields_.size(), QVariant());
    self->calcRow_ = row;
    self->calculating_ = true;
    self->OnCalcFields(self);
    return slot < calcSlots_.size() ? calcSlots_[slot] : QVariant();
}

QString TjwTreeDataSet::TextAt(int row, int field) const
{
    if (!Active() || row < 0 || row >= RecordCount() || field < 0 || field >= FieldCount())
        return QString();
    const TjwTreeField& f = *fields_[static_cast<size_t>(field)];
    // Gives the text of the node without converting it: it is not cut to the field size, raises no
    // conversion error from NativeValue and does not show unposted changes.
    return root_->GetNodeFieldValue(root_->GetRowData(row)->Node, const_cast<TjwTreeField*>(&f));
}

QString TjwTreeDataSet::PeekTextAt(int row, int field) const
{
    if (!Active() || row < 0 || row >= RecordCount() || field < 0 || field >= FieldCount())
        return QString();
    const TjwTreeField& f = *fields_[static_cast<size_t>(field)];
    return root_->PeekNodeFieldValue(root_->GetRowData(row)->Node, const_cast<TjwTreeField*>(&f));
}

void TjwTreeDataSet::SetFieldValue(TjwTreeField& f, const QVariant& v)
{
    // A calculation may assign calculated fields only; assignments to data fields are dropped
    // silently here. This and the next branch come before the edit checks, so a handler needs
    // neither edit mode nor a writable field.
    if (calculating_) {
        if (!f.IsDataOrInternal())
            calcSlots_[static_cast<size_t>(f.Index)] = v;
        return;
    }
    if (precalc_ && calcRow_) {
        // Pre-calculation: values of the calculation go straight into the node.
        if (f.IsDataOrInternal())
            SetNodeFieldValue(&f, v, calcRow_);
        else
            buf_.Values[static_cast<size_t>(f.Index)] = v;
        return;
    }
    if (state_ != TKwDataSetState::dsEdit && state_ != TKwDataSetState::dsInsert)
        throw KwError(Named(QStringLiteral(": Dataset not in edit or insert mode")));
    if (f.ReadOnly)
        throw KwError(QStringLiteral("Field '%1' cannot be modified").arg(f.FieldName));
    const size_t s = static_cast<size_t>(f.Index);
    buf_.Values[s] = v;
    // 1 marks a value that Post writes to the node, 2 a calculated field whose value stays in the
    // buffer. Both make FieldValue prefer the buffer.
    buf_.Marks[s] = f.IsDataOrInternal() ? 1 : 2;
    if (updating_ == 0 && cur_.pos >= 0)
        emit RowChanged(cur_.pos);
}

// --- edits --------------------------------------------------------------------------------

void TjwTreeDataSet::Edit()
{
    CheckActive();
    if (readOnly_)
        throw KwError(Named(QStringLiteral(": Cannot modify a read-only dataset")));
    // A second Edit must return before the buffers are emptied, or it would lose the changes made
    // so far.
    if (state_ == TKwDataSetState::dsEdit)
        return;
    if (!CurrentRow())
        throw KwError(QStringLiteral("No Records"));
    std::fill(buf_.Marks.begin(), buf_.Marks.end(), 0);
    std::fill(buf_.Values.begin(), buf_.Values.end(), QVariant());
    state_ = TKwDataSetState::dsEdit;
}

void TjwTreeDataSet::Insert()
{
    // The state does not change to insert. Without an OnNewRecord handler the call just leaves a
    // pending edit.
    CheckActive();
    LeaveEdit();
    // The tree gains rows only through its build handler.
    if (OnNewRecord)
        OnNewRecord(this);
}

void TjwTreeDataSet::Append()
{
    Insert();
}

void TjwTreeDataSet::Cancel()
{
    if (state_ != TKwDataSetState::dsEdit)
        return;
    // The nodes were never touched, so emptying the buffer is enough to bring the old values back.
    std::fill(buf_.Marks.begin(), buf_.Marks.end(), 0);
    std::fill(buf_.Values.begin(), buf_.Values.end(), QVariant());
    state_ = TKwDataSetState::dsBrowse;
    if (updating_ == 0 && cur_.pos >= 0)
        emit RowChanged(cur_.pos);
}

void TjwTreeDataSet::Post()
{
    if (state_ != TKwDataSetState::dsEdit)
        return;
    // Checked before anything changes, so after the error the dataset is still in edit mode with
    // the input intact. A required field that was not assigned in this edit is not checked.
    for (const auto& f : fields_) {
        const size_t s = static_cast<size_t>(f->Index);
        if (f->Required && f->IsDataOrInternal() && buf_.Marks[s] != 0 && buf_.Values[s].toString().trimmed().isEmpty())
            throw KwError(QStringLiteral("字段") + f->FieldName + QStringLiteral("不能为空！"));
    }
    TTreeRowData* row = CurrentRow();
    // Row and bookmark are taken before the writes, because the position may no longer fit
    // afterwards.
    const TKwBookmark mark = GetBookmark();
    // Leaves edit mode before writing, since GotoBookmark below calls LeaveEdit and would
    // otherwise meet this same edit again.
    state_ = TKwDataSetState::dsBrowse;
    std::vector<QVariant> values;
    // The values move to locals and the buffer is replaced by empty slots, so a field read during
    // the writes sees the nodes and not the posted input.
    values.swap(buf_.Values);
    std::vector<uint8_t> marks;
    marks.swap(buf_.Marks);
    buf_.Values.assign(fields_.size(), QVariant());
    buf_.Marks.assign(fields_.size(), 0);
    for (const auto& f : fields_) {
        const size_t s = static_cast<size_t>(f->Index);
        if (marks[s] != 0 && f->IsDataOrInternal())
            SetNodeFieldValue(f.get(), values[s], row);
    }
    if (BookmarkValid(mark))
        GotoBookmark(mark);
    Changed();
}

void TjwTreeDataSet::Delete()
{
    CheckActive();
    LeaveEdit();
    // Rows leave the tree through DeleteNode only.
    if (cur_.pos >= RecordCount())
        cur_.pos = RecordCount() - 1;
}

// --- tree operations ----------------------------------------------------------------------

TjwTreeNode* TjwTreeDataSet::GetCurrentNode() const
{
    TTreeRowData* row = CurrentRow();
    return row ? row->Node : nullptr;
}

int TjwTreeDataSet::GetCurrentLevel() const
{
    TjwTreeNode* n = GetCurrentNode();
    return n ? n->Level : 0;
}

bool TjwTreeDataSet::GetExpanded() const
{
    TjwTreeNode* n = GetCurrentNode();
    if (!n)
        throw KwError(QStringLiteral("GetExpanded 错误，"));
    return n->GetExpanded();
}

void TjwTreeDataSet::SetExpanded(bool value)
{
    TjwTreeNode* n = GetCurrentNode();
    if (!n)
        throw KwError(QStringLiteral("SetExpanded 错误，"));
    n->SetExpanded(value);
    Resync(n->RowData);
}

void TjwTreeDataSet::Resync(TTreeRowData* keep)
{
    const int count = RecordCount();
    if (keep && keep->Node) {
        // A negative result means the row is hidden, for example below a collapsed one. The cursor
        // then keeps its number and is fitted to the new count: position 7 of 5 rows becomes 4,
        // and an empty tree gives -1 with eof and bof set.
        const int row = keep->Node->VisibleRowOf();
        if (row >= 0)
            cur_.pos = row;
    }
    if (cur_.pos >= count)
        cur_.pos = count - 1;
    if (cur_.pos < 0 && count > 0)
        cur_.pos = 0;
    cur_.eof = cur_.bof = count == 0;
    Changed();
    Scrolled();
}

void TjwTreeDataSet::CollapseLevel(bool recursive)
{
    LeaveEdit();
    TjwTreeNode* n = GetCurrentNode();
    if (!n)
        return;
    n->Collapse(recursive);
    // Collapsing hides rows below the node but not the node, so the cursor can follow it to its
    // new row number.
    Resync(n->RowData);
}

void TjwTreeDataSet::ExpandLevel(bool recursive)
{
    LeaveEdit();
    TjwTreeNode* n = GetCurrentNode();
    if (!n)
        return;
    n->Expand(recursive);
    Resync(n->RowData);
}

void TjwTreeDataSet::FullExpand(bool recursive)
{
    LeaveEdit();
    root_->Expand(recursive);
    Changed();
    First();
}

void TjwTreeDataSet::FullCollapse(bool recursive)
{
    LeaveEdit();
    root_->Collapse(recursive);
    Changed();
    First();
}

void TjwTreeDataSet::RestoreExpandState()
{
    // Signals and cursor move follow only when the root reports that something was restored.
    if (root_->RestoreExpandState()) {
        Changed();
        First();
    }
}

void TjwTreeDataSet::BeginUpdate()
{
    // Calls nest: after two BeginUpdate calls the first EndUpdate still sends nothing.
    ++updating_;
}

void TjwTreeDataSet::EndUpdate()
{
    // A surplus EndUpdate does not take the counter below 0. Both signals go out at the outermost
    // end even if nothing changed in between.
    if (updating_ > 0)
        --updating_;
    if (updating_ == 0) {
        emit DataSetChanged();
        emit CurrentChanged(cur_.pos);
    }
}

double TjwTreeDataSet::GetNodeFloat(TjwTreeField* field, TTreeRowData* rowData)
{
    // A null or a missing row counts as 0, so sums need no check of their own. Text that is no
    // number still raises KwError.
    const QVariant v = ReadNode(rowData, *field);
    return v.isNull() ? 0.0 : v.toDouble();
}

qint64 TjwTreeDataSet::GetNodeInteger(TjwTreeField* field, TTreeRowData* rowData)
{
    const QVariant v = ReadNode(rowData, *field);
    return v.isNull() ? 0 : v.toLongLong();
}

QString TjwTreeDataSet::GetNodeText(TjwTreeField* field, TTreeRowData* rowData)
{
    if (!rowData)
        return QString();
    return root_->GetNodeFieldValue(rowData->Node, field);
}

bool TjwTreeDataSet::SetNodeFieldValue(TjwTreeField* field, const QVariant& value, TTreeRowData* rowData)
{
    if (!rowData)
        return false;
    // All date and time types share one text form. A lone date gets midnight, a lone time is
    // placed on 1899-12-30: 09:30 is stored as "18991230 09:30:00". Null becomes empty text.
    QString text;
    if (value.isNull() || !value.isValid())
        text.clear();
    else if (value.metaType().id() == QMetaType::QDateTime)
        text = jwconv::DateTimeToText(value.toDateTime());
    else if (value.metaType().id() == QMetaType::QDate)
        text = jwconv::DateTimeToText(QDateTime(value.toDate(), QTime(0, 0)));
    else if (value.metaType().id() == QMetaType::QTime)
        text = jwconv::DateTimeToText(QDateTime(QDate(1899, 12, 30), value.toTime()));
    else if (value.metaType().id() == QMetaType::Double)
        text = jwconv::FloatToText(value.toDouble());
    else
        text = value.toString();
    root_->SetNodeFieldText(rowData, field, text);
    return true;
}

void TjwTreeDataSet::SetFieldFloat(TjwTreeField* field, TTreeRowData* rowData, double value)
{
    // NaN and infinity are stored as 0 by FloatToText.
    root_->SetNodeFieldText(rowData, field, jwconv::FloatToText(value));
}

void TjwTreeDataSet::SetFieldText(TjwTreeField* field, TTreeRowData* rowData, const QString& text)
{
    root_->SetNodeFieldText(rowData, field, text);
}

QString TjwTreeDataSet::GetNodeFieldText(TjwTreeField* field)
{
    // Serves the root row, where totals over the whole tree can be asked for. An empty text also
    // covers a root that has no row data yet.
    if (!Active() || !root_->RowData || !field)
        return QString();
    return root_->GetNodeFieldValue(root_.get(), field);
}

void TjwTreeDataSet::DeleteNode(TjwTreeNode* node)
{
    if (!node || node == root_.get())
        return;
    LeaveEdit();
    // Marked while the node still hangs in the tree; once it is released there is no way up to its
    // ancestors.
    for (const auto& f : fields_)
        if (f->Multi && f->Multi->GroupType != gtNone)
            root_->MarkAncestorsStale(node, f.get());
    root_->FreeTreeNode(node);
    Resync();
}

void TjwTreeDataSet::ResetNodes(const std::vector<TjwTreeNode*>& nodes)
{
    LeaveEdit();
    const TjwTreeNode* marked = nullptr;  // siblings share the rows marked above them
    for (TjwTreeNode* n : nodes) {
        if (!n || n == root_.get() || !n->RowData)
            continue;
        // Saves work when siblings follow one another in the list: a1, a2, b1 marks twice, whereas
        // a1, b1, a2 marks three times with the same result.
        if (n->Parent() != marked) {
            for (const auto& f : fields_)
                if (f->Multi && f->Multi->GroupType != gtNone)
                    root_->MarkAncestorsStale(n, f.get());
            marked = n->Parent();
        }
        // The records are emptied when next reached, which keeps a reset of many rows cheap. No
        // Changed or Resync follows here, so listeners hear of the new values from the caller.
        n->RowData->ClearFieldsOnUse();
        n->RowColor.reset();
    }
}

void TjwTreeDataSet::DeleteResetNodes(const std::vector<TjwTreeNode*>& nodes)
{
    if (nodes.empty())
        return;
    LeaveEdit();
    for (TjwTreeNode* n : nodes) {
        if (!n || n == root_.get())
            continue;
        // The classification rows above gather their values again; data rows keep theirs.
        for (TjwTreeNode* a = n->Parent(); a; a = a->Parent())
            if (a->RowData && a->RowData->IsGroup)
                for (const auto& f : fields_)
                    if (f->Multi && f->Multi->GroupType != gtNone)
                        a->RowData->GetField(f->Multi->FieldIndex)->MarkStale();
        // Released after its ancestors were marked, and the cursor is fitted once after the loop
        // instead of per node.
        root_->FreeTreeNode(n);
    }
    Resync();
}

TjwTreeNode* TjwTreeDataSet::InsertSourceNode(TjwTreeNode* parent, const QString& caption, int index, int recNo)
{
    if (!Active())
        return nullptr;
    LeaveEdit();
    // Makes room for the new source record: rows at or behind recNo move up by one. With recNo 3,
    // rows 2, 3, 4 become 2, 4, 5. Rows without a source record hold -1 and stay. This must run
    // before the node is added, or the new row would be shifted too. The explicit stack keeps deep
    // trees off the call stack.
    std::vector<TjwTreeNode*> stack{root_.get()};
    while (!stack.empty()) {
        TjwTreeNode* n = stack.back();
        stack.pop_back();
        if (n->RowData && n != root_.get() && n->RowData->SourceRecNo >= recNo)
            ++n->RowData->SourceRecNo;
        stack.insert(stack.end(), n->Children().begin(), n->Children().end());
    }
    TjwTreeNode* node = root_->AddStockNode(parent, caption, index, recNo);
    // The new node has to be in the tree before its ancestors can be found and marked for
    // gathering again.
    for (const auto& f : fields_)
        if (f->Multi && f->Multi->GroupType != gtNone)
            root_->MarkAncestorsStale(node, f.get());
    Resync();
    return node;
}

void TjwTreeDataSet::SetTreeColumn(const QString& fieldName, const QString& sortFieldName)
{
    if (link_)
        link_->SetTreeColumn(fieldName, sortFieldName);
}

// --- order and search ---------------------------------------------------------------------

void TjwTreeDataSet::AddIndex(const QString& name, const QString& fields, const QString& descFields)
{
    for (TKwIndexDef& d : indexDefs_) {
        // Names are compared exactly, so a known name gets the new definition and "A" and "a" are
        // two indexes. An order already applied is not sorted again here.
        if (d.Name == name) {
            d.Fields = fields;
            d.DescFields = descFields;
            return;
        }
    }
    indexDefs_.push_back(TKwIndexDef{name, fields, 0, descFields, QString()});
}

void TjwTreeDataSet::DeleteIndex(const QString& name)
{
    for (auto it = indexDefs_.begin(); it != indexDefs_.end(); ++it) {
        // Ignores case, unlike AddIndex and SetIndexName, and removes the first match.
        if (it->Name.compare(name, Qt::CaseInsensitive) == 0) {
            indexDefs_.erase(it);
            return;
        }
    }
}

void TjwTreeDataSet::ApplySort(const QStringList& names, const QStringList& descending)
{
    // Taken before sorting, so the cursor stays on its row and not on its number. Without a
    // current row the bookmark is empty, and the check below skips the move that would throw.
    const TKwBookmark mark = GetBookmark();
    root_->ClearSortFields();
    for (const QString& n : names)
        root_->AddSortField(n, !descending.contains(n));
    root_->SortTree();
    if (BookmarkValid(mark))
        GotoBookmark(mark);
    Changed();
}

void TjwTreeDataSet::SetIndexFieldNames(const QString& names)
{
    // Field names and a named index exclude each other. Forgetting the applied name as well makes
    // a later return to the same index sort again instead of stopping early.
    if (!indexName_.isEmpty() && !names.isEmpty()) {
        indexName_.clear();
        appliedIndexName_.clear();
    }
    indexFieldNames_ = names;
    // On a closed dataset the names are kept for Open. Names that are already applied cost no
    // second sort.
    if (!Active() || names == appliedIndexFields_)
        return;
    LeaveEdit();
    // Fields given this way sort ascending; a descending order needs an index with DescFields.
    ApplySort(SplitList(names), QStringList());
    appliedIndexFields_ = names;
}

void TjwTreeDataSet::SetIndexName(const QString& name)
{
    const TKwIndexDef* def = nullptr;
    if (!name.isEmpty()) {
        for (const TKwIndexDef& d : indexDefs_)
            if (d.Name == name)
                def = &d;
        // Thrown before any member changes, so an unknown name leaves the current order as it was.
        if (!def)
            throw KwError(objectName() + QStringLiteral(": IndexName '") + name + QStringLiteral("' not found."));
        indexFieldNames_.clear();
        appliedIndexFields_.clear();
    }
    indexName_ = name;
    if (!Active() || name == appliedIndexName_)
        return;
    LeaveEdit();
    appliedIndexName_ = name;
    if (!def) {
        // An empty name removes the sort fields without sorting, so the rows are not moved here.
        root_->ClearSortFields();
        return;
    }
    ApplySort(SplitList(def->Fields), SplitList(def->DescFields));
}

bool TjwTreeDataSet::Locate(const QString& keyFields, const QVariant& keyValues, int options)
{
    CheckActive();
    LeaveEdit();
    int opts = 0;
    // The callback gives the condition builder the type of each key field; a name that is not in
    // the list raises the error of FieldByName. The options for the search come back in opts.
    const QString condition = KwLocateCondition(
        keyFields, keyValues, options,
        [this](const QString& name) {
            const TjwTreeField& f = FieldByName(name);
            return TKwLocateField{f.FieldName, f.DataType};
        },
        &opts);
    const int found = root_->FindByExpression(condition, opts);
    if (found <= 0)
        return false;
    // FindByExpression counts from 1, so result 5 is position 4, and 0 or less means not found. On
    // a miss the cursor stays, although a pending edit has already been left.
    cur_.pos = found - 1;
    cur_.eof = cur_.bof = false;
    Changed();
    Scrolled();
    return true;
}

QVariant TjwTreeDataSet::Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields)
{
    // Moves the cursor to the found row and leaves it there, as the results are read from the
    // current record.
    if (!Locate(keyFields, keyValues, 0))
        return QVariant();
    const QStringList names = resultFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // One name returns the bare value, several such as "a;b" return a list in the order of the
    // names.
    if (names.size() == 1)
        return FieldByName(names[0].trimmed()).Value();
    QVariantList out;
    for (const QString& n : names)
        out << FieldByName(n.trimmed()).Value();
    return out;
}

// --- master link --------------------------------------------------------------------------

void TjwTreeDataSet::SetMasterSource(TKwDataSet* master)
{
    // The old connections go first, or the former master would still trigger reopening. Passing
    // null does just this.
    if (masterCurrent_)
        disconnect(masterCurrent_);
    if (masterChanged_)
        disconnect(masterChanged_);
    master_ = master;
    if (!master)
        return;
    // Both signals matter: one reports that the master moved, the other that its data changed.
    masterCurrent_ = connect(master, &TKwDataSet::CurrentChanged, this, [this] { ReopenForMaster(); });
    masterChanged_ = connect(master, &TKwDataSet::DataSetChanged, this, [this] { ReopenForMaster(); });
}

void TjwTreeDataSet::ReopenForMaster()
{
    if (!Active() || !master_ || !master_->Active())
        return;
    // Close and Open would each send their own signals; muted, listeners get one pair from
    // EndUpdate. BeforeOpen is held back because this reopening comes from the master.
    BeginUpdate();
    suppressBeforeOpen_ = true;
    // Runs when Open throws as well, so neither the muting nor the held-back BeforeOpen outlasts
    // this call.
    struct Done {
        TjwTreeDataSet* d;
        ~Done()
        {
            d->suppressBeforeOpen_ = false;
            d->EndUpdate();
        }
    } done{this};
    Close();
    Open();
}
