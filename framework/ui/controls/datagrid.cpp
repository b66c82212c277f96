#include "framework/ui/controls/datagrid.h"

#include "framework/data/common/fieldtext.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/controls/ehlibkw.h"

#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QPalette>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <type_traits>
#include <utility>

TDataGridModel::TDataGridModel(TKwDataSet* DataSet, QObject* Parent) : TKwDataSetModel(DataSet, Parent)
{
    // A field its Text gives nothing for shows by its kind (money, prices, names).
    SetShowByKind(true);
    const auto forget = [this] {
        for (TColumnKeep& k : kept_) {
            k.captions.clear();
            k.hasLast = false;
        }
    };
    connect(this, &QAbstractItemModel::modelReset, this, forget);
    // An id's name by its kind yields to a column titled as a number.
    connect(this, &QAbstractItemModel::headerDataChanged, this, forget);
}

void TDataGridModel::SetCaptionFields(const QSet<QString>& Fields)
{
    captionFields_ = Fields;
    kept_.clear();
}

TDataGridModel::TColumnKeep& TDataGridModel::Kept(int Column) const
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
        k.hasLast = false;
    }
    return k;
}

bool TDataGridModel::Holds(const TFound& Found) const
{
    TKwDataSet* ds = DataSet();
    return Found.column >= 0 && Found.column < ds->FieldCount() &&
           ds->Fields(Found.column).FieldName().constData() == Found.field.constData();
}

int TDataGridModel::ColumnOf(const QString& Field) const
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

int TDataGridModel::ColumnOf(QLatin1StringView Field) const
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

QString TDataGridModel::Raw(int Row, const QString& Field) const
{
    TKwDataSet* ds = DataSet();
    if (!ds)
        return QString();
    const int column = ColumnOf(Field);
    return column >= 0 && Row >= 0 && Row < ds->RecordCount() ? ds->TextAt(Row, column) : QString();
}

QString TDataGridModel::Raw(int Row, QLatin1StringView Field) const
{
    TKwDataSet* ds = DataSet();
    if (!ds)
        return QString();
    const int column = ColumnOf(Field);
    return column >= 0 && Row >= 0 && Row < ds->RecordCount() ? ds->TextAt(Row, column) : QString();
}

