#include "bank/frame/dealgrid.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "instructions/engine/instrcache.h"

#include <QDate>
#include <QLocale>
#include <QPalette>

#include <charconv>
#include <cmath>
#include <cstring>

namespace bank {

namespace cache = instructions::cache;

QString FundCaption(const QString& FundId)
{
    bool ok = false;
    const int id = FundId.trimmed().toInt(&ok);
    return ok ? cache::FundName(id) : QString();
}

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

namespace {

// A list of thousands of rows formats hundreds of thousands of figures: the digits come from
// std::to_chars, which rounds as Qt does but for exact halves (Qt rounds them away from zero),
// so those and the odd values go through QLocale.
QString Figure(double Value, int Decimals, bool Grouped)
{
    const double twice = std::ldexp(Value, Decimals + 1);
    const bool half = twice == std::trunc(twice) && std::fabs(std::fmod(twice, 2.0)) == 1.0;
    if (!std::isfinite(Value) || std::fabs(Value) >= 1e15 || Decimals < 0 || Decimals > 9 || half) {
        static const QLocale english(QLocale::English);
        return Grouped ? english.toString(Value, 'f', Decimals) : QString::number(Value, 'f', Decimals);
    }
    if (Value == 0)
        Value = 0;  // Qt shows no sign on a negative zero
    char digits[40];
    const auto end = std::to_chars(digits, digits + sizeof digits, Value, std::chars_format::fixed, Decimals).ptr;
    const int len = int(end - digits);
    const int sign = digits[0] == '-' ? 1 : 0;
    const int whole = (Decimals > 0 ? len - Decimals - 1 : len) - sign;
    const int commas = Grouped ? (whole - 1) / 3 : 0;
    QString out(len + commas, Qt::Uninitialized);
    QChar* o = out.data();
    int i = 0;
    if (sign)
        *o++ = QLatin1Char(digits[i++]);
    for (int k = 0; k < whole; ++k) {
        if (commas && k > 0 && (whole - k) % 3 == 0)
            *o++ = QLatin1Char(',');
        *o++ = QLatin1Char(digits[i++]);
    }
    for (; i < len; ++i)
        *o++ = QLatin1Char(digits[i]);
    return out;
}

}  // namespace

QString GroupedNumber(double Value, int Decimals)
{
    return Figure(Value, Decimals, true);
}

QString FixedNumber(double Value, int Decimals)
{
    return Figure(Value, Decimals, false);
}

double NumberOf(const QString& Text)
{
    return TextToDouble(Text);
}

TDealGridModel::TDealGridModel(TKwDataSet* DataSet, QObject* Parent) : TKwDataSetModel(DataSet, Parent)
{
    // A field its Text gives nothing for shows by its kind (money, prices, names).
    SetShowByKind(true);
    const auto forget = [this] {
        for (TColumnKeep& k : kept_)
            k.captions.clear();
    };
    connect(this, &QAbstractItemModel::modelReset, this, forget);
    // An id's name by its kind yields to a column titled as a number.
    connect(this, &QAbstractItemModel::headerDataChanged, this, forget);
}

void TDealGridModel::SetCaptionFields(const QSet<QString>& Fields)
{
    captionFields_ = Fields;
    kept_.clear();
}

TDealGridModel::TColumnKeep& TDealGridModel::Kept(int Column) const
{
    TKwDataSet* ds = DataSet();
    const QString& name = ds->Fields(Column).FieldName();
    if (kept_.size() < size_t(ds->FieldCount()))
        kept_.resize(size_t(ds->FieldCount()));
    TColumnKeep& k = kept_[size_t(Column)];
    // The kept copy holds the field's text, so the same address means the same name.
    if (k.name.constData() != name.constData() || k.name.size() != name.size() || (k.upper.isEmpty() && !name.isEmpty())) {
        k.name = name;
        k.upper = name.toUpper();
        k.caption = captionFields_.contains(k.upper);
        k.captions.clear();
    }
    return k;
}

bool TDealGridModel::Holds(const TFound& Found) const
{
    TKwDataSet* ds = DataSet();
    return Found.column >= 0 && Found.column < ds->FieldCount() &&
           ds->Fields(Found.column).FieldName().constData() == Found.field.constData();
}

int TDealGridModel::ColumnOf(const QString& Field) const
{
    TKwDataSet* ds = DataSet();
    const auto it = columns_.constFind(Field);
    if (it != columns_.constEnd() && Holds(*it))
        return it->column;
    TKwField* f = ds->FindField(Field);
    TFound found;
    if (f) {
        found.column = f->Index();
        found.field = f->FieldName();
    }
    columns_.insert(Field, found);
    return found.column;
}

int TDealGridModel::ColumnOf(QLatin1StringView Field) const
{
    // Kept by the literal's address and text.
    for (const TLiteral& l : literalColumns_)
        if (l.data == Field.data() && l.text.size() == Field.size() &&
            std::memcmp(l.text.constData(), Field.data(), size_t(Field.size())) == 0 && Holds(l.found))
            return l.found.column;
    const QString name(Field);
    const int column = ColumnOf(name);
    if (column >= 0) {
        if (literalColumns_.size() >= 64)
            literalColumns_.clear();
        literalColumns_.push_back({Field.data(), QByteArray(Field.data(), Field.size()), columns_.value(name)});
    }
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

QString TDealGridModel::Raw(int Row, QLatin1StringView Field) const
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
    if (Role == Qt::ForegroundRole && Colour) {
        const QColor c = Colour(Index.row());
        return c.isValid() ? QVariant(c) : TKwDataSetModel::data(Index, Role);
    }
    TColumnKeep& kept = Kept(Index.column());
    const QString& name = kept.upper;
    const bool tick = !TickField.isEmpty() && name.size() == TickField.size() &&
                      name.compare(TickField, Qt::CaseInsensitive) == 0;
    if (tick && Role == Qt::CheckStateRole)
        return IsTicked(Index.row()) ? Qt::Checked : Qt::Unchecked;
    if (tick && Role == Qt::DisplayRole)
        return QString();
    if (Role == Qt::FontRole && Bold && Bold(Index.row(), name)) {
        QFont f;
        f.setBold(true);
        return f;
    }
    if (Role != Qt::DisplayRole || !Text)
        return TKwDataSetModel::data(Index, Role);
    // A caption is looked up by the stored bytes, before any text is made of them.
    QByteArrayView bytes;
    const bool byValue = kept.caption && ds->StoredBytesAt(Index.row(), Index.column(), bytes);
    if (byValue)
        if (const auto it = kept.captions.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
            it != kept.captions.constEnd())
            return *it;
    const std::optional<QString> shown = Text(Index.row(), name, ds->TextAt(Index.row(), Index.column()));
    if (shown) {
        if (byValue)
            kept.captions.insert(bytes.toByteArray(), *shown);
        return *shown;
    }
    QVariant byKind = TKwDataSetModel::data(Index, Role);
    // A caption the field's kind gives (an id's name) is kept as well; a value the delegate
    // formats itself is not.
    if (byValue && byKind.metaType().id() == QMetaType::QString && ShowsByValueAlone(Index.column()))
        kept.captions.insert(bytes.toByteArray(), byKind.toString());
    return byKind;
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
    while (Ticked.size() <= Row)
        Ticked << false;
    Ticked[Row] = On;
    TKwDataSet* ds = DataSet();
    TKwField* f = ds ? ds->FindField(TickField) : nullptr;
    if (f)
        emit dataChanged(index(Row, f->Index()), index(Row, f->Index()), {Qt::CheckStateRole});
}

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

QString IntDateText(const QString& Value)
{
    const QString v = Value.trimmed();
    if (v.size() != 8 || v == QLatin1String("00000000"))
        return QString();
    // Eight digits of a year from 1000 on read and show without the format parser (a list
    // shows tens of thousands of dates); the shown text is the same digits.
    int digits[8];
    bool plain = true;
    for (int i = 0; i < 8 && plain; ++i) {
        const char16_t c = v[i].unicode();
        plain = c >= u'0' && c <= u'9';
        digits[i] = c - u'0';
    }
    if (plain && digits[0] > 0) {
        const int y = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
        if (!QDate::isValid(y, digits[4] * 10 + digits[5], digits[6] * 10 + digits[7]))
            return QString();
        QString out(10, Qt::Uninitialized);
        QChar* o = out.data();
        for (int i = 0; i < 8; ++i) {
            if (i == 4 || i == 6)
                *o++ = QLatin1Char('-');
            *o++ = v[i];
        }
        return out;
    }
    const QDate d = QDate::fromString(v, QStringLiteral("yyyyMMdd"));
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

}  // namespace bank
