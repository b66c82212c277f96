/*
 * Keeps the rows of a query in a row store and lets callers move, read, edit, sort, filter and
 * search them, with signals for grids and dependent datasets. InternalOpen loads the store from
 * the server or from a saved packet, builds the fields, then applies filter and index; Close packs
 * the rows so that they can be opened again. Reads and writes of a field go through one routing
 * point, which picks the running calculation, the edit buffer or the stored row. Between
 * BeginUpdate and EndUpdate changes are only noted, and the outermost EndUpdate decides between
 * signals for single rows and one for the whole set.
 */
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
#include <unordered_map>
#include <vector>

#include "framework/data/query/kwdatasetrows.h"

namespace {

using kwsql::IsDateType;
using kwsql::VariantText;

bool IsStringType(uint8_t t)
{
    return t == kwfield::ftString || t == kwfield::ftFixedChar || t == kwfield::ftWideString || t == kwfield::ftGuid;
}

// Converts a count of days from 1899-12-30 to a date and time; 1.5 gives 1899-12-31 12:00. The
// cast cuts toward zero, so half a millisecond is added with the sign of the value to round to the
// nearest one.
QDateTime FromDays(double days)
{
    static const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    return base.addMSecs(static_cast<qint64>(days * 86400000.0 + (days >= 0 ? 0.5 : -0.5)));
}

// Empty parts are dropped and the rest trimmed: "a; ;b" gives a and b, and a blank list gives no
// names. Callers compare the counts of two such lists and take names by index.
QStringList SplitNames(const QString& list)
{
    QStringList out;
    for (const QString& p : list.split(QLatin1Char(';')))
        if (!p.trimmed().isEmpty())
            out << p.trimmed();
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Fields

QVariant TKwField::Value() const
{
    return ds_->FieldValue(*this);
}
QString TKwField::AsString() const
{
    const QVariant v = Value();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return VariantText(v);
}
qint64 TKwField::AsInteger() const
{
    return Value().toLongLong();
}
double TKwField::AsFloat() const
{
    const TKwDataSet& d = *ds_;
    // A stored figure in its plain text is read from its bytes, with no value made of it:
    // quote ticks read several figures of each row they write.
    const bool figure = type_ == kwfield::ftFloat || type_ == kwfield::ftCurrency || type_ == kwfield::ftBCD ||
                        type_ == kwfield::ftFMTBcd;
    // The short way is for stored fields outside a calculation. While calc_ is set the value has
    // to come from the row being calculated, which only Value() knows.
    if (!d.calc_ && figure && d.Active() && !IsCalculated() && storeIndex_ >= 0) {
        const bool editing = d.state_ == TKwDataSetState::dsEdit || d.state_ == TKwDataSetState::dsInsert;
        // A marked slot holds a value set in this edit that the row does not have yet, so it goes
        // before the row's own text.
        if (editing && d.buf_.Marks[static_cast<size_t>(slot_)] != 0)
            return d.buf_.Values[static_cast<size_t>(slot_)].toDouble();
        TRowDataInfo* row = editing ? d.buf_.Row
                                    : (d.cur_.pos >= 0 && d.cur_.pos < d.RecordCount() ? d.store_.GetRowData(d.cur_.pos)
                                                                                       : nullptr);
        if (row) {
            int len = 0;
            const char* v = d.store_.ValueOf(row, storeIndex_, len);
            // An empty figure reads as 0, the same answer Value() leads to, since a null value
            // converts to 0.
            if (len == 0)
                return 0;
            // from_chars takes neither a leading space nor a plus sign and stops before trailing
            // space. "12.50" is read here; " 12.50" goes on to Value(), which trims it, and text
            // that is no number raises its error there.
            if (v[0] != ' ' && v[0] != '+' && !std::isspace(static_cast<unsigned char>(v[len - 1]))) {
                double x = 0;
                const auto [end, ec] = std::from_chars(v, v + len, x);
                if (ec == std::errc() && end == v + len)
                    return x;
            }
        }
    }
    return Value().toDouble();
}

bool TKwField::AsBoolean() const
{
    return Value().toBool();
}
QDateTime TKwField::AsDateTime() const
{
    return Value().toDateTime();
}
void TKwField::SetValue(const QVariant& value)
{
    ds_->SetFieldValue(*this, value);
}

// ---------------------------------------------------------------------------------------
// The dataset

TKwDataSet::TKwDataSet(QObject* parent) : QObject(parent) { }

// Leaves the master's list first, so that the master does not refresh a dataset that is gone. The
// details are cut loose directly rather than by their SetMasterSource, which would take entries
// out of details_ during the loop.
TKwDataSet::~TKwDataSet()
{
    SetMasterSource(nullptr);
    for (TKwDataSet* d : details_) {
        d->master_ = nullptr;
        QObject::disconnect(d->masterLink_);
    }
}

QString TKwDataSet::Named(const QString& text) const
{
    return objectName() + text;
}

// A trailing carriage return is cut from each line because SQLText() joins the lines with one of
// its own. Parameters are then read again from the new text.
void TKwDataSet::SetSQL(const QStringList& lines)
{
    sql_ = lines;
    for (QString& l : sql_)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    RenewParams();
}

QString TKwDataSet::SQLText() const
{
    return sql_.join(QStringLiteral("\r\n"));
}

// Gives one parameter per name, in order of first appearance and without regard to case: "a = :P
// or b = :p" yields the single parameter P. A name found in old keeps its type and value; an old
// one the text no longer names is dropped.
std::vector<TKwParam> KwParamsOfSql(const QString& text, const std::vector<TKwParam>& old)
{
    std::vector<TKwParam> renewed;
    // Placeholders outside quoted parts; "::" and ":=" are not parameters.
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'')) {
            // A doubled quote inside a literal flips the flag twice, so the text after it still
            // counts as quoted.
            quoted = !quoted;
            continue;
        }
        if (quoted || c != QLatin1Char(':') || i + 1 >= text.size())
            continue;
        qsizetype j = i + 1;
        while (j < text.size() && (text[j].isLetterOrNumber() || text[j] == QLatin1Char('_')))
            ++j;
        if (j == i + 1)
            continue;
        const QString name = text.mid(i + 1, j - i - 1);
        // The loop's own increment then goes on with the character right after the name.
        i = j - 1;
        auto same = [&](const TKwParam& p) { return p.Name.compare(name, Qt::CaseInsensitive) == 0; };
        if (std::any_of(renewed.begin(), renewed.end(), same))
            continue;
        auto kept = std::find_if(old.begin(), old.end(), same);
        renewed.push_back(kept != old.end() ? *kept : TKwParam{name, kwfield::ftUnknown, ptInput, QVariant()});
    }
    return renewed;
}

// Parameters and master fields are matched by name. An open master without rows sets the matched
// parameters to null, while a closed or absent master leaves them all as they were.
void KwFillParamsFromMaster(std::vector<TKwParam>& params, TKwDataSet* master)
{
    if (!master || !master->Active())
        return;
    for (TKwParam& p : params) {
        try {
            if (TKwField* f = master->FindField(p.Name))
                p.Value = master->IsEmpty() ? QVariant() : f->Value();
        } catch (const std::exception&) {
            // a master field that cannot be read leaves the parameter as it was
        }
    }
}

void TKwDataSet::RenewParams()
{
    params_ = KwParamsOfSql(SQLText(), params_);
}

// The parameters are filled from the master at each call, so a value set by hand under the name of
// a master field lasts only until the next call while the master is open.
std::vector<TKwParam>& TKwDataSet::Params()
{
    FillParamsFromMaster();
    return params_;
}