QVariant TDataGridModel::data(const QModelIndex& Index, int Role) const
{
    TKwDataSet* ds = DataSet();
    if (!Index.isValid() || !ds || Index.column() >= ds->FieldCount())
        return TKwDataSetModel::data(Index, Role);
    if (Role == Qt::ForegroundRole && !CellColour && Colour) {
        const QColor c = Colour(Index.row());
        return c.isValid() ? QVariant(c) : TKwDataSetModel::data(Index, Role);
    }
    TColumnKeep& kept = Kept(Index.column());
    const QString& name = kept.upper;
    if (Role == Qt::ForegroundRole && CellColour) {
        QColor c = CellColour(Index.row(), name);
        if (!c.isValid() && Colour)
            c = Colour(Index.row());
        return c.isValid() ? QVariant(c) : TKwDataSetModel::data(Index, Role);
    }
    if (Role == Qt::BackgroundRole && Background) {
        const QColor c = Background(Index.row(), name);
        return c.isValid() ? QVariant(c) : TKwDataSetModel::data(Index, Role);
    }
    if (Role == Qt::TextAlignmentRole && Alignment)
        if (const Qt::Alignment a = Alignment(Index.row(), name))
            return int(a);
    const TColumnShow* show = columnShows_.isEmpty() ? nullptr : ShowOf(name);
    if (Role == Qt::TextAlignmentRole && show && show->align) {
        Qt::Alignment a = show->align;
        if (!(a & Qt::AlignVertical_Mask))
            a |= Qt::AlignVCenter;
        return int(a);
    }
    if (Role == Qt::EditRole && EditValue)
        if (QVariant v = EditValue(Index.row(), name); v.isValid())
            return v;
    // What the user edits is what he sees.
    if (Role == Qt::EditRole && Editable && Editable(Index.row(), name))
        return data(Index, Qt::DisplayRole);
    const bool tick = !TickField.isEmpty() && name.size() == TickField.size() &&
                      name.compare(TickField, Qt::CaseInsensitive) == 0;
    if (tick && Role == Qt::CheckStateRole)
        return IsTicked(Index.row()) ? Qt::Checked : Qt::Unchecked;
    if (tick && Role == Qt::DisplayRole)
        return QString();
    // A check column of stored flags: the box, no text.
    if (!tick && show && show->check) {
        if (Role == Qt::CheckStateRole) {
            const QString v = ds->TextAt(Index.row(), Index.column()).trimmed();
            return v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ? Qt::Checked
                                                                                                         : Qt::Unchecked;
        }
        if (Role == Qt::DisplayRole)
            return QString();
    }
    if (Role == Qt::ToolTipRole && Hint)
        return Hint(Index.row(), name);
    if (Role == Qt::DecorationRole && Decoration)
        if (QVariant v = Decoration(Index.row(), name); v.isValid())
            return v;
    if (Role == Qt::FontRole && Bold && Bold(Index.row(), name)) {
        QFont f;
        f.setBold(true);
        return f;
    }
    if (Role != Qt::DisplayRole)
        return TKwDataSetModel::data(Index, Role);
    if (StoredText && !kept.caption)
        if (std::optional<QString> own = StoredText(Index.row(), Index.column(), name))
            return *own;
    if (!Text) {
        const std::optional<QString> shown = columnShows_.isEmpty()
                                                 ? std::nullopt
                                                 : TableText(name, ds->ValueAt(Index.row(), Index.column()));
        return shown ? QVariant(*shown) : TKwDataSetModel::data(Index, Role);
    }
    // A caption is looked up by the stored bytes, before any text is made of them.
    QByteArrayView bytes;
    const bool byValue = kept.caption && ds->StoredBytesAt(Index.row(), Index.column(), bytes);
    if (byValue) {
        if (kept.hasLast && bytes == QByteArrayView(kept.lastBytes))
            return kept.lastText;
        if (const auto it = kept.captions.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
            it != kept.captions.constEnd()) {
            kept.lastBytes = it.key();
            kept.lastText = *it;
            kept.hasLast = true;
            return *it;
        }
    }
    std::optional<QString> shown = Text(Index.row(), name, ds->TextAt(Index.row(), Index.column()));
    if (!shown && !columnShows_.isEmpty())
        shown = TableText(name, ds->ValueAt(Index.row(), Index.column()));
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

Qt::ItemFlags TDataGridModel::flags(const QModelIndex& Index) const
{
    Qt::ItemFlags f = TKwDataSetModel::flags(Index);
    TKwDataSet* ds = DataSet();
    if (!Index.isValid() || !ds || Index.column() >= ds->FieldCount())
        return f;
    if (!TickField.isEmpty() && (!TickStored || OnTick) &&
        ds->Fields(Index.column()).FieldName().compare(TickField, Qt::CaseInsensitive) == 0 &&
        (!Tickable || Tickable(Index.row())))
        f |= Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    if (Editable && Editable(Index.row(), Kept(Index.column()).upper))
        f |= Qt::ItemIsEditable;
    return f;
}

bool TDataGridModel::setData(const QModelIndex& Index, const QVariant& Value, int Role)
{
    if (Role == Qt::EditRole && Store && (flags(Index) & Qt::ItemIsEditable))
        return Store(Index.row(), Kept(Index.column()).upper, Value);
    if (Role != Qt::CheckStateRole || TickField.isEmpty() || !(flags(Index) & Qt::ItemIsUserCheckable))
        return TKwDataSetModel::setData(Index, Value, Role);
    const bool on = Value.toInt() == Qt::Checked;
    SetTick(Index.row(), on);
    if (OnTick)
        OnTick(Index.row(), on);
    return true;
}

bool TDataGridModel::IsTicked(int Row) const
{
    if (!TickStored)
        return Row >= 0 && Row < Ticked.size() && Ticked[Row];
    TKwDataSet* ds = DataSet();
    if (TickedOf)
        return ds && Row >= 0 && Row < ds->RecordCount() && TickedOf(Row);
    TKwField* f = ds ? ds->FindField(TickField) : nullptr;
    return f && Row >= 0 && Row < ds->RecordCount() && ds->ValueAt(Row, f->Index()).toBool();
}

void TDataGridModel::SetTick(int Row, bool On)
{
    if (Row < 0 || TickStored)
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

void TDataGridModel::SetColumns(std::span<const TDataGridColumn> Columns)
{
    columnShows_.clear();
    for (const TDataGridColumn& c : Columns)
        if ((c.format && *c.format) || c.dictionary || c.align || c.names != TColumnNames::None || c.check)
            columnShows_.insert(QString::fromUtf8(c.field).toUpper(),
                                {QString::fromLatin1(c.format ? c.format : ""), c.dictionary, c.align, c.names, c.check});
    beginResetModel();
    endResetModel();
}

const TDataGridModel::TColumnShow* TDataGridModel::ShowOf(const QString& Field) const
{
    const auto it = columnShows_.constFind(Field);
    return it == columnShows_.constEnd() ? nullptr : &*it;
}

namespace {

QString NameOf(TColumnNames Names, const QString& Code)
{
    QString name;
    bool ok = false;
    switch (Names) {
    case TColumnNames::None:
        return Code;
    case TColumnNames::Fund:
        if (const int id = Code.toInt(&ok); ok)
            name = FundName(id);
        break;
    case TColumnNames::Asset:
        if (const int id = Code.toInt(&ok); ok)
            name = AssetName(id);
        break;
    case TColumnNames::Combi:
        if (const int id = Code.toInt(&ok); ok)
            name = CombiName(id);
        break;
    case TColumnNames::Operator:
        if (const int id = Code.toInt(&ok); ok)
            name = OperatorName(id);
        break;
    case TColumnNames::Market:
        name = MarketName(Code);
        break;
    case TColumnNames::Stock:
        name = StockName(Code);
        break;
    }
    return name.isEmpty() ? Code : name;
}

}  // namespace

std::optional<QString> TDataGridModel::TableText(const QString& Field, const QVariant& Value) const
{
    const auto it = columnShows_.constFind(Field);
    if (it == columnShows_.constEnd() || (it->format.isEmpty() && !it->dictionary && it->names == TColumnNames::None))
        return std::nullopt;
    // An empty cell stays empty: no "0" for a figure never given.
    if (Value.isNull() || Value.toString().isEmpty())
        return QString();
    if (it->names != TColumnNames::None)
        return NameOf(it->names, Value.toString().trimmed());
    if (it->dictionary) {
        const QString code = Value.toString().trimmed();
        const QString caption = DictionaryName(it->dictionary, code);
        return caption.isEmpty() ? code : caption;
    }
    bool number = false;
    const double v = Value.toDouble(&number);
    // A price of nought is one nobody has given, whatever picture the column draws prices in.
    if (number && v == 0 && BlankNoughtPrices && NoughtIsNoPrice(Field))
        return QString();
    return number ? FormatFloatMask(v, it->format) : Value.toString();
}

namespace {

// The width a column's title is drawn whole in, as the header measures it, but with room for the
// sort arrow only on the column that shows one: the header keeps that room on every title, which
// made a two-character title half as wide again as its designed width.
int TitleWidth(const QHeaderView* Header, int Column)
{
    QAbstractItemModel* model = Header->model();
    if (!model || Header->isSectionHidden(Column))
        return 0;
    const Qt::Orientation across = Header->orientation();
    const QVariant hint = model->headerData(Column, across, Qt::SizeHintRole);
    QSize size;
    if (hint.isValid()) {
        size = qvariant_cast<QSize>(hint);
    } else {
        QStyleOptionHeader opt;
        opt.initFrom(Header);
        opt.orientation = across;
        opt.section = Column;
        opt.text = model->headerData(Column, across, Qt::DisplayRole).toString();
        opt.icon = qvariant_cast<QIcon>(model->headerData(Column, across, Qt::DecorationRole));
        // A highlighted title is drawn bold.
        const QVariant face = model->headerData(Column, across, Qt::FontRole);
        QFont font = face.canConvert<QFont>() ? qvariant_cast<QFont>(face) : Header->font();
        font.setBold(true);
        opt.fontMetrics = QFontMetrics(font);
        if (Header->isSortIndicatorShown() && Header->sortIndicatorSection() == Column)
            opt.sortIndicator = QStyleOptionHeader::SortDown;
        size = Header->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), Header);
    }
    const int need = across == Qt::Horizontal ? size.width() : size.height();
    return std::clamp(need, Header->minimumSectionSize(),
                      std::max(Header->minimumSectionSize(), Header->maximumSectionSize()));
}

}  // namespace

