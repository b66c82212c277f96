/*
 * Presents an open dataset to Qt views as a table without holding any rows itself. The dataset's
 * signals become the matching model signals, so every insert, removal or move is announced in
 * begin/end pairs around the dataset's own change. A displayed cell takes the text set for its
 * field first, then the text of its kind, then a plain format of the stored value. Titles and
 * texts are keyed by lower-case field name, while the kinds are cached by column and dropped
 * whenever the dataset changes. Sorting goes back to the dataset as an index.
 */
#include "framework/data/query/kwdatasetmodel.h"

#include "framework/data/common/fieldtext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"

#include <QLocale>

#include <typeinfo>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

// The dataset is not owned: ds_ is a QPointer that turns null when the dataset is deleted, which
// is why the methods test it first.
TKwDataSetModel::TKwDataSetModel(TKwDataSet* dataSet, QObject* parent) : QAbstractTableModel(parent), ds_(dataSet)
{
    connect(ds_, &TKwDataSet::DataSetChanged, this, [this] {
        // Titles waiting by column are bound before the reset, so the header the view reads
        // afterwards already finds them.
        BindPendingTitles();
        // BindKinds compares only the number of fields, so a reopen with as many but different
        // fields would keep the old kinds without this.
        kinds_.Clear();
        beginResetModel();
        endResetModel();
    });
    connect(ds_, &TKwDataSet::RowChanged, this, [this](int row) {
        // The whole row is announced, not one cell: a price, direction or price type text also
        // reads other fields of its row.
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    // Row-level changes keep the view's selection and scroll position.
    connect(ds_, &TKwDataSet::RowInserting, this, [this](int row) { beginInsertRows(QModelIndex(), row, row); });
    connect(ds_, &TKwDataSet::RowInserted, this, [this](int) { endInsertRows(); });
    connect(ds_, &TKwDataSet::RowRemoving, this, [this](int row) { beginRemoveRows(QModelIndex(), row, row); });
    connect(ds_, &TKwDataSet::RowRemoved, this, [this](int) { endRemoveRows(); });
    connect(ds_, &TKwDataSet::RowMoving, this, [this](int from, int to) {
        // Qt wants the row before which the moved one lands, counted before the move: 2 to 5
        // passes 6, 5 to 2 passes 2. A move onto itself makes beginMoveRows return false.
        moving_ = beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    });
    connect(ds_, &TKwDataSet::RowMoved, this, [this](int) {
        // endMoveRows may only follow a beginMoveRows that returned true; exchange also clears the
        // flag for the next move. A refused move falls back to a reset.
        if (std::exchange(moving_, false)) {
            endMoveRows();
        } else {
            beginResetModel();
            endResetModel();
        }
    });
}

int TKwDataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !ds_ ? 0 : ds_->RecordCount();
}

int TKwDataSetModel::columnCount(const QModelIndex& parent) const
{
    // A closed dataset can still list persistent fields, so FieldCount alone would give a grid
    // columns before there is data.
    return parent.isValid() || !ds_ || !ds_->Active() ? 0 : ds_->FieldCount();
}

QVariant TKwDataSetModel::data(const QModelIndex& index, int role) const
{
    if (!ds_ || !index.isValid())
        return QVariant();
    // The text judged here comes through index.data, so a subclass's own data() decides it. That
    // call asks for the display role and so does not come back to this branch.
    if (role == Qt::TextAlignmentRole) {
        if (index.column() >= ds_->FieldCount())
            return QVariant();
        // Figures line up on their last digit; a number field shown as a name or a "label:value"
        // text (a descendant's display text) reads from its start.
        const bool figure = kwfield::IsNumeric(ds_->Fields(index.column()).DataType()) &&
                            IsFigureText(index.data(Qt::DisplayRole).toString());
        return int((figure ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    try {
        const QVariant v = ds_->ValueAt(index.row(), index.column());
        if (role == Qt::DisplayRole) {
            // The empty test spares a lower-casing and lookup per cell when no texts are set. A
            // text found here is final, even an empty one.
            if (!texts_.isEmpty() && index.column() < ds_->FieldCount())
                if (const auto it = texts_.constFind(ds_->Fields(index.column()).FieldName().toLower());
                    it != texts_.constEnd())
                    return (*it)(index.row(), v);
            // Null and empty differ: null means the kind has nothing to say and the plain format
            // follows, while an empty text leaves the cell blank.
            const QString shown = KindShownText(index.row(), index.column(), v);
            if (!shown.isNull())
                return shown;
            switch (v.metaType().id()) {
            case QMetaType::QDateTime:
                return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            case QMetaType::Int:
            case QMetaType::LongLong:
                // Ids, codes and dates as stored: the delegate would group them by the locale.
                return QString::number(v.toLongLong());
            case QMetaType::Double: {
                // All the digits a figure needs and never an exponent: 1557900, not 1.5579e+06.
                // std::to_chars gives Qt's shortest digits below 1e15 (a list shows hundreds of
                // thousands of figures); a negative zero shows as 0, as Qt shows it.
                const double d = v.toDouble();
                if (std::fabs(d) < 1e15) {
                    char digits[48];
                    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, d == 0 ? 0.0 : d,
                                                         std::chars_format::fixed);
                    // A tiny value such as 1e-60 needs more than 48 characters without an
                    // exponent; to_chars then reports an error and QLocale below formats it.
                    if (ec == std::errc())
                        return QString::fromLatin1(digits, end - digits);
                }
                return QLocale::c().toString(d, 'f', QLocale::FloatingPointShortest);
            }
            default:
                break;
            }
        }
        return v;
    } catch (const KwError&) {
        // A value that does not convert shows empty rather than taking the grid down.
        return QVariant();
    }
}

void TKwDataSetModel::SetFieldShownText(const QString& fieldName, TShownText text)
{
    texts_.insert(fieldName.toLower(), std::move(text));
    // With no rows or no columns there is no valid corner index to announce.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

QVariant TKwDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !ds_)
        return QVariant();
    if (orientation == Qt::Horizontal) {
        // Checked against FieldCount rather than columnCount, so the titles of a closed dataset's
        // persistent fields can be read too.
        if (section < 0 || section >= ds_->FieldCount())
            return QVariant();
        const QString& name = ds_->Fields(section).FieldName();
        const auto it = titles_.constFind(name.toLower());
        if (it != titles_.constEnd())
            return *it;
        // The desks' caption, unless a titled column already shows it (a code beside its name).
        const QString caption = StandardFieldCaption(name);
        return caption.isEmpty() || std::find(titles_.cbegin(), titles_.cend(), caption) != titles_.cend() ? name : caption;
    }
    return section + 1;
}

bool TKwDataSetModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (!ds_ || orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole) || section < 0)
        return false;
    // A closed dataset lists its persistent fields: those take the title by name at once.
    if (section < ds_->FieldCount()) {
        const QString key = ds_->Fields(section).FieldName().toLower(), title = value.toString();
        const auto kept = titles_.constFind(key);
        // The same title again changes nothing: each change has the header measure every title.
        const bool same = kept != titles_.constEnd() && *kept == title;
        titles_.insert(key, title);
        // A title still waiting for this column is older; left in place, it would overwrite this
        // one at the next open.
        pendingTitles_.remove(section);
        if (!same && section < columnCount())
            emit headerDataChanged(orientation, section, section);
        return true;
    }
    if (ds_->Active())
        return false;
    // Only a closed dataset gets here, with a column it has no field for yet. A later title for
    // the same column replaces the earlier one.
    pendingTitles_.insert(section, value.toString());
    return true;
}