// The reference points into params_. SetSQL rebuilds that list and AddParam may move it, so do not
// keep the reference across either.
TKwParam& TKwDataSet::ParamByName(const QString& name)
{
    for (TKwParam& p : Params())
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    throw KwError(Named(QStringLiteral(": Parameter '") + name + QStringLiteral("' not found")));
}

// Names are not compared here. The next SetSQL keeps the added parameter only if the new text
// names it.
TKwParam& TKwDataSet::AddParam(const QString& name, uint8_t dataType, int paramType)
{
    params_.push_back(TKwParam{name, dataType, paramType, QVariant()});
    return params_.back();
}

// Defines a persistent field on a closed dataset. Its slot is its index in persistent_, and
// storeIndex_ stays -1 until BindPersistentFields finds the column. The field lives on the heap,
// so the returned reference holds when more fields are added.
TKwField& TKwDataSet::AddField(const QString& name, uint8_t type, int size, bool required, TKwFieldDef::Kind kind)
{
    if (Active())
        throw KwError(Named(QStringLiteral(": Cannot perform this operation on an open dataset")));
    if (name.trimmed().isEmpty())
        throw KwError(Named(QStringLiteral(": Field name missing")));
    for (const auto& f : persistent_)
        if (f->name_.compare(name, Qt::CaseInsensitive) == 0)
            throw KwError(Named(QStringLiteral(": Duplicate field name '") + name + QLatin1Char('\'')));
    auto f = std::make_unique<TKwField>();
    f->ds_ = this;
    f->name_ = name;
    f->type_ = type;
    f->size_ = size;
    f->required_ = required;
    f->kind_ = kind;
    f->slot_ = static_cast<int>(persistent_.size());
    f->storeIndex_ = -1;
    persistent_.push_back(std::move(f));
    fields_.push_back(persistent_.back().get());
    return *persistent_.back();
}

// Key names and lookup key names pair up by position, so both lists must have the same count:
// "a;b" needs two lookup keys. Everything is checked before the field is added, so a refused
// definition leaves no field behind.
TKwField& TKwDataSet::AddLookupField(const QString& name, uint8_t type, int size, const TKwLookupInfo& info)
{
    if (!info.DataSet || SplitNames(info.KeyFields).isEmpty() || SplitNames(info.LookupKeyFields).isEmpty() ||
        info.ResultField.trimmed().isEmpty() || SplitNames(info.KeyFields).size() != SplitNames(info.LookupKeyFields).size())
        throw KwError(Named(QStringLiteral(": Lookup information for field '") + name + QStringLiteral("' is incomplete")));
    TKwField& f = AddField(name, type, size, false, TKwFieldDef::fkLookup);
    f.lookup_ = info;
    f.lookupSet_ = info.DataSet;
    return f;
}

QList<TKwFieldDef> TKwDataSet::PersistentDefs() const
{
    QList<TKwFieldDef> defs;
    for (const auto& f : persistent_)
        defs.append(TKwFieldDef{f->name_, f->type_, f->size_, f->required_, f->kind_});
    return defs;
}

void TKwDataSet::FillParamsFromMaster()
{
    KwFillParamsFromMaster(params_, master_);
}

// --- open and close ---------------------------------------------------------------------

void TKwDataSet::Open()
{
    if (Active())
        return;
    InternalOpen(true);
}

void TKwDataSet::RefuseWhileBusy() const
{
    if (busy_)
        throw KwError(Named(QStringLiteral("正在等待上一个请求的应答，请稍后再试。")));
}

// Loads the store, builds the fields, runs the internal calculations, then goes active and applies
// filter and index. The step number only tells the error text how far it got. On a KwError the
// store and default fields are emptied and the dataset is closed before the error is raised again
// with the query name.
void TKwDataSet::InternalOpen(bool fromServer)
{
    RefuseWhileBusy();  // before the close: the waiting request keeps what it has
    int step = 1;
    try {
        // The flags speak of the rows now leaving. Kept, they would let ApplyIndex take the new
        // rows for already sorted and return early.
        indexApplied_ = false;
        appliedIndexFields_.clear();
        appliedDescFields_.clear();
        if (Active())
            Close();
        struct Opening {
            bool& f;
            explicit Opening(bool& flag) : f(flag) { f = true; }
            ~Opening() { f = false; }
        } opening(opening_);
        if (fromServer) {
            ExecuteQueryPackage(kwExecQuery);
        } else {
            const QByteArray p = SavedData().toByteArray();
            // SavedData() ends the packet with a zero byte; it is not part of the rows and is cut
            // off before the packet is checked and loaded.
            const qsizetype n = p.size() > 0 && p.endsWith('\0') ? p.size() - 1 : p.size();
            // Only row packets are taken: the store has no other form of rows to show.
            if (!rowpacket::IsRowPacket(QByteArrayView(p.constData(), n)))
                throw KwError(QStringLiteral("数据不是行数据包，无法打开！"));
            const QList<TKwFieldDef> defs = PersistentDefs();
            // fromServer_ is false only while SetData opens the packet it was given; only then
            // does checkFieldExist_ decide.
            store_.LoadPacket(p.constData(), n, fromServer_ ? true : checkFieldExist_, defs.isEmpty() ? nullptr : &defs);
        }
        step = 2;
        cur_.pos = -1;
        BuildFields(step);
        step = 9;
        RunInternalCalcPass();
        step = 10;
        // The state must be active before the cursor is placed, since RecordCount() answers 0 for
        // an inactive dataset.
        state_ = TKwDataSetState::dsBrowse;
        ApplyFilterAndIndex();
        cur_.pos = RecordCount() > 0 ? 0 : -1;
        // With rows neither flag is set after an open; without rows both are.
        cur_.eof = cur_.bof = RecordCount() == 0;
    } catch (const KwError& e) {
        store_.Clear();
        ClearFieldList();
        state_ = TKwDataSetState::dsInactive;
        cur_.pos = -1;
        DataChangedAll();
        throw KwError(QStringLiteral("[QueryName=") + queryName_ + QStringLiteral("]InternalOpen[") + QString::number(step) +
                      QStringLiteral("] Error:") + e.message());
    }
    DataChangedAll();
    for (TKwDataSet* d : details_)
        d->RefreshDetail();
}

// Checks the names of the shown columns, then either binds the persistent fields or makes one
// default field per shown column. In apAfterPost mode the row id column is not shown and gets no
// field.
void TKwDataSet::BuildFields(int& step)
{
    ClearFieldList();
    const TKwDBFields& sf = store_.Fields();
    auto shown = [&](int i) { return !(updaterMode_ == TLSUpdaterMode::apAfterPost && i == sf.RowIdIndex); };
    // The field definitions: every shown store field needs a name.
    int made = 0;
    for (int i = 0; i < sf.Count(); ++i) {
        if (!shown(i))
            continue;
        if (sf.Field(i)->Name.trimmed().isEmpty()) {
            QString names;
            for (int k = 0; k < sf.Count(); ++k)
                names += sf.Field(k)->Name + QLatin1Char(';');
            throw KwError(QStringLiteral("InternalInitFieldDefs Error[") + QString::number(made) +
                          QStringLiteral("][2]\r\n") + names);
        }
        ++made;
    }
    if (!persistent_.empty()) {
        BindPersistentFields(step);
        return;
    }
    step = 3;
    for (int i = 0; i < sf.Count(); ++i) {
        const TKwDBField* s = sf.Field(i);
        if (!shown(i))
            continue;
        auto f = std::make_unique<TKwField>();
        f->ds_ = this;
        f->name_ = s->Name;
        f->type_ = s->FieldType;
        f->size_ = s->Size;
        f->required_ = s->Required;
        f->kind_ = s->InternalCalc ? TKwFieldDef::fkInternalCalc : TKwFieldDef::fkData;
        // slot_ counts shown fields and storeIndex_ counts store columns, so they part after a
        // hidden column: with a, a hidden row id and b, field b has slot 1 and store index 2.
        // Buffers are indexed by slot, rows by store index.
        f->slot_ = static_cast<int>(fields_.size());
        f->storeIndex_ = i;
        fields_.push_back(f.get());
        defaultFields_.push_back(std::move(f));
    }
}