namespace {

// The table a grid was installed or arranged with, kept on the grid: hidden columns and widths
// belong to the fields, and a reopen may bring them in another order.
class TColumnPlacer : public QObject {
public:
    static constexpr const char* kName = "kwColumnPlacer";
    TColumnPlacer(QTableView* Grid) : QObject(Grid), grid_(Grid) { setObjectName(QLatin1String(kName)); }
    static TColumnPlacer* Of(QTableView* Grid)
    {
        return static_cast<TColumnPlacer*>(Grid->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
    }
    void Bind(TKwDataSetModel* Model, std::span<const TDataGridColumn> Columns, bool Others)
    {
        byField_.clear();
        order_.clear();
        for (const TDataGridColumn& c : Columns) {
            byField_.insert(QString::fromUtf8(c.field).toUpper(), c);
            order_ << QString::fromUtf8(c.field);
        }
        othersShown_ = othersShown_ || Others;
        placed_.clear();
        placedCount_ = -1;
        if (model_ != Model) {
            if (model_)
                disconnect(model_, nullptr, this, nullptr);
            model_ = Model;
            // After the view's own handling of a reset, which shows every section again (a grid
            // given a model anew handles its resets anew).
            connect(Model, &QAbstractItemModel::modelReset, this, &TColumnPlacer::Place);
        }
    }
    // The table's order and, but with the others offered, its print and chooser flags: the
    // table's own now, those of the fields it does not name at every placing.
    void Arrange(std::span<const TDataGridColumn> Columns, TOtherFields Others)
    {
        ordered_ = true;
        others_ = Others;
        TKwDataSet* ds = model_->DataSet();
        for (const TDataGridColumn& c : Columns) {
            if (!c.title || !*c.title)
                continue;
            const QString field = QString::fromUtf8(c.field), title = QString::fromUtf8(c.title);
            // The same title again is no change: a change has the header measure every title.
            if (TKwField* f = ds->Active() ? ds->FindField(field) : nullptr)
                model_->setHeaderData(f->Index(), Qt::Horizontal, title);
            else
                model_->SetFieldTitle(field, title);
        }
        if (Others == TOtherFields::Dropped) {
            TDBGridEhFeatures* features = TDBGridEhFeatures::Of(grid_);
            for (const TDataGridColumn& c : Columns) {
                const QString field = QString::fromUtf8(c.field);
                features->SetPrintVisible(field, c.shown && c.printed);
                features->SetSelectVisible(field, c.offered);
            }
        }
        placed_.clear();
        placedCount_ = -1;
        Place();
    }
    void ShowOthers()
    {
        othersShown_ = true;
        placed_.clear();
        placedCount_ = -1;
        Place();
    }
    void Show(const QString& Field, bool Shown)
    {
        const QString key = Field.toUpper();
        auto it = byField_.find(key);
        if (it == byField_.end())
            it = byField_.insert(key, TDataGridColumn{});
        it->shown = Shown;
        TKwDataSet* ds = model_ ? model_->DataSet() : nullptr;
        if (TKwField* f = ds ? ds->FindField(Field) : nullptr)
            grid_->setColumnHidden(f->Index(), !Shown);
    }
    void Place()
    {
        TKwDataSet* ds = model_ ? model_->DataSet() : nullptr;
        if (!ds)
            return;
        // The header keeps its sections through a reset that brings the same fields (a sort, a
        // refill): what the user made of them (widths, hidden columns) stays.
        QStringList fields;
        for (int c = 0; c < ds->FieldCount(); ++c)
            fields << ds->Fields(c).FieldName();
        const int count = grid_->horizontalHeader()->count();
        const bool sections = ds->Active() && count == ds->FieldCount();
        const bool kept = sections && fields == placed_ && count == placedCount_;
        placedCount_ = count;  // a close leaves no sections: the next open makes new ones
        if (kept)
            return;
        if (sections)
            placed_ = fields;
        for (int c = 0; c < ds->FieldCount(); ++c) {
            const auto it = byField_.constFind(ds->Fields(c).FieldName().toUpper());
            const bool shown = it != byField_.constEnd() ? it->shown : othersShown_;
            grid_->setColumnHidden(c, !shown);
            // A table's width never cuts its title ("询价金额(万元)" in our face).
            if (shown && it != byField_.constEnd() && it->width > 0)
                grid_->setColumnWidth(c, std::max(it->width, TitleWidth(grid_->horizontalHeader(), c)));
        }
        if (ordered_ && sections)
            PlaceInOrder(ds);
    }

private:
    // The table's columns first, in its order; the fields it does not name as others_ says.
    void PlaceInOrder(TKwDataSet* Ds)
    {
        QHeaderView* header = grid_->horizontalHeader();
        // A move measures the shown titles again, and the row titles too: those are out of the
        // way meanwhile.
        QHeaderView* rows = grid_->verticalHeader();
        const bool rowTitles = !rows->isHidden();
        rows->setHidden(true);
        int visual = 0;
        for (const QString& field : order_)
            if (TKwField* f = Ds->FindField(field)) {
                if (header->visualIndex(f->Index()) != visual)
                    header->moveSection(header->visualIndex(f->Index()), visual);
                ++visual;
            }
        rows->setHidden(!rowTitles);
        // The view is laid out for the shown columns now, as the moves may leave it.
        QMetaObject::invokeMethod(grid_, "updateGeometries", Qt::DirectConnection);
        if (others_ == TOtherFields::Offered)
            return;
        TDBGridEhFeatures* features = TDBGridEhFeatures::Of(grid_);
        for (int c = 0; c < Ds->FieldCount(); ++c)
            if (const QString& name = Ds->Fields(c).FieldName(); !byField_.contains(name.toUpper())) {
                features->SetPrintVisible(name, false);
                features->SetSelectVisible(name, false);
            }
    }
    QTableView* grid_;
    QPointer<TKwDataSetModel> model_;
    QStringList order_;  // the table's fields in its order
    bool ordered_ = false;
    TOtherFields others_ = TOtherFields::Dropped;
    bool othersShown_ = false;                 // the fields the table does not name: shown
    QHash<QString, TDataGridColumn> byField_;  // by upper-case field name
    QStringList placed_;                       // the fields as last placed on the header's sections
    int placedCount_ = -1;                     // the header's sections at the last reset
};

}  // namespace

namespace {

void Install(QTableView* Grid, TDataGridModel* Model, std::span<const TDataGridColumn> Columns, bool Others)
{
    if (Grid->model() != Model)
        Grid->setModel(Model);
    for (const TDataGridColumn& c : Columns)
        if (c.title)
            Model->SetFieldTitle(QString::fromUtf8(c.field), QString::fromUtf8(c.title));
    Model->SetColumns(Columns);
    TColumnPlacer* placer = TColumnPlacer::Of(Grid);
    if (!placer)
        placer = new TColumnPlacer(Grid);
    placer->Bind(Model, Columns, Others);
    placer->Place();
}

}  // namespace

void InstallColumns(QTableView* Grid, TDataGridModel* Model, std::span<const TDataGridColumn> Columns)
{
    Install(Grid, Model, Columns, false);
}

void ShowColumn(QTableView* Grid, const QString& Field, bool Shown)
{
    if (TColumnPlacer* placer = TColumnPlacer::Of(Grid))
        placer->Show(Field, Shown);
}

void ArrangeColumns(QTableView* Grid, std::span<const TDataGridColumn> Columns, TOtherFields Others)
{
    auto* model = dynamic_cast<TKwDataSetModel*>(Grid->model());
    if (!model || !model->DataSet())
        return;
    TColumnPlacer* placer = TColumnPlacer::Of(Grid);
    if (!placer)
        placer = new TColumnPlacer(Grid);
    placer->Bind(model, Columns, false);
    placer->Arrange(Columns, Others);
}

namespace {

// Keeps a grid high enough for its titles and a number of whole rows, as the rows' height and
// the fonts change (a skin sets both when it takes the grid on).
class TLeastRows : public QObject {
public:
    TLeastRows(QTableView* Grid, int Rows) : QObject(Grid), grid_(Grid), rows_(Rows)
    {
        Grid->installEventFilter(this);
        Grid->verticalHeader()->installEventFilter(this);
        Grid->horizontalHeader()->installEventFilter(this);
        Apply();
    }
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        switch (Event->type()) {
        case QEvent::Polish:
        case QEvent::Show:
        case QEvent::StyleChange:
        case QEvent::FontChange:
            Apply();
            break;
        default:
            break;
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    void Apply()
    {
        const QHeaderView* titles = grid_->horizontalHeader();
        const int bar = grid_->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                            ? 0
                            : grid_->horizontalScrollBar()->sizeHint().height();
        grid_->setMinimumHeight(2 * grid_->frameWidth() + (titles->isHidden() ? 0 : titles->sizeHint().height()) +
                                rows_ * grid_->verticalHeader()->defaultSectionSize() + bar);
    }
    QTableView* grid_;
    int rows_;
};

}  // namespace

QTableView* MakeDataGrid(QWidget* Parent, const QString& Name, const TDataGridOptions& Options)
{
    auto* grid = new QTableView(Parent);
    grid->setObjectName(Name);
    if (Options.model)
        grid->setModel(Options.model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(Options.selection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (!Options.rowHeader)
        grid->verticalHeader()->hide();
    if (Options.rowHeight > 0)
        grid->verticalHeader()->setDefaultSectionSize(Options.rowHeight);
    if (Options.alternate || Options.alternateBase.isValid())
        grid->setAlternatingRowColors(true);
    if (Options.alternateBase.isValid()) {
        QPalette p = grid->palette();
        p.setColor(QPalette::AlternateBase, Options.alternateBase);
        grid->setPalette(p);
    }
    grid->setVerticalScrollBarPolicy(Options.verticalBar);
    if (Options.mouseTracking)
        grid->setMouseTracking(true);
    if (Options.evenRowColour.isValid() || Options.footerColour.isValid()) {
        TDBGridEhFeatures* f = TDBGridEhFeatures::Of(grid);
        if (Options.evenRowColour.isValid())
            f->EvenRowColor = Options.evenRowColour;
        if (Options.footerColour.isValid())
            f->FooterColor = Options.footerColour;
        f->ApplyColours();
    }
    if (Options.rowColours)
        grid->setItemDelegate(new TRowColourDelegate(grid));
    if (Options.sorting) {
        if (!Options.sortAtOnce)
            grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        grid->setSortingEnabled(true);
    }
    if (Options.leastRows > 0)
        new TLeastRows(grid, Options.leastRows);
    if (Options.fill) {
        auto* box = new QVBoxLayout(Parent);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(grid);
    }
    return grid;
}

namespace {

// Rows measured when a grid shows none to go by (not shown yet, or no height): a tall screen's.
constexpr int kSampleRows = 64;
// The most rows of a view measured at once, however tall the grid.
constexpr int kMostRowsInView = 256;

// Fits one grid's columns to the rows it shows: after a load the rows in view (or the first
// rows, when it shows none yet), as it scrolls or grows the rows that come into view, and on a
// change only the changed rows that are in view. A column is never narrowed, and one the user
// sized by hand is left as he sized it.
class TColumnFitter : public QObject {
public:
    static constexpr const char* kName = "kwColumnFitter";

    static TColumnFitter* Of(QAbstractItemView* Grid)
    {
        auto* f = Grid->findChild<TColumnFitter*>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
        return f ? f : new TColumnFitter(Grid);
    }

    // The rows in view measured now.
    void FitView()
    {
        pendingView_ = false;
        Fit(RowsInView(), true);
    }

    // Follows the model's changes from now on.
    void Follow()
    {
        QAbstractItemModel* model = grid_->model();
        if (!model || model == followed_)
            return;
        if (followed_)
            disconnect(followed_, nullptr, this, nullptr);
        followed_ = model;
        // A reload is fitted at once: the window reads the widths right after it.
        connect(model, &QAbstractItemModel::modelReset, this, [this] { FitView(); });
        // A filter, a sort or rows gone bring other rows into view.
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { NoteView(); });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { NoteView(); });
        // A pushed or added row may draw a figure longer than any before it.
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& From, const QModelIndex& To) { NoteRows(From.parent(), From.row(), To.row()); });
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex& Parent, int First, int Last) { NoteRows(Parent, First, Last); });
    }

