/*
 * Keeps an in-memory table with a change log and, on the provider side, turns such a log into SQL.
 * TClientDataSet loads its rows from a packet, edits one row at a time in buffer_, and records
 * posted changes in row states and deleted_. Its ApplyUpdates sends Delta();
 * TDataSetProvider::ApplyUpdates runs at most one statement per change and reports failures by
 * change number. Both sides have to count changes alike, because the client uses the numbers to
 * decide what leaves the log.
 */
#include "framework/data/layer/clientdataset.h"

#include "framework/data/common/kwerror.h"

#include <QDateTime>
#include <QLocale>

#include <set>

namespace cds {

QString TParam::AsString() const
{
    if (IsNull())
        return {};
    switch (Value.typeId()) {
    case QMetaType::Bool:
        return Value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        // Uses the shortest digits that read back as the same double, so 0.1 stays "0.1".
        return QString::number(Value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDateTime:
        return Value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    default:
        return Value.toString();
    }
}

TParam* TParams::FindParam(const QString& name)
{
    for (auto& p : items_)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

const TParam* TParams::FindParam(const QString& name) const
{
    // The cast holds only as long as the other overload just searches and does not alter items_.
    return const_cast<TParams*>(this)->FindParam(name);
}

TParam& TParams::ParamByName(const QString& name)
{
    if (TParam* p = FindParam(name))
        return *p;
    throw KwError(QStringLiteral("Parameter '%1' not found").arg(name));
}

TParam& TParams::Add(TParam p)
{
    items_.push_back(std::move(p));
    // The reference points into items_; a later Add or Insert may invalidate it.
    return items_.back();
}

TParam& TParams::Insert(int at, TParam p)
{
    return *items_.insert(items_.begin() + at, std::move(p));
}

void TCustomRemoteServer::SetConnected(bool on)
{
    if (on == connected_)
        return;
    // Set before the callback, so AfterConnect sees the connection as open and a nested
    // SetConnected(true) returns at once.
    connected_ = on;
    if (on && AfterConnect)
        AfterConnect();
}

int TClientDataSet::FieldIndex(const QString& name) const
{
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

const TFieldDef& TClientDataSet::FieldDef(const QString& name) const
{
    const int i = FieldIndex(name);
    if (i < 0)
        throw KwError(QStringLiteral("Field '%1' not found").arg(name));
    return fields_[size_t(i)];
}

IAppServer* TClientDataSet::server() const
{
    return remoteServer_ ? remoteServer_->GetServer() : nullptr;
}

void TClientDataSet::SetActive(bool on)
{
    if (on == Active())
        return;
    if (on) {
        InternalOpen();
        if (!Active())
            setState(dsBrowse);
        First();
    } else {
        // A pending edit is dropped, not posted. DoBeforeClose then runs in browse state with the
        // rows still loaded.
        if (state_ == dsEdit || state_ == dsInsert)
            Cancel();
        DoBeforeClose();
        ClearData();
        state_ = dsInactive;
    }
}

void TClientDataSet::InternalOpen()
{
    IAppServer* s = server();
    if (!s)
        throw KwError(QStringLiteral("Missing data provider or data packet"));
    int recs = 0;
    QVariant owner;
    const QByteArray packet = s->AS_GetRecords(ProviderName(), -1, &recs, 0, commandText_, params_, owner);
    LoadFromPacket(ReadDataPacket(packet));
}

void TClientDataSet::ClearData()
{
    // fields_ is kept, so field names can still be looked up after closing.
    rows_.clear();
    deleted_.clear();
    buffer_.clear();
    cursor_ = 0;
    eof_ = true;
}

void TClientDataSet::LoadFromPacket(TDataPacket packet)
{
    ClearData();
    fields_ = std::move(packet.Fields);
    rows_.reserve(packet.Rows.size());
    for (auto& r : packet.Rows) {
        // Pads short rows with nulls. Other methods index Values by field position without
        // checking the row's length.
        r.Values.resize(fields_.size());
        rows_.push_back({std::move(r.Values), {}, rsUnmodified, r.BlobsOmitted});
    }
    state_ = dsBrowse;
    First();
}

TDataPacket TClientDataSet::ToPacket(bool blobsOnDemand)
{
    TDataPacket p;
    p.Fields = fields_;
    p.BlobsOnDemand = blobsOnDemand;
    p.Rows.reserve(rows_.size());
    // Posted values go out as plain unmodified rows: pending changes lose their mark, deleted rows
    // are absent, and an edit still in buffer_ is not included.
    for (const Rec& r : rows_)
        p.Rows.push_back({r.Values, rsUnmodified, false});
    return p;
}

TDataPacket TClientDataSet::Delta() const
{
    TDataPacket p;
    p.Fields = fields_;
    // Deletions come first, then inserted and modified rows in table order. A modified row takes
    // two packet rows, old values followed by new ones, but counts as one change.
    for (const Rec& r : deleted_)
        p.Rows.push_back({r.Values, rsDeleted, false});
    for (const Rec& r : rows_) {
        if (r.State == rsInserted) {
            p.Rows.push_back({r.Values, rsInserted, false});
        } else if (r.State == rsModified) {
            p.Rows.push_back({r.Original, rsOriginal, false});
            p.Rows.push_back({r.Values, rsModified, false});
        }
    }
    return p;
}

void TClientDataSet::First()
{
    cursor_ = 0;
    eof_ = rows_.empty();
}

void TClientDataSet::Next()
{
    // On the last row the cursor stays and only eof_ changes: with 3 rows it stops at index 2, so
    // the last row remains readable.
    if (cursor_ + 1 < int(rows_.size()))
        ++cursor_;
    else
        eof_ = true;
}

void TClientDataSet::MoveTo(int row)
{
    if (row < 0 || row >= int(rows_.size()))
        throw KwError(QStringLiteral("Record %1 out of range").arg(row));
    cursor_ = row;
    eof_ = false;
}

void TClientDataSet::checkBrowse(const char* what) const
{
    if (state_ != dsBrowse)
        throw KwError(QStringLiteral("Cannot %1: dataset not in browse mode").arg(QLatin1String(what)));
}

std::vector<QVariant>& TClientDataSet::current()
{
    // While editing, reads and writes go to the buffer, so the stored row is untouched until Post.
    // In browse state the caller has to make sure that there is a row.
    if (state_ == dsEdit || state_ == dsInsert)
        return buffer_;
    return rows_[size_t(cursor_)].Values;
}

QVariant TClientDataSet::Value(int field)
{
    if (field < 0 || field >= int(fields_.size()))
        throw KwError(QStringLiteral("Field index %1 out of range").arg(field));
    // No current row reads as null; only a bad field index or name is an error.
    if (!Active() || (state_ == dsBrowse && rows_.empty()))
        return {};
    if (state_ == dsBrowse && IsBlobType(fields_[size_t(field)].DataType)) {
        if (rows_[size_t(cursor_)].BlobsOmitted)
            FetchBlobs();
        QVariant& v = rows_[size_t(cursor_)].Values[size_t(field)];
        // The stored cell is handed over by reference, so a value loaded here stays in the row
        // without marking it as modified.
        if (v.isNull())
            BlobNeeded(field, v);
    }
    return current()[size_t(field)];
}

QVariant TClientDataSet::Value(const QString& field)
{
    const int i = FieldIndex(field);
    if (i < 0)
        throw KwError(QStringLiteral("Field '%1' not found").arg(field));
    return Value(i);
}

void TClientDataSet::SetValue(const QString& field, const QVariant& value)
{
    if (state_ != dsEdit && state_ != dsInsert)
        throw KwError(QStringLiteral("Dataset not in edit or insert mode"));
    const TFieldDef& def = FieldDef(field);
    bool ok = false;
    // Converted before the buffer is touched, so a value that does not fit leaves the old one in
    // place.
    QVariant v = ConvertToFieldType(def.DataType, value, &ok);
    if (!ok)
        throw KwError(QStringLiteral("'%1' is not a valid value for field '%2'").arg(value.toString(), def.Name));
    buffer_[size_t(FieldIndex(field))] = std::move(v);
}

void TClientDataSet::Edit()
{
    checkBrowse("edit");
    // With no row to edit, editing starts a new one, and Post will then record an insertion.
    if (rows_.empty()) {
        Append();
        return;
    }
    buffer_ = rows_[size_t(cursor_)].Values;
    state_ = dsEdit;
}

void TClientDataSet::Insert()
{
    checkBrowse("insert");
    buffer_.assign(fields_.size(), QVariant());
    // The state is set before DoOnNewRecord, so that the hook can fill in defaults through
    // SetValue.
    state_ = dsInsert;
    // The new row goes before the current one; Append uses the row count instead and goes to the
    // end.
    insertAt_ = rows_.empty() ? 0 : cursor_;
    DoOnNewRecord();
}

void TClientDataSet::Append()
{
    checkBrowse("append");
    buffer_.assign(fields_.size(), QVariant());
    state_ = dsInsert;
    insertAt_ = int(rows_.size());
    DoOnNewRecord();
}

void TClientDataSet::Post()
{
    if (state_ != dsEdit && state_ != dsInsert)
        return;
    // Runs before anything is changed: on an error the data set is still editing with its buffer
    // intact, and the caller can fill in the field and post again.
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].Required && !fields_[i].AutoGenerate && buffer_[i].isNull())
            throw KwError(QStringLiteral("Field '%1' must have a value").arg(fields_[i].Name));
    if (state_ == dsInsert) {
        rows_.insert(rows_.begin() + insertAt_, Rec{std::move(buffer_), {}, rsInserted, false});
        cursor_ = insertAt_;
    } else {
        Rec& r = rows_[size_t(cursor_)];
        if (r.Values != buffer_) {
            // Original is saved at the first change only. A cell edited from 10 to 20 and then to
            // 30 keeps 10 as original, so the delta holds a single step from 10 to 30. An inserted
            // row stays an insertion when edited again.
            if (r.State == rsUnmodified) {
                r.Original = r.Values;
                r.State = rsModified;
            }
            r.Values = std::move(buffer_);
        }
    }
    buffer_.clear();
    eof_ = false;
    state_ = dsBrowse;
    DoAfterPost();
}

void TClientDataSet::Cancel()
{
    if (state_ == dsEdit || state_ == dsInsert) {
        buffer_.clear();
        state_ = dsBrowse;
    }
}

void TClientDataSet::Delete()
{
    checkBrowse("delete");
    if (rows_.empty())
        throw KwError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    DoBeforeDelete();
    // Checked again because the hook may itself have emptied the table.
    if (rows_.empty())
        return;
    Rec r = std::move(rows_[size_t(cursor_)]);
    rows_.erase(rows_.begin() + cursor_);
    // The log needs the values as they were loaded, so a modified row is recorded with its
    // original ones. An inserted row was not yet sent as applied and simply disappears.
    if (r.State == rsModified)
        deleted_.push_back({std::move(r.Original), {}, rsDeleted, false});
    else if (r.State == rsUnmodified)
        deleted_.push_back({std::move(r.Values), {}, rsDeleted, false});
    // Deleting the last of 3 rows moves the cursor from 2 to 1; deleting the only row leaves it at
    // 0.
    if (cursor_ >= int(rows_.size()))
        cursor_ = std::max(0, int(rows_.size()) - 1);
    eof_ = rows_.empty();
}

int TClientDataSet::ChangeCount() const
{
    int n = int(deleted_.size());
    for (const Rec& r : rows_)
        n += r.State != rsUnmodified;
    return n;
}

int TClientDataSet::ApplyUpdates(int maxErrors)
{
    applyErrors_.clear();
    // An open edit is posted first, so it is part of the delta; an error in Post ends the call
    // before anything is sent.
    if (state_ == dsEdit || state_ == dsInsert)
        Post();
    if (ChangeCount() == 0)
        return 0;
    IAppServer* s = server();
    if (!s)
        throw KwError(QStringLiteral("Missing data provider or data packet"));
    int errorCount = 0;
    QVariant owner;
    const TApplyResult result = s->AS_ApplyUpdates(ProviderName(), WriteDataPacket(Delta()), maxErrors, &errorCount, owner);
    std::set<int> failed;
    for (const auto& e : result.Errors) {
        failed.insert(e.Change);
        applyErrors_ << e.Message;
    }
    // Changes are numbered as the delta lists them: deletions first, then the rows.
    int change = 0;
    auto merged = [&] {
        const int c = change++;
        // Only changes that were reached and did not fail count as applied. With a deletion 0, an
        // insertion 1 and a modification 2, Processed = 2 and a failure at 1 clear only the
        // deletion; the other two stay pending.
        return c < result.Processed && !failed.count(c);
    };
    std::vector<Rec> keptDeleted;
    for (Rec& r : deleted_)
        if (!merged())
            keptDeleted.push_back(std::move(r));
    deleted_ = std::move(keptDeleted);
    for (Rec& r : rows_) {
        // The state test has to come first: merged() uses up a number at each call, and unmodified
        // rows have none.
        if (r.State != rsUnmodified && merged()) {
            r.State = rsUnmodified;
            r.Original.clear();
        }
    }
    // The two counts come separately from the server; the larger one is returned, so an error
    // listed in only one of them is still reported.
    return std::max(errorCount, int(result.Errors.size()));
}

void TClientDataSet::CancelUpdates()
{
    // Ends an open edit first, as buffer_ refers to a row position that may change below.
    Cancel();
    std::vector<Rec> kept;
    for (Rec& r : rows_) {
        if (r.State == rsInserted)
            continue;
        if (r.State == rsModified)
            r.Values = std::move(r.Original);
        r.Original.clear();
        r.State = rsUnmodified;
        kept.push_back(std::move(r));
    }
    // Deleted rows come back behind the remaining ones, since their former position is not
    // recorded.
    for (Rec& r : deleted_) {
        r.State = rsUnmodified;
        kept.push_back(std::move(r));
    }
    rows_ = std::move(kept);
    deleted_.clear();
    if (Active())
        First();
}

void TClientDataSet::MergeChangeLog()
{
    // Accepts the current values as the new starting point without contacting a server; the log
    // cannot be recovered afterwards.
    for (Rec& r : rows_) {
        r.State = rsUnmodified;
        r.Original.clear();
    }
    deleted_.clear();
}

void TClientDataSet::Execute()
{
    IAppServer* s = server();
    if (!s)
        throw KwError(QStringLiteral("Missing data provider or data packet"));
    QVariant owner;
    s->AS_Execute(ProviderName(), commandText_, params_, owner);
}

void TClientDataSet::FetchBlobs()
{
    if (rows_.empty() || !rows_[size_t(cursor_)].BlobsOmitted)
        return;
    Rec& r = rows_[size_t(cursor_)];
    r.BlobsOmitted = false;  // one request per row, whatever it answers
    IAppServer* s = server();
    if (!s)
        return;
    TDataPacket one;
    one.Fields = fields_;
    one.BlobsOnDemand = true;
    one.Rows.push_back({r.Values, rsUnmodified, false});
    QVariant owner;
    const TDataPacket reply = ReadDataPacket(s->AS_RowRequest(ProviderName(), WriteDataPacket(one), xrBlobs, owner));
    if (reply.Rows.empty())
        return;
    for (size_t i = 0; i < fields_.size(); ++i) {
        // Matched by name, as the reply may order its fields differently; fields missing from it
        // keep their value.
        const int j = reply.FieldIndex(fields_[i].Name);
        if (IsBlobType(fields_[i].DataType) && j >= 0)
            r.Values[i] = reply.Rows[0].Values[size_t(j)];
    }
}

namespace {

QString quoted(const QString& q, const QString& name)
{
    return q + name + q;
}

bool same(const QVariant& a, const QVariant& b)
{
    // Null equals null but nothing else, so a change from null to 0 is seen as a change.
    return a.isNull() == b.isNull() && (a.isNull() || a == b);
}

}  // namespace

QByteArray TDataSetProvider::GetRecords(int, int* recsOut, int, const QString& commandText, TParams& params)
{
    if ((Options & poAllowCommandText) && !commandText.isEmpty())
        dataSet_->PSSetCommandText(commandText);
    // An empty list leaves the data set's own parameters as they are.
    if (params.Count())
        dataSet_->PSSetParams(params);
    TClientDataSet& ds = dataSet_->PSDataSet();
    // Closed first because Open does nothing on an active data set, and the new text and
    // parameters would have no effect.
    ds.Close();
    ds.Open();
    const TDataPacket packet = ds.ToPacket(Options & poFetchBlobsOnDemand);
    if (recsOut)
        *recsOut = int(packet.Rows.size());
    // Copied back after the run, so the caller receives output values.
    params = dataSet_->PSGetParams();
    return WriteDataPacket(packet);
}

TApplyResult TDataSetProvider::ApplyUpdates(const QByteArray& deltaText, int maxErrors, int* errorCount)
{
    const TDataPacket delta = ReadDataPacket(deltaText);
    const QString q = dataSet_->PSGetQuoteChar();
    const QString table = dataSet_->PSGetTableName();
    QStringList keys = dataSet_->PSGetKeyFields().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    std::set<int> keySet;
    // Key names that the delta does not contain are ignored. If none remains, keySet is empty and
    // the where clause falls back to comparing all usable fields.
    for (const QString& k : keys)
        if (const int i = delta.FieldIndex(k); i >= 0)
            keySet.insert(i);

    TApplyResult result;
    int errors = 0;
    auto whereClause = [&](const std::vector<QVariant>& orig, const std::vector<QVariant>* now, TParams& params) {
        QStringList parts;
        for (size_t i = 0; i < delta.Fields.size(); ++i) {
            const TFieldDef& f = delta.Fields[i];
            if (IsBlobType(f.DataType) || f.Kind != fkData)
                continue;
            bool use = false;
            // Example with fields id, name and amount, key id, and amount changed from 3 to 4:
            // upWhereKeyOnly compares id, upWhereChanged compares id and amount, and otherwise all
            // three are compared. For a deletion now is null, so upWhereChanged uses the keys
            // alone.
            if (UpdateMode == upWhereKeyOnly && !keySet.empty())
                use = keySet.count(int(i));
            else if (UpdateMode == upWhereChanged && !keySet.empty())
                use = keySet.count(int(i)) || (now && !same(orig[i], (*now)[i]));
            else
                use = true;
            if (!use)
                continue;
            // In SQL "= ?" does not match a null, so a null original needs its own test and adds
            // no parameter.
            if (orig[i].isNull()) {
                parts << quoted(q, f.Name) + QStringLiteral(" is null");
            } else {
                parts << quoted(q, f.Name) + QStringLiteral(" = ?");
                params.Add({f.Name, f.DataType, ptInput, orig[i]});
            }
        }
        return parts.join(QStringLiteral(" and "));
    };

    int change = 0;
    // r counts packet rows and change counts changes. They part at a modification, which uses two
    // rows but one number.
    for (size_t r = 0; r < delta.Rows.size(); ++r, ++change) {
        const TPacketRow& row = delta.Rows[r];
        QString sql;
        TParams params;
        bool mustHit = true;
        if (row.State == rsInserted) {
            QStringList cols, marks;
            for (size_t i = 0; i < delta.Fields.size(); ++i) {
                // Null columns are left out of the insert, which lets the database apply its own
                // defaults.
                if (row.Values[i].isNull() || delta.Fields[i].ReadOnly || delta.Fields[i].Kind != fkData)
                    continue;
                cols << quoted(q, delta.Fields[i].Name);
                marks << QStringLiteral("?");
                params.Add({delta.Fields[i].Name, delta.Fields[i].DataType, ptInput, row.Values[i]});
            }
            // The three texts are passed in a single arg call, so a percent sign inside a name is
            // not taken for a placeholder.
            sql = QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(quoted(q, table), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            mustHit = false;
        } else if (row.State == rsDeleted) {
            sql = QStringLiteral("delete from %1").arg(quoted(q, table));
            const QString where = whereClause(row.Values, nullptr, params);
            if (!where.isEmpty())
                sql += QStringLiteral(" where ") + where;
        } else if (row.State == rsOriginal && r + 1 < delta.Rows.size() && delta.Rows[r + 1].State == rsModified) {
            // Steps over the row with the new values, so the loop does not meet it as a change of
            // its own.
            const TPacketRow& now = delta.Rows[++r];
            QStringList sets;
            for (size_t i = 0; i < delta.Fields.size(); ++i) {
                if (same(row.Values[i], now.Values[i]) || delta.Fields[i].ReadOnly || delta.Fields[i].Kind != fkData)
                    continue;
                sets << quoted(q, delta.Fields[i].Name) + QStringLiteral(" = ?");
                params.Add({delta.Fields[i].Name, delta.Fields[i].DataType, ptInput, now.Values[i]});
            }
            // Happens when a row was edited back to its original values, or only in fields that
            // are not written. It counts as processed, so the client can drop it from its log.
            if (sets.isEmpty()) {
                result.Processed = change + 1;
                continue;
            }
            sql = QStringLiteral("update %1 set %2").arg(quoted(q, table), sets.join(QStringLiteral(", ")));
            // Has to follow the set list, because parameters are bound by position. With key id =
            // 5 and amount going from 3 to 4, upWhereKeyOnly gives the parameters 4, 5 and
            // upWhereChanged gives 4, 5, 3.
            const QString where = whereClause(row.Values, &now.Values, params);
            if (!where.isEmpty())
                sql += QStringLiteral(" where ") + where;
        } else {
            continue;
        }
        try {
            // Thrown inside the try block, so a missing table name is recorded for the change and
            // counts towards maxErrors.
            if (table.isEmpty())
                throw KwError(QStringLiteral("Unable to resolve records. Table name not found."));
            const int hit = dataSet_->PSExecuteStatement(sql, params);
            // No row hit means that the compared values no longer match the table, which is how a
            // change made by someone else is noticed. Inserts are exempt.
            if (mustHit && hit == 0)
                throw KwError(QStringLiteral("Record not found or changed by another user"));
        } catch (const KwError& e) {
            ++errors;
            result.Errors.push_back({change, e.message()});
        }
        result.Processed = change + 1;
        // A negative maxErrors means no limit, 0 stops at the first error and 2 at the third.
        // Changes after the stop lie beyond Processed and stay in the client's log.
        if (maxErrors >= 0 && errors > maxErrors)
            break;
    }
    if (errorCount)
        *errorCount = errors;
    return result;
}

QByteArray TDataSetProvider::RowRequest(int requestType)
{
    TClientDataSet& ds = dataSet_->PSDataSet();
    // Value is called for its effect: in browse state it loads a missing blob into the current
    // stored row, where ToPacket then picks it up.
    if (requestType & xrBlobs)
        for (size_t i = 0; i < ds.Fields().size(); ++i)
            if (IsBlobType(ds.Fields()[i].DataType))
                ds.Value(int(i));
    return WriteDataPacket(ds.ToPacket(false));
}

void TDataSetProvider::Execute(const QString& commandText, TParams& params)
{
    if ((Options & poAllowCommandText) && !commandText.isEmpty())
        dataSet_->PSSetCommandText(commandText);
    // Unlike GetRecords, this also passes an empty list on, replacing the parameters from an
    // earlier call.
    dataSet_->PSSetParams(params);
    dataSet_->PSExecute();
    params = dataSet_->PSGetParams();
}

}  // namespace cds