void TKwDataSet::BindPersistentFields(int& step)
{
    step = 4;
    QList<TKwFieldDef> calcs;
    for (const auto& f : persistent_)
        if (f->IsCalculated())
            calcs.append(TKwFieldDef{f->name_, f->type_, f->size_, f->required_, f->kind_});
    // The store gets the calculated fields before any store index is looked up. A calculated field
    // may end without an index; for the others a missing or hidden column raises.
    store_.SetCalcFields(calcs);
    step = 5;
    const TKwDBFields& sf = store_.Fields();
    for (const auto& f : persistent_) {
        f->storeIndex_ = sf.IndexOfName(f->name_);
        if (f->IsCalculated())
            continue;
        if (f->storeIndex_ < 0 || (updaterMode_ == TLSUpdaterMode::apAfterPost && f->storeIndex_ == sf.RowIdIndex))
            throw KwError(Named(QStringLiteral(": Field '") + f->name_ + QStringLiteral("' not found")));
    }
    for (const auto& f : persistent_) {
        if (f->kind_ != TKwFieldDef::fkLookup)
            continue;
        // Each key must be a field of this dataset that is not calculated, because Calculate works
        // out the lookups before OnCalcFields has given other values. FindField can be used here
        // as ClearFieldList has already listed the persistent fields.
        bool complete = f->lookupSet_ != nullptr;
        for (const QString& k : SplitNames(f->lookup_.KeyFields))
            complete = complete && FindField(k) && !FindField(k)->IsCalculated();
        if (!complete)
            throw KwError(
                Named(QStringLiteral(": Lookup information for field '") + f->name_ + QStringLiteral("' is incomplete")));
        // A change of the looked-up rows shows in the lookup values.
        auto again = [this] { Recalc(); };
        // The connections are kept so that ClearFieldList can drop them; otherwise each reopen
        // would add another set. CurrentChanged is left out because Calculate itself moves the
        // other dataset's cursor by its Lookup.
        lookupLinks_.push_back(connect(f->lookupSet_.data(), &TKwDataSet::DataSetChanged, this, again));
        lookupLinks_.push_back(connect(f->lookupSet_.data(), &TKwDataSet::RowChanged, this, again));
        lookupLinks_.push_back(connect(f->lookupSet_.data(), &QObject::destroyed, this, again));
    }
    step = 6;
    for (size_t i = 0; i < persistent_.size(); ++i)
        persistent_[i]->slot_ = static_cast<int>(i);
    step = 7;
    fields_.clear();
    for (const auto& f : persistent_)
        fields_.push_back(f.get());
}

// fields_ holds bare pointers, so it is emptied before the default fields it points to are freed.
// The persistent ones are listed again at once and can be found while the dataset is closed. A
// pointer to a default field does not survive this.
void TKwDataSet::ClearFieldList()
{
    for (const QMetaObject::Connection& c : lookupLinks_)
        QObject::disconnect(c);
    lookupLinks_.clear();
    fields_.clear();
    defaultFields_.clear();
    for (const auto& f : persistent_)
        fields_.push_back(f.get());
    cacheValid_ = false;
    Recalc();
}

void TKwDataSet::RunInternalCalcPass()
{
    if (!store_.HasInternalCalcFields())
        return;
    // Each row gets its own context marked Internal, which makes CalcWrite put results into the
    // row rather than into the context. With innerPreCalcAll_ off the rows are passed over.
    store_.RunCalcPass([this](TRowDataInfo* row) {
        if (!innerPreCalcAll_)
            return;
        CalcContext ctx;
        ctx.Row = row;
        ctx.Internal = true;
        Calculate(ctx);
    });
    Recalc();
}

void TKwDataSet::RefreshInternalCalcFields()
{
    if (!Active())
        return;
    LeaveEdit();
    RunInternalCalcPass();
    DataChangedAll();
}

// While calc_ points to ctx, reads and writes of fields, also those made by OnCalcFields, work on
// the row in ctx instead of the cursor's. Restore puts the outer context back even when a handler
// raises, so calculations may nest.
void TKwDataSet::Calculate(CalcContext& ctx)
{
    ctx.Values.assign(fields_.size(), QVariant());
    ctx.Marks.assign(fields_.size(), 0);
    CalcContext* outer = calc_;
    calc_ = &ctx;
    struct Restore {
        TKwDataSet* d;
        CalcContext* outer;
        ~Restore() { d->calc_ = outer; }
    } restore{this, outer};
    // Lookup values first: a calculation may use them.
    for (TKwField* f : fields_) {
        if (f->kind_ != TKwFieldDef::fkLookup)
            continue;
        TKwDataSet* other = f->lookupSet_.data();
        if (!other || !other->Active())
            continue;
        QVariantList keys;
        bool missing = false;
        for (const QString& k : SplitNames(f->lookup_.KeyFields)) {
            const QVariant v = CalcRead(FieldByName(k));
            missing = missing || v.isNull();
            keys << v;
        }
        // A key with a null part matches nothing here: the lookup value stays null and the other
        // dataset is not searched.
        if (missing)
            continue;
        // Lookup moves the cursor of the other dataset, and posts an edit open there. A single key
        // is passed as a plain value, several as a list.
        ctx.Values[static_cast<size_t>(f->slot_)] = other->Lookup(
            f->lookup_.LookupKeyFields, keys.size() == 1 ? keys[0] : QVariant(keys), f->lookup_.ResultField);
    }
    if (OnCalcFields)
        OnCalcFields(*this);
}

// Calculated fields and fields written during this calculation come from the context, so a handler
// sees its own earlier results. The rest come from the edit buffer or from the row, whichever the
// context stands for.
QVariant TKwDataSet::CalcRead(const TKwField& f) const
{
    const size_t s = static_cast<size_t>(f.slot_);
    if (f.IsCalculated() || calc_->Marks[s])
        return calc_->Values[s];
    if (calc_->EditBuffer)
        return StoredFieldValue(f);
    if (!calc_->Row || f.storeIndex_ < 0)
        return QVariant();
    return ReadRow(calc_->Row, f);
}

// In the internal pass a stored field is written into the row itself. In any other calculation
// writing a data field raises, since showing a row must not change its data; other results go into
// the context.
void TKwDataSet::CalcWrite(TKwField& f, const QVariant& v)
{
    const size_t s = static_cast<size_t>(f.slot_);
    if (calc_->Internal) {
        // The open's pass writes into the row itself, without marking it changed.
        if (calc_->Row && f.storeIndex_ >= 0 && !f.IsCalculated()) {
            const QByteArray text = StoredText(v, f.type_);
            rowpacket::CheckValue(text);
            store_.ModifyField(calc_->Row, f.storeIndex_, false, text);
            return;
        }
    } else if (f.kind_ == TKwFieldDef::fkData) {
        throw KwError(Named(QStringLiteral(": Field '") + f.name_ + QStringLiteral("' cannot be modified")));
    }
    // A null written over a null leaves the mark as it was; any other write stores the value and
    // sets the mark.
    if (!v.isNull() || !calc_->Values[s].isNull()) {
        calc_->Values[s] = v;
        calc_->Marks[s] = f.kind_ == TKwFieldDef::fkInternalCalc ? 1 : 2;
    }
}