void TKwDataSetModel::SetFieldTitle(const QString& fieldName, const QString& title)
{
    titles_.insert(fieldName.toLower(), title);
    if (!ds_)
        return;
    for (int i = 0; i < columnCount(); ++i)
        if (ds_->Fields(i).FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            emit headerDataChanged(Qt::Horizontal, i, i);
}

void TKwDataSetModel::BindPendingTitles()
{
    if (!ds_ || !ds_->Active() || pendingTitles_.isEmpty())
        return;
    // A title whose column lies past the last field stays waiting, for an open that brings more
    // fields.
    for (auto it = pendingTitles_.begin(); it != pendingTitles_.end();) {
        if (it.key() < ds_->FieldCount()) {
            titles_.insert(ds_->Fields(it.key()).FieldName().toLower(), it.value());
            it = pendingTitles_.erase(it);
        } else {
            ++it;
        }
    }
}

void TKwDataSetModel::sort(int column, Qt::SortOrder order)
{
    // Qt passes column -1 for "no sort column"; the current order then stays.
    if (!ds_ || !ds_->Active() || column < 0 || column >= ds_->FieldCount())
        return;
    const QString field = ds_->Fields(column).FieldName();
    const QString name = QString::fromLatin1(kSortIndexName);
    // The field is always the index's key; a descending sort names it again as the descending
    // field.
    ds_->AddIndex(name, field, 0, order == Qt::DescendingOrder ? field : QString());
    ds_->SetIndexName(name);  // the dataset announces the new order
}

void TKwDataSetModel::BindKinds() const
{
    if (kinds_.Shows.size() == size_t(ds_->FieldCount()))
        return;
    kinds_.Clear();
    for (int i = 0; i < ds_->FieldCount(); ++i)
        kinds_.Add(ds_->Fields(i).FieldName());
}

// False also for a column that does not exist or with no dataset, so a caller never takes such a
// text as fixed by its value.
bool TKwDataSetModel::ShowsByValueAlone(int column) const
{
    if (!ds_ || column < 0 || column >= ds_->FieldCount())
        return false;
    BindKinds();
    const TFieldShow show = kinds_.Shows[size_t(column)];
    return show != TFieldShow::Price && show != TFieldShow::Direction && show != TFieldShow::PriceType;
}

QString TKwDataSetModel::KindRowText(int row, int field) const
{
    // A field the dataset lacks (-1) reads as empty text, so the name and decimals lookups still
    // get an argument.
    return field < 0 ? QString() : ds_->ValueAt(row, field).toString().trimmed();
}

// A null text: the field shows as the model always showed it.
QString TKwDataSetModel::KindShownText(int row, int column, const QVariant& v) const
{
    // typeid of *this gives the object's real class, so with byKind_ at -1 a subclass falls out
    // here until SetShowByKind(true).
    if (byKind_ == 0 || (byKind_ < 0 && typeid(*this) != typeid(TKwDataSetModel)))
        return QString();
    BindKinds();
    if (size_t(column) >= kinds_.Shows.size() || v.isNull())
        return QString();
    const TFieldShow show = kinds_.Shows[size_t(column)];
    if (show == TFieldShow::Plain)
        return QString();
    const bool number = v.metaType().id() != QMetaType::QString;
    const auto whole = [&v] { return v.toLongLong(); };
    // A code without a known name shows as itself, trimmed, rather than as a blank.
    const auto nameOr = [&v](const QString& name) { return name.isEmpty() ? v.toString().trimmed() : name; };
    // A column titled as a number ("账户编号") shows the id itself.
    if (show == TFieldShow::Fund || show == TFieldShow::Asset || show == TFieldShow::Combi || show == TFieldShow::Operator) {
        // The title is the one the header shows, so renaming a column can switch its cells between
        // ids and names.
        const QString title = headerData(column, Qt::Horizontal).toString();
        // Under "账户编号" an id 1024 stays 1024, as null sends data() on to the stored digits.
        // Operator 0 shows blank under any title.
        if (title.endsWith(u"号") || title.endsWith(u"代码") || title.endsWith(u"ID", Qt::CaseInsensitive))
            return whole() == 0 && show == TFieldShow::Operator ? QStringLiteral("") : QString();
    }
    // With no default label, a compiler that checks enum switches can point out a kind added
    // without a case.
    switch (show) {
    case TFieldShow::Money:
    case TFieldShow::Amount:
        return number ? FigureShownText(show, v.toDouble()) : QString();
    case TFieldShow::Price:
        // A price of nought is one nobody has given: it reads empty, as a quote not yet in.
        if (number && v.toDouble() == 0 && NoughtIsNoPrice(ds_->Fields(column).FieldName()))
            return QStringLiteral("");
        // Decimals depend on the row's security, so equal prices in two rows can show different
        // digits. A price held as text keeps its stored form.
        return number ? FigureShownText(show, v.toDouble(),
                                        RowPriceDecimals(KindRowText(row, kinds_.InterCode), KindRowText(row, kinds_.Market),
                                                         KindRowText(row, kinds_.ReportCode)))
                      : QString();
    case TFieldShow::Date: {
        // Never null here: a null text would show the stored digits again.
        const QString day = FormatIntDayText(number ? QString::number(whole()) : v.toString());
        return day.isNull() ? QStringLiteral("") : day;
    }
    case TFieldShow::Time:
        // Only zero is blanked; any other time returns null and shows as stored.
        return whole() == 0 ? QStringLiteral("") : QString();
    case TFieldShow::Fund:
        return number ? nameOr(FundName(int(whole()))) : QString();
    case TFieldShow::Asset:
        return number ? nameOr(AssetName(int(whole()))) : QString();
    case TFieldShow::Combi:
        return number ? nameOr(CombiName(int(whole()))) : QString();
    case TFieldShow::Operator:
        if (!number)
            return QString();
        return whole() == 0 ? QStringLiteral("") : nameOr(OperatorName(int(whole())));
    case TFieldShow::Market:
        return nameOr(MarketName(v.toString().trimmed()));
    case TFieldShow::Direction:
        // The same code can name different directions by market, so the row's market goes into the
        // lookup.
        return nameOr(DirectionName(KindRowText(row, kinds_.Market), v.toString().trimmed()));
    case TFieldShow::PriceType:
        return nameOr(
            PriceTypeName(KindRowText(row, kinds_.Market), KindRowText(row, kinds_.Direction), v.toString().trimmed()));
    case TFieldShow::EntrustStatus:
        return nameOr(DictionaryName(kEntrustStatusDictionary, v.toString().trimmed()));
    case TFieldShow::Plain:
        break;
    }
    return QString();
}