private:
    explicit TColumnFitter(QAbstractItemView* Grid) : QObject(Grid), grid_(Grid)
    {
        setObjectName(QLatin1String(kName));
        tree_ = qobject_cast<QTreeView*>(Grid);
        table_ = qobject_cast<QTableView*>(Grid);
        header_ = tree_ ? tree_->header() : table_ ? table_->horizontalHeader() : nullptr;
        if (header_) {
            titles_ = header_->viewport();
            titles_->installEventFilter(this);
            connect(header_, &QHeaderView::sectionResized, this, [this](int Column, int, int) {
                if (dragging_ && !fitting_)
                    byHand_.insert(Column);
            });
            connect(header_, &QHeaderView::sectionHandleDoubleClicked, this, [this](int Column) { byHand_.insert(Column); });
        }
        rows_ = Grid->viewport();
        rows_->installEventFilter(this);
        connect(Grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { NoteView(); });
        if (tree_)
            connect(tree_, &QTreeView::expanded, this, [this] { NoteView(); });
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        // Only the stored viewports are compared: the grid may be half destroyed by now.
        if (Watched == titles_) {
            if (Event->type() == QEvent::MouseButtonPress)
                dragging_ = true;
            else if (Event->type() == QEvent::MouseButtonRelease)
                dragging_ = false;
        } else if (Watched == rows_ && Event->type() == QEvent::Resize) {
            NoteView();
        }
        return false;
    }

    // Measured on the event loop's next turn: a model may signal a change from inside its own
    // write (a dataset's post), where asking it for its texts again would write again; and a
    // burst of pushes is measured once.
    void Schedule()
    {
        if (std::exchange(scheduled_, true))
            return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                scheduled_ = false;
                std::vector<TSpan> spans;
                spans.swap(spans_);
                if (pendingView_) {
                    FitView();
                    return;
                }
                std::vector<QModelIndex> rows;
                for (const QModelIndex& i : RowsInView())
                    if (std::any_of(spans.begin(), spans.end(), [&i](const TSpan& s) {
                            return s.first <= i.row() && i.row() <= s.last && QModelIndex(s.parent) == i.parent();
                        }))
                        rows.push_back(i);
                Fit(rows, false);
            },
            Qt::QueuedConnection);
    }

    void NoteView()
    {
        pendingView_ = true;
        Schedule();
    }

    void NoteRows(const QModelIndex& Parent, int First, int Last)
    {
        if (pendingView_)
            return;
        // Rows changed under one parent are kept as one span: the rows in view bound it anyway.
        if (!spans_.empty() && spans_.back().parent == Parent) {
            spans_.back().first = std::min(spans_.back().first, First);
            spans_.back().last = std::max(spans_.back().last, Last);
        } else {
            spans_.push_back({QPersistentModelIndex(Parent), First, Last});
        }
        Schedule();
    }

    // The rows the grid shows now, top to bottom (their first column); the first rows of a grid
    // that shows none yet.
    std::vector<QModelIndex> RowsInView() const
    {
        std::vector<QModelIndex> rows;
        QAbstractItemModel* model = grid_->model();
        if (!model)
            return rows;
        const int height = grid_->viewport()->height();
        const bool shown = grid_->isVisible() && height > 0;
        const int most = shown ? kMostRowsInView : kSampleRows;
        if (table_) {
            QHeaderView* v = table_->verticalHeader();
            const int count = v->count();
            int top = shown ? v->visualIndexAt(0) : -1;
            if (top < 0)
                top = 0;
            int bottom = shown ? v->visualIndexAt(height - 1) : -1;
            if (bottom < 0)
                bottom = count - 1;
            for (int vi = top; vi <= bottom && static_cast<int>(rows.size()) < most; ++vi) {
                const int r = v->logicalIndex(vi);
                if (r >= 0 && !table_->isRowHidden(r))
                    rows.push_back(model->index(r, 0, table_->rootIndex()));
            }
            return rows;
        }
        if (!tree_)
            return rows;
        QModelIndex i = shown ? tree_->indexAt(QPoint(0, 0)) : QModelIndex();
        if (!i.isValid())
            i = model->index(0, 0, tree_->rootIndex());
        const QModelIndex last = shown ? tree_->indexAt(QPoint(0, height - 1)) : QModelIndex();
        for (; i.isValid() && static_cast<int>(rows.size()) < most; i = tree_->indexBelow(i)) {
            rows.push_back(i.siblingAtColumn(0));
            if (last.isValid() && i.row() == last.row() && i.parent() == last.parent())
                break;
        }
        return rows;
    }

    // The shown columns made as wide as the given rows draw them (and, for a whole view, as
    // their titles), never narrower.
    void Fit(const std::vector<QModelIndex>& Rows, bool Titles)
    {
        QAbstractItemModel* model = grid_->model();
        if (!model || !header_ || (Rows.empty() && !Titles))
            return;
        // A table's grid line takes a pixel of the section, as the view's own measure counts it.
        const int line = table_ && table_->showGrid() ? 1 : 0;
        // A tree's rows draw after their indents in the column that holds the tree.
        int treeColumn = -1;
        std::vector<int> indents;
        if (tree_) {
            treeColumn = tree_->treePosition() < 0 ? header_->logicalIndex(0) : tree_->treePosition();
            indents.reserve(Rows.size());
            for (const QModelIndex& r : Rows) {
                int depth = tree_->rootIsDecorated() ? 1 : 0;
                for (QModelIndex p = r.parent(); p.isValid() && p != tree_->rootIndex(); p = p.parent())
                    ++depth;
                indents.push_back(depth * tree_->indentation());
            }
        }
        fitting_ = true;
        for (int c = 0; c < model->columnCount(grid_->rootIndex()); ++c) {
            if (header_->isSectionHidden(c) || byHand_.contains(c))
                continue;
            int need = Titles ? TitleWidth(header_, c) : 0;
            for (std::size_t k = 0; k < Rows.size(); ++k) {
                const int w = grid_->sizeHintForIndex(Rows[k].siblingAtColumn(c)).width();
                need = std::max(need, w + (c == treeColumn ? indents[k] : line));
            }
            if (header_->sectionSize(c) < need)
                header_->resizeSection(c, need);
        }
        fitting_ = false;
    }

    struct TSpan {
        QPersistentModelIndex parent;
        int first, last;
    };

    QAbstractItemView* grid_;
    QTableView* table_ = nullptr;
    QTreeView* tree_ = nullptr;
    QHeaderView* header_ = nullptr;
    QObject *titles_ = nullptr, *rows_ = nullptr;  // the header's and the grid's viewports
    QPointer<QAbstractItemModel> followed_;
    QSet<int> byHand_;
    std::vector<TSpan> spans_;
    bool scheduled_ = false, pendingView_ = false, dragging_ = false, fitting_ = false;
};

}  // namespace

void WidenColumnsToFit(QTableView* Grid)
{
    if (Grid)
        TColumnFitter::Of(Grid)->FitView();
}

void WidenColumnsToFit(QTreeView* Grid)
{
    if (Grid)
        TColumnFitter::Of(Grid)->FitView();
}

void KeepColumnsFitted(QTableView* Grid)
{
    if (!Grid)
        return;
    TColumnFitter* f = TColumnFitter::Of(Grid);
    f->FitView();
    f->Follow();
}

void KeepColumnsFitted(QTreeView* Grid)
{
    if (!Grid)
        return;
    TColumnFitter* f = TColumnFitter::Of(Grid);
    f->FitView();
    f->Follow();
}

void InstallColumnsShowingOthers(QTableView* Grid, TDataGridModel* Model, std::span<const TDataGridColumn> Columns)
{
    Install(Grid, Model, Columns, true);
}

void ShowFieldsNotInTable(QTableView* Grid)
{
    if (TColumnPlacer* placer = TColumnPlacer::Of(Grid))
        placer->ShowOthers();
}