// Keeps the results of the last calculated row. One Calculate fills all calculated fields, so
// reading five of them in one row runs OnCalcFields once. Another row, a change between buffer and
// row, or a new calcEpoch_ calculates again.
QVariant TKwDataSet::CalculatedValue(TRowDataInfo* row, bool editBuffer, const TKwField& f) const
{
    if (!row && !editBuffer)
        return QVariant();
    if (!cacheValid_ || cachedEpoch_ != calcEpoch_ || cached_.Row != row || cached_.EditBuffer != editBuffer) {
        // Cleared first and set again only after Calculate has returned, so a calculation that
        // raises leaves nothing that could be taken for a result.
        cacheValid_ = false;
        CalcContext ctx;
        ctx.Row = row;
        ctx.EditBuffer = editBuffer;
        const_cast<TKwDataSet*>(this)->Calculate(ctx);
        cached_ = std::move(ctx);
        cachedEpoch_ = calcEpoch_;
        cacheValid_ = true;
    }
    return cached_.Values[static_cast<size_t>(f.slot_)];
}

void TKwDataSet::ApplyFilterAndIndex()
{
    if (filtered_ && !filter_.trimmed().isEmpty())
        FilterStore(true);
    ReapplyIndex(false);
}

// Closing cancels an open edit, packs the rows into closedPacket_ and only then empties the store,
// so SavedData() can still give them. On a closed dataset it returns before the busy check; on an
// open one a waiting request makes it raise.
void TKwDataSet::Close()
{
    if (!Active())
        return;
    RefuseWhileBusy();
    Cancel();  // an unposted edit goes with the rows
    buf_.Values.clear();
    buf_.Marks.clear();
    try {
        closedPacket_ = store_.BuildPacket();
        savedData_ = QVariant();
    } catch (const std::exception&) {
        // the rows are gone either way; closing must not fail on them
    }
    int step = 2;
    try {
        store_.Clear();
        step = 3;
        ClearFieldList();
    } catch (const KwError& e) {
        state_ = TKwDataSetState::dsInactive;
        cur_.pos = -1;
        cur_.eof = cur_.bof = true;
        DataChangedAll();
        throw KwError(QStringLiteral("TKwDataSet Close Error[") + QString::number(step) + QLatin1Char(']') + e.message());
    }
    state_ = TKwDataSetState::dsInactive;
    cur_.pos = -1;
    cur_.eof = cur_.bof = true;
    indexApplied_ = false;
    DataChangedAll();
}

// The first line whose first eight characters are ORDER BY, in either case, is replaced; without
// one the clause is added at the end. Field 2 descending and then field 1 gives "ORDER BY 2 DESC,
// 1".
QStringList TKwDataSet::RewriteOrderBy(const QStringList& sql, const QList<QPair<int, bool>>& fieldNumbers)
{
    QStringList parts;
    for (const auto& [number, desc] : fieldNumbers)
        parts << QString::number(number) + (desc ? QStringLiteral(" DESC") : QString());
    QStringList out = sql;
    const QString clause = QStringLiteral("ORDER BY ") + parts.join(QStringLiteral(", "));
    for (QString& line : out)
        if (line.left(8).toUpper() == QLatin1String("ORDER BY")) {
            line = clause;
            return out;
        }
    out << clause;
    return out;
}

void TKwDataSet::SortBySQL(const QList<QPair<int, bool>>& fieldNumbers)
{
    if (SQLText().trimmed().isEmpty())
        throw KwError(QString::fromLatin1(metaObject()->className()) + QStringLiteral(" is not SQL based dataset"));
    SetSQL(RewriteOrderBy(sql_, fieldNumbers));
    if (Active())
        Close();
    Open();
}

// The record number is read before the close, as RecNo() answers 0 afterwards. The cursor returns
// to the same number, not necessarily the same record; with fewer rows than before, or after an
// insert (-1), it stays where the open put it.
void TKwDataSet::Refresh()
{
    const int rec = Active() ? RecNo() : 0;
    try {
        Close();
        Open();
        if (rec > 0 && RecordCount() >= rec)
            SetRecNo(rec);
    } catch (const std::exception&) {
        // a failed refresh leaves the dataset as the failure left it
    }
}

int TKwDataSet::ExecSQL()
{
    RefuseWhileBusy();
    QVariant ownerData;
    if (BeforeExecute)
        BeforeExecute(*this, ownerData);
    // ownerData carries whatever BeforeExecute put there to AfterExecute, which is not called if
    // the statement raises.
    const int rows = ExecuteQueryPackage(kwExecStatement);
    if (AfterExecute)
        AfterExecute(*this, ownerData);
    return rows;
}

// Inside a batch only reshaped_ is set. That makes EndUpdate send one DataSetChanged, and rows
// written from then on are no longer noted.
void TKwDataSet::DataChangedAll()
{
    Recalc();
    if (updating_ == 0)
        emit DataSetChanged();
    else
        reshaped_ = true;
}

// Outside a batch the row is announced at once. In a batch its place is noted with its sequence
// number, because a filter applied later may move it; -1 means there is no such number and the
// place alone counts.
void TKwDataSet::RowWritten(int pos)
{
    if (updating_ == 0)
        emit RowChanged(pos);
    else if (rowWiseUpdates_ && !reshaped_ && pos >= 0 && pos < RecordCount())
        updatedRows_.emplace_back(pos, store_.IsRowPacket() ? store_.GetRowData(pos)->Seq : -1);
}

std::vector<int32_t> TKwDataSet::ShownSeqs() const
{
    std::vector<int32_t> seqs;
    const int count = RecordCount();
    seqs.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        seqs.push_back(store_.GetRowData(i)->Seq);
    return seqs;
}

// Notes which rows are shown before the first filter change of a batch, so it must run before the
// filter does. Later changes in the same batch keep that first list, and EndUpdate compares the
// end with the beginning.
void TKwDataSet::BeforeRefilter()
{
    if (updating_ > 0 && rowWiseUpdates_ && !reshaped_ && !refiltered_ && Active() && store_.IsRowPacket()) {
        refiltered_ = true;
        shownBefore_ = ShownSeqs();
    }
}

// Without a list taken by BeforeRefilter, which is also the case outside a batch, the change
// counts as one of the whole set.
void TKwDataSet::AfterRefilter()
{
    // The rows shown are compared when the update ends; till then nobody is told.
    if (updating_ > 0 && refiltered_ && !reshaped_)
        Recalc();
    else
        DataChangedAll();
}

// --- cursor -----------------------------------------------------------------------------

int TKwDataSet::RecordCount() const
{
    return Active() ? store_.RowCount() : 0;
}

// Counts from 1. Answers 0 for a closed or empty dataset, -1 during an insert, and 1 when there
// are rows but the cursor is on none.
int TKwDataSet::RecNo() const
{
    if (!Active())
        return 0;
    if (state_ == TKwDataSetState::dsInsert)
        return -1;
    if (cur_.pos < 0)
        return RecordCount() > 0 ? 1 : 0;
    return cur_.pos + 1;
}

// In a batch nothing is sent for a move. EndUpdate compares the cursor with updateStartPos_ and
// refreshes the details once.
void TKwDataSet::Scrolled()
{
    if (updating_ == 0) {
        emit CurrentChanged(cur_.pos);
        for (TKwDataSet* d : details_)
            d->RefreshDetail();
    }
}

TKwBookmark TKwDataSet::GetBookmark() const
{
    if (!Active() || cur_.pos < 0 || cur_.pos >= RecordCount())
        return TKwBookmark();
    // The record number goes to byte 0 and the row's sequence number to byte 10; the rest stays
    // zero, so two marks of the same row at the same place are equal byte for byte.
    TKwBookmark b(20, '\0');
    const int32_t rec = cur_.pos + 1;
    const int32_t seq = store_.GetRowData(cur_.pos)->Seq;
    std::memcpy(b.data(), &rec, 4);
    std::memcpy(b.data() + 10, &seq, 4);
    return b;
}

