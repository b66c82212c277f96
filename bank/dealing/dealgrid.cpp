/*
 * Turns stored codes into display texts and paints grid cells from them. The caption functions
 * look an id up in the reference cache or a memory store and give an empty text when nothing is
 * found. TDealGridModel lays hooks (Text, Colour, Bold, OnTick) over the dataset model: data()
 * asks the hooks first and falls back to the base class. It keeps field positions, upper-case
 * names and captions between calls, since painting asks for them constantly.
 */
#include "bank/dealing/dealgrid.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "instructions/engine/instrcache.h"

#include <QLocale>
#include <QPalette>

namespace bank {

namespace cache = instructions::cache;

QString FundCaption(const QString& FundId)
{
    bool ok = false;
    const int id = FundId.trimmed().toInt(&ok);
    return ok ? cache::FundName(id) : QString();
}

// Prefers the full name and falls back to the short one when the full name is blank; an id that is
// no number or is unknown gives an empty text.
QString FundFullCaption(const QString& FundId)
{
    bool ok = false;
    const int id = FundId.trimmed().toInt(&ok);
    const RFundinfo* f = ok ? cache::Fund(id) : nullptr;
    if (!f)
        return QString();
    const QString full = cache::Text(f->FullName).trimmed();
    return full.isEmpty() ? cache::Text(f->FundName) : full;
}

QString FundCurrency(int FundId)
{
    const RFundinfo* f = cache::Fund(FundId);
    return f ? cache::Text(f->Currency).trimmed() : QString();
}

QString CombiUnitCaption(const QString& CombiId)
{
    bool ok = false;
    const int id = CombiId.trimmed().toInt(&ok);
    const RCombi* c = ok ? cache::Combi(id) : nullptr;
    if (!c)
        return QString();
    // The unit only carries its asset's id, so the name takes a second lookup, and either one may
    // come back empty.
    TMemStoreRef<IAsset> assets("Asset");
    const RAsset* a = assets.get() ? assets->GetAsset(c->AssetId) : nullptr;
    return a ? cache::Text(a->AssetName) : QString();
}

QString StockReportCode(const QString& InterCode)
{
    const RStockinfo* s = InterCode.trimmed().isEmpty() ? nullptr : cache::Stock(InterCode.trimmed());
    return s ? cache::Text(s->ReportCode) : QString();
}

QString StockCaption(const QString& InterCode)
{
    const RStockinfo* s = InterCode.trimmed().isEmpty() ? nullptr : cache::Stock(InterCode.trimmed());
    return s ? cache::Text(s->Name) : QString();
}

QString DirectionCaption(const QString& Market, const QString& Direction)
{
    const REntrustDirection* d = cache::Direction(Market, Direction.trimmed());
    return d ? cache::Text(d->Name) : QString();
}

QString RivalCaption(const QString& RivalNo)
{
    bool ok = false;
    const int no = RivalNo.trimmed().toInt(&ok);
    if (!ok)
        return QString();
    TMemStoreRef<ITradeRival> rivals("TradeRival");
    const RTradeRival* r = rivals.get() ? rivals->GetRival(no) : nullptr;
    return r ? cache::Text(r->Name) : QString();
}

QString GroupedNumber(double Value, int Decimals)
{
    static const QLocale english(QLocale::English);
    return english.toString(Value, 'f', Decimals);
}

TDealGridModel::TDealGridModel(TKwDataSet* DataSet, QObject* Parent) : TKwDataSetModel(DataSet, Parent)
{
    // Captions are kept by value, so they are dropped on a reset; otherwise a renamed fund would
    // keep its old text after a reload.
    connect(this, &QAbstractItemModel::modelReset, this, [this] { captions_.clear(); });
}

// Keeps the upper-case name per column and renews it when the field at that position changes, as
// after another query. The reference points into a vector that may grow at the next call, so
// callers should copy it, as data() does.
const QString& TDealGridModel::UpperName(int Column) const
{
    const QString& name = DataSet()->Fields(Column).FieldName();
    if (upperNames_.size() <= size_t(Column))
        upperNames_.resize(size_t(Column) + 1);
    auto& kept = upperNames_[size_t(Column)];
    if (kept.first != name || (kept.second.isEmpty() && !name.isEmpty()))
        kept = {name, name.toUpper()};
    return kept.second;
}

int TDealGridModel::ColumnOf(const QString& Field) const
{
    TKwDataSet* ds = DataSet();
    const auto it = columns_.constFind(Field);
    // A remembered position counts only while that column still bears the name, because a reopened
    // query may order its fields differently.
    if (it != columns_.constEnd() && *it < ds->FieldCount() &&
        ds->Fields(*it).FieldName().compare(Field, Qt::CaseInsensitive) == 0)
        return *it;
    TKwField* f = ds->FindField(Field);
    const int column = f ? f->Index() : -1;
    columns_.insert(Field, column);
    return column;
}

QString TDealGridModel::Raw(int Row, const QString& Field) const
{
    TKwDataSet* ds = DataSet();
    if (!ds)
        return QString();
    const int column = ColumnOf(Field);
    return column >= 0 && Row >= 0 && Row < ds->RecordCount() ? ds->TextAt(Row, column) : QString();
}

QVariant TDealGridModel::data(const QModelIndex& Index, int Role) const
{
    TKwDataSet* ds = DataSet();
    if (!Index.isValid() || !ds || Index.column() >= ds->FieldCount())
        return TKwDataSetModel::data(Index, Role);
    // An invalid colour means "no opinion" and leaves the row to the base class.
    if (Role == Qt::ForegroundRole && Colour) {
        const QColor c = Colour(Index.row());
        return c.isValid() ? QVariant(c) : TKwDataSetModel::data(Index, Role);
    }
    const QString name = UpperName(Index.column());
    const bool tick = !TickField.isEmpty() && name.compare(TickField, Qt::CaseInsensitive) == 0;
    if (tick && Role == Qt::CheckStateRole)
        return IsTicked(Index.row()) ? Qt::Checked : Qt::Unchecked;
    // The tick column shows its box alone, without the stored flag beside it.
    if (tick && Role == Qt::DisplayRole)
        return QString();
    if (Role == Qt::FontRole && Bold && Bold(Index.row(), name)) {
        QFont f;
        f.setBold(true);
        return f;
    }
    if (Role != Qt::DisplayRole || !Text)
        return TKwDataSetModel::data(Index, Role);
    const QString raw = ds->TextAt(Index.row(), Index.column());
    const bool byValue = CaptionFields.contains(name);
    // The field name belongs in the key: 12 as a fund and 12 as an operator, L_FUND_ID|12 and
    // L_OPERATOR_NO|12, have different captions.
    const QString key = byValue ? name + QLatin1Char('|') + raw : QString();
    if (byValue)
        if (const auto it = captions_.constFind(key); it != captions_.constEnd())
            return *it;
    // Without a text from the hook the base class answers, and nothing is kept for that value.
    const std::optional<QString> shown = Text(Index.row(), name, raw);
    if (byValue && shown)
        captions_.insert(key, *shown);
    return shown ? QVariant(*shown) : TKwDataSetModel::data(Index, Role);
}

Qt::ItemFlags TDealGridModel::flags(const QModelIndex& Index) const
{
    Qt::ItemFlags f = TKwDataSetModel::flags(Index);
    TKwDataSet* ds = DataSet();
    if (Index.isValid() && ds && !TickField.isEmpty() && Index.column() < ds->FieldCount() &&
        ds->Fields(Index.column()).FieldName().compare(TickField, Qt::CaseInsensitive) == 0)
        f |= Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    return f;
}

// The tick is stored before OnTick runs, so the hook already finds the new state in Ticked.
bool TDealGridModel::setData(const QModelIndex& Index, const QVariant& Value, int Role)
{
    if (Role != Qt::CheckStateRole || TickField.isEmpty() || !(flags(Index) & Qt::ItemIsUserCheckable))
        return TKwDataSetModel::setData(Index, Value, Role);
    const bool on = Value.toInt() == Qt::Checked;
    SetTick(Index.row(), on);
    if (OnTick)
        OnTick(Index.row(), on);
    return true;
}

void TDealGridModel::SetTick(int Row, bool On)
{
    if (Row < 0)
        return;
    // Ticked grows on demand: with 3 entries, a tick on row 5 adds three unticked ones to reach
    // size 6.
    while (Ticked.size() <= Row)
        Ticked << false;
    Ticked[Row] = On;
    TKwDataSet* ds = DataSet();
    TKwField* f = ds ? ds->FindField(TickField) : nullptr;
    if (f)
        emit dataChanged(index(Row, f->Index()), index(Row, f->Index()), {Qt::CheckStateRole});
}

// Selected rows get their own text colour as background with white text, so the status colour
// stays recognisable under the selection.
void TRowColourDelegate::initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const
{
    QStyledItemDelegate::initStyleOption(Option, Index);
    if (!(Option->state & QStyle::State_Selected))
        return;
    const QVariant fg = Index.data(Qt::ForegroundRole);
    if (fg.canConvert<QColor>() && fg.value<QColor>().isValid())
        Option->palette.setColor(QPalette::Highlight, fg.value<QColor>());
    Option->palette.setColor(QPalette::HighlightedText, Qt::white);
}

}  // namespace bank