bool TKwDataSet::BookmarkValid(const TKwBookmark& b) const
{
    int32_t rec = 0, seq = 0;
    return Active() && RecordCount() > 0 && ReadBookmark(b, rec, seq) && store_.IndexOfRow(rec, seq) >= 0;
}

// The mark is looked up after LeaveEdit, because posting can move rows. If it is not found the
// cursor keeps its place, but the edit has been posted.
void TKwDataSet::GotoBookmark(const TKwBookmark& b)
{
    CheckActive();
    LeaveEdit();
    int32_t rec = 0, seq = 0;
    const int at = ReadBookmark(b, rec, seq) ? store_.IndexOfRow(rec, seq) : -1;
    if (at < 0)
        throw KwError(QStringLiteral("Bookmark not found"));
    cur_.pos = at;
    cur_.eof = cur_.bof = false;
    Scrolled();
}

// Orders by the record numbers the marks were taken at, without asking the rows: marks from rows 3
// and 7 give -1. After a sort the answer still tells of the old places.
int TKwDataSet::CompareBookmarks(const TKwBookmark& a, const TKwBookmark& b)
{
    int32_t ra = 0, sa = 0, rb = 0, sb = 0;
    if (!ReadBookmark(a, ra, sa) || !ReadBookmark(b, rb, sb))
        return -1;
    if (a == b)
        return 0;
    return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

// --- fields -----------------------------------------------------------------------------

TKwField* TKwDataSet::FindField(const QString& name)
{
    // Case folds one unit to one unit: names of other lengths never match, and are passed by
    // their length (grids look fields up by name for every cell they show).
    for (auto& f : fields_)
        if (f->name_.size() == name.size() && f->name_.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

TKwField& TKwDataSet::FieldByName(const QString& name)
{
    if (TKwField* f = FindField(name))
        return *f;
    throw KwError(Named(QStringLiteral(": Field '") + name + QStringLiteral("' not found")));
}

namespace {

// A text field's value: its bytes decoded, cut to the field's size.
QString StoredString(const TKwField& f, const char* v, int len)
{
    // A size of 0 sets no limit, and wide strings are not cut at all.
    const bool cut = f.Size() > 0 && f.DataType() != kwfield::ftWideString;
    return GbkDecode(QByteArrayView(v, cut ? GbkCutPos(QByteArrayView(v, len), f.Size()) : len));
}

}  // namespace

// Turns a column's stored text into a value of the field's type. Empty text is an empty string for
// string types and null for the others; text that does not fit a number type raises through bad().
QVariant TKwDataSet::ReadRow(TRowDataInfo* row, const TKwField& f) const
{
    int len = 0;
    const char* v = store_.ValueOf(row, f.storeIndex_, len);
    if (len == 0)
        return IsStringType(f.type_) ? QVariant(QString()) : QVariant();
    auto bad = [&](const QString& why) -> QVariant {
        // What follows the value in its row, when the value lies in the row's text (a value set
        // later is kept apart from it): never past the row's end.
        const char* start = row->Text();
        const qsizetype rowLen = row->RowLen;
        const bool inRow = start && v >= start && v < start + rowLen;
        // Shows the value and up to 20 bytes after it. A 5 byte value with 100 bytes left in the
        // row, itself included, shows 25; with 8 left it shows 8.
        const qsizetype after = inRow ? std::min<qsizetype>(start + rowLen - v, len + 20) : len;
        const QByteArray tail(v, after);
        throw KwError(QStringLiteral("VarToBuffer Error FieldName:") + f.name_ + QLatin1Char('[') +
                      QString::number(f.storeIndex_) + QLatin1Char(']') + GbkDecode(QByteArrayView(v, len)) +
                      QLatin1Char('|') + GbkDecode(tail) + QLatin1Char('|') + why);
    };
    switch (f.type_) {
    case kwfield::ftString:
    case kwfield::ftFixedChar:
    case kwfield::ftGuid:
    case kwfield::ftWideString:
    case kwfield::ftVariant:
        return StoredString(f, v, len);
    case kwfield::ftSmallint:
    case kwfield::ftInteger:
    case kwfield::ftWord:
    case kwfield::ftAutoInc:
    case kwfield::ftLargeint: {
        bool ok = false;
        qint64 n = TKwCompare::ToInteger(v, len, &ok);
        if (!ok) {
            // Integers are sometimes sent with a zero fraction ("12.0"); any other fraction
            // would be lost, so it is an error.
            const QByteArray text = QByteArray(v, len).trimmed();
            const qsizetype dot = text.indexOf('.');
            // "12.0" and "12." read as 12, while "12.5" and ".0" go on to the error: a digit other
            // than 0 would be lost, and a dot in front leaves no whole part.
            if (dot > 0) {
                const QByteArray whole = text.left(dot);
                const QByteArray fraction = text.mid(dot + 1);
                if (std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; }))
                    n = TKwCompare::ToInteger(whole.constData(), int(whole.size()), &ok);
            }
            if (!ok)
                return bad(QStringLiteral("'%1' is not a valid integer value").arg(GbkDecode(QByteArrayView(v, len))));
        }
        if (f.type_ == kwfield::ftLargeint)
            return QVariant(n);
        // Numbers too large for the type are not refused but wrap: 70000 in a smallint becomes
        // 4464, and -1 in a word becomes 65535.
        if (f.type_ == kwfield::ftSmallint)
            return QVariant(static_cast<int>(static_cast<int16_t>(n)));
        if (f.type_ == kwfield::ftWord)
            return QVariant(static_cast<int>(static_cast<uint16_t>(n)));
        return QVariant(static_cast<int>(n));
    }
    case kwfield::ftBoolean:
        return TKwCompare::ToBoolean(v, len);
    case kwfield::ftFloat:
    case kwfield::ftCurrency:
    case kwfield::ftBCD:
    case kwfield::ftFMTBcd: {
        // Plain numbers, as the gate sends them, convert in place; the rest as before.
        if (v[0] != ' ' && v[0] != '+' && !std::isspace(static_cast<unsigned char>(v[len - 1]))) {
            double d = 0;
            const auto [end, ec] = std::from_chars(v, v + len, d);
            if (ec == std::errc() && end == v + len)
                return d;
        }
        bool ok = false;
        // Text that from_chars would not take whole, such as " 12.5 ", is trimmed and tried once
        // more before it counts as an error.
        const double d = QByteArray(v, len).trimmed().toDouble(&ok);
        if (!ok)
            return bad(QStringLiteral("'%1' is not a valid floating point value").arg(GbkDecode(QByteArrayView(v, len))));
        return d;
    }
    case kwfield::ftDate:
    case kwfield::ftTime:
    case kwfield::ftDateTime:
    case kwfield::ftTimeStamp:
        return FromDays(TKwCompare::ToDateTime(v, len));
    default:
        return QVariant();
    }
}

// A running calculation goes first: a handler must read the row it calculates, not the one under
// the cursor. Otherwise calculated fields come from the cached results and the others from buffer
// or store.
QVariant TKwDataSet::FieldValue(const TKwField& f) const
{
    if (calc_)
        return CalcRead(f);
    if (!Active())
        return QVariant();
    if (f.IsCalculated()) {
        const bool editing = state_ == TKwDataSetState::dsEdit || state_ == TKwDataSetState::dsInsert;
        return CalculatedValue(editing ? buf_.Row
                                       : (cur_.pos >= 0 && cur_.pos < RecordCount() ? store_.GetRowData(cur_.pos) : nullptr),
                               editing, f);
    }
    return StoredFieldValue(f);
}

// While editing, a slot set in this edit gives its buffered value and an unset one still reads
// from the row behind the buffer. Without a row, as a new record may be, strings read as empty and
// other types as null.
QVariant TKwDataSet::StoredFieldValue(const TKwField& f) const
{
    const bool editing = state_ == TKwDataSetState::dsEdit || state_ == TKwDataSetState::dsInsert;
    if (editing && buf_.Marks[static_cast<size_t>(f.slot_)] != 0)
        return buf_.Values[static_cast<size_t>(f.slot_)];
    TRowDataInfo* row = editing ? buf_.Row
                                : (cur_.pos >= 0 && cur_.pos < RecordCount() ? store_.GetRowData(cur_.pos) : nullptr);
    if (!row || f.storeIndex_ < 0)
        return IsStringType(f.type_) && editing ? QVariant(QString()) : QVariant();
    return ReadRow(row, f);
}

// Reads a cell without moving the cursor. The current row in edit goes through FieldValue so that
// unposted values show; a row or field out of range gives null.
QVariant TKwDataSet::ValueAt(int row, int field) const
{
    if (!Active() || row < 0 || row >= RecordCount() || field < 0 || field >= FieldCount())
        return QVariant();
    if (state_ == TKwDataSetState::dsEdit && row == cur_.pos)
        return FieldValue(*fields_[static_cast<size_t>(field)]);
    const TKwField& f = *fields_[static_cast<size_t>(field)];
    if (f.IsCalculated())
        return CalculatedValue(store_.GetRowData(row), false, f);
    if (f.storeIndex_ < 0)
        return QVariant();
    return ReadRow(store_.GetRowData(row), f);
}

namespace {

// Whether a number's stored bytes are the text its value is shown by: a whole number of at
// most maxDigits digits, without a sign but '-', a leading zero or "-0".
bool IsOwnNumberText(const char* v, int len, int maxDigits)
{
    // "-120" has 3 digits and passes; "007", "+5" and "1.50" do not, as formatting their value
    // could give another text.
    const int digits = len - (len > 0 && v[0] == '-' ? 1 : 0);
    if (digits < 1 || digits > maxDigits)
        return false;
    const char* d = v + (len - digits);
    for (int i = 0; i < digits; ++i)
        if (d[i] < '0' || d[i] > '9')
            return false;
    // "0" is its own text, but "-0" has a length of 2 and is refused.
    if (digits == 1 && d[0] == '0')
        return len == 1;
    return d[0] != '0';
}

}  // namespace

// Gives a cell's text straight from the stored bytes where they already are the text, and
// otherwise formats the value of ValueAt. Both ways must give the same text, so a new type belongs
// in the switch only if its bytes are what would be shown.
QString TKwDataSet::TextAt(int row, int field) const
{
    if (Active() && row >= 0 && row < RecordCount() && field >= 0 && field < FieldCount() &&
        !(state_ == TKwDataSetState::dsEdit && row == cur_.pos)) {
        const TKwField& f = *fields_[static_cast<size_t>(field)];
        if (!f.IsCalculated() && f.storeIndex_ >= 0) {
            int len = 0;
            const char* v = store_.ValueOf(store_.GetRowData(row), f.storeIndex_, len);
            switch (f.type_) {
            case kwfield::ftString:
            case kwfield::ftFixedChar:
            case kwfield::ftGuid:
            case kwfield::ftWideString:
                return len == 0 ? QString() : StoredString(f, v, len);
            case kwfield::ftInteger:
            case kwfield::ftAutoInc:
            case kwfield::ftLargeint:
                // Nine digits always fit a 32 bit integer (999999999 is below 2147483647), so the
                // conversion skipped here could not have changed the number.
                if (IsOwnNumberText(v, len, 9))
                    return QString::fromLatin1(v, len);
                break;
            case kwfield::ftFloat:
            case kwfield::ftCurrency:
            case kwfield::ftBCD:
            case kwfield::ftFMTBcd:
                // A double holds every whole number of 15 digits exactly, so such a text comes
                // back unchanged; longer ones take the way through the value.
                if (IsOwnNumberText(v, len, 15))
                    return QString::fromLatin1(v, len);
                break;
            default:
                break;
            }
        }
    }
    const QVariant v = ValueAt(row, field);
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return VariantText(v);
}

// Gives a view of the stored bytes, which owns nothing and must not outlive them. Answers false
// and leaves bytes untouched for a calculated field, a field without a column and the row being
// edited, whose buffer may differ from the store.
bool TKwDataSet::StoredBytesAt(int row, int field, QByteArrayView& bytes) const
{
    if (!Active() || row < 0 || row >= RecordCount() || field < 0 || field >= FieldCount() ||
        (state_ == TKwDataSetState::dsEdit && row == cur_.pos))
        return false;
    const TKwField& f = *fields_[static_cast<size_t>(field)];
    if (f.IsCalculated() || f.storeIndex_ < 0)
        return false;
    int len = 0;
    const char* v = store_.ValueOf(store_.GetRowData(row), f.storeIndex_, len);
    bytes = QByteArrayView(v, len);
    return true;
}

void TKwDataSet::SetFieldValue(TKwField& f, const QVariant& v)
{
    if (calc_)
        return CalcWrite(f, v);
    if (state_ != TKwDataSetState::dsEdit && state_ != TKwDataSetState::dsInsert)
        throw KwError(Named(QStringLiteral(": Dataset not in edit or insert mode")));
    if (f.IsCalculated())
        throw KwError(Named(QStringLiteral(": Field '") + f.name_ + QStringLiteral("' cannot be modified")));
    Recalc();
    const size_t s = static_cast<size_t>(f.slot_);
    // The first write marks the slot even when it writes null, as that can clear a stored value.
    // Only a null over an already marked null changes nothing.
    if (buf_.Marks[s] == 0 || !v.isNull() || !buf_.Values[s].isNull()) {
        buf_.Values[s] = v;
        buf_.Marks[s] = 1;
    }
    // The row is announced at each field write, before Post, so a grid can show the buffered value
    // while the edit is open.
    if (cur_.pos >= 0)
        RowWritten(cur_.pos);
}

// --- packets ----------------------------------------------------------------------------

QVariant TKwDataSet::GetData()
{
    if (Active()) {
        // An open dataset is packed anew at each call, so edits already in the store are included.
        // An empty packet gives a null value.
        QByteArray p = store_.BuildPacket();
        if (p.isEmpty())
            return QVariant();
        closedPacket_ = std::move(p);
    }
    return SavedData();
}

// Turns the packet left by Close or GetData into savedData_ when first asked for, and takes it out
// of closedPacket_ so that this happens once. The zero byte added here is cut off again by
// InternalOpen.
const QVariant& TKwDataSet::SavedData()
{
    if (!closedPacket_.isNull()) {
        QByteArray p = std::exchange(closedPacket_, QByteArray());
        if (!p.isEmpty()) {
            p.append('\0');
            savedData_ = p;
        }
    }
    return savedData_;
}

void TKwDataSet::SetData(const QVariant& data)
{
    Close();
    // A null value only closes: the rows Close has just packed are dropped too, so nothing is left
    // to open again.
    if (data.isNull() || !data.isValid()) {
        closedPacket_ = QByteArray();
        savedData_ = data;
        return;
    }
    // SavedData() must be called before savedData_ is replaced. It uses up the packet left by
    // Close; otherwise InternalOpen's own call would put the old rows over the new data.
    const QVariant before = SavedData();
    savedData_ = data;
    fromServer_ = false;
    struct Back {
        bool& f;
        ~Back() { f = true; }
    } back{fromServer_};
    try {
        InternalOpen(false);
    } catch (...) {
        savedData_ = before;  // a refused value does not replace the rows kept
        throw;
    }
}

// --- indexes and filters ----------------------------------------------------------------

void TKwDataSet::AddIndex(const QString& name, const QString& fields, int options, const QString& descFields,
                          const QString& caseInsFields, int)
{
    TKwIndexDef def{name, fields, options, descFields, caseInsFields};
    // A definition of the same name, in any case, is replaced rather than added twice. If it is
    // the index in use, the rows are sorted again even when its field lists are the same.
    for (TKwIndexDef& d : indexDefs_)
        if (d.Name.compare(name, Qt::CaseInsensitive) == 0) {
            d = def;
            if (indexName_ == name)
                ReapplyIndex(true);
            return;
        }
    indexDefs_.push_back(def);
}

// The rows keep their present order. If the deleted index was the one in use, the next
// ReapplyIndex no longer finds it and falls back to indexFieldNames_.
void TKwDataSet::DeleteIndex(const QString& name)
{
    for (auto it = indexDefs_.begin(); it != indexDefs_.end(); ++it)
        if (it->Name.compare(name, Qt::CaseInsensitive) == 0) {
            indexDefs_.erase(it);
            return;
        }
}

// An index name and a list of index fields exclude each other: setting one clears the other. The
// name must match a definition exactly, case included, and an unknown one raises before anything
// has changed.
void TKwDataSet::SetIndexName(const QString& name)
{
    if (!name.isEmpty()) {
        const bool known = std::any_of(indexDefs_.begin(), indexDefs_.end(),
                                       [&](const TKwIndexDef& d) { return d.Name == name; });
        if (!known)
            throw KwError(Named(QStringLiteral(": IndexName '") + name + QStringLiteral("' not found.")));
        indexFieldNames_.clear();
    }
    if (Active())
        LeaveEdit();
    indexName_ = name;
    ReapplyIndex(false);
}

void TKwDataSet::SetIndexFieldNames(const QString& names)
{
    if (!names.isEmpty())
        indexName_.clear();
    if (Active())
        LeaveEdit();
    indexFieldNames_ = names;
    ReapplyIndex(false);
}

// A named index goes before indexFieldNames_. On a closed dataset without rows the choice is only
// kept, and the next open applies it.
void TKwDataSet::ReapplyIndex(bool force)
{
    if (!Active() && store_.RowCount() == 0)
        return;
    if (!indexName_.isEmpty()) {
        for (const TKwIndexDef& d : indexDefs_)
            if (d.Name == indexName_)
                return ApplyIndex(d.Fields, d.DescFields, force);
    }
    ApplyIndex(indexFieldNames_, QString(), force);
}

void TKwDataSet::ApplyIndex(const QString& fieldList, const QString& descFields, bool force)
{
    if (!force && indexApplied_ && appliedIndexFields_ == fieldList && appliedDescFields_ == descFields)
        return;
    // No order is asked for and the store has none, so the rows can stay as they are; noting that
    // saves a sort and a DataSetChanged.
    if (!force && !indexApplied_ && fieldList.isEmpty() && store_.SortKeys().Count() == 0) {
        indexApplied_ = true;
        appliedIndexFields_.clear();
        appliedDescFields_.clear();
        return;
    }
    store_.ClearSortKeys();
    const QStringList desc = SplitNames(descFields);
    // Fields "a;b" with descending fields "B" sort by a upward and then by b downward; a
    // descending name that is not in the field list has no effect.
    for (const QString& n : SplitNames(fieldList))
        store_.AddSortKey(n.toLower(), !desc.contains(n, Qt::CaseInsensitive));
    ResortKeepingCursor();
    indexApplied_ = true;
    appliedIndexFields_ = fieldList;
    appliedDescFields_ = descFields;
    DataChangedAll();
}

// Takes the mark before the sort, because afterwards the old place belongs to another row. It
// sends no signal, so the caller has to announce the new order.
void TKwDataSet::ResortKeepingCursor()
{
    const TKwBookmark mark = GetBookmark();
    store_.Resort();
    if (mark.isEmpty())
        return;
    int32_t r = 0, s = 0;
    ReadBookmark(mark, r, s);
    if (const int at = store_.IndexOfRow(r, s); at >= 0)
        cur_.pos = at;
}

bool TKwDataSet::FilterFields::FindField(const QString& name, uint8_t& fieldType, int32_t& size) const
{
    const TKwField* f = ds->FindField(name);
    if (!f)
        return false;
    fieldType = f->type_;
    size = f->size_;
    return true;
}

// Only a calculated field has text to give here, worked out for the row asked about and not for
// the cursor's. False means there is no such field.
bool TKwDataSet::FilterFields::RowFieldText(TRowDataInfo* row, const QByteArray& nameGbk, QByteArray& text)
{
    const TKwField* f = ds->FindField(GbkDecode(nameGbk));
    if (!f)
        return false;
    // a data field the reply lacked reads as empty, like its cells
    text = f->IsCalculated() ? StoredText(ds->CalculatedValue(row, false, *f), f->type_) : QByteArray();
    return true;
}

void TKwDataSet::FilterStore(bool markResort)
{
    // A local object: the pointers given to the store are good only until this method returns.
    FilterFields fields(this);
    store_.SetFilter(&fields, filter_, filterOptions_, markResort, &fields);
}

void TKwDataSet::SetFilter(const QString& text)
{
    // The text is kept in any case, but rows are filtered again only if the dataset is open,
    // filtering is on and the text has changed.
    const bool differs = text != filter_;
    filter_ = text;
    if (Active() && filtered_ && differs)
        Refilter();
}

void TKwDataSet::SetFilterOptions(int options)
{
    const bool differs = options != filterOptions_;
    filterOptions_ = options;
    if (Active() && filtered_ && differs)
        Refilter();
}

// The order matters: an open edit is posted so that its row is filtered by its new values, the
// shown rows are noted before the filter changes them, and any sort comes before listeners are
// told. First() follows because the old place may hold another row or none.
void TKwDataSet::Refilter()
{
    LeaveEdit();
    BeforeRefilter();
    FilterStore(true);
    if (store_.NeedsResort())
        store_.Resort();
    AfterRefilter();
    First();
}

// On a closed dataset only the flag is kept for the next open. On an open one the filter runs and
// the cursor goes to the first row even if the flag already had this value.
void TKwDataSet::SetFiltered(bool on)
{
    filtered_ = on;
    if (!Active())
        return;
    LeaveEdit();
    BeforeRefilter();
    if (on)
        FilterStore(true);
    else
        store_.ClearFilter();
    if (store_.NeedsResort())
        store_.Resort();
    AfterRefilter();
    First();
}

// Builds the filter text Locate searches with. Keys "l_no;name" with the values 7 and it's give
// [l_no]=7 and [name]='it''s'. A key without a value, because it is null or the list is too short,
// becomes an IS NULL test.
QString KwLocateCondition(const QString& keyFields, const QVariant& keyValues, int options,
                          const std::function<TKwLocateField(const QString&)>& fieldOf, int* filterOptions)
{
    const QStringList names = SplitNames(keyFields);
    QVariantList values;
    if (names.size() > 1 || keyValues.metaType().id() == QMetaType::QVariantList)
        values = keyValues.toList();
    else
        values << keyValues;
    QStringList parts;
    for (int i = 0; i < names.size(); ++i) {
        const TKwLocateField f = fieldOf(names[i]);
        const QVariant v = i < values.size() ? values[i] : QVariant();
        if (v.isNull() || !v.isValid()) {
            parts << QLatin1Char('[') + f.Name + QStringLiteral("] IS NULL");
            continue;
        }
        QString text = VariantText(v);
        const uint8_t t = f.DataType;
        QString lit;
        if (IsStringType(t)) {
            // Quotes inside the value are doubled so that the value cannot end the literal.
            text.replace(QLatin1Char('\''), QLatin1String("''"));
            // Only the last key may match by its beginning: with loPartialKey the value ab becomes
            // 'ab*', while the keys before it still have to match whole.
            lit = (options & loPartialKey) && i == names.size() - 1 ? QStringLiteral("'%1*'").arg(text)
                                                                    : QLatin1Char('\'') + text + QLatin1Char('\'');
        } else if (t == kwfield::ftSmallint || t == kwfield::ftInteger || t == kwfield::ftWord || t == kwfield::ftAutoInc ||
                   t == kwfield::ftLargeint || t == kwfield::ftFloat || t == kwfield::ftCurrency || t == kwfield::ftBCD ||
                   t == kwfield::ftFMTBcd || t == kwfield::ftBoolean) {
            lit = text;
        } else if (IsDateType(t) || t == kwfield::ftTimeStamp) {
            if (v.metaType().id() == QMetaType::QDateTime)
                text = v.toDateTime().toString(QStringLiteral("yyyyMMdd hh:mm:ss"));
            lit = QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
        } else {
            throw KwError(f.Name + QStringLiteral("字段类型错误！"));
        }
        parts << QLatin1Char('[') + f.Name + QStringLiteral("]=") + lit;
    }
    int opts = 0;
    if (options & loCaseInsensitive)
        opts |= foCaseInsensitive;
    if (!(options & loPartialKey))
        opts |= foNoPartialCompare;
    if (filterOptions)
        *filterOptions = opts;
    return parts.join(QStringLiteral(" and "));
}

// Posts an open edit, then moves to the first row that meets the condition. FindFirst counts rows
// from 1, hence the minus one; when nothing is found the cursor stays. An unknown key field raises
// from FieldByName.
bool TKwDataSet::Locate(const QString& keyFields, const QVariant& keyValues, int options)
{
    CheckActive();
    LeaveEdit();
    int opts = 0;
    const QString condition = KwLocateCondition(
        keyFields, keyValues, options,
        [this](const QString& name) {
            const TKwField& f = FieldByName(name);
            return TKwLocateField{f.name_, f.type_};
        },
        &opts);
    FilterFields fields(this);
    const int found = store_.FindFirst(&fields, condition, opts, &fields);
    if (found <= 0)
        return false;
    cur_.pos = found - 1;
    cur_.eof = cur_.bof = false;
    Scrolled();
    return true;
}

// Finds the row by Locate, so the cursor stays on it afterwards. One result field gives its value,
// several give a list in the order named, and no match gives null.
QVariant TKwDataSet::Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields)
{
    if (!Locate(keyFields, keyValues, 0))
        return QVariant();
    const QStringList names = SplitNames(resultFields);
    if (names.size() == 1)
        return FieldByName(names[0]).Value();
    QVariantList out;
    for (const QString& n : names)
        out << FieldByName(n).Value();
    return out;
}

// --- master-detail ----------------------------------------------------------------------

void TKwDataSet::SetMasterSource(TKwDataSet* master)
{
    // Two datasets must not be master of each other, as each refresh would start the other's
    // again. This dataset also loses the master it had before the error is raised.
    if (master && master->master_ == this) {
        const QString text = QStringLiteral("查询组件") + master->objectName() +
                             QStringLiteral("的DataSource已经指向当前组件！不能再指向") + master->objectName();
        SetMasterSource(nullptr);
        throw KwError(text);
    }
    // The old master is left first, so that this dataset stands in one list at a time and follows
    // one master.
    if (master_) {
        auto& list = master_->details_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        QObject::disconnect(masterLink_);
    }
    master_ = master;
    if (master_) {
        master_->details_.push_back(this);
        masterLink_ = connect(master_, &QObject::destroyed, this, [this] { master_ = nullptr; });
    }
}

void TKwDataSet::RefreshDetail()
{
    // A closed detail is not opened by its master's move.
    if (!Active() || !master_ || !master_->Active())
        return;
    if (busy_) {
        // The master moved while this detail waits: follow it once the wait is over. Like
        // Refresh, a failure leaves the detail as the failure left it.
        if (!detailRefreshQueued_) {
            // One call is queued however often the master moves during the wait. It is tied to
            // this object, so Qt drops it if the dataset is destroyed first.
            detailRefreshQueued_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Cleared before the refresh, so that RefreshDetail can queue another call if
                    // the dataset is busy again by then.
                    detailRefreshQueued_ = false;
                    try {
                        RefreshDetail();
                    } catch (const KwError&) {
                        // A queued refresh has no caller to report to: the detail keeps its rows.
                    }
                },
                Qt::QueuedConnection);
        }
        return;
    }
    // The batch joins the signals of Close and Open into one, so a grid does not show the empty
    // state between them.
    BeginUpdate();
    try {
        Close();
        Open();
    } catch (...) {
        // Without this the count of open updates would stay raised after a failure and later
        // changes would not be announced.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Calls may nest. Only the outermost one clears the notes of the last batch and remembers where
// the cursor started.
void TKwDataSet::BeginUpdate()
{
    if (updating_++ == 0) {
        reshaped_ = false;
        refiltered_ = false;
        shownBefore_.clear();
        updatedRows_.clear();
        updateStartPos_ = cur_.pos;
    }
}

void TKwDataSet::EndUpdate()
{
    // An EndUpdate without its BeginUpdate does nothing, and an inner one only counts down.
    // Signals for single rows need rowWiseUpdates_, an unchanged set of rows and no edit left
    // open.
    if (updating_ > 0 && --updating_ == 0) {
        bool rowWise = rowWiseUpdates_ && !reshaped_ && state_ == TKwDataSetState::dsBrowse;
        // A filter applied again that shows the rows it showed before changed no row's place.
        if (rowWise && refiltered_)
            rowWise = Active() && ShownSeqs() == shownBefore_;
        refiltered_ = false;
        shownBefore_.clear();
        // Rows written in the batch are sorted here, once for all of them. Their noted places no
        // longer hold after that, so the whole set is announced instead.
        if (store_.NeedsResort() && Active()) {
            ResortKeepingCursor();
            rowWise = false;
        }
        if (rowWise) {
            std::vector<int> rows;
            rows.reserve(updatedRows_.size());
            // A row written while the filter showed other rows is found by its sequence number
            // (a batch of them by one pass over the rows).
            std::unordered_map<int32_t, int> placeOf;
            // With up to 16 written rows each is looked up on its own; from 17 on one pass over
            // the rows builds a table that answers them all.
            if (updatedRows_.size() > 16 && store_.IsRowPacket())
                for (int i = 0; i < RecordCount(); ++i)
                    placeOf.emplace(store_.GetRowData(i)->Seq, i);
            for (const auto& [pos, seq] : updatedRows_) {
                int at = pos;
                if (seq >= 0 && !placeOf.empty()) {
                    const auto it = placeOf.find(seq);
                    at = it == placeOf.end() ? -1 : it->second;
                } else if (seq >= 0) {
                    at = store_.IndexOfRow(pos + 1, seq);
                }
                // A row the filter no longer shows has no place and is left out.
                if (at >= 0)
                    rows.push_back(at);
            }
            // The notes are cleared before the first signal, as a listener may start a batch of
            // its own; the loop below uses only the local list.
            updatedRows_.clear();
            // A row written three times stands in the list three times; sorting and removing
            // repeats leaves one signal for it, sent from top to bottom.
            std::sort(rows.begin(), rows.end());
            rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
            const int count = RecordCount();
            for (int pos : rows)
                if (pos < count)
                    emit RowChanged(pos);
            // Makes up for the moves Scrolled kept quiet, and only if the cursor ended in another
            // place than it started.
            if (cur_.pos != updateStartPos_)
                emit CurrentChanged(cur_.pos);
        } else {
            updatedRows_.clear();
            emit DataSetChanged();
        }
        // The details follow at the end of each outermost batch, whether or not the cursor has
        // moved.
        for (TKwDataSet* d : details_)
            d->RefreshDetail();
    }
}
